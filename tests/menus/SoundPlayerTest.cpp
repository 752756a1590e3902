// The UI sound player: which sounds each event plays, on which thread, and
// how requests made while a sound plays are dropped. The system call is
// replaced by a recorder that can be held inside a "playing" sound.
#include "menus/SoundPlayer.h"
#include "ChildProcess.h"
#include <gtest/gtest.h>
#include <mmsystem.h>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
struct PlayCall
{
    std::string strSound; // "(null)" for a null name
    HMODULE hModule;
    DWORD dwFlags;
    DWORD dwThreadId;
    int nPriority;
};

std::mutex g_mutexCalls;
std::vector<PlayCall> g_calls;
// While not signalled, a call that names a sound does not return: the sound
// is "playing".
HANDLE g_hPlaying = ::CreateEventA(NULL, TRUE, TRUE, NULL);

BOOL WINAPI RecordingPlaySound(LPCSTR pszSound, HMODULE hModule, DWORD fdwSound)
{
    {
        std::lock_guard<std::mutex> lock(g_mutexCalls);
        g_calls.push_back({pszSound != NULL ? pszSound : "(null)", hModule, fdwSound, ::GetCurrentThreadId(),
                           ::GetThreadPriority(::GetCurrentThread())});
    }
    if (pszSound != NULL)
        ::WaitForSingleObject(g_hPlaying, 10000);
    return TRUE;
}

std::vector<PlayCall> Calls()
{
    std::lock_guard<std::mutex> lock(g_mutexCalls);
    return g_calls;
}

// Waits until no worker exists and leaves the player idle.
bool WaitUntilIdle()
{
    if (::WaitForSingleObject(g_evSoundPlayerIdle, 5000) != WAIT_OBJECT_0)
        return false;
    ::SetEvent(g_evSoundPlayerIdle);
    return true;
}

bool WaitForCallCount(size_t nCount)
{
    for (int i = 0; i < 500; i++)
    {
        if (Calls().size() >= nCount)
            return true;
        ::Sleep(10);
    }
    return false;
}

class SoundPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, g_SoundPlayerHolder.GetPlayer());
        ASSERT_TRUE(WaitUntilIdle());
        ::SetEvent(g_hPlaying);
        {
            std::lock_guard<std::mutex> lock(g_mutexCalls);
            g_calls.clear();
        }
        m_pfnOld = ExtSetPlaySoundFunction(&RecordingPlaySound);
    }
    void TearDown() override
    {
        ::SetEvent(g_hPlaying);
        EXPECT_TRUE(WaitUntilIdle());
        ExtSetPlaySoundFunction(m_pfnOld);
    }

    PFN_EXT_PLAY_SOUND m_pfnOld = NULL;
};

TEST_F(SoundPlayerTest, EventsPlayTheirSoundsOnABelowNormalWorker)
{
    struct
    {
        int nEvent;
        std::vector<std::pair<std::string, DWORD>> calls;
    } cases[] = {
        {1, {{"(null)", SND_PURGE}, {"MenuPopup", 0x12003}}},
        {2, {{"(null)", SND_PURGE}, {"MenuPopup", 0x12003}}},
        {3, {{"MenuCommand", 0x12002}}},
        {0, {}},
        {4, {}},
        {-1, {}},
        {0x7FFFFFFF, {}},
    };
    for (const auto& c : cases)
    {
        {
            std::lock_guard<std::mutex> lock(g_mutexCalls);
            g_calls.clear();
        }
        g_SoundPlayerHolder->PlayUiSound(c.nEvent);
        ASSERT_TRUE(WaitUntilIdle()) << c.nEvent;
        const std::vector<PlayCall> calls = Calls();
        ASSERT_EQ(c.calls.size(), calls.size()) << c.nEvent;
        for (size_t i = 0; i < calls.size(); i++)
        {
            EXPECT_EQ(c.calls[i].first, calls[i].strSound) << c.nEvent;
            EXPECT_EQ(c.calls[i].second, calls[i].dwFlags) << c.nEvent;
            EXPECT_EQ(NULL, calls[i].hModule) << c.nEvent;
            EXPECT_NE(::GetCurrentThreadId(), calls[i].dwThreadId) << c.nEvent;
            EXPECT_EQ(THREAD_PRIORITY_BELOW_NORMAL, calls[i].nPriority) << c.nEvent;
        }
    }
}

// The caller never waits for the sound itself, only for the hand-over.
TEST_F(SoundPlayerTest, RequestWhileASoundPlaysIsDroppedAndTheNextOnePlays)
{
    ::ResetEvent(g_hPlaying);
    g_SoundPlayerHolder->PlayUiSound(3);
    ASSERT_TRUE(WaitForCallCount(1));
    g_SoundPlayerHolder->PlayUiSound(2);
    g_SoundPlayerHolder->PlayUiSound(1);
    ::Sleep(100);
    EXPECT_EQ(1u, Calls().size());

    ::SetEvent(g_hPlaying);
    ASSERT_TRUE(WaitUntilIdle());
    g_SoundPlayerHolder->PlayUiSound(2);
    ASSERT_TRUE(WaitUntilIdle());
    const std::vector<PlayCall> calls = Calls();
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ("MenuCommand", calls[0].strSound);
    EXPECT_EQ("(null)", calls[1].strSound);
    EXPECT_EQ("MenuPopup", calls[2].strSound);
}

TEST_F(SoundPlayerTest, EightThreadsAtOnceGiveOneSound)
{
    ::ResetEvent(g_hPlaying);
    HANDLE hStart = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    ASSERT_NE(nullptr, hStart);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; i++)
        threads.emplace_back([hStart] {
            ::WaitForSingleObject(hStart, 5000);
            g_SoundPlayerHolder->PlayUiSound(3);
        });
    ::SetEvent(hStart);
    for (std::thread& t : threads)
        t.join();
    ::CloseHandle(hStart);
    ASSERT_TRUE(WaitForCallCount(1));
    ::Sleep(100);
    EXPECT_EQ(1u, Calls().size());
    ::SetEvent(g_hPlaying);
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(1u, Calls().size());
}

// A name longer than the request's buffer is cut to 1023 characters, and
// that is what the worker plays; the rest of the buffer stays zero.
TEST_F(SoundPlayerTest, LongNamesAreCutToTheBuffer)
{
    const std::string strLong(3000, 'x');
    CExtSoundPlayer::InternalSoundThreadParms_t parms(strLong.c_str(), NULL, SND_ALIAS);
    EXPECT_EQ(1023u, ::strlen(parms.m_szSound));
    CExtSoundPlayer::InternalSoundThreadParms_t shortParms("ab", NULL, SND_ALIAS);
    EXPECT_STREQ("ab", shortParms.m_szSound);
    for (size_t i = 2; i < sizeof(shortParms.m_szSound); i++)
        ASSERT_EQ('\0', shortParms.m_szSound[i]) << i;
    CExtSoundPlayer::InternalSoundThreadParms_t nullParms(NULL, NULL, SND_ALIAS);
    EXPECT_STREQ("", nullParms.m_szSound);

    EXPECT_TRUE(parms.PlaySoundOnWorker());
    ASSERT_TRUE(WaitUntilIdle());
    const std::vector<PlayCall> calls = Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(std::string(1023, 'x'), calls[0].strSound);
    EXPECT_EQ((DWORD)SND_ALIAS, calls[0].dwFlags);
}

// --- leaving the process while "MenuCommand" plays ---------------------------------

// The sound of the child process: it keeps looking at the idle event for as
// long as the process lives, and ends the process with code 3 should the
// event ever stop being a valid handle (destroyed while a worker runs).
BOOL WINAPI WatchingPlaySound(LPCSTR pszSound, HMODULE, DWORD)
{
    if (pszSound == NULL)
        return TRUE;
    for (;;)
    {
        if (::WaitForSingleObject(g_evSoundPlayerIdle, 0) == WAIT_FAILED)
            ::TerminateProcess(::GetCurrentProcess(), 3);
        ::Sleep(0);
    }
}

// Run only in the child process that the next test starts: plays
// "MenuCommand" and leaves at once through the normal exit path, which
// destroys the process's static objects while the worker still plays.
TEST(SoundPlayerExitChild, DISABLED_PlayAndLeave)
{
    ExtSetPlaySoundFunction(&WatchingPlaySound);
    g_SoundPlayerHolder->PlayUiSound(3);
    ::exit(0);
}


TEST(SoundPlayerExit, ProcessThatLeavesWhileMenuCommandPlaysExitsCleanly)
{
    for (int nRun = 0; nRun < 5; nRun++)
        EXPECT_EQ(0u, RunChildTests("SoundPlayerExitChild.*", 30000)) << "run " << nRun;
}

// --- the multimedia library is bound on the first sound ------------------------------

// Run only in a child process: the multimedia library is not loaded when the
// program starts, and the default play function loads it and reaches
// PlaySoundA (a purge plays nothing). Exit codes tell which step failed.
TEST(SoundPlayerBindingChild, DISABLED_FirstSoundLoadsWinmm)
{
    if (::GetModuleHandleA("winmm.dll") != NULL)
        ::exit(2);
    const PFN_EXT_PLAY_SOUND pfnDefault = ExtSetPlaySoundFunction(NULL);
    if (pfnDefault == NULL)
        ::exit(3);
    pfnDefault(NULL, NULL, SND_PURGE);
    if (::GetModuleHandleA("winmm.dll") == NULL)
        ::exit(4);
    ::exit(0);
}

TEST(SoundPlayerBinding, WinmmIsLoadedByTheFirstSoundNotAtStart)
{
    EXPECT_EQ(0u, RunChildTests("SoundPlayerBindingChild.*", 30000));
}
} // namespace
