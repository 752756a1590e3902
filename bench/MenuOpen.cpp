// Opening a 10-item popup menu until it is fully painted, then closing it:
// the kit's menu (TrackPopupMenu with the animation off, the window painted
// at once, the sequence cancelled) against the system's own popup menu of
// the same items (::TrackPopupMenu, closed with EndMenu as soon as its loop
// goes idle, which is after its window has been shown and painted). Both
// sides build their menu every time, as an application does.
#include "BenchCommon.h"
#include "Kit.h"

namespace
{
const char* const kItems[10] = {"&New",  "&Open...", "&Save",  "Save &As...", "&Print...",
                                "Cu&t",  "&Copy",    "&Paste", "&Delete",     "E&xit"};
const UINT kFirstID = 1001;
// Kit tracking flags: top-left at the point, no command-UI update, no
// animation.
const UINT kKitFlags = 0x0400 | 0x8000;

LRESULT CALLBACK OwnerProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // The system menu's loop is idle: its window is up and painted.
    if (nMsg == WM_ENTERIDLE && wParam == MSGF_MENU)
    {
        ::EndMenu();
        return 0;
    }
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

void PumpPending()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}
} // namespace

int main()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = ::GetModuleHandleA(NULL);
    wc.lpszClassName = "QuarvelBenchMenuOwner";
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
    ::RegisterClassA(&wc);
    HWND hWnd = ::CreateWindowExA(0, wc.lpszClassName, "Menu bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 600,
                                  500, NULL, NULL, wc.hInstance, NULL);
    if (hWnd == NULL)
        return 1;
    ::SetForegroundWindow(hWnd);
    ::UpdateWindow(hWnd);
    PumpPending();
    POINT pt = {60, 40};
    ::ClientToScreen(hWnd, &pt);
    volatile int nOpened = 0;

    const BenchStats kit = BenchMeasure(
        [&] {
            CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
            pMenu->CreatePopupMenu(hWnd);
            for (int i = 0; i < 10; ++i)
                pMenu->ItemInsert(kFirstID + i, -1, kItems[i]);
            if (!pMenu->TrackPopupMenu(kKitFlags, pt.x, pt.y))
            {
                delete pMenu;
                return;
            }
            const HWND hWndMenu = pMenu->GetSafeHwnd();
            ::UpdateWindow(hWndMenu);
            nOpened = nOpened + (::IsWindowVisible(hWndMenu) ? 1 : 0);
            CExtPopupMenuWnd::CancelMenuTracking();
            PumpPending();
        },
        10, 21, 3);
    const BenchStats ref = BenchMeasure(
        [&] {
            HMENU hMenu = ::CreatePopupMenu();
            for (int i = 0; i < 10; ++i)
                ::AppendMenuA(hMenu, MF_STRING, kFirstID + i, kItems[i]);
            ::TrackPopupMenu(hMenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y, 0, hWnd,
                             NULL);
            ::DestroyMenu(hMenu);
            nOpened = nOpened + 1;
            PumpPending();
        },
        10, 21, 3);
    BenchRow("a 10-item popup menu opened until painted and closed, against the system's popup menu", "us", kit,
             ref, 1.0);
    ::DestroyWindow(hWnd);
    return 0;
}
