// Thread hook spies: registration in the six hook slots, the hook procedures
// that walk a slot's spies, and the event handlers that turn hook events into
// messages for the spies' handlers.
#include "hooks/HookSpy.h"
#include "theme/PaintManagerHolder.h"

typedef CExtHookSpy::SpyHookSlot SpyHookSlot;

namespace
{

enum e_slot_t
{
    SLOT_MOUSE,
    SLOT_KEYBOARD,
    SLOT_GET_MESSAGE,
    SLOT_SYS_MSG_FILTER,
    SLOT_CALL_WND_PROC,
    SLOT_CALL_WND_PROC_RET
};

// A walk restarts whenever its list changes. Handlers that change the list on
// every call would keep it restarting forever; after this many restarts the
// event is left unhandled instead.
const int MAX_WALK_RESTARTS = 100;

LRESULT CALLBACK stat_MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK stat_KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK stat_GetMessageHookProc(int nCode, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK stat_SysMsgFilterHookProc(int nCode, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK stat_CallWndProcHookProc(int nCode, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK stat_CallWndProcRetHookProc(int nCode, WPARAM wParam, LPARAM lParam);

struct SpyHookSlots_t
{
    SpyHookSlot m_arrSlots[CExtHookSpy::SPY_HOOK_SLOT_COUNT] = {
        {0x1F, WH_MOUSE, stat_MouseHookProc},
        {0x20, WH_KEYBOARD, stat_KeyboardHookProc},
        {0x40, WH_GETMESSAGE, stat_GetMessageHookProc},
        {0x80, WH_SYSMSGFILTER, stat_SysMsgFilterHookProc},
        {0x100, WH_CALLWNDPROC, stat_CallWndProcHookProc},
        {0x200, WH_CALLWNDPROCRET, stat_CallWndProcRetHookProc},
    };
};

// Created on first use and never destroyed: spies in static storage
// unregister in their destructors, which may run after any other static
// object is gone.
SpyHookSlot (&stat_Slots())[CExtHookSpy::SPY_HOOK_SLOT_COUNT]
{
    static SpyHookSlots_t* s_pSlots = new SpyHookSlots_t;
    return s_pSlots->m_arrSlots;
}

// Looks only at the pointer value, so it may be asked about a spy that has
// just deleted itself from inside one of its handlers.
bool stat_IsSpyInAnySlot(const CExtHookSpy* pSpy)
{
    for (SpyHookSlot& slot : stat_Slots())
        if (slot.m_mapSpies.PLookup(const_cast<CExtHookSpy*>(pSpy)) != NULL)
            return true;
    return false;
}

void stat_NoteListChange(SpyHookSlot& slot)
{
    slot.m_bListChanged = true;
    ++slot.m_nListGeneration;
}

void stat_RemoveFromSlot(SpyHookSlot& slot, CExtHookSpy* pSpy)
{
    POSITION pos = slot.m_listSpies.Find(pSpy);
    if (pos != NULL)
        slot.m_listSpies.RemoveAt(pos);
    slot.m_mapSpies.RemoveKey(pSpy);
    stat_NoteListChange(slot);
    if (slot.m_listSpies.IsEmpty() && slot.m_hHook != NULL)
    {
        ::UnhookWindowsHookEx(slot.m_hHook);
        slot.m_hHook = NULL;
    }
}

// Asks the spies of a slot that have one of dwNeeded's bits, from the head of
// the list, until one handles the event. When the list changes during a call
// the walk starts again from the head, so no removed spy is reached through a
// stale position; spies already asked are asked again.
template <class ASK>
bool stat_WalkSlot(SpyHookSlot& slot, DWORD dwNeeded, ASK ask)
{
    slot.m_bListChanged = false;
    UINT nGeneration = slot.m_nListGeneration;
    int nRestarts = 0;
    POSITION pos = slot.m_listSpies.GetHeadPosition();
    while (pos != NULL)
    {
        CExtHookSpy* pSpy = slot.m_listSpies.GetNext(pos);
        if ((pSpy->m_dwSpyFlags & dwNeeded) == 0)
            continue;
        if (ask(pSpy))
            return true;
        if (slot.m_nListGeneration != nGeneration)
        {
            slot.m_bListChanged = false;
            if (++nRestarts > MAX_WALK_RESTARTS)
                return false;
            nGeneration = slot.m_nListGeneration;
            pos = slot.m_listSpies.GetHeadPosition();
        }
    }
    return false;
}

LRESULT CALLBACK stat_MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    SpyHookSlot& slot = stat_Slots()[SLOT_MOUSE];
    if (nCode == HC_ACTION && lParam != 0)
    {
        MOUSEHOOKSTRUCTEX* pMHS = (MOUSEHOOKSTRUCTEX*)lParam;
        const UINT message = (UINT)wParam;
        enum
        {
            KIND_OTHER,
            KIND_MOVE,
            KIND_CLICK,
            KIND_WHEEL
        } eKind = KIND_OTHER;
        DWORD dwNeeded = 0;
        bool bClientArea = false;
        if (message == WM_MOUSEMOVE)
        {
            eKind = KIND_MOVE;
            dwNeeded = CExtHookSpy::SPYF_MOUSE_MOVE;
            bClientArea = true;
        }
        else if (message == WM_NCMOUSEMOVE)
        {
            eKind = KIND_MOVE;
            dwNeeded = CExtHookSpy::SPYF_NC_MOUSE_MOVE;
        }
        else if (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK)
        {
            eKind = KIND_CLICK;
            dwNeeded = CExtHookSpy::SPYF_MOUSE_CLICK;
            bClientArea = true;
        }
        else if (message >= WM_NCLBUTTONDOWN && message <= WM_NCMBUTTONDBLCLK)
        {
            eKind = KIND_CLICK;
            dwNeeded = CExtHookSpy::SPYF_NC_MOUSE_CLICK;
        }
        else if (message == WM_MOUSEWHEEL)
        {
            eKind = KIND_WHEEL;
            dwNeeded = CExtHookSpy::SPYF_MOUSE_WHEEL;
        }
        const bool bHandled = stat_WalkSlot(slot, dwNeeded, [&](CExtHookSpy* pSpy) {
            POINT pt = pMHS->pt;
            if (bClientArea && pSpy->m_bClientPoints)
                ::ScreenToClient(pMHS->hwnd, &pt);
            switch (eKind)
            {
            case KIND_MOVE:
                return pSpy->OnMouseMoveEvent(pMHS->hwnd, 0, pt.x, pt.y);
            case KIND_CLICK:
                return pSpy->OnMouseClickEvent(pMHS->hwnd, message, 0, pt.x, pt.y);
            case KIND_WHEEL:
                return pSpy->OnMouseWheelEvent(wParam, pMHS);
            default:
                return false;
            }
        });
        if (bHandled)
            return 1;
    }
    return ::CallNextHookEx(slot.m_hHook, nCode, wParam, lParam);
}

LRESULT CALLBACK stat_KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    SpyHookSlot& slot = stat_Slots()[SLOT_KEYBOARD];
    if (nCode == HC_ACTION)
    {
        const bool bHandled = stat_WalkSlot(slot, CExtHookSpy::SPYF_KEYBOARD, [&](CExtHookSpy* pSpy) {
            return pSpy->OnKeyEvent(wParam, LOWORD(lParam), HIWORD(lParam));
        });
        if (bHandled)
            return 1;
    }
    return ::CallNextHookEx(slot.m_hHook, nCode, wParam, lParam);
}

typedef bool (CExtHookSpy::*SpyEventHandler_t)(bool&, LRESULT&, int, WPARAM, LPARAM);

// The get-message, system message filter and call-window-procedure hooks:
// the handler that takes the event decides whether the next hook still runs.
LRESULT stat_WalkMessageHook(e_slot_t eSlot, SpyEventHandler_t pfnEvent, int nCode, WPARAM wParam, LPARAM lParam,
                             WPARAM wParamForSpies)
{
    SpyHookSlot& slot = stat_Slots()[eSlot];
    bool bCallNextHook = true;
    LRESULT lResult = 0;
    const bool bHandled = stat_WalkSlot(slot, slot.m_dwMask, [&](CExtHookSpy* pSpy) {
        bCallNextHook = true;
        lResult = 0;
        return (pSpy->*pfnEvent)(bCallNextHook, lResult, nCode, wParamForSpies, lParam);
    });
    if (bHandled && !bCallNextHook)
        return lResult;
    return ::CallNextHookEx(slot.m_hHook, nCode, wParam, lParam);
}

LRESULT CALLBACK stat_GetMessageHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    return stat_WalkMessageHook(SLOT_GET_MESSAGE, &CExtHookSpy::OnGetMessageEvent, nCode, wParam, lParam, wParam);
}

LRESULT CALLBACK stat_SysMsgFilterHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    return stat_WalkMessageHook(SLOT_SYS_MSG_FILTER, &CExtHookSpy::OnSysMsgFilterEvent, nCode, wParam, lParam, wParam);
}

// For the two call-window-procedure hooks wParam only says whether the
// message was sent by the current thread.
LRESULT CALLBACK stat_CallWndProcHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    return stat_WalkMessageHook(SLOT_CALL_WND_PROC, &CExtHookSpy::OnCallWndProcEvent, nCode, wParam, lParam,
                                wParam != 0 ? 1 : 0);
}

LRESULT CALLBACK stat_CallWndProcRetHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    return stat_WalkMessageHook(SLOT_CALL_WND_PROC_RET, &CExtHookSpy::OnCallWndProcRetEvent, nCode, wParam, lParam,
                                wParam != 0 ? 1 : 0);
}

} // namespace

SpyHookSlot (&g_arrSpyHookSlots)[CExtHookSpy::SPY_HOOK_SLOT_COUNT] = stat_Slots();

CExtHookSpy::SpyHookSlot::SpyHookSlot(DWORD dwMask, int nHookKind, HOOKPROC pfnHook)
    : m_listSpies(10), m_mapSpies(10), m_hHook(NULL), m_bListChanged(false), m_dwMask(dwMask),
      m_nHookKind(nHookKind), m_pfnHook(pfnHook), m_nListGeneration(0)
{
}

// --- registration -------------------------------------------------------------------

CExtHookSpy::CExtHookSpy(DWORD dwFlags) : m_dwSpyFlags(0), m_bClientPoints(false)
{
    if (dwFlags != 0)
        RegisterSpy(dwFlags, true);
}

CExtHookSpy::~CExtHookSpy()
{
    UnregisterSpy(SPYF_ALL);
    // A spy whose flags were changed behind the slots' back may still be
    // listed somewhere; a destroyed spy must never be called.
    for (SpyHookSlot& slot : stat_Slots())
        if (slot.m_mapSpies.PLookup(this) != NULL)
            stat_RemoveFromSlot(slot, this);
}

DWORD CExtHookSpy::RegisterSpy(DWORD dwFlags, bool bFirst)
{
    if (dwFlags == 0)
        return UnregisterSpy(SPYF_ALL);
    for (SpyHookSlot& slot : stat_Slots())
    {
        const DWORD dwSlotFlags = dwFlags & slot.m_dwMask;
        if (dwSlotFlags == 0)
            continue;
        if (slot.m_mapSpies.PLookup(this) != NULL)
        {
            m_dwSpyFlags |= dwSlotFlags;
            continue;
        }
        // The slot's hook is installed before the spy joins it: when the
        // system refuses the hook (the system message filter cannot be a
        // hook of one thread, for one), the spy gets none of the slot's bits
        // and the slot stays as it was, ready for the next registration.
        if (slot.m_hHook == NULL)
        {
            slot.m_hHook = ::SetWindowsHookExA(slot.m_nHookKind, slot.m_pfnHook, NULL, ::GetCurrentThreadId());
            if (slot.m_hHook == NULL)
                continue;
        }
        m_dwSpyFlags |= dwSlotFlags;
        if (bFirst)
            slot.m_listSpies.AddHead(this);
        else
            slot.m_listSpies.AddTail(this);
        slot.m_mapSpies[this] = false;
        stat_NoteListChange(slot);
    }
    if ((m_dwSpyFlags & SPYF_HOOK_MASK) != 0)
        m_dwSpyFlags |= dwFlags & SPYF_GENERAL_MASK;
    return m_dwSpyFlags;
}

DWORD CExtHookSpy::UnregisterSpy(DWORD dwFlags)
{
    if (dwFlags == 0)
        return m_dwSpyFlags;
    for (SpyHookSlot& slot : stat_Slots())
    {
        const DWORD dwSlotFlags = dwFlags & slot.m_dwMask;
        if (dwSlotFlags == 0 || (m_dwSpyFlags & slot.m_dwMask) == 0)
            continue;
        m_dwSpyFlags &= ~dwSlotFlags;
        // The mouse slot serves five events: the spy stays while it wants one.
        if ((m_dwSpyFlags & slot.m_dwMask) != 0)
            continue;
        if (slot.m_mapSpies.PLookup(this) != NULL)
            stat_RemoveFromSlot(slot, this);
    }
    if ((m_dwSpyFlags & SPYF_HOOK_MASK) == 0)
        m_dwSpyFlags &= ~(dwFlags & SPYF_GENERAL_MASK);
    return m_dwSpyFlags;
}

bool CExtHookSpy::IsSpyRegistered() const
{
    return stat_IsSpyInAnySlot(this);
}

// --- event handlers ---------------------------------------------------------------

bool CExtHookSpy::CallSpyHandlers(MSG& msg, bool (CExtHookSpy::*pfnSpecific)(MSG&))
{
    // A handler may unregister or delete this spy; once it is no longer
    // registered nothing of it is touched again.
    const CExtHookSpy* pThis = this;
    if ((m_dwSpyFlags & SPYF_ANY_FIRST) != 0)
    {
        if (SpyAnyFirst(msg))
            return true;
        if (!stat_IsSpyInAnySlot(pThis))
            return false;
    }
    if ((m_dwSpyFlags & SPYF_ANY_SECOND) != 0)
    {
        if (SpyAnySecond(msg))
            return true;
        if (!stat_IsSpyInAnySlot(pThis))
            return false;
    }
    if ((this->*pfnSpecific)(msg))
        return true;
    if (!stat_IsSpyInAnySlot(pThis))
        return false;
    if ((m_dwSpyFlags & SPYF_ANY_LAST) != 0)
        return SpyAnyLast(msg);
    return false;
}

bool CExtHookSpy::OnMouseWheelEvent(WPARAM wParam, MOUSEHOOKSTRUCTEX* pMHS)
{
    UNUSED_ALWAYS(wParam);
    // The hook data carries the wheel delta only from Windows 2000 on.
    if (pMHS == NULL || !g_PaintManagerHolder.m_bIsWin2000OrLater)
        return false;
    MSG msg = {};
    msg.hwnd = pMHS->hwnd;
    msg.message = WM_MOUSEWHEEL;
    msg.wParam = (WPARAM)(pMHS->mouseData & 0xFFFF0000);
    msg.lParam = MAKELPARAM(pMHS->pt.x, pMHS->pt.y);
    return CallSpyHandlers(msg, &CExtHookSpy::SpyMouseWheel);
}

bool CExtHookSpy::OnMouseMoveEvent(HWND hWnd, WPARAM wParam, int x, int y)
{
    UNUSED_ALWAYS(x);
    UNUSED_ALWAYS(y);
    if (hWnd == NULL || !::IsWindow(hWnd))
        return false;
    POINT pt = {};
    if (!::GetCursorPos(&pt))
        return false;
    ::ScreenToClient(hWnd, &pt);
    MSG msg = {};
    msg.hwnd = hWnd;
    msg.message = WM_MOUSEMOVE;
    msg.wParam = wParam;
    msg.lParam = MAKELPARAM(pt.x, pt.y);
    msg.pt = pt;
    return CallSpyHandlers(msg, &CExtHookSpy::SpyMouseMove);
}

bool CExtHookSpy::OnMouseClickEvent(HWND hWnd, UINT message, WPARAM wParam, int x, int y)
{
    MSG msg = {};
    msg.hwnd = hWnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = MAKELPARAM(x, y);
    msg.pt.x = x;
    msg.pt.y = y;
    if (hWnd != NULL)
        ::ScreenToClient(hWnd, &msg.pt);
    return CallSpyHandlers(msg, &CExtHookSpy::SpyMouseClick);
}

bool CExtHookSpy::OnKeyEvent(WPARAM nVirtualKey, WORD nRepeatCount, WORD nKeyFlags)
{
    MSG msg = {};
    msg.hwnd = ::GetFocus();
    msg.message = (nKeyFlags & 0x8000) != 0 ? WM_KEYUP : WM_KEYDOWN;
    msg.wParam = nVirtualKey;
    msg.lParam = MAKELPARAM(nRepeatCount, nKeyFlags);
    return CallSpyHandlers(msg, &CExtHookSpy::SpyKey);
}

bool CExtHookSpy::OnGetMessageEvent(bool& bCallNextHook, LRESULT& lResult, int nCode, WPARAM wParam, LPARAM lParam)
{
    UNUSED_ALWAYS(lResult);
    if (nCode != HC_ACTION || wParam != PM_REMOVE || lParam == 0)
        return false;
    // The queue's own message: handlers may change what is retrieved.
    MSG& msg = *(MSG*)lParam;
    if (!CallSpyHandlers(msg, &CExtHookSpy::SpyGetMessage))
        return false;
    bCallNextHook = false;
    return true;
}

bool CExtHookSpy::OnSysMsgFilterEvent(bool&, LRESULT&, int, WPARAM, LPARAM)
{
    return false;
}

bool CExtHookSpy::OnCallWndProcEvent(bool& bCallNextHook, LRESULT& lResult, int nCode, WPARAM wParam, LPARAM lParam)
{
    UNUSED_ALWAYS(bCallNextHook);
    UNUSED_ALWAYS(lResult);
    UNUSED_ALWAYS(wParam);
    if (nCode != HC_ACTION || lParam == 0)
        return false;
    const CWPSTRUCT* pCWP = (const CWPSTRUCT*)lParam;
    MSG msg = {};
    msg.hwnd = pCWP->hwnd;
    msg.message = pCWP->message;
    msg.wParam = pCWP->wParam;
    msg.lParam = pCWP->lParam;
    return CallSpyHandlers(msg, &CExtHookSpy::SpyCallWndProc);
}

bool CExtHookSpy::OnCallWndProcRetEvent(bool& bCallNextHook, LRESULT& lResult, int nCode, WPARAM wParam,
                                        LPARAM lParam)
{
    UNUSED_ALWAYS(bCallNextHook);
    UNUSED_ALWAYS(lResult);
    UNUSED_ALWAYS(wParam);
    if (nCode != HC_ACTION || lParam == 0)
        return false;
    const CWPRETSTRUCT* pCWPR = (const CWPRETSTRUCT*)lParam;
    MSG msg = {};
    msg.hwnd = pCWPR->hwnd;
    msg.message = pCWPR->message;
    msg.wParam = pCWPR->wParam;
    msg.lParam = pCWPR->lParam;
    return CallSpyHandlers(msg, &CExtHookSpy::SpyCallWndProcRet);
}

bool CExtHookSpy::SpyAnyFirst(MSG&)
{
    return false;
}

bool CExtHookSpy::SpyAnySecond(MSG&)
{
    return false;
}

bool CExtHookSpy::SpyAnyLast(MSG&)
{
    return false;
}

bool CExtHookSpy::SpyMouseWheel(MSG&)
{
    return false;
}

bool CExtHookSpy::SpyMouseMove(MSG&)
{
    return false;
}

bool CExtHookSpy::SpyMouseClick(MSG&)
{
    return false;
}

bool CExtHookSpy::SpyKey(MSG&)
{
    return false;
}

bool CExtHookSpy::SpyGetMessage(MSG&)
{
    return false;
}

bool CExtHookSpy::SpyCallWndProc(MSG&)
{
    return false;
}

bool CExtHookSpy::SpyCallWndProcRet(MSG&)
{
    return false;
}
