// What a kit push button tells assistive technology: its role follows its
// kind (push button, check box, radio button, menu button, split button),
// its states follow what it shows, its name is its text without the "&".
#pragma once
#include "Framework.h"

class CExtButton;

namespace ExtButtonAccess
{
// WM_GETOBJECT.
LRESULT OnGetObject(CExtButton* pButton, WPARAM wParam, LPARAM lParam);
// What the button shows changed (pressed, checked).
void OnStateChanged(CExtButton* pButton);
// WM_DESTROY of the button.
void OnDestroy(CExtButton* pButton);
} // namespace ExtButtonAccess
