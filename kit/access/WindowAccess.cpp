/*
 * Answers the accessibility queries of a window with no parts by reading the live window on each
 * call, so its name, visibility, enabled state and rectangle are always current.
 */
#include "access/WindowAccess.h"

CString CExtWindowAccessProvider::AccGetName(long)
{
    if (m_fnName)
        return m_fnName();
    char sz[256] = "";
    ::GetWindowTextA(m_hWnd, sz, sizeof(sz));
    return stat_TextWithoutMnemonic(sz);
}

DWORD CExtWindowAccessProvider::AccGetState(long)
{
    // The extra states come from the constructor; the window's own states are only ever added to
    // them.
    DWORD dwState = m_dwExtraState;
    if (!::IsWindowVisible(m_hWnd))
        dwState |= STATE_SYSTEM_INVISIBLE;
    if (!::IsWindowEnabled(m_hWnd))
        dwState |= STATE_SYSTEM_UNAVAILABLE;
    return dwState;
}

bool CExtWindowAccessProvider::AccGetLocation(long, RECT& rcScreen)
{
    // A window kept out of the reader's way has no place either.
    if ((m_dwExtraState & STATE_SYSTEM_INVISIBLE) != 0)
        return false;
    return stat_WindowRect(m_hWnd, rcScreen);
}
