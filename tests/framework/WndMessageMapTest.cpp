// Message maps: dispatch order along the class chain, own-map lookups,
// template layers, registered messages and command routing with CCmdUI.
#include <gtest/gtest.h>
#include "Framework.h"
#include "WndTestUtil.h"
#include <string>
#include <vector>

namespace
{
const UINT WM_TEST_A = WM_APP + 1;  // handled by base and derived
const UINT WM_TEST_B = WM_APP + 2;  // handled by the base only
const UINT WM_TEST_C = WM_APP + 3;  // handled by the template layer

UINT g_nRegisteredTestMessage = ::RegisterWindowMessageA("QuarvelFrameworkTests::g_nMsgTest");

class CMapBase : public CWnd
{
public:
    std::vector<std::string> m_log;

    LRESULT OnTestA(WPARAM, LPARAM) { m_log.push_back("base A"); return 1; }
    LRESULT OnTestB(WPARAM wParam, LPARAM) { m_log.push_back("base B"); return (LRESULT)wParam * 2; }
    void OnCommandOne() { m_log.push_back("base 1"); }
    void OnCommandTwo() { m_log.push_back("base 2"); }
    afx_msg void OnPaint()
    {
        m_log.push_back("base paint");
        CWnd::OnPaint();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMapBase, CWnd)
    ON_MESSAGE(WM_TEST_A, OnTestA)
    ON_MESSAGE(WM_TEST_B, OnTestB)
    ON_WM_PAINT()
    ON_COMMAND(101, OnCommandOne)
    ON_COMMAND(102, OnCommandTwo)
END_MESSAGE_MAP()

class CMapDerived : public CMapBase
{
public:
    LRESULT OnTestADerived(WPARAM, LPARAM) { m_log.push_back("derived A"); return 11; }
    void OnCommandOneDerived() { m_log.push_back("derived 1"); }
    void OnRange(UINT nID) { m_log.push_back("range " + std::to_string(nID)); }
    LRESULT OnRegistered(WPARAM wParam, LPARAM) { m_log.push_back("registered"); return (LRESULT)wParam + 1; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMapDerived, CMapBase)
    ON_MESSAGE(WM_TEST_A, OnTestADerived)
    ON_COMMAND(101, OnCommandOneDerived)
    ON_COMMAND_RANGE(200, 209, OnRange)
    ON_REGISTERED_MESSAGE(g_nRegisteredTestMessage, OnRegistered)
END_MESSAGE_MAP()

// A layer as the kit builds them: a class template over its base.
template <class TBase>
class CMapLayer : public TBase
{
public:
    LRESULT OnTestC(WPARAM, LPARAM)
    {
        this->m_log.push_back("layer C");
        return 33;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_TEMPLATE_MESSAGE_MAP(CMapLayer, TBase, TBase)
    ON_MESSAGE(WM_TEST_C, OnTestC)
END_MESSAGE_MAP()

class CMapLayered : public CMapLayer<CMapDerived>
{
};

class MessageMapTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (m_wnd.m_hWnd != NULL)
            m_wnd.DestroyWindow();
    }
    CMapLayered m_wnd;
};
} // namespace

TEST_F(MessageMapTest, DerivedEntryRunsInsteadOfTheBaseOne)
{
    ASSERT_TRUE(CreateTestPopup(m_wnd));

    EXPECT_EQ(11, m_wnd.SendMessage(WM_TEST_A));
    EXPECT_EQ(10, m_wnd.SendMessage(WM_TEST_B, 5));
    EXPECT_EQ(33, m_wnd.SendMessage(WM_TEST_C));
    // Commands (menu form: no control) follow the same order.
    m_wnd.SendMessage(WM_COMMAND, MAKEWPARAM(101, 0), 0);
    m_wnd.SendMessage(WM_COMMAND, MAKEWPARAM(102, 0), 0);
    m_wnd.SendMessage(WM_COMMAND, MAKEWPARAM(205, 0), 0);
    m_wnd.SendMessage(WM_COMMAND, MAKEWPARAM(210, 0), 0);  // outside the range: nobody

    std::vector<std::string> expected = { "derived A", "base B", "layer C", "derived 1", "base 2", "range 205" };
    EXPECT_EQ(expected, m_wnd.m_log);
}

TEST_F(MessageMapTest, RegisteredMessageFindsItsHandler)
{
    ASSERT_TRUE(CreateTestPopup(m_wnd));
    ASSERT_NE(0u, g_nRegisteredTestMessage);
    EXPECT_EQ(8, m_wnd.SendMessage(g_nRegisteredTestMessage, 7));
    EXPECT_EQ(std::vector<std::string>{ "registered" }, m_wnd.m_log);
}

TEST_F(MessageMapTest, UnhandledMessageGoesToTheDefaultProcedure)
{
    ASSERT_TRUE(CreateTestPopup(m_wnd, "Title text"));
    char szText[32] = {};
    EXPECT_EQ(10, m_wnd.SendMessage(WM_GETTEXT, sizeof(szText), (LPARAM)szText));
    EXPECT_STREQ("Title text", szText);
    EXPECT_TRUE(m_wnd.m_log.empty());
}

TEST(MessageMapLookup, OwnMapOnlyIgnoresTheBases)
{
    const AFX_MSGMAP* pMap = CMapDerived::GetThisMessageMap();
    // WM_PAINT is the base's entry.
    EXPECT_EQ(nullptr, AfxFindMessageEntry(pMap, WM_PAINT, 0, 0, TRUE));
    EXPECT_NE(nullptr, AfxFindMessageEntry(pMap, WM_PAINT, 0, 0, FALSE));
    // WM_TEST_A is in both: the own lookup finds the derived class's entry.
    const AFX_MSGMAP_ENTRY* pOwn = AfxFindMessageEntry(pMap, WM_TEST_A, 0, 0, TRUE);
    const AFX_MSGMAP_ENTRY* pBase = AfxFindMessageEntry(CMapBase::GetThisMessageMap(), WM_TEST_A, 0, 0, TRUE);
    ASSERT_NE(nullptr, pOwn);
    ASSERT_NE(nullptr, pBase);
    EXPECT_NE(pOwn, pBase);
    EXPECT_EQ(pOwn, AfxFindMessageEntry(pMap, WM_TEST_A, 0, 0, FALSE));
    // Through the virtual accessor, the most derived class's map is the layer's.
    CMapLayered layered;
    EXPECT_NE(nullptr, AfxFindMessageEntry(layered.GetMessageMap(), WM_TEST_C, 0, 0, TRUE));
    EXPECT_EQ(nullptr, AfxFindMessageEntry(layered.GetMessageMap(), WM_TEST_A, 0, 0, TRUE));
    // Command entries are keyed by message, code and identifier range.
    EXPECT_NE(nullptr, AfxFindMessageEntry(pMap, WM_COMMAND, CN_COMMAND, 209, TRUE));
    EXPECT_EQ(nullptr, AfxFindMessageEntry(pMap, WM_COMMAND, CN_COMMAND, 199, TRUE));
}

// ---------------------------------------------------------------------------
// Command routing and CCmdUI

namespace
{
const UINT ID_HANDLED = 301;        // command handler, no update handler
const UINT ID_UNHANDLED = 302;      // nothing
const UINT ID_DISABLED = 303;       // update handler disables; command handler present
const UINT ID_PASSED_ON = 304;      // update handler continues routing
const UINT ID_CHECKED = 305;        // update handler checks and names it

class CCommandTarget : public CWnd
{
public:
    std::vector<std::string> m_log;
    void OnHandled() { m_log.push_back("handled"); }
    void OnDisabled() { m_log.push_back("disabled ran"); }
    void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    void OnUpdatePassedOn(CCmdUI* pCmdUI) { pCmdUI->ContinueRouting(); }
    void OnUpdateChecked(CCmdUI* pCmdUI)
    {
        pCmdUI->SetCheck(1);
        pCmdUI->SetText("Checked");
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCommandTarget, CWnd)
    ON_COMMAND(ID_HANDLED, OnHandled)
    ON_COMMAND(ID_DISABLED, OnDisabled)
    ON_UPDATE_COMMAND_UI(ID_DISABLED, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(ID_PASSED_ON, OnUpdatePassedOn)
    ON_UPDATE_COMMAND_UI(ID_CHECKED, OnUpdateChecked)
END_MESSAGE_MAP()

// Records what an update asked for.
class CRecordingCmdUI : public CCmdUI
{
public:
    explicit CRecordingCmdUI(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn) override
    {
        m_nEnabled = bOn ? 1 : 0;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override { m_nCheck = nCheck; }
    void SetText(LPCTSTR lpszText) override { m_strText = lpszText; }
    int m_nEnabled = -1;  // -1: never asked
    int m_nCheck = -1;
    CString m_strText;
};
} // namespace

TEST(CommandUpdate, DoUpdateAppliesTheDisableIfNoHandlerRule)
{
    CCommandTarget target;
    struct Case
    {
        UINT nID;
        BOOL bDisableIfNoHandler;
        BOOL bExpectedResult;  // an update handler answered
        int nExpectedEnabled;
    } cases[] = {
        { ID_HANDLED, TRUE, FALSE, 1 },     // a command handler exists: enabled
        { ID_UNHANDLED, TRUE, FALSE, 0 },   // none: disabled
        { ID_UNHANDLED, FALSE, FALSE, -1 }, // the rule is off: untouched
        { ID_DISABLED, TRUE, TRUE, 0 },     // the update handler's word counts
        { ID_PASSED_ON, TRUE, FALSE, 0 },   // passed on, then the rule applies
        { ID_CHECKED, FALSE, TRUE, -1 },
    };
    for (const Case& c : cases)
    {
        CRecordingCmdUI cmdUI(c.nID);
        EXPECT_EQ(c.bExpectedResult, cmdUI.DoUpdate(&target, c.bDisableIfNoHandler)) << "id " << c.nID;
        EXPECT_EQ(c.nExpectedEnabled, cmdUI.m_nEnabled) << "id " << c.nID;
    }
    CRecordingCmdUI checked(ID_CHECKED);
    checked.DoUpdate(&target, TRUE);
    EXPECT_EQ(1, checked.m_nCheck);
    EXPECT_STREQ("Checked", checked.m_strText);
    // Enable was not called by the handler, so the rule disables the item.
    EXPECT_EQ(0, checked.m_nEnabled);
}

TEST(CommandUpdate, EnableMarksTheItemChanged)
{
    CCmdUI cmdUI;
    cmdUI.m_nID = ID_HANDLED;
    EXPECT_FALSE(cmdUI.m_bEnableChanged);
    cmdUI.Enable(TRUE);  // no menu, no control: only the mark
    EXPECT_TRUE(cmdUI.m_bEnableChanged);
}

TEST(CommandUpdate, UpdatesAMenuItemAndAControl)
{
    CCommandTarget target;
    ASSERT_TRUE(CreateTestPopup(target));
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, ID_UNHANDLED, "Unhandled");
    ::AppendMenuA(hMenu, MF_STRING, ID_CHECKED, "Item");
    CMenu* pMenu = CMenu::FromHandle(hMenu);

    CCmdUI item;
    item.m_pMenu = pMenu;
    item.m_nIndexMax = 2;
    item.m_nIndex = 0;
    item.m_nID = ID_UNHANDLED;
    item.DoUpdate(&target, TRUE);
    EXPECT_TRUE(::GetMenuState(hMenu, 0, MF_BYPOSITION) & MF_GRAYED);
    item.m_nIndex = 1;
    item.m_nID = ID_CHECKED;
    item.DoUpdate(&target, FALSE);
    EXPECT_TRUE(::GetMenuState(hMenu, 1, MF_BYPOSITION) & MF_CHECKED);
    char szText[32] = {};
    ::GetMenuStringA(hMenu, 1, szText, sizeof(szText), MF_BYPOSITION);
    EXPECT_STREQ("Checked", szText);

    CWnd button;
    ASSERT_TRUE(button.Create("BUTTON", "Button", WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 80, 24), &target, 500));
    CCmdUI control;
    control.m_pOther = &button;
    control.m_nID = ID_UNHANDLED;
    control.DoUpdate(&target, TRUE);
    EXPECT_FALSE(button.IsWindowEnabled());

    ::DestroyMenu(hMenu);
    target.DestroyWindow();
}

TEST(CommandRouting, MenuCommandDisabledByItsUpdateHandlerDoesNothing)
{
    CCommandTarget target;
    ASSERT_TRUE(CreateTestPopup(target));
    target.SendMessage(WM_COMMAND, MAKEWPARAM(ID_DISABLED, 0), 0);
    target.SendMessage(WM_COMMAND, MAKEWPARAM(ID_HANDLED, 0), 0);
    EXPECT_EQ(std::vector<std::string>{ "handled" }, target.m_log);

    // Asking for the handler does not call it.
    AFX_CMDHANDLERINFO info = { NULL, NULL };
    EXPECT_TRUE(target.OnCmdMsg(ID_DISABLED, CN_COMMAND, NULL, &info));
    EXPECT_EQ(&target, info.pTarget);
    EXPECT_EQ(1u, target.m_log.size());
    EXPECT_FALSE(target.OnCmdMsg(ID_UNHANDLED, CN_COMMAND, NULL, &info));
    target.DestroyWindow();
}
