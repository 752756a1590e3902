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
#include "BenchProcess.h"

#include <string>

namespace
{
// Starts the program, returns the microseconds until its dialog shows clrFace
// at the probe pixel (negative on failure), then closes it.
double TimeOneStart(const std::string& strExe, COLORREF clrFace)
{
    BenchRemoveZelkKey();
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    std::string strCmd = "\"" + strExe + "\"";
    const double t0 = BenchNowMicroseconds();
    if (!::CreateProcessA(strExe.c_str(), &strCmd[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return -1;
    double tPainted = -1;
    HDC hScreen = ::GetDC(NULL);
    HWND hDlg = NULL;
    while (BenchNowMicroseconds() - t0 < 30e6)
    {
        if (hDlg == NULL)
            hDlg = BenchFindTopLevel(pi.dwProcessId, "Zelk");
        if (hDlg != NULL)
        {
            RECT rc = {};
            ::GetClientRect(hDlg, &rc);
            POINT pt = {rc.right - 4, rc.bottom - 4};
            ::ClientToScreen(hDlg, &pt);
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
    if (hDlg != NULL)
        ::PostMessageA(hDlg, WM_CLOSE, 0, 0);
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
    const std::string strDir = BenchProgramDir();
    const std::string strZelk = argc > 1 ? std::string(argv[1]) : strDir + "..\\Zelk.exe";
    const std::string strRef = strDir + "zelk_dialog_reference.exe";
    const COLORREF clrRefFace = BenchSystemDialogFace();
    const COLORREF clrZelkFace = BenchKitDialogFace();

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
            BenchRemoveZelkKey();
            return 1;
        }
        if (i >= 0)
        {
            zelk.push_back(tZelk / 1000.0);
            ref.push_back(tRef / 1000.0);
        }
    }
    BenchRemoveZelkKey();
    BenchRow("Zelk start to main dialog painted (vs system dialog)", "ms", BenchSummarize(zelk),
             BenchSummarize(ref), 1.2);
    return 0;
}
