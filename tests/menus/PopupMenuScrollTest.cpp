// A menu taller than its screen area: the window stays inside the work area,
// the rows scroll between a scroll area at the top and one at the bottom,
// on timer 668 while the pointer rests on an area and when a key selects a
// row out of view.
#include "PopupMenuTrackSupport.h"
#include "Dib.h"

using namespace menutest;

namespace
{
const int kUp = CExtPopupMenuWnd::IDX_SCROLL_UP;
const int kDown = CExtPopupMenuWnd::IDX_SCROLL_DOWN;

// A placement always ends inside the area, cut where the menu is larger.
TEST(PopupMenuPlacement, NothingLiesOffTheArea)
{
    struct Case
    {
        const char* lpszName;
        SIZE size;
        POINT pt;
        bool bScroll;
    };
    const RECT rcArea = {0, 0, 800, 600};
    const Case cases[] = {
        {"taller, opened near the top", {200, 900}, {100, 10}, true},
        {"taller, opened near the bottom", {200, 900}, {100, 590}, true},
        {"wider, opened near the right", {1000, 200}, {700, 100}, false},
        {"larger both ways", {1000, 900}, {10, 10}, true},
        {"fits", {200, 200}, {100, 100}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lpszName);
        CExtPopupMenuWnd::PLACEMENT_t in = {};
        in.m_size = c.size;
        in.m_pt = c.pt;
        ::SetRect(&in.m_rcExclude, c.pt.x, c.pt.y, c.pt.x, c.pt.y);
        in.m_bExclude = true;
        in.m_nAlign = 4;
        in.m_rcArea = rcArea;
        in.m_nTopBorder = 1;
        const CExtPopupMenuWnd::PLACEMENT_RESULT_t out = CExtPopupMenuWnd::stat_CalcPlacement(in);
        RECT rcUnion;
        ::UnionRect(&rcUnion, &out.m_rcWnd, &rcArea);
        EXPECT_TRUE(::EqualRect(&rcUnion, &rcArea));
        EXPECT_EQ(c.bScroll, out.m_bScroll);
        EXPECT_EQ(std::min(c.size.cy, 600L), out.m_rcWnd.bottom - out.m_rcWnd.top);
    }
}

class PopupMenuScroll : public PopupMenuTrackTest
{
protected:
    enum
    {
        kItems = 70,
        kFirstID = 300
    };
    // kItems rows with texts of their own, row 35 a separator; tracked at
    // the receiver's corner with the first row selected.
    CExtPopupMenuWnd* OpenLong(UINT nFlags = 0x44)
    {
        CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
        pMenu->CreatePopupMenu(m_hWnd);
        for (int i = 0; i < kItems; ++i)
        {
            CString s;
            s.Format("Item %d", i);
            pMenu->ItemInsert(i == 35 ? 0 : (UINT)(kFirstID + i), -1, i == 35 ? NULL : (LPCTSTR)s);
        }
        return TrackAtCorner(pMenu, nFlags | kNoCmdUI) ? pMenu : NULL;
    }
    static CRect WorkArea()
    {
        RECT rc;
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rc, 0);
        return CRect(rc);
    }
    static CRect ScreenRect(CExtPopupMenuWnd* pMenu, CRect rc)
    {
        ::MapWindowPoints(pMenu->GetSafeHwnd(), NULL, (POINT*)&rc, 2);
        return rc;
    }
    // The row lies wholly inside the view between the scroll areas.
    static bool IsRowInView(CExtPopupMenuWnd* pMenu, int nIndex)
    {
        const CRect rcRow = pMenu->GetItemRect(nIndex);
        const CRect rcView = pMenu->GetItemViewRect();
        return rcRow.top >= rcView.top && rcRow.bottom <= rcView.bottom;
    }
};

// The window is cut to the work area and gets its two scroll areas; the
// rows show only between them.
TEST_F(PopupMenuScroll, WindowCutToTheWorkAreaWithScrollAreas)
{
    CExtPopupMenuWnd* pMenu = OpenLong();
    ASSERT_TRUE(pMenu != NULL);
    CRect rcWnd;
    ::GetWindowRect(pMenu->GetSafeHwnd(), &rcWnd);
    const CRect rcArea = WorkArea();
    EXPECT_EQ(rcArea.top, rcWnd.top);
    EXPECT_EQ(rcArea.bottom, rcWnd.bottom);
    ASSERT_TRUE(pMenu->IsScrollMode());
    const CRect rcUp = pMenu->GetScrollAreaRect(kUp), rcDown = pMenu->GetScrollAreaRect(kDown);
    const CRect rcView = pMenu->GetItemViewRect();
    EXPECT_EQ(g_PaintManagerHolder.GetCurrent()->GetMenuScrollAreaHeight(), rcUp.Height());
    EXPECT_EQ(rcUp.Height(), rcDown.Height());
    EXPECT_EQ(rcUp.bottom, rcView.top);
    EXPECT_EQ(rcDown.top, rcView.bottom);
    EXPECT_EQ(kUp, pMenu->HitTest(rcUp.CenterPoint()));
    EXPECT_EQ(kDown, pMenu->HitTest(rcDown.CenterPoint()));
    // The first row starts one pixel below the upper area; the lowest
    // offset brings the last row to the bottom of the view.
    EXPECT_EQ(rcView.top + 1, pMenu->GetItemRect(0).top);
    EXPECT_EQ(0, pMenu->m_nScrollOffset);
    pMenu->ScrollBy(-100000);
    EXPECT_EQ(pMenu->GetMinScrollOffset(), pMenu->m_nScrollOffset);
    EXPECT_EQ(rcView.bottom, pMenu->GetItemRect(kItems - 1).bottom);
    EXPECT_FALSE(pMenu->ScrollBy(-1));
    pMenu->ScrollBy(100000);
    EXPECT_EQ(0, pMenu->m_nScrollOffset);

    // Painted: each area in the menu's pane with its arrow, the upper one
    // disabled at the top; no row paints over an area.
    CRect rcClient;
    ::GetClientRect(pMenu->GetSafeHwnd(), &rcClient);
    CTestDib dib(rcClient.Width(), rcClient.Height());
    pMenu->PaintContent(dib.dc(), false);
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrent();
    const COLORREF clrPane = pPM->GetMenuFrameFillColor(pMenu);
    EXPECT_EQ(clrPane, dib.GetPixel(rcUp.left + 2, rcUp.top + 1));
    EXPECT_EQ(clrPane, dib.GetPixel(rcDown.left + 2, rcDown.bottom - 2));
    const int xMid = (rcUp.left + rcUp.right) / 2;
    const int yTop = (rcUp.top + rcUp.bottom - 4) / 2;
    EXPECT_EQ(pPM->GetColor(CExtPaintManager::CLR_MENUTEXT_DISABLED, pMenu), dib.GetPixel(xMid, yTop));
    const int yDown = (rcDown.top + rcDown.bottom - 4) / 2 + 3;
    EXPECT_EQ(pPM->GetColor(CExtPaintManager::CLR_MENUTEXT_NORMAL, pMenu), dib.GetPixel(xMid, yDown));
}

// Keys that select a row out of view scroll it just into view.
TEST_F(PopupMenuScroll, KeyboardSelectionScrollsIntoView)
{
    CExtPopupMenuWnd* pMenu = OpenLong();
    ASSERT_TRUE(pMenu != NULL);
    Type({{VK_END, 0}});
    EXPECT_EQ(kItems - 1, pMenu->m_nCurIndex);
    EXPECT_TRUE(IsRowInView(pMenu, kItems - 1));
    EXPECT_EQ(pMenu->GetMinScrollOffset(), pMenu->m_nScrollOffset);
    Type({{VK_DOWN, 0}}); // wraps to the first row
    EXPECT_EQ(0, pMenu->m_nCurIndex);
    EXPECT_EQ(0, pMenu->m_nScrollOffset);
    Type({{VK_UP, 0}}); // wraps to the last row
    EXPECT_EQ(kItems - 1, pMenu->m_nCurIndex);
    EXPECT_TRUE(IsRowInView(pMenu, kItems - 1));
    Type({{VK_HOME, 0}});
    EXPECT_EQ(0, pMenu->m_nScrollOffset);
    // Down row by row: each new row is in view, the view moving only when
    // the row would leave it.
    int nLastOffset = 0;
    for (int i = 1; i < 50; ++i)
    {
        Type({{VK_DOWN, 0}});
        const int nSel = pMenu->m_nCurIndex;
        ASSERT_TRUE(IsRowInView(pMenu, nSel)) << nSel;
        if (pMenu->m_nScrollOffset != nLastOffset)
        {
            EXPECT_EQ(pMenu->GetItemViewRect().bottom, pMenu->GetItemRect(nSel).bottom);
            nLastOffset = pMenu->m_nScrollOffset;
        }
    }
    EXPECT_LT(nLastOffset, 0);
}

// Resting on an area scrolls until the end; leaving it stops; a click on an
// area chooses nothing.
TEST_F(PopupMenuScroll, PointerRestingOnAnAreaScrolls)
{
    CExtPopupMenuWnd* pMenu = OpenLong(4);
    ASSERT_TRUE(pMenu != NULL);
    const CRect rcDown = ScreenRect(pMenu, pMenu->GetScrollAreaRect(kDown));
    MoveMouseTo(rcDown.CenterPoint());
    EXPECT_TRUE(PumpUntil([&]() { return pMenu->m_nScrollOffset == pMenu->GetMinScrollOffset(); }, 5000));
    // Off the area the scrolling stops.
    const CRect rcRow = ScreenRect(pMenu, pMenu->GetItemRect(kItems - 5));
    MoveMouseTo(rcRow.CenterPoint());
    EXPECT_TRUE(PumpUntil([&]() { return pMenu->m_nCurIndex == kItems - 5; }, 2000));
    const int nOffset = pMenu->m_nScrollOffset;
    Pump(200);
    EXPECT_EQ(nOffset, pMenu->m_nScrollOffset);
    const CRect rcUp = ScreenRect(pMenu, pMenu->GetScrollAreaRect(kUp));
    MoveMouseTo(rcUp.CenterPoint());
    EXPECT_TRUE(PumpUntil([&]() { return pMenu->m_nScrollOffset == 0; }, 5000));
    SendMouseButton(MOUSEEVENTF_LEFTDOWN);
    Pump(40);
    SendMouseButton(MOUSEEVENTF_LEFTUP);
    Pump(100);
    EXPECT_FALSE(CExtPopupMenuWnd::GetSite().IsEmpty());
    EXPECT_TRUE(s_delivered.empty());
}

// Timer 668's step: one row at first, half as much again after every ten
// ticks (500 ms) of continued scrolling, never more than 400 pixels; the
// last step stops at the end. The ticks are driven here one by one.
TEST_F(PopupMenuScroll, ScrollStepGrowsWhileTheScrollingGoesOn)
{
    class CTickMenu : public CExtPopupMenuWnd
    {
    public:
        void Tick() { OnScrollTimer(); }
        void RestOn(int nArea) { m_nScrollArea = nArea; }
    };
    CTickMenu* pMenu = new CTickMenu;
    pMenu->CreatePopupMenu(m_hWnd);
    for (int i = 0; i < 600; ++i)
        pMenu->ItemInsert((UINT)(kFirstID + i), -1, "Row");
    ASSERT_TRUE(pMenu->TrackPopupMenu(4 | kNoCmdUI, 10, 10));
    WaitAnimationDone();
    ASSERT_TRUE(pMenu->IsScrollMode());
    const CRect rcDown = ScreenRect(pMenu, pMenu->GetScrollAreaRect(kDown));
    ::SetCursorPos(rcDown.CenterPoint().x, rcDown.CenterPoint().y);
    pMenu->RestOn(kDown);
    const int nRow = pMenu->ItemGetInfo(0).GetItemBoxHeight();
    int nStep = nRow, nTicks = 0, nOffset = 0;
    bool bCapped = false;
    while (pMenu->m_nScrollOffset > pMenu->GetMinScrollOffset())
    {
        ASSERT_LT(nTicks, 1000);
        pMenu->Tick();
        const int nExpected = std::max(nOffset - nStep, pMenu->GetMinScrollOffset());
        ASSERT_EQ(nExpected, pMenu->m_nScrollOffset) << "tick " << nTicks;
        nOffset = nExpected;
        if (++nTicks % 10 == 0)
            nStep = std::min(400, nStep + nStep / 2);
        bCapped = bCapped || nStep == 400;
    }
    EXPECT_TRUE(bCapped);
    // The pointer gone from the area, a tick stops the scrolling and the
    // next rest starts again with one row.
    const CRect rcRow = ScreenRect(pMenu, pMenu->GetItemRect(590));
    ::SetCursorPos(rcRow.CenterPoint().x, rcRow.CenterPoint().y);
    pMenu->Tick();
    const CRect rcUp = ScreenRect(pMenu, pMenu->GetScrollAreaRect(kUp));
    ::SetCursorPos(rcUp.CenterPoint().x, rcUp.CenterPoint().y);
    pMenu->RestOn(kUp);
    const int nBefore = pMenu->m_nScrollOffset;
    pMenu->Tick();
    EXPECT_EQ(nBefore + nRow, pMenu->m_nScrollOffset);
}

// A collapsed menu that expands past the work area is cut and scrolls too.
TEST_F(PopupMenuScroll, ExpansionBeyondTheAreaScrolls)
{
    CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
    pMenu->CreatePopupMenu(m_hWnd);
    // An own-state first row shows; the profile's commands, never used, are
    // rare and hidden until the menu expands.
    g_CommandManagerHolder->FindProfile(kProfile)->m_nRarelyUsedPercent = 1;
    ASSERT_TRUE(pMenu->ItemInsert(kFirstID, -1, "&Used"));
    for (int i = 1; i < kItems; ++i)
    {
        CExtCmdItem* pCmd = g_CommandManagerHolder->CreateCommand(kProfile, kFirstID + i);
        ASSERT_TRUE(pCmd != NULL);
        pCmd->m_sMenuText = "Rare";
        ASSERT_TRUE(pMenu->ItemInsert(kFirstID + i));
    }
    POINT pt = {0, 0};
    ::ClientToScreen(m_hWnd, &pt);
    ASSERT_TRUE(pMenu->TrackPopupMenu(0x44 | kNoCmdUI, pt.x + 10, pt.y + 10));
    WaitAnimationDone();
    ASSERT_TRUE(pMenu->HasHiddenItems());
    EXPECT_FALSE(pMenu->IsScrollMode());
    pMenu->ExpandInPlace(false);
    WaitAnimationDone();
    CRect rcWnd;
    ::GetWindowRect(pMenu->GetSafeHwnd(), &rcWnd);
    const CRect rcArea = WorkArea();
    EXPECT_GE(rcWnd.top, rcArea.top);
    EXPECT_EQ(rcArea.bottom, rcWnd.bottom);
    EXPECT_TRUE(pMenu->IsScrollMode());
    Type({{VK_END, 0}});
    EXPECT_TRUE(IsRowInView(pMenu, kItems - 1));
}
} // namespace
