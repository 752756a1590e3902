// CExtPmSynchronizeSink: keeps the paint managers of several modules (each
// with a holder of its own) alike. The holder of the current paint manager
// derives from it; other modules' holders attach to it as peers and receive
// the current theme as a stream of its run-time class and serialised state.
#pragma once
#include "Framework.h"
#include <objbase.h>

class CExtPmSynchronizeSink
{
public:
    CExtPmSynchronizeSink();
    virtual ~CExtPmSynchronizeSink();

    virtual DWORD GetOwnerThreadId() const;
    virtual bool IsSynchronizing() const;
    virtual bool IsSameSink(const CExtPmSynchronizeSink* pSink) const;
    // Adds (bAttach) or removes a peer. Adding refuses NULL, this sink and a
    // sink of another thread; with bPushState the peer gets this sink's state
    // at once. Removing NULL removes every peer.
    virtual bool AttachPeer(CExtPmSynchronizeSink* pSink, bool bAttach = true, bool bPushState = true);
    // A stream holding this sink's state, rewound to its start; hGlobal is
    // the memory to build it in (NULL: new memory). The caller releases it.
    virtual IStream* CreateStateStream(HGLOBAL hGlobal = NULL);
    // Takes the state of another sink from a stream.
    virtual bool ApplyStateStream(IStream* pStream);
    // Hands this sink's state to every peer in turn.
    virtual void SynchronizeAll(bool bPushState = false);

    INT_PTR GetPeerCount() const { return m_arrPeers.GetSize(); }

    CExtPmSynchronizeSink(const CExtPmSynchronizeSink&) = delete;
    CExtPmSynchronizeSink& operator=(const CExtPmSynchronizeSink&) = delete;

protected:
    // State written into and read from the streams; the holder fills these.
    virtual bool WriteState(CArchive& ar);
    virtual bool ReadState(CArchive& ar);

    bool m_bSynchronizing = false;
    DWORD m_dwOwnerThreadId = 0;
    CTypedPtrArray<CPtrArray, CExtPmSynchronizeSink*> m_arrPeers;
};
