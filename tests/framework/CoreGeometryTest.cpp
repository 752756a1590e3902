/*
 * Tests the point, size and rectangle value types: their arithmetic operators, measures, in-place
 * edits and set operations. Each check compares the result with a value built from explicit
 * coordinates.
 */
#include <gtest/gtest.h>
#include "Framework.h"

TEST(CoreGeometry, PointAndSizeArithmetic)
{
    CPoint pt(3, 4);
    // Adding a size and subtracting a point both move the point, so (3,4) + (1,1) - (2,2) gives
    // (2,3).
    pt += CSize(1, 1);
    pt -= CPoint(2, 2);
    EXPECT_EQ(CPoint(2, 3), pt);
    EXPECT_EQ(CSize(1, 2), CPoint(5, 7) - CPoint(4, 5)); // point - point is a size
    EXPECT_EQ(CPoint(4, 6), pt + CSize(2, 3));
    // Unary minus negates both coordinates.
    EXPECT_EQ(CPoint(-2, -3), -pt);
    EXPECT_EQ(CSize(5, 5), CSize(2, 3) + CSize(3, 2));

    // Coordinates packed in an LPARAM are signed 16-bit values.
    CPoint packed((LPARAM)MAKELONG((WORD)-5, (WORD)7));
    // MAKELONG stores -5 as an unsigned word, so the constructor must sign-extend it back to -5
    // rather than read it as a large positive number.
    EXPECT_EQ(CPoint(-5, 7), packed);
}

TEST(CoreGeometry, RectangleMeasuresAndReferences)
{
    CRect rc(10, 20, 110, 70);
    EXPECT_EQ(100, rc.Width());
    EXPECT_EQ(50, rc.Height());
    EXPECT_EQ(CSize(100, 50), rc.Size());
    // The centre is the midpoint of each pair of edges: ((10+110)/2, (20+70)/2) = (60, 45).
    EXPECT_EQ(CPoint(60, 45), rc.CenterPoint());
    EXPECT_TRUE(rc.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(rc.PtInRect(CPoint(110, 70))); // right and bottom are outside

    rc.TopLeft() = CPoint(0, 0); // a reference into the rectangle
    rc.BottomRight().Offset(1, 1);
    // Moving the bottom-right corner by (1,1) turns (110,70) into (111,71).
    EXPECT_EQ(CRect(0, 0, 111, 71), rc);

    // The conversion yields a pointer to the rectangle's own fields, so writes through it change
    // rc.
    LPRECT pRect = rc;
    pRect->left = 5;
    EXPECT_EQ(5, rc.left);

    // A zero width makes a rectangle empty, but only four zero coordinates make it null.
    EXPECT_TRUE(CRect(5, 5, 5, 10).IsRectEmpty());
    EXPECT_FALSE(CRect(5, 5, 5, 10).IsRectNull());
    EXPECT_TRUE(CRect().IsRectNull());
    CRect inverted(10, 10, 0, 0);
    // A left edge greater than the right also counts as empty, and NormalizeRect swaps each such
    // pair.
    EXPECT_TRUE(inverted.IsRectEmpty());
    inverted.NormalizeRect();
    EXPECT_EQ(CRect(0, 0, 10, 10), inverted);
}

TEST(CoreGeometry, RectangleOperations)
{
    const CRect a(0, 0, 10, 10);
    const CRect b(5, 5, 20, 8);
    // Intersection keeps the overlap (5..10, 5..8), and union takes the smallest rectangle holding
    // both.
    EXPECT_EQ(CRect(5, 5, 10, 8), a & b);
    EXPECT_EQ(CRect(0, 0, 20, 10), a | b);
    EXPECT_EQ(CRect(), a & CRect(20, 20, 30, 30)); // disjoint: empty

    CRect r(a);
    r.InflateRect(2, 3);
    EXPECT_EQ(CRect(-2, -3, 12, 13), r);
    r.DeflateRect(2, 3);
    EXPECT_EQ(a, r);
    // The four-argument form moves each side separately: left+1, top+2, right-3, bottom-4 on
    // (0,0,10,10) gives (1,2,7,6).
    r.DeflateRect(1, 2, 3, 4);
    EXPECT_EQ(CRect(1, 2, 7, 6), r);
    r.OffsetRect(10, -2);
    EXPECT_EQ(CRect(11, 0, 17, 4), r);
    r += CPoint(1, 1);
    r -= CSize(2, 2);
    EXPECT_EQ(CRect(10, -1, 16, 3), r);
    // Adding a rectangle inflates by its four values, here one pixel on each side.
    EXPECT_EQ(CRect(9, -2, 17, 4), r + CRect(1, 1, 1, 1).operator LPCRECT());

    r = a;
    r &= b;
    EXPECT_EQ(CRect(5, 5, 10, 8), r);
    r |= CRect(0, 0, 1, 1);
    EXPECT_EQ(CRect(0, 0, 10, 8), r);

    CRect sub;
    // The subtracted rectangle covers the whole right half in height, so the remainder is still
    // one rectangle, the left strip.
    EXPECT_TRUE(sub.SubtractRect(CRect(0, 0, 10, 10), CRect(5, -1, 11, 11)));
    EXPECT_EQ(CRect(0, 0, 5, 10), sub);

    r.SetRect(1, 2, 3, 4);
    EXPECT_TRUE(r.EqualRect(CRect(1, 2, 3, 4)));
    r.SetRectEmpty();
    EXPECT_TRUE(r.IsRectNull());
    r.MoveToXY(7, 8);
    EXPECT_EQ(CRect(7, 8, 7, 8), r);
}
