// Control animation: shared step timers, the blend of the frames step by
// step, the repaint limit of one tick, and the push button under a theme
// that asks for animation and under Office XP, which asks for none.
#include "ButtonTestSupport.h"
#include "Dib.h"
#include <cstdlib>

namespace
{
// A theme that answers 5 steps of 40 ms for every event.
class CAnimatingTheme : public CExtPaintManagerXP
{
public:
    const CExtAnimationParameters* GetAnimationParameters(int, CObject*, const CExtAnimationClient*,
                                                          LPARAM) const override
    {
        return &m_params;
    }
    CExtAnimationParameters m_params{5, 40};
};

class CAnimatingThemeScope
{
public:
    CAnimatingThemeScope() { g_PaintManagerHolder.Install(new CAnimatingTheme); }
    ~CAnimatingThemeScope() { g_PaintManagerHolder.InstallByClass(RUNTIME_CLASS(CExtPaintManagerXP)); }
    CAnimatingThemeScope(const CAnimatingThemeScope&) = delete;
    CAnimatingThemeScope& operator=(const CAnimatingThemeScope&) = delete;
};

// A site over a plain window of its own.
class CTestSite : public CExtAnimationSite
{
public:
    CTestSite()
    {
        m_hWnd = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 40, 20, NULL, NULL, NULL, NULL);
    }
    ~CTestSite() override
    {
        RemoveClients(0, -1, false);
        if (m_hWnd != NULL)
            ::DestroyWindow(m_hWnd);
    }
    HWND GetSiteWindow() const override { return m_hWnd; }
    HWND m_hWnd;
};

// A client whose picture is a plain colour and which counts its repaints
// and stops.
class CTestClient : public CExtAnimationClient
{
public:
    explicit CTestClient(int nDefaultStepTime = 40) : CExtAnimationClient(NULL, true, false, 0, nDefaultStepTime) {}
    void OnBeforeCapture(CDC* pDC, const RECT& rc, bool, int) override { pDC->FillSolidRect(&rc, m_clr); }
    void InvalidateRect() override
    {
        ++m_nInvalidates;
        CExtAnimationClient::InvalidateRect();
    }
    void OnStopped(int nEvent) override
    {
        ++m_nStops;
        CExtAnimationClient::OnStopped(nEvent);
    }
    // From black to white: the fade starts at the end capture.
    bool FadeBlackToWhite(int nEvent = 0)
    {
        m_clr = RGB(0, 0, 0);
        if (!CaptureStateFrame(true, nEvent))
            return false;
        m_clr = RGB(255, 255, 255);
        return CaptureStateFrame(false, nEvent);
    }
    COLORREF m_clr = RGB(0, 0, 0);
    int m_nInvalidates = 0;
    int m_nStops = 0;
};

// A client with steps of 60 ms whatever the theme says.
class CSlowClient : public CTestClient
{
public:
    int GetStepTime(int) const override { return 60; }
};

TEST(ControlAnimation, FadeBlendsTheEndFrameOverTheStartStepByStep)
{
    CAnimatingThemeScope theme;
    CTestSite site;
    CTestClient client;
    const RECT rc = {0, 0, 40, 20};
    client.SetRect(rc);
    ASSERT_TRUE(site.InsertClient(-1, &client));
    ASSERT_TRUE(client.FadeBlackToWhite());
    EXPECT_EQ(8700u, site.GetClientTimerId(&client));
    EXPECT_EQ(8700u, site.GetTimerIdForStepTime(40));

    // The alpha (step + 1) / 5 of full, and white over black shows it.
    const int expected[] = {51, 102, 153, 204, 255};
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(i, client.GetStep());
        EXPECT_EQ(expected[i], client.GetFrameAlpha());
        CTestDib dib(40, 20, RGB(9, 9, 9));
        ASSERT_TRUE(client.PaintFrame(dib.dc()));
        const COLORREF clr = dib.GetPixel(20, 10);
        EXPECT_LE(std::abs(GetRValue(clr) - expected[i]), 1);
        EXPECT_EQ(GetRValue(clr), GetGValue(clr));
        site.OnTimer(8700);
    }
    // The sixth tick finds the fade over: stopped, the timer released.
    EXPECT_FALSE(site.IsClientRunning(&client));
    EXPECT_EQ(0u, site.GetTimerIdForStepTime(40));
    EXPECT_EQ(1, client.m_nStops);
    CTestDib dib(40, 20);
    EXPECT_FALSE(client.PaintFrame(dib.dc()));
}

TEST(ControlAnimation, EqualStepTimesShareATimerAndOthersTakeTheNextId)
{
    CTestSite site;
    CAnimatingThemeScope theme;
    CTestClient a, b;
    const RECT rc = {0, 0, 10, 10};
    a.SetRect(rc);
    b.SetRect(rc);
    ASSERT_TRUE(site.InsertClient(-1, &a));
    ASSERT_TRUE(site.InsertClient(-1, &b));
    EXPECT_FALSE(site.InsertClient(-1, &a)); // registered already
    EXPECT_FALSE(site.InsertClient(5, NULL));
    ASSERT_TRUE(a.FadeBlackToWhite());
    ASSERT_TRUE(b.FadeBlackToWhite());
    EXPECT_EQ(8700u, site.GetClientTimerId(&a));
    EXPECT_EQ(8700u, site.GetClientTimerId(&b));
    CSlowClient slow;
    slow.SetRect(rc);
    ASSERT_TRUE(site.InsertClient(0, &slow));
    ASSERT_TRUE(slow.FadeBlackToWhite());
    EXPECT_EQ(8701u, site.GetClientTimerId(&slow));
    site.RemoveClients(0, 1, false);
    EXPECT_EQ(NULL, slow.GetSite());
    EXPECT_EQ(0u, site.GetTimerIdForStepTime(60));

    // Stopping one keeps the shared timer for the other.
    site.StopClient(&a);
    EXPECT_EQ(8700u, site.GetTimerIdForStepTime(40));
    site.StopClient(&b);
    EXPECT_EQ(0u, site.GetTimerIdForStepTime(40));

    // A start capture alone never starts a fade; it ends one.
    ASSERT_TRUE(a.FadeBlackToWhite());
    a.m_clr = RGB(0, 0, 0);
    ASSERT_TRUE(a.CaptureStateFrame(true, 0));
    EXPECT_FALSE(site.IsClientRunning(&a));
}

TEST(ControlAnimation, OneTickRepaintsElevenClientsAndStopsTheRest)
{
    CAnimatingThemeScope theme;
    CTestSite site;
    CTestClient clients[12];
    const RECT rc = {0, 0, 10, 10};
    for (CTestClient& c : clients)
    {
        c.SetRect(rc);
        ASSERT_TRUE(site.InsertClient(-1, &c));
        ASSERT_TRUE(c.FadeBlackToWhite());
        c.m_nInvalidates = c.m_nStops = 0;
    }
    site.OnTimer(8700);
    // Walking from the last registered: the first eleven met are repainted.
    for (int i = 1; i < 12; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(1, clients[i].m_nInvalidates);
        EXPECT_EQ(0, clients[i].m_nStops);
        EXPECT_EQ(1, clients[i].GetStep());
        EXPECT_TRUE(site.IsClientRunning(&clients[i]));
    }
    EXPECT_EQ(1, clients[0].m_nStops);
    EXPECT_FALSE(site.IsClientRunning(&clients[0]));
    // A timer the site does not use is ignored.
    site.OnTimer(8765);
    EXPECT_EQ(1, clients[1].GetStep());
}

TEST(ControlAnimation, TheTimerOfAHookedSiteWindowDrivesTheFade)
{
    CAnimatingThemeScope theme;
    CTestSite site;
    CTestClient client;
    const RECT rc = {0, 0, 10, 10};
    client.SetRect(rc);
    ASSERT_TRUE(site.InsertClient(-1, &client));
    ASSERT_TRUE(site.HookSiteWindow());
    ASSERT_TRUE(client.FadeBlackToWhite());
    EXPECT_TRUE(PumpTranslatedUntil([&] { return !site.IsClientRunning(&client); }, 2000));
    EXPECT_EQ(5, client.GetStep());
    EXPECT_EQ(1, client.m_nStops);
    site.UnhookSiteWindow();
}

TEST(ControlAnimation, ADestroyedClientLeavesItsSite)
{
    CAnimatingThemeScope theme;
    CTestSite site;
    {
        CTestClient client;
        const RECT rc = {0, 0, 10, 10};
        client.SetRect(rc);
        ASSERT_TRUE(site.InsertClient(-1, &client));
        ASSERT_TRUE(client.FadeBlackToWhite());
    }
    EXPECT_EQ(0, site.GetClientCount());
    EXPECT_EQ(0u, site.GetTimerIdForStepTime(40));
    site.OnTimer(8700); // nothing left to touch
}

// --- the push button ----------------------------------------------------------------------

class ButtonAnimationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dlg.Create(IDD_BUTTON_TEST));
        ::SetWindowPos(m_dlg.m_hWnd, HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        CRect rc;
        m_dlg.GetClientRect(&rc);
        rc.left = rc.right * 3 / 4;
        MoveMouseTo(ClientPointOnScreen(m_dlg.m_hWnd, rc));
        ASSERT_TRUE(MakeActive(m_dlg.m_hWnd, m_dlg.m_btnCancel.m_hWnd));
    }
    void TearDown() override
    {
        if (::GetKeyState(VK_LBUTTON) & 0x8000)
            SendMouseButton(MOUSEEVENTF_LEFTUP);
        PumpTranslatedFor(30);
        m_dlg.DestroyWindow();
        AfxDeleteTempObjects();
    }
    void HoverOver(CExtButton& btn)
    {
        CRect rc;
        btn.GetClientRect(&rc);
        MoveMouseTo(ClientPointOnScreen(btn.m_hWnd, rc));
        PumpTranslatedUntil([&] { return (btn.GetButtonState() & CExtButton::BS_STATE_HOVER) != 0; });
    }
    CButtonTestDlg m_dlg;
};

TEST_F(ButtonAnimationTest, OfficeXPStartsNoTimerAndCapturesNoFrames)
{
    CXPThemeScope theme;
    CExtButton& btn = m_dlg.m_btnNormal;
    HoverOver(btn);
    ASSERT_NE(0, btn.GetButtonState() & CExtButton::BS_STATE_HOVER);
    EXPECT_FALSE(btn.IsClientRunning(&btn));
    EXPECT_TRUE(btn.AreFramesEmpty());
    SendMouseButton(MOUSEEVENTF_LEFTDOWN);
    PumpTranslatedUntil([&] { return (btn.GetButtonState() & CExtButton::BS_STATE_PUSHED) != 0; });
    EXPECT_NE(0, btn.GetButtonState() & CExtButton::BS_STATE_PUSHED);
    EXPECT_FALSE(btn.IsClientRunning(&btn));
    EXPECT_TRUE(btn.AreFramesEmpty());
    EXPECT_EQ(0u, btn.GetTimerIdForStepTime(40));
}

TEST_F(ButtonAnimationTest, AThemeThatAsksForStepsFadesTheHoverOnTimer8700)
{
    CAnimatingThemeScope theme;
    CExtButton& btn = m_dlg.m_btnNormal;
    HoverOver(btn);
    ASSERT_NE(0, btn.GetButtonState() & CExtButton::BS_STATE_HOVER);
    EXPECT_EQ(8700u, btn.GetClientTimerId(&btn));
    EXPECT_FALSE(btn.AreFramesEmpty());
    EXPECT_EQ(CExtButton::ANIM_HOVER_ON, btn.GetEvent());
    // A second control with the same step time: the same id on its window.
    HoverOver(m_dlg.m_btnOk);
    EXPECT_EQ(8700u, m_dlg.m_btnOk.GetClientTimerId(&m_dlg.m_btnOk));
    // The fade runs out on its own: five ticks of 40 ms.
    EXPECT_TRUE(PumpTranslatedUntil([&] { return !m_dlg.m_btnOk.IsClientRunning(&m_dlg.m_btnOk); }, 2000));
    EXPECT_EQ(5, m_dlg.m_btnOk.GetStep());
}
} // namespace
