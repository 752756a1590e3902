// Tracking a popup menu with real input: keys and clicks sent through
// SendInput reach the menu through its thread hooks; the table gives where
// the selection ends, whether the menu expanded, what the receiver got and
// which sounds played.
#include "PopupMenuTrackSupport.h"
#include "WndTestUtil.h"
#include "GdiLeak.h"

using namespace menutest;

namespace
{
const int kExpand = CExtPopupMenuWnd::IDX_EXPAND;
const int kClosed = -100; // the sequence has ended

struct KeyCase
{
    const char* lpszName;
    UINT nFlags;
    std::vector<Key> keys;
    int nDepth;       // of the innermost open menu (0 top)
    int nSelection;   // in the innermost open menu, or kClosed
    bool bExpanded;   // the top menu, while still open
    UINT nCommand;    // delivered WM_COMMAND, 0 for none
};

TEST_F(PopupMenuTrackTest, KeyboardTable)
{
    const UINT kKbd = 0x44; // below the point, first item selected
    const KeyCase cases[] = {
        {"first item selected at opening", kKbd, {}, 0, 0, false, 0},
        {"Down skips the separator and the hidden item", kKbd, {{VK_DOWN, 0}, {VK_DOWN, 0}}, 0, 4, false, 0},
        {"Down past the last item reaches the expand strip", kKbd, {{VK_DOWN, 0}, {VK_DOWN, 0}, {VK_DOWN, 0}}, 0,
         kExpand, false, 0},
        {"Up from the first item wraps to the strip, then the last item", kKbd, {{VK_UP, 0}, {VK_UP, 0}}, 0, 4,
         false, 0},
        {"Tab and Shift+Tab move as Down and Up", kKbd, {{VK_TAB, 0}, {VK_TAB, 0}, {VK_TAB, VK_SHIFT}}, 0, 1, false,
         0},
        {"Enter on the strip expands and moves on to the next item", kKbd,
         {{VK_DOWN, 0}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}}, 0, 6, true, 0},
        {"Down on the strip expands and moves on to the next item", kKbd,
         {{VK_DOWN, 0}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_DOWN, 0}}, 0, 6, true, 0},
        {"expanded, Down wraps to the first item", kKbd,
         {{VK_DOWN, 0}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_DOWN, 0}}, 0, 0, true, 0},
        {"Ctrl+Down expands and keeps the selection", kKbd, {{VK_DOWN, VK_CONTROL}}, 0, 0, true, 0},
        {"Right opens the sub-menu with its first item", kKbd, {{VK_DOWN, 0}, {VK_DOWN, 0}, {VK_RIGHT, 0}}, 1, 0,
         false, 0},
        {"Left in the sub-menu returns to its opener", kKbd,
         {{VK_DOWN, 0}, {VK_DOWN, 0}, {VK_RIGHT, 0}, {VK_LEFT, 0}}, 0, 4, false, 0},
        {"Esc in the sub-menu returns to its opener", kKbd,
         {{VK_DOWN, 0}, {VK_DOWN, 0}, {VK_RIGHT, 0}, {VK_ESCAPE, 0}}, 0, 4, false, 0},
        {"Enter in the sub-menu delivers its command", kKbd,
         {{VK_DOWN, 0}, {VK_DOWN, 0}, {VK_RIGHT, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}}, 0, kClosed, false, ID_SUB_TWO},
        {"Enter delivers the selected command", kKbd, {{VK_DOWN, 0}, {VK_RETURN, 0}}, 0, kClosed, false, ID_BETA},
        {"Enter without a selection selects the first item", 4, {{VK_RETURN, 0}}, 0, 0, false, 0},
        {"a mnemonic delivers its command", kKbd, {{'B', 0}}, 0, kClosed, false, ID_BETA},
        {"a mnemonic on a hidden item expands and delivers", kKbd, {{'G', 0}}, 0, kClosed, false, ID_GAMMA},
        {"a mnemonic on a disabled item only selects it", kKbd, {{'D', 0}}, 0, 5, false, 0},
        {"Esc ends without a command", kKbd, {{VK_ESCAPE, 0}}, 0, kClosed, false, 0},
        {"Space does nothing", kKbd, {{VK_SPACE, 0}}, 0, 0, false, 0},
        {"End selects the last selectable item, not the strip", kKbd, {{VK_END, 0}}, 0, 4, false, 0},
        {"Home selects the first selectable item", kKbd, {{VK_DOWN, 0}, {VK_DOWN, 0}, {VK_HOME, 0}}, 0, 0, false,
         0},
        {"Home from the expand strip", kKbd, {{VK_UP, 0}, {VK_HOME, 0}}, 0, 0, false, 0},
        {"End in an expanded menu reaches its last item", kKbd | 0x100, {{VK_END, 0}}, 0, 6, true, 0},
        {"Alt ends without a command", kKbd, {{VK_MENU, 0}}, 0, kClosed, false, 0},
    };
    for (const KeyCase& c : cases)
    {
        SCOPED_TRACE(c.lpszName);
        s_delivered.clear();
        {
            std::lock_guard<std::mutex> lock(s_mutexSounds);
            s_sounds.clear();
        }
        CTestMenu* pMenu = Open(c.nFlags);
        ASSERT_TRUE(pMenu != NULL);
        Type(c.keys);
        Pump(60);
        CExtPopupMenuSite& site = CExtPopupMenuWnd::GetSite();
        if (c.nSelection == kClosed)
        {
            EXPECT_TRUE(site.IsEmpty());
            EXPECT_FALSE(::IsWindow(s_hWndMenu));
        }
        else
        {
            ASSERT_FALSE(site.IsEmpty());
            CExtPopupMenuWnd* pTop = site.GetTopMenu();
            CExtPopupMenuWnd* pInner = pTop->GetInnermostMenu();
            int nDepth = 0;
            for (CExtPopupMenuWnd* p = pInner; p->m_pWndParentMenu != NULL; p = p->m_pWndParentMenu)
                ++nDepth;
            EXPECT_EQ(c.nDepth, nDepth);
            EXPECT_EQ(c.nSelection, pInner->m_nCurIndex);
            EXPECT_EQ(c.bExpanded, pTop->IsExpanded());
            CExtPopupMenuWnd::CancelMenuTracking();
        }
        PumpPending();
        if (c.nCommand != 0)
        {
            ASSERT_EQ(1u, s_delivered.size());
            EXPECT_EQ((UINT)WM_COMMAND, s_delivered[0].nMsg);
            EXPECT_EQ(c.nCommand, (UINT)s_delivered[0].wParam);
            EXPECT_EQ(0, s_delivered[0].lParam);
            EXPECT_FALSE(s_delivered[0].bMenuWindowAlive);
        }
        else
            EXPECT_TRUE(s_delivered.empty());
        // A sequence ended by a key plays "MenuCommand", with or without a
        // command; a cancelled one does not.
        if (c.nSelection == kClosed)
            EXPECT_TRUE(PumpUntil([&]() { return CountSounds("MenuCommand") == 1; }, 2000));
        else
            EXPECT_EQ(0u, CountSounds("MenuCommand"));
        EXPECT_GE(CountSounds("MenuPopup"), 1u);
    }
}

// The Alt key that ends a sequence is the menu's, its release too: the
// receiver must not take it for a lone Alt and go into its menu mode (here
// the Alt that opened the menu was held while it opened and released inside
// it, which leaves the receiver waiting for a lone Alt's release).
TEST_F(PopupMenuTrackTest, TheAltThatEndsTheMenuDoesNotReachTheReceiver)
{
    SendKey(VK_MENU, false);
    Pump(40);
    CTestMenu* pMenu = BuildMenu();
    POINT pt = {0, 0};
    ::ClientToScreen(m_hWnd, &pt);
    ASSERT_TRUE(pMenu->TrackPopupMenu(0x44 | kNoCmdUI, pt.x + 10, pt.y + 10));
    s_hWndMenu = pMenu->GetSafeHwnd();
    WaitAnimationDone();
    SendKey(VK_MENU, true);
    Pump(40);
    ASSERT_FALSE(CExtPopupMenuWnd::GetSite().IsEmpty());
    Type({{VK_MENU, 0}});
    Pump(100);
    EXPECT_TRUE(CExtPopupMenuWnd::GetSite().IsEmpty());
    EXPECT_TRUE(s_delivered.empty()) << "first: " << (s_delivered.empty() ? 0 : s_delivered[0].nMsg) << " "
                                     << (s_delivered.empty() ? 0 : s_delivered[0].wParam);
    // Once the release has passed, nothing of the menu stays in the way.
    EXPECT_FALSE(CExtPopupMenuWnd::GetSite().IsHookInstalled());
}

// The hidden item chosen by its mnemonic counts one use and so is no longer
// rarely used.
TEST_F(PopupMenuTrackTest, DeliveredCommandCountsItsUse)
{
    ASSERT_TRUE(Open(0x44) != NULL);
    Type({{'G', 0}});
    ASSERT_TRUE(PumpUntil([]() { return !s_delivered.empty(); }, 2000));
    EXPECT_EQ(1u, g_CommandManagerHolder->GetCommand(kProfile, ID_GAMMA)->GetUsageCount());
}

TEST_F(PopupMenuTrackTest, MouseClickOnAnItemDeliversIt)
{
    CTestMenu* pMenu = Open(4);
    ASSERT_TRUE(pMenu != NULL);
    CRect rcItem = pMenu->GetItemRect(1);
    ::MapWindowPoints(pMenu->GetSafeHwnd(), NULL, (POINT*)&rcItem, 2);
    MoveMouseTo(rcItem.CenterPoint());
    Pump(50);
    EXPECT_EQ(1, pMenu->m_nCurIndex);
    SendMouseButton(MOUSEEVENTF_LEFTDOWN);
    Pump(30);
    SendMouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([]() { return !s_delivered.empty(); }, 2000));
    EXPECT_EQ((UINT)WM_COMMAND, s_delivered[0].nMsg);
    EXPECT_EQ((WPARAM)ID_BETA, s_delivered[0].wParam);
    EXPECT_FALSE(s_delivered[0].bMenuWindowAlive);
    EXPECT_TRUE(CExtPopupMenuWnd::GetSite().IsEmpty());
}

TEST_F(PopupMenuTrackTest, ClickOutsideEndsWithoutCommand)
{
    CTestMenu* pMenu = Open(4);
    ASSERT_TRUE(pMenu != NULL);
    RECT rcWnd;
    ::GetWindowRect(m_hWnd, &rcWnd);
    MoveMouseTo(POINT{rcWnd.right - 20, rcWnd.bottom - 20});
    Pump(30);
    SendMouseButton(MOUSEEVENTF_LEFTDOWN);
    Pump(30);
    SendMouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(PumpUntil([]() { return CExtPopupMenuWnd::GetSite().IsEmpty(); }, 2000));
    Pump(50);
    EXPECT_TRUE(s_delivered.empty());
    EXPECT_FALSE(::IsWindow(s_hWndMenu));
}

// The button held while the menu opens: its release over an item chooses
// nothing; the next click does.
TEST_F(PopupMenuTrackTest, ReleaseOfTheButtonHeldAtOpeningIsIgnoredOnce)
{
    POINT pt = {0, 0};
    ::ClientToScreen(m_hWnd, &pt);
    pt.x += 60;
    pt.y += 60;
    MoveMouseTo(pt);
    Pump(30);
    SendMouseButton(MOUSEEVENTF_RIGHTDOWN);
    Pump(30);
    ASSERT_TRUE(::GetAsyncKeyState(VK_RBUTTON) < 0);
    CTestMenu* pMenu = BuildMenu();
    // The first item lies under the cursor.
    ASSERT_TRUE(pMenu->TrackPopupMenu(kNoCmdUI, pt.x - 20, pt.y - 8));
    s_hWndMenu = pMenu->GetSafeHwnd();
    WaitAnimationDone();
    SendMouseButton(MOUSEEVENTF_RIGHTUP);
    Pump(60);
    EXPECT_FALSE(CExtPopupMenuWnd::GetSite().IsEmpty());
    EXPECT_TRUE(s_delivered.empty());
    EXPECT_EQ(0, pMenu->HitTest([&]() {
        POINT p = pt;
        ::ScreenToClient(pMenu->GetSafeHwnd(), &p);
        return p;
    }()));
    SendMouseButton(MOUSEEVENTF_LEFTDOWN);
    Pump(30);
    SendMouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([]() { return !s_delivered.empty(); }, 2000));
    EXPECT_EQ((WPARAM)ID_ALPHA, s_delivered[0].wParam);
}

TEST_F(PopupMenuTrackTest, CloseCarriesTheCursorPositionAndCountsNoUse)
{
    CMenu menu;
    menu.Attach(menutest::BuildMenu({{ID_ALPHA, "&Alpha"}, {SC_CLOSE, "&Close"}}));
    CTestMenu* pMenu = new CTestMenu;
    pMenu->CreatePopupMenu(m_hWnd);
    ASSERT_TRUE(pMenu->UpdateFromMenu(m_hWnd, &menu, false));
    POINT pt = {0, 0};
    ::ClientToScreen(m_hWnd, &pt);
    ASSERT_TRUE(pMenu->TrackPopupMenu(0x144 | kNoCmdUI, pt.x + 10, pt.y + 10));
    s_hWndMenu = pMenu->GetSafeHwnd();
    WaitAnimationDone();
    Type({{VK_DOWN, 0}, {VK_RETURN, 0}});
    ASSERT_TRUE(PumpUntil([]() { return !s_delivered.empty(); }, 2000));
    POINT ptCursor;
    ::GetCursorPos(&ptCursor);
    EXPECT_EQ((UINT)WM_SYSCOMMAND, s_delivered[0].nMsg);
    EXPECT_EQ((WPARAM)SC_CLOSE, s_delivered[0].wParam);
    EXPECT_EQ(MAKELPARAM((WORD)ptCursor.x, (WORD)ptCursor.y), s_delivered[0].lParam);
    EXPECT_FALSE(s_delivered[0].bMenuWindowAlive);
    EXPECT_EQ(0u, g_CommandManagerHolder->GetCommand(kProfile, SC_CLOSE)->GetUsageCount());
}

// Synchronous: the call returns the command when the sequence has ended,
// and with "do not deliver" nothing is posted.
TEST_F(PopupMenuTrackTest, SynchronousModeReturnsTheCommand)
{
    CTestMenu* pMenu = BuildMenu();
    POINT pt = {0, 0};
    ::ClientToScreen(m_hWnd, &pt);
    UINT nResult = 12345;
    CDeferredCall press([]() { PressKey(VK_RETURN); }, 150);
    // Should the key never arrive, the test fails instead of waiting forever.
    CDeferredCall guard([]() { CExtPopupMenuWnd::CancelMenuTracking(); }, 3000);
    ASSERT_TRUE(pMenu->TrackPopupMenu(0x2C4 | kNoCmdUI, pt.x + 10, pt.y + 10, NULL, NULL, NULL, &nResult));
    EXPECT_EQ((UINT)ID_ALPHA, nResult);
    EXPECT_TRUE(CExtPopupMenuWnd::GetSite().IsEmpty());
    PumpPending();
    EXPECT_TRUE(s_delivered.empty());
}

// A quit request taken by the menu's own loop ends it and reaches the
// outer loop.
TEST_F(PopupMenuTrackTest, QuitInsideTheSynchronousLoopReachesTheOuterLoop)
{
    const INT_PTR nMenusBefore = MenuCount();
    CTestMenu* pMenu = BuildMenu();
    UINT nResult = 12345;
    CDeferredCall quit([]() { ::PostQuitMessage(7); }, 100);
    ASSERT_TRUE(pMenu->TrackPopupMenu(0xC4 | kNoCmdUI, 200, 200, NULL, NULL, NULL, &nResult));
    EXPECT_EQ(0u, nResult);
    EXPECT_TRUE(CExtPopupMenuWnd::GetSite().IsEmpty());
    EXPECT_EQ(nMenusBefore, MenuCount());
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(7u, msg.wParam);
}

// A failed tracking leaves the menu with its caller and nothing else
// behind; a sequence left by Esc leaves nothing either.
class PrepareCancelReceiver
{
public:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        if (nMsg == CExtPopupMenuWnd::g_nMsgPrepareMenu && wParam != 0)
        {
            reinterpret_cast<CExtPopupMenuWnd::MsgPrepareMenuData_t*>(wParam)->m_nFlags |=
                CExtPopupMenuWnd::MsgPrepareMenuData_t::PMF_CANCEL;
            return 0;
        }
        return ::CallWindowProcA(s_pfnOld, hWnd, nMsg, wParam, lParam);
    }
    static WNDPROC s_pfnOld;
};
WNDPROC PrepareCancelReceiver::s_pfnOld = NULL;

TEST_F(PopupMenuTrackTest, FailuresLeaveTheMenuToItsCaller)
{
    const INT_PTR nMenus = MenuCount();
    const int nWindows = CountThreadWindows();
    CExtPopupMenuSite& site = CExtPopupMenuWnd::GetSite();
    {
        SCOPED_TRACE("receiver is not a window");
        CTestMenu* pMenu = BuildMenu();
        pMenu->m_hWndCmdReceiver = (HWND)(UINT_PTR)0x1234;
        EXPECT_FALSE(pMenu->TrackPopupMenu(4, 10, 10));
        delete pMenu;
    }
    {
        SCOPED_TRACE("preparation cancelled");
        CTestMenu* pMenu = BuildMenu();
        PrepareCancelReceiver::s_pfnOld =
            (WNDPROC)::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)&PrepareCancelReceiver::Proc);
        EXPECT_FALSE(pMenu->TrackPopupMenu(4, 10, 10));
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)PrepareCancelReceiver::s_pfnOld);
        EXPECT_TRUE(site.IsEmpty());
        EXPECT_FALSE(site.IsHookInstalled());
        delete pMenu;
    }
    {
        SCOPED_TRACE("a sub-menu is not tracked");
        CTestMenu* pMenu = BuildMenu();
        EXPECT_FALSE(pMenu->ItemGetPopup(4)->TrackPopupMenu(4, 10, 10));
        delete pMenu;
    }
    EXPECT_EQ(nMenus, MenuCount());
    EXPECT_EQ(nWindows, CountThreadWindows());
    EXPECT_TRUE(site.IsEmpty());
}

// Open, into the sub-menu, Esc twice: nothing of the sequence is left, and
// the same after the failure paths, which give the menu back to its caller.
TEST_F(PopupMenuTrackTest, OpenAndEscCyclesLeaveNothing)
{
    const INT_PTR nMenus = MenuCount();
    CExtPopupMenuSite& site = CExtPopupMenuWnd::GetSite();
    const auto cycle = [&]() {
        CTestMenu* pMenu = BuildMenu();
        if (!pMenu->TrackPopupMenu(0x44 | kNoCmdUI, 120, 120))
        {
            delete pMenu;
            return false;
        }
        pMenu->OnHookKeyDown(VK_DOWN);
        pMenu->OnHookKeyDown(VK_DOWN);
        pMenu->OnHookKeyDown(VK_RIGHT);
        CExtPopupMenuWnd::CMenuCodeScope scope;
        CExtPopupMenuWnd* pInner = pMenu->GetInnermostMenu();
        if (pInner == pMenu)
            return false; // the sub-menu did not open
        pInner->OnHookKeyDown(VK_ESCAPE);
        if (site.GetTopMenu() != pMenu || pMenu->GetInnermostMenu() != pMenu)
            return false;
        pMenu->OnHookKeyDown(VK_ESCAPE);
        return site.IsEmpty() && !site.IsHookInstalled();
    };
    EXPECT_TRUE(RunsWithoutWindowLeak(cycle, 100));
    EXPECT_TRUE(RunsWithoutGdiObjectGrowth(cycle, 100));
    PumpPending();
    EXPECT_EQ(nMenus, MenuCount());
    EXPECT_FALSE(site.IsHookInstalled());
}

// The failure paths of tracking, over and over: the caller deletes the menu
// each time and nothing else stays.
TEST_F(PopupMenuTrackTest, FailedTrackingCyclesLeaveNothing)
{
    const INT_PTR nMenus = MenuCount();
    CExtPopupMenuSite& site = CExtPopupMenuWnd::GetSite();
    PrepareCancelReceiver::s_pfnOld =
        (WNDPROC)::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)&PrepareCancelReceiver::Proc);
    const auto cycle = [&]() {
        bool bOk = true;
        {
            CTestMenu* pMenu = BuildMenu();
            bOk = !pMenu->TrackPopupMenu(0x44 | kNoCmdUI, 120, 120) && bOk; // preparation cancelled
            delete pMenu;
        }
        {
            CTestMenu* pMenu = BuildMenu();
            bOk = !pMenu->ItemGetPopup(4)->TrackPopupMenu(4, 10, 10) && bOk; // a sub-menu
            pMenu->m_hWndCmdReceiver = (HWND)(UINT_PTR)0x1234;               // not a window
            bOk = !pMenu->TrackPopupMenu(4, 10, 10) && bOk;
            delete pMenu;
        }
        return bOk && site.IsEmpty() && !site.IsHookInstalled();
    };
    EXPECT_TRUE(RunsWithoutWindowLeak(cycle, 100));
    EXPECT_TRUE(RunsWithoutGdiObjectGrowth(cycle, 100));
    ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)PrepareCancelReceiver::s_pfnOld);
    PumpPending();
    EXPECT_EQ(nMenus, MenuCount());
    EXPECT_FALSE(site.IsHookInstalled());
}
// --- preparation, ownership and what tracking clears away -------------------------

// A receiver of the preparation messages written to their protocol: the
// record in wParam, the menu in lParam and in the record.
class PrepareRecordReceiver
{
public:
    enum Mode
    {
        CANCEL_MENU,      // cancels through the record at the menu's preparation
        CANCEL_LEVEL,     // ... at the level's preparation
        INSERT_CHANGED,   // adds an item and says so
        INSERT_UNCHANGED  // adds an item and says nothing
    };
    static LRESULT CALLBACK Proc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        const bool bMenu = nMsg == CExtPopupMenuWnd::g_nMsgPrepareMenu;
        if (!bMenu && nMsg != CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel)
            return ::CallWindowProcA(s_pfnOld, hWnd, nMsg, wParam, lParam);
        auto* pData = reinterpret_cast<CExtPopupMenuWnd::MsgPrepareMenuData_t*>(wParam);
        if (pData == NULL || (LPARAM)pData->m_pPopup != lParam)
        {
            s_bRecordOk = false;
            return 0;
        }
        CExtPopupMenuWnd* pMenu = pData->m_pPopup;
        switch (s_mode)
        {
        case CANCEL_MENU:
            if (bMenu)
                pData->m_nFlags |= CExtPopupMenuWnd::MsgPrepareMenuData_t::PMF_CANCEL;
            break;
        case CANCEL_LEVEL:
            if (!bMenu)
                pData->m_nFlags |= CExtPopupMenuWnd::MsgPrepareMenuData_t::PMF_CANCEL;
            break;
        case INSERT_CHANGED:
        case INSERT_UNCHANGED:
            if (bMenu)
            {
                pMenu->ItemInsert(ID_EXTRA);
                if (s_mode == INSERT_CHANGED)
                    pData->m_nFlags |= CExtPopupMenuWnd::MsgPrepareMenuData_t::PMF_CHANGED;
            }
            break;
        }
        return 0;
    }
    static WNDPROC s_pfnOld;
    static Mode s_mode;
    static bool s_bRecordOk;
};
WNDPROC PrepareRecordReceiver::s_pfnOld = NULL;
PrepareRecordReceiver::Mode PrepareRecordReceiver::s_mode = PrepareRecordReceiver::CANCEL_MENU;
bool PrepareRecordReceiver::s_bRecordOk = true;

// The receiver has no command handlers, so the command-UI update disables
// every command: an item added during the preparation is disabled only when
// the handler reported the change.
TEST_F(PopupMenuTrackTest, PreparationRecordCancelsAndReportsChanges)
{
    struct Case
    {
        const char* lpszName;
        PrepareRecordReceiver::Mode mode;
        bool bShown;
        bool bAddedEnabled;
    };
    const Case cases[] = {
        {"cancel at the menu", PrepareRecordReceiver::CANCEL_MENU, false, false},
        {"cancel at the level", PrepareRecordReceiver::CANCEL_LEVEL, false, false},
        {"changed", PrepareRecordReceiver::INSERT_CHANGED, true, false},
        {"not reported", PrepareRecordReceiver::INSERT_UNCHANGED, true, true},
    };
    PrepareRecordReceiver::s_pfnOld =
        (WNDPROC)::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)&PrepareRecordReceiver::Proc);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lpszName);
        PrepareRecordReceiver::s_mode = c.mode;
        PrepareRecordReceiver::s_bRecordOk = true;
        CTestMenu* pMenu = BuildMenu();
        const INT_PTR nItems = pMenu->ItemGetCount();
        const bool bShown = pMenu->TrackPopupMenu(4, 120, 120);
        EXPECT_TRUE(PrepareRecordReceiver::s_bRecordOk);
        EXPECT_EQ(c.bShown, bShown);
        if (!bShown)
        {
            EXPECT_TRUE(CExtPopupMenuWnd::GetSite().IsEmpty());
            delete pMenu;
            continue;
        }
        ASSERT_EQ(nItems + 1, pMenu->ItemGetCount());
        EXPECT_EQ(c.bAddedEnabled, pMenu->ItemGetInfo(nItems).IsEnabled());
        CExtPopupMenuWnd::CancelMenuTracking();
    }
    ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)PrepareRecordReceiver::s_pfnOld);
}

// Destroying the owner ends the sequence before the owner goes: nothing of
// the menu stays, and the owner hears nothing once it is being destroyed.
class DestroyWatchReceiver
{
public:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        if (nMsg == WM_DESTROY)
            s_bDestroying = true;
        else if (s_bDestroying && nMsg == 0x0362)
            s_bLateMessage = true;
        return ::CallWindowProcA(s_pfnOld, hWnd, nMsg, wParam, lParam);
    }
    static WNDPROC s_pfnOld;
    static bool s_bDestroying, s_bLateMessage;
};
WNDPROC DestroyWatchReceiver::s_pfnOld = NULL;
bool DestroyWatchReceiver::s_bDestroying = false;
bool DestroyWatchReceiver::s_bLateMessage = false;

TEST_F(PopupMenuTrackTest, DestroyingTheOwnerEndsTheSequenceAtOnce)
{
    const INT_PTR nMenus = MenuCount();
    CExtPopupMenuSite& site = CExtPopupMenuWnd::GetSite();
    CTestMenu* pMenu = Open(0x44);
    ASSERT_TRUE(pMenu != NULL);
    {
        CExtPopupMenuWnd::CMenuCodeScope scope;
        pMenu->OnHookKeyDown(VK_DOWN);
        pMenu->OnHookKeyDown(VK_DOWN);
        pMenu->OnHookKeyDown(VK_RIGHT); // the sub-menu is open too
    }
    ASSERT_NE(pMenu, pMenu->GetInnermostMenu());
    const HWND hWndMenu = pMenu->GetSafeHwnd();
    const HWND hWndSub = pMenu->GetInnermostMenu()->GetSafeHwnd();
    DestroyWatchReceiver::s_bDestroying = false;
    DestroyWatchReceiver::s_bLateMessage = false;
    DestroyWatchReceiver::s_pfnOld =
        (WNDPROC)::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)&DestroyWatchReceiver::Proc);
    ::DestroyWindow(m_hWnd);
    // At once, without a message pumped.
    EXPECT_TRUE(site.IsEmpty());
    EXPECT_FALSE(site.IsHookInstalled());
    EXPECT_FALSE(DestroyWatchReceiver::s_bLateMessage);
    EXPECT_EQ(nMenus, MenuCount());
    EXPECT_FALSE(::IsWindow(hWndMenu));
    EXPECT_FALSE(::IsWindow(hWndSub));
    m_hWnd = NULL;
}

// Without TMF_SYNCHRONOUS the result pointer is kept until the sequence
// ends: the chosen command, or 0 when dismissed.
TEST_F(PopupMenuTrackTest, NonSynchronousTrackingStoresTheResult)
{
    const struct
    {
        UINT nVK;
        UINT nResult;
    } cases[] = {{VK_RETURN, ID_ALPHA}, {VK_ESCAPE, 0}};
    for (const auto& c : cases)
    {
        UINT nResult = 12345;
        CTestMenu* pMenu = BuildMenu();
        ASSERT_TRUE(pMenu->TrackPopupMenu(0x244 | kNoCmdUI, 120, 120, NULL, NULL, NULL, &nResult));
        EXPECT_EQ(0u, nResult);
        {
            CExtPopupMenuWnd::CMenuCodeScope scope;
            pMenu->OnHookKeyDown(c.nVK);
        }
        EXPECT_TRUE(CExtPopupMenuWnd::GetSite().IsEmpty());
        EXPECT_EQ(c.nResult, nResult);
    }
}

// A sub-menu of a sub-menu keeps the side its parent went to: right of it
// when the parent opened to the right, left of it when the parent had to go
// left (near the right edge of the work area), even where the right side
// would have room over the top menu.
TEST_F(PopupMenuTrackTest, DeeperSubMenusKeepTheSideTheirParentWentTo)
{
    RECT rcWork;
    ASSERT_TRUE(::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0));
    CMenu menu;
    menu.Attach(menutest::BuildMenu(
        {{ID_ALPHA, "&Alpha, an item wide enough to leave room for a narrow menu"},
         {-1, "&Sub", {{ID_SUB_ONE, "S&ub one"}, {-1, "&Deep", {{ID_SUB_TWO, "D"}}}}}}));
    const struct
    {
        const char* lpszName;
        bool bNearRightEdge;
        bool bRightToLeft; // tracked below a point, in the middle of the area
        bool bSubGoesLeft;
        bool bDeepGoesLeft;
    } cases[] = {{"room on the right", false, false, false, false},
                 {"at the right edge", true, false, true, true},
                 {"right to left", false, true, true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lpszName);
        CTestMenu* pMenu = new CTestMenu;
        pMenu->m_bRightToLeft = c.bRightToLeft;
        pMenu->CreatePopupMenu(m_hWnd);
        ASSERT_TRUE(pMenu->UpdateFromMenu(m_hWnd, &menu, false, true, true));
        const int cxMenu = pMenu->CalcMenuWindowSize().cx;
        int x = c.bNearRightEdge ? rcWork.right - cxMenu - 2 : rcWork.left + 20;
        if (c.bRightToLeft)
            x = (rcWork.left + rcWork.right) / 2;
        ASSERT_TRUE(pMenu->TrackPopupMenu(0x100 | kNoCmdUI | (c.bRightToLeft ? 4u : 0u), x, rcWork.top + 40));
        CExtPopupMenuWnd::CMenuCodeScope scope;
        ASSERT_TRUE(pMenu->OpenSubMenu(1, true));
        CExtPopupMenuWnd* pSub = pMenu->ItemGetPopup(1);
        ASSERT_TRUE(pSub->OpenSubMenu(1, true));
        CExtPopupMenuWnd* pDeep = pSub->ItemGetPopup(1);
        RECT rcTop, rcSub, rcDeep;
        ::GetWindowRect(pMenu->GetSafeHwnd(), &rcTop);
        ::GetWindowRect(pSub->GetSafeHwnd(), &rcSub);
        ::GetWindowRect(pDeep->GetSafeHwnd(), &rcDeep);
        EXPECT_EQ(c.bSubGoesLeft, rcSub.left < rcTop.left) << "the sub-menu's own side";
        EXPECT_EQ(c.bDeepGoesLeft, rcDeep.left < rcSub.left);
        EXPECT_EQ(c.bDeepGoesLeft, rcDeep.right <= rcSub.left + pSub->GetShadowSize() + 1);
        pMenu->EndSequence(0);
    }
}

// Before a menu opens, a combo box's open list closes, and what was still
// posted to a free-standing menu that goes is not dispatched later.
TEST_F(PopupMenuTrackTest, TrackingClearsWhatStandsInItsWay)
{
    const HWND hWndCombo = ::CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST,
                                             10, 10, 150, 200, m_hWnd, NULL, ::GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(hWndCombo != NULL);
    for (const char* psz : {"one", "two", "three"})
        ::SendMessageA(hWndCombo, CB_ADDSTRING, 0, (LPARAM)psz);
    ::SetFocus(hWndCombo);
    ::SendMessageA(hWndCombo, CB_SHOWDROPDOWN, TRUE, 0);
    PumpPending();
    ASSERT_NE(0, ::SendMessageA(hWndCombo, CB_GETDROPPEDSTATE, 0, 0));
    // A free-standing menu with a message still queued for it.
    CTestMenu* pFree = BuildMenu();
    ASSERT_TRUE(pFree->TrackPopupMenu(CExtPopupMenuWnd::TMF_OUTSIDE_SITE | kNoCmdUI, 300, 300));
    const UINT nMsgQueued = ::RegisterWindowMessageA("quarvel-tests-queued-for-a-menu");
    ::PostMessageA(pFree->GetSafeHwnd(), nMsgQueued, 0, 0);
    CTestMenu* pMenu = BuildMenu();
    ASSERT_TRUE(pMenu->TrackPopupMenu(4 | kNoCmdUI, 120, 120));
    EXPECT_EQ(0, ::SendMessageA(hWndCombo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(NULL, pFree->GetSafeHwnd());
    MSG msg;
    EXPECT_FALSE(::PeekMessageA(&msg, NULL, nMsgQueued, nMsgQueued, PM_REMOVE));
    CExtPopupMenuWnd::CancelMenuTracking();
    delete pFree; // outside the site: its caller's
    ::DestroyWindow(hWndCombo);
}
} // namespace
