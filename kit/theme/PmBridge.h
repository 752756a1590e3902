// CExtPmBridge: the mix-in through which a kit window reaches the current
// paint manager and hears of theme and system changes.
//
// A window registers its bridge with g_PaintManagerHolder when it is created
// (PmBridge_Install) and removes it when it is destroyed
// (PmBridge_Uninstall); the holder never owns the bridges.
#pragma once
#include "Framework.h"

class CExtPaintManager;
class CWnd;

class CExtPmBridge
{
public:
    CExtPmBridge() = default;
    virtual ~CExtPmBridge();

    // Registers with the holder: appended when bAddTail, else prepended.
    virtual void PmBridge_Install(bool bAddTail = true);
    virtual void PmBridge_Uninstall();
    // The window to refresh on a theme change, or NULL.
    virtual HWND PmBridge_GetHWND();
    // The paint manager this window paints with: the holder's current one.
    virtual CExtPaintManager* PmBridge_GetPM() const;
    // Default: when pGlobalPM is this bridge's paint manager and the bridge
    // has a window, recompute its frame and redraw it with its children.
    virtual void PmBridge_OnPaintManagerChanged(CExtPaintManager* pGlobalPM);
    virtual void PmBridge_OnSysColorChange(CExtPaintManager* pGlobalPM, CWnd* pWndNotifySrc);
    virtual void PmBridge_OnSettingChange(CExtPaintManager* pGlobalPM, CWnd* pWndNotifySrc, UINT uFlags,
                                          LPCSTR lpszSection);
    virtual void PmBridge_OnDisplayChange(CExtPaintManager* pGlobalPM, CWnd* pWndNotifySrc, int nDepthBPP,
                                          int cxScreen, int cyScreen);
    virtual void PmBridge_OnThemeChanged(CExtPaintManager* pGlobalPM, CWnd* pWndNotifySrc, WPARAM wParam,
                                         LPARAM lParam);

    CExtPmBridge(const CExtPmBridge&) = delete;
    CExtPmBridge& operator=(const CExtPmBridge&) = delete;

protected:
    // Frame recomputation and full redraw of one window, the default
    // reaction to a theme change.
    static void stat_RefreshWindow(HWND hWnd);
    // The theme-change reaction of dialogs and pages: the bridge's window is
    // refreshed, and so is hWndDialog itself when it is an owned popup.
    void PmBridge_RefreshDialog(CExtPaintManager* pGlobalPM, HWND hWndDialog);
};
