// CExtCmdProfile: registering and removing commands, icons and their
// indices, imports from menus and toolbars, copies and usage statistics.
#include "CmdManagerTestsRes.h"
#include "CmdTestSupport.h"
#include "commands/CmdProfile.h"
#include <gtest/gtest.h>
#include <set>

namespace
{
// An icon of a given width, so that icons can be told apart.
CExtCmdIcon* NewIcon(int cx)
{
    // Allocated with new; every test that uses it hands it to SetCommandIcon with the ownership
    // flag set, so the profile, not the test, deletes it.
    CExtCmdIcon* pIcon = new CExtCmdIcon;
    pIcon->m_bmpNormal.CreateSolid32(cx, 16, RGB(0, 128, 0));
    return pIcon;
}

// Records its own address when destroyed, so a test can check whether the profile deleted an icon
// it was handed. Only the address is ever compared; the freed object is never touched.
class CTrackedIcon : public CExtCmdIcon
{
public:
    explicit CTrackedIcon(int cx) { m_bmpNormal.CreateSolid32(cx, 16, RGB(0, 0, 128)); }
    ~CTrackedIcon() override { s_setDestroyed.insert(this); }
    static std::set<const void*> s_setDestroyed;
};
// Shared by every test in the process. A freed address can be reused by a later allocation, so a
// test that loops over cases must clear the set before each case.
std::set<const void*> CTrackedIcon::s_setDestroyed;

bool WasDestroyed(const void* p)
{
    return CTrackedIcon::s_setDestroyed.count(p) != 0;
}
} // namespace

// --- registering and removing -----------------------------------------------------------------

TEST(CmdProfileCommands, RegisterNewThenFillOrReplaceTexts)
{
    // The profile gets the name "P"; nothing below depends on the name.
    CExtCmdProfile profile("P");
    CExtCmdItem about(57664);
    about.m_sMenuText = "&About Zelk...";
    bool bNew = false;
    // RegisterCommand stores its own item built from the template, and reports through the last
    // argument whether the identifier was new.
    ASSERT_TRUE(profile.RegisterCommand(about, false, &bNew));
    EXPECT_TRUE(bNew);
    CExtCmdItem* pStored = profile.GetCommand(57664);
    ASSERT_NE(nullptr, pStored);
    // The stored item is a separate object from the template, and its m_pProfile points back at
    // the profile that holds it.
    EXPECT_NE(&about, pStored);
    EXPECT_EQ(&profile, pStored->m_pProfile);
    EXPECT_STREQ("&About Zelk...", pStored->m_sMenuText);

    // Without replace only the empty texts are filled (the toolbar text is not
    // among them).
    CExtCmdItem other(57664);
    other.m_sMenuText = "Other";
    other.m_sTipTool = "Tip";
    other.m_sTipStatus = "Status";
    other.m_sAccelText = "F1";
    other.m_sToolbarText = "Bar";
    // The second registration of 57664 without replace keeps the menu text "&About Zelk...". It
    // takes "Tip", "Status" and "F1" because those fields were empty, but it leaves the toolbar
    // text empty.
    ASSERT_TRUE(profile.RegisterCommand(other, false, &bNew));
    EXPECT_FALSE(bNew);
    EXPECT_EQ(pStored, profile.GetCommand(57664));
    EXPECT_STREQ("&About Zelk...", pStored->m_sMenuText);
    EXPECT_STREQ("Tip", pStored->m_sTipTool);
    EXPECT_STREQ("Status", pStored->m_sTipStatus);
    EXPECT_STREQ("F1", pStored->m_sAccelText);
    EXPECT_STREQ("", pStored->m_sToolbarText);

    // With replace every non-empty text of the template wins; empty ones
    // change nothing.
    CExtCmdItem repl(57664);
    repl.m_sMenuText = "&Replaced";
    repl.m_sToolbarText = "Bar";
    // With replace, "&Replaced" and "Bar" overwrite the stored texts. The tool tip keeps "Tip"
    // because the template's tip is empty.
    ASSERT_TRUE(profile.RegisterCommand(repl, true, &bNew));
    EXPECT_FALSE(bNew);
    EXPECT_EQ(pStored, profile.GetCommand(57664));
    EXPECT_STREQ("&Replaced", pStored->m_sMenuText);
    EXPECT_STREQ("Bar", pStored->m_sToolbarText);
    EXPECT_STREQ("Tip", pStored->m_sTipTool);
    // Three registrations under one identifier still leave a single map entry.
    EXPECT_EQ(1, profile.m_mapCommands.GetCount());

    // 0, an identifier with the high bit set and the all-ones value are each refused.
    for (UINT nBad : {0u, 0x80000000u, 0xFFFFFFFFu})
    {
        // Preset to true, so the check below proves that a refused call writes false rather than
        // leaving the flag alone.
        bNew = true;
        EXPECT_FALSE(profile.RegisterCommand(CExtCmdItem(nBad), false, &bNew)) << nBad;
        EXPECT_FALSE(bNew);
        EXPECT_EQ(nullptr, profile.GetCommand(nBad));
    }
    EXPECT_TRUE(profile.IsCommandRegistered(57664));
    EXPECT_FALSE(profile.IsCommandRegistered(57665));
}

TEST(CmdProfileCommands, TemplateIconIndicesNeverShareOrOverrun)
{
    CExtCmdProfile profile;
    // Command 1 gets icon slot 0.
    ASSERT_NE(nullptr, profile.CreateCommand(1));
    ASSERT_TRUE(profile.SetCommandIcon(1, NewIcon(1), true));

    CExtCmdItem templ(2);
    templ.m_nIconIndex = 0; // command 1's icon
    // The template's index 0 names command 1's icon, so it is dropped and command 2 ends at -1
    // rather than sharing slot 0.
    ASSERT_TRUE(profile.RegisterCommand(templ));
    EXPECT_EQ(-1, profile.GetCommand(2)->m_nIconIndex);
    templ.m_nIconIndex = 5; // no such icon
    // Index 5 lies past the one-slot icon array, so it is also reset to -1, and GetCommandIcon
    // returns null for command 2.
    ASSERT_TRUE(profile.RegisterCommand(templ, true));
    EXPECT_EQ(-1, profile.GetCommand(2)->m_nIconIndex);
    EXPECT_EQ(nullptr, profile.GetCommandIcon(2));

    // A template of the command itself keeps its icon.
    CExtCmdItem same(*profile.GetCommand(1));
    same.m_sMenuText = "One";
    // This template is a copy of command 1 itself, so its index 0 is its own slot and survives a
    // replacing registration.
    ASSERT_TRUE(profile.RegisterCommand(same, true));
    EXPECT_EQ(0, profile.GetCommand(1)->m_nIconIndex);
    EXPECT_STREQ("One", profile.GetCommand(1)->m_sMenuText);
}

TEST(CmdProfileCommands, UnregisterMovesTheOtherIconsDown)
{
    CExtCmdProfile profile;
    // Commands 1 to 3 get icons of widths 1 to 3, in slots 0 to 2 in creation order.
    for (UINT nCmdID = 1; nCmdID <= 3; ++nCmdID)
    {
        ASSERT_NE(nullptr, profile.CreateCommand(nCmdID));
        ASSERT_TRUE(profile.SetCommandIcon(nCmdID, NewIcon((int)nCmdID), true));
        ASSERT_EQ((int)nCmdID - 1, profile.GetCommand(nCmdID)->m_nIconIndex);
    }
    // These pointers are kept to show that removing a slot shifts the array but keeps the icon
    // objects.
    CExtCmdIcon* pIcon2 = profile.GetCommandIcon(2);
    CExtCmdIcon* pIcon3 = profile.GetCommandIcon(3);

    bool bRemoved = true;
    // An unknown but valid identifier counts as success, with bRemoved reporting that nothing was
    // removed.
    EXPECT_TRUE(profile.UnregisterCommand(999, &bRemoved));
    EXPECT_FALSE(bRemoved);
    // Invalid identifiers fail outright, unlike unknown ones.
    EXPECT_FALSE(profile.UnregisterCommand(0, &bRemoved));
    EXPECT_FALSE(profile.UnregisterCommand(0x80000001u, &bRemoved));

    // Removing command 1 frees slot 0. The icons of commands 2 and 3 move from slots 1 and 2 down
    // to 0 and 1, and their items' indices are lowered to match.
    EXPECT_TRUE(profile.UnregisterCommand(1, &bRemoved));
    EXPECT_TRUE(bRemoved);
    EXPECT_EQ(nullptr, profile.GetCommand(1));
    ASSERT_EQ(2, profile.m_arrIcons.GetSize());
    EXPECT_EQ(0, profile.GetCommand(2)->m_nIconIndex);
    EXPECT_EQ(1, profile.GetCommand(3)->m_nIconIndex);
    EXPECT_EQ(pIcon2, profile.GetCommandIcon(2));
    EXPECT_EQ(pIcon3, profile.GetCommandIcon(3));
    // Width 3 shows that command 3 still reaches its own icon after the shift.
    EXPECT_EQ(3, profile.GetCommandIcon(3)->GetSize().cx);

    // UnregisterAllCommands clears both the command map and the icon array.
    profile.UnregisterAllCommands();
    EXPECT_EQ(0, profile.m_mapCommands.GetCount());
    EXPECT_EQ(0, profile.m_arrIcons.GetSize());
}

TEST(CmdProfileCommands, UnregisterByFlags)
{
    using I = CExtCmdItem;
    // dwState and dwExtra are the masks, the two bools ask for all bits of a mask rather than any,
    // and setRemoved lists the commands expected to go.
    struct Case
    {
        DWORD dwState, dwExtra;
        bool bAllState, bAllExtra;
        std::set<UINT> setRemoved;
    };
    // 1: checked; 2: checked and disabled; 3: hidden by customize;
    // 4: nothing; 5: disabled and hidden.
    const Case cases[] = {
        {I::STATE_CHECK | I::STATE_DISABLED, 0, false, false, {1, 2, 5}},
        {I::STATE_CHECK | I::STATE_DISABLED, 0, true, false, {2}},
        {0, I::EXTRA_HIDDEN_BY_CUSTOMIZE, false, false, {3, 5}},
        {I::STATE_DISABLED, I::EXTRA_HIDDEN_BY_CUSTOMIZE, false, false, {2, 3, 5}},
        {I::STATE_DISABLED, I::EXTRA_HIDDEN_BY_CUSTOMIZE, true, true, {5}},
        {0, 0, false, false, {}},
    };
    for (const Case& c : cases)
    {
        // Every case starts from a fresh profile, so the cases do not affect one another.
        SCOPED_TRACE(::testing::Message() << c.dwState << "/" << c.dwExtra << " " << c.bAllState << c.bAllExtra);
        CExtCmdProfile profile;
        for (UINT nCmdID = 1; nCmdID <= 5; ++nCmdID)
            ASSERT_NE(nullptr, profile.CreateCommand(nCmdID));
        profile.GetCommand(1)->m_dwStateFlags = I::STATE_CHECK;
        profile.GetCommand(2)->m_dwStateFlags = I::STATE_CHECK | I::STATE_DISABLED;
        profile.GetCommand(3)->m_dwExtraFlags = I::EXTRA_HIDDEN_BY_CUSTOMIZE;
        profile.GetCommand(5)->m_dwStateFlags = I::STATE_DISABLED;
        profile.GetCommand(5)->m_dwExtraFlags = I::EXTRA_HIDDEN_BY_CUSTOMIZE;
        // In the fourth case command 2 goes on its disabled bit alone and command 3 on its hidden
        // bit alone. With both all flags set in the fifth case, command 2 stays and only command
        // 5, which has both bits, goes. Zero masks remove nothing, not even command 4.
        profile.UnregisterCommandsByFlags(c.dwState, c.dwExtra, c.bAllState, c.bAllExtra);
        for (UINT nCmdID = 1; nCmdID <= 5; ++nCmdID)
            EXPECT_EQ(c.setRemoved.count(nCmdID) == 0, profile.IsCommandRegistered(nCmdID)) << nCmdID;
    }
}

TEST(CmdProfileCommands, CreateCommandPicksTheHighestFreeIdentifier)
{
    CExtCmdProfile profile;
    // Identifier 0 asks the profile to choose one. The first call gets 65534 and the next gets
    // 65533, counting down from the highest free value.
    CExtCmdItem* pFirst = profile.CreateCommand(0);
    ASSERT_NE(nullptr, pFirst);
    EXPECT_EQ(65534u, pFirst->m_nCmdID);
    CExtCmdItem* pSecond = profile.CreateCommand(0);
    ASSERT_NE(nullptr, pSecond);
    EXPECT_EQ(65533u, pSecond->m_nCmdID);
    // A taken identifier or one with the high bit set returns null rather than an item.
    EXPECT_EQ(nullptr, profile.CreateCommand(65534));
    EXPECT_EQ(nullptr, profile.CreateCommand(0x80000000u));

    CExtCmdItem* pItem = profile.CreateCommand(500);
    ASSERT_NE(nullptr, pItem);
    EXPECT_EQ(500u, pItem->m_nCmdID);
    EXPECT_EQ(&profile, pItem->m_pProfile);
    // A new item starts with no icon (-1) and empty texts.
    EXPECT_EQ(-1, pItem->m_nIconIndex);
    EXPECT_TRUE(pItem->m_sMenuText.IsEmpty());
    EXPECT_EQ(pItem, profile.GetCommand(500));
}

// --- icons ------------------------------------------------------------------------------------

TEST(CmdProfileIcons, CopiesOwnershipAndRemoval)
{
    CExtCmdProfile profile;
    for (UINT nCmdID = 1; nCmdID <= 3; ++nCmdID)
        ASSERT_NE(nullptr, profile.CreateCommand(nCmdID));

    // A copy, then its image replaced in place.
    CExtCmdIcon icon;
    icon.m_bmpNormal.CreateSolid32(10, 16, 0);
    // Without ownership the profile stores a copy, so the icon on the stack stays the caller's.
    ASSERT_TRUE(profile.SetCommandIcon(1, &icon, false));
    CExtCmdIcon* pStored = profile.GetCommandIcon(1);
    ASSERT_NE(nullptr, pStored);
    EXPECT_NE(&icon, pStored);
    icon.m_bmpNormal.CreateSolid32(12, 16, 0);
    // A second unowned set updates the stored copy in place: the same pointer now has width 12.
    ASSERT_TRUE(profile.SetCommandIcon(1, &icon, false));
    EXPECT_EQ(pStored, profile.GetCommandIcon(1));
    EXPECT_EQ(12, pStored->GetSize().cx);

    // Taken over: the new object replaces the old one, which is deleted.
    CTrackedIcon* pOwned1 = new CTrackedIcon(20);
    // With ownership the handed-over object itself is stored.
    ASSERT_TRUE(profile.SetCommandIcon(2, pOwned1, true));
    EXPECT_EQ(pOwned1, profile.GetCommandIcon(2));
    CTrackedIcon* pOwned2 = new CTrackedIcon(21);
    // Replacing an owned icon deletes the previous object but keeps command 2 in slot 1, since
    // command 1 holds slot 0.
    ASSERT_TRUE(profile.SetCommandIcon(2, pOwned2, true));
    EXPECT_EQ(pOwned2, profile.GetCommandIcon(2));
    EXPECT_TRUE(WasDestroyed(pOwned1));
    EXPECT_EQ(1, profile.GetCommand(2)->m_nIconIndex);

    // An icon the profile keeps already, handed over for another command,
    // is copied rather than kept twice.
    ASSERT_TRUE(profile.SetCommandIcon(3, pOwned2, true));
    EXPECT_NE(pOwned2, profile.GetCommandIcon(3));
    EXPECT_EQ(21, profile.GetCommandIcon(3)->GetSize().cx);
    EXPECT_EQ(pOwned2, profile.GetCommandIcon(2));

    // Handed over but not kept: deleted.
    CTrackedIcon* pEmpty = new CTrackedIcon(1);
    // Empty clears the image so that the icon counts as empty; it is used further down.
    pEmpty->Empty();
    CTrackedIcon* pUnknown = new CTrackedIcon(5);
    // Even when the command is unknown and the call fails, the icon that was handed over is
    // deleted, so the caller must not use pUnknown afterwards.
    EXPECT_FALSE(profile.SetCommandIcon(999, pUnknown, true));
    EXPECT_TRUE(WasDestroyed(pUnknown));

    // An empty icon removes the command's icon; the others move down.
    ASSERT_TRUE(profile.SetCommandIcon(1, pEmpty, true));
    EXPECT_TRUE(WasDestroyed(pEmpty));
    EXPECT_EQ(nullptr, profile.GetCommandIcon(1));
    EXPECT_EQ(-1, profile.GetCommand(1)->m_nIconIndex);
    EXPECT_EQ(0, profile.GetCommand(2)->m_nIconIndex);
    EXPECT_EQ(pOwned2, profile.GetCommandIcon(2));
    EXPECT_EQ(1, profile.GetCommand(3)->m_nIconIndex);
    // NULL without ownership removes command 2's icon and deletes pOwned2, leaving only command
    // 3's icon, now in slot 0.
    ASSERT_TRUE(profile.SetCommandIcon(2, NULL, false));
    EXPECT_TRUE(WasDestroyed(pOwned2));
    EXPECT_EQ(0, profile.GetCommand(3)->m_nIconIndex);
    EXPECT_EQ(1, profile.m_arrIcons.GetSize());

    // A borrowed icon is refused for identifier 0 and for the unknown 999.
    EXPECT_FALSE(profile.SetCommandIcon(0, &icon, false));
    EXPECT_FALSE(profile.SetCommandIcon(999, &icon, false));
    EXPECT_EQ(nullptr, profile.GetCommandIcon(999));
}

// An icon the profile holds already, handed over with ownership, is never
// deleted while the profile points at it: copied for another command,
// removed once through its own slot, left alone on a refusal.
TEST(CmdProfileIcons, IconsHeldAlreadyAreNeverFreedTwice)
{
    struct Case
    {
        const char* pszName;
        // Which command gets the pointer the profile already holds for command 1.
        UINT nTarget;      // command handed the icon of command 1
        bool bEmptyFirst;  // command 1's icon emptied before
        // bResult is the expected return value; bIconOfOneStays says whether pIcon1 should still
        // be alive and still be command 1's icon.
        bool bResult;
        bool bIconOfOneStays;
    };
    // Only handing command 1 its own emptied icon deletes pIcon1, through the removal of its own
    // slot. The emptied icon handed to command 3 clears command 3's icon instead, and refusals
    // leave pIcon1 alone.
    const Case cases[] = {
        {"unknown command", 999, false, false, true},
        {"invalid identifier", 0, false, false, true},
        {"another command without icon", 2, false, true, true},
        {"another command with icon", 3, false, true, true},
        {"its own command", 1, false, true, true},
        {"its own command, emptied", 1, true, true, false},
        {"another command, emptied", 3, true, true, true},
        {"unknown command, emptied", 999, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // Cleared for each case, because addresses freed by the previous profile may come back in
        // this one.
        CTrackedIcon::s_setDestroyed.clear();
        CExtCmdProfile profile;
        for (UINT nCmdID = 1; nCmdID <= 3; ++nCmdID)
            ASSERT_NE(nullptr, profile.CreateCommand(nCmdID));
        CTrackedIcon* pIcon1 = new CTrackedIcon(11);
        ASSERT_TRUE(profile.SetCommandIcon(1, pIcon1, true));
        ASSERT_TRUE(profile.SetCommandIcon(3, new CTrackedIcon(33), true));
        if (c.bEmptyFirst)
            profile.GetCommandIcon(1)->Empty();

        // The argument is the very pointer stored in command 1's slot, not a fresh icon.
        EXPECT_EQ(c.bResult, profile.SetCommandIcon(c.nTarget, profile.GetCommandIcon(1), true));
        EXPECT_EQ(c.bIconOfOneStays, !WasDestroyed(pIcon1));
        EXPECT_EQ(c.bIconOfOneStays ? pIcon1 : nullptr, profile.GetCommandIcon(1));
        // When a non-empty held icon goes to another command and succeeds, that command receives a
        // separate copy of width 11.
        if (c.bResult && c.nTarget != 1 && !c.bEmptyFirst)
        {
            ASSERT_NE(nullptr, profile.GetCommandIcon(c.nTarget));
            EXPECT_NE(pIcon1, profile.GetCommandIcon(c.nTarget));
            EXPECT_EQ(11, profile.GetCommandIcon(c.nTarget)->GetSize().cx);
        }
        // An emptied icon sent to command 3 removes command 3's own icon.
        if (c.bEmptyFirst && c.nTarget == 3)
        {
            EXPECT_EQ(nullptr, profile.GetCommandIcon(3));
        }
        // Every icon still held is deleted exactly once with the profile.
        std::set<CExtCmdIcon*> held;
        // insert().second is false for a duplicate pointer, which would mean that two slots share
        // one object.
        for (INT_PTR i = 0; i < profile.m_arrIcons.GetSize(); ++i)
            EXPECT_TRUE(held.insert(profile.m_arrIcons[i]).second);
        for (CExtCmdIcon* pHeld : held)
            EXPECT_FALSE(WasDestroyed(pHeld));
    }
}

// --- imports ------------------------------------------------------------------------------------

TEST(CmdProfileImport, MenuHandleTextsSeparatorsAndSubMenus)
{
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(MF_STRING, 20, "Sub item\tAlt+S");
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap(8, 8, 1, 1, NULL));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // Whitespace and line breaks around both parts are trimmed, giving "&New" and "Ctrl+N".
    menu.AppendMenu(MF_STRING, 10, "  &New\r\n\tCtrl+N ");
    menu.AppendMenu(MF_SEPARATOR);
    // The text is split at its last tab: "A\tB" becomes the menu text and "Shift+X" the
    // accelerator, each trimmed.
    menu.AppendMenu(MF_STRING, 11, "A\tB \t Shift+X");
    menu.AppendMenu(MF_STRING, 12, "Plain");
    menu.AppendMenu(MF_POPUP, (UINT_PTR)sub.Detach(), "Sub");
    // Items with identifier 0 are not registered.
    menu.AppendMenu(MF_STRING, 0, "No identifier");
    // A bitmap item is registered, but with an empty menu text.
    menu.AppendMenu(MF_BITMAP, 13, &bmp);

    CExtCmdProfile profile;
    // With the third argument false, the sub-menu is not entered. The four commands are 10 to 13;
    // the separator, the popup and the item with identifier 0 are skipped.
    ASSERT_TRUE(profile.ImportMenuHandle(menu.GetSafeHmenu(), false, false, false));
    EXPECT_EQ(4, profile.m_mapCommands.GetCount());
    ASSERT_NE(nullptr, profile.GetCommand(10));
    EXPECT_STREQ("&New", profile.GetCommand(10)->m_sMenuText);
    EXPECT_STREQ("Ctrl+N", profile.GetCommand(10)->m_sAccelText);
    ASSERT_NE(nullptr, profile.GetCommand(11));
    EXPECT_STREQ("A\tB", profile.GetCommand(11)->m_sMenuText);
    EXPECT_STREQ("Shift+X", profile.GetCommand(11)->m_sAccelText);
    ASSERT_NE(nullptr, profile.GetCommand(12));
    EXPECT_STREQ("Plain", profile.GetCommand(12)->m_sMenuText);
    EXPECT_TRUE(profile.GetCommand(12)->m_sAccelText.IsEmpty());
    ASSERT_NE(nullptr, profile.GetCommand(13));
    EXPECT_TRUE(profile.GetCommand(13)->m_sMenuText.IsEmpty());
    EXPECT_EQ(nullptr, profile.GetCommand(20));

    // With the third argument true, item 20 in the sub-menu is added, and the first four are not
    // duplicated (5 in all).
    ASSERT_TRUE(profile.ImportMenuHandle(menu.GetSafeHmenu(), false, true, false));
    ASSERT_NE(nullptr, profile.GetCommand(20));
    EXPECT_STREQ("Sub item", profile.GetCommand(20)->m_sMenuText);
    EXPECT_STREQ("Alt+S", profile.GetCommand(20)->m_sAccelText);
    EXPECT_EQ(5, profile.m_mapCommands.GetCount());

    CMenu empty;
    ASSERT_TRUE(empty.CreatePopupMenu());
    // An empty menu imports successfully; NULL and a made-up handle fail.
    EXPECT_TRUE(profile.ImportMenuHandle(empty.GetSafeHmenu()));
    EXPECT_FALSE(profile.ImportMenuHandle(NULL));
    EXPECT_FALSE(profile.ImportMenuHandle((HMENU)(UINT_PTR)0x4321));
}

TEST(CmdProfileImport, MenuResourceWithTipsAndReplace)
{
    CExtCmdProfile profile;
    CExtCmdItem mine(ID_CMDMGRTEST_OPEN);
    mine.m_sMenuText = "Mine";
    // Registered first so that the import below can be seen keeping or overwriting its text.
    ASSERT_TRUE(profile.RegisterCommand(mine));

    // Without replace, "Mine" stays, but the accelerator and both tips fill the empty fields. The
    // count of 5 includes this pre-registered command.
    ASSERT_TRUE(profile.ImportMenuResource(IDR_CMDMGRTEST_MENU, false, true));
    EXPECT_EQ(5, profile.m_mapCommands.GetCount());
    const CExtCmdItem* pOpen = profile.GetCommand(ID_CMDMGRTEST_OPEN);
    ASSERT_NE(nullptr, pOpen);
    EXPECT_STREQ("Mine", pOpen->m_sMenuText);
    EXPECT_STREQ("Ctrl+O", pOpen->m_sAccelText);
    EXPECT_STREQ("Opens an existing file", pOpen->m_sTipStatus);
    EXPECT_STREQ("Open", pOpen->m_sTipTool);
    ASSERT_NE(nullptr, profile.GetCommand(ID_CMDMGRTEST_RECENT));
    EXPECT_STREQ("Recent &One", profile.GetCommand(ID_CMDMGRTEST_RECENT)->m_sMenuText);
    ASSERT_NE(nullptr, profile.GetCommand(ID_CMDMGRTEST_NESTED));
    ASSERT_NE(nullptr, profile.GetCommand(ID_CMDMGRTEST_EXIT));
    EXPECT_STREQ("Quits the application", profile.GetCommand(ID_CMDMGRTEST_EXIT)->m_sTipStatus);
    // Exit gets a status tip but no tool tip.
    EXPECT_TRUE(profile.GetCommand(ID_CMDMGRTEST_EXIT)->m_sTipTool.IsEmpty());
    ASSERT_NE(nullptr, profile.GetCommand(ID_CMDMGRTEST_HELP));
    EXPECT_STREQ("&Help", profile.GetCommand(ID_CMDMGRTEST_HELP)->m_sMenuText);
    EXPECT_STREQ("F1", profile.GetCommand(ID_CMDMGRTEST_HELP)->m_sAccelText);

    // With replace, the resource's menu text "&Open..." overwrites "Mine".
    ASSERT_TRUE(profile.ImportMenuResource(IDR_CMDMGRTEST_MENU, true, true));
    EXPECT_STREQ("&Open...", profile.GetCommand(ID_CMDMGRTEST_OPEN)->m_sMenuText);

    // Without tips nothing is loaded, in sub-menus neither.
    CExtCmdProfile plain;
    ASSERT_TRUE(plain.ImportMenuResource(IDR_CMDMGRTEST_MENU, false, false));
    ASSERT_NE(nullptr, plain.GetCommand(ID_CMDMGRTEST_OPEN));
    EXPECT_TRUE(plain.GetCommand(ID_CMDMGRTEST_OPEN)->m_sTipStatus.IsEmpty());
    EXPECT_TRUE(plain.GetCommand(ID_CMDMGRTEST_EXIT)->m_sTipStatus.IsEmpty());

    // A resource identifier with no menu fails.
    EXPECT_FALSE(plain.ImportMenuResource(42199));
}

TEST(CmdProfileImport, ToolbarResourceCommandsAndIcons)
{
    CExtCmdProfile profile;
    // The toolbar resource yields two commands, each with a 16 by 16 icon.
    ASSERT_TRUE(profile.ImportToolbarResource(IDR_CMDMGRTEST_TOOLBAR));
    EXPECT_EQ(2, profile.m_mapCommands.GetCount());
    CExtCmdIcon* pRed = profile.GetCommandIcon(ID_CMDMGRTEST_TB_RED);
    CExtCmdIcon* pBlue = profile.GetCommandIcon(ID_CMDMGRTEST_TB_BLUE);
    ASSERT_NE(nullptr, pRed);
    ASSERT_NE(nullptr, pBlue);
    EXPECT_EQ(16, pRed->GetSize().cx);
    EXPECT_EQ(16, pRed->GetSize().cy);
    // The middle pixel is opaque red.
    EXPECT_EQ(RGB(255, 0, 0), ColorOf(PixelOf(pRed->m_bmpNormal, 8, 8)));
    EXPECT_EQ(255, PixelOf(pRed->m_bmpNormal, 8, 8).a);
    EXPECT_EQ(0, PixelOf(pRed->m_bmpNormal, 8, 0).a); // the silver row is transparent
    EXPECT_EQ(RGB(0, 0, 255), ColorOf(PixelOf(pBlue->m_bmpNormal, 8, 8)));

    // A resource that claims more buttons than it holds changes nothing.
    CExtCmdProfile other;
    // The bad resource and a missing one both return false, and the map stays empty after both.
    EXPECT_FALSE(other.ImportToolbarResource(IDR_CMDMGRTEST_TOOLBAR_BAD));
    EXPECT_FALSE(other.ImportToolbarResource(42198));
    EXPECT_EQ(0, other.m_mapCommands.GetCount());
}

TEST(CmdProfileImport, ToolbarControlCommandsAndImages)
{
    ::InitCommonControls();
    HWND hParent = ::CreateWindowExA(0, "STATIC", "Toolbar parent", WS_POPUP, 0, 0, 300, 100, NULL, NULL,
                                     ::GetModuleHandleA(NULL), NULL);
    ASSERT_NE(nullptr, hParent);
    HWND hToolbar = ::CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | TBSTYLE_LIST, 0, 0, 300, 30, hParent,
                                      (HMENU)1, ::GetModuleHandleA(NULL), NULL);
    ASSERT_NE(nullptr, hToolbar);
    ::SendMessageA(hToolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    HIMAGELIST hImages = ::ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 0);
    for (COLORREF clr : {RGB(0, 255, 0), RGB(255, 255, 0)})
    {
        HBITMAP hBitmap = MakeBitmap24(16, 16, [clr](int, int) { return clr; });
        ::ImageList_Add(hImages, hBitmap, NULL);
        ::DeleteObject(hBitmap);
    }
    ::SendMessageA(hToolbar, TB_SETIMAGELIST, 0, (LPARAM)hImages);
    // The string list ends with a double null; the message returns the index of its first string,
    // used below as the button's text.
    const INT_PTR nText = ::SendMessageA(hToolbar, TB_ADDSTRINGA, 0, (LPARAM) "Green\0");
    TBBUTTON buttons[3] = {};
    buttons[0].iBitmap = 0;
    buttons[0].idCommand = 600;
    buttons[0].fsState = TBSTATE_ENABLED;
    buttons[0].fsStyle = BTNS_BUTTON;
    buttons[0].iString = nText;
    // The separator has no command and is not imported, so the count is 2.
    buttons[1].fsStyle = BTNS_SEP;
    buttons[2].iBitmap = 1;
    buttons[2].idCommand = 601;
    buttons[2].fsState = TBSTATE_ENABLED;
    buttons[2].fsStyle = BTNS_BUTTON;
    // -1 gives the second button no text.
    buttons[2].iString = -1;
    ASSERT_TRUE(::SendMessageA(hToolbar, TB_ADDBUTTONSA, 3, (LPARAM)buttons));

    CExtCmdProfile profile;
    // The static parent is not a toolbar, so the import fails, and NULL fails too.
    EXPECT_FALSE(profile.ImportToolbarControl(hParent)); // not a toolbar
    EXPECT_FALSE(profile.ImportToolbarControl(NULL));
    // Each button's image from the toolbar's image list becomes that command's icon, as the pixel
    // colours below show.
    ASSERT_TRUE(profile.ImportToolbarControl(hToolbar, false, false));
    EXPECT_EQ(2, profile.m_mapCommands.GetCount());
    ASSERT_NE(nullptr, profile.GetCommand(600));
    EXPECT_STREQ("Green", profile.GetCommand(600)->m_sToolbarText);
    CExtCmdIcon* pGreen = profile.GetCommandIcon(600);
    CExtCmdIcon* pYellow = profile.GetCommandIcon(601);
    ASSERT_NE(nullptr, pGreen);
    ASSERT_NE(nullptr, pYellow);
    EXPECT_EQ(RGB(0, 255, 0), ColorOf(PixelOf(pGreen->m_bmpNormal, 4, 4)));
    EXPECT_EQ(RGB(255, 255, 0), ColorOf(PixelOf(pYellow->m_bmpNormal, 4, 4)));

    ::DestroyWindow(hParent);
    ::ImageList_Destroy(hImages);
}

// --- usage, exclusion, copies -----------------------------------------------------------------

TEST(CmdProfileUsage, ItemsReachTheirProfile)
{
    CExtCmdProfile profile;
    CExtCmdItem* pA = profile.CreateCommand(1);
    CExtCmdItem* pB = profile.CreateCommand(2);
    ASSERT_TRUE(pA && pB);
    // Counts of 10 and 6, with the total three below the UINT maximum.
    pA->m_nUsageCount = 10;
    pB->m_nUsageCount = 6;
    profile.m_nTotalUsage = 0xFFFFFFFDu;
    // The numbers show the increment followed by halving: the total goes from 0xFFFFFFFE to
    // 0x7FFFFFFF, A from 11 to 5 and B from 6 to 3.
    pA->IncrementUsage();
    EXPECT_EQ(0x7FFFFFFFu, profile.m_nTotalUsage);
    EXPECT_EQ(5u, pA->m_nUsageCount);
    EXPECT_EQ(3u, pB->m_nUsageCount);

    // 150 is clamped to 100. It is set through one item, stored on the profile and read through
    // another, so the value belongs to the profile.
    pA->SetRarelyUsedPercent(150);
    EXPECT_EQ(100u, profile.m_nRarelyUsedPercent);
    EXPECT_EQ(100u, pB->GetRarelyUsedPercent());

    // The excluded item keeps its count of 3 through the reset, while A and the total go to 0.
    pB->StateSetExcludedFromUsage(true);
    profile.ResetUsageStatistics();
    EXPECT_EQ(0u, profile.m_nTotalUsage);
    EXPECT_EQ(0u, pA->m_nUsageCount);
    EXPECT_EQ(3u, pB->m_nUsageCount);
}

TEST(CmdProfileUsage, ExclusionSkipsWindowSystemAndUnknownCommands)
{
    CExtCmdProfile profile;
    // SC_CLOSE is a window system command and is created here like any other command.
    for (UINT nCmdID : {100u, 101u, (UINT)SC_CLOSE})
        ASSERT_NE(nullptr, profile.CreateCommand(nCmdID));
    // The list ends at 0; 555 is not registered.
    const UINT ids[] = {100, SC_CLOSE, 555, 101, 0};
    // The call returns false because of SC_CLOSE and 555, but still marks 100 and 101, so one
    // failure does not stop the rest of the list.
    EXPECT_FALSE(profile.SetExcludedFromUsage(ids, true));
    EXPECT_TRUE(profile.GetCommand(100)->StateIsExcludedFromUsage());
    EXPECT_TRUE(profile.GetCommand(101)->StateIsExcludedFromUsage());
    EXPECT_EQ(0u, profile.GetCommand(SC_CLOSE)->m_dwStateFlags & CExtCmdItem::STATE_USAGE_EXCLUDED);

    const UINT ok[] = {100, 0};
    EXPECT_TRUE(profile.SetExcludedFromUsage(ok, false));
    EXPECT_FALSE(profile.GetCommand(100)->StateIsExcludedFromUsage());
    // A NULL list fails.
    EXPECT_FALSE(profile.SetExcludedFromUsage(NULL, true));
}

TEST(CmdProfileCopy, DeepCopyOfCommandsAndIcons)
{
    CExtCmdProfile source("Source");
    source.m_nRarelyUsedPercent = 33;
    source.m_nTotalUsage = 70;
    source.m_nReserved = 9;
    for (UINT nCmdID = 1; nCmdID <= 3; ++nCmdID)
    {
        CExtCmdItem* pItem = source.CreateCommand(nCmdID);
        ASSERT_NE(nullptr, pItem);
        pItem->m_nUsageCount = nCmdID * 10;
    }
    // Set in this order, command 3 takes slot 0 and command 1 slot 1.
    ASSERT_TRUE(source.SetCommandIcon(3, NewIcon(30), true));
    ASSERT_TRUE(source.SetCommandIcon(1, NewIcon(10), true));

    CExtCmdProfile copy("Copy");
    ASSERT_NE(nullptr, copy.CreateCommand(99));
    ASSERT_TRUE(copy.SetCommandIcon(99, NewIcon(99), true));
    // CopyFrom drops command 99 and its icon and copies the settings and usage total, but keeps
    // the name "Copy".
    copy.CopyFrom(source);
    EXPECT_STREQ("Copy", copy.m_sName) << "the copy keeps the name it is stored under";
    EXPECT_EQ(33u, copy.m_nRarelyUsedPercent);
    EXPECT_EQ(70u, copy.m_nTotalUsage);
    EXPECT_EQ(9, copy.m_nReserved);
    EXPECT_EQ(nullptr, copy.GetCommand(99));
    ASSERT_EQ(3, copy.m_mapCommands.GetCount());
    for (UINT nCmdID = 1; nCmdID <= 3; ++nCmdID)
    {
        CExtCmdItem* pItem = copy.GetCommand(nCmdID);
        ASSERT_NE(nullptr, pItem);
        // Each item is a new object whose m_pProfile points at the copy, with its usage count
        // carried over.
        EXPECT_NE(source.GetCommand(nCmdID), pItem);
        EXPECT_EQ(&copy, pItem->m_pProfile);
        EXPECT_EQ(nCmdID * 10, pItem->m_nUsageCount);
    }
    // Both icons are new objects with the same widths, and command 2 still has none.
    ASSERT_EQ(2, copy.m_arrIcons.GetSize());
    EXPECT_NE(source.GetCommandIcon(3), copy.GetCommandIcon(3));
    EXPECT_EQ(30, copy.GetCommandIcon(3)->GetSize().cx);
    EXPECT_EQ(10, copy.GetCommandIcon(1)->GetSize().cx);
    EXPECT_EQ(nullptr, copy.GetCommandIcon(2));

    // Counting goes to the copy's own total.
    copy.GetCommand(2)->IncrementUsage();
    EXPECT_EQ(71u, copy.m_nTotalUsage);
    EXPECT_EQ(70u, source.m_nTotalUsage);

    // Copying a profile onto itself leaves its 3 commands and 2 icons intact.
    copy.CopyFrom(copy);
    EXPECT_EQ(3, copy.m_mapCommands.GetCount());
    EXPECT_EQ(2, copy.m_arrIcons.GetSize());
}
