// CExtPopupMenuTipWnd: the shared screen tip, its timing, placement and
// painting.
#include "PopupMenuTipWnd.h"
#include "access/Access.h"
#include "access/WindowAccess.h"
#include "PopupMenuWnd.h"
#include "theme/Theme.h"
#include "theme/MemoryDC.h"

IMPLEMENT_DYNCREATE(CExtPopupMenuTipWnd, CExtPopupBaseWnd)

namespace
{
// Both handles this file checks (the owner and the tip's own window) can be destroyed by other
// code between timer ticks, so a null handle is rejected before IsWindow is asked.
bool stat_IsLive(HWND hWnd)
{
    return hWnd != NULL && ::IsWindow(hWnd);
}

// Made on first use; its window goes with it at process exit.
CExtPopupMenuTipWnd* g_pSharedTip = NULL;
} // namespace

// CalcTipSize adds these margins to the measured text and PaintTipInto deflates by the same
// values, so the text fits exactly; change both sides together (5 + 5 horizontally, 3 + 3
// vertically).
CExtPopupMenuTipWnd::CExtPopupMenuTipWnd()
{
    m_rcTextMargins.left = 5;
    m_rcTextMargins.top = 3;
    m_rcTextMargins.right = 5;
    m_rcTextMargins.bottom = 3;
    // A tip never animates.
    m_nAnimationType = 0;
}

// Clearing the pointer keeps HideShared from reaching the object once the function-local static is
// destroyed at process exit.
CExtPopupMenuTipWnd::~CExtPopupMenuTipWnd()
{
    if (g_pSharedTip == this)
        g_pSharedTip = NULL;
}

// The static is built on the first call, and the pointer is set on every call. Until GetShared has
// run once, HideShared finds nothing and does nothing.
CExtPopupMenuTipWnd& CExtPopupMenuTipWnd::GetShared()
{
    static CExtPopupMenuTipWnd s_tip;
    g_pSharedTip = &s_tip;
    return s_tip;
}

// With NULL the tip is hidden whoever asked for it. With a handle it is hidden only when the
// pending request belongs to that window, so one control cannot cancel another control's tip.
void CExtPopupMenuTipWnd::HideShared(HWND hWndOwner)
{
    if (g_pSharedTip != NULL && (hWndOwner == NULL || g_pSharedTip->m_hWndOwner == hWndOwner))
        g_pSharedTip->HideTip();
}

// A null text becomes empty. The same text returns at once, so controls that call on every mouse
// move do not restart the delay.
void CExtPopupMenuTipWnd::SetText(LPCTSTR lpszText)
{
    const CString sText = lpszText != NULL ? lpszText : "";
    if (sText == m_sText)
        return;
    m_sText = sText;
    // A tip on screen with another text is a new tip.
    if (IsTipPending())
        HideTip();
}

// The order matters: a changed text makes SetText call HideTip, which clears the owner, so Show
// then starts a new delay instead of keeping the old request.
bool CExtPopupMenuTipWnd::ShowTip(HWND hWndOwner, LPCTSTR lpszText, const RECT& rcExcludeScreen)
{
    SetText(lpszText);
    return Show(hWndOwner, rcExcludeScreen);
}

bool CExtPopupMenuTipWnd::IsTipShown() const
{
    const HWND hWnd = GetSafeHwnd();
    return stat_IsLive(hWnd) && ::IsWindowVisible(hWnd);
}

bool CExtPopupMenuTipWnd::Show(HWND hWndOwner, const RECT& rcExcludeScreen)
{
    if (!stat_IsLive(hWndOwner) || m_sText.IsEmpty() || ::IsRectEmpty(&rcExcludeScreen))
    {
        HideTip();
        return false;
    }
    // A repeated request for the same owner and rectangle leaves the running timers alone, so the
    // show delay keeps counting while the mouse moves inside the rectangle.
    if (m_hWndOwner == hWndOwner && ::EqualRect(&m_rcExclude, &rcExcludeScreen) && IsTipPending())
        return true;
    HideTip();
    if (GetSafeHwnd() == NULL)
    {
        // No owner: the window must outlive every control that uses it.
        const RECT rcNone = {0, 0, 1, 1};
        // The window is made hidden at a 1x1 placeholder; ShowNow gives it its real place and
        // size.
        if (!CreatePopupWindow(NULL, rcNone, WS_EX_TOOLWINDOW))
            return false;
    }
    m_hWndOwner = hWndOwner;
    m_rcExclude = rcExcludeScreen;
    // The show timer is killed by ShowNow on its first tick. The watch timer repeats every
    // TIP_PERIOD_WATCH ms from now on, so a request can be cancelled during its delay, not only
    // once it is shown.
    const HWND hWnd = GetSafeHwnd();
    ::SetTimer(hWnd, ID_TIMER_TIP_SHOW, m_nDelayShow, NULL);
    ::SetTimer(hWnd, ID_TIMER_TIP_WATCH, TIP_PERIOD_WATCH, NULL);
    return true;
}

// The request is cleared before the window check, so IsTipPending turns false even when no window
// was ever made.
void CExtPopupMenuTipWnd::HideTip()
{
    m_hWndOwner = NULL;
    m_rcExclude.SetRectEmpty();
    const HWND hWnd = GetSafeHwnd();
    if (!stat_IsLive(hWnd))
        return;
    ::KillTimer(hWnd, ID_TIMER_TIP_SHOW);
    ::KillTimer(hWnd, ID_TIMER_TIP_WATCH);
    ::KillTimer(hWnd, ID_TIMER_TIP_AUTO_HIDE);
    if (::IsWindowVisible(hWnd))
        ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    // The screen under the next tip is another one.
    m_wndShadowMain.Destroy();
    // The next ShowNow takes a fresh snapshot at the tip's new place before the first paint.
    m_animFrames.AnimDeleteScreenSnapshot();
}

// This runs at the show tick and on every watch tick. PtInRect leaves out the right and bottom
// edges: with a rectangle of (100,200,180,224), a cursor at (180,210) is outside and the tip goes.
bool CExtPopupMenuTipWnd::IsRequestValid() const
{
    if (!stat_IsLive(m_hWndOwner) || !::IsWindowVisible(m_hWndOwner))
        return false;
    // An open menu hides the tips of other windows; its own item tips stay.
    if (CExtPopupMenuWnd::IsMenuTracking())
    {
        // FromHandlePermanent gives an object only for windows in MFC's permanent map, so a
        // foreign window also loses its tip while a menu is tracking.
        CWnd* pOwner = CWnd::FromHandlePermanent(m_hWndOwner);
        if (pOwner == NULL || !pOwner->IsKindOf(RUNTIME_CLASS(CExtPopupMenuWnd)))
            return false;
    }
    POINT pt;
    if (!::GetCursorPos(&pt))
        return false;
    return m_rcExclude.PtInRect(pt) != FALSE;
}

// Example: a size of 120x30, a rectangle of (100,700,180,724) and an area bottom of 740. Below,
// the tip would span 726..756, which is past 740. The room below is 14 and the room above is 698,
// so the tip moves to (100,668,220,698).
CRect CExtPopupMenuTipWnd::stat_CalcTipRect(const SIZE& size, const RECT& rcExclude, const RECT& rcArea)
{
    CRect rc(CPoint(rcExclude.left, rcExclude.bottom + TIP_GAP), size);
    if (rc.bottom > rcArea.bottom)
    {
        // Above the rectangle, or on the side with more room.
        const int nRoomBelow = rcArea.bottom - (rcExclude.bottom + TIP_GAP);
        const int nRoomAbove = (rcExclude.top - TIP_GAP) - rcArea.top;
        if (nRoomAbove >= size.cy || nRoomAbove > nRoomBelow)
            rc.OffsetRect(0, (rcExclude.top - TIP_GAP - size.cy) - rc.top);
    }
    // The clamps run after the side is chosen. When the tip is taller than the area, the top clamp
    // comes last and the top edge wins; when it is wider, the left edge wins.
    if (rc.bottom > rcArea.bottom)
        rc.OffsetRect(0, rcArea.bottom - rc.bottom);
    if (rc.top < rcArea.top)
        rc.OffsetRect(0, rcArea.top - rc.top);
    if (rc.right > rcArea.right)
        rc.OffsetRect(rcArea.right - rc.right, 0);
    if (rc.left < rcArea.left)
        rc.OffsetRect(rcArea.left - rc.left, 0);
    return rc;
}

// The font fallback matches PaintTipInto, so the measured text and the painted text agree. Without
// a word-break flag, DT_CALCRECT gives the longest line's width. Example: 80x16 text with a shadow
// of 4 gives 94x26.
CSize CExtPopupMenuTipWnd::CalcTipSize(CDC& dc, LPCTSTR lpszText)
{
    CExtPaintManager* pPM = PmBridge_GetPM();
    CFont* pFont = pPM->GetScreenTipFont(this);
    if (pFont == NULL || pFont->GetSafeHandle() == NULL)
        pFont = &pPM->ScaledFont(pPM->m_FontNormal);
    const HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), pFont->GetSafeHandle());
    RECT rcText = {0, 0, 0, 0};
    const CString sText = lpszText != NULL ? lpszText : "";
    AfxDrawTextA(dc.GetSafeHdc(), sText, sText.GetLength(), &rcText, DT_CALCRECT | DT_NOPREFIX);
    ::SelectObject(dc.GetSafeHdc(), hOld);
    const int n = GetShadowSize();
    return CSize(rcText.right - rcText.left + m_rcTextMargins.left + m_rcTextMargins.right + n,
                 rcText.bottom - rcText.top + m_rcTextMargins.top + m_rcTextMargins.bottom + n);
}

// The tick is one-shot: the timer is killed first. The request is checked again because the cursor
// may have left since the last watch tick.
void CExtPopupMenuTipWnd::ShowNow()
{
    const HWND hWnd = GetSafeHwnd();
    if (!stat_IsLive(hWnd))
        return;
    ::KillTimer(hWnd, ID_TIMER_TIP_SHOW);
    if (!IsRequestValid())
    {
        HideTip();
        return;
    }
    CSize size(0, 0);
    {
        // The client DC is released at the end of this block, before the window is moved.
        CClientDC dc(this);
        size = CalcTipSize(dc, m_sText);
    }
    // The primary screen is the fallback. Normally the work area of the monitor nearest the
    // rectangle is used, which leaves out the taskbar.
    CRect rcArea(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    MONITORINFO mi;
    mi.cbSize = sizeof(mi);
    if (::GetMonitorInfoA(::MonitorFromRect(&m_rcExclude, MONITOR_DEFAULTTONEAREST), &mi))
        rcArea = mi.rcWork;
    const CRect rcTip = stat_CalcTipRect(size, m_rcExclude, rcArea);
    // The old shadow goes before the move, so PaintTipInto rebuilds its saved strips from the
    // snapshot taken at the new place.
    m_wndShadowMain.Destroy();
    ::SetWindowPos(hWnd, HWND_TOPMOST, rcTip.left, rcTip.top, rcTip.Width(), rcTip.Height(), SWP_NOACTIVATE);
    // The shadow blends the screen as it was before the tip came.
    m_animFrames.AnimTakeScreenSnapshot(rcTip);
    ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0,
                   SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    // Showing raises WM_WINDOWPOSCHANGED, whose accessibility event can run outside code, so the
    // handle is checked again before painting and arming the auto-hide timer.
    if (!stat_IsLive(hWnd))
        return;
    ::InvalidateRect(hWnd, NULL, FALSE);
    ::UpdateWindow(hWnd);
    ::SetTimer(hWnd, ID_TIMER_TIP_AUTO_HIDE, m_nDelayAutoHide, NULL);
}

// --- the popup's operations -----------------------------------------------------------

bool CExtPopupMenuTipWnd::IsKitShadowEnabled() const
{
    // A tip always paints its own shadow.
    return true;
}

// The shadow is painted inside the tip's own window from the screen snapshot, so no separate
// layered shadow window is made.
bool CExtPopupMenuTipWnd::IsLayeredShadowEnabled() const
{
    return false;
}

// A negative theme value is clamped to zero, so sizes and content rectangles never grow by it.
int CExtPopupMenuTipWnd::GetShadowSize() const
{
    const int n = PmBridge_GetPM()->GetMenuShadowSize();
    return n > 0 ? n : 0;
}

// The window includes the shadow strip on the right and bottom. Example: a 94x26 window with n = 4
// gives 90x22 of content, never inverted.
CRect CExtPopupMenuTipWnd::GetContentRect() const
{
    CRect rc = CExtPopupBaseWnd::GetContentRect();
    const int n = GetShadowSize();
    rc.right -= n;
    rc.bottom -= n;
    if (rc.right < rc.left)
        rc.right = rc.left;
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    return rc;
}

// The buffer covers the whole window, shadow strip included, so the shadow and the tip are drawn
// into the same buffer.
void CExtPopupMenuTipWnd::PaintContent(CDC& dc, bool bBuffered)
{
    const CRect rcClient = CExtPopupBaseWnd::GetContentRect();
    if (rcClient.IsRectEmpty())
        return;
    if (bBuffered)
    {
        CExtMemoryDC dcMem(&dc, &rcClient, CExtMemoryDC::MEMDC_OFFSCREEN);
        PaintTipInto(dcMem, rcClient);
    }
    else
        PaintTipInto(dc, rcClient);
}

// The rectangle passed in is ignored; the tip and the shadow are placed from GetContentRect.
void CExtPopupMenuTipWnd::PaintTipInto(CDC& dc, const CRect&)
{
    CExtPaintManager* pPM = PmBridge_GetPM();
    // The shadow first, in the strip right of and below the tip.
    const CRect rcTip = GetContentRect();
    const int n = GetShadowSize();
    if (n > 0 && !m_bPrinting)
    {
        // The strips under the shadow are saved once per shown tip, and only while a snapshot
        // exists. HideTip and ShowNow destroy the shadow so that the next tip saves them again.
        if (m_wndShadowMain.m_bmpSavedRight == NULL && m_animFrames.m_bmpScreenSnapshot != NULL)
        {
            CDC dcSnap;
            if (dcSnap.CreateCompatibleDC(&dc))
            {
                const HGDIOBJ hOld = ::SelectObject(dcSnap.GetSafeHdc(), m_animFrames.m_bmpScreenSnapshot);
                m_wndShadowMain.m_rcWndArea = rcTip;
                m_wndShadowMain.m_nShadowSize = n;
                m_wndShadowMain.SaveUnder(dcSnap);
                ::SelectObject(dcSnap.GetSafeHdc(), hOld);
            }
        }
        const RECT rcNone = {0, 0, 0, 0};
        m_wndShadowMain.Paint(pPM, dc, rcTip, rcNone, rcNone, n, 70, 95, true, true);
    }
    // The background: the theme's, else the info colours and a dark outline.
    if (!pPM->PaintScreenTipBackground(dc, rcTip, false, this))
    {
        // The outline is four 1-pixel strips along the inner edges of the fill. The margins
        // include that pixel.
        dc.FillSolidRect(&rcTip, ::GetSysColor(COLOR_INFOBK));
        const COLORREF clrBorder = pPM->GetColor(COLOR_3DDKSHADOW, this);
        dc.FillSolidRect(rcTip.left, rcTip.top, rcTip.Width(), 1, clrBorder);
        dc.FillSolidRect(rcTip.left, rcTip.bottom - 1, rcTip.Width(), 1, clrBorder);
        dc.FillSolidRect(rcTip.left, rcTip.top, 1, rcTip.Height(), clrBorder);
        dc.FillSolidRect(rcTip.right - 1, rcTip.top, 1, rcTip.Height(), clrBorder);
    }
    // The text.
    CRect rcText = rcTip;
    rcText.DeflateRect(m_rcTextMargins.left, m_rcTextMargins.top, m_rcTextMargins.right, m_rcTextMargins.bottom);
    if (rcText.IsRectEmpty() || m_sText.IsEmpty())
        return;
    CFont* pFont = pPM->GetScreenTipFont(this);
    if (pFont == NULL || pFont->GetSafeHandle() == NULL)
        pFont = &pPM->ScaledFont(pPM->m_FontNormal);
    COLORREF clrText = pPM->GetScreenTipTextColor(this);
    // COLORREF(-1) is the theme's answer for no colour of its own.
    if (clrText == COLORREF(-1L))
        clrText = pPM->GetColor(COLOR_INFOTEXT, this);
    const HDC hDC = dc.GetSafeHdc();
    // Each DC change is undone in reverse order, so the caller's DC comes back as it was.
    const HGDIOBJ hOldFont = ::SelectObject(hDC, pFont->GetSafeHandle());
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF clrOld = ::SetTextColor(hDC, clrText);
    AfxDrawTextA(hDC, m_sText, m_sText.GetLength(), &rcText, DT_VCENTER);
    ::SetTextColor(hDC, clrOld);
    ::SetBkMode(hDC, nOldMode);
    ::SelectObject(hDC, hOldFont);
}

// --- messages -------------------------------------------------------------------------

LRESULT CExtPopupMenuTipWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_NCHITTEST:
        // The mouse goes to the window below, which keeps its hover.
        return HTTRANSPARENT;
    case WM_GETOBJECT:
    {
        // A tooltip named after the text it shows.
        const HWND hWnd = GetSafeHwnd();
        // The name is read through the lambda each time it is asked for, so it follows later
        // SetText calls. A zero answer falls through to the base window procedure.
        if (const LRESULT lResult = CExtAccess::AnswerGetObject(hWnd, wParam, lParam, [this, hWnd]() {
                return new CExtWindowAccessProvider(hWnd, ROLE_SYSTEM_TOOLTIP, [this]() { return m_sText; });
            }))
            return lResult;
        break;
    }
    case WM_WINDOWPOSCHANGED:
        // Only show and hide transitions raise events; moves and resizes pass through silently.
        if (lParam != 0 && (((WINDOWPOS*)lParam)->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) != 0)
            CExtAccess::NotifyEvent((((WINDOWPOS*)lParam)->flags & SWP_SHOWWINDOW) != 0 ? EVENT_OBJECT_SHOW
                                                                                        : EVENT_OBJECT_HIDE,
                                    GetSafeHwnd());
        break;
    case WM_TIMER:
        switch (wParam)
        {
        case ID_TIMER_TIP_SHOW:
            ShowNow();
            return 0;
        case ID_TIMER_TIP_WATCH:
            if (!IsRequestValid())
                HideTip();
            return 0;
        // The window is hidden but the request is not cleared. Repeated Show calls for the same
        // rectangle then return early, so the tip stays away until the cursor leaves and the watch
        // tick calls HideTip.
        case ID_TIMER_TIP_AUTO_HIDE:
            // Shown long enough: hidden until another request comes.
        {
            const HWND hWnd = GetSafeHwnd();
            ::KillTimer(hWnd, ID_TIMER_TIP_AUTO_HIDE);
            if (::IsWindowVisible(hWnd))
                ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0,
                               SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
            return 0;
        }
        default:
            break;
        }
        break;
    // The request is forgotten here, so IsTipPending turns false and the next Show makes a new
    // window.
    case WM_DESTROY:
        CExtAccess::Disconnect(GetSafeHwnd());
        m_hWndOwner = NULL;
        m_rcExclude.SetRectEmpty();
        m_wndShadowMain.Destroy();
        m_animFrames.AnimDeleteScreenSnapshot();
        break;
    default:
        break;
    }
    // Handled messages other than the timer ticks, hit tests and answered object requests still
    // reach the base window procedure.
    return CExtPopupBaseWnd::WindowProc(message, wParam, lParam);
}
