// CExtPopupMenuWnd: painting the menu window through the theme: the frame
// fill, the border, the rows top to bottom and the expand button of a
// collapsed menu. The shadow margin is left to the shadow.
#include "PopupMenuWnd.h"
#include "theme/Theme.h"
#include "theme/MemoryDC.h"

void CExtPopupMenuWnd::PaintContent(CDC& dc, bool bBuffered)
{
    CExtPaintManager* pPM = PmBridge_GetPM();
    const CRect rcContent = GetContentRect();
    if (rcContent.IsRectEmpty())
        return;
    CExtPopupMenuWnd* const pThis = this;
    if (bBuffered)
    {
        CExtMemoryDC dcMem(&dc, &rcContent, CExtMemoryDC::MEMDC_OFFSCREEN);
        PaintMenuInto(dcMem, pPM, rcContent);
    }
    else
        PaintMenuInto(dc, pPM, rcContent);
    // A receiver offered the drawing may have deleted the menu.
    if (GetAllMenus().Find(pThis) == NULL)
        return;
    // [animation frames and shadows] the self-painted shadow in the margin,
    // once the animation is over
    const int n = GetShadowSize();
    if (n > 0 && m_bAnimFinished && !m_bPrinting && IsKitShadowEnabled())
    {
        const RECT rcNone = {0, 0, 0, 0};
        // The screen under the strips comes from the picture taken before
        // the menu was shown, where there is one.
        if (m_wndShadowMain.m_bmpSavedRight == NULL && m_animFrames.m_bmpScreenSnapshot != NULL)
        {
            CDC dcSnap;
            if (dcSnap.CreateCompatibleDC(&dc))
            {
                HGDIOBJ hOld = ::SelectObject(dcSnap.GetSafeHdc(), m_animFrames.m_bmpScreenSnapshot);
                m_wndShadowMain.m_rcWndArea = rcContent;
                m_wndShadowMain.m_nShadowSize = n;
                m_wndShadowMain.SaveUnder(dcSnap);
                ::SelectObject(dcSnap.GetSafeHdc(), hOld);
            }
        }
        m_wndShadowMain.Paint(pPM, dc, rcContent, rcNone, rcNone, n, 75, 100, true, true);
    }
}

// [animation frames and shadows] Every displayed item with its place in the
// finished picture; the items the expansion reveals are the rarely used ones.
void CExtPopupMenuWnd::OnQueryExpansionItems(std::vector<ANIMATION_ITEM_t>& arrItems) const
{
    arrItems.clear();
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
    {
        const MENUITEMDATA& mi = m_arrItems[i];
        if (!mi.m_bDisplayed)
            continue;
        const CRect rc = const_cast<CExtPopupMenuWnd*>(this)->GetItemRect(i, false);
        if (rc.IsRectEmpty())
            continue;
        arrItems.push_back(ANIMATION_ITEM_t{rc.top, rc.Height(), mi.m_bRarelyUsed});
    }
}

void CExtPopupMenuWnd::PaintMenuInto(CDC& dc, CExtPaintManager* pPM, const CRect& rcContent)
{
    const int nSaved = dc.SaveDC();
    dc.SelectObject(&pPM->ScaledFont(pPM->m_FontNormal));
    const bool bOwnerDraw = IsOwnerDrawMode();
    // The receiver may fill the face itself; the border is always the theme's.
    LRESULT lDrawn = 0;
    if (bOwnerDraw)
    {
        DRAWBACKGROUNDDATA_t data = {&dc, this, rcContent};
        if (!OfferDrawing(g_nMsgPopupDrawBackground, &data, lDrawn))
        {
            // The menu is gone: nothing of it is touched again.
            dc.RestoreDC(nSaved);
            return;
        }
    }
    if (lDrawn == 0)
        dc.FillSolidRect(&rcContent, pPM->GetMenuFrameFillColor(this));
    pPM->PaintMenuBorder(dc, rcContent, this);
    RECT rcBorder = {0, 0, 0, 0};
    pPM->GetMenuBorderMetrics(rcBorder, this);
    const int nLeftArea = GetLeftAreaWidth();
    if (bOwnerDraw && nLeftArea > 0)
    {
        DRAWLEFTAREADATA_t data = {&dc, this,
                                   {rcContent.left + rcBorder.left, rcContent.top + rcBorder.top,
                                    rcContent.left + rcBorder.left + nLeftArea, rcContent.bottom - rcBorder.bottom}};
        if (!OfferDrawing(g_nMsgPopupDrawLeftArea, &data, lDrawn))
        {
            dc.RestoreDC(nSaved);
            return;
        }
    }
    const CRect rcExpand = GetItemRect(IDX_EXPAND);
    const bool bScroll = IsScrollMode();
    // The rows show only in their view: never over the expand strip or the
    // scroll areas.
    const CRect rcView = GetItemViewRect();
    dc.IntersectClipRect(&rcView);
    for (INT_PTR i = 0; i < ItemGetCount(); ++i)
    {
        if (!m_arrItems.GetAt(i).m_bDisplayed)
            continue;
        const CRect rcOuter = GetItemRect(i, false);
        if (rcOuter.IsRectEmpty() || rcOuter.bottom <= rcView.top || rcOuter.top >= rcView.bottom)
            continue;
        if (bOwnerDraw)
        {
            const MENUITEMDATA& mi = m_arrItems.GetAt(i);
            DRAWITEMDATA_t data;
            data.m_pDC = &dc;
            data.m_pPopup = this;
            data.m_nIndex = i;
            data.m_pItemData = &mi;
            data.m_rcItem = rcOuter;
            data.m_rcSelection = GetItemRect(i, true);
            data.m_nState = 0;
            if (i == m_nCurIndex && ShowsFinishedPicture())
                data.m_nState |= DIS_SELECTED;
            if (mi.IsEnabled() && !mi.IsSeparator())
                data.m_nState |= DIS_ENABLED;
            if (mi.m_bChecked)
                data.m_nState |= DIS_CHECKED;
            if (mi.m_bRadio)
                data.m_nState |= DIS_RADIO;
            if (mi.m_bIndeterminate)
                data.m_nState |= DIS_INDETERMINATE;
            if (mi.IsPopup())
                data.m_nState |= DIS_POPUP;
            if (mi.IsPopup() && mi.m_pPopup != NULL && mi.m_pPopup->GetSafeHwnd() != NULL)
                data.m_nState |= DIS_SUBMENU_OPEN;
            if (g_bMenuHighlightRarelyUsed && mi.m_bRarelyUsed)
                data.m_nState |= DIS_RARELY_USED;
            if (mi.m_bDefault)
                data.m_nState |= DIS_DEFAULT;
            if (mi.IsSeparator())
                data.m_nState |= DIS_SEPARATOR;
            if (!OfferDrawing(g_nMsgPopupDrawItem, &data, lDrawn))
            {
                dc.RestoreDC(nSaved);
                return;
            }
            // The receiver may have changed the items: the row is read again.
            if (lDrawn != 0 || i >= ItemGetCount())
                continue;
        }
        PaintItemDefault(dc, i);
    }
    dc.SelectClipRgn(NULL);
    if (bScroll)
    {
        POINT pt = {0, 0};
        const bool bCursor = GetSafeHwnd() != NULL && ::GetCursorPos(&pt) != FALSE;
        if (bCursor)
            ::ScreenToClient(GetSafeHwnd(), &pt);
        for (int nCode : {(int)IDX_SCROLL_UP, (int)IDX_SCROLL_DOWN})
        {
            const CRect rc = GetScrollAreaRect(nCode);
            const bool bUp = nCode == IDX_SCROLL_UP;
            const bool bEnabled = bUp ? m_nScrollOffset < 0 : m_nScrollOffset > GetMinScrollOffset();
            const bool bHover = bCursor && rc.PtInRect(pt) != FALSE;
            pPM->PaintMenuScrollArea(dc, rc, bUp, bHover, bEnabled, this);
        }
    }
    if (!rcExpand.IsRectEmpty())
    {
        bool bHover = m_nCurIndex == IDX_EXPAND;
        POINT pt;
        if (!bHover && GetSafeHwnd() != NULL && ::GetCursorPos(&pt))
        {
            ::ScreenToClient(GetSafeHwnd(), &pt);
            bHover = rcExpand.PtInRect(pt) != FALSE;
        }
        pPM->PaintMenuExpandButton(dc, rcExpand, bHover, false, this);
    }
    dc.RestoreDC(nSaved);
}

void CExtPopupMenuWnd::PaintItemDefault(CDC& dc, INT_PTR nIndex)
{
    if (nIndex < 0 || nIndex >= ItemGetCount() || !m_arrItems.GetAt(nIndex).m_bDisplayed)
        return;
    CExtPaintManager* pPM = PmBridge_GetPM();
    MENUITEMDATA& mi = m_arrItems.ElementAt(nIndex);
    const CRect rcOuter = GetItemRect(nIndex, false);
    const CRect rcInner = GetItemRect(nIndex, true);
    if (rcOuter.IsRectEmpty())
        return;
    const bool bRarely = g_bMenuHighlightRarelyUsed && mi.m_bRarelyUsed;
    if (mi.IsSeparator())
    {
        pPM->PaintMenuSeparator(dc, rcOuter, mi.m_nIconColumnWidth, bRarely, false, this);
        return;
    }
    PAINTMENUITEMDATA data(this, rcInner, rcOuter, mi.m_nIconColumnWidth, mi.m_sText, mi.m_sAccelText,
                           FindItemIcon(mi), mi.IsPopup(), nIndex == m_nCurIndex && ShowsFinishedPicture(), mi.m_bChecked,
                           mi.m_bRadio, mi.m_bIndeterminate, mi.IsEnabled(), bRarely,
                           mi.m_nCmdID > 0 ? (UINT)mi.m_nCmdID : 0,
                           mi.m_bDefault ? (HFONT)pPM->ScaledFont(pPM->m_FontBold).GetSafeHandle() : NULL);
    data.bSubMenuOpen = mi.IsPopup() && mi.m_pPopup != NULL && mi.m_pPopup->GetSafeHwnd() != NULL;
    data.bHidePrefix = !AreUnderlinesShown();
    pPM->PaintMenuItem(dc, data);
}

void CExtPopupMenuWnd::DRAWITEMDATA_t::PaintDefault() const
{
    if (m_pDC != NULL && m_pPopup != NULL)
        m_pPopup->PaintItemDefault(*m_pDC, m_nIndex);
}

// --- drawing by the receiver ---------------------------------------------------------

bool CExtPopupMenuWnd::IsOwnerDrawMode() const
{
    if ((m_dwTrackFlags & TMF_OWNER_DRAW) == 0 || IsFreeFloating())
        return false;
    // A free-floating menu (tracked with TMF_FREE_FLOATING, or below one)
    // draws itself.
    int nDepth = 0;
    for (const CExtPopupMenuWnd* p = this; p != NULL && nDepth < 64; p = p->m_pWndParentMenu, ++nDepth)
        if ((p->m_dwTrackFlags & TMF_FREE_FLOATING) != 0)
            return false;
    return true;
}

bool CExtPopupMenuWnd::OfferDrawing(UINT nMsg, void* pData, LRESULT& lResult)
{
    lResult = 0;
    const HWND hWndReceiver = m_hWndCmdReceiver;
    if (hWndReceiver == NULL || !::IsWindow(hWndReceiver))
        return true;
    const HWND hWndMenu = GetSafeHwnd();
    CExtPopupMenuWnd* const pThis = this;
    lResult = ::SendMessageA(hWndReceiver, nMsg, (WPARAM)pData, 0);
    // The receiver's code may have deleted the menu or destroyed its window:
    // the list of menus tells without reading the object.
    if (GetAllMenus().Find(pThis) == NULL)
        return false;
    return hWndMenu == NULL || ::IsWindow(hWndMenu);
}

bool CExtPopupMenuWnd::AreUnderlinesShown() const
{
    const CExtPopupMenuWnd* pTop = this;
    while (pTop->m_pWndParentMenu != NULL)
        pTop = pTop->m_pWndParentMenu;
    return pTop->m_bUnderlinesShown;
}

void CExtPopupMenuWnd::ShowUnderlines()
{
    CExtPopupMenuWnd* pTop = this;
    while (pTop->m_pWndParentMenu != NULL)
        pTop = pTop->m_pWndParentMenu;
    if (pTop->m_bUnderlinesShown)
        return;
    pTop->m_bUnderlinesShown = true;
    // Every open menu of this sequence shows the change.
    CTypedPtrList<CPtrList, CExtPopupMenuWnd*>& list = GetAllMenus();
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
    {
        CExtPopupMenuWnd* pMenu = list.GetNext(pos);
        const CExtPopupMenuWnd* pMenuTop = pMenu;
        while (pMenuTop->m_pWndParentMenu != NULL)
            pMenuTop = pMenuTop->m_pWndParentMenu;
        if (pMenuTop == pTop && pMenu->GetSafeHwnd() != NULL)
            ::InvalidateRect(pMenu->GetSafeHwnd(), NULL, FALSE);
    }
}
