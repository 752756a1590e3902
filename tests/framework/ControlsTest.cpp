// CButton, CStatic and CToolTipCtrl over the system's controls.
#include <gtest/gtest.h>
#include "Framework.h"
#include "Dib.h"
#include "GdiLeak.h"
#include "Pump.h"

namespace
{
// Passed to Create and checked against GetDlgCtrlID and the CtlID in the DRAWITEMSTRUCT.
const UINT ID_BUTTON = 1001;

// A button that records its owner-draw requests and paints itself red.
class COwnerDrawButton : public CButton
{
public:
    // Number of DrawItem calls and a copy of the last DRAWITEMSTRUCT, both read by the test after
    // painting.
    int m_nDrawCalls = 0;
    DRAWITEMSTRUCT m_dis = {};

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override
    {
        ++m_nDrawCalls;
        m_dis = *lpDIS;
        // FromHandle wraps the borrowed HDC in a temporary CDC; AfxDeleteTempObjects in TearDown
        // releases such wrappers.
        CDC* pDC = CDC::FromHandle(lpDIS->hDC);
        pDC->FillSolidRect(&lpDIS->rcItem, RGB(255, 0, 0));
    }
};

class Controls : public ::testing::Test
{
protected:
    // Creates a visible overlapped parent at (40, 40), 240 by 160, for every control. Pending
    // messages are pumped so that creation has finished before a test starts.
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "Controls test", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                      40, 40, 240, 160, NULL, NULL));
        PumpPending();
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        AfxDeleteTempObjects();
    }

    CWnd m_parent;
};
} // namespace

TEST_F(Controls, ButtonStateCheckAndStyle)
{
    CButton check;
    ASSERT_TRUE(check.Create("Check", WS_VISIBLE | BS_AUTOCHECKBOX, CRect(5, 5, 100, 25), &m_parent, ID_BUTTON));
    EXPECT_EQ(ID_BUTTON, (UINT)check.GetDlgCtrlID());
    // The low four bits hold the button type, so the mask strips the other BS_ flags.
    EXPECT_EQ((UINT)BS_AUTOCHECKBOX, check.GetButtonStyle() & 0x0F);
    EXPECT_EQ(BST_UNCHECKED, check.GetCheck());
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(BST_CHECKED, check.GetCheck());
    EXPECT_EQ((UINT)BST_CHECKED, check.GetState() & BST_CHECKED);
    // SetState toggles only the pushed bit, which reads back apart from the check state.
    check.SetState(TRUE);
    EXPECT_EQ((UINT)BST_PUSHED, check.GetState() & BST_PUSHED);
    check.SetState(FALSE);
    EXPECT_EQ(0u, check.GetState() & BST_PUSHED);

    check.SetButtonStyle(BS_PUSHBUTTON, FALSE);
    EXPECT_EQ((UINT)BS_PUSHBUTTON, check.GetButtonStyle() & 0x0F);

    CButton pictured;
    ASSERT_TRUE(pictured.Create("", WS_VISIBLE | BS_BITMAP, CRect(5, 30, 40, 60), &m_parent, ID_BUTTON + 1));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap(8, 8, 1, 32, NULL));
    // SetBitmap returns the previous bitmap: NULL the first time, then this bitmap when it is
    // replaced by NULL.
    EXPECT_EQ(NULL, pictured.SetBitmap((HBITMAP)bmp.m_hObject));
    EXPECT_EQ((HBITMAP)bmp.m_hObject, pictured.GetBitmap());
    EXPECT_EQ((HBITMAP)bmp.m_hObject, pictured.SetBitmap(NULL));
}

TEST_F(Controls, OwnerDrawButtonPaintsThroughDrawItem)
{
    COwnerDrawButton button;
    ASSERT_TRUE(button.Create("Owner", WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 70, 40), &m_parent, ID_BUTTON));
    // Invalidate followed by UpdateWindow paints at once, so the parent's WM_DRAWITEM has reached
    // DrawItem before the assertions. rcItem is in button client coordinates, 70-10 by 40-10,
    // hence (0, 0, 60, 30).
    button.Invalidate();
    button.UpdateWindow();
    ASSERT_GE(button.m_nDrawCalls, 1) << "the parent's WM_DRAWITEM reached the button object";
    EXPECT_EQ((UINT)ODT_BUTTON, button.m_dis.CtlType);
    EXPECT_EQ(ID_BUTTON, button.m_dis.CtlID);
    EXPECT_EQ(button.m_hWnd, button.m_dis.hwndItem);
    EXPECT_EQ(CRect(0, 0, 60, 30), CRect(button.m_dis.rcItem));

    // What DrawItem painted is the button's face (printed into a bitmap).
    CTestDib dib(60, 30, RGB(255, 255, 255));
    ASSERT_TRUE(dib.IsValid());
    // WM_PRINTCLIENT draws the client area into the white 60 by 30 bitmap; every pixel being red
    // means the whole face came from DrawItem.
    button.SendMessage(WM_PRINTCLIENT, (WPARAM)dib.GetSafeHdc(), PRF_CLIENT);
    EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 60, 30), RGB(255, 0, 0)));
}

TEST_F(Controls, StaticShowsAnIcon)
{
    CStatic label;
    ASSERT_TRUE(label.Create("", WS_VISIBLE | SS_ICON, CRect(5, 5, 40, 40), &m_parent));
    HICON hIcon = ::LoadIconA(NULL, IDI_APPLICATION);
    label.SetIcon(hIcon);
    EXPECT_EQ(hIcon, label.GetIcon());
}

TEST_F(Controls, ToolTipToolsByWindowAndById)
{
    CButton button;
    ASSERT_TRUE(button.Create("Tip", WS_VISIBLE, CRect(5, 5, 80, 30), &m_parent, ID_BUTTON));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&m_parent));
    EXPECT_EQ(&m_parent, tip.GetOwner());
    EXPECT_EQ(0, tip.GetToolCount());

    // The window tool is keyed by the button's handle (TTF_IDISHWND) and reports to the parent.
    // Tools 7 and 8 are rectangles of the parent, 8 with callback text, so the count becomes 3.
    ASSERT_TRUE(tip.AddTool(&button, "By window"));
    ASSERT_TRUE(tip.AddTool(&m_parent, "By id", CRect(100, 10, 150, 40), 7));
    ASSERT_TRUE(tip.AddTool(&m_parent, LPSTR_TEXTCALLBACK, CRect(0, 100, 20, 120), 8));
    EXPECT_EQ(3, tip.GetToolCount());

    CString str;
    tip.GetText(str, &button);
    EXPECT_EQ(CString("By window"), str);
    tip.GetText(str, &m_parent, 7);
    EXPECT_EQ(CString("By id"), str);
    tip.UpdateTipText("Changed", &m_parent, 7);
    tip.GetText(str, &m_parent, 7);
    EXPECT_EQ(CString("Changed"), str);

    CToolInfo info;
    ASSERT_TRUE(tip.GetToolInfo(info, &m_parent, 7));
    EXPECT_EQ(CRect(100, 10, 150, 40), CRect(info.rect));
    EXPECT_EQ(0u, info.uFlags & TTF_IDISHWND);
    tip.SetToolRect(&m_parent, 7, CRect(1, 2, 3, 4));
    ASSERT_TRUE(tip.GetToolInfo(info, &m_parent, 7));
    EXPECT_EQ(CRect(1, 2, 3, 4), CRect(info.rect));
    ASSERT_TRUE(tip.GetToolInfo(info, &button));
    EXPECT_EQ((UINT)TTF_IDISHWND, info.uFlags & TTF_IDISHWND);
    EXPECT_EQ(m_parent.m_hWnd, info.hwnd) << "a window tool reports to its parent";
    ASSERT_TRUE(tip.GetToolInfo(info, &m_parent, 8));
    EXPECT_EQ(LPSTR_TEXTCALLBACKA, info.lpszText);
    // The unknown id 99 finds no tool.
    EXPECT_FALSE(tip.GetToolInfo(info, &m_parent, 99));

    // Deleting one tool of each kind leaves only the callback tool 8.
    tip.DelTool(&m_parent, 7);
    tip.DelTool(&button);
    EXPECT_EQ(1, tip.GetToolCount());
}

TEST_F(Controls, ToolTipTimingWidthAndActivation)
{
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&m_parent, TTS_ALWAYSTIP));
    // SetMaxTipWidth returns the previous width, -1 before any width was set.
    EXPECT_EQ(-1, tip.SetMaxTipWidth(250));
    EXPECT_EQ(250, tip.GetMaxTipWidth());
    EXPECT_EQ(250, tip.SetMaxTipWidth(-1));
    tip.SetDelayTime(TTDT_INITIAL, 123);
    EXPECT_EQ(123, tip.GetDelayTime(TTDT_INITIAL));
    tip.SetDelayTime(TTDT_AUTOPOP, 4000);
    EXPECT_EQ(4000, tip.GetDelayTime(TTDT_AUTOPOP));
    tip.SetTipTextColor(RGB(1, 2, 3));
    EXPECT_EQ(RGB(1, 2, 3), tip.GetTipTextColor());
    tip.Activate(FALSE);
    tip.Activate(TRUE);
    tip.Pop();
    MSG msg = {m_parent.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), ::GetTickCount(), {0, 0}};
    tip.RelayEvent(&msg);
    // RelayEvent with a mouse message and with NULL carries no expectation; the test only needs
    // these calls to return.
    tip.RelayEvent(NULL);

    HWND hTip = tip.m_hWnd;
    tip.DestroyWindow();
    EXPECT_FALSE(::IsWindow(hTip));
    // After DestroyWindow the object reports no tools, and AddTool fails because there is no
    // window to add to.
    EXPECT_EQ(0, tip.GetToolCount());
    EXPECT_FALSE(tip.AddTool(&m_parent, "no window", CRect(0, 0, 1, 1), 1));
}

TEST_F(Controls, ControlsLeaveNoWindowsBehind)
{
    CWnd* pParent = &m_parent;
    // The tooltip and the button are created and destroyed inside the lambda, which returns true
    // only when every step succeeded.
    EXPECT_TRUE(RunsWithoutWindowLeak([pParent] {
        CToolTipCtrl tip;
        CButton button;
        return tip.Create(pParent) && button.Create("b", WS_VISIBLE, CRect(0, 0, 10, 10), pParent, 5) &&
               tip.AddTool(&button, "text") && tip.GetToolCount() == 1;
    }));
}
