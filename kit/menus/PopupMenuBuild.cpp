// CExtPopupMenuWnd: building the items from a menu handle.
#include "PopupMenuWnd.h"
#include "commands/CmdManager.h"
#include "resources/ResourceManager.h"
#include <cstring>

namespace
{
// Deeper sub-menu chains than this are refused (a menu handle that
// contains itself would never end).
const int kMaxMenuDepth = 32;

bool stat_IsRecentFileCommand(UINT nCmdID)
{
    // Both ends of the range count as recent-file commands.
    return nCmdID >= CExtPopupMenuWnd::ID_FILE_MRU_FIRST && nCmdID <= CExtPopupMenuWnd::ID_FILE_MRU_LAST;
}

// The conversions of a format string in order ("d", "ds", ...), or "?" for
// one that is not a plain %d or %s.
CString stat_FormatConversions(LPCTSTR lpszFormat)
{
    // For example, "Recent file %d (\"%s\")" gives "ds", "100%%" gives "" and "%5d" gives "?",
    // since only a bare d or s right after the % counts.
    CString str;
    for (const char* p = lpszFormat; *p != '\0'; ++p)
    {
        if (*p != '%')
            continue;
        ++p;
        // "%%" is a literal percent sign and takes no value.
        if (*p == '%')
            continue;
        if (*p == 'd' || *p == 's')
            str += *p;
        else
        {
            str += '?';
            // A "%" at the very end counts as "?". The loop stops here, because its ++p would
            // otherwise step past the terminator.
            if (*p == '\0')
                break;
        }
    }
    return str;
}

// A format string from the resources, used only when it takes exactly the
// values it is given (a translated string must never make the formatting
// read what is not there).
CString stat_LoadFormatOr(UINT nID, LPCTSTR lpszConversions, LPCTSTR lpszFallback)
{
    CString str;
    // A string that fails to load, is empty, or whose conversions differ is replaced by the
    // fallback. For example, "%s %d" gives "sd", which is not "ds", so it falls back.
    if (!g_ResourceManagerHolder->LoadString(str, nID) || str.IsEmpty() ||
        stat_FormatConversions(str) != lpszConversions)
        str = lpszFallback;
    return str;
}
} // namespace

bool CExtPopupMenuWnd::UpdateFromMenu(HWND hWndCmdReceiver, CMenu* pMenu, bool bPopupMenu, bool bTopLevel,
                                      bool bNoRefToCmdMngr)
{
    if (hWndCmdReceiver != NULL)
        m_hWndCmdReceiver = hWndCmdReceiver;
    HMENU hMenu = pMenu != NULL ? pMenu->GetSafeHmenu() : NULL;
    if (hMenu == NULL || !::IsMenu(hMenu))
        return false;
    if (bPopupMenu)
    {
        // With bPopupMenu set, the items come from the handle's first sub-menu, not from the
        // handle itself.
        hMenu = ::GetSubMenu(hMenu, 0);
        if (hMenu == NULL)
            return false;
    }
    if (!bNoRefToCmdMngr)
    {
        LPCTSTR lpszProfile = g_CommandManagerHolder->ProfileNameForWindow(m_hWndCmdReceiver);
        // Unless the command manager is bypassed, the menu's commands are imported into the
        // receiver's profile before building; without a profile, or when the import fails, nothing
        // is built.
        if (lpszProfile == NULL ||
            !g_CommandManagerHolder->ImportMenuHandle(lpszProfile, hMenu, false, true, true))
            return false;
    }
    return RebuildFromMenu(hMenu, bTopLevel, bNoRefToCmdMngr, 0);
}

bool CExtPopupMenuWnd::RebuildFromMenu(HMENU hMenu, bool bTopLevel, bool bNoRefToCmdMngr, int nDepth)
{
    ItemRemove(-1);
    m_bTopLevel = bTopLevel;
    if (bTopLevel)
        m_pWndParentMenu = NULL;
    // Depths 0 through 32 are accepted, so a chain of at most 33 levels is built; the next level
    // fails and the failure travels back up.
    if (nDepth > kMaxMenuDepth)
        return false;
    const int nCount = ::GetMenuItemCount(hMenu);
    // GetMenuItemCount returns -1 for a handle it cannot read.
    if (nCount < 0)
        return false;
    INT_PTR nRecentPos = -1;
    for (int nPos = 0; nPos < nCount; ++nPos)
    {
        const UINT nID = ::GetMenuItemID(hMenu, nPos);
        if (stat_IsRecentFileCommand(nID))
        {
            // Only the position of the first recent-file command is kept, as an index into the
            // items built so far, not into the menu handle. All such commands are left out here
            // and re-created by InsertRecentFiles.
            if (nRecentPos < 0)
                nRecentPos = ItemGetCount();
            continue;
        }
        MENUITEMDATA mi;
        if (!ReadMenuItem(hMenu, nPos, mi, bNoRefToCmdMngr))
            return false;
        // A separator right after another one is dropped, so runs collapse to one. A separator at
        // the very start is kept, since there is nothing before it.
        if (mi.IsSeparator() && ItemGetCount() > 0 && m_arrItems.GetAt(ItemGetCount() - 1).IsSeparator())
            continue;
        if (mi.IsPopup())
        {
            // The sub-menu is this item's from the moment it is made: on a
            // failure below it goes, so nothing is left behind.
            mi.m_pPopup->m_pWndParentMenu = this;
            // The sub-menu takes the receiver and track flags before its own rebuild, so its items
            // are read and measured with them.
            mi.m_pPopup->m_hWndCmdReceiver = m_hWndCmdReceiver;
            mi.m_pPopup->m_dwTrackFlags = m_dwTrackFlags;
            if (!mi.m_pPopup->RebuildFromMenu(::GetSubMenu(hMenu, nPos), false, bNoRefToCmdMngr, nDepth + 1))
            {
                // The item has not been added yet, so nothing else refers to the sub-menu and it
                // is deleted here.
                stat_DeleteSubMenu(mi.m_pPopup);
                return false;
            }
        }
        // The index becomes the item's position in this menu, replacing the handle position
        // ReadMenuItem stored; dropped separators and recent-file commands make the two differ.
        mi.m_nIndex = (int)ItemGetCount();
        m_arrItems.Add(mi);
    }
    // Recent files are inserted only when the command manager is in use; a failure there fails the
    // whole rebuild.
    if (nRecentPos >= 0 && !bNoRefToCmdMngr && !InsertRecentFiles(nRecentPos))
        return false;
    UpdateDisplayedItems();
    return true;
}

bool CExtPopupMenuWnd::ReadMenuItem(HMENU hMenu, int nPos, MENUITEMDATA& mi, bool bNoRefToCmdMngr)
{
    char szText[1024] = "";
    MENUITEMINFOA mii;
    std::memset(&mii, 0, sizeof(mii));
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE | MIIM_DATA;
    mii.dwTypeData = szText;
    // cch gives the buffer size in characters, so GetMenuItemInfoA writes at most 1024 of them.
    mii.cch = (UINT)sizeof(szText);
    if (!::GetMenuItemInfoA(hMenu, (UINT)nPos, TRUE, &mii))
        return false;
    // The last character is forced to the terminator, so the text is always terminated.
    szText[sizeof(szText) - 1] = '\0';
    // Bitmap and owner-drawn items carry a handle or the owner's value in
    // their type data, not a text.
    if ((mii.fType & (MFT_BITMAP | MFT_OWNERDRAW)) != 0)
        szText[0] = '\0';
    mi.m_nIndex = nPos;
    mi.m_hWndCmdReceiver = m_hWndCmdReceiver;
    CString strText;
    if ((mii.fType & MFT_SEPARATOR) != 0)
        mi.m_nCmdID = ID_SEPARATOR_ITEM;
    else
    {
        mi.m_bDefault = (mii.fState & MFS_DEFAULT) != 0;
        if (mii.hSubMenu != NULL)
        {
            CExtPopupBaseWnd* pPopup = InstantiatePopupMenu(m_hWndCmdReceiver, RUNTIME_CLASS(CExtPopupMenuWnd), this);
            // An object of any other class is deleted, and the item fails.
            if (pPopup == NULL || !pPopup->IsKindOf(RUNTIME_CLASS(CExtPopupMenuWnd)))
            {
                delete pPopup;
                return false;
            }
            mi.m_pPopup = static_cast<CExtPopupMenuWnd*>(pPopup);
            mi.m_nCmdID = ID_POPUP_ITEM;
            strText = szText;
        }
        else
        {
            // An id of 0, or one that is negative as an int, is refused, and the whole build fails
            // with it.
            if ((int)mii.wID <= 0)
                return false;
            mi.m_nCmdID = (int)mii.wID;
            if (bNoRefToCmdMngr)
            {
                // Without the command manager, the item keeps its own enabled and checked state,
                // taken from the menu handle.
                mi.m_bOwnState = true;
                mi.m_bEnabled = (mii.fState & (MFS_GRAYED | MFS_DISABLED)) == 0;
                mi.m_bChecked = (mii.fState & MFS_CHECKED) != 0;
                strText = szText;
            }
            else
            {
                CExtCmdItem* pCmd = g_CommandManagerHolder->GetCommand(
                    g_CommandManagerHolder->ProfileNameForWindow(m_hWndCmdReceiver), mii.wID);
                if (pCmd == NULL)
                    return false;
                // The text is taken in order from the command's menu text, then its toolbar text,
                // then the handle's text, whichever is first non-empty.
                strText = pCmd->m_sMenuText;
                if (strText.IsEmpty())
                    strText = pCmd->m_sToolbarText;
                if (strText.IsEmpty())
                    strText = szText;
                mi.SetAccelText(pCmd->m_sAccelText);
            }
        }
    }
    // Every item, separators included, gets its text and is measured before it is returned.
    mi.SetText(strText);
    MeasureItem(mi);
    return true;
}

void CExtPopupMenuWnd::OnQueryRecentFileNames(CStringArray& arrNames) const
{
    // The list is empty here, so InsertRecentFiles adds neither entries nor a separator.
    arrNames.RemoveAll();
}

bool CExtPopupMenuWnd::InsertRecentFiles(INT_PTR nPos)
{
    CStringArray arrNames;
    OnQueryRecentFileNames(arrNames);
    LPCTSTR lpszProfile = g_CommandManagerHolder->ProfileNameForWindow(m_hWndCmdReceiver);
    // The profile is required even when the list is empty, so a receiver without a profile fails
    // the rebuild.
    if (lpszProfile == NULL)
        return false;
    const CString strToolbarFmt = stat_LoadFormatOr(IDS_RECENT_FILE_TEXT, "d", "Recent file %d");
    const CString strTipFmt = stat_LoadFormatOr(IDS_RECENT_FILE_TIP, "ds", "Recent file %d (\"%s\")");
    int nInserted = 0;
    const int nEntries = (int)arrNames.GetSize();
    // Entries past the size of the id range are ignored, however many names there are.
    for (int i = 1; i <= nEntries && i <= (int)(ID_FILE_MRU_LAST - ID_FILE_MRU_FIRST + 1); ++i)
    {
        const CString& strName = arrNames.GetAt(i - 1);
        if (strName.IsEmpty())
            continue;
        // The id follows the list position i, not the count inserted, so an empty name leaves its
        // id unused.
        const UINT nCmdID = ID_FILE_MRU_FIRST + i - 1;
        CExtCmdItem* pCmd = g_CommandManagerHolder->GetCommand(lpszProfile, nCmdID);
        if (pCmd == NULL)
            pCmd = g_CommandManagerHolder->CreateCommand(lpszProfile, nCmdID);
        if (pCmd == NULL)
            return false;
        CString strText;
        // Entry 3 named "a.txt" becomes "&3 a.txt". Entry 12 named "b.txt" becomes "1&2 b.txt",
        // with the mnemonic on the last digit.
        if (i <= 9)
            strText.Format("&%d %s", i, (LPCTSTR)strName);
        else
            strText.Format("%d&%d %s", i / 10, i % 10, (LPCTSTR)strName);
        pCmd->m_sMenuText = strText;
        pCmd->m_sToolbarText.Format(strToolbarFmt, i);
        pCmd->m_sTipTool.Format(strTipFmt, i, (LPCTSTR)strName);
        pCmd->m_sTipStatus = pCmd->m_sTipTool;
        MENUITEMDATA mi;
        mi.m_nCmdID = (int)nCmdID;
        mi.m_hWndCmdReceiver = m_hWndCmdReceiver;
        mi.SetText(strText);
        MeasureItem(mi);
        // Entries follow each other from the remembered position on (an
        // entry without a name leaves no gap).
        m_arrItems.InsertAt(nPos + nInserted, mi);
        ++nInserted;
    }
    // The separator closes the entries; without entries there is nothing
    // to close.
    if (nInserted > 0)
    {
        MENUITEMDATA sep;
        sep.m_hWndCmdReceiver = m_hWndCmdReceiver;
        MeasureItem(sep);
        m_arrItems.InsertAt(nPos + nInserted, sep);
    }
    // InsertAt moves every later item, so all indexes are renumbered to match their positions.
    for (INT_PTR i = 0; i < ItemGetCount(); ++i)
        m_arrItems.ElementAt(i).m_nIndex = (int)i;
    return true;
}
