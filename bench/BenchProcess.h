// Helpers of the benchmarks that time another program from outside, as a
// person sees it: starting it, finding its window, reading the screen.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The folder of this benchmark program, with a trailing separator.
inline std::string BenchProgramDir()
{
    char szPath[MAX_PATH] = {};
    ::GetModuleFileNameA(NULL, szPath, MAX_PATH);
    std::string s(szPath);
    const size_t n = s.find_last_of("\\/");
    return n == std::string::npos ? std::string() : s.substr(0, n + 1);
}

// Zelk's settings and command profile live below this key; the start-up
// benchmarks remove it so that every start of Zelk is a first start.
inline void BenchRemoveZelkKey()
{
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Zelk");
}

// A visible top-level window of the process with the given title, or NULL.
inline HWND BenchFindTopLevel(DWORD dwProcessId, const char* pszTitle)
{
    struct FindData
    {
        DWORD dwProcessId;
        const char* pszTitle;
        HWND hWnd;
    } data = {dwProcessId, pszTitle, NULL};
    ::EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            FindData* pData = (FindData*)lParam;
            DWORD dwPid = 0;
            ::GetWindowThreadProcessId(hWnd, &dwPid);
            char szTitle[64] = {};
            if (dwPid == pData->dwProcessId && ::IsWindowVisible(hWnd) &&
                ::GetWindowTextA(hWnd, szTitle, (int)sizeof(szTitle)) > 0 &&
                ::lstrcmpA(szTitle, pData->pszTitle) == 0)
            {
                pData->hWnd = hWnd;
                return FALSE;
            }
            return TRUE;
        },
        (LPARAM)&data);
    return data.hWnd;
}

// w per mille of a and the rest of b, per colour byte, rounded.
inline COLORREF BenchMixPerMille(COLORREF a, COLORREF b, int w)
{
    auto ch = [&](int shift) {
        const int va = (a >> shift) & 0xFF, vb = (b >> shift) & 0xFF;
        return (COLORREF)(((w * va + (1000 - w) * vb + 500) / 1000) & 0xFF) << shift;
    };
    return ch(0) | ch(8) | ch(16);
}

// The face colour of a kit dialog under the Office XP theme, and of a plain
// dialog.
inline COLORREF BenchKitDialogFace()
{
    return BenchMixPerMille(::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_3DFACE), 165);
}
inline COLORREF BenchSystemDialogFace()
{
    return ::GetSysColor(COLOR_3DFACE);
}

// Polls until the pixel 4 pixels inside the bottom-right corner of hWnd's
// client area (free of controls in Zelk's main dialog) shows clrFace on the
// screen; false when that does not happen within nTimeoutMs.
inline bool BenchWaitClientPainted(HWND hWnd, COLORREF clrFace, DWORD nTimeoutMs)
{
    HDC hScreen = ::GetDC(NULL);
    const DWORD dwStart = ::GetTickCount();
    bool bPainted = false;
    while (!bPainted && ::GetTickCount() - dwStart < nTimeoutMs)
    {
        RECT rc = {};
        ::GetClientRect(hWnd, &rc);
        POINT pt = {rc.right - 4, rc.bottom - 4};
        ::ClientToScreen(hWnd, &pt);
        bPainted = rc.right > 8 && ::GetPixel(hScreen, pt.x, pt.y) == clrFace;
        if (!bPainted)
            ::Sleep(1);
    }
    ::ReleaseDC(NULL, hScreen);
    return bPainted;
}

// The pixels of a screen rectangle, 32 bits each, top row first.
inline std::vector<DWORD> BenchCaptureScreen(const RECT& rc)
{
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    std::vector<DWORD> pixels;
    if (cx <= 0 || cy <= 0)
        return pixels;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = NULL;
    HDC hScreen = ::GetDC(NULL);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBmp = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
    if (hMem != NULL && hBmp != NULL && pBits != NULL)
    {
        HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
        if (::BitBlt(hMem, 0, 0, cx, cy, hScreen, rc.left, rc.top, SRCCOPY))
        {
            const DWORD* p = (const DWORD*)pBits;
            pixels.assign(p, p + (size_t)cx * cy);
            for (DWORD& px : pixels)
                px &= 0x00FFFFFF;
        }
        ::SelectObject(hMem, hOld);
    }
    if (hBmp != NULL)
        ::DeleteObject(hBmp);
    if (hMem != NULL)
        ::DeleteDC(hMem);
    ::ReleaseDC(NULL, hScreen);
    return pixels;
}
