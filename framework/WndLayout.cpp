// CWnd: layout helpers (bar layout, window rectangle from client rectangle,
// centring).
#include "Wnd.h"

// Moves hWnd to lpRect (in its parent's client coordinates), through the
// layout's deferred positioning when there is one.
void AFXAPI AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect)
{
    // Returns without moving anything when either the window or the target rectangle is missing.
    if (hWnd == NULL || lpRect == NULL)
        return;
    // For a top-level window GetParent may give NULL, and mapping from NULL to NULL then leaves
    // the rectangle in screen coordinates.
    HWND hWndParent = ::GetParent(hWnd);
    // GetWindowRect gives screen coordinates, so the rectangle is mapped into the parent's client
    // coordinates before it is compared with lpRect, which is in that space.
    RECT rectOld;
    ::GetWindowRect(hWnd, &rectOld);
    ::MapWindowPoints(NULL, hWndParent, (LPPOINT)&rectOld, 2);
    // An unchanged rectangle causes no move at all, so the window is neither repainted nor sent
    // position messages.
    if (::EqualRect(&rectOld, lpRect))
        return;
    // The move calls take a width and height rather than a right and bottom: {10,20,110,70}
    // becomes x 10, y 20, cx 100, cy 50.
    const int cx = lpRect->right - lpRect->left;
    const int cy = lpRect->bottom - lpRect->top;
    const UINT nFlags = SWP_NOACTIVATE | SWP_NOZORDER;
    // DeferWindowPos returns the handle to use from then on, so it is stored back for the next
    // call and for EndDeferWindowPos; if it returns NULL, later calls in the same layout fall back
    // to SetWindowPos.
    if (lpLayout != NULL && lpLayout->hDWP != NULL)
        lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, hWnd, NULL, lpRect->left, lpRect->top, cx, cy, nFlags);
    else
        ::SetWindowPos(hWnd, NULL, lpRect->left, lpRect->top, cx, cy, nFlags);
}

// Each permanent child whose ID is in [nIDFirst, nIDLast] is sent WM_SIZEPARENT with a pointer to
// one shared layout structure, so each handler sees what the earlier children left in it; the
// window whose ID is nIDLeftOver is then given whatever rectangle remains.
void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch)
{
    if (m_hWnd == NULL)
        return;
    // reposNoPosLeftOver is a modifier bit, so it is masked off before the mode is compared.
    const UINT nMode = nFlags & ~reposNoPosLeftOver;
    // Query and extra modes read or write lpRectParam, so without it nothing is done.
    if ((nMode == reposQuery || nMode == reposExtra) && lpRectParam == NULL)
        return;

    // Zero-initialised, so sizeTotal starts at 0 by 0.
    AFX_SIZEPARENTPARAMS layout = {};
    layout.bStretch = bStretch;
    if (lpRectClient != NULL)
        layout.rect = *lpRectClient;
    else
        GetClientRect(&layout.rect);
    // Query mode moves nothing, so it opens no deferred batch; 8 is only the initial slot count.
    layout.hDWP = nMode == reposQuery ? NULL : ::BeginDeferWindowPos(8);

    HWND hWndLeftOver = NULL;
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != NULL; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT))
    {
        UINT nIDC = (UINT)::GetDlgCtrlID(hWndChild);
        // The leftover test comes first, so a leftover ID that also lies in the bar range is not
        // sent WM_SIZEPARENT.
        if (nIDC == nIDLeftOver)
            hWndLeftOver = hWndChild;
        else if (nIDC >= nIDFirst && nIDC <= nIDLast && FromHandlePermanent(hWndChild) != NULL)
            ::SendMessageA(hWndChild, WM_SIZEPARENT, 0, (LPARAM)&layout);
    }

    // With bStretch the remaining rectangle is reported; otherwise the total size, as {0, 0,
    // sizeTotal.cx, sizeTotal.cy}.
    if (nMode == reposQuery)
    {
        if (bStretch)
            ::CopyRect(lpRectParam, &layout.rect);
        else
            ::SetRect(lpRectParam, 0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy);
        return;
    }

    // In extra mode lpRectParam holds insets: a rectangle {0,0,400,300} with insets {5,10,5,10}
    // becomes {5,10,395,290}.
    if (nMode == reposExtra)
    {
        layout.rect.left += lpRectParam->left;
        layout.rect.top += lpRectParam->top;
        layout.rect.right -= lpRectParam->right;
        layout.rect.bottom -= lpRectParam->bottom;
    }

    // An nIDLeftOver of 0 means there is no leftover window.
    if (nIDLeftOver != 0 && hWndLeftOver != NULL && !(nFlags & reposNoPosLeftOver))
    {
        CWnd* pLeftOver = FromHandle(hWndLeftOver);
        // Turns the remaining client-sized rectangle into a window rectangle, so the leftover
        // window's client area fills the space.
        pLeftOver->CalcWindowRect(&layout.rect);
        AfxRepositionWindow(&layout, hWndLeftOver, &layout.rect);
    }

    // Applies every deferred move in one step.
    if (layout.hDWP != NULL)
        ::EndDeferWindowPos(layout.hDWP);
}

// With adjustBorder the client edge is left out of the calculation; the FALSE passed below means
// no menu bar is allowed for.
void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType)
{
    if (lpClientRect == NULL)
        return;
    DWORD dwExStyle = GetExStyle();
    if (nAdjustType == adjustBorder)
        dwExStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, dwExStyle);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    if (m_hWnd == NULL)
        return;
    const DWORD dwStyle = GetStyle();
    // An explicit alternate window wins; otherwise a child centres on its parent and a popup on
    // its owner.
    HWND hWndCenter = AfxGetSafeHwnd(pAlternateOwner);
    if (hWndCenter == NULL)
        hWndCenter = (dwStyle & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);

    RECT rcDlg;
    ::GetWindowRect(m_hWnd, &rcDlg);
    RECT rcArea;
    RECT rcCenter;
    if (!(dwStyle & WS_CHILD))
    {
        // Over the owner when it can be seen, else over the work area.
        if (hWndCenter != NULL && (!::IsWindowVisible(hWndCenter) || ::IsIconic(hWndCenter)))
            hWndCenter = NULL;
        MONITORINFO mi = {};
        mi.cbSize = sizeof(mi);
        // The work area is taken from the monitor of the window being centred over, or of this
        // window, or the primary monitor when neither maps to one.
        HMONITOR hMonitor = ::MonitorFromWindow(hWndCenter != NULL ? hWndCenter : m_hWnd, MONITOR_DEFAULTTOPRIMARY);
        // If no monitor information is available, the system work area is used instead.
        if (hMonitor == NULL || !::GetMonitorInfoA(hMonitor, &mi))
            ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &mi.rcWork, 0);
        rcArea = mi.rcWork;
        if (hWndCenter != NULL)
            ::GetWindowRect(hWndCenter, &rcCenter);
        else
            rcCenter = rcArea;
    }
    else
    {
        // A child is kept inside its parent's client area, and the centring rectangle is mapped
        // into the parent's client coordinates so both rectangles share one space.
        HWND hWndParent = ::GetParent(m_hWnd);
        ::GetClientRect(hWndParent, &rcArea);
        if (hWndCenter == NULL)
            hWndCenter = hWndParent;
        ::GetClientRect(hWndCenter, &rcCenter);
        ::MapWindowPoints(hWndCenter, hWndParent, (LPPOINT)&rcCenter, 2);
    }

    const int cx = rcDlg.right - rcDlg.left;
    const int cy = rcDlg.bottom - rcDlg.top;
    // For rcCenter {0,0,800,600} and a 300 by 200 window, x = 400 - 150 = 250 and y = 300 - 100 =
    // 200.
    int x = (rcCenter.left + rcCenter.right) / 2 - cx / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - cy / 2;
    // The right and bottom edges are clamped before the left and top ones, so a window larger than
    // the area ends up against its left or top edge: with area 0..1024, x 900 and cx 300, x
    // becomes 724.
    if (x + cx > rcArea.right)
        x = rcArea.right - cx;
    if (x < rcArea.left)
        x = rcArea.left;
    if (y + cy > rcArea.bottom)
        y = rcArea.bottom - cy;
    if (y < rcArea.top)
        y = rcArea.top;
    ::SetWindowPos(m_hWnd, NULL, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
