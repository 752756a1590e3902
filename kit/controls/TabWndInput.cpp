// The tab strip's messages and mouse handling: pressing and releasing items
// and buttons, smooth and page scrolling, hover and hover selection, the
// close glyph and dragging items to new places.
#include "controls/TabWnd.h"
#include "cues/UiState.h"
#include "controls/TabWndAccess.h"
#include "controls/ControlClass.h"
#include "menus/PopupMenuWnd.h"
#include "menus/PopupMenuTipWnd.h"
#include "resources/ResourceManager.h"
#include <algorithm>
#include <cstdlib>

// Cases that fully answer a message return directly. Those that break fall through to
// CWnd::WindowProc at the end.
LRESULT CExtTabWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
    {
        CPaintDC dc(this);
        RECT rcClient;
        ::GetClientRect(m_hWnd, &rcClient);
        // Nothing is painted for an empty client area. CPaintDC still validates the update region
        // either way.
        if (!::IsRectEmpty(&rcClient))
            OnPaintEntire(dc, rcClient);
        return 0;
    }
    case WM_PRINT:
    case WM_PRINTCLIENT:
    {
        RECT rcClient;
        ::GetClientRect(m_hWnd, &rcClient);
        CDC* pDC = CDC::FromHandle((HDC)wParam);
        // Paints into the caller's DC and returns 1 whether or not anything was painted.
        if (pDC != NULL && wParam != 0)
            OnPaintEntire(*pDC, rcClient);
        return 1;
    }
    case WM_ERASEBKGND:
        // The background is left unerased because OnPaintEntire covers the whole client area.
        return 1;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
    {
        // Default handling runs first, so the new size is already in place when the strip lays
        // itself out again.
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        if (::IsWindowVisible(m_hWnd))
        {
            // Open tips and tooltips are hidden because the rectangles they point at are about to
            // move.
            CExtPopupMenuTipWnd::HideShared(m_hWnd);
            CancelToolTips();
            UpdateTabWnd(true);
        }
        return lResult;
    }
    case WM_SHOWWINDOW:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        if (wParam != 0)
        {
            // The strip is only marked for layout and invalidated here, rather than laid out at
            // once.
            m_dwTrackFlags |= TRACKF_LAYOUT_NEEDED;
            ::InvalidateRect(m_hWnd, NULL, FALSE);
        }
        return lResult;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    {
        // The buttons are numbered 1 for left, 2 for right and 3 for middle. PressTrack and
        // OnClickedItem test this numbering.
        const int nButton = (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)   ? 1
                            : (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) ? 2
                                                                                      : 3;
        const bool bDown = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
        // Going through short keeps negative coordinates. These arrive while the strip holds the
        // capture and the cursor is left of or above it.
        POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        // The handle is saved because a click handler can destroy the strip. Default handling is
        // then skipped.
        HWND hWnd = m_hWnd;
        if (OnMouseTrackClick(pt, bDown, nButton, (UINT)wParam))
            return 0;
        if (!::IsWindow(hWnd))
            return 0;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_CONTEXTMENU:
        // Double clicks and context-menu requests are swallowed, so a double click acts as a
        // single press.
        return 0;
    case WM_MOUSEMOVE:
    {
        POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        OnMouseTrackMove(pt);
        return 0;
    }
    case WM_MOUSEACTIVATE:
    {
        HWND hParent = ::GetParent(m_hWnd);
        HWND hTop = ::GetAncestor(m_hWnd, GA_ROOT);
        // Clicking never activates the strip. Focus goes to the parent unless the foreground
        // window is the last active popup of the root window.
        if (hParent != NULL && ::GetForegroundWindow() != ::GetLastActivePopup(hTop))
            ::SetFocus(hParent);
        return MA_NOACTIVATE;
    }
    case WM_SETFOCUS:
    {
        HWND hParent = ::GetParent(m_hWnd);
        // The strip does not keep focus. It passes focus on to its parent when it has one.
        if (hParent != NULL)
            ::SetFocus(hParent);
        return 0;
    }
    case WM_CAPTURECHANGED:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        HWND hNew = (HWND)lParam;
        // If capture was dropped or came back to the strip, an active hover (outside a drag) is
        // ended through WM_CANCELMODE. If another window took the capture, press and hover are
        // cleared without releasing a capture the strip no longer holds.
        if (hNew == NULL || hNew == m_hWnd)
        {
            if ((m_dwTrackFlags & TRACKF_HOVER) != 0 && !m_bDragging)
                ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
        }
        else
        {
            PressRelease(false);
            HoverClear(false);
        }
        return lResult;
    }
    case WM_CANCELMODE:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        // In page-scroll mode the scroll timer is left as it is. Otherwise held-button scrolling
        // stops.
        if ((m_dwTabWndStyle & TWS_PAGE_SCROLL) == 0)
        {
            m_nScrollPending = 0;
            ::KillTimer(m_hWnd, TIMER_SCROLL);
        }
        PressRelease(true);
        HoverClear(true);
        return lResult;
    }
    case WM_TIMER:
        if (wParam == TIMER_SCROLL)
        {
            OnTimerScroll();
            return 0;
        }
        if (wParam == TIMER_HOVER_SELECT)
        {
            OnTimerHoverSelect();
            return 0;
        }
        break;
    case WM_SETCURSOR:
        // The shared arrow cursor is used whenever one is available. Otherwise default handling
        // picks the cursor.
        if (HCURSOR hCursor = stat_GetSharedArrowCursor())
        {
            ::SetCursor(hCursor);
            return TRUE;
        }
        break;
    case WM_SETFONT:
        m_hFont = (HFONT)wParam;
        m_dwTrackFlags |= TRACKF_LAYOUT_NEEDED;
        // LOWORD of lParam is the redraw flag, so the strip is invalidated only when it is set.
        // The layout flag is set either way.
        if (LOWORD(lParam) != 0)
            ::InvalidateRect(m_hWnd, NULL, FALSE);
        return 0;
    case WM_GETFONT:
        return (LRESULT)m_hFont;
    case WM_SIZEPARENT:
        return OnSizeParent((AFX_SIZEPARENTPARAMS*)lParam);
    case WM_GETOBJECT:
        // A zero result means the request was not answered, so default handling gets it.
        if (const LRESULT lResult = TabWndAccess::OnGetObject(this, wParam, lParam))
            return lResult;
        break;
    case WM_UPDATEUISTATE:
    case WM_QUERYUISTATE:
    case WM_CHANGEUISTATE:
    {
        LRESULT lResult = 0;
        if (CExtUiState::OnControlMessage(m_hWnd, m_dwUiState, message, wParam, lResult))
            return lResult;
        break;
    }
    case WM_DESTROY:
        // Accessibility is disconnected first. Both timers are then stopped so no WM_TIMER reaches
        // a window being destroyed.
        TabWndAccess::OnDestroy(this);
        ::KillTimer(m_hWnd, TIMER_SCROLL);
        ::KillTimer(m_hWnd, TIMER_HOVER_SELECT);
        m_nScrollPending = 0;
        break;
    case WM_NCDESTROY:
        // Items are freed at WM_NCDESTROY, after the window's last use of them during destruction.
        ItemRemoveAll(false);
        m_iconItemClose.Empty();
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CExtTabWnd::RepaintNow()
{
    // Invalidates and then calls UpdateWindow, so a pressed or released look is painted before the
    // handler returns.
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
    {
        ::InvalidateRect(m_hWnd, NULL, FALSE);
        ::UpdateWindow(m_hWnd);
    }
}

// Takes the capture only when the strip does not hold it already, so a
// press that just began is never cancelled by its own capture change.
void CExtTabWnd::TakeCapture()
{
    if (CExtMouseCaptureSink::GetCapture() != m_hWnd)
        CExtMouseCaptureSink::SetCapture(m_hWnd);
}

void CExtTabWnd::ReleaseOwnCapture()
{
    if (CExtMouseCaptureSink::GetCapture() == m_hWnd)
        CExtMouseCaptureSink::ReleaseCapture();
}

bool CExtTabWnd::CanReactToMouse() const
{
    // The strip reacts only when no popup menu is tracking and the strip is enabled and visible.
    // The active window must also be enabled and visible, and be the strip or one of its
    // ancestors.
    if (CExtPopupMenuWnd::IsMenuTracking())
        return false;
    if (m_hWnd == NULL || !::IsWindowEnabled(m_hWnd) || !::IsWindowVisible(m_hWnd))
        return false;
    HWND hActive = ::GetActiveWindow();
    if (hActive == NULL || !::IsWindowEnabled(hActive) || !::IsWindowVisible(hActive))
        return false;
    return hActive == m_hWnd || ::IsChild(hActive, m_hWnd);
}

// Each button maps to its own bit inside TRACKF_PUSHED_MASK. Any other code, such as a tab index,
// maps to 0, so IsButtonPushed is false for tabs.
DWORD CExtTabWnd::PushedBitOf(int nHitTest) const
{
    switch (nHitTest)
    {
    case __ETWH_BUTTON_LEFTUP: return TRACKF_PUSHED_BACK;
    case __ETWH_BUTTON_RIGHTDOWN: return TRACKF_PUSHED_FORWARD;
    case __ETWH_BUTTON_SCROLL_HOME: return TRACKF_PUSHED_HOME;
    case __ETWH_BUTTON_SCROLL_END: return TRACKF_PUSHED_END;
    case __ETWH_BUTTON_HELP: return TRACKF_PUSHED_HELP;
    case __ETWH_BUTTON_CLOSE: return TRACKF_PUSHED_CLOSE;
    case __ETWH_BUTTON_TAB_LIST: return TRACKF_PUSHED_TAB_LIST;
    default: return 0;
    }
}

bool CExtTabWnd::IsButtonEnabled(int nHitTest) const
{
    const DWORD s = m_dwTabWndStyle;
    switch (nHitTest)
    {
    case __ETWH_BUTTON_LEFTUP: return (s & TWS_SCROLL_BACK_ENABLED) != 0;
    case __ETWH_BUTTON_RIGHTDOWN: return (s & TWS_SCROLL_FORWARD_ENABLED) != 0;
    case __ETWH_BUTTON_HELP: return (s & TWS_ENABLE_HELP) != 0;
    case __ETWH_BUTTON_CLOSE: return (s & TWS_ENABLE_CLOSE) != 0;
    case __ETWH_BUTTON_SCROLL_HOME: return (s & TWS_SCROLL_HOME_ENABLED) != 0;
    case __ETWH_BUTTON_SCROLL_END: return (s & TWS_SCROLL_END_ENABLED) != 0;
    // The tab list button needs both its style bit and at least one item.
    case __ETWH_BUTTON_TAB_LIST: return (s & TWS_ENABLE_TAB_LIST) != 0 && ItemGetCount() > 0;
    default: return false;
    }
}

bool CExtTabWnd::IsButtonPushed(int nHitTest) const
{
    const DWORD dwBit = PushedBitOf(nHitTest);
    return dwBit != 0 && (m_dwTrackFlags & dwBit) != 0;
}

bool CExtTabWnd::OnMouseTrackClick(POINT pt, bool bDown, int nMouseButton, UINT nFlags)
{
    // Codes between __ETWH_BUTTON_SCROLL_END and __ETWH_BUTTON_LEFTUP are buttons. Other negative
    // codes hit nothing, and codes of zero or more are tab indices.
    const int h = ItemHitTest(pt);
    if (h <= __ETWH_BUTTON_LEFTUP && h >= __ETWH_BUTTON_SCROLL_END)
        return OnClickedButton(h, bDown, nMouseButton, nFlags);
    if (h < 0)
    {
        // A click on nothing ends any press and repaints. It returns false so the message goes on
        // to default handling.
        PressRelease(true);
        RepaintNow();
        return false;
    }
    // On press, the point is kept as the drag start for OnMouseTrackMove. On release, a
    // close-glyph click completes only if this same item was pressed with its glyph armed, and it
    // acts only if the release is still inside the glyph.
    if (bDown)
        m_ptStartDrag = pt;
    else if ((m_dwTrackFlags & TRACKF_PRESS) != 0 && m_nPushedTrackingHitTest == h && m_bPushedItemCloseButton)
    {
        const TAB_ITEM_INFO* pItem = ItemGet(h);
        const bool bInside = pItem != NULL && ::PtInRect(&pItem->m_rcCloseButton, pt);
        // The press ends before the owner hears of the click: the handler
        // may remove the item or the whole strip.
        PressRelease(true);
        if (bInside)
            OnItemCloseClicked(h);
        return true;
    }
    // Any other press or release on a tab goes through OnClickedItem.
    return OnClickedItem(h, bDown, nMouseButton, nFlags);
}

bool CExtTabWnd::OnClickedItem(int nIndex, bool bDown, int nMouseButton, UINT nFlags)
{
    (void)nFlags;
    if (bDown)
    {
        // The selection changes on press, not on release. A refused press, when another button or
        // target is already held, ends tracking instead.
        if (PressTrack(nMouseButton, nIndex))
            SelectionSet(nIndex, true, true);
        else
            PressRelease(true);
    }
    else
        PressRelease(true);
    // True consumes the message. Right clicks return false, so WindowProc hands them on to
    // CWnd::WindowProc.
    return nMouseButton != 2;
}

bool CExtTabWnd::PressTrack(int nMouseButton, int nHitTest)
{
    // A second press is refused while one is in progress, unless it uses the same mouse button on
    // the same target.
    if ((m_dwTrackFlags & TRACKF_PRESS) != 0 &&
        (m_nPushedTrackingButton != nMouseButton || m_nPushedTrackingHitTest != nHitTest))
        return false;
    m_dwTrackFlags &= ~(DWORD)TRACKF_PUSHED_MASK;
    if (nHitTest < 0)
    {
        // Buttons respond only to the left mouse button and only while enabled. An accepted press
        // sets the button's pushed bit.
        if (nMouseButton != 1 || !IsButtonEnabled(nHitTest))
            return false;
        m_dwTrackFlags |= PushedBitOf(nHitTest);
        ::InvalidateRect(m_hWnd, NULL, FALSE);
    }
    m_dwTrackFlags |= TRACKF_PRESS;
    m_bPushedItemCloseButton = false;
    m_nPushedTrackingButton = nMouseButton;
    m_nPushedTrackingHitTest = nHitTest;
    if (const TAB_ITEM_INFO* pItem = ItemGet(nHitTest))
    {
        POINT pt;
        ::GetCursorPos(&pt);
        ::ScreenToClient(m_hWnd, &pt);
        const bool bOnlySelected = (m_dwTabWndStyleEx & TWS_EX_CLOSE_ON_SELECTED) != 0;
        // The close glyph is armed when the cursor is inside it at press time. With
        // TWS_EX_CLOSE_ON_SELECTED, only the selected tab's glyph can be armed.
        if (::PtInRect(&pItem->m_rcCloseButton, pt) && (!bOnlySelected || nHitTest == m_nSelIndex))
            m_bPushedItemCloseButton = true;
    }
    // The strip takes the capture so the release is seen even if the cursor has left the strip.
    TakeCapture();
    return true;
}

void CExtTabWnd::PressRelease(bool bReleaseCapture)
{
    // Held-button scrolling stops here, except in page-scroll mode.
    if ((m_dwTabWndStyle & TWS_PAGE_SCROLL) == 0 && m_nScrollPending != 0)
    {
        m_nScrollPending = 0;
        ::KillTimer(m_hWnd, TIMER_SCROLL);
    }
    // A value of -1 marks "no drag start"; OnMouseTrackMove requires x >= 0 before it checks the
    // drag distance.
    m_ptStartDrag.x = m_ptStartDrag.y = -1;
    if ((m_dwTrackFlags & TRACKF_PUSHED_MASK) != 0)
    {
        m_dwTrackFlags &= ~(DWORD)TRACKF_PUSHED_MASK;
        // The strip is laid out again only when some button was drawn pushed.
        UpdateTabWnd(true);
    }
    m_bPushedItemCloseButton = false;
    m_dwTrackFlags &= ~(DWORD)TRACKF_PRESS;
    m_nPushedTrackingButton = -1;
    m_nPushedTrackingHitTest = -1;
    // The capture is kept while hovering, because hover needs it to notice the cursor leaving the
    // strip.
    if (bReleaseCapture && (m_dwTrackFlags & TRACKF_HOVER) == 0)
        ReleaseOwnCapture();
}

bool CExtTabWnd::OnClickedButton(int nHitTest, bool bDown, int nMouseButton, UINT nFlags)
{
    (void)nFlags;
    if (bDown)
    {
        if (PressTrack(nMouseButton, nHitTest))
        {
            RepaintNow();
            // Previous and Next scroll as soon as they are pressed: -1 scrolls back and +1 scrolls
            // forward.
            if (nHitTest == __ETWH_BUTTON_LEFTUP)
                Scroll(-1, true);
            else if (nHitTest == __ETWH_BUTTON_RIGHTDOWN)
                Scroll(+1, true);
        }
        return true;
    }
    // Read before PressRelease clears the bits. Release actions need the left button and this
    // button's own pushed bit. For example, press End, slide to Home and release: Home's bit is
    // not set, so nothing happens.
    const bool bWasPushed = IsButtonPushed(nHitTest);
    PressRelease(true);
    if (nMouseButton != 1 || !bWasPushed)
        return true;
    // The style bits are checked again in case they changed during the press.
    if (nHitTest == __ETWH_BUTTON_SCROLL_HOME && (m_dwTabWndStyle & TWS_SCROLL_HOME_ENABLED) != 0)
        ItemEnsureVisible(0, true);
    else if (nHitTest == __ETWH_BUTTON_SCROLL_END && (m_dwTabWndStyle & TWS_SCROLL_END_ENABLED) != 0)
        ItemEnsureVisible(ItemGetCount() - 1, true);
    else if (nHitTest == __ETWH_BUTTON_TAB_LIST && IsButtonEnabled(nHitTest))
        TrackTabListMenu();
    // Help and close are for derived classes.
    return true;
}

CExtPopupMenuWnd* CExtTabWnd::BuildTabListMenu()
{
    CExtPopupMenuWnd* pPopup = DYNAMIC_DOWNCAST(
        CExtPopupMenuWnd, CExtPopupMenuWnd::InstantiatePopupMenu(m_hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), this));
    if (pPopup == NULL)
        return NULL;
    if (!pPopup->CreatePopupMenu(m_hWnd))
    {
        delete pPopup;
        return NULL;
    }
    const bool bGrouped = IsGrouped();
    bool bFirst = true;
    // Hidden items get no menu entry.
    for (int i = 0; i < ItemGetCount(); ++i)
    {
        TAB_ITEM_INFO* pItem = m_arrItems[i];
        if (!pItem->IsVisible())
            continue;
        // With grouping, a separator goes before each group-start item except the first visible
        // one.
        if (bGrouped && !bFirst && pItem->IsGroupStart())
            pPopup->ItemInsert(CExtPopupMenuWnd::ID_SEPARATOR_ITEM);
        bFirst = false;
        const CString sText = OnQueryItemText(pItem);
        // The command ID encodes the item index as TABLIST_CMD_BASE + i. An item whose insert
        // fails is left out of the menu.
        if (!pPopup->ItemInsert(TABLIST_CMD_BASE + (UINT)i, -1, (LPCTSTR)sText))
            continue;
        // The item just inserted is the last one in the menu, so its data is set through that
        // index.
        CExtPopupMenuWnd::MENUITEMDATA& mi = pPopup->ItemGetInfo(pPopup->ItemGetCount() - 1);
        mi.m_iconOwn = OnQueryItemIcon(pItem);
        mi.m_bChecked = i == m_nSelIndex;
        mi.m_bEnabled = pItem->IsEnabled();
        pPopup->MeasureItem(mi);
    }
    pPopup->UpdateDisplayedItems();
    return pPopup;
}

bool CExtTabWnd::TrackTabListMenu()
{
    // The menu needs a live window and a laid-out tab list button rectangle.
    if (m_hWnd == NULL || !::IsWindow(m_hWnd) || ::IsRectEmpty(&m_rcBtnTabList))
        return false;
    CExtPopupMenuWnd* pPopup = BuildTabListMenu();
    if (pPopup == NULL)
        return false;
    RECT rcButton = m_rcBtnTabList;
    ::MapWindowPoints(m_hWnd, NULL, (POINT*)&rcButton, 2);
    // The alignment code depends on orientation. Any orientation not listed uses the same code as
    // the default.
    UINT nAlign = 4;
    switch (OrientationGet())
    {
    case TWS_ORIENT_BOTTOM: nAlign = 6; break;
    case TWS_ORIENT_LEFT: nAlign = 1; break;
    case TWS_ORIENT_RIGHT: nAlign = 3; break;
    default: nAlign = 4; break;
    }
    const UINT nFlags = nAlign | CExtPopupMenuWnd::TMF_OPENER_COOKIE | CExtPopupMenuWnd::TMF_SYNCHRONOUS |
                        CExtPopupMenuWnd::TMF_OPEN_EXPANDED | CExtPopupMenuWnd::TMF_NO_DELIVER |
                        CExtPopupMenuWnd::TMF_NO_CMD_UI | CExtPopupMenuWnd::TMF_OWNER_DRAW;
    // The menu runs its own message loop: the strip (even its object) may
    // be gone when it returns.
    HWND hWnd = m_hWnd;
    CLifeWatch watch(*this);
    UINT nCmd = 0;
    // The menu opens at the button's lower-left corner, in screen coordinates.
    if (!pPopup->TrackPopupMenu(nFlags, rcButton.left, rcButton.bottom, &rcButton, this, NULL, &nCmd, true))
    {
        // Nothing was shown: the menu is still ours.
        delete pPopup;
        return false;
    }
    if (watch.IsGone() || !::IsWindow(hWnd))
        return true;
    // For example, nCmd = TABLIST_CMD_BASE + 2 selects item 2. The index is checked again because
    // items may change while the menu runs.
    if (nCmd >= TABLIST_CMD_BASE)
    {
        const int nIndex = (int)(nCmd - TABLIST_CMD_BASE);
        if (ItemGet(nIndex) != NULL)
            SelectionSet(nIndex, true, true);
    }
    if (::IsWindow(hWnd))
        ::InvalidateRect(hWnd, NULL, FALSE);
    return true;
}

void CExtTabWnd::OnMouseTrackMove(POINT pt)
{
    if ((m_dwTrackFlags & TRACKF_PRESS) != 0)
    {
        // During a button press, a move ends the press through WM_CANCELMODE only when no button
        // is drawn pushed and no smooth scroll is running.
        if (m_nPushedTrackingHitTest < 0)
        {
            if ((m_dwTrackFlags & TRACKF_PUSHED_MASK) == 0 && !ScrollIsSmoothRunning())
                ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
            return;
        }
        CExtPopupMenuTipWnd::HideShared(m_hWnd);
        const int nIndex = m_nPushedTrackingHitTest;
        // A drag starts once the cursor moves more than 5 pixels from the press point on either
        // axis. A press at (10,10) followed by a move to (16,10) starts one; a move to (15,14)
        // does not.
        if (m_ptStartDrag.x >= 0 && (std::abs(pt.x - m_ptStartDrag.x) > 5 || std::abs(pt.y - m_ptStartDrag.y) > 5) &&
            !m_bPushedItemCloseButton && ItemCanDrag(nIndex))
            DragItem(nIndex);
        return;
    }
    // With no press in progress, hover tracking happens only while CanReactToMouse allows it.
    if (!CanReactToMouse())
        return;
    const int h = ItemHitTest(pt);
    if (h <= __ETWH_BUTTON_LEFTUP && h >= __ETWH_BUTTON_SCROLL_END)
    {
        // Hover and tip are renewed only when the cursor moves to a different target or hover was
        // lost.
        if (h != m_nHoverTrackingHitTest || (m_dwTrackFlags & TRACKF_HOVER) == 0)
        {
            if (HoverSet(h))
                RelayTip(h);
        }
        return;
    }
    if (h < 0)
    {
        CExtPopupMenuTipWnd::HideShared(m_hWnd);
        HoverSelectCancel();
        HoverClear(true);
        RepaintNow();
        return;
    }
    if (h != m_nHoverTrackingHitTest || (m_dwTrackFlags & TRACKF_HOVER) == 0)
    {
        // HoverSet already invalidates. This synchronous repaint is added when hover is refused,
        // or when tabs draw close glyphs that depend on hover.
        if (!HoverSet(h) || RepaintOnHover())
            RepaintNow();
    }
    if ((m_dwTabWndStyle & TWS_HOVER_SELECT) != 0)
    {
        // In hover-select mode the timer restarts only when the cursor reaches a different tab,
        // and no tip is shown.
        if (h != m_nDelayedSelIndex)
            HoverSelectArm(h);
        return;
    }
    RelayTip(h);
}

CExtPopupMenuTipWnd* CExtTabWnd::GetSharedTipWindow()
{
    return &CExtPopupMenuTipWnd::GetShared();
}

void CExtTabWnd::ShowSharedTip(CExtPopupMenuTipWnd* pTipWnd, const RECT& rcScreen, LPCTSTR lpszText)
{
    if (pTipWnd == NULL)
        return;
    pTipWnd->SetTipKind(CExtPopupMenuTipWnd::__ETS_RECTANGLE);
    pTipWnd->SetText(lpszText);
    pTipWnd->Show(m_hWnd, rcScreen);
}

void CExtTabWnd::RelayTip(int nHitTest)
{
    CString sText;
    RECT rc = {0, 0, 0, 0};
    // A tab shows its own tooltip text, or its full text when the label is shortened. A fully
    // shown tab with no tooltip text gets no tip.
    if (nHitTest >= 0 && nHitTest < ItemGetCount())
    {
        const TAB_ITEM_INFO* pItem = m_arrItems[nHitTest];
        sText = OnQueryItemTooltip(pItem);
        if (sText.IsEmpty() && pItem->IsTextShortened())
            sText = OnQueryItemText(pItem);
        // The item's box, a little larger so that the tip stays while the
        // cursor is at its edge.
        rc = ItemGetClientRect(nHitTest);
        ::InflateRect(&rc, 4, 4);
    }
    else
    {
        struct BUTTON_TIP_t
        {
            int nHitTest;
            UINT nStringID;
            const char* lpszFallback;
        };
        static const BUTTON_TIP_t tips[] = {
            {__ETWH_BUTTON_LEFTUP, 30052, "Previous"},     {__ETWH_BUTTON_RIGHTDOWN, 30053, "Next"},
            {__ETWH_BUTTON_HELP, 30054, "Help"},           {__ETWH_BUTTON_CLOSE, 30055, ""},
            {__ETWH_BUTTON_TAB_LIST, 30342, ""},           {__ETWH_BUTTON_SCROLL_HOME, 30385, "Home"},
            {__ETWH_BUTTON_SCROLL_END, 30386, "End"},
        };
        for (const BUTTON_TIP_t& tip : tips)
        {
            if (tip.nHitTest != nHitTest)
                continue;
            // A string that fails to load through the resource manager is replaced by the fallback
            // text.
            if (!g_ResourceManagerHolder->LoadString(sText, tip.nStringID))
                sText = tip.lpszFallback;
            rc = GetButtonRect(nHitTest);
        }
    }
    CExtPopupMenuTipWnd* pTipWnd = GetSharedTipWindow();
    // When there is no text, no rectangle or no tip window, any shared tip is hidden instead.
    if (sText.IsEmpty() || ::IsRectEmpty(&rc) || pTipWnd == NULL)
    {
        CExtPopupMenuTipWnd::HideShared(m_hWnd);
        return;
    }
    ::MapWindowPoints(m_hWnd, NULL, (POINT*)&rc, 2);
    ShowSharedTip(pTipWnd, rc, sText);
}

bool CExtTabWnd::HoverSet(int nHitTest)
{
    // Hovering the same target again changes nothing and reports success.
    if ((m_dwTrackFlags & TRACKF_HOVER) != 0 && m_nHoverTrackingHitTest == nHitTest)
        return true;
    if (!CanReactToMouse())
        return false;
    m_dwTrackFlags |= TRACKF_HOVER;
    m_nHoverTrackingHitTest = nHitTest;
    m_nHoverIndex = nHitTest;
    ::InvalidateRect(m_hWnd, NULL, FALSE);
    // The capture makes moves outside the strip still arrive. A move that hits nothing then clears
    // the hover in OnMouseTrackMove.
    TakeCapture();
    return true;
}

void CExtTabWnd::HoverClear(bool bReleaseCapture)
{
    // The hover index is reset even when no hover was active.
    m_nHoverIndex = -1;
    if ((m_dwTrackFlags & TRACKF_HOVER) == 0)
        return;
    m_dwTrackFlags &= ~(DWORD)TRACKF_HOVER;
    m_nHoverTrackingHitTest = -1;
    ::InvalidateRect(m_hWnd, NULL, FALSE);
    // The capture stays while a press or a drag still needs it.
    if (bReleaseCapture && (m_dwTrackFlags & TRACKF_PRESS) == 0 && !m_bDragging)
        ReleaseOwnCapture();
}

bool CExtTabWnd::RepaintOnHover()
{
    return (m_dwTabWndStyleEx & TWS_EX_ITEM_CLOSE) != 0;
}

void CExtTabWnd::HoverSelectArm(int nIndex)
{
    HoverSelectCancel();
    const TAB_ITEM_INFO* pItem = ItemGet(nIndex);
    // Only a visible tab can be armed. Any other index leaves hover selection cancelled.
    if (pItem == NULL || !pItem->IsVisible())
        return;
    m_nDelayedSelIndex = nIndex;
    ::SetTimer(m_hWnd, TIMER_HOVER_SELECT, HOVER_SELECT_DELAY, NULL);
}

void CExtTabWnd::HoverSelectCancel()
{
    // The timer is killed only when one is armed. An index of -1 means none is armed.
    if (m_nDelayedSelIndex >= 0 && m_hWnd != NULL)
        ::KillTimer(m_hWnd, TIMER_HOVER_SELECT);
    m_nDelayedSelIndex = -1;
}

void CExtTabWnd::OnTimerHoverSelect()
{
    ::KillTimer(m_hWnd, TIMER_HOVER_SELECT);
    // The timer fires once: the armed index is taken and cleared before anything else.
    const int nIndex = m_nDelayedSelIndex;
    m_nDelayedSelIndex = -1;
    const TAB_ITEM_INFO* pItem = ItemGet(nIndex);
    if (pItem == NULL || !pItem->IsVisible() || nIndex == m_nSelIndex)
        return;
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    // The tab is selected only if the cursor is still over the same tab when the timer fires.
    if (ItemHitTest(pt) == nIndex)
        SelectionSet(nIndex, true, true);
}

bool CExtTabWnd::ItemCanDrag(int nIndex) const
{
    // Tabs can be dragged only when TWS_ITEM_DRAGGING is set and the strip is not grouped.
    return ItemGet(nIndex) != NULL && (m_dwTabWndStyle & TWS_ITEM_DRAGGING) != 0 && !IsGrouped();
}

bool CExtTabWnd::DragItem(int nIndex)
{
    if (!ItemCanDrag(nIndex))
        return false;
    HWND hWnd = m_hWnd;
    // The watch reports whether the object was destroyed by a message dispatched inside the loop.
    // The saved handle covers the window in the same way.
    CLifeWatch watch(*this);
    TakeCapture();
    m_bDragging = true;
    const bool bHorz = OrientationIsHorizontal();
    bool bQuit = false;
    int nQuitCode = 0;
    for (;;)
    {
        // The loop also ends when anything else takes the mouse capture.
        if (watch.IsGone() || !::IsWindow(hWnd) || ::GetCapture() != hWnd)
            break;
        MSG msg;
        if (!::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE))
        {
            ::WaitMessage();
            continue;
        }
        const UINT m = msg.message;
        // WM_QUIT is taken out of the queue and posted again after the loop, so the outer message
        // loop still quits.
        if (m == WM_QUIT)
        {
            ::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE);
            bQuit = true;
            nQuitCode = (int)msg.wParam;
            break;
        }
        // A left release ends the drag normally. Any other mouse button, a nonclient button, the
        // wheel, cancel mode, a context menu, an app switch or a system setting change also ends
        // it. The message is removed so it is not acted on.
        const bool bEnd = m == WM_LBUTTONUP || (m >= WM_LBUTTONDOWN && m <= WM_MBUTTONDBLCLK && m != WM_MOUSEMOVE) ||
                          (m >= WM_NCLBUTTONDOWN && m <= WM_NCMBUTTONDBLCLK) || m == WM_MOUSEWHEEL ||
                          m == WM_CANCELMODE || m == WM_CONTEXTMENU || m == WM_ACTIVATEAPP ||
                          m == WM_SYSCOLORCHANGE || m == WM_SETTINGCHANGE;
        if (bEnd)
        {
            if (m != WM_LBUTTONUP || msg.hwnd == hWnd)
                ::PeekMessageA(&msg, NULL, m, m, PM_REMOVE);
            else
                ::PeekMessageA(&msg, NULL, m, m, PM_REMOVE);
            break;
        }
        if (m != WM_MOUSEMOVE)
        {
            // Other messages are dispatched as usual, so painting and timers keep running during
            // the drag.
            if (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            continue;
        }
        // Coalesce the moves to the last one.
        while (::PeekMessageA(&msg, NULL, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE))
        {
        }
        // The cursor position is read directly, after all queued moves have been dropped.
        POINT pt;
        ::GetCursorPos(&pt);
        ::ScreenToClient(hWnd, &pt);
        RECT rcClient;
        ::GetClientRect(hWnd, &rcClient);
        // Only the coordinate along the strip counts: x for a horizontal strip, y for a vertical
        // one.
        const int nPos = bHorz ? pt.x : pt.y;
        const int nNear = bHorz ? rcClient.left : rcClient.top, nFar = bHorz ? rcClient.right : rcClient.bottom;
        // Inside the strip, any pending scroll stops. Outside it along the strip, the strip
        // scrolls toward that side, -1 before the start and +1 past the end, one smooth scroll at
        // a time.
        if (nPos >= nNear && nPos < nFar)
        {
            if (m_nScrollPending != 0)
            {
                m_nScrollPending = 0;
                ::KillTimer(hWnd, TIMER_SCROLL);
            }
            const int h = ItemHitTest(pt);
            if (h >= 0 && h != nIndex)
            {
                // The marker holds the rectangle the dragged tab last moved into. While the cursor
                // stays in it over a direct neighbour, no move is made, so neighbours of unequal
                // width do not swap back and forth.
                if (::PtInRect(&m_rcDragMarker, pt) && std::abs(h - nIndex) == 1)
                    continue;
                int L = 0, M = 0, O = 0;
                GetItemMargins(L, M, O);
                m_rcDragMarker = ItemGetClientRect(h);
                (void)L;
                // After a successful move the dragged tab is at index h, so tracking follows it
                // there.
                if (ItemMove(nIndex, h, true))
                    nIndex = h;
                else if (!watch.IsGone())
                    ::SetRectEmpty(&m_rcDragMarker);
            }
        }
        else if (!ScrollIsSmoothRunning())
            Scroll(nPos < nNear ? -1 : +1, true);
    }
    // Drag state is reset only when both the object and its window still exist.
    if (!watch.IsGone())
    {
        if (::IsWindow(hWnd))
        {
            m_bDragging = false;
            // The press ends with the drag.
            PressRelease(false);
            // PressRelease(false) leaves the capture alone, so the capture is released here even
            // while a hover is set.
            ReleaseOwnCapture();
            ::SetRectEmpty(&m_rcDragMarker);
            m_nPushedTrackingHitTest = -1;
            m_nScrollPending = 0;
            ::KillTimer(hWnd, TIMER_SCROLL);
            UpdateTabWnd(true);
        }
    }
    // The quit is posted again only after cleanup, so the strip's state is reset before the outer
    // loop ends.
    if (bQuit)
        ::PostQuitMessage(nQuitCode);
    // Returns true for every drag that started, however it ended.
    return true;
}

void CExtTabWnd::PmBridge_OnPaintManagerChanged(CExtPaintManager* pGlobalPM)
{
    // After a theme change, the cached close icon is dropped and may be loaded again. Each item's
    // icon is told about the change, layout is requested, and the base class is notified last.
    m_iconItemClose.Empty();
    m_bCloseIconTried = false;
    for (int i = 0; i < ItemGetCount(); ++i)
        m_arrItems[i]->m_icon.OnThemeInstalled();
    m_dwTrackFlags |= TRACKF_LAYOUT_NEEDED;
    CExtPmBridge::PmBridge_OnPaintManagerChanged(pGlobalPM);
}
