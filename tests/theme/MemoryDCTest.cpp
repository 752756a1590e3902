// CExtMemoryDC: printer targets, the off-screen surface and every flag.
#include "ThemeTestSupport.h"
#include "Dib.h"
#include <gtest/gtest.h>

namespace
{
typedef CExtMemoryDC MDC;

const COLORREF clrWhite = RGB(255, 255, 255), clrRed = RGB(255, 0, 0);

TEST(MemoryDC, PrinterTargetIsDrawnDirectly)
{
    CTestDib dib(20, 20);
    dib.dc().m_bPrinting = TRUE;
    const RECT rc = {0, 0, 10, 10};
    {
        MDC dc(&dib.dc(), &rc, MDC::MEMDC_OFFSCREEN | MDC::MEMDC_FILL_BACKGROUND);
        EXPECT_FALSE(dc.IsOffscreen());
        EXPECT_EQ(dib.GetSafeHdc(), dc.GetSafeHdc());
        EXPECT_TRUE(dc.IsPrinting());
        dc.FillSolidRect(2, 2, 3, 3, clrRed);
        EXPECT_EQ(clrRed, dib.GetPixel(3, 3)); // there at once
        EXPECT_EQ(clrWhite, dib.GetPixel(0, 0)); // no background fill
    }
    // The target's handle survives.
    EXPECT_EQ(OBJ_MEMDC, (int)::GetObjectType(dib.GetSafeHdc()));
    {
        MDC dc(&dib.dc(), &rc, MDC::MEMDC_OFFSCREEN | MDC::MEMDC_FORCE_SCREEN);
        EXPECT_TRUE(dc.IsOffscreen());
        EXPECT_NE(dib.GetSafeHdc(), dc.GetSafeHdc());
    }
    dib.dc().m_bPrinting = FALSE;
}

TEST(MemoryDC, OffscreenDrawingReachesTheTargetWhenDestroyed)
{
    CTestDib dib(30, 30);
    const RECT rc = {10, 10, 20, 20};
    {
        MDC dc(&dib.dc(), &rc, MDC::MEMDC_OFFSCREEN);
        ASSERT_TRUE(dc.IsOffscreen());
        dc.FillSolidRect(12, 12, 2, 2, clrRed); // the target's own coordinates
        ::GdiFlush();
        EXPECT_EQ(clrWhite, dib.GetPixel(12, 12));
    }
    EXPECT_EQ(clrRed, dib.GetPixel(12, 12));
    EXPECT_EQ(clrRed, dib.GetPixel(13, 13));
    EXPECT_EQ(clrWhite, dib.GetPixel(9, 9)); // outside the rectangle
    EXPECT_EQ(clrWhite, dib.GetPixel(20, 20));
}

TEST(MemoryDC, FillBackgroundUsesTheTargetsBackgroundColour)
{
    CTestDib dib(30, 30);
    dib.dc().SetBkColor(RGB(1, 2, 3));
    const RECT rc = {5, 5, 15, 10};
    {
        MDC dc(&dib.dc(), &rc, MDC::MEMDC_OFFSCREEN | MDC::MEMDC_FILL_BACKGROUND);
    }
    EXPECT_TRUE(dib.IsFilled(rc, RGB(1, 2, 3)));
    EXPECT_EQ(clrWhite, dib.GetPixel(4, 5));
    EXPECT_EQ(clrWhite, dib.GetPixel(15, 9));
}

TEST(MemoryDC, CopySurfaceStartsFromTheTargetsPixelsAndWinsOverFill)
{
    CTestDib dib(30, 30);
    dib.dc().FillSolidRect(0, 0, 30, 30, RGB(0, 128, 0));
    dib.dc().SetBkColor(RGB(1, 2, 3));
    const RECT rc = {5, 5, 15, 15};
    {
        MDC dc(&dib.dc(), &rc, MDC::MEMDC_OFFSCREEN | MDC::MEMDC_COPY_SURFACE | MDC::MEMDC_FILL_BACKGROUND);
        dc.SetPixel(7, 7, clrRed);
    }
    EXPECT_EQ(clrRed, dib.GetPixel(7, 7));
    EXPECT_EQ(RGB(0, 128, 0), dib.GetPixel(8, 8));
    EXPECT_EQ(RGB(0, 128, 0), dib.GetPixel(14, 14));
}

TEST(MemoryDC, Dib32BitsAreReachable)
{
    CTestDib dib(8, 4);
    const RECT rc = {0, 0, 8, 4};
    for (DWORD dwTopDown : {(DWORD)0, (DWORD)MDC::MEMDC_DIB_TOP_DOWN})
    {
        {
            MDC dc(&dib.dc(), &rc, MDC::MEMDC_OFFSCREEN | MDC::MEMDC_DIB32 | MDC::MEMDC_FILL_BACKGROUND | dwTopDown);
            RGBQUAD* pBits = dc.GetDibSurface();
            ASSERT_NE(nullptr, pBits);
            BITMAP bm = {};
            ASSERT_NE(0, ::GetObjectA(dc.GetSurfaceBitmap(), sizeof(bm), &bm));
            EXPECT_EQ(32, bm.bmBitsPixel);
            ::GdiFlush();
            // The first row of the bits is the top row for top-down surfaces
            // and the bottom row otherwise.
            pBits[1].rgbRed = 255;
            pBits[1].rgbGreen = 0;
            pBits[1].rgbBlue = 0;
        }
        EXPECT_EQ(clrRed, dib.GetPixel(1, dwTopDown ? 0 : 3)) << dwTopDown;
        dib.Fill(clrWhite);
    }
}

TEST(MemoryDC, MonochromeSurface)
{
    CTestDib dib(8, 8);
    const RECT rc = {0, 0, 8, 8};
    MDC dc(&dib.dc(), &rc, MDC::MEMDC_OFFSCREEN | MDC::MEMDC_MONOCHROME);
    BITMAP bm = {};
    ASSERT_NE(0, ::GetObjectA(dc.GetSurfaceBitmap(), sizeof(bm), &bm));
    EXPECT_EQ(1, bm.bmBitsPixel);
    EXPECT_EQ(nullptr, dc.GetDibSurface());
}

TEST(MemoryDC, NoMappingDrawsFromTheSurfacesOrigin)
{
    CTestDib dib(30, 30);
    const RECT rc = {10, 10, 20, 20};
    {
        MDC dc(&dib.dc(), &rc, MDC::MEMDC_OFFSCREEN | MDC::MEMDC_FILL_BACKGROUND | MDC::MEMDC_NO_MAPPING);
        dc.SetPixel(0, 0, clrRed);
    }
    EXPECT_EQ(clrRed, dib.GetPixel(10, 10));
    EXPECT_EQ(clrWhite, dib.GetPixel(0, 0));
}

TEST(MemoryDC, FollowsTheTargetsWindowOrigin)
{
    CTestDib dib(30, 30);
    dib.dc().SetWindowOrg(-5, -5); // logical (0, 0) is device (5, 5)
    const RECT rc = {0, 0, 10, 10};
    {
        MDC dc(&dib.dc(), &rc, MDC::MEMDC_OFFSCREEN | MDC::MEMDC_FILL_BACKGROUND);
        dc.SetPixel(1, 1, clrRed);
    }
    dib.dc().SetWindowOrg(0, 0);
    EXPECT_EQ(clrRed, dib.GetPixel(6, 6));
}

TEST(MemoryDC, NullRectangleIsTheTargetsClipBox)
{
    CTestDib dib(30, 20);
    MDC dc(&dib.dc(), NULL, MDC::MEMDC_OFFSCREEN);
    EXPECT_EQ(CRect(0, 0, 30, 20), dc.GetRect());
}

TEST(MemoryDC, FlushWithoutCopyLeavesTheTargetAndEmptiesTheObject)
{
    CTestDib dib(20, 20);
    const RECT rc = {0, 0, 10, 10};
    MDC dc(&dib.dc(), &rc, MDC::MEMDC_OFFSCREEN);
    dc.FillSolidRect(0, 0, 10, 10, clrRed);
    dc.Flush(false);
    EXPECT_EQ(clrWhite, dib.GetPixel(5, 5));
    EXPECT_EQ(nullptr, dc.GetTargetDC());
    EXPECT_TRUE(dc.GetRect().IsRectEmpty());
    EXPECT_EQ(nullptr, dc.GetSafeHdc());
    dc.Flush(true); // a second flush does nothing
    EXPECT_EQ(clrWhite, dib.GetPixel(5, 5));
}
// When no surface can be made (here a rectangle far too large for memory),
// the paint goes straight onto the target instead of into nothing.
TEST(MemoryDC, WithoutASurfaceDrawsStraightOntoTheTarget)
{
    const RECT rcHuge = {0, 0, 1000000, 1000000};
    for (DWORD dwKind : {(DWORD)0, (DWORD)MDC::MEMDC_DIB32, (DWORD)MDC::MEMDC_MONOCHROME,
                         (DWORD)MDC::MEMDC_FORCE_SCREEN})
    {
        SCOPED_TRACE(dwKind);
        CTestDib dib(20, 20);
        {
            MDC dc(&dib.dc(), &rcHuge, MDC::MEMDC_OFFSCREEN | MDC::MEMDC_FILL_BACKGROUND | dwKind);
            EXPECT_FALSE(dc.IsOffscreen());
            EXPECT_EQ(dib.GetSafeHdc(), dc.GetSafeHdc());
            EXPECT_EQ(nullptr, dc.GetDibSurface());
            dc.FillSolidRect(2, 2, 3, 3, clrRed);
            EXPECT_EQ(clrRed, dib.GetPixel(3, 3)); // there at once
        }
        EXPECT_EQ(clrRed, dib.GetPixel(3, 3));
        EXPECT_EQ(clrWhite, dib.GetPixel(10, 10));
        EXPECT_EQ(OBJ_MEMDC, (int)::GetObjectType(dib.GetSafeHdc())); // the target's handle survives
    }
}

// A mirrored surface is a valid one: its rows run right to left, so that
// the picture drawn through it reaches the target mirrored, and the
// target's own pixels copied in come back unchanged.
TEST(MemoryDC, MirroredSurfaceRunsRightToLeft)
{
    const COLORREF clrGreen = RGB(0, 128, 0);
    const RECT rc = {0, 0, 8, 4};
    CTestDib dib(8, 4);
    {
        MDC dc(&dib.dc(), &rc, MDC::MEMDC_OFFSCREEN | MDC::MEMDC_DIB32 | MDC::MEMDC_DIB_MIRROR_X |
                                   MDC::MEMDC_DIB_TOP_DOWN | MDC::MEMDC_FILL_BACKGROUND);
        ASSERT_TRUE(dc.IsOffscreen());
        ASSERT_NE(nullptr, dc.GetDibSurface());
        BITMAP bm = {};
        ASSERT_NE(0, ::GetObjectA(dc.GetSurfaceBitmap(), sizeof(bm), &bm));
        EXPECT_EQ(8, bm.bmWidth);
        dc.SetPixel(1, 1, clrRed);
    }
    EXPECT_EQ(clrRed, dib.GetPixel(6, 1));
    EXPECT_EQ(clrWhite, dib.GetPixel(1, 1));

    dib.Fill(clrWhite);
    dib.dc().SetPixel(2, 2, clrGreen);
    {
        MDC dc(&dib.dc(), &rc, MDC::MEMDC_OFFSCREEN | MDC::MEMDC_DIB32 | MDC::MEMDC_DIB_MIRROR_X |
                                   MDC::MEMDC_DIB_TOP_DOWN | MDC::MEMDC_COPY_SURFACE);
        ASSERT_NE(nullptr, dc.GetDibSurface());
        const RGBQUAD& q = dc.GetDibSurface()[2 * 8 + 5]; // row 2, from the right edge
        EXPECT_EQ(clrGreen, RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
    }
    EXPECT_EQ(clrGreen, dib.GetPixel(2, 2));
    EXPECT_EQ(1, dib.CountPixels(rc, clrGreen));
}
// A target with a right-to-left layout (the paint context of a mirrored
// window) gets the whole rectangle back, turned round once: a fill covers
// every column, and what is drawn at the logical left lands on the right.
TEST(MemoryDC, MirroredTargetGetsTheWholeRectangleTurnedRoundOnce)
{
    const COLORREF clrGreen = RGB(0, 128, 0);
    for (DWORD dwFlags : {(DWORD)MDC::MEMDC_OFFSCREEN, (DWORD)(MDC::MEMDC_OFFSCREEN | MDC::MEMDC_FILL_BACKGROUND),
                          (DWORD)(MDC::MEMDC_OFFSCREEN | MDC::MEMDC_FORCE_SCREEN)})
    {
        SCOPED_TRACE(dwFlags);
        CTestDib dib(12, 4, RGB(0, 0, 0));
        ASSERT_NE(GDI_ERROR, ::SetLayout(dib.GetSafeHdc(), LAYOUT_RTL));
        const RECT rc = {0, 0, 12, 4};
        {
            MDC dc(&dib.dc(), &rc, dwFlags);
            ASSERT_TRUE(dc.IsOffscreen());
            dc.FillSolidRect(&rc, clrRed);
            dc.FillSolidRect(0, 0, 2, 4, clrGreen);
        }
        ::SetLayout(dib.GetSafeHdc(), 0);
        EXPECT_EQ(0, dib.CountPixels(rc, RGB(0, 0, 0))) << dib.Dump(rc, {{clrRed, 'r'}, {clrGreen, 'g'}});
        EXPECT_EQ(8, dib.CountPixels(CRect(10, 0, 12, 4), clrGreen))
            << dib.Dump(rc, {{clrRed, 'r'}, {clrGreen, 'g'}, {RGB(0, 0, 0), '.'}});
    }
}
} // namespace
