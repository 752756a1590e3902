// The tab strip's accessible object and its WinEvents.
#include "TabWndAccess.h"
#include "TabWnd.h"
#include "access/Access.h"
#include "resources/KitRes.h"
#include "resources/ResourceManager.h"

namespace
{
using TAB = CExtTabWnd;

// One entry per optional strip button: the hit-test code the strip uses for it, the string
// resource for its accessible name, and the text used when that resource does not load.
struct BUTTON_t
{
    int m_nHitTest;
    UINT m_nStringID;
    const char* m_lpszFallback;
};
// The buttons in reading order, after the tabs.
const BUTTON_t kButtons[] = {
    {TAB::__ETWH_BUTTON_LEFTUP, IDS_EXT_TABWND_PREVIOUS, "Previous"},
    {TAB::__ETWH_BUTTON_RIGHTDOWN, IDS_EXT_TABWND_NEXT, "Next"},
    {TAB::__ETWH_BUTTON_SCROLL_HOME, IDS_EXT_TABWND_HOME, "Home"},
    {TAB::__ETWH_BUTTON_SCROLL_END, IDS_EXT_TABWND_END, "End"},
    {TAB::__ETWH_BUTTON_TAB_LIST, IDS_EXT_TABWND_TAB_LIST, "Tabs"},
    {TAB::__ETWH_BUTTON_HELP, IDS_EXT_TABWND_HELP, "Help"},
    {TAB::__ETWH_BUTTON_CLOSE, IDS_EXT_TABWND_CLOSE, "Close"},
};

// Accessible view of one tab strip. Child IDs 1 to ItemGetCount() are the tabs, where child n is
// item n - 1. The IDs after them are the buttons shown now, in kButtons order. CHILDID_SELF is the
// strip itself. Nothing is cached, so every call reads the strip's current items and button
// layout.
class CTabWndProvider : public CExtAccessProvider
{
public:
    explicit CTabWndProvider(CExtTabWnd* pWnd) : m_pWnd(pWnd) {}

    // The buttons on the screen now, in reading order.
    std::vector<const BUTTON_t*> ShownButtons() const
    {
        std::vector<const BUTTON_t*> shown;
        for (const BUTTON_t& b : kButtons)
        {
            // A button counts as shown only while the strip gives it a non-empty rectangle, so the
            // child IDs of later buttons shift when one appears or disappears.
            const RECT rc = m_pWnd->GetButtonRect(b.m_nHitTest);
            if (!::IsRectEmpty(&rc))
                shown.push_back(&b);
        }
        return shown;
    }
    const BUTTON_t* Button(long nChild) const
    {
        // Maps a child ID past the tabs to a shown button. With 3 tabs and only Next and Close
        // shown, child 4 gives n = 4 - 1 - 3 = 0 (Next) and child 5 gives 1 (Close). Child 2 gives
        // -2 and child 6 gives 2, both out of range, so NULL.
        const long n = nChild - 1 - m_pWnd->ItemGetCount();
        const std::vector<const BUTTON_t*> shown = ShownButtons();
        return n >= 0 && n < (long)shown.size() ? shown[(size_t)n] : NULL;
    }
    // Callers treat NULL as "not a tab" and fall through to Button, so the same ID is tried as a
    // tab first.
    CExtTabWnd::TAB_ITEM_INFO* Item(long nChild) const { return m_pWnd->ItemGet((int)nChild - 1); }

    // The part of a tab inside the items area, in client coordinates; empty
    // for a tab scrolled out of it.
    RECT VisiblePart(int nIndex) const
    {
        // An item wholly outside the items area has no overlap with it, so IntersectRect leaves rc
        // empty. A partly scrolled tab gets only its clipped part.
        const RECT rcItem = m_pWnd->ItemGetClientRect(nIndex);
        const RECT& rcArea = m_pWnd->GetItemsAreaRect();
        RECT rc = {0, 0, 0, 0};
        ::IntersectRect(&rc, &rcItem, &rcArea);
        return rc;
    }

    // Hidden and scrolled-out tabs still count as children. They only report
    // STATE_SYSTEM_INVISIBLE.
    long AccGetChildCount() override { return m_pWnd->ItemGetCount() + (long)ShownButtons().size(); }

    long AccGetRole(long nChild) override
    {
        if (nChild == CHILDID_SELF)
            return ROLE_SYSTEM_PAGETABLIST;
        // Any child ID that is not a tab is reported as a push button, even one past the last
        // shown button.
        return Item(nChild) != NULL ? ROLE_SYSTEM_PAGETAB : ROLE_SYSTEM_PUSHBUTTON;
    }

    CString AccGetName(long nChild) override
    {
        if (nChild == CHILDID_SELF)
        {
            // The strip's own name is its window text read as ANSI into a 256-byte buffer, so
            // longer text is cut.
            char sz[256] = "";
            ::GetWindowTextA(m_pWnd->GetSafeHwnd(), sz, sizeof(sz));
            return CString(sz);
        }
        if (CExtTabWnd::TAB_ITEM_INFO* pItem = Item(nChild))
            return stat_TextWithoutMnemonic(pItem->TextGet());
        const BUTTON_t* pButton = Button(nChild);
        if (pButton == NULL)
            return CString();
        // An unknown child ID gets an empty name. A shown button gets its localized name, or the
        // fallback text when the string does not load.
        return CExtAccess::LoadText(pButton->m_nStringID, pButton->m_lpszFallback);
    }

    CString AccGetKeyboardShortcut(long nChild) override
    {
        CExtTabWnd::TAB_ITEM_INFO* pItem = Item(nChild);
        return pItem != NULL ? stat_MnemonicOf(pItem->TextGet()) : CString();
    }

    DWORD AccGetState(long nChild) override
    {
        const HWND hWnd = m_pWnd->GetSafeHwnd();
        // A hidden strip window marks the strip and every child invisible.
        DWORD dwState = ::IsWindowVisible(hWnd) ? 0 : STATE_SYSTEM_INVISIBLE;
        if (nChild == CHILDID_SELF)
            return dwState | (::IsWindowEnabled(hWnd) ? 0 : STATE_SYSTEM_UNAVAILABLE);
        if (CExtTabWnd::TAB_ITEM_INFO* pItem = Item(nChild))
        {
            const int nIndex = (int)nChild - 1;
            dwState |= STATE_SYSTEM_SELECTABLE;
            if (pItem->IsSelected())
                dwState |= STATE_SYSTEM_SELECTED | (::GetFocus() == hWnd ? STATE_SYSTEM_FOCUSED : 0);
            if (!pItem->IsEnabled())
                dwState |= STATE_SYSTEM_UNAVAILABLE;
            // Hidden tabs and tabs scrolled out of the strip are not seen.
            const RECT rc = VisiblePart(nIndex);
            // A tab with IsVisible() true whose rectangle lies wholly beyond the items area still
            // ends up invisible here.
            if (!pItem->IsVisible() || ::IsRectEmpty(&rc))
                dwState |= STATE_SYSTEM_INVISIBLE;
            return dwState;
        }
        const BUTTON_t* pButton = Button(nChild);
        if (pButton == NULL)
            return dwState;
        if (!m_pWnd->IsButtonEnabled(pButton->m_nHitTest))
            dwState |= STATE_SYSTEM_UNAVAILABLE;
        if (m_pWnd->IsButtonPushed(pButton->m_nHitTest))
            dwState |= STATE_SYSTEM_PRESSED;
        // The tab list button opens a menu, so it reports a popup.
        if (pButton->m_nHitTest == TAB::__ETWH_BUTTON_TAB_LIST)
            dwState |= STATE_SYSTEM_HASPOPUP;
        return dwState;
    }

    bool AccGetLocation(long nChild, RECT& rcScreen) override
    {
        const HWND hWnd = m_pWnd->GetSafeHwnd();
        if (nChild == CHILDID_SELF)
            return stat_WindowRect(hWnd, rcScreen);
        RECT rc = {0, 0, 0, 0};
        if (CExtTabWnd::TAB_ITEM_INFO* pItem = Item(nChild))
        {
            // Hidden tabs and tabs outside the items area keep an empty rc and so have no
            // location.
            if (pItem->IsVisible())
                rc = VisiblePart((int)nChild - 1);
        }
        else if (const BUTTON_t* pButton = Button(nChild))
            rc = m_pWnd->GetButtonRect(pButton->m_nHitTest);
        // An empty rectangle covers hidden tabs, scrolled-out tabs and IDs that match neither a
        // tab nor a shown button.
        if (::IsRectEmpty(&rc))
            return false;
        rcScreen = stat_ClientToScreen(hWnd, rc);
        return true;
    }

    CString AccGetDefaultAction(long nChild) override
    {
        if (CExtTabWnd::TAB_ITEM_INFO* pItem = Item(nChild))
            return pItem->IsEnabled() && pItem->IsVisible() ? CExtAccess::LoadText(IDS_EXT_ACTION_SWITCH, "Switch") : CString();
        const BUTTON_t* pButton = Button(nChild);
        return pButton != NULL && m_pWnd->IsButtonEnabled(pButton->m_nHitTest) ? CExtAccess::LoadText(IDS_EXT_ACTION_PRESS, "Press") : CString();
    }

    void AccDoDefaultAction(long nChild) override
    {
        if (Item(nChild) != NULL)
        {
            // A tab is switched to directly through the selection, with no mouse simulation.
            m_pWnd->SelectionSet((int)nChild - 1, true, true);
            return;
        }
        const BUTTON_t* pButton = Button(nChild);
        if (pButton == NULL)
            return;
        // A click of the left button: press, then release over the button.
        const int nHitTest = pButton->m_nHitTest;
        const HWND hWnd = m_pWnd->GetSafeHwnd();
        // The press alone already scrolls for Previous and Next, while Home, End and the tab list
        // act on release. The release is sent only if the window still exists and is still served
        // by this provider. The press may destroy the strip or replace its provider, which would
        // leave m_pWnd stale.
        m_pWnd->OnClickedButton(nHitTest, true, 1, 0);
        if (::IsWindow(hWnd) && CExtAccess::GetProvider(hWnd) == this)
            m_pWnd->OnClickedButton(nHitTest, false, 1, 0);
    }

    long AccHitTest(POINT ptScreen) override
    {
        const HWND hWnd = m_pWnd->GetSafeHwnd();
        RECT rcWnd;
        // Points outside the strip's window rectangle return -1.
        if (!stat_WindowRect(hWnd, rcWnd) || !::PtInRect(&rcWnd, ptScreen))
            return -1;
        const long nCount = AccGetChildCount();
        // Tabs are tried before buttons, so the tab wins wherever the two overlap. A point inside
        // the strip that is on no child returns CHILDID_SELF.
        for (long n = 1; n <= nCount; ++n)
        {
            RECT rc;
            if (AccGetLocation(n, rc) && ::PtInRect(&rc, ptScreen))
                return n;
        }
        return CHILDID_SELF;
    }

    long AccGetFocus() override
    {
        const HWND hWnd = m_pWnd->GetSafeHwnd();
        // Returns -1 while focus is elsewhere. With focus, it returns the selected tab's child ID,
        // or the strip itself when nothing is selected.
        if (::GetFocus() != hWnd)
            return -1;
        return m_pWnd->SelectionGet() >= 0 ? m_pWnd->SelectionGet() + 1 : CHILDID_SELF;
    }

    // Returns -1 when no tab is selected. Otherwise it returns the selected tab's index plus one.
    long AccGetSelection() override { return m_pWnd->SelectionGet() >= 0 ? m_pWnd->SelectionGet() + 1 : -1; }

    bool AccSelect(long nFlags, long nChild) override
    {
        // Only tabs can be selected. Either flag leads to the same SelectionSet call, and other
        // flags on their own are refused.
        if ((nFlags & (SELFLAG_TAKESELECTION | SELFLAG_TAKEFOCUS)) == 0 || Item(nChild) == NULL)
            return false;
        m_pWnd->SelectionSet((int)nChild - 1, true, true);
        return true;
    }

private:
    CExtTabWnd* m_pWnd;
};
} // namespace

namespace TabWndAccess
{
LRESULT OnGetObject(CExtTabWnd* pWnd, WPARAM wParam, LPARAM lParam)
{
    // The provider is created only when AnswerGetObject calls the lambda. It holds the pWnd
    // pointer, not the window handle.
    return CExtAccess::AnswerGetObject(pWnd->GetSafeHwnd(), wParam, lParam,
                                       [pWnd]() { return new CTabWndProvider(pWnd); });
}

void OnSelectionChanged(CExtTabWnd* pWnd, int nIndex)
{
    const HWND hWnd = pWnd->GetSafeHwnd();
    // No event is raised for -1 (no selection) or for a strip without a window. Child IDs are
    // nIndex + 1, matching the provider's numbering.
    if (nIndex < 0 || hWnd == NULL)
        return;
    CExtAccess::NotifyEvent(EVENT_OBJECT_SELECTION, hWnd, nIndex + 1);
    // The focus event is raised only while the strip has keyboard focus, the same test AccGetState
    // uses.
    if (::GetFocus() == hWnd)
        CExtAccess::NotifyEvent(EVENT_OBJECT_FOCUS, hWnd, nIndex + 1);
}

void OnItemsChanged(CExtTabWnd* pWnd)
{
    // The reorder event is raised on the strip itself, because the child IDs of later tabs and of
    // every button may have shifted.
    if (pWnd->GetSafeHwnd() != NULL)
        CExtAccess::NotifyEvent(EVENT_OBJECT_REORDER, pWnd->GetSafeHwnd());
}

void OnItemTextChanged(CExtTabWnd* pWnd, int nIndex)
{
    // The name change goes to the tab's child ID, and only for a real index.
    if (pWnd->GetSafeHwnd() != NULL && nIndex >= 0)
        CExtAccess::NotifyEvent(EVENT_OBJECT_NAMECHANGE, pWnd->GetSafeHwnd(), nIndex + 1);
}

void OnDestroy(CExtTabWnd* pWnd)
{
    // Called from WM_DESTROY, before the strip stops its timers.
    CExtAccess::Disconnect(pWnd->GetSafeHwnd());
}
} // namespace TabWndAccess
