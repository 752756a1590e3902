// Keyboard behaviour of the resizable dialog with real input: Tab and
// Shift+Tab across a nested DS_CONTROL dialog, controls that take Tab
// themselves, button mnemonics, Enter and Escape in top-level and child
// dialogs, and the focus coming back to its control.
#include "DialogsTestSupport.h"
#include "Pump.h"
#include "WndTestUtil.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
using dlgtest::CTestDialogTemplate;
using dlgtest::MakeChild;
using dlgtest::PressKey;
using dlgtest::PumpTranslated;
using dlgtest::SendKey;

const DWORD kTopStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

class CNavDlg : public CExtResizableDialog
{
public:
    // The callback runs after the base OnInitDialog, so tests can create children on a dialog
    // window that already exists.
    std::function<void(CNavDlg&)> m_fnInit;
    // Only clicks from controls with IDs of 10 or more are recorded.
    std::vector<UINT> m_arrClicks;  // BN_CLICKED of the children, in order
    BOOL OnInitDialog() override
    {
        BOOL bResult = CExtResizableDialog::OnInitDialog();
        if (m_fnInit)
            m_fnInit(*this);
        return bResult;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // A nonzero lParam means a control sent the command, not a menu or an accelerator. IDs
        // below 10, such as IDOK and IDCANCEL, reach the base class, so Enter and Escape can still
        // end the dialog.
        if (lParam != 0 && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) >= 10)
        {
            m_arrClicks.push_back(LOWORD(wParam));
            // Returning TRUE keeps the base class from acting on the test buttons' clicks.
            return TRUE;
        }
        return CExtResizableDialog::OnCommand(wParam, lParam);
    }
};

// WS_VISIBLE is always added, and the dialog is created modeless from an in-memory template.
bool CreateNav(CNavDlg& dlg, DWORD dwStyle, CWnd* pParent = NULL, short cx = 200, short cy = 120)
{
    CTestDialogTemplate tmpl(dwStyle | WS_VISIBLE, 10, 10, cx, cy);
    return dlg.CreateIndirect(tmpl.Get(), pParent) && dlg.GetSafeHwnd() != NULL;
}

// A dwStyle passed by the caller replaces WS_TABSTOP instead of adding to it, so a caller that
// wants a tab stop has to include it again.
HWND Button(HWND hParent, const char* pszText, int nID, int y, DWORD dwStyle = WS_TABSTOP)
{
    return MakeChild(hParent, "Button", pszText, BS_PUSHBUTTON | dwStyle, 10, y, 80, 22, nID);
}

// A control that asks for Tab and counts the Tab messages it receives.
struct CTabEater
{
    // These counters are shared by every CTabEater window and are reset by the test just before
    // the key press.
    static int g_nKeyDowns, g_nChars;
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        switch (uMsg)
        {
        case WM_GETDLGCODE:
            // DLGC_WANTTAB makes the dialog manager leave Tab to this control instead of moving
            // the focus. DLGC_WANTCHARS lets the WM_CHAR reach the control too.
            return DLGC_WANTTAB | DLGC_WANTCHARS;
        case WM_KEYDOWN:
            g_nKeyDowns += (wParam == VK_TAB);
            return 0;
        case WM_CHAR:
            g_nChars += (wParam == '\t');
            return 0;
        default:
            return ::DefWindowProcA(hWnd, uMsg, wParam, lParam);
        }
    }
    static const char* ClassName()
    {
        WNDCLASSA wc = {};
        // The class is registered only on the first call; later calls find it and reuse it.
        if (!::GetClassInfoA(::GetModuleHandleA(NULL), "DialogsTests-TabEater", &wc))
        {
            wc.lpfnWndProc = WndProc;
            wc.hInstance = ::GetModuleHandleA(NULL);
            wc.lpszClassName = "DialogsTests-TabEater";
            ::RegisterClassA(&wc);
        }
        return "DialogsTests-TabEater";
    }
};
int CTabEater::g_nKeyDowns = 0;
int CTabEater::g_nChars = 0;

// Outer dialog: A, then a nested DS_CONTROL dialog with B and C, then D.
struct NestedFixture
{
    CNavDlg outer, inner;
    HWND hA = NULL, hB = NULL, hC = NULL, hD = NULL;
    bool Create()
    {
        // The inner dialog is created from the outer dialog's init callback, so it exists before
        // the outer OnInitDialog returns.
        outer.m_fnInit = [this](CNavDlg& d) {
            hA = Button(d.GetSafeHwnd(), "A", 10, 5);
            // This callback is set before CreateNav(inner), because B and C must be made while the
            // inner dialog initialises.
            inner.m_fnInit = [this](CNavDlg& n) {
                hB = Button(n.GetSafeHwnd(), "B", 11, 5);
                hC = Button(n.GetSafeHwnd(), "C", 12, 30);
            };
            // DS_CONTROL makes the child dialog's controls part of the outer dialog's tab order.
            CreateNav(inner, WS_CHILD | DS_CONTROL | DS_SETFONT, &d, 100, 40);
            ::SetWindowPos(inner.GetSafeHwnd(), NULL, 0, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            hD = Button(d.GetSafeHwnd(), "D", 13, 120);
        };
        if (!CreateNav(outer, kTopStyle))
            return false;
        // Create fails if any button is missing or if the focus cannot be put on A.
        return hA && hB && hC && hD && MakeActive(outer.GetSafeHwnd(), hA);
    }
    ~NestedFixture()
    {
        // Destroying the outer dialog also destroys the inner one, which is its child.
        if (outer.GetSafeHwnd() != NULL)
            outer.DestroyWindow();
    }
};

TEST(TabNavigation, TabAndShiftTabCrossTheNestedDialogAndWrap)
{
    NestedFixture f;
    ASSERT_TRUE(f.Create());
    // Starting from A, Tab moves into the nested dialog (B, C), then to D, and wraps to A and on
    // to B.
    const HWND forward[] = {f.hB, f.hC, f.hD, f.hA, f.hB};
    for (HWND hExpected : forward)
    {
        PressKey(VK_TAB);
        EXPECT_EQ(hExpected, ::GetFocus());
    }
    ::SetFocus(f.hA);
    // Backwards from A the order wraps straight to D, then runs C, B, A and wraps to D again.
    const HWND backward[] = {f.hD, f.hC, f.hB, f.hA, f.hD};
    for (HWND hExpected : backward)
    {
        PressKey(VK_TAB, {VK_SHIFT});
        EXPECT_EQ(hExpected, ::GetFocus());
    }
}

TEST(TabNavigation, FindNextTabStopSkipsHiddenAndDisabledAndRejectsBadInput)
{
    NestedFixture f;
    ASSERT_TRUE(f.Create());
    HWND hTop = f.outer.GetSafeHwnd();
    ::EnableWindow(f.hB, FALSE);
    // The disabled B is skipped.
    EXPECT_EQ(f.hC, stat_FindNextTabStop(hTop, hTop, f.hA, false));
    ::ShowWindow(f.inner.GetSafeHwnd(), SW_HIDE);
    // Hiding the nested dialog also takes C out of the order.
    EXPECT_EQ(f.hD, stat_FindNextTabStop(hTop, hTop, f.hA, false));
    // With no current control, the search gives the first stop going forward and the last going
    // backward.
    EXPECT_EQ(f.hA, stat_FindNextTabStop(hTop, hTop, NULL, false));
    EXPECT_EQ(f.hD, stat_FindNextTabStop(hTop, hTop, NULL, true));
    // A NULL or invalid first window gives NULL rather than a stop.
    EXPECT_EQ(NULL, stat_FindNextTabStop(NULL, hTop, f.hA, false));
    EXPECT_EQ(NULL, stat_FindNextTabStop((HWND)0x1234, hTop, NULL, false));
}

TEST(TabNavigation, AControlThatTakesTabGetsItAndKeepsTheFocus)
{
    CNavDlg dlg;
    HWND hEater = NULL, hOther = NULL;
    dlg.m_fnInit = [&](CNavDlg& d) {
        hEater = MakeChild(d.GetSafeHwnd(), CTabEater::ClassName(), "", WS_TABSTOP, 10, 5, 80, 22, 30);
        hOther = Button(d.GetSafeHwnd(), "Other", 31, 40);
    };
    ASSERT_TRUE(CreateNav(dlg, kTopStyle));
    // The focus starts on the control that takes Tab.
    ASSERT_TRUE(MakeActive(dlg.GetSafeHwnd(), hEater));
    CTabEater::g_nKeyDowns = CTabEater::g_nChars = 0;
    PressKey(VK_TAB);
    EXPECT_EQ(hEater, ::GetFocus());
    // One WM_KEYDOWN and one WM_CHAR for Tab show that the dialog passed both on, and the
    // unchanged focus shows it did not move.
    EXPECT_EQ(1, CTabEater::g_nKeyDowns);
    EXPECT_EQ(1, CTabEater::g_nChars);
    dlg.DestroyWindow();
}

// Style bit 0x400 is DS_CONTROL only on a dialog; on other classes it is
// BS_VCENTER, ES_OEMCONVERT, CBS_NOINTEGRALHEIGHT, LBS_WANTKEYBOARDINPUT and
// so on, and such controls are ordinary tab stops. A window that is neither a
// dialog nor WS_EX_CONTROLPARENT is not searched for tab stops of its own.
TEST(TabNavigation, StyleBitsThatAreNotDsControlKeepOrdinaryTabStops)
{
    CNavDlg dlg;
    std::vector<HWND> order;
    HWND hHiddenInside = NULL;
    dlg.m_fnInit = [&](CNavDlg& d) {
        HWND h = d.GetSafeHwnd();
        const struct
        {
            const char* pszClass;
            DWORD dwStyle;
        } controls[] = {
            {"Button", BS_PUSHBUTTON},
            {"Button", BS_PUSHBUTTON | BS_VCENTER},
            {"Edit", ES_OEMCONVERT | WS_BORDER},
            {"ComboBox", CBS_DROPDOWNLIST | CBS_NOINTEGRALHEIGHT | WS_VSCROLL},
            {"ListBox", LBS_WANTKEYBOARDINPUT | WS_BORDER},
            {"Button", BS_AUTOCHECKBOX | BS_TOP},
        };
        int y = 4;
        for (const auto& c : controls)
        {
            // IDs are 50 plus the index, and creation order is the expected tab order.
            order.push_back(MakeChild(h, c.pszClass, "x", WS_TABSTOP | c.dwStyle, 10, y, 90, 20, 50 + (int)order.size()));
            y += 24;
        }
        // A plain window with bit 0x400 and a tab stop inside it: not a
        // container, so its child is not in the dialog's order.
        HWND hPanel = MakeChild(h, "Static", "", 0x400, 110, 4, 80, 40, 70);
        hHiddenInside = Button(hPanel, "In", 71, 5);
    };
    ASSERT_TRUE(CreateNav(dlg, kTopStyle, NULL, 200, 160));
    ASSERT_EQ(6u, order.size());
    HWND hTop = dlg.GetSafeHwnd();
    for (size_t i = 0; i < order.size(); ++i)
    {
        SCOPED_TRACE(i);
        // The modulo makes index 5 wrap forward to 0, and index 0 wrap backward to 5.
        const HWND hNext = order[(i + 1) % order.size()];
        const HWND hPrev = order[(i + order.size() - 1) % order.size()];
        EXPECT_EQ(hNext, stat_FindNextTabStop(hTop, hTop, order[i], false));
        EXPECT_EQ(hPrev, stat_FindNextTabStop(hTop, hTop, order[i], true));
    }
    // The same with the keyboard, once round.
    ASSERT_TRUE(MakeActive(hTop, order[0]));
    // Six presses starting from order[0]; the last one wraps back to order[0].
    for (size_t i = 1; i <= order.size(); ++i)
    {
        PressKey(VK_TAB);
        EXPECT_EQ(order[i % order.size()], ::GetFocus()) << "after Tab number " << i;
    }
    EXPECT_NE(hHiddenInside, ::GetFocus());
    dlg.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Mnemonics

struct MnemonicFixture
{
    CNavDlg dlg;
    HWND hAlpha = NULL, hBeta = NULL, hGamma = NULL, hMinus = NULL, hEdit = NULL, hOther = NULL;
    bool Create()
    {
        dlg.m_fnInit = [this](CNavDlg& d) {
            HWND h = d.GetSafeHwnd();
            hAlpha = Button(h, "&Alpha", 21, 5);
            // Beta gets WS_TABSTOP again because a style passed to Button replaces the default.
            hBeta = Button(h, "&Beta", 22, 30, WS_TABSTOP | WS_DISABLED);
            hGamma = Button(h, "&Gamma", 23, 55);
            ::ShowWindow(hGamma, SW_HIDE);
            hMinus = Button(h, "Minus &-", 24, 80);
            hEdit = MakeChild(h, "Edit", "", WS_TABSTOP | WS_BORDER, 100, 5, 80, 22, 25);
            hOther = Button(h, "Other", 26, 105);
        };
        // The focus starts on Other, a button, so plain letter keys act as mnemonics.
        return CreateNav(dlg, kTopStyle) && MakeActive(dlg.GetSafeHwnd(), hOther);
    }
    ~MnemonicFixture()
    {
        if (dlg.GetSafeHwnd() != NULL)
            dlg.DestroyWindow();
    }
};

TEST(Mnemonics, KeyDownFocusesTheButtonAndKeyUpClicksIt)
{
    MnemonicFixture f;
    ASSERT_TRUE(f.Create());
    struct Case
    {
        const char* pszName;
        WORD vk;
        HWND* phButton;
    };
    const Case cases[] = {{"letter", 'A', &f.hAlpha}, {"punctuation", VK_OEM_MINUS, &f.hMinus}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        ::SetFocus(f.hOther);
        f.dlg.m_arrClicks.clear();
        SendKey(c.vk, false);
        EXPECT_EQ(*c.phButton, ::GetFocus());
        // A key down alone only moves the focus; the click waits for the key up.
        EXPECT_TRUE(f.dlg.m_arrClicks.empty()) << "pressed only when the key comes up";
        SendKey(c.vk, true);
        // Exactly one click, carrying the button's own ID.
        EXPECT_EQ(std::vector<UINT>{(UINT)::GetDlgCtrlID(*c.phButton)}, f.dlg.m_arrClicks);
    }
}

TEST(Mnemonics, ModifiersDisabledAndHiddenButtonsAndEditFocus)
{
    MnemonicFixture f;
    ASSERT_TRUE(f.Create());
    // Alt held, focus on a button: the mnemonic works.
    PressKey('A', {VK_MENU});
    // 21 is Alpha's ID.
    EXPECT_EQ(std::vector<UINT>{21}, f.dlg.m_arrClicks);
    // Disabled and hidden buttons take nothing.
    ::SetFocus(f.hOther);
    f.dlg.m_arrClicks.clear();
    PressKey('B');
    PressKey('G');
    EXPECT_TRUE(f.dlg.m_arrClicks.empty());
    // Neither the disabled Beta nor the hidden Gamma takes the focus.
    EXPECT_EQ(f.hOther, ::GetFocus());
    // In an edit box the letter is typed; with Alt it is a mnemonic.
    ::SetFocus(f.hEdit);
    PressKey('A');
    char szText[16] = {};
    ::GetWindowTextA(f.hEdit, szText, sizeof(szText));
    // Without Shift the edit box gets a lowercase "a" and no button is clicked.
    EXPECT_STREQ("a", szText);
    EXPECT_TRUE(f.dlg.m_arrClicks.empty());
    PressKey('A', {VK_MENU});
    // The click list is still empty from the edit-box step, so it now holds only Alpha.
    EXPECT_EQ(std::vector<UINT>{21}, f.dlg.m_arrClicks);
}

// ---------------------------------------------------------------------------
// Enter, Escape and focus restore

TEST(DialogKeys, EnterAndEscapeEndATopLevelDialogOnly)
{
    // Each key runs in its own modal dialog.
    for (WORD vk : {(WORD)VK_RETURN, (WORD)VK_ESCAPE})
    {
        CTestDialogTemplate tmpl(kTopStyle, 10, 10, 120, 60);
        CNavDlg dlg;
        dlg.m_fnInit = [](CNavDlg& d) { Button(d.GetSafeHwnd(), "Other", 41, 5); };
        ASSERT_TRUE(dlg.InitModalIndirect(tmpl.Get()));
        // DoModal blocks, so the focus and the key are given by a deferred call once the dialog is
        // running.
        CDeferredCall press([&]() {
            HWND hDlg = dlg.GetSafeHwnd();
            ::SetForegroundWindow(hDlg);
            ::SetFocus(::GetDlgItem(hDlg, 41));
            INPUT in[2] = {};
            in[0].type = in[1].type = INPUT_KEYBOARD;
            in[0].ki.wVk = in[1].ki.wVk = vk;
            in[1].ki.dwFlags = KEYEVENTF_KEYUP;
            ::SendInput(2, in, sizeof(INPUT));
        },
                            100);
        // If neither key ends the dialog, this later call ends it with -5, which fails the
        // expectation instead of hanging the test.
        CDeferredCall safety([&]() { dlg.EndDialog(-5); }, 3000);
        EXPECT_EQ(vk == VK_RETURN ? IDOK : IDCANCEL, dlg.DoModal());
    }

    NestedFixture f;
    ASSERT_TRUE(f.Create());
    ::SetFocus(f.hB);
    PressKey(VK_ESCAPE);
    PressKey(VK_RETURN);
    // Calling OnOK and OnCancel directly on the child must not end or hide it either.
    f.inner.OnOK();
    f.inner.OnCancel();
    // The keys may end the top-level dialog around it; the child itself is
    // neither ended nor hidden.
    EXPECT_TRUE(::IsWindow(f.inner.GetSafeHwnd()));
    EXPECT_NE(0, ::GetWindowLongPtrA(f.inner.GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE) << "a child dialog is not ended";
}

TEST(DialogKeys, FocusComesBackToItsControl)
{
    NestedFixture f;
    ASSERT_TRUE(f.Create());
    HWND hOuter = f.outer.GetSafeHwnd();
    ::SetFocus(f.hD);
    CWnd other;
    ASSERT_TRUE(CreateTestPopup(other, "Other window"));
    ASSERT_TRUE(MakeActive(other.GetSafeHwnd(), other.GetSafeHwnd()));
    // Deactivating the outer dialog stores the control that had the focus.
    EXPECT_EQ(f.hD, f.outer.m_hWndFocusToRestore) << "the control that lost the focus is remembered";
    ASSERT_TRUE(MakeForeground(hOuter));
    ::SetFocus(hOuter);
    // The focus is given to the dialog itself; the pump waits up to 500 for it to pass on to D.
    PumpTranslated([&]() { return ::GetFocus() == f.hD; }, 500);
    EXPECT_EQ(f.hD, ::GetFocus());
    // The stored handle is cleared once the focus has been given back.
    EXPECT_EQ(NULL, f.outer.m_hWndFocusToRestore);
    other.DestroyWindow();
}

TEST(DialogKeys, BothConstructorsTakeTheNavigationDefault)
{
    // The default constructor and the (100, NULL) constructor must set the same navigation flags.
    CExtResizableDialog a, b(100, NULL);
    EXPECT_EQ(a.m_nNavigationFlags, b.m_nNavigationFlags);
    EXPECT_NE(0, a.m_nNavigationFlags & CExtResizableDialog::RNF_TAB_NAVIGATION);
    EXPECT_NE(0, a.m_nWsFlags & CExtResizableDialog::WSF_GRIPPER_VISIBLE);
}
} // namespace
