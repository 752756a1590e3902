// Hook sink chains: the chain map, attaching and detaching, and the one
// window procedure through which every hooked window's messages pass.
#include "hooks/HookSink.h"
#include "Wnd.h"
#include <algorithm>
#include <vector>

typedef CExtHookSink::HookChains_t HookChains_t;

namespace
{

// The map and the list of every chain record still in memory (mapped ones,
// and ended ones that a dispatch still holds) are created on first use and
// never destroyed: sinks living in static storage leave their chains in
// their destructors, which may run after any other static object is gone.
CExtHookChainsMap& stat_ChainsMap()
{
    static CExtHookChainsMap* s_pMap = new CExtHookChainsMap(10);
    return *s_pMap;
}

std::vector<HookChains_t*>& stat_LiveChains()
{
    static std::vector<HookChains_t*>* s_pChains = new std::vector<HookChains_t*>;
    return *s_pChains;
}

HookChains_t* stat_FindChain(HWND hWnd)
{
    HookChains_t* pChain = NULL;
    if (hWnd == NULL || !stat_ChainsMap().Lookup(hWnd, pChain))
        return NULL;
    return pChain;
}

// The window property that names a window's chain record. A window gets a
// new handle value only once the old window is gone, and its properties go
// with it: a record whose window no longer carries it is stale (its window
// was destroyed without the hook procedure seeing WM_NCDESTROY, because
// someone took the hook out of the window's procedures).
const char kChainProp[] = "CExtHookSink::HookChains_t";

// Detach notifications in progress on this thread: a sink that detaches
// itself from the same window again from inside OnSinkDetached gets no
// second notification.
struct DetachFrame
{
    const CExtHookSink* m_pSink;
    HWND m_hWnd;
    DetachFrame* m_pOuter;
};

// What the hook procedure keeps per thread. The message being dispatched is
// the framework's per-thread record of the message being sent; beside it the
// window whose message the hook procedure dispatches and its chain's
// previous procedure, so that the CallPrevious... operations still work when
// the chain ends during the dispatch. m_nFrames counts the hook procedure
// and detach frames on the stack; self-deleting sinks let go of meanwhile
// wait in the pending list until it is back at 0.
struct HookThreadState_t
{
    HWND m_hWndDispatch;
    WNDPROC m_pfnPrevious;
    int m_nFrames;
    DetachFrame* m_pDetachFrames;
    CExtHookSink* m_pPendingDeletes;
};

thread_local HookThreadState_t t_hookState = {};

LRESULT CALLBACK stat_HookWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT stat_CallPrevious(WNDPROC pfnPrevious, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A chain created over a window whose procedure already was the hook
    // procedure (left there by a third party's subclassing) must not call
    // itself forever.
    if (pfnPrevious == NULL || pfnPrevious == stat_HookWindowProc)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    return ::CallWindowProcA(pfnPrevious, hWnd, message, wParam, lParam);
}

} // namespace

// The chain and sink bookkeeping that needs the sinks' private members.
struct HookSinkInternals
{
    // Takes a sink out of a chain: closes up when nothing walks the chain,
    // else leaves the position empty.
    static void RemoveAt(HookChains_t* pChain, INT_PTR nIndex)
    {
        if (pChain->m_nPinCount > 0)
        {
            pChain->m_arrSinks[nIndex] = NULL;
            pChain->m_bHasHoles = true;
        }
        else
        {
            pChain->m_arrSinks.RemoveAt(nIndex);
        }
    }

    static void LeaveAllChains(CExtHookSink* pSink)
    {
        for (HookChains_t* pChain : stat_LiveChains())
        {
            INT_PTR i = pChain->FindSink(pSink);
            if (i >= 0)
                RemoveAt(pChain, i);
        }
    }

    // A self-deleting sink let go of by its chain: deleted now when no hook
    // frame of this thread is running, else taken out of every chain and
    // deleted when the outermost frame returns.
    static void DeleteSink(CExtHookSink* pSink)
    {
        HookThreadState_t& state = t_hookState;
        if (state.m_nFrames == 0)
        {
            delete pSink;
            return;
        }
        if (pSink->m_bPendingDelete)
            return;
        LeaveAllChains(pSink);
        pSink->m_bPendingDelete = true;
        pSink->m_pNextPendingDelete = state.m_pPendingDeletes;
        state.m_pPendingDeletes = pSink;
    }

    static void ForgetPendingDelete(CExtHookSink* pSink)
    {
        if (!pSink->m_bPendingDelete)
            return;
        for (CExtHookSink** ppLink = &t_hookState.m_pPendingDeletes; *ppLink != NULL;
             ppLink = &(*ppLink)->m_pNextPendingDelete)
        {
            if (*ppLink == pSink)
            {
                *ppLink = pSink->m_pNextPendingDelete;
                break;
            }
        }
        pSink->m_bPendingDelete = false;
    }

    static void DeletePendingSinks(HookThreadState_t& state)
    {
        while (state.m_nFrames == 0 && state.m_pPendingDeletes != NULL)
        {
            CExtHookSink* pSink = state.m_pPendingDeletes;
            state.m_pPendingDeletes = pSink->m_pNextPendingDelete;
            pSink->m_bPendingDelete = false;
            delete pSink;
        }
    }
};

namespace
{

// A hook procedure or detach frame of this thread. Leaving the outermost one
// deletes the sinks that waited for it, also when a sink threw.
class HookFrame
{
public:
    HookFrame() : m_state(t_hookState) { ++m_state.m_nFrames; }
    ~HookFrame()
    {
        if (--m_state.m_nFrames == 0 && m_state.m_pPendingDeletes != NULL)
            HookSinkInternals::DeletePendingSinks(m_state);
    }
    HookThreadState_t& m_state;

private:
    HookFrame(const HookFrame&) = delete;
    HookFrame& operator=(const HookFrame&) = delete;
};

// Holds a chain record while code that may call out to sinks still refers to
// it: an ended record is freed, an emptied position closed up, when the last
// pin goes.
class ChainPin
{
public:
    explicit ChainPin(HookChains_t* pChain) : m_pChain(pChain) { ++m_pChain->m_nPinCount; }
    ~ChainPin()
    {
        if (--m_pChain->m_nPinCount != 0)
            return;
        if (m_pChain->m_bEnded)
        {
            delete m_pChain;
        }
        else if (m_pChain->m_bHasHoles)
        {
            CExtHookSink::HookSinkArray_t& arr = m_pChain->m_arrSinks;
            for (INT_PTR i = arr.GetSize() - 1; i >= 0; --i)
                if (arr[i] == NULL)
                    arr.RemoveAt(i);
            m_pChain->m_bHasHoles = false;
        }
    }

private:
    ChainPin(const ChainPin&) = delete;
    ChainPin& operator=(const ChainPin&) = delete;
    HookChains_t* m_pChain;
};

// Sets the thread's record of the message being dispatched for one message
// of the hook procedure and puts the outer one back on the way out, also
// when a sink threw.
class CurrentMessageScope
{
public:
    CurrentMessageScope(HookThreadState_t& state, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
        : m_current(AfxGetThreadState()->m_lastSentMsg), m_savedMsg(m_current), m_state(state),
          m_hWndSaved(state.m_hWndDispatch), m_pfnSaved(state.m_pfnPrevious)
    {
        m_current.hwnd = hWnd;
        m_current.message = message;
        m_current.wParam = wParam;
        m_current.lParam = lParam;
        state.m_hWndDispatch = hWnd;
        state.m_pfnPrevious = NULL;
    }
    ~CurrentMessageScope()
    {
        m_current = m_savedMsg;
        m_state.m_hWndDispatch = m_hWndSaved;
        m_state.m_pfnPrevious = m_pfnSaved;
    }

private:
    CurrentMessageScope(const CurrentMessageScope&) = delete;
    CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;
    MSG& m_current;
    const MSG m_savedMsg;
    HookThreadState_t& m_state;
    const HWND m_hWndSaved;
    const WNDPROC m_pfnSaved;
};

enum e_end_t
{
    END_DETACHED,  // the last sink left: unhook the window if the hook is on top
    END_NCDESTROY, // the window is being destroyed
    END_STALE      // the window is gone or is another one now: do not touch it
};

// Ends a chain: the window gets back the procedure it had before the chain,
// the map forgets the chain, and the self-deleting sinks still in it are
// deleted, each once. The window is unhooked before any sink is deleted, so
// a sink that attaches to the window again from its destructor gets a fresh
// chain. No detach notifications are sent.
//
// When someone subclassed the window after the hook (its procedure is not
// the hook procedure), writing the previous procedure back would cut that
// party off: the emptied chain then stays in the map and keeps forwarding
// every message to the previous procedure.
void stat_EndChain(HookChains_t* pChain, e_end_t eEnd)
{
    if (pChain->m_bEnded)
        return;
    ChainPin pin(pChain);
    const HWND hWnd = pChain->m_hWnd;
    bool bUnmap = eEnd != END_DETACHED;
    if (eEnd != END_STALE && ::IsWindow(hWnd))
    {
        if (::GetWindowLongPtrA(hWnd, GWLP_WNDPROC) == (LONG_PTR)stat_HookWindowProc)
        {
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)pChain->m_pfnPrevious);
            bUnmap = true;
        }
    }
    else
    {
        bUnmap = true;
    }

    if (bUnmap)
    {
        pChain->m_bEnded = true;
        CExtHookChainsMap& map = stat_ChainsMap();
        POSITION pos = map.GetStartPosition();
        while (pos != NULL)
        {
            HWND hKey = NULL;
            HookChains_t* pValue = NULL;
            map.GetNextAssoc(pos, hKey, pValue);
            if (pValue == pChain)
                map.RemoveKey(hKey);
        }
        if (eEnd != END_STALE && ::IsWindow(hWnd) && ::GetPropA(hWnd, kChainProp) == (HANDLE)pChain)
            ::RemovePropA(hWnd, kChainProp);
    }

    // The chain is pinned, so positions only empty: a sink's destructor
    // (which leaves every chain, and may delete other sinks of this one)
    // cannot move the others.
    CExtHookSink::HookSinkArray_t& arr = pChain->m_arrSinks;
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
    {
        CExtHookSink* pSink = arr[i];
        if (pSink == NULL)
            continue;
        HookSinkInternals::RemoveAt(pChain, i);
        if (pSink->IsSelfDeleting())
            HookSinkInternals::DeleteSink(pSink);
    }
}

// Chains whose windows are gone without the hook procedure having seen
// their WM_NCDESTROY.
void stat_EndStaleChains()
{
    CExtHookChainsMap& map = stat_ChainsMap();
    for (;;)
    {
        HookChains_t* pStale = NULL;
        POSITION pos = map.GetStartPosition();
        while (pos != NULL && pStale == NULL)
        {
            HWND hKey = NULL;
            HookChains_t* pValue = NULL;
            map.GetNextAssoc(pos, hKey, pValue);
            if (!::IsWindow(hKey))
                pStale = pValue;
        }
        if (pStale == NULL)
            return;
        stat_EndChain(pStale, END_STALE);
    }
}

// Calls the sinks of a pinned chain from position 0 to the position counted
// at the start; positions only empty while the chain is pinned, and each sink
// put at index 0 meanwhile moves the walk by one.
template <class CALL>
bool stat_WalkSinks(HookChains_t* pChain, CALL call)
{
    CExtHookSink::HookSinkArray_t& arr = pChain->m_arrSinks;
    INT_PTR nEnd = arr.GetSize();
    UINT nFrontInserts = pChain->m_nFrontInserts;
    for (INT_PTR i = 0; i < nEnd; ++i)
    {
        CExtHookSink* pSink = arr.GetData()[i];
        if (pSink == NULL)
            continue;
        if (call(pSink))
            return true;
        if (pChain->m_nFrontInserts != nFrontInserts)
        {
            const INT_PTR nMoved = (INT_PTR)(pChain->m_nFrontInserts - nFrontInserts);
            i += nMoved;
            nEnd += nMoved;
            nFrontInserts = pChain->m_nFrontInserts;
        }
        if (nEnd > arr.GetSize())
            nEnd = arr.GetSize();
    }
    return false;
}

LRESULT stat_DispatchChain(HookChains_t* pChain, HWND hWnd, UINT message, WPARAM& wParam, LPARAM& lParam)
{
    if (message != WM_NCDESTROY)
    {
        LRESULT lResult = 0;
        if (stat_WalkSinks(pChain, [&](CExtHookSink* pSink) {
                lResult = 0;
                return pSink->InterceptMessage(lResult, hWnd, message, wParam, lParam);
            }))
            return lResult;
    }
    else
    {
        // Every sink up to the first one that swallows the message is told;
        // the swallowing sink and those after it are not.
        bool bSwallow = false;
        stat_WalkSinks(pChain, [&](CExtHookSink* pSink) {
            if (pSink->m_bSwallowNcDestroy)
                bSwallow = true;
            else
                pSink->OnHookedWindowNcDestroy();
            return bSwallow;
        });
        stat_EndChain(pChain, END_NCDESTROY);
        if (bSwallow)
            return 0;
    }

    // A sink may have destroyed the window (its WM_NCDESTROY ended the
    // chain); its procedure is not called with a handle that no longer
    // exists.
    if (pChain->m_bEnded && !::IsWindow(hWnd))
        return 0;
    const LRESULT lResult = stat_CallPrevious(pChain->m_pfnPrevious, hWnd, message, wParam, lParam);

    // The after-notifications stop as soon as the chain ends (the window was
    // destroyed, or the last sink left).
    if (!pChain->m_bEnded)
    {
        stat_WalkSinks(pChain, [&](CExtHookSink* pSink) {
            pSink->AfterPreviousProc(lResult, hWnd, message, wParam, lParam);
            return pChain->m_bEnded;
        });
    }
    return lResult;
}

LRESULT CALLBACK stat_HookWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HookThreadState_t& state = t_hookState;
    const CurrentMessageScope current(state, hWnd, message, wParam, lParam);
    HookChains_t* pChain = stat_FindChain(hWnd);
    // A window whose chain is gone while the hook procedure is still among
    // its procedures (a party above it kept it) gets the default processing.
    if (pChain == NULL)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);

    const HookFrame frame;
    const ChainPin pin(pChain);
    state.m_pfnPrevious = pChain->m_pfnPrevious;
    const LRESULT lResult = stat_DispatchChain(pChain, hWnd, message, wParam, lParam);
    // A window that is gone keeps no chain, whatever became of the
    // WM_NCDESTROY that should have ended it.
    if (message == WM_NCDESTROY)
    {
        if (HookChains_t* pLeft = stat_FindChain(hWnd))
            stat_EndChain(pLeft, END_NCDESTROY);
    }
    return lResult;
}

DetachFrame*& stat_DetachFrames()
{
    return t_hookState.m_pDetachFrames;
}

bool stat_IsDetaching(const CExtHookSink* pSink, HWND hWnd)
{
    for (const DetachFrame* pFrame = stat_DetachFrames(); pFrame != NULL; pFrame = pFrame->m_pOuter)
        if (pFrame->m_pSink == pSink && pFrame->m_hWnd == hWnd)
            return true;
    return false;
}

// Keeps a detach notification on the thread's list while it runs.
class DetachScope
{
public:
    DetachScope(const CExtHookSink* pSink, HWND hWnd) : m_frame{pSink, hWnd, stat_DetachFrames()}
    {
        stat_DetachFrames() = &m_frame;
    }
    ~DetachScope() { stat_DetachFrames() = m_frame.m_pOuter; }

private:
    DetachScope(const DetachScope&) = delete;
    DetachScope& operator=(const DetachScope&) = delete;
    DetachFrame m_frame;
};

} // namespace

CExtHookChainsMap& g_mapHookChains = stat_ChainsMap();

// --- chain record ---------------------------------------------------------------

CExtHookSink::HookChains_t::HookChains_t(HWND hWnd, WNDPROC pfnPrevious)
    : m_hWnd(hWnd), m_pfnPrevious(pfnPrevious), m_nPinCount(0), m_bEnded(false), m_bHasHoles(false),
      m_nFrontInserts(0)
{
    stat_LiveChains().push_back(this);
}

CExtHookSink::HookChains_t::~HookChains_t()
{
    std::vector<HookChains_t*>& live = stat_LiveChains();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

INT_PTR CExtHookSink::HookChains_t::FindSink(const CExtHookSink* pSink) const
{
    if (pSink == NULL)
        return -1;
    for (INT_PTR i = 0; i < m_arrSinks.GetSize(); ++i)
        if (m_arrSinks[i] == pSink)
            return i;
    return -1;
}

INT_PTR CExtHookSink::HookChains_t::GetSinkCount() const
{
    INT_PTR nCount = 0;
    for (INT_PTR i = 0; i < m_arrSinks.GetSize(); ++i)
        if (m_arrSinks[i] != NULL)
            ++nCount;
    return nCount;
}

// --- sink ---------------------------------------------------------------------------

CExtHookSink::CExtHookSink(bool bTypedHooks)
    : m_bTypedHooks(bTypedHooks), m_bSwallowNcDestroy(false), m_pNextPendingDelete(NULL), m_bPendingDelete(false)
{
}

CExtHookSink::~CExtHookSink()
{
    HookSinkInternals::ForgetPendingDelete(this);
    HookSinkInternals::LeaveAllChains(this);
}

bool CExtHookSink::IsSelfDeleting() const
{
    return false;
}

LRESULT CExtHookSink::CallPreviousWithParams(WPARAM wParam, LPARAM lParam)
{
    return CallPreviousWithMessage(AfxGetThreadState()->m_lastSentMsg.message, wParam, lParam);
}

LRESULT CExtHookSink::CallPreviousWithMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND hWnd = AfxGetThreadState()->m_lastSentMsg.hwnd;
    if (hWnd == NULL || !::IsWindow(hWnd))
        return 0;
    // The record may name a window whose message the hook procedure is not
    // dispatching (a framework window's own message inside the dispatch);
    // then its chain, if it has one, gives the previous procedure.
    const HookThreadState_t& state = t_hookState;
    WNDPROC pfnPrevious = NULL;
    if (state.m_hWndDispatch == hWnd && state.m_pfnPrevious != NULL)
        pfnPrevious = state.m_pfnPrevious;
    else if (const HookChains_t* pChain = stat_FindChain(hWnd))
        pfnPrevious = pChain->m_pfnPrevious;
    else
        return 0;
    return stat_CallPrevious(pfnPrevious, hWnd, message, wParam, lParam);
}

LRESULT CExtHookSink::CallPreviousForCurrent()
{
    const MSG& current = AfxGetThreadState()->m_lastSentMsg;
    return CallPreviousWithMessage(current.message, current.wParam, current.lParam);
}

bool CExtHookSink::InterceptMessage(LRESULT& lResult, HWND hWnd, UINT message, WPARAM& wParam, LPARAM& lParam)
{
    if (!m_bTypedHooks)
        return false;
    switch (message)
    {
    case WM_COMMAND:
        return InterceptCommand(lResult, hWnd, HIWORD(wParam), LOWORD(wParam), (HWND)lParam);
    case WM_NOTIFY:
        return InterceptNotify(lResult, hWnd, wParam, lParam);
    case WM_PAINT:
        return InterceptPaint(lResult, hWnd, wParam);
    case WM_ERASEBKGND:
        return InterceptEraseBkgnd(lResult, hWnd, (HDC)wParam);
    case WM_PRINT:
    case WM_PRINTCLIENT:
        return InterceptPrint(lResult, hWnd, (HDC)wParam);
    case WM_NCPAINT:
        return InterceptNcPaint(lResult, hWnd, wParam);
    default:
        return false;
    }
}

void CExtHookSink::AfterPreviousProc(LRESULT, HWND, UINT, WPARAM, LPARAM) {}

bool CExtHookSink::InterceptCommand(LRESULT&, HWND, UINT, UINT, HWND)
{
    return false;
}

bool CExtHookSink::InterceptNotify(LRESULT&, HWND, WPARAM, LPARAM)
{
    return false;
}

bool CExtHookSink::InterceptPaint(LRESULT&, HWND, WPARAM)
{
    return false;
}

bool CExtHookSink::InterceptEraseBkgnd(LRESULT&, HWND, HDC)
{
    return false;
}

bool CExtHookSink::InterceptPrint(LRESULT&, HWND, HDC)
{
    return false;
}

bool CExtHookSink::InterceptNcPaint(LRESULT&, HWND, WPARAM)
{
    return false;
}

void CExtHookSink::OnHookedWindowNcDestroy() {}

void CExtHookSink::OnSinkAttached(HWND) {}

void CExtHookSink::OnSinkDetached(HWND) {}

bool CExtHookSink::HookWindow(HWND hWnd, bool bUnhook, bool bFirst)
{
    if (hWnd == NULL)
        return false;

    if (!bUnhook)
    {
        if (!::IsWindow(hWnd) || ::GetWindowThreadProcessId(hWnd, NULL) != ::GetCurrentThreadId())
            return false;
        stat_EndStaleChains();
        HookChains_t* pChain = stat_FindChain(hWnd);
        if (pChain != NULL && ::GetPropA(hWnd, kChainProp) != (HANDLE)pChain)
        {
            // The record belongs to a window that had this handle before.
            stat_EndChain(pChain, END_STALE);
            pChain = NULL;
        }
        if (pChain == NULL)
        {
            ::SetLastError(ERROR_SUCCESS);
            LONG_PTR nPrevious = ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)stat_HookWindowProc);
            if (nPrevious == 0 && ::GetLastError() != ERROR_SUCCESS)
                return false;
            pChain = new HookChains_t(hWnd, (WNDPROC)nPrevious);
            stat_ChainsMap()[hWnd] = pChain;
            ::SetPropA(hWnd, kChainProp, (HANDLE)pChain);
        }
        if (pChain->FindSink(this) >= 0)
            return true;
        if (bFirst)
        {
            pChain->m_arrSinks.InsertAt(0, this);
            ++pChain->m_nFrontInserts;
        }
        else
        {
            pChain->m_arrSinks.Add(this);
        }
        OnSinkAttached(hWnd);
        return true;
    }

    HookChains_t* pChain = stat_FindChain(hWnd);
    if (pChain == NULL || pChain->FindSink(this) < 0 || stat_IsDetaching(this, hWnd))
        return true;

    // Deletes waiting for this detach happen once it is done.
    const HookFrame frame;
    const ChainPin pin(pChain);
    {
        const DetachScope detaching(this, hWnd);
        OnSinkDetached(hWnd);
    }

    // The notification may have done anything, ending the chain included;
    // only a sink still in the chain is taken out here.
    INT_PTR nIndex = pChain->FindSink(this);
    if (pChain->m_bEnded || nIndex < 0)
        return true;
    HookSinkInternals::RemoveAt(pChain, nIndex);
    if (IsSelfDeleting())
        HookSinkInternals::DeleteSink(this); // when this frame is left
    if (!pChain->m_bEnded && pChain->GetSinkCount() == 0)
        stat_EndChain(pChain, END_DETACHED);
    return true;
}

void CExtHookSink::UnhookAllWindows()
{
    CList<HWND, HWND> listWindows;
    CollectHookedWindows(listWindows);
    // A self-deleting sink is gone after its first detach (its destructor
    // has left the other chains too): it is only called while it is still
    // in the chain of the window at hand.
    const CExtHookSink* pThis = this;
    POSITION pos = listWindows.GetHeadPosition();
    while (pos != NULL)
    {
        HWND hWnd = listWindows.GetNext(pos);
        const HookChains_t* pChain = stat_FindChain(hWnd);
        if (pChain != NULL && pChain->FindSink(pThis) >= 0)
            HookWindow(hWnd, true, false);
    }
}

bool CExtHookSink::IsWindowHooked(HWND hWnd) const
{
    const HookChains_t* pChain = stat_FindChain(hWnd);
    return pChain != NULL && pChain->FindSink(this) >= 0;
}

void CExtHookSink::CollectHookedWindows(CList<HWND, HWND>& listWindows) const
{
    listWindows.RemoveAll();
    const CExtHookChainsMap& map = stat_ChainsMap();
    POSITION pos = map.GetStartPosition();
    while (pos != NULL)
    {
        HWND hWnd = NULL;
        HookChains_t* pChain = NULL;
        map.GetNextAssoc(pos, hWnd, pChain);
        if (pChain != NULL && pChain->FindSink(this) >= 0)
            listWindows.AddTail(hWnd);
    }
}
