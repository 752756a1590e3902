// Window hook sinks: objects that intercept the messages of any window of the
// calling thread without deriving from the window's class.
//
// Several sinks can watch one window; they form a chain per window. The first
// sink attached to a window subclasses it with one shared hook window
// procedure, the last sink detached puts the previous procedure back. Each
// message goes to the sinks in chain order (index 0 first) until one of them
// handles it; when none does, the previous procedure runs and every sink is
// told afterwards through AfterPreviousProc.
//
//     class CMySink : public CExtHookSink
//     {
//         bool InterceptMessage(LRESULT& lResult, HWND hWnd, UINT message,
//                               WPARAM& wParam, LPARAM& lParam) override
//         {
//             if (message != WM_SIZE)
//                 return CExtHookSink::InterceptMessage(lResult, hWnd, message, wParam, lParam);
//             lResult = CallPreviousForCurrent(); // the window sizes itself first
//             ...                                  // then the sink reacts
//             return true;
//         }
//     };
//     sink.HookWindow(hWnd);          // attach (append)
//     sink.HookWindow(hWnd, true);    // detach
//
// Everything here runs on the thread that owns the hooked windows; windows of
// other threads cannot be hooked. Sinks may send messages, destroy the hooked
// window, attach, detach or delete sinks from inside any of their callbacks:
// a sink that has left a chain (or been destroyed) is not called again for
// that window. A self-deleting sink that its chain lets go of while a hook
// procedure or a detach of this thread is still running (its own callback,
// say) is deleted when the outermost of them returns.
//
// A window subclassed by someone else after the hook keeps working: the
// last detach puts the previous procedure back only while the window's
// procedure is still the hook procedure; otherwise the empty chain stays and
// goes on forwarding every message to the previous procedure.
#pragma once
#include "FrameworkBase.h"
#include "Collections.h"

class CExtHookSink
{
public:
    // The sinks of one window in dispatch order.
    typedef CArray<CExtHookSink*, CExtHookSink*> HookSinkArray_t;

    // The chain of one hooked window. Owned by the process-wide chain map
    // while the window is hooked.
    struct HookChains_t
    {
        HookSinkArray_t m_arrSinks; // index 0 sees every message first
        HWND m_hWnd;                // the hooked window
        WNDPROC m_pfnPrevious;      // procedure installed before the chain

        // Bookkeeping that keeps the record usable while a dispatch or a
        // notification still refers to it. While pinned, sinks leaving the
        // chain leave an empty (NULL) position instead of closing up, so the
        // positions a dispatch walks stay put; the array closes up when the
        // last pin goes. A chain that ends meanwhile is marked ended (no
        // longer in the map) and freed when the last pin goes.
        int m_nPinCount;
        bool m_bEnded;
        bool m_bHasHoles;
        // Counts sinks put at index 0: each moves every position by one, and
        // a dispatch in progress moves its own position with them.
        UINT m_nFrontInserts;

        HookChains_t(HWND hWnd, WNDPROC pfnPrevious);
        ~HookChains_t();
        // Index of the sink in m_arrSinks, -1 when it is not there.
        INT_PTR FindSink(const CExtHookSink* pSink) const;
        // The sinks in the chain (empty positions left out).
        INT_PTR GetSinkCount() const;

    private:
        HookChains_t(const HookChains_t&) = delete;
        HookChains_t& operator=(const HookChains_t&) = delete;
    };

    // When set, the default InterceptMessage routes six message kinds to the
    // typed interceptors below.
    bool m_bTypedHooks : 1;
    // When set, the final WM_NCDESTROY of a hooked window does not reach the
    // window's previous procedure (nor the sinks after this one).
    bool m_bSwallowNcDestroy : 1;

    explicit CExtHookSink(bool bTypedHooks = false);
    // Leaves every chain this sink is in; does not notify, does not restore
    // window procedures and does not end chains that become empty.
    virtual ~CExtHookSink();

    // A self-deleting sink is deleted by the chain when it is detached or
    // when its window's chain ends, once no hook frame of the thread uses it.
    virtual bool IsSelfDeleting() const;

    // Call the previous procedure of the window whose message is being
    // dispatched on this thread: with the current message and new
    // parameters, with a message of the caller's choice, or with the current
    // message exactly as received. Outside a dispatch they return 0.
    virtual LRESULT CallPreviousWithParams(WPARAM wParam, LPARAM lParam);
    virtual LRESULT CallPreviousWithMessage(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT CallPreviousForCurrent();

    // Called before the previous procedure; true means handled: the message
    // stops here and lResult is its result. wParam and lParam may be changed
    // for the sinks after this one and for the previous procedure.
    virtual bool InterceptMessage(LRESULT& lResult, HWND hWnd, UINT message, WPARAM& wParam, LPARAM& lParam);
    // Called after the previous procedure returned lResult; only observes.
    virtual void AfterPreviousProc(LRESULT lResult, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    // Typed interceptors, reached through the default InterceptMessage when
    // m_bTypedHooks is set. All return false by default.
    virtual bool InterceptCommand(LRESULT& lResult, HWND hWnd, UINT nNotifyCode, UINT nID, HWND hWndCtrl);
    virtual bool InterceptNotify(LRESULT& lResult, HWND hWnd, WPARAM wParam, LPARAM lParam);
    virtual bool InterceptPaint(LRESULT& lResult, HWND hWnd, WPARAM wParam);
    virtual bool InterceptEraseBkgnd(LRESULT& lResult, HWND hWnd, HDC hDC);
    virtual bool InterceptPrint(LRESULT& lResult, HWND hWnd, HDC hDC);
    virtual bool InterceptNcPaint(LRESULT& lResult, HWND hWnd, WPARAM hRgn);

    // The hooked window is receiving WM_NCDESTROY.
    virtual void OnHookedWindowNcDestroy();
    virtual void OnSinkAttached(HWND hWnd);
    virtual void OnSinkDetached(HWND hWnd);

    // Attaches to (bUnhook false) or detaches from (bUnhook true) one window.
    // Attaching appends the sink, or puts it first when bFirst is true, and
    // fails for a null handle, a handle that is not a window and a window of
    // another thread. Detaching succeeds also when there was nothing to do.
    virtual bool HookWindow(HWND hWnd, bool bUnhook = false, bool bFirst = false);
    // Detaches from every window this sink is in.
    virtual void UnhookAllWindows();

    bool IsWindowHooked(HWND hWnd) const;
    // Empties the list and fills it with the windows whose chains hold this
    // sink.
    void CollectHookedWindows(CList<HWND, HWND>& listWindows) const;

private:
    CExtHookSink(const CExtHookSink&) = delete;
    CExtHookSink& operator=(const CExtHookSink&) = delete;

    // A self-deleting sink whose chain lets go of it while hook frames of
    // the thread are still on the stack waits here, out of every chain,
    // until the outermost frame returns.
    CExtHookSink* m_pNextPendingDelete;
    bool m_bPendingDelete;
    friend struct HookSinkInternals;
};

typedef CMap<HWND, HWND, CExtHookSink::HookChains_t*, CExtHookSink::HookChains_t*> CExtHookChainsMap;

// Process-wide map from hooked window to its chain. It is created on first
// use and never destroyed, so sinks that are themselves process-wide objects
// may be destroyed at exit in any order.
extern CExtHookChainsMap& g_mapHookChains;
