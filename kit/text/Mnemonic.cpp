// CExtMnemonic: finding a text's mnemonic and matching a key against it.
#include "text/Mnemonic.h"

namespace
{
UINT stat_ResolveCodePage(UINT nCodePage)
{
    if (nCodePage == CP_ACP)
        return ::GetACP();
    if (nCodePage == CP_OEMCP)
        return ::GetOEMCP();
    return nCodePage;
}

// The length of the UTF-8 sequence at p; a byte that does not start a
// complete sequence counts as one character of its own.
int stat_Utf8Length(const unsigned char* p)
{
    int nLen = 1;
    if (p[0] >= 0xC2 && p[0] <= 0xDF)
        nLen = 2;
    else if (p[0] >= 0xE0 && p[0] <= 0xEF)
        nLen = 3;
    else if (p[0] >= 0xF0 && p[0] <= 0xF4)
        nLen = 4;
    for (int i = 1; i < nLen; ++i)
    {
        if ((p[i] & 0xC0) != 0x80)
            return 1;  // cut short (also by the terminating zero)
    }
    return nLen;
}

// A code point as UTF-16; the number of units (0 for no character).
int stat_ToUtf16(UINT nChar, WCHAR (&arr)[2])
{
    if (nChar == 0 || nChar > 0x10FFFF || (nChar >= 0xD800 && nChar <= 0xDFFF))
        return 0;
    if (nChar < 0x10000)
    {
        arr[0] = (WCHAR)nChar;
        return 1;
    }
    nChar -= 0x10000;
    arr[0] = (WCHAR)(0xD800 + (nChar >> 10));
    arr[1] = (WCHAR)(0xDC00 + (nChar & 0x3FF));
    return 2;
}

// The code point of one character given as UTF-16 units; 0 when they are
// not exactly one character.
UINT stat_FromUtf16(const WCHAR* p, int n)
{
    if (n == 1 && (p[0] < 0xD800 || p[0] > 0xDFFF))
        return p[0];
    if (n == 2 && p[0] >= 0xD800 && p[0] <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF)
        return 0x10000 + (((UINT)p[0] - 0xD800) << 10) + ((UINT)p[1] - 0xDC00);
    return 0;
}
} // namespace

LPCSTR CExtMnemonic::NextChar(LPCSTR p, UINT nCodePage)
{
    if (p == NULL || *p == '\0')
        return p;
    const UINT nCP = stat_ResolveCodePage(nCodePage);
    if (nCP == CP_UTF8)
        return p + stat_Utf8Length(reinterpret_cast<const unsigned char*>(p));
    LPCSTR pNext = ::CharNextExA((WORD)nCP, p, 0);
    // Never stay in place and never step over the terminating zero.
    if (pNext <= p)
        return p + 1;
    if (pNext > p + 1 && p[1] == '\0')
        return p + 1;
    return pNext;
}

bool CExtMnemonic::Find(LPCSTR lpszText, int& nPos, int& nLen, UINT nCodePage)
{
    nPos = -1;
    nLen = 0;
    if (lpszText == NULL)
        return false;
    for (LPCSTR p = lpszText; *p != '\0';)
    {
        if (*p != '&')
        {
            p = NextChar(p, nCodePage);
            continue;
        }
        LPCSTR pMarked = p + 1;
        if (*pMarked == '\0')
            return false;  // an ampersand at the end marks nothing
        if (*pMarked == '&')
        {
            p = pMarked + 1;  // "&&" is an ampersand
            continue;
        }
        nPos = (int)(pMarked - lpszText);
        nLen = (int)(NextChar(pMarked, nCodePage) - pMarked);
        return true;
    }
    return false;
}

UINT CExtMnemonic::GetChar(LPCSTR lpszText, UINT nCodePage)
{
    int nPos = -1, nLen = 0;
    if (!Find(lpszText, nPos, nLen, nCodePage) || nLen <= 0)
        return 0;
    WCHAR arr[4] = {};
    const int n = ::MultiByteToWideChar(stat_ResolveCodePage(nCodePage), MB_ERR_INVALID_CHARS, lpszText + nPos, nLen,
                                        arr, 4);
    return stat_FromUtf16(arr, n);
}

bool CExtMnemonic::SameCharNoCase(UINT nChar1, UINT nChar2)
{
    WCHAR a[2] = {}, b[2] = {};
    const int na = stat_ToUtf16(nChar1, a), nb = stat_ToUtf16(nChar2, b);
    if (na == 0 || na != nb)
        return false;
    ::CharUpperBuffW(a, (DWORD)na);
    ::CharUpperBuffW(b, (DWORD)nb);
    return a[0] == b[0] && (na == 1 || a[1] == b[1]);
}

bool CExtMnemonic::Matches(LPCSTR lpszText, UINT nChar, UINT nCodePage)
{
    const UINT nMnemonic = GetChar(lpszText, nCodePage);
    return nMnemonic != 0 && SameCharNoCase(nMnemonic, nChar);
}

UINT CExtMnemonic::ToUpper(UINT nChar)
{
    WCHAR arr[2] = {};
    const int n = stat_ToUtf16(nChar, arr);
    if (n == 0)
        return nChar;
    ::CharUpperBuffW(arr, (DWORD)n);
    const UINT nUpper = stat_FromUtf16(arr, n);
    return nUpper != 0 ? nUpper : nChar;
}

UINT CExtMnemonic::CharFromKey(HWND hWnd, UINT nVirtualKey, LPARAM lKeyData)
{
    if (nVirtualKey == VK_PACKET)
    {
        // One UTF-16 unit; half a surrogate pair is no character of its own.
        const UINT nUnit = HIWORD(lKeyData);
        return nUnit >= 0x20 && nUnit != 0x7F && (nUnit < 0xD800 || nUnit > 0xDFFF) ? nUnit : 0;
    }
    BYTE arrState[256] = {};
    if (nVirtualKey == 0 || nVirtualKey > 0xFF || !::GetKeyboardState(arrState))
        return 0;
    arrState[VK_MENU] = arrState[VK_LMENU] = arrState[VK_RMENU] = 0;
    const UINT nScanCode = ::MapVirtualKeyA(nVirtualKey, 0 /* MAPVK_VK_TO_VSC */);
    HKL hKL = ::GetKeyboardLayout(hWnd != NULL ? ::GetWindowThreadProcessId(hWnd, NULL) : 0);
    WCHAR arr[4] = {};
    const int n = ::ToUnicodeEx(nVirtualKey, nScanCode, arrState, arr, 4, 1 /* a menu is active */, hKL);
    const UINT nChar = n > 0 ? stat_FromUtf16(arr, n) : 0;
    return nChar >= 0x20 && nChar != 0x7F ? nChar : 0;
}

CString CExtMnemonic::RemoveMarks(LPCSTR lpszText, UINT nCodePage)
{
    CString str;
    if (lpszText == NULL)
        return str;
    for (LPCSTR p = lpszText; *p != '\0';)
    {
        if (*p == '&')
        {
            ++p; // the mark goes; a doubled one keeps its second "&"
            if (*p != '&')
                continue;
        }
        const LPCSTR pNext = NextChar(p, nCodePage);
        str += CString(p, (int)(pNext - p));
        p = pNext;
    }
    return str;
}
