// CExtPopupMenuWnd: options, registered messages, the factory, the list of
// menus and the item operations.
#include "PopupMenuWnd.h"
#include "text/Mnemonic.h"
#include "commands/CmdManager.h"
#include "resources/ResourceManager.h"
#include "theme/Theme.h"

// Registers the class's runtime information and creation function, so that InstantiatePopupMenu
// can make a menu from RUNTIME_CLASS(CExtPopupMenuWnd) through CreateObject, and its IsKindOf
// check accepts the result as a CExtPopupBaseWnd.
IMPLEMENT_DYNCREATE(CExtPopupMenuWnd, CExtPopupBaseWnd)

bool CExtPopupMenuWnd::g_bMenuShadows = true;
bool CExtPopupMenuWnd::g_bMenuHideRarelyUsed = true;
bool CExtPopupMenuWnd::g_bMenuExpandAfterDelay = true;
bool CExtPopupMenuWnd::g_bMenuHighlightRarelyUsed = true;
bool CExtPopupMenuWnd::g_bMenuShowTips = true;
bool CExtPopupMenuWnd::g_bMenuAnimateExpanding = true;
bool CExtPopupMenuWnd::g_bMenuInWorkArea = true;
// Kind 4 is "Fade" in GetAnimationName's table when no string resource replaces that name.
int CExtPopupMenuWnd::g_nMenuAnimationType = 4;
// Read as milliseconds, so 4000 is four seconds.
int CExtPopupMenuWnd::g_nMenuAutoExpandDelay = 4000;
bool CExtPopupMenuWnd::g_bMenuLargeIcons = false;

// Each message is registered under "CExtPopupMenuWnd::" plus its member name (g_nMsgTearOff
// becomes "CExtPopupMenuWnd::g_nMsgTearOff"); the system gives every caller that registers the
// same string the same value, so other modules can use the same message.
#define EXT_POPUP_MENU_MSG(name) \
    const UINT CExtPopupMenuWnd::name = ::RegisterWindowMessageA("CExtPopupMenuWnd::" #name)
EXT_POPUP_MENU_MSG(g_nMsgPrepareMenu);
EXT_POPUP_MENU_MSG(g_nMsgPrepareOneMenuLevel);
EXT_POPUP_MENU_MSG(g_nMsgNotifyMenuClosed);
EXT_POPUP_MENU_MSG(g_nMsgInstantiatePopupMenu);
EXT_POPUP_MENU_MSG(g_nMsgPrepareDesktopBk);
EXT_POPUP_MENU_MSG(g_nMsgPopupNext);
EXT_POPUP_MENU_MSG(g_nMsgPopupPrev);
EXT_POPUP_MENU_MSG(g_nMsgNotifyMenuExpanded);
EXT_POPUP_MENU_MSG(g_nMsgPopupDrawItem);
EXT_POPUP_MENU_MSG(g_nMsgPopupDrawLeftArea);
EXT_POPUP_MENU_MSG(g_nMsgPopupDrawBackground);
EXT_POPUP_MENU_MSG(g_nMsgCreateInplaceEdit);
EXT_POPUP_MENU_MSG(g_nMsgRibbonFileMenuButtonInvocation);
EXT_POPUP_MENU_MSG(g_nMsgRibbonFileMenuButtonQuery);
EXT_POPUP_MENU_MSG(g_nMsgItemCoveringNotification);
EXT_POPUP_MENU_MSG(g_nMsgTearOff);
EXT_POPUP_MENU_MSG(g_nMsgCustomFloatPos);
#undef EXT_POPUP_MENU_MSG

CString CExtPopupMenuWnd::GetAnimationName(int nKind)
{
    // The fallback names in kind order, indices 0 to 10.
    static const char* const s_names[] = {"(none)", "Random select", "Roll", "Slide", "Fade", "Roll and stretch",
                                          "Slide and stretch", "Noise", "Boxes", "Circles", "Holes"};
    // With 11 names, kinds below 0 or above 10 give an empty string.
    if (nKind < 0 || nKind >= (int)(sizeof(s_names) / sizeof(s_names[0])))
        return CString();
    CString str;
    // The resource is tried first (kind 4 loads 30358 + 4 = 30362); a failed load or an empty
    // string falls back to the English name.
    if (!g_ResourceManagerHolder->LoadString(str, 30358 + nKind) || str.IsEmpty())
        str = s_names[nKind];
    return str;
}

CTypedPtrList<CPtrList, CExtPopupMenuWnd*>& CExtPopupMenuWnd::GetAllMenus()
{
    // Made on first use, so that menus built during static initialisation
    // find it.
    static CTypedPtrList<CPtrList, CExtPopupMenuWnd*> s_list;
    // Menus add themselves here in their constructor and leave in their destructor, so the list
    // holds only live objects.
    return s_list;
}

// --- liveness checks ----------------------------------------------------------

namespace
{
// The checks on the stack, newest first (the user-interface thread only).
CExtPopupMenuWnd::CAliveCheck* g_pAliveChecks = NULL;
} // namespace

// Pushes the check onto the head of the list, so nested checks sit newest first.
CExtPopupMenuWnd::CAliveCheck::CAliveCheck(const CExtPopupMenuWnd* pMenu) : m_pMenu(pMenu), m_pNext(g_pAliveChecks)
{
    g_pAliveChecks = this;
}

// The check is searched for, not simply popped, so checks may end in any order; walking a pointer
// to each link lets the head be unlinked with no special case.
CExtPopupMenuWnd::CAliveCheck::~CAliveCheck()
{
    for (CAliveCheck** pp = &g_pAliveChecks; *pp != NULL; pp = &(*pp)->m_pNext)
        if (*pp == this)
        {
            *pp = m_pNext;
            break;
        }
}

CExtPopupMenuWnd::CExtPopupMenuWnd()
{
    GetAllMenus().AddTail(this);
}

CExtPopupMenuWnd::~CExtPopupMenuWnd()
{
    // Every check that watches this menu is cleared, so IsAlive turns false for a handler's caller
    // once the menu is gone.
    for (CAliveCheck* p = g_pAliveChecks; p != NULL; p = p->m_pNext)
        if (p->m_pMenu == this)
            p->m_pMenu = NULL;
    // Sub-menus are deleted first; ItemRemove takes each item out of the array before deleting its
    // sub-menu, so their own parent scan below finds nothing to clear.
    ItemRemove(-1);
    CTypedPtrList<CPtrList, CExtPopupMenuWnd*>& list = GetAllMenus();
    POSITION pos = list.Find(this);
    // A menu missing from the list is tolerated: Find gives NULL and nothing is removed.
    if (pos != NULL)
        list.RemoveAt(pos);
    // A sub-menu deleted by someone other than its item: the item must not
    // delete it again.
    if (m_pWndParentMenu != NULL)
        for (INT_PTR i = 0; i < m_pWndParentMenu->ItemGetCount(); ++i)
            if (m_pWndParentMenu->m_arrItems.ElementAt(i).m_pPopup == this)
                m_pWndParentMenu->m_arrItems.ElementAt(i).m_pPopup = NULL;
    // A menu deleted by someone who did not own it: the site must never
    // point at it again.
    GetSite().OnMenuDeleted(this);
}

// --- the factory -----------------------------------------------------------

CExtPopupBaseWnd* CExtPopupMenuWnd::InstantiatePopupMenu(HWND hWndOwner, CRuntimeClass* pClass, CObject* pCreator,
                                                         void* pExtra)
{
    // Only a live owner window is asked; otherwise the class alone is used.
    if (hWndOwner != NULL && ::IsWindow(hWndOwner))
    {
        // m_pResult starts as NULL, so a window that ignores the message leaves it NULL and the
        // walk goes on.
        INSTANTIATEPOPUPMENUDATA data = {pClass, pCreator, pExtra, NULL};
        // Walk from child to parent; a window that is not a child ends the
        // walk (the framework has no frame windows to go on to). The bound
        // guards against parent chains that loop.
        HWND hWnd = hWndOwner;
        // At most 256 windows are asked.
        for (int nStep = 0; hWnd != NULL && nStep < 256; ++nStep)
        {
            ::SendMessageA(hWnd, g_nMsgInstantiatePopupMenu, (WPARAM)&data, 0);
            if (data.m_pResult != NULL)
                return data.m_pResult;
            // IsWindow is checked again because the handler may have destroyed the window it was
            // sent to.
            if (!::IsWindow(hWnd) || (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD) == 0)
                break;
            hWnd = ::GetParent(hWnd);
        }
    }
    if (pClass == NULL)
        return NULL;
    CObject* pObject = pClass->CreateObject();
    if (pObject == NULL)
        return NULL;
    // An object of a class that is no popup window is deleted at once, so the caller never
    // receives a wrong type.
    if (!pObject->IsKindOf(RUNTIME_CLASS(CExtPopupBaseWnd)))
    {
        delete pObject;
        return NULL;
    }
    return static_cast<CExtPopupBaseWnd*>(pObject);
}

// --- filling -------------------------------------------------------------------

bool CExtPopupMenuWnd::CreatePopupMenu(HWND hWndCmdReceiver)
{
    // Runs before the sub-menu test, so a sub-menu is emptied even though the call then answers
    // false.
    ItemRemove(-1);
    if (m_pWndParentMenu != NULL)
        return false;
    m_bTopLevel = true;
    m_pWndParentMenu = NULL;
    m_hWndCmdReceiver = hWndCmdReceiver;
    // Brings the content size back to its empty value for the new menu.
    UpdateDisplayedItems();
    return true;
}

// --- items ------------------------------------------------------------------------

CExtPopupMenuWnd::MENUITEMDATA& CExtPopupMenuWnd::ItemGetInfo(INT_PTR nIndex)
{
    // No range check here, unlike ItemGetText and the other lookups: nIndex must lie between 0 and
    // ItemGetCount() - 1.
    return m_arrItems.ElementAt(nIndex);
}

const CExtPopupMenuWnd::MENUITEMDATA& CExtPopupMenuWnd::ItemGetInfo(INT_PTR nIndex) const
{
    return m_arrItems.GetAt(nIndex);
}

CString CExtPopupMenuWnd::ItemGetText(INT_PTR nIndex) const
{
    if (nIndex < 0 || nIndex >= ItemGetCount())
        return CString();
    return m_arrItems.GetAt(nIndex).m_sText;
}

CString CExtPopupMenuWnd::ItemGetAccelText(INT_PTR nIndex) const
{
    if (nIndex < 0 || nIndex >= ItemGetCount())
        return CString();
    return m_arrItems.GetAt(nIndex).m_sAccelText;
}

bool CExtPopupMenuWnd::ItemSetAccelText(INT_PTR nIndex, LPCTSTR lpszAccelText)
{
    if (nIndex < 0 || nIndex >= ItemGetCount())
        return false;
    MENUITEMDATA& mi = m_arrItems.ElementAt(nIndex);
    // The new text changes the item's width, so it is measured again and the content size
    // recomputed.
    mi.SetAccelText(lpszAccelText);
    MeasureItem(mi);
    UpdateDisplayedItems();
    return true;
}

CExtPopupMenuWnd* CExtPopupMenuWnd::ItemGetPopup(INT_PTR nIndex) const
{
    if (nIndex < 0 || nIndex >= ItemGetCount())
        return NULL;
    return m_arrItems.GetAt(nIndex).m_pPopup;
}

INT_PTR CExtPopupMenuWnd::ItemFindPosForCmdID(UINT nCmdID) const
{
    // Linear search for the first match; through the cast, 0 finds the first separator and
    // (UINT)-1 the first sub-menu item.
    for (INT_PTR i = 0; i < ItemGetCount(); ++i)
        if ((UINT)m_arrItems.GetAt(i).m_nCmdID == nCmdID)
            return i;
    return -1;
}

void CExtPopupMenuWnd::stat_DeleteSubMenu(CExtPopupMenuWnd* pPopup)
{
    if (pPopup == NULL)
        return;
    // Emptied before deletion, so the deepest sub-menus go first.
    pPopup->ItemRemove(-1);
    // Only a menu whose window was created has one to destroy.
    if (pPopup->GetSafeHwnd() != NULL)
        pPopup->DestroyWindow();
    delete pPopup;
}

bool CExtPopupMenuWnd::ItemRemove(INT_PTR nIndex)
{
    if (nIndex == -1)
    {
        // Taken out of the array first, so that a sub-menu being deleted
        // never sees a half-emptied parent.
        while (ItemGetCount() > 0)
        {
            // Works from the end, so no item needs renumbering while the array empties.
            const INT_PTR nLast = ItemGetCount() - 1;
            CExtPopupMenuWnd* pPopup = m_arrItems.GetAt(nLast).m_pPopup;
            m_arrItems.RemoveAt(nLast);
            stat_DeleteSubMenu(pPopup);
        }
        m_nCurIndex = -1;
        m_bHasHiddenItems = false;
        // Width 80 is the minimum content width an empty menu reports.
        m_sizeContent = CSize(80, 0);
        return true;
    }
    if (nIndex < 0 || nIndex >= ItemGetCount())
        return false;
    CExtPopupMenuWnd* pPopup = m_arrItems.GetAt(nIndex).m_pPopup;
    m_arrItems.RemoveAt(nIndex);
    stat_DeleteSubMenu(pPopup);
    // Renumbers the items after the gap: removing index 1 of 4 turns the old items 2 and 3 into 1
    // and 2.
    for (INT_PTR i = nIndex; i < ItemGetCount(); ++i)
        m_arrItems.ElementAt(i).m_nIndex = (int)i;
    // A selection at or after the removed position no longer names the same item, so it is
    // dropped.
    if (m_nCurIndex >= (int)nIndex)
        m_nCurIndex = -1;
    UpdateDisplayedItems();
    return true;
}

bool CExtPopupMenuWnd::ItemInsert(UINT nCmdID, INT_PTR nPos, LPCTSTR lpszText, HICON hIcon)
{
    // -1 appends; nPos equal to the count is also valid and appends too.
    if (nPos == -1)
        nPos = ItemGetCount();
    if (nPos < 0 || nPos > ItemGetCount())
        return false;
    MENUITEMDATA mi;
    mi.m_hWndCmdReceiver = m_hWndCmdReceiver;
    // ID_POPUP_ITEM is -1, so a sub-menu item is asked for with nCmdID 0xFFFFFFFF.
    if (nCmdID == (UINT)ID_SEPARATOR_ITEM)
        mi.m_nCmdID = ID_SEPARATOR_ITEM;
    else if (nCmdID == (UINT)ID_POPUP_ITEM)
    {
        mi.m_nCmdID = ID_POPUP_ITEM;
        mi.SetText(lpszText);
    }
    else
    {
        // Command identifiers that are negative as int, such as 0x80000000, are refused along with
        // 0.
        if ((int)nCmdID <= 0)
            return false;
        mi.m_nCmdID = (int)nCmdID;
        if (lpszText != NULL)
        {
            // A given text makes the item keep its own state and texts instead of the profile's.
            mi.m_bOwnState = true;
            mi.SetText(lpszText);
        }
        else
        {
            CExtCmdItem* pCmd = g_CommandManagerHolder->GetCommand(
                g_CommandManagerHolder->ProfileNameForWindow(m_hWndCmdReceiver), nCmdID);
            // An unregistered command fails before anything has been allocated.
            if (pCmd == NULL)
                return false;
            // A tab in the text outranks the command's accelerator text.
            mi.SetAccelText(pCmd->m_sAccelText);
            // The menu text is preferred; a command without one shows its toolbar text.
            mi.SetText(!pCmd->m_sMenuText.IsEmpty() ? pCmd->m_sMenuText : pCmd->m_sToolbarText);
        }
    }
    if (hIcon != NULL)
        mi.m_iconOwn.AssignFromHICON(hIcon, true);
    if (mi.IsPopup())
    {
        // The sub-menu is made only after every failing return, so a refused insertion leaves
        // nothing behind.
        mi.m_pPopup = new CExtPopupMenuWnd;
        mi.m_pPopup->m_pWndParentMenu = this;
        mi.m_pPopup->m_hWndCmdReceiver = m_hWndCmdReceiver;
        mi.m_pPopup->m_dwTrackFlags = m_dwTrackFlags;
    }
    mi.m_nIndex = (int)nPos;
    MeasureItem(mi);
    // InsertAt copies the record into the array; the sub-menu pointer goes with the copy and is
    // owned from there.
    m_arrItems.InsertAt(nPos, mi);
    // Items after the new one move up by one, e.g. inserting at 1 in a menu of 3 renumbers the old
    // 1 and 2 as 2 and 3.
    for (INT_PTR i = nPos + 1; i < ItemGetCount(); ++i)
        m_arrItems.ElementAt(i).m_nIndex = (int)i;
    UpdateDisplayedItems();
    return true;
}

CExtCmdItem* CExtPopupMenuWnd::ItemGetCmd(INT_PTR nIndex) const
{
    if (nIndex < 0 || nIndex >= ItemGetCount())
        return NULL;
    const MENUITEMDATA& mi = m_arrItems.GetAt(nIndex);
    // Separators (0) and sub-menu items (-1) have no command.
    if (mi.m_nCmdID <= 0)
        return NULL;
    // The item's own receiver outranks the menu's.
    HWND hWnd = mi.m_hWndCmdReceiver != NULL ? mi.m_hWndCmdReceiver : m_hWndCmdReceiver;
    LPCTSTR lpszProfile = g_CommandManagerHolder->ProfileNameForWindow(hWnd);
    if (lpszProfile == NULL)
        return NULL;
    return g_CommandManagerHolder->GetCommand(lpszProfile, (UINT)mi.m_nCmdID);
}

CExtCmdIcon* CExtPopupMenuWnd::ItemGetIcon(INT_PTR nIndex)
{
    if (nIndex < 0 || nIndex >= ItemGetCount())
        return NULL;
    return FindItemIcon(m_arrItems.ElementAt(nIndex));
}

// --- queries -------------------------------------------------------------------

bool CExtPopupMenuWnd::OnQueryLayoutRTL() const
{
    // Sub-menus take their direction from the chain up to the top-level menu.
    if (m_pWndParentMenu != NULL)
        return m_pWndParentMenu->OnQueryLayoutRTL();
    return CExtPopupBaseWnd::OnQueryLayoutRTL();
}

bool CExtPopupMenuWnd::IsKitShadowEnabled() const
{
    // Both the base's setting and the absence of TMF_NO_SHADOW are needed.
    return CExtPopupBaseWnd::IsKitShadowEnabled() && (m_dwTrackFlags & TMF_NO_SHADOW) == 0;
}

bool CExtPopupMenuWnd::PmQuery_GetLastItemIconColumn(int& nWidth) const
{
    nWidth = 0;
    // An empty menu answers false with width 0.
    if (ItemGetCount() == 0)
        return false;
    nWidth = m_arrItems.GetAt(ItemGetCount() - 1).m_nIconColumnWidth;
    return true;
}

// --- the item record -------------------------------------------------------------

CExtPopupMenuWnd::MENUITEMDATA::MENUITEMDATA()
    : m_nCmdID(ID_SEPARATOR_ITEM), m_pPopup(NULL), m_nIndex(-100), m_hWndCmdReceiver(NULL), m_chMnemonic(0),
      m_cxMeasured(0), m_cyMeasured(0), m_nIconColumnWidth(0), m_bEnabled(true), m_bForceEnabled(false),
      m_bChecked(false), m_bRadio(false), m_bIndeterminate(false), m_bDefault(false), m_bOwnState(false),
      m_bDisplayed(true), m_bRarelyUsed(false), m_bCustomHandler(false)
{
    // -1 on a side means "use the default", which GetMargins supplies; 0 is a real margin.
    m_rcMargins.left = m_rcMargins.top = m_rcMargins.right = m_rcMargins.bottom = -1;
    ::SetRectEmpty(&m_rcOuter);
    ::SetRectEmpty(&m_rcInner);
}

void CExtPopupMenuWnd::MENUITEMDATA::SetText(LPCTSTR lpszText)
{
    // NULL is read as an empty text.
    CString str = lpszText != NULL ? lpszText : "";
    const int nTab = str.Find('\t');
    // Only the first tab splits: "&Open\tCtrl+O" gives text "&Open", accelerator "Ctrl+O" and
    // mnemonic 'O'; without a tab the accelerator stays as it was.
    if (nTab >= 0)
    {
        m_sAccelText = str.Mid(nTab + 1);
        str = str.Left(nTab);
    }
    m_sText = str;
    m_chMnemonic = stat_GetMnemonic(m_sText);
}

UINT CExtPopupMenuWnd::MENUITEMDATA::stat_GetMnemonic(LPCTSTR lpszText)
{
    const UINT nChar = CExtMnemonic::GetChar(lpszText);
    // A text without a mnemonic keeps 0.
    return nChar != 0 ? CExtMnemonic::ToUpper(nChar) : 0;
}

CString CExtPopupMenuWnd::MENUITEMDATA::stat_RemoveMnemonicMarks(LPCTSTR lpszText)
{
    return CExtMnemonic::RemoveMarks(lpszText);
}

RECT CExtPopupMenuWnd::MENUITEMDATA::GetMargins() const
{
    RECT rc;
    // Default margins are 1 on the left, right and bottom and 0 on top.
    rc.left = m_rcMargins.left >= 0 ? m_rcMargins.left : 1;
    rc.top = m_rcMargins.top >= 0 ? m_rcMargins.top : 0;
    rc.right = m_rcMargins.right >= 0 ? m_rcMargins.right : 1;
    rc.bottom = m_rcMargins.bottom >= 0 ? m_rcMargins.bottom : 1;
    return rc;
}

int CExtPopupMenuWnd::MENUITEMDATA::GetItemBoxWidth() const
{
    const RECT rc = GetMargins();
    // A measured width of 100 with default margins gives 100 + 1 + 1 = 102.
    return m_cxMeasured + rc.left + rc.right;
}

int CExtPopupMenuWnd::MENUITEMDATA::GetItemBoxHeight() const
{
    const RECT rc = GetMargins();
    // A measured height of 20 with default margins gives 20 + 0 + 1 = 21.
    return m_cyMeasured + rc.top + rc.bottom;
}
