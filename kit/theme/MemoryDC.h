// CExtMemoryDC: an off-screen device context through which controls paint
// without flicker: everything is drawn into a surface of the target's
// rectangle and reaches the target in one BitBlt when the object is
// destroyed (or flushed). Drawing uses the same logical coordinates as on the
// target unless MEMDC_NO_MAPPING is given. When no surface can be made (a
// rectangle too large for memory, for example) the object draws straight
// onto the target instead, as for a printer: nothing drawn is lost.
#pragma once
#include "Framework.h"

class CExtMemoryDC : public CDC
{
public:
    enum e_flags_t : DWORD
    {
        MEMDC_OFFSCREEN = 0x01,        // draw into an off-screen surface (not for printers)
        MEMDC_FILL_BACKGROUND = 0x02,  // start with the target's background colour
        MEMDC_MONOCHROME = 0x04,       // a 1-bit surface
        MEMDC_DIB32 = 0x08,            // a 32-bit DIB section whose bits are reachable
        MEMDC_NO_MAPPING = 0x10,       // keep the default layout, mapping and origin
        MEMDC_COPY_SURFACE = 0x20,     // start with the target's pixels
        MEMDC_DIB_MIRROR_X = 0x40,     // with MEMDC_DIB32: rows of the surface run right to left
        MEMDC_DIB_TOP_DOWN = 0x80,     // DIB section of negative height (rows top-down)
        MEMDC_FORCE_SCREEN = 0x100,    // a screen surface even for printer targets
        MEMDC_DEF_FLAGS = MEMDC_OFFSCREEN | MEMDC_FILL_BACKGROUND
    };

    explicit CExtMemoryDC(CDC* pDC = NULL, const RECT* pRect = NULL, DWORD dwFlags = MEMDC_DEF_FLAGS);
    ~CExtMemoryDC() override;

    // Copies the surface to the target when bMoveImage (off screen only) and
    // lets the target go; afterwards the object holds no target.
    void Flush(bool bMoveImage = true);

    CDC* GetTargetDC() const { return m_pDC; }
    bool IsOffscreen() const { return m_bMemDC; }
    const CRect& GetRect() const { return m_rect; }
    // The pixels of a MEMDC_DIB32 surface (NULL otherwise): rows from the
    // bottom up, or from the top down with MEMDC_DIB_TOP_DOWN. With
    // MEMDC_DIB_MIRROR_X the surface holds the target's picture mirrored
    // left to right (as a DIB of negative width would store it): the first
    // pixel of a row is the rectangle's right edge, so the picture written
    // into the bits and drawn through the DC comes out mirrored on the
    // target. It is turned round when the target's pixels are copied in
    // (MEMDC_COPY_SURFACE) and when the surface is copied back.
    RGBQUAD* GetDibSurface() const { return m_pDibBits; }
    HBITMAP GetSurfaceBitmap() const { return (HBITMAP)m_bitmap.GetSafeHandle(); }

    CExtMemoryDC(const CExtMemoryDC&) = delete;
    CExtMemoryDC& operator=(const CExtMemoryDC&) = delete;

private:
    // Shares the target's handles: drawing goes straight onto it.
    void DrawOnTarget();
    // Turns a MEMDC_DIB_MIRROR_X surface round, left to right.
    void MirrorSurface();

    CDC* m_pDC = NULL;
    HGDIOBJ m_hOldBitmap = NULL;
    CRect m_rect;
    CBitmap m_bitmap;
    bool m_bMemDC = false;
    bool m_bMapped = false;
    RGBQUAD* m_pDibBits = NULL;
    bool m_bMirrorX = false;
    SIZE m_sizeDib = {0, 0};
};
