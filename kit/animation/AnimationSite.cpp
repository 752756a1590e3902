// CExtAnimationSite: the registered clients of one window, their shared step
// timers and the tick that advances them; CExtAnimationSingleton.
#include "animation/Animation.h"
#include "theme/PaintManager.h"
#include "WinApp.h"

// --- the hook sink ------------------------------------------------------------

CExtAnimationSite::AnimationHookSink::AnimationHookSink(CExtAnimationSite* pSite)
    : CExtHookSink(true), m_pSite(pSite)
{
}

// Only messages for the site's own window reach the site. WM_DESTROY and WM_NCDESTROY call the
// site's notification methods and still go on to the base sink. Any other message goes to
// OnHookedMessage, and when that returns true the chain ends with lResult already set.
bool CExtAnimationSite::AnimationHookSink::InterceptMessage(LRESULT& lResult, HWND hWnd, UINT message,
                                                            WPARAM& wParam, LPARAM& lParam)
{
    if (m_pSite != NULL && hWnd == m_pSite->GetSiteWindow())
    {
        if (message == WM_DESTROY)
            m_pSite->OnSiteWindowDestroy();
        else if (message == WM_NCDESTROY)
            m_pSite->OnSiteWindowNcDestroy();
        else if (m_pSite->OnHookedMessage(lResult, hWnd, message, wParam, lParam))
            return true;
    }
    // Messages the site does not consume, both destroy messages among them, go on to the base
    // sink's handling.
    return CExtHookSink::InterceptMessage(lResult, hWnd, message, wParam, lParam);
}

// --- the site -------------------------------------------------------------------

CExtAnimationSite::CExtAnimationSite(bool bEnabled)
    : m_mapRunning(10), m_mapTimers(10), m_hWndTimers(NULL), m_bEnabled(bEnabled), m_hookSink(this),
      m_hWndHooked(NULL)
{
    // Paired with PmBridge_Uninstall at the end of the destructor.
    PmBridge_Install();
}

// Clients are detached from the tail, so each RemoveAt takes the last element and the loop ends
// once the list is empty. DetachClient sends no OnStopped and no invalidation, but it still kills
// the timer a client was the last to use.
CExtAnimationSite::~CExtAnimationSite()
{
    // No virtual calls: the derived object that answers GetSiteWindow is
    // gone already.
    while (m_arrClients.GetSize() > 0)
        DetachClient(m_arrClients[m_arrClients.GetSize() - 1]);
    // A true second argument to HookWindow removes the hook, as in UnhookSiteWindow.
    if (m_hWndHooked != NULL)
        m_hookSink.HookWindow(m_hWndHooked, true);
    m_hWndHooked = NULL;
    PmBridge_Uninstall();
}

HWND CExtAnimationSite::PmBridge_GetHWND()
{
    return GetSiteWindow();
}

// Each client is stopped (a no-op for idle ones) and every client has its frames cleared, walking
// backwards because StopClient's notifications may shrink the list. The window is then refreshed
// only when the changed paint manager is the one this site uses.
void CExtAnimationSite::PmBridge_OnPaintManagerChanged(CExtPaintManager* pGlobalPM)
{
    for (INT_PTR i = m_arrClients.GetSize() - 1; i >= 0; --i)
    {
        if (i >= m_arrClients.GetSize())
            continue;
        CExtAnimationClient* pClient = m_arrClients[i];
        StopClient(pClient);
        pClient->ClearFrames();
    }
    if (pGlobalPM != NULL && pGlobalPM == PmBridge_GetPM())
    {
        HWND hWnd = GetSiteWindow();
        if (hWnd != NULL && ::IsWindow(hWnd))
            stat_RefreshWindow(hWnd);
    }
}

bool CExtAnimationSite::IsEnabled() const
{
    return m_bEnabled;
}

void CExtAnimationSite::SetEnabled(bool bEnabled)
{
    m_bEnabled = bEnabled;
}

// Active means enabled and attached to a live window; StartClientFor refuses to start anything
// otherwise.
bool CExtAnimationSite::IsActive()
{
    HWND hWnd = GetSiteWindow();
    return IsEnabled() && hWnd != NULL && ::IsWindow(hWnd);
}

INT_PTR CExtAnimationSite::GetClientCount() const
{
    return m_arrClients.GetSize();
}

CExtAnimationClient* CExtAnimationSite::GetClient(INT_PTR nIndex) const
{
    if (nIndex < 0 || nIndex >= m_arrClients.GetSize())
        return NULL;
    return m_arrClients[nIndex];
}

// nIndex -1 appends, and 0..count inserts before that position. With 3 clients, nIndex 3 appends
// and nIndex 4 is refused. A client already in the list, or owned by another site, is refused too.
bool CExtAnimationSite::InsertClient(INT_PTR nIndex, CExtAnimationClient* pClient)
{
    const INT_PTR nCount = m_arrClients.GetSize();
    if (pClient == NULL || nIndex < -1 || nIndex > nCount || FindClient(pClient) >= 0)
        return false;
    // A client whose m_pSite already points here but which is not in the list may be added again.
    if (pClient->m_pSite != NULL && pClient->m_pSite != this)
        return false;
    m_arrClients.InsertAt(nIndex < 0 ? nCount : nIndex, pClient);
    pClient->m_pSite = this;
    return true;
}

INT_PTR CExtAnimationSite::FindClient(const CExtAnimationClient* pClient) const
{
    if (pClient == NULL)
        return -1;
    for (INT_PTR i = 0; i < m_arrClients.GetSize(); ++i)
        if (m_arrClients[i] == pClient)
            return i;
    return -1;
}

// A negative nCount, or one that runs past the end, is clamped to the tail: with 5 clients, nIndex
// 3 and nCount 10, two are removed. Each client is stopped, with its OnStopped notification,
// before it is unlinked and optionally deleted. The next client always sits at nIndex because
// RemoveAt shifts the rest down.
void CExtAnimationSite::RemoveClients(INT_PTR nIndex, INT_PTR nCount, bool bDelete)
{
    if (nIndex < 0 || nIndex >= m_arrClients.GetSize())
        return;
    if (nCount < 0 || nIndex + nCount > m_arrClients.GetSize())
        nCount = m_arrClients.GetSize() - nIndex;
    for (INT_PTR n = 0; n < nCount && nIndex < m_arrClients.GetSize(); ++n)
    {
        CExtAnimationClient* pClient = m_arrClients[nIndex];
        StopClient(pClient);
        // StopClient may have changed the list through the client's
        // notifications: take out this client wherever it is now.
        INT_PTR nAt = FindClient(pClient);
        if (nAt >= 0)
            m_arrClients.RemoveAt(nAt);
        if (pClient->m_pSite == this)
            pClient->m_pSite = NULL;
        if (bDelete)
            delete pClient;
    }
}

// New timers take their ids from this inclusive range, 1000 ids in all.
UINT CExtAnimationSite::GetFirstTimerId() const
{
    return 8700;
}

UINT CExtAnimationSite::GetLastTimerId() const
{
    return 9699;
}

// A client counts as running exactly when m_mapRunning holds an entry for it.
bool CExtAnimationSite::IsClientRunning(const CExtAnimationClient* pClient) const
{
    return GetClientTimerId(pClient) != 0;
}

UINT CExtAnimationSite::GetClientTimerId(const CExtAnimationClient* pClient) const
{
    WORD nId = 0;
    // The const_cast is needed because the map's keys are non-const client pointers.
    if (pClient == NULL || !m_mapRunning.Lookup(const_cast<CExtAnimationClient*>(pClient), nId))
        return 0;
    return nId;
}

// m_mapTimers maps a step time to one timer id, so all clients with the same step time share a
// single timer.
UINT CExtAnimationSite::GetTimerIdForStepTime(UINT nStepTime) const
{
    WORD nId = 0;
    return m_mapTimers.Lookup(nStepTime, nId) ? nId : 0;
}

// Restarting a running client stops it first, with OnStopped and perhaps a released timer. The
// event is set even when the window is gone, and false is then returned. For example, two clients
// with step time 30 share one timer, while a third with 50 gets the lowest free id.
bool CExtAnimationSite::StartClient(CExtAnimationClient* pClient, int nEvent)
{
    if (pClient == NULL)
        return false;
    if (IsClientRunning(pClient))
        StopClient(pClient);
    pClient->SetEvent(nEvent);
    HWND hWnd = GetSiteWindow();
    if (hWnd == NULL || !::IsWindow(hWnd))
        return false;
    const int nStepTime = pClient->GetStepTime(nEvent);
    // A zero or negative step time is keyed and timed as 1 ms.
    const UINT nKey = nStepTime > 0 ? (UINT)nStepTime : 1;
    UINT nId = GetTimerIdForStepTime(nKey);
    if (nId == 0)
    {
        // The lowest id no timer of this site uses.
        for (UINT nCandidate = GetFirstTimerId(); nCandidate <= GetLastTimerId() && nId == 0; ++nCandidate)
        {
            bool bUsed = false;
            POSITION pos = m_mapTimers.GetStartPosition();
            while (pos != NULL && !bUsed)
            {
                UINT nTime = 0;
                WORD nUsed = 0;
                m_mapTimers.GetNextAssoc(pos, nTime, nUsed);
                bUsed = nUsed == nCandidate;
            }
            if (!bUsed)
                nId = nCandidate;
        }
        // If no id is free or SetTimer fails, neither map is changed and the client stays stopped.
        if (nId == 0 || ::SetTimer(hWnd, nId, nKey, NULL) == 0)
            return false;
        m_mapTimers.SetAt(nKey, (WORD)nId);
        // Remembers the window the timers were set on, so ForgetRunning kills them there.
        m_hWndTimers = hWnd;
    }
    m_mapRunning.SetAt(pClient, (WORD)nId);
    // Called after registration, so the client already sees itself as running.
    pClient->OnStarted(nEvent);
    return true;
}

// Returns the id only when this client was the last one on its timer, after killing that timer. It
// returns 0 when the client was not running or the timer is still shared, e.g. two clients on id
// 8700 where one stops.
UINT CExtAnimationSite::ForgetRunning(CExtAnimationClient* pClient)
{
    WORD nId = 0;
    if (!m_mapRunning.Lookup(pClient, nId))
        return 0;
    m_mapRunning.RemoveKey(pClient);
    POSITION pos = m_mapRunning.GetStartPosition();
    while (pos != NULL)
    {
        CExtAnimationClient* pOther = NULL;
        WORD nOtherId = 0;
        m_mapRunning.GetNextAssoc(pos, pOther, nOtherId);
        if (nOtherId == nId)
            return 0;
    }
    // Nobody else runs on this timer: release it.
    pos = m_mapTimers.GetStartPosition();
    while (pos != NULL)
    {
        UINT nTime = 0;
        WORD nUsed = 0;
        m_mapTimers.GetNextAssoc(pos, nTime, nUsed);
        if (nUsed == nId)
        {
            m_mapTimers.RemoveKey(nTime);
            break;
        }
    }
    // The kill is skipped once the window is destroyed; the map entry is dropped either way.
    if (m_hWndTimers != NULL && ::IsWindow(m_hWndTimers))
        ::KillTimer(m_hWndTimers, nId);
    return nId;
}

// The client is unregistered first so OnStopped sees it stopped. It is invalidated so its last
// state is repainted, and then OnTimerReleased is told about a freed timer.
void CExtAnimationSite::StopClient(CExtAnimationClient* pClient)
{
    if (pClient == NULL || !IsClientRunning(pClient))
        return;
    const UINT nReleased = ForgetRunning(pClient);
    pClient->InvalidateRect();
    pClient->OnStopped(pClient->GetEvent());
    if (nReleased != 0)
        OnTimerReleased(nReleased);
}

// The client is unlinked silently: no invalidation and no OnStopped.
void CExtAnimationSite::DetachClient(CExtAnimationClient* pClient)
{
    ForgetRunning(pClient);
    INT_PTR nAt = FindClient(pClient);
    if (nAt >= 0)
        m_arrClients.RemoveAt(nAt);
    if (pClient->m_pSite == this)
        pClient->m_pSite = NULL;
}

// Only ids in m_mapTimers count, which keeps foreign WM_TIMER messages on the same window out.
bool CExtAnimationSite::UsesTimerId(UINT nTimerId) const
{
    POSITION pos = m_mapTimers.GetStartPosition();
    while (pos != NULL)
    {
        UINT nTime = 0;
        WORD nUsed = 0;
        m_mapTimers.GetNextAssoc(pos, nTime, nUsed);
        if (nUsed == nTimerId)
            return true;
    }
    return false;
}

bool CExtAnimationSite::OnHookedMessage(LRESULT& lResult, HWND hWnd, UINT message, WPARAM wParam, LPARAM)
{
    // For WM_TIMER, wParam is the timer id; unknown ids are left to the rest of the hook chain.
    if (message != WM_TIMER || hWnd != GetSiteWindow() || !UsesTimerId((UINT)wParam))
        return false;
    OnTimer((UINT)wParam);
    lResult = 0;
    return true;
}

// Every running client is checked on each tick of any of the site's timers, walking backwards. A
// client whose event no longer animates is stopped before stepping. After stepping, a client is
// invalidated while fewer than MAX_REPAINTS_PER_TICK have been this tick; any further running
// client, or one that has finished, is stopped instead.
void CExtAnimationSite::OnTimer(UINT nTimerId)
{
    if (!UsesTimerId(nTimerId))
        return;
    int nRepainted = 0;
    for (INT_PTR i = m_arrClients.GetSize() - 1; i >= 0; --i)
    {
        // A client's notifications may shrink the list meanwhile.
        if (i >= m_arrClients.GetSize())
            continue;
        CExtAnimationClient* pClient = m_arrClients[i];
        const UINT nId = GetClientTimerId(pClient);
        if (nId == 0)
            continue;
        if (!pClient->IsAnimating(pClient->GetEvent()))
        {
            StopClient(pClient);
            continue;
        }
        // Only clients on the firing timer advance a step; the others are just re-checked.
        if (nId == nTimerId)
            pClient->SetStep(pClient->GetStep() + 1);
        if (pClient->IsAnimating(pClient->GetEvent()) && nRepainted < MAX_REPAINTS_PER_TICK)
        {
            pClient->InvalidateRect();
            ++nRepainted;
        }
        else
            StopClient(pClient);
    }
}

void CExtAnimationSite::OnSiteWindowDestroy()
{
}

void CExtAnimationSite::OnSiteWindowNcDestroy()
{
}

// Moves the hook when the site's window has changed and does not hook a window twice. Returns
// false without a live window or when hooking fails.
bool CExtAnimationSite::HookSiteWindow(bool bFirst)
{
    HWND hWnd = GetSiteWindow();
    if (hWnd == NULL || !::IsWindow(hWnd))
        return false;
    if (m_hWndHooked != NULL && m_hWndHooked != hWnd)
        UnhookSiteWindow();
    if (!m_hookSink.IsWindowHooked(hWnd) && !m_hookSink.HookWindow(hWnd, false, bFirst))
        return false;
    m_hWndHooked = hWnd;
    return true;
}

void CExtAnimationSite::UnhookSiteWindow()
{
    if (m_hWndHooked != NULL)
        m_hookSink.HookWindow(m_hWndHooked, true);
    m_hWndHooked = NULL;
}

bool CExtAnimationSite::StartClientFor(CExtAnimationClient* pClient, int nEvent)
{
    if (!IsActive() || FindClient(pClient) < 0)
        return false;
    return StartClient(pClient, nEvent);
}

// Drains pending WM_TIMER messages and then mouse messages for this window only, checking before
// each one that the window survived the previous dispatch. After that, one idle pass runs if
// anything was dispatched.
void CExtAnimationSite::PumpPending()
{
    HWND hWnd = GetSiteWindow();
    if (!IsEnabled() || hWnd == NULL || !::IsWindow(hWnd))
        return;
    bool bDispatched = false;
    MSG msg;
    while (::IsWindow(hWnd) && ::PeekMessageA(&msg, hWnd, WM_TIMER, WM_TIMER, PM_REMOVE))
    {
        ::DispatchMessageA(&msg);
        bDispatched = true;
    }
    while (::IsWindow(hWnd) && ::PeekMessageA(&msg, hWnd, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
    {
        ::DispatchMessageA(&msg);
        bDispatched = true;
    }
    if (bDispatched)
    {
        CWinThread* pThread = AfxGetThread();
        if (pThread != NULL)
            pThread->OnIdle(0);
    }
}

// Called by StopClient with the id of a timer that has just been killed.
void CExtAnimationSite::OnTimerReleased(UINT)
{
}

// --- the singleton ----------------------------------------------------------------

CExtAnimationSingleton::CExtAnimationSingleton(bool bSiteEnabled, bool bNonClient, int nDefaultSteps,
                                               int nDefaultStepTime, const RECT* prcClient)
    : CExtAnimationSite(bSiteEnabled), CExtAnimationClient(NULL, true, bNonClient, nDefaultSteps, nDefaultStepTime,
                                                           prcClient)
{
    // The singleton is its own first client, appended so that InsertClient sets its m_pSite to
    // this site.
    InsertClient(-1, this);
}

CExtAnimationSingleton::~CExtAnimationSingleton()
{
}
