// Painting a 75 x 23 push button with a caption into a memory DC: the Office
// XP theme against the system's own button face (DrawFrameControl) with the
// same caption drawn by DrawText in the same font.
#include "BenchCommon.h"
#include "theme/Theme.h"

int main()
{
    // The Office XP paint manager has to be installed before GetCurrent is asked for it, so the
    // kit side paints with that theme; if it cannot be installed the run ends with exit code 1.
    if (!g_PaintManagerHolder.InstallByClass(RUNTIME_CLASS(CExtPaintManagerXP)))
        return 1;
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrent();

    HDC hScreen = ::GetDC(NULL);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    // The bitmap is made compatible with the screen rather than with hMem, because a fresh memory
    // DC holds only a monochrome bitmap.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 75, 23);
    ::ReleaseDC(NULL, hScreen);
    if (hMem == NULL || hBitmap == NULL)
        return 1;
    HGDIOBJ hOldBitmap = ::SelectObject(hMem, hBitmap);
    CDC* pDC = CDC::FromHandle(hMem);
    const RECT rcButton = {0, 0, 75, 23};
    const char* const pszCaption = "Cancel";
    // Both sides draw the caption in the theme's normal font.
    const HFONT hFont = (HFONT)pPM->m_FontNormal.GetSafeHandle();

    const BenchStats kit = BenchMeasure(
        [&] {
            CExtPaintManager::PAINTPUSHBUTTONDATA data(NULL, true, rcButton, pszCaption, NULL, false, false, false,
                                                       false, true, false, false, false, 0x01 | 0x08, hFont);
            ::SetRect(&data.rcFrameWidths, 1, 1, 1, 1);
            pPM->PaintPushButton(*pDC, data);
        },
        200);

    const BenchStats native = BenchMeasure(
        [&] {
            // Works on a copy, because both drawing calls take a non-const rectangle and rcButton
            // is const.
            RECT rc = rcButton;
            ::DrawFrameControl(hMem, &rc, DFC_BUTTON, DFCS_BUTTONPUSH);
            // Font, mode and colour are put back after each draw, so every iteration finds the DC
            // unchanged.
            const HGDIOBJ hOldFont = ::SelectObject(hMem, hFont);
            const int nOldMode = ::SetBkMode(hMem, TRANSPARENT);
            const COLORREF clrOld = ::SetTextColor(hMem, ::GetSysColor(COLOR_BTNTEXT));
            ::DrawTextA(hMem, pszCaption, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            ::SetTextColor(hMem, clrOld);
            ::SetBkMode(hMem, nOldMode);
            ::SelectObject(hMem, hOldFont);
        },
        200);

    // The last argument is the aim for the kit's time against the native time.
    BenchRow("push button 75x23 with caption, painted into a memory DC", "us", kit, native, 1.2);

    ::SelectObject(hMem, hOldBitmap);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    return 0;
}
