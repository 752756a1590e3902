// What a tab page container tells assistive technology: a property page
// named after the selected tab, whose children are its windows (the tab
// strip and the pages), each of which answers for itself.
#pragma once
#include "Framework.h"

class CExtTabPageContainerWnd;

namespace TabPageContainerAccess
{
// WM_GETOBJECT.
LRESULT OnGetObject(CExtTabPageContainerWnd* pWnd, WPARAM wParam, LPARAM lParam);
// WM_DESTROY of the container.
void OnDestroy(CExtTabPageContainerWnd* pWnd);
} // namespace TabPageContainerAccess
