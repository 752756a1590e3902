// The registry helpers: the key wrapper and its typed values, the value
// readers with their type and size rules, recursive deletion, copying and
// moving of keys, the key path builder and the library version.
#include "RegistryTestKey.h"

using namespace regtest;

namespace
{
class RegistryHelpers : public ScratchKey
{
};

TEST_F(RegistryHelpers, WrapperWritesTypedValuesAndOwnsItsKey)
{
    HKEY hKey = NULL;
    {
        CExtRegistry key;
        char sz[8] = "";
        EXPECT_FALSE(key.SetString("s", CString("x")));
        EXPECT_FALSE(key.SetDword("d", 1));
        EXPECT_FALSE(key.GetString("s", sz, sizeof(sz)));
        EXPECT_FALSE(key.Open(HKEY_CURRENT_USER, Path("missing").c_str()));
        EXPECT_EQ(key.m_hKey, (HKEY)NULL);

        ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, Path("w").c_str()));
        EXPECT_TRUE(key.SetString("s", CString("hello")));
        EXPECT_TRUE(key.SetString("empty", CString()));
        EXPECT_TRUE(key.SetDword("d", 0xA1B2C3D4));
        EXPECT_TRUE(key.GetString("s", sz, sizeof(sz)));
        EXPECT_STREQ(sz, "hello");
        hKey = key.m_hKey;
    }
    // The destructor closed the handle.
    EXPECT_NE(::RegQueryValueExA(hKey, "s", NULL, NULL, NULL, NULL), ERROR_SUCCESS);

    RawValue s = Query(Path("w"), "s");
    EXPECT_EQ(s.dwType, (DWORD)REG_SZ);
    EXPECT_EQ(s.data, Bytes({'h', 'e', 'l', 'l', 'o', 0})); // text and its terminator
    RawValue empty = Query(Path("w"), "empty");
    EXPECT_EQ(empty.dwType, (DWORD)REG_SZ);
    EXPECT_EQ(empty.data, Bytes({0}));
    RawValue d = Query(Path("w"), "d");
    EXPECT_EQ(d.dwType, (DWORD)REG_DWORD);
    EXPECT_EQ(d.data.size(), 4u);
    EXPECT_EQ(d.Dword(), 0xA1B2C3D4u);
}

TEST_F(RegistryHelpers, ReadStringAcceptsTextTypesThatFitTheBuffer)
{
    const std::string k = Path("r");
    ASSERT_TRUE(SetRawText(k, "sz", "abcd"));
    ASSERT_TRUE(SetRaw(k, "expand", REG_EXPAND_SZ, "abcd", 5));
    ASSERT_TRUE(SetRaw(k, "multi", REG_MULTI_SZ, "ab\0cd\0", 7));
    ASSERT_TRUE(SetRaw(k, "bin", REG_BINARY, "abcd", 5));
    ASSERT_TRUE(SetRawDword(k, "dword", 0x64636261));
    ASSERT_TRUE(SetRaw(k, "unterminated", REG_SZ, "abcd", 4));
    ASSERT_TRUE(SetRaw(k, "none", REG_NONE, "abcd", 5));

    struct Case
    {
        const char* pszValue;
        DWORD dwBufferSize;
        bool bRead;
        const char* pszExpected;
    } cases[] = {
        {"sz", 5, true, "abcd"},           // exactly fits with its terminator
        {"sz", 4, false, NULL},            // one byte short
        {"expand", 5, true, "abcd"},       //
        {"multi", 7, true, "ab"},          // first string of the list
        {"bin", 16, false, NULL},          // not text
        {"dword", 16, false, NULL},        //
        {"none", 16, false, NULL},         //
        {"missing", 16, false, NULL},      //
        // Stored without a terminator. (Wine's ANSI calls report one anyway,
        // so there the second row already fails on its size.)
        {"unterminated", 5, true, "abcd"}, // terminated in the buffer
        {"unterminated", 4, false, NULL},  // would leave the buffer open
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.pszValue) + " in " + std::to_string(c.dwBufferSize) + " bytes");
        char buffer[24];
        memset(buffer, '#', sizeof(buffer));
        const bool bRead = CExtRegistry::ReadString(HKEY_CURRENT_USER, k.c_str(), c.pszValue, buffer, c.dwBufferSize);
        EXPECT_EQ(bRead, c.bRead);
        if (c.bRead)
        {
            EXPECT_STREQ(buffer, c.pszExpected);
        }
        else if (strcmp(c.pszValue, "unterminated") != 0)
        {
            EXPECT_EQ(buffer[0], '#'); // refused before anything was read
        }
        EXPECT_EQ(buffer[c.dwBufferSize], '#'); // never beyond the buffer
    }

    // Without a sub-key the given key is read.
    CExtRegistry key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, k.c_str()));
    char sz[8];
    EXPECT_TRUE(CExtRegistry::ReadString(key.m_hKey, NULL, "sz", sz, sizeof(sz)));
    EXPECT_STREQ(sz, "abcd");
    EXPECT_FALSE(CExtRegistry::ReadString(HKEY_CURRENT_USER, Path("nokey").c_str(), "sz", sz, sizeof(sz)));
}

TEST_F(RegistryHelpers, ReadBinaryAcceptsOnlyBinaryValuesThatFit)
{
    const std::string k = Path("b");
    const BYTE bytes[5] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(SetRaw(k, "five", REG_BINARY, bytes, 5));
    ASSERT_TRUE(SetRaw(k, "zero", REG_BINARY, NULL, 0));
    ASSERT_TRUE(SetRaw(k, "text", REG_SZ, "abcd", 5));

    BYTE buffer[8];
    DWORD dwSize = 99;
    memset(buffer, 0xEE, sizeof(buffer));
    EXPECT_TRUE(CExtRegistry::ReadBinary(HKEY_CURRENT_USER, k.c_str(), "five", buffer, 5, &dwSize));
    EXPECT_EQ(dwSize, 5u);
    EXPECT_EQ(Bytes(buffer, buffer + 6), Bytes({1, 2, 3, 4, 5, 0xEE}));

    EXPECT_TRUE(CExtRegistry::ReadBinary(HKEY_CURRENT_USER, k.c_str(), "five", buffer, 8, &dwSize));
    EXPECT_EQ(dwSize, 5u); // shorter than the buffer: the size tells

    memset(buffer, 0xEE, sizeof(buffer));
    EXPECT_FALSE(CExtRegistry::ReadBinary(HKEY_CURRENT_USER, k.c_str(), "five", buffer, 4, &dwSize));
    EXPECT_FALSE(CExtRegistry::ReadBinary(HKEY_CURRENT_USER, k.c_str(), "text", buffer, 8, &dwSize));
    EXPECT_FALSE(CExtRegistry::ReadBinary(HKEY_CURRENT_USER, k.c_str(), "missing", buffer, 8, &dwSize));
    EXPECT_EQ(buffer[0], 0xEE);

    EXPECT_TRUE(CExtRegistry::ReadBinary(HKEY_CURRENT_USER, k.c_str(), "zero", buffer, 8, &dwSize));
    EXPECT_EQ(dwSize, 0u);
}

// A small tree: a\{v}, a\b\{v, w}, a\b\c\{v}, a\d (empty), a\e\f\g.
void MakeTree(const std::string& strRoot)
{
    ASSERT_TRUE(SetRawText(strRoot, "v", "top"));
    ASSERT_TRUE(SetRawDword(strRoot + "\\b", "v", 7));
    ASSERT_TRUE(SetRaw(strRoot + "\\b", "w", REG_BINARY, NULL, 0));
    ASSERT_TRUE(SetRaw(strRoot + "\\b\\c", "v", REG_MULTI_SZ, "x\0y\0", 5));
    ASSERT_TRUE(SetRaw(strRoot + "\\b\\c", NULL, REG_SZ, "default", 8));
    ASSERT_TRUE(SetRawText(strRoot + "\\d", "unused", ""));
    ASSERT_TRUE(DeleteRawValue(strRoot + "\\d", "unused"));
    ASSERT_TRUE(SetRaw(strRoot + "\\e\\f\\g", "deep", REG_QWORD, "12345678", 8));
}

// Every key and value below strKey (the unnamed default value included), as
// "path|name|type|bytes" lines.
void Describe(const std::string& strKey, const std::string& strRel, std::multiset<std::string>& out)
{
    for (const std::string& name : ValueNames(strKey))
    {
        RawValue v = Query(strKey, name.c_str());
        out.insert(strRel + "|" + name + "|" + std::to_string(v.dwType) + "|" +
                   std::string(v.data.begin(), v.data.end()));
    }
    for (const std::string& sub : SubKeys(strKey))
    {
        out.insert(strRel + "\\" + sub);
        Describe(strKey + "\\" + sub, strRel + "\\" + sub, out);
    }
}

std::multiset<std::string> Describe(const std::string& strKey)
{
    std::multiset<std::string> out;
    Describe(strKey, "", out);
    return out;
}

TEST_F(RegistryHelpers, DeleteSubKeysEmptiesATreeButKeepsItsValues)
{
    MakeTree(Path("a"));
    CExtRegistry key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, Path("a").c_str(), KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE));
    EXPECT_TRUE(CExtRegistry::DeleteSubKeys(key.m_hKey));
    EXPECT_TRUE(SubKeys(Path("a")).empty());
    EXPECT_EQ(Query(Path("a"), "v").Text(), "top");
    EXPECT_TRUE(CExtRegistry::DeleteSubKeys(key.m_hKey)); // nothing left: still fine
}

TEST_F(RegistryHelpers, DeleteValueOrKeyRemovesAValueOrAWholeTree)
{
    MakeTree(Path("a"));
    EXPECT_TRUE(CExtRegistry::DeleteValueOrKey(HKEY_CURRENT_USER, Path("a\\b").c_str(), "w"));
    EXPECT_FALSE(Query(Path("a\\b"), "w").bFound);
    EXPECT_TRUE(Query(Path("a\\b"), "v").bFound);
    EXPECT_FALSE(CExtRegistry::DeleteValueOrKey(HKEY_CURRENT_USER, Path("a\\b").c_str(), "w"));

    EXPECT_TRUE(CExtRegistry::DeleteValueOrKey(HKEY_CURRENT_USER, Path("a").c_str()));
    EXPECT_FALSE(KeyExists(Path("a")));
    EXPECT_TRUE(KeyExists(kRoot));
    EXPECT_FALSE(CExtRegistry::DeleteValueOrKey(HKEY_CURRENT_USER, Path("a").c_str()));
}

TEST_F(RegistryHelpers, CopyKeyTreeAndMoveKeyCarryEveryValueAndSubKey)
{
    MakeTree(Path("a"));
    const std::multiset<std::string> original = Describe(Path("a"));
    ASSERT_GE(original.size(), 10u);

    {
        CExtRegistry src, dst;
        ASSERT_TRUE(src.Open(HKEY_CURRENT_USER, Path("a").c_str()));
        ASSERT_TRUE(dst.Create(HKEY_CURRENT_USER, Path("copy").c_str()));
        EXPECT_TRUE(CExtRegistry::CopyKeyTree(src.m_hKey, dst.m_hKey));
    }
    EXPECT_EQ(Describe(Path("copy")), original);
    EXPECT_EQ(Describe(Path("a")), original);

    // Renaming where the system can, and copying as it must where it cannot.
    CExtRegistry root;
    ASSERT_TRUE(root.Open(HKEY_CURRENT_USER, kRoot, KEY_ALL_ACCESS));
    for (bool bAllowRename : {true, false})
    {
        SCOPED_TRACE(bAllowRename ? "renaming" : "copying");
        EXPECT_TRUE(CExtRegistry::MoveKey(root.m_hKey, "a", "moved", bAllowRename));
        EXPECT_FALSE(KeyExists(Path("a")));
        EXPECT_EQ(Describe(Path("moved")), original);

        // An existing target is never merged into, and a missing source moves nothing.
        EXPECT_FALSE(CExtRegistry::MoveKey(root.m_hKey, "moved", "copy", bAllowRename));
        EXPECT_EQ(Describe(Path("moved")), original);
        EXPECT_EQ(Describe(Path("copy")), original);
        EXPECT_FALSE(CExtRegistry::MoveKey(root.m_hKey, "a", "b", bAllowRename));
        EXPECT_FALSE(KeyExists(Path("b")));

        EXPECT_TRUE(CExtRegistry::MoveKey(root.m_hKey, "moved", "a", bAllowRename));
        EXPECT_EQ(Describe(Path("a")), original);
    }
}

// Refuses registry change number s_nAt of the helpers (counted here), or,
// with s_bFromThereOn, every change from it on (the process ending there).
struct HelperFault
{
    static UINT s_nCalls, s_nAt;
    static bool s_bFromThereOn;
    static bool Hook(UINT)
    {
        const UINT n = s_nCalls++;
        return s_bFromThereOn ? n < s_nAt : n != s_nAt;
    }
};
UINT HelperFault::s_nCalls = 0, HelperFault::s_nAt = 0;
bool HelperFault::s_bFromThereOn = false;

// A copying move stopped at any step never leaves the key without a
// complete copy: while copying, the source stays as it was; once the copy
// is complete it is kept, also when the source cannot be removed.
TEST_F(RegistryHelpers, CopyingMoveStoppedAtAnyStepKeepsACompleteCopy)
{
    CExtRegistry root;
    ASSERT_TRUE(root.Open(HKEY_CURRENT_USER, kRoot, KEY_ALL_ACCESS));
    for (bool bFromThereOn : {false, true})
    {
        bool bDone = false;
        for (UINT nAt = 0; nAt < 200 && !bDone; ++nAt)
        {
            SCOPED_TRACE((bFromThereOn ? "ended at change " : "refused change ") + std::to_string(nAt));
            DeleteRawKey(Path("a"));
            DeleteRawKey(Path("moved"));
            MakeTree(Path("a"));
            const std::multiset<std::string> original = Describe(Path("a"));

            HelperFault::s_nCalls = 0;
            HelperFault::s_nAt = nAt;
            HelperFault::s_bFromThereOn = bFromThereOn;
            g_pfnRegistryArchiverFault = &HelperFault::Hook;
            bool bSourceLeft = false;
            const bool bMoved = CExtRegistry::MoveKey(root.m_hKey, "a", "moved", false, &bSourceLeft);
            g_pfnRegistryArchiverFault = NULL;
            bDone = HelperFault::s_nCalls <= nAt; // nothing was refused

            if (bMoved)
            {
                EXPECT_EQ(Describe(Path("moved")), original);
                EXPECT_EQ(bSourceLeft, KeyExists(Path("a")));
            }
            else
            {
                EXPECT_EQ(Describe(Path("a")), original);
                if (!bFromThereOn)
                {
                    EXPECT_FALSE(KeyExists(Path("moved"))) << "a partial target is removed";
                }
            }
        }
        EXPECT_TRUE(bDone);
    }
}

TEST(RegistryKeyPath, BuildsTheKitsKeyAndNeutralisesBadCharacters)
{
    struct Case
    {
        const char *pszPart1, *pszPart2, *pszPart3, *pszLast, *pszExpected;
    } cases[] = {
        {"Zelk", "Zelk", "CZelkApp-command-manager-profile", "CommandManager",
         "Software\\Zelk\\Zelk\\Quarvel\\Profiles\\CZelkApp-command-manager-profile\\CommandManager"},
        {"A?p", "B*", "p\r\nq\tr", "L?*", "Software\\A_p\\B_\\Quarvel\\Profiles\\p__q_r\\L__"},
        {"??", "**", "\t", "\n", "Software\\__\\__\\Quarvel\\Profiles\\_\\_"},
        {NULL, "", "x", NULL, "Software\\\\\\Quarvel\\Profiles\\x\\"},
    };
    for (const Case& c : cases)
    {
        CString str("old content");
        CString& result = CExtRegistry::BuildKeyPath(str, c.pszLast, c.pszPart3, c.pszPart1, c.pszPart2);
        EXPECT_EQ(&result, &str);
        EXPECT_STREQ(str, c.pszExpected);
    }

    CString str;
    EXPECT_STREQ(CExtRegistry::BuildCommandManagerKeyPath(str, "App", "Prof", "My*Profile"),
                 "Software\\App\\Prof\\Quarvel\\Profiles\\My_Profile\\CommandManager");
}

TEST(RegistryKeyPath, ReplaceCharsCountsAndNeverSplitsADoubleByteCharacter)
{
    CString str("a-b-c--");
    EXPECT_EQ(CExtRegistry::ReplaceChars(str, '-', '+'), 4);
    EXPECT_STREQ(str, "a+b+c++");
    EXPECT_EQ(CExtRegistry::ReplaceChars(str, '+', '+'), 0);
    EXPECT_STREQ(str, "a+b+c++");
    EXPECT_EQ(CExtRegistry::ReplaceChars(str, 'z', 'y'), 0);

    // Shift-JIS: 0x83 0x5C is one character whose second byte equals "\";
    // a "\" standing alone after it is replaced.
    if (!::IsValidCodePage(932))
        GTEST_SKIP() << "code page 932 is not installed";
    CString sjis("\x83\x5C\\\x83\x5C");
    EXPECT_EQ(CExtRegistry::ReplaceChars(sjis, '\\', '/', 932), 1);
    EXPECT_STREQ(sjis, "\x83\x5C/\x83\x5C");
    // A lead byte at the very end has no trail byte to protect.
    CString tail("\\\x83");
    EXPECT_EQ(CExtRegistry::ReplaceChars(tail, '\\', '/', 932), 1);
    EXPECT_STREQ(tail, "/\x83");
}

TEST(RegistryVersion, IsTwoEightFiveZero)
{
    EXPECT_EQ(CExtRegistry::GetLibraryVersion(), 0x02080500u);
    EXPECT_EQ(CExtRegistry::GetLibraryVersion(true), 0x208u);
    CString str("x");
    EXPECT_STREQ(CExtRegistry::FormatVersionDotted(str), "2.8.5.0");
    EXPECT_STREQ(CExtRegistry::FormatVersion(str, ','), "2,8,5,0");
}
} // namespace
