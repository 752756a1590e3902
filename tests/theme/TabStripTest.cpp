// Tab-strip drawing painted into a 32-bit DIB section and read back: items in
// the four orientations, their colours, icons and close glyphs, the strip's
// background, its buttons and the control frame.
#include "ThemeTestSupport.h"
#include "Dib.h"
#include "GdiLeak.h"
#include "commands/CmdIcon.h"
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <string>

namespace
{
// Tests paint through the XP paint manager into small DIBs filled with a paper colour that no
// theme role uses, then read the pixels back as letter pictures, colour counts or fill checks. The
// fixture installs fixed system colours and a 32-bit depth through scope members, then syncs the
// paint manager so its derived colours match the constants. A fake strip answers the query
// callbacks that item painting consults for styles, hidden icons, grouping and close glyphs. The
// last test compares a plain paint with one under a right-to-left layout, using two helpers that
// cut out ink and reverse rows.
typedef CExtPaintManager PM;

// All ten colour constants differ from each other and from the highlight colour below, so a pixel
// that matches one names exactly one role.
const COLORREF kWindow = RGB(255, 255, 255);
const COLORREF k3dFace = RGB(212, 208, 200);
const COLORREF kShadow = RGB(128, 128, 128);
const COLORREF kDkShadow = RGB(64, 64, 64);
const COLORREF kHilight = RGB(250, 251, 252);
const COLORREF kBtnText = RGB(1, 2, 3);
const COLORREF kGrayText = RGB(160, 100, 60);
const COLORREF kFaceLight = RGB(219, 216, 209); // 2000: Office XP's light face
const COLORREF kPaneBk = RGB(249, 248, 247);    // 2001
// Every DIB starts in this colour, so a pixel still in it was never touched by painting.
const COLORREF kPaper = RGB(7, 250, 7);

// A tab strip as the theme sees it.
class CFakeTabStrip : public CObject, public CExtTabStripPaintQuery
{
public:
    int TabPaintGetItemCount() const override { return (int)m_styles.size(); }
    // at() throws for an index outside m_styles, so the indices 2 and -1 in CaptionColours pass
    // only if the theme checks the item count before asking for a style.
    DWORD TabPaintGetItemStyle(int nIndex) const override { return m_styles.at(nIndex); }
    bool TabPaintAreIconsHidden() const override { return m_bHideIcons; }
    bool TabPaintIsGrouped() const override { return m_bGrouped; }
    // Only indices with an entry in m_close get the shared close icon, with nState and rcGlyph
    // written; every other index gets NULL and its out-parameters stay as they were.
    CExtCmdIcon* TabPaintGetItemCloseGlyph(int nIndex, int& nState, RECT& rcGlyph) override
    {
        auto it = m_close.find(nIndex);
        if (it == m_close.end())
            return NULL;
        nState = m_nCloseState;
        rcGlyph = it->second;
        return &m_iconClose;
    }

    // One style per item; its size is the item count.
    std::vector<DWORD> m_styles;
    bool m_bHideIcons = false;
    bool m_bGrouped = false;
    // Item index to close-glyph rectangle; a missing index means that item has no close glyph.
    std::map<int, RECT> m_close;
    // One state shared by every item that has a close glyph.
    int m_nCloseState = 0;
    CExtCmdIcon m_iconClose;
};

class TabStripTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, so the system colours and depth are already in place
    // when m_pm is constructed and then synced.
    TabStripTest()
        : m_colors({{COLOR_WINDOW, kWindow},
                    {COLOR_3DFACE, k3dFace},
                    {COLOR_3DSHADOW, kShadow},
                    {COLOR_3DDKSHADOW, kDkShadow},
                    {COLOR_3DHILIGHT, kHilight},
                    {COLOR_HIGHLIGHT, RGB(10, 36, 106)},
                    {COLOR_BTNTEXT, kBtnText},
                    {COLOR_GRAYTEXT, kGrayText}}),
          m_depth(32)
    {
        // Syncing recomputes derived colours, such as the light face and pane background, from the
        // installed system colours and depth; LightFaceIsTheWorkedExample checks the result.
        SynchronizePaintManager(m_pm);
    }

    // Paints one item with no text and no icon.
    void PaintItem(CTestDib& dib, const RECT& rc, bool bTopLeft, bool bHorizontal, bool bSelected,
                   bool bGrouped = false, CObject* pSource = NULL, LPARAM nIndex = 0)
    {
        // The sixth and ninth flags are the centred and inverted flags, as the vertical-caption
        // test shows; here both are false, with a zero text size and no font, text or icon.
        m_pm.PaintTabItem(dib.dc(), CRect(0, 0, 0, 0), bTopLeft, bHorizontal, bSelected, false, bGrouped, false,
                          false, rc, 0, 0, NULL, "", NULL, pSource, nIndex);
    }

    // Letters: L light edge, S dark edge, B light face, D shadow, F 3D face, dot untouched paper.
    static std::string Picture(const CTestDib& dib, const RECT& rc)
    {
        return dib.Dump(rc, {{kPaper, '.'}, {kHilight, 'L'}, {kDkShadow, 'S'}, {kFaceLight, 'B'}, {kShadow, 'D'},
                             {k3dFace, 'F'}});
    }

    CSysColorsScope m_colors;
    CDepthScope m_depth;
    CExtPaintManagerXP m_pm;
};

// Later tests compare pixels against these two constants, so their expectations hold only while
// the sync yields exactly these values from the fixture's colours at 32 bits.
TEST_F(TabStripTest, LightFaceIsTheWorkedExample)
{
    EXPECT_EQ(kFaceLight, m_pm.GetColor(CExtPaintManagerXP::XPCLR_FACE_LIGHT));
    EXPECT_EQ(kPaneBk, m_pm.GetColor(CExtPaintManagerXP::XPCLR_PANE_BK));
}

// The selected item in each orientation, dumped over the item grown by 2:
// light (L) and dark (S) edges with the side towards the page open, the body
// in the light face (B). Lines end one pixel short of their end points.
TEST_F(TabStripTest, SelectedItemInTheFourOrientations)
{
    {
        CTestDib dib(16, 14, kPaper);
        // Dump column 0 is x = 2, so the light left edge sits at x = 3, one left of the item, and
        // the dark right edge at x = 11, the item's last column. The body reaches y = 10 and the
        // light edge y = 11, past the item's last row of 9, towards the page.
        PaintItem(dib, CRect(4, 4, 12, 10), true, true, true); // top
        EXPECT_EQ("............\n"
                  "............\n"
                  ".LLLLLLLLS..\n"
                  ".LBBBBBBBS..\n"
                  ".LBBBBBBBS..\n"
                  ".LBBBBBBBS..\n"
                  ".LBBBBBBBS..\n"
                  ".LBBBBBBBS..\n"
                  ".LBBBBBBB...\n"
                  ".L..........\n",
                  Picture(dib, CRect(2, 2, 14, 12)));
    }
    {
        CTestDib dib(16, 14, kPaper);
        // Mirrored vertically: the light edge climbs to y = 2, above the item's top of 4, and the
        // bottom edge at y = 9 is dark from x = 3 to 11.
        PaintItem(dib, CRect(4, 4, 12, 10), false, true, true); // bottom
        EXPECT_EQ(".L..........\n"
                  ".LBBBBBBBS..\n"
                  ".LBBBBBBBS..\n"
                  ".LBBBBBBBS..\n"
                  ".LBBBBBBBS..\n"
                  ".LBBBBBBBS..\n"
                  ".LBBBBBBBS..\n"
                  ".SSSSSSSSS..\n"
                  "............\n"
                  "............\n",
                  Picture(dib, CRect(2, 2, 14, 12)));
    }
    {
        CTestDib dib(14, 16, kPaper);
        // The open side is the right: the top edge runs from x = 4 to 10 and the dark bottom edge
        // at y = 11 from x = 4 to 9.
        PaintItem(dib, CRect(4, 4, 10, 12), true, false, true); // left
        EXPECT_EQ("..........\n"
                  "..LLLLLLL.\n"
                  "..LBBBBBB.\n"
                  "..LBBBBBB.\n"
                  "..LBBBBBB.\n"
                  "..LBBBBBB.\n"
                  "..LBBBBBB.\n"
                  "..LBBBBBB.\n"
                  "..LBBBBBB.\n"
                  "..SSSSSS..\n"
                  "..........\n"
                  "..........\n",
                  Picture(dib, CRect(2, 2, 12, 14)));
    }
    {
        CTestDib dib(14, 16, kPaper);
        // The open side is the left: no light left edge, the body starts at x = 3, and the dark
        // right edge sits at x = 9.
        PaintItem(dib, CRect(4, 4, 10, 12), false, false, true); // right
        EXPECT_EQ("..........\n"
                  ".LLLLLLS..\n"
                  ".BBBBBBS..\n"
                  ".BBBBBBS..\n"
                  ".BBBBBBS..\n"
                  ".BBBBBBS..\n"
                  ".BBBBBBS..\n"
                  ".BBBBBBS..\n"
                  ".BBBBBBS..\n"
                  "..SSSSSS..\n"
                  "..........\n"
                  "..........\n",
                  Picture(dib, CRect(2, 2, 12, 14)));
    }
}

// An unselected item gets only its separator, 2 pixels short at both ends;
// a grouped one a face-coloured box grown across the strip.
TEST_F(TabStripTest, UnselectedAndGroupedItems)
{
    {
        // A top strip's item from row 4 to 12: rows 6 to 9 of its last column.
        CTestDib dib(16, 14, kPaper);
        PaintItem(dib, CRect(4, 4, 12, 12), true, true, false);
        // Worked: the item covers rows 4 to 11, and dropping 2 at each end leaves rows 6 to 9,
        // which are picture rows 2 to 5.
        EXPECT_EQ(".\n.\nD\nD\nD\nD\n.\n.\n", Picture(dib, CRect(11, 4, 12, 12)));
        // Four shadow pixels in the whole DIB means the separator is all that was drawn.
        EXPECT_EQ(4, dib.CountPixels(CRect(0, 0, 16, 14), kShadow));
    }
    {
        CTestDib dib(16, 14, kPaper);
        PaintItem(dib, CRect(4, 4, 12, 10), false, true, false);
        // A 6-pixel-high item leaves 6 - 2 - 2 = 2 separator pixels.
        EXPECT_EQ(".\n.\nD\nD\n.\n.\n", Picture(dib, CRect(11, 4, 12, 10)));
        EXPECT_EQ(2, dib.CountPixels(CRect(0, 0, 16, 14), kShadow));
    }
    {
        // Vertical strips: the bottom row, 2 pixels short at both ends.
        CTestDib dib(14, 16, kPaper);
        PaintItem(dib, CRect(4, 4, 10, 12), true, false, false);
        // A 6-pixel-wide item leaves the two pixels x = 6 and 7 on row 11.
        EXPECT_EQ("..DD..\n", Picture(dib, CRect(4, 11, 10, 12)));
        EXPECT_EQ(2, dib.CountPixels(CRect(0, 0, 14, 16), kShadow));
    }
    {
        // Grouped, horizontal: (4, 4, 12, 10) becomes (4, 2, 13, 12), framed
        // in the shadow colour all round.
        CTestDib dib(16, 14, kPaper);
        PaintItem(dib, CRect(4, 4, 12, 10), true, true, false, true);
        EXPECT_TRUE(dib.IsFilled(CRect(5, 3, 12, 11), k3dFace));
        // A 9 x 10 box has 9-pixel top and bottom rows and 10 - 2 = 8 pixels left in each side
        // column, so 34 frame pixels.
        EXPECT_EQ(2 * 9 + 2 * 8, dib.CountPixels(CRect(4, 2, 13, 12), kShadow));
        // 224 - 90 = 134 paper pixels means nothing outside the grown box was touched.
        EXPECT_EQ(16 * 14 - 9 * 10, dib.CountPixels(CRect(0, 0, 16, 14), kPaper));
    }
    {
        // Grouped, vertical: (4, 4, 10, 12) becomes (2, 4, 12, 13).
        CTestDib dib(14, 16, kPaper);
        // Selected is passed here, yet the grouped box is still what is drawn.
        PaintItem(dib, CRect(4, 4, 10, 12), true, false, true, true);
        EXPECT_TRUE(dib.IsFilled(CRect(3, 5, 11, 12), k3dFace));
        // 10 x 9 = 90 pixels for the grown box; the rest of the 224 stays paper.
        EXPECT_EQ(14 * 16 - 10 * 9, dib.CountPixels(CRect(0, 0, 14, 16), kPaper));
    }
}
// One expected glyph picture per hit-test code, orientation and enabled state.
struct ButtonGlyphCase
{
    int nHitTest;
    bool bHorizontal, bEnabled;
    // A square picture: as many rows as the first row has characters, since the test dumps an n x
    // n square.
    const char* pszRows;
};
// -4 and -5 point up and down on vertical strips, left and right on
// horizontal ones.
const ButtonGlyphCase kButtonGlyphs[] = {
    {-4, false, true, ".........\n.........\n....#....\n...###...\n..#####..\n.#######.\n.........\n.........\n.........\n"},
    {-4, true, true, ".........\n.....#...\n....##...\n...###...\n..####...\n...###...\n....##...\n.....#...\n.........\n"},
    {-5, false, true, ".........\n.........\n.........\n.#######.\n..#####..\n...###...\n....#....\n.........\n.........\n"},
    {-5, true, true, ".........\n...#.....\n...##....\n...###...\n...####..\n...###...\n...##....\n...#.....\n.........\n"},
    {-4, false, false, ".........\n.........\n....#....\n...#.#...\n..#...#..\n.#######.\n#########\n.........\n.........\n"},
    {-5, false, false, ".........\n.........\n#########\n.#######.\n..#...#..\n...#.#...\n....#....\n.........\n.........\n"},
    {-4, true, false, "......#..\n.....##..\n....###..\n...#.##..\n..#..##..\n...#.##..\n....###..\n.....##..\n......#..\n"},
    {-5, true, false, "..#......\n..##.....\n..###....\n..##.#...\n..##..#..\n..##.#...\n..###....\n..##.....\n..#......\n"},
    {-6, true, true, "...####..\n..##..##.\n..##..##.\n.....##..\n....##...\n....##...\n.........\n....##...\n....##...\n"},
    {-7, false, false, ".........\n.##....##\n..##..##.\n...####..\n....##...\n...####..\n..##..##.\n.##....##\n.........\n"},
    {-8, true, true, "#######\n#######\n.......\n#######\n.#####.\n..###..\n...#...\n"},
    {-9, true, true, "#....#.\n#...##.\n#..###.\n#.####.\n#..###.\n#...##.\n#....#.\n"},
    {-9, false, true, "#######\n.......\n...#...\n..###..\n.#####.\n#######\n.......\n"},
    {-10, true, true, ".#....#\n.##...#\n.###..#\n.####.#\n.###..#\n.##...#\n.#....#\n"},
    {-10, false, true, ".......\n#######\n.#####.\n..###..\n...#...\n.......\n#######\n"},
};

// Every button glyph drawn centred in a 15 x 15 button, in the text colour
// when enabled and the disabled text colour otherwise.
TEST_F(TabStripTest, ButtonGlyphs)
{
    for (const ButtonGlyphCase& c : kButtonGlyphs)
    {
        CTestDib dib(15, 15, kPaper);
        m_pm.PaintTabButton(dib.dc(), CRect(0, 0, 15, 15), c.nHitTest, true, c.bHorizontal, c.bEnabled, false, false,
                            false, NULL);
        const COLORREF clr = c.bEnabled ? kBtnText : kGrayText;
        // Worked: a 9-character row gives xy = (15 - 9) / 2 = 3, so the square is (3, 3, 12, 12);
        // a 7-character row gives xy = 4 and (4, 4, 11, 11).
        const int n = (int)std::string(c.pszRows).find('\n'); // glyph width
        const int xy = (15 - n) / 2;
        EXPECT_EQ(c.pszRows, dib.Dump(CRect(xy, xy, xy + n, xy + n), {{kPaper, '.'}, {clr, '#'}}))
            << c.nHitTest << (c.bHorizontal ? " horizontal" : " vertical") << (c.bEnabled ? "" : " disabled");
        // The other text colour must be absent everywhere, so no part of the glyph is drawn in the
        // wrong state's colour.
        EXPECT_EQ(0, dib.CountPixels(CRect(0, 0, 15, 15), c.bEnabled ? kGrayText : kBtnText));
    }
    // These codes lie outside -4 to -10, and with no hover or push each leaves the whole button as
    // paper, not even a frame.
    for (int nCode : {0, -1, -3, -11, 5})
    {
        CTestDib dib(15, 15, kPaper);
        m_pm.PaintTabButton(dib.dc(), CRect(0, 0, 15, 15), nCode, true, true, true, false, false, false, NULL);
        EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 15, 15), kPaper)) << nCode;
    }
}

// At rest no frame; hovered raised (light top and left); pushed sunken.
TEST_F(TabStripTest, ButtonFrames)
{
    // bNoFrame suppresses the frame even when hovered; kPaper in both colours means no frame.
    struct
    {
        bool bHover, bPushed, bNoFrame;
        COLORREF clrTopLeft, clrBottomRight; // kPaper: no frame
    } cases[] = {
        {false, false, false, kPaper, kPaper},    {true, false, false, kHilight, kDkShadow},
        {false, true, false, kDkShadow, kHilight}, {true, true, false, kDkShadow, kHilight},
        {true, false, true, kPaper, kPaper},
    };
    for (const auto& c : cases)
    {
        CTestDib dib(15, 15, kPaper);
        // The extra trailing argument after 0 is the no-frame flag.
        m_pm.PaintTabButton(dib.dc(), CRect(0, 0, 15, 15), -7, true, true, true, c.bHover, c.bPushed, false, NULL,
                            0, c.bNoFrame);
        // The top row and left column stop at x or y = 13, while the right column and bottom row
        // run the full 15, so both far corners take the bottom-right colour.
        EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 14, 1), c.clrTopLeft)) << c.bHover << c.bPushed << c.bNoFrame;
        EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 1, 14), c.clrTopLeft)) << c.bHover << c.bPushed << c.bNoFrame;
        EXPECT_TRUE(dib.IsFilled(CRect(14, 0, 15, 15), c.clrBottomRight)) << c.bHover << c.bPushed << c.bNoFrame;
        EXPECT_TRUE(dib.IsFilled(CRect(0, 14, 15, 15), c.clrBottomRight)) << c.bHover << c.bPushed << c.bNoFrame;
        // 26 is the ink of the -7 glyph as pictured in kButtonGlyphs (4 + 4 + 4 + 2 + 4 + 4 + 4),
        // so the frame neither covers nor adds glyph pixels in any state.
        EXPECT_EQ(26, dib.CountPixels(CRect(0, 0, 15, 15), kBtnText));
    }
}

// The strip's background and the line on the edge of the near-border area,
// at 32 and at 8 bits per pixel.
TEST_F(TabStripTest, ClientArea)
{
    // A 12 x 12 near-border area inside a 20 x 20 client.
    const CRect rcClient(0, 0, 20, 20), rcNear(4, 4, 16, 16);
    struct
    {
        int nOrientation;
        RECT rcLine;
        COLORREF clrLine;
    } cases[] = {
        {PM::TAB_ORIENT_TOP, {4, 4, 16, 5}, kHilight},
        {PM::TAB_ORIENT_BOTTOM, {4, 15, 16, 16}, kShadow},
        {PM::TAB_ORIENT_LEFT, {4, 4, 5, 16}, kHilight},
        {PM::TAB_ORIENT_RIGHT, {15, 4, 16, 16}, kShadow},
    };
    for (int nDepth : {32, 8})
    {
        CDepthScope depth(nDepth);
        // Derived colours depend on the depth, so the manager must be resynced after each change.
        SynchronizePaintManager(m_pm);
        // At 32 bits the client is the pane background and the near area the light face; at 8 bits
        // both fall back to the 3D face.
        const COLORREF clrClient = nDepth > 8 ? kPaneBk : k3dFace, clrNear = nDepth > 8 ? kFaceLight : k3dFace;
        for (const auto& c : cases)
        {
            CTestDib dib(20, 20, kPaper);
            m_pm.PaintTabClientArea(dib.dc(), rcClient, CRect(0, 0, 0, 0), rcNear, c.nOrientation, false, NULL);
            // On 8-bit screens both faces are the 3D face.
            EXPECT_EQ(20 * 20 - 12 * 12,
                      dib.CountPixels(rcClient, clrClient) - (clrClient == clrNear ? 12 * 12 - 12 : 0))
                << nDepth << " " << c.nOrientation;
            EXPECT_TRUE(dib.IsFilled(c.rcLine, c.clrLine)) << nDepth << " " << c.nOrientation;
            // 144 - 12 = 132 shows the 12-pixel line lies wholly inside the near area.
            EXPECT_EQ(12 * 12 - 12, dib.CountPixels(rcNear, clrNear)) << nDepth << " " << c.nOrientation;
        }
        CTestDib dib(20, 20, kPaper);
        // Grouped: the whole client stays in the client colour, with no near fill and no line.
        m_pm.PaintTabClientArea(dib.dc(), rcClient, CRect(0, 0, 0, 0), rcNear, PM::TAB_ORIENT_TOP, true, NULL);
        EXPECT_TRUE(dib.IsFilled(rcClient, clrClient)) << nDepth << " grouped";
    }
    // The per-iteration depth scope has been destroyed by now; syncing again brings m_pm back in
    // line with the fixture's depth for whatever runs after this test.
    SynchronizePaintManager(m_pm);
}

TEST_F(TabStripTest, ControlFrame)
{
    CExtPaintManager pmBase;
    SynchronizePaintManager(pmBase);
    // Guards the base-manager block below: its shadow checks mean something only if this colour is
    // the shadow.
    ASSERT_EQ(kShadow, pmBase.GetColor(1033));
    {
        CTestDib dib(10, 10, kPaper);
        m_pm.PaintControlFrame(dib.dc(), CRect(1, 1, 9, 9), NULL);
        // A one-pixel flat box: an 8 x 8 rectangle has 4 * 8 - 4 = 28 edge pixels, and the 6 x 6
        // inside stays paper.
        EXPECT_EQ(28, dib.CountPixels(CRect(1, 1, 9, 9), kShadow));
        EXPECT_TRUE(dib.IsFilled(CRect(2, 2, 8, 8), kPaper));
    }
    {
        CTestDib dib(10, 10, kPaper);
        pmBase.PaintControlFrame(dib.dc(), CRect(1, 1, 9, 9), NULL);
        // Base frame is sunken: shadow along the top and left up to x or y = 7, and highlight
        // along the right and bottom including both far corners.
        EXPECT_TRUE(dib.IsFilled(CRect(1, 1, 8, 2), kShadow));
        EXPECT_TRUE(dib.IsFilled(CRect(1, 1, 2, 8), kShadow));
        EXPECT_TRUE(dib.IsFilled(CRect(8, 1, 9, 9), kHilight));
        EXPECT_TRUE(dib.IsFilled(CRect(1, 8, 9, 9), kHilight));
    }
}

TEST_F(TabStripTest, MetricsAndHooks)
{
    CFakeTabStrip strip;
    int a = 0, b = 0, c = 7;
    // c goes in as 7 and comes out 2 for an ungrouped strip.
    m_pm.GetTabItemSpacing(&strip, a, b, c);
    EXPECT_EQ(4, a);
    EXPECT_EQ(2, b);
    EXPECT_EQ(2, c);
    strip.m_bGrouped = true;
    c = 7;
    m_pm.GetTabItemSpacing(&strip, a, b, c);
    // When grouped, the third value is left at the 7 it went in with.
    EXPECT_EQ(7, c);
    int nOut = 3;
    // Returns false and leaves the spacing as passed in.
    EXPECT_FALSE(m_pm.QueryTabButtonSpacing(nOut, PM::TAB_ORIENT_LEFT, &strip));
    EXPECT_EQ(3, nOut);
    CRect rc(1, 2, 3, 4);
    m_pm.AdjustTabItemCloseButtonRect(rc, &strip);
    EXPECT_EQ(CRect(1, 2, 3, 4), rc);
    SIZE size = {5, 6};
    // The width the strip measured is kept as it was.
    m_pm.OnTabItemMeasured(&strip, 0, NULL, size);
    EXPECT_EQ(5, size.cx);
    EXPECT_FALSE(m_pm.IsTabStripBackgroundTransparent(&strip));
}

// The caption's colour by state; a disabled item (asked from the strip)
// always uses the disabled text colour. The font has no smoothing so that
// the exact colours appear.
TEST_F(TabStripTest, CaptionColours)
{
    LOGFONT lf = {};
    lf.lfHeight = -12;
    lf.lfQuality = NONANTIALIASED_QUALITY;
    ::lstrcpyA(lf.lfFaceName, "Tahoma");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    CFakeTabStrip strip;
    // Item 0 is plain and item 1 disabled; indices 2 and -1 fall outside the list.
    strip.m_styles = {0, CExtTabStripPaintQuery::TAB_ITEM_DISABLED};
    const COLORREF kOwn = RGB(200, 0, 100);
    struct
    {
        const char* pszName;
        bool bSelected, bGrouped;
        LPARAM nIndex;
        COLORREF clrArg, clrExpected;
    } cases[] = {
        {"selected", true, false, 0, COLORREF(-1L), kBtnText},
        {"unselected", false, false, 0, COLORREF(-1L), kShadow},
        {"grouped", false, true, 0, COLORREF(-1L), kBtnText},
        {"disabled, selected", true, false, 1, COLORREF(-1L), kGrayText},
        {"disabled", false, false, 1, COLORREF(-1L), kGrayText},
        {"index beyond the items", false, false, 2, COLORREF(-1L), kShadow},
        {"negative index", true, false, -1, COLORREF(-1L), kBtnText},
        {"own colour", false, false, 1, kOwn, kOwn},
    };
    for (const auto& c : cases)
    {
        CTestDib dib(80, 30, kPaper);
        // The content area is the item inset by 2, which is the rectangle checked below.
        m_pm.PaintTabItem(dib.dc(), CRect(0, 0, 80, 30), true, true, c.bSelected, false, c.bGrouped, false, false,
                          CRect(4, 4, 76, 26), 40, 14, &font, "HHHH", NULL, &strip, c.nIndex, c.clrArg);
        EXPECT_GT(dib.CountPixels(CRect(6, 6, 74, 24), c.clrExpected), 10) << c.pszName;
        // The other candidate colours must be absent from the whole DIB, so the caption is drawn
        // in one colour only.
        for (COLORREF clr : {kBtnText, kGrayText, kOwn})
        {
            if (clr != c.clrExpected)
            {
                EXPECT_EQ(0, dib.CountPixels(CRect(0, 0, 80, 30), clr)) << c.pszName;
            }
        }
    }
}

// Icons of items: beside the caption, centred across without one, none
// when the item is too narrow or the strip hides icons; the close glyph in
// its rectangle and state, and the caption stops before it.
TEST_F(TabStripTest, IconsAndCloseGlyph)
{
    // These items are painted through the installed global manager and its normal font, not the
    // fixture's m_pm.
    ASSERT_TRUE(g_PaintManagerHolder.InstallByClass(RUNTIME_CLASS(CExtPaintManagerXP)));
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrent();
    const COLORREF kIcon = RGB(30, 140, 230);
    CExtCmdIcon icon;
    // A solid bitmap in a colour used nowhere else, so counting that colour measures exactly how
    // much of the icon landed.
    icon.m_bmpNormal.CreateSolid32(8, 8, kIcon);
    // Called after the bitmap changes, as it is for the close icon below.
    icon.OnIconChanged();
    CFakeTabStrip strip;
    strip.m_styles = {CExtTabStripPaintQuery::TAB_ITEM_SELECTED};
    struct
    {
        const char* pszName;
        RECT rcItem;
        const char* pszText;
        bool bHideIcons;
        RECT rcIconExpected; // empty: no icon drawn
    } cases[] = {
        // Content (6, 6, 58, 24); Office XP draws icons one pixel right and down.
        {"beside the caption", {4, 4, 60, 26}, "Tab", false, {7, 7, 15, 15}},
        {"no caption: centred", {4, 4, 60, 26}, "", false, {29, 7, 37, 15}},
        {"too narrow", {4, 4, 15, 26}, "", false, {0, 0, 0, 0}},
        {"icons hidden", {4, 4, 60, 26}, "Tab", true, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        strip.m_bHideIcons = c.bHideIcons;
        CTestDib dib(64, 30, kPaper);
        pPM->PaintTabItem(dib.dc(), CRect(0, 0, 64, 30), true, true, true, false, false, false, false, c.rcItem, 20,
                          14, &pPM->m_FontNormal, c.pszText, &icon, &strip, 0);
        // Worked: the content is (6, 6, 58, 24). Centred, (52 - 8) / 2 = 22 gives x = 28, plus the
        // one-pixel XP shift gives 29. Too narrow, (4, 4, 15, 26) leaves content 7 wide, less than
        // the 8-pixel icon.
        const CRect rcExpected(c.rcIconExpected);
        // An empty expected rectangle demands a count of 0; otherwise all 64 icon pixels must
        // appear, and IsFilled places them.
        EXPECT_EQ(rcExpected.Width() * rcExpected.Height(), dib.CountPixels(CRect(0, 0, 64, 30), kIcon)) << c.pszName;
        if (!rcExpected.IsRectEmpty())
        {
            EXPECT_TRUE(dib.IsFilled(rcExpected, kIcon)) << c.pszName;
        }
    }
    {
        // The close glyph in its rectangle and state; the caption ends at
        // the glyph's left edge.
        const COLORREF kClose = RGB(220, 20, 20), kCloseHot = RGB(20, 220, 20);
        strip.m_bHideIcons = false;
        strip.m_iconClose.m_bmpNormal.CreateSolid32(6, 6, kClose);
        strip.m_iconClose.m_bmpHot.CreateSolid32(6, 6, kCloseHot);
        // With its own hot bitmap and the hot state, only the hot colour may appear, which the
        // count of the normal colour checks.
        strip.m_iconClose.m_dwFlags |= CExtCmdIcon::CMDICONF_OWN_HOT;
        strip.m_iconClose.OnIconChanged();
        strip.m_close[0] = CRect(40, 12, 46, 18);
        strip.m_nCloseState = CExtCmdIcon::PAINT_HOT;
        CTestDib dib(64, 30, kPaper);
        pPM->PaintTabItem(dib.dc(), CRect(0, 0, 64, 30), true, true, true, false, false, false, false,
                          CRect(4, 4, 60, 26), 100, 14, &pPM->m_FontNormal, "WWWWWWWWWWWWWWWW", NULL, &strip, 0);
        EXPECT_TRUE(dib.IsFilled(CRect(40, 12, 46, 18), kCloseHot));
        EXPECT_EQ(0, dib.CountPixels(CRect(0, 0, 64, 30), kClose));
        EXPECT_EQ(0, dib.CountPixels(CRect(46, 0, 64, 30), kBtnText)); // the caption stops at 40
        EXPECT_GT(dib.CountPixels(CRect(6, 6, 40, 24), kBtnText), 0);
    }
}

// A vertical caption runs down the item (up with inverted text), in a font
// the strip turned; the DC keeps its state and repeated paints leak nothing.
TEST_F(TabStripTest, VerticalCaptionStateAndLeaks)
{
    CTestDib dib(30, 100, kPaper);
    CDC& dc = dib.dc();
    // Distinct text and background colours, mode, font and alignment are set so the checks after
    // each paint can tell that PaintTabItem restored them.
    CFont fontOld;
    ASSERT_TRUE(fontOld.CreatePointFont(100, "Arial"));
    dc.SetTextColor(RGB(1, 1, 1));
    dc.SetBkColor(RGB(2, 2, 2));
    dc.SetBkMode(OPAQUE);
    dc.SelectObject(&fontOld);
    ::SetTextAlign(dc.GetSafeHdc(), TA_BOTTOM | TA_RIGHT);
    const HGDIOBJ hFontBefore = ::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT);
    // Returns false when the font cannot be made, so both the ASSERT and the leak runner see the
    // failure.
    auto paint = [&](bool bCentered, bool bInverted, bool bSelected) {
        LOGFONT lf;
        m_pm.m_FontNormal.GetLogFont(&lf);
        // Escapements are in tenths of a degree: 2700 runs the text down and 900 runs it up, the
        // inverted case.
        lf.lfEscapement = lf.lfOrientation = bInverted ? 900 : 2700;
        lf.lfQuality = NONANTIALIASED_QUALITY;
        CFont font; // made per paint, as the strip does
        if (!font.CreateFontIndirect(&lf))
            return false;
        // Refilled so that ink from the previous combination cannot be counted again.
        dib.Fill(kPaper);
        m_pm.PaintTabItem(dc, CRect(0, 0, 30, 100), true, false, bSelected, bCentered, false, false, bInverted,
                          CRect(4, 4, 26, 96), 50, 13, &font, "Ta&b&&", NULL, NULL, 0);
        return true;
    };
    for (bool bCentered : {false, true})
    {
        for (bool bInverted : {false, true})
        {
            ASSERT_TRUE(paint(bCentered, bInverted, true));
            // Ink of the text is taller than wide and inside the item.
            CRect rcInk(100, 100, -1, -1);
            for (int y = 0; y < 100; y++)
                for (int x = 0; x < 30; x++)
                    if (dib.GetPixel(x, y) == kBtnText)
                        rcInk.UnionRect(&rcInk, CRect(x, y, x + 1, y + 1));
            // Turned text makes ink taller than wide; an unturned caption would fail this.
            EXPECT_GT(rcInk.Height(), rcInk.Width()) << bCentered << bInverted;
            EXPECT_TRUE(CRect(4, 4, 26, 96).PtInRect(rcInk.TopLeft())) << bCentered << bInverted;
            EXPECT_EQ(RGB(1, 1, 1), dc.GetTextColor());
            EXPECT_EQ(RGB(2, 2, 2), dc.GetBkColor());
            EXPECT_EQ(OPAQUE, dc.GetBkMode());
            EXPECT_EQ(hFontBefore, ::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT));
            EXPECT_EQ((UINT)(TA_BOTTOM | TA_RIGHT), ::GetTextAlign(dc.GetSafeHdc()));
        }
    }
    // Each run bumps n, so successive paints cycle bit 0 through centred, bit 1 through inverted
    // and bit 2 through selected.
    int n = 0;
    EXPECT_TRUE(RunsWithoutGdiLeak([&] {
        ++n;
        return paint((n & 1) != 0, (n & 2) != 0, (n & 4) != 0);
    }));
    // fontOld is destroyed before dib, so it is deselected first and never deleted while still
    // selected in the DC.
    dc.SelectStockObject(SYSTEM_FONT);
}
// The rows of a picture's pixels of one colour, cut to their bounding box;
// "" when there are none.
std::string InkOf(const CTestDib& dib, COLORREF clr)
{
    // Starts empty so the first matching pixel defines the box; with no match it stays empty and
    // the function returns an empty string.
    CRect rcInk(dib.Width(), dib.Height(), -1, -1);
    for (int y = 0; y < dib.Height(); y++)
        for (int x = 0; x < dib.Width(); x++)
            if (dib.GetPixel(x, y) == clr)
                rcInk.UnionRect(&rcInk, CRect(x, y, x + 1, y + 1));
    return rcInk.IsRectEmpty() ? std::string() : dib.Dump(rcInk, {{clr, '#'}});
}

// Reverses each row left to right, keeping row order and newlines; for example "ab\ncd\n" becomes
// "ba\ndc\n", and a last row without a newline is reversed too.
std::string Flopped(const std::string& sRows)
{
    std::string sOut, sRow;
    for (char ch : sRows)
    {
        if (ch != '\n')
        {
            sRow += ch;
            continue;
        }
        sOut += std::string(sRow.rbegin(), sRow.rend()) + '\n';
        sRow.clear();
    }
    return sOut + std::string(sRow.rbegin(), sRow.rend());
}

// In a mirrored context (a strip of a right-to-left window) what is writing
// keeps its orientation: a turned caption and the help button's question
// mark look the same as in a plain one; the scroll arrows turn round with
// the strip.
TEST_F(TabStripTest, MirroredContextKeepsWritingReadable)
{
    // Layout is reset to 0 before reading so dumps see pixels in plain order, and GdiFlush makes
    // batched drawing reach the DIB bits first.
    auto paint = [&](CTestDib& dib, bool bMirrored, const std::function<void(CDC&)>& fn) {
        dib.Fill(kPaper);
        ::SetLayout(dib.GetSafeHdc(), bMirrored ? LAYOUT_RTL : 0);
        fn(dib.dc());
        ::SetLayout(dib.GetSafeHdc(), 0);
        ::GdiFlush();
    };
    for (bool bInverted : {false, true})
    {
        LOGFONT lf;
        m_pm.m_FontNormal.GetLogFont(&lf);
        lf.lfEscapement = lf.lfOrientation = bInverted ? 900 : 2700;
        lf.lfQuality = NONANTIALIASED_QUALITY;
        CFont font;
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        auto item = [&](CDC& dc) {
            m_pm.PaintTabItem(dc, CRect(0, 0, 30, 100), true, false, true, false, false, false, bInverted,
                              CRect(4, 4, 26, 96), 50, 13, &font, "Tab", NULL, NULL, 0);
        };
        // paint fills each DIB with paper, so no fill colour is needed here.
        CTestDib plain(30, 100), mirrored(30, 100);
        paint(plain, false, item);
        paint(mirrored, true, item);
        const std::string sPlain = InkOf(plain, kBtnText);
        ASSERT_FALSE(sPlain.empty());
        // Ink is cut to its bounding box, so only its shape counts, not where it sits; a mirrored
        // caption must keep the same shape.
        EXPECT_EQ(sPlain, InkOf(mirrored, kBtnText)) << (bInverted ? "running up" : "running down");
    }
    // -6 is the help button and -4 a scroll arrow.
    for (int nHitTest : {-6, -4})
    {
        auto button = [&](CDC& dc) {
            m_pm.PaintTabButton(dc, CRect(0, 0, 15, 15), nHitTest, true, true, true, false, false, false, NULL);
        };
        CTestDib plain(15, 15), mirrored(15, 15);
        paint(plain, false, button);
        paint(mirrored, true, button);
        const std::string sPlain = InkOf(plain, kBtnText);
        // A symmetric glyph would make the next check prove nothing, so the test stops if one
        // turns up.
        ASSERT_NE(sPlain, Flopped(sPlain)) << nHitTest << ": a glyph that looks the same turned round";
        // The help mark must look the same; the arrow must come out reversed row by row.
        EXPECT_EQ(nHitTest == -6 ? sPlain : Flopped(sPlain), InkOf(mirrored, kBtnText)) << nHitTest;
    }
}
} // namespace
