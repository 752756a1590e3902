// Zelk's main dialog in a program of its own that sets the kit up as Zelk
// does, except that popup menus open without animation: the system menu
// benchmark compares its Alt+Space with that of the plain dialog, where
// the system's menu has no animation either. The dialog and its resources
// are Zelk's own (app/ZelkDlg.cpp, app/AboutDlg.cpp, app/Zelk.rc).
#include "../../app/ZelkDlg.h"

namespace
{
class CZelkAnimationOffApp : public CWinApp
{
public:
    BOOL InitInstance() override
    {
        g_CommandManagerHolder->AddProfile(ZELK_COMMAND_PROFILE, NULL, NULL);
        g_PaintManagerHolder.InstallByClass(RUNTIME_CLASS(CExtPaintManagerXP));
        CExtPopupMenuWnd::g_bMenuShadows = true;
        CExtPopupMenuWnd::g_bMenuHideRarelyUsed = true;
        CExtPopupMenuWnd::g_bMenuHighlightRarelyUsed = true;
        CExtPopupMenuWnd::g_bMenuShowTips = true;
        CExtPopupMenuWnd::g_bMenuAnimateExpanding = true;
        CExtPopupMenuWnd::g_bMenuInWorkArea = true;
        CExtPopupMenuWnd::g_nMenuAnimationType = 0; // "(none)"
        ::InitCommonControls();
        CWinApp::InitInstance();
        AfxEnableControlContainer();
        SetRegistryKey("Zelk");
        ::free((void*)m_pszProfileName);
        m_pszProfileName = ::_strdup("Zelk");

        CZelkDlg dlg;
        m_pMainWnd = &dlg;
        m_nExitCode = (dlg.DoModal() == -1) ? 1 : 0;
        return FALSE;
    }
};

CZelkAnimationOffApp theApp;
} // namespace
