// What opening and closing the kit's popup menu and a kit dialog many times
// leaves behind: GDI objects, USER handles and memory.
//
// Each kind of cycle runs a few times first (what the kit makes once and
// keeps - theme fonts and brushes, window classes, caches - is no leak);
// then the process's GDI objects, USER handles and private memory are
// taken, the cycles run, and they are taken again. Each row sets the
// figure after the cycles against the same figure before them, taken in
// the same run: a ratio of 1.00 means the cycles left nothing behind, and
// "after - before" is what they left.
//
// The counting follows the leak checks of the tests (tests/common/GdiLeak):
// where the system counts a process's objects (GetGuiResources on Windows)
// its counts are used; under Wine, which answers 0 there, GDI objects are
// the live entries of the process's GDI handle table (a handle keeps its
// table index in its low word), and USER handles are the taken slots of
// the USER handle table (windows, menus, cursors, hooks...), found by
// filling the table with menus until it refuses one and freeing them again
// (Wine keeps one such table for the processes of a session, so the count
// takes in the few handles of Wine's own idle services as well).
// Every cycle must succeed too: a cycle whose window, menu or GDI object
// cannot be made any more fails the benchmark, as the leak tests fail when
// a leak has filled the table.
//
// Memory is the process's private bytes as GetProcessMemoryInfo reports
// them (under Wine, the process's anonymous resident memory).
//
// The number of cycles of each kind is QUARVEL_LEAK_CYCLES, 1,000 unless
// set. Under Wine every cycle goes through the window server several
// times: on the shared build machine a menu cycle takes about 35 ms and a
// dialog cycle about 150 ms, so the 70,000 cycles that fill the handle
// tables would take hours. Counting before and after shows a leak of one
// object in a thousand cycles all the same (the tests count this way for
// their slow cycles too). QUARVEL_LEAK_CYCLES=70000 runs the long form; an
// argument "menu" or "dialog" runs one kind only; QUARVEL_LEAK_PROGRESS
// names a file where a long run notes its progress.
//
// The two kinds of cycle:
//   popup menu  a kit popup menu of four items (one a separator) tracked at
//               a point, with its shadow and sound, shown, painted, and
//               closed by cancelling the tracking; the menu object must be
//               gone afterwards
//   dialog      a modal kit resizable dialog (a text and the kit's OK and
//               Cancel buttons, anchored) shown, painted in full, and ended
#include "BenchCommon.h"
#include "Kit.h"
#include "HandleCount.h"

#include <psapi.h>

#include <cstdlib>
#include <string>

namespace
{
const char kProfileName[] = "bench-leak-cycles";
const UINT WM_BENCH_CLOSE = WM_APP + 17;
HWND g_hWndReceiver = NULL;

void PumpPending()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// --- counting ---------------------------------------------------------------------

double PrivateKilobytes()
{
    PROCESS_MEMORY_COUNTERS_EX pmc = {};
    pmc.cb = sizeof(pmc);
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), (PROCESS_MEMORY_COUNTERS*)&pmc, sizeof(pmc)))
        return 0;
    // Wine leaves PrivateUsage at 0 and reports the private memory as the
    // page-file usage, which Windows keeps equal to it.
    const SIZE_T nBytes = pmc.PrivateUsage != 0 ? pmc.PrivateUsage : pmc.PagefileUsage;
    return double(nBytes) / 1024.0;
}

struct Snapshot
{
    int nGdi = 0;
    int nUser = 0;
    double dKilobytes = 0;
};

Snapshot TakeSnapshot()
{
    PumpPending();
    AfxDeleteTempObjects();
    Snapshot s;
    s.nGdi = CountGdiObjects();
    s.nUser = CountUserHandles();
    s.dKilobytes = PrivateKilobytes();
    return s;
}

// --- the popup menu cycle -------------------------------------------------------

LRESULT CALLBACK ReceiverProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

bool PopupMenuCycle()
{
    CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
    if (!pMenu->CreatePopupMenu(g_hWndReceiver) || !pMenu->ItemInsert(40001, -1, "&Open") ||
        !pMenu->ItemInsert(40002, -1, "&Save") || !pMenu->ItemInsert(0) || !pMenu->ItemInsert(40003, -1, "E&xit"))
    {
        delete pMenu;
        return false;
    }
    if (!pMenu->TrackPopupMenu(CExtPopupMenuWnd::TMF_NO_ANIMATION, 200, 150))
    {
        delete pMenu;
        return false;
    }
    // Shown and painted, then closed; the site deletes the menu.
    PumpPending();
    const bool bShown = CExtPopupMenuWnd::IsMenuTracking();
    CExtPopupMenuWnd::CancelMenuTracking();
    PumpPending();
    return bShown && !CExtPopupMenuWnd::IsMenuTracking() && CExtPopupMenuWnd::GetAllMenus().GetCount() == 0;
}

// --- the dialog cycle -------------------------------------------------------------

// A dialog template built in memory: the dialog and its controls.
class CDialogTemplateBuilder
{
public:
    CDialogTemplateBuilder(DWORD dwStyle, short cx, short cy, const char* lpszCaption)
    {
        Append(&dwStyle, 4);        // style
        AppendDword(0);             // extended style
        m_nCountAt = m_bytes.size();
        AppendWord(0);              // number of items, counted below
        AppendWord(0);              // x
        AppendWord(0);              // y
        AppendWord((WORD)cx);
        AppendWord((WORD)cy);
        AppendWord(0);              // no menu
        AppendWord(0);              // the dialog class
        AppendText(lpszCaption);
        AppendWord(8);              // DS_SETFONT: point size and face
        AppendText("MS Shell Dlg");
    }

    // A control of a predefined class (0x0080 button, 0x0082 static).
    void AddItem(WORD wClassAtom, DWORD dwStyle, short x, short y, short cx, short cy, WORD wID, const char* lpszText)
    {
        while (m_bytes.size() % 4 != 0)
            m_bytes.push_back(0);
        AppendDword(dwStyle | WS_CHILD | WS_VISIBLE);
        AppendDword(0);
        AppendWord((WORD)x);
        AppendWord((WORD)y);
        AppendWord((WORD)cx);
        AppendWord((WORD)cy);
        AppendWord(wID);
        AppendWord(0xFFFF);
        AppendWord(wClassAtom);
        AppendText(lpszText);
        AppendWord(0);              // no creation data
        WORD* pCount = reinterpret_cast<WORD*>(&m_bytes[m_nCountAt]);
        ++*pCount;
    }

    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_bytes.data()); }

private:
    void Append(const void* p, size_t cb)
    {
        const BYTE* pb = static_cast<const BYTE*>(p);
        m_bytes.insert(m_bytes.end(), pb, pb + cb);
    }
    void AppendWord(WORD w) { Append(&w, 2); }
    void AppendDword(DWORD dw) { Append(&dw, 4); }
    void AppendText(const char* psz)
    {
        for (; *psz != '\0'; ++psz)
            AppendWord((WORD)(unsigned char)*psz);
        AppendWord(0);
    }

    std::vector<BYTE> m_bytes;
    size_t m_nCountAt = 0;
};

const WORD kIdText = 1001;

class CBenchDlg : public CExtResizableDialog
{
public:
    bool m_bPainted = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CExtResizableDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDOK, m_btnOk);
        DDX_Control(pDX, IDCANCEL, m_btnCancel);
    }

    BOOL OnInitDialog() override
    {
        CExtResizableDialog::OnInitDialog();
        SetAnchor(IDOK, __RDA_RT());
        SetAnchor(IDCANCEL, __RDA_RT());
        SetAnchor(kIdText, __RDA_LT(), __RDA_RB());
        PostMessage(WM_BENCH_CLOSE);
        return TRUE;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_BENCH_CLOSE)
        {
            // Everything painted once, then the dialog ends as through OK.
            m_bPainted = IsWindowVisible() &&
                         ::RedrawWindow(m_hWnd, NULL, NULL,
                                        RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
            EndDialog(IDOK);
            return 0;
        }
        return CExtResizableDialog::WindowProc(message, wParam, lParam);
    }

private:
    CExtButton m_btnOk;
    CExtButton m_btnCancel;
};

bool DialogCycle(const DLGTEMPLATE* pTemplate)
{
    CBenchDlg dlg;
    if (!dlg.InitModalIndirect(pTemplate, NULL))
        return false;
    return dlg.DoModal() == IDOK && dlg.m_bPainted;
}

// --- running --------------------------------------------------------------------

// A long run tells how far it is: QUARVEL_LEAK_PROGRESS names a file that
// gets a line every 5,000 cycles.
void ReportProgress(const char* lpszWhat, int nDone, int nCycles)
{
    const char* pszFile = std::getenv("QUARVEL_LEAK_PROGRESS");
    if (pszFile == NULL || *pszFile == '\0')
        return;
    if (FILE* pFile = std::fopen(pszFile, "a"))
    {
        SYSTEMTIME st;
        ::GetLocalTime(&st);
        std::fprintf(pFile, "%02u:%02u:%02u %s: %d of %d cycles\n", st.wHour, st.wMinute, st.wSecond, lpszWhat,
                     nDone, nCycles);
        std::fclose(pFile);
    }
}

template <class F>
bool RunCycles(const char* lpszWhat, int nCycles, F&& cycle)
{
    for (int i = 0; i < nCycles; ++i)
    {
        if (!cycle())
        {
            std::fprintf(stderr, "%s: cycle %d of %d failed\n", lpszWhat, i + 1, nCycles);
            return false;
        }
        if ((i & 63) == 63)
            AfxDeleteTempObjects();
        if ((i + 1) % 5000 == 0)
            ReportProgress(lpszWhat, i + 1, nCycles);
    }
    return true;
}

BenchStats Figure(double dValue, int nCycles)
{
    BenchStats s;
    s.median = dValue;
    s.spreadPct = 0;
    s.reps = nCycles;
    return s;
}

void PrintRows(const char* lpszKind, int nCycles, const Snapshot& before, const Snapshot& after)
{
    char szWhat[200];
    std::snprintf(szWhat, sizeof(szWhat), "GDI objects after %d %s cycles vs before", nCycles, lpszKind);
    BenchRow(szWhat, "objects", Figure(after.nGdi, nCycles), Figure(before.nGdi, nCycles), 1.0);
    std::snprintf(szWhat, sizeof(szWhat), "USER handles after %d %s cycles vs before", nCycles, lpszKind);
    BenchRow(szWhat, "handles", Figure(after.nUser, nCycles), Figure(before.nUser, nCycles), 1.0);
    std::snprintf(szWhat, sizeof(szWhat), "private memory after %d %s cycles vs before", nCycles, lpszKind);
    BenchRow(szWhat, "KB", Figure(after.dKilobytes, nCycles), Figure(before.dKilobytes, nCycles), 1.05);
}

template <class F>
bool MeasureKind(const char* lpszKind, int nCycles, F&& cycle)
{
    const int nWarmUp = 20;
    if (!RunCycles(lpszKind, nWarmUp, cycle))
        return false;
    const Snapshot before = TakeSnapshot();
    const double t0 = BenchNowMicroseconds();
    if (!RunCycles(lpszKind, nCycles, cycle))
        return false;
    const double dSeconds = (BenchNowMicroseconds() - t0) / 1e6;
    const Snapshot after = TakeSnapshot();
    std::fprintf(stderr, "%d %s cycles: %.0f s (%.1f ms a cycle)\n", nCycles, lpszKind, dSeconds,
                 dSeconds * 1000.0 / nCycles);
    PrintRows(lpszKind, nCycles, before, after);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    const std::string strOnly = argc > 1 ? argv[1] : "";
    int nCycles = 1000;
    if (const char* psz = std::getenv("QUARVEL_LEAK_CYCLES"))
        nCycles = std::max(1, std::atoi(psz));

    AfxWinInit(::GetModuleHandleA(NULL), NULL, ::GetCommandLineA(), SW_SHOWNORMAL);
    g_PaintManagerHolder.InstallByClass(RUNTIME_CLASS(CExtPaintManagerXP));

    WNDCLASSA wc = {};
    wc.lpfnWndProc = ReceiverProc;
    wc.hInstance = ::GetModuleHandleA(NULL);
    wc.lpszClassName = "QuarvelBenchLeakReceiver";
    wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
    ::RegisterClassA(&wc);
    g_hWndReceiver = ::CreateWindowExA(0, wc.lpszClassName, "Leak cycles", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                                       500, 400, NULL, NULL, wc.hInstance, NULL);
    if (g_hWndReceiver == NULL || !g_CommandManagerHolder->AddProfile(kProfileName, g_hWndReceiver))
        return 1;
    ::SetForegroundWindow(g_hWndReceiver);
    PumpPending();

    if (strOnly != "dialog" && !MeasureKind("kit popup menu", nCycles, PopupMenuCycle))
        return 1;
    if (strOnly == "menu")
        return 0;

    CDialogTemplateBuilder tmpl(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT, 200, 80,
                                "Leak cycles");
    tmpl.AddItem(0x0082, SS_LEFT, 7, 7, 120, 40, kIdText, "A kit dialog opened and closed.");
    tmpl.AddItem(0x0080, BS_DEFPUSHBUTTON | WS_TABSTOP, 143, 7, 50, 14, IDOK, "OK");
    tmpl.AddItem(0x0080, BS_PUSHBUTTON | WS_TABSTOP, 143, 25, 50, 14, IDCANCEL, "Cancel");
    if (!MeasureKind("kit dialog", nCycles, [&] { return DialogCycle(tmpl.Get()); }))
        return 1;
    return 0;
}
