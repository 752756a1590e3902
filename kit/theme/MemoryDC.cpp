// CExtMemoryDC: construction of the surface and the copy back to the target.
#include "MemoryDC.h"
#include <algorithm>
#include <utility>

CExtMemoryDC::CExtMemoryDC(CDC* pDC, const RECT* pRect, DWORD dwFlags) : m_pDC(pDC)
{
    if (pRect != NULL)
        m_rect = *pRect;
    else if (pDC != NULL)
        pDC->GetClipBox(&m_rect);
    // Off-screen drawing needs MEMDC_OFFSCREEN. A printing target turns it off, unless
    // MEMDC_FORCE_SCREEN is set or there is no target.
    m_bMemDC = (dwFlags & MEMDC_OFFSCREEN) != 0 &&
               ((dwFlags & MEMDC_FORCE_SCREEN) != 0 || pDC == NULL || !pDC->IsPrinting());
    if (!m_bMemDC)
    {
        // Straight onto the target (a printer, or no off-screen drawing
        // wanted): share its handles.
        if (pDC != NULL)
        {
            // The shared handles are cleared again by Flush, so this object never releases the
            // target's DC.
            m_hDC = pDC->m_hDC;
            m_hAttribDC = pDC->m_hAttribDC;
            m_bPrinting = pDC->m_bPrinting;
        }
        return;
    }

    const bool bScreen = (dwFlags & MEMDC_FORCE_SCREEN) != 0 || pDC == NULL;
    // The memory DC is compatible with the screen when it is forced or when there is no target,
    // else with the target.
    if (!CreateCompatibleDC(bScreen ? NULL : pDC))
    {
        DrawOnTarget();
        return;
    }
    m_bMapped = (dwFlags & MEMDC_NO_MAPPING) == 0 && pDC != NULL;
    bool bRtl = false;
    CRect rcDevice = m_rect;
    if (m_bMapped)
    {
        // The target's layout is copied, so mirrored drawing matches the target. GDI_ERROR counts
        // as no layout.
        DWORD dwLayout = ::GetLayout(pDC->m_hDC);
        if (dwLayout == GDI_ERROR)
            dwLayout = 0;
        ::SetLayout(m_hDC, dwLayout);
        bRtl = (dwLayout & LAYOUT_RTL) != 0;
        // Under a right-to-left layout the edges are swapped before LPtoDP, and NormalizeRect then
        // gives the device rectangle whose size the bitmap takes.
        if (bRtl)
            std::swap(rcDevice.left, rcDevice.right);
        pDC->LPtoDP(&rcDevice);
    }
    rcDevice.NormalizeRect();
    const int cx = rcDevice.Width(), cy = rcDevice.Height();

    if ((dwFlags & MEMDC_MONOCHROME) != 0)
        m_bitmap.CreateBitmap(cx, cy, 1, 1, NULL);
    else if ((dwFlags & MEMDC_DIB32) != 0)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        // A DIB section cannot have a negative width: the mirrored surface
        // is an ordinary one whose picture is turned round on its way in
        // and out (see MirrorSurface).
        bmi.bmiHeader.biWidth = cx;
        // A negative height makes the DIB's rows run from the top down.
        bmi.bmiHeader.biHeight = (dwFlags & MEMDC_DIB_TOP_DOWN) != 0 ? -cy : cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        void* pBits = NULL;
        HBITMAP hDib = ::CreateDIBSection(m_hDC, &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
        // Without usable bits the section is dropped and m_bitmap stays empty, which sends the
        // code to the draw-on-target fallback below.
        if (hDib != NULL && pBits != NULL)
        {
            m_bitmap.Attach(hDib);
            m_pDibBits = (RGBQUAD*)pBits;
            m_bMirrorX = (dwFlags & MEMDC_DIB_MIRROR_X) != 0;
            m_sizeDib.cx = cx;
            m_sizeDib.cy = cy;
        }
        else if (hDib != NULL)
            ::DeleteObject(hDib);
    }
    else if (bScreen)
    {
        HDC hScreen = ::GetDC(NULL);
        HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
        ::ReleaseDC(NULL, hScreen);
        if (hBitmap != NULL)
            m_bitmap.Attach(hBitmap);
    }
    else
        m_bitmap.CreateCompatibleBitmap(pDC, cx, cy);
    // SelectObject returns the previously selected bitmap when it succeeds, so NULL here marks a
    // surface that could not be put in place.
    m_hOldBitmap = m_bitmap.GetSafeHandle() != NULL ? ::SelectObject(m_hDC, m_bitmap.GetSafeHandle()) : NULL;
    if (m_hOldBitmap == NULL)
    {
        // No surface (too large, or out of memory): a paint drawn into
        // nothing would be lost, so it goes straight onto the target.
        DeleteDC();
        m_bitmap.DeleteObject();
        m_pDibBits = NULL;
        m_bMirrorX = false;
        DrawOnTarget();
        return;
    }

    if (m_bMapped)
    {
        SetMapMode(pDC->GetMapMode());
        if (bRtl)
            std::swap(rcDevice.left, rcDevice.right);
        // Converting back to logical units makes m_rect cover exactly the device pixels of the
        // bitmap. The window origin then maps its top-left corner to surface pixel (0, 0).
        pDC->DPtoLP(&rcDevice);
        m_rect = rcDevice;
        SetWindowOrg(m_rect.left, m_rect.top);
    }

    // The surface's own coordinates of the rectangle's corner.
    const int xSurface = m_bMapped ? m_rect.left : 0, ySurface = m_bMapped ? m_rect.top : 0;
    // The target's pixels are copied in, then turned round, so a mirrored surface holds them right
    // to left.
    if ((dwFlags & MEMDC_COPY_SURFACE) != 0 && pDC != NULL)
    {
        ::BitBlt(m_hDC, xSurface, ySurface, m_rect.Width(), m_rect.Height(), pDC->m_hDC, m_rect.left, m_rect.top,
                 SRCCOPY);
        MirrorSurface();
    }
    else if ((dwFlags & MEMDC_FILL_BACKGROUND) != 0)
    {
        // Without a target the fill falls back to the system window colour.
        const COLORREF clrBk = pDC != NULL ? pDC->GetBkColor() : ::GetSysColor(COLOR_WINDOW);
        FillSolidRect(xSurface, ySurface, m_rect.Width(), m_rect.Height(), clrBk);
    }
}

CExtMemoryDC::~CExtMemoryDC()
{
    // Destruction copies the surface back onto the target.
    Flush(true);
}

void CExtMemoryDC::DrawOnTarget()
{
    m_bMemDC = false;
    m_bMapped = false;
    if (m_pDC != NULL)
    {
        m_hDC = m_pDC->m_hDC;
        m_hAttribDC = m_pDC->m_hAttribDC;
        m_bPrinting = m_pDC->m_bPrinting;
    }
}

void CExtMemoryDC::MirrorSurface()
{
    if (!m_bMirrorX || m_pDibBits == NULL)
        return;
    ::GdiFlush();
    for (int y = 0; y < m_sizeDib.cy; y++)
    {
        // Rows of 32-bit pixels need no padding, so row y starts at y * cx pixels.
        RGBQUAD* pRow = m_pDibBits + (size_t)y * (size_t)m_sizeDib.cx;
        std::reverse(pRow, pRow + m_sizeDib.cx);
    }
}

void CExtMemoryDC::Flush(bool bMoveImage)
{
    if (m_bMemDC)
    {
        if (bMoveImage && m_pDC != NULL && m_hOldBitmap != NULL)
        {
            // The surface is turned back to the target's orientation before the copy.
            MirrorSurface();
            const int xSurface = m_bMapped ? m_rect.left : 0, ySurface = m_bMapped ? m_rect.top : 0;
            ::BitBlt(m_pDC->m_hDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, xSurface,
                     ySurface, SRCCOPY);
        }
        // The old bitmap is restored before the DC and bitmap are deleted, because a bitmap still
        // selected into a DC cannot be deleted.
        if (m_hOldBitmap != NULL && m_hDC != NULL)
            ::SelectObject(m_hDC, m_hOldBitmap);
        m_hOldBitmap = NULL;
        DeleteDC();
        m_bitmap.DeleteObject();
        m_pDibBits = NULL;
        m_bMirrorX = false;
        m_bMemDC = false;
    }
    else
    {
        // Shared handles belong to the target.
        m_hDC = NULL;
        m_hAttribDC = NULL;
        m_bPrinting = FALSE;
    }
    // After an explicit Flush, the destructor's call takes the shared-handle branch and only
    // clears fields.
    m_pDC = NULL;
    m_rect.SetRectEmpty();
}
