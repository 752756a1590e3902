// The tab strip's menus: the tab-list button's popup menu (its items, choosing
// one, leaving it with Esc, a menu that cannot be shown) and the strip's
// context menu that the tab page container lets its parent fill.
#include "TabTestSupport.h"
#include "WndTestUtil.h"
#include "menus/PopupMenuWnd.h"

using namespace tabtest;

namespace
{
using T = CExtTabWnd;

INT_PTR MenuCount()
{
    return CExtPopupMenuWnd::GetAllMenus().GetCount();
}

// The open menu's item at nIndex, in screen coordinates.
POINT ScreenOfMenuItem(CExtPopupMenuWnd* pMenu, int nIndex)
{
    const CRect rc = pMenu->GetItemRect(nIndex);
    return ClientToScreenPt(pMenu->GetSafeHwnd(), CentreOf(rc));
}

// A strip whose tab-list menu can be refused by its receiver (the strip):
// the menu's preparation is answered with "cancel".
class CRefusingTab : public CExtTabWnd
{
public:
    bool m_bRefuse = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (m_bRefuse && message == CExtPopupMenuWnd::g_nMsgPrepareMenu && wParam != 0)
        {
            reinterpret_cast<CExtPopupMenuWnd::MsgPrepareMenuData_t*>(wParam)->m_nFlags |=
                CExtPopupMenuWnd::MsgPrepareMenuData_t::PMF_CANCEL;
            return 0;
        }
        return CExtTabWnd::WindowProc(message, wParam, lParam);
    }
};

class TabListMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_nOldAnimation = CExtPopupMenuWnd::g_nMenuAnimationType;
        CExtPopupMenuWnd::g_nMenuAnimationType = 0;
    }
    void Make(DWORD dwStyle, int nItems)
    {
        const RECT rc = {0, 0, 400, 40};
        ASSERT_TRUE(m_tab.Create(m_host.Wnd(), rc, 256, WS_CHILD | WS_VISIBLE,
                                 dwStyle | T::TWS_SHOW_TAB_LIST | T::TWS_ENABLE_TAB_LIST));
        for (int i = 0; i < nItems; ++i)
        {
            CString s;
            s.Format("Item %d", i);
            m_tab.ItemInsert(s);
        }
        m_tab.UpdateTabWnd(true);
        ASSERT_TRUE(MakeActive(m_host.m_hWnd));
        PumpPending();
    }
    void TearDown() override
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        PumpPending();
        CExtPopupMenuWnd::g_nMenuAnimationType = m_nOldAnimation;
        MouseTo(POINT{5, 1000});
    }
    POINT ScreenOfTabList()
    {
        return ClientToScreenPt(m_tab.m_hWnd, CentreOf(m_tab.GetButtonRect(T::__ETWH_BUTTON_TAB_LIST)));
    }
    // Clicks the tab-list button; the menu's own loop runs inside the click,
    // where duringMenu is called once the menu is open (with the menu).
    void ClickTabListWhile(const std::function<void(CExtPopupMenuWnd*)>& duringMenu)
    {
        bool bSeen = false;
        CDeferredCall look(
            [&]() {
                CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetSite().GetTopMenu();
                bSeen = pMenu != NULL && ::IsWindowVisible(pMenu->GetSafeHwnd());
                if (bSeen)
                    duringMenu(pMenu);
            },
            400);
        // Should the menu never end, the test fails instead of hanging.
        CDeferredCall guard([]() { CExtPopupMenuWnd::CancelMenuTracking(); }, 6000);
        MouseTo(ScreenOfTabList());
        ::SendMouseButton(MOUSEEVENTF_LEFTDOWN);
        ::SendMouseButton(MOUSEEVENTF_LEFTUP);
        EXPECT_TRUE(PumpUntil([&]() { return look.Fired() && !CExtPopupMenuWnd::IsMenuTracking(); }, 8000));
        EXPECT_TRUE(bSeen) << "the tab-list menu did not open";
        PumpPending();
    }

    CStripHost m_host{400, 40, 100, 100};
    CRefusingTab m_tab;
    int m_nOldAnimation = 0;
};
} // namespace

// One command per visible item, in order: its text and icon, checked when
// selected, greyed when disabled, and a separator between groups.
TEST_F(TabListMenuTest, ListsTheVisibleItems)
{
    Make(T::TWS_GROUPED, 0);
    CExtCmdIcon icon;
    ASSERT_TRUE(icon.CreateBlank(g_PaintManagerHolder.GetCurrent(), RGB(0, 128, 0), 16, 16));
    m_tab.ItemInsert("&Alpha", &icon, T::TIS_GROUP_START);
    m_tab.ItemInsert("Beta");
    m_tab.ItemInsert("Hidden", NULL, T::TIS_INVISIBLE);
    m_tab.ItemInsert("Gamma", NULL, T::TIS_GROUP_START | T::TIS_DISABLED);
    m_tab.ItemInsert("Delta");
    m_tab.SelectionSet(1);
    struct Row
    {
        int nCmd; // 0: separator
        const char* text;
        bool bChecked, bEnabled, bIcon;
    };
    const Row rows[] = {{0xFFFF + 0, "&Alpha", false, true, true},
                        {0xFFFF + 1, "Beta", true, true, false},
                        {0, "", false, true, false},
                        {0xFFFF + 3, "Gamma", false, false, false},
                        {0xFFFF + 4, "Delta", false, true, false}};
    const INT_PTR nMenus = MenuCount();
    CExtPopupMenuWnd* pMenu = m_tab.BuildTabListMenu();
    ASSERT_NE(pMenu, nullptr);
    ASSERT_EQ(pMenu->ItemGetCount(), (INT_PTR)(sizeof(rows) / sizeof(rows[0])));
    for (int i = 0; i < (int)pMenu->ItemGetCount(); ++i)
    {
        SCOPED_TRACE(i);
        const CExtPopupMenuWnd::MENUITEMDATA& mi = pMenu->ItemGetInfo(i);
        EXPECT_EQ(mi.m_nCmdID, rows[i].nCmd);
        if (rows[i].nCmd == 0)
            continue;
        EXPECT_EQ(mi.m_sText, CString(rows[i].text));
        EXPECT_EQ((bool)mi.m_bChecked, rows[i].bChecked);
        EXPECT_EQ(mi.IsEnabled(), rows[i].bEnabled);
        EXPECT_EQ(!mi.m_iconOwn.IsEmpty(), rows[i].bIcon);
        EXPECT_TRUE(mi.m_bDisplayed);
    }
    delete pMenu;
    EXPECT_EQ(MenuCount(), nMenus);
    // Without groups there are no separators.
    m_tab.ModifyTabWndStyle(T::TWS_GROUPED, 0);
    pMenu = m_tab.BuildTabListMenu();
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(pMenu->ItemGetCount(), 4);
    delete pMenu;
}

// Choosing an item from the menu selects it and scrolls it into view.
TEST_F(TabListMenuTest, ChoosingAnItemSelectsItAndMakesItVisible)
{
    Make(0, 20);
    m_tab.SelectionSet(0, true, true);
    ASSERT_GT(m_tab.ScrollMaxGet(), 0);
    ASSERT_EQ(m_tab.ScrollPosGet(), 0);
    const INT_PTR nMenus = MenuCount();
    int nCount = -1;
    // The menu opens below a top strip's button, its items in order.
    RECT rcMenu = {0, 0, 0, 0};
    std::unique_ptr<CDeferredCall> click;
    ClickTabListWhile([&](CExtPopupMenuWnd* pMenu) {
        nCount = (int)pMenu->ItemGetCount();
        ::GetWindowRect(pMenu->GetSafeHwnd(), &rcMenu);
        ::MoveMouseTo(ScreenOfMenuItem(pMenu, 17));
        click.reset(new CDeferredCall(
            []() {
                ::SendMouseButton(MOUSEEVENTF_LEFTDOWN);
                ::SendMouseButton(MOUSEEVENTF_LEFTUP);
            },
            200));
    });
    EXPECT_EQ(nCount, 20);
    const RECT rcButton = m_tab.GetButtonRect(T::__ETWH_BUTTON_TAB_LIST);
    EXPECT_GE(rcMenu.top, ClientToScreenPt(m_tab.m_hWnd, POINT{rcButton.left, rcButton.bottom}).y);
    EXPECT_EQ(m_tab.SelectionGet(), 17);
    // Scrolled so that the item lies inside the strip.
    const RECT rcItem = m_tab.ItemGetClientRect(17);
    const RECT& rcStrip = m_tab.GetItemsAreaRect();
    EXPECT_GT(m_tab.ScrollPosGet(), 0);
    EXPECT_GE(rcItem.left, rcStrip.left);
    EXPECT_LE(rcItem.right, rcStrip.right);
    // The site deleted the menu it was given.
    EXPECT_EQ(MenuCount(), nMenus);
    EXPECT_EQ(m_tab.GetPushedTrackingHitTest(), -1);
}

TEST_F(TabListMenuTest, EscapeChangesNothing)
{
    Make(0, 20);
    m_tab.SelectionSet(2, true, true);
    const INT_PTR nMenus = MenuCount();
    ClickTabListWhile([](CExtPopupMenuWnd*) { ::PressKey(VK_ESCAPE); });
    EXPECT_EQ(m_tab.SelectionGet(), 2);
    EXPECT_EQ(m_tab.ScrollPosGet(), 0);
    EXPECT_EQ(MenuCount(), nMenus);
    // The strip takes the next click as before.
    MouseTo(ClientToScreenPt(m_tab.m_hWnd, CentreOf(m_tab.ItemGetClientRect(1))));
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(m_tab.SelectionGet(), 1);
}

// A menu that tracking refuses stays with the strip, which deletes it once.
TEST_F(TabListMenuTest, AMenuThatCannotBeShownIsDeletedByTheStrip)
{
    Make(0, 5);
    m_tab.SelectionSet(1, true, true);
    m_tab.m_bRefuse = true;
    const INT_PTR nMenus = MenuCount();
    EXPECT_FALSE(m_tab.TrackTabListMenu());
    EXPECT_EQ(MenuCount(), nMenus);
    EXPECT_FALSE(CExtPopupMenuWnd::IsMenuTracking());
    // The same through a real click.
    MouseTo(ScreenOfTabList());
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(MenuCount(), nMenus);
    EXPECT_EQ(m_tab.SelectionGet(), 1);
    // Without the enabling style the button does nothing at all.
    m_tab.m_bRefuse = false;
    m_tab.ModifyTabWndStyle(T::TWS_ENABLE_TAB_LIST, 0, true);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_FALSE(CExtPopupMenuWnd::IsMenuTracking());
    EXPECT_EQ(MenuCount(), nMenus);
}

// --- the strip's context menu in a container -----------------------------------

const UINT kCmdFirst = 40001;

// A container that fills the strip's context menu, and a dialog that records
// the commands it receives.
class CMenuContainer : public CExtTabPageContainerWnd
{
public:
    struct Pass
    {
        UINT nEvent;
        bool bMenu, bFirst;
        CWnd* pSrc;
        POINT pt;
        UINT nMsg;
    };
    std::vector<Pass> m_passes;
    LRESULT m_lAnswer = 1;
    bool m_bFill = true;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        static const UINT nMsg = ::RegisterWindowMessageA("CExtControlBar::g_nMsgConstructPopupMenu");
        if (message == nMsg)
        {
            POPUP_MENU_EVENT_DATA* p = (POPUP_MENU_EVENT_DATA*)wParam;
            m_passes.push_back({p->m_nEvent, p->m_pPopupMenuWnd != NULL, p->m_bFirstPass, p->m_pWndEventSrc,
                                p->m_ptScreen, p->m_nMsgID});
            if (p->m_bFirstPass && m_bFill)
            {
                p->m_pPopupMenuWnd->ItemInsert(kCmdFirst, -1, "&Close tab");
                p->m_pPopupMenuWnd->ItemInsert(kCmdFirst + 1, -1, "&New tab");
            }
            return m_lAnswer;
        }
        return CExtTabPageContainerWnd::WindowProc(message, wParam, lParam);
    }
};

class CMenuDlg : public CContainerDlgT<CMenuContainer>
{
public:
    std::vector<UINT> m_commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) >= kCmdFirst && LOWORD(wParam) <= kCmdFirst + 1)
        {
            m_commands.push_back(LOWORD(wParam));
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }
};

class TabContextMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_nOldAnimation = CExtPopupMenuWnd::g_nMenuAnimationType;
        CExtPopupMenuWnd::g_nMenuAnimationType = 0;
        ASSERT_TRUE(m_dlg.CreateFromTemplate());
        ASSERT_TRUE(PumpUntil([&]() { return m_dlg.m_wndContainer.GetTabWnd() != NULL; }));
        for (const char* s : {"One", "Two", "Three"})
        {
            HWND h = ::CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 10, 10, m_dlg.m_hWnd, NULL, NULL, NULL);
            ASSERT_TRUE(m_dlg.m_wndContainer.PageInsert(h, s, NULL, -1, false));
        }
        ::ShowWindow(m_dlg.m_hWnd, SW_SHOW);
        ASSERT_TRUE(MakeActive(m_dlg.m_hWnd, m_dlg.m_wndContainer.PageGetHwnd(0)));
        PumpPending();
    }
    void TearDown() override
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        PumpPending();
        CExtPopupMenuWnd::g_nMenuAnimationType = m_nOldAnimation;
        if (::IsWindow(m_dlg.m_hWnd))
            m_dlg.DestroyWindow();
        MouseTo(POINT{5, 1000});
    }
    CExtTabWnd* Tab() { return m_dlg.m_wndContainer.GetTabWnd(); }
    POINT ScreenOfTab(int i) { return ClientToScreenPt(Tab()->m_hWnd, CentreOf(Tab()->ItemGetClientRect(i))); }
    void RightClick(POINT pt)
    {
        MouseTo(pt);
        MouseButton(MOUSEEVENTF_RIGHTDOWN);
        MouseButton(MOUSEEVENTF_RIGHTUP);
        PumpPending(100);
    }

    CMenuDlg m_dlg;
    int m_nOldAnimation = 0;
};

// A right click on a tab selects it, asks the parent twice (first pass, then
// second) and shows the filled menu for the dialog, which gets the command.
TEST_F(TabContextMenuTest, RightClickSelectsTheTabAndShowsTheFilledMenu)
{
    ASSERT_EQ(m_dlg.m_wndContainer.PageSelectionGet(), 0);
    RightClick(ScreenOfTab(2));
    // Where the cursor really went (absolute input may round by a pixel).
    POINT pt;
    ::GetCursorPos(&pt);
    EXPECT_EQ(m_dlg.m_wndContainer.PageSelectionGet(), 2);
    ASSERT_EQ(m_dlg.m_wndContainer.m_passes.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        const CMenuContainer::Pass& p = m_dlg.m_wndContainer.m_passes[i];
        EXPECT_EQ(p.nEvent, 16u);
        EXPECT_TRUE(p.bMenu);
        EXPECT_EQ(p.bFirst, i == 0);
        EXPECT_EQ(p.pSrc, Tab());
        EXPECT_EQ(p.pt.x, pt.x);
        EXPECT_EQ(p.pt.y, pt.y);
        EXPECT_EQ(p.nMsg, (UINT)WM_CONTEXTMENU);
    }
    ASSERT_TRUE(PumpUntil([]() { return CExtPopupMenuWnd::IsMenuTracking(); }, 2000));
    // Input reaches the menu once its opening has finished.
    ASSERT_TRUE(PumpUntil([]() { return CExtPopupMenuWnd::GetSite().m_pAnimatingMenu == NULL; }, 2000));
    PumpPending(100);
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetSite().GetTopMenu();
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(pMenu->m_hWndCmdReceiver, m_dlg.m_hWnd);
    EXPECT_EQ(pMenu->ItemGetCount(), 2);
    // The menu opens at the point.
    RECT rcMenu;
    ::GetWindowRect(pMenu->GetSafeHwnd(), &rcMenu);
    EXPECT_EQ(rcMenu.left, pt.x);
    // Choosing the second item sends its command to the dialog.
    MouseTo(ScreenOfMenuItem(pMenu, 1));
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&]() { return !m_dlg.m_commands.empty(); }, 2000));
    EXPECT_EQ(m_dlg.m_commands[0], kCmdFirst + 1);
    EXPECT_FALSE(CExtPopupMenuWnd::IsMenuTracking());
}

// No menu when the parent does not answer, or answers but leaves it empty;
// the discarded menus are deleted.
TEST_F(TabContextMenuTest, NoMenuWithoutAnAnswerOrItems)
{
    struct Row
    {
        LRESULT lAnswer;
        bool bFill;
        size_t nPasses;
    };
    const Row rows[] = {{0, true, 1}, {1, false, 2}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.lAnswer);
        m_dlg.m_wndContainer.m_passes.clear();
        m_dlg.m_wndContainer.m_lAnswer = r.lAnswer;
        m_dlg.m_wndContainer.m_bFill = r.bFill;
        const INT_PTR nMenus = MenuCount();
        RightClick(ScreenOfTab(1));
        EXPECT_EQ(m_dlg.m_wndContainer.m_passes.size(), r.nPasses);
        EXPECT_FALSE(CExtPopupMenuWnd::IsMenuTracking());
        EXPECT_EQ(MenuCount(), nMenus);
        EXPECT_EQ(m_dlg.m_wndContainer.PageSelectionGet(), 1);
        ::Sleep(::GetDoubleClickTime() + 50);
        m_dlg.m_wndContainer.PageSelectionSet(0);
    }
}
