// Per-window DPI: the late-bound system queries and the thread's current DPI.
#include "Dpi.h"

namespace
{
typedef UINT(WINAPI* PFN_GetDpiForSystem)();

// Every DPI answer must fall in this range. A 0 from a missing function or a failed query falls
// outside it and leads to a fallback.
const int g_nDpiMin = 24, g_nDpiMax = 2400;

struct DPI_FUNCTIONS_t
{
    PFN_EXT_GET_DPI_FOR_WINDOW pfnForWindow = NULL;
    PFN_GetDpiForSystem pfnForSystem = NULL;
    DPI_FUNCTIONS_t()
    {
        // This only finds user32 if it is already loaded. If it is not, both pointers stay NULL
        // and every query falls back.
        HMODULE hUser32 = ::GetModuleHandleA("user32.dll");
        if (hUser32 == NULL)
            return;
        pfnForWindow = (PFN_EXT_GET_DPI_FOR_WINDOW)(void*)::GetProcAddress(hUser32, "GetDpiForWindow");
        pfnForSystem = (PFN_GetDpiForSystem)(void*)::GetProcAddress(hUser32, "GetDpiForSystem");
    }
};

const DPI_FUNCTIONS_t& stat_Functions()
{
    // A function-local static, so user32 is searched once, on the first call.
    static const DPI_FUNCTIONS_t g_functions;
    return g_functions;
}

PFN_EXT_GET_DPI_FOR_WINDOW g_pfnWindowDpiQuery = NULL;  // a replacement set by ExtDpi_SetWindowDpiQuery
thread_local int g_nCurrentDpi = 0;

bool stat_IsPlausible(int nDpi) { return nDpi >= g_nDpiMin && nDpi <= g_nDpiMax; }
} // namespace

int ExtDpi_GetSystem()
{
    // Cached system DPI, where 0 means not read yet. Once set, it never changes.
    static int g_nSystemDpi = 0;
    if (g_nSystemDpi != 0)
        return g_nSystemDpi;
    int nDpi = 0;
    if (stat_Functions().pfnForSystem != NULL)
        nDpi = (int)stat_Functions().pfnForSystem();
    if (!stat_IsPlausible(nDpi))
    {
        HDC hDC = ::GetDC(NULL);
        if (hDC != NULL)
        {
            nDpi = ::GetDeviceCaps(hDC, LOGPIXELSY);
            ::ReleaseDC(NULL, hDC);
        }
    }
    if (!stat_IsPlausible(nDpi))
        nDpi = 96;
    g_nSystemDpi = nDpi;
    return nDpi;
}

int ExtDpi_GetForWindow(HWND hWnd)
{
    if (hWnd == NULL || !::IsWindow(hWnd))
        return ExtDpi_GetSystem();
    // A replacement set by ExtDpi_SetWindowDpiQuery wins over user32's GetDpiForWindow, which may
    // be NULL.
    PFN_EXT_GET_DPI_FOR_WINDOW pfn = g_pfnWindowDpiQuery != NULL ? g_pfnWindowDpiQuery : stat_Functions().pfnForWindow;
    const int nDpi = pfn != NULL ? (int)pfn(hWnd) : 0;
    // For example, a query answering 0 or 3000 yields the system DPI instead.
    return stat_IsPlausible(nDpi) ? nDpi : ExtDpi_GetSystem();
}

PFN_EXT_GET_DPI_FOR_WINDOW ExtDpi_SetWindowDpiQuery(PFN_EXT_GET_DPI_FOR_WINDOW pfn)
{
    PFN_EXT_GET_DPI_FOR_WINDOW pfnPrevious = g_pfnWindowDpiQuery;
    g_pfnWindowDpiQuery = pfn;
    return pfnPrevious;
}

int ExtDpi_GetCurrent()
{
    return g_nCurrentDpi;
}

// m_nPrevious keeps the outer scope's DPI (0 outside every scope) for the destructor to restore,
// so scopes must end in reverse order of opening.
CExtDpiScope::CExtDpiScope(HWND hWnd) : m_nDpi(ExtDpi_GetForWindow(hWnd)), m_nPrevious(g_nCurrentDpi)
{
    g_nCurrentDpi = m_nDpi;
}

CExtDpiScope::CExtDpiScope(int nDpi)
    : m_nDpi(stat_IsPlausible(nDpi) ? nDpi : ExtDpi_GetSystem()), m_nPrevious(g_nCurrentDpi)
{
    g_nCurrentDpi = m_nDpi;
}

CExtDpiScope::~CExtDpiScope()
{
    g_nCurrentDpi = m_nPrevious;
}
