// The drawing request of a push button: filled by the button (or by any
// piece that wants a button look, such as the expand button of a collapsed
// menu) on every paint and handed to CExtPaintManager::PaintPushButton.
//
// Included at the end of PaintManager.h; do not include it on its own.
#pragma once

struct CExtPaintManager::PAINTPUSHBUTTONDATA
{
    // Everything off: an empty, enabled, horizontal request.
    PAINTPUSHBUTTONDATA();
    // The constructor's arguments in the order callers give them; the
    // margins, the focus area, the split and right-to-left bits and the
    // colour overrides keep their defaults and are set afterwards.
    PAINTPUSHBUTTONDATA(CObject* pSource, bool bHorizontal, const RECT& rcArea, const char* strText,
                        CExtCmdIcon* pIcon, bool bFlatLook, bool bHot, bool bPressed, bool bMixedState,
                        bool bIsEnabled, bool bFrameAlways, bool bShowFocus, bool bIsDefault, UINT nTextAlign,
                        HFONT hTextFont = NULL, bool bHasMenu = false, UINT nSysGlyphCmd = 0,
                        bool bSkipFaceFill = false);

    CObject* pSource;      // the window or object being drawn
    LPARAM lParam;         // passed on to every GetColor call (0)
    RECT rcArea;           // the whole button
    const char* strText;   // the caption, never NULL ("" for none)
    CExtCmdIcon* pIcon;    // may be NULL or empty
    HFONT hTextFont;       // NULL: the theme's normal or bold font
    UINT nSysGlyphCmd;     // system command whose caption glyph replaces a missing icon
    // Caption and icon alignment: 0x01 centred, 0x02 right, else left;
    // 0x04 top, 0x08 vertically centred, 0x10 bottom.
    UINT nTextAlign;
    UINT nIconAlign;
    RECT rcFrameWidths;    // taken off rcArea (left, top, right, bottom) for the content
    RECT rcIconGap;        // kept around the icon
    RECT rcTextGap;        // taken off the caption rectangle
    // 0: the focus rectangle follows the caption beside the icon; 1: it
    // covers the whole content, even without a caption.
    int nFocusArea;

    bool bHorizontal : 1;      // false: rotated caption, drop-down part at the bottom
    bool bFlatLook : 1;
    bool bHot : 1;
    bool bPressed : 1;         // the main part is pressed
    bool bCheckedState : 1;
    bool bMixedState : 1;
    bool bIsEnabled : 1;
    bool bFrameAlways : 1;     // a flat button shows its frame when hot or pressed
    bool bShowFocus : 1;
    bool bIsDefault : 1;       // bold caption
    bool bHasMenu : 1;         // the button has a drop-down part
    bool bSkipFaceFill : 1;    // the background is already painted
    bool bSplitMenu : 1;       // the drop-down part is a separate area with its own frame
    bool bHideMenuArrow : 1;
    bool bMenuPartPressed : 1; // the drop-down part, not the main part, is pressed
    bool bMultiLine : 1;       // the caption may wrap

    // Caption colour overrides and the colour of a monochrome disabled
    // icon; COLORREF(-1) for none.
    COLORREF clrTextDisabled, clrTextNormal, clrTextHot, clrTextPressed;
    COLORREF clrIconMono;
    COLORREF clrFace; // face colour override
    // From nTextAlign: 1 centred, else 2 right, else 0; plus 4 when
    // vertically centred.
    UINT nContentAlign;

    bool bRtlLayout : 1;  // the drop-down part is on the left
    bool bRtlReading : 1; // the caption is measured right-to-left
    // The keyboard cues of the window are hidden: the caption's mnemonic is
    // drawn without its underline (the "&" still marks it).
    bool bHidePrefix : 1;
};
