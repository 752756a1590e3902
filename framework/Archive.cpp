/*
 * Implements the archive's binary format over a CFile. Every value goes straight through Read or
 * Write to the file, with CheckMode guarding the direction. Counts and string lengths use widening
 * prefixes, where a field's maximum value announces the next wider field. Objects and classes
 * share one index space: storing gives each new pointer the next m_nMapCount value in m_storeMap,
 * and loading appends to m_loadArray in the same order, so a later reference tag names the same
 * entry on both sides. ReadObject and WriteObject go through ReadClass and WriteClass and then the
 * object's own Serialize, which may recurse into nested objects.
 */
#include "Archive.h"
#include <algorithm>
#include <string>

namespace
{
// Strings are read in pieces of this size, so a corrupt length cannot make
// the archive allocate far more memory than the file holds.
const UINT g_nStringChunk = 0x10000;
} // namespace

// m_nMapCount starts at 1 because index 0 is the null object, matching the entry pushed into
// m_loadArray below.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pDocument(NULL), m_pFile(pFile), m_nMode(nMode), m_nObjectSchema((UINT)-1), m_nMapCount(1)
{
    UNUSED_ALWAYS(nBufSize);
    UNUSED_ALWAYS(lpBuf);
    if (pFile != NULL)
        m_strFileName = pFile->GetFilePath();
    // Index 0 is the null object.
    m_loadArray.push_back(LoadEntry{NULL, false, 0});
}

CArchive::~CArchive()
{
    // The catch keeps a CException* from leaving the destructor, where a throw during stack
    // unwinding would terminate the program.
    if (m_pFile != NULL && (m_nMode & bNoFlushOnDelete) == 0)
    {
        try
        {
            Close();
        }
        catch (CException* e)
        {
            e->Delete();
        }
    }
}

void CArchive::ThrowArchive(int nCause) const
{
    // An empty name is passed on as NULL instead of an empty string.
    AfxThrowArchiveException(nCause, m_strFileName.IsEmpty() ? NULL : m_strFileName.GetString());
}

void CArchive::CheckMode(BOOL bLoading) const
{
    // Checked first, so any use after Close or Abort throws genericException whatever the
    // direction.
    if (m_pFile == NULL)
        ThrowArchive(CArchiveException::genericException);
    if (bLoading && !IsLoading())
        ThrowArchive(CArchiveException::writeOnly);
    if (!bLoading && IsLoading())
        ThrowArchive(CArchiveException::readOnly);
}

BOOL CArchive::IsBufferEmpty() const
{
    return m_pFile == NULL || m_pFile->GetPosition() >= m_pFile->GetLength();
}

UINT CArchive::GetObjectSchema()
{
    // The value is reset after reading, so a second call within the same Serialize returns
    // (UINT)-1.
    UINT nResult = m_nObjectSchema;
    m_nObjectSchema = (UINT)-1;
    return nResult;
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    CheckMode(TRUE);
    if (nMax == 0)
        return 0;
    return m_pFile->Read(lpBuf, nMax);
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    CheckMode(FALSE);
    if (nMax != 0)
        m_pFile->Write(lpBuf, nMax);
}

void CArchive::Flush()
{
    // Nothing is held back: every write has already reached the file.
}

void CArchive::Close()
{
    // After this, m_pFile is NULL and every later read or write throws through CheckMode.
    if (m_pFile != NULL && IsStoring())
        Flush();
    m_pFile = NULL;
}

void CArchive::Abort()
{
    m_pFile = NULL;
}

BOOL CArchive::ReadString(CString& rString)
{
    CheckMode(TRUE);
    std::string line;
    bool bAny = false;
    char ch;
    // Reads one byte at a time so the file position ends just past the newline. bAny tells an
    // empty line ("\n" gives TRUE and an empty string) from the end of the file.
    while (m_pFile->Read(&ch, 1) == 1)
    {
        bAny = true;
        if (ch == '\n')
            break;
        line += ch;
    }
    // Only one trailing '\r' is dropped.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    rString = CString(line);
    return bAny;
}

LPSTR CArchive::ReadString(LPSTR lpsz, UINT nMax)
{
    CheckMode(TRUE);
    if (lpsz == NULL || nMax == 0)
        return NULL;
    UINT n = 0;
    bool bAny = false;
    char ch;
    // n + 1 < nMax keeps room for the terminator. With nMax 5 and the line "abcdef\n", it returns
    // "abcd" and leaves "ef\n" for the next call.
    while (n + 1 < nMax && m_pFile->Read(&ch, 1) == 1)
    {
        bAny = true;
        if (ch == '\n')
            break;
        lpsz[n++] = ch;
    }
    if (n > 0 && lpsz[n - 1] == '\r')
        --n;
    lpsz[n] = '\0';
    return bAny ? lpsz : NULL;
}

void CArchive::WriteString(LPCSTR lpsz)
{
    // Unlike operator<<, no length prefix is written.
    if (lpsz != NULL)
        Write(lpsz, (UINT)lstrlenA(lpsz));
}

DWORD_PTR CArchive::ReadCount()
{
    WORD wCount = 0;
    *this >> wCount;
    // A WORD of 0xFFFF is the escape to a DWORD, and a DWORD of 0xFFFFFFFF is the escape to a
    // ULONGLONG.
    if (wCount != 0xFFFF)
        return wCount;
    DWORD dwCount = 0;
    *this >> dwCount;
    if (dwCount != 0xFFFFFFFF)
        return dwCount;
    ULONGLONG qwCount = 0;
    *this >> qwCount;
    return (DWORD_PTR)qwCount;
}

void CArchive::WriteCount(DWORD_PTR dwCount)
{
    // Strict comparisons keep a real value from reading as the escape. Example: 70000 is written
    // as WORD 0xFFFF then DWORD 70000, and 0xFFFF itself also takes the DWORD form.
    if (dwCount < 0xFFFF)
    {
        *this << (WORD)dwCount;
        return;
    }
    *this << (WORD)0xFFFF;
    if (dwCount < 0xFFFFFFFF)
    {
        *this << (DWORD)dwCount;
        return;
    }
    *this << (DWORD)0xFFFFFFFF;
    *this << (ULONGLONG)dwCount;
}

// Length prefix of a string: a BYTE below 0xFF, else 0xFF and a WORD below
// 0xFFFE, else 0xFF, 0xFFFF and a DWORD (then a ULONGLONG). The WORD 0xFFFE
// marks a UTF-16 string whose own length prefix follows.
DWORD_PTR CArchive::ReadStringLength(bool& bUnicode)
{
    // Example: an ANSI length of 300 reads as BYTE 0xFF, then WORD 0x012C. A UTF-16 string of 5
    // characters reads as 0xFF, WORD 0xFFFE, then BYTE 5.
    bUnicode = false;
    BYTE bLength = 0;
    *this >> bLength;
    if (bLength < 0xFF)
        return bLength;
    WORD wLength = 0;
    *this >> wLength;
    if (wLength == 0xFFFE)
    {
        bUnicode = true;
        *this >> bLength;
        if (bLength < 0xFF)
            return bLength;
        *this >> wLength;
    }
    if (wLength < 0xFFFF)
        return wLength;
    DWORD dwLength = 0;
    *this >> dwLength;
    if (dwLength < 0xFFFFFFFF)
        return dwLength;
    ULONGLONG qwLength = 0;
    *this >> qwLength;
    return (DWORD_PTR)qwLength;
}

CArchive& CArchive::operator<<(const CString& str)
{
    DWORD_PTR nLength = (DWORD_PTR)str.GetLength();
    // Only the ANSI forms are written. The WORD form stops below 0xFFFE so a length is never read
    // back as the UTF-16 marker. Example: 254 is BYTE 0xFE; 255 is 0xFF then WORD 0x00FF.
    if (nLength < 0xFF)
    {
        *this << (BYTE)nLength;
    }
    else if (nLength < 0xFFFE)
    {
        *this << (BYTE)0xFF << (WORD)nLength;
    }
    else
    {
        *this << (BYTE)0xFF << (WORD)0xFFFF << (DWORD)nLength;
    }
    Write(str.GetString(), (UINT)nLength);
    return *this;
}

CArchive& CArchive::operator>>(CString& str)
{
    bool bUnicode = false;
    DWORD_PTR nLength = ReadStringLength(bUnicode);
    const size_t nUnit = bUnicode ? sizeof(WCHAR) : sizeof(char);
    // Keeps nLength * nUnit below 0x7FFFFFFF so the byte count cannot overflow.
    if (nLength > (DWORD_PTR)0x7FFFFFFF / nUnit)
        ThrowArchive(CArchiveException::endOfFile); // longer than any file we can read
    std::string bytes;
    DWORD_PTR nRemaining = nLength * nUnit;
    while (nRemaining > 0)
    {
        // A corrupt length against a short file fails at the first short Read, having grown the
        // buffer by at most one 64 KiB piece more than the file held.
        UINT nChunk = (UINT)std::min<DWORD_PTR>(nRemaining, g_nStringChunk);
        size_t nOld = bytes.size();
        bytes.resize(nOld + nChunk);
        if (Read(&bytes[nOld], nChunk) != nChunk)
            ThrowArchive(CArchiveException::endOfFile);
        nRemaining -= nChunk;
    }
    if (bUnicode)
    {
        std::wstring wide(nLength, L'\0');
        if (nLength > 0)
            std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(&wide[0]));
        str = CString(wide.c_str(), (int)nLength);
    }
    else
    {
        str = CString(bytes);
    }
    return *this;
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    CheckMode(FALSE);
    if (pClassRef == NULL)
        ThrowArchive(CArchiveException::badClass);
    // Example of a known class at index 3: it is written as WORD 0x8003. An index of 0x7FFF or
    // more is written as WORD 0x7FFF then DWORD 0x80000000 | index.
    std::map<const void*, DWORD>::const_iterator it = m_storeMap.find(pClassRef);
    if (it != m_storeMap.end())
    {
        DWORD nClassIndex = it->second;
        if (nClassIndex < wBigObjectTag)
        {
            *this << (WORD)(wClassTag | nClassIndex);
        }
        else
        {
            *this << (WORD)wBigObjectTag << (DWORD)(dwBigClassTag | nClassIndex);
        }
        return;
    }
    if (m_nMapCount >= nMaxMapCount)
        ThrowArchive(CArchiveException::badIndex);
    *this << (WORD)wNewClassTag;
    pClassRef->Store(*this);
    // The index is taken only after Store, matching ReadClass, which appends only after
    // CRuntimeClass::Load.
    m_storeMap[pClassRef] = m_nMapCount++;
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    CheckMode(TRUE);
    WORD wTag = 0;
    *this >> wTag;
    DWORD obTag;
    // A short tag's 0x8000 bit moves to bit 31 so both forms test against dwBigClassTag. For
    // example, 0x8003 becomes 0x80000003, 0x0005 stays 5, and 0xFFFF becomes 0x80007FFF, which
    // takes the new-class branch.
    if (wTag == wBigObjectTag)
        *this >> obTag;
    else
        obTag = ((DWORD)(wTag & wClassTag) << 16) | (DWORD)(wTag & ~wClassTag);

    if ((obTag & dwBigClassTag) == 0)
    {
        // An object tag (null or a reference), not a class record.
        if (pObTag == NULL)
            ThrowArchive(CArchiveException::badClass);
        *pObTag = obTag;
        return NULL;
    }

    CRuntimeClass* pClassRef;
    UINT nSchema;
    if (wTag == wNewClassTag)
    {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        if (pClassRef == NULL)
            ThrowArchive(CArchiveException::badClass);
        // A schema that differs from the class's own is accepted only when the class is marked
        // VERSIONABLE_SCHEMA. The schema read is kept with the entry for later references.
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema &&
            (pClassRef->m_wSchema & VERSIONABLE_SCHEMA) == 0)
            ThrowArchive(CArchiveException::badSchema);
        if (m_nMapCount >= nMaxMapCount)
            ThrowArchive(CArchiveException::badIndex);
        m_loadArray.push_back(LoadEntry{pClassRef, true, nSchema});
        ++m_nMapCount;
    }
    else
    {
        DWORD nClassIndex = obTag & ~dwBigClassTag;
        // Index 0 is the null object, and object entries are rejected, so a class reference can
        // never resolve to an object.
        if (nClassIndex == 0 || nClassIndex >= m_loadArray.size() || !m_loadArray[nClassIndex].bClass)
            ThrowArchive(CArchiveException::badIndex);
        pClassRef = static_cast<CRuntimeClass*>(m_loadArray[nClassIndex].pItem);
        nSchema = m_loadArray[nClassIndex].nSchema;
    }

    if (pClassRefRequested != NULL && !pClassRef->IsDerivedFrom(pClassRefRequested))
        ThrowArchive(CArchiveException::badClass);
    // Without pSchema, the schema is left for GetObjectSchema to read.
    if (pSchema != NULL)
        *pSchema = nSchema;
    else
        m_nObjectSchema = nSchema;
    if (pObTag != NULL)
        *pObTag = obTag;
    return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef, NULL, NULL);
}

void CArchive::WriteObject(const CObject* pOb)
{
    CheckMode(FALSE);
    if (pOb == NULL)
    {
        *this << (WORD)wNullTag;
        return;
    }
    std::map<const void*, DWORD>::const_iterator it = m_storeMap.find(pOb);
    if (it != m_storeMap.end())
    {
        DWORD nObIndex = it->second;
        // Object references carry no 0x8000 bit, which is how ReadClass tells them from class
        // tags.
        if (nObIndex < wBigObjectTag)
        {
            *this << (WORD)nObIndex;
        }
        else
        {
            *this << (WORD)wBigObjectTag << (DWORD)nObIndex;
        }
        return;
    }
    // The class record comes first, then the object's index, then its data. This is the same order
    // ReadObject appends entries, so indices stay in step. Registering before Serialize lets the
    // object's own data refer back to it.
    WriteClass(pOb->GetRuntimeClass());
    if (m_nMapCount >= nMaxMapCount)
        ThrowArchive(CArchiveException::badIndex);
    m_storeMap[pOb] = m_nMapCount++;
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    CheckMode(TRUE);
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);
    if (pClassRef == NULL)
    {
        // A reference to an object read before (or the null tag).
        if (obTag >= m_loadArray.size() || m_loadArray[obTag].bClass)
            ThrowArchive(CArchiveException::badIndex);
        CObject* pOb = static_cast<CObject*>(m_loadArray[obTag].pItem);
        if (pOb != NULL && pClassRefRequested != NULL && !pOb->IsKindOf(pClassRefRequested))
            ThrowArchive(CArchiveException::badClass);
        return pOb;
    }

    // CreateObject gives NULL for classes that cannot be created dynamically.
    CObject* pOb = pClassRef->CreateObject();
    if (pOb == NULL)
        ThrowArchive(CArchiveException::badClass); // the class cannot be created
    size_t nIndex = m_loadArray.size();
    m_loadArray.push_back(LoadEntry{pOb, false, nSchema});
    ++m_nMapCount;
    // Nested ReadObject calls inside Serialize change m_nObjectSchema, so the outer value is put
    // back on both paths.
    UINT nSchemaSave = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    try
    {
        pOb->Serialize(*this);
    }
    catch (...)
    {
        // The object never reaches the caller: free it, and forget it and
        // whatever was read into it, so that no later reference can lead to
        // an object its destructor may have freed.
        for (size_t i = nIndex; i < m_loadArray.size(); ++i)
            if (!m_loadArray[i].bClass)
                m_loadArray[i].pItem = NULL;
        delete pOb;
        m_nObjectSchema = nSchemaSave;
        throw;
    }
    m_nObjectSchema = nSchemaSave;
    return pOb;
}

void CArchive::MapObject(const CObject* pOb)
{
    if (IsStoring())
    {
        // Storing skips NULL and pointers already mapped; loading appends an entry on every call.
        if (pOb != NULL && m_storeMap.find(pOb) == m_storeMap.end())
            m_storeMap[pOb] = m_nMapCount++;
    }
    else
    {
        m_loadArray.push_back(LoadEntry{const_cast<CObject*>(pOb), false, 0});
        ++m_nMapCount;
    }
}

CArchive& AFXAPI operator<<(CArchive& ar, SIZE size)
{
    // Each point, size or rectangle field is written as a LONG, in the same order the matching
    // operator>> reads it.
    return ar << size.cx << size.cy;
}

CArchive& AFXAPI operator<<(CArchive& ar, POINT point)
{
    return ar << point.x << point.y;
}

CArchive& AFXAPI operator<<(CArchive& ar, const RECT& rect)
{
    return ar << rect.left << rect.top << rect.right << rect.bottom;
}

CArchive& AFXAPI operator>>(CArchive& ar, SIZE& size)
{
    return ar >> size.cx >> size.cy;
}

CArchive& AFXAPI operator>>(CArchive& ar, POINT& point)
{
    return ar >> point.x >> point.y;
}

CArchive& AFXAPI operator>>(CArchive& ar, RECT& rect)
{
    return ar >> rect.left >> rect.top >> rect.right >> rect.bottom;
}

CObject* AFXAPI AfxCreateObjectFromArchive(CArchive& ar, const CRuntimeClass* pBaseClass)
{
    // An object or null tag makes ReadClass throw badClass. A class not derived from pBaseClass
    // returns NULL after its record has been consumed.
    CRuntimeClass* pClass = ar.ReadClass();
    if (pClass == NULL || pBaseClass == NULL || !pClass->IsDerivedFrom(pBaseClass))
        return NULL;
    return pClass->CreateObject();
}
