// CExtSoundPlayer: the menu sounds, each played on a worker thread of its
// own so that the user-interface thread never waits for a sound.
#include "SoundPlayer.h"
#include <mmsystem.h>
#include <atomic>
#include <cstring>
#include <new>

IMPLEMENT_DYNCREATE(CExtSoundPlayer, CObject)

namespace
{
// The multimedia library is loaded when the first sound is played, not when
// the program starts: most runs never play one, and loading it (with the
// audio-compression library it pulls in) costs start-up time. It stays
// loaded for the rest of the process, since a worker may still be playing
// while the process exits.
PFN_EXT_PLAY_SOUND stat_ResolveSystemPlaySound()
{
    HMODULE hWinMM = ::GetModuleHandleA("winmm.dll");
    if (hWinMM == NULL)
        hWinMM = ::LoadLibraryA("winmm.dll");
    return hWinMM != NULL ? (PFN_EXT_PLAY_SOUND)(void*)::GetProcAddress(hWinMM, "PlaySoundA") : NULL;
}

// PlaySoundA, or no sound (FALSE) where the library or the function is
// missing.
BOOL WINAPI stat_SystemPlaySound(LPCSTR pszSound, HMODULE hModule, DWORD fdwSound)
{
    // Resolved once, thread-safely, by whichever worker gets here first.
    static const PFN_EXT_PLAY_SOUND s_pfnPlaySoundA = stat_ResolveSystemPlaySound();
    return s_pfnPlaySoundA != NULL ? s_pfnPlaySoundA(pszSound, hModule, fdwSound) : FALSE;
}

std::atomic<PFN_EXT_PLAY_SOUND> g_pfnPlaySound(NULL);

PFN_EXT_PLAY_SOUND stat_PlaySoundFunction()
{
    const PFN_EXT_PLAY_SOUND pfn = g_pfnPlaySound.load();
    return pfn != NULL ? pfn : &stat_SystemPlaySound;
}

// Storage of the lock: a plain structure with no destructor, so that it is
// still there for a worker that outlives the process's exit code.
CRITICAL_SECTION g_csSoundPlayerStorage;
CRITICAL_SECTION& stat_InitLock()
{
    ::InitializeCriticalSection(&g_csSoundPlayerStorage);
    return g_csSoundPlayerStorage;
}
} // namespace

// Built in this order before the holder; never destroyed (see the header).
HANDLE g_evSoundPlayerIdle = ::CreateEventA(NULL, FALSE, TRUE, NULL);
CRITICAL_SECTION& g_csSoundPlayer = stat_InitLock();
CExtSoundPlayer::CExtSoundPlayerAutoPtr g_SoundPlayerHolder;

PFN_EXT_PLAY_SOUND ExtSetPlaySoundFunction(PFN_EXT_PLAY_SOUND pfn)
{
    const PFN_EXT_PLAY_SOUND pfnOld = g_pfnPlaySound.exchange(pfn);
    return pfnOld != NULL ? pfnOld : &stat_SystemPlaySound;
}

// --- holder ---------------------------------------------------------------------

CExtSoundPlayer::CExtSoundPlayerAutoPtr::CExtSoundPlayerAutoPtr() : m_pPlayer(new (std::nothrow) CExtSoundPlayer)
{
}

CExtSoundPlayer::CExtSoundPlayerAutoPtr::~CExtSoundPlayerAutoPtr()
{
    delete m_pPlayer;
    m_pPlayer = NULL;
}

// --- player ---------------------------------------------------------------------

CExtSoundPlayer::CExtSoundPlayer()
{
}

CExtSoundPlayer::~CExtSoundPlayer()
{
}

void CExtSoundPlayer::Serialize(CArchive& ar)
{
    (void)ar;
}

void CExtSoundPlayer::PlayUiSound(int nEvent)
{
    LPCSTR lpszSound = NULL;
    DWORD dwFlags = SND_ALIAS | SND_NOWAIT | SND_NODEFAULT;
    switch (nEvent)
    {
    case UI_SOUND_MENU_EXPANDED:
    case UI_SOUND_MENU_POPUP:
        lpszSound = "MenuPopup";
        dwFlags |= SND_ASYNC;
        break;
    case UI_SOUND_MENU_COMMAND:
        lpszSound = "MenuCommand";
        break;
    default:
        return;
    }
    InternalSoundThreadParms_t parms(lpszSound, NULL, dwFlags);
    parms.PlaySoundOnWorker();
}

// --- request and worker -----------------------------------------------------------

CExtSoundPlayer::InternalSoundThreadParms_t::InternalSoundThreadParms_t(LPCSTR lpszSound, HMODULE hModule,
                                                                        DWORD dwFlags)
    : m_pEventInitDone(NULL), m_hModule(hModule), m_dwFlags(dwFlags), m_dwReserved1(0), m_dwReserved2(0)
{
    ::memset(m_szSound, 0, sizeof(m_szSound));
    if (lpszSound != NULL)
    {
        for (int i = 0; i < SOUND_NAME_SIZE - 1 && lpszSound[i] != '\0'; i++)
            m_szSound[i] = lpszSound[i];
    }
}

bool CExtSoundPlayer::InternalSoundThreadParms_t::PlaySoundOnWorker()
{
    if (g_evSoundPlayerIdle == NULL)
        return false;
    ::EnterCriticalSection(&g_csSoundPlayer);
    // Taking the signal makes the player busy until the worker gives it back.
    if (::WaitForSingleObject(g_evSoundPlayerIdle, 0) != WAIT_OBJECT_0)
    {
        ::LeaveCriticalSection(&g_csSoundPlayer);
        return false;
    }
    bool bStarted = false;
    InternalSoundEventInitDone_t* pEventInitDone = NULL;
    try
    {
        pEventInitDone = new InternalSoundEventInitDone_t;
    }
    catch (CException* pException)
    {
        pException->Delete();
    }
    catch (const std::bad_alloc&)
    {
    }
    if (pEventInitDone != NULL)
    {
        m_pEventInitDone = pEventInitDone;
        DWORD dwThreadId = 0;
        HANDLE hThread = ::CreateThread(NULL, 0, &stat_ParallelPlayerProc, this, CREATE_SUSPENDED, &dwThreadId);
        if (hThread != NULL)
        {
            ::SetThreadPriority(hThread, THREAD_PRIORITY_BELOW_NORMAL);
            if (::ResumeThread(hThread) != (DWORD)-1)
            {
                // Until the worker has copied the request. A worker that ends
                // without doing so (killed from outside) never gives the idle
                // signal back: it counts as one that could not be started.
                const HANDLE handles[2] = {pEventInitDone->m_hObject, hThread};
                bStarted = ::WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0;
            }
            else
            {
                // A worker that never ran holds nothing; it must not run later
                // and read this request after it is gone.
                ::TerminateThread(hThread, 0);
                ::WaitForSingleObject(hThread, INFINITE);
            }
            ::CloseHandle(hThread);
        }
        delete pEventInitDone;
        m_pEventInitDone = NULL;
    }
    if (!bStarted)
        ::SetEvent(g_evSoundPlayerIdle);
    ::LeaveCriticalSection(&g_csSoundPlayer);
    return bStarted;
}

DWORD WINAPI CExtSoundPlayer::InternalSoundThreadParms_t::stat_ParallelPlayerProc(LPVOID lpParameter)
{
    InternalSoundThreadParms_t* pParms = (InternalSoundThreadParms_t*)lpParameter;
    char szSound[SOUND_NAME_SIZE];
    ::memcpy(szSound, pParms->m_szSound, sizeof(szSound));
    szSound[SOUND_NAME_SIZE - 1] = '\0';
    const HMODULE hModule = pParms->m_hModule;
    const DWORD dwFlags = pParms->m_dwFlags;
    pParms->m_pEventInitDone->SetEvent();
    // The request is gone from here on.

    const PFN_EXT_PLAY_SOUND pfnPlaySound = stat_PlaySoundFunction();
    if ((dwFlags & SND_ASYNC) != 0)
        pfnPlaySound(NULL, NULL, SND_PURGE);
    pfnPlaySound(szSound, hModule, dwFlags);
    ::SetEvent(g_evSoundPlayerIdle);
    return 0;
}
