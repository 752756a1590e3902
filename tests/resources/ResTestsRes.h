// Identifiers of the resource manager and resource dialog test resources.
#pragma once

// String block 251 (4000 to 4015): English and German.
#define IDS_RT_ENGLISH_IN_SHARED_BLOCK 4000
#define IDS_RT_GREETING 4001
#define IDS_RT_EMPTY 4002
#define IDS_RT_THIRD 4003
// String block 252 (4016 to 4031): English only.
#define IDS_RT_ENGLISH_ONLY 4016
// Raw string blocks 260 and 261: cut short.
#define IDS_RT_TRUNCATED_ENTRY 4144
#define IDS_RT_SHORT_BLOCK_FIRST 4160
#define IDS_RT_SHORT_BLOCK_MISSING 4161

#define IDR_RT_MENU 4100
#define IDR_RT_MENUEX 4101
#define IDR_RT_MENU_TRUNCATED 4102
#define IDR_RT_MENU_NO_ITEMS 4103
#define ID_RT_OPEN 4110
#define ID_RT_EXIT 4111
#define ID_RT_EDIT 4120
#define ID_RT_COPY 4121
#define ID_RT_PASTE 4122

#define IDR_RT_ACCEL 4200
#define IDR_RT_ACCEL_SHORT 4201
#define ID_RT_ACCEL_A 4211
#define ID_RT_ACCEL_F5 4212
#define ID_RT_ACCEL_B 4213

#define IDD_RT_DIALOG 4400
#define IDC_RT_LIST 4401
#define IDC_RT_COMBO 4402
#define IDD_RT_ODD_TEMPLATE 4420
#define IDD_RT_MISSING 4499
