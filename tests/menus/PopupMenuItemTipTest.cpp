// Screen tips of menu items: with g_bMenuShowTips the tip text of the item
// under the pointer appears in the shared tip window below the item, while
// the menu is open; it goes when the pointer moves on or the menu closes.
#include "PopupMenuTrackSupport.h"
#include "menus/PopupMenuTipWnd.h"

using namespace menutest;

namespace
{
class PopupMenuItemTip : public PopupMenuTrackTest
{
protected:
    void SetUp() override
    {
        PopupMenuTrackTest::SetUp();
        CExtPopupMenuTipWnd& tip = CExtPopupMenuTipWnd::GetShared();
        m_nOldDelay = tip.m_nDelayShow;
        tip.m_nDelayShow = 50;
    }
    void TearDown() override
    {
        CExtPopupMenuWnd::g_bMenuShowTips = true;
        CExtPopupMenuTipWnd::GetShared().HideTip();
        CExtPopupMenuTipWnd::GetShared().m_nDelayShow = m_nOldDelay;
        PopupMenuTrackTest::TearDown();
    }
    // 0 &One (with a tip), 1 &Two (none), 2 &Sub > (with a tip).
    CExtPopupMenuWnd* OpenWithTips()
    {
        CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
        pMenu->CreatePopupMenu(m_hWnd);
        pMenu->ItemInsert(301, -1, "&One");
        pMenu->ItemInsert(302, -1, "&Two");
        pMenu->ItemInsert((UINT)-1, -1, "&Sub");
        pMenu->ItemGetPopup(2)->ItemInsert(303, -1, "&Inner");
        pMenu->ItemGetInfo(0).m_sTipText = "The first command";
        pMenu->ItemGetInfo(2).m_sTipText = "More commands";
        return TrackAtCorner(pMenu, 4 | kNoCmdUI) ? pMenu : NULL;
    }
    void HoverItem(CExtPopupMenuWnd* pMenu, int nIndex)
    {
        CRect rc = pMenu->GetItemRect(nIndex);
        ::MapWindowPoints(pMenu->GetSafeHwnd(), NULL, (POINT*)&rc, 2);
        MoveMouseTo(rc.CenterPoint());
        EXPECT_TRUE(PumpUntil([&]() { return pMenu->m_nCurIndex == nIndex; }, 2000));
    }

    UINT m_nOldDelay = 0;
};

TEST_F(PopupMenuItemTip, TipOfTheItemUnderThePointer)
{
    CExtPopupMenuWnd* pMenu = OpenWithTips();
    ASSERT_TRUE(pMenu != NULL);
    CExtPopupMenuTipWnd& tip = CExtPopupMenuTipWnd::GetShared();
    HoverItem(pMenu, 0);
    ASSERT_TRUE(PumpUntil([&]() { return tip.IsTipShown(); }, 3000));
    EXPECT_STREQ("The first command", tip.GetText());
    EXPECT_EQ(pMenu->GetSafeHwnd(), tip.GetOwnerHwnd());
    CRect rcItem = pMenu->GetItemRect(0), rcTip;
    ::MapWindowPoints(pMenu->GetSafeHwnd(), NULL, (POINT*)&rcItem, 2);
    ::GetWindowRect(tip.GetSafeHwnd(), &rcTip);
    EXPECT_GE(rcTip.top, rcItem.bottom);
    // An item without a tip text takes the tip away at once.
    HoverItem(pMenu, 1);
    EXPECT_FALSE(tip.IsTipPending());
    EXPECT_FALSE(tip.IsTipShown());
    // The tip of a sub-menu item gives way when its sub-menu opens.
    HoverItem(pMenu, 2);
    ASSERT_TRUE(PumpUntil([&]() { return tip.IsTipShown(); }, 3000));
    EXPECT_STREQ("More commands", tip.GetText());
    EXPECT_TRUE(PumpUntil([&]() { return pMenu->ItemGetPopup(2)->GetSafeHwnd() != NULL; }, 3000));
    EXPECT_FALSE(tip.IsTipShown());
    WaitAnimationDone(); // the sub-menu's opening swallows the pointer
    // Closing the menu hides the tip of its item.
    HoverItem(pMenu, 0);
    ASSERT_TRUE(PumpUntil([&]() { return tip.IsTipShown(); }, 3000));
    CExtPopupMenuWnd::CancelMenuTracking();
    PumpPending();
    EXPECT_FALSE(tip.IsTipShown());
    EXPECT_FALSE(tip.IsTipPending());
}

TEST_F(PopupMenuItemTip, NoTipsWhenSwitchedOff)
{
    CExtPopupMenuWnd::g_bMenuShowTips = false;
    CExtPopupMenuWnd* pMenu = OpenWithTips();
    ASSERT_TRUE(pMenu != NULL);
    HoverItem(pMenu, 0);
    EXPECT_FALSE(CExtPopupMenuTipWnd::GetShared().IsTipPending());
}
} // namespace
