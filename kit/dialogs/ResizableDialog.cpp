// CExtResizableDialog: Tab navigation across nested dialogs, button
// mnemonics, focus restore and the child-dialog rules of Enter and Escape.
#include "ResizableDialog.h"
#include "cues/UiState.h"
#include "dpi/Dpi.h"

#include "controls/ExtButton.h"
#include "text/Mnemonic.h"

IMPLEMENT_DYNCREATE(CExtResizableDialog, CExtResDlg)

bool CExtResizableDialog::g_bNestedTabNavigationDefault = true;
bool CExtResizableDialog::g_bTabbing = false;
bool CExtResizableDialog::g_bTabbingBackward = false;

namespace
{
bool stat_HasStyle(HWND hWnd, DWORD dwStyle)
{
    return (::GetWindowLongPtrA(hWnd, GWL_STYLE) & dwStyle) != 0;
}

bool stat_IsKeyDown(int nVirtualKey)
{
    return (::GetKeyState(nVirtualKey) & 0x8000) != 0;
}

// The first child of hWnd, or its last one with bLast.
HWND stat_EdgeChild(HWND hWnd, bool bLast)
{
    HWND hWndFirst = ::GetWindow(hWnd, GW_CHILD);
    if (hWndFirst == NULL || !bLast)
        return hWndFirst;
    return ::GetWindow(hWndFirst, GW_HWNDLAST);
}

// Whether the Tab search looks for tab stops inside hWnd: a window that
// declares itself a control parent, or a nested dialog. DS_CONTROL counts
// only on a window of the dialog class: on other classes the same style bit
// means something else (BS_VCENTER, ES_OEMCONVERT, CBS_NOINTEGRALHEIGHT,
// LBS_WANTKEYBOARDINPUT, ...), and such controls are tab stops themselves.
bool stat_IsTabContainer(HWND hWnd)
{
    if ((::GetWindowLongPtrA(hWnd, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0)
        return true;
    if ((::GetWindowLongPtrA(hWnd, GWL_STYLE) & DS_CONTROL) == 0)
        return false;
    char szClass[16] = {};
    return ::GetClassNameA(hWnd, szClass, (int)sizeof(szClass)) > 0 && ::lstrcmpA(szClass, "#32770") == 0;
}

// The kit's push button knows its own mnemonic (its system control is
// owner-drawn, so the dialog manager's rule below would never match it).
CExtButton* stat_KitButton(HWND hWndChild)
{
    return dynamic_cast<CExtButton*>(CWnd::FromHandlePermanent(hWndChild));
}

// Whether a child takes the mnemonic nChar (a code point): the kit's push
// button answers itself; plain push buttons, check boxes and radio buttons
// are matched the way the dialog manager matches them.
bool stat_ChildMatchesMnemonic(HWND hWndChild, UINT nChar)
{
    if (CExtButton* pButton = stat_KitButton(hWndChild))
        return pButton->MatchesMnemonic(nChar, true);
    char szClass[16] = {};
    if (::GetClassNameA(hWndChild, szClass, (int)sizeof(szClass)) <= 0 || ::lstrcmpiA(szClass, "Button") != 0)
        return false;
    const DWORD dwType = (DWORD)::GetWindowLongPtrA(hWndChild, GWL_STYLE) & 0x0F;
    if (dwType == BS_GROUPBOX || dwType == BS_OWNERDRAW)
        return false;
    char szText[256] = {};
    ::GetWindowTextA(hWndChild, szText, (int)sizeof(szText));
    return CExtMnemonic::Matches(szText, nChar);
}
} // namespace

HWND stat_FindNextTabStop(HWND hWndTop, HWND hWndContainer, HWND hWndCurrent, bool bBackward)
{
    if (hWndTop == NULL || !::IsWindow(hWndTop) || hWndContainer == NULL || !::IsWindow(hWndContainer))
        return NULL;
    const UINT nDir = bBackward ? GW_HWNDPREV : GW_HWNDNEXT;
    HWND hWndStart = NULL;
    if (hWndCurrent != NULL)
    {
        // A window outside the top-level window has no place in its order:
        // start over at its first (last) tab stop.
        if (!::IsChild(hWndTop, hWndCurrent))
            return stat_FindNextTabStop(hWndTop, hWndTop, NULL, bBackward);
        hWndStart = ::GetWindow(hWndCurrent, nDir);
        if (hWndStart == NULL)
        {
            HWND hWndParent = ::GetParent(hWndCurrent);
            if (hWndParent != hWndTop)
                hWndStart = ::GetWindow(hWndParent, nDir);
            else
                hWndStart = stat_EdgeChild(hWndTop, bBackward);
        }
    }
    else
        hWndStart = stat_EdgeChild(hWndContainer, bBackward);
    for (HWND hWnd = hWndStart; hWnd != NULL; hWnd = ::GetWindow(hWnd, nDir))
    {
        if (hWnd == hWndCurrent)
            break;  // wrapped round to where the search began
        if (!::IsWindowVisible(hWnd) || !::IsWindowEnabled(hWnd))
            continue;
        const DWORD dwStyle = (DWORD)::GetWindowLongPtrA(hWnd, GWL_STYLE);
        if (stat_IsTabContainer(hWnd))
        {
            HWND hWndFound = stat_FindNextTabStop(hWndTop, hWnd, NULL, bBackward);
            if (hWndFound != NULL)
                return hWndFound;
            continue;
        }
        if ((dwStyle & WS_TABSTOP) != 0)
            return hWnd;
    }
    if (hWndCurrent == NULL)
        return NULL;
    for (HWND hWndLevel = ::GetParent(hWndCurrent); hWndLevel != NULL && hWndLevel != hWndTop;
         hWndLevel = ::GetParent(hWndLevel))
    {
        HWND hWndFound = stat_FindNextTabStop(hWndTop, ::GetParent(hWndLevel), hWndLevel, bBackward);
        if (hWndFound != NULL)
            return hWndFound;
    }
    return stat_FindNextTabStop(hWndTop, hWndTop, NULL, bBackward);
}

// ---------------------------------------------------------------------------

CExtResizableDialog::CExtResizableDialog()
{
    RdInit();
}

CExtResizableDialog::CExtResizableDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : CExtResizableDialogBase(nIDTemplate, pParentWnd)
{
    RdInit();
}

CExtResizableDialog::CExtResizableDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : CExtResizableDialogBase(lpszTemplateName, pParentWnd)
{
    RdInit();
}

CExtResizableDialog::~CExtResizableDialog()
{
    UnregisterSpy(SPYF_ALL);
}

void CExtResizableDialog::RdInit()
{
    m_nDialogFlags = 0;
    m_hWndFocusToRestore = NULL;
    m_dwUiState = 0;
    m_nNavigationFlags = g_bNestedTabNavigationDefault ? RNF_TAB_NAVIGATION : 0;
    m_nWsFlags |= WSF_GRIPPER_VISIBLE;
    m_nDialogDpi = ExtDpi_GetSystem();
    m_lfDialogFont = LOGFONTA();
    m_nDialogFontDpi = 0;
    m_hFontDialog = NULL;
}

void CExtResizableDialog::PreSubclassWindow()
{
    CExtResizableDialogBase::PreSubclassWindow();
    m_nNavigationFlags &= (BYTE)~RNF_IN_SIZE_MOVE;
    m_dwUiState = stat_HasStyle(m_hWnd, WS_CHILD) ? CExtUiState::FromParent(m_hWnd) : CExtUiState::InitialState();
    RegisterSpy(SPYF_MOUSE_MOVE | SPYF_NC_MOUSE_MOVE | SPYF_MOUSE_CLICK | SPYF_NC_MOUSE_CLICK | SPYF_CALL_WND_PROC |
                    SPYF_ANY_SECOND,
                true);
    m_nDialogFlags |= RDF_IDLE_REFRESH;
    EnableToolTips(TRUE);
}

void CExtResizableDialog::PostNcDestroy()
{
    m_nNavigationFlags &= (BYTE)~RNF_IN_SIZE_MOVE;
    UnregisterSpy(SPYF_ALL);
    CExtResizableDialogBase::PostNcDestroy();
}

void CExtResizableDialog::OnOK()
{
    HWND hWnd = GetSafeHwnd();
    if (hWnd != NULL && stat_HasStyle(hWnd, WS_CHILD))
        return;
    CDialog::OnOK();
}

void CExtResizableDialog::OnCancel()
{
    HWND hWnd = GetSafeHwnd();
    if (hWnd != NULL && stat_HasStyle(hWnd, WS_CHILD))
        return;
    CDialog::OnCancel();
}

bool CExtResizableDialog::RdTranslateTab(MSG* pMsg, bool& bHandled)
{
    bHandled = false;
    if (pMsg->wParam != VK_TAB || (m_nNavigationFlags & RNF_TAB_NAVIGATION) == 0)
        return false;
    HWND hWndFocus = ::GetFocus();
    // A control that takes Tab itself (a multi-line edit box) gets every Tab
    // message; the focus stays where it is. A nested dialog asking for Tab
    // is navigated as a container.
    if (hWndFocus != NULL && (::SendMessageA(hWndFocus, WM_GETDLGCODE, VK_TAB, (LPARAM)pMsg) & DLGC_WANTTAB) != 0)
    {
        CWnd* pWndFocus = CWnd::FromHandlePermanent(hWndFocus);
        if (pWndFocus == NULL || !pWndFocus->IsKindOf(RUNTIME_CLASS(CDialog)))
            return true;  // handled: not consumed
    }
    bHandled = true;
    if (pMsg->message != WM_KEYDOWN || hWndFocus == NULL)
        return true;
    HWND hWndTop = GetSafeHwnd();
    while (hWndTop != NULL && stat_HasStyle(hWndTop, WS_CHILD))
        hWndTop = ::GetParent(hWndTop);
    if (hWndTop == NULL)
        return true;
    const bool bBackward = stat_IsKeyDown(VK_SHIFT);
    HWND hWndNext = stat_FindNextTabStop(hWndTop, GetSafeHwnd(), hWndFocus, bBackward);
    if (hWndNext != NULL)
    {
        g_bTabbing = true;
        g_bTabbingBackward = bBackward;
        ::SetFocus(hWndNext);
        g_bTabbing = false;
    }
    return true;
}

bool CExtResizableDialog::RdTranslateMnemonic(MSG* pMsg)
{
    const UINT message = pMsg->message;
    const bool bKeyDown = (message == WM_KEYDOWN || message == WM_SYSKEYDOWN);
    const bool bKeyUp = (message == WM_KEYUP || message == WM_SYSKEYUP);
    if (!bKeyDown && !bKeyUp)
        return false;
    HWND hWnd = GetSafeHwnd();
    HWND hWndFocus = ::GetFocus();
    if (hWndFocus == NULL || ::GetParent(hWndFocus) != hWnd)
        return false;
    const LRESULT nCode = ::SendMessageA(hWndFocus, WM_GETDLGCODE, pMsg->wParam, (LPARAM)pMsg);
    if ((nCode & DLGC_WANTALLKEYS) != 0)
        return false;
    if ((nCode & DLGC_WANTCHARS) != 0 && (HIWORD(pMsg->lParam) & KF_ALTDOWN) == 0)
        return false;
    if (stat_IsKeyDown(VK_CONTROL) || stat_IsKeyDown(VK_SHIFT))
        return false;
    // The translated character is matched, so mnemonics other than letters
    // and digits work too.
    const UINT nChar = CExtMnemonic::CharFromKey(hWnd, (UINT)pMsg->wParam, pMsg->lParam);
    if (nChar == 0)
        return false;
    for (HWND hWndChild = ::GetWindow(hWnd, GW_CHILD); hWndChild != NULL;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT))
    {
        if (!::IsWindowVisible(hWndChild) || !::IsWindowEnabled(hWndChild) ||
            !stat_ChildMatchesMnemonic(hWndChild, nChar))
            continue;
        if (bKeyDown)
        {
            if (::GetFocus() != hWndChild)
                ::SetFocus(hWndChild);
        }
        else if (CExtButton* pButton = stat_KitButton(hWndChild))
            pButton->OnMnemonicClick(true);
        else
            ::SendMessageA(hWndChild, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

BOOL CExtResizableDialog::PreTranslateMessage(MSG* pMsg)
{
    HWND hWnd = GetSafeHwnd();
    if (pMsg != NULL && hWnd != NULL && ::IsWindow(hWnd) && pMsg->message >= WM_KEYFIRST &&
        pMsg->message <= WM_KEYLAST && (pMsg->hwnd == hWnd || ::IsChild(hWnd, pMsg->hwnd)) &&
        ::IsWindowVisible(hWnd) && ::IsWindowEnabled(hWnd))
    {
        CExtUiState::OnKeyboardInput(hWnd, *pMsg);
        if (!::IsWindow(hWnd))
            return TRUE;
        bool bConsumed = false;
        if (RdTranslateTab(pMsg, bConsumed))
            return bConsumed ? TRUE : FALSE;
        if (RdTranslateMnemonic(pMsg))
            return TRUE;
    }
    return CExtResizableDialogBase::PreTranslateMessage(pMsg);
}

LRESULT CExtResizableDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hWnd = GetSafeHwnd();
    switch (message)
    {
    case WM_ENTERSIZEMOVE:
        m_nNavigationFlags |= RNF_IN_SIZE_MOVE;
        break;
    case WM_EXITSIZEMOVE:
        m_nNavigationFlags &= (BYTE)~RNF_IN_SIZE_MOVE;
        break;
    case WM_SETFOCUS:
    {
        if (hWnd == NULL)
            break;
        if ((m_nNavigationFlags & RNF_TAB_NAVIGATION) != 0 && g_bTabbing)
        {
            // A nested dialog reached by Tab hands the focus on to its first
            // (last, going backward) tab stop.
            HWND hWndNext = stat_FindNextTabStop(hWnd, hWnd, NULL, g_bTabbingBackward);
            if (hWndNext != NULL)
            {
                ::SetFocus(hWndNext);
                return 0;
            }
        }
        HWND hWndRestore = m_hWndFocusToRestore;
        m_hWndFocusToRestore = NULL;
        if (hWndRestore != NULL && ::IsWindow(hWndRestore) && ::IsChild(hWnd, hWndRestore) &&
            ::GetFocus() != hWndRestore)
        {
            ::SetFocus(hWndRestore);
            return 0;
        }
        break;
    }
    case WM_DESTROY:
        m_nDialogFlags &= (BYTE)~RDF_IDLE_REFRESH;
        break;
    case WM_UPDATEUISTATE:
    case WM_QUERYUISTATE:
    case WM_CHANGEUISTATE:
    {
        LRESULT lResult = 0;
        if (CExtUiState::OnTopLevelMessage(hWnd, m_dwUiState, message, wParam, lResult))
            return lResult;
        break;
    }
    case WM_INITDIALOG:
    {
        // The controls of the template were made before the dialog had its
        // keyboard-cue state: they get it now. The dialog manager lays a
        // template out at the system DPI; a dialog that starts on a screen of
        // another scale is laid out again at once, after its own
        // initialisation has set its anchors.
        const LRESULT lResult = CExtResizableDialogBase::WindowProc(message, wParam, lParam);
        if (hWnd != NULL && ::IsWindow(hWnd))
        {
            if ((m_dwUiState & CExtUiState::g_dwAllFlags) != 0)
                CExtUiState::ForwardToChildren(hWnd, MAKEWPARAM(UIS_SET, m_dwUiState & CExtUiState::g_dwAllFlags));
            const int nDpi = ExtDpi_GetForWindow(hWnd);
            if (nDpi != m_nDialogDpi)
                RdApplyDpi(nDpi, NULL);
        }
        return lResult;
    }
    case WM_GETFONT:
        // The dialog manager keeps the font it made from the template; at
        // another DPI the dialog's font is the one made for it.
        if (m_fontDpi.GetSafeHandle() != NULL)
            return (LRESULT)m_fontDpi.GetSafeHandle();
        break;
    case WM_DPICHANGED:
        RdApplyDpi((int)LOWORD(wParam), (const RECT*)lParam);
        return 0;
    default:
        break;
    }
    // The idle refresh concerns child control bars, which this kit does not
    // have: nothing more is done after the message.
    return CExtResizableDialogBase::WindowProc(message, wParam, lParam);
}

bool CExtResizableDialog::SpyAnySecond(MSG& msg)
{
    switch (msg.message)
    {
    case WM_ENTERSIZEMOVE:
        m_nNavigationFlags |= RNF_IN_SIZE_MOVE;
        return false;
    case WM_EXITSIZEMOVE:
        m_nNavigationFlags &= (BYTE)~RNF_IN_SIZE_MOVE;
        return false;
    default:
        break;
    }
    if ((m_nNavigationFlags & RNF_IN_SIZE_MOVE) != 0)
        return false;
    HWND hWnd = GetSafeHwnd();
    if (hWnd == NULL || !::IsWindow(hWnd))
        return false;
    if (msg.message == WM_KILLFOCUS && msg.hwnd != NULL && ::IsChild(hWnd, msg.hwnd))
        m_hWndFocusToRestore = msg.hwnd;
    // Scrolling the focused control into view belongs to scroll containers,
    // which this kit does not have.
    return false;
}
