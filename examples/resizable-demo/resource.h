// Resource identifiers of the resizable demo.
#pragma once

#define IDD_DEMO 100
#define IDC_MENU_BUTTON 1001
#define IDC_NOTE 1002

#define ID_DEMO_HELLO 40001
#define ID_DEMO_RESET 40002
#define ID_DEMO_EXIT 40003

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
