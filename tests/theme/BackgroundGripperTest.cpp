// The size gripper's metrics and mark, painted into a 32-bit DIB section and
// read back pixel by pixel.
#include "ThemeTestSupport.h"
#include "Dib.h"
#include <gtest/gtest.h>

namespace
{
const COLORREF kWindow = RGB(250, 240, 230);
const COLORREF kShadow = RGB(10, 20, 30);
const COLORREF kPaper = RGB(1, 2, 3);

class GripperTest : public ::testing::Test
{
protected:
    GripperTest() : m_colors({{COLOR_WINDOW, kWindow}, {COLOR_3DSHADOW, kShadow}})
    {
        SynchronizePaintManager(m_pm);
    }

    std::string Picture(const CTestDib& dib, const RECT& rc) const
    {
        return dib.Dump(rc, {{kPaper, '.'}, {kShadow, 'D'}, {kWindow, 'L'}});
    }

    CSysColorsScope m_colors;
    CExtPaintManagerXP m_pm;
};

TEST_F(GripperTest, SizeIsSixteenBySixteen)
{
    CExtPaintManager pmBase;
    for (CExtPaintManager* pPM : {(CExtPaintManager*)&pmBase, (CExtPaintManager*)&m_pm})
    {
        SIZE size = {0, 0};
        SIZE& result = pPM->GetResizingGripperSize(size);
        EXPECT_EQ(&size, &result);
        EXPECT_EQ(16, size.cx);
        EXPECT_EQ(16, size.cy);
    }
}

// Three stripes of two dark lines and a light one, at 45 degrees, the
// corner pixel itself left out.
TEST_F(GripperTest, MarkInSixteenPixelSquare)
{
    CTestDib dib(24, 24, kPaper);
    const CRect rc(4, 4, 20, 20);
    m_pm.PaintResizingGripper(dib.dc(), rc);
    EXPECT_EQ("................\n"
              "................\n"
              "................\n"
              "................\n"
              "...............L\n"
              "..............LD\n"
              ".............LDD\n"
              "............LDD.\n"
              "...........LDD.L\n"
              "..........LDD.LD\n"
              ".........LDD.LDD\n"
              "........LDD.LDD.\n"
              ".......LDD.LDD.L\n"
              "......LDD.LDD.LD\n"
              ".....LDD.LDD.LDD\n"
              "....LDD.LDD.LDD.\n",
              Picture(dib, rc));
    // Nothing outside the rectangle.
    EXPECT_EQ(24 * 24 - 16 * 16, dib.CountPixels(CRect(0, 0, 24, 24), kPaper) - dib.CountPixels(rc, kPaper));
}

// The stripes are anchored at the bottom-right corner and keep their length
// in a smaller rectangle: only clipping shortens them.
TEST_F(GripperTest, SmallRectangleDoesNotShortenStripes)
{
    CTestDib dib(20, 20, kPaper);
    const CRect rc(14, 14, 18, 18);
    m_pm.PaintResizingGripper(dib.dc(), rc);
    EXPECT_EQ(kWindow, dib.GetPixel(18 - 12, 17));  // the outer light line starts 12 pixels to the left
    EXPECT_EQ(kWindow, dib.GetPixel(17, 18 - 12));  // and ends 12 pixels up
    EXPECT_EQ(kShadow, dib.GetPixel(16, 17));
    EXPECT_EQ(kPaper, dib.GetPixel(17, 17));

    CTestDib dibClipped(20, 20, kPaper);
    dibClipped.dc().IntersectClipRect(&rc);
    m_pm.PaintResizingGripper(dibClipped.dc(), rc);
    EXPECT_EQ(20 * 20 - 16, dibClipped.CountPixels(CRect(0, 0, 20, 20), kPaper) -
                                dibClipped.CountPixels(rc, kPaper));
    EXPECT_EQ("DD.L\n"
              "D.LD\n"
              ".LDD\n"
              "LDD.\n",
              Picture(dibClipped, rc));
}

TEST_F(GripperTest, InvertedOrInvisibleRectangleDrawsNothing)
{
    CTestDib dib(24, 24, kPaper);
    m_pm.PaintResizingGripper(dib.dc(), CRect(20, 4, 4, 20));
    m_pm.PaintResizingGripper(dib.dc(), CRect(4, 20, 20, 4));
    EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 24, 24), kPaper));

    dib.dc().IntersectClipRect(CRect(0, 0, 4, 4));
    m_pm.PaintResizingGripper(dib.dc(), CRect(4, 4, 20, 20));
    dib.dc().SelectClipRgn(NULL);
    EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 24, 24), kPaper));
}
} // namespace
