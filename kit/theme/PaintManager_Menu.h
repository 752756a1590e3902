// Request records of the popup-menu drawing operations and the small query
// through which the theme asks a menu what it needs to know about it.
//
// The theme is built before the popup menus, so it never includes them:
// a menu implements CExtPopupMenuPaintQuery, and the theme finds it behind
// the pSource pointer of a request. A source that does not implement it is
// painted left to right, with no items and no icon column.
#pragma once
#include "Framework.h"

class CExtCmdIcon;

class CExtPopupMenuPaintQuery
{
public:
    virtual ~CExtPopupMenuPaintQuery() = default;
    // Whether the menu lays its rows out right to left.
    virtual bool PmQuery_IsMenuRightToLeft() const = 0;
    // The icon-column width of the menu's last item; false when the menu
    // has no items.
    virtual bool PmQuery_GetLastItemIconColumn(int& nWidth) const = 0;

    // The query behind a request's source, or NULL.
    static const CExtPopupMenuPaintQuery* stat_FromSource(const CObject* pSource)
    {
        return dynamic_cast<const CExtPopupMenuPaintQuery*>(pSource);
    }
};

// One menu item to paint, filled by the menu for every visible item on
// every paint.
struct PAINTMENUITEMDATA
{
    PAINTMENUITEMDATA(CObject* pSourceIn, const RECT& rcSelectionIn, const RECT& rcRowIn, int nGutterWidthIn,
                      const char* lpszText, const char* lpszAccel, CExtCmdIcon* pIconIn, bool bPopupIn,
                      bool bSelectedIn, bool bCheckedIn, bool bRadioIn, bool bIndeterminateIn, bool bEnabledIn,
                      bool bRarelyUsedIn, UINT nSysCmdIn = 0, HFONT hTextFontIn = NULL)
        : pSource(pSourceIn), rcSelection(rcSelectionIn), rcRow(rcRowIn), nGutterWidth(nGutterWidthIn),
          strText(lpszText != NULL ? lpszText : ""), strAccel(lpszAccel != NULL ? lpszAccel : ""),
          pIcon(pIconIn), nSysCmd(nSysCmdIn), hTextFont(hTextFontIn), bPopup(bPopupIn), bSelected(bSelectedIn),
          bChecked(bCheckedIn), bRadio(bRadioIn), bIndeterminate(bIndeterminateIn), bEnabled(bEnabledIn),
          bRarelyUsed(bRarelyUsedIn), bNoRowBackground(false), bArrowGlyph(false), bSplitPopup(false),
          bSubMenuOpen(false), bHidePrefix(false)
    {
        ::SetRectEmpty(&rcInplaceEdit);
    }

    CObject* pSource;         // the menu window
    LPARAM lParam = 0;
    RECT rcSelection;         // the selection box
    RECT rcRow;               // the whole row, icon column included
    int nGutterWidth;         // icon column at the row's leading edge
    const char* strText;      // never NULL
    const char* strAccel;     // never NULL
    const char* strExtra = ""; // optional second line, normal font
    CExtCmdIcon* pIcon;       // may be NULL
    // The item's command: one of the five caption-button commands draws its
    // glyph when the item has no icon.
    UINT nSysCmd;
    HFONT hTextFont;          // NULL: the theme's normal font
    bool bPopup : 1;          // opens a sub-menu: arrow
    bool bSelected : 1;
    bool bChecked : 1;
    bool bRadio : 1;
    bool bIndeterminate : 1;
    bool bEnabled : 1;
    bool bRarelyUsed : 1;
    bool bNoRowBackground : 1;
    bool bArrowGlyph : 1;     // a kit glyph instead of the arrow character
    bool bSplitPopup : 1;     // the arrow part is a button of its own
    bool bSubMenuOpen : 1;
    bool bHidePrefix : 1;     // the mnemonic is drawn without its underline
    RECT rcInplaceEdit;       // empty: no in-place edit box
    CString strInplaceEdit;
    COLORREF clrIconMono = COLORREF(-1L);
    COLORREF clrText = COLORREF(-1L);
};
