/*
 * Wraps an HMENU in a CMenu and keeps one process-wide map from menu handles to CMenu objects.
 * Attach records an object as the owner of its handle and Detach removes it again. FromHandle asks
 * the map, which is given stat_NewTempMenu to wrap a handle it does not hold; DeleteTempMap clears
 * those temporary objects. The create and load functions refuse a CMenu that already holds a
 * handle and finish through Attach, while DestroyMenu detaches before destroying. Most item, query
 * and state calls first check for a handle and otherwise return FALSE, 0 or (UINT)-1.
 */
#include "Menu.h"
#include "GdiHandleMap.h"
#include "Module.h"
#include "Wnd.h"

namespace
{
// The factory the map uses to wrap an unknown handle. It sets m_hMenu directly instead of calling
// Attach, so the object is not recorded as a permanent owner.
CMenu* stat_NewTempMenu(HMENU h)
{
    CMenu* p = new CMenu;
    p->m_hMenu = h;
    return p;
}

// Lets the map change which handle a temporary CMenu holds, again without going through Attach.
void stat_SetTempMenuHandle(CMenu* p, HMENU h)
{
    p->m_hMenu = h;
}

// Never destroyed (see the GDI object map).
CGdiHandleMap<HMENU, CMenu>& stat_MenuMap()
{
    // Created on the first call through a function-local static, and the same map is returned on
    // every later call.
    static CGdiHandleMap<HMENU, CMenu>* s_pMap = new CGdiHandleMap<HMENU, CMenu>(stat_NewTempMenu, stat_SetTempMenuHandle);
    return *s_pMap;
}

void stat_DeleteTempMenus()
{
    CMenu::DeleteTempMap();
}

// Flags of an item shown as a bitmap.
UINT stat_BitmapItemFlags(UINT nFlags)
{
    // Strips the string and owner-draw kinds and adds MF_BITMAP. Example: MF_STRING | MF_GRAYED
    // becomes MF_BITMAP | MF_GRAYED. The bitmap handle then travels in the string argument.
    return (nFlags & ~(UINT)(MF_STRING | MF_OWNERDRAW)) | MF_BITMAP;
}
} // namespace

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu()
{
    // Destroys any menu still held, so a CMenu whose handle must outlive it has to Detach first.
    DestroyMenu();
}

HMENU CMenu::GetSafeHmenu() const
{
    // Read through a volatile so that the test of the object pointer is kept.
    const CMenu* volatile pThis = this;
    return pThis == NULL ? NULL : pThis->m_hMenu;
}

CMenu* PASCAL CMenu::FromHandle(HMENU hMenu)
{
    // Registers stat_DeleteTempMenus before the lookup that may create a temporary CMenu.
    AfxRegisterTempCleanup(stat_DeleteTempMenus);
    // The result may be a temporary object, so callers should not keep the pointer.
    return stat_MenuMap().FromHandle(hMenu);
}

CMenu* PASCAL CMenu::FromHandlePermanent(HMENU hMenu)
{
    // Looks only among permanent owners and, unlike FromHandle, never makes a temporary object.
    return hMenu != NULL ? stat_MenuMap().LookupPermanent(hMenu) : NULL;
}

void PASCAL CMenu::DeleteTempMap()
{
    stat_MenuMap().DeleteTemp();
}

BOOL CMenu::Attach(HMENU hNewMenu)
{
    // Refuses a NULL handle, a CMenu that already holds one, and any handle that IsMenu rejects.
    if (hNewMenu == NULL || m_hMenu != NULL || !::IsMenu(hNewMenu))
        return FALSE;
    m_hMenu = hNewMenu;
    stat_MenuMap().SetPermanent(hNewMenu, this);
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU hMenu = m_hMenu;
    // Passes this along with the handle, so the map entry is removed for this object; the menu
    // itself is not destroyed.
    if (hMenu != NULL)
        stat_MenuMap().RemoveHandle(hMenu, this);
    m_hMenu = NULL;
    return hMenu;
}

// ------------------------------------------------------------------ creation

BOOL CMenu::CreateMenu()
{
    // Checked here as well as in Attach, so that no menu is created only to be refused and left
    // without an owner.
    if (m_hMenu != NULL)
        return FALSE;
    HMENU hMenu = ::CreateMenu();
    if (hMenu == NULL)
        return FALSE;
    return Attach(hMenu);
}

BOOL CMenu::CreatePopupMenu()
{
    if (m_hMenu != NULL)
        return FALSE;
    HMENU hMenu = ::CreatePopupMenu();
    if (hMenu == NULL)
        return FALSE;
    return Attach(hMenu);
}

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName)
{
    if (m_hMenu != NULL || lpszResourceName == NULL)
        return FALSE;
    // Loads from the module that AfxGetResourceHandle returns.
    HMENU hMenu = ::LoadMenuA(AfxGetResourceHandle(), lpszResourceName);
    if (hMenu == NULL)
        return FALSE;
    return Attach(hMenu);
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    // MAKEINTRESOURCEA packs the numeric ID into the name argument.
    return LoadMenu(MAKEINTRESOURCEA(nIDResource));
}

BOOL CMenu::LoadMenuIndirect(const void* lpMenuTemplate)
{
    if (m_hMenu != NULL || lpMenuTemplate == NULL)
        return FALSE;
    // The header's version: 0 for a standard template, 1 for an extended one.
    // Anything else is not a menu template at all.
    WORD wVersion = *static_cast<const WORD*>(lpMenuTemplate);
    // This check runs before LoadMenuIndirectA so that a buffer whose first WORD is above 1 is not
    // parsed as a menu template.
    if (wVersion > 1)
        return FALSE;
    HMENU hMenu = ::LoadMenuIndirectA(lpMenuTemplate);
    if (hMenu == NULL)
        return FALSE;
    return Attach(hMenu);
}

BOOL CMenu::DestroyMenu()
{
    if (m_hMenu == NULL)
        return FALSE;
    // Detach runs first so the map no longer points at this object; the call returns FALSE when
    // there is no menu.
    return ::DestroyMenu(Detach());
}

// --------------------------------------------------------------------- items

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return m_hMenu != NULL && ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp)
{
    if (m_hMenu == NULL || pBmp == NULL)
        return FALSE;
    // The bitmap's handle is passed in place of the string, as MF_BITMAP requires.
    return ::AppendMenuA(m_hMenu, stat_BitmapItemFlags(nFlags), nIDNewItem, (LPCSTR)pBmp->m_hObject);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return m_hMenu != NULL && ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp)
{
    if (m_hMenu == NULL || pBmp == NULL)
        return FALSE;
    return ::InsertMenuA(m_hMenu, nPosition, stat_BitmapItemFlags(nFlags), nIDNewItem, (LPCSTR)pBmp->m_hObject);
}

BOOL CMenu::InsertMenuItem(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos)
{
    if (m_hMenu == NULL || lpMenuItemInfo == NULL)
        return FALSE;
    // cbSize is overwritten with the ANSI structure's size, whatever the caller set.
    lpMenuItemInfo->cbSize = sizeof(MENUITEMINFOA);
    return ::InsertMenuItemA(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return m_hMenu != NULL && ::ModifyMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp)
{
    if (m_hMenu == NULL || pBmp == NULL)
        return FALSE;
    return ::ModifyMenuA(m_hMenu, nPosition, stat_BitmapItemFlags(nFlags), nIDNewItem, (LPCSTR)pBmp->m_hObject);
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    return m_hMenu != NULL && ::RemoveMenu(m_hMenu, nPosition, nFlags);
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    return m_hMenu != NULL && ::DeleteMenu(m_hMenu, nPosition, nFlags);
}

// ------------------------------------------------------------------- queries

UINT CMenu::GetMenuItemCount() const
{
    // (UINT)-1 without a menu; GetMenuItemCount's own failure value of -1 casts to the same
    // number.
    return m_hMenu != NULL ? (UINT)::GetMenuItemCount(m_hMenu) : (UINT)-1;
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    return m_hMenu != NULL ? ::GetMenuItemID(m_hMenu, nPos) : (UINT)-1;
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    return m_hMenu != NULL ? ::GetMenuState(m_hMenu, nID, nFlags) : (UINT)-1;
}

int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const
{
    if (lpString == NULL || nMaxCount <= 0)
        return 0;
    // Cut here rather than by the system: not every implementation
    // terminates a string that does not fit.
    CString str;
    int nLen = GetMenuString(nIDItem, str, nFlags);
    // Copies at most nMaxCount - 1 characters plus a terminator. Example: nMaxCount 5 and an item
    // "Open File" give "Open" and return 4.
    if (nLen > nMaxCount - 1)
        nLen = nMaxCount - 1;
    ::CopyMemory(lpString, (LPCTSTR)str, (size_t)nLen);
    lpString[nLen] = '\0';
    return nLen;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    rString.Empty();
    if (m_hMenu == NULL)
        return 0;
    // The first call, with a NULL buffer, asks for the length; the second fills nLen + 1
    // characters, terminator included. ReleaseBuffer then fixes the string at the count actually
    // copied.
    int nLen = ::GetMenuStringA(m_hMenu, nIDItem, NULL, 0, nFlags);
    if (nLen <= 0)
        return 0;
    int nCopied = ::GetMenuStringA(m_hMenu, nIDItem, rString.GetBuffer(nLen + 1), nLen + 1, nFlags);
    rString.ReleaseBuffer(nCopied > 0 ? nCopied : 0);
    return rString.GetLength();
}

BOOL CMenu::GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos)
{
    if (m_hMenu == NULL || lpMenuItemInfo == NULL)
        return FALSE;
    lpMenuItemInfo->cbSize = sizeof(MENUITEMINFOA);
    return ::GetMenuItemInfoA(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::SetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos)
{
    if (m_hMenu == NULL || lpMenuItemInfo == NULL)
        return FALSE;
    lpMenuItemInfo->cbSize = sizeof(MENUITEMINFOA);
    return ::SetMenuItemInfoA(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    if (m_hMenu == NULL)
        return NULL;
    // Wrapped through FromHandle, so the result may be a temporary CMenu.
    return CMenu::FromHandle(::GetSubMenu(m_hMenu, nPos));
}

BOOL CMenu::GetMenuInfo(LPMENUINFO lpcmi) const
{
    if (m_hMenu == NULL || lpcmi == NULL)
        return FALSE;
    // cbSize is set here, but SetMenuInfo takes a const structure and leaves it as the caller set
    // it.
    lpcmi->cbSize = sizeof(MENUINFO);
    return ::GetMenuInfo(m_hMenu, lpcmi);
}

BOOL CMenu::SetMenuInfo(LPCMENUINFO lpcmi)
{
    return m_hMenu != NULL && lpcmi != NULL && ::SetMenuInfo(m_hMenu, lpcmi);
}

// --------------------------------------------------------------------- state

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    return m_hMenu != NULL ? (UINT)::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck) : (UINT)-1;
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    return m_hMenu != NULL ? (UINT)::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable) : (UINT)-1;
}

BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
{
    return m_hMenu != NULL && ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}

BOOL CMenu::SetMenuItemBitmaps(UINT nPosition, UINT nFlags, const CBitmap* pBmpUnchecked, const CBitmap* pBmpChecked)
{
    if (m_hMenu == NULL)
        return FALSE;
    // A NULL CBitmap pointer is passed on as a NULL bitmap handle.
    return ::SetMenuItemBitmaps(m_hMenu, nPosition, nFlags,
                                pBmpUnchecked != NULL ? (HBITMAP)pBmpUnchecked->m_hObject : NULL,
                                pBmpChecked != NULL ? (HBITMAP)pBmpChecked->m_hObject : NULL);
}

BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos)
{
    return m_hMenu != NULL && ::SetMenuDefaultItem(m_hMenu, uItem, fByPos);
}

UINT CMenu::GetDefaultItem(UINT gmdiFlags, BOOL fByPos)
{
    // GetMenuDefaultItem takes fByPos before the flags, the reverse of this method's parameter
    // order.
    return m_hMenu != NULL ? ::GetMenuDefaultItem(m_hMenu, fByPos, gmdiFlags) : (UINT)-1;
}

BOOL CMenu::SetMenuContextHelpId(DWORD dwContextHelpId)
{
    return m_hMenu != NULL && ::SetMenuContextHelpId(m_hMenu, dwContextHelpId);
}

DWORD CMenu::GetMenuContextHelpId() const
{
    return m_hMenu != NULL ? ::GetMenuContextHelpId(m_hMenu) : 0;
}

// ------------------------------------------------------------------ tracking

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    // The window given receives the menu's command messages; TrackPopupMenu's reserved argument is
    // passed as 0.
    if (m_hMenu == NULL || pWnd->GetSafeHwnd() == NULL)
        return FALSE;
    // With TPM_RETURNCMD the result is the chosen command, not a BOOL.
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), lpRect);
}

BOOL CMenu::TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm)
{
    if (m_hMenu == NULL || pWnd->GetSafeHwnd() == NULL)
        return FALSE;
    return ::TrackPopupMenuEx(m_hMenu, fuFlags, x, y, pWnd->GetSafeHwnd(), lptpm);
}

// DrawItem and MeasureItem are empty defaults for owner-drawn items.
void CMenu::DrawItem(LPDRAWITEMSTRUCT)
{
}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT)
{
}

// ------------------------------------------------------------ menus of a CWnd

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    // With bRevert the system menu is reset and there is no menu to answer.
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

CMenu* CWnd::GetMenu() const
{
    // The window's menu bar goes through FromHandle, so the result may be a temporary CMenu.
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}
