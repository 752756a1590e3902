// The kit's pixel glyphs, their turned copies and their drawing, the
// caption-button glyphs of system commands and the placement of icons,
// painted into a 32-bit DIB section and read back pixel by pixel.
#include "ThemeTestSupport.h"
#include "Dib.h"
#include "commands/CmdIcon.h"
#include <gtest/gtest.h>
#include <string>

namespace
{
typedef CExtPaintManager PM;

// The glyph as text rows: '.' for index 0, the index's digit otherwise ('#'
// for 1), one line a row.
std::string RowsOf(const PM::PixelGlyph& glyph)
{
    std::string s;
    for (int y = 0; y < glyph.GetHeight(); y++)
    {
        for (int x = 0; x < glyph.GetWidth(); x++)
        {
            const int n = glyph.GetIndex(x, y);
            s += n == 0 ? '.' : (n == 1 ? '#' : (char)('0' + n));
        }
        s += '\n';
    }
    return s;
}

struct GlyphCase
{
    int nGlyph;
    const char* pszName;
    const char* pszRows;
};

// The rows as the design draws them; the 270-degree arrow is the drop-down
// arrow given a quarter turn counter-clockwise, so it points right.
const GlyphCase kGlyphs[] = {
    {PM::GLYPH_ARROW_DOWN, "arrow down", "#####\n.###.\n..#..\n"},
    {PM::GLYPH_ARROW_LEFT, "arrow turned 90", "..#\n.##\n###\n.##\n..#\n"},
    {PM::GLYPH_ARROW_UP, "arrow turned 180", "..#..\n.###.\n#####\n"},
    {PM::GLYPH_ARROW_RIGHT, "arrow turned 270", "#..\n##.\n###\n##.\n#..\n"},
    {PM::GLYPH_SC_CLOSE, "close",
     ".........\n.##....##\n..##..##.\n...####..\n....##...\n...####..\n..##..##.\n.##....##\n.........\n"},
    {PM::GLYPH_SC_MINIMIZE, "minimize",
     ".........\n.........\n.........\n.........\n.........\n.........\n.#######.\n.#######.\n.........\n"},
    {PM::GLYPH_SC_MAXIMIZE, "maximize",
     "#########\n#########\n#.......#\n#.......#\n#.......#\n#.......#\n#.......#\n#.......#\n#########\n"},
    {PM::GLYPH_SC_RESTORE, "restore",
     "..######.\n..#....#.\n######.#.\n######.#.\n#....###.\n#....#...\n#....#...\n######...\n.........\n"},
    {PM::GLYPH_SC_CONTEXTHELP, "context help",
     "...####..\n..##..##.\n..##..##.\n.....##..\n....##...\n....##...\n.........\n....##...\n....##...\n"},
    {PM::GLYPH_MENU_EXPAND, "menu expand",
     "#...#\n##.##\n.###.\n..#..\n#...#\n##.##\n.###.\n..#..\n"},
};

TEST(PixelGlyphTest, KitGlyphsHaveTheirRows)
{
    for (const GlyphCase& c : kGlyphs)
    {
        const PM::PixelGlyph& glyph = PM::GetGlyph(c.nGlyph);
        EXPECT_EQ(c.pszRows, RowsOf(glyph)) << c.pszName;
        EXPECT_EQ(2, glyph.GetColorCount()) << c.pszName;
    }
    EXPECT_TRUE(PM::GetGlyph(-1).IsEmpty());
    EXPECT_TRUE(PM::GetGlyph(PM::GLYPH_COUNT).IsEmpty());
}

TEST(PixelGlyphTest, SystemCommandsSelectTheirGlyphs)
{
    EXPECT_EQ(&PM::GetGlyph(PM::GLYPH_SC_CLOSE), PM::GetSysCmdGlyph(SC_CLOSE));
    EXPECT_EQ(&PM::GetGlyph(PM::GLYPH_SC_MINIMIZE), PM::GetSysCmdGlyph(SC_MINIMIZE));
    EXPECT_EQ(&PM::GetGlyph(PM::GLYPH_SC_MAXIMIZE), PM::GetSysCmdGlyph(SC_MAXIMIZE));
    EXPECT_EQ(&PM::GetGlyph(PM::GLYPH_SC_RESTORE), PM::GetSysCmdGlyph(SC_RESTORE));
    EXPECT_EQ(&PM::GetGlyph(PM::GLYPH_SC_CONTEXTHELP), PM::GetSysCmdGlyph(SC_CONTEXTHELP));
    for (UINT n : {0u, (UINT)SC_MOVE, (UINT)SC_SIZE, 0xF141u, 1u})
        EXPECT_EQ(nullptr, PM::GetSysCmdGlyph(n)) << n;
}

TEST(PixelGlyphTest, TurnsClockwiseInQuarters)
{
    const BYTE indices[] = {1, 2, 3, //
                            4, 5, 6};
    const PM::PixelGlyph glyph(3, 2, 7, indices);
    EXPECT_EQ("#23\n456\n", RowsOf(glyph));
    EXPECT_EQ("4#\n52\n63\n", RowsOf(glyph.Turned(90)));
    EXPECT_EQ("654\n32#\n", RowsOf(glyph.Turned(180)));
    EXPECT_EQ("36\n25\n#4\n", RowsOf(glyph.Turned(270)));
    EXPECT_TRUE(glyph.Turned(360) == glyph);
    EXPECT_TRUE(glyph.Turned(-90) == glyph.Turned(270));
    EXPECT_TRUE(glyph.Turned(45).IsEmpty());
    EXPECT_EQ(7, glyph.Turned(90).GetColorCount());
    EXPECT_EQ(0, glyph.GetIndex(3, 0));
    EXPECT_EQ(0, glyph.GetIndex(0, -1));
}

TEST(PixelGlyphTest, BadTablesGiveEmptyGlyphs)
{
    const BYTE indices[] = {0, 1, 2, 1};
    EXPECT_TRUE(PM::PixelGlyph(2, 2, 2, indices).IsEmpty()); // index 2 with two colours
    EXPECT_FALSE(PM::PixelGlyph(2, 2, 3, indices).IsEmpty());
    EXPECT_TRUE(PM::PixelGlyph(0, 2, 3, indices).IsEmpty());
    EXPECT_TRUE(PM::PixelGlyph(2, -1, 3, indices).IsEmpty());
    EXPECT_TRUE(PM::PixelGlyph(2, 2, 3, NULL).IsEmpty());
    const char* const uneven[] = {"##", "#"};
    EXPECT_TRUE(PM::PixelGlyph::FromRows(2, uneven, 2).IsEmpty());
    const char* const strange[] = {"#x"};
    EXPECT_TRUE(PM::PixelGlyph::FromRows(2, strange, 1).IsEmpty());
    const char* const tooBig[] = {"#3"};
    EXPECT_TRUE(PM::PixelGlyph::FromRows(3, tooBig, 1).IsEmpty());
    EXPECT_FALSE(PM::PixelGlyph::FromRows(4, tooBig, 1).IsEmpty());
    EXPECT_TRUE(PM::PixelGlyph::FromRows(2, NULL, 1).IsEmpty());
}

const COLORREF kPaper = RGB(1, 2, 3);
const COLORREF kInk = RGB(200, 10, 20);
const COLORREF kInk2 = RGB(10, 200, 20);

class GlyphPaintTest : public ::testing::Test
{
protected:
    GlyphPaintTest()
        : m_colors({{COLOR_WINDOWTEXT, RGB(11, 12, 13)},
                    {COLOR_GRAYTEXT, RGB(101, 102, 103)},
                    {COLOR_3DSHADOW, RGB(71, 72, 73)},
                    {COLOR_3DHILIGHT, RGB(251, 252, 253)},
                    {COLOR_BTNTEXT, RGB(21, 22, 23)}}),
          m_depth(32)
    {
        SynchronizePaintManager(m_pm);
    }

    // Where the glyph's pixels are in the picture, as rows over rc.
    static std::string Picture(const CTestDib& dib, const RECT& rc, COLORREF clr, COLORREF clr2 = kInk2)
    {
        return dib.Dump(rc, {{kPaper, '.'}, {clr, '#'}, {clr2, '2'}});
    }

    CSysColorsScope m_colors;
    CDepthScope m_depth;
    CExtPaintManagerXP m_pm;
};

TEST_F(GlyphPaintTest, GlyphPixelsTakeTheirColourEntries)
{
    const BYTE indices[] = {1, 0, 2, //
                            0, 2, 1};
    const PM::PixelGlyph glyph(3, 2, 3, indices);
    const COLORREF colors[3] = {RGB(9, 9, 9), kInk, kInk2};
    CTestDib dib(8, 6, kPaper);
    m_pm.PaintGlyph(dib.dc(), 2, 3, glyph, colors);
    EXPECT_EQ("........\n"
              "........\n"
              "........\n"
              "..#.2...\n"
              "...2#...\n"
              "........\n",
              Picture(dib, CRect(0, 0, 8, 6), kInk));

    // Nothing without colours, and nothing when the glyph lies outside the
    // DC's clipping region.
    CTestDib dib2(8, 6, kPaper);
    m_pm.PaintGlyph(dib2.dc(), 2, 3, glyph, NULL);
    dib2.dc().IntersectClipRect(0, 0, 2, 3);
    m_pm.PaintGlyph(dib2.dc(), 2, 3, glyph, colors);
    EXPECT_TRUE(dib2.IsFilled(CRect(0, 0, 8, 6), kPaper));
}

TEST_F(GlyphPaintTest, CenteredGlyphRoundsTowardsTopLeft)
{
    const COLORREF colors[2] = {0, kInk};
    const PM::PixelGlyph& arrow = PM::GetGlyph(PM::GLYPH_ARROW_DOWN);
    struct
    {
        RECT rc;
        POINT ptExpected; // top-left corner of the glyph, or (-1, -1) for none
    } cases[] = {
        {{0, 0, 12, 20}, {3, 8}},   // (12 - 5) / 2, (20 - 3) / 2
        {{2, 1, 8, 5}, {2, 1}},     // (6 - 5) / 2 = 0, (4 - 3) / 2 = 0
        {{12, 20, 0, 0}, {3, 8}},   // inverted sides are swapped first
        {{0, 0, 4, 20}, {-1, -1}},  // narrower than the glyph
        {{0, 0, 12, 2}, {-1, -1}},  // lower than the glyph
    };
    for (const auto& c : cases)
    {
        CTestDib dib(24, 24, kPaper);
        m_pm.PaintGlyphCentered(dib.dc(), c.rc, arrow, colors);
        if (c.ptExpected.x < 0)
        {
            EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 24, 24), kPaper));
            continue;
        }
        const CRect rcGlyph(c.ptExpected, CSize(5, 3));
        EXPECT_EQ("#####\n.###.\n..#..\n", Picture(dib, rcGlyph, kInk)) << c.rc.left << "," << c.rc.top;
        EXPECT_EQ(9, dib.CountPixels(CRect(0, 0, 24, 24), kInk));
    }
}

// Close in a 13 by 13 square: the glyph's top-left corner is at (2, 2).
TEST_F(GlyphPaintTest, SysCmdGlyphStates)
{
    const COLORREF clrNormal = m_pm.GetColor(PM::CLR_MENUTEXT_NORMAL);
    const COLORREF clrHot = m_pm.GetColor(PM::CLR_MENUTEXT_SELECTED);
    const COLORREF clrDisabled = m_pm.GetColor(PM::CLR_MENUTEXT_DISABLED);
    const COLORREF clrShadow = RGB(71, 72, 73);
    ASSERT_EQ(RGB(11, 12, 13), clrNormal);   // the window text colour
    ASSERT_EQ(RGB(0, 0, 0), clrHot);         // black on deep screens
    ASSERT_EQ(RGB(101, 102, 103), clrDisabled);
    const std::string close = RowsOf(PM::GetGlyph(PM::GLYPH_SC_CLOSE));
    const CRect rc(0, 0, 13, 13), rcGlyph(2, 2, 11, 11);

    for (bool bPressed : {false, true})
    {
        CTestDib dib(16, 16, kPaper);
        m_pm.PaintSysCmdGlyph(dib.dc(), SC_CLOSE, rc, false, bPressed, true);
        EXPECT_EQ(close, Picture(dib, rcGlyph, clrNormal)) << bPressed;
        EXPECT_EQ(26, dib.CountPixels(CRect(0, 0, 16, 16), clrNormal));
    }
    {
        CTestDib dib(16, 16, kPaper);
        m_pm.PaintSysCmdGlyph(dib.dc(), SC_CLOSE, rc, false, false, false);
        EXPECT_EQ(close, Picture(dib, rcGlyph, clrDisabled));
    }
    {
        // Hot, pressed: no raised look.
        CTestDib dib(16, 16, kPaper);
        m_pm.PaintSysCmdGlyph(dib.dc(), SC_CLOSE, rc, true, true, true);
        EXPECT_EQ(close, Picture(dib, rcGlyph, clrHot));
        EXPECT_EQ(0, dib.CountPixels(CRect(0, 0, 16, 16), clrShadow));
    }
    {
        // Hot: the shadow in place, the glyph 2 pixels up and left of it.
        CTestDib dib(16, 16, kPaper);
        m_pm.PaintSysCmdGlyph(dib.dc(), SC_MINIMIZE, rc, true, false, true);
        EXPECT_EQ("...........\n"
                  "...........\n"
                  "...........\n"
                  "...........\n"
                  "...........\n"
                  "...........\n"
                  ".#######...\n"
                  ".#######...\n"
                  "...SSSSSSS.\n"
                  "...SSSSSSS.\n"
                  "...........\n",
                  dib.Dump(CRect(0, 0, 11, 11), {{kPaper, '.'}, {clrHot, '#'}, {clrShadow, 'S'}}));
    }
    {
        // Without the raised look, a hot glyph is drawn in place.
        m_pm.m_bHotRaisedLook = false;
        CTestDib dib(16, 16, kPaper);
        m_pm.PaintSysCmdGlyph(dib.dc(), SC_CLOSE, rc, true, false, true);
        EXPECT_EQ(close, Picture(dib, rcGlyph, clrHot));
        m_pm.m_bHotRaisedLook = true;
    }
    for (UINT nCmd : {0u, (UINT)SC_MOVE})
    {
        CTestDib dib(16, 16, kPaper);
        m_pm.PaintSysCmdGlyph(dib.dc(), nCmd, rc, true, false, true);
        EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 16, 16), kPaper)) << nCmd;
    }
}

// Every caption-button glyph in its three looks: normal and disabled in
// place, hot raised 2 pixels up and left over its shadow in place.
TEST_F(GlyphPaintTest, EverySysCmdGlyphNormalDisabledAndRaised)
{
    const COLORREF clrNormal = m_pm.GetColor(PM::CLR_MENUTEXT_NORMAL);
    const COLORREF clrHot = m_pm.GetColor(PM::CLR_MENUTEXT_SELECTED);
    const COLORREF clrDisabled = m_pm.GetColor(PM::CLR_MENUTEXT_DISABLED);
    const COLORREF clrShadow = RGB(71, 72, 73);
    const CRect rc(0, 0, 13, 13), rcGlyph(2, 2, 11, 11);
    for (UINT nCmd : {(UINT)SC_CLOSE, (UINT)SC_MINIMIZE, (UINT)SC_MAXIMIZE, (UINT)SC_RESTORE, (UINT)SC_CONTEXTHELP})
    {
        const PM::PixelGlyph& glyph = *PM::GetSysCmdGlyph(nCmd);
        const std::string rows = RowsOf(glyph);
        {
            CTestDib dib(16, 16, kPaper);
            m_pm.PaintSysCmdGlyph(dib.dc(), nCmd, rc, false, false, true);
            EXPECT_EQ(rows, Picture(dib, rcGlyph, clrNormal)) << nCmd;
        }
        {
            CTestDib dib(16, 16, kPaper);
            m_pm.PaintSysCmdGlyph(dib.dc(), nCmd, rc, true, false, false);
            EXPECT_EQ(rows, Picture(dib, rcGlyph, clrDisabled)) << nCmd;
        }
        CTestDib dib(16, 16, kPaper);
        m_pm.PaintSysCmdGlyph(dib.dc(), nCmd, rc, true, false, true);
        EXPECT_EQ(rows, dib.Dump(CRect(0, 0, 9, 9), {{clrHot, '#'}, {kPaper, '.'}, {clrShadow, '.'}})) << nCmd;
        for (int y = 0; y < 9; y++)
        {
            for (int x = 0; x < 9; x++)
            {
                if (glyph.GetIndex(x, y) == 0)
                    continue;
                // The shadow shows wherever the raised glyph does not cover it.
                const COLORREF clr = glyph.GetIndex(x + 2, y + 2) != 0 ? clrHot : clrShadow;
                EXPECT_EQ(clr, dib.GetPixel(2 + x, 2 + y)) << nCmd << " at " << x << "," << y;
            }
        }
    }
}

// The base theme moves the content of pressed buttons by (1, 1).
TEST_F(GlyphPaintTest, BaseThemeMovesPressedGlyph)
{
    CExtPaintManager pmBase;
    SynchronizePaintManager(pmBase);
    CTestDib dib(16, 16, kPaper);
    pmBase.PaintSysCmdGlyph(dib.dc(), SC_MAXIMIZE, CRect(0, 0, 13, 13), true, true, true);
    const COLORREF clr = pmBase.GetColor(PM::CLR_MENUTEXT_SELECTED);
    EXPECT_EQ(RowsOf(PM::GetGlyph(PM::GLYPH_SC_MAXIMIZE)), Picture(dib, CRect(3, 3, 12, 12), clr));
}
const COLORREF kIcon = RGB(40, 160, 240);
const COLORREF kRaisedShadow = RGB(127, 127, 127);

// A solid icon of cx by cy.
void MakeSolidIcon(CExtCmdIcon& icon, int cx, int cy, COLORREF clr = kIcon)
{
    icon.m_bmpNormal.CreateSolid32(cx, cy, clr);
    icon.OnIconChanged();
}

// Placement by alignment, margins (1, 2, 3, 4) and the client's size, for
// an 8 by 6 icon; the remaining area is what a caption beside it gets.
TEST_F(GlyphPaintTest, IconPlacementAndRemainingArea)
{
    CExtCmdIcon icon;
    MakeSolidIcon(icon, 8, 6);
    const RECT rcMargins = {1, 2, 3, 4};
    struct
    {
        bool bHorizontal;
        RECT rcClient;
        UINT nAlign;
        RECT rcIcon, rcRemaining;
    } cases[] = {
        {true, {10, 10, 50, 30}, 0x01 | 0x08, {24, 15, 32, 21}, {0, 0, 0, 0}},
        {true, {10, 10, 50, 30}, 0x04, {11, 12, 19, 18}, {22, 10, 50, 30}},
        {true, {10, 10, 50, 30}, 0x02 | 0x10, {39, 20, 47, 26}, {10, 10, 38, 30}},
        {true, {10, 10, 50, 30}, 0x01 | 0x04, {24, 12, 32, 18}, {10, 22, 50, 30}},
        {true, {10, 10, 50, 30}, 0x01 | 0x10, {24, 20, 32, 26}, {10, 10, 50, 18}},
        // Too narrow for icon and margins: centred across.
        {true, {0, 0, 10, 20}, 0x02 | 0x04, {-1, 2, 7, 8}, {0, 12, 10, 20}},
        // Too low: centred up and down.
        {true, {0, 0, 40, 10}, 0x04, {1, 0, 9, 6}, {12, 0, 40, 10}},
        // Vertical: the axes exchanged, starting at the top-right corner;
        // each margin stays on its own side.
        {false, {10, 10, 40, 60}, 0x04, {29, 12, 37, 18}, {10, 22, 40, 60}},
        {false, {10, 10, 40, 60}, 0x01 | 0x08, {19, 30, 27, 36}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        CTestDib dib(64, 64, kPaper);
        CRect rcIcon(-5, -5, -5, -5), rcRemaining(-5, -5, -5, -5);
        m_pm.PaintIcon(dib.dc(), c.bHorizontal, &icon, c.rcClient, false, true, false, c.nAlign, false, &rcIcon,
                       &rcRemaining, &rcMargins);
        EXPECT_EQ(CRect(c.rcIcon), rcIcon) << c.nAlign << (c.bHorizontal ? " horizontal" : " vertical");
        EXPECT_EQ(CRect(c.rcRemaining), rcRemaining) << c.nAlign << (c.bHorizontal ? " horizontal" : " vertical");
    }
}

TEST_F(GlyphPaintTest, NoIconLeavesTheWholeClient)
{
    CExtCmdIcon empty;
    CTestDib dib(32, 32, kPaper);
    for (CExtCmdIcon* pIcon : {(CExtCmdIcon*)NULL, &empty})
    {
        CRect rcIcon(1, 1, 2, 2), rcRemaining;
        m_pm.PaintIcon(dib.dc(), true, pIcon, CRect(3, 4, 20, 30), false, true, false, 9, false, &rcIcon,
                       &rcRemaining);
        EXPECT_TRUE(rcIcon.IsRectEmpty());
        EXPECT_EQ(CRect(3, 4, 20, 30), rcRemaining);
    }
    EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 32, 32), kPaper));
}

// Office XP draws an enabled icon one pixel right and down of its place
// (left for right-to-left); a hot one over its mid-grey shadow, itself 2
// pixels up and left; a disabled one in its disabled picture in place, or
// monochrome one pixel higher.
TEST_F(GlyphPaintTest, IconStatesInOfficeXP)
{
    CExtCmdIcon icon;
    MakeSolidIcon(icon, 4, 4);
    const CRect rcClient(0, 0, 20, 20); // centred: the icon's place is (8, 8, 12, 12)
    auto paint = [&](CTestDib& dib, bool bPressed, bool bEnabled, bool bHot, bool bRtl, COLORREF clrMono) {
        m_pm.PaintIcon(dib.dc(), true, &icon, rcClient, bPressed, bEnabled, bHot, 9, bRtl, NULL, NULL, NULL,
                       clrMono);
    };
    {
        CTestDib dib(20, 20, kPaper);
        paint(dib, false, true, false, false, (COLORREF)-1);
        EXPECT_TRUE(dib.IsFilled(CRect(9, 9, 13, 13), kIcon));
        EXPECT_EQ(16, dib.CountPixels(rcClient, kIcon));
    }
    {
        CTestDib dib(20, 20, kPaper);
        paint(dib, true, true, false, false, (COLORREF)-1); // pressed: Office XP does not move it
        EXPECT_TRUE(dib.IsFilled(CRect(9, 9, 13, 13), kIcon));
    }
    {
        CTestDib dib(20, 20, kPaper);
        paint(dib, false, true, false, true, (COLORREF)-1);
        EXPECT_TRUE(dib.IsFilled(CRect(7, 9, 11, 13), kIcon));
    }
    {
        CTestDib dib(20, 20, kPaper);
        paint(dib, false, true, true, false, (COLORREF)-1);
        EXPECT_TRUE(dib.IsFilled(CRect(7, 7, 11, 11), kIcon));
        EXPECT_EQ(16, dib.CountPixels(rcClient, kIcon));
        // The shadow shows where the raised icon does not cover it.
        EXPECT_EQ(16 - 4, dib.CountPixels(rcClient, kRaisedShadow));
        EXPECT_TRUE(dib.IsFilled(CRect(11, 9, 13, 13), kRaisedShadow));
        EXPECT_TRUE(dib.IsFilled(CRect(9, 11, 13, 13), kRaisedShadow));
    }
    {
        // Hot and pressed: no raised look.
        CTestDib dib(20, 20, kPaper);
        paint(dib, true, true, true, false, (COLORREF)-1);
        EXPECT_TRUE(dib.IsFilled(CRect(9, 9, 13, 13), kIcon));
        EXPECT_EQ(0, dib.CountPixels(rcClient, kRaisedShadow));
    }
    {
        // An icon with an own hot picture gets no shadow.
        CExtCmdIcon own;
        MakeSolidIcon(own, 4, 4);
        own.m_bmpHot.CreateSolid32(4, 4, kInk);
        own.m_dwFlags |= CExtCmdIcon::CMDICONF_OWN_HOT;
        own.OnIconChanged();
        CTestDib dib(20, 20, kPaper);
        m_pm.PaintIcon(dib.dc(), true, &own, rcClient, false, true, true, 9);
        EXPECT_TRUE(dib.IsFilled(CRect(7, 7, 11, 11), kInk));
        EXPECT_EQ(16, dib.CountPixels(rcClient, kInk));
        EXPECT_EQ(0, dib.CountPixels(rcClient, kRaisedShadow));
    }
    {
        // Disabled: Office XP's disabled picture is mid grey at half opacity.
        CTestDib dib(20, 20, kPaper);
        paint(dib, false, false, true, false, (COLORREF)-1);
        const COLORREF clr = dib.GetPixel(8, 8);
        EXPECT_NE(kPaper, clr);
        EXPECT_NE(kIcon, clr);
        EXPECT_TRUE(dib.IsFilled(CRect(8, 8, 12, 12), clr));
        EXPECT_EQ(16, dib.CountPixels(rcClient, clr));
    }
    {
        CTestDib dib(20, 20, kPaper);
        paint(dib, false, false, false, false, RGB(255, 0, 0));
        const COLORREF clr = dib.GetPixel(8, 7);
        EXPECT_NE(kPaper, clr);
        EXPECT_TRUE(dib.IsFilled(CRect(8, 7, 12, 11), clr));
        EXPECT_EQ(16, dib.CountPixels(rcClient, clr));
    }
}
} // namespace
