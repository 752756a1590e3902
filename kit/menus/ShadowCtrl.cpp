#include "ShadowCtrl.h"
#include "access/Access.h"
#include "access/WindowAccess.h"
#include "theme/Theme.h"
#include "resources/KitRes.h"
#include <cstring>
#include <vector>

IMPLEMENT_DYNCREATE(CExtShadowCtrl, CWnd)

const char CExtShadowCtrl::g_szClassName[] = "Quarvel Shadow";

namespace
{
// Nine-grid margin of the picture of each size (index n - 1).
const int g_nShadowMargins[6] = {3, 4, 6, 8, 8, 10};

// Source coordinate of destination coordinate d of an axis of nDst pixels
// drawn from nSrc, with margins kept at both ends.
inline int NineGridSource(int d, int nDst, int nSrc, int m0, int m1)
{
    if (d < m0)
        return d;
    if (d >= nDst - m1)
        return nSrc - (nDst - d);
    const int nMidDst = nDst - m0 - m1, nMidSrc = nSrc - m0 - m1;
    if (nMidDst <= 0 || nMidSrc <= 0)
        return m0;
    return m0 + int((long long)(d - m0) * nMidSrc / nMidDst);
}

// The last nine-grid composed, for the next shadow of the same picture, size
// and tint: menus of one application open again and again with the same
// outline, and copying the pixels is far cheaper than composing them.
struct ComposedCache
{
    HINSTANCE hInst = NULL;
    int n = 0, cx = 0, cy = 0;
    COLORREF clrTint = 0;
    std::vector<DWORD> pixels;
};

ComposedCache& stat_ComposedCache()
{
    static ComposedCache s_cache;
    return s_cache;
}

// Whether the shadow's window class is known to be registered; set again
// when a window of the class could not be created.
bool g_bShadowClassRegistered = false;
} // namespace

bool stat_LoadShadowPicture(int n, CExtBitmap& bmp, int& nMargin)
{
    if (n < 1 || n > 6)
        n = 6;
    nMargin = g_nShadowMargins[n - 1];
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRsrc = ::FindResourceA(hInst, MAKEINTRESOURCEA(IDR_EXT_SHADOW_FIRST + n - 1), (LPCSTR)RT_RCDATA);
    HGLOBAL hData = hRsrc != NULL ? ::LoadResource(hInst, hRsrc) : NULL;
    const BYTE* pData = hData != NULL ? (const BYTE*)::LockResource(hData) : NULL;
    if (pData == NULL)
        return false;
    return bmp.LoadFromBmpData(pData, ::SizeofResource(hInst, hRsrc)) && bmp.GetBPP() == 32;
}

bool stat_ComposeShadowNineGrid(const CExtBitmap& bmpPicture, int nMargin, COLORREF clrTint, DWORD* pDst, int cx,
                                int cy)
{
    if (pDst == NULL || cx <= 0 || cy <= 0 || bmpPicture.IsEmpty() || bmpPicture.GetBPP() != 32 || nMargin < 0)
        return false;
    const int nSrcW = bmpPicture.GetWidth(), nSrcH = bmpPicture.GetHeight();
    if (nSrcW <= 2 * nMargin || nSrcH <= 2 * nMargin)
        return false;
    const int mx = (2 * nMargin >= cx) ? 0 : nMargin;
    const int my = (2 * nMargin >= cy) ? 0 : nMargin;
    const bool bTint = clrTint != (COLORREF)-1;
    for (int y = 0; y < cy; ++y)
    {
        const BYTE* pRow = bmpPicture.GetScanLine(NineGridSource(y, cy, nSrcH, my, my));
        DWORD* pOut = pDst + size_t(y) * size_t(cx);
        if (pRow == NULL)
        {
            ::memset(pOut, 0, size_t(cx) * 4);
            continue;
        }
        for (int x = 0; x < cx; ++x)
        {
            const BYTE* p = pRow + 4 * NineGridSource(x, cx, nSrcW, mx, mx);
            const unsigned a = p[3];
            unsigned b = p[0], g = p[1], r = p[2];
            if (bTint)
            {
                b = GetBValue(clrTint);
                g = GetGValue(clrTint);
                r = GetRValue(clrTint);
            }
            // Pre-multiplied: a pixel of alpha 0 adds nothing.
            pOut[x] = (a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255);
        }
    }
    return true;
}

bool stat_IsRunningUnderWine()
{
    static const bool s_bWine = []() {
        const HMODULE hNtDll = ::GetModuleHandleA("ntdll.dll");
        return hNtDll != NULL && ::GetProcAddress(hNtDll, "wine_get_version") != NULL;
    }();
    return s_bWine;
}

bool stat_ComposeShadowOverScreen(const DWORD* pShadow, DWORD* pScreen, size_t count)
{
    if (pShadow == NULL || pScreen == NULL)
        return false;
    for (size_t i = 0; i < count; ++i)
    {
        const DWORD s = pShadow[i], d = pScreen[i];
        // Where the shadow adds nothing the pixel stays fully transparent:
        // Wine leaves such pixels out of the window, and the window must not
        // become a solid rectangle (the system then stacks it as one).
        if ((s >> 24) == 0)
        {
            pScreen[i] = 0;
            continue;
        }
        const unsigned nKeep = 255u - (s >> 24);
        DWORD out = 0xFF000000u;
        for (int nShift = 0; nShift < 24; nShift += 8)
        {
            unsigned c = ((s >> nShift) & 0xFF) + (((d >> nShift) & 0xFF) * nKeep + 127u) / 255u;
            if (c > 255u)
                c = 255u; // a shadow pixel brighter than its own alpha
            out |= DWORD(c) << nShift;
        }
        pScreen[i] = out;
    }
    return true;
}

CExtShadowCtrl::CExtShadowCtrl()
{
    ::SetRectEmpty(&m_rcShadowOffsets);
    ::SetRectEmpty(&m_rcImageMargins);
}

CExtShadowCtrl::~CExtShadowCtrl()
{
    if (GetSafeHwnd() != NULL)
        DestroyWindow();
    DropComposed();
}

bool CExtShadowCtrl::IsSupported()
{
    return g_PaintManagerHolder.m_bIsWin2000OrLater && g_PaintManagerHolder.m_pfnSetLayeredWindowAttributes != NULL &&
           g_PaintManagerHolder.m_pfnUpdateLayeredWindow != NULL &&
           g_PaintManagerHolder.GetScreenBitsPerPixel() >= 15;
}

bool CExtShadowCtrl::RegisterShadowClass()
{
    if (g_bShadowClassRegistered)
        return true;
    WNDCLASSA wc;
    ::memset(&wc, 0, sizeof(wc));
    wc.style = CS_GLOBALCLASS | CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = g_szClassName;
    g_bShadowClassRegistered = AfxRegisterClass(&wc) != FALSE;
    return g_bShadowClassRegistered;
}

void CExtShadowCtrl::DropComposed()
{
    DropOverScreen();
    if (m_bmpComposed != NULL)
        ::DeleteObject(m_bmpComposed);
    m_bmpComposed = NULL;
    m_sizeComposed.cx = m_sizeComposed.cy = 0;
}

void CExtShadowCtrl::DropOverScreen()
{
    if (m_bmpOverScreen != NULL)
        ::DeleteObject(m_bmpOverScreen);
    m_bmpOverScreen = NULL;
}

bool CExtShadowCtrl::ComposeOverScreen(const RECT& rcScreen)
{
    DropOverScreen();
    const int cx = rcScreen.right - rcScreen.left, cy = rcScreen.bottom - rcScreen.top;
    if (m_bmpComposed == NULL || cx != m_sizeComposed.cx || cy != m_sizeComposed.cy || cx <= 0 || cy <= 0)
        return false;
    DIBSECTION dsShadow;
    if (::GetObjectA(m_bmpComposed, sizeof(dsShadow), &dsShadow) != sizeof(dsShadow) || dsShadow.dsBm.bmBits == NULL)
        return false;
    // Windows below that still wait to repaint the place of a shadow just
    // destroyed do so now, so the copy does not keep the old shadow.
    ::RedrawWindow(NULL, &rcScreen, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
    void* pBits = NULL;
    HBITMAP hBitmap = ExtCreateDibSection(cx, cy, true, &pBits);
    if (hBitmap == NULL)
        return false;
    bool bCopied = false;
    HDC hScreen = ::GetDC(NULL);
    if (hScreen != NULL)
    {
        HDC hMem = ::CreateCompatibleDC(hScreen);
        if (hMem != NULL)
        {
            HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
            bCopied = ::BitBlt(hMem, 0, 0, cx, cy, hScreen, rcScreen.left, rcScreen.top, SRCCOPY) != FALSE;
            ::SelectObject(hMem, hOld);
            ::DeleteDC(hMem);
        }
        ::ReleaseDC(NULL, hScreen);
    }
    ::GdiFlush();
    if (!bCopied ||
        !stat_ComposeShadowOverScreen((const DWORD*)dsShadow.dsBm.bmBits, (DWORD*)pBits, size_t(cx) * size_t(cy)))
    {
        ::DeleteObject(hBitmap);
        return false;
    }
    m_bmpOverScreen = hBitmap;
    return true;
}

bool CExtShadowCtrl::Create(HWND hWndOwner, int n)
{
    if (GetSafeHwnd() != NULL)
        DestroyWindow();
    if (n <= 0 || !IsSupported() || hWndOwner == NULL || !::IsWindow(hWndOwner) ||
        (::GetWindowLongPtrA(hWndOwner, GWL_STYLE) & WS_CHILD) != 0)
        return false;
    if (!RegisterShadowClass())
        return false;
    if (n > 6)
        n = 6;
    if (m_bmpShadowImage.IsEmpty() || m_nShadowImageSize != n)
    {
        int m = 0;
        if (!stat_LoadShadowPicture(n, m_bmpShadowImage, m))
        {
            m_bmpShadowImage.Empty();
            return false;
        }
        m_nShadowImageSize = n;
        ::SetRect(&m_rcShadowOffsets, 0, 0, n, n);
        ::SetRect(&m_rcImageMargins, m, m, m, m);
        DropComposed();
    }
    RECT rcOwner;
    if (!::GetWindowRect(hWndOwner, &rcOwner))
        return false;
    const int cx = rcOwner.right - rcOwner.left + m_rcShadowOffsets.left + m_rcShadowOffsets.right;
    const int cy = rcOwner.bottom - rcOwner.top + m_rcShadowOffsets.top + m_rcShadowOffsets.bottom;
    if (cx <= 0 || cy <= 0)
        return false;
    // A picture composed for another size belongs to an owner that has grown
    // or shrunk since.
    if (m_bmpComposed != NULL && (m_sizeComposed.cx != cx || m_sizeComposed.cy != cy))
        DropComposed();
    if (m_bmpComposed == NULL)
    {
        void* pBits = NULL;
        HBITMAP hBitmap = ExtCreateDibSection(cx, cy, true, &pBits);
        if (hBitmap == NULL)
            return false;
        CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrent();
        const COLORREF clrTint = pPM != NULL ? pPM->GetShadowAdjustColor() : (COLORREF)-1;
        ComposedCache& cache = stat_ComposedCache();
        const HINSTANCE hInst = AfxGetResourceHandle();
        const size_t nPixels = size_t(cx) * size_t(cy);
        if (cache.hInst == hInst && cache.n == n && cache.cx == cx && cache.cy == cy && cache.clrTint == clrTint &&
            cache.pixels.size() == nPixels)
            ::memcpy(pBits, cache.pixels.data(), nPixels * sizeof(DWORD));
        else
        {
            cache.pixels.clear();
            cache.n = 0;
            if (!stat_ComposeShadowNineGrid(m_bmpShadowImage, m_rcImageMargins.left, clrTint, (DWORD*)pBits, cx, cy))
            {
                ::DeleteObject(hBitmap);
                return false;
            }
            ::GdiFlush();
            cache.pixels.assign((const DWORD*)pBits, (const DWORD*)pBits + nPixels);
            cache.hInst = hInst;
            cache.n = n;
            cache.cx = cx;
            cache.cy = cy;
            cache.clrTint = clrTint;
        }
        m_bmpComposed = hBitmap;
        m_sizeComposed.cx = cx;
        m_sizeComposed.cy = cy;
    }
    // Under Wine the shadow is blended here, over what the screen shows at
    // its place now; should that fail, the plain picture is used.
    if (stat_IsRunningUnderWine())
    {
        RECT rcShadow;
        ::SetRect(&rcShadow, rcOwner.left - m_rcShadowOffsets.left, rcOwner.top - m_rcShadowOffsets.top,
                  rcOwner.left - m_rcShadowOffsets.left + cx, rcOwner.top - m_rcShadowOffsets.top + cy);
        ComposeOverScreen(rcShadow);
    }
    DWORD dwExStyle = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST;
    if (g_PaintManagerHolder.m_bIsWin2000OrLater)
        dwExStyle |= WS_EX_NOINHERITLAYOUT;
    // The system keeps an owned window above its owner, so a shadow owned by
    // the popup could never lie below it: it is owned by the popup's own
    // owner instead, and the popup destroys it before itself.
    const auto create = [&]() -> bool {
        return CreateEx(dwExStyle, g_szClassName, NULL, WS_POPUP, rcOwner.left - m_rcShadowOffsets.left,
                        rcOwner.top - m_rcShadowOffsets.top, cx, cy, ::GetWindow(hWndOwner, GW_OWNER), NULL) != FALSE;
    };
    if (!create())
    {
        // The class may have gone meanwhile: it is registered again, once.
        g_bShadowClassRegistered = false;
        if (!RegisterShadowClass() || !create())
            return false;
    }
    if (!UpdateLayered(255))
    {
        // A layered window that was never updated would stay behind hidden.
        DestroyWindow();
        return false;
    }
    ::SetWindowPos(m_hWnd, hWndOwner, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOCOPYBITS |
                       SWP_NOSENDCHANGING);
    m_hWndOwner = hWndOwner;
    return true;
}

bool CExtShadowCtrl::UpdateLayered(BYTE nAlpha)
{
    if (m_bmpComposed == NULL || GetSafeHwnd() == NULL || g_PaintManagerHolder.m_pfnUpdateLayeredWindow == NULL)
        return false;
    RECT rcWnd;
    if (!::GetWindowRect(m_hWnd, &rcWnd))
        return false;
    // The system needs no screen DC for the update; the source is a memory
    // DC like the screen's.
    HDC hMem = ::CreateCompatibleDC(NULL);
    bool bOk = false;
    if (hMem != NULL)
    {
        HGDIOBJ hOld = ::SelectObject(hMem, m_bmpOverScreen != NULL ? m_bmpOverScreen : m_bmpComposed);
        POINT ptDst = {rcWnd.left, rcWnd.top};
        SIZE size = {rcWnd.right - rcWnd.left, rcWnd.bottom - rcWnd.top};
        POINT ptSrc = {0, 0};
        BLENDFUNCTION bf = {AC_SRC_OVER, 0, nAlpha, AC_SRC_ALPHA};
        bOk = g_PaintManagerHolder.m_pfnUpdateLayeredWindow(m_hWnd, NULL, &ptDst, &size, hMem, &ptSrc, 0, &bf,
                                                            ULW_ALPHA) != FALSE;
        ::SelectObject(hMem, hOld);
        ::DeleteDC(hMem);
    }
    return bOk;
}

LRESULT CExtShadowCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_NCCALCSIZE:
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_GETOBJECT:
    {
        // A shadow only decorates the window it follows: it answers for the
        // whole window as an invisible object, so readers pass it by.
        const HWND hWnd = GetSafeHwnd();
        if (const LRESULT lResult = CExtAccess::AnswerGetObject(
                hWnd, wParam, lParam,
                [hWnd]() { return new CExtWindowAccessProvider(hWnd, ROLE_SYSTEM_WINDOW, []() { return CString(); },
                                                               STATE_SYSTEM_INVISIBLE); },
                true))
            return lResult;
        break;
    }
    case WM_DESTROY:
    case WM_NCDESTROY:
        CExtAccess::Disconnect(GetSafeHwnd());
        m_hWndOwner = NULL;
        DropComposed();
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
