// CExtResourceManager: mode and language, the settings record, locale
// formatting, the layout direction, the replacement font, and the holder of
// the process-wide manager.
#include "resources/ResourceManager.h"
#include "theme/PaintManager.h"
#include "text/TextCut.h"

// ---------------------------------------------------------------------------
// Mode, language and settings
// ---------------------------------------------------------------------------

void CExtResourceManager::SerializeSettings(CArchive& ar)
{
    // Storing writes three DWORDs in a fixed order: flags, language id, then a reserved zero.
    // Loading reads them back in that same order, so the two branches must change together or the
    // archive is misread.
    if (ar.IsStoring())
    {
        // Only bit 0 of the flags carries meaning, the custom-language switch; every other bit is
        // written as zero.
        const DWORD dwFlags = m_bCustomLanguage ? 1u : 0u;
        const DWORD dwLangID = (DWORD)m_nLangID;
        const DWORD dwReserved = 0;
        ar << dwFlags << dwLangID << dwReserved;
        return;
    }
    DWORD dwFlags = 0, dwLangID = 0, dwReserved = 0;
    // The reserved word is read only to keep the archive position in step; its value is ignored.
    ar >> dwFlags >> dwLangID >> dwReserved;
    // Only bit 0 is tested, so a stored flags value of 3 still loads as a custom language.
    m_bCustomLanguage = (dwFlags & 1u) != 0;
    // The id is stored as a DWORD but only its low word is kept; 0x00010409 loads as 0x0409.
    m_nLangID = (LANGID)LOWORD(dwLangID);
}

const DLGTEMPLATE* CExtResourceManager::PrepareDialogTemplate(const DLGTEMPLATE* pTemplate, CWnd* pDialog,
                                                              bool bWizardPage, LPARAM lParam)
{
    UNUSED_ALWAYS(pTemplate);
    UNUSED_ALWAYS(pDialog);
    UNUSED_ALWAYS(bWizardPage);
    UNUSED_ALWAYS(lParam);
    return NULL;
}

bool CExtResourceManager::IsCustomLanguage() const
{
    return m_bCustomLanguage;
}

void CExtResourceManager::SetCustomLanguage(bool bCustomLanguage)
{
    m_bCustomLanguage = bCustomLanguage;
}

LANGID CExtResourceManager::GetLangID() const
{
    return m_nLangID;
}

void CExtResourceManager::SetLangID(LANGID nLangID)
{
    m_nLangID = nLangID;
}

LANGID CExtResourceManager::GetFallbackLangID() const
{
    // The fallback comes from a global, so every manager instance reports the same one.
    return g_nFallbackLangID;
}

// ---------------------------------------------------------------------------
// Layout direction
// ---------------------------------------------------------------------------

bool CExtResourceManager::stat_IsRightToLeftLanguage(LANGID nLangID)
{
    // Arabic in all its regional forms, Hebrew, Urdu, Farsi, Syriac, Divehi,
    // Sindhi, Uighur, Pashto, Kashmiri and the other right-to-left LANGIDs.
    static const LANGID g_arrRtl[] = {1025, 1037, 1056, 1065, 1094, 1113, 1120, 2049, 2080, 2144, 3073, 4097,
                                      5121, 6145, 7169, 8193, 9217, 10241, 11265, 12289, 13313, 14337, 15361, 16385};
    // The search needs an exact match, sublanguage included; any id not in the table counts as
    // left-to-right.
    for (LANGID nRtl : g_arrRtl)
        if (nRtl == nLangID)
            return true;
    return false;
}

bool CExtResourceManager::IsRightToLeft()
{
    // -1 means no forced direction, 0 forces left-to-right and 1 forces right-to-left.
    if (m_nLayoutRTL != -1)
        return m_nLayoutRTL != 0;
    // With no forced layout, the custom language decides while it is switched on; otherwise the
    // user's default language decides.
    const LANGID nLangID = IsCustomLanguage() ? GetLangID() : ::GetUserDefaultLangID();
    return stat_IsRightToLeftLanguage(nLangID);
}

int CExtResourceManager::GetLayoutRTL() const
{
    return m_nLayoutRTL;
}

int CExtResourceManager::SetLayoutRTL(int nLayoutRTL)
{
    const int nOld = m_nLayoutRTL;
    // Any negative value clamps to -1 and any positive value to 1, so SetLayoutRTL(5) stores 1 and
    // returns the previous setting.
    m_nLayoutRTL = nLayoutRTL < 0 ? -1 : (nLayoutRTL > 0 ? 1 : 0);
    return nOld;
}

// ---------------------------------------------------------------------------
// Locale formatting
// ---------------------------------------------------------------------------

// The manager's language, then the fallback language, then the user's and
// the system's defaults: the first locale the system supports gives the
// answer. Only an unsupported locale passes on to the next; any other
// failure (a buffer too small, a bad argument) is the answer, so that a
// caller never gets the text of another language reported as success.
template <class FN>
int CExtResourceManager::CallWithLocales(FN fn)
{
    // The manager's own language and the fallback are tried only while the custom language is on;
    // otherwise the search starts at the user default.
    if (IsCustomLanguage())
    {
        const LCID arrLocales[] = {MAKELCID(GetLangID(), SORT_DEFAULT), MAKELCID(GetFallbackLangID(), SORT_DEFAULT)};
        for (LCID lcid : arrLocales)
            if (::IsValidLocale(lcid, LCID_SUPPORTED))
                return fn(lcid);
    }
    // Support is checked on the resolved locale, but fn gets the pseudo id itself, which the
    // system resolves again when it formats.
    for (LCID lcid : {(LCID)LOCALE_USER_DEFAULT, (LCID)LOCALE_SYSTEM_DEFAULT})
        if (::IsValidLocale(::ConvertDefaultLocale(lcid), LCID_SUPPORTED))
            return fn(lcid);
    // When no candidate is supported, fn still runs once with locale 0, and its result is
    // returned, failure included.
    return fn((LCID)0);
}

int CExtResourceManager::GetLocaleText(LCTYPE nType, LPTSTR lpBuffer, int nBufferSize)
{
    // The result is whatever GetLocaleInfoA returns for the chosen locale, so a buffer size of 0
    // yields the size it needs.
    return CallWithLocales([&](LCID lcid) { return ::GetLocaleInfoA(lcid, nType, lpBuffer, nBufferSize); });
}

int CExtResourceManager::FormatTime(DWORD dwFlags, const SYSTEMTIME* pTime, LPCTSTR lpszFormat, LPTSTR lpBuffer,
                                    int nBufferSize)
{
    return CallWithLocales(
        [&](LCID lcid) { return ::GetTimeFormatA(lcid, dwFlags, pTime, lpszFormat, lpBuffer, nBufferSize); });
}

int CExtResourceManager::FormatDate(DWORD dwFlags, const SYSTEMTIME* pDate, LPCTSTR lpszFormat, LPTSTR lpBuffer,
                                    int nBufferSize)
{
    return CallWithLocales(
        [&](LCID lcid) { return ::GetDateFormatA(lcid, dwFlags, pDate, lpszFormat, lpBuffer, nBufferSize); });
}

int CExtResourceManager::FormatNumber(DWORD dwFlags, LPCTSTR lpszValue, const NUMBERFMT* pFormat, LPTSTR lpBuffer,
                                      int nBufferSize)
{
    return CallWithLocales(
        [&](LCID lcid) { return ::GetNumberFormatA(lcid, dwFlags, lpszValue, pFormat, lpBuffer, nBufferSize); });
}

int CExtResourceManager::FormatCurrency(DWORD dwFlags, LPCTSTR lpszValue, const CURRENCYFMT* pFormat,
                                        LPTSTR lpBuffer, int nBufferSize)
{
    return CallWithLocales(
        [&](LCID lcid) { return ::GetCurrencyFormatA(lcid, dwFlags, lpszValue, pFormat, lpBuffer, nBufferSize); });
}

// ---------------------------------------------------------------------------
// Replacement font
// ---------------------------------------------------------------------------

LPCTSTR CExtResourceManager::GetFontFaceName() const
{
    // An empty name is reported as NULL, so callers see no replacement rather than an empty face.
    return m_sFontFaceName.IsEmpty() ? NULL : m_sFontFaceName.GetString();
}

void CExtResourceManager::SetFontFaceName(LPCTSTR lpszFontFaceName)
{
    // NULL or an empty name switches the replacement off and frees any font already created.
    if (lpszFontFaceName == NULL || *lpszFontFaceName == '\0')
    {
        m_sFontFaceName.Empty();
        m_fontReplacement.DeleteObject();
        return;
    }
    // The comparison is case-sensitive, so "arial" after "Arial" drops the cached font and builds
    // it again.
    if (m_sFontFaceName == lpszFontFaceName)
        return;
    m_sFontFaceName = lpszFontFaceName;
    // The new font is not built here; GetFont creates it on its next call.
    m_fontReplacement.DeleteObject();
}

HFONT CExtResourceManager::GetFont()
{
    if (m_sFontFaceName.IsEmpty())
        return NULL;
    // The cached handle is reused until SetFontFaceName changes or clears the name.
    if (m_fontReplacement.GetSafeHandle() != NULL)
        return (HFONT)m_fontReplacement.GetSafeHandle();
    // The paint manager's default font, with the face changed.
    LOGFONT lf = {};
    // The base LOGFONT comes from the current paint manager's normal font, so size and weight
    // match it. The stock GUI font stands in when that font is missing.
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrent();
    if (pPM == NULL || pPM->m_FontNormal.GetSafeHandle() == NULL || pPM->m_FontNormal.GetLogFont(&lf) == 0)
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    // A face name too long for the font's field is cut after a whole character.
    const CString strFace = ExtTextCut(m_sFontFaceName, LF_FACESIZE - 1);
    ::lstrcpynA(lf.lfFaceName, strFace, LF_FACESIZE);
    // On failure the member stays empty, so the next call tries to create the font again.
    if (!m_fontReplacement.CreateFontIndirect(&lf))
        return NULL;
    return (HFONT)m_fontReplacement.GetSafeHandle();
}

void CExtResourceManager::ApplyFont(HWND hWnd, int nDepth, bool bRedraw)
{
    if (hWnd == NULL || !::IsWindow(hWnd))
        return;
    // Without a replacement font nothing is sent, not even to the children.
    HFONT hFont = GetFont();
    if (hFont == NULL)
        return;
    ::SendMessageA(hWnd, WM_SETFONT, (WPARAM)hFont, bRedraw ? TRUE : FALSE);
    // nDepth counts the levels below hWnd: 0 sets hWnd only, 1 adds its direct children. A
    // negative value never reaches 0 when decremented, so the whole subtree is covered.
    if (nDepth == 0)
        return;
    for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        ApplyFont(hChild, nDepth - 1, bRedraw);
}

// ---------------------------------------------------------------------------
// Holder
// ---------------------------------------------------------------------------

CExtResourceManager::CExtResourceManagerAutoPtr g_ResourceManagerHolder;

namespace
{
// The paint manager asks for the preferred menu font face through this.
LPCSTR stat_PreferredFontFace()
{
    return g_ResourceManagerHolder->GetFontFaceName();
}
} // namespace

// Only the process-wide holder answers the paint manager; other holders
// (mirrors of another module's manager) leave the provider alone.
CExtResourceManager::CExtResourceManagerAutoPtr::CExtResourceManagerAutoPtr()
{
    // Comparing against the global's address tells the process-wide holder apart from every other
    // instance.
    if (this == &g_ResourceManagerHolder)
        ExtSetPreferredFontFaceProvider(stat_PreferredFontFace);
}

CExtResourceManager::CExtResourceManagerAutoPtr::~CExtResourceManagerAutoPtr()
{
    // The provider is cleared only while it is still this one, so a provider installed later by
    // other code is left in place.
    if (this == &g_ResourceManagerHolder && ExtGetPreferredFontFaceProvider() == stat_PreferredFontFace)
        ExtSetPreferredFontFaceProvider(NULL);
    // The holder owns its manager; the manager is deleted along with the holder.
    delete m_pManager;
    m_pManager = NULL;
}

CExtResourceManager* CExtResourceManager::CExtResourceManagerAutoPtr::GetCurrent()
{
    // The first call creates a default manager, so later calls return the same object instead of
    // NULL.
    if (m_pManager == NULL)
        m_pManager = new CExtResourceManager;
    return m_pManager;
}

void CExtResourceManager::CExtResourceManagerAutoPtr::InstallResourceManager(CExtResourceManager* pNew)
{
    // Installing the current manager again does nothing; deleting first would free the very object
    // being installed.
    if (pNew != NULL && pNew == m_pManager)
        return;
    delete m_pManager;
    // NULL resets the holder to a fresh default manager rather than leaving it empty.
    m_pManager = pNew != NULL ? pNew : new CExtResourceManager;
}

bool CExtResourceManager::CExtResourceManagerAutoPtr::WriteState(CArchive& ar)
{
    // The runtime class is written before the settings so that ReadState can recreate the same
    // class before reading them.
    CExtResourceManager* pManager = GetCurrent();
    ar.WriteClass(pManager->GetRuntimeClass());
    pManager->SerializeSettings(ar);
    return true;
}

bool CExtResourceManager::CExtResourceManagerAutoPtr::ReadState(CArchive& ar)
{
    // The stored class must be CExtResourceManager or derived from it; NULL means the archive did
    // not yield such an object.
    CObject* pObject = AfxCreateObjectFromArchive(ar, RUNTIME_CLASS(CExtResourceManager));
    if (pObject == NULL)
        return false;
    CExtResourceManager* pManager = static_cast<CExtResourceManager*>(pObject);
    try
    {
        // The new manager is installed only after its settings have been read in full, so a
        // throwing archive leaves the current manager untouched.
        pManager->SerializeSettings(ar);
    }
    catch (...)
    {
        // The half-read object is freed and the same exception is passed on to the caller.
        delete pManager;
        throw;
    }
    // Installing deletes the previous manager, so any pointer to it still held elsewhere becomes
    // dangling.
    InstallResourceManager(pManager);
    return true;
}
