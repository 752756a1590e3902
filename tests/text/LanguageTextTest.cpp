// Text in every language the kit carries, from its resources to the screen
// and back from the keyboard. This program is built twice: with the
// application manifest (UTF-8 as the active code page: every language
// survives) and without it (the system's code page, 1252 here: the languages
// it holds behave the same, the others come out as "?" and nothing worse).
//
// Keys beyond the US layout cannot be typed under this Wine (it loads no
// other keyboard layout), so a letter such as "в" is sent through SendInput
// as Unicode input: a VK_PACKET key that carries the character, which is how
// an input method or an on-screen keyboard types it on Windows too. Sent
// with Alt held, such a key carries the Alt flag in the same bits as the
// character (Wine's own translation then gives U+2432 for U+0432), so where
// Alt is needed it is held in the thread's keyboard state instead.
#include <gtest/gtest.h>

#include "Kit.h"
#include "controls/TabPageContainerWnd.h"
#include "controls/ExtButton.h"
#include "dialogs/ResizableDialog.h"
#include "resources/KitRes.h"
#include "resources/ResourceManager.h"
#include "Input.h"
#include "Pump.h"
#include "PopupMenuTrackSupport.h"
#include "TabTestSupport.h"
#include "Dib.h"

#include <string>
#include <vector>

namespace
{
// The string nID of the language nLangID exactly as the resources hold it
// (UTF-16), read from the string table without any conversion; empty when
// that language has no such string.
std::wstring ResourceString(HMODULE hModule, UINT nID, LANGID nLangID)
{
    HRSRC hRes = ::FindResourceExW(hModule, (LPCWSTR)RT_STRING, MAKEINTRESOURCEW(nID / 16 + 1), nLangID);
    if (hRes == NULL)
        return std::wstring();
    const WCHAR* p = (const WCHAR*)::LockResource(::LoadResource(hModule, hRes));
    const WCHAR* pEnd = p + ::SizeofResource(hModule, hRes) / sizeof(WCHAR);
    for (UINT i = 0; p != NULL && p < pEnd; ++i)
    {
        const UINT nLen = *p++;
        if (i == nID % 16)
            return std::wstring(p, p + nLen);
        p += nLen;
    }
    return std::wstring();
}

std::wstring Widen(LPCSTR lpsz)
{
    const int n = ::MultiByteToWideChar(CP_ACP, 0, lpsz, -1, NULL, 0);
    std::wstring str(n > 0 ? (size_t)n : 1, L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_ACP, 0, lpsz, -1, &str[0], n);
    str.resize(::wcslen(str.c_str()));
    return str;
}

// The text in the active code page (CString converts with it).
CString Narrow(const std::wstring& str)
{
    return CString(str.c_str());
}

// Whether the active code page holds every character of str.
bool CodePageHolds(const std::wstring& str)
{
    return Widen(Narrow(str)) == str;
}

// What a string that the code page may not hold must look like: the same
// characters where it holds them, a "?" for every one it does not, nothing
// else (no crash, no other garbage).
::testing::AssertionResult SameOrQuestionMarks(const std::wstring& strExpected, const std::wstring& strActual)
{
    if (CodePageHolds(strExpected))
    {
        if (strActual == strExpected)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the text changed although the code page holds it";
    }
    if (strActual.size() != strExpected.size())
        return ::testing::AssertionFailure() << "length " << strActual.size() << " instead of " << strExpected.size();
    for (size_t i = 0; i < strActual.size(); ++i)
        if (strActual[i] != strExpected[i] && strActual[i] != L'?')
            return ::testing::AssertionFailure() << "character " << i << " is " << (unsigned)strActual[i] << " instead of "
                                                 << (unsigned)strExpected[i] << " or '?'";
    return ::testing::AssertionSuccess();
}

bool UnderUtf8()
{
    return ::GetACP() == CP_UTF8;
}

// Sends the character ch as Unicode keyboard input (a VK_PACKET key). With
// bTranslated the messages go through the framework windows'
// PreTranslateMessage, as in the framework's message loop.
void SendChar(wchar_t ch, bool bUp, bool bTranslated = false)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wScan = ch;
    input.ki.dwFlags = KEYEVENTF_UNICODE | (bUp ? KEYEVENTF_KEYUP : 0);
    ::SendInput(1, &input, sizeof(input));
    if (bTranslated)
        PumpTranslatedFor(40);
    else
        PumpPending(40);
}

void SetAltState(bool bDown)
{
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_MENU] = keys[VK_LMENU] = bDown ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

void TypeChar(wchar_t ch, bool bWithAlt)
{
    if (bWithAlt)
        SetAltState(true);
    SendChar(ch, false);
    SendChar(ch, true);
    if (bWithAlt)
        SetAltState(false);
}

// The kit's languages of the tests, and one it does not carry (Afrikaans),
// which falls back to US English.
struct LANGUAGE_t
{
    const char* lpszName;
    LANGID nLangID;
};
const LANGUAGE_t g_arrLanguages[] = {{"Japanese", 0x0411}, {"Russian", 0x0419}, {"Greek", 0x0408},
                                     {"Arabic", 0x0401},   {"French", 0x040C},  {"Afrikaans (not carried)", 0x0436}};

// The custom-language mode of the resource manager for one test.
class CustomLanguage
{
public:
    CustomLanguage() : m_nOld(g_ResourceManagerHolder->GetLangID()), m_bOld(g_ResourceManagerHolder->IsCustomLanguage())
    {
        g_ResourceManagerHolder->SetCustomLanguage(true);
    }
    ~CustomLanguage()
    {
        g_ResourceManagerHolder->SetLangID(m_nOld);
        g_ResourceManagerHolder->SetCustomLanguage(m_bOld);
    }

private:
    LANGID m_nOld;
    bool m_bOld;
};

const UINT g_arrStringIDs[] = {IDS_EXT_TABWND_PREVIOUS, IDS_EXT_TABWND_NEXT, IDS_EXT_TABWND_HELP,
                               IDS_EXT_TABWND_CLOSE, IDS_EXT_TABWND_TAB_LIST};
} // namespace

// The kit's strings, loaded in the chosen language, reach a window's text and
// a kit menu's items unchanged: read back as UTF-16, they are the resource's
// characters.
TEST(LanguageText, KitStringsReachWindowsAndMenusUnchanged)
{
    CustomLanguage custom;
    const HMODULE hModule = ::GetModuleHandleA(NULL);
    HWND hWnd = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 20, NULL, NULL, hModule, NULL);
    ASSERT_TRUE(hWnd != NULL);
    for (const LANGUAGE_t& lang : g_arrLanguages)
    {
        SCOPED_TRACE(lang.lpszName);
        g_ResourceManagerHolder->SetLangID(lang.nLangID);
        const bool bCarried = !ResourceString(hModule, IDS_EXT_TABWND_NEXT, lang.nLangID).empty();
        CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
        ASSERT_TRUE(pMenu->CreatePopupMenu(hWnd));
        std::vector<std::wstring> arrExpected;
        for (UINT nID : g_arrStringIDs)
        {
            CString str;
            WORD nLangFound = 0;
            ASSERT_TRUE(g_ResourceManagerHolder->LoadString(str, nID, &nLangFound)) << nID;
            // A language the kit does not carry falls back to US English.
            EXPECT_EQ(nLangFound, bCarried ? lang.nLangID : (WORD)0x0409);
            const std::wstring strExpected = ResourceString(hModule, nID, nLangFound);
            ASSERT_FALSE(strExpected.empty());
            arrExpected.push_back(strExpected);
            if (UnderUtf8())
                EXPECT_TRUE(CodePageHolds(strExpected));

            ASSERT_TRUE(::SetWindowTextA(hWnd, str));
            WCHAR szText[256] = {};
            ::GetWindowTextW(hWnd, szText, 256);
            EXPECT_TRUE(SameOrQuestionMarks(strExpected, szText)) << "window text of string " << nID;

            // The accelerator text after the tab is split off the item's text.
            ASSERT_TRUE(pMenu->ItemInsert(nID, -1, str + "\tF1"));
        }
        for (int i = 0; i < (int)arrExpected.size(); ++i)
        {
            const std::wstring strItem = Widen(pMenu->ItemGetText(i));
            EXPECT_TRUE(SameOrQuestionMarks(arrExpected[(size_t)i], strItem)) << "menu item " << i;
        }
        delete pMenu;
    }
    ::DestroyWindow(hWnd);
}

namespace
{
// The texts of a program in one language: three items with mnemonics, the
// letter that selects the second (typed in lower case), and the second's
// text.
struct MNEMONIC_CASE_t
{
    const char* lpszName;
    const wchar_t* arrTexts[3];
    wchar_t chKey;
};
const MNEMONIC_CASE_t g_arrMnemonicCases[] = {
    {"Russian", {L"&\u0424\u0430\u0439\u043B", L"&\u0412\u0438\u0434", L"&\u041F\u0440\u0430\u0432\u043A\u0430"},
     L'\u0432'},
    {"Japanese", {L"&\u30D5\u30A1\u30A4\u30EB", L"&\u30D8\u30EB\u30D7", L"&\u8868\u793A"}, L'\u30D8'},
    {"Greek",
     {L"&\u0391\u03C1\u03C7\u03B5\u03AF\u03BF", L"&\u03A0\u03C1\u03BF\u03B2\u03BF\u03BB\u03AE",
      L"&\u0395\u03C1\u03B3\u03B1\u03BB\u03B5\u03AF\u03B1"},
     L'\u03C0'},
    {"Arabic", {L"&\u0645\u0644\u0641", L"&\u0639\u0631\u0636", L"&\u062A\u062D\u0631\u064A\u0631"}, L'\u0639'},
    {"French", {L"&Fichier", L"&\u00C9dition", L"&Affichage"}, L'\u00E9'},
};

// Whether the active code page holds all three texts: then the second item's
// mnemonic works; else every mnemonic is a "?" that no letter matches.
bool Holds(const MNEMONIC_CASE_t& c)
{
    return CodePageHolds(c.arrTexts[0]) && CodePageHolds(c.arrTexts[1]) && CodePageHolds(c.arrTexts[2]);
}

// A resizable kit dialog with three kit push buttons.
class CMnemonicDlg : public CExtResizableDialog
{
public:
    CMnemonicDlg()
    {
        m_arrTemplate.resize(sizeof(DLGTEMPLATE) / sizeof(WORD) + 3, 0);
        DLGTEMPLATE* p = (DLGTEMPLATE*)m_arrTemplate.data();
        p->style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
        p->cx = 200;
        p->cy = 80;
    }
    bool Create()
    {
        return CreateIndirect((LPCDLGTEMPLATE)m_arrTemplate.data(), NULL) != FALSE;
    }
    std::vector<WORD> m_arrTemplate;
    CExtButton m_arrButtons[3];
    int m_arrClicks[3] = {0, 0, 0};

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        const UINT nID = LOWORD(wParam);
        if (nID >= 1001 && nID <= 1003 && HIWORD(wParam) == BN_CLICKED)
        {
            m_arrClicks[nID - 1001]++;
            return TRUE;
        }
        return CExtResizableDialog::OnCommand(wParam, lParam);
    }
};
} // namespace

// A letter beyond ASCII presses the kit push button whose mnemonic it is, in
// a kit dialog whose focus is on a button (as Alt and the letter would from
// an edit box), the key in lower case and the mnemonic in upper case.
TEST(LanguageText, DialogMnemonicsBeyondAsciiFromTheKeyboard)
{
    for (const MNEMONIC_CASE_t& c : g_arrMnemonicCases)
    {
        SCOPED_TRACE(c.lpszName);
        CMnemonicDlg dlg;
        ASSERT_TRUE(dlg.Create());
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(dlg.m_arrButtons[i].Create(Narrow(c.arrTexts[i]), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                                   CRect(5 + 65 * i, 40, 65 + 65 * i, 64), &dlg, 1001 + i));
        ASSERT_TRUE(MakeActive(dlg.m_hWnd, dlg.m_arrButtons[0].m_hWnd));
        SendChar(c.chKey, false, true);
        SendChar(c.chKey, true, true);
        PumpTranslatedFor(100);
        if (Holds(c))
        {
            EXPECT_EQ(dlg.m_arrClicks[1], 1);
            EXPECT_EQ(dlg.m_arrClicks[0] + dlg.m_arrClicks[2], 0);
        }
        else
        {
            // Every mnemonic is a "?" and no letter matches it. The system's
            // dialog manager of an ANSI window sees the typed letter as "?"
            // too and may press one button for it; nothing more happens.
            EXPECT_EQ(dlg.m_arrClicks[1], 0);
            EXPECT_LE(dlg.m_arrClicks[0] + dlg.m_arrClicks[2], 1);
        }
        dlg.DestroyWindow();
        PumpPending();
    }
}

namespace
{
using menutest::PopupMenuTrackTest;
class LanguageMenuTest : public PopupMenuTrackTest
{
};
} // namespace

// A letter beyond ASCII typed into an open kit popup menu delivers the
// command of the item whose mnemonic it is.
TEST_F(LanguageMenuTest, MenuMnemonicsBeyondAsciiFromTheKeyboard)
{
    for (const MNEMONIC_CASE_t& c : g_arrMnemonicCases)
    {
        SCOPED_TRACE(c.lpszName);
        s_delivered.clear();
        CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
        ASSERT_TRUE(pMenu->CreatePopupMenu(m_hWnd));
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(pMenu->ItemInsert(301 + i, -1, Narrow(c.arrTexts[i])));
        if (!TrackAtCorner(pMenu, menutest::kNoCmdUI))
            return;
        TypeChar(c.chKey, false);
        Pump(100);
        if (Holds(c))
        {
            ASSERT_EQ(s_delivered.size(), 1u);
            EXPECT_EQ(s_delivered[0].nMsg, (UINT)WM_COMMAND);
            EXPECT_EQ(LOWORD(s_delivered[0].wParam), 302);
        }
        else
            EXPECT_TRUE(s_delivered.empty());
        CExtPopupMenuWnd::CancelMenuTracking();
        PumpPending();
    }
}

// Alt and a letter beyond ASCII selects the tab page whose mnemonic it is.
TEST(LanguageText, TabStripMnemonicsBeyondAsciiFromTheKeyboard)
{
    for (const MNEMONIC_CASE_t& c : g_arrMnemonicCases)
    {
        SCOPED_TRACE(c.lpszName);
        tabtest::CContainerDlg dlg;
        ASSERT_TRUE(dlg.CreateFromTemplate());
        ASSERT_TRUE(PumpUntil([&]() { return dlg.m_wndContainer.GetTabWnd() != NULL; }));
        ::ShowWindow(dlg.m_hWnd, SW_SHOW);
        HWND arrPages[3] = {};
        for (int i = 0; i < 3; ++i)
        {
            arrPages[i] = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_TABSTOP, 0, 0, 10, 10, dlg.m_hWnd, NULL,
                                            ::GetModuleHandleA(NULL), NULL);
            ASSERT_TRUE(dlg.m_wndContainer.PageInsert(arrPages[i], Narrow(c.arrTexts[i]), NULL, -1, i == 0));
        }
        ASSERT_EQ(dlg.m_wndContainer.PageSelectionGet(), 0);
        ASSERT_TRUE(MakeActive(dlg.m_hWnd, arrPages[0]));
        TypeChar(c.chKey, true);
        PumpPending(100);
        EXPECT_EQ(dlg.m_wndContainer.PageSelectionGet(), Holds(c) ? 1 : 0);
        dlg.DestroyWindow();
        PumpPending();
    }
}

// A long Japanese text that does not fit is shortened with an ellipsis after
// a whole character: the tab strip and the menus draw their texts through
// CDC::DrawText (end ellipsis), which must draw exactly what the system draws
// for the same text in UTF-16, never a cut byte sequence or the bytes read in
// another code page.
TEST(LanguageText, LongJapaneseTextIsShortenedAfterAWholeCharacter)
{
    const std::wstring strLong = L"\u30D5\u30A1\u30A4\u30EB\u3092\u958B\u304F\u3068\u304D\u306E\u8A2D\u5B9A"
                                 L"\u3068\u30AA\u30D7\u30B7\u30E7\u30F3\u306E\u4E00\u89A7";
    // What the active code page makes of it ("?" without the manifest).
    const std::wstring strShown = Widen(Narrow(strLong));
    if (UnderUtf8())
        ASSERT_EQ(strShown, strLong);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, "Tahoma"));
    for (int cx : {40, 65, 90})
    {
        SCOPED_TRACE(cx);
        CTestDib dibKit(200, 30), dibSystem(200, 30);
        ASSERT_TRUE(dibKit.IsValid() && dibSystem.IsValid());
        const UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
        CRect rc(2, 2, 2 + cx, 28);
        CFont* pOld = dibKit.dc().SelectObject(&font);
        dibKit.dc().SetBkMode(TRANSPARENT);
        dibKit.dc().DrawText(Narrow(strLong), CRect(rc), nFormat);
        dibKit.dc().SelectObject(pOld);

        HGDIOBJ hOld = ::SelectObject(dibSystem.GetSafeHdc(), font.GetSafeHandle());
        ::SetBkMode(dibSystem.GetSafeHdc(), TRANSPARENT);
        std::wstring strCut = strShown + std::wstring(5, L'\0'); // room for the ellipsis
        CRect rcCut = rc;
        ::DrawTextW(dibSystem.GetSafeHdc(), &strCut[0], (int)strShown.size(), &rcCut, nFormat | DT_MODIFYSTRING);
        ::SelectObject(dibSystem.GetSafeHdc(), hOld);
        strCut.resize(::wcslen(strCut.c_str()));

        // The system shortened it: whole characters of the text and "...".
        ASSERT_GT(strCut.size(), 3u);
        ASSERT_EQ(strCut.substr(strCut.size() - 3), L"...");
        EXPECT_LT(strCut.size() - 3, strShown.size());
        EXPECT_EQ(strShown.compare(0, strCut.size() - 3, strCut, 0, strCut.size() - 3), 0);
        // The kit drew the very same.
        int nDiffer = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 200; ++x)
                nDiffer += dibKit.GetPixel(x, y) != dibSystem.GetPixel(x, y) ? 1 : 0;
        EXPECT_EQ(nDiffer, 0);
    }
}
