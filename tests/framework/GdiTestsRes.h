// Resource identifiers of the drawing and menu tests (a range of their own,
// so the test program's other resource scripts cannot collide with it).
#pragma once

#define IDR_GDITEST_MENU 7101
#define IDB_GDITEST_PATTERN 7102
#define ID_GDITEST_OPEN 7110
#define ID_GDITEST_SAVE 7111
#define ID_GDITEST_EXIT 7112
#define ID_GDITEST_RECENT_A 7113
#define ID_GDITEST_RECENT_B 7114
#define ID_GDITEST_ABOUT 7115
