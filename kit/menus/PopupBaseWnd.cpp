// CExtPopupBaseWnd: the popup window, its messages and the animation cycle.
#include "PopupBaseWnd.h"
#include "PopupMenuWnd.h"
#include "SoundPlayer.h"
#include "theme/Theme.h"
#include "resources/ResourceManager.h"

IMPLEMENT_DYNCREATE(CExtPopupBaseWnd, CWnd)

const UINT CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent =
    ::RegisterWindowMessageA("CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent");
const UINT CExtPopupBaseWnd::g_nMsgTranslateMouseClickEvent =
    ::RegisterWindowMessageA("CExtPopupBaseWnd::g_nMsgTranslateMouseClickEvent");
const UINT CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent =
    ::RegisterWindowMessageA("CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent");
const UINT CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent =
    ::RegisterWindowMessageA("CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent");

DWORD CExtPopupBaseWnd::g_dwLastAnimationStep = 0;

CExtPopupBaseWnd::CExtPopupBaseWnd()
{
    m_nAnimationType = CExtPopupMenuWnd::g_nMenuAnimationType;
}

CExtPopupBaseWnd::~CExtPopupBaseWnd()
{
    if (GetSafeHwnd() != NULL && ::IsWindow(GetSafeHwnd()))
        CExtPopupBaseWnd::DestroyWindow();
}

LPCTSTR CExtPopupBaseWnd::stat_GetWndClassName()
{
    // Registered with the framework once: arrow cursor, the screen under
    // the popup saved by the system, the button face as background.
    static LPCTSTR s_lpszClass =
        AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursorA(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1), NULL);
    return s_lpszClass;
}

bool CExtPopupBaseWnd::CreatePopupWindow(HWND hWndParent, const RECT& rcWnd, DWORD dwExStyleExtra)
{
    if (GetSafeHwnd() != NULL)
        return false;
    LPCTSTR lpszClass = stat_GetWndClassName();
    if (lpszClass == NULL)
        return false;
    m_nLayeredShadowSupported = -1;
    if (!CreateEx(WS_EX_TOPMOST | dwExStyleExtra, lpszClass, "", WS_POPUP, rcWnd.left, rcWnd.top,
                  rcWnd.right - rcWnd.left, rcWnd.bottom - rcWnd.top, hWndParent, NULL))
        return false;
    return true;
}

BOOL CExtPopupBaseWnd::DestroyWindow()
{
    // [animation frames and shadows] the layered shadow goes first
    if (m_ctrlShadow.GetSafeHwnd() != NULL)
        m_ctrlShadow.DestroyWindow();
    HWND hWnd = GetSafeHwnd();
    if (hWnd == NULL || !::IsWindow(hWnd))
        return TRUE;
    return CWnd::DestroyWindow();
}

// --- the operations ---------------------------------------------------------------

bool CExtPopupBaseWnd::IsLayeredFadeEnabled() const
{
    return false;
}

bool CExtPopupBaseWnd::OnQueryLayoutRTL() const
{
    return g_ResourceManagerHolder->IsRightToLeft();
}

CObject* CExtPopupBaseWnd::GetCookieObject() const
{
    return m_bCookieIsObject ? (CObject*)m_pCookie : NULL;
}

bool CExtPopupBaseWnd::IsDefaultCombinedPainting() const
{
    return false;
}

bool CExtPopupBaseWnd::IsFreeFloating() const
{
    return false;
}

// The one place where an animation's kind is settled. A palette screen
// (8 bits per pixel or less, as the paint-manager holder reports it, so that
// its colour-depth override counts) plays no animation: only the finished
// picture (-1) and the expansion (-2) still run their short cycle there.
void CExtPopupBaseWnd::AnimationPrepare()
{
    m_nAnimPercent = 0;
    m_nAnimPercentOld = 0;
    m_bFinishedPictureShown = false;
    AnimationQueryKind(m_nAnimationType);
    if ((m_nAnimationType < 0 || m_nAnimationType > 10) && m_nAnimationType != -1 && m_nAnimationType != -2)
        m_nAnimationType = 0;
    if (m_nAnimationType == 1)
    {
        const int r = rand() % 11;
        m_nAnimationType = (r == 0 || r == 1) ? 4 : r;
    }
    // The screen's depth matters only to a kind that runs frames (reading
    // it asks the system for the screen's DC).
    if (m_nAnimationType == 0 || m_nAnimationType == -1 || m_nAnimationType == -2 ||
        g_PaintManagerHolder.GetScreenBitsPerPixel() > 8)
        m_bAnimFinished = m_nAnimationType == 0;
    else
    {
        m_bAnimFinished = true;
        m_nAnimationType = 0;
    }
    m_animFrames.AnimDeleteBuffers();
}

void CExtPopupBaseWnd::AnimationStart()
{
    AnimationPrepare();
    if (m_nAnimationType == 0 || GetSafeHwnd() == NULL)
        return;
    SetTimer(ID_TIMER_ANIMATION, ID_PERIOD_ANIMATION, NULL);
    g_dwLastAnimationStep = ::GetTickCount();
}

void CExtPopupBaseWnd::AnimationQueryKind(int&)
{
}

void CExtPopupBaseWnd::OnFinishedPictureShown()
{
}

void CExtPopupBaseWnd::AnimationFinished()
{
    m_animFrames.AnimDeleteBuffers(); // [animation frames and shadows]
}

bool CExtPopupBaseWnd::IsLayeredShadowSupported() const
{
    // [animation frames and shadows]
    if (GetSafeHwnd() == NULL)
        return CExtShadowCtrl::IsSupported();
    if (m_nLayeredShadowSupported < 0)
        m_nLayeredShadowSupported = CExtShadowCtrl::IsSupported() ? 1 : 0;
    return m_nLayeredShadowSupported != 0;
}

bool CExtPopupBaseWnd::IsKitShadowEnabled() const
{
    return CExtPopupMenuWnd::g_bMenuShadows && !IsLayeredShadowSupported();
}

bool CExtPopupBaseWnd::IsLayeredShadowEnabled() const
{
    return CExtPopupMenuWnd::g_bMenuShadows && IsLayeredShadowSupported();
}

// [animation frames and shadows] Frames are composed in memory from the
// screen under the window and the finished picture (painted once into a
// buffer); a buffer that cannot be made paints nothing this frame.
void CExtPopupBaseWnd::PaintAnimationFrame(CDC& dc)
{
    std::vector<ANIMATION_ITEM_t> arrItems;
    if (m_nAnimationType == -2)
        OnQueryExpansionItems(arrItems);
    const CRect rcContent = GetContentRect();
    m_animFrames.AnimPaintFrame(
        dc.GetSafeHdc(), GetSafeHwnd(), m_nAnimationType, m_nAnimPercent, m_nAnimPercentOld, rcContent,
        GetShadowSize(),
        [this](HDC hDC) {
            CDC dcFinal;
            dcFinal.Attach(hDC);
            PaintContent(dcFinal, false);
            dcFinal.Detach();
        },
        arrItems.empty() ? NULL : arrItems.data(), int(arrItems.size()));
}

void CExtPopupBaseWnd::OnQueryExpansionItems(std::vector<ANIMATION_ITEM_t>& arrItems) const
{
    arrItems.clear();
}

void CExtPopupBaseWnd::OnPopupSizeChanged()
{
    RECT rc = {0, 0, 0, 0};
    if (GetSafeHwnd() != NULL)
        ::GetClientRect(GetSafeHwnd(), &rc);
    if (rc.right == m_sizeLastClient.cx && rc.bottom == m_sizeLastClient.cy)
        return;
    const bool bFirst = m_sizeLastClient.cx == 0 && m_sizeLastClient.cy == 0;
    m_sizeLastClient.cx = rc.right;
    m_sizeLastClient.cy = rc.bottom;
    if (bFirst)
        return;
    // A shadow or picture of the old size would show the old outline (an
    // expanded menu keeping its collapsed shadow).
    if (m_ctrlShadow.GetSafeHwnd() != NULL)
        m_ctrlShadow.DestroyWindow();
    m_ctrlShadow.DropComposed();
    m_wndShadowMain.Destroy();
    m_wndShadowOpener.Destroy();
    m_animFrames.AnimDeleteBuffers();
    m_animFrames.AnimDeleteScreenSnapshot();
}

int CExtPopupBaseWnd::GetShadowSize() const
{
    if (!IsKitShadowEnabled())
        return 0;
    return PmBridge_GetPM()->GetMenuShadowSize();
}

void CExtPopupBaseWnd::PaintContent(CDC&, bool)
{
}

void CExtPopupBaseWnd::PostDelayedRepaint()
{
    if (GetSafeHwnd() != NULL)
        ::PostMessageA(GetSafeHwnd(), WM_TIMER, ID_TIMER_DELAY_REPAINT, 0);
}

CRect CExtPopupBaseWnd::GetContentRect() const
{
    CRect rc(0, 0, 0, 0);
    if (GetSafeHwnd() != NULL)
        ::GetClientRect(GetSafeHwnd(), &rc);
    return rc;
}

bool CExtPopupBaseWnd::IsWaitCursorMode() const
{
    return false;
}

void CExtPopupBaseWnd::PlayAnimationSound(int nEvent)
{
    if (nEvent != 0 && !IsFreeFloating() && g_SoundPlayerHolder.GetPlayer() != NULL)
        g_SoundPlayerHolder->PlayUiSound(nEvent);
}

// One tick of timer 666. The kinds that run frames (-2 and 2 to 10) gain
// 20 % a tick and end once past 100 %, so the frames of 0, 20 .. 100 % are
// shown and the sixth tick ends the animation; the finished picture (-1),
// and any kind that has no frames, ends at the first tick.
void CExtPopupBaseWnd::OnAnimationStep()
{
    HWND hWnd = GetSafeHwnd();
    if (m_bAnimFinished)
    {
        ::KillTimer(hWnd, ID_TIMER_ANIMATION);
        return;
    }
    bool bFinished = true;
    if (m_nAnimationType == -2 || (m_nAnimationType >= 2 && m_nAnimationType <= 10))
    {
        m_nAnimPercentOld = m_nAnimPercent;
        m_nAnimPercent += ANIMATION_STEP_PERCENT;
        bFinished = m_nAnimPercent > 100;
    }
    if (bFinished)
    {
        m_bAnimFinished = true;
        const int nSound = m_nSoundOnAnimationFinished;
        m_nSoundOnAnimationFinished = 0;
        ::KillTimer(hWnd, ID_TIMER_ANIMATION);
        m_nAnimationType = CExtPopupMenuWnd::g_nMenuAnimationType;
        PlayAnimationSound(nSound);
    }
    if (!::IsWindow(hWnd))
        return;
    if (bFinished)
        AnimationFinished();
    else
    {
        ::InvalidateRect(hWnd, NULL, FALSE);
        ::UpdateWindow(hWnd);
    }
    g_dwLastAnimationStep = ::GetTickCount();
}

// --- messages ---------------------------------------------------------------------

LRESULT CExtPopupBaseWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hWnd = GetSafeHwnd();
    switch (message)
    {
    case WM_MOUSEACTIVATE:
    {
        if (IsFreeFloating())
        {
            ::SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            return MA_NOACTIVATE;
        }
        POINT pt = {0, 0};
        ::GetCursorPos(&pt);
        HWND hWndUnder = ::WindowFromPoint(pt);
        if (hWndUnder != NULL && hWndUnder != hWnd && ::IsChild(hWnd, hWndUnder))
            return MA_ACTIVATE;
        return MA_NOACTIVATEANDEAT;
    }
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(hWnd, &ps);
        bool bFinalShown = false; // the finished picture, painted before the end
        if (hDC != NULL && ::IsWindowVisible(hWnd))
        {
            // In-place editors paint themselves.
            for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild != NULL;
                 hChild = ::GetWindow(hChild, GW_HWNDNEXT))
            {
                if (!::IsWindowVisible(hChild))
                    continue;
                RECT rc;
                ::GetWindowRect(hChild, &rc);
                ::MapWindowPoints(NULL, hWnd, (POINT*)&rc, 2);
                ::ExcludeClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
            }
            CDC dc;
            dc.Attach(hDC);
            // Kind -1 shows the finished picture: painted straight away
            // unless a self-painted shadow must wait for the end.
            const bool bFinished = m_bAnimFinished;
            if (bFinished || (m_nAnimationType == -1 && GetShadowSize() == 0))
            {
                PaintContent(dc, true);
                bFinalShown = !bFinished;
            }
            else
            {
                PaintAnimationFrame(dc);
                // Painting may run foreign code (owner drawing) that ends the
                // popup: its members are read only while the window lives.
                bFinalShown = ::IsWindow(hWnd) && m_nAnimPercent >= 100 && GetShadowSize() == 0 &&
                              m_animFrames.AnimFrameIsFinal();
            }
            dc.Detach();
        }
        if (hDC != NULL)
            ::EndPaint(hWnd, &ps);
        if (bFinalShown && ::IsWindow(hWnd) && !m_bAnimFinished && !m_bFinishedPictureShown)
        {
            m_bFinishedPictureShown = true;
            OnFinishedPictureShown();
        }
        return 0;
    }
    case WM_DESTROY:
        // [animation frames and shadows] also when destroyed from outside
        if (m_ctrlShadow.GetSafeHwnd() != NULL)
            m_ctrlShadow.DestroyWindow();
        m_animFrames.AnimDeleteBuffers();
        break;
    case WM_NCPAINT:
        return 0;
    case WM_NCCALCSIZE:
        return 0;
    case WM_SIZE:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd))
        {
            OnPopupSizeChanged(); // [animation frames and shadows]
            ::InvalidateRect(hWnd, NULL, FALSE);
        }
        return lResult;
    }
    case WM_SETFONT:
        m_hFont = (HFONT)wParam;
        if (lParam != 0)
            ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return 0;
    case WM_GETFONT:
        return (LRESULT)m_hFont;
    case WM_SETCURSOR:
        if (IsWaitCursorMode())
        {
            ::SetCursor(::LoadCursorA(NULL, IDC_WAIT));
            return TRUE;
        }
        break;
    case WM_TIMER:
        switch (wParam)
        {
        case ID_TIMER_ANIMATION:
            OnAnimationStep();
            return 0;
        case ID_TIMER_DELAY_POPUP:
            ::KillTimer(hWnd, ID_TIMER_DELAY_POPUP);
            ::ShowWindow(hWnd, SW_SHOWNA);
            ::InvalidateRect(hWnd, NULL, FALSE);
            ::UpdateWindow(hWnd);
            return 0;
        case ID_TIMER_DELAY_REPAINT:
        {
            ::KillTimer(hWnd, ID_TIMER_DELAY_REPAINT);
            CClientDC dc(this);
            PaintContent(dc, true);
            return 0;
        }
        case ID_TIMER_DELAY_REPAINT2:
            return 0;
        default:
            break;
        }
        break;
    case WM_PRINT:
    case WM_PRINTCLIENT:
        if (wParam != 0)
        {
            CDC dc;
            dc.Attach((HDC)wParam);
            m_bPrinting = true;
            PaintContent(dc, true);
            m_bPrinting = false;
            dc.Detach();
        }
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
