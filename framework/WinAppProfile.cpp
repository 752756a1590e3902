// CWinApp: the application profile, in the registry below
// HKEY_CURRENT_USER\Software\<registry key>\<profile name>, or in an .INI
// file while no registry key is set.
#include "WinApp.h"
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// Returns a malloc'd copy that SetRegistryKey later releases with free; a NULL input stays NULL.
LPTSTR stat_Dup(LPCTSTR lpsz)
{
    return lpsz != NULL ? ::_strdup(lpsz) : NULL;
}

// NULL and "" count alike, so a section, registry key or profile name must have at least one
// character to be used.
BOOL stat_IsEmpty(LPCTSTR lpsz)
{
    return lpsz == NULL || *lpsz == '\0';
}

// Reads a value of any type; FALSE when it is missing or cannot be read.
BOOL stat_QueryValue(HKEY hKey, LPCTSTR lpszEntry, DWORD& dwType, std::vector<BYTE>& data)
{
    // The value may change size between the two calls: try a few times.
    for (int nTry = 0; nTry < 4; ++nTry)
    {
        DWORD dwSize = 0;
        // With no buffer, this first call only reports the value's type and its size in bytes.
        LONG lResult = ::RegQueryValueExA(hKey, lpszEntry, NULL, &dwType, NULL, &dwSize);
        if (lResult != ERROR_SUCCESS)
            return FALSE;
        // One byte more than reported keeps data.data() non-null even for a zero-length value, so
        // the second call reads the value instead of only asking its size again.
        data.assign(dwSize + 1, 0);
        // dwGot starts at dwSize, so the spare byte is never offered to the call.
        DWORD dwGot = dwSize;
        lResult = ::RegQueryValueExA(hKey, lpszEntry, NULL, &dwType, data.data(), &dwGot);
        // The value counts only if it still fits; a value that grew in between ends with
        // ERROR_MORE_DATA instead.
        if (lResult == ERROR_SUCCESS && dwGot <= dwSize)
        {
            // Trims to the bytes actually written, which drops the spare byte.
            data.resize(dwGot);
            return TRUE;
        }
        // ERROR_MORE_DATA means the value grew between the two calls, so the loop measures it
        // again; any other error ends the read.
        if (lResult != ERROR_MORE_DATA)
            return FALSE;
    }
    // Four rounds that all found a growing value give up.
    return FALSE;
}

// Binary data in an .INI file: two letters 'A' to 'P' per byte.
CString stat_EncodeBinary(const BYTE* pData, UINT nBytes)
{
    CString str;
    for (UINT i = 0; i < nBytes; ++i)
    {
        // High nibble first: byte 0x3C gives 'A'+3 = 'D', then 'A'+12 = 'M', so "DM"; n bytes
        // become 2n letters.
        str += (char)('A' + (pData[i] >> 4));
        str += (char)('A' + (pData[i] & 0x0F));
    }
    return str;
}

BOOL stat_DecodeBinary(const CString& str, std::vector<BYTE>& data)
{
    int nLen = str.GetLength();
    // Each byte needs two letters, so an odd length cannot be decoded.
    if (nLen % 2 != 0)
        return FALSE;
    data.clear();
    for (int i = 0; i < nLen; i += 2)
    {
        int hi = str[i] - 'A';
        int lo = str[i + 1] - 'A';
        // Any letter outside 'A'..'P' fails the whole decode; the bytes already pushed stay in
        // data.
        if (hi < 0 || hi > 15 || lo < 0 || lo > 15)
            return FALSE;
        data.push_back((BYTE)((hi << 4) | lo));
    }
    return TRUE;
}
} // namespace

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    ::free((void*)m_pszRegistryKey);
    // NULL becomes "", so m_pszRegistryKey is non-NULL after any call and every Get/Write method
    // below takes its registry branch. With an empty key, GetAppRegistryKey returns NULL, so reads
    // give their defaults and writes fail.
    m_pszRegistryKey = stat_Dup(lpszRegistryKey != NULL ? lpszRegistryKey : "");
    ::free((void*)m_pszProfileName);
    // The profile name becomes a copy of the application name, so the registry path ends in that
    // name.
    m_pszProfileName = stat_Dup(m_pszAppName != NULL ? m_pszAppName : "");
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString strKey;
    strKey.LoadString(nIDRegistryKey);
    SetRegistryKey(strKey);
}

HKEY CWinApp::GetAppRegistryKey()
{
    // Either name empty means no registry location, so the call opens nothing.
    if (stat_IsEmpty(m_pszRegistryKey) || stat_IsEmpty(m_pszProfileName))
        return NULL;
    HKEY hSoftKey = NULL;
    HKEY hCompanyKey = NULL;
    HKEY hAppKey = NULL;
    DWORD dwDisposition = 0;
    // "Software" is only opened, never created. The company and profile keys below are created
    // when missing.
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ | KEY_WRITE, &hSoftKey) == ERROR_SUCCESS)
    {
        if (::RegCreateKeyExA(hSoftKey, m_pszRegistryKey, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                              NULL, &hCompanyKey, &dwDisposition) == ERROR_SUCCESS)
        {
            if (::RegCreateKeyExA(hCompanyKey, m_pszProfileName, 0, NULL, REG_OPTION_NON_VOLATILE,
                                  KEY_READ | KEY_WRITE, NULL, &hAppKey, &dwDisposition) != ERROR_SUCCESS)
                hAppKey = NULL;
            ::RegCloseKey(hCompanyKey);
        }
        ::RegCloseKey(hSoftKey);
    }
    // The intermediate handles are already closed; the caller owns this one and must close it with
    // RegCloseKey.
    return hAppKey;
}

// Each call reopens the whole chain from HKEY_CURRENT_USER and creates the section key if needed;
// the caller closes the returned handle.
HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection)
{
    if (stat_IsEmpty(lpszSection))
        return NULL;
    HKEY hAppKey = GetAppRegistryKey();
    if (hAppKey == NULL)
        return NULL;
    HKEY hSectionKey = NULL;
    DWORD dwDisposition = 0;
    if (::RegCreateKeyExA(hAppKey, lpszSection, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, NULL,
                          &hSectionKey, &dwDisposition) != ERROR_SUCCESS)
        hSectionKey = NULL;
    ::RegCloseKey(hAppKey);
    return hSectionKey;
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    if (stat_IsEmpty(lpszSection) || lpszEntry == NULL)
        return (UINT)nDefault;
    if (m_pszRegistryKey != NULL)
    {
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == NULL)
            return (UINT)nDefault;
        DWORD dwType = 0;
        std::vector<BYTE> data;
        UINT nValue = (UINT)nDefault;
        // Only a REG_DWORD of exactly four bytes is accepted; a string or a value of another size
        // yields nDefault.
        if (stat_QueryValue(hSecKey, lpszEntry, dwType, data) && dwType == REG_DWORD && data.size() == sizeof(DWORD))
        {
            DWORD dwValue;
            ::memcpy(&dwValue, data.data(), sizeof(dwValue));
            nValue = (UINT)dwValue;
        }
        ::RegCloseKey(hSecKey);
        return nValue;
    }
    // With no registry key set, m_pszProfileName names the .INI file.
    return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    if (stat_IsEmpty(lpszSection) || lpszEntry == NULL)
        return FALSE;
    if (m_pszRegistryKey != NULL)
    {
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == NULL)
            return FALSE;
        // A negative value is kept as its bit pattern: -1 is stored as 0xFFFFFFFF and
        // GetProfileInt returns it as that UINT.
        DWORD dwValue = (DWORD)nValue;
        LONG lResult = ::RegSetValueExA(hSecKey, lpszEntry, 0, REG_DWORD, (const BYTE*)&dwValue, sizeof(dwValue));
        ::RegCloseKey(hSecKey);
        return lResult == ERROR_SUCCESS;
    }
    CString strValue;
    strValue.Format("%d", nValue);
    return ::WritePrivateProfileStringA(lpszSection, lpszEntry, strValue, m_pszProfileName);
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    CString strDefault(lpszDefault);
    if (stat_IsEmpty(lpszSection) || lpszEntry == NULL)
        return strDefault;
    if (m_pszRegistryKey != NULL)
    {
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == NULL)
            return strDefault;
        DWORD dwType = 0;
        std::vector<BYTE> data;
        CString strValue = strDefault;
        // REG_EXPAND_SZ text is returned as stored, with its variables left in place.
        if (stat_QueryValue(hSecKey, lpszEntry, dwType, data) && (dwType == REG_SZ || dwType == REG_EXPAND_SZ))
        {
            // The stored text may lack its terminator; it ends at the first
            // zero or at the end of the data.
            size_t nLen = 0;
            // For data "ab\0" of size 3, nLen stops at 2; without a zero byte it runs to
            // data.size().
            while (nLen < data.size() && data[nLen] != 0)
                ++nLen;
            strValue = CString((LPCSTR)data.data(), (int)nLen);
        }
        ::RegCloseKey(hSecKey);
        return strValue;
    }
    // GetPrivateProfileString truncates silently: grow until it fits.
    for (DWORD nSize = 256; nSize <= 65536; nSize *= 4)
    {
        std::vector<char> buffer(nSize, '\0');
        DWORD nGot = ::GetPrivateProfileStringA(lpszSection, lpszEntry, strDefault, buffer.data(), nSize,
                                                m_pszProfileName);
        // A result of nSize - 1 marks truncated text, so only a shorter result is accepted. Text
        // too long for every size yields the default.
        if (nGot < nSize - 1)
            return CString(buffer.data(), (int)nGot);
    }
    return strDefault;
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    if (stat_IsEmpty(lpszSection))
        return FALSE;
    if (m_pszRegistryKey != NULL)
    {
        // A NULL entry deletes the section key with all its subkeys and values; a section that
        // does not exist still counts as success.
        if (lpszEntry == NULL)
        {
            // The whole section goes.
            HKEY hAppKey = GetAppRegistryKey();
            if (hAppKey == NULL)
                return FALSE;
            LONG lResult = ::RegDeleteTreeA(hAppKey, lpszSection);
            ::RegCloseKey(hAppKey);
            return lResult == ERROR_SUCCESS || lResult == ERROR_FILE_NOT_FOUND;
        }
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == NULL)
            return FALSE;
        LONG lResult;
        if (lpszValue == NULL)
        {
            lResult = ::RegDeleteValueA(hSecKey, lpszEntry);
            // Deleting an entry that does not exist counts as success.
            if (lResult == ERROR_FILE_NOT_FOUND)
                lResult = ERROR_SUCCESS;
        }
        else
        {
            // The stored size includes the terminating zero.
            lResult = ::RegSetValueExA(hSecKey, lpszEntry, 0, REG_SZ, (const BYTE*)lpszValue,
                                       (DWORD)::strlen(lpszValue) + 1);
        }
        ::RegCloseKey(hSecKey);
        return lResult == ERROR_SUCCESS;
    }
    return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes)
{
    if (ppData == NULL || pBytes == NULL)
        return FALSE;
    *ppData = NULL;
    *pBytes = 0;
    // The outputs are already reset here, so every FALSE leaves *ppData NULL and *pBytes 0.
    if (stat_IsEmpty(lpszSection) || lpszEntry == NULL)
        return FALSE;

    std::vector<BYTE> data;
    BOOL bFound = FALSE;
    if (m_pszRegistryKey != NULL)
    {
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == NULL)
            return FALSE;
        DWORD dwType = 0;
        bFound = stat_QueryValue(hSecKey, lpszEntry, dwType, data) && dwType == REG_BINARY;
        ::RegCloseKey(hSecKey);
    }
    else
    {
        CString str = GetProfileString(lpszSection, lpszEntry, NULL);
        // An empty string counts as not found, so zero bytes written to an .INI file read back as
        // FALSE. In the registry, an empty REG_BINARY reads back as TRUE with *pBytes 0.
        bFound = !str.IsEmpty() && stat_DecodeBinary(str, data);
    }
    if (!bFound)
        return FALSE;
    *pBytes = (UINT)data.size();
    *ppData = new BYTE[data.size() > 0 ? data.size() : 1];
    if (!data.empty())
        ::memcpy(*ppData, data.data(), data.size());
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes)
{
    // pData may be NULL only when nBytes is 0.
    if (stat_IsEmpty(lpszSection) || lpszEntry == NULL || (pData == NULL && nBytes != 0))
        return FALSE;
    if (m_pszRegistryKey != NULL)
    {
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == NULL)
            return FALSE;
        LONG lResult = ::RegSetValueExA(hSecKey, lpszEntry, 0, REG_BINARY, pData, nBytes);
        ::RegCloseKey(hSecKey);
        return lResult == ERROR_SUCCESS;
    }
    // In an .INI file the bytes are stored as the letter text that stat_DecodeBinary reads back.
    return WriteProfileString(lpszSection, lpszEntry, stat_EncodeBinary(pData, nBytes));
}
