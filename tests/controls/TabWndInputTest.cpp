// The tab strip under real input: selection on press, double clicks,
// scrolling by the buttons, hover selection, dragging and the close glyph.
#include "TabTestSupport.h"
#include "WndTestUtil.h"
#include <memory>

using namespace tabtest;

namespace
{
class CCountingTab : public CExtTabWnd
{
public:
    void OnItemCloseClicked(int nIndex) override
    {
        ++m_nCloseClicks;
        m_nLastClosed = nIndex;
    }
    int m_nCloseClicks = 0;
    int m_nLastClosed = -1;
};

class TabWndInputTest : public ::testing::Test
{
protected:
    void Make(DWORD dwStyle, DWORD dwStyleEx = 0, int nItems = 4, const char* pszText = "Caption")
    {
        const RECT rc = {0, 0, 400, 40};
        ASSERT_TRUE(m_tab.Create(m_host.Wnd(), rc, 256, WS_CHILD | WS_VISIBLE, dwStyle));
        m_tab.ModifyTabWndStyleEx(0, dwStyleEx);
        for (int i = 0; i < nItems; ++i)
            m_tab.ItemInsert(pszText);
        m_tab.UpdateTabWnd(true);
        ASSERT_TRUE(MakeActive(m_host.m_hWnd));
        PumpPending();
    }
    POINT ScreenOfItem(int i) { return ClientToScreenPt(m_tab.m_hWnd, CentreOf(m_tab.ItemGetClientRect(i))); }
    POINT ScreenOfButton(int code) { return ClientToScreenPt(m_tab.m_hWnd, CentreOf(m_tab.GetButtonRect(code))); }
    void Click(POINT pt, DWORD dwDown = MOUSEEVENTF_LEFTDOWN, DWORD dwUp = MOUSEEVENTF_LEFTUP)
    {
        MouseTo(pt);
        MouseButton(dwDown);
        MouseButton(dwUp);
    }
    // Drags item nFrom onto item nTo with the left button. The drag runs its
    // own message loop: the moves and the release come from timers that
    // loop dispatches.
    void Drag(int nFrom, int nTo)
    {
        const POINT ptStart = ScreenOfItem(nFrom), ptTarget = ScreenOfItem(nTo);
        std::vector<std::unique_ptr<CDeferredCall>> steps;
        UINT nDelay = 60;
        const int nStep = ptTarget.x > ptStart.x ? 8 : -8;
        for (POINT pt = ptStart; pt.x != ptTarget.x; nDelay += 40)
        {
            pt.x = nStep > 0 ? std::min(pt.x + nStep, ptTarget.x) : std::max(pt.x + nStep, ptTarget.x);
            steps.emplace_back(new CDeferredCall([=]() { ::MoveMouseTo(pt); }, nDelay));
        }
        steps.emplace_back(new CDeferredCall([]() { ::SendMouseButton(MOUSEEVENTF_LEFTUP); }, nDelay + 100));
        MouseTo(ptStart);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(PumpUntil([&]() { return steps.back()->Fired() && !m_tab.IsDragging(); }, 8000));
        PumpPending(100);
        EXPECT_FALSE(m_tab.IsDragging());
    }
    void TearDown() override
    {
        POINT ptAway = {5, 1000};
        MouseTo(ptAway);
    }

    CStripHost m_host{400, 40, 100, 100};
    CCountingTab m_tab;
};
} // namespace

TEST_F(TabWndInputTest, EveryMouseButtonSelectsOnPress)
{
    Make(0);
    struct Row
    {
        DWORD dwDown, dwUp;
        int nItem;
    };
    const Row rows[] = {{MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 1},
                        {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 2},
                        {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, 3}};
    for (const Row& r : rows)
    {
        MouseTo(ScreenOfItem(r.nItem));
        MouseButton(r.dwDown);
        EXPECT_EQ(m_tab.SelectionGet(), r.nItem); // before the release
        MouseButton(r.dwUp);
        EXPECT_EQ(m_tab.SelectionGet(), r.nItem);
        EXPECT_EQ(m_tab.GetPushedTrackingHitTest(), -1);
    }
    // Clicking never moves the focus into the strip.
    EXPECT_NE(::GetFocus(), m_tab.m_hWnd);
}

TEST_F(TabWndInputTest, DoubleClickChangesNothing)
{
    Make(0);
    Click(ScreenOfItem(1));
    ASSERT_EQ(m_tab.SelectionGet(), 1);
    m_tab.SelectionSet(0, false, true);
    // The second click of the pair arrives as a double click: swallowed.
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(m_tab.SelectionGet(), 0);
}

TEST_F(TabWndInputTest, HoldingAScrollButtonScrollsInStepsOfTenAndStopsOnRelease)
{
    Make(0, 0, 30);
    ASSERT_GT(m_tab.ScrollMaxGet(), 60);
    MouseTo(ScreenOfButton(CExtTabWnd::__ETWH_BUTTON_RIGHTDOWN));
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpUntil([&]() { return m_tab.ScrollPosGet() >= 30; }, 3000));
    MouseButton(MOUSEEVENTF_LEFTUP);
    const int nStopped = m_tab.ScrollPosGet();
    EXPECT_EQ(nStopped % 10, 0);
    EXPECT_LT(nStopped, m_tab.ScrollMaxGet());
    PumpPending(300);
    EXPECT_EQ(m_tab.ScrollPosGet(), nStopped);
    EXPECT_FALSE(m_tab.ScrollIsSmoothRunning());
}

// A button acts on the release of its own press only: a press that began on
// an item and ends on the scroll-to-last button scrolls nothing; a press and
// release on the button does.
TEST_F(TabWndInputTest, AButtonReleaseActsOnlyAfterItsOwnPress)
{
    Make(CExtTabWnd::TWS_SHOW_END, 0, 30);
    ASSERT_GT(m_tab.ScrollMaxGet(), 0);
    ASSERT_EQ(m_tab.ScrollPosGet(), 0);
    MouseTo(ScreenOfItem(0));
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseTo(ScreenOfButton(CExtTabWnd::__ETWH_BUTTON_SCROLL_END));
    MouseButton(MOUSEEVENTF_LEFTUP);
    PumpPending(100);
    EXPECT_EQ(m_tab.ScrollPosGet(), 0);
    Click(ScreenOfButton(CExtTabWnd::__ETWH_BUTTON_SCROLL_END));
    EXPECT_EQ(m_tab.ScrollPosGet(), m_tab.ScrollMaxGet());
}

TEST_F(TabWndInputTest, PageScrollMovesExactlyOneStripLength)
{
    Make(CExtTabWnd::TWS_PAGE_SCROLL, 0, 30);
    const RECT& rcItems = m_tab.GetItemsAreaRect();
    const int L = rcItems.right - rcItems.left;
    ASSERT_GT(m_tab.ScrollMaxGet(), L);
    Click(ScreenOfButton(CExtTabWnd::__ETWH_BUTTON_RIGHTDOWN));
    ASSERT_TRUE(PumpUntil([&]() { return !m_tab.ScrollIsSmoothRunning(); }, 5000));
    EXPECT_EQ(m_tab.ScrollPosGet(), L);
    // The disabled back button becomes usable and scrolls back to 0.
    Click(ScreenOfButton(CExtTabWnd::__ETWH_BUTTON_LEFTUP));
    ASSERT_TRUE(PumpUntil([&]() { return !m_tab.ScrollIsSmoothRunning(); }, 5000));
    EXPECT_EQ(m_tab.ScrollPosGet(), 0);
}

TEST_F(TabWndInputTest, HoverSelectsAfterTheDelay)
{
    Make(CExtTabWnd::TWS_HOVER_SELECT);
    m_tab.SelectionSet(0, false, true);
    MouseTo(ScreenOfItem(1));
    MouseTo(ScreenOfItem(2)); // moving on restarts the wait for the new item
    EXPECT_EQ(m_tab.HoverSelectPendingGet(), 2);
    EXPECT_EQ(m_tab.SelectionGet(), 0);
    EXPECT_TRUE(PumpUntil([&]() { return m_tab.SelectionGet() == 2; }, 2000));
}

TEST_F(TabWndInputTest, DraggingKeepsTextDataAndTooltip)
{
    Make(CExtTabWnd::TWS_ITEM_DRAGGING);
    CExtTabWnd::TAB_ITEM_INFO* p = m_tab.ItemGet(0);
    p->TextSet("Dragged");
    p->TooltipTextSet("its tip");
    p->LParamSet(1234);
    m_tab.UpdateTabWnd(true);
    Drag(0, 2);
    const int nAt = m_tab.ItemFind(p);
    EXPECT_EQ(nAt, 2);
    EXPECT_EQ(m_tab.SelectionGet(), nAt);
    EXPECT_EQ(p->TextGet(), CString("Dragged"));
    EXPECT_EQ(p->TooltipTextGet(), CString("its tip"));
    EXPECT_EQ(p->LParamGet(), 1234);
    // The press ended with the drag: the next press is taken.
    Click(ScreenOfItem(0));
    EXPECT_EQ(m_tab.SelectionGet(), 0);
}

// A disabled item cannot be selected, but it can be dragged: the selection
// stays on the item that had it.
TEST_F(TabWndInputTest, DraggingADisabledItemKeepsTheSelection)
{
    Make(CExtTabWnd::TWS_ITEM_DRAGGING);
    CExtTabWnd::TAB_ITEM_INFO* pSel = m_tab.ItemGet(3);
    CExtTabWnd::TAB_ITEM_INFO* pDisabled = m_tab.ItemGet(0);
    pDisabled->ModifyItemStyle(0, CExtTabWnd::TIS_DISABLED);
    m_tab.SelectionSet(3, false, true);
    Drag(0, 2);
    EXPECT_EQ(m_tab.ItemFind(pDisabled), 2);
    EXPECT_EQ(m_tab.SelectionGet(), m_tab.ItemFind(pSel));
    EXPECT_TRUE(pSel->IsSelected());
    EXPECT_FALSE(pDisabled->IsSelected());
}

// The hovered and the pressed item stay the same items when items are
// inserted before them or moved across them.
TEST_F(TabWndInputTest, HoverAndPressFollowTheirItemsThroughInsertAndMove)
{
    Make(0);
    MouseTo(ScreenOfItem(1));
    ASSERT_EQ(m_tab.GetHoverTrackingHitTest(), 1);
    CExtTabWnd::TAB_ITEM_INFO* pHovered = m_tab.ItemGet(1);
    struct
    {
        bool bInsert;
        int nA, nB; // insert at nA; or move nA to nB
    } const steps[] = {{true, 0, 0}, {false, 2, 4}, {false, 0, 3}, {true, 4, 0}, {false, 2, 1}};
    for (const auto& st : steps)
    {
        SCOPED_TRACE(testing::Message() << (st.bInsert ? "insert at " : "move ") << st.nA << " " << st.nB);
        if (st.bInsert)
            m_tab.ItemInsert("new", NULL, 0, st.nA, 0, true);
        else
            ASSERT_TRUE(m_tab.ItemMove(st.nA, st.nB, true));
        EXPECT_EQ(m_tab.GetHoverTrackingHitTest(), m_tab.ItemFind(pHovered));
    }
    // A press held on an item.
    MouseTo(ScreenOfItem(2));
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    CExtTabWnd::TAB_ITEM_INFO* pPressed = m_tab.ItemGet(2);
    ASSERT_EQ(m_tab.GetPushedTrackingHitTest(), 2);
    for (const auto& st : steps)
    {
        SCOPED_TRACE(testing::Message() << (st.bInsert ? "insert at " : "move ") << st.nA << " " << st.nB);
        if (st.bInsert)
            m_tab.ItemInsert("new", NULL, 0, st.nA, 0, true);
        else
            ASSERT_TRUE(m_tab.ItemMove(st.nA, st.nB, true));
        EXPECT_EQ(m_tab.GetPushedTrackingHitTest(), m_tab.ItemFind(pPressed));
    }
    MouseButton(MOUSEEVENTF_LEFTUP);
}

TEST_F(TabWndInputTest, CloseGlyphReleasedInsideAndOutside)
{
    Make(0, CExtTabWnd::TWS_EX_ITEM_CLOSE, 3);
    const RECT rcGlyph = m_tab.ItemGet(1)->CloseButtonRectGet();
    ASSERT_FALSE(::IsRectEmpty(&rcGlyph));
    const POINT ptGlyph = ClientToScreenPt(m_tab.m_hWnd, CentreOf(rcGlyph));
    // Released outside the glyph: no close.
    MouseTo(ptGlyph);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    POINT ptOff = ptGlyph;
    ptOff.x -= 20;
    MouseTo(ptOff);
    MouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(m_tab.m_nCloseClicks, 0);
    // Past the double-click time, so the next press is a plain one.
    ::Sleep(::GetDoubleClickTime() + 100);
    // Released inside: one close for that item, and the press is over.
    Click(ptGlyph);
    EXPECT_EQ(m_tab.m_nCloseClicks, 1);
    EXPECT_EQ(m_tab.m_nLastClosed, 1);
    EXPECT_EQ(m_tab.GetPushedTrackingHitTest(), -1);
    ::Sleep(::GetDoubleClickTime() + 100);
    Click(ScreenOfItem(0));
    EXPECT_EQ(m_tab.SelectionGet(), 0);
}

TEST_F(TabWndInputTest, CloseGlyphStates)
{
    Make(0, CExtTabWnd::TWS_EX_ITEM_CLOSE, 3);
    m_tab.SelectionSet(0, false, true);
    EXPECT_EQ(m_tab.GetItemCloseState(m_tab.ItemGet(0)), CExtCmdIcon::PAINT_NORMAL);
    EXPECT_EQ(m_tab.GetItemCloseState(m_tab.ItemGet(1)), CExtCmdIcon::PAINT_DISABLED);
    MouseTo(ScreenOfItem(2));
    EXPECT_EQ(m_tab.GetItemCloseState(m_tab.ItemGet(2)), CExtCmdIcon::PAINT_HOT);
    m_tab.ModifyTabWndStyleEx(0, CExtTabWnd::TWS_EX_CLOSE_ON_SELECTED);
    EXPECT_EQ(m_tab.GetItemCloseState(m_tab.ItemGet(1)), CExtCmdIcon::PAINT_INVISIBLE);
    m_tab.ItemGet(0)->ModifyItemStyle(0, CExtTabWnd::TIS_DISABLED);
    EXPECT_EQ(m_tab.GetItemCloseState(m_tab.ItemGet(0)), CExtCmdIcon::PAINT_DISABLED);
}

// Four strips, one per edge, with scroll, home, end, help, close and
// close glyphs. With TAB_SCREENSHOT_MS set the scene stays up that long.
TEST(TabWndScene, FourOrientationsWithButtons)
{
    CStripHost host(620, 420, 40, 40);
    using T = CExtTabWnd;
    const DWORD dwButtons = T::TWS_SHOW_CLOSE | T::TWS_SHOW_HELP | T::TWS_SHOW_HOME | T::TWS_SHOW_END |
                            T::TWS_ENABLE_CLOSE | T::TWS_SHOW_TAB_LIST | T::TWS_BOLD_SELECTION;
    const RECT rcs[4] = {{10, 10, 610, 40}, {10, 380, 610, 410}, {10, 50, 40, 370}, {580, 50, 610, 370}};
    CExtTabWnd tabs[4];
    for (int o = 0; o < 4; ++o)
    {
        ASSERT_TRUE(tabs[o].Create(host.Wnd(), rcs[o], 300 + o, WS_CHILD | WS_VISIBLE, dwButtons | (DWORD)o));
        tabs[o].ModifyTabWndStyleEx(0, T::TWS_EX_ITEM_CLOSE);
        for (const char* s : {"First", "Second", "Third", "Fourth", "Fifth", "Sixth", "Seventh", "Eighth", "Ninth", "Tenth",
                              "Eleventh", "Twelfth", "Thirteenth"})
            tabs[o].ItemInsert(s);
        tabs[o].SelectionSet(1, true, true);
        tabs[o].Scroll(15, false);
        EXPECT_GT(tabs[o].ScrollMaxGet(), 0);
        EXPECT_TRUE(tabs[o].IsButtonEnabled(T::__ETWH_BUTTON_LEFTUP));
        EXPECT_TRUE(tabs[o].IsButtonEnabled(T::__ETWH_BUTTON_RIGHTDOWN));
    }
    PumpPending();
    if (const char* psz = ::getenv("TAB_SCREENSHOT_MS"))
        PumpUntil([]() { return false; }, (DWORD)atoi(psz));
}

// Multi-row strips in the four orientations, items with close glyphs: every
// glyph lies inside its item, and pointing at one lights it.
TEST(TabWndScene, MultiRowWithCloseGlyphs)
{
    CStripHost host(620, 420, 40, 40);
    using T = CExtTabWnd;
    const RECT rcs[4] = {{10, 10, 410, 100}, {10, 320, 410, 410}, {10, 110, 150, 310}, {470, 110, 610, 310}};
    CExtTabWnd tabs[4];
    for (int o = 0; o < 4; ++o)
    {
        SCOPED_TRACE(o);
        ASSERT_TRUE(tabs[o].Create(host.Wnd(), rcs[o], 300 + o, WS_CHILD | WS_VISIBLE,
                                   T::TWS_MULTI_ROW | T::TWS_SHOW_CLOSE | T::TWS_ENABLE_CLOSE | (DWORD)o));
        tabs[o].ModifyTabWndStyleEx(0, T::TWS_EX_ITEM_CLOSE);
        const int nItems = o < 2 ? 9 : 5;
        const char* const texts[] = {"First", "Second", "Third",   "Fourth", "Fifth",
                                     "Sixth", "Seventh", "Eighth", "Ninth"};
        for (int i = 0; i < nItems; ++i)
            tabs[o].ItemInsert(texts[i]);
        tabs[o].SelectionSet(1, true, true);
        ASSERT_TRUE(tabs[o].RecalcLayout());
        int nRows = 0;
        for (int i = 0; i < nItems; ++i)
        {
            const RECT rcItem = tabs[o].ItemGetClientRect(i);
            const RECT& g = tabs[o].ItemGet(i)->CloseButtonRectGet();
            RECT rcBoth;
            EXPECT_FALSE(::IsRectEmpty(&g)) << i;
            EXPECT_TRUE(::IntersectRect(&rcBoth, &g, &rcItem) && ::EqualRect(&rcBoth, &g)) << i;
            nRows += tabs[o].ItemGet(i)->IsLastInRow() ? 1 : 0;
        }
        EXPECT_GE(nRows, 2);
    }
    ASSERT_TRUE(MakeActive(host.m_hWnd));
    MouseTo(ClientToScreenPt(tabs[0].m_hWnd, CentreOf(tabs[0].ItemGet(4)->CloseButtonRectGet())));
    EXPECT_EQ(tabs[0].GetItemCloseState(tabs[0].ItemGet(4)), 2);
    PumpPending();
    if (const char* psz = ::getenv("TAB_SCREENSHOT_MS"))
        PumpUntil([]() { return false; }, (DWORD)atoi(psz));
    MouseTo(POINT{5, 1000});
}
