// Window-system commands of a menu built from a real window's system menu:
// which of them are enabled for windows with and without minimise and
// maximise boxes, normal, minimised and maximised, and their texts.
#include "MenuTestSupport.h"
#include "Pump.h"
#include <memory>

using namespace menutest;

namespace
{
// Creates a top-level window of a private class whose procedure is DefWindowProcA, so the window
// gets a real system menu and no behaviour of its own; the style passed in decides which caption
// boxes exist.
HWND CreateFrameWindow(DWORD dwStyle)
{
    // The class is registered only on the first call, and later calls create windows of it by
    // name; if RegisterClassA fails the atom stays zero and the next call tries again.
    static ATOM s_atom = 0;
    if (s_atom == 0)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(NULL);
        wc.lpszClassName = "QuarvelSysCmdTest";
        wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
        s_atom = ::RegisterClassA(&wc);
    }
    return ::CreateWindowExA(0, "QuarvelSysCmdTest", "System commands", dwStyle, 60, 60, 300, 200, NULL, NULL,
                             ::GetModuleHandleA(NULL), NULL);
}

// One table row: the boxes added to the base style, the ShowWindow state, whether SC_CLOSE is
// greyed in the system menu beforehand, and the expected enabled state of each entry of kCommands,
// index for index.
struct SysCmdCase
{
    const char* lpszName;
    DWORD dwBoxes;
    int nShow;
    bool bCloseGrayed;
    // Move, Size, Minimize, Maximize, Restore, Close.
    bool enabled[6];
};

// The order must match the enabled array of SysCmdCase.
const UINT kCommands[6] = {SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, SC_CLOSE};

TEST(PopupMenuSysCmd, EnabledStatesFollowTheWindow)
{
    const DWORD kBoth = WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // For example "boxes, maximised" expects Minimize and Restore enabled and Move, Size and
    // Maximize disabled; without boxes, only Close stays enabled once the window is minimised or
    // maximised.
    const SysCmdCase cases[] = {
        {"boxes, normal", kBoth, SW_SHOWNORMAL, false, {true, true, true, true, false, true}},
        {"boxes, minimised", kBoth, SW_MINIMIZE, false, {false, false, false, true, true, true}},
        {"boxes, maximised", kBoth, SW_MAXIMIZE, false, {false, false, true, false, true, true}},
        {"no boxes, normal", 0, SW_SHOWNORMAL, false, {true, true, false, false, false, true}},
        {"no boxes, minimised", 0, SW_MINIMIZE, false, {false, false, false, false, false, true}},
        {"no boxes, maximised", 0, SW_MAXIMIZE, false, {false, false, false, false, false, true}},
        {"close greyed", kBoth, SW_SHOWNORMAL, true, {true, true, true, true, false, false}},
    };
    for (const SysCmdCase& c : cases)
    {
        SCOPED_TRACE(c.lpszName);
        HWND hWnd = CreateFrameWindow(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | c.dwBoxes);
        ASSERT_TRUE(hWnd != NULL);
        // The profile is tied to this window, so GetCommand below finds the command items that the
        // menu updated.
        ASSERT_TRUE(g_CommandManagerHolder->AddProfile(kProfile, hWnd));
        ::ShowWindow(hWnd, c.nShow);
        // Lets the show state take effect before the system menu and the command states are read.
        PumpPending();
        HMENU hSysMenu = ::GetSystemMenu(hWnd, FALSE);
        ASSERT_TRUE(hSysMenu != NULL);
        // The greying is done on the system menu itself, so the closing case checks that the state
        // is read from that menu and not only from the style.
        if (c.bCloseGrayed)
            ::EnableMenuItem(hSysMenu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);

        std::unique_ptr<CTestMenu> pMenu(new CTestMenu);
        ASSERT_TRUE(pMenu->CreatePopupMenu(hWnd));
        ASSERT_TRUE(pMenu->UpdateFromMenu(hWnd, CMenu::FromHandle(hSysMenu), false));
        // Recomputes the window commands' states after the build; both the menu item and the
        // profile's command item must then agree with the table.
        pMenu->UpdateSystemCommandItems();
        for (int i = 0; i < 6; ++i)
        {
            SCOPED_TRACE(kCommands[i]);
            const INT_PTR nPos = pMenu->ItemFindPosForCmdID(kCommands[i]);
            ASSERT_GE(nPos, 0);
            EXPECT_EQ(c.enabled[i], (bool)pMenu->ItemGetInfo(nPos).m_bEnabled);
            CExtCmdItem* pCmd = g_CommandManagerHolder->GetCommand(kProfile, kCommands[i]);
            ASSERT_TRUE(pCmd != NULL);
            EXPECT_EQ(c.enabled[i], pCmd->StateIsEnabled());

            // The texts are the system menu's own (they differ under Wine
            // from Windows), split at the last tab.
            char szText[256] = "";
            ::GetMenuStringA(hSysMenu, kCommands[i], szText, sizeof(szText), MF_BYCOMMAND);
            CString strText = szText, strAccel;
            // Only the last tab splits the text from the accelerator: "Close\tAlt+F4" gives
            // "Close" and "Alt+F4"; with no tab the accelerator stays empty.
            const int nTab = strText.ReverseFind('\t');
            if (nTab >= 0)
            {
                strAccel = strText.Mid(nTab + 1);
                strText = strText.Left(nTab);
            }
            strText.Trim();
            strAccel.Trim();
            EXPECT_STREQ(strText, pMenu->ItemGetText(nPos));
            EXPECT_STREQ(strAccel, pMenu->ItemGetAccelText(nPos));
            EXPECT_STREQ(strText, pCmd->m_sMenuText);
        }
        // The menu goes before its profile and window so that nothing it holds refers to them
        // while they are torn down.
        pMenu.reset();
        g_CommandManagerHolder->DeleteProfile(kProfile, true);
        ::DestroyWindow(hWnd);
    }
}

// Window-system commands never count as rarely used: the collapsed system
// menu shows them all.
TEST(PopupMenuSysCmd, SystemMenuShowsEveryWindowCommandCollapsed)
{
    HWND hWnd = CreateFrameWindow(WS_OVERLAPPEDWINDOW);
    ASSERT_TRUE(hWnd != NULL);
    ASSERT_TRUE(g_CommandManagerHolder->AddProfile(kProfile, hWnd));
    HMENU hSysMenu = ::GetSystemMenu(hWnd, FALSE);
    ::AppendMenuA(hSysMenu, MF_SEPARATOR, 0, NULL);
    ::AppendMenuA(hSysMenu, MF_STRING, 57664, "&About Zelk...");
    {
        std::unique_ptr<CTestMenu> pMenu(new CTestMenu);
        ASSERT_TRUE(pMenu->UpdateFromMenu(hWnd, CMenu::FromHandle(hSysMenu), false));
        const INT_PTR nAbout = pMenu->ItemFindPosForCmdID(57664);
        ASSERT_GE(nAbout, 0);
        EXPECT_FALSE(pMenu->ItemGetInfo(nAbout).m_bDisplayed); // usage 0 of 0: rarely used
        EXPECT_EQ('A', pMenu->ItemGetInfo(nAbout).m_chMnemonic);
        // Hidden items exist here only because of the appended command; the loop below checks that
        // none of them is a window command.
        EXPECT_TRUE(pMenu->HasHiddenItems());
        for (INT_PTR i = 0; i < pMenu->ItemGetCount(); ++i)
        {
            const CExtPopupMenuWnd::MENUITEMDATA& mi = pMenu->ItemGetInfo(i);
            // Only positive IDs that are window-system commands are checked, so separators and the
            // appended command are skipped.
            if (mi.m_nCmdID > 0 && ExtCmdIsSysCommand((UINT)mi.m_nCmdID))
            {
                EXPECT_TRUE(mi.m_bDisplayed) << mi.m_nCmdID;
            }
        }
    }
    g_CommandManagerHolder->DeleteProfile(kProfile, true);
    ::DestroyWindow(hWnd);
}
} // namespace
