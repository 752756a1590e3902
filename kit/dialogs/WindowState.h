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
#include "theme/PaintManagerHolder.h"
#include "dpi/Dpi.h"
#include "menus/PopupMenuWnd.h"

#include <type_traits>
#include <utility>

// Saves hWnd's placement as the text above under lpszSection\lpszEntry of the
// application's profile, and the window's DPI as a number under the entry's
// name followed by "Dpi". False when the section or entry is missing or empty,
// hWnd is not a window or there is no application object; a failed registry
// write is not reported.
bool stat_ProfileSaveWindowPlacement(HWND hWnd, LPCTSTR lpszSection, LPCTSTR lpszEntry);

// Restores hWnd's placement from the profile. False on the checks of saving
// and when nothing is stored. A placement saved at another DPI than the
// window's keeps its top-left corner and has its size scaled to the window's
// DPI. A stored text that cannot describe a usable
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
    // "Quarvel-SizeGripper".
    static const char* const g_szClassName;

    CExtWSGripper();
    ~CExtWSGripper() override;

    // Registers the gripper's window class in the module's instance unless
    // it is there already; false when registration fails.
    static bool RegisterGripperClass();

    // The paint manager the gripper draws with: the current one.
    virtual CExtPaintManager* GetPaintManager();
    // Paints the gripper into dc: its background (the theme's window
    // background, else the face colour), then the gripper mark unless the
    // parent is maximised.
    virtual void OnPaintGripper(CDC& dc);

    // Keeps the region and the hit-test answers of a gripper: no
    // activation on clicks, the bottom-right (bottom-left for a right-to-left
    // parent) sizing corner, nothing while the parent is maximised.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Decides whether a child is left out of the exclusion in
// stat_ExcludeChildAreas: true keeps the parent's background under it.
typedef bool (*PFN_EXT_CHILD_PAINTED_OVER)(HDC hDC, HWND hWndParent, HWND hWndChild, LPVOID pCookie);

// Excludes the rectangle of every visible WS_CHILD child of hWndParent from
// hDC's clipping region, except the children pfnPaintedOver keeps (every one
// is excluded without a callback).
void stat_ExcludeChildAreas(HDC hDC, HWND hWndParent, PFN_EXT_CHILD_PAINTED_OVER pfnPaintedOver = NULL,
                            LPVOID pCookie = NULL);

// The children that paint over their parent's background and let it show:
// the size gripper, tab controls, track bars, static controls and buttons
// (group boxes and custom buttons only while the theme's taskband colours
// are valid).
bool stat_IsChildPaintedOver(HDC hDC, HWND hWndParent, HWND hWndChild, LPVOID pCookie);

// The process-wide solid brush of dialogs and static controls in clr: made
// on first use, made again when the colour changes, freed at process exit.
HBRUSH stat_GetDialogBrush(COLORREF clr);

// The top-left corner of hWnd's client area on the screen as it is seen:
// for a mirrored (right-to-left) window too, whose client coordinates
// start at the right edge.
POINT stat_ClientTopLeftOnScreen(HWND hWnd);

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

    // Shows the window's system menu as the kit's popup menu at pPtScreen,
    // or, without a point, just inside the left frame edge (right for a
    // right-to-left window) at the top of the client area; with
    // bSelectFirst the first item is highlighted. True when the menu is now
    // shown; a timer (nTimerId) then watches it until it closes.
    virtual bool TrackWindowSystemMenu(const POINT* pPtScreen = NULL, bool bSelectFirst = false)
    {
        HWND hWnd = this->GetSafeHwnd();
        if (hWnd == NULL || !::IsWindow(hWnd))
            return false;
        const DWORD dwStyle = (DWORD)::GetWindowLongPtrA(hWnd, GWL_STYLE);
        const DWORD dwExStyle = (DWORD)::GetWindowLongPtrA(hWnd, GWL_EXSTYLE);
        if ((dwStyle & WS_POPUP) == 0)
            return false;
        if (CExtPopupMenuWnd::IsMenuTracking())
            CExtPopupMenuWnd::CancelMenuTracking();
        m_nWsFlags &= (BYTE)~WSF_SYSMENU_TRACKING;
        HMENU hSysMenu = ::GetSystemMenu(hWnd, FALSE);
        if (hSysMenu == NULL || !::IsMenu(hSysMenu))
            return false;
        CExtPopupMenuWnd* pPopup = DYNAMIC_DOWNCAST(
            CExtPopupMenuWnd, CExtPopupMenuWnd::InstantiatePopupMenu(hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), this));
        if (pPopup == NULL)
            return false;
        // Until tracking accepts it the menu is ours: every failure below
        // deletes it here, once.
        if (!pPopup->CreatePopupMenu(hWnd) || !pPopup->UpdateFromMenu(hWnd, CMenu::FromHandle(hSysMenu), false, true,
                                                                       false))
        {
            delete pPopup;
            return false;
        }
        const bool bRTL = (dwExStyle & WS_EX_LAYOUTRTL) != 0;
        POINT pt = {0, 0};
        if (pPtScreen != NULL)
            pt = *pPtScreen;
        else
        {
            RECT rcWnd, rcClientTop;
            ::GetWindowRect(hWnd, &rcWnd);
            rcClientTop = rcWnd;
            ::MapWindowPoints(HWND_DESKTOP, hWnd, (LPPOINT)&rcClientTop, 2);
            // rcClientTop.top is now minus the height of the caption and the
            // top frame: the client area starts that far below the window's top.
            WINDOWPLACEMENT wp = {};
            wp.length = sizeof(wp);
            ::GetWindowPlacement(hWnd, &wp);
            const int nFrame = (wp.showCmd == SW_SHOWMAXIMIZED) ? 0 : ::GetSystemMetrics(SM_CXFRAME);
            pt.x = bRTL ? (rcWnd.right - nFrame) : (rcWnd.left + nFrame);
            pt.y = rcWnd.top - rcClientTop.top;
        }
        UINT nFlags = bRTL ? 3 : 4;
        if (bSelectFirst)
            nFlags |= 0x40;
        HWND hWndFocus = ::GetFocus();
        if (hWndFocus != hWnd && !::IsChild(hWnd, hWndFocus))
            ::SetFocus(hWnd);
        if (!::IsWindow(hWnd))
        {
            delete pPopup;
            return false;
        }
        if (bRTL)
            pt.x += pPopup->GetShadowSize();
        const RECT rcExclude = {pt.x, pt.y, pt.x, pt.y};
        const bool bTracking = WsTrackSystemPopup(pPopup, nFlags, pt, rcExclude);
        // After a successful start the menu belongs to the popup-menu site;
        // a menu that tracking refused is still ours.
        if (!bTracking)
        {
            delete pPopup;
            return false;
        }
        if (!::IsWindow(hWnd))
            return true;
        m_nWsFlags |= WSF_SYSMENU_TRACKING;
        ::SetTimer(hWnd, nTimerId, 20, NULL);
        return true;
    }

    // Destroys and re-creates the gripper window in the client area's
    // bottom-right corner. It is shown exactly when the window has a sizing
    // border, whatever ShowResizingGripper asked for before.
    virtual void RecreateResizingGripper()
    {
        if (m_wndGripper.GetSafeHwnd() != NULL)
            m_wndGripper.DestroyWindow();
        HWND hWnd = this->GetSafeHwnd();
        if (hWnd == NULL || !::IsWindow(hWnd))
            return;
        CExtPaintManager* pPM = WsGetPM();
        if (pPM == NULL)
            return;
        RECT rcClient;
        ::GetClientRect(hWnd, &rcClient);
        SIZE size = {0, 0};
        {
            const CExtDpiScope dpiScope(hWnd);
            pPM->GetResizingGripperSize(size, this);
        }
        const RECT rcGripper = {rcClient.right - size.cx, rcClient.bottom - size.cy, rcClient.right,
                                rcClient.bottom};
        if (!CExtWSGripper::RegisterGripperClass())
            return;
        if (!m_wndGripper.Create(CExtWSGripper::g_szClassName, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                 rcGripper, this, (UINT)-1))
            return;
        const DWORD dwExStyle = (DWORD)::GetWindowLongPtrA(hWnd, GWL_EXSTYLE);
        const DWORD dwStyle = (DWORD)::GetWindowLongPtrA(hWnd, GWL_STYLE);
        if ((dwExStyle & WS_EX_LAYOUTRTL) != 0)
            m_nGripperLayoutFlags |= WSGF_CREATED_RTL;
        else
            m_nGripperLayoutFlags &= (BYTE)~WSGF_CREATED_RTL;
        if ((dwStyle & WS_THICKFRAME) != 0)
            m_nWsFlags |= WSF_GRIPPER_VISIBLE;
        else
            m_nWsFlags &= (BYTE)~WSF_GRIPPER_VISIBLE;
        ::SetWindowPos(m_wndGripper.GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED |
                           (((m_nWsFlags & WSF_GRIPPER_VISIBLE) != 0) ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }

    // Alt+Space opens the kit's system menu of a popup window, with its
    // first item highlighted.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        HWND hWnd = this->GetSafeHwnd();
        if (pMsg != NULL && hWnd != NULL && ::IsWindow(hWnd) &&
            (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN || pMsg->message == WM_SYSKEYUP) &&
            (HIWORD(pMsg->lParam) & KF_ALTDOWN) != 0 && (pMsg->wParam & 0xFF) == VK_SPACE)
        {
            const bool bPopup = (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_POPUP) != 0;
            if (pMsg->message != WM_SYSKEYUP && bPopup)
            {
                HWND hWndActive = ::GetActiveWindow();
                if (hWndActive != NULL && ::IsWindow(hWndActive) &&
                    (hWndActive == hWnd || (::GetWindowLongPtrA(hWndActive, GWL_STYLE) & WS_POPUP) == 0) &&
                    ::GetSystemMenu(hWnd, FALSE) != NULL)
                    TrackWindowSystemMenu(NULL, true);
            }
            return bPopup ? TRUE : FALSE;
        }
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

    // The paint manager this layer draws with: the current one.
    CExtPaintManager* WsGetPM() const { return g_PaintManagerHolder.GetCurrent(); }

    // The most derived class itself (not one of its bases) maps message.
    bool WsHasOwnEntry(UINT message) const
    {
        return AfxFindMessageEntry(this->GetMessageMap(), message, 0, 0, TRUE) != NULL;
    }

    // A dialog by its framework class or by its window class ("#32770").
    bool WsIsDialogWindow() const
    {
        if (this->IsKindOf(RUNTIME_CLASS(CDialog)))
            return true;
        char szClass[64] = {};
        ::GetClassNameA(this->GetSafeHwnd(), szClass, (int)sizeof(szClass));
        return ::strchr(szClass, '#') != NULL;
    }

    // The brush of the dialog face and of static controls, in the theme's
    // face colour.
    HBRUSH WsGetDialogBrush()
    {
        CExtPaintManager* pPM = WsGetPM();
        const COLORREF clr = (pPM != NULL) ? pPM->GetColor(CExtPaintManager::CLR_FACE_NORMAL, this)
                                           : ::GetSysColor(COLOR_3DFACE);
        return stat_GetDialogBrush(clr);
    }

    // Paints the client background into dc: the theme's background (children
    // that cover themselves left out) when the theme paints backgrounds and
    // no colour of the window's own is set, else that colour; nothing when
    // neither applies (the dialog brush erases then).
    void WsPaintBackground(CDC& dc)
    {
        CExtPaintManager* pPM = WsGetPM();
        HWND hWnd = this->GetSafeHwnd();
        if (pPM == NULL || hWnd == NULL)
            return;
        CRect rcClient;
        ::GetClientRect(hWnd, &rcClient);
        if (pPM->IsWindowBackgroundPainted(this))
        {
            if (m_clrBackground == COLORREF(-1L))
            {
                stat_ExcludeChildAreas(dc.GetSafeHdc(), hWnd, stat_IsChildPaintedOver);
                pPM->PaintWindowBackground(true, dc, this);
            }
            else
                dc.FillSolidRect(&rcClient, m_clrBackground);
        }
        else if (m_clrBackground != COLORREF(-1L))
            dc.FillSolidRect(&rcClient, m_clrBackground);
        pPM->OnPaintSessionEnd(this);
    }

    // Themed background: WM_PAINT, WM_ERASEBKGND, the WM_CTLCOLOR* family,
    // WM_PRINT and WM_PRINTCLIENT.
    LRESULT WsOnBackgroundMessage(UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message)
        {
        case WM_PAINT:
            return WsOnPaint(wParam, lParam);
        case WM_ERASEBKGND:
            return WsOnEraseBkgnd(wParam, lParam);
        case WM_PRINT:
        case WM_PRINTCLIENT:
            return WsOnPrint(message, wParam, lParam);
        default:
            return WsOnCtlColor(message, wParam, lParam);
        }
    }

    LRESULT WsOnPaint(WPARAM wParam, LPARAM lParam)
    {
        const bool bDialog = WsIsDialogWindow();
        const bool bOwnHandler = WsHasOwnEntry(WM_PAINT);
        if (!bDialog && bOwnHandler)
        {
            TBase::WindowProc(WM_PAINT, wParam, lParam);
            return 0;
        }
        HWND hWnd = this->GetSafeHwnd();
        {
            CPaintDC dc(this);
            WsPaintBackground(dc);
        }
        // The dialog's own painting comes over the background.
        if (bDialog && bOwnHandler && ::IsWindow(hWnd))
            TBase::WindowProc(WM_PAINT, wParam, lParam);
        return 0;
    }

    LRESULT WsOnEraseBkgnd(WPARAM wParam, LPARAM lParam)
    {
        if (WsHasOwnEntry(WM_ERASEBKGND))
            return TBase::WindowProc(WM_ERASEBKGND, wParam, lParam);
        HDC hDC = (HDC)wParam;
        HWND hWnd = this->GetSafeHwnd();
        if (hDC == NULL || ::GetObjectType(hDC) == 0)
            return TBase::WindowProc(WM_ERASEBKGND, wParam, lParam);
        HWND hWndDC = ::WindowFromDC(hDC);
        if (hWndDC != NULL && hWndDC != hWnd)
            return TBase::WindowProc(WM_ERASEBKGND, wParam, lParam);
        CExtPaintManager* pPM = WsGetPM();
        if ((::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CLIPCHILDREN) != 0 && pPM != NULL &&
            pPM->IsWindowBackgroundPainted(this))
            return 1;  // WM_PAINT paints it
        stat_ExcludeChildAreas(hDC, hWnd, stat_IsChildPaintedOver);
        return TBase::WindowProc(WM_ERASEBKGND, wParam, lParam);
    }

    LRESULT WsOnCtlColor(UINT message, WPARAM wParam, LPARAM lParam)
    {
        const LRESULT lResult = TBase::WindowProc(message, wParam, lParam);
        switch (message)
        {
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORMSGBOX:
            return (LRESULT)WsGetDialogBrush();
        case WM_CTLCOLORSTATIC:
        {
            HWND hWndCtrl = (HWND)lParam;
            char szClass[16] = {};
            if (hWndCtrl == NULL || !::IsWindow(hWndCtrl) ||
                ::GetClassNameA(hWndCtrl, szClass, (int)sizeof(szClass)) <= 0 || ::lstrcmpiA(szClass, "static") != 0)
                return lResult;
            HDC hDC = (HDC)wParam;
            if (hDC != NULL)
                ::SetBkMode(hDC, TRANSPARENT);
            CExtPaintManager* pPM = WsGetPM();
            if ((::GetWindowLongPtrA(this->GetSafeHwnd(), GWL_STYLE) & WS_CHILD) != 0 && pPM != NULL &&
                pPM->IsWindowBackgroundPainted(this))
                return (LRESULT)::GetStockObject(NULL_BRUSH);
            return (LRESULT)WsGetDialogBrush();
        }
        default:
            return lResult;
        }
    }

    // WM_PRINT and WM_PRINTCLIENT: the base's picture, the themed background
    // under the children, then each visible child at its place. The
    // caller's clipping region and origin are kept.
    LRESULT WsOnPrint(UINT message, WPARAM wParam, LPARAM lParam)
    {
        HWND hWnd = this->GetSafeHwnd();
        const LRESULT lBase = TBase::WindowProc(message, wParam, lParam);
        HDC hDC = (HDC)wParam;
        if (hDC == NULL || ::GetObjectType(hDC) == 0 || hWnd == NULL || !::IsWindow(hWnd))
            return lBase;
        const DWORD dwFlags = (DWORD)lParam;
        CDC dc;
        dc.Attach(hDC);
        const int nSavedDC = dc.SaveDC();
        RECT rcWnd;
        ::GetWindowRect(hWnd, &rcWnd);
        const POINT ptClient = stat_ClientTopLeftOnScreen(hWnd);
        // Where this window's drawing origin lies on screen.
        const POINT ptOrigin = ((dwFlags & PRF_NONCLIENT) != 0) ? POINT{rcWnd.left, rcWnd.top} : ptClient;
        if ((dwFlags & (PRF_CLIENT | PRF_ERASEBKGND)) != 0)
        {
            const int dx = ptClient.x - ptOrigin.x, dy = ptClient.y - ptOrigin.y;
            if (dx != 0 || dy != 0)
                dc.OffsetViewportOrg(dx, dy);
            for (HWND hWndChild = ::GetWindow(hWnd, GW_CHILD); hWndChild != NULL;
                 hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT))
            {
                if (hWndChild == hWnd || !::IsWindowVisible(hWndChild))
                    continue;
                RECT rc;
                ::GetWindowRect(hWndChild, &rc);
                ::OffsetRect(&rc, -ptClient.x, -ptClient.y);
                dc.ExcludeClipRect(&rc);
            }
            WsPaintBackground(dc);
            dc.SelectClipRgn(NULL);
            if (dx != 0 || dy != 0)
                dc.OffsetViewportOrg(-dx, -dy);
        }
        if ((dwFlags & PRF_CHILDREN) != 0)
        {
            for (HWND hWndChild = ::GetWindow(hWnd, GW_CHILD); hWndChild != NULL && ::IsWindow(hWnd);
                 hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT))
            {
                if (!::IsWindowVisible(hWndChild))
                    continue;
                POINT ptChild = {0, 0};
                if ((dwFlags & PRF_NONCLIENT) != 0)
                {
                    RECT rcChild;
                    ::GetWindowRect(hWndChild, &rcChild);
                    ptChild.x = rcChild.left;
                    ptChild.y = rcChild.top;
                }
                else
                    ptChild = stat_ClientTopLeftOnScreen(hWndChild);
                const int dx = ptChild.x - ptOrigin.x, dy = ptChild.y - ptOrigin.y;
                dc.OffsetViewportOrg(dx, dy);
                ::SendMessageA(hWndChild, message, wParam, lParam);
                dc.OffsetViewportOrg(-dx, -dy);
            }
        }
        dc.RestoreDC(nSavedDC);
        dc.Detach();
        return 1;
    }

    // Keeps the gripper in the bottom-right client corner (re-made when the
    // window's layout direction changed) and repaints a resized dialog with
    // its children.
    LRESULT WsOnWindowPosChanged(WPARAM wParam, LPARAM lParam)
    {
        HWND hWnd = this->GetSafeHwnd();
        const LRESULT lResult = TBase::WindowProc(WM_WINDOWPOSCHANGED, wParam, lParam);
        if (hWnd == NULL || !::IsWindow(hWnd))
            return lResult;
        if (m_wndGripper.GetSafeHwnd() != NULL && ::IsWindow(m_wndGripper.GetSafeHwnd()))
        {
            const bool bRTL = (::GetWindowLongPtrA(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
            if (bRTL != ((m_nGripperLayoutFlags & WSGF_CREATED_RTL) != 0))
                RecreateResizingGripper();
            HWND hWndGripper = m_wndGripper.GetSafeHwnd();
            CExtPaintManager* pPM = WsGetPM();
            if (hWndGripper != NULL && pPM != NULL)
            {
                RECT rcClient;
                ::GetClientRect(hWnd, &rcClient);
                SIZE size = {0, 0};
                pPM->GetResizingGripperSize(size, this);
                ::SetWindowPos(hWndGripper, NULL, rcClient.right - size.cx, rcClient.bottom - size.cy, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
                ::InvalidateRect(hWndGripper, NULL, TRUE);
                ::UpdateWindow(hWndGripper);
            }
        }
        const WINDOWPOS* pWP = (const WINDOWPOS*)lParam;
        if (pWP != NULL && (pWP->flags & SWP_NOSIZE) == 0 && ::IsWindowVisible(hWnd))
        {
            char szClass[16] = {};
            ::GetClassNameA(hWnd, szClass, (int)sizeof(szClass));
            if (::lstrcmpA(szClass, "#32770") == 0)
            {
                ::RedrawWindow(hWnd, NULL, NULL,
                               RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN | RDW_UPDATENOW | RDW_ERASENOW |
                                   RDW_NOFRAME);
                for (HWND hWndChild = ::GetWindow(hWnd, GW_CHILD); hWndChild != NULL;
                     hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT))
                {
                    if (::IsWindowVisible(hWndChild))
                        ::RedrawWindow(hWndChild, NULL, NULL,
                                       RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW | RDW_NOFRAME);
                }
            }
        }
        return lResult;
    }

    // Clicks on the window icon and the caption open the kit's system menu;
    // every other non-client click keeps the system's handling.
    LRESULT WsOnSystemMenuMouse(UINT message, WPARAM wParam, LPARAM lParam)
    {
        POINT pt = {0, 0};
        switch (message)
        {
        case WM_NCLBUTTONDOWN:
            if (wParam == HTSYSMENU)
            {
                TrackWindowSystemMenu(NULL, false);
                return 0;
            }
            break;
        case WM_NCRBUTTONDOWN:
            if (wParam == HTSYSMENU)
                return 0;
            if (wParam == HTCAPTION)
            {
                if (::GetCursorPos(&pt))
                    TrackWindowSystemMenu(&pt, false);
                return 0;
            }
            break;
        case WM_NCRBUTTONUP:
            if (wParam == HTCAPTION)
            {
                if (::GetCursorPos(&pt))
                    TrackWindowSystemMenu(&pt, false);
                return 0;
            }
            if (wParam == HTSYSMENU)
            {
                TrackWindowSystemMenu(NULL, false);
                return 0;
            }
            break;
        default:
            break;
        }
        return TBase::WindowProc(message, wParam, lParam);
    }

    // The timer that watches the open system-menu popup: it stops once no
    // kit popup menu is open any more.
    LRESULT WsOnSystemMenuTimer(WPARAM /*wParam*/, LPARAM /*lParam*/)
    {
        if (CExtPopupMenuWnd::IsMenuTracking())
            return 0;
        m_nWsFlags &= (BYTE)~WSF_SYSMENU_TRACKING;
        HWND hWnd = this->GetSafeHwnd();
        if (hWnd != NULL)
            ::KillTimer(hWnd, nTimerId);
        return 0;
    }

    // Hands the filled system menu to tracking; true when it is shown (the
    // menu then belongs to the popup-menu site).
    bool WsTrackSystemPopup(CExtPopupMenuWnd* pPopup, UINT nFlags, POINT pt, const RECT& rcExclude)
    {
        return pPopup->TrackPopupMenu(nFlags, pt.x, pt.y, &rcExclude);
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
