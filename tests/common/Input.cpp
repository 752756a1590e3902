/*
 * Drives windows with real input: the activation helpers call the Win32 activation and focus
 * functions, then pump messages until the system reports the wanted foreground and focus, and each
 * send helper fills one INPUT record and passes it to SendInput.
 */
#include "Input.h"
#include "Pump.h"

bool MakeActive(HWND hWnd, HWND hFocus)
{
    if (hFocus == NULL)
        hFocus = hWnd;
    ::ShowWindow(hWnd, SW_SHOW);
    ::SetForegroundWindow(hWnd);
    ::SetActiveWindow(hWnd);
    ::SetFocus(hFocus);
    // Activation takes effect only as messages are handled, so success means pumping until both
    // checks hold; false comes from PumpUntil's timeout.
    return PumpUntil([&]() { return ::GetForegroundWindow() == hWnd && ::GetFocus() == hFocus; });
}

bool MakeForeground(HWND hWnd)
{
    ::ShowWindow(hWnd, SW_SHOW);
    ::SetForegroundWindow(hWnd);
    ::SetActiveWindow(hWnd);
    return PumpUntil([&]() { return ::GetForegroundWindow() == hWnd; });
}

void SendKey(WORD vk, bool bUp)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    // The scan code is mapped from the virtual key so the event carries both codes.
    input.ki.wScan = (WORD)::MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
    input.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof(input));
}

void PressKey(WORD vk)
{
    SendKey(vk, false);
    SendKey(vk, true);
}

void MoveMouseTo(POINT ptScreen)
{
    const int cx = ::GetSystemMetrics(SM_CXSCREEN);
    const int cy = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // The system maps 0..65535 onto the screen and drops the fraction: the
    // smallest value that maps to the pixel, rounded up, is that pixel.
    input.mi.dx = (LONG)(((LONGLONG)ptScreen.x * 65536 + cx - 1) / cx);
    // Example: y 540 on a 1080-pixel screen gives (35389440 + 1079) / 1080 = 32768.
    input.mi.dy = (LONG)(((LONGLONG)ptScreen.y * 65536 + cy - 1) / cy);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof(input));
}

// The flags pass through with no position, so the button event happens wherever the cursor already
// is.
void SendMouseButton(DWORD dwFlags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = dwFlags;
    ::SendInput(1, &input, sizeof(input));
}

void SendWheel(int nDelta)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // A negative delta wraps into the DWORD, which the system reads back as a signed amount,
    // turning the wheel backward.
    input.mi.mouseData = (DWORD)nDelta;
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    ::SendInput(1, &input, sizeof(input));
}

