// The reference of the Zelk start-up benchmark: a plain program that shows
// Zelk's main dialog template (the same resource script) with the system's
// dialog functions alone. The template's container control gets a bare
// window class of its name that paints the face colour, so the dialog can be
// created without the kit.
#include <windows.h>

#include "../../app/resource.h"

namespace
{
INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM /*lParam*/)
{
    switch (message)
    {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
        {
            ::EndDialog(hWnd, LOWORD(wParam));
            return TRUE;
        }
        break;
    case WM_CLOSE:
        ::EndDialog(hWnd, IDCANCEL);
        return TRUE;
    default:
        break;
    }
    return FALSE;
}
} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInstance;
    wc.hbrBackground = (HBRUSH)(COLOR_3DFACE + 1);
    wc.lpszClassName = "Quarvel-TabPageContainer";
    if (!::RegisterClassA(&wc))
        return 2;
    const INT_PTR nResult = ::DialogBoxParamA(hInstance, MAKEINTRESOURCEA(IDD_ZELK_DIALOG), NULL, DialogProc, 0);
    return nResult == -1 ? 1 : 0;
}
