// CExtButton: attaching, the message table, mouse and keyboard input, clicks
// and the drop-down menu.
#include "controls/ExtButton.h"
#include "controls/ExtButtonAccess.h"
#include "commands/CmdManager.h"
#include "menus/PopupMenuWnd.h"
#include "menus/PopupMenuTipWnd.h"
#include "text/Mnemonic.h"
#include "cues/UiState.h"
#include "theme/PaintManager.h"
#include "dpi/Dpi.h"

IMPLEMENT_DYNAMIC(CExtButton, CButton)

bool CExtButton::g_bMnemonicClickByAlt = false;

// The kit's messages, registered under their names wherever they are used.
static UINT stat_RegisteredMessage(const char* lpszName)
{
    return ::RegisterWindowMessageA(lpszName);
}

static const UINT g_nMsgContinueTrackMenu = stat_RegisteredMessage("CExtToolControlBar::g_nMsgContinueTrackMenu");
static const UINT g_nMsgPutToPopupMenu = stat_RegisteredMessage("CExtControlBar::g_nMsgPutToPopupMenu");
// Popup-menu notifications that the button passes on to its parent.
static const UINT g_arrMsgForwardedToParent[] = {
    stat_RegisteredMessage("CExtPopupMenuWnd::g_nMsgPrepareMenu"),
    stat_RegisteredMessage("CExtPopupMenuWnd::g_nMsgPopupNext"),
    stat_RegisteredMessage("CExtPopupMenuWnd::g_nMsgPopupPrev"),
    stat_RegisteredMessage("CExtPopupMenuWnd::g_nMsgNotifyMenuExpanded"),
    stat_RegisteredMessage("CExtPopupMenuWnd::g_nMsgNotifyMenuClosed"),
    stat_RegisteredMessage("CExtPopupMenuWnd::g_nMsgPopupDrawItem"),
    stat_RegisteredMessage("CExtPopupMenuWnd::g_nMsgPopupDrawLeftArea"),
};

CExtButton::CExtButton()
    : CExtAnimationSingleton(true, false, 5, 40, NULL), m_bMenuBuildFlag(false), m_dwMenuAlignment(4),
      m_nMenuExtra(0), m_nTooltipKind(4), m_bMnemonicClick(true), m_bKeyClickDropDown(true), m_nIconAlignment(-1),
      m_rcIconMargins{3, 3, 3, 3}, m_rcTextMargins{3, 3, 3, 3}, m_nFocusRectMode(0), m_bDefaultAtAttach(false),
      m_nButtonType(0), m_nCheck(0), m_dwButtonState(BS_STATE_DRAW_FOCUS | BS_STATE_DRAW_BORDER),
      m_bAdoptMenuCommand(false), m_nPressedPart(0), m_bIconSuppressesText(false), m_hCursor(NULL),
      m_clrBackground(COLORREF(-1L)), m_clrTextDisabled(COLORREF(-1L)), m_clrTextNormal(COLORREF(-1L)),
      m_clrTextHover(COLORREF(-1L)), m_clrTextPressed(COLORREF(-1L)), m_bTooltipActive(false),
      m_nMnemonicKeyDown(0), m_bInClickMessage(false), m_dwUiState(0)
{
    m_nFlags |= WF_TOOLTIPS;
}

CExtButton::~CExtButton()
{
    // The site's virtual functions still reach this object here, not after.
    RemoveClients(0, -1, false);
    UnhookSiteWindow();
    if (m_wndToolTip.GetSafeHwnd() != NULL)
        m_wndToolTip.DestroyWindow();
    if (m_menu.GetSafeHmenu() != NULL)
        m_menu.DestroyMenu();
    m_icon.Empty();
    m_sTooltipText.Empty();
}

HWND CExtButton::GetSiteWindow() const
{
    return m_hWnd;
}

void CExtButton::ModifyButtonState(BYTE nRemove, BYTE nAdd)
{
    m_dwButtonState = (BYTE)((m_dwButtonState & ~nRemove) | nAdd);
}

bool CExtButton::IsCheckType() const
{
    return (m_nButtonType >= BS_CHECKBOX && m_nButtonType <= BS_AUTO3STATE) || m_nButtonType == BS_AUTORADIOBUTTON;
}

void CExtButton::InvalidateButton()
{
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        ::InvalidateRect(m_hWnd, NULL, FALSE);
}

bool CExtButton::HoldsCapture() const
{
    return m_hWnd != NULL && CExtMouseCaptureSink::GetCapture() == m_hWnd;
}

void CExtButton::TakeCapture()
{
    if (!HoldsCapture())
        CExtMouseCaptureSink::SetCapture(m_hWnd);
}

void CExtButton::LetCaptureGo()
{
    if (HoldsCapture())
        CExtMouseCaptureSink::ReleaseCapture();
}

void CExtButton::ResetAnimationClient()
{
    CExtAnimationClient::SetSite(this);
    ClearFrames();
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
    {
        CRect rc;
        ::GetClientRect(m_hWnd, &rc);
        SetRect(rc);
    }
}

// --- attaching -------------------------------------------------------------------

void CExtButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    const DWORD dwStyle = (DWORD)::GetWindowLongPtrA(m_hWnd, GWL_STYLE);
    m_bIconSuppressesText = (dwStyle & BS_ICON) != 0;
    if ((dwStyle & BS_ICON) != 0)
        m_nFocusRectMode = 1;
    m_nButtonType = (int)(dwStyle & 0x0F);
    m_dwUiState = CExtUiState::FromParent(m_hWnd);
    // Still the system's procedure: the control itself becomes owner-drawn,
    // so it never paints its own look.
    ::SendMessageA(m_hWnd, BM_SETSTYLE, BS_OWNERDRAW, TRUE);
    m_bDefaultAtAttach = m_nButtonType == BS_DEFPUSHBUTTON;
    m_nCheck = (int)::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0);
    ::PostMessageA(m_hWnd, WM_ENABLE, IsButtonEnabled() ? TRUE : FALSE, 0);
    ResetAnimationClient();
    ::SetWindowLongPtrA(m_hWnd, GWL_STYLE,
                        (LONG_PTR)(::GetWindowLongPtrA(m_hWnd, GWL_STYLE) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
}

// --- small queries ---------------------------------------------------------------

bool CExtButton::IsButtonEnabled() const
{
    return m_hWnd != NULL && ::IsWindow(m_hWnd) && ::IsWindowEnabled(m_hWnd);
}

bool CExtButton::HasDropDownMenu() const
{
    return m_menu.GetSafeHmenu() != NULL && ::IsMenu(m_menu.GetSafeHmenu());
}

bool CExtButton::IsPopupMenuTracking() const
{
    return CExtPopupMenuWnd::IsMenuTracking();
}

CRect CExtButton::GetPartRect(int nPart) const
{
    CRect rc(0, 0, 0, 0);
    if (m_hWnd == NULL || nPart == PART_NONE)
        return rc;
    ::GetClientRect(m_hWnd, &rc);
    if ((m_dwButtonState & BS_STATE_SPLIT) == 0)
        return nPart == PART_MAIN ? rc : CRect(0, 0, 0, 0);
    // The drop-down part holds the arrow (5 pixels wide) at the glyph zoom
    // of the button's DPI, as it is painted.
    int cxPart = DROPDOWN_PART_WIDTH;
    CExtPaintManager* pPM = PmBridge_GetPM();
    if (pPM != NULL)
    {
        const CExtDpiScope dpiScope(m_hWnd);
        cxPart += 5 * (pPM->GetGlyphZoom() - 1);
    }
    const int xSplit = rc.right - cxPart > rc.left ? rc.right - cxPart : rc.left;
    if (nPart == PART_MAIN)
        rc.right = xSplit;
    else
        rc.left = xSplit;
    return rc;
}

int CExtButton::HitTestMouse() const
{
    if (m_hWnd == NULL || !::IsWindow(m_hWnd))
        return PART_NONE;
    POINT pt = {};
    if (!::GetCursorPos(&pt) || ::WindowFromPoint(pt) != m_hWnd)
        return PART_NONE;
    if ((m_dwButtonState & BS_STATE_SPLIT) == 0)
        return PART_MAIN;
    ::ScreenToClient(m_hWnd, &pt);
    if (GetPartRect(PART_MAIN).PtInRect(pt))
        return PART_MAIN;
    if (GetPartRect(PART_DROPDOWN).PtInRect(pt))
        return PART_DROPDOWN;
    return PART_NONE;
}

bool CExtButton::MayReactToMouse() const
{
    if (IsPopupMenuTracking())
        return false;
    if (m_hWnd == NULL || !::IsWindow(m_hWnd) || !::IsWindowEnabled(m_hWnd) || !::IsWindowVisible(m_hWnd))
        return false;
    HWND hWndActive = ::GetActiveWindow();
    if (hWndActive == NULL || !::IsWindowEnabled(hWndActive) || !::IsWindowVisible(hWndActive))
        return false;
    for (HWND hWnd = ::GetParent(m_hWnd); hWnd != NULL; hWnd = ::GetParent(hWnd))
    {
        const DWORD dwStyle = (DWORD)::GetWindowLongPtrA(hWnd, GWL_STYLE);
        if (!::IsWindowVisible(hWnd) && (dwStyle & WS_POPUP) == 0)
            continue;
        if (hWnd == hWndActive || ::IsChild(hWnd, hWndActive))
            return true;
    }
    return false;
}

bool CExtButton::AreAncestorsReady() const
{
    for (HWND hWnd = m_hWnd; hWnd != NULL; hWnd = ::GetParent(hWnd))
    {
        if (!::IsWindowVisible(hWnd) || !::IsWindowEnabled(hWnd))
            return false;
        if ((::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD) == 0)
            break;
    }
    return true;
}

// --- mouse -------------------------------------------------------------------------

void CExtButton::OnHoverMouseMove()
{
    const int nPart = HitTestMouse();
    const bool bTracking = (m_dwButtonState & BS_STATE_TRACKING) != 0;
    bool bOver = bTracking ? (nPart != PART_NONE && nPart == m_nPressedPart) : nPart != PART_NONE;
    if (bOver && !MayReactToMouse())
        bOver = false;
    if (bOver)
    {
        // Holding the capture is how leaving is noticed.
        TakeCapture();
        if ((m_dwButtonState & BS_STATE_HOVER) != 0)
            return;
        CaptureStateFrame(true, ANIM_HOVER_ON);
        const bool bReentered = bTracking && (::GetKeyState(VK_LBUTTON) & 0x8000) != 0;
        ModifyButtonState(0, (BYTE)(BS_STATE_HOVER | (bReentered ? BS_STATE_PUSHED : 0)));
        InvalidateButton();
        CaptureStateFrame(false, bReentered ? ANIM_PRESSED_ON : ANIM_HOVER_ON);
        if (CExtPopupMenuTipWnd* pTipWnd = GetSharedTipWindow())
        {
            if (!IsPopupMenuTracking() && ::IsWindow(m_hWnd))
            {
                CRect rcButton;
                ::GetWindowRect(m_hWnd, &rcButton);
                ShowSharedTip(pTipWnd, rcButton);
            }
        }
    }
    else
    {
        const bool bWasPushed = (m_dwButtonState & BS_STATE_PUSHED) != 0;
        const bool bChange = (m_dwButtonState & (BS_STATE_HOVER | BS_STATE_PUSHED)) != 0;
        if (bChange)
            CaptureStateFrame(true, ANIM_HOVER_OFF);
        ModifyButtonState(BS_STATE_HOVER | BS_STATE_PUSHED, 0);
        if (!bTracking)
            LetCaptureGo();
        if (!bChange)
            return;
        InvalidateButton();
        CaptureStateFrame(false, bWasPushed ? ANIM_PRESSED_OFF : ANIM_HOVER_OFF);
    }
}

void CExtButton::OnButtonPress()
{
    const int nPart = HitTestMouse();
    m_nPressedPart = nPart;
    if (nPart == PART_NONE)
        return;
    CaptureStateFrame(true, ANIM_PRESSED_ON);
    ModifyButtonState(0, BS_STATE_HOVER | BS_STATE_PUSHED | BS_STATE_TRACKING);
    TakeCapture();
    InvalidateButton();
    CaptureStateFrame(false, ANIM_PRESSED_ON);
}

void CExtButton::OnRelease()
{
    const int nPart = HitTestMouse();
    const BYTE nPress = BS_STATE_PUSHED | BS_STATE_TRACKING;
    const bool bClick = (m_dwButtonState & nPress) == nPress && nPart != PART_NONE && nPart == m_nPressedPart;
    const int nEvent = (m_dwButtonState & nPress) != 0 ? ANIM_PRESSED_OFF : ANIM_HOVER_OFF;
    CaptureStateFrame(true, nEvent);
    ModifyButtonState(BS_STATE_HOVER | nPress, 0);
    m_nPressedPart = PART_NONE;
    LetCaptureGo();
    InvalidateButton();
    CaptureStateFrame(false, nEvent);
    if (bClick && IsButtonEnabled() && ::IsWindowVisible(m_hWnd))
        OnButtonClick(false, (m_dwButtonState & BS_STATE_SPLIT) != 0 && nPart == PART_DROPDOWN);
}

void CExtButton::CancelPress()
{
    const BYTE nPress = BS_STATE_PUSHED | BS_STATE_TRACKING;
    const BYTE nAll = BS_STATE_HOVER | nPress | BS_STATE_KEY_PRESSED;
    const bool bChange = (m_dwButtonState & nAll) != 0 || m_nPressedPart != PART_NONE;
    const bool bKeyPress = (m_dwButtonState & BS_STATE_KEY_PRESSED) != 0;
    const int nEvent = (m_dwButtonState & nPress) != 0 ? ANIM_PRESSED_OFF : ANIM_HOVER_OFF;
    if (bChange)
        CaptureStateFrame(true, nEvent);
    // The bits go first: releasing the capture brings cancel mode back here.
    ModifyButtonState(nAll, 0);
    m_nPressedPart = PART_NONE;
    if (bKeyPress)
        SetSystemPushed(false);
    LetCaptureGo();
    InvalidateButton();
    if (bChange)
        CaptureStateFrame(false, nEvent);
}

void CExtButton::SetSystemPushed(bool bPushed)
{
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        ::SendMessageA(m_hWnd, BM_SETSTATE, bPushed ? TRUE : FALSE, 0);
}

void CExtButton::OnClickMessagePress()
{
    CaptureStateFrame(true, ANIM_PRESSED_ON);
    m_nPressedPart = PART_MAIN;
    ModifyButtonState(BS_STATE_KEY_PRESSED, BS_STATE_PUSHED | BS_STATE_TRACKING);
    TakeCapture();
    InvalidateButton();
    CaptureStateFrame(false, ANIM_PRESSED_ON);
}

void CExtButton::OnClickMessageRelease()
{
    // The system's procedure has shown the press in its state unless it
    // refuses to click this button: it decides, as it does for itself.
    const bool bClick = m_hWnd != NULL && (::SendMessageA(m_hWnd, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    CaptureStateFrame(true, ANIM_PRESSED_OFF);
    ModifyButtonState(BS_STATE_HOVER | BS_STATE_PUSHED | BS_STATE_TRACKING | BS_STATE_KEY_PRESSED, 0);
    m_nPressedPart = PART_NONE;
    m_nMnemonicKeyDown = 0;
    HWND hWnd = m_hWnd;
    // Releasing the capture ends the system's press as well.
    LetCaptureGo();
    if (::IsWindow(hWnd) && (::SendMessageA(hWnd, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0)
        SetSystemPushed(false);
    InvalidateButton();
    CaptureStateFrame(false, ANIM_PRESSED_OFF);
    if (bClick && ::IsWindow(hWnd))
        OnButtonClick(false, false);
}

bool CExtButton::NotifiesDoubleClick() const
{
    if (m_hWnd == NULL)
        return false;
    if ((::GetWindowLongPtrA(m_hWnd, GWL_STYLE) & BS_NOTIFY) != 0)
        return true;
    return m_nButtonType == BS_USERBUTTON || m_nButtonType == BS_RADIOBUTTON || m_nButtonType == BS_OWNERDRAW;
}

// --- clicks --------------------------------------------------------------------------

void CExtButton::OnButtonClick(bool bByKeyboard, bool bDropDownPart)
{
    HWND hWnd = m_hWnd;
    if (hWnd == NULL || !::IsWindow(hWnd))
        return;
    HWND hWndParent = ::GetParent(hWnd);
    if (hWndParent == NULL)
        return;
    const WPARAM wParamCmd = MAKEWPARAM((WORD)::GetDlgCtrlID(hWnd), BN_CLICKED);
    if (IsCheckType())
    {
        const LRESULT nCheck = ::SendMessageA(hWnd, BM_GETCHECK, 0, 0);
        ::SendMessageA(hWnd, BM_SETCHECK, nCheck == 0 ? BST_CHECKED : BST_UNCHECKED, 0);
        if (::IsWindow(hWnd))
            ::SendMessageA(hWndParent, WM_COMMAND, wParamCmd, (LPARAM)hWnd);
    }
    else if (m_nButtonType == BS_PUSHBUTTON || m_nButtonType == BS_DEFPUSHBUTTON ||
             m_nButtonType == BS_USERBUTTON || m_nButtonType == BS_OWNERDRAW)
    {
        const bool bMenuPart = (m_dwButtonState & BS_STATE_SPLIT) == 0 || bDropDownPart;
        bool bDone = false;
        if (bMenuPart)
        {
            if (TrackDropDownMenu(bByKeyboard))
                bDone = true;
            // Tracking may have pumped messages: is this button still here?
            else if (::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == this && HasDropDownMenu())
                bDone = true;
        }
        if (!bDone && ::IsWindow(hWnd) && ::IsWindow(hWndParent))
            ::SendMessageA(hWndParent, WM_COMMAND, wParamCmd, (LPARAM)hWnd);
    }
    if (::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == this)
        InvalidateButton();
}

bool CExtButton::TrackDropDownMenu(bool bByKeyboard)
{
    HWND hWnd = m_hWnd;
    if (hWnd == NULL || !::IsWindow(hWnd) || !HasDropDownMenu())
        return false;
    // The menu's commands go to the parent; a button without one has no
    // window to tell.
    HWND hWndReceiver = ::GetParent(hWnd);
    if (hWndReceiver == NULL || !::IsWindow(hWndReceiver))
        return false;
    LPCTSTR lpszProfile = g_CommandManagerHolder->ProfileNameForWindow(hWnd);
    if (lpszProfile != NULL)
        g_CommandManagerHolder->ImportMenuHandle(lpszProfile, m_menu.GetSafeHmenu(), false, true, true);

    // The factory asks the windows from this button up whether one of them
    // supplies the menu object; such a handler may do anything meanwhile.
    CExtPopupBaseWnd* pBase =
        CExtPopupMenuWnd::InstantiatePopupMenu(hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), this);
    CExtPopupMenuWnd* pPopup = DYNAMIC_DOWNCAST(CExtPopupMenuWnd, pBase);
    if (pPopup == NULL || !IsStillAttached(hWnd) || !HasDropDownMenu())
    {
        // Not a menu this button can show (or no button left to show it):
        // the object is ours until tracking takes it.
        delete pBase;
        return false;
    }
    if (!pPopup->CreatePopupMenu(hWndReceiver) ||
        !pPopup->UpdateFromMenu(hWndReceiver, &m_menu, false, true, m_bMenuBuildFlag))
    {
        delete pPopup;
        return false;
    }

    // Below the button, left edges aligned (by default), with the button as
    // the rectangle the menu keeps clear of.
    CRect rcButton;
    ::GetWindowRect(hWnd, &rcButton);
    const CPoint ptCentre = rcButton.CenterPoint();
    const bool bReturnsCommand = (m_dwButtonState & BS_STATE_MENU_RETURNS_COMMAND) != 0;
    UINT nFlags = (UINT)m_dwMenuAlignment | CExtPopupMenuWnd::TMF_OPENER_COOKIE;
    if (bByKeyboard)
        nFlags |= CExtPopupMenuWnd::TMF_SELECT_ANY;
    if (bReturnsCommand)
        nFlags |= CExtPopupMenuWnd::TMF_SYNCHRONOUS | CExtPopupMenuWnd::TMF_NO_DELIVER;

    ::SetFocus(hWnd);
    if (!IsStillAttached(hWnd) || !::IsWindow(hWndReceiver))
    {
        delete pPopup;
        return false;
    }

    // Synchronous tracking runs a message loop: this button may be
    // destroyed, even deleted, before it returns. The scope keeps a
    // self-deleting object until this frame has finished with it; whether
    // the button still stands is asked of its window handle afterwards.
    UINT nCmd = 0;
    bool bTracked = false;
    {
        CWnd::CDispatchScope scope(this);
        bTracked = pPopup->TrackPopupMenu(nFlags, ptCentre.x, ptCentre.y, &rcButton, this, NULL,
                                          bReturnsCommand ? &nCmd : NULL, true);
        if (!bTracked)
        {
            // Nothing was shown: the menu is still ours, and deleted once.
            delete pPopup;
            return false;
        }
        // From here on the popup-menu site owns the menu.
        if (!bReturnsCommand || nCmd == 0)
            return true; // delivered by the menu, or dismissed without a choice
        if (IsStillAttached(hWnd) && m_bAdoptMenuCommand)
            AdoptMenuCommand(nCmd);
    }
    // The choice belongs to the parent even when the button went meanwhile.
    if (::IsWindow(hWndReceiver))
        ::SendMessageA(hWndReceiver, WM_COMMAND, MAKEWPARAM((WORD)nCmd, 0), 0);
    return true;
}

bool CExtButton::IsStillAttached(HWND hWnd) const
{
    return hWnd != NULL && ::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == this;
}

void CExtButton::AdoptMenuCommand(UINT nCmdID)
{
    CString sText;
    CExtCmdIcon* pIcon = NULL;
    LPCTSTR lpszProfile = g_CommandManagerHolder->ProfileNameForWindow(m_hWnd);
    if (lpszProfile != NULL)
    {
        if (CExtCmdItem* pCmd = g_CommandManagerHolder->GetCommand(lpszProfile, nCmdID))
            sText = !pCmd->m_sMenuText.IsEmpty() ? pCmd->m_sMenuText : pCmd->m_sToolbarText;
        pIcon = g_CommandManagerHolder->GetCommandIcon(lpszProfile, nCmdID);
    }
    // A menu built with its own item states has no profile behind it: the
    // item's text is in the menu.
    if (sText.IsEmpty())
    {
        char szText[256] = "";
        if (::GetMenuStringA(m_menu.GetSafeHmenu(), nCmdID, szText, (int)sizeof(szText), MF_BYCOMMAND) > 0)
            sText = szText;
    }
    // The accelerator part after a tab is not part of a button's caption.
    const int nTab = sText.Find('\t');
    if (nTab >= 0)
        sText = sText.Left(nTab);
    if (pIcon != NULL && !pIcon->IsEmpty())
        m_icon = *pIcon;
    else
        m_icon.Empty();
    if (!sText.IsEmpty())
        SetWindowText(sText);
    InvalidateButton();
}

bool CExtButton::PutToPopupMenu(CExtPopupMenuWnd* pPopup)
{
    if (pPopup == NULL || !HasDropDownMenu() || m_hWnd == NULL || !::IsWindow(m_hWnd))
        return false;
    CString sText;
    LPCTSTR lpszProfile = g_CommandManagerHolder->ProfileNameForWindow(m_hWnd);
    CExtCmdItem* pCmd =
        lpszProfile != NULL ? g_CommandManagerHolder->GetCommand(lpszProfile, (UINT)::GetDlgCtrlID(m_hWnd)) : NULL;
    if (pCmd != NULL && !pCmd->m_sMenuText.IsEmpty())
        sText = pCmd->m_sMenuText;
    else
        GetWindowText(sText);
    CExtCmdIcon icon(m_icon);
    HICON hIcon = icon.IsEmpty() ? NULL : icon.ExtractHICON();
    const bool bInserted = pPopup->ItemInsert((UINT)-1, -1, sText, hIcon);
    if (hIcon != NULL)
        ::DestroyIcon(hIcon);
    if (!bInserted)
        return false;
    CExtPopupMenuWnd* pSub = pPopup->ItemGetPopup(pPopup->ItemGetCount() - 1);
    HWND hWndReceiver = ::GetParent(m_hWnd);
    if (pSub != NULL)
        pSub->UpdateFromMenu(hWndReceiver != NULL ? hWndReceiver : m_hWnd, &m_menu, false, false, m_bMenuBuildFlag);
    return true;
}

// --- keyboard ----------------------------------------------------------------------

bool CExtButton::OnButtonKey(const MSG* pMsg)
{
    const bool bDown = pMsg->message == WM_KEYDOWN;
    if (!IsButtonEnabled() || !::IsWindowVisible(m_hWnd))
        return true;
    HWND hWnd = m_hWnd;
    if (pMsg->wParam == VK_RETURN && bDown)
    {
        const bool bFocused = ::GetFocus() == hWnd;
        const DWORD dwRealType = (DWORD)::GetWindowLongPtrA(hWnd, GWL_STYLE) & 0x0F;
        HWND hWndParent = ::GetParent(hWnd);
        if (bFocused && dwRealType != BS_DEFPUSHBUTTON && hWndParent != NULL)
        {
            // Enter belongs to the dialog's default button, whichever it is.
            for (HWND hChild = ::GetWindow(hWndParent, GW_CHILD); hChild != NULL;
                 hChild = ::GetWindow(hChild, GW_HWNDNEXT))
            {
                char szClass[16] = "";
                ::GetClassNameA(hChild, szClass, sizeof(szClass));
                if (lstrcmpiA(szClass, "BUTTON") != 0)
                    continue;
                CExtButton* pExt = DYNAMIC_DOWNCAST(CExtButton, CWnd::FromHandlePermanent(hChild));
                const int nType = pExt != NULL ? pExt->m_nButtonType
                                               : (int)(::GetWindowLongPtrA(hChild, GWL_STYLE) & 0x0F);
                if (nType != BS_DEFPUSHBUTTON)
                    continue;
                ::SendMessageA(hWndParent, WM_COMMAND, MAKEWPARAM((WORD)::GetDlgCtrlID(hChild), BN_CLICKED),
                               (LPARAM)hChild);
                return true;
            }
        }
        OnButtonClick(true, false);
        return true;
    }
    if (pMsg->wParam == VK_SPACE && bDown && (m_dwButtonState & BS_STATE_TRACKING) == 0)
    {
        CaptureStateFrame(true, ANIM_PRESSED_ON);
        ModifyButtonState(0, BS_STATE_PUSHED | BS_STATE_TRACKING | BS_STATE_KEY_PRESSED);
        // The key stays here, but the parent reads the press as it would
        // from the system's button.
        SetSystemPushed(true);
        InvalidateButton();
        CaptureStateFrame(false, ANIM_PRESSED_ON);
        return true;
    }
    if (pMsg->wParam == VK_SPACE && !bDown)
    {
        // Only a press this button saw begin ends in a click: focus may have
        // come here with the space bar already held.
        if ((m_dwButtonState & BS_STATE_KEY_PRESSED) == 0)
            return true;
        CaptureStateFrame(true, ANIM_PRESSED_OFF);
        ModifyButtonState(BS_STATE_HOVER | BS_STATE_PUSHED | BS_STATE_TRACKING | BS_STATE_KEY_PRESSED, 0);
        SetSystemPushed(false);
        InvalidateButton();
        CaptureStateFrame(false, ANIM_PRESSED_OFF);
        if (::IsWindow(hWnd))
            OnButtonClick(true, false);
        return true;
    }
    return true;
}

BOOL CExtButton::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg == NULL || m_hWnd == NULL || pMsg->hwnd != m_hWnd)
        return CButton::PreTranslateMessage(pMsg);
    if (!IsPopupMenuTracking() && m_nTooltipKind == 0 && !m_sTooltipText.IsEmpty())
    {
        EnsureToolTip();
        if (m_wndToolTip.GetSafeHwnd() != NULL)
            m_wndToolTip.RelayEvent(pMsg);
    }
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) &&
        (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_SPACE))
        return OnButtonKey(pMsg) ? TRUE : FALSE;
    if (m_bMnemonicClick && OnMnemonicKey(pMsg))
        return TRUE;
    return CButton::PreTranslateMessage(pMsg);
}

bool CExtButton::OnMnemonicKey(const MSG* pMsg)
{
    const UINT message = pMsg->message;
    const bool bDown = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    const bool bUp = message == WM_KEYUP || message == WM_SYSKEYUP;
    if (!bDown && !bUp)
        return false;
    const UINT nKey = (UINT)pMsg->wParam;
    if (bDown)
    {
        // Only remembered: the dialog manager may answer the same key with a
        // click (BM_CLICK) of its own, and then the release does nothing.
        if ((HIWORD(pMsg->lParam) & KF_REPEAT) == 0)
            m_nMnemonicKeyDown = MatchesMnemonic(CExtMnemonic::CharFromKey(m_hWnd, nKey, pMsg->lParam), true) ? nKey : 0;
        return false;
    }
    // A release clicks only after a press this button saw.
    const bool bPressed = m_nMnemonicKeyDown != 0 && m_nMnemonicKeyDown == nKey;
    m_nMnemonicKeyDown = 0;
    return bPressed && MatchesMnemonic(CExtMnemonic::CharFromKey(m_hWnd, nKey, pMsg->lParam), true) && OnMnemonicClick(true);
}

bool CExtButton::MatchesMnemonic(UINT nChar, bool bCheckAncestors)
{
    if (!m_bMnemonicClick || m_hWnd == NULL || !::IsWindow(m_hWnd))
        return false;
    if (bCheckAncestors && !AreAncestorsReady())
        return false;
    if ((::GetKeyState(VK_SHIFT) & 0x8000) != 0 || (::GetKeyState(VK_CONTROL) & 0x8000) != 0)
        return false;
    CString sText;
    GetButtonText(sText);
    return CExtMnemonic::Matches(sText, nChar);
}

bool CExtButton::OnMnemonicClick(bool bCheckAncestors)
{
    HWND hWnd = m_hWnd;
    if (hWnd == NULL || !::IsWindow(hWnd))
        return false;
    if (bCheckAncestors && !AreAncestorsReady())
        return false;
    CaptureStateFrame(true, ANIM_PRESSED_ON);
    ModifyButtonState(0, BS_STATE_PUSHED);
    InvalidateButton();
    ::UpdateWindow(hWnd);
    ModifyButtonState(BS_STATE_PUSHED, 0);
    InvalidateButton();
    CaptureStateFrame(false, ANIM_HOVER_ON);
    OnButtonClick(true, m_bKeyClickDropDown);
    if (::IsWindow(hWnd))
        g_bMnemonicClickByAlt = (::GetKeyState(VK_MENU) & 0x8000) != 0;
    return true;
}

// --- the message table -------------------------------------------------------------

LRESULT CExtButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    for (UINT nMsg : g_arrMsgForwardedToParent)
    {
        if (message != nMsg)
            continue;
        HWND hWndParent = m_hWnd != NULL ? ::GetParent(m_hWnd) : NULL;
        return hWndParent != NULL ? ::SendMessageA(hWndParent, message, wParam, lParam) : 0;
    }
    if (message == g_nMsgContinueTrackMenu)
    {
        TrackDropDownMenu(lParam != 0);
        return 1;
    }
    if (message == g_nMsgPutToPopupMenu)
        return PutToPopupMenu(reinterpret_cast<CExtPopupMenuWnd*>(wParam)) ? 1 : 0;

    switch (message)
    {
    case WM_MOUSEMOVE:
    {
        if ((m_dwButtonState & BS_STATE_KEY_PRESSED) != 0)
            return 0;
        HWND hWnd = m_hWnd;
        // The capture held for hovering is not the system's press: its
        // procedure, seeing the left button down while it has the capture,
        // would show the button pushed and keep it so.
        const BYTE nMousePress = BS_STATE_TRACKING | BS_STATE_KEY_PRESSED;
        if ((m_dwButtonState & nMousePress) != BS_STATE_TRACKING)
            wParam &= ~(WPARAM)MK_LBUTTON;
        LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd))
            OnHoverMouseMove();
        return lResult;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    {
        HWND hWnd = m_hWnd;
        if (m_bInClickMessage)
        {
            LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
            if (::IsWindow(hWnd))
                OnClickMessagePress();
            return lResult;
        }
        if ((m_dwButtonState & BS_STATE_KEY_PRESSED) != 0)
        {
            if (message == WM_LBUTTONDBLCLK)
                InvalidateButton();
            return 0;
        }
        if (message == WM_LBUTTONDBLCLK && NotifiesDoubleClick())
        {
            // The system's button of this style sends BN_DOUBLECLICKED and
            // is not pressed again; so does this one.
            LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
            if (::IsWindow(hWnd))
                InvalidateButton();
            return lResult;
        }
        // The control is owner-drawn only so that it never paints itself: the
        // system would answer every double-click with a BN_DOUBLECLICKED
        // notification that a plain push button does not send. It gets a
        // second press instead, as the system's push button does.
        LRESULT lResult = CButton::WindowProc(WM_LBUTTONDOWN, wParam, lParam);
        if (!::IsWindow(hWnd))
            return lResult;
        OnButtonPress();
        if (message == WM_LBUTTONDBLCLK)
            InvalidateButton();
        return lResult;
    }
    case WM_LBUTTONUP:
        if (m_bInClickMessage)
            OnClickMessageRelease();
        else if ((m_dwButtonState & BS_STATE_KEY_PRESSED) == 0)
            OnRelease();
        return 0;
    case BM_CLICK:
    {
        // The dialog manager, accessibility and test tools press a button
        // with BM_CLICK: a click wherever the pointer is. The system's
        // procedure turns it into a press and a release, which come back
        // here; a mnemonic press this button saw is answered by it.
        HWND hWnd = m_hWnd;
        m_nMnemonicKeyDown = 0;
        const bool bWasInClick = m_bInClickMessage;
        m_bInClickMessage = true;
        LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == this)
        {
            m_bInClickMessage = bWasInClick;
            InvalidateButton();
        }
        return lResult;
    }
    case WM_CANCELMODE:
    {
        LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
        CancelPress();
        return lResult;
    }
    case WM_CAPTURECHANGED:
    {
        HWND hWnd = m_hWnd;
        LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd) && CExtMouseCaptureSink::GetCapture() != hWnd)
            ::SendMessageA(hWnd, WM_CANCELMODE, 0, 0);
        return lResult;
    }
    case WM_KILLFOCUS:
    {
        HWND hWnd = m_hWnd;
        m_nMnemonicKeyDown = 0;
        LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd))
            ::SendMessageA(hWnd, WM_CANCELMODE, 0, 0);
        return lResult;
    }
    case WM_ACTIVATEAPP:
    {
        HWND hWnd = m_hWnd;
        LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
        if (!wParam && ::IsWindow(hWnd))
            ::SendMessageA(hWnd, WM_CANCELMODE, 0, 0);
        return lResult;
    }
    case WM_SETCURSOR:
        if (m_hCursor != NULL)
        {
            ::SetCursor(m_hCursor);
            return TRUE;
        }
        break;
    case WM_ENABLE:
    {
        HWND hWnd = m_hWnd;
        LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
        if (!::IsWindow(hWnd))
            return lResult;
        ResetAnimationClient();
        {
            CClientDC dc(this);
            PaintButtonTo(&dc, false, true);
        }
        InvalidateButton();
        return lResult;
    }
    case WM_SIZE:
    {
        ResetAnimationClient();
        HWND hWnd = m_hWnd;
        LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd))
            InvalidateButton();
        return lResult;
    }
    case WM_SETTEXT:
    case WM_WINDOWPOSCHANGED:
    case BM_SETSTATE:
    case BM_SETIMAGE:
    {
        HWND hWnd = m_hWnd;
        LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd))
            InvalidateButton();
        return lResult;
    }
    case WM_PAINT:
    {
        const DWORD dwRealType = (DWORD)::GetWindowLongPtrA(m_hWnd, GWL_STYLE) & 0x0F;
        if (dwRealType == BS_OWNERDRAW || dwRealType == BS_USERBUTTON)
            break; // the system's owner-draw path brings DrawItem
        CPaintDC dc(this);
        PaintButtonTo(&dc, false, true);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PRINT:
    case WM_PRINTCLIENT:
        if (wParam != 0)
        {
            CDC* pDC = CDC::FromHandle((HDC)wParam);
            if (pDC != NULL)
                PaintButtonTo(pDC, false, true);
        }
        return 1;
    case BM_GETCHECK:
        return m_nCheck;
    case BM_SETCHECK:
        m_nCheck = (int)wParam;
        InvalidateButton();
        ExtButtonAccess::OnStateChanged(this);
        return 0;
    case BM_SETSTYLE:
        m_nButtonType = (int)(wParam & 0x0F);
        InvalidateButton();
        return 0;
    case WM_GETDLGCODE:
        // The system's answers for the type the dialog manager has set: a
        // default push button is a button too, or the dialog manager never
        // finds its mnemonic.
        switch (m_nButtonType)
        {
        case BS_PUSHBUTTON:
        case BS_USERBUTTON:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX:
            return DLGC_STATIC;
        default:
            return DLGC_BUTTON;
        }
    case WM_UPDATEUISTATE:
    case WM_QUERYUISTATE:
    case WM_CHANGEUISTATE:
    {
        // The cues this button draws follow the state; the base procedure
        // still keeps the system's copy where the system has one.
        LRESULT lResult = 0;
        if (CExtUiState::OnControlMessage(m_hWnd, m_dwUiState, message, wParam, lResult))
            return lResult;
        break;
    }
    case WM_TIMER:
    {
        LRESULT lResult = 0;
        if (OnHookedMessage(lResult, m_hWnd, message, wParam, lParam))
            return lResult;
        break;
    }
    case WM_NOTIFY:
    {
        const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
        if (m_nTooltipKind == 0 && pHdr != NULL && m_wndToolTip.GetSafeHwnd() != NULL &&
            pHdr->hwndFrom == m_wndToolTip.GetSafeHwnd() && pHdr->code == TTN_SHOW)
            ::SetWindowPos(pHdr->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        break;
    }
    case WM_GETOBJECT:
        if (const LRESULT lResult = ExtButtonAccess::OnGetObject(this, wParam, lParam))
            return lResult;
        break;
    case WM_DESTROY:
        ExtButtonAccess::OnDestroy(this);
        StopClient(static_cast<CExtAnimationClient*>(this));
        ClearFrames();
        // A BM_CLICK or key press that destroys the button leaves nothing
        // pending for a window attached later.
        m_bInClickMessage = false;
        m_nMnemonicKeyDown = 0;
        break;
    default:
        break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}
