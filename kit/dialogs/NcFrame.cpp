// The frame engine's bookkeeping and its registered messages.
#include "NcFrame.h"

// Holds the frame engine's bookkeeping, which ties a window to its engine through one registered
// message and its paint-manager bridge. NcFrameImpl_PreSubclassWindow reads the window's styles,
// reinstalls the bridge and forces a frame recalculation. NcFrameImpl_PreWindowProc answers the
// find message and the deferred theme-change message. stat_FindNcFrameImpl climbs the parent chain
// sending the find message. m_nRecalcLevel guards against nested recalculation, and
// NcFrameImpl_PostNcDestroy resets the state to its construction values.
const UINT CExtNcFrameImpl::g_nMsgFindExtNcFrameImpl =
    ::RegisterWindowMessageA("CExtNcFrameImpl::g_nMsgFindExtNcFrameImpl");

HWND CExtNcFrameImpl::CExtPmBridgeNC::PmBridge_GetHWND()
{
    return m_pImpl->NcFrameImpl_GetSafeHwnd();
}

void CExtNcFrameImpl::CExtPmBridgeNC::PmBridge_OnPaintManagerChanged(CExtPaintManager* pGlobalPM)
{
    // A suspended engine ignores the change entirely; even the base bridge is not told.
    if (m_pImpl->m_bSuspended)
        return;
    HWND hWnd = m_pImpl->NcFrameImpl_GetSafeHwnd();
    // While a theme is being installed, the work is deferred. The posted message reaches
    // NcFrameImpl_PreWindowProc, which calls this method again, and it posts once more if the lock
    // is still held.
    if (g_PaintManagerHolder.m_nInstallLock > 0)
    {
        // The new theme is not complete yet: the window handles the change
        // when the message arrives.
        if (hWnd != NULL && ::IsWindow(hWnd) && g_PaintManagerHolder.m_nMsgPaintManagerChanged != 0)
            ::PostMessageA(hWnd, g_PaintManagerHolder.m_nMsgPaintManagerChanged, 0, 0);
    }
    else
        m_pImpl->NcFrameImpl_RecalcNcFrame();
    // The base bridge is told in both branches, deferred or immediate.
    CExtPmBridge::PmBridge_OnPaintManagerChanged(pGlobalPM);
}

CExtNcFrameImpl::CExtNcFrameImpl()
    : m_nNcFlags(NCF_FRAME_ALLOWED), m_bSuspended(false), m_nRecalcLevel(0), m_dwStyle(0), m_dwExStyle(0),
      m_BridgeNC(this), m_ptLastSetCursor(-32767, -32767), m_pCompanion(NULL)
{
    NcFrameImpl_ClearMetrics();
}

CExtNcFrameImpl::~CExtNcFrameImpl()
{
    m_BridgeNC.PmBridge_Uninstall();
}

void CExtNcFrameImpl::NcFrameImpl_ClearMetrics()
{
    for (int& n : m_arrMetrics)
        n = 0;
}

bool CExtNcFrameImpl::NcFrameImpl_GetMinMaxInfo(MINMAXINFO* /*pMMI*/) const
{
    // Supplies no limits here; CExtNCW overrides this.
    return false;
}

bool CExtNcFrameImpl::NcFrameImpl_IsNcFrameActive() const
{
    if ((m_nNcFlags & NCF_FRAME_ALLOWED) == 0)
        return false;
    HWND hWnd = NcFrameImpl_GetSafeHwnd();
    if (hWnd == NULL || !::IsWindow(hWnd))
        return false;
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrent();
    return pPM != NULL && pPM->IsNcFrameSupported(CWnd::FromHandlePermanent(hWnd));
}

bool CExtNcFrameImpl::NcFrameImpl_PreWindowProc(LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == g_nMsgFindExtNcFrameImpl)
    {
        lResult = 0;
        // wParam is an optional out pointer. Each find message overwrites the companion, so a NULL
        // lParam clears it.
        if (wParam != 0)
            *reinterpret_cast<CExtNcFrameImpl**>(wParam) = this;
        m_pCompanion = reinterpret_cast<IExtNcFrameImplBridge*>(lParam);
        return true;
    }
    // The zero check keeps message 0 (WM_NULL) from being taken as a theme change while no message
    // is registered.
    if (g_PaintManagerHolder.m_nMsgPaintManagerChanged != 0 && message == g_PaintManagerHolder.m_nMsgPaintManagerChanged)
    {
        lResult = 0;
        m_BridgeNC.PmBridge_OnPaintManagerChanged(g_PaintManagerHolder.GetCurrent());
        return true;
    }
    return false;
}

void CExtNcFrameImpl::NcFrameImpl_PreSubclassWindow()
{
    HWND hWnd = NcFrameImpl_GetSafeHwnd();
    NcFrameImpl_ClearMetrics();
    if (hWnd == NULL || !::IsWindow(hWnd))
        return;
    m_dwStyle = (DWORD)::GetWindowLongPtrA(hWnd, GWL_STYLE);
    m_dwExStyle = (DWORD)::GetWindowLongPtrA(hWnd, GWL_EXSTYLE);
    if ((m_dwStyle & WS_CHILD) != 0)
        m_nNcFlags &= ~(DWORD)NCF_CAPTION_ALLOWED;
    if ((m_nNcFlags & NCF_CAPTION_ALLOWED) != 0)
        m_nNcFlags &= ~(DWORD)(NCF_CAPTION_ICON | NCF_CAPTION_TEXT);
    m_mapCachedRects.RemoveAll();
    // Uninstalling first means a repeated subclass starts from no installation.
    m_BridgeNC.PmBridge_Uninstall();
    m_BridgeNC.PmBridge_Install();
    // Skipped when reached from inside NcFrameImpl_RecalcNcFrame, whose SetWindowPos could
    // re-enter here.
    if (m_nRecalcLevel == 0)
        NcFrameImpl_RecalcNcFrame();
    // An MDI client inside the window gets the client edge the skinned
    // frame expects.
    for (HWND hWndChild = ::GetWindow(hWnd, GW_CHILD); hWndChild != NULL;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT))
    {
        // The class name is cut at 63 characters and lowercased, so the substring match ignores
        // case.
        char szClass[64] = {};
        ::GetClassNameA(hWndChild, szClass, (int)sizeof(szClass));
        ::CharLowerA(szClass);
        if (::strstr(szClass, "mdiclient") == NULL)
            continue;
        CWnd::ModifyStyle(hWndChild, WS_BORDER, 0, 0);
        CWnd::ModifyStyleEx(hWndChild, WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME, WS_EX_CLIENTEDGE, 0);
        // Only the first MDI client found is changed.
        break;
    }
    m_nNcFlags &= ~(DWORD)(NCF_TRACKING | NCF_HOVERING);
}

void CExtNcFrameImpl::NcFrameImpl_RecalcNcFrame()
{
    HWND hWnd = NcFrameImpl_GetSafeHwnd();
    if (hWnd == NULL || !::IsWindow(hWnd))
        return;
    // The counter brackets SetWindowPos so that re-entrant calls see a recalculation in progress.
    ++m_nRecalcLevel;
    ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    --m_nRecalcLevel;
}

void CExtNcFrameImpl::NcFrameImpl_PostNcDestroy()
{
    NcFrameImpl_ClearMetrics();
    m_pCompanion = NULL;
    m_BridgeNC.PmBridge_Uninstall();
    m_mapCachedRects.RemoveAll();
    m_ptLastSetCursor = CPoint(-32767, -32767);
    m_iconCaption.Empty();
    // Only NCF_FRAME_ALLOWED survives; the caption, tracking and hovering bits are cleared.
    m_nNcFlags &= NCF_FRAME_ALLOWED;
}

CExtNcFrameImpl* CExtNcFrameImpl::stat_FindNcFrameImpl(HWND hWnd, IExtNcFrameImplBridge* pCompanion)
{
    // For example, a button in a child dialog of a top-level frame: the button and the dialog have
    // WS_CHILD and are skipped, so the frame is asked.
    for (; hWnd != NULL && ::IsWindow(hWnd); hWnd = ::GetParent(hWnd))
    {
        if ((::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD) != 0)
            continue;
        CExtNcFrameImpl* pImpl = NULL;
        ::SendMessageA(hWnd, g_nMsgFindExtNcFrameImpl, (WPARAM)&pImpl, (LPARAM)pCompanion);
        // pImpl stays NULL when the window does not answer the message. Each window asked also
        // records pCompanion.
        if (pImpl != NULL)
            return pImpl;
    }
    return NULL;
}
