// The fixture of the tracking tests: a receiver window that records what is
// posted to it (and whether the menu's window still existed then), a
// profile with used and rarely used commands, a recorder of the sounds the
// menus play, and keys sent through SendInput with gaps the menus accept.
#pragma once
#include "MenuTestSupport.h"
#include "Input.h"
#include "Pump.h"
#include "menus/SoundPlayer.h"
#include <mutex>
#include <string>
#include <vector>

namespace menutest
{
enum
{
    ID_ALPHA = 101,
    ID_BETA = 102,
    ID_GAMMA = 103, // rarely used: hidden in the collapsed menu
    ID_DISABLED = 104,
    ID_EXTRA = 105, // rarely used, last
    ID_SUB_ONE = 201,
    ID_SUB_TWO = 202
};

// The receiver has no command handlers: the items keep the states the
// profile gave them instead of being disabled by the command-UI update.
const UINT kNoCmdUI = 0x400;

struct Delivered
{
    UINT nMsg;
    WPARAM wParam;
    LPARAM lParam;
    bool bMenuWindowAlive;
};

// A key with an optional modifier held around it.
struct Key
{
    WORD vk;
    WORD vkModifier;
};

class PopupMenuTrackTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The menu of the tests, collapsed by default:
    // 0 &Alpha, 1 &Beta, 2 separator, 3 &Gamma (hidden), 4 &Sub > (S&ub one,
    // Su&b two), 5 &Disabled (greyed), 6 &Extra (hidden).
    CTestMenu* BuildMenu();
    // Tracks a new menu at the receiver's client origin; waits until its
    // opening has finished.
    CTestMenu* Open(UINT nFlags);
    // Tracks the menu at (10, 10) in the test window's client area and waits
    // for its opening animation; when it does not open, deletes it, reports
    // the failure and answers false.
    bool TrackAtCorner(CExtPopupMenuWnd* pMenu, UINT nFlags);
    // Keys 40 ms apart, the messages pumped meanwhile.
    void Type(const std::vector<Key>& keys);
    void WaitAnimationDone();
    void Pump(DWORD ms);
    size_t CountSounds(const char* lpszName);

    HWND m_hWnd = NULL;
    int m_nOldAnimation = 0;
    PFN_EXT_PLAY_SOUND m_pfnOldSound = NULL;

public:
    static std::vector<Delivered> s_delivered;
    static HWND s_hWndMenu;
    static std::mutex s_mutexSounds;
    static std::vector<std::string> s_sounds;
};
} // namespace menutest
