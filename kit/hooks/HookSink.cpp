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

// The message being dispatched on this thread is the framework's per-thread
// record of the message being sent; beside it the hook procedure keeps the
// previous procedure of that window's chain, so that the CallPrevious...
// operations still work when the chain ends during the dispatch. Both are
// saved on entry and restored on exit, so after a nested message the outer
// one is current again.
struct HookDispatch_t
{
    HWND m_hWnd;
    WNDPROC m_pfnPrevious;
};

HookDispatch_t& stat_CurrentDispatch()
{
    static thread_local HookDispatch_t s_current = {};
    return s_current;
}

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

// Holds a chain record in memory while code that may call out to sinks still
// refers to it.
class ChainPin
{
public:
    explicit ChainPin(HookChains_t* pChain) : m_pChain(pChain) { ++m_pChain->m_nPinCount; }
    ~ChainPin()
    {
        if (--m_pChain->m_nPinCount == 0 && m_pChain->m_bEnded)
            delete m_pChain;
    }

private:
    ChainPin(const ChainPin&) = delete;
    ChainPin& operator=(const ChainPin&) = delete;
    HookChains_t* m_pChain;
};

// A copy of a chain's sinks taken before calling them: sinks may attach,
// detach or delete sinks while they are called, so each one is looked up in
// the live chain again right before its call.
class SinkSnapshot
{
public:
    explicit SinkSnapshot(const CExtHookSink::HookSinkArray_t& arrSinks)
        : m_sinks(arrSinks.GetData(), arrSinks.GetData() + arrSinks.GetSize())
    {
    }
    size_t GetCount() const { return m_sinks.size(); }
    CExtHookSink* operator[](size_t i) const { return m_sinks[i]; }

private:
    std::vector<CExtHookSink*> m_sinks;
};

// Ends a chain: the window gets back the procedure it had before the chain,
// the map forgets the chain, and the self-deleting sinks still in it are
// deleted, each once. The window is unhooked before any sink is deleted, so
// a sink that attaches to the window again from its destructor gets a fresh
// chain. No detach notifications are sent.
void stat_EndChain(HookChains_t* pChain)
{
    if (pChain->m_bEnded)
        return;
    ChainPin pin(pChain);
    pChain->m_bEnded = true;
    if (::IsWindow(pChain->m_hWnd))
        ::SetWindowLongPtrA(pChain->m_hWnd, GWLP_WNDPROC, (LONG_PTR)pChain->m_pfnPrevious);

    CExtHookChainsMap& map = stat_ChainsMap();
    POSITION pos = map.GetStartPosition();
    while (pos != NULL)
    {
        HWND hWnd = NULL;
        HookChains_t* pValue = NULL;
        map.GetNextAssoc(pos, hWnd, pValue);
        if (pValue == pChain)
            map.RemoveKey(hWnd);
    }

    // A sink's destructor leaves every chain, and may delete other sinks of
    // this one: take them out one at a time and look again after each.
    for (;;)
    {
        CExtHookSink* pDoomed = NULL;
        for (INT_PTR i = 0; i < pChain->m_arrSinks.GetSize(); ++i)
        {
            CExtHookSink* pSink = pChain->m_arrSinks[i];
            if (pSink != NULL && pSink->IsSelfDeleting())
            {
                pDoomed = pSink;
                pChain->m_arrSinks.RemoveAt(i);
                break;
            }
        }
        if (pDoomed == NULL)
            break;
        delete pDoomed;
    }
    pChain->m_arrSinks.RemoveAll();
}

LRESULT stat_DispatchChain(HookChains_t* pChain, UINT message, WPARAM& wParam, LPARAM& lParam)
{
    const HWND hWnd = pChain->m_hWnd;
    {
        const SinkSnapshot sinks(pChain->m_arrSinks);
        if (message != WM_NCDESTROY)
        {
            for (size_t i = 0; i < sinks.GetCount(); ++i)
            {
                CExtHookSink* pSink = sinks[i];
                if (pChain->FindSink(pSink) < 0)
                    continue;
                LRESULT lResult = 0;
                if (pSink->InterceptMessage(lResult, hWnd, message, wParam, lParam))
                    return lResult;
            }
        }
        else
        {
            // Every sink up to the first one that swallows the message is
            // told; the swallowing sink and those after it are not.
            bool bSwallow = false;
            for (size_t i = 0; i < sinks.GetCount() && !bSwallow; ++i)
            {
                CExtHookSink* pSink = sinks[i];
                if (pChain->FindSink(pSink) < 0)
                    continue;
                if (pSink->m_bSwallowNcDestroy)
                    bSwallow = true;
                else
                    pSink->OnHookedWindowNcDestroy();
            }
            stat_EndChain(pChain);
            if (bSwallow)
                return 0;
        }
    }

    // A sink may have destroyed the window; its procedure is not called with
    // a handle that no longer exists.
    if (!::IsWindow(hWnd))
        return 0;
    const LRESULT lResult = stat_CallPrevious(pChain->m_pfnPrevious, hWnd, message, wParam, lParam);

    if (!::IsWindow(hWnd) || stat_FindChain(hWnd) != pChain)
        return lResult;
    const SinkSnapshot sinks(pChain->m_arrSinks);
    for (size_t i = 0; i < sinks.GetCount(); ++i)
    {
        if (!::IsWindow(hWnd) || stat_FindChain(hWnd) != pChain)
            break;
        CExtHookSink* pSink = sinks[i];
        if (pSink == NULL || pChain->FindSink(pSink) < 0)
            continue;
        pSink->AfterPreviousProc(lResult, hWnd, message, wParam, lParam);
    }
    return lResult;
}

LRESULT CALLBACK stat_HookWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG& current = AfxGetThreadState()->m_lastSentMsg;
    const MSG savedMsg = current;
    current.hwnd = hWnd;
    current.message = message;
    current.wParam = wParam;
    current.lParam = lParam;
    HookDispatch_t& dispatch = stat_CurrentDispatch();
    const HookDispatch_t savedDispatch = dispatch;
    dispatch.m_hWnd = hWnd;
    dispatch.m_pfnPrevious = NULL;

    LRESULT lResult = 0;
    if (HookChains_t* pChain = stat_FindChain(hWnd))
    {
        ChainPin pin(pChain);
        dispatch.m_pfnPrevious = pChain->m_pfnPrevious;
        lResult = stat_DispatchChain(pChain, message, wParam, lParam);
        // A window that is gone keeps no chain, whatever became of the
        // WM_NCDESTROY that should have ended it.
        if (message == WM_NCDESTROY || !::IsWindow(hWnd))
        {
            if (HookChains_t* pLeft = stat_FindChain(hWnd))
                stat_EndChain(pLeft);
        }
    }

    current = savedMsg;
    dispatch = savedDispatch;
    return lResult;
}

// Detach notifications in progress on this thread: a sink that detaches
// itself from the same window again from inside OnSinkDetached gets no
// second notification.
struct DetachFrame
{
    const CExtHookSink* m_pSink;
    HWND m_hWnd;
    DetachFrame* m_pOuter;
};

DetachFrame*& stat_DetachFrames()
{
    static thread_local DetachFrame* s_pTop = NULL;
    return s_pTop;
}

bool stat_IsDetaching(const CExtHookSink* pSink, HWND hWnd)
{
    for (const DetachFrame* pFrame = stat_DetachFrames(); pFrame != NULL; pFrame = pFrame->m_pOuter)
        if (pFrame->m_pSink == pSink && pFrame->m_hWnd == hWnd)
            return true;
    return false;
}

} // namespace

CExtHookChainsMap& g_mapHookChains = stat_ChainsMap();

// --- chain record ---------------------------------------------------------------

CExtHookSink::HookChains_t::HookChains_t(HWND hWnd, WNDPROC pfnPrevious)
    : m_hWnd(hWnd), m_pfnPrevious(pfnPrevious), m_nPinCount(0), m_bEnded(false)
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

// --- sink ---------------------------------------------------------------------------

CExtHookSink::CExtHookSink(bool bTypedHooks) : m_bTypedHooks(bTypedHooks), m_bSwallowNcDestroy(false) {}

CExtHookSink::~CExtHookSink()
{
    for (HookChains_t* pChain : stat_LiveChains())
    {
        INT_PTR i = pChain->FindSink(this);
        if (i >= 0)
            pChain->m_arrSinks.RemoveAt(i);
    }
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
    const HookDispatch_t& dispatch = stat_CurrentDispatch();
    WNDPROC pfnPrevious = NULL;
    if (dispatch.m_hWnd == hWnd)
        pfnPrevious = dispatch.m_pfnPrevious;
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
        HookChains_t* pChain = stat_FindChain(hWnd);
        if (pChain == NULL)
        {
            ::SetLastError(ERROR_SUCCESS);
            LONG_PTR nPrevious = ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)stat_HookWindowProc);
            if (nPrevious == 0 && ::GetLastError() != ERROR_SUCCESS)
                return false;
            pChain = new HookChains_t(hWnd, (WNDPROC)nPrevious);
            stat_ChainsMap()[hWnd] = pChain;
        }
        if (pChain->FindSink(this) >= 0)
            return true;
        if (bFirst)
            pChain->m_arrSinks.InsertAt(0, this);
        else
            pChain->m_arrSinks.Add(this);
        OnSinkAttached(hWnd);
        return true;
    }

    HookChains_t* pChain = stat_FindChain(hWnd);
    if (pChain == NULL || pChain->FindSink(this) < 0 || stat_IsDetaching(this, hWnd))
        return true;

    ChainPin pin(pChain);
    DetachFrame frame = {this, hWnd, stat_DetachFrames()};
    stat_DetachFrames() = &frame;
    OnSinkDetached(hWnd);
    stat_DetachFrames() = frame.m_pOuter;

    // The notification may have done anything, deleting this sink or ending
    // the chain included; only a sink still in the chain is taken out here.
    INT_PTR nIndex = pChain->FindSink(this);
    if (pChain->m_bEnded || nIndex < 0)
        return true;
    pChain->m_arrSinks.RemoveAt(nIndex);
    if (IsSelfDeleting())
        delete this;
    if (!pChain->m_bEnded && pChain->m_arrSinks.IsEmpty())
        stat_EndChain(pChain);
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
