// The cost of a hook chain: a message sent to a window through three hook
// sinks that pass it on, against the same message sent to a window whose
// procedure is replaced by a plain subclassing procedure that passes it on.
#include "BenchCommon.h"
#include "hooks/Hooks.h"

namespace
{
const UINT WM_BENCH = WM_APP + 5;

LRESULT CALLBACK BenchWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_BENCH)
        return (LRESULT)(wParam + 1);
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

WNDPROC g_pfnPlainPrevious = NULL;

LRESULT CALLBACK PlainSubclassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::CallWindowProcA(g_pfnPlainPrevious, hWnd, message, wParam, lParam);
}

class PassingSink : public CExtHookSink
{
public:
    bool InterceptMessage(LRESULT& lResult, HWND hWnd, UINT message, WPARAM& wParam, LPARAM& lParam) override
    {
        if (message == WM_BENCH)
            ++m_nSeen;
        return CExtHookSink::InterceptMessage(lResult, hWnd, message, wParam, lParam);
    }
    unsigned m_nSeen = 0;
};

HWND CreateBenchWindow()
{
    return ::CreateWindowExA(0, "QuarvelBenchHookChain", "bench", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                             ::GetModuleHandleA(NULL), NULL);
}
} // namespace

int main()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = BenchWindowProc;
    wc.hInstance = ::GetModuleHandleA(NULL);
    wc.lpszClassName = "QuarvelBenchHookChain";
    ::RegisterClassA(&wc);

    HWND hHooked = CreateBenchWindow();
    HWND hPlain = CreateBenchWindow();
    if (hHooked == NULL || hPlain == NULL)
        return 1;

    PassingSink sinks[3];
    for (PassingSink& sink : sinks)
        if (!sink.HookWindow(hHooked))
            return 1;
    g_pfnPlainPrevious = (WNDPROC)::SetWindowLongPtrA(hPlain, GWLP_WNDPROC, (LONG_PTR)PlainSubclassProc);

    volatile LRESULT lAnswer = 0;
    auto sendHooked = [&] { lAnswer = ::SendMessageA(hHooked, WM_BENCH, 1, 0); };
    auto sendPlain = [&] { lAnswer = ::SendMessageA(hPlain, WM_BENCH, 1, 0); };
    const int batch = 20000;
    BenchMeasure(sendHooked, batch, 2, 1); // warm-up of both paths
    BenchMeasure(sendPlain, batch, 2, 1);
    // One batch of each in turn, so that a slow phase of the machine does
    // not fall on one side only.
    std::vector<double> kitSamples, refSamples;
    for (int round = 0; round < 21; ++round)
    {
        kitSamples.push_back(BenchMeasure(sendHooked, batch, 1, 0).median);
        refSamples.push_back(BenchMeasure(sendPlain, batch, 1, 0).median);
    }
    if (sinks[0].m_nSeen == 0 || sinks[2].m_nSeen != sinks[0].m_nSeen)
        return 1;
    BenchRow("hook chain: sent message through 3 passing sinks vs plain subclass", "us/msg",
             BenchSummarize(kitSamples), BenchSummarize(refSamples), 1.3);

    for (PassingSink& s : sinks)
        s.HookWindow(hHooked, true);
    ::DestroyWindow(hHooked);
    ::DestroyWindow(hPlain);
    return 0;
}
