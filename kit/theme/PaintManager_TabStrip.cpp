// Tab strips: items, the strip's background, its buttons and the control
// frame. Office XP and the base theme share the drawing; the base theme gets
// its plainer look from its colour table, which answers the 3D face colour
// for Office XP's light face indices.
#include "PaintManagerXP.h"
#include "commands/CmdIcon.h"
#include "text/Mnemonic.h"
#include <algorithm>

namespace
{
// A one-pixel polyline in clr, drawn as the system draws lines: the last
// point is not drawn.
void stat_Line(CDC& dc, COLORREF clr, std::initializer_list<POINT> points)
{
    // When the pen cannot be created nothing is drawn, and the device context keeps its current
    // pen.
    HPEN hPen = ::CreatePen(PS_SOLID, 1, clr);
    if (hPen == NULL)
        return;
    const HGDIOBJ hOldPen = ::SelectObject(dc.GetSafeHdc(), hPen);
    // Needs at least one point: the first is dereferenced without a check. Every call in this file
    // passes two or three.
    const POINT* p = points.begin();
    ::MoveToEx(dc.GetSafeHdc(), p->x, p->y, NULL);
    // Each further point extends the line from the previous one, so the pen position runs along
    // the whole polyline.
    for (++p; p != points.end(); ++p)
        ::LineTo(dc.GetSafeHdc(), p->x, p->y);
    ::SelectObject(dc.GetSafeHdc(), hOldPen);
    ::DeleteObject(hPen);
}

// Builds a POINT inline, so a polyline can be written as a brace list of calls.
POINT stat_Pt(LONG x, LONG y)
{
    POINT pt = {x, y};
    return pt;
}
} // namespace

// Packs the arguments into a TAB_ITEM_PAINT_t and adds the item's enabled state, close glyph and
// prefix setting from the strip. It replaces every colour left at COLORREF(-1) with a theme
// colour, then hands the result to PaintTabItemResolved.
void CExtPaintManager::PaintTabItem(CDC& dc, const RECT& rcItemsArea, bool bTopLeft, bool bHorizontal,
                                    bool bSelected, bool bCenteredText, bool bGroupedMode, bool bInGroupActive,
                                    bool bInvertedVerticalText, const RECT& rcItem, int cxText, int cyText,
                                    CFont* pFont, const char* sText, CExtCmdIcon* pIcon, CObject* pSource,
                                    LPARAM nItemIndex, COLORREF clrText, COLORREF clrBack, COLORREF clrLight,
                                    COLORREF clrShadow, COLORREF clrSeparator)
{
    (void)rcItemsArea;
    // Value-initialised, so pCloseGlyph stays NULL unless the strip gives a non-empty glyph.
    // PaintTabItemResolved checks it for NULL before narrowing the caption and before painting the
    // glyph.
    TAB_ITEM_PAINT_t item = {};
    item.rcItem = rcItem;
    item.bTopLeft = bTopLeft;
    item.bHorizontal = bHorizontal;
    item.bSelected = bSelected;
    item.bCenteredText = bCenteredText;
    item.bGroupedMode = bGroupedMode;
    item.bInGroupActive = bInGroupActive;
    item.bInvertedVerticalText = bInvertedVerticalText;
    item.cxText = cxText;
    item.cyText = cyText;
    item.pFont = pFont;
    item.sText = sText;
    // Enabled unless a strip query is found, the index is valid and the item's style has
    // TAB_ITEM_DISABLED.
    item.bEnabled = true;
    item.bHidePrefix = false;
    item.nCloseState = 4;

    // The item, when the source is a tab strip and the index one of its
    // items; any other index means no item.
    bool bIconsHidden = false;
    CExtTabStripPaintQuery* pQuery = CExtTabStripPaintQuery::FromSource(pSource);
    if (pQuery != NULL)
    {
        bIconsHidden = pQuery->TabPaintAreIconsHidden();
        item.bHidePrefix = pQuery->TabPaintIsPrefixHidden();
        const int nIndex = (int)nItemIndex;
        // The index must be non-negative, must survive the cast to int unchanged, and must be
        // below the item count. With a 64-bit LPARAM of 0x100000000, the cast gives 0 but the
        // round trip fails, so no item is looked up.
        if (nItemIndex >= 0 && (LPARAM)nIndex == nItemIndex && nIndex < pQuery->TabPaintGetItemCount())
        {
            item.bEnabled = (pQuery->TabPaintGetItemStyle(nIndex) & CExtTabStripPaintQuery::TAB_ITEM_DISABLED) == 0;
            int nState = 4;
            RECT rcGlyph = {0, 0, 0, 0};
            // The query may write nState and rcGlyph. They are kept only when it returns a glyph
            // that is not empty.
            CExtCmdIcon* pClose = pQuery->TabPaintGetItemCloseGlyph(nIndex, nState, rcGlyph);
            if (pClose != NULL && !pClose->IsEmpty())
            {
                item.pCloseGlyph = pClose;
                item.nCloseState = nState;
                item.rcCloseGlyph = rcGlyph;
            }
        }
    }

    // Any colour argument equal to this value is looked up from the theme, with the item index as
    // lParam.
    const COLORREF clrNone = COLORREF(-1L);
    const LPARAM lp = nItemIndex;
    // An override wins. Otherwise a disabled item gets CLR_TEXT_DISABLED, a selected or grouped
    // item gets COLOR_BTNTEXT, and an unselected, ungrouped item gets COLOR_3DSHADOW.
    item.clrText = clrText != clrNone ? clrText
                   : !item.bEnabled   ? GetColor(CLR_TEXT_DISABLED, pSource, lp)
                                      : GetColor((bSelected || bGroupedMode) ? COLOR_BTNTEXT : COLOR_3DSHADOW,
                                                 pSource, lp);
    item.clrBack = clrBack != clrNone ? clrBack
                                      : GetColor(bGroupedMode ? (int)COLOR_3DFACE
                                                              : (int)CExtPaintManagerXP::XPCLR_FACE_LIGHT,
                                                 pSource, lp);
    // In grouped mode the light and shadow edges both resolve to COLOR_3DSHADOW, so the grouped
    // box gets a single-colour frame.
    item.clrLight = clrLight != clrNone ? clrLight
                                        : GetColor(bGroupedMode ? COLOR_3DSHADOW : COLOR_3DHILIGHT, pSource, lp);
    item.clrShadow = clrShadow != clrNone ? clrShadow
                                          : GetColor(bGroupedMode ? COLOR_3DSHADOW : COLOR_3DDKSHADOW, pSource, lp);
    item.clrSeparator = clrSeparator != clrNone ? clrSeparator : GetColor(COLOR_3DSHADOW, pSource, lp);
    // An empty icon, or one the strip hides, becomes NULL, so PaintTabItemResolved only has to
    // test for NULL.
    item.pIcon = (pIcon != NULL && !pIcon->IsEmpty() && !bIconsHidden) ? pIcon : NULL;
    PaintTabItemResolved(dc, item);
}

// Draws the body first: a framed box when grouped, a three-edged tab when selected, or just a
// separator line otherwise. Then it draws the icon, the caption and the close glyph, so later
// parts overlap earlier ones.
void CExtPaintManager::PaintTabItemResolved(CDC& dc, const TAB_ITEM_PAINT_t& item)
{
    // The right-side strip is the remaining case, vertical with bTopLeft false, and falls to the
    // last else of each chain.
    const bool bTop = item.bHorizontal && item.bTopLeft, bBottom = item.bHorizontal && !item.bTopLeft,
               bLeft = !item.bHorizontal && item.bTopLeft;
    CRect R(item.rcItem);

    // Item body.
    if (item.bGroupedMode)
    {
        // The box is grown along the strip's axis and across it. For example, an item of
        // (0,0,50,20) in a horizontal strip becomes (0,-2,51,22).
        CRect B(R);
        if (item.bHorizontal)
        {
            B.right++;
            B.InflateRect(0, 2);
        }
        else
        {
            B.bottom++;
            B.InflateRect(2, 0);
        }
        dc.FillSolidRect(&B, item.clrBack);
        dc.Draw3dRect(&B, item.clrLight, item.clrShadow);
    }
    else if (item.bSelected)
    {
        // A is widened by one pixel on the side away from the page, and one pixel toward the
        // neighbouring item. The edges are drawn on it and the fill is then shrunk inside them.
        CRect A(R);
        if (bTop)
            A.bottom++, A.left--;
        else if (bBottom)
            A.left--, A.top--;
        else if (bLeft)
            A.right++, A.top--;
        else
            A.left--, A.top--;
        // Three edges; the one facing the page stays open.
        if (bTop)
        {
            // Trace for R (10,0,60,20): A is (9,0,60,21). The light edge covers column 9 and row
            // 0, and the shadow covers column 59, rows 0 to 19. The fill (10,1,59,21) reaches row
            // 20, over the page's border line.
            stat_Line(dc, item.clrLight, {stat_Pt(A.left, A.bottom), stat_Pt(A.left, A.top), stat_Pt(A.right, A.top)});
            stat_Line(dc, item.clrShadow, {stat_Pt(A.right - 1, A.top), stat_Pt(A.right - 1, A.bottom - 1)});
            A.left++, A.top++, A.right--;
        }
        else if (bBottom)
        {
            stat_Line(dc, item.clrLight, {stat_Pt(A.left, A.top - 1), stat_Pt(A.left, A.bottom)});
            stat_Line(dc, item.clrShadow, {stat_Pt(A.left, A.bottom - 1), stat_Pt(A.right - 1, A.bottom - 1),
                                           stat_Pt(A.right - 1, A.top - 1)});
            A.left++, A.right--, A.bottom--;
        }
        else if (bLeft)
        {
            stat_Line(dc, item.clrLight, {stat_Pt(A.right - 1, A.top), stat_Pt(A.left, A.top), stat_Pt(A.left, A.bottom)});
            stat_Line(dc, item.clrShadow, {stat_Pt(A.left, A.bottom - 1), stat_Pt(A.right - 1, A.bottom - 1)});
            A.left++, A.top++, A.bottom--;
        }
        else
        {
            stat_Line(dc, item.clrLight, {stat_Pt(A.left, A.top), stat_Pt(A.right, A.top)});
            stat_Line(dc, item.clrShadow, {stat_Pt(A.right - 1, A.top), stat_Pt(A.right - 1, A.bottom - 1),
                                           stat_Pt(A.left, A.bottom - 1)});
            A.top++, A.right--, A.bottom--;
        }
        dc.FillSolidRect(&A, item.clrBack);
    }
    else if (item.bHorizontal)
        stat_Line(dc, item.clrSeparator, {stat_Pt(R.right - 1, R.top + 2), stat_Pt(R.right - 1, R.bottom - 2)});
    else
        stat_Line(dc, item.clrSeparator, {stat_Pt(R.left + 2, R.bottom - 1), stat_Pt(R.right - 2, R.bottom - 1)});

    // Content, caption and icon.
    CRect CR(R);
    // Icon and caption share the item less two pixels on each side.
    CR.DeflateRect(2, 2);
    SIZE sizeIcon = {0, 0};
    if (item.pIcon != NULL)
        sizeIcon = item.pIcon->GetSize();
    CRect T(CR);
    if (item.bHorizontal)
    {
        // The caption starts past the icon plus a 3-pixel gap. A 16-pixel icon moves T.left by 19.
        if (sizeIcon.cx >= 1)
            T.left += sizeIcon.cx + 3;
        // The caption stops where the close glyph begins, so the two do not overlap.
        if (item.pCloseGlyph != NULL && item.rcCloseGlyph.left <= T.right)
            T.right = item.rcCloseGlyph.left;
    }
    else
    {
        if (sizeIcon.cy >= 1)
            T.top += sizeIcon.cy + 3;
        if (item.pCloseGlyph != NULL)
            T.bottom = std::min(T.bottom, item.rcCloseGlyph.top);
        // A vertical caption's rectangle is widened by 6 pixels: on the left for inverted text, on
        // the right otherwise.
        if (item.bInvertedVerticalText)
            T.left -= 6;
        else
            T.right += 6;
    }
    // The caption is drawn only with a non-empty rectangle and a non-empty string. Without a
    // caption, the icon gets the alignment value 5 instead of 4, unless the item is grouped and
    // not the active one.
    const bool bShowText =
        T.Width() >= 1 && T.Height() >= 1 && item.sText != NULL && item.sText[0] != '\0';
    // The icon is skipped when the content is shorter than the icon along the strip's direction.
    if (item.pIcon != NULL && (item.bHorizontal ? CR.Width() >= sizeIcon.cx : CR.Height() >= sizeIcon.cy))
    {
        const UINT nAlign = (bShowText || (item.bGroupedMode && !item.bInGroupActive)) ? 4 : 5;
        // The icon is painted by the current paint manager from the holder, falling back to this
        // one when there is none.
        CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrent();
        if (pPM == NULL)
            pPM = this;
        pPM->PaintIcon(dc, item.bHorizontal, item.pIcon, CR, false, item.bEnabled, false, nAlign, false);
    }

    if (bShowText)
    {
        const COLORREF clrOldText = dc.SetTextColor(item.clrText);
        const int nOldBkMode = dc.SetBkMode(TRANSPARENT);
        // A font is selected only when one with a handle is given. Otherwise hOldFont stays NULL
        // and no font is restored afterwards.
        const HGDIOBJ hOldFont =
            item.pFont != NULL && item.pFont->GetSafeHandle() != NULL
                ? ::SelectObject(dc.GetSafeHdc(), item.pFont->GetSafeHandle())
                : NULL;
        if (item.bHorizontal)
        {
            UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
            // The caption is centred only when its measured width fits. An 80-pixel caption in a
            // 60-pixel rectangle stays left-aligned and ends in an ellipsis.
            if (item.bCenteredText)
            {
                CRect rcMeasure(0, 0, 0, 0);
                dc.DrawText(item.sText, -1, &rcMeasure, DT_CALCRECT | DT_SINGLELINE);
                if (T.Width() >= rcMeasure.Width())
                    nFormat |= DT_CENTER;
            }
            DrawMnemonicText(dc, item.sText, &T, nFormat, item.bHidePrefix);
        }
        else
        {
            // Every "&" is left out of the turned text; the first single one
            // marks the character drawn with a line beside it.
            CString strDrawn;
            // "&File" gives "File" with the mark at 0. "R&&D &Save" gives "RD Save" with the mark
            // at 3. A trailing "&" marks nothing.
            int nMnemonic = -1;
            for (const char* p = item.sText; *p != '\0'; p++)
            {
                if (*p != '&')
                    strDrawn += *p;
                else if (p[1] == '&')
                    p++;
                else if (p[1] != '\0' && nMnemonic < 0)
                    nMnemonic = strDrawn.GetLength();
            }
            // Turned text stays readable in a mirrored context (a strip of a
            // right-to-left window): it is drawn with the mirroring off, in
            // the rectangle the mirrored one covers on the device.
            const DWORD dwLayout = ::GetLayout(dc.GetSafeHdc());
            // A failed GetLayout counts as not mirrored.
            const bool bMirrored = dwLayout != GDI_ERROR && (dwLayout & LAYOUT_RTL) != 0;
            if (bMirrored)
            {
                // The rectangle goes to device coordinates while mirrored and comes back without
                // mirroring, so it covers the same pixels. Normalizing fixes the left and right
                // edges that the mapping swaps. Mirroring is turned back on only after the
                // underline.
                dc.LPtoDP(&T);
                ::SetLayout(dc.GetSafeHdc(), dwLayout & ~(DWORD)LAYOUT_RTL);
                dc.DPtoLP(&T);
                T.NormalizeRect();
            }
            // Shifts the caption across the strip by half the text height: to the right when
            // inverted, to the left otherwise.
            T.OffsetRect(item.bInvertedVerticalText ? item.cyText / 2 : -item.cyText / 2, 0);
            SIZE sizeText = {0, 0};
            // sizeText.cx is the caption's length along its run, which here is the vertical
            // extent.
            AfxGetTextExtentPoint32A(dc.GetSafeHdc(), strDrawn, strDrawn.GetLength(), &sizeText);
            const UINT nOldAlign = ::GetTextAlign(dc.GetSafeHdc());
            const CPoint ptCenter = T.CenterPoint();
            int x = ptCenter.x, yStart;
            if (item.bCenteredText)
            {
                ::SetTextAlign(dc.GetSafeHdc(), TA_BASELINE | TA_CENTER);
                AfxExtTextOutA(dc.GetSafeHdc(), x, ptCenter.y, ETO_CLIPPED, &T, strDrawn, strDrawn.GetLength(), NULL);
                // For a 60-pixel caption centred at y 100, downward text starts at 70. Inverted
                // text runs up from 130.
                yStart = item.bInvertedVerticalText ? ptCenter.y + sizeText.cx / 2 : ptCenter.y - sizeText.cx / 2;
            }
            else
            {
                ::SetTextAlign(dc.GetSafeHdc(), TA_BASELINE);
                // Uncentred downward text starts 4 pixels below the top. Inverted text starts at
                // the top plus the caller's cxText less 4, and runs up from there.
                yStart = item.bInvertedVerticalText ? T.top + item.cxText - 4 : T.top + 4;
                AfxExtTextOutA(dc.GetSafeHdc(), x, yStart, ETO_CLIPPED, &T, strDrawn, strDrawn.GetLength(), NULL);
            }
            ::SetTextAlign(dc.GetSafeHdc(), nOldAlign);
            // The underline is drawn only for a mark found inside the drawn text, and only when
            // prefixes are shown.
            if (nMnemonic >= 0 && nMnemonic < strDrawn.GetLength() && !item.bHidePrefix)
            {
                SIZE sizeBefore = {0, 0}, sizeWith = {0, 0};
                // The marked character spans from the width of the text before it to the width up
                // to its end. With widths 20 and 28 and yStart 70, downward text gets a line at
                // column x-2 over rows 90 to 97.
                AfxGetTextExtentPoint32A(dc.GetSafeHdc(), strDrawn, nMnemonic, &sizeBefore);
                // Up to the end of the marked character, however many bytes it takes.
                const int nMnemonicEnd = (int)(CExtMnemonic::NextChar((LPCSTR)strDrawn + nMnemonic) - (LPCSTR)strDrawn);
                AfxGetTextExtentPoint32A(dc.GetSafeHdc(), strDrawn, nMnemonicEnd, &sizeWith);
                // Just below the baseline: the characters' feet face left in
                // text that runs down, right in text that runs up.
                if (item.bInvertedVerticalText)
                    dc.FillSolidRect(x + 1, yStart - sizeWith.cx, 1, sizeWith.cx - sizeBefore.cx, item.clrText);
                else
                    dc.FillSolidRect(x - 2, yStart + sizeBefore.cx, 1, sizeWith.cx - sizeBefore.cx, item.clrText);
            }
            if (bMirrored)
                ::SetLayout(dc.GetSafeHdc(), dwLayout);
        }
        // Font, background mode and text colour are restored, so the device context leaves as it
        // came.
        if (hOldFont != NULL)
            ::SelectObject(dc.GetSafeHdc(), hOldFont);
        dc.SetBkMode(nOldBkMode);
        dc.SetTextColor(clrOldText);
    }

    // The close glyph is painted only where it meets the clip region, and last, so it lies over
    // the caption.
    if (item.pCloseGlyph != NULL && dc.RectVisible(&item.rcCloseGlyph))
    {
        const CRect rcGlyph(item.rcCloseGlyph);
        item.pCloseGlyph->Paint(this, dc.GetSafeHdc(), rcGlyph.left, rcGlyph.top, rcGlyph.Width(),
                                rcGlyph.Height(), item.nCloseState, 255);
    }
}

// Answers false for every source and parameter.
bool CExtPaintManager::IsTabStripBackgroundTransparent(CObject* pSource, LPARAM lParam)
{
    (void)pSource;
    (void)lParam;
    return false;
}

// Fills the client area with the pane background when the screen has more than 8 bits per pixel,
// and with the light face otherwise. Outside grouped mode it also fills the near-border area and
// draws a one-pixel edge line on it.
void CExtPaintManager::PaintTabClientArea(CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea,
                                          const RECT& rcTabNearBorderArea, int nOrientation, bool bGroupedMode,
                                          CObject* pSource, LPARAM lParam)
{
    (void)rcTabItemsArea;
    const bool bDeep = g_PaintManagerHolder.GetScreenBitsPerPixel() > 8;
    dc.FillSolidRect(&rcClient, GetColor(bDeep ? (int)CExtPaintManagerXP::XPCLR_PANE_BK
                                               : (int)CExtPaintManagerXP::XPCLR_FACE_LIGHT,
                                         pSource, lParam));
    if (bGroupedMode)
        return;
    const CRect rc(rcTabNearBorderArea);
    dc.FillSolidRect(&rc, GetColor(CExtPaintManagerXP::XPCLR_FACE_LIGHT, pSource, lParam));
    // With an empty area no line is drawn. A line drawn here would fall outside the area.
    if (rc.IsRectEmpty())
        return;
    const COLORREF clrLight = GetColor(COLOR_3DHILIGHT, pSource, lParam),
                   clrShadow = GetColor(COLOR_3DSHADOW, pSource, lParam);
    // Top and left get a highlight on their first row or column. Bottom and right get a shadow on
    // their last. Any other orientation value gets no line.
    switch (nOrientation)
    {
    case TAB_ORIENT_TOP:
        dc.FillSolidRect(rc.left, rc.top, rc.Width(), 1, clrLight);
        break;
    case TAB_ORIENT_BOTTOM:
        dc.FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, clrShadow);
        break;
    case TAB_ORIENT_LEFT:
        dc.FillSolidRect(rc.left, rc.top, 1, rc.Height(), clrLight);
        break;
    case TAB_ORIENT_RIGHT:
        dc.FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), clrShadow);
        break;
    default:
        break;
    }
}

namespace
{
// The help button's question mark is writing: a mirrored context (a strip
// of a right-to-left window) would show it turned round, so there it is
// drawn with its columns reversed, to be seen as it is. The other buttons'
// glyphs turn with the strip on purpose: in a right-to-left strip the
// button that scrolls towards the first items points to the right.
void stat_PaintGlyphUnmirrored(CDC& dc, const RECT& rc, const CExtPaintManager::PixelGlyph& glyph,
                               const COLORREF* pColors)
{
    CRect rcNormal(rc);
    rcNormal.NormalizeRect();
    const int cx = glyph.GetWidth(), cy = glyph.GetHeight();
    // A rectangle smaller than the glyph in either direction gets nothing.
    if (rcNormal.Width() < cx || rcNormal.Height() < cy)
        return;
    // Centred in the rectangle: a 9-pixel glyph in 16 pixels starts 3 pixels in.
    const int x = rcNormal.left + (rcNormal.Width() - cx) / 2, y = rcNormal.top + (rcNormal.Height() - cy) / 2;
    for (int nRow = 0; nRow < cy; nRow++)
        for (int nCol = 0; nCol < cx; nCol++)
        {
            // Index 0 is left unpainted, and any other index must have an entry in pColors. Column
            // 0 of a 9-wide glyph lands at x+8, and the mirrored context flips it back.
            const BYTE nIndex = glyph.GetIndex(nCol, nRow);
            if (nIndex != 0)
                dc.SetPixelV(x + cx - 1 - nCol, y + nRow, pColors[nIndex]);
        }
}
} // namespace

// Codes -4 and -5 give scroll glyphs that depend on orientation and enabled state. Codes -6 to -8
// ignore both, and -9 and -10 depend on orientation only. Any other code gives NULL.
const CExtPaintManager::PixelGlyph* CExtPaintManager::GetTabButtonGlyph(int nHitTest, bool bHorizontal,
                                                                         bool bEnabled)
{
    switch (nHitTest)
    {
    case -4:
        if (bEnabled)
            return &GetGlyph(bHorizontal ? GLYPH_TAB_SCROLL_LEFT : GLYPH_TAB_SCROLL_UP);
        return &GetGlyph(bHorizontal ? GLYPH_TAB_SCROLL_LEFT_DISABLED : GLYPH_TAB_SCROLL_UP_DISABLED);
    case -5:
        if (bEnabled)
            return &GetGlyph(bHorizontal ? GLYPH_TAB_SCROLL_RIGHT : GLYPH_TAB_SCROLL_DOWN);
        return &GetGlyph(bHorizontal ? GLYPH_TAB_SCROLL_RIGHT_DISABLED : GLYPH_TAB_SCROLL_DOWN_DISABLED);
    case -6:
        return &GetGlyph(GLYPH_SC_CONTEXTHELP);
    case -7:
        return &GetGlyph(GLYPH_SC_CLOSE);
    case -8:
        return &GetGlyph(GLYPH_TAB_LIST);
    case -9:
        return &GetGlyph(bHorizontal ? GLYPH_TAB_HOME_H : GLYPH_TAB_HOME_V);
    case -10:
        return &GetGlyph(bHorizontal ? GLYPH_TAB_END_H : GLYPH_TAB_END_V);
    default:
        return NULL;
    }
}

void CExtPaintManager::PaintTabButton(CDC& dc, const RECT& rcButton, int nHitTest, bool bTopLeft,
                                      bool bHorizontal, bool bEnabled, bool bHover, bool bPushed, bool bGroupedMode,
                                      CObject* pSource, LPARAM lParam, bool bNoFrame)
{
    (void)bTopLeft;
    (void)bGroupedMode;
    // Entry 0 is never read, because index 0 is not painted. Entry 1 is the glyph's ink, dimmed
    // when the button is disabled.
    const COLORREF colors[2] = {0, GetColor(bEnabled ? (int)COLOR_BTNTEXT : (int)CLR_TEXT_DISABLED, pSource, lParam)};
    COLORREF clrLight = GetColor(COLOR_3DHILIGHT, pSource, lParam),
             clrDark = GetColor(COLOR_3DDKSHADOW, pSource, lParam);
    // Swapping the colours turns the raised frame into a sunken one while the button is pushed.
    if (bPushed)
        std::swap(clrLight, clrDark);
    const PixelGlyph* pGlyph = GetTabButtonGlyph(nHitTest, bHorizontal, bEnabled);
    const DWORD dwLayout = ::GetLayout(dc.GetSafeHdc());
    // Only the help glyph in a mirrored context takes the unmirrored path. An unknown hit-test
    // code draws no glyph but can still get a frame.
    if (pGlyph != NULL && nHitTest == -6 && dwLayout != GDI_ERROR && (dwLayout & LAYOUT_RTL) != 0)
        stat_PaintGlyphUnmirrored(dc, rcButton, *pGlyph, colors);
    else if (pGlyph != NULL)
        PaintGlyphCentered(dc, rcButton, *pGlyph, colors);
    // The frame appears only on hover or push, and never when bNoFrame is set.
    if (!bNoFrame && (bHover || bPushed))
        dc.Draw3dRect(&rcButton, clrLight, clrDark);
}

// Sets nA to 4 and nB to 2. nC is set to 2 only when there is no strip query or the strip is not
// grouped; otherwise the caller's value stands.
void CExtPaintManager::GetTabItemSpacing(CObject* pTabWnd, int& nA, int& nB, int& nC)
{
    nA = 4;
    nB = 2;
    CExtTabStripPaintQuery* pQuery = CExtTabStripPaintQuery::FromSource(pTabWnd);
    if (pQuery == NULL || !pQuery->TabPaintIsGrouped())
        nC = 2;
}

// Leaves the measured size as the caller computed it.
void CExtPaintManager::OnTabItemMeasured(CObject* pTabWnd, int nItemIndex, CDC* pDC, SIZE& size)
{
    (void)pTabWnd;
    (void)nItemIndex;
    (void)pDC;
    (void)size;
}

// Returns false and leaves nOut unchanged.
bool CExtPaintManager::QueryTabButtonSpacing(int& nOut, int nOrientation, CObject* pTabWnd)
{
    (void)nOut;
    (void)nOrientation;
    (void)pTabWnd;
    return false;
}

// Leaves the close button rectangle unchanged.
void CExtPaintManager::AdjustTabItemCloseButtonRect(RECT& rcCloseButton, CObject* pTabWnd)
{
    (void)rcCloseButton;
    (void)pTabWnd;
}

void CExtPaintManager::PaintControlFrame(CDC& dc, const RECT& rc, CObject* pSource, LPARAM lParam)
{
    // A sunken frame: the shadow colour on the top and left, the highlight on the bottom and
    // right.
    dc.Draw3dRect(&rc, GetColor(CLR_SHADOW_4, pSource, lParam), GetColor(COLOR_3DHILIGHT, pSource, lParam));
}

void CExtPaintManagerXP::PaintControlFrame(CDC& dc, const RECT& rc, CObject* pSource, LPARAM lParam)
{
    // A flat frame: one colour on all four sides.
    const COLORREF clr = GetColor(CLR_SHADOW_4, pSource, lParam);
    dc.Draw3dRect(&rc, clr, clr);
}
