/*
 * Implements the CString members over the std::string m_str, with helpers in an unnamed namespace
 * for conversion from UTF-16, case changing, string-table loading and printf-style formatting. The
 * searches ask stat_IsDoubleByteCodePage whether the active code page is double-byte, and if so
 * they move a whole character at a time through stat_NextChar. The Format, AppendFormat and
 * FormatMessage families build their text in a separate string and then swap or append it. Their
 * resource forms first load the format with LoadString. GetBuffer and ReleaseBuffer work as a
 * pair: the first may pad m_str with '\0' bytes, and the second cuts it back to the length
 * written.
 */
#include "CString.h"
#include "Module.h"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// Casts to unsigned char first because std::isspace is undefined for negative values other than
// EOF. Where char is signed, any byte of 0x80 and above is negative.
bool stat_IsSpace(char ch)
{
    return std::isspace((unsigned char)ch) != 0;
}

// True only for a non-null set that holds ch. The '\0' test is needed because strchr finds the
// set's own terminator, so a NUL byte would otherwise count as a member of every set.
bool stat_InSet(char ch, LPCSTR pszSet)
{
    return pszSet != NULL && ch != '\0' && std::strchr(pszSet, ch) != NULL;
}

// Converts nLength UTF-16 units (-1: up to the terminator) to the ANSI code page.
std::string stat_FromWide(LPCWSTR lpch, int nLength)
{
    if (lpch == NULL || nLength == 0)
        return std::string();
    // A character the code page cannot hold becomes "?", never a look-alike
    // of another script; UTF-8 holds every character and takes no such flag.
    const DWORD dwFlags = ::GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    // This first call only measures. With a null buffer and size 0, WideCharToMultiByte returns
    // the bytes needed, and that count includes the terminator when nLength is -1.
    int n = ::WideCharToMultiByte(CP_ACP, dwFlags, lpch, nLength, NULL, 0, NULL, NULL);
    if (n <= 0)
        return std::string();
    std::string result((size_t)n, '\0');
    ::WideCharToMultiByte(CP_ACP, dwFlags, lpch, nLength, &result[0], n, NULL, NULL);
    // With nLength -1 the measured size counts the terminator. For L"ab", n is 3 and result holds
    // "ab\0" until pop_back leaves "ab". An explicit length converts no terminator, so every byte
    // is kept.
    if (nLength < 0 && !result.empty())
        result.pop_back(); // the converted terminator
    return result;
}

// True when the active code page is a double-byte one (Japanese, Chinese,
// Korean): a byte of 0x40 and above may then be the second half of a
// character and is never taken for a character of its own. In UTF-8 the
// bytes of a multi-byte character are all 0x80 and above, so a search for an
// ASCII character needs no stepping there.
bool stat_IsDoubleByteCodePage()
{
    // Evaluated once, on the first call, and the function-local static makes that thread-safe. A
    // later change of the code page is not seen by this process.
    static const bool s_bDbcs = [] {
        CPINFO info;
        return ::GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 2;
    }();
    return s_bDbcs;
}

// The byte index of the character after the one at nPos.
size_t stat_NextChar(const std::string& str, size_t nPos)
{
    // A lead byte in the last position has no byte after it, so the step is only one and stays
    // within the string. For a lead byte at 0, its trail byte and then 'a', position 0 steps to 2
    // and 2 steps to 3.
    if (nPos + 1 < str.size() && ::IsDBCSLeadByte((BYTE)str[nPos]))
        return nPos + 2;
    return nPos + 1;
}

// Upper- or lower-cases text in the active code page through UTF-16, so that
// every letter is changed whole, even where its cased form takes a different
// number of bytes. ASCII text keeps the byte-wise path.
void stat_ChangeCase(std::string& str, bool bUpper)
{
    if (str.empty())
        return;
    // Pure 7-bit text is cased the same in every ANSI code page, so it skips the round trip
    // through UTF-16.
    const bool bAscii = std::all_of(str.begin(), str.end(), [](char ch) { return (BYTE)ch < 0x80; });
    // Bytes that are no text of the code page (invalid input) would not come
    // back as they were: such text keeps the byte-wise path too.
    const int nWide = bAscii ? 0 : ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, str.data(), (int)str.size(), NULL, 0);
    // nWide is 0 both for ASCII text and for bytes that MB_ERR_INVALID_CHARS rejects. Both cases
    // change case in place with the ANSI functions, which keep the byte count.
    if (nWide <= 0)
    {
        if (bUpper)
            ::CharUpperBuffA(&str[0], (DWORD)str.size());
        else
            ::CharLowerBuffA(&str[0], (DWORD)str.size());
        return;
    }
    // The second conversion needs no error flag, because the measuring call has already accepted
    // these same bytes.
    std::vector<WCHAR> wide((size_t)nWide);
    ::MultiByteToWideChar(CP_ACP, 0, str.data(), (int)str.size(), wide.data(), nWide);
    if (bUpper)
        ::CharUpperBuffW(wide.data(), (DWORD)nWide);
    else
        ::CharLowerBuffW(wide.data(), (DWORD)nWide);
    // The converted text may differ in byte count from the input, so it replaces m_str as a whole
    // instead of being written into it.
    str = stat_FromWide(wide.data(), nWide);
}

std::string stat_LoadString(HINSTANCE hInstance, UINT nID)
{
    // LoadStringA truncates silently, so grow the buffer until the text fits.
    std::vector<char> buffer(256);
    for (;;)
    {
        // A missing or empty resource makes LoadStringA return 0, and the result is then an empty
        // string.
        int n = ::LoadStringA(hInstance, nID, buffer.data(), (int)buffer.size());
        if (n <= 0)
            return std::string();
        // A count of size-1 means the text filled the buffer and may have been cut. The buffer
        // then grows 256, 1024, 4096, 16384, 65536. At 65536 or more the text is returned as
        // loaded, even if cut.
        if (n < (int)buffer.size() - 1 || buffer.size() >= 0x10000)
            return std::string(buffer.data(), (size_t)n);
        buffer.resize(buffer.size() * 4);
    }
}

// Appends the formatted text to target.
void stat_AppendFormatV(std::string& target, LPCSTR lpszFormat, va_list argList)
{
    // A null format appends nothing and leaves target as it was.
    if (lpszFormat == NULL)
        return;
    char stackBuffer[512];
    va_list args;
    // vsnprintf uses up the va_list it is given. Each pass therefore works on its own copy, which
    // keeps argList usable for the second pass.
    va_copy(args, argList);
    // Returns the full length the text needs, without the terminator, even when the text is cut to
    // fit stackBuffer. A negative value means a formatting error, and target is then left
    // unchanged.
    int n = std::vsnprintf(stackBuffer, sizeof(stackBuffer), lpszFormat, args);
    va_end(args);
    if (n < 0)
        return;
    // Output of up to 511 characters is appended straight from the stack buffer, with no second
    // pass.
    if (n < (int)sizeof(stackBuffer))
    {
        target.append(stackBuffer, (size_t)n);
        return;
    }
    size_t oldLength = target.size();
    // Grows target by n+1 so vsnprintf has room for its terminator, and the final resize drops
    // that terminator. For example, target "ab" and n 600 resize to 603, the text is written from
    // index 2, and the length ends at 602.
    target.resize(oldLength + (size_t)n + 1);
    va_copy(args, argList);
    std::vsnprintf(&target[oldLength], (size_t)n + 1, lpszFormat, args);
    va_end(args);
    target.resize(oldLength + (size_t)n);
}
} // namespace

CString::CString(LPCSTR lpsz)
{
    // IS_INTRESOURCE holds for a pointer value below 0x10000. Such a value is taken as a string ID
    // and loaded rather than read, and an ID with no string leaves this empty.
    if (lpsz != NULL && IS_INTRESOURCE(lpsz))
        LoadString((UINT)LOWORD((ULONG_PTR)lpsz));
    else if (lpsz != NULL)
        m_str = lpsz;
}

CString::CString(LPCSTR lpch, int nLength)
{
    // Any length of 0 or below, or a null pointer, gives an empty string.
    if (lpch != NULL && nLength > 0)
        m_str.assign(lpch, (size_t)nLength);
}

CString::CString(char ch, int nRepeat)
{
    if (nRepeat > 0)
        m_str.assign((size_t)nRepeat, ch);
}

CString::CString(LPCWSTR lpsz) : m_str(stat_FromWide(lpsz, -1))
{
}

// Unlike the one-argument form, -1 here does not mean "up to the terminator": any length of 0 or
// below gives an empty string.
CString::CString(LPCWSTR lpch, int nLength) : m_str(nLength > 0 ? stat_FromWide(lpch, nLength) : std::string())
{
}

CString& CString::operator=(LPCSTR lpsz)
{
    SetString(lpsz);
    return *this;
}

CString& CString::operator=(char ch)
{
    m_str.assign(1, ch);
    return *this;
}

void CString::SetAt(int nIndex, char ch)
{
    if (nIndex >= 0 && nIndex < GetLength())
        m_str[(size_t)nIndex] = ch;
}

int CString::StringLength(LPCSTR psz) noexcept
{
    return psz != NULL ? (int)std::strlen(psz) : 0;
}

void CString::SetString(LPCSTR lpsz)
{
    if (lpsz == NULL)
        m_str.clear();
    else
        m_str = lpsz; // std::string copes with lpsz pointing into m_str
}

void CString::SetString(LPCSTR lpch, int nLength)
{
    if (lpch == NULL || nLength <= 0)
        m_str.clear();
    else
        m_str.assign(lpch, (size_t)nLength);
}

void CString::Append(LPCSTR lpch, int nLength)
{
    if (lpch != NULL && nLength > 0)
        m_str.append(lpch, (size_t)nLength);
}

void CString::Truncate(int nNewLength)
{
    // Only shortens the string. A length equal to or above the current one, or a negative length,
    // leaves it unchanged.
    if (nNewLength >= 0 && nNewLength < GetLength())
        m_str.resize((size_t)nNewLength);
}

int CString::Compare(LPCSTR lpsz) const noexcept
{
    // A null argument compares as the empty string, so any non-empty CString compares greater than
    // NULL.
    return std::strcmp(m_str.c_str(), lpsz != NULL ? lpsz : "");
}

int CString::CompareNoCase(LPCSTR lpsz) const noexcept
{
    return ::_stricmp(m_str.c_str(), lpsz != NULL ? lpsz : "");
}

int CString::Collate(LPCSTR lpsz) const noexcept
{
    return std::strcoll(m_str.c_str(), lpsz != NULL ? lpsz : "");
}

int CString::CollateNoCase(LPCSTR lpsz) const noexcept
{
    return ::_stricoll(m_str.c_str(), lpsz != NULL ? lpsz : "");
}

CString CString::Mid(int nFirst) const
{
    // Passing the whole length as the count lets Mid cut it back to whatever remains after nFirst.
    return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const
{
    // Negative values clamp to 0 and the count is cut at the end. On "hello", Mid(3, 10) gives
    // "lo", Mid(-2, 2) gives "he", and Mid(5) is empty.
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    int nLength = GetLength();
    if (nFirst >= nLength)
        return CString();
    if (nCount > nLength - nFirst)
        nCount = nLength - nFirst;
    return CString(m_str.substr((size_t)nFirst, (size_t)nCount));
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    if (nCount < 0)
        nCount = 0;
    int nLength = GetLength();
    // Right(3) of "hello" starts at 5-3=2 and gives "llo". A count at or above the length returns
    // a copy of the whole string.
    if (nCount >= nLength)
        return *this;
    return CString(m_str.substr((size_t)(nLength - nCount)));
}

CString CString::SpanIncluding(LPCSTR lpszCharSet) const
{
    if (lpszCharSet == NULL)
        return CString();
    // strspn counts the leading bytes that are in the set, so "123abc" with "0123456789" gives
    // "123". Like strspn, the count stops at an embedded '\0'.
    return Left((int)std::strspn(m_str.c_str(), lpszCharSet));
}

CString CString::SpanExcluding(LPCSTR lpszCharSet) const
{
    // A null set excludes nothing, so the whole string is returned.
    if (lpszCharSet == NULL)
        return *this;
    return Left((int)std::strcspn(m_str.c_str(), lpszCharSet));
}

CString CString::Tokenize(LPCSTR pszTokens, int& iStart) const
{
    int nLength = GetLength();
    // For "a,,b" with ",": from 0 it returns "a" and sets iStart 2. From 2 it skips one comma and
    // returns "b" with iStart 5. From 5 it returns empty and sets -1.
    if (iStart < 0 || iStart >= nLength)
    {
        iStart = -1;
        return CString();
    }
    if (pszTokens == NULL || *pszTokens == '\0')
    {
        // No delimiters: the rest is one token.
        CString rest = Mid(iStart);
        // nLength + 1 lies past the end, so the next call returns empty and sets iStart to -1.
        iStart = nLength + 1;
        return rest;
    }
    LPCSTR pszPlace = m_str.c_str() + iStart;
    int nIncluding = (int)std::strspn(pszPlace, pszTokens);
    // Only delimiters remain after iStart, so there is no token left.
    if (iStart + nIncluding >= nLength)
    {
        iStart = -1;
        return CString();
    }
    int iFrom = iStart + nIncluding;
    int nUntil = (int)std::strcspn(m_str.c_str() + iFrom, pszTokens);
    // The +1 skips the delimiter that ended the token. When the token runs to the end, iStart
    // becomes nLength+1, which is out of range for the next call.
    iStart = iFrom + nUntil + 1;
    return Mid(iFrom, nUntil);
}

// On a double-byte code page the searches step a character at a time, so a
// second byte is never found as a character of its own; elsewhere a byte
// search finds the same.
int CString::Find(char ch, int nStart) const noexcept
{
    // A start at or past the end finds nothing, even in an empty string.
    if (nStart < 0 || nStart >= GetLength())
        return -1;
    if (stat_IsDoubleByteCodePage())
    {
        for (size_t i = (size_t)nStart; i < m_str.size(); i = stat_NextChar(m_str, i))
            if (m_str[i] == ch)
                return (int)i;
        return -1;
    }
    size_t pos = m_str.find(ch, (size_t)nStart);
    return pos == std::string::npos ? -1 : (int)pos;
}

int CString::Find(LPCSTR lpszSub, int nStart) const noexcept
{
    // A start equal to the length is accepted, so an empty lpszSub is found at the end in both
    // branches.
    if (lpszSub == NULL || nStart < 0 || nStart > GetLength())
        return -1;
    if (stat_IsDoubleByteCodePage())
    {
        const size_t nSub = std::strlen(lpszSub);
        // Each candidate i is a character boundary, and the comparison covers nSub bytes from
        // there.
        for (size_t i = (size_t)nStart; i + nSub <= m_str.size(); i = stat_NextChar(m_str, i))
            if (m_str.compare(i, nSub, lpszSub) == 0)
                return (int)i;
        return -1;
    }
    size_t pos = m_str.find(lpszSub, (size_t)nStart);
    return pos == std::string::npos ? -1 : (int)pos;
}

int CString::ReverseFind(char ch) const noexcept
{
    if (stat_IsDoubleByteCodePage())
    {
        int nFound = -1;
        // Scans forward and keeps the last match. Stepping backwards cannot tell where a
        // double-byte character starts.
        for (size_t i = 0; i < m_str.size(); i = stat_NextChar(m_str, i))
            if (m_str[i] == ch)
                nFound = (int)i;
        return nFound;
    }
    size_t pos = m_str.rfind(ch);
    return pos == std::string::npos ? -1 : (int)pos;
}

int CString::FindOneOf(LPCSTR lpszCharSet) const noexcept
{
    if (lpszCharSet == NULL || *lpszCharSet == '\0')
        return -1;
    if (stat_IsDoubleByteCodePage())
    {
        for (size_t i = 0; i < m_str.size(); i = stat_NextChar(m_str, i))
            if (std::strchr(lpszCharSet, m_str[i]) != NULL)
                return (int)i;
        return -1;
    }
    size_t pos = m_str.find_first_of(lpszCharSet);
    return pos == std::string::npos ? -1 : (int)pos;
}

int CString::Replace(char chOld, char chNew)
{
    int nCount = 0;
    // Works byte by byte; unlike the searches, it does not step over double-byte characters.
    for (char& ch : m_str)
    {
        if (ch == chOld)
        {
            ch = chNew;
            ++nCount;
        }
    }
    return nCount;
}

int CString::Replace(LPCSTR lpszOld, LPCSTR lpszNew)
{
    // A null or empty old string replaces nothing and returns 0.
    if (lpszOld == NULL || *lpszOld == '\0')
        return 0;
    const std::string strOld(lpszOld);
    const std::string strNew(lpszNew != NULL ? lpszNew : "");
    std::string result;
    int nCount = 0;
    size_t pos = 0;
    for (;;)
    {
        // Searching resumes after the matched text, so matches never overlap and inserted text is
        // never searched again. For example, "aaa" with "aa" to "b" gives "ba" and a count of 1.
        size_t found = m_str.find(strOld, pos);
        if (found == std::string::npos)
            break;
        result.append(m_str, pos, found - pos);
        result += strNew;
        pos = found + strOld.size();
        ++nCount;
    }
    // With no match, m_str is left untouched and the partial result is discarded.
    if (nCount > 0)
    {
        result.append(m_str, pos, std::string::npos);
        m_str.swap(result);
    }
    return nCount;
}

int CString::Remove(char chRemove)
{
    size_t oldSize = m_str.size();
    // std::remove packs the kept bytes forward, erase cuts off the tail, and the difference in
    // size is the number removed.
    m_str.erase(std::remove(m_str.begin(), m_str.end(), chRemove), m_str.end());
    return (int)(oldSize - m_str.size());
}

int CString::Insert(int nIndex, char ch)
{
    // The index is clamped to the string, so Insert(99, 'x') on "ab" appends and gives "abx",
    // returning 3.
    nIndex = std::max(0, std::min(nIndex, GetLength()));
    m_str.insert((size_t)nIndex, 1, ch);
    return GetLength();
}

int CString::Insert(int nIndex, LPCSTR psz)
{
    if (psz != NULL)
    {
        nIndex = std::max(0, std::min(nIndex, GetLength()));
        std::string insert(psz); // psz may point into this string
        m_str.insert((size_t)nIndex, insert);
    }
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    if (nIndex < 0)
        nIndex = 0;
    // std::string::erase cuts a count that runs past the end, so Delete(1, 100) on "hello" leaves
    // "h". A start at or past the end deletes nothing.
    if (nCount > 0 && nIndex < GetLength())
        m_str.erase((size_t)nIndex, (size_t)nCount);
    return GetLength();
}

CString& CString::MakeUpper()
{
    stat_ChangeCase(m_str, true);
    return *this;
}

CString& CString::MakeLower()
{
    stat_ChangeCase(m_str, false);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

CString& CString::Trim()
{
    return TrimRight().TrimLeft();
}

CString& CString::Trim(char chTarget)
{
    return TrimRight(chTarget).TrimLeft(chTarget);
}

CString& CString::Trim(LPCSTR pszTargets)
{
    return TrimRight(pszTargets).TrimLeft(pszTargets);
}

CString& CString::TrimLeft()
{
    size_t n = 0;
    // What counts as white space is decided by std::isspace in the current C locale.
    while (n < m_str.size() && stat_IsSpace(m_str[n]))
        ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(char chTarget)
{
    size_t n = 0;
    while (n < m_str.size() && m_str[n] == chTarget)
        ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(LPCSTR pszTargets)
{
    size_t n = 0;
    // A null set trims nothing, because stat_InSet rejects it.
    while (n < m_str.size() && stat_InSet(m_str[n], pszTargets))
        ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimRight()
{
    size_t n = m_str.size();
    while (n > 0 && stat_IsSpace(m_str[n - 1]))
        --n;
    m_str.resize(n);
    return *this;
}

CString& CString::TrimRight(char chTarget)
{
    size_t n = m_str.size();
    while (n > 0 && m_str[n - 1] == chTarget)
        --n;
    m_str.resize(n);
    return *this;
}

CString& CString::TrimRight(LPCSTR pszTargets)
{
    size_t n = m_str.size();
    while (n > 0 && stat_InSet(m_str[n - 1], pszTargets))
        --n;
    m_str.resize(n);
    return *this;
}

void CString::Format(LPCSTR lpszFormat, ...)
{
    va_list argList;
    va_start(argList, lpszFormat);
    // Goes through FormatV, so the old contents are replaced rather than extended.
    FormatV(lpszFormat, argList);
    va_end(argList);
}

void CString::FormatFromResource(UINT nFormatID, ...)
{
    CString strFormat;
    // A missing resource leaves strFormat empty, so the formatted result is an empty string.
    strFormat.LoadString(nFormatID);
    va_list argList;
    va_start(argList, nFormatID);
    FormatV(strFormat, argList);
    va_end(argList);
}

void CString::FormatV(LPCSTR lpszFormat, va_list argList)
{
    // Formatting into a fresh string lets an argument refer to this string.
    std::string result;
    stat_AppendFormatV(result, lpszFormat, argList);
    // The swap drops the old text only after formatting is complete, so an argument that points
    // into m_str stays valid while it is read.
    m_str.swap(result);
}

void CString::AppendFormat(LPCSTR lpszFormat, ...)
{
    va_list argList;
    va_start(argList, lpszFormat);
    AppendFormatV(lpszFormat, argList);
    va_end(argList);
}

void CString::AppendFormatFromResource(UINT nFormatID, ...)
{
    CString strFormat;
    strFormat.LoadString(nFormatID);
    va_list argList;
    va_start(argList, nFormatID);
    AppendFormatV(strFormat, argList);
    va_end(argList);
}

void CString::AppendFormatV(LPCSTR lpszFormat, va_list argList)
{
    // The text is formatted apart and then appended, so an argument pointing into m_str is read
    // before m_str can grow and move.
    std::string result;
    stat_AppendFormatV(result, lpszFormat, argList);
    m_str += result;
}

BOOL CString::FormatMessageArgs(LPCSTR lpszFormat, ...)
{
    va_list argList;
    va_start(argList, lpszFormat);
    // FormatMessageA takes a pointer to the va_list, so its address is passed on.
    BOOL bResult = FormatMessageV(lpszFormat, &argList);
    va_end(argList);
    return bResult;
}

BOOL CString::FormatMessageFromResource(UINT nFormatID, ...)
{
    CString strFormat;
    strFormat.LoadString(nFormatID);
    va_list argList;
    va_start(argList, nFormatID);
    BOOL bResult = FormatMessageV(strFormat, &argList);
    va_end(argList);
    return bResult;
}

BOOL CString::FormatMessageV(LPCSTR lpszFormat, va_list* pArgList)
{
    LPSTR lpszTemp = NULL;
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the output and store its address in
    // lpszTemp, which is why &lpszTemp is passed as the buffer and LocalFree releases it.
    DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER, lpszFormat, 0, 0,
                               reinterpret_cast<LPSTR>(&lpszTemp), 0, pArgList);
    // On failure the string is emptied as well as FALSE returned, so no earlier text survives.
    if (n == 0 || lpszTemp == NULL)
    {
        Empty();
        return FALSE;
    }
    // n counts the characters written, without the terminator.
    m_str.assign(lpszTemp, n);
    ::LocalFree(lpszTemp);
    return TRUE;
}

BOOL CString::LoadString(UINT nID)
{
    return LoadString(AfxGetResourceHandle(), nID);
}

BOOL CString::LoadString(HINSTANCE hInstance, UINT nID)
{
    m_str = stat_LoadString(hInstance, nID);
    // Returns TRUE only for non-empty text, so an empty string resource reads the same as a
    // missing one.
    return !m_str.empty();
}

LPSTR CString::GetBuffer()
{
    // Returns the current text without resizing it.
    return &m_str[0];
}

LPSTR CString::GetBuffer(int nMinBufLength)
{
    // Only grows the string, padding with '\0'. GetBuffer(10) on "ab" gives length 10 with eight
    // '\0' bytes until ReleaseBuffer cuts it back.
    if (nMinBufLength > GetLength())
        m_str.resize((size_t)nMinBufLength, '\0');
    return &m_str[0];
}

LPSTR CString::GetBufferSetLength(int nNewLength)
{
    // A negative length counts as 0.
    m_str.resize((size_t)std::max(nNewLength, 0), '\0');
    return &m_str[0];
}

void CString::ReleaseBuffer(int nNewLength)
{
    size_t nLength;
    if (nNewLength < 0)
    {
        // The buffer may have been filled with a shorter text than it holds.
        const char* p = m_str.data();
        // memchr finds the first '\0'. For the GetBuffer(10) example the length goes back to 2,
        // and with no '\0' the whole buffer counts.
        const void* pEnd = std::memchr(p, '\0', m_str.size());
        nLength = pEnd != NULL ? (size_t)(static_cast<const char*>(pEnd) - p) : m_str.size();
    }
    else
    {
        // An explicit length can only shorten the string, never extend it past its current size.
        nLength = std::min((size_t)nNewLength, m_str.size());
    }
    m_str.resize(nLength);
}

void CString::Preallocate(int nLength)
{
    // Reserves capacity only; the length and the text stay the same.
    if (nLength > 0)
        m_str.reserve((size_t)nLength);
}

CString operator+(const CString& string1, const CString& string2)
{
    return CString(string1.m_str + string2.m_str);
}

CString operator+(const CString& string, LPCSTR lpsz)
{
    CString result(string);
    result += lpsz;
    return result;
}

CString operator+(LPCSTR lpsz, const CString& string)
{
    // A null lpsz gives an empty start, and a value from MAKEINTRESOURCE loads a resource string,
    // as in the constructor.
    CString result(lpsz);
    result += string;
    return result;
}

CString operator+(const CString& string, char ch)
{
    CString result(string);
    result += ch;
    return result;
}

CString operator+(char ch, const CString& string)
{
    // CString(ch) uses the repeat constructor with its default count of 1.
    CString result(ch);
    result += string;
    return result;
}
