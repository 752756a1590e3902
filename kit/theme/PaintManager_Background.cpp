// CExtPaintManager: window backgrounds, the inherited background and the
// size gripper.
//
// Kit windows do not erase with a fixed system brush. They ask
// IsWindowBackgroundPainted; when the theme paints backgrounds they call
// PaintWindowBackground, which first offers the window's ancestors the chance
// to paint their own background through the child (the inherited
// background) and otherwise fills with the theme's face colour. The base
// theme and Office XP keep the inherited background switched off.
#include "PaintManager.h"

namespace
{
// The window a background request is about: the object itself when it is a
// window. Other sources (bar buttons of toolbars) would give their bar's
// window; no such source exists in this kit, so they give none.
CWnd* stat_SourceWindow(CObject* pSource)
{
    if (pSource == NULL)
        return NULL;
    CWnd* pWnd = DYNAMIC_DOWNCAST(CWnd, pSource);
    if (pWnd == NULL || pWnd->GetSafeHwnd() == NULL)
        return NULL;
    return pWnd;
}

bool stat_IsEmptyOrInvisible(CDC& dc, const RECT& rc)
{
    return rc.left >= rc.right || rc.top >= rc.bottom || !dc.RectVisible(&rc);
}
} // namespace

bool CExtPaintManager::PaintInheritedBackground(bool bClientCoords, CDC& dc, CObject* pWnd, LPARAM lParam)
{
    if (pWnd == NULL || !IsInheritedBackgroundEnabledFor(pWnd, lParam) || dc.GetSafeHdc() == NULL)
        return false;
    CWnd* pTargetWnd = stat_SourceWindow(pWnd);
    if (pTargetWnd == NULL)
        return false;

    PAINTPARENTBACKGROUNDDATA data;
    data.bClientCoords = bClientCoords;
    data.bPainted = false;
    data.bStopWalk = false;
    data.hWndPainter = NULL;
    data.pTargetDC = &dc;
    data.pTargetWnd = pTargetWnd;
    data.nUserValue = 0;
    data.lParam = lParam;

    // The walk asks the window itself first, then each parent, and ends at
    // the first window that is not a child (a top-level window is the last
    // one that may paint). A receiver that destroys a window on the way only
    // ends the walk: every step re-checks the handle.
    HWND hWndCurrent = pTargetWnd->GetSafeHwnd();
    while (hWndCurrent != NULL && ::IsWindow(hWndCurrent))
    {
        ::SendMessageA(hWndCurrent, g_nMsgPaintInheritedBackground, (WPARAM)&data, 0);
        if (data.bStopWalk)
        {
            data.bPainted = false;
            data.hWndPainter = NULL;
            return false;
        }
        if (data.bPainted)
        {
            if (data.hWndPainter == NULL)
                data.hWndPainter = hWndCurrent;
            return true;
        }
        if (!::IsWindow(hWndCurrent) || (::GetWindowLongPtrA(hWndCurrent, GWL_STYLE) & WS_CHILD) == 0)
            return false;
        hWndCurrent = ::GetParent(hWndCurrent);
    }
    return false;
}

bool CExtPaintManager::IsInheritedBackgroundEnabled()
{
    return m_bInheritedBackground;
}

bool CExtPaintManager::IsInheritedBackgroundEnabledFor(CObject* /*pWnd*/, LPARAM /*lParam*/)
{
    return IsInheritedBackgroundEnabled();
}

bool CExtPaintManager::IsWindowBackgroundPainted(CObject* pWnd, LPARAM lParam)
{
    return IsInheritedBackgroundEnabledFor(pWnd, lParam);
}

bool CExtPaintManager::FillFaceBackground(CDC& dc, const RECT& rc, CObject* /*pHelperSrc*/, LPARAM /*lParam*/,
                                          COLORREF /*clrFallback*/)
{
    dc.FillSolidRect(&rc, GetColor(CLR_FACE_NORMAL));
    return true;
}

bool CExtPaintManager::PaintWindowBackground(bool bClientCoords, CDC& dc, CWnd* pWnd, LPARAM lParam)
{
    if (PaintInheritedBackground(bClientCoords, dc, pWnd, lParam))
        return true;
    // Without a window there is no rectangle to fill: the one answer that is
    // not "painted".
    HWND hWnd = pWnd != NULL ? pWnd->GetSafeHwnd() : NULL;
    if (hWnd == NULL || dc.GetSafeHdc() == NULL)
        return false;
    CRect rc;
    if (bClientCoords)
        ::GetClientRect(hWnd, &rc);
    else
    {
        ::GetWindowRect(hWnd, &rc);
        rc.OffsetRect(-rc.left, -rc.top);
    }
    dc.FillSolidRect(&rc, GetColor(CLR_FACE_NORMAL, pWnd, lParam));
    return true;
}

bool CExtPaintManager::FillClientFace(CDC& dc, CWnd* pWnd, LPARAM lParam)
{
    HWND hWnd = pWnd != NULL ? pWnd->GetSafeHwnd() : NULL;
    if (hWnd == NULL || dc.GetSafeHdc() == NULL)
        return true;
    CRect rc;
    ::GetClientRect(hWnd, &rc);
    if (dc.RectVisible(&rc))
        dc.FillSolidRect(&rc, GetColor(COLOR_3DFACE, pWnd, lParam));
    return true;
}

void CExtPaintManager::PaintToolBarBackground(CDC& dc, const RECT& rc, CObject* pBar, LPARAM lParam)
{
    if (stat_IsEmptyOrInvisible(dc, rc))
        return;
    // Kit toolbars that ask for their parent's background (their flag bit 3)
    // would take the inherited background here; the kit has no toolbars, so
    // every bar gets the face colour.
    dc.FillSolidRect(&rc, GetColor(CLR_FACE_NORMAL, pBar, lParam));
}

void CExtPaintManager::PaintAreaBackground(CDC& dc, const RECT& rc, CObject* pWnd, LPARAM lParam)
{
    if (stat_IsEmptyOrInvisible(dc, rc))
        return;
    if (PaintInheritedBackground(true, dc, pWnd, lParam))
        return;
    dc.FillSolidRect(&rc, GetColor(CLR_FACE_NORMAL, pWnd, lParam));
}

SIZE& CExtPaintManager::GetResizingGripperSize(SIZE& size, CObject* /*pWnd*/, LPARAM /*lParam*/)
{
    size.cx = UiScale(16, DPI_AXIS_X);
    size.cy = UiScale(16, DPI_AXIS_Y);
    return size;
}

// Three stripes, each two dark lines and a light one, running at 45 degrees
// from the bottom row up to the right edge. The lines are anchored at the
// rectangle's bottom-right corner and reach 12 pixels to the left and above
// it whatever the rectangle's size; only the DC's clipping shortens them.
// Above 96 DPI every line is drawn as a band of whole pixels (the glyph
// zoom), so the stripes grow with the scale and stay sharp.
void CExtPaintManager::PaintResizingGripper(CDC& dc, const RECT& rc, CObject* pWnd, LPARAM lParam)
{
    if (rc.right < rc.left || rc.bottom < rc.top || !dc.RectVisible(&rc))
        return;
    CPen penLight(PS_SOLID, 1, GetColor(COLOR_WINDOW, pWnd, lParam));
    CPen penDark(PS_SOLID, 1, GetColor(COLOR_3DSHADOW, pWnd, lParam));
    CPen* pOldPen = dc.SelectObject(&penDark);
    const int R = rc.right;
    const int B = rc.bottom;
    const int z = GetGlyphZoom();
    for (int k = 0; k < 3; k++)
    {
        // Lines 2 and 3 of a stripe are dark, line 4 light.
        for (int nLine = 2; nLine <= 4; nLine++)
        {
            dc.SelectObject(nLine == 4 ? &penLight : &penDark);
            for (int j = 0; j < z; j++)
            {
                const int d = (nLine + 4 * k) * z - (z - 1) + j;
                dc.MoveTo(R - d, B - 1);
                dc.LineTo(R, B - 1 - d);
            }
        }
    }
    dc.SelectObject(pOldPen);
}
