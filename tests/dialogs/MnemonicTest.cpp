// The one mnemonic rule of the kit's controls and dialogs: where a text's
// mnemonic is (multi-byte characters included), and which key matches it
// without regard to case, letters beyond ASCII too.
#include <gtest/gtest.h>

#include "Framework.h"
#include "text/Mnemonic.h"
#include "WndTestUtil.h"

#include <string>

namespace
{
// lpszText in the active code page; empty when the code page cannot hold it.
std::string InActiveCodePage(const wchar_t* lpszText)
{
    char sz[64] = {};
    // A result of zero or less means the conversion failed, for example because the buffer was too
    // small.
    if (::WideCharToMultiByte(CP_ACP, 0, lpszText, -1, sz, (int)sizeof(sz), NULL, NULL) <= 0)
        return std::string();
    wchar_t szBack[64] = {};
    ::MultiByteToWideChar(CP_ACP, 0, sz, -1, szBack, 64);
    // WideCharToMultiByte swaps in a default character for anything the code page lacks without
    // failing, so only the round trip back to UTF-16 shows whether the text survived.
    return std::wstring(szBack) == lpszText ? std::string(sz) : std::string();
}

TEST(Mnemonic, FindsTheMarkedCharacterOfATextInItsCodePage)
{
    // Both texts are built at run time because their bytes depend on the active code page.
    const std::string sEcrire = InActiveCodePage(L"&\u00e9crire");
    const std::string sSchoen = InActiveCodePage(L"Sch&\u00f6n && gut");
    ASSERT_FALSE(sEcrire.empty()) << "the active code page " << ::GetACP() << " has no \u00e9";
    struct Case
    {
        const char* pszName;
        const char* pszText;
        UINT nCodePage;
        // nPos is the byte offset of the character after the marking ampersand, and nLen is its
        // length in bytes.
        int nPos, nLen;  // -1, 0: no mnemonic
        UINT nChar;
    };
    const Case cases[] = {
        {"ASCII", "&Save", CP_ACP, 1, 1, 'S'},
        {"after a literal ampersand", "Save && E&xit", CP_ACP, 10, 1, 'x'},
        {"only literal ampersands", "A&&B&&", CP_ACP, -1, 0, 0},
        {"trailing ampersand", "Trailing&", CP_ACP, -1, 0, 0},
        {"a lone ampersand", "&", CP_ACP, -1, 0, 0},
        {"punctuation", "Minus &-", CP_ACP, 7, 1, '-'},
        {"empty", "", CP_ACP, -1, 0, 0},
        {"no text", NULL, CP_ACP, -1, 0, 0},
        {"Latin-1 letter, active code page", sEcrire.c_str(), CP_ACP, 1, (int)sEcrire.size() - 6, 0xE9},
        {"Latin-1 after a literal ampersand", sSchoen.c_str(), CP_ACP, 4, (int)sSchoen.size() - 12, 0xF6},
        {"UTF-8, two bytes", "&\xC3\xA9t\xC3\xA9", CP_UTF8, 1, 2, 0xE9},
        {"UTF-8, four bytes", "x&\xF0\x9F\x98\x80", CP_UTF8, 2, 4, 0x1F600},
        {"UTF-8 cut short", "&\xC3", CP_UTF8, 1, 1, 0},
        {"Shift-JIS, double byte", "\x82\xA0&\x82\xA2", 932, 3, 2, 0x3044},
        {"Shift-JIS lead byte at the end", "&\x82", 932, 1, 1, 0},
        {"Cyrillic code page", "\xCF\xF0\xE8&\xED\xFF\xF2\xFC", 1251, 4, 1, 0x43D},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // The 99s show whether Find writes -1 and 0 when there is no mnemonic instead of leaving
        // its outputs untouched.
        int nPos = 99, nLen = 99;
        EXPECT_EQ(c.nPos >= 0, CExtMnemonic::Find(c.pszText, nPos, nLen, c.nCodePage));
        EXPECT_EQ(c.nPos, nPos);
        EXPECT_EQ(c.nLen, nLen);
        // GetChar gives the code point of the marked character, or 0 when there is none or it is
        // incomplete.
        EXPECT_EQ(c.nChar, CExtMnemonic::GetChar(c.pszText, c.nCodePage));
    }
}

TEST(Mnemonic, MatchesWithoutRegardToCaseBeyondAsciiToo)
{
    const std::string sEcrire = InActiveCodePage(L"&\u00e9crire");
    struct Case
    {
        const char* pszName;
        const char* pszText;
        UINT nCodePage;
        UINT nChar;
        bool bMatch;
    };
    const Case cases[] = {
        {"same case", "&Save", CP_ACP, 'S', true},
        {"other case", "&Save", CP_ACP, 's', true},
        {"another letter", "&Save", CP_ACP, 'a', false},
        {"literal ampersand is no mnemonic", "A&&B", CP_ACP, '&', false},
        {"no key", "&Save", CP_ACP, 0, false},
        {"Latin-1, capital key", sEcrire.c_str(), CP_ACP, 0xC9, true},
        {"Latin-1, small key", sEcrire.c_str(), CP_ACP, 0xE9, true},
        {"Latin-1, the plain letter is another", sEcrire.c_str(), CP_ACP, 'E', false},
        {"Cyrillic, capital key", "\xCF\xF0\xE8&\xED\xFF\xF2\xFC", 1251, 0x41D, true},
        {"Shift-JIS kana", "&\x82\xA2", 932, 0x3044, true},
        {"UTF-8 outside the basic plane", "&\xF0\x9F\x98\x80", CP_UTF8, 0x1F600, true},
        {"a lone surrogate is no key", "&\xF0\x9F\x98\x80", CP_UTF8, 0xD83D, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(c.bMatch, CExtMnemonic::Matches(c.pszText, c.nChar, c.nCodePage));
    }
}

TEST(Mnemonic, TheCharacterOfAKey)
{
    CWnd wnd;
    ASSERT_TRUE(CreateTestPopup(wnd, "Keys"));
    HWND hWnd = wnd.GetSafeHwnd();
    // The letter is checked through Matches, so the test does not depend on which case CharFromKey
    // returns.
    EXPECT_TRUE(CExtMnemonic::Matches("&alpha", CExtMnemonic::CharFromKey(hWnd, 'A')));
    EXPECT_EQ((UINT)'7', CExtMnemonic::CharFromKey(hWnd, '7'));
    EXPECT_EQ((UINT)'-', CExtMnemonic::CharFromKey(hWnd, VK_OEM_MINUS));
    // Keys that type nothing, or only a control character.
    for (UINT vk : {(UINT)VK_F5, (UINT)VK_RETURN, (UINT)VK_ESCAPE, (UINT)VK_TAB, 0u, 0x1234u})
        EXPECT_EQ(0u, CExtMnemonic::CharFromKey(hWnd, vk)) << vk;
    wnd.DestroyWindow();
}
} // namespace
