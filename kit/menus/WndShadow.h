// CExtWndShadow: a shadow a popup paints into a margin of its own window
// where no layered shadow window can be used.
//
// The shadow lies in the n pixels right of and below the area that casts
// it. The screen under those two strips is saved before the first paint, so
// every composition starts from the clean screen; the strips are darkened
// from nBr0 % next to the area to nBr1 % at the outer edge (blended), or on
// palette screens combined with a pattern that blackens one pixel in four
// (dithered). The composed strips can be kept for later repaints.
#pragma once
#include "Framework.h"

class CExtPaintManager;

// Darkens the shadow strips of a top-down buffer of cx by cy pixels whose
// casting area is (0, 0, cx - n, cy - n): the right strip from 2n below the
// top, the bottom strip from 2n right of the left edge, their ends and the
// outer corner as quarter discs of radius n. Brightness at distance d from
// the area is nBr0 + d * (nBr1 - nBr0) / n percent, raised per channel by
// the tint unless clrTint is (COLORREF)-1. False for bad input.
bool stat_DarkenShadowStrips(DWORD* pBits, int cx, int cy, int n, int nBr0, int nBr1, COLORREF clrTint);

class CExtWndShadow
{
public:
    CExtWndShadow();
    ~CExtWndShadow();
    CExtWndShadow(const CExtWndShadow&) = delete;
    CExtWndShadow& operator=(const CExtWndShadow&) = delete;

    // Stores the rectangles, size, brightness and flags and paints the
    // shadow of rcWndArea into dc. hWndUnder, hWndBase, pRectUnder and
    // bDoubleBuffer are accepted for the combined painting of other popups;
    // this system passes none of them. False when a buffer or DC cannot be
    // made.
    bool Paint(CExtPaintManager* pPM, CDC& dc, const RECT& rcWndArea, const RECT& rcMenuArea,
               const RECT& rcOpenerArea, int nShadowSize, int nBr0, int nBr1, bool bKeepComposed,
               bool bUseThemeColor, bool bDoubleBuffer = false, HWND hWndUnder = NULL, HWND hWndBase = NULL,
               const RECT* pRectUnder = NULL);
    // Saves the target's pixels under the two strips.
    bool SaveUnder(CDC& dc);
    // Puts the saved strips into a buffer whose origin is the area's
    // upper-left corner: the right one at (width, 0), the bottom one at
    // (0, height).
    bool RestoreUnder(CDC& dc);
    // Drops every picture and the region, empties the area, clears the flags.
    void Destroy();

    RECT m_rcWndArea;
    RECT m_rcMenuArea, m_rcOpenerArea;
    int m_nShadowSize = 0;
    int m_nBr0 = 0, m_nBr1 = 0;
    bool m_bKeepComposed = false;
    bool m_bUseThemeColor = false;
    HBITMAP m_bmpSavedRight = NULL, m_bmpSavedBottom = NULL;
    HBITMAP m_bmpComposedRight = NULL, m_bmpComposedBottom = NULL;
    HRGN m_rgnSafe = NULL;

private:
    bool Compose(CExtPaintManager* pPM, CDC& dc, HRGN hClip);
};
