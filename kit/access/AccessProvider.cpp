/*
 * Default hit testing and navigation for providers, built only from the provider's own child
 * count, states and locations, plus helpers that strip or pick out access-key marks and map window
 * rectangles to the screen.
 */
#include "access/AccessProvider.h"
#include "text/Mnemonic.h"

long CExtAccessProvider::AccHitTest(POINT ptScreen)
{
    RECT rcSelf;
    // A point outside the window's own box, or a window with no box, answers -1 before any child
    // is checked.
    if (!AccGetLocation(CHILDID_SELF, rcSelf) || !::PtInRect(&rcSelf, ptScreen))
        return -1;
    const long nCount = AccGetChildCount();
    for (long n = 1; n <= nCount; ++n)
    {
        // Hidden children are passed over even when their box holds the point.
        if ((AccGetState(n) & STATE_SYSTEM_INVISIBLE) != 0)
            continue;
        RECT rc;
        if (AccGetLocation(n, rc) && ::PtInRect(&rc, ptScreen))
            return n;
    }
    // The point is inside the window but on no visible child, so the window itself answers.
    return CHILDID_SELF;
}

long CExtAccessProvider::AccNavigate(long nDir, long nStart)
{
    const long nCount = AccGetChildCount();
    switch (nDir)
    {
    case NAVDIR_FIRSTCHILD:
        return nCount > 0 ? 1 : -1;
    case NAVDIR_LASTCHILD:
        return nCount > 0 ? nCount : -1;
    // With 3 children, next from 2 gives 3, next from 3 gives -1, and next from 0 gives -1.
    case NAVDIR_NEXT:
    case NAVDIR_DOWN:
    case NAVDIR_RIGHT:
        // Siblings of the window itself belong to its parent.
        return nStart > 0 && nStart < nCount ? nStart + 1 : -1;
    case NAVDIR_PREVIOUS:
    case NAVDIR_UP:
    case NAVDIR_LEFT:
        return nStart > 1 ? nStart - 1 : -1;
    default:
        return -1;
    }
}

CString CExtAccessProvider::stat_TextWithoutMnemonic(LPCTSTR lpszText)
{
    return CExtMnemonic::RemoveMarks(lpszText);
}

CString CExtAccessProvider::stat_MnemonicOf(LPCTSTR lpszText)
{
    CString str;
    if (lpszText == NULL)
        return str;
    for (const char* p = lpszText; *p != '\0'; ++p)
    {
        if (*p != '&')
            continue;
        // A doubled mark is a literal ampersand and is skipped: "a&&b&c" gives "c", and a trailing
        // single "&" gives an empty string.
        if (p[1] == '&')
        {
            ++p;
            continue;
        }
        if (p[1] != '\0')
            str += p[1];
        break;
    }
    return str;
}

bool CExtAccessProvider::stat_WindowRect(HWND hWnd, RECT& rc)
{
    if (hWnd == NULL || !::IsWindow(hWnd))
        return false;
    return ::GetWindowRect(hWnd, &rc) != FALSE;
}

RECT CExtAccessProvider::stat_ClientToScreen(HWND hWnd, const RECT& rcClient)
{
    RECT rc = rcClient;
    ::MapWindowPoints(hWnd, NULL, (POINT*)&rc, 2);
    return rc;
}
