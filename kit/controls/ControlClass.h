// Registration of the kit controls' window classes: once per process, with
// DefWindowProc as the procedure (the framework subclasses the windows it
// creates) and the kit's shared arrow cursor. A class someone registered
// already counts.
#pragma once

#include "Framework.h"

// The arrow cursor the kit's controls share: loaded once per process; NULL
// when the system cannot give it.
inline HCURSOR stat_GetSharedArrowCursor()
{
    static const HCURSOR g_hCursorArrow = ::LoadCursor(NULL, IDC_ARROW);
    return g_hCursorArrow;
}

inline bool stat_RegisterControlClass(LPCSTR lpszClassName, UINT nStyle, bool& bRegistered)
{
    if (bRegistered)
        return true;
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(hInst, lpszClassName, &wc))
    {
        wc.style = nStyle;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = hInst;
        wc.hCursor = stat_GetSharedArrowCursor() != NULL ? stat_GetSharedArrowCursor() : ::LoadCursor(NULL, IDC_ARROW);
        wc.lpszClassName = lpszClassName;
        if (!AfxRegisterClass(&wc))
            return false;
    }
    bRegistered = true;
    return true;
}
