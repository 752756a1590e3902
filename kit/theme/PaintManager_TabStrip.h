// What the theme needs from a tab strip while it paints the strip's items.
//
// The tab strip derives from CExtTabStripPaintQuery and passes itself as the
// source of every tab-strip drawing call; the theme looks the interface up
// in the source and asks it about the item being painted. Any other source
// (or none) means no item: enabled, no close glyph, icons shown.
//
// Included at the end of PaintManager.h; do not include it on its own.
#pragma once

class CExtTabStripPaintQuery
{
public:
    virtual ~CExtTabStripPaintQuery() = default;

    // Item style bits the theme reads.
    enum e_item_style_t : DWORD
    {
        TAB_ITEM_SELECTED = 0x04,
        TAB_ITEM_IN_GROUP_ACTIVE = 0x08,
        TAB_ITEM_DISABLED = 0x20
    };

    virtual int TabPaintGetItemCount() const = 0;
    // The item's style bits (e_item_style_t and others).
    virtual DWORD TabPaintGetItemStyle(int nIndex) const = 0;
    // Item icons are not drawn (the strip still reserves room for them).
    virtual bool TabPaintAreIconsHidden() const = 0;
    // Items form groups.
    virtual bool TabPaintIsGrouped() const = 0;
    // The item's close glyph, its state (0 to 4, CExtCmdIcon's picture
    // states) and its rectangle in client coordinates; NULL when the item
    // shows none.
    virtual CExtCmdIcon* TabPaintGetItemCloseGlyph(int nIndex, int& nState, RECT& rcGlyph) = 0;
    // The strip's keyboard cues are hidden: mnemonics are drawn without
    // their underline.
    virtual bool TabPaintIsPrefixHidden() const { return false; }

    // The interface of a drawing source, or NULL.
    static CExtTabStripPaintQuery* FromSource(CObject* pSource)
    {
        return dynamic_cast<CExtTabStripPaintQuery*>(pSource);
    }
};

// One tab item with its colours resolved: what PaintTabItem hands to the
// drawing shared by the themes.
struct CExtPaintManager::TAB_ITEM_PAINT_t
{
    RECT rcItem;
    bool bTopLeft, bHorizontal, bSelected, bCenteredText, bGroupedMode, bInGroupActive, bInvertedVerticalText;
    bool bEnabled;
    bool bHidePrefix; // the mnemonic is drawn without its underline
    int cxText, cyText;
    CFont* pFont;
    const char* sText;
    CExtCmdIcon* pIcon;       // NULL when no icon is to be drawn
    CExtCmdIcon* pCloseGlyph; // NULL when the item shows none
    int nCloseState;
    RECT rcCloseGlyph;
    COLORREF clrText, clrBack, clrLight, clrShadow, clrSeparator;
};
