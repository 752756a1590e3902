// Push buttons: the drawing request, the parts every theme shares (drop-down
// layout, icon, caption and focus rectangle) and the base theme's classic
// raised look. Office XP's look is in PaintManagerXP_PushButton.cpp.
#include "PaintManagerXP.h"
#include "commands/CmdIcon.h"
#include "text/Mnemonic.h"
#include "Bitmap.h"
#include <cstring>

// --- the request ----------------------------------------------------------------

CExtPaintManager::PAINTPUSHBUTTONDATA::PAINTPUSHBUTTONDATA()
    : PAINTPUSHBUTTONDATA(NULL, true, CRect(0, 0, 0, 0), "", NULL, false, false, false, false, true, false, false,
                          false, 0x01 | 0x08)
{
}

// A NULL caption becomes the empty string, so the painting code can read strText without a check.
CExtPaintManager::PAINTPUSHBUTTONDATA::PAINTPUSHBUTTONDATA(CObject* pSource_, bool bHorizontal_,
                                                           const RECT& rcArea_, const char* strText_,
                                                           CExtCmdIcon* pIcon_, bool bFlatLook_, bool bHot_,
                                                           bool bPressed_, bool bMixedState_, bool bIsEnabled_,
                                                           bool bFrameAlways_, bool bShowFocus_, bool bIsDefault_,
                                                           UINT nTextAlign_, HFONT hTextFont_, bool bHasMenu_,
                                                           UINT nSysGlyphCmd_, bool bSkipFaceFill_)
    : pSource(pSource_), lParam(0), rcArea(rcArea_), strText(strText_ != NULL ? strText_ : ""), pIcon(pIcon_),
      hTextFont(hTextFont_), nSysGlyphCmd(nSysGlyphCmd_), nTextAlign(nTextAlign_), nIconAlign(0x08),
      rcFrameWidths{0, 0, 0, 0}, rcIconGap{0, 0, 0, 0}, rcTextGap{0, 0, 0, 0},
      // Left unset, a request that never assigns it (the expand button of
      // a collapsed menu) would pick a focus area at random.
      nFocusArea(0), bHorizontal(bHorizontal_), bFlatLook(bFlatLook_), bHot(bHot_), bPressed(bPressed_),
      bCheckedState(false), bMixedState(bMixedState_), bIsEnabled(bIsEnabled_), bFrameAlways(bFrameAlways_),
      bShowFocus(bShowFocus_), bIsDefault(bIsDefault_), bHasMenu(bHasMenu_), bSkipFaceFill(bSkipFaceFill_),
      bSplitMenu(false), bHideMenuArrow(false), bMenuPartPressed(false), bMultiLine(false),
      clrTextDisabled(COLORREF(-1L)), clrTextNormal(COLORREF(-1L)), clrTextHot(COLORREF(-1L)),
      clrTextPressed(COLORREF(-1L)), clrIconMono(COLORREF(-1L)), clrFace(COLORREF(-1L)), nContentAlign(0),
      bRtlLayout(false), bRtlReading(false), bHidePrefix(false)
{
    // nContentAlign is derived from the text alignment: 0x01 gives 1, otherwise 0x02 gives 2, and
    // 0x08 adds 4. For example, the default 0x01 | 0x08 gives 5.
    if ((nTextAlign & 0x01) != 0)
        nContentAlign = 1;
    else if ((nTextAlign & 0x02) != 0)
        nContentAlign = 2;
    if ((nTextAlign & 0x08) != 0)
        nContentAlign |= 4;
}

// --- shared parts -----------------------------------------------------------------

bool CExtPaintManager::QueryPushButtonFont(HFONT& hFont, CObject* pSource, LPARAM lParam)
{
    (void)hFont;
    (void)pSource;
    (void)lParam;
    // The base theme supplies no font, leaves hFont as it was and returns false.
    return false;
}

// Without a menu, the content is the whole area and the menu part is empty.
void CExtPaintManager::LayoutPushButtonMenuPart(const PAINTPUSHBUTTONDATA& data, int cxArrow, int cyArrow,
                                                RECT& rcContent, RECT& rcMenu)
{
    rcContent = data.rcArea;
    ::SetRectEmpty(&rcMenu);
    if (!data.bHasMenu)
        return;
    rcMenu = data.rcArea;
    if (data.bHorizontal && data.bRtlLayout)
    {
        // For example, with an arrow 5 wide and an area from 0 to 80, the content starts at 11 and
        // the menu part ends at 12. The two share one column, so their edges meet on one line.
        rcContent.left += cxArrow + 6;
        rcMenu.right = rcContent.left + 1;
    }
    else if (data.bHorizontal)
    {
        // For example, with an arrow 5 wide and an area from 0 to 80, the content ends at 69 and
        // the menu part starts at 68, one column of overlap.
        rcContent.right -= cxArrow + 6;
        rcMenu.left = rcContent.right - 1;
    }
    else
    {
        // In a vertical button, the menu part sits at the bottom and takes the arrow's height
        // instead of its width.
        rcContent.bottom -= cyArrow + 6;
        rcMenu.top = rcContent.bottom - 1;
    }
}

void CExtPaintManager::PaintPushButtonContent(CDC& dc, const RECT& rcContentIn, PAINTPUSHBUTTONDATA& data)
{
    CRect rcContent(rcContentIn);
    // The frame widths come off before the icon is placed, so the icon and caption never overlap
    // the frame.
    rcContent.left += data.rcFrameWidths.left;
    rcContent.top += data.rcFrameWidths.top;
    rcContent.right -= data.rcFrameWidths.right;
    rcContent.bottom -= data.rcFrameWidths.bottom;
    CRect rcCaption(rcContent), rcFocus(rcContent);
    if (!rcContent.IsRectEmpty())
        PaintPushButtonIcon(dc, rcContent, rcCaption, rcFocus, data);
    const bool bHasText = data.strText != NULL && data.strText[0] != '\0';
    if (!rcCaption.IsRectEmpty() && bHasText)
        PaintPushButtonText(dc, rcCaption, data);
    // A focus rectangle is drawn for captioned buttons, or for icon-only ones when nFocusArea is
    // 1.
    if (data.bShowFocus && (bHasText || data.nFocusArea == 1) && !rcFocus.IsRectEmpty())
    {
        rcFocus.DeflateRect(2, 2);
        dc.DrawFocusRect(&rcFocus);
    }
}

void CExtPaintManager::PaintPushButtonIcon(CDC& dc, const RECT& rcContent, RECT& rcText, RECT& rcFocus,
                                           PAINTPUSHBUTTONDATA& data)
{
    // An empty area or content leaves rcText and rcFocus at their incoming values.
    if (::IsRectEmpty(&data.rcArea) || ::IsRectEmpty(&rcContent))
        return;
    if (data.pIcon == NULL || data.pIcon->IsEmpty())
    {
        // Without an icon, the caption-button glyph, if any, is centred over the whole content,
        // always in its non-hot colours, and the caption keeps the whole content.
        PaintSysCmdGlyph(dc, data.nSysGlyphCmd, rcContent, false, data.bPressed, data.bIsEnabled);
        return;
    }
    // PaintIcon writes the text room straight into rcText. The right-to-left shift applies only to
    // horizontal buttons.
    PaintIcon(dc, data.bHorizontal, data.pIcon, rcContent, data.bPressed, data.bIsEnabled, data.bHot,
              data.nIconAlign, data.bRtlLayout && data.bHorizontal, NULL, &rcText, &data.rcIconGap,
              data.clrIconMono);
    // With nFocusArea 0, the focus rectangle follows the text room; with any other value, it keeps
    // the whole content.
    if (data.nFocusArea == 0)
        rcFocus = rcText;
    // When the icon leaves no room for text, the text gaps are not applied.
    if (::IsRectEmpty(&rcText))
        return;
    const RECT& g = data.rcTextGap;
    if (data.bHorizontal)
    {
        rcText.left += g.left;
        rcText.top += g.top;
        rcText.right -= g.right;
        rcText.bottom -= g.bottom;
    }
    else
    {
        // The margins turn one step with the layout.
        rcText.left += g.top;
        rcText.top += g.right;
        rcText.right -= g.bottom;
        rcText.bottom -= g.left;
    }
}

// --- the check-box and radio glyph ---------------------------------------------------

namespace
{
// A side of at least nMin, near nSide, that leaves an even gap round a mark
// nMark wide, so the mark sits in the middle to the pixel.
int stat_SideAround(int nSide, int nMark, int nMin)
{
    // A side below nMin is raised to nMin, and an odd gap is made even by one pixel, shrinking
    // when that stays at or above nMin. For example, side 12 with a mark 7 wide and nMin 11 gives
    // an odd gap of 5, so the side becomes 11; side 13 keeps its gap of 6.
    if (nSide < nMin)
        nSide = nMin;
    if ((nSide - nMark) % 2 != 0)
        nSide += nSide - 1 >= nMin ? -1 : 1;
    return nSide;
}
} // namespace

bool CExtPaintManager::CreatePushButtonCheckIcon(CExtCmdIcon& icon, bool bRadio, bool bChecked, int cx, int cy,
                                                 CObject* pSource)
{
    // The icon is emptied first, so every failure path leaves it empty.
    icon.Empty();
    if (cx <= 0 || cy <= 0)
        return false;
    const COLORREF clrFrame = GetColor(COLOR_3DSHADOW, pSource), clrInside = GetColor(COLOR_WINDOW, pSource),
                   clrMark = GetColor(CLR_TEXT_NORMAL, pSource);
    // The colour made transparent is one the glyph does not use.
    COLORREF clrBack = RGB(255, 0, 255);
    // The background colour moves on to the next candidate only while the current one clashes with
    // a colour the glyph uses.
    for (COLORREF clrOther : {RGB(128, 255, 128), RGB(0, 255, 255)})
        if (clrBack == clrFrame || clrBack == clrInside || clrBack == clrMark)
            clrBack = clrOther;

    // The box as large as the system's 13-pixel check box at this scale,
    // the ring as its 12-pixel radio circle; the marks inside grow by whole
    // pixels (7 by 7 and 6 by 6 at zoom 1), with at least a pixel's gap.
    const int z = GetGlyphZoom();
    const int nMark = bRadio ? 6 * z : 7 * z;
    // For example, at zoom 2 the check mark is 14 pixels. If the scaled 13 is 26, the gap of 12 is
    // even and 26 stays, above the minimum of 18.
    int nSide = stat_SideAround(UiScale(bRadio ? 12 : 13, DPI_AXIS_AVERAGE), nMark, nMark + 4);
    const int nRoom = cx < cy ? cx : cy;
    // A cell too small for the usual side gets the largest fitting side with no minimum. For
    // example, a cell 10 wide with a mark 7 wide gives an odd gap of 3, so the side is 9.
    if (nSide > nRoom)
        nSide = stat_SideAround(nRoom, nMark, 0);
    // The box is centred in the cell, and an odd leftover rounds toward the top-left.
    const CRect rcGlyph(CPoint((cx - nSide) / 2, (cy - nSide) / 2), CSize(nSide, nSide));
    const int nMarkAt = (nSide - nMark) / 2;

    void* pvBits = NULL;
    // The icon is painted into a 32-bit DIB section of the full cell size.
    HBITMAP hBitmap = ExtCreateDibSection(cx, cy, true, &pvBits, 32);
    if (hBitmap == NULL)
        return false;
    {
        CDC dc;
        if (!dc.CreateCompatibleDC(NULL))
        {
            ::DeleteObject(hBitmap);
            return false;
        }
        // The original bitmap is selected back before the bitmap is handed to the icon.
        const HGDIOBJ hOld = dc.SelectObject((HGDIOBJ)hBitmap);
        dc.FillSolidRect(0, 0, cx, cy, clrBack);
        if (bRadio)
        {
            // The ring is an ellipse drawn with a one-pixel frame pen and filled with the inside
            // colour.
            CPen pen(PS_SOLID, 1, clrFrame);
            CBrush brush(clrInside);
            CPen* pOldPen = dc.SelectObject(&pen);
            CBrush* pOldBrush = dc.SelectObject(&brush);
            dc.Ellipse(&rcGlyph);
            dc.SelectObject(pOldBrush);
            dc.SelectObject(pOldPen);
            if (bChecked)
                PaintRadioBullet(dc, rcGlyph.left + nMarkAt, rcGlyph.top + nMarkAt, clrMark, z);
        }
        else
        {
            dc.FillSolidRect(&rcGlyph, clrFrame);
            CRect rcInside(rcGlyph);
            // Deflating by one leaves a one-pixel frame around the inside colour.
            rcInside.DeflateRect(1, 1);
            dc.FillSolidRect(&rcInside, clrInside);
            if (bChecked)
                PaintCheckMark(dc, rcGlyph.left + nMarkAt, rcGlyph.top + nMarkAt, clrMark, z);
        }
        dc.SelectObject(hOld);
        ::GdiFlush();
    }
    // clrBack becomes the icon's transparent colour, so only the box or ring and its mark remain
    // visible.
    return icon.AssignFromHBITMAP(hBitmap, clrBack, NULL, false);
}

// --- caption ----------------------------------------------------------------------

namespace
{
// A turned copy of a font for vertical captions, or NULL when the font is
// turned already (or cannot be read or copied).
HFONT stat_CreateTurnedFont(HFONT hFont)
{
    LOGFONT lf;
    // A font that cannot be read, or that already has an escapement, is not copied; the caller
    // then draws with the font as it is.
    if (::GetObject(hFont, sizeof(lf), &lf) != (int)sizeof(lf) || lf.lfEscapement != 0)
        return NULL;
    // Escapement and orientation are in tenths of a degree, so 2700 is 270 degrees, and the text
    // runs downward.
    lf.lfEscapement = 2700;
    lf.lfOrientation = 2700;
    return ::CreateFontIndirect(&lf);
}
} // namespace

int CExtPaintManager::DrawMnemonicText(CDC& dc, LPCSTR lpszText, LPRECT prc, UINT nFormat, bool bHidePrefix)
{
    // Hiding the underline needs work only when prefixes are processed and the text holds an
    // ampersand. Otherwise DrawText handles the text as given.
    if (!bHidePrefix || (nFormat & DT_NOPREFIX) != 0 || lpszText == NULL || ::strchr(lpszText, '&') == NULL)
        return dc.DrawText(lpszText, -1, prc, nFormat);
    const CString strPlain = CExtMnemonic::RemoveMarks(lpszText);
    // The marks are removed and DT_NOPREFIX is set, so the text is drawn with no underline.
    return dc.DrawText((LPCSTR)strPlain, strPlain.GetLength(), prc, nFormat | DT_NOPREFIX);
}

// Doubled ampersands become one literal '&', a lone trailing '&' is dropped, and only the first
// single mark sets nMnemonic. For example, "Sa&ve && Exit" gives "Save & Exit" with nMnemonic 2.
CString CExtPaintManager::StripMnemonic(LPCSTR lpszText, int& nMnemonic)
{
    CString str;
    nMnemonic = -1;
    if (lpszText == NULL)
        return str;
    for (const char* p = lpszText; *p != '\0'; p++)
    {
        if (*p != '&')
        {
            str += *p;
            continue;
        }
        if (p[1] == '&')
        {
            str += '&';
            p++;
            continue;
        }
        if (p[1] == '\0')
            break;
        if (nMnemonic < 0)
            nMnemonic = str.GetLength();
    }
    return str;
}

void CExtPaintManager::PaintPushButtonText(CDC& dc, RECT& rcText, PAINTPUSHBUTTONDATA& data)
{
    if (::IsRectEmpty(&data.rcArea) || ::IsRectEmpty(&rcText) || data.strText == NULL || data.strText[0] == '\0')
        return;
    const int nOldBkMode = dc.SetBkMode(TRANSPARENT);
    CRect rc(rcText);
    // The caption moves by the pushed offset when the button or its menu part is pressed.
    if (data.bPressed || data.bMenuPartPressed)
    {
        const SIZE sizeOffset = GetPushedContentOffset();
        rc.OffsetRect(sizeOffset.cx, sizeOffset.cy);
    }

    const COLORREF clrNone = COLORREF(-1L);
    const COLORREF clrNormal =
        data.clrTextNormal != clrNone ? data.clrTextNormal : GetColor(COLOR_BTNTEXT, data.pSource, data.lParam);
    COLORREF clrText = clrNormal;
    // Disabled wins over pressed, which wins over hot. The pressed and hot colours apply only when
    // the caller has set them; otherwise the normal colour stays.
    if (!data.bIsEnabled)
        clrText = data.clrTextDisabled != clrNone ? data.clrTextDisabled
                                                  : GetColor(CLR_TEXT_DISABLED, data.pSource, data.lParam);
    else if (data.bPressed && data.clrTextPressed != clrNone)
        clrText = data.clrTextPressed;
    else if (data.bHot && data.clrTextHot != clrNone)
        clrText = data.clrTextHot;
    const COLORREF clrOldText = dc.SetTextColor(clrText);

    HFONT hFont = data.hTextFont;
    HFONT hTurnedCopy = NULL;
    if (hFont != NULL)
    {
        // A caller's font is turned for vertical buttons. When the copy is not made, the caller's
        // font is used as it is.
        if (!data.bHorizontal)
        {
            hTurnedCopy = stat_CreateTurnedFont(hFont);
            if (hTurnedCopy != NULL)
                hFont = hTurnedCopy;
        }
    }
    else if (data.bHorizontal)
        hFont = (HFONT)ScaledFont(data.bIsDefault ? m_FontBold : m_FontNormal).GetSafeHandle();
    else
        hFont = (HFONT)ScaledFont(data.bIsDefault ? m_FontBoldVert : m_FontNormalVert).GetSafeHandle();
    // With no font at all, the DC's current font is kept.
    const HGDIOBJ hOldFont = hFont != NULL ? ::SelectObject(dc.GetSafeHdc(), hFont) : NULL;

    if (data.bHorizontal)
    {
        const UINT nLineFlags = data.bMultiLine ? DT_WORDBREAK : DT_SINGLELINE;
        // A multi-line caption is measured within the text width so it wraps. A single line is
        // measured in a rectangle of zero width that grows to fit.
        CRect rcMeasure(0, 0, data.bMultiLine ? rc.Width() : 0, 0);
        UINT nMeasureFlags = DT_CALCRECT | nLineFlags;
        if (data.bRtlLayout || data.bRtlReading)
            nMeasureFlags |= DT_RTLREADING;
        if (!data.bMultiLine && (nMeasureFlags & DT_RTLREADING) == 0 && ::strchr(data.strText, '&') == NULL)
        {
            // A single line without mnemonic marks measures as its extent,
            // which is what DT_CALCRECT would answer, at a fraction of the
            // cost.
            SIZE sizeText = {0, 0};
            AfxGetTextExtentPoint32A(dc.GetSafeHdc(), data.strText, (int)::strlen(data.strText), &sizeText);
            rcMeasure.SetRect(0, 0, sizeText.cx, sizeText.cy);
        }
        else
            dc.DrawText(data.strText, -1, &rcMeasure, nMeasureFlags);
        // The measured box is placed at the text room's corner and then aligned. For example, in a
        // room from 10 to 110, a caption 40 wide that is centred moves by (100 - 40) / 2 = 30 to
        // span 40 to 80.
        rcMeasure.OffsetRect(rc.left, rc.top);
        UINT nAlignFlags = 0;
        const int dx = rc.Width() - rcMeasure.Width(), dy = rc.Height() - rcMeasure.Height();
        // Bit 0x02 aligns right and 0x01 centres; otherwise the caption stays at the left.
        switch (data.nTextAlign & 0x03)
        {
        case 0x02:
            rcMeasure.OffsetRect(dx, 0);
            nAlignFlags |= DT_RIGHT;
            break;
        case 0x01:
            rcMeasure.OffsetRect(dx / 2, 0);
            nAlignFlags |= DT_CENTER;
            break;
        default:
            break;
        }
        // Bit 0x10 aligns to the bottom and 0x04 to the top; any other value, 0 included, centres
        // the caption vertically.
        switch (data.nTextAlign & 0x1C)
        {
        case 0x10:
            rcMeasure.OffsetRect(0, dy);
            nAlignFlags |= DT_BOTTOM;
            break;
        case 0x04:
            break;
        default:
            rcMeasure.OffsetRect(0, dy / 2);
            nAlignFlags |= DT_VCENTER;
            break;
        }
        DrawMnemonicText(dc, data.strText, &rcMeasure, nAlignFlags | nLineFlags, data.bHidePrefix);
    }
    else
    {
        // The turned text runs down from its starting point, the tops of its
        // characters facing right; it fills a box as wide as the text is
        // high and as high as the text is long.
        int nMnemonic = -1;
        // The mnemonic is stripped so the text can be drawn with DT_NOPREFIX, and its underline is
        // drawn by hand below.
        const CString strPlain = StripMnemonic(data.strText, nMnemonic);
        SIZE sizeText = {0, 0};
        AfxGetTextExtentPoint32A(dc.GetSafeHdc(), (LPCSTR)strPlain, strPlain.GetLength(), &sizeText);
        CRect rcBox(rc.left, rc.top, rc.left + sizeText.cy, rc.top + sizeText.cx);
        const int dx = rc.Width() - rcBox.Width(), dy = rc.Height() - rcBox.Height();
        // The horizontal alignment bits move the box along the text's run, which here is vertical.
        switch (data.nTextAlign & 0x03)
        {
        case 0x02:
            rcBox.OffsetRect(0, dy);
            break;
        case 0x01:
            rcBox.OffsetRect(0, dy / 2);
            break;
        default:
            break;
        }
        // The vertical alignment bits move the box across the run: 0x04 puts it at the right,
        // where the tops of the characters face, and any other value except 0x10 centres it.
        switch (data.nTextAlign & 0x1C)
        {
        case 0x10: // the caption's bottom is on the left
            break;
        case 0x04:
            rcBox.OffsetRect(dx, 0);
            break;
        default:
            rcBox.OffsetRect(dx / 2, 0);
            break;
        }
        rcBox.OffsetRect(1, 0);
        // Drawing starts at the box's top-right corner. DT_NOCLIP lets the turned characters,
        // which extend to the left of that point, appear inside the box.
        CRect rcDraw(rcBox.right, rcBox.top, rcBox.right + rcBox.Height(), rcBox.top + rcBox.Width());
        dc.DrawText((LPCSTR)strPlain, strPlain.GetLength(), &rcDraw, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
        // The underline is drawn only when a mark was found inside the stripped text and prefixes
        // are not hidden.
        if (nMnemonic >= 0 && nMnemonic < strPlain.GetLength() && !data.bHidePrefix)
        {
            SIZE sizeBefore = {0, 0}, sizeWith = {0, 0};
            // The extents up to and through the marked character give the underline's start and
            // its length along the run.
            AfxGetTextExtentPoint32A(dc.GetSafeHdc(), (LPCSTR)strPlain, nMnemonic, &sizeBefore);
            // Up to the end of the marked character, however many bytes it takes.
            const int nMnemonicEnd = (int)(CExtMnemonic::NextChar((LPCSTR)strPlain + nMnemonic) - (LPCSTR)strPlain);
            AfxGetTextExtentPoint32A(dc.GetSafeHdc(), (LPCSTR)strPlain, nMnemonicEnd, &sizeWith);
            TEXTMETRIC tm;
            if (!::GetTextMetrics(dc.GetSafeHdc(), &tm))
                tm.tmAscent = sizeText.cy * 3 / 4;
            // One pixel below the baseline, which runs down the box at the
            // ascent's distance from its right edge.
            dc.FillSolidRect(rcBox.right - tm.tmAscent - 2, rcBox.top + sizeBefore.cx, 1,
                             sizeWith.cx - sizeBefore.cx, clrText);
        }
    }

    // The old font is selected back before the turned copy is deleted, so the copy is never
    // deleted while it is still selected.
    if (hOldFont != NULL)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
    // The turned copy is made for this paint only.
    if (hTurnedCopy != NULL)
        ::DeleteObject(hTurnedCopy);
    dc.SetTextColor(clrOldText);
    dc.SetBkMode(nOldBkMode);
}

// --- the base theme's look ----------------------------------------------------------

// Classic raised buttons: a two-pixel 3D edge, sunken while pressed, shown on
// flat buttons only when hot or pressed; the content moves down and right by
// the pushed offset while pressed.
void CExtPaintManager::PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data)
{
    if (::IsRectEmpty(&data.rcArea))
        return;
    // The caller's request is changed, so a disabled button never shows focus, a hot state or a
    // mixed state.
    if (!data.bIsEnabled)
    {
        data.bShowFocus = false;
        data.bHot = false;
        data.bMixedState = false;
    }
    const COLORREF clrOldText = dc.GetTextColor(), clrOldBk = dc.GetBkColor();
    const int nOldBkMode = dc.SetBkMode(TRANSPARENT);
    CObject* pSrc = data.pSource;
    const LPARAM lp = data.lParam;

    // A horizontal button gets the down arrow, a vertical one the right arrow.
    const PixelGlyph& arrow = GetGlyph(data.bHorizontal ? GLYPH_ARROW_DOWN : GLYPH_ARROW_RIGHT);
    CRect rcContent, rcMenu;
    // The menu part is wide enough for the arrow at the glyph zoom.
    LayoutPushButtonMenuPart(data, GetGlyph(GLYPH_ARROW_DOWN).GetWidth() * GetGlyphZoom(),
                             GetGlyph(GLYPH_ARROW_RIGHT).GetHeight() * GetGlyphZoom(), rcContent, rcMenu);
    const COLORREF clrFace = data.clrFace != COLORREF(-1L)
                                 ? data.clrFace
                                 : GetColor(data.bFlatLook ? CLR_FACE_NORMAL : COLOR_3DFACE, pSrc, lp);
    // bSkipFaceFill is ignored when the caller supplies its own face colour.
    if (!data.bSkipFaceFill || data.clrFace != COLORREF(-1L))
        dc.FillSolidRect(&data.rcArea, clrFace);

    // A mixed state is drawn with the same sunken edge as a press.
    const bool bPressedLook = data.bPressed || data.bMixedState;
    // The menu part looks pressed when the whole button is pressed without a split menu, or when
    // the menu part itself is pressed.
    const bool bMenuPressedLook = (data.bPressed && !data.bSplitMenu) || data.bMenuPartPressed;
    auto edge = [&](const CRect& rc, bool bSunken) {
        // A flat button that is neither hot nor sunken gets no edge at all.
        if (data.bFlatLook && !data.bHot && !bSunken)
            return;
        const COLORREF clrLight = GetColor(COLOR_3DHILIGHT, pSrc, lp), clrDark = GetColor(COLOR_3DSHADOW, pSrc, lp);
        if (bSunken)
            dc.Draw3dRect(&rc, clrDark, clrLight);
        else
            dc.Draw3dRect(&rc, clrLight, data.bFlatLook ? clrDark : GetColor(COLOR_3DDKSHADOW, pSrc, lp));
    };
    // Without a split, a single edge frames the whole area; with one, the content and the menu
    // part each get their own edge.
    edge(rcMenu.IsRectEmpty() || !data.bSplitMenu ? CRect(data.rcArea) : rcContent, bPressedLook);
    if (!rcMenu.IsRectEmpty())
    {
        if (data.bSplitMenu)
            edge(rcMenu, bMenuPressedLook);
        CRect rcArrow(rcMenu);
        // The arrow takes the pushed offset whenever the menu part looks pressed.
        if (bMenuPressedLook)
        {
            const SIZE sizeOffset = GetPushedContentOffset();
            rcArrow.OffsetRect(sizeOffset.cx, sizeOffset.cy);
        }
        if (!data.bHideMenuArrow)
        {
            // The arrow uses the text colour when the button is enabled and the shadow colour when
            // it is disabled.
            const COLORREF colors[2] = {0, GetColor(data.bIsEnabled ? COLOR_BTNTEXT : COLOR_3DSHADOW, pSrc, lp)};
            PaintGlyphCentered(dc, rcArrow, arrow, colors);
        }
    }

    // The icon and the caption move by the pushed offset themselves.
    dc.SetBkColor(clrFace);
    // The content draws on the face colour set as background just above.
    PaintPushButtonContent(dc, rcContent, data);

    dc.SetBkMode(nOldBkMode);
    dc.SetBkColor(clrOldBk);
    dc.SetTextColor(clrOldText);
}
