// Foreign code inside the tab strip's and the container's notifications: a
// receiver that, while it hears of an insertion, a removal, a move, a
// selection change (before and after), a close-glyph click or the context
// menu, deletes the strip, destroys the parent, removes or moves the items or
// runs a kit menu of its own. Every pair must leave the program running and
// nothing behind. A fault here is usually a crash, so the table runs in a
// child process and the parent test reports its exit code.
#include "TabTestSupport.h"
#include "GdiLeak.h"
#include "WndTestUtil.h"
#include "menus/PopupMenuWnd.h"
#include <cstdio>
#include <functional>

using namespace tabtest;

namespace
{
enum e_note_t
{
    NOTE_INSERTED,
    NOTE_REMOVING,
    NOTE_MOVED,
    NOTE_SELECTION_CHANGING,
    NOTE_SELECTION_CHANGED,
    NOTE_CLOSE_CLICKED,
    NOTE_CONTEXT_MENU,
};

const char* const g_pszNotes[] = {"item inserted",       "items removing",     "item moved",  "selection changing",
                                  "selection changed",   "close glyph clicked", "context menu"};

int g_nKitMenusShown = 0;

// Runs a kit popup menu of its own, synchronously, for hOwner; a timer ends
// it. The menu is deleted here only when tracking refused it.
void RunKitMenu(HWND hOwner)
{
    if (!::IsWindow(hOwner))
        return;
    CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
    if (!pMenu->CreatePopupMenu(hOwner))
    {
        delete pMenu;
        return;
    }
    pMenu->ItemInsert(40100, -1, "Hostile");
    // Ended by a timer that tries again until it takes: one that fired while
    // the menu was still being shown would leave the sequence open for good.
    const UINT_PTR nEnd =
        ::SetTimer(NULL, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) { CExtPopupMenuWnd::CancelMenuTracking(); });
    POINT pt;
    ::GetCursorPos(&pt);
    if (pMenu->TrackPopupMenu(CExtPopupMenuWnd::TMF_SYNCHRONOUS, pt.x + 40, pt.y + 40))
        ++g_nKitMenusShown;
    else
        delete pMenu;
    ::KillTimer(NULL, nEnd);
}

// The receiver's part, mixed into a strip class: when the chosen
// notification arrives for the first time, the action runs (after the
// strip's own handling, which it may undo).
template <class TBase>
class CHostileTabT : public TBase
{
public:
    ~CHostileTabT() override
    {
        if (m_pbAlive != NULL)
            *m_pbAlive = false;
    }
    int m_nWhen = -1;
    std::function<void()> m_fnAction;
    bool* m_pbAlive = NULL;

    // Runs the action once; the strip may be gone afterwards.
    void Fire(int nNote)
    {
        if (nNote != m_nWhen || !m_fnAction)
            return;
        std::function<void()> fn;
        fn.swap(m_fnAction);
        fn();
    }
    void OnItemInserted(int nIndex, CExtTabWnd::TAB_ITEM_INFO* pItem) override
    {
        TBase::OnItemInserted(nIndex, pItem);
        Fire(NOTE_INSERTED);
    }
    void OnItemsRemoving(int nIndex, int nCount, bool bBefore) override
    {
        TBase::OnItemsRemoving(nIndex, nCount, bBefore);
        if (bBefore)
            Fire(NOTE_REMOVING);
    }
    void OnItemMoved(int nFrom, int nTo) override
    {
        TBase::OnItemMoved(nFrom, nTo);
        Fire(NOTE_MOVED);
    }
    bool OnSelectionChange(int nOld, int nNew, bool bBefore) override
    {
        const bool bResult = TBase::OnSelectionChange(nOld, nNew, bBefore);
        if (bResult)
            Fire(bBefore ? NOTE_SELECTION_CHANGING : NOTE_SELECTION_CHANGED);
        return bResult;
    }
    void OnItemCloseClicked(int nIndex) override
    {
        TBase::OnItemCloseClicked(nIndex);
        Fire(NOTE_CLOSE_CLICKED);
    }
};

using CHostileTab = CHostileTabT<CExtTabWnd>;
using CHostileContainerTab = CHostileTabT<CExtTWPC<CExtTabWnd>>;

// A container whose strip is hostile and which, as the strip's parent, is
// asked to fill the strip's context menu.
class CHostileContainer : public CExtTabPageContainerWnd
{
public:
    CHostileContainerTab* m_pMade = NULL;
    bool* m_pbStripAlive = NULL;
    CExtTabWnd* OnCreateTabWndObject() override
    {
        m_pMade = new CHostileContainerTab;
        m_pMade->m_pbAlive = m_pbStripAlive;
        return m_pMade;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        static const UINT nMsg = ::RegisterWindowMessageA("CExtControlBar::g_nMsgConstructPopupMenu");
        if (message == nMsg)
        {
            POPUP_MENU_EVENT_DATA* p = (POPUP_MENU_EVENT_DATA*)wParam;
            if (p->m_bFirstPass)
            {
                p->m_pPopupMenuWnd->ItemInsert(40001, -1, "&Close tab");
                // The strip asked: its receiver's part runs here.
                CHostileContainerTab* pTab = dynamic_cast<CHostileContainerTab*>(p->m_pWndEventSrc);
                if (pTab != NULL)
                    pTab->Fire(NOTE_CONTEXT_MENU);
            }
            return 1;
        }
        return CExtTabPageContainerWnd::WindowProc(message, wParam, lParam);
    }
};

// What a case leaves behind, compared with what there was before it.
struct FOOTPRINT
{
    long nItems;
    INT_PTR nMenus;
    int nWindows;
    static FOOTPRINT Now()
    {
        return {CExtTabWnd::TAB_ITEM_INFO::stat_GetLiveCount(), CExtPopupMenuWnd::GetAllMenus().GetCount(),
                CountThreadWindows()};
    }
};

void ExpectSameFootprint(const FOOTPRINT& before)
{
    const FOOTPRINT after = FOOTPRINT::Now();
    EXPECT_EQ(after.nItems, before.nItems) << "tab items left";
    EXPECT_EQ(after.nMenus, before.nMenus) << "menus left";
    EXPECT_EQ(after.nWindows, before.nWindows) << "top-level windows left";
    EXPECT_FALSE(CExtPopupMenuWnd::IsMenuTracking());
}

enum e_action_t
{
    ACT_DELETE_STRIP,
    ACT_DESTROY_PARENT,
    ACT_REMOVE_ITEMS,
    ACT_MOVE_ITEMS,
    ACT_KIT_MENU,
};
const char* const g_pszActions[] = {"delete the strip", "destroy the parent", "remove the items", "move the items",
                                    "run a kit menu"};

void Announce(const char* pszSetup, int nNote, int nAction)
{
    // On a crash this is the last line the child wrote.
    std::printf("hostile case: %s, %s, %s\n", pszSetup, g_pszNotes[nNote], g_pszActions[nAction]);
    std::fflush(stdout);
}

void ClickAt(POINT pt, DWORD dwDown, DWORD dwUp)
{
    MouseTo(pt);
    MouseButton(dwDown);
    MouseButton(dwUp);
    PumpPending(100);
}

// One case on a strip of its own in a top-level host.
void RunStandaloneCase(int nNote, int nAction, bool bCheckFootprint)
{
    Announce("strip", nNote, nAction);
    const FOOTPRINT before = FOOTPRINT::Now();
    {
        CStripHost host(400, 40, 100, 100);
        bool bAlive = true;
        CHostileTab* pTab = new CHostileTab;
        pTab->m_pbAlive = &bAlive;
        const RECT rc = {0, 0, 400, 40};
        ASSERT_TRUE(pTab->Create(host.Wnd(), rc, 256, WS_CHILD | WS_VISIBLE, CExtTabWnd::TWS_ORIENT_TOP));
        pTab->ModifyTabWndStyleEx(0, CExtTabWnd::TWS_EX_ITEM_CLOSE);
        for (const char* s : {"One", "Two", "Three", "Four"})
            pTab->ItemInsert(s);
        pTab->SelectionSet(0, false, true);
        ASSERT_TRUE(MakeActive(host.m_hWnd));
        PumpPending();
        const HWND hTab = pTab->m_hWnd;
        const POINT ptItem2 = ClientToScreenPt(hTab, CentreOf(pTab->ItemGetClientRect(2)));
        const POINT ptClose1 = ClientToScreenPt(hTab, CentreOf(pTab->ItemGet(1)->CloseButtonRectGet()));
        switch (nAction)
        {
        case ACT_DELETE_STRIP: pTab->m_fnAction = [pTab]() { delete pTab; }; break;
        case ACT_DESTROY_PARENT: pTab->m_fnAction = [&host]() { ::DestroyWindow(host.m_hWnd); }; break;
        case ACT_REMOVE_ITEMS: pTab->m_fnAction = [pTab]() { pTab->ItemRemoveAll(true); }; break;
        case ACT_MOVE_ITEMS:
            pTab->m_fnAction = [pTab]() { pTab->ItemMove(0, pTab->ItemGetCount() - 1, true); };
            break;
        default: pTab->m_fnAction = [hTab]() { RunKitMenu(hTab); }; break;
        }
        pTab->m_nWhen = nNote;
        switch (nNote)
        {
        case NOTE_INSERTED: pTab->ItemInsert("New", NULL, 0, 1, 0, true); break;
        case NOTE_REMOVING: pTab->ItemRemove(1, 2, true); break;
        case NOTE_MOVED: pTab->ItemMove(1, 3, true); break;
        case NOTE_SELECTION_CHANGING:
        case NOTE_SELECTION_CHANGED: ClickAt(ptItem2, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP); break;
        default: ClickAt(ptClose1, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP); break;
        }
        // Real input arrives when the display server delivers it.
        PumpUntil([&]() { return !bAlive || !pTab->m_fnAction; }, 3000);
        PumpPending(100);
        if (bAlive)
        {
            // The action ran, and the strip still answers.
            EXPECT_FALSE(static_cast<bool>(pTab->m_fnAction));
            if (::IsWindow(hTab))
            {
                pTab->UpdateTabWnd(true);
                EXPECT_LE(pTab->SelectionGet(), pTab->ItemGetCount() - 1);
            }
            delete pTab;
        }
    }
    PumpPending(50);
    if (bCheckFootprint)
        ExpectSameFootprint(before);
}

// One case on the strip of a tab page container in a dialog.
void RunContainerCase(int nNote, int nAction, bool bCheckFootprint)
{
    Announce("container", nNote, nAction);
    const FOOTPRINT before = FOOTPRINT::Now();
    {
        bool bStripAlive = true;
        CContainerDlgT<CHostileContainer> dlg;
        CHostileContainer& c = dlg.m_wndContainer;
        c.m_pbStripAlive = &bStripAlive;
        ASSERT_TRUE(dlg.CreateFromTemplate());
        ASSERT_TRUE(PumpUntil([&]() { return c.GetTabWnd() != NULL; }));
        std::vector<HWND> pages;
        for (const char* s : {"One", "Two", "Three", "Four", "Five"})
        {
            HWND h = ::CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 10, 10, dlg.m_hWnd, NULL, NULL, NULL);
            pages.push_back(h);
            if (pages.size() < 5)
                ASSERT_TRUE(c.PageInsert(h, s, NULL, -1, false));
        }
        CHostileContainerTab* pTab = c.m_pMade;
        pTab->ModifyTabWndStyleEx(0, CExtTabWnd::TWS_EX_ITEM_CLOSE);
        ::ShowWindow(dlg.m_hWnd, SW_SHOW);
        ASSERT_TRUE(MakeActive(dlg.m_hWnd, c.PageGetHwnd(0)));
        PumpPending();
        const HWND hTab = pTab->m_hWnd, hDlg = dlg.m_hWnd;
        const POINT ptItem2 = ClientToScreenPt(hTab, CentreOf(pTab->ItemGetClientRect(2)));
        const POINT ptClose1 = ClientToScreenPt(hTab, CentreOf(pTab->ItemGet(1)->CloseButtonRectGet()));
        switch (nAction)
        {
        case ACT_DELETE_STRIP: pTab->m_fnAction = [hTab]() { ::DestroyWindow(hTab); }; break;
        case ACT_DESTROY_PARENT: pTab->m_fnAction = [hDlg]() { ::DestroyWindow(hDlg); }; break;
        case ACT_REMOVE_ITEMS: pTab->m_fnAction = [&c]() { c.PageRemove(0, c.PageGetCount()); }; break;
        case ACT_MOVE_ITEMS:
            pTab->m_fnAction = [&c]() {
                if (CExtTabWnd* p = c.GetTabWnd())
                    p->ItemMove(0, p->ItemGetCount() - 1, true);
            };
            break;
        default: pTab->m_fnAction = [hDlg]() { RunKitMenu(hDlg); }; break;
        }
        pTab->m_nWhen = nNote;
        switch (nNote)
        {
        case NOTE_INSERTED: c.PageInsert(pages[4], "Five", NULL, 1, true); break;
        case NOTE_REMOVING: c.PageRemove(1, 2); break;
        case NOTE_MOVED: pTab->ItemMove(1, 3, true); break;
        case NOTE_SELECTION_CHANGING:
        case NOTE_SELECTION_CHANGED: ClickAt(ptItem2, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP); break;
        case NOTE_CLOSE_CLICKED: ClickAt(ptClose1, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP); break;
        default: ClickAt(ptItem2, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP); break;
        }
        // Real input arrives when the display server delivers it.
        PumpUntil([&]() { return !bStripAlive || !pTab->m_fnAction; }, 3000);
        PumpPending(100);
        CExtPopupMenuWnd::CancelMenuTracking();
        PumpPending(50);
        if (bStripAlive)
            EXPECT_FALSE(static_cast<bool>(pTab->m_fnAction)) << "the notification never came";
        // What is left still answers, and the shown page is the selected one.
        if (::IsWindow(hDlg) && c.GetTabWnd() != NULL)
        {
            c.RepositionPages();
            for (int i = 0; i < c.PageGetCount(); ++i)
                EXPECT_EQ(::IsWindowVisible(c.PageGetHwnd(i)) != FALSE, i == c.PageSelectionGet()) << i;
        }
        if (::IsWindow(hDlg))
            dlg.DestroyWindow();
        for (HWND h : pages)
            if (::IsWindow(h))
                ::DestroyWindow(h);
        EXPECT_FALSE(bStripAlive) << "the strip object outlived its window";
    }
    PumpPending(50);
    if (bCheckFootprint)
        ExpectSameFootprint(before);
}

class TabHostileChild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_nOldAnimation = CExtPopupMenuWnd::g_nMenuAnimationType;
        CExtPopupMenuWnd::g_nMenuAnimationType = 0;
    }
    void TearDown() override
    {
        CExtPopupMenuWnd::g_nMenuAnimationType = m_nOldAnimation;
        MouseTo(POINT{5, 1000});
    }
    // Every notification against every action; the context menu only where
    // the strip has one (in a container).
    void RunAll(bool bContainer, bool bKeepProbeBrushes = false)
    {
        // The first menu, tip and shadow make windows that the kit keeps for
        // later: one case first, uncounted.
        if (bContainer)
            RunContainerCase(NOTE_CONTEXT_MENU, ACT_KIT_MENU, false);
        else
            RunStandaloneCase(NOTE_SELECTION_CHANGED, ACT_KIT_MENU, false);
        MouseTo(POINT{5, 1000});
        const int nNotes = bContainer ? NOTE_CONTEXT_MENU + 1 : NOTE_CONTEXT_MENU;
        g_nKitMenusShown = 0;
        for (int nNote = 0; nNote < nNotes; ++nNote)
            for (int nAction = ACT_DELETE_STRIP; nAction <= ACT_KIT_MENU; ++nAction)
            {
                SCOPED_TRACE(testing::Message() << g_pszNotes[nNote] << ", " << g_pszActions[nAction]);
                // Each case clicks a window of its own, so no two clicks
                // make a double click.
                if (bContainer)
                    RunContainerCase(nNote, nAction, true);
                else
                    RunStandaloneCase(nNote, nAction, true);
                MouseTo(POINT{5, 1000});
                if (bKeepProbeBrushes)
                    m_probeBrushes.push_back(::CreateSolidBrush(RGB(1, 2, 3)));
            }
        // The menus really ran: one for each notification.
        EXPECT_EQ(g_nKitMenusShown, nNotes);
    }

    // The table, then a second pass over it that must give back every GDI
    // and USER handle: what the first pass left in caches (the kit's menu,
    // tip and shadow windows, fonts) is made no more.
    void RunTwiceCountingTheSecondPass(bool bContainer)
    {
        RunAll(bContainer);
        const bool bProbe = LeakProbeRequested();
        const int nGdi = CountGdiObjects(), nUser = CountUserHandles();
        RunAll(bContainer, bProbe);
        const int nGdiAfter = CountGdiObjects(), nUserAfter = CountUserHandles();
        for (HBRUSH h : m_probeBrushes)
            ::DeleteObject(h);
        m_probeBrushes.clear();
        EXPECT_EQ(nGdiAfter, nGdi) << "GDI objects after a second pass";
        EXPECT_EQ(nUserAfter, nUser) << "USER handles after a second pass";
    }
    int m_nOldAnimation = 0;
    // With QUARVEL_LEAK_PROBE=gdi each case of the counted pass keeps one
    // brush, which the count must then catch.
    std::vector<HBRUSH> m_probeBrushes;
};

TEST_F(TabHostileChild, DISABLED_Strip)
{
    RunTwiceCountingTheSecondPass(false);
}

TEST_F(TabHostileChild, DISABLED_Container)
{
    RunTwiceCountingTheSecondPass(true);
}
} // namespace

// Each table runs in a child process, twice: a fault in a case fails it
// with the child's exit code, and the second pass must give back every
// handle (the first one warms the kit's caches).
TEST(TabHostileReceiver, StripNotificationsSurviveEveryActionAndLeakNoHandle)
{
    EXPECT_EQ(RunChildTests("TabHostileChild.DISABLED_Strip"), 0u);
}

TEST(TabHostileReceiver, ContainerNotificationsSurviveEveryActionAndLeakNoHandle)
{
    EXPECT_EQ(RunChildTests("TabHostileChild.DISABLED_Container"), 0u);
}
