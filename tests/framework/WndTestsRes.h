// Resources of the window and dialog tests.
#pragma once

#define IDD_WND_TEST 9100     // extended template, "MS Shell Dlg" 8
#define IDD_WND_CLASSIC 9101  // classic template with a font
#define IDD_WND_NOFONT 9102   // classic template without a font
#define IDD_WND_PAGE 9103     // a property page
#define IDD_WND_MISSING 9199  // no such template

#define IDC_WND_EDIT 9110
#define IDC_WND_CHECK 9111
#define IDC_WND_COMBO 9112
#define IDC_WND_LABEL 9113
