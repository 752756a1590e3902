// The tab strip's item model, measuring, layout, buttons and hit tests.
// Expected sizes come from the theme's fonts, measured here at run time.
#include "TabTestSupport.h"
#include <algorithm>
#include <functional>
#include "GdiLeak.h"
#include "menus/PopupMenuWnd.h"

using namespace tabtest;

namespace
{
SIZE MeasureText(CFont& font, const char* psz)
{
    HDC hDC = ::GetDC(NULL);
    HGDIOBJ hOld = ::SelectObject(hDC, font.GetSafeHandle());
    RECT rc = {0, 0, 0, 0};
    ::DrawTextA(hDC, psz, -1, &rc, DT_SINGLELINE | DT_CALCRECT);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(NULL, hDC);
    SIZE s = {rc.right - rc.left, rc.bottom - rc.top};
    return s;
}

class TabWndLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.m_hWnd != NULL);
        const RECT rc = {0, 0, 400, 60};
        ASSERT_TRUE(m_tab.Create(m_host.Wnd(), rc, 256, WS_CHILD | WS_VISIBLE, CExtTabWnd::TWS_ORIENT_TOP));
    }
    CExtPaintManager* PM() { return g_PaintManagerHolder.GetCurrent(); }
    int ButtonExtent() { return m_tab.GetButtonSize().cx; }

    CStripHost m_host{400, 60};
    CExtTabWnd m_tab;
};
} // namespace

TEST_F(TabWndLayoutTest, MeasuringByOrientationIconCloseGlyphAndBoldReserve)
{
    const SIZE sN = MeasureText(PM()->m_FontNormal, "Tab");
    const SIZE sB = MeasureText(PM()->m_FontBold, "Tab");
    CExtCmdIcon icon;
    ASSERT_TRUE(icon.CreateBlank(PM(), RGB(255, 0, 0), 16, 16));
    struct Row
    {
        const char* name;
        int nOrient;
        bool bIcon, bClose, bReserveBold;
        LONG cx, cy;
    };
    const LONG hx = sN.cx + 7, hy = sN.cy + 4;
    const Row rows[] = {
        {"top, text only", 0, false, false, false, std::max(hx, 24L), std::max(hy, 20L)},
        {"bottom, icon", 1, true, false, false, std::max(16 + 3 + hx, 24L), std::max(std::max(sN.cy, 16L) + 4, 20L)},
        {"top, close glyph", 0, false, true, false, std::max(hx, 24L) + 16 + 3, std::max(hy, 20L)},
        {"top, bold reserve", 0, false, false, true, std::max(std::max(sN.cx, sB.cx) + 7, 24L),
         std::max(std::max(sN.cy, sB.cy) + 4, 20L)},
        {"left, text only", 2, false, false, false, std::max(sN.cy + 2 + 4, 20L), std::max(sN.cx + 10 + 7, 24L)},
        {"right, icon and close", 3, true, true, false, std::max(std::max(16L, sN.cy + 2) + 4, 20L),
         std::max(16 + 3 + sN.cx + 10 + 7 + 16 + 3, 24L)},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.name);
        m_tab.ItemRemoveAll();
        m_tab.ModifyTabWndStyle(~0u, (DWORD)r.nOrient | (r.bReserveBold ? CExtTabWnd::TWS_RESERVE_BOLD : 0));
        m_tab.ModifyTabWndStyleEx(~0u, r.bClose ? CExtTabWnd::TWS_EX_ITEM_CLOSE : 0);
        CExtTabWnd::TAB_ITEM_INFO* pItem = m_tab.ItemInsert("Tab", r.bIcon ? &icon : NULL);
        const SIZE s = pItem->Measure();
        EXPECT_EQ(s.cx, r.cx);
        EXPECT_EQ(s.cy, r.cy);
    }
}

TEST_F(TabWndLayoutTest, ButtonBlockLengthOverStyleCombinations)
{
    const int B = 14, a = B + 2;
    struct Row
    {
        DWORD dwStyle;
        int nExpected;
    };
    using T = CExtTabWnd;
    const Row rows[] = {
        {0, 2 * a + 2},
        {T::TWS_FIT_ITEMS, 0},
        {T::TWS_FIT_ITEMS | T::TWS_SHOW_CLOSE, a + 2},
        {T::TWS_FIT_ITEMS | T::TWS_SHOW_HELP | T::TWS_SHOW_CLOSE, 2 * a + 2},
        {T::TWS_FIT_ITEMS | T::TWS_SHOW_TAB_LIST, a + 2},
        {T::TWS_FIT_ITEMS | T::TWS_SHOW_HELP | T::TWS_SHOW_TAB_LIST, 2 * a + 2},
        {T::TWS_SHOW_HELP | T::TWS_SHOW_CLOSE, 4 * a + 2},
        {T::TWS_SHOW_TAB_LIST, 3 * a + 2},
        {T::TWS_SHOW_HOME | T::TWS_SHOW_END, 4 * a + 2},
        {T::TWS_SHOW_HOME | T::TWS_SHOW_END | T::TWS_SHOW_CLOSE, 5 * a + 2},
        {T::TWS_MULTI_ROW | T::TWS_SHOW_HELP | T::TWS_SHOW_HOME, a + 2},
    };
    for (const Row& r : rows)
    {
        m_tab.ModifyTabWndStyle(~0u, r.dwStyle);
        EXPECT_EQ(m_tab.CalcButtonsLength(B, 2), r.nExpected) << std::hex << r.dwStyle;
    }
    // The button size: three quarters of the small caption button, plus 1, at least 12.
    const int b = std::max(std::min(::MulDiv(::GetSystemMetrics(SM_CYSMSIZE), 3, 4),
                                    ::MulDiv(::GetSystemMetrics(SM_CXSMSIZE), 3, 4)) + 1,
                           12);
    EXPECT_EQ(m_tab.GetButtonSize().cx, b);
    EXPECT_EQ(m_tab.GetButtonSize().cy, b);
}

TEST_F(TabWndLayoutTest, EmptyStripAndFittingItems)
{
    m_tab.UpdateTabWnd(true);
    EXPECT_EQ(m_tab.VisibleFirstGet(), -1);
    EXPECT_EQ(m_tab.VisibleLastGet(), -1);
    EXPECT_EQ(m_tab.ScrollMaxGet(), 0);
    const RECT& rcItems = m_tab.GetItemsAreaRect();
    // Top strip: outer margin 2, lead 4, the button block at the far end.
    EXPECT_EQ(rcItems.top, 2);
    EXPECT_EQ(rcItems.left, 4);
    EXPECT_EQ(rcItems.right, 400 - (m_tab.CalcButtonsLength(ButtonExtent(), 2) + 2));
    EXPECT_EQ(rcItems.bottom - rcItems.top, 20);
    EXPECT_EQ(m_tab.ItemHitTest(CentreOf(rcItems)), CExtTabWnd::__ETWH_ITEMS_AREA);
    POINT ptBelow = {10, 50};
    EXPECT_EQ(m_tab.ItemHitTest(ptBelow), CExtTabWnd::__ETWH_BORDER_AREA);
    POINT ptOutside = {500, 10};
    EXPECT_EQ(m_tab.ItemHitTest(ptOutside), CExtTabWnd::__ETWH_NOWHERE);
    // Two items fit: both placed from the strip's start, scroll buttons disabled.
    m_tab.ItemInsert("One");
    m_tab.ItemInsert("Two");
    m_tab.UpdateTabWnd(true);
    EXPECT_EQ(m_tab.VisibleFirstGet(), 0);
    EXPECT_EQ(m_tab.VisibleLastGet(), 1);
    EXPECT_EQ(m_tab.ItemGet(0)->ItemRectGet().left, 0);
    EXPECT_EQ(m_tab.ItemGet(1)->ItemRectGet().left, m_tab.ItemGet(0)->GetSize().cx);
    EXPECT_FALSE(m_tab.IsButtonEnabled(CExtTabWnd::__ETWH_BUTTON_LEFTUP));
    EXPECT_FALSE(m_tab.IsButtonEnabled(CExtTabWnd::__ETWH_BUTTON_RIGHTDOWN));
    // Auto-hidden scroll buttons are absent while everything fits.
    m_tab.ModifyTabWndStyle(0, CExtTabWnd::TWS_AUTOHIDE_SCROLL, true);
    const RECT rcBack = m_tab.GetButtonRect(CExtTabWnd::__ETWH_BUTTON_LEFTUP);
    EXPECT_TRUE(::IsRectEmpty(&rcBack));
}

TEST_F(TabWndLayoutTest, ScrollingRangeAndFitItems)
{
    for (int i = 0; i < 20; ++i)
        m_tab.ItemInsert("A longer caption");
    m_tab.UpdateTabWnd(true);
    const RECT& rcItems = m_tab.GetItemsAreaRect();
    const int W = rcItems.right - rcItems.left;
    EXPECT_EQ(m_tab.ScrollMaxGet(), m_tab.ItemsExtentGet() - W);
    EXPECT_FALSE(m_tab.IsButtonEnabled(CExtTabWnd::__ETWH_BUTTON_LEFTUP));
    EXPECT_TRUE(m_tab.IsButtonEnabled(CExtTabWnd::__ETWH_BUTTON_RIGHTDOWN));
    m_tab.Scroll(m_tab.ScrollMaxGet() + 100, false);
    EXPECT_EQ(m_tab.ScrollPosGet(), m_tab.ScrollMaxGet());
    EXPECT_TRUE(m_tab.IsButtonEnabled(CExtTabWnd::__ETWH_BUTTON_LEFTUP));
    EXPECT_FALSE(m_tab.IsButtonEnabled(CExtTabWnd::__ETWH_BUTTON_RIGHTDOWN));
    // Ensure-visible of the first item scrolls back to the start.
    m_tab.ItemEnsureVisible(0, true);
    EXPECT_EQ(m_tab.ScrollPosGet(), 0);
    m_tab.Scroll(30, false);
    // Fit items resets the scroll position and shares the strip.
    m_tab.ModifyTabWndStyle(0, CExtTabWnd::TWS_FIT_ITEMS, true);
    EXPECT_EQ(m_tab.ScrollPosGet(), 0);
    const int S = std::max(W / 20, 24);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(m_tab.ItemGet(i)->ItemRectGet().right - m_tab.ItemGet(i)->ItemRectGet().left, S);
    EXPECT_TRUE(m_tab.ItemGet(0)->IsTextShortened());
}

TEST_F(TabWndLayoutTest, FitItemsWithFiveItemsOnAHundredPixelStrip)
{
    m_tab.ModifyTabWndStyle(~0u, CExtTabWnd::TWS_FIT_ITEMS);
    // Lead 4 and tail 2 (no buttons): a client 106 wide leaves 100 pixels.
    ::MoveWindow(m_tab.m_hWnd, 0, 0, 106, 40, TRUE);
    for (int i = 0; i < 5; ++i)
        m_tab.ItemInsert("Caption");
    m_tab.UpdateTabWnd(true);
    const RECT& rcItems = m_tab.GetItemsAreaRect();
    ASSERT_EQ(rcItems.right - rcItems.left, 100);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m_tab.ItemGet(i)->ItemRectGet().right - m_tab.ItemGet(i)->ItemRectGet().left, 24);
    EXPECT_GT(m_tab.ScrollMaxGet(), 0);
}

TEST_F(TabWndLayoutTest, HitTestsInTheFourOrientations)
{
    using T = CExtTabWnd;
    ::MoveWindow(m_tab.m_hWnd, 0, 0, 300, 300, TRUE);
    m_tab.ModifyTabWndStyle(~0u, T::TWS_SHOW_HELP | T::TWS_SHOW_CLOSE | T::TWS_SHOW_TAB_LIST | T::TWS_SHOW_HOME |
                                     T::TWS_SHOW_END);
    for (int i = 0; i < 12; ++i)
        m_tab.ItemInsert("Caption");
    const int codes[] = {T::__ETWH_BUTTON_LEFTUP,      T::__ETWH_BUTTON_RIGHTDOWN, T::__ETWH_BUTTON_HELP,
                         T::__ETWH_BUTTON_CLOSE,       T::__ETWH_BUTTON_TAB_LIST,  T::__ETWH_BUTTON_SCROLL_HOME,
                         T::__ETWH_BUTTON_SCROLL_END};
    for (int nOrient = 0; nOrient < 4; ++nOrient)
    {
        SCOPED_TRACE(nOrient);
        m_tab.OrientationSet(nOrient, true);
        const bool bHorz = nOrient < 2;
        const RECT& rcItems = m_tab.GetItemsAreaRect();
        // The strip lies along its edge, 2 pixels in.
        switch (nOrient)
        {
        case 0: EXPECT_EQ(rcItems.top, 2); break;
        case 1: EXPECT_EQ(rcItems.bottom, 298); break;
        case 2: EXPECT_EQ(rcItems.left, 2); break;
        default: EXPECT_EQ(rcItems.right, 298); break;
        }
        // Buttons: each one where it was placed, in order from the far end.
        int nPrevFar = bHorz ? 300 : 300;
        for (int code : {T::__ETWH_BUTTON_CLOSE, T::__ETWH_BUTTON_TAB_LIST, T::__ETWH_BUTTON_HELP,
                         T::__ETWH_BUTTON_SCROLL_END, T::__ETWH_BUTTON_RIGHTDOWN, T::__ETWH_BUTTON_LEFTUP,
                         T::__ETWH_BUTTON_SCROLL_HOME})
        {
            const RECT rc = m_tab.GetButtonRect(code);
            ASSERT_FALSE(::IsRectEmpty(&rc)) << code;
            EXPECT_LT(bHorz ? rc.right : rc.bottom, nPrevFar + 1) << code;
            nPrevFar = bHorz ? rc.left : rc.top;
        }
        for (int code : codes)
            EXPECT_EQ(m_tab.ItemHitTest(CentreOf(m_tab.GetButtonRect(code))), code);
        // Items: the centre of each visible one.
        for (int i = m_tab.VisibleFirstGet(); i <= m_tab.VisibleLastGet(); ++i)
        {
            const RECT rc = m_tab.ItemGetClientRect(i);
            RECT rcVisible;
            if (::IntersectRect(&rcVisible, &rc, &rcItems))
                EXPECT_EQ(m_tab.ItemHitTest(CentreOf(rcVisible)), i);
        }
        // The page side is the near-border area.
        EXPECT_EQ(m_tab.ItemHitTest(CentreOf(m_tab.GetNearBorderAreaRect())), T::__ETWH_BORDER_AREA);
        POINT ptOut = {-1, -1};
        EXPECT_EQ(m_tab.ItemHitTest(ptOut), T::__ETWH_NOWHERE);
    }
}

// Multi-row: the items wrap into rows instead of scrolling; the row holding
// the selected item lies next to the page and the rows after it follow
// outwards in item order, wrapping round to the first.
// Rows wrap at the layout length less the button block (no margins): the
// strip is made exactly three items plus two pixels long, so a fourth item
// always starts a new row. Items show their close glyphs as in one row.
TEST_F(TabWndLayoutTest, MultiRowWrapsItemsAndPutsTheSelectedRowNextToThePage)
{
    using T = CExtTabWnd;
    const int kAcross = 300, kItems = 11, kPerRow = 3;
    for (int i = 0; i < kItems; ++i)
        m_tab.ItemInsert("Caption");
    for (DWORD dwStyleEx : {(DWORD)0, (DWORD)T::TWS_EX_ITEM_CLOSE})
        for (int nOrient = 0; nOrient < 4; ++nOrient)
            for (int nSel : {0, 5, kItems - 1})
            {
                SCOPED_TRACE(testing::Message() << "orientation " << nOrient << ", selected " << nSel
                                                << ", close glyphs " << dwStyleEx);
                const bool bHorz = nOrient < 2;
                m_tab.ModifyTabWndStyle(~0u, T::TWS_MULTI_ROW | T::TWS_SHOW_CLOSE | (DWORD)nOrient);
                m_tab.ModifyTabWndStyleEx(~0u, dwStyleEx);
                m_tab.SelectionSet(nSel);
                ASSERT_TRUE(m_tab.RecalcLayout());
                const SIZE sizeItem = m_tab.ItemGet(1)->GetSize();
                const int nLen = bHorz ? sizeItem.cx : sizeItem.cy, nThick = bHorz ? sizeItem.cy : sizeItem.cx;
                const int nButtons = m_tab.CalcButtonsLength(ButtonExtent(), 2);
                const int nAlong = nButtons + kPerRow * nLen + 2;
                ::MoveWindow(m_tab.m_hWnd, 0, 0, bHorz ? nAlong : kAcross, bHorz ? kAcross : nAlong, TRUE);
                m_tab.UpdateTabWnd(false);
                ASSERT_TRUE(m_tab.RecalcLayout());
                const int nRows = (kItems + kPerRow - 1) / kPerRow;
                const int nSelRow = nSel / kPerRow;
                // Nothing scrolls, no scroll buttons, the close button stays.
                EXPECT_EQ(m_tab.ScrollMaxGet(), 0);
                EXPECT_EQ(m_tab.ScrollPosGet(), 0);
                for (int code : {T::__ETWH_BUTTON_LEFTUP, T::__ETWH_BUTTON_RIGHTDOWN})
                {
                    const RECT rc = m_tab.GetButtonRect(code);
                    EXPECT_TRUE(::IsRectEmpty(&rc));
                }
                const RECT rcClose = m_tab.GetButtonRect(T::__ETWH_BUTTON_CLOSE);
                EXPECT_FALSE(::IsRectEmpty(&rcClose));
                EXPECT_EQ(m_tab.ItemsExtentGet(), kPerRow * nLen);
                const RECT& rcArea = m_tab.GetItemsAreaRect();
                EXPECT_EQ(bHorz ? rcArea.bottom - rcArea.top : rcArea.right - rcArea.left, nRows * nThick);
                SIZE sizeGlyph = {0, 0};
                m_tab.GetItemCloseButtonSize(sizeGlyph, m_tab.ItemGet(0));
                EXPECT_EQ(sizeGlyph.cx > 0, dwStyleEx != 0);
                for (int i = 0; i < kItems; ++i)
                {
                    SCOPED_TRACE(i);
                    const T::TAB_ITEM_INFO* p = m_tab.ItemGet(i);
                    const RECT& rc = p->ItemRectGet();
                    const int nRow = i / kPerRow;
                    EXPECT_EQ(bHorz ? rc.left : rc.top, (i % kPerRow) * nLen);
                    EXPECT_EQ(bHorz ? rc.right - rc.left : rc.bottom - rc.top, nLen);
                    EXPECT_EQ(bHorz ? rc.bottom - rc.top : rc.right - rc.left, nThick);
                    EXPECT_EQ(p->IsLastInRow(), i % kPerRow == kPerRow - 1 || i == kItems - 1);
                    // How far the item's row lies from the page side of the strip.
                    int nFromPage = 0;
                    switch (nOrient)
                    {
                    case 0: nFromPage = rcArea.bottom - rc.bottom; break;
                    case 1: nFromPage = rc.top - rcArea.top; break;
                    case 2: nFromPage = rcArea.right - rc.right; break;
                    default: nFromPage = rc.left - rcArea.left; break;
                    }
                    EXPECT_EQ(nFromPage, ((nRow - nSelRow + nRows) % nRows) * nThick);
                    const RECT rcItem = m_tab.ItemGetClientRect(i);
                    EXPECT_EQ(m_tab.ItemHitTest(CentreOf(rcItem)), i);
                    // The whole row lies before the button block.
                    EXPECT_LE(bHorz ? rcItem.right : rcItem.bottom, bHorz ? rcClose.left : rcClose.top);
                    // The glyph at the item's far end, centred across it.
                    const RECT& g = p->CloseButtonRectGet();
                    if (dwStyleEx == 0)
                    {
                        EXPECT_TRUE(::IsRectEmpty(&g));
                        continue;
                    }
                    EXPECT_EQ(g.right - g.left, sizeGlyph.cx);
                    EXPECT_EQ(g.bottom - g.top, sizeGlyph.cy);
                    if (bHorz)
                    {
                        EXPECT_EQ(g.right, rcItem.right - 3);
                        EXPECT_EQ(g.top, rcItem.top + (nThick - sizeGlyph.cy) / 2);
                    }
                    else
                    {
                        EXPECT_EQ(g.bottom, rcItem.bottom - 3);
                        EXPECT_EQ(g.left, rcItem.left + (nThick - sizeGlyph.cx) / 2);
                    }
                }
                // The page side begins where the rows end.
                const RECT& rcNear = m_tab.GetNearBorderAreaRect();
                switch (nOrient)
                {
                case 0: EXPECT_EQ(rcNear.top, rcArea.bottom); break;
                case 1: EXPECT_EQ(rcNear.bottom, rcArea.top); break;
                case 2: EXPECT_EQ(rcNear.left, rcArea.right); break;
                default: EXPECT_EQ(rcNear.right, rcArea.left); break;
                }
            }
}

TEST_F(TabWndLayoutTest, InsertRemoveAndSelectionIndexTables)
{
    for (const char* s : {"0", "1", "2"})
        m_tab.ItemInsert(s);
    // Insert: out-of-range indices append; inserting before the selection
    // keeps the same item selected.
    m_tab.SelectionSet(1);
    struct InsertRow
    {
        int nIndex, nExpectedPos, nExpectedSel;
    };
    const InsertRow ins[] = {{-1, 3, 1}, {99, 4, 1}, {0, 0, 2}, {2, 2, 3}};
    for (const InsertRow& r : ins)
    {
        CExtTabWnd::TAB_ITEM_INFO* p = m_tab.ItemInsert("new", NULL, 0, r.nIndex);
        EXPECT_EQ(m_tab.ItemFind(p), r.nExpectedPos) << r.nIndex;
        EXPECT_EQ(m_tab.SelectionGet(), r.nExpectedSel) << r.nIndex;
        EXPECT_EQ(m_tab.SelectionGetItem()->TextGet(), CString("1"));
    }
    ASSERT_EQ(m_tab.ItemGetCount(), 7);
    // Selection: refused rows leave the selection alone.
    struct SelRow
    {
        int nIndex, nResult, nAfter;
    };
    const SelRow sel[] = {{7, 3, 3}, {100, 3, 3}, {0, 3, 0}, {-5, 0, -1}, {6, -1, 6}};
    for (const SelRow& r : sel)
    {
        EXPECT_EQ(m_tab.SelectionSet(r.nIndex), r.nResult) << r.nIndex;
        EXPECT_EQ(m_tab.SelectionGet(), r.nAfter) << r.nIndex;
        for (int i = 0; i < m_tab.ItemGetCount(); ++i)
            EXPECT_EQ(m_tab.ItemGet(i)->IsSelected(), i == r.nAfter);
    }
    // A disabled item cannot be selected.
    m_tab.ItemGet(2)->ModifyItemStyle(0, CExtTabWnd::TIS_DISABLED);
    m_tab.SelectionSet(2);
    EXPECT_EQ(m_tab.SelectionGet(), 6);
    // Remove: refused rows, cut counts, the selection moving down.
    struct RemoveRow
    {
        int nIndex, nCount, nRemoved, nSelAfter;
    };
    const RemoveRow rem[] = {{-1, 1, 0, 6}, {7, 1, 0, 6}, {0, 0, 0, 6}, {0, 1, 1, 5}, {4, 5, 2, -1}};
    for (const RemoveRow& r : rem)
    {
        EXPECT_EQ(m_tab.ItemRemove(r.nIndex, r.nCount), r.nRemoved) << r.nIndex;
        EXPECT_EQ(m_tab.SelectionGet(), r.nSelAfter) << r.nIndex;
    }
    EXPECT_EQ(m_tab.ItemGetCount(), 4);
    // The linked list stays in step with the array.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(m_tab.ItemGet(i)->GetPrev(), m_tab.ItemGet(i - 1));
        EXPECT_EQ(m_tab.ItemGet(i)->GetNext(), m_tab.ItemGet(i + 1));
    }
    // Invisible twice counts once.
    EXPECT_EQ(m_tab.ItemGetVisibleCount(), 4);
    m_tab.ItemGet(0)->ModifyItemStyle(0, CExtTabWnd::TIS_INVISIBLE);
    m_tab.ItemGet(0)->ModifyItemStyle(0, CExtTabWnd::TIS_INVISIBLE);
    EXPECT_EQ(m_tab.ItemGetVisibleCount(), 3);
}

TEST_F(TabWndLayoutTest, MovingAnItemKeepsEverythingItHolds)
{
    for (const char* s : {"a", "b", "c"})
        m_tab.ItemInsert(s, NULL, 0, -1, (LPARAM)s[0]);
    CExtTabWnd::TAB_ITEM_INFO* p = m_tab.ItemGet(0);
    p->TooltipTextSet("tip of a");
    p->ModifyItemData(0, 1);
    int nData = 42;
    p->EventProviderSet(&nData);
    m_tab.SelectionSet(0);
    EXPECT_FALSE(m_tab.ItemMove(0, 3));
    EXPECT_FALSE(m_tab.ItemMove(1, 1));
    ASSERT_TRUE(m_tab.ItemMove(0, 2));
    EXPECT_EQ(m_tab.ItemGet(2), p);
    EXPECT_EQ(p->TooltipTextGet(), CString("tip of a"));
    EXPECT_EQ(p->LParamGet(), (LPARAM)'a');
    EXPECT_EQ(p->GetItemData(), 1u);
    EXPECT_EQ(p->EventProviderGet(), &nData);
    EXPECT_EQ(m_tab.SelectionGet(), 2);
    EXPECT_EQ(m_tab.ItemGet(0)->TextGet(), CString("b"));
    EXPECT_EQ(m_tab.ItemGet(1)->TextGet(), CString("c"));
}

// The selection stays with the item it belonged to: moving another item,
// a disabled one too, selects nothing new.
TEST_F(TabWndLayoutTest, MovingKeepsTheSelectionOnItsItem)
{
    for (const char* s : {"a", "b", "c", "d"})
        m_tab.ItemInsert(s);
    m_tab.ItemGet(1)->ModifyItemStyle(0, CExtTabWnd::TIS_DISABLED);
    m_tab.SelectionSet(0);
    struct
    {
        int nFrom, nTo;
        const char* pszOrder;
        int nSel;
    } const moves[] = {
        {1, 3, "acdb", 0}, // the disabled item moves
        {0, 2, "cdab", 2}, // the selected item moves
        {3, 0, "bcda", 3}, // the disabled item moves before the selection
        {1, 2, "bdca", 3}, // two items behind the selection swap
    };
    for (const auto& m : moves)
    {
        SCOPED_TRACE(testing::Message() << m.nFrom << " to " << m.nTo);
        ASSERT_TRUE(m_tab.ItemMove(m.nFrom, m.nTo, true));
        CString sOrder;
        for (int i = 0; i < m_tab.ItemGetCount(); ++i)
        {
            sOrder += m_tab.ItemGet(i)->TextGet();
            EXPECT_EQ(m_tab.ItemGet(i)->IsSelected(), i == m.nSel) << i;
        }
        EXPECT_EQ(sOrder, CString(m.pszOrder));
        EXPECT_EQ(m_tab.SelectionGet(), m.nSel);
    }
}

namespace
{
// A strip whose owner changes the items while it hears of a removal.
class CReentrantRemoveTab : public CExtTabWnd
{
public:
    void OnItemsRemoving(int nIndex, int nCount, bool bBefore) override
    {
        m_notes.push_back({nIndex, nCount, bBefore});
        if (bBefore && m_fnBefore)
        {
            auto fn = m_fnBefore;
            m_fnBefore = nullptr;
            fn(*this);
        }
    }
    struct NOTE
    {
        int nIndex, nCount;
        bool bBefore;
        bool operator==(const NOTE& o) const
        {
            return nIndex == o.nIndex && nCount == o.nCount && bBefore == o.bBefore;
        }
    };
    std::vector<NOTE> m_notes;
    std::function<void(CExtTabWnd&)> m_fnBefore;
};
} // namespace

// The owner hears of a removal before anything changes, with the number of
// items that will really go; what it removes meanwhile is taken into account.
TEST(TabWndItemRemoval, OwnerRemovingItemsFirstIsTakenIntoAccount)
{
    using NOTE = CReentrantRemoveTab::NOTE;
    struct
    {
        const char* pszName;
        int nIndex, nCount;
        std::function<void(CExtTabWnd&)> fnBefore;
        int nReturned;
        const char* pszLeft;
        std::vector<NOTE> notes; // what the owner heard after its first note
    } const cases[] = {
        {"nothing changes", 2, 10, nullptr, 3, "ab", {{2, 3, false}}},
        {"owner removes the last", 2, 10, [](CExtTabWnd& t) { t.ItemRemove(4); }, 2, "ab",
         {{4, 1, true}, {4, 1, false}, {2, 2, false}}},
        {"owner removes all", 1, 2, [](CExtTabWnd& t) { t.ItemRemoveAll(); }, 0, "", {}},
        {"owner removes from the start", 3, 2, [](CExtTabWnd& t) { t.ItemRemove(0, 3); }, 0, "de",
         {{0, 3, true}, {0, 3, false}}},
        {"owner removes before", 3, 2, [](CExtTabWnd& t) { t.ItemRemove(0); }, 1, "bcd",
         {{0, 1, true}, {0, 1, false}, {3, 1, false}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CReentrantRemoveTab tab;
        for (const char* s : {"a", "b", "c", "d", "e"})
            tab.ItemInsert(s);
        tab.m_fnBefore = c.fnBefore;
        EXPECT_EQ(tab.ItemRemove(c.nIndex, c.nCount), c.nReturned);
        CString sLeft;
        for (int i = 0; i < tab.ItemGetCount(); ++i)
            sLeft += tab.ItemGet(i)->TextGet();
        EXPECT_EQ(sLeft, CString(c.pszLeft));
        EXPECT_EQ(tab.ItemGetVisibleCount(), tab.ItemGetCount());
        ASSERT_FALSE(tab.m_notes.empty());
        const int nReal = std::min(c.nCount, 5 - c.nIndex);
        EXPECT_TRUE(tab.m_notes[0] == (NOTE{c.nIndex, nReal, true}));
        const std::vector<NOTE> rest(tab.m_notes.begin() + 1, tab.m_notes.end());
        EXPECT_TRUE(rest == c.notes) << rest.size() << " notes after the first";
    }
}

TEST_F(TabWndLayoutTest, AccessCharacters)
{
    for (const char* s : {"&Sun", "&Oak", "&Sky", "Digit &0", "None"})
        m_tab.ItemInsert(s);
    struct Row
    {
        char ch;
        int nStartAfter;
        bool bWrap;
        int nExpected;
    };
    const Row rows[] = {{'s', 2, true, 0},  {'S', -1, true, 0}, {'S', 0, true, 2},  {'o', 1, true, -1},
                        {'O', 0, true, 1},  {'0', -1, true, -1}, {'x', -1, true, -1}, {'S', 4, false, -1},
                        {'S', 4, true, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(m_tab.ItemFindByAccessChar(r.ch, r.nStartAfter, r.bWrap), r.nExpected)
            << r.ch << " after " << r.nStartAfter;
    // A disabled item takes no part.
    m_tab.ItemGet(0)->ModifyItemStyle(0, CExtTabWnd::TIS_DISABLED);
    EXPECT_EQ(m_tab.ItemFindByAccessChar('S', 2, true), -1);
}

TEST(TabWndCycles, CreateDestroyLeavesNoWindowOrItem)
{
    const long nBefore = CExtTabWnd::TAB_ITEM_INFO::stat_GetLiveCount();
    CStripHost host;
    EXPECT_TRUE(RunsWithoutWindowLeak([&]() {
        CExtTabWnd* pTab = new CExtTabWnd;
        const RECT rc = {0, 0, 200, 30};
        if (!pTab->Create(host.Wnd(), rc, 1, WS_CHILD | WS_VISIBLE, 0))
            return false;
        for (int i = 0; i < 5; ++i)
            pTab->ItemInsert("item");
        pTab->UpdateTabWnd(true);
        delete pTab;
        return true;
    }, 100));
    EXPECT_EQ(CExtTabWnd::TAB_ITEM_INFO::stat_GetLiveCount(), nBefore);
}

// Items with icons, the close glyph and the tab-list menu give back every GDI
// object (painting is checked with the container). Each kind of object comes
// at least four times a cycle (four items with icons, the close glyph built
// four times, four icons copied into the menu), so a leak of any of them
// fills the handle table within the cycles run.
TEST(TabWndCycles, ItemsIconsGlyphsAndMenusLeaveNoGdiObject)
{
    CStripHost host(400, 40);
    ::ShowWindow(host.m_hWnd, SW_HIDE);
    CExtTabWnd tab;
    const RECT rc = {0, 0, 400, 40};
    ASSERT_TRUE(tab.Create(host.Wnd(), rc, 1, WS_CHILD | WS_VISIBLE,
                           CExtTabWnd::TWS_SHOW_TAB_LIST | CExtTabWnd::TWS_ENABLE_TAB_LIST |
                               CExtTabWnd::TWS_BOLD_SELECTION));
    tab.ModifyTabWndStyleEx(0, CExtTabWnd::TWS_EX_ITEM_CLOSE);
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrent();
    CExtCmdIcon icon;
    ASSERT_TRUE(icon.CreateBlank(pPM, RGB(0, 0, 255), 16, 16));
    const long nItemsBefore = CExtTabWnd::TAB_ITEM_INFO::stat_GetLiveCount();
    EXPECT_TRUE(RunsWithoutGdiLeak([&]() {
        for (int i = 0; i < 4; ++i)
            if (tab.ItemInsert("&Item", &icon) == NULL)
                return false;
        tab.SelectionSet(1);
        for (int i = 0; i < 4; ++i)
        {
            // Told of a theme change (for another paint manager, so nothing
            // is redrawn): the glyph goes and is built again.
            tab.PmBridge_OnPaintManagerChanged(NULL);
            if (tab.GetItemCloseIcon(tab.ItemGet(0)) == NULL)
                return false;
        }
        CExtPopupMenuWnd* pMenu = tab.BuildTabListMenu();
        const bool bMenu = pMenu != NULL && pMenu->ItemGetCount() == 4;
        delete pMenu;
        return tab.ItemRemove(0, 4) == 4 && bMenu;
    }));
    EXPECT_EQ(CExtTabWnd::TAB_ITEM_INFO::stat_GetLiveCount(), nItemsBefore);
}
