#include "ZelkDlg.h"
#include "AboutDlg.h"
#include "ZelkApp.h"

typedef CExtNCW<CExtResizableDialog> CZelkDlgBase;

BEGIN_MESSAGE_MAP(CZelkDlg, CZelkDlgBase)
    ON_COMMAND(IDM_ABOUTBOX, OnAbout)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

// Building the tab page container registers its window class, which the
// template's control 1000 needs when DoModal creates the dialog.
CZelkDlg::CZelkDlg(CWnd* pParent) : CZelkDlgBase(IDD_ZELK_DIALOG, pParent)
{
    m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
}

CZelkDlg::~CZelkDlg()
{
}

void CZelkDlg::DoDataExchange(CDataExchange* pDX)
{
    CZelkDlgBase::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOk);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_TAB_PAGE_CONTAINER, m_wndTabPageContainer);
}

BOOL CZelkDlg::OnInitDialog()
{
    CZelkDlgBase::OnInitDialog();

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
        else
            strAboutMenu.Empty();
    }

    SendMessage(WM_SETICON, ICON_BIG, (LPARAM)m_hIcon);
    SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)m_hIcon);

    // OK and Cancel keep their distance from the right and top edges and
    // their size; the container stays where the template puts it.
    SetAnchor(IDOK, CSize(100, 0), CSize(-1, -1));
    SetAnchor(IDCANCEL, CSize(100, 0), CSize(-1, -1));

    // Restores the stored placement at once (after the anchors, so a stored
    // size different from the template's lays the buttons out).
    EnableWindowStateStore(ZELK_PLACEMENT_SECTION, "CZelkDlg-Saved-Position", false);
    ShowResizingGripper(true);

    // Menus shown for this dialog (its system menu) resolve their commands
    // in the application's profile, which learns the About command's text.
    // The profile's saved state is read, never written by this program.
    g_CommandManagerHolder->BindWindow(ZELK_COMMAND_PROFILE, GetSafeHwnd());
    CExtCmdItem cmdAbout(IDM_ABOUTBOX);
    cmdAbout.m_sMenuText = strAboutMenu;
    g_CommandManagerHolder->RegisterCommand(ZELK_COMMAND_PROFILE, cmdAbout, false, NULL);
    CWinApp* pApp = AfxGetApp();
    g_CommandManagerHolder->SerializeProfileState(ZELK_COMMAND_PROFILE, pApp->m_pszRegistryKey,
                                                  pApp->m_pszProfileName, false, HKEY_CURRENT_USER, false);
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
        CZelkDlgBase::OnPaint();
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
