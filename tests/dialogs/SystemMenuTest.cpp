// The window's system menu shown as the kit's popup menu: what opens it
// (window icon, caption right click, Alt+Space), where it opens, what the
// chosen items deliver, the watch timer, and the windows that must not open
// anything.
#include "DialogsTestSupport.h"
#include "GdiLeak.h"
#include "Pump.h"
#include "WndTestUtil.h"
#include "commands/CmdManager.h"

#include <vector>

namespace
{
using dlgtest::CTestDialogTemplate;
using dlgtest::PressKey;
using dlgtest::PumpTranslated;

const char* const kProfile = "DialogsTests-SystemMenu";
const UINT kCustomCmd = 0x5000;

class CSysMenuDlg : public CExtResizableDialog
{
public:
    // The custom command has a handler, so its menu item is enabled (as the
    // application's About command is).
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nID == kCustomCmd && (nCode == (int)CN_UPDATE_COMMAND_UI || nCode == (int)CN_COMMAND))
        {
            if (nCode == (int)CN_UPDATE_COMMAND_UI && pExtra != NULL)
                static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
            return TRUE;
        }
        return CExtResizableDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    std::vector<UINT> m_arrSysCommands, m_arrCommands;
    bool IsTrackingFlagSet() const { return (m_nWsFlags & WSF_SYSMENU_TRACKING) != 0; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SYSCOMMAND)
        {
            m_arrSysCommands.push_back((UINT)(wParam & 0xFFF0));
            return 0;  // the window stays for the next case
        }
        if (message == WM_COMMAND && lParam == 0)
            m_arrCommands.push_back(LOWORD(wParam));
        return CExtResizableDialog::WindowProc(message, wParam, lParam);
    }
};

struct SysMenuFixture
{
    CSysMenuDlg dlg;
    bool bProfile = false;
    bool Create(DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                bool bBindProfile = true, CWnd* pParent = NULL)
    {
        CTestDialogTemplate tmpl(dwStyle | WS_VISIBLE, 30, 30, 160, 90);
        if (!dlg.CreateIndirect(tmpl.Get(), pParent) || dlg.GetSafeHwnd() == NULL)
            return false;
        // A dialog with a modal frame shows a caption icon (and answers
        // HTSYSMENU there) only once it has an icon of its own, as the
        // application's dialogs do.
        HICON hIcon = ::LoadIconA(NULL, IDI_APPLICATION);
        dlg.SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)hIcon);
        dlg.SendMessage(WM_SETICON, ICON_BIG, (LPARAM)hIcon);
        HMENU hSysMenu = ::GetSystemMenu(dlg.GetSafeHwnd(), FALSE);
        if (hSysMenu != NULL)
            ::AppendMenuA(hSysMenu, MF_STRING, kCustomCmd, "&Quux");
        if (bBindProfile)
            bProfile = g_CommandManagerHolder->AddProfile(kProfile, dlg.GetSafeHwnd());
        dlgtest::PumpTranslatedFor(50);
        return !bBindProfile || bProfile;
    }
    ~SysMenuFixture()
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        PumpPending();
        if (dlg.GetSafeHwnd() != NULL)
            dlg.DestroyWindow();
        if (bProfile)
            g_CommandManagerHolder->DeleteProfile(kProfile, true);
    }
};

// The kit's popup window that is open, or NULL.
HWND FindOpenPopup()
{
    POSITION pos = CExtPopupMenuWnd::GetAllMenus().GetHeadPosition();
    while (pos != NULL)
    {
        CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetAllMenus().GetNext(pos);
        HWND hWnd = pMenu->GetSafeHwnd();
        if (hWnd != NULL && ::IsWindowVisible(hWnd))
            return hWnd;
    }
    return NULL;
}

// The open popup once its opening animation has ended (input offered to the
// menus before that is swallowed).
HWND WaitForOpenPopup()
{
    if (!PumpTranslated([]() { return FindOpenPopup() != NULL && CExtPopupMenuWnd::GetSite().m_pAnimatingMenu == NULL; }))
        return NULL;
    return FindOpenPopup();
}

// Whether a system menu of the system's own (class "#32768") is showing.
bool IsSystemMenuWindowShown()
{
    bool bShown = false;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            char szClass[16] = {};
            ::GetClassNameA(hWnd, szClass, sizeof(szClass));
            if (::lstrcmpA(szClass, "#32768") == 0 && ::IsWindowVisible(hWnd))
                *reinterpret_cast<bool*>(lParam) = true;
            return TRUE;
        },
        (LPARAM)&bShown);
    return bShown;
}

// A screen point of the window where the hit test answers nHit.
bool FindHitPoint(HWND hWnd, LRESULT nHit, POINT& pt)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    for (int y = rc.top + 2; y < rc.top + 40; y += 2)
        for (int x = rc.left + 2; x < rc.right - 2; x += 2)
            if (::SendMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == nHit)
            {
                pt = {x + 2, y + 2};
                return ::SendMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)) == nHit;
            }
    return false;
}

// Where the menu opens without a given point: just inside the left frame
// edge at the top of the client area.
POINT DefaultAnchor(HWND hWnd)
{
    RECT rcWnd;
    ::GetWindowRect(hWnd, &rcWnd);
    POINT ptClient = {0, 0};
    ::ClientToScreen(hWnd, &ptClient);
    return POINT{rcWnd.left + ::GetSystemMetrics(SM_CXFRAME), ptClient.y};
}

TEST(SystemMenu, WindowsThatCannotShowItOpenNothingAndLeakNothing)
{
    CWnd parent;
    ASSERT_TRUE(CreateTestPopup(parent, "Parent"));
    struct Case
    {
        const char* pszName;
        DWORD dwStyle;
        bool bProfile;
        bool bChild;
    };
    const Case cases[] = {
        {"child window", WS_CHILD | DS_CONTROL | DS_SETFONT, true, true},
        {"no system menu", WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT, true, false},
        {"no command profile", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        SysMenuFixture f;
        ASSERT_TRUE(f.Create(c.dwStyle, c.bProfile, c.bChild ? &parent : NULL));
        HWND hDlg = f.dlg.GetSafeHwnd();
        // The keys for the child dialog go to a control of it.
        HWND hEdit = c.bChild ? dlgtest::MakeChild(hDlg, "Edit", "", WS_TABSTOP, 4, 4, 60, 20, 1001) : NULL;
        const int nWindows = CountThreadWindows();
        const INT_PTR nMenus = CExtPopupMenuWnd::GetAllMenus().GetCount();
        EXPECT_FALSE(f.dlg.TrackWindowSystemMenu(NULL, false));
        POINT pt = {100, 100};
        EXPECT_FALSE(f.dlg.TrackWindowSystemMenu(&pt, true));
        PumpPending();
        EXPECT_FALSE(CExtPopupMenuWnd::IsMenuTracking());
        EXPECT_FALSE(f.dlg.IsTrackingFlagSet());
        EXPECT_EQ(nWindows, CountThreadWindows());
        EXPECT_EQ(nMenus, CExtPopupMenuWnd::GetAllMenus().GetCount()) << "the refused menu object is deleted";

        // The same with real input: Alt+Space, and a click on the window
        // icon where the window shows one.
        if (c.bChild)
            ASSERT_TRUE(MakeActive(parent.GetSafeHwnd(), hEdit));
        else
            ASSERT_TRUE(MakeForeground(hDlg));
        PressKey(VK_SPACE, {VK_MENU});
        POINT ptIcon = {};
        if (!c.bChild && FindHitPoint(hDlg, HTSYSMENU, ptIcon))
        {
            dlgtest::MouseTo(ptIcon);
            dlgtest::MouseButton(MOUSEEVENTF_LEFTDOWN);
            dlgtest::MouseButton(MOUSEEVENTF_LEFTUP);
        }
        dlgtest::PumpTranslatedFor(100);
        EXPECT_TRUE(FindOpenPopup() == NULL);
        EXPECT_FALSE(IsSystemMenuWindowShown());
        EXPECT_FALSE(CExtPopupMenuWnd::IsMenuTracking());
        EXPECT_FALSE(f.dlg.IsTrackingFlagSet());
        EXPECT_EQ(nWindows, CountThreadWindows());
        EXPECT_EQ(nMenus, CExtPopupMenuWnd::GetAllMenus().GetCount());
        EXPECT_TRUE(RunsWithoutGdiObjectGrowth([&]() { return !f.dlg.TrackWindowSystemMenu(NULL, false); }, 100));
    }
    parent.DestroyWindow();
}

TEST(SystemMenu, IconClickAltSpaceAndCaptionRightClickOpenTheKitPopup)
{
    SysMenuFixture f;
    ASSERT_TRUE(f.Create());
    HWND hDlg = f.dlg.GetSafeHwnd();
    ASSERT_TRUE(MakeForeground(hDlg));
    POINT ptIcon = {}, ptCaption = {};
    ASSERT_TRUE(FindHitPoint(hDlg, HTSYSMENU, ptIcon));
    ASSERT_TRUE(FindHitPoint(hDlg, HTCAPTION, ptCaption));
    ptCaption.x += 40;

    struct Case
    {
        const char* pszName;
        int nTrigger;  // 0 icon click, 1 Alt+Space, 2 caption right click
    };
    for (const Case& c : {Case{"icon", 0}, Case{"Alt+Space", 1}, Case{"caption", 2}})
    {
        SCOPED_TRACE(c.pszName);
        POINT ptExpected = DefaultAnchor(hDlg);
        if (c.nTrigger == 0)
        {
            dlgtest::MouseTo(ptIcon);
            dlgtest::MouseButton(MOUSEEVENTF_LEFTDOWN);
            dlgtest::MouseButton(MOUSEEVENTF_LEFTUP);
        }
        else if (c.nTrigger == 1)
            PressKey(VK_SPACE, {VK_MENU});
        else
        {
            ptExpected = ptCaption;
            dlgtest::MouseTo(ptCaption);
            dlgtest::MouseButton(MOUSEEVENTF_RIGHTDOWN);
            dlgtest::MouseButton(MOUSEEVENTF_RIGHTUP);
        }
        HWND hPopup = WaitForOpenPopup();
        ASSERT_TRUE(hPopup != NULL);
        char szClass[64] = {};
        ::GetClassNameA(hPopup, szClass, sizeof(szClass));
        EXPECT_STRNE("#32768", szClass);
        EXPECT_TRUE(f.dlg.IsTrackingFlagSet());
        RECT rcPopup;
        ::GetWindowRect(hPopup, &rcPopup);
        EXPECT_EQ(ptExpected.x, rcPopup.left);
        EXPECT_EQ(ptExpected.y, rcPopup.top);

        // Escape closes it; the watch timer notices and stops.
        PressKey(VK_ESCAPE);
        EXPECT_TRUE(PumpTranslated([&]() { return !CExtPopupMenuWnd::IsMenuTracking() && !f.dlg.IsTrackingFlagSet(); }));
        EXPECT_FALSE(::KillTimer(hDlg, 301)) << "the timer is gone";
        ::SetTimer(hDlg, 301, 20, NULL);  // a fresh timer finds nothing open and stops itself
        dlgtest::PumpTranslatedFor(100);
        EXPECT_FALSE(::KillTimer(hDlg, 301));
    }
}

TEST(SystemMenu, ChosenItemsArriveAsSystemCommandsOrCommands)
{
    // Every item shown at once, so that each mnemonic chooses directly.
    struct CShowAllScope
    {
        bool bOld = CExtPopupMenuWnd::g_bMenuHideRarelyUsed;
        CShowAllScope() { CExtPopupMenuWnd::g_bMenuHideRarelyUsed = false; }
        ~CShowAllScope() { CExtPopupMenuWnd::g_bMenuHideRarelyUsed = bOld; }
    } showAll;
    SysMenuFixture f;
    ASSERT_TRUE(f.Create());
    HWND hDlg = f.dlg.GetSafeHwnd();
    struct Case
    {
        WORD vk;
        bool bSystem;
        UINT nCmd;
    };
    for (const Case& c : {Case{'C', true, SC_CLOSE}, Case{'Q', false, kCustomCmd}})
    {
        SCOPED_TRACE(c.nCmd);
        ASSERT_TRUE(MakeForeground(hDlg));
        f.dlg.m_arrSysCommands.clear();
        f.dlg.m_arrCommands.clear();
        PressKey(VK_SPACE, {VK_MENU});
        ASSERT_TRUE(WaitForOpenPopup() != NULL);
        PressKey(c.vk);
        ASSERT_TRUE(PumpTranslated([&]() { return !f.dlg.m_arrSysCommands.empty() || !f.dlg.m_arrCommands.empty(); }));
        if (c.bSystem)
            EXPECT_EQ(std::vector<UINT>{c.nCmd}, f.dlg.m_arrSysCommands);
        else
            EXPECT_EQ(std::vector<UINT>{c.nCmd}, f.dlg.m_arrCommands);
        EXPECT_TRUE(PumpTranslated([&]() { return !f.dlg.IsTrackingFlagSet(); }));
    }
}
} // namespace
