// Placement persistence of the window-state layer: what EnableWindowStateStore
// restores from the application's profile, what the window writes there when
// it is destroyed, and how stored values that cannot describe a usable or
// reachable window are treated. Runs over the framework's CDialog and over
// the kit's CExtResDlg.
#include "DialogsTestSupport.h"
#include "Pump.h"
#include "resources/ResDlg.h"

#include <functional>

namespace
{
using dlgtest::CTestDialogTemplate;
using dlgtest::QueryRaw;
using dlgtest::RectText;
using dlgtest::SetRawText;

const char* const kSection = "WindowStateTests-positions";

// A dialog with the window-state layer that enables the store in its
// OnInitDialog, the way the kit's dialogs do, and remembers what it saw.
template <class TDialogBase>
class CPlacementDlg : public CExtWS<CExtADLG<TDialogBase>, 301>
{
    typedef CExtWS<CExtADLG<TDialogBase>, 301> Base;

public:
    std::string m_strStoreEntry;
    bool m_bEnableStore = true;
    bool m_bForceHidden = false;
    bool m_bLoadResult = false;
    CRect m_rcBeforeLoad, m_rcAfterLoad;
    // Runs at the end of OnInitDialog.
    std::function<void(CPlacementDlg&)> m_fnAfterInit;

    BOOL OnInitDialog() override
    {
        BOOL bResult = Base::OnInitDialog();
        this->GetWindowRect(&m_rcBeforeLoad);
        if (m_bEnableStore)
            m_bLoadResult = this->EnableWindowStateStore(kSection, m_strStoreEntry.c_str(), m_bForceHidden);
        this->GetWindowRect(&m_rcAfterLoad);
        if (m_fnAfterInit)
            m_fnAfterInit(*this);
        return bResult;
    }
};

WINDOWPLACEMENT PlacementOf(HWND hWnd)
{
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    ::GetWindowPlacement(hWnd, &wp);
    return wp;
}

std::string PlacementText(HWND hWnd)
{
    WINDOWPLACEMENT wp = PlacementOf(hWnd);
    char sz[128];
    ::wsprintfA(sz, "%d,%d,%d,%d,%d,%d", (int)wp.rcNormalPosition.left, (int)wp.rcNormalPosition.top,
                (int)wp.rcNormalPosition.right, (int)wp.rcNormalPosition.bottom, (int)wp.showCmd, (int)wp.flags);
    return sz;
}

template <class TDialogBase>
class WindowStateTest : public ::testing::Test
{
protected:
    typedef CPlacementDlg<TDialogBase> Dlg;

    void SetUp() override
    {
        m_strEntry = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_strEntry += "-Saved-Position";
        AfxGetApp()->WriteProfileString(kSection, NULL, NULL);
    }

    void TearDown() override
    {
        PumpPending();
        AfxGetApp()->WriteProfileString(kSection, NULL, NULL);
    }

    // Creates the dialog modelessly from an in-memory template.
    bool Open(Dlg& dlg, DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT)
    {
        if (dlg.m_strStoreEntry.empty())
            dlg.m_strStoreEntry = m_strEntry;
        CTestDialogTemplate tmpl(dwStyle);
        return dlg.CreateIndirect(tmpl.Get(), NULL) && dlg.GetSafeHwnd() != NULL;
    }

    std::string Stored() const { return QueryRaw(kSection, m_strEntry).strText; }

    std::string m_strEntry;
};

typedef ::testing::Types<CDialog, CExtResDlg> DialogBases;
TYPED_TEST_SUITE(WindowStateTest, DialogBases);

TYPED_TEST(WindowStateTest, RestoresStoredRectangleAndShowsNormally)
{
    ASSERT_TRUE(SetRawText(kSection, this->m_strEntry, "100,80,580,406,1,0"));
    typename TestFixture::Dlg dlg;
    ASSERT_TRUE(this->Open(dlg));

    EXPECT_TRUE(dlg.m_bLoadResult);
    WINDOWPLACEMENT wp = PlacementOf(dlg.m_hWnd);
    EXPECT_EQ(RectText(CRect(100, 80, 580, 406)), RectText(wp.rcNormalPosition));
    EXPECT_EQ(RectText(CRect(100, 80, 580, 406)), RectText(dlg.m_rcAfterLoad));
    EXPECT_TRUE(::IsWindowVisible(dlg.m_hWnd));
    EXPECT_FALSE(::IsZoomed(dlg.m_hWnd));
    EXPECT_FALSE(::IsIconic(dlg.m_hWnd));
    dlg.DestroyWindow();
}

// The stored show command decides how the window appears, unless the caller
// forces it hidden; the normal rectangle is restored either way.
TYPED_TEST(WindowStateTest, StoredShowCommandAndForceHidden)
{
    struct Case
    {
        const char* pszStored;
        bool bForceHidden;
        bool bVisible;
        bool bZoomed;
    };
    const Case cases[] = {
        {"100,80,580,406,3,0", false, true, true},
        {"100,80,580,406,3,0", true, false, false},
        {"100,80,580,406,1,0", true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.pszStored) + (c.bForceHidden ? " force-hidden" : ""));
        ASSERT_TRUE(SetRawText(kSection, this->m_strEntry, c.pszStored));
        typename TestFixture::Dlg dlg;
        dlg.m_bForceHidden = c.bForceHidden;
        ASSERT_TRUE(this->Open(dlg));
        EXPECT_TRUE(dlg.m_bLoadResult);
        EXPECT_EQ(c.bVisible, ::IsWindowVisible(dlg.m_hWnd) != FALSE);
        EXPECT_EQ(c.bZoomed, ::IsZoomed(dlg.m_hWnd) != FALSE);
        EXPECT_EQ(RectText(CRect(100, 80, 580, 406)), RectText(PlacementOf(dlg.m_hWnd).rcNormalPosition));
        dlg.DestroyWindow();
    }
}

// Text that does not read as six numbers, or reads as a rectangle without
// area or an unknown show command, leaves the window where the template put
// it; the load still counts as done.
TYPED_TEST(WindowStateTest, UnusableStoredValueLeavesWindowInPlace)
{
    const char* const values[] = {
        "1,2,3",
        "garbage",
        "100,80,580,406,1",
        "100;80;580;406;1;0",
        "100,80,100,406,1,0",   // no width
        "580,80,100,406,1,0",   // right left of left
        "100,406,580,80,1,0",   // bottom above top
        "100,80,580,80,1,0",    // no height
        "100,80,580,406,99,0",  // no such show command
        "100,80,580,406,-1,0",
        "99999999999,80,580,406,1,0",  // does not fit an int
    };
    for (const char* pszValue : values)
    {
        SCOPED_TRACE(pszValue);
        ASSERT_TRUE(SetRawText(kSection, this->m_strEntry, pszValue));
        typename TestFixture::Dlg dlg;
        ASSERT_TRUE(this->Open(dlg));
        EXPECT_TRUE(dlg.m_bLoadResult);
        EXPECT_EQ(RectText(dlg.m_rcBeforeLoad), RectText(dlg.m_rcAfterLoad));
        EXPECT_FALSE(::IsWindowVisible(dlg.m_hWnd));
        dlg.DestroyWindow();
    }
}

TYPED_TEST(WindowStateTest, NothingStoredLoadsNothing)
{
    for (const char* pszStored : {(const char*)NULL, ""})
    {
        SCOPED_TRACE(pszStored == NULL ? "no value" : "empty value");
        if (pszStored != NULL)
        {
            ASSERT_TRUE(SetRawText(kSection, this->m_strEntry, pszStored));
        }
        typename TestFixture::Dlg dlg;
        ASSERT_TRUE(this->Open(dlg));
        EXPECT_FALSE(dlg.m_bLoadResult);
        EXPECT_EQ(RectText(dlg.m_rcBeforeLoad), RectText(dlg.m_rcAfterLoad));
        dlg.DestroyWindow();
    }
}

// The value is written when the window is destroyed, as a string of six
// fields, whether or not the window moved.
TYPED_TEST(WindowStateTest, DestroyWritesPlacementEvenWhenNothingMoved)
{
    {
        typename TestFixture::Dlg dlg;
        ASSERT_TRUE(this->Open(dlg));
        EXPECT_FALSE(dlg.m_bLoadResult);
        EXPECT_FALSE(QueryRaw(kSection, this->m_strEntry).bFound);
        const std::string strExpected = PlacementText(dlg.m_hWnd);
        dlg.DestroyWindow();
        dlgtest::RawValue value = QueryRaw(kSection, this->m_strEntry);
        EXPECT_TRUE(value.bFound);
        EXPECT_EQ((DWORD)REG_SZ, value.dwType);
        EXPECT_EQ(strExpected, value.strText);
    }

    // Restored and closed unmoved: written again (the value was spoiled in
    // between to see the write).
    ASSERT_TRUE(SetRawText(kSection, this->m_strEntry, "100,80,580,406,1,0"));
    typename TestFixture::Dlg dlg;
    ASSERT_TRUE(this->Open(dlg));
    ASSERT_TRUE(SetRawText(kSection, this->m_strEntry, "spoiled"));
    dlg.DestroyWindow();
    EXPECT_EQ("100,80,580,406,1,0", this->Stored());
}

TYPED_TEST(WindowStateTest, MovedWindowIsStoredAndDisableKeepsOldValue)
{
    for (bool bDisable : {false, true})
    {
        SCOPED_TRACE(bDisable ? "disabled before closing" : "enabled");
        ASSERT_TRUE(SetRawText(kSection, this->m_strEntry, "100,80,580,406,1,0"));
        typename TestFixture::Dlg dlg;
        ASSERT_TRUE(this->Open(dlg));
        ::SetWindowPos(dlg.m_hWnd, NULL, 130, 95, 500, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        if (bDisable)
            dlg.DisableWindowStateStore();
        dlg.DestroyWindow();
        EXPECT_EQ(bDisable ? "100,80,580,406,1,0" : "130,95,630,395,1,0", this->Stored());
    }
}

// A maximised window keeps its normal rectangle and show command in the
// stored value, and comes back maximised.
TYPED_TEST(WindowStateTest, MaximisedWindowRoundTrip)
{
    ASSERT_TRUE(SetRawText(kSection, this->m_strEntry, "100,80,580,406,1,0"));
    {
        typename TestFixture::Dlg dlg;
        ASSERT_TRUE(this->Open(dlg));
        ::ShowWindow(dlg.m_hWnd, SW_MAXIMIZE);
        ASSERT_TRUE(::IsZoomed(dlg.m_hWnd));
        dlg.DestroyWindow();
    }
    EXPECT_EQ("100,80,580,406,3,0", this->Stored().substr(0, 18));
    typename TestFixture::Dlg dlg;
    ASSERT_TRUE(this->Open(dlg));
    EXPECT_TRUE(::IsZoomed(dlg.m_hWnd));
    EXPECT_EQ(RectText(CRect(100, 80, 580, 406)), RectText(PlacementOf(dlg.m_hWnd).rcNormalPosition));
    dlg.DestroyWindow();
}

// A stored rectangle whose caption would lie on no monitor's work area is
// moved onto the nearest work area, size kept; one whose caption is at least
// partly on a work area is applied as stored.
TYPED_TEST(WindowStateTest, RestoredWindowStaysReachable)
{
    const RECT rcWork = dlgtest::PrimaryWorkArea();
    const int W = rcWork.right - rcWork.left, H = rcWork.bottom - rcWork.top;
    ASSERT_GT(W, 600);
    ASSERT_GT(H, 400);
    struct Case
    {
        CRect rcStored;
        CRect rcExpected;
    };
    const int L = rcWork.left, T = rcWork.top, R = rcWork.right, B = rcWork.bottom;
    const Case cases[] = {
        // Far away above and left: into the top-left corner.
        {CRect(-5000, -5000, -4520, -4674), CRect(L, T, L + 480, T + 326)},
        // Beyond the right and bottom edges: into the bottom-right corner.
        {CRect(R + 1000, B + 1000, R + 1480, B + 1326), CRect(R - 480, B - 326, R, B)},
        // Body on screen, caption above the top edge: down to the top edge.
        {CRect(L + 100, T - 200, L + 580, T + 126), CRect(L + 100, T, L + 580, T + 326)},
        // Larger than the work area and off it: the work area's size, on it.
        {CRect(-5000, -5000, -5000 + W + 200, -5000 + H + 100), CRect(L, T, R, B)},
        // Partly off the left edge, caption partly on it: as stored.
        {CRect(L - 300, T + 50, L + 180, T + 376), CRect(L - 300, T + 50, L + 180, T + 376)},
        // Only the caption on the bottom edge: as stored.
        {CRect(L + 100, B - 30, L + 580, B + 296), CRect(L + 100, B - 30, L + 580, B + 296)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(RectText(c.rcStored));
        char szStored[96];
        ::wsprintfA(szStored, "%d,%d,%d,%d,1,0", (int)c.rcStored.left, (int)c.rcStored.top, (int)c.rcStored.right,
                    (int)c.rcStored.bottom);
        ASSERT_TRUE(SetRawText(kSection, this->m_strEntry, szStored));
        typename TestFixture::Dlg dlg;
        ASSERT_TRUE(this->Open(dlg));
        EXPECT_TRUE(dlg.m_bLoadResult);
        CRect rcWindow;
        ::GetWindowRect(dlg.m_hWnd, &rcWindow);
        EXPECT_EQ(RectText(c.rcExpected), RectText(rcWindow));
        dlg.DestroyWindow();
    }

    // A maximised window's normal rectangle is brought back as well, so that
    // restoring it later does not lose it.
    ASSERT_TRUE(SetRawText(kSection, this->m_strEntry, "-5000,-5000,-4520,-4674,3,0"));
    typename TestFixture::Dlg dlg;
    ASSERT_TRUE(this->Open(dlg));
    EXPECT_TRUE(::IsZoomed(dlg.m_hWnd));
    ::ShowWindow(dlg.m_hWnd, SW_RESTORE);
    CRect rcWindow;
    ::GetWindowRect(dlg.m_hWnd, &rcWindow);
    EXPECT_EQ(RectText(CRect(L, T, L + 480, T + 326)), RectText(rcWindow));
    dlg.DestroyWindow();
}

// A restored window is shown: a stored hidden or (for a dialog) minimised
// show command would leave it, and a modal dialog's program, out of reach.
// Only force-hidden hides it. The stored text is left as it is.
TYPED_TEST(WindowStateTest, RestoredWindowIsNeverLeftHiddenOrMinimised)
{
    struct Case
    {
        int nShowCmd;
        bool bForceHidden;
        bool bVisible;
    };
    const Case cases[] = {
        {SW_HIDE, false, true},           {SW_SHOWMINIMIZED, false, true}, {SW_MINIMIZE, false, true},
        {SW_SHOWMINNOACTIVE, false, true}, {SW_FORCEMINIMIZE, false, true}, {SW_HIDE, true, false},
        {SW_SHOWMINIMIZED, true, false},
    };
    for (const Case& c : cases)
    {
        char szStored[64];
        ::wsprintfA(szStored, "100,80,580,406,%d,0", c.nShowCmd);
        SCOPED_TRACE(std::string(szStored) + (c.bForceHidden ? " force-hidden" : ""));
        ASSERT_TRUE(SetRawText(kSection, this->m_strEntry, szStored));
        typename TestFixture::Dlg dlg;
        dlg.m_bForceHidden = c.bForceHidden;
        dlg.m_fnAfterInit = [&](typename TestFixture::Dlg&) { EXPECT_EQ(szStored, this->Stored()); };
        ASSERT_TRUE(this->Open(dlg));
        EXPECT_EQ(c.bVisible, ::IsWindowVisible(dlg.m_hWnd) != FALSE);
        EXPECT_FALSE(::IsIconic(dlg.m_hWnd));
        EXPECT_EQ(RectText(CRect(100, 80, 580, 406)), RectText(PlacementOf(dlg.m_hWnd).rcNormalPosition));
        dlg.DestroyWindow();
    }
}

// Work areas handed to the placement code instead of the display's: a
// primary work area that does not start at (0, 0) (a taskbar on the left
// and on top) and a second monitor to its right, higher up. Both lie within
// the test display, which the system itself keeps windows on.
const RECT kPrimaryWork = {100, 40, 700, 540};
const RECT kSecondWork = {700, 0, 1200, 400};
int TwoWorkAreas(RECT* pAreas, int nMax)
{
    if (nMax < 2)
        return 0;
    pAreas[0] = kPrimaryWork;
    pAreas[1] = kSecondWork;
    return 2;
}

// Where a stored rectangle is restored to, with those work areas. Stored and
// restored rectangles are workspace coordinates (relative to the primary
// work area); the cases are written in screen coordinates.
TYPED_TEST(WindowStateTest, RestoredWindowIsGrabbableAndFitsItsWorkArea)
{
    const RECT rcDisplay = dlgtest::PrimaryWorkArea();
    ASSERT_TRUE(rcDisplay.left <= 0 && rcDisplay.top <= 0 && rcDisplay.right >= 1200 && rcDisplay.bottom >= 540);
    struct ScopedAreas
    {
        ScopedAreas() { g_pfnExtPlacementWorkAreas = &TwoWorkAreas; }
        ~ScopedAreas() { g_pfnExtPlacementWorkAreas = NULL; }
    } areas;
    const int cxMin = ::GetSystemMetrics(SM_CXMINTRACK), cyMin = ::GetSystemMetrics(SM_CYMINTRACK);
    struct Case
    {
        const char* pszName;
        CRect rcStored;
        CRect rcExpected;
    };
    const Case cases[] = {
        {"on the primary work area", CRect(300, 200, 600, 400), CRect(300, 200, 600, 400)},
        {"on the second work area", CRect(800, 100, 1100, 300), CRect(800, 100, 1100, 300)},
        {"far off: onto the nearest", CRect(-5000, -5000, -4700, -4800), CRect(100, 40, 400, 240)},
        {"one pixel of caption on the second", CRect(1199, 150, 1499, 350), CRect(900, 150, 1200, 350)},
        {"caption above the primary", CRect(300, -60, 600, 140), CRect(300, 40, 600, 240)},
        {"left of the primary, caption on it", CRect(-100, 200, 200, 400), CRect(-100, 200, 200, 400)},
        {"one by one", CRect(300, 200, 301, 201), CRect(300, 200, 300 + cxMin, 200 + cyMin)},
        {"larger than the primary", CRect(100, 40, 100100, 100040), CRect(100, 40, 700, 540)},
        {"over both, mostly the primary", CRect(-50000, -50000, 50000, 50000), CRect(100, 40, 700, 540)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CRect rcStored = c.rcStored, rcExpected = c.rcExpected;
        rcStored.OffsetRect(-kPrimaryWork.left, -kPrimaryWork.top);
        rcExpected.OffsetRect(-kPrimaryWork.left, -kPrimaryWork.top);
        char szStored[96];
        ::wsprintfA(szStored, "%d,%d,%d,%d,1,0", (int)rcStored.left, (int)rcStored.top, (int)rcStored.right,
                    (int)rcStored.bottom);
        ASSERT_TRUE(SetRawText(kSection, this->m_strEntry, szStored));
        typename TestFixture::Dlg dlg;
        ASSERT_TRUE(this->Open(dlg));
        EXPECT_TRUE(dlg.m_bLoadResult);
        EXPECT_EQ(RectText(rcExpected), RectText(PlacementOf(dlg.m_hWnd).rcNormalPosition));
        dlg.DisableWindowStateStore();
        dlg.DestroyWindow();
        EXPECT_EQ(szStored, this->Stored());
    }
}

// A restored placement is where the dialog belongs, also when it is where
// the template put the dialog: the framework's centring of dialogs that did
// not move during their initialisation does not override it.
TYPED_TEST(WindowStateTest, RestoredTemplatePositionIsNotCentred)
{
    CRect rcTemplate;
    {
        typename TestFixture::Dlg dlg;
        dlg.m_bEnableStore = false;
        ASSERT_TRUE(this->Open(dlg));
        rcTemplate = dlg.m_rcBeforeLoad;
        CRect rcNow;
        ::GetWindowRect(dlg.m_hWnd, &rcNow);
        ASSERT_NE(rcTemplate.TopLeft(), rcNow.TopLeft()) << "an unmoved dialog is centred";
        dlg.DestroyWindow();
    }
    const RECT rcWork = dlgtest::PrimaryWorkArea();
    CRect rcStored = rcTemplate;
    rcStored.OffsetRect(-rcWork.left, -rcWork.top);
    char szStored[96];
    ::wsprintfA(szStored, "%d,%d,%d,%d,1,0", (int)rcStored.left, (int)rcStored.top, (int)rcStored.right,
                (int)rcStored.bottom);
    ASSERT_TRUE(SetRawText(kSection, this->m_strEntry, szStored));
    typename TestFixture::Dlg dlg;
    ASSERT_TRUE(this->Open(dlg));
    CRect rcNow;
    ::GetWindowRect(dlg.m_hWnd, &rcNow);
    EXPECT_EQ(RectText(rcTemplate), RectText(rcNow));
    dlg.DestroyWindow();
}

// The whole cycle through modal runs: the first run stores where the dialog
// was moved, the second comes back there.
TYPED_TEST(WindowStateTest, ModalRunsRememberPlacement)
{
    {
        typename TestFixture::Dlg dlg;
        dlg.m_strStoreEntry = this->m_strEntry;
        CTestDialogTemplate tmpl;
        ASSERT_TRUE(dlg.InitModalIndirect(tmpl.Get()));
        dlg.m_fnAfterInit = [](typename TestFixture::Dlg& d) {
            ::SetWindowPos(d.m_hWnd, NULL, 150, 110, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            d.PostMessage(WM_COMMAND, IDCANCEL, 0);
        };
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_FALSE(dlg.m_bLoadResult);
    }
    const std::string strStored = this->Stored();
    ASSERT_EQ("150,110,", strStored.substr(0, 8));

    typename TestFixture::Dlg dlg;
    dlg.m_strStoreEntry = this->m_strEntry;
    CTestDialogTemplate tmpl;
    ASSERT_TRUE(dlg.InitModalIndirect(tmpl.Get()));
    CRect rcSeen;
    dlg.m_fnAfterInit = [&rcSeen](typename TestFixture::Dlg& d) {
        d.GetWindowRect(&rcSeen);
        d.PostMessage(WM_COMMAND, IDOK, 0);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(dlg.m_bLoadResult);
    EXPECT_EQ(CPoint(150, 110), rcSeen.TopLeft());
    EXPECT_EQ(strStored, this->Stored());
}

// The layer's state: flags cleared by the constructor, the theme background
// by default, texts and flags kept after the window is gone, nothing saved
// without a section or entry.
TYPED_TEST(WindowStateTest, StateAcrossTheWindowsLife)
{
    typename TestFixture::Dlg dlg;
    EXPECT_EQ(0, dlg.m_nWsFlags);
    EXPECT_EQ(COLORREF(-1L), dlg.m_clrBackground);
    EXPECT_EQ(0, dlg.m_nGripperLayoutFlags);
    EXPECT_TRUE(dlg.m_strSection.IsEmpty());
    EXPECT_TRUE(dlg.m_strEntry.IsEmpty());

    ASSERT_TRUE(this->Open(dlg));
    EXPECT_EQ(CString(kSection), dlg.m_strSection);
    EXPECT_EQ(CString(this->m_strEntry.c_str()), dlg.m_strEntry);
    EXPECT_EQ(TestFixture::Dlg::WSF_PERSIST_PLACEMENT, dlg.m_nWsFlags);
    dlg.m_nWsFlags |= TestFixture::Dlg::WSF_RESERVED;
    dlg.DestroyWindow();
    EXPECT_EQ(TestFixture::Dlg::WSF_PERSIST_PLACEMENT, dlg.m_nWsFlags);
    EXPECT_EQ(CString(this->m_strEntry.c_str()), dlg.m_strEntry);
    EXPECT_TRUE(QueryRaw(kSection, this->m_strEntry).bFound);

    // Enabled with missing texts: nothing is loaded or saved.
    typename TestFixture::Dlg dlgNoTexts;
    dlgNoTexts.m_fnAfterInit = [](typename TestFixture::Dlg& d) {
        EXPECT_FALSE(d.EnableWindowStateStore(NULL, NULL));
        EXPECT_TRUE(d.m_strSection.IsEmpty());
        EXPECT_TRUE(d.m_strEntry.IsEmpty());
        EXPECT_FALSE(d.SaveWindowState());
    };
    ASSERT_TRUE(this->Open(dlgNoTexts));
    dlgNoTexts.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Routing of the layer's window procedure.

typedef std::vector<std::string> Log;

class CRoutingDlg : public CExtWS<CExtADLG<CDialog>, 301>
{
public:
    Log m_log;
    BOOL OnInitDialog() override
    {
        m_log.push_back("OnInitDialog");
        return CExtWS<CExtADLG<CDialog>, 301>::OnInitDialog();
    }
    void RecreateResizingGripper() override { m_log.push_back("RecreateResizingGripper"); }
};

// A window that is not a dialog: its set-up runs at WM_CREATE.
typedef CExtWS<CWnd, 301> CWsWnd;
class CRoutingWnd : public CWsWnd
{
public:
    Log m_log;
    void RecreateResizingGripper() override { m_log.push_back("RecreateResizingGripper"); }
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        m_log.push_back("OnCreate");
        return CWnd::OnCreate(lpCreateStruct);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRoutingWnd, CWsWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(WindowStateRouting, GripperIsMadeAfterTheWindowsOwnSetUp)
{
    CRoutingDlg dlg;
    CTestDialogTemplate tmpl;
    ASSERT_TRUE(dlg.CreateIndirect(tmpl.Get(), NULL));
    EXPECT_EQ(Log({"OnInitDialog", "RecreateResizingGripper"}), dlg.m_log);
    dlg.DestroyWindow();

    CRoutingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "routing", WS_POPUP | WS_CAPTION, 20, 20, 200, 100, NULL,
                             NULL));
    EXPECT_EQ(Log({"OnCreate", "RecreateResizingGripper"}), wnd.m_log);

    // Placement persistence works the same for it.
    AfxGetApp()->WriteProfileString(kSection, NULL, NULL);
    ASSERT_TRUE(SetRawText(kSection, "Routing", "60,70,360,270,1,0"));
    EXPECT_TRUE(wnd.EnableWindowStateStore(kSection, "Routing"));
    CRect rc;
    wnd.GetWindowRect(&rc);
    EXPECT_EQ(RectText(CRect(60, 70, 360, 270)), RectText(rc));
    wnd.MoveWindow(10, 20, 300, 200);
    wnd.DestroyWindow();
    EXPECT_EQ("10,20,310,220,1,0", QueryRaw(kSection, "Routing").strText);
    AfxGetApp()->WriteProfileString(kSection, NULL, NULL);
}

// The gripper request is remembered in the flags, also while there is no
// gripper window; the result is the request before.
TEST(WindowStateRouting, ShowResizingGripperKeepsTheRequest)
{
    CRoutingDlg dlg;
    const BYTE kVisible = CRoutingDlg::WSF_GRIPPER_VISIBLE;
    EXPECT_FALSE(dlg.ShowResizingGripper(true));
    EXPECT_EQ(kVisible, dlg.m_nWsFlags & kVisible);
    EXPECT_TRUE(dlg.ShowResizingGripper(true));
    EXPECT_TRUE(dlg.ShowResizingGripper(false));
    EXPECT_EQ(0, dlg.m_nWsFlags & kVisible);
    EXPECT_FALSE(dlg.ShowResizingGripper(false));
}

// ---------------------------------------------------------------------------
// The two profile functions on their own.

class PlacementProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AfxGetApp()->WriteProfileString(kSection, NULL, NULL);
        m_hWnd = ::CreateWindowExA(0, "STATIC", "placement", WS_POPUP | WS_CAPTION | WS_SYSMENU, 40, 30, 300, 200,
                                   NULL, NULL, ::GetModuleHandleA(NULL), NULL);
        ASSERT_TRUE(m_hWnd != NULL);
    }
    void TearDown() override
    {
        if (::IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);
        AfxGetApp()->WriteProfileString(kSection, NULL, NULL);
    }
    HWND m_hWnd = NULL;
};

TEST_F(PlacementProfileTest, ArgumentChecksFailWithoutTouchingTheProfile)
{
    HWND hWndGone = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    ::DestroyWindow(hWndGone);
    struct Case
    {
        const char* pszName;
        HWND hWnd;
        const char* pszSection;
        const char* pszEntry;
    };
    const Case cases[] = {
        {"no section", m_hWnd, NULL, "Entry"},       {"empty section", m_hWnd, "", "Entry"},
        {"no entry", m_hWnd, kSection, NULL},        {"empty entry", m_hWnd, kSection, ""},
        {"no window", NULL, kSection, "Entry"},      {"destroyed window", hWndGone, kSection, "Entry"},
    };
    ASSERT_TRUE(SetRawText(kSection, "Entry", "200,150,500,350,1,0"));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        EXPECT_FALSE(stat_ProfileSaveWindowPlacement(c.hWnd, c.pszSection, c.pszEntry));
        EXPECT_FALSE(stat_ProfileLoadWindowPlacement(c.hWnd, c.pszSection, c.pszEntry));
    }
    EXPECT_EQ("200,150,500,350,1,0", QueryRaw(kSection, "Entry").strText);
    CRect rc;
    ::GetWindowRect(m_hWnd, &rc);
    EXPECT_EQ(RectText(CRect(40, 30, 340, 230)), RectText(rc));
}

TEST_F(PlacementProfileTest, SaveWritesSixFieldsOfThePlacement)
{
    ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    ASSERT_TRUE(stat_ProfileSaveWindowPlacement(m_hWnd, kSection, "Plain"));
    EXPECT_EQ("40,30,340,230,1,0", QueryRaw(kSection, "Plain").strText);

    ::ShowWindow(m_hWnd, SW_MINIMIZE);
    ASSERT_TRUE(stat_ProfileSaveWindowPlacement(m_hWnd, kSection, "Minimised"));
    const std::string strMinimised = QueryRaw(kSection, "Minimised").strText;
    EXPECT_EQ("40,30,340,230,2,", strMinimised.substr(0, 16));

    // What was saved restores the same placement on another window.
    HWND hWndOther = ::CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_CAPTION, 0, 0, 50, 50, NULL, NULL,
                                       ::GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(stat_ProfileLoadWindowPlacement(hWndOther, kSection, "Minimised"));
    EXPECT_TRUE(::IsIconic(hWndOther));
    EXPECT_EQ(RectText(CRect(40, 30, 340, 230)), RectText(PlacementOf(hWndOther).rcNormalPosition));
    ::DestroyWindow(hWndOther);
}

// Other value types under the entry read as nothing stored.
TEST_F(PlacementProfileTest, NonTextValueIsNotAPlacement)
{
    HKEY hKey = NULL;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, dlgtest::SectionPath(kSection).c_str(), 0, NULL,
                                               0, KEY_ALL_ACCESS, NULL, &hKey, NULL));
    const DWORD dw = 12345;
    ::RegSetValueExA(hKey, "Number", 0, REG_DWORD, (const BYTE*)&dw, sizeof(dw));
    const BYTE bytes[] = {'1', ',', '2'};
    ::RegSetValueExA(hKey, "Binary", 0, REG_BINARY, bytes, sizeof(bytes));
    ::RegCloseKey(hKey);
    for (const char* pszEntry : {"Number", "Binary"})
    {
        SCOPED_TRACE(pszEntry);
        EXPECT_FALSE(stat_ProfileLoadWindowPlacement(m_hWnd, kSection, pszEntry));
        CRect rc;
        ::GetWindowRect(m_hWnd, &rc);
        EXPECT_EQ(RectText(CRect(40, 30, 340, 230)), RectText(rc));
    }
}
} // namespace
