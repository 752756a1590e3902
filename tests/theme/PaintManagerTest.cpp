// The base paint manager: colour table and index ranges, brushes, fonts,
// palette, helper brushes, DPI metrics and the theme's switches.
#include "ThemeTestSupport.h"
#include "Dib.h"
#include <gtest/gtest.h>
#include <string>

namespace
{
typedef CExtPaintManager PM;

// Checks GetColor across its ranges: indices 0 to 49 read the system colours, installed colours
// follow from 50, indices 1000 to 1033 go through GetTranslatedIndex, and any other index gives
// the 3D face colour.
TEST(PaintManager, GetColorResolvesEveryIndexRange)
{
    PM pm;
    // SyncSysColors runs before InitTranslatedColors, the same order the XP test uses; until the
    // translated table exists, a translated index falls back to the face colour.
    pm.SyncSysColors();
    // Before any translated colour exists a translated index is the 3D face.
    EXPECT_EQ(::GetSysColor(COLOR_3DFACE), pm.GetColor(PM::CLR_FACE_NORMAL));

    pm.InitTranslatedColors();
    // After initialisation the table holds exactly the 50 system colours, so the first installed
    // colour lands at index 50.
    ASSERT_EQ(50, pm.GetColorCount());
    for (int i = 0; i < 50; i++)
        EXPECT_EQ(::GetSysColor(i), pm.GetColor(i)) << "system colour " << i;

    // Installed colours: appended from 50 on, or overwriting an entry.
    EXPECT_EQ(50, pm.InstallColor(RGB(1, 2, 3)));
    EXPECT_EQ(RGB(1, 2, 3), pm.GetColor(50));
    // Passing an existing index overwrites that entry and returns the same index. An index past
    // the end (9999) or -1 appends instead. That gives 51 and then 52, so the table ends with 53
    // entries.
    EXPECT_EQ(50, pm.InstallColor(RGB(4, 5, 6), 50));
    EXPECT_EQ(RGB(4, 5, 6), pm.GetColor(50));
    EXPECT_EQ(51, pm.InstallColor(RGB(7, 8, 9), 9999));
    EXPECT_EQ(52, pm.InstallColor(RGB(7, 8, 9), -1));

    // The base translated indices.
    const int expected[34] = {15, 15, 15, 22, 22, 22, 20, 20, 20, 16, 16, 16, 21, 21, 21, 8, 8,
                              17, 8,  14, 17, 5,  5,  8,  8,  14, 14, 15, 13, 15, 13, 5,  16, 16};
    for (int i = 0; i < 34; i++)
    {
        // Each translated index resolves to a system colour index, and GetColor returns that
        // system colour. For example, 1003 maps to 22 and yields GetSysColor(22).
        EXPECT_EQ(expected[i], pm.GetTranslatedIndex(1000 + i)) << "index " << 1000 + i;
        EXPECT_EQ(::GetSysColor(expected[i]), pm.GetColor(1000 + i)) << "index " << 1000 + i;
    }

    // Unknown and out-of-range indices give the 3D face colour.
    const COLORREF clrFace = ::GetSysColor(COLOR_3DFACE);
    // Every value here falls outside each range. -1 and -1000 are negative. 53 is one past the
    // last installed colour. 999 lies between the installed and translated ranges. 1034 is one
    // past the 34 base translated indices. 2000, 2001 and 5000 have no mapping in the base
    // manager.
    for (int nIndex : {-1, -1000, 53, 999, 1034, 2000, 2001, 5000})
        EXPECT_EQ(clrFace, pm.GetColor(nIndex)) << "index " << nIndex;
}

// With no sync call at all, GetColor and GetBrush still answer, falling back to the face colour
// and the face brush even for COLOR_WINDOW.
TEST(PaintManager, NeverSynchronisedPaintManagerStillAnswers)
{
    PM pm;
    EXPECT_EQ(::GetSysColor(COLOR_3DFACE), pm.GetColor(COLOR_WINDOW));
    EXPECT_EQ(::GetSysColorBrush(COLOR_3DFACE), pm.GetBrush(COLOR_WINDOW));
}

TEST(PaintManager, BrushesMirrorTheSystemBrushes)
{
    PM pm;
    SynchronizePaintManager(pm);
    // The brushes compared are the system's own brush handles, not brushes of the same colour.
    EXPECT_EQ(::GetSysColorBrush(COLOR_WINDOW), pm.GetBrush(COLOR_WINDOW));
    EXPECT_EQ(::GetSysColorBrush(COLOR_HIGHLIGHT), pm.GetBrush(COLOR_HIGHLIGHT));
    // A negative index and index 50 (nothing installed there) both give the face brush, as
    // GetColor does.
    EXPECT_EQ(::GetSysColorBrush(COLOR_3DFACE), pm.GetBrush(-1));
    EXPECT_EQ(::GetSysColorBrush(COLOR_3DFACE), pm.GetBrush(50));
}

// OnSysColorChange re-reads the system colours, and the translated CLR_WINDOW_1 follows the new
// window colour. The installed colour keeps its value afterwards.
TEST(PaintManager, SynchronisingFollowsTheSystemAndKeepsInstalledColours)
{
    PM pm;
    SynchronizePaintManager(pm);
    const int nInstalled = pm.InstallColor(RGB(9, 8, 7));
    {
        CSysColorsScope colors({{COLOR_WINDOW, RGB(250, 240, 230)}});
        pm.OnSysColorChange(NULL);
        EXPECT_EQ(RGB(250, 240, 230), pm.GetColor(COLOR_WINDOW));
        EXPECT_EQ(RGB(250, 240, 230), pm.GetColor(PM::CLR_WINDOW_1));
    }
    EXPECT_EQ(RGB(9, 8, 7), pm.GetColor(nInstalled));
}

TEST(PaintManager, HighContrastWhenTheFaceIsWhiteOrBlack)
{
    PM pm;
    for (COLORREF clrFace : {RGB(255, 255, 255), RGB(0, 0, 0)})
    {
        CSysColorsScope colors({{COLOR_3DFACE, clrFace}});
        // There is no sync call between the scopes, yet the answer follows each face colour in
        // turn. Pure white or pure black counts as high contrast; an ordinary grey does not.
        EXPECT_TRUE(pm.IsHighContrast());
    }
    CSysColorsScope colors({{COLOR_3DFACE, RGB(212, 208, 200)}});
    EXPECT_FALSE(pm.IsHighContrast());
}

// The XP manager in high contrast maps its translated indices straight to system colours. Indices
// 2004, 2005 and 2008 become pure white or black, and it installs no blended colour.
TEST(PaintManager, OfficeXPHighContrastMappingMakesNoBlend)
{
    CSysColorsScope colors({{COLOR_3DFACE, RGB(255, 255, 255)},
                            {COLOR_WINDOW, RGB(0, 0, 0)},
                            {COLOR_HIGHLIGHT, RGB(0, 0, 128)},
                            {COLOR_3DSHADOW, RGB(128, 128, 128)},
                            {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 0)}});
    CExtPaintManagerXP pm;
    pm.SyncSysColors();
    pm.InitTranslatedColors();
    // The XP manager's alpha level is 128, against 32 for the base manager.
    EXPECT_EQ(128, pm.m_nAlphaLevel);
    const struct
    {
        int nIndex, nSysColor;
    } systemMapped[] = {
        {1001, COLOR_HIGHLIGHT}, {2011, COLOR_3DFACE},   {2012, COLOR_3DSHADOW}, {2007, COLOR_HIGHLIGHTTEXT},
        {2000, COLOR_3DFACE},    {2001, COLOR_3DFACE},   {2002, COLOR_3DSHADOW}, {2006, COLOR_3DFACE},
        {2003, COLOR_HIGHLIGHT}, {2009, COLOR_3DFACE},   {2010, COLOR_3DFACE},   {2013, COLOR_3DSHADOW},
        {1000, COLOR_3DFACE}, // the base mapping stays for the others
    };
    for (const auto& m : systemMapped)
    {
        EXPECT_EQ(m.nSysColor, pm.GetTranslatedIndex(m.nIndex)) << m.nIndex;
        EXPECT_EQ(::GetSysColor(m.nSysColor), pm.GetColor(m.nIndex)) << m.nIndex;
    }
    EXPECT_EQ(RGB(255, 255, 255), pm.GetColor(2004));
    EXPECT_EQ(RGB(0, 0, 0), pm.GetColor(2005));
    EXPECT_EQ(RGB(255, 255, 255), pm.GetColor(2008));
    // Only pure white and black were installed.
    for (INT_PTR i = 50; i < pm.GetColorCount(); i++)
    {
        const COLORREF clr = pm.GetColor((int)i);
        EXPECT_TRUE(clr == RGB(255, 255, 255) || clr == RGB(0, 0, 0)) << std::hex << clr;
    }
}

// Checks how the fonts are derived. The bold fonts are the normal or caption face at weight 900.
// The rotated fonts copy their base face at escapement 2700 or 900. The BC fonts duplicate the
// caption fonts exactly.
TEST(PaintManager, FontsFollowTheirRecipes)
{
    PM pm;
    pm.SyncSysColors();
    LOGFONT lfNormal = {}, lfCaption = {}, lf = {};
    ASSERT_NE(0, pm.m_FontNormal.GetLogFont(&lfNormal));
    ASSERT_NE(0, pm.m_FontCaption.GetLogFont(&lfCaption));
    EXPECT_EQ(FW_NORMAL, lfCaption.lfWeight);

    ASSERT_NE(0, pm.m_FontBold.GetLogFont(&lf));
    EXPECT_EQ(900, lf.lfWeight);
    EXPECT_STREQ(lfNormal.lfFaceName, lf.lfFaceName);
    ASSERT_NE(0, pm.m_FontBoldCaption.GetLogFont(&lf));
    EXPECT_EQ(900, lf.lfWeight);
    EXPECT_STREQ(lfCaption.lfFaceName, lf.lfFaceName);

    ASSERT_NE(0, pm.m_FontMarlett.GetLogFont(&lf));
    EXPECT_STREQ("Marlett", lf.lfFaceName);
    EXPECT_EQ(SYMBOL_CHARSET, lf.lfCharSet);
    // A weight of 0 is FW_DONTCARE; the Marlett height is one less than the menu check-mark
    // height.
    EXPECT_EQ(0, lf.lfWeight);
    EXPECT_EQ(::GetSystemMetrics(SM_CYMENUCHECK) - 1, lf.lfHeight);

    const struct
    {
        const CFont* pFont;
        LONG nEscapement;
        LONG nWeight;
        const LOGFONT* pBase;
    } rotated[] = {
        {&pm.m_FontNormalVert, 2700, lfNormal.lfWeight, &lfNormal},
        {&pm.m_FontNormalVertX, 900, lfNormal.lfWeight, &lfNormal},
        {&pm.m_FontCaptionVert, 2700, FW_NORMAL, &lfCaption},
        {&pm.m_FontCaptionVertX, 900, FW_NORMAL, &lfCaption},
        {&pm.m_FontBoldVert, 2700, 900, &lfNormal},
        {&pm.m_FontBoldVertX, 900, 900, &lfNormal},
        {&pm.m_FontBoldCaptionVert, 2700, 900, &lfCaption},
        {&pm.m_FontBoldCaptionVertX, 900, 900, &lfCaption},
    };
    for (const auto& r : rotated)
    {
        ASSERT_NE(0, r.pFont->GetLogFont(&lf));
        // Escapement is in tenths of a degree: 2700 is 270 degrees for the Vert fonts and 900 is
        // 90 degrees for the VertX fonts.
        EXPECT_EQ(r.nEscapement, lf.lfEscapement);
        EXPECT_EQ(r.nWeight, lf.lfWeight);
        EXPECT_STREQ(r.pBase->lfFaceName, lf.lfFaceName);
    }

    // The six copies carry the caption fonts.
    const struct
    {
        const CFont* pCopy;
        const CFont* pFrom;
    } copies[] = {
        {&pm.m_FontNormalBC, &pm.m_FontCaption},          {&pm.m_FontNormalVertBC, &pm.m_FontCaptionVert},
        {&pm.m_FontNormalVertXBC, &pm.m_FontCaptionVertX}, {&pm.m_FontBoldBC, &pm.m_FontBoldCaption},
        {&pm.m_FontBoldVertBC, &pm.m_FontBoldCaptionVert}, {&pm.m_FontBoldVertXBC, &pm.m_FontBoldCaptionVertX},
    };
    for (const auto& c : copies)
    {
        LOGFONT lfCopy = {}, lfFrom = {};
        ASSERT_NE(0, c.pCopy->GetLogFont(&lfCopy));
        ASSERT_NE(0, c.pFrom->GetLogFont(&lfFrom));
        // The whole LOGFONT is compared bytewise, but the two handles must differ, so each copy is
        // a separate GDI font rather than a shared handle.
        EXPECT_EQ(0, memcmp(&lfCopy, &lfFrom, sizeof(LOGFONT)));
        EXPECT_NE(c.pCopy->GetSafeHandle(), c.pFrom->GetSafeHandle());
    }
}

// EnumFontFamilies stops as soon as the callback returns 0 and passes that value back, so
// returning 0 on a case-insensitive name match marks the family as found.
int CALLBACK FindFamily(const LOGFONTA* pLogFont, const TEXTMETRICA*, DWORD, LPARAM lParam)
{
    return ::lstrcmpiA(pLogFont->lfFaceName, (const char*)lParam) == 0 ? 0 : 1;
}

bool FamilyExists(const char* pszFace)
{
    HDC hDC = ::GetDC(NULL);
    // Passing a NULL family enumerates one entry per installed family. The result is 0 only when
    // FindFamily stopped on a match.
    const bool bFound = ::EnumFontFamiliesA(hDC, NULL, FindFamily, (LPARAM)pszFace) == 0;
    ::ReleaseDC(NULL, hDC);
    return bFound;
}

TEST(PaintManager, TextFontsAtBothSidesOf96Dpi)
{
    // The Segoe UI recipe for the text fonts applies only when the holder reports Vista or later,
    // so the test refuses to run otherwise.
    ASSERT_TRUE(g_PaintManagerHolder.m_bIsWinVistaOrLater);
    const bool bSegoe = FamilyExists("Segoe UI");
    for (int nDpi : {96, 120})
    {
        CDpiScope dpi(nDpi);
        PM pm;
        pm.SyncSysColors();
        LOGFONT lfNormal = {}, lf = {};
        ASSERT_NE(0, pm.m_FontNormal.GetLogFont(&lfNormal));
        for (const CFont* pFont : {&pm.m_FontText, &pm.m_FontTextBold, &pm.m_FontTextCaption})
        {
            ASSERT_NE(0, pFont->GetLogFont(&lf));
            EXPECT_EQ(CLEARTYPE_QUALITY, lf.lfQuality);
            if (bSegoe)
            {
                EXPECT_STREQ("Segoe UI", lf.lfFaceName);
                // With Segoe UI installed the height depends only on the DPI: -11 at 96, and -13
                // above 96 (here 120).
                EXPECT_EQ(nDpi > 96 ? -13 : -11, lf.lfHeight);
            }
            else
            {
                EXPECT_STREQ(lfNormal.lfFaceName, lf.lfFaceName);
                // Without Segoe UI the text fonts reuse the normal font's face and height, but
                // keep ClearType quality.
                EXPECT_EQ(lfNormal.lfHeight, lf.lfHeight);
            }
        }
    }
}

// Skips the family already named in the string and any vertical '@' family. It stores the first
// other name it sees and returns 0 to stop the enumeration.
int CALLBACK FirstOtherFamily(const LOGFONTA* pLogFont, const TEXTMETRICA*, DWORD, LPARAM lParam)
{
    std::string& strFace = *(std::string*)lParam;
    if (::lstrcmpiA(pLogFont->lfFaceName, strFace.c_str()) == 0 || pLogFont->lfFaceName[0] == '@')
        return 1;
    strFace = pLogFont->lfFaceName;
    return 0;
}

// The provider must be a plain function pointer, so the lambdas below cannot capture; they read
// the face from this global instead.
std::string g_strPreferredFace;

TEST(PaintManager, PreferredFontFaceOfTheResourceManagerWins)
{
    LOGFONT lf = {};
    // The previous provider is saved so it can be restored at the end, leaving the process-wide
    // setting as other tests expect it.
    PFN_EXT_PREFERRED_FONT_FACE pfnOld = ExtGetPreferredFontFaceProvider();
    {
        PM pm;
        pm.SyncSysColors();
        // The first manager, built with the old provider, learns the default normal face to steer
        // away from.
        ASSERT_NE(0, pm.m_FontNormal.GetLogFont(&lf));
    }
    // Some installed family other than the one the normal font has.
    g_strPreferredFace = lf.lfFaceName;
    HDC hDC = ::GetDC(NULL);
    ::EnumFontFamiliesA(hDC, NULL, FirstOtherFamily, (LPARAM)&g_strPreferredFace);
    ::ReleaseDC(NULL, hDC);
    // Guards against a system where enumeration found no second family.
    ASSERT_STRNE(lf.lfFaceName, g_strPreferredFace.c_str());
    ExtSetPreferredFontFaceProvider([]() -> LPCSTR { return g_strPreferredFace.c_str(); });
    {
        PM pm;
        pm.SyncSysColors();
        ASSERT_NE(0, pm.m_FontNormal.GetLogFont(&lf));
        EXPECT_STREQ(g_strPreferredFace.c_str(), lf.lfFaceName);
        LOGFONT lfCaption = {};
        ASSERT_NE(0, pm.m_FontCaption.GetLogFont(&lfCaption));
        EXPECT_STRNE(g_strPreferredFace.c_str(), lfCaption.lfFaceName); // the caption font keeps its face
    }
    // A face that does not exist is not used.
    ExtSetPreferredFontFaceProvider([]() -> LPCSTR { return "No Such Face Anywhere"; });
    {
        PM pm;
        pm.SyncSysColors();
        ASSERT_NE(0, pm.m_FontNormal.GetLogFont(&lf));
        // A provider naming a missing face is ignored, and the normal font keeps a face that
        // exists.
        EXPECT_STRNE("No Such Face Anywhere", lf.lfFaceName);
    }
    ExtSetPreferredFontFaceProvider(pfnOld);
}

// Checks the wide palette: 7 red levels times 6 green times 6 blue gives 252 entries, stored at
// r*36+g*6+b. For example, entry 43 is r=1, g=1, b=1, giving (42, 51, 51) with no flags.
TEST(PaintManager, HalftonePaletteHas252Colours)
{
    PM pm;
    ASSERT_EQ(252, pm.m_PaletteWide.GetEntryCount());
    PALETTEENTRY entries[252] = {};
    ASSERT_EQ(252u, pm.m_PaletteWide.GetPaletteEntries(0, 252, entries));
    const BYTE reds[7] = {0, 42, 85, 127, 170, 212, 255};
    for (int r = 0; r < 7; r++)
        for (int g = 0; g < 6; g++)
            for (int b = 0; b < 6; b++)
            {
                const PALETTEENTRY& e = entries[r * 36 + g * 6 + b];
                EXPECT_EQ(reds[r], e.peRed);
                EXPECT_EQ(g * 51, e.peGreen);
                EXPECT_EQ(b * 51, e.peBlue);
                EXPECT_EQ(0, e.peFlags);
            }
}

// At 32 bits per pixel the light helper brush is a solid blend of face and highlight. At 8 bits it
// becomes a one-pixel pattern of the two pure colours.
TEST(PaintManager, HelperBrushesAreSolidOnDeepScreensAndDitheredOnPaletteScreens)
{
    CSysColorsScope colors({{COLOR_3DFACE, RGB(200, 200, 200)}, {COLOR_3DHILIGHT, RGB(255, 255, 255)}});
    PM pm;
    {
        CDepthScope depth(32);
        // InitHelperBrushes is called again under each depth; the brush reflects the depth in
        // force at that call.
        pm.InitHelperBrushes();
        LOGBRUSH lb = {};
        ASSERT_NE(0, pm.m_brushLightDefault.GetLogBrush(&lb));
        EXPECT_EQ((UINT)BS_SOLID, lb.lbStyle);
        // Halfway from 200 to 255 is 227.5, which rounds to 228 on each channel.
        EXPECT_EQ(RGB(228, 228, 228), lb.lbColor); // half way from the face to the highlight
    }
    {
        CDepthScope depth(8);
        pm.InitHelperBrushes();
        CTestDib dib(4, 2);
        RECT rc = {0, 0, 4, 2};
        dib.dc().FillRect(&rc, &pm.m_brushLightDefault);
        // A one-pixel checkerboard of the face and highlight colours.
        EXPECT_NE(dib.GetPixel(0, 0), dib.GetPixel(1, 0));
        // Horizontal neighbours differ while the diagonal repeats, which is the checkerboard.
        EXPECT_EQ(dib.GetPixel(0, 0), dib.GetPixel(1, 1));
        const COLORREF a = dib.GetPixel(0, 0), b = dib.GetPixel(1, 0);
        EXPECT_TRUE((a == RGB(200, 200, 200) && b == RGB(255, 255, 255)) ||
                    (b == RGB(200, 200, 200) && a == RGB(255, 255, 255)));
    }
}

// UiScale multiplies by DPI/96 and rounds: 10 at 120 DPI is 12.5, which gives 13, and 12 gives 15.
// An axis value that scaling does not enable (3 here), or the Y axis with m_bDpiScaleY off,
// returns the value unscaled.
TEST(PaintManager, UiScaleFollowsTheDpiOfEachEnabledAxis)
{
    PM pm;
    {
        CDpiScope dpi(96);
        EXPECT_EQ(10, pm.UiScale(10, PM::DPI_AXIS_X));
        EXPECT_EQ(10, pm.UiScale(10, PM::DPI_AXIS_AVERAGE));
    }
    {
        CDpiScope dpi(120);
        EXPECT_EQ(13, pm.UiScale(10, PM::DPI_AXIS_X)); // 12.5 rounded
        EXPECT_EQ(15, pm.UiScale(12, PM::DPI_AXIS_Y));
        EXPECT_EQ(15, pm.UiScale(12, PM::DPI_AXIS_AVERAGE));
        EXPECT_FALSE(pm.IsDpiScalingEnabled(3));
        EXPECT_EQ(12, pm.UiScale(12, 3));
        // m_bDpiScaleY belongs to the shared holder, so it is switched back on below. Only EXPECTs
        // come in between, so that line always runs.
        g_PaintManagerHolder.m_bDpiScaleY = false;
        EXPECT_FALSE(pm.IsDpiScalingEnabled(PM::DPI_AXIS_Y));
        EXPECT_EQ(12, pm.UiScale(12, PM::DPI_AXIS_Y));
        g_PaintManagerHolder.m_bDpiScaleY = true;
    }
}

TEST(PaintManager, ThemeSwitchesOfTheBaseAndOfficeXP)
{
    PM pm;
    CExtPaintManagerXP xp;
    SynchronizePaintManager(pm);
    SynchronizePaintManager(xp);
    // The base and XP themes differ in name resource, menu spacing, pushed content offset, menu
    // frame fill and alpha level.
    EXPECT_EQ(29901u, pm.GetThemeNameResourceId());
    EXPECT_EQ(29902u, xp.GetThemeNameResourceId());
    EXPECT_EQ(6, pm.GetMenuSpacingMetric());
    EXPECT_EQ(1, xp.GetMenuSpacingMetric());
    EXPECT_EQ(1, pm.GetPushedContentOffset().cx);
    EXPECT_EQ(1, pm.GetPushedContentOffset().cy);
    EXPECT_EQ(0, xp.GetPushedContentOffset().cx);
    EXPECT_EQ(0, xp.GetPushedContentOffset().cy);
    EXPECT_EQ(pm.GetColor(PM::CLR_FACE_NORMAL), pm.GetMenuFrameFillColor());
    EXPECT_EQ(xp.GetColor(CExtPaintManagerXP::XPCLR_PANE_BK), xp.GetMenuFrameFillColor());
    EXPECT_EQ(32, pm.m_nAlphaLevel);
    EXPECT_EQ(128, xp.m_nAlphaLevel);
    EXPECT_FALSE(pm.IsVisualStyleColorized());
    EXPECT_EQ(g_PaintManagerHolder.m_eVisualStyleColor, xp.GetVisualStyleColor());
    EXPECT_TRUE(xp.m_bHotRaisedLook);
    EXPECT_EQ(-1, xp.m_nIdxClrBtnHoverLeft);
    EXPECT_EQ(-1, xp.m_nIdxClrTbbDropDownArrowDisabled);
    EXPECT_EQ(-1, pm.m_nSpecialIndex);
    EXPECT_EQ(g_PaintManagerHolder.m_bIsWin2000OrLater, pm.m_bUseTahoma);
    // Even with no animation defined, the XP manager returns a parameters object, with zero steps
    // and zero step time.
    const CExtAnimationParameters* pParams = xp.GetAnimationParameters(1, NULL, NULL);
    ASSERT_NE(nullptr, pParams);
    EXPECT_EQ(0, pParams->GetAnimationStepCount());
    EXPECT_EQ(0, pParams->GetAnimationStepTime());
    EXPECT_FALSE(xp.IsNcFrameSupported(NULL));
    EXPECT_EQ(nullptr, xp.AdjustDialogTemplate(NULL, NULL));
    EXPECT_TRUE(pm.IsSerializable());
    EXPECT_EQ(1u, RUNTIME_CLASS(CExtPaintManagerXP)->m_wSchema);
}

TEST(PaintManager, ThemeNameAndGlyphsComeFromTheKitResourcesWhenPresent)
{
    PM pm;
    HINSTANCE hInst = AfxGetResourceHandle();
    char sz[64];
    // LoadStringA returns the number of characters copied, so a value above 0 means string 29901
    // exists and is not empty.
    const bool bHasName = ::LoadStringA(hInst, 29901, sz, sizeof(sz)) > 0;
    EXPECT_EQ(bHasName, !pm.GetThemeName().IsEmpty());
    for (const CExtBitmap* pGlyph : {&pm.m_bmpGlyphA, &pm.m_bmpGlyphB})
    {
        // Glyph A comes from bitmap resource 30590 and glyph B from 30591. When present each is 14
        // by 9; when absent the bitmap stays empty.
        const int nId = pGlyph == &pm.m_bmpGlyphA ? 30590 : 30591;
        if (::FindResourceA(hInst, MAKEINTRESOURCEA(nId), (LPCSTR)RT_BITMAP) == NULL)
            EXPECT_TRUE(pGlyph->IsEmpty()) << nId; // absent: an empty picture, nothing fails
        else
        {
            EXPECT_EQ(14, pGlyph->GetWidth()) << nId;
            EXPECT_EQ(9, pGlyph->GetHeight()) << nId;
        }
    }
}
} // namespace
