// CExtAccess: the kit windows' answer to assistive technology.
//
// A kit window answers WM_GETOBJECT for OBJID_CLIENT by calling
// AnswerGetObject with a way to make its provider: the first request makes
// one IAccessible object for the window, later ones hand out the same
// object. On WM_DESTROY the window calls Disconnect: the provider is deleted
// (once no call of it is on the stack) and every later call of a client
// that still holds the object fails with CO_E_OBJNOTCONNECTED.
//
// The COM libraries (oleacc, ole32, oleaut32) are loaded on the first
// request, so a program that nobody reads through MSAA never loads them.
// Events go through NotifyWinEvent (user32), which costs nothing when no one
// listens.
#pragma once
#include "access/AccessProvider.h"
#include <functional>

class CExtAccessible;

class CExtAccess
{
public:
    using PROVIDER_FACTORY = std::function<CExtAccessProvider*()>;

    // The answer to WM_GETOBJECT: the object for OBJID_CLIENT (and, with
    // bWindowToo, for OBJID_WINDOW as well), 0 for any other object (the
    // caller passes those on to its default handling) or when the libraries
    // or the object cannot be had.
    static LRESULT AnswerGetObject(HWND hWnd, WPARAM wParam, LPARAM lParam, const PROVIDER_FACTORY& make,
                                   bool bWindowToo = false);
    // The window is going away: its object stops answering.
    static void Disconnect(HWND hWnd);
    // The provider serving hWnd, or NULL.
    static CExtAccessProvider* GetProvider(HWND hWnd);
    // Raises a WinEvent for the client object of hWnd (nChild 0: itself).
    static void NotifyEvent(DWORD dwEvent, HWND hWnd, long nChild = CHILDID_SELF);

    // Runs a provider's default action once the message loop is reached
    // again (see CExtAccessProvider::AccDoDefaultAction).
    static void QueueDefaultAction(HWND hWnd, long nChild);
    // The number of windows with a live object (tests).
    static int GetConnectedCount();
    // A name or default action from the kit's localized strings, in the
    // language the resource manager serves; lpszFallback (the English text)
    // when the string cannot be loaded.
    static CString LoadText(UINT nStringID, LPCSTR lpszFallback);
};
