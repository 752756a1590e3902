// Registration of the kit controls' window classes: once per process, with
// DefWindowProc as the procedure (the framework subclasses the windows it
// creates) and the arrow cursor. A class someone registered already counts.
#pragma once

#include "Framework.h"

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
        wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
        wc.lpszClassName = lpszClassName;
        if (!AfxRegisterClass(&wc))
            return false;
    }
    bRegistered = true;
    return true;
}
