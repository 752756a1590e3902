// CExtPmBridge: registration with the holder and the default reaction to a
// theme change.
#include "PaintManager.h"

// A bridge destroyed while still registered leaves the list, so that no
// later broadcast reaches a dead object.
CExtPmBridge::~CExtPmBridge()
{
    // The holder is only asked to drop this bridge while it reports itself alive. A bridge
    // destroyed after the global holder is gone skips the call instead of reaching into a
    // destroyed object.
    if (CExtPaintManager::CExtPaintManagerAutoPtr::IsGlobalHolderAlive())
        g_PaintManagerHolder.RemoveBridge(this);
}

void CExtPmBridge::PmBridge_Install(bool bAddTail)
{
    g_PaintManagerHolder.AddBridge(this, bAddTail);
}

void CExtPmBridge::PmBridge_Uninstall()
{
    // This uses the same liveness check as the destructor, so uninstalling late in program
    // shutdown never touches a dead holder.
    if (CExtPaintManager::CExtPaintManagerAutoPtr::IsGlobalHolderAlive())
        g_PaintManagerHolder.RemoveBridge(this);
}

HWND CExtPmBridge::PmBridge_GetHWND()
{
    // The base bridge has no window. With it, the default reaction in
    // PmBridge_OnPaintManagerChanged ends in stat_RefreshWindow's NULL check and does nothing.
    // Only a bridge that returns its window here gets refreshed.
    return NULL;
}

CExtPaintManager* CExtPmBridge::PmBridge_GetPM() const
{
    return g_PaintManagerHolder.GetCurrent();
}

void CExtPmBridge::stat_RefreshWindow(HWND hWnd)
{
    // SWP_FRAMECHANGED makes the window recompute its non-client frame under the new theme without
    // moving, resizing, reordering or activating it. RedrawWindow then invalidates and erases the
    // window and every child.
    if (hWnd == NULL || !::IsWindow(hWnd))
        return;
    ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CExtPmBridge::PmBridge_OnPaintManagerChanged(CExtPaintManager* pGlobalPM)
{
    // A broadcast about any paint manager other than the one this bridge paints with is ignored.
    if (pGlobalPM != PmBridge_GetPM())
        return;
    stat_RefreshWindow(PmBridge_GetHWND());
}

void CExtPmBridge::PmBridge_RefreshDialog(CExtPaintManager* pGlobalPM, HWND hWndDialog)
{
    // A NULL paint manager is refused outright, even when PmBridge_GetPM also returns NULL.
    if (pGlobalPM == NULL || pGlobalPM != PmBridge_GetPM())
        return;
    stat_RefreshWindow(PmBridge_GetHWND());
    // hWndDialog gets its own refresh only when it has a parent and the WS_POPUP style, that is,
    // when it is an owned popup.
    if (hWndDialog != NULL && ::IsWindow(hWndDialog) && ::GetParent(hWndDialog) != NULL
        && (::GetWindowLongPtrA(hWndDialog, GWL_STYLE) & WS_POPUP) != 0)
        stat_RefreshWindow(hWndDialog);
}

void CExtPmBridge::PmBridge_OnSysColorChange(CExtPaintManager* pGlobalPM, CWnd* pWndNotifySrc)
{
    // By default, system colour, setting, display and theme notifications are accepted and
    // ignored. Only PmBridge_OnPaintManagerChanged reacts.
    UNUSED_ALWAYS(pGlobalPM);
    UNUSED_ALWAYS(pWndNotifySrc);
}

void CExtPmBridge::PmBridge_OnSettingChange(CExtPaintManager* pGlobalPM, CWnd* pWndNotifySrc, UINT uFlags,
                                            LPCSTR lpszSection)
{
    UNUSED_ALWAYS(pGlobalPM);
    UNUSED_ALWAYS(pWndNotifySrc);
    UNUSED_ALWAYS(uFlags);
    UNUSED_ALWAYS(lpszSection);
}

void CExtPmBridge::PmBridge_OnDisplayChange(CExtPaintManager* pGlobalPM, CWnd* pWndNotifySrc, int nDepthBPP,
                                            int cxScreen, int cyScreen)
{
    UNUSED_ALWAYS(pGlobalPM);
    UNUSED_ALWAYS(pWndNotifySrc);
    UNUSED_ALWAYS(nDepthBPP);
    UNUSED_ALWAYS(cxScreen);
    UNUSED_ALWAYS(cyScreen);
}

void CExtPmBridge::PmBridge_OnThemeChanged(CExtPaintManager* pGlobalPM, CWnd* pWndNotifySrc, WPARAM wParam,
                                           LPARAM lParam)
{
    UNUSED_ALWAYS(pGlobalPM);
    UNUSED_ALWAYS(pWndNotifySrc);
    UNUSED_ALWAYS(wParam);
    UNUSED_ALWAYS(lParam);
}
