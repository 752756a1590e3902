// CExtPaintManager: the base of the kit's themes. Every kit window draws
// through the current paint manager, which g_PaintManagerHolder
// (PaintManagerHolder.h) owns.
//
// The base class keeps the colour table (the 50 system colours followed by
// colours the theme installs, reached through translated indices of 1000 and
// above), the system brushes and helper brushes, the fonts, a halftone
// palette for palette screens and the DPI metrics. The colour arithmetic and
// the small drawing primitives shared by the themes are static members.
//
// The class body is split into sections, one per drawing area (push buttons,
// tab strips, backgrounds, menus); each area's operations are implemented in
// a file of their own (PaintManager_<Area>.cpp) so that the core files stay
// as they are.
#pragma once
#include "Framework.h"
#include <map>
#include <memory>
#include "Bitmap.h"
#include "AnimationParameters.h"
#include "PaintManager_Menu.h"

class CExtCmdIcon;

class CExtPaintManager : public CObject
{
    DECLARE_SERIAL(CExtPaintManager)
public:
    class CExtPaintManagerAutoPtr;

    // Translated colour indices of the base theme.
    enum e_translated_colors_t
    {
        CLR_FACE_NORMAL = 1000,
        CLR_FACE_ACTIVE = 1001,
        CLR_FACE_DISABLED = 1002,
        CLR_LIGHT_NORMAL = 1003,
        CLR_LIGHT_ACTIVE = 1004,
        CLR_LIGHT_DISABLED = 1005,
        CLR_HILIGHT_NORMAL = 1006,
        CLR_HILIGHT_ACTIVE = 1007,
        CLR_HILIGHT_DISABLED = 1008,
        CLR_SHADOW_NORMAL = 1009,
        CLR_SHADOW_ACTIVE = 1010,
        CLR_SHADOW_DISABLED = 1011,
        CLR_DKSHADOW_NORMAL = 1012,
        CLR_DKSHADOW_ACTIVE = 1013,
        CLR_DKSHADOW_DISABLED = 1014,
        CLR_TEXT_NORMAL = 1015,
        CLR_TEXT_ACTIVE = 1016,
        CLR_TEXT_DISABLED = 1017,
        CLR_MENUTEXT_NORMAL = 1018,
        CLR_MENUTEXT_SELECTED = 1019,
        CLR_MENUTEXT_DISABLED = 1020,
        CLR_WINDOW_1 = 1021,
        CLR_WINDOW_2 = 1022,
        CLR_WINDOWTEXT_1 = 1023,
        CLR_WINDOWTEXT_2 = 1024,
        CLR_HIGHLIGHTTEXT_1 = 1025,
        CLR_HIGHLIGHTTEXT_2 = 1026,
        CLR_FACE_3 = 1027,
        CLR_HIGHLIGHT_1 = 1028,
        CLR_FACE_4 = 1029,
        CLR_HIGHLIGHT_2 = 1030,
        CLR_WINDOW_3 = 1031,
        CLR_SHADOW_3 = 1032,
        CLR_SHADOW_4 = 1033,
        CLR_TRANSLATED_FIRST = 1000,
        CLR_TRANSLATED_BASE_LAST = 1033
    };

    // Number of system colour indices mirrored at the start of the table.
    enum
    {
        SYS_COLOR_COUNT = 50
    };
    // Axes of IsDpiScalingEnabled and UiScale.
    enum e_dpi_axis_t
    {
        DPI_AXIS_X = 0,
        DPI_AXIS_Y = 1,
        DPI_AXIS_AVERAGE = 2
    };

    CExtPaintManager();
    ~CExtPaintManager() override;
    void Serialize(CArchive& ar) override;

    // --- metrics and switches --------------------------------------------
    virtual bool IsDpiScalingEnabled(int nAxis) const;
    virtual int UiScale(int nValue, int nAxis = DPI_AXIS_AVERAGE) const;
    // The DPI metrics are measured at: the current DPI scope's (dpi/Dpi.h)
    // when it differs from the system's, else the theme's value of the axis.
    int GetCurrentDpi(int nAxis = DPI_AXIS_AVERAGE) const;
    // The whole-pixel factor glyphs and marks are drawn with at the current
    // DPI: each glyph pixel becomes a square of this side.
    int GetGlyphZoom() const;
    // fontAtThemeDpi (one of the theme's fonts) when the current DPI is the
    // theme's, else a copy scaled to the current DPI, made once and kept
    // until the fonts are re-created.
    CFont& ScaledFont(CFont& fontAtThemeDpi);
    virtual void CreateTextFonts();
    virtual UINT GetThemeNameResourceId() const;
    // The theme's display name from the string table; empty when the
    // string resource is missing.
    CString GetThemeName() const;
    virtual int GetMenuSpacingMetric() const;
    virtual int GetVisualStyleColor() const;
    virtual bool IsVisualStyleColorized() const;
    virtual bool IsHighContrast() const;
    // Step count and step time of a control's state change; owned by the
    // theme (the process-wide default of no steps in the base class).
    virtual const CExtAnimationParameters* GetAnimationParameters(int nEvent, CObject* pSource,
                                                                  const CExtAnimationClient* pClient,
                                                                  LPARAM lParam = 0) const;
    virtual void OnPaintSessionEnd(CObject* pSource, LPARAM lParam = 0);
    virtual bool IsNcFrameSupported(CWnd* pWnd, LPARAM lParam = 0);
    virtual const DLGTEMPLATE* AdjustDialogTemplate(const DLGTEMPLATE* pTemplate, CWnd* pDialog,
                                                    bool bWizardPage = false, LPARAM lParam = 0);
    virtual SIZE GetPushedContentOffset() const;

    // --- fonts, colours and brushes --------------------------------------
    virtual HFONT CreateNormalFont();
    virtual HFONT CreateCaptionFont();
    virtual void SyncSysColors();
    virtual HBRUSH GetBrush(int nColorIndex);
    virtual COLORREF GetColor(int nColorIndex, CObject* pSource = NULL, LPARAM lParam = 0);
    virtual COLORREF GetMenuFrameFillColor(CObject* pSource = NULL, LPARAM lParam = 0);
    virtual void InitTranslatedColors();
    virtual void InitHelperBrushes();
    // Overwrites entry nIndex when it is within the table, else appends;
    // returns the entry's index.
    int InstallColor(COLORREF clr, int nIndex = -1);
    INT_PTR GetColorCount() const { return m_colors.GetSize(); }
    // Table index a translated index maps to, or -1.
    int GetTranslatedIndex(int nTranslated) const;

    // --- system changes ---------------------------------------------------
    virtual void OnSysColorChange(CWnd* pWndNotifySrc);
    virtual void OnSettingChange(CWnd* pWndNotifySrc, UINT uFlags, LPCSTR lpszSection);
    virtual void OnDisplayChange(CWnd* pWndNotifySrc, int nDepthBPP, int cxScreen, int cyScreen);
    virtual void OnThemeChanged(CWnd* pWndNotifySrc, WPARAM wParam, LPARAM lParam);

    // --- colour arithmetic (ColorMath.cpp) ----------------------------------
    // Blend of a and b by nShare of a: hundredths below 100, thousandths from
    // 100 on; each channel rounded to nearest.
    static COLORREF Mix(COLORREF clrA, COLORREF clrB, int nShare);
    // alpha/255 of a and the rest of b, truncated per channel.
    static COLORREF AlphaMix(COLORREF clrA, COLORREF clrB, int nAlpha);
    static COLORREF InvertColor(COLORREF clr);
    static void RGBtoHLS(COLORREF clr, double& H, double& S, double& L);
    static COLORREF HLStoRGB(double H, double L, double S);
    static COLORREF HLStoRGBDegrees(double H, double L, double S);
    static COLORREF HLSAdjust(COLORREF clr, double dH, double dL, double dS);

    // --- drawing primitives (Gradient.cpp, Marks.cpp) ----------------------
    static void PaintGradientRect(CDC& dc, const RECT& rc, COLORREF clrLeftOrBottom, COLORREF clrRightOrTop,
                                  bool bVertical = false, UINT nMaxSteps = 256);
    // The marks are 7 by 7 pixels at nZoom 1; nZoom multiplies every pixel.
    static void PaintCheckMark(CDC& dc, int x, int y, COLORREF clr, int nZoom = 1);
    static void PaintRadioBullet(CDC& dc, int x, int y, COLORREF clr, int nZoom = 1);

    // --- glyphs and icons (PaintManager_Glyphs.cpp) ------------------------
    // Small indexed pictures and command icons placed and drawn in a state;
    // shared by push buttons, tab strips and popup menus.
    class PixelGlyph; // PaintManager_Glyphs.h
    // The kit's glyphs, built once from constant tables.
    enum e_glyph_t
    {
        GLYPH_ARROW_DOWN = 0, // 5 x 3 drop-down arrow
        GLYPH_ARROW_LEFT,     // the drop-down arrow turned by 90 degrees
        GLYPH_ARROW_UP,       // turned by 180 degrees
        GLYPH_ARROW_RIGHT,    // turned by 270: the drop-down arrow of vertical layouts
        GLYPH_SC_CLOSE,       // the 9 x 9 caption-button marks of system commands
        GLYPH_SC_MINIMIZE,
        GLYPH_SC_MAXIMIZE,
        GLYPH_SC_RESTORE,
        GLYPH_SC_CONTEXTHELP,
        GLYPH_MENU_EXPAND, // 5 x 8 downward double chevron of collapsed menus
        // The buttons of tab strips: 9 x 9 scroll triangles pointing up, left,
        // down and right, and their disabled outlines; 7 x 7 tab list, home
        // and end marks for horizontal and vertical strips.
        GLYPH_TAB_SCROLL_UP,
        GLYPH_TAB_SCROLL_LEFT,
        GLYPH_TAB_SCROLL_DOWN,
        GLYPH_TAB_SCROLL_RIGHT,
        GLYPH_TAB_SCROLL_UP_DISABLED,
        GLYPH_TAB_SCROLL_LEFT_DISABLED,
        GLYPH_TAB_SCROLL_DOWN_DISABLED,
        GLYPH_TAB_SCROLL_RIGHT_DISABLED,
        GLYPH_TAB_LIST,
        GLYPH_TAB_HOME_H,
        GLYPH_TAB_HOME_V,
        GLYPH_TAB_END_H,
        GLYPH_TAB_END_V,
        GLYPH_COUNT
    };
    // The glyph, or an empty one for an unknown value.
    static const PixelGlyph& GetGlyph(int nGlyph);
    // The caption-button glyph of SC_CLOSE, SC_MINIMIZE, SC_MAXIMIZE,
    // SC_RESTORE or SC_CONTEXTHELP; NULL for any other command.
    static const PixelGlyph* GetSysCmdGlyph(UINT nSysCmd);
    // Sets every pixel of a non-zero index to pColors[index], with the
    // glyph's top-left corner at (x, y); nothing when the glyph's rectangle
    // is not visible in the DC or pColors is NULL. pColors holds at least the
    // glyph's colour count entries.
    virtual void PaintGlyph(CDC& dc, int x, int y, const PixelGlyph& glyph, const COLORREF* pColors);
    // The glyph with every pixel an nZoom by nZoom square.
    static void stat_PaintGlyphZoomed(CDC& dc, int x, int y, const PixelGlyph& glyph, const COLORREF* pColors,
                                      int nZoom);
    // The glyph centred in rc (an inverted rectangle is normalised first);
    // nothing when rc is smaller than the glyph.
    virtual void PaintGlyphCentered(CDC& dc, const RECT& rc, const PixelGlyph& glyph, const COLORREF* pColors);
    // The caption-button glyph of a system command centred in rc, in the
    // menu text colours; nothing for other commands (0 included).
    virtual void PaintSysCmdGlyph(CDC& dc, UINT nSysCmd, const RECT& rc, bool bHot, bool bPressed, bool bEnabled);
    // Places an icon in rcClient by nAlign (0x01 centred, 0x02 right, else
    // left; 0x04 top, 0x08 centred, 0x10 bottom) keeping the margins
    // prcMargins (left, top, right, bottom) around it, draws it in its state
    // and answers the icon's rectangle and the area left beside it. A
    // vertical layout exchanges the axes, the icon starting at the top-right
    // corner. No icon or an empty icon leaves the whole client as the
    // remaining area.
    virtual void PaintIcon(CDC& dc, bool bHorizontal, CExtCmdIcon* pIcon, const RECT& rcClient, bool bPressed,
                           bool bEnabled, bool bHot, UINT nAlign, bool bRtl = false, RECT* prcIcon = NULL,
                           RECT* prcRemaining = NULL, const RECT* prcMargins = NULL,
                           COLORREF clrMono = COLORREF(-1L));
    // Whether hot icons and glyphs are drawn raised over a shadow.
    virtual bool IsHotRaisedLook() const;

    // --- push buttons (PaintManager_PushButton.cpp) ------------------------
    struct PAINTPUSHBUTTONDATA; // PaintManager_PushButton.h
    // Lets a theme supply the caption font; false leaves it to the button.
    virtual bool QueryPushButtonFont(HFONT& hFont, CObject* pSource, LPARAM lParam = 0);
    // The whole button but the background behind a transparent one.
    virtual void PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data);
    // The caption in rcText.
    virtual void PaintPushButtonText(CDC& dc, RECT& rcText, PAINTPUSHBUTTONDATA& data);
    // Places and draws the icon (or the system command's glyph) in
    // rcContent, narrows the caption rectangle rcText to what is left beside
    // it and sets the focus rectangle.
    virtual void PaintPushButtonIcon(CDC& dc, const RECT& rcContent, RECT& rcText, RECT& rcFocus,
                                     PAINTPUSHBUTTONDATA& data);
    // The glyph of a check-box or radio button's check state, made into icon
    // as a cx by cy picture with the glyph centred and the rest transparent:
    // a framed box (a ring for bRadio), empty, or holding the check mark (the
    // bullet) when bChecked. Box, ring and mark grow with the DPI of the
    // current scope, the mark by whole pixels. False leaves icon empty.
    virtual bool CreatePushButtonCheckIcon(CExtCmdIcon& icon, bool bRadio, bool bChecked, int cx, int cy,
                                           CObject* pSource = NULL);
    // The content of a button whose face and frame are drawn: the frame
    // widths come off rcContent, then icon, caption and focus rectangle.
    void PaintPushButtonContent(CDC& dc, const RECT& rcContent, PAINTPUSHBUTTONDATA& data);
    // A caption without its mnemonic marks: the first single "&" is dropped
    // and nMnemonic is the index of the character after it in the result (-1
    // when there is none); "&&" stands for one "&"; later single marks are
    // dropped too and a "&" at the very end is ignored.
    static CString StripMnemonic(LPCSTR lpszText, int& nMnemonic);
    // DrawText of a text with mnemonic marks; with bHidePrefix (the window's
    // keyboard cues are hidden) the mnemonic is drawn without its underline.
    // The marks are taken out here rather than left to DT_HIDEPREFIX, which
    // not every system's DrawText honours; the picture is the same.
    static int DrawMnemonicText(CDC& dc, LPCSTR lpszText, LPRECT prc, UINT nFormat, bool bHidePrefix);
    // Splits rcArea into the content and the drop-down part (empty without
    // one), whose arrow glyph is cxArrow wide (horizontal) or cyArrow high
    // (vertical); the two share one pixel column or row.
    static void LayoutPushButtonMenuPart(const PAINTPUSHBUTTONDATA& data, int cxArrow, int cyArrow,
                                         RECT& rcContent, RECT& rcMenu);

    // --- tab strips (PaintManager_TabStrip.cpp) ----------------------------
    // Orientations of a tab strip: items along the top, bottom, left or
    // right edge of the strip.
    enum e_tab_orientation_t
    {
        TAB_ORIENT_TOP = 0,
        TAB_ORIENT_BOTTOM = 1,
        TAB_ORIENT_LEFT = 2,
        TAB_ORIENT_RIGHT = 3
    };
    struct TAB_ITEM_PAINT_t; // PaintManager_TabStrip.h
    // One item. pSource is the tab strip (CExtTabStripPaintQuery) and
    // nItemIndex the item's index; a colour of -1 is the theme's own.
    virtual void PaintTabItem(CDC& dc, const RECT& rcItemsArea, bool bTopLeft, bool bHorizontal, bool bSelected,
                              bool bCenteredText, bool bGroupedMode, bool bInGroupActive, bool bInvertedVerticalText,
                              const RECT& rcItem, int cxText, int cyText, CFont* pFont, const char* sText,
                              CExtCmdIcon* pIcon, CObject* pSource, LPARAM nItemIndex,
                              COLORREF clrText = COLORREF(-1L), COLORREF clrBack = COLORREF(-1L),
                              COLORREF clrLight = COLORREF(-1L), COLORREF clrShadow = COLORREF(-1L),
                              COLORREF clrSeparator = COLORREF(-1L));
    // The drawing of an item once its colours and inputs are resolved.
    void PaintTabItemResolved(CDC& dc, const TAB_ITEM_PAINT_t& item);
    virtual bool IsTabStripBackgroundTransparent(CObject* pSource, LPARAM lParam = 0);
    // The strip's background and the border line facing the page.
    virtual void PaintTabClientArea(CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea,
                                    const RECT& rcTabNearBorderArea, int nOrientation, bool bGroupedMode,
                                    CObject* pSource, LPARAM lParam = 0);
    // One strip button by its hit-test code: -4 scroll back, -5 scroll
    // forward, -6 help, -7 close, -8 tab list, -9 home, -10 end.
    virtual void PaintTabButton(CDC& dc, const RECT& rcButton, int nHitTest, bool bTopLeft, bool bHorizontal,
                                bool bEnabled, bool bHover, bool bPushed, bool bGroupedMode, CObject* pSource,
                                LPARAM lParam = 0, bool bNoFrame = false);
    // The glyph of a strip button, or NULL for an unknown code.
    static const PixelGlyph* GetTabButtonGlyph(int nHitTest, bool bHorizontal, bool bEnabled);
    // Metrics and hooks of the strip's layout; pTabWnd is the tab strip.
    virtual void GetTabItemSpacing(CObject* pTabWnd, int& nA, int& nB, int& nC);
    virtual void OnTabItemMeasured(CObject* pTabWnd, int nItemIndex, CDC* pDC, SIZE& size);
    virtual bool QueryTabButtonSpacing(int& nOut, int nOrientation, CObject* pTabWnd);
    virtual void AdjustTabItemCloseButtonRect(RECT& rcCloseButton, CObject* pTabWnd);
    // A one-pixel outline of a control's window frame.
    virtual void PaintControlFrame(CDC& dc, const RECT& rc, CObject* pSource, LPARAM lParam = 0);

    // --- backgrounds and grippers (PaintManager_Background.cpp) -------------
    // What a window asks an ancestor to do when it wants the ancestor's
    // background behind itself: sent as g_nMsgPaintInheritedBackground with
    // wParam pointing to this record. A receiver that paints draws into
    // pTargetDC in the target window's coordinates (client or window, as
    // bClientCoords says) and sets bPainted; bStopWalk keeps every window
    // above the receiver from painting.
    struct PAINTPARENTBACKGROUNDDATA
    {
        bool bClientCoords : 1;
        bool bPainted : 1;
        bool bStopWalk : 1;
        HWND hWndPainter;
        CDC* pTargetDC;
        CWnd* pTargetWnd;
        int nUserValue;
        LPARAM lParam;
    };
    // Asks the window and then its ancestors, up to the first window that is
    // not a child, to paint their background into dc; true when one did.
    virtual bool PaintInheritedBackground(bool bClientCoords, CDC& dc, CObject* pWnd, LPARAM lParam = 0);
    virtual bool IsInheritedBackgroundEnabled();
    virtual bool IsInheritedBackgroundEnabledFor(CObject* pWnd, LPARAM lParam = 0);
    // Whether the theme paints window backgrounds itself (windows ask this
    // one before painting their own background).
    virtual bool IsWindowBackgroundPainted(CObject* pWnd, LPARAM lParam = 0);
    virtual bool FillFaceBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc = NULL, LPARAM lParam = 0,
                                    COLORREF clrFallback = COLORREF(-1L));
    // The inherited background, else the face colour over the client
    // rectangle (bClientCoords) or the whole window rectangle.
    virtual bool PaintWindowBackground(bool bClientCoords, CDC& dc, CWnd* pWnd, LPARAM lParam = 0);
    virtual bool FillClientFace(CDC& dc, CWnd* pWnd, LPARAM lParam = 0);
    virtual void PaintToolBarBackground(CDC& dc, const RECT& rc, CObject* pBar, LPARAM lParam = 0);
    virtual void PaintAreaBackground(CDC& dc, const RECT& rc, CObject* pWnd, LPARAM lParam = 0);
    virtual SIZE& GetResizingGripperSize(SIZE& size, CObject* pWnd = NULL, LPARAM lParam = 0);
    // Three diagonal stripes in the bottom-right corner of rc.
    virtual void PaintResizingGripper(CDC& dc, const RECT& rc, CObject* pWnd = NULL, LPARAM lParam = 0);

    // --- popup menus (PaintManager_Menu.cpp) -------------------------------
    // The records (PAINTMENUITEMDATA) and the menu query are in
    // PaintManager_Menu.h.
    typedef ::PAINTMENUITEMDATA PAINTMENUITEMDATA;
    // Colour that tints shadows, -1 for none.
    virtual COLORREF GetShadowAdjustColor();
    // Height of the expand button of a collapsed personalised menu.
    virtual int GetMenuExpandButtonHeight();
    virtual void PaintMenuExpandButton(CDC& dc, const RECT& rc, bool bHover, bool bPushed, CObject* pSource,
                                       LPARAM lParam = 0);
    virtual void PaintMenuItem(CDC& dc, PAINTMENUITEMDATA& data);
    virtual void PaintMenuItemIcon(CDC& dc, PAINTMENUITEMDATA& data);
    virtual void PaintMenuItemInplaceEdit(CDC& dc, PAINTMENUITEMDATA& data);
    virtual void PaintMenuSeparator(CDC& dc, const RECT& rc, int nGutterWidth, bool bRarelyUsed,
                                    bool bNoBackground, CObject* pSource, LPARAM lParam = 0);
    virtual void PaintSeparatorLine(CDC& dc, const RECT& rc, bool bVertical, bool bNoBackground,
                                    CObject* pSource, LPARAM lParam = 0);
    // Width of the shadow that menus draw themselves.
    virtual int GetMenuShadowSize();
    // Widths of the menu frame on each side.
    virtual void GetMenuBorderMetrics(RECT& rc, CObject* pSource, LPARAM lParam = 0);
    virtual void PaintMenuBorder(CDC& dc, const RECT& rcClient, CObject* pSource, LPARAM lParam = 0);
    // Height of the scroll areas of a menu taller than its screen area.
    virtual int GetMenuScrollAreaHeight();
    // One scroll area: an arrow up (bUp) or down, hovered, and enabled while
    // the menu can still scroll that way.
    virtual void PaintMenuScrollArea(CDC& dc, const RECT& rc, bool bUp, bool bHover, bool bEnabled,
                                     CObject* pSource, LPARAM lParam = 0);
    // The arrow of a scroll area: a solid triangle 7 pixels wide and 4 high
    // centred in rc, pointing up or down.
    static void stat_PaintMenuScrollArrow(CDC& dc, const RECT& rc, bool bUp, COLORREF clr);
    // Screen tips: false / NULL / -1 let the tip use its plain look.
    virtual bool PaintScreenTipBackground(CDC& dc, const RECT& rc, bool bAdvancedTip, CObject* pTipWnd,
                                          LPARAM lParam = 0);
    virtual CFont* GetScreenTipFont(CObject* pTipWnd, LPARAM lParam = 0);
    virtual COLORREF GetScreenTipTextColor(CObject* pTipWnd, LPARAM lParam = 0);
    // Whether the request's source is a right-to-left menu.
    static bool stat_IsMenuRtl(const CObject* pSource);

    // --- command icons (PaintManager_CmdIcon.cpp) --------------------------
    // Makes the icon's disabled picture from its normal one (false when the
    // icon has a disabled picture of its own).
    virtual bool CreateDisabledIconPicture(CExtCmdIcon* pIcon);

    // Registered message a window sends to an ancestor to have it paint its
    // background through the child ("inherited background").
    static const UINT g_nMsgPaintInheritedBackground;

    // --- state --------------------------------------------------------------
    CArray<COLORREF, COLORREF> m_colors;
    CArray<HBRUSH, HBRUSH> m_brushes;             // system brushes, not owned
    CMap<int, int, int, int> m_mapTranslated;
    CPalette m_PaletteWide;                        // halftone palette of 252 colours
    int m_nSpecialIndex = -1;

    // Helper brushes of intermediate colours (dithered on palette screens).
    CBrush m_brushLightDefault, m_brushLightSystem, m_brushLighterDefault, m_brushLighterSystem,
        m_brushLightestDefault, m_brushLightestSystem, m_brushDarkDefault, m_brushDarkSystem, m_brushDarkerDefault,
        m_brushDarkerSystem, m_brushDarkestDefault, m_brushDarkestSystem;

    // Fonts: normal and caption, bold forms, the Marlett symbol font,
    // rotated forms (270 and 90 degrees), six copies of the caption fonts and
    // three text fonts.
    CFont m_FontNormal, m_FontCaption, m_FontBold, m_FontBoldCaption, m_FontMarlett;
    CFont m_FontNormalVert, m_FontNormalVertX, m_FontCaptionVert, m_FontCaptionVertX, m_FontBoldVert,
        m_FontBoldVertX, m_FontBoldCaptionVert, m_FontBoldCaptionVertX;
    CFont m_FontNormalBC, m_FontNormalVertBC, m_FontNormalVertXBC, m_FontBoldBC, m_FontBoldVertBC,
        m_FontBoldVertXBC;
    CFont m_FontText, m_FontTextBold, m_FontTextCaption;

    int m_nAlphaLevel = 32;
    bool m_bUseTahoma = false;

    // Glyph pictures of bitmap resources 30590 and 30591 (empty when the
    // resources are missing).
    enum
    {
        IDB_GLYPH_A = 30590,
        IDB_GLYPH_B = 30591
    };
    CExtBitmap m_bmpGlyphA, m_bmpGlyphB;

    // Theme switches used by controls outside the dialogs of this system.
    BYTE m_nThemeFlags = 0;           // bit 3: set by Office XP
    BYTE m_nThemeFlags2 = 0;
    int m_nThemeCount3 = 3;
    int m_nThemeValue = -1;
    bool m_bInheritedBackground = false;

protected:
    // Fonts of the theme re-made for other DPIs: (theme font, DPI) -> font.
    std::map<std::pair<HFONT, int>, std::unique_ptr<CFont>> m_mapScaledFonts;

    // Deletes every font and re-creates it in table order.
    void RecreateFonts();
    void BuildHalftonePalette();
    void LoadGlyphBitmaps();
    // Shared routine of CreateNormalFont and CreateCaptionFont.
    HFONT CreateMenuOrCaptionFont(bool bUseTahoma, bool bCaption);
    static bool stat_FontFamilyExists(LPCSTR lpszFaceName);
    static void stat_CreateFontFrom(CFont& font, const LOGFONT& lf);
};

// Relays the paint manager calls into subsystems built after the theme: the
// command manager (told of every installation) and the resource manager (a
// preferred font face). Each is a plain function pointer, null until the
// subsystem registers itself.
typedef void (*PFN_EXT_THEME_INSTALLED_RELAY)(CExtPaintManager* pPM);
typedef LPCSTR (*PFN_EXT_PREFERRED_FONT_FACE)();
void ExtSetThemeInstalledRelay(PFN_EXT_THEME_INSTALLED_RELAY pfn);
void ExtSetPreferredFontFaceProvider(PFN_EXT_PREFERRED_FONT_FACE pfn);
PFN_EXT_THEME_INSTALLED_RELAY ExtGetThemeInstalledRelay();
PFN_EXT_PREFERRED_FONT_FACE ExtGetPreferredFontFaceProvider();

#include "PaintManager_Glyphs.h"
#include "PaintManager_PushButton.h"
#include "PaintManager_TabStrip.h"
#include "PaintManagerHolder.h"
