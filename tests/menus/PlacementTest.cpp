// Where a popup menu goes: one table through the fitting order (bottom,
// top, right, left, overlap, final shift, scroll areas) and the rule of the
// system menu, then one live menu near the bottom-right corner of the work
// area.
#include "MenuTestSupport.h"
#include "Pump.h"
#include "WndTestUtil.h"
#include <memory>

using namespace menutest;

namespace
{
// In is the input record of stat_CalcPlacement; each table row fills one, and every field it does
// not set stays zero.
typedef CExtPopupMenuWnd::PLACEMENT_t In;

// One row of the table: the fields from size to bRTL go into the input record, and the last three
// are the window rectangle, scroll flag and alignment the result must report.
struct PlacementCase
{
    const char* lpszName;
    SIZE size;
    POINT pt;
    RECT rcExclude;
    bool bExclude;
    int nAlign;
    bool bSubMenu;
    bool bRTL;
    RECT rcExpected;
    bool bScroll;
    int nAlignUsed;
};

// Area 1000 x 800, shadow 4, top border 1: m = 5.
const RECT kArea = {0, 0, 1000, 800};

// Each case runs stat_CalcPlacement on a 200 x 300 menu in kArea with shadow 4 and top border 1,
// so m = 5. For example, in the second row the point's y of 600 puts the bottom edge at 605 and
// the top 300 higher, at 305.
TEST(PopupMenuPlacement, FittingOrderTable)
{
    const SIZE s = {200, 300};
    // Traced examples: at y 798 the bottom edge would be 803, past 800, so the menu ends at 800
    // and starts at 500. The scroll row is 900 high, taller than the area's 800, so it is cut to 0
    // to 800 and flagged to scroll. The bad-alignment row sends 9 and expects 0 back.
    const PlacementCase cases[] = {
        {"system menu: corner at the point", s, {100, 100}, {100, 100, 100, 100}, true, 4, false, false,
         {100, 100, 300, 400}, false, 4},
        {"bottom: bottom edge m below the point", s, {100, 600}, {100, 600, 100, 600}, true, 4, false, false,
         {100, 305, 300, 605}, false, 4},
        {"bottom: still too low, ends at the area's bottom", s, {100, 798}, {100, 798, 100, 798}, true, 4, false,
         false, {100, 500, 300, 800}, false, 4},
        {"bottom without exclusion: up by its own height", s, {100, 600}, {0, 0, 0, 0}, false, 0, false, false,
         {100, 300, 300, 600}, false, 0},
        {"top: down to the area's top, no room above the opener", s, {100, 50}, {100, 50, 150, 70}, true, 6, false,
         false, {100, 0, 300, 300}, false, 6},
        {"right: left to end at the area's right", s, {900, 100}, {900, 100, 900, 100}, true, 4, false, false,
         {800, 100, 1000, 400}, false, 4},
        {"right without exclusion: left by its own width", s, {900, 100}, {0, 0, 0, 0}, false, 0, false, false,
         {700, 100, 900, 400}, false, 0},
        {"sub-menu right: to the other side of its opener", s, {900, 100}, {700, 100, 900, 120}, true, 0, true,
         false, {500, 100, 700, 400}, false, 0},
        {"sub-menu left: to the other side of its opener", s, {100, 100}, {100, 100, 300, 120}, true, 3, true, false,
         {300, 100, 500, 400}, false, 3},
        {"left: right to the area's left", s, {50, 100}, {50, 100, 150, 120}, true, 3, false, false,
         {0, 100, 200, 400}, false, 3},
        {"overlap: no room below switches alignment 4 to 3", s, {500, 600}, {500, 600, 600, 700}, true, 4, false,
         false, {300, 405, 500, 705}, false, 3},
        {"final shift: a wide opener sends the sub-menu back past the right", s, {850, 100}, {150, 100, 850, 120},
         true, 0, true, false, {800, 100, 1000, 400}, false, 0},
        {"scroll: taller than the area", {200, 900}, {100, 100}, {100, 100, 100, 100}, true, 4, false, false,
         {100, 0, 300, 800}, true, 4},
        {"alignment 1: right of the rectangle", s, {0, 0}, {100, 100, 300, 120}, true, 1, false, false,
         {300, 100, 500, 400}, false, 1},
        {"alignment 2: centred on the point", s, {500, 100}, {497, 97, 503, 103}, true, 2, false, false,
         {400, 100, 600, 400}, false, 2},
        {"alignment 5: centred vertically, then the top", s, {500, 100}, {497, 97, 503, 103}, true, 5, false,
         false, {500, 0, 700, 300}, false, 5},
        {"right to left: the right edge n right of the rectangle", s, {500, 120}, {500, 100, 600, 120}, true, 4,
         false, true, {404, 120, 604, 420}, false, 4},
        {"bad alignment counts as 0", s, {100, 100}, {0, 0, 10, 10}, true, 9, false, false, {100, 100, 300, 400},
         false, 0},
    };
    for (const PlacementCase& c : cases)
    {
        SCOPED_TRACE(c.lpszName);
        // Zero-initialised, so that each case starts from the same empty record.
        In in = {};
        in.m_size = c.size;
        in.m_pt = c.pt;
        in.m_rcExclude = c.rcExclude;
        in.m_bExclude = c.bExclude;
        in.m_nAlign = c.nAlign;
        in.m_rcArea = kArea;
        // Shadow 4 plus top border 1 give the m of 5 that the expected rectangles use.
        in.m_nShadow = 4;
        in.m_nTopBorder = 1;
        in.m_bSubMenu = c.bSubMenu;
        in.m_bRTL = c.bRTL;
        const CExtPopupMenuWnd::PLACEMENT_RESULT_t out = CExtPopupMenuWnd::stat_CalcPlacement(in);
        EXPECT_EQ(CRect(c.rcExpected), CRect(out.m_rcWnd));
        EXPECT_EQ(c.bScroll, out.m_bScroll);
        EXPECT_EQ(c.nAlignUsed, out.m_nAlign);
    }
}

// The live menu near the bottom-right corner opens upwards, its bottom edge
// m pixels below the point, and ends at the work area's right edge.
TEST(PopupMenuPlacement, LiveMenuNearTheBottomRightOfTheWorkArea)
{
    CWnd wnd;
    ASSERT_TRUE(CreateTestPopup(wnd, "Placement receiver"));
    // The profile makes this window the menu's command receiver; it is deleted at the end.
    ASSERT_TRUE(g_CommandManagerHolder->AddProfile(kProfile, wnd.GetSafeHwnd()));
    const int nOldAnim = CExtPopupMenuWnd::g_nMenuAnimationType;
    // Animation is off for this test; the old option is put back before the window goes.
    CExtPopupMenuWnd::g_nMenuAnimationType = 0;
    CMenu menu;
    menu.Attach(BuildMenu({{101, "&One"}, {102, "&Two"}, {103, "T&hree"}}));
    CTestMenu* pMenu = new CTestMenu;
    pMenu->CreatePopupMenu(wnd.GetSafeHwnd());
    ASSERT_TRUE(pMenu->UpdateFromMenu(wnd.GetSafeHwnd(), &menu, false));
    RECT rcWork;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    // Five pixels inside the work area's bottom-right corner, leaving the menu too little room
    // below or to the right.
    const POINT pt = {rcWork.right - 5, rcWork.bottom - 5};
    // An empty exclusion rectangle at the point, as in the table's point-only rows.
    const RECT rcExclude = {pt.x, pt.y, pt.x, pt.y};
    ASSERT_TRUE(pMenu->TrackPopupMenu(4, pt.x, pt.y, &rcExclude));
    RECT rcBorder = {0, 0, 0, 0};
    pMenu->PmBridge_GetPM()->GetMenuBorderMetrics(rcBorder, pMenu);
    // m comes from the live paint manager's shadow and top border rather than the table's fixed 5,
    // so the check follows whatever metrics the current theme has.
    const int m = pMenu->GetShadowSize() + rcBorder.top;
    const CSize size = pMenu->CalcMenuWindowSize();
    CRect rc;
    ::GetWindowRect(pMenu->GetSafeHwnd(), &rc);
    EXPECT_TRUE(::IsWindowVisible(pMenu->GetSafeHwnd()));
    // The window keeps its full calculated size while it is moved to fit.
    EXPECT_EQ(size, rc.Size());
    EXPECT_EQ(rcWork.right, rc.right);
    // It opened upwards: the bottom edge sits m below the point, as in the table's bottom rows.
    EXPECT_EQ(pt.y + m, rc.bottom);
    // Tracking is cancelled before the receiver window is destroyed; then the option and the
    // profile are restored.
    CExtPopupMenuWnd::CancelMenuTracking();
    CExtPopupMenuWnd::g_nMenuAnimationType = nOldAnim;
    wnd.DestroyWindow();
    g_CommandManagerHolder->DeleteProfile(kProfile, true);
}
} // namespace
