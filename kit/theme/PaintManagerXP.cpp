// CExtPaintManagerXP: the Office XP colour scheme.
#include "PaintManagerXP.h"

// Builds the Office XP colour table on top of the base paint manager and answers a few theme
// queries with fixed values. InitTranslatedColors calls the base version first and then replaces
// entries of m_mapTranslated in one of two ways. High contrast maps them to system colours and
// plain white or black. Otherwise it blends the system colours on screens deeper than 8 bits and
// falls back to unblended system colours on palette screens. IsVisualStyleColorized reads the
// visual-style state kept in g_PaintManagerHolder.
IMPLEMENT_SERIAL(CExtPaintManagerXP, CExtPaintManager, 1)

CExtPaintManagerXP::CExtPaintManagerXP()
    : m_pGlyphArrowDown(&GetGlyph(GLYPH_ARROW_DOWN)), m_pGlyphArrowLeft(&GetGlyph(GLYPH_ARROW_LEFT)),
      m_pGlyphArrowUp(&GetGlyph(GLYPH_ARROW_UP)), m_pGlyphArrowRight(&GetGlyph(GLYPH_ARROW_RIGHT))
{
    // ORs in the bit so that flags already set by the base constructor are kept.
    m_nThemeFlags |= 0x08;
}

UINT CExtPaintManagerXP::GetThemeNameResourceId() const
{
    return 29902;
}

int CExtPaintManagerXP::GetMenuSpacingMetric() const
{
    return 1;
}

COLORREF CExtPaintManagerXP::GetMenuFrameFillColor(CObject* pSource, LPARAM lParam)
{
    return GetColor(XPCLR_PANE_BK, pSource, lParam);
}

SIZE CExtPaintManagerXP::GetPushedContentOffset() const
{
    // A zero offset: the content of a pushed button is drawn where it was, not shifted.
    SIZE size = {0, 0};
    return size;
}

bool CExtPaintManagerXP::IsVisualStyleColorized() const
{
    // True only when a Luna or Royale scheme was detected and the application is themed; a
    // detected scheme alone is not enough.
    return g_PaintManagerHolder.m_eVisualStyleColor != 0 && g_PaintManagerHolder.m_UxTheme.IsAppThemed();
}

void CExtPaintManagerXP::InitTranslatedColors()
{
    // Set before the base call and before the high-contrast branch, so it holds on both paths.
    m_nAlphaLevel = 128;
    CExtPaintManager::InitTranslatedColors();

    // Returns early: entries not set here keep whatever the base call gave them.
    if (IsHighContrast())
    {
        // No blends: every colour is a system colour or pure white or black.
        const int nWhite = InstallColor(RGB(255, 255, 255));
        const int nBlack = InstallColor(RGB(0, 0, 0));
        m_mapTranslated[CLR_FACE_ACTIVE] = COLOR_HIGHLIGHT;
        m_mapTranslated[XPCLR_3DFACE] = COLOR_3DFACE;
        m_mapTranslated[XPCLR_SHADOW_70_2] = COLOR_3DSHADOW;
        m_mapTranslated[XPCLR_HILIGHT_TEXT] = COLOR_HIGHLIGHTTEXT;
        m_mapTranslated[XPCLR_FACE_LIGHT] = COLOR_3DFACE;
        m_mapTranslated[XPCLR_PANE_BK] = COLOR_3DFACE;
        m_mapTranslated[XPCLR_SHADOW_70] = COLOR_3DSHADOW;
        m_mapTranslated[XPCLR_FACE_90] = COLOR_3DFACE;
        m_mapTranslated[XPCLR_HILIGHT_50] = COLOR_HIGHLIGHT;
        m_mapTranslated[XPCLR_HILIGHT_BORDER] = nWhite;
        m_mapTranslated[XPCLR_HILIGHT_BORDER_2] = nBlack;
        m_mapTranslated[XPCLR_TEXT_20] = nWhite;
        m_mapTranslated[XPCLR_PANE_BK_2] = COLOR_3DFACE;
        m_mapTranslated[XPCLR_FACE_LIGHT_2] = COLOR_3DFACE;
        m_mapTranslated[XPCLR_SHADOW_50] = COLOR_3DSHADOW;
        return;
    }

    // Palette screens (8 bits or fewer, or an override of that depth) get plain system colours,
    // because blends could not be shown there without dithering.
    const bool bDeep = g_PaintManagerHolder.GetScreenBitsPerPixel() > 8;
    const COLORREF clrWindow = ::GetSysColor(COLOR_WINDOW), clrFace = ::GetSysColor(COLOR_3DFACE),
                   clrHilight = ::GetSysColor(COLOR_3DHILIGHT), clrShadow = ::GetSysColor(COLOR_3DSHADOW),
                   clrDkShadow = ::GetSysColor(COLOR_3DDKSHADOW), clrBtnText = ::GetSysColor(COLOR_BTNTEXT),
                   clrHighlight = ::GetSysColor(COLOR_HIGHLIGHT);

    const COLORREF clrPane = bDeep ? Mix(clrFace, clrWindow, 143) : clrWindow;
    const COLORREF clrFace90 = bDeep ? Mix(clrFace, clrShadow, 90) : clrShadow;
    const COLORREF clrFaceLight = bDeep ? Mix(clrWindow, clrFace, 165) : clrFace;
    const COLORREF clrHover = bDeep ? Mix(clrHighlight, clrWindow, 30) : clrFace;
    const COLORREF clrPressedHover = bDeep ? Mix(clrHighlight, clrWindow, 50) : clrShadow;
    const COLORREF clrBorder = bDeep ? clrHighlight : clrBtnText;
    const COLORREF clrShadow70 = bDeep ? Mix(clrShadow, clrWindow, 70) : clrShadow;
    const COLORREF clrShadow50 = bDeep ? Mix(clrShadow, clrWindow, 50) : clrShadow;
    // A 3:1 integer blend of shadow and dark shadow per channel; for example shadow 128 and dark
    // shadow 64 give (384 + 64) / 4 = 112.
    const COLORREF clrDark = bDeep ? RGB((3 * GetRValue(clrShadow) + GetRValue(clrDkShadow)) / 4,
                                         (3 * GetGValue(clrShadow) + GetGValue(clrDkShadow)) / 4,
                                         (3 * GetBValue(clrShadow) + GetBValue(clrDkShadow)) / 4)
                                   : clrShadow;
    // Shared by the hovered-button text and the selected menu text.
    const COLORREF clrPressedText = bDeep ? RGB(0, 0, 0) : clrHilight;

    m_mapTranslated[CLR_FACE_NORMAL] = InstallColor(clrFaceLight);
    m_mapTranslated[CLR_FACE_ACTIVE] = InstallColor(clrHover);
    m_mapTranslated[CLR_FACE_DISABLED] = COLOR_3DFACE;
    const int nDark = InstallColor(clrDark);
    // Every index from CLR_LIGHT_NORMAL through CLR_DKSHADOW_DISABLED gets the same dark colour,
    // which relies on those enum values being contiguous.
    for (int n = CLR_LIGHT_NORMAL; n <= CLR_DKSHADOW_DISABLED; n++)
        m_mapTranslated[n] = nDark;
    m_mapTranslated[CLR_TEXT_NORMAL] = COLOR_WINDOWTEXT;
    const int nPressedText = InstallColor(clrPressedText);
    m_mapTranslated[CLR_TEXT_ACTIVE] = nPressedText;
    m_mapTranslated[XPCLR_3DFACE] = COLOR_3DFACE;
    m_mapTranslated[XPCLR_SHADOW_70_2] = InstallColor(clrShadow70);
    m_mapTranslated[XPCLR_HILIGHT_TEXT] = COLOR_HIGHLIGHTTEXT;
    m_mapTranslated[XPCLR_FACE_LIGHT] = InstallColor(clrFaceLight);
    m_mapTranslated[XPCLR_PANE_BK] = InstallColor(clrPane);
    m_mapTranslated[XPCLR_SHADOW_70] = InstallColor(clrShadow70);
    m_mapTranslated[XPCLR_FACE_90] = InstallColor(clrFace90);
    m_mapTranslated[CLR_TEXT_DISABLED] = COLOR_GRAYTEXT;
    m_mapTranslated[CLR_MENUTEXT_NORMAL] = COLOR_WINDOWTEXT;
    m_mapTranslated[CLR_MENUTEXT_SELECTED] = nPressedText;
    m_mapTranslated[CLR_MENUTEXT_DISABLED] = COLOR_GRAYTEXT;
    m_mapTranslated[XPCLR_HILIGHT_50] = InstallColor(clrPressedHover);
    m_mapTranslated[XPCLR_HILIGHT_BORDER] = InstallColor(clrBorder);
    m_mapTranslated[XPCLR_HILIGHT_BORDER_2] = InstallColor(clrBorder);
    // This blend is made at every depth.
    m_mapTranslated[XPCLR_TEXT_20] = InstallColor(Mix(clrBtnText, clrShadow, 20));
    m_mapTranslated[XPCLR_PANE_BK_2] = InstallColor(clrPane);
    // Reads back the entry set for CLR_FACE_NORMAL above, so this line must stay after that
    // assignment.
    m_mapTranslated[XPCLR_FACE_LIGHT_2] = InstallColor(GetColor(CLR_FACE_NORMAL));
    m_mapTranslated[XPCLR_SHADOW_50] = InstallColor(clrShadow50);
    m_mapTranslated[CLR_WINDOW_1] = InstallColor(clrPane);
    m_mapTranslated[CLR_WINDOW_2] = InstallColor(clrPane);
    // All window-text slots, highlight text included, use the ordinary window text colour.
    for (int n = CLR_WINDOWTEXT_1; n <= CLR_HIGHLIGHTTEXT_2; n++)
        m_mapTranslated[n] = COLOR_WINDOWTEXT;
}
