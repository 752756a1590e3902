// The tab strip's painting: off screen, the background, the items (the
// selected one last, on top) and the buttons, each through the theme.
#include "controls/TabWnd.h"
#include "theme/MemoryDC.h"
#include "dpi/Dpi.h"

void CExtTabWnd::OnPaintEntire(CDC& dc, const RECT& rcClient)
{
    // The scope object lives until the function returns, so the layout pass, the drawing and the
    // session end below all run inside it.
    const CExtDpiScope dpiScope(m_hWnd);
    CExtPaintManager* pPM = PmBridge_GetPM();
    // When the paint manager differs from the one used at the last paint, TRACKF_LAYOUT_NEEDED is
    // set before RecalcLayout runs. The manager is then remembered for the next comparison.
    if (pPM != m_pPmLastPaint)
    {
        m_dwTrackFlags |= TRACKF_LAYOUT_NEEDED;
        m_pPmLastPaint = pPM;
    }
    RecalcLayout();
    // DrawEntire draws into dcMem, not into dc directly. OnPaintSessionEnd is called while dcMem
    // is still alive, because dcMem is only destroyed when the function returns.
    CExtMemoryDC dcMem(&dc, &rcClient);
    DrawEntire(dcMem, rcClient);
    pPM->OnPaintSessionEnd(this, 0);
}

void CExtTabWnd::PaintClientArea(CDC& dc, const RECT& rcClient)
{
    PmBridge_GetPM()->PaintTabClientArea(dc, rcClient, m_rcTabItemsArea, m_rcTabNearBorderArea, OrientationGet(),
                                         IsGrouped(), this, 0);
}

void CExtTabWnd::DrawEntire(CDC& dc, const RECT& rcClient)
{
    PaintClientArea(dc, rcClient);
    // Items are drawn only when the visible range is set: a positive count and both range ends
    // non-negative. Otherwise only the client area and the buttons are painted.
    if (m_nVisibleCount > 0 && m_nVisibleFirst >= 0 && m_nVisibleLast >= 0)
    {
        // The clip starts as the items area. It grows by one pixel across the strip, and also
        // along it when grouped. Then the edge opposite the strip's side grows by one more.
        // Example: top orientation, not grouped, items area {10,0,200,20} becomes {10,-1,200,21}
        // and then {10,-1,200,22}.
        RECT rcClip = m_rcTabItemsArea;
        const bool bHorz = OrientationIsHorizontal();
        if (bHorz)
            ::InflateRect(&rcClip, IsGrouped() ? 1 : 0, 1);
        else
            ::InflateRect(&rcClip, 1, IsGrouped() ? 1 : 0);
        switch (OrientationGet())
        {
        case TWS_ORIENT_TOP: ++rcClip.bottom; break;
        case TWS_ORIENT_BOTTOM: --rcClip.top; break;
        case TWS_ORIENT_LEFT: ++rcClip.right; break;
        // TWS_ORIENT_RIGHT and any other value move the left edge out.
        default: --rcClip.left; break;
        }
        const HDC hDC = dc.GetSafeHdc();
        // Each item is clipped between SaveDC and RestoreDC. Without the restore, the
        // intersections would pile up from item to item and would also clip the buttons drawn
        // afterwards.
        auto drawClipped = [&](int i) {
            const int nSaved = ::SaveDC(hDC);
            ::IntersectClipRect(hDC, rcClip.left, rcClip.top, rcClip.right, rcClip.bottom);
            DrawItem(dc, i);
            ::RestoreDC(hDC, nSaved);
        };
        // The loop also stops at ItemGetCount, so a m_nVisibleLast beyond the item count never
        // reaches DrawItem. The selected item is skipped here.
        for (int i = m_nVisibleFirst; i <= m_nVisibleLast && i < ItemGetCount(); ++i)
            if (i != m_nSelIndex)
                drawClipped(i);
        // The selected item is drawn after all the others, so it paints over its neighbours. This
        // happens only when it lies inside the visible range.
        if (m_nSelIndex >= m_nVisibleFirst && m_nSelIndex <= m_nVisibleLast)
            drawClipped(m_nSelIndex);
    }
    // Buttons are drawn in this fixed order. One with an empty rectangle, or one outside the clip,
    // is skipped.
    static const int order[] = {__ETWH_BUTTON_LEFTUP,   __ETWH_BUTTON_RIGHTDOWN,   __ETWH_BUTTON_HELP,
                                __ETWH_BUTTON_CLOSE,    __ETWH_BUTTON_TAB_LIST,    __ETWH_BUTTON_SCROLL_HOME,
                                __ETWH_BUTTON_SCROLL_END};
    const int nOrient = OrientationGet();
    const bool bTopLeft = nOrient == TWS_ORIENT_TOP || nOrient == TWS_ORIENT_LEFT;
    for (int code : order)
    {
        const RECT rc = GetButtonRect(code);
        if (::IsRectEmpty(&rc) || !dc.RectVisible(&rc))
            continue;
        const bool bEnabled = IsButtonEnabled(code);
        // A disabled button never paints hot. Hover needs the hover tracking flag and a hover hit
        // test equal to this button's code.
        const bool bHover = bEnabled && (m_dwTrackFlags & TRACKF_HOVER) != 0 && m_nHoverTrackingHitTest == code;
        PaintButton(dc, rc, code, bTopLeft, OrientationIsHorizontal(), bEnabled, bHover, IsButtonPushed(code),
                    IsGrouped());
    }
}

void CExtTabWnd::DrawItem(CDC& dc, int nIndex)
{
    TAB_ITEM_INFO* pItem = ItemGet(nIndex);
    // Missing or hidden items, and items outside the clip, return before any font is created.
    if (pItem == NULL || !pItem->IsVisible())
        return;
    const RECT rcItem = ItemGetClientRect(nIndex);
    if (!dc.RectVisible(&rcItem))
        return;
    const bool bSelected = pItem->IsSelected();
    CFont font;
    CreateItemFont(font, bSelected, -1);
    const int nOrient = OrientationGet();
    const DWORD dwStyle = pItem->GetItemStyle();
    const CString sText = OnQueryItemText(pItem);
    CExtCmdIcon& icon = OnQueryItemIcon(pItem);
    // Text is centred when either the window style or the item's own style asks for it. An empty
    // icon is passed as NULL, and the item index travels as the LPARAM.
    PmBridge_GetPM()->PaintTabItem(
        dc, m_rcTabItemsArea, nOrient == TWS_ORIENT_TOP || nOrient == TWS_ORIENT_LEFT, OrientationIsHorizontal(),
        bSelected, (m_dwTabWndStyle & TWS_CENTERED_TEXT) != 0 || (dwStyle & TIS_CENTERED_TEXT) != 0, IsGrouped(),
        (dwStyle & TIS_IN_GROUP_ACTIVE) != 0, (m_dwTabWndStyle & TWS_VERT_FONT_ALT) != 0, rcItem,
        pItem->m_sizeText.cx, pItem->m_sizeText.cy, &font, sText, icon.IsEmpty() ? NULL : &icon, this,
        (LPARAM)nIndex);
}

void CExtTabWnd::PaintButton(CDC& dc, const RECT& rcButton, int nHitTest, bool bTopLeft, bool bHorizontal,
                             bool bEnabled, bool bHover, bool bPushed, bool bGroupedMode)
{
    PmBridge_GetPM()->PaintTabButton(dc, rcButton, nHitTest, bTopLeft, bHorizontal, bEnabled, bHover, bPushed,
                                     bGroupedMode, this, 0, false);
}

// The checks run in order of precedence. With TWS_EX_CLOSE_ON_SELECTED, an unselected item is
// invisible even when hovered. An item not found gives index -1 and counts as unselected. An
// enabled, unselected item that is neither pressed nor hot gets the disabled look.
int CExtTabWnd::GetItemCloseState(const TAB_ITEM_INFO* pItem) const
{
    const int nIndex = ItemFind(pItem);
    const bool bSelected = nIndex >= 0 && nIndex == m_nSelIndex;
    if ((m_dwTabWndStyleEx & TWS_EX_CLOSE_ON_SELECTED) != 0 && !bSelected)
        return CExtCmdIcon::PAINT_INVISIBLE;
    if (!pItem->IsEnabled())
        return CExtCmdIcon::PAINT_DISABLED;
    // Pressed needs press tracking, a pushed hit test equal to this index, and a push that began
    // on the item's close button.
    if ((m_dwTrackFlags & TRACKF_PRESS) != 0 && m_nPushedTrackingHitTest == nIndex && m_bPushedItemCloseButton)
        return CExtCmdIcon::PAINT_PRESSED;
    if ((m_dwTrackFlags & TRACKF_HOVER) != 0 && m_nHoverTrackingHitTest == nIndex)
        return CExtCmdIcon::PAINT_HOT;
    return bSelected ? CExtCmdIcon::PAINT_NORMAL : CExtCmdIcon::PAINT_DISABLED;
}

CExtCmdIcon* CExtTabWnd::TabPaintGetItemCloseGlyph(int nIndex, int& nState, RECT& rcGlyph)
{
    TAB_ITEM_INFO* pItem = ItemGet(nIndex);
    // On a NULL return, nState and rcGlyph are left untouched, so callers must check the result
    // before reading them.
    if (pItem == NULL || !ItemShowsCloseGlyph(pItem) || ::IsRectEmpty(&pItem->m_rcCloseButton))
        return NULL;
    CExtCmdIcon* pIcon = GetItemCloseIcon(pItem);
    if (pIcon == NULL)
        return NULL;
    nState = GetItemCloseState(pItem);
    rcGlyph = pItem->m_rcCloseButton;
    return pIcon;
}
