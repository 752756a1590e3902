// CExtResourceManager: the one place where the kit finds its resources.
//
// Dialog templates, menus, strings, bitmaps, accelerator tables, dialog
// initialisation data and raw resource bytes are all looked up through the
// process-wide manager held by g_ResourceManagerHolder. The manager decides
// which module and which language a resource comes from:
//
// - default mode: the application's resource module, with the platform's own
//   language choice (FindResource);
// - custom-language mode: the manager's language first, then the fallback
//   language 1033 (English, United States); for each language the
//   registered resource modules are searched in order, then the
//   application's resource module.
//
// It also formats locale texts with the same language preference, decides
// whether the user interface is laid out right to left, and can hand out a
// replacement font face for dialogs.
//
// Every lookup has two optional out-parameters: the language the resource
// was found in (set to the fallback language first) and the module that
// holds it. Failures are reported by a false or null result; nothing throws.
#pragma once
#include "Framework.h"
#include "theme/PmSynchronizeSink.h"
#include <string>

class CExtBitmap;

class CExtResourceManager : public CObject
{
    DECLARE_DYNCREATE(CExtResourceManager)
public:
    class CExtResourceManagerAutoPtr;
    class CExtResourceMemoryBuffer;

    // A registered resource module.
    class RscInstEntry
    {
    public:
        RscInstEntry(HINSTANCE hInstance, bool bFreeLibrary) : m_hInstance(hInstance), m_bFreeLibrary(bFreeLibrary) {}
        virtual ~RscInstEntry();
        HINSTANCE GetInstance() const { return m_hInstance; }
        bool IsEmpty() const { return m_hInstance == NULL; }

        RscInstEntry(const RscInstEntry&) = delete;
        RscInstEntry& operator=(const RscInstEntry&) = delete;

    private:
        HINSTANCE m_hInstance;
        bool m_bFreeLibrary; // the module was loaded for the manager and is freed with the entry
    };

    // The language searched when a resource is missing in the manager's own.
    static constexpr LANGID g_nFallbackLangID = 0x0409;

    // Resource type of dialog initialisation data (list and combo box strings).
    static constexpr WORD g_nRtDlgInit = 240;

    CExtResourceManager();
    CExtResourceManager(bool bCustomLanguage, LANGID nLangID, LPCTSTR lpszFontFaceName = NULL);
    ~CExtResourceManager() override;
    void Serialize(CArchive& ar) override;

    // --- registered resource modules (empty unless something registers one) ---
    // Appends a module; with bFreeLibrary the manager frees it when the entry
    // goes away.
    void RscInst_Insert(HINSTANCE hInstance, bool bFreeLibrary = false);
    // Loads a module (as a data file) and appends it; false when it cannot
    // be loaded.
    bool RscInst_LoadLibrary(LPCTSTR lpszModulePath);
    // Removes the first entry of that module; false when there is none.
    bool RscInst_Remove(HINSTANCE hInstance);
    void RscInst_RemoveAll();
    INT_PTR RscInst_GetCount() const { return m_arrModules.GetSize(); }
    HINSTANCE RscInst_GetAt(INT_PTR nIndex) const;

    // --- the virtual operations, in the order of the class's table -------------
    // The 12-byte settings record: flag word (bit 0: custom-language mode),
    // a word with the LANGID in its low half, and a zero word.
    virtual void SerializeSettings(CArchive& ar);
    // A replacement template for a dialog about to be created, or NULL to
    // keep it; the default keeps every template.
    virtual const DLGTEMPLATE* PrepareDialogTemplate(const DLGTEMPLATE* pTemplate, CWnd* pDialog,
                                                     bool bWizardPage = false, LPARAM lParam = 0);

    virtual bool IsCustomLanguage() const;
    virtual void SetCustomLanguage(bool bCustomLanguage = true);
    // Right to left when forced (SetLayoutRTL(1)) or, with automatic layout
    // (-1), when the language is one of the right-to-left languages.
    virtual bool IsRightToLeft();
    virtual int GetLayoutRTL() const;
    // -1 automatic, 0 left to right, 1 right to left; returns the old value.
    virtual int SetLayoutRTL(int nLayoutRTL);

    virtual LANGID GetLangID() const;
    virtual void SetLangID(LANGID nLangID);
    virtual LANGID GetFallbackLangID() const;

    // Locale texts: the platform function with the first locale the system
    // supports of the manager's language and the fallback language (custom
    // mode only), the user default locale, the system default locale and
    // locale 0. Only an unsupported locale passes on to the next: any other
    // failure (a buffer too small included) is the result, 0 with the
    // platform's last error. The results are those of the platform
    // functions (characters written, or needed when nBufferSize is 0).
    virtual int GetLocaleText(LCTYPE nType, LPTSTR lpBuffer, int nBufferSize);
    virtual int FormatTime(DWORD dwFlags, const SYSTEMTIME* pTime, LPCTSTR lpszFormat, LPTSTR lpBuffer,
                           int nBufferSize);
    virtual int FormatDate(DWORD dwFlags, const SYSTEMTIME* pDate, LPCTSTR lpszFormat, LPTSTR lpBuffer,
                           int nBufferSize);
    virtual int FormatNumber(DWORD dwFlags, LPCTSTR lpszValue, const NUMBERFMT* pFormat, LPTSTR lpBuffer,
                             int nBufferSize);
    virtual int FormatCurrency(DWORD dwFlags, LPCTSTR lpszValue, const CURRENCYFMT* pFormat, LPTSTR lpBuffer,
                               int nBufferSize);

    // The registered modules only, in list order, exactly in nLangID.
    virtual bool LoadFromModules(CExtResourceMemoryBuffer& buffer, LPCTSTR lpszType, LPCTSTR lpszName,
                                 WORD nLangID, WORD* pOutLangID = NULL, HINSTANCE* pOutModule = NULL);
    virtual HINSTANCE FindInModules(LPCTSTR lpszType, LPCTSTR lpszName, WORD nLangID, WORD* pOutLangID = NULL,
                                    HRSRC* pOutResource = NULL);

    // Replacement font face for dialogs: NULL when none is set.
    virtual LPCTSTR GetFontFaceName() const;
    virtual void SetFontFaceName(LPCTSTR lpszFontFaceName = NULL);
    // The current paint manager's default font with the replacement face;
    // NULL when no face is set. Made on first use, owned by the manager.
    virtual HFONT GetFont();
    // Sends the replacement font to hWnd and, while nDepth is not 0, to its
    // children with nDepth - 1.
    virtual void ApplyFont(HWND hWnd, int nDepth = 0, bool bRedraw = true);

    // Explicit lookups: the registered modules, then the application's
    // resource module, each exactly in the language asked for. Return the
    // module that holds the resource, or NULL.
    virtual HINSTANCE FindResourceInLanguage(LPCTSTR lpszType, LPCTSTR lpszName, WORD nLangID,
                                             WORD* pOutLangID = NULL, HRSRC* pOutResource = NULL);
    // nLangID1 first, then nLangID2 when it differs.
    virtual HINSTANCE FindResourceTwoLanguages(LPCTSTR lpszType, LPCTSTR lpszName, WORD nLangID1, WORD nLangID2,
                                               WORD* pOutLangID = NULL, HRSRC* pOutResource = NULL);
    // The lookup of the manager's mode.
    virtual HINSTANCE FindResource(LPCTSTR lpszType, LPCTSTR lpszName, WORD* pOutLangID = NULL,
                                   HRSRC* pOutResource = NULL);

    // The resource's bytes copied into a buffer.
    virtual bool LoadToBufferInLanguage(CExtResourceMemoryBuffer& buffer, LPCTSTR lpszType, LPCTSTR lpszName,
                                        WORD nLangID, WORD* pOutLangID = NULL, HINSTANCE* pOutModule = NULL);
    virtual bool LoadToBufferTwoLanguages(CExtResourceMemoryBuffer& buffer, LPCTSTR lpszType, LPCTSTR lpszName,
                                          WORD nLangID1, WORD nLangID2, WORD* pOutLangID = NULL,
                                          HINSTANCE* pOutModule = NULL);
    virtual bool LoadToBuffer(CExtResourceMemoryBuffer& buffer, LPCTSTR lpszType, LPCTSTR lpszName,
                              WORD* pOutLangID = NULL, HINSTANCE* pOutModule = NULL);

    // Strings. An empty entry of a string block found in custom mode gives
    // an empty text and true; in default mode an empty text gives false.
    virtual bool LoadStringTwoLanguages(CString& strOut, UINT nID, WORD nLangID1, WORD nLangID2,
                                        WORD* pOutLangID = NULL, HINSTANCE* pOutModule = NULL);
    virtual bool LoadString(CString& strOut, UINT nID, WORD* pOutLangID = NULL, HINSTANCE* pOutModule = NULL);
    virtual bool LoadString(std::string& strOut, UINT nID, WORD* pOutLangID = NULL, HINSTANCE* pOutModule = NULL);

    // Menus: pMenu must not hold a menu yet; it owns the loaded one.
    virtual bool LoadMenuTwoLanguages(CMenu* pMenu, LPCTSTR lpszName, WORD nLangID1, WORD nLangID2,
                                      WORD* pOutLangID = NULL, HINSTANCE* pOutModule = NULL);
    virtual bool LoadMenu(CMenu* pMenu, UINT nID, WORD* pOutLangID = NULL, HINSTANCE* pOutModule = NULL);
    virtual bool LoadMenu(CMenu* pMenu, LPCTSTR lpszName, WORD* pOutLangID = NULL, HINSTANCE* pOutModule = NULL);

    // Accelerator tables: a new table the caller destroys, or NULL.
    virtual HACCEL LoadAcceleratorsTwoLanguages(LPCTSTR lpszName, WORD nLangID1, WORD nLangID2,
                                                WORD* pOutLangID = NULL, HINSTANCE* pOutModule = NULL);
    virtual HACCEL LoadAccelerators(LPCTSTR lpszName, WORD* pOutLangID = NULL, HINSTANCE* pOutModule = NULL);
    virtual HACCEL LoadAccelerators(UINT nID, WORD* pOutLangID = NULL, HINSTANCE* pOutModule = NULL);

    virtual bool LoadBitmapTwoLanguages(CExtBitmap& bmp, LPCTSTR lpszName, WORD nLangID1, WORD nLangID2,
                                        WORD* pOutLangID = NULL, HINSTANCE* pOutModule = NULL);
    virtual bool LoadBitmap(CExtBitmap& bmp, LPCTSTR lpszName, WORD* pOutLangID = NULL,
                            HINSTANCE* pOutModule = NULL);
    virtual bool LoadBitmap(CExtBitmap& bmp, UINT nID, WORD* pOutLangID = NULL, HINSTANCE* pOutModule = NULL);

    // --- helpers shared with the dialogs and the tests --------------------------
    // The language of a resource handle found in hModule (0xFFFF when it
    // cannot be told).
    static WORD stat_GetResourceLanguage(HINSTANCE hModule, LPCTSTR lpszType, LPCTSTR lpszName, HRSRC hResource);
    // Entry nIndex (0 to 15) of a string table block as ANSI text. False when
    // the block is too short to hold the entry.
    static bool stat_ExtractStringFromBlock(const BYTE* pBlock, size_t nSize, UINT nIndex, CString& strOut);
    // Checks that a menu template (classic or extended) lies wholly inside
    // nSize bytes, so that the system can read it safely.
    static bool stat_IsMenuTemplateValid(const BYTE* pData, size_t nSize);
    // An accelerator table built from the resource form (8-byte entries).
    static HACCEL stat_CreateAccelerators(const BYTE* pData, size_t nSize);
    // Whether nLangID is laid out right to left.
    static bool stat_IsRightToLeftLanguage(LANGID nLangID);

protected:
    // The module the application's resources come from.
    virtual HINSTANCE GetAppResourceModule() const;

    bool m_bCustomLanguage : 1;
    LANGID m_nLangID;
    int m_nLayoutRTL;
    CTypedPtrArray<CPtrArray, RscInstEntry*> m_arrModules;
    CString m_sFontFaceName;
    CFont m_fontReplacement;

private:
    // Runs one locale function with each locale of the preference order.
    template <class FN>
    int CallWithLocales(FN fn);
    bool LoadStringImpl(CString& strOut, UINT nID, WORD* pOutLangID, HINSTANCE* pOutModule);
};

// A heap block holding a copy of a resource's bytes.
class CExtResourceManager::CExtResourceMemoryBuffer
{
public:
    CExtResourceMemoryBuffer() = default;
    virtual ~CExtResourceMemoryBuffer();

    // Frees any old block and makes a new one of nSize bytes (zeroed when
    // bZero). False for a size of 0 or when memory is short.
    virtual bool Alloc(size_t nSize, bool bZero = false);
    virtual void Free();
    // Copies the bytes of a resource; a resource of size 0 leaves the buffer
    // empty and gives true.
    virtual bool LoadFrom(HINSTANCE hModule, HRSRC hResource);
    // Frees the buffer, finds the resource with FindResourceEx in exactly
    // nLangID and loads it. The found handle goes to pOutResource.
    virtual bool FindAndLoad(HINSTANCE hModule, LPCTSTR lpszType, LPCTSTR lpszName, WORD nLangID,
                             HRSRC* pOutResource = NULL);

    bool IsEmpty() const { return m_pData == NULL || m_nSize == 0; }
    size_t GetSize() const { return m_nSize; }
    BYTE* GetBuffer() { return m_pData; }
    const BYTE* GetBuffer() const { return m_pData; }

    CExtResourceMemoryBuffer(const CExtResourceMemoryBuffer&) = delete;
    CExtResourceMemoryBuffer& operator=(const CExtResourceMemoryBuffer&) = delete;

protected:
    BYTE* m_pData = NULL;
    size_t m_nSize = 0;
};

// The holder of the process-wide resource manager. It makes the default
// manager (default mode, 1033, automatic layout) on first use and owns it.
class CExtResourceManager::CExtResourceManagerAutoPtr : public CExtPmSynchronizeSink
{
public:
    CExtResourceManagerAutoPtr();
    ~CExtResourceManagerAutoPtr() override;

    CExtResourceManager* GetCurrent();
    CExtResourceManager* operator->() { return GetCurrent(); }
    // Makes pNew the manager and takes ownership (deleting the previous one);
    // NULL installs a new default manager.
    void InstallResourceManager(CExtResourceManager* pNew);

protected:
    // The state stream: the manager's run-time class and its settings record.
    bool WriteState(CArchive& ar) override;
    bool ReadState(CArchive& ar) override;

private:
    CExtResourceManager* m_pManager = NULL;
};

extern CExtResourceManager::CExtResourceManagerAutoPtr g_ResourceManagerHolder;
