// CExtCmdManager: profile names, adding and deleting profiles, window
// bindings resolved through real window hierarchies, operations on unknown
// profiles, and the holder's relays of system changes.
#include "CmdTestSupport.h"
#include "commands/CmdManager.h"
#include <gtest/gtest.h>

namespace
{
// A dialog-class top-level window with a group box holding an edit control,
// an owned popup, and an unrelated top-level window.
class CTestWindows
{
public:
    CTestWindows()
    {
        m_hDialog = ::CreateWindowExA(0, "#32770", "Bound dialog", WS_POPUP | WS_CAPTION, 0, 0, 200, 150, NULL,
                                      NULL, ::GetModuleHandleA(NULL), NULL);
        m_hGroup = ::CreateWindowExA(0, "BUTTON", "Group", WS_CHILD | BS_GROUPBOX, 5, 5, 150, 100, m_hDialog,
                                     (HMENU)1001, ::GetModuleHandleA(NULL), NULL);
        m_hEdit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD, 10, 20, 100, 20, m_hGroup, (HMENU)1002,
                                    ::GetModuleHandleA(NULL), NULL);
        m_hPopup = ::CreateWindowExA(0, "STATIC", "Owned popup", WS_POPUP, 0, 0, 50, 50, m_hDialog, NULL,
                                     ::GetModuleHandleA(NULL), NULL);
        m_hOther = ::CreateWindowExA(0, "STATIC", "Unrelated", WS_POPUP, 0, 0, 50, 50, NULL, NULL,
                                     ::GetModuleHandleA(NULL), NULL);
    }
    ~CTestWindows()
    {
        ::DestroyWindow(m_hOther);
        ::DestroyWindow(m_hPopup);
        ::DestroyWindow(m_hDialog);
    }
    bool AllCreated() const { return m_hDialog && m_hGroup && m_hEdit && m_hPopup && m_hOther; }

    HWND m_hDialog, m_hGroup, m_hEdit, m_hPopup, m_hOther;
};

// An icon that counts the system changes passed on to it.
class CCountingIcon : public CExtCmdIcon
{
public:
    // The solid 16x16 picture keeps the icon from being empty, since an empty icon stands for no
    // icon in the manager's icon calls.
    CCountingIcon() { m_bmpNormal.CreateSolid32(16, 16, RGB(1, 2, 3)); }
    // The count is static because the profile, not the test, deletes the icon; the test reads it
    // before and after deleting the profile.
    ~CCountingIcon() override { ++s_nDestroyed; }
    void OnThemeInstalled() override { ++m_nTheme; }
    void GenerateStatePictures(CExtPaintManager*) override { ++m_nColors; }
    // Each relay adds 1 only when the arguments arrive as the test sends them (flags 7, depth 32
    // at 800x600, wParam 5) and 100 otherwise, so a count of exactly 1 proves both a single call
    // and unchanged arguments.
    void OnSettingsChanged(CExtPaintManager*, UINT uFlags, LPCTSTR) override { m_nSettings += uFlags == 7 ? 1 : 100; }
    void OnDisplayModeChanged(CExtPaintManager*, int nDepth, int cx, int cy) override
    {
        m_nDisplay += nDepth == 32 && cx == 800 && cy == 600 ? 1 : 100;
    }
    void OnVisualThemeChanged(CExtPaintManager*, WPARAM wParam, LPARAM) override { m_nVisual += wParam == 5 ? 1 : 100; }

    // The colour-change relay lands in GenerateStatePictures, so m_nColors counts OnSysColorChange
    // calls.
    int m_nTheme = 0, m_nColors = 0, m_nSettings = 0, m_nDisplay = 0, m_nVisual = 0;
    static int s_nDestroyed;
};
int CCountingIcon::s_nDestroyed = 0;
} // namespace

// --- profiles ------------------------------------------------------------------------------

TEST(CmdManagerProfiles, DefaultExistsAndNamesMatchExactly)
{
    // FindProfile treats only NULL as the default profile; an empty name finds nothing, while
    // AddProfile below accepts it as the default.
    CExtCmdManager mgr;
    CExtCmdProfile* pDefault = mgr.FindProfile(NULL);
    ASSERT_NE(nullptr, pDefault);
    EXPECT_STREQ("default", pDefault->m_sName);
    EXPECT_EQ(pDefault, mgr.FindProfile("default"));
    EXPECT_EQ(nullptr, mgr.FindProfile(""));

    // NULL and empty names mean "default", which exists: nothing new.
    EXPECT_TRUE(mgr.AddProfile(""));
    EXPECT_TRUE(mgr.AddProfile(NULL));
    // Neither call above created a profile: the map still holds only "default".
    EXPECT_EQ(1, mgr.m_mapProfiles.GetCount());
    EXPECT_EQ(pDefault, mgr.FindProfile(NULL));

    ASSERT_TRUE(mgr.AddProfile("Tools"));
    CExtCmdProfile* pTools = mgr.FindProfile("Tools");
    ASSERT_NE(nullptr, pTools);
    EXPECT_STREQ("Tools", pTools->m_sName);
    // Names are compared exactly, so case and trailing blanks make a different name.
    EXPECT_EQ(nullptr, mgr.FindProfile("tools"));
    EXPECT_EQ(nullptr, mgr.FindProfile("Tools "));
    // Adding an existing name succeeds and keeps the first object; the count stays at 2.
    EXPECT_TRUE(mgr.AddProfile("Tools"));
    EXPECT_EQ(pTools, mgr.FindProfile("Tools"));
    EXPECT_EQ(2, mgr.m_mapProfiles.GetCount());
}

TEST(CmdManagerProfiles, SuppliedProfileObjects)
{
    CTestWindows wnds;
    ASSERT_TRUE(wnds.AllCreated());
    CExtCmdManager mgr;

    // A new name takes the object (and gives it that name).
    CExtCmdProfile* pMine = new CExtCmdProfile("another name");
    // The heap object is handed over: the manager stores this very pointer and renames it from
    // "another name" to "Mine".
    ASSERT_TRUE(mgr.AddProfile("Mine", NULL, pMine));
    EXPECT_EQ(pMine, mgr.FindProfile("Mine"));
    EXPECT_STREQ("Mine", pMine->m_sName);
    // The same object under a second name would be deleted twice.
    EXPECT_FALSE(mgr.AddProfile("Again", NULL, pMine));
    EXPECT_EQ(nullptr, mgr.FindProfile("Again"));

    // A taken name binds the window and leaves the supplied object alone: it
    // lives on the stack here, so taking it would crash the manager's
    // destructor.
    CExtCmdProfile spare("spare");
    EXPECT_TRUE(mgr.AddProfile("Mine", wnds.m_hDialog, &spare));
    EXPECT_EQ(pMine, mgr.FindProfile("Mine"));
    EXPECT_STREQ("spare", spare.m_sName);
    // Although the supplied object was ignored, the window binding still took effect.
    EXPECT_STREQ("Mine", mgr.ProfileNameForWindow(wnds.m_hDialog));
}

// --- windows --------------------------------------------------------------------------------

TEST(CmdManagerWindows, BindingsResolveThroughParentsAndOwners)
{
    CTestWindows wnds;
    ASSERT_TRUE(wnds.AllCreated());
    CExtCmdManager mgr;
    ASSERT_TRUE(mgr.AddProfile("CZelkApp-command-manager-profile"));
    ASSERT_TRUE(mgr.AddProfile("Other"));

    // A NULL window, an unknown profile and an empty name all fail; only a NULL name (see the end
    // of this test) means "default" for BindWindow.
    EXPECT_FALSE(mgr.BindWindow("Other", NULL));
    EXPECT_FALSE(mgr.BindWindow("Unknown", wnds.m_hDialog));
    EXPECT_FALSE(mgr.BindWindow("", wnds.m_hDialog));
    EXPECT_EQ(nullptr, mgr.ProfileNameForWindow(wnds.m_hDialog));

    EXPECT_TRUE(mgr.BindWindow("CZelkApp-command-manager-profile", wnds.m_hDialog));
    // A bound window keeps its first binding.
    EXPECT_TRUE(mgr.BindWindow("Other", wnds.m_hDialog));
    EXPECT_STREQ("CZelkApp-command-manager-profile", mgr.ProfileNameForWindow(wnds.m_hDialog));

    // Children at any depth and owned popups are served by the dialog's profile.
    EXPECT_STREQ("CZelkApp-command-manager-profile", mgr.ProfileNameForWindow(wnds.m_hGroup));
    // The edit sits two levels below the dialog, so resolution walks up through the group box.
    EXPECT_STREQ("CZelkApp-command-manager-profile", mgr.ProfileNameForWindow(wnds.m_hEdit));
    // A WS_POPUP created with the dialog as parent is owned by it rather than a child, so
    // resolution also follows owners.
    EXPECT_STREQ("CZelkApp-command-manager-profile", mgr.ProfileNameForWindow(wnds.m_hPopup));
    EXPECT_EQ(nullptr, mgr.ProfileNameForWindow(wnds.m_hOther));
    EXPECT_EQ(nullptr, mgr.ProfileNameForWindow(NULL));

    // The nearest bound window wins.
    EXPECT_TRUE(mgr.BindWindow("Other", wnds.m_hGroup));
    EXPECT_STREQ("Other", mgr.ProfileNameForWindow(wnds.m_hEdit));
    // The popup's owner is the dialog, not the group box, so the group's new binding does not
    // reach it.
    EXPECT_STREQ("CZelkApp-command-manager-profile", mgr.ProfileNameForWindow(wnds.m_hPopup));

    // A NULL name binds to "default".
    EXPECT_TRUE(mgr.BindWindow(NULL, wnds.m_hOther));
    EXPECT_STREQ("default", mgr.ProfileNameForWindow(wnds.m_hOther));
}

TEST(CmdManagerWindows, UnbindAndDeleteProfiles)
{
    CTestWindows wnds;
    ASSERT_TRUE(wnds.AllCreated());
    CExtCmdManager mgr;
    // AddProfile with a window creates the profile and binds the window in one call.
    ASSERT_TRUE(mgr.AddProfile("A", wnds.m_hDialog));
    ASSERT_TRUE(mgr.BindWindow("A", wnds.m_hOther));

    // The flag starts at true so the test sees that failing calls write false into it.
    bool bDeleted = true;
    EXPECT_FALSE(mgr.UnbindWindow(NULL, true, &bDeleted));
    EXPECT_FALSE(bDeleted);
    bDeleted = true;
    EXPECT_FALSE(mgr.UnbindWindow(wnds.m_hPopup, true, &bDeleted)); // only its owner is bound
    EXPECT_FALSE(bDeleted);

    // The profile stays while another window uses it.
    EXPECT_TRUE(mgr.UnbindWindow(wnds.m_hDialog, true, &bDeleted));
    EXPECT_FALSE(bDeleted);
    EXPECT_NE(nullptr, mgr.FindProfile("A"));
    // With the dialog unbound, its edit resolves to nothing, even though "A" still serves the
    // unrelated window.
    EXPECT_EQ(nullptr, mgr.ProfileNameForWindow(wnds.m_hEdit));
    EXPECT_FALSE(mgr.UnbindWindow(wnds.m_hDialog));
    // Removing the last window with deletion allowed deletes "A" and reports it through the flag.
    EXPECT_TRUE(mgr.UnbindWindow(wnds.m_hOther, true, &bDeleted));
    EXPECT_TRUE(bDeleted);
    EXPECT_EQ(nullptr, mgr.FindProfile("A"));

    // Without deletion an unused profile stays.
    ASSERT_TRUE(mgr.AddProfile("B", wnds.m_hDialog));
    EXPECT_TRUE(mgr.UnbindWindow(wnds.m_hDialog, false, &bDeleted));
    EXPECT_FALSE(bDeleted);
    EXPECT_NE(nullptr, mgr.FindProfile("B"));

    // Unlike the other operations, DeleteProfile does not take NULL as "default"; deleting
    // "default" needs its name, as at the end of this test.
    EXPECT_FALSE(mgr.DeleteProfile(NULL));
    EXPECT_FALSE(mgr.DeleteProfile(""));
    EXPECT_FALSE(mgr.DeleteProfile("Unknown"));

    // Bound windows hold a profile unless they may be unbound.
    ASSERT_TRUE(mgr.BindWindow("B", wnds.m_hDialog));
    ASSERT_TRUE(mgr.BindWindow("B", wnds.m_hOther));
    // Refused while windows are bound and may not be unbound; the edit still resolves to "B"
    // afterwards.
    EXPECT_FALSE(mgr.DeleteProfile("B", false));
    EXPECT_STREQ("B", mgr.ProfileNameForWindow(wnds.m_hEdit));
    // Allowed to unbind, the deletion removes both bindings, leaving the window map empty.
    EXPECT_TRUE(mgr.DeleteProfile("B", true));
    EXPECT_EQ(nullptr, mgr.FindProfile("B"));
    EXPECT_EQ(nullptr, mgr.ProfileNameForWindow(wnds.m_hEdit));
    EXPECT_EQ(nullptr, mgr.ProfileNameForWindow(wnds.m_hOther));
    EXPECT_EQ(0, mgr.m_mapWindows.GetCount());

    // Even the default profile can be deleted, after which NULL finds nothing and no profiles
    // remain.
    EXPECT_TRUE(mgr.DeleteProfile("default", false));
    EXPECT_EQ(nullptr, mgr.FindProfile(NULL));
    EXPECT_EQ(0, mgr.m_mapProfiles.GetCount());
}

// --- operations on profiles --------------------------------------------------------------------

TEST(CmdManagerOperations, UnknownProfileFailsAndCreatesNothing)
{
    CExtCmdManager mgr;
    const char* const pszUnknown = "Unknown";
    // The empty name is tried as well, because for these operations it does not mean "default".
    for (const char* pszName : {pszUnknown, ""})
    {
        SCOPED_TRACE(pszName);
        CExtCmdItem templ(100);
        // Set to true before each call so the check proves the failing call clears it.
        bool bFlag = true;
        EXPECT_FALSE(mgr.RegisterCommand(pszName, templ, false, &bFlag));
        EXPECT_FALSE(bFlag);
        bFlag = true;
        EXPECT_FALSE(mgr.UnregisterCommand(pszName, 100, &bFlag));
        EXPECT_FALSE(bFlag);
        // UnregisterAllCommands returns nothing; the counts after the loop show it created
        // nothing.
        mgr.UnregisterAllCommands(pszName);
        EXPECT_FALSE(mgr.UnregisterCommandsByFlags(pszName, 1, 0, false, false));
        EXPECT_EQ(nullptr, mgr.CreateCommand(pszName, 0));
        EXPECT_EQ(nullptr, mgr.GetCommand(pszName, 100));
        CExtCmdIcon icon;
        // The icon is not empty, so the failures below come from the profile, not from an empty
        // picture.
        icon.m_bmpNormal.CreateSolid32(4, 4, 0);
        EXPECT_FALSE(mgr.SetCommandIcon(pszName, 100, icon));
        EXPECT_FALSE(mgr.SetCommandIconFromBitmap(pszName, 100, icon.m_bmpNormal));
        EXPECT_EQ(nullptr, mgr.GetCommandIcon(pszName, 100));
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        EXPECT_FALSE(mgr.ImportMenuHandle(pszName, menu.GetSafeHmenu()));
        EXPECT_FALSE(mgr.ImportMenuResource(pszName, 1));
        EXPECT_FALSE(mgr.ImportToolbarResource(pszName, 1));
        const UINT ids[] = {100, 0};
        EXPECT_FALSE(mgr.SetExcludedFromUsage(pszName, ids));
        EXPECT_FALSE(mgr.SerializeProfileState(pszName, "QuarvelTests", "CmdManager", false));
        EXPECT_FALSE(mgr.ResetUsageStatistics(pszName));
    }
    // After both names, only the default profile exists and it has no commands.
    EXPECT_EQ(1, mgr.m_mapProfiles.GetCount());
    EXPECT_EQ(0, mgr.FindProfile(NULL)->m_mapCommands.GetCount());

    // A NULL name works on "default"; these two report the profile's existence.
    CExtCmdItem templ(100);
    bool bNew = false;
    EXPECT_TRUE(mgr.RegisterCommand(NULL, templ, false, &bNew));
    EXPECT_TRUE(bNew);
    EXPECT_NE(nullptr, mgr.GetCommand("default", 100));
    EXPECT_TRUE(mgr.UnregisterCommandsByFlags(NULL, 0x1, 0, false, false));
    EXPECT_TRUE(mgr.ResetUsageStatistics(NULL));
    // Command 100 is still registered, so the true result above did not mean anything was removed.
    EXPECT_NE(nullptr, mgr.GetCommand(NULL, 100));
}

TEST(CmdManagerOperations, IconsFromIconsAndBitmaps)
{
    CExtCmdManager mgr;
    ASSERT_NE(nullptr, mgr.CreateCommand(NULL, 200));

    // A copy is stored; an empty icon removes it.
    CExtCmdIcon icon;
    // A width of 8 against a height of 4 makes the copied size recognisable.
    icon.m_bmpNormal.CreateSolid32(8, 4, RGB(10, 20, 30));
    ASSERT_TRUE(mgr.SetCommandIcon(NULL, 200, icon));
    CExtCmdIcon* pStored = mgr.GetCommandIcon(NULL, 200);
    ASSERT_NE(nullptr, pStored);
    // The stored icon is a separate object from the caller's.
    EXPECT_NE(&icon, pStored);
    EXPECT_EQ(8, pStored->GetSize().cx);
    EXPECT_TRUE(mgr.SetCommandIcon(NULL, 200, CExtCmdIcon()));
    EXPECT_EQ(nullptr, mgr.GetCommandIcon(NULL, 200));

    // From a part of a bitmap, with one colour made transparent.
    CExtBitmap bmp;
    // The left 10 columns are red (B=0, G=0, R=255), the right 10 magenta.
    SetPicture(bmp, 20, 10, [](int x, int) { return x < 10 ? Bgra{0, 0, 255, 255} : Bgra{255, 0, 255, 255}; });
    // Columns 5 to 15 take 5 red and 5 magenta columns, giving a 10x10 icon.
    const RECT rcPart = {5, 0, 15, 10};
    ASSERT_TRUE(mgr.SetCommandIconFromBitmap(NULL, 200, bmp, RGB(255, 0, 255), &rcPart));
    pStored = mgr.GetCommandIcon(NULL, 200);
    ASSERT_NE(nullptr, pStored);
    EXPECT_EQ(10, pStored->GetSize().cx);
    EXPECT_EQ(10, pStored->GetSize().cy);
    // Icon column 2 is source column 7 (red, opaque); icon column 7 is source column 12 (magenta,
    // made transparent, alpha 0).
    EXPECT_EQ(RGB(255, 0, 0), ColorOf(PixelOf(pStored->m_bmpNormal, 2, 5)));
    EXPECT_EQ(255, PixelOf(pStored->m_bmpNormal, 2, 5).a);
    EXPECT_EQ(0, PixelOf(pStored->m_bmpNormal, 7, 5).a);

    EXPECT_FALSE(mgr.SetCommandIconFromBitmap(NULL, 999, bmp)); // unknown command
    // An empty bitmap removes the command's icon, as an empty icon did above.
    EXPECT_TRUE(mgr.SetCommandIconFromBitmap(NULL, 200, CExtBitmap()));
    EXPECT_EQ(nullptr, mgr.GetCommandIcon(NULL, 200));
}

// --- the holder -----------------------------------------------------------------------------

TEST(CmdManagerHolder, DefaultProfileAndRelaysToCommandIcons)
{
    const char* const pszProfile = "CmdManagerTest-relays";
    ASSERT_NE(nullptr, g_PaintManagerHolder.GetCurrent()); // the first use installs one, which counts too
    ASSERT_NE(nullptr, g_CommandManagerHolder->FindProfile(NULL));
    ASSERT_TRUE(g_CommandManagerHolder->AddProfile(pszProfile));
    CExtCmdProfile* pProfile = g_CommandManagerHolder->FindProfile(pszProfile);
    ASSERT_NE(nullptr, pProfile);
    ASSERT_NE(nullptr, pProfile->CreateCommand(300));
    // The icon lives on the heap because the profile deletes it; the destroy count at the end
    // checks that.
    CCountingIcon* pIcon = new CCountingIcon;
    ASSERT_TRUE(pProfile->SetCommandIcon(300, pIcon, true));
    ASSERT_EQ(pIcon, pProfile->GetCommandIcon(300));

    // Each system change is relayed once, and every counter must reach exactly 1.
    g_CommandManagerHolder.OnThemeInstalled();
    g_CommandManagerHolder.OnSysColorChange(NULL);
    g_CommandManagerHolder.OnSettingChange(NULL, 7, "Section");
    g_CommandManagerHolder.OnDisplayChange(NULL, 32, 800, 600);
    g_CommandManagerHolder.OnThemeChanged(NULL, 5, 0);
    EXPECT_EQ(1, pIcon->m_nTheme);
    EXPECT_EQ(1, pIcon->m_nColors);
    EXPECT_EQ(1, pIcon->m_nSettings);
    EXPECT_EQ(1, pIcon->m_nDisplay);
    EXPECT_EQ(1, pIcon->m_nVisual);

    // Installing a theme reaches the commands through the paint-manager holder.
    ASSERT_TRUE(g_PaintManagerHolder.Install(NULL));
    EXPECT_EQ(2, pIcon->m_nTheme);

    // The paint-manager holder decides whether a system change passes; the
    // theme installation always does.
    g_PaintManagerHolder.m_bNotificationsEnabled = false;
    g_CommandManagerHolder.OnSysColorChange(NULL);
    g_CommandManagerHolder.OnSettingChange(NULL, 7, NULL);
    g_CommandManagerHolder.OnDisplayChange(NULL, 32, 800, 600);
    g_CommandManagerHolder.OnThemeChanged(NULL, 5, 0);
    g_CommandManagerHolder.OnThemeInstalled();
    g_PaintManagerHolder.m_bNotificationsEnabled = true;
    EXPECT_EQ(1, pIcon->m_nColors);
    EXPECT_EQ(1, pIcon->m_nSettings);
    EXPECT_EQ(1, pIcon->m_nDisplay);
    EXPECT_EQ(1, pIcon->m_nVisual);
    EXPECT_EQ(3, pIcon->m_nTheme);

    // The check is relative, counting only the destruction caused by deleting this profile.
    const int nDestroyed = CCountingIcon::s_nDestroyed;
    EXPECT_TRUE(g_CommandManagerHolder->DeleteProfile(pszProfile));
    EXPECT_EQ(nDestroyed + 1, CCountingIcon::s_nDestroyed);
}
