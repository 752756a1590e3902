// CExtPaintManagerXP: popup menus in the Office XP look - a light icon
// column, a flat pane for the text, a framed highlight for the hot row,
// separators as thin lines and the double-chevron expand button.
#include "PaintManagerXP.h"
#include "commands/CmdIcon.h"

namespace
{
// The part of a row that is not the icon column.
CRect stat_TextArea(const RECT& rcRow, int nGutterWidth, bool bRtl)
{
    // The icon column sits on the left, or on the right in a right-to-left menu, so only that side
    // moves in. For a row 0..200 with a gutter of 24, the text area is 24..200, or 0..176 when
    // right-to-left.
    CRect rc(rcRow);
    if (bRtl)
        rc.right -= nGutterWidth;
    else
        rc.left += nGutterWidth;
    return rc;
}

CRect stat_IconColumn(const RECT& rcRow, int nGutterWidth, bool bRtl)
{
    // This is the complement of stat_TextArea for the same row: 0..24, or 176..200 when
    // right-to-left, for the example there.
    CRect rc(rcRow);
    if (bRtl)
        rc.left = rc.right - nGutterWidth;
    else
        rc.right = rc.left + nGutterWidth;
    return rc;
}

// Size of a text drawn on one line in the DC's current font.
CSize stat_MeasureLine(CDC& dc, LPCTSTR lpszText, UINT nExtraFlags)
{
    // With DT_CALCRECT, DrawText only measures and widens this zero rectangle to fit the line.
    // nExtraFlags carries the right-to-left flags so the size matches the later drawing.
    CRect rc(0, 0, 0, 0);
    dc.DrawText(lpszText, -1, &rc, DT_CALCRECT | DT_SINGLELINE | nExtraFlags);
    return CSize(rc.Width(), rc.Height());
}
} // namespace

// One pixel on every side, the width of the flat frame that PaintMenuBorder draws.
void CExtPaintManagerXP::GetMenuBorderMetrics(RECT& rc, CObject* /*pSource*/, LPARAM /*lParam*/)
{
    ::SetRect(&rc, 1, 1, 1, 1);
}

void CExtPaintManagerXP::PaintMenuBorder(CDC& dc, const RECT& rcClient, CObject* pSource, LPARAM lParam)
{
    if (::IsRectEmpty(&rcClient))
        return;
    const COLORREF clr = GetColor(XPCLR_TEXT_20, pSource, lParam);
    // The same colour for both edges gives a flat one-pixel frame rather than a raised one.
    dc.Draw3dRect(&rcClient, clr, clr);
}

void CExtPaintManagerXP::PaintMenuItem(CDC& dc, PAINTMENUITEMDATA& data)
{
    // An empty selection rectangle ends the whole item, including the icon and in-place edit that
    // are painted at the end.
    if (::IsRectEmpty(&data.rcSelection))
        return;
    const bool bRtl = stat_IsMenuRtl(data.pSource);
    CObject* pSrc = data.pSource;
    const LPARAM lp = data.lParam;

    const COLORREF clrIconColumn = GetColor(data.bRarelyUsed ? (int)XPCLR_FACE_90 : (int)CLR_FACE_NORMAL, pSrc, lp);
    const COLORREF clrTextArea = GetColor(XPCLR_PANE_BK, pSrc, lp);
    const COLORREF clrSelFrame = GetColor(XPCLR_HILIGHT_BORDER, pSrc, lp);
    // data.clrText, when not COLORREF(-1), replaces this state colour for the item text but not
    // for the arrow.
    const COLORREF clrStateText =
        data.bEnabled ? GetColor(data.bSelected ? CLR_MENUTEXT_SELECTED : CLR_MENUTEXT_NORMAL, pSrc, lp)
                      : GetColor(CLR_MENUTEXT_DISABLED, pSrc, lp);

    if (!data.bNoRowBackground)
    {
        const CRect rcIcon = stat_IconColumn(data.rcRow, data.nGutterWidth, bRtl);
        dc.FillSolidRect(&rcIcon, clrIconColumn);
        const CRect rcArea = stat_TextArea(data.rcRow, data.nGutterWidth, bRtl);
        dc.FillSolidRect(&rcArea, clrTextArea);
    }
    // The highlight is painted after the row background, so inside rcSelection it covers both the
    // icon column and the text pane.
    if (data.bSelected)
    {
        dc.FillSolidRect(&data.rcSelection, GetColor(CLR_FACE_ACTIVE, pSrc, lp));
        dc.Draw3dRect(&data.rcSelection, clrSelFrame, clrSelFrame);
    }

    // The text rectangle: the row beside the icon column, 3 and 1 pixels
    // in, and 5 further from the column.
    CRect rcText = stat_TextArea(data.rcRow, data.nGutterWidth, bRtl);
    // For example, a row 0..200 by 0..22 with a gutter of 24 gives 24..200; deflating gives
    // 27..197 by 1..21, and the shift gives 32..202.
    rcText.DeflateRect(3, 1);
    rcText.OffsetRect(bRtl ? -5 : 5, 0);

    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF clrOldText = dc.SetTextColor(data.clrText != COLORREF(-1L) ? data.clrText : clrStateText);
    // A caller font in hTextFont replaces the theme's scaled normal font for the item text and the
    // accelerator.
    CFont* pOldFont =
        dc.SelectObject(data.hTextFont != NULL ? CFont::FromHandle(data.hTextFont) : &ScaledFont(m_FontNormal));
    const UINT nRtlFlags = bRtl ? (DT_RIGHT | DT_RTLREADING) : 0;

    const CSize sizeText = stat_MeasureLine(dc, data.strText, nRtlFlags);
    CRect rcLine(rcText.left, rcText.top, rcText.right, rcText.top + sizeText.cy);
    // Without a second line, the single line is centred vertically: a 20-pixel rectangle and
    // 16-pixel text move down by 2. With extra text, the main line stays at the top and the extra
    // text fills the space below it.
    if (data.strExtra[0] == '\0')
        rcLine.OffsetRect(0, (rcText.Height() - sizeText.cy) / 2);
    DrawMnemonicText(dc, data.strText, &rcLine, DT_SINGLELINE | nRtlFlags, data.bHidePrefix);
    if (data.strExtra[0] != '\0')
    {
        // The extra text always uses the normal font; pTextFont brings back the item font for the
        // accelerator that follows.
        CFont* pTextFont = dc.SelectObject(&ScaledFont(m_FontNormal));
        CRect rcExtra(rcText.left, rcLine.bottom, rcText.right, rcText.bottom);
        // Without DT_SINGLELINE, the extra text may wrap inside rcExtra.
        dc.DrawText(data.strExtra, -1, &rcExtra, (bRtl ? (DT_RIGHT | DT_RTLREADING) : 0));
        dc.SelectObject(pTextFont);
    }

    // The accelerator undoes the 5-pixel text shift and ends 16 pixels short of the far edge. For
    // rcText 32..202 and a 40-pixel accelerator, it spans 141..181.
    if (data.strAccel[0] != '\0')
    {
        const CSize sizeAccel = stat_MeasureLine(dc, data.strAccel, nRtlFlags);
        CRect rcAccel(rcText);
        rcAccel.OffsetRect(bRtl ? 5 : -5, 0);
        rcAccel.top += (rcAccel.Height() - sizeAccel.cy) / 2;
        rcAccel.bottom = rcAccel.top + sizeAccel.cy;
        if (bRtl)
        {
            rcAccel.left += 16;
            rcAccel.right = rcAccel.left + sizeAccel.cx;
        }
        else
        {
            rcAccel.right -= 16;
            rcAccel.left = rcAccel.right - sizeAccel.cx;
        }
        dc.DrawText(data.strAccel, -1, &rcAccel, DT_SINGLELINE | nRtlFlags);
    }

    if (data.bPopup)
    {
        // The arrow part is the last 16 pixels of the selection, 3 pixels in from its frame.
        CRect rcArrow(data.rcSelection);
        rcArrow.DeflateRect(3, 3);
        if (bRtl)
            rcArrow.right = rcArrow.left + 16;
        else
            rcArrow.left = rcArrow.right - 16;
        COLORREF clrArrow = clrStateText;
        // A split popup drawn with the font arrow gets a divider. When selected, the arrow part
        // gets its own one-pixel line in the frame colour; otherwise it gets a separator line
        // beside the arrow.
        if (!data.bArrowGlyph && data.bSplitPopup)
        {
            if (data.bSelected)
            {
                CRect rcSplit;
                if (bRtl)
                    rcSplit.SetRect(data.rcSelection.left + 1, data.rcSelection.top + 1, rcArrow.right + 1,
                                    data.rcSelection.bottom - 1);
                else
                    rcSplit.SetRect(rcArrow.left - 1, data.rcSelection.top + 1, data.rcSelection.right - 1,
                                    data.rcSelection.bottom - 1);
                // With the sub-menu open, the arrow part is filled with the highlight colour as
                // well.
                if (data.bSubMenuOpen)
                    dc.FillSolidRect(&rcSplit, GetColor(XPCLR_HILIGHT_50, pSrc, lp));
                const int xInner = bRtl ? rcSplit.right - 1 : rcSplit.left;
                dc.FillSolidRect(xInner, rcSplit.top, 1, rcSplit.Height(), clrSelFrame);
                clrArrow = GetColor(CLR_MENUTEXT_SELECTED, pSrc, lp);
            }
            else
            {
                const int xInner = bRtl ? rcArrow.right : rcArrow.left;
                // This rectangle has zero width, so PaintSeparatorLine puts the line at xInner -
                // 1, from rcText.top + 1, and rcText.Height() - 2 long; with no background
                // requested, nothing else is filled.
                const CRect rcLine2(xInner, rcText.top, xInner, rcText.bottom);
                PaintSeparatorLine(dc, rcLine2, true, true, pSrc, lp);
            }
        }
        if (data.bArrowGlyph)
        {
            // The kit's own arrow glyphs: a small solid triangle towards the
            // sub-menu (the split form a second, lower one beside it).
            const COLORREF clrGlyph = GetColor(CLR_MENUTEXT_NORMAL, pSrc, lp);
            // The triangle is built from cxTri columns, each z pixels wide. Column i is (7 - 2i) *
            // z tall and starts i * z lower. At z = 1 that gives heights 7, 5, 3 and 1, with the
            // tall side at the text. Right-to-left reverses the column order.
            const int z = GetGlyphZoom();
            const int cy = 7, cxTri = 4;
            // The triangle is centred in rcArrow: a 16-pixel arrow part at z = 1 starts 6 pixels
            // in.
            const int x0 = rcArrow.left + (rcArrow.Width() - cxTri * z) / 2;
            const int y0 = rcArrow.top + (rcArrow.Height() - cy * z) / 2;
            for (int i = 0; i < cxTri; ++i)
            {
                const int x = bRtl ? x0 + (cxTri - 1 - i) * z : x0 + i * z;
                dc.FillSolidRect(x, y0 + i * z, z, (cy - 2 * i) * z, clrGlyph);
            }
        }
        else
        {
            // The arrow is a character of the Marlett font, a different character for each
            // direction. This font stays selected until pOldFont is restored below.
            dc.SelectObject(&ScaledFont(m_FontMarlett));
            dc.SetTextColor(clrArrow);
            CRect rcGlyph(rcArrow);
            rcGlyph.left += 2;
            dc.DrawText(bRtl ? "3" : "4", -1, &rcGlyph, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }

    // The DC's font, background mode and text colour are restored before the icon and in-place
    // edit paint over the row.
    dc.SelectObject(pOldFont);
    dc.SetBkMode(nOldMode);
    dc.SetTextColor(clrOldText);
    PaintMenuItemIcon(dc, data);
    PaintMenuItemInplaceEdit(dc, data);
}

void CExtPaintManagerXP::PaintMenuItemIcon(CDC& dc, PAINTMENUITEMDATA& data)
{
    if (::IsRectEmpty(&data.rcSelection))
        return;
    const bool bRtl = stat_IsMenuRtl(data.pSource);
    CObject* pSrc = data.pSource;
    const LPARAM lp = data.lParam;
    COLORREF clrCheckBk = GetColor(data.bSelected ? (int)XPCLR_HILIGHT_50 : (int)CLR_FACE_ACTIVE, pSrc, lp);
    const COLORREF clrFrame = GetColor(data.bSelected ? XPCLR_HILIGHT_BORDER_2 : XPCLR_HILIGHT_BORDER, pSrc, lp);

    // An icon object with an empty picture is treated as no icon, and the DPI-scaled default box
    // is kept.
    const bool bHasIcon = data.pIcon != NULL && !data.pIcon->IsEmpty();
    // The box of a glyph or mark grows with the DPI, so that the glyph can
    // grow by whole pixels inside it.
    CSize sizeIcon(UiScale(16, DPI_AXIS_X), UiScale(16, DPI_AXIS_Y));
    if (bHasIcon)
    {
        sizeIcon = data.pIcon->GetSize();
        // A picture no wider than 18 that is wider than tall gets a square box: 16x15 becomes
        // 16x16, while 24x16 is left as it is.
        if (sizeIcon.cx <= 18 && sizeIcon.cy < sizeIcon.cx)
            sizeIcon.cy = sizeIcon.cx;
    }
    const CRect rcSel(data.rcSelection);
    // The box starts at the selection's near corner; right-to-left moves it to the far end first.
    CRect rcIcon(rcSel.left, rcSel.top, rcSel.left + sizeIcon.cx, rcSel.top + sizeIcon.cy);
    if (bRtl)
        rcIcon.OffsetRect(rcSel.right - rcIcon.right, 0);
    // The box is centred in the gutter, one pixel toward the row edge. With a 24-pixel gutter and
    // a 16-pixel box, nShift is 3; a 22-pixel-high selection moves it down by 3.
    const int nShift = (data.nGutterWidth - sizeIcon.cx) / 2 - 1;
    rcIcon.OffsetRect(bRtl ? -nShift : nShift, (rcSel.Height() - sizeIcon.cy) / 2);

    const bool bMarked = data.bChecked || data.bRadio;
    CRect rcCheck(rcIcon);
    // The check background and frame reach 2 pixels around the icon box, so 16x16 becomes 20x20.
    rcCheck.InflateRect(2, 2);
    if (bMarked)
    {
        if (data.bIndeterminate && !data.bSelected)
            clrCheckBk = dc.GetNearestColor(HLSAdjust(clrCheckBk, 0.0, 0.5, 0.5));
        dc.FillSolidRect(&rcCheck, clrCheckBk);
    }
    if (!bHasIcon)
        PaintMenuItemGlyph(dc, data, rcIcon);
    else
        PaintMenuItemPicture(dc, data, rcIcon);
    if (bMarked)
    {
        // A check mark or bullet is drawn only where there is no picture; a marked picture shows
        // its state through the background and frame, and through the marked flag passed to
        // PaintMenuItemPicture.
        if (!bHasIcon)
        {
            const int nZoom = GetGlyphZoom();
            // The mark starts 3 * zoom left of and above the box centre: a box at (32,3)-(48,19)
            // at zoom 1 gives (37,8).
            const CPoint ptMark(rcIcon.left + rcIcon.Width() / 2 - 3 * nZoom,
                                rcIcon.top + rcIcon.Height() / 2 - 3 * nZoom);
            const COLORREF clrMark = GetColor(CLR_MENUTEXT_NORMAL, pSrc, lp);
            if (data.bChecked)
                PaintCheckMark(dc, ptMark.x, ptMark.y, clrMark, nZoom);
            else
                PaintRadioBullet(dc, ptMark.x, ptMark.y, clrMark, nZoom);
        }
        // The frame is drawn after the glyph or picture, so neither covers it.
        dc.Draw3dRect(&rcCheck, clrFrame, clrFrame);
    }
}

void CExtPaintManagerXP::PaintMenuItemInplaceEdit(CDC& dc, PAINTMENUITEMDATA& data)
{
    // Only rows that have an in-place edit rectangle draw the editor.
    if (::IsRectEmpty(&data.rcInplaceEdit))
        return;
    const COLORREF clrFrame = GetColor(XPCLR_HILIGHT_BORDER, data.pSource, data.lParam);
    dc.FillSolidRect(&data.rcInplaceEdit, GetColor(COLOR_WINDOW, data.pSource, data.lParam));
    dc.Draw3dRect(&data.rcInplaceEdit, clrFrame, clrFrame);
    if (!data.strInplaceEdit.IsEmpty())
    {
        CRect rc(data.rcInplaceEdit);
        rc.DeflateRect(3, 1);
        const int nOldMode = dc.SetBkMode(TRANSPARENT);
        const COLORREF clrOld = dc.SetTextColor(GetColor(COLOR_WINDOWTEXT, data.pSource, data.lParam));
        CFont* pOldFont = dc.SelectObject(&ScaledFont(m_FontNormal));
        // DT_NOPREFIX shows '&' literally in the edited value, unlike the item text drawn with
        // mnemonics.
        dc.DrawText(data.strInplaceEdit, -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        dc.SelectObject(pOldFont);
        dc.SetTextColor(clrOld);
        dc.SetBkMode(nOldMode);
    }
}

void CExtPaintManagerXP::PaintMenuSeparator(CDC& dc, const RECT& rc, int nGutterWidth, bool bRarelyUsed,
                                            bool bNoBackground, CObject* pSource, LPARAM lParam)
{
    if (::IsRectEmpty(&rc))
        return;
    const bool bRtl = stat_IsMenuRtl(pSource);
    // bNoBackground spares only the icon column; the text pane is always filled.
    if (!bNoBackground)
    {
        const CRect rcIcon = stat_IconColumn(rc, nGutterWidth, bRtl);
        dc.FillSolidRect(&rcIcon, GetColor(bRarelyUsed ? (int)XPCLR_FACE_90 : (int)CLR_FACE_NORMAL, pSource, lParam));
    }
    CRect rcRest = stat_TextArea(rc, nGutterWidth, bRtl);
    dc.FillSolidRect(&rcRest, GetColor(XPCLR_PANE_BK, pSource, lParam));
    // The line starts 3 pixels away from the icon column, on the column's side.
    if (bRtl)
        rcRest.right -= 3;
    else
        rcRest.left += 3;
    if (rcRest.right <= rcRest.left)
        return;
    // The line lies one pixel above the middle: a separator from 0 to 9 puts it at y = 3.
    const int y = rc.top + (rc.bottom - rc.top) / 2 - 1;
    dc.FillSolidRect(rcRest.left, y, rcRest.Width(), 1, GetColor(XPCLR_SHADOW_70, pSource, lParam));
}

void CExtPaintManagerXP::PaintSeparatorLine(CDC& dc, const RECT& rc, bool bVertical, bool bNoBackground,
                                            CObject* pSource, LPARAM lParam)
{
    if (!bNoBackground && !::IsRectEmpty(&rc))
        dc.FillSolidRect(&rc, GetColor(CLR_FACE_NORMAL, pSource, lParam));
    const COLORREF clr = GetColor(XPCLR_SHADOW_70, pSource, lParam);
    // The line runs from one side to the other as the system draws lines
    // (the end pixel left out), one pixel shorter at each end.
    if (bVertical)
    {
        // For a vertical rectangle from top 2 to bottom 22, the line starts at y = 3 and is 18
        // pixels long; anything 2 pixels or shorter draws nothing.
        const int nLength = rc.bottom - rc.top - 2;
        if (nLength > 0)
            dc.FillSolidRect(rc.left + (rc.right - rc.left) / 2 - 1, rc.top + 1, 1, nLength, clr);
    }
    else
    {
        const int nLength = rc.right - rc.left - 2;
        if (nLength > 0)
            dc.FillSolidRect(rc.left + 1, rc.top + (rc.bottom - rc.top) / 2 - 1, nLength, 1, clr);
    }
}

void CExtPaintManagerXP::PaintMenuExpandButton(CDC& dc, const RECT& rc, bool bHover, bool /*bPushed*/,
                                               CObject* pSource, LPARAM lParam)
{
    if (::IsRectEmpty(&rc))
        return;
    int nGutter = 0;
    const CExtPopupMenuPaintQuery* pQuery = CExtPopupMenuPaintQuery::stat_FromSource(pSource);
    // Without a query, or when the query gives no answer, the gutter is 0, so no icon column is
    // painted.
    if (pQuery == NULL || !pQuery->PmQuery_GetLastItemIconColumn(nGutter))
        nGutter = 0;
    CRect r(rc);
    // The strip keeps 1 pixel clear on the left and right of the given rectangle.
    r.DeflateRect(1, 0);
    if (!bHover)
    {
        // When not hovered, the strip is painted as an item with empty texts, so its background
        // matches the rows above it.
        PAINTMENUITEMDATA data(pSource, r, rc, nGutter, "", "", NULL, false, false, false, false, false, false,
                               true);
        data.lParam = lParam;
        PaintMenuItem(dc, data);
    }
    else
        PaintMenuExpandButtonHot(dc, r, pSource, lParam);
    // After a hover, r has been moved by the pushed-content offset, so the chevron appears pressed
    // too.
    PaintMenuExpandGlyph(dc, r, pSource, lParam);
}

void CExtPaintManagerXP::PaintMenuItemGlyph(CDC& dc, PAINTMENUITEMDATA& data, const RECT& rcIcon)
{
    PaintSysCmdGlyph(dc, data.nSysCmd, rcIcon, data.bSelected, false, data.bEnabled);
}

void CExtPaintManagerXP::PaintMenuItemPicture(CDC& dc, PAINTMENUITEMDATA& data, const RECT& rcIcon)
{
    PaintIcon(dc, true, data.pIcon, rcIcon, data.bChecked || data.bRadio, data.bEnabled, data.bSelected, 4, false,
              NULL, NULL, NULL, data.clrIconMono);
}

// The hovered strip is a pressed flat button that shows its frame (disabled,
// so it never turns hot): the hot face in the highlight border.
void CExtPaintManagerXP::PaintMenuExpandButtonHot(CDC& dc, RECT& rc, CObject* pSource, LPARAM lParam)
{
    PAINTPUSHBUTTONDATA data(pSource, true, rc, "", NULL, true, false, true, false, false, true, false, false, 9);
    data.lParam = lParam;
    PaintPushButton(dc, data);
    // rc is taken by reference: the caller's rectangle is moved by the pushed offset for the glyph
    // it draws afterwards.
    const SIZE sizeOffset = GetPushedContentOffset();
    ::OffsetRect(&rc, sizeOffset.cx, sizeOffset.cy);
}

void CExtPaintManagerXP::PaintMenuExpandGlyph(CDC& dc, const RECT& rc, CObject* pSource, LPARAM lParam)
{
    const COLORREF colors[2] = {0, GetColor(CLR_MENUTEXT_NORMAL, pSource, lParam)};
    PaintGlyphCentered(dc, rc, GetGlyph(GLYPH_MENU_EXPAND), colors);
}

// A scroll area of a menu taller than its screen area: the menu's pane with
// an arrow; hovered while it can scroll, the framed highlight of a hot row.
void CExtPaintManagerXP::PaintMenuScrollArea(CDC& dc, const RECT& rc, bool bUp, bool bHover, bool bEnabled,
                                             CObject* pSource, LPARAM lParam)
{
    if (::IsRectEmpty(&rc))
        return;
    // A hovered area that cannot scroll keeps the plain frame fill.
    if (bHover && bEnabled)
    {
        dc.FillSolidRect(&rc, GetColor(CLR_FACE_ACTIVE, pSource, lParam));
        const COLORREF clrFrame = GetColor(XPCLR_HILIGHT_BORDER, pSource, lParam);
        dc.Draw3dRect(&rc, clrFrame, clrFrame);
    }
    else
        dc.FillSolidRect(&rc, GetMenuFrameFillColor(pSource, lParam));
    const COLORREF clrArrow = GetColor(bEnabled ? CLR_MENUTEXT_NORMAL : CLR_MENUTEXT_DISABLED, pSource, lParam);
    stat_PaintMenuScrollArrow(dc, rc, bUp, clrArrow);
}
