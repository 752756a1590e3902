// Placement persistence of kit windows and the size-gripper window object.
#include "WindowState.h"
#include "access/Access.h"
#include "access/WindowAccess.h"
#include "theme/MemoryDC.h"
#include "dpi/Dpi.h"
#include <climits>
#include <cctype>
#include <vector>

PFN_EXT_PLACEMENT_WORK_AREAS g_pfnExtPlacementWorkAreas = NULL;

namespace
{
const int kPlacementFieldCount = 6;

bool stat_IsEmptyText(LPCTSTR lpsz)
{
    return lpsz == NULL || *lpsz == '\0';
}

bool stat_CheckArguments(HWND hWnd, LPCTSTR lpszSection, LPCTSTR lpszEntry)
{
    return !stat_IsEmptyText(lpszSection) && !stat_IsEmptyText(lpszEntry) && hWnd != NULL && ::IsWindow(hWnd);
}

// Reads the stored text the way "%d,%d,%d,%d,%d,%d" is read: each number may
// be preceded by white space and a sign, the commas must follow the numbers
// directly, and whatever follows the sixth number is ignored. A number that
// does not fit an int makes the text unreadable.
bool stat_ParsePlacementText(LPCSTR lpsz, int (&values)[kPlacementFieldCount])
{
    const char* p = lpsz;
    for (int i = 0; i < kPlacementFieldCount; i++)
    {
        if (i > 0)
        {
            if (*p != ',')
                return false;
            ++p;
        }
        while (*p != '\0' && ::isspace((unsigned char)*p))
            ++p;
        bool bNegative = false;
        if (*p == '+' || *p == '-')
        {
            bNegative = (*p == '-');
            ++p;
        }
        if (!::isdigit((unsigned char)*p))
            return false;
        long long nValue = 0;
        for (; ::isdigit((unsigned char)*p); ++p)
        {
            nValue = nValue * 10 + (*p - '0');
            if (nValue > (long long)INT_MAX + 1)
                return false;
        }
        if (bNegative)
            nValue = -nValue;
        if (nValue > INT_MAX || nValue < INT_MIN)
            return false;
        values[i] = (int)nValue;
    }
    return true;
}

// The stored rectangle must have an area and the show command must be one
// the system knows; anything else is treated as text that did not parse.
bool stat_IsUsablePlacement(const int (&values)[kPlacementFieldCount])
{
    const int nLeft = values[0], nTop = values[1], nRight = values[2], nBottom = values[3];
    const int nShowCmd = values[4];
    return nRight > nLeft && nBottom > nTop && nShowCmd >= SW_HIDE && nShowCmd <= SW_MAX;
}

long long stat_Clamp(long long nValue, long long nLow, long long nHigh)
{
    return nValue < nLow ? nLow : (nValue > nHigh ? nHigh : nValue);
}

int stat_ToInt(long long nValue)
{
    return (int)stat_Clamp(nValue, INT_MIN, INT_MAX);
}

// A rectangle in 64 bits, so that stored numbers near the limits of int
// cannot overflow while it is moved and measured.
struct RECT64_t
{
    long long left, top, right, bottom;
    long long Width() const { return right - left; }
    long long Height() const { return bottom - top; }
};

RECT64_t stat_Rect64(const RECT& rc)
{
    return RECT64_t{rc.left, rc.top, rc.right, rc.bottom};
}

// The common part of two rectangles (empty: right <= left or bottom <= top).
RECT64_t stat_Intersect(const RECT64_t& a, const RECT64_t& b)
{
    return RECT64_t{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                    a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
}

// How far apart two rectangles are (0 when they touch or overlap).
long long stat_Distance(const RECT64_t& a, const RECT64_t& b)
{
    const long long dx = a.right <= b.left ? b.left - a.right : (b.right <= a.left ? a.left - b.right : 0);
    const long long dy = a.bottom <= b.top ? b.top - a.bottom : (b.bottom <= a.top ? a.top - b.bottom : 0);
    return dx + dy;
}

BOOL CALLBACK stat_CollectWorkArea(HMONITOR hMonitor, HDC, LPRECT, LPARAM lParam)
{
    std::vector<RECT>& arrAreas = *reinterpret_cast<std::vector<RECT>*>(lParam);
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    if (!::GetMonitorInfoA(hMonitor, &mi))
        return TRUE;
    if ((mi.dwFlags & MONITORINFOF_PRIMARY) != 0)
        arrAreas.insert(arrAreas.begin(), mi.rcWork);
    else
        arrAreas.push_back(mi.rcWork);
    return TRUE;
}

// The work areas of the monitors, the primary monitor's first.
std::vector<RECT> stat_WorkAreas()
{
    std::vector<RECT> arrAreas;
    if (g_pfnExtPlacementWorkAreas != NULL)
    {
        RECT areas[16];
        const int nCount = g_pfnExtPlacementWorkAreas(areas, 16);
        for (int i = 0; i < nCount && i < 16; i++)
            arrAreas.push_back(areas[i]);
        return arrAreas;
    }
    ::EnumDisplayMonitors(NULL, NULL, stat_CollectWorkArea, reinterpret_cast<LPARAM>(&arrAreas));
    return arrAreas;
}

// The strip a person grabs to move the window: the caption (the lowest part
// of the frame above the client area); for a window without a caption, the
// window itself.
RECT64_t stat_GrabStrip(const RECT64_t& rcWindow, DWORD dwStyle, DWORD dwExStyle, bool bMenu)
{
    RECT64_t rcStrip = rcWindow;
    if ((dwStyle & WS_CAPTION) != WS_CAPTION)
        return rcStrip;
    RECT rcFrame = {0, 0, 0, 0};
    ::AdjustWindowRectEx(&rcFrame, dwStyle, bMenu ? TRUE : FALSE, dwExStyle);
    const long long nInsetTop = -rcFrame.top;
    const long long nCaption = ::GetSystemMetrics((dwExStyle & WS_EX_TOOLWINDOW) != 0 ? SM_CYSMCAPTION : SM_CYCAPTION);
    rcStrip.top = rcWindow.top + (nInsetTop > nCaption ? nInsetTop - nCaption : 0);
    rcStrip.bottom = rcWindow.top + (nInsetTop > 0 ? nInsetTop : 1);
    if (rcStrip.bottom > rcWindow.bottom)
        rcStrip.bottom = rcWindow.bottom;
    if (rcStrip.top >= rcStrip.bottom)
        rcStrip.top = rcWindow.top;
    return rcStrip;
}

// Whether enough of the strip lies on the work area to be grabbed: its whole
// height (at most a caption's) over a width of three caption heights (or the
// whole strip when it is narrower).
bool stat_IsGrabbable(const RECT64_t& rcStrip, const RECT64_t& rcWork)
{
    const long long nCaption = ::GetSystemMetrics(SM_CYCAPTION);
    const RECT64_t rcCommon = stat_Intersect(rcStrip, rcWork);
    const long long nNeedX = rcStrip.Width() < 3 * nCaption ? rcStrip.Width() : 3 * nCaption;
    const long long nNeedY = rcStrip.Height() < nCaption ? rcStrip.Height() : nCaption;
    return rcCommon.Width() >= nNeedX && rcCommon.Height() >= nNeedY && nNeedX > 0 && nNeedY > 0;
}

// Makes a restored top-level window usable wherever and however it was
// stored (a monitor removed or rearranged, a value from another machine or
// written by hand): the window gets the size of its stored rectangle,
// bounded by the work area it will be on (no larger than it, and no smaller
// than the system's minimum tracking size), and when its caption strip then
// cannot be grabbed on any work area, it is moved into that work area, the
// one it overlaps most (else the nearest). Child windows are left alone.
//
// The normal rectangle of a top-level window is in workspace coordinates
// (relative to the primary monitor's work area) unless it is a tool window.
void stat_FitPlacement(HWND hWnd, WINDOWPLACEMENT& wp)
{
    const DWORD dwStyle = (DWORD)::GetWindowLongPtrA(hWnd, GWL_STYLE);
    const DWORD dwExStyle = (DWORD)::GetWindowLongPtrA(hWnd, GWL_EXSTYLE);
    if ((dwStyle & WS_CHILD) != 0)
        return;
    const std::vector<RECT> arrAreas = stat_WorkAreas();
    if (arrAreas.empty())
        return;

    long long nOriginX = 0, nOriginY = 0;
    if ((dwExStyle & WS_EX_TOOLWINDOW) == 0)
    {
        nOriginX = arrAreas.front().left;
        nOriginY = arrAreas.front().top;
    }
    RECT64_t rcWindow = stat_Rect64(wp.rcNormalPosition);
    rcWindow.left += nOriginX;
    rcWindow.right += nOriginX;
    rcWindow.top += nOriginY;
    rcWindow.bottom += nOriginY;

    // The work area the window will be on.
    size_t nArea = 0;
    long long nBestOverlap = -1, nBestDistance = -1;
    for (size_t i = 0; i < arrAreas.size(); i++)
    {
        const RECT64_t rcWork = stat_Rect64(arrAreas[i]);
        const RECT64_t rcCommon = stat_Intersect(rcWindow, rcWork);
        const long long nOverlap =
            rcCommon.Width() > 0 && rcCommon.Height() > 0 ? rcCommon.Width() * rcCommon.Height() : 0;
        const long long nDistance = stat_Distance(rcWindow, rcWork);
        if (nOverlap > nBestOverlap || (nOverlap == 0 && nBestOverlap == 0 && nDistance < nBestDistance))
        {
            nArea = i;
            nBestOverlap = nOverlap;
            nBestDistance = nDistance;
        }
    }
    const RECT64_t rcWork = stat_Rect64(arrAreas[nArea]);

    const long long nMinX = ::GetSystemMetrics(SM_CXMINTRACK), nMinY = ::GetSystemMetrics(SM_CYMINTRACK);
    const long long nWidth =
        stat_Clamp(rcWindow.Width(), nMinX < rcWork.Width() ? nMinX : rcWork.Width(), rcWork.Width());
    const long long nHeight =
        stat_Clamp(rcWindow.Height(), nMinY < rcWork.Height() ? nMinY : rcWork.Height(), rcWork.Height());
    rcWindow.right = rcWindow.left + nWidth;
    rcWindow.bottom = rcWindow.top + nHeight;

    const RECT64_t rcStrip = stat_GrabStrip(rcWindow, dwStyle, dwExStyle, ::GetMenu(hWnd) != NULL);
    bool bGrabbable = false;
    for (const RECT& rc : arrAreas)
        bGrabbable = bGrabbable || stat_IsGrabbable(rcStrip, stat_Rect64(rc));
    if (!bGrabbable)
    {
        rcWindow.left = stat_Clamp(rcWindow.left, rcWork.left, rcWork.right - nWidth);
        rcWindow.top = stat_Clamp(rcWindow.top, rcWork.top, rcWork.bottom - nHeight);
        rcWindow.right = rcWindow.left + nWidth;
        rcWindow.bottom = rcWindow.top + nHeight;
    }
    wp.rcNormalPosition.left = stat_ToInt(rcWindow.left - nOriginX);
    wp.rcNormalPosition.top = stat_ToInt(rcWindow.top - nOriginY);
    wp.rcNormalPosition.right = stat_ToInt(rcWindow.right - nOriginX);
    wp.rcNormalPosition.bottom = stat_ToInt(rcWindow.bottom - nOriginY);
}

// The show command a restored window gets: never hidden (unless asked),
// and never minimised for a dialog, which would leave a modal dialog, and
// with it the program, out of reach.
UINT stat_RestoredShowCommand(HWND hWnd, int nStored, bool bForceHideWindow)
{
    if (bForceHideWindow)
        return SW_HIDE;
    if (nStored == SW_HIDE)
        return SW_SHOWNORMAL;
    const bool bMinimised = nStored == SW_SHOWMINIMIZED || nStored == SW_MINIMIZE || nStored == SW_SHOWMINNOACTIVE ||
                            nStored == SW_FORCEMINIMIZE;
    char szClass[16] = "";
    if (bMinimised && ::GetClassNameA(hWnd, szClass, (int)sizeof(szClass)) > 0 && ::lstrcmpA(szClass, "#32770") == 0)
        return SW_SHOWNORMAL;
    return (UINT)nStored;
}
} // namespace

namespace
{
// The profile entry that holds the DPI a placement was saved at.
CString stat_DpiEntry(LPCTSTR lpszEntry)
{
    CString strEntry(lpszEntry);
    strEntry += "Dpi";
    return strEntry;
}
} // namespace

bool stat_ProfileSaveWindowPlacement(HWND hWnd, LPCTSTR lpszSection, LPCTSTR lpszEntry)
{
    if (!stat_CheckArguments(hWnd, lpszSection, lpszEntry))
        return false;
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL)
        return false;
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(WINDOWPLACEMENT);
    ::GetWindowPlacement(hWnd, &wp);
    CString strText;
    strText.Format("%d,%d,%d,%d,%d,%d", (int)wp.rcNormalPosition.left, (int)wp.rcNormalPosition.top,
                   (int)wp.rcNormalPosition.right, (int)wp.rcNormalPosition.bottom, (int)wp.showCmd,
                   (int)wp.flags);
    pApp->WriteProfileString(lpszSection, lpszEntry, strText);
    // The text is in pixels of the window's DPI, which is kept beside it so
    // that a window restored at another scale keeps its size in proportion.
    pApp->WriteProfileInt(lpszSection, stat_DpiEntry(lpszEntry), ExtDpi_GetForWindow(hWnd));
    return true;
}

bool stat_ProfileLoadWindowPlacement(HWND hWnd, LPCTSTR lpszSection, LPCTSTR lpszEntry, bool bForceHideWindow,
                                     bool* pbApplied)
{
    if (pbApplied != NULL)
        *pbApplied = false;
    if (!stat_CheckArguments(hWnd, lpszSection, lpszEntry))
        return false;
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL)
        return false;
    CString strText = pApp->GetProfileString(lpszSection, lpszEntry, NULL);
    if (strText.IsEmpty())
        return false;

    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(WINDOWPLACEMENT);
    ::GetWindowPlacement(hWnd, &wp);
    int values[kPlacementFieldCount] = {};
    if (stat_ParsePlacementText(strText, values) && stat_IsUsablePlacement(values))
    {
        wp.rcNormalPosition.left = values[0];
        wp.rcNormalPosition.top = values[1];
        wp.rcNormalPosition.right = values[2];
        wp.rcNormalPosition.bottom = values[3];
        // Saved at another DPI (a screen of another scale): the same place,
        // the size scaled to the window's DPI. Without a usable DPI beside
        // the text the pixels are taken as they are.
        const int nSavedDpi = (int)pApp->GetProfileInt(lpszSection, stat_DpiEntry(lpszEntry), 0);
        const int nDpi = ExtDpi_GetForWindow(hWnd);
        if (nSavedDpi >= 24 && nSavedDpi <= 2400 && nSavedDpi != nDpi)
        {
            const LONG cx = wp.rcNormalPosition.right - wp.rcNormalPosition.left;
            const LONG cy = wp.rcNormalPosition.bottom - wp.rcNormalPosition.top;
            wp.rcNormalPosition.right = wp.rcNormalPosition.left + ::MulDiv(cx, nDpi, nSavedDpi);
            wp.rcNormalPosition.bottom = wp.rcNormalPosition.top + ::MulDiv(cy, nDpi, nSavedDpi);
        }
        wp.showCmd = stat_RestoredShowCommand(hWnd, values[4], bForceHideWindow);
        wp.flags = (UINT)values[5];
        stat_FitPlacement(hWnd, wp);
        ::SetWindowPlacement(hWnd, &wp);
        if (pbApplied != NULL)
            *pbApplied = true;
    }
    ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    return true;
}

// ---------------------------------------------------------------------------
// CExtWSGripper

IMPLEMENT_DYNCREATE(CExtWSGripper, CWnd)

const char* const CExtWSGripper::g_szClassName = "Quarvel-SizeGripper";

CExtWSGripper::CExtWSGripper() = default;

bool CExtWSGripper::RegisterGripperClass()
{
    HINSTANCE hInstance = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    if (::GetClassInfoA(hInstance, g_szClassName, &wc))
        return true;
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursorA(NULL, IDC_ARROW);
    wc.lpszClassName = g_szClassName;
    return ::RegisterClassA(&wc) != 0;
}

LRESULT CExtWSGripper::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_GETOBJECT:
    {
        const HWND hWnd = GetSafeHwnd();
        if (const LRESULT lResult = CExtAccess::AnswerGetObject(
                hWnd, wParam, lParam, [hWnd]() { return new CExtWindowAccessProvider(hWnd, ROLE_SYSTEM_GRIP); }))
            return lResult;
        break;
    }
    case WM_CREATE:
    {
        LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        HWND hWnd = GetSafeHwnd();
        if (lResult != -1 && hWnd != NULL)
        {
            // Only the lower-right half of the square belongs to the window,
            // so the parent's content shows through the other half.
            CRect rc;
            ::GetClientRect(hWnd, &rc);
            POINT pts[3] = {{rc.left, rc.bottom}, {rc.right, rc.bottom}, {rc.right, rc.top}};
            HRGN hRgn = ::CreatePolygonRgn(pts, 3, ALTERNATE);
            if (hRgn != NULL && ::SetWindowRgn(hWnd, hRgn, TRUE) == 0)
                ::DeleteObject(hRgn);
        }
        return lResult;
    }
    case WM_PAINT:
    {
        CPaintDC dcPaint(this);
        CRect rcClient;
        ::GetClientRect(m_hWnd, &rcClient);
        CExtMemoryDC dc(&dcPaint, &rcClient, CExtMemoryDC::MEMDC_OFFSCREEN | CExtMemoryDC::MEMDC_FILL_BACKGROUND);
        OnPaintGripper(dc);
        return 0;
    }
    case WM_ERASEBKGND:
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATEANDEAT;
    case WM_NCHITTEST:
    {
        HWND hWndParent = ::GetParent(m_hWnd);
        if (hWndParent == NULL)
            return HTNOWHERE;
        if (::IsZoomed(hWndParent))
            return HTNOWHERE;
        return ((::GetWindowLongPtrA(hWndParent, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0) ? HTBOTTOMLEFT
                                                                                        : HTBOTTOMRIGHT;
    }
    case WM_PRINTCLIENT:
    {
        HDC hDC = (HDC)wParam;
        if (hDC == NULL || ::GetObjectType(hDC) == 0)
            return 0;
        CDC dc;
        dc.Attach(hDC);
        OnPaintGripper(dc);
        dc.Detach();
        return 1;
    }
    case WM_DESTROY:
        CExtAccess::Disconnect(GetSafeHwnd());
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

CExtWSGripper::~CExtWSGripper() = default;

CExtPaintManager* CExtWSGripper::GetPaintManager()
{
    return g_PaintManagerHolder.GetCurrent();
}

void CExtWSGripper::OnPaintGripper(CDC& dc)
{
    HWND hWnd = GetSafeHwnd();
    CExtPaintManager* pPM = GetPaintManager();
    if (hWnd == NULL || pPM == NULL || dc.GetSafeHdc() == NULL)
        return;
    const CExtDpiScope dpiScope(hWnd);
    CRect rcClient;
    ::GetClientRect(hWnd, &rcClient);
    if (!pPM->IsWindowBackgroundPainted(this) || !pPM->PaintWindowBackground(true, dc, this))
        dc.FillSolidRect(&rcClient, pPM->GetColor(CExtPaintManager::CLR_FACE_NORMAL, this));
    const int nOldBkMode = dc.SetBkMode(TRANSPARENT);
    HWND hWndParent = ::GetParent(hWnd);
    if (hWndParent == NULL || !::IsZoomed(hWndParent))
        pPM->PaintResizingGripper(dc, rcClient, this);
    dc.SetBkMode(nOldBkMode);
    pPM->OnPaintSessionEnd(this);
}

// ---------------------------------------------------------------------------
// Background helpers

void stat_ExcludeChildAreas(HDC hDC, HWND hWndParent, PFN_EXT_CHILD_PAINTED_OVER pfnPaintedOver, LPVOID pCookie)
{
    if (hDC == NULL || hWndParent == NULL || !::IsWindow(hWndParent))
        return;
    for (HWND hWndChild = ::GetWindow(hWndParent, GW_CHILD); hWndChild != NULL;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT))
    {
        if (!::IsWindowVisible(hWndChild))
            continue;
        if ((::GetWindowLongPtrA(hWndChild, GWL_STYLE) & WS_CHILD) == 0)
            continue;
        if (pfnPaintedOver != NULL && pfnPaintedOver(hDC, hWndParent, hWndChild, pCookie))
            continue;
        RECT rc;
        ::GetWindowRect(hWndChild, &rc);
        ::MapWindowPoints(HWND_DESKTOP, hWndParent, (LPPOINT)&rc, 2);
        if (rc.left > rc.right)  // a right-to-left parent swaps the edges
        {
            const LONG n = rc.left;
            rc.left = rc.right;
            rc.right = n;
        }
        ::ExcludeClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
    }
}

bool stat_IsChildPaintedOver(HDC /*hDC*/, HWND /*hWndParent*/, HWND hWndChild, LPVOID /*pCookie*/)
{
    char szClass[64] = {};
    if (::GetClassNameA(hWndChild, szClass, (int)sizeof(szClass)) <= 0)
        return false;
    static const char* const s_arrSeeThrough[] = {"Quarvel-SizeGripper", "SysTabControl32", "msctls_trackbar32",
                                                  "Static"};
    for (const char* pszName : s_arrSeeThrough)
    {
        if (::lstrcmpiA(szClass, pszName) == 0)
            return true;
    }
    if (::lstrcmpiA(szClass, "Button") != 0)
        return false;
    // Group boxes and owner-drawn and other custom buttons cover their whole
    // rectangle unless the theme's taskband colours are usable.
    const DWORD dwType = (DWORD)::GetWindowLongPtrA(hWndChild, GWL_STYLE) & 0x0F;
    if ((dwType == 8 || dwType >= 10) && !g_PaintManagerHolder.m_bTaskbandColorsValid)
        return false;
    return true;
}

namespace
{
// The process-wide dialog brush and the colour it was made with.
struct CDialogBrushCache
{
    HBRUSH m_hBrush = NULL;
    COLORREF m_clr = CLR_INVALID;
    ~CDialogBrushCache()
    {
        if (m_hBrush != NULL)
            ::DeleteObject(m_hBrush);
    }
};
CDialogBrushCache g_DialogBrushCache;
} // namespace

HBRUSH stat_GetDialogBrush(COLORREF clr)
{
    if (g_DialogBrushCache.m_hBrush == NULL || g_DialogBrushCache.m_clr != clr)
    {
        HBRUSH hBrush = ::CreateSolidBrush(clr);
        if (hBrush == NULL)
            return g_DialogBrushCache.m_hBrush;  // the old colour is better than none
        if (g_DialogBrushCache.m_hBrush != NULL)
            ::DeleteObject(g_DialogBrushCache.m_hBrush);
        g_DialogBrushCache.m_hBrush = hBrush;
        g_DialogBrushCache.m_clr = clr;
    }
    return g_DialogBrushCache.m_hBrush;
}

POINT stat_ClientTopLeftOnScreen(HWND hWnd)
{
    RECT rc = {0, 0, 0, 0};
    ::GetClientRect(hWnd, &rc);
    POINT pts[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
    ::ClientToScreen(hWnd, &pts[0]);
    ::ClientToScreen(hWnd, &pts[1]);
    // A mirrored window maps its client origin to the right edge.
    POINT pt = {pts[0].x < pts[1].x ? pts[0].x : pts[1].x, pts[0].y < pts[1].y ? pts[0].y : pts[1].y};
    return pt;
}
