/*
 * Wraps the common-controls property sheet. Each page fills a PROPSHEETPAGE in PreparePage, with
 * lParam pointing back at the page object. The sheet copies these into an array, installs its
 * callback and calls PropertySheetA always modeless; DoModal then runs its own modal loop over
 * that window. Objects are bound to windows through the creation hook: the sheet callback hooks
 * the sheet at PSCB_PRECREATE, and the page callback hooks each page at PSPCB_CREATE. Thread-local
 * variables hand the sheet and its requested styles to the callback, and the sheet's notifications
 * reach the page's virtual handlers through OnNotify.
 */
#include "PropertySheet.h"
#include "WinApp.h"
#include <cstring>

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

namespace
{
// The sheet whose window is about to be created on this thread.
thread_local CPropertySheet* t_pSheetCreating = NULL;
// (DWORD)-1 means no style was requested, and the template is then left as it is; DoModal passes
// this value.
thread_local DWORD t_dwSheetStyle = (DWORD)-1;
thread_local DWORD t_dwSheetExStyle = 0;

// Attaches each page object to its window as the sheet creates it.
UINT CALLBACK stat_PageCallback(HWND, UINT uMsg, LPPROPSHEETPAGEA ppsp)
{
    // lParam carries the CPropertyPage pointer set by PreparePage; a zero lParam hooks nothing.
    // Returning 1 lets the page be created.
    if (uMsg == PSPCB_CREATE && ppsp != NULL && ppsp->lParam != 0)
        AfxHookWindowCreate(reinterpret_cast<CPropertyPage*>(ppsp->lParam));
    return 1;
}

int CALLBACK stat_SheetCallback(HWND, UINT uMsg, LPARAM lParam)
{
    if (uMsg == PSCB_PRECREATE && t_pSheetCreating != NULL)
    {
        // The template of the sheet: its styles may be replaced by Create's.
        if (lParam != 0 && t_dwSheetStyle != (DWORD)-1)
        {
            BYTE* pTemplate = reinterpret_cast<BYTE*>(lParam);
            WORD w[2];
            ::memcpy(w, pTemplate, sizeof(w));
            // A DLGTEMPLATEEX starts with dlgVer 1 and signature 0xFFFF and keeps exStyle at
            // offset 8 and style at 12; a plain DLGTEMPLATE has style at 0 and the extended style
            // at 4.
            BOOL bEx = w[0] == 1 && w[1] == 0xFFFF;
            ::memcpy(pTemplate + (bEx ? 12 : 0), &t_dwSheetStyle, sizeof(DWORD));
            ::memcpy(pTemplate + (bEx ? 8 : 4), &t_dwSheetExStyle, sizeof(DWORD));
        }
        // Hooking just before the sheet window exists lets the framework bind that window to this
        // object. Clearing the pointer means later PRECREATE callbacks on this thread hook
        // nothing.
        AfxHookWindowCreate(t_pSheetCreating);
        t_pSheetCreating = NULL;
    }
    return 0;
}
} // namespace

// ---------------------------------------------------------------------------
// CPropertyPage

void CPropertyPage::CommonConstruct(LPCTSTR lpszTemplateName, UINT nIDCaption)
{
    ::memset(&m_psp, 0, sizeof(m_psp));
    m_psp.dwSize = sizeof(m_psp);
    m_lpszTemplateName = lpszTemplateName;
    // A numeric template also gives the help ID; for example, MAKEINTRESOURCE(101) sets m_nIDHelp
    // to 101.
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = LOWORD((UINT_PTR)lpszTemplateName);
    if (nIDCaption != 0)
        m_strCaption.LoadString(nIDCaption);
}

CPropertyPage::CPropertyPage()
{
    CommonConstruct(NULL, 0);
}

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
{
    CommonConstruct(MAKEINTRESOURCEA(nIDTemplate), nIDCaption);
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption) : CDialog(lpszTemplateName)
{
    CommonConstruct(m_lpszTemplateName, nIDCaption);
}

// Rebuilt each time the page is handed to the sheet, so a caption or template set after
// construction is picked up. A template name takes priority over an in-memory template.
void CPropertyPage::PreparePage()
{
    m_psp.dwSize = sizeof(m_psp);
    m_psp.dwFlags = PSP_USECALLBACK;
    m_psp.hInstance = AfxGetResourceHandle();
    if (m_lpszTemplateName != NULL)
    {
        m_psp.pszTemplate = m_lpszTemplateName;
    }
    else if (m_lpDialogTemplate != NULL)
    {
        m_psp.dwFlags |= PSP_DLGINDIRECT;
        m_psp.pResource = m_lpDialogTemplate;
    }
    if (!m_strCaption.IsEmpty())
    {
        m_psp.dwFlags |= PSP_USETITLE;
        // pszTitle points into m_strCaption, so the caption must stay unchanged until the sheet
        // has read it.
        m_psp.pszTitle = m_strCaption;
    }
    // Every page runs through AfxDlgProc, which finds the object through the hook set by
    // stat_PageCallback.
    m_psp.pfnDlgProc = &AfxDlgProc;
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
    m_psp.pfnCallback = &stat_PageCallback;
}

void CPropertyPage::PreInitDialog()
{
    // The page window was caught; the hook set by the page callback is not
    // needed any more.
    AfxUnhookWindowCreate();
}

BOOL CPropertyPage::OnSetActive()
{
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    // Leaving a page saves and validates its controls, and a failed UpdateData keeps the page
    // active.
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

void CPropertyPage::OnOK()
{
}

void CPropertyPage::OnCancel()
{
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    // The sheet is the page's parent; PSM_CHANGED and PSM_UNCHANGED mark the page as changed or
    // unchanged for the sheet's Apply button.
    HWND hWndSheet = ::GetParent(m_hWnd);
    if (hWndSheet != NULL)
        ::SendMessageA(hWndSheet, bChanged ? PSM_CHANGED : PSM_UNCHANGED, (WPARAM)m_hWnd, 0);
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pNMHDR = (const NMHDR*)lParam;
    // Only notifications from the sheet itself are translated; all others go to CDialog.
    if (pNMHDR == NULL || pNMHDR->hwndFrom != ::GetParent(m_hWnd))
        return CDialog::OnNotify(wParam, lParam, pResult);

    LRESULT lResult;
    // The results follow the sheet protocol. PSN_SETACTIVE answers 0 to accept and -1 to refuse.
    // PSN_KILLACTIVE and PSN_QUERYCANCEL answer TRUE to block leaving or cancelling. PSN_APPLY
    // answers PSNRET_INVALID_NOCHANGEPAGE to keep the page open.
    switch (pNMHDR->code)
    {
    case PSN_SETACTIVE:
        lResult = OnSetActive() ? 0 : -1;
        break;
    case PSN_KILLACTIVE:
        lResult = OnKillActive() ? FALSE : TRUE;
        break;
    case PSN_APPLY:
        lResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        break;
    case PSN_RESET:
        OnReset();
        lResult = 0;
        break;
    case PSN_QUERYCANCEL:
        lResult = OnQueryCancel() ? FALSE : TRUE;
        break;
    default:
        return CDialog::OnNotify(wParam, lParam, pResult);
    }
    // The sheet reads the answer as the message's result or, through the
    // dialog manager, from DWLP_MSGRESULT.
    ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, lResult);
    if (pResult != NULL)
        *pResult = lResult;
    return TRUE;
}

// Pages translate nothing themselves, because the sheet's PreTranslateMessage also covers its
// child windows.
BOOL CPropertyPage::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// ---------------------------------------------------------------------------
// CPropertySheet

void CPropertySheet::CommonConstruct(CWnd* pParentWnd, UINT iSelectPage)
{
    ::memset(&m_psh, 0, sizeof(m_psh));
    m_psh.dwSize = sizeof(m_psh);
    m_psh.nStartPage = iSelectPage;
    m_pParentWnd = pParentWnd;
    m_dwCreateStyle = (DWORD)-1;
    m_dwCreateExStyle = 0;
}

CPropertySheet::CPropertySheet()
{
    CommonConstruct(NULL, 0);
}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    CommonConstruct(pParentWnd, iSelectPage);
    m_strCaption.LoadString(nIDCaption);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    CommonConstruct(pParentWnd, iSelectPage);
    m_strCaption = pszCaption;
}

CPropertySheet::~CPropertySheet()
{
}

// A non-NULL page is always recorded. When the sheet window already exists, the page is also built
// and added live, and its handle is destroyed if the sheet does not take it; the page stays in
// m_pages either way.
void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (pPage == NULL)
        return;
    m_pages.push_back(pPage);
    if (m_hWnd != NULL)
    {
        pPage->PreparePage();
        HPROPSHEETPAGE hPage = ::CreatePropertySheetPageA(&pPage->m_psp);
        if (hPage != NULL && !::SendMessageA(m_hWnd, PSM_ADDPAGE, 0, (LPARAM)hPage))
            ::DestroyPropertySheetPage(hPage);
    }
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    // Out-of-range indices, including the -1 from GetActiveIndex, answer NULL.
    return nPage >= 0 && nPage < (int)m_pages.size() ? m_pages[(size_t)nPage] : NULL;
}

int CPropertySheet::GetActiveIndex() const
{
    // Before creation, the start page stands for the active page.
    if (m_hWnd == NULL)
        return (int)m_psh.nStartPage;
    HWND hWndPage = (HWND)::SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0);
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i]->m_hWnd != NULL && m_pages[i]->m_hWnd == hWndPage)
            return (int)i;
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(GetActiveIndex());
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= (int)m_pages.size())
        return FALSE;
    if (m_hWnd == NULL)
    {
        // Before creation, only the start page changes; the range check above keeps it valid.
        m_psh.nStartPage = (UINT)nPage;
        return TRUE;
    }
    return (BOOL)::SendMessageA(m_hWnd, PSM_SETCURSEL, (WPARAM)nPage, 0);
}

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT nStyle)
{
    m_strCaption = lpszText;
    // Only the PSH_PROPTITLE bit of nStyle is kept in the header flags.
    m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (nStyle & PSH_PROPTITLE);
    if (m_hWnd != NULL)
        ::SendMessageA(m_hWnd, PSM_SETTITLEA, nStyle, (LPARAM)(LPCTSTR)m_strCaption);
}

// m_pageDescs holds copies of each page's PROPSHEETPAGE, so ppsp stays valid as long as the vector
// is not changed; the array is rebuilt on each creation.
void CPropertySheet::BuildPropPageArray()
{
    m_pageDescs.clear();
    for (CPropertyPage* pPage : m_pages)
    {
        pPage->PreparePage();
        m_pageDescs.push_back(pPage->m_psp);
    }
    m_psh.dwFlags |= PSH_PROPSHEETPAGE;
    m_psh.nPages = (UINT)m_pageDescs.size();
    m_psh.ppsp = m_pageDescs.empty() ? NULL : m_pageDescs.data();
}

HWND CPropertySheet::CreateSheet(HWND hWndParent, DWORD dwStyle, DWORD dwExStyle)
{
    // A second creation is refused, and so is a sheet with no pages.
    if (m_hWnd != NULL || m_pages.empty())
        return NULL;
    BuildPropPageArray();
    m_psh.dwFlags |= PSH_MODELESS | PSH_USECALLBACK;
    m_psh.hwndParent = hWndParent;
    m_psh.hInstance = AfxGetResourceHandle();
    m_psh.pszCaption = m_strCaption;
    m_psh.pfnCallback = &stat_SheetCallback;
    // An out-of-range start page, for example 5 with 3 pages, becomes 0.
    if (m_psh.nStartPage >= m_psh.nPages)
        m_psh.nStartPage = 0;

    // The handoff must be set before PropertySheetA, because stat_SheetCallback runs during that
    // call. It is reset right after, so a later sheet on this thread does not pick up these
    // styles.
    t_pSheetCreating = this;
    t_dwSheetStyle = dwStyle;
    t_dwSheetExStyle = dwExStyle;
    INT_PTR nResult = ::PropertySheetA(&m_psh);
    t_pSheetCreating = NULL;
    t_dwSheetStyle = (DWORD)-1;
    // Whatever was not caught (a page that failed) must not catch the next window.
    AfxUnhookWindowCreate();

    // For a modeless sheet, PropertySheetA answers the window handle; 0 and -1 mean failure.
    HWND hWnd = (nResult != 0 && nResult != -1) ? (HWND)nResult : NULL;
    if (hWnd != NULL && m_hWnd != hWnd)
    {
        // The creation hook missed it: attach without subclassing.
        if (m_hWnd == NULL)
            Attach(hWnd);
    }
    return m_hWnd;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    if (pParentWnd != NULL)
        m_pParentWnd = pParentWnd;
    // A NULL pParentWnd keeps the parent given to the constructor.
    return CreateSheet(AfxGetSafeHwnd(m_pParentWnd), dwStyle, dwExStyle) != NULL;
}

INT_PTR CPropertySheet::DoModal()
{
    // A sheet whose window runs already is left alone.
    if (m_hWnd != NULL)
        return -1;
    // The owner as for a dialog: the parent or the main window, at top level.
    HWND hWndParent = AfxGetSafeHwnd(m_pParentWnd);
    if (hWndParent == NULL)
    {
        CWnd* pMainWnd = AfxGetMainWnd();
        if (pMainWnd != NULL && pMainWnd != this)
            hWndParent = ::GetLastActivePopup(pMainWnd->m_hWnd);
    }
    // A child window cannot own a top-level window, so the search climbs to the first ancestor
    // that is not a child.
    while (hWndParent != NULL && (::GetWindowLongA(hWndParent, GWL_STYLE) & WS_CHILD))
        hWndParent = ::GetParent(hWndParent);
    BOOL bEnableParent = FALSE;
    // The owner is disabled only when it was enabled, so it is re-enabled only in that case.
    if (hWndParent != NULL && ::IsWindowEnabled(hWndParent))
    {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }

    // -1 remains the result when creation fails; once the sheet exists, IDCANCEL is the default
    // until the loop sets another value.
    m_nModalResult = -1;
    if (CreateSheet(hWndParent, (DWORD)-1, 0) != NULL)
    {
        m_nModalResult = IDCANCEL;
        RunModalLoop(MLF_SHOWONIDLE);
    }

    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    // Activation is handed back to the owner before the sheet is destroyed, so the owner becomes
    // the active window.
    if (hWndParent != NULL && m_hWnd != NULL && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hWndParent);
    if (m_hWnd != NULL)
        DestroyWindow();
    return m_nModalResult;
}

BOOL CPropertySheet::ContinueModal()
{
    if (!CWnd::ContinueModal())
        return FALSE;
    // A modeless sheet has no page any more once OK or Cancel ended it.
    if (m_hWnd != NULL && ::SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0) == 0)
    {
        LRESULT lResult = ::SendMessageA(m_hWnd, PSM_GETRESULT, 0, 0);
        // A positive sheet result maps to IDOK; 0 or less maps to IDCANCEL.
        m_nModalResult = lResult > 0 ? IDOK : IDCANCEL;
        return FALSE;
    }
    return TRUE;
}

void CPropertySheet::EndDialog(int nEndID)
{
    EndModalLoop(nEndID);
    // WM_CLOSE is posted rather than sent, so the sheet closes once the message pump runs again
    // after the loop.
    if (m_hWnd != NULL)
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM)
{
    // The sheet's own WM_INITDIALOG handling runs first, so OnInitDialog sees the sheet already
    // set up; the default result is passed on.
    LRESULT lResult = Default();
    OnInitDialog();
    return lResult;
}

BOOL CPropertySheet::OnInitDialog()
{
    return TRUE;
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    if (m_hWnd == NULL || pMsg == NULL)
        return FALSE;
    // Only messages for the sheet or its descendants go to PSM_ISDIALOGMESSAGE, which handles the
    // sheet's keyboard navigation.
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    return (BOOL)::SendMessageA(m_hWnd, PSM_ISDIALOGMESSAGE, 0, (LPARAM)pMsg);
}
