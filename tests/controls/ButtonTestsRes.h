// Resource ids of the push-button tests.
#pragma once
#define IDD_BUTTON_TEST 2001
#define IDC_BTN_NORMAL 2011
#define IDC_BTN_DISABLED 2012
#define IDC_BTN_SPLIT 2013
