/*
 * Runs this thread's message loop for tests: one shared loop drains the queue, tests the condition
 * and waits up to 10 ms for new input until the timeout passes. The two pumps differ only in
 * whether each message is first offered to AfxPreTranslateMessage; PumpPending drains without any
 * condition.
 */
#include "Pump.h"
#include "Framework.h"

static void stat_DispatchQueued()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

static void stat_DispatchQueuedTranslated()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
    {
        // Thread messages without a window skip pre-translation; a message the framework consumes
        // is neither translated nor dispatched.
        if (msg.hwnd != NULL && AfxPreTranslateMessage(&msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

static bool stat_PumpUntil(void (*pfnDispatch)(), const std::function<bool()>& cond, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    for (;;)
    {
        pfnDispatch();
        // The condition is tested after each drain, so one already true returns true even with a
        // zero timeout.
        if (cond())
            return true;
        // Unsigned subtraction keeps the elapsed time right across a GetTickCount wraparound.
        if (::GetTickCount() - start >= timeoutMs)
            return false;
        ::MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    }
}

bool PumpUntil(const std::function<bool()>& cond, DWORD timeoutMs)
{
    return stat_PumpUntil(stat_DispatchQueued, cond, timeoutMs);
}

bool PumpTranslatedUntil(const std::function<bool()>& cond, DWORD timeoutMs)
{
    return stat_PumpUntil(stat_DispatchQueuedTranslated, cond, timeoutMs);
}

void PumpTranslatedFor(DWORD ms)
{
    // A condition that is never true makes the pump run for the whole ms.
    PumpTranslatedUntil([]() { return false; }, ms);
}

void PumpPending(DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    MSG msg;
    while (::GetTickCount() - start < timeoutMs)
    {
        // PM_NOREMOVE only peeks; an empty queue ends the pump before the timeout.
        if (!::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE))
            break;
        stat_DispatchQueued();
    }
}
