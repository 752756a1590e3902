// CDC drawing checked pixel by pixel in a 32-bit DIB section: solid fills,
// 3D frames, focus rectangles, clipping, coordinate origins, layout
// mirroring, object selection and text measurement.
#include <gtest/gtest.h>
#include "Framework.h"
#include "Dib.h"
#include "GdiLeak.h"
#include <string>

namespace
{
// Colours for filling and for matching pixels in Dump and CountPixels; clrGreen is RGB(0,128,0),
// not full-intensity green.
const COLORREF clrWhite = RGB(255, 255, 255);
const COLORREF clrBlack = RGB(0, 0, 0);
const COLORREF clrRed = RGB(255, 0, 0);
const COLORREF clrBlue = RGB(0, 0, 255);
const COLORREF clrGreen = RGB(0, 128, 0);

// The expected picture as one string of rows, for comparison with Dump.
std::string Picture(std::initializer_list<const char*> rows)
{
    // Each row gets a newline, so the expected text must match Dump row for row, with one
    // character per pixel.
    std::string s;
    for (const char* row : rows)
        s += std::string(row) + "\n";
    return s;
}
} // namespace

TEST(DCDrawing, FillSolidRectFillsRightAndBottomExclusiveAndKeepsTheBackgroundColour)
{
    // A fresh CTestDib reads as white everywhere, and the expectations in these tests rely on
    // that.
    CTestDib dib(12, 12);
    ASSERT_TRUE(dib.IsValid());
    CDC& dc = dib.dc();
    dc.SetBkColor(clrBlue);

    // The rectangle covers x 2..6 and y 3..8, 5 columns by 6 rows or 30 pixels, since right and
    // bottom are exclusive.
    dc.FillSolidRect(CRect(2, 3, 7, 9), clrRed);
    EXPECT_TRUE(dib.IsFilled(CRect(2, 3, 7, 9), clrRed));
    EXPECT_EQ(5 * 6, dib.CountPixels(CRect(0, 0, 12, 12), clrRed)) << "nothing outside the rectangle";
    // The fill colour must not stay behind as the background colour; the earlier blue setting
    // survives.
    EXPECT_EQ(clrBlue, dc.GetBkColor());

    dib.Fill(clrWhite);
    // Origin (4,1) with size 3x2 covers columns 4..6 and rows 1..2, and the dump starts at column
    // 3, row 0, hence the white border around the G block.
    dc.FillSolidRect(4, 1, 3, 2, clrGreen);   // x, y, cx, cy
    EXPECT_EQ(dib.Dump(CRect(3, 0, 8, 4), {{clrWhite, '.'}, {clrGreen, 'G'}}),
              Picture({".....",
                        ".GGG.",
                        ".GGG.",
                        "....."}));

    dib.Fill(clrWhite);
    // Zero width, so nothing is painted.
    dc.FillSolidRect(CRect(5, 5, 5, 9), clrRed);   // empty: nothing
    EXPECT_EQ(0, dib.CountPixels(CRect(0, 0, 12, 12), clrRed));
}

TEST(DCDrawing, Draw3dRectGivesTheTopLeftCornerOnlyToTheTopLeftColour)
{
    CTestDib dib(8, 6);
    ASSERT_TRUE(dib.IsValid());
    // The top and left edges take the first colour, the bottom and right the second. The top-right
    // corner goes to the right edge and the bottom-left corner to the bottom edge.
    dib.dc().Draw3dRect(CRect(1, 1, 7, 5), clrRed, clrBlue);
    EXPECT_EQ(dib.Dump(CRect(0, 0, 8, 6), {{clrWhite, '.'}, {clrRed, 'T'}, {clrBlue, 'B'}}),
              Picture({"........",
                       ".TTTTTB.",
                       ".T....B.",
                       ".T....B.",
                       ".BBBBBB.",
                       "........"}));

    dib.Fill(clrWhite);
    // A 2x2 frame has only four pixels: (2,2) is red and the other three are blue.
    dib.dc().Draw3dRect(2, 2, 2, 2, clrRed, clrBlue);   // x, y, cx, cy: only corners
    EXPECT_EQ(dib.Dump(CRect(1, 1, 5, 5), {{clrWhite, '.'}, {clrRed, 'T'}, {clrBlue, 'B'}}),
              Picture({"....",
                       ".TB.",
                       ".BB.",
                       "...."}));
}

TEST(DCDrawing, DrawFocusRectIsADottedFrameThatASecondCallRemoves)
{
    CTestDib dib(14, 10);
    ASSERT_TRUE(dib.IsValid());
    const CRect rcFocus(1, 1, 13, 9);
    dib.dc().DrawFocusRect(rcFocus);

    // Only the frame one pixel inside the rectangle changes, and it is dotted:
    // about every other pixel is inverted (white to black), never two
    // neighbours along an edge.
    CRect rcInner(rcFocus);
    // Pixels inside the frame ring must stay untouched.
    rcInner.DeflateRect(1, 1);
    const CRect rcAll(0, 0, 14, 10);
    EXPECT_TRUE(dib.IsFilled(rcInner, clrWhite));
    const int nFrame = dib.CountPixels(rcAll, clrBlack);
    EXPECT_EQ(nFrame, dib.CountPixels(rcFocus, clrBlack)) << "nothing outside the rectangle";
    // Every pixel is either black or white, so nothing but inverted white appeared.
    EXPECT_EQ(nFrame + dib.CountPixels(rcAll, clrWhite), 14 * 10) << "only inversions of white";
    // The ring of a 12 by 8 rectangle has 2*(12+8)-4 = 36 pixels, so a dotted frame should turn
    // about 18 of them black, within 2.
    const int nRing = 2 * (rcFocus.Width() + rcFocus.Height()) - 4;
    EXPECT_NEAR(nRing / 2, nFrame, 2) << "about half of the frame's pixels";
    // Walk the top edge, then the left edge: every black pixel must be followed by a white one.
    for (int x = rcFocus.left; x + 1 < rcFocus.right; ++x)
    {
        if (dib.GetPixel(x, rcFocus.top) == clrBlack)
        {
            EXPECT_EQ(clrWhite, dib.GetPixel(x + 1, rcFocus.top)) << "neighbours at x " << x;
        }
    }
    for (int y = rcFocus.top; y + 1 < rcFocus.bottom; ++y)
    {
        if (dib.GetPixel(rcFocus.left, y) == clrBlack)
        {
            EXPECT_EQ(clrWhite, dib.GetPixel(rcFocus.left, y + 1)) << "neighbours at y " << y;
        }
    }

    // DrawFocusRect inverts pixels, so drawing the same frame again undoes it.
    dib.dc().DrawFocusRect(rcFocus);
    EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 14, 10), clrWhite)) << "inverting twice restores the picture";
}

TEST(DCDrawing, ClippingLimitsEveryFill)
{
    CTestDib dib(12, 12);
    ASSERT_TRUE(dib.IsValid());
    CDC& dc = dib.dc();
    const CRect rcAll(0, 0, 12, 12);

    // Excluded: a hole of white in the fill.
    const int nSaved = dc.SaveDC();
    // Cutting a hole out of the full surface leaves a region that is not one rectangle, hence
    // COMPLEXREGION.
    EXPECT_EQ(COMPLEXREGION, dc.ExcludeClipRect(CRect(4, 4, 8, 8)));
    EXPECT_FALSE(dc.PtVisible(5, 5));
    EXPECT_TRUE(dc.PtVisible(3, 5));
    dc.FillSolidRect(rcAll, clrRed);
    EXPECT_TRUE(dib.IsFilled(CRect(4, 4, 8, 8), clrWhite));
    // The 144 pixels minus the 4x4 hole give 128.
    EXPECT_EQ(144 - 16, dib.CountPixels(rcAll, clrRed));
    dc.RestoreDC(nSaved);

    // Intersected: only the window of the clip rectangle.
    dib.Fill(clrWhite);
    dc.SaveDC();
    // Intersecting with the whole surface gives one 4 by 2 rectangle, so the fill touches 8
    // pixels.
    EXPECT_EQ(SIMPLEREGION, dc.IntersectClipRect(2, 3, 6, 5));
    CRect rcClip;
    EXPECT_EQ(SIMPLEREGION, dc.GetClipBox(&rcClip));
    EXPECT_EQ(CRect(2, 3, 6, 5), rcClip);
    CRect rcInside(3, 3, 4, 4), rcOutside(7, 7, 9, 9);
    EXPECT_TRUE(dc.RectVisible(&rcInside));
    EXPECT_FALSE(dc.RectVisible(&rcOutside));
    dc.FillSolidRect(rcAll, clrRed);
    EXPECT_TRUE(dib.IsFilled(CRect(2, 3, 6, 5), clrRed));
    EXPECT_EQ(4 * 2, dib.CountPixels(rcAll, clrRed));
    // RestoreDC(-1) returns to the most recent save, the SaveDC whose level was not kept.
    dc.RestoreDC(-1);

    // A region with modes: copy, then OR another one in, then cut a piece out.
    dib.Fill(clrWhite);
    CRgn rgnA, rgnB, rgnHole;
    ASSERT_TRUE(rgnA.CreateRectRgn(0, 0, 4, 4));
    ASSERT_TRUE(rgnB.CreateRectRgn(8, 8, 12, 12));
    ASSERT_TRUE(rgnHole.CreateRectRgn(0, 0, 2, 2));
    // The default mode replaces the clip with A, OR-ing the disjoint B makes two rectangles, and
    // RGN_DIFF then removes the 2x2 corner of A.
    EXPECT_EQ(SIMPLEREGION, dc.SelectClipRgn(&rgnA));
    EXPECT_EQ(COMPLEXREGION, dc.SelectClipRgn(&rgnB, RGN_OR));
    EXPECT_EQ(COMPLEXREGION, dc.SelectClipRgn(&rgnHole, RGN_DIFF));
    EXPECT_EQ(ERROR, dc.SelectClipRgn(NULL, RGN_AND)) << "only RGN_COPY accepts no region";
    dc.FillSolidRect(rcAll, clrRed);
    // A keeps 16-4 = 12 pixels and B adds 16, which makes 28 in all.
    EXPECT_EQ(16 - 4 + 16, dib.CountPixels(rcAll, clrRed));
    EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 2, 2), clrWhite));
    EXPECT_TRUE(dib.IsFilled(CRect(8, 8, 12, 12), clrRed));

    // The clipping region follows an offset, and NULL removes it.
    dib.Fill(clrWhite);
    EXPECT_EQ(SIMPLEREGION, dc.SelectClipRgn(&rgnA, RGN_COPY));
    // The offset moves the 4x4 clip from (0,0) to (5,6)-(9,10), and the fill follows it.
    dc.OffsetClipRgn(5, 6);
    dc.FillSolidRect(rcAll, clrRed);
    EXPECT_TRUE(dib.IsFilled(CRect(5, 6, 9, 10), clrRed));
    EXPECT_EQ(16, dib.CountPixels(rcAll, clrRed));
    // A NULL region with the default mode removes clipping, so the whole surface fills.
    EXPECT_EQ(SIMPLEREGION, dc.SelectClipRgn(NULL));
    dc.FillSolidRect(rcAll, clrBlue);
    EXPECT_TRUE(dib.IsFilled(rcAll, clrBlue));
}

TEST(DCDrawing, OriginsShiftDrawingAndConvertPoints)
{
    CTestDib dib(10, 10);
    ASSERT_TRUE(dib.IsValid());
    CDC& dc = dib.dc();

    // The setters return the previous origin, here the default (0,0).
    EXPECT_EQ(CPoint(0, 0), dc.SetWindowOrg(20, 10));
    EXPECT_EQ(CPoint(20, 10), dc.GetWindowOrg());
    // Logical (20,10) minus the window origin lands at device (0,0), so the 2x2 fill covers device
    // (0,0)-(2,2).
    dc.FillSolidRect(20, 10, 2, 2, clrRed);   // lands at the device origin
    EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 2, 2), clrRed));
    EXPECT_EQ(4, dib.CountPixels(CRect(0, 0, 10, 10), clrRed));

    EXPECT_EQ(CPoint(0, 0), dc.SetViewportOrg(3, 4));
    // The window origin becomes (19,10), so logical (19,10) maps through the viewport origin (3,4)
    // to device (3,4).
    EXPECT_EQ(CPoint(20, 10), dc.OffsetWindowOrg(-1, 0));
    dc.FillSolidRect(CRect(19, 10, 20, 11), clrBlue);
    EXPECT_EQ(clrBlue, dib.GetPixel(3, 4));

    CPoint pt(19, 10);
    dc.LPtoDP(&pt);
    EXPECT_EQ(CPoint(3, 4), pt);
    CRect rc(3, 4, 5, 6);
    dc.DPtoLP(&rc);
    // Device (3,4) goes back to logical 3-3+19 = 19 and 4-4+10 = 10, and the far corner (5,6)
    // becomes (21,12).
    EXPECT_EQ(CRect(19, 10, 21, 12), rc);
    EXPECT_EQ(CPoint(3, 4), dc.OffsetViewportOrg(1, 1));
    // (3,4) + (1,1) gives the new viewport origin (4,5).
    EXPECT_EQ(CPoint(4, 5), dc.GetViewportOrg());

    // Scaled logical units: sizes convert without the origins.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 3);
    CSize size(5, 5);
    // With window extent 1x1 and viewport extent 2x3, logical 5 becomes 5*2 = 10 wide and 5*3 = 15
    // high, and the reverse conversion divides back.
    dc.LPtoDP(&size);
    EXPECT_EQ(CSize(10, 15), size);
    dc.DPtoLP(&size);
    EXPECT_EQ(CSize(5, 5), size);
    // MM_TEXT is set back so that each unit is one pixel again.
    EXPECT_EQ(MM_ANISOTROPIC, dc.SetMapMode(MM_TEXT));
}

TEST(DCDrawing, SaveAndRestoreBringBackOriginsColoursAndObjects)
{
    CTestDib dib(4, 4);
    ASSERT_TRUE(dib.IsValid());
    CDC& dc = dib.dc();
    HGDIOBJ hPenBefore = dc.GetCurrentPen()->m_hObject;
    // SaveDC returns a nonzero level on success, and RestoreDC takes that level to return to
    // exactly this state.
    const int nSaved = dc.SaveDC();
    ASSERT_NE(0, nSaved);
    CPen pen(PS_SOLID, 1, clrRed);
    dc.SelectObject(&pen);
    dc.SetWindowOrg(7, 7);
    dc.SetTextColor(clrBlue);
    // After the restore the pen, origin and text colour are those from before SaveDC, and black
    // text is the DC's default.
    EXPECT_TRUE(dc.RestoreDC(nSaved));
    EXPECT_EQ(hPenBefore, dc.GetCurrentPen()->m_hObject);
    EXPECT_EQ(CPoint(0, 0), dc.GetWindowOrg());
    EXPECT_EQ(clrBlack, dc.GetTextColor());
}

TEST(DCDrawing, SelectObjectAnswersThePreviousObjectSoAScopeCanRestoreIt)
{
    CTestDib dib(10, 10);
    ASSERT_TRUE(dib.IsValid());
    CDC& dc = dib.dc();
    HGDIOBJ hPen0 = ::GetCurrentObject(dc.GetSafeHdc(), OBJ_PEN);
    HGDIOBJ hBrush0 = ::GetCurrentObject(dc.GetSafeHdc(), OBJ_BRUSH);
    HGDIOBJ hFont0 = ::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT);
    {
        CPen penRed(PS_SOLID, 1, clrRed);
        CPen penBlue(PS_SOLID, 1, clrBlue);
        CBrush brush(clrGreen);
        CFont font;
        ASSERT_TRUE(font.CreatePointFont(100, "Arial"));

        // The first selection returns a wrapper for the DC's initial pen, whose handle must be
        // hPen0.
        CPen* pOldPen = dc.SelectObject(&penRed);
        ASSERT_NE(nullptr, pOldPen);
        EXPECT_EQ(hPen0, pOldPen->m_hObject);
        // When the previous object was selected through a wrapper, that same wrapper comes back
        // rather than a temporary one.
        EXPECT_EQ(&penRed, dc.SelectObject(&penBlue)) << "the owning wrapper comes back";
        EXPECT_EQ(&penBlue, dc.GetCurrentPen());
        CBrush* pOldBrush = dc.SelectObject(&brush);
        CFont* pOldFont = dc.SelectObject(&font);
        EXPECT_EQ(hFont0, pOldFont->m_hObject);

        // Drawing uses what is selected: blue outline, green inside.
        dc.Rectangle(1, 1, 6, 6);
        EXPECT_EQ(clrBlue, dib.GetPixel(1, 1));
        EXPECT_EQ(clrBlue, dib.GetPixel(5, 3));
        EXPECT_EQ(clrGreen, dib.GetPixel(3, 3));
        EXPECT_EQ(clrWhite, dib.GetPixel(6, 6));

        // The previous objects go back before the wrappers are destroyed at the end of the scope,
        // so the DC no longer holds their handles.
        dc.SelectObject(pOldPen);
        dc.SelectObject(pOldBrush);
        dc.SelectObject(pOldFont);
    }
    EXPECT_EQ(hPen0, ::GetCurrentObject(dc.GetSafeHdc(), OBJ_PEN));
    EXPECT_EQ(hBrush0, ::GetCurrentObject(dc.GetSafeHdc(), OBJ_BRUSH));
    EXPECT_EQ(hFont0, ::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT));

    // SelectStockObject returns a wrapper for the brush it replaced.
    CGdiObject* pOld = dc.SelectStockObject(NULL_BRUSH);
    ASSERT_NE(nullptr, pOld);
    EXPECT_EQ(hBrush0, pOld->m_hObject);
    EXPECT_EQ(::GetStockObject(NULL_BRUSH), dc.GetCurrentBrush()->m_hObject);
    // A memory DC's current bitmap is the one selected into it, here the DIB section.
    EXPECT_EQ(dib.GetBitmap(), dc.GetCurrentBitmap()->m_hObject);
    // Selecting NULL returns NULL.
    EXPECT_EQ(nullptr, dc.SelectObject((CPen*)NULL));
}

TEST(DCDrawing, LinesEndBeforeTheirLastPoint)
{
    CTestDib dib(8, 8);
    ASSERT_TRUE(dib.IsValid());
    CDC& dc = dib.dc();
    CPen pen(PS_SOLID, 1, clrRed);
    CPen* pOld = dc.SelectObject(&pen);
    // LineTo draws from (1,2) up to but not including (5,2), then leaves the current position at
    // the end point.
    dc.MoveTo(1, 2);
    EXPECT_TRUE(dc.LineTo(5, 2));
    EXPECT_EQ(CPoint(5, 2), dc.GetCurrentPosition());
    const POINT pts[] = {{1, 4}, {1, 7}};
    // Polyline stops short in the same way, covering rows 4 to 6 of column 1 but not row 7; the
    // dump starts at row 1.
    EXPECT_TRUE(dc.Polyline(pts, 2));
    dc.SelectObject(pOld);
    EXPECT_EQ(dib.Dump(CRect(0, 1, 7, 8), {{clrWhite, '.'}, {clrRed, 'R'}}),
              Picture({".......",
                       ".RRRR..",
                       ".......",
                       ".R.....",
                       ".R.....",
                       ".R.....",
                       "......."}));
}

TEST(DCDrawing, RightToLeftLayoutMirrorsTheXAxis)
{
    CTestDib dib(10, 4);
    ASSERT_TRUE(dib.IsValid());
    CDC& dc = dib.dc();
    // Where mirroring is not available SetLayout returns GDI_ERROR, and the test is skipped.
    if (dc.SetLayout(LAYOUT_RTL) == GDI_ERROR)
        GTEST_SKIP() << "SetLayout is not supported here";
    // Only the RTL bit is compared, since GetLayout may report other flags.
    EXPECT_EQ((DWORD)LAYOUT_RTL, dc.GetLayout() & LAYOUT_RTL);
    // The three leftmost logical columns land at the right edge. (Wine maps
    // x to width - 1 - x for rectangles too, which puts them one pixel short
    // of the edge, so only the columns both mappings share are required.)
    dc.FillSolidRect(0, 0, 3, 1, clrRed);
    EXPECT_TRUE(dib.IsFilled(CRect(7, 0, 9, 1), clrRed)) << dib.Dump(CRect(0, 0, 10, 1), {{clrWhite, '.'}, {clrRed, 'R'}});
    EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 6, 4), clrWhite));
    // Exactly three pixels are red, wherever the mapping puts them.
    EXPECT_EQ(3, dib.CountPixels(CRect(0, 0, 10, 4), clrRed));
    // Layout 0 returns to left-to-right, so the next fill lands at the left edge.
    dc.SetLayout(0);
    dc.FillSolidRect(0, 1, 3, 1, clrBlue);
    EXPECT_TRUE(dib.IsFilled(CRect(0, 1, 3, 2), clrBlue));
}

TEST(DCDrawing, DrawTextMeasuresWithCalcRectAndDrawsOnlyWithout)
{
    CTestDib dib(120, 40);
    ASSERT_TRUE(dib.IsValid());
    CDC& dc = dib.dc();
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, "Arial"));
    CFont* pOld = dc.SelectObject(&font);
    TEXTMETRIC tm;
    ASSERT_TRUE(dc.GetTextMetrics(&tm));

    const CString str("Hello");
    CRect rcCalc(5, 5, 5, 5);
    // With DT_CALCRECT, DrawText returns the text height and grows the rectangle to fit, keeping
    // its left and top.
    EXPECT_EQ(tm.tmHeight, dc.DrawText(str, &rcCalc, DT_CALCRECT | DT_SINGLELINE));
    EXPECT_EQ(5, rcCalc.left);
    EXPECT_EQ(dc.GetTextExtent(str).cx, rcCalc.Width());
    EXPECT_EQ(tm.tmHeight, rcCalc.Height());
    EXPECT_EQ(dc.GetTextExtent("Hello", 5), dc.GetTextExtent(str));
    // A length of -1 means the text is measured up to its terminator.
    EXPECT_EQ(dc.GetTextExtent("Hello", -1), dc.GetOutputTextExtent(str));
    CRect rcCalc2(5, 5, 5, 5);
    dc.DrawText("Hello", -1, &rcCalc2, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(rcCalc, rcCalc2);
    EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 120, 40), clrWhite)) << "DT_CALCRECT draws nothing";

    dc.SetTextColor(clrBlack);
    dc.SetBkMode(TRANSPARENT);
    CRect rcDraw(rcCalc);
    dc.DrawText(str, &rcDraw, DT_SINGLELINE);
    // nInk counts white pixels, so fewer than the whole surface means some pixels were painted.
    const int nInk = dib.CountPixels(CRect(0, 0, 120, 40), clrWhite);
    EXPECT_LT(nInk, 120 * 40) << "the text was drawn";
    CRect rcOutside(0, 0, 120, 40);
    // White outside the measured rectangle must equal the whole area minus the rectangle's area,
    // so every painted pixel lies inside it.
    EXPECT_EQ(120 * 40 - rcCalc.Width() * rcCalc.Height(),
              dib.CountPixels(rcOutside, clrWhite) - dib.CountPixels(rcCalc, clrWhite))
        << "no ink outside the measured rectangle";

    // A multi-line measure grows downwards only.
    CRect rcTwo(0, 0, 0, 0);
    // Without DT_SINGLELINE the newline splits the text, so the height doubles.
    dc.DrawText(CString("A\nB"), &rcTwo, DT_CALCRECT);
    EXPECT_EQ(2 * tm.tmHeight, rcTwo.Height());
    dc.SelectObject(pOld);
}

// Attribute queries go to m_hAttribDC, output to m_hDC.
TEST(DCDrawing, AttributeQueriesUseTheAttributeDC)
{
    CTestDib dib(10, 10);
    ASSERT_TRUE(dib.IsValid());
    CDC attrib;
    // A memory DC compatible with the screen, which holds the large font for measuring only.
    ASSERT_TRUE(attrib.CreateCompatibleDC(NULL));
    CFont big;
    ASSERT_TRUE(big.CreatePointFont(300, "Arial"));
    CFont* pOld = attrib.SelectObject(&big);

    CDC split;
    // The handles are assigned directly rather than attached, so split does not own them.
    split.m_hDC = dib.GetSafeHdc();
    split.m_hAttribDC = attrib.GetSafeHdc();
    // GetTextExtent measures with the attribute DC's 30-point font and GetOutputTextExtent with
    // the output DC's font, so the first is taller.
    EXPECT_GT(split.GetTextExtent("Wide", 4).cy, split.GetOutputTextExtent("Wide", 4).cy);
    split.SetTextColor(clrRed);   // both
    EXPECT_EQ(clrRed, ::GetTextColor(dib.GetSafeHdc()));
    EXPECT_EQ(clrRed, ::GetTextColor(attrib.GetSafeHdc()));
    split.FillSolidRect(0, 0, 1, 1, clrBlue);   // output only
    EXPECT_EQ(clrBlue, dib.GetPixel(0, 0));
    split.m_hDC = split.m_hAttribDC = NULL;   // shared handles: dropped, not deleted

    attrib.SelectObject(pOld);
    EXPECT_FALSE(split.IsPrinting());
}

TEST(DCDrawing, BlitsCopyAndStretchBetweenContexts)
{
    CTestDib src(2, 1);
    CTestDib dst(4, 2);
    ASSERT_TRUE(src.IsValid() && dst.IsValid());
    // SetPixelV sets a pixel without returning a colour; the point form of SetPixel is used for
    // the second pixel.
    src.dc().SetPixelV(0, 0, clrRed);
    src.dc().SetPixel(CPoint(1, 0), clrBlue);
    EXPECT_EQ(clrBlue, src.dc().GetPixel(1, 0));

    // The 2x1 source is copied unscaled to (1,1) and (2,1).
    EXPECT_TRUE(dst.dc().BitBlt(1, 1, 2, 1, &src.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(clrRed, dst.GetPixel(1, 1));
    EXPECT_EQ(clrBlue, dst.GetPixel(2, 1));

    dst.dc().SetStretchBltMode(COLORONCOLOR);
    EXPECT_EQ(COLORONCOLOR, dst.dc().GetStretchBltMode());
    // COLORONCOLOR stretching turns each source pixel into a 2x2 block across the 4x2 target.
    EXPECT_TRUE(dst.dc().StretchBlt(0, 0, 4, 2, &src.dc(), 0, 0, 2, 1, SRCCOPY));
    EXPECT_TRUE(dst.IsFilled(CRect(0, 0, 2, 2), clrRed));
    EXPECT_TRUE(dst.IsFilled(CRect(2, 0, 4, 2), clrBlue));

    // WHITENESS fills the top row white without using a brush or a source.
    dst.dc().PatBlt(0, 0, 4, 1, WHITENESS);
    EXPECT_TRUE(dst.IsFilled(CRect(0, 0, 4, 1), clrWhite));
    CRect rcInvert(0, 1, 1, 2);
    dst.dc().InvertRect(&rcInvert);
    // Inverting red (255,0,0) flips every bit of each channel, giving (0,255,255).
    EXPECT_EQ(RGB(0, 255, 255), dst.GetPixel(0, 1));
    EXPECT_EQ(clrRed, dst.dc().GetNearestColor(clrRed)) << "a true-colour surface has every colour";
}

TEST(DCDrawing, FrameAndFillRectUseTheGivenBrush)
{
    CTestDib dib(6, 6);
    ASSERT_TRUE(dib.IsValid());
    CBrush red(clrRed), blue(clrBlue);
    CRect rc(1, 1, 5, 5);
    dib.dc().FillRect(&rc, &blue);
    // FrameRect draws a one-pixel border with the red brush over the blue fill, leaving a 2x2 blue
    // centre.
    dib.dc().FrameRect(&rc, &red);
    EXPECT_EQ(dib.Dump(CRect(0, 0, 6, 6), {{clrWhite, '.'}, {clrRed, 'R'}, {clrBlue, 'B'}}),
              Picture({"......",
                       ".RRRR.",
                       ".RBBR.",
                       ".RBBR.",
                       ".RRRR.",
                       "......"}));
}

TEST(DCObjects, OwnershipOfContexts)
{
    HDC hKept;
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(NULL));
        // A second create fails while the wrapper already holds a handle.
        EXPECT_FALSE(dc.CreateCompatibleDC(NULL)) << "already holds one";
        // For a handle it holds, FromHandle returns the wrapper itself.
        EXPECT_EQ(&dc, CDC::FromHandle(dc.GetSafeHdc()));
        // Detach hands back the handle and clears both handle fields, so destroying the wrapper
        // leaves the DC alive.
        hKept = dc.Detach();
        EXPECT_EQ(NULL, dc.m_hDC);
        EXPECT_EQ(NULL, dc.m_hAttribDC);
    }
    EXPECT_EQ((DWORD)OBJ_MEMDC, ::GetObjectType(hKept));

    // A handle with no wrapper gets a temporary one, repeated calls return the same object, and
    // its attribute DC is the same handle.
    CDC* pTemp = CDC::FromHandle(hKept);
    ASSERT_NE(nullptr, pTemp);
    EXPECT_EQ(pTemp, CDC::FromHandle(hKept));
    EXPECT_EQ(hKept, pTemp->m_hAttribDC);
    // AfxDeleteTempObjects destroys temporary wrappers but not their DCs.
    AfxDeleteTempObjects();
    EXPECT_EQ((DWORD)OBJ_MEMDC, ::GetObjectType(hKept)) << "a temporary never deletes its DC";

    {
        CDC owner;
        // Attach gives ownership to owner, which deletes the DC at the end of its scope.
        EXPECT_TRUE(owner.Attach(hKept));
    }
    // GetObjectType returns 0 for a deleted handle.
    EXPECT_EQ(0u, (UINT)::GetObjectType(hKept)) << "an attached DC is deleted with its wrapper";
    // Attaching NULL fails.
    EXPECT_FALSE(CDC().Attach(NULL));
}

TEST(DCLeak, ContextsAndSelectionsFreeWhatTheyCreate)
{
    // Each lambda returns whether its own steps succeeded, and it must free every GDI object it
    // creates.
    EXPECT_TRUE(RunsWithoutGdiLeak([] {
        CDC dc;
        return dc.CreateCompatibleDC(NULL) != FALSE;
    })) << "memory DC";

    CTestDib dib(4, 4);
    ASSERT_TRUE(dib.IsValid());
    EXPECT_TRUE(RunsWithoutGdiLeak([&dib] {
        CDC& dc = dib.dc();
        CPen pen(PS_SOLID, 1, RGB(1, 2, 3));
        CBrush brush(RGB(3, 2, 1));
        CPen* pOldPen = dc.SelectObject(&pen);
        CBrush* pOldBrush = dc.SelectObject(&brush);
        // The stock GUI font replaces the current font, and the old one is returned for restoring.
        CGdiObject* pOldFont = dc.SelectStockObject(DEFAULT_GUI_FONT);
        dc.FillSolidRect(0, 0, 1, 1, RGB(9, 9, 9));
        bool bOk = pOldPen != NULL && pOldBrush != NULL && pOldFont != NULL;
        // Selecting the old objects back releases the pen and brush, so their destructors at the
        // end of the lambda can free them.
        dc.SelectObject(pOldPen);
        dc.SelectObject(pOldBrush);
        dc.SelectObject(pOldFont);
        return bOk;
    })) << "selection in a scope";

    EXPECT_TRUE(RunsWithoutGdiLeak([] {
        HDC hDC = ::CreateCompatibleDC(NULL);
        // The raw DC gets a temporary wrapper, which never deletes it, so DeleteDC is called here.
        bool bOk = hDC != NULL && CDC::FromHandle(hDC) != NULL;
        ::DeleteDC(hDC);
        return bOk;
    })) << "temporary DC wrapper";
}
