// CExtPaintManager: the theme's fonts, made from the system's menu and small
// caption fonts.
#include "PaintManager.h"

namespace
{
// The form of NONCLIENTMETRICS without the padded border width, accepted by
// every Windows version.
const UINT g_nNonClientMetricsSize = 340;

// EnumFontFamiliesA callback; lParam carries the wanted face name, compared without regard to
// case. A match returns 0, which ends the enumeration and becomes the enumeration's own result, so
// stat_FontFamilyExists can read a 0 as "found".
int CALLBACK stat_FindFamilyProc(const LOGFONTA* pLogFont, const TEXTMETRICA*, DWORD, LPARAM lParam)
{
    const char* pszWanted = (const char*)lParam;
    // Returning 0 stops the enumeration: the family was found.
    return ::lstrcmpiA(pLogFont->lfFaceName, pszWanted) == 0 ? 0 : 1;
}

// Copies the stock font's LOGFONT and builds a new font from it, so the caller gets a handle it
// owns and may delete, unlike the stock object itself; NULL when the stock object or its
// description cannot be had.
HFONT stat_FontFromStock(int nStock)
{
    LOGFONTA lf = {};
    HGDIOBJ hStock = ::GetStockObject(nStock);
    if (hStock == NULL || ::GetObjectA(hStock, sizeof(lf), &lf) == 0)
        return NULL;
    return ::CreateFontIndirectA(&lf);
}

// lstrcpynA copies at most LF_FACESIZE - 1 characters and always terminates, so a longer name is
// cut, not overrun.
void stat_SetFace(LOGFONTA& lf, LPCSTR lpszFace)
{
    ::lstrcpynA(lf.lfFaceName, lpszFace, LF_FACESIZE);
}
} // namespace

bool CExtPaintManager::stat_FontFamilyExists(LPCSTR lpszFaceName)
{
    // A null or empty name counts as missing without enumerating anything.
    if (lpszFaceName == NULL || *lpszFaceName == '\0')
        return false;
    HDC hDC = ::GetDC(NULL);
    const int nResult = ::EnumFontFamiliesA(hDC, NULL, stat_FindFamilyProc, (LPARAM)lpszFaceName);
    ::ReleaseDC(NULL, hDC);
    return nResult == 0;
}

void CExtPaintManager::stat_CreateFontFrom(CFont& font, const LOGFONT& lf)
{
    // The old handle is deleted first so the CFont is empty before creation; if CreateFontIndirect
    // fails, the CFont is left with no font rather than the old one.
    font.DeleteObject();
    font.CreateFontIndirect(&lf);
}

// Reads the system menu and small caption fonts, sets their charset to the one GetTextCharset
// reports, and picks the face. If the metrics cannot be read or creation fails, it falls back to
// DEFAULT_GUI_FONT, then SYSTEM_FONT; it can still return NULL. The caller owns the handle.
HFONT CExtPaintManager::CreateMenuOrCaptionFont(bool bUseTahoma, bool bCaption)
{
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = g_nNonClientMetricsSize;
    HFONT hFont = NULL;
    if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, g_nNonClientMetricsSize, &ncm, 0))
    {
        const BYTE nCharSet = (BYTE)::GetTextCharset(NULL);
        ncm.lfMenuFont.lfCharSet = nCharSet;
        ncm.lfSmCaptionFont.lfCharSet = nCharSet;
        PFN_EXT_PREFERRED_FONT_FACE pfnFace = ExtGetPreferredFontFaceProvider();
        LPCSTR lpszPreferred = pfnFace != NULL ? pfnFace() : NULL;
        // A preferred face from the provider wins over Tahoma, and each is used only when
        // installed. Only the menu font gets the face: with bCaption true, the small caption font
        // keeps the system face.
        if (lpszPreferred != NULL && *lpszPreferred != '\0' && stat_FontFamilyExists(lpszPreferred))
            stat_SetFace(ncm.lfMenuFont, lpszPreferred);
        else if (bUseTahoma && stat_FontFamilyExists("Tahoma"))
            stat_SetFace(ncm.lfMenuFont, "Tahoma");
        hFont = ::CreateFontIndirectA(bCaption ? &ncm.lfSmCaptionFont : &ncm.lfMenuFont);
    }
    if (hFont == NULL)
        hFont = stat_FontFromStock(DEFAULT_GUI_FONT);
    if (hFont == NULL)
        hFont = stat_FontFromStock(SYSTEM_FONT);
    return hFont;
}

HFONT CExtPaintManager::CreateNormalFont()
{
    return CreateMenuOrCaptionFont(m_bUseTahoma, false);
}

HFONT CExtPaintManager::CreateCaptionFont()
{
    // The small caption font is re-created at FW_NORMAL. The first handle is deleted only after
    // the normal-weight copy exists; if reading it back or re-creating it fails, the original is
    // returned as it is.
    HFONT hFont = CreateMenuOrCaptionFont(false, true);
    LOGFONTA lf = {};
    if (hFont == NULL || ::GetObjectA(hFont, sizeof(lf), &lf) == 0)
        return hFont;
    lf.lfWeight = FW_NORMAL;
    HFONT hNormalWeight = ::CreateFontIndirectA(&lf);
    if (hNormalWeight == NULL)
        return hFont;
    ::DeleteObject(hFont);
    return hNormalWeight;
}

CFont& CExtPaintManager::ScaledFont(CFont& fontAtThemeDpi)
{
    HFONT hFont = (HFONT)fontAtThemeDpi.GetSafeHandle();
    const int nThemeDpi = g_PaintManagerHolder.m_nDpiY;
    const int nDpi = GetCurrentDpi(DPI_AXIS_Y);
    // Returns the given font untouched when it has no handle, the DPIs already match, the theme
    // DPI is unusable or Y scaling is off.
    if (hFont == NULL || nDpi == nThemeDpi || nThemeDpi <= 0 || !IsDpiScalingEnabled(DPI_AXIS_Y))
        return fontAtThemeDpi;
    // operator[] inserts an empty entry on first use, so the cache is keyed by (handle, DPI). A
    // failed creation is cached too: later calls find a handle-less CFont and fall back without
    // retrying. The CFont lives on the heap, so the reference returned stays valid until the entry
    // is removed.
    std::unique_ptr<CFont>& pScaled = m_mapScaledFonts[std::make_pair(hFont, nDpi)];
    if (pScaled == nullptr)
    {
        pScaled.reset(new CFont);
        LOGFONT lf = {};
        if (::GetObjectA(hFont, sizeof(lf), &lf) != 0)
        {
            // Example: lfHeight -12 made at a theme DPI of 96, now shown at 144 DPI: MulDiv(-12,
            // 144, 96) = -18.
            lf.lfHeight = ::MulDiv(lf.lfHeight, nDpi, nThemeDpi);
            lf.lfWidth = ::MulDiv(lf.lfWidth, nDpi, nThemeDpi);
            pScaled->CreateFontIndirect(&lf);
        }
    }
    return pScaled->GetSafeHandle() != NULL ? *pScaled : fontAtThemeDpi;
}

// Normal and caption fonts are made first; every other font is derived from their LOGFONTs, so
// this order must be kept.
void CExtPaintManager::RecreateFonts()
{
    // The scaled copies are keyed by the handles about to be deleted.
    m_mapScaledFonts.clear();

    // On Win9x and NT4, every rotated font is switched to the Arial face.
    const bool bArialRotated = g_PaintManagerHolder.m_bIsWin9x || g_PaintManagerHolder.m_bIsWinNT4;
    // lfEscapement is in tenths of a degree: 2700 turns text by 270 degrees, 900 by 90 degrees.
    auto rotated = [bArialRotated](CFont& font, const LOGFONT& lfFrom, LONG nEscapement) {
        LOGFONT lf = lfFrom;
        lf.lfEscapement = nEscapement;
        if (bArialRotated)
            stat_SetFace(lf, "Arial");
        stat_CreateFontFrom(font, lf);
    };
    // When a font has no handle or cannot be read, DEFAULT_GUI_FONT's description is used, so
    // derived fonts are still created.
    auto logFontOf = [](const CFont& font) {
        LOGFONT lf = {};
        if (font.GetSafeHandle() == NULL || font.GetLogFont(&lf) == 0)
            ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
        return lf;
    };

    m_FontNormal.DeleteObject();
    m_FontNormal.Attach(CreateNormalFont());
    m_FontCaption.DeleteObject();
    m_FontCaption.Attach(CreateCaptionFont());

    const LOGFONT lfNormal = logFontOf(m_FontNormal), lfCaption = logFontOf(m_FontCaption);
    LOGFONT lfBold = lfNormal, lfCaptionBold = lfCaption;
    // FW_HEAVY, weight 900, is the weight used for every bold variant.
    lfBold.lfWeight = FW_HEAVY;
    lfCaptionBold.lfWeight = FW_HEAVY;
    stat_CreateFontFrom(m_FontBold, lfBold);
    stat_CreateFontFrom(m_FontBoldCaption, lfCaptionBold);

    LOGFONT lfSymbol = lfNormal;
    lfSymbol.lfCharSet = SYMBOL_CHARSET;
    lfSymbol.lfWeight = 0;
    // A positive lfHeight asks for cell height: with a menu check mark of 13 pixels, the Marlett
    // font is 12 pixels tall. Weight 0 lets the mapper choose.
    lfSymbol.lfHeight = ::GetSystemMetrics(SM_CYMENUCHECK) - 1;
    stat_SetFace(lfSymbol, "Marlett");
    stat_CreateFontFrom(m_FontMarlett, lfSymbol);

    rotated(m_FontNormalVert, lfNormal, 2700);
    rotated(m_FontNormalVertX, lfNormal, 900);
    rotated(m_FontCaptionVert, lfCaption, 2700);
    rotated(m_FontCaptionVertX, lfCaption, 900);
    rotated(m_FontBoldVert, lfBold, 2700);
    rotated(m_FontBoldVertX, lfBold, 900);
    rotated(m_FontBoldCaptionVert, lfCaptionBold, 2700);
    rotated(m_FontBoldCaptionVertX, lfCaptionBold, 900);

    // The copies follow the caption faces. The normal 90-degree font stays
    // the normal font turned, so vertical text drawn with it keeps the
    // normal face.
    stat_CreateFontFrom(m_FontNormalBC, logFontOf(m_FontCaption));
    // Read back from the created rotated caption fonts, so on Win9x and NT4 these copies carry the
    // Arial face too.
    stat_CreateFontFrom(m_FontNormalVertBC, logFontOf(m_FontCaptionVert));
    stat_CreateFontFrom(m_FontNormalVertXBC, logFontOf(m_FontCaptionVertX));
    stat_CreateFontFrom(m_FontBoldBC, logFontOf(m_FontBoldCaption));
    stat_CreateFontFrom(m_FontBoldVertBC, logFontOf(m_FontBoldCaptionVert));
    stat_CreateFontFrom(m_FontBoldVertXBC, logFontOf(m_FontBoldCaptionVertX));
}

// All three text fonts get the same LOGFONT. They derive from m_FontNormal, so RecreateFonts
// should run first; otherwise DEFAULT_GUI_FONT is the base.
void CExtPaintManager::CreateTextFonts()
{
    m_FontText.DeleteObject();
    m_FontTextBold.DeleteObject();
    m_FontTextCaption.DeleteObject();
    LOGFONT lf = {};
    if (m_FontNormal.GetSafeHandle() == NULL || m_FontNormal.GetLogFont(&lf) == 0)
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    if (g_PaintManagerHolder.m_bIsWinXPOrLater)
        lf.lfQuality = CLEARTYPE_QUALITY;
    if (g_PaintManagerHolder.m_bIsWinVistaOrLater && stat_FontFamilyExists("Segoe UI"))
    {
        stat_SetFace(lf, "Segoe UI");
        lf.lfWidth = 0;
        // lfWidth 0 lets the mapper pick the width. A negative height gives character height in
        // pixels: 13 when Y scaling is on and the DPI is above 96, else 11.
        lf.lfHeight = (IsDpiScalingEnabled(DPI_AXIS_Y) && g_PaintManagerHolder.m_nDpiY > 96) ? -13 : -11;
    }
    m_FontText.CreateFontIndirect(&lf);
    m_FontTextBold.CreateFontIndirect(&lf);
    m_FontTextCaption.CreateFontIndirect(&lf);
}
