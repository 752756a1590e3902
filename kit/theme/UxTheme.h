// Late-bound access to the visual-style library ("UxTheme.dll") and the
// desktop-composition library ("dwmapi.dll"). Both are optional: a missing
// library or export leaves its pointer null, and the forwarding call then
// returns 0 (handles, booleans) or 1 (result codes) without calling anything.
// The desktop-composition library is bound when it is first asked for (a
// forwarding call, IsLoaded or GetModule), not when the object is built:
// a program that never asks does not load it.
#pragma once
#include "Framework.h"
#include <uxtheme.h>

class CExtLateBoundLibrary
{
public:
    // Takes the module when it is already loaded, else loads it (and frees
    // it again on destruction only in that case). With bOnFirstUse this
    // happens when the library is first asked for instead of here; the
    // module name must then stay valid as long as the object.
    explicit CExtLateBoundLibrary(LPCSTR lpszModule, bool bOnFirstUse = false);
    virtual ~CExtLateBoundLibrary();
    bool IsLoaded() const
    {
        Bind();
        return m_hModule != NULL;
    }
    HMODULE GetModule() const
    {
        Bind();
        return m_hModule;
    }

    CExtLateBoundLibrary(const CExtLateBoundLibrary&) = delete;
    CExtLateBoundLibrary& operator=(const CExtLateBoundLibrary&) = delete;

protected:
    FARPROC Resolve(LPCSTR lpszName) const;
    // Loads the library once, then lets the derived class resolve its
    // exports (OnBound).
    void Bind() const
    {
        if (!m_bBound)
            const_cast<CExtLateBoundLibrary*>(this)->BindNow();
    }
    virtual void OnBound() {}

    HMODULE m_hModule = NULL;
    bool m_bLoadedHere = false;

private:
    void BindNow();

    LPCSTR m_lpszModule = NULL;
    bool m_bBound = false;
};

class CExtUxTheme : public CExtLateBoundLibrary
{
public:
    CExtUxTheme();
    ~CExtUxTheme() override;

    // Common-controls version: major in the high word, minor in the low
    // word; 0 when unknown. Read on the first call (loading the library for
    // the time of the read if the process has not loaded it).
    DWORD GetComCtlVersion() const;

    // Opens theme data, keeping one handle per (window, class list) pair:
    // the same pair gets the same handle again, another pair closes the old
    // one first. An empty or NULL class list means the window's class name.
    HTHEME OpenThemeData(HWND hWnd, LPCWSTR pszClassList);
    HTHEME OpenThemeDataEx(HWND hWnd, LPCWSTR pszClassList, DWORD dwFlags);
    HRESULT CloseThemeData();
    HTHEME GetCurrentThemeHandle() const { return m_hTheme; }

    HRESULT DrawThemeBackground(HDC hDC, int iPartId, int iStateId, const RECT* pRect, const RECT* pClipRect);
    HRESULT DrawThemeText(HDC hDC, int iPartId, int iStateId, LPCWSTR pszText, int iCharCount, DWORD dwTextFlags,
                          DWORD dwTextFlags2, const RECT* pRect);
    HRESULT DrawThemeTextEx(HDC hDC, int iPartId, int iStateId, LPCWSTR pszText, int iCharCount, DWORD dwFlags,
                            RECT* pRect, const void* pOptions);
    HRESULT DrawThemeParentBackground(HWND hWnd, HDC hDC, const RECT* pRect);
    HRESULT GetThemeColor(int iPartId, int iStateId, int iPropId, COLORREF* pColor);
    HRESULT GetThemePartSize(HDC hDC, int iPartId, int iStateId, const RECT* pRect, THEMESIZE eSize, SIZE* pSize);
    HRESULT GetThemeBackgroundContentRect(HDC hDC, int iPartId, int iStateId, const RECT* pBoundingRect,
                                          RECT* pContentRect);
    BOOL IsThemeBackgroundPartiallyTransparent(int iPartId, int iStateId);
    BOOL IsThemeActive() const;
    BOOL IsAppThemed() const;
    HRESULT GetCurrentThemeName(LPWSTR pszThemeFileName, int cchMaxNameChars, LPWSTR pszColorBuff,
                                int cchMaxColorChars, LPWSTR pszSizeBuff, int cchMaxSizeChars);
    COLORREF GetThemeSysColor(int iColorId);
    HRESULT SetWindowTheme(HWND hWnd, LPCWSTR pszSubAppName, LPCWSTR pszSubIdList);

    // Resolved exports (null when missing).
    typedef HTHEME(WINAPI* PFN_OpenThemeData)(HWND, LPCWSTR);
    typedef HTHEME(WINAPI* PFN_OpenThemeDataEx)(HWND, LPCWSTR, DWORD);
    typedef HRESULT(WINAPI* PFN_CloseThemeData)(HTHEME);
    typedef HRESULT(WINAPI* PFN_DrawThemeBackground)(HTHEME, HDC, int, int, const RECT*, const RECT*);
    typedef HRESULT(WINAPI* PFN_DrawThemeText)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, DWORD, const RECT*);
    typedef HRESULT(WINAPI* PFN_DrawThemeTextEx)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, RECT*, const void*);
    typedef HRESULT(WINAPI* PFN_DrawThemeParentBackground)(HWND, HDC, const RECT*);
    typedef HRESULT(WINAPI* PFN_GetThemeColor)(HTHEME, int, int, int, COLORREF*);
    typedef HRESULT(WINAPI* PFN_GetThemePartSize)(HTHEME, HDC, int, int, const RECT*, THEMESIZE, SIZE*);
    typedef HRESULT(WINAPI* PFN_GetThemeBackgroundContentRect)(HTHEME, HDC, int, int, const RECT*, RECT*);
    typedef BOOL(WINAPI* PFN_IsThemeBackgroundPartiallyTransparent)(HTHEME, int, int);
    typedef BOOL(WINAPI* PFN_IsThemeActive)();
    typedef BOOL(WINAPI* PFN_IsAppThemed)();
    typedef HRESULT(WINAPI* PFN_GetCurrentThemeName)(LPWSTR, int, LPWSTR, int, LPWSTR, int);
    typedef COLORREF(WINAPI* PFN_GetThemeSysColor)(HTHEME, int);
    typedef HRESULT(WINAPI* PFN_SetWindowTheme)(HWND, LPCWSTR, LPCWSTR);

    PFN_OpenThemeData m_pfnOpenThemeData = NULL;
    PFN_OpenThemeDataEx m_pfnOpenThemeDataEx = NULL;
    PFN_CloseThemeData m_pfnCloseThemeData = NULL;
    PFN_DrawThemeBackground m_pfnDrawThemeBackground = NULL;
    PFN_DrawThemeText m_pfnDrawThemeText = NULL;
    PFN_DrawThemeTextEx m_pfnDrawThemeTextEx = NULL;
    PFN_DrawThemeParentBackground m_pfnDrawThemeParentBackground = NULL;
    PFN_GetThemeColor m_pfnGetThemeColor = NULL;
    PFN_GetThemePartSize m_pfnGetThemePartSize = NULL;
    PFN_GetThemeBackgroundContentRect m_pfnGetThemeBackgroundContentRect = NULL;
    PFN_IsThemeBackgroundPartiallyTransparent m_pfnIsThemeBackgroundPartiallyTransparent = NULL;
    PFN_IsThemeActive m_pfnIsThemeActive = NULL;
    PFN_IsAppThemed m_pfnIsAppThemed = NULL;
    PFN_GetCurrentThemeName m_pfnGetCurrentThemeName = NULL;
    PFN_GetThemeSysColor m_pfnGetThemeSysColor = NULL;
    PFN_SetWindowTheme m_pfnSetWindowTheme = NULL;

private:
    HTHEME OpenCached(HWND hWnd, LPCWSTR pszClassList, DWORD dwFlags, bool bEx);

    mutable DWORD m_dwComCtlVersion = 0;
    mutable bool m_bComCtlVersionRead = false;
    HTHEME m_hTheme = NULL;
    HWND m_hWndTheme = NULL;
    WCHAR m_szClassList[260] = {};
};

class CExtDWM : public CExtLateBoundLibrary
{
public:
    CExtDWM();

    HRESULT DwmIsCompositionEnabled(BOOL* pfEnabled);
    HRESULT DwmEnableComposition(UINT uCompositionAction);
    HRESULT DwmExtendFrameIntoClientArea(HWND hWnd, const void* pMarInset);
    BOOL DwmDefWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* plResult);
    HRESULT DwmGetWindowAttribute(HWND hWnd, DWORD dwAttribute, void* pvAttribute, DWORD cbAttribute);
    HRESULT DwmSetWindowAttribute(HWND hWnd, DWORD dwAttribute, const void* pvAttribute, DWORD cbAttribute);
    HRESULT DwmEnableBlurBehindWindow(HWND hWnd, const void* pBlurBehind);
    // True when the library is there and reports composition on.
    bool IsCompositionEnabled();

    // Resolved exports (null when missing), set when the library is bound:
    // a pointer changed before that is overwritten by the binding.

    typedef HRESULT(WINAPI* PFN_DwmIsCompositionEnabled)(BOOL*);
    typedef HRESULT(WINAPI* PFN_DwmEnableComposition)(UINT);
    typedef HRESULT(WINAPI* PFN_DwmExtendFrameIntoClientArea)(HWND, const void*);
    typedef BOOL(WINAPI* PFN_DwmDefWindowProc)(HWND, UINT, WPARAM, LPARAM, LRESULT*);
    typedef HRESULT(WINAPI* PFN_DwmGetWindowAttribute)(HWND, DWORD, void*, DWORD);
    typedef HRESULT(WINAPI* PFN_DwmSetWindowAttribute)(HWND, DWORD, const void*, DWORD);
    typedef HRESULT(WINAPI* PFN_DwmEnableBlurBehindWindow)(HWND, const void*);

    PFN_DwmIsCompositionEnabled m_pfnDwmIsCompositionEnabled = NULL;
    PFN_DwmEnableComposition m_pfnDwmEnableComposition = NULL;
    PFN_DwmExtendFrameIntoClientArea m_pfnDwmExtendFrameIntoClientArea = NULL;
    PFN_DwmDefWindowProc m_pfnDwmDefWindowProc = NULL;
    PFN_DwmGetWindowAttribute m_pfnDwmGetWindowAttribute = NULL;
    PFN_DwmSetWindowAttribute m_pfnDwmSetWindowAttribute = NULL;
    PFN_DwmEnableBlurBehindWindow m_pfnDwmEnableBlurBehindWindow = NULL;

protected:
    void OnBound() override;
};
