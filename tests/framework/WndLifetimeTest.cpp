// Windows that delete themselves while their own messages are being
// dispatched, modal loops whose window goes away, nested modal dialogs over
// an owner that is disabled already, and the order in which a parent and a
// child control see the notifications about the control.
#include <gtest/gtest.h>
#include "Framework.h"
#include "WndTestUtil.h"
#include "WndTestsRes.h"
#include <string>
#include <vector>

namespace
{
const UINT ID_SELF_DESTROY = 0x8101;

std::vector<std::string> g_log;

// A popup that deletes itself in PostNcDestroy. A command handler destroys
// the window and declines the command (an _EX handler answering FALSE), and
// the layered WindowProc looks at the object after the base returned.
class CSelfDeletingWnd : public CWnd
{
public:
    ~CSelfDeletingWnd() override { g_log.push_back("deleted"); }

    std::string m_name = "wnd";

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        if (message == WM_CLOSE || message == WM_COMMAND)
            g_log.push_back("after:" + m_name + (m_hWnd == NULL ? ":gone" : ":alive"));
        return lResult;
    }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            g_log.push_back("default");
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
    BOOL OnSelfDestroy(UINT)
    {
        DestroyWindow();
        g_log.push_back("handler:" + m_name);
        return FALSE;
    }
    void PostNcDestroy() override
    {
        g_log.push_back("postncdestroy");
        delete this;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfDeletingWnd, CWnd)
    ON_COMMAND_EX(ID_SELF_DESTROY, OnSelfDestroy)
END_MESSAGE_MAP()
} // namespace

TEST(WndLifetime, AWindowDestroyedInItsOwnHandlerIsDeletedWhenItsDispatchIsOver)
{
    // The declining handler: no default processing for a window that is
    // gone, and the object outlives the handler and the layer above it.
    g_log.clear();
    CSelfDeletingWnd* pWnd = new CSelfDeletingWnd;
    ASSERT_TRUE(CreateTestPopup(*pWnd));
    HWND hWnd = pWnd->m_hWnd;
    ::SendMessageA(hWnd, WM_COMMAND, ID_SELF_DESTROY, 0);
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ((std::vector<std::string>{"handler:wnd", "after:wnd:gone", "postncdestroy", "deleted"}), g_log);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));

    // WM_CLOSE: the default procedure destroys the window from inside the
    // base WindowProc; the layer runs before the object goes.
    g_log.clear();
    pWnd = new CSelfDeletingWnd;
    pWnd->m_name = "closing";
    ASSERT_TRUE(CreateTestPopup(*pWnd));
    hWnd = pWnd->m_hWnd;
    ::SendMessageA(hWnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ((std::vector<std::string>{"after:closing:gone", "postncdestroy", "deleted"}), g_log);

    // Destroyed from outside any of its messages: deleted before
    // DestroyWindow returns, as always.
    g_log.clear();
    pWnd = new CSelfDeletingWnd;
    ASSERT_TRUE(CreateTestPopup(*pWnd));
    ::DestroyWindow(pWnd->m_hWnd);
    EXPECT_EQ((std::vector<std::string>{"postncdestroy", "deleted"}), g_log);
}

// ---------------------------------------------------------------------------
// Modal loops

namespace
{
class CModelessSelfDeletingDlg : public CDialog
{
public:
    CModelessSelfDeletingDlg() : CDialog(IDD_WND_TEST) {}
    ~CModelessSelfDeletingDlg() override { g_log.push_back("deleted"); }
    void PostNcDestroy() override { delete this; }
    // Cancel ends the loop with 5 and destroys the window at once.
    BOOL m_bEndLoopFirst = FALSE;
    void OnCancel() override
    {
        if (m_bEndLoopFirst)
            EndModalLoop(5);
        DestroyWindow();
    }
};
} // namespace

TEST(WndModalLifetime, AModalLoopWhoseSelfDeletingWindowGoesReturnsWithoutTouchingIt)
{
    for (BOOL bEndLoopFirst : {FALSE, TRUE})
    {
        g_log.clear();
        CModelessSelfDeletingDlg* pDlg = new CModelessSelfDeletingDlg;
        pDlg->m_bEndLoopFirst = bEndLoopFirst;
        ASSERT_TRUE(pDlg->Create(IDD_WND_TEST));
        HWND hDlg = pDlg->m_hWnd;
        CDeferredCall cancel([hDlg]() { ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0); });
        const int nResult = pDlg->RunModalLoop(MLF_NOIDLEMSG);
        EXPECT_EQ(bEndLoopFirst ? 5 : -1, nResult);
        EXPECT_FALSE(::IsWindow(hDlg));
        EXPECT_EQ(std::vector<std::string>{"deleted"}, g_log);
    }
}

namespace
{
// A modal dialog that runs fn once its loop is idle, then ends with 1.
class CRunningDlg : public CDialog
{
public:
    explicit CRunningDlg(CWnd* pParent) : CDialog(IDD_WND_TEST, pParent) {}
    std::function<void()> m_fn;
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetTimer(1, 10, NULL);
        return TRUE;
    }
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent != 1)
            return;
        KillTimer(1);
        if (m_fn)
            m_fn();
        EndDialog(1);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRunningDlg, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()
} // namespace

TEST(WndModalLifetime, ANestedDialogOverAnOwnerDisabledByAnOuterOneLeavesItDisabled)
{
    CWnd owner;
    ASSERT_TRUE(CreateTestPopup(owner, "owner"));
    CRunningDlg outer(&owner);
    BOOL bDisabledInOuter = FALSE, bDisabledAfterInner = FALSE;
    INT_PTR nInner = 0;
    outer.m_fn = [&]() {
        bDisabledInOuter = !owner.IsWindowEnabled();
        CRunningDlg inner(&owner);
        nInner = inner.DoModal();
        bDisabledAfterInner = !owner.IsWindowEnabled();
    };
    EXPECT_EQ(1, outer.DoModal());
    EXPECT_EQ(1, nInner);
    EXPECT_TRUE(bDisabledInOuter);
    EXPECT_TRUE(bDisabledAfterInner);
    // The outer dialog disabled the owner: it enables it again.
    EXPECT_TRUE(owner.IsWindowEnabled());
    owner.DestroyWindow();
}

TEST(WndModalLifetime, DoModalOnARunningDialogIsRefusedAndLeavesItRunning)
{
    CRunningDlg dlg(NULL);
    ASSERT_TRUE(dlg.Create(IDD_WND_TEST));
    HWND hDlg = dlg.m_hWnd;
    EXPECT_EQ(-1, dlg.DoModal());
    EXPECT_EQ(hDlg, dlg.m_hWnd);
    EXPECT_TRUE(::IsWindow(hDlg));

    // Nor may a dialog run modally twice at once.
    CRunningDlg modal(NULL);
    INT_PTR nAgain = 0;
    HWND hModalInside = NULL;
    modal.m_fn = [&]() {
        hModalInside = modal.m_hWnd;
        nAgain = modal.DoModal();
        EXPECT_TRUE(::IsWindow(hModalInside));
    };
    EXPECT_EQ(1, modal.DoModal());
    EXPECT_EQ(-1, nAgain);
    dlg.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Reflection order and command routing

namespace
{
const UINT IDC_ORDER_CHILD = 700;
const UINT ID_OWNER_COMMAND = 0x8201;
const UINT ID_OWNER_SYSCOMMAND = 0xF201;

class COrderChild : public CWnd
{
public:
    HBRUSH m_hbr = NULL;
    HBRUSH CtlColor(CDC*, UINT)
    {
        g_log.push_back("child-ctlcolor");
        return m_hbr;
    }
    void DrawItem(LPDRAWITEMSTRUCT) { g_log.push_back("child-drawitem"); }
    LRESULT OnReflectedScroll(WPARAM, LPARAM)
    {
        g_log.push_back("child-scroll");
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COrderChild, CWnd)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_DRAWITEM_REFLECT()
    ON_MESSAGE(WM_REFLECT_BASE + WM_HSCROLL, OnReflectedScroll)
END_MESSAGE_MAP()

// The parent's handlers call the base (which reflects) when m_bCallBase.
class COrderParent : public CWnd
{
public:
    BOOL m_bCallBase = TRUE;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        g_log.push_back("parent-ctlcolor");
        return m_bCallBase ? CWnd::OnCtlColor(pDC, pWnd, nCtlColor) : NULL;
    }
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDIS)
    {
        g_log.push_back("parent-drawitem");
        if (m_bCallBase)
            CWnd::OnDrawItem(nIDCtl, lpDIS);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COrderParent, CWnd)
    ON_WM_CTLCOLOR()
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()
} // namespace

TEST(WndReflection, TheParentsHandlerRunsFirstAndItsBaseReflectsToTheControl)
{
    COrderParent parent;
    ASSERT_TRUE(CreateTestPopup(parent));
    COrderChild child;
    ASSERT_TRUE(child.SubclassWindow(::CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10,
                                                       80, 24, parent.m_hWnd, (HMENU)(UINT_PTR)IDC_ORDER_CHILD,
                                                       ::GetModuleHandleA(NULL), NULL)));
    HBRUSH hbr = ::CreateSolidBrush(RGB(1, 2, 3));
    child.m_hbr = hbr;
    HDC hDC = ::GetDC(child.m_hWnd);
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = IDC_ORDER_CHILD;
    dis.hwndItem = child.m_hWnd;
    dis.hDC = hDC;

    g_log.clear();
    EXPECT_EQ((LRESULT)hbr, parent.SendMessage(WM_CTLCOLORBTN, (WPARAM)hDC, (LPARAM)child.m_hWnd));
    parent.SendMessage(WM_DRAWITEM, IDC_ORDER_CHILD, (LPARAM)&dis);
    EXPECT_EQ((std::vector<std::string>{"parent-ctlcolor", "child-ctlcolor", "parent-drawitem", "child-drawitem"}),
              g_log);

    // A handler that does not pass the message on keeps it from the control.
    g_log.clear();
    parent.m_bCallBase = FALSE;
    EXPECT_EQ(0, parent.SendMessage(WM_CTLCOLORBTN, (WPARAM)hDC, (LPARAM)child.m_hWnd));
    parent.SendMessage(WM_DRAWITEM, IDC_ORDER_CHILD, (LPARAM)&dis);
    EXPECT_EQ((std::vector<std::string>{"parent-ctlcolor", "parent-drawitem"}), g_log);

    // Without a handler of the parent the control is asked directly.
    g_log.clear();
    parent.SendMessage(WM_HSCROLL, SB_LINEDOWN, (LPARAM)child.m_hWnd);
    EXPECT_EQ(std::vector<std::string>{"child-scroll"}, g_log);

    ::ReleaseDC(child.m_hWnd, hDC);
    parent.DestroyWindow();
    ::DeleteObject(hbr);
}

namespace
{
class COwnerDlg : public CDialog
{
public:
    COwnerDlg() : CDialog(IDD_WND_TEST) {}
    void OnOwnerCommand() { g_log.push_back("owner-command"); }
    void OnOwnerSysCommand() { g_log.push_back("owner-syscommand"); }
    void OnOwnerEditChange() { g_log.push_back("owner-editchange"); }
    void OnOwnerUpdate(CCmdUI* pCmdUI)
    {
        g_log.push_back("owner-update");
        pCmdUI->Enable(FALSE);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnerDlg, CDialog)
    ON_COMMAND(ID_OWNER_COMMAND, OnOwnerCommand)
    ON_COMMAND(ID_OWNER_SYSCOMMAND, OnOwnerSysCommand)
    ON_EN_CHANGE(IDC_WND_EDIT, OnOwnerEditChange)
    ON_UPDATE_COMMAND_UI(ID_OWNER_COMMAND, OnOwnerUpdate)
END_MESSAGE_MAP()
} // namespace

TEST(WndCommandRouting, ANestedDialogPassesCommandsItDoesNotHandleToItsOwner)
{
    COwnerDlg outer;
    ASSERT_TRUE(outer.Create(IDD_WND_TEST));
    CDialog inner(IDD_WND_TEST, &outer);
    ASSERT_TRUE(inner.Create(IDD_WND_TEST, &outer));
    ASSERT_EQ(outer.m_hWnd, ::GetParent(inner.m_hWnd));

    // A command (a menu item, an accelerator) reaches the owner, after its
    // update handler was asked; the update disables it, so it does nothing.
    g_log.clear();
    inner.SendMessage(WM_COMMAND, ID_OWNER_COMMAND, 0);
    EXPECT_EQ(std::vector<std::string>{"owner-update"}, g_log);
    g_log.clear();
    EXPECT_TRUE(inner.OnCmdMsg(ID_OWNER_COMMAND, CN_COMMAND, NULL, NULL));
    EXPECT_EQ(std::vector<std::string>{"owner-command"}, g_log);

    // System commands and control notifications stay with the dialog.
    g_log.clear();
    EXPECT_FALSE(inner.OnCmdMsg(ID_OWNER_SYSCOMMAND, CN_COMMAND, NULL, NULL));
    HWND hEdit = ::GetDlgItem(inner.m_hWnd, IDC_WND_EDIT);
    ASSERT_NE(nullptr, hEdit);
    inner.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WND_EDIT, EN_CHANGE), (LPARAM)hEdit);
    EXPECT_TRUE(g_log.empty());

    inner.DestroyWindow();
    outer.DestroyWindow();
}
