// CExtPaintManager: the core of the base theme: colour table, translated
// colour indices, brushes, palette, glyph pictures, metrics and the reaction
// to system changes. Fonts are in PaintManagerFonts.cpp.
#include "PaintManager.h"
#include "dpi/Dpi.h"

IMPLEMENT_SERIAL(CExtPaintManager, CObject, 1)

const UINT CExtPaintManager::g_nMsgPaintInheritedBackground =
    ::RegisterWindowMessageA("CExtPaintManager::g_nMsgPaintInheritedBackground");

// Relays into later subsystems. Plain pointers, constant-initialised, so a
// subsystem may register itself during static initialisation in any order.
namespace
{
PFN_EXT_THEME_INSTALLED_RELAY g_pfnThemeInstalledRelay = NULL;
PFN_EXT_PREFERRED_FONT_FACE g_pfnPreferredFontFace = NULL;
} // namespace

void ExtSetThemeInstalledRelay(PFN_EXT_THEME_INSTALLED_RELAY pfn)
{
    g_pfnThemeInstalledRelay = pfn;
}

void ExtSetPreferredFontFaceProvider(PFN_EXT_PREFERRED_FONT_FACE pfn)
{
    g_pfnPreferredFontFace = pfn;
}

PFN_EXT_THEME_INSTALLED_RELAY ExtGetThemeInstalledRelay()
{
    return g_pfnThemeInstalledRelay;
}

PFN_EXT_PREFERRED_FONT_FACE ExtGetPreferredFontFaceProvider()
{
    return g_pfnPreferredFontFace;
}

CExtPaintManager::CExtPaintManager()
{
    m_bUseTahoma = g_PaintManagerHolder.m_bIsWin2000OrLater;
    BuildHalftonePalette();
    LoadGlyphBitmaps();
}

CExtPaintManager::~CExtPaintManager() = default;

void CExtPaintManager::Serialize(CArchive& ar)
{
    // The base theme keeps no state of its own beyond what the system gives
    // it; derived themes add theirs.
    CObject::Serialize(ar);
}

// 252 colours: red in 7 steps of 255/6, green and blue in 6 steps of 51,
// red varying slowest.
void CExtPaintManager::BuildHalftonePalette()
{
    struct
    {
        LOGPALETTE hdr;
        PALETTEENTRY more[251];
    } pal = {};
    pal.hdr.palVersion = 0x300;
    pal.hdr.palNumEntries = 252;
    PALETTEENTRY* pEntries = pal.hdr.palPalEntry;
    int n = 0;
    for (int r = 0; r <= 6; r++)
        for (int g = 0; g <= 5; g++)
            for (int b = 0; b <= 5; b++, n++)
            {
                pEntries[n].peRed = (BYTE)(r * 255 / 6);
                pEntries[n].peGreen = (BYTE)(g * 51);
                pEntries[n].peBlue = (BYTE)(b * 51);
                pEntries[n].peFlags = 0;
            }
    m_PaletteWide.DeleteObject();
    m_PaletteWide.CreatePalette(&pal.hdr);
}

// The glyph pictures live in the kit's resources; a module without them
// leaves the pictures empty and nothing that draws them fails.
void CExtPaintManager::LoadGlyphBitmaps()
{
    HINSTANCE hInst = AfxGetResourceHandle();
    m_bmpGlyphA.LoadFromResource(hInst, MAKEINTRESOURCEA(IDB_GLYPH_A));
    m_bmpGlyphB.LoadFromResource(hInst, MAKEINTRESOURCEA(IDB_GLYPH_B));
}

bool CExtPaintManager::IsDpiScalingEnabled(int nAxis) const
{
    switch (nAxis)
    {
    case DPI_AXIS_X:
        return g_PaintManagerHolder.m_bDpiScaleX;
    case DPI_AXIS_Y:
        return g_PaintManagerHolder.m_bDpiScaleY;
    case DPI_AXIS_AVERAGE:
        return g_PaintManagerHolder.m_bDpiScaleAverage;
    default:
        return false;
    }
}

// A window at the system's DPI is measured with the theme's own DPI values
// (the system's, unless a caller set others); a window at another DPI with
// that DPI on every axis.
int CExtPaintManager::GetCurrentDpi(int nAxis) const
{
    const int nScopeDpi = ExtDpi_GetCurrent();
    if (nScopeDpi != 0 && nScopeDpi != ExtDpi_GetSystem())
        return nScopeDpi;
    return nAxis == DPI_AXIS_X   ? g_PaintManagerHolder.m_nDpiX
           : nAxis == DPI_AXIS_Y ? g_PaintManagerHolder.m_nDpiY
                                 : g_PaintManagerHolder.m_nDpiAverage;
}

int CExtPaintManager::UiScale(int nValue, int nAxis) const
{
    if (!IsDpiScalingEnabled(nAxis))
        return nValue;
    return ::MulDiv(nValue, GetCurrentDpi(nAxis), 96);
}

// Whole multiples keep every glyph pixel a sharp square: 1 up to 143 DPI,
// 2 from 144 (150 %) to 239, and so on.
int CExtPaintManager::GetGlyphZoom() const
{
    if (!IsDpiScalingEnabled(DPI_AXIS_AVERAGE))
        return 1;
    const int nZoom = (GetCurrentDpi(DPI_AXIS_AVERAGE) + 48) / 96;
    return nZoom < 1 ? 1 : nZoom;
}

UINT CExtPaintManager::GetThemeNameResourceId() const
{
    return 29901;
}

CString CExtPaintManager::GetThemeName() const
{
    char sz[256] = "";
    if (::LoadStringA(AfxGetResourceHandle(), GetThemeNameResourceId(), sz, (int)sizeof(sz)) <= 0)
        sz[0] = '\0';
    return CString(sz);
}

int CExtPaintManager::GetMenuSpacingMetric() const
{
    return 6;
}

int CExtPaintManager::GetVisualStyleColor() const
{
    return g_PaintManagerHolder.m_eVisualStyleColor;
}

bool CExtPaintManager::IsVisualStyleColorized() const
{
    return false;
}

bool CExtPaintManager::IsHighContrast() const
{
    const COLORREF clrFace = ::GetSysColor(COLOR_3DFACE) & 0x00FFFFFF;
    return clrFace == RGB(255, 255, 255) || clrFace == RGB(0, 0, 0);
}

const CExtAnimationParameters* CExtPaintManager::GetAnimationParameters(int nEvent, CObject* pSource,
                                                                        const CExtAnimationClient* pClient,
                                                                        LPARAM lParam) const
{
    UNUSED_ALWAYS(nEvent);
    UNUSED_ALWAYS(pSource);
    UNUSED_ALWAYS(pClient);
    UNUSED_ALWAYS(lParam);
    return &CExtAnimationParameters::GetDefault();
}

void CExtPaintManager::OnPaintSessionEnd(CObject* pSource, LPARAM lParam)
{
    UNUSED_ALWAYS(pSource);
    UNUSED_ALWAYS(lParam);
}

bool CExtPaintManager::IsNcFrameSupported(CWnd* pWnd, LPARAM lParam)
{
    UNUSED_ALWAYS(pWnd);
    UNUSED_ALWAYS(lParam);
    return false;
}

const DLGTEMPLATE* CExtPaintManager::AdjustDialogTemplate(const DLGTEMPLATE* pTemplate, CWnd* pDialog,
                                                          bool bWizardPage, LPARAM lParam)
{
    UNUSED_ALWAYS(pTemplate);
    UNUSED_ALWAYS(pDialog);
    UNUSED_ALWAYS(bWizardPage);
    UNUSED_ALWAYS(lParam);
    return NULL;
}

SIZE CExtPaintManager::GetPushedContentOffset() const
{
    SIZE size = {1, 1};
    return size;
}

void CExtPaintManager::SyncSysColors()
{
    g_PaintManagerHolder.DetectVisualStyle();
    RecreateFonts();
    const COLORREF clrFace = ::GetSysColor(COLOR_3DFACE);
    HBRUSH hFaceBrush = ::GetSysColorBrush(COLOR_3DFACE);
    while (m_colors.GetSize() < SYS_COLOR_COUNT)
        m_colors.Add(clrFace);
    while (m_brushes.GetSize() < SYS_COLOR_COUNT)
        m_brushes.Add(hFaceBrush);
    for (int i = 0; i < SYS_COLOR_COUNT; i++)
    {
        m_colors[i] = ::GetSysColor(i);
        m_brushes[i] = ::GetSysColorBrush(i);
    }
    CreateTextFonts();
}

HBRUSH CExtPaintManager::GetBrush(int nColorIndex)
{
    if (nColorIndex < 0 || nColorIndex >= m_brushes.GetSize())
        nColorIndex = COLOR_3DFACE;
    if (nColorIndex >= m_brushes.GetSize())
        return ::GetSysColorBrush(COLOR_3DFACE);
    return m_brushes[nColorIndex];
}

COLORREF CExtPaintManager::GetColor(int nColorIndex, CObject* pSource, LPARAM lParam)
{
    UNUSED_ALWAYS(pSource);
    UNUSED_ALWAYS(lParam);
    if (nColorIndex >= CLR_TRANSLATED_FIRST)
    {
        int nTableIndex = -1;
        nColorIndex = m_mapTranslated.Lookup(nColorIndex, nTableIndex) ? nTableIndex : COLOR_3DFACE;
    }
    if (nColorIndex < 0 || nColorIndex >= m_colors.GetSize())
        nColorIndex = COLOR_3DFACE;
    // A paint manager that was never synchronised has no table yet.
    if (nColorIndex >= m_colors.GetSize())
        return ::GetSysColor(COLOR_3DFACE);
    return m_colors[nColorIndex];
}

int CExtPaintManager::GetTranslatedIndex(int nTranslated) const
{
    int nTableIndex = -1;
    return m_mapTranslated.Lookup(nTranslated, nTableIndex) ? nTableIndex : -1;
}

COLORREF CExtPaintManager::GetMenuFrameFillColor(CObject* pSource, LPARAM lParam)
{
    return GetColor(CLR_FACE_NORMAL, pSource, lParam);
}

int CExtPaintManager::InstallColor(COLORREF clr, int nIndex)
{
    if (nIndex >= 0 && nIndex < m_colors.GetSize())
    {
        m_colors[nIndex] = clr;
        return nIndex;
    }
    return (int)m_colors.Add(clr);
}

void CExtPaintManager::InitTranslatedColors()
{
    m_mapTranslated.RemoveAll();
    static const struct
    {
        int nFirst, nLast, nSysColor;
    } g_base[] = {
        {CLR_FACE_NORMAL, CLR_FACE_DISABLED, COLOR_3DFACE},
        {CLR_LIGHT_NORMAL, CLR_LIGHT_DISABLED, COLOR_3DLIGHT},
        {CLR_HILIGHT_NORMAL, CLR_HILIGHT_DISABLED, COLOR_3DHILIGHT},
        {CLR_SHADOW_NORMAL, CLR_SHADOW_DISABLED, COLOR_3DSHADOW},
        {CLR_DKSHADOW_NORMAL, CLR_DKSHADOW_DISABLED, COLOR_3DDKSHADOW},
        {CLR_TEXT_NORMAL, CLR_TEXT_ACTIVE, COLOR_WINDOWTEXT},
        {CLR_TEXT_DISABLED, CLR_TEXT_DISABLED, COLOR_GRAYTEXT},
        {CLR_MENUTEXT_NORMAL, CLR_MENUTEXT_NORMAL, COLOR_WINDOWTEXT},
        {CLR_MENUTEXT_SELECTED, CLR_MENUTEXT_SELECTED, COLOR_HIGHLIGHTTEXT},
        {CLR_MENUTEXT_DISABLED, CLR_MENUTEXT_DISABLED, COLOR_GRAYTEXT},
        {CLR_WINDOW_1, CLR_WINDOW_2, COLOR_WINDOW},
        {CLR_WINDOWTEXT_1, CLR_WINDOWTEXT_2, COLOR_WINDOWTEXT},
        {CLR_HIGHLIGHTTEXT_1, CLR_HIGHLIGHTTEXT_2, COLOR_HIGHLIGHTTEXT},
        {CLR_FACE_3, CLR_FACE_3, COLOR_3DFACE},
        {CLR_HIGHLIGHT_1, CLR_HIGHLIGHT_1, COLOR_HIGHLIGHT},
        {CLR_FACE_4, CLR_FACE_4, COLOR_3DFACE},
        {CLR_HIGHLIGHT_2, CLR_HIGHLIGHT_2, COLOR_HIGHLIGHT},
        {CLR_WINDOW_3, CLR_WINDOW_3, COLOR_WINDOW},
        {CLR_SHADOW_3, CLR_SHADOW_4, COLOR_3DSHADOW},
    };
    for (const auto& entry : g_base)
        for (int n = entry.nFirst; n <= entry.nLast; n++)
            m_mapTranslated[n] = entry.nSysColor;
}

namespace
{
// An 8 by 8 pattern brush of a one-pixel checkerboard of two colours.
bool stat_CreateCheckerBrush(CBrush& brush, COLORREF clrA, COLORREF clrB)
{
    struct
    {
        BITMAPINFOHEADER hdr;
        BYTE bits[8 * 8 * 3];
    } dib = {};
    dib.hdr.biSize = sizeof(BITMAPINFOHEADER);
    dib.hdr.biWidth = 8;
    dib.hdr.biHeight = 8;
    dib.hdr.biPlanes = 1;
    dib.hdr.biBitCount = 24;
    dib.hdr.biCompression = BI_RGB;
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
        {
            const COLORREF clr = ((x + y) & 1) ? clrB : clrA;
            BYTE* p = dib.bits + (y * 8 + x) * 3;
            p[0] = GetBValue(clr);
            p[1] = GetGValue(clr);
            p[2] = GetRValue(clr);
        }
    return brush.CreateDIBPatternBrush(&dib, DIB_RGB_COLORS) != FALSE;
}
} // namespace

// Twelve brushes between the 3D face and the 3D highlight, shadow and dark
// shadow colours: "Default" ones between the face and the highlight (light)
// or the shadow (dark), "System" ones between the shadow and the highlight
// (light) or the face and the dark shadow (dark); each at 1/2, 3/5 and 4/5 of
// the way. Palette screens get dithered checkerboards of the two colours.
void CExtPaintManager::InitHelperBrushes()
{
    const COLORREF clrFace = ::GetSysColor(COLOR_3DFACE), clrLight = ::GetSysColor(COLOR_3DHILIGHT),
                   clrShadow = ::GetSysColor(COLOR_3DSHADOW), clrDark = ::GetSysColor(COLOR_3DDKSHADOW);
    const bool bPalette = g_PaintManagerHolder.GetScreenBitsPerPixel() <= 8;
    const struct
    {
        CBrush* pBrush;
        COLORREF clrFrom, clrTo;
        int nShare; // share of clrTo, in hundredths
    } brushes[] = {
        {&m_brushLightDefault, clrFace, clrLight, 50},    {&m_brushLighterDefault, clrFace, clrLight, 60},
        {&m_brushLightestDefault, clrFace, clrLight, 80}, {&m_brushLightSystem, clrShadow, clrLight, 50},
        {&m_brushLighterSystem, clrShadow, clrLight, 60}, {&m_brushLightestSystem, clrShadow, clrLight, 80},
        {&m_brushDarkDefault, clrFace, clrShadow, 50},    {&m_brushDarkerDefault, clrFace, clrShadow, 60},
        {&m_brushDarkestDefault, clrFace, clrShadow, 80}, {&m_brushDarkSystem, clrFace, clrDark, 50},
        {&m_brushDarkerSystem, clrFace, clrDark, 60},     {&m_brushDarkestSystem, clrFace, clrDark, 80},
    };
    for (const auto& b : brushes)
    {
        b.pBrush->DeleteObject();
        if (bPalette)
            stat_CreateCheckerBrush(*b.pBrush, b.clrFrom, b.clrTo);
        else
            b.pBrush->CreateSolidBrush(Mix(b.clrTo, b.clrFrom, b.nShare));
    }
}

void CExtPaintManager::OnSysColorChange(CWnd* pWndNotifySrc)
{
    UNUSED_ALWAYS(pWndNotifySrc);
    OnPaintSessionEnd(this, 0);
    SyncSysColors();
    InitTranslatedColors();
    InitHelperBrushes();
}

void CExtPaintManager::OnSettingChange(CWnd* pWndNotifySrc, UINT uFlags, LPCSTR lpszSection)
{
    UNUSED_ALWAYS(pWndNotifySrc);
    UNUSED_ALWAYS(uFlags);
    UNUSED_ALWAYS(lpszSection);
    OnPaintSessionEnd(this, 0);
    SyncSysColors();
    InitTranslatedColors();
    InitHelperBrushes();
}

void CExtPaintManager::OnDisplayChange(CWnd* pWndNotifySrc, int nDepthBPP, int cxScreen, int cyScreen)
{
    UNUSED_ALWAYS(pWndNotifySrc);
    UNUSED_ALWAYS(nDepthBPP);
    UNUSED_ALWAYS(cxScreen);
    UNUSED_ALWAYS(cyScreen);
    OnPaintSessionEnd(this, 0);
    SyncSysColors();
    InitTranslatedColors();
    InitHelperBrushes();
}

void CExtPaintManager::OnThemeChanged(CWnd* pWndNotifySrc, WPARAM wParam, LPARAM lParam)
{
    UNUSED_ALWAYS(pWndNotifySrc);
    UNUSED_ALWAYS(wParam);
    UNUSED_ALWAYS(lParam);
    OnPaintSessionEnd(this, 0);
    SyncSysColors();
    InitTranslatedColors();
    InitHelperBrushes();
}
