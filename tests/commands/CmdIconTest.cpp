// CExtCmdIcon: reading bitmaps and system icons, the state pictures the
// themes generate, drawing, the made-up icons, scaling and archiving.
#include "CmdTestSupport.h"
#include "Dib.h"
#include <gtest/gtest.h>
#include <cstdlib>

namespace
{
// Magenta is the colour passed as transparent when bitmaps are read.
const COLORREF kMagenta = RGB(255, 0, 255);

// Compares channel by channel within tol, for blended colours where rounding may land one off;
// with tol 1, RGB(63,63,63) and RGB(64,63,62) count as near.
bool Near(COLORREF a, COLORREF b, int tol = 1)
{
    return std::abs((int)GetRValue(a) - (int)GetRValue(b)) <= tol &&
           std::abs((int)GetGValue(a) - (int)GetGValue(b)) <= tol &&
           std::abs((int)GetBValue(a) - (int)GetBValue(b)) <= tol;
}

// True when every pixel of the picture has alpha a.
bool AllAlpha(const CExtBitmap& bmp, BYTE a)
{
    // Stops at the first pixel whose alpha differs; a picture with no pixels counts as all a.
    for (int y = 0; y < bmp.GetHeight(); y++)
        for (int x = 0; x < bmp.GetWidth(); x++)
            if (PixelOf(bmp, x, y).a != a)
                return false;
    return true;
}
} // namespace

TEST(CmdIconBitmap, MagentaBecomesTransparentAndTheHandleIsDeleted)
{
    CExtCmdIcon icon;
    EXPECT_TRUE(icon.IsEmpty());
    // The 24-bit test picture has magenta and white areas and a black square, which the checks in
    // this file rely on.
    HBITMAP h = MakeBitmap24(16, 16, TestPictureColor);
    // With the last argument false the icon disposes of the handle itself, as the GetObjectA check
    // below proves.
    ASSERT_TRUE(icon.AssignFromHBITMAP(h, kMagenta, NULL, false));
    BITMAP bm;
    EXPECT_EQ(0, ::GetObjectA(h, sizeof(bm), &bm)) << "the handle is deleted";
    ASSERT_FALSE(icon.IsEmpty());
    EXPECT_EQ(16, icon.GetSize().cx);
    EXPECT_EQ(16, icon.GetSize().cy);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
        {
            const Bgra p = PixelOf(icon.m_bmpNormal, x, y);
            const COLORREF clr = TestPictureColor(x, y);
            // Magenta pixels end with alpha 0; every other pixel is opaque with its colour
            // unchanged.
            ASSERT_EQ(clr == kMagenta ? 0 : 255, p.a) << x << "," << y;
            if (clr != kMagenta)
            {
                ASSERT_EQ(clr, ColorOf(p)) << x << "," << y;
            }
        }
}

TEST(CmdIconBitmap, PartsKeptHandlesAndFailures)
{
    CExtCmdIcon icon;
    // A NULL handle fails and leaves the icon empty.
    EXPECT_FALSE(icon.AssignFromHBITMAP(NULL, kMagenta, NULL, false));
    EXPECT_TRUE(icon.IsEmpty());

    // A part of the bitmap, handle kept, no transparent colour: opaque.
    HBITMAP h = MakeBitmap24(16, 16, TestPictureColor);
    const RECT rcPart = {10, 10, 14, 14};
    // The rectangle 10..14 takes a 4 by 4 part; (COLORREF)-1 names no transparent colour, so every
    // pixel is opaque; true keeps the handle, which the test deletes itself at the end.
    ASSERT_TRUE(icon.AssignFromHBITMAP(h, (COLORREF)-1, &rcPart, true));
    EXPECT_EQ(4, icon.GetSize().cx);
    // The part's first pixel is the source's (10,10), which the test picture has white.
    EXPECT_EQ(RGB(255, 255, 255), ColorOf(PixelOf(icon.m_bmpNormal, 0, 0)));
    EXPECT_TRUE(AllAlpha(icon.m_bmpNormal, 255));

    // A part outside the bitmap fails, leaves the icon empty and the handle alone.
    const RECT rcOutside = {20, 20, 30, 30};
    // A part lying outside the 16 by 16 source fails and also empties the icon that held the 4 by
    // 4 part.
    EXPECT_FALSE(icon.AssignFromHBITMAP(h, kMagenta, &rcOutside, false));
    EXPECT_TRUE(icon.IsEmpty());
    BITMAP bm;
    EXPECT_NE(0, ::GetObjectA(h, sizeof(bm), &bm));
    ::DeleteObject(h);
}

TEST(CmdIconBitmap, ThirtyTwoBitBitmapsKeepTheirAlphaOrAreOpaqueWithoutIt)
{
    CExtCmdIcon icon;
    // Alpha is x * 60, so the pixel in column 2 keeps 120.
    ASSERT_TRUE(icon.AssignFromHBITMAP(MakeBitmap32(4, 4, [](int x, int) { return Bgra{10, 20, 30, (BYTE)(x * 60)}; })));
    EXPECT_EQ(120, PixelOf(icon.m_bmpNormal, 2, 1).a);
    // GDI drawing leaves alpha 0 everywhere: such a bitmap has no alpha.
    ASSERT_TRUE(icon.AssignFromHBITMAP(MakeBitmap32(4, 4, [](int, int) { return Bgra{10, 20, 30, 0}; })));
    EXPECT_TRUE(AllAlpha(icon.m_bmpNormal, 255));
}

// --- system icons -----------------------------------------------------------------

namespace
{
// A 16 by 16 icon from a 32-bit colour bitmap with alpha (its mask all 0).
HICON MakeAlphaIcon()
{
    // Blue is x * 16, green y * 16, red 200; alpha is 0 in columns 0 to 3 and x * 16 + 15
    // elsewhere, so pixel (8,3) is Bgra{128, 48, 200, 143}.
    HBITMAP hColor = MakeBitmap32(16, 16, [](int x, int y) {
        return Bgra{(BYTE)(x * 16), (BYTE)(y * 16), 200, (BYTE)(x < 4 ? 0 : x * 16 + 15)};
    });
    // An all-zero AND mask hides nothing, so only the colour bitmap's alpha can make pixels
    // transparent.
    const WORD maskBits[16] = {};
    HBITMAP hMask = ::CreateBitmap(16, 16, 1, 1, maskBits);
    ICONINFO info = {TRUE, 0, 0, hMask, hColor};
    // The icon holds copies of the two bitmaps, so both can be deleted right after.
    HICON hIcon = ::CreateIconIndirect(&info);
    ::DeleteObject(hColor);
    ::DeleteObject(hMask);
    return hIcon;
}

// A monochrome 16 by 16 icon: transparent left half (AND 1), black top
// right quarter, white bottom right quarter.
HICON MakeMaskOnlyIcon()
{
    // Each 16-pixel row of a 1-bit mask takes two bytes, the most significant bit being the
    // leftmost pixel.
    BYTE andBits[16 * 2], xorBits[16 * 2];
    for (int y = 0; y < 16; y++)
    {
        andBits[2 * y] = 0xFF; // columns 0-7
        andBits[2 * y + 1] = 0x00;
        xorBits[2 * y] = 0x00;
        // The XOR byte of columns 8 to 15 is 0 (black) in rows 0 to 7 and 0xFF (white) in rows 8
        // to 15.
        xorBits[2 * y + 1] = y < 8 ? 0x00 : 0xFF;
    }
    return ::CreateIcon(::GetModuleHandleA(NULL), 16, 16, 1, 1, andBits, xorBits);
}
} // namespace

TEST(CmdIconHicon, AlphaOfAThirtyTwoBitIconIsKept)
{
    // The third argument chooses between reading through an image list and reading the plain
    // bitmaps; both are checked on a fresh icon.
    for (bool bPlain : {false, true})
    {
        SCOPED_TRACE(bPlain ? "plain bitmaps" : "image list");
        HICON hIcon = MakeAlphaIcon();
        ASSERT_NE(nullptr, hIcon);
        CExtCmdIcon icon;
        icon.AssignFromHICON(hIcon, false, bPlain);
        ICONINFO info;
        // With the second argument false the icon destroys the handle, so GetIconInfo fails on it.
        EXPECT_FALSE(::GetIconInfo(hIcon, &info)) << "the handle is destroyed";
        ASSERT_EQ(16, icon.GetSize().cx);
        ASSERT_EQ(16, icon.GetSize().cy);
        const Bgra p = PixelOf(icon.m_bmpNormal, 8, 3);
        EXPECT_EQ(200, p.r);
        EXPECT_EQ(48, p.g);
        EXPECT_EQ(128, p.b);
        if (bPlain)
        {
            // The mask alone decides: all opaque.
            EXPECT_TRUE(AllAlpha(icon.m_bmpNormal, 255));
        }
        else
        {
            // Column 8 gives 8 * 16 + 15 = 143, and column 1 lies in the alpha-0 band.
            EXPECT_EQ(8 * 16 + 15, p.a);
            EXPECT_EQ(0, PixelOf(icon.m_bmpNormal, 1, 1).a);
        }
    }
}

TEST(CmdIconHicon, MonochromeIconTakesItsImageAndMask)
{
    HICON hIcon = MakeMaskOnlyIcon();
    ASSERT_NE(nullptr, hIcon);
    CExtCmdIcon icon;
    // With true the handle is kept and stays valid, so the test frees it and the mask bitmap
    // GetIconInfo gave back.
    icon.AssignFromHICON(hIcon, true);
    EXPECT_EQ(16, icon.GetSize().cx);
    EXPECT_EQ(16, icon.GetSize().cy);
    // The left half is transparent whatever its XOR bits; on the right the XOR bits give black
    // above and white below.
    EXPECT_EQ(0, PixelOf(icon.m_bmpNormal, 3, 3).a);
    EXPECT_EQ(0, PixelOf(icon.m_bmpNormal, 3, 12).a);
    EXPECT_EQ((Bgra{0, 0, 0, 255}), PixelOf(icon.m_bmpNormal, 12, 3));
    EXPECT_EQ((Bgra{255, 255, 255, 255}), PixelOf(icon.m_bmpNormal, 12, 12));
    ICONINFO info;
    ASSERT_TRUE(::GetIconInfo(hIcon, &info)) << "kept";
    ::DeleteObject(info.hbmMask);
    ::DestroyIcon(hIcon);

    // A NULL handle empties the icon.
    icon.AssignFromHICON(NULL, false);
    EXPECT_TRUE(icon.IsEmpty());
}

TEST(CmdIconHicon, ColourIconWithoutAlphaTakesItsTransparencyFromTheMask)
{
    // A 24-bit colour bitmap: red; the mask makes the top half transparent.
    HBITMAP hColor = MakeBitmap24(16, 16, [](int, int) { return RGB(255, 0, 0); });
    WORD maskBits[16];
    for (int y = 0; y < 16; y++)
        maskBits[y] = y < 8 ? 0xFFFF : 0x0000;
    HBITMAP hMask = ::CreateBitmap(16, 16, 1, 1, maskBits);
    ICONINFO info = {TRUE, 0, 0, hMask, hColor};
    HICON hIcon = ::CreateIconIndirect(&info);
    ::DeleteObject(hColor);
    ::DeleteObject(hMask);
    ASSERT_NE(nullptr, hIcon);
    for (bool bPlain : {false, true})
    {
        SCOPED_TRACE(bPlain ? "plain bitmaps" : "image list");
        CExtCmdIcon icon;
        icon.AssignFromHICON(hIcon, true, bPlain);
        ASSERT_EQ(16, icon.GetSize().cx);
        EXPECT_EQ(0, PixelOf(icon.m_bmpNormal, 4, 3).a);
        // Red in Bgra order is {0, 0, 255, 255}.
        EXPECT_EQ((Bgra{0, 0, 255, 255}), PixelOf(icon.m_bmpNormal, 4, 12));
    }
    ::DestroyIcon(hIcon);
}

TEST(CmdIconHicon, ExtractedIconReadsBackWithTransparencyAndSystemGreys)
{
    CExtCmdIcon empty;
    // An empty icon yields no handle.
    EXPECT_EQ(nullptr, empty.ExtractHICON());

    CExtCmdIcon icon;
    MakeTestIcon(icon);
    for (bool bMap : {false, true})
    {
        // With bMap true the test picture's 0x80 and 0xC0 greys, at (1,15) and (2,15), come back
        // as the system shadow and face colours; with false they come back unchanged.
        HICON hIcon = icon.ExtractHICON(bMap);
        ASSERT_NE(nullptr, hIcon);
        CExtCmdIcon back;
        back.AssignFromHICON(hIcon, false);
        ASSERT_EQ(16, back.GetSize().cx);
        EXPECT_EQ(0, PixelOf(back.m_bmpNormal, 0, 0).a);
        EXPECT_EQ((Bgra{0, 0, 0, 255}), PixelOf(back.m_bmpNormal, 5, 5));
        EXPECT_EQ(RGB(255, 0, 0), ColorOf(PixelOf(back.m_bmpNormal, 0, 15)));
        EXPECT_EQ(bMap ? ::GetSysColor(COLOR_3DSHADOW) : RGB(0x80, 0x80, 0x80),
                  ColorOf(PixelOf(back.m_bmpNormal, 1, 15)));
        EXPECT_EQ(bMap ? ::GetSysColor(COLOR_3DFACE) : RGB(0xC0, 0xC0, 0xC0),
                  ColorOf(PixelOf(back.m_bmpNormal, 2, 15)));
    }
    // Another transparent colour: black goes too.
    HICON hIcon = icon.ExtractHICON(false, RGB(0, 0, 0));
    CExtCmdIcon back;
    back.AssignFromHICON(hIcon, false);
    EXPECT_EQ(0, PixelOf(back.m_bmpNormal, 5, 5).a);
}

TEST(CmdIconBitmap, ExtractedBitmapUsesABackgroundThePictureLacks)
{
    struct Case
    {
        std::vector<COLORREF> used; // colours of the first pixels
        COLORREF clrExpected;
    };
    // The background is the first candidate of magenta, green, silver 192, then 0x000001, 0x000002
    // and so on, that the picture does not use; the last case uses magenta, green, silver, 1, 2
    // and black, so 0x000003 is chosen.
    const Case cases[] = {
        {{RGB(0, 0, 0)}, kMagenta},
        {{kMagenta}, RGB(0, 255, 0)},
        {{kMagenta, RGB(0, 255, 0)}, RGB(192, 192, 192)},
        {{kMagenta, RGB(0, 255, 0), RGB(192, 192, 192)}, 0x000001},
        {{kMagenta, RGB(0, 255, 0), RGB(192, 192, 192), 0x000001, 0x000002, 0}, 0x000003},
    };
    for (const Case& c : cases)
    {
        CExtCmdIcon icon;
        SetPicture(icon.m_bmpNormal, 8, 1, [&c](int x, int) {
            // Columns past the list repeat its first colour, so the picture holds exactly the
            // listed colours.
            const COLORREF clr = c.used[(size_t)x < c.used.size() ? x : 0];
            return Bgra{GetBValue(clr), GetGValue(clr), GetRValue(clr), 255};
        });
        const BYTE transparent[4] = {0, 0, 0, 0};
        // Column 7 is made fully transparent, so the extracted bitmap must show the chosen
        // background there.
        icon.m_bmpNormal.SetPixelRGBA(7, 0, transparent);
        HBITMAP hBitmap = NULL;
        COLORREF clrBack = CLR_INVALID;
        ASSERT_TRUE(icon.ExtractHBITMAP(hBitmap, clrBack));
        EXPECT_EQ(c.clrExpected, clrBack);
        CExtBitmap back;
        ASSERT_TRUE(back.FromBitmap(hBitmap));
        ::DeleteObject(hBitmap);
        EXPECT_EQ(c.used[0], ColorOf(PixelOf(back, 0, 0)));
        EXPECT_EQ(clrBack, ColorOf(PixelOf(back, 7, 0))) << "the background shows where the picture is transparent";
    }
    CExtCmdIcon empty;
    HBITMAP hBitmap = NULL;
    COLORREF clrBack = 0;
    // An empty icon fails and leaves the handle NULL.
    EXPECT_FALSE(empty.ExtractHBITMAP(hBitmap, clrBack));
    EXPECT_EQ(nullptr, hBitmap);
}

// --- generated state pictures -----------------------------------------------------

TEST(CmdIconDisabled, OfficeXpMakesAFlatGreySilhouetteAtHalfAlpha)
{
    CExtPaintManagerXP pm;
    CExtCmdIcon icon;
    MakeTestIcon(icon);
    // The disabled picture is generated on demand into m_bmpDisabled and returned by reference.
    const CExtBitmap& bmp = icon.GetStatePicture(CExtCmdIcon::PAINT_DISABLED, &pm);
    ASSERT_EQ(&icon.m_bmpDisabled, &bmp);
    // A generated picture sets no OWN flag, so the flags stay 0.
    EXPECT_EQ(0u, icon.GetFlags()) << "a generated picture is not the icon's own";
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
        {
            const COLORREF clr = TestPictureColor(x, y);
            const Bgra p = PixelOf(bmp, x, y);
            // White and magenta areas become fully transparent; every other pixel becomes grey 127
            // at alpha 127.
            if (clr == kMagenta || clr == RGB(255, 255, 255))
                ASSERT_EQ(0, p.a) << x << "," << y;
            else
                ASSERT_EQ((Bgra{127, 127, 127, 127}), p) << x << "," << y;
        }

    // Drawn over black and over white: the half-transparent grey blends in,
    // the white and magenta areas leave the background alone.
    for (COLORREF clrBack : {RGB(0, 0, 0), RGB(255, 255, 255)})
    {
        CTestDib dib(20, 20, clrBack);
        icon.Paint(&pm, dib.GetSafeHdc(), 2, 2, -1, -1, CExtCmdIcon::PAINT_DISABLED);
        // Grey 127 at alpha 127 over black is about 127 * 127 / 255 = 63; over white about 63 +
        // 255 * 128 / 255 = 191.
        const COLORREF clrGrey = clrBack == 0 ? RGB(63, 63, 63) : RGB(191, 191, 191);
        EXPECT_TRUE(Near(clrGrey, dib.GetPixel(2 + 5, 2 + 5))) << std::hex << dib.GetPixel(7, 7);
        // (11,11) is white and (0,0) magenta in the picture, so they leave the background; (1,1)
        // lies outside the icon drawn at (2,2).
        EXPECT_EQ(clrBack, dib.GetPixel(2 + 11, 2 + 11));
        EXPECT_EQ(clrBack, dib.GetPixel(2 + 0, 2 + 0));
        EXPECT_EQ(clrBack, dib.GetPixel(1, 1));
    }
}

TEST(CmdIconDisabled, BaseThemeGreysAndKeepsAQuarterOfTheAlpha)
{
    CExtPaintManager pm;
    CExtCmdIcon icon;
    MakeTestIcon(icon);
    const CExtBitmap& bmp = icon.GetStatePicture(CExtCmdIcon::PAINT_DISABLED, &pm);
    // The base theme gives red the grey 51 (0.2 of 255) and a quarter of alpha 255, which is 63.
    EXPECT_EQ((Bgra{51, 51, 51, 63}), PixelOf(bmp, 0, 15)) << "red: 0.2 of 255";
    EXPECT_EQ((Bgra{255, 255, 255, 63}), PixelOf(bmp, 11, 11)) << "white stays";
    EXPECT_EQ(0, PixelOf(bmp, 15, 0).a);
}

TEST(CmdIconDisabled, WithoutAPaintManagerTheFaceColourTintsAHalfTransparentCopy)
{
    CExtCmdIcon icon;
    MakeTestIcon(icon);
    // Without a paint manager a half-transparent copy is still made: opaque pixels get alpha 127,
    // transparent ones stay 0.
    const CExtBitmap& bmp = icon.GetStatePicture(CExtCmdIcon::PAINT_DISABLED, NULL);
    ASSERT_EQ(&icon.m_bmpDisabled, &bmp);
    EXPECT_EQ(127, PixelOf(bmp, 5, 5).a);
    EXPECT_EQ(0, PixelOf(bmp, 0, 0).a);
    double H = 0, S = 0, L = 0;
    CExtPaintManager::RGBtoHLS(::GetSysColor(COLOR_3DFACE), H, S, L);
    // The white pixel's expected colour is derived from the system face colour through RGBtoHLS
    // and HLStoRGB.
    EXPECT_EQ(CExtPaintManager::HLStoRGB(H, 1.0, S), ColorOf(PixelOf(bmp, 11, 11)));
}

TEST(CmdIconDisabled, OwnDisabledPictureSurvivesThemesAndSystemChanges)
{
    CExtPaintManagerXP pm;
    CExtCmdIcon icon;
    MakeTestIcon(icon);
    SetPicture(icon.m_bmpDisabled, 16, 16, [](int, int) { return Bgra{1, 2, 3, 200}; });
    icon.m_dwFlags |= CExtCmdIcon::CMDICONF_OWN_DISABLED;
    // An icon with its own disabled picture is refused, as is a NULL icon.
    EXPECT_FALSE(pm.CreateDisabledIconPicture(&icon));
    EXPECT_FALSE(pm.CreateDisabledIconPicture(NULL));

    // Neither these resets and system-change notifications nor generating without a manager touch
    // a picture the icon owns.
    icon.OnThemeInstalled();
    icon.ResetGeneratedPictures();
    icon.OnSystemColorsChanged(&pm);
    icon.OnSettingsChanged(&pm, 0, NULL);
    icon.OnDisplayModeChanged(&pm, 32, 800, 600);
    icon.OnVisualThemeChanged(&pm, 0, 0);
    icon.GenerateStatePictures(NULL);
    EXPECT_EQ((Bgra{1, 2, 3, 200}), PixelOf(icon.GetStatePicture(CExtCmdIcon::PAINT_DISABLED, &pm), 4, 4));

    // A generated picture goes with the next theme and comes back when drawn.
    CExtCmdIcon other;
    MakeTestIcon(other);
    // A generated disabled picture, unlike an owned one, is emptied by a theme install and made
    // again by a settings change.
    other.GenerateStatePictures(&pm);
    EXPECT_FALSE(other.m_bmpDisabled.IsEmpty());
    other.OnThemeInstalled();
    EXPECT_TRUE(other.m_bmpDisabled.IsEmpty());
    other.OnSettingsChanged(&pm, 0, NULL);
    EXPECT_FALSE(other.m_bmpDisabled.IsEmpty()) << "system changes generate it again";
}

// --- drawing ------------------------------------------------------------------------

TEST(CmdIconPaint, StatesExtentsAndNothingToDraw)
{
    CExtPaintManagerXP pm;
    CExtCmdIcon icon;
    MakeTestIcon(icon);
    struct Case
    {
        const char* name;
        int cx, cy, state;
        bool bEmptyIcon;
        int nBlackExpected; // black pixels drawn (the 8 by 8 square, scaled)
    };
    // -1 means the icon's own size; the 8 by 8 black square is 64 pixels, 256 when both sides
    // double, 128 when only the width does.
    const Case cases[] = {
        {"normal at its own size", -1, -1, CExtCmdIcon::PAINT_NORMAL, false, 64},
        {"hot without own picture", -1, -1, CExtCmdIcon::PAINT_HOT, false, 64},
        {"pressed without own picture", -1, -1, CExtCmdIcon::PAINT_PRESSED, false, 64},
        {"stretched to 32", 32, 32, CExtCmdIcon::PAINT_NORMAL, false, 256},
        {"own height, double width", 32, -1, CExtCmdIcon::PAINT_NORMAL, false, 128},
        {"invisible", -1, -1, CExtCmdIcon::PAINT_INVISIBLE, false, 0},
        {"zero width", 0, 16, CExtCmdIcon::PAINT_NORMAL, false, 0},
        {"zero height", 16, 0, CExtCmdIcon::PAINT_NORMAL, false, 0},
        {"empty icon", -1, -1, CExtCmdIcon::PAINT_NORMAL, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTestDib dib(40, 40, RGB(0, 128, 0));
        CExtCmdIcon empty;
        CExtCmdIcon& target = c.bEmptyIcon ? empty : icon;
        // Hot and pressed without own pictures draw the normal picture; the invisible state, a
        // zero extent and an empty icon draw nothing.
        target.Paint(&pm, dib.GetSafeHdc(), 4, 4, c.cx, c.cy, c.state);
        const RECT rcAll = {0, 0, 40, 40};
        EXPECT_EQ(c.nBlackExpected, dib.CountPixels(rcAll, RGB(0, 0, 0)));
        if (c.nBlackExpected == 0)
        {
            EXPECT_TRUE(dib.IsFilled(rcAll, RGB(0, 128, 0)));
        }
        else
        {
            // The icon is drawn at (4,4), whose transparent corner pixel leaves the green
            // background.
            EXPECT_EQ(RGB(0, 128, 0), dib.GetPixel(4, 4)) << "transparent corner";
            EXPECT_EQ(RGB(0, 0, 0), dib.GetPixel(13, 11)) << "inside the black square at every size";
        }
    }
    // A NULL device context draws nothing and does not fail.
    icon.Paint(&pm, NULL, 0, 0); // no DC: nothing happens
}

TEST(CmdIconPaint, OwnHotPictureIsDrawnWhenHot)
{
    CExtCmdIcon icon;
    MakeTestIcon(icon);
    // An own hot picture of pure red, with the OWN_HOT flag so it is used.
    SetPicture(icon.m_bmpHot, 16, 16, [](int, int) { return Bgra{0, 0, 255, 255}; });
    icon.m_dwFlags |= CExtCmdIcon::CMDICONF_OWN_HOT;
    CTestDib dib(16, 16, RGB(0, 128, 0));
    icon.Paint(NULL, dib.GetSafeHdc(), 0, 0, -1, -1, CExtCmdIcon::PAINT_HOT);
    EXPECT_TRUE(dib.IsFilled({0, 0, 16, 16}, RGB(255, 0, 0)));
    icon.Paint(NULL, dib.GetSafeHdc(), 0, 0, -1, -1, CExtCmdIcon::PAINT_PRESSED);
    // Pressed has no own picture here, so the normal picture is drawn, black at (5,5).
    EXPECT_EQ(RGB(0, 0, 0), dib.GetPixel(5, 5)) << "pressed: the normal picture";
}

TEST(CmdIconPaint, RaisedShadowIsMidGreyWithTheIconsAlpha)
{
    CExtCmdIcon icon;
    // Column 0 is red, the others dark; alpha is 255, 255, 0 and 128.
    SetPicture(icon.m_bmpNormal, 4, 1, [](int x, int) {
        const BYTE alpha[4] = {255, 255, 0, 128};
        return Bgra{0, 0, (BYTE)(x == 0 ? 255 : 20), alpha[x]};
    });
    for (COLORREF clr : {RGB(255, 0, 0), RGB(0, 0, 255)})
    {
        CTestDib dib(6, 3, RGB(0, 0, 0));
        icon.PaintRaisedShadow(NULL, dib.GetSafeHdc(), clr, 1, 1);
        // Opaque pixels become grey 127 whatever their colour or the colour passed; alpha 0 leaves
        // black; alpha 128 gives about 127 * 128 / 255 = 63.
        EXPECT_EQ(RGB(127, 127, 127), dib.GetPixel(1, 1));
        EXPECT_EQ(RGB(127, 127, 127), dib.GetPixel(2, 1));
        EXPECT_EQ(RGB(0, 0, 0), dib.GetPixel(3, 1));
        EXPECT_TRUE(Near(RGB(63, 63, 63), dib.GetPixel(4, 1)));
        EXPECT_EQ(RGB(0, 0, 0), dib.GetPixel(0, 1));
    }
    CTestDib dib(6, 3, RGB(0, 0, 0));
    // A zero width draws nothing at all.
    icon.PaintRaisedShadow(NULL, dib.GetSafeHdc(), 0, 1, 1, 0, -1);
    EXPECT_TRUE(dib.IsFilled({0, 0, 6, 3}, RGB(0, 0, 0))) << "zero width";
    EXPECT_EQ((Bgra{0, 0, 255, 255}), PixelOf(icon.m_bmpNormal, 0, 0)) << "the icon itself is unchanged";
}

TEST(CmdIconPaint, MonochromeTakesTheHueOfTheColour)
{
    CExtCmdIcon icon;
    SetPicture(icon.m_bmpNormal, 3, 1, [](int x, int) {
        const COLORREF clr[3] = {RGB(102, 102, 102), RGB(255, 0, 0), RGB(0, 0, 0)};
        return Bgra{GetBValue(clr[x]), GetGValue(clr[x]), GetRValue(clr[x]), (BYTE)(x == 2 ? 0 : 255)};
    });
    CTestDib dib(3, 1, RGB(0, 255, 0));
    icon.PaintMonochrome(NULL, dib.GetSafeHdc(), RGB(255, 0, 0), 0, 0);
    // Grey 102 is lightness 0.4: pure red at that lightness is RGB(204,0,0);
    // red's grey is 51, lightness 0.2.
    EXPECT_EQ(RGB(204, 0, 0), dib.GetPixel(0, 0));
    EXPECT_EQ(RGB(102, 0, 0), dib.GetPixel(1, 0));
    // The third pixel has alpha 0 and leaves the green background.
    EXPECT_EQ(RGB(0, 255, 0), dib.GetPixel(2, 0));
}

TEST(CmdIconPaint, EngravedDrawsALighterCopyOnePixelDownRight)
{
    CExtCmdIcon icon;
    SetPicture(icon.m_bmpNormal, 2, 2, [](int x, int y) { return Bgra{0, 0, 0, (BYTE)(x == 0 && y == 0 ? 255 : 0)}; });
    CTestDib dib(4, 4, RGB(0, 0, 255));
    // Only pixel (0,0) is opaque, so the two copies land at (1,1) and (2,2) and (1,2) keeps the
    // blue background.
    icon.PaintEngraved(NULL, dib.GetSafeHdc(), RGB(0, 0, 0), 1, 1);
    const COLORREF clrA = dib.GetPixel(1, 1), clrB = dib.GetPixel(2, 2);
    EXPECT_NE(RGB(0, 0, 255), clrA);
    EXPECT_NE(RGB(0, 0, 255), clrB);
    EXPECT_GT(GetRValue(clrB), GetRValue(clrA)) << "the lower copy is lighter";
    EXPECT_EQ(RGB(0, 0, 255), dib.GetPixel(1, 2));
}

// --- made-up icons --------------------------------------------------------------------

TEST(CmdIconMade, CheckMarkAndRadioBulletOnATransparentBackground)
{
    CExtPaintManagerXP pm;
    CExtCmdIcon icon;
    // A zero width or a height of -1 fails.
    EXPECT_FALSE(icon.CreateCheckMarkIcon(&pm, RGB(0, 0, 0), (COLORREF)-1, 0, 16));
    EXPECT_FALSE(icon.CreateCheckMarkIcon(&pm, RGB(0, 0, 0), (COLORREF)-1, 16, -1));

    // A magenta mark: the background colour becomes RGB(128,255,128).
    ASSERT_TRUE(icon.CreateCheckMarkIcon(&pm, kMagenta, (COLORREF)-1, 16, 16));
    EXPECT_EQ(16, icon.GetSize().cx);
    // Mark origin (16 / 2 - 3, 16 / 2 - 3) = (5, 5): the tick's first column
    // covers rows 7 and 8, its edge row 9 in the inverse colour.
    EXPECT_EQ((Bgra{255, 0, 255, 255}), PixelOf(icon.m_bmpNormal, 5, 7));
    EXPECT_EQ((Bgra{255, 0, 255, 255}), PixelOf(icon.m_bmpNormal, 5, 8));
    // The edge row below the tick is drawn opaque in magenta's inverse, green.
    EXPECT_EQ(255, PixelOf(icon.m_bmpNormal, 5, 9).a);
    EXPECT_EQ(RGB(0, 255, 0), ColorOf(PixelOf(icon.m_bmpNormal, 5, 9)));
    // Outside the mark, such as the corner and the row above the tick, the icon is transparent.
    EXPECT_EQ(0, PixelOf(icon.m_bmpNormal, 0, 0).a);
    EXPECT_EQ(0, PixelOf(icon.m_bmpNormal, 5, 6).a);

    // The default mark colour is the theme's text colour.
    ASSERT_TRUE(icon.CreateRadioBulletIcon(&pm, (COLORREF)-1, (COLORREF)-1, 16, 16));
    const Bgra center = PixelOf(icon.m_bmpNormal, 7, 7);
    EXPECT_EQ(255, center.a);
    EXPECT_EQ(pm.GetColor(CExtPaintManager::CLR_TEXT_NORMAL), ColorOf(center));
    EXPECT_EQ(0, PixelOf(icon.m_bmpNormal, 1, 1).a);
    EXPECT_EQ(0, PixelOf(icon.m_bmpNormal, 14, 14).a);
}

TEST(CmdIconMade, BlankIsFullyTransparent)
{
    CExtCmdIcon icon;
    // A zero width fails; any positive size gives fully transparent pixels, whether or not a
    // colour is passed.
    EXPECT_FALSE(icon.CreateBlank(NULL, (COLORREF)-1, 0, 5));
    ASSERT_TRUE(icon.CreateBlank(NULL, (COLORREF)-1, 24, 12));
    EXPECT_EQ(24, icon.GetSize().cx);
    EXPECT_EQ(12, icon.GetSize().cy);
    EXPECT_TRUE(AllAlpha(icon.m_bmpNormal, 0));
    ASSERT_TRUE(icon.CreateBlank(NULL, RGB(1, 2, 3), 4, 4));
    EXPECT_TRUE(AllAlpha(icon.m_bmpNormal, 0));
}

// --- copying, scaling, archiving ------------------------------------------------------

TEST(CmdIconCopy, CopiesCarryOwnPicturesOnly)
{
    CExtPaintManagerXP pm;
    CExtCmdIcon icon;
    MakeTestIcon(icon);
    SetPicture(icon.m_bmpPressed, 16, 16, [](int, int) { return Bgra{9, 9, 9, 255}; });
    icon.m_dwFlags |= CExtCmdIcon::CMDICONF_OWN_PRESSED;
    icon.GenerateStatePictures(&pm);
    ASSERT_FALSE(icon.m_bmpDisabled.IsEmpty());

    // A copy carries the flags and the own pressed picture but not the generated disabled one.
    CExtCmdIcon copy(icon);
    EXPECT_EQ(icon.GetFlags(), copy.GetFlags());
    EXPECT_TRUE(copy.m_bmpDisabled.IsEmpty()) << "generated pictures are made again when needed";
    EXPECT_EQ((Bgra{9, 9, 9, 255}), PixelOf(copy.m_bmpPressed, 3, 3));
    EXPECT_EQ(PixelOf(icon.m_bmpNormal, 5, 5), PixelOf(copy.m_bmpNormal, 5, 5));

    CExtCmdIcon assigned;
    assigned = icon;
    EXPECT_EQ(icon.GetFlags(), assigned.GetFlags());
    // Assigning an icon to itself keeps its content.
    assigned = assigned;
    EXPECT_FALSE(assigned.IsEmpty());
    // Empty clears every picture and the flags.
    assigned.Empty();
    EXPECT_TRUE(assigned.IsEmpty());
    EXPECT_EQ(0u, assigned.GetFlags());
    EXPECT_TRUE(assigned.m_bmpPressed.IsEmpty());
}

TEST(CmdIconScale, ScalesEveryPictureAndLeavesTheSameSizeAlone)
{
    CExtCmdIcon icon;
    MakeTestIcon(icon);
    SetPicture(icon.m_bmpHot, 16, 16, [](int, int) { return Bgra{0, 0, 255, 255}; });
    icon.m_dwFlags |= CExtCmdIcon::CMDICONF_OWN_HOT;

    // Keeping the first row's address shows that scaling to the current size leaves the buffer in
    // place.
    const BYTE* pRow = icon.m_bmpNormal.GetScanLine(0);
    EXPECT_TRUE(icon.Scale(SIZE{16, 16}));
    EXPECT_EQ(pRow, icon.m_bmpNormal.GetScanLine(0)) << "untouched";

    // A zero or negative side fails.
    EXPECT_FALSE(icon.Scale(SIZE{0, 16}));
    EXPECT_FALSE(icon.Scale(SIZE{16, -2}));
    // Scaling to 32 by 24 resizes every non-empty picture, the own hot one included.
    ASSERT_TRUE(icon.Scale(SIZE{32, 24}));
    EXPECT_EQ(32, icon.GetSize().cx);
    EXPECT_EQ(24, icon.GetSize().cy);
    EXPECT_EQ(32, icon.m_bmpHot.GetWidth());
    EXPECT_TRUE(icon.m_bmpDisabled.IsEmpty()) << "an empty picture stays empty";
    // (10,8) at 32 by 24 maps back to about (5,5.3) at 16 by 16, inside the black square.
    EXPECT_EQ((Bgra{0, 0, 0, 255}), PixelOf(icon.m_bmpNormal, 10, 8)) << "inside the black square";

    CExtCmdIcon empty, scaled;
    EXPECT_FALSE(empty.Scale(SIZE{8, 8}));
    // AssignScaled fails from an empty source or to a zero side; on success it copies the flags
    // with the scaled pictures.
    EXPECT_FALSE(scaled.AssignScaled(empty, SIZE{8, 8}));
    EXPECT_FALSE(scaled.AssignScaled(icon, SIZE{8, 0}));
    ASSERT_TRUE(scaled.AssignScaled(icon, SIZE{8, 8}));
    EXPECT_EQ(8, scaled.GetSize().cx);
    EXPECT_EQ(8, scaled.m_bmpHot.GetHeight());
    EXPECT_EQ(icon.GetFlags(), scaled.GetFlags());
}

// When one picture cannot be resampled (here a 1-bit hot picture whose
// 32-bit form would pass the size limit), the icon keeps every picture as
// it was rather than pictures of mixed sizes.
TEST(CmdIconScale, FailureLeavesEveryPictureAsItWas)
{
    // Exposes the protected CreateBlock to make a raw picture of any depth, here an 8192 by 8192
    // one-bit block.
    struct CRawBitmap : public CExtBitmap
    {
        bool Make(int cx, int cy, int nBPP) { return CreateBlock(cx, cy, nBPP); }
    };
    CRawBitmap big;
    ASSERT_TRUE(big.Make(8192, 8192, 1));
    CExtCmdIcon icon;
    MakeTestIcon(icon);
    icon.m_bmpHot = big;
    icon.m_dwFlags |= CExtCmdIcon::CMDICONF_OWN_HOT;
    const Bgra before = PixelOf(icon.m_bmpNormal, 10, 10);

    // The failed scale leaves the normal picture 16 by 16 with its pixels, and the hot one 8192
    // wide at one bit.
    EXPECT_FALSE(icon.Scale(SIZE{32, 24}));
    EXPECT_EQ(16, icon.m_bmpNormal.GetWidth());
    EXPECT_EQ(16, icon.m_bmpNormal.GetHeight());
    EXPECT_EQ(before, PixelOf(icon.m_bmpNormal, 10, 10));
    EXPECT_EQ(8192, icon.m_bmpHot.GetWidth());
    EXPECT_EQ(1, icon.m_bmpHot.GetBPP());
}

namespace
{
// Writes the icon through a storing archive, closes it so all data reaches the file, then rewinds
// the file for loading.
void StoreIcon(CExtCmdIcon& icon, CMemFile& file)
{
    CArchive ar(&file, CArchive::store);
    icon.Serialize(ar);
    ar.Close();
    file.SeekToBegin();
}
} // namespace

TEST(CmdIconArchive, RoundTripKeepsFlagsAndOwnPictures)
{
    CExtPaintManagerXP pm;
    CExtCmdIcon icon;
    MakeTestIcon(icon);
    SetPicture(icon.m_bmpDisabled, 16, 16, [](int x, int) { return Bgra{(BYTE)x, 2, 3, 77}; });
    icon.m_dwFlags |= CExtCmdIcon::CMDICONF_OWN_DISABLED;
    CMemFile file;
    StoreIcon(icon, file);

    CExtCmdIcon back;
    MakeTestIcon(back);
    // The target holds a picture and a generated disabled one before loading; loading replaces
    // both and leaves hot empty.
    back.GenerateStatePictures(&pm);
    CArchive ar(&file, CArchive::load);
    back.Serialize(ar);
    EXPECT_EQ(icon.GetFlags(), back.GetFlags());
    EXPECT_EQ(PixelOf(icon.m_bmpNormal, 0, 0), PixelOf(back.m_bmpNormal, 0, 0));
    EXPECT_EQ(PixelOf(icon.m_bmpNormal, 5, 5), PixelOf(back.m_bmpNormal, 5, 5));
    // The stored disabled picture has x in blue, so pixel (9,9) is {9, 2, 3, 77}.
    EXPECT_EQ((Bgra{9, 2, 3, 77}), PixelOf(back.m_bmpDisabled, 9, 9));
    EXPECT_TRUE(back.m_bmpHot.IsEmpty());

    // An empty icon stores and loads as empty.
    CExtCmdIcon empty, emptyBack;
    CMemFile fileEmpty;
    StoreIcon(empty, fileEmpty);
    // The target holds a picture before loading, so the empty result shows loading cleared it.
    MakeTestIcon(emptyBack);
    CArchive arEmpty(&fileEmpty, CArchive::load);
    emptyBack.Serialize(arEmpty);
    EXPECT_TRUE(emptyBack.IsEmpty());
}

TEST(CmdIconArchive, TruncatedDataThrowsAndLeavesTheIconEmpty)
{
    CExtCmdIcon icon;
    MakeTestIcon(icon);
    CMemFile file;
    StoreIcon(icon, file);
    const ULONGLONG nFull = file.GetLength();
    // Cuts at 2 and 10 bytes, half the data, and all but the last two bytes.
    for (ULONGLONG nCut : {(ULONGLONG)2, (ULONGLONG)10, nFull / 2, nFull - 2})
    {
        SCOPED_TRACE(nCut);
        CMemFile cut;
        BYTE buf[4096];
        file.SeekToBegin();
        UINT nLeft = (UINT)nCut;
        while (nLeft > 0)
        {
            // Copies the first nCut bytes in chunks of at most 4 KB; a short read ends the test
            // rather than looping.
            const UINT n = file.Read(buf, nLeft < sizeof(buf) ? nLeft : (UINT)sizeof(buf));
            ASSERT_GT(n, 0u);
            cut.Write(buf, n);
            nLeft -= n;
        }
        cut.SeekToBegin();
        CExtCmdIcon back;
        MakeTestIcon(back);
        bool bThrown = false;
        // Loading past the end throws an MFC exception pointer, which is caught and freed with
        // Delete.
        try
        {
            CArchive ar(&cut, CArchive::load);
            back.Serialize(ar);
        }
        catch (CException* e)
        {
            bThrown = true;
            e->Delete();
        }
        EXPECT_TRUE(bThrown);
        // The target held the test picture before, yet a failed load leaves it empty.
        EXPECT_TRUE(back.IsEmpty());
    }
}
