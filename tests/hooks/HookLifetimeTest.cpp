// Hook sinks whose lives end while they are still at work, chains on windows
// that other parties subclass too, sinks that throw, and hooks the system
// refuses to install.
#include "HookTestSupport.h"
#include "Framework.h"
#include <stdexcept>

namespace
{

const UINT WM_TEST = TestWindow::WM_TEST;
typedef std::vector<std::string> Names;

std::vector<std::string> g_events;

// A self-deleting sink that notes its deletion in g_events and lets a test
// decide what it does with m_nWatch; after the test's code it reads its own
// members again to note that it is back ("S-intercept-done"), which must
// happen before it is deleted.
class DoomedSink : public CExtHookSink
{
public:
    explicit DoomedSink(const char* name, UINT nWatch = 0) : m_name(name), m_nWatch(nWatch) {}
    ~DoomedSink() override { g_events.push_back(m_name + "-deleted"); }
    bool IsSelfDeleting() const override { return true; }

    std::string m_name;
    UINT m_nWatch;
    std::function<bool(LRESULT&, HWND)> m_fnIntercept;
    std::function<void(HWND)> m_fnDetached;

    bool InterceptMessage(LRESULT& lResult, HWND hWnd, UINT message, WPARAM&, LPARAM&) override
    {
        if (message != m_nWatch || !m_fnIntercept)
            return false;
        auto fn = m_fnIntercept;
        const bool bHandled = fn(lResult, hWnd);
        g_events.push_back(m_name + "-intercept-done");
        return bHandled;
    }
    void OnSinkDetached(HWND hWnd) override
    {
        g_events.push_back(m_name + "-detached");
        if (m_fnDetached)
        {
            auto fn = m_fnDetached;
            fn(hWnd);
        }
        g_events.push_back(m_name + "-detach-done");
    }
};

} // namespace

TEST(HookSinkLifetime, ASelfDeletingSinkEndedWhileOnTheStackIsDeletedWhenItIsDone)
{
    // The sink passes WM_CLOSE to the previous procedure, which destroys the
    // window, whose WM_NCDESTROY ends the chain, which lets go of the sink.
    g_events.clear();
    Trace trace;
    TestWindow wnd(trace);
    DoomedSink* pSink = new DoomedSink("S", WM_CLOSE);
    pSink->m_fnIntercept = [pSink](LRESULT& lResult, HWND) {
        lResult = pSink->CallPreviousForCurrent();
        return true;
    };
    ASSERT_TRUE(pSink->HookWindow(wnd.m_hWnd));
    HWND hWnd = wnd.m_hWnd;
    ::SendMessageA(hWnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_TRUE(wnd.Received(WM_CLOSE));
    EXPECT_EQ(g_events, (Names{"S-intercept-done", "S-deleted"}));
    EXPECT_EQ(g_mapHookChains.PLookup(hWnd), nullptr);
}

TEST(HookSinkLifetime, ASinkDetachingItselfInsideItsCallbacksIsDeletedAfterThem)
{
    // From its interceptor.
    g_events.clear();
    Trace trace;
    TestWindow wnd(trace);
    const LONG_PTR nOwnProc = ::GetWindowLongPtrA(wnd.m_hWnd, GWLP_WNDPROC);
    DoomedSink* pSink = new DoomedSink("S", WM_TEST);
    pSink->m_fnIntercept = [pSink](LRESULT&, HWND hWnd) {
        pSink->HookWindow(hWnd, true);
        return false;
    };
    ASSERT_TRUE(pSink->HookWindow(wnd.m_hWnd));
    ::SendMessageA(wnd.m_hWnd, WM_TEST, 0, 0);
    EXPECT_EQ(g_events, (Names{"S-detached", "S-detach-done", "S-intercept-done", "S-deleted"}));
    EXPECT_TRUE(wnd.Received(WM_TEST));
    EXPECT_EQ(::GetWindowLongPtrA(wnd.m_hWnd, GWLP_WNDPROC), nOwnProc);

    // From its detach notification, by destroying the window there: the
    // chain ends inside the notification.
    g_events.clear();
    pSink = new DoomedSink("T");
    pSink->m_fnDetached = [](HWND hWnd) { ::DestroyWindow(hWnd); };
    ASSERT_TRUE(pSink->HookWindow(wnd.m_hWnd));
    HWND hWnd = wnd.m_hWnd;
    EXPECT_TRUE(pSink->HookWindow(hWnd, true));
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(g_events, (Names{"T-detached", "T-detach-done", "T-deleted"}));
}

// ---------------------------------------------------------------------------
// Other parties subclassing the hooked window

namespace
{
// A third party's subclassing: records the messages it sees and passes them
// to the procedure it replaced.
struct ThirdParty
{
    static ThirdParty* s_pCurrent;
    HWND m_hWnd = NULL;
    WNDPROC m_pfnOld = NULL;
    int m_nSeen = 0;

    void Subclass(HWND hWnd)
    {
        m_hWnd = hWnd;
        s_pCurrent = this;
        m_pfnOld = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)&Proc);
    }
    void Unsubclass() { ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnOld); }
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_TEST)
            ++s_pCurrent->m_nSeen;
        return ::CallWindowProcA(s_pCurrent->m_pfnOld, hWnd, message, wParam, lParam);
    }
};
ThirdParty* ThirdParty::s_pCurrent = NULL;

class CCountingWnd : public CWnd
{
public:
    int m_nSeen = 0;
    LRESULT OnTest(WPARAM, LPARAM)
    {
        ++m_nSeen;
        return 7;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingWnd, CWnd)
    ON_MESSAGE(TestWindow::WM_TEST, OnTest)
END_MESSAGE_MAP()

class PassingSink : public CExtHookSink
{
public:
    int m_nSeen = 0;
    bool InterceptMessage(LRESULT&, HWND, UINT message, WPARAM&, LPARAM&) override
    {
        if (message == WM_TEST)
            ++m_nSeen;
        return false;
    }
};
} // namespace

TEST(HookSinkChains, AFrameworkWindowSubclassedByAThirdPartyAfterTheHookKeepsEveryone)
{
    CCountingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, NULL, "hooked", WS_POPUP, 0, 0, 50, 50, NULL, NULL));
    const HWND hWnd = wnd.m_hWnd;
    PassingSink sink;
    ASSERT_TRUE(sink.HookWindow(hWnd));
    ThirdParty third;
    third.Subclass(hWnd);
    EXPECT_EQ(7, ::SendMessageA(hWnd, WM_TEST, 0, 0));
    EXPECT_EQ(1, sink.m_nSeen);

    // The last detach cannot unhook without cutting the third party off:
    // the emptied chain keeps forwarding.
    EXPECT_TRUE(sink.HookWindow(hWnd, true));
    EXPECT_EQ((LONG_PTR)&ThirdParty::Proc, ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
    EXPECT_EQ(7, ::SendMessageA(hWnd, WM_TEST, 0, 0));
    EXPECT_EQ(2, third.m_nSeen);
    EXPECT_EQ(2, wnd.m_nSeen);
    EXPECT_EQ(1, sink.m_nSeen);

    // The third party leaves, putting the hook procedure back: it forwards.
    third.Unsubclass();
    EXPECT_EQ(7, ::SendMessageA(hWnd, WM_TEST, 0, 0));
    EXPECT_EQ(3, wnd.m_nSeen);

    // Now the hook is on top again: the next last detach unhooks.
    ASSERT_TRUE(sink.HookWindow(hWnd));
    EXPECT_EQ(7, ::SendMessageA(hWnd, WM_TEST, 0, 0));
    EXPECT_EQ(2, sink.m_nSeen);
    EXPECT_TRUE(sink.HookWindow(hWnd, true));
    EXPECT_EQ((LONG_PTR)&AfxWndProc, ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
    EXPECT_EQ(g_mapHookChains.PLookup(hWnd), nullptr);
    EXPECT_EQ(7, ::SendMessageA(hWnd, WM_TEST, 0, 0));
    EXPECT_EQ(5, wnd.m_nSeen);
    wnd.DestroyWindow();
    EXPECT_EQ(g_mapHookChains.PLookup(hWnd), nullptr);
}

TEST(HookSinkChains, AThirdPartySubclassingBeforeTheHookGetsItsProcedureBack)
{
    CCountingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, NULL, "hooked", WS_POPUP, 0, 0, 50, 50, NULL, NULL));
    const HWND hWnd = wnd.m_hWnd;
    ThirdParty third;
    third.Subclass(hWnd);
    PassingSink sink;
    ASSERT_TRUE(sink.HookWindow(hWnd));
    EXPECT_EQ(7, ::SendMessageA(hWnd, WM_TEST, 0, 0));
    EXPECT_TRUE(sink.HookWindow(hWnd, true));
    EXPECT_EQ((LONG_PTR)&ThirdParty::Proc, ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
    EXPECT_EQ(7, ::SendMessageA(hWnd, WM_TEST, 0, 0));
    EXPECT_EQ(1, sink.m_nSeen);
    EXPECT_EQ(2, third.m_nSeen);
    EXPECT_EQ(2, wnd.m_nSeen);
    third.Unsubclass();
    EXPECT_EQ((LONG_PTR)&AfxWndProc, ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
    wnd.DestroyWindow();
}

TEST(HookSinkChains, AChainCutOffByUnsubclassWindowDoesNotOutliveItsWindow)
{
    g_events.clear();
    Trace trace;
    TestWindow wnd(trace);
    const HWND hWnd = wnd.m_hWnd;
    CWnd framework;
    ASSERT_TRUE(framework.SubclassWindow(hWnd));
    DoomedSink* pSink = new DoomedSink("S");
    ASSERT_TRUE(pSink->HookWindow(hWnd));
    // The framework object leaves, writing back what it replaced: the hook
    // procedure is no longer among the window's procedures.
    framework.UnsubclassWindow();
    ::DestroyWindow(hWnd);
    wnd.m_hWnd = NULL;
    EXPECT_TRUE(g_events.empty());

    // The next attach anywhere finds the record of the window that is gone
    // and ends it, its self-deleting sink included.
    TestWindow other(trace, "other");
    PassingSink sink;
    ASSERT_TRUE(sink.HookWindow(other.m_hWnd));
    EXPECT_EQ(g_mapHookChains.PLookup(hWnd), nullptr);
    EXPECT_EQ(g_events, Names{"S-deleted"});
    ::SendMessageA(other.m_hWnd, WM_TEST, 0, 0);
    EXPECT_EQ(1, sink.m_nSeen);
}

TEST(HookSinkChains, AHookProcedureLeftWithoutAChainGivesTheDefaultProcessing)
{
    // A party that kept the hook procedure as its previous one after the
    // chain ended passes messages on to it: they get the default
    // processing, not a blanket 0.
    Trace trace;
    TestWindow wnd(trace);
    PassingSink sink;
    ASSERT_TRUE(sink.HookWindow(wnd.m_hWnd));
    const WNDPROC pfnHook = (WNDPROC)::GetWindowLongPtrA(wnd.m_hWnd, GWLP_WNDPROC);
    ASSERT_TRUE(sink.HookWindow(wnd.m_hWnd, true));
    ::SetWindowTextA(wnd.m_hWnd, "some text");
    EXPECT_EQ(9, ::CallWindowProcA(pfnHook, wnd.m_hWnd, WM_GETTEXTLENGTH, 0, 0));
}

// ---------------------------------------------------------------------------
// Sinks that throw

namespace
{
class ThrowingSink : public CExtHookSink
{
public:
    bool m_bThrowOnDetach = false;
    bool m_bSelfDeleting = false;
    int* m_pnDeleted = nullptr;
    int m_nDetached = 0;
    ~ThrowingSink() override
    {
        if (m_pnDeleted != nullptr)
            ++*m_pnDeleted;
    }
    bool IsSelfDeleting() const override { return m_bSelfDeleting; }
    bool InterceptMessage(LRESULT&, HWND hWnd, UINT message, WPARAM&, LPARAM&) override
    {
        if (message != WM_TEST)
            return false;
        HookWindow(hWnd, true); // a self-deleting sink waits for the frame
        throw std::runtime_error("sink failed");
    }
    void OnSinkDetached(HWND) override
    {
        ++m_nDetached;
        if (m_bThrowOnDetach)
            throw std::runtime_error("detach failed");
    }
};
} // namespace

TEST(HookSinkLifetime, ASinkThatThrowsLeavesNoRecordPointingAtItsFrames)
{
    // The hook procedure is called directly, so the exception does not have
    // to cross the system's frames.
    Trace trace;
    TestWindow wnd(trace);
    int nDeleted = 0;
    ThrowingSink* pSink = new ThrowingSink;
    pSink->m_bSelfDeleting = true;
    pSink->m_pnDeleted = &nDeleted;
    ASSERT_TRUE(pSink->HookWindow(wnd.m_hWnd));
    const WNDPROC pfnHook = (WNDPROC)::GetWindowLongPtrA(wnd.m_hWnd, GWLP_WNDPROC);
    EXPECT_THROW(pfnHook(wnd.m_hWnd, WM_TEST, 1, 2), std::runtime_error);
    EXPECT_EQ(1, nDeleted);
    EXPECT_EQ(AfxGetThreadState()->m_lastSentMsg.hwnd, (HWND)NULL);
    EXPECT_EQ(AfxGetThreadState()->m_lastSentMsg.message, 0u);
    // Outside a dispatch there is nothing to call.
    PassingSink probe;
    EXPECT_EQ(0, probe.CallPreviousForCurrent());

    // A detach notification that throws: the next detach of the same sink
    // from the same window is notified again and takes effect.
    ThrowingSink sink;
    sink.m_bThrowOnDetach = true;
    ASSERT_TRUE(sink.HookWindow(wnd.m_hWnd));
    EXPECT_THROW(sink.HookWindow(wnd.m_hWnd, true), std::runtime_error);
    sink.m_bThrowOnDetach = false;
    EXPECT_TRUE(sink.HookWindow(wnd.m_hWnd, true));
    EXPECT_EQ(2, sink.m_nDetached);
    EXPECT_FALSE(sink.IsWindowHooked(wnd.m_hWnd));
}

// ---------------------------------------------------------------------------
// Hooks the system refuses

TEST(HookSpyInstall, AHookTheSystemRefusesIsReportedAndLeavesNothingRegistered)
{
    // The system message filter is installed for the whole desktop only,
    // never for one thread.
    CExtHookSpy spy;
    EXPECT_EQ(0u, spy.RegisterSpy(CExtHookSpy::SPYF_SYS_MSG_FILTER | CExtHookSpy::SPYF_ANY_FIRST));
    EXPECT_FALSE(spy.IsSpyRegistered());
    EXPECT_EQ(0u, spy.m_dwSpyFlags);
    const CExtHookSpy::SpyHookSlot& slot = g_arrSpyHookSlots[3];
    EXPECT_EQ(nullptr, slot.m_hHook);
    EXPECT_TRUE(slot.m_listSpies.IsEmpty());

    // With another event: that one is registered, the refused one is not.
    EXPECT_EQ((DWORD)(CExtHookSpy::SPYF_KEYBOARD | CExtHookSpy::SPYF_ANY_LAST),
              spy.RegisterSpy(CExtHookSpy::SPYF_SYS_MSG_FILTER | CExtHookSpy::SPYF_KEYBOARD |
                              CExtHookSpy::SPYF_ANY_LAST));
    EXPECT_TRUE(spy.IsSpyRegistered());
    EXPECT_NE(nullptr, g_arrSpyHookSlots[1].m_hHook);
    EXPECT_TRUE(slot.m_listSpies.IsEmpty());
    EXPECT_EQ(0u, spy.UnregisterSpy(CExtHookSpy::SPYF_ALL));
    EXPECT_EQ(nullptr, g_arrSpyHookSlots[1].m_hHook);
}
