/*
 * Writes what the gallery shows on screen as a 24-bit BMP. stat_GetThreadWindowsRect collects the
 * area covered by this thread's visible top-level windows. stat_WriteScreenBmp then copies that
 * screen area into a DIB section and writes it out with its file and info headers.
 */
#include "GalleryShot.h"

#include <vector>

namespace
{
BOOL CALLBACK stat_UniteWindow(HWND hWnd, LPARAM lParam)
{
    // The enumeration passes the running union in lParam.
    RECT& rcUnion = *reinterpret_cast<RECT*>(lParam);
    if (!::IsWindowVisible(hWnd))
        return TRUE;
    RECT rc;
    if (!::GetWindowRect(hWnd, &rc) || ::IsRectEmpty(&rc))
        return TRUE;
    ::UnionRect(&rcUnion, &rcUnion, &rc);
    // Returning TRUE keeps the enumeration going past skipped windows.
    return TRUE;
}

bool stat_WriteAll(HANDLE hFile, const void* pData, DWORD nSize)
{
    DWORD nWritten = 0;
    return ::WriteFile(hFile, pData, nSize, &nWritten, NULL) && nWritten == nSize;
}
} // namespace

RECT stat_GetThreadWindowsRect()
{
    // UnionRect ignores an empty rectangle, so the first window found becomes the union as it is.
    RECT rc = {0, 0, 0, 0};
    ::EnumThreadWindows(::GetCurrentThreadId(), stat_UniteWindow, reinterpret_cast<LPARAM>(&rc));
    // Nothing beyond the screen can be copied.
    RECT rcScreen = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    ::IntersectRect(&rc, &rc, &rcScreen);
    // When no window is visible the result stays empty, and stat_WriteScreenBmp then refuses it.
    return rc;
}

bool stat_WriteScreenBmp(const RECT& rc, const char* pszFile)
{
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    if (cx <= 0 || cy <= 0 || pszFile == NULL)
    {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof(bih);
    bih.biWidth = cx;
    bih.biHeight = cy; // bottom-up, as a BMP file stores its rows
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    bih.biCompression = BI_RGB;
    // Each BMP row is padded to a multiple of four bytes: a width of 101 gives 303 bytes, rounded
    // up to 304.
    const DWORD nStride = ((DWORD)cx * 3 + 3) & ~3u;
    bih.biSizeImage = nStride * (DWORD)cy;

    bool bOk = false;
    HDC hScreen = ::GetDC(NULL);
    HDC hMem = hScreen != NULL ? ::CreateCompatibleDC(hScreen) : NULL;
    void* pBits = NULL;
    HBITMAP hBmp = hMem != NULL ? ::CreateDIBSection(hScreen, reinterpret_cast<BITMAPINFO*>(&bih), DIB_RGB_COLORS,
                                                     &pBits, NULL, 0)
                                : NULL;
    if (hBmp != NULL && pBits != NULL)
    {
        HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
        // This copies the screen at rc's offset into the DIB.
        bOk = ::BitBlt(hMem, 0, 0, cx, cy, hScreen, rc.left, rc.top, SRCCOPY) != FALSE;
        ::GdiFlush();
        ::SelectObject(hMem, hOld);
    }
    if (bOk)
    {
        BITMAPFILEHEADER bfh = {};
        bfh.bfType = 0x4D42; // "BM"
        bfh.bfOffBits = sizeof(bfh) + sizeof(bih);
        bfh.bfSize = bfh.bfOffBits + bih.biSizeImage;
        HANDLE hFile = ::CreateFileA(pszFile, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        bOk = hFile != INVALID_HANDLE_VALUE;
        if (bOk)
        {
            // The data starts at offset 54: the 14-byte file header, then the 40-byte info header.
            bOk = stat_WriteAll(hFile, &bfh, sizeof(bfh)) && stat_WriteAll(hFile, &bih, sizeof(bih)) &&
                  stat_WriteAll(hFile, pBits, bih.biSizeImage);
            ::CloseHandle(hFile);
            // A partly written file is removed, so a failed shot leaves no file behind.
            if (!bOk)
                ::DeleteFileA(pszFile);
        }
    }
    // Cleanup runs in reverse order of creation, and only for what was actually made.
    if (hBmp != NULL)
        ::DeleteObject(hBmp);
    if (hMem != NULL)
        ::DeleteDC(hMem);
    if (hScreen != NULL)
        ::ReleaseDC(NULL, hScreen);
    return bOk;
}
