// CExtCmdManager and its holder g_CommandManagerHolder.
#include "CmdManager.h"
#include "theme/PaintManager.h"

#include <vector>

namespace
{
// Name under which the constructor creates the first profile. FindProfile resolves a NULL name to
// it, and AddProfile resolves a NULL or empty name to it.
const char s_szDefaultProfile[] = "default";

// Parent chains are short; a longer walk means the chain loops.
const int s_nMaxParentWalk = 4096;

// The paint-manager holder calls this after every theme installation.
void stat_ThemeInstalledRelay(CExtPaintManager* pPM)
{
    // The relay chain down to the items takes no paint manager, so pPM is dropped here and only
    // the event is passed on.
    UNUSED_ALWAYS(pPM);
    // Goes through the holder rather than straight to a manager, so the holder's null check on its
    // manager applies.
    g_CommandManagerHolder.OnThemeInstalled();
}

// Gives AddProfile its key. NULL and "" both become "default", so AddProfile(NULL) and
// AddProfile("") reach the same profile. No empty name is ever stored, so FindProfile("") finds
// nothing.
LPCTSTR stat_ProfileKey(LPCTSTR lpszProfileName)
{
    return lpszProfileName == NULL || *lpszProfileName == '\0' ? s_szDefaultProfile : lpszProfileName;
}
} // namespace

// Process-wide holder. Once it is constructed, the manager with its "default" profile exists and
// the theme relay is installed.
CExtCmdManager::CExtCmdManagerAutoPtr g_CommandManagerHolder;

// --- the holder ------------------------------------------------------------------------------

CExtCmdManager::CExtCmdManagerAutoPtr::CExtCmdManagerAutoPtr() : m_pManager(new CExtCmdManager)
{
    // From here on, each theme installation reported through this relay reaches every profile.
    ExtSetThemeInstalledRelay(stat_ThemeInstalledRelay);
}

CExtCmdManager::CExtCmdManagerAutoPtr::~CExtCmdManagerAutoPtr()
{
    // The relay is cleared only while it is still this file's, so a relay that other code
    // installed later stays in place.
    if (ExtGetThemeInstalledRelay() == stat_ThemeInstalledRelay)
        ExtSetThemeInstalledRelay(NULL);
    // The relay is removed before the manager is deleted, so this file's relay cannot reach a
    // freed manager.
    delete m_pManager;
    // Set to NULL so the relays below see no manager and do nothing.
    m_pManager = NULL;
}

void CExtCmdManager::CExtCmdManagerAutoPtr::OnSysColorChange(CWnd* pWndNotifySrc)
{
    // Passes the change on only with a manager and only when the paint-manager holder accepts this
    // window as the receiver. The profiles get the holder's current paint manager, not anything
    // from the message.
    if (m_pManager != NULL && g_PaintManagerHolder.IsNotificationReceiver(pWndNotifySrc))
        m_pManager->OnSystemColorsChanged(g_PaintManagerHolder.GetCurrent());
}

void CExtCmdManager::CExtCmdManagerAutoPtr::OnSettingChange(CWnd* pWndNotifySrc, UINT uFlags, LPCTSTR lpszSection)
{
    // Same gate as OnSysColorChange; uFlags and lpszSection go through unchanged.
    if (m_pManager != NULL && g_PaintManagerHolder.IsNotificationReceiver(pWndNotifySrc))
        m_pManager->OnSettingsChanged(g_PaintManagerHolder.GetCurrent(), uFlags, lpszSection);
}

void CExtCmdManager::CExtCmdManagerAutoPtr::OnDisplayChange(CWnd* pWndNotifySrc, int nDepthBPP, int cxScreen,
                                                            int cyScreen)
{
    // Same gate; the colour depth and screen size go through unchanged.
    if (m_pManager != NULL && g_PaintManagerHolder.IsNotificationReceiver(pWndNotifySrc))
        m_pManager->OnDisplayModeChanged(g_PaintManagerHolder.GetCurrent(), nDepthBPP, cxScreen, cyScreen);
}

void CExtCmdManager::CExtCmdManagerAutoPtr::OnThemeChanged(CWnd* pWndNotifySrc, WPARAM wParam, LPARAM lParam)
{
    // Same gate; wParam and lParam of the message go through unchanged.
    if (m_pManager != NULL && g_PaintManagerHolder.IsNotificationReceiver(pWndNotifySrc))
        m_pManager->OnVisualThemeChanged(g_PaintManagerHolder.GetCurrent(), wParam, lParam);
}

void CExtCmdManager::CExtCmdManagerAutoPtr::OnThemeInstalled()
{
    // Unlike the four relays above there is no window gate, so every installation is passed on.
    if (m_pManager != NULL)
        m_pManager->OnThemeInstalled();
}

// --- the manager -----------------------------------------------------------------------------

namespace
{
// Calls fn(profile) for every profile, in map order.
template <class FN>
void stat_ForEachProfile(CMapStringToPtr& map, FN fn)
{
    for (POSITION pos = map.GetStartPosition(); pos != NULL;)
    {
        CString strName;
        void* pValue = NULL;
        map.GetNextAssoc(pos, strName, pValue);
        // A NULL entry is skipped, so fn always receives a real profile.
        if (pValue != NULL)
            fn(*static_cast<CExtCmdProfile*>(pValue));
    }
}
} // namespace

CExtCmdManager::CExtCmdManager() : m_mapProfiles(10), m_mapWindows(10)
{
    // FindProfile(NULL) succeeds from construction on, because "default" is added here.
    AddProfile(s_szDefaultProfile, NULL, NULL);
}

CExtCmdManager::~CExtCmdManager()
{
    // m_mapProfiles owns the profiles and they are deleted here. m_mapWindows points at the same
    // objects without owning them, so it is only emptied.
    stat_ForEachProfile(m_mapProfiles, [](CExtCmdProfile& profile) { delete &profile; });
    m_mapProfiles.RemoveAll();
    m_mapWindows.RemoveAll();
}

void CExtCmdManager::UnregisterAllCommands(LPCTSTR lpszProfileName)
{
    // An unknown profile makes this a silent no-op.
    if (CExtCmdProfile* pProfile = FindProfile(lpszProfileName))
        pProfile->UnregisterAllCommands();
}

void CExtCmdManager::OnThemeInstalled()
{
    // This and the relays below visit the profiles in the map's hash order, not the order in which
    // they were added.
    stat_ForEachProfile(m_mapProfiles, [](CExtCmdProfile& profile) { profile.OnThemeInstalled(); });
}

void CExtCmdManager::OnSystemColorsChanged(CExtPaintManager* pPM)
{
    stat_ForEachProfile(m_mapProfiles, [=](CExtCmdProfile& profile) { profile.OnSystemColorsChanged(pPM); });
}

void CExtCmdManager::OnSettingsChanged(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection)
{
    stat_ForEachProfile(m_mapProfiles,
                        [=](CExtCmdProfile& profile) { profile.OnSettingsChanged(pPM, uFlags, lpszSection); });
}

void CExtCmdManager::OnDisplayModeChanged(CExtPaintManager* pPM, int nDepthBPP, int cxScreen, int cyScreen)
{
    stat_ForEachProfile(m_mapProfiles, [=](CExtCmdProfile& profile) {
        profile.OnDisplayModeChanged(pPM, nDepthBPP, cxScreen, cyScreen);
    });
}

void CExtCmdManager::OnVisualThemeChanged(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam)
{
    stat_ForEachProfile(m_mapProfiles,
                        [=](CExtCmdProfile& profile) { profile.OnVisualThemeChanged(pPM, wParam, lParam); });
}

// --- profiles and windows --------------------------------------------------------------------

CExtCmdProfile* CExtCmdManager::FindProfile(LPCTSTR lpszProfileName)
{
    // Only NULL becomes "default" here. An empty string is looked up as it is, and since
    // AddProfile stores it as "default", it finds nothing.
    if (lpszProfileName == NULL)
        lpszProfileName = s_szDefaultProfile;
    void* pValue = NULL;
    if (!m_mapProfiles.Lookup(lpszProfileName, pValue))
        return NULL;
    return static_cast<CExtCmdProfile*>(pValue);
}

bool CExtCmdManager::AddProfile(LPCTSTR lpszProfileName, HWND hWnd, CExtCmdProfile* pProfile)
{
    // Example: AddProfile(NULL, hWnd) right after construction gives lpszKey "default". That
    // profile already exists, so nothing is created and only hWnd is bound.
    const LPCTSTR lpszKey = stat_ProfileKey(lpszProfileName);
    if (FindProfile(lpszKey) == NULL)
    {
        if (pProfile != NULL)
        {
            // One object under two names would be deleted twice.
            bool bOwnedAlready = false;
            // Linear scan by pointer identity. The map is keyed by name, so only a full walk shows
            // that the object is already held under another name.
            stat_ForEachProfile(m_mapProfiles, [&](CExtCmdProfile& profile) {
                if (&profile == pProfile)
                    bOwnedAlready = true;
            });
            if (bOwnedAlready)
                return false;
            // The name it is found by is the name it reports.
            pProfile->m_sName = lpszKey;
        }
        else
            pProfile = new CExtCmdProfile(lpszKey);
        m_mapProfiles.SetAt(lpszKey, pProfile);
    }
    // Binding runs whether or not the profile was created here. The result is false only for the
    // identity clash above or a failed BindWindow.
    return hWnd != NULL ? BindWindow(lpszKey, hWnd) : true;
}

bool CExtCmdManager::BindWindow(LPCTSTR lpszProfileName, HWND hWnd)
{
    if (hWnd == NULL)
        return false;
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    if (pProfile == NULL)
        return false;
    CExtCmdProfile* pBound = NULL;
    // The first binding wins. A window already in the map keeps its profile and the call still
    // returns true, so moving a window to another profile needs UnbindWindow first.
    if (!m_mapWindows.Lookup(hWnd, pBound))
        m_mapWindows.SetAt(hWnd, pProfile);
    return true;
}

bool CExtCmdManager::UnbindWindow(HWND hWnd, bool bDeleteUnusedProfile, bool* pbProfileDeleted)
{
    // Cleared up front, so every early return leaves it false.
    if (pbProfileDeleted != NULL)
        *pbProfileDeleted = false;
    CExtCmdProfile* pProfile = NULL;
    if (hWnd == NULL || !m_mapWindows.Lookup(hWnd, pProfile))
        return false;
    // The binding goes before the scan below, so this window does not count as a remaining user of
    // its own profile.
    m_mapWindows.RemoveKey(hWnd);
    if (!bDeleteUnusedProfile || pProfile == NULL)
        return true;

    // Any other window bound to the same profile keeps it alive. For example, with two windows on
    // "main", unbinding one leaves "main" in place.
    for (POSITION pos = m_mapWindows.GetStartPosition(); pos != NULL;)
    {
        HWND hOther = NULL;
        CExtCmdProfile* pOther = NULL;
        m_mapWindows.GetNextAssoc(pos, hOther, pOther);
        if (pOther == pProfile)
            return true; // still in use
    }
    // The profile map is keyed by name, so the entry is found by comparing pointers. The loop
    // stops at the first match because AddProfile refuses to hold one object under a second name.
    for (POSITION pos = m_mapProfiles.GetStartPosition(); pos != NULL;)
    {
        CString strName;
        void* pValue = NULL;
        m_mapProfiles.GetNextAssoc(pos, strName, pValue);
        if (pValue == pProfile)
        {
            m_mapProfiles.RemoveKey(strName);
            break;
        }
    }
    // Freed only after its map entry is gone, so no later lookup can hand out the pointer.
    delete pProfile;
    if (pbProfileDeleted != NULL)
        *pbProfileDeleted = true;
    return true;
}

bool CExtCmdManager::DeleteProfile(LPCTSTR lpszProfileName, bool bUnbindWindows)
{
    // Unlike FindProfile, NULL does not mean "default" here; even that profile must be named, as
    // in DeleteProfile("default").
    if (lpszProfileName == NULL || *lpszProfileName == '\0')
        return false;
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    if (pProfile == NULL)
        return false;
    // The bound windows are collected first, so the refusal below happens before any binding or
    // profile is touched.
    std::vector<HWND> arrBound;
    for (POSITION pos = m_mapWindows.GetStartPosition(); pos != NULL;)
    {
        HWND hWnd = NULL;
        CExtCmdProfile* pBound = NULL;
        m_mapWindows.GetNextAssoc(pos, hWnd, pBound);
        if (pBound == pProfile)
            arrBound.push_back(hWnd);
    }
    if (!arrBound.empty() && !bUnbindWindows)
        return false;
    // The bindings go before the profile is deleted, so m_mapWindows keeps no pointer to it.
    for (HWND hWnd : arrBound)
        m_mapWindows.RemoveKey(hWnd);
    m_mapProfiles.RemoveKey(lpszProfileName);
    delete pProfile;
    return true;
}

LPCTSTR CExtCmdManager::ProfileNameForWindow(HWND hWnd)
{
    // Control bars of a frame would continue at their docking site here;
    // this kit has none, so the walk follows the parents (and the owners of
    // popup windows, which GetParent gives for them).
    for (int nStep = 0; hWnd != NULL && nStep < s_nMaxParentWalk; ++nStep)
    {
        CExtCmdProfile* pProfile = NULL;
        // The first bound window on the way up wins. The result points into that profile's own
        // name string, so it stays valid only while the profile exists and its name is unchanged.
        if (m_mapWindows.Lookup(hWnd, pProfile) && pProfile != NULL)
            return pProfile->m_sName;
        hWnd = ::GetParent(hWnd);
    }
    // Reached for a NULL hWnd, for a chain with no bound window, or when the walk hits the step
    // cap.
    return NULL;
}

// --- operations passed on to a profile ---------------------------------------------------------

bool CExtCmdManager::RegisterCommand(LPCTSTR lpszProfileName, const CExtCmdItem& templ, bool bReplace, bool* pbNew)
{
    // Cleared before the lookup, so an unknown profile leaves pbNew false.
    if (pbNew != NULL)
        *pbNew = false;
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    return pProfile != NULL && pProfile->RegisterCommand(templ, bReplace, pbNew);
}

bool CExtCmdManager::UnregisterCommand(LPCTSTR lpszProfileName, UINT nCmdID, bool* pbRemoved)
{
    if (pbRemoved != NULL)
        *pbRemoved = false;
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    return pProfile != NULL && pProfile->UnregisterCommand(nCmdID, pbRemoved);
}

bool CExtCmdManager::UnregisterCommandsByFlags(LPCTSTR lpszProfileName, DWORD dwStateMask, DWORD dwExtraMask,
                                               bool bAllStateBits, bool bAllExtraBits)
{
    // True even when no command matched the flags; only an unknown profile gives false.
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    if (pProfile == NULL)
        return false;
    pProfile->UnregisterCommandsByFlags(dwStateMask, dwExtraMask, bAllStateBits, bAllExtraBits);
    return true;
}

CExtCmdItem* CExtCmdManager::CreateCommand(LPCTSTR lpszProfileName, UINT nCmdID)
{
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    return pProfile != NULL ? pProfile->CreateCommand(nCmdID) : NULL;
}

CExtCmdItem* CExtCmdManager::GetCommand(LPCTSTR lpszProfileName, UINT nCmdID)
{
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    return pProfile != NULL ? pProfile->GetCommand(nCmdID) : NULL;
}

bool CExtCmdManager::SetCommandIcon(LPCTSTR lpszProfileName, UINT nCmdID, const CExtCmdIcon& icon)
{
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    if (pProfile == NULL)
        return false;
    // An empty icon is passed as NULL, which the profile takes as removing the command's icon.
    // With bTakeOwnership false the profile copies the icon or assigns from it, so the caller's
    // object is never stored or deleted.
    return pProfile->SetCommandIcon(nCmdID, icon.IsEmpty() ? NULL : const_cast<CExtCmdIcon*>(&icon), false);
}

bool CExtCmdManager::SetCommandIconFromBitmap(LPCTSTR lpszProfileName, UINT nCmdID, const CExtBitmap& bmp,
                                              COLORREF clrTransparent, const RECT* pPart)
{
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    if (pProfile == NULL)
        return false;
    // An empty bitmap clears the icon, as an empty icon does in SetCommandIcon.
    if (bmp.IsEmpty())
        return pProfile->SetCommandIcon(nCmdID, NULL, false);
    // Temporary handle: it is deleted right after the icon has read it, whether or not the read
    // worked.
    HBITMAP hBitmap = bmp.CreateBitmap();
    if (hBitmap == NULL)
        return false;
    CExtCmdIcon icon;
    const bool bRead = icon.AssignFromHBITMAP(hBitmap, clrTransparent, pPart, true);
    ::DeleteObject(hBitmap);
    // A failed or empty read returns false and leaves the command's current icon as it was.
    if (!bRead || icon.IsEmpty())
        return false;
    // icon is local and not among the profile's icons, so the profile stores a copy of it.
    return pProfile->SetCommandIcon(nCmdID, &icon, false);
}

CExtCmdIcon* CExtCmdManager::GetCommandIcon(LPCTSTR lpszProfileName, UINT nCmdID)
{
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    return pProfile != NULL ? pProfile->GetCommandIcon(nCmdID) : NULL;
}

bool CExtCmdManager::ImportMenuHandle(LPCTSTR lpszProfileName, HMENU hMenu, bool bReplace, bool bRecurse,
                                      bool bLoadTips)
{
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    return pProfile != NULL && pProfile->ImportMenuHandle(hMenu, bReplace, bRecurse, bLoadTips);
}

bool CExtCmdManager::ImportMenuResource(LPCTSTR lpszProfileName, UINT nMenuID, bool bReplace, bool bLoadTips)
{
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    return pProfile != NULL && pProfile->ImportMenuResource(nMenuID, bReplace, bLoadTips);
}

bool CExtCmdManager::ImportToolbarResource(LPCTSTR lpszProfileName, UINT nResourceID, bool bReplace,
                                           bool bLoadTips, COLORREF clrTransparent)
{
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    return pProfile != NULL && pProfile->ImportToolbarResource(nResourceID, bReplace, bLoadTips, clrTransparent);
}

bool CExtCmdManager::SetExcludedFromUsage(LPCTSTR lpszProfileName, const UINT* pCmdIDs, bool bOn)
{
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    return pProfile != NULL && pProfile->SetExcludedFromUsage(pCmdIDs, bOn);
}

bool CExtCmdManager::SerializeProfileState(LPCTSTR lpszProfileName, LPCTSTR lpszKeyPart1, LPCTSTR lpszKeyPart2,
                                           bool bSave, HKEY hKeyRoot, bool bThrow)
{
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    return pProfile != NULL && pProfile->SerializeState(lpszKeyPart1, lpszKeyPart2, bSave, hKeyRoot, bThrow);
}

bool CExtCmdManager::ResetUsageStatistics(LPCTSTR lpszProfileName)
{
    CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
    if (pProfile == NULL)
        return false;
    pProfile->ResetUsageStatistics();
    return true;
}
