// The tab strip and the tab page container as a screen reader sees them: a
// strip scrolled along its tabs with every button, a multi-row strip, the
// default actions and the events of selection and item changes.
#include "AccessTestUtil.h"

using namespace acctest;

namespace
{
using T = CExtTabWnd;

// Fixture giving each test a fresh tab strip, a 300 by 30 child along the top of a visible popup
// host; a test fills the strip, pumps messages, then calls Read before asking the accessible
// object anything.
class TabWndAccessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Taken before any window exists, so TearDown can check that every object handed out for
        // this test's windows was disconnected again.
        m_nConnectedBefore = CExtAccess::GetConnectedCount();
        // The host is visible and clips its children, so the strip has real screen rectangles that
        // the Location and hit-test checks can compare against.
        m_hHost = ::CreateWindowExA(0, "STATIC", "strip host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 300,
                                    200, NULL, NULL, ::GetModuleHandleA(NULL), NULL);
        ASSERT_TRUE(m_hHost != NULL);
        const RECT rc = {0, 0, 300, 30};
        ASSERT_TRUE(m_tab.Create(CWnd::FromHandle(m_hHost), rc, 256, WS_CHILD | WS_VISIBLE, T::TWS_ORIENT_TOP));
    }
    void TearDown() override
    {
        // The test's own reference to the client object is given up before the windows are
        // destroyed; it is NULL when Read was never reached.
        if (m_pAcc != NULL)
            m_pAcc->Release();
        m_tab.DestroyWindow();
        ::DestroyWindow(m_hHost);
        // Every window of the test gave its object up (the shared tip window
        // of another test may keep one for the process's life).
        EXPECT_EQ(m_nConnectedBefore, CExtAccess::GetConnectedCount());
    }
    // Reads the strip's client object through the helper and keeps that one reference in m_pAcc
    // for TearDown to release.
    void Read()
    {
        m_pAcc = ReadClient(m_tab.GetSafeHwnd());
        ASSERT_TRUE(m_pAcc != NULL);
    }

    HWND m_hHost = NULL;
    int m_nConnectedBefore = 0;
    CExtTabWnd m_tab;
    IAccessible* m_pAcc = NULL;
};

TEST_F(TabWndAccessTest, ScrolledStripWithEveryButton)
{
    // The first argument removes no styles; all button styles are added, so seven button children
    // follow the tabs, and the three ENABLE flags make Help, Close and the tab list usable.
    m_tab.ModifyTabWndStyle(0, T::TWS_SHOW_HELP | T::TWS_SHOW_CLOSE | T::TWS_SHOW_TAB_LIST | T::TWS_SHOW_HOME |
                                   T::TWS_SHOW_END | T::TWS_ENABLE_HELP | T::TWS_ENABLE_CLOSE | T::TWS_ENABLE_TAB_LIST);
    // The ampersand marks an accelerator: the object reports the name "First" without it and the
    // letter after it, "F", as the shortcut.
    m_tab.ItemInsert("&First");
    m_tab.ItemInsert("Dis&abled", NULL, T::TIS_DISABLED);
    m_tab.ItemInsert("Hidden", NULL, T::TIS_INVISIBLE);
    // Indexes 3 to 15 give 16 tabs in all, far more than the 300 pixel strip holds, so some must
    // be scrolled out.
    for (int i = 3; i < 16; ++i)
        m_tab.ItemInsert(("Caption " + std::to_string(i)).c_str());
    // Selecting tab 0 keeps the strip at its start, where Previous is unavailable and Next is not.
    m_tab.SelectionSet(0, true, true);
    PumpPending();
    Read();
    // Child 0 is the strip itself; children are numbered from 1, so tab index i is child i + 1
    // (tab 1, the disabled one, is child 2).
    EXPECT_EQ(ROLE_SYSTEM_PAGETABLIST, Role(m_pAcc, 0));
    // 16 tabs, then the seven buttons in reading order.
    ASSERT_EQ(16 + 7, ChildCount(m_pAcc));
    EXPECT_EQ("First", Name(m_pAcc, 1));
    EXPECT_EQ("F", Shortcut(m_pAcc, 1));
    EXPECT_EQ("Switch", Action(m_pAcc, 1));
    EXPECT_EQ(ROLE_SYSTEM_PAGETAB, Role(m_pAcc, 1));
    EXPECT_NE(0u, State(m_pAcc, 1) & STATE_SYSTEM_SELECTED);
    EXPECT_EQ(0u, State(m_pAcc, 4) & STATE_SYSTEM_SELECTED);
    EXPECT_NE(0u, State(m_pAcc, 2) & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ("", Action(m_pAcc, 2));
    EXPECT_NE(0u, State(m_pAcc, 3) & STATE_SYSTEM_INVISIBLE);
    // The tabs inside the strip are seen where they are; those scrolled out
    // of it are invisible and have no place.
    RECT rcStrip;
    ::GetWindowRect(m_tab.GetSafeHwnd(), &rcStrip);
    int nSeen = 0, nOut = 0;
    // Only children 4 to 16, the plain captions, are checked here; child 3 is invisible by its own
    // style whatever the scrolling.
    for (long n = 4; n <= 16; ++n)
    {
        SCOPED_TRACE(n);
        const RECT rc = Location(m_pAcc, n);
        if ((State(m_pAcc, n) & STATE_SYSTEM_INVISIBLE) != 0)
        {
            EXPECT_TRUE(::IsRectEmpty(&rc));
            ++nOut;
            continue;
        }
        ++nSeen;
        ASSERT_FALSE(::IsRectEmpty(&rc));
        EXPECT_TRUE(rc.left >= rcStrip.left && rc.right <= rcStrip.right);
        VARIANT v;
        // Hitting the centre of each visible tab must name that same child, so the reported
        // rectangles agree with the strip's own hit testing.
        ASSERT_EQ(S_OK, m_pAcc->accHitTest((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2, &v));
        EXPECT_EQ(n, v.lVal);
    }
    EXPECT_GT(nSeen, 0);
    EXPECT_GT(nOut, 0) << "the strip was meant to be too short for its tabs";
    // Buttons come after the 16 tabs as children 17 to 23 in this order, so child n has the name
    // kButtons[n - 17].
    const char* const kButtons[] = {"Previous", "Next", "Home", "End", "Tabs", "Help", "Close"};
    for (long n = 17; n <= 23; ++n)
    {
        SCOPED_TRACE(kButtons[n - 17]);
        EXPECT_EQ(ROLE_SYSTEM_PUSHBUTTON, Role(m_pAcc, n));
        EXPECT_EQ(kButtons[n - 17], Name(m_pAcc, n));
        const RECT rc = Location(m_pAcc, n);
        EXPECT_FALSE(::IsRectEmpty(&rc));
    }
    // At the start, scrolling back is not possible and forward is.
    EXPECT_NE(0u, State(m_pAcc, 17) & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ(0u, State(m_pAcc, 18) & STATE_SYSTEM_UNAVAILABLE);
    // Child 21 is the Tabs button, which offers a list and so reports a popup.
    EXPECT_NE(0u, State(m_pAcc, 21) & STATE_SYSTEM_HASPOPUP);
    // The End button's action brings the last tab into the strip.
    ASSERT_NE(0u, State(m_pAcc, 16) & STATE_SYSTEM_INVISIBLE);
    // Child 20 is End; its action is carried out later from the message queue, so the check pumps
    // for up to 3 seconds until the last tab, child 16, turns visible.
    ASSERT_EQ(S_OK, m_pAcc->accDoDefaultAction(Child(20)));
    EXPECT_TRUE(PumpUntil([&]() { return (State(m_pAcc, 16) & STATE_SYSTEM_INVISIBLE) == 0; }, 3000));
}

TEST_F(TabWndAccessTest, MultiRowStripShowsEveryTabInItsRow)
{
    ::MoveWindow(m_tab.GetSafeHwnd(), 0, 0, 200, 120, TRUE);
    // Together with the 200 by 120 size set above, ten long captions cannot fit one row and must
    // wrap.
    m_tab.ModifyTabWndStyle(0, T::TWS_MULTI_ROW, true);
    for (int i = 0; i < 10; ++i)
        m_tab.ItemInsert(("Tab number " + std::to_string(i)).c_str());
    m_tab.SelectionSet(7, true, true);
    PumpPending();
    Read();
    ASSERT_EQ(10, ChildCount(m_pAcc));
    std::vector<LONG> tops;
    for (long n = 1; n <= 10; ++n)
    {
        SCOPED_TRACE(n);
        // In a multi-row strip nothing is scrolled out: every tab is visible and hit-testable.
        EXPECT_EQ(0u, State(m_pAcc, n) & STATE_SYSTEM_INVISIBLE);
        const RECT rc = Location(m_pAcc, n);
        ASSERT_FALSE(::IsRectEmpty(&rc));
        tops.push_back(rc.top);
        VARIANT v;
        ASSERT_EQ(S_OK, m_pAcc->accHitTest((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2, &v));
        EXPECT_EQ(n, v.lVal);
    }
    std::sort(tops.begin(), tops.end());
    // After sorting, differing first and last tops prove at least two rows.
    EXPECT_NE(tops.front(), tops.back()) << "the tabs were meant to wrap into rows";
    VARIANT v;
    ASSERT_EQ(S_OK, m_pAcc->get_accSelection(&v));
    // The selection is reported as a child ID, one more than tab index 7.
    EXPECT_EQ(8, v.lVal);
}

TEST_F(TabWndAccessTest, SwitchingAndChangingTabsRaisesEvents)
{
    m_tab.ItemInsert("One");
    m_tab.ItemInsert("Two");
    m_tab.ItemInsert("Three", NULL, T::TIS_DISABLED);
    m_tab.SelectionSet(0, true, true);
    PumpPending();
    Read();
    const HWND hWnd = m_tab.GetSafeHwnd();
    // Events are recorded from here on, so only those raised by the steps below are compared.
    CEventRecorder events;
    ASSERT_EQ(S_OK, m_pAcc->accDoDefaultAction(Child(2)));
    // Right after the call the selection is still tab 0: the default action is queued and runs
    // when messages are pumped.
    EXPECT_EQ(0, m_tab.SelectionGet()) << "the action ran inside the client's call";
    ASSERT_TRUE(PumpUntil([&]() { return m_tab.SelectionGet() == 1; }, 2000));
    // The disabled tab, child 3, has no default action.
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND, m_pAcc->accDoDefaultAction(Child(3)));
    // Unlike the default action, accSelect changes the selection at once, with no pumping.
    ASSERT_EQ(S_OK, m_pAcc->accSelect(SELFLAG_TAKESELECTION, Child(1)));
    EXPECT_EQ(0, m_tab.SelectionGet());
    m_tab.ItemGet(1)->TextSet("Second");
    m_tab.ItemInsert("Four");
    m_tab.ItemRemove(0, 1, true);
    PumpPending(200);
    EXPECT_EQ("Second", Name(m_pAcc, 1));
    // After removing "One" the tabs are Second, Three and Four, so child 4 is the first button
    // after them.
    EXPECT_EQ(ROLE_SYSTEM_PAGETAB, Role(m_pAcc, 3));
    EXPECT_EQ(ROLE_SYSTEM_PUSHBUTTON, Role(m_pAcc, 4));
    // Expected, in order: selection of child 2 then child 1, the rename of child 2, then one
    // reorder of the whole strip for the insert and one for the removal.
    const std::vector<std::pair<DWORD, long>> expected = {
        {EVENT_OBJECT_SELECTION, 2}, {EVENT_OBJECT_SELECTION, 1}, {EVENT_OBJECT_NAMECHANGE, 2},
        {EVENT_OBJECT_REORDER, 0},   {EVENT_OBJECT_REORDER, 0},
    };
    EXPECT_EQ(expected,
              events.Of(hWnd, {EVENT_OBJECT_SELECTION, EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_REORDER}));
}

TEST(TabPageContainerAccess, PageIsNamedAfterItsTabAndHoldsTheWindows)
{
    const HWND hHost = ::CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 300,
                                         200, NULL, NULL, ::GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(hHost != NULL);
    {
        CExtTabPageContainerWnd container;
        const RECT rc = {0, 0, 300, 200};
        ASSERT_TRUE(container.Create(CWnd::FromHandle(hHost), rc, 1));
        HWND hPages[2];
        for (int i = 0; i < 2; ++i)
        {
            // The pages are created without WS_VISIBLE; the container decides which one shows.
            hPages[i] = ::CreateWindowExA(0, "STATIC", i == 0 ? "page one" : "page two", WS_CHILD, 0, 0, 10, 10,
                                          container.GetSafeHwnd(), NULL, ::GetModuleHandleA(NULL), NULL);
            ASSERT_TRUE(container.PageInsert(hPages[i], i == 0 ? "&General" : "&Details"));
        }
        container.PageSelectionSet(0);
        PumpPending();
        IAccessible* pAcc = ReadClient(container.GetSafeHwnd());
        ASSERT_TRUE(pAcc != NULL);
        EXPECT_EQ(ROLE_SYSTEM_PROPERTYPAGE, Role(pAcc, 0));
        // The container's name follows the selected page's tab caption without its ampersand and
        // changes at once on a new selection.
        EXPECT_EQ("General", Name(pAcc, 0));
        container.PageSelectionSet(1);
        EXPECT_EQ("Details", Name(pAcc, 0));
        // The strip and both pages are children, each with an object of
        // its own (the system's object of that window).
        ASSERT_EQ(3, ChildCount(pAcc));
        // The children's order is not asserted: each child's location is matched against any of
        // the three windows, and its invisible state must agree with that window's visibility.
        std::vector<HWND> wnds = {container.GetTabWnd()->GetSafeHwnd(), hPages[0], hPages[1]};
        for (long n = 1; n <= 3; ++n)
        {
            const RECT rc = Location(pAcc, n);
            bool bFound = false;
            for (HWND h : wnds)
            {
                RECT rcWnd;
                ::GetWindowRect(h, &rcWnd);
                bFound = bFound || (::EqualRect(&rc, &rcWnd) && ::IsWindowVisible(h) == ((State(pAcc, n) & STATE_SYSTEM_INVISIBLE) == 0));
            }
            EXPECT_TRUE(bFound) << n;
            IDispatch* pDisp = NULL;
            ASSERT_EQ(S_OK, pAcc->get_accChild(Child(n), &pDisp));
            ASSERT_TRUE(pDisp != NULL);
            IAccessible* pChild = NULL;
            // Each child's IDispatch must also answer for IAccessible; both references are
            // released at once.
            ASSERT_TRUE(SUCCEEDED(pDisp->QueryInterface(ExtAccessApi::kIID_IAccessible, (void**)&pChild)));
            pChild->Release();
            pDisp->Release();
        }
        // Destroying the container disconnects its object: the reference still held answers
        // CO_E_OBJNOTCONNECTED instead of a count.
        container.DestroyWindow();
        long n = 0;
        EXPECT_EQ(CO_E_OBJNOTCONNECTED, pAcc->get_accChildCount(&n));
        pAcc->Release();
    }
    ::DestroyWindow(hHost);
}
} // namespace
