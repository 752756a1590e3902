// Resource ids of the push-button tests.
#pragma once
#define IDD_BUTTON_TEST 2001
#define IDC_BTN_NORMAL 2011
#define IDC_BTN_DISABLED 2012
#define IDC_BTN_SPLIT 2013
#define IDD_BUTTON_PAIR 2002
#define IDC_PAIR_EDIT 2021
#define IDC_PAIR_OTHER 2022
#define IDC_PAIR_SYSTEM 2023
#define IDC_PAIR_KIT 2024
