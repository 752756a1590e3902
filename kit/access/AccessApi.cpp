/*
 * Binds the MSAA, COM and OLE automation entry points on the first call to Load and keeps the
 * outcome in one function-local struct, so later calls return it without retrying. The wrappers
 * forward to the bound pointers, or fail with E_FAIL or NULL when binding failed. EnsureApartment
 * joins the calling thread to a single-threaded apartment once, and AllocString converts ANSI text
 * to a BSTR through the bound allocator.
 */
#include "access/AccessApi.h"

namespace ExtAccessApi
{
const IID kIID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID kIID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID kIID_IAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

namespace
{
using PFN_LRESULTFROMOBJECT = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using PFN_ACCFROMWINDOW = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
using PFN_COINITIALIZEEX = HRESULT(WINAPI*)(LPVOID, DWORD);
using PFN_SYSALLOCSTRINGLEN = BSTR(WINAPI*)(const OLECHAR*, UINT);

struct API_t
{
    // Set by the first Load whether or not it succeeds, so a missing library is tried only once
    // per process.
    bool m_bTried = false;
    // True only when every pointer below was bound.
    bool m_bLoaded = false;
    PFN_LRESULTFROMOBJECT m_pfnLresultFromObject = NULL;
    PFN_ACCFROMWINDOW m_pfnAccessibleObjectFromWindow = NULL;
    PFN_COINITIALIZEEX m_pfnCoInitializeEx = NULL;
    PFN_SYSALLOCSTRINGLEN m_pfnSysAllocStringLen = NULL;
};

API_t& stat_Api()
{
    static API_t api;
    return api;
}

template <typename T> T stat_Bind(HMODULE hModule, const char* lpszName)
{
    // A module that failed to load yields NULL, which leaves m_bLoaded false below. The pass
    // through void* turns the FARPROC into the typed pointer.
    return hModule != NULL ? reinterpret_cast<T>(reinterpret_cast<void*>(::GetProcAddress(hModule, lpszName))) : NULL;
}
} // namespace

bool Load()
{
    API_t& api = stat_Api();
    if (api.m_bTried)
        return api.m_bLoaded;
    api.m_bTried = true;
    const HMODULE hOleAcc = ::LoadLibraryA("oleacc.dll");
    const HMODULE hOle32 = ::LoadLibraryA("ole32.dll");
    const HMODULE hOleAut = ::LoadLibraryA("oleaut32.dll");
    api.m_pfnLresultFromObject = stat_Bind<PFN_LRESULTFROMOBJECT>(hOleAcc, "LresultFromObject");
    api.m_pfnAccessibleObjectFromWindow = stat_Bind<PFN_ACCFROMWINDOW>(hOleAcc, "AccessibleObjectFromWindow");
    api.m_pfnCoInitializeEx = stat_Bind<PFN_COINITIALIZEEX>(hOle32, "CoInitializeEx");
    api.m_pfnSysAllocStringLen = stat_Bind<PFN_SYSALLOCSTRINGLEN>(hOleAut, "SysAllocStringLen");
    // All four must be present: one missing function makes every wrapper fail.
    api.m_bLoaded = api.m_pfnLresultFromObject != NULL && api.m_pfnAccessibleObjectFromWindow != NULL &&
                    api.m_pfnCoInitializeEx != NULL && api.m_pfnSysAllocStringLen != NULL;
    return api.m_bLoaded;
}

LRESULT LresultFromObject(REFIID riid, WPARAM wParam, LPUNKNOWN punk)
{
    return Load() ? stat_Api().m_pfnLresultFromObject(riid, wParam, punk) : (LRESULT)E_FAIL;
}

HRESULT AccessibleObjectFromWindow(HWND hWnd, DWORD dwObjectID, REFIID riid, void** ppv)
{
    if (ppv != NULL)
        *ppv = NULL;
    return Load() ? stat_Api().m_pfnAccessibleObjectFromWindow(hWnd, dwObjectID, riid, ppv) : E_FAIL;
}

bool EnsureApartment()
{
    if (!Load())
        return false;
    // Once per thread: the apartment stays for the thread's life, as a
    // thread that hands out objects must keep it while they live.
    static thread_local bool s_bJoined = false;
    if (s_bJoined)
        return true;
    const HRESULT hr = stat_Api().m_pfnCoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    // RPC_E_CHANGED_MODE: the thread is in an apartment of its own already.
    s_bJoined = SUCCEEDED(hr) || hr == RPC_E_CHANGED_MODE;
    return s_bJoined;
}

BSTR AllocString(LPCSTR lpsz)
{
    if (!Load() || lpsz == NULL)
        return NULL;
    // With a length of -1 the count includes the terminator: "ab" gives 3, so 2 characters are
    // allocated. SysAllocStringLen adds room for its own terminator, so the second conversion can
    // write all 3.
    const int nLen = ::MultiByteToWideChar(CP_ACP, 0, lpsz, -1, NULL, 0);
    if (nLen <= 0)
        return NULL;
    BSTR bstr = stat_Api().m_pfnSysAllocStringLen(NULL, (UINT)(nLen - 1));
    if (bstr == NULL)
        return NULL;
    ::MultiByteToWideChar(CP_ACP, 0, lpsz, -1, bstr, nLen);
    return bstr;
}
} // namespace ExtAccessApi
