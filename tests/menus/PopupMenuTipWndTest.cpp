// The shared screen-tip window: where it stands against the rectangle it is
// given, when it appears and hides, what it paints, and that the process
// has one tip window whatever the number of tips shown.
#include "MenuTestSupport.h"
#include "Dib.h"
#include "GdiLeak.h"
#include "Input.h"
#include "Pump.h"
#include "menus/PopupMenuTipWnd.h"

namespace
{
// --- placement -----------------------------------------------------------------------

struct TipPlaceCase
{
    // The rectangle the tip must not cover and the window rectangle expected for a 120 by 30 tip
    // in the 800 by 600 area.
    const char* lpszName;
    RECT rcExclude;
    RECT rcExpected;
};

TEST(PopupMenuTipPlacement, BelowThenAboveThenShiftedIntoTheArea)
{
    const RECT rcArea = {0, 0, 800, 600};
    const SIZE size = {120, 30};
    // Worked case: below {100,100,200,130} the top is 130+2=132 and the bottom 162; at
    // {100,540,200,570}, 570+2+30=602 passes 600, so the tip goes above, bottom 540-2=538, top
    // 508; at the right edge a right of 870 is shifted back to 800, left 680. With a tall
    // rectangle the room below is 600-580=20 against 10 above, so the tip goes below and is
    // clamped to 570..600.
    const TipPlaceCase cases[] = {
        {"below, left edges aligned, 2 pixels apart", {100, 100, 200, 130}, {100, 132, 220, 162}},
        {"just fits below", {100, 538, 200, 568}, {100, 570, 220, 600}},
        {"flipped above at the bottom", {100, 540, 200, 570}, {100, 508, 220, 538}},
        {"shifted left at the right edge", {750, 100, 790, 130}, {680, 132, 800, 162}},
        {"shifted right at the left edge", {-50, 100, 40, 130}, {0, 132, 120, 162}},
        {"flipped and shifted in the bottom-right corner", {760, 560, 800, 590}, {680, 528, 800, 558}},
        // Neither side has room: the larger side, kept inside the area.
        {"tall rectangle, more room below", {100, 10, 200, 580}, {100, 570, 220, 600}},
        {"tall rectangle, more room above", {100, 30, 200, 590}, {100, 0, 220, 30}},
    };
    for (const TipPlaceCase& c : cases)
    {
        SCOPED_TRACE(c.lpszName);
        const CRect rc = CExtPopupMenuTipWnd::stat_CalcTipRect(size, c.rcExclude, rcArea);
        EXPECT_EQ(CRect(c.rcExpected), rc);
    }
}

// --- the live window ---------------------------------------------------------------------

LRESULT CALLBACK HostProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // The host needs no behaviour of its own; every message goes to the default procedure.
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

// Each test gets a visible active popup host and a screen rectangle of 120 by 24 pixels on it,
// with the cursor parked in its middle.
class PopupMenuTipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The class is registered once per process and reused by name afterwards.
        static ATOM s_atom = 0;
        if (s_atom == 0)
        {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = HostProc;
            wc.hInstance = ::GetModuleHandleA(NULL);
            wc.lpszClassName = "QuarvelTipHost";
            wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
            wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
            s_atom = ::RegisterClassA(&wc);
        }
        m_hWnd = ::CreateWindowExA(0, "QuarvelTipHost", "Tip host", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, NULL,
                                   NULL, ::GetModuleHandleA(NULL), NULL);
        ASSERT_TRUE(m_hWnd != NULL);
        ASSERT_TRUE(MakeActive(m_hWnd));
        ::UpdateWindow(m_hWnd);
        // The rectangle a control would give: 120 by 24 pixels of the host.
        m_rc = CRect(20, 30, 140, 54);
        ::MapWindowPoints(m_hWnd, NULL, (POINT*)&m_rc, 2);
        // The cursor starts inside the rectangle because a tip whose cursor has left it hides, as
        // the hide cases show.
        MoveMouseTo(m_rc.CenterPoint());
        PumpPending();
    }
    // The tip is one object for the whole process, so its delays go back to their defaults and any
    // shown tip is hidden; otherwise a test that shortened m_nDelayShow would change the timing of
    // the next.
    void TearDown() override
    {
        CExtPopupMenuTipWnd& tip = CExtPopupMenuTipWnd::GetShared();
        tip.HideTip();
        tip.m_nDelayShow = CExtPopupMenuTipWnd::TIP_DELAY_SHOW;
        tip.m_nDelayAutoHide = CExtPopupMenuTipWnd::TIP_DELAY_AUTO_HIDE;
        // A hide case may already have destroyed the host, hence the IsWindow check.
        if (m_hWnd != NULL && ::IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);
        PumpPending();
    }
    static bool Shown() { return CExtPopupMenuTipWnd::GetShared().IsTipShown(); }
    // Pumps messages for about ms milliseconds; the signed difference of tick counts stays correct
    // when GetTickCount wraps past zero.
    static void PumpFor(DWORD ms)
    {
        const DWORD dwEnd = ::GetTickCount() + ms;
        PumpUntil([&]() { return (LONG)(::GetTickCount() - dwEnd) >= 0; }, ms + 100);
    }

public:
    HWND m_hWnd = NULL;
    CRect m_rc;
};

TEST_F(PopupMenuTipTest, AppearsAfterItsDelayBelowTheRectangleWithItsText)
{
    CExtPopupMenuTipWnd& tip = CExtPopupMenuTipWnd::GetShared();
    // GetShared returns the same object on every call.
    EXPECT_EQ(&tip, &CExtPopupMenuTipWnd::GetShared());
    const DWORD dwStart = ::GetTickCount();
    ASSERT_TRUE(tip.ShowTip(m_hWnd, "Saves the file", m_rc));
    // The test expects the default show delay to be longer than 200 ms, so the tip is still only
    // pending here.
    PumpFor(200);
    EXPECT_FALSE(Shown());
    ASSERT_TRUE(PumpUntil(&Shown, 3000));
    // The 20 ms of slack covers the coarse steps of GetTickCount.
    EXPECT_GE(::GetTickCount() - dwStart, (DWORD)CExtPopupMenuTipWnd::TIP_DELAY_SHOW - 20);
    EXPECT_STREQ("Saves the file", tip.GetText());
    EXPECT_EQ(m_hWnd, tip.GetOwnerHwnd());

    // Its size: the text in the theme's normal font, the margins and the
    // shadow strip; its place: 2 pixels below the rectangle, left edges
    // aligned (the host stands well inside the work area).
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrent();
    const int n = pPM->GetMenuShadowSize();
    CClientDC dcScreen(NULL);
    CFont* pOld = dcScreen.SelectObject(&pPM->m_FontNormal);
    const CSize sizeText = dcScreen.GetTextExtent("Saves the file");
    dcScreen.SelectObject(pOld);
    CRect rcWnd;
    ::GetWindowRect(tip.GetSafeHwnd(), &rcWnd);
    EXPECT_EQ(m_rc.left, rcWnd.left);
    EXPECT_EQ(m_rc.bottom + 2, rcWnd.top);
    // For example, a text of 80 by 16 pixels with a 4-pixel shadow gives a window of 94 by 26.
    EXPECT_EQ(sizeText.cx + 10 + n, rcWnd.Width());
    EXPECT_EQ(sizeText.cy + 6 + n, rcWnd.Height());
    // A click never activates it, nor does the mouse stop at it.
    EXPECT_NE(tip.GetSafeHwnd(), ::GetActiveWindow());
    // HTTRANSPARENT passes the hit test on to the window beneath, so the mouse is never stopped by
    // the tip.
    EXPECT_EQ(HTTRANSPARENT, ::SendMessageA(tip.GetSafeHwnd(), WM_NCHITTEST, 0,
                                            MAKELPARAM(rcWnd.left + 2, rcWnd.top + 2)));

    // Asking again for the same tip (controls do on every mouse move)
    // leaves it as it is.
    EXPECT_TRUE(tip.ShowTip(m_hWnd, "Saves the file", m_rc));
    EXPECT_TRUE(Shown());
}

TEST_F(PopupMenuTipTest, PaintsTheInfoColoursAnOutlineTheTextAndItsShadow)
{
    CExtPopupMenuTipWnd& tip = CExtPopupMenuTipWnd::GetShared();
    // A 10 ms delay keeps the wait short; TearDown restores the default.
    tip.m_nDelayShow = 10;
    ASSERT_TRUE(tip.ShowTip(m_hWnd, "Tip", m_rc));
    ASSERT_TRUE(PumpUntil(&Shown, 2000));
    PumpPending();
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrent();
    const int n = pPM->GetMenuShadowSize();
    CRect rcWnd;
    ::GetWindowRect(tip.GetSafeHwnd(), &rcWnd);
    // w and h are the tip's body without the shadow strip, which lies on its right and bottom
    // edges.
    const int w = rcWnd.Width() - n, h = rcWnd.Height() - n;
    // The picture as printed (no shadow there).
    CTestDib dib(rcWnd.Width(), rcWnd.Height(), RGB(1, 2, 3));
    ASSERT_TRUE(dib.IsValid());
    ::SendMessageA(tip.GetSafeHwnd(), WM_PRINT, (WPARAM)dib.GetSafeHdc(), PRF_CLIENT);
    const COLORREF clrBorder = pPM->GetColor(COLOR_3DDKSHADOW);
    const COLORREF clrBack = ::GetSysColor(COLOR_INFOBK);
    const COLORREF clrText = pPM->GetColor(COLOR_INFOTEXT);
    // The one-pixel border is sampled at the four corners and the middle of each edge.
    for (const POINT& pt : {POINT{0, 0}, POINT{w - 1, 0}, POINT{0, h - 1}, POINT{w - 1, h - 1}, POINT{w / 2, 0},
                            POINT{0, h / 2}, POINT{w - 1, h / 2}, POINT{w / 2, h - 1}})
        EXPECT_EQ(clrBorder, dib.GetPixel(pt.x, pt.y)) << pt.x << "," << pt.y;
    EXPECT_EQ(clrBack, dib.GetPixel(1, 1));
    EXPECT_EQ(clrBack, dib.GetPixel(w - 2, h - 2));
    // The text lies within an inset of 5 pixels left and right and 3 pixels top and bottom; the
    // band between the border and that inset must hold no text colour.
    const RECT rcText = {5, 3, w - 5, h - 3};
    EXPECT_GT(dib.CountPixels(rcText, clrText), 0);
    const RECT rcOutside = {1, 1, w - 1, 3};
    EXPECT_EQ(0, dib.CountPixels(rcOutside, clrText));

    // On the screen, the strip right of the tip is the host's face at 70 %
    // next to the tip (the host is uniform there).
    CClientDC dcScreen(NULL);
    // The row just below mid-height is sampled both beside the tip and in its shadow strip, so the
    // two pixels cover the same part of the host.
    const int y = rcWnd.top + h / 2 + 1;
    const COLORREF clrUnder = dcScreen.GetPixel(rcWnd.right + 3, y);
    const COLORREF clrStrip = dcScreen.GetPixel(rcWnd.left + w, y);
    // Each channel of the shadow is the host's value times 70/100, within 2 for rounding: a
    // channel of 255 gives 178.
    EXPECT_NEAR(GetRValue(clrUnder) * 70 / 100, GetRValue(clrStrip), 2);
    EXPECT_NEAR(GetGValue(clrUnder) * 70 / 100, GetGValue(clrStrip), 2);
    EXPECT_NEAR(GetBValue(clrUnder) * 70 / 100, GetBValue(clrStrip), 2);
}

TEST_F(PopupMenuTipTest, HidesWhenItsRequestNoLongerHolds)
{
    CExtPopupMenuTipWnd& tip = CExtPopupMenuTipWnd::GetShared();
    tip.m_nDelayShow = 10;
    struct HideCase
    {
        const char* lpszName;
        // Each action must end a shown tip by itself, with no further call to the tip.
        std::function<void(PopupMenuTipTest&)> action;
    };
    const HideCase cases[] = {
        {"the cursor leaves the rectangle",
         [](PopupMenuTipTest& t) { MoveMouseTo(CPoint(t.m_rc.right + 30, t.m_rc.bottom + 60)); }},
        {"the owner is hidden", [](PopupMenuTipTest& t) { ::ShowWindow(t.m_hWnd, SW_HIDE); }},
        {"the owner is destroyed", [](PopupMenuTipTest& t) { ::DestroyWindow(t.m_hWnd); }},
        {"HideTip", [](PopupMenuTipTest&) { CExtPopupMenuTipWnd::GetShared().HideTip(); }},
        {"HideShared for its owner", [](PopupMenuTipTest& t) { CExtPopupMenuTipWnd::HideShared(t.m_hWnd); }},
    };
    for (const HideCase& c : cases)
    {
        SCOPED_TRACE(c.lpszName);
        // An earlier case may have destroyed the host; SetUp builds it again along with the
        // rectangle.
        if (!::IsWindow(m_hWnd))
            SetUp();
        ::ShowWindow(m_hWnd, SW_SHOWNA);
        MoveMouseTo(m_rc.CenterPoint());
        ASSERT_TRUE(tip.ShowTip(m_hWnd, "Going", m_rc));
        ASSERT_TRUE(PumpUntil(&Shown, 2000));
        // Another window's request does not hide it.
        CExtPopupMenuTipWnd::HideShared((HWND)(UINT_PTR)0x5678);
        EXPECT_TRUE(Shown());
        c.action(*this);
        EXPECT_TRUE(PumpUntil([]() { return !Shown(); }, 1000));
        // After hiding, nothing stays pending either, so the tip does not come back by itself.
        EXPECT_FALSE(tip.IsTipPending());
    }
    // A request for a window that is gone, or without text, shows nothing.
    EXPECT_FALSE(tip.ShowTip((HWND)(UINT_PTR)0x1234, "Nobody", m_rc));
    if (!::IsWindow(m_hWnd))
        SetUp();
    EXPECT_FALSE(tip.ShowTip(m_hWnd, "", m_rc));
    // An empty rectangle is refused just as an empty text is.
    EXPECT_FALSE(tip.ShowTip(m_hWnd, "Empty", CRect(0, 0, 0, 0)));
    PumpFor(60);
    EXPECT_FALSE(Shown());
}

TEST_F(PopupMenuTipTest, HidesByItselfAfterAWhileAndStaysHiddenForTheSameRequest)
{
    CExtPopupMenuTipWnd& tip = CExtPopupMenuTipWnd::GetShared();
    tip.m_nDelayShow = 10;
    // A 300 ms auto-hide lets the tip vanish within the 2-second wait.
    tip.m_nDelayAutoHide = 300;
    ASSERT_TRUE(tip.ShowTip(m_hWnd, "Brief", m_rc));
    ASSERT_TRUE(PumpUntil(&Shown, 2000));
    EXPECT_TRUE(PumpUntil([]() { return !Shown(); }, 2000));
    // The same owner, text and rectangle after the auto-hide are accepted but shown no more, so a
    // control asking on every mouse move does not bring the tip back.
    EXPECT_TRUE(tip.ShowTip(m_hWnd, "Brief", m_rc));
    PumpFor(100);
    EXPECT_FALSE(Shown());
    // Another text is a new tip.
    EXPECT_TRUE(tip.ShowTip(m_hWnd, "Another", m_rc));
    EXPECT_TRUE(PumpUntil(&Shown, 2000));
}

TEST_F(PopupMenuTipTest, OneWindowForTheProcessAndNothingLeftBehind)
{
    CExtPopupMenuTipWnd& tip = CExtPopupMenuTipWnd::GetShared();
    tip.m_nDelayShow = 1;
    ASSERT_TRUE(tip.ShowTip(m_hWnd, "First", m_rc));
    ASSERT_TRUE(PumpUntil(&Shown, 2000));
    // The handle is kept so that each cycle can check that the same window is reused.
    const HWND hWndTip = tip.GetSafeHwnd();
    int nText = 0;
    const auto cycle = [&]() {
        ++nText;
        // Odd numbers add a second line, so the cycles alternate one-line and two-line tips and
        // the window is resized each time.
        const std::string sText = "Tip number " + std::to_string(nText) + (nText % 2 ? "\nsecond line" : "");
        CRect rc = m_rc;
        rc.OffsetRect(nText % 7, 0); // another place, another screen under it
        if (!tip.ShowTip(m_hWnd, sText.c_str(), rc) || !PumpUntil(&Shown, 2000))
            return false;
        tip.HideTip();
        return !Shown() && tip.GetSafeHwnd() == hWndTip;
    };
    // Fifty cycles check the window count and a hundred the GDI object count; each cycle must show
    // and hide the tip.
    EXPECT_TRUE(RunsWithoutWindowLeak(cycle, 50));
    EXPECT_TRUE(RunsWithoutGdiObjectGrowth(cycle, 100));
}
} // namespace
