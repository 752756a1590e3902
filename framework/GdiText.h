// The ANSI text calls of GDI, taking text in the process's code page.
//
// GDI reads the bytes given to TextOutA, DrawTextA and the like in the code
// page of the selected font's character set, not in the process's code page.
// The two agree on a system whose fonts match its code page, but not under
// UTF-8 as the active code page (the fonts still report the Western
// character set there): the bytes of "Menü" or "ファイル" would come out as
// the wrong letters. Each call below has the signature of its GDI namesake;
// when the text holds a byte above 127 and the font's code page is not the
// process's, it converts the text to UTF-16 and calls the wide function.
// ASCII text, and every text where the two code pages agree, takes the ANSI
// path unchanged, so what is drawn there stays the same pixel for pixel.
#pragma once
#include "FrameworkBase.h"

// True when the ANSI text lpsz (nCount bytes, -1 up to its terminator) must be
// handed to hDC as UTF-16 to be read in the process's code page.
bool AfxTextNeedsWide(HDC hDC, LPCSTR lpsz, int nCount);

BOOL AfxTextOutA(HDC hDC, int x, int y, LPCSTR lpsz, int nCount);
// The widths array, when given, is per byte; such a call stays ANSI.
BOOL AfxExtTextOutA(HDC hDC, int x, int y, UINT nOptions, const RECT* lpRect, LPCSTR lpsz, UINT nCount,
                    const INT* lpDx);
int AfxDrawTextA(HDC hDC, LPCSTR lpsz, int nCount, LPRECT lpRect, UINT nFormat);
// DT_MODIFYSTRING is not supported: the text is only read.
int AfxDrawTextExA(HDC hDC, LPCSTR lpsz, int nCount, LPRECT lpRect, UINT nFormat, LPDRAWTEXTPARAMS lpParams);
BOOL AfxGetTextExtentPoint32A(HDC hDC, LPCSTR lpsz, int nCount, LPSIZE lpSize);
LONG AfxTabbedTextOutA(HDC hDC, int x, int y, LPCSTR lpsz, int nCount, int nTabPositions,
                       const INT* lpnTabStopPositions, int nTabOrigin);
// DrawStateA for the text kinds (DST_TEXT, DST_PREFIXTEXT); the other kinds
// pass through as they are.
BOOL AfxDrawStateA(HDC hDC, HBRUSH hBrush, DRAWSTATEPROC lpOutputFunc, LPARAM lData, WPARAM wData, int x, int y,
                   int cx, int cy, UINT uFlags);
