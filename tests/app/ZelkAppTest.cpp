// Start-up of Zelk (CZelkApp::InitInstance) and the main dialog's
// initialisation, seen from inside the running modal dialog: a thread timer
// looks at the dialog once it exists and then cancels it.
#include <gtest/gtest.h>

#include "AboutDlg.h"
#include "ZelkApp.h"
#include "ZelkDlg.h"

#include <functional>
#include <string>

namespace
{
const char* const kProfile = "CZelkApp-command-manager-profile";

bool KeyExists(const char* pszPath)
{
    HKEY hKey = NULL;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, pszPath, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(hKey);
    return true;
}

std::string StoredPlacement(const char* pszEntry)
{
    char sz[256] = {};
    DWORD cb = sizeof(sz) - 1;
    if (::RegGetValueA(HKEY_CURRENT_USER, "Software\\Zelk\\Zelk\\CZelkApp-resizable-dialog-positions", pszEntry,
                       RRF_RT_REG_SZ, NULL, sz, &cb) != ERROR_SUCCESS)
        return std::string();
    return sz;
}

HWND FindThreadWindow(const char* pszTitle)
{
    struct Find
    {
        const char* pszTitle;
        HWND hWnd;
    } find = {pszTitle, NULL};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            Find* p = (Find*)lParam;
            char sz[64] = {};
            ::GetWindowTextA(hWnd, sz, (int)sizeof(sz));
            if (::IsWindowVisible(hWnd) && ::lstrcmpA(sz, p->pszTitle) == 0)
            {
                p->hWnd = hWnd;
                return FALSE;
            }
            return TRUE;
        },
        (LPARAM)&find);
    return find.hWnd;
}

// Runs fnInside on the main dialog once it is up (from a thread timer the
// modal loop dispatches), then cancels the dialog; returns InitInstance's
// result. fnInside is not called when no dialog shows within 10 seconds.
std::function<void(HWND)> g_fnInside;
int g_nTicks = 0;
bool g_bInsideRan = false;

void CALLBACK InsideTimer(HWND, UINT, UINT_PTR, DWORD)
{
    HWND hWnd = FindThreadWindow("Zelk");
    if (hWnd == NULL || g_bInsideRan)
    {
        if (++g_nTicks > 200 && !g_bInsideRan)
            ::PostQuitMessage(0);
        return;
    }
    g_bInsideRan = true;
    if (g_fnInside)
        g_fnInside(hWnd);
    ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
}

BOOL RunInitInstance(std::function<void(HWND)> fnInside)
{
    g_fnInside = std::move(fnInside);
    g_nTicks = 0;
    g_bInsideRan = false;
    const UINT_PTR nTimer = ::SetTimer(NULL, 0, 50, InsideTimer);
    const BOOL bResult = theApp.InitInstance();
    ::KillTimer(NULL, nTimer);
    g_fnInside = nullptr;
    return bResult;
}

// Keeps the dialog window from being created (a failed DoModal).
HHOOK g_hBlockHook = NULL;
LRESULT CALLBACK BlockDialogs(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_CREATEWND)
    {
        const CBT_CREATEWNDA* pCreate = (const CBT_CREATEWNDA*)lParam;
        if (pCreate->lpcs->lpszClass == MAKEINTATOM(32770) ||
            (!IS_INTRESOURCE(pCreate->lpcs->lpszClass) && ::lstrcmpA(pCreate->lpcs->lpszClass, "#32770") == 0))
            return 1;
    }
    return ::CallNextHookEx(g_hBlockHook, nCode, wParam, lParam);
}
} // namespace

// Start-up configures the kit before the dialog exists, whatever the popup
// options were before; the dialog is the kit's, with the About item, the
// icons, the themed controls and the command profile binding; closing it
// stores its placement but never the command profile's state, and the
// process would end with exit code 0.
TEST(ZelkApp, StartUpConfiguresTheKitAndRunsTheMainDialog)
{
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Zelk");
    CExtPopupMenuWnd::g_bMenuShadows = false;
    CExtPopupMenuWnd::g_bMenuHideRarelyUsed = false;
    CExtPopupMenuWnd::g_bMenuHighlightRarelyUsed = false;
    CExtPopupMenuWnd::g_bMenuShowTips = false;
    CExtPopupMenuWnd::g_bMenuAnimateExpanding = false;
    CExtPopupMenuWnd::g_bMenuInWorkArea = false;
    CExtPopupMenuWnd::g_nMenuAnimationType = 0;
    CExtPopupMenuWnd::g_bMenuExpandAfterDelay = false;

    const BOOL bResult = RunInitInstance([](HWND hWnd) {
        EXPECT_TRUE(CExtPopupMenuWnd::g_bMenuShadows);
        EXPECT_TRUE(CExtPopupMenuWnd::g_bMenuHideRarelyUsed);
        EXPECT_TRUE(CExtPopupMenuWnd::g_bMenuHighlightRarelyUsed);
        EXPECT_TRUE(CExtPopupMenuWnd::g_bMenuShowTips);
        EXPECT_TRUE(CExtPopupMenuWnd::g_bMenuAnimateExpanding);
        EXPECT_TRUE(CExtPopupMenuWnd::g_bMenuInWorkArea);
        EXPECT_EQ(4, CExtPopupMenuWnd::g_nMenuAnimationType);
        EXPECT_FALSE(CExtPopupMenuWnd::g_bMenuExpandAfterDelay) << "an option start-up leaves alone";
        CExtPaintManager* pPM = g_PaintManagerHolder.PeekCurrent();
        ASSERT_NE(nullptr, pPM);
        EXPECT_TRUE(pPM->IsKindOf(RUNTIME_CLASS(CExtPaintManagerXP)));
        EXPECT_STREQ("Zelk", theApp.m_pszRegistryKey);
        EXPECT_STREQ("Zelk", theApp.m_pszProfileName);

        // The main dialog is the kit's dialog and the application's main window.
        CWnd* pDlg = CWnd::FromHandlePermanent(hWnd);
        ASSERT_NE(nullptr, pDlg);
        EXPECT_TRUE(pDlg->IsKindOf(RUNTIME_CLASS(CExtResizableDialog)));
        EXPECT_EQ(pDlg, theApp.m_pMainWnd);
        for (int nID : {IDOK, IDCANCEL})
        {
            CWnd* pButton = CWnd::FromHandlePermanent(::GetDlgItem(hWnd, nID));
            ASSERT_NE(nullptr, pButton) << nID;
            EXPECT_TRUE(pButton->IsKindOf(RUNTIME_CLASS(CExtButton))) << nID;
        }
        HWND hWndContainer = ::GetDlgItem(hWnd, IDC_TAB_PAGE_CONTAINER);
        char szClass[64] = {};
        ::GetClassNameA(hWndContainer, szClass, (int)sizeof(szClass));
        EXPECT_STREQ("Quarvel-TabPageContainer", szClass);
        EXPECT_NE(nullptr, CWnd::FromHandlePermanent(hWndContainer)) << "the container is attached";

        // The system menu ends with a separator and the About item.
        HMENU hSysMenu = ::GetSystemMenu(hWnd, FALSE);
        const int nCount = ::GetMenuItemCount(hSysMenu);
        ASSERT_GE(nCount, 2);
        EXPECT_EQ((UINT)IDM_ABOUTBOX, ::GetMenuItemID(hSysMenu, nCount - 1));
        char szText[64] = {};
        ::GetMenuStringA(hSysMenu, nCount - 1, szText, (int)sizeof(szText), MF_BYPOSITION);
        EXPECT_STREQ("&About Zelk...", szText);
        EXPECT_EQ((UINT)MF_SEPARATOR, ::GetMenuState(hSysMenu, nCount - 2, MF_BYPOSITION) & MF_SEPARATOR);

        // Both icons and the drag icon are the application's icon 128.
        HICON hIcon = ::LoadIconA(::GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDR_MAINFRAME));
        ASSERT_NE(nullptr, hIcon);
        EXPECT_EQ((LRESULT)hIcon, ::SendMessageA(hWnd, WM_GETICON, ICON_BIG, 0));
        EXPECT_EQ((LRESULT)hIcon, ::SendMessageA(hWnd, WM_GETICON, ICON_SMALL, 0));
        EXPECT_EQ((LRESULT)hIcon, ::SendMessageA(hWnd, WM_QUERYDRAGICON, 0, 0));

        // Bound to the profile, which knows the About command by its text.
        LPCTSTR pszBound = g_CommandManagerHolder->ProfileNameForWindow(hWnd);
        ASSERT_NE(nullptr, pszBound);
        EXPECT_STREQ(kProfile, pszBound);
        CExtCmdItem* pCmd = g_CommandManagerHolder->GetCommand(kProfile, IDM_ABOUTBOX);
        ASSERT_NE(nullptr, pCmd);
        EXPECT_STREQ("&About Zelk...", (LPCTSTR)pCmd->m_sMenuText);

        // The size gripper exists and stays hidden: the frame is not resizable.
        HWND hWndGripper = ::FindWindowExA(hWnd, NULL, "Quarvel-SizeGripper", NULL);
        ASSERT_NE(nullptr, hWndGripper);
        EXPECT_FALSE(::IsWindowVisible(hWndGripper));
    });
    CExtPopupMenuWnd::g_bMenuExpandAfterDelay = true;

    EXPECT_TRUE(g_bInsideRan) << "the main dialog never showed";
    EXPECT_FALSE(bResult);
    EXPECT_EQ(nullptr, theApp.m_pMainWnd);
    EXPECT_EQ(0, theApp.ExitInstance());
    EXPECT_FALSE(StoredPlacement("CZelkDlg-Saved-Position").empty());
    EXPECT_FALSE(KeyExists("Software\\Zelk\\Zelk\\Quarvel")) << "the command profile's state was written";
}

// A main dialog that cannot be made (DoModal answers -1) gives a non-zero
// exit code; a later successful run gives 0 again.
TEST(ZelkApp, DialogThatCannotBeMadeEndsWithNonZeroExitCode)
{
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Zelk");
    g_hBlockHook = ::SetWindowsHookExA(WH_CBT, BlockDialogs, NULL, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, g_hBlockHook);
    const BOOL bResult = RunInitInstance(nullptr);
    ::UnhookWindowsHookEx(g_hBlockHook);
    g_hBlockHook = NULL;
    EXPECT_FALSE(g_bInsideRan);
    EXPECT_FALSE(bResult);
    EXPECT_EQ(1, theApp.ExitInstance());
    EXPECT_TRUE(StoredPlacement("CZelkDlg-Saved-Position").empty());

    EXPECT_FALSE(RunInitInstance(nullptr));
    EXPECT_TRUE(g_bInsideRan);
    EXPECT_EQ(0, theApp.ExitInstance());
}
