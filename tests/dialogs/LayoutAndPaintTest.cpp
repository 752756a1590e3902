// The resizable dialog's layout and painting: anchored children, the minimum
// tracking size, the size gripper (visibility, place, region, hit test and
// pixels), the themed background in every paint path, and the non-client
// frame layer's routing.
#include "DialogsTestSupport.h"
#include "Dib.h"
#include "Pump.h"

#include <cmath>
#include <functional>
#include <vector>

namespace
{
using dlgtest::CTestDialogTemplate;
using dlgtest::RectInParent;
using dlgtest::RectText;
using dlgtest::SetClientSize;

// Both styles carry DS_SETFONT. Only the resizable one has WS_THICKFRAME, and the gripper cases
// use that difference: the gripper is expected visible on a sizing border and hidden on the fixed
// modal frame unless it is asked for later.
const DWORD kResizableStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
const DWORD kFixedStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

// A resizable dialog whose OnInitDialog runs a test's set-up.
template <class TDialog>
class CTestDlgT : public TDialog
{
public:
    // Set before CreateShown and called from inside OnInitDialog. An empty function means the
    // dialog initialises exactly as its base class does.
    std::function<void(CTestDlgT&)> m_fnInit;
    BOOL OnInitDialog() override
    {
        // The base initialisation runs first, so a set-up such as the gripper requests acts on a
        // dialog the base has already prepared. The base's return value is passed on unchanged.
        BOOL bResult = TDialog::OnInitDialog();
        if (m_fnInit)
            m_fnInit(*this);
        return bResult;
    }
};
// CTestNcDlg is the same test dialog wrapped in the non-client frame layer. The NcFrame tests hold
// the wrapped dialog against the plain one, message for message.
typedef CTestDlgT<CExtResizableDialog> CTestDlg;
typedef CTestDlgT<CExtNCW<CExtResizableDialog>> CTestNcDlg;

// Creates dlg visible from a template without controls.
template <class TDialog>
bool CreateShown(TDialog& dlg, DWORD dwStyle = kResizableStyle, short cx = 60, short cy = 40, DWORD dwExStyle = 0)
{
    // The template's sizes are dialog units. WS_VISIBLE is added so the dialog is shown on
    // creation and gets its size and paint messages without a separate ShowWindow.
    CTestDialogTemplate tmpl(dwStyle | WS_VISIBLE, 20, 20, cx, cy);
    // Only a non-zero extended style is written into the template. Zero leaves the template's own
    // value in place.
    if (dwExStyle != 0)
        const_cast<DLGTEMPLATE*>(tmpl.Get())->dwExtendedStyle = dwExStyle;
    // A failed CreateIndirect and a missing handle both count as failure. PumpPending then lets
    // the messages posted during creation be handled before the caller measures anything.
    if (!dlg.CreateIndirect(tmpl.Get(), NULL) || dlg.GetSafeHwnd() == NULL)
        return false;
    PumpPending();
    return true;
}

// Counts the position changes a window receives.
struct CMoveCounter
{
    // Every WM_WINDOWPOSCHANGING is counted, whether or not the rectangle ends up different. A
    // count of zero therefore shows that the layout issued no position change to the window at
    // all, not merely that the window did not move.
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        if (uMsg == WM_WINDOWPOSCHANGING)
            ++g_nChanges[hWnd];
        return ::DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
    // The class is registered on the first call only. Later calls return the same name, so any
    // number of counting children can be made across the tests.
    static const char* ClassName()
    {
        static bool s_bRegistered = false;
        if (!s_bRegistered)
        {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = WndProc;
            wc.hInstance = ::GetModuleHandleA(NULL);
            wc.lpszClassName = "DialogsTests-MoveCounter";
            ::RegisterClassA(&wc);
            s_bRegistered = true;
        }
        return "DialogsTests-MoveCounter";
    }
    // Keyed by window handle and cleared by a test before the step it measures. Reading an absent
    // handle through operator[] gives zero.
    static std::map<HWND, int> g_nChanges;
};
std::map<HWND, int> CMoveCounter::g_nChanges;

// Where the anchor arithmetic puts one edge: the offset is taken with
// truncation at registration, the layout rounds to the nearest pixel.
int ExpectedEdge(int nEdge, int nSizeAtAnchor, int nPercent, int nNewSize)
{
    // Worked example, the odd-width case: edge 140, size 201, 50 %. Registration gives 201*50/100
    // = 100 (100.5 truncated), so the offset is 40. The layout gives floor(100.5 + 0.5) = 101,
    // plus 40 = 141. The child moves by one pixel even though the size never changed.
    const int nOffset = nEdge - (nSizeAtAnchor * nPercent) / 100;
    return (int)std::floor(nNewSize * nPercent / 100.0 + 0.5) + nOffset;
}

// One anchored child through one resize. Anchors are percentages of the client width (cx) and
// height (cy).
struct AnchorCase
{
    const char* pszName;
    // When RB is {-1, -1}, the expected right and bottom edges follow the LT anchor too, so the
    // child moves without changing size.
    SIZE anchLT, anchRB;  // {-1, -1} as RB is "none"
    // The container is a Static of 200x120 at (30, 40) in the dialog. rcChild is then given in the
    // container's coordinates.
    bool bInContainer;    // the child sits in a container at (30, 40)
    RECT rcChild;         // in its parent's coordinates
    SIZE sizeFrom, sizeTo; // client sizes at SetAnchor and after the resize
};

TEST(AnchorLayout, ChildrenFollowTheirAnchorsThroughAResize)
{
    // Example, "right-top, none, wider": left 230 at 100 % of 300 gives offset -70, so at 420 the
    // left edge is 350 and the right edge 410. The child keeps its 10 pixels to the right edge.
    // "stretch both ways" to 357x233 gives {10, 20, 347, 213}.
    const AnchorCase cases[] = {
        {"left-top, none", {0, 0}, {-1, -1}, false, {10, 10, 60, 30}, {300, 200}, {420, 260}},
        {"right-top, none, wider", {100, 0}, {-1, -1}, false, {230, 10, 290, 30}, {300, 200}, {420, 260}},
        {"right-top, none, narrower", {100, 0}, {-1, -1}, false, {230, 10, 290, 30}, {300, 200}, {250, 200}},
        {"stretch both ways", {0, 0}, {100, 100}, false, {10, 20, 290, 180}, {300, 200}, {357, 233}},
        {"stretch, shrinking", {0, 0}, {100, 100}, false, {10, 20, 290, 180}, {300, 200}, {260, 190}},
        {"right-bottom corner", {100, 100}, {-1, -1}, false, {200, 150, 290, 190}, {300, 200}, {333, 221}},
        {"half, odd width", {50, 0}, {-1, -1}, false, {140, 10, 170, 30}, {201, 200}, {201, 200}},
        {"half to full, odd sizes", {50, 50}, {100, 100}, false, {60, 60, 90, 90}, {201, 151}, {303, 177}},
        {"grandchild, stretch", {0, 0}, {100, 100}, true, {5, 6, 55, 36}, {300, 200}, {377, 245}},
        {"grandchild, right-bottom", {100, 100}, {-1, -1}, true, {50, 30, 80, 50}, {300, 200}, {340, 260}},
    };
    // Each case gets its own dialog, so no anchor from one case is left in the map for the next.
    for (const AnchorCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CTestDlg dlg;
        // The template is kept small because the creation size becomes the minimum tracking size.
        // A larger template could stop SetClientSize from reaching sizes such as 250x200; the
        // asserts below confirm the exact client size was reached.
        ASSERT_TRUE(CreateShown(dlg, kResizableStyle, 30, 20));
        HWND hDlg = dlg.GetSafeHwnd();
        SetClientSize(hDlg, c.sizeFrom.cx, c.sizeFrom.cy);
        RECT rcClient;
        ::GetClientRect(hDlg, &rcClient);
        ASSERT_EQ(c.sizeFrom.cx, rcClient.right);
        ASSERT_EQ(c.sizeFrom.cy, rcClient.bottom);
        HWND hParent = hDlg;
        if (c.bInContainer)
            hParent = dlgtest::MakeChild(hDlg, "Static", "", 0, 30, 40, 200, 120, 300);
        HWND hChild = dlgtest::MakeChild(hParent, "Button", "x", 0, c.rcChild.left, c.rcChild.top,
                                         c.rcChild.right - c.rcChild.left, c.rcChild.bottom - c.rcChild.top, 301);
        // SetAnchor takes the client size at the moment it is called as the size the anchor refers
        // to. It must therefore come after SetClientSize.
        ASSERT_TRUE(dlg.SetAnchor(hChild, CSize(c.anchLT), CSize(c.anchRB)));
        // The explicit size lays the children out as if the client area were sizeTo. The dialog
        // itself is not resized.
        dlg.ArrangeAnchoredWindows(c.sizeTo.cx, c.sizeTo.cy);

        // Expected in the dialog's client coordinates, then in the parent's.
        const POINT ptBase = c.bInContainer ? POINT{30, 40} : POINT{0, 0};
        // The anchor arithmetic works against the dialog's client area even for a grandchild. The
        // child's rectangle is therefore taken into dialog coordinates first.
        const RECT rcInDlg = {c.rcChild.left + ptBase.x, c.rcChild.top + ptBase.y, c.rcChild.right + ptBase.x,
                              c.rcChild.bottom + ptBase.y};
        const SIZE anchRB = (c.anchRB.cx == -1) ? c.anchLT : c.anchRB;
        RECT rcExpected = {ExpectedEdge(rcInDlg.left, c.sizeFrom.cx, c.anchLT.cx, c.sizeTo.cx),
                           ExpectedEdge(rcInDlg.top, c.sizeFrom.cy, c.anchLT.cy, c.sizeTo.cy),
                           ExpectedEdge(rcInDlg.right, c.sizeFrom.cx, anchRB.cx, c.sizeTo.cx),
                           ExpectedEdge(rcInDlg.bottom, c.sizeFrom.cy, anchRB.cy, c.sizeTo.cy)};
        ::OffsetRect(&rcExpected, -ptBase.x, -ptBase.y);
        // RectInParent reports the child in its own parent's coordinates. That is why the expected
        // rectangle was shifted back by ptBase above.
        EXPECT_EQ(RectText(rcExpected), RectText(RectInParent(hChild)));
        dlg.DestroyWindow();
    }
}

TEST(AnchorLayout, TheOddWidthCaseMovesTheChildByOnePixel)
{
    // W = 201 at 50 %: the offset is taken from 100, the layout adds 101.
    CTestDlg dlg;
    ASSERT_TRUE(CreateShown(dlg, kResizableStyle, 30, 20));
    SetClientSize(dlg.GetSafeHwnd(), 201, 120);
    HWND hChild = dlgtest::MakeChild(dlg.GetSafeHwnd(), "Button", "x", 0, 140, 10, 30, 20, 301);
    ASSERT_TRUE(dlg.SetAnchor(hChild, CSize(50, 0)));
    // With no size given, the layout uses the current client width of 201. The only change is the
    // rounding difference worked out in ExpectedEdge: 140 becomes 141.
    dlg.ArrangeAnchoredWindows();
    EXPECT_EQ(141, RectInParent(hChild).left);
    dlg.DestroyWindow();
}

// Percentages far outside 0 to 100: the products are taken in 64 bits, with
// the same truncation at registration and rounding at layout; a point that
// lies beyond the 32-bit range is refused.
TEST(AnchorLayout, HugePercentagesKeepTheArithmeticOrAreRefused)
{
    // bAccepted is what SetAnchor is expected to return. A refused anchor must leave the child
    // where it was.
    struct Case
    {
        const char* pszName;
        int nPercent;
        int cxFrom, cxTo;
        bool bAccepted;
    };
    // Window coordinates stay small, so the layout keeps the size the
    // anchor was taken at; the remainders of 50 show the rounding step.
    const Case cases[] = {
        {"ten million", 10000000, 300, 300, true},
        {"ten million and fifty, odd width", 10000050, 301, 301, true},
        {"minus ten million and fifty, odd width", -10000050, 301, 301, true},
        {"beyond the range", 0x7FFFFFFF, 300, 300, false},
    };
    // Example, odd width 301 at 10000050 %: registration truncates 3010015050/100 to 30100150, and
    // layout rounds it to 30100151, so left goes 10 to 11. Even the first case's product of
    // 3000000000 exceeds the 32-bit signed range.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CTestDlg dlg;
        ASSERT_TRUE(CreateShown(dlg, kResizableStyle, 30, 20));
        HWND hDlg = dlg.GetSafeHwnd();
        SetClientSize(hDlg, c.cxFrom, 200);
        HWND hChild = dlgtest::MakeChild(hDlg, "Button", "x", 0, 10, 10, 40, 20, 301);
        const RECT rcBefore = RectInParent(hChild);
        // LT and RB get the same percentage, so the child is shifted sideways and keeps its width.
        EXPECT_EQ(c.bAccepted, dlg.SetAnchor(hChild, CSize(c.nPercent, 0), CSize(c.nPercent, 0)));
        dlg.ArrangeAnchoredWindows(c.cxTo, 200);
        RECT rcExpected = rcBefore;
        if (c.bAccepted)
        {
            // Integer division truncates toward zero, as registration does. For the negative case
            // this gives -30100150, and the rounded -30100151 moves the left edge from 10 to 9.
            const long long nFrom = (long long)c.cxFrom * c.nPercent / 100;
            long long nTo = (long long)c.cxTo * c.nPercent;
            // Halves are rounded away from zero, matching the sign-aware rounding the layout is
            // expected to use.
            nTo = (nTo >= 0 ? nTo + 50 : nTo - 50) / 100;  // rounded as MulDiv rounds
            rcExpected.left = (LONG)(rcBefore.left - nFrom + nTo);
            rcExpected.right = (LONG)(rcBefore.right - nFrom + nTo);
        }
        EXPECT_EQ(RectText(rcExpected), RectText(RectInParent(hChild)));
        dlg.DestroyWindow();
    }
}

// Replaces the program's import of DeferWindowPos for the length of a scope:
// the call numbered nFailAt (from 1) fails, as the system's does when it
// cannot grow the batch, and that batch is abandoned.
class CFailingDeferWindowPos
{
public:
    // Same signature as the system's DeferWindowPos, so a pointer to Fake can sit in the import
    // slot in its place.
    typedef HDWP(WINAPI* PFN)(HDWP, HWND, HWND, int, int, int, int, UINT);
    explicit CFailingDeferWindowPos(int nFailAt);
    ~CFailingDeferWindowPos();

private:
    // Counts each call made while installed. The nFailAt-th call returns NULL; every other call is
    // forwarded to the saved function.
    static HDWP WINAPI Fake(HDWP hDWP, HWND hWnd, HWND hWndAfter, int x, int y, int cx, int cy, UINT nFlags);
    static void Install(PFN pfn);
    // Shared by all instances. Each constructor overwrites these values, and the destructor puts
    // back whatever s_pfnReal holds at that moment.
    static PFN s_pfnReal;
    static int s_nCalls, s_nFailAt;
};
} // namespace

// The import slot through which this module's calls to DeferWindowPos go. Writing a different
// pointer into it redirects those calls.
extern "C" CFailingDeferWindowPos::PFN __imp_DeferWindowPos;

namespace
{
CFailingDeferWindowPos::PFN CFailingDeferWindowPos::s_pfnReal = NULL;
int CFailingDeferWindowPos::s_nCalls = 0;
int CFailingDeferWindowPos::s_nFailAt = 0;

CFailingDeferWindowPos::CFailingDeferWindowPos(int nFailAt)
{
    // The slot's current value is saved before the fake goes in, so the destructor can restore
    // exactly what was there.
    s_pfnReal = __imp_DeferWindowPos;
    s_nCalls = 0;
    s_nFailAt = nFailAt;
    Install(&Fake);
}

CFailingDeferWindowPos::~CFailingDeferWindowPos()
{
    Install(s_pfnReal);
}

// Used for both installing and restoring.
void CFailingDeferWindowPos::Install(PFN pfn)
{
    // The slot's protection is raised to read-write around the single write, then set back to the
    // protection it had before.
    DWORD dwOld = 0;
    ::VirtualProtect(&__imp_DeferWindowPos, sizeof(PFN), PAGE_READWRITE, &dwOld);
    __imp_DeferWindowPos = pfn;
    ::VirtualProtect(&__imp_DeferWindowPos, sizeof(PFN), dwOld, &dwOld);
}

HDWP WINAPI CFailingDeferWindowPos::Fake(HDWP hDWP, HWND hWnd, HWND hWndAfter, int x, int y, int cx, int cy,
                                         UINT nFlags)
{
    // Calls are numbered from 1. If nFailAt is larger than the number of calls in the scope,
    // nothing fails.
    if (++s_nCalls == s_nFailAt)
        return NULL;
    return s_pfnReal(hDWP, hWnd, hWndAfter, x, y, cx, cy, nFlags);
}

// Three children are anchored at 100 %, so nFailAt 1, 2 and 3 make each child's call in the batch
// fail once. Every child must still end at 250 + (340 - 300) = 290.
TEST(AnchorLayout, AFailedBatchStillPlacesEveryChild)
{
    for (int nFailAt : {1, 2, 3})
    {
        SCOPED_TRACE(nFailAt);
        CTestDlg dlg;
        ASSERT_TRUE(CreateShown(dlg, kResizableStyle, 30, 20));
        HWND hDlg = dlg.GetSafeHwnd();
        SetClientSize(hDlg, 300, 200);
        HWND hChildren[3];
        for (int i = 0; i < 3; ++i)
        {
            hChildren[i] = dlgtest::MakeChild(hDlg, "Button", "x", 0, 250, 10 + 30 * i, 40, 20, 301 + i);
            ASSERT_TRUE(dlg.SetAnchor(hChildren[i], CSize(100, 0)));
        }
        {
            // The fake lives only in this inner block. The real import is back before the
            // assertions and DestroyWindow run.
            CFailingDeferWindowPos failing(nFailAt);
            dlg.ArrangeAnchoredWindows(340, 200);
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(290, RectInParent(hChildren[i]).left) << "child " << i;
        dlg.DestroyWindow();
    }
}

TEST(AnchorLayout, RefusedAnchorsAndChildrenThatStayOrGo)
{
    CTestDlg dlg;
    ASSERT_TRUE(CreateShown(dlg, kResizableStyle, 30, 20));
    HWND hDlg = dlg.GetSafeHwnd();
    SetClientSize(hDlg, 300, 200);
    HWND hStill = dlgtest::MakeChild(hDlg, CMoveCounter::ClassName(), "", 0, 10, 10, 40, 20, 401);
    HWND hMoving = dlgtest::MakeChild(hDlg, CMoveCounter::ClassName(), "", 0, 250, 10, 40, 20, 402);
    HWND hDoomed = dlgtest::MakeChild(hDlg, "Button", "", 0, 100, 100, 40, 20, 403);
    HWND hStranger = ::CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);

    // A negative left-top anchor is refused. Only the right-bottom pair may be {-1, -1}.
    EXPECT_FALSE(dlg.SetAnchor(hStill, CSize(-1, -1), CSize(100, 100)));
    // A top-level popup is no child of the dialog, so it is refused.
    EXPECT_FALSE(dlg.SetAnchor(hStranger, CSize(0, 0)));
    // The UINT cast selects the overload that looks a control up by ID. No control has ID 999, so
    // the call is refused.
    EXPECT_FALSE(dlg.SetAnchor((UINT)999, CSize(0, 0)));
    // None of the three refusals may leave an entry in the map.
    EXPECT_EQ(0, dlg.m_mapAnchors.GetCount());
    EXPECT_TRUE(dlg.SetAnchor((UINT)401, CSize(0, 0)));
    EXPECT_TRUE(dlg.SetAnchor(hMoving, CSize(100, 0)));
    EXPECT_TRUE(dlg.SetAnchor(hDoomed, CSize(0, 0), CSize(100, 100)));
    EXPECT_EQ(3, dlg.m_mapAnchors.GetCount());

    CMoveCounter::g_nChanges.clear();
    // Width goes 300 to 380. hMoving, anchored at 100 %, goes from 250 to 330. hStill, at 0 %,
    // keeps its place and must receive no position change.
    SetClientSize(hDlg, 380, 260);
    EXPECT_EQ(0, CMoveCounter::g_nChanges[hStill]) << "a child whose place stays is not touched";
    EXPECT_EQ(1, CMoveCounter::g_nChanges[hMoving]);
    EXPECT_EQ(330, RectInParent(hMoving).left);

    // Minimising leaves the children alone; restoring lays them out.
    CMoveCounter::g_nChanges.clear();
    ::ShowWindow(hDlg, SW_MINIMIZE);
    PumpPending();
    EXPECT_EQ(0, CMoveCounter::g_nChanges[hMoving]);
    ::ShowWindow(hDlg, SW_RESTORE);
    PumpPending();
    EXPECT_EQ(330, RectInParent(hMoving).left);

    ::DestroyWindow(hDoomed);
    // Shrinking back to 300 runs a layout. That layout drops the destroyed child (3 entries become
    // 2) and returns hMoving to 250.
    SetClientSize(hDlg, 300, 200);
    EXPECT_EQ(2, dlg.m_mapAnchors.GetCount()) << "a destroyed child leaves the map at the next layout";
    EXPECT_EQ(250, RectInParent(hMoving).left);

    dlg.DestroyWindow();
    // Destroying the dialog empties the anchor map.
    EXPECT_EQ(0, dlg.m_mapAnchors.GetCount());
    ::DestroyWindow(hStranger);
}

TEST(AnchorLayout, TheCreationSizeIsTheMinimumTrackingSize)
{
    CTestDlg dlg;
    ASSERT_TRUE(CreateShown(dlg, kResizableStyle, 120, 80));
    HWND hDlg = dlg.GetSafeHwnd();
    CRect rcCreated;
    ::GetWindowRect(hDlg, &rcCreated);
    // The minimum is the whole window rectangle at creation, frame included, not the client size.
    EXPECT_EQ(rcCreated.Width(), dlg.m_sizeMinTrack.cx);
    EXPECT_EQ(rcCreated.Height(), dlg.m_sizeMinTrack.cy);

    // The maximum is preset to a known value so the test can show the dialog passes it through
    // untouched. A return of 0 means the message was handled.
    MINMAXINFO mmi = {};
    mmi.ptMaxTrackSize.x = 5000;
    mmi.ptMaxTrackSize.y = 4000;
    EXPECT_EQ(0, ::SendMessageA(hDlg, WM_GETMINMAXINFO, 0, (LPARAM)&mmi));
    EXPECT_EQ(rcCreated.Width(), mmi.ptMinTrackSize.x);
    EXPECT_EQ(rcCreated.Height(), mmi.ptMinTrackSize.y);
    EXPECT_EQ(5000, mmi.ptMaxTrackSize.x) << "the maximum stays the system's";

    // The system keeps a sizing window from shrinking below it.
    ::SetWindowPos(hDlg, NULL, 0, 0, 40, 30, SWP_NOMOVE | SWP_NOZORDER);
    CRect rcNow;
    ::GetWindowRect(hDlg, &rcNow);
    EXPECT_EQ(rcCreated.Width(), rcNow.Width());
    EXPECT_EQ(rcCreated.Height(), rcNow.Height());
    dlg.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Size gripper

SIZE GripperSize()
{
    // The size comes from the current paint manager, the same object that paints the gripper, so
    // the expectations follow whichever theme is current.
    SIZE size = {0, 0};
    g_PaintManagerHolder.GetCurrent()->GetResizingGripperSize(size);
    return size;
}

struct GripperCase
{
    const char* pszName;
    bool bThickFrame;
    // 1 sets the request through m_fnInit and so runs inside OnInitDialog; 2 sets it after
    // CreateShown returns.
    int nShowRequest;  // 0 none, 1 ShowResizingGripper(true) in OnInitDialog, 2 after it
    bool bRTL;
    bool bMaximized;
    bool bVisible;
    LRESULT nHitTest;
};

TEST(SizeGripper, VisibilityPlaceAndHitTest)
{
    // A fixed frame hides the gripper even when it is asked for during initialisation, and shows
    // it when asked afterwards. A maximised dialog keeps the gripper visible but answers
    // HTNOWHERE. A mirrored dialog answers HTBOTTOMLEFT.
    const GripperCase cases[] = {
        {"sizing border", true, 0, false, false, true, HTBOTTOMRIGHT},
        {"fixed frame", false, 0, false, false, false, HTBOTTOMRIGHT},
        {"fixed frame, asked during init", false, 1, false, false, false, HTBOTTOMRIGHT},
        {"fixed frame, asked after init", false, 2, false, false, true, HTBOTTOMRIGHT},
        {"right-to-left", true, 0, true, false, true, HTBOTTOMLEFT},
        {"maximised", true, 0, false, true, true, HTNOWHERE},
    };
    const SIZE size = GripperSize();
    for (const GripperCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CTestDlg dlg;
        if (c.nShowRequest == 1)
            dlg.m_fnInit = [](CTestDlg& d) {
                // A hide followed by a show makes the request explicit, whatever state the gripper
                // was in before.
                d.ShowResizingGripper(false);
                d.ShowResizingGripper(true);
            };
        ASSERT_TRUE(CreateShown(dlg, c.bThickFrame ? kResizableStyle : kFixedStyle, 120, 80,
                                c.bRTL ? WS_EX_LAYOUTRTL : 0));
        HWND hDlg = dlg.GetSafeHwnd();
        if (c.nShowRequest == 2)
        {
            dlg.ShowResizingGripper(false);
            dlg.ShowResizingGripper(true);
        }
        if (c.bMaximized)
            ::ShowWindow(hDlg, SW_MAXIMIZE);
        PumpPending();
        HWND hGripper = dlg.m_wndGripper.GetSafeHwnd();
        ASSERT_TRUE(hGripper != NULL && ::IsWindow(hGripper));
        char szClass[64] = {};
        ::GetClassNameA(hGripper, szClass, sizeof(szClass));
        EXPECT_STREQ("Quarvel-SizeGripper", szClass);
        EXPECT_EQ(-1, ::GetDlgCtrlID(hGripper));
        EXPECT_EQ(c.bVisible, ::IsWindowVisible(hGripper) != FALSE);

        // The gripper fills the client area's trailing bottom corner.
        RECT rcClient, rcGripper;
        ::GetClientRect(hDlg, &rcClient);
        ::MapWindowPoints(hDlg, HWND_DESKTOP, (LPPOINT)&rcClient, 2);
        // In a mirrored window the mapped client rectangle has left > right. Swapping the two
        // makes left the smaller screen coordinate.
        if (rcClient.left > rcClient.right)
            std::swap(rcClient.left, rcClient.right);
        ::GetWindowRect(hGripper, &rcGripper);
        RECT rcExpected = {rcClient.right - size.cx, rcClient.bottom - size.cy, rcClient.right, rcClient.bottom};
        // In a mirrored dialog the trailing bottom corner is the bottom-left one in screen
        // coordinates.
        if (c.bRTL)
            rcExpected = {rcClient.left, rcClient.bottom - size.cy, rcClient.left + size.cx, rcClient.bottom};
        EXPECT_EQ(RectText(rcExpected), RectText(rcGripper));

        // WM_NCHITTEST takes screen coordinates, and the gripper's window rectangle is already in
        // screen coordinates.
        POINT ptCentre = {(rcGripper.left + rcGripper.right) / 2, (rcGripper.top + rcGripper.bottom) / 2};
        EXPECT_EQ(c.nHitTest, ::SendMessageA(hGripper, WM_NCHITTEST, 0, MAKELPARAM(ptCentre.x, ptCentre.y)));
        // A click on the gripper neither activates the dialog nor reaches the gripper as a mouse
        // message.
        EXPECT_EQ(MA_NOACTIVATEANDEAT, ::SendMessageA(hGripper, WM_MOUSEACTIVATE, (WPARAM)hDlg, 0));
        dlg.DestroyWindow();
    }
}

TEST(SizeGripper, FollowsTheCornerAndKeepsOnlyItsLowerRightHalf)
{
    CTestDlg dlg;
    ASSERT_TRUE(CreateShown(dlg, kResizableStyle, 120, 80));
    HWND hDlg = dlg.GetSafeHwnd();
    SetClientSize(hDlg, 333, 222);
    PumpPending();
    HWND hGripper = dlg.m_wndGripper.GetSafeHwnd();
    const SIZE size = GripperSize();
    // After a resize to 333x222, the gripper must sit flush with the new bottom-right corner.
    EXPECT_EQ(RectText(RECT{333 - size.cx, 222 - size.cy, 333, 222}), RectText(RectInParent(hGripper)));

    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(hGripper, hRgn));
    // Region points are relative to the gripper's top-left. The points near the bottom-right
    // corner and along the right and bottom edges are inside; the top-left corner and points just
    // above and left of the centre are outside. Only the lower-right triangle is kept.
    EXPECT_TRUE(::PtInRegion(hRgn, size.cx - 2, size.cy - 2));
    EXPECT_TRUE(::PtInRegion(hRgn, size.cx - 2, 3));
    EXPECT_TRUE(::PtInRegion(hRgn, 3, size.cy - 2));
    EXPECT_FALSE(::PtInRegion(hRgn, 1, 1));
    EXPECT_FALSE(::PtInRegion(hRgn, size.cx / 2 - 2, size.cy / 2 - 2));
    ::DeleteObject(hRgn);
    dlg.DestroyWindow();
}

TEST(SizeGripper, PaintsTheThemeMarkOnTheFaceColourUnlessMaximised)
{
    CTestDlg dlg;
    ASSERT_TRUE(CreateShown(dlg, kResizableStyle, 120, 80));
    HWND hGripper = dlg.m_wndGripper.GetSafeHwnd();
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrent();
    const SIZE size = GripperSize();
    const COLORREF clrFace = pPM->GetColor(CExtPaintManager::CLR_FACE_NORMAL);
    const RECT rc = {0, 0, size.cx, size.cy};

    // Magenta shows any pixel that a paint leaves untouched, both in the expected picture and in
    // the printed one.
    CTestDib dibExpected(size.cx, size.cy, RGB(255, 0, 255));
    // The expected picture is the face fill followed by the paint manager's own gripper mark.
    // WM_PRINTCLIENT must reproduce it pixel for pixel.
    dibExpected.dc().FillSolidRect(&rc, clrFace);
    pPM->PaintResizingGripper(dibExpected.dc(), rc);
    CTestDib dib(size.cx, size.cy, RGB(255, 0, 255));
    EXPECT_EQ(1, ::SendMessageA(hGripper, WM_PRINTCLIENT, (WPARAM)dib.GetSafeHdc(), PRF_CLIENT));
    int nMarkPixels = 0;
    for (int y = 0; y < size.cy; y++)
        for (int x = 0; x < size.cx; x++)
        {
            EXPECT_EQ(dibExpected.GetPixel(x, y), dib.GetPixel(x, y)) << x << "," << y;
            nMarkPixels += dib.GetPixel(x, y) != clrFace;
        }
    // More than 10 pixels off the face colour proves that a mark was drawn, not just the fill.
    EXPECT_GT(nMarkPixels, 10);

    ::ShowWindow(dlg.GetSafeHwnd(), SW_MAXIMIZE);
    PumpPending();
    CTestDib dibMax(size.cx, size.cy, RGB(255, 0, 255));
    ::SendMessageA(hGripper, WM_PRINTCLIENT, (WPARAM)dibMax.GetSafeHdc(), PRF_CLIENT);
    // Maximised, the gripper prints only the face colour, with no mark.
    EXPECT_TRUE(dibMax.IsFilled(rc, clrFace));
    // Bad input: no device context.
    EXPECT_EQ(0, ::SendMessageA(hGripper, WM_PRINTCLIENT, 0, PRF_CLIENT));
    dlg.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Background

COLORREF FaceColour()
{
    // The same colour the gripper test calls clrFace.
    return g_PaintManagerHolder.GetCurrent()->GetColor(CExtPaintManager::CLR_FACE_NORMAL);
}

TEST(ThemedBackground, PrintedClientShowsTheFaceOrTheWindowsOwnColour)
{
    CTestDlg dlg;
    ASSERT_TRUE(CreateShown(dlg, kFixedStyle, 120, 80));
    HWND hDlg = dlg.GetSafeHwnd();
    SetClientSize(hDlg, 200, 120);
    HWND hEdit = dlgtest::MakeChild(hDlg, "Edit", "", WS_BORDER, 20, 20, 60, 30, 501);
    PumpPending();

    // The erase pass uses the dialog brush in the theme's face colour.
    {
        CTestDib dib(200, 120, RGB(255, 0, 255));
        ::SendMessageA(hDlg, WM_PRINT, (WPARAM)dib.GetSafeHdc(), PRF_CLIENT | PRF_ERASEBKGND);
        // (150, 80) lies outside the edit box at 20..80 by 20..50. The fixed frame has no visible
        // gripper, so the pixel shows the erase pass alone.
        EXPECT_EQ(FaceColour(), dib.GetPixel(150, 80));
    }
    // A colour of the window's own fills the client area, children that
    // cover themselves keep their pixels, and the caller's clipping survives.
    dlg.m_clrBackground = RGB(10, 200, 30);
    {
        CTestDib dib(200, 120, RGB(255, 0, 255));
        // The clip excludes x = 180..200, so the pixel at x = 190 must stay magenta.
        HRGN hClip = ::CreateRectRgn(0, 0, 180, 120);
        ::SelectClipRgn(dib.GetSafeHdc(), hClip);
        ::SendMessageA(hDlg, WM_PRINTCLIENT, (WPARAM)dib.GetSafeHdc(), PRF_CLIENT);
        EXPECT_EQ(RGB(10, 200, 30), dib.GetPixel(150, 80));
        // (40, 30) is inside the edit box, which covers itself, so the background is kept off it.
        EXPECT_EQ(RGB(255, 0, 255), dib.GetPixel(40, 30)) << "the edit box is not painted over";
        EXPECT_EQ(RGB(255, 0, 255), dib.GetPixel(190, 80)) << "the caller's clip region stays";
        HRGN hAfter = ::CreateRectRgn(0, 0, 0, 0);
        // GetClipRgn returns 1 only when a clip region is selected, so the region must still be
        // there after the print.
        ASSERT_EQ(1, ::GetClipRgn(dib.GetSafeHdc(), hAfter));
        EXPECT_TRUE(::EqualRgn(hClip, hAfter));
        ::DeleteObject(hAfter);
        ::DeleteObject(hClip);
    }
    // Bad input: no device context.
    EXPECT_EQ(0, ::SendMessageA(hDlg, WM_PRINTCLIENT, 0, PRF_CLIENT));
    ::DestroyWindow(hEdit);
    dlg.DestroyWindow();
}

// Printed with its frame, the client background lands inside the frame on
// both layouts: the offset is the frame's, whichever corner a mirrored
// window counts its client origin from.
TEST(ThemedBackground, PrintedWithTheFrameTheBackgroundLandsInTheClientArea)
{
    for (DWORD dwExStyle : {(DWORD)0, (DWORD)WS_EX_LAYOUTRTL})
    {
        SCOPED_TRACE(dwExStyle != 0 ? "right-to-left" : "left-to-right");
        CTestDlg dlg;
        ASSERT_TRUE(CreateShown(dlg, kResizableStyle, 120, 80, dwExStyle));
        HWND hDlg = dlg.GetSafeHwnd();
        SetClientSize(hDlg, 200, 120);
        dlg.m_clrBackground = RGB(10, 200, 30);
        CRect rcWnd, rcClient;
        ::GetWindowRect(hDlg, &rcWnd);
        ::GetClientRect(hDlg, &rcClient);
        ::MapWindowPoints(hDlg, HWND_DESKTOP, (LPPOINT)&rcClient, 2);
        // Normalising undoes the mirrored order of left and right. The offset then gives
        // coordinates relative to the window, matching the DIB that is printed with the frame.
        rcClient.NormalizeRect();
        rcClient.OffsetRect(-rcWnd.left, -rcWnd.top);
        // A client area that starts to the right of x = 0 guarantees a left frame strip for the
        // checks below.
        ASSERT_LT(0, rcClient.left);
        CTestDib dib(rcWnd.Width(), rcWnd.Height(), RGB(255, 0, 255));
        ::SendMessageA(hDlg, WM_PRINT, (WPARAM)dib.GetSafeHdc(), PRF_NONCLIENT | PRF_CLIENT);
        // The gripper, a child, keeps the bottom-right corner.
        CRect rcInside = rcClient;
        // Two pixels are trimmed from each side against edge effects. The gripper's height is
        // taken off the bottom because the gripper covers the corner.
        rcInside.DeflateRect(2, 2);
        rcInside.bottom -= GripperSize().cy;
        EXPECT_TRUE(dib.IsFilled(rcInside, RGB(10, 200, 30))) << RectText(rcClient);
        // Full-height strips on each side of the client area would catch a background drawn at the
        // offset of the other layout.
        EXPECT_EQ(0, dib.CountPixels(CRect(0, 0, rcClient.left, rcWnd.Height()), RGB(10, 200, 30)))
            << "nothing on the left frame";
        EXPECT_EQ(0, dib.CountPixels(CRect(rcClient.right, 0, rcWnd.Width(), rcWnd.Height()), RGB(10, 200, 30)))
            << "nothing on the right frame";
        dlg.DestroyWindow();
    }
}

TEST(ThemedBackground, DialogAndStaticBrushesAreTheCachedFaceBrush)
{
    CTestDlg dlg;
    ASSERT_TRUE(CreateShown(dlg, kFixedStyle, 120, 80));
    HWND hDlg = dlg.GetSafeHwnd();
    HWND hStatic = dlgtest::MakeChild(hDlg, "Static", "text", 0, 5, 5, 50, 14, 601);
    HWND hEdit = dlgtest::MakeChild(hDlg, "Edit", "", ES_READONLY, 5, 25, 50, 14, 602);
    // A colour that is clearly different shows the brushes ignore m_clrBackground.
    dlg.m_clrBackground = RGB(1, 2, 3);  // the brushes keep the theme's colour
    CTestDib dib(4, 4);
    HDC hDC = dib.GetSafeHdc();

    HBRUSH hBrush = (HBRUSH)::SendMessageA(hDlg, WM_CTLCOLORDLG, (WPARAM)hDC, (LPARAM)hDlg);
    ASSERT_TRUE(hBrush != NULL);
    LOGBRUSH lb = {};
    ASSERT_EQ((int)sizeof(lb), ::GetObjectA(hBrush, sizeof(lb), &lb));
    EXPECT_EQ(FaceColour(), lb.lbColor);
    EXPECT_EQ(BS_SOLID, (int)lb.lbStyle);
    // The same handle from a second WM_CTLCOLORDLG and from WM_CTLCOLORMSGBOX: the brush is
    // cached, not made per message.
    EXPECT_EQ(hBrush, (HBRUSH)::SendMessageA(hDlg, WM_CTLCOLORDLG, (WPARAM)hDC, (LPARAM)hDlg));
    EXPECT_EQ(hBrush, (HBRUSH)::SendMessageA(hDlg, WM_CTLCOLORMSGBOX, (WPARAM)hDC, (LPARAM)hDlg));

    ::SetBkMode(hDC, OPAQUE);
    EXPECT_EQ(hBrush, (HBRUSH)::SendMessageA(hDlg, WM_CTLCOLORSTATIC, (WPARAM)hDC, (LPARAM)hStatic));
    // The background mode is set to OPAQUE first, so the TRANSPARENT seen afterwards must come
    // from the handler.
    EXPECT_EQ(TRANSPARENT, ::GetBkMode(hDC)) << "static controls draw transparently";

    ::SetBkMode(hDC, OPAQUE);
    // A read-only edit box also sends WM_CTLCOLORSTATIC, and it gets a different brush with its
    // background mode left as set.
    HBRUSH hEditBrush = (HBRUSH)::SendMessageA(hDlg, WM_CTLCOLORSTATIC, (WPARAM)hDC, (LPARAM)hEdit);
    EXPECT_NE(hBrush, hEditBrush) << "a read-only edit box keeps the system's answer";
    EXPECT_EQ(OPAQUE, ::GetBkMode(hDC));
    // Bad input: a control handle that is no window.
    EXPECT_EQ(::SendMessageA(hDlg, WM_CTLCOLORSTATIC, (WPARAM)hDC, (LPARAM)(HWND)0x1234) != 0, true);
    dlg.DestroyWindow();
}

TEST(ThemedBackground, ChildExclusionKeepsTheChildrenThatLetTheBackgroundShow)
{
    CTestDlg dlg;
    ASSERT_TRUE(CreateShown(dlg, kFixedStyle, 120, 80));
    HWND hDlg = dlg.GetSafeHwnd();
    SetClientSize(hDlg, 200, 120);
    struct ChildCase
    {
        const char* pszClass;
        DWORD dwStyle;
        bool bExcluded;
    };
    const ChildCase cases[] = {
        {"Static", 0, false},
        {"Button", BS_PUSHBUTTON, false},
        {"Button", BS_GROUPBOX, false},
        {"Button", BS_OWNERDRAW, true},  // while the taskband colours are not valid
        {"Edit", 0, true},
        {"ListBox", 0, true},
    };
    // The global flag is saved, forced to false for the cases and restored afterwards, because
    // whether an owner-draw button is excluded depends on it.
    const bool bTaskband = g_PaintManagerHolder.m_bTaskbandColorsValid;
    g_PaintManagerHolder.m_bTaskbandColorsValid = false;
    for (const ChildCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.pszClass) + " " + std::to_string(c.dwStyle));
        HWND hChild = dlgtest::MakeChild(hDlg, c.pszClass, "", c.dwStyle, 20, 20, 60, 40, 700);
        CTestDib dib(200, 120, RGB(0, 0, 0));
        // Child areas that the predicate accepts are clipped out of the DIB. The white fill then
        // leaves those areas black. (50, 40) lies inside the child at 20..80 by 20..60; (150, 40)
        // lies outside it.
        stat_ExcludeChildAreas(dib.GetSafeHdc(), hDlg, stat_IsChildPaintedOver);
        ::FillRect(dib.GetSafeHdc(), CRect(0, 0, 200, 120), (HBRUSH)::GetStockObject(WHITE_BRUSH));
        EXPECT_EQ(c.bExcluded ? RGB(0, 0, 0) : RGB(255, 255, 255), dib.GetPixel(50, 40));
        EXPECT_EQ(RGB(255, 255, 255), dib.GetPixel(150, 40));
        ::DestroyWindow(hChild);
    }
    g_PaintManagerHolder.m_bTaskbandColorsValid = bTaskband;
    dlg.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Non-client frame layer

// Records the messages the resizable dialog's own layer sees.
template <class TDialog>
class CLoggingDlg : public CTestDlgT<TDialog>
{
public:
    std::vector<std::string>* m_pLog = NULL;
    bool m_bLogging = false;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Each entry is written after the dialog's own processing, as message:wParam:result, so
        // any change in the answer shows up in the log.
        LRESULT lResult = CTestDlgT<TDialog>::WindowProc(message, wParam, lParam);
        if (m_bLogging && m_pLog != NULL)
            m_pLog->push_back(std::to_string(message) + ":" + std::to_string((long long)wParam) + ":" +
                              std::to_string((long long)lResult));
        return lResult;
    }
};

template <class TDialog>
std::vector<std::string> RunScript()
{
    std::vector<std::string> log;
    CLoggingDlg<TDialog> dlg;
    dlg.m_pLog = &log;
    EXPECT_TRUE(CreateShown(dlg, kResizableStyle, 120, 80));
    HWND hDlg = dlg.GetSafeHwnd();
    // Only the scripted sends below are logged, not creation or destruction.
    dlg.m_bLogging = true;
    MINMAXINFO mmi = {};
    ::SendMessageA(hDlg, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
    // The minimum track width is logged too, so a difference in WM_GETMINMAXINFO's output shows
    // even where the results match.
    log.push_back("min " + std::to_string(mmi.ptMinTrackSize.x));
    ::SendMessageA(hDlg, WM_NCHITTEST, 0, 0);
    ::SendMessageA(hDlg, WM_SETTEXT, 0, (LPARAM) "Scripted");
    ::SendMessageA(hDlg, WM_COMMAND, 12345, 0);
    ::SendMessageA(hDlg, WM_SIZE, SIZE_RESTORED, MAKELPARAM(150, 90));
    ::SendMessageA(hDlg, WM_NCACTIVATE, TRUE, 0);
    dlg.m_bLogging = false;
    dlg.DestroyWindow();
    return log;
}

TEST(NcFrame, RoutesEveryMessageToTheResizableDialogUnchanged)
{
    const std::vector<std::string> logPlain = RunScript<CExtResizableDialog>();
    const std::vector<std::string> logNc = RunScript<CExtNCW<CExtResizableDialog>>();
    EXPECT_FALSE(logPlain.empty());
    // Identical logs from the plain dialog and the wrapped one mean the layer passes each scripted
    // message and its result through as the plain dialog handles it.
    EXPECT_EQ(logPlain, logNc);
}

TEST(NcFrame, AnswersTheFindMessageAndComputesTheSystemFrame)
{
    CTestNcDlg dlg;
    ASSERT_TRUE(CreateShown(dlg, kResizableStyle, 120, 80, WS_EX_CLIENTEDGE));
    HWND hDlg = dlg.GetSafeHwnd();
    // With the frame layer inactive, the dialog keeps the system's frame, which the CalcWindowRect
    // checks below rely on.
    EXPECT_FALSE(dlg.NcFrameImpl_IsNcFrameActive());

    CExtNcFrameImpl* pImpl = NULL;
    // The find message writes the implementation's address into the location wParam points to and
    // returns 0.
    EXPECT_EQ(0, ::SendMessageA(hDlg, CExtNcFrameImpl::g_nMsgFindExtNcFrameImpl, (WPARAM)&pImpl, 0));
    EXPECT_EQ(static_cast<CExtNcFrameImpl*>(&dlg), pImpl);
    // With a null location, the message still returns 0 and writes nothing.
    EXPECT_EQ(0, ::SendMessageA(hDlg, CExtNcFrameImpl::g_nMsgFindExtNcFrameImpl, 0, 0)) << "no location: no crash";
    // Found from a child window too.
    HWND hChild = dlgtest::MakeChild(hDlg, "Button", "", 0, 1, 1, 10, 10, 801);
    // Looking up from a child finds the same implementation as the dialog's own message.
    EXPECT_EQ(pImpl, CExtNcFrameImpl::stat_FindNcFrameImpl(hChild));
    EXPECT_EQ(NULL, CExtNcFrameImpl::stat_FindNcFrameImpl(NULL));

    const DWORD dwStyle = (DWORD)::GetWindowLongPtrA(hDlg, GWL_STYLE);
    const DWORD dwExStyle = (DWORD)::GetWindowLongPtrA(hDlg, GWL_EXSTYLE);
    // With nAdjust 0 the expected frame leaves out WS_EX_CLIENTEDGE; with 1 it includes it. Both
    // are computed from AdjustWindowRectEx with the dialog's real styles.
    for (UINT nAdjust : {0u, 1u})
    {
        RECT rc = {10, 20, 210, 170}, rcExpected = rc;
        dlg.CalcWindowRect(&rc, nAdjust);
        ::AdjustWindowRectEx(&rcExpected, dwStyle, FALSE, nAdjust == 0 ? (dwExStyle & ~WS_EX_CLIENTEDGE) : dwExStyle);
        EXPECT_EQ(RectText(rcExpected), RectText(rc)) << nAdjust;
    }
    dlg.DestroyWindow();
}
} // namespace
