// Keyboard cues of the push button and the tab strip in the kit's dialog:
// with the system set to hide them until the keyboard is used, the dialog
// starts with mnemonic underlines and focus rectangles hidden, Tab shows the
// focus rectangle, Alt shows both, and WM_UPDATEUISTATE sent to the dialog
// reaches every kit control below it. Pictures are printed before and after
// each change and compared pixel by pixel: the underline is one row under
// the mnemonic character, the focus rectangle the outline of a box.
#include "ButtonTestSupport.h"
#include "CueTestUtil.h"
#include "Dib.h"
#include "controls/TabWnd.h"
#include "controls/TabPageContainerWnd.h"
#include <memory>

namespace
{
class CCueDlg : public CExtResizableDialog
{
public:
    CCueDlg() : CExtResizableDialog(IDD_BUTTON_TEST) {}
    CExtButton m_btnOk, m_btnNormal, m_btnSplit, m_btnCancel;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CExtResizableDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDOK, m_btnOk);
        DDX_Control(pDX, IDC_BTN_NORMAL, m_btnNormal);
        DDX_Control(pDX, IDC_BTN_SPLIT, m_btnSplit);
        DDX_Control(pDX, IDCANCEL, m_btnCancel);
    }
    BOOL OnCommand(WPARAM, LPARAM) override { return TRUE; }
};

const DWORD kBoth = UISF_HIDEACCEL | UISF_HIDEFOCUS;

DWORD QueryState(HWND hWnd)
{
    return (DWORD)::SendMessageA(hWnd, WM_QUERYUISTATE, 0, 0);
}

std::unique_ptr<CTestDib> Print(CWnd& wnd)
{
    CRect rc;
    wnd.GetClientRect(&rc);
    std::unique_ptr<CTestDib> dib(new CTestDib(rc.Width(), rc.Height()));
    wnd.SendMessage(WM_PRINTCLIENT, (WPARAM)dib->GetSafeHdc(), PRF_CLIENT);
    return dib;
}

int TextWidth(CWnd& wnd, const char* psz)
{
    HDC hDC = ::GetDC(wnd.m_hWnd);
    const HGDIOBJ hOld = ::SelectObject(hDC, (HGDIOBJ)wnd.SendMessage(WM_GETFONT));
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(hDC, psz, (int)::strlen(psz), &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(wnd.m_hWnd, hDC);
    return size.cx;
}

void Key(WORD vk)
{
    SendKey(vk, false);
    PumpTranslatedFor(40);
    SendKey(vk, true);
    PumpTranslatedFor(60);
}

class KeyboardCueTest : public ::testing::Test
{
protected:
    // Alt pressed, then the mnemonic of "&Normal" (which clicks it), then
    // Alt released: released alone, Alt would start the system's menu mode.
    // The cues are asked for while Alt is still down.
    void AltShowsCues()
    {
        SendKey(VK_MENU, false);
        PumpTranslatedFor(60);
        EXPECT_EQ(0u, QueryState(m_dlg.m_hWnd)) << "Alt down shows both cues";
        SendKey('N', false);
        PumpTranslatedFor(40);
        SendKey('N', true);
        PumpTranslatedFor(40);
        SendKey(VK_MENU, true);
        PumpTranslatedFor(60);
    }
    void Open()
    {
        ASSERT_TRUE(m_dlg.Create(IDD_BUTTON_TEST));
        ::SetWindowPos(m_dlg.m_hWnd, HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        PumpTranslatedFor(50);
    }
    void TearDown() override
    {
        for (WORD vk : {(WORD)'N', (WORD)VK_MENU, (WORD)VK_TAB})
            if (::GetKeyState(vk) & 0x8000)
                SendKey(vk, true);
        PumpTranslatedFor(30);
        if (m_dlg.m_hWnd != NULL)
            m_dlg.DestroyWindow();
        AfxDeleteTempObjects();
        // Alt+N clicked "&Normal" through its mnemonic: the kit-wide record
        // of that click is put back for the tests that follow.
        CExtButton::g_bMnemonicClickByAlt = m_bOldClickByAlt;
    }
    const bool m_bOldClickByAlt = CExtButton::g_bMnemonicClickByAlt;
    COLORREF TextColour() { return g_PaintManagerHolder.GetCurrent()->GetColor(COLOR_BTNTEXT, &m_dlg.m_btnNormal); }

    CXPThemeScope m_theme;
    CCueDlg m_dlg;
};

// With the cues hidden by the system, the dialog and its buttons start
// hidden; Tab shows the focus rectangle, Alt the underlines; the dialog
// sending WM_UPDATEUISTATE hides them again in every button; and the
// pictures differ exactly by the focus outline and the underline of "N".
TEST_F(KeyboardCueTest, PushButtonHidesCuesUntilTheKeyboardIsUsed)
{
    CCueSettingScope hidden(false);
    Open();
    EXPECT_EQ(kBoth, QueryState(m_dlg.m_hWnd));
    EXPECT_EQ(kBoth, QueryState(m_dlg.m_btnNormal.m_hWnd));
    EXPECT_EQ(kBoth, QueryState(m_dlg.m_btnCancel.m_hWnd));

    // The focus reaches "&Normal" by Tab from OK: the focus rectangle shows,
    // the underline does not.
    ASSERT_TRUE(MakeActive(m_dlg.m_hWnd, m_dlg.m_btnOk.m_hWnd));
    EXPECT_EQ(kBoth, QueryState(m_dlg.m_btnOk.m_hWnd)) << "setting the focus is no keyboard use";
    Key(VK_TAB);
    ASSERT_EQ(m_dlg.m_btnNormal.m_hWnd, ::GetFocus());
    EXPECT_EQ((DWORD)UISF_HIDEACCEL, QueryState(m_dlg.m_hWnd));
    EXPECT_EQ((DWORD)UISF_HIDEACCEL, QueryState(m_dlg.m_btnNormal.m_hWnd));
    auto focusShown = Print(m_dlg.m_btnNormal);

    // The dialog hides the focus again: the same button without its outline.
    m_dlg.SendMessage(WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS));
    EXPECT_EQ(kBoth, QueryState(m_dlg.m_btnNormal.m_hWnd));
    auto noneShown = Print(m_dlg.m_btnNormal);
    const CueDiff focus = DiffPictures(*noneShown, *focusShown);
    EXPECT_GT(focus.nCount, 0);
    EXPECT_TRUE(focus.bOnOutline) << "only a focus rectangle changes";
    EXPECT_GT(focus.Width(), 20);
    EXPECT_GT(focus.Height(), 8);

    // Alt shows both.
    AltShowsCues();
    EXPECT_EQ(0u, QueryState(m_dlg.m_hWnd));
    EXPECT_EQ(0u, QueryState(m_dlg.m_btnNormal.m_hWnd));
    EXPECT_EQ(0u, QueryState(m_dlg.m_btnCancel.m_hWnd));
    auto bothShown = Print(m_dlg.m_btnNormal);
    // From focus-only to both: one row under the first character, in the
    // caption's colour, as wide as "N".
    const CueDiff underline = DiffPictures(*focusShown, *bothShown);
    ASSERT_TRUE(underline.IsOneRow()) << "rows " << underline.rcBounds.top << ".." << underline.rcBounds.bottom;
    EXPECT_NEAR(TextWidth(m_dlg.m_btnNormal, "N"), underline.Width(), 1);
    EXPECT_EQ(underline.Width(),
              CountOnRow(*bothShown, underline.rcBounds.top, underline.rcBounds.left, underline.rcBounds.right,
                         TextColour()));
    EXPECT_EQ(0, CountOnRow(*focusShown, underline.rcBounds.top, underline.rcBounds.left,
                            underline.rcBounds.right, TextColour()));
    // The underline starts at the caption's first column.
    int nFirstTextColumn = -1;
    for (int x = 0; x < bothShown->Width() && nFirstTextColumn < 0; ++x)
        for (int y = 3; y < bothShown->Height() - 3 && nFirstTextColumn < 0; ++y)
            if (bothShown->GetPixel(x, y) == TextColour())
                nFirstTextColumn = x;
    EXPECT_NEAR(nFirstTextColumn, underline.rcBounds.left, 1);

    // UIS_INITIALIZE goes back to what the system's setting says.
    m_dlg.SendMessage(WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, 0));
    EXPECT_EQ(kBoth, QueryState(m_dlg.m_btnNormal.m_hWnd));
    auto reset = Print(m_dlg.m_btnNormal);
    EXPECT_EQ(0, DiffPictures(*noneShown, *reset).nCount);
}

// When the system shows the cues, nothing is hidden from the start (the
// pictures every other test compares) and the keyboard changes nothing.
TEST_F(KeyboardCueTest, PushButtonShowsCuesAtOnceWhenTheSystemDoes)
{
    CCueSettingScope shown(true);
    Open();
    EXPECT_EQ(0u, QueryState(m_dlg.m_hWnd));
    EXPECT_EQ(0u, QueryState(m_dlg.m_btnNormal.m_hWnd));
    ASSERT_TRUE(MakeActive(m_dlg.m_hWnd, m_dlg.m_btnNormal.m_hWnd));
    auto before = Print(m_dlg.m_btnNormal);
    m_dlg.SendMessage(WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, kBoth));
    auto hidden = Print(m_dlg.m_btnNormal);
    const CueDiff d = DiffPictures(*hidden, *before);
    EXPECT_GT(d.nCount, 0) << "the focus rectangle and the underline were drawn";
    m_dlg.SendMessage(WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, kBoth));
    auto again = Print(m_dlg.m_btnNormal);
    EXPECT_EQ(0, DiffPictures(*before, *again).nCount);
}

// Malformed requests change nothing: unknown actions, unknown bits.
TEST_F(KeyboardCueTest, MalformedStateRequestsAreIgnored)
{
    CCueSettingScope hidden(false);
    Open();
    const HWND hBtn = m_dlg.m_btnNormal.m_hWnd;
    const struct
    {
        const char* name;
        WPARAM wParam;
    } cases[] = {
        {"action 0", MAKEWPARAM(0, UISF_HIDEACCEL)},
        {"action 9", MAKEWPARAM(9, UISF_HIDEACCEL)},
        {"unknown bit", MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | 0x100)},
        {"all bits", MAKEWPARAM(UIS_CLEAR, 0xFFFF)},
        {"high half", (WPARAM)MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL) | ((WPARAM)1 << 40)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ::SendMessageA(hBtn, WM_UPDATEUISTATE, c.wParam, 0);
        ::SendMessageA(m_dlg.m_hWnd, WM_UPDATEUISTATE, c.wParam, 0);
        ::SendMessageA(m_dlg.m_hWnd, WM_CHANGEUISTATE, c.wParam, 0);
        EXPECT_EQ(kBoth, QueryState(hBtn));
        EXPECT_EQ(kBoth, QueryState(m_dlg.m_hWnd));
    }
}

// The tab strip takes the dialog's state when it is made, hides its
// underlines while the accelerator cue is hidden, and shows them after Alt;
// it never has the focus, so it never draws a focus rectangle.
TEST_F(KeyboardCueTest, TabStripUnderlinesFollowTheDialog)
{
    CCueSettingScope hidden(false);
    Open();
    CExtTabWnd tabs;
    CRect rcDlg;
    m_dlg.GetClientRect(&rcDlg);
    const CRect rcTabs(rcDlg.right - 200, 10, rcDlg.right - 10, 40);
    ASSERT_TRUE(tabs.Create(&m_dlg, rcTabs, 3001, WS_CHILD | WS_VISIBLE, CExtTabWnd::TWS_ORIENT_TOP));
    tabs.ItemInsert("&Alpha");
    tabs.ItemInsert("&Beta", NULL, 0, -1, 0, true);
    EXPECT_EQ(kBoth, QueryState(tabs.m_hWnd));
    auto hidden1 = Print(tabs);

    ASSERT_TRUE(MakeActive(m_dlg.m_hWnd, m_dlg.m_btnOk.m_hWnd));
    AltShowsCues();
    EXPECT_EQ(0u, QueryState(tabs.m_hWnd));
    auto shown = Print(tabs);
    // Both items' underlines, on one row, and nothing else.
    const CueDiff d = DiffPictures(*hidden1, *shown);
    ASSERT_TRUE(d.IsOneRow()) << "rows " << d.rcBounds.top << ".." << d.rcBounds.bottom;
    const int nUnder = d.nCount;
    EXPECT_NEAR(TextWidth(tabs, "A") + TextWidth(tabs, "B"), nUnder, 2);

    // The dialog hides them again.
    m_dlg.SendMessage(WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEACCEL));
    EXPECT_EQ((DWORD)UISF_HIDEACCEL, QueryState(tabs.m_hWnd) & UISF_HIDEACCEL);
    auto hidden2 = Print(tabs);
    EXPECT_EQ(0, DiffPictures(*hidden1, *hidden2).nCount);
    tabs.DestroyWindow();
}
} // namespace

namespace
{
// The dialog's updates pass through the tab page container to its strip and
// to a kit button on one of its pages, two levels down, with no help from
// the system (Wine's DefWindowProc passes nothing on).
TEST_F(KeyboardCueTest, UpdatesReachTheStripAndThePagesOfATabPageContainer)
{
    CCueSettingScope hidden(false);
    Open();
    CExtTabPageContainerWnd container;
    CRect rcDlg;
    m_dlg.GetClientRect(&rcDlg);
    ASSERT_TRUE(container.Create(&m_dlg, CRect(rcDlg.right - 200, 10, rcDlg.right - 10, 110), 3002));
    ASSERT_TRUE(PumpUntil([&]() { return container.GetTabWnd() != NULL; }));
    CExtButton page;
    ASSERT_TRUE(page.Create("&Page", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 80, 24), &container, 3003));
    ASSERT_TRUE(container.PageInsert(page.m_hWnd, "&One"));
    const HWND hWnds[] = {container.m_hWnd, container.GetTabWnd()->m_hWnd, page.m_hWnd};
    for (HWND h : hWnds)
        EXPECT_EQ(kBoth, QueryState(h)) << "taken from the parent when made";

    m_dlg.SendMessage(WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL));
    for (HWND h : hWnds)
        EXPECT_EQ((DWORD)UISF_HIDEFOCUS, QueryState(h));
    // A request from the bottom of the tree goes up to the dialog and comes
    // back down to every window.
    page.SendMessage(WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS));
    EXPECT_EQ(0u, QueryState(m_dlg.m_hWnd));
    for (HWND h : hWnds)
        EXPECT_EQ(0u, QueryState(h));
    EXPECT_EQ(0u, QueryState(m_dlg.m_btnCancel.m_hWnd));
    container.DestroyWindow();
}
} // namespace
