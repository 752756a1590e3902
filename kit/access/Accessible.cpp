/*
 * Implements IAccessible over a CExtAccessProvider. Each property and method checks that the
 * object is still connected, holds a reference and the call depth for its length, turns the
 * VARIANT child id into a long checked against the provider's child count, and maps the provider's
 * answer to the HRESULT and out values clients expect. Disconnect deletes the provider at once, or
 * when the outermost call on the stack ends. Default actions are queued through CExtAccess and run
 * later by RunDefaultAction. IDispatch is answered without type information.
 */
#include "access/Accessible.h"
#include "access/Access.h"
#include "access/AccessApi.h"

using namespace ExtAccessApi;

// Holds a reference for the length of one call: a provider whose action
// destroys the window (and so disconnects the object) is deleted only after
// the outermost call of it has returned.
class CExtAccessible::CCallScope
{
public:
    explicit CCallScope(CExtAccessible* pObj) : m_pObj(pObj)
    {
        m_pObj->AddRef();
        // The depth counts nested calls, such as a provider that reaches back into this object;
        // only the outermost scope deletes a disconnected provider.
        ++m_pObj->m_nCallDepth;
    }
    ~CCallScope()
    {
        if (--m_pObj->m_nCallDepth == 0 && m_pObj->m_bDisconnected && m_pObj->m_pProvider != NULL)
        {
            delete m_pObj->m_pProvider;
            m_pObj->m_pProvider = NULL;
        }
        // Released last, after the provider is gone; if this was the final reference, the object
        // itself is deleted here.
        m_pObj->Release();
    }
    CCallScope(const CCallScope&) = delete;
    CCallScope& operator=(const CCallScope&) = delete;

private:
    CExtAccessible* m_pObj;
};

// Every IAccessible call starts the same way: the object must still serve
// its window, and the call holds it alive.
#define EXT_ACC_ENTER()                                                                                               \
    if (!IsConnected())                                                                                               \
        return CO_E_OBJNOTCONNECTED;                                                                                  \
    CCallScope scope(this)

namespace
{
void stat_SetI4(VARIANT* pv, long n)
{
    pv->vt = VT_I4;
    pv->lVal = n;
}
void stat_SetEmpty(VARIANT* pv)
{
    pv->vt = VT_EMPTY;
}
} // namespace

CExtAccessible::CExtAccessible(HWND hWnd, CExtAccessProvider* pProvider) : m_hWnd(hWnd), m_pProvider(pProvider)
{
}

CExtAccessible::~CExtAccessible()
{
    // A provider already deleted by Disconnect is NULL here, so this delete does nothing.
    delete m_pProvider;
}

void CExtAccessible::Disconnect()
{
    m_bDisconnected = true;
    // With a call on the stack the provider is kept for that call; CCallScope's destructor deletes
    // it when the depth returns to zero.
    if (m_nCallDepth == 0)
    {
        delete m_pProvider;
        m_pProvider = NULL;
    }
}

STDMETHODIMP CExtAccessible::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == NULL)
        return E_POINTER;
    // One pointer answers all three interfaces, since IAccessible derives from IDispatch and
    // IUnknown.
    if (IsEqualIID(riid, kIID_IUnknown) || IsEqualIID(riid, kIID_IDispatch) || IsEqualIID(riid, kIID_IAccessible))
    {
        *ppv = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CExtAccessible::AddRef()
{
    return (ULONG)::InterlockedIncrement(&m_nRefs);
}

STDMETHODIMP_(ULONG) CExtAccessible::Release()
{
    const LONG n = ::InterlockedDecrement(&m_nRefs);
    // Reaching zero deletes the object, and the destructor deletes any provider still held.
    if (n == 0)
        delete this;
    return (ULONG)n;
}

STDMETHODIMP CExtAccessible::GetTypeInfoCount(UINT* pctinfo)
{
    if (pctinfo == NULL)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

STDMETHODIMP CExtAccessible::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    if (ppTInfo != NULL)
        *ppTInfo = NULL;
    return E_NOTIMPL;
}

STDMETHODIMP CExtAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CExtAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

long CExtAccessible::ChildOf(const VARIANT& varChild)
{
    // An empty VARIANT is read as the object itself.
    if (varChild.vt == VT_EMPTY)
        return CHILDID_SELF;
    if (varChild.vt != VT_I4)
        return -1;
    const long n = varChild.lVal;
    // Ids run from 0 to the child count inclusive. With 3 children, 3 is accepted and 4 gives -1,
    // as does any type other than VT_I4.
    if (n < 0 || n > m_pProvider->AccGetChildCount())
        return -1;
    return n;
}

HRESULT CExtAccessible::StringResult(const CString& str, BSTR* pbstr)
{
    // An empty text counts as no property: S_FALSE, with the BSTR left NULL as the callers cleared
    // it.
    if (str.IsEmpty())
        return S_FALSE;
    *pbstr = AllocString(str);
    return *pbstr != NULL ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CExtAccessible::get_accParent(IDispatch** ppdispParent)
{
    if (ppdispParent == NULL)
        return E_POINTER;
    *ppdispParent = NULL;
    EXT_ACC_ENTER();
    // The window object the system keeps for every window is the parent of
    // its client object, as for the system's own controls; an object that
    // stands for the whole window has the parent window's client instead.
    if (m_bWholeWindow)
    {
        HWND hWndParent = ::GetAncestor(m_hWnd, GA_PARENT);
        // A window with no GA_PARENT ancestor takes the desktop window as its parent.
        if (hWndParent == NULL)
            hWndParent = ::GetDesktopWindow();
        return ExtAccessApi::AccessibleObjectFromWindow(hWndParent, (DWORD)OBJID_CLIENT, kIID_IDispatch,
                                                        (void**)ppdispParent);
    }
    return ExtAccessApi::AccessibleObjectFromWindow(m_hWnd, (DWORD)OBJID_WINDOW, kIID_IDispatch, (void**)ppdispParent);
}

STDMETHODIMP CExtAccessible::get_accChildCount(long* pcountChildren)
{
    if (pcountChildren == NULL)
        return E_POINTER;
    *pcountChildren = 0;
    // Cleared before the connection check, so a caller of a disconnected object still reads 0.
    EXT_ACC_ENTER();
    *pcountChildren = m_pProvider->AccGetChildCount();
    return S_OK;
}

STDMETHODIMP CExtAccessible::get_accChild(VARIANT varChild, IDispatch** ppdispChild)
{
    if (ppdispChild == NULL)
        return E_POINTER;
    *ppdispChild = NULL;
    EXT_ACC_ENTER();
    const long n = ChildOf(varChild);
    // The object itself (0) is not its own child, so only 1 and above are accepted.
    if (n <= 0)
        return E_INVALIDARG;
    // A child window answers for itself; any other child is a simple
    // element without an object of its own.
    const HWND hWndChild = m_pProvider->AccGetChildWindow(n);
    if (hWndChild == NULL || !::IsWindow(hWndChild))
        return S_FALSE;
    const HRESULT hr =
        ExtAccessApi::AccessibleObjectFromWindow(hWndChild, (DWORD)OBJID_WINDOW, kIID_IDispatch, (void**)ppdispChild);
    // A failure from the system is reported as S_FALSE, the same as for a simple child.
    return SUCCEEDED(hr) && *ppdispChild != NULL ? S_OK : S_FALSE;
}

// The string properties differ only in the provider call.
#define EXT_ACC_STRING(pbstr, call)                                                                                   \
    if (pbstr == NULL)                                                                                                \
        return E_POINTER;                                                                                             \
    *pbstr = NULL;                                                                                                    \
    EXT_ACC_ENTER();                                                                                                  \
    const long nChild = ChildOf(varChild);                                                                            \
    if (nChild < 0)                                                                                                   \
        return E_INVALIDARG;                                                                                          \
    return StringResult(m_pProvider->call(nChild), pbstr)

STDMETHODIMP CExtAccessible::get_accName(VARIANT varChild, BSTR* pszName)
{
    EXT_ACC_STRING(pszName, AccGetName);
}

STDMETHODIMP CExtAccessible::get_accValue(VARIANT varChild, BSTR* pszValue)
{
    EXT_ACC_STRING(pszValue, AccGetValue);
}

STDMETHODIMP CExtAccessible::get_accDescription(VARIANT varChild, BSTR* pszDescription)
{
    EXT_ACC_STRING(pszDescription, AccGetDescription);
}

STDMETHODIMP CExtAccessible::get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut)
{
    EXT_ACC_STRING(pszKeyboardShortcut, AccGetKeyboardShortcut);
}

STDMETHODIMP CExtAccessible::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction)
{
    EXT_ACC_STRING(pszDefaultAction, AccGetDefaultAction);
}

STDMETHODIMP CExtAccessible::get_accHelp(VARIANT varChild, BSTR* pszHelp)
{
    if (pszHelp == NULL)
        return E_POINTER;
    *pszHelp = NULL;
    EXT_ACC_ENTER();
    // Help is never given, but the child id is still checked, so a bad id gives E_INVALIDARG
    // rather than S_FALSE.
    return ChildOf(varChild) < 0 ? E_INVALIDARG : S_FALSE;
}

STDMETHODIMP CExtAccessible::get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, long* pidTopic)
{
    if (pszHelpFile != NULL)
        *pszHelpFile = NULL;
    if (pidTopic != NULL)
        *pidTopic = 0;
    EXT_ACC_ENTER();
    return ChildOf(varChild) < 0 ? E_INVALIDARG : S_FALSE;
}

STDMETHODIMP CExtAccessible::get_accRole(VARIANT varChild, VARIANT* pvarRole)
{
    if (pvarRole == NULL)
        return E_POINTER;
    // The VARIANT is set empty before any check, so a failing call leaves no stale type in it.
    stat_SetEmpty(pvarRole);
    EXT_ACC_ENTER();
    const long nChild = ChildOf(varChild);
    if (nChild < 0)
        return E_INVALIDARG;
    stat_SetI4(pvarRole, m_pProvider->AccGetRole(nChild));
    return S_OK;
}

STDMETHODIMP CExtAccessible::get_accState(VARIANT varChild, VARIANT* pvarState)
{
    if (pvarState == NULL)
        return E_POINTER;
    stat_SetEmpty(pvarState);
    EXT_ACC_ENTER();
    const long nChild = ChildOf(varChild);
    if (nChild < 0)
        return E_INVALIDARG;
    stat_SetI4(pvarState, (long)m_pProvider->AccGetState(nChild));
    return S_OK;
}

STDMETHODIMP CExtAccessible::get_accFocus(VARIANT* pvarChild)
{
    if (pvarChild == NULL)
        return E_POINTER;
    stat_SetEmpty(pvarChild);
    EXT_ACC_ENTER();
    const long n = m_pProvider->AccGetFocus();
    // A provider answer outside 0 to the child count, including -1 for no focus, becomes S_FALSE
    // with an empty VARIANT.
    if (n < 0 || n > m_pProvider->AccGetChildCount())
        return S_FALSE;
    stat_SetI4(pvarChild, n);
    return S_OK;
}

STDMETHODIMP CExtAccessible::get_accSelection(VARIANT* pvarChildren)
{
    if (pvarChildren == NULL)
        return E_POINTER;
    stat_SetEmpty(pvarChildren);
    EXT_ACC_ENTER();
    const long n = m_pProvider->AccGetSelection();
    // 0 is rejected here too, since the object itself is never reported as its own selection.
    if (n <= 0 || n > m_pProvider->AccGetChildCount())
        return S_FALSE;
    stat_SetI4(pvarChildren, n);
    return S_OK;
}

STDMETHODIMP CExtAccessible::accSelect(long flagsSelect, VARIANT varChild)
{
    EXT_ACC_ENTER();
    const long nChild = ChildOf(varChild);
    if (nChild < 0)
        return E_INVALIDARG;
    // A provider that does not support selecting gets DISP_E_MEMBERNOTFOUND.
    return m_pProvider->AccSelect(flagsSelect, nChild) ? S_OK : DISP_E_MEMBERNOTFOUND;
}

STDMETHODIMP CExtAccessible::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                         VARIANT varChild)
{
    if (pxLeft == NULL || pyTop == NULL || pcxWidth == NULL || pcyHeight == NULL)
        return E_POINTER;
    *pxLeft = *pyTop = *pcxWidth = *pcyHeight = 0;
    EXT_ACC_ENTER();
    const long nChild = ChildOf(varChild);
    if (nChild < 0)
        return E_INVALIDARG;
    RECT rc = {0, 0, 0, 0};
    // With no box (a hidden child), all four outputs stay zero and the result is S_FALSE.
    // Otherwise a box with left 10 and right 50 gives a width of 40.
    if (!m_pProvider->AccGetLocation(nChild, rc))
        return S_FALSE;
    *pxLeft = rc.left;
    *pyTop = rc.top;
    *pcxWidth = rc.right - rc.left;
    *pcyHeight = rc.bottom - rc.top;
    return S_OK;
}

STDMETHODIMP CExtAccessible::accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt)
{
    if (pvarEndUpAt == NULL)
        return E_POINTER;
    stat_SetEmpty(pvarEndUpAt);
    EXT_ACC_ENTER();
    const long nStart = ChildOf(varStart);
    // The NAVDIR_* values form one contiguous range, so this single comparison rejects any other
    // direction.
    if (nStart < 0 || navDir < NAVDIR_UP || navDir > NAVDIR_LASTCHILD)
        return E_INVALIDARG;
    // First and last child only from the object itself.
    if ((navDir == NAVDIR_FIRSTCHILD || navDir == NAVDIR_LASTCHILD) && nStart != CHILDID_SELF)
        return E_INVALIDARG;
    const long n = m_pProvider->AccNavigate(navDir, nStart);
    // Navigation that lands on the object itself (0) or beyond the last child reports nowhere, as
    // S_FALSE.
    if (n <= 0 || n > m_pProvider->AccGetChildCount())
        return S_FALSE;
    stat_SetI4(pvarEndUpAt, n);
    return S_OK;
}

STDMETHODIMP CExtAccessible::accHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    if (pvarChild == NULL)
        return E_POINTER;
    stat_SetEmpty(pvarChild);
    EXT_ACC_ENTER();
    const POINT pt = {xLeft, yTop};
    const long n = m_pProvider->AccHitTest(pt);
    if (n < 0 || n > m_pProvider->AccGetChildCount())
        return S_FALSE;
    stat_SetI4(pvarChild, n);
    return S_OK;
}

STDMETHODIMP CExtAccessible::accDoDefaultAction(VARIANT varChild)
{
    EXT_ACC_ENTER();
    const long nChild = ChildOf(varChild);
    if (nChild < 0)
        return E_INVALIDARG;
    // Only a child with a named default action can be acted on; the name is asked for again when
    // the action runs.
    if (m_pProvider->AccGetDefaultAction(nChild).IsEmpty())
        return DISP_E_MEMBERNOTFOUND;
    // The action may run a modal loop (a dialog opened by a menu command):
    // it runs after this call has returned to the client.
    CExtAccess::QueueDefaultAction(m_hWnd, nChild);
    return S_OK;
}

// Names and values cannot be set by clients.
STDMETHODIMP CExtAccessible::put_accName(VARIANT, BSTR)
{
    return E_NOTIMPL;
}

STDMETHODIMP CExtAccessible::put_accValue(VARIANT, BSTR)
{
    return E_NOTIMPL;
}

void CExtAccessible::RunDefaultAction(long nChild)
{
    // Runs from the timer callback, not inside a client call, so a disconnected object just
    // returns instead of answering CO_E_OBJNOTCONNECTED.
    if (!IsConnected())
        return;
    CCallScope scope(this);
    // The children may have changed since the request: it is checked again.
    if (nChild < 0 || nChild > m_pProvider->AccGetChildCount() || m_pProvider->AccGetDefaultAction(nChild).IsEmpty())
        return;
    // The scope keeps the provider alive through the action, even if the action destroys the
    // window and so disconnects this object.
    m_pProvider->AccDoDefaultAction(nChild);
}
