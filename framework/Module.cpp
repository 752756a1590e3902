/*
 * Keeps the process-wide instance and resource handles and the list of clean-up functions for
 * temporary wrappers. The instance handle is fetched lazily from GetModuleHandleA(NULL); the
 * resource handle falls back to it while unset. AfxDeleteTempObjects calls each registered
 * function in registration order.
 */
#include "Module.h"
#include <vector>

namespace
{
HINSTANCE g_hInstance = NULL;
HINSTANCE g_hResource = NULL;

// A function-local static, so registrations made during the static initialisation of other files
// find the vector already constructed.
std::vector<AFX_TEMP_CLEANUP_PROC>& stat_CleanupProcs()
{
    static std::vector<AFX_TEMP_CLEANUP_PROC> s_procs;
    return s_procs;
}
} // namespace

HINSTANCE AFXAPI AfxGetInstanceHandle()
{
    if (g_hInstance == NULL)
        g_hInstance = ::GetModuleHandleA(NULL);
    return g_hInstance;
}

void AFXAPI AfxSetInstanceHandle(HINSTANCE hInst)
{
    g_hInstance = hInst;
}

HINSTANCE AFXAPI AfxGetResourceHandle()
{
    return g_hResource != NULL ? g_hResource : AfxGetInstanceHandle();
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hResource)
{
    g_hResource = hResource;
}

void AFXAPI AfxRegisterTempCleanup(AFX_TEMP_CLEANUP_PROC pfn)
{
    std::vector<AFX_TEMP_CLEANUP_PROC>& procs = stat_CleanupProcs();
    for (AFX_TEMP_CLEANUP_PROC p : procs)
        if (p == pfn)
            return;
    procs.push_back(pfn);
}

void AFXAPI AfxDeleteTempObjects()
{
    for (AFX_TEMP_CLEANUP_PROC p : stat_CleanupProcs())
        p();
}
