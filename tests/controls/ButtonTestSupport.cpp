/*
 * Converts the centre of a client rectangle to screen coordinates, and picks a blank spot in a
 * dialog: the middle of its right quarter.
 */
#include "ButtonTestSupport.h"

POINT ClientPointOnScreen(HWND hWnd, const RECT& rc)
{
    POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ::ClientToScreen(hWnd, &pt);
    return pt;
}

POINT BlankPointOnScreen(HWND hDlg)
{
    RECT rc;
    ::GetClientRect(hDlg, &rc);
    rc.left = rc.right * 3 / 4;
    return ClientPointOnScreen(hDlg, rc);
}
