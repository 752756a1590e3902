// CExtShadowCtrl: the soft shadow of a popup as a layered window of its own.
//
// The window lies directly below its owner in the z-order, reaches n pixels
// past the owner's right and bottom edges and shows the shadow picture for
// size n stretched as a nine-grid over its whole rectangle. It is
// transparent for the mouse and never activated. The system keeps owned
// windows above their owner, so the shadow is owned by its owner's owner;
// the window that casts it destroys it before itself.
#pragma once
#include "Framework.h"
#include "theme/Bitmap.h"

// The shadow picture for size n (1 to 6, anything else 6) from the kit's
// resources, and the nine-grid margin that goes with it. False when the
// picture is missing.
bool stat_LoadShadowPicture(int n, CExtBitmap& bmp, int& nMargin);

// Draws the picture as a nine-grid (corners of nMargin kept, edges and centre
// stretched) into a top-down buffer of cx by cy pre-multiplied pixels,
// tinted with clrTint unless it is (COLORREF)-1. A margin pair that does not
// leave a centre is taken as 0. False for bad input, with nothing written.
bool stat_ComposeShadowNineGrid(const CExtBitmap& bmpPicture, int nMargin, COLORREF clrTint, DWORD* pDst, int cx,
                                int cy);

// True when the process runs under Wine (its ntdll exports
// "wine_get_version"). Without a compositing manager Wine puts a layered
// window's pixels on the screen without blending them over what lies below.
bool stat_IsRunningUnderWine();

// Blends count pre-multiplied shadow pixels over the screen pixels in
// pScreen, in place: where the shadow has any alpha the pixel becomes opaque,
// each channel shadow + screen * (255 - shadow alpha) / 255; where it has
// none the pixel becomes fully transparent (0). False, with nothing written,
// for bad input.
bool stat_ComposeShadowOverScreen(const DWORD* pShadow, DWORD* pScreen, size_t count);

class CExtShadowCtrl : public CWnd
{
    DECLARE_DYNCREATE(CExtShadowCtrl)
public:
    CExtShadowCtrl();
    ~CExtShadowCtrl() override;

    // Windows 2000 or later, both layered-window calls resolved, and a
    // screen of at least 15 bits per pixel.
    static bool IsSupported();
    // Creates and shows the shadow of hWndOwner for size n (0: no shadow).
    // False, leaving no window, when layered windows cannot be used, the
    // owner is missing or a child window, the picture or a bitmap cannot be
    // made, or the window cannot be created or updated. An existing shadow
    // window is replaced.
    bool Create(HWND hWndOwner, int n);
    // Puts the composed picture on the window with the given constant alpha;
    // false when there is no composed picture or the system refuses.
    bool UpdateLayered(BYTE nAlpha);
    // Forgets the composed picture, so the next Create composes it for the
    // owner's new size.
    void DropComposed();

    CExtBitmap m_bmpShadowImage;
    RECT m_rcShadowOffsets;
    RECT m_rcImageMargins;
    HBITMAP m_bmpComposed = NULL;
    // Under Wine only: the composed picture already blended over a copy of
    // the screen below the window, taken just before the window is shown;
    // opaque wherever the shadow shows, so it looks the same whether or not
    // the system blends.
    // UpdateLayered puts it on the window in place of m_bmpComposed.
    HBITMAP m_bmpOverScreen = NULL;
    SIZE m_sizeComposed = {0, 0};
    int m_nShadowImageSize = 0;
    HWND m_hWndOwner = NULL;

    static const char g_szClassName[];

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool RegisterShadowClass();
    // Makes m_bmpOverScreen from the screen in the given rectangle (of the
    // composed picture's size); false, leaving none, when the screen cannot
    // be read or a bitmap cannot be made.
    bool ComposeOverScreen(const RECT& rcScreen);
    void DropOverScreen();
};
