// The popup menu's model: building from menu handles, texts and mnemonics,
// personalised visibility, command-UI state, window-system commands, the
// factory, the list of menus and who deletes a menu.
#include "MenuTestSupport.h"
#include "Pump.h"
#include "WndTestUtil.h"
#include <memory>

using namespace menutest;

namespace
{
enum
{
    ID_ALPHA = 0x101,
    ID_BETA,
    ID_CLOSE,
    ID_ABOUT,
    ID_FISH,
    ID_SAVE,
    ID_CHECK,
    ID_RADIO,
    ID_TEXT,
    ID_HANDLED,
    ID_NOHANDLER,
    ID_CANCEL,
    ID_SUBITEM
};
const UINT kMsgSetMessageString = 0x0362;

// The command receiver: handlers for a few commands and their states.
class CReceiverWnd : public CWnd
{
public:
    CExtPopupMenuWnd* m_pWatched = NULL;
    bool m_bWatchedAliveInHandler = false;
    int m_nPromptResets = 0;
    WPARAM m_wPrompt = 0;
    CExtPopupBaseWnd* m_pSupply = NULL;
    int m_nInstantiateRequests = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kMsgSetMessageString)
        {
            ++m_nPromptResets;
            m_wPrompt = wParam;
            return 0;
        }
        if (message == CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu)
        {
            ++m_nInstantiateRequests;
            if (m_pSupply != NULL)
                reinterpret_cast<CExtPopupMenuWnd::INSTANTIATEPOPUPMENUDATA*>(wParam)->m_pResult = m_pSupply;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    afx_msg void OnHandled() {}
    afx_msg void OnUpdateCheck(CCmdUI* pCmdUI)
    {
        pCmdUI->Enable(TRUE);
        pCmdUI->SetCheck(1);
    }
    afx_msg void OnUpdateRadio(CCmdUI* pCmdUI)
    {
        pCmdUI->Enable(TRUE);
        pCmdUI->SetRadio(TRUE);
    }
    afx_msg void OnUpdateText(CCmdUI* pCmdUI)
    {
        pCmdUI->Enable(TRUE);
        pCmdUI->SetText("Re&named item\tCtrl+R");
    }
    // Closes the open sequence from inside the menu's own update loop.
    afx_msg void OnUpdateCancel(CCmdUI* pCmdUI)
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        m_bWatchedAliveInHandler = CExtPopupMenuWnd::GetAllMenus().Find(m_pWatched) != NULL;
        pCmdUI->Enable(TRUE);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReceiverWnd, CWnd)
    ON_COMMAND(ID_HANDLED, OnHandled)
    ON_UPDATE_COMMAND_UI(ID_CHECK, OnUpdateCheck)
    ON_UPDATE_COMMAND_UI(ID_RADIO, OnUpdateRadio)
    ON_UPDATE_COMMAND_UI(ID_TEXT, OnUpdateText)
    ON_UPDATE_COMMAND_UI(ID_CANCEL, OnUpdateCancel)
END_MESSAGE_MAP()

class PopupMenuModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateTestPopup(m_wnd, "Menu receiver"));
        ASSERT_TRUE(g_CommandManagerHolder->AddProfile(kProfile, m_wnd.GetSafeHwnd()));
        // Every command of the tests is in use unless a test makes it rare
        // (a share of 1 per cent counts as used).
        g_CommandManagerHolder->FindProfile(kProfile)->m_nRarelyUsedPercent = 1;
        for (UINT nID = ID_ALPHA; nID <= ID_SUBITEM; ++nID)
            Use(nID, 5);
    }
    void TearDown() override
    {
        m_wnd.DestroyWindow();
        g_CommandManagerHolder->DeleteProfile(kProfile, true);
    }
    void Use(UINT nID, int nTimes)
    {
        CExtCmdItem* pCmd = g_CommandManagerHolder->GetCommand(kProfile, nID);
        if (pCmd == NULL)
            pCmd = g_CommandManagerHolder->CreateCommand(kProfile, nID);
        for (int i = 0; i < nTimes; ++i)
            pCmd->IncrementUsage();
    }
    // A menu filled from the specs through the command manager.
    std::unique_ptr<CTestMenu> Build(const std::vector<ItemSpec>& items, bool* pbResult = NULL)
    {
        std::unique_ptr<CTestMenu> pMenu(new CTestMenu);
        HMENU hMenu = BuildMenu(items);
        CMenu menu;
        menu.Attach(hMenu);
        pMenu->CreatePopupMenu(m_wnd.GetSafeHwnd());
        const bool bResult = pMenu->UpdateFromMenu(m_wnd.GetSafeHwnd(), &menu, false);
        if (pbResult != NULL)
            *pbResult = bResult;
        else
            EXPECT_TRUE(bResult);
        return pMenu;
    }

    CReceiverWnd m_wnd;
    COptionsScope m_options;
};

const ItemSpec kSep = {0, NULL, {}};

struct ExpectedItem
{
    int nID;
    const char* lpszText;
    const char* lpszAccel;
    char chMnemonic;
    bool bDisplayed;
};

struct BuildCase
{
    const char* lpszName;
    std::vector<ItemSpec> menu;
    std::vector<UINT> rarelyUsed;
    bool bHideRarelyUsed;
    std::vector<ExpectedItem> expected;
};

TEST_F(PopupMenuModel, BuildsItemsFromMenuHandles)
{
    const std::vector<BuildCase> cases = {
        {"duplicate separators",
         {{ID_ALPHA, "&Alpha"}, kSep, kSep, {ID_BETA, "&Beta"}, kSep},
         {},
         true,
         {{ID_ALPHA, "&Alpha", "", 'A', true},
          {0, "", "", 0, true},
          {ID_BETA, "&Beta", "", 'B', true},
          {0, "", "", 0, false}}},
        {"rarely used item hidden",
         {{ID_ALPHA, "&Alpha"}, kSep, kSep, {ID_BETA, "&Beta"}, kSep},
         {ID_BETA},
         true,
         {{ID_ALPHA, "&Alpha", "", 'A', true},
          {0, "", "", 0, false},
          {ID_BETA, "&Beta", "", 'B', false},
          {0, "", "", 0, false}}},
        {"hiding rarely used items switched off",
         {{ID_ALPHA, "&Alpha"}, kSep, {ID_BETA, "&Beta"}, kSep},
         {ID_BETA},
         false,
         {{ID_ALPHA, "&Alpha", "", 'A', true},
          {0, "", "", 0, true},
          {ID_BETA, "&Beta", "", 'B', true},
          {0, "", "", 0, false}}},
        {"tab split and mnemonics",
         {{ID_CLOSE, "Close\tAlt+F4"},
          {ID_ABOUT, "&About Zelk..."},
          {ID_FISH, "Fish && &Chips"},
          {ID_SAVE, "Save &&Exit\tCtrl+&S"}},
         {},
         true,
         {{ID_CLOSE, "Close", "Alt+F4", 0, true},
          {ID_ABOUT, "&About Zelk...", "", 'A', true},
          {ID_FISH, "Fish && &Chips", "", 'C', true},
          {ID_SAVE, "Save &&Exit", "Ctrl+&S", 0, true}}},
        {"recent-file commands dropped",
         {{ID_ALPHA, "&Alpha"}, {0xE110, "&1 old.txt"}, {0xE111, "&2 older.txt"}, {ID_BETA, "&Beta"}},
         {},
         true,
         {{ID_ALPHA, "&Alpha", "", 'A', true}, {ID_BETA, "&Beta", "", 'B', true}}},
        {"separators at the edges",
         {kSep, {ID_ALPHA, "&Alpha"}, kSep},
         {},
         true,
         {{0, "", "", 0, false}, {ID_ALPHA, "&Alpha", "", 'A', true}, {0, "", "", 0, false}}},
    };
    for (const BuildCase& c : cases)
    {
        SCOPED_TRACE(c.lpszName);
        CExtPopupMenuWnd::g_bMenuHideRarelyUsed = c.bHideRarelyUsed;
        for (UINT nID : c.rarelyUsed)
            g_CommandManagerHolder->GetCommand(kProfile, nID)->ResetUsage();
        std::unique_ptr<CTestMenu> pMenu = Build(c.menu);
        ASSERT_EQ((INT_PTR)c.expected.size(), pMenu->ItemGetCount());
        for (size_t i = 0; i < c.expected.size(); ++i)
        {
            SCOPED_TRACE(i);
            const ExpectedItem& e = c.expected[i];
            const CExtPopupMenuWnd::MENUITEMDATA& mi = pMenu->ItemGetInfo((INT_PTR)i);
            EXPECT_EQ(e.nID, mi.m_nCmdID);
            EXPECT_STREQ(e.lpszText, mi.m_sText);
            EXPECT_STREQ(e.lpszAccel, mi.m_sAccelText);
            EXPECT_EQ(e.chMnemonic, mi.m_chMnemonic);
            EXPECT_EQ(e.bDisplayed, (bool)mi.m_bDisplayed);
            EXPECT_EQ((int)i, mi.m_nIndex);
        }
        for (UINT nID : c.rarelyUsed)
            Use(nID, 5);
    }
}

// A collapsed menu with hidden items expands to show them all; the items it
// hid are marked for the rarely-used look.
TEST_F(PopupMenuModel, ExpandingShowsHiddenItems)
{
    g_CommandManagerHolder->GetCommand(kProfile, ID_BETA)->ResetUsage();
    std::unique_ptr<CTestMenu> pMenu = Build({{ID_ALPHA, "&Alpha"}, kSep, {ID_BETA, "&Beta"}});
    EXPECT_TRUE(pMenu->HasHiddenItems());
    EXPECT_FALSE(pMenu->ItemGetInfo(2).m_bDisplayed);
    pMenu->SetExpanded(true);
    EXPECT_FALSE(pMenu->HasHiddenItems());
    for (INT_PTR i = 0; i < 3; ++i)
        EXPECT_TRUE(pMenu->ItemGetInfo(i).m_bDisplayed) << i;
    EXPECT_TRUE(pMenu->ItemGetInfo(2).m_bRarelyUsed);
    EXPECT_FALSE(pMenu->ItemGetInfo(0).m_bRarelyUsed);

    // The open-expanded track flag does the same for a fresh menu.
    std::unique_ptr<CTestMenu> pMenu2(new CTestMenu);
    pMenu2->m_dwTrackFlags = CExtPopupMenuWnd::TMF_OPEN_EXPANDED;
    CMenu menu;
    menu.Attach(BuildMenu({{ID_ALPHA, "&Alpha"}, {ID_BETA, "&Beta"}}));
    ASSERT_TRUE(pMenu2->UpdateFromMenu(m_wnd.GetSafeHwnd(), &menu, false));
    EXPECT_TRUE(pMenu2->ItemGetInfo(1).m_bDisplayed);
    EXPECT_FALSE(pMenu2->HasHiddenItems());
}

// Texts come from the profile first (menu text, else toolbar text), the
// menu's own text last; own-state items keep the menu's text and state.
TEST_F(PopupMenuModel, TextsFromTheProfileOrTheMenu)
{
    g_CommandManagerHolder->GetCommand(kProfile, ID_ALPHA)->m_sMenuText = "From &profile";
    CExtCmdItem* pBeta = g_CommandManagerHolder->GetCommand(kProfile, ID_BETA);
    pBeta->m_sMenuText = "";
    pBeta->m_sToolbarText = "Toolbar text";
    std::unique_ptr<CTestMenu> pMenu = Build({{ID_ALPHA, "&Menu text"}, {ID_BETA, ""}});
    EXPECT_STREQ("From &profile", pMenu->ItemGetText(0));
    EXPECT_EQ('P', pMenu->ItemGetInfo(0).m_chMnemonic);
    EXPECT_STREQ("Toolbar text", pMenu->ItemGetText(1));
    EXPECT_STREQ("", pMenu->ItemGetText(7)); // out of range
    EXPECT_FALSE(pMenu->ItemSetAccelText(7, "x"));
    EXPECT_TRUE(pMenu->ItemSetAccelText(1, "Ctrl+T"));
    EXPECT_STREQ("Ctrl+T", pMenu->ItemGetAccelText(1));

    // Own state: enabled and checked from the menu item itself, and no
    // profile needed.
    std::unique_ptr<CTestMenu> pOwn(new CTestMenu);
    CMenu menu;
    menu.Attach(BuildMenu({{0x7001, "&Grey", {}, MF_GRAYED}, {0x7002, "Chec&ked\tF2", {}, MF_CHECKED}}));
    ASSERT_TRUE(pOwn->UpdateFromMenu(NULL, &menu, false, true, true));
    EXPECT_TRUE(pOwn->ItemGetInfo(0).m_bOwnState);
    EXPECT_FALSE(pOwn->ItemGetInfo(0).m_bEnabled);
    EXPECT_TRUE(pOwn->ItemGetInfo(1).m_bChecked);
    EXPECT_STREQ("Chec&ked", pOwn->ItemGetText(1));
    EXPECT_STREQ("F2", pOwn->ItemGetAccelText(1));
    EXPECT_EQ('K', pOwn->ItemGetInfo(1).m_chMnemonic);
}

// An item shows its own icon, else its command's; an empty icon is none.
// The icon counts in the item's measure.
TEST_F(PopupMenuModel, ItemIcons)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = 24;
    bmi.bmiHeader.biHeight = -24;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    void* pBits = NULL;
    HBITMAP hBmp = ::CreateDIBSection(NULL, &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
    CExtCmdIcon icon;
    ASSERT_TRUE(icon.AssignFromHBITMAP(hBmp));
    ASSERT_TRUE(g_CommandManagerHolder->SetCommandIcon(kProfile, ID_ALPHA, icon));
    std::unique_ptr<CTestMenu> pMenu = Build({{ID_ALPHA, "&Alpha"}, {ID_BETA, "&Beta"}, kSep});
    CExtCmdIcon* pIcon = pMenu->ItemGetIcon(0);
    ASSERT_TRUE(pIcon != NULL);
    EXPECT_EQ(g_CommandManagerHolder->GetCommandIcon(kProfile, ID_ALPHA), pIcon);
    EXPECT_TRUE(pMenu->ItemGetIcon(1) == NULL);
    EXPECT_TRUE(pMenu->ItemGetIcon(2) == NULL);
    EXPECT_TRUE(pMenu->ItemGetIcon(9) == NULL);
    // 24 pixels high: 4 + 24 = 28 rows, a column of 28 + 2 for every item.
    EXPECT_EQ(28, pMenu->ItemGetInfo(0).m_cyMeasured);
    EXPECT_EQ(22, pMenu->ItemGetInfo(1).m_cyMeasured);
    EXPECT_EQ(30, pMenu->ItemGetInfo(1).m_nIconColumnWidth);
    EXPECT_EQ(30, pMenu->ItemGetInfo(2).m_nIconColumnWidth);

    pMenu->ItemGetInfo(1).m_iconOwn = icon;
    EXPECT_EQ(&pMenu->ItemGetInfo(1).m_iconOwn, pMenu->ItemGetIcon(1));
}

TEST_F(PopupMenuModel, RecentFilesComeBackFromTheListAtTheirPlace)
{
    std::unique_ptr<CTestMenu> pMenu(new CTestMenu);
    pMenu->m_recent = {"a.txt", "", "b.txt"};
    CMenu menu;
    menu.Attach(BuildMenu({{ID_ALPHA, "&Alpha"}, {0xE110, "old"}, {ID_BETA, "&Beta"}}));
    ASSERT_TRUE(pMenu->UpdateFromMenu(m_wnd.GetSafeHwnd(), &menu, false));
    ASSERT_EQ(5, pMenu->ItemGetCount());
    EXPECT_EQ(ID_ALPHA, pMenu->ItemGetInfo(0).m_nCmdID);
    EXPECT_EQ(0xE110, pMenu->ItemGetInfo(1).m_nCmdID);
    EXPECT_STREQ("&1 a.txt", pMenu->ItemGetText(1));
    EXPECT_EQ(0xE112, pMenu->ItemGetInfo(2).m_nCmdID);
    EXPECT_STREQ("&3 b.txt", pMenu->ItemGetText(2));
    EXPECT_TRUE(pMenu->ItemGetInfo(3).IsSeparator());
    EXPECT_EQ(ID_BETA, pMenu->ItemGetInfo(4).m_nCmdID);
    CExtCmdItem* pCmd = g_CommandManagerHolder->GetCommand(kProfile, 0xE112);
    ASSERT_TRUE(pCmd != NULL);
    EXPECT_STREQ("Recent file 3", pCmd->m_sToolbarText);
    EXPECT_STREQ("Recent file 3 (\"b.txt\")", pCmd->m_sTipTool);

    // Entries from 10 on carry the mnemonic on their last digit.
    std::unique_ptr<CTestMenu> pLong(new CTestMenu);
    for (int i = 1; i <= 12; ++i)
        pLong->m_recent.push_back("f" + std::to_string(i));
    CMenu menu2;
    menu2.Attach(BuildMenu({{0xE110, "old"}}));
    ASSERT_TRUE(pLong->UpdateFromMenu(m_wnd.GetSafeHwnd(), &menu2, false));
    ASSERT_EQ(13, pLong->ItemGetCount());
    EXPECT_STREQ("&9 f9", pLong->ItemGetText(8));
    EXPECT_STREQ("1&2 f12", pLong->ItemGetText(11));
    EXPECT_EQ('2', pLong->ItemGetInfo(11).m_chMnemonic);
}

TEST_F(PopupMenuModel, FillingFailures)
{
    std::unique_ptr<CTestMenu> pMenu(new CTestMenu);
    // No menu, no sub-menu to take, and a window that no profile serves.
    EXPECT_FALSE(pMenu->UpdateFromMenu(m_wnd.GetSafeHwnd(), NULL));
    CMenu menu;
    menu.Attach(BuildMenu({{ID_ALPHA, "&Alpha"}}));
    EXPECT_FALSE(pMenu->UpdateFromMenu(m_wnd.GetSafeHwnd(), &menu, true));
    CWnd wndOther;
    ASSERT_TRUE(CreateTestPopup(wndOther, "No profile"));
    EXPECT_FALSE(pMenu->UpdateFromMenu(wndOther.GetSafeHwnd(), &menu, false));
    wndOther.DestroyWindow();
    // A sub-menu cannot become a top-level menu.
    std::unique_ptr<CTestMenu> pTop = Build({{-1, "&Sub", {{ID_SUBITEM, "&Item"}}}});
    ASSERT_TRUE(pTop->ItemGetPopup(0) != NULL);
    EXPECT_FALSE(pTop->ItemGetPopup(0)->CreatePopupMenu(m_wnd.GetSafeHwnd()));
}

// Sub-menus belong to their items: they get the parent and the receiver,
// go when their item goes, and never outlive a failed build.
TEST_F(PopupMenuModel, ListOfMenusBackToSizeAfterBuildsAndFailures)
{
    const INT_PTR nBefore = MenuCount();
    {
        std::unique_ptr<CTestMenu> pMenu =
            Build({{ID_ALPHA, "&Alpha"}, {-1, "&Sub", {{ID_SUBITEM, "&Item"}, {-1, "&Deeper", {{ID_BETA, "&B"}}}}}});
        EXPECT_EQ(nBefore + 3, MenuCount());
        CExtPopupMenuWnd* pSub = pMenu->ItemGetPopup(1);
        ASSERT_TRUE(pSub != NULL);
        EXPECT_EQ(pMenu.get(), pSub->m_pWndParentMenu);
        EXPECT_EQ(m_wnd.GetSafeHwnd(), pSub->m_hWndCmdReceiver);
        EXPECT_FALSE(pSub->IsTopLevel());
        EXPECT_TRUE(pMenu->IsTopLevel());
        EXPECT_EQ(ID_SUBITEM, pSub->ItemGetInfo(0).m_nCmdID);

        // Rebuilding replaces the old sub-menus.
        CMenu menu;
        menu.Attach(BuildMenu({{-1, "&Other", {{ID_ALPHA, "&A"}}}}));
        ASSERT_TRUE(pMenu->UpdateFromMenu(NULL, &menu, false));
        EXPECT_EQ(nBefore + 2, MenuCount());

        // A command item with identifier 0 deep inside fails the build
        // after its sub-menu objects were made.
        CMenu bad;
        bad.Attach(BuildMenu({{ID_ALPHA, "&Alpha"}, {-1, "&Sub", {{ID_SUBITEM, "&Item"}, {0, "zero"}}}}));
        EXPECT_FALSE(pMenu->UpdateFromMenu(NULL, &bad, false));
        EXPECT_EQ(nBefore + 1, MenuCount());
        EXPECT_EQ(1, pMenu->ItemGetCount()); // what was built so far

        EXPECT_TRUE(pMenu->ItemInsert((UINT)-1));
        EXPECT_EQ(nBefore + 2, MenuCount());
        EXPECT_TRUE(pMenu->ItemRemove(1));
        EXPECT_EQ(nBefore + 1, MenuCount());
        EXPECT_FALSE(pMenu->ItemRemove(5));
    }
    EXPECT_EQ(nBefore, MenuCount());
}

// A sub-menu whose items are all rarely used hides its own item; one whose
// items are in use stays.
TEST_F(PopupMenuModel, SubMenuItemHiddenWhenItsMenuShowsNothing)
{
    g_CommandManagerHolder->GetCommand(kProfile, ID_SUBITEM)->ResetUsage();
    std::unique_ptr<CTestMenu> pMenu =
        Build({{ID_ALPHA, "&Alpha"}, {-1, "&Rare", {{ID_SUBITEM, "&Item"}}}, {-1, "&Used", {{ID_BETA, "&B"}}}});
    EXPECT_FALSE(pMenu->ItemGetInfo(1).m_bDisplayed);
    EXPECT_TRUE(pMenu->ItemGetInfo(2).m_bDisplayed);
    EXPECT_TRUE(pMenu->HasHiddenItems());
}

// An item whose sub-menu has nothing to open (no item, only separators, or
// only empty sub-menus) is hidden in the collapsed and the expanded menu
// alike, and hides nothing that expanding would show.
TEST_F(PopupMenuModel, EmptySubMenuItemIsHidden)
{
    struct Case
    {
        const char* lpszName;
        std::vector<ItemSpec> sub;
    };
    const Case cases[] = {
        {"no item", {}},
        {"only separators", {kSep, kSep}},
        {"only an empty sub-menu", {{-1, "&Inner", {}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lpszName);
        for (bool bExpanded : {false, true})
        {
            std::unique_ptr<CTestMenu> pMenu =
                Build({{ID_ALPHA, "&Alpha"}, {-1, "&Empty", c.sub}, kSep, {ID_BETA, "&Beta"}});
            ASSERT_EQ(4, pMenu->ItemGetCount());
            ASSERT_TRUE(pMenu->ItemGetPopup(1) != NULL);
            pMenu->SetExpanded(bExpanded);
            EXPECT_FALSE(pMenu->ItemGetInfo(1).m_bDisplayed);
            EXPECT_FALSE(pMenu->ItemGetInfo(1).m_bRarelyUsed);
            EXPECT_TRUE(pMenu->ItemGetInfo(0).m_bDisplayed);
            EXPECT_TRUE(pMenu->ItemGetInfo(2).m_bDisplayed);
            EXPECT_TRUE(pMenu->ItemGetInfo(3).m_bDisplayed);
            EXPECT_FALSE(pMenu->HasHiddenItems());
        }
    }
    // An item inserted with a new sub-menu shows once that sub-menu is filled.
    std::unique_ptr<CTestMenu> pMenu = Build({{ID_ALPHA, "&Alpha"}});
    ASSERT_TRUE(pMenu->ItemInsert((UINT)-1, -1, "&Later"));
    pMenu->UpdateDisplayedItems();
    EXPECT_FALSE(pMenu->ItemGetInfo(1).m_bDisplayed);
    ASSERT_TRUE(pMenu->ItemGetPopup(1)->ItemInsert(ID_BETA));
    pMenu->UpdateDisplayedItems();
    EXPECT_TRUE(pMenu->ItemGetInfo(1).m_bDisplayed);
}

// Usage that changes after the menu was built counts at the next decision:
// a sub-menu whose item has become used shows its own item again, and one
// whose items have all become rare hides it.
TEST_F(PopupMenuModel, SubMenuItemFollowsUsageAfterBuilding)
{
    g_CommandManagerHolder->GetCommand(kProfile, ID_SUBITEM)->ResetUsage();
    std::unique_ptr<CTestMenu> pMenu =
        Build({{ID_ALPHA, "&Alpha"}, {-1, "&Sub", {{ID_SUBITEM, "&Item"}}}});
    ASSERT_FALSE(pMenu->ItemGetInfo(1).m_bDisplayed);
    Use(ID_SUBITEM, 5);
    pMenu->UpdateDisplayedItems();
    EXPECT_TRUE(pMenu->ItemGetInfo(1).m_bDisplayed);
    EXPECT_FALSE(pMenu->HasHiddenItems());
    g_CommandManagerHolder->GetCommand(kProfile, ID_SUBITEM)->ResetUsage();
    pMenu->UpdateDisplayedItems();
    EXPECT_FALSE(pMenu->ItemGetInfo(1).m_bDisplayed);
}

TEST_F(PopupMenuModel, CommandUiUpdateWritesItemStates)
{
    std::unique_ptr<CTestMenu> pMenu = Build({{ID_CHECK, "&Check"},
                                              {ID_RADIO, "&Radio"},
                                              {ID_TEXT, "&Text"},
                                              {ID_HANDLED, "&Handled"},
                                              {ID_NOHANDLER, "&None"},
                                              {(int)SC_CLOSE, "&Close"},
                                              {-1, "&Sub", {{ID_NOHANDLER, "N&one"}, {ID_CHECK, "C&heck"}}}});
    pMenu->UpdateCmdUI();
    const CExtPopupMenuWnd::MENUITEMDATA* p = &pMenu->ItemGetInfo(0);
    EXPECT_TRUE(p[0].m_bChecked);
    EXPECT_FALSE(p[0].m_bIndeterminate);
    EXPECT_TRUE(p[0].m_bEnabled);
    EXPECT_TRUE(p[1].m_bRadio);
    EXPECT_STREQ("Re&named item", pMenu->ItemGetText(2));
    EXPECT_STREQ("Ctrl+R", pMenu->ItemGetAccelText(2));
    EXPECT_EQ('N', pMenu->ItemGetInfo(2).m_chMnemonic);
    EXPECT_TRUE(p[3].m_bEnabled);
    EXPECT_FALSE(p[4].m_bEnabled);
    EXPECT_TRUE(p[5].m_bEnabled); // window-system commands are left to their own update
    CExtPopupMenuWnd* pSub = pMenu->ItemGetPopup(6);
    EXPECT_FALSE(pSub->ItemGetInfo(0).m_bEnabled);
    EXPECT_TRUE(pSub->ItemGetInfo(1).m_bChecked);

    // The renamed item was measured again: it is wider than before.
    std::unique_ptr<CTestMenu> pPlain = Build({{ID_TEXT, "&Text"}});
    const int cxBefore = pPlain->ItemGetInfo(0).m_cxMeasured;
    pPlain->UpdateCmdUI();
    EXPECT_GT(pPlain->ItemGetInfo(0).m_cxMeasured, cxBefore);

    // The top-level update is skipped when the track flags say so.
    std::unique_ptr<CTestMenu> pSkip = Build({{ID_NOHANDLER, "&None"}});
    pSkip->m_dwTrackFlags = CExtPopupMenuWnd::TMF_NO_CMD_UI;
    pSkip->UpdateCmdUI();
    EXPECT_TRUE(pSkip->ItemGetInfo(0).m_bEnabled);
}

TEST_F(PopupMenuModel, CmdUiOnSeparatorsAndSubMenuItems)
{
    std::unique_ptr<CTestMenu> pMenu = Build({kSep, {-1, "&Sub", {{ID_ALPHA, "&A"}}}, {ID_ALPHA, "&A"}});
    ASSERT_EQ(3, pMenu->ItemGetCount());
    CExtPopupMenuWnd::CExtPopupMenuCmdUI ui0(pMenu.get(), 0), ui1(pMenu.get(), 1), ui9(pMenu.get(), 9);
    ui0.Enable(FALSE);
    ui1.Enable(FALSE);
    ui1.SetText("changed");
    ui9.Enable(FALSE); // out of range: nothing
    ui9.SetCheck(1);
    EXPECT_TRUE(pMenu->ItemGetInfo(0).m_bEnabled);
    EXPECT_TRUE(pMenu->ItemGetInfo(1).m_bEnabled);
    EXPECT_STREQ("&Sub", pMenu->ItemGetText(1));
    CExtPopupMenuWnd::CExtPopupMenuCmdUI ui2(pMenu.get(), 2);
    ui2.SetCheck(2);
    EXPECT_TRUE(pMenu->ItemGetInfo(2).m_bChecked);
    EXPECT_TRUE(pMenu->ItemGetInfo(2).m_bIndeterminate);
    pMenu->ItemGetInfo(2).m_bForceEnabled = true;
    ui2.Enable(FALSE);
    EXPECT_TRUE(pMenu->ItemGetInfo(2).IsEnabled());
}

// --- the site and who deletes a menu ---------------------------------------------

TEST_F(PopupMenuModel, SiteTakesTheTopMenuAndDeletesItOnce)
{
    const INT_PTR nBefore = MenuCount();
    CExtPopupMenuSite& site = CExtPopupMenuWnd::GetSite();
    ASSERT_TRUE(site.IsEmpty());
    CTestMenu* pFirst = Build({{ID_ALPHA, "&Alpha"}, {-1, "&Sub", {{ID_BETA, "&B"}}}}).release();
    // A sub-menu is never the site's.
    EXPECT_FALSE(site.SetTopMenu(pFirst->ItemGetPopup(1)));
    EXPECT_TRUE(site.IsEmpty());
    ASSERT_TRUE(site.SetTopMenu(pFirst));
    EXPECT_TRUE(CExtPopupMenuWnd::IsMenuTracking());
    EXPECT_TRUE(site.IsHookInstalled());
    EXPECT_EQ(nBefore + 2, MenuCount());

    // A second menu closes the first (deleted with its sub-menu).
    CTestMenu* pSecond = Build({{ID_ALPHA, "&Alpha"}}).release();
    ASSERT_TRUE(site.SetTopMenu(pSecond));
    EXPECT_EQ(nBefore + 1, MenuCount());
    EXPECT_EQ(pSecond, site.GetTopMenu());
    EXPECT_EQ(1, m_wnd.m_nPromptResets);
    EXPECT_EQ((WPARAM)0xE001, m_wnd.m_wPrompt);

    CExtPopupMenuWnd::CancelMenuTracking();
    EXPECT_TRUE(site.IsEmpty());
    EXPECT_FALSE(site.IsHookInstalled());
    EXPECT_FALSE(CExtPopupMenuWnd::IsMenuTracking());
    EXPECT_EQ(nBefore, MenuCount());
    // Nothing more to close.
    CExtPopupMenuWnd::CancelMenuTracking();
    site.Close();
    EXPECT_EQ(2, m_wnd.m_nPromptResets);
}

// Closing the sequence from a handler that the menu's own code called keeps
// the menu alive until that code has returned; then it goes, once.
TEST_F(PopupMenuModel, CloseFromTheMenusOwnCodeWaitsUntilItReturns)
{
    const INT_PTR nBefore = MenuCount();
    CTestMenu* pMenu = Build({{ID_CANCEL, "&Cancel"}, {ID_CHECK, "C&heck"}, {-1, "&Sub", {{ID_ALPHA, "&A"}}}}).release();
    ASSERT_TRUE(CExtPopupMenuWnd::GetSite().SetTopMenu(pMenu));
    m_wnd.m_pWatched = pMenu;
    pMenu->UpdateCmdUI(); // the first item's handler closes the sequence
    EXPECT_TRUE(m_wnd.m_bWatchedAliveInHandler);
    EXPECT_TRUE(CExtPopupMenuWnd::GetSite().IsEmpty());
    EXPECT_EQ(nBefore, MenuCount());
    EXPECT_TRUE(CExtPopupMenuWnd::GetAllMenus().Find(pMenu) == NULL);
}

TEST_F(PopupMenuModel, FactoryAsksTheOwnerChainFirst)
{
    // No window answers: the class makes the object; a class that is not a
    // popup window makes nothing (and leaks nothing).
    CExtPopupBaseWnd* pMade =
        CExtPopupMenuWnd::InstantiatePopupMenu(m_wnd.GetSafeHwnd(), RUNTIME_CLASS(CExtPopupMenuWnd));
    ASSERT_TRUE(pMade != NULL);
    EXPECT_TRUE(pMade->IsKindOf(RUNTIME_CLASS(CExtPopupMenuWnd)));
    EXPECT_EQ(1, m_wnd.m_nInstantiateRequests);
    delete pMade;
    EXPECT_TRUE(CExtPopupMenuWnd::InstantiatePopupMenu(NULL, RUNTIME_CLASS(CMenu)) == NULL);
    EXPECT_TRUE(CExtPopupMenuWnd::InstantiatePopupMenu(NULL, NULL) == NULL);

    // A child's request climbs to the receiver, which supplies its object.
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, NULL, "child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, m_wnd.GetSafeHwnd(), NULL));
    CTestMenu supplied;
    m_wnd.m_pSupply = &supplied;
    EXPECT_EQ(&supplied, CExtPopupMenuWnd::InstantiatePopupMenu(child.GetSafeHwnd(), RUNTIME_CLASS(CExtPopupMenuWnd)));
    m_wnd.m_pSupply = NULL;
    child.DestroyWindow();
}

TEST(PopupMenuOptions, StartValuesAndRegisteredNames)
{
    EXPECT_TRUE(CExtPopupMenuWnd::g_bMenuShadows);
    EXPECT_TRUE(CExtPopupMenuWnd::g_bMenuHideRarelyUsed);
    EXPECT_TRUE(CExtPopupMenuWnd::g_bMenuExpandAfterDelay);
    EXPECT_TRUE(CExtPopupMenuWnd::g_bMenuHighlightRarelyUsed);
    EXPECT_TRUE(CExtPopupMenuWnd::g_bMenuShowTips);
    EXPECT_TRUE(CExtPopupMenuWnd::g_bMenuAnimateExpanding);
    EXPECT_TRUE(CExtPopupMenuWnd::g_bMenuInWorkArea);
    EXPECT_EQ(4, CExtPopupMenuWnd::g_nMenuAnimationType);
    EXPECT_EQ(4000, CExtPopupMenuWnd::g_nMenuAutoExpandDelay);
    // Other modules reach the messages by name alone.
    EXPECT_EQ(::RegisterWindowMessageA("CExtPopupMenuWnd::g_nMsgPrepareMenu"), CExtPopupMenuWnd::g_nMsgPrepareMenu);
    EXPECT_EQ(::RegisterWindowMessageA("CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu"),
              CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu);
    EXPECT_EQ(::RegisterWindowMessageA("CExtPopupMenuWnd::g_nMsgCustomFloatPos"), CExtPopupMenuWnd::g_nMsgCustomFloatPos);
    EXPECT_EQ(::RegisterWindowMessageA("CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent"),
              CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent);
    EXPECT_STREQ("Fade", CExtPopupMenuWnd::GetAnimationName(4));
    EXPECT_STREQ("(none)", CExtPopupMenuWnd::GetAnimationName(0));
    EXPECT_STREQ("", CExtPopupMenuWnd::GetAnimationName(11));
}
} // namespace
