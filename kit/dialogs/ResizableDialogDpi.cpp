// CExtResizableDialog: laying the dialog out again when its DPI changes.
#include "ResizableDialog.h"
#include "dpi/Dpi.h"
#include "menus/PopupMenuWnd.h"
#include <vector>

namespace
{
const int g_nDpiMin = 24, g_nDpiMax = 2400;

struct FONT_SWITCH_t
{
    HFONT hFrom;
    HFONT hTo;
};

BOOL CALLBACK stat_SwitchFontProc(HWND hWndChild, LPARAM lParam)
{
    const FONT_SWITCH_t* pSwitch = (const FONT_SWITCH_t*)lParam;
    if ((HFONT)::SendMessageA(hWndChild, WM_GETFONT, 0, 0) == pSwitch->hFrom)
        ::SendMessageA(hWndChild, WM_SETFONT, (WPARAM)pSwitch->hTo, FALSE);
    return TRUE;
}
} // namespace

bool CExtResizableDialog::RdApplyDpi(int nDpi, const RECT* prcWindow)
{
    HWND hWnd = GetSafeHwnd();
    if (hWnd == NULL || !::IsWindow(hWnd) || nDpi < g_nDpiMin || nDpi > g_nDpiMax)
        return false;
    // A menu opened at the old scale would stay at it: it closes. Closing
    // it notifies foreign code, so the window is looked at again after.
    if (CExtPopupMenuWnd::IsMenuTracking())
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        if (!::IsWindow(hWnd) || CWnd::FromHandlePermanent(hWnd) != this)
            return false;
    }
    const int nOldDpi = m_nDialogDpi;
    m_nDialogDpi = nDpi;
    RdSetDpiFont(nOldDpi, nDpi);
    RdScaleUnanchoredChildren(nOldDpi, nDpi);
    WaSetDpi(nDpi);

    RECT rcWindow;
    if (prcWindow != NULL)
        rcWindow = *prcWindow;
    else
    {
        RECT rcClient;
        ::GetWindowRect(hWnd, &rcWindow);
        ::GetClientRect(hWnd, &rcClient);
        const int cxFrame = (rcWindow.right - rcWindow.left) - rcClient.right;
        const int cyFrame = (rcWindow.bottom - rcWindow.top) - rcClient.bottom;
        rcWindow.right = rcWindow.left + cxFrame + ::MulDiv(rcClient.right, nDpi, nOldDpi);
        rcWindow.bottom = rcWindow.top + cyFrame + ::MulDiv(rcClient.bottom, nDpi, nOldDpi);
    }
    // The rectangle is in screen coordinates; a child dialog is placed in
    // its parent's.
    HWND hWndParent = ::GetParent(hWnd);
    if (hWndParent != NULL && (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD) != 0)
        ::MapWindowPoints(HWND_DESKTOP, hWndParent, (LPPOINT)&rcWindow, 2);
    ::SetWindowPos(hWnd, NULL, rcWindow.left, rcWindow.top, rcWindow.right - rcWindow.left,
                   rcWindow.bottom - rcWindow.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    if (!::IsWindow(hWnd) || CWnd::FromHandlePermanent(hWnd) != this)
        return false;
    // The size may not have changed (a suggestion of the same size): the
    // anchored children move all the same.
    ArrangeAnchoredWindows(-1, -1);
    RecreateResizingGripper();
    // Children that lay themselves out (tab strips) measure again at their
    // next paint; everything repaints now.
    ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return true;
}

void CExtResizableDialog::RdSetDpiFont(int nOldDpi, int nDpi)
{
    HWND hWnd = GetSafeHwnd();
    // The dialog answers WM_GETFONT with the font of its DPI (WindowProc).
    const HFONT hCurrent = (HFONT)::SendMessageA(hWnd, WM_GETFONT, 0, 0);
    if (hCurrent == NULL)
        return;
    if (m_nDialogFontDpi == 0)
    {
        // The first change: the dialog manager's font is the one every
        // other DPI's font is made from, and it stays in use at its DPI.
        if (::GetObjectA(hCurrent, sizeof(m_lfDialogFont), &m_lfDialogFont) == 0)
            return;
        m_hFontDialog = hCurrent;
        m_nDialogFontDpi = nOldDpi;
    }
    HFONT hNew = m_hFontDialog;
    CFont fontMade;
    if (nDpi != m_nDialogFontDpi)
    {
        LOGFONTA lf = m_lfDialogFont;
        lf.lfHeight = ::MulDiv(lf.lfHeight, nDpi, m_nDialogFontDpi);
        lf.lfWidth = ::MulDiv(lf.lfWidth, nDpi, m_nDialogFontDpi);
        if (!fontMade.CreateFontIndirect(&lf))
            return;
        hNew = (HFONT)fontMade.GetSafeHandle();
    }
    if (hNew == hCurrent)
        return;
    FONT_SWITCH_t fontSwitch = {hCurrent, hNew};
    ::EnumChildWindows(hWnd, stat_SwitchFontProc, (LPARAM)&fontSwitch);
    // No window uses the font of the old DPI any more.
    m_fontDpi.DeleteObject();
    if (fontMade.GetSafeHandle() != NULL)
        m_fontDpi.Attach(fontMade.Detach());
}

void CExtResizableDialog::RdScaleUnanchoredChildren(int nDpiFrom, int nDpiTo)
{
    HWND hWnd = GetSafeHwnd();
    if (nDpiFrom == nDpiTo || nDpiFrom <= 0)
        return;
    std::vector<HWND> arrChildren;
    for (HWND hWndChild = ::GetWindow(hWnd, GW_CHILD); hWndChild != NULL;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT))
    {
        RDI_t rdi;
        if (hWndChild != m_wndGripper.GetSafeHwnd() && !m_mapAnchors.Lookup(hWndChild, rdi))
            arrChildren.push_back(hWndChild);
    }
    for (HWND hWndChild : arrChildren)
    {
        if (!::IsWindow(hWndChild))
            continue;
        CRect rc = WaChildRect(hWndChild);
        ::SetWindowPos(hWndChild, NULL, ::MulDiv(rc.left, nDpiTo, nDpiFrom), ::MulDiv(rc.top, nDpiTo, nDpiFrom),
                       ::MulDiv(rc.Width(), nDpiTo, nDpiFrom), ::MulDiv(rc.Height(), nDpiTo, nDpiFrom),
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
}
