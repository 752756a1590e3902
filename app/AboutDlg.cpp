/*
 * Sets up the About dialog: its OK button is bound to a kit button, and on opening it hides the
 * resizing gripper and restores its stored placement.
 */
#include "AboutDlg.h"
#include "ZelkDlg.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CExtNCW<CExtResizableDialog>)
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg(CWnd* pParent) : CExtNCW<CExtResizableDialog>(IDD_ABOUTBOX, pParent)
{
}

void CAboutDlg::DoDataExchange(CDataExchange* pDX)
{
    CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOk);
}

BOOL CAboutDlg::OnInitDialog()
{
    CExtNCW<CExtResizableDialog>::OnInitDialog();
    ShowResizingGripper(false);
    // Uses the same profile section as the main dialog, under its own entry name.
    EnableWindowStateStore(ZELK_PLACEMENT_SECTION, "CAboutDlg-Saved-Position", false);
    return TRUE;
}
