// GDI object wrappers: ownership, temporary wrappers, the creation members
// and what the query members answer.
#include <gtest/gtest.h>
#include "Framework.h"
#include "GdiLeak.h"
#include "GdiTestsRes.h"
#include <string>
#include <vector>

namespace
{
// GetObjectType answers 0 once a handle no longer names a live GDI object, so the tests use this
// to see whether a wrapper freed its handle.
bool IsLiveGdiObject(HGDIOBJ h)
{
    return ::GetObjectType(h) != 0;
}
} // namespace

// A wrapper that still holds its handle deletes it when destroyed. One that has detached the
// handle leaves it alive, and the handle can be attached to another wrapper and deleted there.
TEST(GdiObjects, WrapperDeletesWhatItOwnsAndKeepsWhatItDetaches)
{
    HGDIOBJ hOwned;
    HGDIOBJ hDetached;
    {
        CBrush owned(RGB(1, 2, 3));
        hOwned = owned.m_hObject;
        CPen detached(PS_SOLID, 1, RGB(4, 5, 6));
        // Detach hands the handle out and clears m_hObject, so the destructor at the closing brace
        // has nothing to delete for this pen.
        hDetached = detached.Detach();
        EXPECT_EQ(NULL, detached.m_hObject);
        EXPECT_TRUE(IsLiveGdiObject(hOwned));
    }
    // Past the closing brace both destructors have run. Only the brush still held its handle.
    EXPECT_FALSE(IsLiveGdiObject(hOwned));
    EXPECT_TRUE(IsLiveGdiObject(hDetached));

    CPen attached;
    EXPECT_TRUE(attached.Attach(hDetached));
    // Attach made this wrapper the owner, so DeleteObject frees the pen and empties m_hObject. The
    // second call then has no handle left.
    EXPECT_TRUE(attached.DeleteObject());
    EXPECT_FALSE(IsLiveGdiObject(hDetached));
    EXPECT_FALSE(attached.DeleteObject()) << "nothing left to delete";
}

// Every way of filling a wrapper refuses while it already holds an object, and the first brush
// stays untouched. Its colour is read back to prove that.
TEST(GdiObjects, CreatingIntoAnOccupiedWrapperFailsAndKeepsTheFirstObject)
{
    CBrush brush;
    ASSERT_TRUE(brush.CreateSolidBrush(RGB(10, 20, 30)));
    HGDIOBJ hFirst = brush.m_hObject;
    EXPECT_FALSE(brush.CreateSolidBrush(RGB(40, 50, 60)));
    EXPECT_FALSE(brush.CreateHatchBrush(HS_CROSS, RGB(0, 0, 0)));
    EXPECT_FALSE(brush.Attach(::GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(hFirst, brush.m_hObject);
    LOGBRUSH lb;
    ASSERT_EQ((int)sizeof(lb), brush.GetLogBrush(&lb));
    EXPECT_EQ(RGB(10, 20, 30), lb.lbColor);

    // The lambda succeeds only when the creation is refused. Each measured cycle therefore checks
    // the refusal, and the leak measure checks that the refused call made no brush.
    EXPECT_TRUE(RunsWithoutGdiLeak([&brush] { return !brush.CreateSolidBrush(RGB(1, 1, 1)); }));
}

// FromHandle answers the wrapper that owns a handle. For a handle no wrapper owns, it answers a
// temporary whose class follows the GDI object type of the handle.
TEST(GdiObjects, FromHandleAnswersTheOwnerOrATemporaryOfTheHandlesKind)
{
    CFont owner;
    ASSERT_TRUE(owner.CreatePointFont(90, "Tahoma"));
    EXPECT_EQ(&owner, CGdiObject::FromHandle(owner.m_hObject));
    EXPECT_EQ(&owner, CFont::FromHandle((HFONT)owner.m_hObject));

    HPEN hPen = ::CreatePen(PS_DASH, 1, RGB(9, 9, 9));
    HRGN hRgn = ::CreateRectRgn(0, 0, 5, 5);
    // Neither handle came from a wrapper, so both answers are temporaries, here a CPen and a CRgn.
    CGdiObject* pPen = CGdiObject::FromHandle(hPen);
    CGdiObject* pRgn = CGdiObject::FromHandle(hRgn);
    ASSERT_NE(nullptr, pPen);
    EXPECT_TRUE(pPen->IsKindOf(RUNTIME_CLASS(CPen)));
    EXPECT_TRUE(pRgn->IsKindOf(RUNTIME_CLASS(CRgn)));
    EXPECT_EQ(pPen, CPen::FromHandle(hPen)) << "one temporary per handle";
    EXPECT_EQ(nullptr, CGdiObject::FromHandle(NULL));

    // Dropping the temporaries leaves their handles alive. The test therefore deletes them itself.
    AfxDeleteTempObjects();
    EXPECT_TRUE(IsLiveGdiObject(hPen)) << "temporary wrappers never delete their handle";
    EXPECT_TRUE(IsLiveGdiObject(hRgn));
    ::DeleteObject(hPen);
    ::DeleteObject(hRgn);

    // Once the owner gives the handle up, FromHandle no longer answers it.
    HGDIOBJ hFont = owner.Detach();
    // Detach took the handle out of the owner's mapping, so this lookup builds a fresh temporary
    // CFont.
    CGdiObject* pTemp = CGdiObject::FromHandle(hFont);
    EXPECT_NE(&owner, pTemp);
    EXPECT_TRUE(pTemp->IsKindOf(RUNTIME_CLASS(CFont)));
    // The temporaries are dropped before the handle is deleted, so none of them outlives its
    // handle.
    AfxDeleteTempObjects();
    ::DeleteObject(hFont);
}

// A stock brush and a system colour brush are shared objects. Each wrapper takes the very same
// handle, and after the wrappers are destroyed both handles still answer as live brushes.
TEST(GdiObjects, StockAndSystemColourBrushesSurviveTheirWrapper)
{
    HGDIOBJ hStock = ::GetStockObject(GRAY_BRUSH);
    HBRUSH hSys = ::GetSysColorBrush(COLOR_BTNFACE);
    {
        CBrush stock;
        EXPECT_TRUE(stock.CreateStockObject(GRAY_BRUSH));
        EXPECT_EQ(hStock, stock.m_hObject);
        CBrush sys;
        EXPECT_TRUE(sys.CreateSysColorBrush(COLOR_BTNFACE));
        EXPECT_EQ((HGDIOBJ)hSys, sys.m_hObject);
    }
    LOGBRUSH lb;
    // GetObjectA fills the LOGBRUSH and returns non-zero only while the brush still exists.
    ASSERT_NE(0, ::GetObjectA(hSys, sizeof(lb), &lb));
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), lb.lbColor);
    EXPECT_TRUE(IsLiveGdiObject(hStock));
}

// Each Get member fills its LOG structure, returns the number of bytes it wrote, and gives back
// the values the object was created with.
TEST(GdiObjects, PenBrushAndFontDescribeThemselves)
{
    CPen pen(PS_DOT, 1, RGB(1, 2, 3));
    LOGPEN lp;
    ASSERT_EQ((int)sizeof(lp), pen.GetLogPen(&lp));
    EXPECT_EQ((UINT)PS_DOT, lp.lopnStyle);
    EXPECT_EQ(RGB(1, 2, 3), lp.lopnColor);
    EXPECT_EQ((UINT)OBJ_PEN, pen.GetObjectType());

    // The LOGBRUSH fields are, in order, style, colour and hatch.
    LOGBRUSH lbIn = {BS_HATCHED, RGB(7, 8, 9), HS_DIAGCROSS};
    CBrush hatch;
    ASSERT_TRUE(hatch.CreateBrushIndirect(&lbIn));
    LOGBRUSH lb;
    ASSERT_NE(0, hatch.GetLogBrush(&lb));
    EXPECT_EQ((UINT)BS_HATCHED, lb.lbStyle);
    EXPECT_EQ((ULONG_PTR)HS_DIAGCROSS, lb.lbHatch);

    CFont font;
    // A negative height asks for the character height rather than the cell height, and GetLogFont
    // returns it unchanged as -13.
    ASSERT_TRUE(font.CreateFont(-13, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Tahoma"));
    LOGFONT lf;
    ASSERT_EQ((int)sizeof(lf), font.GetLogFont(&lf));
    EXPECT_EQ(-13, lf.lfHeight);
    EXPECT_EQ(FW_BOLD, lf.lfWeight);
    EXPECT_EQ(TRUE, lf.lfItalic);
    EXPECT_STREQ("Tahoma", lf.lfFaceName);
}

// CreatePointFont takes tenths of a point. The expected height is -MulDiv(dpi, 120, 720); at 96
// dpi that is -(96*120/720) = -16.
TEST(GdiObjects, PointFontHeightFollowsTheDeviceResolution)
{
    HDC hScreen = ::GetDC(NULL);
    const int nDpi = ::GetDeviceCaps(hScreen, LOGPIXELSY);
    ::ReleaseDC(NULL, hScreen);

    CFont font;
    ASSERT_TRUE(font.CreatePointFont(120, "Arial"));
    LOGFONT lf;
    font.GetLogFont(&lf);
    EXPECT_EQ(-::MulDiv(nDpi, 120, 720), lf.lfHeight) << "12 points at " << nDpi << " dpi";

    // In a DC whose logical unit is two pixels the same font is half as tall.
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(NULL));
    // With a window extent of 1 and a viewport extent of 2, one logical unit spans two pixels. The
    // same 12 points at 96 dpi then come out as -(16/2) = -8.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 2);
    CFont scaled;
    ASSERT_TRUE(scaled.CreatePointFont(120, "Arial", &dc));
    scaled.GetLogFont(&lf);
    const int nDcDpi = dc.GetDeviceCaps(LOGPIXELSY);
    EXPECT_EQ(-(::MulDiv(nDcDpi, 120, 720) / 2), lf.lfHeight);
}

TEST(GdiObjects, BitmapsCreateLoadAndCopyTheirBits)
{
    const BYTE bits[4] = {0xA0, 0x00, 0x50, 0x00};   // 4 x 2 monochrome, rows padded to 16 bits
    CBitmap mono;
    ASSERT_TRUE(mono.CreateBitmap(4, 2, 1, 1, bits));
    BITMAP bm;
    // GetBitmap returns sizeof(BITMAP) when it fills the structure.
    ASSERT_EQ((int)sizeof(bm), mono.GetBitmap(&bm));
    EXPECT_EQ(4, bm.bmWidth);
    EXPECT_EQ(2, bm.bmHeight);
    EXPECT_EQ(1, bm.bmBitsPixel);
    BYTE out[4] = {0};
    // Two rows of two bytes each, because every row is padded to 16 bits, make 4 bytes.
    EXPECT_EQ(4u, mono.GetBitmapBits(sizeof(out), out));
    // Each row's four pixels lie in the high four bits of its first byte, so the mask drops the
    // padding bits.
    EXPECT_EQ(0xA0, out[0] & 0xF0);
    EXPECT_EQ(0x50, out[2] & 0xF0);
    const BYTE other[4] = {0xF0, 0, 0x00, 0};
    EXPECT_EQ(4u, mono.SetBitmapBits(sizeof(other), other));
    mono.GetBitmapBits(sizeof(out), out);
    EXPECT_EQ(0xF0, out[0] & 0xF0);
    EXPECT_EQ(0x00, out[2] & 0xF0);

    CBitmap fromResource;
    ASSERT_TRUE(fromResource.LoadBitmap(IDB_GDITEST_PATTERN));
    ASSERT_NE(0, fromResource.GetBitmap(&bm));
    EXPECT_EQ(4, bm.bmWidth);
    EXPECT_EQ(2, bm.bmHeight);
    CBitmap missing;
    // No bitmap resource carries this identifier. The load fails and leaves the wrapper empty.
    EXPECT_FALSE(missing.LoadBitmap(IDB_GDITEST_PATTERN + 1000));
    EXPECT_EQ(NULL, missing.m_hObject);

    CBitmap oem;
    const UINT nObmCheck = 32760;   // OBM_CHECK, declared only with OEMRESOURCE
    ASSERT_TRUE(oem.LoadOEMBitmap(nObmCheck));
    EXPECT_NE(0, oem.GetBitmap(&bm));
    EXPECT_GT(bm.bmWidth, 0);

    CDC screen;
    ASSERT_TRUE(screen.CreateCompatibleDC(NULL));
    CBitmap compatible;
    // The new bitmap gets the width and height asked for, whatever the DC's own bitmap is.
    ASSERT_TRUE(compatible.CreateCompatibleBitmap(&screen, 3, 5));
    compatible.GetBitmap(&bm);
    EXPECT_EQ(3, bm.bmWidth);
    EXPECT_EQ(5, bm.bmHeight);
    // Without a DC to be compatible with, creation is refused.
    EXPECT_FALSE(CBitmap().CreateCompatibleBitmap(NULL, 3, 5));
}

// Two overlapping 10 x 10 squares are combined in every mode. The result is checked by a point
// inside it, a point outside it and its bounding box. Copy, offset, reset and the polygon and
// ellipse shapes follow.
TEST(GdiObjects, RegionsCombineAndAnswerHitTests)
{
    CRgn a, b, result;
    ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
    ASSERT_TRUE(b.CreateRectRgn(5, 5, 15, 15));
    // CombineRgn writes into an existing region, so a wrapper with no region yet answers ERROR.
    EXPECT_EQ(ERROR, result.CombineRgn(&a, &b, RGN_OR)) << "the destination must exist first";
    ASSERT_TRUE(result.CreateRectRgn(0, 0, 0, 0));

    // nMode is the combine mode, ptIn must lie in the result, ptOut must not, and rcBox is the
    // expected bounding box.
    struct Case
    {
        int nMode;
        POINT ptIn;
        POINT ptOut;
        RECT rcBox;
    };
    // Here a is (0,0,10,10) and b is (5,5,15,15). AND keeps only the overlap (5,5,10,10). XOR
    // drops (7,7), which both squares cover, yet its bounding box still spans (0,0,15,15).
    const Case cases[] = {
        {RGN_AND, {7, 7}, {2, 2}, {5, 5, 10, 10}},
        {RGN_OR, {12, 12}, {12, 2}, {0, 0, 15, 15}},
        {RGN_DIFF, {2, 2}, {7, 7}, {0, 0, 10, 10}},
        {RGN_XOR, {12, 12}, {7, 7}, {0, 0, 15, 15}},
    };
    // The same result region is reused in every case, because each CombineRgn replaces its
    // contents.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nMode);
        EXPECT_NE(ERROR, result.CombineRgn(&a, &b, c.nMode));
        EXPECT_TRUE(result.PtInRegion(c.ptIn));
        EXPECT_FALSE(result.PtInRegion(c.ptOut));
        CRect rcBox;
        result.GetRgnBox(&rcBox);
        EXPECT_EQ(CRect(c.rcBox), rcBox);
    }

    CRgn copy;
    ASSERT_TRUE(copy.CreateRectRgn(0, 0, 0, 0));
    // CopyRgn answers the region's complexity, which is SIMPLEREGION for a single rectangle.
    EXPECT_EQ(SIMPLEREGION, copy.CopyRgn(&a));
    EXPECT_TRUE(copy.EqualRgn(&a));
    // Offsetting by (3,4) moves a's (0,0,10,10) to (3,4,13,14).
    EXPECT_EQ(SIMPLEREGION, copy.OffsetRgn(CPoint(3, 4)));
    EXPECT_FALSE(copy.EqualRgn(&a));
    CRect rcCopy;
    copy.GetRgnBox(&rcCopy);
    EXPECT_EQ(CRect(3, 4, 13, 14), rcCopy);
    CRect rcTouch(12, 13, 20, 20);
    CRect rcAway(14, 14, 20, 20);
    // Right and bottom edges are exclusive, so the copy covers x 3..12 and y 4..13. rcTouch shares
    // the pixel (12,13) with it, while rcAway starts at x 14 and shares none.
    EXPECT_TRUE(copy.RectInRegion(&rcTouch));
    EXPECT_FALSE(copy.RectInRegion(&rcAway));
    copy.SetRectRgn(CRect(1, 1, 2, 2));
    copy.GetRgnBox(&rcCopy);
    EXPECT_EQ(CRect(1, 1, 2, 2), rcCopy);

    const POINT triangle[] = {{0, 0}, {20, 0}, {0, 20}};
    CRgn poly;
    ASSERT_TRUE(poly.CreatePolygonRgn(triangle, 3, ALTERNATE));
    // The triangle holds the points with x + y below 20. (2,2) lies inside it, and (15,15), with a
    // sum of 30, lies outside.
    EXPECT_TRUE(poly.PtInRegion(2, 2));
    EXPECT_FALSE(poly.PtInRegion(15, 15));
    // A null point array is refused.
    EXPECT_FALSE(CRgn().CreatePolygonRgn(NULL, 3, ALTERNATE));

    CRgn ellipse;
    ASSERT_TRUE(ellipse.CreateEllipticRgn(0, 0, 20, 20));
    EXPECT_TRUE(ellipse.PtInRegion(10, 10));
    // (1,1) lies in the corner of the bounding square, outside the circle centred at (10,10).
    EXPECT_FALSE(ellipse.PtInRegion(1, 1));
}

TEST(GdiObjects, PaletteAnswersItsEntries)
{
    // LOGPALETTE declares a one-entry array. The three entries placed after it give palPalEntry
    // room for four.
    struct
    {
        LOGPALETTE header;
        PALETTEENTRY more[3];
    } pal;
    pal.header.palVersion = 0x300;
    pal.header.palNumEntries = 4;
    const PALETTEENTRY entries[4] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}};
    PALETTEENTRY* pDest = pal.header.palPalEntry;
    for (int i = 0; i < 4; ++i)
        pDest[i] = entries[i];

    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(&pal.header));
    // GetEntryCount answers the palNumEntries the palette was created with. An empty wrapper
    // answers 0.
    EXPECT_EQ(4, palette.GetEntryCount());
    PALETTEENTRY out[4];
    EXPECT_EQ(4u, palette.GetPaletteEntries(0, 4, out));
    EXPECT_EQ(255, out[1].peRed);
    EXPECT_EQ(255, out[3].peBlue);
    // The nearest entry is the closest colour. RGB(10,240,20) lies nearest the pure green at index
    // 2, and RGB(0,0,200) nearest the pure blue at index 3.
    EXPECT_EQ(2u, palette.GetNearestPaletteIndex(RGB(10, 240, 20)));
    EXPECT_EQ(3u, palette.GetNearestPaletteIndex(RGB(0, 0, 200)));
    EXPECT_EQ(0, CPalette().GetEntryCount());
}

// Every wrapper kind, created and destroyed by its wrapper more often than
// the GDI handle table holds objects.
TEST(GdiLeak, EveryWrapperKindFreesWhatItCreates)
{
    const POINT triangle[] = {{0, 0}, {8, 0}, {0, 8}};
    struct
    {
        LOGPALETTE header;
        PALETTEENTRY more[1];
    } pal = {{0x300, 2, {{0, 0, 0, 0}}}, {{255, 255, 255, 0}}};
    // Each cycle builds and destroys its wrapper inside the lambda, so only the destructor can
    // free what the cycle created.
    const struct
    {
        const char* pszKind;
        std::function<bool()> cycle;
    } kinds[] = {
        {"pen", [] { CPen p; return p.CreatePen(PS_SOLID, 2, RGB(1, 2, 3)) != FALSE; }},
        {"brush", [] { CBrush b; return b.CreateSolidBrush(RGB(1, 2, 3)) != FALSE; }},
        {"font", [] { CFont f; return f.CreatePointFont(80, "Tahoma") != FALSE; }},
        {"bitmap", [] { CBitmap b; return b.CreateBitmap(2, 2, 1, 32, NULL) != FALSE; }},
        {"region", [&triangle] { CRgn r; return r.CreatePolygonRgn(triangle, 3, WINDING) != FALSE; }},
        {"palette", [&pal] { CPalette p; return p.CreatePalette(&pal.header) != FALSE; }},
        {"temporary wrapper", [] {
             // The handle is made and deleted outside any wrapper. This cycle measures that
             // building a temporary for it leaves no GDI object behind.
             HBRUSH h = ::CreateSolidBrush(RGB(5, 5, 5));
             bool bOk = h != NULL && CBrush::FromHandle(h) != NULL;
             ::DeleteObject(h);
             return bOk;
         }},
    };
    for (const auto& kind : kinds)
        EXPECT_TRUE(RunsWithoutGdiLeak(kind.cycle)) << kind.pszKind;
}

// The measure itself: a cycle that keeps one brush is caught (the brushes
// are freed afterwards so later tests still run).
TEST(GdiLeak, CatchesOneObjectLeakedPerCycle)
{
    std::vector<HBRUSH> leaked;
    // Room is reserved for one kept brush per cycle.
    leaked.reserve(kGdiLeakCycles);
    ::testing::AssertionResult result = RunsWithoutGdiLeak([&leaked] {
        HBRUSH h = ::CreateSolidBrush(RGB(1, 1, 1));
        if (h == NULL)
            return false;
        leaked.push_back(h);
        return true;
    });
    for (HBRUSH h : leaked)
        ::DeleteObject(h);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string::npos, std::string(result.message()).find("GDI objects grew")) << result.message();

    int nCalls = 0;
    // The lambda succeeds on calls 1 to 9 and fails on call 10. Of the 20 cycles asked for,
    // exactly 10 therefore run.
    EXPECT_FALSE(RunsWithoutGdiLeak([&nCalls] { return ++nCalls < 10; }, 20));
    EXPECT_EQ(10, nCalls) << "the run stops at the first failed cycle";
}

// A cycle that keeps one popup menu is reported as leaking user objects. The menus are destroyed
// again afterwards.
TEST(GdiLeak, CatchesOneMenuLeakedPerCycle)
{
    std::vector<HMENU> leaked;
    leaked.reserve(kUserLeakCycles);
    ::testing::AssertionResult result = RunsWithoutUserLeak([&leaked] {
        HMENU h = ::CreatePopupMenu();
        if (h == NULL)
            return false;
        leaked.push_back(h);
        return true;
    });
    for (HMENU h : leaked)
        ::DestroyMenu(h);
    EXPECT_FALSE(result);
    // The run ended before all kUserLeakCycles cycles had pushed a menu.
    EXPECT_LT(leaked.size(), (size_t)kUserLeakCycles);
}

// A window left behind after three cycles is caught. A cycle that destroys its parent window
// passes, because that destroys the child with it.
TEST(GdiLeak, CatchesAWindowLeftBehind)
{
    std::vector<HWND> leaked;
    ::testing::AssertionResult result = RunsWithoutWindowLeak(
        [&leaked] {
            // The window is a hidden 1 x 1 STATIC popup, so creating it shows nothing on screen.
            HWND h = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, NULL, NULL, NULL, NULL);
            if (h == NULL)
                return false;
            leaked.push_back(h);
            return true;
        },
        3);
    for (HWND h : leaked)
        ::DestroyWindow(h);
    EXPECT_FALSE(result);
    EXPECT_TRUE(RunsWithoutWindowLeak([] {
        HWND h = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, NULL, NULL, NULL, NULL);
        HWND hChild = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 1, 1, h, NULL, NULL, NULL);
        // The cycle counts as failed if either window was not created.
        bool bOk = h != NULL && hChild != NULL;
        ::DestroyWindow(h);
        return bOk;
    }));
}
