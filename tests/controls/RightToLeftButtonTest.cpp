// Push buttons of a dialog that a right-to-left layout mirrors, read from
// the screen as a person sees them: the drop-down part of a split button is
// drawn and pressed on the left, and every column of a button is painted.
#include "ButtonTestSupport.h"
#include "Dib.h"
#include "resources/ResDlg.h"
#include <string>

namespace
{
typedef CExtButton B;

// The button test template made through the kit's dialog base, which
// mirrors it when the resource manager says right to left.
class CMirrorableDlg : public CExtResDlg
{
public:
    CMirrorableDlg() : CExtResDlg(IDD_BUTTON_TEST) {}
    bool IsLayoutMirroringAllowed() override { return true; }
    // Made and shown on top at (100, 100).
    bool Open()
    {
        if (!Create(IDD_BUTTON_TEST))
            return false;
        ::SetWindowPos(m_hWnd, HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        return true;
    }
    CExtButton m_btnSplit;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CExtResDlg::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_BTN_SPLIT, m_btnSplit);
    }
};

// Sets the resource manager's layout for a scope.
class CLayoutScope
{
public:
    explicit CLayoutScope(int nLayout) : m_nOld(g_ResourceManagerHolder->SetLayoutRTL(nLayout)) {}
    ~CLayoutScope() { g_ResourceManagerHolder->SetLayoutRTL(m_nOld); }
    CLayoutScope(const CLayoutScope&) = delete;
    CLayoutScope& operator=(const CLayoutScope&) = delete;

private:
    int m_nOld;
};

// What the screen shows of a window, painted first.
void GrabWindow(HWND hWnd, CTestDib& dib)
{
    ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpPending();
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    HDC hScreen = ::GetDC(NULL);
    ::BitBlt(dib.GetSafeHdc(), 0, 0, dib.Width(), dib.Height(), hScreen, rc.left, rc.top, SRCCOPY);
    ::ReleaseDC(NULL, hScreen);
    ::GdiFlush();
}

TEST(RightToLeftButton, DropDownPartIsSeenAndPressedOnTheLeft)
{
    CXPThemeScope theme;
    const COLORREF clrArrow = g_PaintManagerHolder->GetColor(COLOR_BTNTEXT);
    for (int nLayout : {0, 1})
    {
        SCOPED_TRACE(nLayout ? "right to left" : "left to right");
        CLayoutScope layout(nLayout);
        CMirrorableDlg dlg;
        ASSERT_TRUE(dlg.Open());
        CExtButton& btn = dlg.m_btnSplit;
        ASSERT_TRUE(btn.m_menu.CreatePopupMenu());
        btn.m_menu.AppendMenu(MF_STRING, 3001, "First");
        btn.ModifyButtonState(0, B::BS_STATE_SPLIT);
        const bool bMirrored = (::GetWindowLongPtrA(btn.m_hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
        EXPECT_EQ(nLayout == 1, bMirrored);
        ASSERT_TRUE(MakeActive(dlg.m_hWnd, ::GetDlgItem(dlg.m_hWnd, IDOK)));

        CRect rcWnd;
        btn.GetWindowRect(&rcWnd);
        CTestDib dib(rcWnd.Width(), rcWnd.Height(), RGB(1, 2, 3));
        GrabWindow(btn.m_hWnd, dib);
        // The arrow lies in the drop-down part, the 11 columns at one end;
        // the caption keeps clear of both ends.
        const int cx = dib.Width(), cy = dib.Height();
        const int nLeft = dib.CountPixels(CRect(1, 1, 11, cy - 1), clrArrow);
        const int nRight = dib.CountPixels(CRect(cx - 11, 1, cx - 1, cy - 1), clrArrow);
        if (nLayout == 1)
        {
            EXPECT_LT(0, nLeft);
            EXPECT_EQ(0, nRight);
        }
        else
        {
            EXPECT_EQ(0, nLeft);
            EXPECT_LT(0, nRight);
        }
        // The frame reaches both outer columns: nothing of the button is left
        // unpainted (a mirrored fill one column off leaves the trailing one).
        const COLORREF clrFrame = dib.GetPixel(0, cy / 2);
        EXPECT_EQ(cy - 2, dib.CountPixels(CRect(0, 1, 1, cy - 1), clrFrame));
        EXPECT_EQ(cy - 2, dib.CountPixels(CRect(cx - 1, 1, cx, cy - 1), clrFrame))
            << dib.Dump(CRect(cx - 4, 0, cx, cy), {{clrFrame, 'f'}, {RGB(0, 0, 0), '.'}});

        // A real press on the left end presses the part that is drawn there.
        MoveMouseTo({rcWnd.left + 4, (rcWnd.top + rcWnd.bottom) / 2});
        PumpTranslatedFor(60);
        SendMouseButton(MOUSEEVENTF_LEFTDOWN);
        const int nWanted = nLayout == 1 ? B::PART_DROPDOWN : B::PART_MAIN;
        EXPECT_TRUE(PumpTranslatedUntil([&] { return btn.GetPressedPart() == nWanted; }));
        SendMouseButton(MOUSEEVENTF_LEFTUP);
        CExtPopupMenuWnd::CancelMenuTracking();
        PumpTranslatedFor(60);
        dlg.DestroyWindow();
    }
}

// A check box's box stands before its caption in the reading order: at the
// left end as seen left to right, at the right end when the dialog is
// mirrored.
TEST(RightToLeftButton, CheckBoxGlyphIsSeenAtTheReadingStart)
{
    CXPThemeScope theme;
    const COLORREF clrBox = g_PaintManagerHolder->GetColor(COLOR_3DSHADOW);
    for (int nLayout : {0, 1})
    {
        SCOPED_TRACE(nLayout ? "right to left" : "left to right");
        CLayoutScope layout(nLayout);
        CMirrorableDlg dlg;
        ASSERT_TRUE(dlg.Open());
        const HWND h = ::CreateWindowExA(0, "BUTTON", "Check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 120, 10, 100,
                                         24, dlg.m_hWnd, (HMENU)301, ::GetModuleHandleA(NULL), NULL);
        CExtButton btn;
        ASSERT_TRUE(h != NULL && btn.SubclassWindow(h));
        btn.SetCheck(BST_CHECKED);
        EXPECT_EQ(nLayout == 1, (::GetWindowLongPtrA(h, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0);
        CTestDib dib(100, 24, RGB(1, 2, 3));
        GrabWindow(h, dib);
        // Frame 1, icon margin 3, a 16-pixel icon: the box lies within 20
        // columns of its end.
        const CRect rcStart = nLayout == 1 ? CRect(80, 0, 100, 24) : CRect(0, 0, 20, 24);
        const CRect rcRest = nLayout == 1 ? CRect(0, 0, 80, 24) : CRect(20, 0, 100, 24);
        EXPECT_LE(4 * 12, dib.CountPixels(rcStart, clrBox));
        EXPECT_EQ(0, dib.CountPixels(rcRest, clrBox));
        btn.DestroyWindow();
        dlg.DestroyWindow();
    }
}
} // namespace
