#include "ZelkApp.h"
#include "ZelkDlg.h"
#include <cstdlib>
#include <cstring>

BEGIN_MESSAGE_MAP(CZelkApp, CWinApp)
    ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

CZelkApp::CZelkApp()
{
}

CZelkApp::~CZelkApp()
{
}

BOOL CZelkApp::OnIdle(LONG lCount)
{
    if (::GetModuleHandleA("COMCTL32.DLL") == NULL)
        ::InitCommonControls();
    return CWinApp::OnIdle(lCount);
}

BOOL CZelkApp::InitInstance()
{
    // The kit is set up before any window exists: the command profile the
    // main dialog binds itself to, the Office XP theme every kit window
    // paints with, and the popup-menu options. The options are assigned even
    // though they are the kit's defaults, so that this program keeps its
    // menus whatever another build of the kit starts with.
    g_CommandManagerHolder->AddProfile(ZELK_COMMAND_PROFILE, NULL, NULL);
    g_PaintManagerHolder.InstallByClass(RUNTIME_CLASS(CExtPaintManagerXP));
    CExtPopupMenuWnd::g_bMenuShadows = true;
    CExtPopupMenuWnd::g_bMenuHideRarelyUsed = true;
    CExtPopupMenuWnd::g_bMenuHighlightRarelyUsed = true;
    CExtPopupMenuWnd::g_bMenuShowTips = true;
    CExtPopupMenuWnd::g_bMenuAnimateExpanding = true;
    CExtPopupMenuWnd::g_bMenuInWorkArea = true;
    CExtPopupMenuWnd::g_nMenuAnimationType = m_nMenuAnimationType;

    // The common controls are initialised once the main dialog is up and
    // painted (OnIdle): loading their library registers their window classes,
    // which the main dialog does not use, and takes a good part of the start.
    // A control of the library made before then binds it on its first call.
    CWinApp::InitInstance();
    AfxEnableControlContainer();

    // Settings live below HKEY_CURRENT_USER\Software\Zelk\Zelk.
    SetRegistryKey("Zelk");
    ::free((void*)m_pszProfileName);
    m_pszProfileName = ::_strdup("Zelk");

    CZelkDlg dlg;
    m_pMainWnd = &dlg;
    // A dialog that could not be made at all (-1) must not look like a
    // normal run to whoever started the program: the process then ends with
    // a non-zero exit code. Closing the dialog in any way ends with 0.
    m_nExitCode = (dlg.DoModal() == -1) ? 1 : 0;

    // No message loop of our own: the process ends here.
    return FALSE;
}
