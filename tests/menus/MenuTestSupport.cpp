/*
 * Turns a tree of item specs into a Win32 popup menu, recursing into each sub-menu so that the
 * returned handle holds the whole tree.
 */
#include "MenuTestSupport.h"

namespace menutest
{
HMENU BuildMenu(const std::vector<ItemSpec>& items)
{
    HMENU hMenu = ::CreatePopupMenu();
    for (const ItemSpec& item : items)
    {
        // For id -1 the sub-menu is built first; its handle goes in as the item's id.
        if (item.nID == -1)
            ::AppendMenuA(hMenu, MF_POPUP | MF_STRING | item.nFlags, (UINT_PTR)BuildMenu(item.sub), item.lpszText);
        else if (item.nID == 0 && item.lpszText == NULL)
            ::AppendMenuA(hMenu, MF_SEPARATOR, 0, NULL);
        else
            ::AppendMenuA(hMenu, MF_STRING | item.nFlags, (UINT_PTR)item.nID, item.lpszText);
    }
    return hMenu;
}
} // namespace menutest
