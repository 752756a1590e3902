// The resource manager: string, menu, accelerator and bitmap lookups in both
// modes over real resources in English and German (ResTests.rc and the
// kit's own tables), the string block arithmetic, malformed resources, the
// layout direction, locale formatting, the replacement font, the settings
// record and the holder.
#include "Kit.h"
#include "ResTestsRes.h"
#include "resources/KitRes.h"
#include "theme/PaintManager.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace
{
// English is also the fallback language the managers report when their own language has no
// resource.
const WORD kEnglish = 0x0409;
const WORD kGerman = 0x0407;
const WORD kRussian = 0x0419;

// A wide text in the ANSI code page, as the manager hands strings out.
std::string Acp(const wchar_t* lpsz)
{
    // The first call measures the result, terminator included; on failure it gives 0 and the
    // buffer gets one character, so the resize below leaves an empty string.
    int n = ::WideCharToMultiByte(CP_ACP, 0, lpsz, -1, NULL, 0, NULL, NULL);
    std::string s((size_t)(n > 0 ? n : 1), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, lpsz, -1, &s[0], n, NULL, NULL);
    // Drops the terminating zero the conversion wrote, so the string compares equal to what the
    // manager returns.
    s.resize(s.size() - 1);
    return s;
}

// Every successful lookup in these tests, kit strings included, reports this module as the source.
HINSTANCE Exe()
{
    return ::GetModuleHandleA(NULL);
}

// ---------------------------------------------------------------------------
// Strings
// ---------------------------------------------------------------------------

struct STRING_CASE
{
    // Language of the manager under test; the other fields are the expected return value, text and
    // reported language.
    WORD nLangID;
    UINT nID;
    bool bResult;
    std::string strText;
    WORD nOutLangID;
};

TEST(ResourceManagerStrings, CustomModeTakesTheOwnLanguageBlockElseTheFallback)
{
    // The search tries the manager's language, then English, block by block; when neither has the
    // block the reported language is still English, and 0x10000 lies above the 16-bit string id
    // range, so it fails instead of wrapping round.
    const STRING_CASE cases[] = {
        {kGerman, IDS_RT_GREETING, true, "Hallo", kGerman},
        {kGerman, IDS_RT_THIRD, true, "Dritte", kGerman},
        // Block 252 exists in English only.
        {kGerman, IDS_RT_ENGLISH_ONLY, true, "English only", kEnglish},
        // Block 251 exists in German: its empty entries are taken as they are.
        {kGerman, IDS_RT_ENGLISH_IN_SHARED_BLOCK, true, "", kGerman},
        {kGerman, IDS_RT_EMPTY, true, "", kGerman},
        {kEnglish, IDS_RT_EMPTY, true, "", kEnglish},
        {kRussian, IDS_RT_GREETING, true, "Hello", kEnglish},
        // No block in either language.
        {kGerman, 4500, false, "", kEnglish},
        {kGerman, 0x10000, false, "", kEnglish},
        // The kit's tables: theme names exist in English only.
        {kRussian, IDS_EXT_THEME_SKIN, true, "Skin", kEnglish},
        {kGerman, IDS_EXT_THEME_OFFICE_XP, true, "Office XP / Visual Studio .NET", kEnglish},
        {kGerman, IDS_EXT_MENU_TEAROFF_TIP, true, Acp(L"Ziehen, um dieses Men\u00fc frei schweben zu lassen"), kGerman},
        {kGerman, IDS_EXT_MENU_ANIM_HOLES, true, Acp(L"L\u00f6cher"), kGerman},
        {kEnglish, IDS_EXT_MENU_TEAROFF_TIP, true, "Drag to make this menu float", kEnglish},
    };
    for (const STRING_CASE& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "language " << c.nLangID << ", string " << c.nID);
        CExtResourceManager rm(true, c.nLangID);
        // Starts non-empty so the expected empty text on failure proves the output is cleared, not
        // just left alone.
        CString str("stale");
        WORD nOutLangID = 0;
        HINSTANCE hModule = NULL;
        EXPECT_EQ(rm.LoadString(str, c.nID, &nOutLangID, &hModule), c.bResult);
        EXPECT_STREQ(str, c.strText.c_str());
        EXPECT_EQ(nOutLangID, c.nOutLangID);
        // The module holding the string, or NULL when nothing was found.
        EXPECT_EQ(hModule, c.bResult ? Exe() : (HINSTANCE)NULL);
    }
}

TEST(ResourceManagerStrings, EveryTranslatedKitStringExistsInEachLanguage)
{
    // Every language the kit translates into, as decimal ids; each must serve every listed kit
    // string in its own language, never through the fallback.
    const WORD langs[] = {1025, 1026, 1028, 1029, 1030, 1031, 1032, 1033, 1036, 1038, 1040, 1041,
                          1042, 1043, 1044, 1045, 1046, 1048, 1049, 1050, 1051, 1053, 1055, 1057,
                          1058, 1059, 1060, 1061, 1062, 1063, 2052, 2074, 3082, 3084};
    std::vector<UINT> ids = {IDS_EXT_RECENT_FILE_TEXT, IDS_EXT_RECENT_FILE_TIP, IDS_EXT_TABWND_PREVIOUS,
                             IDS_EXT_TABWND_NEXT,      IDS_EXT_TABWND_HELP,     IDS_EXT_TABWND_CLOSE,
                             IDS_EXT_TABWND_TAB_LIST,  IDS_EXT_TABWND_HOME,     IDS_EXT_TABWND_END,
                             IDS_EXT_MENU_TEAROFF_TIP};
    // Relies on the menu animation name ids being consecutive.
    for (UINT nID = IDS_EXT_MENU_ANIM_NONE; nID <= IDS_EXT_MENU_ANIM_HOLES; nID++)
        ids.push_back(nID);
    for (WORD nLangID : langs)
    {
        CExtResourceManager rm(true, nLangID);
        for (UINT nID : ids)
        {
            CString str;
            WORD nOutLangID = 0;
            EXPECT_TRUE(rm.LoadString(str, nID, &nOutLangID)) << nLangID << " " << nID;
            EXPECT_FALSE(str.IsEmpty()) << nLangID << " " << nID;
            EXPECT_EQ(nOutLangID, nLangID) << nID;
        }
        // Formats keep their placeholders in every language.
        CString strTip;
        rm.LoadString(strTip, IDS_EXT_RECENT_FILE_TIP);
        EXPECT_NE(strTip.Find("%d"), -1) << nLangID;
        EXPECT_NE(strTip.Find("\"%s\""), -1) << nLangID;
    }
}

// Serves one string block from memory and records which block was asked for.
class CBlockRecordingManager : public CExtResourceManager
{
public:
    // Custom German mode, so LoadString goes through the two-language loader overridden below
    // instead of the module's resources.
    CBlockRecordingManager() : CExtResourceManager(true, kGerman) {}
    bool LoadToBufferTwoLanguages(CExtResourceMemoryBuffer& buffer, LPCTSTR lpszType, LPCTSTR lpszName, WORD,
                                  WORD, WORD* pOutLangID, HINSTANCE* pOutModule) override
    {
        // Records the type and, for an integer name, the block number the manager computed from
        // the string id.
        m_nType = (UINT)(UINT_PTR)lpszType;
        m_nBlock = IS_INTRESOURCE(lpszName) ? (UINT)(UINT_PTR)lpszName : 0;
        // Sixteen entries, entry i holding the letters "e" and 'a' + i.
        std::vector<WORD> words;
        for (WORD i = 0; i < 16; i++)
        {
            words.push_back(2);
            words.push_back(L'e');
            words.push_back((WORD)(L'a' + i));
        }
        // Sized in bytes, twice the WORD count; a failed allocation is reported as a failed load.
        if (!buffer.Alloc(words.size() * 2))
            return false;
        memcpy(buffer.GetBuffer(), words.data(), words.size() * 2);
        // Reports German and no module, since the block came from memory.
        if (pOutLangID != NULL)
            *pOutLangID = kGerman;
        if (pOutModule != NULL)
            *pOutModule = NULL;
        return true;
    }
    UINT m_nType = 0;
    UINT m_nBlock = 0;
};

TEST(ResourceManagerStrings, BlockIsIdOverSixteenPlusOneAndEntryIsIdModSixteen)
{
    // Block numbers start at 1, so ids 0 to 15 share block 1; id 29801 is 1862 * 16 + 9, giving
    // block 1863 and entry 9, 'a' + 9 = 'j', so "ej"; 65535 is 4095 * 16 + 15, block 4096, entry
    // "ep".
    const struct
    {
        UINT nID;
        UINT nBlock;
        const char* lpszEntry;
    } cases[] = {{0, 1, "ea"}, {15, 1, "ep"}, {16, 2, "ea"}, {29801, 1863, "ej"}, {65535, 4096, "ep"}};
    for (const auto& c : cases)
    {
        CBlockRecordingManager rm;
        CString str;
        EXPECT_TRUE(rm.LoadString(str, c.nID)) << c.nID;
        EXPECT_EQ(rm.m_nType, (UINT)(UINT_PTR)RT_STRING);
        EXPECT_EQ(rm.m_nBlock, c.nBlock) << c.nID;
        EXPECT_STREQ(str, c.lpszEntry) << c.nID;
    }
}

TEST(ResourceManagerStrings, DefaultModeUsesThePlatformsChoiceAndRejectsEmptyTexts)
{
    CExtResourceManager rm;
    // The default constructor gives default mode, in which the platform picks the language.
    ASSERT_FALSE(rm.IsCustomLanguage());
    CString str;
    WORD nOutLangID = 0;
    // Unlike custom mode, an empty entry counts as not found in default mode, and the text is left
    // empty.
    EXPECT_FALSE(rm.LoadString(str, IDS_RT_EMPTY, &nOutLangID));
    EXPECT_TRUE(str.IsEmpty());
    EXPECT_FALSE(rm.LoadString(str, 4500, &nOutLangID));
    // A missing string still reports English as its language.
    EXPECT_EQ(nOutLangID, kEnglish);

    // Whichever language FindResource picks for the thread, the manager
    // agrees with it and reports it.
    const LCID lcidOld = ::GetThreadLocale();
    // The reference text comes from the platform's LoadString in the same thread state, and the
    // expected language follows from whether that text is the German one.
    for (LCID lcid : {MAKELCID(kEnglish, SORT_DEFAULT), MAKELCID(kGerman, SORT_DEFAULT)})
    {
        ::SetThreadLocale(lcid);
        char szExpected[64] = "";
        ::LoadStringA(Exe(), IDS_RT_GREETING, szExpected, sizeof(szExpected));
        HINSTANCE hModule = NULL;
        EXPECT_TRUE(rm.LoadString(str, IDS_RT_GREETING, &nOutLangID, &hModule));
        EXPECT_STREQ(str, szExpected);
        EXPECT_EQ(nOutLangID, std::string(szExpected) == "Hallo" ? kGerman : kEnglish);
        EXPECT_EQ(hModule, Exe());
        std::string s;
        // The std::string overload must give the same text.
        EXPECT_TRUE(rm.LoadString(s, IDS_RT_GREETING));
        EXPECT_EQ(s, szExpected);
    }
    ::SetThreadLocale(lcidOld);
}

TEST(ResourceManagerStrings, TruncatedBlocksFailInBothModes)
{
    CExtResourceManager rmDefault;
    CExtResourceManager rmCustom(true, kGerman);
    for (CExtResourceManager* pRM : {&rmDefault, &rmCustom})
    {
        CString str;
        // The truncated entry's id (block 260, as 4144 = 259 * 16) fails and leaves the text
        // empty; the next id in that block fails too.
        EXPECT_FALSE(pRM->LoadString(str, IDS_RT_TRUNCATED_ENTRY));
        EXPECT_TRUE(str.IsEmpty());
        EXPECT_FALSE(pRM->LoadString(str, IDS_RT_TRUNCATED_ENTRY + 1));
        // 4160 = 260 * 16 is entry 0 of block 261, which is cut short after that entry: it loads,
        // while 4161 lies past the block's end.
        EXPECT_TRUE(pRM->LoadString(str, IDS_RT_SHORT_BLOCK_FIRST));
        EXPECT_STREQ(str, "A");
        EXPECT_FALSE(pRM->LoadString(str, IDS_RT_SHORT_BLOCK_MISSING));
    }
    CString str;
    const BYTE oneByte[1] = {1};
    // A NULL or one-byte block has no room for even the first length word.
    EXPECT_FALSE(CExtResourceManager::stat_ExtractStringFromBlock(NULL, 0, 0, str));
    EXPECT_FALSE(CExtResourceManager::stat_ExtractStringFromBlock(oneByte, sizeof(oneByte), 0, str));
    // Entry 0 has length 0 and entry 1 has length 1 with 'x'; index 16 is past the sixteen entries
    // a block can hold.
    const WORD block[] = {0, 1, L'x'};
    EXPECT_TRUE(CExtResourceManager::stat_ExtractStringFromBlock((const BYTE*)block, sizeof(block), 1, str));
    EXPECT_STREQ(str, "x");
    EXPECT_FALSE(CExtResourceManager::stat_ExtractStringFromBlock((const BYTE*)block, sizeof(block), 16, str));
}

// ---------------------------------------------------------------------------
// Menus, accelerators, bitmaps
// ---------------------------------------------------------------------------

CString MenuText(CMenu& menu, UINT nPos)
{
    // Reads an item's text by position.
    CString str;
    menu.GetMenuString(nPos, str, MF_BYPOSITION);
    return str;
}

TEST(ResourceManagerMenus, CustomModeLoadsTheGermanMenuAndFallsBackForTheExtendedOne)
{
    CExtResourceManager rm(true, kGerman);
    CMenu menu;
    WORD nOutLangID = 0;
    HINSTANCE hModule = NULL;
    // The German menu is found in custom mode; the reported language and module name its source.
    ASSERT_TRUE(rm.LoadMenu(&menu, IDR_RT_MENU, &nOutLangID, &hModule));
    EXPECT_EQ(nOutLangID, kGerman);
    EXPECT_EQ(hModule, Exe());
    EXPECT_STREQ(MenuText(menu, 0), "&Datei");
    CMenu* pFile = menu.GetSubMenu(0);
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(pFile->GetMenuItemCount(), 3u);
    EXPECT_EQ(pFile->GetMenuItemID(0), (UINT)ID_RT_OPEN);
    // The separator between the two commands has id 0.
    EXPECT_EQ(pFile->GetMenuItemID(1), 0u);
    EXPECT_EQ(pFile->GetMenuItemID(2), (UINT)ID_RT_EXIT);
    EXPECT_STREQ(MenuText(*pFile, 2), "&Beenden");

    // A menu is loaded only into an empty CMenu.
    EXPECT_FALSE(rm.LoadMenu(&menu, IDR_RT_MENU));
    // A NULL menu pointer is refused as well.
    EXPECT_FALSE(rm.LoadMenu(NULL, IDR_RT_MENU));

    CMenu menuEx;
    // The extended menu exists only in English, so the German manager reports the fallback.
    ASSERT_TRUE(rm.LoadMenu(&menuEx, MAKEINTRESOURCEA(IDR_RT_MENUEX), &nOutLangID));
    EXPECT_EQ(nOutLangID, kEnglish);
    CMenu* pEdit = menuEx.GetSubMenu(0);
    ASSERT_NE(pEdit, nullptr);
    EXPECT_EQ(pEdit->GetMenuItemCount(), 3u);
    EXPECT_EQ(pEdit->GetMenuItemID(0), (UINT)ID_RT_COPY);
    // The third item of the edit popup is itself a popup, so nested extended items are read too.
    CMenu* pMore = pEdit->GetSubMenu(2);
    ASSERT_NE(pMore, nullptr);
    EXPECT_EQ(pMore->GetMenuItemID(0), (UINT)ID_RT_PASTE);
}

TEST(ResourceManagerMenus, DefaultModeLoadsTheMenuLoadMenuWould)
{
    CExtResourceManager rm;
    CMenu menu;
    // In default mode the manager must load the same language version as the platform's LoadMenu,
    // whose first item text is the reference.
    ASSERT_TRUE(rm.LoadMenu(&menu, IDR_RT_MENU));
    HMENU hExpected = ::LoadMenuA(Exe(), MAKEINTRESOURCEA(IDR_RT_MENU));
    ASSERT_NE(hExpected, (HMENU)NULL);
    char szExpected[32] = "";
    ::GetMenuStringA(hExpected, 0, szExpected, sizeof(szExpected), MF_BYPOSITION);
    ::DestroyMenu(hExpected);
    EXPECT_STREQ(MenuText(menu, 0), szExpected);
    EXPECT_EQ(menu.GetSubMenu(0)->GetMenuItemCount(), 3u);
}

TEST(ResourceManagerMenus, MalformedOrMissingMenusFail)
{
    CExtResourceManager rmDefault;
    CExtResourceManager rmCustom(true, kGerman);
    // Each bad or missing id must fail in both modes, and the CMenu must stay without a handle.
    for (CExtResourceManager* pRM : {&rmDefault, &rmCustom})
        for (UINT nID : {(UINT)IDR_RT_MENU_TRUNCATED, (UINT)IDR_RT_MENU_NO_ITEMS, 4199u})
        {
            CMenu menu;
            EXPECT_FALSE(pRM->LoadMenu(&menu, nID)) << nID;
            EXPECT_EQ(menu.GetSafeHmenu(), (HMENU)NULL);
        }
    // A classic header followed by two popups, neither flagged MF_END, so the item list never
    // terminates within the bytes given.
    const WORD classicEndless[] = {0, 0, MF_POPUP, L'a', 0, MF_POPUP, L'b', 0};
    // The first word is a version that neither classic (0) nor extended (1) templates use.
    const BYTE badVersion[] = {2, 0, 0, 0, 0x80, 0, 0, 0};
    EXPECT_FALSE(CExtResourceManager::stat_IsMenuTemplateValid((const BYTE*)classicEndless, sizeof(classicEndless)));
    EXPECT_FALSE(CExtResourceManager::stat_IsMenuTemplateValid(badVersion, sizeof(badVersion)));
    // A classic header and one item flagged MF_END with id 7 and text "a"; cutting the last WORD
    // removes the text's terminator and makes it invalid.
    const WORD classicOk[] = {0, 0, MF_END, 7, L'a', 0};
    EXPECT_TRUE(CExtResourceManager::stat_IsMenuTemplateValid((const BYTE*)classicOk, sizeof(classicOk)));
    EXPECT_FALSE(CExtResourceManager::stat_IsMenuTemplateValid((const BYTE*)classicOk, sizeof(classicOk) - 2));
}

// The first call with NULL returns the entry count; the second fills the vector.
std::vector<ACCEL> Entries(HACCEL hAccel)
{
    std::vector<ACCEL> v((size_t)::CopyAcceleratorTableA(hAccel, NULL, 0));
    if (!v.empty())
        ::CopyAcceleratorTableA(hAccel, v.data(), (int)v.size());
    return v;
}

TEST(ResourceManagerAccelerators, ResourceEntriesBecomeTheSameTableLoadAcceleratorsMakes)
{
    // Custom German mode, but the table exists only in English, hence the fallback language.
    CExtResourceManager rmCustom(true, kGerman);
    WORD nOutLangID = 0;
    HACCEL hCustom = rmCustom.LoadAccelerators(IDR_RT_ACCEL, &nOutLangID);
    ASSERT_NE(hCustom, (HACCEL)NULL);
    EXPECT_EQ(nOutLangID, kEnglish);
    std::vector<ACCEL> v = Entries(hCustom);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].fVirt, FVIRTKEY | FCONTROL);
    EXPECT_EQ(v[0].key, 'A');
    EXPECT_EQ(v[0].cmd, ID_RT_ACCEL_A);
    EXPECT_EQ(v[1].fVirt, FVIRTKEY | FSHIFT);
    EXPECT_EQ(v[1].key, VK_F5);
    EXPECT_EQ(v[1].cmd, ID_RT_ACCEL_F5);
    // A zero fVirt means the key is a character code, here lowercase 'b', not a virtual key.
    EXPECT_EQ(v[2].fVirt, 0);
    EXPECT_EQ(v[2].key, 'b');
    EXPECT_EQ(v[2].cmd, ID_RT_ACCEL_B);

    // Compared entry by entry with the table the platform's own loader makes.
    HACCEL hSystem = ::LoadAcceleratorsA(Exe(), MAKEINTRESOURCEA(IDR_RT_ACCEL));
    std::vector<ACCEL> w = Entries(hSystem);
    ASSERT_EQ(w.size(), v.size());
    for (size_t i = 0; i < v.size(); i++)
    {
        EXPECT_EQ(w[i].fVirt, v[i].fVirt);
        EXPECT_EQ(w[i].key, v[i].key);
        EXPECT_EQ(w[i].cmd, v[i].cmd);
    }
    CExtResourceManager rmDefault;
    HACCEL hDefault = rmDefault.LoadAccelerators(MAKEINTRESOURCEA(IDR_RT_ACCEL));
    EXPECT_EQ(Entries(hDefault).size(), 3u);

    // A table cut short and a missing id give no handle; 4299 has no table in either mode.
    EXPECT_EQ(rmCustom.LoadAccelerators(IDR_RT_ACCEL_SHORT), (HACCEL)NULL);
    EXPECT_EQ(rmCustom.LoadAccelerators(4299), (HACCEL)NULL);
    EXPECT_EQ(rmDefault.LoadAccelerators(4299), (HACCEL)NULL);
    ::DestroyAcceleratorTable(hCustom);
    ::DestroyAcceleratorTable(hSystem);
    ::DestroyAcceleratorTable(hDefault);
}

TEST(ResourceManagerBitmaps, GlyphBitmapsLoadInBothModes)
{
    CExtResourceManager rmDefault;
    CExtResourceManager rmCustom(true, kGerman);
    // Each glyph must load in both modes from the English resources of the executable.
    for (CExtResourceManager* pRM : {&rmDefault, &rmCustom})
        for (UINT nID : {(UINT)IDB_EXT_GLYPH_A, (UINT)IDB_EXT_GLYPH_B})
        {
            CExtBitmap bmp;
            WORD nOutLangID = 0;
            HINSTANCE hModule = NULL;
            ASSERT_TRUE(pRM->LoadBitmap(bmp, nID, &nOutLangID, &hModule)) << nID;
            EXPECT_EQ(nOutLangID, kEnglish);
            EXPECT_EQ(hModule, Exe());
            EXPECT_EQ(bmp.GetWidth(), 14);
            EXPECT_EQ(bmp.GetHeight(), 9);
            EXPECT_EQ(bmp.GetBPP(), 24);
            // Black chevrons on magenta: the corner is background, the
            // chevrons' outer arms are drawn (row 1 for the down glyph,
            // row 7 for the up glyph).
            BYTE bgra[4] = {};
            // GetPixelRGBA fills blue, green, red and alpha in that order, hence the reversed
            // arguments to RGB.
            ASSERT_TRUE(bmp.GetPixelRGBA(0, 0, bgra));
            EXPECT_EQ(RGB(bgra[2], bgra[1], bgra[0]), RGB(255, 0, 255));
            ASSERT_TRUE(bmp.GetPixelRGBA(3, nID == IDB_EXT_GLYPH_A ? 1 : 7, bgra));
            EXPECT_EQ(RGB(bgra[2], bgra[1], bgra[0]), RGB(0, 0, 0));
        }
    // The tab strip's close glyph: four cells, crosses on magenta.
    CExtBitmap bmpClose;
    ASSERT_TRUE(rmCustom.LoadBitmap(bmpClose, IDB_EXT_TAB_CLOSE_GLYPH));
    // Four 16-pixel cells side by side.
    EXPECT_EQ(bmpClose.GetWidth(), 64);
    EXPECT_EQ(bmpClose.GetHeight(), 16);
    BYTE bgra[4] = {};
    for (int nCell = 0; nCell < 4; nCell++)
    {
        ASSERT_TRUE(bmpClose.GetPixelRGBA(nCell * 16, 0, bgra));
        EXPECT_EQ(RGB(bgra[2], bgra[1], bgra[0]), RGB(255, 0, 255));
        // The probe is (7, 7) inside cells 0 to 2 and (8, 8) inside cell 3, since nCell / 3 is 1
        // only for the last cell: cell 3 gives x = 48 + 8 = 56, y = 8.
        ASSERT_TRUE(bmpClose.GetPixelRGBA(nCell * 16 + 7 + nCell / 3, 7 + nCell / 3, bgra));
        EXPECT_NE(RGB(bgra[2], bgra[1], bgra[0]), RGB(255, 0, 255)) << nCell;
    }
    CExtBitmap bmp;
    // A missing bitmap fails in both modes and leaves the bitmap empty.
    EXPECT_FALSE(rmDefault.LoadBitmap(bmp, 4399u));
    EXPECT_FALSE(rmCustom.LoadBitmap(bmp, 4399u));
    EXPECT_TRUE(bmp.IsEmpty());
}

TEST(ResourceManagerModules, RegisteredModulesAreSearchedFirstAndEmptyEntriesSkipped)
{
    // Loaded explicitly so its handle can be registered, and freed at the end.
    HMODULE hComctl = ::LoadLibraryA("comctl32.dll");
    ASSERT_NE(hComctl, (HMODULE)NULL);
    CExtResourceManager rm(true, kGerman);
    // The property sheet template lives in the common controls, not in the
    // executable.
    EXPECT_EQ(rm.FindResource((LPCTSTR)RT_DIALOG, MAKEINTRESOURCEA(1006)), (HINSTANCE)NULL);
    // A NULL entry is stored and counted, but the search skips it.
    rm.RscInst_Insert(NULL);
    rm.RscInst_Insert(hComctl);
    EXPECT_EQ(rm.RscInst_GetCount(), 2);
    WORD nOutLangID = 0;
    HRSRC hResource = NULL;
    // With comctl32 registered, FindResource returns the module holding the dialog and its
    // resource handle.
    EXPECT_EQ(rm.FindResource((LPCTSTR)RT_DIALOG, MAKEINTRESOURCEA(1006), &nOutLangID, &hResource), hComctl);
    EXPECT_NE(hResource, (HRSRC)NULL);
    CExtResourceManager::CExtResourceMemoryBuffer buffer;
    HINSTANCE hModule = NULL;
    EXPECT_TRUE(rm.LoadToBuffer(buffer, (LPCTSTR)RT_DIALOG, MAKEINTRESOURCEA(1006), &nOutLangID, &hModule));
    EXPECT_EQ(hModule, hComctl);
    // LoadToBuffer copies the whole resource, so its size equals SizeofResource.
    EXPECT_EQ(buffer.GetSize(), (size_t)::SizeofResource(hComctl, hResource));
    // Resources of the executable are still found after the modules.
    CString str;
    EXPECT_TRUE(rm.LoadString(str, IDS_RT_GREETING, NULL, &hModule));
    EXPECT_EQ(hModule, Exe());
    EXPECT_TRUE(rm.RscInst_Remove(hComctl));
    // A second removal of the same module fails, and afterwards the dialog is no longer found.
    EXPECT_FALSE(rm.RscInst_Remove(hComctl));
    EXPECT_EQ(rm.FindResource((LPCTSTR)RT_DIALOG, MAKEINTRESOURCEA(1006)), (HINSTANCE)NULL);
    ::FreeLibrary(hComctl);
}

TEST(ResourceManagerBuffer, AllocAndLoadReportFailures)
{
    CExtResourceManager::CExtResourceMemoryBuffer buffer;
    // Zero bytes cannot be allocated and leave the buffer empty; the second argument asks for a
    // zero-filled block.
    EXPECT_FALSE(buffer.Alloc(0));
    EXPECT_TRUE(buffer.IsEmpty());
    ASSERT_TRUE(buffer.Alloc(16, true));
    EXPECT_EQ(buffer.GetSize(), 16u);
    EXPECT_EQ(std::vector<BYTE>(buffer.GetBuffer(), buffer.GetBuffer() + 16), std::vector<BYTE>(16, 0));
    // A failed lookup leaves the buffer empty even after an earlier successful allocation.
    EXPECT_FALSE(buffer.FindAndLoad(Exe(), (LPCTSTR)RT_DIALOG, MAKEINTRESOURCEA(IDD_RT_MISSING), kEnglish));
    EXPECT_TRUE(buffer.IsEmpty());
    // A NULL resource handle is refused.
    EXPECT_FALSE(buffer.LoadFrom(Exe(), NULL));
    // Exactly the language asked for: the German dialog, not the English one.
    HRSRC hGerman = NULL;
    ASSERT_TRUE(
        buffer.FindAndLoad(Exe(), (LPCTSTR)RT_DIALOG, MAKEINTRESOURCEA(IDD_RT_DIALOG), kGerman, &hGerman));
    EXPECT_EQ(CExtResourceManager::stat_GetResourceLanguage(Exe(), (LPCTSTR)RT_DIALOG,
                                                            MAKEINTRESOURCEA(IDD_RT_DIALOG), hGerman),
              kGerman);
}

// ---------------------------------------------------------------------------
// Layout direction and locale texts
// ---------------------------------------------------------------------------

TEST(ResourceManagerLayout, RightToLeftFollowsTheLanguageUnlessForced)
{
    // -1 follows the language while 0 and 1 force left-to-right and right-to-left; the forced
    // cases override a language of either direction.
    const struct
    {
        WORD nLangID;
        int nLayout;
        bool bRTL;
    } cases[] = {{1037, -1, true},  {1025, -1, true},  {16385, -1, true}, {1065, -1, true},
                 {1033, -1, false}, {1049, -1, false}, {1037, 0, false},  {1033, 1, true}};
    for (const auto& c : cases)
    {
        CExtResourceManager rm(true, c.nLangID);
        // SetLayoutRTL returns the previous setting, -1 on a fresh manager.
        EXPECT_EQ(rm.SetLayoutRTL(c.nLayout), -1);
        EXPECT_EQ(rm.GetLayoutRTL(), c.nLayout);
        EXPECT_EQ(rm.IsRightToLeft(), c.bRTL) << c.nLangID << " " << c.nLayout;
    }
    // Default mode asks for the user's language, whatever the own one is.
    CExtResourceManager rm(false, 1037);
    // Default mode ignores the manager's own language (1037, right-to-left in custom mode) and
    // asks about the user's default language; forcing 1 still wins, and setting -1 back returns
    // that 1.
    EXPECT_EQ(rm.IsRightToLeft(), CExtResourceManager::stat_IsRightToLeftLanguage(::GetUserDefaultLangID()));
    EXPECT_EQ(rm.SetLayoutRTL(1), -1);
    EXPECT_TRUE(rm.IsRightToLeft());
    EXPECT_EQ(rm.SetLayoutRTL(-1), 1);
}

TEST(ResourceManagerFormatting, OwnLanguageThenFallbackThenUserDefaults)
{
    char sz[64] = "";
    CExtResourceManager rmGerman(true, kGerman);
    // The German manager formats by German rules: 1234.5 becomes "1.234,50", with a grouping dot
    // and a decimal comma.
    ASSERT_GT(rmGerman.GetLocaleText(LOCALE_SENGLANGUAGE, sz, sizeof(sz)), 0);
    EXPECT_STREQ(sz, "German");
    ASSERT_GT(rmGerman.FormatNumber(0, "1234.5", NULL, sz, sizeof(sz)), 0);
    EXPECT_STREQ(sz, "1.234,50");

    // A language the system does not know: the fallback language answers.
    CExtResourceManager rmUnknown(true, 0x03FF);
    // An id the system does not know makes the lookup fall back to English.
    ASSERT_GT(rmUnknown.GetLocaleText(LOCALE_SENGLANGUAGE, sz, sizeof(sz)), 0);
    EXPECT_STREQ(sz, "English");

    // Default mode: the user's locale.
    CExtResourceManager rmDefault(false, kGerman);
    char szUser[64] = "";
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SENGLANGUAGE, szUser, sizeof(szUser));
    // Default mode answers like the user's locale, whatever language the manager was given.
    ASSERT_GT(rmDefault.GetLocaleText(LOCALE_SENGLANGUAGE, sz, sizeof(sz)), 0);
    EXPECT_STREQ(sz, szUser);

    SYSTEMTIME st = {};
    st.wYear = 2024;
    st.wMonth = 3;
    st.wDay = 5;
    st.wHour = 13;
    st.wMinute = 7;
    // Explicit pictures give the same text in every locale, so these check that the request and
    // its fields reach the formatter.
    ASSERT_GT(rmGerman.FormatDate(0, &st, "yyyy-MM-dd", sz, sizeof(sz)), 0);
    EXPECT_STREQ(sz, "2024-03-05");
    ASSERT_GT(rmGerman.FormatTime(0, &st, "HH:mm", sz, sizeof(sz)), 0);
    EXPECT_STREQ(sz, "13:07");
    // Fields in order: two digits, no leading zero, grouping by three, "." as decimal and "," as
    // thousands separator, both order values 0, symbol "$"; positive order 0 puts the symbol
    // first, so the German manager still gives "$1,234.50".
    CURRENCYFMTA fmt = {2, 0, 3, (LPSTR) ".", (LPSTR) ",", 0, 0, (LPSTR) "$"};
    ASSERT_GT(rmGerman.FormatCurrency(0, "1234.5", &fmt, sz, sizeof(sz)), 0);
    EXPECT_STREQ(sz, "$1,234.50");
    // Every locale fails for a malformed value.
    EXPECT_EQ(rmGerman.FormatNumber(0, "abc", NULL, sz, sizeof(sz)), 0);
}

// A buffer too small for the text of the manager's language is a failure:
// no other language's text is put in its place.
TEST(ResourceManagerFormatting, SmallBufferFailsInsteadOfFallingBack)
{
    CExtResourceManager rmGerman(true, kGerman);
    SYSTEMTIME st = {};
    st.wYear = 2024;
    st.wMonth = 3;
    st.wDay = 7; // a Thursday: "Donnerstag", "Thursday"
    struct Case
    {
        const char* pszName;
        std::function<int(char*, int)> fn;
        const char* pszGerman;
    };
    const Case cases[] = {
        {"locale text", [&](char* p, int n) { return rmGerman.GetLocaleText(LOCALE_SDAYNAME4, p, n); }, "Donnerstag"},
        {"date", [&](char* p, int n) { return rmGerman.FormatDate(0, &st, "dddd", p, n); }, "Donnerstag"},
        {"number", [&](char* p, int n) { return rmGerman.FormatNumber(0, "1234.5", NULL, p, n); }, "1.234,50"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        char sz[64] = "";
        // Success returns the character count including the terminator, one more than strlen.
        ASSERT_EQ((int)strlen(c.pszGerman) + 1, c.fn(sz, sizeof(sz)));
        EXPECT_STREQ(c.pszGerman, sz);
        // One character short (where "Thursday" would fit): a failure, not
        // the English text.
        char szShort[64] = "unchanged";
        ::SetLastError(0);
        // A buffer of strlen characters lacks room only for the terminator; clearing the last
        // error beforehand makes ERROR_INSUFFICIENT_BUFFER this call's report, and "unchanged"
        // gives strstr defined text to scan.
        EXPECT_EQ(0, c.fn(szShort, (int)strlen(c.pszGerman)));
        EXPECT_EQ((DWORD)ERROR_INSUFFICIENT_BUFFER, ::GetLastError());
        EXPECT_EQ(nullptr, strstr(szShort, "Thursday"));
    }
}

// ---------------------------------------------------------------------------
// Replacement font
// ---------------------------------------------------------------------------

CString FaceOf(HFONT hFont)
{
    LOGFONTA lf = {};
    ::GetObjectA(hFont, sizeof(lf), &lf);
    return CString(lf.lfFaceName);
}

TEST(ResourceManagerFont, FaceNameMakesTheDefaultFontWithThatFace)
{
    CExtResourceManager rm;
    // A new manager has no replacement face and makes no font.
    EXPECT_EQ(rm.GetFontFaceName(), nullptr);
    EXPECT_EQ(rm.GetFont(), (HFONT)NULL);

    rm.SetFontFaceName("Arial");
    EXPECT_STREQ(rm.GetFontFaceName(), "Arial");
    // The font is created on demand, and later calls return the same handle.
    HFONT hFont = rm.GetFont();
    ASSERT_NE(hFont, (HFONT)NULL);
    EXPECT_EQ(rm.GetFont(), hFont);
    LOGFONTA lf = {}, lfDefault = {};
    ::GetObjectA(hFont, sizeof(lf), &lf);
    // Height and weight come from the paint manager's normal font; only the face differs.
    g_PaintManagerHolder->m_FontNormal.GetLogFont(&lfDefault);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(lf.lfHeight, lfDefault.lfHeight);
    EXPECT_EQ(lf.lfWeight, lfDefault.lfWeight);

    // Setting the same face again keeps the existing handle alive.
    rm.SetFontFaceName("Arial");
    EXPECT_EQ(rm.GetFont(), hFont);
    EXPECT_EQ(::GetObjectType(hFont), (DWORD)OBJ_FONT);

    // A new face replaces the font and deletes the old handle (GetObjectType gives 0 for it); the
    // face is cut to 31 characters, the room a LOGFONT face buffer leaves beside its terminator.
    rm.SetFontFaceName("A face name longer than the thirty-one characters of a LOGFONT");
    HFONT hLong = rm.GetFont();
    EXPECT_EQ(::GetObjectType(hFont), 0u); // the old font was deleted
    ASSERT_NE(hLong, (HFONT)NULL);
    EXPECT_STREQ(FaceOf(hLong), "A face name longer than the thi");

    // An empty face counts as none: face and font return to NULL and the last font is deleted.
    rm.SetFontFaceName("");
    EXPECT_EQ(rm.GetFontFaceName(), nullptr);
    EXPECT_EQ(rm.GetFont(), (HFONT)NULL);
    EXPECT_EQ(::GetObjectType(hLong), 0u);
}

TEST(ResourceManagerFont, ApplyFontReachesChildrenDownToTheDepth)
{
    // Three nested windows so the depth limit can be seen at each level.
    HWND hParent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, NULL, NULL, NULL, NULL);
    HWND hChild = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 50, 50, hParent, NULL, NULL, NULL);
    HWND hGrandChild = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 20, 20, hChild, NULL, NULL, NULL);
    ASSERT_NE(hGrandChild, (HWND)NULL);
    auto fontOf = [](HWND h) { return (HFONT)::SendMessageA(h, WM_GETFONT, 0, 0); };
    HFONT hBefore = fontOf(hGrandChild);

    CExtResourceManager rm;
    rm.ApplyFont(hParent, 5); // no face: nothing happens
    EXPECT_EQ(fontOf(hParent), hBefore);

    rm.SetFontFaceName("Courier New");
    // Depth 1 reaches the parent and its direct children only; the grandchild keeps its original
    // font.
    rm.ApplyFont(hParent, 1, false);
    EXPECT_EQ(fontOf(hParent), rm.GetFont());
    EXPECT_EQ(fontOf(hChild), rm.GetFont());
    EXPECT_EQ(fontOf(hGrandChild), hBefore);
    // A large depth reaches every level.
    rm.ApplyFont(hParent, 32766);
    EXPECT_EQ(fontOf(hGrandChild), rm.GetFont());
    // A NULL window and an already destroyed handle are passed only to run those paths; nothing is
    // checked afterwards.
    rm.ApplyFont(NULL, 3);
    ::DestroyWindow(hParent);
    rm.ApplyFont(hParent, 3);
}

TEST(ResourceManagerFont, PaintManagerAsksTheHolderForThePreferredFace)
{
    // The provider reads the face from the global holder's current manager, NULL while none is
    // set.
    PFN_EXT_PREFERRED_FONT_FACE pfn = ExtGetPreferredFontFaceProvider();
    ASSERT_NE(pfn, nullptr);
    EXPECT_EQ(pfn(), nullptr);
    g_ResourceManagerHolder->SetFontFaceName("Courier New");
    EXPECT_STREQ(pfn(), "Courier New");
    g_ResourceManagerHolder->SetFontFaceName(NULL);
    // Clearing the face again lets later tests start without a replacement.
    EXPECT_EQ(pfn(), nullptr);
}

// ---------------------------------------------------------------------------
// Settings record and holder
// ---------------------------------------------------------------------------

class CTestResourceManager : public CExtResourceManager
{
    // Dynamic creation lets a holder rebuild this class from the class record in a state stream.
    DECLARE_DYNCREATE(CTestResourceManager)
public:
    CTestResourceManager() = default;
    ~CTestResourceManager() override
    {
        // Signals deletion through a flag the test owns, so deletion by the holder can be
        // observed.
        if (m_pDeleted != NULL)
            *m_pDeleted = true;
    }
    bool* m_pDeleted = NULL;
};
IMPLEMENT_DYNCREATE(CTestResourceManager, CExtResourceManager)

std::vector<BYTE> Store(CExtResourceManager& rm)
{
    // The archive is closed inside the inner scope so its buffered bytes reach the memory file
    // before its length is read.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        rm.SerializeSettings(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes((size_t)file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

TEST(ResourceManagerSettings, RecordIsTwelveBytesOfFlagsLanguageAndZero)
{
    // Custom Russian: flag dword 1, then kRussian (0x0419) little-endian as 0x19, 0x04, then zeros
    // up to twelve bytes.
    CExtResourceManager rm(true, kRussian);
    EXPECT_EQ(Store(rm), std::vector<BYTE>({1, 0, 0, 0, 0x19, 0x04, 0, 0, 0, 0, 0, 0}));
    CExtResourceManager rmDefault;
    // Default mode stores flag 0 and English.
    EXPECT_EQ(Store(rmDefault), std::vector<BYTE>({0, 0, 0, 0, 0x09, 0x04, 0, 0, 0, 0, 0, 0}));

    // Loading takes bit 0 and the low word; the other bits are ignored.
    BYTE record[] = {0xFF, 0, 0, 0, 0x07, 0x04, 0xAB, 0xCD, 0, 0, 0, 0};
    // First byte 0xFF has bit 0 set, so custom mode; 0x07, 0x04 is kGerman; the high word 0xAB,
    // 0xCD is dropped; the layout stays -1.
    CMemFile file(record, sizeof(record));
    CArchive ar(&file, CArchive::load);
    CExtResourceManager loaded;
    loaded.SerializeSettings(ar);
    EXPECT_TRUE(loaded.IsCustomLanguage());
    EXPECT_EQ(loaded.GetLangID(), kGerman);
    EXPECT_EQ(loaded.GetLayoutRTL(), -1);
}

// A memory stream holding the bytes, rewound to the start; the caller releases it.
IStream* StreamOf(const std::vector<BYTE>& bytes)
{
    IStream* pStream = NULL;
    ::CreateStreamOnHGlobal(NULL, TRUE, &pStream);
    ULONG n = 0;
    pStream->Write(bytes.data(), (ULONG)bytes.size(), &n);
    LARGE_INTEGER li = {};
    pStream->Seek(li, STREAM_SEEK_SET, NULL);
    return pStream;
}

std::vector<BYTE> BytesOf(IStream* pStream)
{
    std::vector<BYTE> bytes;
    BYTE chunk[256];
    ULONG n = 0;
    // Reads in 256-byte chunks from the current position until a read returns no bytes.
    while (SUCCEEDED(pStream->Read(chunk, sizeof(chunk), &n)) && n > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    return bytes;
}

TEST(ResourceManagerHolder, MakesTheDefaultManagerAndOwnsReplacements)
{
    // The process-wide holder already has a manager: default mode, English as own and fallback
    // language, layout following the language.
    CExtResourceManager* pGlobal = g_ResourceManagerHolder.GetCurrent();
    ASSERT_NE(pGlobal, nullptr);
    EXPECT_EQ(g_ResourceManagerHolder.operator->(), pGlobal);
    EXPECT_FALSE(pGlobal->IsCustomLanguage());
    EXPECT_EQ(pGlobal->GetLangID(), kEnglish);
    EXPECT_EQ(pGlobal->GetFallbackLangID(), kEnglish);
    EXPECT_EQ(pGlobal->GetLayoutRTL(), -1);

    bool bFirstDeleted = false, bSecondDeleted = false;
    {
        // A local holder owns whatever it installs.
        CExtResourceManager::CExtResourceManagerAutoPtr holder;
        CTestResourceManager* pFirst = new CTestResourceManager;
        pFirst->m_pDeleted = &bFirstDeleted;
        holder.InstallResourceManager(pFirst);
        // Installing the manager already installed must not delete it.
        holder.InstallResourceManager(pFirst);
        EXPECT_FALSE(bFirstDeleted);
        CTestResourceManager* pSecond = new CTestResourceManager;
        pSecond->m_pDeleted = &bSecondDeleted;
        // Installing a different manager deletes the previous one.
        holder.InstallResourceManager(pSecond);
        EXPECT_TRUE(bFirstDeleted);
        EXPECT_EQ(holder.GetCurrent(), pSecond);
    }
    // Leaving the scope destroys the holder and with it its current manager.
    EXPECT_TRUE(bSecondDeleted);
}

TEST(ResourceManagerHolder, StateStreamRecreatesTheManagerByClass)
{
    CExtResourceManager::CExtResourceManagerAutoPtr source, target;
    CTestResourceManager* pManager = new CTestResourceManager;
    pManager->SetCustomLanguage(true);
    pManager->SetLangID(kRussian);
    source.InstallResourceManager(pManager);

    // The stream holds a class record followed by the manager's settings, which must be its last
    // twelve bytes.
    IStream* pStream = source.CreateStateStream();
    ASSERT_NE(pStream, nullptr);
    std::vector<BYTE> bytes = BytesOf(pStream);
    pStream->Release();
    ASSERT_GE(bytes.size(), 12u);
    // The class record, then the 12-byte settings.
    EXPECT_EQ(std::vector<BYTE>(bytes.end() - 12, bytes.end()),
              std::vector<BYTE>({1, 0, 0, 0, 0x19, 0x04, 0, 0, 0, 0, 0, 0}));

    pStream = StreamOf(bytes);
    // Applying it creates a new manager of the recorded class and loads the settings into it.
    EXPECT_TRUE(target.ApplyStateStream(pStream));
    pStream->Release();
    EXPECT_TRUE(target->IsKindOf(RUNTIME_CLASS(CTestResourceManager)));
    EXPECT_TRUE(target->IsCustomLanguage());
    EXPECT_EQ(target->GetLangID(), kRussian);

    // A stream cut inside the settings changes nothing.
    CExtResourceManager* pBefore = target.GetCurrent();
    // Dropping the last five bytes cuts the settings record; the apply fails and the holder keeps
    // its current manager.
    std::vector<BYTE> cut(bytes.begin(), bytes.end() - 5);
    pStream = StreamOf(cut);
    EXPECT_FALSE(target.ApplyStateStream(pStream));
    pStream->Release();
    EXPECT_EQ(target.GetCurrent(), pBefore);
}
} // namespace
