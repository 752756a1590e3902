// Shows the kit's tab strip for the README's picture: a kit dialog holding
// a CExtTabWnd with more items than fit, so that its scroll buttons are
// active, with the strip's close button and the selected item's close
// glyph. The window stays until it is closed (tools/tab-strip-shot takes
// the picture and closes it).
#include "Kit.h"

#include <vector>

namespace
{
const UINT kIdTabs = 1001;

class CShotDlg : public CExtResizableDialog
{
protected:
    BOOL OnInitDialog() override
    {
        CExtResizableDialog::OnInitDialog();
        CRect rcClient;
        GetClientRect(&rcClient);
        CRect rcTabs(10, 10, rcClient.right - 10, 10 + 28);
        const DWORD dwTabStyle = CExtTabWnd::TWS_ORIENT_TOP | CExtTabWnd::TWS_SHOW_CLOSE |
                                 CExtTabWnd::TWS_ENABLE_CLOSE | CExtTabWnd::TWS_SHOW_HOME |
                                 CExtTabWnd::TWS_SHOW_END | CExtTabWnd::TWS_BOLD_SELECTION;
        if (!m_wndTabs.Create(this, rcTabs, kIdTabs, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, dwTabStyle))
            return TRUE;
        m_wndTabs.ModifyTabWndStyleEx(0, CExtTabWnd::TWS_EX_ITEM_CLOSE | CExtTabWnd::TWS_EX_CLOSE_ON_SELECTED);

        // Small system icons on some of the items.
        const LPCSTR icons[] = {IDI_APPLICATION, IDI_INFORMATION, NULL, IDI_WARNING, NULL, NULL, IDI_QUESTION, NULL};
        const char* texts[] = {"Home", "Insert", "Page Layout", "References", "Mailings", "Review", "View",
                               "Developer"};
        for (int i = 0; i < 8; ++i)
        {
            CExtCmdIcon icon;
            if (icons[i] != NULL)
            {
                HICON hIcon = (HICON)::LoadImageA(NULL, icons[i], IMAGE_ICON, 16, 16, LR_SHARED);
                if (hIcon != NULL)
                    icon.AssignFromHICON(hIcon, false);
            }
            m_wndTabs.ItemInsert(texts[i], icon.IsEmpty() ? NULL : &icon);
        }
        // A later item selected and scrolled into view, so that both scroll
        // directions are open.
        m_wndTabs.SelectionSet(4, true, true);
        SetAnchor(kIdTabs, __RDA_LT(), __RDA_RT());
        // Drawn as the active window, whatever else the display shows.
        ::SetForegroundWindow(m_hWnd);
        return TRUE;
    }

private:
    CExtTabWnd m_wndTabs;
};

// The dialog's template: a caption, no controls.
std::vector<WORD> stat_Template()
{
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
    DLGTEMPLATE* p = reinterpret_cast<DLGTEMPLATE*>(words.data());
    p->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_SETFONT | DS_MODALFRAME;
    p->cx = 250;
    p->cy = 36;
    words.push_back(0); // no menu
    words.push_back(0); // the dialog class
    for (const char* psz = "Tab strip"; *psz != '\0'; ++psz)
        words.push_back((WORD)*psz);
    words.push_back(0);
    words.push_back(8);
    for (const char* psz = "MS Shell Dlg"; *psz != '\0'; ++psz)
        words.push_back((WORD)*psz);
    words.push_back(0);
    return words;
}
} // namespace

class CShotApp : public CWinApp
{
public:
    BOOL InitInstance() override
    {
        ::InitCommonControls();
        CWinApp::InitInstance();
        g_PaintManagerHolder.InstallByClass(RUNTIME_CLASS(CExtPaintManagerXP));
        const std::vector<WORD> tmpl = stat_Template();
        CShotDlg dlg;
        dlg.InitModalIndirect(reinterpret_cast<const DLGTEMPLATE*>(tmpl.data()));
        m_pMainWnd = &dlg;
        dlg.DoModal();
        m_pMainWnd = NULL;
        return FALSE;
    }
};

CShotApp theApp;
