#include "resources/RegistryArchiver.h"
#include "text/TextCut.h"

#include "Exceptions.h"
#include "File.h"

#include <cstdio>
#include <vector>

PFN_REGISTRY_ARCHIVER_FAULT g_pfnRegistryArchiverFault = NULL;
bool g_bRegistryArchiverMoveByCopy = false;

namespace
{
UINT g_nRegistryArchiverStep = 0;
} // namespace

bool ExtRegistryChangeAllowed()
{
    return g_pfnRegistryArchiverFault == NULL || g_pfnRegistryArchiverFault(g_nRegistryArchiverStep++);
}

CExtIntegrityCheckSum::CExtIntegrityCheckSum() : m_nPos(0)
{
    for (DWORD& dwAcc : m_arrAcc)
        dwAcc = 0;
}

void CExtIntegrityCheckSum::Update(const BYTE* pData, size_t nLength)
{
    for (size_t i = 0; i < nLength; ++i)
    {
        DWORD dwAcc = (m_arrAcc[m_nPos] << 4) + pData[i];
        const DWORD dwHigh = dwAcc & 0xF0000000u;
        if (dwHigh != 0)
            dwAcc = dwAcc ^ (dwHigh >> 24) ^ dwHigh;
        m_arrAcc[m_nPos] = dwAcc;
        m_nPos = (m_nPos + 1) % 4;
    }
}

CString& CExtIntegrityCheckSum::Format(CString& strOut) const
{
    strOut.Empty();
    for (int i = 0; i < 4; ++i)
    {
        const DWORD dwAcc = m_arrAcc[i];
        if (i > 0)
            strOut += ' ';
        strOut.AppendFormat("%02X %02X %02X %02X", (unsigned)((dwAcc >> 24) & 0xFF), (unsigned)((dwAcc >> 16) & 0xFF),
                            (unsigned)((dwAcc >> 8) & 0xFF), (unsigned)(dwAcc & 0xFF));
    }
    return strOut;
}

namespace
{
const DWORD s_nLineSize = 16;
const DWORD s_nBlockSize = 128;
const DWORD s_nFormatRevision = 0;

const char s_szDataSize[] = "data_size";
const char s_szDataIntegrity[] = "data_integrity";
const char s_szDataGenerator[] = "data_generator";
const char s_szLibraryVersion[] = "library_version";
const char s_szDataLineSize[] = "data_line_size";
const char s_szDataBlockSize[] = "data_block_size";
const char s_szDataFormatRevision[] = "data_fmt_rev";

void stat_BlockName(char (&sz)[32], DWORD nLine)
{
    std::snprintf(sz, sizeof(sz), "block_0x%08lX", (unsigned long)(nLine / s_nBlockSize));
}

void stat_LineName(char (&sz)[32], DWORD nLine)
{
    std::snprintf(sz, sizeof(sz), "data_0x%08lX", (unsigned long)nLine);
}

// Removes a key (with its sub-keys) when the scope ends, unless released:
// whatever way a save leaves, its half-written key does not stay behind.
class CKeyRemover
{
public:
    CKeyRemover(HKEY hKeyParent, const CString& strName) : m_hKeyParent(hKeyParent), m_strName(strName) {}
    ~CKeyRemover()
    {
        if (m_bArmed)
            CExtRegistry::DeleteValueOrKey(m_hKeyParent, m_strName);
    }
    void Release() { m_bArmed = false; }

private:
    HKEY m_hKeyParent;
    CString m_strName;
    bool m_bArmed = true;
};

// A name beside strName for a key of the save's own, kept within the
// registry's limit of 255 characters for a key name (counted in bytes, which
// are never fewer than the characters; the cut keeps characters whole).
CString stat_SiblingName(const CString& strName, LPCTSTR lpszSuffix)
{
    const int nRoom = 255 - CString::StringLength(lpszSuffix);
    return ExtTextCut(strName, nRoom) + lpszSuffix;
}

// The key of a stream and the two keys a save makes beside it: the new
// stream is written to "<name>~new" and the old one is moved aside to
// "<name>~old" while the new one takes its place.
struct STREAM_KEYS_t
{
    CExtRegistry keyParent;
    HKEY hKeyParent = NULL;
    CString strName, strNew, strOld;
};

bool stat_OpenStreamKeys(LPCTSTR lpszKeyPath, HKEY hKeyRoot, bool bCreate, STREAM_KEYS_t& keys)
{
    if (lpszKeyPath == NULL || *lpszKeyPath == '\0')
        return false;
    const CString strKeyPath(lpszKeyPath);
    const int nSlash = strKeyPath.ReverseFind('\\');
    keys.strName = strKeyPath.Mid(nSlash + 1);
    if (keys.strName.IsEmpty() || nSlash == 0)
        return false; // a path ending or starting with a separator names no key
    keys.strNew = stat_SiblingName(keys.strName, "~new");
    keys.strOld = stat_SiblingName(keys.strName, "~old");
    keys.hKeyParent = hKeyRoot;
    if (nSlash < 0)
        return true;
    const CString strParent = strKeyPath.Left(nSlash);
    if (bCreate ? !keys.keyParent.Create(hKeyRoot, strParent, KEY_ALL_ACCESS)
                : !keys.keyParent.Open(hKeyRoot, strParent, KEY_READ))
        return false;
    keys.hKeyParent = keys.keyParent.m_hKey;
    return true;
}

// Reads up to nCount bytes, fewer only at the end of the file.
UINT stat_ReadFull(CFile& file, BYTE* pBuffer, UINT nCount)
{
    UINT nDone = 0;
    while (nDone < nCount)
    {
        const UINT nRead = file.Read(pBuffer + nDone, nCount - nDone);
        if (nRead == 0)
            break;
        nDone += nRead;
    }
    return nDone;
}

// Writes the whole stream of file, in the archiver's format, into key (a new,
// empty key).
bool stat_WriteStream(CFile& file, CExtRegistry& key)
{
    file.SeekToBegin();
    const ULONGLONG nLength = file.GetLength();
    if (nLength > 0xFFFFFFFFull)
        return false; // does not fit "data_size"

    if (!key.SetDword(s_szDataSize, (DWORD)nLength))
        return false;

    CExtIntegrityCheckSum checkSum;
    CExtRegistry keyBlock;
    DWORD nOpenBlock = 0xFFFFFFFFu;
    ULONGLONG nWritten = 0;
    BYTE line[s_nLineSize];
    for (DWORD nLine = 0;; ++nLine)
    {
        const UINT nRead = stat_ReadFull(file, line, s_nLineSize);
        if (nRead == 0)
            break;
        nWritten += nRead;
        if (nWritten > nLength)
            return false; // the file grew while it was being saved

        char szName[32];
        if (nLine / s_nBlockSize != nOpenBlock)
        {
            stat_BlockName(szName, nLine);
            if (!keyBlock.Create(key.m_hKey, szName, KEY_ALL_ACCESS))
                return false;
            nOpenBlock = nLine / s_nBlockSize;
        }
        stat_LineName(szName, nLine);
        if (!ExtRegistryChangeAllowed() ||
            ::RegSetValueExA(keyBlock.m_hKey, szName, 0, REG_BINARY, line, nRead) != ERROR_SUCCESS)
            return false;
        checkSum.Update(line, nRead);
    }
    if (nWritten != nLength)
        return false; // the file ended early

    CString strCheckSum, strGenerator, strVersion, strLibrary;
    checkSum.Format(strCheckSum);
    strGenerator.Format("Quarvel registry archiver rev. %d", (int)s_nFormatRevision);
    strLibrary.Format("Quarvel v. %s", CExtRegistry::FormatVersionDotted(strVersion).GetString());
    return key.SetString(s_szDataIntegrity, strCheckSum) && key.SetString(s_szDataGenerator, strGenerator) &&
           key.SetString(s_szLibraryVersion, strLibrary) && key.SetDword(s_szDataLineSize, s_nLineSize) &&
           key.SetDword(s_szDataBlockSize, s_nBlockSize) && key.SetDword(s_szDataFormatRevision, s_nFormatRevision);
}

bool stat_LineExists(HKEY hKeyStream, DWORD nLine)
{
    char szName[32];
    stat_BlockName(szName, nLine);
    CExtRegistry keyBlock;
    if (!keyBlock.Open(hKeyStream, szName, KEY_QUERY_VALUE))
        return false;
    stat_LineName(szName, nLine);
    return ::RegQueryValueExA(keyBlock.m_hKey, szName, NULL, NULL, NULL, NULL) == ERROR_SUCCESS;
}

// Reads and checks the whole stream stored under the key lpszName of
// hKeyParent into bytes. False, with bytes in no particular state, when the
// key is missing or does not hold one complete stream: "data_size" missing
// or not a DWORD, a line missing or of the wrong length or type, a line
// beyond the last one, or a checksum that does not match.
bool stat_ReadStream(HKEY hKeyParent, LPCTSTR lpszName, std::vector<BYTE>& bytes)
{
    bytes.clear();
    CExtRegistry key;
    if (!key.Open(hKeyParent, lpszName, KEY_READ))
        return false;

    DWORD dwType = REG_NONE, dwSize = 0, cbSize = sizeof(dwSize);
    if (::RegQueryValueExA(key.m_hKey, s_szDataSize, NULL, &dwType, reinterpret_cast<BYTE*>(&dwSize), &cbSize) !=
            ERROR_SUCCESS ||
        dwType != REG_DWORD || cbSize != sizeof(dwSize))
        return false;
    // Nothing may be stored beyond the last line that "data_size" implies:
    // a "data_size" cut short is then noticed even where the checksum cannot
    // tell (a stream of zero bytes checksums to zero whatever its length).
    if (dwSize == 0)
        return !stat_LineExists(key.m_hKey, 0);

    // Line by line: a "data_size" far beyond the stored lines fails at the
    // first missing line, with nothing reserved for it up front.
    CExtIntegrityCheckSum checkSum;
    CExtRegistry keyBlock;
    DWORD nOpenBlock = 0xFFFFFFFFu;
    DWORD dwRead = 0;
    DWORD nLine = 0;
    BYTE line[s_nLineSize];
    for (; dwRead < dwSize; ++nLine)
    {
        const DWORD dwChunk = dwSize - dwRead < s_nLineSize ? dwSize - dwRead : s_nLineSize;
        char szName[32];
        if (nLine / s_nBlockSize != nOpenBlock)
        {
            stat_BlockName(szName, nLine);
            if (!keyBlock.Open(key.m_hKey, szName, KEY_READ))
                return false;
            nOpenBlock = nLine / s_nBlockSize;
        }
        // Every line holds exactly the bytes expected of it, as REG_BINARY:
        // one query into a buffer of that size refuses a longer value
        // (ERROR_MORE_DATA), and a shorter one is refused by its length.
        stat_LineName(szName, nLine);
        DWORD dwLineType = REG_NONE, dwGot = dwChunk;
        if (::RegQueryValueExA(keyBlock.m_hKey, szName, NULL, &dwLineType, line, &dwGot) != ERROR_SUCCESS ||
            dwLineType != REG_BINARY || dwGot != dwChunk)
            return false;
        checkSum.Update(line, dwChunk);
        bytes.insert(bytes.end(), line, line + dwChunk);
        dwRead += dwChunk;
    }
    if (stat_LineExists(key.m_hKey, nLine))
        return false;

    CString strCheckSum;
    checkSum.Format(strCheckSum);
    std::vector<char> stored((size_t)strCheckSum.GetLength() + 1);
    if (!key.GetString(s_szDataIntegrity, stored.data(), (DWORD)stored.size()))
        return false;
    return strCheckSum.Compare(stored.data()) == 0;
}

// Moves a key for a save (renaming unless the tests ask for the copy path)
// and removes what a copying move could not remove of its source.
bool stat_MoveForSave(HKEY hKeyParent, const CString& strFrom, const CString& strTo)
{
    bool bSourceLeft = false;
    if (!CExtRegistry::MoveKey(hKeyParent, strFrom, strTo, !g_bRegistryArchiverMoveByCopy, &bSourceLeft))
        return false;
    // A remainder of the source is a damaged copy of what strTo now holds.
    return !bSourceLeft || CExtRegistry::DeleteValueOrKey(hKeyParent, strFrom);
}

// Settles what an interrupted save left: of the stream key, "<name>~new"
// and "<name>~old", the first that holds a complete stream (the order in
// which loading tries them) becomes the stream key and the others go.
// Until it has moved, the good copy is never touched, so an interruption
// here leaves it for the next load and the next save. True when only the
// stream key (or nothing) is left.
bool stat_SettleLeftovers(STREAM_KEYS_t& keys)
{
    const CString* const names[] = {&keys.strName, &keys.strNew, &keys.strOld};
    const CString* pGood = NULL;
    std::vector<BYTE> bytes;
    for (const CString* pName : names)
        if (pGood == NULL && stat_ReadStream(keys.hKeyParent, *pName, bytes))
            pGood = pName;
    for (const CString* pName : names)
        if (pName != pGood && CExtRegistry::KeyExists(keys.hKeyParent, *pName) &&
            !CExtRegistry::DeleteValueOrKey(keys.hKeyParent, *pName))
            return false;
    return pGood == NULL || pGood == &keys.strName || stat_MoveForSave(keys.hKeyParent, *pGood, keys.strName);
}

// A save never destroys the only complete stream. Deleting the old key first
// and writing the new one in its place would lose both when the save fails
// half-way (the registry refuses a write, the source file throws, the
// process ends). So the new stream is written to "<name>~new"; only when it
// is complete is the old key moved aside to "<name>~old", the new one moved
// to "<name>", and the old one removed. When the second move fails the first
// is undone. Loading tries "<name>", then "<name>~new", then "<name>~old",
// and takes the first complete stream, so at every step some complete
// stream, the old or the new, is found; the next save first settles what an
// interrupted one left (stat_SettleLeftovers).
bool stat_SaveStream(CFile& file, LPCTSTR lpszKeyPath, HKEY hKeyRoot)
{
    STREAM_KEYS_t keys;
    if (!stat_OpenStreamKeys(lpszKeyPath, hKeyRoot, true, keys))
        return false;
    const HKEY hKeyParent = keys.hKeyParent;
    if ((CExtRegistry::KeyExists(hKeyParent, keys.strNew) || CExtRegistry::KeyExists(hKeyParent, keys.strOld)) &&
        !stat_SettleLeftovers(keys))
        return false;

    {
        // A partial new stream goes whatever way the writing ends; a
        // complete one stays until it is in place (it may be the only
        // complete stream once the old key has started to move).
        CKeyRemover removeNew(hKeyParent, keys.strNew);
        CExtRegistry keyNew;
        if (!keyNew.Create(hKeyParent, keys.strNew, KEY_ALL_ACCESS))
            return false;
        if (!stat_WriteStream(file, keyNew))
            return false;
        removeNew.Release();
    }

    const bool bHadOld = CExtRegistry::KeyExists(hKeyParent, keys.strName);
    // A failed move leaves its source whole, and a move that could not
    // remove all of its source leaves a complete target: either way the old
    // stream is still complete somewhere, and the new one can go.
    if (bHadOld && !stat_MoveForSave(hKeyParent, keys.strName, keys.strOld))
    {
        CExtRegistry::DeleteValueOrKey(hKeyParent, keys.strNew);
        return false;
    }
    bool bNewLeft = false;
    if (!CExtRegistry::MoveKey(hKeyParent, keys.strNew, keys.strName, !g_bRegistryArchiverMoveByCopy, &bNewLeft))
    {
        // The old stream goes back where loading looks first; only then is
        // the new one, still whole, given up.
        if (bHadOld && !CExtRegistry::KeyExists(hKeyParent, keys.strName) &&
            stat_MoveForSave(hKeyParent, keys.strOld, keys.strName))
            CExtRegistry::DeleteValueOrKey(hKeyParent, keys.strNew);
        return false;
    }
    // Leftovers from here on are settled by the next save.
    if (bNewLeft)
        CExtRegistry::DeleteValueOrKey(hKeyParent, keys.strNew);
    if (bHadOld)
        CExtRegistry::DeleteValueOrKey(hKeyParent, keys.strOld);
    return true;
}

bool stat_LoadStream(CFile& file, LPCTSTR lpszKeyPath, HKEY hKeyRoot)
{
    STREAM_KEYS_t keys;
    if (!stat_OpenStreamKeys(lpszKeyPath, hKeyRoot, false, keys))
        return false;
    std::vector<BYTE> bytes;
    for (const CString* pName : {&keys.strName, &keys.strNew, &keys.strOld})
    {
        if (!stat_ReadStream(keys.hKeyParent, *pName, bytes))
            continue;
        if (!bytes.empty())
            file.Write(bytes.data(), (UINT)bytes.size());
        file.SeekToBegin();
        return true;
    }
    return false;
}

// Runs one archiver operation with the failure rules of both: a false result
// becomes CUserException* when bThrow is set; an exception of the file is
// passed on when bThrow is set and turned into false otherwise.
template <class Operation>
bool stat_Run(Operation operation, bool bThrow)
{
    bool bResult = false;
    try
    {
        bResult = operation();
    }
    catch (CException* pException)
    {
        if (bThrow)
            throw;
        pException->Delete();
        return false;
    }
    if (!bResult && bThrow)
        AfxThrowUserException();
    return bResult;
}
} // namespace

bool CExtRegistry::SaveStream(CFile& file, LPCTSTR lpszKeyPath, HKEY hKeyRoot, bool bThrow)
{
    g_nRegistryArchiverStep = 0;
    return stat_Run([&]() { return stat_SaveStream(file, lpszKeyPath, hKeyRoot); }, bThrow);
}

bool CExtRegistry::LoadStream(CFile& file, LPCTSTR lpszKeyPath, HKEY hKeyRoot, bool bThrow)
{
    return stat_Run([&]() { return stat_LoadStream(file, lpszKeyPath, hKeyRoot); }, bThrow);
}
