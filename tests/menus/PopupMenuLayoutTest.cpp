// The popup menu's geometry: item measures, the window size, the item
// boxes and the expand strip, at 96 and 120 dots per inch. Text widths are
// measured in the theme's own fonts at run time.
#include "MenuTestSupport.h"
#include "WndTestUtil.h"
#include <memory>

using namespace menutest;

namespace
{
// DrawText's single-line measure in a font.
CSize TextSize(CFont& font, LPCTSTR lpszText)
{
    HDC hDC = ::GetDC(NULL);
    HGDIOBJ hOld = ::SelectObject(hDC, font.GetSafeHandle());
    RECT rc = {0, 0, 0, 0};
    ::DrawTextA(hDC, lpszText, -1, &rc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(NULL, hDC);
    return CSize(rc.right - rc.left, rc.bottom - rc.top);
}

// An icon of the size (a plain grey picture).
void MakeIcon(CExtCmdIcon& icon, int cx, int cy)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    void* pBits = NULL;
    HBITMAP hBmp = ::CreateDIBSection(NULL, &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
    ASSERT_TRUE(icon.AssignFromHBITMAP(hBmp));
}

struct MeasureCase
{
    const char* lpszName;
    const char* lpszText;
    const char* lpszAccel;
    bool bDefault;
    int cxIcon, cyIcon; // 0: no icon
    bool bBaseTheme;
    int nDpi;
    DWORD dwTrackFlags;
    const char* lpszMeasured; // the text as measured
    int nExtraW;              // W less the measured width
    int nH, nG;
};

TEST(PopupMenuLayout, MeasureItemTable)
{
    const MeasureCase cases[] = {
        // No icon: H = 22, G = H + 2, W = text + 4 + 26 + G + 16.
        {"plain", "&Move", "", false, 0, 0, false, 96, 0, "Move", 70, 22, 24},
        {"accelerator", "&Close", "Alt+F4", false, 0, 0, false, 96, 0, "CloseAlt+F4", 70, 22, 24},
        {"default item, bold, 5 wider", "&Close", "Alt+F4", true, 0, 0, false, 96, 0, "CloseAlt+F4", 75, 22, 24},
        // Every "&" goes before measuring, both of a doubled one too.
        {"literal ampersand", "Fish && &Chips", "", false, 0, 0, false, 96, 0, "Fish  Chips", 70, 22, 24},
        {"accelerator left out", "&Close", "Alt+F4", false, 0, 0, false, 96, 0x20000000, "Close", 70, 22, 24},
        {"base theme", "&Move", "", false, 0, 0, true, 96, 0, "Move", 70, 22, 24},
        // Icons: c = 4 + icon height decides H when taller than 22.
        {"16 by 16 icon", "&Move", "", false, 16, 16, false, 96, 0, "Move", 70, 22, 24},
        {"24 by 24 icon", "&Move", "", false, 24, 24, false, 96, 0, "Move", 76, 28, 30},
        {"wide icon", "&Move", "", false, 32, 16, false, 96, 0, "Move", 80, 22, 34},
        {"low icon made square", "&Move", "", false, 18, 10, false, 96, 0, "Move", 70, 22, 24},
        // 120 dots per inch: minimum height 28, column 28 + 3.
        {"120 dpi", "&Move", "", false, 0, 0, false, 120, 0, "Move", 77, 28, 31},
        {"120 dpi, 16 by 16 icon", "&Move", "", false, 16, 16, false, 120, 0, "Move", 77, 28, 31},
        // The icon's size is scaled (30), and scaled again where the column
        // takes it (38): c = 5 + 30 = 35, G = max(38, 35) + 3.
        {"120 dpi, 24 by 24 icon", "&Move", "", false, 24, 24, false, 120, 0, "Move", 4 + 26 + 41 + 16, 35, 41},
    };
    for (const MeasureCase& c : cases)
    {
        SCOPED_TRACE(c.lpszName);
        CThemeScope theme(c.bBaseTheme ? RUNTIME_CLASS(CExtPaintManager) : RUNTIME_CLASS(CExtPaintManagerXP));
        CDpiScope dpi(c.nDpi);
        CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrent();
        CFont& font = c.bDefault ? pPM->m_FontBold : pPM->m_FontNormal;
        const CSize sizeText = TextSize(font, c.lpszMeasured);
        // The cases' heights hold while the text is lower than the minimum.
        ASSERT_LE(sizeText.cy + 4, c.nH);

        CTestMenu menu;
        menu.m_dwTrackFlags = c.dwTrackFlags;
        CExtPopupMenuWnd::MENUITEMDATA mi;
        mi.m_nCmdID = 0x101;
        mi.m_bDefault = c.bDefault;
        mi.SetText(c.lpszText);
        mi.SetAccelText(c.lpszAccel);
        if (c.cxIcon > 0)
            MakeIcon(mi.m_iconOwn, c.cxIcon, c.cyIcon);
        menu.MeasureItem(mi);
        EXPECT_EQ(sizeText.cx + c.nExtraW, mi.m_cxMeasured);
        EXPECT_EQ(c.nH, mi.m_cyMeasured);
        EXPECT_EQ(c.nG, mi.m_nIconColumnWidth);
        // Margins by default: left 1, top 0, right 1, bottom 1.
        EXPECT_EQ(mi.m_cxMeasured + 2, mi.GetItemBoxWidth());
        EXPECT_EQ(mi.m_cyMeasured + 1, mi.GetItemBoxHeight());
    }
}

namespace
{
UINT g_nReceiverDpi = 0;
HWND g_hWndReceiver = NULL;
UINT WINAPI ReceiverDpi(HWND hWnd)
{
    return hWnd == g_hWndReceiver ? g_nReceiverDpi : 0;
}
} // namespace

// A menu measures at the DPI of the window it works for, with the rules
// that hold at 96 and 120 DPI (the theme's fonts scaled to that DPI).
TEST(PopupMenuLayout, MeasuresAtTheReceiversDpi)
{
    if (ExtDpi_GetSystem() != 96)
        GTEST_SKIP() << "written for a 96-DPI system";
    CWnd wnd;
    ASSERT_TRUE(CreateTestPopup(wnd, "Dpi receiver"));
    g_hWndReceiver = wnd.GetSafeHwnd();
    PFN_EXT_GET_DPI_FOR_WINDOW pfnSaved = ExtDpi_SetWindowDpiQuery(ReceiverDpi);
    struct
    {
        UINT nDpi;
        int cxIcon;
        int nH, nG;
    } const cases[] = {
        // H = UiScale(22); G = max(UiScale(iw), H) + UiScale(2), iw being
        // the icon width already scaled once.
        {120, 0, 28, 31}, {144, 0, 33, 36}, {192, 0, 44, 48}, {144, 16, 33, 36 + 3}, {192, 16, 44, 64 + 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.nDpi << " dpi, icon " << c.cxIcon);
        g_nReceiverDpi = c.nDpi;
        CThemeScope theme(RUNTIME_CLASS(CExtPaintManagerXP));
        CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrent();
        CTestMenu menu;
        menu.m_hWndCmdReceiver = g_hWndReceiver;
        CExtPopupMenuWnd::MENUITEMDATA mi;
        mi.m_nCmdID = 0x101;
        mi.SetText("&Move");
        if (c.cxIcon > 0)
            MakeIcon(mi.m_iconOwn, c.cxIcon, c.cxIcon);
        menu.MeasureItem(mi);
        CSize sizeText;
        {
            const CExtDpiScope scope((int)c.nDpi);
            sizeText = TextSize(pPM->ScaledFont(pPM->m_FontNormal), "Move");
        }
        EXPECT_GT(sizeText.cx, TextSize(pPM->m_FontNormal, "Move").cx);
        EXPECT_EQ(c.nH, mi.m_cyMeasured);
        EXPECT_EQ(c.nG, mi.m_nIconColumnWidth);
        EXPECT_EQ(sizeText.cx + 4 + 26 + c.nG + 16, mi.m_cxMeasured);
    }
    ExtDpi_SetWindowDpiQuery(pfnSaved);
    g_hWndReceiver = NULL;
    wnd.DestroyWindow();
}

TEST(PopupMenuLayout, SeparatorBoxes)
{
    for (bool bBase : {false, true})
    {
        CThemeScope theme(bBase ? RUNTIME_CLASS(CExtPaintManager) : RUNTIME_CLASS(CExtPaintManagerXP));
        CTestMenu menu;
        CExtPopupMenuWnd::MENUITEMDATA sep;
        menu.MeasureItem(sep);
        EXPECT_EQ(0, sep.m_cxMeasured);
        EXPECT_EQ(bBase ? 7 : 2, sep.GetItemBoxHeight());
    }
}

// Menus of commands served by a profile, some rarely used.
class PopupMenuLayoutMenus : public ::testing::Test
{
protected:
    enum
    {
        ID_A = 0x201,
        ID_B,
        ID_RARE
    };
    void SetUp() override
    {
        ASSERT_TRUE(CreateTestPopup(m_wnd, "Layout receiver"));
        ASSERT_TRUE(g_CommandManagerHolder->AddProfile(kProfile, m_wnd.GetSafeHwnd()));
        const char* texts[] = {"&Alpha", "&Beta\tCtrl+B", "&Rare"};
        for (UINT nID = ID_A; nID <= ID_RARE; ++nID)
        {
            CExtCmdItem* pCmd = g_CommandManagerHolder->CreateCommand(kProfile, nID);
            pCmd->m_sMenuText = texts[nID - ID_A];
            if (nID != ID_RARE)
                for (int i = 0; i < 10; ++i)
                    pCmd->IncrementUsage();
        }
    }
    void TearDown() override
    {
        m_wnd.DestroyWindow();
        g_CommandManagerHolder->DeleteProfile(kProfile, true);
    }
    std::unique_ptr<CTestMenu> Make(const std::vector<UINT>& ids, bool bKitShadow)
    {
        std::unique_ptr<CTestMenu> pMenu(new CTestMenu);
        pMenu->m_bLayeredShadow = !bKitShadow;
        EXPECT_TRUE(pMenu->CreatePopupMenu(m_wnd.GetSafeHwnd()));
        for (UINT nID : ids)
            EXPECT_TRUE(pMenu->ItemInsert(nID));
        return pMenu;
    }
    // Content width of items measured without icons at 96 dpi.
    int ContentWidth(const std::vector<const char*>& measured)
    {
        int cx = 0;
        for (const char* p : measured)
            cx = std::max(cx, (int)TextSize(g_PaintManagerHolder->m_FontNormal, p).cx + 70 + 2);
        return std::max(cx, 80);
    }

    CWnd m_wnd;
    COptionsScope m_options;
};

struct RectCase
{
    int nIndex;
    bool bInner;
    RECT rc; // right -1: the content width decides it
};

TEST_F(PopupMenuLayoutMenus, WindowSizeAndBoxes)
{
    const int n = g_PaintManagerHolder->GetMenuShadowSize();
    ASSERT_EQ(4, n);
    const int cw = ContentWidth({"Alpha", "BetaCtrl+B"});
    for (bool bShadow : {false, true})
    {
        SCOPED_TRACE(bShadow ? "kit shadow" : "no kit shadow");
        std::unique_ptr<CTestMenu> pMenu = Make({ID_A, 0, ID_B}, bShadow);
        const int s = bShadow ? n : 0;
        EXPECT_EQ(s, pMenu->GetShadowSize());
        // Items 23 + separator 2 + items 23, the border 1 all round, one
        // pixel more at the bottom.
        EXPECT_EQ(CSize(cw, 48), CSize(pMenu->GetContentSize()));
        EXPECT_EQ(CSize(2 + s + cw, 2 + s + 48 + 1), pMenu->CalcMenuWindowSize());
        EXPECT_EQ(CRect(0, 0, 2 + cw, 51), pMenu->GetContentRect());
        const RectCase rects[] = {
            {0, false, {1, 2, 1 + cw, 25}},  {0, true, {2, 2, cw, 24}},
            {1, false, {1, 25, 1 + cw, 27}}, {1, true, {2, 25, cw, 26}},
            // The last item's box is one pixel less tall.
            {2, false, {1, 27, 1 + cw, 49}}, {2, true, {2, 27, cw, 49}},
        };
        for (const RectCase& r : rects)
        {
            SCOPED_TRACE(r.nIndex * 2 + (r.bInner ? 1 : 0));
            EXPECT_EQ(CRect(r.rc), pMenu->GetItemRect(r.nIndex, r.bInner));
        }
        EXPECT_EQ(CRect(2, 27, cw, 49), CRect(pMenu->ItemGetInfo(2).m_rcInner));
        EXPECT_TRUE(pMenu->GetItemRect(CExtPopupMenuWnd::IDX_EXPAND).IsRectEmpty());
    }
}

// A collapsed menu whose last item is hidden: its last displayed item
// closes the menu (one pixel shorter), and the expand strip lies directly
// below it, one pixel above the bottom border's inner edge.
TEST_F(PopupMenuLayoutMenus, CollapsedMenuEndsWithItsLastDisplayedItem)
{
    const int h = g_PaintManagerHolder->GetMenuExpandButtonHeight();
    ASSERT_EQ(::GetSystemMetrics(SM_CYMENUCHECK), h);
    const int cw = ContentWidth({"Alpha"});
    std::unique_ptr<CTestMenu> pMenu = Make({ID_A, 0, ID_RARE}, false);
    ASSERT_TRUE(pMenu->HasHiddenItems());
    EXPECT_EQ(0, pMenu->GetLastDisplayedItem());
    EXPECT_EQ(CSize(2 + cw, 2 + 23 + h + 1), pMenu->CalcMenuWindowSize());
    EXPECT_EQ(CRect(1, 2, 1 + cw, 24), pMenu->GetItemRect(0));
    EXPECT_TRUE(pMenu->GetItemRect(1).IsRectEmpty());
    EXPECT_TRUE(pMenu->GetItemRect(2).IsRectEmpty());
    EXPECT_EQ(CRect(1, 24, 1 + cw, 24 + h), pMenu->GetItemRect(CExtPopupMenuWnd::IDX_EXPAND));

    // Expanded, the hidden items come back and the strip goes.
    pMenu->SetExpanded(true);
    const int cwAll = ContentWidth({"Alpha", "Rare"});
    EXPECT_EQ(CSize(2 + cwAll, 2 + 23 + 2 + 23 + 1), pMenu->CalcMenuWindowSize());
    EXPECT_EQ(CRect(1, 27, 1 + cwAll, 49), pMenu->GetItemRect(2));
    EXPECT_TRUE(pMenu->GetItemRect(CExtPopupMenuWnd::IDX_EXPAND).IsRectEmpty());
}

TEST_F(PopupMenuLayoutMenus, MenuWithEveryItemHidden)
{
    const int h = g_PaintManagerHolder->GetMenuExpandButtonHeight();
    for (bool bShadow : {false, true})
    {
        std::unique_ptr<CTestMenu> pMenu = Make({ID_RARE}, bShadow);
        const int s = bShadow ? 4 : 0;
        EXPECT_EQ(CSize(80, 0), CSize(pMenu->GetContentSize()));
        EXPECT_EQ(-1, pMenu->GetLastDisplayedItem());
        // Content 0 high; at least 2n + 10; then the two extra pixels.
        const int cy = std::max(2 + s + h, 2 * s + 10) + 2;
        EXPECT_EQ(CSize(2 + s + 80, cy), pMenu->CalcMenuWindowSize());
        EXPECT_TRUE(pMenu->GetItemRect(0).IsRectEmpty());
        // The strip stands on the bottom border (moved up one pixel).
        EXPECT_EQ(CRect(1, cy - s - 2 - h, 81, cy - s - 2), pMenu->GetItemRect(CExtPopupMenuWnd::IDX_EXPAND));
    }
    // An empty menu is as small as a menu gets.
    std::unique_ptr<CTestMenu> pEmpty = Make({}, true);
    EXPECT_EQ(CSize(2 + 4 + 80, 2 * 4 + 10 + 2), pEmpty->CalcMenuWindowSize());
}

TEST_F(PopupMenuLayoutMenus, MinimumRowHeightAt120Dpi)
{
    CDpiScope dpi(120);
    std::unique_ptr<CTestMenu> pMenu = Make({ID_A, ID_B}, false);
    EXPECT_EQ(28, pMenu->ItemGetInfo(0).m_cyMeasured);
    EXPECT_EQ(31, pMenu->ItemGetInfo(0).m_nIconColumnWidth);
    EXPECT_EQ(29, pMenu->GetItemRect(0).Height());
    EXPECT_EQ(28, pMenu->GetItemRect(1).Height());
    EXPECT_EQ(2 + 29 + 28, pMenu->GetItemRect(1).bottom);
}
} // namespace
