// CExtCmdProfile: the usage statistics in archives and in the registry.
#include "CmdProfile.h"
#include "resources/Registry.h"

#include <map>
#include <new>
#include <utility>
#include <vector>

namespace
{
const int s_nReservedWords = 5;

// A state read completely from a stream, not yet applied.
struct CMD_STATE_t
{
    DWORD nTotalUsage = 0;
    std::vector<std::pair<DWORD, DWORD>> arrCounters; // identifier, usage counter
};

// Reads the whole state; throws when the stream ends before its terminator.
void stat_ReadState(CArchive& ar, CMD_STATE_t& state)
{
    DWORD dwValue = 0;
    for (int i = 0; i < s_nReservedWords; ++i)
        ar >> dwValue;
    ar >> state.nTotalUsage;
    for (;;)
    {
        DWORD nCmdID = 0, nCount = 0;
        ar >> nCmdID;
        if (nCmdID == 0)
            break;
        ar >> nCount;
        state.arrCounters.emplace_back(nCmdID, nCount);
    }
}
} // namespace

bool CExtCmdProfile::Serialize(CArchive& ar, bool bThrow)
{
    try
    {
        return SerializeImpl(ar);
    }
    catch (CException* pException)
    {
        if (bThrow)
            throw;
        pException->Delete();
    }
    catch (const std::bad_alloc&)
    {
        if (bThrow)
            AfxThrowMemoryException();
    }
    return false;
}

bool CExtCmdProfile::SerializeImpl(CArchive& ar)
{
    if (ar.IsStoring())
    {
        for (int i = 0; i < s_nReservedWords; ++i)
            ar << (DWORD)0;
        ar << (DWORD)m_nTotalUsage;
        for (POSITION pos = m_mapCommands.GetStartPosition(); pos != NULL;)
        {
            UINT nCmdID = 0;
            CExtCmdItem* pItem = NULL;
            m_mapCommands.GetNextAssoc(pos, nCmdID, pItem);
            if (pItem != NULL && pItem->IsUsagePersisted())
                ar << (DWORD)nCmdID << (DWORD)pItem->m_nUsageCount;
        }
        ar << (DWORD)0;
        return true;
    }

    // The whole stream is read before anything changes: a stream that ends
    // early leaves the total and every counter as they were.
    CMD_STATE_t state;
    stat_ReadState(ar, state);

    // The counters that would be taken, then their sum with the counters the
    // stream leaves as they are: the total must cover them all, or shares of
    // more than 100 per cent follow. A total below that sum is raised to it;
    // a sum that no 32-bit total can hold refuses the whole load.
    std::map<CExtCmdItem*, DWORD> mapTaken; // the last pair of an identifier wins
    for (const auto& counter : state.arrCounters)
    {
        CExtCmdItem* pItem = GetCommand(counter.first);
        if (pItem == NULL || pItem->StateIsExcludedFromUsage() || pItem->StateIsUsageSuspended() ||
            ExtCmdIsSysCommand(pItem->m_nCmdID))
            continue;
        mapTaken[pItem] = counter.second;
    }
    ULONGLONG nSum = 0;
    for (POSITION pos = m_mapCommands.GetStartPosition(); pos != NULL;)
    {
        UINT nCmdID = 0;
        CExtCmdItem* pItem = NULL;
        m_mapCommands.GetNextAssoc(pos, nCmdID, pItem);
        if (pItem == NULL || pItem->StateIsExcludedFromUsage())
            continue;
        const auto it = mapTaken.find(pItem);
        nSum += it != mapTaken.end() ? it->second : pItem->m_nUsageCount;
    }
    if (nSum > 0xFFFFFFFFull)
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (const auto& taken : mapTaken)
        taken.first->m_nUsageCount = taken.second;
    m_nTotalUsage = state.nTotalUsage >= nSum ? state.nTotalUsage : (UINT)nSum;
    return true;
}

bool CExtCmdProfile::SerializeState(LPCTSTR lpszKeyPart1, LPCTSTR lpszKeyPart2, bool bSave, HKEY hKeyRoot,
                                    bool bThrow)
{
    try
    {
        CString strKeyPath;
        CExtRegistry::BuildCommandManagerKeyPath(strKeyPath, lpszKeyPart1, lpszKeyPart2, m_sName);
        CMemFile file(1024);
        if (bSave)
        {
            // The archiver replaces what was stored only once the new stream
            // is completely written, so a failed save keeps the old state.
            {
                CArchive ar(&file, CArchive::store, 4096);
                if (!Serialize(ar, bThrow))
                {
                    ar.Abort();
                    return false;
                }
                ar.Close();
            }
            file.SeekToBegin();
            return CExtRegistry::SaveStream(file, strKeyPath, hKeyRoot, bThrow);
        }
        if (!CExtRegistry::LoadStream(file, strKeyPath, hKeyRoot, bThrow))
            return false;
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load, 4096);
        return Serialize(ar, bThrow);
    }
    catch (CException* pException)
    {
        pException->Delete();
    }
    catch (const std::bad_alloc&)
    {
    }
    return false;
}
