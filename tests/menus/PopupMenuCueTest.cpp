// Mnemonic underlines of the popup menu: a menu opened from the keyboard
// underlines at once, one opened with the mouse follows the system's
// setting until a key is pressed in it, and its sub-menus follow the
// sequence. Pictures printed before and after are compared row by row: the
// difference is one unbroken run under each underlined item and nothing
// else.
#include "PopupMenuTrackSupport.h"
#include "CueTestUtil.h"
#include "Dib.h"
#include <memory>

using namespace menutest;

namespace
{
std::unique_ptr<CTestDib> PrintMenu(CExtPopupMenuWnd* pMenu)
{
    RECT rc;
    ::GetClientRect(pMenu->GetSafeHwnd(), &rc);
    std::unique_ptr<CTestDib> dib(new CTestDib(rc.right, rc.bottom));
    ::SendMessageA(pMenu->GetSafeHwnd(), WM_PRINTCLIENT, (WPARAM)dib->GetSafeHdc(), PRF_CLIENT);
    return dib;
}

const UINT kBelow = 4;               // below the point, nothing selected: a mouse opening
const UINT kKeyboard = kBelow | 0x40; // TMF_SELECT_ANY: what keyboard openers ask for
} // namespace

TEST_F(PopupMenuTrackTest, MouseOpenedMenuUnderlinesAfterTheFirstKeyWhenTheSystemHidesThem)
{
    CCueSettingScope hidden(false);
    CTestMenu* pMenu = Open(kBelow);
    ASSERT_NE(nullptr, pMenu);
    EXPECT_FALSE(pMenu->AreUnderlinesShown());
    auto before = PrintMenu(pMenu);

    // A key that moves nothing: only the underlines change.
    Type({{VK_SHIFT, 0}});
    ASSERT_TRUE(CExtPopupMenuWnd::IsMenuTracking());
    EXPECT_TRUE(pMenu->AreUnderlinesShown());
    auto after = PrintMenu(pMenu);
    // The collapsed menu shows &Alpha, &Beta, &Sub and &Disabled: four
    // underlines, each one unbroken run on a row of its own, in item order.
    const std::vector<CueDiffRow> rows = DiffRows(*before, *after);
    ASSERT_EQ(4u, rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].x1 - rows[i].x0, rows[i].nCount) << "one run";
        EXPECT_GE(rows[i].nCount, 4);
        if (i > 0)
        {
            EXPECT_GT(rows[i].y - rows[i - 1].y, 10) << "a row of its own";
            EXPECT_EQ(rows[0].x0, rows[i].x0) << "under the first character of every item";
        }
    }
}

TEST_F(PopupMenuTrackTest, KeyboardOpenedMenuAndItsSubMenuUnderlineAtOnce)
{
    CCueSettingScope hidden(false);
    CTestMenu* pMenu = Open(kKeyboard);
    ASSERT_NE(nullptr, pMenu);
    EXPECT_TRUE(pMenu->AreUnderlinesShown());
    auto shown = PrintMenu(pMenu);
    // The same menu with the cue hidden, for comparison: the four runs.
    pMenu->m_bUnderlinesShown = false;
    auto hiddenPicture = PrintMenu(pMenu);
    EXPECT_EQ(4u, DiffRows(*hiddenPicture, *shown).size());
    pMenu->m_bUnderlinesShown = true;

    Type({{VK_DOWN, 0}, {VK_DOWN, 0}, {VK_RIGHT, 0}});
    CExtPopupMenuWnd* pSub = pMenu->GetInnermostMenu();
    ASSERT_NE(pMenu, pSub) << "the sub-menu opened";
    EXPECT_TRUE(pSub->AreUnderlinesShown());
}

TEST_F(PopupMenuTrackTest, MouseOpenedMenuUnderlinesWhenTheSystemShowsThem)
{
    CCueSettingScope shown(true);
    CTestMenu* pMenu = Open(kBelow);
    ASSERT_NE(nullptr, pMenu);
    EXPECT_TRUE(pMenu->AreUnderlinesShown());
}
