// CMenu: building and querying menus, loading them from resources and
// templates, ownership of the handle, and the menus of a window.
#include <gtest/gtest.h>
#include "Framework.h"
#include "GdiLeak.h"
#include "GdiTestsRes.h"
#include "Pump.h"
#include <vector>

namespace
{
enum
{
    // The command identifiers of the built menus count up from 100.
    ID_NEW = 100,
    ID_OPEN,
    ID_SAVE,
    ID_SMALL,
    ID_MEDIUM,
    ID_LARGE,
    ID_INNER
};

// File menu: New, Open, separator, Size (Small, Medium, Large), Save.
void BuildFileMenu(CMenu& menu, CMenu& sizes)
{
    // The built menu holds New at position 0, Open at 1, the separator at 2, the Size sub-menu at
    // 3 and Save at 4. A failed ASSERT here returns only from this helper, not from the calling
    // test.
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(sizes.CreatePopupMenu());
    ASSERT_TRUE(sizes.AppendMenu(MF_STRING, ID_SMALL, "Small"));
    ASSERT_TRUE(sizes.AppendMenu(MF_STRING, ID_MEDIUM, "Medium"));
    ASSERT_TRUE(sizes.AppendMenu(MF_STRING, ID_LARGE, "Large"));
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, ID_NEW, "&New"));
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, ID_OPEN, "&Open..."));
    ASSERT_TRUE(menu.AppendMenu(MF_SEPARATOR));
    ASSERT_TRUE(menu.AppendMenu(MF_POPUP, (UINT_PTR)sizes.Detach(), "Si&ze"));   // the menu owns it now
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, ID_SAVE, "&Save"));
}

// A standard menu template: header, then items with UTF-16 texts.
class CMenuTemplate
{
public:
    // The two zero words form the template header.
    CMenuTemplate() { Word(0), Word(0); }
    // A popup item carries its flags and text but no identifier word. MF_END marks the last item
    // of its level.
    void Popup(const char* pszText, bool bLast) { Word((WORD)(MF_POPUP | (bLast ? MF_END : 0))), Text(pszText); }
    // A plain item is written as a flags word, an identifier word and its text.
    void Item(UINT nID, const char* pszText, WORD wFlags = 0) { Word(wFlags), Word((WORD)nID), Text(pszText); }
    // The pointer points into m_words and stays valid only until the next item is appended.
    const void* Data() const { return m_words.data(); }

private:
    void Word(WORD w) { m_words.push_back(w); }
    void Text(const char* psz)
    {
        while (*psz != '\0')
            Word((WORD)(unsigned char)*psz++);
        Word(0);
    }
    std::vector<WORD> m_words;
};
} // namespace

TEST(MenuBuild, ItemsCanBeQueriedByCommandAndByPosition)
{
    CMenu menu, sizes;
    BuildFileMenu(menu, sizes);
    EXPECT_EQ(5u, menu.GetMenuItemCount());
    EXPECT_EQ((UINT)ID_OPEN, menu.GetMenuItemID(1));
    EXPECT_EQ(0u, menu.GetMenuItemID(2)) << "separator";
    EXPECT_EQ((UINT)-1, menu.GetMenuItemID(3)) << "sub-menu";

    CString str;
    // GetMenuString answers the length without the terminator: "&Open..." has 8 characters.
    EXPECT_EQ(8, menu.GetMenuString(ID_OPEN, str, MF_BYCOMMAND));
    EXPECT_EQ(CString("&Open..."), str);
    EXPECT_EQ(5, menu.GetMenuString(3, str, MF_BYPOSITION));
    EXPECT_EQ(CString("Si&ze"), str);
    // An unknown command answers 0 and leaves the string empty.
    EXPECT_EQ(0, menu.GetMenuString(999, str, MF_BYCOMMAND));
    EXPECT_TRUE(str.IsEmpty());
    char szShort[4];
    // A 4-byte buffer takes 3 characters plus the terminator.
    EXPECT_EQ(3, menu.GetMenuString(ID_OPEN, szShort, sizeof(szShort), MF_BYCOMMAND));
    EXPECT_STREQ("&Op", szShort) << "cut to the buffer";

    CMenu* pSizes = menu.GetSubMenu(3);
    ASSERT_NE(nullptr, pSizes);
    EXPECT_EQ(3u, pSizes->GetMenuItemCount());
    EXPECT_EQ(nullptr, menu.GetSubMenu(1)) << "not a pop-up item";
    // Searching by command finds items of sub-menus too.
    EXPECT_EQ(5, menu.GetMenuString(ID_LARGE, str, MF_BYCOMMAND));
    // A plain, enabled, unchecked string item has state 0. A missing item answers (UINT)-1.
    EXPECT_EQ(0u, menu.GetMenuState(ID_LARGE, MF_BYCOMMAND));
    EXPECT_EQ((UINT)-1, menu.GetMenuState(999, MF_BYCOMMAND));
    const UINT nPopupState = menu.GetMenuState(3, MF_BYPOSITION);
    EXPECT_EQ((UINT)MF_POPUP, nPopupState & MF_POPUP);
    EXPECT_EQ(3u, (nPopupState >> 8) & 0xFF) << "a sub-menu's state carries its item count";

    MENUITEMINFO mii = {};
    mii.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
    // TRUE selects the item by position, so 3 is the Size sub-menu.
    ASSERT_TRUE(menu.GetMenuItemInfo(3, &mii, TRUE));
    EXPECT_EQ(pSizes->m_hMenu, mii.hSubMenu);
    mii.fMask = MIIM_STRING;
    mii.dwTypeData = const_cast<LPSTR>("&Open file...");
    // ID_OPEN is taken as a command here. Only the text changes, since MIIM_STRING is the only
    // mask bit set.
    ASSERT_TRUE(menu.SetMenuItemInfo(ID_OPEN, &mii));
    menu.GetMenuString(ID_OPEN, str, MF_BYCOMMAND);
    EXPECT_EQ(CString("&Open file..."), str);
}

TEST(MenuBuild, ChecksEnablesRadioGroupsAndTheDefaultItem)
{
    CMenu menu, sizes;
    BuildFileMenu(menu, sizes);

    // CheckMenuItem and EnableMenuItem answer the state the item had before the call, or (UINT)-1
    // if the item is missing.
    EXPECT_EQ((UINT)MF_UNCHECKED, menu.CheckMenuItem(ID_NEW, MF_CHECKED));
    EXPECT_EQ((UINT)MF_CHECKED, menu.CheckMenuItem(ID_NEW, MF_UNCHECKED)) << "answers the previous state";
    EXPECT_EQ((UINT)-1, menu.CheckMenuItem(999, MF_CHECKED));
    EXPECT_EQ((UINT)MF_ENABLED, menu.EnableMenuItem(ID_SAVE, MF_GRAYED));
    EXPECT_EQ((UINT)MF_GRAYED, menu.GetMenuState(ID_SAVE, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
    EXPECT_EQ((UINT)MF_GRAYED, menu.EnableMenuItem(ID_SAVE, MF_ENABLED));

    // The calls go through the top menu by command and reach the Size sub-menu. The second call
    // moves the check from Medium to Large and clears the others in the range.
    ASSERT_TRUE(menu.CheckMenuRadioItem(ID_SMALL, ID_LARGE, ID_MEDIUM, MF_BYCOMMAND));
    ASSERT_TRUE(menu.CheckMenuRadioItem(ID_SMALL, ID_LARGE, ID_LARGE, MF_BYCOMMAND));
    for (UINT nID : {ID_SMALL, ID_MEDIUM})
        EXPECT_EQ(0u, menu.GetMenuState(nID, MF_BYCOMMAND) & MF_CHECKED) << nID;
    MENUITEMINFO mii = {};
    mii.fMask = MIIM_FTYPE | MIIM_STATE;
    ASSERT_TRUE(menu.GetSubMenu(3)->GetMenuItemInfo(ID_LARGE, &mii));
    EXPECT_TRUE(mii.fType & MFT_RADIOCHECK);
    EXPECT_TRUE(mii.fState & MFS_CHECKED);

    // With no default item set, GetDefaultItem answers (UINT)-1.
    EXPECT_EQ((UINT)-1, menu.GetDefaultItem(0));
    ASSERT_TRUE(menu.SetDefaultItem(ID_OPEN));
    EXPECT_EQ((UINT)ID_OPEN, menu.GetDefaultItem(0));
    // TRUE asks for a position, and Open is at position 1.
    EXPECT_EQ(1u, menu.GetDefaultItem(0, TRUE));
    // (UINT)-1 clears the default item.
    ASSERT_TRUE(menu.SetDefaultItem((UINT)-1));
    EXPECT_EQ((UINT)-1, menu.GetDefaultItem(0));
}

TEST(MenuBuild, InsertModifyRemoveAndDeleteItems)
{
    CMenu menu, sizes;
    BuildFileMenu(menu, sizes);

    // Inserting at position 0 shifts every item down one place. After the insert before Save, Size
    // is at 4 and Save at 6, and appending the eighth item puts it at position 7.
    ASSERT_TRUE(menu.InsertMenu(0, MF_BYPOSITION | MF_STRING, ID_INNER, "First"));
    EXPECT_EQ((UINT)ID_INNER, menu.GetMenuItemID(0));
    ASSERT_TRUE(menu.InsertMenu(ID_SAVE, MF_BYCOMMAND | MF_STRING, ID_INNER + 1, "Before Save"));
    EXPECT_EQ((UINT)ID_INNER + 1, menu.GetMenuItemID(5));
    MENUITEMINFO mii = {};
    mii.fMask = MIIM_ID | MIIM_STRING;
    mii.wID = ID_INNER + 2;
    mii.dwTypeData = const_cast<LPSTR>("Last");
    ASSERT_TRUE(menu.InsertMenuItem(menu.GetMenuItemCount(), &mii, TRUE));
    EXPECT_EQ(8u, menu.GetMenuItemCount());

    // ModifyMenu replaces both the text and the identifier of the item.
    ASSERT_TRUE(menu.ModifyMenu(ID_INNER, MF_BYCOMMAND | MF_STRING, ID_INNER + 3, "Changed"));
    CString str;
    menu.GetMenuString(0, str, MF_BYPOSITION);
    EXPECT_EQ(CString("Changed"), str);
    EXPECT_EQ((UINT)ID_INNER + 3, menu.GetMenuItemID(0));

    // RemoveMenu keeps the sub-menu alive, DeleteMenu destroys it.
    const int nSizesPos = 4;
    // Position 4 follows from the shift: the first insert moved Size from 3 to 4.
    HMENU hSizes = menu.GetSubMenu(nSizesPos)->m_hMenu;
    ASSERT_TRUE(menu.RemoveMenu(nSizesPos, MF_BYPOSITION));
    EXPECT_TRUE(::IsMenu(hSizes));
    ASSERT_TRUE(menu.InsertMenu(nSizesPos, MF_BYPOSITION | MF_POPUP, (UINT_PTR)hSizes, "Size again"));
    ASSERT_TRUE(menu.DeleteMenu(nSizesPos, MF_BYPOSITION));
    EXPECT_FALSE(::IsMenu(hSizes));
    EXPECT_FALSE(menu.DeleteMenu(999, MF_BYCOMMAND));
    // Of the 8 items, only the deleted Size sub-menu is gone, which leaves 7.
    EXPECT_EQ(7u, menu.GetMenuItemCount());

    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap(8, 8, 1, 1, NULL));
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, ID_INNER + 4, &bmp));
    mii.fMask = MIIM_FTYPE | MIIM_BITMAP;
    ASSERT_TRUE(menu.GetMenuItemInfo(ID_INNER + 4, &mii));
    // The test accepts either form a bitmap item can be reported in: the MFT_BITMAP type or the
    // hbmpItem field.
    EXPECT_TRUE((mii.fType & MFT_BITMAP) != 0 || mii.hbmpItem == (HBITMAP)bmp.m_hObject);
    // The item is removed while bmp still exists, so the menu no longer refers to the bitmap when
    // bmp is destroyed.
    menu.DeleteMenu(ID_INNER + 4, MF_BYCOMMAND);
}

TEST(MenuBuild, OwnershipOfTheMenuHandle)
{
    HMENU hOwned;
    HMENU hDetached;
    {
        CMenu owned;
        ASSERT_TRUE(owned.CreateMenu());
        EXPECT_FALSE(owned.CreatePopupMenu()) << "already holds a menu";
        // The wrapper converts to its HMENU.
        hOwned = owned;
        EXPECT_EQ(&owned, CMenu::FromHandlePermanent(hOwned));
        EXPECT_EQ(&owned, CMenu::FromHandle(hOwned));
        CMenu detached;
        ASSERT_TRUE(detached.CreatePopupMenu());
        hDetached = detached.Detach();
        // A detached handle leaves the permanent map, so only a temporary can answer it
        // afterwards.
        EXPECT_EQ(nullptr, CMenu::FromHandlePermanent(hDetached));
    }
    EXPECT_FALSE(::IsMenu(hOwned));
    ASSERT_TRUE(::IsMenu(hDetached));

    CMenu* pTemp = CMenu::FromHandle(hDetached);
    ASSERT_NE(nullptr, pTemp);
    EXPECT_EQ(pTemp, CMenu::FromHandle(hDetached));
    AfxDeleteTempObjects();
    EXPECT_TRUE(::IsMenu(hDetached)) << "a temporary never destroys its menu";

    CMenu owner;
    // A brush handle is not a menu, so Attach refuses it.
    EXPECT_FALSE(owner.Attach((HMENU)::GetStockObject(WHITE_BRUSH))) << "not a menu";
    ASSERT_TRUE(owner.Attach(hDetached));
    EXPECT_TRUE(owner.DestroyMenu());
    EXPECT_FALSE(::IsMenu(hDetached));
    // After DestroyMenu the wrapper is empty. A second destroy fails and queries answer (UINT)-1.
    EXPECT_FALSE(owner.DestroyMenu());
    EXPECT_EQ(NULL, owner.GetSafeHmenu());
    EXPECT_EQ((UINT)-1, owner.GetMenuItemCount());
}

TEST(MenuLoad, FromResourceByIdentifierAndByName)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_GDITEST_MENU));
    ASSERT_EQ(2u, menu.GetMenuItemCount());
    CMenu* pFile = menu.GetSubMenu(0);
    ASSERT_NE(nullptr, pFile);
    EXPECT_EQ(5u, pFile->GetMenuItemCount());
    CString str;
    pFile->GetMenuString(ID_GDITEST_OPEN, str, MF_BYCOMMAND);
    EXPECT_EQ(CString("&Open...\tCtrl+O"), str);
    // GetMenuState on the top menu finds the commands by command identifier even though they sit
    // inside its sub-menus.
    EXPECT_EQ((UINT)MF_GRAYED, menu.GetMenuState(ID_GDITEST_SAVE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ((UINT)MF_CHECKED, menu.GetMenuState(ID_GDITEST_RECENT_A, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(0u, pFile->GetMenuItemID(2)) << "separator";
    ASSERT_NE(nullptr, pFile->GetSubMenu(3));
    EXPECT_EQ((UINT)ID_GDITEST_RECENT_B, pFile->GetSubMenu(3)->GetMenuItemID(1));

    CMenu byName;
    ASSERT_TRUE(byName.LoadMenu("GDITEST_MENU_BY_NAME"));
    EXPECT_EQ(1u, byName.GetMenuItemCount());
    EXPECT_EQ((UINT)ID_GDITEST_ABOUT, byName.GetMenuItemID(0));

    CMenu missing;
    // Both a missing identifier and a missing name fail and leave m_hMenu NULL.
    EXPECT_FALSE(missing.LoadMenu(IDR_GDITEST_MENU + 500));
    EXPECT_FALSE(missing.LoadMenu("NO_SUCH_MENU"));
    EXPECT_EQ(NULL, missing.m_hMenu);
}

TEST(MenuLoad, FromATemplateInMemory)
{
    CMenuTemplate tpl;
    // The Edit popup is the only, and so the last, top-level item. The MF_END on Paste closes the
    // popup's own list.
    tpl.Popup("&Edit", true);
    tpl.Item(ID_NEW, "Cu&t");
    tpl.Item(ID_OPEN, "&Copy", MF_GRAYED);
    tpl.Item(0, "");   // separator: no flags, no identifier, empty text
    tpl.Item(ID_SAVE, "&Paste", MF_END);

    CMenu menu;
    ASSERT_TRUE(menu.LoadMenuIndirect(tpl.Data()));
    ASSERT_EQ(1u, menu.GetMenuItemCount());
    CMenu* pEdit = menu.GetSubMenu(0);
    ASSERT_NE(nullptr, pEdit);
    ASSERT_EQ(4u, pEdit->GetMenuItemCount());
    CString str;
    pEdit->GetMenuString(ID_SAVE, str, MF_BYCOMMAND);
    EXPECT_EQ(CString("&Paste"), str);
    EXPECT_EQ((UINT)MF_GRAYED, pEdit->GetMenuState(ID_OPEN, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ((UINT)MF_SEPARATOR, pEdit->GetMenuState(2, MF_BYPOSITION) & MF_SEPARATOR);

    EXPECT_FALSE(CMenu().LoadMenuIndirect(NULL));
    const WORD notATemplate[] = {7, 0, 0, 0};
    // Words that do not form a valid template are refused.
    EXPECT_FALSE(CMenu().LoadMenuIndirect(notATemplate));
    EXPECT_FALSE(menu.LoadMenuIndirect(tpl.Data())) << "already holds a menu";
}

TEST(MenuLeak, BuiltAndLoadedMenusAreDestroyedWithTheirObject)
{
    EXPECT_TRUE(RunsWithoutUserLeak([] {
        CMenu menu, sub;
        // sub is detached into menu, so destroying menu destroys both. No cycle may leave a menu
        // behind.
        bool bOk = menu.CreatePopupMenu() && sub.CreatePopupMenu() && sub.AppendMenu(MF_STRING, 1, "a") &&
                   menu.AppendMenu(MF_POPUP, (UINT_PTR)sub.Detach(), "sub") && menu.GetSubMenu(0) != NULL;
        return bOk;
    })) << "built";
    EXPECT_TRUE(RunsWithoutUserLeak([] {
        CMenu menu;
        return menu.LoadMenu(IDR_GDITEST_MENU) != FALSE;
    })) << "loaded";
}

// ---------------------------------------------------------------------------
// Menus of a window.

namespace
{
// The window is an overlapped window whose menu bar is the HMENU passed as the last argument of
// CreateEx. The window owns that bar.
class CMenuTestWnd : public CWnd
{
public:
    BOOL CreatePopup(HMENU hMenu = NULL)
    {
        return CreateEx(0, AfxRegisterWndClass(0), "Menu test", WS_OVERLAPPEDWINDOW, 10, 10, 200, 150, NULL, hMenu);
    }
};

// The timer kills itself, so it fires only once. EndMenu then closes the active menu, which ends
// the TrackPopupMenu loop.
void CALLBACK stat_EndMenuSoon(HWND, UINT, UINT_PTR nIDEvent, DWORD)
{
    ::KillTimer(NULL, nIDEvent);
    ::EndMenu();
}
} // namespace

TEST(MenuWindow, SystemMenuAndMenuBarAreTemporaryWrappers)
{
    CMenu bar;
    ASSERT_TRUE(bar.LoadMenu(IDR_GDITEST_MENU));
    CMenuTestWnd wnd;
    ASSERT_TRUE(wnd.CreatePopup(bar.Detach()));   // the window owns its menu bar

    CMenu* pBar = wnd.GetMenu();
    ASSERT_NE(nullptr, pBar);
    EXPECT_EQ(2u, pBar->GetMenuItemCount());

    // FALSE asks for the window's own, changeable copy of the system menu.
    CMenu* pSys = wnd.GetSystemMenu(FALSE);
    ASSERT_NE(nullptr, pSys);
    EXPECT_NE((UINT)-1, pSys->GetMenuState(SC_CLOSE, MF_BYCOMMAND)) << "the system menu has Close";
    pSys->AppendMenu(MF_STRING, 0x7F10, "Extra");
    EXPECT_EQ(pSys->m_hMenu, wnd.GetSystemMenu(FALSE)->m_hMenu) << "the same (changed) copy again";
    EXPECT_EQ(nullptr, wnd.GetSystemMenu(TRUE)) << "revert answers no menu";
    // After the revert, the window's system menu no longer holds the item appended above.
    EXPECT_EQ((UINT)-1, wnd.GetSystemMenu(FALSE)->GetMenuState(0x7F10, MF_BYCOMMAND)) << "reverted";

    // Dropping the temporaries invalidates pBar and pSys but leaves the menu bar alive. Destroying
    // the window then destroys its bar.
    AfxDeleteTempObjects();
    HMENU hBar = ::GetMenu(wnd.m_hWnd);
    EXPECT_TRUE(::IsMenu(hBar));
    wnd.DestroyWindow();
    EXPECT_FALSE(::IsMenu(hBar));
}

TEST(MenuWindow, TrackPopupMenuReturnsTheCommandOrZero)
{
    CMenuTestWnd wnd;
    ASSERT_TRUE(wnd.CreatePopup());
    wnd.ShowWindow(SW_SHOW);
    wnd.SetForegroundWindow();
    CMenu menu, sizes;
    BuildFileMenu(menu, sizes);

    // Dismissed (EndMenu from a timer while the menu's loop runs): 0.
    ::SetTimer(NULL, 0, 50, stat_EndMenuSoon);
    // TPM_RETURNCMD makes the call answer the chosen command, or 0 if nothing was chosen, instead
    // of sending WM_COMMAND. TPM_NONOTIFY stops the notifications.
    EXPECT_EQ(0, menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, 40, 40, &wnd));

    // Chosen with the keyboard: Down selects "New", Enter chooses it.
    ::PostMessageA(wnd.m_hWnd, WM_KEYDOWN, VK_DOWN, 0);
    ::PostMessageA(wnd.m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
    // If the keys never choose an item, EndMenu ends the loop after 3 seconds. The test then fails
    // with 0 instead of hanging.
    UINT_PTR nSafety = ::SetTimer(NULL, 0, 3000, stat_EndMenuSoon);
    const BOOL nCmd = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, 40, 40, &wnd);
    ::KillTimer(NULL, nSafety);
    EXPECT_EQ(ID_NEW, nCmd);

    // Without an owner window the menu is not tracked.
    EXPECT_FALSE(menu.TrackPopupMenu(TPM_RETURNCMD, 40, 40, NULL)) << "no owner window";
    PumpPending();
}
