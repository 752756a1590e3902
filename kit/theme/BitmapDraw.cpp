// CExtBitmap: exchange with GDI bitmaps and drawing onto device contexts.
#include "PaintManager.h"
#include <cstring>
#include <vector>

// Makes a DIB section with no colour table and no device context; a negative biHeight asks for
// rows stored top-down. *ppBits is cleared first, so a caller sees NULL on every failure path,
// including a width or height of zero or less.
HBITMAP ExtCreateDibSection(int cx, int cy, bool bTopDown, void** ppBits, int nBPP)
{
    if (ppBits != NULL)
        *ppBits = NULL;
    if (cx <= 0 || cy <= 0)
        return NULL;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = bTopDown ? -cy : cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = (WORD)nBPP;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pv = NULL;
    HBITMAP hBitmap = ::CreateDIBSection(NULL, &bmi, DIB_RGB_COLORS, &pv, NULL, 0);
    // A section that came back without a pixel pointer is deleted. A caller therefore gets a
    // bitmap only together with bits it can write.
    if (hBitmap != NULL && pv == NULL)
    {
        ::DeleteObject(hBitmap);
        return NULL;
    }
    if (ppBits != NULL)
        *ppBits = pv;
    return hBitmap;
}

namespace
{
// A 32-bit top-down DIB section of cx by cy; pBits receives its pixels.
HBITMAP stat_CreateDib32(int cx, int cy, BYTE*& pBits)
{
    void* pv = NULL;
    HBITMAP hBitmap = ExtCreateDibSection(cx, cy, true, &pv);
    pBits = (BYTE*)pv;
    return hBitmap;
}

// True only for a rectangle with positive width and height. For example, {5, 5, 5, 10} is rejected
// because its width is 0.
bool stat_RectValid(const RECT& rc)
{
    return rc.right > rc.left && rc.bottom > rc.top;
}
} // namespace

// A 32-bit picture is copied row by row into a fresh top-down 32-bit section, with
// premultiplication added or removed to match bPremultiplied. Other depths reuse the stored
// header, so the section keeps the picture's own layout.
HBITMAP CExtBitmap::CreateBitmap(bool bPremultiplied) const
{
    if (IsEmpty())
        return NULL;
    const int cx = GetWidth(), cy = GetHeight(), nBPP = GetBPP();
    if (nBPP == 32)
    {
        BYTE* pBits = NULL;
        HBITMAP hBitmap = stat_CreateDib32(cx, cy, pBits);
        if (hBitmap == NULL)
            return NULL;
        for (int y = 0; y < cy; y++)
        {
            BYTE* pDst = pBits + (size_t)y * cx * 4;
            const BYTE* pSrc = GetScanLine(y);
            std::memcpy(pDst, pSrc, (size_t)cx * 4);
            // The channels are converted only when the requested form differs from the stored one
            // (m_bPreMultiplied).
            if (bPremultiplied == m_bPreMultiplied)
                continue;
            for (int x = 0; x < cx; x++, pDst += 4)
            {
                const UINT a = pDst[3];
                for (int i = 0; i < 3; i++)
                {
                    // For example, premultiplying 200 with alpha 128 gives 200*128/255 = 100, and
                    // undoing it gives 100*255/128 = 199. A colour above its alpha is held at 255,
                    // and alpha 0 leaves the channel as it was.
                    if (bPremultiplied)
                        pDst[i] = (BYTE)((UINT)pDst[i] * a / 255);
                    else if (a != 0)
                    {
                        const UINT c = (UINT)pDst[i] * 255 / a;
                        pDst[i] = (BYTE)(c > 255 ? 255 : c);
                    }
                }
            }
        }
        ::GdiFlush();
        return hBitmap;
    }
    // Other depths: a DIB section of the same layout (header followed by the
    // colour table or the three channel masks).
    void* pv = NULL;
    // m_pBlock is used as a BITMAPINFO: the header followed by its colour table or masks. Because
    // the header is the same, the stride is the same too, so the bits can be copied as one block.
    HBITMAP hBitmap = ::CreateDIBSection(NULL, (const BITMAPINFO*)m_pBlock, DIB_RGB_COLORS, &pv, NULL, 0);
    if (hBitmap == NULL)
        return NULL;
    if (pv == NULL)
    {
        ::DeleteObject(hBitmap);
        return NULL;
    }
    std::memcpy(pv, GetBits(), (size_t)GetScanLineSize() * cy);
    ::GdiFlush();
    return hBitmap;
}

// Reads the whole bitmap through GetDIBits as top-down rows, then copies out the part that pRect
// clips to. For example, pRect {-5, -5, 10, 10} on a 20x20 bitmap becomes {0, 0, 10, 10}. *this
// stays empty on every failure.
bool CExtBitmap::FromBitmap(HBITMAP hBitmap, const RECT* pRect)
{
    Empty();
    BITMAP bm = {};
    if (hBitmap == NULL || ::GetObjectA(hBitmap, sizeof(bm), &bm) == 0 || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return false;
    RECT rcAll = {0, 0, bm.bmWidth, bm.bmHeight}, rc = rcAll;
    if (pRect != NULL && !::IntersectRect(&rc, pRect, &rcAll))
        return false;
    if (!stat_RectValid(rc))
        return false;
    // GDI is asked for 24-bit rows for any depth other than 32, so it does the conversion.
    const int nBPP = bm.bmBitsPixel == 32 ? 32 : 24;
    const int cxAll = bm.bmWidth, cyAll = bm.bmHeight;
    const size_t nStrideAll = ((size_t)cxAll * nBPP + 31) / 32 * 4;
    // The size is checked before the buffer is allocated, so an oversized bitmap fails instead of
    // allocating.
    if (nStrideAll * (size_t)cyAll > MAX_BLOCK_SIZE)
        return false;
    std::vector<BYTE> vecAll(nStrideAll * (size_t)cyAll);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cxAll;
    // A negative height makes row y of vecAll the y-th row from the top, which is what the
    // rc.top-based copy below indexes.
    bmi.bmiHeader.biHeight = -cyAll;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = (WORD)nBPP;
    bmi.bmiHeader.biCompression = BI_RGB;
    HDC hDC = ::GetDC(NULL);
    const int nLines = ::GetDIBits(hDC, hBitmap, 0, (UINT)cyAll, vecAll.data(), &bmi, DIB_RGB_COLORS);
    ::ReleaseDC(NULL, hDC);
    // A partial read is treated as failure.
    if (nLines != cyAll)
        return false;
    CExtBitmap bmp;
    if (!bmp.CreateBlock(rc.right - rc.left, rc.bottom - rc.top, nBPP))
        return false;
    const size_t nPixel = (size_t)nBPP / 8;
    for (int y = rc.top; y < rc.bottom; y++)
        std::memcpy(bmp.GetScanLine(y - rc.top), &vecAll[(size_t)y * nStrideAll + rc.left * nPixel],
                    (size_t)(rc.right - rc.left) * nPixel);
    if (nBPP == 32)
        bmp.GetMasks()[3] = MASK_ALPHA;
    // The block is swapped in only after every step has succeeded, and bmp takes whatever *this
    // held before.
    std::swap(m_pBlock, bmp.m_pBlock);
    std::swap(m_nBlockSize, bmp.m_nBlockSize);
    return true;
}

// For example, with a height of 100, source rows 10 to 30 give a source origin of 100 - 30 = 70.
bool CExtBitmap::DrawStretched(HDC hDC, const RECT& rcDst, const RECT& rcSrc) const
{
    const int cy = GetHeight();
    // Bottom-up rows: the source origin counts from the bottom row.
    return ::StretchDIBits(hDC, rcDst.left, rcDst.top, rcDst.right - rcDst.left, rcDst.bottom - rcDst.top,
                           rcSrc.left, cy - rcSrc.bottom, rcSrc.right - rcSrc.left, rcSrc.bottom - rcSrc.top,
                           GetBits(), (const BITMAPINFO*)m_pBlock, DIB_RGB_COLORS, SRCCOPY) != 0;
}

// Blending computed here: the target's pixels are copied out, the picture is
// laid over them (nearest-pixel stretch, source-over with the constant
// alpha) and the result copied back.
bool CExtBitmap::DrawAlphaBlended(HDC hDC, const RECT& rcDst, const RECT& rcSrc, BYTE nConstantAlpha) const
{
    // cx and cy are the target's size, and sx and sy are the source's size. The callers check both
    // rectangles beforehand.
    const int cx = rcDst.right - rcDst.left, cy = rcDst.bottom - rcDst.top;
    const int sx = rcSrc.right - rcSrc.left, sy = rcSrc.bottom - rcSrc.top;
    BYTE* pBits = NULL;
    HBITMAP hDib = stat_CreateDib32(cx, cy, pBits);
    if (hDib == NULL)
        return false;
    HDC hMemDC = ::CreateCompatibleDC(hDC);
    if (hMemDC == NULL)
    {
        ::DeleteObject(hDib);
        return false;
    }
    HGDIOBJ hOld = ::SelectObject(hMemDC, hDib);
    // The copy takes the target's layout, so that neither copy turns the
    // target's pixels round: they reach the bits as the device holds them,
    // and the picture laid over them keeps its own orientation.
    const DWORD dwLayout = ::GetLayout(hDC);
    if (dwLayout != GDI_ERROR && (dwLayout & LAYOUT_RTL) != 0)
        ::SetLayout(hMemDC, dwLayout);
    ::BitBlt(hMemDC, 0, 0, cx, cy, hDC, rcDst.left, rcDst.top, SRCCOPY);
    ::GdiFlush();
    for (int y = 0; y < cy; y++)
    {
        // Nearest-pixel mapping: target row y reads source row rcSrc.top + y*sy/cy. With sy = 10
        // and cy = 20, rows 0 and 1 both read rcSrc.top. The product is taken in long long so that
        // it cannot overflow int.
        const BYTE* pRow = GetScanLine(rcSrc.top + (int)((long long)y * sy / cy));
        BYTE* pDst = pBits + (size_t)y * cx * 4;
        for (int x = 0; x < cx; x++, pDst += 4)
        {
            const BYTE* pSrc = pRow + 4 * (rcSrc.left + (int)((long long)x * sx / cx));
            const UINT a = pSrc[3];
            // sa is the pixel's alpha scaled by the constant alpha, and the target keeps a 255 -
            // sa share. For example, a = 255, constant 128, source 200 and target 100 give
            // 200*128/255 + 100*127/255 = 100 + 49 = 149.
            const UINT sa = a * nConstantAlpha / 255;
            for (int i = 0; i < 3; i++)
            {
                // A source that is not premultiplied is premultiplied here, so both forms go
                // through the same formula.
                const UINT c = m_bPreMultiplied ? pSrc[i] : (UINT)pSrc[i] * a / 255;
                UINT v = c * nConstantAlpha / 255 + (UINT)pDst[i] * (255 - sa) / 255;
                pDst[i] = (BYTE)(v > 255 ? 255 : v);
            }
        }
    }
    // The result is taken from this copy back. The section is deselected before the DC and the
    // bitmap are deleted.
    const bool bOk = ::BitBlt(hDC, rcDst.left, rcDst.top, cx, cy, hMemDC, 0, 0, SRCCOPY) != 0;
    ::SelectObject(hMemDC, hOld);
    ::DeleteDC(hMemDC);
    ::DeleteObject(hDib);
    return bOk;
}

// The source rectangle must lie inside the picture. Pictures that are not 32-bit go through a
// plain stretch, which ignores nConstantAlpha. A 32-bit picture uses the AlphaBlend pointer held
// by g_PaintManagerHolder when there is one and the target is not mirrored; otherwise it uses the
// blend computed here.
bool CExtBitmap::DrawAlpha(HDC hDC, const RECT& rcDst, const RECT& rcSrc, BYTE nConstantAlpha) const
{
    if (IsEmpty() || hDC == NULL || !stat_RectValid(rcDst) || !stat_RectValid(rcSrc))
        return false;
    if (rcSrc.left < 0 || rcSrc.top < 0 || rcSrc.right > GetWidth() || rcSrc.bottom > GetHeight())
        return false;
    if (GetBPP() != 32)
        return DrawStretched(hDC, rcDst, rcSrc);
    // A mirrored target would mirror the picture too; the blend computed
    // here keeps it as it is.
    const DWORD dwLayout = ::GetLayout(hDC);
    const bool bRtl = dwLayout != GDI_ERROR && (dwLayout & LAYOUT_RTL) != 0;
    CExtPaintManager::CExtPaintManagerAutoPtr::PFN_AlphaBlend pfnAlphaBlend =
        g_PaintManagerHolder.m_pfnMsImgAlphaBlend;
    if (pfnAlphaBlend == NULL || bRtl)
        return DrawAlphaBlended(hDC, rcDst, rcSrc, nConstantAlpha);
    // AlphaBlend with AC_SRC_ALPHA expects premultiplied pixels, so a premultiplied copy is
    // requested.
    HBITMAP hBitmap = CreateBitmap(true);
    if (hBitmap == NULL)
        return false;
    HDC hMemDC = ::CreateCompatibleDC(hDC);
    if (hMemDC == NULL)
    {
        ::DeleteObject(hBitmap);
        return false;
    }
    HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
    BLENDFUNCTION bf = {AC_SRC_OVER, 0, nConstantAlpha, AC_SRC_ALPHA};
    const bool bOk = pfnAlphaBlend(hDC, rcDst.left, rcDst.top, rcDst.right - rcDst.left, rcDst.bottom - rcDst.top,
                                   hMemDC, rcSrc.left, rcSrc.top, rcSrc.right - rcSrc.left,
                                   rcSrc.bottom - rcSrc.top, bf) != 0;
    ::SelectObject(hMemDC, hOld);
    ::DeleteDC(hMemDC);
    ::DeleteObject(hBitmap);
    return bOk;
}

// Mode 1 centres the picture unscaled. Mode 2 splits it into nine pieces by the margins. Any other
// mode draws nothing and returns false. The stretch mode and brush origin are set and then
// restored; the brush origin is reset because HALFTONE stretching needs it.
bool CExtBitmap::DrawNineGrid(HDC hDC, const RECT& rcDst, const RECT& rcMargins, int nMode, bool bDrawMiddle,
                              bool bSmooth, BYTE nConstantAlpha) const
{
    if (IsEmpty() || hDC == NULL || !stat_RectValid(rcDst))
        return false;
    const int cx = GetWidth(), cy = GetHeight();
    const int nOldMode = ::SetStretchBltMode(hDC, (bSmooth && g_PaintManagerHolder.m_bIsWinNT) ? HALFTONE
                                                                                                 : COLORONCOLOR);
    POINT ptOldOrg = {};
    ::SetBrushOrgEx(hDC, 0, 0, &ptOldOrg);
    bool bOk = true;
    const RECT rcAll = {0, 0, cx, cy};
    if (nMode == 1)
    {
        RECT rc;
        // For example, a target 100 wide and a picture 40 wide give left = rcDst.left + 30. A
        // picture larger than the target gets a negative offset and overhangs both sides equally.
        rc.left = rcDst.left + (rcDst.right - rcDst.left - cx) / 2;
        rc.top = rcDst.top + (rcDst.bottom - rcDst.top - cy) / 2;
        rc.right = rc.left + cx;
        rc.bottom = rc.top + cy;
        if (::RectVisible(hDC, &rc))
            bOk = DrawAlpha(hDC, rc, rcAll, nConstantAlpha);
    }
    else if (nMode == 2)
    {
        // Columns and rows of the picture and of the target: the corners
        // keep their margin sizes, the edges and the middle stretch.
        const int sx[4] = {0, rcMargins.left, cx - rcMargins.right, cx};
        // For example, cx = 30 with left and right margins of 5, drawn into 0..100, gives sx {0,
        // 5, 25, 30} and dx {0, 5, 95, 100}. The middle column of 20 pixels is stretched to 90.
        const int sy[4] = {0, rcMargins.top, cy - rcMargins.bottom, cy};
        const int dx[4] = {rcDst.left, rcDst.left + rcMargins.left, rcDst.right - rcMargins.right, rcDst.right};
        const int dy[4] = {rcDst.top, rcDst.top + rcMargins.top, rcDst.bottom - rcMargins.bottom, rcDst.bottom};
        for (int row = 0; row < 3; row++)
            for (int col = 0; col < 3; col++)
            {
                if (row == 1 && col == 1 && !bDrawMiddle)
                    continue;
                const RECT rcS = {sx[col], sy[row], sx[col + 1], sy[row + 1]};
                const RECT rcD = {dx[col], dy[row], dx[col + 1], dy[row + 1]};
                // Pieces that come out empty (a zero margin, or a target smaller than its margins)
                // or fully clipped are skipped without counting as a failure.
                if (!stat_RectValid(rcS) || !stat_RectValid(rcD) || !::RectVisible(hDC, &rcD))
                    continue;
                if (!DrawAlpha(hDC, rcD, rcS, nConstantAlpha))
                    bOk = false;
            }
    }
    else
        bOk = false;
    ::SetBrushOrgEx(hDC, ptOldOrg.x, ptOldOrg.y, NULL);
    // A return of 0 means setting the mode failed, so there is nothing to restore.
    if (nOldMode != 0)
        ::SetStretchBltMode(hDC, nOldMode);
    return bOk;
}
