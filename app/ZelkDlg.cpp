#include "ZelkDlg.h"
#include "AboutDlg.h"
#include "ZelkApp.h"
#include <cstring>

BEGIN_MESSAGE_MAP(CZelkDlg, CDialog)
    ON_COMMAND(IDM_ABOUTBOX, OnAbout)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

CZelkDlg::CZelkDlg(CWnd* pParent) : CDialog(IDD_ZELK_DIALOG, pParent)
{
    m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
}

CZelkDlg::~CZelkDlg()
{
}

void CZelkDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOk);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_TAB_PAGE_CONTAINER, m_wndTabPageContainer);
}

BOOL CZelkDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    // "About Zelk..." at the end of the system menu, after a separator.
    CString strAboutMenu;
    CMenu* pSysMenu = GetSystemMenu(FALSE);
    if (pSysMenu != NULL)
    {
        if (strAboutMenu.LoadString(IDS_ABOUTBOX) && !strAboutMenu.IsEmpty())
        {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
        }
    }

    SendMessage(WM_SETICON, ICON_BIG, (LPARAM)m_hIcon);
    SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)m_hIcon);

    // With the kit's resizable dialog this is where OK and Cancel are
    // anchored to the right edge, the placement is restored from
    // "CZelkApp-resizable-dialog-positions" / "CZelkDlg-Saved-Position", the
    // size gripper is asked for, and the dialog is bound to the command
    // profile, which learns the About command and loads its saved state.

    return TRUE;
}

void CZelkDlg::OnAbout()
{
    CAboutDlg dlgAbout;
    dlgAbout.DoModal();
}

void CZelkDlg::OnPaint()
{
    if (!IsIconic())
    {
        CDialog::OnPaint();
        return;
    }
    // Minimised: the icon in the middle of the client area.
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, (WPARAM)dc.GetSafeHdc(), 0);
    int cxIcon = ::GetSystemMetrics(SM_CXICON);
    int cyIcon = ::GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    int x = (rect.Width() - cxIcon + 1) / 2;
    int y = (rect.Height() - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CZelkDlg::OnQueryDragIcon()
{
    return (HCURSOR)m_hIcon;
}
