// Gradients (system and banded), the check mark and the radio bullet, painted
// into a 32-bit DIB section and read back.
#include "ThemeTestSupport.h"
#include "Dib.h"
#include <gtest/gtest.h>

namespace
{
typedef CExtPaintManager PM;

// Takes the system's gradient function away for the length of a scope, so
// that the banded path runs.
class CNoSystemGradientScope
{
public:
    // Saves the holder's gradient pointer and clears it so PaintGradientRect paints bands; the
    // destructor puts it back even when an ASSERT ends the test early.
    CNoSystemGradientScope() : m_pfn(g_PaintManagerHolder.m_pfnMsImgGradientFill)
    {
        g_PaintManagerHolder.m_pfnMsImgGradientFill = NULL;
    }
    ~CNoSystemGradientScope() { g_PaintManagerHolder.m_pfnMsImgGradientFill = m_pfn; }
    // Copying is forbidden so one object alone holds the saved pointer and restores it.
    CNoSystemGradientScope(const CNoSystemGradientScope&) = delete;
    CNoSystemGradientScope& operator=(const CNoSystemGradientScope&) = delete;

private:
    CExtPaintManager::CExtPaintManagerAutoPtr::PFN_GradientFill m_pfn;
};

// The bands of one row (or column): each run of equal colours as its start
// and colour.
struct Band
{
    int nStart;
    COLORREF clr;
    // Needed for EXPECT_EQ on vectors of bands; the operator<< below lets failures print them.
    bool operator==(const Band& other) const { return nStart == other.nStart && clr == other.clr; }
};

// Walks x0 up to x1 - 1 and opens a band wherever the colour differs from the last band's, so
// nStart is the band's leftmost column; a colour that returns after another opens a new band.
std::vector<Band> BandsOfRow(const CTestDib& dib, int y, int x0, int x1)
{
    std::vector<Band> bands;
    for (int x = x0; x < x1; x++)
        if (bands.empty() || bands.back().clr != dib.GetPixel(x, y))
            bands.push_back({x, dib.GetPixel(x, y)});
    return bands;
}

// Walks upward from y1 - 1, so bands come in the order a vertical gradient paints them and each
// nStart is the band's lowest row.
std::vector<Band> BandsOfColumn(const CTestDib& dib, int x, int y0, int y1)
{
    std::vector<Band> bands;
    for (int y = y1 - 1; y >= y0; y--) // bottom to top
        if (bands.empty() || bands.back().clr != dib.GetPixel(x, y))
            bands.push_back({y, dib.GetPixel(x, y)});
    return bands;
}

std::ostream& operator<<(std::ostream& os, const Band& b)
{
    return os << "{" << b.nStart << ", " << std::hex << b.clr << std::dec << "}";
}

// Three columns at 32 bits give three bands, band i coloured first + (last - first) * i / 3: 90 /
// 3 = 30, 150 / 3 = 50, 240 / 3 = 80. The last colour itself is never painted.
TEST(Gradient, ThreePixelsWideGetThreeBands)
{
    CNoSystemGradientScope noSystem;
    CDepthScope depth(32);
    CTestDib dib(10, 4);
    const RECT rc = {2, 1, 5, 3};
    PM::PaintGradientRect(dib.dc(), rc, RGB(0, 0, 0), RGB(90, 150, 240));
    const std::vector<Band> expected = {{2, RGB(0, 0, 0)}, {3, RGB(30, 50, 80)}, {4, RGB(60, 100, 160)}};
    EXPECT_EQ(expected, BandsOfRow(dib, 1, 2, 5));
    EXPECT_EQ(expected, BandsOfRow(dib, 2, 2, 5));
    // Nothing outside the rectangle.
    EXPECT_EQ(RGB(255, 255, 255), dib.GetPixel(1, 1));
    EXPECT_EQ(RGB(255, 255, 255), dib.GetPixel(5, 1));
    EXPECT_EQ(RGB(255, 255, 255), dib.GetPixel(3, 0));
    EXPECT_EQ(RGB(255, 255, 255), dib.GetPixel(3, 3));
}

// At 8 bits the width decides the band count: 40 pixels give 10 bands in colours i / 10 of the way
// to the end, 10 pixels give 2, with the second at half, and 3 pixels give none.
TEST(Gradient, PaletteScreenBandsAreAtLeastFourPixelsApart)
{
    CNoSystemGradientScope noSystem;
    CDepthScope depth(8);
    CTestDib dib(40, 2);
    const RECT rc = {0, 0, 40, 2};
    PM::PaintGradientRect(dib.dc(), rc, RGB(0, 0, 0), RGB(100, 200, 250));
    // Ten bands; band i ends at 1 + 4i, the last at the right edge.
    std::vector<Band> expected;
    for (int i = 0; i < 10; i++)
        expected.push_back({i == 0 ? 0 : 1 + 4 * (i - 1), RGB(10 * i, 20 * i, 25 * i)});
    EXPECT_EQ(expected, BandsOfRow(dib, 0, 0, 40));

    // Ten pixels: two bands; three pixels: none.
    CTestDib dib2(10, 1);
    const RECT rc10 = {0, 0, 10, 1};
    PM::PaintGradientRect(dib2.dc(), rc10, RGB(0, 0, 0), RGB(100, 200, 250));
    EXPECT_EQ((std::vector<Band>{{0, RGB(0, 0, 0)}, {1, RGB(50, 100, 125)}}), BandsOfRow(dib2, 0, 0, 10));
    CTestDib dib3(3, 1);
    const RECT rc3 = {0, 0, 3, 1};
    PM::PaintGradientRect(dib3.dc(), rc3, RGB(0, 0, 0), RGB(100, 200, 250));
    EXPECT_TRUE(dib3.IsFilled(rc3, RGB(255, 255, 255)));
}

// One band per pixel: the last of 40 is 39/40 of (40, 80, 120), that is (39, 78, 117).
TEST(Gradient, DeepScreenKeepsOneBandPerPixel)
{
    CNoSystemGradientScope noSystem;
    CDepthScope depth(32);
    CTestDib dib(40, 1);
    const RECT rc = {0, 0, 40, 1};
    PM::PaintGradientRect(dib.dc(), rc, RGB(0, 0, 0), RGB(40, 80, 120));
    const std::vector<Band> bands = BandsOfRow(dib, 0, 0, 40);
    // ASSERT rather than EXPECT, so bands.back() is read only when the bands are there.
    ASSERT_EQ(40u, bands.size());
    EXPECT_EQ(RGB(39, 78, 117), bands.back().clr);
}

// Four steps over 100 pixels give colours i / 4 of (200, 100, 40) starting at 0, 1, 26 and 51: the
// first band is one pixel and the last runs 49 pixels to the edge.
TEST(Gradient, MaxStepsLimitsTheBands)
{
    CNoSystemGradientScope noSystem;
    CDepthScope depth(32);
    CTestDib dib(100, 1);
    const RECT rc = {0, 0, 100, 1};
    PM::PaintGradientRect(dib.dc(), rc, RGB(0, 0, 0), RGB(200, 100, 40), false, 4);
    EXPECT_EQ((std::vector<Band>{{0, RGB(0, 0, 0)}, {1, RGB(50, 25, 10)}, {26, RGB(100, 50, 20)}, {51, RGB(150, 75, 30)}}),
              BandsOfRow(dib, 0, 0, 100));
}

// Rows 1..4 get four bands: the first colour on the bottom row 4, then 1/4, 2/4 and 3/4 of the way
// to (40, 80, 120) going up.
TEST(Gradient, VerticalBandsRunFromTheBottomColourUp)
{
    CNoSystemGradientScope noSystem;
    CDepthScope depth(32);
    CTestDib dib(3, 6);
    const RECT rc = {0, 1, 3, 5};
    PM::PaintGradientRect(dib.dc(), rc, RGB(0, 0, 0), RGB(40, 80, 120), true);
    EXPECT_EQ((std::vector<Band>{{4, RGB(0, 0, 0)}, {3, RGB(10, 20, 30)}, {2, RGB(20, 40, 60)}, {1, RGB(30, 60, 90)}}),
              BandsOfColumn(dib, 1, 1, 5));
    EXPECT_EQ(RGB(255, 255, 255), dib.GetPixel(1, 0));
    EXPECT_EQ(RGB(255, 255, 255), dib.GetPixel(1, 5));
}

// A zero-width rectangle, and one with right below left and bottom below top painted vertically,
// both leave the whole DIB white.
TEST(Gradient, EmptyRectangleDrawsNothing)
{
    CNoSystemGradientScope noSystem;
    CTestDib dib(10, 10);
    const RECT rc = {5, 5, 5, 9};
    PM::PaintGradientRect(dib.dc(), rc, RGB(0, 0, 0), RGB(0, 0, 0));
    const RECT rcInverted = {8, 8, 2, 2};
    PM::PaintGradientRect(dib.dc(), rcInverted, RGB(0, 0, 0), RGB(0, 0, 0), true);
    const RECT rcAll = {0, 0, 10, 10};
    EXPECT_TRUE(dib.IsFilled(rcAll, RGB(255, 255, 255)));
}

// Needs the system function, so the ASSERT stops the test where the holder has none. The right end
// need only come within 6 of 252, and blue must not fall anywhere from left to right.
TEST(Gradient, SystemGradientRunsFromColourToColour)
{
    ASSERT_NE(nullptr, g_PaintManagerHolder.m_pfnMsImgGradientFill);
    CTestDib dib(64, 64);
    const RECT rc = {0, 0, 64, 64};
    PM::PaintGradientRect(dib.dc(), rc, RGB(0, 0, 0), RGB(0, 0, 252));
    EXPECT_EQ(RGB(0, 0, 0), dib.GetPixel(0, 10));
    EXPECT_NEAR(252, GetBValue(dib.GetPixel(63, 10)), 6);
    for (int x = 1; x < 64; x++)
        EXPECT_GE(GetBValue(dib.GetPixel(x, 10)), GetBValue(dib.GetPixel(x - 1, 10)));

    // Vertical: the second colour at the top, the first at the bottom.
    PM::PaintGradientRect(dib.dc(), rc, RGB(0, 0, 0), RGB(252, 0, 0), true);
    EXPECT_EQ(RGB(252, 0, 0), dib.GetPixel(10, 0));
    EXPECT_NEAR(0, GetRValue(dib.GetPixel(10, 63)), 6);
}

// The edge colour (255, 255, 0) is the inverse of the mark colour (0, 0, 255).
TEST(Marks, CheckMarkPixels)
{
    CTestDib dib(14, 14, RGB(255, 255, 255));
    const COLORREF clr = RGB(0, 0, 255), clrEdge = RGB(255, 255, 0);
    PM::PaintCheckMark(dib.dc(), 3, 4, clr);
    // Left arm (3 columns) and right arm (4 columns), two pixels thick,
    // with the inverse colour one pixel below.
    auto expectedAt = [&](int x, int y) -> COLORREF {
        // Left arm: column x + i for i 0..2 has the mark at rows y + 2 + i and y + 3 + i, so it
        // falls one row per column.
        const int i = x - 3;
        if (i >= 0 && i < 3)
        {
            if (y == 4 + i + 2 || y == 4 + i + 3)
                return clr;
            if (y == 4 + i + 4)
                return clrEdge;
        }
        // Right arm: column x + 3 + j for j 0..3 rises one row per column, from rows 7 and 8 at x
        // = 6 to rows 4 and 5 at x = 9.
        const int j = x - 6;
        if (j >= 0 && j < 4)
        {
            if (y == 4 - j + 3 || y == 4 - j + 4)
                return clr;
            if (y == 4 - j + 5)
                return clrEdge;
        }
        return RGB(255, 255, 255);
    };
    int nMarked = 0;
    for (int y = 0; y < 14; y++)
        for (int x = 0; x < 14; x++)
        {
            EXPECT_EQ(expectedAt(x, y), dib.GetPixel(x, y)) << x << "," << y;
            nMarked += dib.GetPixel(x, y) == clr;
        }
    // 3 columns times 2 plus 4 columns times 2 gives 14 mark pixels.
    EXPECT_EQ(14, nMarked);
    // Spot checks straight from the description.
    EXPECT_EQ(clr, dib.GetPixel(3, 6));     // (x, y + 2)
    EXPECT_EQ(clrEdge, dib.GetPixel(5, 10)); // (x + 2, y + 2 + 4)
    EXPECT_EQ(clr, dib.GetPixel(9, 4));     // (x + 6, y - 3 + 3)
    EXPECT_EQ(clrEdge, dib.GetPixel(9, 6)); // (x + 6, y - 3 + 5)
}

TEST(Marks, RadioBulletIsADiscOverAnOffsetEdgeDisc)
{
    // clrEdge is the inverse of clr, 255 minus each channel.
    const COLORREF clrBack = RGB(128, 128, 128), clr = RGB(0, 0, 128), clrEdge = RGB(255, 255, 127);
    CTestDib dib(12, 12, clrBack);
    CBrush brushMine(RGB(1, 2, 3));
    CPen penMine(PS_SOLID, 1, RGB(3, 2, 1));
    // Selecting the test's own brush and pen first lets the checks below see that PaintRadioBullet
    // selects them again.
    dib.dc().SelectObject(&brushMine);
    dib.dc().SelectObject(&penMine);
    PM::PaintRadioBullet(dib.dc(), 2, 2, clr);
    EXPECT_EQ(clr, dib.GetPixel(5, 5));     // centre of the (2,2)-(8,8) disc
    EXPECT_EQ(clr, dib.GetPixel(4, 4));
    // This pixel lies outside the mark disc but inside the disc moved one pixel right and down.
    EXPECT_EQ(clrEdge, dib.GetPixel(8, 6)); // right of it, inside (3,3)-(9,9)
    EXPECT_EQ(clrEdge, dib.GetPixel(6, 8)); // below it
    EXPECT_EQ(clrBack, dib.GetPixel(2, 2)); // corners stay
    EXPECT_EQ(clrBack, dib.GetPixel(9, 9));
    EXPECT_EQ(clrBack, dib.GetPixel(1, 5));
    // The previous pen and brush are selected again.
    EXPECT_EQ(brushMine.GetSafeHandle(), ::GetCurrentObject(dib.GetSafeHdc(), OBJ_BRUSH));
    EXPECT_EQ(penMine.GetSafeHandle(), ::GetCurrentObject(dib.GetSafeHdc(), OBJ_PEN));
    // Stock objects replace the test's own before the destructors run, since GDI does not delete a
    // pen or brush that is still selected into a DC.
    dib.dc().SelectStockObject(WHITE_BRUSH);
    dib.dc().SelectStockObject(BLACK_PEN);
}
} // namespace
