// CExtButton: a standard push button drawn by the current theme.
//
// Attached to an existing control (DDX_Control, SubclassDlgItem), it turns
// the system control owner-drawn and keeps its behaviour towards the dialog
// (command notifications, the default button, dialog codes, the keyboard),
// while tracking hover and press itself: the mouse capture tells it when the
// cursor leaves. Every paint is a PAINTPUSHBUTTONDATA request handed to the
// paint manager, drawn off screen. The button is its own animation site with
// itself as the only client, so a theme that asks for animation gets its
// state changes cross-faded.
//
// The interaction state is four bits of m_dwButtonState: hover, pushed (the
// pressed look), tracking (a press of the mouse or space bar is under way)
// and key-pressed (the space bar holds it; mouse input is ignored then). A
// click needs pushed, tracking and the release over the part that was
// pressed; cancel mode (focus lost, capture lost, application deactivated)
// ends every press without one.
#pragma once
#include "Framework.h"
#include "animation/Animation.h"
#include "commands/CmdIcon.h"
#include "hooks/MouseCaptureSink.h"

class CExtPopupMenuTipWnd;

class CExtPopupMenuWnd;

class CExtButton : public CButton, public CExtMouseCaptureSink, public CExtAnimationSingleton
{
    DECLARE_DYNAMIC(CExtButton)
public:
    // Bits of m_dwButtonState.
    enum e_button_state_t : BYTE
    {
        BS_STATE_DRAW_FOCUS = 0x01,
        BS_STATE_DRAW_BORDER = 0x02,
        BS_STATE_HOVER = 0x04,
        BS_STATE_PUSHED = 0x08,
        BS_STATE_TRACKING = 0x10,
        BS_STATE_KEY_PRESSED = 0x20,
        BS_STATE_SPLIT = 0x40,
        BS_STATE_MENU_RETURNS_COMMAND = 0x80
    };
    // Parts of the button under the mouse.
    enum e_part_t
    {
        PART_NONE = 0,
        PART_MAIN = 1,
        PART_DROPDOWN = 2
    };
    // Animation events of the state changes.
    enum e_animation_event_t
    {
        ANIM_HOVER_ON = 0,
        ANIM_HOVER_OFF = 1,
        ANIM_PRESSED_ON = 2,
        ANIM_PRESSED_OFF = 3
    };
    // Width of the drop-down part of a split button: the small drop-down
    // arrow (5 pixels) and 6 around it.
    enum
    {
        DROPDOWN_PART_WIDTH = 11
    };

    CExtButton();
    ~CExtButton() override;

    // --- operations ----------------------------------------------------------
    virtual bool IsButtonEnabled() const;
    virtual void OnButtonClick(bool bByKeyboard, bool bDropDownPart);
    // Shows the drop-down menu below the button for the parent window; false
    // when there is none or nothing was shown (the menu object is deleted
    // then). In the returns-command mode the call waits for the choice and
    // sends a chosen command (never a dismissal) to the parent itself.
    virtual bool TrackDropDownMenu(bool bByKeyboard);
    virtual bool HasDropDownMenu() const;
    // Adds the drop-down menu to pPopup as a sub-menu captioned with the
    // button's command text (else its window text) and its icon; false
    // without a drop-down menu.
    virtual bool PutToPopupMenu(CExtPopupMenuWnd* pPopup);
    // A click through the keyboard mnemonic: the pushed look shows once,
    // then the click. Used by the dialog's mnemonic handling too.
    virtual bool OnMnemonicClick(bool bCheckAncestors);
    // Whether nChar (a character as a Unicode code point, see
    // CExtMnemonic::CharFromKey) is this button's mnemonic, without regard
    // to case, and the button may take it.
    virtual bool MatchesMnemonic(UINT nChar, bool bCheckAncestors);
    virtual void OnButtonPress();
    // Offers the paint to the animation first, else draws off screen.
    virtual void PaintButtonTo(CDC* pDC, bool bSkipBackground, bool bAllowRtl);
    // Builds the drawing request and hands it to the paint manager.
    virtual void DrawButton(CDC* pDC, bool bSkipBackground, bool bAllowRtl);
    virtual int GetMultiLineTipWidth() const;
    virtual void GetButtonText(CString& sText) const;
    virtual HFONT GetButtonFont() const;
    virtual void GetBorderSizes(RECT& rc) const;
    virtual int GetTextAlignment() const;
    virtual int GetIconAlignment() const;
    virtual void GetTextMargins(RECT& rc) const;
    virtual void GetIconMargins(RECT& rc) const;
    // The kit's shared screen-tip window when m_nTooltipKind is not 0, else
    // NULL (the standard tooltip control serves).
    virtual CExtPopupMenuTipWnd* GetSharedTipWindow();
    // Hands the tooltip text and kind to the tip window and shows it for
    // this button at rcButtonScreen, when the tooltip is active and has text.
    virtual void ShowSharedTip(CExtPopupMenuTipWnd* pTipWnd, const RECT& rcButtonScreen);

    // The part under the cursor: 0 none, 1 main, 2 drop-down.
    int HitTestMouse() const;
    // The rectangle of a part in client coordinates (empty for none).
    CRect GetPartRect(int nPart) const;
    HWND GetSiteWindow() const override;
    BYTE GetButtonState() const { return m_dwButtonState; }
    int GetButtonType() const { return m_nButtonType; }
    int GetPressedPart() const { return m_nPressedPart; }
    bool IsDefaultLook() const { return m_bDefaultAtAttach; }
    void ModifyButtonState(BYTE nRemove, BYTE nAdd);

    // --- setters (each repaints the whole button) ------------------------------
    void SetBackgroundColor(COLORREF clr);
    void SetTextColorDisabled(COLORREF clr);
    void SetTextColorNormal(COLORREF clr);
    void SetTextColorHover(COLORREF clr);
    void SetTextColorPressed(COLORREF clr);
    // The normal, hover, pressed and disabled forms, any of them NULL. The
    // button copies them and destroys the handles (each distinct one once).
    void SetIcon(HICON hIconNormal, HICON hIconHover = NULL, HICON hIconPressed = NULL, HICON hIconDisabled = NULL);
    void SetTooltipText(LPCTSTR lpszText, bool bActivate = true);
    void ActivateTooltip(bool bActivate = true);
    const CString& GetTooltipText() const { return m_sTooltipText; }
    bool IsTooltipActive() const { return m_bTooltipActive; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // Whether Alt was down at the last mnemonic click of any button.
    static bool g_bMnemonicClickByAlt;

    // --- fields ----------------------------------------------------------------
    CMenu m_menu;
    bool m_bMenuBuildFlag : 1;
    DWORD m_dwMenuAlignment;
    int m_nMenuExtra;
    int m_nTooltipKind;
    bool m_bMnemonicClick : 1;
    bool m_bKeyClickDropDown : 1;
    int m_nIconAlignment;
    RECT m_rcIconMargins;
    RECT m_rcTextMargins;
    int m_nFocusRectMode;
    bool m_bDefaultAtAttach : 1;
    int m_nButtonType;
    int m_nCheck;
    BYTE m_dwButtonState;
    bool m_bAdoptMenuCommand : 1;
    int m_nPressedPart;
    bool m_bIconSuppressesText : 1;
    HCURSOR m_hCursor;
    CToolTipCtrl m_wndToolTip;
    CExtCmdIcon m_icon;
    COLORREF m_clrBackground;
    COLORREF m_clrTextDisabled;
    COLORREF m_clrTextNormal;
    COLORREF m_clrTextHover;
    COLORREF m_clrTextPressed;
    CString m_sTooltipText;
    bool m_bTooltipActive : 1;

protected:
    // The virtual key whose press this button saw while the key was its
    // mnemonic; its release clicks (0: none). A click by BM_CLICK meanwhile
    // (the dialog manager's answer to the same key) takes it back.
    UINT m_nMnemonicKeyDown;
    // BM_CLICK is being handled: the system's procedure presses and releases
    // the button through mouse messages that do not come from the pointer.
    bool m_bInClickMessage;
    // The keyboard cues hidden in this button (UISF_HIDEACCEL, UISF_HIDEFOCUS),
    // taken from the parent when attached and kept by WM_UPDATEUISTATE.
    DWORD m_dwUiState;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Draws the button into the animation's off-screen DC.
    void OnBeforeCapture(CDC* pDC, const RECT& rc, bool bStart, int nEvent) override;

    // Whether a kit popup menu is open (the button then shows no hover and
    // takes no tips).
    virtual bool IsPopupMenuTracking() const;
    // Whether the button may react to the mouse: it and the active window
    // exist, are enabled and visible, and the active window is in the
    // button's window tree.
    bool MayReactToMouse() const;
    void OnHoverMouseMove();
    void OnRelease();
    // Cancel mode: every press ends without a click.
    void CancelPress();
    // The press and release of BM_CLICK: the main part, wherever the
    // pointer is; the click follows the system's own state of the control.
    void OnClickMessagePress();
    void OnClickMessageRelease();
    // Whether the system's button sends BN_DOUBLECLICKED for a double click
    // of a button of this type and style, instead of pressing it again.
    bool NotifiesDoubleClick() const;
    // Shows the press in the state the parent reads (BM_GETSTATE).
    void SetSystemPushed(bool bPushed);
    // The keyboard part of PreTranslateMessage; true when the key is eaten.
    bool OnButtonKey(const MSG* pMsg);
    // The button's own mnemonic key: a press is remembered, the release of
    // a remembered press clicks; true when the key is eaten.
    bool OnMnemonicKey(const MSG* pMsg);
    // The ancestor check of the mnemonic: this button and its ancestors up
    // to the first window that is not a child are visible and enabled.
    bool AreAncestorsReady() const;
    bool IsCheckType() const;
    // Puts the animation client back with the site and gives it the client
    // rectangle, without frames.
    void ResetAnimationClient();
    void InvalidateButton();
    // Whether hWnd (this button's window before a call that pumps messages)
    // is still a window attached to this object.
    bool IsStillAttached(HWND hWnd) const;
    // Takes a chosen menu command's text and icon as the button's own.
    void AdoptMenuCommand(UINT nCmdID);
    bool HoldsCapture() const;
    void TakeCapture();
    void LetCaptureGo();
    void EnsureToolTip();
    // The standard tooltip's tool is the client rectangle, id 1.
    bool HasToolTipTool() const;
};
