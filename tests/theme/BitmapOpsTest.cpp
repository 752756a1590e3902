// CExtBitmap pixel operations, pre-multiplied pictures, drawing and the
// exchange with GDI bitmaps and archives.
#include "ThemeTestSupport.h"
#include "BmpBuilder.h"
#include "Dib.h"
#include <gtest/gtest.h>

namespace
{
// Test-side pixel in red, green, blue, alpha order; the picture's 32-bit scan lines store blue,
// green, red, alpha, so Raw, Get and Row32 swap the outer two bytes.
struct Pixel
{
    BYTE r, g, b, a;
};

// A 32-bit picture of one row of pixels, stored as given.
CExtBitmap Row32(std::initializer_list<Pixel> pixels, bool bPreMultiplied = false)
{
    CExtBitmap bmp;
    // The picture is made black with alpha 0, and the loop below then overwrites every one of its
    // pixels.
    EXPECT_TRUE(bmp.CreateSolid32((int)pixels.size(), 1, RGB(0, 0, 0), 0));
    BYTE* p = bmp.GetScanLine(0);
    for (const Pixel& px : pixels)
    {
        p[0] = px.b;
        p[1] = px.g;
        p[2] = px.r;
        p[3] = px.a;
        p += 4;
    }
    // The bytes above are written as given either way; the flag only tells later reads and
    // operations that they already hold colour times alpha.
    bmp.PreMultipliedRGBChannelsSet(bPreMultiplied);
    return bmp;
}

// Reads the stored bytes directly, so pre-multiplied channels come back undivided; compare Get,
// which goes through GetPixelRGBA.
Pixel Raw(const CExtBitmap& bmp, int x, int y = 0)
{
    const BYTE* p = bmp.GetScanLine(y) + 4 * x;
    return {p[2], p[1], p[0], p[3]};
}

// GetPixelRGBA undoes pre-multiplication and fails outside the picture or below 15 bits per pixel,
// as the tests below show; a failure is reported but still returns zeros.
Pixel Get(const CExtBitmap& bmp, int x, int y = 0)
{
    BYTE bgra[4] = {};
    EXPECT_TRUE(bmp.GetPixelRGBA(x, y, bgra));
    return {bgra[2], bgra[1], bgra[0], bgra[3]};
}

bool operator==(const Pixel& a, const Pixel& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

std::ostream& operator<<(std::ostream& os, const Pixel& p)
{
    return os << "(" << (int)p.r << "," << (int)p.g << "," << (int)p.b << "," << (int)p.a << ")";
}

// A 2 by 1 eight-bit picture with a two-entry colour table; its row holds indices 1 then 0, so
// pixel 0 shows (40,50,60) and pixel 1 shows (10,20,30).
CExtBitmap Palette8()
{
    BmpSpec s;
    s.nBPP = 8;
    s.nWidth = 2;
    s.dwClrUsed = 2;
    s.palette = {Quad(10, 20, 30), Quad(40, 50, 60)};
    s.pixels = PackRows({{1, 0}}, 8);
    const std::vector<BYTE> bytes = BuildBmp(s);
    CExtBitmap bmp;
    EXPECT_TRUE(bmp.LoadFromBmpData(bytes.data(), (UINT)bytes.size()));
    return bmp;
}

// Each pixel is packed as 0xRRGGBB, which PackRows writes low byte first, giving the blue, green,
// red byte order of a 24-bit BMP row.
CExtBitmap Rgb24(int cx, int cy, COLORREF clr)
{
    BmpSpec s;
    s.nWidth = cx;
    s.nHeight = cy;
    s.pixels = PackRows(std::vector<std::vector<DWORD>>(cy, std::vector<DWORD>(cx, (DWORD)(GetRValue(clr) << 16 |
                                                                                             GetGValue(clr) << 8 |
                                                                                             GetBValue(clr)))),
                        24);
    const std::vector<BYTE> bytes = BuildBmp(s);
    CExtBitmap bmp;
    EXPECT_TRUE(bmp.LoadFromBmpData(bytes.data(), (UINT)bytes.size()));
    return bmp;
}

TEST(BitmapOps, EmptyPicture)
{
    // A default-constructed picture has no pixels, so every read, conversion, export and save
    // below must fail or return null.
    CExtBitmap bmp;
    BYTE bgra[4];
    EXPECT_TRUE(bmp.IsEmpty());
    EXPECT_EQ(0, bmp.GetWidth());
    EXPECT_FALSE(bmp.GetPixelRGBA(0, 0, bgra));
    EXPECT_FALSE(bmp.Make32());
    EXPECT_FALSE(bmp.AdjustHls((COLORREF)-1, 0, 0, 0.5, 0));
    EXPECT_FALSE(bmp.Scale(4, 4));
    EXPECT_EQ(nullptr, bmp.CreateBitmap());
    CByteArray arr;
    EXPECT_FALSE(bmp.SaveToBmpData(arr));
}

TEST(BitmapOps, PremultipliedPixelReadsBackDivided)
{
    // Green 10 at alpha 128 reads back as 10 * 255 / 128 = 19.9, truncated to 19.
    const CExtBitmap bmp = Row32({{64, 10, 0, 128}, {200, 200, 200, 0}}, true);
    EXPECT_EQ((Pixel{127, 19, 0, 128}), Get(bmp, 0)); // 64 * 255 / 128 = 127
    EXPECT_EQ((Pixel{200, 200, 200, 0}), Get(bmp, 1)); // alpha 0: as stored
    // 200 * 255 / 100 = 510, which cannot fit a byte.
    const CExtBitmap bright = Row32({{200, 0, 0, 100}}, true);
    EXPECT_EQ(255, Get(bright, 0).r); // capped at 255
    BYTE bgra[4];
    // x 2 is one past the width of 2, y 1 one past the height of 1, and x -1 is negative.
    EXPECT_FALSE(bmp.GetPixelRGBA(2, 0, bgra));
    EXPECT_FALSE(bmp.GetPixelRGBA(0, 1, bgra));
    EXPECT_FALSE(bmp.GetPixelRGBA(-1, 0, bgra));
    EXPECT_FALSE(Palette8().GetPixelRGBA(0, 0, bgra)); // below 15 bits
}

TEST(BitmapOps, WritingAlphaIntoAPremultipliedPictureMultipliesTheColour)
{
    CExtBitmap bmp = Row32({{0, 0, 0, 255}}, true);
    const BYTE bgra[4] = {200, 100, 50, 128};
    // Alpha 128 is written together with the colour, so each stored channel is multiplied: blue
    // 200 * 128 / 255 = 100, green 100 -> 50, red 50 -> 25.
    ASSERT_TRUE(bmp.SetPixelRGBA(0, 0, bgra, true, true, true, true));
    EXPECT_EQ((Pixel{25, 50, 100, 128}), Raw(bmp, 0));
    // Without alpha only the chosen channels are written.
    const BYTE bgra2[4] = {1, 2, 3, 4};
    // Only the first flag is set, and it writes red: the stored red byte becomes 3 as given, not
    // multiplied, while green, blue and alpha keep their bytes.
    ASSERT_TRUE(bmp.SetPixelRGBA(0, 0, bgra2, true, false, false, false));
    EXPECT_EQ((Pixel{3, 50, 100, 128}), Raw(bmp, 0));
    // x 1 lies outside this one-pixel-wide picture.
    EXPECT_FALSE(bmp.SetPixelRGBA(1, 0, bgra2));
}

TEST(BitmapOps, SixteenBitPixelsDropLowBits)
{
    BmpSpec s;
    s.nBPP = 16;
    s.nWidth = 1;
    s.dwCompression = BI_BITFIELDS;
    s.masks = {0xF800, 0x07E0, 0x001F};
    s.pixels = PackRows({{0}}, 16);
    const std::vector<BYTE> bytes = BuildBmp(s);
    CExtBitmap bmp;
    ASSERT_TRUE(bmp.LoadFromBmpData(bytes.data(), (UINT)bytes.size()));
    // Red 0x87 keeps its top 5 bits (0x10, shifted to 0x8000), green 0x84 its top 6 (0x21), blue
    // 0xFF its top 5 (0x1F); alpha 0 has no bits to go to.
    const BYTE bgra[4] = {0xFF, 0x84, 0x87, 0};
    ASSERT_TRUE(bmp.SetPixelRGBA(0, 0, bgra));
    const BYTE* p = bmp.GetScanLine(0);
    EXPECT_EQ(0x8000u | (0x21u << 5) | 0x1Fu, (UINT)(p[0] | (p[1] << 8))); // 5-6-5
    // Red 10000 becomes 10000100 = 132 and green 100001 becomes 10000110 = 134; alpha reads 255
    // because the picture has no alpha mask.
    EXPECT_EQ((Pixel{132, 134, 255, 255}), Get(bmp, 0)); // bits repeated into the low bits
}

TEST(BitmapOps, PremultiplyAndBack)
{
    CExtBitmap bmp = Row32({{255, 100, 0, 128}, {77, 66, 55, 0}});
    // 255 * 128 / 255 = 128 and 100 * 128 / 255 = 50; the alpha-0 pixel loses its colour entirely.
    ASSERT_TRUE(bmp.PremultiplyAlpha(true));
    EXPECT_EQ((Pixel{128, 50, 0, 128}), Raw(bmp, 0));
    EXPECT_EQ((Pixel{0, 0, 0, 0}), Raw(bmp, 1));
    // Dividing back gives 50 * 255 / 128 = 99.6, truncated to 99, so one step of precision is
    // lost.
    ASSERT_TRUE(bmp.PremultiplyAlpha(false));
    EXPECT_EQ((Pixel{255, 99, 0, 128}), Raw(bmp, 0));
    CExtBitmap zero = Row32({{77, 66, 55, 0}});
    ASSERT_TRUE(zero.PremultiplyAlpha(false));
    EXPECT_EQ((Pixel{77, 66, 55, 0}), Raw(zero, 0)); // alpha 0 stays as it is
    // The flag is only changed by its own operation.
    EXPECT_FALSE(bmp.PreMultipliedRGBChannelsGet());

    CExtBitmap rgb = Rgb24(2, 1, RGB(9, 8, 7));
    // A 24-bit picture has no alpha, so pre-multiplying is refused and the pixels read back
    // unchanged and opaque.
    EXPECT_FALSE(rgb.PremultiplyAlpha(true));
    EXPECT_EQ((Pixel{9, 8, 7, 255}), Get(rgb, 0));
}

TEST(BitmapOps, AdjustHls)
{
    CExtBitmap bmp = Row32({{10, 10, 10, 200}, {200, 0, 0, 100}, {0, 0, 255, 50}}, true);
    const Pixel before = Raw(bmp, 1);
    EXPECT_TRUE(bmp.AdjustHls((COLORREF)-1, 0, 0.0, 0.0, 0.0)); // nothing to do
    EXPECT_EQ(before, Raw(bmp, 1));
    EXPECT_TRUE(bmp.PreMultipliedRGBChannelsGet());

    bmp = Row32({{10, 10, 10, 200}, {200, 0, 0, 100}, {0, 0, 255, 50}});
    // (10,10,10) is in the transparent range 5..15; the others turn black
    // and then mid grey, keeping their alpha.
    ASSERT_TRUE(bmp.AdjustHls(RGB(5, 5, 5), RGB(10, 10, 10), 0.0, -1.0, -1.0));
    ASSERT_TRUE(bmp.AdjustHls(RGB(5, 5, 5), RGB(10, 10, 10), 0.0, 0.5, 0.0));
    EXPECT_EQ((Pixel{10, 10, 10, 200}), Raw(bmp, 0));
    EXPECT_EQ((Pixel{127, 127, 127, 100}), Raw(bmp, 1));
    EXPECT_EQ((Pixel{127, 127, 127, 50}), Raw(bmp, 2));

    // Area: clipped to the picture; nothing left fails.
    bmp = Row32({{255, 0, 0, 255}, {255, 0, 0, 255}});
    // rcPart clips to x 1..2 and y 0..1, so only pixel 1 changes; rcOutside starts at x 5, past
    // the width of 2, so nothing is left.
    const RECT rcPart = {1, -5, 10, 5}, rcOutside = {5, 0, 9, 1};
    ASSERT_TRUE(bmp.AdjustHls((COLORREF)-1, 0, 0.0, -0.5, 0.0, &rcPart));
    EXPECT_EQ((Pixel{255, 0, 0, 255}), Raw(bmp, 0));
    // Pure red has lightness 0.5; -0.5 halves it to 0.25, and 255 * 0.5 = 127.5 is truncated to
    // 127.
    EXPECT_EQ((Pixel{127, 0, 0, 255}), Raw(bmp, 1));
    EXPECT_FALSE(bmp.AdjustHls((COLORREF)-1, 0, 0.0, -0.5, 0.0, &rcOutside));

    // A pre-multiplied picture is turned into plain channels first.
    bmp = Row32({{255, 0, 0, 128}}, true);
    ASSERT_TRUE(bmp.AdjustHls((COLORREF)-1, 0, 0.0, -0.5, 0.0));
    EXPECT_FALSE(bmp.PreMultipliedRGBChannelsGet());
    EXPECT_EQ((Pixel{127, 0, 0, 128}), Raw(bmp, 0));

    CExtBitmap pal = Palette8();
    // Palette pictures are refused even when no change is asked for.
    EXPECT_FALSE(pal.AdjustHls((COLORREF)-1, 0, 0.0, 0.5, 0.0));
    EXPECT_FALSE(pal.AdjustHls((COLORREF)-1, 0, 0.0, 0.0, 0.0));
}

TEST(BitmapOps, RecolourKeepsLightnessAndSkipsTheTransparentColour)
{
    CExtBitmap bmp = Row32({{102, 102, 102, 255}, {255, 0, 255, 7}});
    // The first colour is skipped as transparent. Grey 102 has lightness 102 / 255 = 0.4, and full
    // red at that lightness and saturation 1 has a top channel of 2 * 0.4 * 255 = 204.
    ASSERT_TRUE(bmp.Recolour(RGB(255, 0, 255), RGB(255, 0, 0)));
    EXPECT_EQ((Pixel{204, 0, 0, 255}), Raw(bmp, 0)); // lightness 0.4 in full red
    // This pixel equals the transparent colour, so it keeps even its alpha of 7.
    EXPECT_EQ((Pixel{255, 0, 255, 7}), Raw(bmp, 1));
    CExtBitmap pal = Palette8();
    EXPECT_FALSE(pal.Recolour((COLORREF)-1, RGB(255, 0, 0)));
}

TEST(BitmapOps, Make32FromEveryDepth)
{
    CExtBitmap pal = Palette8();
    // Each index is replaced by its table colour, and alpha becomes 255 with the alpha mask added.
    ASSERT_TRUE(pal.Make32());
    EXPECT_EQ(32, pal.GetBPP());
    EXPECT_EQ((Pixel{40, 50, 60, 255}), Get(pal, 0));
    EXPECT_EQ((Pixel{10, 20, 30, 255}), Get(pal, 1));
    EXPECT_EQ((DWORD)CExtBitmap::MASK_ALPHA, pal.GetMask(3));

    CExtBitmap rgb = Rgb24(3, 2, RGB(1, 2, 3));
    ASSERT_TRUE(rgb.Make32());
    EXPECT_EQ((Pixel{1, 2, 3, 255}), Get(rgb, 2, 1));

    // 32 bits with colour masks only: just gains the alpha mask.
    BmpSpec s;
    s.nBPP = 32;
    // Stored little-endian, this is blue 3, green 2, red 1 and a top byte of 0x40; with three
    // colour masks and no alpha mask, the top byte is not read as alpha at load.
    s.pixels = PackRows({{0x40010203}}, 32);
    const std::vector<BYTE> bytes = BuildBmp(s);
    CExtBitmap b32;
    ASSERT_TRUE(b32.LoadFromBmpData(bytes.data(), (UINT)bytes.size()));
    EXPECT_EQ(0u, b32.GetMask(3));
    ASSERT_TRUE(b32.Make32());
    EXPECT_EQ((DWORD)CExtBitmap::MASK_ALPHA, b32.GetMask(3));
    // Make32 keeps the existing top byte as alpha instead of forcing it to 255.
    EXPECT_EQ((Pixel{1, 2, 3, 0x40}), Get(b32, 0));
}

TEST(BitmapOps, MakeGrayscale)
{
    // 0.2 * 100 + 0.5 * 200 + 0.3 * 50 = 20 + 100 + 15 = 135, and alpha 90 is kept.
    CExtBitmap bmp = Row32({{100, 200, 50, 90}});
    ASSERT_TRUE(bmp.MakeGrayscale());
    EXPECT_EQ((Pixel{135, 135, 135, 90}), Raw(bmp, 0)); // 0.2 R + 0.5 G + 0.3 B

    // Tinted: the tint's hue and saturation with the grey's lightness.
    bmp = Row32({{50, 100, 25, 255}}); // grey 67
    // Grey 67 gives lightness 67 / 255 = 0.263; full red at that lightness has red 2 * 0.263 * 255
    // = 134 and no green or blue.
    ASSERT_TRUE(bmp.MakeGrayscale(RGB(255, 0, 0)));
    const Pixel p = Raw(bmp, 0);
    EXPECT_NEAR(134, p.r, 1);
    EXPECT_EQ(0, p.g);
    EXPECT_EQ(0, p.b);

    // Pre-multiplied pictures stay pre-multiplied.
    bmp = Row32({{200, 200, 200, 255}, {100, 100, 100, 128}}, true);
    ASSERT_TRUE(bmp.MakeGrayscale());
    EXPECT_TRUE(bmp.PreMultipliedRGBChannelsGet());
    // Read as 199 (100 * 255 / 128), stored as 199 * 128 / 255 = 99.
    EXPECT_EQ((Pixel{99, 99, 99, 128}), Raw(bmp, 1));
    // Reading divides again: 99 * 255 / 128 = 197.2, so the round trip through grey costs two
    // steps.
    EXPECT_EQ((Pixel{197, 197, 197, 128}), Get(bmp, 1));

    // The rectangle covers only pixel 1, so pixel 0 keeps its colour.
    const RECT rc = {1, 0, 2, 1};
    bmp = Row32({{100, 200, 50, 90}, {100, 200, 50, 90}});
    ASSERT_TRUE(bmp.MakeGrayscale((COLORREF)-1, &rc));
    EXPECT_EQ((Pixel{100, 200, 50, 90}), Raw(bmp, 0));
    CExtBitmap pal = Palette8();
    EXPECT_FALSE(pal.MakeGrayscale());
}

TEST(BitmapOps, SetAlphaInRange)
{
    CExtBitmap bmp = Row32({{210, 205, 220, 255}, {199, 210, 210, 255}, {255, 255, 255, 255}});
    // A channel matches from the given colour up to colour plus tolerance, 200..220, so pixel 0
    // matches, red 199 in pixel 1 falls below, and white lies above.
    ASSERT_TRUE(bmp.SetAlphaInRange(RGB(200, 200, 200), RGB(20, 20, 20), 7));
    EXPECT_EQ(7, Raw(bmp, 0).a);
    EXPECT_EQ(255, Raw(bmp, 1).a);
    EXPECT_EQ(255, Raw(bmp, 2).a);
    // The range is capped at 255: white with any tolerance is white only.
    ASSERT_TRUE(bmp.SetAlphaInRange(RGB(255, 255, 255), RGB(0x20, 0x20, 0x20), 0));
    // Only white matches now; pixel 0 keeps the alpha 7 it got above.
    EXPECT_EQ(0, Raw(bmp, 2).a);
    EXPECT_EQ(255, Raw(bmp, 1).a);
    CExtBitmap rgb = Rgb24(1, 1, RGB(0, 0, 0));
    // Alpha cannot be set in a 24-bit picture, so the call fails.
    EXPECT_FALSE(rgb.SetAlphaInRange(RGB(0, 0, 0), 0, 0));
}

TEST(BitmapOps, AdjustAlpha)
{
    CExtBitmap bmp = Row32({{1, 1, 1, 255}, {1, 1, 1, 0}, {1, 1, 1, 102}});
    // A zero change succeeds and leaves alpha as it was.
    EXPECT_TRUE(bmp.AdjustAlpha(0.0));
    EXPECT_EQ(255, Raw(bmp, 0).a);
    ASSERT_TRUE(bmp.AdjustAlpha(-0.5));
    // 255 * 0.5 = 127.5, truncated; likewise 102 * 0.5 = 51 below.
    EXPECT_EQ(127, Raw(bmp, 0).a);
    EXPECT_EQ(0, Raw(bmp, 1).a); // transparent pixels stay transparent
    EXPECT_EQ(51, Raw(bmp, 2).a);
    bmp = Row32({{1, 1, 1, 100}});
    ASSERT_TRUE(bmp.AdjustAlpha(0.5));
    EXPECT_EQ(177, Raw(bmp, 0).a); // (100 + 0.5 * 155), truncated
    CExtBitmap pal = Palette8();
    // Palette pictures are refused, yet the 24-bit call below succeeds.
    EXPECT_FALSE(pal.AdjustAlpha(0.5));
    CExtBitmap rgb = Rgb24(1, 1, RGB(0, 0, 0));
    EXPECT_TRUE(rgb.AdjustAlpha(-0.5)); // no alpha channel to change
}

// The blend through the system's function and the one computed here give
// the same result: source over destination with pre-multiplied channels.
TEST(BitmapOps, DrawAlphaBlendsOverTheTarget)
{
    const CExtBitmap bmp = Row32({{255, 0, 0, 255}, {0, 0, 255, 128}});
    // Setting the system function pointer to NULL makes DrawAlpha blend by its own code; the saved
    // pointer is put back after the loop so later tests use the system path again.
    auto pfnSaved = g_PaintManagerHolder.m_pfnMsImgAlphaBlend;
    for (bool bSystem : {true, false})
    {
        g_PaintManagerHolder.m_pfnMsImgAlphaBlend = bSystem ? pfnSaved : NULL;
        // Pixels the drawing does not reach are expected to read white, so the test surface starts
        // white.
        CTestDib dib(4, 1);
        const RECT rcDst = {1, 0, 3, 1}, rcSrc = {0, 0, 2, 1};
        ASSERT_TRUE(bmp.DrawAlpha(dib.GetSafeHdc(), rcDst, rcSrc));
        EXPECT_EQ(RGB(255, 255, 255), dib.GetPixel(0, 0));
        EXPECT_EQ(RGB(255, 0, 0), dib.GetPixel(1, 0));
        // Blue at alpha 128 over white: red and green are 255 * (255 - 128) / 255 = 127, and blue
        // is 128 + 127 = 255.
        const COLORREF clr = dib.GetPixel(2, 0);
        EXPECT_NEAR(127, GetRValue(clr), 1) << bSystem;
        EXPECT_NEAR(127, GetGValue(clr), 1) << bSystem;
        EXPECT_EQ(255, GetBValue(clr)) << bSystem;
        EXPECT_EQ(RGB(255, 255, 255), dib.GetPixel(3, 0));

        // Constant alpha 0 leaves the target as it was.
        CTestDib dib2(2, 1, RGB(9, 9, 9));
        const RECT rc2 = {0, 0, 2, 1};
        // The result is not checked; only the unchanged surface is.
        bmp.DrawAlpha(dib2.GetSafeHdc(), rc2, rcSrc, 0);
        EXPECT_TRUE(dib2.IsFilled(rc2, RGB(9, 9, 9))) << bSystem;
    }
    g_PaintManagerHolder.m_pfnMsImgAlphaBlend = pfnSaved;

    // A source rectangle outside the picture is refused.
    CTestDib dib(4, 1);
    // Columns 1..3 reach past the picture's width of 2.
    const RECT rcDst = {0, 0, 4, 1}, rcBad = {1, 0, 3, 1};
    EXPECT_FALSE(bmp.DrawAlpha(dib.GetSafeHdc(), rcDst, rcBad));
}

// On a mirrored target (a right-to-left window) the picture keeps its
// orientation on the device, and the target's pixels under it stay where
// they were: an icon is not turned round.
TEST(BitmapOps, DrawAlphaOnAMirroredTargetKeepsThePictureAsItIs)
{
    const CExtBitmap bmp = Row32({{255, 0, 0, 255}, {0, 0, 255, 128}, {0, 255, 0, 0}});
    CTestDib dib(6, 1);
    const COLORREF clrUnder[3] = {RGB(10, 20, 30), RGB(255, 255, 0), RGB(90, 90, 90)};
    for (int x = 0; x < 3; x++)
        dib.dc().SetPixelV(2 + x, 0, clrUnder[x]);
    ASSERT_NE(GDI_ERROR, ::SetLayout(dib.GetSafeHdc(), LAYOUT_RTL));
    // Logical 1..4 of a 6-pixel mirrored surface are device pixels 2..5.
    const RECT rcDst = {1, 0, 4, 1}, rcSrc = {0, 0, 3, 1};
    ASSERT_TRUE(bmp.DrawAlpha(dib.GetSafeHdc(), rcDst, rcSrc));
    ::SetLayout(dib.GetSafeHdc(), 0);
    EXPECT_EQ(RGB(255, 0, 0), dib.GetPixel(2, 0));
    const COLORREF clr = dib.GetPixel(3, 0);
    EXPECT_NEAR(127, GetRValue(clr), 1);
    EXPECT_NEAR(127, GetGValue(clr), 1);
    // Blue at alpha 128 over yellow (255,255,0): red and green 0 + 255 * 127 / 255 = 127, blue 128
    // + 0 = 128.
    EXPECT_NEAR(128, GetBValue(clr), 1);
    // The third source pixel has alpha 0, so the colour set under it stays.
    EXPECT_EQ(clrUnder[2], dib.GetPixel(4, 0));
    EXPECT_EQ(RGB(255, 255, 255), dib.GetPixel(1, 0));
    EXPECT_EQ(RGB(255, 255, 255), dib.GetPixel(5, 0));
}

TEST(BitmapOps, DrawAlphaOfOtherDepthsCopiesStretched)
{
    const CExtBitmap bmp = Rgb24(2, 2, RGB(10, 200, 30));
    CTestDib dib(6, 6);
    const RECT rcDst = {1, 1, 5, 5}, rcSrc = {0, 0, 2, 2};
    // A 24-bit picture is stretched from 2 by 2 to 4 by 4 and copied opaque.
    ASSERT_TRUE(bmp.DrawAlpha(dib.GetSafeHdc(), rcDst, rcSrc, 10)); // constant alpha does not apply
    EXPECT_TRUE(dib.IsFilled(rcDst, RGB(10, 200, 30)));
    EXPECT_EQ(RGB(255, 255, 255), dib.GetPixel(0, 0));
    EXPECT_EQ(RGB(255, 255, 255), dib.GetPixel(5, 5));
}

// A 3 by 3 picture of nine colours drawn in nine parts with one-pixel margins.
TEST(BitmapOps, DrawNineGridKeepsCornersAndStretchesTheRest)
{
    CExtBitmap bmp;
    ASSERT_TRUE(bmp.CreateSolid32(3, 3, RGB(0, 0, 0)));
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 3; x++)
        {
            // Pixel (x,y) gets blue 10x, green 10y, red 200, so the cell lambda below gives the
            // colour of each picture pixel.
            const BYTE bgra[4] = {(BYTE)(10 * x), (BYTE)(10 * y), 200, 255};
            bmp.SetPixelRGBA(x, y, bgra);
        }
    auto cell = [](int x, int y) { return RGB(200, 10 * y, 10 * x); };
    CTestDib dib(9, 9);
    const RECT rcDst = {0, 0, 9, 9}, rcMargins = {1, 1, 1, 1};
    // With one-pixel margins, a 9 by 9 target keeps the four corners 1 by 1 and stretches each
    // edge and the centre to 7 pixels; mode 2 and the first flag draw the centre too.
    ASSERT_TRUE(bmp.DrawNineGrid(dib.GetSafeHdc(), rcDst, rcMargins, 2, true, false));
    EXPECT_EQ(cell(0, 0), dib.GetPixel(0, 0));
    EXPECT_EQ(cell(2, 0), dib.GetPixel(8, 0));
    EXPECT_EQ(cell(0, 2), dib.GetPixel(0, 8));
    EXPECT_EQ(cell(2, 2), dib.GetPixel(8, 8));
    const RECT rcTop = {1, 0, 8, 1}, rcLeft = {0, 1, 1, 8}, rcMiddle = {1, 1, 8, 8};
    EXPECT_TRUE(dib.IsFilled(rcTop, cell(1, 0)));
    EXPECT_TRUE(dib.IsFilled(rcLeft, cell(0, 1)));
    EXPECT_TRUE(dib.IsFilled(rcMiddle, cell(1, 1)));

    CTestDib dib2(9, 9);
    // With the first flag false, the centre is left undrawn and stays white, while the borders are
    // still drawn.
    ASSERT_TRUE(bmp.DrawNineGrid(dib2.GetSafeHdc(), rcDst, rcMargins, 2, false, false));
    EXPECT_TRUE(dib2.IsFilled(rcMiddle, RGB(255, 255, 255)));
    EXPECT_EQ(cell(2, 2), dib2.GetPixel(8, 8));

    // Mode 1: the picture unstretched in the centre.
    CTestDib dib3(9, 9);
    ASSERT_TRUE(bmp.DrawNineGrid(dib3.GetSafeHdc(), rcDst, rcMargins, 1));
    // The 3 by 3 picture sits at (9 - 3) / 2 = 3, covering pixels 3..5.
    EXPECT_EQ(cell(0, 0), dib3.GetPixel(3, 3));
    EXPECT_EQ(cell(2, 2), dib3.GetPixel(5, 5));
    EXPECT_EQ(RGB(255, 255, 255), dib3.GetPixel(2, 2));
    EXPECT_EQ(RGB(255, 255, 255), dib3.GetPixel(6, 6));
}

TEST(BitmapOps, Scale)
{
    CExtBitmap bmp;
    ASSERT_TRUE(bmp.CreateSolid32(4, 4, RGB(10, 20, 30), 200));
    // A solid picture keeps its colour and alpha when shrunk.
    ASSERT_TRUE(bmp.Scale(2, 2));
    EXPECT_EQ(2, bmp.GetWidth());
    EXPECT_EQ((Pixel{10, 20, 30, 200}), Get(bmp, 1, 1));
    ASSERT_TRUE(bmp.Scale(5, 3));
    EXPECT_EQ((Pixel{10, 20, 30, 200}), Get(bmp, 4, 2));
    // Scaling to the current size succeeds; a zero dimension fails.
    EXPECT_TRUE(bmp.Scale(5, 3));
    EXPECT_FALSE(bmp.Scale(0, 3));
    // Transparent pixels give no colour to their neighbours.
    CExtBitmap two = Row32({{255, 0, 0, 255}, {0, 255, 0, 0}});
    ASSERT_TRUE(two.Scale(1, 1));
    // Alpha is the average, (255 + 0) / 2 rounded to 128, while colour comes only from the opaque
    // pixel.
    EXPECT_EQ((Pixel{255, 0, 0, 128}), Get(two, 0));
}

TEST(BitmapOps, ExchangeWithGdiBitmaps)
{
    CExtBitmap bmp = Row32({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}});
    // The caller owns the returned handle and deletes it with DeleteObject.
    HBITMAP hBitmap = bmp.CreateBitmap();
    ASSERT_NE(nullptr, hBitmap);
    CExtBitmap back;
    const RECT rcPart = {1, 0, 3, 1};
    // Only columns 1..2 are copied, so the result is 2 pixels wide and starts with the source's
    // second pixel.
    ASSERT_TRUE(back.FromBitmap(hBitmap, &rcPart));
    EXPECT_EQ(2, back.GetWidth());
    EXPECT_EQ((Pixel{5, 6, 7, 8}), Get(back, 0));
    EXPECT_EQ((Pixel{9, 10, 11, 12}), Get(back, 1));
    const RECT rcOutside = {5, 5, 6, 6};
    // A rectangle wholly outside the bitmap fails and leaves the target empty, even though it held
    // a picture before.
    EXPECT_FALSE(back.FromBitmap(hBitmap, &rcOutside));
    EXPECT_TRUE(back.IsEmpty());
    ::DeleteObject(hBitmap);

    // Pre-multiplied on request.
    hBitmap = Row32({{255, 0, 0, 128}}).CreateBitmap(true);
    ASSERT_TRUE(back.FromBitmap(hBitmap));
    EXPECT_EQ((Pixel{128, 0, 0, 128}), Raw(back, 0));
    ::DeleteObject(hBitmap);

    hBitmap = Palette8().CreateBitmap();
    ASSERT_TRUE(back.FromBitmap(hBitmap));
    // A palette picture comes back from GDI as 24 bits, with the indexed colour resolved.
    EXPECT_EQ(24, back.GetBPP());
    EXPECT_EQ((Pixel{40, 50, 60, 255}), Get(back, 0));
    ::DeleteObject(hBitmap);
    EXPECT_FALSE(back.FromBitmap(NULL));
}

TEST(BitmapOps, BmpBytesAndArchivesRoundTrip)
{
    // One 32-bit, one palette and one 24-bit picture; each must survive saving and loading byte
    // for byte, scan line by scan line.
    for (const CExtBitmap& original : {Row32({{1, 2, 3, 0}, {4, 5, 6, 7}}), Palette8(), Rgb24(3, 2, RGB(7, 8, 9))})
    {
        CByteArray arr;
        ASSERT_TRUE(original.SaveToBmpData(arr));
        CExtBitmap copy;
        ASSERT_TRUE(copy.LoadFromBmpData(arr.GetData(), (UINT)arr.GetSize()));
        ASSERT_EQ(original.GetBPP(), copy.GetBPP());
        ASSERT_EQ(original.GetWidth(), copy.GetWidth());
        for (int y = 0; y < original.GetHeight(); y++)
            EXPECT_EQ(0, memcmp(original.GetScanLine(y), copy.GetScanLine(y), original.GetScanLineSize()));
    }

    // The pre-multiplied picture and an empty one are written to one archive and read back in the
    // same order.
    CExtBitmap premultiplied = Row32({{64, 0, 0, 128}}, true), empty, loaded, loadedEmpty;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // The inner scope ends the store archive before the file is rewound and read.
        premultiplied.SerializeData(ar);
        empty.SerializeData(ar);
    }
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        loaded.SerializeData(ar);
        loadedEmpty.SerializeData(ar);
    }
    EXPECT_TRUE(loaded.PreMultipliedRGBChannelsGet());
    // Both the flag and the stored bytes come back unchanged, with no division applied.
    EXPECT_EQ((Pixel{64, 0, 0, 128}), Raw(loaded, 0));
    EXPECT_TRUE(loadedEmpty.IsEmpty());
}

TEST(BitmapOps, CopiesAreIndependent)
{
    CExtBitmap a = Row32({{1, 2, 3, 4}}, true);
    // The copy takes the flag and its own pixels; writing to b below must leave a unchanged.
    CExtBitmap b(a);
    EXPECT_TRUE(b.PreMultipliedRGBChannelsGet());
    const BYTE bgra[4] = {0, 0, 0, 0};
    b.SetPixelRGBA(0, 0, bgra);
    EXPECT_EQ((Pixel{1, 2, 3, 4}), Raw(a, 0));
    // Assigning an empty picture clears both the pixels and the pre-multiplied flag.
    b = CExtBitmap();
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_FALSE(b.PreMultipliedRGBChannelsGet());
    // The test expects loading resource 4321 from the NULL module to fail.
    EXPECT_FALSE(b.LoadFromResource(NULL, MAKEINTRESOURCEA(4321)));
}
} // namespace
