// CExtCmdIcon: drawing, the icons made from marks and colours, and the
// conversion back to system icons and bitmaps.
#include "CmdIcon.h"
#include "theme/PaintManager.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Default fill for mark and blank icons and default transparent colour for ExtractHICON.
const COLORREF kMagenta = RGB(255, 0, 255);

// A 32-bit top-down DIB section of cx by cy (pBits receives its pixels) or,
// with nBPP 24, a 24-bit one.
HBITMAP stat_CreateDib(int cx, int cy, int nBPP, void** ppBits)
{
    return ExtCreateDibSection(cx, cy, true, ppBits, nBPP);
}

// A memory DC with a bitmap selected into it for the length of a scope.
class CBitmapDrawScope
{
public:
    // If the DC cannot be created or the bitmap cannot be selected, m_hOld stays NULL and IsValid
    // reports false.
    explicit CBitmapDrawScope(HBITMAP hBitmap)
    {
        if (hBitmap != NULL && m_dc.CreateCompatibleDC(NULL))
            m_hOld = m_dc.SelectObject((HGDIOBJ)hBitmap);
    }
    // Restoring the old bitmap frees this one for use elsewhere. GdiFlush makes pending GDI
    // drawing reach the DIB bits before the caller reads them.
    ~CBitmapDrawScope()
    {
        if (m_hOld != NULL)
            m_dc.SelectObject(m_hOld);
        ::GdiFlush();
    }
    // A copy would restore the same selection twice.
    CBitmapDrawScope(const CBitmapDrawScope&) = delete;
    CBitmapDrawScope& operator=(const CBitmapDrawScope&) = delete;

    bool IsValid() const { return m_hOld != NULL; }
    CDC& dc() { return m_dc; }

private:
    CDC m_dc;
    HGDIOBJ m_hOld = NULL;
};

// A DIB section of cx by cy filled with clrFill, on which paint(CDC&) draws the
// rest. NULL when the bitmap or its drawing DC cannot be made.
template <class TPaint>
HBITMAP stat_CreatePaintedDib(int cx, int cy, int nBPP, COLORREF clrFill, TPaint paint)
{
    // The pixel pointer is not needed: all drawing goes through the DC.
    HBITMAP hBitmap = stat_CreateDib(cx, cy, nBPP, NULL);
    if (hBitmap == NULL)
        return NULL;
    {
        // The scope ends before the bitmap is returned or deleted, so it is never handed out while
        // still selected into the DC.
        CBitmapDrawScope scope(hBitmap);
        if (scope.IsValid())
        {
            scope.dc().FillSolidRect(0, 0, cx, cy, clrFill);
            paint(scope.dc());
            return hBitmap;
        }
    }
    ::DeleteObject(hBitmap);
    return NULL;
}
} // namespace

// A zero extent draws nothing, and a negative one takes the icon's size: cx -1 on a 16 by 16 icon
// becomes 16.
bool CExtCmdIcon::PreparePaint(HDC hDC, int& cx, int& cy) const
{
    if (hDC == NULL || IsEmpty() || cx == 0 || cy == 0)
        return false;
    const SIZE size = GetSize();
    if (cx < 0)
        cx = size.cx;
    if (cy < 0)
        cy = size.cy;
    return true;
}

// The whole picture is stretched into the destination rectangle and blended with nAlpha.
void CExtCmdIcon::PaintPicture(const CExtBitmap& bmp, HDC hDC, int x, int y, int cx, int cy, BYTE nAlpha) const
{
    if (bmp.IsEmpty())
        return;
    const RECT rcDst = {x, y, x + cx, y + cy};
    const RECT rcSrc = {0, 0, bmp.GetWidth(), bmp.GetHeight()};
    bmp.DrawAlpha(hDC, rcDst, rcSrc, nAlpha);
}

void CExtCmdIcon::Paint(CExtPaintManager* pPM, HDC hDC, int x, int y, int cx, int cy, int nState, BYTE nAlpha)
{
    // GetStatePicture may generate the disabled picture the first time that state is drawn.
    if (nState == PAINT_INVISIBLE || !PreparePaint(hDC, cx, cy))
        return;
    const CExtBitmap& bmp = GetStatePicture(nState, pPM);
    PaintPicture(bmp, hDC, x, y, cx, cy, nAlpha);
}

void CExtCmdIcon::PaintEngraved(CExtPaintManager* pPM, HDC hDC, COLORREF clr, int x, int y, int cx, int cy,
                                BYTE nAlpha)
{
    (void)pPM;
    if (!PreparePaint(hDC, cx, cy))
        return;
    // The tint is snapped to a colour the device can show.
    clr = ::GetNearestColor(hDC, clr);
    // Works on copies, so the icon's own pictures are never changed.
    CExtBitmap bmpA(m_bmpNormal);
    bmpA.Make32();
    bmpA.AdjustHls((COLORREF)-1, 0, 0.0, -0.75, 0.0);
    bmpA.AdjustHls((COLORREF)-1, 0, 0.0, 0.75, 0.0);
    bmpA.MakeGrayscale(clr);
    CExtBitmap bmpB(bmpA);
    bmpB.AdjustHls((COLORREF)-1, 0, 0.0, 0.75, 0.0);
    // The lighter copy goes one pixel down and right first, and the darker copy is drawn over it
    // at (x, y).
    PaintPicture(bmpB, hDC, x + 1, y + 1, cx, cy, nAlpha);
    PaintPicture(bmpA, hDC, x, y, cx, cy, nAlpha);
}

void CExtCmdIcon::PaintRaisedShadow(CExtPaintManager* pPM, HDC hDC, COLORREF clr, int x, int y, int cx, int cy,
                                    BYTE nAlpha)
{
    (void)pPM;
    (void)clr; // the shadow is always mid grey
    if (!PreparePaint(hDC, cx, cy))
        return;
    CExtBitmap bmp(m_bmpNormal);
    bmp.Make32();
    // All lightness and saturation out, then half the lightness back: every
    // pixel becomes RGB(127,127,127) and keeps its alpha.
    bmp.AdjustHls((COLORREF)-1, 0, 0.0, -1.0, -1.0);
    bmp.AdjustHls((COLORREF)-1, 0, 0.0, 0.5, 0.0);
    PaintPicture(bmp, hDC, x, y, cx, cy, nAlpha);
}

void CExtCmdIcon::PaintMonochrome(CExtPaintManager* pPM, HDC hDC, COLORREF clr, int x, int y, int cx, int cy,
                                  BYTE nAlpha)
{
    (void)pPM;
    if (!PreparePaint(hDC, cx, cy))
        return;
    CExtBitmap bmp(m_bmpNormal);
    bmp.Make32();
    // Shapes and shading survive while the colours take on clr.
    bmp.MakeGrayscale(clr);
    PaintPicture(bmp, hDC, x, y, cx, cy, nAlpha);
}

// The icon is emptied first, so any failure leaves it empty. With 16 by 16 and zoom 1 the mark
// starts at (5, 5); with zoom 2 it starts at (2, 2).
bool CExtCmdIcon::CreateMarkIcon(CExtPaintManager* pPM, COLORREF clrMark, COLORREF clrBack, int cx, int cy,
                                 bool bRadio)
{
    if (cx <= 0 || cy <= 0)
        return false;
    Empty();
    if (clrMark == (COLORREF)-1)
        clrMark = pPM != NULL ? pPM->GetColor(CExtPaintManager::CLR_TEXT_NORMAL) : ::GetSysColor(COLOR_BTNTEXT);
    if (clrBack == (COLORREF)-1)
        clrBack = clrMark == kMagenta ? RGB(128, 255, 128) : kMagenta;
    // The mark grows with the theme's glyph zoom at the current DPI.
    const int nZoom = pPM != NULL ? pPM->GetGlyphZoom() : 1;
    HBITMAP hBitmap = stat_CreatePaintedDib(cx, cy, 32, clrBack, [&](CDC& dc) {
        if (bRadio)
            CExtPaintManager::PaintRadioBullet(dc, cx / 2 - 3 * nZoom, cy / 2 - 3 * nZoom, clrMark, nZoom);
        else
            CExtPaintManager::PaintCheckMark(dc, cx / 2 - 3 * nZoom, cy / 2 - 3 * nZoom, clrMark, nZoom);
    });
    if (hBitmap == NULL)
        return false;
    // On success AssignFromHBITMAP deletes the handle; when reading fails it leaves it, so it is
    // deleted here.
    if (!AssignFromHBITMAP(hBitmap, clrBack, NULL, false))
    {
        ::DeleteObject(hBitmap);
        return false;
    }
    return true;
}

bool CExtCmdIcon::CreateCheckMarkIcon(CExtPaintManager* pPM, COLORREF clrMark, COLORREF clrBack, int cx, int cy)
{
    return CreateMarkIcon(pPM, clrMark, clrBack, cx, cy, false);
}

bool CExtCmdIcon::CreateRadioBulletIcon(CExtPaintManager* pPM, COLORREF clrMark, COLORREF clrBack, int cx, int cy)
{
    return CreateMarkIcon(pPM, clrMark, clrBack, cx, cy, true);
}

// The fill colour is the colour made transparent, so every pixel ends fully transparent; clr only
// picks that colour.
bool CExtCmdIcon::CreateBlank(CExtPaintManager* pPM, COLORREF clr, int cx, int cy)
{
    (void)pPM;
    if (cx <= 0 || cy <= 0)
        return false;
    Empty();
    if (clr == (COLORREF)-1)
        clr = kMagenta;
    HBITMAP hBitmap = stat_CreatePaintedDib(cx, cy, 32, clr, [](CDC&) {});
    if (hBitmap == NULL)
        return false;
    if (!AssignFromHBITMAP(hBitmap, clr, NULL, false))
    {
        ::DeleteObject(hBitmap);
        return false;
    }
    return true;
}

// The normal picture becomes a 32-bit colour DIB plus a 1-bit AND mask. A pixel matching
// clrTransparent, or already of alpha 0, gets its mask bit set and black colour.
HICON CExtCmdIcon::ExtractHICON(bool bMapSystemGreys, COLORREF clrTransparent)
{
    if (IsEmpty())
        return NULL;
    if (clrTransparent == (COLORREF)-1)
        clrTransparent = kMagenta;
    // Drops the high byte so the colour compares with plain RGB values.
    clrTransparent &= 0x00FFFFFF;
    const int cx = m_bmpNormal.GetWidth(), cy = m_bmpNormal.GetHeight();
    CExtBitmap bmp(m_bmpNormal);
    if (!bmp.Make32())
        return NULL;
    void* pvBits = NULL;
    HBITMAP hbmColor = stat_CreateDib(cx, cy, 32, &pvBits);
    if (hbmColor == NULL)
        return NULL;
    // The AND mask: one bit a pixel, rows padded to 16 bits; 1 lets the
    // background show through.
    const int nMaskStride = (cx + 15) / 16 * 2;
    std::vector<BYTE> vecMask((size_t)nMaskStride * cy, 0);
    const COLORREF clrShadow = ::GetSysColor(COLOR_3DSHADOW), clrFace = ::GetSysColor(COLOR_3DFACE),
                   clrLight = ::GetSysColor(COLOR_3DLIGHT);
    BYTE* pDst = (BYTE*)pvBits;
    for (int y = 0; y < cy; y++)
        for (int x = 0; x < cx; x++, pDst += 4)
        {
            BYTE bgra[4] = {0, 0, 0, 0};
            bmp.GetPixelRGBA(x, y, bgra);
            COLORREF clr = RGB(bgra[2], bgra[1], bgra[0]);
            // Transparency is keyed on the colour before grey mapping, so a mapped grey can never
            // become transparent.
            if (clr == clrTransparent)
                bgra[3] = 0;
            if (bMapSystemGreys)
            {
                if (clr == RGB(0x80, 0x80, 0x80))
                    clr = clrShadow;
                else if (clr == RGB(0xC0, 0xC0, 0xC0))
                    clr = clrFace;
                else if (clr == RGB(0xDF, 0xDF, 0xDF))
                    clr = clrLight;
            }
            if (bgra[3] == 0)
            {
                // x 10 sets bit 0x80 >> 2 = 0x20 in the row's byte 1.
                vecMask[(size_t)y * nMaskStride + x / 8] |= (BYTE)(0x80 >> (x % 8));
                // Black colour under a set mask bit leaves the background unchanged where the icon
                // is transparent.
                clr = 0;
            }
            pDst[0] = GetBValue(clr);
            pDst[1] = GetGValue(clr);
            pDst[2] = GetRValue(clr);
            pDst[3] = bgra[3];
        }
    HBITMAP hbmMask = ::CreateBitmap(cx, cy, 1, 1, vecMask.data());
    HICON hIcon = NULL;
    if (hbmMask != NULL)
    {
        ICONINFO info = {};
        info.fIcon = TRUE;
        info.hbmColor = hbmColor;
        info.hbmMask = hbmMask;
        // The system copies both bitmaps into the icon, so they are deleted here on either path.
        hIcon = ::CreateIconIndirect(&info);
        ::DeleteObject(hbmMask);
    }
    ::DeleteObject(hbmColor);
    return hIcon;
}

// Magenta, green and silver are tried first as the background; failing those, the smallest unused
// colour from 1 up is taken. For used colours 1, 2 and 5 that is 3, and black is never chosen by
// the gap search. On false, hBitmap stays NULL.
bool CExtCmdIcon::ExtractHBITMAP(HBITMAP& hBitmap, COLORREF& clrBack)
{
    hBitmap = NULL;
    if (IsEmpty())
        return false;
    const int cx = m_bmpNormal.GetWidth(), cy = m_bmpNormal.GetHeight();
    std::vector<COLORREF> vecUsed;
    vecUsed.reserve((size_t)cx * cy);
    for (int y = 0; y < cy; y++)
        for (int x = 0; x < cx; x++)
        {
            BYTE bgra[4] = {0, 0, 0, 0};
            if (m_bmpNormal.GetPixelRGBA(x, y, bgra))
                vecUsed.push_back(RGB(bgra[2], bgra[1], bgra[0]));
            else if (m_bmpNormal.GetBPP() <= 8)
            {
                RGBQUAD rq = {};
                if (m_bmpNormal.GetPaletteEntry(m_bmpNormal.GetPixelIndex(x, y), rq))
                    vecUsed.push_back(RGB(rq.rgbRed, rq.rgbGreen, rq.rgbBlue));
            }
        }
    // Sorting and removing duplicates are needed both for binary_search and for the gap scan
    // below.
    std::sort(vecUsed.begin(), vecUsed.end());
    vecUsed.erase(std::unique(vecUsed.begin(), vecUsed.end()), vecUsed.end());
    auto isUsed = [&vecUsed](COLORREF clr) { return std::binary_search(vecUsed.begin(), vecUsed.end(), clr); };
    clrBack = CLR_INVALID;
    for (COLORREF clr : {kMagenta, RGB(0, 255, 0), RGB(192, 192, 192)})
        if (!isUsed(clr))
        {
            clrBack = clr;
            break;
        }
    if (clrBack == CLR_INVALID)
    {
        // The used colours are sorted: the first gap from 1 on is free.
        COLORREF clrNext = 1;
        for (COLORREF clr : vecUsed)
        {
            if (clr < clrNext)
                continue;
            if (clr > clrNext)
                break;
            clrNext++;
        }
        // Reached only when every colour from 1 to 0xFFFFFF occurs in the picture.
        if (clrNext > 0x00FFFFFF)
            return false; // every colour is taken
        clrBack = clrNext;
    }
    HBITMAP hNew = stat_CreatePaintedDib(cx, cy, 24, clrBack, [&](CDC& dc) {
        // The picture is blended onto the fill, so half-transparent pixels mix with clrBack.
        PaintPicture(m_bmpNormal, dc.GetSafeHdc(), 0, 0, cx, cy, 255);
    });
    if (hNew == NULL)
        return false;
    hBitmap = hNew;
    return true;
}
