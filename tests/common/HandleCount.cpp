/*
 * Counts the GDI objects and USER handles the process holds, asking GetGuiResources first and,
 * where it answers 0, counting by probing instead: every low-word handle value for GDI, or filling
 * the USER table with menus and freeing them again.
 */
#include "HandleCount.h"
#include <vector>

int CountGdiObjects()
{
    const DWORD dwCounted = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    if (dwCounted != 0)
        return (int)dwCounted;
    int nCount = 0;
    // Each value 1..0xFFFF is tried as a handle; GetObjectType answers 0 for a value that names no
    // live object.
    for (UINT_PTR nIndex = 1; nIndex < 0x10000; ++nIndex)
        if (::GetObjectType((HGDIOBJ)nIndex) != 0)
            ++nCount;
    return nCount;
}

namespace
{
// USER handle slots of Wine's table (its handles run from 0x0020 to 0xFFEF
// in steps of two).
const int kWineUserTableSize = (0xFFEF - 0x0020) / 2 + 1;
} // namespace

int CountUserHandles()
{
    const DWORD dwCounted = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS);
    if (dwCounted != 0)
        return (int)dwCounted;
    std::vector<HMENU> menus;
    menus.reserve(kWineUserTableSize);
    while ((int)menus.size() <= kWineUserTableSize)
    {
        HMENU hMenu = ::CreateMenu();
        if (hMenu == NULL)
            break;
        menus.push_back(hMenu);
    }
    // The menus made before the first refusal are the free slots, so slots minus them gives the
    // taken ones: with 32744 slots and 32700 menus made, 44 are taken.
    const int nFree = (int)menus.size();
    for (HMENU hMenu : menus)
        ::DestroyMenu(hMenu);
    return kWineUserTableSize - nFree;
}
