/*
 * Implements the framework's exception classes, their message text, the mapping from Windows error
 * codes to file-exception causes, and the AfxThrow helpers that raise each kind as a heap pointer.
 * Every GetErrorMessage override clears the help context and passes its text through CopyMessage,
 * so all classes follow the same buffer and return-value rules. ReportError calls the virtual
 * GetErrorMessage, so a derived class's text reaches the message box without overriding
 * ReportError. Archive and file exceptions build their text by indexing a format table with
 * m_cause and filling in the file name.
 */
#include "Exceptions.h"
#include <cstring>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CResourceException, CSimpleException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)

void CException::Delete()
{
    // Exceptions constructed with bAutoDelete FALSE are left alone, so only objects meant to be
    // freed by their handler are deleted; after a deleting call the pointer must not be used
    // again.
    if (m_bAutoDelete)
        delete this;
}

BOOL PASCAL CException::CopyMessage(LPCSTR lpszText, LPSTR lpszError, UINT nMaxError)
{
    // Without a buffer nothing can be written, so the call reports no message.
    if (lpszError == NULL || nMaxError == 0)
        return FALSE;
    // lstrcpynA copies at most nMaxError - 1 characters and always terminates, so a long message
    // is cut short instead of overrunning; a NULL text leaves an empty string.
    lstrcpynA(lpszError, lpszText != NULL ? lpszText : "", (int)nMaxError);
    // TRUE only when there was real text, even if it was truncated; an empty or NULL text gives
    // FALSE, which ReportError takes as no message.
    return lpszText != NULL && *lpszText != '\0';
}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    // The base class has no text of its own: it leaves an empty string and returns FALSE.
    CopyMessage("", lpszError, nMaxError);
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID)
{
    char szMessage[512];
    CString strMessage;
    // Preference order: the exception's own text, then the string resource nMessageID, then a
    // fixed fallback; text longer than 511 characters is cut by CopyMessage.
    if (GetErrorMessage(szMessage, sizeof(szMessage)))
        strMessage = szMessage;
    else if (nMessageID != 0)
        strMessage.LoadString(nMessageID);
    if (strMessage.IsEmpty())
        strMessage = "An unsupported operation was attempted.";
    // With a NULL caption MessageBoxA uses its default title; the active window owns the box, and
    // the button pressed is returned.
    return ::MessageBoxA(::GetActiveWindow(), strMessage, NULL, nType);
}

BOOL CMemoryException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    return CopyMessage("Out of memory.", lpszError, nMaxError);
}

BOOL CNotSupportedException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    return CopyMessage("An unsupported operation was attempted.", lpszError, nMaxError);
}

BOOL CInvalidArgException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    return CopyMessage("An invalid argument was encountered.", lpszError, nMaxError);
}

BOOL CResourceException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    return CopyMessage("A required resource was unavailable.", lpszError, nMaxError);
}

BOOL CUserException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    // The user has already been told; there is nothing more to say.
    return CException::GetErrorMessage(lpszError, nMaxError, pnHelpContext);
}

BOOL CArchiveException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    static const char* const s_messages[] = {
        "No error occurred.",
        "An unknown error occurred while accessing %s.",
        "Tried to write to %s while it was open for reading.",
        "An unexpected end of file was found while reading %s.",
        "Tried to read from %s while it was open for writing.",
        "%s has an invalid format.",
        "%s contained an unexpected object.",
        "%s contains an incorrect schema.",
        "The archive buffer of %s is full.",
    };
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    // Causes outside the table fall back to the generic text instead of indexing past it; the
    // table order must match the enum, e.g. cause 3 (endOfFile) with file data.bin gives "An
    // unexpected end of file was found while reading data.bin."
    int nCause = (m_cause >= 0 && m_cause < (int)(sizeof(s_messages) / sizeof(s_messages[0]))) ? m_cause
                                                                                             : genericException;
    CString strText;
    // The name fills each format's %s, or "an unnamed file" when none was recorded; the first
    // entry has no %s and ignores it.
    strText.Format(s_messages[nCause], m_strFileName.IsEmpty() ? "an unnamed file" : m_strFileName.GetString());
    return CopyMessage(strText, lpszError, nMaxError);
}

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    static const char* const s_messages[] = {
        "No error occurred.",
        "An unknown error occurred while accessing %s.",
        "%s was not found.",
        "%s contains an invalid path.",
        "%s could not be opened because there are too many open files.",
        "Access to %s was denied.",
        "An invalid file handle was associated with %s.",
        "%s could not be removed because it is the current directory.",
        "%s could not be created because the directory is full.",
        "Seek failed on %s.",
        "A hardware I/O error was reported while accessing %s.",
        "A sharing violation occurred while accessing %s.",
        "A locking violation occurred while accessing %s.",
        "Disk full while accessing %s.",
        "An attempt was made to access %s past its end.",
    };
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    // The fifteen texts follow the cause enum from none to endOfFile; unknown causes, negative
    // ones included, use the generic text.
    int nCause = (m_cause >= 0 && m_cause < (int)(sizeof(s_messages) / sizeof(s_messages[0]))) ? m_cause
                                                                                             : genericException;
    CString strText;
    strText.Format(s_messages[nCause], m_strFileName.IsEmpty() ? "an unnamed file" : m_strFileName.GetString());
    return CopyMessage(strText, lpszError, nMaxError);
}

int PASCAL CFileException::OsErrorToException(LONG lOsError)
{
    // Several Windows codes collapse into one cause; callers keep the raw code separately in
    // m_lOsError.
    switch (lOsError)
    {
    case NO_ERROR:
        return none;
    case ERROR_FILE_NOT_FOUND:
        return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_NAME:
        return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
        return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return accessDenied;
    case ERROR_INVALID_HANDLE:
        return invalidFile;
    case ERROR_CURRENT_DIRECTORY:
        return removeCurrentDir;
    case ERROR_CANNOT_MAKE:
        return directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK:
        return badSeek;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
        return hardIO;
    case ERROR_SHARING_VIOLATION:
        return sharingViolation;
    case ERROR_LOCK_VIOLATION:
        return lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return diskFull;
    case ERROR_HANDLE_EOF:
        return endOfFile;
    // Any code not listed becomes genericException, whose text still names the file.
    default:
        return genericException;
    }
}

void PASCAL CFileException::ThrowOsError(LONG lOsError, LPCSTR lpszFileName)
{
    AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void AFXAPI AfxThrowMemoryException()
{
    // Allocated with new and the default bAutoDelete TRUE, so the catching handler releases it
    // with Delete().
    throw new CMemoryException();
}

void AFXAPI AfxThrowNotSupportedException()
{
    throw new CNotSupportedException();
}

void AFXAPI AfxThrowInvalidArgException()
{
    throw new CInvalidArgException();
}

void AFXAPI AfxThrowResourceException()
{
    throw new CResourceException();
}

void AFXAPI AfxThrowUserException()
{
    throw new CUserException();
}

void AFXAPI AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}

void AFXAPI AfxThrowFileException(int cause, LONG lOsError, LPCSTR lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}
