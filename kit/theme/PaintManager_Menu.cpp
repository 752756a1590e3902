// CExtPaintManager: popup-menu metrics and the base theme's plain menu look
// (system menu colours, a two-pixel raised frame).
#include "PaintManager.h"

bool CExtPaintManager::stat_IsMenuRtl(const CObject* pSource)
{
    // A source that does not implement the query, including a NULL source, for which dynamic_cast
    // yields NULL, counts as left to right.
    const CExtPopupMenuPaintQuery* pQuery = CExtPopupMenuPaintQuery::stat_FromSource(pSource);
    return pQuery != NULL && pQuery->PmQuery_IsMenuRightToLeft();
}

COLORREF CExtPaintManager::GetShadowAdjustColor()
{
    // A value of -1 means that this theme asks for no shadow colour adjustment.
    return COLORREF(-1L);
}

int CExtPaintManager::GetMenuExpandButtonHeight()
{
    // The expand button is exactly as tall as the system's menu check mark.
    return ::GetSystemMetrics(SM_CYMENUCHECK);
}

int CExtPaintManager::GetMenuShadowSize()
{
    return UiScale(4, DPI_AXIS_AVERAGE);
}

// Two pixels on each side match the two one-pixel rings that PaintMenuBorder draws.
void CExtPaintManager::GetMenuBorderMetrics(RECT& rc, CObject* /*pSource*/, LPARAM /*lParam*/)
{
    ::SetRect(&rc, 2, 2, 2, 2);
}

void CExtPaintManager::PaintMenuBorder(CDC& dc, const RECT& rcClient, CObject* pSource, LPARAM lParam)
{
    if (::IsRectEmpty(&rcClient))
        return;
    CRect rc(rcClient);
    // The outer ring is light on the top and left and dark on the bottom and right, and the inner
    // ring repeats this in softer colours, giving a raised two-pixel frame.
    dc.Draw3dRect(&rc, GetColor(COLOR_3DLIGHT, pSource, lParam), GetColor(COLOR_3DDKSHADOW, pSource, lParam));
    rc.DeflateRect(1, 1);
    dc.Draw3dRect(&rc, GetColor(COLOR_3DHILIGHT, pSource, lParam), GetColor(COLOR_3DSHADOW, pSource, lParam));
}

int CExtPaintManager::GetMenuScrollAreaHeight()
{
    return UiScale(16, 1);
}

void CExtPaintManager::stat_PaintMenuScrollArrow(CDC& dc, const RECT& rc, bool bUp, COLORREF clr)
{
    const int nRows = 4;
    const int x = (rc.left + rc.right) / 2;
    // The four rows are centred vertically. For example, with top 0 and bottom 16, yTop is 6 and
    // the rows fill 6 to 9; an up arrow is 1 pixel wide at 6 and 7 pixels wide at 9.
    const int yTop = (rc.top + rc.bottom - nRows) / 2;
    for (int k = 0; k < nRows; ++k)
    {
        // Row k from the tip holds 2k + 1 pixels.
        const int y = bUp ? yTop + k : yTop + nRows - 1 - k;
        dc.FillSolidRect(x - k, y, 2 * k + 1, 1, clr);
    }
}

void CExtPaintManager::PaintMenuScrollArea(CDC& dc, const RECT& rc, bool bUp, bool bHover, bool bEnabled,
                                           CObject* pSource, LPARAM lParam)
{
    if (::IsRectEmpty(&rc))
        return;
    // The highlight is shown only when the area is both hovered and enabled; a disabled area keeps
    // the face colour under the mouse.
    dc.FillSolidRect(&rc, GetColor((bHover && bEnabled) ? COLOR_HIGHLIGHT : COLOR_3DFACE, pSource, lParam));
    const int nText = !bEnabled ? COLOR_GRAYTEXT : (bHover ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    stat_PaintMenuScrollArrow(dc, rc, bUp, GetColor(nText, pSource, lParam));
}

void CExtPaintManager::PaintMenuExpandButton(CDC& dc, const RECT& rc, bool bHover, bool /*bPushed*/,
                                             CObject* pSource, LPARAM lParam)
{
    if (::IsRectEmpty(&rc))
        return;
    dc.FillSolidRect(&rc, GetColor(bHover ? COLOR_HIGHLIGHT : COLOR_3DFACE, pSource, lParam));
}

void CExtPaintManager::PaintMenuItem(CDC& dc, PAINTMENUITEMDATA& data)
{
    // An empty selection box skips the whole item, its row background included.
    if (::IsRectEmpty(&data.rcSelection))
        return;
    if (!data.bNoRowBackground)
        dc.FillSolidRect(&data.rcRow, GetColor(COLOR_3DFACE, data.pSource, data.lParam));
    if (data.bSelected)
        dc.FillSolidRect(&data.rcSelection, GetColor(COLOR_HIGHLIGHT, data.pSource, data.lParam));
    COLORREF clrText = !data.bEnabled  ? GetColor(COLOR_GRAYTEXT, data.pSource, data.lParam)
                       : data.bSelected ? GetColor(COLOR_HIGHLIGHTTEXT, data.pSource, data.lParam)
                                        : GetColor(COLOR_MENUTEXT, data.pSource, data.lParam);
    // A text colour set by the caller overrides the state colour, even for a disabled item.
    if (data.clrText != COLORREF(-1L))
        clrText = data.clrText;
    const bool bRtl = stat_IsMenuRtl(data.pSource);
    CRect rcText(data.rcRow);
    // The text starts 5 pixels past the icon gutter on the row's leading side, which is the right
    // side for right-to-left menus.
    if (bRtl)
        rcText.right -= data.nGutterWidth + 5;
    else
        rcText.left += data.nGutterWidth + 5;
    rcText.DeflateRect(3, 1);
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF clrOld = dc.SetTextColor(clrText);
    CFont* pOldFont =
        dc.SelectObject(data.hTextFont != NULL ? CFont::FromHandle(data.hTextFont) : &ScaledFont(m_FontNormal));
    const UINT nRtl = bRtl ? (DT_RIGHT | DT_RTLREADING) : 0;
    DrawMnemonicText(dc, data.strText, &rcText, DT_SINGLELINE | DT_VCENTER | nRtl, data.bHidePrefix);
    // The accelerator shares the caption's box, aligned to the trailing edge and kept 16 pixels in
    // from it.
    if (data.strAccel[0] != '\0')
    {
        CRect rcAccel(rcText);
        if (bRtl)
            rcAccel.left += 16;
        else
            rcAccel.right -= 16;
        dc.DrawText(data.strAccel, -1, &rcAccel, DT_SINGLELINE | DT_VCENTER | (bRtl ? DT_LEFT : DT_RIGHT));
    }
    // The DC's font, text colour and mode are restored before the check mark and edit box are
    // drawn.
    dc.SelectObject(pOldFont);
    dc.SetTextColor(clrOld);
    dc.SetBkMode(nOldMode);
    PaintMenuItemIcon(dc, data);
    PaintMenuItemInplaceEdit(dc, data);
}

void CExtPaintManager::PaintMenuItemIcon(CDC& dc, PAINTMENUITEMDATA& data)
{
    if (::IsRectEmpty(&data.rcSelection) || (!data.bChecked && !data.bRadio))
        return;
    const CRect rcSel(data.rcSelection);
    const int nZoom = GetGlyphZoom();
    // The mark's origin is the gutter's middle less 3 pixels per zoom step, so the mark sits near
    // the gutter's centre at every zoom.
    const int x = (stat_IsMenuRtl(data.pSource) ? data.rcRow.right - data.nGutterWidth / 2
                                                : data.rcRow.left + data.nGutterWidth / 2) - 3 * nZoom;
    const int y = rcSel.top + rcSel.Height() / 2 - 3 * nZoom;
    const COLORREF clr = GetColor(data.bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT, data.pSource, data.lParam);
    // When both bChecked and bRadio are set, the check mark is drawn.
    if (data.bChecked)
        PaintCheckMark(dc, x, y, clr, nZoom);
    else
        PaintRadioBullet(dc, x, y, clr, nZoom);
}

void CExtPaintManager::PaintMenuItemInplaceEdit(CDC& dc, PAINTMENUITEMDATA& data)
{
    if (::IsRectEmpty(&data.rcInplaceEdit))
        return;
    dc.FillSolidRect(&data.rcInplaceEdit, GetColor(COLOR_WINDOW, data.pSource, data.lParam));
    // Shadow at the top-left and highlight at the bottom-right give the edit box a sunken look.
    dc.Draw3dRect(&data.rcInplaceEdit, GetColor(COLOR_3DSHADOW, data.pSource, data.lParam),
                  GetColor(COLOR_3DHILIGHT, data.pSource, data.lParam));
}

void CExtPaintManager::PaintMenuSeparator(CDC& dc, const RECT& rc, int /*nGutterWidth*/, bool /*bRarelyUsed*/,
                                          bool bNoBackground, CObject* pSource, LPARAM lParam)
{
    if (::IsRectEmpty(&rc))
        return;
    if (!bNoBackground)
        dc.FillSolidRect(&rc, GetColor(COLOR_3DFACE, pSource, lParam));
    // Two one-pixel lines, shadow above highlight, sit at the middle and are inset one pixel at
    // each end. For example, a rectangle from 0 to 8 puts them at y 3 and y 4.
    const int y = rc.top + (rc.bottom - rc.top) / 2 - 1;
    dc.FillSolidRect(rc.left + 1, y, rc.right - rc.left - 2, 1, GetColor(COLOR_3DSHADOW, pSource, lParam));
    dc.FillSolidRect(rc.left + 1, y + 1, rc.right - rc.left - 2, 1, GetColor(COLOR_3DHILIGHT, pSource, lParam));
}

void CExtPaintManager::PaintSeparatorLine(CDC& dc, const RECT& rc, bool bVertical, bool bNoBackground,
                                          CObject* pSource, LPARAM lParam)
{
    // An empty rectangle skips only the fill; the line is still drawn, and bNoBackground keeps
    // what lies under it.
    if (!bNoBackground && !::IsRectEmpty(&rc))
        dc.FillSolidRect(&rc, GetColor(COLOR_3DFACE, pSource, lParam));
    const COLORREF clr = GetColor(COLOR_3DSHADOW, pSource, lParam);
    if (bVertical)
        dc.FillSolidRect(rc.left + (rc.right - rc.left) / 2 - 1, rc.top + 1, 1, rc.bottom - rc.top - 2, clr);
    else
        dc.FillSolidRect(rc.left + 1, rc.top + (rc.bottom - rc.top) / 2 - 1, rc.right - rc.left - 2, 1, clr);
}

bool CExtPaintManager::PaintScreenTipBackground(CDC&, const RECT&, bool, CObject*, LPARAM)
{
    // Returning false tells the caller that the base theme painted nothing.
    return false;
}

CFont* CExtPaintManager::GetScreenTipFont(CObject*, LPARAM)
{
    return NULL;
}

COLORREF CExtPaintManager::GetScreenTipTextColor(CObject*, LPARAM)
{
    return COLORREF(-1L);
}
