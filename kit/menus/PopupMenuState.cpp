// CExtPopupMenuWnd: item states from the command receiver (command-UI
// update), the window-system commands, and which items a personalised menu
// shows.
#include "PopupMenuWnd.h"
#include "commands/CmdManager.h"
#include <cstring>

// --- command-UI object ---------------------------------------------------------

CExtPopupMenuWnd::CExtPopupMenuCmdUI::CExtPopupMenuCmdUI(CExtPopupMenuWnd* pMenu, INT_PTR nItemIndex)
    : m_pMenu(pMenu), m_nItemIndex(nItemIndex)
{
    m_nIndex = (UINT)nItemIndex;
    m_nIndexMax = pMenu != NULL ? (UINT)pMenu->ItemGetCount() : 0;
    MENUITEMDATA* pItem = Item();
    m_nID = pItem != NULL ? (UINT)pItem->m_nCmdID : 0;
}

CExtPopupMenuWnd::MENUITEMDATA* CExtPopupMenuWnd::CExtPopupMenuCmdUI::Item() const
{
    if (m_pMenu == NULL || m_nItemIndex < 0 || m_nItemIndex >= m_pMenu->ItemGetCount())
        return NULL;
    return &m_pMenu->ItemGetInfo(m_nItemIndex);
}

void CExtPopupMenuWnd::CExtPopupMenuCmdUI::Enable(BOOL bOn)
{
    m_bEnableChanged = TRUE;
    MENUITEMDATA* pItem = Item();
    if (pItem == NULL || pItem->IsSeparator() || pItem->IsPopup())
        return;
    pItem->m_bEnabled = bOn != FALSE || pItem->m_bForceEnabled;
}

void CExtPopupMenuWnd::CExtPopupMenuCmdUI::SetCheck(int nCheck)
{
    MENUITEMDATA* pItem = Item();
    if (pItem == NULL)
        return;
    pItem->m_bIndeterminate = nCheck >= 2;
    pItem->m_bChecked = nCheck != 0;
}

void CExtPopupMenuWnd::CExtPopupMenuCmdUI::SetRadio(BOOL bOn)
{
    MENUITEMDATA* pItem = Item();
    if (pItem == NULL)
        return;
    pItem->m_bRadio = bOn != FALSE;
}

void CExtPopupMenuWnd::CExtPopupMenuCmdUI::SetText(LPCTSTR lpszText)
{
    MENUITEMDATA* pItem = Item();
    if (pItem == NULL || pItem->IsPopup())
        return;
    pItem->SetText(lpszText);
    m_pMenu->MeasureItem(*pItem);
}

// --- command-UI update -----------------------------------------------------------

void CExtPopupMenuWnd::UpdateCmdUI()
{
    if (m_bTopLevel && (m_dwTrackFlags & (TMF_NO_CMD_UI | TMF_WAIT_MODE | TMF_FREE_FLOATING)) != 0)
        return;
    CMenuCodeScope scope;
    CAliveCheck alive(this);
    HWND hWndReceiver = m_hWndCmdReceiver;
    const auto stop = [&]() {
        if (!alive.IsAlive())
            return true;
        const CExtPopupMenuWnd* pTop = this;
        while (pTop->m_pWndParentMenu != NULL)
            pTop = pTop->m_pWndParentMenu;
        return pTop->IsClosing();
    };
    // A handler may change the menu, delete it, or destroy the receiver:
    // the menu, the receiver, the count and the item are read again after
    // every call, and the update stops once the menu is closing.
    for (INT_PTR i = 0; i < ItemGetCount(); ++i)
    {
        MENUITEMDATA& mi = m_arrItems.ElementAt(i);
        if (mi.IsSeparator() || mi.m_bOwnState)
            continue;
        if (mi.IsPopup())
        {
            if (mi.m_pPopup != NULL)
                mi.m_pPopup->UpdateCmdUI();
            if (stop())
                return;
            continue;
        }
        const UINT nCmdID = (UINT)mi.m_nCmdID;
        if (ExtCmdIsSysCommand(nCmdID) || ExtCmdIsWindowListCommand(nCmdID))
            continue;
        if (hWndReceiver == NULL || !::IsWindow(hWndReceiver))
            break;
        CWnd* pReceiver = CWnd::FromHandlePermanent(hWndReceiver);
        if (pReceiver == NULL)
            pReceiver = CWnd::FromHandle(hWndReceiver);
        CExtPopupMenuCmdUI cmdUI(this, i);
        cmdUI.DoUpdate(pReceiver, TRUE);
        if (stop())
            return;
    }
    UpdateDisplayedItems();
}

// --- window-system commands ---------------------------------------------------------

namespace
{
// Whether the command is one whose state comes from the window itself.
bool stat_IsTrackedSysCommand(UINT nCmdID)
{
    switch (nCmdID)
    {
    case SC_SIZE:
    case SC_MOVE:
    case SC_MINIMIZE:
    case SC_MAXIMIZE:
    case SC_CLOSE:
    case SC_RESTORE:
    case SC_CONTEXTHELP:
        return true;
    }
    return false;
}

bool stat_IsSysCommandEnabled(HWND hWnd, UINT nCmdID, bool& bKnown)
{
    WINDOWPLACEMENT wp;
    std::memset(&wp, 0, sizeof(wp));
    wp.length = sizeof(wp);
    ::GetWindowPlacement(hWnd, &wp);
    const bool bMin = wp.showCmd == SW_SHOWMINIMIZED || ::IsIconic(hWnd);
    const bool bMax = wp.showCmd == SW_SHOWMAXIMIZED || ::IsZoomed(hWnd);
    const LONG_PTR dwStyle = ::GetWindowLongPtrA(hWnd, GWL_STYLE);
    const LONG_PTR dwExStyle = ::GetWindowLongPtrA(hWnd, GWL_EXSTYLE);
    bKnown = true;
    switch (nCmdID)
    {
    case SC_SIZE:
    case SC_MOVE:
        return !bMin && !bMax;
    case SC_MINIMIZE:
        return (dwStyle & WS_MINIMIZEBOX) != 0 && !bMin;
    case SC_MAXIMIZE:
        return (dwStyle & WS_MAXIMIZEBOX) != 0 && !bMax;
    case SC_CLOSE:
    {
        HMENU hSysMenu = ::GetSystemMenu(hWnd, FALSE);
        if (hSysMenu == NULL)
            return true;
        const UINT nState = ::GetMenuState(hSysMenu, SC_CLOSE, MF_BYCOMMAND);
        return nState == (UINT)-1 || (nState & (MF_GRAYED | MF_DISABLED)) == 0;
    }
    case SC_RESTORE:
        return (dwStyle & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) != 0 && (bMin || bMax);
    case SC_CONTEXTHELP:
        return (dwExStyle & WS_EX_CONTEXTHELP) != 0;
    }
    bKnown = false;
    return true;
}
} // namespace

void CExtPopupMenuWnd::UpdateSystemCommandItems()
{
    HWND hWnd = m_hWndCmdReceiver;
    if (hWnd == NULL || !::IsWindow(hWnd))
        return;
    LPCTSTR lpszProfile = g_CommandManagerHolder->ProfileNameForWindow(hWnd);
    HMENU hSysMenu = ::GetSystemMenu(hWnd, FALSE);
    bool bChanged = false;
    for (INT_PTR i = 0; i < ItemGetCount(); ++i)
    {
        MENUITEMDATA& mi = m_arrItems.ElementAt(i);
        if (mi.m_nCmdID <= 0 || !ExtCmdIsSysCommand((UINT)mi.m_nCmdID))
            continue;
        const UINT nCmdID = (UINT)mi.m_nCmdID;
        bool bKnown = false;
        const bool bEnabled = stat_IsSysCommandEnabled(hWnd, nCmdID, bKnown);
        if (!bKnown)
            continue;
        CExtCmdItem* pCmd = NULL;
        if (lpszProfile != NULL)
        {
            pCmd = g_CommandManagerHolder->GetCommand(lpszProfile, nCmdID);
            if (pCmd == NULL)
                pCmd = g_CommandManagerHolder->CreateCommand(lpszProfile, nCmdID);
        }
        if (pCmd != NULL)
            pCmd->StateEnable(bEnabled);
        mi.m_bEnabled = bEnabled;
        if (!stat_IsTrackedSysCommand(nCmdID) || hSysMenu == NULL)
            continue;
        // The text as the window's own system menu has it.
        char szText[1024] = "";
        MENUITEMINFOA mii;
        std::memset(&mii, 0, sizeof(mii));
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE | MIIM_DATA;
        mii.dwTypeData = szText;
        mii.cch = (UINT)sizeof(szText);
        if (!::GetMenuItemInfoA(hSysMenu, nCmdID, FALSE, &mii))
            continue;
        szText[sizeof(szText) - 1] = '\0';
        if ((mii.fType & (MFT_BITMAP | MFT_OWNERDRAW | MFT_SEPARATOR)) != 0)
            continue;
        CString strText = szText;
        strText.Remove('\n');
        strText.Remove('\r');
        strText.Trim();
        CString strMenuText = strText, strAccel;
        const int nTab = strText.ReverseFind('\t');
        if (nTab >= 0)
        {
            strMenuText = strText.Left(nTab);
            strAccel = strText.Mid(nTab + 1);
            strMenuText.Trim();
            strAccel.Trim();
        }
        // No MDI frames here: an MDI child is known by its extended style.
        if (nCmdID == SC_CLOSE && (::GetWindowLongPtrA(hWnd, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0)
            strAccel = "Ctrl+F4";
        if (pCmd != NULL)
        {
            pCmd->m_sMenuText = strMenuText;
            pCmd->m_sAccelText = strAccel;
        }
        // The text may hold further tabs before the last one; they stay in
        // the item's text.
        mi.m_sText = strMenuText;
        mi.m_chMnemonic = MENUITEMDATA::stat_GetMnemonic(mi.m_sText);
        mi.m_sAccelText = strAccel;
        if ((mii.fState & MFS_DEFAULT) != 0)
            mi.m_bDefault = true;
        MeasureItem(mi);
        bChanged = true;
    }
    if (bChanged)
        UpdateDisplayedItems();
}

// --- personalised visibility ----------------------------------------------------------

void CExtPopupMenuWnd::AlignItems()
{
    int nWidest = 0;
    for (INT_PTR i = 0; i < ItemGetCount(); ++i)
        nWidest = std::max(nWidest, m_arrItems.GetAt(i).m_nIconColumnWidth);
    for (INT_PTR i = 0; i < ItemGetCount(); ++i)
    {
        MENUITEMDATA& mi = m_arrItems.ElementAt(i);
        if (!mi.IsSeparator())
            mi.m_cxMeasured += nWidest - mi.m_nIconColumnWidth;
        mi.m_nIconColumnWidth = nWidest;
    }
}

void CExtPopupMenuWnd::SetExpanded(bool bExpanded)
{
    m_bExpanded = bExpanded;
    UpdateDisplayedItems();
}

bool CExtPopupMenuWnd::IsAllItemsRarelyUsed() const
{
    for (INT_PTR i = 0; i < ItemGetCount(); ++i)
    {
        const MENUITEMDATA& mi = m_arrItems.GetAt(i);
        if (!mi.IsSeparator() && !mi.m_bRarelyUsed)
            return false;
    }
    return ItemGetCount() > 0;
}

namespace
{
// Whether a sub-menu has anything to show when opened: a command, or a
// sub-menu item that has. The depth bound keeps a malformed tree finite.
bool stat_HasContent(const CExtPopupMenuWnd* pMenu, int nDepth = 0)
{
    if (pMenu == NULL || nDepth > 64)
        return false;
    for (INT_PTR i = 0; i < pMenu->ItemGetCount(); ++i)
    {
        const CExtPopupMenuWnd::MENUITEMDATA& mi = pMenu->ItemGetInfo(i);
        if (mi.IsSeparator())
            continue;
        if (!mi.IsPopup() || stat_HasContent(mi.m_pPopup, nDepth + 1))
            return true;
    }
    return false;
}

// An item that opens an empty sub-menu: never shown, in either state.
bool stat_IsEmptyPopup(const CExtPopupMenuWnd::MENUITEMDATA& mi)
{
    return mi.IsPopup() && !stat_HasContent(mi.m_pPopup);
}
} // namespace

void CExtPopupMenuWnd::UpdateDisplayedItems()
{
    AlignItems();
    const bool bShowAll =
        m_bExpanded || (m_dwTrackFlags & TMF_OPEN_EXPANDED) != 0 || !g_bMenuHideRarelyUsed;
    // Which items the collapsed menu hides, decided in either state so that
    // an expanded menu can paint them as rarely used.
    bool bAnyDisplayed = false;
    INT_PTR nLastDisplayed = -1;
    for (INT_PTR i = 0; i < ItemGetCount(); ++i)
    {
        MENUITEMDATA& mi = m_arrItems.ElementAt(i);
        bool bHidden = false;
        if (stat_IsEmptyPopup(mi))
        {
            mi.m_bRarelyUsed = false;
            mi.m_bDisplayed = false;
            continue;
        }
        if (mi.IsSeparator())
            bHidden = !bAnyDisplayed || (nLastDisplayed >= 0 && m_arrItems.GetAt(nLastDisplayed).IsSeparator());
        else if (mi.IsPopup())
        {
            // A sub-menu not on screen last decided its items when it was
            // built or shown; usage may have changed since.
            if (!mi.m_bOwnState && mi.m_pPopup != NULL && mi.m_pPopup->GetSafeHwnd() == NULL)
                mi.m_pPopup->UpdateDisplayedItems();
            bHidden = !mi.m_bOwnState && mi.m_pPopup != NULL && mi.m_pPopup->IsAllItemsRarelyUsed();
        }
        else if (!mi.m_bOwnState && !mi.m_bCustomHandler)
        {
            CExtCmdItem* pCmd = ItemGetCmd(i);
            bHidden = pCmd != NULL && pCmd->IsRarelyUsed();
        }
        mi.m_bRarelyUsed = bHidden && !mi.IsSeparator();
        mi.m_bDisplayed = !bHidden;
        if (!bHidden)
        {
            if (!mi.IsSeparator())
                bAnyDisplayed = true;
            nLastDisplayed = i;
        }
    }
    if (nLastDisplayed >= 0 && m_arrItems.GetAt(nLastDisplayed).IsSeparator())
        m_arrItems.ElementAt(nLastDisplayed).m_bDisplayed = false;
    // A separator between rarely used items is rarely used itself.
    bool bHasHidden = false;
    for (INT_PTR i = 0; i < ItemGetCount(); ++i)
    {
        MENUITEMDATA& mi = m_arrItems.ElementAt(i);
        if (mi.IsSeparator() && !mi.m_bDisplayed)
            mi.m_bRarelyUsed = true;
        else if (stat_IsEmptyPopup(mi))
            continue;
        // Only a hidden command or sub-menu makes expanding worth while; a
        // separator dropped at an edge or beside another shows nothing new.
        else if (!mi.m_bDisplayed)
            bHasHidden = true;
    }
    if (bShowAll)
    {
        // Separators that only the collapsed menu drops stay dropped when
        // they would double up or close the menu; every other item shows.
        INT_PTR nLast = -1;
        bool bAny = false;
        for (INT_PTR i = 0; i < ItemGetCount(); ++i)
        {
            MENUITEMDATA& mi = m_arrItems.ElementAt(i);
            if (mi.IsSeparator())
                mi.m_bDisplayed = bAny && !(nLast >= 0 && m_arrItems.GetAt(nLast).IsSeparator());
            else if (stat_IsEmptyPopup(mi))
                mi.m_bDisplayed = false;
            else
            {
                mi.m_bDisplayed = true;
                bAny = true;
            }
            if (mi.m_bDisplayed)
                nLast = i;
        }
        if (nLast >= 0 && m_arrItems.GetAt(nLast).IsSeparator())
            m_arrItems.ElementAt(nLast).m_bDisplayed = false;
        bHasHidden = false;
    }
    m_bHasHiddenItems = bHasHidden;
    int cx = 0, cy = 0;
    for (INT_PTR i = 0; i < ItemGetCount(); ++i)
    {
        const MENUITEMDATA& mi = m_arrItems.GetAt(i);
        if (!mi.m_bDisplayed)
            continue;
        cx = std::max(cx, mi.GetItemBoxWidth());
        cy += mi.GetItemBoxHeight();
    }
    m_sizeContent = CSize(std::max(cx, 80), cy);
}
