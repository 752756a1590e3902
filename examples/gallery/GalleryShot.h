// Writing a picture of what the gallery shows on the screen.
#pragma once
#include <windows.h>

// The union of the window rectangles of every visible top-level window of
// the calling thread: the dialog, and while a menu is open the menu, its
// sub-menus and their shadows.
RECT stat_GetThreadWindowsRect();

// Copies the screen rectangle rc into a 24-bit BMP file; false (with the
// reason in the last error) when the copy or the file fails.
bool stat_WriteScreenBmp(const RECT& rc, const char* pszFile);
