// Registry helpers of the kit: a key-owning wrapper with typed value readers
// and writers, recursive deletion and copying of keys, the builder of the
// kit's own key paths, the library version, and the registry archiver that
// stores a byte stream in the registry (SaveStream / LoadStream, implemented
// in RegistryArchiver.cpp; the stream format is described there).
#pragma once
#include "FrameworkBase.h"
#include "CString.h"

class CFile;

class CExtRegistry
{
public:
    CExtRegistry() : m_hKey(NULL) {}
    virtual ~CExtRegistry();
    CExtRegistry(const CExtRegistry&) = delete;
    CExtRegistry& operator=(const CExtRegistry&) = delete;

    // The open key, owned by this object; NULL when none is open.
    HKEY m_hKey;

    // Opens (or creates and opens) lpszSubKey under hKeyParent, closing the
    // key held before. False when the registry call fails.
    bool Open(HKEY hKeyParent, LPCTSTR lpszSubKey, REGSAM samDesired = KEY_READ);
    bool Create(HKEY hKeyParent, LPCTSTR lpszSubKey, REGSAM samDesired = KEY_ALL_ACCESS);
    void Close();

    // REG_SZ with the text and its terminating zero.
    bool SetString(LPCTSTR lpszName, const CString& strValue);
    // REG_DWORD.
    bool SetDword(LPCTSTR lpszName, DWORD dwValue);
    // As ReadString, from the open key.
    bool GetString(LPCTSTR lpszName, char* pBuffer, DWORD dwBufferSize) const;

    // Reads a text value (REG_SZ, REG_EXPAND_SZ, REG_LINK or REG_MULTI_SZ) of
    // at most dwBufferSize bytes. lpszSubKey, when given, is opened under hKey
    // for the read; otherwise hKey is read. The buffer always ends up
    // zero-terminated: a stored text without its terminator that fills the
    // whole buffer is refused.
    static bool ReadString(HKEY hKey, LPCTSTR lpszSubKey, LPCTSTR lpszValueName, char* pBuffer,
                           DWORD dwBufferSize);
    // The same for a REG_BINARY value; *pdwSize, when given, receives the
    // number of bytes read (which may be fewer than dwBufferSize).
    static bool ReadBinary(HKEY hKey, LPCTSTR lpszSubKey, LPCTSTR lpszValueName, BYTE* pBuffer,
                           DWORD dwBufferSize, DWORD* pdwSize = NULL);

    // Deletes every sub-key of hKey, recursively; the values of hKey stay.
    // Stops at the first failure.
    static bool DeleteSubKeys(HKEY hKey);
    // With a value name, deletes that value of lpszSubKey (or of hKey when
    // no sub-key is given); without, deletes lpszSubKey with all its sub-keys.
    static bool DeleteValueOrKey(HKEY hKey, LPCTSTR lpszSubKey, LPCTSTR lpszValueName = NULL);
    // Copies every value and sub-key of hKeySrc, recursively, into hKeyDst
    // (which needs KEY_ALL_ACCESS or at least KEY_SET_VALUE and
    // KEY_CREATE_SUB_KEY). Values of the same name are replaced.
    static bool CopyKeyTree(HKEY hKeySrc, HKEY hKeyDst);
    // Renames the sub-key lpszFrom of hKeyParent to lpszTo (both plain key
    // names, no paths). Fails when lpszTo exists already. Uses the system's
    // rename where there is one (unless bAllowRename is false), otherwise
    // copies and deletes. True once lpszTo holds the whole key. On failure
    // the source is left as it was and a partial target is removed. When the
    // copy is complete but the source cannot be removed completely, the
    // target (by then the only complete copy) stays, the result is true and
    // *pbSourceLeft tells that a remainder of the source is left behind.
    static bool MoveKey(HKEY hKeyParent, LPCTSTR lpszFrom, LPCTSTR lpszTo, bool bAllowRename = true,
                        bool* pbSourceLeft = NULL);
    static bool KeyExists(HKEY hKeyParent, LPCTSTR lpszSubKey);

    // Key paths of the kit: Software\part1\part2\Quarvel\Profiles\part3\last,
    // with every carriage return, line feed, tab, "?" and "*" replaced by "_"
    // (a null part counts as empty). Returns strOut.
    static CString& BuildKeyPath(CString& strOut, LPCTSTR lpszLast, LPCTSTR lpszPart3, LPCTSTR lpszPart1,
                                 LPCTSTR lpszPart2);
    // The key of a command profile's state: BuildKeyPath with the last part
    // "CommandManager" (part1, part2: the application's registry key and
    // profile names; part3: the command profile's name).
    static CString& BuildCommandManagerKeyPath(CString& strOut, LPCTSTR lpszPart1, LPCTSTR lpszPart2,
                                               LPCTSTR lpszPart3);
    // Replaces every chFrom by chTo, walking the text character by character
    // in the given code page (UTF-8 or double-byte too) so that a byte inside
    // a longer character is never taken for chFrom. The text ends at its
    // first zero byte. Returns the number of replacements (0 when chFrom
    // equals chTo).
    static int ReplaceChars(CString& str, char chFrom, char chTo, UINT nCodePage = CP_ACP);

    // The library version, 0x02080500: major 2, minor 8, release 5, build 0
    // from the most significant byte down; the short form is 0x208 (major
    // and minor).
    static DWORD GetLibraryVersion(bool bShortForm = false);
    // The four version bytes, most significant first, as decimal numbers
    // separated by chSeparator. Returns strOut.
    static CString& FormatVersion(CString& strOut, char chSeparator);
    // "2.8.5.0".
    static CString& FormatVersionDotted(CString& strOut);

    // The registry archiver (RegistryArchiver.cpp). SaveStream writes the
    // whole of file (from its start) under the key lpszKeyPath of hKeyRoot,
    // replacing what was stored there; LoadStream appends the stored stream
    // to file at its current position and rewinds the file on success.
    // On failure both give false, or throw CUserException* when bThrow is
    // set; an exception thrown by the file itself is passed on when bThrow
    // is set and swallowed otherwise. A save that fails or is interrupted at
    // any step leaves a complete stream, the one stored before or the new
    // one, for the next load; a failed load appends nothing.
    static bool SaveStream(CFile& file, LPCTSTR lpszKeyPath, HKEY hKeyRoot, bool bThrow);
    static bool LoadStream(CFile& file, LPCTSTR lpszKeyPath, HKEY hKeyRoot, bool bThrow);
};
