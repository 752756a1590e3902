// Popup-menu painting in the Office XP look, painted into a 32-bit DIB
// section and read back pixel by pixel: item rows in every state, text and
// accelerator placement, the sub-menu arrow, check marks, separators, the
// frame, the expand button and the metric getters.
#include "ThemeTestSupport.h"
#include "Dib.h"
#include "GdiLeak.h"
#include <gtest/gtest.h>

namespace
{
typedef CExtPaintManager PM;
typedef CExtPaintManagerXP XP;

const COLORREF kPaper = RGB(1, 2, 3);

// A menu as the theme sees it: direction and last icon column.
class CFakeMenuSource : public CObject, public CExtPopupMenuPaintQuery
{
public:
    bool PmQuery_IsMenuRightToLeft() const override { return m_bRtl; }
    bool PmQuery_GetLastItemIconColumn(int& nWidth) const override
    {
        nWidth = m_nLastGutter;
        return m_bHasItems;
    }
    bool m_bRtl = false;
    bool m_bHasItems = true;
    int m_nLastGutter = 24;
};

// The box around every pixel of the colour inside rc; empty when none.
CRect BoundsOf(const CTestDib& dib, const RECT& rc, COLORREF clr)
{
    CRect box(0, 0, 0, 0);
    bool bAny = false;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            if (dib.GetPixel(x, y) == clr)
            {
                if (!bAny)
                    box.SetRect(x, y, x + 1, y + 1);
                box.left = std::min(box.left, (LONG)x);
                box.top = std::min(box.top, (LONG)y);
                box.right = std::max(box.right, (LONG)x + 1);
                box.bottom = std::max(box.bottom, (LONG)y + 1);
                bAny = true;
            }
    return box;
}

class MenuPaintTest : public ::testing::Test
{
protected:
    MenuPaintTest()
    {
        SynchronizePaintManager(m_pm);
        LOGFONTA lf = {};
        lf.lfHeight = -11;
        lf.lfWeight = FW_NORMAL;
        lf.lfQuality = NONANTIALIASED_QUALITY;
        lstrcpyA(lf.lfFaceName, "Tahoma");
        m_font.CreateFontIndirect(&lf);
    }
    COLORREF C(int nIndex) { return m_pm.GetColor(nIndex); }
    // The item request of the worked example: a row (0, 0, 200, 22), its
    // selection box one pixel in at the sides, a 24-pixel icon column.
    PAINTMENUITEMDATA Row(const char* lpszText, const char* lpszAccel = "")
    {
        PAINTMENUITEMDATA data(&m_source, CRect(1, 0, 199, 22), CRect(0, 0, 200, 22), 24, lpszText, lpszAccel, NULL,
                               false, false, false, false, false, true, false, 0, (HFONT)m_font.GetSafeHandle());
        return data;
    }
    // Where plain DrawText puts the text's pixels, for comparison.
    CRect DrawnBounds(const char* lpszText, const RECT& rc, UINT nFormat)
    {
        CTestDib dib(240, 40, kPaper);
        CFont* pOld = dib.dc().SelectObject(&m_font);
        dib.dc().SetBkMode(TRANSPARENT);
        dib.dc().SetTextColor(RGB(0, 0, 0));
        CRect r(rc);
        dib.dc().DrawText(lpszText, -1, &r, nFormat);
        dib.dc().SelectObject(pOld);
        return BoundsOf(dib, CRect(0, 0, 240, 40), RGB(0, 0, 0));
    }

    CDepthScope m_depth{32};
    CSysColorsScope m_colors{{COLOR_WINDOW, RGB(255, 255, 255)},   {COLOR_3DFACE, RGB(212, 208, 200)},
                             {COLOR_3DSHADOW, RGB(128, 128, 128)}, {COLOR_3DDKSHADOW, RGB(64, 64, 64)},
                             {COLOR_HIGHLIGHT, RGB(10, 36, 106)},  {COLOR_BTNTEXT, RGB(0, 0, 0)},
                             {COLOR_3DHILIGHT, RGB(255, 255, 255)}, {COLOR_WINDOWTEXT, RGB(0, 0, 128)},
                             {COLOR_GRAYTEXT, RGB(120, 20, 120)}};
    XP m_pm;
    CFont m_font;
    CFakeMenuSource m_source;
};

struct StateCase
{
    const char* lpszName;
    bool bSelected, bEnabled, bRarelyUsed;
    int nIconColumn, nText;
};

// Icon column, text area, selection fill and frame, and the text colour of
// each state.
TEST_F(MenuPaintTest, ItemStates)
{
    const StateCase cases[] = {
        {"normal", false, true, false, PM::CLR_FACE_NORMAL, PM::CLR_MENUTEXT_NORMAL},
        {"selected", true, true, false, PM::CLR_FACE_NORMAL, PM::CLR_MENUTEXT_SELECTED},
        {"disabled", false, false, false, PM::CLR_FACE_NORMAL, PM::CLR_MENUTEXT_DISABLED},
        {"disabled and selected", true, false, false, PM::CLR_FACE_NORMAL, PM::CLR_MENUTEXT_DISABLED},
        {"rarely used", false, true, true, XP::XPCLR_FACE_90, PM::CLR_MENUTEXT_NORMAL},
    };
    // The colours are told apart.
    ASSERT_NE(C(PM::CLR_MENUTEXT_NORMAL), C(PM::CLR_MENUTEXT_SELECTED));
    ASSERT_NE(C(PM::CLR_MENUTEXT_NORMAL), C(PM::CLR_MENUTEXT_DISABLED));
    for (const StateCase& c : cases)
    {
        SCOPED_TRACE(c.lpszName);
        CTestDib dib(210, 30, kPaper);
        PAINTMENUITEMDATA data = Row("MMMM");
        data.bSelected = c.bSelected;
        data.bEnabled = c.bEnabled;
        data.bRarelyUsed = c.bRarelyUsed;
        m_pm.PaintMenuItem(dib.dc(), data);
        // Column 0 and row pixels outside the selection box.
        EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 1, 22), C(c.nIconColumn)));
        EXPECT_TRUE(dib.IsFilled(CRect(199, 0, 200, 22), C(XP::XPCLR_PANE_BK)));
        if (c.bSelected)
        {
            const COLORREF clrFrame = C(XP::XPCLR_HILIGHT_BORDER);
            EXPECT_TRUE(dib.IsFilled(CRect(1, 0, 199, 1), clrFrame));
            EXPECT_TRUE(dib.IsFilled(CRect(1, 21, 199, 22), clrFrame));
            EXPECT_TRUE(dib.IsFilled(CRect(1, 0, 2, 22), clrFrame));
            EXPECT_TRUE(dib.IsFilled(CRect(198, 0, 199, 22), clrFrame));
            EXPECT_TRUE(dib.IsFilled(CRect(2, 1, 30, 21), C(PM::CLR_FACE_ACTIVE)));
            EXPECT_TRUE(dib.IsFilled(CRect(120, 1, 198, 21), C(PM::CLR_FACE_ACTIVE)));
        }
        else
        {
            EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 24, 22), C(c.nIconColumn)));
            EXPECT_TRUE(dib.IsFilled(CRect(120, 0, 200, 22), C(XP::XPCLR_PANE_BK)));
        }
        EXPECT_GT(dib.CountPixels(CRect(32, 1, 120, 21), C(c.nText)), 10);
        EXPECT_EQ(kPaper, dib.GetPixel(0, 22)); // nothing below the row
    }
}

// The worked example: the text rectangle is (32, 1, 202, 21) with the text
// centred vertically; the accelerator text ends at x = 181.
TEST_F(MenuPaintTest, TextAndAcceleratorPlacement)
{
    CTestDib dib(240, 30, kPaper);
    PAINTMENUITEMDATA data = Row("Close", "Alt+F4");
    data.clrText = RGB(0, 0, 0);
    m_pm.PaintMenuItem(dib.dc(), data);
    HDC hDC = ::GetDC(NULL);
    HGDIOBJ hOld = ::SelectObject(hDC, m_font.GetSafeHandle());
    RECT rcText = {0, 0, 0, 0}, rcAccel = {0, 0, 0, 0};
    ::DrawTextA(hDC, "Close", -1, &rcText, DT_CALCRECT | DT_SINGLELINE);
    ::DrawTextA(hDC, "Alt+F4", -1, &rcAccel, DT_CALCRECT | DT_SINGLELINE);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(NULL, hDC);
    const int cy = rcText.bottom;
    const int top = 1 + (20 - cy) / 2;
    const CRect expectText = DrawnBounds("Close", CRect(32, top, 202, top + cy), DT_SINGLELINE);
    const CRect expectAccel =
        DrawnBounds("Alt+F4", CRect(181 - rcAccel.right, top, 181, top + cy), DT_SINGLELINE);
    EXPECT_EQ(expectText, BoundsOf(dib, CRect(24, 0, 120, 22), RGB(0, 0, 0)));
    EXPECT_EQ(expectAccel, BoundsOf(dib, CRect(120, 0, 200, 22), RGB(0, 0, 0)));

    // No accelerator text, no accelerator.
    CTestDib dib2(240, 30, kPaper);
    PAINTMENUITEMDATA data2 = Row("Close");
    data2.clrText = RGB(0, 0, 0);
    m_pm.PaintMenuItem(dib2.dc(), data2);
    EXPECT_EQ(0, dib2.CountPixels(CRect(120, 0, 200, 22), RGB(0, 0, 0)));
}

// Right to left: the icon column at the right, the text right-aligned.
TEST_F(MenuPaintTest, RightToLeftRow)
{
    m_source.m_bRtl = true;
    CTestDib dib(210, 30, kPaper);
    PAINTMENUITEMDATA data = Row("MMMM");
    data.clrText = RGB(0, 0, 0);
    m_pm.PaintMenuItem(dib.dc(), data);
    EXPECT_TRUE(dib.IsFilled(CRect(176, 0, 200, 22), C(PM::CLR_FACE_NORMAL)));
    EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 100, 22), C(XP::XPCLR_PANE_BK)));
    const CRect box = BoundsOf(dib, CRect(0, 0, 200, 22), RGB(0, 0, 0));
    EXPECT_FALSE(box.IsRectEmpty());
    EXPECT_LE(box.right, 176 - 3 - 5);
    EXPECT_GT(box.left, 100);
}

// The arrow of a sub-menu item: Marlett "4" in the trailing 16 pixels of
// the selection box less 3, its left edge 2 further in.
TEST_F(MenuPaintTest, SubMenuArrowBox)
{
    for (bool bSelected : {false, true})
    {
        CTestDib dib(210, 30, kPaper);
        PAINTMENUITEMDATA data = Row("");
        data.bPopup = true;
        data.bSelected = bSelected;
        m_pm.PaintMenuItem(dib.dc(), data);
        const COLORREF clr = C(bSelected ? PM::CLR_MENUTEXT_SELECTED : PM::CLR_MENUTEXT_NORMAL);
        const CRect arrow = BoundsOf(dib, CRect(0, 0, 210, 30), clr);
        ASSERT_FALSE(arrow.IsRectEmpty());
        const CRect box(199 - 3 - 16 + 2, 3, 199 - 3, 19);
        EXPECT_TRUE(box.left <= arrow.left && arrow.right <= box.right && box.top <= arrow.top &&
                    arrow.bottom <= box.bottom)
            << arrow.left << "," << arrow.top << "," << arrow.right << "," << arrow.bottom;
    }
}

struct CheckCase
{
    const char* lpszName;
    bool bSelected, bRadio, bIndeterminate;
    int nBk, nFrame;
};

// The check box: the 16-pixel icon box centred in the icon column, grown by
// 2, filled and framed; the mark at the box's centre less 3.
TEST_F(MenuPaintTest, CheckBoxAndMark)
{
    const CheckCase cases[] = {
        {"checked", false, false, false, PM::CLR_FACE_ACTIVE, XP::XPCLR_HILIGHT_BORDER},
        {"checked and selected", true, false, false, XP::XPCLR_HILIGHT_50, XP::XPCLR_HILIGHT_BORDER_2},
        {"radio", false, true, false, PM::CLR_FACE_ACTIVE, XP::XPCLR_HILIGHT_BORDER},
        {"indeterminate", false, false, true, -1, XP::XPCLR_HILIGHT_BORDER},
    };
    for (const CheckCase& c : cases)
    {
        SCOPED_TRACE(c.lpszName);
        CTestDib dib(210, 30, kPaper);
        PAINTMENUITEMDATA data = Row("");
        data.bSelected = c.bSelected;
        data.bChecked = !c.bRadio;
        data.bRadio = c.bRadio;
        data.bIndeterminate = c.bIndeterminate;
        m_pm.PaintMenuItemIcon(dib.dc(), data);
        // Icon box (4, 3, 20, 19): 1 + (24 - 16) / 2 - 1 = 4, (22 - 16) / 2 = 3.
        const CRect rcCheck(2, 1, 22, 21);
        const COLORREF clrFrame = C(c.nFrame);
        EXPECT_TRUE(dib.IsFilled(CRect(2, 1, 22, 2), clrFrame));
        EXPECT_TRUE(dib.IsFilled(CRect(2, 20, 22, 21), clrFrame));
        EXPECT_TRUE(dib.IsFilled(CRect(2, 1, 3, 21), clrFrame));
        EXPECT_TRUE(dib.IsFilled(CRect(21, 1, 22, 21), clrFrame));
        const COLORREF clrBk = c.nBk >= 0 ? C(c.nBk)
                                          : dib.dc().GetNearestColor(PM::HLSAdjust(C(PM::CLR_FACE_ACTIVE), 0, 0.5, 0.5));
        EXPECT_EQ(clrBk, dib.GetPixel(3, 2));
        EXPECT_EQ(clrBk, dib.GetPixel(20, 19));
        // The mark's pixels lie around (4 + 8 - 3, 3 + 8 - 3) = (9, 8).
        const CRect mark = BoundsOf(dib, rcCheck, C(PM::CLR_MENUTEXT_NORMAL));
        EXPECT_EQ(9, mark.left);
        if (c.bRadio)
            EXPECT_EQ(CRect(9, 8, 15, 14), mark);
        else
            EXPECT_EQ(CRect(9, 8, 16, 14), mark);
        EXPECT_EQ(kPaper, dib.GetPixel(1, 1));
        EXPECT_EQ(kPaper, dib.GetPixel(22, 10));
    }
}

// The close command's glyph in the icon column of an item without icon,
// centred in the 16-pixel icon box.
TEST_F(MenuPaintTest, SystemCommandGlyph)
{
    CTestDib dib(210, 30, kPaper);
    PAINTMENUITEMDATA data = Row("Close", "Alt+F4");
    data.nSysCmd = SC_CLOSE;
    m_pm.PaintMenuItemIcon(dib.dc(), data);
    // 9 by 9 glyph centred in (4, 3, 20, 19): at (7, 6).
    const CRect glyph = BoundsOf(dib, CRect(0, 0, 30, 22), C(PM::CLR_MENUTEXT_NORMAL));
    EXPECT_EQ(CRect(8, 7, 16, 14), glyph); // the close mark's own pixels
}

TEST_F(MenuPaintTest, SeparatorRow)
{
    for (bool bRare : {false, true})
    {
        CTestDib dib(210, 10, kPaper);
        m_pm.PaintMenuSeparator(dib.dc(), CRect(0, 0, 200, 8), 24, bRare, false, &m_source);
        EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 24, 8), C(bRare ? (int)XP::XPCLR_FACE_90 : (int)PM::CLR_FACE_NORMAL)));
        // The line at 8 / 2 - 1 = 3, from 3 pixels after the icon column to
        // the trailing edge.
        EXPECT_TRUE(dib.IsFilled(CRect(27, 3, 200, 4), C(XP::XPCLR_SHADOW_70)));
        EXPECT_TRUE(dib.IsFilled(CRect(24, 3, 27, 4), C(XP::XPCLR_PANE_BK)));
        EXPECT_TRUE(dib.IsFilled(CRect(24, 0, 200, 3), C(XP::XPCLR_PANE_BK)));
        EXPECT_TRUE(dib.IsFilled(CRect(24, 4, 200, 8), C(XP::XPCLR_PANE_BK)));
        EXPECT_EQ(kPaper, dib.GetPixel(200, 3));
    }
    // Without background the icon column is left alone.
    CTestDib dib(210, 10, kPaper);
    m_pm.PaintMenuSeparator(dib.dc(), CRect(0, 0, 200, 8), 24, false, true, &m_source);
    EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 24, 8), kPaper));
}

// A line from one side to the other leaves the end pixel out, and is one
// pixel shorter at each end.
TEST_F(MenuPaintTest, SeparatorLineBothWays)
{
    CTestDib dib(60, 60, kPaper);
    m_pm.PaintSeparatorLine(dib.dc(), CRect(10, 0, 50, 8), false, false, &m_source);
    EXPECT_EQ(dib.Dump(CRect(9, 3, 51, 4), {{kPaper, '.'}, {C(PM::CLR_FACE_NORMAL), 'f'}, {C(XP::XPCLR_SHADOW_70), '#'}}),
              ".f######################################f.\n");
    EXPECT_TRUE(dib.IsFilled(CRect(10, 0, 50, 3), C(PM::CLR_FACE_NORMAL)));
    m_pm.PaintSeparatorLine(dib.dc(), CRect(0, 10, 8, 50), true, true, &m_source);
    EXPECT_TRUE(dib.IsFilled(CRect(3, 11, 4, 49), C(XP::XPCLR_SHADOW_70)));
    EXPECT_EQ(kPaper, dib.GetPixel(3, 10));
    EXPECT_EQ(kPaper, dib.GetPixel(3, 49));
    EXPECT_EQ(kPaper, dib.GetPixel(2, 20)); // no background
}

TEST_F(MenuPaintTest, BorderIsOneOutline)
{
    CTestDib dib(60, 50, kPaper);
    m_pm.PaintMenuBorder(dib.dc(), CRect(5, 5, 55, 45), &m_source);
    const COLORREF clr = C(XP::XPCLR_TEXT_20);
    EXPECT_TRUE(dib.IsFilled(CRect(5, 5, 55, 6), clr));
    EXPECT_TRUE(dib.IsFilled(CRect(5, 44, 55, 45), clr));
    EXPECT_TRUE(dib.IsFilled(CRect(5, 5, 6, 45), clr));
    EXPECT_TRUE(dib.IsFilled(CRect(54, 5, 55, 45), clr));
    EXPECT_TRUE(dib.IsFilled(CRect(6, 6, 54, 44), kPaper));
    EXPECT_EQ(50 * 40 - 48 * 38, dib.CountPixels(CRect(0, 0, 60, 50), clr));
}

TEST_F(MenuPaintTest, ExpandButton)
{
    const COLORREF clrGlyph = C(PM::CLR_MENUTEXT_NORMAL);
    for (bool bHover : {false, true})
    {
        SCOPED_TRACE(bHover ? "hovered" : "at rest");
        CTestDib dib(110, 20, kPaper);
        m_pm.PaintMenuExpandButton(dib.dc(), CRect(0, 0, 100, 15), bHover, bHover, &m_source);
        if (bHover)
        {
            // The strip 1 pixel narrower at both sides: a hot face in the
            // highlight border.
            const COLORREF clrFrame = C(XP::XPCLR_HILIGHT_BORDER);
            EXPECT_TRUE(dib.IsFilled(CRect(1, 0, 99, 1), clrFrame));
            EXPECT_TRUE(dib.IsFilled(CRect(1, 14, 99, 15), clrFrame));
            EXPECT_TRUE(dib.IsFilled(CRect(1, 0, 2, 15), clrFrame));
            EXPECT_TRUE(dib.IsFilled(CRect(98, 0, 99, 15), clrFrame));
            EXPECT_TRUE(dib.IsFilled(CRect(2, 1, 40, 14), C(PM::CLR_FACE_ACTIVE)));
            EXPECT_EQ(kPaper, dib.GetPixel(0, 5));
        }
        else
        {
            // The row of a rarely used item with the last item's icon column.
            EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 24, 15), C(XP::XPCLR_FACE_90)));
            EXPECT_TRUE(dib.IsFilled(CRect(24, 0, 40, 15), C(XP::XPCLR_PANE_BK)));
        }
        // The chevron centred in (1, 0, 99, 15): at (1 + (98 - 5) / 2, 3).
        EXPECT_EQ("#...#\n"
                  "##.##\n"
                  ".###.\n"
                  "..#..\n"
                  "#...#\n"
                  "##.##\n"
                  ".###.\n"
                  "..#..\n",
                  dib.Dump(CRect(47, 3, 52, 11), {{clrGlyph, '#'}, {C(XP::XPCLR_PANE_BK), '.'},
                                                  {C(PM::CLR_FACE_ACTIVE), '.'}}));
        EXPECT_EQ(2 * 10, dib.CountPixels(CRect(0, 0, 110, 20), clrGlyph));
    }
    // A source without items (or that is no menu) has no icon column.
    m_source.m_bHasItems = false;
    CTestDib dib(110, 20, kPaper);
    m_pm.PaintMenuExpandButton(dib.dc(), CRect(0, 0, 100, 15), false, false, &m_source);
    EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 40, 15), C(XP::XPCLR_PANE_BK)));
    CTestDib dib2(110, 20, kPaper);
    m_pm.PaintMenuExpandButton(dib2.dc(), CRect(0, 0, 100, 15), false, false, NULL);
    EXPECT_TRUE(dib2.IsFilled(CRect(0, 0, 40, 15), C(XP::XPCLR_PANE_BK)));
}

// Painting leaves the DC's font, colours and background mode as it found
// them.
TEST_F(MenuPaintTest, DcLeftAsFound)
{
    CTestDib dib(210, 30, kPaper);
    CDC& dc = dib.dc();
    dc.SetTextColor(RGB(1, 1, 1));
    dc.SetBkColor(RGB(2, 2, 2));
    dc.SetBkMode(OPAQUE);
    HGDIOBJ hFont = ::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT);
    PAINTMENUITEMDATA data = Row("&Item", "Ctrl+I");
    data.bPopup = data.bChecked = data.bSelected = true;
    m_pm.PaintMenuItem(dc, data);
    m_pm.PaintMenuSeparator(dc, CRect(0, 22, 200, 24), 24, false, false, &m_source);
    m_pm.PaintMenuExpandButton(dc, CRect(0, 0, 100, 15), true, true, &m_source);
    EXPECT_EQ(RGB(1, 1, 1), dc.GetTextColor());
    EXPECT_EQ(RGB(2, 2, 2), dc.GetBkColor());
    EXPECT_EQ(OPAQUE, dc.GetBkMode());
    EXPECT_EQ(hFont, ::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT));
}

// Every state of a row, a separator and the expand button, painted over and
// over, keep the handle table as it was (temporary font wrappers, pens and
// brushes of the marks included).
TEST_F(MenuPaintTest, RepeatedPaintsLeakNothing)
{
    CTestDib dib(210, 30, kPaper);
    int nCycle = 0;
    EXPECT_TRUE(RunsWithoutGdiLeak([&]() {
        PAINTMENUITEMDATA data = Row("&Item", "Ctrl+I");
        data.bSelected = (nCycle & 1) != 0;
        data.bRadio = (nCycle & 2) != 0;
        data.bChecked = !data.bRadio;
        data.bPopup = true;
        data.nSysCmd = SC_CLOSE;
        ++nCycle;
        m_pm.PaintMenuItem(dib.dc(), data);
        m_pm.PaintMenuSeparator(dib.dc(), CRect(0, 22, 200, 24), 24, false, false, &m_source);
        m_pm.PaintMenuExpandButton(dib.dc(), CRect(0, 0, 100, 15), (nCycle & 4) != 0, false, &m_source);
        return true;
    }));
}

TEST(MenuMetrics, GettersOfBothThemes)
{
    PM base;
    XP xp;
    const struct
    {
        PM* pPM;
        int nSpacing;
        RECT rcBorder;
    } rows[] = {{&base, 6, {2, 2, 2, 2}}, {&xp, 1, {1, 1, 1, 1}}};
    for (const auto& r : rows)
    {
        EXPECT_EQ(r.nSpacing, r.pPM->GetMenuSpacingMetric());
        EXPECT_EQ(4, r.pPM->GetMenuShadowSize());
        EXPECT_EQ(::GetSystemMetrics(SM_CYMENUCHECK), r.pPM->GetMenuExpandButtonHeight());
        EXPECT_EQ(COLORREF(-1L), r.pPM->GetShadowAdjustColor());
        RECT rc = {9, 9, 9, 9};
        r.pPM->GetMenuBorderMetrics(rc, NULL);
        EXPECT_EQ(CRect(r.rcBorder), CRect(rc));
        CTestDib dib(10, 10);
        EXPECT_FALSE(r.pPM->PaintScreenTipBackground(dib.dc(), CRect(0, 0, 10, 10), false, NULL));
        EXPECT_TRUE(r.pPM->GetScreenTipFont(NULL) == NULL);
        EXPECT_EQ(COLORREF(-1L), r.pPM->GetScreenTipTextColor(NULL));
    }
}
} // namespace
