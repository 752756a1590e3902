// Real input for GUI tests: making a window active and sending keys and
// mouse events through SendInput (they pass through the thread hooks).
#pragma once
#include <windows.h>

// Makes hWnd the foreground window and hFocus (hWnd when NULL) the focus
// window, pumping until the system agrees.
bool MakeActive(HWND hWnd, HWND hFocus = NULL);
// Makes hWnd the foreground window and leaves the focus where the window
// puts it (a dialog restores the control that had it).
bool MakeForeground(HWND hWnd);

void SendKey(WORD vk, bool bUp);
void PressKey(WORD vk);
// The cursor lands exactly on ptScreen (the absolute coordinates are rounded
// so that the system's scaling back gives that pixel).
void MoveMouseTo(POINT ptScreen);
void SendMouseButton(DWORD dwFlags);
void SendWheel(int nDelta);
