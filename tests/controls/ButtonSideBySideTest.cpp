// The kit's push button beside a system button of the same styles, in one
// dialog: the same real input (SendInput) or message goes to each in turn,
// and what the parent and the dialog manager see must be the same after
// every step: the notifications, BM_GETSTATE, the focus, the dialog code
// and the default button. This runs in a plain dialog (the system's dialog
// manager alone) and in the kit's resizable dialog (its own Tab and
// mnemonic handling first).
//
// Differences that the kit's look needs and that are not compared:
//   - the mouse capture: the kit button holds it while the pointer is over
//     it, so that it sees the pointer leave;
//   - the space-bar press: the kit button keeps the key to itself instead
//     of handing it to the system's procedure (which would take the capture
//     and paint); the state the parent can read stays the same.
#include "ButtonTestSupport.h"
#include "WndTestUtil.h"

#include <memory>
#include <sstream>
#include <string>

namespace
{
template <class TDialog>
class CPairDlgT : public TDialog
{
public:
    CPairDlgT() : TDialog(IDD_BUTTON_PAIR) {}
    // (control id, notification code) of every WM_COMMAND, in order.
    std::vector<std::pair<UINT, UINT>> m_commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        m_commands.push_back({(UINT)LOWORD(wParam), (UINT)HIWORD(wParam)});
        return TRUE; // nothing ends the dialog
    }
};

enum class Step
{
    MoveIn,      // the pointer onto the button
    MoveOut,     // the pointer onto the dialog's empty face
    Down,        // left mouse button
    Up,
    SpaceDown,
    SpaceUp,
    Enter,       // down and up
    Tab,         // down and up
    AltDown,
    AltUp,
    MnemonicDown, // the button's mnemonic letter
    MnemonicUp,
    BmClick,     // BM_CLICK sent to the button
    SetStateOn,  // BM_SETSTATE TRUE
    SetStateOff  // BM_SETSTATE FALSE
};

struct Row
{
    const char* pszName;
    DWORD dwStyle;        // added to WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON
    char chFocus;         // the focus before the first step: 'E' edit, 'O' other button, 'T' the button
    bool bTargetDefault;  // the button is the dialog's default (else the other button is)
    bool bPointerOnTarget; // the pointer rests on the button before the first step
    std::vector<Step> steps;
    int nSystemClicks;    // BN_CLICKED of the system button, a check of the fixture
};

const std::vector<Row>& Rows()
{
    using S = Step;
    static const std::vector<Row> rows = {
        {"click", 0, 'O', false, false, {S::MoveIn, S::Down, S::Up, S::MoveOut}, 1},
        {"press inside, release outside", 0, 'O', false, false, {S::MoveIn, S::Down, S::MoveOut, S::Up}, 0},
        {"press outside, release inside", 0, 'O', false, false, {S::MoveOut, S::Down, S::MoveIn, S::Up, S::MoveOut}, 0},
        {"double click", 0, 'O', false, false, {S::MoveIn, S::Down, S::Up, S::Down, S::Up, S::MoveOut}, 2},
        {"double click, BS_NOTIFY", BS_NOTIFY, 'O', false, false,
         {S::MoveIn, S::Down, S::Up, S::Down, S::Up, S::MoveOut}, 1},
        {"space", 0, 'T', false, false, {S::SpaceDown, S::SpaceUp}, 1},
        {"space, BS_NOTIFY", BS_NOTIFY, 'T', false, false, {S::SpaceDown, S::SpaceUp}, 1},
        {"Enter on the default button", 0, 'T', true, false, {S::Enter}, 1},
        {"Enter on a button that is not the default", 0, 'T', false, false, {S::Enter}, -1},
        {"Tab then Enter", 0, 'E', false, false, {S::Tab, S::Enter}, -1},
        {"BM_CLICK with the pointer elsewhere", 0, 'O', false, false, {S::BmClick}, 1},
        {"BM_CLICK with the pointer elsewhere, BS_NOTIFY", BS_NOTIFY, 'E', false, false, {S::BmClick}, 1},
        {"BM_SETSTATE", 0, 'O', false, false, {S::SetStateOn, S::SetStateOff}, 0},
        {"Alt+mnemonic from the edit box", 0, 'E', false, false,
         {S::AltDown, S::MnemonicDown, S::MnemonicUp, S::AltUp}, 1},
        {"Alt+mnemonic from the edit box, pointer on the button", 0, 'E', false, true,
         {S::AltDown, S::MnemonicDown, S::MnemonicUp, S::AltUp}, 1},
        {"Alt+mnemonic of the default button from the edit box", 0, 'E', true, false,
         {S::AltDown, S::MnemonicDown, S::MnemonicUp, S::AltUp}, 1},
        {"mnemonic without Alt in the edit box", 0, 'E', false, false, {S::MnemonicDown, S::MnemonicUp}, 0},
        {"mnemonic without Alt from the other button", 0, 'O', false, false, {S::MnemonicDown, S::MnemonicUp}, 1},
        {"mnemonic without Alt from the other button, pointer on the button", 0, 'O', false, true,
         {S::MnemonicDown, S::MnemonicUp}, 1},
        {"Alt+mnemonic from the other button", 0, 'O', false, false,
         {S::AltDown, S::MnemonicDown, S::MnemonicUp, S::AltUp}, 1},
        {"mnemonic of the focused button itself", 0, 'T', false, false, {S::MnemonicDown, S::MnemonicUp}, 1},
        {"disabled: click, Alt+mnemonic", WS_DISABLED, 'O', false, false,
         {S::MoveIn, S::Down, S::Up, S::MoveOut, S::AltDown, S::MnemonicDown, S::MnemonicUp, S::AltUp}, 0},
        {"disabled: BM_CLICK", WS_DISABLED, 'O', false, false, {S::BmClick}, -1},
    };
    return rows;
}

const char* StepName(Step s)
{
    static const char* names[] = {"MoveIn",  "MoveOut", "Down",         "Up",         "SpaceDown",
                                  "SpaceUp", "Enter",   "Tab",          "AltDown",    "AltUp",
                                  "MnemonicDown", "MnemonicUp", "BmClick", "SetStateOn", "SetStateOff"};
    return names[(int)s];
}

template <class TDialog>
class CSideBySide
{
public:
    bool Create()
    {
        if (!m_dlg.Create(IDD_BUTTON_PAIR))
            return false;
        ::SetWindowPos(m_dlg.m_hWnd, HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        m_hEdit = ::GetDlgItem(m_dlg.m_hWnd, IDC_PAIR_EDIT);
        m_hOther = ::GetDlgItem(m_dlg.m_hWnd, IDC_PAIR_OTHER);
        return m_hEdit != NULL && m_hOther != NULL;
    }
    ~CSideBySide()
    {
        DestroyPair();
        if (m_dlg.m_hWnd != NULL)
            m_dlg.DestroyWindow();
        AfxDeleteTempObjects();
    }

    // The snapshots after each step of the row, for the system button or
    // the kit button.
    std::vector<std::string> Run(const Row& row, bool bKit)
    {
        MakePair(row.dwStyle);
        const HWND hTarget = bKit ? m_hKit : m_hSystem;
        m_hTarget = hTarget;
        m_chMnemonic = bKit ? 'K' : 'S';
        ::SetWindowTextA(m_hEdit, "");
        ::SendMessageA(m_dlg.m_hWnd, DM_SETDEFID, row.bTargetDefault ? ::GetDlgCtrlID(hTarget) : IDC_PAIR_OTHER, 0);
        MoveMouseTo(row.bPointerOnTarget ? Centre(hTarget) : BlankPointOnScreen(m_dlg.m_hWnd));
        const HWND hFocus = row.chFocus == 'E' ? m_hEdit : row.chFocus == 'O' ? m_hOther : hTarget;
        EXPECT_TRUE(MakeActive(m_dlg.m_hWnd, hFocus));
        PumpTranslatedFor(50);
        m_dlg.m_commands.clear();
        std::vector<std::string> snapshots;
        snapshots.push_back("start: " + Snapshot());
        for (Step s : row.steps)
        {
            Perform(s);
            Settle(s);
            m_pMenuGuard.reset();
            snapshots.push_back(std::string(StepName(s)) + ": " + Snapshot());
        }
        // Leave nothing held for the next run.
        if (::GetKeyState(VK_LBUTTON) & 0x8000)
            SendMouseButton(MOUSEEVENTF_LEFTUP);
        for (WORD vk : {(WORD)VK_SPACE, (WORD)VK_MENU})
            if (::GetKeyState(vk) & 0x8000)
                SendKey(vk, true);
        MoveMouseTo(BlankPointOnScreen(m_dlg.m_hWnd));
        PumpTranslatedFor(30);
        return snapshots;
    }

    int SystemClicks(const std::vector<std::string>& snapshots) const
    {
        const std::string& last = snapshots.back();
        int n = 0;
        for (size_t pos = last.find("T:0,"); pos != std::string::npos; pos = last.find("T:0,", pos + 1))
            ++n;
        return n;
    }

private:
    static POINT Centre(HWND hWnd)
    {
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        return ClientPointOnScreen(hWnd, rc);
    }

    void MakePair(DWORD dwStyle)
    {
        DestroyPair();
        const DWORD dwAll = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | dwStyle;
        m_hSystem = ::CreateWindowExA(0, "BUTTON", "&Sys", dwAll, 110, 40, 90, 26, m_dlg.m_hWnd,
                                      (HMENU)(INT_PTR)IDC_PAIR_SYSTEM, ::GetModuleHandleA(NULL), NULL);
        m_hKit = ::CreateWindowExA(0, "BUTTON", "&Kit", dwAll, 110, 90, 90, 26, m_dlg.m_hWnd,
                                   (HMENU)(INT_PTR)IDC_PAIR_KIT, ::GetModuleHandleA(NULL), NULL);
        ASSERT_TRUE(m_hSystem != NULL && m_hKit != NULL);
        ::SendMessageA(m_hSystem, WM_SETFONT, ::SendMessageA(m_dlg.m_hWnd, WM_GETFONT, 0, 0), FALSE);
        ::SendMessageA(m_hKit, WM_SETFONT, ::SendMessageA(m_dlg.m_hWnd, WM_GETFONT, 0, 0), FALSE);
        m_pKit.reset(new CExtButton);
        ASSERT_TRUE(m_pKit->SubclassWindow(m_hKit));
    }

    void DestroyPair()
    {
        if (m_pKit && m_pKit->GetSafeHwnd() != NULL)
            m_pKit->DestroyWindow();
        m_pKit.reset();
        if (m_hSystem != NULL && ::IsWindow(m_hSystem))
            ::DestroyWindow(m_hSystem);
        m_hSystem = m_hKit = NULL;
    }

    // Waits until this thread has taken the step's input (a key or button
    // shows the state the step gave it), then lets what that input posted
    // run. Pointer moves have no such sign and get a longer pause.
    void Settle(Step s)
    {
        WORD vk = 0;
        bool bDown = false;
        switch (s)
        {
        case Step::Down: vk = VK_LBUTTON, bDown = true; break;
        case Step::Up: vk = VK_LBUTTON; break;
        case Step::SpaceDown: vk = VK_SPACE, bDown = true; break;
        case Step::SpaceUp: vk = VK_SPACE; break;
        case Step::Enter: vk = VK_RETURN; break;
        case Step::Tab: vk = VK_TAB; break;
        case Step::AltDown: vk = VK_MENU, bDown = true; break;
        case Step::AltUp: vk = VK_MENU; break;
        case Step::MnemonicDown: vk = m_chMnemonic, bDown = true; break;
        case Step::MnemonicUp: vk = m_chMnemonic; break;
        case Step::MoveIn:
        case Step::MoveOut: PumpTranslatedFor(80); return;
        default: break;
        }
        if (vk != 0)
            PumpTranslatedUntil([vk, bDown]() { return ((::GetKeyState(vk) & 0x8000) != 0) == bDown; }, 1000);
        PumpTranslatedFor(30);
    }

    void Perform(Step s)
    {
        switch (s)
        {
        case Step::MoveIn:
            MoveMouseTo(Centre(m_hTarget));
            break;
        case Step::MoveOut:
            MoveMouseTo(BlankPointOnScreen(m_dlg.m_hWnd));
            break;
        case Step::Down:
            SendMouseButton(MOUSEEVENTF_LEFTDOWN);
            break;
        case Step::Up:
            SendMouseButton(MOUSEEVENTF_LEFTUP);
            break;
        case Step::SpaceDown:
            SendKey(VK_SPACE, false);
            break;
        case Step::SpaceUp:
            SendKey(VK_SPACE, true);
            break;
        case Step::Enter:
        case Step::Tab:
        {
            const WORD vk = s == Step::Enter ? VK_RETURN : VK_TAB;
            SendKey(vk, false);
            PumpTranslatedFor(40);
            SendKey(vk, true);
            break;
        }
        case Step::AltDown:
            SendKey(VK_MENU, false);
            break;
        case Step::AltUp:
            // Should the key between have gone astray, a lone Alt would
            // open the system menu's modal loop: it is ended again.
            m_pMenuGuard.reset(new CDeferredCall([] { ::EndMenu(); }, 400));
            SendKey(VK_MENU, true);
            break;
        case Step::MnemonicDown:
            SendKey(m_chMnemonic, false);
            break;
        case Step::MnemonicUp:
            SendKey(m_chMnemonic, true);
            break;
        case Step::BmClick:
            ::SendMessageA(m_hTarget, BM_CLICK, 0, 0);
            break;
        case Step::SetStateOn:
            ::SendMessageA(m_hTarget, BM_SETSTATE, TRUE, 0);
            break;
        case Step::SetStateOff:
            ::SendMessageA(m_hTarget, BM_SETSTATE, FALSE, 0);
            break;
        }
    }

    std::string Role(HWND hWnd) const
    {
        if (hWnd == NULL)
            return "none";
        if (hWnd == m_hTarget)
            return "T";
        if (hWnd == m_hEdit)
            return "E";
        if (hWnd == m_hOther)
            return "O";
        if (hWnd == m_dlg.m_hWnd)
            return "D";
        return "?";
    }

    std::string IdRole(UINT nID) const { return Role(::GetDlgItem(m_dlg.m_hWnd, (int)nID)); }

    // What the parent and the dialog manager can see.
    std::string Snapshot() const
    {
        std::ostringstream os;
        os << "commands [";
        for (const auto& c : m_dlg.m_commands)
        {
            const std::string sRole = IdRole(c.first);
            os << (sRole == "?" || sRole == "none" ? std::to_string(c.first) : sRole) << ":" << c.second << ",";
        }
        const DWORD dwDefId = (DWORD)::SendMessageA(m_dlg.m_hWnd, DM_GETDEFID, 0, 0);
        os << "] state " << (::SendMessageA(m_hTarget, BM_GETSTATE, 0, 0) & 0x0F) << " focus " << Role(::GetFocus())
           << " code " << std::hex << ::SendMessageA(m_hTarget, WM_GETDLGCODE, 0, 0) << std::dec << " default "
           << (HIWORD(dwDefId) == DC_HASDEFID ? IdRole(LOWORD(dwDefId)) : std::string("none")) << " edit "
           << ::GetWindowTextLengthA(m_hEdit);
        return os.str();
    }

    CPairDlgT<TDialog> m_dlg;
    HWND m_hEdit = NULL, m_hOther = NULL, m_hSystem = NULL, m_hKit = NULL, m_hTarget = NULL;
    std::unique_ptr<CExtButton> m_pKit;
    std::unique_ptr<CDeferredCall> m_pMenuGuard;
    WORD m_chMnemonic = 'S';
};

template <class TDialog>
void RunAllRows(const char* pszDialog)
{
    CXPThemeScope theme;
    CSideBySide<TDialog> pair;
    ASSERT_TRUE(pair.Create());
    for (const Row& row : Rows())
    {
        SCOPED_TRACE(std::string(pszDialog) + ", " + row.pszName);
        const std::vector<std::string> system = pair.Run(row, false);
        const std::vector<std::string> kit = pair.Run(row, true);
        if (row.nSystemClicks >= 0)
        {
            EXPECT_EQ(row.nSystemClicks, pair.SystemClicks(system)) << system.back();
        }
        ASSERT_EQ(system.size(), kit.size());
        for (size_t i = 0; i < system.size(); ++i)
            EXPECT_EQ(system[i], kit[i]) << "step " << i;
    }
}

TEST(ButtonSideBySide, InAPlainDialogTheParentSeesTheSameAsWithASystemButton)
{
    RunAllRows<CDialog>("plain dialog");
}

TEST(ButtonSideBySide, InTheResizableDialogTheParentSeesTheSameAsWithASystemButton)
{
    RunAllRows<CExtResizableDialog>("resizable dialog");
}
} // namespace
