// Start-up time of Zelk: from starting Zelk.exe until its main dialog is
// painted, against a plain program that shows the same dialog template with
// the system's dialog functions (bench/reference/ZelkDialogRef.cpp).
//
// "Painted" is seen from outside, as a person would see it: the benchmark
// polls for a visible top-level window titled "Zelk" of the started process
// and then for the pixel 4 pixels inside the bottom-right corner of its
// client area (free of controls in both programs) to show on screen in the
// program's face colour: the Office XP face, Mix(WINDOW, 3DFACE, 165 per
// mille), for Zelk, the system's 3DFACE for the reference. The window is
// then closed with WM_CLOSE and the process awaited. Starts of the two
// programs alternate; every start of Zelk is a first start (its registry key
// is removed before it and at the end).
#include "BenchCommon.h"

#include <string>

namespace
{
std::string ProgramDir()
{
    char szPath[MAX_PATH] = {};
    ::GetModuleFileNameA(NULL, szPath, MAX_PATH);
    std::string s(szPath);
    const size_t n = s.find_last_of("\\/");
    return n == std::string::npos ? std::string() : s.substr(0, n + 1);
}

void RemoveZelkKey()
{
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Zelk");
}

struct FindData
{
    DWORD dwProcessId;
    HWND hWnd;
};

BOOL CALLBACK FindDialog(HWND hWnd, LPARAM lParam)
{
    FindData* pData = (FindData*)lParam;
    DWORD dwPid = 0;
    ::GetWindowThreadProcessId(hWnd, &dwPid);
    char szTitle[16] = {};
    if (dwPid == pData->dwProcessId && ::IsWindowVisible(hWnd) && ::GetWindowTextA(hWnd, szTitle, 16) > 0 &&
        ::lstrcmpA(szTitle, "Zelk") == 0)
    {
        pData->hWnd = hWnd;
        return FALSE;
    }
    return TRUE;
}

COLORREF MixPerMille(COLORREF a, COLORREF b, int w)
{
    auto ch = [&](int shift) {
        const int va = (a >> shift) & 0xFF, vb = (b >> shift) & 0xFF;
        return (COLORREF)(((w * va + (1000 - w) * vb + 500) / 1000) & 0xFF) << shift;
    };
    return ch(0) | ch(8) | ch(16);
}

// Starts the program, returns the microseconds until its dialog shows clrFace
// at the probe pixel (negative on failure), then closes it.
double TimeOneStart(const std::string& strExe, COLORREF clrFace)
{
    RemoveZelkKey();
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    std::string strCmd = "\"" + strExe + "\"";
    const double t0 = BenchNowMicroseconds();
    if (!::CreateProcessA(strExe.c_str(), &strCmd[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return -1;
    double tPainted = -1;
    HDC hScreen = ::GetDC(NULL);
    FindData data = {pi.dwProcessId, NULL};
    while (BenchNowMicroseconds() - t0 < 30e6)
    {
        if (data.hWnd == NULL)
            ::EnumWindows(FindDialog, (LPARAM)&data);
        if (data.hWnd != NULL)
        {
            RECT rc = {};
            ::GetClientRect(data.hWnd, &rc);
            POINT pt = {rc.right - 4, rc.bottom - 4};
            ::ClientToScreen(data.hWnd, &pt);
            if (rc.right > 8 && ::GetPixel(hScreen, pt.x, pt.y) == clrFace)
            {
                tPainted = BenchNowMicroseconds();
                break;
            }
        }
        if (::WaitForSingleObject(pi.hProcess, 1) == WAIT_OBJECT_0)
            break;
    }
    ::ReleaseDC(NULL, hScreen);
    if (data.hWnd != NULL)
        ::PostMessageA(data.hWnd, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0)
        ::TerminateProcess(pi.hProcess, 3);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return tPainted < 0 ? -1 : tPainted - t0;
}
} // namespace

// An argument names another Zelk.exe to time (to compare builds).
int main(int argc, char** argv)
{
    const std::string strDir = ProgramDir();
    const std::string strZelk = argc > 1 ? std::string(argv[1]) : strDir + "..\\Zelk.exe";
    const std::string strRef = strDir + "zelk_dialog_reference.exe";
    const COLORREF clrRefFace = ::GetSysColor(COLOR_3DFACE);
    const COLORREF clrZelkFace = MixPerMille(::GetSysColor(COLOR_WINDOW), clrRefFace, 165);

    const int nWarmup = 2, nReps = 11;
    std::vector<double> zelk, ref;
    for (int i = -nWarmup; i < nReps; ++i)
    {
        const double tZelk = TimeOneStart(strZelk, clrZelkFace);
        const double tRef = TimeOneStart(strRef, clrRefFace);
        if (tZelk < 0 || tRef < 0)
        {
            std::fprintf(stderr, "ZelkStartup: a start did not paint its dialog (Zelk %.0f, reference %.0f)\n", tZelk,
                         tRef);
            RemoveZelkKey();
            return 1;
        }
        if (i >= 0)
        {
            zelk.push_back(tZelk / 1000.0);
            ref.push_back(tRef / 1000.0);
        }
    }
    RemoveZelkKey();
    BenchRow("Zelk start to main dialog painted (vs system dialog)", "ms", BenchSummarize(zelk),
             BenchSummarize(ref), 1.2);
    return 0;
}
