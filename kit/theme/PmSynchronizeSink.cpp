// CExtPmSynchronizeSink: peer list and the state streams exchanged with peers.
#include "PaintManager.h"
#include <vector>

namespace
{
// A peer's state stream is a class record and a little state: anything
// larger than this is not one.
const ULONG g_nMaxStateStream = 16u << 20;

// CreateStreamOnHGlobal of the COM library, bound on the first state stream:
// a program with no peers never builds one, and its start does not pay for
// loading the library. NULL where the library or the function is missing.
typedef HRESULT(WINAPI* PFN_CreateStreamOnHGlobal)(HGLOBAL hGlobal, BOOL fDeleteOnRelease, LPSTREAM* ppstm);

PFN_CreateStreamOnHGlobal stat_ResolveCreateStreamOnHGlobal()
{
    // An already-loaded ole32.dll is reused. A copy loaded here is never freed, so the resolved
    // pointer stays callable for the life of the process.
    HMODULE hOle32 = ::GetModuleHandleA("ole32.dll");
    if (hOle32 == NULL)
        hOle32 = ::LoadLibraryA("ole32.dll");
    return hOle32 != NULL ? (PFN_CreateStreamOnHGlobal)(void*)::GetProcAddress(hOle32, "CreateStreamOnHGlobal")
                          : NULL;
}

HRESULT stat_CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, LPSTREAM* ppstm)
{
    // This function-local static is resolved once, on the first call. A NULL result is cached too,
    // so a missing library is not looked up again and every later call returns E_NOTIMPL.
    static const PFN_CreateStreamOnHGlobal s_pfn = stat_ResolveCreateStreamOnHGlobal();
    if (s_pfn == NULL)
        return E_NOTIMPL;
    return s_pfn(hGlobal, fDeleteOnRelease, ppstm);
}

bool stat_Rewind(IStream* pStream)
{
    // Seeking to offset zero from STREAM_SEEK_SET puts the read position at the start, so the next
    // reader sees the whole state.
    LARGE_INTEGER li = {};
    return SUCCEEDED(pStream->Seek(li, STREAM_SEEK_SET, NULL));
}
} // namespace

// The creating thread is recorded here. AttachPeer compares it to refuse peers owned by another
// thread.
CExtPmSynchronizeSink::CExtPmSynchronizeSink() : m_dwOwnerThreadId(::GetCurrentThreadId())
{
}

CExtPmSynchronizeSink::~CExtPmSynchronizeSink()
{
    // Only the peer pointers are dropped. Peers are not owned and are not told.
    m_arrPeers.RemoveAll();
}

DWORD CExtPmSynchronizeSink::GetOwnerThreadId() const
{
    return m_dwOwnerThreadId;
}

bool CExtPmSynchronizeSink::IsSynchronizing() const
{
    return m_bSynchronizing;
}

bool CExtPmSynchronizeSink::IsSameSink(const CExtPmSynchronizeSink* pSink) const
{
    return pSink == this;
}

bool CExtPmSynchronizeSink::AttachPeer(CExtPmSynchronizeSink* pSink, bool bAttach, bool bPushState)
{
    if (!bAttach)
    {
        if (pSink == NULL)
        {
            m_arrPeers.RemoveAll();
            return true;
        }
        // Identity is decided by the peer's own IsSameSink. Only the first match is removed, and
        // attaching never stores duplicates, so one removal is enough.
        for (INT_PTR i = 0; i < m_arrPeers.GetSize(); i++)
            if (pSink->IsSameSink(m_arrPeers[i]))
            {
                m_arrPeers.RemoveAt(i);
                return true;
            }
        return false;
    }
    if (pSink == NULL || IsSameSink(pSink) || pSink->GetOwnerThreadId() != GetOwnerThreadId())
        return false;
    // Attaching a peer that is already listed adds no second entry. It still returns true and
    // still pushes the state when bPushState is set.
    bool bPresent = false;
    for (INT_PTR i = 0; i < m_arrPeers.GetSize() && !bPresent; i++)
        bPresent = pSink->IsSameSink(m_arrPeers[i]);
    if (!bPresent)
        m_arrPeers.Add(pSink);
    if (bPushState)
    {
        IStream* pStream = CreateStateStream(NULL);
        if (pStream != NULL)
        {
            pSink->ApplyStateStream(pStream);
            pStream->Release();
        }
    }
    return true;
}

// The base writes nothing and returns false. Until a derived holder overrides this,
// CreateStateStream returns NULL and no state reaches any peer.
bool CExtPmSynchronizeSink::WriteState(CArchive& ar)
{
    UNUSED_ALWAYS(ar);
    return false;
}

bool CExtPmSynchronizeSink::ReadState(CArchive& ar)
{
    UNUSED_ALWAYS(ar);
    return false;
}

IStream* CExtPmSynchronizeSink::CreateStateStream(HGLOBAL hGlobal)
{
    CMemFile file;
    try
    {
        // Closing the archive flushes its 4096-byte buffer into the CMemFile, so it must happen
        // before the file's length is read below.
        CArchive ar(&file, CArchive::store, 4096);
        if (!WriteState(ar))
            return NULL;
        ar.Close();
    }
    catch (CException* pException)
    {
        // MFC throws exceptions as heap pointers. Delete frees the object, and the failure is
        // reported as a NULL stream.
        pException->Delete();
        return NULL;
    }
    const ULONGLONG nLength = file.GetLength();
    // The serialised bytes are copied out because the CMemFile and its memory only live until this
    // function returns.
    std::vector<BYTE> vecBytes((size_t)nLength);
    file.SeekToBegin();
    if (nLength > 0 && file.Read(vecBytes.data(), (UINT)nLength) != (UINT)nLength)
        return NULL;
    IStream* pStream = NULL;
    // With no hGlobal, the stream allocates its own memory and frees it on the last Release.
    // Memory passed in by the caller is not freed by the stream.
    if (FAILED(stat_CreateStreamOnHGlobal(hGlobal, hGlobal == NULL ? TRUE : FALSE, &pStream)) || pStream == NULL)
        return NULL;
    ULONG nWritten = 0;
    // An empty state writes nothing. The rewind is needed because Write leaves the position at the
    // end, where a reader would find zero bytes.
    if ((!vecBytes.empty() &&
         (FAILED(pStream->Write(vecBytes.data(), (ULONG)vecBytes.size(), &nWritten)) ||
          nWritten != vecBytes.size())) ||
        !stat_Rewind(pStream))
    {
        pStream->Release();
        return NULL;
    }
    return pStream;
}

bool CExtPmSynchronizeSink::ApplyStateStream(IStream* pStream)
{
    // A sink already applying a state refuses another. If ReadState triggers a synchronisation
    // that comes back here, it cannot re-enter.
    if (pStream == NULL || m_bSynchronizing)
        return false;
    std::vector<BYTE> vecBytes;
    for (;;)
    {
        BYTE chunk[4096];
        ULONG nRead = 0;
        // Reading starts at the stream's current position and stops at the first failed or empty
        // read. This is why callers rewind before handing the stream over.
        if (FAILED(pStream->Read(chunk, sizeof(chunk), &nRead)) || nRead == 0)
            break;
        vecBytes.insert(vecBytes.end(), chunk, chunk + nRead);
        // The size is checked after each chunk. Once more than 16u << 20 = 16,777,216 bytes have
        // arrived, the stream is rejected before any of it is parsed.
        if (vecBytes.size() > g_nMaxStateStream)
            return false;
    }
    if (vecBytes.empty())
        return false;
    // The flag covers only the parse. Exceptions are caught below, so it is always cleared again.
    m_bSynchronizing = true;
    bool bApplied = false;
    try
    {
        // The CMemFile reads straight from the vector's buffer, which outlives the archive in this
        // block.
        CMemFile file(vecBytes.data(), (UINT)vecBytes.size());
        CArchive ar(&file, CArchive::load, 4096);
        bApplied = ReadState(ar);
    }
    catch (CException* pException)
    {
        pException->Delete();
        bApplied = false;
    }
    m_bSynchronizing = false;
    return bApplied;
}

void CExtPmSynchronizeSink::SynchronizeAll(bool bPushState)
{
    // bPushState plays no part: every peer always receives the state.
    UNUSED_ALWAYS(bPushState);
    if (m_arrPeers.GetSize() == 0)
        return;
    IStream* pStream = CreateStateStream(NULL);
    if (pStream == NULL)
        return;
    for (INT_PTR i = 0; i < m_arrPeers.GetSize(); i++)
    {
        m_arrPeers[i]->ApplyStateStream(pStream);
        // Each peer reads the stream to its end, so it is rewound before the next peer. A failed
        // rewind stops the round, and the remaining peers get nothing.
        if (!stat_Rewind(pStream))
            break;
    }
    pStream->Release();
}
