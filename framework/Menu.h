// CMenu: a menu handle with the menu functions of the Windows API.
//
// Ownership: a CMenu destroys (DestroyMenu) the menu it created, loaded or
// was given through Attach when it is destroyed; Detach first to keep the
// menu. FromHandle answers the owning CMenu of a handle, else a temporary
// wrapper (freed by AfxDeleteTempObjects) that never destroys the menu;
// GetSubMenu, CWnd::GetMenu and CWnd::GetSystemMenu answer such wrappers.
#pragma once
#include "FrameworkBase.h"
#include "Geometry.h"
#include "CString.h"
#include "Object.h"
#include "Gdi.h"

class CWnd;

class CMenu : public CObject
{
    DECLARE_DYNCREATE(CMenu)
public:
    CMenu() : m_hMenu(NULL) {}
    ~CMenu() override;

    HMENU m_hMenu;

    operator HMENU() const { return m_hMenu; }
    // The menu, or NULL; tolerates a NULL object pointer.
    HMENU GetSafeHmenu() const;
    BOOL operator==(const CMenu& menu) const { return menu.m_hMenu == m_hMenu; }
    BOOL operator!=(const CMenu& menu) const { return menu.m_hMenu != m_hMenu; }

    static CMenu* PASCAL FromHandle(HMENU hMenu);
    // The CMenu that owns hMenu, or NULL when none does (no temporary is made).
    static CMenu* PASCAL FromHandlePermanent(HMENU hMenu);
    static void PASCAL DeleteTempMap();
    // Takes ownership of hMenu. FALSE when it is NULL, not a menu, or a
    // menu is already held.
    BOOL Attach(HMENU hNewMenu);
    HMENU Detach();

    // ---- creation (each fails when a menu is already held)
    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    // From the module of AfxGetResourceHandle.
    BOOL LoadMenu(LPCTSTR lpszResourceName);
    BOOL LoadMenu(UINT nIDResource);
    // From a menu template in memory (MENUITEMTEMPLATEHEADER or
    // MENUEX_TEMPLATE_HEADER followed by the items). A header of any other
    // version is refused.
    BOOL LoadMenuIndirect(const void* lpMenuTemplate);
    // Destroys the menu and its sub-menus; FALSE when none is held.
    BOOL DestroyMenu();

    // ---- items
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL);
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp);
    BOOL InsertMenuItem(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp);
    // Removes the item; a sub-menu is kept (not destroyed).
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    // Removes the item; a sub-menu is destroyed with it.
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);

    // ---- queries; -1 (as UINT) for a missing menu or item
    UINT GetMenuItemCount() const;
    // The command of the item at nPos; 0 for a separator, -1 for a sub-menu.
    UINT GetMenuItemID(int nPos) const;
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    // Copies at most nMaxCount - 1 characters and the terminating zero;
    // answers the number of characters copied.
    int GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    // cbSize is filled in by these two.
    BOOL GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE);
    BOOL SetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE);
    CMenu* GetSubMenu(int nPos) const;
    BOOL GetMenuInfo(LPMENUINFO lpcmi) const;
    BOOL SetMenuInfo(LPCMENUINFO lpcmi);

    // ---- state
    // Answers the previous state (MF_CHECKED or MF_UNCHECKED), -1 when the
    // item does not exist.
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    // Answers the previous state (MF_ENABLED, MF_DISABLED, MF_GRAYED), -1
    // when the item does not exist.
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    // Checks nIDItem with a radio bullet and clears the others of the range.
    BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);
    BOOL SetMenuItemBitmaps(UINT nPosition, UINT nFlags, const CBitmap* pBmpUnchecked, const CBitmap* pBmpChecked);
    // (UINT)-1 clears the default item.
    BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);
    UINT GetDefaultItem(UINT gmdiFlags, BOOL fByPos = FALSE);
    BOOL SetMenuContextHelpId(DWORD dwContextHelpId);
    DWORD GetMenuContextHelpId() const;

    // ---- tracking
    // Shows the menu as a popup for pWnd. With TPM_RETURNCMD the chosen
    // command (0 for none) is the result.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = NULL);
    BOOL TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm);

    // Owner-drawn items; nothing by default.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
};
