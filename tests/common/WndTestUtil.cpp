/*
 * CreateTestPopup makes a visible popup at 40,40. CDeferredCall owns a hidden window of a class
 * registered once per process; the constructor stores the object in the window's user data before
 * starting timer 1, and the window procedure reaches the object through that data to run the
 * stored function once.
 */
#include "WndTestUtil.h"

BOOL CreateTestPopup(CWnd& obj, LPCTSTR lpszTitle, int cx, int cy, HWND hWndOwner)
{
    return obj.CreateEx(0, NULL, lpszTitle, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, cx, cy, hWndOwner, NULL);
}

CDeferredCall::CDeferredCall(std::function<void()> fn, UINT nDelayMs) : m_fn(std::move(fn)), m_hWnd(NULL), m_bFired(FALSE)
{
    // Registration runs on the first construction; a failed one leaves s_atom at 0, so the next
    // construction tries again.
    static ATOM s_atom = 0;
    if (s_atom == 0)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &CDeferredCall::WndProc;
        wc.hInstance = ::GetModuleHandleA(NULL);
        wc.lpszClassName = "QuarvelDeferredCall";
        s_atom = ::RegisterClassA(&wc);
    }
    // The popup is never shown; it exists only to receive the timer.
    m_hWnd = ::CreateWindowExA(0, "QuarvelDeferredCall", "", WS_POPUP, 0, 0, 1, 1, NULL, NULL,
                               ::GetModuleHandleA(NULL), NULL);
    ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, (LONG_PTR)this);
    ::SetTimer(m_hWnd, 1, nDelayMs, NULL);
}

CDeferredCall::~CDeferredCall()
{
    // Destroying the window also ends its timer, so a call that has not fired is dropped with the
    // object.
    if (m_hWnd != NULL)
        ::DestroyWindow(m_hWnd);
}

LRESULT CALLBACK CDeferredCall::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The timer is killed and m_bFired set before fn runs, so a message loop inside fn cannot run
    // it a second time.
    if (uMsg == WM_TIMER && wParam == 1)
    {
        ::KillTimer(hWnd, 1);
        CDeferredCall* pThis = (CDeferredCall*)::GetWindowLongPtrA(hWnd, GWLP_USERDATA);
        if (pThis != NULL && !pThis->m_bFired)
        {
            pThis->m_bFired = TRUE;
            pThis->m_fn();
        }
        return 0;
    }
    return ::DefWindowProcA(hWnd, uMsg, wParam, lParam);
}
