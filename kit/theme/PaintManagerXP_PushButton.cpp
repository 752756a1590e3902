// Office XP push buttons: flat faces in the blended highlight colours with
// a one-pixel frame, and a drop-down part that shares one pixel column (or
// row) with the main part.
#include "PaintManagerXP.h"

void CExtPaintManagerXP::PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data)
{
    // An empty area draws nothing and leaves data unchanged.
    if (::IsRectEmpty(&data.rcArea))
        return;
    // "Pressed" stays on a disabled button: a hovered expand button of a
    // collapsed menu is drawn as a pressed, disabled one.
    if (!data.bIsEnabled)
    {
        // These flags are cleared in the caller's data itself, so the caller sees them cleared
        // after the call.
        data.bShowFocus = false;
        data.bHot = false;
        data.bMixedState = false;
    }
    // The DC's text colour, background colour and background mode are saved here and restored at
    // the end.
    const COLORREF clrOldText = dc.GetTextColor(), clrOldBk = dc.GetBkColor();
    const int nOldBkMode = dc.SetBkMode(TRANSPARENT);
    CObject* pSrc = data.pSource;
    const LPARAM lp = data.lParam;
    const COLORREF clrNone = COLORREF(-1L);

    // Face colours of the main part and of the drop-down part.
    COLORREF clrMain, clrMenu;
    // An explicit face colour paints both parts and also forces the fills below, even when
    // bSkipFaceFill is set.
    if (data.clrFace != clrNone)
        clrMain = clrMenu = data.clrFace;
    else if (data.bHot || data.bPressed || data.bMixedState || data.bMenuPartPressed)
    {
        clrMain = clrMenu = GetColor(CLR_FACE_ACTIVE, pSrc, lp);
        if (data.bPressed || data.bMenuPartPressed)
        {
            // A pressed part becomes the half highlight when hot, or stays the active face
            // otherwise. The other part stays the active face.
            const COLORREF clr = GetColor(data.bHot ? (int)XPCLR_HILIGHT_50 : (int)CLR_FACE_ACTIVE, pSrc, lp);
            if (data.bMenuPartPressed)
                clrMenu = clr;
            else
                clrMain = clr;
        }
        // A pressed split button that is not hovered shows only its main part pressed; the menu
        // part returns to the normal face.
        if (data.bPressed && !data.bHot && data.bSplitMenu && !data.bMenuPartPressed)
            clrMenu = GetColor(CLR_FACE_NORMAL, pSrc, lp);
        // A mixed state that is neither hot nor pressed is shown paler than the active face.
        if (data.bMixedState && !data.bHot && !data.bPressed)
            clrMain = dc.GetNearestColor(HLSAdjust(clrMain, 0, 0.5, 0.5));
    }
    else
        clrMain = clrMenu = GetColor(data.bFlatLook ? CLR_FACE_NORMAL : COLOR_3DFACE, pSrc, lp);

    // A derived theme's gradient for the state, when it defines one.
    int nIdxFirst = -1, nIdxSecond = -1;
    if (data.clrFace == clrNone)
    {
        if (data.bHot && data.bPressed)
            nIdxFirst = m_nIdxClrBtnHovPresLeft, nIdxSecond = m_nIdxClrBtnHovPresRight;
        else if (data.bPressed)
            nIdxFirst = m_nIdxClrBtnPressedLeft, nIdxSecond = m_nIdxClrBtnPressedRight;
        else if (data.bHot)
            nIdxFirst = m_nIdxClrBtnHoverLeft, nIdxSecond = m_nIdxClrBtnHoverRight;
    }
    // A negative index means the theme defines no gradient for that state, and a solid fill is
    // used.
    const bool bGradient = nIdxFirst >= 0 && nIdxSecond >= 0;

    const COLORREF clrFrame =
        (data.bHot || data.bPressed || data.bMenuPartPressed || data.bFlatLook)
            ? GetColor(XPCLR_HILIGHT_BORDER, pSrc, lp)
            : GetColor(COLOR_3DSHADOW, pSrc, lp);
    // A plain drop-down button shows its arrow pressed whenever it is pressed; a split one does so
    // only when its menu part is pressed.
    const bool bMenuShownPressed = (data.bPressed && !data.bSplitMenu) || data.bMenuPartPressed;

    CRect rcMain(data.rcArea), rcContent, rcMenu;
    // The menu part is wide enough for the arrow at the glyph zoom.
    LayoutPushButtonMenuPart(data, m_pGlyphArrowDown->GetWidth() * GetGlyphZoom(),
                             m_pGlyphArrowRight->GetHeight() * GetGlyphZoom(), rcContent, rcMenu);
    if (data.bHasMenu)
    {
        if ((!data.bSkipFaceFill && (data.bHot || data.bMenuPartPressed)) || data.clrFace != clrNone)
            dc.FillSolidRect(&rcMenu, clrMenu);
        if (data.bSplitMenu)
        {
            // Only a split button narrows the main face to the content part; otherwise the main
            // face covers the whole area, under the menu part.
            rcMain = rcContent;
            const bool bFrame = bMenuShownPressed ? (!data.bFlatLook || data.bFrameAlways)
                                                  : (!data.bFlatLook || (data.bHot && data.bFrameAlways));
            if (bFrame)
                dc.Draw3dRect(&rcMenu, clrFrame, clrFrame);
        }
    }

    // The face is skipped only when bSkipFaceFill is set, with no mixed state and no explicit face
    // colour.
    if (!(data.bSkipFaceFill && !data.bMixedState && data.clrFace == clrNone))
    {
        if (bGradient)
        {
            const COLORREF clrFirst = GetColor(nIdxFirst, pSrc, lp), clrSecond = GetColor(nIdxSecond, pSrc, lp);
            if (data.bHorizontal)
                PaintGradientRect(dc, rcMain, clrSecond, clrFirst, true, 256); // first at the top
            else
                PaintGradientRect(dc, rcMain, clrFirst, clrSecond, false, 256); // first at the left
        }
        else
            dc.FillSolidRect(&rcMain, clrMain);
    }

    // Pressed or mixed buttons are framed unless flat; flat ones are framed only with
    // bFrameAlways. A hot, non-flat button also gets a frame around the whole area.
    if (data.bPressed || data.bMixedState || data.bMenuPartPressed)
    {
        if (!data.bFlatLook || data.bFrameAlways)
            dc.Draw3dRect(&rcMain, clrFrame, clrFrame);
    }
    else if (!data.bFlatLook)
    {
        dc.Draw3dRect(&rcMain, clrFrame, clrFrame);
        if (data.bHot)
            dc.Draw3dRect(&data.rcArea, clrFrame, clrFrame);
    }
    else if (data.bHot && data.bFrameAlways)
        dc.Draw3dRect(&rcMain, clrFrame, clrFrame);

    if (data.bHasMenu && !data.bHideMenuArrow)
    {
        CRect rcArrow(rcMenu);
        if (bMenuShownPressed)
        {
            const SIZE sizeOffset = GetPushedContentOffset();
            rcArrow.OffsetRect(sizeOffset.cx, sizeOffset.cy);
        }
        const int nIdxArrow = data.bIsEnabled ? m_nIdxClrTbbDropDownArrowEnabled : m_nIdxClrTbbDropDownArrowDisabled;
        COLORREF colors[2] = {0, 0};
        if (nIdxArrow >= 0)
            colors[1] = GetColor(nIdxArrow, pSrc, lp);
        else
            colors[1] = GetColor(data.bIsEnabled ? COLOR_BTNTEXT : COLOR_3DSHADOW, pSrc, lp);
        // In a right-to-left layout an even width becomes odd: a 12-pixel part becomes 13.
        if (data.bRtlLayout && (rcArrow.Width() % 2) == 0)
            rcArrow.right++;
        // A horizontal button gets the down arrow; otherwise it gets the right arrow.
        PaintGlyphCentered(dc, rcArrow, data.bHorizontal ? *m_pGlyphArrowDown : *m_pGlyphArrowRight, colors);
    }

    // The content is drawn over the main face's colour as the DC background.
    dc.SetBkColor(clrMain);
    PaintPushButtonContent(dc, rcContent, data);

    dc.SetBkMode(nOldBkMode);
    dc.SetBkColor(clrOldBk);
    dc.SetTextColor(clrOldText);
}
