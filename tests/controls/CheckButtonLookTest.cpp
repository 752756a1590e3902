// Check-box and radio kinds of CExtButton printed into a 32-bit DIB section
// at 96 DPI: the glyph beside the caption is a box (a ring for the radio
// kinds) in every state, with the mark inside only while checked.
#include "ButtonTestSupport.h"
#include "Dib.h"
#include <string>

namespace
{
typedef CExtButton B;

class CheckButtonLookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dlg.Create(IDD_BUTTON_TEST));
        ::SetWindowPos(m_dlg.m_hWnd, HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        PumpTranslatedFor(30);
    }
    void TearDown() override
    {
        for (CExtButton* p : m_buttons)
        {
            if (p->m_hWnd != NULL)
                p->DestroyWindow();
            delete p;
        }
        if (m_dlg.m_hWnd != NULL)
            m_dlg.DestroyWindow();
        AfxDeleteTempObjects();
    }

    CExtButton* Make(DWORD dwType, DWORD dwStyle = 0)
    {
        const HWND h = ::CreateWindowExA(0, "BUTTON", "Check", WS_CHILD | WS_VISIBLE | dwType | dwStyle, 120, 10, 100,
                                         24, m_dlg.m_hWnd, (HMENU)(INT_PTR)(300 + m_buttons.size()),
                                         ::GetModuleHandleA(NULL), NULL);
        CExtButton* p = new CExtButton;
        m_buttons.push_back(p);
        EXPECT_TRUE(h != NULL && p->SubclassWindow(h));
        return p;
    }

    CXPThemeScope m_theme;
    CButtonTestDlg m_dlg;
    std::vector<CExtButton*> m_buttons;
};

// What a button shows left of its caption: the bounds of the pixels that
// differ from the face (read at the top-left inside the frame) in the icon's
// strip, and whether any of them has the mark's colour.
struct Glyph
{
    CRect rcBounds;
    COLORREF clrFace = 0;
    int nMarkPixels = 0;
    std::string strDump;
};

Glyph ReadGlyph(CExtButton& btn, COLORREF clrMark)
{
    CRect rc;
    btn.GetClientRect(&rc);
    CTestDib dib(rc.Width(), rc.Height(), RGB(1, 2, 3));
    btn.SendMessage(WM_PRINTCLIENT, (WPARAM)dib.GetSafeHdc(), PRF_CLIENT);
    Glyph g;
    g.clrFace = dib.GetPixel(2, 2);
    // Frame 1, icon margin 3, an icon 16 wide, margin 3.
    const CRect rcStrip(1, 1, 1 + 3 + 16 + 3, rc.bottom - 1);
    g.rcBounds.SetRectEmpty();
    for (int y = rcStrip.top; y < rcStrip.bottom; ++y)
        for (int x = rcStrip.left; x < rcStrip.right; ++x)
        {
            const COLORREF clr = dib.GetPixel(x, y);
            if (clr == g.clrFace)
                continue;
            g.nMarkPixels += clr == clrMark ? 1 : 0;
            g.rcBounds.UnionRect(g.rcBounds, CRect(x, y, x + 1, y + 1));
        }
    g.strDump = dib.Dump(rcStrip, {{g.clrFace, '.'}, {clrMark, '#'}});
    return g;
}

// True when the outline just inside rc is one colour that is not clrFace.
bool HasFrame(const CTestDib& dib, const CRect& rc, COLORREF clrFace)
{
    const COLORREF clr = dib.GetPixel(rc.left, rc.top);
    if (clr == clrFace)
        return false;
    const int nOutline = 2 * rc.Width() + 2 * (rc.Height() - 2);
    const int nSame = dib.CountPixels(CRect(rc.left, rc.top, rc.right, rc.top + 1), clr) +
                      dib.CountPixels(CRect(rc.left, rc.bottom - 1, rc.right, rc.bottom), clr) +
                      dib.CountPixels(CRect(rc.left, rc.top + 1, rc.left + 1, rc.bottom - 1), clr) +
                      dib.CountPixels(CRect(rc.right - 1, rc.top + 1, rc.right, rc.bottom - 1), clr);
    return nSame == nOutline;
}
} // namespace

// An unchecked check box shows an empty framed box; checked (or, for the
// three-state kinds, indeterminate) the same box with the mark inside.
TEST_F(CheckButtonLookTest, CheckKindsShowABoxThatHoldsTheMarkOnlyWhenChecked)
{
    const COLORREF clrMark = g_PaintManagerHolder->GetColor(CExtPaintManager::CLR_TEXT_NORMAL);
    for (DWORD dwType : {BS_CHECKBOX, BS_AUTOCHECKBOX, BS_3STATE, BS_AUTO3STATE})
    {
        SCOPED_TRACE(dwType);
        CExtButton* p = Make(dwType);
        CRect rc;
        p->GetClientRect(&rc);
        p->SetCheck(BST_UNCHECKED);
        CTestDib dibOff(rc.Width(), rc.Height(), RGB(1, 2, 3));
        p->SendMessage(WM_PRINTCLIENT, (WPARAM)dibOff.GetSafeHdc(), PRF_CLIENT);
        const Glyph off = ReadGlyph(*p, clrMark);
        ASSERT_FALSE(off.rcBounds.IsRectEmpty()) << "no box at all\n" << off.strDump;
        // A square box, one colour all round, the inside one colour too.
        EXPECT_EQ(off.rcBounds.Width(), off.rcBounds.Height()) << off.strDump;
        EXPECT_GE(off.rcBounds.Width(), 11) << off.strDump;
        EXPECT_TRUE(HasFrame(dibOff, off.rcBounds, off.clrFace)) << off.strDump;
        CRect rcInside(off.rcBounds);
        rcInside.DeflateRect(1, 1);
        EXPECT_TRUE(dibOff.IsFilled(rcInside, dibOff.GetPixel(rcInside.left, rcInside.top))) << off.strDump;
        EXPECT_EQ(0, off.nMarkPixels) << off.strDump;

        const UINT nStates[] = {BST_CHECKED, BST_INDETERMINATE};
        for (UINT nState : nStates)
        {
            if (nState == BST_INDETERMINATE && dwType != BS_3STATE && dwType != BS_AUTO3STATE)
                continue;
            SCOPED_TRACE(nState);
            p->SetCheck(nState);
            CTestDib dibOn(rc.Width(), rc.Height(), RGB(1, 2, 3));
            p->SendMessage(WM_PRINTCLIENT, (WPARAM)dibOn.GetSafeHdc(), PRF_CLIENT);
            const Glyph on = ReadGlyph(*p, clrMark);
            // The same box, the mark inside it.
            EXPECT_EQ(off.rcBounds, on.rcBounds) << on.strDump;
            EXPECT_TRUE(HasFrame(dibOn, on.rcBounds, on.clrFace)) << on.strDump;
            EXPECT_EQ(dibOff.GetPixel(off.rcBounds.left, off.rcBounds.top),
                      dibOn.GetPixel(on.rcBounds.left, on.rcBounds.top));
            EXPECT_LE(5, dibOn.CountPixels(rcInside, clrMark)) << on.strDump;
            EXPECT_EQ(on.nMarkPixels, dibOn.CountPixels(rcInside, clrMark)) << on.strDump;
        }
    }
}

// A radio button shows a ring whichever its state; the bullet at its centre
// tells a checked one from the others.
TEST_F(CheckButtonLookTest, RadioKindsShowARingWithTheBulletOnlyWhenChecked)
{
    const COLORREF clrMark = g_PaintManagerHolder->GetColor(CExtPaintManager::CLR_TEXT_NORMAL);
    for (DWORD dwType : {BS_RADIOBUTTON, BS_AUTORADIOBUTTON})
    {
        SCOPED_TRACE(dwType);
        CExtButton* p = Make(dwType);
        p->SetCheck(BST_UNCHECKED);
        const Glyph off = ReadGlyph(*p, clrMark);
        p->SetCheck(BST_CHECKED);
        const Glyph on = ReadGlyph(*p, clrMark);
        ASSERT_FALSE(off.rcBounds.IsRectEmpty()) << "no ring at all\n" << off.strDump;
        EXPECT_EQ(off.rcBounds, on.rcBounds) << off.strDump << "\n" << on.strDump;
        EXPECT_EQ(off.rcBounds.Width(), off.rcBounds.Height()) << off.strDump;
        EXPECT_EQ(0, off.nMarkPixels) << off.strDump;
        EXPECT_LE(16, on.nMarkPixels) << on.strDump;
        EXPECT_NE(off.strDump, on.strDump);
    }
}

// Hover, press and the disabled look keep the glyph: an unchecked box or
// ring stays visible and only a checked one carries the mark.
TEST_F(CheckButtonLookTest, EveryStateShowsTheGlyphOfItsCheckState)
{
    const COLORREF clrMark = g_PaintManagerHolder->GetColor(CExtPaintManager::CLR_TEXT_NORMAL);
    const struct
    {
        const char* name;
        BYTE bits;
        bool bEnabled;
    } states[] = {
        {"normal", 0, true},
        {"hot", B::BS_STATE_HOVER, true},
        {"pressed", B::BS_STATE_HOVER | B::BS_STATE_PUSHED | B::BS_STATE_TRACKING, true},
        {"disabled", 0, false},
    };
    for (DWORD dwType : {BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON})
    {
        CExtButton* p = Make(dwType);
        for (const auto& s : states)
        {
            SCOPED_TRACE(std::string(s.name) + (dwType == BS_AUTOCHECKBOX ? " check box" : " radio"));
            ::EnableWindow(p->m_hWnd, s.bEnabled ? TRUE : FALSE);
            p->ModifyButtonState(B::BS_STATE_HOVER | B::BS_STATE_PUSHED | B::BS_STATE_TRACKING, s.bits);
            p->SetCheck(BST_UNCHECKED);
            const Glyph off = ReadGlyph(*p, clrMark);
            p->SetCheck(BST_CHECKED);
            const Glyph on = ReadGlyph(*p, clrMark);
            EXPECT_LE(off.rcBounds.Width(), on.rcBounds.Width() + 2) << off.strDump << "\n" << on.strDump;
            EXPECT_LE(11, off.rcBounds.Width()) << off.strDump;
            EXPECT_LE(11, off.rcBounds.Height()) << off.strDump;
            EXPECT_NE(off.strDump, on.strDump);
            if (s.bEnabled)
            {
                EXPECT_EQ(0, off.nMarkPixels) << off.strDump;
                EXPECT_LT(0, on.nMarkPixels) << on.strDump;
            }
        }
        p->ModifyButtonState(B::BS_STATE_HOVER | B::BS_STATE_PUSHED | B::BS_STATE_TRACKING, 0);
        ::EnableWindow(p->m_hWnd, TRUE);
    }
}
