// The gallery: every kit control in every state a user can see, in one
// window, for looking at the kit and for its reference pictures. See
// GalleryOptions.h for the command line.
#include "GalleryDlg.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// With --scale every window of the gallery answers for this DPI, as if it
// were shown on a screen of that scale; 0 leaves the system's answer.
UINT g_nGalleryDpi = 0;

UINT WINAPI stat_GalleryWindowDpi(HWND)
{
    return g_nGalleryDpi;
}
} // namespace

class CGalleryApp : public CWinApp
{
public:
    BOOL InitInstance() override
    {
        m_nExitCode = 0;
        std::vector<std::string> args;
        for (int i = 1; i < __argc; ++i)
            args.push_back(__argv[i] != NULL ? __argv[i] : "");
        GALLERY_OPTIONS_t options;
        std::string sError;
        if (!stat_ParseGalleryOptions(args, options, sError))
        {
            std::fprintf(stderr,
                         "gallery: %s\n"
                         "usage: Gallery [--lang LANGID] [--layout auto|ltr|rtl]\n"
                         "               [--state plain|hover|pressed|menu|expanded|gripper|tip[,...]]\n"
                         "               [--shot FILE.bmp] [--scale PERCENT]\n",
                         sError.c_str());
            m_nExitCode = 2;
            return FALSE;
        }
        if (options.m_nScalePercent != 0)
        {
            g_nGalleryDpi = (UINT)::MulDiv(96, options.m_nScalePercent, 100);
            ExtDpi_SetWindowDpiQuery(stat_GalleryWindowDpi);
        }

        ::InitCommonControls();
        CWinApp::InitInstance();
        if (options.m_nLangID != 0)
        {
            g_ResourceManagerHolder->SetCustomLanguage(true);
            g_ResourceManagerHolder->SetLangID(options.m_nLangID);
        }
        g_ResourceManagerHolder->SetLayoutRTL(options.m_nLayoutRTL);
        g_CommandManagerHolder->AddProfile(g_pszGalleryProfile, NULL, NULL);
        g_PaintManagerHolder.InstallByClass(RUNTIME_CLASS(CExtPaintManagerXP));
        CExtPopupMenuWnd::g_bMenuShadows = true;
        CExtPopupMenuWnd::g_bMenuHideRarelyUsed = true;
        CExtPopupMenuWnd::g_bMenuHighlightRarelyUsed = true;
        CExtPopupMenuWnd::g_bMenuShowTips = true;
        if (options.IsShot())
        {
            // A picture shows the end of every animation, and a collapsed
            // menu stays collapsed until the picture is taken.
            CExtPopupMenuWnd::g_nMenuAnimationType = 0;
            CExtPopupMenuWnd::g_bMenuAnimateExpanding = false;
            CExtPopupMenuWnd::g_bMenuExpandAfterDelay = false;
        }
        else
        {
            CExtPopupMenuWnd::g_nMenuAnimationType = 4; // fade
            CExtPopupMenuWnd::g_bMenuAnimateExpanding = true;
        }

        CGalleryDlg dlg(options);
        m_pMainWnd = &dlg;
        const INT_PTR nResult = dlg.DoModal();
        m_pMainWnd = NULL;
        m_nExitCode = nResult == -1 ? 1 : dlg.GetResult();
        g_CommandManagerHolder->DeleteProfile(g_pszGalleryProfile, true);
        return FALSE;
    }
};

CGalleryApp theApp;
