/*
 * Backs CTestDib: a 32-bit DIB section selected into the object's own memory DC. Every read or
 * fill goes straight to the bits, after GdiFlush, using the conversions below.
 */
#include "Dib.h"

namespace
{
DWORD stat_ToPixel(COLORREF clr)
{
    // COLORREF keeps red in its low byte, while a 32-bit DIB pixel keeps red in bits 16 to 23. For
    // example, RGB(0x12, 0x34, 0x56) becomes 0x00123456.
    return ((DWORD)GetRValue(clr) << 16) | ((DWORD)GetGValue(clr) << 8) | (DWORD)GetBValue(clr);
}

COLORREF stat_ToColor(DWORD px)
{
    return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}
} // namespace

CTestDib::CTestDib(int cx, int cy, COLORREF clrFill)
    : m_cx(cx), m_cy(cy), m_pBits(NULL), m_hBitmap(NULL), m_hOldBitmap(NULL)
{
    // On any failure m_pBits stays NULL, so IsValid() is false and the pixel methods return
    // CLR_INVALID or 0.
    if (cx <= 0 || cy <= 0 || !m_dc.CreateCompatibleDC(NULL))
        return;
    BITMAPINFO bmi;
    ::ZeroMemory(&bmi, sizeof(bmi));
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = -cy;   // top-down rows
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = NULL;
    m_hBitmap = ::CreateDIBSection(m_dc.GetSafeHdc(), &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
    if (m_hBitmap == NULL || pBits == NULL)
        return;
    m_pBits = static_cast<DWORD*>(pBits);
    // The DC's original bitmap is kept so that it can be selected back before cleanup.
    m_hOldBitmap = ::SelectObject(m_dc.GetSafeHdc(), m_hBitmap);
    Fill(clrFill);
}

CTestDib::~CTestDib()
{
    // The DIB is selected out first, because a bitmap still selected into a DC cannot be deleted.
    if (m_hOldBitmap != NULL)
        ::SelectObject(m_dc.GetSafeHdc(), m_hOldBitmap);
    m_dc.DeleteDC();
    if (m_hBitmap != NULL)
        ::DeleteObject(m_hBitmap);
}

COLORREF CTestDib::GetPixel(int x, int y) const
{
    if (m_pBits == NULL || x < 0 || y < 0 || x >= m_cx || y >= m_cy)
        return CLR_INVALID;
    ::GdiFlush();
    // GdiFlush makes drawing that GDI has batched reach the bits before they are read.
    return stat_ToColor(m_pBits[(size_t)y * (size_t)m_cx + (size_t)x]);
}

void CTestDib::Fill(COLORREF clr)
{
    if (m_pBits == NULL)
        return;
    ::GdiFlush();
    const DWORD px = stat_ToPixel(clr);
    for (size_t i = 0, n = (size_t)m_cx * (size_t)m_cy; i < n; ++i)
        m_pBits[i] = px;
}

int CTestDib::CountPixels(const RECT& rc, COLORREF clr) const
{
    if (m_pBits == NULL)
        return 0;
    ::GdiFlush();
    const DWORD px = stat_ToPixel(clr);
    int nCount = 0;
    for (int y = rc.top < 0 ? 0 : rc.top; y < rc.bottom && y < m_cy; ++y)
        for (int x = rc.left < 0 ? 0 : rc.left; x < rc.right && x < m_cx; ++x)
            if ((m_pBits[(size_t)y * (size_t)m_cx + (size_t)x] & 0xFFFFFF) == px)
                ++nCount;
    return nCount;
}

bool CTestDib::IsFilled(const RECT& rc, COLORREF clr) const
{
    RECT rcClipped = {rc.left < 0 ? 0 : rc.left, rc.top < 0 ? 0 : rc.top, rc.right > m_cx ? m_cx : rc.right,
                      rc.bottom > m_cy ? m_cy : rc.bottom};
    // A rectangle lying entirely outside the picture counts as filled.
    if (rcClipped.right <= rcClipped.left || rcClipped.bottom <= rcClipped.top)
        return true;
    // Filled means the matches equal the area: a 3 by 2 rectangle needs 6.
    return CountPixels(rcClipped, clr) == (rcClipped.right - rcClipped.left) * (rcClipped.bottom - rcClipped.top);
}

std::string CTestDib::Dump(const RECT& rc, const std::initializer_list<std::pair<COLORREF, char>>& legend) const
{
    std::string s;
    for (int y = rc.top; y < rc.bottom; ++y)
    {
        for (int x = rc.left; x < rc.right; ++x)
        {
            COLORREF clr = GetPixel(x, y);
            char ch = '?';
            for (const auto& entry : legend)
                if (entry.first == clr)
                    ch = entry.second;
            s += ch;
        }
        s += '\n';
    }
    return s;
}
