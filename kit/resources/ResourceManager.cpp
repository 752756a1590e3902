// CExtResourceManager: construction, registered modules, the memory buffer
// and the resource lookups of both modes. Typed loading (strings, menus,
// accelerators, bitmaps) is in ResourceManagerLoad.cpp; locale formatting,
// layout direction, fonts, settings and the holder in
// ResourceManagerFormat.cpp.
#include "resources/ResourceManager.h"
#include <cstdlib>
#include <cstring>

// DECLARE_DYNCREATE with this macro gives the manager a run-time class that can create an instance
// through the default constructor.
IMPLEMENT_DYNCREATE(CExtResourceManager, CObject)

// ---------------------------------------------------------------------------
// Registered modules
// ---------------------------------------------------------------------------

CExtResourceManager::RscInstEntry::~RscInstEntry()
{
    // Only modules loaded for the manager are freed; a module registered through RscInst_Insert
    // with bFreeLibrary false stays the caller's to free.
    if (m_bFreeLibrary && m_hInstance != NULL)
        ::FreeLibrary(m_hInstance);
}

// Starts in default mode with the fallback language 1033 and automatic layout (-1).
CExtResourceManager::CExtResourceManager()
    : m_bCustomLanguage(false), m_nLangID(g_nFallbackLangID), m_nLayoutRTL(-1)
{
}

// A NULL face leaves m_sFontFaceName empty.
CExtResourceManager::CExtResourceManager(bool bCustomLanguage, LANGID nLangID, LPCTSTR lpszFontFaceName)
    : m_bCustomLanguage(bCustomLanguage), m_nLangID(nLangID), m_nLayoutRTL(-1)
{
    if (lpszFontFaceName != NULL)
        m_sFontFaceName = lpszFontFaceName;
}

CExtResourceManager::~CExtResourceManager()
{
    // Deleting each entry also frees the modules the manager loaded itself.
    RscInst_RemoveAll();
}

void CExtResourceManager::Serialize(CArchive& ar)
{
    // The manager's state travels through SerializeSettings only.
    UNUSED_ALWAYS(ar);
}

void CExtResourceManager::RscInst_Insert(HINSTANCE hInstance, bool bFreeLibrary)
{
    // Entries are appended, so earlier registrations are searched first by FindInModules and
    // LoadFromModules; nothing stops the same module being added twice, and the array owns the new
    // entry.
    m_arrModules.Add(new RscInstEntry(hInstance, bFreeLibrary));
}

bool CExtResourceManager::RscInst_LoadLibrary(LPCTSTR lpszModulePath)
{
    // A null or empty path fails before any load is tried.
    if (lpszModulePath == NULL || *lpszModulePath == '\0')
        return false;
    // Loaded as a data file, so its resources can be read but none of its code runs; the entry is
    // marked to free it.
    HINSTANCE hInstance = ::LoadLibraryExA(lpszModulePath, NULL, LOAD_LIBRARY_AS_DATAFILE);
    if (hInstance == NULL)
        return false;
    RscInst_Insert(hInstance, true);
    return true;
}

bool CExtResourceManager::RscInst_Remove(HINSTANCE hInstance)
{
    for (INT_PTR i = 0; i < m_arrModules.GetSize(); i++)
    {
        RscInstEntry* pEntry = m_arrModules[i];
        if (pEntry->GetInstance() == hInstance)
        {
            // The entry leaves the array before it is deleted, and only the first match goes, so a
            // duplicate registration stays.
            m_arrModules.RemoveAt(i);
            delete pEntry;
            return true;
        }
    }
    return false;
}

void CExtResourceManager::RscInst_RemoveAll()
{
    for (INT_PTR i = 0; i < m_arrModules.GetSize(); i++)
        delete m_arrModules[i];
    // The entries were deleted above; this only empties the array of their pointers.
    m_arrModules.RemoveAll();
}

HINSTANCE CExtResourceManager::RscInst_GetAt(INT_PTR nIndex) const
{
    // An index out of range gives NULL instead of failing.
    if (nIndex < 0 || nIndex >= m_arrModules.GetSize())
        return NULL;
    return m_arrModules[nIndex]->GetInstance();
}

HINSTANCE CExtResourceManager::GetAppResourceModule() const
{
    // Virtual, so a derived manager can direct every application-module lookup to another module.
    return AfxGetResourceHandle();
}

// ---------------------------------------------------------------------------
// Memory buffer
// ---------------------------------------------------------------------------

CExtResourceManager::CExtResourceMemoryBuffer::~CExtResourceMemoryBuffer()
{
    Free();
}

void CExtResourceManager::CExtResourceMemoryBuffer::Free()
{
    // std::free accepts NULL, so Free also works on a buffer that holds nothing.
    std::free(m_pData);
    m_pData = NULL;
    m_nSize = 0;
}

bool CExtResourceManager::CExtResourceMemoryBuffer::Alloc(size_t nSize, bool bZero)
{
    // The old block goes first, so a failed Alloc leaves the buffer empty instead of holding stale
    // bytes.
    Free();
    if (nSize == 0)
        return false;
    m_pData = (BYTE*)(bZero ? std::calloc(nSize, 1) : std::malloc(nSize));
    if (m_pData == NULL)
        return false;
    m_nSize = nSize;
    return true;
}

bool CExtResourceManager::CExtResourceMemoryBuffer::LoadFrom(HINSTANCE hModule, HRSRC hResource)
{
    Free();
    if (hResource == NULL)
        return false;
    const DWORD dwSize = ::SizeofResource(hModule, hResource);
    // A zero-size resource counts as found with an empty buffer; callers tell it apart through
    // IsEmpty.
    if (dwSize == 0)
        return true;
    HGLOBAL hGlobal = ::LoadResource(hModule, hResource);
    const void* pSource = hGlobal != NULL ? ::LockResource(hGlobal) : NULL;
    if (pSource == NULL || !Alloc(dwSize))
        return false;
    // The bytes are copied, so they stay valid after the module is removed and freed by
    // RscInst_Remove.
    std::memcpy(m_pData, pSource, dwSize);
    return true;
}

bool CExtResourceManager::CExtResourceMemoryBuffer::FindAndLoad(HINSTANCE hModule, LPCTSTR lpszType,
                                                                LPCTSTR lpszName, WORD nLangID,
                                                                HRSRC* pOutResource)
{
    // Both outputs are reset first, so every failure path leaves an empty buffer and a null
    // handle.
    Free();
    if (pOutResource != NULL)
        *pOutResource = NULL;
    if (lpszType == NULL || lpszName == NULL)
        return false;
    HRSRC hResource = ::FindResourceExA(hModule, lpszType, lpszName, nLangID);
    if (hResource == NULL || !LoadFrom(hModule, hResource))
        return false;
    if (pOutResource != NULL)
        *pOutResource = hResource;
    return true;
}

// ---------------------------------------------------------------------------
// Lookups
// ---------------------------------------------------------------------------

namespace
{
struct LANG_OF_RESOURCE_t
{
    LPCSTR lpszType;
    HRSRC hResource;
    WORD nLangID;
};

// Runs once for each language of the named resource; returning FALSE stops the enumeration at the
// first language whose lookup gives the same handle, and if none does ctx.nLangID keeps 0xFFFF.
BOOL CALLBACK stat_EnumLangProc(HMODULE hModule, LPCSTR lpszType, LPCSTR lpszName, WORD nLangID, LONG_PTR lParam)
{
    UNUSED_ALWAYS(lpszType);
    LANG_OF_RESOURCE_t* pCtx = (LANG_OF_RESOURCE_t*)lParam;
    if (::FindResourceExA(hModule, pCtx->lpszType, lpszName, nLangID) == pCtx->hResource)
    {
        pCtx->nLangID = nLangID;
        return FALSE;
    }
    return TRUE;
}

// Every lookup writes its language out-parameter through this, so a null pointer is allowed
// everywhere.
void stat_SetOut(WORD* pOutLangID, WORD nLangID)
{
    if (pOutLangID != NULL)
        *pOutLangID = nLangID;
}
} // namespace

WORD CExtResourceManager::stat_GetResourceLanguage(HINSTANCE hModule, LPCTSTR lpszType, LPCTSTR lpszName,
                                                   HRSRC hResource)
{
    // 0xFFFF means unknown, and callers then keep the fallback language they already wrote out.
    if (hResource == NULL || lpszType == NULL || lpszName == NULL)
        return 0xFFFF;
    // The handle tells no language; find which of the resource's languages
    // resolves to the same entry.
    LANG_OF_RESOURCE_t ctx = {lpszType, hResource, 0xFFFF};
    ::EnumResourceLanguagesA(hModule, lpszType, lpszName, stat_EnumLangProc, (LONG_PTR)&ctx);
    // The enumeration's own result is not checked, because stopping it early from the callback
    // also makes it report failure.
    return ctx.nLangID;
}

HINSTANCE CExtResourceManager::FindInModules(LPCTSTR lpszType, LPCTSTR lpszName, WORD nLangID, WORD* pOutLangID,
                                             HRSRC* pOutResource)
{
    if (pOutResource != NULL)
        *pOutResource = NULL;
    if (lpszType == NULL || lpszName == NULL)
        return NULL;
    // The first module in list order that holds the resource in nLangID wins; on a miss pOutLangID
    // is left untouched, so the caller's earlier value stands.
    for (INT_PTR i = 0; i < m_arrModules.GetSize(); i++)
    {
        HINSTANCE hModule = m_arrModules[i]->GetInstance();
        if (hModule == NULL)
            continue;
        HRSRC hResource = ::FindResourceExA(hModule, lpszType, lpszName, nLangID);
        if (hResource == NULL)
            continue;
        stat_SetOut(pOutLangID, nLangID);
        if (pOutResource != NULL)
            *pOutResource = hResource;
        return hModule;
    }
    return NULL;
}

bool CExtResourceManager::LoadFromModules(CExtResourceMemoryBuffer& buffer, LPCTSTR lpszType, LPCTSTR lpszName,
                                          WORD nLangID, WORD* pOutLangID, HINSTANCE* pOutModule)
{
    for (INT_PTR i = 0; i < m_arrModules.GetSize(); i++)
    {
        HINSTANCE hModule = m_arrModules[i]->GetInstance();
        // Entries with a null instance are skipped; a failed FindAndLoad frees the buffer, so
        // after a full miss the buffer is empty.
        if (hModule == NULL || !buffer.FindAndLoad(hModule, lpszType, lpszName, nLangID))
            continue;
        stat_SetOut(pOutLangID, nLangID);
        if (pOutModule != NULL)
            *pOutModule = hModule;
        return true;
    }
    return false;
}

HINSTANCE CExtResourceManager::FindResourceInLanguage(LPCTSTR lpszType, LPCTSTR lpszName, WORD nLangID,
                                                      WORD* pOutLangID, HRSRC* pOutResource)
{
    // Example: asked for 0x0407 and found in the application module, the out language becomes
    // 0x0407; found nowhere, it stays 0x0409.
    stat_SetOut(pOutLangID, GetFallbackLangID());
    if (pOutResource != NULL)
        *pOutResource = NULL;
    if (lpszType == NULL || lpszName == NULL)
        return NULL;
    HINSTANCE hModule = FindInModules(lpszType, lpszName, nLangID, pOutLangID, pOutResource);
    if (hModule != NULL)
        return hModule;
    // The application's resource module is searched only after every registered module has missed.
    hModule = GetAppResourceModule();
    HRSRC hResource = ::FindResourceExA(hModule, lpszType, lpszName, nLangID);
    if (hResource == NULL)
        return NULL;
    stat_SetOut(pOutLangID, nLangID);
    if (pOutResource != NULL)
        *pOutResource = hResource;
    return hModule;
}

HINSTANCE CExtResourceManager::FindResourceTwoLanguages(LPCTSTR lpszType, LPCTSTR lpszName, WORD nLangID1,
                                                        WORD nLangID2, WORD* pOutLangID, HRSRC* pOutResource)
{
    HINSTANCE hModule = FindResourceInLanguage(lpszType, lpszName, nLangID1, pOutLangID, pOutResource);
    // Example: custom language 0x0419 tries 0x0419 and then 0x0409; when the custom language is
    // already 0x0409 the second identical pass is skipped.
    if (hModule == NULL && nLangID2 != nLangID1)
        hModule = FindResourceInLanguage(lpszType, lpszName, nLangID2, pOutLangID, pOutResource);
    return hModule;
}

HINSTANCE CExtResourceManager::FindResource(LPCTSTR lpszType, LPCTSTR lpszName, WORD* pOutLangID,
                                            HRSRC* pOutResource)
{
    // Custom mode searches the manager's language first, then the fallback language, each over the
    // registered modules and then the application module.
    if (IsCustomLanguage())
        return FindResourceTwoLanguages(lpszType, lpszName, GetLangID(), GetFallbackLangID(), pOutLangID,
                                        pOutResource);
    stat_SetOut(pOutLangID, GetFallbackLangID());
    if (pOutResource != NULL)
        *pOutResource = NULL;
    if (lpszType == NULL || lpszName == NULL)
        return NULL;
    HINSTANCE hModule = GetAppResourceModule();
    // Default mode lets FindResource choose the language, so the language actually found has to be
    // recovered afterwards.
    HRSRC hResource = ::FindResourceA(hModule, lpszName, lpszType);
    if (hResource == NULL)
        return NULL;
    const WORD nFound = stat_GetResourceLanguage(hModule, lpszType, lpszName, hResource);
    if (nFound != 0xFFFF)
        stat_SetOut(pOutLangID, nFound);
    if (pOutResource != NULL)
        *pOutResource = hResource;
    return hModule;
}

bool CExtResourceManager::LoadToBufferInLanguage(CExtResourceMemoryBuffer& buffer, LPCTSTR lpszType,
                                                 LPCTSTR lpszName, WORD nLangID, WORD* pOutLangID,
                                                 HINSTANCE* pOutModule)
{
    stat_SetOut(pOutLangID, GetFallbackLangID());
    buffer.Free();
    if (lpszType == NULL || lpszName == NULL)
        return false;
    // Registered modules come first in each language, exactly as in FindResourceInLanguage.
    if (LoadFromModules(buffer, lpszType, lpszName, nLangID, pOutLangID, pOutModule))
        return true;
    HINSTANCE hModule = GetAppResourceModule();
    // FindAndLoad has already freed the buffer and rejects null names, so a miss here leaves the
    // buffer empty.
    if (!buffer.FindAndLoad(hModule, lpszType, lpszName, nLangID))
        return false;
    stat_SetOut(pOutLangID, nLangID);
    if (pOutModule != NULL)
        *pOutModule = hModule;
    return true;
}

bool CExtResourceManager::LoadToBufferTwoLanguages(CExtResourceMemoryBuffer& buffer, LPCTSTR lpszType,
                                                   LPCTSTR lpszName, WORD nLangID1, WORD nLangID2,
                                                   WORD* pOutLangID, HINSTANCE* pOutModule)
{
    if (LoadToBufferInLanguage(buffer, lpszType, lpszName, nLangID1, pOutLangID, pOutModule))
        return true;
    // A failed first pass already left the buffer empty and the out language at the fallback, so
    // the second pass starts from a clean state.
    return nLangID2 != nLangID1 &&
           LoadToBufferInLanguage(buffer, lpszType, lpszName, nLangID2, pOutLangID, pOutModule);
}

bool CExtResourceManager::LoadToBuffer(CExtResourceMemoryBuffer& buffer, LPCTSTR lpszType, LPCTSTR lpszName,
                                       WORD* pOutLangID, HINSTANCE* pOutModule)
{
    if (IsCustomLanguage())
        return LoadToBufferTwoLanguages(buffer, lpszType, lpszName, GetLangID(), GetFallbackLangID(), pOutLangID,
                                        pOutModule);
    stat_SetOut(pOutLangID, GetFallbackLangID());
    HINSTANCE hModule = GetAppResourceModule();
    HRSRC hResource = NULL;
    // Default mode loads from the application module only, passing LANG_USER_DEFAULT, and ignores
    // the registered modules; the found handle is kept to recover its language.
    if (!buffer.FindAndLoad(hModule, lpszType, lpszName, LANG_USER_DEFAULT, &hResource))
        return false;
    const WORD nFound = stat_GetResourceLanguage(hModule, lpszType, lpszName, hResource);
    if (nFound != 0xFFFF)
        stat_SetOut(pOutLangID, nFound);
    if (pOutModule != NULL)
        *pOutModule = hModule;
    return true;
}
