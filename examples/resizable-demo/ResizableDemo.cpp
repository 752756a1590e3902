// ResizableDemo: a program that uses the Quarvel kit as an installed library.
//
// One resizable dialog in the Office XP theme: the kit lays out its controls
// again when it is resized (the Close and Menu buttons stay at the right
// edge, the text grows), its push buttons are the kit's themed buttons, and
// the Menu button opens one of the kit's popup menus.
//
//   ResizableDemo.exe                      runs until closed
//   ResizableDemo.exe --close-after-show   shows the dialog, resizes it,
//                                          opens the menu, closes it all and
//                                          exits with 0 when every step
//                                          worked (1 otherwise)
#include "Kit.h"
#include "resource.h"

#include <cstdio>
#include <cstring>

namespace
{
const char kProfileName[] = "ResizableDemo";
const UINT_PTR kTimerSelfTest = 1;
const UINT_PTR kTimerSelfTestEnd = 2;

// The failures of the self-test go to the standard error stream.
bool stat_Check(bool bCondition, const char* lpszWhat)
{
    if (!bCondition)
        std::fprintf(stderr, "ResizableDemo: %s\n", lpszWhat);
    return bCondition;
}
} // namespace

class CDemoDlg : public CExtResizableDialog
{
public:
    explicit CDemoDlg(bool bSelfTest) : CExtResizableDialog(IDD_DEMO), m_bSelfTest(bSelfTest) {}

    bool m_bSelfTestPassed = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CExtResizableDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDOK, m_btnClose);
        DDX_Control(pDX, IDC_MENU_BUTTON, m_btnMenu);
    }

    BOOL OnInitDialog() override
    {
        CExtResizableDialog::OnInitDialog();
        // The popup menu takes its commands' states from the profile bound
        // to the window that receives them.
        g_CommandManagerHolder->AddProfile(kProfileName, m_hWnd);

        SetAnchor(IDC_NOTE, __RDA_LT(), __RDA_RB());
        SetAnchor(IDC_MENU_BUTTON, __RDA_RT());
        SetAnchor(IDOK, __RDA_RB());
        ShowResizingGripper(true);
        // The self-test leaves the registry alone; otherwise the dialog
        // comes back where it was closed.
        if (!m_bSelfTest)
            EnableWindowStateStore("Placement", "ResizableDemo");
        else
            SetTimer(kTimerSelfTest, 300, NULL);
        return TRUE;
    }

    void OnMenuButton()
    {
        OpenMenu();
    }

    // The kit's popup menu, below the Menu button.
    bool OpenMenu()
    {
        CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
        if (!pMenu->CreatePopupMenu(m_hWnd) || !pMenu->ItemInsert(ID_DEMO_HELLO, -1, "Say &hello") ||
            !pMenu->ItemInsert(ID_DEMO_RESET, -1, "&Reset size") || !pMenu->ItemInsert(0) ||
            !pMenu->ItemInsert(ID_DEMO_EXIT, -1, "E&xit"))
        {
            delete pMenu;
            return false;
        }
        CRect rcButton;
        m_btnMenu.GetWindowRect(&rcButton);
        // Alignment 4: below the button, left edges lined up.
        if (!pMenu->TrackPopupMenu(4, rcButton.left, rcButton.bottom, &rcButton))
        {
            delete pMenu; // nothing was shown: the menu is still ours
            return false;
        }
        return true; // the kit's popup-menu site owns the menu now
    }

    void OnHello()
    {
        SetDlgItemText(IDC_NOTE, "Hello from the kit's popup menu.");
    }

    void OnReset()
    {
        SetWindowPos(NULL, 0, 0, m_sizeMinTrack.cx, m_sizeMinTrack.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void OnExit()
    {
        EndDialog(IDOK);
    }

    void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent == kTimerSelfTest)
        {
            KillTimer(kTimerSelfTest);
            m_bSelfTestPassed = RunSelfTest();
            SetTimer(kTimerSelfTestEnd, 300, NULL);
            return;
        }
        if (nIDEvent == kTimerSelfTestEnd)
        {
            KillTimer(kTimerSelfTestEnd);
            const bool bWasOpen = CExtPopupMenuWnd::IsMenuTracking();
            CExtPopupMenuWnd::CancelMenuTracking();
            m_bSelfTestPassed = stat_Check(bWasOpen, "the popup menu closed by itself") && m_bSelfTestPassed;
            EndDialog(IDOK);
            return;
        }
        CExtResizableDialog::OnTimer(nIDEvent);
    }

    // What a program that links the installed kit must find working: the
    // kit's resources, the theme, the anchor layout and the popup menu.
    bool RunSelfTest()
    {
        bool bOk = stat_Check(IsWindowVisible() != FALSE, "the dialog is not shown");
        bOk = stat_Check(::FindResourceA(::GetModuleHandleA(NULL), MAKEINTRESOURCEA(30590), (LPCSTR)RT_BITMAP) != NULL,
                         "the kit's resources are not linked") && bOk;
        CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrent();
        bOk = stat_Check(pPM != NULL && pPM->IsKindOf(RUNTIME_CLASS(CExtPaintManagerXP)),
                         "the Office XP theme is not installed") && bOk;

        // 80 pixels wider: the Close button follows the right edge.
        CRect rcDlg, rcBefore, rcAfter;
        GetWindowRect(&rcDlg);
        m_btnClose.GetWindowRect(&rcBefore);
        SetWindowPos(NULL, 0, 0, rcDlg.Width() + 80, rcDlg.Height(), SWP_NOMOVE | SWP_NOZORDER);
        m_btnClose.GetWindowRect(&rcAfter);
        bOk = stat_Check(rcAfter.left - rcBefore.left == 80 && rcAfter.Width() == rcBefore.Width(),
                         "the Close button did not follow the resized dialog") && bOk;

        bOk = stat_Check(OpenMenu(), "the popup menu did not open") && bOk;
        bOk = stat_Check(CExtPopupMenuWnd::IsMenuTracking(), "no popup menu is being tracked") && bOk;
        return bOk;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DESTROY)
            g_CommandManagerHolder->UnbindWindow(m_hWnd, true);
        return CExtResizableDialog::WindowProc(message, wParam, lParam);
    }

    DECLARE_MESSAGE_MAP()

private:
    bool m_bSelfTest;
    CExtButton m_btnClose;
    CExtButton m_btnMenu;
};

BEGIN_MESSAGE_MAP(CDemoDlg, CExtResizableDialog)
    ON_BN_CLICKED(IDC_MENU_BUTTON, OnMenuButton)
    ON_COMMAND(ID_DEMO_HELLO, OnHello)
    ON_COMMAND(ID_DEMO_RESET, OnReset)
    ON_COMMAND(ID_DEMO_EXIT, OnExit)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class CDemoApp : public CWinApp
{
public:
    CDemoApp() : CWinApp("ResizableDemo") {}

    BOOL InitInstance() override
    {
        ::InitCommonControls();
        CWinApp::InitInstance();
        const bool bSelfTest = m_lpCmdLine != NULL && std::strstr(m_lpCmdLine, "--close-after-show") != NULL;
        if (!bSelfTest)
            SetRegistryKey("Quarvel examples");
        g_PaintManagerHolder.InstallByClass(RUNTIME_CLASS(CExtPaintManagerXP));

        CDemoDlg dlg(bSelfTest);
        m_pMainWnd = &dlg;
        const INT_PTR nResult = dlg.DoModal();
        m_pMainWnd = NULL;
        if (bSelfTest)
            m_nExitCode = (nResult == IDOK && dlg.m_bSelfTestPassed) ? 0 : 1;
        return FALSE; // no message loop of our own: the process ends here
    }
};

CDemoApp theApp;
