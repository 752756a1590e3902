// Placement persistence of kit windows and the size-gripper window object.
#include "WindowState.h"
#include <climits>
#include <cctype>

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

struct CaptionSearch_t
{
    RECT rcCaption;
    bool bOnWorkArea;
};

BOOL CALLBACK stat_FindWorkAreaUnderCaption(HMONITOR hMonitor, HDC, LPRECT, LPARAM lParam)
{
    CaptionSearch_t* pSearch = reinterpret_cast<CaptionSearch_t*>(lParam);
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    if (!::GetMonitorInfoA(hMonitor, &mi))
        return TRUE;
    RECT rcCommon;
    if (::IntersectRect(&rcCommon, &pSearch->rcCaption, &mi.rcWork))
    {
        pSearch->bOnWorkArea = true;
        return FALSE;
    }
    return TRUE;
}

long long stat_Clamp(long long nValue, long long nLow, long long nHigh)
{
    return nValue < nLow ? nLow : (nValue > nHigh ? nHigh : nValue);
}

int stat_ToInt(long long nValue)
{
    return (int)stat_Clamp(nValue, INT_MIN, INT_MAX);
}

// Moves the placement's normal rectangle onto the nearest monitor's work
// area when no part of the window's caption would lie on any work area (a
// monitor was removed, or the value came from another machine), so that the
// restored window can still be reached and dragged. The size is kept; a
// window larger than the work area is aligned to its top-left corner.
//
// The normal rectangle of a top-level window is in workspace coordinates
// (relative to the primary monitor's work area) unless it is a tool window;
// child windows are left alone.
void stat_KeepCaptionOnWorkArea(HWND hWnd, WINDOWPLACEMENT& wp)
{
    const DWORD dwStyle = (DWORD)::GetWindowLongPtrA(hWnd, GWL_STYLE);
    const DWORD dwExStyle = (DWORD)::GetWindowLongPtrA(hWnd, GWL_EXSTYLE);
    if ((dwStyle & WS_CHILD) != 0)
        return;

    long long nOriginX = 0, nOriginY = 0;
    if ((dwExStyle & WS_EX_TOOLWINDOW) == 0)
    {
        MONITORINFO miPrimary = {};
        miPrimary.cbSize = sizeof(miPrimary);
        POINT ptOrigin = {0, 0};
        if (::GetMonitorInfoA(::MonitorFromPoint(ptOrigin, MONITOR_DEFAULTTOPRIMARY), &miPrimary))
        {
            nOriginX = miPrimary.rcWork.left;
            nOriginY = miPrimary.rcWork.top;
        }
    }
    const long long nLeft = wp.rcNormalPosition.left + nOriginX;
    const long long nTop = wp.rcNormalPosition.top + nOriginY;
    const long long nWidth = (long long)wp.rcNormalPosition.right - wp.rcNormalPosition.left;
    const long long nHeight = (long long)wp.rcNormalPosition.bottom - wp.rcNormalPosition.top;

    // The caption band: the frame and caption above the client area, of
    // which the caption is the lowest part. A window without a caption is
    // reachable through any part of itself.
    RECT rcScreen = {stat_ToInt(nLeft), stat_ToInt(nTop), stat_ToInt(nLeft + nWidth), stat_ToInt(nTop + nHeight)};
    CaptionSearch_t search = {rcScreen, false};
    if ((dwStyle & WS_CAPTION) == WS_CAPTION)
    {
        RECT rcFrame = {0, 0, 0, 0};
        ::AdjustWindowRectEx(&rcFrame, dwStyle, ::GetMenu(hWnd) != NULL, dwExStyle);
        const long long nInsetTop = -rcFrame.top;
        const long long nCaption =
            ::GetSystemMetrics((dwExStyle & WS_EX_TOOLWINDOW) != 0 ? SM_CYSMCAPTION : SM_CYCAPTION);
        long long nBandTop = nTop + (nInsetTop > nCaption ? nInsetTop - nCaption : 0);
        long long nBandBottom = nTop + (nInsetTop > 0 ? nInsetTop : 1);
        if (nBandBottom > nTop + nHeight)
            nBandBottom = nTop + nHeight;
        if (nBandTop >= nBandBottom)
            nBandTop = nTop;
        search.rcCaption.top = stat_ToInt(nBandTop);
        search.rcCaption.bottom = stat_ToInt(nBandBottom);
    }
    ::EnumDisplayMonitors(NULL, NULL, stat_FindWorkAreaUnderCaption, reinterpret_cast<LPARAM>(&search));
    if (search.bOnWorkArea)
        return;

    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    if (!::GetMonitorInfoA(::MonitorFromRect(&rcScreen, MONITOR_DEFAULTTONEAREST), &mi))
        return;
    const RECT& rcWork = mi.rcWork;
    const long long nWorkWidth = (long long)rcWork.right - rcWork.left;
    const long long nWorkHeight = (long long)rcWork.bottom - rcWork.top;
    const long long nNewLeft =
        nWidth >= nWorkWidth ? rcWork.left : stat_Clamp(nLeft, rcWork.left, rcWork.right - nWidth);
    const long long nNewTop =
        nHeight >= nWorkHeight ? rcWork.top : stat_Clamp(nTop, rcWork.top, rcWork.bottom - nHeight);
    wp.rcNormalPosition.left = stat_ToInt(nNewLeft - nOriginX);
    wp.rcNormalPosition.top = stat_ToInt(nNewTop - nOriginY);
    wp.rcNormalPosition.right = stat_ToInt(nNewLeft - nOriginX + nWidth);
    wp.rcNormalPosition.bottom = stat_ToInt(nNewTop - nOriginY + nHeight);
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
    return true;
}

bool stat_ProfileLoadWindowPlacement(HWND hWnd, LPCTSTR lpszSection, LPCTSTR lpszEntry, bool bForceHideWindow)
{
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
        wp.showCmd = bForceHideWindow ? SW_HIDE : (UINT)values[4];
        wp.flags = (UINT)values[5];
        stat_KeepCaptionOnWorkArea(hWnd, wp);
        ::SetWindowPlacement(hWnd, &wp);
    }
    ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    return true;
}

// ---------------------------------------------------------------------------
// CExtWSGripper

IMPLEMENT_DYNCREATE(CExtWSGripper, CWnd)

CExtWSGripper::CExtWSGripper() = default;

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
