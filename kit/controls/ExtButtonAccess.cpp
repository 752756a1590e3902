// The push button's accessible object.
#include "ExtButtonAccess.h"
#include "ExtButton.h"
#include "access/Access.h"
#include "resources/KitRes.h"

namespace
{
// Answers accessibility queries for one button. It keeps only a raw pointer to the button and
// reads the button's type, state flags and window again on every query, so each answer follows
// what the button shows at that moment.
class CExtButtonProvider : public CExtAccessProvider
{
public:
    explicit CExtButtonProvider(CExtButton* pButton) : m_pButton(pButton) {}

    // The tri-state types count as check boxes too. Any type not listed here or in IsRadio ends up
    // as a push button or a menu button in AccGetRole.
    bool IsCheckBox() const
    {
        const int n = m_pButton->GetButtonType();
        return n == BS_CHECKBOX || n == BS_AUTOCHECKBOX || n == BS_3STATE || n == BS_AUTO3STATE;
    }
    bool IsRadio() const
    {
        const int n = m_pButton->GetButtonType();
        return n == BS_RADIOBUTTON || n == BS_AUTORADIOBUTTON;
    }
    bool IsSplit() const { return (m_pButton->GetButtonState() & CExtButton::BS_STATE_SPLIT) != 0; }
    // Check boxes and radio buttons never count as menu buttons, even when a drop-down menu is
    // attached. Both the role and the HASPOPUP state therefore follow their check or radio kind.
    bool HasMenu() const { return !IsCheckBox() && !IsRadio() && m_pButton->HasDropDownMenu(); }
    CString Text() const
    {
        CString sText;
        m_pButton->GetButtonText(sText);
        return sText;
    }

    long AccGetChildCount() override { return 0; }

    // The order of the tests decides the role. A check box with a menu is still a check button. A
    // button with a menu and the split flag is a split button. A button with the split flag but no
    // menu falls through to a push button.
    long AccGetRole(long) override
    {
        if (IsCheckBox())
            return ROLE_SYSTEM_CHECKBUTTON;
        if (IsRadio())
            return ROLE_SYSTEM_RADIOBUTTON;
        if (HasMenu())
            return IsSplit() ? ROLE_SYSTEM_SPLITBUTTON : ROLE_SYSTEM_BUTTONMENU;
        return ROLE_SYSTEM_PUSHBUTTON;
    }

    CString AccGetName(long) override { return stat_TextWithoutMnemonic(Text()); }

    CString AccGetKeyboardShortcut(long) override
    {
        // As the system's buttons give it: the mnemonic with Alt.
        const CString sKey = stat_MnemonicOf(Text());
        // An empty mnemonic gives an empty shortcut rather than a bare "Alt+". If stat_MnemonicOf
        // yields "S", the result is "Alt+S".
        return sKey.IsEmpty() ? sKey : CString("Alt+") + sKey;
    }

    DWORD AccGetState(long) override
    {
        const HWND hWnd = m_pButton->GetSafeHwnd();
        // Every button is reported as focusable, whatever its visibility or enabled state; the
        // other flags are added on top.
        DWORD dwState = STATE_SYSTEM_FOCUSABLE;
        if (!::IsWindowVisible(hWnd))
            dwState |= STATE_SYSTEM_INVISIBLE;
        if (!::IsWindowEnabled(hWnd))
            dwState |= STATE_SYSTEM_UNAVAILABLE;
        if (::GetFocus() == hWnd)
            dwState |= STATE_SYSTEM_FOCUSED;
        if ((m_pButton->GetButtonState() & CExtButton::BS_STATE_PUSHED) != 0)
            dwState |= STATE_SYSTEM_PRESSED;
        // A BST_CHECKED answer maps to CHECKED and BST_INDETERMINATE to MIXED; any other answer
        // adds nothing.
        const int nCheck = (int)::SendMessageA(hWnd, BM_GETCHECK, 0, 0);
        if (nCheck == BST_CHECKED)
            dwState |= STATE_SYSTEM_CHECKED;
        else if (nCheck == BST_INDETERMINATE)
            dwState |= STATE_SYSTEM_MIXED;
        // The default flag comes only from the button type being BS_DEFPUSHBUTTON.
        if (m_pButton->GetButtonType() == BS_DEFPUSHBUTTON)
            dwState |= STATE_SYSTEM_DEFAULT;
        if (HasMenu())
            dwState |= STATE_SYSTEM_HASPOPUP;
        return dwState;
    }

    bool AccGetLocation(long, RECT& rcScreen) override { return stat_WindowRect(m_pButton->GetSafeHwnd(), rcScreen); }

    CString AccGetDefaultAction(long) override
    {
        // A disabled button offers no default action and returns an empty string.
        if (!::IsWindowEnabled(m_pButton->GetSafeHwnd()))
            return CString();
        if (IsCheckBox())
            return ::SendMessageA(m_pButton->GetSafeHwnd(), BM_GETCHECK, 0, 0) == BST_CHECKED
                       ? CExtAccess::LoadText(IDS_EXT_ACTION_UNCHECK, "Uncheck")
                       : CExtAccess::LoadText(IDS_EXT_ACTION_CHECK, "Check");
        if (IsRadio())
            return CExtAccess::LoadText(IDS_EXT_ACTION_CHECK, "Check");
        // A split button's main part is pressed rather than opened, so only a menu button without
        // the split flag gets "Open".
        if (HasMenu() && !IsSplit())
            return CExtAccess::LoadText(IDS_EXT_ACTION_OPEN, "Open");
        return CExtAccess::LoadText(IDS_EXT_ACTION_PRESS, "Press");
    }

    // A click as the keyboard makes it: a check box toggles, the parent
    // hears of it, a menu button opens its menu (a split button's main part
    // is clicked).
    void AccDoDefaultAction(long) override { m_pButton->OnButtonClick(true, false); }

    // Reports CHILDID_SELF only while the button's own window has the keyboard focus, and -1
    // otherwise.
    long AccGetFocus() override { return ::GetFocus() == m_pButton->GetSafeHwnd() ? CHILDID_SELF : -1; }

private:
    CExtButton* m_pButton;
};
} // namespace

namespace ExtButtonAccess
{
LRESULT OnGetObject(CExtButton* pButton, WPARAM wParam, LPARAM lParam)
{
    // The lambda captures the button pointer, so any provider it makes refers to this same button.
    return CExtAccess::AnswerGetObject(pButton->GetSafeHwnd(), wParam, lParam,
                                       [pButton]() { return new CExtButtonProvider(pButton); });
}

void OnStateChanged(CExtButton* pButton)
{
    // Tells clients that the state changed, so they read AccGetState again (pressed, checked).
    CExtAccess::NotifyEvent(EVENT_OBJECT_STATECHANGE, pButton->GetSafeHwnd());
}

void OnDestroy(CExtButton* pButton)
{
    // Called on WM_DESTROY, while the window handle is still valid for CExtAccess to look up.
    CExtAccess::Disconnect(pButton->GetSafeHwnd());
}
} // namespace ExtButtonAccess
