// CExtWS: the window-state layer of kit windows.
//
// CExtWS<TBase, nTimerId> sits over a window class (a dialog, usually
// CExtADLG<CExtResDlg>) and gives it:
//   - placement persistence: the window's normal rectangle, show state and
//     placement flags kept as a short text in the application's profile,
//     restored when persistence is enabled and saved when the window is
//     destroyed;
//   - the system menu shown as the kit's popup menu (nTimerId names the timer
//     that watches that popup while it is open);
//   - the size gripper, a small child window in the bottom-right corner;
//   - the themed background of the client area and of static controls.
// Its window procedure handles what belongs to these services and passes
// everything else down to the base class.
//
// The stored text is "left,top,right,bottom,showCmd,flags" of the window's
// WINDOWPLACEMENT, written with "%d,%d,%d,%d,%d,%d" as a string value through
// the application's WriteProfileString and read with GetProfileString.
#pragma once
#include "Framework.h"
#include "theme/PaintManager.h"

// Saves hWnd's placement as the text above under lpszSection\lpszEntry of the
// application's profile. False when the section or entry is missing or empty,
// hWnd is not a window or there is no application object; a failed registry
// write is not reported.
bool stat_ProfileSaveWindowPlacement(HWND hWnd, LPCTSTR lpszSection, LPCTSTR lpszEntry);

// Restores hWnd's placement from the profile. False on the checks of saving
// and when nothing is stored. A stored text that cannot describe a usable
// window (fewer than six numbers, right not greater than left, bottom not
// greater than top, an unknown show command) leaves the window where it is.
// A usable one is applied, made usable first: the window is shown normally
// instead of hidden (and a dialog instead of minimised) unless
// bForceHideWindow hides it; a top-level window is no larger than the work
// area it comes to be on and no smaller than the system's minimum tracking
// size, and it is moved into that work area when its caption strip could
// not be grabbed on any work area. The stored text itself stays as it is
// until the next save. Either way the window is redrawn and the result is
// true; *pbApplied (when given) tells whether a placement was applied.
bool stat_ProfileLoadWindowPlacement(HWND hWnd, LPCTSTR lpszSection, LPCTSTR lpszEntry,
                                     bool bForceHideWindow = false, bool* pbApplied = NULL);

// Test support: when set, gives the work areas of the monitors (the
// primary monitor's first, at most nMax of them; returns how many) in place
// of the system's monitors. NULL in normal use.
typedef int (*PFN_EXT_PLACEMENT_WORK_AREAS)(RECT* pAreas, int nMax);
extern PFN_EXT_PLACEMENT_WORK_AREAS g_pfnExtPlacementWorkAreas;

// The size-gripper child window of a CExtWS window. It sits in the parent's
// bottom-right client corner; its window region keeps only the lower-right
// triangle of its square.
class CExtWSGripper : public CWnd
{
    DECLARE_DYNCREATE(CExtWSGripper)
public:
    CExtWSGripper();
    ~CExtWSGripper() override;

    // The paint manager the gripper draws with: the current one.
    virtual CExtPaintManager* GetPaintManager();
    // Paints the gripper into dc: its background (the theme's window
    // background, else the face colour), then the gripper mark unless the
    // parent is maximised.
    virtual void OnPaintGripper(CDC& dc);
};

template <class TBase, UINT_PTR nTimerId>
class CExtWS : public TBase
{
public:
    // Bits of m_nWsFlags.
    enum e_ws_flags_t : BYTE
    {
        WSF_RESERVED = 0x01,           // cleared after the window's last message
        WSF_PERSIST_PLACEMENT = 0x02,  // save the placement when the window is destroyed
        WSF_SYSMENU_TRACKING = 0x04,   // the system-menu popup is open
        WSF_GRIPPER_VISIBLE = 0x08,    // the size gripper is wanted visible
        WSF_SUBCLASS_CHILDREN = 0x10   // subclass the standard child controls at WM_INITDIALOG
    };
    // Bits of m_nGripperLayoutFlags.
    enum e_gripper_layout_flags_t : BYTE
    {
        WSGF_CREATED_RTL = 0x01  // the gripper was made while the window had WS_EX_LAYOUTRTL
    };

    CExtWS() { WsInit(); }
    explicit CExtWS(UINT nIDTemplate, CWnd* pParentWnd = NULL) : TBase(nIDTemplate, pParentWnd) { WsInit(); }
    explicit CExtWS(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL) : TBase(lpszTemplateName, pParentWnd)
    {
        WsInit();
    }
    // The gripper object and the two texts go first (member order), then the
    // base.
    ~CExtWS() override {}

    CString m_strSection;  // profile section of the stored placement
    CString m_strEntry;    // profile value name of the stored placement
    BYTE m_nWsFlags;       // WSF_*
    // The client area's background colour; COLORREF(-1) paints the theme's.
    COLORREF m_clrBackground;
    CExtWSGripper m_wndGripper;
    BYTE m_nGripperLayoutFlags;  // WSGF_*

    // Shows or hides the size gripper; returns whether it was wanted visible
    // before. The gripper of a window without WS_THICKFRAME is hidden again
    // whenever it is re-created.
    virtual bool ShowResizingGripper(bool bShow = true)
    {
        const bool bWasVisible = (m_nWsFlags & WSF_GRIPPER_VISIBLE) != 0;
        if (bWasVisible == bShow)
            return bWasVisible;
        if (bShow)
            m_nWsFlags |= WSF_GRIPPER_VISIBLE;
        else
            m_nWsFlags &= (BYTE)~WSF_GRIPPER_VISIBLE;
        HWND hWndGripper = m_wndGripper.GetSafeHwnd();
        if (hWndGripper == NULL || !::IsWindow(hWndGripper))
            return bWasVisible;
        if (bShow)
        {
            ::ShowWindow(hWndGripper, SW_SHOW);
            return bWasVisible;
        }
        // What the hidden gripper covered gets the window's own background.
        CRect rcGripper;
        ::GetWindowRect(hWndGripper, &rcGripper);
        ::ShowWindow(hWndGripper, SW_HIDE);
        HWND hWnd = this->GetSafeHwnd();
        if (hWnd != NULL && ::IsWindow(hWnd))
        {
            ::MapWindowPoints(HWND_DESKTOP, hWnd, (LPPOINT)&rcGripper, 2);
            ::InvalidateRect(hWnd, &rcGripper, TRUE);
        }
        return bWasVisible;
    }

    virtual bool SaveWindowState()
    {
        return stat_ProfileSaveWindowPlacement(this->GetSafeHwnd(), m_strSection, m_strEntry);
    }

    virtual bool LoadWindowState(bool bForceHideWindow = false)
    {
        bool bApplied = false;
        const bool bResult = stat_ProfileLoadWindowPlacement(this->GetSafeHwnd(), m_strSection, m_strEntry,
                                                             bForceHideWindow, &bApplied);
        m_bWsPlacementRestored = m_bWsPlacementRestored || bApplied;
        return bResult;
    }

    // Remembers where the placement is stored, turns saving on and restores
    // the stored placement at once (the result of LoadWindowState). Call it
    // after the anchors are set, so that a restored size is laid out.
    virtual bool EnableWindowStateStore(LPCTSTR lpszSection, LPCTSTR lpszEntry, bool bForceHideWindow = false)
    {
        m_strSection = (lpszSection != NULL) ? lpszSection : "";
        m_strEntry = (lpszEntry != NULL) ? lpszEntry : "";
        m_nWsFlags |= WSF_PERSIST_PLACEMENT;
        return LoadWindowState(bForceHideWindow);
    }

    // Turns saving off; what is stored stays as it is.
    virtual void DisableWindowStateStore() { m_nWsFlags &= (BYTE)~WSF_PERSIST_PLACEMENT; }

    // Shows the window's system menu as the kit's popup menu at pPtScreen (or
    // at the top-left corner of the client area); true when it is shown. The
    // popup menu is not part of this layer yet: nothing is shown.
    virtual bool TrackWindowSystemMenu(const POINT* pPtScreen = NULL, bool bSelectFirst = false)
    {
        (void)pPtScreen;
        (void)bSelectFirst;
        return false;
    }

    // Destroys and re-creates the gripper window in the client area's
    // bottom-right corner. The gripper window itself is not part of this
    // layer yet.
    virtual void RecreateResizingGripper() {}

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // The Alt+Space shortcut of the kit's system menu belongs here.
        return TBase::PreTranslateMessage(pMsg);
    }

    // A placement restored during the dialog's initialisation is where the
    // dialog belongs, even when it is the template's own position: the
    // framework's centring of dialogs left where the template put them
    // must not override it.
    BOOL CheckAutoCenter() override
    {
        if (m_bWsPlacementRestored)
            return FALSE;
        return TBase::CheckAutoCenter();
    }

    void PostNcDestroy() override
    {
        m_nWsFlags &= (BYTE)~WSF_RESERVED;
        TBase::PostNcDestroy();
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message)
        {
        case WM_CREATE:
            // Dialogs, property pages and sheets set up at WM_INITDIALOG.
            if (WsIsDialogLike())
                break;
            return WsOnWindowReady(message, wParam, lParam);
        case WM_INITDIALOG:
            m_bWsPlacementRestored = false;
            return WsOnWindowReady(message, wParam, lParam);
        case WM_DESTROY:
            if ((m_nWsFlags & WSF_PERSIST_PLACEMENT) != 0)
                SaveWindowState();
            break;
        case WM_PAINT:
        case WM_ERASEBKGND:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case WM_PRINT:
        case WM_PRINTCLIENT:
            return WsOnBackgroundMessage(message, wParam, lParam);
        case WM_WINDOWPOSCHANGED:
            return WsOnWindowPosChanged(wParam, lParam);
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONUP:
            return WsOnSystemMenuMouse(message, wParam, lParam);
        case WM_TIMER:
            if (wParam == nTimerId)
                return WsOnSystemMenuTimer(wParam, lParam);
            break;
        default:
            break;
        }
        return TBase::WindowProc(message, wParam, lParam);
    }

protected:
    // WM_INITDIALOG (WM_CREATE for windows that are not dialogs): the base
    // first, which runs the dialog's OnInitDialog; then the gripper, and the
    // kit's subclassing of standard child controls when it is asked for.
    LRESULT WsOnWindowReady(UINT message, WPARAM wParam, LPARAM lParam)
    {
        LRESULT lResult = TBase::WindowProc(message, wParam, lParam);
        if (message == WM_CREATE && lResult == -1)
            return lResult;
        RecreateResizingGripper();
        if ((m_nWsFlags & WSF_SUBCLASS_CHILDREN) != 0 && this->GetSafeHwnd() != NULL)
        {
            // The kit's themed classes for static, edit, combo box, button,
            // progress, scroll bar and up-down controls would take the
            // children over here; the kit has none of them.
        }
        return lResult;
    }

    // Themed background: WM_PAINT, WM_ERASEBKGND, the WM_CTLCOLOR* family,
    // WM_PRINT and WM_PRINTCLIENT. The base's own handling for now.
    LRESULT WsOnBackgroundMessage(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return TBase::WindowProc(message, wParam, lParam);
    }

    // Gripper placement and repainting after a move or resize. The base's own
    // handling for now.
    LRESULT WsOnWindowPosChanged(WPARAM wParam, LPARAM lParam)
    {
        return TBase::WindowProc(WM_WINDOWPOSCHANGED, wParam, lParam);
    }

    // Clicks on the window icon and the caption that open the kit's system
    // menu. The system's own handling for now.
    LRESULT WsOnSystemMenuMouse(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return TBase::WindowProc(message, wParam, lParam);
    }

    // The timer that watches the open system-menu popup.
    LRESULT WsOnSystemMenuTimer(WPARAM wParam, LPARAM lParam)
    {
        return TBase::WindowProc(WM_TIMER, wParam, lParam);
    }

    // Dialogs, property pages and property sheets do their set-up at
    // WM_INITDIALOG (a property sheet's window class is a dialog's too).
    bool WsIsDialogLike() const
    {
        if (this->IsKindOf(RUNTIME_CLASS(CDialog)) || this->IsKindOf(RUNTIME_CLASS(CPropertySheet)))
            return true;
        return false;
    }

private:
    // A stored placement was applied since the last WM_INITDIALOG.
    bool m_bWsPlacementRestored = false;

    void WsInit()
    {
        m_nWsFlags = 0;
        m_clrBackground = COLORREF(-1L);
        m_nGripperLayoutFlags = 0;
    }
};
