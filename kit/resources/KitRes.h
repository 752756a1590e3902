// Identifiers of the kit's own resources (Kit.rc): string tables, glyph
// bitmaps. Shared by the resource script and the C++ code.
#pragma once

// Display names of the themes and the caption of a theme list (English only).
#define IDS_EXT_THEME_OFFICE_2000 29901
#define IDS_EXT_THEME_OFFICE_XP 29902
#define IDS_EXT_THEME_OFFICE_2003 29903
#define IDS_EXT_THEME_OFFICE_2003_NO_THEMES 29904
#define IDS_EXT_THEME_STUDIO_2005 29905
#define IDS_EXT_THEME_STUDIO_2008 29906
#define IDS_EXT_THEME_NATIVE_XP 29907
#define IDS_EXT_THEME_OFFICE_2007_R1 29908
#define IDS_EXT_THEME_OFFICE_2007_R2_LUNA_BLUE 29909
#define IDS_EXT_THEME_OFFICE_2007_R2_OBSIDIAN 29910
#define IDS_EXT_THEME_OFFICE_2007_R2_SILVER 29911
#define IDS_EXT_THEME_OFFICE_2007_R3_LUNA_BLUE 29912
#define IDS_EXT_THEME_OFFICE_2007_R3_OBSIDIAN 29913
#define IDS_EXT_THEME_OFFICE_2007_R3_SILVER 29914
#define IDS_EXT_THEME_SKIN 29915
#define IDS_EXT_THEME_LIST_CAPTION 29999

// Recent-file commands: toolbar text and tooltip ("%d" the number, "%s"
// the file name).
#define IDS_EXT_RECENT_FILE_TEXT 30004
#define IDS_EXT_RECENT_FILE_TIP 30005

// Tips of the tab strip's buttons.
#define IDS_EXT_TABWND_PREVIOUS 30052
#define IDS_EXT_TABWND_NEXT 30053
#define IDS_EXT_TABWND_HELP 30054
#define IDS_EXT_TABWND_CLOSE 30055
#define IDS_EXT_TABWND_TAB_LIST 30342
#define IDS_EXT_TABWND_HOME 30385
#define IDS_EXT_TABWND_END 30386

// Names of the popup-menu animation kinds: IDS_EXT_MENU_ANIM_FIRST + kind.
#define IDS_EXT_MENU_ANIM_FIRST 30358
#define IDS_EXT_MENU_ANIM_NONE 30358
#define IDS_EXT_MENU_ANIM_RANDOM 30359
#define IDS_EXT_MENU_ANIM_ROLL 30360
#define IDS_EXT_MENU_ANIM_SLIDE 30361
#define IDS_EXT_MENU_ANIM_FADE 30362
#define IDS_EXT_MENU_ANIM_ROLL_STRETCH 30363
#define IDS_EXT_MENU_ANIM_SLIDE_STRETCH 30364
#define IDS_EXT_MENU_ANIM_NOISE 30365
#define IDS_EXT_MENU_ANIM_BOXES 30366
#define IDS_EXT_MENU_ANIM_CIRCLES 30367
#define IDS_EXT_MENU_ANIM_HOLES 30368

// Tip over the tear-off caption of a popup menu.
#define IDS_EXT_MENU_TEAROFF_TIP 30402

// Close glyph of tab items: four 16 by 16 cells (64 by 16, 24 bits),
// magenta transparent.
#define IDB_EXT_TAB_CLOSE_GLYPH 30547

// Glyph bitmaps of the paint manager, 14 by 9 pixels, 24 bits.
#define IDB_EXT_GLYPH_A 30590
#define IDB_EXT_GLYPH_B 30591
