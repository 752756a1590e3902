// CExtPopupMenuWnd: where a menu window goes. The fitting order against the
// reference area is bottom, top, right, left, the overlap with the
// exclusion rectangle, a final shift inside the area, and scroll areas for
// a menu taller than the area.
#include "PopupMenuWnd.h"

namespace
{
int stat_Width(const RECT& rc)
{
    return rc.right - rc.left;
}
int stat_Height(const RECT& rc)
{
    return rc.bottom - rc.top;
}

// The upper-left corner from the alignment.
POINT stat_AlignedCorner(const CExtPopupMenuWnd::PLACEMENT_t& in, int nAlign)
{
    POINT pt = in.m_pt;
    if (!in.m_bExclude)
        return pt;
    const RECT& e = in.m_rcExclude;
    const int w = in.m_size.cx, h = in.m_size.cy;
    switch (nAlign)
    {
    case 1: return POINT{e.right, e.top};
    case 2: return POINT{in.m_pt.x - w / 2, in.m_pt.y};
    case 3: return POINT{e.left - w, e.top};
    case 4: return POINT{e.left, e.bottom};
    case 5: return POINT{in.m_pt.x, in.m_pt.y - h / 2};
    case 6: return POINT{e.left, e.top - h};
    default: return pt;
    }
}
} // namespace

CExtPopupMenuWnd::PLACEMENT_RESULT_t CExtPopupMenuWnd::stat_CalcPlacement(const PLACEMENT_t& in)
{
    PLACEMENT_RESULT_t out;
    out.m_bScroll = false;
    out.m_bCombinedEnded = false;
    int nAlign = (in.m_nAlign >= 0 && in.m_nAlign <= 6) ? in.m_nAlign : 0;
    const RECT& a = in.m_rcArea;
    const RECT& e = in.m_rcExclude;
    const int m = in.m_bCombined ? 0 : in.m_nShadow + in.m_nTopBorder;
    RECT r = {0, 0, 0, 0};
    // The overlap rule may switch alignment 4 to 3 once and start again.
    for (int nPass = 0; nPass < 2; ++nPass)
    {
        const POINT ptCorner = stat_AlignedCorner(in, nAlign);
        ::SetRect(&r, ptCorner.x, ptCorner.y, ptCorner.x + in.m_size.cx, ptCorner.y + in.m_size.cy);
        if (in.m_bExclude && in.m_bRTL && (nAlign == 4 || nAlign == 6))
            ::OffsetRect(&r, e.right + in.m_nShadow - r.right, 0);
        // Bottom.
        if (r.bottom > a.bottom)
        {
            if (in.m_bExclude)
            {
                ::OffsetRect(&r, 0, -(stat_Height(r) - stat_Height(e) - m));
                if (r.bottom > a.bottom)
                    ::OffsetRect(&r, 0, a.bottom - r.bottom);
            }
            else
                ::OffsetRect(&r, 0, -stat_Height(r));
        }
        // Top.
        if (r.top < a.top)
            ::OffsetRect(&r, 0, a.top - r.top);
        // Right.
        if (r.right > a.right)
        {
            if (in.m_bSubMenu && in.m_bExclude)
                ::OffsetRect(&r, -(stat_Width(e) + stat_Width(r)), 0);
            if (r.right > a.right)
            {
                if (in.m_bExclude)
                    ::OffsetRect(&r, a.right - r.right, 0);
                else
                    ::OffsetRect(&r, -stat_Width(r), 0);
            }
        }
        // Left.
        if (r.left < a.left)
        {
            if (in.m_bSubMenu && in.m_bExclude)
                ::OffsetRect(&r, stat_Width(e) + stat_Width(r), 0);
            if (r.left < a.left)
                ::OffsetRect(&r, a.left - r.left, 0);
        }
        // Overlap with the exclusion rectangle.
        bool bRestart = false;
        RECT rcIntersect;
        if (in.m_bExclude && (::IntersectRect(&rcIntersect, &r, &e) || in.m_bCombined))
        {
            if (nAlign == 3 && e.left - a.left > stat_Width(r))
                ::OffsetRect(&r, e.left - r.right, 0);
            else if (nAlign == 6 && e.top - a.top > stat_Height(r))
                ::OffsetRect(&r, 0, e.top - r.bottom);
            else if (nAlign == 4 && a.bottom - e.bottom <= stat_Height(r) && nPass == 0)
            {
                nAlign = 3;
                bRestart = true;
            }
        }
        if (!bRestart)
            break;
    }
    // Final shift inside the area: right, left, bottom, top.
    const RECT rcBefore = r;
    if (r.right > a.right)
        ::OffsetRect(&r, a.right - r.right, 0);
    if (r.left < a.left)
        ::OffsetRect(&r, a.left - r.left, 0);
    if (r.bottom > a.bottom)
        ::OffsetRect(&r, 0, a.bottom - r.bottom);
    if (r.top < a.top)
        ::OffsetRect(&r, 0, a.top - r.top);
    out.m_bCombinedEnded = in.m_bCombined && !::EqualRect(&rcBefore, &r);
    // Taller than the area: cut, with scroll areas.
    if (stat_Height(r) > stat_Height(a))
    {
        r.bottom = a.bottom;
        out.m_bScroll = true;
    }
    // Wider than the area: cut too, so that no part lies off the area.
    if (stat_Width(r) > stat_Width(a))
        r.right = a.right;
    out.m_rcWnd = r;
    out.m_nAlign = nAlign;
    return out;
}

int CExtPopupMenuWnd::GetSubMenuAlignment() const
{
    const CExtPopupMenuWnd* pParent = m_pWndParentMenu;
    if (pParent == NULL)
        return 0;
    const DWORD dwParentAlign = pParent->m_dwTrackFlags & TMF_ALIGN_MASK;
    // Below a right-to-left menu that opened under or over its opener, the
    // sub-menu opens to the left of its item.
    if ((dwParentAlign == 4 || dwParentAlign == 6) && OnQueryLayoutRTL())
        return 3;
    if (dwParentAlign != 0 || pParent->m_pWndParentMenu == NULL)
        return 0;
    // A chain of sub-menus keeps going the way it went.
    RECT rcParent, rcGrand;
    const HWND hWndParent = pParent->GetSafeHwnd(), hWndGrand = pParent->m_pWndParentMenu->GetSafeHwnd();
    if (hWndParent == NULL || hWndGrand == NULL || !::GetWindowRect(hWndParent, &rcParent) ||
        !::GetWindowRect(hWndGrand, &rcGrand))
        return 1;
    return (rcParent.left + rcParent.right) / 2 < (rcGrand.left + rcGrand.right) / 2 ? 3 : 1;
}
