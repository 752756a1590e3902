/*
 * Wraps Win32 synchronisation handles in CSyncObject subclasses and lets CSingleLock hold one of
 * them for a scope. Events and mutexes create their kernel handle in the constructor and throw a
 * resource exception when that fails. They share the base class's wait in Lock and its CloseHandle
 * in the destructor. The critical section keeps its own CRITICAL_SECTION, leaves m_hObject NULL
 * and overrides Lock instead. CSingleLock calls the object's virtual Lock and Unlock and records
 * in m_bAcquired whether it holds the object, so its destructor releases only what this lock took.
 */
#include "Sync.h"
#include "Exceptions.h"

// --------------------------------------------------------------- CSyncObject

IMPLEMENT_DYNAMIC(CSyncObject, CObject)

CSyncObject::CSyncObject(LPCTSTR) : m_hObject(NULL) {}

CSyncObject::~CSyncObject()
{
    if (m_hObject != NULL)
        ::CloseHandle(m_hObject);
}

BOOL CSyncObject::Lock(DWORD dwTimeout)
{
    if (m_hObject == NULL)
        return FALSE;
    DWORD dwResult = ::WaitForSingleObject(m_hObject, dwTimeout);
    // WAIT_ABANDONED counts as taken: the waiter then owns a mutex whose previous owner thread
    // ended without releasing it. WAIT_TIMEOUT and WAIT_FAILED give FALSE.
    return dwResult == WAIT_OBJECT_0 || dwResult == WAIT_ABANDONED;
}

BOOL CSyncObject::Unlock(LONG, LPLONG)
{
    return TRUE;
}

// -------------------------------------------------------------------- CEvent

IMPLEMENT_DYNAMIC(CEvent, CSyncObject)

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCTSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute)
    : CSyncObject(lpszName)
{
    // bInitiallyOwn is passed as the event's initial state, so TRUE creates the event already
    // signalled.
    m_hObject = ::CreateEventA(lpsaAttribute, bManualReset, bInitiallyOwn, lpszName);
    if (m_hObject == NULL)
        AfxThrowResourceException();
}

BOOL CEvent::SetEvent()
{
    return ::SetEvent(m_hObject);
}

BOOL CEvent::ResetEvent()
{
    return ::ResetEvent(m_hObject);
}

BOOL CEvent::PulseEvent()
{
    return ::PulseEvent(m_hObject);
}

BOOL CEvent::Unlock()
{
    return TRUE;
}

// ---------------------------------------------------------- CCriticalSection

IMPLEMENT_DYNAMIC(CCriticalSection, CSyncObject)

CCriticalSection::CCriticalSection() : CSyncObject(NULL)
{
    ::InitializeCriticalSection(&m_sect);
}

CCriticalSection::~CCriticalSection()
{
    ::DeleteCriticalSection(&m_sect);
}

BOOL CCriticalSection::Lock()
{
    ::EnterCriticalSection(&m_sect);
    return TRUE;
}

BOOL CCriticalSection::Lock(DWORD dwTimeout)
{
    if (dwTimeout == INFINITE)
        return Lock();
    return ::TryEnterCriticalSection(&m_sect);
}

BOOL CCriticalSection::Unlock()
{
    ::LeaveCriticalSection(&m_sect);
    return TRUE;
}

// -------------------------------------------------------------------- CMutex

IMPLEMENT_DYNAMIC(CMutex, CSyncObject)

CMutex::CMutex(BOOL bInitiallyOwn, LPCTSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute) : CSyncObject(lpszName)
{
    m_hObject = ::CreateMutexA(lpsaAttribute, bInitiallyOwn, lpszName);
    if (m_hObject == NULL)
        AfxThrowResourceException();
}

BOOL CMutex::Unlock()
{
    return ::ReleaseMutex(m_hObject);
}

// --------------------------------------------------------------- CSingleLock

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock) : m_pObject(pObject), m_bAcquired(FALSE)
{
    if (bInitialLock)
        Lock();
}

BOOL CSingleLock::Lock(DWORD dwTimeOut)
{
    // A second Lock while this lock already holds the object answers FALSE without waiting, so a
    // CSingleLock never takes its object twice.
    if (m_pObject == NULL || m_bAcquired)
        return FALSE;
    m_bAcquired = m_pObject->Lock(dwTimeOut);
    return m_bAcquired;
}

BOOL CSingleLock::Unlock()
{
    if (m_pObject == NULL || !m_bAcquired)
        return FALSE;
    // A failed Unlock leaves m_bAcquired TRUE, so the destructor calls Unlock on the object again.
    m_bAcquired = !m_pObject->Unlock();
    return !m_bAcquired;
}
