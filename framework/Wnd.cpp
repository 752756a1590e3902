// CWnd core: handle maps, the creation hook, the window procedure and message
// dispatch, subclassing and destruction.
#include "Wnd.h"
#include "DataExchange.h"
#include "Exceptions.h"
#include "WinApp.h"
#include <deque>
#include <mutex>
#include <unordered_map>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

// ---------------------------------------------------------------------------
// Thread state and handle maps. Windows belong to the thread that created
// them, so the maps are per thread, as are the creation hook and the record
// of the message being handled.

namespace
{
struct WndHandleMaps
{
    std::unordered_map<HWND, CWnd*> permanent;
    std::unordered_map<HWND, CWnd*> temporary;
};

thread_local AFX_THREAD_STATE t_threadState = {};
thread_local WndHandleMaps* t_pHandleMaps = NULL;

WndHandleMaps& stat_Maps()
{
    if (t_pHandleMaps == NULL)
    {
        // Lives as long as the thread's windows may; not freed at thread
        // exit, when objects may still refer to it.
        t_pHandleMaps = new WndHandleMaps;
        AfxRegisterTempCleanup(&AfxDeleteTempWnds);
    }
    return *t_pHandleMaps;
}

// The predefined insert-after markers are not windows of their own.
BOOL stat_IsMarkerHandle(HWND hWnd)
{
    return hWnd == HWND_TOP || hWnd == HWND_BOTTOM || hWnd == HWND_TOPMOST || hWnd == HWND_NOTOPMOST;
}
} // namespace

AFX_THREAD_STATE* AFXAPI AfxGetThreadState()
{
    return &t_threadState;
}

void AFXAPI AfxDeleteTempWnds()
{
    if (t_pHandleMaps == NULL)
        return;
    std::unordered_map<HWND, CWnd*> temps;
    temps.swap(t_pHandleMaps->temporary);
    for (auto& entry : temps)
    {
        entry.second->m_hWnd = NULL;
        delete entry.second;
    }
}

// ---------------------------------------------------------------------------
// Construction, handle map

CWnd::CWnd()
    : m_hWnd(NULL), m_nFlags(0), m_pfnSuper(NULL), m_nModalResult(0), m_hWndOwner(NULL), m_bTemporary(FALSE),
      m_nDispatchDepth(0), m_bPostNcDestroyPending(FALSE)
{
}

CWnd::CWnd(HWND hWnd)
    : m_hWnd(NULL), m_nFlags(0), m_pfnSuper(NULL), m_nModalResult(0), m_hWndOwner(NULL), m_bTemporary(FALSE),
      m_nDispatchDepth(0), m_bPostNcDestroyPending(FALSE)
{
    if (stat_IsMarkerHandle(hWnd))
        m_hWnd = hWnd;  // a marker for SetWindowPos, never in the map
    else
        Attach(hWnd);
}

CWnd::~CWnd()
{
    // A modal loop or a dispatch still running for this object touches
    // nothing of it again.
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    for (AFX_MODAL_FRAME* pFrame = pState->m_pModalFrames; pFrame != NULL; pFrame = pFrame->m_pOuter)
        if (pFrame->m_pWnd == this)
            pFrame->m_pWnd = NULL;
    if (m_nDispatchDepth > 0)
    {
        for (CDispatchScope* pScope = (CDispatchScope*)pState->m_pDispatchScopes; pScope != NULL;
             pScope = pScope->m_pOuter)
            if (pScope->m_pWnd == this)
                pScope->m_pWnd = NULL;
    }
    // The thread must not keep pointing at an object that is gone (a main
    // dialog whose window was never made, for instance).
    CWinThread* pThread = AfxGetThread();
    if (pThread != NULL && !m_bTemporary)
    {
        if (pThread->m_pMainWnd == this)
            pThread->m_pMainWnd = NULL;
        if (pThread->m_pActiveWnd == this)
            pThread->m_pActiveWnd = NULL;
    }
    if (m_hWnd == NULL || m_bTemporary || stat_IsMarkerHandle(m_hWnd))
        return;
    if (FromHandlePermanent(m_hWnd) == this)
    {
        // The object goes away before its window: the window goes too.
        if (::IsWindow(m_hWnd))
            DestroyWindow();
        if (m_hWnd != NULL)
            Detach();
    }
    m_hWnd = NULL;
}

HWND CWnd::GetSafeHwnd() const
{
    // Read through a volatile so that the test of the object pointer is kept.
    const CWnd* volatile pThis = this;
    return pThis == NULL ? NULL : pThis->m_hWnd;
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd)
{
    if (hWnd == NULL || t_pHandleMaps == NULL)
        return NULL;
    auto it = t_pHandleMaps->permanent.find(hWnd);
    return it != t_pHandleMaps->permanent.end() ? it->second : NULL;
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
    if (hWnd == NULL)
        return NULL;
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (pWnd != NULL)
        return pWnd;
    WndHandleMaps& maps = stat_Maps();
    auto it = maps.temporary.find(hWnd);
    if (it != maps.temporary.end())
        return it->second;
    pWnd = new CWnd;
    pWnd->m_hWnd = hWnd;
    pWnd->m_bTemporary = TRUE;
    maps.temporary[hWnd] = pWnd;
    return pWnd;
}

void PASCAL CWnd::DeleteTempMap()
{
    AfxDeleteTempWnds();
}

BOOL CWnd::Attach(HWND hWndNew)
{
    if (hWndNew == NULL || m_hWnd != NULL || FromHandlePermanent(hWndNew) != NULL)
        return FALSE;
    stat_Maps().permanent[hWndNew] = this;
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd != NULL && t_pHandleMaps != NULL)
    {
        auto it = t_pHandleMaps->permanent.find(hWnd);
        if (it != t_pHandleMaps->permanent.end() && it->second == this)
            t_pHandleMaps->permanent.erase(it);
    }
    m_hWnd = NULL;
    return hWnd;
}

void CWnd::PreSubclassWindow()
{
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (hWnd == NULL || !::IsWindow(hWnd))
        return FALSE;
    // Only windows of this process can get our window procedure.
    DWORD dwProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcessId);
    if (dwProcessId != ::GetCurrentProcessId())
        return FALSE;
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    WNDPROC pfnOld = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)&AfxWndProc);
    if (pfnOld == NULL)
    {
        Detach();
        return FALSE;
    }
    if (pfnOld != &AfxWndProc)
        m_pfnSuper = pfnOld;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (pParent == NULL || pParent->m_hWnd == NULL)
        return FALSE;
    HWND hWndControl = ::GetDlgItem(pParent->m_hWnd, (int)nID);
    return hWndControl != NULL && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow()
{
    if (m_hWnd == NULL)
        return NULL;
    if (m_pfnSuper != NULL)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = NULL;
    return Detach();
}

// ---------------------------------------------------------------------------
// Window classes

namespace
{
// Names handed out by AfxRegisterWndClass; a deque never moves its elements,
// so the returned pointers stay valid.
std::deque<CString>& stat_ClassNames()
{
    static std::deque<CString> s_names;
    return s_names;
}
std::mutex& stat_ClassNamesLock()
{
    static std::mutex s_lock;
    return s_lock;
}
} // namespace

BOOL AFXAPI AfxRegisterClass(WNDCLASSA* lpWndClass)
{
    if (lpWndClass == NULL || lpWndClass->lpszClassName == NULL)
        return FALSE;
    WNDCLASSA wndcls;
    if (::GetClassInfoA(lpWndClass->hInstance, lpWndClass->lpszClassName, &wndcls))
        return TRUE;
    return ::RegisterClassA(lpWndClass) != 0;
}

LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    CString strName;
    strName.Format("Afx:%p:%x:%p:%p:%p", (void*)hInst, nClassStyle, (void*)hCursor, (void*)hbrBackground,
                   (void*)hIcon);
    std::lock_guard<std::mutex> lock(stat_ClassNamesLock());
    std::deque<CString>& names = stat_ClassNames();
    for (const CString& name : names)
        if (name == strName)
            return name;

    WNDCLASSA wndcls = {};
    wndcls.style = nClassStyle;
    wndcls.lpfnWndProc = ::DefWindowProcA;
    wndcls.hInstance = hInst;
    wndcls.hIcon = hIcon;
    wndcls.hCursor = hCursor;
    wndcls.hbrBackground = hbrBackground;
    wndcls.lpszClassName = strName;
    if (!AfxRegisterClass(&wndcls))
        AfxThrowResourceException();
    names.push_back(strName);
    return names.back();
}

// ---------------------------------------------------------------------------
// Creation

namespace
{
BOOL stat_IsImeClass(LPCSTR lpszClass)
{
    return lpszClass != NULL && !IS_INTRESOURCE(lpszClass) && ::lstrcmpiA(lpszClass, "IME") == 0;
}

LRESULT CALLBACK stat_CbtFilterHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (nCode == HCBT_CREATEWND && pState->m_pWndInit != NULL)
    {
        HWND hWnd = (HWND)wParam;
        const CBT_CREATEWNDA* pCbt = (const CBT_CREATEWNDA*)lParam;
        // The system creates input method windows on its own; they are not ours.
        BOOL bIme = pCbt != NULL && pCbt->lpcs != NULL && stat_IsImeClass(pCbt->lpcs->lpszClass);
        if (!bIme)
        {
            CWnd* pWndInit = pState->m_pWndInit;
            pState->m_pWndInit = NULL;
            if (pWndInit->Attach(hWnd))
            {
                pWndInit->PreSubclassWindow();
                WNDPROC pfnOld = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)&AfxWndProc);
                if (pfnOld != &AfxWndProc)
                    pWndInit->m_pfnSuper = pfnOld;
            }
        }
    }
    return ::CallNextHookEx(pState->m_hHookOldCbtFilter, nCode, wParam, lParam);
}
} // namespace

void AFXAPI AfxHookWindowCreate(CWnd* pWnd)
{
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pState->m_hHookOldCbtFilter == NULL)
    {
        pState->m_hHookOldCbtFilter = ::SetWindowsHookExA(WH_CBT, &stat_CbtFilterHook, NULL, ::GetCurrentThreadId());
        if (pState->m_hHookOldCbtFilter == NULL)
            AfxThrowMemoryException();
    }
    pState->m_pWndInit = pWnd;
}

BOOL AFXAPI AfxUnhookWindowCreate()
{
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pState->m_hHookOldCbtFilter != NULL)
    {
        ::UnhookWindowsHookEx(pState->m_hHookOldCbtFilter);
        pState->m_hHookOldCbtFilter = NULL;
    }
    if (pState->m_pWndInit != NULL)
    {
        pState->m_pWndInit = NULL;
        return FALSE;  // no window was caught
    }
    return TRUE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == NULL)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW));
    return TRUE;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext)
{
    // Create makes child windows.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, (LPVOID)pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, AfxGetSafeHwnd(pParentWnd), (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    if (m_hWnd != NULL)
        return FALSE;

    CREATESTRUCTA cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;

    if (!PreCreateWindow(cs))
    {
        CallPostNcDestroy();
        return FALSE;
    }

    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // When the hook never fired, no window and no WM_NCDESTROY will tell the
    // object that creation is over.
    if (!AfxUnhookWindowCreate())
        CallPostNcDestroy();
    return hWnd != NULL;
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == NULL || m_bTemporary)
        return m_hWnd != NULL && ::DestroyWindow(m_hWnd);
    HWND hWndOrig = m_hWnd;
    BOOL bResult = ::DestroyWindow(hWndOrig);
    // A window that never ran our procedure (attached only) did not detach
    // itself at WM_NCDESTROY. The object may also have deleted itself in
    // PostNcDestroy, so look at the map, not at the object.
    if (FromHandlePermanent(hWndOrig) == this && !::IsWindow(hWndOrig))
    {
        Detach();
        m_pfnSuper = NULL;
    }
    return bResult;
}

void CWnd::PostNcDestroy()
{
}

void CWnd::CallPostNcDestroy()
{
    if (m_nDispatchDepth > 0)
    {
        m_bPostNcDestroyPending = TRUE;
        return;
    }
    m_bPostNcDestroyPending = FALSE;
    PostNcDestroy();
}

CWnd::CDispatchScope::CDispatchScope(CWnd* pWnd) : m_pWnd(pWnd)
{
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    m_pOuter = (CDispatchScope*)pState->m_pDispatchScopes;
    pState->m_pDispatchScopes = this;
    ++m_pWnd->m_nDispatchDepth;
}

CWnd::CDispatchScope::~CDispatchScope()
{
    AfxGetThreadState()->m_pDispatchScopes = m_pOuter;
    // The last thing done with the object: PostNcDestroy may delete it.
    if (m_pWnd != NULL && --m_pWnd->m_nDispatchDepth == 0 && m_pWnd->m_bPostNcDestroyPending)
        m_pWnd->CallPostNcDestroy();
}

void CWnd::OnNcDestroy()
{
    // The thread's main window is gone: its loop ends (a dialog run by
    // DoModal before any loop started posts nothing).
    CWinThread* pThread = AfxGetThread();
    if (pThread != NULL && pThread->m_pMainWnd == this)
    {
        if (pThread->IsRunLoopActive())
            AfxPostQuitMessage(0);
        pThread->m_pMainWnd = NULL;
    }
    if (pThread != NULL && pThread->m_pActiveWnd == this)
        pThread->m_pActiveWnd = NULL;

    Default();
    Detach();
    m_pfnSuper = NULL;
    CallPostNcDestroy();
}

// ---------------------------------------------------------------------------
// The window procedure

namespace
{
// Centres a dialog that its initialisation left where the template put it:
// a new modal dialog (owner disabled) or one without an owner.
void stat_PostInitDialog(CWnd* pWnd, const RECT& rectOld, DWORD dwStyleOld)
{
    HWND hWnd = pWnd->m_hWnd;
    if ((dwStyleOld & (WS_CHILD | WS_VISIBLE)) != 0)
        return;
    RECT rect;
    ::GetWindowRect(hWnd, &rect);
    if (rect.left != rectOld.left || rect.top != rectOld.top)
        return;
    HWND hWndOwner = ::GetWindow(hWnd, GW_OWNER);
    if (hWndOwner != NULL && ::IsWindowEnabled(hWndOwner))
        return;
    if (!pWnd->CheckAutoCenter())
        return;
    pWnd->CenterWindow();
}
} // namespace

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == NULL || pWnd->m_hWnd != hWnd)
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    const MSG oldMsg = pState->m_lastSentMsg;
    pState->m_lastSentMsg.hwnd = hWnd;
    pState->m_lastSentMsg.message = nMsg;
    pState->m_lastSentMsg.wParam = wParam;
    pState->m_lastSentMsg.lParam = lParam;

    RECT rectOld = {};
    DWORD dwStyleOld = 0;
    if (nMsg == WM_INITDIALOG)
    {
        ::GetWindowRect(hWnd, &rectOld);
        dwStyleOld = (DWORD)::GetWindowLongA(hWnd, GWL_STYLE);
    }

    LRESULT lResult = 0;
    ++pState->m_nWndProcDepth;
    {
        // The object outlives this dispatch even when a handler destroys the
        // window: a PostNcDestroy that deletes it runs when the outermost
        // dispatch of the window is over (the scope's end, below).
        CWnd::CDispatchScope dispatch(pWnd);
        // Exceptions must not travel through the system's frames: a failed
        // creation ends it, a failed paint is not repeated forever.
        try
        {
            lResult = pWnd->WindowProc(nMsg, wParam, lParam);
        }
        catch (CException* e)
        {
            e->Delete();
            lResult = nMsg == WM_CREATE ? -1 : 0;
            if (nMsg == WM_PAINT)
                ::ValidateRect(hWnd, NULL);
        }
        catch (...)
        {
            lResult = nMsg == WM_CREATE ? -1 : 0;
            if (nMsg == WM_PAINT)
                ::ValidateRect(hWnd, NULL);
        }

        if (nMsg == WM_INITDIALOG && ::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == pWnd)
            stat_PostInitDialog(pWnd, rectOld, dwStyleOld);

        // A class whose own WM_NCDESTROY handler did not call the base's: the
        // object must not stay attached to a dead handle.
        if (nMsg == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd)
        {
            pWnd->Detach();
            pWnd->m_pfnSuper = NULL;
            pWnd->CallPostNcDestroy();
        }
    }
    --pState->m_nWndProcDepth;

    pState->m_lastSentMsg = oldMsg;
    return lResult;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    const HWND hWnd = m_hWnd;
    if (OnWndMsg(message, wParam, lParam, &lResult))
        return lResult;
    // A handler that declined the message may have destroyed the window: a
    // window that is gone gets no default processing.
    if (m_hWnd != hWnd)
        return lResult;
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper != NULL)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

const MSG* PASCAL CWnd::GetCurrentMessage()
{
    MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    msg.time = (DWORD)::GetMessageTime();
    DWORD dwPos = ::GetMessagePos();
    msg.pt.x = (short)LOWORD(dwPos);
    msg.pt.y = (short)HIWORD(dwPos);
    return &msg;
}

namespace
{
// The child control a notification of the parent is about, or NULL.
HWND stat_NotifyingChild(HWND hWndParent, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hWndChild = NULL;
    switch (message)
    {
    case WM_DRAWITEM:
        if (lParam != 0 && ((const DRAWITEMSTRUCT*)lParam)->CtlType != ODT_MENU)
            hWndChild = ((const DRAWITEMSTRUCT*)lParam)->hwndItem;
        break;
    case WM_MEASUREITEM:
        if (lParam != 0 && ((const MEASUREITEMSTRUCT*)lParam)->CtlType != ODT_MENU)
            hWndChild = ::GetDlgItem(hWndParent, (int)((const MEASUREITEMSTRUCT*)lParam)->CtlID);
        break;
    case WM_COMPAREITEM:
        if (lParam != 0)
            hWndChild = ((const COMPAREITEMSTRUCT*)lParam)->hwndItem;
        break;
    case WM_DELETEITEM:
        if (lParam != 0)
            hWndChild = ((const DELETEITEMSTRUCT*)lParam)->hwndItem;
        break;
    case WM_CHARTOITEM:
    case WM_VKEYTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
        hWndChild = (HWND)lParam;
        break;
    default:
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
            hWndChild = (HWND)lParam;
        break;
    }
    (void)wParam;
    if (hWndChild == NULL || hWndChild == hWndParent || !::IsWindow(hWndChild))
        return NULL;
    return hWndChild;
}
} // namespace

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND)
    {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        if (pResult != NULL)
            *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY)
    {
        if (lParam == 0 || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
        if (pResult != NULL)
            *pResult = lResult;
        return TRUE;
    }

    UINT nLookup = message;
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        nLookup = WM_CTLCOLOR;
    const AFX_MSGMAP_ENTRY* lpEntry = AfxFindMessageEntry(GetMessageMap(), nLookup, 0, 0, FALSE);
    if (lpEntry == NULL || lpEntry->pfn == NULL)
    {
        // A notification about a child control that the window has no
        // handler for goes to the control's own object (reflection). With
        // a handler, the handler decides: the base handlers reflect.
        HWND hWndChild = stat_NotifyingChild(m_hWnd, message, wParam, lParam);
        CWnd* pChild = hWndChild != NULL ? FromHandlePermanent(hWndChild) : NULL;
        if (pChild != NULL && pChild->OnChildNotify(message, wParam, lParam, &lResult))
        {
            if (pResult != NULL)
                *pResult = lResult;
            return TRUE;
        }
        return FALSE;
    }

    AFX_MSGCALL call = {};
    call.message = message;
    call.wParam = wParam;
    call.lParam = lParam;
    if (!lpEntry->pfn(this, call))
        return FALSE;
    if (pResult != NULL)
        *pResult = call.lResult;
    return TRUE;
}

namespace
{
// Records the answer to a command update: Enable is all that counts.
class CTestCmdUI : public CCmdUI
{
public:
    CTestCmdUI() : m_bEnabled(TRUE) {}
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}
    BOOL m_bEnabled;
};
} // namespace

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);

    if (hWndCtrl == NULL)
    {
        // A menu command or an accelerator: a command disabled by its update
        // handler does nothing.
        if (nID == 0)
            return FALSE;
        CTestCmdUI state;
        state.m_nID = nID;
        OnCmdMsg(nID, (int)CN_UPDATE_COMMAND_UI, &state, NULL);
        if (!state.m_bEnabled)
            return TRUE;
        nCode = CN_COMMAND;
    }
    else
    {
        // Notifications are ignored while data exchange runs.
        if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd)
            return TRUE;
        CWnd* pChild = FromHandlePermanent(hWndCtrl);
        if (pChild != NULL && pChild != this && pChild->OnChildNotify(WM_COMMAND, wParam, lParam, NULL))
            return TRUE;
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, NULL, NULL);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = (NMHDR*)lParam;
    if (pNMHDR == NULL)
        return FALSE;
    (void)wParam;
    LRESULT lResultLocal = 0;
    if (pResult == NULL)
        pResult = &lResultLocal;

    if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd)
        return TRUE;
    HWND hWndCtrl = pNMHDR->hwndFrom;
    CWnd* pChild = hWndCtrl != NULL ? FromHandlePermanent(hWndCtrl) : NULL;
    if (pChild != NULL && pChild != this && pChild->OnChildNotify(WM_NOTIFY, wParam, lParam, pResult))
        return TRUE;

    AFX_NOTIFY notify = { pResult, pNMHDR };
    int nCode = (int)MAKELONG(LOWORD(pNMHDR->code), WM_NOTIFY);
    return OnCmdMsg((UINT)pNMHDR->idFrom, nCode, &notify, NULL);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message)
    {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);

    case WM_COMMAND:
    {
        int nCode = (int)MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND);
        if (OnCmdMsg(0, nCode, NULL, NULL))
        {
            if (pResult != NULL)
                *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }

    case WM_NOTIFY:
    {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        if (pNMHDR == NULL)
            return FALSE;
        LRESULT lResultLocal = 0;
        AFX_NOTIFY notify = { pResult != NULL ? pResult : &lResultLocal, pNMHDR };
        int nCode = (int)MAKELONG(LOWORD(pNMHDR->code), WM_REFLECT_BASE + WM_NOTIFY);
        return OnCmdMsg(0, nCode, &notify, NULL);
    }

    default:
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        {
            AFX_CTLCOLOR ctl;
            ctl.hWnd = m_hWnd;
            ctl.hDC = (HDC)wParam;
            ctl.nCtlType = message - WM_CTLCOLORMSGBOX;
            return OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, (LPARAM)&ctl, pResult);
        }
        return FALSE;
    }
}

BOOL CWnd::ReflectCurrentToChild(LRESULT* pResult)
{
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    if (m_hWnd == NULL || msg.hwnd != m_hWnd)
        return FALSE;
    HWND hWndChild = stat_NotifyingChild(m_hWnd, msg.message, msg.wParam, msg.lParam);
    CWnd* pChild = hWndChild != NULL ? FromHandlePermanent(hWndChild) : NULL;
    return pChild != NULL && pChild->OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    return pWnd != NULL && pWnd->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

BOOL CWnd::CheckAutoCenter()
{
    return TRUE;
}

BOOL CWnd::IsDialogMessage(LPMSG lpMsg)
{
    return m_hWnd != NULL && lpMsg != NULL && ::IsDialogMessageA(m_hWnd, lpMsg);
}

// ---------------------------------------------------------------------------
// Data exchange

void CWnd::DoDataExchange(CDataExchange*)
{
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    if (m_hWnd == NULL)
        return FALSE;
    CDataExchange dx(this, bSaveAndValidate);

    // Notifications sent by the controls while their values are set are not
    // the user's doing: drop them.
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    HWND hWndOldLockout = pState->m_hLockoutNotifyWindow;
    pState->m_hLockoutNotifyWindow = m_hWnd;

    BOOL bOK = FALSE;
    try
    {
        DoDataExchange(&dx);
        bOK = TRUE;
    }
    catch (CException* e)
    {
        // CUserException: the exchange failed and the user was told; any
        // other failure gives the same result.
        e->Delete();
    }
    pState->m_hLockoutNotifyWindow = hWndOldLockout;
    return bOK;
}
