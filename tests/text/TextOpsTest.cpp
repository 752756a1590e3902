// The kit's and the framework's text operations on multi-byte text: cutting,
// replacing and changing case never split or damage a character, in UTF-8
// and in a double-byte code page, and keep their results for ASCII.
#include <gtest/gtest.h>

#include "Framework.h"
#include "resources/Registry.h"
#include "text/TextCut.h"

#include <string>

namespace
{
// lpszText in the active code page; empty when the code page cannot hold it.
std::string InActiveCodePage(const wchar_t* lpszText)
{
    // Building the CString converts the wide text into the active code page; a character the code
    // page lacks comes out as some other character, which the round trip below detects.
    const CString str(lpszText);
    // With a length of -1 the count includes the terminating null, so "abc" gives 4.
    const int n = ::MultiByteToWideChar(CP_ACP, 0, str, -1, NULL, 0);
    // The buffer keeps at least one character so that it is never empty, even when the conversion
    // fails and n is 0.
    std::wstring strBack(n > 0 ? (size_t)n : 1, L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_ACP, 0, str, -1, &strBack[0], n);
    // Drops the terminator and anything after it, so "abc" goes from length 4 back to 3 before the
    // comparison.
    strBack.resize(::wcslen(strBack.c_str()));
    return strBack == lpszText ? std::string(str.GetString()) : std::string();
}
} // namespace

TEST(TextOps, CutKeepsCharactersWhole)
{
    struct CASE_t
    {
        const char* lpszName;
        const char* lpszText;
        int nMaxBytes;
        UINT nCodePage;
        int nExpected;
    };
    // A cut keeps only whole characters: nine bytes of three three-byte characters with a 7-byte
    // limit keep 6, and "x" plus a four-byte character with a 4-byte limit keeps only the 1.
    const CASE_t cases[] = {
        {"ASCII fits", "abc", 5, CP_UTF8, 3},
        {"ASCII cut", "abcdef", 4, CP_UTF8, 4},
        {"UTF-8 before a two-byte character", "ab\xC3\xA9", 3, CP_UTF8, 2},
        {"UTF-8 three-byte characters", "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4", 7, CP_UTF8, 6},
        {"UTF-8 four-byte character", "x\xF0\x9F\x98\x80y", 4, CP_UTF8, 1},
        {"UTF-8 cut short at the end", "a\xE3\x83", 3, CP_UTF8, 3},
        {"Shift-JIS double byte", "a\x83\x5C\x83\x5C", 4, 932, 3},
        {"no room", "abc", 0, CP_UTF8, 0},
        {"no text", NULL, 10, CP_UTF8, 0},
    };
    for (const CASE_t& c : cases)
    {
        SCOPED_TRACE(c.lpszName);
        // SCOPED_TRACE adds the case name to any failure, so a failing row can be told apart
        // inside the loop.
        EXPECT_EQ(ExtTextCutLength(c.lpszText, c.nMaxBytes, c.nCodePage), c.nExpected);
    }
}

TEST(TextOps, ReplaceCharsReplacesOnlyWholeOneByteCharacters)
{
    struct CASE_t
    {
        const char* lpszName;
        const char* lpszText;
        char chFrom, chTo;
        UINT nCodePage;
        const char* lpszExpected;
        int nCount;
    };
    // Only standalone bytes are replaced: 0x5C after Shift-JIS lead byte 0x83 and 0xA9 after 0xC3
    // are parts of characters and stay, so each of those cases counts 1.
    const CASE_t cases[] = {
        {"ASCII", "a\\b\\c", '\\', '/', 1252, "a/b/c", 2},
        {"Shift-JIS trail byte 0x5C stays", "\x83\x5C\\", '\\', '/', 932, "\x83\x5C/", 1},
        {"UTF-8 continuation byte stays", "\xC3\xA9\xA9", '\xA9', '!', CP_UTF8, "\xC3\xA9!", 1},
        {"UTF-8 text around the character", "\xD0\xB2/\xD0\xB2", '/', '\\', CP_UTF8, "\xD0\xB2\\\xD0\xB2", 1},
        {"same character", "abc", 'a', 'a', CP_UTF8, "abc", 0},
    };
    for (const CASE_t& c : cases)
    {
        SCOPED_TRACE(c.lpszName);
        CString str(c.lpszText);
        // The count is of bytes actually changed, so replacing 'a' with 'a' gives 0.
        EXPECT_EQ(CExtRegistry::ReplaceChars(str, c.chFrom, c.chTo, c.nCodePage), c.nCount);
        EXPECT_STREQ(str, c.lpszExpected);
    }
}

TEST(TextOps, CaseChangesEveryLetterWholeInTheActiveCodePage)
{
    struct CASE_t
    {
        const wchar_t* lpszLower;
        const wchar_t* lpszUpper;
    };
    const CASE_t cases[] = {
        {L"file & edit 42", L"FILE & EDIT 42"},
        {L"\u00e9t\u00e9", L"\u00c9T\u00c9"},
        {L"\u0432\u0438\u0434", L"\u0412\u0418\u0414"},
        {L"\u03c0\u03c1\u03bf\u03b2\u03bf\u03bb\u03ae", L"\u03a0\u03a1\u039f\u0392\u039f\u039b\u0389"},
        {L"\u30d5\u30a1\u30a4\u30eb", L"\u30d5\u30a1\u30a4\u30eb"},
    };
    int nHeld = 0;
    for (const CASE_t& c : cases)
    {
        // An empty result means the active code page cannot hold the case, and the case is
        // skipped.
        const std::string strLower = InActiveCodePage(c.lpszLower), strUpper = InActiveCodePage(c.lpszUpper);
        if (strLower.empty() || strUpper.empty())
            continue; // the system's code page cannot hold it
        ++nHeld;
        SCOPED_TRACE(strLower);
        CString str(strLower.c_str());
        // The katakana case expects no change, since those characters have no case.
        EXPECT_STREQ(str.MakeUpper(), strUpper.c_str());
        EXPECT_STREQ(str.MakeLower(), strLower.c_str());
    }
    // ASCII and Latin-1 everywhere here; every case under UTF-8.
    EXPECT_GE(nHeld, ::GetACP() == CP_UTF8 ? 5 : 2);
}
