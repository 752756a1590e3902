// CExtPopupMenuWnd: showing a menu sequence, its levels and its window,
// and ending it with the delivery of the chosen command.
#include "PopupMenuWnd.h"
#include "cues/UiState.h"
#include "dpi/Dpi.h"
#include "PopupMenuAccess.h"
#include "SoundPlayer.h"
#include "commands/CmdManager.h"
#include "theme/Theme.h"

namespace
{
bool stat_IsLive(HWND hWnd)
{
    return hWnd != NULL && ::IsWindow(hWnd);
}

void stat_PlaySound(int nEvent)
{
    if (g_SoundPlayerHolder.GetPlayer() != NULL)
        g_SoundPlayerHolder->PlayUiSound(nEvent);
}

CExtPopupMenuWnd* stat_TopOf(CExtPopupMenuWnd* pMenu)
{
    while (pMenu->m_pWndParentMenu != NULL)
        pMenu = pMenu->m_pWndParentMenu;
    return pMenu;
}

bool stat_IsInSite(DWORD dwTrackFlags)
{
    return (dwTrackFlags & (CExtPopupMenuWnd::TMF_OUTSIDE_SITE | CExtPopupMenuWnd::TMF_FREE_FLOATING)) == 0;
}

// After foreign code has run, whether a menu level that is still alive may
// go on showing: its sequence is not closing, a sequence of the site is
// still the site's, and the parent of a sub-menu still has its window.
// (A live menu has live ancestors: each one owns the levels below it.)
bool stat_CanGoOn(CExtPopupMenuWnd* pMenu)
{
    CExtPopupMenuWnd* pTop = stat_TopOf(pMenu);
    if (pTop->IsClosing())
        return false;
    if (stat_IsInSite(pTop->m_dwTrackFlags) && CExtPopupMenuWnd::GetSite().GetTopMenu() != pTop)
        return false;
    if (pMenu->m_pWndParentMenu != NULL && !stat_IsLive(pMenu->m_pWndParentMenu->GetSafeHwnd()))
        return false;
    return true;
}

// A combo box that has the focus (itself or through its edit) closes its
// open drop-down list before a menu opens over it.
void stat_CloseComboDropDown()
{
    HWND hWnd = ::GetFocus();
    for (int nStep = 0; hWnd != NULL && nStep < 2; ++nStep, hWnd = ::GetParent(hWnd))
    {
        char szClass[32] = "";
        if (::GetClassNameA(hWnd, szClass, (int)sizeof(szClass)) == 0 || ::lstrcmpiA(szClass, "ComboBox") != 0)
            continue;
        if (::SendMessageA(hWnd, CB_GETDROPPEDSTATE, 0, 0) != 0)
            ::SendMessageA(hWnd, CB_SHOWDROPDOWN, FALSE, 0);
        return;
    }
}

// Ends the first other free-standing menu shown outside the site. What was
// still posted to its window goes with it, so that nothing queued for the
// old menu is dispatched once the new one is up.
void stat_CloseFreeStandingMenu(CExtPopupMenuWnd* pThis)
{
    POSITION pos = CExtPopupMenuWnd::GetAllMenus().GetHeadPosition();
    while (pos != NULL)
    {
        CExtPopupMenuWnd* pOther = CExtPopupMenuWnd::GetAllMenus().GetNext(pos);
        const HWND hWndOther = pOther->GetSafeHwnd();
        if (pOther == pThis || pOther->m_pWndParentMenu != NULL || !stat_IsLive(hWndOther))
            continue;
        if ((pOther->m_dwTrackFlags & (CExtPopupMenuWnd::TMF_OUTSIDE_SITE | CExtPopupMenuWnd::TMF_RIBBON_MODE)) == 0)
            continue;
        pOther->m_dwTrackFlags |= CExtPopupMenuWnd::TMF_CLOSING;
        pOther->CloseSubMenu();
        // Posted messages only (a paint request stays until painted), and
        // a bound against a sender that keeps posting.
        MSG msg;
        for (int nTaken = 0;
             nTaken < 1000 && ::PeekMessageA(&msg, hWndOther, 0, 0, PM_REMOVE | PM_NOYIELD | PM_QS_POSTMESSAGE);
             ++nTaken)
        {
            if (msg.message == WM_QUIT)
            {
                ::PostQuitMessage((int)msg.wParam);
                break;
            }
        }
        pOther->DestroyWindow();
        return;
    }
}
} // namespace

bool CExtPopupMenuWnd::TrackPopupMenu(UINT nFlags, int x, int y, const RECT* pExclude, void* pCookie,
                                      void* /*pPaintCallback*/, UINT* pResultCmd, bool bCookieIsObject)
{
    const CExtDpiScope dpiScope(GetMenuDpi());
    if (m_pWndParentMenu != NULL || GetSafeHwnd() != NULL)
        return false;
    // Whose the menu is afterwards is decided here and nowhere else: false
    // leaves it to the caller, true to the site (or to nobody, when a
    // handler deleted it meanwhile).
    CAliveCheck alive(this);
    const bool bShown = TrackShow(nFlags, x, y, pExclude, pCookie, pResultCmd, bCookieIsObject);
    if (!alive.IsAlive())
        return true;
    if (!bShown)
        return false;
    if ((nFlags & TMF_SYNCHRONOUS) == 0)
        return true;
    // Synchronous: the loop may end the sequence and delete the menu; it
    // watches only local state and the liveness check.
    CExtPopupMenuSite& site = GetSite();
    const HWND hWndMenu = GetSafeHwnd();
    const bool bInSite = stat_IsInSite(nFlags);
    bool bQuit = false;
    WPARAM nQuitCode = 0;
    while (!bQuit && alive.IsAlive() && stat_IsLive(hWndMenu) && (!bInSite || site.GetTopMenu() == this))
    {
        ::WaitMessage();
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        {
            if (msg.message == WM_QUIT)
            {
                bQuit = true;
                nQuitCode = msg.wParam;
                break;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            if (!alive.IsAlive() || !stat_IsLive(hWndMenu))
                break;
        }
    }
    if (alive.IsAlive() && bInSite && site.GetTopMenu() == this && !site.IsShutdownMode())
        site.Close();
    // The quit request taken here belongs to the outer loop.
    if (bQuit)
        ::PostQuitMessage((int)nQuitCode);
    return true;
}

bool CExtPopupMenuWnd::TrackShow(UINT nFlags, int x, int y, const RECT* pExclude, void* pCookie, UINT* pResultCmd,
                                 bool bCookieIsObject)
{
    // Every call below that can run foreign code is followed by a look at
    // the liveness check; when the menu is gone nothing of it is touched
    // (TrackPopupMenu answers for it).
    CMenuCodeScope scope;
    CAliveCheck alive(this);
    CExtPopupMenuSite& site = GetSite();
    // A sequence still open ends; the new menu comes without animation.
    if (!site.IsEmpty())
    {
        if (site.IsShutdownMode())
            return false;
        site.GetTopMenu()->m_dwTrackFlags |= TMF_CLOSING;
        nFlags |= TMF_NO_ANIMATION;
    }
    stat_CloseFreeStandingMenu(this);
    if (pResultCmd != NULL)
        *pResultCmd = 0;
    stat_CloseComboDropDown();
    if (!alive.IsAlive())
        return false;
    if (!site.IsEmpty() && (nFlags & TMF_OUTSIDE_SITE) == 0)
    {
        if (site.IsShutdownMode())
            return false;
        site.Close();
        if (!alive.IsAlive())
            return false;
    }
    // A window holding the capture gives it up.
    HWND hWndCapture = ::GetCapture();
    if (hWndCapture != NULL)
    {
        ::ReleaseCapture();
        ::SendMessageA(hWndCapture, WM_CANCELMODE, 0, 0);
        if (!alive.IsAlive())
            return false;
    }
    if (!stat_IsLive(m_hWndCmdReceiver))
        return false;
    const bool bInSite = stat_IsInSite(nFlags);
    if (bInSite)
    {
        // A sequence opened meanwhile (by the capture holder) ends here, not
        // inside SetTopMenu, where its owner's code could delete this menu
        // just before the site takes it.
        if (!site.IsEmpty())
        {
            if (site.IsShutdownMode())
                return false;
            site.Close();
            if (!alive.IsAlive())
                return false;
        }
        if (site.IsShutdownMode() || !site.SetTopMenu(this))
            return false;
        site.m_pMenuInShowing = this;
        // Kept for the end of the sequence, whether or not the caller waits.
        site.m_pResultCmd = pResultCmd;
    }
    m_pCookie = pCookie;
    m_bCookieIsObject = bCookieIsObject;
    m_dwTrackFlags = nFlags;
    // TMF_SELECT_ANY is what every keyboard opener asks for.
    m_bUnderlinesShown = (nFlags & TMF_SELECT_ANY) != 0 || CExtUiState::AreMenuUnderlinesShown();
    m_bTopLevel = true;
    if ((nFlags & (TMF_WAIT_MODE | TMF_FREE_FLOATING)) == 0)
        UpdateCmdUI();
    bool bShown = alive.IsAlive() && stat_CanGoOn(this) && ShowMenuLevel(x, y, pExclude);
    if (!alive.IsAlive())
        return false;
    if (site.m_pMenuInShowing == this)
        site.m_pMenuInShowing = NULL;
    bShown = bShown && stat_CanGoOn(this);
    if (bShown)
        return true;
    // Nothing stays shown: the menu is taken back from the site without
    // being deleted, as it is the caller's again.
    if (site.GetTopMenu() == this)
    {
        site.m_pTopMenu = NULL;
        site.m_pResultCmd = NULL;
        site.RemoveHooks();
    }
    if (site.m_pAnimatingMenu == this)
        site.m_pAnimatingMenu = NULL;
    CloseSubMenu();
    DestroyWindow();
    m_dwTrackFlags &= ~TMF_CLOSING;
    return false;
}

CRect CExtPopupMenuWnd::GetPlacementArea(const RECT* pExclude, POINT pt) const
{
    HMONITOR hMonitor = NULL;
    if (pExclude != NULL)
        hMonitor = ::MonitorFromRect(pExclude, MONITOR_DEFAULTTONEAREST);
    else if (m_pWndParentMenu != NULL && stat_IsLive(m_pWndParentMenu->GetSafeHwnd()))
        hMonitor = ::MonitorFromWindow(m_pWndParentMenu->GetSafeHwnd(), MONITOR_DEFAULTTONEAREST);
    else
        hMonitor = ::MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST);
    MONITORINFO mi;
    mi.cbSize = sizeof(mi);
    if (hMonitor != NULL && ::GetMonitorInfoA(hMonitor, &mi))
        return CRect(g_bMenuInWorkArea ? mi.rcWork : mi.rcMonitor);
    return CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

bool CExtPopupMenuWnd::ShowMenuLevel(int x, int y, const RECT* pExclude)
{
    // A close reached from a handler below deletes menus only once this
    // level has left the stack; a handler's own delete shows in the check.
    CMenuCodeScope scope;
    CAliveCheck alive(this);
    // The pointer's place is asked for only where it is needed (a held
    // button, a menu at the pointer): under some display servers each
    // question is a round trip.
    POINT ptCursor = {0, 0};
    bool bCursorAsked = false, bHaveCursor = false;
    const auto haveCursor = [&]() -> bool {
        if (!bCursorAsked)
        {
            bCursorAsked = true;
            bHaveCursor = ::GetCursorPos(&ptCursor) != FALSE;
        }
        return bHaveCursor;
    };
    const bool bTop = m_pWndParentMenu == NULL;
    m_nButtonDownAtOpen = 0;
    if (bTop)
    {
        // The release of a button held at opening is not a click.
        if (::GetAsyncKeyState(VK_LBUTTON) < 0)
            m_nButtonDownAtOpen = WM_LBUTTONUP;
        else if (::GetAsyncKeyState(VK_RBUTTON) < 0)
            m_nButtonDownAtOpen = WM_RBUTTONUP;
        if (m_nButtonDownAtOpen != 0 && !haveCursor())
            m_nButtonDownAtOpen = 0;
        m_ptButtonDownAtOpen = ptCursor;
    }
    if ((m_dwTrackFlags & TMF_OPEN_EXPANDED) != 0 || !g_bMenuHideRarelyUsed)
        m_bExpanded = true;
    DestroyWindow();
    const HWND hWndReceiver = m_hWndCmdReceiver;
    // The receiver prepares the menu through the record; it may also close
    // the site, delete this menu, destroy windows or open another menu.
    const auto prepare = [&](UINT nMsg) -> bool {
        MsgPrepareMenuData_t data(this);
        ::SendMessageA(hWndReceiver, nMsg, (WPARAM)&data, (LPARAM)this);
        if (!alive.IsAlive() || !stat_CanGoOn(this) || !stat_IsLive(hWndReceiver))
            return false;
        if ((data.m_nFlags & MsgPrepareMenuData_t::PMF_CANCEL) != 0)
            return false;
        if ((data.m_nFlags & MsgPrepareMenuData_t::PMF_CHANGED) != 0)
        {
            UpdateDisplayedItems();
            UpdateCmdUI();
            if (!alive.IsAlive() || !stat_CanGoOn(this))
                return false;
        }
        return true;
    };
    if ((bTop || GetSite().GetTopMenu() == this) && !prepare(g_nMsgPrepareMenu))
        return false;
    if (!prepare(g_nMsgPrepareOneMenuLevel))
        return false;
    UpdateSystemCommandItems();
    if (bTop)
        m_bExpanded = (m_dwTrackFlags & TMF_OPEN_EXPANDED) != 0 || !g_bMenuHideRarelyUsed;
    else
        m_bExpanded = m_pWndParentMenu->m_bExpanded;
    UpdateDisplayedItems();
    // The point and the exclusion rectangle.
    if ((x < -32000 || y < -32000) && (m_dwTrackFlags & TMF_RIBBON_MODE) == 0)
    {
        if (!haveCursor())
            return false;
        x = ptCursor.x;
        y = ptCursor.y;
    }
    m_ptTrack = CPoint(x, y);
    if (pExclude != NULL)
        m_rcExclude = *pExclude;
    else
        m_rcExclude.SetRect(x - 3, y - 3, x + 3, y + 3);
    // Placement.
    PLACEMENT_t in;
    const CSize size = CalcMenuWindowSize();
    in.m_size = size;
    in.m_pt = m_ptTrack;
    in.m_rcExclude = m_rcExclude;
    in.m_bExclude = true;
    in.m_nAlign = bTop ? (int)(m_dwTrackFlags & TMF_ALIGN_MASK) : GetSubMenuAlignment();
    if (in.m_nAlign > 6)
        in.m_nAlign = 0;
    in.m_rcArea = GetPlacementArea(&m_rcExclude, m_ptTrack);
    in.m_nShadow = GetShadowSize();
    RECT rcBorder = {0, 0, 0, 0};
    PmBridge_GetPM()->GetMenuBorderMetrics(rcBorder, this);
    in.m_nTopBorder = rcBorder.top;
    in.m_bSubMenu = !bTop;
    in.m_bRTL = OnQueryLayoutRTL();
    in.m_bCombined = false;
    const PLACEMENT_RESULT_t out = stat_CalcPlacement(in);
    m_nScrollOffset = 0;
    // The window.
    if (!CreatePopupWindow(hWndReceiver, out.m_rcWnd, IsLayeredFadeEnabled() ? WS_EX_LAYERED : 0))
        return false;
    const HWND hWnd = GetSafeHwnd();
    m_nCurIndex = -1;
    if ((m_dwTrackFlags & TMF_SELECT_ANY) != 0)
    {
        SetCurIndex(GetNextSelectable(-1));
        if (!stat_IsLive(hWnd))
            return false;
    }
    StartOpeningAnimation();
    if (!stat_IsLive(hWnd))
        return false;
    // [animation frames and shadows] the screen where the menu will stand:
    // the background of a real animation and of the self-painted shadow; a
    // menu shown at once with no such shadow needs none (reading the screen
    // is the dearest part of opening it).
    if ((!m_bAnimFinished && m_nAnimationType != -1) || GetShadowSize() > 0)
        m_animFrames.AnimTakeScreenSnapshot(out.m_rcWnd);
    else
        m_animFrames.AnimDeleteScreenSnapshot();
    ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0,
                   SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    if (!stat_IsLive(hWnd))
        return false;
    PopupMenuAccess::OnShown(this);
    if (bTop && !m_bExpanded && m_bHasHiddenItems && g_nMenuAutoExpandDelay > 0)
        ::SetTimer(hWnd, ID_TIMER_AUTO_EXPAND, (UINT)g_nMenuAutoExpandDelay, NULL);
    return true;
}

void CExtPopupMenuWnd::StartOpeningAnimation()
{
    if (IsFreeFloating())
    {
        m_nAnimationType = 0;
        AnimationPrepare();
        return;
    }
    const bool bNoAnimation = (m_dwTrackFlags & TMF_NO_ANIMATION) != 0;
    m_bShadowWithPicture = true;
    m_nAnimationType = bNoAnimation ? 0 : g_nMenuAnimationType;
    m_nSoundOnAnimationFinished = CExtSoundPlayer::UI_SOUND_MENU_POPUP;
    AnimationStart();
    if (m_nAnimationType == 0)
    {
        // No animation: the finished picture at the first paint, the end
        // (and its sound) at the first tick.
        m_nAnimationType = -1;
        m_nSoundOnAnimationFinished = CExtSoundPlayer::UI_SOUND_MENU_POPUP;
        AnimationStart();
    }
    CExtPopupMenuSite& site = GetSite();
    if (!m_bAnimFinished)
        site.m_pAnimatingMenu = this;
    else if (site.m_pAnimatingMenu == this)
        site.m_pAnimatingMenu = NULL;
}

void CExtPopupMenuWnd::AnimationFinished()
{
    CExtPopupBaseWnd::AnimationFinished();
    CExtPopupMenuSite& site = GetSite();
    if (site.m_pAnimatingMenu == this)
        site.m_pAnimatingMenu = NULL;
    // A finished picture painted before the end lacks at most the selected
    // row; when it already shows that row, or there is none, painting it
    // again would change nothing on the screen.
    if (GetSafeHwnd() != NULL && !(m_bFinishedPictureShown && (m_bShownWithSelection || m_nCurIndex < 0)))
        ::InvalidateRect(GetSafeHwnd(), NULL, FALSE);
    CreateLayeredShadow();
}

void CExtPopupMenuWnd::OnFinishedPictureShown()
{
    m_bShownWithSelection = m_nAnimationType == -1;
    if (m_bShadowWithPicture)
        CreateLayeredShadow();
}

// [animation frames and shadows] The layered shadow appears as soon as the
// menu shows its finished picture: at the first paint without animation, with
// the last frame of an opening animation, at the end at the latest.
void CExtPopupMenuWnd::CreateLayeredShadow()
{
    if (GetSafeHwnd() != NULL && IsLayeredShadowEnabled() && m_ctrlShadow.GetSafeHwnd() == NULL &&
        (m_dwTrackFlags & TMF_CLOSING) == 0)
        m_ctrlShadow.Create(GetSafeHwnd(), PmBridge_GetPM()->GetMenuShadowSize());
}

void CExtPopupMenuWnd::EndSequence(UINT nCmdID, HWND hWndDeliver)
{
    CMenuCodeScope scope;
    CExtPopupMenuSite& site = GetSite();
    // Everything needed after the site has closed is taken now: closing it
    // deletes this menu.
    const HWND hWndMenu = GetSafeHwnd();
    const HWND hWndReceiver = m_hWndCmdReceiver;
    const DWORD dwFlags = m_dwTrackFlags;
    if (site.m_pResultCmd != NULL)
        *site.m_pResultCmd = nCmdID;
    // The command item is looked up again after closing the site, whose
    // prompt message runs the owner's code.
    const auto findCmdItem = [&]() -> CExtCmdItem* {
        if (nCmdID == 0 || (dwFlags & TMF_NO_DELIVER) != 0)
            return NULL;
        LPCTSTR lpszProfile = g_CommandManagerHolder->ProfileNameForWindow(hWndReceiver);
        return lpszProfile != NULL ? g_CommandManagerHolder->GetCommand(lpszProfile, nCmdID) : NULL;
    };
    CExtCmdItem* pCmdItem = findCmdItem();
    if (hWndDeliver == NULL)
        hWndDeliver = hWndReceiver;
    // Every window of the sequence disappears first.
    CExtPopupMenuWnd* pTop = this;
    for (CExtPopupMenuWnd* p = this; p != NULL; p = p->m_pWndParentMenu)
    {
        p->m_dwTrackFlags |= TMF_CLOSING;
        if (stat_IsLive(p->GetSafeHwnd()))
            ::ShowWindow(p->GetSafeHwnd(), SW_HIDE);
        pTop = p;
    }
    for (CExtPopupMenuWnd* p = GetInnermostMenu(); p != NULL && p != this; p = p->m_pWndParentMenu)
        if (stat_IsLive(p->GetSafeHwnd()))
            ::ShowWindow(p->GetSafeHwnd(), SW_HIDE);
    if (site.m_pAnimatingMenu != NULL)
        site.m_pAnimatingMenu = NULL;
    const HWND hWndTop = pTop->GetSafeHwnd();
    const bool bTopInSite = site.GetTopMenu() == pTop;
    if (stat_IsLive(hWndTop))
        ::PostMessageA(hWndTop, WM_CLOSE, 0, 0);
    if (stat_IsLive(hWndDeliver))
    {
        if (pCmdItem != NULL && bTopInSite && site.GetTopMenu() == pTop)
        {
            site.Close();
            pCmdItem = findCmdItem();
        }
        if (pCmdItem != NULL && stat_IsLive(hWndDeliver))
            pCmdItem->Deliver(hWndDeliver, false);
        else if (nCmdID != 0 && (dwFlags & TMF_NO_DELIVER) == 0 && stat_IsLive(hWndDeliver))
            ::PostMessageA(hWndDeliver, WM_COMMAND, (WPARAM)nCmdID, 0);
        stat_PlaySound(CExtSoundPlayer::UI_SOUND_MENU_COMMAND);
    }
    if (!stat_IsLive(hWndMenu))
        return;
    if (bTopInSite)
    {
        if (site.GetTopMenu() == pTop)
            site.Close();
    }
    else
    {
        // A menu outside the site stays with its caller: only its windows go.
        pTop->CloseSubMenu();
        pTop->DestroyWindow();
    }
}
