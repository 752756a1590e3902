// CExtCmdProfile: commands taken from menus, menu resources, toolbar
// resources and toolbar controls.
#include "CmdProfile.h"
#include "resources/ResourceManager.h"

#include <cstring>
#include <memory>
#include <type_traits>

namespace
{
// Menus nest rarely more than a few levels; a deeper chain is taken for a
// menu that contains itself.
const int s_nMaxMenuDepth = 32;

// Resource type of toolbar resources.
const WORD s_nRtToolbar = 241;

// A menu item's text as menu and accelerator text: line breaks go, both ends
// are trimmed, and the part after the last tab is the accelerator.
void stat_SplitMenuText(CString strText, CExtCmdItem& templ)
{
    strText.Remove('\n');
    strText.Remove('\r');
    strText.Trim();
    // Trim has already dropped any trailing tab, so the accelerator follows the last inner tab:
    // "&Open\tCtrl+O" gives menu "&Open" and accelerator "Ctrl+O", and "a\tb\tF5" gives "a\tb" and
    // "F5".
    const int nTab = strText.ReverseFind('\t');
    // Without a tab the whole trimmed text is the menu text, and the template's accelerator text
    // is left as it was.
    if (strText.IsEmpty() || nTab < 0)
    {
        templ.m_sMenuText = strText;
        return;
    }
    templ.m_sAccelText = strText.Mid(nTab + 1);
    templ.m_sAccelText.Trim();
    templ.m_sMenuText = strText.Left(nTab);
    templ.m_sMenuText.Trim();
}

bool stat_IsOwnToolbarControl(HWND hWnd)
{
    if (hWnd == NULL || !::IsWindow(hWnd))
        return false;
    DWORD dwProcessID = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcessID);
    if (dwProcessID != ::GetCurrentProcessId())
        return false; // its answers would point into another process
    char szClass[64] = "";
    ::GetClassNameA(hWnd, szClass, (int)sizeof(szClass));
    return ::lstrcmpiA(szClass, TOOLBARCLASSNAMEA) == 0;
}
} // namespace

bool CExtCmdProfile::RegisterImported(CExtCmdItem& templ, bool bReplace, bool bLoadTips)
{
    // The tips go into the template first, so RegisterCommand treats them like any other text:
    // without bReplace they only fill what a registered item lacks.
    if (bLoadTips)
        templ.LoadTipsFromResource();
    return RegisterCommand(templ, bReplace, NULL);
}

bool CExtCmdProfile::ImportMenuHandle(HMENU hMenu, bool bReplace, bool bRecurse, bool bLoadTips)
{
    return ImportMenuLevel(hMenu, bReplace, bRecurse, bLoadTips, 0);
}

bool CExtCmdProfile::ImportMenuLevel(HMENU hMenu, bool bReplace, bool bRecurse, bool bLoadTips, int nDepth)
{
    if (hMenu == NULL || !::IsMenu(hMenu))
        return false;
    // GetMenuItemCount gives -1 for a menu it cannot read.
    const int nCount = ::GetMenuItemCount(hMenu);
    if (nCount < 0)
        return false;
    for (int nPos = 0; nPos < nCount; ++nPos)
    {
        char szText[1024] = "";
        MENUITEMINFOA mii;
        std::memset(&mii, 0, sizeof(mii));
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE | MIIM_DATA;
        mii.dwTypeData = szText;
        mii.cch = (UINT)sizeof(szText);
        // An item the system cannot describe is skipped; the rest of the menu is still imported.
        if (!::GetMenuItemInfoA(hMenu, (UINT)nPos, TRUE, &mii))
            continue;
        if ((mii.fType & MFT_SEPARATOR) != 0)
            continue;
        // An item with a sub-menu is never registered itself, whatever its identifier. Levels 0 to
        // 32 are imported, and a menu at depth 32 does not descend further. A sub-menu's result is
        // ignored.
        if (mii.hSubMenu != NULL)
        {
            if (bRecurse && nDepth < s_nMaxMenuDepth)
                ImportMenuLevel(mii.hSubMenu, bReplace, true, bLoadTips, nDepth + 1);
            continue;
        }
        // The value is rejected when it is 0 or when its top bit is set, as in 0x80000000.
        if (!IsValidCmdID(mii.wID))
            continue;
        CExtCmdItem templ(mii.wID);
        // Bitmap and owner-drawn items have no text: their type data is a
        // handle or the owner's value.
        if ((mii.fType & (MFT_BITMAP | MFT_OWNERDRAW)) == 0)
        {
            // The last byte is set to zero so that the text handed on always ends inside the
            // buffer, whatever the call wrote.
            szText[sizeof(szText) - 1] = '\0';
            stat_SplitMenuText(szText, templ);
        }
        // A refused registration does not stop the import: the level reports true once its menu
        // could be read.
        RegisterImported(templ, bReplace, bLoadTips);
    }
    return true;
}

bool CExtCmdProfile::ImportMenuResource(UINT nMenuID, bool bReplace, bool bLoadTips)
{
    CMenu menu;
    if (!g_ResourceManagerHolder->LoadMenu(&menu, nMenuID))
        return false;
    return ImportMenuHandle(menu.GetSafeHmenu(), bReplace, true, bLoadTips); // the menu goes with the CMenu
}

bool CExtCmdProfile::ImportToolbarResource(UINT nResourceID, bool bReplace, bool bLoadTips, COLORREF clrTransparent)
{
    // Both resources are read and checked before any command is touched.
    CExtResourceManager::CExtResourceMemoryBuffer buffer;
    if (!g_ResourceManagerHolder->LoadToBuffer(buffer, MAKEINTRESOURCE(s_nRtToolbar), MAKEINTRESOURCE(nResourceID)))
        return false;
    const size_t nSize = buffer.GetSize();
    const BYTE* pData = buffer.GetBuffer();
    if (pData == NULL || nSize < 4 * sizeof(WORD))
        return false;
    WORD header[4];
    std::memcpy(header, pData, sizeof(header));
    const WORD nVersion = header[0], cxImage = header[1], cyImage = header[2], nItems = header[3];
    // The button list must fit in the resource: 10 buttons need (4 + 10) * 2 = 28 bytes. A shorter
    // resource refuses the whole import before any command changes.
    if (nVersion != 1 || cxImage == 0 || cyImage == 0 || nSize < (4 + (size_t)nItems) * sizeof(WORD))
        return false;

    CExtBitmap bmp;
    if (!g_ResourceManagerHolder->LoadBitmap(bmp, nResourceID) || bmp.IsEmpty())
        return false;
    // Deleted however the import ends, an exception thrown while the
    // commands are registered (a derived profile's CloneCommand, memory)
    // included.
    const std::unique_ptr<std::remove_pointer<HBITMAP>::type, BOOL(WINAPI*)(HGDIOBJ)> bitmap(bmp.CreateBitmap(),
                                                                                          ::DeleteObject);
    const HBITMAP hBitmap = bitmap.get();
    if (hBitmap == NULL)
        return false;

    const int cxBitmap = bmp.GetWidth();
    int nImage = 0;
    for (WORD i = 0; i < nItems; ++i)
    {
        WORD nCmdID = 0;
        std::memcpy(&nCmdID, pData + (4 + (size_t)i) * sizeof(WORD), sizeof(nCmdID));
        if (nCmdID == 0)
            continue; // a separator takes no image
        // The image index advances for every button that is not a separator, even when its
        // registration fails. With identifiers 100, 0, 101, command 100 takes image 0 and command
        // 101 takes image 1.
        const int nThisImage = nImage++;
        CExtCmdItem templ(nCmdID);
        if (!RegisterImported(templ, bReplace, bLoadTips))
            continue;
        // With 16-pixel images, image 2 is cut from x = 32 to x = 48, at the full image height.
        const RECT rcImage = {nThisImage * cxImage, 0, (nThisImage + 1) * cxImage, (LONG)cyImage};
        // An image that would reach past the bitmap's right edge is skipped. Without bReplace, an
        // icon the command already has is kept.
        if (rcImage.right > cxBitmap || (!bReplace && GetCommandIcon(nCmdID) != NULL))
            continue;
        CExtCmdIcon icon;
        // The icon is a local object; SetCommandIcon is called without ownership, so the profile
        // keeps a copy of it.
        if (icon.AssignFromHBITMAP(hBitmap, clrTransparent, &rcImage, true))
            SetCommandIcon(nCmdID, &icon, false);
    }
    return true;
}

bool CExtCmdProfile::ImportToolbarControl(HWND hWndToolbar, bool bReplace, bool bLoadTips)
{
    if (!stat_IsOwnToolbarControl(hWndToolbar))
        return false;
    const int nCount = (int)::SendMessageA(hWndToolbar, TB_BUTTONCOUNT, 0, 0);
    if (nCount < 0)
        return false;
    HIMAGELIST hImages = (HIMAGELIST)::SendMessageA(hWndToolbar, TB_GETIMAGELIST, 0, 0);
    // Without an image list nImages is 0, so the range check below skips every button's icon.
    const int nImages = hImages != NULL ? ::ImageList_GetImageCount(hImages) : 0;
    for (int i = 0; i < nCount; ++i)
    {
        TBBUTTON button;
        std::memset(&button, 0, sizeof(button));
        if (!::SendMessageA(hWndToolbar, TB_GETBUTTON, (WPARAM)i, (LPARAM)&button))
            continue;
        // Separators are skipped, along with identifiers of 0 or with the top bit set.
        if ((button.fsStyle & BTNS_SEP) != 0 || !IsValidCmdID((UINT)button.idCommand))
            continue;
        const UINT nCmdID = (UINT)button.idCommand;
        CExtCmdItem templ(nCmdID);
        // With lParam 0 the call gives the text length without its terminator. Texts of 1024
        // characters or more, and empty ones, leave the toolbar text unset.
        const LRESULT nTextLength = ::SendMessageA(hWndToolbar, TB_GETBUTTONTEXTA, (WPARAM)nCmdID, 0);
        if (nTextLength > 0 && nTextLength < 1024)
        {
            char szText[1024] = "";
            ::SendMessageA(hWndToolbar, TB_GETBUTTONTEXTA, (WPARAM)nCmdID, (LPARAM)szText);
            // The terminator is placed at the reported length, which the check above keeps inside
            // the buffer.
            szText[nTextLength] = '\0';
            templ.m_sToolbarText = szText;
            templ.m_sToolbarText.Trim();
        }
        if (!RegisterImported(templ, bReplace, bLoadTips))
            continue;
        // An image index that is negative or not below the list's image count gives no icon.
        if (button.iBitmap < 0 || button.iBitmap >= nImages || (!bReplace && GetCommandIcon(nCmdID) != NULL))
            continue;
        HICON hIcon = ::ImageList_GetIcon(hImages, button.iBitmap, ILD_NORMAL);
        if (hIcon == NULL)
            continue;
        CExtCmdIcon icon;
        icon.AssignFromHICON(hIcon, false);
        SetCommandIcon(nCmdID, &icon, false);
    }
    // True once the control was accepted, even when individual buttons were skipped.
    return true;
}
