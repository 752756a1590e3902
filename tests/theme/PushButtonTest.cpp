// Office XP push buttons painted into a 32-bit DIB section and read back:
// face, frame and outline per state, the drop-down part and its arrow, the
// icon and caption placement, the focus rectangle, the DC's state after
// every operation and the GDI objects of repeated paints.
#include "ThemeTestSupport.h"
#include "Dib.h"
#include "GdiLeak.h"
#include "commands/CmdIcon.h"
#include "dpi/Dpi.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string>

namespace
{
typedef CExtPaintManager PM;
typedef PM::PAINTPUSHBUTTONDATA PBD;

// The system colours of the Office XP worked example, and the blends it
// gives on a deep screen.
const COLORREF kWindow = RGB(255, 255, 255);
const COLORREF k3dFace = RGB(212, 208, 200);
const COLORREF kShadow = RGB(128, 128, 128);
const COLORREF kHighlight = RGB(10, 36, 106);
const COLORREF kBtnText = RGB(1, 2, 3);
const COLORREF kGrayText = RGB(160, 100, 60);
const COLORREF kFaceNormal = RGB(219, 216, 209); // CLR_FACE_NORMAL
const COLORREF kFaceActive = RGB(182, 189, 210); // CLR_FACE_ACTIVE: 30 per cent highlight
const COLORREF kHilight50 = RGB(133, 146, 181);  // 2003: 50 per cent highlight
const COLORREF kBorder = kHighlight;             // 2004
const COLORREF kPaper = RGB(7, 250, 7);
const COLORREF kOwnFace = RGB(90, 20, 140);

// How many pixels of the one-pixel outline just inside rc are not clr.
int CountOutlineOther(const CTestDib& dib, const CRect& rc, COLORREF clr)
{
    const int nTotal = 2 * rc.Width() + 2 * (rc.Height() - 2);
    const int nSame = dib.CountPixels(CRect(rc.left, rc.top, rc.right, rc.top + 1), clr) +
                      dib.CountPixels(CRect(rc.left, rc.bottom - 1, rc.right, rc.bottom), clr) +
                      dib.CountPixels(CRect(rc.left, rc.top + 1, rc.left + 1, rc.bottom - 1), clr) +
                      dib.CountPixels(CRect(rc.right - 1, rc.top + 1, rc.right, rc.bottom - 1), clr);
    return nTotal - nSame;
}

// A dotted focus rectangle exactly on rc over a clrFace background: its
// outline is marked, the outlines one pixel outside and inside are not.
::testing::AssertionResult IsFocusRect(const CTestDib& dib, const CRect& rc, COLORREF clrFace)
{
    CRect rcOut(rc), rcIn(rc);
    rcOut.InflateRect(1, 1);
    rcIn.DeflateRect(1, 1);
    const int nOn = CountOutlineOther(dib, rc, clrFace), nOut = CountOutlineOther(dib, rcOut, clrFace),
              nIn = CountOutlineOther(dib, rcIn, clrFace);
    if (nOn >= (rc.Width() + rc.Height()) / 2 && nOut == 0 && nIn == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "marked pixels: on the outline " << nOn << ", outside " << nOut
                                         << ", inside " << nIn << "\n"
                                         << dib.Dump(CRect(0, 0, dib.Width(), dib.Height()), {{clrFace, '.'}});
}

class PushButtonTest : public ::testing::Test
{
protected:
    PushButtonTest()
        : m_colors({{COLOR_WINDOW, kWindow},
                    {COLOR_3DFACE, k3dFace},
                    {COLOR_3DSHADOW, kShadow},
                    {COLOR_3DDKSHADOW, RGB(64, 64, 64)},
                    {COLOR_HIGHLIGHT, kHighlight},
                    {COLOR_BTNTEXT, kBtnText},
                    {COLOR_GRAYTEXT, kGrayText},
                    {COLOR_3DHILIGHT, kWindow},
                    {COLOR_WINDOWTEXT, RGB(40, 50, 60)}}),
          m_depth(32)
    {
        SynchronizePaintManager(m_pm);
    }

    // A button request over rc with no caption, enabled and not flat.
    static PBD Request(const RECT& rc, const char* pszText = "")
    {
        return PBD(NULL, true, rc, pszText, NULL, false, false, false, false, true, false, false, false,
                   0x01 | 0x08);
    }

    CSysColorsScope m_colors;
    CDepthScope m_depth;
    CExtPaintManagerXP m_pm;
};

TEST_F(PushButtonTest, SchemeColoursAreTheWorkedExample)
{
    EXPECT_EQ(kFaceNormal, m_pm.GetColor(PM::CLR_FACE_NORMAL));
    EXPECT_EQ(kFaceActive, m_pm.GetColor(PM::CLR_FACE_ACTIVE));
    EXPECT_EQ(kHilight50, m_pm.GetColor(CExtPaintManagerXP::XPCLR_HILIGHT_50));
    EXPECT_EQ(kBorder, m_pm.GetColor(CExtPaintManagerXP::XPCLR_HILIGHT_BORDER));
}

TEST_F(PushButtonTest, ConstructorValues)
{
    const PBD d(NULL, true, CRect(1, 2, 3, 4), NULL, NULL, true, true, true, false, true, true, true, true, 0x01 | 0x08);
    EXPECT_STREQ("", d.strText);
    EXPECT_EQ(0, d.lParam);
    EXPECT_EQ(0, d.nFocusArea);
    EXPECT_EQ(8u, d.nIconAlign);
    EXPECT_EQ(1u | 4u, d.nContentAlign);
    EXPECT_EQ(0u, d.nSysGlyphCmd);
    EXPECT_TRUE(CRect(d.rcFrameWidths).IsRectNull() && CRect(d.rcIconGap).IsRectNull() &&
                CRect(d.rcTextGap).IsRectNull());
    for (COLORREF clr : {d.clrTextDisabled, d.clrTextNormal, d.clrTextHot, d.clrTextPressed, d.clrIconMono, d.clrFace})
        EXPECT_EQ(COLORREF(-1L), clr);
    EXPECT_FALSE(d.bRtlLayout || d.bRtlReading || d.bMultiLine || d.bSplitMenu || d.bMenuPartPressed ||
                 d.bHideMenuArrow || d.bCheckedState || d.bHasMenu || d.bSkipFaceFill);
    struct
    {
        UINT nTextAlign, nContentAlign;
    } aligns[] = {{0, 0}, {0x01, 1}, {0x02, 2}, {0x03, 1}, {0x08, 4}, {0x0A, 6}, {0x04, 0}, {0x10, 0}};
    for (const auto& a : aligns)
    {
        const PBD r(NULL, true, CRect(), "", NULL, false, false, false, false, true, false, false, false,
                    a.nTextAlign);
        EXPECT_EQ(a.nContentAlign, r.nContentAlign) << a.nTextAlign;
    }
}

// Face, frame and the outline around the whole area, per state, for a
// 40 x 20 button at (4, 4) with no caption.
TEST_F(PushButtonTest, FaceAndFrameByState)
{
    struct Case
    {
        const char* pszName;
        std::function<void(PBD&)> set;
        COLORREF clrFace;  // inside the frame
        COLORREF clrFrame; // the outermost pixel row and column of the button
    } cases[] = {
        {"normal", [](PBD&) {}, k3dFace, kShadow},
        {"hot", [](PBD& d) { d.bHot = true; }, kFaceActive, kBorder},
        {"hot and pressed", [](PBD& d) { d.bHot = d.bPressed = true; }, kHilight50, kBorder},
        {"pressed, no longer hot", [](PBD& d) { d.bPressed = true; }, kFaceActive, kBorder},
        {"flat", [](PBD& d) { d.bFlatLook = true; }, kFaceNormal, kFaceNormal},
        {"flat hot", [](PBD& d) { d.bFlatLook = d.bHot = true; }, kFaceActive, kFaceActive},
        {"flat hot, frame always", [](PBD& d) { d.bFlatLook = d.bHot = d.bFrameAlways = true; }, kFaceActive,
         kBorder},
        {"flat pressed", [](PBD& d) { d.bFlatLook = d.bPressed = true; }, kFaceActive, kFaceActive},
        {"flat pressed, frame always", [](PBD& d) { d.bFlatLook = d.bPressed = d.bFrameAlways = true; },
         kFaceActive, kBorder},
        {"disabled, hot and focused",
         [](PBD& d) {
             d.bIsEnabled = false;
             d.bHot = d.bShowFocus = true;
             d.nFocusArea = 1;
         },
         k3dFace, kShadow},
        {"mixed", [](PBD& d) { d.bMixedState = true; }, PM::HLSAdjust(kFaceActive, 0, 0.5, 0.5), kShadow},
        {"mixed and hot", [](PBD& d) { d.bMixedState = d.bHot = true; }, kFaceActive, kBorder},
        {"skipped face fill", [](PBD& d) { d.bSkipFaceFill = true; }, kPaper, kShadow},
        {"skipped face fill, mixed", [](PBD& d) { d.bSkipFaceFill = d.bMixedState = true; },
         PM::HLSAdjust(kFaceActive, 0, 0.5, 0.5), kShadow},
        {"own face colour", [](PBD& d) { d.clrFace = kOwnFace; }, kOwnFace, kShadow},
        {"own face colour, hot", [](PBD& d) { d.clrFace = kOwnFace, d.bHot = true; }, kOwnFace, kBorder},
        {"own face colour, skipped fill", [](PBD& d) { d.clrFace = kOwnFace, d.bSkipFaceFill = true; }, kOwnFace,
         kShadow},
        // The expand button of a collapsed menu: pressed stays on although
        // it is disabled.
        {"disabled, pressed, flat, frame always",
         [](PBD& d) {
             d.bIsEnabled = false;
             d.bFlatLook = d.bPressed = d.bFrameAlways = true;
         },
         kFaceActive, kBorder},
    };
    const CRect rcButton(4, 4, 44, 24);
    for (const Case& c : cases)
    {
        CTestDib dib(48, 28, kPaper);
        PBD d = Request(rcButton);
        c.set(d);
        m_pm.PaintPushButton(dib.dc(), d);
        CRect rcFrame(rcButton), rcInner(rcButton);
        rcInner.DeflateRect(1, 1);
        EXPECT_TRUE(dib.IsFilled(rcInner, c.clrFace)) << c.pszName << "\n"
                                                      << dib.Dump(CRect(0, 0, 48, 28), {{kPaper, '.'}});
        const int nFramePixels = 2 * 40 + 2 * 18;
        EXPECT_EQ(nFramePixels, dib.CountPixels(rcFrame, c.clrFrame) - (c.clrFrame == c.clrFace ? 38 * 18 : 0))
            << c.pszName;
        // Nothing outside the button.
        EXPECT_EQ(48 * 28 - 40 * 20, dib.CountPixels(CRect(0, 0, 48, 28), kPaper) -
                                         (c.clrFace == kPaper ? 38 * 18 : 0))
            << c.pszName;
    }
}

// The design's worked example: a 40 x 20 area with a drop-down part.
TEST_F(PushButtonTest, DropDownPartAndArrow)
{
    const std::string arrow = "#####\n.###.\n..#..\n";
    auto arrowAt = [&](const CTestDib& dib, int x, int y, COLORREF clr) {
        return dib.Dump(CRect(x, y, x + 5, y + 3), {{clr, '#'}, {kPaper, '.'}, {k3dFace, '.'}, {kFaceActive, '.'},
                                                    {kHilight50, '.'}, {kFaceNormal, '.'}});
    };
    {
        // Not split: one face and one frame; the content ends at 29.
        CTestDib dib(40, 20, kPaper);
        PBD d = Request(CRect(0, 0, 40, 20));
        d.bHasMenu = true;
        d.bShowFocus = true;
        d.nFocusArea = 1;
        m_pm.PaintPushButton(dib.dc(), d);
        EXPECT_EQ(arrow, arrowAt(dib, 31, 8, kBtnText));
        EXPECT_EQ(9, dib.CountPixels(CRect(0, 0, 40, 20), kBtnText));
        EXPECT_EQ(k3dFace, dib.GetPixel(28, 10)); // no separator
        EXPECT_EQ(kShadow, dib.GetPixel(39, 10));
        // The focus rectangle follows the content (0, 0, 29, 20) shrunk by 2.
        EXPECT_TRUE(IsFocusRect(dib, CRect(2, 2, 27, 18), k3dFace));
    }
    {
        // Split, hot: both parts framed, sharing column 28.
        CTestDib dib(40, 20, kPaper);
        PBD d = Request(CRect(0, 0, 40, 20));
        d.bHasMenu = d.bSplitMenu = d.bHot = true;
        m_pm.PaintPushButton(dib.dc(), d);
        EXPECT_TRUE(dib.IsFilled(CRect(28, 0, 29, 20), kBorder));
        EXPECT_TRUE(dib.IsFilled(CRect(39, 0, 40, 20), kBorder));
        EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 1, 20), kBorder));
        EXPECT_TRUE(dib.IsFilled(CRect(1, 1, 28, 19), kFaceActive));
        EXPECT_EQ(arrow, arrowAt(dib, 31, 8, kBtnText));
        EXPECT_EQ(180 - 9, dib.CountPixels(CRect(29, 1, 39, 19), kFaceActive));
    }
    {
        // Split, the drop-down part pressed while hot.
        CTestDib dib(40, 20, kPaper);
        PBD d = Request(CRect(0, 0, 40, 20));
        d.bHasMenu = d.bSplitMenu = d.bHot = d.bMenuPartPressed = true;
        m_pm.PaintPushButton(dib.dc(), d);
        EXPECT_EQ(180 - 9, dib.CountPixels(CRect(29, 1, 39, 19), kHilight50));
        EXPECT_TRUE(dib.IsFilled(CRect(1, 1, 28, 19), kFaceActive));
        EXPECT_TRUE(dib.IsFilled(CRect(28, 0, 29, 20), kBorder));
        EXPECT_EQ(arrow, arrowAt(dib, 31, 8, kBtnText));
    }
    {
        // Split, normal: the frames in the shadow colour.
        CTestDib dib(40, 20, kPaper);
        PBD d = Request(CRect(0, 0, 40, 20));
        d.bHasMenu = d.bSplitMenu = true;
        m_pm.PaintPushButton(dib.dc(), d);
        EXPECT_TRUE(dib.IsFilled(CRect(28, 0, 29, 20), kShadow));
        EXPECT_TRUE(dib.IsFilled(CRect(39, 0, 40, 20), kShadow));
        EXPECT_TRUE(dib.IsFilled(CRect(1, 1, 28, 19), k3dFace));
        EXPECT_EQ(arrow, arrowAt(dib, 31, 8, kBtnText));
    }
    {
        // Split and flat, normal: no frame at all.
        CTestDib dib(40, 20, kPaper);
        PBD d = Request(CRect(0, 0, 40, 20));
        d.bHasMenu = d.bSplitMenu = d.bFlatLook = true;
        m_pm.PaintPushButton(dib.dc(), d);
        EXPECT_EQ(0, dib.CountPixels(CRect(0, 0, 40, 20), kBorder));
        EXPECT_EQ(0, dib.CountPixels(CRect(0, 0, 40, 20), kShadow));
    }
    {
        // Right-to-left: the drop-down part (0, 0, 12, 20) on the left; its
        // even width grows by one for the arrow.
        CTestDib dib(40, 20, kPaper);
        PBD d = Request(CRect(0, 0, 40, 20));
        d.bHasMenu = d.bSplitMenu = d.bHot = d.bRtlLayout = true;
        m_pm.PaintPushButton(dib.dc(), d);
        EXPECT_TRUE(dib.IsFilled(CRect(11, 0, 12, 20), kBorder));
        EXPECT_TRUE(dib.IsFilled(CRect(12, 1, 39, 19), kFaceActive));
        EXPECT_EQ(arrow, arrowAt(dib, 4, 8, kBtnText));
    }
    {
        // Disabled: the arrow in the shadow colour.
        CTestDib dib(40, 20, kPaper);
        PBD d = Request(CRect(0, 0, 40, 20));
        d.bHasMenu = true;
        d.bIsEnabled = false;
        m_pm.PaintPushButton(dib.dc(), d);
        EXPECT_EQ(arrow, arrowAt(dib, 31, 8, kShadow));
    }
    {
        // Vertical: the part at the bottom, from row 28, with the arrow
        // turned by 270 degrees (pointing right).
        CTestDib dib(20, 40, kPaper);
        PBD d = Request(CRect(0, 0, 20, 40));
        d.bHorizontal = false;
        d.bHasMenu = d.bSplitMenu = d.bHot = true;
        m_pm.PaintPushButton(dib.dc(), d);
        EXPECT_TRUE(dib.IsFilled(CRect(0, 28, 20, 29), kBorder));
        EXPECT_TRUE(dib.IsFilled(CRect(1, 1, 19, 28), kFaceActive));
        EXPECT_EQ("#..\n##.\n###\n##.\n#..\n", dib.Dump(CRect(8, 31, 11, 36), {{kBtnText, '#'}, {kFaceActive, '.'}}));
        EXPECT_EQ(9, dib.CountPixels(CRect(0, 0, 20, 40), kBtnText));
    }
    {
        // A hidden arrow draws none.
        CTestDib dib(40, 20, kPaper);
        PBD d = Request(CRect(0, 0, 40, 20));
        d.bHasMenu = d.bHideMenuArrow = true;
        m_pm.PaintPushButton(dib.dc(), d);
        EXPECT_EQ(0, dib.CountPixels(CRect(0, 0, 40, 20), kBtnText));
    }
}
// Without a drop-down part and with the frame widths of 1 the button gives,
// the focus rectangle is (3, 3, 37, 17); beside an icon it follows the
// caption; an empty caption shows none unless the focus covers the content.
TEST_F(PushButtonTest, FocusRectangle)
{
    const CRect rc(0, 0, 40, 20);
    {
        CTestDib dib(40, 20, kPaper);
        PBD d = Request(rc);
        d.rcFrameWidths = CRect(1, 1, 1, 1);
        d.bShowFocus = true;
        d.nFocusArea = 1;
        m_pm.PaintPushButton(dib.dc(), d);
        EXPECT_TRUE(IsFocusRect(dib, CRect(3, 3, 37, 17), k3dFace));
    }
    {
        CTestDib dib(40, 20, kPaper);
        PBD d = Request(rc);
        d.rcFrameWidths = CRect(1, 1, 1, 1);
        d.bShowFocus = true;
        m_pm.PaintPushButton(dib.dc(), d); // empty caption, focus area 0
        EXPECT_TRUE(dib.IsFilled(CRect(1, 1, 39, 19), k3dFace));
    }
    {
        // An 8 x 8 icon on the left of a 60 x 20 content: the caption
        // starts at 8 and the focus follows it.
        CExtCmdIcon icon;
        icon.m_bmpNormal.CreateSolid32(8, 8, kOwnFace);
        icon.OnIconChanged();
        CTestDib dib(60, 20, kPaper);
        PBD d = Request(CRect(0, 0, 60, 20), ".");
        d.pIcon = &icon;
        d.bShowFocus = true;
        m_pm.PaintPushButton(dib.dc(), d);
        EXPECT_GT(CountOutlineOther(dib, CRect(10, 2, 58, 18), k3dFace), 40)
            << dib.Dump(CRect(0, 0, 60, 20), {{k3dFace, '.'}});
        EXPECT_EQ(0, CountOutlineOther(dib, CRect(11, 3, 57, 17), k3dFace))
            << dib.Dump(CRect(0, 0, 60, 20), {{k3dFace, '.'}});
        EXPECT_EQ(0, CountOutlineOther(dib, CRect(9, 1, 59, 19), k3dFace) -
                         dib.CountPixels(CRect(9, 1, 10, 19), kOwnFace));
    }
    {
        // Disabled: no focus.
        CTestDib dib(40, 20, kPaper);
        PBD d = Request(rc);
        d.bShowFocus = true;
        d.nFocusArea = 1;
        d.bIsEnabled = false;
        m_pm.PaintPushButton(dib.dc(), d);
        EXPECT_TRUE(dib.IsFilled(CRect(1, 1, 39, 19), k3dFace));
    }
}

// The icon's part of the content: the caption rectangle left beside it,
// less the text margins (turned one step for vertical buttons), and the
// focus rectangle before the margins come off.
TEST_F(PushButtonTest, IconNarrowsCaptionAndFocus)
{
    CExtCmdIcon icon;
    icon.m_bmpNormal.CreateSolid32(8, 8, kOwnFace);
    icon.OnIconChanged();
    struct
    {
        bool bHorizontal;
        int nFocusArea;
        RECT rcText, rcFocus;
    } cases[] = {
        // Icon at (1, 0, 9, 8), 2 pixels kept on its right.
        {true, 0, {13, 3, 37, 14}, {11, 0, 40, 20}},
        {true, 1, {13, 3, 37, 14}, {0, 0, 40, 20}},
        // Vertical: icon at (10, 0, 18, 8), the caption below it; the
        // margins (left 2, top 3, right 3, bottom 6) come off the top,
        // right, bottom and left sides.
        {false, 0, {3, 11, 14, 38}, {0, 8, 20, 40}},
    };
    for (const auto& c : cases)
    {
        const CRect rcContent = c.bHorizontal ? CRect(0, 0, 40, 20) : CRect(0, 0, 20, 40);
        CTestDib dib(40, 40, kPaper);
        PBD d = Request(rcContent, "x");
        d.bHorizontal = c.bHorizontal;
        d.pIcon = &icon;
        d.nIconAlign = 0x04; // left (top when vertical), top (right when vertical)
        d.rcIconGap = CRect(1, 0, 2, 0);
        d.rcTextGap = CRect(2, 3, 3, 6);
        d.nFocusArea = c.nFocusArea;
        CRect rcText(rcContent), rcFocus(rcContent);
        m_pm.PaintPushButtonIcon(dib.dc(), rcContent, rcText, rcFocus, d);
        EXPECT_TRUE(CRect(c.rcText) == rcText) << c.bHorizontal << c.nFocusArea << ": " << rcText.left << ","
                                               << rcText.top << "," << rcText.right << "," << rcText.bottom;
        EXPECT_TRUE(CRect(c.rcFocus) == rcFocus) << c.bHorizontal << c.nFocusArea << ": " << rcFocus.left << ","
                                                 << rcFocus.top << "," << rcFocus.right << "," << rcFocus.bottom;
        EXPECT_EQ(64, dib.CountPixels(CRect(0, 0, 40, 40), kOwnFace));
    }
    {
        // No icon: the system command's glyph, centred, caption untouched.
        CTestDib dib(40, 20, kPaper);
        PBD d = Request(CRect(0, 0, 40, 20));
        d.nSysGlyphCmd = SC_CLOSE;
        CRect rcText(0, 0, 40, 20), rcFocus(rcText);
        m_pm.PaintPushButtonIcon(dib.dc(), CRect(0, 0, 40, 20), rcText, rcFocus, d);
        EXPECT_EQ(CRect(0, 0, 40, 20), rcText);
        EXPECT_EQ(26, dib.CountPixels(CRect(0, 0, 40, 20), m_pm.GetColor(PM::CLR_MENUTEXT_NORMAL)));
        EXPECT_EQ(kPaper, dib.GetPixel(15 + 0, 5 + 0)); // the glyph's transparent corner
        EXPECT_EQ(m_pm.GetColor(PM::CLR_MENUTEXT_NORMAL), dib.GetPixel(16, 6));
    }
}

// The check-box glyph: a box in the shadow colour round the window colour,
// the size of the system's 13-pixel check box at the DPI, centred in the
// icon; the radio glyph a ring of 12. The mark inside (only when checked)
// sits in the middle and grows by whole pixels.
TEST_F(PushButtonTest, CheckIconBoxRingAndMarkAtEachDpi)
{
    const COLORREF clrMark = m_pm.GetColor(PM::CLR_TEXT_NORMAL);
    ASSERT_EQ(RGB(40, 50, 60), clrMark);
    // Which pixels of a picture have clr, as rows of '#' and '.'.
    auto picture = [](const CTestDib& dib, const CRect& rc, COLORREF clr) {
        std::string s;
        for (int y = rc.top; y < rc.bottom; y++, s += '\n')
            for (int x = rc.left; x < rc.right; x++)
                s += dib.GetPixel(x, y) == clr ? '#' : '.';
        return s;
    };
    // The bounds of the pixels that are (bWith) or are not clr.
    auto bounds = [](const CTestDib& dib, COLORREF clr, bool bWith) {
        CRect rc(0, 0, 0, 0);
        for (int y = 0; y < dib.Height(); y++)
            for (int x = 0; x < dib.Width(); x++)
                if ((dib.GetPixel(x, y) == clr) == bWith)
                    rc.UnionRect(rc, CRect(x, y, x + 1, y + 1));
        return rc;
    };
    std::string strMarkAt96;
    const struct
    {
        int nDpi, nZoom, nBox, nRing;
    } cases[] = {{96, 1, 13, 12}, {144, 2, 20, 18}, {192, 2, 26, 24}};
    for (const auto& c : cases)
    {
        const CExtDpiScope scope(c.nDpi);
        ASSERT_EQ(c.nZoom, m_pm.GetGlyphZoom());
        const int cxIcon = m_pm.UiScale(16, PM::DPI_AXIS_X);
        for (bool bRadio : {false, true})
        {
            SCOPED_TRACE(std::to_string(c.nDpi) + (bRadio ? " radio" : " check box"));
            const int nSide = bRadio ? c.nRing : c.nBox, nMark = (bRadio ? 6 : 7) * c.nZoom;
            const CRect rcGlyph(CPoint((cxIcon - nSide) / 2, (cxIcon - nSide) / 2), CSize(nSide, nSide));
            CTestDib dibs[2] = {{cxIcon, cxIcon, kPaper}, {cxIcon, cxIcon, kPaper}};
            for (bool bChecked : {false, true})
            {
                CExtCmdIcon icon;
                ASSERT_TRUE(m_pm.CreatePushButtonCheckIcon(icon, bRadio, bChecked, cxIcon, cxIcon));
                EXPECT_EQ(cxIcon, icon.GetSize().cx);
                icon.Paint(&m_pm, dibs[bChecked].GetSafeHdc(), 0, 0);
            }
            const CTestDib& off = dibs[0];
            const CTestDib& on = dibs[1];
            // The same frame both ways, only paper outside it.
            EXPECT_EQ(rcGlyph, bounds(off, kPaper, false));
            EXPECT_EQ(rcGlyph, bounds(on, kPaper, false));
            const CPoint ptMid = rcGlyph.CenterPoint();
            for (const CPoint& pt : {CPoint(ptMid.x, rcGlyph.top), CPoint(ptMid.x, rcGlyph.bottom - 1),
                                     CPoint(rcGlyph.left, ptMid.y), CPoint(rcGlyph.right - 1, ptMid.y)})
            {
                EXPECT_EQ(kShadow, off.GetPixel(pt.x, pt.y)) << pt.x << "," << pt.y;
                EXPECT_EQ(kShadow, on.GetPixel(pt.x, pt.y)) << pt.x << "," << pt.y;
            }
            if (!bRadio)
            {
                EXPECT_EQ(0, CountOutlineOther(off, rcGlyph, kShadow));
                CRect rcInside(rcGlyph);
                rcInside.DeflateRect(1, 1);
                EXPECT_TRUE(off.IsFilled(rcInside, kWindow)) << off.Dump(rcGlyph, {{kWindow, '.'}, {kShadow, 'o'}});
            }
            else
                EXPECT_EQ(kWindow, off.GetPixel(ptMid.x, ptMid.y));
            EXPECT_EQ(0, off.CountPixels(rcGlyph, clrMark));
            // The mark in the middle; every pixel of the 96-DPI check mark
            // a zoom-sized square (the bullet is a disc of the zoomed size).
            const CRect rcMark = bounds(on, clrMark, true);
            EXPECT_EQ(CRect(CPoint(rcGlyph.left + (nSide - nMark) / 2, rcGlyph.top + (nSide - nMark) / 2),
                            CSize(nMark, bRadio ? nMark : nMark - c.nZoom)),
                      rcMark)
                << on.Dump(rcGlyph, {{kWindow, '.'}, {kShadow, 'o'}, {clrMark, '#'}});
            const std::string strMark = picture(on, rcMark, clrMark);
            if (bRadio)
                continue;
            if (c.nZoom == 1)
                strMarkAt96 = strMark;
            else
            {
                std::string strZoomed, strRow;
                for (char ch : strMarkAt96)
                {
                    if (ch != '\n')
                    {
                        strRow.append((size_t)c.nZoom, ch);
                        continue;
                    }
                    for (int i = 0; i < c.nZoom; i++)
                        strZoomed += strRow + '\n';
                    strRow.clear();
                }
                EXPECT_EQ(strZoomed, strMark);
            }
        }
    }
    // Nothing to make the picture of.
    CExtCmdIcon icon;
    EXPECT_FALSE(m_pm.CreatePushButtonCheckIcon(icon, false, true, 0, 16));
    EXPECT_TRUE(icon.IsEmpty());
}

TEST_F(PushButtonTest, StripMnemonic)
{
    struct
    {
        const char* pszIn;
        const char* pszOut;
        int nMnemonic;
    } cases[] = {
        {"&Close", "Close", 0},  {"Cl&ose", "Close", 2}, {"A&&B", "A&B", -1}, {"A&&&B", "A&B", 2},
        {"Trail&", "Trail", -1}, {"&", "", -1},          {"&&", "&", -1},     {"&A&B", "AB", 0},
        {"", "", -1},            {"plain", "plain", -1},
    };
    for (const auto& c : cases)
    {
        int nMnemonic = 99;
        EXPECT_STREQ(c.pszOut, (LPCSTR)PM::StripMnemonic(c.pszIn, nMnemonic)) << c.pszIn;
        EXPECT_EQ(c.nMnemonic, nMnemonic) << c.pszIn;
    }
    int nMnemonic = 5;
    EXPECT_STREQ("", (LPCSTR)PM::StripMnemonic(NULL, nMnemonic));
    EXPECT_EQ(-1, nMnemonic);
}

// The bounding box of the pixels of a colour.
CRect InkBox(const CTestDib& dib, COLORREF clr)
{
    CRect rc(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = 0; y < dib.Height(); y++)
        for (int x = 0; x < dib.Width(); x++)
            if (dib.GetPixel(x, y) == clr)
            {
                rc.left = std::min(rc.left, (LONG)x);
                rc.top = std::min(rc.top, (LONG)y);
                rc.right = std::max(rc.right, (LONG)x + 1);
                rc.bottom = std::max(rc.bottom, (LONG)y + 1);
            }
    return rc.left == INT_MAX ? CRect(0, 0, 0, 0) : rc;
}

TEST_F(PushButtonTest, CaptionColours)
{
    const COLORREF kNormal = RGB(200, 0, 0), kHot = RGB(0, 150, 0), kPressed = RGB(0, 0, 200),
                   kDisabled = RGB(150, 150, 0);
    struct
    {
        const char* pszName;
        std::function<void(PBD&)> set;
        COLORREF clrExpected;
    } cases[] = {
        {"normal", [](PBD&) {}, kBtnText},
        {"disabled", [](PBD& d) { d.bIsEnabled = false; }, kGrayText},
        {"normal, own", [&](PBD& d) { d.clrTextNormal = kNormal; }, kNormal},
        {"hot, own hot", [&](PBD& d) { d.bHot = true, d.clrTextNormal = kNormal, d.clrTextHot = kHot; }, kHot},
        {"hot, own normal only", [&](PBD& d) { d.bHot = true, d.clrTextNormal = kNormal; }, kNormal},
        {"hot, none", [&](PBD& d) { d.bHot = true; }, kBtnText},
        {"pressed, own", [&](PBD& d) { d.bPressed = d.bHot = true, d.clrTextHot = kHot, d.clrTextPressed = kPressed; },
         kPressed},
        {"pressed, own hot", [&](PBD& d) { d.bPressed = d.bHot = true, d.clrTextHot = kHot; }, kHot},
        {"disabled, own", [&](PBD& d) { d.bIsEnabled = false, d.clrTextDisabled = kDisabled, d.clrTextNormal = kNormal; },
         kDisabled},
    };
    for (const auto& c : cases)
    {
        CTestDib dib(80, 24, kPaper);
        PBD d = Request(CRect(0, 0, 80, 24), "HHHH");
        d.clrFace = kWindow;
        c.set(d);
        m_pm.PaintPushButton(dib.dc(), d);
        EXPECT_GT(dib.CountPixels(CRect(0, 0, 80, 24), c.clrExpected), 10) << c.pszName;
        for (COLORREF clr : {kBtnText, kGrayText, kNormal, kHot, kPressed, kDisabled})
        {
            if (clr != c.clrExpected)
            {
                EXPECT_EQ(0, dib.CountPixels(CRect(0, 0, 80, 24), clr)) << c.pszName;
            }
        }
    }
}

// The caption placed by its alignment bits, in the theme's normal font,
// measured here in the same font.
TEST_F(PushButtonTest, CaptionAlignment)
{
    const char* const pszText = "HHH";
    CTestDib probe(8, 8);
    CFont* pOld = probe.dc().SelectObject(&m_pm.m_FontNormal);
    CRect rcCell(0, 0, 0, 0);
    probe.dc().DrawText(pszText, -1, &rcCell, DT_CALCRECT | DT_SINGLELINE);
    probe.dc().SelectObject(pOld);
    const CRect rcArea(0, 0, 100, 40);
    struct
    {
        UINT nAlign;
        int xCell, yCell; // where the measured cell goes
    } cases[] = {
        {0x00 | 0x04, 0, 0},
        {0x01 | 0x08, (100 - rcCell.Width()) / 2, (40 - rcCell.Height()) / 2},
        {0x02 | 0x10, 100 - rcCell.Width(), 40 - rcCell.Height()},
        {0x02 | 0x04, 100 - rcCell.Width(), 0},
        {0x00 | 0x10, 0, 40 - rcCell.Height()},
    };
    for (const auto& c : cases)
    {
        CTestDib dib(100, 40, kPaper);
        PBD d = Request(rcArea, pszText);
        d.nTextAlign = c.nAlign;
        d.bSkipFaceFill = true;
        CRect rcText(rcArea);
        m_pm.PaintPushButtonText(dib.dc(), rcText, d);
        const CRect rcInk = InkBox(dib, kBtnText);
        const CRect rcExpected(CPoint(c.xCell, c.yCell), rcCell.Size());
        EXPECT_FALSE(rcInk.IsRectEmpty()) << c.nAlign;
        CRect rcUnion;
        rcUnion.UnionRect(&rcInk, &rcExpected);
        EXPECT_EQ(rcExpected, rcUnion) << c.nAlign << ": ink outside the measured cell";
        // Three H's fill the cell's width but for the side bearings.
        EXPECT_LE(rcExpected.Width() - rcInk.Width(), 4) << c.nAlign;
    }
    {
        // Too wide for its rectangle: still centred, overflowing both sides.
        CTestDib dib(100, 40, kPaper);
        PBD d = Request(rcArea, pszText);
        d.bSkipFaceFill = true;
        CRect rcText(50 - 4, 10, 50 + 4, 30);
        m_pm.PaintPushButtonText(dib.dc(), rcText, d);
        const CRect rcInk = InkBox(dib, kBtnText);
        EXPECT_LT(rcInk.left, 46);
        EXPECT_GT(rcInk.right, 54);
        EXPECT_LE(std::abs((rcInk.left + rcInk.right) - 100), 5);
    }
}

// A vertical caption runs down its rectangle: taller than wide.
TEST_F(PushButtonTest, VerticalCaptionIsTurned)
{
    for (HFONT hFont : {(HFONT)NULL, (HFONT)m_pm.m_FontNormal.GetSafeHandle()})
    {
        CTestDib dib(30, 100, kPaper);
        PBD d = Request(CRect(0, 0, 30, 100), "HH&HH");
        d.bHorizontal = false;
        d.hTextFont = hFont;
        d.bSkipFaceFill = true;
        CRect rcText(0, 0, 30, 100);
        m_pm.PaintPushButtonText(dib.dc(), rcText, d);
        const CRect rcInk = InkBox(dib, kBtnText);
        EXPECT_GT(rcInk.Height(), 2 * rcInk.Width()) << dib.Dump(CRect(0, 0, 30, 100), {{kPaper, '.'}, {kBtnText, '#'}});
        EXPECT_TRUE(CRect(0, 0, 30, 100).PtInRect(rcInk.TopLeft()));
        // Centred both ways, give or take the cell's bearings.
        EXPECT_LE(std::abs((rcInk.top + rcInk.bottom) - 100), 6);
        EXPECT_LE(std::abs((rcInk.left + rcInk.right) - 30), 8);
    }
}

// Every operation leaves text colour, background colour and mode, font
// and alignment of the DC as it found them.
TEST_F(PushButtonTest, OperationsKeepTheDCState)
{
    CExtCmdIcon icon;
    icon.m_bmpNormal.CreateSolid32(8, 8, kOwnFace);
    icon.OnIconChanged();
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, "Arial"));
    CTestDib dib(100, 60, kPaper);
    CDC& dc = dib.dc();
    dc.SetTextColor(RGB(1, 1, 1));
    dc.SetBkColor(RGB(2, 2, 2));
    dc.SetBkMode(OPAQUE);
    dc.SelectObject(&font);
    ::SetTextAlign(dc.GetSafeHdc(), TA_BOTTOM | TA_RIGHT);
    const HGDIOBJ hFont = ::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT);

    std::vector<std::pair<const char*, std::function<void()>>> ops = {
        {"button", [&] {
             PBD d = Request(CRect(0, 0, 100, 60), "&Text");
             d.pIcon = &icon;
             d.bHasMenu = d.bShowFocus = d.bHot = true;
             m_pm.PaintPushButton(dc, d);
         }},
        {"vertical button", [&] {
             PBD d = Request(CRect(0, 0, 30, 60), "Te&xt");
             d.bHorizontal = false;
             d.bHasMenu = d.bPressed = d.bIsDefault = true;
             m_pm.PaintPushButton(dc, d);
         }},
        {"vertical text with a font", [&] {
             PBD d = Request(CRect(0, 0, 30, 60), "Te&xt");
             d.bHorizontal = false;
             d.hTextFont = (HFONT)font.GetSafeHandle();
             CRect rc(0, 0, 30, 60);
             m_pm.PaintPushButtonText(dc, rc, d);
         }},
        {"base theme button", [&] {
             CExtPaintManager pm;
             SynchronizePaintManager(pm);
             PBD d = Request(CRect(0, 0, 100, 60), "Text");
             d.bHasMenu = d.bPressed = d.bShowFocus = true;
             pm.PaintPushButton(dc, d);
         }},
        {"glyph", [&] { m_pm.PaintSysCmdGlyph(dc, SC_CLOSE, CRect(0, 0, 20, 20), true, false, true); }},
        {"icon", [&] { m_pm.PaintIcon(dc, true, &icon, CRect(0, 0, 20, 20), false, true, true, 9); }},
    };
    for (const auto& op : ops)
    {
        op.second();
        EXPECT_EQ(RGB(1, 1, 1), dc.GetTextColor()) << op.first;
        EXPECT_EQ(RGB(2, 2, 2), dc.GetBkColor()) << op.first;
        EXPECT_EQ(OPAQUE, dc.GetBkMode()) << op.first;
        EXPECT_EQ(hFont, ::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT)) << op.first;
        EXPECT_EQ((UINT)(TA_BOTTOM | TA_RIGHT), ::GetTextAlign(dc.GetSafeHdc())) << op.first;
    }
    dc.SelectStockObject(SYSTEM_FONT);
}

// Painting over and over, vertical captions with a font of the caller
// included (each paint turns a copy of it), leaks no GDI object.
TEST_F(PushButtonTest, RepeatedPaintsLeakNothing)
{
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, "Arial"));
    CTestDib dib(60, 60, kPaper);
    int n = 0;
    EXPECT_TRUE(RunsWithoutGdiLeak([&] {
        PBD d = Request(CRect(0, 0, 30, 60), "&Vertical");
        d.bHorizontal = false;
        d.bHasMenu = d.bShowFocus = true;
        d.hTextFont = (HFONT)font.GetSafeHandle();
        d.bHot = (++n % 2) == 0;
        m_pm.PaintPushButton(dib.dc(), d);
        PBD h = Request(CRect(0, 0, 60, 24), "Horizontal");
        h.bIsDefault = true;
        m_pm.PaintPushButton(dib.dc(), h);
        // A font of our own shows whether the handle table still has room.
        LOGFONT lf = {};
        lf.lfHeight = -11;
        HFONT hProbe = ::CreateFontIndirect(&lf);
        if (hProbe == NULL)
            return false;
        ::DeleteObject(hProbe);
        return true;
    }));
}
} // namespace
