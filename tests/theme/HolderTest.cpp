// The holder of the current paint manager: installation, the install lock,
// bridges, the system-change entry points, OS flags, DPI and peers.
#include "theme/Theme.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Tests that need an empty holder build their own instance of this type, as a second holder starts
// without a paint manager, so the global g_PaintManagerHolder is left alone.
typedef CExtPaintManager::CExtPaintManagerAutoPtr Holder;

// A paint manager whose deletions are counted.
class CDeletionCountedPM : public CExtPaintManager
{
public:
    // The count is static and shared across tests, so a test resets it before counting. A test
    // then checks that the holder deleted a refused object exactly once.
    ~CDeletionCountedPM() override { ++s_nDeleted; }
    static int s_nDeleted;
};
int CDeletionCountedPM::s_nDeleted = 0;

// Records every notification it gets, in one log shared by all bridges.
class CRecordingBridge : public CExtPmBridge
{
public:
    // The log is held by reference, and one vector is passed to every bridge in a test, so the
    // vector records the order of notifications across bridges. The vector must outlive the
    // bridges.
    CRecordingBridge(std::vector<std::string>& log, const char* pszName) : m_log(log), m_strName(pszName) {}
    // Leaves the holder's list before m_log and m_strName go away. Removing a bridge that is not
    // listed does nothing, so a bridge that already removed itself during a notification can still
    // be destroyed this way.
    ~CRecordingBridge() override { PmBridge_Uninstall(); }

    // The steps run in a fixed order: log, record the pointer, delete a handed-over bridge, try
    // nested installs, optionally leave the list, then call the base handler. Calling the base
    // last keeps its default window refresh, which the test with a real window relies on.
    void PmBridge_OnPaintManagerChanged(CExtPaintManager* pGlobalPM) override
    {
        m_log.push_back(m_strName + ":changed");
        m_pSeen = pGlobalPM;
        DeleteOther();
        if (m_bInstallAgain)
        {
            // Refused or not, the object is the holder's.
            m_bNestedResult = g_PaintManagerHolder.Install(new CDeletionCountedPM) ? 1 : 0;
            // Handing back the very object being installed while the lock is held is also refused
            // (the test expects 0). The holder must not delete this object, because it becomes the
            // current one once the outer Install returns.
            m_bNestedCurrentResult = g_PaintManagerHolder.Install(pGlobalPM) ? 1 : 0;
        }
        // Removal happens in the middle of the holder's walk over its bridges. In the replacing
        // test, b still logs the first change but is gone by the second.
        if (m_bRemoveSelf)
            PmBridge_Uninstall();
        CExtPmBridge::PmBridge_OnPaintManagerChanged(pGlobalPM);
    }
    // Shares DeleteOther with the change handler, so the system-change walk can be checked against
    // a deletion made from inside it.
    void PmBridge_OnSysColorChange(CExtPaintManager*, CWnd*) override
    {
        m_log.push_back(m_strName + ":syscolor");
        DeleteOther();
    }
    // Deletes the bridge handed over (as a handler that destroys another
    // window would), once.
    void DeleteOther()
    {
        // The pointer is cleared before the delete, so a second notification finds NULL and
        // deletes nothing. This is what "once" means here.
        CRecordingBridge* pOther = m_pDeleteOnNotice;
        m_pDeleteOnNotice = NULL;
        delete pOther;
    }
    void PmBridge_OnSettingChange(CExtPaintManager*, CWnd*, UINT uFlags, LPCSTR) override
    {
        // The flag value is written in decimal, so SPI_SETNONCLIENTMETRICS (42) logs as
        // "setting42".
        m_log.push_back(m_strName + ":setting" + std::to_string(uFlags));
    }
    void PmBridge_OnDisplayChange(CExtPaintManager*, CWnd*, int nBPP, int, int) override
    {
        // Only the bit depth is logged: a call with 32 bits per pixel logs "display32".
        m_log.push_back(m_strName + ":display" + std::to_string(nBPP));
    }
    void PmBridge_OnThemeChanged(CExtPaintManager*, CWnd*, WPARAM, LPARAM) override
    {
        m_log.push_back(m_strName + ":theme");
    }
    // Stays NULL unless a test sets m_hWnd, so the base change handler has no window to refresh in
    // most tests.
    HWND PmBridge_GetHWND() override { return m_hWnd; }

    std::vector<std::string>& m_log;
    std::string m_strName;
    // The last paint manager passed to the change handler, compared with GetCurrent afterwards.
    CExtPaintManager* m_pSeen = NULL;
    bool m_bInstallAgain = false;
    bool m_bRemoveSelf = false;
    // -1 means the nested install was never tried; otherwise 1 or 0 records the Install result.
    int m_bNestedResult = -1, m_bNestedCurrentResult = -1;
    CRecordingBridge* m_pDeleteOnNotice = NULL;
    HWND m_hWnd = NULL;
};

// A dynamically creatable class that is not a paint manager.
class CNotAPaintManager : public CObject
{
    DECLARE_DYNCREATE(CNotAPaintManager)
public:
    // The live count must be back at 0 after a refused install. That shows the holder deleted the
    // object it created from the class.
    CNotAPaintManager() { ++s_nAlive; }
    ~CNotAPaintManager() override { --s_nAlive; }
    static int s_nAlive;
};
int CNotAPaintManager::s_nAlive = 0;
// The dynamic-creation macros let the class's CRuntimeClass create an instance, so InstallByClass
// really builds one before rejecting it.
IMPLEMENT_DYNCREATE(CNotAPaintManager, CObject)

// A paint manager whose destruction is counted.
class CCountedPaintManager : public CExtPaintManagerXP
{
    DECLARE_DYNCREATE(CCountedPaintManager)
public:
    CCountedPaintManager() { ++s_nAlive; }
    ~CCountedPaintManager() override { --s_nAlive; }
    // Counts the call, then runs the base handler so the translated colours are rebuilt. The later
    // GetTranslatedIndex check depends on that base call.
    void OnSysColorChange(CWnd* pWnd) override
    {
        ++m_nSysColorChanges;
        CExtPaintManagerXP::OnSysColorChange(pWnd);
    }
    static int s_nAlive;
    int m_nSysColorChanges = 0;
};
int CCountedPaintManager::s_nAlive = 0;
IMPLEMENT_DYNCREATE(CCountedPaintManager, CExtPaintManagerXP)

TEST(Holder, InstallingTheCurrentObjectAgainSendsNoNotification)
{
    // Starts from a known current object, so the pointer compared below is not NULL.
    ASSERT_TRUE(g_PaintManagerHolder.InstallByClass(RUNTIME_CLASS(CExtPaintManagerXP)));
    std::vector<std::string> log;
    CRecordingBridge bridge(log, "a");
    bridge.PmBridge_Install();
    CExtPaintManager* pCurrent = g_PaintManagerHolder.GetCurrent();
    // Installing the current pointer again returns true without notifying any bridge. The object
    // is not deleted, since GetCurrent still returns it.
    EXPECT_TRUE(g_PaintManagerHolder.Install(pCurrent));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(pCurrent, g_PaintManagerHolder.GetCurrent());
}

TEST(Holder, ReplacingDestroysTheOldObjectAndTellsBridgesInOrder)
{
    std::vector<std::string> log;
    CRecordingBridge a(log, "a"), b(log, "b"), c(log, "c");
    a.PmBridge_Install();
    b.PmBridge_Install();
    // a and b are appended and c is put first, so the list is c, a, b. That is the order expected
    // in the first log.
    c.PmBridge_Install(false); // prepended
    b.m_bRemoveSelf = true;    // a bridge may leave the list while it is told

    // The walk reaches b, which removes itself. The second Install therefore tells only c and a.
    ASSERT_TRUE(g_PaintManagerHolder.InstallByClass(RUNTIME_CLASS(CCountedPaintManager)));
    EXPECT_EQ(1, CCountedPaintManager::s_nAlive);
    CExtPaintManager* pFirst = g_PaintManagerHolder.GetCurrent();
    EXPECT_EQ((std::vector<std::string>{"c:changed", "a:changed", "b:changed"}), log);
    EXPECT_EQ(pFirst, a.m_pSeen);

    log.clear();
    ASSERT_TRUE(g_PaintManagerHolder.Install(new CExtPaintManagerXP));
    EXPECT_EQ(0, CCountedPaintManager::s_nAlive); // the old one is gone
    EXPECT_EQ((std::vector<std::string>{"c:changed", "a:changed"}), log);
    EXPECT_EQ(g_PaintManagerHolder.GetCurrent(), c.m_pSeen);
}

TEST(Holder, NestedInstallationIsRefused)
{
    std::vector<std::string> log;
    CRecordingBridge bridge(log, "a");
    bridge.PmBridge_Install();
    bridge.m_bInstallAgain = true;
    // Reset because the static count carries over from earlier tests in the same process.
    CDeletionCountedPM::s_nDeleted = 0;
    CExtPaintManagerXP* pInstalled = new CExtPaintManagerXP;
    // The outer Install holds m_nInstallLock while it tells the bridge. Both nested Install calls
    // made from the handler see the lock and return false.
    ASSERT_TRUE(g_PaintManagerHolder.Install(pInstalled));
    EXPECT_EQ(0, bridge.m_bNestedResult);
    EXPECT_EQ(0, bridge.m_bNestedCurrentResult);
    // The lock is released once the outer installation returns.
    EXPECT_EQ(0, g_PaintManagerHolder.m_nInstallLock);
    // The refused object was taken and deleted, once; the one being
    // installed (handed in again during the lock) stays.
    EXPECT_EQ(1, CDeletionCountedPM::s_nDeleted);
    EXPECT_EQ(pInstalled, g_PaintManagerHolder.GetCurrent());
    // Refused nested installs notify nobody, so only the outer change is logged.
    EXPECT_EQ(1u, log.size());

    // InstallByClass and a refusing Install agree: deleted once, by the holder.
    bridge.m_bInstallAgain = false;
    // A second bridge, whose handler tries InstallByClass while the lock is held.
    struct CByClassBridge : public CExtPmBridge
    {
        void PmBridge_OnPaintManagerChanged(CExtPaintManager*) override
        {
            m_bResult = g_PaintManagerHolder.InstallByClass(RUNTIME_CLASS(CCountedPaintManager));
        }
        bool m_bResult = true;
    } byClass;
    byClass.PmBridge_Install();
    const int nAliveBefore = CCountedPaintManager::s_nAlive;
    ASSERT_TRUE(g_PaintManagerHolder.Install(new CExtPaintManagerXP));
    EXPECT_FALSE(byClass.m_bResult);
    // An unchanged live count shows the object created from the class was deleted after the
    // refusal.
    EXPECT_EQ(nAliveBefore, CCountedPaintManager::s_nAlive);
    byClass.PmBridge_Uninstall();
}

// A handler that deletes another bridge (as destroying another window does)
// does not leave the walk over the bridges on freed memory: the deleted
// bridge, next in the list, is skipped.
TEST(Holder, BridgeDeletedByAnotherBridgesHandlerIsSkipped)
{
    // The same deletion scenario is run through two different walks: installation and the system
    // colour change.
    for (int nPath = 0; nPath < 2; ++nPath)
    {
        SCOPED_TRACE(nPath == 0 ? "installation" : "system change");
        std::vector<std::string> log;
        CRecordingBridge a(log, "a"), c(log, "c");
        // b lives on the heap because a's handler deletes it.
        CRecordingBridge* pB = new CRecordingBridge(log, "b");
        a.PmBridge_Install();
        pB->PmBridge_Install();
        c.PmBridge_Install();
        // a comes before b in the list, so b is deleted while the walk is at a. The walk must go
        // on to c without touching b.
        a.m_pDeleteOnNotice = pB;
        if (nPath == 0)
        {
            ASSERT_TRUE(g_PaintManagerHolder.Install(new CExtPaintManagerXP));
            EXPECT_EQ((std::vector<std::string>{"a:changed", "c:changed"}), log);
        }
        else
        {
            g_PaintManagerHolder.NotifySysColorChange(NULL);
            EXPECT_EQ((std::vector<std::string>{"a:syscolor", "c:syscolor"}), log);
        }
    }
}

TEST(Holder, InstallByClassOfANonPaintManagerIsRefusedAndTheObjectDeleted)
{
    ASSERT_TRUE(g_PaintManagerHolder.InstallByClass(RUNTIME_CLASS(CExtPaintManagerXP)));
    CExtPaintManager* pCurrent = g_PaintManagerHolder.GetCurrent();
    // The object is created from the class, found not to be a paint manager, and deleted (live
    // count 0). The current paint manager is kept.
    EXPECT_FALSE(g_PaintManagerHolder.InstallByClass(RUNTIME_CLASS(CNotAPaintManager)));
    EXPECT_EQ(0, CNotAPaintManager::s_nAlive);
    EXPECT_EQ(pCurrent, g_PaintManagerHolder.GetCurrent());
    // A class that cannot be created at all.
    EXPECT_FALSE(g_PaintManagerHolder.InstallByClass(RUNTIME_CLASS(CObject)));
    EXPECT_EQ(pCurrent, g_PaintManagerHolder.GetCurrent());
}

TEST(Holder, InstallByClassNullInstallsOfficeXPWhenNothingIsInstalled)
{
    Holder holder; // a second holder starts empty
    EXPECT_EQ(NULL, holder.PeekCurrent());
    // PeekCurrent does not install (it returned NULL just above), while InstallByClass(NULL) on an
    // empty holder installs CExtPaintManagerXP.
    EXPECT_TRUE(holder.InstallByClass(NULL));
    ASSERT_NE(nullptr, holder.PeekCurrent());
    EXPECT_EQ(RUNTIME_CLASS(CExtPaintManagerXP), holder.PeekCurrent()->GetRuntimeClass());
    // With a paint manager installed it changes nothing.
    CExtPaintManager* pCurrent = holder.PeekCurrent();
    EXPECT_TRUE(holder.InstallByClass(NULL));
    EXPECT_EQ(pCurrent, holder.PeekCurrent());

    Holder holder2;
    ASSERT_NE(nullptr, holder2.GetCurrent()); // the arrow operator installs too
    EXPECT_TRUE(holder2->IsKindOf(RUNTIME_CLASS(CExtPaintManagerXP)));
}

TEST(Holder, RemovingAnUnknownBridgeDoesNothing)
{
    std::vector<std::string> log;
    CRecordingBridge a(log, "a"), b(log, "b");
    a.PmBridge_Install();
    a.PmBridge_Install(); // not twice
    // b was never installed, so removing it is a no-op. The later log shows a alone, and only
    // once.
    g_PaintManagerHolder.RemoveBridge(&b);
    g_PaintManagerHolder.NotifySysColorChange(NULL);
    EXPECT_EQ((std::vector<std::string>{"a:syscolor"}), log);
}

TEST(Holder, SystemChangeEntryPointsReachThePaintManagerAndEveryBridge)
{
    // The counted class is installed so that the calls reaching the paint manager's
    // OnSysColorChange can be counted.
    ASSERT_TRUE(g_PaintManagerHolder.InstallByClass(RUNTIME_CLASS(CCountedPaintManager)));
    CCountedPaintManager* pPM = static_cast<CCountedPaintManager*>(g_PaintManagerHolder.GetCurrent());
    std::vector<std::string> log;
    CRecordingBridge a(log, "a"), b(log, "b");
    a.PmBridge_Install();
    b.PmBridge_Install();

    g_PaintManagerHolder.NotifySysColorChange(NULL);
    g_PaintManagerHolder.NotifySettingChange(NULL, SPI_SETNONCLIENTMETRICS, NULL);
    g_PaintManagerHolder.NotifyDisplayChange(NULL, 32, 1280, 1024);
    g_PaintManagerHolder.NotifyThemeChanged(NULL, 0, 0);
    // Only the colour entry point reaches the paint manager's OnSysColorChange. Each of the four
    // entry points tells the bridges in list order, a then b.
    EXPECT_EQ(1, pPM->m_nSysColorChanges);
    EXPECT_EQ((std::vector<std::string>{"a:syscolor", "b:syscolor", "a:setting42", "b:setting42", "a:display32",
                                        "b:display32", "a:theme", "b:theme"}),
              log);
    // The paint manager's handler re-synchronises: the translated colours
    // are there again.
    EXPECT_NE(-1, pPM->GetTranslatedIndex(CExtPaintManagerXP::XPCLR_PANE_BK));

    log.clear();
    // With notifications disabled, neither the paint manager nor the bridges hear anything. The
    // flag is restored right away so later tests in this process get notifications.
    g_PaintManagerHolder.m_bNotificationsEnabled = false;
    g_PaintManagerHolder.NotifySysColorChange(NULL);
    g_PaintManagerHolder.NotifyThemeChanged(NULL, 0, 0);
    g_PaintManagerHolder.m_bNotificationsEnabled = true;
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(1, pPM->m_nSysColorChanges);
    ASSERT_TRUE(g_PaintManagerHolder.Install(NULL));
}

TEST(Holder, WheelScrollLinesAreCachedUntilASettingChanges)
{
    // 3 is kept if the query fails. The saved value puts the real system setting back at the end.
    UINT nSaved = 3;
    ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &nSaved, 0);
    ::SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, 5, NULL, 0);
    // The cached value is reread only when a setting change names this flag.
    g_PaintManagerHolder.NotifySettingChange(NULL, SPI_SETWHEELSCROLLLINES, NULL);
    EXPECT_EQ(5, g_PaintManagerHolder.GetWheelScrollLines());
    ::SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, 1, NULL, 0);
    EXPECT_EQ(5, g_PaintManagerHolder.GetWheelScrollLines()); // cached
    g_PaintManagerHolder.NotifySettingChange(NULL, SPI_SETWHEELSCROLLLINES, NULL);
    // The system value 1 is raised to the minimum of 2.
    EXPECT_EQ(2, g_PaintManagerHolder.GetWheelScrollLines()); // never below 2
    ::SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, nSaved, NULL, 0);
    // Refreshes the cache after restoring the setting, so later tests see the real value.
    g_PaintManagerHolder.NotifySettingChange(NULL, SPI_SETWHEELSCROLLLINES, NULL);
}

TEST(Holder, DefaultBridgeRefreshesItsWindowOnAThemeChange)
{
    // A visible popup is validated by UpdateWindow, so the first GetUpdateRect proves nothing is
    // pending before the install.
    HWND hWnd = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, hWnd);
    ::UpdateWindow(hWnd);
    RECT rcUpdate = {};
    ASSERT_FALSE(::GetUpdateRect(hWnd, &rcUpdate, FALSE));
    std::vector<std::string> log;
    CRecordingBridge bridge(log, "a");
    bridge.m_hWnd = hWnd;
    bridge.PmBridge_Install();
    ASSERT_TRUE(g_PaintManagerHolder.Install(new CExtPaintManagerXP));
    // A pending update rectangle shows the base change handler invalidated the window returned by
    // PmBridge_GetHWND.
    EXPECT_TRUE(::GetUpdateRect(hWnd, &rcUpdate, FALSE));
    ::DestroyWindow(hWnd);
}

// A window bridge that forgets to uninstall itself.
class CForgetfulBridge : public CExtPmBridge
{
public:
    // Counts through a reference, so the count can still be read after the bridge is deleted.
    explicit CForgetfulBridge(int& nCalls) : m_nCalls(nCalls) {}
    void PmBridge_OnSysColorChange(CExtPaintManager*, CWnd*) override { ++m_nCalls; }
    int& m_nCalls;
};

TEST(Holder, DestroyedBridgeLeavesTheList)
{
    int nCalls = 0;
    CForgetfulBridge* pBridge = new CForgetfulBridge(nCalls);
    pBridge->PmBridge_Install();
    g_PaintManagerHolder.NotifySysColorChange(NULL);
    EXPECT_EQ(1, nCalls);
    delete pBridge; // the base destructor takes it off the list
    g_PaintManagerHolder.NotifySysColorChange(NULL);
    EXPECT_EQ(1, nCalls);
}

TEST(Holder, RegisteredMessageName)
{
    // RegisterWindowMessage gives the same identifier for the same string, so these exact names
    // are what let other code obtain the same messages.
    EXPECT_EQ(::RegisterWindowMessageA("CExtPaintManager::CExtPaintManagerAutoPtr::m_nMsgPaintManagerChanged"),
              g_PaintManagerHolder.m_nMsgPaintManagerChanged);
    EXPECT_EQ(::RegisterWindowMessageA("CExtPaintManager::g_nMsgPaintInheritedBackground"),
              CExtPaintManager::g_nMsgPaintInheritedBackground);
    // Zero would mean the registration failed.
    EXPECT_NE(0u, g_PaintManagerHolder.m_nMsgPaintManagerChanged);
}

// Builds version data without asking the system, so InitOsFlags can be driven with any version.
// lstrcpynA keeps the service pack text inside the buffer, terminated.
OSVERSIONINFOA MakeVersion(DWORD dwPlatform, DWORD dwMajor, DWORD dwMinor, DWORD dwBuild = 0, const char* pszSP = "")
{
    OSVERSIONINFOA osvi = {};
    osvi.dwOSVersionInfoSize = sizeof(osvi);
    osvi.dwPlatformId = dwPlatform;
    osvi.dwMajorVersion = dwMajor;
    osvi.dwMinorVersion = dwMinor;
    osvi.dwBuildNumber = dwBuild;
    ::lstrcpynA(osvi.szCSDVersion, pszSP, sizeof(osvi.szCSDVersion));
    return osvi;
}

// Flags in the order: Win32s, 9x, 95, 98OrLater, 98, NT, NT4, 2000, XP,
// Vista, NT4OrLater, 2000OrLater, XPOrLater, VistaOrLater.
std::string Flags(const Holder& h)
{
    // The order matches the comment above. For XP 5.1, NT, XP, NT4OrLater, 2000OrLater and
    // XPOrLater give "00000100101110".
    const bool flags[] = {h.m_bIsWin32s,     h.m_bIsWin9x,         h.m_bIsWin95,         h.m_bIsWin98OrLater,
                          h.m_bIsWin98,      h.m_bIsWinNT,         h.m_bIsWinNT4,        h.m_bIsWin2000,
                          h.m_bIsWinXP,      h.m_bIsWinVista,      h.m_bIsWinNT4OrLater, h.m_bIsWin2000OrLater,
                          h.m_bIsWinXPOrLater, h.m_bIsWinVistaOrLater};
    std::string s;
    for (bool b : flags)
        s += b ? '1' : '0';
    return s;
}

TEST(Holder, OsFlagsAndDescription)
{
    const struct
    {
        OSVERSIONINFOA osvi;
        const char* pszFlags;
        const char* pszDescription;
    } cases[] = {
        {MakeVersion(VER_PLATFORM_WIN32s, 3, 10), "10000000000000", "Win32s v.3.10 (build 0) "},
        {MakeVersion(VER_PLATFORM_WIN32_WINDOWS, 4, 0, 950), "01100000000000", "Windows 95 v.4.0 (build 950) "},
        {MakeVersion(VER_PLATFORM_WIN32_WINDOWS, 4, 10, 1998), "01011000000000", "Windows 98 v.4.10 (build 1998) "},
        {MakeVersion(VER_PLATFORM_WIN32_WINDOWS, 5, 0), "01010000000000", "Windows 98 or later v.5.0 (build 0) "},
        {MakeVersion(VER_PLATFORM_WIN32_NT, 3, 51), "00000100000000", "Windows NT v.3.51 (build 0) "},
        {MakeVersion(VER_PLATFORM_WIN32_NT, 4, 0, 1381, "Service Pack 6"), "00000110001000",
         "Windows NT v.4.0 (build 1381) Service Pack 6"},
        {MakeVersion(VER_PLATFORM_WIN32_NT, 5, 0, 2195), "00000101001100", "Windows 2000 v.5.0 (build 2195) "},
        {MakeVersion(VER_PLATFORM_WIN32_NT, 5, 1, 2600, "Service Pack 3"), "00000100101110",
         "Windows XP v.5.1 (build 2600) Service Pack 3"},
        {MakeVersion(VER_PLATFORM_WIN32_NT, 5, 2, 3790), "00000100001110", " v.5.2 (build 3790) "},
        {MakeVersion(VER_PLATFORM_WIN32_NT, 6, 1, 7601), "00000100011111", "Windows Vista v.6.1 (build 7601) "},
        {MakeVersion(VER_PLATFORM_WIN32_NT, 10, 0, 19045), "00000100001111", "Windows NT v.10.0 (build 19045) "},
    };
    // One holder is reused for every case, so each InitOsFlags call must recompute every flag.
    // Otherwise flags set by an earlier case would show up in a later string.
    Holder holder;
    for (const auto& c : cases)
    {
        // The description is the name, " v.", major.minor, " (build N) " and the service pack
        // text. A version with no name, such as 5.2, starts with the space.
        holder.InitOsFlags(c.osvi);
        EXPECT_EQ(c.pszFlags, Flags(holder)) << c.pszDescription;
        EXPECT_STREQ(c.pszDescription, holder.m_strOsDescription);
    }
    // Older than Windows 2000 turns the fourth DPI switch off.
    holder.InitOsFlags(MakeVersion(VER_PLATFORM_WIN32_NT, 4, 0));
    // NT 4.0 clears the switch, and 5.0 sets it again, so the flag follows the latest call.
    EXPECT_FALSE(holder.m_bDpiScaleWin2000);
    holder.InitOsFlags(MakeVersion(VER_PLATFORM_WIN32_NT, 5, 0));
    EXPECT_TRUE(holder.m_bDpiScaleWin2000);
}

TEST(Holder, EnvironmentProbedAtConstruction)
{
    // These expectations describe the machine the tests run on when the holder was built, not
    // values set by earlier tests.
    const Holder& h = g_PaintManagerHolder;
    EXPECT_TRUE(h.m_bIsWinNT);
    EXPECT_NE(std::string("Unknown"), std::string(h.m_strOsDescription));
    EXPECT_TRUE(h.m_bDpiScaleX && h.m_bDpiScaleY && h.m_bDpiScaleAverage);
    // The average is the integer mean: 96 and 120 give 108.
    EXPECT_EQ((h.m_nDpiX + h.m_nDpiY) / 2, h.m_nDpiAverage);
    // Wine has every late-bound library.
    EXPECT_NE(nullptr, h.m_hMsImg32);
    EXPECT_NE(nullptr, h.m_pfnMsImgGradientFill);
    EXPECT_NE(nullptr, h.m_pfnMsImgAlphaBlend);
    EXPECT_NE(nullptr, h.m_pfnUpdateLayeredWindow);
    EXPECT_NE(nullptr, h.m_pfnSetLayeredWindowAttributes);
    EXPECT_TRUE(h.m_UxTheme.IsLoaded());
    EXPECT_TRUE(h.m_DWM.IsLoaded());
    // Layered windows count as usable exactly when the screen has more than 14 bits per pixel.
    EXPECT_EQ(h.GetScreenBitsPerPixel() > 14, h.m_bLayeredWindowsUsable);
    EXPECT_GE(h.m_eVisualStyleColor, 0);
    EXPECT_LE(h.m_eVisualStyleColor, 4);
}

TEST(Holder, LayeredWindowsNeedADeepScreen)
{
    Holder holder;
    holder.m_bLayeredWindowsUsable = false;
    // The override replaces the measured depth for the check: 8 is not above 14, while 16 is.
    holder.OverrideBitsPerPixel(8);
    holder.UpdateLayeredWindowsUsable();
    EXPECT_FALSE(holder.m_bLayeredWindowsUsable);
    holder.OverrideBitsPerPixel(16);
    holder.UpdateLayeredWindowsUsable();
    EXPECT_TRUE(holder.m_bLayeredWindowsUsable);
    // Once usable it is never cleared by a later check.
    holder.OverrideBitsPerPixel(8);
    holder.UpdateLayeredWindowsUsable();
    EXPECT_TRUE(holder.m_bLayeredWindowsUsable);
}

TEST(Holder, MissingLateBoundFunctionsGiveNeutralResults)
{
    // Each wrapper checks its function pointer and returns a neutral value instead of calling
    // through NULL. For GetCurrentThemeName and GetThemeColor that value is 1 (S_FALSE).
    CExtUxTheme ux;
    ux.m_pfnIsAppThemed = NULL;
    ux.m_pfnOpenThemeData = NULL;
    ux.m_pfnGetCurrentThemeName = NULL;
    EXPECT_FALSE(ux.IsAppThemed());
    EXPECT_EQ(nullptr, ux.OpenThemeData(NULL, L"BUTTON"));
    WCHAR sz[8];
    EXPECT_EQ(1, ux.GetCurrentThemeName(sz, 8, sz, 8, NULL, 0));
    EXPECT_EQ(1, ux.GetThemeColor(0, 0, 0, NULL)); // no open theme
    CExtDWM dwm;
    ASSERT_TRUE(dwm.IsLoaded()); // binds the library, which sets the pointers
    // The pointer is cleared only after IsLoaded, because binding the library sets the pointers
    // again.
    dwm.m_pfnDwmIsCompositionEnabled = NULL;
    BOOL b = TRUE;
    EXPECT_EQ(1, dwm.DwmIsCompositionEnabled(&b));
    EXPECT_FALSE(dwm.IsCompositionEnabled());
}

// A library bound on first use is loaded only when asked for, and freed with
// the object that loaded it.
TEST(Holder, LibraryBoundOnFirstUseLoadsWhenAsked)
{
    // The check needs a library no other code has loaded, so loading by the object can be
    // observed.
    ASSERT_EQ(nullptr, ::GetModuleHandleA("hid.dll")) << "the test needs a library nothing else loads";
    {
        // With true, the constructor does not load the library. The first IsLoaded call does.
        CExtLateBoundLibrary lib("hid.dll", true);
        EXPECT_EQ(nullptr, ::GetModuleHandleA("hid.dll")) << "loaded before it was asked for";
        EXPECT_TRUE(lib.IsLoaded());
        EXPECT_EQ(::GetModuleHandleA("hid.dll"), lib.GetModule());
        EXPECT_NE(nullptr, lib.GetModule());
    }
    // Leaving the scope destroys the object, which frees the library.
    EXPECT_EQ(nullptr, ::GetModuleHandleA("hid.dll"));
}

TEST(Holder, PeerReceivesTheCurrentTheme)
{
    ASSERT_TRUE(g_PaintManagerHolder.InstallByClass(RUNTIME_CLASS(CCountedPaintManager)));
    Holder peer;
    // NULL and the holder itself are both refused as peers.
    EXPECT_FALSE(g_PaintManagerHolder.AttachPeer(NULL));
    EXPECT_FALSE(g_PaintManagerHolder.AttachPeer(&g_PaintManagerHolder));
    // Attaching hands the peer a paint manager of the holder's current class.
    ASSERT_TRUE(g_PaintManagerHolder.AttachPeer(&peer, true, true));
    ASSERT_NE(nullptr, peer.PeekCurrent());
    EXPECT_EQ(RUNTIME_CLASS(CCountedPaintManager), peer.PeekCurrent()->GetRuntimeClass());

    // A later installation is mirrored too.
    ASSERT_TRUE(g_PaintManagerHolder.Install(new CExtPaintManager));
    EXPECT_EQ(RUNTIME_CLASS(CExtPaintManager), peer.PeekCurrent()->GetRuntimeClass());
    // Detaching with false leaves no peers, so the Install(NULL) that follows no longer changes
    // what the peer holds.
    EXPECT_TRUE(g_PaintManagerHolder.AttachPeer(&peer, false));
    EXPECT_EQ(0, g_PaintManagerHolder.GetPeerCount());
    ASSERT_TRUE(g_PaintManagerHolder.Install(NULL));
    EXPECT_EQ(RUNTIME_CLASS(CExtPaintManager), peer.PeekCurrent()->GetRuntimeClass());
}

TEST(Holder, StateStreamWithAForeignClassIsNotInstalled)
{
    // A stream holding a class that is not a paint manager.
    CMemFile file;
    {
        // The archive is closed at the end of this scope, which flushes the class record into the
        // file before it is read back.
        CArchive ar(&file, CArchive::store);
        ar.WriteClass(RUNTIME_CLASS(CNotAPaintManager));
    }
    const UINT nLength = (UINT)file.GetLength();
    std::vector<BYTE> bytes(nLength);
    file.SeekToBegin();
    file.Read(bytes.data(), nLength);
    IStream* pStream = NULL;
    // With TRUE, the memory is freed when the stream is released. The seek back to the start lets
    // ApplyStateStream read from the first byte.
    ASSERT_EQ(S_OK, ::CreateStreamOnHGlobal(NULL, TRUE, &pStream));
    pStream->Write(bytes.data(), nLength, NULL);
    LARGE_INTEGER li = {};
    pStream->Seek(li, STREAM_SEEK_SET, NULL);
    Holder peer;
    // The stream names a class that is not a paint manager, so it is refused. The peer stays
    // empty, and any object made from the class is gone.
    EXPECT_FALSE(peer.ApplyStateStream(pStream));
    EXPECT_EQ(NULL, peer.PeekCurrent());
    EXPECT_EQ(0, CNotAPaintManager::s_nAlive);
    pStream->Release();
}
} // namespace
