/*
 * Implements file access over a Windows handle in CFile and over a malloc'd buffer in CMemFile,
 * which overrides the reading, writing, seeking, sizing and closing methods so its data never goes
 * through a handle. CFile turns its open flags into CreateFileA arguments and each failed system
 * call into a thrown CFileException carrying the GetLastError code and the file name; only Open
 * reports failure through its result. CMemFile keeps three values in step, the position, the
 * logical file size and the allocated buffer size, with GrowFile enlarging the buffer when a write
 * or SetLength needs more room.
 */
#include "File.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CMemFile, CFile)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFile::CFile() : m_hFile(INVALID_HANDLE_VALUE), m_bCloseOnDelete(FALSE)
{
}

CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE)
{
}

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : m_hFile(INVALID_HANDLE_VALUE), m_bCloseOnDelete(FALSE)
{
    // Open fills this local exception; a heap exception with the same cause and code is then
    // thrown, so construction either yields an open file or fails.
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, lpszFileName);
}

CFile::~CFile()
{
    // Only Open sets m_bCloseOnDelete, so a handle given to the constructor is left to its owner;
    // Abort is used because a destructor must not throw.
    if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // An object already holding a handle is refused with genericException, a NULL name with
    // badPath; neither has an OS error code.
    if (m_hFile != INVALID_HANDLE_VALUE || lpszFileName == NULL)
    {
        if (pError != NULL)
        {
            pError->m_cause = lpszFileName == NULL ? CFileException::badPath : CFileException::genericException;
            pError->m_lOsError = -1;
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }

    DWORD dwAccess;
    // The low two bits select access; the value 3 falls to the default and opens for reading and
    // writing.
    switch (nOpenFlags & 3)
    {
    case modeRead:
        dwAccess = GENERIC_READ;
        break;
    case modeWrite:
        dwAccess = GENERIC_WRITE;
        break;
    default:
        dwAccess = GENERIC_READ | GENERIC_WRITE;
        break;
    }
    DWORD dwShare;
    // shareCompat and shareExclusive both reach the default and deny all sharing.
    switch (nOpenFlags & 0x70)
    {
    case shareDenyWrite:
        dwShare = FILE_SHARE_READ;
        break;
    case shareDenyRead:
        dwShare = FILE_SHARE_WRITE;
        break;
    case shareDenyNone:
        dwShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
        break;
    default: // shareCompat, shareExclusive
        dwShare = 0;
        break;
    }
    DWORD dwCreation;
    // modeCreate alone truncates an existing file; with modeNoTruncate an existing file is opened
    // intact or a new one created.
    if (nOpenFlags & modeCreate)
        dwCreation = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    else
        dwCreation = OPEN_EXISTING;
    DWORD dwFlags = FILE_ATTRIBUTE_NORMAL;
    if (nOpenFlags & osNoBuffer)
        dwFlags |= FILE_FLAG_NO_BUFFERING;
    if (nOpenFlags & osWriteThrough)
        dwFlags |= FILE_FLAG_WRITE_THROUGH;
    if (nOpenFlags & osRandomAccess)
        dwFlags |= FILE_FLAG_RANDOM_ACCESS;
    if (nOpenFlags & osSequentialScan)
        dwFlags |= FILE_FLAG_SEQUENTIAL_SCAN;

    SECURITY_ATTRIBUTES sa;
    sa.nLength = sizeof(sa);
    sa.lpSecurityDescriptor = NULL;
    sa.bInheritHandle = (nOpenFlags & modeNoInherit) == 0;

    HANDLE hFile = ::CreateFileA(lpszFileName, dwAccess, dwShare, &sa, dwCreation, dwFlags, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
    {
        if (pError != NULL)
        {
            LONG lOsError = (LONG)::GetLastError();
            pError->m_lOsError = lOsError;
            pError->m_cause = CFileException::OsErrorToException(lOsError);
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_hFile = hFile;
    m_bCloseOnDelete = TRUE;
    m_strFileName = lpszFileName;
    return TRUE;
}

void CFile::Close()
{
    BOOL bOk = TRUE;
    if (m_hFile != INVALID_HANDLE_VALUE)
        bOk = ::CloseHandle(m_hFile);
    // State is reset before any throw, so the object counts as closed even when CloseHandle fails.
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
    // The name is copied before it is emptied so the exception can still name the file.
    CString strName = m_strFileName;
    m_strFileName.Empty();
    if (!bOk)
        CFileException::ThrowOsError((LONG)::GetLastError(), strName);
}

void CFile::Abort()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    DWORD dwRead = 0;
    if (!::ReadFile(m_hFile, lpBuf, nCount, &dwRead, NULL))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    return (UINT)dwRead;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    DWORD dwWritten = 0;
    if (!::WriteFile(m_hFile, lpBuf, nCount, &dwWritten, NULL))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    // A write that succeeds but stores fewer bytes than asked is treated as a full disk, with no
    // OS code.
    if (dwWritten != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    // Any nFrom other than begin or end is treated as current.
    DWORD dwMethod = nFrom == begin ? FILE_BEGIN : (nFrom == end ? FILE_END : FILE_CURRENT);
    LARGE_INTEGER liOff;
    liOff.QuadPart = lOff;
    LARGE_INTEGER liNew;
    liNew.QuadPart = 0;
    if (!::SetFilePointerEx(m_hFile, liOff, &liNew, dwMethod))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    return (ULONGLONG)liNew.QuadPart;
}

ULONGLONG CFile::GetPosition() const
{
    LARGE_INTEGER liZero;
    liZero.QuadPart = 0;
    LARGE_INTEGER liPos;
    liPos.QuadPart = 0;
    // Moving zero bytes from the current point reads the position without changing it.
    if (!::SetFilePointerEx(m_hFile, liZero, &liPos, FILE_CURRENT))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    return (ULONGLONG)liPos.QuadPart;
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER liSize;
    liSize.QuadPart = 0;
    if (!::GetFileSizeEx(m_hFile, &liSize))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    return (ULONGLONG)liSize.QuadPart;
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    ULONGLONG nPosition = GetPosition();
    // SetEndOfFile cuts or extends at the file pointer, so the pointer moves to the new length
    // first.
    Seek((LONGLONG)dwNewLen, begin);
    if (!::SetEndOfFile(m_hFile))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    // The old position comes back only while it lies inside the file; e.g. position 500 after
    // SetLength(200) stays at 200.
    if (nPosition < dwNewLen)
        Seek((LONGLONG)nPosition, begin);
}

void CFile::Flush()
{
    if (m_hFile != INVALID_HANDLE_VALUE && !::FlushFileBuffers(m_hFile))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
}

CString CFile::GetFileName() const
{
    // The name starts after the last backslash, slash or colon, e.g. "C:\dir\a.txt" and "C:a.txt"
    // both give "a.txt".
    int nSlash = m_strFileName.ReverseFind('\\');
    nSlash = std::max(nSlash, m_strFileName.ReverseFind('/'));
    nSlash = std::max(nSlash, m_strFileName.ReverseFind(':'));
    return m_strFileName.Mid(nSlash + 1);
}

void PASCAL CFile::Remove(LPCSTR lpszFileName)
{
    if (!::DeleteFileA(lpszFileName))
        CFileException::ThrowOsError((LONG)::GetLastError(), lpszFileName);
}

void PASCAL CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName)
{
    if (!::MoveFileA(lpszOldName, lpszNewName))
        CFileException::ThrowOsError((LONG)::GetLastError(), lpszOldName);
}

// --- CMemFile ----------------------------------------------------------------

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(NULL),
      m_bAutoDelete(TRUE)
{
}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
    : m_nGrowBytes(0), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(NULL), m_bAutoDelete(TRUE)
{
    // The members are zeroed first so the Close inside Attach finds no buffer to free.
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile()
{
    Close();
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    Close();
    if (lpBuffer == NULL)
        nBufferSize = 0;
    m_lpBuffer = lpBuffer;
    m_nBufferSize = nBufferSize;
    // A fixed buffer (nGrowBytes 0) already holds the file's contents; a growable one starts as an
    // empty file.
    m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
    m_nGrowBytes = nGrowBytes;
    m_nPosition = 0;
    // An attached buffer is not owned, so Close will not free it.
    m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach()
{
    BYTE* lpBuffer = m_lpBuffer;
    m_lpBuffer = NULL;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
    m_bAutoDelete = TRUE;
    return lpBuffer;
}

void CMemFile::Close()
{
    if (m_lpBuffer != NULL && m_bAutoDelete)
        std::free(m_lpBuffer);
    m_lpBuffer = NULL;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
    m_bAutoDelete = TRUE;
}

void CMemFile::GrowFile(SIZE_T dwNewLen)
{
    if (dwNewLen <= m_nBufferSize)
        return;
    // A fixed-size buffer cannot grow, so any write or SetLength past its end throws
    // CMemoryException.
    if (m_nGrowBytes == 0)
        AfxThrowMemoryException();
    // Whole steps of nGrowBytes, and at least doubling, so that many small
    // writes stay cheap.
    SIZE_T nNewBufferSize = m_nBufferSize + m_nGrowBytes;
    if (nNewBufferSize < m_nBufferSize * 2)
        nNewBufferSize = m_nBufferSize * 2;
    if (nNewBufferSize < dwNewLen)
        nNewBufferSize = dwNewLen;
    // E.g. buffer 3000, step 1024, need 3100: 4024 is below the doubled 6000, so 6000, rounded up
    // to a multiple of 1024 gives 6144.
    nNewBufferSize = (nNewBufferSize + m_nGrowBytes - 1) / m_nGrowBytes * m_nGrowBytes;
    BYTE* lpNew = static_cast<BYTE*>(std::realloc(m_lpBuffer, nNewBufferSize));
    if (lpNew == NULL)
        AfxThrowMemoryException();
    // New bytes are zeroed so space reached by seeking or SetLength reads as zeros.
    std::memset(lpNew + m_nBufferSize, 0, nNewBufferSize - m_nBufferSize);
    m_lpBuffer = lpNew;
    m_nBufferSize = nNewBufferSize;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    // A position at or past the end, reachable by seeking, reads nothing.
    if (nCount == 0 || m_nPosition >= m_nFileSize)
        return 0;
    SIZE_T nAvailable = m_nFileSize - m_nPosition;
    UINT nRead = nCount < nAvailable ? nCount : (UINT)nAvailable;
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, nRead);
    m_nPosition += nRead;
    return nRead;
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    SIZE_T nEnd = m_nPosition + nCount;
    // Position plus count wrapping around SIZE_T is treated as out of memory.
    if (nEnd < m_nPosition)
        AfxThrowMemoryException();
    if (nEnd > m_nBufferSize)
        GrowFile(nEnd);
    // Buffer bytes past the file size may still hold data from before a shrinking SetLength, so
    // the gap is cleared.
    if (m_nPosition > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize); // gap after a seek past the end
    std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = nEnd;
    if (m_nPosition > m_nFileSize)
        m_nFileSize = m_nPosition;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LONGLONG lBase = nFrom == begin ? 0 : (nFrom == end ? (LONGLONG)m_nFileSize : (LONGLONG)m_nPosition);
    LONGLONG lNewPos = lBase + lOff;
    // Positions past the end are allowed; only a negative result is rejected.
    if (lNewPos < 0)
        AfxThrowFileException(CFileException::badSeek);
    m_nPosition = (SIZE_T)lNewPos;
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen)
{
    if (dwNewLen > m_nBufferSize)
        GrowFile((SIZE_T)dwNewLen);
    if (dwNewLen > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, (SIZE_T)dwNewLen - m_nFileSize);
    m_nFileSize = (SIZE_T)dwNewLen;
    // A position beyond a shortened file is pulled back to its new end.
    if (m_nPosition > m_nFileSize)
        m_nPosition = m_nFileSize;
}
