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
    if (bBuffered)
    {
        CExtMemoryDC dcMem(&dc, &rcContent, CExtMemoryDC::MEMDC_OFFSCREEN);
        PaintMenuInto(dcMem, pPM, rcContent);
    }
    else
        PaintMenuInto(dc, pPM, rcContent);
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
    dc.SelectObject(&pPM->m_FontNormal);
    dc.FillSolidRect(&rcContent, pPM->GetMenuFrameFillColor(this));
    pPM->PaintMenuBorder(dc, rcContent, this);
    const CRect rcExpand = GetItemRect(IDX_EXPAND);
    if (!rcExpand.IsRectEmpty())
    {
        // The rows never paint over the expand strip.
        dc.ExcludeClipRect(&rcExpand);
    }
    for (INT_PTR i = 0; i < ItemGetCount(); ++i)
    {
        MENUITEMDATA& mi = m_arrItems.ElementAt(i);
        if (!mi.m_bDisplayed)
            continue;
        const CRect rcOuter = GetItemRect(i, false);
        const CRect rcInner = GetItemRect(i, true);
        if (rcOuter.IsRectEmpty())
            continue;
        const bool bRarely = g_bMenuHighlightRarelyUsed && mi.m_bRarelyUsed;
        if (mi.IsSeparator())
        {
            pPM->PaintMenuSeparator(dc, rcOuter, mi.m_nIconColumnWidth, bRarely, false, this);
            continue;
        }
        CString strText = mi.m_sText;
        PAINTMENUITEMDATA data(this, rcInner, rcOuter, mi.m_nIconColumnWidth, strText, mi.m_sAccelText,
                               FindItemIcon(mi), mi.IsPopup(), i == m_nCurIndex && m_bAnimFinished,
                               mi.m_bChecked, mi.m_bRadio, mi.m_bIndeterminate, mi.IsEnabled(), bRarely,
                               mi.m_nCmdID > 0 ? (UINT)mi.m_nCmdID : 0,
                               mi.m_bDefault ? (HFONT)pPM->m_FontBold.GetSafeHandle() : NULL);
        data.bSubMenuOpen = mi.IsPopup() && mi.m_pPopup != NULL && mi.m_pPopup->GetSafeHwnd() != NULL;
        pPM->PaintMenuItem(dc, data);
    }
    if (!rcExpand.IsRectEmpty())
    {
        dc.SelectClipRgn(NULL);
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
