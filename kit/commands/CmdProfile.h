// CExtCmdProfile: a named set of user commands with their icons and usage
// statistics.
//
// A profile owns its command items (keyed by command identifier) and the
// icons of those commands; an item refers to its icon by index into the
// profile's icon array. Commands come in one by one (RegisterCommand), from
// a menu, a menu resource, a toolbar resource or a toolbar control. The
// usage counters and their total can be written to an archive and, through
// the registry archiver, to the registry.
//
// Implementation files: CmdProfile.cpp (commands, icons, copies, system
// changes), CmdProfileImport.cpp (menus and toolbars) and
// CmdProfileState.cpp (Serialize, SerializeState).
#pragma once
#include "Framework.h"
#include "CmdItem.h"

class CExtPaintManager;

class CExtCmdProfile
{
public:
    // Items of profiles reach their owner through the table of CmdItem.h;
    // every constructor installs it.
    explicit CExtCmdProfile(LPCTSTR lpszName = NULL);
    CExtCmdProfile(const CExtCmdProfile&) = delete;
    CExtCmdProfile& operator=(const CExtCmdProfile&) = delete;

    // Deletes all icons, then all command items.
    virtual ~CExtCmdProfile();

    // --- commands --------------------------------------------------------------
    // Stores a copy of templ (made by CloneCommand) under its identifier; *pbNew
    // tells whether a new item was stored. When the identifier is registered,
    // the stored item stays and takes from templ either every non-empty text
    // (bReplace) or only what it lacks itself. False for identifier 0 or a
    // negative one. The icon index of templ is taken only when it names an
    // icon of this profile that no other command uses.
    virtual bool RegisterCommand(const CExtCmdItem& templ, bool bReplace = false, bool* pbNew = NULL);
    // Deletes the command and its icon (the icons after it move down one
    // place). True for any positive identifier, removed or not.
    virtual bool UnregisterCommand(UINT nCmdID, bool* pbRemoved = NULL);
    virtual void UnregisterAllCommands();
    // Removes every command that has any of the bits of dwStateMask in its
    // state flags or any of dwExtraMask in its extra flags; bAllStateBits and
    // bAllExtraBits ask for all bits of the respective mask instead.
    virtual void UnregisterCommandsByFlags(DWORD dwStateMask, DWORD dwExtraMask, bool bAllStateBits,
                                           bool bAllExtraBits);
    // A new command with default fields. nCmdID 0 picks the highest free
    // identifier below 0xFFFF. NULL when the identifier is taken (or none is
    // free).
    virtual CExtCmdItem* CreateCommand(UINT nCmdID = 0);
    virtual CExtCmdItem* GetCommand(UINT nCmdID);

    // --- icons -----------------------------------------------------------------
    // Gives the command an icon (a copy of pIcon, or pIcon itself with
    // bTakeOwnership); a NULL or empty icon removes the command's icon. With
    // bTakeOwnership the profile takes pIcon in every case: an object it does
    // not keep (empty icon, failure) is deleted. An icon the profile holds
    // already (GetCommandIcon of any command) is never deleted by this call
    // while the profile still points at it: for another command it is
    // copied, and as the command's own icon emptied it is removed from its
    // slot (and so deleted once).
    virtual bool SetCommandIcon(UINT nCmdID, CExtCmdIcon* pIcon, bool bTakeOwnership);
    virtual CExtCmdIcon* GetCommandIcon(UINT nCmdID);
    virtual bool IsCommandRegistered(UINT nCmdID);

    // --- imports ---------------------------------------------------------------
    // The commands of a menu resource, found through the resource manager in
    // the user's language, sub-menus included.
    virtual bool ImportMenuResource(UINT nMenuID, bool bReplace = false, bool bLoadTips = true);
    // The commands of a menu: separators and identifiers that are not
    // positive are skipped; a tab in an item's text separates the
    // accelerator text. Sub-menus are imported when bRecurse.
    virtual bool ImportMenuHandle(HMENU hMenu, bool bReplace = false, bool bRecurse = true, bool bLoadTips = true);
    // The commands of a toolbar resource (resource type 241: version 1, image
    // width and height, button count, then the button identifiers, 0 for a
    // separator) and their icons, cut from the bitmap resource of the same
    // identifier (one image per button, left to right); clrTransparent (-1:
    // none) becomes transparent.
    virtual bool ImportToolbarResource(UINT nResourceID, bool bReplace = false, bool bLoadTips = true,
                                       COLORREF clrTransparent = RGB(192, 192, 192));
    // The same from a toolbar common control, with the images of its image list.
    virtual bool ImportToolbarControl(HWND hWndToolbar, bool bReplace = false, bool bLoadTips = true);

    // Sets or clears the usage exclusion of every command of the
    // zero-terminated list. False for a NULL list, and when the list names a
    // window-system command or an unregistered one (the others are still
    // processed).
    virtual bool SetExcludedFromUsage(const UINT* pCmdIDs, bool bOn = true);

    // --- usage statistics ----------------------------------------------------------
    // The state as unsigned 32-bit words: five reserved zeros, the total, an
    // identifier and counter pair for each command whose usage is persisted,
    // and a terminating 0. A load reads the whole stream before it changes
    // anything, so a failed load leaves the profile as it was. Failures give
    // false, or with bThrow pass the exception on.
    virtual bool Serialize(CArchive& ar, bool bThrow = false);
    // Saves or loads the state under
    // hKeyRoot\Software\part1\part2\Quarvel\Profiles\<name>\CommandManager
    // through the registry archiver. Never throws: bThrow only decides
    // whether the inner steps report by exception, which is caught here.
    virtual bool SerializeState(LPCTSTR lpszKeyPart1, LPCTSTR lpszKeyPart2, bool bSave,
                                HKEY hKeyRoot = HKEY_CURRENT_USER, bool bThrow = false);

    // --- system changes, passed on to every command (and so to its icon) -------------
    virtual void OnThemeInstalled();
    virtual void OnSystemColorsChanged(CExtPaintManager* pPM);
    virtual void OnSettingsChanged(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection);
    virtual void OnDisplayModeChanged(CExtPaintManager* pPM, int nDepthBPP, int cxScreen, int cyScreen);
    virtual void OnVisualThemeChanged(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam);

    // Sets every counter to 0 (excluded and suspended commands keep theirs),
    // and the total.
    virtual void ResetUsageStatistics();
    // Makes this profile a deep copy of other: threshold, total, commands
    // (cloned with CloneCommand) and icons (in the same order). The name
    // stays this profile's own, the one it is registered and stored under.
    virtual void CopyFrom(const CExtCmdProfile& other);
    // The factory of stored items: a full copy of templ. Derived profiles
    // override it to store derived item classes.
    virtual CExtCmdItem* CloneCommand(const CExtCmdItem& templ);

    CString m_sName;
    UINT m_nRarelyUsedPercent = 10; // set through CExtCmdItem::SetRarelyUsedPercent
    UINT m_nTotalUsage = 0;
    CMap<UINT, UINT, CExtCmdItem*, CExtCmdItem*> m_mapCommands;
    CArray<CExtCmdIcon*, CExtCmdIcon*> m_arrIcons;
    LONG m_nReserved = 0;

protected:
    static bool IsValidCmdID(UINT nCmdID) { return nCmdID != 0 && (int)nCmdID > 0; }
    // The item's icon index when it names one of the icons, else -1.
    int IconIndexOf(const CExtCmdItem& item) const;
    // Deletes icon nIndex and moves the indices of the items above it down.
    void RemoveIconAt(int nIndex);
    void DeleteAllIcons();
    void DeleteAllCommands();
    // Registers one imported command: templ with tips from the string
    // resource when bLoadTips.
    bool RegisterImported(CExtCmdItem& templ, bool bReplace, bool bLoadTips);

private:
    bool ImportMenuLevel(HMENU hMenu, bool bReplace, bool bRecurse, bool bLoadTips, int nDepth);
    bool SerializeImpl(CArchive& ar);
};
