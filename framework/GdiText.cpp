// The ANSI text calls of GDI, taking text in the process's code page (see
// GdiText.h).
#include "GdiText.h"
#include <cstring>
#include <string>

namespace
{
// Gives the byte count of the text: 0 for NULL, strlen when nCount is negative (the -1 "up to the
// terminator" convention), and otherwise nCount as given.
int stat_Length(LPCSTR lpsz, int nCount)
{
    if (lpsz == NULL)
        return 0;
    return nCount < 0 ? (int)::strlen(lpsz) : nCount;
}

// The code page GDI reads ANSI text in for the font selected into hDC.
UINT stat_FontCodePage(HDC hDC)
{
    // GetTextCharset reports the character set of the font selected into hDC. DEFAULT_CHARSET and
    // a negative value (a failed call) both fall back to the process's ANSI code page.
    const int nCharset = ::GetTextCharset(hDC);
    if (nCharset == DEFAULT_CHARSET || nCharset < 0)
        return ::GetACP();
    CHARSETINFO csi;
    // With TCI_SRCCHARSET the charset value itself travels in the pointer argument, hence the
    // casts. A charset the system cannot translate also falls back to the ANSI code page.
    if (!::TranslateCharsetInfo((DWORD*)(UINT_PTR)nCharset, &csi, TCI_SRCCHARSET))
        return ::GetACP();
    return csi.ciACP;
}

// Converts nLength bytes from the process's code page to UTF-16 in two passes. The first call,
// with a NULL buffer, returns the number of UTF-16 units, and the second fills the resized string.
// Under UTF-8 as the active code page, the three bytes of one kana give n = 1. A non-positive
// length or a failed conversion gives an empty string.
std::wstring stat_Widen(LPCSTR lpsz, int nLength)
{
    std::wstring str;
    if (nLength <= 0)
        return str;
    const int n = ::MultiByteToWideChar(CP_ACP, 0, lpsz, nLength, NULL, 0);
    if (n <= 0)
        return str;
    str.resize((size_t)n);
    ::MultiByteToWideChar(CP_ACP, 0, lpsz, nLength, &str[0], n);
    return str;
}
} // namespace

bool AfxTextNeedsWide(HDC hDC, LPCSTR lpsz, int nCount)
{
    const int nLength = stat_Length(lpsz, nCount);
    bool bHigh = false;
    // Stops at the first byte of 0x80 or above, so pure ASCII text returns false without querying
    // the DC. NULL text has length 0 and also returns false here.
    for (int i = 0; i < nLength && !bHigh; i++)
        bHigh = (BYTE)lpsz[i] >= 0x80;
    if (!bHigh)
        return false;
    // A symbol font maps bytes to its glyphs one to one: never converted.
    if (::GetTextCharset(hDC) == SYMBOL_CHARSET)
        return false;
    // Conversion is needed only when the font's code page differs from the process's. With a UTF-8
    // active code page and a Western font, 1252 differs from 65001, so the text goes wide.
    return stat_FontCodePage(hDC) != ::GetACP();
}

BOOL AfxTextOutA(HDC hDC, int x, int y, LPCSTR lpsz, int nCount)
{
    if (!AfxTextNeedsWide(hDC, lpsz, nCount))
        return ::TextOutA(hDC, x, y, lpsz, nCount);
    // The count is resolved before widening so that -1 works. The wide count is in UTF-16 units
    // and can be smaller than the byte count.
    const std::wstring str = stat_Widen(lpsz, stat_Length(lpsz, nCount));
    return ::TextOutW(hDC, x, y, str.c_str(), (int)str.size());
}

BOOL AfxExtTextOutA(HDC hDC, int x, int y, UINT nOptions, const RECT* lpRect, LPCSTR lpsz, UINT nCount,
                    const INT* lpDx)
{
    // The lpDx widths are indexed by byte and cannot be mapped onto UTF-16 units, so such a call
    // stays ANSI, as does NULL text.
    if (lpDx != NULL || lpsz == NULL || !AfxTextNeedsWide(hDC, lpsz, (int)nCount))
        return ::ExtTextOutA(hDC, x, y, nOptions, lpRect, lpsz, nCount, lpDx);
    const std::wstring str = stat_Widen(lpsz, (int)nCount);
    // No widths array is passed on the wide path, because none can be given here.
    return ::ExtTextOutW(hDC, x, y, nOptions, lpRect, str.c_str(), (UINT)str.size(), NULL);
}

int AfxDrawTextA(HDC hDC, LPCSTR lpsz, int nCount, LPRECT lpRect, UINT nFormat)
{
    // The flag is cleared on both paths. The wide path draws a private copy, so any change
    // DrawText made could never reach the caller's text anyway.
    nFormat &= ~(UINT)DT_MODIFYSTRING;
    if (lpsz == NULL || !AfxTextNeedsWide(hDC, lpsz, nCount))
        return ::DrawTextA(hDC, lpsz, nCount, lpRect, nFormat);
    const std::wstring str = stat_Widen(lpsz, stat_Length(lpsz, nCount));
    return ::DrawTextW(hDC, str.c_str(), (int)str.size(), lpRect, nFormat);
}

int AfxDrawTextExA(HDC hDC, LPCSTR lpsz, int nCount, LPRECT lpRect, UINT nFormat, LPDRAWTEXTPARAMS lpParams)
{
    nFormat &= ~(UINT)DT_MODIFYSTRING;
    if (lpsz == NULL || !AfxTextNeedsWide(hDC, lpsz, nCount))
        return ::DrawTextExA(hDC, const_cast<LPSTR>(lpsz), nCount, lpRect, nFormat, lpParams);
    const int nLength = stat_Length(lpsz, nCount);
    std::wstring str = stat_Widen(lpsz, nLength);
    // DrawTextExW takes a writable buffer, so it is given the local copy rather than the caller's
    // const text.
    const int nResult = ::DrawTextExW(hDC, &str[0], (int)str.size(), lpRect, nFormat, lpParams);
    // The caller counts what was drawn in bytes of its own text.
    if (lpParams != NULL && lpParams->uiLengthDrawn > 0)
    {
        // DrawTextExW reports uiLengthDrawn in UTF-16 units. That count is clamped to the copy's
        // size, converted back to a byte count, and clamped to nLength. Example under a UTF-8 code
        // page: "aé" is 3 bytes but 2 units, and 2 units drawn become 3 bytes.
        const int nChars = (int)lpParams->uiLengthDrawn < (int)str.size() ? (int)lpParams->uiLengthDrawn : (int)str.size();
        const int nBytes = ::WideCharToMultiByte(CP_ACP, 0, str.c_str(), nChars, NULL, 0, NULL, NULL);
        lpParams->uiLengthDrawn = (UINT)(nBytes > nLength ? nLength : nBytes);
    }
    return nResult;
}

BOOL AfxGetTextExtentPoint32A(HDC hDC, LPCSTR lpsz, int nCount, LPSIZE lpSize)
{
    if (lpsz == NULL || !AfxTextNeedsWide(hDC, lpsz, nCount))
        return ::GetTextExtentPoint32A(hDC, lpsz, nCount, lpSize);
    const std::wstring str = stat_Widen(lpsz, stat_Length(lpsz, nCount));
    return ::GetTextExtentPoint32W(hDC, str.c_str(), (int)str.size(), lpSize);
}

LONG AfxTabbedTextOutA(HDC hDC, int x, int y, LPCSTR lpsz, int nCount, int nTabPositions,
                       const INT* lpnTabStopPositions, int nTabOrigin)
{
    if (lpsz == NULL || !AfxTextNeedsWide(hDC, lpsz, nCount))
        return ::TabbedTextOutA(hDC, x, y, lpsz, nCount, nTabPositions, lpnTabStopPositions, nTabOrigin);
    // Tab stop positions are in device units, so they stay the same for the wide call.
    const std::wstring str = stat_Widen(lpsz, stat_Length(lpsz, nCount));
    return ::TabbedTextOutW(hDC, x, y, str.c_str(), (int)str.size(), nTabPositions, lpnTabStopPositions,
                            nTabOrigin);
}

BOOL AfxDrawStateA(HDC hDC, HBRUSH hBrush, DRAWSTATEPROC lpOutputFunc, LPARAM lData, WPARAM wData, int x, int y,
                   int cx, int cy, UINT uFlags)
{
    // The low four bits of uFlags hold the DST_ kind. Only DST_TEXT and DST_PREFIXTEXT carry a
    // string in lData, and every other kind passes straight through.
    const UINT nKind = uFlags & 0x000F; // the DST_ kind
    LPCSTR lpsz = (LPCSTR)lData;
    // For DrawState, a wData of 0 means "measure the string", which maps to the -1 convention used
    // by stat_Length and AfxTextNeedsWide.
    const int nCount = wData == 0 ? -1 : (int)wData;
    if ((nKind != DST_TEXT && nKind != DST_PREFIXTEXT) || lpsz == NULL || !AfxTextNeedsWide(hDC, lpsz, nCount))
        return ::DrawStateA(hDC, hBrush, lpOutputFunc, lData, wData, x, y, cx, cy, uFlags);
    const std::wstring str = stat_Widen(lpsz, stat_Length(lpsz, nCount));
    return ::DrawStateW(hDC, hBrush, lpOutputFunc, (LPARAM)str.c_str(), (WPARAM)str.size(), x, y, cx, cy, uFlags);
}
