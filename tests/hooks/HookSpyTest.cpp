// Thread hook spies with real input: registration and the hooks it installs,
// the order of spies and handlers, handled events being discarded, and spies
// that register, unregister or delete spies while an event is walked.
#include "HookTestSupport.h"
#include <algorithm>
#include <functional>

namespace
{

// The key is pressed and released through real input in every keyboard test, and a window's own
// procedure sees it after the spies.
const WORD VK_TEST = VK_F8;
typedef std::vector<std::string> Names;

// The test reads the mouse hook's state from slot 0 and the keyboard hook's state from slot 1, as
// the registration test checks.
const CExtHookSpy::SpyHookSlot& MouseSlot()
{
    return g_arrSpyHookSlots[0];
}
const CExtHookSpy::SpyHookSlot& KeyboardSlot()
{
    return g_arrSpyHookSlots[1];
}

// A spy that writes its handler calls into a trace ("A:key", "A:first", ...)
// together with the message it got, and lets a test decide the answers.
// Hooks are copied before they run, so a hook may delete the spy.
class RecordingSpy : public CExtHookSpy
{
public:
    RecordingSpy(Trace& trace, const char* name) : m_trace(trace), m_name(name) {}

    Trace& m_trace;
    std::string m_name;
    std::vector<MSG> m_msgs; // what the specific handlers got
    std::function<bool(const char*, MSG&)> m_fnHandler; // its answer is the handler's answer

    // Each handler call is added to the trace before the answer is decided. Only specific handlers
    // also keep a copy of the MSG, so Last and Got see key, mouse and message-hook events but not
    // the general ones. With no function set, every handler answers false and never handles the
    // event.
    bool Record(const char* handler, MSG& msg, bool bSpecific)
    {
        m_trace.Add(m_name + ":" + handler, msg.message, msg.wParam);
        if (bSpecific)
            m_msgs.push_back(msg);
        if (!m_fnHandler)
            return false;
        // The call runs on a local copy and nothing of the object is touched after it returns, so
        // a handler that deletes its own spy, as in the churn test, still returns its answer.
        auto fn = m_fnHandler;
        return fn(handler, msg);
    }
    // The last recorded message with this code wins. When none matches, a zeroed MSG comes back,
    // which is what Got relies on.
    MSG Last(UINT message) const
    {
        MSG last = {};
        for (const MSG& msg : m_msgs)
            if (msg.message == message)
                last = msg;
        return last;
    }
    bool Got(UINT message) const { return Last(message).message == message; }

    bool SpyAnyFirst(MSG& msg) override { return Record("first", msg, false); }
    bool SpyAnySecond(MSG& msg) override { return Record("second", msg, false); }
    bool SpyAnyLast(MSG& msg) override { return Record("last", msg, false); }
    bool SpyMouseWheel(MSG& msg) override { return Record("wheel", msg, true); }
    bool SpyMouseMove(MSG& msg) override { return Record("move", msg, true); }
    bool SpyMouseClick(MSG& msg) override { return Record("click", msg, true); }
    bool SpyKey(MSG& msg) override { return Record("key", msg, true); }
    bool SpyGetMessage(MSG& msg) override { return Record("getmsg", msg, true); }
    bool SpyCallWndProc(MSG& msg) override { return Record("callwnd", msg, true); }
    bool SpyCallWndProcRet(MSG& msg) override { return Record("callwndret", msg, true); }
};

// A focused, foreground window for real input; every slot is empty before
// and after each test.
class HookSpyTest : public ::testing::Test
{
protected:
    // m_trace is declared before m_wnd, so it exists before the window's constructor takes a
    // reference to it.
    Trace m_trace;
    TestWindow m_wnd{m_trace, "wnd", WS_POPUP | WS_VISIBLE};

    // Asserting empty slots first catches a spy left registered by an earlier test. The activation
    // messages are then pumped and cleared so that each test starts with an empty trace and an
    // empty received list.
    void SetUp() override
    {
        for (const CExtHookSpy::SpyHookSlot& slot : g_arrSpyHookSlots)
            ASSERT_TRUE(slot.m_listSpies.IsEmpty());
        ASSERT_TRUE(MakeActive(m_wnd.m_hWnd));
        PumpPending();
        m_trace.Clear();
        m_wnd.m_received.clear();
    }
    // Test-body locals are destroyed before TearDown runs, so their destructors must have removed
    // every spy and unhooked every slot by now.
    void TearDown() override
    {
        PumpPending();
        for (const CExtHookSpy::SpyHookSlot& slot : g_arrSpyHookSlots)
        {
            EXPECT_TRUE(slot.m_listSpies.IsEmpty());
            EXPECT_EQ(slot.m_hHook, (HHOOK)NULL);
        }
    }

    // Presses and releases the test key and pumps until the release has been
    // through the queue.
    bool PressTestKey()
    {
        // Clearing the trace first leaves only this press in it, which is why the tests can
        // compare whole name lists after each press.
        m_trace.Clear();
        PressKey(VK_TEST);
        // The posted marker is what the pump waits for. The result is false when PumpUntil gives
        // up before the window receives it.
        PostMessageA(m_wnd.m_hWnd, TestWindow::WM_TEST2, 0, 0);
        return PumpUntil([&]() { return m_wnd.Received(TestWindow::WM_TEST2); });
    }
    std::vector<std::string> KeyDownTrace() const { return m_trace.Of(WM_KEYDOWN); }
};

} // namespace

// Registration bits add up, while the per-slot list and hook only change when the first hook bit
// of a slot arrives or its last one leaves.
TEST_F(HookSpyTest, RegistrationAddsBitsAndInstallsOneHookPerSlot)
{
    Trace trace;
    RecordingSpy spy(trace, "S");
    // A general bit alone, with no hook bit, returns 0 and leaves the spy unregistered.
    EXPECT_EQ(spy.RegisterSpy(CExtHookSpy::SPYF_ANY_LAST), 0u); // no hook bit: nothing at all
    EXPECT_FALSE(spy.IsSpyRegistered());

    EXPECT_EQ(spy.RegisterSpy(CExtHookSpy::SPYF_MOUSE_MOVE), (DWORD)CExtHookSpy::SPYF_MOUSE_MOVE);
    const HHOOK hMouseHook = MouseSlot().m_hHook;
    EXPECT_NE(hMouseHook, (HHOOK)NULL);
    // The second call returns the union with the earlier move bit, and the spy is still a single
    // entry in the mouse slot's list.
    EXPECT_EQ(spy.RegisterSpy(CExtHookSpy::SPYF_MOUSE_CLICK | CExtHookSpy::SPYF_ANY_FIRST),
              (DWORD)(CExtHookSpy::SPYF_MOUSE_MOVE | CExtHookSpy::SPYF_MOUSE_CLICK | CExtHookSpy::SPYF_ANY_FIRST));
    EXPECT_EQ(MouseSlot().m_hHook, hMouseHook);
    EXPECT_EQ(MouseSlot().m_listSpies.GetCount(), 1);
    EXPECT_EQ(KeyboardSlot().m_hHook, (HHOOK)NULL);

    // Removing one of two mouse bits keeps the slot, its hook and the spy's entry, and returns the
    // bits that remain.
    EXPECT_EQ(spy.UnregisterSpy(CExtHookSpy::SPYF_MOUSE_MOVE),
              (DWORD)(CExtHookSpy::SPYF_MOUSE_CLICK | CExtHookSpy::SPYF_ANY_FIRST));
    EXPECT_EQ(MouseSlot().m_listSpies.GetCount(), 1);
    EXPECT_TRUE(spy.IsSpyRegistered());
    // UnregisterSpy(0) removes nothing and reports the current flags.
    EXPECT_EQ(spy.UnregisterSpy(0), spy.m_dwSpyFlags);

    // The last hook bit gone, the general bits named go too.
    EXPECT_EQ(spy.UnregisterSpy(CExtHookSpy::SPYF_MOUSE_CLICK | CExtHookSpy::SPYF_ANY_FIRST), 0u);
    EXPECT_TRUE(MouseSlot().m_listSpies.IsEmpty());
    EXPECT_EQ(MouseSlot().m_hHook, (HHOOK)NULL);
    EXPECT_FALSE(spy.IsSpyRegistered());

    // Registering with 0 unregisters from everything; so does the destructor.
    spy.RegisterSpy(CExtHookSpy::SPYF_KEYBOARD | CExtHookSpy::SPYF_GET_MESSAGE);
    EXPECT_NE(KeyboardSlot().m_hHook, (HHOOK)NULL);
    EXPECT_EQ(spy.RegisterSpy(0), 0u);
    EXPECT_FALSE(spy.IsSpyRegistered());
    {
        // A spy registered through its constructor, with SPYF_CALL_WND_PROC among its bits,
        // installs the hook the test reads from slot 4. Leaving the block destroys it, and the
        // hook must be gone.
        CExtHookSpy byConstructor(CExtHookSpy::SPYF_KEYBOARD | CExtHookSpy::SPYF_CALL_WND_PROC);
        EXPECT_TRUE(byConstructor.IsSpyRegistered());
        EXPECT_NE(g_arrSpyHookSlots[4].m_hHook, (HHOOK)NULL);
    }
    EXPECT_EQ(g_arrSpyHookSlots[4].m_hHook, (HHOOK)NULL);
}

TEST_F(HookSpyTest, KeystrokesGoToSpiesInListOrderAndAHandledOneIsDiscarded)
{
    RecordingSpy a(m_trace, "A"), b(m_trace, "B");
    a.RegisterSpy(CExtHookSpy::SPYF_KEYBOARD);
    // The second argument puts b at the head of the list, so b runs before a even though a
    // registered first.
    b.RegisterSpy(CExtHookSpy::SPYF_KEYBOARD, true);
    EXPECT_EQ(KeyboardSlot().m_listSpies.GetCount(), 2);

    ASSERT_TRUE(PressTestKey());
    EXPECT_EQ(KeyDownTrace(), (Names{"B:key", "A:key", "wnd"}));
    EXPECT_EQ(m_trace.Of(WM_KEYUP), (Names{"B:key", "A:key", "wnd"}));

    // A handled key-down stops the walk at B, so neither A nor the window sees it. The key-up is
    // not handled and still reaches all three.
    b.m_fnHandler = [](const char*, MSG& msg) { return msg.message == WM_KEYDOWN; };
    ASSERT_TRUE(PressTestKey());
    EXPECT_EQ(KeyDownTrace(), (Names{"B:key"}));
    EXPECT_EQ(m_trace.Of(WM_KEYUP), (Names{"B:key", "A:key", "wnd"}));
}

TEST_F(HookSpyTest, KeyEventsCarryTheFocusWindowAndTheTransitionAsKeyUp)
{
    // The child has the focus inside the active popup, so key messages are addressed to the child,
    // not to the popup.
    TestWindow child(m_trace, "child", WS_CHILD | WS_VISIBLE, m_wnd.m_hWnd, {10, 10, 60, 40});
    ASSERT_TRUE(MakeActive(m_wnd.m_hWnd, child.m_hWnd));
    RecordingSpy spy(m_trace, "S");
    spy.RegisterSpy(CExtHookSpy::SPYF_KEYBOARD);

    ASSERT_TRUE(PressTestKey());
    const MSG down = spy.Last(WM_KEYDOWN);
    const MSG up = spy.Last(WM_KEYUP);
    EXPECT_EQ(down.hwnd, child.m_hWnd);
    EXPECT_EQ(down.wParam, (WPARAM)VK_TEST);
    // The low word of lParam is the repeat count, 1 for a single press. KF_UP in the high word is
    // clear for the press and set for the release.
    EXPECT_EQ(LOWORD(down.lParam), 1);
    EXPECT_EQ(HIWORD(down.lParam) & KF_UP, 0);
    EXPECT_EQ(up.message, (UINT)WM_KEYUP);
    EXPECT_EQ(up.hwnd, child.m_hWnd);
    EXPECT_EQ(up.wParam, (WPARAM)VK_TEST);
    EXPECT_NE(HIWORD(up.lParam) & KF_UP, 0);
    EXPECT_TRUE(child.Received(WM_KEYUP));
}

// The order is first, second, the specific handler, then last. Whichever handler handles the event
// ends the walk there, and the window never sees the event.
TEST_F(HookSpyTest, GeneralHandlersSurroundTheSpecificOneAndAnyOfThemCanHandle)
{
    RecordingSpy spy(m_trace, "S");
    spy.RegisterSpy(CExtHookSpy::SPYF_KEYBOARD | CExtHookSpy::SPYF_ANY_FIRST | CExtHookSpy::SPYF_ANY_SECOND |
                    CExtHookSpy::SPYF_ANY_LAST);
    ASSERT_TRUE(PressTestKey());
    EXPECT_EQ(KeyDownTrace(), (Names{"S:first", "S:second", "S:key", "S:last", "wnd"}));

    struct Case
    {
        const char* handles;
        Names seen;
    };
    // Each case names the handler that answers true for the key-down, and lists the names traced
    // up to and including it.
    const Case cases[] = {
        {"first", {"S:first"}},
        {"second", {"S:first", "S:second"}},
        {"key", {"S:first", "S:second", "S:key"}},
        {"last", {"S:first", "S:second", "S:key", "S:last"}},
    };
    for (const Case& c : cases)
    {
        spy.m_fnHandler = [&](const char* handler, MSG& msg) {
            return msg.message == WM_KEYDOWN && std::string(handler) == c.handles;
        };
        ASSERT_TRUE(PressTestKey());
        EXPECT_EQ(KeyDownTrace(), c.seen) << c.handles;
    }
}

// A leaves in SpyAnyFirst, so neither its key handler nor its SpyAnyLast runs for that key-down.
// The key-up already walks a list without A.
TEST_F(HookSpyTest, ASpyThatUnregistersInSpyAnyFirstGetsNothingMoreOfTheEvent)
{
    RecordingSpy a(m_trace, "A"), b(m_trace, "B");
    a.RegisterSpy(CExtHookSpy::SPYF_KEYBOARD | CExtHookSpy::SPYF_ANY_FIRST | CExtHookSpy::SPYF_ANY_LAST);
    b.RegisterSpy(CExtHookSpy::SPYF_KEYBOARD);
    a.m_fnHandler = [&](const char* handler, MSG& msg) {
        if (msg.message == WM_KEYDOWN && std::string(handler) == "first")
            a.UnregisterSpy();
        return false;
    };
    ASSERT_TRUE(PressTestKey());
    EXPECT_EQ(KeyDownTrace(), (Names{"A:first", "B:key", "wnd"}));
    EXPECT_FALSE(a.IsSpyRegistered());
    EXPECT_EQ(m_trace.Of(WM_KEYUP), (Names{"B:key", "wnd"}));
}

// The expected trace A, B, A, B, C shows the walk starting again at the head once c joins at the
// tail. A and B each see the key-down twice.
TEST_F(HookSpyTest, ARegistrationDuringAWalkRestartsItFromTheHead)
{
    RecordingSpy a(m_trace, "A"), b(m_trace, "B"), c(m_trace, "C");
    a.RegisterSpy(CExtHookSpy::SPYF_KEYBOARD);
    b.RegisterSpy(CExtHookSpy::SPYF_KEYBOARD);
    // The IsSpyRegistered guard registers c only once, so the walk restarts a single time.
    b.m_fnHandler = [&](const char*, MSG& msg) {
        if (msg.message == WM_KEYDOWN && !c.IsSpyRegistered())
            c.RegisterSpy(CExtHookSpy::SPYF_KEYBOARD);
        return false;
    };
    ASSERT_TRUE(PressTestKey());
    EXPECT_EQ(KeyDownTrace(), (Names{"A:key", "B:key", "A:key", "B:key", "C:key", "wnd"}));
}

TEST_F(HookSpyTest, SpiesDeletedOrChurningDuringAWalkAreHandledSafely)
{
    // A spy deleting itself from its handler, and one deleting the spy after it.
    RecordingSpy* pA = new RecordingSpy(m_trace, "A");
    RecordingSpy* pB = new RecordingSpy(m_trace, "B");
    RecordingSpy c(m_trace, "C");
    pA->RegisterSpy(CExtHookSpy::SPYF_KEYBOARD | CExtHookSpy::SPYF_ANY_LAST);
    pB->RegisterSpy(CExtHookSpy::SPYF_KEYBOARD);
    c.RegisterSpy(CExtHookSpy::SPYF_KEYBOARD);
    // A deletes B, the spy after it, and then itself. The expected trace skips both B and A's
    // SpyAnyLast, and C still gets the key-down.
    pA->m_fnHandler = [&](const char*, MSG& msg) {
        if (msg.message == WM_KEYDOWN)
        {
            delete pB;
            delete pA;
        }
        return false;
    };
    ASSERT_TRUE(PressTestKey());
    EXPECT_EQ(KeyDownTrace(), (Names{"A:key", "C:key", "wnd"}));

    // A spy that leaves and rejoins on every call keeps restarting the walk;
    // the walk gives up instead of running forever.
    c.m_fnHandler = [&](const char*, MSG& msg) {
        if (msg.message == WM_KEYDOWN)
        {
            c.UnregisterSpy();
            c.RegisterSpy(CExtHookSpy::SPYF_KEYBOARD);
        }
        return false;
    };
    ASSERT_TRUE(PressTestKey());
    EXPECT_GT(KeyDownTrace().size(), 2u);
    EXPECT_EQ(KeyDownTrace().back(), "wnd");
}

TEST_F(HookSpyTest, OneMouseHookServesMovesClicksAndTheWheel)
{
    RecordingSpy spy(m_trace, "S");
    // With client points set, the spy expects mouse points as client coordinates of the window
    // under the cursor.
    spy.m_bClientPoints = true;
    spy.RegisterSpy(CExtHookSpy::SPYF_MOUSE_MOVE);
    spy.RegisterSpy(CExtHookSpy::SPYF_MOUSE_CLICK);
    spy.RegisterSpy(CExtHookSpy::SPYF_MOUSE_WHEEL);
    EXPECT_EQ(MouseSlot().m_listSpies.GetCount(), 1);

    // The expected point comes from where the cursor actually is after the move, not from
    // ptTarget.
    POINT ptTarget = ClientCentreOnScreen(m_wnd.m_hWnd);
    MoveMouseTo(ptTarget);
    ASSERT_TRUE(PumpUntil([&]() { return spy.Got(WM_MOUSEMOVE) && m_wnd.Received(WM_MOUSEMOVE); }));
    POINT ptCursor = {};
    ::GetCursorPos(&ptCursor);
    POINT ptClient = ptCursor;
    ::ScreenToClient(m_wnd.m_hWnd, &ptClient);
    MSG move = spy.Last(WM_MOUSEMOVE);
    EXPECT_EQ(move.hwnd, m_wnd.m_hWnd);
    EXPECT_EQ(move.lParam, MAKELPARAM(ptClient.x, ptClient.y));

    // A client point given in client coordinates, as the spy asked.
    SendMouseButton(MOUSEEVENTF_LEFTDOWN);
    SendMouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&]() { return m_wnd.Received(WM_LBUTTONUP); }));
    MSG click = spy.Last(WM_LBUTTONDOWN);
    EXPECT_EQ(click.hwnd, m_wnd.m_hWnd);
    EXPECT_EQ(click.lParam, MAKELPARAM(ptClient.x, ptClient.y));
    EXPECT_TRUE(spy.Got(WM_LBUTTONUP));
    EXPECT_TRUE(m_wnd.Received(WM_LBUTTONDOWN));

    // Without client points the click arrives as it happened on the screen;
    // a handled click never reaches the window.
    spy.m_bClientPoints = false;
    // This handler handles only the right-button press. The release is unhandled and still reaches
    // the window, which is what the pump waits for.
    spy.m_fnHandler = [](const char*, MSG& msg) { return msg.message == WM_RBUTTONDOWN; };
    m_wnd.m_received.clear();
    SendMouseButton(MOUSEEVENTF_RIGHTDOWN);
    SendMouseButton(MOUSEEVENTF_RIGHTUP);
    ASSERT_TRUE(PumpUntil([&]() { return m_wnd.Received(WM_RBUTTONUP); }));
    // Without client points, the point is the cursor's screen position, here the same ptCursor
    // taken earlier.
    EXPECT_EQ(spy.Last(WM_RBUTTONDOWN).lParam, MAKELPARAM(ptCursor.x, ptCursor.y));
    EXPECT_FALSE(m_wnd.Received(WM_RBUTTONDOWN));

    // The wheel: delta in the high word, the low word cleared.
    SendWheel(-WHEEL_DELTA);
    ASSERT_TRUE(PumpUntil([&]() { return spy.Got(WM_MOUSEWHEEL); }));
    MSG wheel = spy.Last(WM_MOUSEWHEEL);
    // WHEEL_DELTA is one notch, so -WHEEL_DELTA is one notch toward the user.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel.wParam), -WHEEL_DELTA);
    EXPECT_EQ(LOWORD(wheel.wParam), 0);
    EXPECT_EQ(wheel.lParam, MAKELPARAM(ptCursor.x, ptCursor.y));

    // Events the spy did not ask for do not reach it.
    spy.UnregisterSpy(CExtHookSpy::SPYF_MOUSE_MOVE);
    spy.m_msgs.clear();
    MoveMouseTo({ptTarget.x + 5, ptTarget.y + 5});
    // The posted marker plus PumpPending let the move be pumped before the check, so a missing
    // WM_MOUSEMOVE means the spy was not called, not that the move was still queued.
    PostMessageA(m_wnd.m_hWnd, TestWindow::WM_TEST2, 0, 0);
    m_wnd.m_received.clear();
    ASSERT_TRUE(PumpUntil([&]() { return m_wnd.Received(TestWindow::WM_TEST2); }));
    PumpPending();
    EXPECT_FALSE(spy.Got(WM_MOUSEMOVE));
}

namespace
{
// Message codes that the other hook saw being removed from the queue.
std::vector<UINT> s_seenByOtherHook;

LRESULT CALLBACK OtherGetMessageHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    // Only messages being removed are counted, so a peek that leaves a message queued adds
    // nothing.
    if (nCode == HC_ACTION && wParam == PM_REMOVE)
        s_seenByOtherHook.push_back(((MSG*)lParam)->message);
    return ::CallNextHookEx(NULL, nCode, wParam, lParam);
}
} // namespace

TEST_F(HookSpyTest, AHandledQueueMessageSkipsTheNextHookAndIsRetrievedAsChanged)
{
    // A hook of someone else, installed before the spy's, so called after it.
    s_seenByOtherHook.clear();
    // Installed before the spy's hook. A hook installed later on the same thread is called
    // earlier, so the spy's hook runs before this one.
    HHOOK hOther = ::SetWindowsHookExA(WH_GETMESSAGE, OtherGetMessageHook, NULL, ::GetCurrentThreadId());
    ASSERT_NE(hOther, (HHOOK)NULL);

    RecordingSpy spy(m_trace, "S");
    spy.RegisterSpy(CExtHookSpy::SPYF_GET_MESSAGE);
    // The spy handles WM_TEST and rewrites its wParam from 1 to 2. The window still gets it with
    // wParam 2, while the other hook never sees WM_TEST and sees WM_TEST2 once.
    spy.m_fnHandler = [](const char*, MSG& msg) {
        if (msg.message != TestWindow::WM_TEST)
            return false;
        msg.wParam = 2;
        return true;
    };
    const UINT WM_TEST = TestWindow::WM_TEST;
    ::PostMessageA(m_wnd.m_hWnd, WM_TEST, 1, 0);
    ::PostMessageA(m_wnd.m_hWnd, TestWindow::WM_TEST2, 1, 0);
    ASSERT_TRUE(PumpUntil([&]() { return m_wnd.Received(TestWindow::WM_TEST2); }));
    EXPECT_EQ(m_wnd.LastReceived(WM_TEST).wParam, 2u);
    EXPECT_EQ(std::count(s_seenByOtherHook.begin(), s_seenByOtherHook.end(), WM_TEST), 0);
    EXPECT_EQ(std::count(s_seenByOtherHook.begin(), s_seenByOtherHook.end(), (UINT)TestWindow::WM_TEST2), 1);
    EXPECT_EQ(m_trace.Of(WM_TEST), (Names{"S:getmsg", "wnd"}));
    spy.UnregisterSpy();
    ::UnhookWindowsHookEx(hOther);
}

TEST_F(HookSpyTest, SentMessagesReachTheCallWindowProcedureSpiesBeforeAndAfter)
{
    RecordingSpy spy(m_trace, "S");
    spy.RegisterSpy(CExtHookSpy::SPYF_CALL_WND_PROC | CExtHookSpy::SPYF_CALL_WND_PROC_RET);
    // Handling does not stop a sent message: the next hooks and the window
    // still get it.
    spy.m_fnHandler = [](const char*, MSG&) { return true; };
    ::SendMessageA(m_wnd.m_hWnd, TestWindow::WM_TEST, 7, 8);
    EXPECT_EQ(m_trace.Of(TestWindow::WM_TEST), (Names{"S:callwnd", "wnd", "S:callwndret"}));
    // Each recorded WM_TEST copy, before and after the procedure, carries the window and the
    // parameters 7 and 8.
    for (const MSG& msg : spy.m_msgs)
    {
        if (msg.message != TestWindow::WM_TEST)
            continue;
        EXPECT_EQ(msg.hwnd, m_wnd.m_hWnd);
        EXPECT_EQ(msg.wParam, 7u);
        EXPECT_EQ(msg.lParam, 8);
    }
}
