// Colour arithmetic: blends, inversion, HLS conversions and adjustment.
#include "theme/Theme.h"
#include <gtest/gtest.h>

namespace
{
struct MixCase
{
    COLORREF a, b;
    int nShare;
    COLORREF expected;
};

// Mix reads a share below 100 as hundredths of a and one from 100 up as thousandths, so 99 gives
// 200 * 99 / 100 = 198 while 100 gives 200 * 100 / 1000 = 20. Results round to nearest, so 255 *
// 50 / 100 = 127.5 becomes 128. A share of 2000 gives 400, of which only the low byte, 144, is
// kept.
TEST(ColorMath, MixSharesInHundredthsBelow100AndThousandthsFrom100)
{
    // Blend rows traced through: 212 * 0.143 + 255 * 0.857 = 248.85 gives 249, and 10 * 0.3 + 255
    // * 0.7 = 181.5 gives 182.
    const MixCase cases[] = {
        {RGB(200, 100, 50), RGB(1, 2, 3), 0, RGB(1, 2, 3)},           // share 0: all of b
        {RGB(255, 255, 255), RGB(0, 0, 0), 50, RGB(128, 128, 128)},   // half rounds up
        {RGB(200, 0, 0), RGB(0, 0, 0), 99, RGB(198, 0, 0)},           // 99 per cent
        {RGB(200, 0, 0), RGB(0, 0, 0), 100, RGB(20, 0, 0)},           // 100 thousandths
        {RGB(200, 0, 0), RGB(0, 0, 0), 1000, RGB(200, 0, 0)},         // all of a
        {RGB(200, 0, 0), RGB(0, 0, 0), 2000, RGB(144, 0, 0)},         // 400 keeps its low 8 bits
        {0x01FFFFFF, 0x02000000, 50, RGB(128, 128, 128)},             // top byte ignored
        // The blends of the Office XP scheme with the example's system colours.
        {RGB(212, 208, 200), RGB(255, 255, 255), 143, RGB(249, 248, 247)},
        {RGB(255, 255, 255), RGB(212, 208, 200), 165, RGB(219, 216, 209)},
        {RGB(10, 36, 106), RGB(255, 255, 255), 30, RGB(182, 189, 210)},
        {RGB(10, 36, 106), RGB(255, 255, 255), 50, RGB(133, 146, 181)},
        {RGB(212, 208, 200), RGB(128, 128, 128), 90, RGB(204, 200, 193)},
        {RGB(128, 128, 128), RGB(255, 255, 255), 70, RGB(166, 166, 166)},
        {RGB(128, 128, 128), RGB(255, 255, 255), 50, RGB(192, 192, 192)},
        {RGB(0, 0, 0), RGB(128, 128, 128), 20, RGB(102, 102, 102)},
    };
    for (const MixCase& c : cases)
        EXPECT_EQ(c.expected, CExtPaintManager::Mix(c.a, c.b, c.nShare))
            << std::hex << "Mix(" << c.a << ", " << c.b << ", " << std::dec << c.nShare << ")";
}

// AlphaMix weighs a by nShare / 255 and truncates, so 200 * 64 / 255 = 50.2 gives 50, and black
// over white at 128 gives 255 * 127 / 255 = 127, not 128. A share outside 0..255 acts as its
// nearer end, so -10 gives b and 300 gives a.
TEST(ColorMath, AlphaMixTruncatesAndClamps)
{
    const MixCase cases[] = {
        {RGB(10, 20, 30), RGB(200, 100, 0), 255, RGB(10, 20, 30)},
        {RGB(10, 20, 30), RGB(200, 100, 0), 0, RGB(200, 100, 0)},
        {RGB(255, 255, 255), RGB(0, 0, 0), 128, RGB(128, 128, 128)},
        {RGB(0, 0, 0), RGB(255, 255, 255), 128, RGB(127, 127, 127)},
        {RGB(200, 100, 0), RGB(0, 0, 0), 64, RGB(50, 25, 0)},
        {RGB(255, 255, 255), RGB(0, 0, 0), -10, RGB(0, 0, 0)},       // negative gives 0
        {RGB(255, 255, 255), RGB(0, 0, 0), 300, RGB(255, 255, 255)}, // above 255 gives 255
    };
    for (const MixCase& c : cases)
        EXPECT_EQ(c.expected, CExtPaintManager::AlphaMix(c.a, c.b, c.nShare)) << "alpha " << c.nShare;
}

// Each channel becomes 255 minus itself, so 10 goes to 245 and 106 to 149; the top byte of
// 0xFFFFFFFF does not reach the result.
TEST(ColorMath, InvertColor)
{
    EXPECT_EQ(RGB(245, 219, 149), CExtPaintManager::InvertColor(RGB(10, 36, 106)));
    EXPECT_EQ(RGB(0, 0, 0), CExtPaintManager::InvertColor(0xFFFFFFFF));
}

// For RGB(10, 36, 106): max 106, min 10, so L = 116 / 510. L is at most 0.5, so S = 96 / (106 +
// 10). Blue is the maximum, so H = (4 + (10 - 36) / 96) / 6.
TEST(ColorMath, RGBtoHLS)
{
    const struct
    {
        COLORREF clr;
        double H, S, L;
    } cases[] = {
        {RGB(255, 0, 0), 0.0, 1.0, 0.5},
        {RGB(0, 255, 0), 1.0 / 3.0, 1.0, 0.5},
        {RGB(0, 0, 255), 2.0 / 3.0, 1.0, 0.5},
        {RGB(255, 0, 255), 5.0 / 6.0, 1.0, 0.5}, // red is tested first: a negative hue wraps
        {RGB(128, 128, 128), 0.0, 0.0, 128.0 / 255.0},
        {RGB(255, 255, 255), 0.0, 0.0, 1.0},
        {RGB(10, 36, 106), (4.0 - 26.0 / 96.0) / 6.0, 96.0 / 116.0, 116.0 / 510.0},
        {RGB(255, 128, 128), 0.0, 1.0, 383.0 / 510.0}, // L above 0.5: delta / (2 - max - min)
    };
    for (const auto& c : cases)
    {
        // Seeded with -1 so that an output RGBtoHLS leaves unwritten fails instead of matching by
        // chance.
        double H = -1, S = -1, L = -1;
        CExtPaintManager::RGBtoHLS(c.clr, H, S, L);
        EXPECT_NEAR(c.H, H, 1e-9) << std::hex << c.clr;
        EXPECT_NEAR(c.S, S, 1e-9) << std::hex << c.clr;
        EXPECT_NEAR(c.L, L, 1e-9) << std::hex << c.clr;
    }
}

// Arguments go H, L, S, and each channel is 255 times its value, truncated. For L 0.75 and S 0.5,
// m2 = 0.875 and m1 = 2L - m2 = 0.625, giving 223.1 and 159.4, hence 223 and 159.
TEST(ColorMath, HLStoRGBTruncatesTowardZero)
{
    const struct
    {
        double H, L, S;
        COLORREF expected;
    } cases[] = {
        {0.0, 0.5, 1.0, RGB(255, 0, 0)},
        {1.0 / 3.0, 0.5, 1.0, RGB(0, 255, 0)},
        {2.0 / 3.0, 0.5, 1.0, RGB(0, 0, 255)},
        {0.0, 0.5, 0.0, RGB(127, 127, 127)},   // grey: trunc(127.5)
        {0.0, 0.75, 0.5, RGB(223, 159, 159)},  // L above 0.5: m2 = L + S - L*S
        {1.0 / 12.0, 0.75, 0.5, RGB(223, 191, 159)},
        {0.0, 0.25, 1.0, RGB(127, 0, 0)},      // L at most 0.5: m2 = L * (1 + S)
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CExtPaintManager::HLStoRGB(c.H, c.L, c.S)) << c.H << " " << c.L << " " << c.S;
}

// Degrees become a fraction of a turn, so 30 matches the 1/12 row above and 390 wraps to the same
// colour; with saturation 0, any hue gives grey.
TEST(ColorMath, HLStoRGBDegreesWrapsOneTurn)
{
    EXPECT_EQ(RGB(223, 191, 159), CExtPaintManager::HLStoRGBDegrees(30.0, 0.75, 0.5));
    EXPECT_EQ(RGB(223, 191, 159), CExtPaintManager::HLStoRGBDegrees(390.0, 0.75, 0.5));
    EXPECT_EQ(RGB(0, 0, 255), CExtPaintManager::HLStoRGBDegrees(240.0, 0.5, 1.0));
    EXPECT_EQ(RGB(127, 127, 127), CExtPaintManager::HLStoRGBDegrees(100.0, 0.5, 0.0));
}

// A positive delta moves a component that fraction of the way to 1, and a negative one that
// fraction of the way to 0. Red's L of 0.5 with dL 0.5 becomes 0.5 + 0.5 * 0.5 = 0.75, and with dL
// -0.5 it becomes 0.25; S, already 1, stays 1.
TEST(ColorMath, HLSAdjustMovesEachComponentTowardItsEnd)
{
    const struct
    {
        COLORREF clr;
        double dH, dL, dS;
        COLORREF expected;
    } cases[] = {
        {RGB(255, 0, 0), 0.0, 0.5, 0.5, RGB(255, 127, 127)}, // L 0.5 -> 0.75, S stays 1
        {RGB(255, 0, 0), 0.0, -0.5, 0.0, RGB(127, 0, 0)},     // L 0.5 -> 0.25
        {RGB(10, 36, 106), 0.0, -1.0, -1.0, RGB(0, 0, 0)},    // lightness and saturation to 0
        {RGB(0, 0, 0), 0.0, 0.5, 0.0, RGB(127, 127, 127)},    // then half way up
        {RGB(255, 0, 0), 1.0, 0.0, 0.0, RGB(255, 0, 0)},      // hue 1 is hue 0
        {RGB(255, 0, 0), 0.0, 0.0, 0.0, RGB(255, 0, 0)},      // nothing to do
        {RGB(255, 0, 0), 0.0, 2.0, 0.0, RGB(255, 255, 255)},  // clamped to 1
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CExtPaintManager::HLSAdjust(c.clr, c.dH, c.dL, c.dS))
            << std::hex << c.clr << std::dec << " " << c.dH << " " << c.dL << " " << c.dS;
}
} // namespace
