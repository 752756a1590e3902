// CExtButton attached to a dialog's buttons: real mouse and keyboard input
// through SendInput, the dialog codes and Enter, mnemonics, the printed
// picture against the theme's own drawing of a hand-built request, and the
// GDI objects of repeated paints.
#include "ButtonTestSupport.h"
#include "Dib.h"
#include "GdiLeak.h"
#include <string>

namespace
{
typedef CExtButton B;
typedef CExtPaintManager::PAINTPUSHBUTTONDATA PBD;

// H, P, T and K are single state bits; each scenario step states its expected state as a
// combination of them.
const BYTE H = B::BS_STATE_HOVER;
const BYTE P = B::BS_STATE_PUSHED;
const BYTE T = B::BS_STATE_TRACKING;
const BYTE K = B::BS_STATE_KEY_PRESSED;
// Only these four bits are compared, so any other state bit, such as the split flag that SetUp
// sets on the split button, never affects a check.
const BYTE kInteraction = H | P | T | K;

// m_theme is constructed before m_dlg, so the XP theme is current by the time SetUp creates the
// dialog, and every test starts with a new dialog.
class ExtButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Creating the dialog runs its data exchange, which attaches the five CExtButton members.
        // SWP_NOSIZE keeps the template's size while the dialog is moved to (100,100) and shown,
        // so real mouse input can reach it.
        ASSERT_TRUE(m_dlg.Create(IDD_BUTTON_TEST));
        ::SetWindowPos(m_dlg.m_hWnd, HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        // The split button gets a popup holding one item; the pop-up-menu test later expects
        // "First" as its only entry.
        ASSERT_TRUE(m_dlg.m_btnSplit.m_menu.CreatePopupMenu());
        m_dlg.m_btnSplit.m_menu.AppendMenu(MF_STRING, 3001, "First");
        m_dlg.m_btnSplit.ModifyButtonState(0, B::BS_STATE_SPLIT);
        // The pump lets the showing and activation messages settle before the test body starts.
        PumpTranslatedFor(50);
    }
    void TearDown() override
    {
        // A failed assertion can leave the left button or the space bar held down system-wide (bit
        // 0x8000 set). Releasing them here keeps the next test from starting in the middle of a
        // press.
        if (::GetKeyState(VK_LBUTTON) & 0x8000)
            SendMouseButton(MOUSEEVENTF_LEFTUP);
        if (::GetKeyState(VK_SPACE) & 0x8000)
            SendKey(VK_SPACE, true);
        // The releases are processed before the dialog and its buttons are destroyed.
        PumpTranslatedFor(30);
        if (m_dlg.m_hWnd != NULL)
            m_dlg.DestroyWindow();
        AfxDeleteTempObjects();
    }

    POINT BlankPoint() const { return BlankPointOnScreen(m_dlg.m_hWnd); }
    // The centre of one of the button's parts, in screen coordinates, which is where MoveIn and
    // MoveInMenu put the cursor.
    static POINT PartPoint(CExtButton& btn, int nPart)
    {
        return ClientPointOnScreen(btn.m_hWnd, btn.GetPartRect(nPart));
    }

    CXPThemeScope m_theme;
    CButtonTestDlg m_dlg;
};

// --- the scenario table ------------------------------------------------------------

enum Action
{
    MoveIn,     // onto the main part
    MoveInMenu, // onto the drop-down part
    MoveOut,    // onto the dialog's face
    Down,
    Up,
    SpaceDown,
    SpaceUp,
    Tab,
    DeactivateApp
};

// A release or cancel mode ends the press at once; with the cursor still
// over the button the system's next mouse move shows it hovered again (H and
// the capture), never pushed or tracking.
struct Step
{
    Action action;
    BYTE bits;    // expected hover, pushed, tracking and key-pressed bits
    bool capture; // the button holds the mouse capture
};

struct Scenario
{
    const char* name;
    UINT nID;       // the button
    UINT nFocusID;  // the focus before the first step
    std::vector<Step> steps;
    int nCommands;  // WM_COMMANDs of the dialog afterwards, all from nID
};

// Any id not listed falls to the default branch, which is how IDC_BTN_NORMAL resolves to
// m_btnNormal.
CExtButton& ButtonById(CButtonTestDlg& dlg, UINT nID)
{
    switch (nID)
    {
    case IDOK:
        return dlg.m_btnOk;
    case IDC_BTN_DISABLED:
        return dlg.m_btnDisabled;
    case IDC_BTN_SPLIT:
        return dlg.m_btnSplit;
    case IDCANCEL:
        return dlg.m_btnCancel;
    default:
        return dlg.m_btnNormal;
    }
}

// The array is indexed by enumerator value, so its order must match the Action enum exactly; a new
// action needs a name at the same position.
const char* ActionName(Action a)
{
    static const char* names[] = {"MoveIn", "MoveInMenu", "MoveOut", "Down", "Up",
                                  "SpaceDown", "SpaceUp", "Tab", "DeactivateApp"};
    return names[a];
}

// Each scenario parks the cursor, activates the dialog with nFocusID focused, waits for the button
// to go idle, then feeds real input one step at a time and checks the state bits and the capture
// after each step before counting the commands.
TEST_F(ExtButtonTest, ScenarioTableOfRealInput)
{
    // In the drag scenarios, leaving with the button down keeps only T and the capture, and
    // returning restores H|P|T. In the split drop-down scenario, moving from the drop-down part
    // onto the main part also drops to T, and the release sends no command.
    const Scenario scenarios[] = {
        {"hover in and out", IDC_BTN_NORMAL, IDOK, {{MoveIn, H, true}, {MoveOut, 0, false}}, 0},
        {"click", IDC_BTN_NORMAL, IDOK, {{MoveIn, H, true}, {Down, H | P | T, true}, {Up, H, true}}, 1},
        {"double click: two clicks, no double-click notification",
         IDC_BTN_NORMAL,
         IDOK,
         {{MoveIn, H, true}, {Down, H | P | T, true}, {Up, H, true}, {Down, H | P | T, true}, {Up, H, true}},
         2},
        {"drag out and back, release inside",
         IDC_BTN_NORMAL,
         IDOK,
         {{MoveIn, H, true}, {Down, H | P | T, true}, {MoveOut, T, true}, {MoveIn, H | P | T, true}, {Up, H, true}},
         1},
        {"drag out, release outside",
         IDC_BTN_NORMAL,
         IDOK,
         {{MoveIn, H, true}, {Down, H | P | T, true}, {MoveOut, T, true}, {Up, 0, false}},
         0},
        {"default button click", IDOK, IDCANCEL, {{MoveIn, H, true}, {Down, H | P | T, true}, {Up, H, true}}, 1},
        {"space bar, mouse ignored meanwhile",
         IDC_BTN_NORMAL,
         IDC_BTN_NORMAL,
         {{SpaceDown, P | T | K, false}, {MoveIn, P | T | K, false}, {MoveOut, P | T | K, false}, {SpaceUp, 0, false}},
         1},
        {"space down, Tab away, space up elsewhere",
         IDC_BTN_NORMAL,
         IDC_BTN_NORMAL,
         {{SpaceDown, P | T | K, false}, {Tab, 0, false}, {SpaceUp, 0, false}},
         0},
        {"Tab away mid-press",
         IDC_BTN_NORMAL,
         IDC_BTN_NORMAL,
         {{MoveIn, H, true}, {Down, H | P | T, true}, {Tab, H, true}, {Up, H, true}, {MoveOut, 0, false}},
         0},
        {"application deactivated mid-press",
         IDC_BTN_NORMAL,
         IDOK,
         {{MoveIn, H, true}, {Down, H | P | T, true}, {DeactivateApp, H, true}, {Up, H, true}, {MoveOut, 0, false}},
         0},
        {"disabled button", IDC_BTN_DISABLED, IDOK, {{MoveIn, 0, false}, {Down, 0, false}, {Up, 0, false}}, 0},
        {"split: main part click",
         IDC_BTN_SPLIT,
         IDOK,
         {{MoveIn, H, true}, {Down, H | P | T, true}, {Up, H, true}},
         1},
        {"split: drop-down part press sends nothing",
         IDC_BTN_SPLIT,
         IDOK,
         {{MoveInMenu, H, true}, {Down, H | P | T, true}, {MoveIn, T, true}, {MoveInMenu, H | P | T, true},
          {Up, H, true}},
         0},
    };
    for (const Scenario& sc : scenarios)
    {
        SCOPED_TRACE(sc.name);
        CExtButton& btn = ButtonById(m_dlg, sc.nID);
        // Parking on the blank face first clears any hover left over from the previous scenario.
        MoveMouseTo(BlankPoint());
        // For the space-bar scenarios the focus goes to the button itself, so the key input
        // reaches it.
        ASSERT_TRUE(MakeActive(m_dlg.m_hWnd, ButtonById(m_dlg, sc.nFocusID).m_hWnd));
        // A press from the previous scenario may still be unwinding; this waits up to 1000 ms for
        // the button to go idle, and the assertion fails the test if it never does.
        PumpTranslatedUntil([&] { return (btn.GetButtonState() & kInteraction) == 0; }, 1000);
        ASSERT_EQ(0, btn.GetButtonState() & kInteraction);
        // Only this scenario's commands are counted.
        m_dlg.m_commands.clear();
        for (size_t i = 0; i < sc.steps.size(); ++i)
        {
            const Step& st = sc.steps[i];
            SCOPED_TRACE(std::string("step ") + std::to_string(i) + " " + ActionName(st.action));
            switch (st.action)
            {
            case MoveIn:
                MoveMouseTo(PartPoint(btn, B::PART_MAIN));
                break;
            case MoveInMenu:
                MoveMouseTo(PartPoint(btn, B::PART_DROPDOWN));
                break;
            case MoveOut:
                MoveMouseTo(BlankPoint());
                break;
            case Down:
                SendMouseButton(MOUSEEVENTF_LEFTDOWN);
                break;
            case Up:
                SendMouseButton(MOUSEEVENTF_LEFTUP);
                break;
            case SpaceDown:
                SendKey(VK_SPACE, false);
                break;
            case SpaceUp:
                SendKey(VK_SPACE, true);
                break;
            case Tab:
                SendKey(VK_TAB, false);
                // Pumping between the press and the release lets the dialog manager move the focus
                // on the key-down.
                PumpTranslatedFor(30);
                SendKey(VK_TAB, true);
                break;
            case DeactivateApp:
                ::SendMessageA(btn.m_hWnd, WM_ACTIVATEAPP, FALSE, 0);
                break;
            }
            // Let the input arrive, then wait for the expected state.
            PumpTranslatedFor(60);
            auto matches = [&] {
                return (btn.GetButtonState() & kInteraction) == st.bits &&
                       (::GetCapture() == btn.m_hWnd) == st.capture;
            };
            PumpTranslatedUntil(matches, 1500);
            EXPECT_EQ((int)st.bits, btn.GetButtonState() & kInteraction);
            EXPECT_EQ(st.capture, ::GetCapture() == btn.m_hWnd);
        }
        PumpTranslatedFor(80);
        // For a disabled button the per-id count is compared with 0, so such scenarios must expect
        // no command; the total count on the next check still covers them.
        EXPECT_EQ(sc.nCommands, btn.IsWindowEnabled() ? m_dlg.CommandCount(sc.nID) : 0);
        // Nothing else: the system's own button procedure clicks nowhere.
        EXPECT_EQ((size_t)sc.nCommands, m_dlg.m_commands.size());
        // Every recorded notification code must be BN_CLICKED.
        for (const auto& c : m_dlg.m_commands)
            EXPECT_EQ((UINT)BN_CLICKED, c.second);
    }
}

// The space bar leaves the button at P|T|K. A double-click message sent straight to it must
// invalidate the button without changing those bits, and the later key release still clicks
// exactly once.
TEST_F(ExtButtonTest, ADoubleClickWhileTheSpaceBarHoldsTheButtonRepaintsIt)
{
    CExtButton& btn = m_dlg.m_btnNormal;
    ASSERT_TRUE(MakeActive(m_dlg.m_hWnd, btn.m_hWnd));
    SendKey(VK_SPACE, false);
    ASSERT_TRUE(PumpTranslatedUntil([&] { return (btn.GetButtonState() & K) != 0; }));
    ::UpdateWindow(btn.m_hWnd);
    RECT rc = {};
    ASSERT_FALSE(::GetUpdateRect(btn.m_hWnd, &rc, FALSE));
    // (5,5) is a client point inside the button.
    btn.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(::GetUpdateRect(btn.m_hWnd, &rc, FALSE));
    EXPECT_EQ(P | T | K, btn.GetButtonState() & kInteraction) << "the mouse changes nothing else meanwhile";
    m_dlg.m_commands.clear();
    SendKey(VK_SPACE, true);
    PumpTranslatedUntil([&] { return !m_dlg.m_commands.empty(); });
    EXPECT_EQ(1, m_dlg.CommandCount(IDC_BTN_NORMAL));
}

// A press on the drop-down part records PART_DROPDOWN and the release resets it to PART_NONE. The
// geometry checks expect, for a client width of 75, a drop-down part spanning 64 to 75 and a main
// part ending at 64.
TEST_F(ExtButtonTest, PressOnTheDropDownPartRecordsThePartAndDrawsItPressed)
{
    CExtButton& btn = m_dlg.m_btnSplit;
    ASSERT_TRUE(MakeActive(m_dlg.m_hWnd, m_dlg.m_btnOk.m_hWnd));
    MoveMouseTo(PartPoint(btn, B::PART_DROPDOWN));
    PumpTranslatedFor(60);
    SendMouseButton(MOUSEEVENTF_LEFTDOWN);
    EXPECT_TRUE(PumpTranslatedUntil([&] { return btn.GetPressedPart() == B::PART_DROPDOWN; }));
    SendMouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(PumpTranslatedUntil([&] { return btn.GetPressedPart() == B::PART_NONE; }));
    // The drop-down part is the right-hand 11 pixels.
    CRect rcClient, rcMenu = btn.GetPartRect(B::PART_DROPDOWN);
    btn.GetClientRect(&rcClient);
    EXPECT_EQ(rcClient.right - 11, rcMenu.left);
    EXPECT_EQ(rcClient.right, rcMenu.right);
    EXPECT_EQ(rcMenu.left, btn.GetPartRect(B::PART_MAIN).right);
}

// --- dialog codes, Enter and mnemonics -------------------------------------------------

TEST_F(ExtButtonTest, DialogCodesFollowSetStyleWhileTheControlStaysOwnerDrawn)
{
    HWND hOk = m_dlg.m_btnOk.m_hWnd;
    // The low four style bits hold the button type, and they must read BS_OWNERDRAW both before
    // and after every BM_SETSTYLE below.
    EXPECT_EQ(BS_OWNERDRAW, (DWORD)::GetWindowLongPtrA(hOk, GWL_STYLE) & 0x0F);
    EXPECT_TRUE(m_dlg.m_btnOk.IsDefaultLook());
    EXPECT_FALSE(m_dlg.m_btnNormal.IsDefaultLook());
    // The dialog code follows the type BM_SETSTYLE gives, exactly as a
    // system button's does.
    HWND hSystem = ::CreateWindowExA(0, "BUTTON", "System", WS_CHILD | BS_PUSHBUTTON, 150, 5, 60, 20, m_dlg.m_hWnd,
                                     (HMENU)(INT_PTR)2099, ::GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(hSystem != NULL);
    // For each type from 0 to BS_TYPEMASK, BM_SETSTYLE on the kit button returns 0 and yields the
    // same dialog code as the system button, while its real style stays owner-drawn.
    for (UINT nType = 0; nType <= BS_TYPEMASK; ++nType)
    {
        SCOPED_TRACE(nType);
        EXPECT_EQ(0, ::SendMessageA(hOk, BM_SETSTYLE, nType | BS_FLAT, TRUE));
        ::SendMessageA(hSystem, BM_SETSTYLE, nType | BS_FLAT, TRUE);
        EXPECT_EQ(::SendMessageA(hSystem, WM_GETDLGCODE, 0, 0), ::SendMessageA(hOk, WM_GETDLGCODE, 0, 0));
        EXPECT_EQ(BS_OWNERDRAW, (DWORD)::GetWindowLongPtrA(hOk, GWL_STYLE) & 0x0F);
    }
    ::DestroyWindow(hSystem);
    // The look stays what it was at attach time.
    EXPECT_TRUE(m_dlg.m_btnOk.IsDefaultLook());
    // BM_GETCHECK answers what BM_SETCHECK stored.
    EXPECT_EQ(0, ::SendMessageA(hOk, BM_SETCHECK, BST_INDETERMINATE, 0));
    // BM_SETCHECK returns 0, and BM_GETCHECK returns the stored indeterminate state even on a push
    // button.
    EXPECT_EQ(BST_INDETERMINATE, ::SendMessageA(hOk, BM_GETCHECK, 0, 0));
}

TEST_F(ExtButtonTest, EnterOnAFocusedOkOrCancelGivesItsId)
{
    ASSERT_TRUE(MakeActive(m_dlg.m_hWnd, m_dlg.m_btnOk.m_hWnd));
    m_dlg.m_commands.clear();
    SendKey(VK_RETURN, false);
    PumpTranslatedFor(30);
    SendKey(VK_RETURN, true);
    // After the first command arrives, the extra 60 ms gives a duplicate command time to show up
    // in the size check.
    PumpTranslatedUntil([&] { return !m_dlg.m_commands.empty(); });
    PumpTranslatedFor(60);
    ASSERT_EQ(1u, m_dlg.m_commands.size());
    EXPECT_EQ((UINT)IDOK, m_dlg.m_commands[0].first);

    // Through the dialog manager, which makes the focused push button the
    // default one.
    ::SendMessageA(m_dlg.m_hWnd, WM_NEXTDLGCTL, (WPARAM)m_dlg.m_btnCancel.m_hWnd, TRUE);
    ASSERT_TRUE(PumpTranslatedUntil([&] { return ::GetFocus() == m_dlg.m_btnCancel.m_hWnd; }));
    EXPECT_EQ(BS_DEFPUSHBUTTON, m_dlg.m_btnCancel.GetButtonType());
    m_dlg.m_commands.clear();
    SendKey(VK_RETURN, false);
    PumpTranslatedFor(30);
    SendKey(VK_RETURN, true);
    PumpTranslatedUntil([&] { return !m_dlg.m_commands.empty(); });
    PumpTranslatedFor(60);
    ASSERT_EQ(1u, m_dlg.m_commands.size());
    EXPECT_EQ((UINT)IDCANCEL, m_dlg.m_commands[0].first);
}

// On a disabled button, PreTranslateMessage must return TRUE for key-down and key-up of both Enter
// and Space, and neither a command nor any interaction bit may result.
TEST_F(ExtButtonTest, EnterAndSpaceOnADisabledButtonAreSwallowed)
{
    CExtButton& btn = m_dlg.m_btnNormal;
    ASSERT_TRUE(MakeActive(m_dlg.m_hWnd, btn.m_hWnd));
    btn.EnableWindow(FALSE);
    m_dlg.m_commands.clear();
    for (UINT message : {WM_KEYDOWN, WM_KEYUP})
        for (WPARAM vk : {VK_RETURN, VK_SPACE})
        {
            // Fields in order: window, message, virtual key, lParam 0, time 0, point.
            MSG msg = {btn.m_hWnd, message, vk, 0, 0, {0, 0}};
            EXPECT_TRUE(btn.PreTranslateMessage(&msg));
        }
    PumpTranslatedFor(50);
    EXPECT_TRUE(m_dlg.m_commands.empty());
    EXPECT_EQ(0, btn.GetButtonState() & kInteraction);
}

// A doubled "&&" is a literal ampersand, so "Save && E&xit" has only x as its mnemonic, "A&&B" has
// none, and a trailing "&" marks nothing. "low&er" shows that matching ignores case, and empty
// text matches nothing.
TEST_F(ExtButtonTest, MnemonicsSkipDoubledAmpersands)
{
    CExtButton& btn = m_dlg.m_btnNormal;
    const struct
    {
        const char* text;
        UINT nChar;
        bool bMatch;
    } cases[] = {{"&Normal", 'N', true},     {"&Normal", 'O', false},   {"Save && E&xit", 'X', true},
                 {"Save && E&xit", 'S', false}, {"Save && E&xit", 'E', false}, {"A&&B", 'B', false},
                 {"Trailing&", 'G', false},  {"low&er", 'E', true},      {"", 'A', false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        btn.SetWindowText(c.text);
        EXPECT_EQ(c.bMatch, btn.MatchesMnemonic(c.nChar, true));
    }
    // A letter beyond ASCII matches in either case (the character is a
    // code point, as a key translates to).
    char szText[16] = {};
    // The text is set through the ANSI code page, so the conversion must succeed; 0xC9 and 0xE9
    // are the Unicode code points of É and é, and plain 'E' must not match.
    ASSERT_LT(0, ::WideCharToMultiByte(CP_ACP, 0, L"&\u00e9crire", -1, szText, (int)sizeof(szText), NULL, NULL));
    btn.SetWindowText(szText);
    EXPECT_TRUE(btn.MatchesMnemonic(0xC9, true));
    EXPECT_TRUE(btn.MatchesMnemonic(0xE9, true));
    EXPECT_FALSE(btn.MatchesMnemonic('E', true));
    // Not while the button or an ancestor is hidden or disabled.
    btn.SetWindowText("&Normal");
    btn.EnableWindow(FALSE);
    EXPECT_FALSE(btn.MatchesMnemonic('N', true));
    btn.EnableWindow(TRUE);
    m_dlg.ShowWindow(SW_HIDE);
    EXPECT_FALSE(btn.MatchesMnemonic('N', true));
    // With the second argument false, the hidden dialog no longer blocks the match; with true it
    // does.
    EXPECT_TRUE(btn.MatchesMnemonic('N', false));
    m_dlg.ShowWindow(SW_SHOW);
    // Clearing m_bMnemonicClick stops matching even on a shown, enabled button.
    btn.m_bMnemonicClick = false;
    EXPECT_FALSE(btn.MatchesMnemonic('N', true));
}

// A real 'N' press and release on the focused button clicks it once and leaves it idle, and the
// flag for clicks through Alt stays clear. Calling OnMnemonicClick directly then sends IDCANCEL
// synchronously, with no pumping.
TEST_F(ExtButtonTest, MnemonicKeyReleaseClicksOnce)
{
    CExtButton& btn = m_dlg.m_btnNormal;
    ASSERT_TRUE(MakeActive(m_dlg.m_hWnd, btn.m_hWnd));
    m_dlg.m_commands.clear();
    SendKey('N', false);
    PumpTranslatedFor(30);
    SendKey('N', true);
    PumpTranslatedUntil([&] { return !m_dlg.m_commands.empty(); });
    PumpTranslatedFor(60);
    ASSERT_EQ(1u, m_dlg.m_commands.size());
    EXPECT_EQ((UINT)IDC_BTN_NORMAL, m_dlg.m_commands[0].first);
    EXPECT_EQ(0, btn.GetButtonState() & kInteraction);
    EXPECT_FALSE(CExtButton::g_bMnemonicClickByAlt);

    // Called by the dialog for a button without the focus.
    m_dlg.m_commands.clear();
    EXPECT_TRUE(m_dlg.m_btnCancel.OnMnemonicClick(true));
    ASSERT_EQ(1u, m_dlg.m_commands.size());
    EXPECT_EQ((UINT)IDCANCEL, m_dlg.m_commands[0].first);
}

// Neither the split button clicked on its drop-down part nor a plain button given a menu sends a
// command, but a click on the split button's main part sends exactly one. A parentless popup
// window must return from a click without sending anything.
TEST_F(ExtButtonTest, AClickWithoutAParentSendsNothingAndADropDownButtonSendsNoCommand)
{
    m_dlg.m_commands.clear();
    // A split button clicked on its drop-down part, and a plain button that
    // has a drop-down menu: the menu, not a command.
    m_dlg.m_btnSplit.OnButtonClick(false, true);
    // An empty popup is enough for m_btnNormal to count as having a drop-down menu.
    ASSERT_TRUE(m_dlg.m_btnNormal.m_menu.CreatePopupMenu());
    m_dlg.m_btnNormal.OnButtonClick(false, false);
    EXPECT_TRUE(m_dlg.m_commands.empty());
    m_dlg.m_btnSplit.OnButtonClick(false, false);
    EXPECT_EQ(1, m_dlg.CommandCount(IDC_BTN_SPLIT));

    CExtButton lone;
    ASSERT_TRUE(lone.CreateEx(0, "BUTTON", "Lone", WS_POPUP | BS_PUSHBUTTON, CRect(0, 0, 60, 20), NULL, 0));
    lone.OnButtonClick(false, false); // no parent: nothing, no crash
    lone.DestroyWindow();
}

// --- printed pixels ------------------------------------------------------------------------

// The theme's drawing of the request the button is to build, filled by hand
// from the design's values: the face colour behind it, the dialog's font
// (bold for the default look), centred text, frames of 1, gaps of 3.
void PaintReference(CTestDib& dib, CExtButton& btn, const char* text, bool bHot, bool bPressed, bool bEnabled,
                    bool bFocus, bool bDefault, bool bBoldFont)
{
    // The reference fills the face colour, takes the button's own font through WM_GETFONT and
    // changes only its weight, so face and size match what the button uses. It then has the
    // current paint manager draw the hand-built request with an empty icon.
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrent();
    CRect rc;
    btn.GetClientRect(&rc);
    dib.dc().FillSolidRect(&rc, pPM->GetColor(CExtPaintManager::CLR_FACE_NORMAL, &btn));
    LOGFONTA lf = {};
    ::GetObjectA((HFONT)btn.SendMessage(WM_GETFONT), sizeof(lf), &lf);
    if (bBoldFont)
        lf.lfWeight = FW_BOLD;
    HFONT hFont = ::CreateFontIndirectA(&lf);
    CExtCmdIcon icon;
    PBD d(&btn, true, rc, text, &icon, false, bHot, bPressed, false, bEnabled, true, bFocus, bDefault, 0x01 | 0x08,
          hFont, false, 0, false);
    d.rcFrameWidths = {1, 1, 1, 1};
    d.nIconAlign = 8;
    d.rcIconGap = {3, 3, 3, 3};
    d.rcTextGap = {3, 3, 3, 3};
    d.nFocusArea = 0;
    pPM->PaintPushButton(dib.dc(), d);
    ::DeleteObject(hFont);
}

// Counts the pixels inside rc whose colours differ; for example, a 2×2 rectangle with one
// differing pixel gives 1, and 0 means identical.
int CountDifferences(const CTestDib& a, const CTestDib& b, const RECT& rc)
{
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            n += a.GetPixel(x, y) != b.GetPixel(x, y) ? 1 : 0;
    return n;
}

// Each case sets the interaction bits directly, prints the button into one DIB and the reference
// into another. The two DIBs start in different fill colours, so a pixel that either drawing
// leaves untouched still counts as a difference.
TEST_F(ExtButtonTest, PrintedPixelsMatchTheThemesDrawingOfTheRequest)
{
    // Focus on Cancel makes only the "focused" case draw a focused button.
    ASSERT_TRUE(MakeActive(m_dlg.m_hWnd, m_dlg.m_btnCancel.m_hWnd));
    const struct
    {
        const char* name;
        UINT nID;
        BYTE bits;
        bool bHot, bPressed, bEnabled, bFocus, bDefault;
    } cases[] = {
        {"normal", IDC_BTN_NORMAL, 0, false, false, true, false, false},
        {"hot", IDC_BTN_NORMAL, H, true, false, true, false, false},
        {"pressed", IDC_BTN_NORMAL, H | P | T, true, true, true, false, false},
        {"disabled", IDC_BTN_DISABLED, 0, false, false, false, false, false},
        {"default in bold", IDOK, 0, false, false, true, false, true},
        {"focused", IDCANCEL, 0, false, false, true, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CExtButton& btn = ButtonById(m_dlg, c.nID);
        CString sText;
        btn.GetWindowText(sText);
        btn.ModifyButtonState(kInteraction, c.bits);
        CRect rc;
        btn.GetClientRect(&rc);
        CTestDib printed(rc.Width(), rc.Height(), RGB(1, 2, 3)), expected(rc.Width(), rc.Height(), RGB(4, 5, 6));
        ASSERT_TRUE(printed.IsValid() && expected.IsValid());
        btn.SendMessage(WM_PRINTCLIENT, (WPARAM)printed.GetSafeHdc(), PRF_CLIENT);
        // The default look is expected in bold, so bDefault is passed again as bBoldFont.
        PaintReference(expected, btn, sText, c.bHot, c.bPressed, c.bEnabled, c.bFocus, c.bDefault, c.bDefault);
        EXPECT_EQ(0, CountDifferences(printed, expected, rc));
        if (c.bDefault)
        {
            // The bold caption is what tells the default look apart.
            CTestDib plain(rc.Width(), rc.Height());
            PaintReference(plain, btn, sText, c.bHot, c.bPressed, c.bEnabled, c.bFocus, c.bDefault, false);
            EXPECT_LT(0, CountDifferences(printed, plain, rc));
        }
        btn.ModifyButtonState(kInteraction, 0);
    }
}

// WM_ERASEBKGND returns 1 yet leaves every pixel at RGB(1,2,3), while WM_PRINT with PRF_CLIENT
// returns 1 and does draw over the fill.
TEST_F(ExtButtonTest, EraseNeverErasesAndPrintAnswersOne)
{
    CExtButton& btn = m_dlg.m_btnNormal;
    CRect rc;
    btn.GetClientRect(&rc);
    CTestDib dib(rc.Width(), rc.Height(), RGB(1, 2, 3));
    EXPECT_EQ(1, btn.SendMessage(WM_ERASEBKGND, (WPARAM)dib.GetSafeHdc()));
    EXPECT_TRUE(dib.IsFilled(rc, RGB(1, 2, 3)));
    EXPECT_EQ(1, btn.SendMessage(WM_PRINT, (WPARAM)dib.GetSafeHdc(), PRF_CLIENT));
    EXPECT_FALSE(dib.IsFilled(rc, RGB(1, 2, 3)));
}

TEST_F(ExtButtonTest, RepeatedPaintsOfADefaultButtonLeakNoGdiObjects)
{
    CExtButton& btn = m_dlg.m_btnOk;
    CRect rc;
    btn.GetClientRect(&rc);
    CTestDib dib(rc.Width(), rc.Height());
    // The lambda prints the default button and then returns false if a new font can no longer be
    // created, which signals that the GDI handle table has run out of room.
    EXPECT_TRUE(RunsWithoutGdiLeak([&] {
        btn.SendMessage(WM_PRINTCLIENT, (WPARAM)dib.GetSafeHdc(), PRF_CLIENT);
        // A font of our own shows whether the handle table still has room.
        LOGFONTA lf = {};
        lf.lfHeight = -11;
        lstrcpyA(lf.lfFaceName, "Tahoma");
        HFONT hFont = ::CreateFontIndirectA(&lf);
        if (hFont == NULL)
            return false;
        ::DeleteObject(hFont);
        return true;
    }));
}

// --- icons and tips -----------------------------------------------------------------------

HICON MakeIcon(COLORREF clr)
{
    // The colour bitmap is filled solid and the 1-bit mask is set to all black, so every pixel of
    // the 16×16 icon is opaque.
    HDC hScreen = ::GetDC(NULL);
    HBITMAP hColor = ::CreateCompatibleBitmap(hScreen, 16, 16);
    HBITMAP hMask = ::CreateBitmap(16, 16, 1, 1, NULL);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HGDIOBJ hOld = ::SelectObject(hMem, hColor);
    RECT rc = {0, 0, 16, 16};
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    ::FillRect(hMem, &rc, hBrush);
    ::DeleteObject(hBrush);
    ::SelectObject(hMem, hMask);
    ::PatBlt(hMem, 0, 0, 16, 16, BLACKNESS);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::ReleaseDC(NULL, hScreen);
    // TRUE makes an icon rather than a cursor. CreateIconIndirect copies both bitmaps, so they are
    // deleted here and the caller owns only the returned HICON.
    ICONINFO ii = {TRUE, 0, 0, hMask, hColor};
    HICON hIcon = ::CreateIconIndirect(&ii);
    ::DeleteObject(hColor);
    ::DeleteObject(hMask);
    return hIcon;
}

// SetIcon receives the same handle for two forms. Afterwards GetIconInfo must fail on both
// handles, and among the ownership flags only the hot and disabled bits may be set. SetIcon(NULL)
// empties the icon.
TEST_F(ExtButtonTest, SetIconCopiesTheFormsAndDestroysEachHandleOnce)
{
    CExtButton& btn = m_dlg.m_btnNormal;
    HICON hNormal = MakeIcon(RGB(255, 0, 0));
    HICON hHot = MakeIcon(RGB(0, 255, 0));
    // The same handle for the normal and the disabled form.
    btn.SetIcon(hNormal, hHot, NULL, hNormal);
    EXPECT_FALSE(btn.m_icon.IsEmpty());
    EXPECT_EQ((DWORD)(CExtCmdIcon::CMDICONF_OWN_HOT | CExtCmdIcon::CMDICONF_OWN_DISABLED),
              btn.m_icon.GetFlags() & CExtCmdIcon::CMDICONF_OWN_ANY);
    ICONINFO ii = {};
    EXPECT_FALSE(::GetIconInfo(hNormal, &ii));
    EXPECT_FALSE(::GetIconInfo(hHot, &ii));
    btn.SetIcon(NULL);
    EXPECT_TRUE(btn.m_icon.IsEmpty());
}

// By default the text is only stored for the shared tip, and no tooltip control is created. With
// m_nTooltipKind 0, the button creates a standard control holding one tool with id 1: multi-line
// text sets a maximum width of 250, while one line with false sets -1 and deactivates the tip.
TEST_F(ExtButtonTest, TooltipTextIsKeptForTheSharedTipAndGivenToAStandardControl)
{
    CExtButton& btn = m_dlg.m_btnNormal;
    btn.SetTooltipText("Shared tip");
    EXPECT_EQ(CString("Shared tip"), btn.GetTooltipText());
    EXPECT_TRUE(btn.IsTooltipActive());
    EXPECT_EQ(NULL, btn.m_wndToolTip.GetSafeHwnd());

    btn.m_nTooltipKind = 0;
    btn.SetTooltipText("Line one\r\nLine two");
    ASSERT_NE((HWND)NULL, btn.m_wndToolTip.GetSafeHwnd());
    EXPECT_EQ(1, btn.m_wndToolTip.GetToolCount());
    CString sTip;
    btn.m_wndToolTip.GetText(sTip, &btn, 1);
    EXPECT_EQ(CString("Line one\r\nLine two"), sTip);
    EXPECT_EQ(250, btn.m_wndToolTip.GetMaxTipWidth());
    btn.SetTooltipText("One line", false);
    EXPECT_EQ(1, btn.m_wndToolTip.GetToolCount());
    EXPECT_EQ(-1, btn.m_wndToolTip.GetMaxTipWidth());
    EXPECT_FALSE(btn.IsTooltipActive());
}

} // namespace

namespace
{
TEST_F(ExtButtonTest, PutToPopupMenuAddsTheDropDownAsASubMenu)
{
    // A registered message gets the same id for the same name, so the button's handler receives
    // it.
    const UINT nPut = ::RegisterWindowMessageA("CExtControlBar::g_nMsgPutToPopupMenu");
    CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
    ASSERT_TRUE(pPopup->CreatePopupMenu(m_dlg.m_hWnd));
    // No drop-down menu: nothing added.
    EXPECT_EQ(0, m_dlg.m_btnNormal.SendMessage(nPut, (WPARAM)pPopup));
    EXPECT_EQ(0, pPopup->ItemGetCount());
    // The split button adds one item, titled with its caption "Split", whose submenu holds the
    // "First" item that SetUp appended.
    m_dlg.m_btnSplit.m_bMenuBuildFlag = true; // items keep their own texts
    EXPECT_EQ(1, m_dlg.m_btnSplit.SendMessage(nPut, (WPARAM)pPopup));
    ASSERT_EQ(1, pPopup->ItemGetCount());
    EXPECT_EQ(CString("Split"), pPopup->ItemGetText(0));
    CExtPopupMenuWnd* pSub = pPopup->ItemGetPopup(0);
    ASSERT_NE(nullptr, pSub);
    ASSERT_EQ(1, pSub->ItemGetCount());
    EXPECT_EQ(CString("First"), pSub->ItemGetText(0));
    // The popup was allocated with new here and is deleted explicitly.
    delete pPopup;
}
} // namespace
