// The popup menu's accessible object and its WinEvents.
#include "PopupMenuAccess.h"
#include "PopupMenuWnd.h"
#include "access/Access.h"
#include "resources/KitRes.h"
#include "resources/ResourceManager.h"
#include <map>
#include <set>

namespace
{
using MENUITEMDATA = CExtPopupMenuWnd::MENUITEMDATA;

bool stat_HasExpandButton(const CExtPopupMenuWnd* pMenu)
{
    return pMenu->HasHiddenItems() && !pMenu->IsExpanded();
}

// Top-level menu windows that raised the start of a sequence, with the
// window the sequence was raised for, so that only those raise its end.
std::map<HWND, HWND>& stat_SequenceStarts()
{
    static std::map<HWND, HWND> map;
    return map;
}

// Menu windows that raised the start of their popup.
std::set<HWND>& stat_PopupStarts()
{
    static std::set<HWND> set;
    return set;
}

class CPopupMenuProvider : public CExtAccessProvider
{
public:
    explicit CPopupMenuProvider(CExtPopupMenuWnd* pMenu) : m_pMenu(pMenu) {}

    // The index a child id stands for: an item, IDX_EXPAND, IDX_SCROLL_UP,
    // IDX_SCROLL_DOWN; IDX_NOTHING for the menu itself or a bad id.
    int IndexOf(long nChild) const
    {
        const long nItems = (long)m_pMenu->ItemGetCount();
        // Zero is CHILDID_SELF, and negative ids name nothing, so both fall through to IDX_NOTHING
        // before the item range is tried.
        if (nChild <= 0)
            return CExtPopupMenuWnd::IDX_NOTHING;
        if (nChild <= nItems)
            return (int)(nChild - 1);
        long n = nItems;
        // The ++n runs only when the expand button exists, because && short-circuits. For example,
        // with 5 items, an expand button and scroll mode, ids 1–5 map to indexes 0–4, 6 to
        // IDX_EXPAND, 7 to IDX_SCROLL_UP and 8 to IDX_SCROLL_DOWN. Without the button, 6 and 7 are
        // the scroll areas.
        if (stat_HasExpandButton(m_pMenu) && nChild == ++n)
            return CExtPopupMenuWnd::IDX_EXPAND;
        if (m_pMenu->IsScrollMode())
        {
            if (nChild == ++n)
                return CExtPopupMenuWnd::IDX_SCROLL_UP;
            if (nChild == ++n)
                return CExtPopupMenuWnd::IDX_SCROLL_DOWN;
        }
        return CExtPopupMenuWnd::IDX_NOTHING;
    }

    // This is the inverse of IndexOf and must count in the same order. It returns CHILDID_SELF for
    // IDX_NOTHING and for any index that names no present child, such as IDX_EXPAND on a menu that
    // is already expanded.
    long ChildOf(int nIndex) const
    {
        const long nItems = (long)m_pMenu->ItemGetCount();
        if (nIndex >= 0 && nIndex < nItems)
            return nIndex + 1;
        long n = nItems;
        // n moves past the expand slot only while the button exists, so the scroll areas come
        // right after it, as in IndexOf.
        if (stat_HasExpandButton(m_pMenu))
        {
            ++n;
            if (nIndex == CExtPopupMenuWnd::IDX_EXPAND)
                return n;
        }
        if (m_pMenu->IsScrollMode())
        {
            if (nIndex == CExtPopupMenuWnd::IDX_SCROLL_UP)
                return n + 1;
            if (nIndex == CExtPopupMenuWnd::IDX_SCROLL_DOWN)
                return n + 2;
        }
        return CHILDID_SELF;
    }

    // Only non-negative results of IndexOf are item positions. The menu itself, the expand button,
    // the scroll areas and unknown ids all give NULL.
    const MENUITEMDATA* Item(long nChild) const
    {
        const int nIndex = IndexOf(nChild);
        return nIndex >= 0 ? &m_pMenu->ItemGetInfo(nIndex) : NULL;
    }

    long AccGetChildCount() override
    {
        // This must agree with IndexOf's numbering: 5 items plus 1 for the expand button plus 2
        // for the scroll areas makes 8 children.
        return (long)m_pMenu->ItemGetCount() + (stat_HasExpandButton(m_pMenu) ? 1 : 0) +
               (m_pMenu->IsScrollMode() ? 2 : 0);
    }

    long AccGetRole(long nChild) override
    {
        if (nChild == CHILDID_SELF)
            return ROLE_SYSTEM_MENUPOPUP;
        if (const MENUITEMDATA* pItem = Item(nChild))
            return pItem->IsSeparator() ? ROLE_SYSTEM_SEPARATOR : ROLE_SYSTEM_MENUITEM;
        // Any child that is not an item reaches this point: the expand button, a scroll area or an
        // unknown id.
        return ROLE_SYSTEM_PUSHBUTTON;
    }

    CString AccGetName(long nChild) override
    {
        if (nChild == CHILDID_SELF)
        {
            // A sub-menu is named after the item that opens it.
            CExtPopupMenuWnd* pParent = m_pMenu->m_pWndParentMenu;
            // The first item of the parent whose m_pPopup is this menu gives the name. A top-level
            // menu, or one that no parent item points to, gets an empty name.
            if (pParent != NULL)
                for (INT_PTR i = 0; i < pParent->ItemGetCount(); ++i)
                    if (pParent->ItemGetInfo(i).m_pPopup == m_pMenu)
                        return stat_TextWithoutMnemonic(pParent->ItemGetInfo(i).m_sText);
            return CString();
        }
        if (const MENUITEMDATA* pItem = Item(nChild))
            return pItem->IsSeparator() ? CString() : stat_TextWithoutMnemonic(pItem->m_sText);
        // Only non-item children reach this point, so the switch tells the expand button and the
        // two scroll areas apart.
        switch (IndexOf(nChild))
        {
        case CExtPopupMenuWnd::IDX_EXPAND:
            return CExtAccess::LoadText(IDS_EXT_MENU_EXPAND, "Expand");
        case CExtPopupMenuWnd::IDX_SCROLL_UP:
            return CExtAccess::LoadText(IDS_EXT_MENU_SCROLL_UP, "Scroll up");
        case CExtPopupMenuWnd::IDX_SCROLL_DOWN:
            return CExtAccess::LoadText(IDS_EXT_MENU_SCROLL_DOWN, "Scroll down");
        default:
            return CString();
        }
    }

    CString AccGetDescription(long nChild) override
    {
        // The accelerator, where the system's menu items give theirs.
        const MENUITEMDATA* pItem = Item(nChild);
        // The result is empty for the menu itself and for every child that is not an item.
        return pItem != NULL ? pItem->m_sAccelText : CString();
    }

    CString AccGetKeyboardShortcut(long nChild) override
    {
        const MENUITEMDATA* pItem = Item(nChild);
        // Separators and non-item children have no mnemonic.
        return pItem != NULL && !pItem->IsSeparator() ? stat_MnemonicOf(pItem->m_sText) : CString();
    }

    DWORD AccGetState(long nChild) override
    {
        const HWND hWnd = m_pMenu->GetSafeHwnd();
        const bool bVisible = ::IsWindowVisible(hWnd) != FALSE;
        if (nChild == CHILDID_SELF)
            return bVisible ? 0 : STATE_SYSTEM_INVISIBLE;
        const int nIndex = IndexOf(nChild);
        DWORD dwState = 0;
        // Excluding IDX_NOTHING keeps an unknown child id from matching a menu that has no current
        // item.
        if (nIndex == m_pMenu->m_nCurIndex && nIndex != CExtPopupMenuWnd::IDX_NOTHING)
            dwState |= STATE_SYSTEM_FOCUSED | STATE_SYSTEM_HOTTRACKED;
        if (!bVisible)
            dwState |= STATE_SYSTEM_INVISIBLE;
        const MENUITEMDATA* pItem = Item(nChild);
        // The expand button and the scroll areas always report as focusable.
        if (pItem == NULL)
            return dwState | STATE_SYSTEM_FOCUSABLE;
        // A row hidden in a collapsed menu is invisible. A displayed row that is scrolled outside
        // the view between the scroll areas is offscreen.
        if (!pItem->m_bDisplayed)
            dwState |= STATE_SYSTEM_INVISIBLE;
        else if (!IsInView(nIndex))
            dwState |= STATE_SYSTEM_OFFSCREEN;
        // A separator gets no focus, availability, check or popup states.
        if (pItem->IsSeparator())
            return dwState;
        // A popup item stays focusable even when it is disabled, so it can still be reached.
        if (!pItem->IsPopup() && !pItem->IsEnabled())
            dwState |= STATE_SYSTEM_UNAVAILABLE;
        else
            dwState |= STATE_SYSTEM_FOCUSABLE;
        if (pItem->m_bChecked)
            dwState |= STATE_SYSTEM_CHECKED;
        if (pItem->m_bIndeterminate)
            dwState |= STATE_SYSTEM_MIXED;
        if (pItem->m_bDefault)
            dwState |= STATE_SYSTEM_DEFAULT;
        if (pItem->IsPopup())
            dwState |= STATE_SYSTEM_HASPOPUP;
        return dwState;
    }

    // Outside scroll mode every row counts as in view. In scroll mode the row's box must overlap
    // the view; a hidden row's empty box never does.
    bool IsInView(int nIndex) const
    {
        if (!m_pMenu->IsScrollMode())
            return true;
        const CRect rcRow = m_pMenu->GetItemRect(nIndex);
        const CRect rcView = m_pMenu->GetItemViewRect();
        CRect rc;
        return !!rc.IntersectRect(&rcRow, &rcView);
    }

    bool AccGetLocation(long nChild, RECT& rcScreen) override
    {
        const HWND hWnd = m_pMenu->GetSafeHwnd();
        if (nChild == CHILDID_SELF)
            return stat_WindowRect(hWnd, rcScreen);
        const int nIndex = IndexOf(nChild);
        CRect rc;
        if (nIndex == CExtPopupMenuWnd::IDX_SCROLL_UP || nIndex == CExtPopupMenuWnd::IDX_SCROLL_DOWN)
            rc = m_pMenu->GetScrollAreaRect(nIndex);
        else
        {
            rc = m_pMenu->GetItemRect(nIndex);
            // Only the part of a row that the scroll areas leave shows.
            if (nIndex >= 0 && m_pMenu->IsScrollMode())
            {
                const CRect rcView = m_pMenu->GetItemViewRect();
                rc.IntersectRect(&rc, &rcView);
            }
        }
        // A hidden row, a row scrolled wholly out of the view and an absent expand button all give
        // an empty box, so no location is reported.
        if (rc.IsRectEmpty())
            return false;
        rcScreen = stat_ClientToScreen(hWnd, rc);
        return true;
    }

    CString AccGetDefaultAction(long nChild) override
    {
        const int nIndex = IndexOf(nChild);
        if (nIndex == CExtPopupMenuWnd::IDX_EXPAND)
            return CExtAccess::LoadText(IDS_EXT_ACTION_PRESS, "Press");
        const MENUITEMDATA* pItem = Item(nChild);
        // Scroll areas, separators and hidden rows offer no action, and neither does a disabled
        // command item below.
        if (pItem == NULL || pItem->IsSeparator() || !pItem->m_bDisplayed)
            return CString();
        if (pItem->IsPopup())
            return CExtAccess::LoadText(IDS_EXT_ACTION_OPEN, "Open");
        return pItem->IsEnabled() ? CExtAccess::LoadText(IDS_EXT_ACTION_EXECUTE, "Execute") : CString();
    }

    void AccDoDefaultAction(long nChild) override
    {
        const int nIndex = IndexOf(nChild);
        // Scroll areas are not pressed this way; only items and the expand button act.
        if (nIndex == CExtPopupMenuWnd::IDX_NOTHING || nIndex == CExtPopupMenuWnd::IDX_SCROLL_UP ||
            nIndex == CExtPopupMenuWnd::IDX_SCROLL_DOWN)
            return;
        // Exactly what Enter on the item does; the menu may be closed and
        // deleted on the way, after this frame has left.
        CExtPopupMenuWnd::CMenuCodeScope scope;
        CExtPopupMenuWnd* pMenu = m_pMenu;
        // The index is made current first, so that the Enter key acts on this child and not on the
        // one that was current before.
        pMenu->SetCurIndex(nIndex);
        pMenu->OnHookKeyDown(VK_RETURN);
    }

    long AccHitTest(POINT ptScreen) override
    {
        const HWND hWnd = m_pMenu->GetSafeHwnd();
        RECT rcWnd;
        // A point outside the window is not in this object at all, hence -1.
        if (!stat_WindowRect(hWnd, rcWnd) || !::PtInRect(&rcWnd, ptScreen))
            return -1;
        POINT pt = ptScreen;
        ::ScreenToClient(hWnd, &pt);
        const int nHit = m_pMenu->HitTest(pt);
        // A point inside the window that hits no part, or hits an index ChildOf cannot number, is
        // answered with the menu itself.
        return nHit == CExtPopupMenuWnd::IDX_NOTHING ? CHILDID_SELF : ChildOf(nHit);
    }

    long AccGetFocus() override
    {
        const long n = ChildOf(m_pMenu->m_nCurIndex);
        // When the current index names no child, ChildOf returns 0, which is reported as -1.
        return n > 0 ? n : -1;
    }

    long AccGetSelection() override { return AccGetFocus(); }

    long AccNavigate(long nDir, long nStart) override
    {
        // Hidden items are skipped, as the reader sees the menu.
        long n = nStart;
        // The bound of child count plus one steps keeps the search finite even when every child is
        // hidden.
        for (int nGuard = 0; nGuard <= AccGetChildCount() + 1; ++nGuard)
        {
            n = CExtAccessProvider::AccNavigate(nDir, n);
            // When the whole window is hidden, AccGetState marks every child invisible, so
            // skipping would find nothing and the first answer is returned as it is.
            if (n <= 0 || (AccGetState(n) & STATE_SYSTEM_INVISIBLE) == 0 || !::IsWindowVisible(m_pMenu->GetSafeHwnd()))
                return n;
            // Past a hidden first or last child, the search goes on as next or previous.
            if (nDir == NAVDIR_FIRSTCHILD)
                nDir = NAVDIR_NEXT;
            else if (nDir == NAVDIR_LASTCHILD)
                nDir = NAVDIR_PREVIOUS;
        }
        return -1;
    }

private:
    // The menu this provider describes. Every answer is read from it at call time, and the
    // provider never deletes it.
    CExtPopupMenuWnd* m_pMenu;
};
} // namespace

namespace PopupMenuAccess
{
LRESULT OnGetObject(CExtPopupMenuWnd* pMenu, WPARAM wParam, LPARAM lParam)
{
    // The lambda captures only the menu pointer; when a provider is made is left to
    // AnswerGetObject.
    return CExtAccess::AnswerGetObject(pMenu->GetSafeHwnd(), wParam, lParam,
                                       [pMenu]() { return new CPopupMenuProvider(pMenu); });
}

long ChildIdOf(CExtPopupMenuWnd* pMenu, int nIndex)
{
    // A temporary provider is built only to reuse ChildOf's numbering, so ids here match those
    // given to accessibility clients.
    return CPopupMenuProvider(pMenu).ChildOf(nIndex);
}

void OnShown(CExtPopupMenuWnd* pMenu)
{
    const HWND hWnd = pMenu->GetSafeHwnd();
    // The start and the end of a sequence belong to the window that opened
    // the menu, as for the system's context menus.
    const HWND hWndOwner = pMenu->m_hWndCmdReceiver;
    // Only a menu without a parent menu starts a sequence. The insert fails for a window that is
    // already recorded, so showing it again before it hides raises no second start.
    if (pMenu->m_pWndParentMenu == NULL && stat_SequenceStarts().insert({hWnd, hWndOwner}).second)
        CExtAccess::NotifyEvent(EVENT_SYSTEM_MENUSTART, hWndOwner);
    // The popup start is raised once per window until OnHiding erases the entry.
    if (stat_PopupStarts().insert(hWnd).second)
        CExtAccess::NotifyEvent(EVENT_SYSTEM_MENUPOPUPSTART, hWnd);
    // After the starts, focus goes to the current item, in the same order the events are raised
    // for the system's menus.
    OnCurrentChanged(pMenu);
}

void OnCurrentChanged(CExtPopupMenuWnd* pMenu)
{
    const HWND hWnd = pMenu->GetSafeHwnd();
    // A menu without a window, or one not on the screen, raises no focus event; neither does a
    // current index that names no child.
    if (hWnd == NULL || !::IsWindowVisible(hWnd))
        return;
    const long nChild = ChildIdOf(pMenu, pMenu->m_nCurIndex);
    if (nChild > 0)
        CExtAccess::NotifyEvent(EVENT_OBJECT_FOCUS, hWnd, nChild);
}

void OnExpanded(CExtPopupMenuWnd* pMenu)
{
    const HWND hWnd = pMenu->GetSafeHwnd();
    // Each rarely used item is announced as changed before the whole menu is announced as
    // reordered.
    for (INT_PTR i = 0; i < pMenu->ItemGetCount(); ++i)
        if (pMenu->ItemGetInfo(i).m_bRarelyUsed)
            CExtAccess::NotifyEvent(EVENT_OBJECT_STATECHANGE, hWnd, ChildIdOf(pMenu, (int)i));
    CExtAccess::NotifyEvent(EVENT_OBJECT_REORDER, hWnd);
}

void OnHiding(CExtPopupMenuWnd* pMenu)
{
    // Raised while the window is still on the screen, before it goes.
    const HWND hWnd = pMenu->GetSafeHwnd();
    // erase returns 0 for a window that never raised its popup start, so no end event is raised
    // without a matching start.
    if (stat_PopupStarts().erase(hWnd) != 0)
        CExtAccess::NotifyEvent(EVENT_SYSTEM_MENUPOPUPEND, hWnd);
    auto it = stat_SequenceStarts().find(hWnd);
    if (it != stat_SequenceStarts().end())
    {
        // The owner is copied before erase invalidates the iterator. The end goes to the window
        // recorded at the start, even if m_hWndCmdReceiver has changed since.
        const HWND hWndOwner = it->second;
        stat_SequenceStarts().erase(it);
        CExtAccess::NotifyEvent(EVENT_SYSTEM_MENUEND, hWndOwner);
    }
}

void OnDestroy(CExtPopupMenuWnd* pMenu)
{
    const HWND hWnd = pMenu->GetSafeHwnd();
    // Calling OnHiding here closes the popup and sequence of a window destroyed without being
    // hidden, and clears its entries from both maps. A later window with the same handle would
    // otherwise raise no start events.
    OnHiding(pMenu);
    CExtAccess::Disconnect(hWnd);
}
} // namespace PopupMenuAccess
