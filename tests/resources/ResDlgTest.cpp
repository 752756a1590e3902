// Resource-aware dialogs: templates found through the resource manager,
// modal runs and their failures, dialog initialisation data, the template
// preparation chain (manager hook, theme hook, property-sheet font
// substitution), mirroring, dialog units, the theme-change bridge and the
// property page and sheet.
#include "Kit.h"
#include "Pump.h"
#include "ResTestsRes.h"
#include "theme/PaintManagerXP.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Custom language of the managers that must pick German templates; the dialog resource exists in
// German and English, so the caption tells which one was used.
const WORD kGerman = 0x0407;

// Installs a manager into the process-wide holder for one test, and the
// default manager again afterwards.
class ScopedResourceManager
{
public:
    // The holder owns what it installs and deletes the manager it replaces, as the holder tests
    // check, so callers pass a newly allocated manager and never delete it themselves.
    explicit ScopedResourceManager(CExtResourceManager* pManager)
    {
        g_ResourceManagerHolder.InstallResourceManager(pManager);
    }
    // Installing NULL puts the default manager back, so a failing assertion in a test body cannot
    // leave a custom manager behind for later tests.
    ~ScopedResourceManager() { g_ResourceManagerHolder.InstallResourceManager(NULL); }
};

// Counts the windows made on this thread while it exists.
class WindowCreationCounter
{
public:
    // The count is one static shared by all instances, so only one counter should be alive at a
    // time; each constructor starts it at zero again.
    WindowCreationCounter()
    {
        s_nCreated = 0;
        // A CBT hook limited to the current thread sees every window this thread is about to
        // create, including dialogs that end during their own initialisation.
        m_hHook = ::SetWindowsHookExA(WH_CBT, &Proc, NULL, ::GetCurrentThreadId());
    }
    ~WindowCreationCounter() { ::UnhookWindowsHookEx(m_hHook); }
    int Count() const { return s_nCreated; }

private:
    static LRESULT CALLBACK Proc(int nCode, WPARAM wParam, LPARAM lParam)
    {
        // HCBT_CREATEWND arrives before the window exists, so a window counted here may already be
        // destroyed by the time the creating call returns.
        if (nCode == HCBT_CREATEWND)
            s_nCreated++;
        // The hook handle argument is ignored by the system, so NULL is passed; other hooks on the
        // thread still run.
        return ::CallNextHookEx(NULL, nCode, wParam, lParam);
    }
    static int s_nCreated;
    HHOOK m_hHook;
};
int WindowCreationCounter::s_nCreated = 0;

// An in-memory template with no items: classic or extended form, with a
// font when lpszFace is not NULL.
std::vector<WORD> BuildTemplate(bool bEx, const wchar_t* lpszFace, WORD wSize,
                                DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU)
{
    // A face implies DS_SETFONT, the style bit that tells the dialog manager a font record follows
    // the title.
    if (lpszFace != NULL)
        dwStyle |= DS_SETFONT;
    // The vector's storage comes from the allocator, aligned for any fundamental type, which
    // covers the DWORD alignment a template needs; with no items, no padding for item records is
    // required.
    std::vector<WORD> w;
    // Stores a DWORD as two WORDs, low word first, matching the little-endian layout of the
    // template structures.
    auto dword = [&w](DWORD dw) {
        w.push_back(LOWORD(dw));
        w.push_back(HIWORD(dw));
    };
    if (bEx)
    {
        // Extended form: version 1 and the 0xFFFF signature that mark a DLGTEMPLATEEX, then help
        // id, extended style and style, in that order.
        w.push_back(1);
        w.push_back(0xFFFF);
        dword(0); // help id
        dword(0); // extended style
        dword(dwStyle);
    }
    else
    {
        // The classic form puts the style first and the extended style second, the reverse of the
        // extended form.
        dword(dwStyle);
        dword(0);
    }
    // The first value is the item count, zero, so only menu, class, title and font follow the
    // header.
    for (WORD v : {0, 10, 10, 200, 100}) // items, x, y, cx, cy
        w.push_back(v);
    // Zero WORDs select no menu and the predefined dialog class.
    w.push_back(0);                        // no menu
    w.push_back(0);                        // standard class
    // The character is pushed before it is tested, so the title's terminating zero is written too;
    // tests later compare captions with this "T".
    for (const wchar_t* p = L"T"; ; p++)   // title
    {
        w.push_back((WORD)*p);
        if (*p == 0)
            break;
    }
    if (lpszFace != NULL)
    {
        // The point size comes first in both forms; only the extended form adds weight and an
        // italic/charset WORD before the face.
        w.push_back(wSize);
        if (bEx)
        {
            w.push_back(FW_NORMAL);
            w.push_back(0x0100); // not italic, DEFAULT_CHARSET
        }
        // The face is copied with its terminator, as the title was.
        for (const wchar_t* p = lpszFace;; p++)
        {
            w.push_back((WORD)*p);
            if (*p == 0)
                break;
        }
    }
    return w;
}

// Reinterprets the vector's storage; the pointer is valid only while the vector lives and is not
// resized.
const DLGTEMPLATE* AsTemplate(const std::vector<WORD>& w)
{
    return (const DLGTEMPLATE*)w.data();
}

// Reads the face of the font the window reports; when WM_GETFONT returns NULL, GetObject fails,
// the LOGFONT stays zeroed and the result is an empty name.
CString WindowFace(HWND hWnd)
{
    LOGFONTA lf = {};
    HFONT hFont = (HFONT)::SendMessageA(hWnd, WM_GETFONT, 0, 0);
    ::GetObjectA(hFont, sizeof(lf), &lf);
    return CString(lf.lfFaceName);
}

// The face and point size the kit reports for property sheets, which template preparation puts in
// place of old faces.
struct SHEET_FONT_t
{
    CString strFace;
    WORD wSize = 0;
};

// Common controls are initialised before the kit is asked for the sheet font; EXPECT rather than
// ASSERT records a failure while the default-constructed result is still returned.
SHEET_FONT_t SheetFont()
{
    ::InitCommonControls();
    SHEET_FONT_t font;
    EXPECT_TRUE(CExtResPP::stat_GetPropSheetFont(font.strFace, font.wSize, FALSE));
    return font;
}

// ---------------------------------------------------------------------------
// Modal and modeless creation
// ---------------------------------------------------------------------------

TEST(ResDlgModal, MissingOrMalformedTemplateGivesMinusOneAndNoWindow)
{
    // A template that does not exist and one whose bytes are malformed must both fail before any
    // window is made: DoModal gives -1, Create gives FALSE, and the CBT count stays zero.
    for (UINT nID : {(UINT)IDD_RT_MISSING, (UINT)IDD_RT_ODD_TEMPLATE})
    {
        WindowCreationCounter counter;
        CExtResDlg dlg(nID);
        EXPECT_EQ(dlg.DoModal(), -1) << nID;
        EXPECT_EQ(dlg.m_hWnd, (HWND)NULL);
        EXPECT_FALSE(dlg.Create(nID));
        EXPECT_EQ(dlg.m_hWnd, (HWND)NULL);
        EXPECT_EQ(counter.Count(), 0) << nID;
    }
    // A custom-language manager does not find it either.
    ScopedResourceManager scoped(new CExtResourceManager(true, kGerman));
    // A fresh counter once the loop's counters are gone, since all of them share one static count.
    WindowCreationCounter counter;
    CExtResDlg dlg(IDD_RT_MISSING);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(counter.Count(), 0);
}

// Records what its initialisation produced, then closes itself with OK.
class CRecordingDlg : public CExtResDlg
{
public:
    explicit CRecordingDlg(UINT nID) : CExtResDlg(nID) {}
    // Calls the base first, so the caption and the list and combo contents recorded are exactly
    // what the kit's initialisation left, init data included.
    BOOL OnInitDialog() override
    {
        BOOL bResult = CExtResDlg::OnInitDialog();
        // One 64-character buffer serves caption, list and combo texts, so every recorded text
        // must be shorter than that.
        char sz[64] = "";
        ::GetWindowTextA(m_hWnd, sz, sizeof(sz));
        m_strCaption = sz;
        // Captures the template name as it stands during initialisation; the modal test compares
        // it with the integer resource id.
        m_nTemplateNameAfter = m_lpszTemplateName;
        HWND hList = ::GetDlgItem(m_hWnd, IDC_RT_LIST);
        for (int i = 0; i < (int)::SendMessageA(hList, LB_GETCOUNT, 0, 0); i++)
        {
            ::SendMessageA(hList, LB_GETTEXT, (WPARAM)i, (LPARAM)sz);
            m_vecList.push_back(sz);
        }
        HWND hCombo = ::GetDlgItem(m_hWnd, IDC_RT_COMBO);
        for (int i = 0; i < (int)::SendMessageA(hCombo, CB_GETCOUNT, 0, 0); i++)
        {
            ::SendMessageA(hCombo, CB_GETLBTEXT, (WPARAM)i, (LPARAM)sz);
            m_vecCombo.push_back(sz);
        }
        // Posting rather than ending at once lets the modal loop start and then return IDOK as
        // DoModal's result.
        if (m_bCloseAtOnce)
            ::PostMessageA(m_hWnd, WM_COMMAND, IDOK, 0);
        return bResult;
    }
    // True by default so modal runs end by themselves; modeless tests set it false to inspect the
    // live window and destroy it themselves.
    bool m_bCloseAtOnce = true;
    CString m_strCaption;
    LPCTSTR m_nTemplateNameAfter = NULL;
    std::vector<std::string> m_vecList, m_vecCombo;
};

// A dialog that ends itself during its initialisation was created: every
// way of creating it reports success, and no window is left.
TEST(ResDlgModal, DialogEndedDuringInitialisationReportsSuccess)
{
    // Ends itself from inside OnInitDialog, before the creating call has returned.
    class CEndingDlg : public CExtResDlg
    {
    public:
        BOOL OnInitDialog() override
        {
            CExtResDlg::OnInitDialog();
            EndDialog(IDCANCEL);
            return TRUE;
        }
    };
    std::vector<WORD> t = BuildTemplate(false, L"MS Shell Dlg", 8);
    // The same template copied into a movable global block (twice the WORD count in bytes) for the
    // HGLOBAL overload; it is unlocked before use and freed after the loop.
    HGLOBAL hTemplate = ::GlobalAlloc(GMEM_MOVEABLE, t.size() * 2);
    memcpy(::GlobalLock(hTemplate), t.data(), t.size() * 2);
    ::GlobalUnlock(hTemplate);
    // Four creation paths: by resource id, from a memory template with and without the further
    // arguments, and from the global handle.
    const std::function<BOOL(CEndingDlg&)> ways[] = {
        [](CEndingDlg& dlg) { return dlg.Create(IDD_RT_DIALOG); },
        [&](CEndingDlg& dlg) { return dlg.CreateIndirect(AsTemplate(t)); },
        [&](CEndingDlg& dlg) { return dlg.CreateIndirect(AsTemplate(t), NULL, NULL, NULL); },
        [&](CEndingDlg& dlg) { return dlg.CreateIndirect(hTemplate); },
    };
    for (size_t i = 0; i < sizeof(ways) / sizeof(ways[0]); ++i)
    {
        SCOPED_TRACE(i);
        WindowCreationCounter counter;
        CEndingDlg dlg;
        EXPECT_TRUE(ways[i](dlg));
        // At least one window was made, so TRUE is not just a refusal reported as success; and no
        // handle remains after EndDialog.
        EXPECT_GE(counter.Count(), 1);
        EXPECT_EQ(nullptr, dlg.GetSafeHwnd());
    }
    ::GlobalFree(hTemplate);
}

// Custom German mode: the German caption proves which template was used, and both template-name
// members must still hold the integer id after the run.
TEST(ResDlgModal, TemplateAndInitDataComeThroughTheManagerInItsLanguage)
{
    ScopedResourceManager scoped(new CExtResourceManager(true, kGerman));
    CRecordingDlg dlg(IDD_RT_DIALOG);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.m_strCaption, "Ressourcentest");
    // The data ran once, from the manager; its WM_SETTEXT record was skipped.
    EXPECT_EQ(dlg.m_vecList, std::vector<std::string>({"Alpha", "Beta"}));
    EXPECT_EQ(dlg.m_vecCombo, std::vector<std::string>({"Gamma"}));
    EXPECT_EQ(dlg.m_nTemplateNameAfter, MAKEINTRESOURCEA(IDD_RT_DIALOG));
    EXPECT_EQ(dlg.m_lpszResTemplate, MAKEINTRESOURCEA(IDD_RT_DIALOG));
    // Once DoModal returns, the window is gone and the object no longer holds a handle.
    EXPECT_EQ(dlg.m_hWnd, (HWND)NULL);
}

// Without a custom language the template is whichever one FindResource returns, so the expected
// caption is derived from that resource's language instead of being fixed.
TEST(ResDlgModal, DefaultModeTakesTheTemplateFindResourceChooses)
{
    CRecordingDlg dlg(IDD_RT_DIALOG);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    HRSRC hResource = ::FindResourceA(NULL, MAKEINTRESOURCEA(IDD_RT_DIALOG), (LPCSTR)RT_DIALOG);
    const WORD nLang = CExtResourceManager::stat_GetResourceLanguage(::GetModuleHandleA(NULL), (LPCSTR)RT_DIALOG,
                                                                     MAKEINTRESOURCEA(IDD_RT_DIALOG), hResource);
    EXPECT_STREQ(dlg.m_strCaption, nLang == kGerman ? "Ressourcentest" : "Resource test");
    // Both language versions carry two list entries, so this count holds whichever template was
    // chosen.
    EXPECT_EQ(dlg.m_vecList.size(), 2u);
}

TEST(ResDlgModal, ModelessCreateRemembersTheNameAndCreateIndirectForgetsIt)
{
    ScopedResourceManager scoped(new CExtResourceManager(true, kGerman));
    CRecordingDlg dlg(0);
    // Left open so the live window's members can be read; closed with DestroyWindow below.
    dlg.m_bCloseAtOnce = false;
    ASSERT_TRUE(dlg.Create(IDD_RT_DIALOG));
    EXPECT_STREQ(dlg.m_strCaption, "Ressourcentest");
    EXPECT_EQ(dlg.m_lpszResTemplate, MAKEINTRESOURCEA(IDD_RT_DIALOG));
    // Creating by id also sets the help id to the template id.
    EXPECT_EQ(dlg.m_nIDHelp, (UINT)IDD_RT_DIALOG);
    EXPECT_EQ(dlg.m_vecList.size(), 2u);
    dlg.DestroyWindow();

    std::vector<WORD> t = BuildTemplate(true, L"MS Shell Dlg", 8);
    CRecordingDlg dlgMemory(0);
    dlgMemory.m_bCloseAtOnce = false;
    ASSERT_TRUE(dlgMemory.CreateIndirect(AsTemplate(t)));
    // A memory template has no resource name, so the remembered name is cleared and no init data
    // is looked up for it.
    EXPECT_EQ(dlgMemory.m_lpszResTemplate, (LPCTSTR)NULL);
    EXPECT_TRUE(dlgMemory.m_vecList.empty());
    dlgMemory.DestroyWindow();

    // Initialisation data handed over in memory runs once.
    HINSTANCE hExe = ::GetModuleHandleA(NULL);
    // The English template is located explicitly by language, so the caption below is English
    // although the installed manager is German.
    const DLGTEMPLATE* pResTemplate = CExtResDlg::stat_LockTemplate(
        hExe, ::FindResourceExA(hExe, (LPCSTR)RT_DIALOG, MAKEINTRESOURCEA(IDD_RT_DIALOG), 0x0409));
    ASSERT_NE(pResTemplate, nullptr);
    // Init data supplied by the caller takes the place of the resource's own, so the list holds
    // only this record's text.
    const BYTE init[] = {LOBYTE(IDC_RT_LIST), HIBYTE(IDC_RT_LIST), 0x80, 0x01, 6, 0, 0, 0, // LB_ADDSTRING
                         'D', 'e', 'l', 't', 'a', 0, 0, 0};
    CRecordingDlg dlgInit(0);
    dlgInit.m_bCloseAtOnce = false;
    ASSERT_TRUE(dlgInit.CreateIndirect(pResTemplate, NULL, (void*)init));
    EXPECT_EQ(dlgInit.m_vecList, std::vector<std::string>({"Delta"}));
    EXPECT_STREQ(dlgInit.m_strCaption, "Resource test");
    dlgInit.DestroyWindow();

    // From a global memory handle, and run modally from it.
    HGLOBAL hTemplate = ::GlobalAlloc(GMEM_MOVEABLE, t.size() * 2);
    memcpy(::GlobalLock(hTemplate), t.data(), t.size() * 2);
    ::GlobalUnlock(hTemplate);
    // The extended template built above, titled "T", served from an HGLOBAL first modelessly and
    // then modally.
    CRecordingDlg dlgHandle(0);
    dlgHandle.m_bCloseAtOnce = false;
    ASSERT_TRUE(dlgHandle.CreateIndirect(hTemplate));
    EXPECT_STREQ(dlgHandle.m_strCaption, "T");
    dlgHandle.DestroyWindow();
    CRecordingDlg dlgModal(0);
    // InitModalIndirect only prepares the template; DoModal then creates the dialog, which ends
    // through the posted IDOK.
    ASSERT_TRUE(dlgModal.InitModalIndirect(hTemplate));
    EXPECT_EQ(dlgModal.DoModal(), IDOK);
    EXPECT_STREQ(dlgModal.m_strCaption, "T");
    ::GlobalFree(hTemplate);
}

// ---------------------------------------------------------------------------
// Template preparation
// ---------------------------------------------------------------------------

TEST(ResDlgTemplate, ShellDlgEightGoesThroughTheChainUnchanged)
{
    // Preconditions on the test machine: with any other sheet font this template would be
    // rewritten and the checks below would test something else.
    SHEET_FONT_t sheet = SheetFont();
    ASSERT_STREQ(sheet.strFace, "MS Shell Dlg");
    ASSERT_EQ(sheet.wSize, 8);
    // UTF-8 as the active code page reports a DBCS system too, but keeps the
    // template's font: only a true double-byte code page takes the system's.
    ASSERT_TRUE(::GetSystemMetrics(SM_DBCSENABLED) == 0 || ::GetACP() == CP_UTF8);
    for (bool bEx : {false, true})
    {
        std::vector<WORD> t = BuildTemplate(bEx, L"MS Shell Dlg", 8);
        CExtResDlg dlg;
        // Getting back the very pointer passed in shows that no copy was made when nothing had to
        // change.
        EXPECT_EQ(dlg.PrepareTemplate(AsTemplate(t)), AsTemplate(t)) << bEx;
        ASSERT_TRUE(dlg.CreateIndirect(AsTemplate(t)));
        // The created dialog uses the template's face, so nothing along the creation path replaced
        // it.
        EXPECT_STREQ(WindowFace(dlg.m_hWnd), "MS Shell Dlg") << bEx;
        dlg.DestroyWindow();
    }
}

// The sheet face as a wide string, so it can be written into a template as the face that needs no
// rewriting.
TEST(ResDlgTemplate, OldFacesInThePropertySheetSizeTakeThePropertySheetFace)
{
    SHEET_FONT_t sheet = SheetFont();
    std::wstring wFace(sheet.strFace.GetString(), sheet.strFace.GetString() + sheet.strFace.GetLength());
    // The first case only proves a rewrite if the sheet face differs from the old face.
    ASSERT_STRNE(sheet.strFace, "MS Sans Serif");
    // Only the old face names at exactly the sheet size are replaced; the match is case-sensitive,
    // as the lowercase case shows, and a template without a font passes through untouched.
    const struct
    {
        const wchar_t* lpszFace;
        WORD wSize;
        bool bRewritten;
    } cases[] = {
        {L"MS Sans Serif", sheet.wSize, true},
        {L"MS Shell Dlg", sheet.wSize, sheet.strFace != "MS Shell Dlg"},
        {wFace.c_str(), sheet.wSize, false},
        {L"MS Sans Serif", (WORD)(sheet.wSize + 2), false},
        {L"ms sans serif", sheet.wSize, false},
        {L"Arial", sheet.wSize, false},
        {NULL, 0, false},
    };
    for (const auto& c : cases)
        for (bool bEx : {false, true})
        {
            SCOPED_TRACE(testing::Message() << (c.lpszFace ? "face" : "no font") << " size " << c.wSize << " ex "
                                            << bEx);
            std::vector<WORD> t = BuildTemplate(bEx, c.lpszFace, c.wSize);
            CExtResDlg dlg;
            // A rewritten template is a different pointer; an untouched one is the input itself.
            const DLGTEMPLATE* pResult = dlg.PrepareTemplate(AsTemplate(t));
            EXPECT_EQ(pResult != AsTemplate(t), c.bRewritten);
            CString strFace;
            WORD wSize = 0;
            if (c.lpszFace == NULL)
            {
                EXPECT_FALSE(CDialogTemplate::GetFont(pResult, strFace, wSize));
                continue;
            }
            ASSERT_TRUE(CDialogTemplate::GetFont(pResult, strFace, wSize));
            EXPECT_EQ(wSize, c.wSize);
            // When rewritten, only the face changes: the size was checked above and the form,
            // classic or extended, must stay what the input had.
            if (c.bRewritten)
            {
                EXPECT_STREQ(strFace, sheet.strFace);
                EXPECT_EQ(CDialogTemplate::IsDialogEx(pResult), (BOOL)bEx);
            }
        }
}

// Hooks that replace every template with their own.
class CHookingManager : public CExtResourceManager
{
public:
    // A non-NULL result ends preparation with that template; NULL lets it go on to the theme hook.
    const DLGTEMPLATE* PrepareDialogTemplate(const DLGTEMPLATE*, CWnd* pDialog, bool, LPARAM) override
    {
        // Remembers the dialog passed in, so the test can check the caller's object reaches the
        // hook.
        m_pDialog = pDialog;
        return m_pReplacement;
    }
    const DLGTEMPLATE* m_pReplacement = NULL;
    CWnd* m_pDialog = NULL;
};

class CHookingPaintManager : public CExtPaintManagerXP
{
public:
    // Same contract one step later: a non-NULL result is used as is, NULL falls through to the
    // face substitution; the wizard flag is recorded.
    const DLGTEMPLATE* AdjustDialogTemplate(const DLGTEMPLATE*, CWnd*, bool bWizardPage, LPARAM) override
    {
        m_bWizardPage = bWizardPage;
        return m_pReplacement;
    }
    const DLGTEMPLATE* m_pReplacement = NULL;
    bool m_bWizardPage = false;
};

TEST(ResDlgTemplate, ManagerHookComesFirstThenTheThemeHook)
{
    std::vector<WORD> tIn = BuildTemplate(false, L"MS Sans Serif", 8);
    // The two replacements differ in size so that each result can only have come from one hook.
    std::vector<WORD> tManager = BuildTemplate(false, L"Arial", 9);
    std::vector<WORD> tTheme = BuildTemplate(false, L"Arial", 10);
    CHookingManager* pManager = new CHookingManager;
    ScopedResourceManager scoped(pManager);
    CHookingPaintManager* pPM = new CHookingPaintManager;
    ASSERT_TRUE(g_PaintManagerHolder.Install(pPM));

    pManager->m_pReplacement = AsTemplate(tManager);
    pPM->m_pReplacement = AsTemplate(tTheme);
    CExtResDlg dlg;
    // With both hooks answering, the manager's template wins and the theme hook's is not returned.
    EXPECT_EQ(dlg.PrepareTemplate(AsTemplate(tIn)), AsTemplate(tManager));
    EXPECT_EQ(pManager->m_pDialog, &dlg);
    pManager->m_pReplacement = NULL;
    EXPECT_EQ(dlg.PrepareTemplate(AsTemplate(tIn)), AsTemplate(tTheme));
    EXPECT_FALSE(pPM->m_bWizardPage);
    pPM->m_pReplacement = NULL;
    const DLGTEMPLATE* pSubstituted = dlg.PrepareTemplate(AsTemplate(tIn));
    EXPECT_NE(pSubstituted, AsTemplate(tIn)); // MS Sans Serif 8 took the sheet face

    // A page tells the theme that it is a wizard page.
    CExtResPP page;
    // A property page passes its wizard flag on to the theme hook; true here must arrive there.
    page.PrepareTemplate(AsTemplate(tIn), true);
    EXPECT_TRUE(pPM->m_bWizardPage);
    // Installing NULL in the paint manager holder ends the test's use of the hooking theme.
    g_PaintManagerHolder.Install(NULL);
}

// Allows mirroring, as a dialog with a right-to-left layout would.
class CMirroringDlg : public CExtResDlg
{
public:
    // Overrides the kit dialog's own answer, which refuses mirroring.
    bool IsLayoutMirroringAllowed() override { return m_bAllowed; }
    bool m_bAllowed = true;
};

TEST(ResDlgTemplate, RightToLeftMirrorsOnlyDialogsThatAllowIt)
{
    CExtResourceManager* pManager = new CExtResourceManager;
    ScopedResourceManager scoped(pManager);
    for (bool bEx : {false, true})
        for (int nLayout : {0, 1})
            for (bool bAllowed : {false, true})
            {
                // 1 forces right-to-left and 0 forces left-to-right, independent of the manager's
                // language; all eight combinations of form, layout and permission are run.
                pManager->SetLayoutRTL(nLayout);
                std::vector<WORD> t = BuildTemplate(bEx, L"MS Shell Dlg", 8);
                CMirroringDlg dlg;
                dlg.m_bAllowed = bAllowed;
                ASSERT_TRUE(dlg.CreateIndirect(AsTemplate(t)));
                // Mirroring shows as WS_EX_LAYOUTRTL on the created window, expected only when the
                // dialog allows it and the layout is forced right-to-left.
                const bool bMirrored = (::GetWindowLongA(dlg.m_hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
                EXPECT_EQ(bMirrored, bAllowed && nLayout == 1) << bEx << nLayout << bAllowed;
                dlg.DestroyWindow();
                // The caller's template is never written to.
                EXPECT_EQ(t, BuildTemplate(bEx, L"MS Shell Dlg", 8));
            }
    // The plain kit dialog never mirrors.
    EXPECT_FALSE(CExtResDlg().IsLayoutMirroringAllowed());
}

TEST(ResDlgTemplate, MalformedBytesAreRefused)
{
    HINSTANCE hExe = ::GetModuleHandleA(NULL);
    HRSRC hOdd = ::FindResourceA(hExe, MAKEINTRESOURCEA(IDD_RT_ODD_TEMPLATE), (LPCSTR)RT_DIALOG);
    ASSERT_NE(hOdd, (HRSRC)NULL);
    // A resource whose bytes are not a valid template and a NULL resource handle both give NULL
    // instead of a pointer into the module.
    EXPECT_EQ(CExtResDlg::stat_LockTemplate(hExe, hOdd), nullptr);
    EXPECT_EQ(CExtResDlg::stat_LockTemplate(hExe, NULL), nullptr);
    HRSRC hGood = ::FindResourceA(hExe, MAKEINTRESOURCEA(IDD_RT_DIALOG), (LPCSTR)RT_DIALOG);
    EXPECT_NE(CExtResDlg::stat_LockTemplate(hExe, hGood), nullptr);

    // The listbox is made a child of a host and given id 7, so init records that address their
    // control by id find it through the host.
    HWND hList = ::CreateWindowExA(0, "LISTBOX", "", WS_POPUP, 0, 0, 50, 50, NULL, NULL, NULL, NULL);
    HWND hHost = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 50, 50, NULL, NULL, NULL, NULL);
    ::SetParent(hList, hHost);
    ::SetWindowLongPtrA(hList, GWLP_ID, 7);
    // Each set is named for the fault it carries; all address control 7 with the LB_ADDSTRING
    // message used in the dialog test above, and only good is complete.
    const BYTE good[] = {7, 0, 0x80, 0x01, 2, 0, 0, 0, 'a', 0, 0, 0};
    const BYTE lengthPastEnd[] = {7, 0, 0x80, 0x01, 9, 0, 0, 0, 'a', 0};
    const BYTE unterminated[] = {7, 0, 0x80, 0x01, 1, 0, 0, 0, 'a', 0, 0};
    const BYTE cutHeader[] = {7, 0, 0x80, 0x01, 1};
    const BYTE noEnd[] = {7, 0, 0x80, 0x01, 2, 0, 0, 0, 'b', 0, 1};
    // Each set is run from its start, and a fault stops the run after the records before it have
    // already been sent.
    EXPECT_TRUE(CExtResDlg::stat_ExecuteDlgInit(hHost, good, sizeof(good)));
    EXPECT_FALSE(CExtResDlg::stat_ExecuteDlgInit(hHost, lengthPastEnd, sizeof(lengthPastEnd)));
    EXPECT_FALSE(CExtResDlg::stat_ExecuteDlgInit(hHost, unterminated, sizeof(unterminated)));
    EXPECT_FALSE(CExtResDlg::stat_ExecuteDlgInit(hHost, cutHeader, sizeof(cutHeader)));
    EXPECT_FALSE(CExtResDlg::stat_ExecuteDlgInit(hHost, noEnd, sizeof(noEnd)));
    // Only the well-formed records before a fault were run.
    EXPECT_EQ(::SendMessageA(hList, LB_GETCOUNT, 0, 0), 2);
    ::DestroyWindow(hHost);
}

// ---------------------------------------------------------------------------
// Dialog units
// ---------------------------------------------------------------------------

TEST(ResDlgUnits, DluToPixelsMatchesMapDialogRectAndIsComputedOnce)
{
    // Before the window exists there is nothing to measure: the result is zero and the cache stays
    // empty.
    CExtResDlg dlg;
    EXPECT_EQ(dlg.DluToPixelsX(1000), 0); // no window yet
    EXPECT_EQ(dlg.m_nDluPixelsX, 0);
    std::vector<WORD> t = BuildTemplate(false, L"MS Shell Dlg", 8);
    ASSERT_TRUE(dlg.CreateIndirect(AsTemplate(t)));
    // The reference: MapDialogRect turns 1000 dialog units into pixels for this window's font, and
    // the kit's cached extents must equal exactly these.
    RECT rc = {0, 0, 1000, 1000};
    ::MapDialogRect(dlg.m_hWnd, &rc);
    EXPECT_EQ(dlg.DluToPixelsX(0), 0);
    EXPECT_EQ(dlg.DluToPixelsX(1000), rc.right);
    EXPECT_EQ(dlg.DluToPixelsY(1000), rc.bottom);
    EXPECT_EQ(dlg.m_nDluPixelsX, rc.right);
    EXPECT_EQ(dlg.m_nDluPixelsY, rc.bottom);
    // Other values are scaled from the 1000-unit extents, so 7 units give MulDiv(7, extent, 1000);
    // negative values scale the same way.
    EXPECT_EQ(dlg.DluToPixelsX(7), ::MulDiv(7, rc.right, 1000));
    EXPECT_EQ(dlg.DluToPixelsY(-3), ::MulDiv(-3, rc.bottom, 1000));
    // The extents are kept, not measured again.
    dlg.m_nDluPixelsX = 2000;
    // With the cached extent forced to 2000, 500 units give 500 * 2000 / 1000 = 1000, a value only
    // the cache can produce.
    EXPECT_EQ(dlg.DluToPixelsX(500), 1000);
    dlg.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Theme changes
// ---------------------------------------------------------------------------

class CCountingDlg : public CExtResDlg
{
public:
    // A frame recalculation, such as SetWindowPos with SWP_FRAMECHANGED, sends WM_NCCALCSIZE with
    // a non-zero wParam, so counting those counts frame changes.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NCCALCSIZE && wParam != 0)
            m_nFrameChanges++;
        return CExtResDlg::WindowProc(message, wParam, lParam);
    }
    int m_nFrameChanges = 0;
};

TEST(ResDlgBridge, OwnedPopupDialogRedrawsWhenTheThemeChanges)
{
    CWnd owner;
    // The owner is a visible popup; the dialog created with it becomes an owned popup rather than
    // a child.
    ASSERT_TRUE(owner.CreateEx(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, NULL, NULL));
    std::vector<WORD> t = BuildTemplate(false, L"MS Shell Dlg", 8, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    CCountingDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(AsTemplate(t), &owner));
    ::UpdateWindow(dlg.m_hWnd);
    // Painting and pumping first empties the update region, so any region found later comes from
    // the theme change.
    PumpPending();
    ASSERT_EQ(::GetParent(dlg.m_hWnd), owner.m_hWnd);
    RECT rcUpdate = {};
    ASSERT_FALSE(::GetUpdateRect(dlg.m_hWnd, &rcUpdate, FALSE));

    // A notification about some other paint manager changes nothing.
    CExtPaintManagerXP other;
    const int nBefore = dlg.m_nFrameChanges;
    dlg.PmBridge_OnPaintManagerChanged(&other);
    EXPECT_EQ(dlg.m_nFrameChanges, nBefore);
    EXPECT_FALSE(::GetUpdateRect(dlg.m_hWnd, &rcUpdate, FALSE));

    // Installing a theme tells every bridge: the frame is recomputed and the
    // whole dialog invalidated.
    ASSERT_TRUE(g_PaintManagerHolder.Install(new CExtPaintManagerXP));
    // The effects are visible right after Install returns, so the bridges are told during that
    // call.
    EXPECT_GT(dlg.m_nFrameChanges, nBefore);
    EXPECT_TRUE(::GetUpdateRect(dlg.m_hWnd, &rcUpdate, FALSE));
    dlg.DestroyWindow();
    owner.DestroyWindow();
    // Destroyed windows and dialog objects no longer take part.
    EXPECT_TRUE(g_PaintManagerHolder.Install(new CExtPaintManagerXP));
}

// ---------------------------------------------------------------------------
// Property pages and sheets
// ---------------------------------------------------------------------------

class CInspectableSheet : public CExtResPS
{
public:
    // Gives the sheet a caption and exposes the page descriptions built by BuildPropPageArray for
    // inspection.
    CInspectableSheet() : CExtResPS("Sheet") {}
    const std::vector<PROPSHEETPAGEA>& Descs() const { return m_pageDescs; }
};

TEST(ResPP, PagesGetThePropertySheetFontAndHeaderFlags)
{
    SHEET_FONT_t sheetFont = SheetFont();
    // An Arial 10 page template in memory; the second kit page comes from the resource and the
    // third is a plain framework page for comparison.
    std::vector<WORD> tArial = BuildTemplate(false, L"Arial", 10, WS_CHILD | WS_CAPTION);
    CExtResPP pageArial;
    pageArial.m_lpDialogTemplate = AsTemplate(tArial);
    pageArial.m_strHeaderTitle = "Title";
    CExtResPP pageResource(IDD_RT_DIALOG);
    pageResource.m_strHeaderSubTitle = "Subtitle";
    CPropertyPage pagePlain(IDD_RT_DIALOG);

    CInspectableSheet sheet;
    sheet.AddPage(&pageArial);
    sheet.AddPage(&pageResource);
    sheet.AddPage(&pagePlain);
    // Builds the page descriptions without creating the sheet window.
    sheet.BuildPropPageArray();
    const std::vector<PROPSHEETPAGEA>& descs = sheet.Descs();
    ASSERT_EQ(descs.size(), 3u);

    // Every kit page is handed over in memory with the sheet's font.
    for (size_t i = 0; i < 2; i++)
    {
        ASSERT_TRUE(descs[i].dwFlags & PSP_DLGINDIRECT) << i;
        CString strFace;
        WORD wSize = 0;
        ASSERT_TRUE(CDialogTemplate::GetFont(descs[i].pResource, strFace, wSize));
        EXPECT_STREQ(strFace, sheetFont.strFace);
        EXPECT_EQ(wSize, sheetFont.wSize);
    }
    // The Arial page's template was copied before its face was replaced; the caller's template is
    // not handed over.
    EXPECT_NE(descs[0].pResource, AsTemplate(tArial));
    // Header title and subtitle flags are set only for the strings a page filled in.
    EXPECT_TRUE(descs[0].dwFlags & PSP_USEHEADERTITLE);
    EXPECT_STREQ(descs[0].pszHeaderTitle, "Title");
    EXPECT_FALSE(descs[0].dwFlags & PSP_USEHEADERSUBTITLE);
    EXPECT_TRUE(descs[1].dwFlags & PSP_USEHEADERSUBTITLE);
    EXPECT_FALSE(descs[1].dwFlags & PSP_USEHEADERTITLE);
    // Other pages are prepared the framework's way.
    EXPECT_FALSE(descs[2].dwFlags & PSP_DLGINDIRECT);
    // The plain page keeps its resource id instead of an in-memory template.
    EXPECT_EQ(descs[2].pszTemplate, MAKEINTRESOURCEA(IDD_RT_DIALOG));
}

TEST(ResPP, SheetGivesItsChildrenTheReplacementFont)
{
    // A manager with a replacement face, installed for the whole test so both sheet and page see
    // it.
    CExtResourceManager* pManager = new CExtResourceManager;
    pManager->SetFontFaceName("Courier New");
    ScopedResourceManager scoped(pManager);
    CExtResPP page(IDD_RT_DIALOG);
    // Records the children that exist when the sheet's initialisation ends
    // (pages the sheet makes later come with their template's font).
    struct CSheet : CExtResPS
    {
        CSheet() : CExtResPS("Sheet") {}
        BOOL OnInitDialog() override
        {
            BOOL bResult = CExtResPS::OnInitDialog();
            stat_Collect(m_hWnd, m_vecChildren);
            return bResult;
        }
        static void stat_Collect(HWND hWnd, std::vector<HWND>& vec)
        {
            for (HWND h = ::GetWindow(hWnd, GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT))
            {
                vec.push_back(h);
                stat_Collect(h, vec);
            }
        }
        std::vector<HWND> m_vecChildren;
    } sheet;
    sheet.AddPage(&page);
    // Modeless creation; pending messages are then processed so the page window exists before it
    // is checked.
    ASSERT_TRUE(sheet.Create());
    PumpPending();
    ASSERT_NE(page.m_hWnd, (HWND)NULL);
    ASSERT_GT(sheet.m_vecChildren.size(), 4u); // tab control, buttons, the page and its controls
    for (HWND h : sheet.m_vecChildren)
    {
        char sz[64] = "";
        ::GetClassNameA(h, sz, sizeof(sz));
        // A dialog window itself (the page) answers WM_GETFONT from its
        // template as the dialog manager sees fit; its controls are checked.
        if (std::string(sz) == "#32770")
            continue;
        // Each control must carry the manager's own font handle, not just a font with the same
        // face.
        EXPECT_EQ((HFONT)::SendMessageA(h, WM_GETFONT, 0, 0), pManager->GetFont()) << sz;
    }
    sheet.DestroyWindow();
}
} // namespace
