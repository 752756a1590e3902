/*
 * A shared fixture for tests that track menus. SetUp creates a receiver window whose procedure
 * records each WM_COMMAND and WM_SYSCOMMAND in s_delivered, along with whether the tracked menu's
 * window was still alive at that moment; it also installs a hook that records sound names and
 * turns menu animation off. BuildMenu fills a popup from seven entries, among them a submenu and a
 * greyed item, with set usage counts, and Open and TrackAtCorner track it near the receiver's
 * corner. Type, Pump and WaitAnimationDone drive input and the message loop, and TearDown first
 * cancels tracking and then restores what SetUp changed.
 */
#include "PopupMenuTrackSupport.h"

namespace menutest
{
std::vector<Delivered> PopupMenuTrackTest::s_delivered;
HWND PopupMenuTrackTest::s_hWndMenu = NULL;
// RecordSound and CountSounds lock it before touching s_sounds.
std::mutex PopupMenuTrackTest::s_mutexSounds;
std::vector<std::string> PopupMenuTrackTest::s_sounds;

namespace
{
LRESULT CALLBACK ReceiverProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_COMMAND || nMsg == WM_SYSCOMMAND)
    {
        const HWND hWndMenu = PopupMenuTrackTest::s_hWndMenu;
        // The flag lets tests tell a command sent while the menu window still existed from one
        // sent after it was gone.
        PopupMenuTrackTest::s_delivered.push_back(
            {nMsg, wParam, lParam, hWndMenu != NULL && ::IsWindow(hWndMenu) != FALSE});
        return 0; // SC_CLOSE must not close the receiver
    }
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

BOOL WINAPI RecordSound(LPCSTR pszSound, HMODULE, DWORD)
{
    std::lock_guard<std::mutex> lock(PopupMenuTrackTest::s_mutexSounds);
    // A null name is stored as an empty string so that every entry is a real string.
    PopupMenuTrackTest::s_sounds.push_back(pszSound != NULL ? pszSound : "");
    return TRUE;
}

// Sets a command's usage to exactly nTimes and creates the command in the profile if it is absent;
// ResetUsage first keeps repeated calls from adding up.
void Use(UINT nID, int nTimes)
{
    CExtCmdItem* pCmd = g_CommandManagerHolder->GetCommand(kProfile, nID);
    if (pCmd == NULL)
        pCmd = g_CommandManagerHolder->CreateCommand(kProfile, nID);
    pCmd->ResetUsage();
    for (int i = 0; i < nTimes; ++i)
        pCmd->IncrementUsage();
}
} // namespace

void PopupMenuTrackTest::SetUp()
{
    static ATOM s_atom = 0;
    if (s_atom == 0)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ReceiverProc;
        wc.hInstance = ::GetModuleHandleA(NULL);
        wc.lpszClassName = "QuarvelTrackReceiver";
        wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        s_atom = ::RegisterClassA(&wc);
    }
    m_hWnd = ::CreateWindowExA(0, "QuarvelTrackReceiver", "Menu receiver", WS_OVERLAPPEDWINDOW, 100, 100, 500, 400,
                               NULL, NULL, ::GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(m_hWnd != NULL);
    ASSERT_TRUE(MakeActive(m_hWnd));
    // The cursor stays away from the menus unless a test moves it.
    MoveMouseTo(POINT{::GetSystemMetrics(SM_CXSCREEN) - 5, ::GetSystemMetrics(SM_CYSCREEN) - 5});
    PumpPending();
    // The profile ties commands to the receiver, so it is added only after the window exists.
    ASSERT_TRUE(g_CommandManagerHolder->AddProfile(kProfile, m_hWnd));
    s_delivered.clear();
    s_hWndMenu = NULL;
    {
        std::lock_guard<std::mutex> lock(s_mutexSounds);
        s_sounds.clear();
    }
    // The previous sound function is kept so that TearDown can put it back.
    m_pfnOldSound = ExtSetPlaySoundFunction(&RecordSound);
    m_nOldAnimation = CExtPopupMenuWnd::g_nMenuAnimationType;
    // With animation off, menus open at once; WaitAnimationDone still waits out any that does run.
    CExtPopupMenuWnd::g_nMenuAnimationType = 0;
}

void PopupMenuTrackTest::TearDown()
{
    // Tracking is cancelled before the receiver and the profile go, so no open menu refers to
    // them.
    CExtPopupMenuWnd::CancelMenuTracking();
    PumpPending();
    CExtPopupMenuWnd::g_nMenuAnimationType = m_nOldAnimation;
    ::WaitForSingleObject(g_evSoundPlayerIdle, 5000);
    ::SetEvent(g_evSoundPlayerIdle);
    ExtSetPlaySoundFunction(m_pfnOldSound);
    if (m_hWnd != NULL)
        ::DestroyWindow(m_hWnd);
    g_CommandManagerHolder->DeleteProfile(kProfile, true);
}

CTestMenu* PopupMenuTrackTest::BuildMenu()
{
    CMenu menu;
    menu.Attach(menutest::BuildMenu({{ID_ALPHA, "&Alpha"},
                                     {ID_BETA, "&Beta"},
                                     {0, NULL},
                                     {ID_GAMMA, "&Gamma"},
                                     {-1, "&Sub", {{ID_SUB_ONE, "S&ub one"}, {ID_SUB_TWO, "Su&b two"}}},
                                     {ID_DISABLED, "&Disabled", {}, MF_GRAYED},
                                     {ID_EXTRA, "&Extra"}}));
    CTestMenu* pMenu = new CTestMenu;
    pMenu->CreatePopupMenu(m_hWnd);
    EXPECT_TRUE(pMenu->UpdateFromMenu(m_hWnd, &menu, false));
    // The disabled item keeps a state of its own.
    CExtPopupMenuWnd::MENUITEMDATA& mi = pMenu->ItemGetInfo(5);
    mi.m_bOwnState = true;
    mi.m_bEnabled = false;
    g_CommandManagerHolder->FindProfile(kProfile)->m_nRarelyUsedPercent = 1;
    g_CommandManagerHolder->ResetUsageStatistics(kProfile);
    for (UINT nID : {ID_ALPHA, ID_BETA, ID_DISABLED, ID_SUB_ONE, ID_SUB_TWO})
        Use(nID, 5);
    // Gamma and Extra are left at zero uses while the others get five, with the profile's
    // rarely-used percentage set to 1.
    Use(ID_GAMMA, 0);
    Use(ID_EXTRA, 0);
    return pMenu;
}

CTestMenu* PopupMenuTrackTest::Open(UINT nFlags)
{
    CTestMenu* pMenu = BuildMenu();
    return TrackAtCorner(pMenu, nFlags | kNoCmdUI) ? pMenu : NULL;
}

bool PopupMenuTrackTest::TrackAtCorner(CExtPopupMenuWnd* pMenu, UINT nFlags)
{
    POINT pt = {0, 0};
    ::ClientToScreen(m_hWnd, &pt);
    // On failure the menu is deleted here and the caller gets false, so it must not use the
    // pointer afterwards.
    if (!pMenu->TrackPopupMenu(nFlags, pt.x + 10, pt.y + 10))
    {
        delete pMenu;
        ADD_FAILURE() << "the menu did not open";
        return false;
    }
    // ReceiverProc reads this handle to note whether the menu still exists when a command arrives.
    s_hWndMenu = pMenu->GetSafeHwnd();
    WaitAnimationDone();
    return true;
}

void PopupMenuTrackTest::WaitAnimationDone()
{
    // A NULL m_pAnimatingMenu on the site means no menu is animating; after 2 s without that, a
    // failure is recorded.
    EXPECT_TRUE(PumpUntil([]() { return CExtPopupMenuWnd::GetSite().m_pAnimatingMenu == NULL; }, 2000));
}

void PopupMenuTrackTest::Pump(DWORD ms)
{
    const DWORD dwEnd = ::GetTickCount() + ms;
    // The signed difference of tick counts keeps the end time correct across a GetTickCount wrap.
    PumpUntil([&]() { return (LONG)(::GetTickCount() - dwEnd) >= 0; }, ms + 100);
}

void PopupMenuTrackTest::Type(const std::vector<Key>& keys)
{
    for (const Key& k : keys)
    {
        // A modifier is pressed before its key and released after it, with pumping in between, so
        // the menu sees the key with the modifier held.
        if (k.vkModifier != 0)
        {
            SendKey(k.vkModifier, false);
            Pump(40);
        }
        SendKey(k.vk, false);
        Pump(40);
        SendKey(k.vk, true);
        Pump(10);
        if (k.vkModifier != 0)
        {
            SendKey(k.vkModifier, true);
            Pump(10);
        }
        // An expansion or a sub-menu may animate before the next key.
        WaitAnimationDone();
    }
}

size_t PopupMenuTrackTest::CountSounds(const char* lpszName)
{
    std::lock_guard<std::mutex> lock(s_mutexSounds);
    // Counts only the entries that equal lpszName exactly.
    size_t n = 0;
    for (const std::string& s : s_sounds)
        if (s == lpszName)
            ++n;
    return n;
}
} // namespace menutest
