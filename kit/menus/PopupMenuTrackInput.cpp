// CExtPopupMenuWnd: selection, keyboard and mouse input of an open menu
// sequence, sub-menus, expansion in place and the menu window's messages.
// Input reaches the menus through the site's thread hooks; what the menu
// window receives directly is swallowed.
#include "PopupMenuWnd.h"
#include "text/Mnemonic.h"
#include "dpi/Dpi.h"
#include "PopupMenuAccess.h"
#include "PopupMenuTipWnd.h"
#include "SoundPlayer.h"
#include "theme/Theme.h"

namespace
{
bool stat_IsLive(HWND hWnd)
{
    return hWnd != NULL && ::IsWindow(hWnd);
}

// Key-downs closer together than this are taken as repeats and dropped.
const DWORD kKeyRepeatGap = 20;
DWORD g_dwLastKeyTime = 0;
bool g_bLastKeyTimeSet = false;
// The key message's data of the key the hook hands to OnHookKeyDown: a
// VK_PACKET key carries its character there.
LPARAM g_lHookKeyData = 0;

bool stat_IsButtonMessage(UINT nMsg)
{
    switch (nMsg)
    {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN: case WM_NCLBUTTONUP: case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN: case WM_NCRBUTTONUP: case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN: case WM_NCMBUTTONUP: case WM_NCMBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

// The client-area form of a non-client button message.
UINT stat_ClientButton(UINT nMsg)
{
    if (nMsg >= WM_NCLBUTTONDOWN && nMsg <= WM_NCMBUTTONDBLCLK)
        return nMsg - WM_NCLBUTTONDOWN + WM_LBUTTONDOWN;
    return nMsg;
}
} // namespace

// --- selection ----------------------------------------------------------------------

bool CExtPopupMenuWnd::IsItemSelectable(INT_PTR nIndex) const
{
    if (nIndex < 0 || nIndex >= ItemGetCount())
        return false;
    const MENUITEMDATA& mi = m_arrItems.GetAt(nIndex);
    if (!mi.m_bDisplayed || mi.IsSeparator())
        return false;
    return mi.IsPopup() || mi.IsEnabled();
}

int CExtPopupMenuWnd::GetNextSelectable(int nFrom) const
{
    const int nCount = (int)ItemGetCount();
    const bool bExpandButton = m_bHasHiddenItems && !m_bExpanded;
    const int nStart = (nFrom == IDX_EXPAND || nFrom < 0 || nFrom >= nCount) ? -1 : nFrom;
    for (int i = nStart + 1; i < nCount; ++i)
        if (IsItemSelectable(i))
            return i;
    // Past the last selectable item: the expand button, then one wrap.
    if (bExpandButton && nFrom != IDX_EXPAND)
        return IDX_EXPAND;
    for (int i = 0; i <= nStart && i < nCount; ++i)
        if (IsItemSelectable(i))
            return i;
    return bExpandButton ? IDX_EXPAND : -1;
}

int CExtPopupMenuWnd::GetPrevSelectable(int nFrom) const
{
    const int nCount = (int)ItemGetCount();
    const bool bExpandButton = m_bHasHiddenItems && !m_bExpanded;
    const int nStart = (nFrom == IDX_EXPAND || nFrom < 0 || nFrom >= nCount) ? nCount : nFrom;
    for (int i = nStart - 1; i >= 0; --i)
        if (IsItemSelectable(i))
            return i;
    if (bExpandButton && nFrom != IDX_EXPAND)
        return IDX_EXPAND;
    for (int i = nCount - 1; i >= nStart && i >= 0; --i)
        if (IsItemSelectable(i))
            return i;
    return bExpandButton ? IDX_EXPAND : -1;
}

void CExtPopupMenuWnd::SetCurIndex(int nIndex)
{
    if (nIndex == m_nCurIndex)
        return;
    m_nCurIndex = nIndex;
    const HWND hWnd = GetSafeHwnd();
    if (!stat_IsLive(hWnd))
        return;
    // A collapsed top-level menu expands by itself after a quiet spell.
    if (m_pWndParentMenu == NULL && !m_bExpanded && m_bHasHiddenItems && g_nMenuAutoExpandDelay > 0)
        ::SetTimer(hWnd, ID_TIMER_AUTO_EXPAND, (UINT)g_nMenuAutoExpandDelay, NULL);
    // A row selected out of view (by a key) scrolls into it.
    EnsureItemVisible(nIndex);
    ::InvalidateRect(hWnd, NULL, FALSE);
    PopupMenuAccess::OnCurrentChanged(this);
}

int CExtPopupMenuWnd::HitTest(POINT ptClient)
{
    const CRect rcContent = GetContentRect();
    if (!rcContent.PtInRect(ptClient))
        return IDX_NOTHING;
    const CRect rcExpand = GetItemRect(IDX_EXPAND);
    if (!rcExpand.IsRectEmpty() && rcExpand.PtInRect(ptClient))
        return IDX_EXPAND;
    if (IsScrollMode())
    {
        for (int nCode : {(int)IDX_SCROLL_UP, (int)IDX_SCROLL_DOWN})
            if (GetScrollAreaRect(nCode).PtInRect(ptClient))
                return nCode;
        // Rows scrolled out of the view are not under the pointer.
        if (!GetItemViewRect().PtInRect(ptClient))
            return IDX_NOTHING;
    }
    for (INT_PTR i = 0; i < ItemGetCount(); ++i)
    {
        if (!m_arrItems.GetAt(i).m_bDisplayed)
            continue;
        if (GetItemRect(i).PtInRect(ptClient))
            return (int)i;
    }
    return IDX_NOTHING;
}

// --- sub-menus and expansion ----------------------------------------------------------

CExtPopupMenuWnd* CExtPopupMenuWnd::GetInnermostMenu()
{
    CExtPopupMenuWnd* pMenu = this;
    // Each step goes one level down; a level has at most one open sub-menu.
    for (int nDepth = 0; nDepth < 64; ++nDepth)
    {
        CExtPopupMenuWnd* pOpen = NULL;
        for (INT_PTR i = 0; i < pMenu->ItemGetCount() && pOpen == NULL; ++i)
        {
            CExtPopupMenuWnd* pSub = pMenu->m_arrItems.GetAt(i).m_pPopup;
            if (pSub != NULL && stat_IsLive(pSub->GetSafeHwnd()))
                pOpen = pSub;
        }
        if (pOpen == NULL)
            break;
        pMenu = pOpen;
    }
    return pMenu;
}

void CExtPopupMenuWnd::CloseSubMenu()
{
    for (INT_PTR i = 0; i < ItemGetCount(); ++i)
    {
        CExtPopupMenuWnd* pSub = m_arrItems.GetAt(i).m_pPopup;
        if (pSub == NULL || pSub->GetSafeHwnd() == NULL)
            continue;
        pSub->CloseSubMenu();
        CExtPopupMenuSite& site = GetSite();
        if (site.m_pAnimatingMenu == pSub)
            site.m_pAnimatingMenu = NULL;
        pSub->m_nCurIndex = -1;
        pSub->DestroyWindow();
    }
    if (stat_IsLive(GetSafeHwnd()))
        ::InvalidateRect(GetSafeHwnd(), NULL, FALSE);
}

bool CExtPopupMenuWnd::OpenSubMenu(INT_PTR nIndex, bool bSelectFirst)
{
    if (nIndex < 0 || nIndex >= ItemGetCount() || GetSafeHwnd() == NULL)
        return false;
    MENUITEMDATA& mi = m_arrItems.ElementAt(nIndex);
    CExtPopupMenuWnd* pSub = mi.m_pPopup;
    if (!mi.IsPopup() || pSub == NULL || pSub->ItemGetCount() == 0)
        return false;
    if (stat_IsLive(pSub->GetSafeHwnd()))
    {
        if (bSelectFirst && pSub->m_nCurIndex < 0)
            pSub->SetCurIndex(pSub->GetNextSelectable(-1));
        return true;
    }
    CloseSubMenu();
    SetCurIndex((int)nIndex);
    // The opener's tip gives way to its sub-menu.
    CExtPopupMenuTipWnd::HideShared(GetSafeHwnd());
    if (pSub->m_hWndCmdReceiver == NULL)
        pSub->m_hWndCmdReceiver = m_hWndCmdReceiver;
    pSub->m_pWndParentMenu = this;
    // A sub-menu takes the parent's flags but the alignment and the
    // internal ones; its corner goes to the opener's right edge.
    pSub->m_dwTrackFlags = (m_dwTrackFlags & ~(TMF_ALIGN_MASK | TMF_SELECT_ANY | TMF_SYNCHRONOUS | TMF_CLOSING)) |
                           (bSelectFirst ? (DWORD)TMF_SELECT_ANY : 0u);
    CRect rcItem = GetItemRect(nIndex);
    ::MapWindowPoints(GetSafeHwnd(), NULL, (POINT*)&rcItem, 2);
    const int x = OnQueryLayoutRTL() ? rcItem.left : rcItem.right;
    // The sub-menu's receiver may delete it while it prepares.
    CAliveCheck aliveSub(pSub);
    if (!pSub->ShowMenuLevel(x, rcItem.top, &rcItem))
    {
        if (aliveSub.IsAlive())
            pSub->DestroyWindow();
        return false;
    }
    return true;
}

void CExtPopupMenuWnd::ExpandInPlace(bool bAnimate)
{
    const HWND hWnd = GetSafeHwnd();
    if (m_bExpanded || !m_bHasHiddenItems || !stat_IsLive(hWnd))
        return;
    ::KillTimer(hWnd, ID_TIMER_AUTO_EXPAND);
    ::KillTimer(hWnd, ID_TIMER_DELAY_EXPAND);
    CloseSubMenu();
    if (m_nCurIndex == IDX_EXPAND)
        m_nCurIndex = -1;
    SetExpanded(true);
    // The window grows from its corner and is kept inside its area.
    CRect rcWnd;
    ::GetWindowRect(hWnd, &rcWnd);
    const CSize size = CalcMenuWindowSize();
    const CRect rcArea = GetPlacementArea(NULL, rcWnd.TopLeft());
    // Only the final shift matters for a menu already in place.
    CRect rcNew(rcWnd.TopLeft(), size);
    if (rcNew.right > rcArea.right)
        rcNew.OffsetRect(rcArea.right - rcNew.right, 0);
    if (rcNew.left < rcArea.left)
        rcNew.OffsetRect(rcArea.left - rcNew.left, 0);
    if (rcNew.bottom > rcArea.bottom)
        rcNew.OffsetRect(0, rcArea.bottom - rcNew.bottom);
    if (rcNew.top < rcArea.top)
        rcNew.OffsetRect(0, rcArea.top - rcNew.top);
    // Larger than the area: cut to it (the rows then scroll).
    if (rcNew.Height() > rcArea.Height())
        rcNew.bottom = rcArea.bottom;
    if (rcNew.Width() > rcArea.Width())
        rcNew.right = rcArea.right;
    m_nAnimationType = (bAnimate && g_bMenuAnimateExpanding) ? -2 : -1;
    m_nSoundOnAnimationFinished = CExtSoundPlayer::UI_SOUND_MENU_EXPANDED;
    m_bShadowWithPicture = false;
    AnimationStart();
    CExtPopupMenuSite& site = GetSite();
    if (!m_bAnimFinished)
        site.m_pAnimatingMenu = this;
    ::SetWindowPos(hWnd, NULL, rcNew.left, rcNew.top, rcNew.Width(), rcNew.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    if (stat_IsLive(hWnd))
    {
        ::InvalidateRect(hWnd, NULL, FALSE);
        PopupMenuAccess::OnExpanded(this);
    }
    if (stat_IsLive(m_hWndCmdReceiver))
        ::PostMessageA(m_hWndCmdReceiver, g_nMsgNotifyMenuExpanded, 0, 0);
}

void CExtPopupMenuWnd::ExecuteItem(INT_PTR nIndex)
{
    if (nIndex < 0 || nIndex >= ItemGetCount())
        return;
    const MENUITEMDATA& mi = m_arrItems.GetAt(nIndex);
    if (mi.IsPopup())
        OpenSubMenu(nIndex, true);
    else if (!mi.IsSeparator() && mi.IsEnabled())
        EndSequence((UINT)mi.m_nCmdID);
}

// --- keyboard ----------------------------------------------------------------------------

bool CExtPopupMenuWnd::OnHookKeyDown(UINT nVK)
{
    const bool bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    const bool bShift = ::GetKeyState(VK_SHIFT) < 0;
    const bool bAlt = ::GetKeyState(VK_MENU) < 0;
    if (OnQueryLayoutRTL())
    {
        if (nVK == VK_LEFT)
            nVK = VK_RIGHT;
        else if (nVK == VK_RIGHT)
            nVK = VK_LEFT;
    }
    if (nVK == VK_TAB)
    {
        if (bCtrl || bAlt)
            return true;
        nVK = bShift ? VK_UP : VK_DOWN;
    }
    switch (nVK)
    {
    case VK_DOWN:
        if (bCtrl)
        {
            ExpandInPlace(true);
            return true;
        }
        if (m_nCurIndex == IDX_EXPAND)
        {
            // The selection moves on to what follows the items shown before.
            const int nLastShown = (int)GetLastDisplayedItem();
            ExpandInPlace(true);
            SetCurIndex(GetNextSelectable(nLastShown));
            return true;
        }
        SetCurIndex(GetNextSelectable(m_nCurIndex));
        return true;
    case VK_UP:
        SetCurIndex(GetPrevSelectable(m_nCurIndex));
        return true;
    case VK_HOME:
    case VK_END:
    {
        // The first or the last selectable row, as the system's menus do;
        // the expand button only when no row is selectable.
        const int nFound = nVK == VK_HOME ? GetNextSelectable(-1) : GetPrevSelectable(-1);
        SetCurIndex(nFound);
        return true;
    }
    case VK_RIGHT:
    case VK_F4:
        if (m_nCurIndex >= 0 && m_arrItems.GetAt(m_nCurIndex).IsPopup())
            OpenSubMenu(m_nCurIndex, nVK == VK_RIGHT);
        return true;
    case VK_LEFT:
        if (m_pWndParentMenu != NULL)
            m_pWndParentMenu->CloseSubMenu();
        return true;
    case VK_RETURN:
        if (m_nCurIndex == -1)
            SetCurIndex(GetNextSelectable(-1));
        else if (m_nCurIndex == IDX_EXPAND)
        {
            const int nLastShown = (int)GetLastDisplayedItem();
            ExpandInPlace(true);
            SetCurIndex(GetNextSelectable(nLastShown));
        }
        else
            ExecuteItem(m_nCurIndex);
        return true;
    case VK_ESCAPE:
        if (m_pWndParentMenu != NULL)
            m_pWndParentMenu->CloseSubMenu();
        else
            EndSequence(0);
        return true;
    case VK_MENU:
        EndSequence(0);
        return true;
    case VK_SPACE:
        return true;
    default:
        break;
    }
    if (bShift || bCtrl)
        return true;
    // The character the key types, in any script (a Cyrillic or Japanese
    // letter as well as a Latin one); only letters and digits select.
    const UINT nChar = CExtMnemonic::CharFromKey(GetSafeHwnd(), nVK, g_lHookKeyData);
    if (nChar == 0 || (nChar < 0x10000 && !::IsCharAlphaNumericW((WCHAR)nChar)))
        return true;
    const UINT ch = CExtMnemonic::ToUpper(nChar);
    // The next item with that mnemonic after the selection, hidden items of
    // a collapsed menu included.
    const int nCount = (int)ItemGetCount();
    int nFound = -1, nMatches = 0;
    for (int k = 1; k <= nCount; ++k)
    {
        const int i = ((m_nCurIndex < 0 ? -1 : m_nCurIndex) + k + nCount) % nCount;
        const MENUITEMDATA& mi = m_arrItems.GetAt(i);
        if (mi.IsSeparator() || mi.m_chMnemonic == 0 || !CExtMnemonic::SameCharNoCase(mi.m_chMnemonic, ch))
            continue;
        if (!mi.m_bDisplayed && !mi.m_bRarelyUsed)
            continue;
        if (nFound < 0)
            nFound = i;
        ++nMatches;
    }
    if (nFound < 0)
        return true;
    if (!m_arrItems.GetAt(nFound).m_bDisplayed)
        ExpandInPlace(false);
    SetCurIndex(nFound);
    if (nMatches == 1)
        ExecuteItem(nFound);
    return true;
}

// --- mouse -----------------------------------------------------------------------------------

bool CExtPopupMenuWnd::OnHookMouse(UINT nMsg, POINT ptScreen)
{
    const HWND hWnd = GetSafeHwnd();
    POINT pt = ptScreen;
    ::ScreenToClient(hWnd, &pt);
    const int nHit = HitTest(pt);
    nMsg = stat_ClientButton(nMsg);
    if (nMsg == WM_MOUSEMOVE)
    {
        // The opener of this level stays selected in its parent.
        if (m_pWndParentMenu != NULL)
            for (INT_PTR i = 0; i < m_pWndParentMenu->ItemGetCount(); ++i)
                if (m_pWndParentMenu->m_arrItems.GetAt(i).m_pPopup == this)
                {
                    m_pWndParentMenu->SetCurIndex((int)i);
                    ::KillTimer(m_pWndParentMenu->GetSafeHwnd(), ID_TIMER_DELAY_KILL);
                }
        if (nHit == IDX_SCROLL_UP || nHit == IDX_SCROLL_DOWN)
        {
            // Resting on a scroll area scrolls on timer 668.
            if (m_nScrollArea != nHit)
            {
                m_nScrollArea = nHit;
                m_nScrollTicks = 0;
                m_nScrollStep = 0;
                ::SetTimer(hWnd, ID_TIMER_SCROLLING, ID_PERIOD_SCROLLING, NULL);
                ::InvalidateRect(hWnd, NULL, FALSE);
            }
            return true;
        }
        if (nHit == m_nCurIndex)
            return true;
        if (nHit == IDX_EXPAND)
        {
            SetCurIndex(IDX_EXPAND);
            m_nExpandHoverCount = 0;
            if (g_bMenuExpandAfterDelay)
                ::SetTimer(hWnd, ID_TIMER_DELAY_EXPAND, 30, NULL);
            return true;
        }
        UpdateItemTip(nHit);
        if (!stat_IsLive(hWnd))
            return true;
        if (nHit >= 0 && !m_arrItems.GetAt(nHit).IsSeparator())
        {
            SetCurIndex(nHit);
            ::SetTimer(hWnd, ID_TIMER_DELAY_KILL, 300, NULL);
            if (m_arrItems.GetAt(nHit).IsPopup())
            {
                m_nDelayedSubMenu = nHit;
                ::SetTimer(hWnd, ID_TIMER_DELAY_SHOW, 300, NULL);
            }
        }
        return true;
    }
    if (nMsg == WM_LBUTTONUP)
    {
        if (nHit == IDX_EXPAND)
            ExpandInPlace(true);
        else if (nHit >= 0)
        {
            const MENUITEMDATA& mi = m_arrItems.GetAt(nHit);
            if (mi.IsPopup())
                OpenSubMenu(nHit, false);
            else if (!mi.IsSeparator() && mi.IsEnabled())
                EndSequence((UINT)mi.m_nCmdID);
        }
        return true;
    }
    // Other buttons inside a menu do nothing.
    return true;
}

bool CExtPopupMenuSite::OnHookMouse(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode != HC_ACTION || IsEmpty() || IsShutdownMode())
        return false;
    const UINT nMsg = (UINT)wParam;
    if (nMsg != WM_MOUSEMOVE && nMsg != WM_NCMOUSEMOVE && !stat_IsButtonMessage(nMsg))
        return false;
    if (IsInputHeldByAnimation())
        return true;
    const MOUSEHOOKSTRUCT* pMHS = (const MOUSEHOOKSTRUCT*)lParam;
    if (pMHS == NULL)
        return false;
    const POINT pt = pMHS->pt;
    CExtPopupMenuWnd* pTop = m_pTopMenu;
    const UINT nClientMsg = stat_ClientButton(nMsg);
    // The release of the button held at opening is ignored once.
    if (pTop->m_nButtonDownAtOpen != 0)
    {
        if (nClientMsg == pTop->m_nButtonDownAtOpen)
        {
            pTop->m_nButtonDownAtOpen = 0;
            return true;
        }
        if (nClientMsg == WM_LBUTTONDOWN || nClientMsg == WM_RBUTTONDOWN)
            pTop->m_nButtonDownAtOpen = 0;
    }
    // The innermost menu whose window holds the point.
    for (CExtPopupMenuWnd* p = pTop->GetInnermostMenu(); p != NULL; p = p->m_pWndParentMenu)
    {
        const HWND hWnd = p->GetSafeHwnd();
        if (!stat_IsLive(hWnd) || !::IsWindowVisible(hWnd))
            continue;
        RECT rc;
        ::GetWindowRect(hWnd, &rc);
        if (::PtInRect(&rc, pt))
            return p->OnHookMouse(nMsg == WM_NCMOUSEMOVE ? WM_MOUSEMOVE : nMsg, pt);
    }
    if (nMsg == WM_MOUSEMOVE || nMsg == WM_NCMOUSEMOVE)
        return false;
    // A button outside every menu ends the sequence.
    pTop->GetInnermostMenu()->EndSequence(0);
    return true;
}

bool CExtPopupMenuSite::IsInputHeldByAnimation() const
{
    return m_pAnimatingMenu != NULL && !m_pAnimatingMenu->ShowsFinishedPicture();
}

bool CExtPopupMenuSite::OnHookKeyboard(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HC_ACTION && IsEmpty() && m_bEatAltUp)
    {
        // After the sequence: the Alt that ended it, held (repeats) and
        // released, is still the menu's; any other key ends the wait.
        const bool bAlt = wParam == VK_MENU || wParam == VK_LMENU || wParam == VK_RMENU;
        const bool bUp = (lParam & 0x80000000) != 0;
        if (bAlt && !bUp)
            return true;
        m_bEatAltUp = false;
        RemoveHooks();
        return bAlt;
    }
    if (nCode != HC_ACTION || IsEmpty() || IsShutdownMode())
        return false;
    if ((lParam & 0x80000000) != 0)
        return true; // key-ups stay with the menu
    if (IsInputHeldByAnimation())
        return true;
    const DWORD dwNow = ::GetTickCount();
    if (g_bLastKeyTimeSet && dwNow - g_dwLastKeyTime < kKeyRepeatGap)
        return true;
    g_dwLastKeyTime = dwNow;
    g_bLastKeyTimeSet = true;
    if (wParam == VK_MENU)
        m_bEatAltUp = true; // the sequence ends on it
    g_lHookKeyData = lParam;
    m_pTopMenu->ShowUnderlines();
    const bool bTaken = m_pTopMenu->GetInnermostMenu()->OnHookKeyDown((UINT)wParam);
    g_lHookKeyData = 0;
    if (!IsEmpty())
        m_bEatAltUp = false;
    return bTaken;
}

// --- the window --------------------------------------------------------------------------

void CExtPopupMenuWnd::OnMenuTimer(UINT nID)
{
    const HWND hWnd = GetSafeHwnd();
    POINT pt = {0, 0};
    ::GetCursorPos(&pt);
    ::ScreenToClient(hWnd, &pt);
    switch (nID)
    {
    case ID_TIMER_DELAY_KILL:
        ::KillTimer(hWnd, nID);
        // The open sub-menu whose opener is no longer selected closes.
        for (INT_PTR i = 0; i < ItemGetCount(); ++i)
        {
            CExtPopupMenuWnd* pSub = m_arrItems.GetAt(i).m_pPopup;
            if (pSub != NULL && pSub->GetSafeHwnd() != NULL && i != m_nCurIndex)
            {
                CloseSubMenu();
                break;
            }
        }
        break;
    case ID_TIMER_DELAY_SHOW:
        ::KillTimer(hWnd, nID);
    {
        // Cleared first: opening runs the receiver's preparation, which may
        // delete this menu.
        const int nDelayed = m_nDelayedSubMenu;
        m_nDelayedSubMenu = -1;
        if (nDelayed >= 0 && nDelayed == m_nCurIndex && HitTest(pt) == m_nCurIndex)
            OpenSubMenu(m_nCurIndex, false);
        break;
    }
    case ID_TIMER_DELAY_EXPAND:
        if (HitTest(pt) != IDX_EXPAND)
        {
            ::KillTimer(hWnd, nID);
            break;
        }
        m_nExpandHoverCount += 50;
        if (m_nExpandHoverCount >= 1500)
        {
            ::KillTimer(hWnd, nID);
            ExpandInPlace(true);
        }
        break;
    case ID_TIMER_AUTO_EXPAND:
        ::KillTimer(hWnd, nID);
        if (m_pWndParentMenu == NULL && GetSite().m_pAnimatingMenu == NULL)
            ExpandInPlace(true);
        break;
    case ID_TIMER_SCROLLING:
        OnScrollTimer();
        break;
    default:
        break;
    }
}

LRESULT CExtPopupMenuWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Everything the menu window measures and paints is at its DPI.
    const CExtDpiScope dpiScope(GetMenuDpi());
    // A close reached from here deletes the menu when this frame returns.
    CMenuCodeScope scope;
    switch (message)
    {
    case WM_TIMER:
        switch (wParam)
        {
        case ID_TIMER_DELAY_KILL:
        case ID_TIMER_DELAY_SHOW:
        case ID_TIMER_DELAY_EXPAND:
        case ID_TIMER_AUTO_EXPAND:
        case ID_TIMER_SCROLLING:
            OnMenuTimer((UINT)wParam);
            return 0;
        default:
            break;
        }
        break;
    case WM_ACTIVATEAPP:
    case WM_CANCELMODE:
    {
        CExtPopupMenuWnd* pTop = this;
        while (pTop->m_pWndParentMenu != NULL)
            pTop = pTop->m_pWndParentMenu;
        pTop->m_dwTrackFlags |= TMF_CLOSING;
        CExtPopupMenuSite& site = GetSite();
        if (site.GetTopMenu() == pTop && !site.IsShutdownMode())
            site.Close();
        return 0;
    }
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_WINDOWPOSCHANGING:
        if (lParam != 0 && (((WINDOWPOS*)lParam)->flags & SWP_HIDEWINDOW) != 0)
            PopupMenuAccess::OnHiding(this);
        break;
    case WM_GETOBJECT:
        if (const LRESULT lResult = PopupMenuAccess::OnGetObject(this, wParam, lParam))
            return lResult;
        break;
    case WM_DESTROY:
    {
        PopupMenuAccess::OnDestroy(this);
        CExtPopupMenuSite& site = GetSite();
        if (site.m_pAnimatingMenu == this)
            site.m_pAnimatingMenu = NULL;
        CExtPopupMenuTipWnd::HideShared(GetSafeHwnd());
        m_nScrollArea = 0;
        break;
    }
    default:
        if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
            (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && message != WM_MOUSEMOVE))
            return 0; // input comes through the hooks
        break;
    }
    return CExtPopupBaseWnd::WindowProc(message, wParam, lParam);
}

// --- scrolling and item tips ---------------------------------------------------------------

void CExtPopupMenuWnd::OnScrollTimer()
{
    const HWND hWnd = GetSafeHwnd();
    POINT pt = {0, 0};
    const bool bCursor = ::GetCursorPos(&pt) != FALSE;
    if (bCursor)
        ::ScreenToClient(hWnd, &pt);
    if (!bCursor || m_nScrollArea == 0 || HitTest(pt) != m_nScrollArea)
    {
        // The pointer left the area: scrolling stops and the step starts over.
        ::KillTimer(hWnd, ID_TIMER_SCROLLING);
        m_nScrollArea = 0;
        m_nScrollStep = 0;
        m_nScrollTicks = 0;
        ::InvalidateRect(hWnd, NULL, FALSE);
        return;
    }
    if (m_nScrollStep <= 0)
    {
        // The first step is one row: the first displayed row's height.
        m_nScrollStep = PmBridge_GetPM()->UiScale(22, 1);
        for (INT_PTR i = 0; i < ItemGetCount(); ++i)
            if (m_arrItems.GetAt(i).m_bDisplayed && !m_arrItems.GetAt(i).IsSeparator())
            {
                m_nScrollStep = m_arrItems.GetAt(i).GetItemBoxHeight();
                break;
            }
    }
    ScrollBy(m_nScrollArea == IDX_SCROLL_UP ? m_nScrollStep : -m_nScrollStep);
    if (++m_nScrollTicks % SCROLL_TICKS_PER_GROWTH == 0)
        m_nScrollStep = std::min((int)SCROLL_STEP_MAX, m_nScrollStep + m_nScrollStep / 2);
}

void CExtPopupMenuWnd::UpdateItemTip(int nIndex)
{
    const HWND hWnd = GetSafeHwnd();
    if (!stat_IsLive(hWnd))
        return;
    const bool bShow = g_bMenuShowTips && nIndex >= 0 && nIndex < ItemGetCount() &&
                       !m_arrItems.GetAt(nIndex).IsSeparator() && !m_arrItems.GetAt(nIndex).m_sTipText.IsEmpty();
    if (!bShow)
    {
        CExtPopupMenuTipWnd::HideShared(hWnd);
        return;
    }
    const MENUITEMDATA& mi = m_arrItems.GetAt(nIndex);
    if (mi.IsPopup() && mi.m_pPopup != NULL && stat_IsLive(mi.m_pPopup->GetSafeHwnd()))
    {
        CExtPopupMenuTipWnd::HideShared(hWnd);
        return;
    }
    // Only the visible part of the row counts: the tip goes below it.
    const CRect rcRow = GetItemRect(nIndex);
    const CRect rcView = GetItemViewRect();
    CRect rc;
    rc.IntersectRect(&rcRow, &rcView);
    if (rc.IsRectEmpty())
        return;
    ::MapWindowPoints(hWnd, NULL, (POINT*)&rc, 2);
    const CString sTip = mi.m_sTipText;
    CExtPopupMenuTipWnd::GetShared().ShowTip(hWnd, sTip, rc);
}
