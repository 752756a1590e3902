#include "resources/RegistryArchiver.h"

#include "Exceptions.h"
#include "File.h"

#include <cstdio>
#include <vector>

PFN_REGISTRY_ARCHIVER_FAULT g_pfnRegistryArchiverFault = NULL;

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

// Numbers the registry changes of one save and lets the test hook refuse one.
class CSaveSteps
{
public:
    bool Allow() { return g_pfnRegistryArchiverFault == NULL || g_pfnRegistryArchiverFault(m_nStep++); }

private:
    UINT m_nStep = 0;
};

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
// registry's limit of 255 characters for a key name.
CString stat_SiblingName(const CString& strName, LPCTSTR lpszSuffix)
{
    const int nRoom = 255 - CString::StringLength(lpszSuffix);
    return (strName.GetLength() > nRoom ? strName.Left(nRoom) : strName) + lpszSuffix;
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
bool stat_WriteStream(CFile& file, CExtRegistry& key, CSaveSteps& steps)
{
    file.SeekToBegin();
    const ULONGLONG nLength = file.GetLength();
    if (nLength > 0xFFFFFFFFull)
        return false; // does not fit "data_size"

    if (!steps.Allow() || !key.SetDword(s_szDataSize, (DWORD)nLength))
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
            if (!steps.Allow() || !keyBlock.Create(key.m_hKey, szName, KEY_ALL_ACCESS))
                return false;
            nOpenBlock = nLine / s_nBlockSize;
        }
        stat_LineName(szName, nLine);
        if (!steps.Allow() || ::RegSetValueExA(keyBlock.m_hKey, szName, 0, REG_BINARY, line, nRead) != ERROR_SUCCESS)
            return false;
        checkSum.Update(line, nRead);
    }
    if (nWritten != nLength)
        return false; // the file ended early

    CString strCheckSum, strGenerator, strVersion, strLibrary;
    checkSum.Format(strCheckSum);
    strGenerator.Format("Quarvel registry archiver rev. %d", (int)s_nFormatRevision);
    strLibrary.Format("Quarvel v. %s", CExtRegistry::FormatVersionDotted(strVersion).GetString());
    return steps.Allow() && key.SetString(s_szDataIntegrity, strCheckSum) && steps.Allow() &&
           key.SetString(s_szDataGenerator, strGenerator) && steps.Allow() &&
           key.SetString(s_szLibraryVersion, strLibrary) && steps.Allow() &&
           key.SetDword(s_szDataLineSize, s_nLineSize) && steps.Allow() &&
           key.SetDword(s_szDataBlockSize, s_nBlockSize) && steps.Allow() &&
           key.SetDword(s_szDataFormatRevision, s_nFormatRevision);
}

// A save never destroys the stream stored before until the new one is
// complete. Deleting the old key first and writing the new one in its place
// would lose both when the save fails half-way (the registry refuses a
// write, the source file throws, the process ends), and the next start would
// find a key it cannot load. So the new stream is written to a sibling key
// "<name>~new"; only when it is complete is the old key moved aside to
// "<name>~old", the new one moved to "<name>", and the old one removed. When
// the second move fails the first is undone. Anything the save made of its
// own is removed on the way out; a leftover of an interrupted process is
// removed by the next save of the same key, which replaces it anyway. (Only a
// process ending between the two moves leaves no "<name>" to load, until the
// next save.)
bool stat_SaveStream(CFile& file, LPCTSTR lpszKeyPath, HKEY hKeyRoot)
{
    if (lpszKeyPath == NULL || *lpszKeyPath == '\0')
        return false;
    const CString strKeyPath(lpszKeyPath);
    const int nSlash = strKeyPath.ReverseFind('\\');
    const CString strName = strKeyPath.Mid(nSlash + 1);
    if (strName.IsEmpty())
        return false;

    if (nSlash == 0)
        return false; // a path starting with a separator names no key

    CSaveSteps steps;
    CExtRegistry keyParent;
    HKEY hKeyParent = hKeyRoot;
    if (nSlash > 0)
    {
        if (!keyParent.Create(hKeyRoot, strKeyPath.Left(nSlash), KEY_ALL_ACCESS))
            return false;
        hKeyParent = keyParent.m_hKey;
    }

    const CString strNew = stat_SiblingName(strName, "~new");
    const CString strOld = stat_SiblingName(strName, "~old");
    CExtRegistry::DeleteValueOrKey(hKeyParent, strNew);
    CExtRegistry::DeleteValueOrKey(hKeyParent, strOld);

    {
        CKeyRemover removeNew(hKeyParent, strNew);
        CExtRegistry keyNew;
        if (!steps.Allow() || !keyNew.Create(hKeyParent, strNew, KEY_ALL_ACCESS))
            return false;
        if (!stat_WriteStream(file, keyNew, steps))
            return false;
        keyNew.Close();

        const bool bHadOld = CExtRegistry::KeyExists(hKeyParent, strName);
        if (bHadOld && (!steps.Allow() || !CExtRegistry::MoveKey(hKeyParent, strName, strOld)))
            return false;
        if (!steps.Allow() || !CExtRegistry::MoveKey(hKeyParent, strNew, strName))
        {
            if (bHadOld)
                CExtRegistry::MoveKey(hKeyParent, strOld, strName);
            return false;
        }
        removeNew.Release();
    }
    CExtRegistry::DeleteValueOrKey(hKeyParent, strOld);
    return true;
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

bool stat_LoadStream(CFile& file, LPCTSTR lpszKeyPath, HKEY hKeyRoot)
{
    if (lpszKeyPath == NULL || *lpszKeyPath == '\0')
        return false;
    CExtRegistry key;
    if (!key.Open(hKeyRoot, lpszKeyPath, KEY_READ))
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

    // Line by line, straight into the file: a "data_size" far beyond the
    // stored lines fails at the first missing line, with nothing reserved for
    // it up front.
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
        // Every line holds exactly the bytes expected of it: a shorter one
        // would leave part of the buffer unfilled.
        stat_LineName(szName, nLine);
        DWORD dwGot = 0;
        if (!CExtRegistry::ReadBinary(keyBlock.m_hKey, NULL, szName, line, dwChunk, &dwGot) || dwGot != dwChunk)
            return false;
        checkSum.Update(line, dwChunk);
        file.Write(line, dwChunk);
        dwRead += dwChunk;
    }
    if (stat_LineExists(key.m_hKey, nLine))
        return false;

    CString strCheckSum;
    checkSum.Format(strCheckSum);
    std::vector<char> stored((size_t)strCheckSum.GetLength() + 1);
    if (!key.GetString(s_szDataIntegrity, stored.data(), (DWORD)stored.size()))
        return false;
    if (strCheckSum.Compare(stored.data()) != 0)
        return false;
    file.SeekToBegin();
    return true;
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
    return stat_Run([&]() { return stat_SaveStream(file, lpszKeyPath, hKeyRoot); }, bThrow);
}

bool CExtRegistry::LoadStream(CFile& file, LPCTSTR lpszKeyPath, HKEY hKeyRoot, bool bThrow)
{
    return stat_Run([&]() { return stat_LoadStream(file, lpszKeyPath, hKeyRoot); }, bThrow);
}
