// The tab page container: made from a dialog template, its strip made on the
// posted message, its pages, switching by keyboard, its background and its
// clean-up.
#include "TabTestSupport.h"
#include "Dib.h"
#include "GdiLeak.h"

using namespace tabtest;

namespace
{
class TabPageContainerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dlg.CreateFromTemplate());
        m_hDlg = m_dlg.GetSafeHwnd();
        ASSERT_NE(m_dlg.m_wndContainer.GetSafeHwnd(), (HWND)NULL);
        // The strip comes with the message the container posted to itself.
        ASSERT_TRUE(PumpUntil([&]() { return m_dlg.m_wndContainer.GetTabWnd() != NULL; }));
        ::ShowWindow(m_hDlg, SW_SHOW);
        PumpPending();
    }
    void TearDown() override
    {
        if (::IsWindow(m_hDlg))
            m_dlg.DestroyWindow();
        for (HWND h : m_pages)
            if (::IsWindow(h))
                ::DestroyWindow(h);
    }
    HWND MakePage(DWORD dwStyle = WS_CHILD)
    {
        HWND h = ::CreateWindowExA(0, "EDIT", "", dwStyle | WS_TABSTOP, 0, 0, 10, 10, m_hDlg, NULL,
                                   ::GetModuleHandleA(NULL), NULL);
        m_pages.push_back(h);
        return h;
    }
    CExtTabPageContainerWnd& C() { return m_dlg.m_wndContainer; }
    RECT ClientRectOf(HWND h)
    {
        RECT rc;
        ::GetWindowRect(h, &rc);
        ::MapWindowPoints(NULL, C().m_hWnd, (POINT*)&rc, 2);
        return rc;
    }

    static bool SameRect(const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != FALSE; }

    CContainerDlg m_dlg;
    HWND m_hDlg = NULL;
    std::vector<HWND> m_pages;
};
} // namespace

TEST_F(TabPageContainerTest, FromTemplateTheStripExistsButIsHiddenWithoutPages)
{
    char szClass[64] = {};
    ::GetClassNameA(C().m_hWnd, szClass, sizeof(szClass));
    EXPECT_STREQ(szClass, "Quarvel-TabPageContainer");
    CExtTabWnd* pTab = C().GetTabWnd();
    ASSERT_NE(pTab, nullptr);
    // Both classes carry the arrow cursor; the strip sets it itself too.
    const HCURSOR hArrow = ::LoadCursor(NULL, IDC_ARROW);
    EXPECT_EQ((HCURSOR)::GetClassLongPtrA(C().m_hWnd, GCLP_HCURSOR), hArrow);
    EXPECT_EQ((HCURSOR)::GetClassLongPtrA(pTab->m_hWnd, GCLP_HCURSOR), hArrow);
    ::SetCursor(NULL);
    EXPECT_EQ(::SendMessageA(pTab->m_hWnd, WM_SETCURSOR, (WPARAM)pTab->m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), TRUE);
    EXPECT_EQ(::GetCursor(), hArrow);
    EXPECT_EQ(::GetDlgCtrlID(pTab->m_hWnd), 256);
    EXPECT_EQ(::GetParent(pTab->m_hWnd), C().m_hWnd);
    EXPECT_FALSE(::IsWindowVisible(pTab->m_hWnd));
    EXPECT_EQ(pTab->OrientationGet(), (int)CExtTabWnd::TWS_ORIENT_BOTTOM);
    EXPECT_EQ(C().PageGetCount(), 0);
    EXPECT_EQ(C().PageSelectionGet(), -1);
}

TEST_F(TabPageContainerTest, EmptyAreaIsPaintedInTheThemeFaceColour)
{
    RECT rc;
    ::GetClientRect(C().m_hWnd, &rc);
    CTestDib dib(rc.right, rc.bottom, RGB(1, 2, 3));
    ASSERT_TRUE(dib.IsValid());
    ::SendMessageA(C().m_hWnd, WM_PRINTCLIENT, (WPARAM)dib.GetSafeHdc(), PRF_CLIENT);
    const COLORREF clrFace = g_PaintManagerHolder->GetColor(CExtPaintManager::CLR_FACE_NORMAL);
    EXPECT_TRUE(dib.IsFilled(rc, clrFace));
    // With TAB_SCREENSHOT_MS set the dialog stays up that long.
    if (const char* psz = ::getenv("TAB_SCREENSHOT_MS"))
        PumpUntil([]() { return false; }, (DWORD)atoi(psz));
}

TEST_F(TabPageContainerTest, PagesGetIdsRectanglesAndVisibility)
{
    HWND p0 = MakePage(), p1 = MakePage(), p2 = MakePage();
    // A window that is not a window is refused.
    EXPECT_FALSE(C().PageInsert((HWND)NULL, "x"));
    ASSERT_TRUE(C().PageInsert(p0, "&One", NULL, -1, false)); // the first page is selected anyway
    EXPECT_EQ(C().PageSelectionGet(), 0);
    EXPECT_TRUE(::IsWindowVisible(p0));
    EXPECT_EQ(::GetDlgCtrlID(p0), 257);
    CExtTabWnd* pTab = C().GetTabWnd();
    EXPECT_TRUE(::IsWindowVisible(pTab->m_hWnd));
    ASSERT_TRUE(C().PageInsert(p1, "&Two", NULL, -1, false));
    EXPECT_TRUE(::IsWindowVisible(p0));
    EXPECT_FALSE(::IsWindowVisible(p1));
    EXPECT_EQ(::GetDlgCtrlID(p1), 258);
    // The strip along the bottom, the selected page above it.
    RECT rcClient, rcStrip, rcPage = ClientRectOf(p0);
    ::GetClientRect(C().m_hWnd, &rcClient);
    rcStrip = ClientRectOf(pTab->m_hWnd);
    EXPECT_EQ(rcStrip.bottom, rcClient.bottom);
    EXPECT_EQ(rcStrip.left, rcClient.left);
    EXPECT_EQ(rcStrip.right, rcClient.right);
    EXPECT_EQ(rcPage.top, 0);
    EXPECT_EQ(rcPage.bottom, rcStrip.top);
    EXPECT_EQ(rcPage.right, rcClient.right);
    // The strip's height: the items area plus the theme's extra space and 2.
    const RECT& rcItems = pTab->GetItemsAreaRect();
    EXPECT_EQ(rcStrip.bottom - rcStrip.top,
              rcItems.bottom - rcItems.top + pTab->GetExtraSpaceForOrientation(CExtTabWnd::TWS_ORIENT_BOTTOM) + 2);
    // Insert before: the ids follow the indices.
    ASSERT_TRUE(C().PageInsert(p2, "&Three", NULL, 0, true));
    EXPECT_EQ(::GetDlgCtrlID(p2), 257);
    EXPECT_EQ(::GetDlgCtrlID(p0), 258);
    EXPECT_EQ(::GetDlgCtrlID(p1), 259);
    EXPECT_EQ(C().PageSelectionGet(), 0);
    EXPECT_TRUE(::IsWindowVisible(p2));
    EXPECT_FALSE(::IsWindowVisible(p0));
    EXPECT_TRUE(SameRect(rcPage, ClientRectOf(p2)));
    // Switching by the strip shows one page and gives all the same rectangle.
    C().PageSelectionSet(2);
    EXPECT_TRUE(::IsWindowVisible(p1));
    EXPECT_FALSE(::IsWindowVisible(p2));
    EXPECT_TRUE(SameRect(rcPage, ClientRectOf(p0)));
    EXPECT_TRUE(SameRect(rcPage, ClientRectOf(p2)));
}

TEST_F(TabPageContainerTest, RemovingPages)
{
    HWND p[3] = {MakePage(), MakePage(), MakePage()};
    for (HWND h : p)
        ASSERT_TRUE(C().PageInsert(h, "page"));
    ASSERT_EQ(C().PageSelectionGet(), 2);
    // Refused rows: negative, past the end, nothing to remove.
    EXPECT_EQ(C().PageRemove(-1), 0);
    EXPECT_EQ(C().PageRemove(3), 0);
    EXPECT_EQ(C().PageRemove(0, 0), 0);
    EXPECT_EQ(C().PageGetCount(), 3);
    // Removing the selected page at index 2 selects 1.
    EXPECT_EQ(C().PageRemove(2), 1);
    EXPECT_FALSE(::IsWindow(p[2]));
    EXPECT_EQ(C().PageSelectionGet(), 1);
    EXPECT_TRUE(::IsWindowVisible(p[1]));
    // Removed without destroying: hidden, with an id no page has.
    EXPECT_EQ(C().PageRemove(0, 5, false), 2);
    EXPECT_TRUE(::IsWindow(p[0]));
    EXPECT_FALSE(::IsWindowVisible(p[0]));
    EXPECT_FALSE(::IsWindowVisible(p[1]));
    EXPECT_NE(::GetDlgCtrlID(p[0]), 257);
    EXPECT_EQ(C().PageGetCount(), 0);
    EXPECT_FALSE(::IsWindowVisible(C().GetTabWnd()->m_hWnd));
}

TEST_F(TabPageContainerTest, RemovingTheFirstOfTwoKeepsTheOtherAsPage257)
{
    HWND p0 = MakePage(), p1 = MakePage();
    ASSERT_TRUE(C().PageInsert(p0, "a"));
    ASSERT_TRUE(C().PageInsert(p1, "b", NULL, -1, false));
    EXPECT_EQ(C().PageRemove(0), 1);
    EXPECT_EQ(C().PageSelectionGet(), 0);
    EXPECT_EQ(::GetDlgCtrlID(p1), 257);
    EXPECT_TRUE(::IsWindowVisible(p1));
}

TEST_F(TabPageContainerTest, KeyboardSwitchesPagesWithWrapping)
{
    HWND p[3] = {MakePage(), MakePage(), MakePage()};
    ASSERT_TRUE(C().PageInsert(p[0], "&Alpha"));
    ASSERT_TRUE(C().PageInsert(p[1], "&Beta"));
    ASSERT_TRUE(C().PageInsert(p[2], "&Gamma", NULL, -1, false));
    ASSERT_EQ(C().PageSelectionGet(), 1);
    ASSERT_TRUE(MakeActive(m_hDlg, p[1]));
    auto chord = [&](std::initializer_list<WORD> mods, WORD vk) {
        for (WORD m : mods)
            KeyEvent(m, false);
        KeyEvent(vk, false);
        KeyEvent(vk, true);
        for (WORD m : mods)
            KeyEvent(m, true);
        PumpPending(100);
    };
    chord({VK_CONTROL}, VK_NEXT);
    EXPECT_EQ(C().PageSelectionGet(), 2);
    chord({VK_CONTROL}, VK_NEXT);
    EXPECT_EQ(C().PageSelectionGet(), 0); // wraps
    chord({VK_CONTROL}, VK_PRIOR);
    EXPECT_EQ(C().PageSelectionGet(), 2); // wraps back
    // Ctrl+Tab only once enabled.
    chord({VK_CONTROL}, VK_TAB);
    EXPECT_EQ(C().PageSelectionGet(), 2);
    C().m_bCtrlTab = true;
    chord({VK_CONTROL}, VK_TAB);
    EXPECT_EQ(C().PageSelectionGet(), 0);
    chord({VK_CONTROL, VK_SHIFT}, VK_TAB);
    EXPECT_EQ(C().PageSelectionGet(), 2);
    // A disabled page is skipped.
    ::EnableWindow(p[0], FALSE);
    chord({VK_CONTROL}, VK_NEXT);
    EXPECT_EQ(C().PageSelectionGet(), 1);
}

TEST_F(TabPageContainerTest, AltAccessKeyActsOncePerPress)
{
    HWND p[3] = {MakePage(), MakePage(), MakePage()};
    ASSERT_TRUE(C().PageInsert(p[0], "&Sun"));
    ASSERT_TRUE(C().PageInsert(p[1], "&Moon", NULL, -1, false));
    ASSERT_TRUE(C().PageInsert(p[2], "&Star", NULL, -1, false));
    ASSERT_EQ(C().PageSelectionGet(), 0);
    ASSERT_TRUE(MakeActive(m_hDlg, p[0]));
    KeyEvent(VK_MENU, false);
    KeyEvent('S', false);
    KeyEvent('S', true);
    KeyEvent(VK_MENU, true);
    PumpPending(100);
    // One press: the next S after the selection, not the one after that.
    EXPECT_EQ(C().PageSelectionGet(), 2);
    KeyEvent(VK_MENU, false);
    KeyEvent('M', false);
    KeyEvent('M', true);
    KeyEvent(VK_MENU, true);
    PumpPending(100);
    EXPECT_EQ(C().PageSelectionGet(), 1);
}

TEST_F(TabPageContainerTest, CloseToTheContainerLeavesTheDialogAlive)
{
    EXPECT_EQ(::SendMessageA(C().m_hWnd, WM_CLOSE, 0, 0), 0);
    PumpPending();
    EXPECT_TRUE(::IsWindow(m_hDlg));
    EXPECT_TRUE(::IsWindow(C().m_hWnd));
}

TEST_F(TabPageContainerTest, DestructionUnregistersTheSpyAndFreesTheStrip)
{
    HWND p0 = MakePage();
    ASSERT_TRUE(C().PageInsert(p0, "x"));
    EXPECT_TRUE(C().IsSpyRegistered());
    HWND hTab = C().GetTabWnd()->m_hWnd;
    m_dlg.DestroyWindow();
    EXPECT_FALSE(::IsWindow(hTab));
    EXPECT_FALSE(C().IsSpyRegistered());
    EXPECT_EQ(C().GetTabWnd(), nullptr);
}

TEST(TabPageContainerCycles, CreateAndDestroyLeavesNothing)
{
    const long nItemsBefore = CExtTabWnd::TAB_ITEM_INFO::stat_GetLiveCount();
    EXPECT_TRUE(RunsWithoutWindowLeak([]() {
        CContainerDlg dlg;
        if (!dlg.CreateFromTemplate())
            return false;
        if (!PumpUntil([&]() { return dlg.m_wndContainer.GetTabWnd() != NULL; }, 2000))
            return false;
        HWND hPage = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 1, 1, dlg.m_hWnd, NULL, NULL, NULL);
        dlg.m_wndContainer.PageInsert(hPage, "page");
        dlg.DestroyWindow();
        return true;
    }, 60));
    EXPECT_EQ(CExtTabWnd::TAB_ITEM_INFO::stat_GetLiveCount(), nItemsBefore);
    // The strip's painting and its fonts give back every GDI object.
    CContainerDlg dlg;
    ASSERT_TRUE(dlg.CreateFromTemplate());
    ASSERT_TRUE(PumpUntil([&]() { return dlg.m_wndContainer.GetTabWnd() != NULL; }));
    HWND hPage = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 1, 1, dlg.m_hWnd, NULL, NULL, NULL);
    ASSERT_TRUE(dlg.m_wndContainer.PageInsert(hPage, "page"));
    CExtTabWnd* pTab = dlg.m_wndContainer.GetTabWnd();
    CTestDib dib(300, 40);
    EXPECT_TRUE(RunsWithoutGdiLeak([&]() {
        pTab->UpdateTabWnd(false);
        return ::SendMessageA(pTab->m_hWnd, WM_PRINTCLIENT, (WPARAM)dib.GetSafeHdc(), PRF_CLIENT) == 1;
    }));
    dlg.DestroyWindow();
}

namespace
{
int g_nFailingStripsAlive = 0;

// A strip whose window can never be made.
class CFailingStrip : public CExtTWPC<CExtTabWnd>
{
public:
    CFailingStrip() { ++g_nFailingStripsAlive; }
    ~CFailingStrip() override { --g_nFailingStripsAlive; }
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        (void)cs;
        return FALSE;
    }
};

class CFailingContainer : public CExtTabPageContainerWnd
{
public:
    CExtTabWnd* OnCreateTabWndObject() override
    {
        ++m_nMade;
        return new CFailingStrip;
    }
    int m_nMade = 0;
};
} // namespace

// When the strip cannot be created the container deletes the strip object,
// has no strip and refuses pages; nothing is left behind.
TEST(TabPageContainerFailures, AStripThatCannotBeCreatedIsDeleted)
{
    CContainerDlgT<CFailingContainer> dlg;
    ASSERT_TRUE(dlg.CreateFromTemplate());
    ASSERT_TRUE(PumpUntil([&]() { return dlg.m_wndContainer.m_nMade > 0; }, 2000));
    PumpPending();
    EXPECT_EQ(g_nFailingStripsAlive, 0);
    EXPECT_EQ(dlg.m_wndContainer.GetTabWnd(), nullptr);
    HWND hPage = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 1, 1, dlg.m_hWnd, NULL, NULL, NULL);
    EXPECT_FALSE(dlg.m_wndContainer.PageInsert(hPage, "page"));
    EXPECT_EQ(dlg.m_wndContainer.PageGetCount(), 0);
    EXPECT_EQ(dlg.m_wndContainer.PageRemove(0), 0);
    EXPECT_EQ(g_nFailingStripsAlive, 0);
    EXPECT_GE(dlg.m_wndContainer.m_nMade, 2);
    EXPECT_FALSE(dlg.m_wndContainer.IsSpyRegistered());
    dlg.DestroyWindow();
    EXPECT_EQ(g_nFailingStripsAlive, 0);
}

// Run only in the child process the next test starts: a strip destroyed on
// its own deletes its object, and the container must not use it afterwards.
TEST_F(TabPageContainerTest, DISABLED_ChildStripDestroyedOnItsOwn)
{
    HWND p0 = MakePage(), p1 = MakePage();
    ASSERT_TRUE(C().PageInsert(p0, "a"));
    CExtTabWnd* pTab = C().GetTabWnd();
    ASSERT_NE(pTab, nullptr);
    const HWND hTab = pTab->m_hWnd;
    pTab->DestroyWindow();
    ASSERT_FALSE(::IsWindow(hTab));
    EXPECT_EQ(C().GetTabWnd(), nullptr);
    EXPECT_FALSE(C().EnsureTabWnd());
    EXPECT_FALSE(C().PageInsert(p1, "b"));
    EXPECT_EQ(C().PageRemove(0), 0);
    EXPECT_EQ(C().PageGetCount(), 0);
    EXPECT_EQ(C().PageGetHwnd(0), (HWND)NULL);
    EXPECT_EQ(C().PageSelectionGet(), -1);
    C().PageSelectionSet(0);
    EXPECT_FALSE(C().SwitchPage(true));
    C().ModifyTabStyle(CExtTabWnd::TWS_SHOW_CLOSE, true);
    EXPECT_FALSE(C().IsCloseButtonShown());
    C().RepositionPages();
    C().SyncPageRects();
    C().SyncPageIds();
    ::MoveWindow(C().m_hWnd, 0, 0, 200, 150, TRUE);
    CTestDib dib(300, 200);
    EXPECT_EQ(::SendMessageA(C().m_hWnd, WM_PRINT, (WPARAM)dib.GetSafeHdc(), PRF_CLIENT | PRF_CHILDREN), 1);
    // Keys that the container's spy sees still switch nothing.
    ::SetFocus(p0);
    tabtest::KeyEvent(VK_CONTROL, false);
    tabtest::KeyEvent(VK_NEXT, false);
    tabtest::KeyEvent(VK_NEXT, true);
    tabtest::KeyEvent(VK_CONTROL, true);
    m_dlg.DestroyWindow();
    EXPECT_EQ(C().GetTabWnd(), nullptr);
}

TEST(TabPageContainerStripLoss, ContainerRefusesEveryCallAfterItsStripIsDestroyed)
{
    EXPECT_EQ(RunChildTests("TabPageContainerTest.DISABLED_ChildStripDestroyedOnItsOwn"), 0u);
}

// Moving a tab keeps the page that was shown: the selection stays with its
// item, whether that item moves or another one does.
TEST_F(TabPageContainerTest, MovingATabKeepsTheShownPage)
{
    HWND p[3] = {MakePage(), MakePage(), MakePage()};
    for (HWND h : p)
        ASSERT_TRUE(C().PageInsert(h, "page", NULL, -1, false));
    CExtTabWnd* pTab = C().GetTabWnd();
    ASSERT_EQ(C().PageSelectionGet(), 0);
    auto shown = [&]() {
        std::vector<HWND> v;
        for (HWND h : p)
            if (::IsWindowVisible(h))
                v.push_back(h);
        return v;
    };
    struct
    {
        int nFrom, nTo;
        HWND hSelected;
        int nSelAfter;
    } const moves[] = {
        {2, 1, p[0], 0}, // another page moves: page 0 stays shown and selected
        {1, 0, p[0], 1}, // another page moves before the selected one
        {1, 2, p[0], 2}, // the selected page moves: it stays selected
        {0, 1, p[0], 2}, // another page moves across nothing selected
    };
    for (const auto& m : moves)
    {
        SCOPED_TRACE(testing::Message() << m.nFrom << " to " << m.nTo);
        ASSERT_TRUE(pTab->ItemMove(m.nFrom, m.nTo, true));
        EXPECT_EQ(C().PageSelectionGet(), m.nSelAfter);
        EXPECT_EQ(C().PageGetHwnd(C().PageSelectionGet()), m.hSelected);
        EXPECT_EQ(shown(), std::vector<HWND>{m.hSelected});
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(::GetDlgCtrlID(C().PageGetHwnd(i)), 257 + i);
            EXPECT_EQ(pTab->ItemGet(i)->IsSelected(), i == m.nSelAfter);
        }
    }
}

namespace
{
const COLORREF kPageColour = RGB(200, 0, 0);

// A page that paints itself in one colour, on screen and when printed.
LRESULT CALLBACK PrintedPageProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PRINT || message == WM_PRINTCLIENT || message == WM_ERASEBKGND)
    {
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        HBRUSH hBrush = ::CreateSolidBrush(kPageColour);
        ::FillRect((HDC)wParam, &rc, hBrush);
        ::DeleteObject(hBrush);
        return 1;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

HWND MakePrintedPage(HWND hParent)
{
    static ATOM g_atom = 0;
    if (g_atom == 0)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = PrintedPageProc;
        wc.hInstance = ::GetModuleHandleA(NULL);
        wc.lpszClassName = "TabTestPrintedPage";
        g_atom = ::RegisterClassA(&wc);
    }
    return ::CreateWindowExA(0, "TabTestPrintedPage", "", WS_CHILD, 0, 0, 10, 10, hParent, NULL,
                             ::GetModuleHandleA(NULL), NULL);
}
} // namespace

// Printing lands where the caller's viewport origin says (a parent printing
// the container moved it there), and with the frame the client area moves
// inside it.
TEST_F(TabPageContainerTest, PrintingKeepsTheCallersOriginAndTheFrame)
{
    HWND hPage = MakePrintedPage(m_hDlg);
    m_pages.push_back(hPage);
    ASSERT_TRUE(C().PageInsert(hPage, "page"));
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrent();
    const COLORREF clrFace = pPM->GetColor(CExtPaintManager::CLR_FACE_NORMAL, &C());
    const RECT rcPage = ClientRectOf(hPage);
    RECT rcClient;
    ::GetClientRect(C().m_hWnd, &rcClient);
    const COLORREF kBlank = RGB(1, 2, 3);
    {
        SCOPED_TRACE("nested at (30, 20)");
        CTestDib dib(rcClient.right + 60, rcClient.bottom + 60, kBlank);
        ::SetViewportOrgEx(dib.GetSafeHdc(), 30, 20, NULL);
        EXPECT_EQ(::SendMessageA(C().m_hWnd, WM_PRINT, (WPARAM)dib.GetSafeHdc(), PRF_CLIENT | PRF_CHILDREN), 1);
        RECT rcExpected = rcPage;
        ::OffsetRect(&rcExpected, 30, 20);
        EXPECT_TRUE(dib.IsFilled(rcExpected, kPageColour));
        EXPECT_EQ(dib.GetPixel(30, 20 + rcPage.bottom + 1), clrFace);
        EXPECT_EQ(dib.GetPixel(29, 19), kBlank);
    }
    {
        SCOPED_TRACE("with a one-pixel frame");
        ::SetWindowLongA(C().m_hWnd, GWL_STYLE, ::GetWindowLongA(C().m_hWnd, GWL_STYLE) | WS_BORDER);
        ::SetWindowPos(C().m_hWnd, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        PumpPending();
        RECT rcWnd;
        ::GetWindowRect(C().m_hWnd, &rcWnd);
        ::GetClientRect(C().m_hWnd, &rcClient);
        ASSERT_EQ(rcWnd.right - rcWnd.left, rcClient.right + 2);
        const RECT rcPageNow = ClientRectOf(hPage);
        CTestDib dib(rcWnd.right - rcWnd.left, rcWnd.bottom - rcWnd.top, kBlank);
        EXPECT_EQ(::SendMessageA(C().m_hWnd, WM_PRINT, (WPARAM)dib.GetSafeHdc(),
                                 PRF_NONCLIENT | PRF_CLIENT | PRF_CHILDREN),
                  1);
        // The theme's control frame all round, the client area one pixel in.
        CTestDib frame(rcWnd.right - rcWnd.left, rcWnd.bottom - rcWnd.top, kBlank);
        const RECT rcFrame = {0, 0, frame.Width(), frame.Height()};
        pPM->PaintControlFrame(frame.dc(), rcFrame, &C());
        for (POINT pt : {POINT{0, 0}, POINT{frame.Width() - 1, frame.Height() - 1}, POINT{frame.Width() / 2, 0}})
            EXPECT_EQ(dib.GetPixel(pt.x, pt.y), frame.GetPixel(pt.x, pt.y)) << pt.x << "," << pt.y;
        RECT rcExpected = rcPageNow;
        ::OffsetRect(&rcExpected, 1, 1);
        EXPECT_TRUE(dib.IsFilled(rcExpected, kPageColour));
        EXPECT_EQ(dib.GetPixel(1, rcExpected.bottom), clrFace);
    }
}
