// CExtPopupMenuWnd: measuring the items, the window size and the boxes of
// the rows and of the expand button. Every length passes through the
// theme's UiScale (axis 0 horizontal, 1 vertical).
#include "PopupMenuWnd.h"
#include "commands/CmdManager.h"
#include "theme/Theme.h"
#include "dpi/Dpi.h"

namespace
{
// A memory DC like the screen's, made once for measuring: every item of
// every menu is measured, and asking the system for the screen's DC each
// time costs more than the measuring itself.
HDC stat_MeasureDC()
{
    // The static is created once, on first use; CreateCompatibleDC(NULL) gives a DC compatible
    // with the screen.
    static HDC s_hDC = ::CreateCompatibleDC(NULL);
    return s_hDC;
}

// DrawText's measure of a single line in a font, on the screen.
CSize stat_MeasureText(HFONT hFont, LPCTSTR lpszText, UINT nFormat)
{
    HDC hDC = stat_MeasureDC();
    // Without the DC, every text measures 0 by 0.
    if (hDC == NULL)
        return CSize(0, 0);
    // With no font given, the stock GUI font is measured. The old object is selected back so the
    // shared DC keeps no font of the caller.
    HGDIOBJ hOld = ::SelectObject(hDC, hFont != NULL ? (HGDIOBJ)hFont : ::GetStockObject(DEFAULT_GUI_FONT));
    RECT rc = {0, 0, 0, 0};
    // DT_CALCRECT only grows the empty rectangle to fit the text; nothing is drawn.
    AfxDrawTextA(hDC, lpszText, -1, &rc, nFormat | DT_CALCRECT);
    ::SelectObject(hDC, hOld);
    return CSize(rc.right - rc.left, rc.bottom - rc.top);
}
} // namespace

int CExtPopupMenuWnd::GetMenuDpi() const
{
    // The DPI follows the window that receives the commands, not the menu's own window.
    return ExtDpi_GetForWindow(m_hWndCmdReceiver);
}

void CExtPopupMenuWnd::MeasureItem(MENUITEMDATA& mi)
{
    // Every length below is computed under the receiver's DPI for as long as this scope lives.
    const CExtDpiScope dpiScope(GetMenuDpi());
    CExtPaintManager* pPM = PmBridge_GetPM();
    int nG = pPM->UiScale(16, 1);
    if (mi.IsSeparator())
    {
        mi.m_cxMeasured = 0;
        // A separator's height is the theme's menu spacing; its width is left to the other rows.
        mi.m_cyMeasured = pPM->GetMenuSpacingMetric();
        mi.m_nIconColumnWidth = nG;
        return;
    }
    CString strMeasure = mi.m_sText;
    // The accelerator's width is added unless TMF_NO_ACCEL_MEASURE is set in the track flags.
    if ((m_dwTrackFlags & TMF_NO_ACCEL_MEASURE) == 0)
        strMeasure += mi.m_sAccelText;
    // Every "&" is taken out before measuring, that of a doubled "&&" too.
    strMeasure.Remove('&');
    // The default item is measured in bold, since that is the font it is drawn in.
    HFONT hFont = (HFONT)pPM->ScaledFont(mi.m_bDefault ? pPM->m_FontBold : pPM->m_FontNormal).GetSafeHandle();
    const CSize sizeText = stat_MeasureText(hFont, strMeasure, DT_SINGLELINE | DT_NOPREFIX);
    int nW = sizeText.cx, nH = sizeText.cy;
    if (!mi.m_sExtText.IsEmpty())
    {
        // Format 0, unlike the DT_SINGLELINE above, lets line breaks in the extra text add to its
        // height.
        const CSize sizeExt = stat_MeasureText(hFont, mi.m_sExtText, 0);
        nH += sizeExt.cy + 2;
        nW = std::max(nW, (int)sizeExt.cx);
    }
    nW += 4;
    nH += 4;
    if (mi.m_bDefault)
        nW += 5;
    int nIconW = 0, nC = 0;
    CExtCmdIcon* pIcon = FindItemIcon(mi);
    if (pIcon != NULL)
    {
        const SIZE sizeIcon = pIcon->GetSize();
        nIconW = pPM->UiScale(sizeIcon.cx, 0);
        int nIconH = pPM->UiScale(sizeIcon.cy, 1);
        if (g_bMenuLargeIcons)
        {
            nIconW *= 2;
            nIconH *= 2;
        }
        nIconW = std::max(nIconW, pPM->UiScale(16, 0));
        nIconH = std::max(nIconH, pPM->UiScale(16, 1));
        // Only icons 16 to 18 units wide are squared. For example, an 18 by 16 icon at scale 1
        // becomes 18 by 18, while a 24 by 16 icon keeps its height.
        if (pPM->UiScale(18, 0) >= nIconW && nIconH < nIconW)
            nIconH = nIconW;
        nG = std::max(nG, pPM->UiScale(nIconW, 0));
        nC = pPM->UiScale(4, 1) + nIconH;
    }
    nH = std::max(nH, nC);
    nH = std::max(nH, pPM->UiScale(22, 1));
    // The icon column is at least as wide as the row is tall. For example, at scale 1 a 100 by 16
    // text with no icon gives nH 22 and nG 22, then 24 after the 2 below; the width is 104 + 26 +
    // 24 + 16 = 170.
    nG = std::max(pPM->UiScale(nIconW, 0), nH);
    if (mi.m_bCustomHandler)
        nG = 2 * nG + pPM->UiScale(4, 1);
    nG += pPM->UiScale(2, 1);
    nW += 26;
    nW += nG + 16;
    mi.m_cxMeasured = nW;
    mi.m_cyMeasured = nH;
    mi.m_nIconColumnWidth = nG;
}

CExtCmdIcon* CExtPopupMenuWnd::FindItemIcon(MENUITEMDATA& mi) const
{
    if (!mi.m_iconOwn.IsEmpty())
        return &mi.m_iconOwn;
    // An id of zero or below has no command whose icon could be looked up.
    if (mi.m_nCmdID <= 0)
        return NULL;
    // The item's own receiver, when set, chooses the profile ahead of the menu's.
    HWND hWnd = mi.m_hWndCmdReceiver != NULL ? mi.m_hWndCmdReceiver : m_hWndCmdReceiver;
    LPCTSTR lpszProfile = g_CommandManagerHolder->ProfileNameForWindow(hWnd);
    if (lpszProfile == NULL)
        return NULL;
    CExtCmdIcon* pIcon = g_CommandManagerHolder->GetCommandIcon(lpszProfile, (UINT)mi.m_nCmdID);
    // An empty icon from the command manager counts as none.
    return (pIcon != NULL && !pIcon->IsEmpty()) ? pIcon : NULL;
}

CSize CExtPopupMenuWnd::CalcMenuWindowSize() const
{
    CExtPaintManager* pPM = PmBridge_GetPM();
    const int n = GetShadowSize();
    RECT rcBorder = {0, 0, 0, 0};
    pPM->GetMenuBorderMetrics(rcBorder, const_cast<CExtPopupMenuWnd*>(this));
    // For example, borders of 2 on each side, a shadow of 4, no left area and 170 by 110 of
    // content give 178 by 118. The height then becomes 119, or 120 when no item is displayed.
    int cx = rcBorder.left + rcBorder.right + n + GetLeftAreaWidth() + m_sizeContent.cx;
    int cy = rcBorder.top + rcBorder.bottom + n + m_sizeContent.cy;
    if (m_bHasHiddenItems)
        cy += pPM->GetMenuExpandButtonHeight();
    // Neither side is ever less than 10 more than twice the shadow.
    cx = std::max(cx, 2 * n + 10);
    cy = std::max(cy, 2 * n + 10);
    cy += 1;
    if (GetLastDisplayedItem() < 0)
        cy += 1;
    return CSize(cx, cy);
}

CRect CExtPopupMenuWnd::GetContentRect() const
{
    CRect rc(0, 0, 0, 0);
    // Once the window exists, its real client area counts; before that, the computed size stands
    // in.
    if (GetSafeHwnd() != NULL && ::IsWindow(GetSafeHwnd()))
        ::GetClientRect(GetSafeHwnd(), &rc);
    else
    {
        const CSize size = CalcMenuWindowSize();
        rc.SetRect(0, 0, size.cx, size.cy);
    }
    const int n = GetShadowSize();
    // The shadow strip along the right and bottom is not part of the content.
    rc.right -= n;
    rc.bottom -= n;
    return rc;
}

INT_PTR CExtPopupMenuWnd::GetLastDisplayedItem() const
{
    for (INT_PTR i = ItemGetCount() - 1; i >= 0; --i)
        if (m_arrItems.GetAt(i).m_bDisplayed)
            return i;
    return -1;
}

CRect CExtPopupMenuWnd::GetItemRect(INT_PTR nIndex, bool bInner)
{
    CExtPaintManager* pPM = PmBridge_GetPM();
    RECT rcBorder = {0, 0, 0, 0};
    pPM->GetMenuBorderMetrics(rcBorder, this);
    const CRect rcContent = GetContentRect();
    const int nLeftArea = GetLeftAreaWidth();
    if (nIndex == IDX_EXPAND)
    {
        // Without hidden items there is no expand button, so its box is empty.
        if (!m_bHasHiddenItems)
            return CRect(0, 0, 0, 0);
        CRect rc(rcContent.left + rcBorder.left + nLeftArea, 0, rcContent.right - rcBorder.right,
                 rcContent.bottom - rcBorder.bottom);
        rc.top = rc.bottom - pPM->GetMenuExpandButtonHeight();
        // The button sits flush on the bottom border and is raised one pixel from it.
        rc.OffsetRect(0, -1);
        return rc;
    }
    // An index out of range, or of a hidden row, gets an empty box.
    if (nIndex < 0 || nIndex >= ItemGetCount() || !m_arrItems.GetAt(nIndex).m_bDisplayed)
        return CRect(0, 0, 0, 0);
    // "The last item" is the last one displayed: a collapsed menu ends with
    // its last visible row, whatever follows it hidden.
    const INT_PTR nLast = GetLastDisplayedItem();
    // For example, with a top border of 2 and an offset of 0 outside scroll mode, the first row
    // starts at 3. If rows 0 and 1 are displayed and 22 high, row 2 starts at 47.
    int nTop = rcContent.top + rcBorder.top + m_nScrollOffset + 1;
    // In scroll mode the rows start below the upper scroll area.
    if (IsScrollMode())
        nTop += pPM->GetMenuScrollAreaHeight();
    for (INT_PTR j = 0; j < nIndex; ++j)
    {
        const MENUITEMDATA& mj = m_arrItems.GetAt(j);
        if (!mj.m_bDisplayed)
            continue;
        // The last displayed row is one pixel shorter, both here and in its own box below.
        nTop += mj.GetItemBoxHeight() - (j == nLast ? 1 : 0);
    }
    MENUITEMDATA& mi = m_arrItems.ElementAt(nIndex);
    const RECT rcMargins = mi.GetMargins();
    CRect rcOuter;
    rcOuter.left = rcContent.left + nLeftArea + rcBorder.left;
    rcOuter.right = rcOuter.left + m_sizeContent.cx;
    rcOuter.top = nTop;
    rcOuter.bottom = nTop + mi.GetItemBoxHeight() - (nIndex == nLast ? 1 : 0);
    CRect rcInner(rcOuter.left + rcMargins.left, rcOuter.top + rcMargins.top, rcOuter.right - rcMargins.right,
                  rcOuter.top + rcMargins.top + mi.m_cyMeasured);
    // The boxes are stored on the item as well as returned, which is why this method is not const.
    mi.m_rcOuter = rcOuter;
    mi.m_rcInner = rcInner;
    return bInner ? rcInner : rcOuter;
}

// --- a menu taller than its area -------------------------------------------------

bool CExtPopupMenuWnd::IsScrollMode() const
{
    // A menu without a window never scrolls. Otherwise it scrolls when its client area is shorter
    // than the height the whole menu needs.
    const HWND hWnd = GetSafeHwnd();
    if (hWnd == NULL || !::IsWindow(hWnd))
        return false;
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    return rc.bottom - rc.top < CalcMenuWindowSize().cy;
}

CRect CExtPopupMenuWnd::GetScrollAreaRect(int nCode) const
{
    // Any other code, or a menu not in scroll mode, gets an empty box.
    if ((nCode != IDX_SCROLL_UP && nCode != IDX_SCROLL_DOWN) || !IsScrollMode())
        return CRect(0, 0, 0, 0);
    CExtPopupMenuWnd* pThis = const_cast<CExtPopupMenuWnd*>(this);
    CExtPaintManager* pPM = PmBridge_GetPM();
    RECT rcBorder = {0, 0, 0, 0};
    pPM->GetMenuBorderMetrics(rcBorder, pThis);
    const CRect rcContent = GetContentRect();
    const int h = pPM->GetMenuScrollAreaHeight();
    CRect rc(rcContent.left + rcBorder.left + GetLeftAreaWidth(), 0, rcContent.right - rcBorder.right, 0);
    if (nCode == IDX_SCROLL_UP)
    {
        // The upper area lies just inside the top border and is h high.
        rc.top = rcContent.top + rcBorder.top;
        rc.bottom = rc.top + h;
    }
    else
    {
        // Above the expand button of a collapsed menu.
        const CRect rcExpand = pThis->GetItemRect(IDX_EXPAND);
        rc.bottom = rcExpand.IsRectEmpty() ? rcContent.bottom - rcBorder.bottom : rcExpand.top;
        rc.top = rc.bottom - h;
    }
    return rc;
}

CRect CExtPopupMenuWnd::GetItemViewRect() const
{
    if (IsScrollMode())
    {
        const CRect rcUp = GetScrollAreaRect(IDX_SCROLL_UP);
        const CRect rcDown = GetScrollAreaRect(IDX_SCROLL_DOWN);
        // The max keeps the height from going negative if the two areas overlap.
        return CRect(rcUp.left, rcUp.bottom, rcUp.right, std::max(rcUp.bottom, rcDown.top));
    }
    CExtPopupMenuWnd* pThis = const_cast<CExtPopupMenuWnd*>(this);
    RECT rcBorder = {0, 0, 0, 0};
    PmBridge_GetPM()->GetMenuBorderMetrics(rcBorder, pThis);
    CRect rc = GetContentRect();
    rc.DeflateRect(rcBorder.left + GetLeftAreaWidth(), rcBorder.top, rcBorder.right, rcBorder.bottom);
    const CRect rcExpand = pThis->GetItemRect(IDX_EXPAND);
    if (!rcExpand.IsRectEmpty())
        rc.bottom = rcExpand.top;
    return rc;
}

int CExtPopupMenuWnd::GetMinScrollOffset() const
{
    if (!IsScrollMode())
        return 0;
    // The rows span the content height from one pixel below the view's top.
    const int nView = GetItemViewRect().Height();
    // For example, a view of 200 and content of 350 give -150, while content that fits gives 0, so
    // offsets run from this value up to 0.
    return std::min(0, nView - (int)m_sizeContent.cy);
}

bool CExtPopupMenuWnd::ScrollBy(int nDelta)
{
    const int nOld = m_nScrollOffset;
    // The offset is clamped to the range from the minimum up to 0. The return says whether it
    // changed, and the repaint is requested without erasing the background.
    m_nScrollOffset = std::max(GetMinScrollOffset(), std::min(0, m_nScrollOffset + nDelta));
    if (m_nScrollOffset == nOld)
        return false;
    const HWND hWnd = GetSafeHwnd();
    if (hWnd != NULL && ::IsWindow(hWnd))
        ::InvalidateRect(hWnd, NULL, FALSE);
    return true;
}

void CExtPopupMenuWnd::EnsureItemVisible(INT_PTR nIndex)
{
    if (nIndex < 0 || nIndex >= ItemGetCount() || !IsScrollMode())
        return;
    const CRect rcItem = GetItemRect(nIndex);
    if (rcItem.IsRectEmpty())
        return;
    const CRect rcView = GetItemViewRect();
    // The first row comes back with the gap above it: the rows at the start.
    bool bFirst = true;
    // When no displayed row comes before this index, it is the first one shown and the offset goes
    // back to 0.
    for (INT_PTR i = 0; i < nIndex && bFirst; ++i)
        bFirst = !m_arrItems.GetAt(i).m_bDisplayed;
    if (bFirst)
        ScrollBy(-m_nScrollOffset);
    else if (rcItem.top < rcView.top)
        ScrollBy(rcView.top - rcItem.top);
    else if (rcItem.bottom > rcView.bottom)
        ScrollBy(rcView.bottom - rcItem.bottom);
}
