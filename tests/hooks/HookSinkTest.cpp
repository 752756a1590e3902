// Window hook sinks on real windows: dispatch order, handling, changed
// parameters, WM_NCDESTROY, restoring the window procedure, and sinks that
// detach, delete or destroy things while they are being called.
#include "HookTestSupport.h"
#include "Wnd.h"
#include <functional>
#include <memory>
#include <thread>

namespace
{

const UINT WM_TEST = TestWindow::WM_TEST;
const UINT WM_TEST2 = TestWindow::WM_TEST2;

// A sink that writes every call into the trace and lets a test decide what
// it does. The hooks are copied before they run, so a hook may delete the
// sink that runs it.
class RecordingSink : public CExtHookSink
{
public:
    // The flag goes to the base class; when it is true, the base implementation of
    // InterceptMessage routes command, notify and paint messages to the typed interceptors, as the
    // typed test below shows.
    RecordingSink(Trace& trace, const char* name, bool bTypedHooks = false)
        : CExtHookSink(bTypedHooks), m_trace(trace), m_name(name)
    {
    }
    // Counts its own deletion through a pointer the test owns, so a test can check that a
    // self-deleting or deleted sink was destroyed exactly once; that counter must outlive the
    // sink.
    ~RecordingSink() override
    {
        if (m_pnDestroyed != nullptr)
            ++*m_pnDestroyed;
    }

    // Every call is added here under m_name; the trace must outlive the sink, since self-deleting
    // sinks may be destroyed late in a test.
    Trace& m_trace;
    std::string m_name;
    std::function<bool(LRESULT&, UINT, WPARAM&, LPARAM&)> m_fnIntercept; // its answer is the sink's answer
    // Runs after the previous procedure has returned, with the message the after-notification
    // received; one test uses it to destroy the window mid-dispatch.
    std::function<void(UINT)> m_fnAfter;
    std::function<void()> m_fnNcDestroy;
    std::function<void(HWND)> m_fnDetached;
    // When true, the chain deletes the sink itself once it is detached or its window's chain ends,
    // so such sinks are created with new and never deleted by the test.
    bool m_bSelfDeleting = false;
    int* m_pnDestroyed = nullptr;
    int m_nAttached = 0;
    int m_nDetached = 0;
    // Filled only by a test's m_fnNcDestroy, to capture which procedure the window had while the
    // sinks were being told of WM_NCDESTROY.
    LONG_PTR m_nProcAtNcDestroy = 0;

    bool IsSelfDeleting() const override { return m_bSelfDeleting; }

    // The trace entry is written before any hook runs, so a sink that handles, detaches or deletes
    // itself still shows up; wParam here is what earlier sinks left in it.
    bool InterceptMessage(LRESULT& lResult, HWND hWnd, UINT message, WPARAM& wParam, LPARAM& lParam) override
    {
        m_trace.Add(m_name, message, wParam);
        if (m_fnIntercept)
        {
            auto fn = m_fnIntercept;
            // Returns the copy's answer directly and touches no member afterwards, since the hook
            // may have deleted this sink.
            return fn(lResult, message, wParam, lParam);
        }
        // Without a hook the base answer is used, which with typed hooks on dispatches to the
        // typed interceptors and otherwise passes the message on.
        return CExtHookSink::InterceptMessage(lResult, hWnd, message, wParam, lParam);
    }
    // The wParam seen here is the one after earlier sinks changed it: a sink setting it to 42
    // makes every after-notification record 42.
    void AfterPreviousProc(LRESULT, HWND, UINT message, WPARAM wParam, LPARAM) override
    {
        m_trace.Add(m_name + "-after", message, wParam);
        if (m_fnAfter)
        {
            auto fn = m_fnAfter;
            fn(message);
        }
    }
    // Logged under WM_NCDESTROY so that m_trace.Of(WM_NCDESTROY) lists the sinks in chain order
    // followed by the window's own entry.
    void OnHookedWindowNcDestroy() override
    {
        m_trace.Add(m_name + "-ncdestroy", WM_NCDESTROY);
        if (m_fnNcDestroy)
        {
            auto fn = m_fnNcDestroy;
            fn();
        }
    }
    void OnSinkAttached(HWND) override { ++m_nAttached; }
    // Counted per call; the tests use it to prove a sink is not notified twice and is not notified
    // at all when WM_NCDESTROY ends the chain.
    void OnSinkDetached(HWND hWnd) override
    {
        ++m_nDetached;
        if (m_fnDetached)
        {
            auto fn = m_fnDetached;
            fn(hWnd);
        }
    }
};

// Members are built in declaration order: the trace first, then the window that writes into it,
// then m_nOwnProc, which reads the window's procedure before any test hooks it.
class HookSinkTest : public ::testing::Test
{
protected:
    Trace m_trace;
    TestWindow m_wnd{m_trace};
    // The procedure every restore is compared with; the comparison for the second TestWindow below
    // relies on both windows sharing this procedure.
    const LONG_PTR m_nOwnProc = ::GetWindowLongPtrA(m_wnd.m_hWnd, GWLP_WNDPROC);

    LONG_PTR CurrentProc() const { return ::GetWindowLongPtrA(m_wnd.m_hWnd, GWLP_WNDPROC); }
    // A window has a record in the global chain map only while a chain is installed for it; its
    // absence means the chain was torn down.
    bool HasChain(HWND hWnd) const { return g_mapHookChains.PLookup(hWnd) != NULL; }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendMessageA(m_wnd.m_hWnd, message, wParam, lParam);
    }
};

typedef std::vector<std::string> Names;

} // namespace

TEST_F(HookSinkTest, SinksSeeMessagesInChainOrderThenTheWindowThenTheAfterNotifications)
{
    RecordingSink a(m_trace, "A"), b(m_trace, "B"), c(m_trace, "C");
    // Sinks attached in turn run in attach order, and their after-notifications run in that same
    // order, not reversed.
    ASSERT_TRUE(a.HookWindow(m_wnd.m_hWnd));
    ASSERT_TRUE(b.HookWindow(m_wnd.m_hWnd));
    Send(WM_TEST);
    EXPECT_EQ(m_trace.Of(WM_TEST), (Names{"A", "B", "wnd", "A-after", "B-after"}));

    // A sink attached with bFirst goes before those attached earlier.
    m_trace.Clear();
    // The arguments are window, detach, first: false then true attaches C at the front, so it goes
    // first both before the window and among the after-notifications.
    ASSERT_TRUE(c.HookWindow(m_wnd.m_hWnd, false, true));
    Send(WM_TEST);
    EXPECT_EQ(m_trace.Of(WM_TEST), (Names{"C", "A", "B", "wnd", "C-after", "A-after", "B-after"}));
}

TEST_F(HookSinkTest, AHandledMessageStopsAtTheSinkThatHandledIt)
{
    RecordingSink a(m_trace, "A"), b(m_trace, "B");
    // A answers only WM_SIZE, with 77; every other message is left for the rest of the chain.
    a.m_fnIntercept = [](LRESULT& lResult, UINT message, WPARAM&, LPARAM&) {
        if (message != WM_SIZE)
            return false;
        lResult = 77;
        return true;
    };
    a.HookWindow(m_wnd.m_hWnd);
    b.HookWindow(m_wnd.m_hWnd);

    m_trace.Clear();
    EXPECT_EQ(Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(10, 20)), 77);
    // Only A appears: B, the window and even A's own after-notification are skipped once a sink
    // handles the message.
    EXPECT_EQ(m_trace.Of(WM_SIZE), (Names{"A"}));

    // Other messages still go everywhere.
    m_wnd.m_lAnswer = 5;
    // The window's answer, 5, comes back unchanged through an unhandled chain.
    EXPECT_EQ(Send(WM_TEST), 5);
    EXPECT_EQ(m_trace.Of(WM_TEST), (Names{"A", "B", "wnd", "A-after", "B-after"}));
}

TEST_F(HookSinkTest, AChangedWParamReachesLaterSinksTheWindowAndTheAfterNotifications)
{
    RecordingSink a(m_trace, "A"), b(m_trace, "B");
    // wParam is a reference, so setting it to 42 changes what every later step sees; A's own trace
    // entry was already written with the original 1.
    a.m_fnIntercept = [](LRESULT&, UINT, WPARAM& wParam, LPARAM&) {
        wParam = 42;
        return false;
    };
    a.HookWindow(m_wnd.m_hWnd);
    b.HookWindow(m_wnd.m_hWnd);
    Send(WM_TEST, 1);
    EXPECT_EQ(m_trace.ParamsAt("A", WM_TEST), std::vector<WPARAM>{1});
    for (const char* who : {"B", "wnd", "A-after", "B-after"})
        EXPECT_EQ(m_trace.ParamsAt(who, WM_TEST), std::vector<WPARAM>{42}) << who;
}

TEST_F(HookSinkTest, AttachingTwiceKeepsOneEntryAndOneNotification)
{
    RecordingSink a(m_trace, "A");
    EXPECT_TRUE(a.HookWindow(m_wnd.m_hWnd));
    // The second attach, even asking to go first, reports success without moving or duplicating
    // the entry and without a second OnSinkAttached.
    EXPECT_TRUE(a.HookWindow(m_wnd.m_hWnd, false, true));
    EXPECT_EQ(a.m_nAttached, 1);
    Send(WM_TEST);
    EXPECT_EQ(m_trace.Of(WM_TEST), (Names{"A", "wnd", "A-after"}));
}

TEST_F(HookSinkTest, TheLastDetachRestoresTheWindowProcedure)
{
    RecordingSink a(m_trace, "A"), b(m_trace, "B");
    a.HookWindow(m_wnd.m_hWnd);
    b.HookWindow(m_wnd.m_hWnd);
    EXPECT_NE(CurrentProc(), m_nOwnProc);

    EXPECT_TRUE(a.HookWindow(m_wnd.m_hWnd, true));
    EXPECT_EQ(a.m_nDetached, 1);
    // B is still attached, so the hook procedure stays installed.
    EXPECT_NE(CurrentProc(), m_nOwnProc);
    EXPECT_TRUE(b.HookWindow(m_wnd.m_hWnd, true));
    // Only the last detach writes back the window's own procedure and drops the chain record.
    EXPECT_EQ(CurrentProc(), m_nOwnProc);
    EXPECT_FALSE(HasChain(m_wnd.m_hWnd));

    Send(WM_TEST);
    EXPECT_EQ(m_trace.Of(WM_TEST), (Names{"wnd"}));
    // Detaching what is not attached succeeds and changes nothing.
    EXPECT_TRUE(b.HookWindow(m_wnd.m_hWnd, true));
    // A detach of a sink that is not attached is not notified again.
    EXPECT_EQ(b.m_nDetached, 1);
}

TEST_F(HookSinkTest, AttachingToWhatIsNoWindowOfThisThreadFails)
{
    RecordingSink a(m_trace, "A");
    EXPECT_FALSE(a.HookWindow(NULL));
    EXPECT_FALSE(a.HookWindow(NULL, true));
    // A handle value that names no window fails as NULL does.
    EXPECT_FALSE(a.HookWindow((HWND)(ULONG_PTR)0x7654));

    // A window of another thread: its procedure cannot be replaced from here.
    HWND hOther = NULL;
    // Manual-reset events that start unset: one tells the test the window exists, the other tells
    // the worker to quit.
    HANDLE hReady = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    HANDLE hQuit = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    std::thread worker([&]() {
        hOther = ::CreateWindowExA(0, "STATIC", "other", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
        ::SetEvent(hReady);
        // Returns WAIT_OBJECT_0 only when hQuit is set; any other return means input arrived,
        // which is drained so the worker's window keeps being serviced while the test waits.
        while (::MsgWaitForMultipleObjects(1, &hQuit, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0)
        {
            MSG msg;
            while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
                ::DispatchMessageA(&msg);
        }
        ::DestroyWindow(hOther);
    });
    ::WaitForSingleObject(hReady, INFINITE);
    const LONG_PTR nOtherProc = ::GetWindowLongPtrA(hOther, GWLP_WNDPROC);
    EXPECT_FALSE(a.HookWindow(hOther));
    // The failed attach left the other thread's procedure as it was and created no chain record.
    EXPECT_EQ(::GetWindowLongPtrA(hOther, GWLP_WNDPROC), nOtherProc);
    EXPECT_FALSE(HasChain(hOther));
    ::SetEvent(hQuit);
    worker.join();
    ::CloseHandle(hReady);
    ::CloseHandle(hQuit);
    // A failed attach does not reach OnSinkAttached.
    EXPECT_EQ(a.m_nAttached, 0);
}

TEST_F(HookSinkTest, NcDestroyIsAnnouncedWithTheProcedureRestoredBeforeTheWindowSeesIt)
{
    int nDestroyed = 0;
    RecordingSink a(m_trace, "A"), b(m_trace, "B");
    RecordingSink* pOwned = new RecordingSink(m_trace, "S");
    pOwned->m_bSelfDeleting = true;
    pOwned->m_pnDestroyed = &nDestroyed;
    // Records the window procedure at the moment A is told, to show the hook is still installed
    // during the notifications.
    a.m_fnNcDestroy = [&]() { a.m_nProcAtNcDestroy = ::GetWindowLongPtrA(m_wnd.m_hWnd, GWLP_WNDPROC); };
    a.HookWindow(m_wnd.m_hWnd);
    pOwned->HookWindow(m_wnd.m_hWnd);
    b.HookWindow(m_wnd.m_hWnd);
    HWND hWnd = m_wnd.m_hWnd;

    ::DestroyWindow(hWnd);
    // All three sinks, the self-deleting one included, are told in chain order before the window
    // gets WM_NCDESTROY.
    EXPECT_EQ(m_trace.Of(WM_NCDESTROY), (Names{"A-ncdestroy", "S-ncdestroy", "B-ncdestroy", "wnd"}));
    EXPECT_NE(a.m_nProcAtNcDestroy, m_nOwnProc); // still hooked while the sinks are told
    // The window itself saw its own procedure again when it handled WM_NCDESTROY.
    EXPECT_EQ(m_wnd.m_nProcAtNcDestroy, m_nOwnProc);
    EXPECT_FALSE(HasChain(hWnd));
    EXPECT_EQ(nDestroyed, 1);
    EXPECT_FALSE(a.IsWindowHooked(hWnd));
    // Ending the chain through WM_NCDESTROY unhooks A without a detach notification; only the
    // self-deleting S is deleted.
    EXPECT_EQ(a.m_nDetached, 0);
}

TEST_F(HookSinkTest, ASwallowingSinkKeepsNcDestroyFromTheSinksAfterItAndTheWindow)
{
    RecordingSink a(m_trace, "A"), s(m_trace, "S"), b(m_trace, "B");
    // A member of the base class; with it set, S keeps WM_NCDESTROY from every sink after it and
    // from the window.
    s.m_bSwallowNcDestroy = true;
    a.HookWindow(m_wnd.m_hWnd);
    s.HookWindow(m_wnd.m_hWnd);
    b.HookWindow(m_wnd.m_hWnd);
    HWND hWnd = m_wnd.m_hWnd;

    ::DestroyWindow(hWnd);
    EXPECT_FALSE(::IsWindow(hWnd));
    // A, before S, was still told; B was not, and the window got WM_DESTROY but not WM_NCDESTROY.
    EXPECT_EQ(m_trace.Of(WM_NCDESTROY), (Names{"A-ncdestroy"}));
    EXPECT_FALSE(m_wnd.Received(WM_NCDESTROY));
    EXPECT_TRUE(m_wnd.Received(WM_DESTROY));
    EXPECT_FALSE(HasChain(hWnd));
    // The window is gone, so the fixture's window object no longer holds a live handle.
    m_wnd.m_hWnd = NULL;
}

TEST_F(HookSinkTest, ADestroyedSinkLeavesItsChainsAndTheWindowsKeepWorking)
{
    TestWindow other(m_trace, "other");
    RecordingSink a(m_trace, "A");
    auto pB = std::make_unique<RecordingSink>(m_trace, "B");
    a.HookWindow(m_wnd.m_hWnd);
    pB->HookWindow(m_wnd.m_hWnd);
    pB->HookWindow(other.m_hWnd);

    // Destroying B removes it from both chains; no detach call is needed.
    pB.reset();
    Send(WM_TEST);
    ::SendMessageA(other.m_hWnd, WM_TEST, 0, 0);
    EXPECT_EQ(m_trace.Of(WM_TEST), (Names{"A", "wnd", "A-after", "other"}));

    // The emptied chain forwards until a sink attaches and detaches again.
    EXPECT_NE(::GetWindowLongPtrA(other.m_hWnd, GWLP_WNDPROC), m_nOwnProc);
    a.HookWindow(other.m_hWnd);
    a.HookWindow(other.m_hWnd, true);
    // The empty chain is only removed, and the procedure restored, by a later attach followed by
    // the last detach.
    EXPECT_EQ(::GetWindowLongPtrA(other.m_hWnd, GWLP_WNDPROC), m_nOwnProc);
    a.HookWindow(m_wnd.m_hWnd, true);
    EXPECT_EQ(CurrentProc(), m_nOwnProc);
}

TEST_F(HookSinkTest, SelfDeletingSinksAreDeletedOnDetachAndOnceAcrossWindows)
{
    TestWindow other(m_trace, "other");
    int nDestroyed = 0;
    RecordingSink* pSink = new RecordingSink(m_trace, "S");
    pSink->m_bSelfDeleting = true;
    pSink->m_pnDestroyed = &nDestroyed;
    pSink->HookWindow(m_wnd.m_hWnd);
    pSink->HookWindow(other.m_hWnd);

    CList<HWND, HWND> listWindows;
    // CollectHookedWindows empties the list before filling it, so this stray entry must be gone
    // and the count is exactly 2.
    listWindows.AddTail((HWND)(ULONG_PTR)0x1234); // emptied first
    pSink->CollectHookedWindows(listWindows);
    EXPECT_EQ(listWindows.GetCount(), 2);
    EXPECT_NE(listWindows.Find(m_wnd.m_hWnd), nullptr);
    EXPECT_NE(listWindows.Find(other.m_hWnd), nullptr);

    // The first detach deletes the sink, which leaves the other chain too.
    pSink->UnhookAllWindows();
    // Deleted once although it was on two windows; its other chain entry goes with it, so neither
    // window traces S below.
    EXPECT_EQ(nDestroyed, 1);
    Send(WM_TEST);
    ::SendMessageA(other.m_hWnd, WM_TEST, 0, 0);
    EXPECT_EQ(m_trace.Of(WM_TEST), (Names{"wnd", "other"}));
}

TEST_F(HookSinkTest, UnhookAllWindowsDetachesFromEveryWindow)
{
    TestWindow other(m_trace, "other");
    RecordingSink a(m_trace, "A"), b(m_trace, "B");
    a.HookWindow(m_wnd.m_hWnd);
    a.HookWindow(other.m_hWnd);
    b.HookWindow(other.m_hWnd);
    EXPECT_TRUE(a.IsWindowHooked(other.m_hWnd));
    EXPECT_FALSE(b.IsWindowHooked(m_wnd.m_hWnd));

    a.UnhookAllWindows();
    // One detach notification per hooked window, and B's place on the other window is untouched.
    EXPECT_EQ(a.m_nDetached, 2);
    EXPECT_FALSE(a.IsWindowHooked(m_wnd.m_hWnd));
    EXPECT_FALSE(a.IsWindowHooked(other.m_hWnd));
    EXPECT_TRUE(b.IsWindowHooked(other.m_hWnd));
    // A was the only sink on m_wnd, so its procedure is back.
    EXPECT_EQ(CurrentProc(), m_nOwnProc);
}

// --- typed interceptors ---------------------------------------------------------------

namespace
{
class TypedSink : public CExtHookSink
{
public:
    explicit TypedSink(bool bTypedHooks) : CExtHookSink(bTypedHooks) {}
    std::string m_called;
    std::vector<ULONG_PTR> m_args;

    // Records which typed interceptor ran and with what arguments, then claims the message with
    // result 99 so the window never gets it.
    bool Note(const char* name, std::initializer_list<ULONG_PTR> args, LRESULT& lResult)
    {
        m_called = name;
        m_args.assign(args);
        lResult = 99;
        return true;
    }
    bool InterceptCommand(LRESULT& r, HWND, UINT nCode, UINT nID, HWND hCtrl) override
    {
        return Note("command", {nCode, nID, (ULONG_PTR)hCtrl}, r);
    }
    bool InterceptNotify(LRESULT& r, HWND, WPARAM wParam, LPARAM lParam) override
    {
        return Note("notify", {wParam, (ULONG_PTR)lParam}, r);
    }
    bool InterceptPaint(LRESULT& r, HWND, WPARAM wParam) override { return Note("paint", {wParam}, r); }
    bool InterceptEraseBkgnd(LRESULT& r, HWND, HDC hDC) override { return Note("erase", {(ULONG_PTR)hDC}, r); }
    bool InterceptPrint(LRESULT& r, HWND, HDC hDC) override { return Note("print", {(ULONG_PTR)hDC}, r); }
    bool InterceptNcPaint(LRESULT& r, HWND, WPARAM hRgn) override { return Note("ncpaint", {hRgn}, r); }
};
} // namespace

TEST_F(HookSinkTest, TypedHooksRouteSixMessageKindsWithTheirArguments)
{
    NMHDR nmhdr = {};
    struct Case
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* routed;
        std::vector<ULONG_PTR> args;
    };
    // WM_COMMAND's wParam splits into ID 1001 in the low word and BN_CLICKED in the high word,
    // which reach InterceptCommand as nCode and nID, with lParam as the control handle; WM_PRINT
    // and WM_PRINTCLIENT share InterceptPrint; WM_TEST routes nowhere, so name and arguments stay
    // empty.
    const Case cases[] = {
        {WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), (LPARAM)0x4321, "command", {BN_CLICKED, 1001, 0x4321}},
        {WM_NOTIFY, 7, (LPARAM)&nmhdr, "notify", {7, (ULONG_PTR)&nmhdr}},
        {WM_PAINT, 0x55, 0, "paint", {0x55}},
        {WM_ERASEBKGND, 0x66, 0, "erase", {0x66}},
        {WM_PRINT, 0x77, 0, "print", {0x77}},
        {WM_PRINTCLIENT, 0x78, 0, "print", {0x78}},
        {WM_NCPAINT, 0x88, 0, "ncpaint", {0x88}},
        {WM_TEST, 1, 2, "", {}},
    };
    TypedSink typed(true), untyped(false);
    typed.HookWindow(m_wnd.m_hWnd);
    for (const Case& c : cases)
    {
        typed.m_called.clear();
        typed.m_args.clear();
        m_wnd.m_received.clear();
        LRESULT lResult = Send(c.message, c.wParam, c.lParam);
        EXPECT_EQ(typed.m_called, c.routed) << std::hex << c.message;
        EXPECT_EQ(typed.m_args, c.args) << std::hex << c.message;
        // Only routed cases are checked for the 99 and for the window not receiving the message;
        // WM_TEST goes on to the window.
        if (*c.routed != '\0')
        {
            EXPECT_EQ(lResult, 99);
            EXPECT_FALSE(m_wnd.Received(c.message));
        }
    }
    typed.HookWindow(m_wnd.m_hWnd, true);

    // With typed hooks off none of them is called, and the window handles
    // the messages itself.
    untyped.HookWindow(m_wnd.m_hWnd);
    // A real DC, since with typed hooks off the window handles erase and print messages itself.
    HDC hDC = ::GetDC(m_wnd.m_hWnd);
    const std::pair<UINT, WPARAM> plain[] = {
        {WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED)}, {WM_PAINT, 0}, {WM_ERASEBKGND, (WPARAM)hDC},
        {WM_PRINTCLIENT, (WPARAM)hDC}, {WM_NCPAINT, 1}};
    for (const auto& m : plain)
    {
        Send(m.first, m.second, 0);
        EXPECT_TRUE(m_wnd.Received(m.first)) << std::hex << m.first;
    }
    Send(WM_NOTIFY, 7, (LPARAM)&nmhdr);
    ::ReleaseDC(m_wnd.m_hWnd, hDC);
    // None of the typed interceptors ran on the sink without typed hooks.
    EXPECT_TRUE(untyped.m_called.empty());
}

// --- re-entrancy -----------------------------------------------------------------------

namespace
{
class CallPreviousSink : public CExtHookSink
{
public:
    std::vector<LRESULT> m_results;
    MSG m_record = {};
    bool InterceptMessage(LRESULT& lResult, HWND hWnd, UINT message, WPARAM& wParam, LPARAM& lParam) override
    {
        if (message != WM_TEST)
            return false;
        // A nested message through the same chain in between must not
        // disturb what the CallPrevious operations see afterwards.
        ::SendMessageA(hWnd, WM_TEST2, 5, 0);
        // Copied right after the nested send returns, to show the framework's record names the
        // outer message again.
        m_record = AfxGetThreadState()->m_lastSentMsg;
        // Each call goes to the window with its own answer: wParam 11 with the original lParam 20,
        // then WM_TEST2 with 9, then WM_TEST with the original 10.
        m_results.push_back(CallPreviousWithParams(wParam + 1, lParam));
        m_results.push_back(CallPreviousWithMessage(WM_TEST2, 9, 0));
        m_results.push_back(CallPreviousForCurrent());
        lResult = 123;
        return true;
    }
};
} // namespace

TEST_F(HookSinkTest, CallPreviousSeesTheOuterMessageAfterANestedOne)
{
    CallPreviousSink sink;
    sink.HookWindow(m_wnd.m_hWnd);
    m_wnd.m_lAnswer = 8;
    EXPECT_EQ(Send(WM_TEST, 10, 20), 123);
    // 11 and 10 from the two WM_TEST calls; 5 from the nested send, then 9.
    EXPECT_EQ(m_trace.ParamsAt("wnd", WM_TEST), (std::vector<WPARAM>{11, 10}));
    EXPECT_EQ(m_trace.ParamsAt("wnd", WM_TEST2), (std::vector<WPARAM>{5, 9}));
    EXPECT_EQ(sink.m_results, (std::vector<LRESULT>{8, 8, 8}));
    EXPECT_EQ(m_wnd.LastReceived(WM_TEST).lParam, 20);
    // The framework's record of the message being sent named the outer
    // message again, and is back as it was once the message is done.
    EXPECT_EQ(sink.m_record.hwnd, m_wnd.m_hWnd);
    EXPECT_EQ(sink.m_record.message, WM_TEST);
    EXPECT_EQ(sink.m_record.wParam, 10u);
    // Once the message is done the framework's record is back to empty.
    EXPECT_EQ(AfxGetThreadState()->m_lastSentMsg.hwnd, (HWND)NULL);

    // Outside a dispatch there is no window to call.
    EXPECT_EQ(sink.CallPreviousForCurrent(), 0);
    EXPECT_EQ(sink.CallPreviousWithParams(1, 2), 0);
}

TEST_F(HookSinkTest, SinksRemovedDuringTheDispatchAreNotCalledAndTheOthersAre)
{
    RecordingSink a(m_trace, "A"), b(m_trace, "B"), c(m_trace, "C");
    int nDestroyed = 0;
    RecordingSink* pD = new RecordingSink(m_trace, "D");
    pD->m_pnDestroyed = &nDestroyed;
    // A takes B off the window, and deletes D; C detaches itself.
    a.m_fnIntercept = [&](LRESULT&, UINT message, WPARAM&, LPARAM&) {
        if (message == WM_TEST)
        {
            b.HookWindow(m_wnd.m_hWnd, true);
            delete pD;
        }
        return false;
    };
    c.m_fnIntercept = [&](LRESULT&, UINT message, WPARAM&, LPARAM&) {
        // C detaches itself, so its own trace entry stays but it gets no after-notification.
        if (message == WM_TEST)
            c.HookWindow(m_wnd.m_hWnd, true);
        return false;
    };
    for (CExtHookSink* pSink : std::initializer_list<CExtHookSink*>{&a, &b, &c, pD})
        pSink->HookWindow(m_wnd.m_hWnd);

    Send(WM_TEST);
    EXPECT_EQ(nDestroyed, 1);
    // D is not self-deleting and was deleted by A; its destructor still has to leave the chain,
    // hence the count of 1.
    EXPECT_EQ(m_trace.Of(WM_TEST), (Names{"A", "C", "wnd", "A-after"}));
}

TEST_F(HookSinkTest, TheLastSinkDetachingInsideItsInterceptorEndsTheChainSafely)
{
    int nDestroyed = 0;
    RecordingSink* pSink = new RecordingSink(m_trace, "S");
    pSink->m_bSelfDeleting = true;
    pSink->m_pnDestroyed = &nDestroyed;
    pSink->m_fnIntercept = [&, pSink](LRESULT&, UINT message, WPARAM&, LPARAM&) {
        if (message == WM_TEST)
            pSink->HookWindow(m_wnd.m_hWnd, true); // deletes it
        return false;
    };
    pSink->HookWindow(m_wnd.m_hWnd);
    m_wnd.m_lAnswer = 3;
    // The window still gets WM_TEST and its answer 3 comes back; the procedure is restored and S
    // gets no after-notification.
    EXPECT_EQ(Send(WM_TEST), 3);
    EXPECT_EQ(nDestroyed, 1);
    EXPECT_EQ(CurrentProc(), m_nOwnProc);
    EXPECT_EQ(m_trace.Of(WM_TEST), (Names{"S", "wnd"}));
}

TEST_F(HookSinkTest, DestroyingTheWindowFromASinkStopsTheRestOfTheDispatch)
{
    RecordingSink a(m_trace, "A"), b(m_trace, "B"), c(m_trace, "C");
    a.m_fnIntercept = [&](LRESULT&, UINT message, WPARAM&, LPARAM&) {
        if (message == WM_TEST)
            ::DestroyWindow(m_wnd.m_hWnd);
        return false;
    };
    a.HookWindow(m_wnd.m_hWnd);
    b.HookWindow(m_wnd.m_hWnd);
    HWND hWnd = m_wnd.m_hWnd;
    Send(WM_TEST);
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_FALSE(HasChain(hWnd));
    // B never sees WM_TEST once A destroys the window, yet both sinks are told of WM_NCDESTROY
    // before the window.
    EXPECT_EQ(m_trace.Of(WM_TEST), (Names{"A"}));
    EXPECT_EQ(m_trace.Of(WM_NCDESTROY), (Names{"A-ncdestroy", "B-ncdestroy", "wnd"}));

    // The same from an after-notification: the sinks after it are not told.
    TestWindow second(m_trace, "second");
    m_trace.Clear();
    // B's after-notification destroys the second window, so C's after-notification never runs.
    b.m_fnAfter = [&](UINT message) {
        if (message == WM_TEST)
            ::DestroyWindow(second.m_hWnd);
    };
    for (RecordingSink* pSink : {&b, &c})
        pSink->HookWindow(second.m_hWnd);
    HWND hSecond = second.m_hWnd;
    ::SendMessageA(hSecond, WM_TEST, 0, 0);
    EXPECT_FALSE(::IsWindow(hSecond));
    EXPECT_EQ(m_trace.Of(WM_TEST), (Names{"B", "C", "second", "B-after"}));
}

TEST_F(HookSinkTest, DetachNotificationsSurviveWhatTheSinkDoesInThem)
{
    // Detaching again from inside the notification is not notified twice.
    RecordingSink a(m_trace, "A");
    // The nested detach is a no-op, so the count stays 1.
    a.m_fnDetached = [&](HWND hWnd) { a.HookWindow(hWnd, true); };
    a.HookWindow(m_wnd.m_hWnd);
    EXPECT_TRUE(a.HookWindow(m_wnd.m_hWnd, true));
    EXPECT_EQ(a.m_nDetached, 1);
    EXPECT_EQ(CurrentProc(), m_nOwnProc);

    // A sink that destroys the window from its detach notification.
    RecordingSink b(m_trace, "B");
    // Destroying the window during its own detach notification must still leave no chain record.
    b.m_fnDetached = [&](HWND hWnd) { ::DestroyWindow(hWnd); };
    b.HookWindow(m_wnd.m_hWnd);
    HWND hWnd = m_wnd.m_hWnd;
    EXPECT_TRUE(b.HookWindow(hWnd, true));
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_FALSE(HasChain(hWnd));
}
