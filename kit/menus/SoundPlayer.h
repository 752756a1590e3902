// CExtSoundPlayer: plays the system's menu sounds off the calling thread.
//
// Each sound is handed to a short-lived worker thread of below-normal
// priority; the caller waits only until the worker has copied the request.
// At most one worker exists at a time: a sound requested while another one
// is still being handed over or played is dropped.
//
// The system call that plays a sound goes through one process-wide function
// pointer (ExtSetPlaySoundFunction), PlaySoundA unless replaced, so that
// tests can see what would be played where no sound device exists. The
// multimedia library that holds PlaySoundA is bound on the first sound;
// without it no sound is played.
#pragma once
#include "Framework.h"

class CExtSoundPlayer : public CObject
{
    DECLARE_DYNCREATE(CExtSoundPlayer)
public:
    class CExtSoundPlayerAutoPtr;

    // Events of PlayUiSound.
    enum e_ui_sound_t
    {
        UI_SOUND_MENU_EXPANDED = 1, // "MenuPopup", asynchronous
        UI_SOUND_MENU_POPUP = 2,    // "MenuPopup", asynchronous
        UI_SOUND_MENU_COMMAND = 3   // "MenuCommand", played to its end on the worker
    };

    CExtSoundPlayer();
    ~CExtSoundPlayer() override;
    void Serialize(CArchive& ar) override;

    // Plays the sound of the event (e_ui_sound_t); any other value plays
    // nothing. Returns at once when a sound is still being played.
    virtual void PlayUiSound(int nEvent);

    // Set just before the worker starts and signalled by the worker once it
    // has copied the request: not signalled at first, manual reset.
    class InternalSoundEventInitDone_t : public CEvent
    {
    public:
        InternalSoundEventInitDone_t() : CEvent(FALSE, TRUE) {}
    };

    // A request, built on the caller's stack and read by the worker until
    // it signals m_pEventInitDone.
    struct InternalSoundThreadParms_t
    {
        enum
        {
            SOUND_NAME_SIZE = 1024
        };
        InternalSoundEventInitDone_t* m_pEventInitDone;
        char m_szSound[SOUND_NAME_SIZE]; // zero-terminated; the rest is zero
        HMODULE m_hModule;
        DWORD m_dwFlags;
        DWORD m_dwReserved1, m_dwReserved2;

        // The name is cut to SOUND_NAME_SIZE - 1 characters.
        InternalSoundThreadParms_t(LPCSTR lpszSound, HMODULE hModule, DWORD dwFlags);
        // Creates the worker and waits until it has copied the request;
        // false when no worker could be started (the player is then idle).
        bool PlaySoundOnWorker();
        static DWORD WINAPI stat_ParallelPlayerProc(LPVOID lpParameter);
    };
};

// The holder of the process's one player, built by static initialisation.
class CExtSoundPlayer::CExtSoundPlayerAutoPtr
{
public:
    CExtSoundPlayerAutoPtr();
    ~CExtSoundPlayerAutoPtr();
    CExtSoundPlayerAutoPtr(const CExtSoundPlayerAutoPtr&) = delete;
    CExtSoundPlayerAutoPtr& operator=(const CExtSoundPlayerAutoPtr&) = delete;

    // The player; NULL when it could not be made.
    CExtSoundPlayer* operator->() const { return m_pPlayer; }
    CExtSoundPlayer* GetPlayer() const { return m_pPlayer; }

private:
    CExtSoundPlayer* m_pPlayer;
};

extern CExtSoundPlayer::CExtSoundPlayerAutoPtr g_SoundPlayerHolder;

// Signalled while no worker exists (auto-reset, signalled at first), and the
// lock that lets one hand-over run at a time. Neither is ever destroyed: a
// worker may still be playing "MenuCommand" while the process exits.
extern HANDLE g_evSoundPlayerIdle;
extern CRITICAL_SECTION& g_csSoundPlayer;

// The function the worker calls to play (PlaySoundA by default); NULL puts
// the default back. Returns the previous one.
typedef BOOL(WINAPI* PFN_EXT_PLAY_SOUND)(LPCSTR pszSound, HMODULE hModule, DWORD fdwSound);
PFN_EXT_PLAY_SOUND ExtSetPlaySoundFunction(PFN_EXT_PLAY_SOUND pfn);
