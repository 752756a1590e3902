// CDialog: the modal loop and its results, data exchange, idle processing,
// nested modal dialogs, and the dialog initialisation data.
#include <gtest/gtest.h>
#include "Framework.h"
#include "GdiLeak.h"
#include "WndTestUtil.h"
#include "WndTestsRes.h"
#include <string>
#include <vector>

namespace
{
// How a test dialog ends itself once it runs.
enum class EndBy
{
    // The dialog stays open until the test itself ends it.
    Nothing,
    OkButton,      // posts the OK button's click (WM_COMMAND BN_CLICKED)
    EscapeKey,     // posts WM_KEYDOWN VK_ESCAPE, which the dialog manager turns into IDCANCEL
    EndDialog77,   // EndDialog(77) from a timer
    EndInInit,     // EndDialog(IDABORT) inside OnInitDialog
};

// The dialog logs "init", "ok" and "cancel", and records at init time what tests can no longer
// query once DoModal has destroyed the window.
class CTestDlg : public CDialog
{
public:
    explicit CTestDlg(UINT nIDTemplate = IDD_WND_TEST, CWnd* pParent = NULL) : CDialog(nIDTemplate, pParent) {}

    EndBy m_endBy = EndBy::Nothing;
    std::vector<std::string> m_log;
    // DoDataExchange attaches this member to the template's OK button.
    CWnd m_btnOk;
    // When set, the exchange also asks for control 4242, which the template lacks, so the exchange
    // fails.
    BOOL m_bAttachMissing = FALSE;
    // Holds the result of the UpdateData(FALSE) call made inside OnInitDialog.
    BOOL m_bInitUpdateDataResult = TRUE;
    HWND m_hWndOkAtInit = NULL;
    // The OK button's window procedure at init, used to show that the button was subclassed.
    LONG_PTR m_okProcAtInit = 0;
    // Stays FALSE when there is no owner at all, so a TRUE value needs an owner that was enabled.
    BOOL m_bOwnerEnabledAtInit = TRUE;
    HWND m_hWndOwnerAtInit = NULL;

    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDOK, m_btnOk);
        if (m_bAttachMissing)
        {
            CWnd missing;
            DDX_Control(pDX, 4242, missing);
        }
    }

    BOOL OnInitDialog() override
    {
        m_log.push_back("init");
        CDialog::OnInitDialog();
        // The exchange result is kept rather than acted on, so a failed exchange still lets the
        // dialog run.
        m_bInitUpdateDataResult = UpdateData(FALSE);
        m_hWndOkAtInit = m_btnOk.m_hWnd;
        m_okProcAtInit = m_btnOk.m_hWnd != NULL ? ::GetWindowLongPtrA(m_btnOk.m_hWnd, GWLP_WNDPROC) : 0;
        m_hWndOwnerAtInit = ::GetWindow(m_hWnd, GW_OWNER);
        m_bOwnerEnabledAtInit = m_hWndOwnerAtInit != NULL && ::IsWindowEnabled(m_hWndOwnerAtInit);
        switch (m_endBy)
        {
        case EndBy::OkButton:
            // Posting the click makes it arrive once the modal loop runs, so it reaches OnOK
            // through normal command routing.
            PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(m_hWnd, IDOK));
            break;
        case EndBy::EscapeKey:
            PostMessage(WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            break;
        case EndBy::EndDialog77:
            // Timer 1 fires after 10 ms, and OnTimer then ends the dialog with 77.
            SetTimer(1, 10);
            break;
        case EndBy::EndInInit:
            // The dialog ends before OnInitDialog has even returned.
            EndDialog(IDABORT);
            break;
        case EndBy::Nothing:
            break;
        }
        return TRUE;
    }

    void OnOK() override
    {
        m_log.push_back("ok");
        CDialog::OnOK();
    }
    void OnCancel() override
    {
        m_log.push_back("cancel");
        CDialog::OnCancel();
    }
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent == 1)
        {
            // The timer is killed before the dialog ends so that it fires only once.
            KillTimer(1);
            EndDialog(77);
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDlg, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()
} // namespace

// The timer and init endings bypass OnOK and OnCancel, so "init" stays the last log entry for
// them.
TEST(DialogModal, DoModalReturnsHowTheDialogEnded)
{
    struct Case
    {
        EndBy endBy;
        INT_PTR nExpected;
        const char* pszLastLog;
    } cases[] = {
        { EndBy::OkButton, IDOK, "ok" },
        { EndBy::EscapeKey, IDCANCEL, "cancel" },
        { EndBy::EndDialog77, 77, "init" },
        { EndBy::EndInInit, IDABORT, "init" },
    };
    for (const Case& c : cases)
    {
        CTestDlg dlg;
        dlg.m_endBy = c.endBy;
        EXPECT_EQ(c.nExpected, dlg.DoModal());
        EXPECT_EQ(c.pszLastLog, dlg.m_log.back());
        // Both the dialog and its subclassed OK button must be detached after DoModal.
        EXPECT_EQ(nullptr, dlg.m_hWnd);
        EXPECT_EQ(nullptr, dlg.m_btnOk.m_hWnd);
    }
}

TEST(DialogModal, MissingTemplateGivesMinusOneAndNoWindow)
{
    // The count of the thread's windows shows that a failed load leaves no window behind.
    const int nWindowsBefore = CountThreadWindows();
    CTestDlg dlg(IDD_WND_MISSING);
    EXPECT_EQ(-1, dlg.DoModal());
    // OnInitDialog never ran, because no dialog window was made.
    EXPECT_TRUE(dlg.m_log.empty());
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    EXPECT_EQ(nWindowsBefore, CountThreadWindows());

    CTestDlg modeless(IDD_WND_MISSING);
    EXPECT_FALSE(modeless.Create(IDD_WND_MISSING));
    EXPECT_EQ(nWindowsBefore, CountThreadWindows());
}

TEST(DialogDataExchange, DdxControlAttachesTheTemplateControlToItsMember)
{
    CTestDlg dlg;
    dlg.m_endBy = EndBy::OkButton;
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_NE(nullptr, dlg.m_hWndOkAtInit);
    // The attached button's window procedure is the framework's, which shows that DDX_Control
    // subclassed it.
    EXPECT_EQ((LONG_PTR)&AfxWndProc, dlg.m_okProcAtInit);
    EXPECT_TRUE(dlg.m_bInitUpdateDataResult);

    // A control the template does not have: the exchange fails, the dialog runs on.
    CTestDlg broken;
    broken.m_bAttachMissing = TRUE;
    broken.m_endBy = EndBy::EndDialog77;
    // The failed exchange does not stop the dialog, which still ends through its timer.
    EXPECT_EQ(77, broken.DoModal());
    EXPECT_FALSE(broken.m_bInitUpdateDataResult);
}

TEST(DialogDataExchange, TextAndCheckGoBothWays)
{
    // A local dialog that exchanges an int through the edit control and a check state through the
    // check box.
    struct CValuesDlg : public CDialog
    {
        CValuesDlg() : CDialog(IDD_WND_TEST) {}
        void DoDataExchange(CDataExchange* pDX) override
        {
            DDX_Text(pDX, IDC_WND_EDIT, m_nValue);
            DDX_Check(pDX, IDC_WND_CHECK, m_nCheck);
        }
        int m_nValue = 0;
        int m_nCheck = 0;
    } dlg;
    ASSERT_TRUE(dlg.Create(IDD_WND_TEST));
    dlg.m_nValue = -250;
    dlg.m_nCheck = 1;
    // UpdateData(FALSE) writes the members into the controls, and UpdateData(TRUE) below reads
    // them back.
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    CString strText;
    dlg.GetDlgItemText(IDC_WND_EDIT, strText);
    EXPECT_STREQ("-250", strText);
    EXPECT_EQ((UINT)BST_CHECKED, dlg.IsDlgButtonChecked(IDC_WND_CHECK));

    // The spaces around the number are accepted when it is parsed.
    dlg.SetDlgItemText(IDC_WND_EDIT, " 123 ");
    dlg.CheckDlgButton(IDC_WND_CHECK, BST_UNCHECKED);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(123, dlg.m_nValue);
    EXPECT_EQ(0, dlg.m_nCheck);

    // Letters, trailing garbage, an empty field and an int overflow are all refused, and the
    // member keeps 123.
    for (const char* pszBad : { "abc", "12x", "", "99999999999" })
    {
        dlg.SetDlgItemText(IDC_WND_EDIT, pszBad);
        EXPECT_FALSE(dlg.UpdateData(TRUE)) << pszBad;
        EXPECT_EQ(123, dlg.m_nValue) << pszBad;
    }
    dlg.DestroyWindow();
}

TEST(DialogModeless, CreateEndAndDestroy)
{
    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_WND_TEST));
    EXPECT_EQ(std::vector<std::string>{ "init" }, dlg.m_log);
    EXPECT_NE(nullptr, dlg.m_btnOk.m_hWnd);
    // GetDefID puts DC_HASDEFID in the high word and the default button's ID in the low word.
    EXPECT_EQ(MAKELONG(IDOK, DC_HASDEFID), (LONG)dlg.GetDefID());
    dlg.SetDefID(IDCANCEL);
    EXPECT_EQ(IDCANCEL, LOWORD(dlg.GetDefID()));

    CRect rect(0, 0, 4, 8);
    // Even a 4x8 dialog-unit rectangle maps to a positive pixel size.
    dlg.MapDialogRect(&rect);
    EXPECT_GT(rect.right, 0);
    EXPECT_GT(rect.bottom, 0);

    dlg.GotoDlgCtrl(dlg.GetDlgItem(IDCANCEL));
    EXPECT_EQ(::GetDlgItem(dlg.m_hWnd, IDCANCEL), ::GetFocus());

    // On a modeless dialog EndDialog only hides the window, so DestroyWindow is still needed and
    // succeeds.
    dlg.EndDialog(IDCANCEL);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_EQ(nullptr, dlg.m_hWnd);
}

// ---------------------------------------------------------------------------
// The modal loop's idle processing and nested dialogs

namespace
{
class CIdleOwner : public CWnd
{
public:
    // Records each WM_ENTERIDLE, with wParam as the idle source and lParam as the window that is
    // idle.
    LRESULT OnEnterIdle(WPARAM wParam, LPARAM lParam)
    {
        ++m_nEnterIdle;
        m_wParam = wParam;
        m_hWndIdle = (HWND)lParam;
        return 0;
    }
    int m_nEnterIdle = 0;
    WPARAM m_wParam = 0;
    HWND m_hWndIdle = NULL;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIdleOwner, CWnd)
    ON_MESSAGE(WM_ENTERIDLE, OnEnterIdle)
END_MESSAGE_MAP()

class CKickIdleDlg : public CTestDlg
{
public:
    // lParam is the idle count; returning nonzero for counts 0 and 1 asks for more rounds, and at
    // 2 the call posts Cancel and returns 0.
    LRESULT OnKickIdle(WPARAM, LPARAM lParam)
    {
        m_counts.push_back((LONG)lParam);
        // Asks for two more idle rounds, then ends.
        if (lParam == 2)
            PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return lParam < 2;
    }
    std::vector<LONG> m_counts;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKickIdleDlg, CTestDlg)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()
} // namespace

TEST(DialogIdle, ModalLoopSendsEnterIdleToTheOwnerAndRunsTheAppIdle)
{
    // The test application counts its idle calls and the highest idle count it was given.
    CWndTestApp app;
    CIdleOwner owner;
    ASSERT_TRUE(CreateTestPopup(owner));
    CKickIdleDlg dlg;
    // Setting the parent directly makes the popup the dialog's owner.
    dlg.m_pParentWnd = &owner;

    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_GE(owner.m_nEnterIdle, 1);
    EXPECT_EQ((WPARAM)MSGF_DIALOGBOX, owner.m_wParam);
    EXPECT_EQ(dlg.m_hWndOwnerAtInit, owner.m_hWnd);
    EXPECT_NE(nullptr, owner.m_hWndIdle);
    // The dialog's idle rounds count up while it asks for more.
    ASSERT_GE(dlg.m_counts.size(), 3u);
    // The first three idle rounds must be counted 0, 1 and 2, in that order.
    EXPECT_EQ(std::vector<LONG>({ 0, 1, 2 }), std::vector<LONG>(dlg.m_counts.begin(), dlg.m_counts.begin() + 3));
    // The application's idle processing ran, up to the temporary-object clean-up.
    EXPECT_GE(app.m_nIdleCalls, 2);
    EXPECT_GE(app.m_nMaxIdleCount, 1);
    // The owner was disabled while the dialog ran and is enabled again.
    EXPECT_FALSE(dlg.m_bOwnerEnabledAtInit);
    EXPECT_TRUE(owner.IsWindowEnabled());
    owner.DestroyWindow();
}

namespace
{
// Opens a second modal dialog from a command of the first, the way the main
// dialog opens its About dialog.
class COuterDlg : public CTestDlg
{
public:
    // Runs a second modal loop from inside the outer dialog's command handler, records how the
    // inner dialog saw its owner, then ends the outer dialog with IDOK.
    void OnOpenInner()
    {
        CTestDlg inner;
        inner.m_endBy = EndBy::OkButton;
        m_nInnerResult = inner.DoModal();
        m_hWndInnerOwner = inner.m_hWndOwnerAtInit;
        m_bOuterEnabledInInner = inner.m_bOwnerEnabledAtInit;
        // Read after the inner DoModal returns, so it shows whether the outer dialog was enabled
        // again.
        m_bOuterEnabledAfter = IsWindowEnabled();
        EndDialog(IDOK);
    }
    INT_PTR m_nInnerResult = 0;
    HWND m_hWndInnerOwner = NULL;
    BOOL m_bOuterEnabledInInner = TRUE;
    BOOL m_bOuterEnabledAfter = FALSE;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COuterDlg, CTestDlg)
    ON_COMMAND(ID_APP_ABOUT, OnOpenInner)
END_MESSAGE_MAP()
} // namespace

TEST(DialogModal, NestedDialogIsOwnedByTheMainWindowAndDisablesIt)
{
    CWndTestApp app;
    COuterDlg outer;
    // With the outer dialog as the main window, the inner dialog, which has no parent, is owned by
    // it.
    app.m_pMainWnd = &outer;
    // The posted command reaches OnOpenInner once the outer modal loop runs.
    CDeferredCall post([&outer] { outer.PostMessage(WM_COMMAND, ID_APP_ABOUT, 0); });

    EXPECT_EQ(IDOK, outer.DoModal());
    EXPECT_EQ(IDOK, outer.m_nInnerResult);
    EXPECT_NE(nullptr, outer.m_hWndInnerOwner);
    EXPECT_FALSE(outer.m_bOuterEnabledInInner);
    EXPECT_TRUE(outer.m_bOuterEnabledAfter);
    // The main window's destruction cleared the application's pointer.
    EXPECT_EQ(nullptr, app.m_pMainWnd);
}

// ---------------------------------------------------------------------------
// The dialog's own window procedure and command routing

namespace
{
// A layer that overrides WindowProc, as the kit's dialog templates do.
class CLayeredDlg : public CTestDlg
{
public:
    // Logs around WM_INITDIALOG so the test can see whether OnInitDialog ran inside this
    // override's call to the base.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_INITDIALOG)
            m_log.push_back("layer before");
        LRESULT lResult = CTestDlg::WindowProc(message, wParam, lParam);
        if (message == WM_INITDIALOG)
            m_log.push_back("layer after");
        return lResult;
    }
};

// An application that handles ID_HELP, so that commands no dialog handles can be counted.
class CHelpApp : public CWndTestApp
{
public:
    void OnHelpCommand() { ++m_nHelp; }
    int m_nHelp = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHelpApp, CWndTestApp)
    ON_COMMAND(ID_HELP, OnHelpCommand)
END_MESSAGE_MAP()
} // namespace

TEST(DialogMessages, InitDialogRunsInsideTheWindowProcedureOfEveryLayer)
{
    CLayeredDlg dlg;
    dlg.m_endBy = EndBy::EndDialog77;
    EXPECT_EQ(77, dlg.DoModal());
    std::vector<std::string> expected = { "layer before", "init", "layer after" };
    // The order shows that OnInitDialog ran between the layer's before and after steps.
    EXPECT_EQ(expected, dlg.m_log);
}

TEST(DialogMessages, UnhandledCommandsGoOnToTheApplication)
{
    CHelpApp app;
    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_WND_TEST));
    // CTestDlg has no ID_HELP handler, so the command goes on to the application.
    dlg.SendMessage(WM_COMMAND, ID_HELP, 0);
    EXPECT_EQ(1, app.m_nHelp);
    dlg.DestroyWindow();
}

TEST(DialogInitData, ListStringsAreAddedAndBadRecordsStop)
{
    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_WND_TEST));

    // Records: id, message, length, data; a zero id ends them.
    auto record = [](std::vector<BYTE>& data, WORD nID, WORD nMsg, const char* psz, DWORD nLen) {
        // Each record starts with the control ID and the message as little-endian WORDs.
        data.insert(data.end(), { LOBYTE(nID), HIBYTE(nID), LOBYTE(nMsg), HIBYTE(nMsg) });
        // The length follows as a little-endian DWORD.
        for (int i = 0; i < 4; ++i)
            data.push_back((BYTE)(nLen >> (8 * i)));
        // The length includes the terminating zero, so "first" takes 6 bytes.
        data.insert(data.end(), psz, psz + nLen);
    };
    std::vector<BYTE> data;
    record(data, IDC_WND_COMBO, CB_ADDSTRING, "first", 6);
    record(data, IDC_WND_COMBO, 0x0403, "second", 7);  // the old code of CB_ADDSTRING
    // An unknown message is skipped, so only two strings reach the combo box.
    record(data, IDC_WND_COMBO, WM_USER + 99, "skipped", 8);
    // A zero ID ends the list of records.
    data.insert(data.end(), { 0, 0 });
    EXPECT_TRUE(dlg.ExecuteDlgInit(data.data()));
    EXPECT_EQ(2, dlg.SendDlgItemMessage(IDC_WND_COMBO, CB_GETCOUNT));

    // A string that does not end inside its record is refused.
    std::vector<BYTE> bad;
    // The length 4 leaves out the terminating zero of "open".
    record(bad, IDC_WND_COMBO, CB_ADDSTRING, "open", 4);
    bad.insert(bad.end(), { 0, 0 });
    EXPECT_FALSE(dlg.ExecuteDlgInit(bad.data()));
    // The refused record adds nothing, and the count stays at 2.
    EXPECT_EQ(2, dlg.SendDlgItemMessage(IDC_WND_COMBO, CB_GETCOUNT));
    dlg.DestroyWindow();
}

TEST(DialogModal, DialogIsCentredOverItsOwner)
{
    CWnd owner;
    // The owner spans 100..700 by 100..600, so its centre is (400,350).
    ASSERT_TRUE(owner.CreateEx(0, NULL, "owner", WS_POPUP | WS_VISIBLE, 100, 100, 600, 500, NULL, NULL));
    CTestDlg dlg(IDD_WND_TEST, &owner);
    CRect rcDlg;
    // The call measures the dialog while it is shown, then ends it with 77.
    CDeferredCall measure([&dlg, &rcDlg] {
        dlg.GetWindowRect(&rcDlg);
        dlg.EndDialog(77);
    });
    EXPECT_EQ(77, dlg.DoModal());
    // Fired confirms that the measurement ran before DoModal returned.
    ASSERT_TRUE(measure.Fired());
    EXPECT_NEAR(400, rcDlg.CenterPoint().x, 1);
    EXPECT_NEAR(350, rcDlg.CenterPoint().y, 1);
    owner.DestroyWindow();
}
