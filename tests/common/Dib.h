// A 32-bit top-down DIB section with its own memory DC, for drawing tests
// that read pixels back: create it W x H, draw into dc() (a framework CDC
// attached to the memory DC) and read each pixel as a COLORREF.
#pragma once
#include "Framework.h"
#include <string>

class CTestDib
{
public:
    // Filled with clrFill. IsValid() tells whether creation succeeded.
    CTestDib(int cx, int cy, COLORREF clrFill = RGB(255, 255, 255));
    ~CTestDib();
    CTestDib(const CTestDib&) = delete;
    CTestDib& operator=(const CTestDib&) = delete;

    bool IsValid() const { return m_pBits != NULL; }
    int Width() const { return m_cx; }
    int Height() const { return m_cy; }
    CDC& dc() { return m_dc; }
    HDC GetSafeHdc() const { return m_dc.GetSafeHdc(); }
    HBITMAP GetBitmap() const { return m_hBitmap; }

    // The pixel as RGB(r, g, b), read from the bits (after GdiFlush);
    // CLR_INVALID outside the picture.
    COLORREF GetPixel(int x, int y) const;
    // Fills every pixel directly in the bits.
    void Fill(COLORREF clr);
    // Number of pixels of the given colour in the rectangle (clipped).
    int CountPixels(const RECT& rc, COLORREF clr) const;
    // True when every pixel of the rectangle (clipped) has the colour.
    bool IsFilled(const RECT& rc, COLORREF clr) const;
    // A readable picture of a rectangle for failure messages: one line a row,
    // one character a pixel, from the legend "colour=char" pairs given as
    // {clr, ch}; other colours show as '?'.
    std::string Dump(const RECT& rc, const std::initializer_list<std::pair<COLORREF, char>>& legend) const;

private:
    int m_cx;
    int m_cy;
    DWORD* m_pBits;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOldBitmap;
    CDC m_dc;
};
