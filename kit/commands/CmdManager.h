// CExtCmdManager: the process-wide registry of user commands, and its holder
// g_CommandManagerHolder.
//
// Commands live in named profiles (CExtCmdProfile). Windows are bound to a
// profile, so that any kit window that needs a command's text, icon, state
// or usage finds the profile serving it through its own handle or that of a
// parent (ProfileNameForWindow). The profile "default" exists from the
// start. A profile name of NULL means "default"; names are compared exactly.
//
// The manager is made during static initialisation by its holder and used
// from the user-interface thread only; callers always go through the holder
// (g_CommandManagerHolder->AddProfile(...)).
#pragma once
#include "Framework.h"
#include "CmdProfile.h"

class CExtBitmap;
class CExtPaintManager;

class CExtCmdManager
{
public:
    class CExtCmdManagerAutoPtr;

    CExtCmdManager();
    CExtCmdManager(const CExtCmdManager&) = delete;
    CExtCmdManager& operator=(const CExtCmdManager&) = delete;

    // Deletes every profile.
    virtual ~CExtCmdManager();
    virtual void UnregisterAllCommands(LPCTSTR lpszProfileName);
    // Passed on to every profile, in map order.
    virtual void OnThemeInstalled();
    virtual void OnSystemColorsChanged(CExtPaintManager* pPM);
    virtual void OnSettingsChanged(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection);
    virtual void OnDisplayModeChanged(CExtPaintManager* pPM, int nDepthBPP, int cxScreen, int cyScreen);
    virtual void OnVisualThemeChanged(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam);

    // --- profiles and windows ---------------------------------------------------------
    // NULL finds "default"; an empty name finds nothing.
    CExtCmdProfile* FindProfile(LPCTSTR lpszProfileName);
    // Creates the profile unless one of that name exists (NULL or empty:
    // "default"). pProfile, when given, becomes the new profile (the manager
    // takes it and gives it the name); it is ignored and stays the caller's
    // when the name is taken. With hWnd the window is bound as by BindWindow.
    // False when pProfile is already a profile of the manager under another
    // name, or when binding fails.
    bool AddProfile(LPCTSTR lpszProfileName, HWND hWnd = NULL, CExtCmdProfile* pProfile = NULL);
    // Binds the window to the profile; a window already bound keeps its
    // profile (and the result is still true). False for a NULL window or an
    // unknown profile.
    bool BindWindow(LPCTSTR lpszProfileName, HWND hWnd);
    // Removes the window's binding; with bDeleteUnusedProfile the profile
    // goes too when no other window is bound to it. False when the window
    // was not bound.
    bool UnbindWindow(HWND hWnd, bool bDeleteUnusedProfile = false, bool* pbProfileDeleted = NULL);
    // Deletes the profile. While windows are bound to it, only with
    // bUnbindWindows (which removes those bindings); otherwise false.
    bool DeleteProfile(LPCTSTR lpszProfileName, bool bUnbindWindows = true);
    // The name of the profile bound to the window or to its nearest bound
    // parent (GetParent, so an owned popup finds its owner's profile); NULL
    // when there is none.
    LPCTSTR ProfileNameForWindow(HWND hWnd);

    // --- operations passed on to a profile ------------------------------------------------
    // An unknown profile gives the failure result and changes nothing.
    bool RegisterCommand(LPCTSTR lpszProfileName, const CExtCmdItem& templ, bool bReplace = false,
                         bool* pbNew = NULL);
    bool UnregisterCommand(LPCTSTR lpszProfileName, UINT nCmdID, bool* pbRemoved = NULL);
    // True when the profile exists.
    bool UnregisterCommandsByFlags(LPCTSTR lpszProfileName, DWORD dwStateMask, DWORD dwExtraMask,
                                   bool bAllStateBits, bool bAllExtraBits);
    CExtCmdItem* CreateCommand(LPCTSTR lpszProfileName, UINT nCmdID = 0);
    CExtCmdItem* GetCommand(LPCTSTR lpszProfileName, UINT nCmdID);
    // Stores a copy of the icon (an empty icon removes the command's icon).
    bool SetCommandIcon(LPCTSTR lpszProfileName, UINT nCmdID, const CExtCmdIcon& icon);
    // The icon cut from the part pPart of the bitmap (all of it when NULL);
    // clrTransparent (-1: none) becomes transparent. An empty bitmap removes
    // the command's icon.
    bool SetCommandIconFromBitmap(LPCTSTR lpszProfileName, UINT nCmdID, const CExtBitmap& bmp,
                                  COLORREF clrTransparent = (COLORREF)-1, const RECT* pPart = NULL);
    CExtCmdIcon* GetCommandIcon(LPCTSTR lpszProfileName, UINT nCmdID);
    bool ImportMenuHandle(LPCTSTR lpszProfileName, HMENU hMenu, bool bReplace = false, bool bRecurse = true,
                          bool bLoadTips = true);
    bool ImportMenuResource(LPCTSTR lpszProfileName, UINT nMenuID, bool bReplace = false, bool bLoadTips = true);
    bool ImportToolbarResource(LPCTSTR lpszProfileName, UINT nResourceID, bool bReplace = false,
                               bool bLoadTips = true, COLORREF clrTransparent = RGB(192, 192, 192));
    bool SetExcludedFromUsage(LPCTSTR lpszProfileName, const UINT* pCmdIDs, bool bOn = true);
    // The profile's state under the key
    // hKeyRoot\Software\part1\part2\Quarvel\Profiles\<profile>\CommandManager.
    // Never throws.
    bool SerializeProfileState(LPCTSTR lpszProfileName, LPCTSTR lpszKeyPart1, LPCTSTR lpszKeyPart2, bool bSave,
                               HKEY hKeyRoot = HKEY_CURRENT_USER, bool bThrow = false);
    // True when the profile exists.
    bool ResetUsageStatistics(LPCTSTR lpszProfileName);

    CMapStringToPtr m_mapProfiles;                                  // name -> CExtCmdProfile*, owned
    CMap<HWND, HWND, CExtCmdProfile*, CExtCmdProfile*&> m_mapWindows; // window -> profile serving it
};

// The holder of the one manager. It creates the manager when it is built
// and deletes it when it is destroyed; it also relays system changes and
// theme installations to every profile.
class CExtCmdManager::CExtCmdManagerAutoPtr
{
public:
    CExtCmdManagerAutoPtr();
    CExtCmdManagerAutoPtr(const CExtCmdManagerAutoPtr&) = delete;
    CExtCmdManagerAutoPtr& operator=(const CExtCmdManagerAutoPtr&) = delete;
    virtual ~CExtCmdManagerAutoPtr();

    CExtCmdManager* operator->() { return m_pManager; }

    // Relays of the handlers of WM_SYSCOLORCHANGE, WM_SETTINGCHANGE,
    // WM_DISPLAYCHANGE and WM_THEMECHANGED: each passes the change on only
    // when the paint-manager holder lets this window's notification through.
    void OnSysColorChange(CWnd* pWndNotifySrc);
    void OnSettingChange(CWnd* pWndNotifySrc, UINT uFlags, LPCTSTR lpszSection);
    void OnDisplayChange(CWnd* pWndNotifySrc, int nDepthBPP, int cxScreen, int cyScreen);
    void OnThemeChanged(CWnd* pWndNotifySrc, WPARAM wParam, LPARAM lParam);
    // After a paint manager was installed; always passed on.
    void OnThemeInstalled();

    CExtCmdManager* m_pManager; // owned
};

extern CExtCmdManager::CExtCmdManagerAutoPtr g_CommandManagerHolder;
