// The tab strip's window class, creation, item list, selection and styles.
#include "controls/TabWnd.h"
#include "cues/UiState.h"
#include "controls/TabWndAccess.h"
#include "controls/ControlClass.h"
#include "text/Mnemonic.h"
#include <algorithm>
#include <atomic>

namespace
{
std::atomic<long> g_nLiveTabItems(0);
}

const char* const CExtTabWnd::g_pszClassName = "Quarvel-TabWindow";

// --- items -------------------------------------------------------------------

CExtTabWnd::TAB_ITEM_INFO::TAB_ITEM_INFO(CExtTabWnd* pWndTab, DWORD dwItemStyle, LPCTSTR sText,
                                         const CExtCmdIcon* pIcon, LPARAM lParam)
    : m_pWndTab(pWndTab), m_dwItemStyle(dwItemStyle), m_sText(sText != NULL ? sText : ""), m_lParam(lParam)
{
    // A copy of the caller's icon is taken only when one is given; otherwise the item keeps its
    // default-constructed icon.
    if (pIcon != NULL)
        m_icon = *pIcon;
    // Every constructed item raises this process-wide counter and its destructor lowers it, so
    // stat_GetLiveCount reports how many items exist across all strips at that moment.
    ++g_nLiveTabItems;
}

CExtTabWnd::TAB_ITEM_INFO::~TAB_ITEM_INFO()
{
    --g_nLiveTabItems;
}

long CExtTabWnd::TAB_ITEM_INFO::stat_GetLiveCount()
{
    return g_nLiveTabItems.load();
}

DWORD CExtTabWnd::TAB_ITEM_INFO::GetItemStyle() const
{
    // The stored style is only a starting value: the owning strip's OnQueryItemStyle hook may
    // rewrite the copy, and the stored bits stay untouched.
    DWORD dwStyle = m_dwItemStyle;
    if (m_pWndTab != NULL)
        m_pWndTab->OnQueryItemStyle(this, dwStyle);
    return dwStyle;
}

DWORD CExtTabWnd::TAB_ITEM_INFO::GetItemData() const
{
    // Works like GetItemStyle: the strip's OnQueryItemData hook may adjust the returned copy,
    // never m_dwItemData itself.
    DWORD dwData = m_dwItemData;
    if (m_pWndTab != NULL)
        m_pWndTab->OnQueryItemData(this, dwData);
    return dwData;
}

DWORD CExtTabWnd::TAB_ITEM_INFO::ModifyItemStyle(DWORD dwRemove, DWORD dwAdd)
{
    const DWORD dwOld = m_dwItemStyle;
    // The hook takes the remove and add masks by reference, so an override can change which bits
    // really change before the new value is computed.
    if (m_pWndTab != NULL)
        m_pWndTab->OnItemStyleChanging(this, dwOld, dwRemove, dwAdd);
    DWORD dwNew = (dwOld & ~dwRemove) | dwAdd;
    // Selecting an item always marks it as the active one of its group.
    if ((dwNew & TIS_SELECTED) != 0)
        dwNew |= TIS_IN_GROUP_ACTIVE;
    m_dwItemStyle = dwNew;
    if (m_pWndTab == NULL)
        return dwOld;
    CExtTabWnd& wnd = *m_pWndTab;
    // The visible count moves only when the invisible bit flips, and is clamped to
    // 0..ItemGetCount(). For example, hiding one of three visible items takes it from 3 to 2;
    // hiding it again changes nothing.
    if (((dwOld ^ dwNew) & TIS_INVISIBLE) != 0)
    {
        if ((dwNew & TIS_INVISIBLE) != 0)
            wnd.m_nVisibleCount = std::max(0, wnd.m_nVisibleCount - 1);
        else
            wnd.m_nVisibleCount = std::min(wnd.ItemGetCount(), wnd.m_nVisibleCount + 1);
    }
    // Clearing runs only when the active mark is newly gained. Going backward it clears each
    // earlier item up to and including the nearest group start. Going forward it stops before the
    // next group start. With groups starting at 0 and 3, activating item 2 clears items 0 and 1
    // and leaves item 3 and later alone.
    if ((dwOld & TIS_IN_GROUP_ACTIVE) == 0 && (dwNew & TIS_IN_GROUP_ACTIVE) != 0)
    {
        // One item of a group is the active one: clear the mark elsewhere.
        if ((m_dwItemStyle & TIS_GROUP_START) == 0)
            for (TAB_ITEM_INFO* p = m_pPrev; p != NULL; p = p->m_pPrev)
            {
                p->m_dwItemStyle &= ~TIS_IN_GROUP_ACTIVE;
                if ((p->m_dwItemStyle & TIS_GROUP_START) != 0)
                    break;
            }
        for (TAB_ITEM_INFO* p = m_pNext; p != NULL && (p->m_dwItemStyle & TIS_GROUP_START) == 0; p = p->m_pNext)
            p->m_dwItemStyle &= ~TIS_IN_GROUP_ACTIVE;
    }
    // Layout is only flagged here; the strip recomputes it on its next update.
    wnd.m_dwTrackFlags |= TRACKF_LAYOUT_NEEDED;
    return dwOld;
}

DWORD CExtTabWnd::TAB_ITEM_INFO::ModifyItemData(DWORD dwRemove, DWORD dwAdd)
{
    const DWORD dwOld = m_dwItemData;
    if (m_pWndTab != NULL)
        m_pWndTab->OnItemDataChanging(this, dwOld, dwRemove, dwAdd);
    // Same remove-then-add rule as styles, with the masks possibly rewritten by
    // OnItemDataChanging; a null text or owner is not involved.
    m_dwItemData = (dwOld & ~dwRemove) | dwAdd;
    if (m_pWndTab != NULL)
        m_pWndTab->m_dwTrackFlags |= TRACKF_LAYOUT_NEEDED;
    return dwOld;
}

void CExtTabWnd::TAB_ITEM_INFO::TextSet(LPCTSTR sText)
{
    m_sText = sText != NULL ? sText : "";
    if (m_pWndTab != NULL)
    {
        m_pWndTab->m_dwTrackFlags |= TRACKF_LAYOUT_NEEDED;
        // The index passed on comes from a linear search, so it is -1 if this item is no longer in
        // its strip's list.
        TabWndAccess::OnItemTextChanged(m_pWndTab, m_pWndTab->ItemFind(this));
    }
}

// --- the strip -----------------------------------------------------------------

CExtTabWnd::CExtTabWnd()
{
    PmBridge_Install(true);
}

CExtTabWnd::~CExtTabWnd()
{
    // Each watch still on the stack is told the strip is gone, so code that resumes after a
    // handler sees IsGone() and stops touching members. This happens before the window and items
    // are destroyed.
    for (CLifeWatch* pWatch = m_pLifeWatch; pWatch != NULL; pWatch = pWatch->m_pOuter)
        pWatch->m_pWnd = NULL;
    m_pLifeWatch = NULL;
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        DestroyWindow();
    // False: no repaint is asked for while the strip is being torn down.
    ItemRemoveAll(false);
    PmBridge_Uninstall();
}

bool CExtTabWnd::RegisterTabWndClass()
{
    static bool g_bRegistered = false;
    // The function-local static flag is shared by every call, across all strips.
    return stat_RegisterControlClass(g_pszClassName, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC, g_bRegistered);
}

bool CExtTabWnd::Create(CWnd* pParent, const RECT& rc, UINT nID, DWORD dwWindowStyle, DWORD dwTabWndStyle,
                        CCreateContext* pContext)
{
    if (!RegisterTabWndClass())
        return false;
    // Set before CWnd::Create so that PreSubclassWindow, reached during creation, keeps the tab
    // style given here instead of splitting it out of the window style.
    m_dwTrackFlags |= TRACKF_CREATED;
    m_dwTabWndStyle = dwTabWndStyle;
    if (!CWnd::Create(g_pszClassName, "", dwWindowStyle, rc, pParent, nID, pContext))
        return false;
    // A failure in OnCreated makes Create return false even though the window exists.
    return OnCreated();
}

BOOL CExtTabWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!RegisterTabWndClass() || !CWnd::PreCreateWindow(cs))
        return FALSE;
    // Forces this control's registered class whatever class the caller asked for.
    cs.lpszClass = g_pszClassName;
    return TRUE;
}

void CExtTabWnd::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    // Keyboard-cue state is read from the parent each time a window is attached.
    m_dwUiState = CExtUiState::FromParent(m_hWnd);
    if ((m_dwTrackFlags & TRACKF_CREATED) != 0)
        return;
    // For a window not made through Create, the low 16 bits of its style are taken as tab style
    // and removed from the window style. For example, window style 0x50000003 gives tab style
    // 0x0003 and window style 0x50000000.
    const DWORD dwStyle = GetStyle();
    m_dwTabWndStyle = dwStyle & 0xFFFF;
    ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, (LONG_PTR)(dwStyle & ~0xFFFFu));
    // No bool can be returned from here, so a failed start-up throws a resource exception instead.
    if (!OnCreated())
        AfxThrowResourceException();
}

bool CExtTabWnd::OnCreated()
{
    // Tips are shown by the kit's shared tip window, which is not part of
    // this strip yet: no tooltip control is made here.
    EnableToolTips(TRUE);
    // Lays the strip out for its first use without asking for a repaint.
    UpdateTabWnd(false);
    return true;
}

void CExtTabWnd::LinkItems()
{
    // Rebuilds every prev/next pointer from array order; the group walks in ModifyItemStyle depend
    // on these, so it must run after any insertion, removal or move.
    const int n = ItemGetCount();
    for (int i = 0; i < n; ++i)
    {
        m_arrItems[i]->m_pPrev = i > 0 ? m_arrItems[i - 1] : NULL;
        m_arrItems[i]->m_pNext = i + 1 < n ? m_arrItems[i + 1] : NULL;
    }
    TabWndAccess::OnItemsChanged(this);
}

CExtTabWnd::TAB_ITEM_INFO* CExtTabWnd::ItemInsert(LPCTSTR sText, const CExtCmdIcon* pIcon, DWORD dwItemStyle,
                                                  int nIndex, LPARAM lParam, bool bUpdate)
{
    const int nCount = ItemGetCount();
    // Any out-of-range index, including -1, appends at the end.
    if (nIndex < 0 || nIndex > nCount)
        nIndex = nCount;
    // The strip keeps the selection itself.
    dwItemStyle &= ~TIS_SELECTED;
    TAB_ITEM_INFO* pItem = new TAB_ITEM_INFO(this, dwItemStyle, sText, pIcon, lParam);
    m_arrItems.InsertAt(nIndex, pItem);
    LinkItems();
    // The selection and tracked indices at or after the insertion point move up by one to keep
    // naming the same items; -1 is never shifted.
    if (m_nSelIndex >= nIndex)
        ++m_nSelIndex;
    ShiftTrackedIndices(nIndex, +1);
    if ((dwItemStyle & TIS_INVISIBLE) == 0)
        ++m_nVisibleCount;
    CLifeWatch watch(*this);
    OnItemInserted(nIndex, pItem);
    // NULL is returned when the handler destroyed the strip; the new item is not used afterwards.
    if (watch.IsGone())
        return NULL;
    UpdateTabWnd(bUpdate);
    // The handler may have removed the new item again.
    return ItemFind(pItem) >= 0 ? pItem : NULL;
}

void CExtTabWnd::ShiftTrackedIndices(int nFrom, int nDelta)
{
    // Only indices at or after nFrom shift; -1 stays -1 whenever nFrom is 0 or more.
    for (int* p : {&m_nHoverIndex, &m_nHoverTrackingHitTest, &m_nPushedTrackingHitTest, &m_nDelayedSelIndex})
        if (*p >= nFrom)
            *p += nDelta;
}

void CExtTabWnd::MoveTrackedIndices(int nFrom, int nTo)
{
    for (int* p : {&m_nHoverIndex, &m_nHoverTrackingHitTest, &m_nPushedTrackingHitTest, &m_nDelayedSelIndex})
    {
        if (*p < 0)
            continue;
        // Mirrors a remove-then-insert of one item. Moving 1 to 3: index 1 becomes 3, 2 becomes 1,
        // 3 becomes 2, and 0 and 4 keep their values. Negative indices are skipped.
        if (*p == nFrom)
            *p = nTo;
        else if (nFrom < nTo && *p > nFrom && *p <= nTo)
            --*p;
        else if (nFrom > nTo && *p >= nTo && *p < nFrom)
            ++*p;
    }
}

int CExtTabWnd::ItemRemove(int nIndex, int nCount, bool bUpdate)
{
    // A negative or past-the-end index names no item: nothing is removed.
    if (nCount <= 0 || nIndex < 0 || nIndex >= ItemGetCount())
        return 0;
    CLifeWatch watch(*this);
    // The owner hears first, of the items that will really go; it may change
    // the items or delete the strip, so what is left is checked again after.
    OnItemsRemoving(nIndex, std::min(nCount, ItemGetCount() - nIndex), true);
    if (watch.IsGone() || nIndex >= ItemGetCount())
        return 0;
    // The count is clamped again to what the handler left. Removing 5 items from index 8 of 10
    // removes 2.
    nCount = std::min(nCount, ItemGetCount() - nIndex);
    const int nLast = nIndex + nCount - 1;
    // A selection after the removed range moves down by nCount; a selection inside it is cleared
    // to -1, not moved to a neighbour.
    if (m_nSelIndex > nLast)
        m_nSelIndex -= nCount;
    else if (m_nSelIndex >= nIndex)
        m_nSelIndex = -1;
    if (m_nDelayedSelIndex >= nIndex)
        HoverSelectCancel();
    // Items are deleted from the highest index down, so each RemoveAt leaves the lower indices
    // still to be deleted in place.
    for (int i = nLast; i >= nIndex; --i)
    {
        TAB_ITEM_INFO* pItem = m_arrItems[i];
        if ((pItem->m_dwItemStyle & TIS_INVISIBLE) == 0)
            m_nVisibleCount = std::max(0, m_nVisibleCount - 1);
        m_arrItems.RemoveAt(i);
        delete pItem;
    }
    LinkItems();
    // Tracked indices at or after the removal point are reset rather than shifted.
    if (m_nPushedTrackingHitTest >= nIndex)
        m_nPushedTrackingHitTest = -1;
    if (m_nHoverTrackingHitTest >= nIndex)
        m_nHoverTrackingHitTest = -1;
    if (m_nHoverIndex >= nIndex)
        m_nHoverIndex = -1;
    m_dwTrackFlags |= TRACKF_LAYOUT_NEEDED;
    // The second notice reports the final clamped count, after the items are already deleted.
    OnItemsRemoving(nIndex, nCount, false);
    if (!watch.IsGone())
        UpdateTabWnd(bUpdate);
    return nCount;
}

void CExtTabWnd::ItemRemoveAll(bool bUpdate)
{
    if (ItemGetCount() > 0)
    {
        CLifeWatch watch(*this);
        OnItemsRemovingAll(true);
        if (watch.IsGone())
            return;
        // The count is read on each pass, but the array shrinks only after the loop, so every item
        // is deleted once.
        for (int i = 0; i < ItemGetCount(); ++i)
            delete m_arrItems[i];
        m_arrItems.RemoveAll();
        m_arrItems.FreeExtra();
        TabWndAccess::OnItemsChanged(this);
        m_nVisibleCount = 0;
        m_nSelIndex = -1;
        // All tracking indices are reset together, with the selection, before the second notice
        // goes out.
        m_nPushedTrackingHitTest = m_nHoverTrackingHitTest = m_nHoverIndex = m_nDelayedSelIndex = -1;
        m_dwTrackFlags |= TRACKF_LAYOUT_NEEDED;
        OnItemsRemovingAll(false);
        if (watch.IsGone())
            return;
    }
    // With bUpdate false and no items, nothing at all happens.
    if (bUpdate)
        UpdateTabWnd(true);
}

CExtTabWnd::TAB_ITEM_INFO* CExtTabWnd::ItemGet(int nIndex) const
{
    if (nIndex < 0 || nIndex >= ItemGetCount())
        return NULL;
    return m_arrItems[nIndex];
}

int CExtTabWnd::ItemFind(const TAB_ITEM_INFO* pItem) const
{
    // A null item pointer matches nothing and gives -1 without scanning.
    for (int i = 0; pItem != NULL && i < ItemGetCount(); ++i)
        if (m_arrItems[i] == pItem)
            return i;
    return -1;
}

LPARAM CExtTabWnd::ItemLParamGet(int nIndex) const
{
    const TAB_ITEM_INFO* pItem = ItemGet(nIndex);
    return pItem != NULL ? pItem->m_lParam : 0;
}

int CExtTabWnd::ItemFindByLParam(LPARAM lParam, int nStartAfter, bool bVisibleOnly, bool bInvisibleOnly) const
{
    // A nStartAfter of -1 or less starts at index 0; the two only-flags are both checked, so
    // passing both true finds nothing.
    for (int i = std::max(0, nStartAfter + 1); i < ItemGetCount(); ++i)
    {
        const TAB_ITEM_INFO* pItem = m_arrItems[i];
        if (pItem->m_lParam != lParam)
            continue;
        const bool bVisible = pItem->IsVisible();
        if ((bVisibleOnly && !bVisible) || (bInvisibleOnly && bVisible))
            continue;
        return i;
    }
    return -1;
}

int CExtTabWnd::ItemFindByStyle(DWORD dwAllOf, DWORD dwNoneOf, int nStartAfter) const
{
    for (int i = std::max(0, nStartAfter + 1); i < ItemGetCount(); ++i)
    {
        const DWORD dwStyle = m_arrItems[i]->GetItemStyle();
        // Styles come through GetItemStyle, so OnQueryItemStyle overrides take part; dwAllOf 0
        // demands no bits.
        if (dwAllOf != 0 && (dwStyle & dwAllOf) != dwAllOf)
            continue;
        if ((dwStyle & dwNoneOf) != 0)
            continue;
        return i;
    }
    return -1;
}

void CExtTabWnd::ItemGetGroupRange(int nIndex, int& nFirst, int& nLast, TAB_ITEM_INFO** ppFirst,
                                   TAB_ITEM_INFO** ppLast) const
{
    nFirst = nLast = -1;
    if (ItemGet(nIndex) != NULL)
    {
        nFirst = nIndex;
        // The backward walk stops at index 0 even if item 0 is not a group start. With groups
        // starting at 0 and 3 among 5 items, index 4 gives nFirst 3 and nLast 4.
        while (nFirst > 0 && !m_arrItems[nFirst]->IsGroupStart())
            --nFirst;
        nLast = nIndex;
        while (nLast + 1 < ItemGetCount() && !m_arrItems[nLast + 1]->IsGroupStart())
            ++nLast;
    }
    // For an invalid nIndex both indices stay -1, and any requested pointers are set to NULL.
    if (ppFirst != NULL)
        *ppFirst = ItemGet(nFirst);
    if (ppLast != NULL)
        *ppLast = ItemGet(nLast);
}

bool CExtTabWnd::ItemMove(int nFrom, int nTo, bool bUpdate)
{
    auto isValid = [&]() {
        const int nCount = ItemGetCount();
        return nCount > 0 && nFrom >= 0 && nFrom < nCount && nTo >= 0 && nTo < nCount && nFrom != nTo;
    };
    if (!isValid())
        return false;
    CLifeWatch watch(*this);
    // The range is checked again after the handler, which may have changed the items.
    if (!OnItemMoving(nFrom, nTo) || watch.IsGone() || !isValid())
        return false;
    // The item object itself moves, with everything it holds (its tooltip
    // text too). The selection stays with the item it belonged to, moved or
    // not: nothing else is selected, so no page changes.
    TAB_ITEM_INFO* pSel = ItemGet(m_nSelIndex);
    TAB_ITEM_INFO* pItem = m_arrItems[nFrom];
    m_arrItems.RemoveAt(nFrom);
    m_arrItems.InsertAt(nTo, pItem);
    LinkItems();
    // The selected item is found again by pointer, so the selection follows it to its new index.
    m_nSelIndex = ItemFind(pSel);
    MoveTrackedIndices(nFrom, nTo);
    m_dwTrackFlags |= TRACKF_LAYOUT_NEEDED;
    // Layout and scrolling to the moved item need a live window; without one only the update below
    // runs.
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
    {
        RecalcLayout();
        ItemEnsureVisible(nTo, false);
    }
    UpdateTabWnd(bUpdate);
    OnItemMoved(nFrom, nTo);
    return true;
}

int CExtTabWnd::ItemFindByAccessChar(UINT nChar, int nStartAfter, bool bWrap) const
{
    // Zero and the '0' character never match.
    if (nChar == '0' || nChar == 0)
        return -1;
    const int nCount = ItemGetCount();
    // 1: found; 0: go on; -1: stop the search.
    auto check = [&](int i) -> int {
        // The starting item itself is skipped, as are hidden or disabled items; text comes through
        // OnQueryItemText.
        if (i == nStartAfter)
            return 0;
        const TAB_ITEM_INFO* pItem = m_arrItems[i];
        if (!pItem->IsVisible() || !pItem->IsEnabled())
            return 0;
        const CString sText = OnQueryItemText(pItem);
        return CExtMnemonic::Matches(sText, nChar) ? 1 : 0;
    };
    // Search runs from after nStartAfter to the end. If that start is past the last item, bWrap
    // restarts at 0; otherwise nothing is found.
    int nStart = nStartAfter < 0 ? 0 : nStartAfter + 1;
    if (nStart >= nCount)
    {
        if (!bWrap)
            return -1;
        nStart = 0;
    }
    for (int i = nStart; i < nCount; ++i)
    {
        const int r = check(i);
        if (r != 0)
            return r > 0 ? i : -1;
    }
    // The wrapped part covers items before nStartAfter, only when the first pass did not already
    // start at 0.
    if (nStartAfter > 0 && nStart > 0)
        for (int i = 0; i < nStartAfter && i < nCount; ++i)
        {
            const int r = check(i);
            if (r != 0)
                return r > 0 ? i : -1;
        }
    return -1;
}

// --- selection -----------------------------------------------------------------

bool CExtTabWnd::OnSelectionChange(int nOld, int nNew, bool bBefore)
{
    (void)nOld;
    // By default a change is refused only toward a disabled item; clearing the selection with -1
    // is always allowed.
    if (bBefore && nNew >= 0)
    {
        const TAB_ITEM_INFO* pItem = ItemGet(nNew);
        if (pItem != NULL && !pItem->IsEnabled())
            return false;
    }
    return true;
}

int CExtTabWnd::SelectionSet(int nIndex, bool bEnsureVisible, bool bUpdate)
{
    const int nOld = m_nSelIndex;
    // Any negative index is treated as clearing the selection.
    if (nIndex < 0)
        nIndex = -1;
    // An index beyond the items names no item: refused.
    if (nIndex >= ItemGetCount())
        return nOld;
    CLifeWatch watch(*this);
    if (!OnSelectionChange(nOld, nIndex, true))
        return watch.IsGone() ? nOld : m_nSelIndex;
    // The handler may have deleted the strip or changed its items: the
    // change goes ahead only while the index still names an item.
    if (watch.IsGone())
        return nOld;
    if (nIndex >= ItemGetCount())
        return m_nSelIndex;
    // The style bits of the old and new items are changed through ModifyItemStyle, so the new item
    // also becomes its group's active item.
    const int nPrev = m_nSelIndex;
    if (TAB_ITEM_INFO* pOld = ItemGet(nPrev))
        pOld->ModifyItemStyle(TIS_SELECTED, 0);
    m_nSelIndex = nIndex;
    if (TAB_ITEM_INFO* pNew = ItemGet(nIndex))
        pNew->ModifyItemStyle(0, TIS_SELECTED);
    m_dwTrackFlags |= TRACKF_LAYOUT_NEEDED;
    TabWndAccess::OnSelectionChanged(this, m_nSelIndex);
    if (!OnSelectionChange(nPrev, nIndex, false))
        return watch.IsGone() ? nOld : m_nSelIndex;
    if (watch.IsGone())
        return nOld;
    if (bEnsureVisible && m_nSelIndex >= 0)
        ItemEnsureVisible(m_nSelIndex, bUpdate);
    else
        UpdateTabWnd(bUpdate);
    // On success the previous selection index is returned, not the new one.
    return nOld;
}

// --- styles ----------------------------------------------------------------------

DWORD CExtTabWnd::ModifyTabWndStyle(DWORD dwRemove, DWORD dwAdd, bool bUpdate)
{
    const DWORD dwOld = m_dwTabWndStyle;
    m_dwTabWndStyle = (dwOld & ~dwRemove) | dwAdd;
    // In fit-items mode the scroll position is reset to 0.
    if ((m_dwTabWndStyle & TWS_FIT_ITEMS) != 0)
        m_nScrollPos = 0;
    UpdateTabWnd(bUpdate);
    return dwOld;
}

DWORD CExtTabWnd::ModifyTabWndStyleEx(DWORD dwRemove, DWORD dwAdd, bool bUpdate)
{
    const DWORD dwOld = m_dwTabWndStyleEx;
    m_dwTabWndStyleEx = (dwOld & ~dwRemove) | dwAdd;
    UpdateTabWnd(bUpdate);
    return dwOld;
}

int CExtTabWnd::OrientationSet(int nOrient, bool bUpdate)
{
    const int nOld = OrientationGet();
    // Only bits inside TWS_ORIENT_MASK are taken from nOrient; other style bits are kept.
    m_dwTabWndStyle = (m_dwTabWndStyle & ~(DWORD)TWS_ORIENT_MASK) | ((DWORD)nOrient & TWS_ORIENT_MASK);
    UpdateTabWnd(bUpdate);
    return nOld;
}

// By default leaves the style unchanged; overrides may rewrite what GetItemStyle reports.
void CExtTabWnd::OnQueryItemStyle(const TAB_ITEM_INFO* pItem, DWORD& dwStyle) const
{
    (void)pItem, (void)dwStyle;
}

// By default the masks pass through unchanged; overrides may edit dwRemove and dwAdd before they
// are applied.
void CExtTabWnd::OnItemStyleChanging(TAB_ITEM_INFO* pItem, DWORD dwOld, DWORD& dwRemove, DWORD& dwAdd)
{
    (void)pItem, (void)dwOld, (void)dwRemove, (void)dwAdd;
}

// By default leaves the data unchanged; overrides may alter what GetItemData returns.
void CExtTabWnd::OnQueryItemData(const TAB_ITEM_INFO* pItem, DWORD& dwData) const
{
    (void)pItem, (void)dwData;
}

// By default the masks pass through unchanged; overrides may edit dwRemove and dwAdd before they
// are applied.
void CExtTabWnd::OnItemDataChanging(TAB_ITEM_INFO* pItem, DWORD dwOld, DWORD& dwRemove, DWORD& dwAdd)
{
    (void)pItem, (void)dwOld, (void)dwRemove, (void)dwAdd;
}

DWORD CExtTabWnd::TabPaintGetItemStyle(int nIndex) const
{
    // An index that names no item paints with style 0.
    const TAB_ITEM_INFO* pItem = ItemGet(nIndex);
    return pItem != NULL ? pItem->GetItemStyle() : 0;
}
