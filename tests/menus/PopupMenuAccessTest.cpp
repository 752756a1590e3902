// The popup menu as a screen reader sees it: the tree of the test menu
// (every item kind, collapsed and expanded), the WinEvents of a sequence,
// the default action, and a reference kept past the menu's end.
#include "PopupMenuTrackSupport.h"
#include "access/Access.h"
#include "access/AccessApi.h"
#include "AccessTestUtil.h"

using namespace menutest;

namespace
{
using acctest::Child;

// Returns the client accessible object of the menu window; a null result is recorded as a failure
// here but still returned, so each caller can stop with its own ASSERT. The caller owns the
// reference and must Release it.
IAccessible* ReadMenu(HWND hWnd)
{
    IAccessible* pAcc = acctest::ReadClient(hWnd);
    EXPECT_TRUE(pAcc != NULL);
    return pAcc;
}

// Calls any child-taking IAccessible getter for child n (0 is the menu itself) and gives the VT_I4
// value, or -1 when the call fails or yields another type. For states, -1 masked with kBits keeps
// every bit set, so a failed read cannot match an expected state.
long Long(IAccessible* pAcc, HRESULT (STDMETHODCALLTYPE IAccessible::*pfn)(VARIANT, VARIANT*), long n)
{
    VARIANT v;
    v.vt = VT_EMPTY;
    return SUCCEEDED((pAcc->*pfn)(Child(n), &v)) && v.vt == VT_I4 ? v.lVal : -1;
}

// Stays -1 if get_accChildCount does not write its output, so a failing call shows up as a wrong
// count.
long ChildCount(IAccessible* pAcc)
{
    long n = -1;
    pAcc->get_accChildCount(&n);
    return n;
}

// One WinEvent as recorded by OnEvent: the event id, the window it was raised for and the child
// id.
struct EVENT_t
{
    DWORD dwEvent;
    HWND hWnd;
    long nChild;
};
// Filled by OnEvent. With an out-of-context hook the callback runs on the hooking thread while it
// pumps messages, so events arrive during Pump calls.
std::vector<EVENT_t> g_events;

// Keeps only events on the client object and drops location, show, hide, create and destroy. What
// remains is the menu and focus traffic that the sequence test compares in order.
void CALLBACK OnEvent(HWINEVENTHOOK, DWORD dwEvent, HWND hWnd, LONG idObject, LONG idChild, DWORD, DWORD)
{
    if (idObject == OBJID_CLIENT && dwEvent != EVENT_OBJECT_LOCATIONCHANGE && dwEvent != EVENT_OBJECT_SHOW &&
        dwEvent != EVENT_OBJECT_HIDE && dwEvent != EVENT_OBJECT_CREATE && dwEvent != EVENT_OBJECT_DESTROY)
        g_events.push_back({dwEvent, hWnd, idChild});
}

class PopupMenuAccessTest : public PopupMenuTrackTest
{
};

const UINT kKbd = 0x44; // first item selected
// State bits the current item carries; with kKbd this is child 1.
const DWORD kFocus = STATE_SYSTEM_FOCUSED | STATE_SYSTEM_HOTTRACKED;

TEST_F(PopupMenuAccessTest, TreeOfEveryItemKindCollapsedAndExpanded)
{
    CTestMenu* pMenu = Open(kKbd);
    ASSERT_TRUE(pMenu != NULL);
    // Item indexes start at 0 and child ids at 1, so item 1 is child 2, "Beta", which the table
    // expects to be CHECKED.
    pMenu->ItemGetInfo(1).m_bChecked = true;
    IAccessible* pAcc = ReadMenu(pMenu->GetSafeHwnd());
    ASSERT_TRUE(pAcc != NULL);
    EXPECT_EQ(ROLE_SYSTEM_MENUPOPUP, Long(pAcc, &IAccessible::get_accRole, 0));
    // 7 items and the expand button.
    ASSERT_EQ(8, ChildCount(pAcc));
    struct ROW_t
    {
        long nRole;
        const char* lpszName;
        const char* lpszKey;
        const char* lpszAction;
        DWORD dwState; // of the bits below
    };
    // Only these state bits are compared, so other bits the object may report do not affect the
    // rows.
    const DWORD kBits = kFocus | STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_CHECKED | STATE_SYSTEM_HASPOPUP |
                        STATE_SYSTEM_INVISIBLE;
    // Indexed by child id minus 1. Rows marked INVISIBLE are hidden until the menu expands, and
    // only rows with a default action are expected to name one.
    const ROW_t collapsed[] = {
        {ROLE_SYSTEM_MENUITEM, "Alpha", "A", "Execute", kFocus},
        {ROLE_SYSTEM_MENUITEM, "Beta", "B", "Execute", STATE_SYSTEM_CHECKED},
        {ROLE_SYSTEM_SEPARATOR, "", "", "", 0},
        {ROLE_SYSTEM_MENUITEM, "Gamma", "G", "", STATE_SYSTEM_INVISIBLE},
        {ROLE_SYSTEM_MENUITEM, "Sub", "S", "Open", STATE_SYSTEM_HASPOPUP},
        {ROLE_SYSTEM_MENUITEM, "Disabled", "D", "", STATE_SYSTEM_UNAVAILABLE},
        {ROLE_SYSTEM_MENUITEM, "Extra", "E", "", STATE_SYSTEM_INVISIBLE},
        {ROLE_SYSTEM_PUSHBUTTON, "Expand", "", "Press", 0},
    };
    RECT rcWnd;
    ::GetWindowRect(pMenu->GetSafeHwnd(), &rcWnd);
    // Shown rows must not overlap: each starts at or below the previous row's bottom, starting
    // from the window top.
    long nLastBottom = rcWnd.top;
    for (long n = 1; n <= 8; ++n)
    {
        const ROW_t& r = collapsed[n - 1];
        SCOPED_TRACE(r.lpszName);
        EXPECT_EQ(r.nRole, Long(pAcc, &IAccessible::get_accRole, n));
        EXPECT_EQ(r.lpszName, acctest::Name(pAcc, n, &IAccessible::get_accName));
        EXPECT_EQ(r.lpszKey, acctest::Name(pAcc, n, &IAccessible::get_accKeyboardShortcut));
        EXPECT_EQ(r.lpszAction, acctest::Name(pAcc, n, &IAccessible::get_accDefaultAction));
        EXPECT_EQ(r.dwState, (DWORD)Long(pAcc, &IAccessible::get_accState, n) & kBits);
        long x = 0, y = 0, cx = 0, cy = 0;
        const HRESULT hr = pAcc->accLocation(&x, &y, &cx, &cy, Child(n));
        // A hidden row has no place, so accLocation gives S_FALSE and the geometry checks are
        // skipped for it.
        if ((r.dwState & STATE_SYSTEM_INVISIBLE) != 0)
        {
            EXPECT_EQ(S_FALSE, hr);
            continue;
        }
        // Shown rows stack down the window, and a point inside hits them.
        ASSERT_EQ(S_OK, hr);
        EXPECT_GE(y, nLastBottom);
        EXPECT_LE(y + cy, rcWnd.bottom);
        nLastBottom = y + cy;
        VARIANT v;
        // The centre of a shown row must hit that same child.
        ASSERT_EQ(S_OK, pAcc->accHitTest(x + cx / 2, y + cy / 2, &v));
        EXPECT_EQ(n, v.lVal);
    }
    // Navigation skips the hidden rows.
    VARIANT v;
    // From the separator (child 3) the next row is child 5, because child 4, Gamma, is hidden.
    ASSERT_EQ(S_OK, pAcc->accNavigate(NAVDIR_NEXT, Child(3), &v));
    EXPECT_EQ(5, v.lVal);
    // kKbd selects the first item, so focus is child 1.
    ASSERT_EQ(S_OK, pAcc->get_accFocus(&v));
    EXPECT_EQ(1, v.lVal);

    // Expands without animation steps being checked; WaitAnimationDone lets the layout settle
    // before the tree is read again.
    pMenu->ExpandInPlace(false);
    WaitAnimationDone();
    EXPECT_EQ(7, ChildCount(pAcc)) << "the expand button stays in the tree";
    // Gamma (4) and Extra (7) were INVISIBLE with no action; after expanding they are shown and
    // execute.
    for (long n : {4L, 7L})
    {
        EXPECT_EQ(0, Long(pAcc, &IAccessible::get_accState, n) & STATE_SYSTEM_INVISIBLE);
        EXPECT_EQ("Execute", acctest::Name(pAcc, n, &IAccessible::get_accDefaultAction));
    }
    pAcc->Release();
}

TEST_F(PopupMenuAccessTest, ScrollingMenuShowsItsScrollAreasAndHidesRowsOutOfView)
{
    // Taller than the screen: 70 rows.
    CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
    // Rows get command ids 300 to 369 and the names "Row 0" to "Row 69".
    pMenu->CreatePopupMenu(m_hWnd);
    for (int i = 0; i < 70; ++i)
    {
        CString str;
        str.Format("Row %d", i);
        pMenu->ItemInsert((UINT)(300 + i), -1, str);
    }
    POINT pt = {0, 0};
    ::ClientToScreen(m_hWnd, &pt);
    // If tracking fails, the menu is deleted here before the test stops.
    if (!pMenu->TrackPopupMenu(kKbd | kNoCmdUI, pt.x + 10, pt.y + 10))
    {
        delete pMenu;
        FAIL() << "the menu did not open";
    }
    WaitAnimationDone();
    ASSERT_TRUE(pMenu->IsScrollMode());
    IAccessible* pAcc = ReadMenu(pMenu->GetSafeHwnd());
    ASSERT_TRUE(pAcc != NULL);
    // 70 rows are children 1 to 70; the scroll-up and scroll-down areas follow as 71 and 72.
    ASSERT_EQ(72, ChildCount(pAcc));
    // Both tables are indexed by n - 71, so child 71 is the up area and 72 the down area.
    const int kAreas[] = {CExtPopupMenuWnd::IDX_SCROLL_UP, CExtPopupMenuWnd::IDX_SCROLL_DOWN};
    const char* const kNames[] = {"Scroll up", "Scroll down"};
    for (long n = 71; n <= 72; ++n)
    {
        SCOPED_TRACE(kNames[n - 71]);
        EXPECT_EQ(ROLE_SYSTEM_PUSHBUTTON, Long(pAcc, &IAccessible::get_accRole, n));
        EXPECT_EQ(kNames[n - 71], acctest::Name(pAcc, n, &IAccessible::get_accName));
        CRect rcArea = pMenu->GetScrollAreaRect(kAreas[n - 71]);
        ::MapWindowPoints(pMenu->GetSafeHwnd(), NULL, (POINT*)&rcArea, 2);
        long x = 0, y = 0, cx = 0, cy = 0;
        ASSERT_EQ(S_OK, pAcc->accLocation(&x, &y, &cx, &cy, Child(n)));
        EXPECT_EQ(rcArea, CRect(x, y, x + cx, y + cy));
        VARIANT v;
        ASSERT_EQ(S_OK, pAcc->accHitTest(x + cx / 2, y + cy / 2, &v));
        EXPECT_EQ(n, v.lVal);
    }
    // The first row is in view, the last one is not and has no place.
    EXPECT_EQ(0, Long(pAcc, &IAccessible::get_accState, 1) & STATE_SYSTEM_OFFSCREEN);
    EXPECT_NE(0, Long(pAcc, &IAccessible::get_accState, 70) & STATE_SYSTEM_OFFSCREEN);
    long x = 0, y = 0, cx = 0, cy = 0;
    // An off-screen row has no place, like a hidden one.
    EXPECT_EQ(S_FALSE, pAcc->accLocation(&x, &y, &cx, &cy, Child(70)));
    // End brings it into view.
    Type({{VK_END, 0}});
    // Lets the End key and the scroll it causes be processed before row 70 is read again.
    Pump(100);
    EXPECT_EQ(0, Long(pAcc, &IAccessible::get_accState, 70) & STATE_SYSTEM_OFFSCREEN);
    EXPECT_NE(0, Long(pAcc, &IAccessible::get_accState, 70) & STATE_SYSTEM_FOCUSED);
    pAcc->Release();
}

TEST_F(PopupMenuAccessTest, NamesAndActionsAreInTheKitsLanguage)
{
    // The language and the custom-language flag are saved here and restored after the loop.
    const LANGID nOld = g_ResourceManagerHolder->GetLangID();
    const bool bOldCustom = g_ResourceManagerHolder->IsCustomLanguage();
    g_ResourceManagerHolder->SetCustomLanguage(true);
    // The expand button's name and action, a command's and a sub-menu's
    // action (child 1 is "&Alpha", 5 "&Sub", 8 the expand button).
    struct CASE_t
    {
        LANGID nLang;
        // read back in the active code page
        const wchar_t* lpszExpand;
        const wchar_t* lpszPress;
        const wchar_t* lpszExecute;
        const wchar_t* lpszOpen;
    };
    // US English, German and French language ids, each with the strings expected in that language.
    for (const CASE_t& c : {CASE_t{0x0409, L"Expand", L"Press", L"Execute", L"Open"},
                            CASE_t{0x0407, L"Erweitern", L"Dr\u00FCcken", L"Ausf\u00FChren", L"\u00D6ffnen"},
                            CASE_t{0x040C, L"D\u00E9velopper", L"Appuyer", L"Ex\u00E9cuter", L"Ouvrir"}})
    {
        // Converts the expected wide string to a narrow std::string so it compares with what
        // acctest::Name returns.
        const auto A = [](const wchar_t* lpsz) { return std::string(CString(lpsz).GetString()); };
        SCOPED_TRACE(A(c.lpszExpand));
        g_ResourceManagerHolder->SetLangID(c.nLang);
        CTestMenu* pMenu = Open(kKbd);
        ASSERT_TRUE(pMenu != NULL);
        IAccessible* pAcc = ReadMenu(pMenu->GetSafeHwnd());
        ASSERT_TRUE(pAcc != NULL);
        EXPECT_EQ(A(c.lpszExpand), acctest::Name(pAcc, 8, &IAccessible::get_accName));
        EXPECT_EQ(A(c.lpszPress), acctest::Name(pAcc, 8, &IAccessible::get_accDefaultAction));
        EXPECT_EQ(A(c.lpszExecute), acctest::Name(pAcc, 1, &IAccessible::get_accDefaultAction));
        EXPECT_EQ(A(c.lpszOpen), acctest::Name(pAcc, 5, &IAccessible::get_accDefaultAction));
        pAcc->Release();
        // Each language opens a fresh menu, so the previous one is closed and its messages flushed
        // first.
        CExtPopupMenuWnd::CancelMenuTracking();
        PumpPending();
    }
    g_ResourceManagerHolder->SetLangID(nOld);
    g_ResourceManagerHolder->SetCustomLanguage(bOldCustom);
}

TEST_F(PopupMenuAccessTest, SequenceRaisesTheEventsOfTheSystemMenus)
{
    g_events.clear();
    // Hooks every event of every process and thread, out of context; OnEvent and the window filter
    // below narrow the list.
    const HWINEVENTHOOK hHook =
        ::SetWinEventHook(EVENT_MIN, EVENT_MAX, NULL, OnEvent, 0, 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_TRUE(hHook != NULL);
    CTestMenu* pMenu = Open(kKbd);
    ASSERT_TRUE(pMenu != NULL);
    const HWND hWnd = pMenu->GetSafeHwnd();
    Pump(100);
    // Down moves the current item from child 1 to child 2, and Ctrl+Down expands the menu in
    // place.
    Type({{VK_DOWN, 0}});
    Type({{VK_DOWN, VK_CONTROL}});
    WaitAnimationDone();
    Type({{VK_ESCAPE, 0}});
    // Waits up to 2000 ms for the popup window to be destroyed by Escape.
    EXPECT_TRUE(PumpUntil([&]() { return !::IsWindow(hWnd); }, 2000));
    Pump(200);
    ::UnhookWinEvent(hHook);
    // Focus events only where the current item changed; Ctrl+Down expands
    // in place (Gamma, child 4, and Extra, child 7, change state).
    const std::vector<std::pair<DWORD, long>> expected = {
        {EVENT_SYSTEM_MENUSTART, 0},    {EVENT_SYSTEM_MENUPOPUPSTART, 0}, {EVENT_OBJECT_FOCUS, 1},
        {EVENT_OBJECT_FOCUS, 2},        {EVENT_OBJECT_STATECHANGE, 4},    {EVENT_OBJECT_STATECHANGE, 7},
        {EVENT_OBJECT_REORDER, 0},      {EVENT_SYSTEM_MENUEND, 0},
    };
    // The popup's end is raised as its window goes, but this Wine drops the
    // events of a window that is gone when they are delivered, so it is not
    // asked for here. The sequence belongs to the receiver, which stays.
    std::vector<std::pair<DWORD, long>> got;
    // Keeps only events raised for the popup window or for the receiver window.
    for (const EVENT_t& e : g_events)
        if (e.hWnd == hWnd || e.hWnd == m_hWnd)
            got.push_back({e.dwEvent, e.nChild});
    EXPECT_EQ(expected, got);
}

TEST_F(PopupMenuAccessTest, DefaultActionDoesWhatEnterDoes)
{
    struct CASE_t
    {
        const char* lpszName;
        long nChild;
        UINT nCommand; // delivered, 0 for none
        bool bOpen;    // the menu is still open afterwards
        int nDepth;    // of the innermost menu then
    };
    const CASE_t cases[] = {
        {"a command item delivers its command", 2, ID_BETA, false, 0},
        {"a sub-menu item opens its sub-menu", 5, 0, true, 1},
        {"the expand button expands the menu", 8, 0, true, 0},
    };
    for (const CASE_t& c : cases)
    {
        SCOPED_TRACE(c.lpszName);
        // Cleared per case so only this case's messages are seen.
        s_delivered.clear();
        CTestMenu* pMenu = Open(kKbd);
        ASSERT_TRUE(pMenu != NULL);
        IAccessible* pAcc = ReadMenu(pMenu->GetSafeHwnd());
        ASSERT_TRUE(pAcc != NULL);
        // S_OK only means the action was accepted; what it does is checked after pumping.
        ASSERT_EQ(S_OK, pAcc->accDoDefaultAction(Child(c.nChild)));
        // Not inside the call: the action waits for the message loop.
        EXPECT_TRUE(s_delivered.empty());
        Pump(300);
        WaitAnimationDone();
        UINT nGot = 0;
        // nGot stays 0 when no WM_COMMAND was delivered; if several arrive, the last one counts.
        for (const Delivered& d : s_delivered)
            if (d.nMsg == WM_COMMAND)
                nGot = LOWORD(d.wParam);
        EXPECT_EQ(c.nCommand, nGot);
        EXPECT_EQ(c.bOpen, CExtPopupMenuWnd::IsMenuTracking());
        if (c.bOpen)
        {
            CExtPopupMenuWnd* pTop = CExtPopupMenuWnd::GetSite().GetTopMenu();
            ASSERT_TRUE(pTop != NULL);
            // A non-zero depth means a sub-menu opened, so the innermost menu differs from the top
            // one.
            EXPECT_EQ(c.nDepth != 0, pTop->GetInnermostMenu() != pTop);
            if (c.nChild == 8)
            {
                EXPECT_TRUE(pTop->IsExpanded());
            }
        }
        pAcc->Release();
        // Closes whatever the case left open before the next case opens a new menu.
        CExtPopupMenuWnd::CancelMenuTracking();
        PumpPending();
    }
}

TEST_F(PopupMenuAccessTest, ReferenceKeptAfterTheMenuClosedFailsCleanly)
{
    CTestMenu* pMenu = Open(kKbd);
    ASSERT_TRUE(pMenu != NULL);
    IAccessible* pAcc = ReadMenu(pMenu->GetSafeHwnd());
    ASSERT_TRUE(pAcc != NULL);
    // Queued before the end, run after it: nothing happens.
    ASSERT_EQ(S_OK, pAcc->accDoDefaultAction(Child(1)));
    CExtPopupMenuWnd::CancelMenuTracking();
    Pump(200);
    EXPECT_TRUE(s_delivered.empty());
    // No accessible object stays connected once the menu has ended.
    EXPECT_EQ(0, CExtAccess::GetConnectedCount());
    long n = 0;
    BSTR bstr = NULL;
    // Every call on the kept reference now fails with CO_E_OBJNOTCONNECTED. The reference itself
    // is still valid and must be released.
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, pAcc->get_accChildCount(&n));
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, pAcc->get_accName(Child(1), &bstr));
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, pAcc->accDoDefaultAction(Child(1)));
    pAcc->Release();
}
} // namespace
