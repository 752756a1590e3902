// Alt+Space in Zelk until its system menu is fully painted on the screen,
// against the same key press in the plain reference program (Zelk's dialog
// template shown by the system's dialog functions, bench/reference), whose
// system menu is the system's own.
//
// Two rows:
// - animation off: Zelk's dialog in a program that sets the kit up as Zelk
//   does but opens menus without animation (bench/hosts), against the
//   reference; aim 1.0.
// - Zelk.exe itself with the Fade animation it configures, against the
//   reference's time plus the Fade's own length (its ticks of the animation
//   timer up to the last frame); aim 1.0.
//
// Seen from outside, as a person sees it: the key press is real input
// (SendInput to the foreground dialog), and "painted" means that the screen
// under every window the program shows besides its dialog (the menu and its
// shadow) holds the menu's final picture, learnt from an untimed opening
// left open for 0.6 seconds (four times the Fade) and checked to hold still. The menu is closed with Escape and the next key
// press waits until it is gone. The programs take turns: each round starts
// each of them in turn, learns its menu, times some openings and closes it.
#include "BenchCommon.h"
#include "BenchProcess.h"
#include "Kit.h"

#include <cstdio>
#include <string>

namespace
{
struct Program
{
    std::string strExe;
    COLORREF clrFace;
    PROCESS_INFORMATION pi;
    HWND hDlg;
};

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The union of the visible top-level windows of the process besides its
// dialog: the menu and its shadow. Empty while no menu is shown.
RECT MenuRect(const Program& prog);

bool MenuShown(const Program& prog)
{
    const RECT rc = MenuRect(prog);
    return !::IsRectEmpty(&rc);
}

RECT MenuRect(const Program& prog)
{
    struct Data
    {
        DWORD dwPid;
        HWND hDlg;
        RECT rc;
    } data = {prog.pi.dwProcessId, prog.hDlg, {0, 0, 0, 0}};
    ::EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            Data* p = (Data*)lParam;
            DWORD dwPid = 0;
            ::GetWindowThreadProcessId(hWnd, &dwPid);
            RECT rc = {};
            if (dwPid == p->dwPid && hWnd != p->hDlg && ::IsWindowVisible(hWnd) && ::GetWindowRect(hWnd, &rc) &&
                !::IsRectEmpty(&rc))
                ::UnionRect(&p->rc, &p->rc, &rc);
            return TRUE;
        },
        (LPARAM)&data);
    return data.rc;
}

void SendKeys(std::initializer_list<std::pair<WORD, bool>> keys)
{
    std::vector<INPUT> inputs;
    for (const auto& key : keys)
    {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = key.first;
        in.ki.dwFlags = key.second ? 0 : KEYEVENTF_KEYUP;
        inputs.push_back(in);
    }
    ::SendInput((UINT)inputs.size(), inputs.data(), sizeof(INPUT));
}

void PressAltSpace()
{
    SendKeys({{VK_MENU, true}, {VK_SPACE, true}, {VK_SPACE, false}, {VK_MENU, false}});
}

void PressEscape()
{
    SendKeys({{VK_ESCAPE, true}, {VK_ESCAPE, false}});
}

// Waits until the process shows no menu; false after nTimeoutMs.
bool WaitMenuGone(const Program& prog, DWORD nTimeoutMs)
{
    const DWORD dwStart = ::GetTickCount();
    while (MenuShown(prog))
    {
        if (::GetTickCount() - dwStart > nTimeoutMs)
            return false;
        ::Sleep(5);
    }
    return true;
}

// The dialog in front with the keyboard focus, the mouse far from where the
// menu opens, no menu shown.
bool MakeReady(const Program& prog)
{
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 2, ::GetSystemMetrics(SM_CYSCREEN) - 2);
    ::SetForegroundWindow(prog.hDlg);
    const DWORD dwStart = ::GetTickCount();
    while (::GetForegroundWindow() != prog.hDlg)
    {
        if (::GetTickCount() - dwStart > 5000)
            return false;
        ::Sleep(5);
    }
    if (!WaitMenuGone(prog, 5000))
        return false;
    // Lets the dialog settle (activation painting) before the key press.
    ::Sleep(100);
    return true;
}

bool Start(Program& prog)
{
    BenchRemoveZelkKey();
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    std::string strCmd = "\"" + prog.strExe + "\"";
    prog.hDlg = NULL;
    if (!::CreateProcessA(prog.strExe.c_str(), &strCmd[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &prog.pi))
        return false;
    const DWORD dwStart = ::GetTickCount();
    while (prog.hDlg == NULL && ::GetTickCount() - dwStart < 30000)
    {
        prog.hDlg = BenchFindTopLevel(prog.pi.dwProcessId, "Zelk");
        if (prog.hDlg == NULL && ::WaitForSingleObject(prog.pi.hProcess, 5) == WAIT_OBJECT_0)
            return false;
    }
    return prog.hDlg != NULL && BenchWaitClientPainted(prog.hDlg, prog.clrFace, 30000);
}

void Stop(Program& prog)
{
    if (prog.hDlg != NULL)
        ::PostMessageA(prog.hDlg, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(prog.pi.hProcess, 10000) != WAIT_OBJECT_0)
        ::TerminateProcess(prog.pi.hProcess, 3);
    ::CloseHandle(prog.pi.hThread);
    ::CloseHandle(prog.pi.hProcess);
    prog.hDlg = NULL;
}

// Opens the menu untimed and keeps it open for 0.6 seconds: its rectangle and
// final picture. False when no menu showed or it did not hold still.
bool LearnMenu(Program& prog, RECT& rcFinal, std::vector<DWORD>& final)
{
    if (!MakeReady(prog))
        return false;
    PressAltSpace();
    const DWORD dwStart = ::GetTickCount();
    while (!MenuShown(prog))
    {
        if (::GetTickCount() - dwStart > 5000)
            return false;
        ::Sleep(5);
    }
    ::Sleep(600);
    rcFinal = MenuRect(prog);
    final = BenchCaptureScreen(rcFinal);
    ::Sleep(200);
    const RECT rcAgain = MenuRect(prog);
    const bool bStill = SameRect(rcAgain, rcFinal) && BenchCaptureScreen(rcAgain) == final && !final.empty();
    PressEscape();
    return bStill && WaitMenuGone(prog, 5000);
}

// Microseconds from the key press until the screen shows the final picture
// of the menu; negative on failure.
double TimeOpening(Program& prog, const RECT& rcFinal, const std::vector<DWORD>& final)
{
    if (!MakeReady(prog))
        return -1;
    const double t0 = BenchNowMicroseconds();
    PressAltSpace();
    double tPainted = -1;
    while (BenchNowMicroseconds() - t0 < 5e6)
    {
        const RECT rc = MenuRect(prog);
        if (SameRect(rc, rcFinal) && BenchCaptureScreen(rc) == final)
        {
            tPainted = BenchNowMicroseconds();
            break;
        }
    }
    PressEscape();
    if (!WaitMenuGone(prog, 5000))
        return -1;
    return tPainted < 0 ? -1 : tPainted - t0;
}
} // namespace

int main()
{
    const std::string strDir = BenchProgramDir();
    Program ref = {strDir + "zelk_dialog_reference.exe", BenchSystemDialogFace(), {}, NULL};
    Program off = {strDir + "zelk_animation_off.exe", BenchKitDialogFace(), {}, NULL};
    Program zelk = {strDir + "..\\Zelk.exe", BenchKitDialogFace(), {}, NULL};
    Program* const programs[3] = {&ref, &off, &zelk};
    std::vector<double> samples[3];

    const int nRounds = 2, nOpeningsPerRound = 6;
    for (int nRound = 0; nRound < nRounds; ++nRound)
    {
        for (int i = 0; i < 3; ++i)
        {
            Program& prog = *programs[i];
            if (!Start(prog))
            {
                std::fprintf(stderr, "SystemMenuOpen: %s did not show its dialog\n", prog.strExe.c_str());
                Stop(prog);
                BenchRemoveZelkKey();
                return 1;
            }
            RECT rcFinal = {};
            std::vector<DWORD> final;
            bool bOk = LearnMenu(prog, rcFinal, final);
            for (int n = 0; bOk && n < nOpeningsPerRound; ++n)
            {
                const double t = TimeOpening(prog, rcFinal, final);
                bOk = t >= 0;
                if (bOk)
                    samples[i].push_back(t / 1000.0);
            }
            Stop(prog);
            if (!bOk)
            {
                std::fprintf(stderr, "SystemMenuOpen: the system menu of %s did not open, hold still or close\n",
                             prog.strExe.c_str());
                BenchRemoveZelkKey();
                return 1;
            }
        }
    }
    BenchRemoveZelkKey();

    // The Fade's own length: its ticks of the animation timer up to the
    // last frame, which shows the finished menu.
    const double fadeMs =
        double(CExtPopupBaseWnd::ID_PERIOD_ANIMATION) * (100 / CExtPopupBaseWnd::ANIMATION_STEP_PERCENT);
    std::vector<double> refPlusFade = samples[0];
    for (double& v : refPlusFade)
        v += fadeMs;
    BenchRow("Alt+Space until the system menu is painted, animation off (vs the system's menu)", "ms",
             BenchSummarize(samples[1]), BenchSummarize(samples[0]), 1.0);
    BenchRow("Alt+Space until Zelk's system menu is painted, Fade (vs the system's menu + the Fade's length)", "ms",
             BenchSummarize(samples[2]), BenchSummarize(refPlusFade), 1.0);
    return 0;
}
