// Cutting text on a character boundary (see TextCut.h).
#include "text/TextCut.h"
#include "text/Mnemonic.h"

// With no room or no text the result is 0.
int ExtTextCutLength(LPCSTR lpszText, int nMaxBytes, UINT nCodePage)
{
    if (lpszText == NULL || nMaxBytes <= 0)
        return 0;
    LPCSTR p = lpszText;
    while (*p != '\0')
    {
        const LPCSTR pNext = CExtMnemonic::NextChar(p, nCodePage);
        // A character ending past nMaxBytes stops the walk and is left out whole. With 4 bytes of
        // room and a 3-byte UTF-8 character starting at byte 2, the result is 2.
        if (pNext - lpszText > nMaxBytes)
            break;
        p = pNext;
    }
    return (int)(p - lpszText);
}

CString ExtTextCut(LPCSTR lpszText, int nMaxBytes, UINT nCodePage)
{
    return CString(lpszText, ExtTextCutLength(lpszText, nMaxBytes, nCodePage));
}
