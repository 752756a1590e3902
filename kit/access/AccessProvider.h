// CExtAccessProvider: what a kit window tells assistive technology about
// itself. A control implements this small interface; CExtAccessible turns it
// into IAccessible, and CExtAccess answers WM_GETOBJECT with it.
//
// Child ids: 0 is the window itself, 1 to AccGetChildCount() its simple
// children (items, buttons, areas), in reading order.
#pragma once
#include "Framework.h"
#include <oleacc.h>

class CExtAccessProvider
{
public:
    virtual ~CExtAccessProvider() = default;

    virtual long AccGetChildCount() = 0;
    // A ROLE_SYSTEM_* value.
    virtual long AccGetRole(long nChild) = 0;
    virtual CString AccGetName(long nChild) = 0;
    // STATE_SYSTEM_* bits.
    virtual DWORD AccGetState(long nChild) = 0;
    // The box on the screen; false when the child has none (hidden).
    virtual bool AccGetLocation(long nChild, RECT& rcScreen) = 0;

    // A child that is a window of its own (a page, a control): the client
    // gets the system's object of that window for it. NULL for a simple
    // child.
    virtual HWND AccGetChildWindow(long) { return NULL; }
    virtual CString AccGetValue(long) { return CString(); }
    virtual CString AccGetDescription(long) { return CString(); }
    // The access key as the system's controls give it ("x" for "&x").
    virtual CString AccGetKeyboardShortcut(long) { return CString(); }
    // The name of the default action; empty when there is none.
    virtual CString AccGetDefaultAction(long) { return CString(); }
    // Does the default action. CExtAccess calls it from the message loop
    // after the client's call has returned, never inside that call, so it
    // may open a modal loop or destroy the window.
    virtual void AccDoDefaultAction(long) {}
    // The child under a screen point, 0 for the window itself, -1 outside.
    // By default: the first visible child whose box holds the point.
    virtual long AccHitTest(POINT ptScreen);
    // The child with the keyboard focus, 0 for the window, -1 for none.
    virtual long AccGetFocus() { return -1; }
    // The selected child, or -1 (0 is not a selection).
    virtual long AccGetSelection() { return -1; }
    // SELFLAG_* on a child; false when not supported.
    virtual bool AccSelect(long /*nFlags*/, long /*nChild*/) { return false; }
    // NAVDIR_* from nStart; the child reached or -1. By default the children
    // in their order (up and left go back, down and right go on).
    virtual long AccNavigate(long nDir, long nStart);

    // Helpers for implementations.
    // Leaves out the "&" marks of a text: "&x" reads "x", "&&" reads "&".
    static CString stat_TextWithoutMnemonic(LPCTSTR lpszText);
    // The character after the first single "&" as a string, else empty.
    static CString stat_MnemonicOf(LPCTSTR lpszText);
    // The window's rectangle on the screen, false for no window.
    static bool stat_WindowRect(HWND hWnd, RECT& rc);
    // A client rectangle of hWnd on the screen.
    static RECT stat_ClientToScreen(HWND hWnd, const RECT& rcClient);
};
