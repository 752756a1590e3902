// Push buttons and tab strips hand their tip texts to the kit's shared
// screen-tip window when the mouse comes over them.
#include "ButtonTestSupport.h"
#include "TabTestSupport.h"
#include "menus/PopupMenuTipWnd.h"

namespace
{
// True only while the shared tip is shown, is owned by hWndOwner and carries lpszText; any one of
// the three failing gives false.
bool TipShows(HWND hWndOwner, const char* lpszText)
{
    const CExtPopupMenuTipWnd& tip = CExtPopupMenuTipWnd::GetShared();
    return tip.IsTipShown() && tip.GetOwnerHwnd() == hWndOwner && tip.GetText() == lpszText;
}

// Short delays for the length of a test; the tip hidden at its end.
class CQuickTipScope
{
public:
    // The tip window is shared by every test, so the 10 ms delay is put back to TIP_DELAY_SHOW and
    // any shown tip is hidden when the scope ends.
    CQuickTipScope() { CExtPopupMenuTipWnd::GetShared().m_nDelayShow = 10; }
    ~CQuickTipScope()
    {
        CExtPopupMenuTipWnd& tip = CExtPopupMenuTipWnd::GetShared();
        tip.HideTip();
        tip.m_nDelayShow = CExtPopupMenuTipWnd::TIP_DELAY_SHOW;
    }
};

class SharedTipButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dlg.Create(IDD_BUTTON_TEST));
        ::SetWindowPos(m_dlg.m_hWnd, HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        PumpTranslatedFor(50);
    }
    void TearDown() override
    {
        // The mouse is parked far below the dialog so that no hover, and so no tip, is left on a
        // window the next test might reuse.
        MoveMouseTo(POINT{5, 1000});
        PumpTranslatedFor(30);
        if (m_dlg.m_hWnd != NULL)
            m_dlg.DestroyWindow();
        AfxDeleteTempObjects();
    }
    static POINT CentreOf(CExtButton& btn)
    {
        CRect rc;
        btn.GetClientRect(&rc);
        return ClientPointOnScreen(btn.m_hWnd, rc);
    }

    CXPThemeScope m_theme;
    CQuickTipScope m_tip;
    CButtonTestDlg m_dlg;
};

TEST_F(SharedTipButtonTest, HoverShowsTheTooltipTextBelowTheButton)
{
    m_dlg.m_btnNormal.SetTooltipText("Does the normal thing");
    // This text is set but its tooltip left inactive, so hovering OK must show nothing.
    m_dlg.m_btnOk.SetTooltipText("Not active", false);
    // The focus goes to Cancel, away from the hovered button, so the tip comes from the mouse
    // alone.
    ASSERT_TRUE(MakeActive(m_dlg.m_hWnd, m_dlg.m_btnCancel.m_hWnd));
    MoveMouseTo(CentreOf(m_dlg.m_btnNormal));
    ASSERT_TRUE(PumpTranslatedUntil([&]() { return TipShows(m_dlg.m_btnNormal.m_hWnd, "Does the normal thing"); }));
    CRect rcButton, rcTip;
    m_dlg.m_btnNormal.GetWindowRect(&rcButton);
    ::GetWindowRect(CExtPopupMenuTipWnd::GetShared().GetSafeHwnd(), &rcTip);
    EXPECT_EQ(rcButton.left, rcTip.left);
    // The tip starts at the button's left edge, 2 pixels below its bottom.
    EXPECT_EQ(rcButton.bottom + 2, rcTip.top);
    // Leaving the button hides it; an inactive tooltip or a button without
    // text shows none.
    MoveMouseTo(CentreOf(m_dlg.m_btnOk));
    EXPECT_TRUE(PumpTranslatedUntil([]() { return !CExtPopupMenuTipWnd::GetShared().IsTipShown(); }));
    MoveMouseTo(CentreOf(m_dlg.m_btnCancel));
    // The 200 ms is far longer than the 10 ms delay: a tip for Cancel, which has no text, would
    // have shown by now.
    PumpTranslatedFor(200);
    EXPECT_FALSE(CExtPopupMenuTipWnd::GetShared().IsTipShown());
}

class SharedTipTabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const RECT rc = {0, 0, 400, 40};
        ASSERT_TRUE(m_tab.Create(m_host.Wnd(), rc, 256, WS_CHILD | WS_VISIBLE, 0));
        m_tab.ItemInsert("First");
        m_tab.ItemInsert("Second");
        m_tab.ItemGet(1)->TooltipTextSet("The second page");
        m_tab.UpdateTabWnd(true);
        ASSERT_TRUE(MakeActive(m_host.m_hWnd));
        PumpPending();
    }
    void TearDown() override { tabtest::MouseTo(POINT{5, 1000}); }
    POINT ScreenOfItem(int i)
    {
        return tabtest::ClientToScreenPt(m_tab.m_hWnd, tabtest::CentreOf(m_tab.ItemGetClientRect(i)));
    }

    CQuickTipScope m_tip;
    // Members are destroyed in reverse order: the strip goes before its host window, and the tip
    // scope hides the tip last.
    tabtest::CStripHost m_host{400, 40, 100, 100};
    CExtTabWnd m_tab;
};

TEST_F(SharedTipTabTest, AnItemWithATooltipShowsItAtItsBox)
{
    tabtest::MouseTo(ScreenOfItem(1));
    ASSERT_TRUE(PumpUntil([&]() { return TipShows(m_tab.m_hWnd, "The second page"); }, 2000));
    // Below the item's box made 4 pixels larger on every side.
    RECT rcItem = m_tab.ItemGetClientRect(1);
    ::MapWindowPoints(m_tab.m_hWnd, NULL, (POINT*)&rcItem, 2);
    CRect rcTip;
    ::GetWindowRect(CExtPopupMenuTipWnd::GetShared().GetSafeHwnd(), &rcTip);
    EXPECT_EQ(rcItem.left - 4, rcTip.left);
    // For an item box whose screen left is 150 and bottom 130, the tip's left is 146 and its top
    // 136.
    EXPECT_EQ(rcItem.bottom + 4 + 2, rcTip.top);
    // An item with neither a tooltip nor a shortened text hides it.
    tabtest::MouseTo(ScreenOfItem(0));
    // Once no tip is pending, 100 ms more lets a late one appear before the check.
    EXPECT_TRUE(PumpUntil([]() { return !CExtPopupMenuTipWnd::GetShared().IsTipPending(); }, 1000));
    PumpPending(100);
    EXPECT_FALSE(CExtPopupMenuTipWnd::GetShared().IsTipShown());
}
} // namespace
