// Per-window DPI: the scale a kit window lays itself out and paints at.
//
// A window's DPI comes from GetDpiForWindow where user32 exports it (bound
// late, like the kit's other optional system functions) and is the system
// DPI where it does not. Code that measures or paints for a window opens a
// CExtDpiScope for it; while the scope lives, the theme's metrics (UiScale)
// and fonts (ScaledFont) answer for that window's DPI on this thread.
// Outside every scope, and inside a scope whose DPI is the system's, the
// theme answers with its own DPI values, read once when it starts.
#pragma once
#include <windows.h>

typedef UINT(WINAPI* PFN_EXT_GET_DPI_FOR_WINDOW)(HWND hWnd);

// The system DPI: GetDpiForSystem where exported, else the screen's
// LOGPIXELSY; read once.
int ExtDpi_GetSystem();

// The DPI hWnd is shown at; the system DPI for no window, a window the
// system cannot tell about, or an answer outside 24 to 2400.
int ExtDpi_GetForWindow(HWND hWnd);

// Replaces the function that tells a window's DPI (NULL: the system's own
// GetDpiForWindow) and returns the one used before. The test display has one
// monitor and one scale, so tests place a window at another scale this way.
PFN_EXT_GET_DPI_FOR_WINDOW ExtDpi_SetWindowDpiQuery(PFN_EXT_GET_DPI_FOR_WINDOW pfn);

// The DPI of this thread's innermost open scope; 0 outside every scope.
int ExtDpi_GetCurrent();

// nValue at 96 DPI, scaled to nDpi (MulDiv rounding).
inline int ExtDpi_Scale(int nValue, int nDpi) { return ::MulDiv(nValue, nDpi, 96); }

// Makes nDpi (or the DPI of hWnd) this thread's current DPI until the scope
// ends; scopes nest.
class CExtDpiScope
{
public:
    explicit CExtDpiScope(HWND hWnd);
    explicit CExtDpiScope(int nDpi);
    ~CExtDpiScope();
    CExtDpiScope(const CExtDpiScope&) = delete;
    CExtDpiScope& operator=(const CExtDpiScope&) = delete;

    int GetDpi() const { return m_nDpi; }

private:
    int m_nDpi;
    int m_nPrevious;
};
