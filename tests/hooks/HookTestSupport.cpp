/*
 * Implements the recording test window. The window class is registered on first construction, and
 * each window is created with its TestWindow object as the creation parameter. At WM_NCCREATE the
 * procedure stores that pointer in GWLP_USERDATA; from then on it records every message into the
 * object's received list and its trace. At WM_NCDESTROY the procedure clears m_hWnd, so the
 * destructor only destroys windows that still exist.
 */
#include "HookTestSupport.h"

namespace
{
const char* const TEST_WINDOW_CLASS = "QuarvelHookTestWindow";

void stat_RegisterClass()
{
    // The flag is set only when RegisterClassA succeeds, so a failed registration is tried again
    // by the next window.
    static bool s_bRegistered = false;
    if (s_bRegistered)
        return;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = TestWindow::WindowProc;
    wc.hInstance = ::GetModuleHandleA(NULL);
    wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = TEST_WINDOW_CLASS;
    s_bRegistered = ::RegisterClassA(&wc) != 0;
}
} // namespace

TestWindow::TestWindow(Trace& trace, const char* name, DWORD dwStyle, HWND hWndParent, RECT rc)
    : m_trace(trace), m_name(name)
{
    stat_RegisterClass();
    // this travels as lpCreateParams so that WindowProc can attach the object at WM_NCCREATE.
    // Messages sent before that find no pointer and are not recorded.
    m_hWnd = ::CreateWindowExA(0, TEST_WINDOW_CLASS, name, dwStyle, rc.left, rc.top, rc.right - rc.left,
                               rc.bottom - rc.top, hWndParent, NULL, ::GetModuleHandleA(NULL), this);
}

TestWindow::~TestWindow()
{
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
}

bool TestWindow::Received(UINT message) const
{
    for (const MSG& msg : m_received)
        if (msg.message == message)
            return true;
    return false;
}

MSG TestWindow::LastReceived(UINT message) const
{
    MSG last = {};
    for (const MSG& msg : m_received)
        if (msg.message == message)
            last = msg;
    return last;
}

LRESULT CALLBACK TestWindow::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
    {
        TestWindow* pCreating = (TestWindow*)((CREATESTRUCTA*)lParam)->lpCreateParams;
        ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, (LONG_PTR)pCreating);
    }
    TestWindow* pThis = (TestWindow*)::GetWindowLongPtrA(hWnd, GWLP_USERDATA);
    if (pThis != NULL)
    {
        MSG msg = {};
        msg.hwnd = hWnd;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        pThis->m_received.push_back(msg);
        pThis->m_trace.Add(pThis->m_name, message, wParam);
        if (message == WM_NCDESTROY)
        {
            pThis->m_nProcAtNcDestroy = ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC);
            pThis->m_hWnd = NULL;
        }
        // Codes from WM_APP up to 0xBFFF, the private application range, get m_lAnswer. All others
        // go to DefWindowProcA.
        if (message >= WM_APP && message < 0xC000)
            return pThis->m_lAnswer;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

POINT ClientCentreOnScreen(HWND hWnd)
{
    RECT rc = {};
    ::GetClientRect(hWnd, &rc);
    // Integer halves: a client rect of 0, 0, 200, 150 gives 100, 75 before it is converted to
    // screen coordinates.
    POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ::ClientToScreen(hWnd, &pt);
    return pt;
}
