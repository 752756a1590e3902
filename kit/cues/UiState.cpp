// Keyboard cues: the state word of a window and how the three UI-state
// messages change it.
#include "UiState.h"

DWORD CExtUiState::InitialState()
{
    BOOL bCues = TRUE;
    // If the query fails, cues count as on, which gives the state 0 (nothing hidden).
    if (!::SystemParametersInfoA(SPI_GETKEYBOARDCUES, 0, &bCues, 0))
        bCues = TRUE;
    return bCues ? 0 : g_dwAllFlags;
}

bool CExtUiState::AreMenuUnderlinesShown()
{
    BOOL bShown = TRUE;
    if (!::SystemParametersInfoA(SPI_GETMENUUNDERLINES, 0, &bShown, 0))
        bShown = TRUE;
    return bShown != FALSE;
}

bool CExtUiState::Apply(DWORD& dwState, WPARAM wParam)
{
    const WORD nAction = LOWORD(wParam);
    DWORD dwFlags = HIWORD(wParam);
    // UISF_ACTIVE (the look of an active control) is accepted and not kept:
    // no kit window draws it.
    if ((dwFlags & ~(g_dwAllFlags | UISF_ACTIVE)) != 0 || (wParam & ~(WPARAM)0xFFFFFFFFu) != 0)
        return false;
    dwFlags &= g_dwAllFlags;
    // Bits outside g_dwAllFlags in the stored word are dropped. A word carrying stray bits
    // therefore reports a change even when the request changes nothing.
    DWORD dwNew = dwState & g_dwAllFlags;
    switch (nAction)
    {
    case UIS_SET:
        dwNew |= dwFlags;
        break;
    case UIS_CLEAR:
        dwNew &= ~dwFlags;
        break;
    case UIS_INITIALIZE:
    {
        // The raw high word is tested, not dwFlags. A request naming only UISF_ACTIVE therefore
        // leaves dwFlags at 0 and initializes nothing.
        if (HIWORD(wParam) == 0)
            dwFlags = g_dwAllFlags;
        const DWORD dwInitial = InitialState();
        // Only the named bits take their value from InitialState. Example: the stored word is
        // UISF_HIDEFOCUS, the request is UIS_INITIALIZE with UISF_HIDEACCEL, and the initial state
        // is both bits. The result is (HIDEFOCUS & ~HIDEACCEL) | HIDEACCEL, which is both bits.
        dwNew = (dwNew & ~dwFlags) | (dwInitial & dwFlags);
        break;
    }
    default:
        return false;
    }
    if (dwNew == dwState)
        return false;
    dwState = dwNew;
    return true;
}

DWORD CExtUiState::FromParent(HWND hWnd)
{
    HWND hWndParent = hWnd != NULL ? ::GetParent(hWnd) : NULL;
    // GetParent returns the owner of a pop-up, so the WS_CHILD test keeps owned pop-ups from
    // inheriting their owner's state.
    if (hWndParent == NULL || (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD) == 0)
        return 0;
    return (DWORD)::SendMessageA(hWndParent, WM_QUERYUISTATE, 0, 0) & g_dwAllFlags;
}

bool CExtUiState::SystemKeepsState()
{
    // The probe runs once, at the first call. A message-only STATIC window gets UISF_HIDEACCEL set
    // through DefWindowProc and is then queried. If the window cannot be created, the answer is
    // false, and the kit forwards updates itself.
    static const bool g_bKeeps = [] {
        HWND hWnd = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
        if (hWnd == NULL)
            return false;
        ::DefWindowProcA(hWnd, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEACCEL), 0);
        const bool bKept = (::DefWindowProcA(hWnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL) != 0;
        ::DestroyWindow(hWnd);
        return bKept;
    }();
    return g_bKeeps;
}

void CExtUiState::ForwardToChildren(HWND hWnd, WPARAM wParam)
{
    if (SystemKeepsState() || hWnd == NULL)
        return;
    // A child may destroy windows while it handles the message: the next
    // sibling is looked up only while the current one still stands.
    for (HWND hWndChild = ::GetWindow(hWnd, GW_CHILD); hWndChild != NULL;)
    {
        ::SendMessageA(hWndChild, WM_UPDATEUISTATE, wParam, 0);
        // The walk stops when the child or hWnd is gone, or when the child has moved to another
        // parent. GW_HWNDNEXT would then walk a different sibling list.
        if (!::IsWindow(hWndChild) || !::IsWindow(hWnd) || ::GetParent(hWndChild) != hWnd)
            break;
        hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT);
    }
}

bool CExtUiState::OnControlMessage(HWND hWnd, DWORD& dwState, UINT message, WPARAM wParam, LRESULT& lResult)
{
    switch (message)
    {
    case WM_QUERYUISTATE:
        lResult = (LRESULT)(dwState & g_dwAllFlags);
        return true;
    case WM_UPDATEUISTATE:
        // The repaint happens only when the word changed, and it does not erase the background.
        // Forwarding happens even without a change, so children whose own state differs still
        // receive it.
        if (Apply(dwState, wParam) && hWnd != NULL)
            ::InvalidateRect(hWnd, NULL, FALSE);
        ForwardToChildren(hWnd, wParam);
        return false;
    case WM_CHANGEUISTATE:
        // Windows' DefWindowProc passes the request up to the top of the
        // tree; where it does not, the control does.
        if (SystemKeepsState())
            return false;
        // A window without WS_CHILD answers 0 and goes no further.
        if (HWND hWndParent = ::GetParent(hWnd))
            if ((::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD) != 0)
                ::SendMessageA(hWndParent, WM_CHANGEUISTATE, wParam, 0);
        lResult = 0;
        return true;
    default:
        return false;
    }
}

bool CExtUiState::OnTopLevelMessage(HWND hWnd, DWORD& dwState, UINT message, WPARAM wParam, LRESULT& lResult)
{
    if (message != WM_CHANGEUISTATE)
        return OnControlMessage(hWnd, dwState, message, wParam, lResult);
    lResult = 0;
    if (hWnd == NULL)
        return true;
    HWND hWndParent = ::GetParent(hWnd);
    if (hWndParent != NULL && (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD) != 0)
    {
        ::SendMessageA(hWndParent, WM_CHANGEUISTATE, wParam, 0);
        return true;
    }
    // Apply works on a copy. dwState itself is left to the WM_UPDATEUISTATE messages sent below.
    DWORD dwNew = dwState;
    if (!Apply(dwNew, wParam))
        return true;
    // The change goes down the tree as at most two plain updates, the bits
    // that become hidden and those that become shown.
    const DWORD dwHide = dwNew & ~dwState;
    const DWORD dwShow = dwState & ~dwNew;
    if (dwHide != 0)
        ::SendMessageA(hWnd, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, dwHide), 0);
    // The first message may have destroyed the window, so it is checked again before the second.
    if (dwShow != 0 && ::IsWindow(hWnd))
        ::SendMessageA(hWnd, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, dwShow), 0);
    return true;
}

void CExtUiState::OnKeyboardInput(HWND hWndTop, const MSG& msg)
{
    if (hWndTop == NULL)
        return;
    DWORD dwShow = 0;
    if (msg.message == WM_SYSKEYDOWN)
        dwShow = g_dwAllFlags;
    else if (msg.message == WM_KEYDOWN)
    {
        switch (msg.wParam)
        {
        case VK_TAB:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            dwShow = UISF_HIDEFOCUS;
            break;
        default:
            break;
        }
    }
    if (dwShow == 0)
        return;
    // Only the bits that are currently hidden and due to be shown are cleared, so no message is
    // sent when they already show.
    const DWORD dwState = (DWORD)::SendMessageA(hWndTop, WM_QUERYUISTATE, 0, 0);
    if ((dwState & dwShow) != 0)
        ::SendMessageA(hWndTop, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, dwState & dwShow), 0);
}
