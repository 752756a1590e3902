/*
 * Tests CString: construction from narrow and wide text, comparisons, Format and AppendFormat, and
 * searching, replacing, inserting and deleting. It also covers extraction, trimming, tokenizing,
 * case changes, direct buffer access and loading text from string resources. Most checks are
 * tables of inputs with expected outputs, and many cover clamping of out-of-range indexes and
 * empty or NULL input.
 */
#include <gtest/gtest.h>
#include "Framework.h"
#include <cstring>
#include <string>

namespace
{
// String resource IDs expected in the test module's resources; IDS_CORE_MISSING must have no
// string.
const UINT IDS_CORE_TEST = 62001;
const UINT IDS_CORE_LONG = 62002;
const UINT IDS_CORE_FORMAT = 62003;
const UINT IDS_CORE_MISSING = 62015;
} // namespace

TEST(CoreString, ConstructionAndConversions)
{
    EXPECT_TRUE(CString().IsEmpty());
    // A NULL pointer builds an empty string instead of failing.
    EXPECT_TRUE(CString((LPCSTR)NULL).IsEmpty());
    // With a length, the constructor copies only the first 3 characters.
    EXPECT_EQ(CString("abc"), CString("abcdef", 3));
    EXPECT_EQ(CString("xxxx"), CString('x', 4));
    EXPECT_EQ(CString("wide"), CString(L"wide"));
    CString s("hello");
    EXPECT_STREQ("hello", (LPCSTR)s);
    EXPECT_EQ(5, s.GetLength());
    EXPECT_EQ('e', s[1]);
    EXPECT_EQ('\0', s.GetAt(99)); // out of range reads as a terminator
    s.SetAt(0, 'J');
    // An index past the end is ignored, so only the first SetAt shows in "Jello".
    s.SetAt(99, '!');
    EXPECT_EQ(CString("Jello"), s);
    EXPECT_EQ(CString("ab") + "cd" + 'e', CString("abcde"));
    // Concatenation also works with a character or a literal on the left.
    EXPECT_EQ('a' + CString("b"), "ab");
    EXPECT_EQ("x" + CString("y"), "xy");
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CoreString, Comparisons)
{
    CString s("Apple");
    EXPECT_EQ(0, s.Compare("Apple"));
    // Compare is case-sensitive: 'A' sorts before 'a', so the result is negative.
    EXPECT_LT(s.Compare("apple"), 0);
    EXPECT_EQ(0, s.CompareNoCase("APPLE"));
    // "APPLE" against the shorter "APP" is positive, because once the prefix matches the longer
    // string sorts after.
    EXPECT_GT(s.CompareNoCase("APP"), 0);
    EXPECT_TRUE(s == "Apple");
    EXPECT_TRUE("Apple" == s);
    EXPECT_TRUE(s != CString("apple"));
    EXPECT_TRUE(s < CString("Banana"));
    EXPECT_TRUE(CString("b") > "a");
    EXPECT_TRUE(s <= "Apple" && s >= "Apple");
}

TEST(CoreString, FormatEdgeCases)
{
    CString s("previous");
    const std::string emptyFormat; // not a literal, which the compiler would flag
    s.Format(emptyFormat.c_str());
    EXPECT_TRUE(s.IsEmpty());
    s.Format("100%%");
    EXPECT_EQ(CString("100%"), s);
    // %05.1f pads 2.25 to five characters with one decimal, giving 002.2.
    s.Format("%d,%u,%s,%c,%05.1f,%x", -3, 4u, "str", 'z', 2.25, 255);
    EXPECT_EQ(CString("-3,4,str,z,002.2,ff"), s);

    // Longer than any fixed buffer.
    std::string big(5000, 'q');
    s.Format("<%s>%d", big.c_str(), 7);
    // The 5000 characters plus two brackets and one digit give 5003.
    ASSERT_EQ(5003, s.GetLength());
    EXPECT_EQ(CString("<qq"), s.Left(3));
    EXPECT_EQ(CString("q>7"), s.Right(3));

    // The string's own text as an argument.
    s = "abc";
    // The argument points into the string being rewritten, and the expected result shows the old
    // text is read before it is replaced.
    s.Format("[%s]", (LPCSTR)s);
    EXPECT_EQ(CString("[abc]"), s);
    s.AppendFormat("%s", (LPCSTR)s);
    EXPECT_EQ(CString("[abc][abc]"), s);
    s.AppendFormat("%s", big.c_str());
    // The 10 characters of "[abc][abc]" plus 5000 give 5010.
    EXPECT_EQ(5010, s.GetLength());
}

TEST(CoreString, FindTable)
{
    const CString s("abcabc");
    struct
    {
        LPCSTR sub;
        int nStart;
        int nExpected;
    } cases[] = {
        {"a", 0, 0}, {"a", 1, 3}, {"bc", 2, 4}, {"abc", 4, -1}, {"", 0, 0},
        {"x", 0, -1}, {"c", 6, -1}, {"c", -1, -1}, {"abcabcd", 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.nExpected, s.Find(c.sub, c.nStart)) << c.sub << " from " << c.nStart;
    EXPECT_EQ(2, s.Find('c'));
    EXPECT_EQ(5, s.Find('c', 3));
    EXPECT_EQ(-1, s.Find('c', 6));
    EXPECT_EQ(5, s.ReverseFind('c'));
    EXPECT_EQ(-1, s.ReverseFind('z'));
    // FindOneOf returns the first position holding any of the characters: 'b' at index 1 comes
    // before 'c'.
    EXPECT_EQ(1, s.FindOneOf("xcb"));
    EXPECT_EQ(-1, s.FindOneOf("xyz"));
    EXPECT_EQ(-1, s.FindOneOf(""));
}

TEST(CoreString, ReplaceRemoveInsertDeleteTable)
{
    struct
    {
        LPCSTR text;
        LPCSTR oldText;
        LPCSTR newText;
        int nExpectedCount;
        LPCSTR expected;
    } cases[] = {
        {"a-b-c", "-", "+", 2, "a+b+c"},
        {"aaa", "aa", "b", 1, "ba"},        // matches do not overlap
        {"abcabc", "abc", "", 2, ""},       // replacing with nothing removes
        {"abc", "", "x", 0, "abc"},         // an empty pattern changes nothing
        {"abc", "abcd", "x", 0, "abc"},
        {"xyx", "x", "xx", 2, "xxyxx"},     // the replacement is not searched again
        {"", "a", "b", 0, ""},
    };
    for (const auto& c : cases)
    {
        CString s(c.text);
        EXPECT_EQ(c.nExpectedCount, s.Replace(c.oldText, c.newText)) << c.text;
        EXPECT_EQ(CString(c.expected), s) << c.text;
    }

    CString s("banana");
    EXPECT_EQ(3, s.Replace('a', 'o'));
    EXPECT_EQ(CString("bonono"), s);
    EXPECT_EQ(3, s.Remove('o'));
    EXPECT_EQ(CString("bnn"), s);
    // Insert and Delete return the new length: "bnn" becomes "bann", 4 characters.
    EXPECT_EQ(4, s.Insert(1, 'a'));
    EXPECT_EQ(6, s.Insert(100, "!!")); // clamped to the end
    EXPECT_EQ(8, s.Insert(-5, "<>"));  // clamped to the start
    EXPECT_EQ(CString("<>bann!!"), s);
    // A count past the end deletes to the end, so removing from index 5 of "<>bann!!" leaves
    // "<>ban".
    EXPECT_EQ(5, s.Delete(5, 100));
    EXPECT_EQ(CString("<>ban"), s);
    // The default count is one character, leaving ">ban".
    EXPECT_EQ(4, s.Delete(0));
    // A start past the end deletes nothing.
    EXPECT_EQ(4, s.Delete(10, 2));
    EXPECT_EQ(CString(">ban"), s);
}

TEST(CoreString, ExtractionClampsToTheString)
{
    const CString s("abcdef");
    EXPECT_EQ(CString("cde"), s.Mid(2, 3));
    EXPECT_EQ(CString("ef"), s.Mid(4, 100));
    EXPECT_EQ(CString("cdef"), s.Mid(2));
    EXPECT_EQ(CString(""), s.Mid(6));
    EXPECT_EQ(CString(""), s.Mid(10, 2));
    // A negative start is clamped to 0 and the count is kept, so the first two characters come
    // back.
    EXPECT_EQ(CString("ab"), s.Mid(-3, 2));
    // A negative count yields an empty string.
    EXPECT_EQ(CString(""), s.Mid(1, -1));
    EXPECT_EQ(CString("ab"), s.Left(2));
    EXPECT_EQ(CString("abcdef"), s.Left(10));
    EXPECT_EQ(CString(""), s.Left(-1));
    EXPECT_EQ(CString("ef"), s.Right(2));
    EXPECT_EQ(CString("abcdef"), s.Right(10));
    EXPECT_EQ(CString(""), s.Right(-1));
    // SpanIncluding takes the longest prefix made only of the given characters; SpanExcluding
    // takes the longest prefix free of them.
    EXPECT_EQ(CString("abc"), s.SpanIncluding("cba"));
    EXPECT_EQ(CString(""), s.SpanIncluding("x"));
    EXPECT_EQ(CString("abc"), s.SpanExcluding("fd"));
    EXPECT_EQ(CString("abcdef"), s.SpanExcluding("xyz"));
}

TEST(CoreString, TrimTable)
{
    struct
    {
        LPCSTR text;
        LPCSTR both;
        LPCSTR left;
        LPCSTR right;
    } cases[] = {
        {"  a b \t\r\n", "a b", "a b \t\r\n", "  a b"},
        {"", "", "", ""},
        {" \t ", "", "", ""},
        {"x", "x", "x", "x"},
    };
    for (const auto& c : cases)
    {
        CString both(c.text), left(c.text), right(c.text);
        EXPECT_EQ(CString(c.both), both.Trim()) << '"' << c.text << '"';
        EXPECT_EQ(CString(c.left), left.TrimLeft()) << '"' << c.text << '"';
        EXPECT_EQ(CString(c.right), right.TrimRight()) << '"' << c.text << '"';
    }
    CString s("xxaxbxx");
    EXPECT_EQ(CString("axb"), s.Trim('x'));
    s = "-+a+-";
    // With a character set, every leading character found in the set is removed in any order, so
    // "-+" goes and "a+-" remains.
    EXPECT_EQ(CString("a+-"), CString(s).TrimLeft("+-"));
    EXPECT_EQ(CString("-+a"), CString(s).TrimRight("+-"));
    EXPECT_EQ(CString("a"), s.Trim("-+"));
}

TEST(CoreString, TokenizeTable)
{
    struct
    {
        LPCSTR text;
        LPCSTR delimiters;
        std::vector<std::string> tokens;
    } cases[] = {
        {"  a, b,,c  ", ", ", {"a", "b", "c"}},
        {"one", ",", {"one"}},
        {",,,", ",", {}},
        {"", ",", {}},
        {"a;b", "", {"a;b"}}, // no delimiters: the rest is one token
        {"a,", ",", {"a"}},
    };
    for (const auto& c : cases)
    {
        CString s(c.text);
        std::vector<std::string> tokens;
        int nPos = 0;
        // The guard stops the loop after 20 calls in case Tokenize never signals the end.
        for (int nGuard = 0; nGuard < 20; ++nGuard)
        {
            CString token = s.Tokenize(c.delimiters, nPos);
            // The end is signalled by nPos set to -1 with an empty token, and that empty token is
            // not collected.
            if (nPos == -1)
            {
                EXPECT_TRUE(token.IsEmpty());
                break;
            }
            tokens.push_back((LPCSTR)token);
        }
        EXPECT_EQ(-1, nPos) << c.text;
        EXPECT_EQ(c.tokens, tokens) << c.text;
    }
    // A starting position of -1 gives an empty token and keeps -1.
    int nPos = -1;
    EXPECT_TRUE(CString("a").Tokenize(",", nPos).IsEmpty());
    EXPECT_EQ(-1, nPos);
}

TEST(CoreString, CaseAndReverse)
{
    CString s("MiXeD 123");
    EXPECT_EQ(CString("MIXED 123"), CString(s).MakeUpper());
    EXPECT_EQ(CString("mixed 123"), CString(s).MakeLower());
    // MakeReverse changes s itself, whereas the two calls above work on copies.
    EXPECT_EQ(CString("321 DeXiM"), s.MakeReverse());
}

TEST(CoreString, BufferAccess)
{
    CString s;
    // GetBuffer gives writable space for at least 10 characters, and ReleaseBuffer then sets the
    // length from the terminator, here 3.
    char* p = s.GetBuffer(10);
    std::strcpy(p, "abc");
    s.ReleaseBuffer();
    EXPECT_EQ(CString("abc"), s);
    EXPECT_EQ(3, s.GetLength());

    // Because the text is kept, writing p[0] edits the existing string in place.
    p = s.GetBuffer(1); // smaller than the text: the text is kept
    EXPECT_STREQ("abc", p);
    p[0] = 'X';
    s.ReleaseBuffer();
    EXPECT_EQ(CString("Xbc"), s);

    p = s.GetBuffer(8);
    std::memcpy(p, "12345678", 8);
    // The copied bytes have no terminator, so the length 5 is passed explicitly and the rest is
    // dropped.
    s.ReleaseBuffer(5);
    EXPECT_EQ(CString("12345"), s);

    // GetBufferSetLength cuts "12345" to 3 characters and terminates it there, so
    // ReleaseBuffer(-1) measures 3 again.
    p = s.GetBufferSetLength(3);
    EXPECT_EQ(3, s.GetLength());
    s.ReleaseBuffer(-1);
    EXPECT_EQ(CString("123"), s);

    // Filled by an API call, as the framework's users do.
    CString path;
    // GetModuleFileNameA returns the count of characters written without the terminator, which
    // must match the length that ReleaseBuffer measures.
    DWORD n = ::GetModuleFileNameA(NULL, path.GetBuffer(MAX_PATH), MAX_PATH);
    path.ReleaseBuffer();
    EXPECT_EQ((int)n, path.GetLength());
    EXPECT_EQ(0, path.Right(4).CompareNoCase(".exe"));
}

TEST(CoreString, LoadStringFromResources)
{
    CString s;
    EXPECT_TRUE(s.LoadString(IDS_CORE_TEST));
    EXPECT_EQ(CString("Core test string"), s);
    // The two-argument form loads from the given module instance.
    EXPECT_TRUE(s.LoadString(AfxGetInstanceHandle(), IDS_CORE_LONG));
    EXPECT_EQ(304, s.GetLength()); // longer than the first buffer tried
    EXPECT_EQ(CString("-end"), s.Right(4));
    // A failed load leaves the string empty rather than keeping the previous long text.
    EXPECT_FALSE(s.LoadString(IDS_CORE_MISSING));
    EXPECT_TRUE(s.IsEmpty());

    // A MAKEINTRESOURCE pointer passed to the constructor loads the string with that ID instead of
    // copying text.
    EXPECT_EQ(CString("Core test string"), CString(MAKEINTRESOURCEA(IDS_CORE_TEST)));
    // Format with a resource ID loads that string and uses it as the format.
    s.Format(IDS_CORE_FORMAT, 42);
    EXPECT_EQ(CString("Value: 42"), s);
}
