// CString: the framework's ANSI character string, a value type kept in a
// std::string. It converts implicitly to LPCTSTR so it can be handed to the
// Windows API directly; GetBuffer/ReleaseBuffer give an API call a writable
// buffer to fill.
#pragma once
#include "FrameworkBase.h"
#include <cstdarg>
#include <string>
#include <type_traits>

// Lets GCC check the arguments of the printf-style members.
#if defined(__GNUC__) && defined(__MINGW_PRINTF_FORMAT)
#define AFX_PRINTF_MEMBER(fmtIndex, firstArg) __attribute__((format(__MINGW_PRINTF_FORMAT, fmtIndex, firstArg)))
#else
#define AFX_PRINTF_MEMBER(fmtIndex, firstArg)
#endif

class CString
{
public:
    typedef char XCHAR;
    typedef char* PXSTR;
    typedef const char* PCXSTR;

    CString() {}
    CString(const CString& stringSrc) : m_str(stringSrc.m_str) {}
    CString(CString&& stringSrc) noexcept : m_str(std::move(stringSrc.m_str)) {}
    // A null pointer gives an empty string; a value made by MAKEINTRESOURCE
    // loads that string from the resources, as the framework has always done.
    CString(LPCSTR lpsz);
    CString(const unsigned char* lpsz) : CString(reinterpret_cast<LPCSTR>(lpsz)) {}
    CString(LPCSTR lpch, int nLength);
    explicit CString(char ch, int nRepeat = 1);
    // Converts from UTF-16 through the ANSI code page. Explicit, so that a
    // null pointer constant never has two ways to become a CString.
    explicit CString(LPCWSTR lpsz);
    CString(LPCWSTR lpch, int nLength);
    explicit CString(const std::string& str) : m_str(str) {}

    CString& operator=(const CString& stringSrc)
    {
        m_str = stringSrc.m_str;
        return *this;
    }
    CString& operator=(CString&& stringSrc) noexcept
    {
        m_str = std::move(stringSrc.m_str);
        return *this;
    }
    CString& operator=(LPCSTR lpsz);
    CString& operator=(char ch);

    CString& operator+=(const CString& string)
    {
        m_str += string.m_str;
        return *this;
    }
    CString& operator+=(LPCSTR lpsz)
    {
        if (lpsz != NULL)
            m_str += lpsz;
        return *this;
    }
    CString& operator+=(char ch)
    {
        m_str += ch;
        return *this;
    }

    // Length and access.
    int GetLength() const noexcept { return (int)m_str.size(); }
    BOOL IsEmpty() const noexcept { return m_str.empty(); }
    void Empty() noexcept { m_str.clear(); }
    // Out-of-range positions read as '\0' and are ignored by SetAt.
    char GetAt(int nIndex) const noexcept
    {
        return (nIndex >= 0 && nIndex < GetLength()) ? m_str[(size_t)nIndex] : '\0';
    }
    char operator[](int nIndex) const noexcept { return GetAt(nIndex); }
    void SetAt(int nIndex, char ch);
    operator LPCSTR() const noexcept { return m_str.c_str(); }
    LPCSTR GetString() const noexcept { return m_str.c_str(); }
    const std::string& str() const noexcept { return m_str; }
    static int StringLength(LPCSTR psz) noexcept;

    void SetString(LPCSTR lpsz);
    void SetString(LPCSTR lpch, int nLength);
    void Append(LPCSTR lpsz) { *this += lpsz; }
    void Append(LPCSTR lpch, int nLength);
    void Append(const CString& str) { *this += str; }
    void AppendChar(char ch) { m_str += ch; }
    void Truncate(int nNewLength);

    // Comparison: Compare is case-sensitive byte order, CompareNoCase ignores
    // case, Collate and CollateNoCase follow the current locale.
    int Compare(LPCSTR lpsz) const noexcept;
    int CompareNoCase(LPCSTR lpsz) const noexcept;
    int Collate(LPCSTR lpsz) const noexcept;
    int CollateNoCase(LPCSTR lpsz) const noexcept;

    // Extraction. Counts and positions are clamped to the string.
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(LPCSTR lpszCharSet) const;
    CString SpanExcluding(LPCSTR lpszCharSet) const;
    // Next token after iStart, skipping leading delimiters; iStart is moved
    // past the token, or set to -1 (with an empty result) when none is left.
    CString Tokenize(LPCSTR pszTokens, int& iStart) const;

    // Searching; results are indices or -1.
    int Find(char ch, int nStart = 0) const noexcept;
    int Find(LPCSTR lpszSub, int nStart = 0) const noexcept;
    int ReverseFind(char ch) const noexcept;
    int FindOneOf(LPCSTR lpszCharSet) const noexcept;

    // Modification. Replace and Remove return the number of changes,
    // Insert and Delete the new length.
    int Replace(char chOld, char chNew);
    int Replace(LPCSTR lpszOld, LPCSTR lpszNew);
    int Remove(char chRemove);
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, LPCSTR psz);
    int Delete(int nIndex, int nCount = 1);
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // Trimming of white space, of one character or of any of a set.
    CString& Trim();
    CString& Trim(char chTarget);
    CString& Trim(LPCSTR pszTargets);
    CString& TrimLeft();
    CString& TrimLeft(char chTarget);
    CString& TrimLeft(LPCSTR pszTargets);
    CString& TrimRight();
    CString& TrimRight(char chTarget);
    CString& TrimRight(LPCSTR pszTargets);

    // Formatting with printf rules; the result may be of any length. The
    // compiler checks the arguments against a literal format; a format from
    // the string table, or FormatMessage's (%1, %2!d!, ...), cannot be
    // checked, so there only numbers, enumerations and pointers are taken:
    // a CString must be passed as (LPCTSTR)str, never as an object.
    void Format(LPCSTR lpszFormat, ...) AFX_PRINTF_MEMBER(2, 3);
    template <class... Args>
    void Format(UINT nFormatID, Args... args)
    {
        static_assert(AfxAreFormatArgs<Args...>(), "CString formatting takes numbers and pointers: pass (LPCTSTR)str");
        FormatFromResource(nFormatID, args...);
    }
    void FormatV(LPCSTR lpszFormat, va_list argList);
    void AppendFormat(LPCSTR lpszFormat, ...) AFX_PRINTF_MEMBER(2, 3);
    template <class... Args>
    void AppendFormat(UINT nFormatID, Args... args)
    {
        static_assert(AfxAreFormatArgs<Args...>(), "CString formatting takes numbers and pointers: pass (LPCTSTR)str");
        AppendFormatFromResource(nFormatID, args...);
    }
    void AppendFormatV(LPCSTR lpszFormat, va_list argList);
    // Formatting with FormatMessage rules (%1, %2!d!, ...).
    template <class... Args>
    BOOL FormatMessage(LPCSTR lpszFormat, Args... args)
    {
        static_assert(AfxAreFormatArgs<Args...>(), "CString formatting takes numbers and pointers: pass (LPCTSTR)str");
        return FormatMessageArgs(lpszFormat, args...);
    }
    template <class... Args>
    BOOL FormatMessage(UINT nFormatID, Args... args)
    {
        static_assert(AfxAreFormatArgs<Args...>(), "CString formatting takes numbers and pointers: pass (LPCTSTR)str");
        return FormatMessageFromResource(nFormatID, args...);
    }
    BOOL FormatMessageV(LPCSTR lpszFormat, va_list* pArgList);

    // String table resources. FALSE when the string is missing or empty.
    BOOL LoadString(UINT nID);
    BOOL LoadString(HINSTANCE hInstance, UINT nID);

    // Direct buffer access. GetBuffer returns room for at least nMinBufLength
    // characters and a terminator, holding the current text; the string must
    // not be used otherwise until ReleaseBuffer sets the final length
    // (-1: up to the first '\0' within the buffer).
    LPSTR GetBuffer();
    LPSTR GetBuffer(int nMinBufLength);
    LPSTR GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);
    void ReleaseBufferSetLength(int nNewLength) { ReleaseBuffer(nNewLength); }
    LPSTR LockBuffer() { return GetBuffer(); }
    void UnlockBuffer() noexcept {}
    void Preallocate(int nLength);
    void FreeExtra() { m_str.shrink_to_fit(); }

    friend CString operator+(const CString& string1, const CString& string2);
    friend CString operator+(const CString& string, LPCSTR lpsz);
    friend CString operator+(LPCSTR lpsz, const CString& string);
    friend CString operator+(const CString& string, char ch);
    friend CString operator+(char ch, const CString& string);

private:
    std::string m_str;

    // What may travel through "...": everything but class objects.
    template <class... Args>
    static constexpr bool AfxAreFormatArgs()
    {
        return ((std::is_arithmetic<Args>::value || std::is_pointer<Args>::value || std::is_enum<Args>::value ||
                 std::is_null_pointer<Args>::value) &&
                ...);
    }
    void FormatFromResource(UINT nFormatID, ...);
    void AppendFormatFromResource(UINT nFormatID, ...);
    BOOL FormatMessageArgs(LPCSTR lpszFormat, ...);
    BOOL FormatMessageFromResource(UINT nFormatID, ...);
};

typedef CString CStringA;

inline bool operator==(const CString& s1, const CString& s2) noexcept { return s1.str() == s2.str(); }
inline bool operator==(const CString& s1, LPCSTR s2) noexcept { return s1.Compare(s2) == 0; }
inline bool operator==(LPCSTR s1, const CString& s2) noexcept { return s2.Compare(s1) == 0; }
inline bool operator!=(const CString& s1, const CString& s2) noexcept { return s1.str() != s2.str(); }
inline bool operator!=(const CString& s1, LPCSTR s2) noexcept { return s1.Compare(s2) != 0; }
inline bool operator!=(LPCSTR s1, const CString& s2) noexcept { return s2.Compare(s1) != 0; }
inline bool operator<(const CString& s1, const CString& s2) noexcept { return s1.Compare(s2) < 0; }
inline bool operator<(const CString& s1, LPCSTR s2) noexcept { return s1.Compare(s2) < 0; }
inline bool operator<(LPCSTR s1, const CString& s2) noexcept { return s2.Compare(s1) > 0; }
inline bool operator>(const CString& s1, const CString& s2) noexcept { return s1.Compare(s2) > 0; }
inline bool operator>(const CString& s1, LPCSTR s2) noexcept { return s1.Compare(s2) > 0; }
inline bool operator>(LPCSTR s1, const CString& s2) noexcept { return s2.Compare(s1) < 0; }
inline bool operator<=(const CString& s1, const CString& s2) noexcept { return s1.Compare(s2) <= 0; }
inline bool operator<=(const CString& s1, LPCSTR s2) noexcept { return s1.Compare(s2) <= 0; }
inline bool operator<=(LPCSTR s1, const CString& s2) noexcept { return s2.Compare(s1) >= 0; }
inline bool operator>=(const CString& s1, const CString& s2) noexcept { return s1.Compare(s2) >= 0; }
inline bool operator>=(const CString& s1, LPCSTR s2) noexcept { return s1.Compare(s2) >= 0; }
inline bool operator>=(LPCSTR s1, const CString& s2) noexcept { return s2.Compare(s1) <= 0; }
