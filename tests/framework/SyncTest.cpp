// Events, critical sections and CSingleLock.
#include <gtest/gtest.h>
#include "Framework.h"
#include <atomic>
#include <thread>

TEST(Sync, AutoResetEventIsTakenByOneWait)
{
    // An auto-reset event clears itself as soon as one wait succeeds on it.
    CEvent ev(TRUE, FALSE);   // signalled, auto-reset
    EXPECT_TRUE(ev.Lock(0));
    EXPECT_FALSE(ev.Lock(0)) << "the first wait took the signal";
    EXPECT_TRUE(ev.SetEvent());
    EXPECT_TRUE(ev.Lock(0));
    EXPECT_TRUE(ev.SetEvent());
    EXPECT_TRUE(ev.ResetEvent());
    EXPECT_FALSE(ev.Lock(0));
    // A pulse sets the event and clears it again at once.
    EXPECT_TRUE(ev.PulseEvent());
    EXPECT_FALSE(ev.Lock(0)) << "a pulse with no waiter leaves the event clear";
}

TEST(Sync, ManualResetEventStaysSignalled)
{
    // The event starts clear and is manual-reset, so successful waits leave it signalled until
    // ResetEvent.
    CEvent ev(FALSE, TRUE);
    EXPECT_FALSE(ev.Lock(0));
    ev.SetEvent();
    EXPECT_TRUE(ev.Lock(0));
    EXPECT_TRUE(ev.Lock(0));
    ev.ResetEvent();
    EXPECT_FALSE(ev.Lock(0));
}

TEST(Sync, EventWakesAnotherThread)
{
    // evGo is created clear and auto-reset. The worker waits up to 5 seconds for it and then
    // signals evDone.
    CEvent evGo;
    CEvent evDone(FALSE, TRUE);
    std::thread worker([&] {
        if (evGo.Lock(5000))
            evDone.SetEvent();
    });
    evGo.SetEvent();
    EXPECT_TRUE(evDone.Lock(5000));
    worker.join();
}

TEST(Sync, CriticalSectionExcludesOtherThreads)
{
    CCriticalSection cs;
    std::atomic<int> nEntered(-1);
    {
        // TRUE locks at once, and the lock is given up when it goes out of scope at the closing
        // brace.
        CSingleLock lock(&cs, TRUE);
        EXPECT_TRUE(lock.IsLocked());
        // A critical section can be re-entered by the thread that holds it, so only another thread
        // can show the exclusion.
        std::thread other([&] {
            // TryEnter from another thread while this one holds it fails.
            nEntered = cs.Lock(0) ? 1 : 0;
            if (nEntered == 1)
                cs.Unlock();
        });
        other.join();
        EXPECT_EQ(0, nEntered.load());
        EXPECT_FALSE(lock.Lock()) << "already locked by this lock";
    }
    std::thread after([&] {
        nEntered = cs.Lock(0) ? 1 : 0;
        if (nEntered == 1)
            cs.Unlock();
    });
    after.join();
    EXPECT_EQ(1, nEntered.load()) << "the lock was given up at the end of its scope";

    CSingleLock none(NULL);
    // With no object to lock, both Lock and Unlock fail.
    EXPECT_FALSE(none.Lock());
    EXPECT_FALSE(none.Unlock());
}

TEST(Sync, MutexIsOwnedUntilUnlocked)
{
    CMutex mutex;
    CSingleLock lock(&mutex);
    EXPECT_TRUE(lock.Lock(0));
    std::atomic<int> nTaken(-1);
    // A mutex can be re-acquired by the thread that owns it, so the try comes from another thread.
    std::thread other([&] { nTaken = mutex.Lock(0) ? 1 : 0; });
    other.join();
    EXPECT_EQ(0, nTaken.load());
    EXPECT_TRUE(lock.Unlock());
    EXPECT_FALSE(lock.IsLocked());
}
