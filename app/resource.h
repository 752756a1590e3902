// Resource identifiers of Zelk.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_ZELK_DIALOG 102
#define IDR_MAINFRAME 128
#define IDC_TAB_PAGE_CONTAINER 1000

// The About command: the item of the main dialog's system menu.
#define IDM_ABOUTBOX 57664

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
