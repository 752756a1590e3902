// A menu's receiver runs foreign code inside every notification the menu
// sends. Here a receiver does every hostile thing it can inside each of
// them - cancels tracking, deletes the menu it was given, destroys itself or
// the window above it, opens another menu synchronously, answers nonsense -
// and the table checks that nothing crashes (freed memory is poisoned in the
// test programs), every menu is deleted exactly once under the ownership
// rule, no window or GDI object is left over, and the window above the
// receiver stays enabled and keeps its focus.
//
// The table runs in a child process, so that a crash is reported as the
// failure of one test instead of ending the whole program.
#include "MenuTestSupport.h"
#include "ChildProcess.h"
#include "GdiLeak.h"
#include "HandleCount.h"
#include "Input.h"
#include "WndTestUtil.h"
#include "Pump.h"
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace menutest;

const char kHostileProfile[] = "quarvel-hostile-receiver";
enum
{
    ID_ALPHA = 301,
    ID_BETA = 302,
    ID_SUB_ONE = 311,
    ID_DEEP_ONE = 321
};
const UINT kMsgTrigger = WM_APP + 7; // wParam: what the menu is made to do
const UINT kWmCancelMode = WM_CANCELMODE;
const UINT kWmSetMessageString = 0x0362;
const UINT kWmCommand = WM_COMMAND;

// Every menu object of the tests, so that each one is seen deleted once.
class CCountingMenu : public CExtPopupMenuWnd
{
public:
    CCountingMenu() { s_live.insert(this); }
    ~CCountingMenu() override
    {
        if (s_live.erase(this) == 0)
            ++s_nBadDeletes;
    }
    static bool IsLive(const void* p) { return s_live.count((CCountingMenu*)p) != 0; }
    static std::set<CCountingMenu*> s_live;
    static int s_nBadDeletes;
};
std::set<CCountingMenu*> CCountingMenu::s_live;
int CCountingMenu::s_nBadDeletes = 0;

// What the receiver makes the open sequence do (posted to itself).
enum Trigger
{
    T_NONE,
    T_OPEN_SUB,
    T_EXPAND,
    T_CHOOSE,
    T_PAINT,
    T_END
};

// How a notification reaches the receiver.
enum Notif
{
    N_MESSAGE,     // a window message
    N_PREPARE_TOP, // a preparation message for the top-level menu
    N_PREPARE_SUB, // a preparation message for a sub-menu
    N_CMD_UI       // the command-UI update of an item
};

enum Action
{
    A_CANCEL,
    A_DELETE_MENU,
    A_DESTROY_RECEIVER,
    A_DESTROY_OWNER,
    A_OPEN_OTHER,
    A_ODD_ANSWER,
    A_COUNT
};
const char* const kActionNames[A_COUNT] = {"cancel tracking",     "delete the menu given", "destroy the receiver",
                                           "destroy the owner",   "open another menu",     "odd answers"};

struct Row
{
    const char* pszName;
    Notif notif;
    const UINT* pnMsg;
    DWORD dwTrackFlags;
    Trigger trigger;
};

// Each notification a menu sends. A new notification is one more line: the
// message, the flags that make the menu send it, and what provokes it.
const Row kRows[] = {
    {"prepare menu", N_PREPARE_TOP, &CExtPopupMenuWnd::g_nMsgPrepareMenu, 0, T_NONE},
    {"prepare top level", N_PREPARE_TOP, &CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel, 0, T_NONE},
    {"prepare sub-menu level", N_PREPARE_SUB, &CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel, 0, T_OPEN_SUB},
    {"command-UI update", N_CMD_UI, NULL, 0, T_NONE},
    {"capture taken away", N_MESSAGE, &kWmCancelMode, 0, T_NONE},
    {"expanded", N_MESSAGE, &CExtPopupMenuWnd::g_nMsgNotifyMenuExpanded, 0, T_EXPAND},
    {"closed (idle prompt)", N_MESSAGE, &kWmSetMessageString, 0, T_END},
    {"command delivered", N_MESSAGE, &kWmCommand, 0, T_CHOOSE},
    {"draw background", N_MESSAGE, &CExtPopupMenuWnd::g_nMsgPopupDrawBackground, CExtPopupMenuWnd::TMF_OWNER_DRAW,
     T_PAINT},
    // Opened expanded: the test profile's commands are all rarely used.
    {"draw item", N_MESSAGE, &CExtPopupMenuWnd::g_nMsgPopupDrawItem,
     CExtPopupMenuWnd::TMF_OWNER_DRAW | CExtPopupMenuWnd::TMF_OPEN_EXPANDED, T_PAINT},
};

HMENU stat_BuildSource()
{
    return menutest::BuildMenu({{ID_ALPHA, "&Alpha"},
                                {ID_BETA, "&Beta"},
                                {-1, "&Sub", {{ID_SUB_ONE, "Sub &one"}, {-1, "&Deep", {{ID_DEEP_ONE, "Deep o&ne"}}}}}});
}

// The receiver: a child of the owner window, bound to the test profile.
class CHostileReceiver : public CWnd
{
public:
    const Row* m_pRow = NULL;
    Action m_action = A_CANCEL;
    bool m_bArmed = false; // acts once, at the first matching notification
    bool m_bFired = false;
    HWND m_hWndOwner = NULL;

    CCountingMenu* Build()
    {
        CMenu menu;
        menu.Attach(stat_BuildSource());
        CCountingMenu* pMenu = new CCountingMenu;
        if (!pMenu->CreatePopupMenu(m_hWnd) || !pMenu->UpdateFromMenu(m_hWnd, &menu, false))
        {
            delete pMenu;
            return NULL;
        }
        return pMenu;
    }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nID >= ID_ALPHA && nID <= ID_DEEP_ONE)
        {
            if (nCode == (int)CN_UPDATE_COMMAND_UI && pExtra != NULL)
            {
                CCmdUI* pCmdUI = static_cast<CCmdUI*>(pExtra);
                pCmdUI->Enable(TRUE);
                if (m_pRow != NULL && m_pRow->notif == N_CMD_UI)
                {
                    auto* pMenuCmdUI = dynamic_cast<CExtPopupMenuWnd::CExtPopupMenuCmdUI*>(pCmdUI);
                    Act(pMenuCmdUI != NULL ? pMenuCmdUI->m_pMenu : NULL, NULL, pCmdUI);
                }
                return TRUE;
            }
            if (nCode == (int)CN_COMMAND)
                return TRUE;
        }
        return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu && wParam != 0)
        {
            // Sub-menus are counted too.
            reinterpret_cast<CExtPopupMenuWnd::INSTANTIATEPOPUPMENUDATA*>(wParam)->m_pResult = new CCountingMenu;
            return 0;
        }
        if (message == kMsgTrigger)
        {
            RunTrigger((Trigger)wParam);
            return 0;
        }
        if (m_pRow != NULL && m_pRow->pnMsg != NULL && message == *m_pRow->pnMsg)
        {
            CExtPopupMenuWnd* pGiven = NULL;
            CExtPopupMenuWnd::MsgPrepareMenuData_t* pData = NULL;
            if (m_pRow->notif == N_PREPARE_TOP || m_pRow->notif == N_PREPARE_SUB)
            {
                pGiven = reinterpret_cast<CExtPopupMenuWnd*>(lParam);
                pData = reinterpret_cast<CExtPopupMenuWnd::MsgPrepareMenuData_t*>(wParam);
                const bool bSub = pGiven != NULL && pGiven->m_pWndParentMenu != NULL;
                if (bSub != (m_pRow->notif == N_PREPARE_SUB))
                    return 0;
            }
            const LRESULT lAnswer = Act(pGiven, pData, NULL);
            if (m_action == A_ODD_ANSWER || m_action == A_CANCEL)
                return lAnswer;
            if (message == kWmCancelMode)
                return CWnd::WindowProc(message, wParam, lParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

    void RunTrigger(Trigger trigger)
    {
        CExtPopupMenuWnd* pTop = CExtPopupMenuWnd::GetSite().GetTopMenu();
        if (pTop == NULL || pTop->GetSafeHwnd() == NULL)
            return;
        // As the hooks run menu code.
        CExtPopupMenuWnd::CMenuCodeScope scope;
        switch (trigger)
        {
        case T_OPEN_SUB:
            pTop->OpenSubMenu(2, true);
            break;
        case T_EXPAND:
            pTop->ExpandInPlace(false);
            break;
        case T_CHOOSE:
            pTop->SetCurIndex(0);
            pTop->OnHookKeyDown(VK_RETURN);
            break;
        case T_PAINT:
            ::RedrawWindow(pTop->GetSafeHwnd(), NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
            break;
        case T_END:
            pTop->GetInnermostMenu()->EndSequence(0);
            break;
        default:
            break;
        }
    }

    LRESULT Act(CExtPopupMenuWnd* pGiven, CExtPopupMenuWnd::MsgPrepareMenuData_t* pData, CCmdUI* pCmdUI)
    {
        if (!m_bArmed)
            return 0;
        m_bArmed = false;
        m_bFired = true;
        switch (m_action)
        {
        case A_CANCEL:
            // The preparation is refused as well, through the record and by
            // the answer handlers of old gave.
            CExtPopupMenuWnd::CancelMenuTracking();
            if (pData != NULL)
                pData->m_nFlags |= CExtPopupMenuWnd::MsgPrepareMenuData_t::PMF_CANCEL;
            return 1;
        case A_DELETE_MENU:
        {
            CExtPopupMenuWnd* pMenu = pGiven != NULL ? pGiven : CExtPopupMenuWnd::GetSite().GetTopMenu();
            if (pMenu != NULL)
                delete pMenu;
            break;
        }
        case A_DESTROY_RECEIVER:
            ::DestroyWindow(m_hWnd);
            break;
        case A_DESTROY_OWNER:
            ::DestroyWindow(m_hWndOwner);
            break;
        case A_OPEN_OTHER:
        {
            CCountingMenu* pOther = Build();
            if (pOther == NULL)
                break;
            // Ended by the posted trigger, or by the watchdog timer.
            ::PostMessageA(m_hWnd, kMsgTrigger, T_END, 0);
            const bool bTracked =
                pOther->TrackPopupMenu(CExtPopupMenuWnd::TMF_SYNCHRONOUS | CExtPopupMenuWnd::TMF_NO_ANIMATION, 150, 150);
            if (!bTracked && CCountingMenu::IsLive(pOther))
                delete pOther;
            break;
        }
        case A_ODD_ANSWER:
            if (pData != NULL)
            {
                pData->m_nFlags = 0xFC; // every bit but "changed" and "cancel"
                pData->m_pPopup = NULL;
            }
            if (pCmdUI != NULL)
            {
                pCmdUI->SetCheck(7);
                pCmdUI->SetRadio(TRUE);
                pCmdUI->SetText(NULL);
                pCmdUI->SetText("\t\t&");
            }
            return (LRESULT)-7;
        default:
            break;
        }
        return 0;
    }
};

// Ends whatever menu is still open when the posted triggers went astray (a
// nested menu took them), so that a synchronous loop always returns.
void CALLBACK stat_Watchdog(HWND, UINT, UINT_PTR, DWORD)
{
    CExtPopupMenuWnd::CancelMenuTracking();
}

class HostileReceiverChild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_nOldAnimation = CExtPopupMenuWnd::g_nMenuAnimationType;
        CExtPopupMenuWnd::g_nMenuAnimationType = 0;
        MoveMouseTo(POINT{::GetSystemMetrics(SM_CXSCREEN) - 5, ::GetSystemMetrics(SM_CYSCREEN) - 5});
        m_nWatchdog = ::SetTimer(NULL, 0, 500, &stat_Watchdog);
    }
    void TearDown() override
    {
        ::KillTimer(NULL, m_nWatchdog);
        CExtPopupMenuWnd::g_nMenuAnimationType = m_nOldAnimation;
    }

    // One cell of the table; bSync tracks the menu synchronously. Answers
    // whether the process holds more GDI objects afterwards than before; a
    // cell that does is run again by the table, and must not grow again (a
    // cache that the cell happened to fill first settles once, a leak grows
    // every time).
    bool RunCell(const Row& row, Action action, bool bSync, bool bCheckGdi = false)
    {
        bool bGrew = false;
        RunCellChecked(row, action, bSync, bCheckGdi, bGrew);
        return bGrew;
    }

    void RunCellChecked(const Row& row, Action action, bool bSync, bool bCheckGdi, bool& bGrew)
    {
        const int nWindowsBefore = CountThreadWindows();
        const int nGdiBefore = CountGdiObjects();
        const int nBadDeletesBefore = CCountingMenu::s_nBadDeletes;

        CWnd* pOwner = new CWnd;
        ASSERT_TRUE(CreateTestPopup(*pOwner, "Hostile owner", 400, 300));
        const HWND hWndOwner = pOwner->GetSafeHwnd();
        ::SetWindowPos(hWndOwner, NULL, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        CHostileReceiver* pReceiver = new CHostileReceiver;
        ASSERT_TRUE(pReceiver->CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10,
                                        200, 100, hWndOwner, NULL));
        const HWND hWndReceiver = pReceiver->GetSafeHwnd();
        pReceiver->m_hWndOwner = hWndOwner;
        ASSERT_TRUE(g_CommandManagerHolder->AddProfile(kHostileProfile, hWndReceiver));
        ASSERT_TRUE(MakeActive(hWndOwner, hWndReceiver));

        CCountingMenu* pMenu = pReceiver->Build();
        ASSERT_TRUE(pMenu != NULL);
        pReceiver->m_pRow = &row;
        pReceiver->m_action = action;
        pReceiver->m_bArmed = true;
        if (row.pnMsg == &kWmCancelMode)
            ::SetCapture(hWndReceiver);

        const UINT nFlags = row.dwTrackFlags | 4 | (bSync ? CExtPopupMenuWnd::TMF_SYNCHRONOUS : 0u);
        if (bSync)
        {
            if (row.trigger != T_NONE)
                ::PostMessageA(hWndReceiver, kMsgTrigger, row.trigger, 0);
            ::PostMessageA(hWndReceiver, kMsgTrigger, T_END, 0);
        }
        const bool bTracked = pMenu->TrackPopupMenu(nFlags, 100, 100);
        if (!bSync && ::IsWindow(hWndReceiver))
        {
            if (row.trigger != T_NONE)
                ::PostMessageA(hWndReceiver, kMsgTrigger, row.trigger, 0);
            ::PostMessageA(hWndReceiver, kMsgTrigger, T_END, 0);
        }
        PumpUntil([] { return CExtPopupMenuWnd::GetSite().IsEmpty(); }, 3000);
        PumpPending();
        CExtPopupMenuWnd::CancelMenuTracking();
        PumpPending();
        // A showing that the preparation or the command-UI update cancelled,
        // or took the receiver from, or replaced by another menu, answers
        // false; the menu is shown (or gone from the caller) otherwise.
        if (row.notif == N_PREPARE_TOP || row.notif == N_CMD_UI)
            EXPECT_EQ(action == A_DELETE_MENU || action == A_ODD_ANSWER, bTracked);
        // The ownership rule, as a caller follows it.
        if (!bTracked)
        {
            if (CCountingMenu::IsLive(pMenu))
                delete pMenu;
            else
                ADD_FAILURE() << "tracking answered false for a menu that was deleted: its caller deletes it again";
        }
        EXPECT_TRUE(pReceiver->m_bFired) << "the notification never came";
        EXPECT_TRUE(CCountingMenu::s_live.empty()) << CCountingMenu::s_live.size() << " menu objects left over";
        EXPECT_EQ(nBadDeletesBefore, CCountingMenu::s_nBadDeletes);
        EXPECT_TRUE(CExtPopupMenuWnd::GetSite().IsEmpty());
        EXPECT_FALSE(CExtPopupMenuWnd::GetSite().IsHookInstalled());
        if (::IsWindow(hWndOwner))
        {
            EXPECT_TRUE(::IsWindowEnabled(hWndOwner));
            if (::IsWindow(hWndReceiver))
                EXPECT_EQ(hWndReceiver, ::GetFocus());
        }
        for (CCountingMenu* p : std::vector<CCountingMenu*>(CCountingMenu::s_live.begin(), CCountingMenu::s_live.end()))
            delete p;
        g_CommandManagerHolder->DeleteProfile(kHostileProfile, true);
        if (::IsWindow(hWndOwner))
            ::DestroyWindow(hWndOwner);
        delete pReceiver;
        delete pOwner;
        PumpPending();
        EXPECT_EQ(nWindowsBefore, CountThreadWindows()) << "windows left over";
        bGrew = CountGdiObjects() > nGdiBefore;
        if (bCheckGdi)
            EXPECT_FALSE(bGrew) << "GDI objects left over: " << CountGdiObjects() << " against " << nGdiBefore;
    }

    int m_nOldAnimation = 0;
    UINT_PTR m_nWatchdog = 0;
};

// Where the child notes each cell before running it, so that the parent can
// name the cell that crashed.
std::string stat_ProgressFile()
{
    char szDir[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, szDir);
    return std::string(szDir) + "quarvel-hostile-receiver-cells.txt";
}

LONG WINAPI stat_EndOnCrash(EXCEPTION_POINTERS*)
{
    ::TerminateProcess(::GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Run only in the child process started below.
TEST_F(HostileReceiverChild, DISABLED_Table)
{
    // A crash ends the child at once instead of waiting in an error dialog.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    ::SetUnhandledExceptionFilter(&stat_EndOnCrash);
    FILE* pProgress = std::fopen(stat_ProgressFile().c_str(), "w");
    // What the first showings make once and keep is no leak.
    for (const Row& row : kRows)
        RunCell(row, A_ODD_ANSWER, false);
    for (const Row& row : kRows)
        for (int nAction = 0; nAction < A_COUNT; ++nAction)
            for (bool bSync : {false, true})
            {
                const std::string strCell =
                    std::string(row.pszName) + " x " + kActionNames[nAction] + (bSync ? " (synchronous)" : "");
                // Noted first, so that a crash shows where it happened.
                if (pProgress != NULL)
                {
                    std::fprintf(pProgress, "%s\n", strCell.c_str());
                    std::fflush(pProgress);
                }
                SCOPED_TRACE(strCell);
                if (RunCell(row, (Action)nAction, bSync))
                    RunCell(row, (Action)nAction, bSync, true);
            }
    if (pProgress != NULL)
        std::fclose(pProgress);
}


TEST(HostileReceiver, EveryNotificationAgainstEveryHostileAction)
{
    const std::string strProgress = stat_ProgressFile();
    ::DeleteFileA(strProgress.c_str());
    const DWORD dwExit = RunChildTests("HostileReceiverChild.DISABLED_Table", 60000);
    std::string strLast;
    if (FILE* p = std::fopen(strProgress.c_str(), "r"))
    {
        char sz[256];
        while (std::fgets(sz, sizeof(sz), p) != NULL)
            strLast = sz;
        std::fclose(p);
    }
    ::DeleteFileA(strProgress.c_str());
    EXPECT_EQ(0u, dwExit) << "the table failed (1), crashed (3) or hung (99) in the child process; last cell: "
                          << strLast;
}
} // namespace
