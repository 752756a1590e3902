// CExtResPP and CExtResPS: property-sheet fonts, page template preparation
// and the sheet's page array.
#include "resources/ResPP.h"
#include "resources/ResDlg.h"
#include "resources/ResourceManager.h"
#include "theme/PaintManager.h"
#include <cstring>

// Gives property pages and sheets the kit's template handling. The common-controls library's
// property-sheet and wizard fonts are read once per process and kept in face blocks that are freed
// at exit. CExtResPS::BuildPropPageArray marks each CExtResPP as wizard or not and calls its
// PreparePage, which finds the template through the resource manager, runs PrepareTemplate and
// points the page at the result; other pages pass through unchanged. A rewritten template belongs
// to its page until the next preparation or the page's destruction, so pages must stay alive while
// the sheet uses their descriptions.
IMPLEMENT_DYNAMIC(CExtResPP, CPropertyPage)
IMPLEMENT_DYNAMIC(CExtResPS, CPropertySheet)

namespace
{
// [0] property pages, [1] wizard pages.
FAKE_PROPPAGEFONTINFO g_arrPropPageFont[2] = {{NULL, 0, false}, {NULL, 0, false}};

// Frees the face blocks at process exit.
struct PROPPAGEFONT_CLEANUP_t
{
    // Runs at static destruction; until then the cached faces stay allocated.
    ~PROPPAGEFONT_CLEANUP_t()
    {
        for (FAKE_PROPPAGEFONTINFO& info : g_arrPropPageFont)
            if (info.m_hFaceName != NULL)
            {
                ::GlobalFree(info.m_hFaceName);
                info.m_hFaceName = NULL;
            }
    }
} g_PropPageFontCleanup;

void stat_QueryPropSheetFont(FAKE_PROPPAGEFONTINFO& info, BOOL bWizard)
{
    // GetModuleHandleA does not load the library, so no query happens before other code has loaded
    // it.
    HMODULE hComCtl = ::GetModuleHandleA("COMCTL32.DLL");
    if (hComCtl == NULL)
        return; // asked again once the library is loaded
    // Marked before the lookup, so a library without the resource or font is not searched again;
    // only a missing library is retried.
    info.m_bQueried = true;
    // The font is read from the library's own sheet or wizard dialog, in the resource manager's
    // fallback language.
    HRSRC hResource = ::FindResourceExA(hComCtl, (LPCSTR)RT_DIALOG, MAKEINTRESOURCEA(bWizard ? 1020 : 1006),
                                        g_ResourceManagerHolder->GetFallbackLangID());
    const DLGTEMPLATE* pTemplate = CExtResDlg::stat_LockTemplate(hComCtl, hResource);
    CString strFace;
    WORD wSize = 0;
    if (pTemplate == NULL || !CDialogTemplate::GetFont(pTemplate, strFace, wSize))
        return;
    // The extra byte keeps the terminating zero that stat_GetPropSheetFont needs when it reads the
    // block back as a string.
    const size_t nBytes = (size_t)strFace.GetLength() + 1;
    HGLOBAL hFace = ::GlobalAlloc(GMEM_MOVEABLE, nBytes);
    void* pFace = hFace != NULL ? ::GlobalLock(hFace) : NULL;
    if (pFace == NULL)
    {
        if (hFace != NULL)
            ::GlobalFree(hFace);
        return;
    }
    std::memcpy(pFace, strFace.GetString(), nBytes);
    ::GlobalUnlock(hFace);
    info.m_hFaceName = hFace;
    info.m_wFontSize = wSize;
}
} // namespace

// ---------------------------------------------------------------------------
// CExtResPP
// ---------------------------------------------------------------------------

BOOL CExtResPP::stat_GetPropSheetFont(CString& strFaceName, WORD& wFontSize, BOOL bWizard)
{
    FAKE_PROPPAGEFONTINFO& info = g_arrPropPageFont[bWizard ? 1 : 0];
    if (!info.m_bQueried)
        stat_QueryPropSheetFont(info, bWizard);
    // Null when the library was absent or had no usable template, so callers keep their own font.
    if (info.m_hFaceName == NULL)
        return FALSE;
    // Locked only for the copy into strFaceName.
    LPCSTR lpszFace = (LPCSTR)::GlobalLock(info.m_hFaceName);
    if (lpszFace == NULL)
        return FALSE;
    strFaceName = lpszFace;
    ::GlobalUnlock(info.m_hFaceName);
    wFontSize = info.m_wFontSize;
    return TRUE;
}

void CExtResPP::CommonConstruct()
{
    // Pages start as property pages; CExtResPS sets the wizard flag before each preparation.
    m_bWizardPage = false;
    m_hPreparedCopy = NULL;
    PmBridge_Install();
}

CExtResPP::CExtResPP()
{
    CommonConstruct();
}

CExtResPP::CExtResPP(UINT nIDTemplate, UINT nIDCaption) : CPropertyPage(nIDTemplate, nIDCaption)
{
    CommonConstruct();
}

CExtResPP::CExtResPP(LPCTSTR lpszTemplateName, UINT nIDCaption) : CPropertyPage(lpszTemplateName, nIDCaption)
{
    CommonConstruct();
}

CExtResPP::~CExtResPP()
{
    PmBridge_Uninstall();
    if (m_hPreparedCopy != NULL)
    {
        ::GlobalUnlock(m_hPreparedCopy);
        ::GlobalFree(m_hPreparedCopy);
    }
}

const DLGTEMPLATE* CExtResPP::PrepareTemplate(const DLGTEMPLATE* pTemplate, bool bWizardPage)
{
    // Each preparation replaces the previous copy, so rebuilding the sheet's page array does not
    // pile up blocks; a pointer from an earlier call becomes invalid here.
    if (m_hPreparedCopy != NULL)
    {
        ::GlobalUnlock(m_hPreparedCopy);
        ::GlobalFree(m_hPreparedCopy);
        m_hPreparedCopy = NULL;
    }
    if (pTemplate == NULL)
        return NULL;
    const DLGTEMPLATE* pResult = g_ResourceManagerHolder->PrepareDialogTemplate(pTemplate, this, bWizardPage);
    if (pResult != NULL)
        return pResult;
    CExtPaintManager* pPM = PmBridge_GetPM();
    if (pPM != NULL)
    {
        pResult = pPM->AdjustDialogTemplate(pTemplate, this, bWizardPage);
        if (pResult != NULL)
            return pResult;
    }
    CString strSheetFace, strFace;
    WORD wSheetSize = 0, wSize = 0;
    if (!stat_GetPropSheetFont(strSheetFace, wSheetSize, bWizardPage ? TRUE : FALSE))
        return pTemplate;
    CDialogTemplate::GetFont(pTemplate, strFace, wSize);
    // Unlike CExtResDlg's substitution, any face and size is rewritten: a page in Arial 10 under a
    // Tahoma 8 sheet font gets a Tahoma 8 copy.
    if (strFace == strSheetFace && wSize == wSheetSize)
        return pTemplate;
    CDialogTemplate dlgTemplate(pTemplate);
    if (dlgTemplate.m_hTemplate == NULL || !dlgTemplate.SetFont(strSheetFace, wSheetSize))
        return pTemplate;
    // The page owns the detached block and keeps it locked while it may be in use.
    m_hPreparedCopy = dlgTemplate.Detach();
    const DLGTEMPLATE* pCopy = (const DLGTEMPLATE*)::GlobalLock(m_hPreparedCopy);
    if (pCopy == NULL)
    {
        ::GlobalFree(m_hPreparedCopy);
        m_hPreparedCopy = NULL;
        return pTemplate;
    }
    return pCopy;
}

void CExtResPP::PreparePage()
{
    // The base preparation runs first, and its m_psp settings are then overridden below.
    CPropertyPage::PreparePage();
    const DLGTEMPLATE* pTemplate = NULL;
    HINSTANCE hModule = NULL;
    if (m_lpszTemplateName != NULL)
    {
        HRSRC hResource = NULL;
        // A named template comes from whichever module the resource manager picks, and that module
        // then becomes the page's hInstance.
        hModule = g_ResourceManagerHolder->FindResource((LPCTSTR)RT_DIALOG, m_lpszTemplateName, NULL, &hResource);
        pTemplate = hModule != NULL ? CExtResDlg::stat_LockTemplate(hModule, hResource) : NULL;
    }
    else
    {
        pTemplate = m_lpDialogTemplate;
    }
    const DLGTEMPLATE* pPrepared = PrepareTemplate(pTemplate, m_bWizardPage);
    if (pPrepared == NULL)
        return; // left to the system, which fails the page
    // With PSP_DLGINDIRECT the system reads the template from pResource, so the prepared bytes are
    // used instead of the name being looked up again.
    m_psp.dwFlags |= PSP_DLGINDIRECT;
    m_psp.pResource = pPrepared;
    if (hModule != NULL)
        m_psp.hInstance = hModule;
}

HWND CExtResPP::PmBridge_GetHWND()
{
    return NULL;
}

void CExtResPP::PmBridge_OnPaintManagerChanged(CExtPaintManager* pGlobalPM)
{
    PmBridge_RefreshDialog(pGlobalPM, m_hWnd);
}

// ---------------------------------------------------------------------------
// CExtResPS
// ---------------------------------------------------------------------------

CExtResPS::CExtResPS()
{
    PmBridge_Install();
}

CExtResPS::CExtResPS(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
    PmBridge_Install();
}

CExtResPS::CExtResPS(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
    PmBridge_Install();
}

CExtResPS::~CExtResPS()
{
    PmBridge_Uninstall();
}

bool CExtResPS::IsWizard() const
{
    return (m_psh.dwFlags & (PSH_WIZARD | PSH_WIZARD97 | PSH_WIZARD_LITE)) != 0;
}

void CExtResPS::BuildPropPageArray()
{
    // Cleared so that a second build does not repeat pages.
    m_pageDescs.clear();
    for (CPropertyPage* pPage : m_pages)
    {
        CExtResPP* pResPage = DYNAMIC_DOWNCAST(CExtResPP, pPage);
        if (pResPage == NULL)
        {
            // Pages of other classes keep their own preparation and description.
            pPage->PreparePage();
            m_pageDescs.push_back(pPage->m_psp);
            continue;
        }
        // Set before PreparePage because it chooses which font PrepareTemplate applies.
        pResPage->m_bWizardPage = IsWizard();
        pResPage->PreparePage();
        // Header fields are added to a copy, so the page's own m_psp stays as PreparePage left it;
        // the title pointers point into the page's strings, which must stay unchanged while the
        // sheet uses them.
        PROPSHEETPAGEA psp = pResPage->m_psp;
        if (!pResPage->m_strHeaderTitle.IsEmpty())
        {
            psp.dwFlags |= PSP_USEHEADERTITLE;
            psp.pszHeaderTitle = pResPage->m_strHeaderTitle;
        }
        if (!pResPage->m_strHeaderSubTitle.IsEmpty())
        {
            psp.dwFlags |= PSP_USEHEADERSUBTITLE;
            psp.pszHeaderSubTitle = pResPage->m_strHeaderSubTitle;
        }
        m_pageDescs.push_back(psp);
    }
    // PSH_PROPSHEETPAGE makes ppsp an array of page descriptions rather than page handles; the
    // pointer into m_pageDescs holds until the next build.
    m_psh.dwFlags |= PSH_PROPSHEETPAGE;
    m_psh.nPages = (UINT)m_pageDescs.size();
    m_psh.ppsp = m_pageDescs.empty() ? NULL : m_pageDescs.data();
}

BOOL CExtResPS::OnInitDialog()
{
    BOOL bResult = CPropertySheet::OnInitDialog();
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        g_ResourceManagerHolder->ApplyFont(hChild, 32766, true);
    return bResult;
}

HWND CExtResPS::PmBridge_GetHWND()
{
    // Unlike dialogs and pages, the sheet refreshes its own window.
    return m_hWnd;
}
