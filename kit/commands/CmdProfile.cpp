// CExtCmdProfile: commands, icons, copies and system changes.
#include "CmdProfile.h"

#include <memory>
#include <new>
#include <vector>

namespace
{
// The owner table of CmdItem.h: what an item may ask of its profile.
UINT& stat_TotalUsage(CExtCmdProfile& profile)
{
    return profile.m_nTotalUsage;
}

UINT& stat_RarelyUsedPercent(CExtCmdProfile& profile)
{
    return profile.m_nRarelyUsedPercent;
}

// Lets item code walk its profile's commands without touching the map. Each non-NULL item is
// visited in map order, with pData passed through untouched.
void stat_ForEachCommand(CExtCmdProfile& profile, void (*pfnVisit)(CExtCmdItem& item, void* pData), void* pData)
{
    for (POSITION pos = profile.m_mapCommands.GetStartPosition(); pos != NULL;)
    {
        UINT nCmdID = 0;
        CExtCmdItem* pItem = NULL;
        profile.m_mapCommands.GetNextAssoc(pos, nCmdID, pItem);
        if (pItem != NULL)
            pfnVisit(*pItem, pData);
    }
}

CExtCmdIcon* stat_GetCommandIcon(CExtCmdProfile& profile, UINT nCmdID)
{
    return profile.GetCommandIcon(nCmdID);
}

// Function table handed to the item code by each profile constructor. It has static storage, so
// the pointer stays valid for the whole run.
const CExtCmdProfileAccess g_ProfileAccess = {stat_TotalUsage, stat_RarelyUsedPercent, stat_ForEachCommand,
                                              stat_GetCommandIcon};

// Calls fn(item) for every command of the profile, in map order.
template <class FN>
void stat_ForEach(CMap<UINT, UINT, CExtCmdItem*, CExtCmdItem*>& map, FN fn)
{
    for (POSITION pos = map.GetStartPosition(); pos != NULL;)
    {
        UINT nCmdID = 0;
        CExtCmdItem* pItem = NULL;
        map.GetNextAssoc(pos, nCmdID, pItem);
        if (pItem != NULL)
            fn(*pItem);
    }
}
} // namespace

// A NULL name becomes an empty one. The manager passes its key here or sets m_sName when it takes
// a profile.
CExtCmdProfile::CExtCmdProfile(LPCTSTR lpszName) : m_sName(lpszName != NULL ? lpszName : ""), m_mapCommands(10)
{
    // Installed here rather than by a static initialiser, which the linker
    // may drop along with an otherwise unreferenced object file.
    ExtSetCmdProfileAccess(&g_ProfileAccess);
}

CExtCmdProfile::~CExtCmdProfile()
{
    // Items refer to icons only by index, so freeing the icons before the items leaves no item
    // holding a freed pointer.
    DeleteAllIcons();
    DeleteAllCommands();
}

void CExtCmdProfile::DeleteAllIcons()
{
    for (INT_PTR i = 0; i < m_arrIcons.GetSize(); ++i)
        delete m_arrIcons[i];
    m_arrIcons.RemoveAll();
}

void CExtCmdProfile::DeleteAllCommands()
{
    stat_ForEach(m_mapCommands, [](CExtCmdItem& item) { delete &item; });
    m_mapCommands.RemoveAll();
}

int CExtCmdProfile::IconIndexOf(const CExtCmdItem& item) const
{
    const int nIndex = item.m_nIconIndex;
    // An index outside the array counts as no icon. For example, with 3 icons an item holding 5
    // gets -1.
    return nIndex >= 0 && nIndex < (int)m_arrIcons.GetSize() ? nIndex : -1;
}

void CExtCmdProfile::RemoveIconAt(int nIndex)
{
    if (nIndex < 0 || nIndex >= (int)m_arrIcons.GetSize())
        return;
    delete m_arrIcons[nIndex];
    // RemoveAt shifts the later icons down by one, and the loop below renumbers the items to
    // match.
    m_arrIcons.RemoveAt(nIndex);
    // Example: removing index 1 of icons 0..2 turns an item's 1 into -1 and its 2 into 1, and
    // leaves 0 unchanged.
    stat_ForEach(m_mapCommands, [nIndex](CExtCmdItem& item) {
        if (item.m_nIconIndex == nIndex)
            item.m_nIconIndex = -1;
        else if (item.m_nIconIndex > nIndex)
            item.m_nIconIndex--;
    });
}

// --- commands ------------------------------------------------------------------------

bool CExtCmdProfile::RegisterCommand(const CExtCmdItem& templ, bool bReplace, bool* pbNew)
{
    if (pbNew != NULL)
        *pbNew = false;
    const UINT nCmdID = templ.m_nCmdID;
    // An invalid ID is refused before any lookup or clone.
    if (!IsValidCmdID(nCmdID))
        return false;

    // An icon index that a template brings along must name an icon of this
    // profile that no other command uses; anything else would let two
    // commands share (and delete) one icon, or point past the icons.
    auto fnIconUsable = [this](int nIndex, const CExtCmdItem* pSelf) {
        // Usable means inside the array and held by no command other than pSelf. Pass NULL for an
        // item that is not in the map yet.
        if (nIndex < 0 || nIndex >= (int)m_arrIcons.GetSize())
            return false;
        bool bUsable = true;
        stat_ForEach(m_mapCommands, [&](CExtCmdItem& item) {
            if (&item != pSelf && item.m_nIconIndex == nIndex)
                bUsable = false;
        });
        return bUsable;
    };

    CExtCmdItem* pItem = NULL;
    if (m_mapCommands.Lookup(nCmdID, pItem) && pItem != NULL)
    {
        // Remembered so that an icon index brought in by the merge can be undone when it is not
        // usable.
        const int nOwnIcon = pItem->m_nIconIndex;
        // bReplace chooses MergeNonEmpty over FillMissing; either may change m_nIconIndex.
        if (bReplace)
            pItem->MergeNonEmpty(templ);
        else
            pItem->FillMissing(templ);
        // Only a changed index is checked, so a command's own icon is never rejected as shared
        // with itself.
        if (pItem->m_nIconIndex != nOwnIcon && !fnIconUsable(pItem->m_nIconIndex, pItem))
            pItem->m_nIconIndex = nOwnIcon;
        // Updating an existing command counts as success, with pbNew left false.
        return true;
    }

    // The unique_ptr frees the clone if anything below throws before the map holds it.
    std::unique_ptr<CExtCmdItem> pNew(CloneCommand(templ));
    if (!pNew)
        return false;
    pNew->m_pProfile = this;
    // The map key and the item's own ID are made to agree, whatever the clone carried.
    pNew->m_nCmdID = nCmdID;
    // An unusable index falls back to no icon rather than failing the registration.
    if (pNew->m_nIconIndex >= 0 && !fnIconUsable(pNew->m_nIconIndex, NULL))
        pNew->m_nIconIndex = -1;
    // The map takes ownership only once SetAt has returned; release then stops the unique_ptr from
    // freeing it.
    m_mapCommands.SetAt(nCmdID, pNew.get());
    pNew.release();
    if (pbNew != NULL)
        *pbNew = true;
    return true;
}

bool CExtCmdProfile::UnregisterCommand(UINT nCmdID, bool* pbRemoved)
{
    if (pbRemoved != NULL)
        *pbRemoved = false;
    if (!IsValidCmdID(nCmdID))
        return false;
    CExtCmdItem* pItem = NULL;
    // An unknown ID is not an error: the result is true with pbRemoved still false.
    if (!m_mapCommands.Lookup(nCmdID, pItem))
        return true;
    m_mapCommands.RemoveKey(nCmdID);
    // The icon index is read before the item is freed.
    const int nIcon = pItem != NULL ? IconIndexOf(*pItem) : -1;
    delete pItem;
    // The icon goes after the item has left the map, so the renumbering in RemoveIconAt skips the
    // freed item. An index of -1 is ignored there.
    RemoveIconAt(nIcon);
    if (pbRemoved != NULL)
        *pbRemoved = true;
    return true;
}

void CExtCmdProfile::UnregisterAllCommands()
{
    DeleteAllIcons();
    DeleteAllCommands();
}

void CExtCmdProfile::UnregisterCommandsByFlags(DWORD dwStateMask, DWORD dwExtraMask, bool bAllStateBits,
                                               bool bAllExtraBits)
{
    std::vector<UINT> arrSelected;
    stat_ForEach(m_mapCommands, [&](CExtCmdItem& item) {
        // A command is picked when it has any masked bit in either flag word and, for each word
        // whose bAll flag is set, all bits of that mask. Example: dwStateMask 0x3 with state 0x1
        // and dwExtraMask 0 is picked when bAllStateBits is false but not when it is true.
        const DWORD dwState = dwStateMask & item.m_dwStateFlags;
        const DWORD dwExtra = dwExtraMask & item.m_dwExtraFlags;
        if ((dwState != 0 || dwExtra != 0) && (!bAllStateBits || dwState == dwStateMask) &&
            (!bAllExtraBits || dwExtra == dwExtraMask))
            arrSelected.push_back(item.m_nCmdID);
    });
    // The IDs are collected first because UnregisterCommand removes entries from the map that the
    // walk above iterates.
    for (UINT nCmdID : arrSelected)
        UnregisterCommand(nCmdID);
}

CExtCmdItem* CExtCmdProfile::CreateCommand(UINT nCmdID)
{
    if (nCmdID != 0)
    {
        // A requested ID that is taken gives NULL rather than the existing command.
        if (IsCommandRegistered(nCmdID))
            return NULL;
    }
    else
    {
        // With 0 the highest free ID is chosen, searching down from 0xFFFE. For example, with
        // 0xFFFE taken and 0xFFFD free, the new command gets 0xFFFD. The search stops at 1, so 0
        // is never handed out.
        for (UINT nFree = 0xFFFE; nFree >= 1 && nCmdID == 0; --nFree)
            if (!IsCommandRegistered(nFree))
                nCmdID = nFree;
        if (nCmdID == 0)
            return NULL;
    }
    // A bare template; RegisterCommand clones it and still rejects an ID that IsValidCmdID
    // refuses.
    const CExtCmdItem templ(nCmdID);
    if (!RegisterCommand(templ, false, NULL))
        return NULL;
    return GetCommand(nCmdID);
}

CExtCmdItem* CExtCmdProfile::GetCommand(UINT nCmdID)
{
    // An invalid ID gives NULL without a lookup, so IsCommandRegistered is false for it as well.
    if (!IsValidCmdID(nCmdID))
        return NULL;
    CExtCmdItem* pItem = NULL;
    return m_mapCommands.Lookup(nCmdID, pItem) ? pItem : NULL;
}

bool CExtCmdProfile::IsCommandRegistered(UINT nCmdID)
{
    return GetCommand(nCmdID) != NULL;
}

// --- icons ---------------------------------------------------------------------------

bool CExtCmdProfile::SetCommandIcon(UINT nCmdID, CExtCmdIcon* pIcon, bool bTakeOwnership)
{
    // An icon the profile keeps already (another command's, or this one's)
    // is never taken a second time, nor deleted here while the profile still
    // points at it: it is copied, or removed through its own slot.
    bool bHeld = false;
    // Compares pointers against the kept icons; a NULL pIcon skips the loop.
    for (INT_PTR i = 0; i < m_arrIcons.GetSize() && pIcon != NULL && !bHeld; ++i)
        bHeld = m_arrIcons[i] == pIcon;
    // With bTakeOwnership whatever is not kept is deleted on the way out.
    std::unique_ptr<CExtCmdIcon> pOwned(bTakeOwnership && !bHeld ? pIcon : NULL);
    if (!IsValidCmdID(nCmdID))
        return false;
    CExtCmdItem* pItem = GetCommand(nCmdID);
    if (pItem == NULL)
        return false;
    const int nOld = IconIndexOf(*pItem);

    // Removal case for a NULL or empty icon. An owned empty icon is freed by pOwned on return.
    if (pIcon == NULL || pIcon->IsEmpty())
    {
        RemoveIconAt(nOld); // may be pIcon itself, when it is this command's
        pItem->m_nIconIndex = -1;
        return true;
    }

    // The command has no icon yet, so a new slot is appended at the end and no existing index
    // changes.
    if (nOld < 0)
    {
        std::unique_ptr<CExtCmdIcon> pStore;
        try
        {
            // An owned icon is stored as it is; otherwise a copy is stored, so the caller's object
            // is never kept.
            pStore.reset(pOwned ? pOwned.release() : new CExtCmdIcon(*pIcon));
            pItem->m_nIconIndex = (int)m_arrIcons.Add(pStore.get());
        }
        catch (CException* pException)
        {
            pException->Delete();
            return false;
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        pStore.release();
        return true;
    }

    // A reference to the slot, so replacing the pointer below keeps the command's index.
    CExtCmdIcon*& rOld = m_arrIcons[nOld];
    // The command already holds exactly this icon object.
    if (rOld == pIcon)
        return true;
    if (pOwned)
    {
        // The owned icon takes the old object's slot, so the index stays the same.
        delete rOld;
        rOld = pOwned.release();
    }
    else
        rOld->Assign(*pIcon);
    return true;
}

CExtCmdIcon* CExtCmdProfile::GetCommandIcon(UINT nCmdID)
{
    CExtCmdItem* pItem = GetCommand(nCmdID);
    if (pItem == NULL)
        return NULL;
    const int nIndex = IconIndexOf(*pItem);
    return nIndex >= 0 ? m_arrIcons[nIndex] : NULL;
}

bool CExtCmdProfile::SetExcludedFromUsage(const UINT* pCmdIDs, bool bOn)
{
    if (pCmdIDs == NULL)
        return false;
    bool bResult = true;
    // The list ends at a 0 entry. A system command or an unregistered ID makes the result false
    // but does not stop the loop. For example, with {101, 999, 0} and only 101 registered, 101 is
    // changed and false is returned.
    for (; *pCmdIDs != 0; ++pCmdIDs)
    {
        CExtCmdItem* pItem = ExtCmdIsSysCommand(*pCmdIDs) ? NULL : GetCommand(*pCmdIDs);
        if (pItem == NULL)
        {
            bResult = false;
            continue;
        }
        pItem->StateSetExcludedFromUsage(bOn);
    }
    return bResult;
}

// --- system changes, statistics, copies -----------------------------------------------

void CExtCmdProfile::OnThemeInstalled()
{
    stat_ForEach(m_mapCommands, [](CExtCmdItem& item) { item.OnThemeInstalled(); });
}

void CExtCmdProfile::OnSystemColorsChanged(CExtPaintManager* pPM)
{
    stat_ForEach(m_mapCommands, [=](CExtCmdItem& item) { item.OnSystemColorsChanged(pPM); });
}

void CExtCmdProfile::OnSettingsChanged(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection)
{
    stat_ForEach(m_mapCommands, [=](CExtCmdItem& item) { item.OnSettingsChanged(pPM, uFlags, lpszSection); });
}

void CExtCmdProfile::OnDisplayModeChanged(CExtPaintManager* pPM, int nDepthBPP, int cxScreen, int cyScreen)
{
    stat_ForEach(m_mapCommands,
                 [=](CExtCmdItem& item) { item.OnDisplayModeChanged(pPM, nDepthBPP, cxScreen, cyScreen); });
}

void CExtCmdProfile::OnVisualThemeChanged(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam)
{
    stat_ForEach(m_mapCommands, [=](CExtCmdItem& item) { item.OnVisualThemeChanged(pPM, wParam, lParam); });
}

void CExtCmdProfile::ResetUsageStatistics()
{
    // Each command's usage is reset before the profile total is set to zero.
    stat_ForEach(m_mapCommands, [](CExtCmdItem& item) { item.ResetUsage(); });
    m_nTotalUsage = 0;
}

void CExtCmdProfile::CopyFrom(const CExtCmdProfile& other)
{
    // Copying onto itself would delete the source while it is still being read.
    if (&other == this)
        return;
    // The copies are made before anything of this profile goes, so that a
    // failed allocation leaves it as it was.
    std::vector<std::unique_ptr<CExtCmdItem>> arrItems;
    std::vector<std::unique_ptr<CExtCmdIcon>> arrIcons;
    // const_cast only because stat_ForEach takes a non-const map; the source is only read.
    stat_ForEach(const_cast<CExtCmdProfile&>(other).m_mapCommands, [&](CExtCmdItem& item) {
        std::unique_ptr<CExtCmdItem> pClone(CloneCommand(item));
        // A clone that comes back NULL is skipped, so this profile may end up with fewer commands
        // than the source.
        if (pClone)
            arrItems.push_back(std::move(pClone));
    });
    for (INT_PTR i = 0; i < other.m_arrIcons.GetSize(); ++i)
        arrIcons.emplace_back(new CExtCmdIcon(*other.m_arrIcons[i]));

    // The name stays: it is what this profile is known and stored under.
    m_nRarelyUsedPercent = other.m_nRarelyUsedPercent;
    m_nTotalUsage = other.m_nTotalUsage;
    m_nReserved = other.m_nReserved;
    DeleteAllCommands();
    for (auto& pItem : arrItems)
    {
        pItem->m_pProfile = this;
        // operator[] adds a missing key with a NULL value, so the delete below does nothing in the
        // usual case.
        CExtCmdItem*& rSlot = m_mapCommands[pItem->m_nCmdID];
        delete rSlot; // a clone that changed its identifier into another's
        rSlot = pItem.release();
    }
    DeleteAllIcons();
    for (auto& pIcon : arrIcons)
    {
        m_arrIcons.Add(pIcon.get());
        pIcon.release();
    }
}

// Copy-constructs a plain CExtCmdItem; RegisterCommand and CopyFrom take ownership of whatever it
// returns.
CExtCmdItem* CExtCmdProfile::CloneCommand(const CExtCmdItem& templ)
{
    return new CExtCmdItem(templ);
}
