// What a tab strip tells assistive technology: the strip is a page tab
// list whose children are its tabs, then the buttons it shows (scroll back
// and forward, home, end, the tab list, help, close) as push buttons with
// the kit's localized names. The strip's code calls these where its items
// or its selection change.
#pragma once
#include "Framework.h"

class CExtTabWnd;

namespace TabWndAccess
{
// WM_GETOBJECT.
LRESULT OnGetObject(CExtTabWnd* pWnd, WPARAM wParam, LPARAM lParam);
// The selection moved to item nIndex (-1: none).
void OnSelectionChanged(CExtTabWnd* pWnd, int nIndex);
// Items were added, removed or moved.
void OnItemsChanged(CExtTabWnd* pWnd);
// The text of an item changed.
void OnItemTextChanged(CExtTabWnd* pWnd, int nIndex);
// WM_DESTROY of the strip.
void OnDestroy(CExtTabWnd* pWnd);
} // namespace TabWndAccess
