// The gallery's command line.
//
//   --lang LANGID   the kit's custom-language mode in that language (decimal
//                   or 0x hex: 1031 or 0x0407 is German); 1033 is the
//                   fallback for anything the language lacks
//   --layout WHICH  the kit's layout direction: auto (from the language, the
//                   default), ltr, or rtl (right to left whatever the
//                   language); a right-to-left layout mirrors the dialog
//   --state LIST    what the program itself freezes, comma-separated:
//                   plain (nothing), hover, pressed, menu (the popup menu
//                   open), expanded (the menu open and expanded), gripper
//                   (the size gripper shown, which the fixed-size dialog
//                   otherwise hides), tip (the pointer on the help button
//                   of the bottom tab strip until its tip shows; not with
//                   hover, menu or expanded, since an open menu hides the
//                   tips of other windows and hover puts the pointer
//                   elsewhere)
//   --shot FILE     write a picture of the window (and of an open menu with
//                   its shadow) to FILE as a 24-bit BMP and exit with 0
//   --scale PERCENT show the window as on a screen of that scale (200: 192
//                   DPI), whatever the system DPI: the kit lays out and
//                   paints each window at that window's DPI
#pragma once
#include <string>
#include <vector>

struct GALLERY_OPTIONS_t
{
    unsigned short m_nLangID = 0; // 0: the default mode
    int m_nLayoutRTL = -1;        // as the resource manager takes it: -1 auto, 0, 1
    bool m_bGripper = false;
    bool m_bHover = false;
    bool m_bPressed = false;
    bool m_bMenuOpen = false;
    bool m_bMenuExpanded = false;
    bool m_bTip = false;
    int m_nScalePercent = 0;      // 0: not given
    std::string m_sShotFile;      // empty: stay open

    bool IsShot() const { return !m_sShotFile.empty(); }
};

// Reads argv[1..]; false with the reason in sError for anything it does not
// understand (an unknown option, a missing or malformed value).
bool stat_ParseGalleryOptions(const std::vector<std::string>& args, GALLERY_OPTIONS_t& options, std::string& sError);
