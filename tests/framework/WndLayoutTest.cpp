// Bar layout (RepositionBars and WM_SIZEPARENT), rectangle conversion in
// right-to-left windows and centring.
#include <gtest/gtest.h>
#include "Framework.h"
#include "WndTestUtil.h"

namespace
{
// A bar that takes a band of fixed thickness from the top or the bottom of
// the rectangle the layout offers.
class CBandBar : public CWnd
{
public:
    // bTop chooses the edge the band is taken from, and nThickness is its height in pixels.
    CBandBar(BOOL bTop, int nThickness) : m_bTop(bTop), m_nThickness(nThickness) {}

    // The bar cuts its band off the layout rectangle and adds the band to sizeTotal. It is moved
    // only when the layout carries a deferred-position handle. With (0,0,W,H) offered, the top bar
    // takes (0,0,W,30) and leaves (0,30,W,H); the bottom bar then takes the last 20 pixels.
    LRESULT OnSizeParent(WPARAM, LPARAM lParam)
    {
        AFX_SIZEPARENTPARAMS* pLayout = (AFX_SIZEPARENTPARAMS*)lParam;
        ++m_nAsked;
        CRect rect(pLayout->rect);
        if (m_bTop)
        {
            rect.bottom = rect.top + m_nThickness;
            pLayout->rect.top += m_nThickness;
        }
        else
        {
            rect.top = rect.bottom - m_nThickness;
            pLayout->rect.bottom -= m_nThickness;
        }
        // Each bar adds its thickness to sizeTotal.cy, so both bars together give 50. A query
        // without stretching answers that as the taken size.
        pLayout->sizeTotal.cy += m_nThickness;
        pLayout->sizeTotal.cx = rect.Width();
        // A query passes no hDWP, so the bar only measures and does not move.
        if (pLayout->hDWP != NULL)
            AfxRepositionWindow(pLayout, m_hWnd, &rect);
        return 0;
    }

    BOOL m_bTop;
    int m_nThickness;
    // m_nAsked counts the WM_SIZEPARENT messages the bar received, which shows whether it was in
    // the range.
    int m_nAsked = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBandBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

CRect stat_ChildRect(const CWnd& parent, HWND hWndChild)
{
    // The window's screen rectangle is mapped into the parent's client coordinates as two points.
    CRect rect;
    ::GetWindowRect(hWndChild, &rect);
    ::MapWindowPoints(NULL, parent.m_hWnd, (LPPOINT)&rect, 2);
    return rect;
}

class RepositionBarsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateTestPopup(m_parent, "layout", 300, 200));
        m_parent.GetClientRect(&m_rcClient);
        // The bars get identifiers 256 and 300, the pane 257 and the plain child 400, so the
        // ranges below can take in or leave out single bars.
        ASSERT_TRUE(m_top.Create(NULL, "", WS_VISIBLE, CRect(0, 0, 10, 10), &m_parent, 256));
        ASSERT_TRUE(m_bottom.Create(NULL, "", WS_VISIBLE, CRect(0, 0, 10, 10), &m_parent, 300));
        ASSERT_TRUE(m_pane.Create(NULL, "", WS_VISIBLE, CRect(0, 0, 10, 10), &m_parent, 257));
        // A plain child in the range is not a framework bar and is not asked.
        m_hWndPlain = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 1, 1, 5, 5, m_parent.m_hWnd,
                                        (HMENU)(UINT_PTR)400, ::GetModuleHandleA(NULL), NULL);
    }
    void TearDown() override { m_parent.DestroyWindow(); }

    CWnd m_parent;
    CBandBar m_top{ TRUE, 30 };
    CBandBar m_bottom{ FALSE, 20 };
    CWnd m_pane;
    HWND m_hWndPlain = NULL;
    CRect m_rcClient;
};
} // namespace

TEST_F(RepositionBarsTest, BarsTakeTheirBandsAndTheLeftOverPaneGetsTheRest)
{
    // The range covers every child. 257 names the pane that receives what the bars leave over.
    m_parent.RepositionBars(0, 0xFFFF, 257);

    EXPECT_EQ(CRect(0, 0, m_rcClient.right, 30), stat_ChildRect(m_parent, m_top.m_hWnd));
    EXPECT_EQ(CRect(0, m_rcClient.bottom - 20, m_rcClient.right, m_rcClient.bottom),
              stat_ChildRect(m_parent, m_bottom.m_hWnd));
    EXPECT_EQ(CRect(0, 30, m_rcClient.right, m_rcClient.bottom - 20), stat_ChildRect(m_parent, m_pane.m_hWnd));
    EXPECT_EQ(CRect(1, 1, 6, 6), stat_ChildRect(m_parent, m_hWndPlain));
}

TEST_F(RepositionBarsTest, QueryMeasuresWithoutMoving)
{
    CRect rcLeft;
    m_parent.RepositionBars(0, 0xFFFF, 257, CWnd::reposQuery, &rcLeft);
    // The query answers the left-over rectangle while every child keeps its original (0,0,10,10).
    EXPECT_EQ(CRect(0, 30, m_rcClient.right, m_rcClient.bottom - 20), rcLeft);
    EXPECT_EQ(CRect(0, 0, 10, 10), stat_ChildRect(m_parent, m_top.m_hWnd));
    EXPECT_EQ(CRect(0, 0, 10, 10), stat_ChildRect(m_parent, m_pane.m_hWnd));

    // Without stretching the answer is the size the bars took.
    CRect rcTaken;
    m_parent.RepositionBars(0, 0xFFFF, 257, CWnd::reposQuery, &rcTaken, NULL, FALSE);
    EXPECT_EQ(CRect(0, 0, m_rcClient.right, 50), rcTaken);
}

TEST_F(RepositionBarsTest, RangeAndClientRectangleLimitTheLayout)
{
    // Only the top bar is in the range; the layout works in a given rectangle.
    CRect rcClient(10, 10, 210, 110);
    // The range 256..256 reaches only the top bar. Inside (10,10,210,110) the bar takes
    // (10,10,210,40) and the pane gets the rest.
    m_parent.RepositionBars(256, 256, 257, CWnd::reposDefault, NULL, &rcClient);
    EXPECT_EQ(1, m_top.m_nAsked);
    EXPECT_EQ(0, m_bottom.m_nAsked);
    EXPECT_EQ(CRect(10, 10, 210, 40), stat_ChildRect(m_parent, m_top.m_hWnd));
    EXPECT_EQ(CRect(10, 40, 210, 110), stat_ChildRect(m_parent, m_pane.m_hWnd));

    // reposExtra: borders taken off the left-over rectangle.
    CRect rcBorders(5, 5, 5, 5);
    // reposExtra takes 5 pixels off each side of the left-over (10,40,210,110), giving
    // (15,45,205,105).
    m_parent.RepositionBars(256, 256, 257, CWnd::reposExtra, &rcBorders, &rcClient);
    EXPECT_EQ(CRect(15, 45, 205, 105), stat_ChildRect(m_parent, m_pane.m_hWnd));
}

TEST(WndCoordinates, RectangleConversionSwapsEdgesInRightToLeftWindows)
{
    CWnd parent;
    // In a mirrored parent the client x axis runs from the right. Converting the corners one by
    // one would put the left edge on the right, so the expected rectangles keep left smaller than
    // right.
    ASSERT_TRUE(parent.CreateEx(WS_EX_LAYOUTRTL, NULL, "rtl", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, NULL, NULL));
    CWnd child;
    ASSERT_TRUE(child.Create(NULL, "", WS_VISIBLE, CRect(10, 20, 60, 50), &parent, 1));

    CRect rect;
    child.GetWindowRect(&rect);
    parent.ScreenToClient(&rect);
    EXPECT_EQ(CRect(10, 20, 60, 50), rect);
    parent.ClientToScreen(&rect);
    CRect rcScreen;
    child.GetWindowRect(&rcScreen);
    EXPECT_EQ(rcScreen, rect);
    parent.DestroyWindow();
}

TEST(WndCoordinates, CenterWindowCentresOverTheOwner)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, NULL, "owner", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, NULL, NULL));
    CWnd popup;
    ASSERT_TRUE(popup.CreateEx(0, NULL, "popup", WS_POPUP | WS_VISIBLE, 0, 0, 100, 50, owner.m_hWnd, NULL));
    popup.CenterWindow();
    CRect rect;
    popup.GetWindowRect(&rect);
    // The owner at (100,100) with size 400 x 300 has its centre at (300,250). A 100 x 50 popup
    // centred there spans (250,225,350,275).
    EXPECT_EQ(CRect(250, 225, 350, 275), rect);
    owner.DestroyWindow();
}
