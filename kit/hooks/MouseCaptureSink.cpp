// The mouse-capture mixin: the Windows capture functions behind one
// overridable operation.
#include "hooks/MouseCaptureSink.h"

CExtMouseCaptureSink::~CExtMouseCaptureSink() {}

HWND CExtMouseCaptureSink::SetCapture(HWND hWnd)
{
    return ::SetCapture(hWnd);
}

HWND CExtMouseCaptureSink::GetCapture()
{
    return ::GetCapture();
}

bool CExtMouseCaptureSink::ReleaseCapture()
{
    return ::ReleaseCapture() != FALSE;
}
