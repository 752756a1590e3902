/*
 * Implements the registry wrapper: a key-owning object whose static helpers read typed values
 * through one checked two-step query, delete and copy key trees recursively, rename keys by a
 * system call or by copy-and-delete, and build the kit's key paths and version strings. Every
 * write, create and delete first asks ExtRegistryChangeAllowed, which lets an installed fault hook
 * refuse it and advances a step counter, so each registry change can be made to fail on purpose.
 * Helpers that open keys use local CExtRegistry objects, whose destructors close whatever is still
 * open on any early return.
 */
#include "resources/Registry.h"
#include "resources/RegistryArchiver.h"
#include "text/Mnemonic.h"

#include <string>
#include <vector>

CExtRegistry::~CExtRegistry()
{
    Close();
}

bool CExtRegistry::Open(HKEY hKeyParent, LPCTSTR lpszSubKey, REGSAM samDesired)
{
    // The previous key is closed even when the open then fails, so after a false result m_hKey is
    // NULL.
    Close();
    HKEY hKey = NULL;
    if (::RegOpenKeyExA(hKeyParent, lpszSubKey, 0, samDesired, &hKey) != ERROR_SUCCESS)
        return false;
    m_hKey = hKey;
    return true;
}

bool CExtRegistry::Create(HKEY hKeyParent, LPCTSTR lpszSubKey, REGSAM samDesired)
{
    Close();
    HKEY hKey = NULL;
    if (!ExtRegistryChangeAllowed())
        return false;
    if (::RegCreateKeyExA(hKeyParent, lpszSubKey, 0, NULL, REG_OPTION_NON_VOLATILE, samDesired, NULL, &hKey,
                          NULL) != ERROR_SUCCESS)
        return false;
    m_hKey = hKey;
    return true;
}

void CExtRegistry::Close()
{
    if (m_hKey != NULL)
    {
        ::RegCloseKey(m_hKey);
        m_hKey = NULL;
    }
}

bool CExtRegistry::SetString(LPCTSTR lpszName, const CString& strValue)
{
    if (m_hKey == NULL || !ExtRegistryChangeAllowed())
        return false;
    // The byte count includes the terminating zero: "abc" is stored as 4 bytes.
    return ::RegSetValueExA(m_hKey, lpszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(strValue.GetString()),
                            (DWORD)strValue.GetLength() + 1) == ERROR_SUCCESS;
}

bool CExtRegistry::SetDword(LPCTSTR lpszName, DWORD dwValue)
{
    if (m_hKey == NULL || !ExtRegistryChangeAllowed())
        return false;
    return ::RegSetValueExA(m_hKey, lpszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue),
                            sizeof(dwValue)) == ERROR_SUCCESS;
}

bool CExtRegistry::GetString(LPCTSTR lpszName, char* pBuffer, DWORD dwBufferSize) const
{
    if (m_hKey == NULL)
        return false;
    // A NULL sub-key makes ReadString read the open key itself.
    return ReadString(m_hKey, NULL, lpszName, pBuffer, dwBufferSize);
}

// Reads a value of one of the accepted types and at most dwBufferSize bytes:
// the type and size are checked first, so the buffer is left alone when the
// value does not qualify. *pdwSize receives the size read.
static bool stat_ReadValue(HKEY hKey, LPCTSTR lpszSubKey, LPCTSTR lpszValueName, BYTE* pBuffer, DWORD dwBufferSize,
                           bool (*pfnTypeAccepted)(DWORD), DWORD& dwSize)
{
    // This object owns only a sub-key opened here; when lpszSubKey is NULL the caller's hKey is
    // used and left open.
    CExtRegistry key;
    if (lpszSubKey != NULL)
    {
        if (!key.Open(hKey, lpszSubKey, KEY_READ))
            return false;
        hKey = key.m_hKey;
    }
    DWORD dwType = REG_NONE;
    dwSize = 0;
    // Size query without a buffer: dwSize gets the stored byte count, which is checked against the
    // buffer before anything is written into it.
    if (::RegQueryValueExA(hKey, lpszValueName, NULL, &dwType, NULL, &dwSize) != ERROR_SUCCESS)
        return false;
    if (!pfnTypeAccepted(dwType) || dwSize > dwBufferSize)
        return false;
    // An empty value succeeds without touching the buffer.
    if (dwSize == 0)
        return true;
    if (pBuffer == NULL)
        return false;
    // The value may have changed since it was measured: the second query is
    // limited to the buffer and its type is checked again.
    dwSize = dwBufferSize;
    if (::RegQueryValueExA(hKey, lpszValueName, NULL, &dwType, pBuffer, &dwSize) != ERROR_SUCCESS)
        return false;
    return pfnTypeAccepted(dwType) && dwSize <= dwBufferSize;
}

static bool stat_IsTextType(DWORD dwType)
{
    return dwType == REG_SZ || dwType == REG_EXPAND_SZ || dwType == REG_LINK || dwType == REG_MULTI_SZ;
}

static bool stat_IsBinaryType(DWORD dwType)
{
    return dwType == REG_BINARY;
}

bool CExtRegistry::ReadString(HKEY hKey, LPCTSTR lpszSubKey, LPCTSTR lpszValueName, char* pBuffer,
                              DWORD dwBufferSize)
{
    DWORD dwSize = 0;
    if (!stat_ReadValue(hKey, lpszSubKey, lpszValueName, reinterpret_cast<BYTE*>(pBuffer), dwBufferSize,
                        stat_IsTextType, dwSize))
        return false;
    // Stored texts need not carry their terminator; the caller's buffer must
    // always have one.
    if (dwSize > 0 && pBuffer[dwSize - 1] == '\0')
        return true;
    // Example: with a buffer of 8, a stored "abc" of 3 bytes gets pBuffer[3] = '\0'; 8 bytes
    // without a zero leave no room and fail.
    if (dwSize >= dwBufferSize)
        return false;
    pBuffer[dwSize] = '\0';
    return true;
}

bool CExtRegistry::ReadBinary(HKEY hKey, LPCTSTR lpszSubKey, LPCTSTR lpszValueName, BYTE* pBuffer,
                              DWORD dwBufferSize, DWORD* pdwSize)
{
    DWORD dwSize = 0;
    if (!stat_ReadValue(hKey, lpszSubKey, lpszValueName, pBuffer, dwBufferSize, stat_IsBinaryType, dwSize))
        return false;
    if (pdwSize != NULL)
        *pdwSize = dwSize;
    return true;
}

bool CExtRegistry::DeleteSubKeys(HKEY hKey)
{
    DWORD dwSubKeys = 0, dwMaxNameLen = 0;
    if (::RegQueryInfoKeyA(hKey, NULL, NULL, NULL, &dwSubKeys, &dwMaxNameLen, NULL, NULL, NULL, NULL, NULL, NULL) !=
        ERROR_SUCCESS)
        return false;
    if (dwSubKeys == 0)
        return true;
    // RegQueryInfoKeyA counts the longest sub-key name without its terminator, hence the extra
    // byte.
    std::vector<char> name((size_t)dwMaxNameLen + 1);
    // From the last index down, so that deleting does not shift the indices
    // still to be visited.
    for (DWORD i = dwSubKeys; i-- > 0;)
    {
        DWORD dwNameLen = (DWORD)name.size();
        if (::RegEnumKeyExA(hKey, i, name.data(), &dwNameLen, NULL, NULL, NULL, NULL) != ERROR_SUCCESS)
            return false;
        CExtRegistry sub;
        // Access enough to enumerate and delete beneath the sub-key at the next level down.
        if (!sub.Open(hKey, name.data(), KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE))
            return false;
        if (!DeleteSubKeys(sub.m_hKey))
            return false;
        // Closed before the delete, so this object keeps no handle on the removed key.
        sub.Close();
        if (!ExtRegistryChangeAllowed() || ::RegDeleteKeyA(hKey, name.data()) != ERROR_SUCCESS)
            return false;
    }
    return true;
}

bool CExtRegistry::DeleteValueOrKey(HKEY hKey, LPCTSTR lpszSubKey, LPCTSTR lpszValueName)
{
    CExtRegistry key;
    HKEY hTarget = hKey;
    if (lpszSubKey != NULL)
    {
        if (!key.Open(hKey, lpszSubKey, KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE))
            return false;
        hTarget = key.m_hKey;
    }
    if (lpszValueName != NULL)
        return ExtRegistryChangeAllowed() && ::RegDeleteValueA(hTarget, lpszValueName) == ERROR_SUCCESS;
    // The key is emptied of sub-keys first, as RegDeleteKeyA removes only keys without sub-keys.
    if (!DeleteSubKeys(hTarget))
        return false;
    if (lpszSubKey == NULL)
        return true;
    // Closed first, so no handle of this object stays on the key being deleted.
    key.Close();
    return ExtRegistryChangeAllowed() && ::RegDeleteKeyA(hKey, lpszSubKey) == ERROR_SUCCESS;
}

bool CExtRegistry::CopyKeyTree(HKEY hKeySrc, HKEY hKeyDst)
{
    DWORD dwSubKeys = 0, dwMaxSubKeyLen = 0, dwValues = 0, dwMaxValueNameLen = 0, dwMaxValueLen = 0;
    if (::RegQueryInfoKeyA(hKeySrc, NULL, NULL, NULL, &dwSubKeys, &dwMaxSubKeyLen, NULL, &dwValues,
                           &dwMaxValueNameLen, &dwMaxValueLen, NULL, NULL) != ERROR_SUCCESS)
        return false;

    // Buffers are sized once from the source's maxima; the extra byte leaves room for a name's
    // terminator and keeps the data buffer non-empty when the longest value is empty.
    std::vector<char> name((size_t)dwMaxValueNameLen + 1);
    std::vector<BYTE> data((size_t)dwMaxValueLen + 1);
    for (DWORD i = 0; i < dwValues; ++i)
    {
        DWORD dwNameLen = (DWORD)name.size();
        DWORD dwDataLen = (DWORD)data.size();
        DWORD dwType = REG_NONE;
        // Each value is copied with its own type and byte count, so text and binary values pass
        // through unchanged.
        if (::RegEnumValueA(hKeySrc, i, name.data(), &dwNameLen, NULL, &dwType, data.data(), &dwDataLen) !=
            ERROR_SUCCESS)
            return false;
        if (!ExtRegistryChangeAllowed() ||
            ::RegSetValueExA(hKeyDst, name.data(), 0, dwType, data.data(), dwDataLen) != ERROR_SUCCESS)
            return false;
    }

    // The same buffer is reused, resized for the longest sub-key name.
    name.assign((size_t)dwMaxSubKeyLen + 1, '\0');
    for (DWORD i = 0; i < dwSubKeys; ++i)
    {
        DWORD dwNameLen = (DWORD)name.size();
        if (::RegEnumKeyExA(hKeySrc, i, name.data(), &dwNameLen, NULL, NULL, NULL, NULL) != ERROR_SUCCESS)
            return false;
        CExtRegistry src, dst;
        // Create also opens an existing sub-key of the target, so copying into a non-empty tree
        // merges, with source values replacing same-named ones.
        if (!src.Open(hKeySrc, name.data(), KEY_READ) || !dst.Create(hKeyDst, name.data(), KEY_ALL_ACCESS))
            return false;
        if (!CopyKeyTree(src.m_hKey, dst.m_hKey))
            return false;
    }
    return true;
}

bool CExtRegistry::KeyExists(HKEY hKeyParent, LPCTSTR lpszSubKey)
{
    CExtRegistry key;
    return key.Open(hKeyParent, lpszSubKey, KEY_QUERY_VALUE);
}

// RegRenameKey takes UTF-16 names only and is missing from older systems, so
// it is looked up at run time.
typedef LONG(WINAPI* PFN_REG_RENAME_KEY)(HKEY, LPCWSTR, LPCWSTR);

static PFN_REG_RENAME_KEY stat_GetRegRenameKey()
{
    static PFN_REG_RENAME_KEY s_pfn = []() -> PFN_REG_RENAME_KEY {
        HMODULE hModule = ::GetModuleHandleA("advapi32.dll");
        if (hModule == NULL)
            return NULL;
        return reinterpret_cast<PFN_REG_RENAME_KEY>(
            reinterpret_cast<void*>(::GetProcAddress(hModule, "RegRenameKey")));
    }();
    return s_pfn;
}

static std::wstring stat_Widen(LPCSTR lpsz)
{
    // The first call measures, terminator included; a failed conversion yields an empty text,
    // which MoveKey takes as reason to copy instead of rename.
    int nLen = ::MultiByteToWideChar(CP_ACP, 0, lpsz, -1, NULL, 0);
    if (nLen <= 0)
        return std::wstring();
    std::wstring str((size_t)nLen, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, lpsz, -1, &str[0], nLen);
    // Drops the terminator that nLen counted.
    str.resize((size_t)nLen - 1);
    return str;
}

bool CExtRegistry::MoveKey(HKEY hKeyParent, LPCTSTR lpszFrom, LPCTSTR lpszTo, bool bAllowRename, bool* pbSourceLeft)
{
    if (pbSourceLeft != NULL)
        *pbSourceLeft = false;
    if (lpszFrom == NULL || lpszTo == NULL || *lpszFrom == '\0' || *lpszTo == '\0')
        return false;
    // Checked up front so that neither the rename nor the copy writes into an existing target.
    if (KeyExists(hKeyParent, lpszTo))
        return false;

    // stat_GetRegRenameKey looks the function up once per process; NULL leads straight to copying.
    PFN_REG_RENAME_KEY pfnRename = bAllowRename ? stat_GetRegRenameKey() : NULL;
    if (pfnRename != NULL)
    {
        std::wstring strFrom = stat_Widen(lpszFrom), strTo = stat_Widen(lpszTo);
        if (!strFrom.empty() && !strTo.empty() && ExtRegistryChangeAllowed() &&
            pfnRename(hKeyParent, strFrom.c_str(), strTo.c_str()) == ERROR_SUCCESS)
            return true;
        // Not supported here, or refused: copying may still work.
    }

    CExtRegistry src, dst;
    if (!src.Open(hKeyParent, lpszFrom, KEY_READ))
        return false;
    DWORD dwDisposition = 0;
    HKEY hKeyDst = NULL;
    if (!ExtRegistryChangeAllowed() ||
        ::RegCreateKeyExA(hKeyParent, lpszTo, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, NULL, &hKeyDst,
                          &dwDisposition) != ERROR_SUCCESS)
        return false;
    dst.m_hKey = hKeyDst;
    // dst's destructor still closes the handle of a key found existing, which is then left as it
    // was.
    if (dwDisposition != REG_CREATED_NEW_KEY)
        return false; // appeared in the meantime: not ours to fill or remove
    if (!CopyKeyTree(src.m_hKey, dst.m_hKey))
    {
        // The source is untouched; the partial copy goes.
        dst.Close();
        DeleteValueOrKey(hKeyParent, lpszTo);
        return false;
    }
    src.Close();
    dst.Close();
    // From here the target is the one complete copy: removing the source
    // may stop part-way and leave it damaged, so the target is never undone.
    if (!DeleteValueOrKey(hKeyParent, lpszFrom) && pbSourceLeft != NULL)
        *pbSourceLeft = KeyExists(hKeyParent, lpszFrom);
    return true;
}

CString& CExtRegistry::BuildKeyPath(CString& strOut, LPCTSTR lpszLast, LPCTSTR lpszPart3, LPCTSTR lpszPart1,
                                    LPCTSTR lpszPart2)
{
    // A null part formats as an empty text, leaving two separators side by side in the path.
    auto text = [](LPCTSTR lpsz) { return lpsz != NULL ? lpsz : ""; };
    // Example: ("CommandManager", "P", "App", "Prof") gives "Software\App\Prof\<two fixed
    // parts>\P\CommandManager"; note that lpszLast comes first among the arguments.
    strOut.Format("Software\\%s\\%s\\%s\\%s\\%s\\%s", text(lpszPart1), text(lpszPart2), "Quarvel", "Profiles",
                  text(lpszPart3), text(lpszLast));
    // Characters that have no place in a key name, coming from profile or
    // application names, are neutralised.
    static const char s_chBad[] = {'\r', '\t', '\n', '?', '*'};
    for (char ch : s_chBad)
        ReplaceChars(strOut, ch, '_');
    return strOut;
}

CString& CExtRegistry::BuildCommandManagerKeyPath(CString& strOut, LPCTSTR lpszPart1, LPCTSTR lpszPart2,
                                                  LPCTSTR lpszPart3)
{
    // The arguments are reordered: lpszPart3 goes second, as BuildKeyPath's lpszPart3.
    return BuildKeyPath(strOut, "CommandManager", lpszPart3, lpszPart1, lpszPart2);
}

int CExtRegistry::ReplaceChars(CString& str, char chFrom, char chTo, UINT nCodePage)
{
    if (chFrom == chTo)
        return 0;
    int nCount = 0;
    // A character at a time (UTF-8 and double-byte code pages): a byte inside
    // a longer character is never replaced, only characters of one byte.
    const LPCSTR pBegin = str.GetString();
    // Offsets are collected first and written afterwards, so the text is not changed while
    // pointers into its buffer are in use.
    std::vector<int> arrHits;
    for (LPCSTR p = pBegin; *p != '\0';)
    {
        const LPCSTR pNext = CExtMnemonic::NextChar(p, nCodePage);
        // pNext == p + 1 marks a one-byte character; a trail byte of a double-byte character that
        // happens to equal chFrom is stepped over with its lead byte.
        if (pNext == p + 1 && *p == chFrom)
            arrHits.push_back((int)(p - pBegin));
        p = pNext;
    }
    for (int i : arrHits)
    {
        str.SetAt(i, chTo);
        ++nCount;
    }
    return nCount;
}

// The version is worked out once, under a lock of its own that is itself
// made on first use, so concurrent first callers agree on one value.
namespace
{
struct CVersionLock
{
    CRITICAL_SECTION m_cs;
    CVersionLock() { ::InitializeCriticalSection(&m_cs); }
    ~CVersionLock() { ::DeleteCriticalSection(&m_cs); }
};
} // namespace

DWORD CExtRegistry::GetLibraryVersion(bool bShortForm)
{
    static CVersionLock s_lock;
    static DWORD s_dwVersion = 0;
    ::EnterCriticalSection(&s_lock.m_cs);
    // Zero stands for not yet computed; the packed value is never zero.
    if (s_dwVersion == 0)
    {
        const DWORD dwMajor = 2, dwMinor = 8, dwRelease = 5, dwBuild = 0;
        // (2 << 24) | (8 << 16) | (5 << 8) | 0 = 0x02080500.
        s_dwVersion = (dwMajor << 24) | (dwMinor << 16) | (dwRelease << 8) | dwBuild;
    }
    const DWORD dwVersion = s_dwVersion;
    ::LeaveCriticalSection(&s_lock.m_cs);
    // The short form shifts out release and build: 0x02080500 >> 16 = 0x0208.
    return bShortForm ? (dwVersion >> 16) : dwVersion;
}

CString& CExtRegistry::FormatVersion(CString& strOut, char chSeparator)
{
    const DWORD dwVersion = GetLibraryVersion();
    strOut.Format("%d%c%d%c%d%c%d", (int)((dwVersion >> 24) & 0xFF), chSeparator, (int)((dwVersion >> 16) & 0xFF),
                  chSeparator, (int)((dwVersion >> 8) & 0xFF), chSeparator, (int)(dwVersion & 0xFF));
    return strOut;
}

CString& CExtRegistry::FormatVersionDotted(CString& strOut)
{
    return FormatVersion(strOut, '.');
}
