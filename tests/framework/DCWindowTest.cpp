// Device contexts of windows: CPaintDC, CClientDC, CWindowDC and the CWnd
// members that hand out DCs and fonts.
#include <gtest/gtest.h>
#include "Framework.h"
#include "GdiLeak.h"
#include "Pump.h"

namespace
{
class DCWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_wnd.CreateEx(0, AfxRegisterWndClass(0), "DC test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 30,
                                   220, 160, NULL, NULL));
        m_wnd.UpdateWindow();
        PumpPending();
    }
    void TearDown() override
    {
        m_wnd.DestroyWindow();
        AfxDeleteTempObjects();
    }

    CWnd m_wnd;
};
} // namespace

// The whole client area is validated first so that rcDirty is the only dirty part; any area still
// invalid from creation would otherwise widen rcPaint and the clip box.
TEST_F(DCWindow, PaintDCCoversTheUpdateRegionAndValidatesIt)
{
    m_wnd.ValidateRect(NULL);
    const CRect rcDirty(10, 20, 50, 40);
    m_wnd.InvalidateRect(&rcDirty, FALSE);
    {
        // The constructor begins painting and the destructor ends it at the closing brace, which
        // is why the checks on the update region come after this block.
        CPaintDC dc(&m_wnd);
        EXPECT_EQ(rcDirty, CRect(dc.m_ps.rcPaint));
        CRect rcClip;
        dc.GetClipBox(&rcClip);
        EXPECT_EQ(rcDirty, rcClip);
        EXPECT_EQ(&m_wnd, dc.GetWindow());
    }
    CRect rcUpdate;
    // GetUpdateRect returns FALSE once the update region is empty, so a leftover dirty area would
    // fail here.
    EXPECT_FALSE(m_wnd.GetUpdateRect(&rcUpdate)) << "EndPaint validated the region";
}

TEST_F(DCWindow, ClientAndWindowDCsStartAtTheirOwnOrigins)
{
    CRect rcWindow, rcClient;
    m_wnd.GetWindowRect(&rcWindow);
    m_wnd.GetClientRect(&rcClient);
    m_wnd.ClientToScreen(&rcClient);
    // This is the offset of the client origin inside the window rectangle: for example, a window
    // at (30,30) whose client area starts at screen (38,61) gives (8,31).
    const CPoint ptClientInWindow = rcClient.TopLeft() - rcWindow.TopLeft();
    // The overlapped style gives the window a caption, so y is above zero; at zero the client and
    // window pixels checked below would be the same point.
    ASSERT_GT(ptClientInWindow.y, 0) << "a caption above the client area";

    {
        CClientDC dc(&m_wnd);
        // This paints a 3x3 red square at the client origin, in client coordinates.
        dc.FillSolidRect(0, 0, 3, 3, RGB(255, 0, 0));
        EXPECT_EQ(&m_wnd, dc.GetWindow());
        CRect rcClip;
        dc.GetClipBox(&rcClip);
        EXPECT_EQ(rcClient.Size(), rcClip.Size());
    }
    {
        CWindowDC dc(&m_wnd);
        // Window DC coordinates start at the window's top-left corner, so client pixel (1,1) lies
        // at the client offset plus (1,1).
        EXPECT_EQ(RGB(255, 0, 0), dc.GetPixel(ptClientInWindow + CSize(1, 1)));
        // Window pixel (1,1) lies in the frame, outside the red square.
        EXPECT_NE(RGB(255, 0, 0), dc.GetPixel(1, 1));
    }
    // With no window the DC covers the screen, so its clip width is the screen width.
    CClientDC screen(NULL);   // the whole screen
    CRect rcScreen;
    screen.GetClipBox(&rcScreen);
    EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN), rcScreen.Width());
}

TEST_F(DCWindow, GetDCHandsOutATemporaryThatReleaseDCGivesBack)
{
    // The returned CDC is a temporary wrapper, and AfxDeleteTempObjects in TearDown frees it.
    CDC* pDC = m_wnd.GetDC();
    ASSERT_NE(nullptr, pDC);
    HDC hDC = pDC->GetSafeHdc();
    EXPECT_EQ(m_wnd.m_hWnd, ::WindowFromDC(hDC));
    // ReleaseDC gives 1 for a released DC and 0 when there is nothing to release.
    EXPECT_EQ(1, m_wnd.ReleaseDC(pDC));
    EXPECT_EQ(0, m_wnd.ReleaseDC(NULL));

    CDC* pWindowDC = m_wnd.GetWindowDC();
    ASSERT_NE(nullptr, pWindowDC);
    CRect rcClip, rcWindow;
    pWindowDC->GetClipBox(&rcClip);
    m_wnd.GetWindowRect(&rcWindow);
    // A window DC clips to the whole window, non-client area included, not just to the client
    // area.
    EXPECT_EQ(rcWindow.Size(), rcClip.Size());
    EXPECT_EQ(1, m_wnd.ReleaseDC(pWindowDC));
}

TEST_F(DCWindow, ExcludeUpdateRgnKeepsThePendingPaintUntouched)
{
    m_wnd.ValidateRect(NULL);
    const CRect rcDirty(0, 0, 20, 20);
    m_wnd.InvalidateRect(&rcDirty, FALSE);
    CClientDC dc(&m_wnd);
    // ExcludeUpdateRgn takes the window's pending update region out of this DC's clip area.
    EXPECT_NE(ERROR, dc.ExcludeUpdateRgn(&m_wnd));
    // (5,5) lies inside the dirty 0..20 square and is clipped away; (30,30) lies outside it and
    // stays visible.
    EXPECT_FALSE(dc.PtVisible(5, 5));
    EXPECT_TRUE(dc.PtVisible(30, 30));
    EXPECT_EQ(ERROR, dc.ExcludeUpdateRgn(NULL));
}

TEST_F(DCWindow, ControlFontIsSetAndReadBackThroughTheWindow)
{
    CWnd label;
    ASSERT_TRUE(label.CreateEx(0, "STATIC", "Text", WS_CHILD | WS_VISIBLE, CRect(5, 5, 100, 25), &m_wnd, 1));
    CFont font;
    // The point size is in tenths of a point, so 140 asks for 14 points.
    ASSERT_TRUE(font.CreatePointFont(140, "Arial"));
    label.SetFont(&font, FALSE);
    CFont* pFont = label.GetFont();
    ASSERT_NE(nullptr, pFont);
    // The label returns the CFont the handle belongs to, not a new wrapper.
    EXPECT_EQ(&font, pFont) << "the owning wrapper of the handle";
    // With a NULL font the label reports no font of its own.
    label.SetFont(NULL);
    EXPECT_EQ(nullptr, label.GetFont()) << "back to the system font";
    label.DestroyWindow();
}

TEST_F(DCWindow, WindowContextsGiveBackTheirHandles)
{
    CWnd* pWnd = &m_wnd;
    // Each lambda makes a context, uses it and lets it go, returning whether a handle was
    // obtained; the GDI object count must not grow.
    EXPECT_TRUE(RunsWithoutGdiLeak([pWnd] {
        CClientDC dc(pWnd);
        dc.SetBkColor(RGB(1, 2, 3));
        return dc.GetSafeHdc() != NULL;
    })) << "CClientDC";
    EXPECT_TRUE(RunsWithoutGdiLeak([pWnd] {
        CWindowDC dc(pWnd);
        return dc.GetSafeHdc() != NULL;
    })) << "CWindowDC";
    EXPECT_TRUE(RunsWithoutGdiLeak([pWnd] {
        CDC* pDC = pWnd->GetDC();
        return pDC != NULL && pWnd->ReleaseDC(pDC) == 1;
    })) << "CWnd::GetDC";
    EXPECT_TRUE(RunsWithoutGdiLeak([pWnd] {
        // The invalidated square gives BeginPaint an update region to work on.
        pWnd->InvalidateRect(CRect(0, 0, 4, 4), FALSE);
        CPaintDC dc(pWnd);
        return dc.GetSafeHdc() != NULL;
    })) << "CPaintDC";
}
