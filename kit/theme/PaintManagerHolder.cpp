// g_PaintManagerHolder: the environment probe at start-up, installation of
// themes, the bridge list and the system-change entry points.
#include "PaintManagerXP.h"
#include <cwchar>
#include <cwctype>
#include <vector>

// The single process-wide holder; its constructor runs every environment probe before any theme is
// installed.
CExtPaintManager::CExtPaintManagerAutoPtr g_PaintManagerHolder;

namespace
{
// Marks an installation as running for as long as it lives.
class CInstallLockScope
{
public:
    // Raises the counter for as long as the scope lives; Install refuses to run while it is
    // non-zero. The referenced counter must outlive the scope.
    explicit CInstallLockScope(int& nLock) : m_nLock(nLock) { ++m_nLock; }
    ~CInstallLockScope() { --m_nLock; }
    CInstallLockScope(const CInstallLockScope&) = delete;
    CInstallLockScope& operator=(const CInstallLockScope&) = delete;

private:
    int& m_nLock;
};

// Set while g_PaintManagerHolder exists (constant-initialised, so it reads
// false before the holder is built).
bool g_bGlobalHolderAlive = false;

// Lowercases a terminated wide string in place, so that theme names compare without regard to
// case.
void stat_LowerW(WCHAR* psz)
{
    for (; *psz != L'\0'; psz++)
        *psz = (WCHAR)std::towlower(*psz);
}
} // namespace

CExtPaintManager::CExtPaintManagerAutoPtr::CExtPaintManagerAutoPtr()
    : m_bIsWin32s(false), m_bIsWin9x(false), m_bIsWin95(false), m_bIsWin98OrLater(false), m_bIsWin98(false),
      m_bIsWinNT(false), m_bIsWinNT4(false), m_bIsWin2000(false), m_bIsWinXP(false), m_bIsWinVista(false),
      m_bIsWinNT4OrLater(false), m_bIsWin2000OrLater(false), m_bIsWinXPOrLater(false),
      m_bIsWinVistaOrLater(false), m_strOsDescription("Unknown"), m_osvi(), m_bDpiScaleX(true),
      m_bDpiScaleY(true), m_bDpiScaleAverage(true), m_bDpiScaleWin2000(true), m_listBridges(10)
{
    // Every process that registers this same string gets the same message id.
    m_nMsgPaintManagerChanged =
        ::RegisterWindowMessageA("CExtPaintManager::CExtPaintManagerAutoPtr::m_nMsgPaintManagerChanged");

    OSVERSIONINFOA osvi = {};
    osvi.dwOSVersionInfoSize = sizeof(osvi);
    ::GetVersionExA(&osvi);
    // The OS flags are set before DetectVisualStyle, the Win2000 check below and
    // UpdateLayeredWindowsUsable, all of which read them.
    InitOsFlags(osvi);
    DetectVisualStyle();

    if (m_bIsWin2000OrLater)
    {
        // msimg32 is loaded only on Windows 2000 or later; each entry point is looked up alone and
        // may stay NULL.
        m_hMsImg32 = ::LoadLibraryA("msimg32.dll");
        if (m_hMsImg32 != NULL)
        {
            m_pfnMsImgGradientFill = (PFN_GradientFill)(void*)::GetProcAddress(m_hMsImg32, "GradientFill");
            m_pfnMsImgAlphaBlend = (PFN_AlphaBlend)(void*)::GetProcAddress(m_hMsImg32, "AlphaBlend");
            m_pfnMsImgAlphaDIBBlend = (PFN_AlphaDIBBlend)(void*)::GetProcAddress(m_hMsImg32, "AlphaDIBBlend");
            m_pfnMsImgTransparentBlt =
                (PFN_TransparentBlt)(void*)::GetProcAddress(m_hMsImg32, "TransparentBlt");
            m_pfnMsImgTransparentDIBits =
                (PFN_TransparentDIBits)(void*)::GetProcAddress(m_hMsImg32, "TransparentDIBits");
        }
    }
    m_hUser32 = ::LoadLibraryA("user32.dll");
    if (m_hUser32 != NULL)
    {
        m_pfnAnimateWindow = (PFN_AnimateWindow)(void*)::GetProcAddress(m_hUser32, "AnimateWindow");
        m_pfnSetLayeredWindowAttributes =
            (PFN_SetLayeredWindowAttributes)(void*)::GetProcAddress(m_hUser32, "SetLayeredWindowAttributes");
        m_pfnUpdateLayeredWindow =
            (PFN_UpdateLayeredWindow)(void*)::GetProcAddress(m_hUser32, "UpdateLayeredWindow");
        m_pfnPrintWindow = (PFN_PrintWindow)(void*)::GetProcAddress(m_hUser32, "PrintWindow");
        // The process becomes DPI-aware before any window exists, so that the
        // DPI measured below is the real one.
        typedef BOOL(WINAPI * PFN_SetProcessDPIAware)();
        PFN_SetProcessDPIAware pfnSetProcessDPIAware =
            (PFN_SetProcessDPIAware)(void*)::GetProcAddress(m_hUser32, "SetProcessDPIAware");
        if (pfnSetProcessDPIAware != NULL)
            pfnSetProcessDPIAware();
    }
    // Measured after SetProcessDPIAware.
    MeasureDpi();
    UpdateLayeredWindowsUsable();
    // Only the global instance sets the alive flag.
    if (this == &g_PaintManagerHolder)
        g_bGlobalHolderAlive = true;
}

bool CExtPaintManager::CExtPaintManagerAutoPtr::IsGlobalHolderAlive()
{
    return g_bGlobalHolderAlive;
}

CExtPaintManager::CExtPaintManagerAutoPtr::~CExtPaintManagerAutoPtr()
{
    // The flag is cleared first, so code run during the teardown below already sees the holder as
    // gone.
    if (this == &g_PaintManagerHolder)
        g_bGlobalHolderAlive = false;
    m_listBridges.RemoveAll();
    m_pfnMsImgGradientFill = NULL;
    m_pfnMsImgAlphaBlend = NULL;
    m_pfnMsImgAlphaDIBBlend = NULL;
    m_pfnMsImgTransparentBlt = NULL;
    m_pfnMsImgTransparentDIBits = NULL;
    m_pfnAnimateWindow = NULL;
    m_pfnSetLayeredWindowAttributes = NULL;
    m_pfnUpdateLayeredWindow = NULL;
    m_pfnPrintWindow = NULL;
    if (m_hMsImg32 != NULL)
        ::FreeLibrary(m_hMsImg32);
    m_hMsImg32 = NULL;
    if (m_hUser32 != NULL)
        ::FreeLibrary(m_hUser32);
    m_hUser32 = NULL;
    // The current paint manager is deleted last, after the bridge list is emptied, the entry
    // points are cleared and the libraries are freed.
    delete m_pCurrent;
    m_pCurrent = NULL;
}

void CExtPaintManager::CExtPaintManagerAutoPtr::InitOsFlags(const OSVERSIONINFOA& osvi)
{
    m_osvi = osvi;
    const DWORD dwMajor = osvi.dwMajorVersion, dwMinor = osvi.dwMinorVersion;
    // Every flag is reset before the platform sets its own, so a repeated call leaves no stale
    // flags.
    m_bIsWin32s = m_bIsWin9x = m_bIsWin95 = m_bIsWin98OrLater = m_bIsWin98 = false;
    m_bIsWinNT = m_bIsWinNT4 = m_bIsWin2000 = m_bIsWinXP = m_bIsWinVista = false;
    m_bIsWinNT4OrLater = m_bIsWin2000OrLater = m_bIsWinXPOrLater = m_bIsWinVistaOrLater = false;
    CString strName;
    switch (osvi.dwPlatformId)
    {
    case VER_PLATFORM_WIN32s:
        m_bIsWin32s = true;
        strName = "Win32s";
        break;
    case VER_PLATFORM_WIN32_WINDOWS:
        m_bIsWin9x = true;
        // On the Windows 9x platform, 4.0 counts as 95, and 4.x with x non-zero as 98.
        m_bIsWin95 = dwMajor == 4 && dwMinor == 0;
        m_bIsWin98OrLater = dwMajor > 4 || (dwMajor == 4 && dwMinor != 0);
        m_bIsWin98 = m_bIsWin98OrLater && dwMajor == 4 && dwMinor != 0;
        strName = "Windows ";
        strName += m_bIsWin95 ? "95" : (m_bIsWin98 ? "98" : "98 or later");
        break;
    case VER_PLATFORM_WIN32_NT:
        m_bIsWinNT = true;
        m_bIsWinNT4 = dwMajor == 4;
        m_bIsWin2000 = dwMajor == 5 && dwMinor == 0;
        m_bIsWinXP = dwMajor == 5 && dwMinor == 1;
        m_bIsWinVista = dwMajor == 6;
        m_bIsWinNT4OrLater = dwMajor > 3;
        m_bIsWin2000OrLater = dwMajor > 4;
        // True for every NT major version above 4 except 5.0: 5.1 and 5.2 both count.
        m_bIsWinXPOrLater = dwMajor > 4 && !(dwMajor == 5 && dwMinor == 0);
        m_bIsWinVistaOrLater = dwMajor > 5;
        if (dwMajor == 5)
            strName = dwMinor == 0 ? "Windows 2000" : (dwMinor == 1 ? "Windows XP" : "");
        else if (dwMajor == 6)
            strName = "Windows Vista";
        else
            strName = "Windows NT";
        break;
    default:
        break;
    }
    m_bDpiScaleWin2000 = m_bIsWin2000OrLater;
    // Example: NT 5.1 gives "Windows XP v.5.1 (build N) " followed by the service-pack text.
    m_strOsDescription.Format("%s v.%lu.%lu (build %lu) %s", (LPCSTR)strName, (unsigned long)osvi.dwMajorVersion,
                              (unsigned long)osvi.dwMinorVersion, (unsigned long)osvi.dwBuildNumber,
                              osvi.szCSDVersion);
}

void CExtPaintManager::CExtPaintManagerAutoPtr::DetectVisualStyle()
{
    m_bTaskbandColorsValid = false;
    m_eVisualStyleColor = VSC_NONE;
    // Nothing is detected unless uxtheme is loaded and the application is themed; both results
    // then stay reset.
    if (!m_UxTheme.IsLoaded() || !m_UxTheme.IsAppThemed())
        return;
    WCHAR szFile[MAX_PATH] = L"", szColor[MAX_PATH] = L"";
    if (m_UxTheme.GetCurrentThemeName(szFile, MAX_PATH, szColor, MAX_PATH, NULL, 0) == S_OK)
    {
        stat_LowerW(szFile);
        stat_LowerW(szColor);
        // The file is matched by a substring of its path, the colour scheme by its exact name; any
        // other pair leaves VSC_NONE.
        if (std::wcsstr(szFile, L"luna.msstyles") != NULL)
        {
            if (std::wcscmp(szColor, L"normalcolor") == 0)
                m_eVisualStyleColor = VSC_LUNA_BLUE;
            else if (std::wcscmp(szColor, L"homestead") == 0)
                m_eVisualStyleColor = VSC_LUNA_OLIVE;
            else if (std::wcscmp(szColor, L"metallic") == 0)
                m_eVisualStyleColor = VSC_LUNA_SILVER;
        }
        else if (std::wcsstr(szFile, L"royale.msstyles") != NULL && std::wcscmp(szColor, L"normalcolor") == 0)
            m_eVisualStyleColor = VSC_ROYALE;
    }
    // Edge light, edge highlight, edge shadow, edge dark shadow, edge fill,
    // fill colour hint and accent colour hint of the taskbar.
    static const int g_props[7] = {3804, 3805, 3806, 3807, 3808, 3821, 3823};
    // Read even when the theme name could not be had.
    if (m_UxTheme.OpenThemeData(::GetDesktopWindow(), L"TASKBAND") != NULL)
    {
        int nRead = 0;
        // Reading stops at the first failed property, and the colours count as valid only when all
        // seven were read. Earlier slots may already have been overwritten by then.
        for (; nRead < 7; nRead++)
            if (m_UxTheme.GetThemeColor(2, 0, g_props[nRead], &m_clrTaskband[nRead]) != S_OK)
                break;
        m_bTaskbandColorsValid = nRead == 7;
        m_UxTheme.CloseThemeData();
    }
}

int CExtPaintManager::CExtPaintManagerAutoPtr::GetScreenBitsPerPixel() const
{
    // A positive override wins over the device; if no screen DC can be had, 32 is assumed.
    if (m_nBitsPerPixelOverride > 0)
        return m_nBitsPerPixelOverride;
    HDC hDC = ::GetDC(NULL);
    const int nBPP = hDC != NULL ? ::GetDeviceCaps(hDC, BITSPIXEL) : 32;
    if (hDC != NULL)
        ::ReleaseDC(NULL, hDC);
    return nBPP;
}

int CExtPaintManager::CExtPaintManagerAutoPtr::GetBitsPerPixel(HDC hDC) const
{
    if (m_nBitsPerPixelOverride > 0)
        return m_nBitsPerPixelOverride;
    // A NULL DC means the screen.
    return hDC != NULL ? ::GetDeviceCaps(hDC, BITSPIXEL) : GetScreenBitsPerPixel();
}

void CExtPaintManager::CExtPaintManagerAutoPtr::MeasureDpi()
{
    HDC hDC = ::GetDC(NULL);
    // Without a screen DC the previous values are kept.
    if (hDC == NULL)
        return;
    m_nDpiX = ::GetDeviceCaps(hDC, LOGPIXELSX);
    m_nDpiY = ::GetDeviceCaps(hDC, LOGPIXELSY);
    // Integer average: 96 and 120 give 108.
    m_nDpiAverage = (m_nDpiX + m_nDpiY) / 2;
    ::ReleaseDC(NULL, hDC);
}

void CExtPaintManager::CExtPaintManagerAutoPtr::OverrideDpi(int nDpiX, int nDpiY)
{
    // A zero or negative value on either axis drops the override and re-measures the screen.
    if (nDpiX <= 0 || nDpiY <= 0)
    {
        MeasureDpi();
        return;
    }
    m_nDpiX = nDpiX;
    m_nDpiY = nDpiY;
    m_nDpiAverage = (nDpiX + nDpiY) / 2;
}

void CExtPaintManager::CExtPaintManagerAutoPtr::UpdateLayeredWindowsUsable()
{
    // Needs Windows 2000 or later, more than 14 bits per pixel (15, 16, 24 or 32) and
    // UpdateLayeredWindow; otherwise the flag keeps its previous value.
    if (m_bIsWin2000OrLater && GetScreenBitsPerPixel() > 14 && m_pfnUpdateLayeredWindow != NULL)
        m_bLayeredWindowsUsable = true;
}

CExtPaintManager* CExtPaintManager::CExtPaintManagerAutoPtr::GetCurrent()
{
    // Installs the default theme on first use. This can still return NULL if that install is
    // refused or fails.
    if (m_pCurrent == NULL)
        Install(NULL);
    return m_pCurrent;
}

// Takes ownership of pNew in every path, except when pNew is already the current manager. NULL
// asks for the default XP manager.
bool CExtPaintManager::CExtPaintManagerAutoPtr::Install(CExtPaintManager* pNew)
{
    // The counter is non-zero while an install runs its callbacks, so an Install reached from
    // theme init, the relay or a bridge is refused.
    if (m_nInstallLock != 0)
    {
        // Refused, and taken all the same: the object is deleted (never the
        // current one, which stays installed).
        if (pNew != m_pCurrent)
            delete pNew;
        return false;
    }
    if (m_pCurrent != NULL)
    {
        if (m_pCurrent == pNew)
            return true;
        // The old manager is deleted before a default is created; if that creation throws, no
        // manager stays installed.
        delete m_pCurrent;
        m_pCurrent = NULL;
    }
    if (pNew == NULL)
    {
        try
        {
            pNew = new CExtPaintManagerXP;
        }
        catch (CException* pException)
        {
            pException->Delete();
            return false;
        }
        catch (...)
        {
            return false;
        }
    }
    // Set before the callbacks run, so code they reach through GetCurrent sees the new manager and
    // does not recurse into Install.
    m_pCurrent = pNew;
    CInstallLockScope lock(m_nInstallLock);
    // Colours, then translated colours, then brushes are set up, and only then is anyone told of
    // the change.
    m_pCurrent->SyncSysColors();
    m_pCurrent->InitTranslatedColors();
    m_pCurrent->InitHelperBrushes();
    PFN_EXT_THEME_INSTALLED_RELAY pfnRelay = ExtGetThemeInstalledRelay();
    if (pfnRelay != NULL)
        pfnRelay(m_pCurrent);
    ForEachBridge([this](CExtPmBridge* pBridge) { pBridge->PmBridge_OnPaintManagerChanged(m_pCurrent); });
    SynchronizeAll(false);
    return true;
}

bool CExtPaintManager::CExtPaintManagerAutoPtr::InstallByClass(CRuntimeClass* pClass)
{
    // A NULL class only makes sure some manager is installed.
    if (pClass == NULL)
        return GetCurrent() != NULL;
    CObject* pObject = NULL;
    try
    {
        pObject = pClass->CreateObject();
    }
    catch (CException* pException)
    {
        pException->Delete();
        return false;
    }
    catch (...)
    {
        return false;
    }
    if (pObject == NULL)
        return false;
    // An object of any other class is deleted and the call fails.
    if (!pObject->IsKindOf(RUNTIME_CLASS(CExtPaintManager)))
    {
        delete pObject;
        return false;
    }
    CExtPaintManager* pNew = static_cast<CExtPaintManager*>(pObject);
    return Install(pNew); // which deletes an object it refuses
}

void CExtPaintManager::CExtPaintManagerAutoPtr::AddBridge(CExtPmBridge* pBridge, bool bAddTail)
{
    // NULL and bridges already listed are ignored. Head or tail decides where the bridge falls in
    // notification order.
    if (pBridge == NULL || m_listBridges.Find(pBridge) != NULL)
        return;
    if (bAddTail)
        m_listBridges.AddTail(pBridge);
    else
        m_listBridges.AddHead(pBridge);
}

void CExtPaintManager::CExtPaintManagerAutoPtr::RemoveBridge(CExtPmBridge* pBridge)
{
    POSITION pos = m_listBridges.Find(pBridge);
    // A bridge that is not listed is ignored.
    if (pos != NULL)
        m_listBridges.RemoveAt(pos);
}

// Once-per-broadcast filter. A system change reaches every top-level window,
// and so every kit window that relays it; the kit lets one window per frame
// pass it on (its status bar, else its first outer dock bar, else its
// active MDI tab window). This system has no frames, status bars, dock bars
// or MDI tab windows, so every window that relays a change is a receiver
// while notifications are enabled.
bool CExtPaintManager::CExtPaintManagerAutoPtr::IsNotificationReceiver(CWnd* pWndNotifySrc)
{
    UNUSED_ALWAYS(pWndNotifySrc);
    return m_bNotificationsEnabled;
}

// Filters by receiver, refreshes the state the change may affect, then tells the paint manager
// first and each bridge after, in list order.
template <class FN_PM, class FN_BRIDGE>
void CExtPaintManager::CExtPaintManagerAutoPtr::Broadcast(CWnd* pWndNotifySrc, bool bRecheckLayered,
                                                          bool bDropWheelCache, FN_PM fnPM, FN_BRIDGE fnBridge)
{
    if (!IsNotificationReceiver(pWndNotifySrc))
        return;
    if (bRecheckLayered)
        UpdateLayeredWindowsUsable();
    if (bDropWheelCache)
        m_bWheelLinesValid = false;
    // The first notification may install the default manager.
    CExtPaintManager* pPM = GetCurrent();
    if (pPM == NULL)
        return;
    fnPM(pPM);
    ForEachBridge([&](CExtPmBridge* pBridge) { fnBridge(pBridge, pPM); });
}

// The bridges registered when the walk starts, in list order. A handler may
// remove any bridge (its own, or another by destroying that window): the
// walk goes over a copy of the list and skips every bridge that is no
// longer registered when its turn comes. Bridges added meanwhile wait for
// the next notification.
template <class FN>
void CExtPaintManager::CExtPaintManagerAutoPtr::ForEachBridge(FN fn)
{
    // The copy keeps the walk independent of changes a handler makes to the list.
    std::vector<CExtPmBridge*> arrSnapshot;
    arrSnapshot.reserve((size_t)m_listBridges.GetCount());
    for (POSITION pos = m_listBridges.GetHeadPosition(); pos != NULL;)
        arrSnapshot.push_back(m_listBridges.GetNext(pos));
    for (CExtPmBridge* pBridge : arrSnapshot)
        if (m_listBridges.Find(pBridge) != NULL)
            fn(pBridge);
}

void CExtPaintManager::CExtPaintManagerAutoPtr::NotifySysColorChange(CWnd* pWndNotifySrc)
{
    // A colour change neither rechecks layered windows nor drops the cached wheel setting.
    Broadcast(
        pWndNotifySrc, false, false, [&](CExtPaintManager* pPM) { pPM->OnSysColorChange(pWndNotifySrc); },
        [&](CExtPmBridge* pBridge, CExtPaintManager* pPM) { pBridge->PmBridge_OnSysColorChange(pPM, pWndNotifySrc); });
}

void CExtPaintManager::CExtPaintManagerAutoPtr::NotifySettingChange(CWnd* pWndNotifySrc, UINT uFlags,
                                                                    LPCSTR lpszSection)
{
    // Settings may change the wheel lines, so the cache is dropped and the next
    // GetWheelScrollLines reads it again.
    Broadcast(
        pWndNotifySrc, true, true,
        [&](CExtPaintManager* pPM) { pPM->OnSettingChange(pWndNotifySrc, uFlags, lpszSection); },
        [&](CExtPmBridge* pBridge, CExtPaintManager* pPM) {
            pBridge->PmBridge_OnSettingChange(pPM, pWndNotifySrc, uFlags, lpszSection);
        });
}

void CExtPaintManager::CExtPaintManagerAutoPtr::NotifyDisplayChange(CWnd* pWndNotifySrc, int nDepthBPP, int cxScreen,
                                                                    int cyScreen)
{
    // A new colour depth can change whether layered windows are usable, so that is checked again
    // first.
    Broadcast(
        pWndNotifySrc, true, true,
        [&](CExtPaintManager* pPM) { pPM->OnDisplayChange(pWndNotifySrc, nDepthBPP, cxScreen, cyScreen); },
        [&](CExtPmBridge* pBridge, CExtPaintManager* pPM) {
            pBridge->PmBridge_OnDisplayChange(pPM, pWndNotifySrc, nDepthBPP, cxScreen, cyScreen);
        });
}

void CExtPaintManager::CExtPaintManagerAutoPtr::NotifyThemeChanged(CWnd* pWndNotifySrc, WPARAM wParam, LPARAM lParam)
{
    // Drops the wheel cache but does not recheck layered windows or detect the visual style again.
    Broadcast(
        pWndNotifySrc, false, true, [&](CExtPaintManager* pPM) { pPM->OnThemeChanged(pWndNotifySrc, wParam, lParam); },
        [&](CExtPmBridge* pBridge, CExtPaintManager* pPM) {
            pBridge->PmBridge_OnThemeChanged(pPM, pWndNotifySrc, wParam, lParam);
        });
}

int CExtPaintManager::CExtPaintManagerAutoPtr::GetWheelScrollLines()
{
    if (!m_bWheelLinesValid)
    {
        UINT nLines = 3;
        // On Windows 95 the setting is not queried and the default of 3 stays.
        if (!m_bIsWin95)
            ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0);
        // Values below 2 are raised to 2: a setting of 0 or 1 scrolls 2 lines.
        m_nWheelLines = (int)nLines < 2 ? 2 : (int)nLines;
        m_bWheelLinesValid = true;
    }
    return m_nWheelLines;
}

// State carried to peers: the run-time class of the current paint manager
// followed by its own serialised state.
bool CExtPaintManager::CExtPaintManagerAutoPtr::WriteState(CArchive& ar)
{
    // May install the default manager first; returns false only when no manager can be had.
    CExtPaintManager* pPM = GetCurrent();
    if (pPM == NULL)
        return false;
    ar.WriteClass(pPM->GetRuntimeClass());
    pPM->Serialize(ar);
    return true;
}

bool CExtPaintManager::CExtPaintManagerAutoPtr::ReadState(CArchive& ar)
{
    // Returns false when no object comes back from the archive.
    CObject* pObject = AfxCreateObjectFromArchive(ar, RUNTIME_CLASS(CExtPaintManager));
    if (pObject == NULL)
        return false;
    CExtPaintManager* pPM = static_cast<CExtPaintManager*>(pObject);
    try
    {
        pPM->Serialize(ar);
    }
    catch (...)
    {
        // The new object is deleted and the exception passed on; the installed manager is left
        // untouched.
        delete pPM;
        throw;
    }
    return Install(pPM); // which deletes an object it refuses
}

// Only CException pointers are caught here: deleted, or rethrown when bRethrow is set. The success
// value of each call is dropped, and other exception types pass through.
void CExtPaintManager::CExtPaintManagerAutoPtr::SerializeState(CArchive& ar, bool bRethrow)
{
    try
    {
        if (ar.IsStoring())
            WriteState(ar);
        else
            ReadState(ar);
    }
    catch (CException* pException)
    {
        if (bRethrow)
            throw;
        pException->Delete();
    }
}
