// CExtResDlg: templates found through the resource manager, the template
// preparation chain, dialog initialisation data, dialog-unit metrics and the
// paint-manager bridge.
#include "resources/ResDlg.h"
#include "resources/ResPP.h"
#include "resources/ResourceManager.h"
#include "theme/PaintManager.h"
#include <cstring>

// Runs a dialog from a template that is either found through the resource manager or handed in
// memory. Modeless creation goes through CreateFromTemplate, and modal creation goes through
// RunModal with LoadDialogTemplate and ReleaseDialogTemplate. Both paths send the template through
// PrepareForCreation, which may add a right-to-left copy on top of PrepareTemplate's result.
// Copies are held in m_hPreparedCopy and m_hMirroredCopy, kept locked, and freed once the window
// has been built from them. OnInitDialog runs the initialisation data from the same source as the
// template, and the DLU helpers cache a pixel scale measured on the live window.
IMPLEMENT_DYNAMIC(CExtResDlg, CDialog)

namespace
{
// Unlocks before freeing because the copies stored in the members are held locked while in use;
// resetting the handle makes a repeated call do nothing.
void stat_FreeCopy(HGLOBAL& hCopy)
{
    if (hCopy == NULL)
        return;
    ::GlobalUnlock(hCopy);
    ::GlobalFree(hCopy);
    hCopy = NULL;
}

// The template inside a copy made here (kept locked while it is in use).
const DLGTEMPLATE* stat_LockCopy(HGLOBAL hCopy)
{
    // A null handle yields null, so callers fall back to the template they already had.
    return hCopy != NULL ? (const DLGTEMPLATE*)::GlobalLock(hCopy) : NULL;
}
} // namespace

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

void CExtResDlg::CommonConstruct()
{
    // Zero marks the DLU scale as not yet measured; ComputeDluExtents fills both values on first
    // use.
    m_nDluPixelsX = 0;
    m_nDluPixelsY = 0;
    m_lpszResTemplate = NULL;
    m_hPreparedCopy = NULL;
    m_hMirroredCopy = NULL;
    m_bLockedTemplateHandle = false;
    // Registers the bridge so theme changes reach PmBridge_OnPaintManagerChanged; the destructor
    // undoes it.
    PmBridge_Install();
}

CExtResDlg::CExtResDlg()
{
    CommonConstruct();
}

CExtResDlg::CExtResDlg(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd)
{
    CommonConstruct();
}

CExtResDlg::CExtResDlg(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : CDialog(lpszTemplateName, pParentWnd)
{
    CommonConstruct();
}

CExtResDlg::~CExtResDlg()
{
    PmBridge_Uninstall();
    FreeTemplateCopies();
}

void CExtResDlg::FreeTemplateCopies()
{
    stat_FreeCopy(m_hPreparedCopy);
    stat_FreeCopy(m_hMirroredCopy);
}

// ---------------------------------------------------------------------------
// Template helpers
// ---------------------------------------------------------------------------

const DLGTEMPLATE* CExtResDlg::stat_LockTemplate(HINSTANCE hModule, HRSRC hResource)
{
    // A missing resource is reported as null instead of being handed to LoadResource.
    if (hResource == NULL)
        return NULL;
    const DWORD dwSize = ::SizeofResource(hModule, hResource);
    HGLOBAL hGlobal = ::LoadResource(hModule, hResource);
    const DLGTEMPLATE* pTemplate = hGlobal != NULL ? (const DLGTEMPLATE*)::LockResource(hGlobal) : NULL;
    // A zero size, or a template that GetTemplateSize cannot measure within dwSize bytes, gives
    // null, so callers never parse a truncated template.
    if (pTemplate == NULL || dwSize == 0 || CDialogTemplate::GetTemplateSize(pTemplate, dwSize) == 0)
        return NULL;
    return pTemplate;
}

HGLOBAL CExtResDlg::stat_CopyWithLayoutRTL(const DLGTEMPLATE* pTemplate)
{
    // The copy has exactly the measured length; a template that cannot be measured gets no copy.
    const UINT nSize = CDialogTemplate::GetTemplateSize(pTemplate);
    if (nSize == 0)
        return NULL;
    HGLOBAL hCopy = ::GlobalAlloc(GMEM_MOVEABLE, nSize);
    BYTE* pCopy = hCopy != NULL ? (BYTE*)::GlobalLock(hCopy) : NULL;
    if (pCopy == NULL)
    {
        if (hCopy != NULL)
            ::GlobalFree(hCopy);
        return NULL;
    }
    // Only the extended style differs from the source; the block is returned unlocked, and
    // PrepareForCreation locks it.
    std::memcpy(pCopy, pTemplate, nSize);
    // The extended style: offset 8 in the extended form (after version,
    // signature and help id), offset 4 in the classic one.
    const size_t nOffset = CDialogTemplate::IsDialogEx(pTemplate) ? 8 : 4;
    DWORD dwExStyle;
    std::memcpy(&dwExStyle, pCopy + nOffset, sizeof(dwExStyle));
    // For example, an extended style of 0x00000004 becomes 0x00400004, with every other bit kept.
    dwExStyle |= WS_EX_LAYOUTRTL;
    std::memcpy(pCopy + nOffset, &dwExStyle, sizeof(dwExStyle));
    ::GlobalUnlock(hCopy);
    return hCopy;
}

const DLGTEMPLATE* CExtResDlg::stat_SubstitutePropSheetFont(const DLGTEMPLATE* pTemplate, HGLOBAL* phCopy)
{
    // Clears the out handle first, so the caller sees null on every path that makes no copy.
    if (phCopy != NULL)
        *phCopy = NULL;
    CString strSheetFace, strFace;
    WORD nSheetSize = 0, nSize = 0;
    // No template, no known property-sheet font, or no font in the template leaves the template as
    // it is; the font asked for is the property-page one, not the wizard one.
    if (pTemplate == NULL || !CExtResPP::stat_GetPropSheetFont(strSheetFace, nSheetSize, FALSE) ||
        !CDialogTemplate::GetFont(pTemplate, strFace, nSize))
        return pTemplate;
    if (strFace == strSheetFace && nSize == nSheetSize)
        return pTemplate;
    // Only a same-size template in one of the two classic faces is rewritten. With a Tahoma 8
    // sheet font, "MS Shell Dlg" 8 gets a Tahoma 8 copy, while "MS Shell Dlg" 9 and "Arial" 8 stay
    // unchanged. Without an out handle the copy would have no owner, so none is made.
    if (nSize != nSheetSize || (strFace != "MS Sans Serif" && strFace != "MS Shell Dlg") || phCopy == NULL)
        return pTemplate;
    CDialogTemplate dlgTemplate(pTemplate);
    // nSize equals the sheet size here, so only the face changes; a failed construction or SetFont
    // keeps the original.
    if (dlgTemplate.m_hTemplate == NULL || !dlgTemplate.SetFont(strSheetFace, nSize))
        return pTemplate;
    *phCopy = dlgTemplate.Detach();
    const DLGTEMPLATE* pCopy = stat_LockCopy(*phCopy);
    if (pCopy == NULL)
    {
        ::GlobalFree(*phCopy);
        *phCopy = NULL;
        return pTemplate;
    }
    return pCopy;
}

BOOL CExtResDlg::stat_ExecuteDlgInit(HWND hWnd, const BYTE* pData, size_t nSize)
{
    if (pData == NULL)
        return TRUE;
    size_t nPos = 0;
    // Each record is a WORD control id, a WORD message and a DWORD length, followed by that many
    // bytes. For example, nSize 16 holding id 1000, message 0x0401, length 6 and "Hello\0" sends
    // "Hello" to control 1000 with LB_ADDSTRING and leaves nPos at 14, where a zero id ends the
    // run with TRUE.
    while (nPos + 2 <= nSize)
    {
        WORD nIDC, nMsg;
        DWORD dwLength;
        std::memcpy(&nIDC, pData + nPos, 2);
        if (nIDC == 0)
            return TRUE;
        // A non-zero id needs its full 8-byte header within the remaining bytes.
        if (nSize - nPos < 8)
            return FALSE;
        std::memcpy(&nMsg, pData + nPos + 2, 2);
        std::memcpy(&dwLength, pData + nPos + 4, 4);
        nPos += 8;
        // The length is compared with what is left after the header, by subtraction, so a large
        // length cannot wrap around and reach past nSize.
        if (dwLength > nSize - nPos)
            return FALSE;
        const BYTE* pRecord = pData + nPos;
        nPos += dwLength;
        // 0x401 and 0x403 are the old codes of the two messages.
        UINT nMessage = 0;
        if (nMsg == LB_ADDSTRING || nMsg == 0x0401)
            nMessage = LB_ADDSTRING;
        else if (nMsg == CB_ADDSTRING || nMsg == 0x0403)
            nMessage = CB_ADDSTRING;
        // Records for other messages are stepped over without being sent.
        if (nMessage == 0)
            continue;
        // The string must end with a zero inside its own record, since the control reads it up to
        // that zero.
        if (dwLength == 0 || std::memchr(pRecord, 0, dwLength) == NULL)
            return FALSE;
        // The string is sent as ANSI text; -1 is the error result of a list or combo box that
        // refused it, and it ends the run.
        if (::SendDlgItemMessageA(hWnd, nIDC, nMessage, 0, (LPARAM)pRecord) == -1)
            return FALSE;
    }
    // The data ended without its closing zero id.
    return nPos == nSize;
}

// ---------------------------------------------------------------------------
// Preparation chain
// ---------------------------------------------------------------------------

const DLGTEMPLATE* CExtResDlg::PrepareTemplate(const DLGTEMPLATE* pTemplate)
{
    // Frees the previous preparation's copy first, so each call owns at most one copy; a returned
    // copy stays valid only until the next call or FreeTemplateCopies.
    stat_FreeCopy(m_hPreparedCopy);
    if (pTemplate == NULL)
        return NULL;
    // The first non-null answer wins; templates returned by the hooks are not freed by the dialog.
    const DLGTEMPLATE* pResult = g_ResourceManagerHolder->PrepareDialogTemplate(pTemplate, this);
    if (pResult != NULL)
        return pResult;
    CExtPaintManager* pPM = PmBridge_GetPM();
    if (pPM != NULL)
    {
        pResult = pPM->AdjustDialogTemplate(pTemplate, this);
        if (pResult != NULL)
            return pResult;
    }
    // The last step always answers, with pTemplate or with a copy held in m_hPreparedCopy.
    return stat_SubstitutePropSheetFont(pTemplate, &m_hPreparedCopy);
}

bool CExtResDlg::IsLayoutMirroringAllowed()
{
    // The base class never mirrors; an override returning true lets PrepareForCreation add the
    // right-to-left copy.
    return false;
}

const DLGTEMPLATE* CExtResDlg::PrepareForCreation(const DLGTEMPLATE* pTemplate)
{
    stat_FreeCopy(m_hMirroredCopy);
    const DLGTEMPLATE* pPrepared = PrepareTemplate(pTemplate);
    // Mirroring needs a template, an override that allows it and a right-to-left resource manager;
    // otherwise the prepared template is used as it is.
    if (pPrepared == NULL || !IsLayoutMirroringAllowed() || !g_ResourceManagerHolder->IsRightToLeft())
        return pPrepared;
    // The mirror is made from the prepared result, so font and hook changes are kept, and both
    // copies live until creation ends.
    m_hMirroredCopy = stat_CopyWithLayoutRTL(pPrepared);
    const DLGTEMPLATE* pMirrored = stat_LockCopy(m_hMirroredCopy);
    // If copying or locking fails, the dialog is created unmirrored rather than not at all.
    return pMirrored != NULL ? pMirrored : pPrepared;
}

// ---------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------

void CExtResDlg::RememberTemplateName(LPCTSTR lpszTemplateName)
{
    // A numeric id is stored as the pointer itself and, when no help id was set, also becomes the
    // help id; for example, id 130 gives m_nIDHelp 130.
    if (IS_INTRESOURCE(lpszTemplateName))
    {
        m_lpszResTemplate = lpszTemplateName;
        if (m_nIDHelp == 0)
            m_nIDHelp = LOWORD((UINT_PTR)lpszTemplateName);
    }
    else
    {
        // A string name is copied into the member, so the pointer stays valid after the caller's
        // string is gone.
        m_strResTemplate = lpszTemplateName;
        m_lpszResTemplate = m_strResTemplate;
    }
    // The framework's name field is kept equal, so DoModal and OnInitDialog see the same template.
    m_lpszTemplateName = m_lpszResTemplate;
}

BOOL CExtResDlg::CreateFromTemplate(const DLGTEMPLATE* pTemplate, CWnd* pParentWnd, void* lpDialogInit,
                                    HINSTANCE hInst)
{
    // The window is built from the prepared copies during CreateDlgIndirect, so they must stay
    // alive until that call returns.
    const DLGTEMPLATE* pUse = PrepareForCreation(pTemplate);
    BOOL bResult = FALSE;
    if (pUse != NULL)
    {
        // The framework's parent rules, then its creation, whose result is
        // what counts: a dialog that ended itself during its initialisation
        // was created (and destroyed again) and reports success, though no
        // window is left.
        if (pParentWnd == NULL)
            pParentWnd = AfxGetMainWnd();
        if (pParentWnd == this)
            pParentWnd = NULL;
        m_lpDialogInit = lpDialogInit;
        bResult = CreateDlgIndirect(pUse, pParentWnd, hInst);
    }
    // Runs on failure too, so a template that yields no window leaves no copy behind.
    FreeTemplateCopies();
    return bResult;
}

BOOL CExtResDlg::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    // The id is passed as an integer resource pointer, which takes the numeric branch of
    // RememberTemplateName.
    return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

BOOL CExtResDlg::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    // A dialog that already has a window is not created a second time.
    if (lpszTemplateName == NULL || m_hWnd != NULL)
        return FALSE;
    RememberTemplateName(lpszTemplateName);
    // A null parent keeps the one given to the constructor.
    if (pParentWnd != NULL)
        m_pParentWnd = pParentWnd;
    HRSRC hResource = NULL;
    // FindResource reports the module that holds the template, and that module is passed on as
    // hInst for the creation.
    HINSTANCE hModule = g_ResourceManagerHolder->FindResource((LPCTSTR)RT_DIALOG, m_lpszResTemplate, NULL, &hResource);
    const DLGTEMPLATE* pTemplate = hModule != NULL ? stat_LockTemplate(hModule, hResource) : NULL;
    if (pTemplate == NULL)
        return FALSE;
    return CreateFromTemplate(pTemplate, m_pParentWnd, NULL, hModule);
}

BOOL CExtResDlg::CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd)
{
    // The handle stays locked only while the window is made, and is unlocked afterwards.
    const DLGTEMPLATE* pTemplate = hDialogTemplate != NULL ? (const DLGTEMPLATE*)::GlobalLock(hDialogTemplate) : NULL;
    if (pTemplate == NULL)
        return FALSE;
    BOOL bResult = CreateIndirect(pTemplate, pParentWnd, NULL, NULL);
    ::GlobalUnlock(hDialogTemplate);
    return bResult;
}

BOOL CExtResDlg::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit)
{
    return CreateIndirect(lpDialogTemplate, pParentWnd, lpDialogInit, NULL);
}

BOOL CExtResDlg::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit,
                                HINSTANCE hInst)
{
    if (lpDialogTemplate == NULL || m_hWnd != NULL)
        return FALSE;
    // Clearing the name makes OnInitDialog take its data from lpDialogInit instead of searching
    // the resource manager.
    m_lpszResTemplate = NULL;
    return CreateFromTemplate(lpDialogTemplate, pParentWnd, lpDialogInit, hInst);
}

// ---------------------------------------------------------------------------
// Modal loop
// ---------------------------------------------------------------------------

INT_PTR CExtResDlg::DoModal()
{
    // A dialog set up in memory has no name here, which steers LoadDialogTemplate to
    // m_hDialogTemplate or m_lpDialogTemplate.
    m_lpszResTemplate = m_lpszTemplateName;
    return RunModal();
}

INT_PTR CExtResDlg::RunModal()
{
    // The framework's modal loop (owner disabled and enabled again, the
    // window hidden, destroyed and the modal result returned, exceptions
    // turned into -1) over the template LoadDialogTemplate supplies.
    return CDialog::DoModal();
}

LPCDLGTEMPLATE CExtResDlg::LoadDialogTemplate(HINSTANCE& hInst)
{
    // Reset first, so ReleaseDialogTemplate unlocks only a handle that this call locked.
    m_bLockedTemplateHandle = false;
    const DLGTEMPLATE* pTemplate = NULL;
    if (m_lpszResTemplate != NULL)
    {
        HRSRC hResource = NULL;
        HINSTANCE hModule =
            g_ResourceManagerHolder->FindResource((LPCTSTR)RT_DIALOG, m_lpszResTemplate, NULL, &hResource);
        pTemplate = hModule != NULL ? stat_LockTemplate(hModule, hResource) : NULL;
        // hInst receives the module holding the template, or NULL when none was found.
        hInst = hModule;
    }
    else
    {
        // Templates in memory use the current resource module for hInst.
        hInst = AfxGetResourceHandle();
        if (m_hDialogTemplate != NULL)
        {
            pTemplate = (const DLGTEMPLATE*)::GlobalLock(m_hDialogTemplate);
            m_bLockedTemplateHandle = pTemplate != NULL;
        }
        else
            pTemplate = m_lpDialogTemplate;
    }
    if (pTemplate == NULL)
        return NULL;
    const DLGTEMPLATE* pUse = PrepareForCreation(pTemplate);
    // A failed preparation gives back the lock at once, since no template is handed out to be
    // released later.
    if (pUse == NULL)
        ReleaseDialogTemplate(NULL);
    return pUse;
}

void CExtResDlg::ReleaseDialogTemplate(LPCDLGTEMPLATE lpTemplate)
{
    // The argument may be a copy, so the release is driven by the member state instead.
    UNUSED_ALWAYS(lpTemplate);
    FreeTemplateCopies();
    if (m_bLockedTemplateHandle && m_hDialogTemplate != NULL)
        ::GlobalUnlock(m_hDialogTemplate);
    m_bLockedTemplateHandle = false;
}

// ---------------------------------------------------------------------------
// Initialisation
// ---------------------------------------------------------------------------

BOOL CExtResDlg::OnInitDialog()
{
    // A named dialog takes its initialisation data, of type g_nRtDlgInit, from the resource
    // manager under the template's name.
    if (m_lpszResTemplate != NULL)
    {
        CExtResourceManager::CExtResourceMemoryBuffer buffer;
        if (g_ResourceManagerHolder->LoadToBuffer(buffer, MAKEINTRESOURCEA(CExtResourceManager::g_nRtDlgInit),
                                                  m_lpszResTemplate) &&
            !buffer.IsEmpty())
        {
            stat_ExecuteDlgInit(m_hWnd, buffer.GetBuffer(), buffer.GetSize());
            // WM_INITIALUPDATE is sent only when such data was found and run.
            SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, FALSE);
        }
    }
    else if (m_lpDialogInit != NULL)
    {
        // Data handed to CreateIndirect or InitModalIndirect in memory.
        ExecuteDlgInit(m_lpDialogInit);
    }
    // The framework would run the data again, from its own module: hide the
    // template name and the data pointer from it for the call.
    LPCTSTR lpszTemplateName = m_lpszTemplateName;
    void* lpDialogInit = m_lpDialogInit;
    m_lpszTemplateName = NULL;
    m_lpDialogInit = NULL;
    BOOL bResult = CDialog::OnInitDialog();
    m_lpszTemplateName = lpszTemplateName;
    m_lpDialogInit = lpDialogInit;
    return bResult;
}

// ---------------------------------------------------------------------------
// Dialog units
// ---------------------------------------------------------------------------

bool CExtResDlg::ComputeDluExtents()
{
    // Both values nonzero means the scale was already measured; it is kept from then on.
    if (m_nDluPixelsX != 0 && m_nDluPixelsY != 0)
        return true;
    if (m_hWnd == NULL || !::IsWindow(m_hWnd))
        return false;
    // Mapping 1000 units at once keeps three decimals of the per-unit scale. With base units 6 by
    // 13 the rect maps to 1500 by 1625 pixels, and DluToPixelsX(10) is MulDiv(10, 1500, 1000) =
    // 15.
    RECT rc = {0, 0, 1000, 1000};
    if (!::MapDialogRect(m_hWnd, &rc))
        return false;
    m_nDluPixelsX = rc.right - rc.left;
    m_nDluPixelsY = rc.bottom - rc.top;
    return true;
}

int CExtResDlg::DluToPixelsX(int n)
{
    if (!ComputeDluExtents())
        return 0;
    // MulDiv rounds to the nearest pixel.
    return ::MulDiv(n, m_nDluPixelsX, 1000);
}

int CExtResDlg::DluToPixelsY(int n)
{
    if (!ComputeDluExtents())
        return 0;
    return ::MulDiv(n, m_nDluPixelsY, 1000);
}

// ---------------------------------------------------------------------------
// Bridge
// ---------------------------------------------------------------------------

HWND CExtResDlg::PmBridge_GetHWND()
{
    return NULL;
}

void CExtResDlg::PmBridge_OnPaintManagerChanged(CExtPaintManager* pGlobalPM)
{
    PmBridge_RefreshDialog(pGlobalPM, m_hWnd);
}
