// PostCommand TITLE ID: posts WM_COMMAND (ID, lParam 0) to the top-level window
// named TITLE, as a menu delivers a chosen command. Used by the end-to-end
// tests to reach commands that have no key.
#include <windows.h>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    HWND hWnd = ::FindWindowA(NULL, argv[1]);
    if (hWnd == NULL)
        return 3;
    return ::PostMessageA(hWnd, WM_COMMAND, (WPARAM)std::atoi(argv[2]), 0) ? 0 : 4;
}
