// The mixin through which the kit's controls take and release the mouse
// capture. A control that must not steal the capture in some state (for
// instance while a popup menu tracks the mouse) overrides SetCapture.
//
// In a class that also derives from a window class with capture functions of
// its own, call these qualified: CExtMouseCaptureSink::SetCapture(m_hWnd).
#pragma once
#include "FrameworkBase.h"

class CExtMouseCaptureSink
{
public:
    virtual ~CExtMouseCaptureSink();

    // Gives the capture to hWnd; answers the window that had it before.
    virtual HWND SetCapture(HWND hWnd);

    static HWND GetCapture();
    static bool ReleaseCapture();
};
