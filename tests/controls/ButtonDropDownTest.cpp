// CExtButton's drop-down menu with real input: where the kit's popup menu
// opens against the button, what a choice delivers (by the menu itself, or
// sent by the button in the returns-command mode), that a dismissal sends
// nothing, a button destroyed while its menu is open, a menu whose tracking
// fails, and the windows and GDI objects of repeated showings.
#include "ButtonTestSupport.h"
#include "GdiLeak.h"
#include "WndTestUtil.h"
#include "commands/CmdManager.h"
#include <cstring>
#include <string>

namespace
{
typedef CExtButton B;

const char* const kProfile = "ButtonDropDownTests";
const UINT ID_FIRST = 3001, ID_SECOND = 3002, ID_THIRD = 3003;
const UINT IDC_HEAP_BUTTON = 2099;

// A menu object that counts how often menus of its kind are made and deleted.
class CCountingMenu : public CExtPopupMenuWnd
{
public:
    CCountingMenu() { ++s_nMade; }
    ~CCountingMenu() override { ++s_nDeleted; }
    static int s_nMade, s_nDeleted;
};
int CCountingMenu::s_nMade = 0;
int CCountingMenu::s_nDeleted = 0;

// A button on the heap whose memory is overwritten when it is deleted, so
// that any later use of its members shows.
class CPoisonedButton : public CExtButton
{
public:
    static void operator delete(void* p, std::size_t n)
    {
        std::memset(p, 0xDD, n);
        ::operator delete(p);
    }
};

// The buttons' dialog, bound to a command profile, with handlers for the
// menu's commands (so that its items are enabled) and, on request, a
// counting menu object and a cancelled preparation.
class CDropDownDlg : public CButtonTestDlg
{
public:
    bool m_bSupplyMenu = false;
    bool m_bCancelPrepare = false;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nID >= ID_FIRST && nID <= ID_THIRD && (nCode == (int)CN_UPDATE_COMMAND_UI || nCode == (int)CN_COMMAND))
        {
            if (nCode == (int)CN_UPDATE_COMMAND_UI && pExtra != NULL)
                static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
            if (nCode == (int)CN_UPDATE_COMMAND_UI || pHandlerInfo != NULL)
                return TRUE;
        }
        return CButtonTestDlg::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu && m_bSupplyMenu)
        {
            auto* pData = reinterpret_cast<CExtPopupMenuWnd::INSTANTIATEPOPUPMENUDATA*>(wParam);
            pData->m_pResult = new CCountingMenu;
            return 0;
        }
        if (message == CExtPopupMenuWnd::g_nMsgPrepareMenu && m_bCancelPrepare && wParam != 0)
        {
            reinterpret_cast<CExtPopupMenuWnd::MsgPrepareMenuData_t*>(wParam)->m_nFlags |=
                CExtPopupMenuWnd::MsgPrepareMenuData_t::PMF_CANCEL;
            return 0;
        }
        return CButtonTestDlg::WindowProc(message, wParam, lParam);
    }
};

void FillMenu(CExtButton& btn)
{
    if (btn.m_menu.GetSafeHmenu() != NULL)
        btn.m_menu.DestroyMenu();
    btn.m_menu.CreatePopupMenu();
    btn.m_menu.AppendMenu(MF_STRING, ID_FIRST, "&First");
    btn.m_menu.AppendMenu(MF_STRING, ID_SECOND, "&Second\tCtrl+S");
    btn.m_menu.AppendMenu(MF_STRING, ID_THIRD, "&Third");
}

// The open top-level kit menu, or NULL.
CExtPopupMenuWnd* OpenMenu()
{
    return CExtPopupMenuWnd::GetSite().GetTopMenu();
}

// The open menu once its opening animation is over (input offered to the
// menus before that is swallowed).
CExtPopupMenuWnd* WaitForOpenMenu()
{
    const bool bReady = PumpTranslatedUntil(
        [] {
            CExtPopupMenuWnd* p = OpenMenu();
            return p != NULL && p->GetSafeHwnd() != NULL && ::IsWindowVisible(p->GetSafeHwnd()) &&
                   CExtPopupMenuWnd::GetSite().m_pAnimatingMenu == NULL;
        },
        3000);
    return bReady ? OpenMenu() : NULL;
}

// A key press with the gap the menus need between keys.
void TypeKey(WORD vk)
{
    SendKey(vk, false);
    PumpTranslatedFor(40);
    SendKey(vk, true);
    PumpTranslatedFor(40);
}

void ClickAt(POINT pt)
{
    MoveMouseTo(pt);
    PumpTranslatedFor(60);
    SendMouseButton(MOUSEEVENTF_LEFTDOWN);
    PumpTranslatedFor(40);
    SendMouseButton(MOUSEEVENTF_LEFTUP);
}

class ButtonDropDownTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_bOldHideRarelyUsed = CExtPopupMenuWnd::g_bMenuHideRarelyUsed;
        CExtPopupMenuWnd::g_bMenuHideRarelyUsed = false; // every item shown at once
        CCountingMenu::s_nMade = CCountingMenu::s_nDeleted = 0;
        ASSERT_TRUE(m_dlg.Create(IDD_BUTTON_TEST));
        ::SetWindowPos(m_dlg.m_hWnd, HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        ASSERT_TRUE(g_CommandManagerHolder->AddProfile(kProfile, m_dlg.m_hWnd));
        m_bProfile = true;
        FillMenu(m_dlg.m_btnNormal);
        FillMenu(m_dlg.m_btnSplit);
        m_dlg.m_btnSplit.ModifyButtonState(0, B::BS_STATE_SPLIT);
        PumpTranslatedFor(50);
    }
    void TearDown() override
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        if (::GetKeyState(VK_LBUTTON) & 0x8000)
            SendMouseButton(MOUSEEVENTF_LEFTUP);
        PumpTranslatedFor(30);
        if (m_dlg.m_hWnd != NULL)
            m_dlg.DestroyWindow();
        if (m_bProfile)
            g_CommandManagerHolder->DeleteProfile(kProfile, true);
        CExtPopupMenuWnd::g_bMenuHideRarelyUsed = m_bOldHideRarelyUsed;
        AfxDeleteTempObjects();
    }

    POINT BlankPoint() const { return BlankPointOnScreen(m_dlg.m_hWnd); }

    CXPThemeScope m_theme;
    CDropDownDlg m_dlg;
    bool m_bProfile = false;
    bool m_bOldHideRarelyUsed = true;
};

TEST_F(ButtonDropDownTest, MenuOpensBelowTheButtonAndTheMenuDeliversTheChoice)
{
    enum Trigger
    {
        Click,         // a mouse click on the button
        Space,         // the space bar on the focused button
        ClickDropPart  // a click on the drop-down part of a split button
    };
    struct Case
    {
        const char* name;
        Trigger trigger;
        WORD vkChoice;   // the key typed into the open menu
        int nSelected;   // the item selected when the menu opens
        UINT nCommand;   // what the dialog receives (0: nothing)
    };
    const Case cases[] = {
        {"click, mnemonic S", Click, 'S', -1, ID_SECOND},
        {"space bar, first item selected, Enter", Space, VK_RETURN, 0, ID_FIRST},
        {"click, Esc", Click, VK_ESCAPE, -1, 0},
        {"split drop-down part, mnemonic T", ClickDropPart, 'T', -1, ID_THIRD},
        {"split drop-down part, Esc", ClickDropPart, VK_ESCAPE, -1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CExtButton& btn = c.trigger == ClickDropPart ? m_dlg.m_btnSplit : m_dlg.m_btnNormal;
        MoveMouseTo(BlankPoint());
        ASSERT_TRUE(MakeActive(m_dlg.m_hWnd, c.trigger == Space ? btn.m_hWnd : m_dlg.m_btnOk.m_hWnd));
        m_dlg.m_commands.clear();
        if (c.trigger == Space)
            TypeKey(VK_SPACE);
        else
            ClickAt(ClientPointOnScreen(btn.m_hWnd, btn.GetPartRect(c.trigger == Click ? B::PART_MAIN
                                                                                        : B::PART_DROPDOWN)));
        CExtPopupMenuWnd* pMenu = WaitForOpenMenu();
        ASSERT_TRUE(pMenu != NULL);
        char szClass[64] = "";
        ::GetClassNameA(pMenu->GetSafeHwnd(), szClass, sizeof(szClass));
        EXPECT_STRNE("#32768", szClass) << "the kit's popup, not the system's menu";
        // Alignment 4: the menu's top-left corner at the button's
        // bottom-left corner.
        CRect rcButton, rcMenu;
        btn.GetWindowRect(&rcButton);
        ::GetWindowRect(pMenu->GetSafeHwnd(), &rcMenu);
        EXPECT_EQ(rcButton.left, rcMenu.left);
        EXPECT_EQ(rcButton.bottom, rcMenu.top);
        EXPECT_EQ(m_dlg.m_hWnd, pMenu->m_hWndCmdReceiver);
        EXPECT_EQ(c.nSelected, pMenu->m_nCurIndex);
        EXPECT_EQ(btn.m_hWnd, ::GetFocus()) << "the button takes the focus";
        EXPECT_TRUE(m_dlg.m_commands.empty()) << "opening the menu is no command";

        TypeKey(c.vkChoice);
        EXPECT_TRUE(PumpTranslatedUntil([] { return !CExtPopupMenuWnd::IsMenuTracking(); }));
        if (c.nCommand != 0)
            PumpTranslatedUntil([&] { return !m_dlg.m_commands.empty(); });
        PumpTranslatedFor(100);
        std::vector<std::pair<UINT, UINT>> expected;
        if (c.nCommand != 0)
            expected.push_back({c.nCommand, 0u});
        EXPECT_EQ(expected, m_dlg.m_commands);
    }
}

TEST_F(ButtonDropDownTest, ReturnsCommandModeSendsOnlyARealChoiceAndAdoptsIt)
{
    CExtButton& btn = m_dlg.m_btnNormal;
    btn.ModifyButtonState(0, B::BS_STATE_MENU_RETURNS_COMMAND);
    btn.m_bAdoptMenuCommand = true;
    struct Case
    {
        const char* name;
        WORD vkChoice;
        UINT nCommand;
        const char* pszText; // the button's text afterwards
    };
    const Case cases[] = {
        {"Esc", VK_ESCAPE, 0, "&Normal"},
        {"mnemonic S", 'S', ID_SECOND, "&Second"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(MakeActive(m_dlg.m_hWnd, m_dlg.m_btnOk.m_hWnd));
        m_dlg.m_commands.clear();
        // The tracking call returns when the menu has closed: the keys come
        // from a timer inside its loop.
        bool bMenuSeen = false;
        CDeferredCall typing([&] {
            bMenuSeen = WaitForOpenMenu() != NULL;
            TypeKey(c.vkChoice);
        });
        EXPECT_TRUE(btn.TrackDropDownMenu(false));
        EXPECT_TRUE(bMenuSeen);
        EXPECT_FALSE(CExtPopupMenuWnd::IsMenuTracking());
        // Sent before the call returned: no pumping needed.
        std::vector<std::pair<UINT, UINT>> expected;
        if (c.nCommand != 0)
            expected.push_back({c.nCommand, 0u});
        EXPECT_EQ(expected, m_dlg.m_commands);
        CString sText;
        btn.GetWindowText(sText);
        EXPECT_EQ(CString(c.pszText), sText);
        PumpTranslatedFor(100);
        EXPECT_EQ(expected, m_dlg.m_commands) << "the menu itself delivers nothing more";
    }
}

TEST_F(ButtonDropDownTest, AButtonDestroyedWhileItsMenuIsOpenIsNotTouchedAgain)
{
    for (bool bReturnsCommand : {false, true})
    {
        SCOPED_TRACE(bReturnsCommand ? "returns-command mode" : "menu delivers");
        ASSERT_TRUE(MakeActive(m_dlg.m_hWnd, m_dlg.m_btnOk.m_hWnd));
        const int nWindows = CountThreadWindows();
        HWND hButton = ::CreateWindowExA(0, "BUTTON", "Drop", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 160, 10, 80, 24,
                                         m_dlg.m_hWnd, (HMENU)(INT_PTR)IDC_HEAP_BUTTON, ::GetModuleHandleA(NULL),
                                         NULL);
        ASSERT_TRUE(hButton != NULL);
        CPoisonedButton* pButton = new CPoisonedButton;
        ASSERT_TRUE(pButton->SubclassWindow(hButton));
        FillMenu(*pButton);
        if (bReturnsCommand)
            pButton->ModifyButtonState(0, B::BS_STATE_MENU_RETURNS_COMMAND);
        pButton->m_bAdoptMenuCommand = true;
        PumpTranslatedFor(50);
        m_dlg.m_commands.clear();

        CRect rc;
        ::GetClientRect(hButton, &rc);
        ClickAt(ClientPointOnScreen(hButton, rc));
        // Once the menu is open the button goes, object and window; then S.
        // (The returns-command mode is then inside the button's tracking
        // call, which the release of the click above has started.)
        bool bMenuSeen = false;
        {
            CDeferredCall destroying([&] {
                bMenuSeen = WaitForOpenMenu() != NULL;
                delete pButton;
                pButton = NULL;
                TypeKey('S');
            });
            EXPECT_TRUE(PumpTranslatedUntil([&] { return destroying.Fired() != FALSE; }));
        }
        EXPECT_TRUE(bMenuSeen);
        EXPECT_TRUE(PumpTranslatedUntil([] { return !CExtPopupMenuWnd::IsMenuTracking(); }));
        PumpTranslatedUntil([&] { return !m_dlg.m_commands.empty(); }, 1000);
        PumpTranslatedFor(100);
        EXPECT_FALSE(::IsWindow(hButton));
        // The choice still reaches the dialog, once.
        EXPECT_EQ((std::vector<std::pair<UINT, UINT>>{{ID_SECOND, 0u}}), m_dlg.m_commands);
        EXPECT_EQ(nWindows, CountThreadWindows());
        delete pButton; // only when the call never came
    }
}

TEST_F(ButtonDropDownTest, AMenuWhoseTrackingFailsIsDeletedOnceAndNoCommandGoes)
{
    struct Case
    {
        const char* name;
        bool bProfile;       // a command profile serves the dialog
        bool bCancelPrepare; // the dialog cancels the preparation
    };
    const Case cases[] = {
        {"no profile serves the button", false, false},
        {"the preparation is cancelled", true, true},
    };
    CExtButton& btn = m_dlg.m_btnNormal;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (!c.bProfile)
            g_CommandManagerHolder->UnbindWindow(m_dlg.m_hWnd);
        else
            g_CommandManagerHolder->BindWindow(kProfile, m_dlg.m_hWnd);
        m_dlg.m_bCancelPrepare = c.bCancelPrepare;
        m_dlg.m_bSupplyMenu = true;
        CCountingMenu::s_nMade = CCountingMenu::s_nDeleted = 0;
        const INT_PTR nMenus = CExtPopupMenuWnd::GetAllMenus().GetCount();
        const int nWindows = CountThreadWindows();
        m_dlg.m_commands.clear();

        EXPECT_FALSE(btn.TrackDropDownMenu(false));
        EXPECT_EQ(1, CCountingMenu::s_nMade);
        EXPECT_EQ(1, CCountingMenu::s_nDeleted);
        // A click on the button: no menu, and no command either.
        btn.OnButtonClick(false, false);
        EXPECT_EQ(2, CCountingMenu::s_nMade);
        EXPECT_EQ(2, CCountingMenu::s_nDeleted);
        PumpTranslatedFor(50);
        EXPECT_FALSE(CExtPopupMenuWnd::IsMenuTracking());
        EXPECT_EQ(nMenus, CExtPopupMenuWnd::GetAllMenus().GetCount());
        EXPECT_EQ(nWindows, CountThreadWindows());
        EXPECT_TRUE(m_dlg.m_commands.empty());
    }
    m_dlg.m_bSupplyMenu = false;
    m_dlg.m_bCancelPrepare = false;
}

TEST_F(ButtonDropDownTest, ShowingAndClosingTheMenuLeaksNoWindowsAndNoGdiObjects)
{
    CExtButton& btn = m_dlg.m_btnNormal;
    const int nOldAnimation = CExtPopupMenuWnd::g_nMenuAnimationType;
    CExtPopupMenuWnd::g_nMenuAnimationType = 0;
    ASSERT_TRUE(MakeActive(m_dlg.m_hWnd, m_dlg.m_btnOk.m_hWnd));
    auto cycle = [&] {
        if (!btn.TrackDropDownMenu(true) || !CExtPopupMenuWnd::IsMenuTracking())
            return false;
        PumpPending(20);
        CExtPopupMenuWnd::CancelMenuTracking();
        PumpPending(20);
        return !CExtPopupMenuWnd::IsMenuTracking();
    };
    EXPECT_TRUE(RunsWithoutWindowLeak(cycle, 60));
    EXPECT_TRUE(RunsWithoutGdiObjectGrowth(cycle, 60));
    CExtPopupMenuWnd::g_nMenuAnimationType = nOldAnimation;
}
} // namespace
