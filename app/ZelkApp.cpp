#include "ZelkApp.h"
#include "ZelkDlg.h"
#include <cstdlib>
#include <cstring>

BEGIN_MESSAGE_MAP(CZelkApp, CWinApp)
    ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

// The one application object.
CZelkApp theApp;

CZelkApp::CZelkApp()
{
}

CZelkApp::~CZelkApp()
{
}

BOOL CZelkApp::InitInstance()
{
    // The kit is set up here, before any window exists: the command profile
    // "CZelkApp-command-manager-profile", the Office XP theme and the
    // popup-menu options.

    ::InitCommonControls();
    CWinApp::InitInstance();
    AfxEnableControlContainer();

    // Settings live below HKEY_CURRENT_USER\Software\Zelk\Zelk.
    SetRegistryKey("Zelk");
    ::free((void*)m_pszProfileName);
    m_pszProfileName = ::_strdup("Zelk");

    CZelkDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();

    // No message loop of our own: the process ends here.
    return FALSE;
}
