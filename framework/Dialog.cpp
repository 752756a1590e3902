#include "Dialog.h"
#include "DataExchange.h"
#include "DialogTemplate.h"
#include "Exceptions.h"
#include "WinApp.h"
#include <cstring>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

INT_PTR CALLBACK AfxDlgProc(HWND, UINT message, WPARAM, LPARAM)
{
    // Only reached when a handler asks for the default processing of
    // WM_INITDIALOG: let the dialog manager set the focus.
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

void CDialog::CommonConstruct()
{
    m_nIDHelp = 0;
    m_lpszTemplateName = NULL;
    m_hDialogTemplate = NULL;
    m_lpDialogTemplate = NULL;
    m_lpDialogInit = NULL;
    m_pParentWnd = NULL;
    m_hWndTop = NULL;
    m_hWndOwnerDisabled = NULL;
}

CDialog::CDialog()
{
    CommonConstruct();
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    CommonConstruct();
    m_pParentWnd = pParentWnd;
    if (IS_INTRESOURCE(lpszTemplateName))
    {
        m_lpszTemplateName = lpszTemplateName;
        m_nIDHelp = LOWORD((UINT_PTR)lpszTemplateName);
    }
    else if (lpszTemplateName != NULL)
    {
        m_strTemplateName = lpszTemplateName;
        m_lpszTemplateName = m_strTemplateName;
    }
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
{
    CommonConstruct();
    m_pParentWnd = pParentWnd;
    m_lpszTemplateName = MAKEINTRESOURCEA(nIDTemplate);
    m_nIDHelp = nIDTemplate;
}

CDialog::~CDialog()
{
    if (m_hWndOwnerDisabled != NULL)
    {
        ::EnableWindow(m_hWndOwnerDisabled, TRUE);
        m_hWndOwnerDisabled = NULL;
    }
}

// ---------------------------------------------------------------------------
// Templates and creation

LPCDLGTEMPLATE CDialog::LoadDialogTemplate(HINSTANCE& hInst)
{
    hInst = AfxGetResourceHandle();
    if (m_lpszTemplateName != NULL)
    {
        HRSRC hResource = ::FindResourceA(hInst, m_lpszTemplateName, (LPCSTR)RT_DIALOG);
        if (hResource == NULL)
            return NULL;
        HGLOBAL hTemplate = ::LoadResource(hInst, hResource);
        if (hTemplate == NULL)
            return NULL;
        // The resource must at least hold a template's header.
        if (::SizeofResource(hInst, hResource) < sizeof(DLGTEMPLATE))
            return NULL;
        return (LPCDLGTEMPLATE)::LockResource(hTemplate);
    }
    if (m_hDialogTemplate != NULL)
        return (LPCDLGTEMPLATE)::GlobalLock(m_hDialogTemplate);
    return m_lpDialogTemplate;
}

void CDialog::ReleaseDialogTemplate(LPCDLGTEMPLATE lpTemplate)
{
    if (lpTemplate != NULL && m_lpszTemplateName == NULL && m_hDialogTemplate != NULL)
        ::GlobalUnlock(m_hDialogTemplate);
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
    if (lpDialogTemplate == NULL || m_hWnd != NULL)
        return FALSE;
    if (hInst == NULL)
        hInst = AfxGetInstanceHandle();

    // The framework's font rule: a template without a font gets the system's
    // dialog font; on a double-byte system the old 8-point faces get the
    // system's size. UTF-8 as the active code page also reports a DBCS system,
    // but it has no double-byte font to make room for: the template's font
    // and the dialog's size stay as they are.
    HGLOBAL hTemplate = NULL;
    CString strFace;
    WORD wSize = 0;
    BOOL bSetSystemFont = FALSE;
    WORD wSystemSize = 0;
    if (!CDialogTemplate::GetFont(lpDialogTemplate, strFace, wSize))
    {
        bSetSystemFont = TRUE;
    }
    else if (::GetSystemMetrics(SM_DBCSENABLED) && ::GetACP() != CP_UTF8 && wSize == 8 &&
             (::strcmp(strFace, "MS Shell Dlg") == 0 || strFace.CompareNoCase("MS Sans Serif") == 0 ||
              strFace.CompareNoCase("Helv") == 0))
    {
        bSetSystemFont = TRUE;
    }
    if (bSetSystemFont)
    {
        CDialogTemplate dlgTemp(lpDialogTemplate);
        if (dlgTemp.m_hTemplate != NULL && dlgTemp.SetSystemFont(wSystemSize))
            hTemplate = dlgTemp.Detach();
    }
    LPCDLGTEMPLATE lpUse = lpDialogTemplate;
    if (hTemplate != NULL)
    {
        LPCDLGTEMPLATE lpLocked = (LPCDLGTEMPLATE)::GlobalLock(hTemplate);
        if (lpLocked != NULL)
            lpUse = lpLocked;
    }

    m_nFlags |= WF_CONTINUEMODAL;
    m_nModalResult = -1;
    HWND hWnd = NULL;
    try
    {
        AfxHookWindowCreate(this);
        hWnd = ::CreateDialogIndirectParamA(hInst, lpUse, AfxGetSafeHwnd(pParentWnd), &AfxDlgProc, 0);
    }
    catch (CException* e)
    {
        e->Delete();
        hWnd = NULL;
    }
    AfxUnhookWindowCreate();

    if (hTemplate != NULL)
    {
        ::GlobalUnlock(hTemplate);
        ::GlobalFree(hTemplate);
    }

    // Ended during its initialisation: the window goes at once.
    if (hWnd != NULL && !(m_nFlags & WF_CONTINUEMODAL))
    {
        ::DestroyWindow(hWnd);
        hWnd = NULL;
    }
    return hWnd != NULL || !(m_nFlags & WF_CONTINUEMODAL);
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    if (lpszTemplateName == NULL)
        return FALSE;
    if (IS_INTRESOURCE(lpszTemplateName))
    {
        m_lpszTemplateName = lpszTemplateName;
        if (m_nIDHelp == 0)
            m_nIDHelp = LOWORD((UINT_PTR)lpszTemplateName);
    }
    else
    {
        m_strTemplateName = lpszTemplateName;
        m_lpszTemplateName = m_strTemplateName;
    }
    if (pParentWnd != NULL)
        m_pParentWnd = pParentWnd;

    HINSTANCE hInst = NULL;
    LPCDLGTEMPLATE lpTemplate = LoadDialogTemplate(hInst);
    if (lpTemplate == NULL)
        return FALSE;
    BOOL bResult = CreateIndirect(lpTemplate, m_pParentWnd, NULL, hInst);
    ReleaseDialogTemplate(lpTemplate);
    return bResult;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit)
{
    return CreateIndirect(lpDialogTemplate, pParentWnd, lpDialogInit, NULL);
}

BOOL CDialog::CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd)
{
    if (hDialogTemplate == NULL)
        return FALSE;
    LPCDLGTEMPLATE lpTemplate = (LPCDLGTEMPLATE)::GlobalLock(hDialogTemplate);
    if (lpTemplate == NULL)
        return FALSE;
    BOOL bResult = CreateIndirect(lpTemplate, pParentWnd, NULL, NULL);
    ::GlobalUnlock(hDialogTemplate);
    return bResult;
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit, HINSTANCE hInst)
{
    if (lpDialogTemplate == NULL)
        return FALSE;
    if (pParentWnd == NULL)
        pParentWnd = AfxGetMainWnd();
    if (pParentWnd == this)
        pParentWnd = NULL;
    m_lpDialogInit = lpDialogInit;
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd, hInst) && m_hWnd != NULL;
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit)
{
    if (lpDialogTemplate == NULL)
        return FALSE;
    m_lpszTemplateName = NULL;
    m_hDialogTemplate = NULL;
    m_lpDialogTemplate = lpDialogTemplate;
    m_lpDialogInit = lpDialogInit;
    m_pParentWnd = pParentWnd;
    return TRUE;
}

BOOL CDialog::InitModalIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd)
{
    if (hDialogTemplate == NULL)
        return FALSE;
    m_lpszTemplateName = NULL;
    m_lpDialogTemplate = NULL;
    m_hDialogTemplate = hDialogTemplate;
    m_pParentWnd = pParentWnd;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Modal loop

HWND CDialog::PreModal()
{
    // The owner: the given parent or the main window (not this dialog),
    // taken at its top level; for the main window, its last active popup.
    HWND hWnd = AfxGetSafeHwnd(m_pParentWnd);
    BOOL bExplicit = hWnd != NULL;
    if (hWnd == NULL)
    {
        CWnd* pMainWnd = AfxGetMainWnd();
        if (pMainWnd != NULL && pMainWnd != this)
            hWnd = pMainWnd->m_hWnd;
    }
    while (hWnd != NULL && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    if (hWnd != NULL && !bExplicit)
        hWnd = ::GetLastActivePopup(hWnd);
    if (hWnd != NULL && !::IsWindow(hWnd))
        hWnd = NULL;
    m_hWndTop = hWnd;
    return hWnd;
}

void CDialog::PostModal()
{
    m_hWndTop = NULL;
}

INT_PTR CDialog::DoModal()
{
    // A dialog whose window runs already (modeless, or modal further out)
    // is left alone.
    if (m_hWnd != NULL)
        return -1;
    HINSTANCE hInst = NULL;
    LPCDLGTEMPLATE lpTemplate = LoadDialogTemplate(hInst);
    if (lpTemplate == NULL)
        return -1;

    // The object stays until DoModal is done with it, even when a handler
    // destroys the window and PostNcDestroy deletes the object.
    INT_PTR nResult = -1;
    {
        CDispatchScope keepAlive(this);
        HWND hWndParent = PreModal();
        AfxUnhookWindowCreate();
        // Only an owner that this dialog disabled is enabled again.
        if (hWndParent != NULL && hWndParent != ::GetDesktopWindow() && ::IsWindowEnabled(hWndParent))
        {
            ::EnableWindow(hWndParent, FALSE);
            m_hWndOwnerDisabled = hWndParent;
        }

        try
        {
            if (CreateDlgIndirect(lpTemplate, CWnd::FromHandle(hWndParent), hInst) && m_hWnd != NULL &&
                (m_nFlags & WF_CONTINUEMODAL))
            {
                DWORD dwFlags = MLF_SHOWONIDLE;
                if (GetStyle() & DS_NOIDLEMSG)
                    dwFlags |= MLF_NOIDLEMSG;
                RunModalLoop(dwFlags);
            }
            if (m_hWnd != NULL)
                ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0,
                               SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        }
        catch (CException* e)
        {
            e->Delete();
            m_nModalResult = -1;
        }

        if (m_hWndOwnerDisabled != NULL)
        {
            ::EnableWindow(m_hWndOwnerDisabled, TRUE);
            m_hWndOwnerDisabled = NULL;
        }
        if (hWndParent != NULL && m_hWnd != NULL && ::GetActiveWindow() == m_hWnd)
            ::SetActiveWindow(hWndParent);

        DestroyWindow();
        PostModal();
        ReleaseDialogTemplate(lpTemplate);
        nResult = m_nModalResult;
    }
    return nResult;
}

void CDialog::EndDialog(int nResult)
{
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    // The owner is enabled before the dialog hides, so that the activation
    // goes back to it; an owner this dialog did not disable (an outer modal
    // dialog's) stays as it is. The system's EndDialog is not used: it
    // enables the owner whoever disabled it.
    if (m_hWndOwnerDisabled != NULL)
    {
        ::EnableWindow(m_hWndOwnerDisabled, TRUE);
        m_hWndOwnerDisabled = NULL;
    }
    const HWND hWnd = m_hWnd;
    if (hWnd == NULL)
        return;
    const BOOL bWasActive = ::GetActiveWindow() == hWnd;
    if (bWasActive && ::IsChild(hWnd, ::GetFocus()))
        ::SetFocus(hWnd);
    ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    // The activation goes to the owner when it can take it.
    if (bWasActive && ::IsWindow(hWnd) && ::GetActiveWindow() == hWnd)
    {
        HWND hWndOwner = ::GetWindow(hWnd, GW_OWNER);
        if (hWndOwner != NULL && ::IsWindowEnabled(hWndOwner) && ::IsWindowVisible(hWndOwner))
            ::SetActiveWindow(hWndOwner);
    }
}

// ---------------------------------------------------------------------------
// Messages

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    PreInitDialog();
    return OnInitDialog();
}

void CDialog::PreInitDialog()
{
}

BOOL CDialog::OnInitDialog()
{
    // Initialisation data of the template, then the members into the controls.
    if (m_lpszTemplateName != NULL)
        ExecuteDlgInit(m_lpszTemplateName);
    else if (m_lpDialogInit != NULL)
        ExecuteDlgInit(m_lpDialogInit);
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg == NULL || m_hWnd == NULL)
        return FALSE;
    // Keyboard and mouse input of the dialog and its controls goes through
    // the dialog manager (Tab, arrows, Enter, Escape, mnemonics).
    BOOL bInput = (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
                  (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST);
    if (!bInput)
        return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    return ::IsDialogMessageA(m_hWnd, pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Commands the dialog does not handle go on to its owner (a nested
    // dialog's outer dialog, a window's dialog), then to the application.
    // Control notifications and system commands stop here.
    if ((nCode != CN_COMMAND && (UINT)nCode != CN_UPDATE_COMMAND_UI) || nID >= 0xF000)
        return FALSE;
    HWND hWndOwner = m_hWnd != NULL ? ::GetParent(m_hWnd) : NULL;
    CWnd* pOwner = hWndOwner != NULL ? CWnd::FromHandlePermanent(hWndOwner) : NULL;
    if (pOwner != NULL && pOwner != this && pOwner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinThread* pThread = AfxGetThread();
    if (pThread != NULL && pThread != (CCmdTarget*)this)
        return pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    return FALSE;
}

BOOL CDialog::CheckAutoCenter()
{
    // A template asking for the centre gets it from the dialog manager.
    return !(GetStyle() & DS_CENTER);
}

DWORD CDialog::GetDefID() const
{
    return (DWORD)::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0);
}

void CDialog::SetDefID(UINT nID)
{
    ::SendMessageA(m_hWnd, DM_SETDEFID, nID, 0);
}

void CDialog::NextDlgCtrl() const
{
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const
{
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    HWND hWndCtrl = AfxGetSafeHwnd(pWndCtrl);
    if (hWndCtrl != NULL)
        ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, (WPARAM)hWndCtrl, 1L);
}

void CDialog::MapDialogRect(LPRECT lpRect) const
{
    if (lpRect != NULL)
        ::MapDialogRect(m_hWnd, lpRect);
}

// ---------------------------------------------------------------------------
// Dialog initialisation data: records of control id (WORD), message (WORD),
// data length (DWORD) and data, ending with a zero id.

namespace
{
const WORD kOldLbAddString = 0x0401;
const WORD kOldCbAddString = 0x0403;

// Runs the records within cbMax bytes (unlimited for data in memory).
BOOL stat_ExecuteDlgInit(HWND hWnd, const BYTE* pData, size_t cbMax)
{
    size_t pos = 0;
    BOOL bOk = TRUE;
    while (bOk)
    {
        if (cbMax - pos < 2)
            break;
        WORD nIDC;
        ::memcpy(&nIDC, pData + pos, 2);
        if (nIDC == 0)
            break;
        if (cbMax - pos < 8)
            return FALSE;
        WORD nMsg;
        DWORD dwLen;
        ::memcpy(&nMsg, pData + pos + 2, 2);
        ::memcpy(&dwLen, pData + pos + 4, 4);
        pos += 8;
        if (dwLen > cbMax - pos)
            return FALSE;
        const BYTE* pRecord = pData + pos;
        pos += dwLen;

        UINT nMessage = 0;
        if (nMsg == LB_ADDSTRING || nMsg == kOldLbAddString)
            nMessage = LB_ADDSTRING;
        else if (nMsg == CB_ADDSTRING || nMsg == kOldCbAddString)
            nMessage = CB_ADDSTRING;
        if (nMessage == 0)
            continue;
        // The string must end within its record.
        if (dwLen == 0 || ::memchr(pRecord, 0, dwLen) == NULL)
            return FALSE;
        if (::SendDlgItemMessageA(hWnd, nIDC, nMessage, 0, (LPARAM)pRecord) == -1)
            bOk = FALSE;
    }
    return bOk;
}
} // namespace

BOOL CDialog::ExecuteDlgInit(LPCTSTR lpszResourceName)
{
    if (lpszResourceName == NULL || m_hWnd == NULL)
        return FALSE;
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRsrc = ::FindResourceA(hInst, lpszResourceName, MAKEINTRESOURCEA(240));
    if (hRsrc == NULL)
        return TRUE;  // no initialisation data is no failure
    HGLOBAL hRes = ::LoadResource(hInst, hRsrc);
    const BYTE* pData = hRes != NULL ? (const BYTE*)::LockResource(hRes) : NULL;
    if (pData == NULL)
        return FALSE;
    BOOL bOk = stat_ExecuteDlgInit(m_hWnd, pData, ::SizeofResource(hInst, hRsrc));
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, FALSE);
    return bOk;
}

BOOL CDialog::ExecuteDlgInit(LPVOID lpResource)
{
    if (lpResource == NULL || m_hWnd == NULL)
        return TRUE;
    BOOL bOk = stat_ExecuteDlgInit(m_hWnd, (const BYTE*)lpResource, (size_t)-1);
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, FALSE);
    return bOk;
}
