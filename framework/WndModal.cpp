// CWnd: the modal loop, the message pump and pre-translation of messages.
#include "Wnd.h"
#include "WinApp.h"

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    if (pMsg == NULL)
        return FALSE;
    // Up through the parents, and from a popup to its owner, as GetParent goes.
    for (HWND hWnd = pMsg->hwnd; hWnd != NULL; hWnd = ::GetParent(hWnd))
    {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != NULL && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg)
{
    CWinThread* pThread = AfxGetThread();
    if (pThread != NULL)
        return pThread->PreTranslateMessage(pMsg);
    return CWnd::WalkPreTranslateTree(NULL, pMsg);
}

BOOL AFXAPI AfxInternalIsIdleMessage(MSG* pMsg)
{
    if (pMsg == NULL)
        return FALSE;
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE)
    {
        // The same place again is no change.
        if (pState->m_nMsgLast == pMsg->message && pState->m_ptCursorLast.x == pMsg->pt.x &&
            pState->m_ptCursorLast.y == pMsg->pt.y)
            return FALSE;
        pState->m_ptCursorLast = pMsg->pt;
        pState->m_nMsgLast = pMsg->message;
        return TRUE;
    }
    // Painting and the caret's blink timer come and go by themselves.
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

BOOL AFXAPI AfxIsIdleMessage(MSG* pMsg)
{
    CWinThread* pThread = AfxGetThread();
    if (pThread != NULL)
        return pThread->IsIdleMessage(pMsg);
    return AfxInternalIsIdleMessage(pMsg);
}

BOOL AFXAPI AfxPumpMessage()
{
    CWinThread* pThread = AfxGetThread();
    if (pThread != NULL)
        return pThread->PumpMessage();

    MSG& msg = AfxGetThreadState()->m_msgCur;
    // 0: WM_QUIT; -1: the call failed, which must not spin either.
    if (::GetMessageA(&msg, NULL, 0, 0) <= 0)
        return FALSE;
    if (msg.message != WM_KICKIDLE && !AfxPreTranslateMessage(&msg))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return TRUE;
}

BOOL CWnd::ContinueModal()
{
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int nResult)
{
    m_nModalResult = nResult;
    // The loops running for this object keep the result for the case that
    // the object is gone before they return.
    for (AFX_MODAL_FRAME* pFrame = AfxGetThreadState()->m_pModalFrames; pFrame != NULL; pFrame = pFrame->m_pOuter)
    {
        if (pFrame->m_pWnd == this)
        {
            pFrame->m_nResult = nResult;
            pFrame->m_bEnded = TRUE;
        }
    }
    if (m_nFlags & WF_CONTINUEMODAL)
    {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // Wakes the loop up if it is waiting for a message.
        PostMessage(WM_NULL);
    }
}

namespace
{
// Keeps a modal loop's frame on the thread's list while the loop runs.
class ModalFrameScope
{
public:
    ModalFrameScope(AFX_THREAD_STATE* pState, CWnd* pWnd) : m_pState(pState)
    {
        m_frame.m_pWnd = pWnd;
        m_frame.m_nResult = -1;
        m_frame.m_bEnded = FALSE;
        m_frame.m_pOuter = pState->m_pModalFrames;
        pState->m_pModalFrames = &m_frame;
    }
    ~ModalFrameScope()
    {
        AFX_MODAL_FRAME** ppLink = &m_pState->m_pModalFrames;
        while (*ppLink != NULL && *ppLink != &m_frame)
            ppLink = &(*ppLink)->m_pOuter;
        if (*ppLink != NULL)
            *ppLink = m_frame.m_pOuter;
    }
    AFX_MODAL_FRAME m_frame;

private:
    ModalFrameScope(const ModalFrameScope&) = delete;
    ModalFrameScope& operator=(const ModalFrameScope&) = delete;
    AFX_THREAD_STATE* m_pState;
};
} // namespace

int CWnd::RunModalLoop(DWORD dwFlags)
{
    if (m_hWnd == NULL || !::IsWindow(m_hWnd))
        return -1;

    AFX_THREAD_STATE* pState = AfxGetThreadState();
    MSG* pMsg = &pState->m_msgCur;
    const HWND hWnd = m_hWnd;
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    // For a popup this is its owner.
    const HWND hWndParent = ::GetParent(hWnd);
    // Temporary objects may be in use by the window procedures that run this
    // loop; the thread's idle clean-up waits for an outermost loop.
    const BOOL bThreadIdle = pState->m_nWndProcDepth == 0;

    // Any message may destroy the window and delete this object (a
    // self-deleting window): the loop ends when the window is gone, and
    // touches nothing of the object once the object is gone (its destructor
    // clears the frame's pointer).
    ModalFrameScope scope(pState, this);
    const AFX_MODAL_FRAME& frame = scope.m_frame;
    auto bAlive = [&]() { return frame.m_pWnd != NULL; };
    auto bGoOn = [&]() { return ::IsWindow(hWnd) && bAlive() && ContinueModal(); };

    m_nFlags |= (WF_MODALLOOP | WF_CONTINUEMODAL);
    for (;;)
    {
        // Idle phase: nothing is queued.
        while (bIdle && !::PeekMessageA(pMsg, NULL, 0, 0, PM_NOREMOVE))
        {
            if (bShowIdle)
            {
                ::ShowWindow(hWnd, SW_SHOWNORMAL);
                ::UpdateWindow(hWnd);
                bShowIdle = FALSE;
            }
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != NULL && lIdleCount == 0)
                ::SendMessageA(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, (LPARAM)hWnd);

            BOOL bMore = FALSE;
            if (!(dwFlags & MLF_NOKICKIDLE) && ::IsWindow(hWnd) &&
                ::SendMessageA(hWnd, WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount))
                bMore = TRUE;
            if (bThreadIdle)
            {
                CWinThread* pThread = AfxGetThread();
                if (pThread != NULL)
                {
                    if (pThread->OnIdle(lIdleCount))
                        bMore = TRUE;
                }
                else if (lIdleCount == 0)
                {
                    AfxDeleteTempObjects();
                }
            }
            ++lIdleCount;
            if (!bMore)
                bIdle = FALSE;
            if (!bGoOn())
                goto ExitModal;
        }

        // Pump phase: everything that is queued.
        do
        {
            if (!AfxPumpMessage())
            {
                // WM_QUIT: the loop ends and the message is posted again for
                // the loop that runs this one.
                if (bAlive())
                    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                ::PostQuitMessage((int)pMsg->wParam);
                return -1;
            }
            if (bShowIdle && (pMsg->message == 0x0118 || pMsg->message == WM_SYSKEYDOWN) && ::IsWindow(hWnd))
            {
                ::ShowWindow(hWnd, SW_SHOWNORMAL);
                ::UpdateWindow(hWnd);
                bShowIdle = FALSE;
            }
            if (!bGoOn())
                goto ExitModal;
            if (AfxIsIdleMessage(pMsg))
            {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageA(pMsg, NULL, 0, 0, PM_NOREMOVE));
    }

ExitModal:
    if (!bAlive())
        return frame.m_bEnded ? frame.m_nResult : -1;
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}
