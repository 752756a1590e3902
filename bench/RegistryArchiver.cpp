// The registry archiver: saving a 64 KiB stream and loading it back, against
// the registry work its format needs at the least: the same 4096 lines of 16
// bytes in 32 block keys, created, written and read back with the plain
// registry functions. What the archiver adds is its header values, the
// checksum, the working key it writes before putting the new stream in place
// and the removal of the old one.
#include "BenchCommon.h"
#include "Kit.h"

#include <cstdio>
#include <vector>

namespace
{
const char kParent[] = "Software\\QuarvelBench";
const char kArchiverKey[] = "Software\\QuarvelBench\\Archiver";
const char kRawKey[] = "Software\\QuarvelBench\\Raw";
const DWORD kStreamSize = 64 * 1024;
const DWORD kLineSize = 16, kBlockLines = 128;

std::vector<BYTE> MakeStream()
{
    std::vector<BYTE> data(kStreamSize);
    DWORD x = 12345;
    for (BYTE& b : data)
    {
        x = x * 1103515245u + 12345u;
        b = (BYTE)(x >> 16);
    }
    return data;
}

bool ArchiverRoundTrip(const std::vector<BYTE>& data)
{
    CMemFile source;
    source.Write(data.data(), (UINT)data.size());
    if (!CExtRegistry::SaveStream(source, kArchiverKey, HKEY_CURRENT_USER, false))
        return false;
    CMemFile target;
    if (!CExtRegistry::LoadStream(target, kArchiverKey, HKEY_CURRENT_USER, false))
        return false;
    return target.GetLength() == data.size();
}

bool RawRoundTrip(const std::vector<BYTE>& data)
{
    HKEY hKey = NULL;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, kRawKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hKey, NULL) != ERROR_SUCCESS)
        return false;
    const DWORD nLines = kStreamSize / kLineSize;
    char szName[32];
    bool bOk = true;
    for (DWORD nBlock = 0; nBlock * kBlockLines < nLines && bOk; ++nBlock)
    {
        std::snprintf(szName, sizeof(szName), "block_0x%08lX", (unsigned long)nBlock);
        HKEY hBlock = NULL;
        if (::RegCreateKeyExA(hKey, szName, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hBlock, NULL) != ERROR_SUCCESS)
        {
            bOk = false;
            break;
        }
        for (DWORD nLine = nBlock * kBlockLines; nLine < (nBlock + 1) * kBlockLines && nLine < nLines; ++nLine)
        {
            std::snprintf(szName, sizeof(szName), "data_0x%08lX", (unsigned long)nLine);
            bOk = bOk && ::RegSetValueExA(hBlock, szName, 0, REG_BINARY, &data[nLine * kLineSize], kLineSize) ==
                             ERROR_SUCCESS;
        }
        ::RegCloseKey(hBlock);
    }
    std::vector<BYTE> loaded(kStreamSize);
    for (DWORD nBlock = 0; nBlock * kBlockLines < nLines && bOk; ++nBlock)
    {
        std::snprintf(szName, sizeof(szName), "block_0x%08lX", (unsigned long)nBlock);
        HKEY hBlock = NULL;
        if (::RegOpenKeyExA(hKey, szName, 0, KEY_READ, &hBlock) != ERROR_SUCCESS)
        {
            bOk = false;
            break;
        }
        for (DWORD nLine = nBlock * kBlockLines; nLine < (nBlock + 1) * kBlockLines && nLine < nLines; ++nLine)
        {
            std::snprintf(szName, sizeof(szName), "data_0x%08lX", (unsigned long)nLine);
            DWORD dwType = 0, cb = kLineSize;
            bOk = bOk && ::RegQueryValueExA(hBlock, szName, NULL, &dwType, &loaded[nLine * kLineSize], &cb) ==
                             ERROR_SUCCESS;
        }
        ::RegCloseKey(hBlock);
    }
    ::RegCloseKey(hKey);
    return bOk && loaded == data;
}

void RemoveKeys()
{
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kParent);
    ::RegDeleteKeyA(HKEY_CURRENT_USER, kParent);
}
} // namespace

int main()
{
    RemoveKeys();
    const std::vector<BYTE> data = MakeStream();
    if (!ArchiverRoundTrip(data) || !RawRoundTrip(data))
    {
        std::fprintf(stderr, "the round trip failed\n");
        RemoveKeys();
        return 1;
    }
    // Each batch replaces what the one before stored, as saving a state again does.
    const BenchStats kit = BenchMeasure([&] { ArchiverRoundTrip(data); }, 1, 21, 2);
    const BenchStats ref = BenchMeasure([&] { RawRoundTrip(data); }, 1, 21, 2);
    BenchRow("registry archiver: save and load 64 KiB (vs raw lines in blocks)", "us/round trip", kit, ref, 1.2);
    RemoveKeys();
    return 0;
}
