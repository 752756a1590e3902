/*
 * Routes commands through message maps and keeps the per-command state of menu items and controls.
 * OnCmdMsg decodes the message kind from nCode and searches the map chain with
 * AfxFindMessageEntry. It then either reports the matching handler through AFX_CMDHANDLERINFO or
 * calls it through AfxDispatchCmdMsg. A process-wide counter lets BeginWaitCursor and
 * EndWaitCursor nest. CCmdUI applies enable, check, radio and text state to a menu item, addressed
 * by position, or to the window m_pOther. DoUpdate asks a target to set that state and can disable
 * items that have no handler.
 */
#include "CmdTarget.h"
#include "Menu.h"
#include "Wnd.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap()
{
    // The base map holds only the end marker and has no base map, so every search through base
    // maps stops here.
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
        { 0, 0, 0, 0, AfxSig_end, (AFX_PMSGTHUNK)NULL, (const UINT*)NULL } };
    static const AFX_MSGMAP messageMap = { NULL, &_messageEntries[0] };
    return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* AFXAPI AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode, UINT nID)
{
    if (lpEntry == NULL)
        return NULL;
    // Entries are read in order up to the AfxSig_end marker, and the first match wins.
    for (; lpEntry->nSig != AfxSig_end; ++lpEntry)
    {
        if (lpEntry->nMessage == AFX_REGISTERED_MESSAGE_MARK && lpEntry->pnRegisteredMessage != NULL)
        {
            // A registered message whose variable is still 0 (not registered
            // yet) never matches.
            if (*lpEntry->pnRegisteredMessage != 0 && *lpEntry->pnRegisteredMessage == nMsg)
                return lpEntry;
            continue;
        }
        // An entry covers nID through nLastID inclusive, so a single command has both equal. The
        // notification code must match exactly.
        if (lpEntry->nMessage == nMsg && lpEntry->nCode == nCode && nID >= lpEntry->nID && nID <= lpEntry->nLastID)
            return lpEntry;
    }
    return NULL;
}

const AFX_MSGMAP_ENTRY* AFXAPI AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMsg, UINT nCode, UINT nID,
                                                   BOOL bOwnOnly)
{
    // Walks from the most derived map to its bases through pfnGetBaseMap, so a derived entry hides
    // a base entry for the same message. bOwnOnly stops the walk after the first map.
    for (; pMap != NULL; pMap = pMap->pfnGetBaseMap != NULL ? pMap->pfnGetBaseMap() : NULL)
    {
        const AFX_MSGMAP_ENTRY* lpEntry = AfxFindMessageEntry(pMap->lpEntries, nMsg, nCode, nID);
        if (lpEntry != NULL)
            return lpEntry;
        if (bOwnOnly)
            break;
    }
    return NULL;
}

BOOL AFXAPI AfxDispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, const AFX_MSGMAP_ENTRY* pEntry,
                              void* pExtra)
{
    if (pTarget == NULL || pEntry == NULL || pEntry->pfn == NULL)
        return FALSE;
    // Only the message, the ID and pExtra reach the handler; every other field of call stays zero.
    AFX_MSGCALL call = {};
    call.message = pEntry->nMessage;
    call.nID = nID;
    call.pExtra = pExtra;
    (void)nCode;
    return pEntry->pfn(pTarget, call);
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The message kind travels in the high word of nCode: 0 means WM_COMMAND,
    // otherwise WM_NOTIFY or one of the reflected messages.
    UINT nMsg = WM_COMMAND;
    UINT nEntryCode = (UINT)nCode;
    // CN_UPDATE_COMMAND_UI is kept whole and matched under WM_COMMAND. For any other code, a high
    // word of WM_NOTIFY with a notification code in the low word looks up WM_NOTIFY entries with
    // that code.
    if ((UINT)nCode != CN_UPDATE_COMMAND_UI)
    {
        if (HIWORD(nCode) != 0)
            nMsg = HIWORD(nCode);
        nEntryCode = LOWORD(nCode);
    }
    // A WM_NOTIFY command always carries its notification record.
    if ((nMsg == WM_NOTIFY || nMsg == WM_REFLECT_BASE + WM_NOTIFY) && pHandlerInfo == NULL &&
        (pExtra == NULL || static_cast<AFX_NOTIFY*>(pExtra)->pNMHDR == NULL))
        return FALSE;
    // An update request must carry its CCmdUI in pExtra, unless the call only asks whether a
    // handler exists.
    if ((UINT)nCode == CN_UPDATE_COMMAND_UI && pExtra == NULL && pHandlerInfo == NULL)
        return FALSE;

    const AFX_MSGMAP_ENTRY* lpEntry = AfxFindMessageEntry(GetMessageMap(), nMsg, nEntryCode, nID, FALSE);
    if (lpEntry == NULL)
        return FALSE;
    // With pHandlerInfo set, the call reports where the handler is without calling it. DoUpdate
    // uses this to learn whether a command has any handler.
    if (pHandlerInfo != NULL)
    {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pEntry = lpEntry;
        return TRUE;
    }
    return AfxDispatchCmdMsg(this, nID, nCode, lpEntry, pExtra);
}

// ---------------------------------------------------------------------------
// Wait cursor

namespace
{
int g_nWaitCursorCount = 0;
HCURSOR g_hcurWaitRestore = NULL;
} // namespace

void CCmdTarget::BeginWaitCursor()
{
    HCURSOR hcurPrev = ::SetCursor(::LoadCursor(NULL, IDC_WAIT));
    // Only the outermost call saves the cursor to restore; a nested call would save the wait
    // cursor itself.
    if (g_nWaitCursorCount++ == 0)
        g_hcurWaitRestore = hcurPrev;
}

void CCmdTarget::EndWaitCursor()
{
    if (g_nWaitCursorCount == 0)
        return;
    // Extra unmatched calls are ignored. The last matching call restores the saved cursor, or the
    // arrow when none was saved.
    if (--g_nWaitCursorCount == 0)
        ::SetCursor(g_hcurWaitRestore != NULL ? g_hcurWaitRestore : ::LoadCursor(NULL, IDC_ARROW));
}

void CCmdTarget::RestoreWaitCursor()
{
    // Shows the wait cursor again after something else replaced it, but only while a wait is in
    // progress.
    if (g_nWaitCursorCount > 0)
        ::SetCursor(::LoadCursor(NULL, IDC_WAIT));
}

// ---------------------------------------------------------------------------
// CCmdUI

CCmdUI::CCmdUI()
    : m_nID(0), m_nIndex(0), m_pMenu(NULL), m_pSubMenu(NULL), m_pParentMenu(NULL), m_pOther(NULL),
      m_bEnableChanged(FALSE), m_bContinueRouting(FALSE), m_nIndexMax(0)
{
}

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu != NULL)
    {
        // An item that opens a submenu (m_pSubMenu set) is left unchanged.
        if (m_pSubMenu == NULL)
            ::EnableMenuItem(m_pMenu->GetSafeHmenu(), m_nIndex,
                             MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    }
    else if (m_pOther != NULL && AfxGetSafeHwnd(m_pOther) != NULL)
    {
        // Moving the focus away first keeps the keyboard usable.
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd)
        {
            HWND hWndParent = ::GetParent(m_pOther->m_hWnd);
            if (hWndParent != NULL)
                ::SendMessageA(hWndParent, WM_NEXTDLGCTL, 0, FALSE);
        }
        m_pOther->EnableWindow(bOn);
    }
    // Set for menus and windows alike, so DoUpdate can see that the update handler made a
    // decision.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu != NULL)
    {
        if (m_pSubMenu == NULL)
            ::CheckMenuItem(m_pMenu->GetSafeHmenu(), m_nIndex,
                            MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    }
    else if (m_pOther != NULL && AfxGetSafeHwnd(m_pOther) != NULL)
    {
        // Only buttons understand BM_SETCHECK.
        if (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)
            m_pOther->SendMessage(BM_SETCHECK, (WPARAM)nCheck);
    }
}

void CCmdUI::SetRadio(BOOL bOn)
{
    if (m_pMenu != NULL)
    {
        if (m_pSubMenu == NULL)
        {
            // Checking a range of one item marks just that item with a radio bullet.
            if (bOn)
                ::CheckMenuRadioItem(m_pMenu->GetSafeHmenu(), m_nIndex, m_nIndex, m_nIndex, MF_BYPOSITION);
            else
                ::CheckMenuItem(m_pMenu->GetSafeHmenu(), m_nIndex, MF_BYPOSITION | MF_UNCHECKED);
        }
        return;
    }
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (lpszText == NULL)
        lpszText = "";
    if (m_pMenu != NULL)
    {
        if (m_pSubMenu != NULL)
            return;
        HMENU hMenu = m_pMenu->GetSafeHmenu();
        UINT nState = ::GetMenuState(hMenu, m_nIndex, MF_BYPOSITION);
        // GetMenuState returns -1 when there is no item at that position.
        if (nState == (UINT)-1)
            return;
        // Clears the type and highlight flags that would clash with a plain MF_STRING item, and
        // keeps other state such as grayed or checked.
        nState &= ~(MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_POPUP | MF_HILITE | MF_DEFAULT);
        ::ModifyMenuA(hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | nState, m_nID, lpszText);
    }
    else if (m_pOther != NULL && AfxGetSafeHwnd(m_pOther) != NULL)
    {
        m_pOther->SetWindowText(lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    // Identifiers 0 and 0xFFFF (LOWORD) name no command.
    if (pTarget == NULL || m_nID == 0 || LOWORD(m_nID) == 0xFFFF)
        return TRUE;

    // Cleared before the call so that an Enable made by the update handler can be detected
    // afterwards.
    m_bEnableChanged = FALSE;
    BOOL bResult = pTarget->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, NULL);
    // Runs only when the handler did not call Enable. A probe asks whether any CN_COMMAND handler
    // exists, and the item is enabled exactly when one does.
    if (bDisableIfNoHndler && !m_bEnableChanged)
    {
        AFX_CMDHANDLERINFO info = { NULL, NULL };
        BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(bHandler);
    }
    return bResult;
}
