// CExtPaintManager::PaintGradientRect: a two-colour gradient, through the
// system's gradient function when there is one, else in solid bands.
#include "PaintManager.h"

namespace
{
// Blends each 8-bit channel in turn, weighting clrTo by nBand/nSteps and clrFrom by the rest, with
// integer division truncating the result. For example, with a channel of 0 in clrFrom and 255 in
// clrTo and nSteps of 4, band 1 gets (255 + 0) / 4 = 63 and band 3 gets 191. clrTo itself is only
// reached at nBand == nSteps, which no caller band uses. nSteps must not be zero.
COLORREF stat_BandColor(COLORREF clrFrom, COLORREF clrTo, UINT nBand, UINT nSteps)
{
    COLORREF clr = 0;
    for (int nShift = 0; nShift <= 16; nShift += 8)
    {
        const UINT a = (clrFrom >> nShift) & 0xFF, b = (clrTo >> nShift) & 0xFF;
        clr |= (COLORREF)(((nBand * b + (nSteps - nBand) * a) / nSteps) & 0xFF) << nShift;
    }
    return clr;
}

void stat_Vertex(TRIVERTEX& v, LONG x, LONG y, COLORREF clr)
{
    v.x = x;
    v.y = y;
    // TRIVERTEX channels are 16-bit, so each byte moves to the high byte: 0xFF becomes 0xFF00.
    v.Red = (COLOR16)(GetRValue(clr) << 8);
    v.Green = (COLOR16)(GetGValue(clr) << 8);
    v.Blue = (COLOR16)(GetBValue(clr) << 8);
    v.Alpha = 0;
}
} // namespace

void CExtPaintManager::PaintGradientRect(CDC& dc, const RECT& rc, COLORREF clrLeftOrBottom, COLORREF clrRightOrTop,
                                         bool bVertical, UINT nMaxSteps)
{
    const CExtPaintManagerAutoPtr& holder = g_PaintManagerHolder;
    if (holder.m_pfnMsImgGradientFill != NULL && holder.m_bIsWinNT)
    {
        TRIVERTEX vertices[2];
        // A vertical fill runs from the top vertex down, so the top corner takes the colour meant
        // for the top.
        stat_Vertex(vertices[0], rc.left, rc.top, bVertical ? clrRightOrTop : clrLeftOrBottom);
        stat_Vertex(vertices[1], rc.right, rc.bottom, bVertical ? clrLeftOrBottom : clrRightOrTop);
        GRADIENT_RECT gradientRect = {0, 1};
        holder.m_pfnMsImgGradientFill(dc.GetSafeHdc(), vertices, 2, &gradientRect, 1,
                                      bVertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
        return;
    }
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    if (cx <= 0 || cy <= 0)
        return;
    const UINT nExtent = (UINT)(bVertical ? cy : cx);
    // Caps the step count at the extent, so each band is at least one pixel.
    UINT nSteps = nMaxSteps < nExtent ? nMaxSteps : nExtent;
    const bool bPalette = holder.GetBitsPerPixel(dc.GetSafeHdc()) <= 8;
    // Palette screens get bands at least 4 pixels wide.
    if (bPalette && nSteps != 0 && nExtent / nSteps < 4)
        nSteps = nExtent / 4;
    // Zero steps come from nMaxSteps of 0, or from a palette extent under 4 pixels, where nExtent
    // / 4 is 0.
    if (nSteps == 0)
        return;
    // FillSolidRect changes the DC's background colour, so the caller's colour is saved here and
    // restored once the loop ends.
    const COLORREF clrOldBk = dc.GetBkColor();
    RECT rcBand = rc;
    for (UINT i = 0; i < nSteps; i++)
    {
        // The last band reaches the far edge, taking up whatever MulDiv rounding left over.
        const bool bLast = i == nSteps - 1;
        if (bVertical)
        {
            // Bottom to top: each band ends where the previous one started.
            rcBand.bottom = i == 0 ? rc.bottom : rcBand.top;
            rcBand.top = bLast ? rc.top : rc.bottom - ::MulDiv((int)i, cy, (int)nSteps) - 1;
        }
        else
        {
            rcBand.left = i == 0 ? rc.left : rcBand.right;
            // With cx of 100 and 4 steps, the bands end at 1, 26, 51 and 100 pixels from the left.
            rcBand.right = bLast ? rc.right : rc.left + 1 + ::MulDiv((int)i, cx, (int)nSteps);
        }
        const COLORREF clr = stat_BandColor(clrLeftOrBottom, clrRightOrTop, i, nSteps);
        if (bPalette)
        {
            CBrush brush;
            // A brush that cannot be made leaves its band unpainted.
            if (brush.CreateSolidBrush(clr))
                dc.FillRect(&rcBand, &brush);
        }
        else
            dc.FillSolidRect(&rcBand, clr);
    }
    dc.SetBkColor(clrOldBk);
}
