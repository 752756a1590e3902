// CExtButton: the drawing request, the looks it asks the theme for, the
// setters and the tooltips.
#include "controls/ExtButton.h"
#include "theme/MemoryDC.h"
#include "theme/PaintManager.h"
#include "dpi/Dpi.h"
#include "menus/PopupMenuTipWnd.h"

// --- what the theme is told ----------------------------------------------------------

void CExtButton::GetButtonText(CString& sText) const
{
    // The text is cleared first so every early return leaves an empty caption. With
    // m_bIconSuppressesText set and an icon present, the caption stays empty, and so does the
    // accessible name built from it.
    sText.Empty();
    if (m_hWnd == NULL || !::IsWindow(m_hWnd))
        return;
    if (m_bIconSuppressesText && !m_icon.IsEmpty())
        return;
    GetWindowText(sText);
}

HFONT CExtButton::GetButtonFont() const
{
    HFONT hFont = NULL;
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
    {
        // Looks for a font in order: the button's own WM_GETFONT, the parent's, DEFAULT_GUI_FONT,
        // then SYSTEM_FONT. No handle here is created by this method, so callers must not delete
        // it; DrawButton makes its own copy instead.
        hFont = (HFONT)::SendMessageA(m_hWnd, WM_GETFONT, 0, 0);
        HWND hWndParent = ::GetParent(m_hWnd);
        if (hFont == NULL && hWndParent != NULL)
            hFont = (HFONT)::SendMessageA(hWndParent, WM_GETFONT, 0, 0);
    }
    if (hFont == NULL)
        hFont = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    if (hFont == NULL)
        hFont = (HFONT)::GetStockObject(SYSTEM_FONT);
    return hFont;
}

void CExtButton::GetBorderSizes(RECT& rc) const
{
    ::SetRect(&rc, 1, 1, 1, 1);
}

int CExtButton::GetTextAlignment() const
{
    const DWORD dwStyle = m_hWnd != NULL ? (DWORD)::GetWindowLongPtrA(m_hWnd, GWL_STYLE) : 0;
    // The horizontal part starts at 1, which covers BS_CENTER and no alignment style; BS_LEFT
    // gives 0 and BS_RIGHT gives 2. The vertical part adds 0x04 for top, 0x10 for bottom, else
    // 0x08. For example, BS_RIGHT|BS_TOP gives 2|0x04 = 0x06.
    int nAlign = 1;
    if ((dwStyle & BS_CENTER) == BS_RIGHT)
        nAlign = 2;
    else if ((dwStyle & BS_CENTER) == BS_LEFT)
        nAlign = 0;
    if ((dwStyle & BS_VCENTER) == BS_BOTTOM)
        nAlign |= 0x10;
    else if ((dwStyle & BS_VCENTER) == BS_TOP)
        nAlign |= 0x04;
    else
        nAlign |= 0x08;
    return nAlign;
}

int CExtButton::GetIconAlignment() const
{
    // A non-negative m_nIconAlignment always wins. Otherwise an icon-only button (empty text) gets
    // 9 and one with text gets 8.
    if (m_nIconAlignment >= 0)
        return m_nIconAlignment;
    CString sText;
    GetButtonText(sText);
    return sText.IsEmpty() ? 9 : 8;
}

void CExtButton::GetTextMargins(RECT& rc) const
{
    rc = m_rcTextMargins;
}

void CExtButton::GetIconMargins(RECT& rc) const
{
    rc = m_rcIconMargins;
}

int CExtButton::GetMultiLineTipWidth() const
{
    // Used by SetTooltipText as the maximum tip width when the tip text contains a '\r'.
    return 250;
}

// --- painting ----------------------------------------------------------------------------

void CExtButton::PaintButtonTo(CDC* pDC, bool bSkipBackground, bool bAllowRtl)
{
    if (pDC == NULL || pDC->GetSafeHdc() == NULL || m_hWnd == NULL)
        return;
    // When the animation client paints a frame, that frame stands for the button and nothing more
    // is drawn.
    if (CExtAnimationClient::PaintFrame(*pDC))
        return;
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    CExtMemoryDC dc(pDC, &rcClient);
    DrawButton(&dc, bSkipBackground, bAllowRtl);
}

void CExtButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct == NULL || lpDrawItemStruct->hDC == NULL)
        return;
    // The owner-draw path always paints the background and allows right-to-left layout.
    PaintButtonTo(CDC::FromHandle(lpDrawItemStruct->hDC), false, true);
}

void CExtButton::OnBeforeCapture(CDC* pDC, const RECT&, bool, int)
{
    // Draws straight into the capture DC, without the animation check or the memory DC of
    // PaintButtonTo, so the capture shows the button's current look.
    if (pDC != NULL)
        DrawButton(pDC, false, true);
}

void CExtButton::DrawButton(CDC* pDC, bool bSkipBackground, bool bAllowRtl)
{
    if (pDC == NULL || pDC->GetSafeHdc() == NULL || m_hWnd == NULL)
        return;
    CExtPaintManager* pPM = PmBridge_GetPM();
    if (pPM == NULL)
        return;
    const CExtDpiScope dpiScope(m_hWnd);
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    CString sText;
    GetButtonText(sText);
    const DWORD dwStyle = (DWORD)::GetWindowLongPtrA(m_hWnd, GWL_STYLE);
    // The focus mark needs three things: the keyboard focus, the draw-focus state flag, and a UI
    // state that does not hide focus cues.
    bool bFocus = ::GetFocus() == m_hWnd && (m_dwButtonState & BS_STATE_DRAW_FOCUS) != 0 &&
                  (m_dwUiState & UISF_HIDEFOCUS) == 0;
    // The default look comes from m_bDefaultAtAttach, not from the current window style.
    const bool bDefault = m_bDefaultAtAttach;
    bool bPushed = (m_dwButtonState & BS_STATE_PUSHED) != 0;
    const bool bEnabled = IsButtonEnabled();
    bool bFlat = (dwStyle & BS_FLAT) != 0;
    // Hover is ignored while a popup menu is tracking, so the button does not look hot while its
    // menu is open.
    const bool bHover = (m_dwButtonState & BS_STATE_HOVER) != 0 && !IsPopupMenuTracking();
    bool bChecked = false;

    // Check boxes and radio buttons show the theme's glyph of their state
    // (a box or a ring, marked while checked) as their icon unless they have
    // an icon of their own.
    CExtCmdIcon iconState;
    CExtCmdIcon* pIcon = &m_icon;
    if (IsCheckType() || m_nButtonType == BS_RADIOBUTTON)
    {
        // Any non-zero answer, including indeterminate, counts as checked here.
        bChecked = ::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0) != 0;
        if ((dwStyle & BS_PUSHLIKE) != 0)
        {
            if (bChecked)
                bPushed = true;
        }
        else
        {
            // A check box or radio button that is not push-like gets no focus mark and is always
            // drawn flat.
            bFocus = false;
            bFlat = true;
            if (m_icon.IsEmpty())
            {
                const bool bRadio = m_nButtonType == BS_RADIOBUTTON || m_nButtonType == BS_AUTORADIOBUTTON;
                const int cx = pPM->UiScale(16, CExtPaintManager::DPI_AXIS_X);
                const int cy = pPM->UiScale(16, CExtPaintManager::DPI_AXIS_Y);
                pPM->CreatePushButtonCheckIcon(iconState, bRadio, bChecked, cx, cy, this);
                // iconState is local, so the generated glyph lives only for this paint, and pIcon
                // must not outlive DrawButton.
                pIcon = &iconState;
            }
            else if (bChecked)
                bPushed = true;
        }
    }

    bool bTransparent = false;
    if (!bSkipBackground)
    {
        COLORREF clrFill = m_clrBackground;
        bool bFill = true;
        // The inherited background is used only when the button is neither hot nor pushed and no
        // background colour is set. If PaintInheritedBackground fails, the code falls back to a
        // solid fill.
        if (!bHover && !bPushed && pPM->IsInheritedBackgroundEnabledFor(this) && m_clrBackground == COLORREF(-1L))
        {
            if (pPM->PaintInheritedBackground(true, *pDC, this))
            {
                bTransparent = true;
                bFill = false;
            }
        }
        if (bFill)
        {
            // COLORREF(-1) means no colour has been set; the theme's face colour is used instead.
            if (clrFill == COLORREF(-1L))
                clrFill = pPM->GetColor(CExtPaintManager::CLR_FACE_NORMAL, this);
            pDC->FillSolidRect(&rcClient, clrFill);
        }
    }

    // The caption font: the theme's, else a copy of the button's own font,
    // bold for the default look. The copy lives for this paint only.
    HFONT hFont = NULL;
    HFONT hFontMade = NULL;
    // If the theme offers no font, a copy of GetButtonFont is made, bold for the default look. If
    // GetObjectA fails, hFont stays NULL and the theme receives NULL.
    if (!pPM->QueryPushButtonFont(hFont, this) || hFont == NULL)
    {
        LOGFONTA lf = {};
        if (::GetObjectA(GetButtonFont(), sizeof(lf), &lf) != 0)
        {
            if (bDefault && lf.lfWeight < FW_BOLD)
                lf.lfWeight = FW_BOLD;
            hFontMade = ::CreateFontIndirectA(&lf);
        }
        hFont = hFontMade;
    }

    CExtPaintManager::PAINTPUSHBUTTONDATA data(this, true, rcClient, (LPCSTR)sText, pIcon, bFlat, bHover, bPushed,
                                               false, bEnabled, (m_dwButtonState & BS_STATE_DRAW_BORDER) != 0,
                                               bFocus, bDefault, (UINT)GetTextAlignment(), hFont,
                                               HasDropDownMenu(), 0, bTransparent);
    data.lParam = 0;
    GetBorderSizes(data.rcFrameWidths);
    data.nIconAlign = (UINT)GetIconAlignment();
    GetIconMargins(data.rcIconGap);
    GetTextMargins(data.rcTextGap);
    data.nFocusArea = m_nFocusRectMode;
    data.bSplitMenu = (m_dwButtonState & BS_STATE_SPLIT) != 0;
    // When the drop-down part of a split button is pressed, only the menu part is shown pressed
    // and the main part is drawn released.
    if (data.bSplitMenu && m_nPressedPart == PART_DROPDOWN)
    {
        data.bMenuPartPressed = true;
        data.bPressed = false;
    }
    data.bCheckedState = bChecked;
    data.clrFace = m_clrBackground;
    data.clrTextDisabled = m_clrTextDisabled;
    data.clrTextNormal = m_clrTextNormal;
    data.clrTextHot = m_clrTextHover;
    data.clrTextPressed = m_clrTextPressed;
    // A right-to-left button has its drop-down part on the left as seen.
    // A device context of a mirrored window already turns the picture round
    // (its logical right is the left on the screen), so the request asks the
    // theme to put the part on the left only when the context does not
    // mirror; the caption is measured right to left either way.
    const bool bRtlWindow = bAllowRtl && (::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    const DWORD dwLayout = ::GetLayout(pDC->GetSafeHdc());
    const bool bMirroredDC = dwLayout != GDI_ERROR && (dwLayout & LAYOUT_RTL) != 0;
    // Traced cases: a right-to-left window on a mirrored DC gives layout false and reading true.
    // The same window on a plain DC gives layout true and reading false. A window that is not
    // right-to-left, or bAllowRtl false, gives both false. GDI_ERROR counts as not mirrored.
    data.bRtlLayout = bRtlWindow && !bMirroredDC;
    data.bRtlReading = bRtlWindow && bMirroredDC;
    data.bMultiLine = (dwStyle & BS_MULTILINE) != 0;
    data.bHidePrefix = (m_dwUiState & UISF_HIDEACCEL) != 0;
    pPM->PaintPushButton(*pDC, data);

    // Only the copy made above is deleted, after PaintPushButton is done with it; a font supplied
    // by the theme is never deleted here.
    if (hFontMade != NULL)
        ::DeleteObject(hFontMade);
}

// --- setters --------------------------------------------------------------------------------

void CExtButton::SetBackgroundColor(COLORREF clr)
{
    m_clrBackground = clr;
    // Each setter stores the value and repaints. Passing COLORREF(-1) here returns the button to
    // the theme's or the inherited background, as DrawButton treats -1 as unset.
    InvalidateButton();
}

void CExtButton::SetTextColorDisabled(COLORREF clr)
{
    m_clrTextDisabled = clr;
    InvalidateButton();
}

void CExtButton::SetTextColorNormal(COLORREF clr)
{
    m_clrTextNormal = clr;
    InvalidateButton();
}

void CExtButton::SetTextColorHover(COLORREF clr)
{
    m_clrTextHover = clr;
    InvalidateButton();
}

void CExtButton::SetTextColorPressed(COLORREF clr)
{
    m_clrTextPressed = clr;
    InvalidateButton();
}

void CExtButton::SetIcon(HICON hIconNormal, HICON hIconHover, HICON hIconPressed, HICON hIconDisabled)
{
    // The icon is emptied first, so a NULL normal icon clears it even when other forms are given;
    // those handles are still destroyed below.
    m_icon.Empty();
    if (hIconNormal != NULL)
    {
        m_icon.AssignFromHICON(hIconNormal, true);
        // Own state pictures for the forms given (a copy each).
        struct
        {
            HICON hIcon;
            // A pointer to member lets one loop fill m_bmpHot, m_bmpPressed and m_bmpDisabled.
            CExtBitmap CExtCmdIcon::*pBitmap;
            DWORD dwFlag;
        } forms[] = {{hIconHover, &CExtCmdIcon::m_bmpHot, CExtCmdIcon::CMDICONF_OWN_HOT},
                     {hIconPressed, &CExtCmdIcon::m_bmpPressed, CExtCmdIcon::CMDICONF_OWN_PRESSED},
                     {hIconDisabled, &CExtCmdIcon::m_bmpDisabled, CExtCmdIcon::CMDICONF_OWN_DISABLED}};
        for (const auto& form : forms)
        {
            if (form.hIcon == NULL)
                continue;
            CExtCmdIcon iconForm;
            iconForm.AssignFromHICON(form.hIcon, true);
            if (iconForm.IsEmpty())
                continue;
            // Only the normal bitmap of each form is taken, and the flag records that this state
            // has its own picture. A form that yields an empty icon is skipped and sets no flag.
            m_icon.*form.pBitmap = iconForm.m_bmpNormal;
            m_icon.m_dwFlags |= form.dwFlag;
        }
        // Called once, after all forms are in place.
        m_icon.OnIconChanged();
    }
    // The handles were given to the button: each distinct one is destroyed
    // once, however many forms it stood for.
    HICON arrGiven[4] = {hIconNormal, hIconHover, hIconPressed, hIconDisabled};
    // Example: with normal A, hover A, pressed B and disabled NULL, A is destroyed at i=0, skipped
    // at i=1 as already seen, B is destroyed at i=2, and NULL is skipped, giving two DestroyIcon
    // calls. Callers must not use or destroy these handles after the call.
    for (int i = 0; i < 4; ++i)
    {
        if (arrGiven[i] == NULL)
            continue;
        bool bSeen = false;
        for (int j = 0; j < i && !bSeen; ++j)
            bSeen = arrGiven[j] == arrGiven[i];
        if (!bSeen)
            ::DestroyIcon(arrGiven[i]);
    }
    InvalidateButton();
}

// --- tooltips --------------------------------------------------------------------------------

CExtPopupMenuTipWnd* CExtButton::GetSharedTipWindow()
{
    // A non-zero m_nTooltipKind selects the shared screen-tip window. Zero means the button uses
    // its own tooltip control, and NULL is returned.
    return m_nTooltipKind != 0 ? &CExtPopupMenuTipWnd::GetShared() : NULL;
}

void CExtButton::ShowSharedTip(CExtPopupMenuTipWnd* pTipWnd, const RECT& rcButtonScreen)
{
    // Nothing is shown while the tip is inactive or its text is empty.
    if (pTipWnd == NULL || !m_bTooltipActive || m_sTooltipText.IsEmpty())
        return;
    pTipWnd->SetText(m_sTooltipText);
    pTipWnd->SetTipKind(m_nTooltipKind);
    pTipWnd->Show(m_hWnd, rcButtonScreen);
}

void CExtButton::EnsureToolTip()
{
    // The tooltip control is made on demand, once, and only for a live window.
    if (m_wndToolTip.GetSafeHwnd() != NULL || m_hWnd == NULL || !::IsWindow(m_hWnd))
        return;
    m_wndToolTip.Create(this);
}

bool CExtButton::HasToolTipTool() const
{
    return m_wndToolTip.GetSafeHwnd() != NULL && m_wndToolTip.GetToolCount() > 0;
}

void CExtButton::SetTooltipText(LPCTSTR lpszText, bool bActivate)
{
    // Any tip on screen is popped first so the old text does not stay visible.
    if (m_wndToolTip.GetSafeHwnd() != NULL)
        m_wndToolTip.Pop();
    m_sTooltipText = lpszText != NULL ? lpszText : "";
    // In the shared-tip case, and in the two early returns below, only the text and the active
    // flag are stored. A later call on a live window then registers the tool.
    if (m_nTooltipKind != 0)
    {
        // The shared screen-tip window shows the text; the button only keeps
        // it and whether it is active.
        m_bTooltipActive = bActivate;
        return;
    }
    if (m_hWnd == NULL || !::IsWindow(m_hWnd))
    {
        m_bTooltipActive = bActivate;
        return;
    }
    EnsureToolTip();
    if (m_wndToolTip.GetSafeHwnd() == NULL)
    {
        m_bTooltipActive = bActivate;
        return;
    }
    if (!HasToolTipTool())
    {
        CRect rcClient;
        ::GetClientRect(m_hWnd, &rcClient);
        // Tool id 1 covers the client rectangle as it is when the tool is added; this method does
        // not update it afterwards.
        m_wndToolTip.AddTool(this, (LPCTSTR)m_sTooltipText, &rcClient, 1);
    }
    m_wndToolTip.UpdateTipText((LPCTSTR)m_sTooltipText, this, 1);
    // Resetting to -1 first turns off any earlier multi-line width; text containing '\r' then gets
    // GetMultiLineTipWidth.
    m_wndToolTip.SetMaxTipWidth(-1);
    if (m_sTooltipText.Find('\r') >= 0)
        m_wndToolTip.SetMaxTipWidth(GetMultiLineTipWidth());
    ActivateTooltip(bActivate);
}

void CExtButton::ActivateTooltip(bool bActivate)
{
    m_bTooltipActive = bActivate;
    // The flag is always stored, but the control is told only when the button uses its own tooltip
    // and a tool exists.
    if (m_nTooltipKind == 0 && HasToolTipTool())
        m_wndToolTip.Activate(bActivate ? TRUE : FALSE);
}
