// What a popup menu tells assistive technology: the menu window is a popup
// menu whose children are its items, then the expand button of a collapsed
// menu, then the two scroll areas of a scrolling menu. The menu's code calls
// these at the points where the system's menus raise their events.
#pragma once
#include "Framework.h"

class CExtPopupMenuWnd;

namespace PopupMenuAccess
{
// WM_GETOBJECT.
LRESULT OnGetObject(CExtPopupMenuWnd* pMenu, WPARAM wParam, LPARAM lParam);
// The menu level is on the screen (a top-level menu starts the sequence).
void OnShown(CExtPopupMenuWnd* pMenu);
// The current item changed (focus moves to it).
void OnCurrentChanged(CExtPopupMenuWnd* pMenu);
// A collapsed menu shows its hidden items now.
void OnExpanded(CExtPopupMenuWnd* pMenu);
// The menu window is about to be hidden (the popup and, for a top-level
// menu, the sequence end).
void OnHiding(CExtPopupMenuWnd* pMenu);
// WM_DESTROY of the menu window.
void OnDestroy(CExtPopupMenuWnd* pMenu);
// The child id of an item index (or IDX_EXPAND, IDX_SCROLL_UP,
// IDX_SCROLL_DOWN); 0 when it names no child.
long ChildIdOf(CExtPopupMenuWnd* pMenu, int nIndex);
} // namespace PopupMenuAccess
