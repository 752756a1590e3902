// The theme at the DPI of the window it works for: metrics, fonts and the
// whole-pixel zoom of glyphs, marks and the size gripper inside a DPI scope,
// painted into a 32-bit DIB section and read back.
#include "ThemeTestSupport.h"
#include "Dib.h"
#include "dpi/Dpi.h"
#include <gtest/gtest.h>
#include <string>

namespace
{
typedef CExtPaintManager PM;

// The glyph's pixels as read from the DIB, one character a pixel: '#' the
// glyph's colour, '.' the background, '?' anything else (a blend).
std::string Picture(const CTestDib& dib, int x0, int y0, int cx, int cy, COLORREF clrInk, COLORREF clrBack)
{
    std::string s;
    for (int y = y0; y < y0 + cy; y++)
    {
        for (int x = x0; x < x0 + cx; x++)
        {
            const COLORREF clr = dib.GetPixel(x, y);
            s += clr == clrInk ? '#' : (clr == clrBack ? '.' : '?');
        }
        s += '\n';
    }
    return s;
}

// The picture with every pixel repeated nZoom times across and down.
std::string Zoomed(const std::string& strPicture, int nZoom)
{
    std::string s, strRow;
    for (char c : strPicture)
    {
        if (c != '\n')
        {
            strRow.append((size_t)nZoom, c);
            continue;
        }
        for (int i = 0; i < nZoom; i++)
            s += strRow + '\n';
        strRow.clear();
    }
    return s;
}

LONG FontHeight(const CFont& font)
{
    LOGFONT lf = {};
    font.GetLogFont(&lf);
    return lf.lfHeight;
}
} // namespace

TEST(WindowDpi, ScopesSetTheMetricsAndFontsOfTheirDpi)
{
    if (ExtDpi_GetSystem() != 96)
        GTEST_SKIP() << "written for a 96-DPI system";
    PM* pPM = g_PaintManagerHolder.GetCurrent();
    ASSERT_NE(nullptr, pPM);
    const LONG nNormal = FontHeight(pPM->m_FontNormal), nBold = FontHeight(pPM->m_FontBold);
    struct
    {
        int nDpi;
        int nRow, nZoom, nShadow, nGripper;
    } const cases[] = {
        {96, 22, 1, 4, 16}, {120, 28, 1, 5, 20}, {144, 33, 2, 6, 24}, {192, 44, 2, 8, 32}, {288, 66, 3, 12, 48},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nDpi);
        const CExtDpiScope scope(c.nDpi);
        EXPECT_EQ(c.nDpi, ExtDpi_GetCurrent());
        EXPECT_EQ(c.nRow, pPM->UiScale(22, PM::DPI_AXIS_Y));
        EXPECT_EQ(c.nZoom, pPM->GetGlyphZoom());
        EXPECT_EQ(c.nShadow, pPM->GetMenuShadowSize());
        SIZE size = {0, 0};
        pPM->GetResizingGripperSize(size);
        EXPECT_EQ(c.nGripper, size.cx);
        EXPECT_EQ(c.nGripper, size.cy);
        // A font set per DPI: the theme's own fonts at the system's DPI,
        // scaled copies made once at any other.
        CFont& normal = pPM->ScaledFont(pPM->m_FontNormal);
        EXPECT_EQ(::MulDiv(nNormal, c.nDpi, 96), FontHeight(normal));
        EXPECT_EQ(::MulDiv(nBold, c.nDpi, 96), FontHeight(pPM->ScaledFont(pPM->m_FontBold)));
        EXPECT_EQ(&normal, &pPM->ScaledFont(pPM->m_FontNormal));
        EXPECT_EQ(c.nDpi == 96, &normal == &pPM->m_FontNormal);
        LOGFONT lf = {};
        pPM->ScaledFont(pPM->m_FontBold).GetLogFont(&lf);
        EXPECT_EQ(FW_HEAVY, lf.lfWeight);
    }
    // Scopes nest and end; outside them the theme's values hold.
    {
        const CExtDpiScope outer(192);
        {
            const CExtDpiScope inner(144);
            EXPECT_EQ(33, pPM->UiScale(22, PM::DPI_AXIS_Y));
        }
        EXPECT_EQ(44, pPM->UiScale(22, PM::DPI_AXIS_Y));
    }
    EXPECT_EQ(0, ExtDpi_GetCurrent());
    EXPECT_EQ(22, pPM->UiScale(22, PM::DPI_AXIS_Y));
    // A DPI no screen has falls back to the system's.
    const CExtDpiScope bad(-5);
    EXPECT_EQ(96, bad.GetDpi());
}

TEST(WindowDpi, GlyphsAndMarksGrowByWholePixels)
{
    if (ExtDpi_GetSystem() != 96)
        GTEST_SKIP() << "written for a 96-DPI system";
    PM* pPM = g_PaintManagerHolder.GetCurrent();
    ASSERT_NE(nullptr, pPM);
    const COLORREF clrBack = RGB(255, 255, 255), clrInk = RGB(0, 0, 128);
    const COLORREF colors[2] = {0, clrInk};
    for (int nGlyph : {(int)PM::GLYPH_SC_CLOSE, (int)PM::GLYPH_ARROW_DOWN, (int)PM::GLYPH_TAB_SCROLL_LEFT})
    {
        SCOPED_TRACE(nGlyph);
        const PM::PixelGlyph& glyph = PM::GetGlyph(nGlyph);
        CTestDib dib1(40, 40, clrBack);
        pPM->PaintGlyph(dib1.dc(), 0, 0, glyph, colors);
        const std::string strAt96 = Picture(dib1, 0, 0, glyph.GetWidth(), glyph.GetHeight(), clrInk, clrBack);
        ASSERT_EQ(std::string::npos, strAt96.find('?'));
        for (int nDpi : {120, 144, 192, 288})
        {
            SCOPED_TRACE(nDpi);
            const CExtDpiScope scope(nDpi);
            const int z = pPM->GetGlyphZoom();
            CTestDib dib(60, 60, clrBack);
            // Centred in a box: the zoomed glyph in the middle, nothing around.
            const RECT rcBox = {0, 0, 60, 60};
            pPM->PaintGlyphCentered(dib.dc(), rcBox, glyph, colors);
            const int cx = glyph.GetWidth() * z, cy = glyph.GetHeight() * z;
            const int x0 = (60 - cx) / 2, y0 = (60 - cy) / 2;
            EXPECT_EQ(Zoomed(strAt96, z), Picture(dib, x0, y0, cx, cy, clrInk, clrBack));
            EXPECT_EQ(dib.CountPixels(rcBox, clrInk), dib.CountPixels(RECT{x0, y0, x0 + cx, y0 + cy}, clrInk));
            // A box too small for the zoom gets the glyph at the largest
            // zoom that fits.
            CTestDib dibSmall(20, 20, clrBack);
            const RECT rcSmall = {0, 0, glyph.GetWidth() * 2 - 1, glyph.GetHeight() * 2 - 1};
            pPM->PaintGlyphCentered(dibSmall.dc(), rcSmall, glyph, colors);
            EXPECT_EQ(strAt96, Picture(dibSmall, (rcSmall.right - glyph.GetWidth()) / 2,
                                       (rcSmall.bottom - glyph.GetHeight()) / 2, glyph.GetWidth(),
                                       glyph.GetHeight(), clrInk, clrBack));
        }
    }
    // The check mark keeps its shape: each pixel becomes a z by z square.
    CTestDib dibMark(10, 10, clrBack);
    PM::PaintCheckMark(dibMark.dc(), 1, 1, clrInk);
    const std::string strMark = Picture(dibMark, 1, 1, 7, 7, clrInk, clrBack);
    for (int z : {2, 3})
    {
        CTestDib dib(30, 30, clrBack);
        PM::PaintCheckMark(dib.dc(), 2, 2, clrInk, z);
        EXPECT_EQ(Zoomed(strMark, z), Picture(dib, 2, 2, 7 * z, 7 * z, clrInk, clrBack)) << z;
    }
}

TEST(WindowDpi, TheGripperStripesThickenButKeepTheirColours)
{
    PM* pPM = g_PaintManagerHolder.GetCurrent();
    ASSERT_NE(nullptr, pPM);
    const COLORREF clrBack = RGB(1, 2, 3);
    const COLORREF clrDark = pPM->GetColor(COLOR_3DSHADOW), clrLight = pPM->GetColor(COLOR_WINDOW);
    CTestDib dib1(16, 16, clrBack);
    const RECT rc16 = {0, 0, 16, 16};
    pPM->PaintResizingGripper(dib1.dc(), rc16);
    const int nDark1 = dib1.CountPixels(rc16, clrDark), nLight1 = dib1.CountPixels(rc16, clrLight);
    ASSERT_GT(nDark1, 0);
    const CExtDpiScope scope(192);
    CTestDib dib2(32, 32, clrBack);
    const RECT rc32 = {0, 0, 32, 32};
    pPM->PaintResizingGripper(dib2.dc(), rc32);
    // Twice as long and twice as thick (close to four times the pixels of
    // each kind; the lines of a band differ by a pixel in length), and no
    // colour but the two.
    EXPECT_GT(dib2.CountPixels(rc32, clrDark), 3 * nDark1);
    EXPECT_GT(dib2.CountPixels(rc32, clrLight), 3 * nLight1);
    EXPECT_EQ(32 * 32, dib2.CountPixels(rc32, clrDark) + dib2.CountPixels(rc32, clrLight) +
                           dib2.CountPixels(rc32, clrBack));
}
