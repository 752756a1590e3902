/*
 * Draws a popup's drop shadow straight onto a DC as two strips, n pixels wide, right of and below
 * the window area. Paint records the area and settings, saves the screen under the strips once per
 * area and size (SaveUnder), then either blits strips kept from an earlier pass or calls Compose.
 * Compose copies the area and strips into a 32-bit buffer, puts the saved background back into the
 * strips, darkens them and copies only the strips out. At 8 bits per pixel or less the darkening
 * is a dither pattern; otherwise it is stat_DarkenShadowStrips. Destroy releases every saved
 * bitmap and the clip region.
 */
#include "WndShadow.h"
#include "theme/Theme.h"
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// A 32-bit top-down DIB section; pBits receives its pixels.
HBITMAP MakeDib32(int cx, int cy, DWORD** ppBits)
{
    // Sizes over 0x8000 in either direction give NULL without calling ExtCreateDibSection.
    if (cx > 0x8000 || cy > 0x8000)
        return NULL;
    return ExtCreateDibSection(cx, cy, true, (void**)ppBits);
}

// Takes the handle by reference and sets it to NULL, so a second call on the same member does
// nothing.
void DeleteBitmap(HBITMAP& hBitmap)
{
    if (hBitmap != NULL)
        ::DeleteObject(hBitmap);
    hBitmap = NULL;
}

// Copies cx by cy pixels between two DCs through a memory DC holding hBitmap:
// bToBitmap copies from hDC at (x, y) into the bitmap at (0, 0), otherwise
// from the bitmap to hDC.
bool BlitBitmap(HDC hDC, HBITMAP hBitmap, int x, int y, int cx, int cy, bool bToBitmap)
{
    HDC hMem = ::CreateCompatibleDC(hDC);
    if (hMem == NULL)
        return false;
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    const BOOL bOk = bToBitmap ? ::BitBlt(hMem, 0, 0, cx, cy, hDC, x, y, SRCCOPY)
                               : ::BitBlt(hDC, x, y, cx, cy, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    return bOk != FALSE;
}

// A copy of a cx by cy part of hDC at (x, y), as a new 32-bit bitmap.
HBITMAP CopyPart(HDC hDC, int x, int y, int cx, int cy)
{
    HBITMAP hBitmap = MakeDib32(cx, cy, NULL);
    // On a failed copy the new bitmap is deleted and NULL returned, so callers only test for NULL.
    if (hBitmap != NULL && !BlitBitmap(hDC, hBitmap, x, y, cx, cy, true))
        DeleteBitmap(hBitmap);
    return hBitmap;
}

// Scales blue, green and red by a[0], a[1] and a[2] percent and keeps the alpha byte: a channel of
// 200 at 60 becomes 120.
inline void DarkenPixel(DWORD& px, const int a[3])
{
    const DWORD b = (px & 0xFF) * DWORD(a[0]) / 100, g = ((px >> 8) & 0xFF) * DWORD(a[1]) / 100,
                r = ((px >> 16) & 0xFF) * DWORD(a[2]) / 100;
    px = (px & 0xFF000000) | (r << 16) | (g << 8) | b;
}
} // namespace

bool stat_DarkenShadowStrips(DWORD* pBits, int cx, int cy, int n, int nBr0, int nBr1, COLORREF clrTint)
{
    // n must be positive and the buffer larger than n both ways, so the area (w by h) is at least
    // one pixel.
    if (pBits == NULL || n <= 0 || cx <= n || cy <= n)
        return false;
    const int w = cx - n, h = cy - n;
    // Brightness per distance and channel (blue, green, red).
    std::vector<int> table(size_t(n + 1) * 3);
    for (int d = 0; d <= n; ++d)
    {
        // Brightness runs linearly from nBr0 at the area's edge to nBr1 at distance n: with nBr0
        // 50, nBr1 100 and n 4, distance 2 gives 50 + 2 * 50 / 4 = 75. The table has n + 1 rows
        // because corner distances can reach n.
        const int a = nBr0 + d * (nBr1 - nBr0) / n;
        const BYTE tint[3] = {GetBValue(clrTint), GetGValue(clrTint), GetRValue(clrTint)};
        for (int c = 0; c < 3; ++c)
        {
            int ac = a;
            if (clrTint != (COLORREF)-1)
            {
                // The tint lifts brightness toward 100 by its channel value: 75 with a channel of
                // 255 gives 100 (no darkening), with 0 it stays 75.
                ac = a + ::MulDiv(100 - a, tint[c], 255);
                if (ac > 100)
                    ac = 100;
            }
            // A brightness below 0 from the nBr0 and nBr1 pair is taken as 0, which blackens the
            // channel.
            table[size_t(d) * 3 + c] = ac < 0 ? 0 : ac;
        }
    }
    auto darken = [&](int x, int y, int d) {
        // Pixels outside the buffer are skipped.
        if (x >= 0 && x < cx && y >= 0 && y < cy)
            DarkenPixel(pBits[size_t(y) * cx + x], &table[size_t(d) * 3]);
    };
    // A quarter disc of radius n in the n by n square at (x0, y0); (i, k)
    // are the offsets from the disc's centre, which lies at the square's
    // corner given by the signs.
    auto corner = [&](int x0, int y0, bool bCentreRight, bool bCentreBottom) {
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
            {
                const int i = bCentreRight ? n - 1 - x : x, k = bCentreBottom ? n - 1 - y : y;
                // Only points within distance n of the centre are darkened, so the square's far
                // corner keeps its pixels and the ends look round. The truncated distance is at
                // most n, the table's last row.
                if (i * i + k * k > n * n)
                    continue;
                darken(x0 + x, y0 + y, int(std::sqrt(double(i * i + k * k))));
            }
    };
    // The straight part starts at row 2n: the first n rows stay untouched and the next n hold the
    // rounded end. d grows from 0 at the area's right edge.
    for (int y = 2 * n; y < h; ++y) // right strip beside the area
        for (int d = 0; d < n; ++d)
            darken(w + d, y, d);
    // Likewise the bottom strip starts at column 2n; d is the distance below the area.
    for (int y = h; y < h + n; ++y) // bottom strip below the area
        for (int x = 2 * n; x < w; ++x)
            darken(x, y, y - h);
    // A rounded end is drawn only when the area is at least 2n tall (or wide); otherwise only the
    // outer corner is darkened on that side.
    if (h >= 2 * n)
        corner(w, n, false, true);  // top end of the right strip
    if (w >= 2 * n)
        corner(n, h, true, false);  // left end of the bottom strip
    // Its centre is the area's bottom-right corner, so the pixel there gets distance 0.
    corner(w, h, false, false);     // the outer corner
    return true;
}

CExtWndShadow::CExtWndShadow()
{
    ::SetRectEmpty(&m_rcWndArea);
    ::SetRectEmpty(&m_rcMenuArea);
    ::SetRectEmpty(&m_rcOpenerArea);
    // Destroy leaves no bitmap or region handle and clears both flags.
    Destroy();
}

CExtWndShadow::~CExtWndShadow()
{
    Destroy();
}

// Keeps the menu and opener areas, size and brightness; Paint sets them again.
void CExtWndShadow::Destroy()
{
    DeleteBitmap(m_bmpSavedRight);
    DeleteBitmap(m_bmpSavedBottom);
    DeleteBitmap(m_bmpComposedRight);
    DeleteBitmap(m_bmpComposedBottom);
    ::SetRectEmpty(&m_rcWndArea);
    if (m_rgnSafe != NULL)
        ::DeleteObject(m_rgnSafe);
    m_rgnSafe = NULL;
    m_bKeepComposed = m_bUseThemeColor = false;
}

bool CExtWndShadow::SaveUnder(CDC& dc)
{
    const int n = m_nShadowSize, w = m_rcWndArea.right - m_rcWndArea.left, h = m_rcWndArea.bottom - m_rcWndArea.top;
    if (n <= 0 || w <= 0 || h <= 0 || dc.GetSafeHdc() == NULL)
        return false;
    DeleteBitmap(m_bmpSavedRight);
    DeleteBitmap(m_bmpSavedBottom);
    // The right copy is h + n tall and the bottom copy w + n wide, so the corner square lies in
    // both; both are read in dc's coordinates.
    m_bmpSavedRight = CopyPart(dc.GetSafeHdc(), m_rcWndArea.right, m_rcWndArea.top, n, h + n);
    m_bmpSavedBottom = CopyPart(dc.GetSafeHdc(), m_rcWndArea.left, m_rcWndArea.bottom, w + n, n);
    // Either both copies are kept or neither.
    if (m_bmpSavedRight == NULL || m_bmpSavedBottom == NULL)
    {
        DeleteBitmap(m_bmpSavedRight);
        DeleteBitmap(m_bmpSavedBottom);
        return false;
    }
    return true;
}

bool CExtWndShadow::RestoreUnder(CDC& dc)
{
    const int n = m_nShadowSize, w = m_rcWndArea.right - m_rcWndArea.left, h = m_rcWndArea.bottom - m_rcWndArea.top;
    if (m_bmpSavedRight == NULL || m_bmpSavedBottom == NULL || dc.GetSafeHdc() == NULL)
        return false;
    // Writes at (w, 0) and (0, h), relative to the area's top-left, which is how Compose's buffer
    // is laid out, not where SaveUnder read them.
    return BlitBitmap(dc.GetSafeHdc(), m_bmpSavedRight, w, 0, n, h + n, false) &&
           BlitBitmap(dc.GetSafeHdc(), m_bmpSavedBottom, 0, h, w + n, n, false);
}

bool CExtWndShadow::Paint(CExtPaintManager* pPM, CDC& dc, const RECT& rcWndArea, const RECT& rcMenuArea,
                          const RECT& rcOpenerArea, int nShadowSize, int nBr0, int nBr1, bool bKeepComposed,
                          bool bUseThemeColor, bool /*bDoubleBuffer*/, HWND /*hWndUnder*/, HWND /*hWndBase*/,
                          const RECT* /*pRectUnder*/)
{
    // Another area or size: what was saved and composed belongs to the old one.
    if (!::EqualRect(&m_rcWndArea, &rcWndArea) || m_nShadowSize != nShadowSize)
    {
        // Destroy also empties the area, so it is set again afterwards.
        Destroy();
        m_rcWndArea = rcWndArea;
    }
    m_rcMenuArea = rcMenuArea;
    m_rcOpenerArea = rcOpenerArea;
    m_nShadowSize = nShadowSize;
    m_nBr0 = nBr0;
    m_nBr1 = nBr1;
    m_bKeepComposed = bKeepComposed;
    m_bUseThemeColor = bUseThemeColor;
    // A zero size or empty area draws nothing and counts as success.
    if (nShadowSize <= 0 || ::IsRectEmpty(&m_rcWndArea))
        return true;
    if (dc.GetSafeHdc() == NULL)
        return false;
    if ((m_bmpSavedRight == NULL || m_bmpSavedBottom == NULL) && !SaveUnder(dc))
        return false;
    const int n = nShadowSize, w = m_rcWndArea.right - m_rcWndArea.left, h = m_rcWndArea.bottom - m_rcWndArea.top;
    // The clip region is made only when both menu and opener areas are given: the right strip (top
    // to bottom + n) joined with the bottom strip (left to right + n), in dc's coordinates. Once
    // made it is reused until Destroy.
    if (!::IsRectEmpty(&m_rcMenuArea) && !::IsRectEmpty(&m_rcOpenerArea) && m_rgnSafe == NULL)
    {
        m_rgnSafe = ::CreateRectRgn(m_rcWndArea.right, m_rcWndArea.top, m_rcWndArea.right + n, m_rcWndArea.bottom + n);
        HRGN hBottom =
            ::CreateRectRgn(m_rcWndArea.left, m_rcWndArea.bottom, m_rcWndArea.right + n, m_rcWndArea.bottom + n);
        if (m_rgnSafe != NULL && hBottom != NULL)
            ::CombineRgn(m_rgnSafe, m_rgnSafe, hBottom, RGN_OR);
        if (hBottom != NULL)
            ::DeleteObject(hBottom);
    }
    // The kept bottom strip is w wide because the corner square belongs to the right one. If
    // either kept copy is missing, the strips are composed again.
    if (m_bKeepComposed && m_bmpComposedRight != NULL && m_bmpComposedBottom != NULL)
    {
        return BlitBitmap(dc.GetSafeHdc(), m_bmpComposedRight, m_rcWndArea.right, m_rcWndArea.top, n, h + n,
                          false) &&
               BlitBitmap(dc.GetSafeHdc(), m_bmpComposedBottom, m_rcWndArea.left, m_rcWndArea.bottom, w, n, false);
    }
    return Compose(pPM, dc, m_rgnSafe);
}

bool CExtWndShadow::Compose(CExtPaintManager* pPM, CDC& dc, HRGN hClip)
{
    const int n = m_nShadowSize, w = m_rcWndArea.right - m_rcWndArea.left, h = m_rcWndArea.bottom - m_rcWndArea.top;
    const int cx = w + n, cy = h + n;
    HDC hDC = dc.GetSafeHdc();
    DWORD* pBits = NULL;
    HBITMAP hBuffer = MakeDib32(cx, cy, &pBits);
    if (hBuffer == NULL)
        return false;
    HDC hMem = ::CreateCompatibleDC(hDC);
    if (hMem == NULL)
    {
        ::DeleteObject(hBuffer);
        return false;
    }
    HGDIOBJ hOld = ::SelectObject(hMem, hBuffer);
    ::BitBlt(hMem, 0, 0, cx, cy, hDC, m_rcWndArea.left, m_rcWndArea.top, SRCCOPY);
    CDC* pMemDC = CDC::FromHandle(hMem);
    // With the saved background back in the strips, each pass darkens undarkened pixels instead of
    // darkening an earlier shadow a second time.
    RestoreUnder(*pMemDC);
    bool bOk = true;
    if (g_PaintManagerHolder.GetBitsPerPixel(hDC) <= 8)
    {
        // One pixel in four blackened: every second row white, the others
        // alternating, shifted by one pixel from one such row to the next.
        static const WORD s_pattern[8] = {0xAA, 0xFF, 0x55, 0xFF, 0xAA, 0xFF, 0x55, 0xFF};
        // Each 8-pixel row is one WORD because monochrome bitmap rows are word-aligned; only the
        // low byte is used.
        HBITMAP hPattern = ::CreateBitmap(8, 8, 1, 1, s_pattern);
        HBRUSH hBrush = hPattern != NULL ? ::CreatePatternBrush(hPattern) : NULL;
        if (hBrush != NULL)
        {
            // The dithered strips are at most 4 pixels wide; the right one starts s rows down and
            // the bottom one s columns in.
            const int s = n < 4 ? n : 4;
            const COLORREF clrOldText = ::SetTextColor(hMem, RGB(0, 0, 0));
            const COLORREF clrOldBk = ::SetBkColor(hMem, RGB(255, 255, 255));
            HGDIOBJ hOldBrush = ::SelectObject(hMem, hBrush);
            ::PatBlt(hMem, w, s, s, h, 0x00A000C9);
            ::PatBlt(hMem, s, h, w - s, s, 0x00A000C9);
            ::SelectObject(hMem, hOldBrush);
            ::SetBkColor(hMem, clrOldBk);
            ::SetTextColor(hMem, clrOldText);
            ::DeleteObject(hBrush);
        }
        else
            bOk = false;
        if (hPattern != NULL)
            ::DeleteObject(hPattern);
    }
    else
    {
        ::GdiFlush();
        // The GdiFlush above finishes GDI's pending drawing into the buffer before its bits are
        // read directly.
        COLORREF clrTint = (COLORREF)-1;
        if (m_bUseThemeColor && pPM != NULL)
            clrTint = pPM->GetShadowAdjustColor();
        bOk = stat_DarkenShadowStrips(pBits, cx, cy, n, m_nBr0, m_nBr1, clrTint);
    }
    if (bOk)
    {
        // Only the strips reach the target: the area itself stays as painted.
        const int nSaved = ::SaveDC(hDC);
        // The region is combined with dc's existing clip, and SaveDC/RestoreDC puts that clip back
        // afterwards.
        if (hClip != NULL)
            ::ExtSelectClipRgn(hDC, hClip, RGN_AND);
        ::BitBlt(hDC, m_rcWndArea.right, m_rcWndArea.top, n, cy, hMem, w, 0, SRCCOPY);
        ::BitBlt(hDC, m_rcWndArea.left, m_rcWndArea.bottom, w, n, hMem, 0, h, SRCCOPY);
        ::RestoreDC(hDC, nSaved);
        // A copy that cannot be made leaves a NULL handle, so the next Paint composes again.
        if (m_bKeepComposed)
        {
            DeleteBitmap(m_bmpComposedRight);
            DeleteBitmap(m_bmpComposedBottom);
            m_bmpComposedRight = CopyPart(hMem, w, 0, n, cy);
            m_bmpComposedBottom = CopyPart(hMem, 0, h, w, n);
        }
    }
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::DeleteObject(hBuffer);
    // The buffer and memory DC are released whether or not darkening succeeded.
    return bOk;
}
