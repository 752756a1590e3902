#include "GdiLeak.h"
#include "Framework.h"
#include <vector>

namespace
{
// Objects of the process as the system counts them; 0 where it does not
// (Wine).
DWORD stat_GuiObjects(DWORD dwKind)
{
    return ::GetGuiResources(::GetCurrentProcess(), dwKind);
}

// Runs one cycle; a framework exception thrown by a failed creation counts
// as a failed cycle.
bool stat_RunCycle(const std::function<bool()>& cycle)
{
    bool bOk = false;
    try
    {
        bOk = cycle();
    }
    catch (CException* e)
    {
        e->Delete();
        bOk = false;
    }
    AfxDeleteTempObjects();
    return bOk;
}


// Warm-up cycles, then the counted cycles between two counts of the
// process's GDI objects; a few objects more afterwards are a cache
// settling, as many more as there were cycles a leak.
::testing::AssertionResult stat_RunCountingGdi(const std::function<bool()>& cycle, int cycles)
{
    const int nWarmUp = 10, nAllowed = 8;
    for (int i = 0; i < nWarmUp; ++i)
        if (!stat_RunCycle(cycle))
            return ::testing::AssertionFailure() << "warm-up cycle " << (i + 1) << " failed";
    const bool bProbe = LeakProbeRequested();
    std::vector<HBRUSH> probeBrushes;
    const int nBefore = CountGdiObjects();
    int nFailed = 0;
    for (int i = 0; i < cycles && nFailed == 0; ++i)
    {
        if (!stat_RunCycle(cycle))
            nFailed = i + 1;
        if (bProbe)
            probeBrushes.push_back(::CreateSolidBrush(RGB(1, 2, 3)));
    }
    const int nAfter = CountGdiObjects();
    for (HBRUSH h : probeBrushes)
        ::DeleteObject(h);
    if (nFailed != 0)
        return ::testing::AssertionFailure() << "cycle " << nFailed << " of " << cycles << " failed";
    if (nAfter - nBefore > nAllowed)
        return ::testing::AssertionFailure() << "GDI objects grew from " << nBefore << " to " << nAfter << " over "
                                             << cycles << " cycles";
    return ::testing::AssertionSuccess();
}

// Runs the cycles until the table would have been filled by one object
// leaked per cycle: every cycle must succeed.
::testing::AssertionResult stat_RunFillingUserTable(const std::function<bool()>& cycle, int cycles)
{
    const int nTableSize = 32720;
    const DWORD dwBefore = stat_GuiObjects(GR_USEROBJECTS);
    for (int i = 0; i < cycles; ++i)
    {
        if (!stat_RunCycle(cycle))
        {
            ::testing::AssertionResult result = ::testing::AssertionFailure();
            result << "cycle " << (i + 1) << " of " << cycles << " failed";
            if (i >= 1000)
                result << " (after " << i << " good cycles: with a USER table of about " << nTableSize
                       << " handles that suggests a leak of about " << (nTableSize + i / 2) / i
                       << " object(s) per cycle)";
            return result;
        }
    }
    const DWORD dwAfter = stat_GuiObjects(GR_USEROBJECTS);
    if (dwBefore != 0 && dwAfter > dwBefore)
        return ::testing::AssertionFailure() << "USER objects grew from " << dwBefore << " to " << dwAfter
                                             << " over " << cycles << " cycles";
    return ::testing::AssertionSuccess();
}

BOOL CALLBACK stat_CountChild(HWND, LPARAM lParam)
{
    ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

BOOL CALLBACK stat_CountTopLevel(HWND hWnd, LPARAM lParam)
{
    ++*reinterpret_cast<int*>(lParam);
    ::EnumChildWindows(hWnd, stat_CountChild, lParam);   // every descendant
    return TRUE;
}
} // namespace

bool LeakProbeRequested()
{
    char szValue[8] = "";
    ::GetEnvironmentVariableA("QUARVEL_LEAK_PROBE", szValue, sizeof(szValue));
    return lstrcmpiA(szValue, "gdi") == 0;
}

::testing::AssertionResult RunsWithoutGdiLeak(const std::function<bool()>& cycle, int cycles)
{
    return stat_RunCountingGdi(cycle, cycles);
}

::testing::AssertionResult RunsWithoutUserLeak(const std::function<bool()>& cycle, int cycles)
{
    return stat_RunFillingUserTable(cycle, cycles);
}

int CountThreadWindows()
{
    int nCount = 0;
    const DWORD dwThread = ::GetCurrentThreadId();
    ::EnumThreadWindows(dwThread, stat_CountTopLevel, (LPARAM)&nCount);
    // Message-only windows are not top-level windows: look them up apart.
    for (HWND hWnd = ::FindWindowExA(HWND_MESSAGE, NULL, NULL, NULL); hWnd != NULL;
         hWnd = ::FindWindowExA(HWND_MESSAGE, hWnd, NULL, NULL))
    {
        if (::GetWindowThreadProcessId(hWnd, NULL) == dwThread)
            stat_CountTopLevel(hWnd, (LPARAM)&nCount);
    }
    return nCount;
}

::testing::AssertionResult RunsWithoutWindowLeak(const std::function<bool()>& cycle, int cycles)
{
    const int nWindowsBefore = CountThreadWindows();
    const DWORD dwUserBefore = stat_GuiObjects(GR_USEROBJECTS);
    const DWORD dwGdiBefore = stat_GuiObjects(GR_GDIOBJECTS);
    for (int i = 0; i < cycles; ++i)
    {
        if (!stat_RunCycle(cycle))
            return ::testing::AssertionFailure() << "cycle " << (i + 1) << " of " << cycles << " failed";
    }
    const int nWindowsAfter = CountThreadWindows();
    if (nWindowsAfter != nWindowsBefore)
        return ::testing::AssertionFailure() << "the thread had " << nWindowsBefore << " windows before " << cycles
                                             << " cycles and " << nWindowsAfter << " after them";
    const DWORD dwUserAfter = stat_GuiObjects(GR_USEROBJECTS);
    if (dwUserBefore != 0 && dwUserAfter > dwUserBefore)
        return ::testing::AssertionFailure() << "USER objects grew from " << dwUserBefore << " to " << dwUserAfter;
    const DWORD dwGdiAfter = stat_GuiObjects(GR_GDIOBJECTS);
    if (dwGdiBefore != 0 && dwGdiAfter > dwGdiBefore)
        return ::testing::AssertionFailure() << "GDI objects grew from " << dwGdiBefore << " to " << dwGdiAfter;
    return ::testing::AssertionSuccess();
}

namespace
{
// The value of a new handle: the lowest free slot of the handle table
// where the system hands out handles that way.
UINT_PTR stat_NextHandleValue()
{
    HANDLE hProbe = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    const UINT_PTR nValue = (UINT_PTR)hProbe;
    if (hProbe != NULL)
        ::CloseHandle(hProbe);
    return nValue;
}

DWORD stat_HandleCount()
{
    DWORD dwCount = 0;
    return ::GetProcessHandleCount(::GetCurrentProcess(), &dwCount) ? dwCount : 0;
}
} // namespace

::testing::AssertionResult RunsWithoutHandleLeak(const std::function<bool()>& cycle, int cycles)
{
    // One cycle first: what its code opens once and keeps (a cached key, a
    // lazily made object) is no leak.
    if (!stat_RunCycle(cycle))
        return ::testing::AssertionFailure() << "the first cycle failed";
    const DWORD dwCountBefore = stat_HandleCount();
    const UINT_PTR nNextBefore = stat_NextHandleValue();
    for (int i = 0; i < cycles; ++i)
    {
        if (!stat_RunCycle(cycle))
            return ::testing::AssertionFailure() << "cycle " << (i + 1) << " of " << cycles << " failed";
    }
    const DWORD dwCountAfter = stat_HandleCount();
    const UINT_PTR nNextAfter = stat_NextHandleValue();
    if (dwCountBefore != 0 && dwCountAfter > dwCountBefore)
        return ::testing::AssertionFailure() << "the process's handles grew from " << dwCountBefore << " to "
                                             << dwCountAfter << " over " << cycles << " cycles";
    if (dwCountBefore == 0 && nNextAfter > nNextBefore)
        return ::testing::AssertionFailure() << "the lowest free handle moved from " << nNextBefore << " to "
                                             << nNextAfter << " over " << cycles << " cycles: about "
                                             << (nNextAfter - nNextBefore) / 4 << " handle(s) left open";
    return ::testing::AssertionSuccess();
}
