// Shared by the registry tests: a fixture owning a scratch key under
// HKEY_CURRENT_USER (removed before and after every test) and plain registry
// calls to look at or tamper with what the code under test stored, so that
// the checks do not go through the code they check.
#pragma once
#include <gtest/gtest.h>

#include "Kit.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace regtest
{
typedef std::vector<BYTE> Bytes;

struct RawValue
{
    bool bFound = false;
    DWORD dwType = REG_NONE;
    Bytes data;

    std::string Text() const
    {
        std::string str(data.begin(), data.end());
        while (!str.empty() && str.back() == '\0')
            str.pop_back();
        return str;
    }
    DWORD Dword() const
    {
        DWORD dw = 0;
        if (data.size() == sizeof(dw))
            memcpy(&dw, data.data(), sizeof(dw));
        return dw;
    }
};

inline RawValue Query(const std::string& strKey, const char* pszValue)
{
    RawValue value;
    HKEY hKey = NULL;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, strKey.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return value;
    DWORD cb = 0;
    if (::RegQueryValueExA(hKey, pszValue, NULL, &value.dwType, NULL, &cb) == ERROR_SUCCESS)
    {
        value.data.resize(cb);
        if (::RegQueryValueExA(hKey, pszValue, NULL, &value.dwType, cb ? value.data.data() : NULL, &cb) ==
            ERROR_SUCCESS)
        {
            value.data.resize(cb);
            value.bFound = true;
        }
    }
    ::RegCloseKey(hKey);
    return value;
}

inline bool SetRaw(const std::string& strKey, const char* pszValue, DWORD dwType, const void* pData, DWORD cb)
{
    HKEY hKey = NULL;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, strKey.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hKey, NULL) !=
        ERROR_SUCCESS)
        return false;
    const bool bOk =
        ::RegSetValueExA(hKey, pszValue, 0, dwType, static_cast<const BYTE*>(pData), cb) == ERROR_SUCCESS;
    ::RegCloseKey(hKey);
    return bOk;
}

inline bool SetRawText(const std::string& strKey, const char* pszValue, const std::string& strText)
{
    return SetRaw(strKey, pszValue, REG_SZ, strText.c_str(), (DWORD)strText.size() + 1);
}

inline bool SetRawDword(const std::string& strKey, const char* pszValue, DWORD dw)
{
    return SetRaw(strKey, pszValue, REG_DWORD, &dw, sizeof(dw));
}

inline bool DeleteRawValue(const std::string& strKey, const char* pszValue)
{
    HKEY hKey = NULL;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, strKey.c_str(), 0, KEY_ALL_ACCESS, &hKey) != ERROR_SUCCESS)
        return false;
    const bool bOk = ::RegDeleteValueA(hKey, pszValue) == ERROR_SUCCESS;
    ::RegCloseKey(hKey);
    return bOk;
}

inline bool KeyExists(const std::string& strKey)
{
    HKEY hKey = NULL;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, strKey.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(hKey);
    return true;
}

inline bool DeleteRawKey(const std::string& strKey)
{
    // RegDeleteTree removes the named key itself too (on older systems only
    // its contents, hence the RegDeleteKey after it).
    ::RegDeleteTreeA(HKEY_CURRENT_USER, strKey.c_str());
    ::RegDeleteKeyA(HKEY_CURRENT_USER, strKey.c_str());
    return !KeyExists(strKey);
}

// The names of the sub-keys (or, with bValues, the values) of a key.
inline std::set<std::string> EnumNames(const std::string& strKey, bool bValues)
{
    std::set<std::string> names;
    HKEY hKey = NULL;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, strKey.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return names;
    char sz[512];
    for (DWORD i = 0;; ++i)
    {
        DWORD cch = sizeof(sz);
        const LONG lResult = bValues ? ::RegEnumValueA(hKey, i, sz, &cch, NULL, NULL, NULL, NULL)
                                     : ::RegEnumKeyExA(hKey, i, sz, &cch, NULL, NULL, NULL, NULL);
        if (lResult != ERROR_SUCCESS)
            break;
        names.insert(sz);
    }
    ::RegCloseKey(hKey);
    return names;
}

inline std::set<std::string> SubKeys(const std::string& strKey)
{
    return EnumNames(strKey, false);
}

inline std::set<std::string> ValueNames(const std::string& strKey)
{
    return EnumNames(strKey, true);
}

// A scratch key of the tests, empty at the start of each test and removed
// (with its parent, when nothing else is left there) at the end.
class ScratchKey : public ::testing::Test
{
protected:
    static constexpr const char* kParent = "Software\\QuarvelTests";
    static constexpr const char* kRoot = "Software\\QuarvelTests\\Registry";

    void SetUp() override
    {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kRoot);
        ::RegDeleteKeyA(HKEY_CURRENT_USER, kRoot);
        ASSERT_FALSE(KeyExists(kRoot));
        HKEY hKey = NULL;
        ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, kRoot, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hKey, NULL),
                  ERROR_SUCCESS);
        ::RegCloseKey(hKey);
    }

    void TearDown() override
    {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kRoot);
        ::RegDeleteKeyA(HKEY_CURRENT_USER, kRoot);
        ::RegDeleteKeyA(HKEY_CURRENT_USER, kParent); // fails while other tests' keys are there
        EXPECT_FALSE(KeyExists(kRoot));
    }

    static std::string Path(const std::string& strSub) { return std::string(kRoot) + "\\" + strSub; }
};
} // namespace regtest
