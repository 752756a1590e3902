// Late-bound "UxTheme.dll" and "dwmapi.dll".
#include "UxTheme.h"
#include <cwchar>

// OnBound called during this constructor runs the base class's version, not an override, because
// the derived part is not yet built. An override only takes effect when binding is deferred with
// bOnFirstUse.
CExtLateBoundLibrary::CExtLateBoundLibrary(LPCSTR lpszModule, bool bOnFirstUse) : m_lpszModule(lpszModule)
{
    if (!bOnFirstUse)
        BindNow();
}

void CExtLateBoundLibrary::BindNow()
{
    // m_bBound is set before loading, so a failed load is never retried. After such a failure,
    // Resolve returns NULL for every name.
    if (m_bBound)
        return;
    m_bBound = true;
    // An already-loaded module is used without taking a reference. Only a module loaded here sets
    // m_bLoadedHere, so the destructor frees only what this object loaded.
    m_hModule = ::GetModuleHandleA(m_lpszModule);
    if (m_hModule == NULL)
    {
        m_hModule = ::LoadLibraryA(m_lpszModule);
        m_bLoadedHere = m_hModule != NULL;
    }
    OnBound();
}

CExtLateBoundLibrary::~CExtLateBoundLibrary()
{
    // Once the module is freed here, pointers resolved from it must not be called again.
    if (m_bLoadedHere && m_hModule != NULL)
        ::FreeLibrary(m_hModule);
    m_hModule = NULL;
}

FARPROC CExtLateBoundLibrary::Resolve(LPCSTR lpszName) const
{
    return m_hModule != NULL ? ::GetProcAddress(m_hModule, lpszName) : NULL;
}

// The cast goes through void* to turn the FARPROC into the member's typed pointer. A missing
// export leaves the member NULL, and every wrapper checks for that.
#define EXT_RESOLVE(member, type, name) member = (type)(void*)Resolve(name)

CExtUxTheme::CExtUxTheme() : CExtLateBoundLibrary("UxTheme.dll")
{
    EXT_RESOLVE(m_pfnOpenThemeData, PFN_OpenThemeData, "OpenThemeData");
    EXT_RESOLVE(m_pfnOpenThemeDataEx, PFN_OpenThemeDataEx, "OpenThemeDataEx");
    EXT_RESOLVE(m_pfnCloseThemeData, PFN_CloseThemeData, "CloseThemeData");
    EXT_RESOLVE(m_pfnDrawThemeBackground, PFN_DrawThemeBackground, "DrawThemeBackground");
    EXT_RESOLVE(m_pfnDrawThemeText, PFN_DrawThemeText, "DrawThemeText");
    EXT_RESOLVE(m_pfnDrawThemeTextEx, PFN_DrawThemeTextEx, "DrawThemeTextEx");
    EXT_RESOLVE(m_pfnDrawThemeParentBackground, PFN_DrawThemeParentBackground, "DrawThemeParentBackground");
    EXT_RESOLVE(m_pfnGetThemeColor, PFN_GetThemeColor, "GetThemeColor");
    EXT_RESOLVE(m_pfnGetThemePartSize, PFN_GetThemePartSize, "GetThemePartSize");
    EXT_RESOLVE(m_pfnGetThemeBackgroundContentRect, PFN_GetThemeBackgroundContentRect,
                "GetThemeBackgroundContentRect");
    EXT_RESOLVE(m_pfnIsThemeBackgroundPartiallyTransparent, PFN_IsThemeBackgroundPartiallyTransparent,
                "IsThemeBackgroundPartiallyTransparent");
    EXT_RESOLVE(m_pfnIsThemeActive, PFN_IsThemeActive, "IsThemeActive");
    EXT_RESOLVE(m_pfnIsAppThemed, PFN_IsAppThemed, "IsAppThemed");
    EXT_RESOLVE(m_pfnGetCurrentThemeName, PFN_GetCurrentThemeName, "GetCurrentThemeName");
    EXT_RESOLVE(m_pfnGetThemeSysColor, PFN_GetThemeSysColor, "GetThemeSysColor");
    EXT_RESOLVE(m_pfnSetWindowTheme, PFN_SetWindowTheme, "SetWindowTheme");
}

DWORD CExtUxTheme::GetComCtlVersion() const
{
    // The result is cached after the first call, including a failed lookup, which leaves
    // m_dwComCtlVersion at its initial value.
    if (m_bComCtlVersionRead)
        return m_dwComCtlVersion;
    m_bComCtlVersionRead = true;
    // Through the library's DllGetVersion export.
    struct DLLVERSIONINFO_t
    {
        // The layout matches the shell's DLLVERSIONINFO: cbSize must come first and hold the
        // structure size for DllGetVersion to fill it.
        DWORD cbSize, dwMajorVersion, dwMinorVersion, dwBuildNumber, dwPlatformID;
    };
    typedef HRESULT(CALLBACK * PFN_DllGetVersion)(DLLVERSIONINFO_t*);
    HMODULE hComCtl = ::GetModuleHandleA("COMCTL32.DLL");
    bool bLoaded = false;
    if (hComCtl == NULL)
    {
        hComCtl = ::LoadLibraryA("COMCTL32.DLL");
        bLoaded = hComCtl != NULL;
    }
    if (hComCtl != NULL)
    {
        PFN_DllGetVersion pfn = (PFN_DllGetVersion)(void*)::GetProcAddress(hComCtl, "DllGetVersion");
        DLLVERSIONINFO_t dvi = {sizeof(DLLVERSIONINFO_t), 0, 0, 0, 0};
        if (pfn != NULL && SUCCEEDED(pfn(&dvi)))
            m_dwComCtlVersion = MAKELONG(dvi.dwMinorVersion, dvi.dwMajorVersion);
        // A copy of COMCTL32.DLL loaded only for this query is released again. A module that was
        // already loaded is left alone.
        if (bLoaded)
            ::FreeLibrary(hComCtl);
    }
    return m_dwComCtlVersion;
}

CExtUxTheme::~CExtUxTheme()
{
    CloseThemeData();
}

HTHEME CExtUxTheme::OpenCached(HWND hWnd, LPCWSTR pszClassList, DWORD dwFlags, bool bEx)
{
    // The buffer is zero-filled, so copying at most 259 characters leaves the last element as a
    // terminator. When no class list is given, the window's class name, converted from the ANSI
    // code page, is used instead.
    WCHAR szClassList[260] = L"";
    if (pszClassList != NULL && *pszClassList != L'\0')
        std::wcsncpy(szClassList, pszClassList, 259);
    else if (hWnd != NULL)
    {
        char szClass[256] = "";
        ::GetClassNameA(hWnd, szClass, (int)sizeof(szClass));
        ::MultiByteToWideChar(CP_ACP, 0, szClass, -1, szClassList, 259);
    }
    // Only one handle is cached. The same window with the same class list reuses it, while any
    // change closes the old handle first. For example, opening "TAB" after "BUTTON" on one window
    // closes the BUTTON handle.
    if (m_hTheme != NULL && m_hWndTheme == hWnd && std::wcscmp(m_szClassList, szClassList) == 0)
        return m_hTheme;
    CloseThemeData();
    // When the needed export is missing, the result is NULL and the cache has already been
    // cleared.
    if (bEx ? m_pfnOpenThemeDataEx == NULL : m_pfnOpenThemeData == NULL)
        return NULL;
    m_hTheme = bEx ? m_pfnOpenThemeDataEx(hWnd, szClassList, dwFlags) : m_pfnOpenThemeData(hWnd, szClassList);
    // The window and class list are recorded only on success, so a failed open is retried on the
    // next call.
    if (m_hTheme != NULL)
    {
        m_hWndTheme = hWnd;
        std::wcscpy(m_szClassList, szClassList);
    }
    return m_hTheme;
}

HTHEME CExtUxTheme::OpenThemeData(HWND hWnd, LPCWSTR pszClassList)
{
    return OpenCached(hWnd, pszClassList, 0, false);
}

HTHEME CExtUxTheme::OpenThemeDataEx(HWND hWnd, LPCWSTR pszClassList, DWORD dwFlags)
{
    return OpenCached(hWnd, pszClassList, dwFlags, true);
}

HRESULT CExtUxTheme::CloseThemeData()
{
    // When there is nothing to close or no export, 1 is returned. SUCCEEDED treats 1 as success,
    // but it is not S_OK.
    HRESULT hr = 1;
    if (m_hTheme != NULL && m_pfnCloseThemeData != NULL)
        hr = m_pfnCloseThemeData(m_hTheme);
    // The cache is cleared even when the close call fails, so the handle is never used again.
    m_hTheme = NULL;
    m_hWndTheme = NULL;
    m_szClassList[0] = L'\0';
    return hr;
}

HRESULT CExtUxTheme::DrawThemeBackground(HDC hDC, int iPartId, int iStateId, const RECT* pRect, const RECT* pClipRect)
{
    // Every drawing and query wrapper works on the handle from the last open. Without one, nothing
    // is drawn and 1 is returned.
    return (m_hTheme != NULL && m_pfnDrawThemeBackground != NULL)
               ? m_pfnDrawThemeBackground(m_hTheme, hDC, iPartId, iStateId, pRect, pClipRect)
               : 1;
}

HRESULT CExtUxTheme::DrawThemeText(HDC hDC, int iPartId, int iStateId, LPCWSTR pszText, int iCharCount,
                                   DWORD dwTextFlags, DWORD dwTextFlags2, const RECT* pRect)
{
    return (m_hTheme != NULL && m_pfnDrawThemeText != NULL)
               ? m_pfnDrawThemeText(m_hTheme, hDC, iPartId, iStateId, pszText, iCharCount, dwTextFlags,
                                    dwTextFlags2, pRect)
               : 1;
}

HRESULT CExtUxTheme::DrawThemeTextEx(HDC hDC, int iPartId, int iStateId, LPCWSTR pszText, int iCharCount,
                                     DWORD dwFlags, RECT* pRect, const void* pOptions)
{
    return (m_hTheme != NULL && m_pfnDrawThemeTextEx != NULL)
               ? m_pfnDrawThemeTextEx(m_hTheme, hDC, iPartId, iStateId, pszText, iCharCount, dwFlags, pRect,
                                      pOptions)
               : 1;
}

HRESULT CExtUxTheme::DrawThemeParentBackground(HWND hWnd, HDC hDC, const RECT* pRect)
{
    // This call takes a window rather than a theme handle, so it works without any open theme.
    return m_pfnDrawThemeParentBackground != NULL ? m_pfnDrawThemeParentBackground(hWnd, hDC, pRect) : 1;
}

HRESULT CExtUxTheme::GetThemeColor(int iPartId, int iStateId, int iPropId, COLORREF* pColor)
{
    return (m_hTheme != NULL && m_pfnGetThemeColor != NULL)
               ? m_pfnGetThemeColor(m_hTheme, iPartId, iStateId, iPropId, pColor)
               : 1;
}

HRESULT CExtUxTheme::GetThemePartSize(HDC hDC, int iPartId, int iStateId, const RECT* pRect, THEMESIZE eSize,
                                      SIZE* pSize)
{
    return (m_hTheme != NULL && m_pfnGetThemePartSize != NULL)
               ? m_pfnGetThemePartSize(m_hTheme, hDC, iPartId, iStateId, pRect, eSize, pSize)
               : 1;
}

HRESULT CExtUxTheme::GetThemeBackgroundContentRect(HDC hDC, int iPartId, int iStateId, const RECT* pBoundingRect,
                                                   RECT* pContentRect)
{
    return (m_hTheme != NULL && m_pfnGetThemeBackgroundContentRect != NULL)
               ? m_pfnGetThemeBackgroundContentRect(m_hTheme, hDC, iPartId, iStateId, pBoundingRect, pContentRect)
               : 1;
}

BOOL CExtUxTheme::IsThemeBackgroundPartiallyTransparent(int iPartId, int iStateId)
{
    return (m_hTheme != NULL && m_pfnIsThemeBackgroundPartiallyTransparent != NULL)
               ? m_pfnIsThemeBackgroundPartiallyTransparent(m_hTheme, iPartId, iStateId)
               : FALSE;
}

BOOL CExtUxTheme::IsThemeActive() const
{
    // When the library or export is missing, this reports FALSE, the same as an unthemed system.
    return m_pfnIsThemeActive != NULL ? m_pfnIsThemeActive() : FALSE;
}

BOOL CExtUxTheme::IsAppThemed() const
{
    return m_pfnIsAppThemed != NULL ? m_pfnIsAppThemed() : FALSE;
}

HRESULT CExtUxTheme::GetCurrentThemeName(LPWSTR pszThemeFileName, int cchMaxNameChars, LPWSTR pszColorBuff,
                                         int cchMaxColorChars, LPWSTR pszSizeBuff, int cchMaxSizeChars)
{
    return m_pfnGetCurrentThemeName != NULL
               ? m_pfnGetCurrentThemeName(pszThemeFileName, cchMaxNameChars, pszColorBuff, cchMaxColorChars,
                                          pszSizeBuff, cchMaxSizeChars)
               : 1;
}

COLORREF CExtUxTheme::GetThemeSysColor(int iColorId)
{
    // Without an open handle or the export, 0 is returned.
    return (m_hTheme != NULL && m_pfnGetThemeSysColor != NULL) ? m_pfnGetThemeSysColor(m_hTheme, iColorId) : 0;
}

HRESULT CExtUxTheme::SetWindowTheme(HWND hWnd, LPCWSTR pszSubAppName, LPCWSTR pszSubIdList)
{
    return m_pfnSetWindowTheme != NULL ? m_pfnSetWindowTheme(hWnd, pszSubAppName, pszSubIdList) : 1;
}

// Passing true defers binding to the first Dwm call, so constructing this object does not look up
// or load dwmapi.dll.
CExtDWM::CExtDWM() : CExtLateBoundLibrary("dwmapi.dll", true)
{
}

// This runs from BindNow after construction, so this override is reached. Each pointer stays NULL
// when dwmapi.dll or the export is missing.
void CExtDWM::OnBound()
{
    EXT_RESOLVE(m_pfnDwmIsCompositionEnabled, PFN_DwmIsCompositionEnabled, "DwmIsCompositionEnabled");
    EXT_RESOLVE(m_pfnDwmEnableComposition, PFN_DwmEnableComposition, "DwmEnableComposition");
    EXT_RESOLVE(m_pfnDwmExtendFrameIntoClientArea, PFN_DwmExtendFrameIntoClientArea, "DwmExtendFrameIntoClientArea");
    EXT_RESOLVE(m_pfnDwmDefWindowProc, PFN_DwmDefWindowProc, "DwmDefWindowProc");
    EXT_RESOLVE(m_pfnDwmGetWindowAttribute, PFN_DwmGetWindowAttribute, "DwmGetWindowAttribute");
    EXT_RESOLVE(m_pfnDwmSetWindowAttribute, PFN_DwmSetWindowAttribute, "DwmSetWindowAttribute");
    EXT_RESOLVE(m_pfnDwmEnableBlurBehindWindow, PFN_DwmEnableBlurBehindWindow, "DwmEnableBlurBehindWindow");
}

HRESULT CExtDWM::DwmIsCompositionEnabled(BOOL* pfEnabled)
{
    // Each wrapper binds before reading its pointer, because the pointers are only set once
    // OnBound has run.
    Bind();
    return m_pfnDwmIsCompositionEnabled != NULL ? m_pfnDwmIsCompositionEnabled(pfEnabled) : 1;
}

HRESULT CExtDWM::DwmEnableComposition(UINT uCompositionAction)
{
    Bind();
    return m_pfnDwmEnableComposition != NULL ? m_pfnDwmEnableComposition(uCompositionAction) : 1;
}

HRESULT CExtDWM::DwmExtendFrameIntoClientArea(HWND hWnd, const void* pMarInset)
{
    Bind();
    return m_pfnDwmExtendFrameIntoClientArea != NULL ? m_pfnDwmExtendFrameIntoClientArea(hWnd, pMarInset) : 1;
}

BOOL CExtDWM::DwmDefWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* plResult)
{
    Bind();
    return m_pfnDwmDefWindowProc != NULL ? m_pfnDwmDefWindowProc(hWnd, msg, wParam, lParam, plResult) : FALSE;
}

HRESULT CExtDWM::DwmGetWindowAttribute(HWND hWnd, DWORD dwAttribute, void* pvAttribute, DWORD cbAttribute)
{
    Bind();
    return m_pfnDwmGetWindowAttribute != NULL ? m_pfnDwmGetWindowAttribute(hWnd, dwAttribute, pvAttribute, cbAttribute)
                                               : 1;
}

HRESULT CExtDWM::DwmSetWindowAttribute(HWND hWnd, DWORD dwAttribute, const void* pvAttribute, DWORD cbAttribute)
{
    Bind();
    return m_pfnDwmSetWindowAttribute != NULL ? m_pfnDwmSetWindowAttribute(hWnd, dwAttribute, pvAttribute, cbAttribute)
                                               : 1;
}

HRESULT CExtDWM::DwmEnableBlurBehindWindow(HWND hWnd, const void* pBlurBehind)
{
    Bind();
    return m_pfnDwmEnableBlurBehindWindow != NULL ? m_pfnDwmEnableBlurBehindWindow(hWnd, pBlurBehind) : 1;
}

bool CExtDWM::IsCompositionEnabled()
{
    BOOL bEnabled = FALSE;
    // Composition counts as enabled only for S_OK together with TRUE. The 1 returned when the
    // export is missing fails this test.
    return DwmIsCompositionEnabled(&bEnabled) == S_OK && bEnabled;
}
