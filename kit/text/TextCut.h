// Cutting text to a number of bytes without cutting a character in two.
#pragma once
#include "Framework.h"

// The length in bytes of the longest start of lpszText that is at most
// nMaxBytes long and ends on a character boundary of nCodePage (UTF-8 and
// double-byte characters are kept whole); the whole text's length when it
// fits. 0 for no text or no room.
int ExtTextCutLength(LPCSTR lpszText, int nMaxBytes, UINT nCodePage = CP_ACP);

// lpszText cut to at most nMaxBytes bytes the same way.
CString ExtTextCut(LPCSTR lpszText, int nMaxBytes, UINT nCodePage = CP_ACP);
