// Identifiers of the gallery's resources. A control's caption is the string
// of the same identifier, so that every caption follows the chosen language.
#pragma once

#define IDD_GALLERY 100
#define IDR_GALLERY_MENU 101
#define IDS_GALLERY_TITLE 102

// Push buttons, one state or kind each.
#define IDC_BTN_NORMAL 1001
#define IDC_BTN_HOVER 1002
#define IDC_BTN_PRESSED 1003
#define IDC_BTN_DEFAULT 1004
#define IDC_BTN_FOCUSED 1005
#define IDC_BTN_DISABLED 1006
#define IDC_BTN_ICON 1007
#define IDC_BTN_MENU 1008
#define IDC_BTN_SPLIT 1009
#define IDC_BTN_CHECK 1010
#define IDC_BTN_RADIO1 1011
#define IDC_BTN_RADIO2 1012
#define IDC_BTN_UNCHECKED 1013
#define IDC_BTN_PUSHLIKE 1014
#define IDC_BTN_FLAT 1015
#define IDC_BTN_ICON_ONLY 1016

// The tab page container and the tab strips (made in code).
#define IDC_CONTAINER 1020
#define IDC_TABS_SCROLLED 1030
#define IDC_TABS_MULTIROW 1031
#define IDC_TABS_BOTTOM 1032
#define IDC_TABS_LEFT 1033
#define IDC_TABS_RIGHT 1034

// Tab item texts: 2000 + 10 * strip + item.
#define IDS_TAB_FIRST 2000
#define IDS_PAGE_FIRST 2100

// Commands of the popup menu.
#define ID_GALLERY_OPEN 32001
#define ID_GALLERY_SAVE 32002
#define ID_GALLERY_WRAP 32003
#define ID_GALLERY_LEFT 32004
#define ID_GALLERY_CENTRE 32005
#define ID_GALLERY_PRINT 32006
#define ID_GALLERY_ZOOM_IN 32007
#define ID_GALLERY_ZOOM_OUT 32008
#define ID_GALLERY_PROPERTIES 32009
#define ID_GALLERY_HELP 32010
