// CExtBitmap::LoadFromBmpData: well-formed pictures of every depth and
// compression decode to the right pixels; malformed bytes fail cleanly.
#include "ThemeTestSupport.h"
#include "BmpBuilder.h"
#include <gtest/gtest.h>
#include <climits>
#include <string>

namespace
{
// Pixel values or palette indices, top row first, in the same layout PackRows takes.
typedef std::vector<std::vector<DWORD>> Rows;

bool Load(CExtBitmap& bmp, const std::vector<BYTE>& bytes, bool bThrow = false)
{
    return bmp.LoadFromBmpData(bytes.empty() ? (const BYTE*)"" : bytes.data(), (UINT)bytes.size(), bThrow);
}

// Every pixel's colour (as RGB) after conversion to 32 bits.
std::vector<std::vector<COLORREF>> Colors(const CExtBitmap& bmp)
{
    // The copy is converted so the caller's picture keeps its depth; row 0 is the top row,
    // matching the Rows order.
    CExtBitmap copy(bmp);
    EXPECT_TRUE(copy.Make32());
    std::vector<std::vector<COLORREF>> rows(copy.GetHeight());
    for (int y = 0; y < copy.GetHeight(); y++)
        for (int x = 0; x < copy.GetWidth(); x++)
        {
            BYTE bgra[4];
            EXPECT_TRUE(copy.GetPixelRGBA(x, y, bgra));
            rows[y].push_back(RGB(bgra[2], bgra[1], bgra[0]));
        }
    return rows;
}

// Reads raw palette indices, top row first, for comparison with the rows the picture was built
// from.
Rows Indices(const CExtBitmap& bmp)
{
    Rows rows(bmp.GetHeight());
    for (int y = 0; y < bmp.GetHeight(); y++)
        for (int x = 0; x < bmp.GetWidth(); x++)
            rows[y].push_back((DWORD)bmp.GetPixelIndex(x, y));
    return rows;
}

// Builds the spec for a palette picture of the given size; dwClrUsed 0 means the full table for
// the depth.
BmpSpec Palette(int nBPP, LONG cx, LONG cy, std::vector<RGBQUAD> palette, DWORD dwClrUsed, const Rows& rows)
{
    BmpSpec s;
    s.nWidth = cx;
    s.nHeight = cy;
    s.nBPP = (WORD)nBPP;
    s.dwClrUsed = dwClrUsed;
    s.palette = std::move(palette);
    s.pixels = PackRows(rows, nBPP);
    return s;
}

TEST(BmpDecode, OneBitPicture)
{
    // Ten 1-bit pixels take two bytes, padded to a four-byte row.
    const Rows rows = {{1, 0, 1, 0, 1, 0, 1, 0, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}};
    CExtBitmap bmp;
    ASSERT_TRUE(Load(bmp, BuildBmp(Palette(1, 10, 2, {Quad(0, 0, 0), Quad(255, 255, 255)}, 0, rows))));
    EXPECT_EQ(1, bmp.GetBPP());
    EXPECT_EQ(rows, Indices(bmp));
    EXPECT_EQ(RGB(255, 255, 255), Colors(bmp)[0][0]);
    EXPECT_EQ(RGB(0, 0, 0), Colors(bmp)[1][0]);
}

TEST(BmpDecode, FourBitPictureWithAShortPalette)
{
    const Rows rows = {{0, 1, 2}, {2, 1, 0}};
    CExtBitmap bmp;
    // dwClrUsed 3 limits the 4-bit table to three entries, and every index in the rows stays below
    // 3.
    ASSERT_TRUE(Load(bmp, BuildBmp(Palette(4, 3, 2, {Quad(255, 0, 0), Quad(0, 255, 0), Quad(0, 0, 255)}, 3, rows))));
    EXPECT_EQ(rows, Indices(bmp));
    const std::vector<std::vector<COLORREF>> expected = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                                                         {RGB(0, 0, 255), RGB(0, 255, 0), RGB(255, 0, 0)}};
    EXPECT_EQ(expected, Colors(bmp));
}

TEST(BmpDecode, EightBitPicture)
{
    std::vector<RGBQUAD> palette;
    for (int i = 0; i < 256; i++)
        palette.push_back(Quad((BYTE)i, (BYTE)(255 - i), (BYTE)(i / 2)));
    const Rows rows = {{0, 17, 255, 128, 3}, {1, 2, 3, 4, 5}, {250, 251, 252, 253, 254}};
    CExtBitmap bmp;
    ASSERT_TRUE(Load(bmp, BuildBmp(Palette(8, 5, 3, palette, 0, rows))));
    EXPECT_EQ(rows, Indices(bmp));
    EXPECT_EQ(RGB(17, 238, 8), Colors(bmp)[0][1]);
    EXPECT_EQ(RGB(254, 1, 127), Colors(bmp)[2][4]);
}

TEST(BmpDecode, SixteenBitPictures)
{
    // 5-5-5 without masks, and 5-6-5 bit fields.
    BmpSpec s;
    s.nWidth = 4;
    s.nBPP = 16;
    // With no masks a 16-bit picture is 5-5-5; 0x4210 holds 10000 in each field, and 10000 widens
    // to 10000100 = 132.
    s.pixels = PackRows({{0x7C00, 0x03E0, 0x001F, 0x4210}}, 16);
    CExtBitmap bmp;
    ASSERT_TRUE(Load(bmp, BuildBmp(s)));
    EXPECT_EQ((std::vector<COLORREF>{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(132, 132, 132)}),
              Colors(bmp)[0]);

    s.dwCompression = BI_BITFIELDS;
    s.masks = {0xF800, 0x07E0, 0x001F};
    // In 5-6-5, 0x8410 gives red 10000 -> 132, green 100000 -> 10000010 = 130 and blue 10000 ->
    // 132.
    s.pixels = PackRows({{0xF800, 0x07E0, 0x001F, 0x8410}}, 16);
    ASSERT_TRUE(Load(bmp, BuildBmp(s)));
    EXPECT_EQ((std::vector<COLORREF>{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(132, 130, 132)}),
              Colors(bmp)[0]);
    BYTE bgra[4];
    ASSERT_TRUE(bmp.GetPixelRGBA(0, 0, bgra));
    // Sixteen-bit bit fields carry no alpha, so pixels read opaque.
    EXPECT_EQ(255, bgra[3]);
}

TEST(BmpDecode, TwentyFourBitPicturesBottomUpAndTopDown)
{
    const Rows rows = {{0x112233, 0x445566, 0x778899}, {0xAABBCC, 0xDDEEFF, 0x010203}};
    const std::vector<std::vector<COLORREF>> expected = {
        {RGB(0x11, 0x22, 0x33), RGB(0x44, 0x55, 0x66), RGB(0x77, 0x88, 0x99)},
        {RGB(0xAA, 0xBB, 0xCC), RGB(0xDD, 0xEE, 0xFF), RGB(0x01, 0x02, 0x03)}};
    BmpSpec s;
    s.nWidth = 3;
    s.nHeight = 2;
    s.pixels = PackRows(rows, 24);
    CExtBitmap bmp;
    ASSERT_TRUE(Load(bmp, BuildBmp(s)));
    EXPECT_EQ(expected, Colors(bmp));

    s.nHeight = -2;
    // A negative height means rows are stored top first, so the picture's height is still 2 and
    // its pixels match.
    s.pixels = PackRows(rows, 24, true);
    ASSERT_TRUE(Load(bmp, BuildBmp(s)));
    EXPECT_EQ(2, bmp.GetHeight());
    EXPECT_EQ(expected, Colors(bmp));

    // Pixels further on than the headers end, where the offset says.
    s.nHeight = 2;
    s.pixels = PackRows(rows, 24);
    std::vector<BYTE> bytes = BuildBmp(s);
    // Six filler bytes go between the 54 header bytes and the pixels, and the offset field at byte
    // 10 is moved to 60 to skip them.
    bytes.insert(bytes.begin() + 54, 6, 0xEE);
    PutDword(bytes, 10, 60);
    ASSERT_TRUE(Load(bmp, bytes));
    EXPECT_EQ(expected, Colors(bmp));
}

TEST(BmpDecode, ThirtyTwoBitPictures)
{
    BmpSpec s;
    s.nWidth = 2;
    s.nBPP = 32;
    CExtBitmap bmp;
    BYTE bgra[4];
    // No alpha anywhere: the fourth byte is unused and the picture opaque.
    s.pixels = PackRows({{0x00112233, 0x00445566}}, 32);
    ASSERT_TRUE(Load(bmp, BuildBmp(s)));
    ASSERT_TRUE(bmp.GetPixelRGBA(1, 0, bgra));
    EXPECT_EQ(RGB(0x44, 0x55, 0x66), RGB(bgra[2], bgra[1], bgra[0]));
    EXPECT_EQ(255, bgra[3]);
    // Alpha bytes present: kept.
    s.pixels = PackRows({{0x80112233, 0x00445566}}, 32);
    ASSERT_TRUE(Load(bmp, BuildBmp(s)));
    ASSERT_TRUE(bmp.GetPixelRGBA(0, 0, bgra));
    EXPECT_EQ(0x80, bgra[3]);
    ASSERT_TRUE(bmp.GetPixelRGBA(1, 0, bgra));
    EXPECT_EQ(0, bgra[3]);

    // Bit fields in another channel order are converted.
    s.dwCompression = BI_BITFIELDS;
    s.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
    // With red in the low byte, 0x00332211 holds red 0x11, green 0x22 and blue 0x33; after
    // loading, the masks read as the standard ones.
    s.pixels = PackRows({{0x00332211, 0x00000000}}, 32);
    ASSERT_TRUE(Load(bmp, BuildBmp(s)));
    ASSERT_TRUE(bmp.GetPixelRGBA(0, 0, bgra));
    EXPECT_EQ(RGB(0x11, 0x22, 0x33), RGB(bgra[2], bgra[1], bgra[0]));
    EXPECT_EQ((DWORD)CExtBitmap::MASK_RED, bmp.GetMask(0));

    // A longer header carrying an alpha mask: alpha 0 stays transparent.
    s.dwHeaderSize = 56;
    s.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    s.pixels = PackRows({{0x00112233, 0xFF445566}}, 32);
    ASSERT_TRUE(Load(bmp, BuildBmp(s)));
    ASSERT_TRUE(bmp.GetPixelRGBA(0, 0, bgra));
    EXPECT_EQ(0, bgra[3]);
    EXPECT_EQ(RGB(0x11, 0x22, 0x33), RGB(bgra[2], bgra[1], bgra[0]));
    EXPECT_EQ((DWORD)CExtBitmap::MASK_ALPHA, bmp.GetMask(3));
}

// Alpha of 32-bit bit-field pictures comes only from bits no colour mask
// covers: a colour in the top byte is no alpha, and with no bits left over
// the picture is opaque.
TEST(BmpDecode, ThirtyTwoBitAlphaOnlyFromBitsNoColourUses)
{
    struct Case
    {
        const char* pszName;
        DWORD dwHeaderSize;
        std::vector<DWORD> masks;
        DWORD dwPixel;
        COLORREF clr;
        BYTE nAlpha;
    };
    // In case 2 the masks cover 0x3FFFFFFF, leaving the top two bits; 0x7FFFFFFF has 01 there,
    // scaled as 1 * 255 / 3 = 0x55. In case 3 the stated alpha mask overlaps red, so it gives no
    // alpha.
    const Case cases[] = {
        {"red in the top byte", 40, {0xFF000000, 0x00FF0000, 0x0000FF00}, 0x11223300, RGB(0x11, 0x22, 0x33), 255},
        {"ten bits a colour, two left for alpha", 40, {0x3FF00000, 0x000FFC00, 0x000003FF}, 0x7FFFFFFF,
         RGB(255, 255, 255), 0x55},
        {"stated alpha mask over a colour", 56, {0xFF000000, 0x00FF0000, 0x0000FF00, 0xFF000000}, 0x11223300,
         RGB(0x11, 0x22, 0x33), 255},
        {"standard masks, alpha in the top byte", 40, {0x00FF0000, 0x0000FF00, 0x000000FF}, 0x80112233,
         RGB(0x11, 0x22, 0x33), 0x80},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        BmpSpec s;
        s.nWidth = 1;
        s.nHeight = 1;
        s.nBPP = 32;
        s.dwCompression = BI_BITFIELDS;
        s.dwHeaderSize = c.dwHeaderSize;
        s.masks = c.masks;
        s.pixels = PackRows({{c.dwPixel}}, 32);
        CExtBitmap bmp;
        ASSERT_TRUE(Load(bmp, BuildBmp(s)));
        BYTE bgra[4] = {};
        ASSERT_TRUE(bmp.GetPixelRGBA(0, 0, bgra));
        EXPECT_EQ(c.clr, RGB(bgra[2], bgra[1], bgra[0]));
        EXPECT_EQ(c.nAlpha, bgra[3]);
    }
}

// Builds a run-length picture whose palette entry i is red i * 40; the compression follows the
// depth, and the data are the raw pixel bytes.
BmpSpec Rle(int nBPP, LONG cx, LONG cy, DWORD dwClrUsed, std::vector<BYTE> data)
{
    BmpSpec s;
    s.nWidth = cx;
    s.nHeight = cy;
    s.nBPP = (WORD)nBPP;
    s.dwCompression = nBPP == 8 ? BI_RLE8 : BI_RLE4;
    s.dwClrUsed = dwClrUsed;
    for (DWORD i = 0; i < dwClrUsed; i++)
        s.palette.push_back(Quad((BYTE)(i * 40), 0, 0));
    s.pixels = std::move(data);
    return s;
}

TEST(BmpDecode, Rle8RunsLiteralsDeltasAndLineEnds)
{
    CExtBitmap bmp;
    // Bottom row: a run of three 1s, one 2, end of line. Middle row: three
    // literal pixels (padded), a run of one 1, end of line. Top row: a
    // delta of two to the right, a run of two 3s, end of picture.
    ASSERT_TRUE(Load(bmp, BuildBmp(Rle(8, 4, 3, 4,
                                       {0x03, 0x01, 0x01, 0x02, 0x00, 0x00,             //
                                        0x00, 0x03, 0x03, 0x00, 0x03, 0x00, 0x01, 0x01, 0x00, 0x00, //
                                        0x00, 0x02, 0x02, 0x00, 0x02, 0x03, 0x00, 0x01}))));
    EXPECT_EQ((Rows{{0, 0, 3, 3}, {3, 0, 3, 1}, {1, 1, 1, 2}}), Indices(bmp));

    // A delta that moves up: skipped pixels stay index 0.
    ASSERT_TRUE(Load(bmp, BuildBmp(Rle(8, 3, 3, 3, {0x02, 0x01, 0x00, 0x02, 0x00, 0x02, 0x01, 0x02, 0x00, 0x01}))));
    EXPECT_EQ((Rows{{0, 0, 2}, {0, 0, 0}, {1, 1, 0}}), Indices(bmp));

    // Every row ended but no end-of-picture escape: accepted.
    ASSERT_TRUE(Load(bmp, BuildBmp(Rle(8, 2, 2, 2, {0x02, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00}))));
    EXPECT_EQ((Rows{{1, 0}, {1, 1}}), Indices(bmp));
}

TEST(BmpDecode, Rle4RunsAndLiterals)
{
    CExtBitmap bmp;
    // Bottom row: five pixels alternating 1 and 2, a run of one 2, end of
    // line. Top row: six literal pixels 0 1 2 0 1 2 (padded), end of picture.
    ASSERT_TRUE(Load(bmp, BuildBmp(Rle(4, 6, 2, 3,
                                       {0x05, 0x12, 0x01, 0x20, 0x00, 0x00, //
                                        0x00, 0x06, 0x01, 0x20, 0x12, 0x00, 0x00, 0x01}))));
    EXPECT_EQ((Rows{{0, 1, 2, 0, 1, 2}, {1, 2, 1, 2, 1, 2}}), Indices(bmp));
    // Index 2 of this table is red 2 * 40 = 80.
    EXPECT_EQ(RGB(80, 0, 0), Colors(bmp)[0][2]);
}

// A named input that must be refused; the name is printed with each failing expectation.
struct BadCase
{
    std::string strName;
    std::vector<BYTE> bytes;
};

// A 3 by 2, 24-bit picture: 54 header bytes plus two rows of 12 bytes (9 padded to a multiple of
// 4).
std::vector<BYTE> Valid24()
{
    BmpSpec s;
    s.nWidth = 3;
    s.nHeight = 2;
    s.pixels = PackRows({{1, 2, 3}, {4, 5, 6}}, 24);
    return BuildBmp(s);
}

// The same picture as Valid24, with one field of its spec changed by fn before the bytes are
// built.
template <class FN>
std::vector<BYTE> Valid24With(FN fn)
{
    BmpSpec s;
    s.nWidth = 3;
    s.nHeight = 2;
    s.pixels = PackRows({{1, 2, 3}, {4, 5, 6}}, 24);
    fn(s);
    return BuildBmp(s);
}

std::vector<BadCase> BadCases()
{
    std::vector<BadCase> cases;
    auto add = [&](const char* pszName, std::vector<BYTE> bytes) { cases.push_back({pszName, std::move(bytes)}); };
    const std::vector<BYTE> valid = Valid24();

    add("no bytes", {});
    add("file header only", std::vector<BYTE>(valid.begin(), valid.begin() + 14));
    // 30 bytes stop midway through the 40-byte info header.
    add("info header cut short", std::vector<BYTE>(valid.begin(), valid.begin() + 30));
    add("pixels one byte short", std::vector<BYTE>(valid.begin(), valid.end() - 1));
    add("wrong signature", Valid24With([](BmpSpec& s) { s.chSignature[1] = 'A'; }));
    // Only 12 header bytes are written, so the header is the short core form, which the loader
    // refuses.
    add("core header", Valid24With([](BmpSpec& s) { s.dwHeaderSize = 12; }));
    {
        std::vector<BYTE> v = valid;
        // Byte 14 is the info header's size field; it now claims far more header than the file
        // holds.
        PutDword(v, 14, 0x7FFFFFF0);
        add("header size beyond the data", v);
    }
    add("two planes", Valid24With([](BmpSpec& s) { s.nPlanes = 2; }));
    // None of these is a BMP pixel depth.
    for (WORD nBPP : {0, 3, 15, 64})
        add(("depth " + std::to_string(nBPP)).c_str(), Valid24With([nBPP](BmpSpec& s) { s.nBPP = nBPP; }));
    add("JPEG compression", Valid24With([](BmpSpec& s) { s.dwCompression = BI_JPEG; }));
    add("PNG compression", Valid24With([](BmpSpec& s) { s.dwCompression = BI_PNG; }));
    add("unknown compression", Valid24With([](BmpSpec& s) { s.dwCompression = 77; }));
    // Bit-field masks are refused at 24 bits.
    add("bit fields at 24 bits", Valid24With([](BmpSpec& s) {
            s.dwCompression = BI_BITFIELDS;
            s.masks = {0xFF0000, 0xFF00, 0xFF};
        }));
    add("zero width", Valid24With([](BmpSpec& s) { s.nWidth = 0; }));
    add("negative width", Valid24With([](BmpSpec& s) { s.nWidth = -3; }));
    add("zero height", Valid24With([](BmpSpec& s) { s.nHeight = 0; }));
    add("width of 2^31 - 1", Valid24With([](BmpSpec& s) { s.nWidth = LONG_MAX; }));
    // LONG_MIN has no positive counterpart in a LONG, so its size cannot be taken by negation.
    add("height of -2^31", Valid24With([](BmpSpec& s) { s.nHeight = LONG_MIN; }));
    // 30000 * 30000 * 4 bytes is 3.6e9, too much to allocate.
    add("too big to allocate", Valid24With([](BmpSpec& s) {
            s.nWidth = 30000;
            s.nHeight = 30000;
            s.nBPP = 32;
        }));
    add("offset beyond the end", Valid24With([](BmpSpec& s) { s.nOffBits = 100000; }));
    // Offset 20 points into the info header, before the pixels.
    add("offset inside the headers", Valid24With([](BmpSpec& s) { s.nOffBits = 20; }));
    // A colour table of 0x10000000 entries would run far past the data.
    add("direct-colour palette beyond the end", Valid24With([](BmpSpec& s) { s.dwClrUsed = 0x10000000; }));

    // Palettes and palette indices.
    add("more colours than 8 bits index", BuildBmp(Palette(8, 1, 1, {Quad(0, 0, 0)}, 300, {{0}})));
    add("more colours than 1 bit indexes", BuildBmp(Palette(1, 1, 1, {Quad(0, 0, 0)}, 3, {{0}})));
    {
        // dwClrUsed 0 at 8 bits announces 256 entries.
        BmpSpec s = Palette(8, 2, 1, {}, 0, {});
        for (int i = 0; i < 10; i++)
            s.palette.push_back(Quad(1, 1, 1)); // 256 entries announced
        add("colour table cut short", BuildBmp(s));
    }
    // Each index equals or exceeds the number of table entries: 5 of 2, 1 of 1, 7 of 3.
    add("8-bit index beyond the palette",
        BuildBmp(Palette(8, 2, 1, {Quad(0, 0, 0), Quad(1, 1, 1)}, 2, {{1, 5}})));
    add("1-bit index beyond the palette", BuildBmp(Palette(1, 3, 1, {Quad(0, 0, 0)}, 1, {{0, 1, 0}})));
    add("4-bit index beyond the palette",
        BuildBmp(Palette(4, 3, 1, {Quad(0, 0, 0), Quad(1, 1, 1), Quad(2, 2, 2)}, 3, {{0, 7, 1}})));

    // Channel masks.
    {
        BmpSpec s;
        s.nBPP = 16;
        s.dwCompression = BI_BITFIELDS;
        // Only one of the three masks is present, and no pixels follow.
        s.masks = {0xF800};
        add("bit fields cut short", BuildBmp(s));
        s.masks = {0xFF0000, 0xFF00, 0xFF};
        s.pixels = PackRows({{0}}, 16);
        // A 16-bit pixel cannot hold bits 16..23, which these masks name.
        add("16-bit masks wider than 16 bits", BuildBmp(s));
        s.masks = {0, 0, 0};
        add("no mask at all", BuildBmp(s));
    }

    // Run-length data: 4 by 2 pictures with four colours.
    auto rle8 = [&](const char* pszName, std::vector<BYTE> data) { add(pszName, BuildBmp(Rle(8, 4, 2, 4, data))); };
    rle8("RLE8 run past the row end", {0x05, 0x01, 0x00, 0x01});
    // Two line ends move past the top row, so the run has no row to go to.
    rle8("RLE8 run after the last row", {0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01});
    rle8("RLE8 literal past the row end", {0x00, 0x05, 1, 1, 1, 1, 1, 0x00, 0x00, 0x01});
    rle8("RLE8 literal cut short", {0x00, 0x04, 0x01, 0x02});
    // A three-pixel literal needs a padding byte to reach an even length, and here it is missing.
    rle8("RLE8 literal padding missing", {0x00, 0x03, 0x01, 0x02, 0x01});
    rle8("RLE8 delta past the right edge", {0x00, 0x02, 0x05, 0x00, 0x00, 0x01});
    // From the bottom row, 2 rows up leaves a 2-row picture.
    rle8("RLE8 delta past the top", {0x00, 0x02, 0x00, 0x02, 0x00, 0x01});
    // The third line end comes after both rows are already done.
    rle8("RLE8 end of line past the picture", {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01});
    rle8("RLE8 delta cut short", {0x00, 0x02, 0x01});
    rle8("RLE8 run index beyond the palette", {0x02, 0x09, 0x00, 0x01});
    rle8("RLE8 literal index beyond the palette", {0x00, 0x03, 0x01, 0x09, 0x01, 0x00, 0x00, 0x01});
    rle8("RLE8 stops in the middle", {0x02, 0x01});
    // A lone 0 byte starts an escape with no code after it.
    rle8("RLE8 stray last byte", {0x02, 0x01, 0x00});
    rle8("RLE8 no data", {});
    // Each compression requires its own depth (RLE8 needs 8 bits, RLE4 needs 4), and neither may
    // be stored top-down.
    add("RLE8 at 4 bits", BuildBmp([] {
            BmpSpec s = Rle(8, 4, 2, 4, {0x00, 0x01});
            s.nBPP = 4;
            return s;
        }()));
    add("RLE4 at 8 bits", BuildBmp([] {
            BmpSpec s = Rle(4, 4, 2, 4, {0x00, 0x01});
            s.nBPP = 8;
            return s;
        }()));
    add("top-down RLE", BuildBmp([] {
            BmpSpec s = Rle(8, 4, 2, 4, {0x00, 0x01});
            s.nHeight = -2;
            return s;
        }()));
    // 32000 * 32000 is about 1e9 bytes, even at 8 bits.
    add("RLE8 too big to allocate", BuildBmp(Rle(8, 32000, 32000, 4, {0x00, 0x01})));

    // 4 by 2 with three colours: any nibble of 3 or more is out of range.
    auto rle4 = [&](const char* pszName, std::vector<BYTE> data) { add(pszName, BuildBmp(Rle(4, 4, 2, 3, data))); };
    rle4("RLE4 run past the row end", {0x05, 0x12, 0x00, 0x01});
    // In 0x17 the second nibble, 7, is out of range; in 0x71 the first is.
    rle4("RLE4 run's second index beyond the palette", {0x02, 0x17, 0x00, 0x01});
    rle4("RLE4 run's first index beyond the palette", {0x01, 0x71, 0x00, 0x01});
    rle4("RLE4 literal index beyond the palette", {0x00, 0x03, 0x01, 0x70, 0x00, 0x01});
    rle4("RLE4 literal cut short", {0x00, 0x06, 0x01});
    rle4("RLE4 delta past the right edge", {0x00, 0x02, 0x09, 0x00, 0x00, 0x01});
    return cases;
}

TEST(BmpDecode, MalformedInputFailsCleanly)
{
    for (const BadCase& c : BadCases())
    {
        CExtBitmap bmp;
        // The picture starts filled so that its emptying on failure is visible.
        ASSERT_TRUE(bmp.CreateSolid32(2, 2, RGB(1, 2, 3))); // dropped even on failure
        EXPECT_FALSE(Load(bmp, c.bytes)) << c.strName;
        EXPECT_TRUE(bmp.IsEmpty()) << c.strName;

        bool bThrown = false;
        try
        {
            // With bThrow, the failure is raised as an MFC CException pointer, which the catch
            // must Delete; the picture must still end up empty.
            Load(bmp, c.bytes, true);
        }
        catch (CException* pException)
        {
            bThrown = true;
            pException->Delete();
        }
        EXPECT_TRUE(bThrown) << c.strName;
        EXPECT_TRUE(bmp.IsEmpty()) << c.strName;
    }
    CExtBitmap bmp;
    // A null pointer with a non-zero size is refused.
    EXPECT_FALSE(bmp.LoadFromBmpData(NULL, 100));
}

// Every shorter copy and every single-byte change of valid files either
// decodes or fails; nothing is read or written out of bounds (the
// allocations are exact, so a run-time checker or the heap would notice).
TEST(BmpDecode, TruncatedAndMutatedFilesNeverMisbehave)
{
    // Run-length, palette and 24-bit files give the prefixes and byte changes below many different
    // headers and data streams to break.
    const std::vector<std::vector<BYTE>> files = {
        BuildBmp(Rle(8, 4, 3, 4,
                     {0x03, 0x01, 0x01, 0x02, 0x00, 0x00, 0x00, 0x03, 0x03, 0x00, 0x03, 0x00, 0x01, 0x01, 0x00,
                      0x00, 0x00, 0x02, 0x02, 0x00, 0x02, 0x03, 0x00, 0x01})),
        BuildBmp(Rle(4, 6, 2, 3,
                     {0x05, 0x12, 0x01, 0x20, 0x00, 0x00, 0x00, 0x06, 0x01, 0x20, 0x12, 0x00, 0x00, 0x01})),
        BuildBmp(Palette(4, 3, 2, {Quad(255, 0, 0), Quad(0, 255, 0), Quad(0, 0, 255)}, 3, {{0, 1, 2}, {2, 1, 0}})),
        Valid24(),
    };
    int nDecoded = 0, nRefused = 0;
    for (const std::vector<BYTE>& file : files)
    {
        for (size_t n = 0; n < file.size(); n++)
        {
            CExtBitmap bmp;
            const bool bOk = Load(bmp, std::vector<BYTE>(file.begin(), file.begin() + n));
            // Success and an empty picture must always disagree: a load either fills the picture
            // or leaves it empty.
            EXPECT_EQ(!bOk, bmp.IsEmpty());
            (bOk ? nDecoded : nRefused)++;
        }
        for (size_t i = 0; i < file.size(); i++)
            for (BYTE b : {0x00, 0x01, 0x02, 0x03, 0x7F, 0x80, 0xFE, 0xFF})
            {
                std::vector<BYTE> mutated = file;
                mutated[i] = b;
                CExtBitmap bmp;
                if (Load(bmp, mutated))
                {
                    nDecoded++;
                    EXPECT_LE(bmp.GetWidth(), (int)CExtBitmap::MAX_EXTENT);
                    CExtBitmap copy(bmp);
                    // Every accepted file must also convert to 32 bits.
                    EXPECT_TRUE(copy.Make32());
                }
                else
                    nRefused++;
            }
    }
    // Both counts must be non-zero, so success and refusal were each reached at least once.
    EXPECT_GT(nDecoded, 0);
    EXPECT_GT(nRefused, 0);
}
} // namespace
