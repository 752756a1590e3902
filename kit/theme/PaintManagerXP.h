// CExtPaintManagerXP: the Office XP theme. It keeps the base theme's fonts,
// system colours and brushes and adds its own translated colours: light flat
// faces blended from the system colours, a blended highlight for hovered
// controls and one dark border colour instead of 3D light and shadow pairs.
#pragma once
#include "PaintManager.h"

class CExtPaintManagerXP : public CExtPaintManager
{
    DECLARE_SERIAL(CExtPaintManagerXP)
public:
    // Translated colour indices added by Office XP.
    enum e_xp_colors_t
    {
        XPCLR_FACE_LIGHT = 2000,
        XPCLR_PANE_BK = 2001,
        XPCLR_SHADOW_70 = 2002,
        XPCLR_HILIGHT_50 = 2003,
        XPCLR_HILIGHT_BORDER = 2004,
        XPCLR_HILIGHT_BORDER_2 = 2005,
        XPCLR_FACE_90 = 2006,
        XPCLR_HILIGHT_TEXT = 2007,
        XPCLR_TEXT_20 = 2008,
        XPCLR_PANE_BK_2 = 2009,
        XPCLR_FACE_LIGHT_2 = 2010,
        XPCLR_3DFACE = 2011,
        XPCLR_SHADOW_70_2 = 2012,
        XPCLR_SHADOW_50 = 2013
    };

    CExtPaintManagerXP();

    void InitTranslatedColors() override;
    UINT GetThemeNameResourceId() const override;
    int GetMenuSpacingMetric() const override;
    COLORREF GetMenuFrameFillColor(CObject* pSource = NULL, LPARAM lParam = 0) override;
    SIZE GetPushedContentOffset() const override;
    bool IsVisualStyleColorized() const override;

    // --- glyphs and icons (PaintManager_Glyphs.cpp) ------------------------
    bool IsHotRaisedLook() const override;
    // The small arrow glyphs of the theme, pointing down, left, up and right;
    // the first and the last are the drop-down arrows of horizontal and
    // vertical push buttons.
    const PixelGlyph* m_pGlyphArrowDown;
    const PixelGlyph* m_pGlyphArrowLeft;
    const PixelGlyph* m_pGlyphArrowUp;
    const PixelGlyph* m_pGlyphArrowRight;

    // --- push buttons (PaintManagerXP_PushButton.cpp) ----------------------
    void PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data) override;

    // --- tab strips (PaintManager_TabStrip.cpp) ----------------------------
    void PaintControlFrame(CDC& dc, const RECT& rc, CObject* pSource, LPARAM lParam = 0) override;

    // --- popup menus (PaintManagerXP_Menu.cpp) -----------------------------
    void PaintMenuExpandButton(CDC& dc, const RECT& rc, bool bHover, bool bPushed, CObject* pSource,
                               LPARAM lParam = 0) override;
    void PaintMenuItem(CDC& dc, PAINTMENUITEMDATA& data) override;
    void PaintMenuItemIcon(CDC& dc, PAINTMENUITEMDATA& data) override;
    void PaintMenuItemInplaceEdit(CDC& dc, PAINTMENUITEMDATA& data) override;
    void PaintMenuSeparator(CDC& dc, const RECT& rc, int nGutterWidth, bool bRarelyUsed, bool bNoBackground,
                            CObject* pSource, LPARAM lParam = 0) override;
    void PaintSeparatorLine(CDC& dc, const RECT& rc, bool bVertical, bool bNoBackground, CObject* pSource,
                            LPARAM lParam = 0) override;
    void GetMenuBorderMetrics(RECT& rc, CObject* pSource, LPARAM lParam = 0) override;
    void PaintMenuBorder(CDC& dc, const RECT& rcClient, CObject* pSource, LPARAM lParam = 0) override;
    void PaintMenuScrollArea(CDC& dc, const RECT& rc, bool bUp, bool bHover, bool bEnabled, CObject* pSource,
                             LPARAM lParam = 0) override;
protected:
    // Parts of the menu painting: the caption-button glyph of a menu item
    // without icon, the item's icon, the hovered expand strip and the
    // expand chevron.
    virtual void PaintMenuItemGlyph(CDC& dc, PAINTMENUITEMDATA& data, const RECT& rcIcon);
    virtual void PaintMenuItemPicture(CDC& dc, PAINTMENUITEMDATA& data, const RECT& rcIcon);
    virtual void PaintMenuExpandButtonHot(CDC& dc, RECT& rc, CObject* pSource, LPARAM lParam);
    virtual void PaintMenuExpandGlyph(CDC& dc, const RECT& rc, CObject* pSource, LPARAM lParam);
public:

    // --- command icons (PaintManager_CmdIcon.cpp) --------------------------
    bool CreateDisabledIconPicture(CExtCmdIcon* pIcon) override;

    // Push-button colour indices a derived theme may set (-1: none): gradient
    // pairs for a hot, a pressed and a hot-and-pressed button, and the
    // drop-down arrow colours when enabled and disabled.
    int m_nIdxClrBtnHoverLeft = -1, m_nIdxClrBtnHoverRight = -1;
    int m_nIdxClrBtnPressedLeft = -1, m_nIdxClrBtnPressedRight = -1;
    int m_nIdxClrBtnHovPresLeft = -1, m_nIdxClrBtnHovPresRight = -1;
    int m_nIdxClrTbbDropDownArrowEnabled = -1, m_nIdxClrTbbDropDownArrowDisabled = -1;
    // Colour indices reserved for derived themes.
    int m_nIdxClrReserved[6] = {-1, -1, -1, -1, -1, -1};

    // Icons and caption-button glyphs are drawn raised over a shadow when hot.
    bool m_bHotRaisedLook = true;
    // Office XP's own switch bits (bit 1 set, bit 2 clear), read by controls
    // outside this system.
    BYTE m_nXpThemeFlags = 0x02;
};
