// Each kind of kit push button as a screen reader sees it, and the small
// kit windows with one role each: the size gripper, the shared tip window
// (with its show and hide events) and the shadow a popup casts.
#include "AccessTestUtil.h"

using namespace acctest;

namespace
{
// Buttons are real BUTTON children of a STATIC popup host, subclassed by CExtButton. TearDown
// destroys and deletes each button, then the host, then compares the connected count with the one
// taken in SetUp.
class ButtonAccessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_nConnectedBefore = CExtAccess::GetConnectedCount();
        m_hHost = ::CreateWindowExA(0, "STATIC", "button host", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, NULL, NULL,
                                    ::GetModuleHandleA(NULL), NULL);
        ASSERT_TRUE(m_hHost != NULL);
    }
    void TearDown() override
    {
        for (CExtButton* p : m_buttons)
        {
            p->DestroyWindow();
            delete p;
        }
        ::DestroyWindow(m_hHost);
        // Every window of the test gave its object up (the shared tip window
        // of another test may keep one for the process's life).
        EXPECT_EQ(m_nConnectedBefore, CExtAccess::GetConnectedCount());
    }
    CExtButton* Make(const char* lpszText, DWORD dwStyle)
    {
        // Each button sits 30 pixels below the last, starting at y 10: the third is at y 70.
        // Control ids start at 100.
        const int y = 10 + 30 * (int)m_buttons.size();
        const HWND h = ::CreateWindowExA(0, "BUTTON", lpszText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | dwStyle, 10, y,
                                         120, 24, m_hHost, (HMENU)(INT_PTR)(100 + m_buttons.size()),
                                         ::GetModuleHandleA(NULL), NULL);
        CExtButton* p = new CExtButton;
        // CExtButton takes over an existing BUTTON window. Its role and states come from the
        // window's style and from the kit's own state.
        EXPECT_TRUE(p->SubclassWindow(h));
        m_buttons.push_back(p);
        return p;
    }

    HWND m_hHost = NULL;
    int m_nConnectedBefore = 0;
    std::vector<CExtButton*> m_buttons;
};

TEST_F(ButtonAccessTest, RoleStateNameAndShortcutOfEachKind)
{
    CExtButton* pPush = Make("&Save", BS_PUSHBUTTON);
    CExtButton* pDefault = Make("OK", BS_DEFPUSHBUTTON);
    CExtButton* pCheck = Make("&Wrap lines", BS_AUTOCHECKBOX);
    CExtButton* pTri = Make("&Mixed", BS_AUTO3STATE);
    CExtButton* pRadio = Make("&Left", BS_AUTORADIOBUTTON);
    CExtButton* pMenu = Make("&Options", BS_PUSHBUTTON);
    CExtButton* pSplit = Make("S&end", BS_PUSHBUTTON);
    CExtButton* pOff = Make("&Disabled", BS_PUSHBUTTON);
    // A popup menu turns a push button into a button-menu with HASPOPUP. Adding the split state to
    // pSplit makes it a split button.
    for (CExtButton* p : {pMenu, pSplit})
    {
        p->m_menu.CreatePopupMenu();
        p->m_menu.AppendMenu(MF_STRING, 1, "&First");
    }
    pSplit->ModifyButtonState(0, CExtButton::BS_STATE_SPLIT);
    pCheck->SetCheck(BST_CHECKED);
    pTri->SetCheck(BST_INDETERMINATE);
    ::EnableWindow(pOff->GetSafeHwnd(), FALSE);
    ::SetFocus(pPush->GetSafeHwnd());
    struct CASE_t
    {
        CExtButton* pButton;
        long nRole;
        const char* lpszName;
        const char* lpszKey;
        const char* lpszAction;
        DWORD dwState; // of the bits below
    };
    // States are compared only within these bits, so bits outside them, such as focusable, do not
    // affect the cases.
    const DWORD kBits = STATE_SYSTEM_FOCUSED | STATE_SYSTEM_CHECKED | STATE_SYSTEM_MIXED | STATE_SYSTEM_DEFAULT |
                        STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_HASPOPUP | STATE_SYSTEM_PRESSED;
    // The action follows the check state: checked reads "Uncheck", while mixed and unchecked read
    // "Check". The disabled button has no action. "OK" has no mnemonic, so its shortcut is empty.
    // "S&end" gives "Alt+e", keeping the letter's case.
    const CASE_t cases[] = {
        {pPush, ROLE_SYSTEM_PUSHBUTTON, "Save", "Alt+S", "Press", STATE_SYSTEM_FOCUSED},
        {pDefault, ROLE_SYSTEM_PUSHBUTTON, "OK", "", "Press", STATE_SYSTEM_DEFAULT},
        {pCheck, ROLE_SYSTEM_CHECKBUTTON, "Wrap lines", "Alt+W", "Uncheck", STATE_SYSTEM_CHECKED},
        {pTri, ROLE_SYSTEM_CHECKBUTTON, "Mixed", "Alt+M", "Check", STATE_SYSTEM_MIXED},
        {pRadio, ROLE_SYSTEM_RADIOBUTTON, "Left", "Alt+L", "Check", 0},
        {pMenu, ROLE_SYSTEM_BUTTONMENU, "Options", "Alt+O", "Open", STATE_SYSTEM_HASPOPUP},
        {pSplit, ROLE_SYSTEM_SPLITBUTTON, "Send", "Alt+e", "Press", STATE_SYSTEM_HASPOPUP},
        {pOff, ROLE_SYSTEM_PUSHBUTTON, "Disabled", "Alt+D", "", STATE_SYSTEM_UNAVAILABLE},
    };
    for (const CASE_t& c : cases)
    {
        SCOPED_TRACE(c.lpszName);
        // Each reference is released at the end of its pass.
        IAccessible* pAcc = ReadClient(c.pButton->GetSafeHwnd());
        ASSERT_TRUE(pAcc != NULL);
        EXPECT_EQ(c.nRole, Role(pAcc, 0));
        EXPECT_EQ(c.lpszName, Name(pAcc, 0));
        EXPECT_EQ(c.lpszKey, Shortcut(pAcc, 0));
        EXPECT_EQ(c.lpszAction, Action(pAcc, 0));
        EXPECT_EQ(c.dwState, State(pAcc, 0) & kBits);
        EXPECT_EQ(0, ChildCount(pAcc));
        RECT rc = Location(pAcc, 0), rcWnd;
        ::GetWindowRect(c.pButton->GetSafeHwnd(), &rcWnd);
        // The whole-object location must equal the button's window rectangle.
        EXPECT_TRUE(::EqualRect(&rc, &rcWnd));
        pAcc->Release();
    }
}

// The default actions come from the kit's string tables: read here in
// German, for each kind of button and for a tab of a strip.
TEST_F(ButtonAccessTest, ActionsAreInTheKitsLanguage)
{
    // The language settings are saved here and restored at the end, because the resource manager
    // is shared by later tests.
    const LANGID nOld = g_ResourceManagerHolder->GetLangID();
    const bool bOldCustom = g_ResourceManagerHolder->IsCustomLanguage();
    g_ResourceManagerHolder->SetCustomLanguage(true);
    g_ResourceManagerHolder->SetLangID(0x0407);
    CExtButton* pPush = Make("&Save", BS_PUSHBUTTON);
    CExtButton* pChecked = Make("&Wrap lines", BS_AUTOCHECKBOX);
    CExtButton* pUnchecked = Make("&Bold", BS_AUTOCHECKBOX);
    CExtButton* pMenu = Make("&Options", BS_PUSHBUTTON);
    pMenu->m_menu.CreatePopupMenu();
    pMenu->m_menu.AppendMenu(MF_STRING, 1, "&First");
    pChecked->SetCheck(BST_CHECKED);
    // Child 1 of the tab strip is its first tab. Its action comes from the same string tables as
    // the buttons' actions.
    CExtTabWnd tab;
    const RECT rcTab = {150, 10, 390, 40};
    ASSERT_TRUE(tab.Create(CWnd::FromHandle(m_hHost), rcTab, 300, WS_CHILD | WS_VISIBLE, CExtTabWnd::TWS_ORIENT_TOP));
    tab.ItemInsert("&First", NULL, 0, -1, 0, true);
    const struct
    {
        HWND hWnd;
        long nChild;
        const wchar_t* lpszAction; // read back in the active code page
    } cases[] = {
        {pPush->GetSafeHwnd(), 0, L"Dr\u00FCcken"},
        {pChecked->GetSafeHwnd(), 0, L"Deaktivieren"},
        {pUnchecked->GetSafeHwnd(), 0, L"Aktivieren"},
        {pMenu->GetSafeHwnd(), 0, L"\u00D6ffnen"},
        {tab.GetSafeHwnd(), 1, L"Wechseln"},
    };
    for (const auto& c : cases)
    {
        // The wide expectation goes through CString into the active code page, so it compares with
        // the narrow text Action returns.
        const std::string strAction = CString(c.lpszAction).GetString();
        SCOPED_TRACE(strAction);
        IAccessible* pAcc = ReadClient(c.hWnd);
        ASSERT_TRUE(pAcc != NULL);
        EXPECT_EQ(strAction, Action(pAcc, c.nChild));
        pAcc->Release();
    }
    tab.DestroyWindow();
    g_ResourceManagerHolder->SetLangID(nOld);
    g_ResourceManagerHolder->SetCustomLanguage(bOldCustom);
}

TEST_F(ButtonAccessTest, DefaultActionClicksAndRaisesStateChange)
{
    CExtButton* pCheck = Make("&Wrap lines", BS_AUTOCHECKBOX);
    IAccessible* pAcc = ReadClient(pCheck->GetSafeHwnd());
    ASSERT_TRUE(pAcc != NULL);
    CEventRecorder events;
    ASSERT_EQ(S_OK, pAcc->accDoDefaultAction(Child(0)));
    // The click is queued, so the test pumps until the checked bit appears. After that, the action
    // must read "Uncheck".
    ASSERT_TRUE(PumpUntil([&]() { return (State(pAcc, 0) & STATE_SYSTEM_CHECKED) != 0; }, 2000));
    EXPECT_EQ("Uncheck", Action(pAcc, 0));
    // Lets the state-change event reach the recorder before it is read.
    PumpPending(100);
    const auto got = events.Of(pCheck->GetSafeHwnd(), {EVENT_OBJECT_STATECHANGE});
    EXPECT_FALSE(got.empty());
    pAcc->Release();
}

TEST(SmallWindowsAccess, GripperTipAndShadow)
{
    // The tip window: a tooltip named after its text, shown and hidden
    // with events.
    CExtPopupMenuTipWnd& tip = CExtPopupMenuTipWnd::GetShared();
    const HWND hOwner = ::CreateWindowExA(0, "STATIC", "tip owner", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, NULL,
                                          NULL, ::GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(hOwner != NULL);
    {
        CEventRecorder events;
        // The tip stays while the pointer is over what it explains.
        const RECT rc = {120, 120, 180, 140};
        ::SetCursorPos(150, 130);
        ASSERT_TRUE(tip.ShowTip(hOwner, "Saves the file", rc));
        ASSERT_TRUE(PumpUntil([&]() { return tip.IsTipShown(); }, 3000));
        const HWND hTip = tip.GetSafeHwnd();
        IAccessible* pAcc = ReadClient(hTip);
        ASSERT_TRUE(pAcc != NULL);
        EXPECT_EQ(ROLE_SYSTEM_TOOLTIP, Role(pAcc, 0));
        EXPECT_EQ("Saves the file", Name(pAcc, 0));
        EXPECT_EQ(0u, State(pAcc, 0) & STATE_SYSTEM_INVISIBLE);
        // The tip casts a shadow of its own, if any: kept out of the reader's way.
        for (HWND h = ::GetTopWindow(NULL); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT))
        {
            DWORD dwPid = 0;
            ::GetWindowThreadProcessId(h, &dwPid);
            CExtShadowCtrl* pShadow = dynamic_cast<CExtShadowCtrl*>(CWnd::FromHandlePermanent(h));
            if (dwPid != ::GetCurrentProcessId() || pShadow == NULL)
                continue;
            IAccessible* pShadowAcc = NULL;
            ASSERT_TRUE(SUCCEEDED(ExtAccessApi::AccessibleObjectFromWindow(
                h, (DWORD)OBJID_WINDOW, ExtAccessApi::kIID_IAccessible, (void**)&pShadowAcc)));
            EXPECT_NE(0u, State(pShadowAcc, 0) & STATE_SYSTEM_INVISIBLE);
            const RECT rcShadow = Location(pShadowAcc, 0);
            EXPECT_TRUE(::IsRectEmpty(&rcShadow));
            pShadowAcc->Release();
        }
        CExtPopupMenuTipWnd::HideShared(hOwner);
        ASSERT_TRUE(PumpUntil([&]() { return !::IsWindowVisible(hTip); }, 3000));
        PumpPending(100);
        // Events are filtered to the tip window: the first must be SHOW and the last HIDE.
        const auto got = events.Of(hTip, {EVENT_OBJECT_SHOW, EVENT_OBJECT_HIDE});
        ASSERT_FALSE(got.empty());
        EXPECT_EQ((DWORD)EVENT_OBJECT_SHOW, got.front().first);
        EXPECT_EQ((DWORD)EVENT_OBJECT_HIDE, got.back().first);
        pAcc->Release();
    }
    ::DestroyWindow(hOwner);

    // The size gripper.
    ASSERT_TRUE(CExtWSGripper::RegisterGripperClass());
    const HWND hParent = ::CreateWindowExA(0, "STATIC", "gripper host", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100,
                                           NULL, NULL, ::GetModuleHandleA(NULL), NULL);
    CExtWSGripper gripper;
    // The gripper is the 20 by 20 bottom-right corner of the 200 by 100 host.
    ASSERT_TRUE(gripper.CreateEx(0, CExtWSGripper::g_szClassName, "", WS_CHILD | WS_VISIBLE, 180, 80, 20, 20, hParent, NULL));
    IAccessible* pAcc = ReadClient(gripper.GetSafeHwnd());
    ASSERT_TRUE(pAcc != NULL);
    EXPECT_EQ(ROLE_SYSTEM_GRIP, Role(pAcc, 0));
    // Destroying the gripper while a reference is held leaves that reference disconnected, as the
    // next call shows.
    gripper.DestroyWindow();
    long n = 0;
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, pAcc->get_accChildCount(&n));
    pAcc->Release();
    ::DestroyWindow(hParent);
}
} // namespace
