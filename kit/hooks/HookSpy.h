// Thread hook spies: objects that see the input and message traffic of the
// whole thread (mouse events, keystrokes, messages taken from the queue and
// messages sent to window procedures) rather than that of one window.
//
// The kit installs at most one Windows hook of each kind for the thread and
// fans every event out to the spies registered for it, in list order, until
// one of them handles it. A spy registers for the events it wants:
//
//     class CMySpy : public CExtHookSpy
//     {
//         bool SpyKey(MSG& msg) override { ... return bHandled; }
//     };
//     spy.RegisterSpy(CExtHookSpy::SPYF_KEYBOARD, true); // at the head of the list
//     ...
//     spy.UnregisterSpy(); // from everything (the destructor does it too)
//
// Handlers may register and unregister spies (themselves included), delete
// themselves or run a modal loop: a walk whose list changes starts again
// from the head, and a spy that is no longer registered receives nothing
// more of the event at hand.
#pragma once
#include "FrameworkBase.h"
#include "Collections.h"

class CExtHookSpy
{
public:
    enum e_spy_flags_t : DWORD
    {
        SPYF_MOUSE_MOVE = 0x00000001,        // WM_MOUSEMOVE
        SPYF_NC_MOUSE_MOVE = 0x00000002,     // WM_NCMOUSEMOVE
        SPYF_MOUSE_CLICK = 0x00000004,       // WM_LBUTTONDOWN .. WM_MBUTTONDBLCLK
        SPYF_NC_MOUSE_CLICK = 0x00000008,    // WM_NCLBUTTONDOWN .. WM_NCMBUTTONDBLCLK
        SPYF_MOUSE_WHEEL = 0x00000010,       // WM_MOUSEWHEEL
        SPYF_KEYBOARD = 0x00000020,          // keystrokes (WH_KEYBOARD)
        SPYF_GET_MESSAGE = 0x00000040,       // messages removed from the queue (WH_GETMESSAGE)
        SPYF_SYS_MSG_FILTER = 0x00000080,    // system message filter (WH_SYSMSGFILTER)
        SPYF_CALL_WND_PROC = 0x00000100,     // sent messages before the window procedure
        SPYF_CALL_WND_PROC_RET = 0x00000200, // sent messages after the window procedure
        SPYF_ANY_FIRST = 0x20000000,         // SpyAnyFirst before the specific handler
        SPYF_ANY_SECOND = 0x40000000,        // SpyAnySecond after SpyAnyFirst
        SPYF_ANY_LAST = 0x80000000,          // SpyAnyLast after the specific handler

        SPYF_HOOK_MASK = 0x000003FF,         // the bits that select hooks
        SPYF_GENERAL_MASK = 0xE0000000,      // the bits that select the general handlers
        SPYF_ALL = 0xFFFFFFFF
    };

    // One Windows hook of the thread and the spies that share it.
    struct SpyHookSlot
    {
        CTypedPtrList<CPtrList, CExtHookSpy*> m_listSpies; // dispatch order
        CMap<CExtHookSpy*, CExtHookSpy*, bool, bool> m_mapSpies; // membership (values unused)
        HHOOK m_hHook;       // installed exactly while the list is not empty
        bool m_bListChanged; // set by every addition to and removal from the list
        DWORD m_dwMask;      // the spy flags this slot serves
        int m_nHookKind;     // WH_MOUSE, WH_KEYBOARD, ...
        HOOKPROC m_pfnHook;  // the slot's hook procedure
        // Counts the changes of the list; a walk compares it before and after
        // each call, which also notices changes made by nested walks.
        UINT m_nListGeneration;

        SpyHookSlot(DWORD dwMask, int nHookKind, HOOKPROC pfnHook);

    private:
        SpyHookSlot(const SpyHookSlot&) = delete;
        SpyHookSlot& operator=(const SpyHookSlot&) = delete;
    };
    enum
    {
        SPY_HOOK_SLOT_COUNT = 6
    };

    DWORD m_dwSpyFlags;
    // When set, the points of client-area mouse moves and clicks are given in
    // the client coordinates of the window under the mouse.
    bool m_bClientPoints : 1;

    // Registers with dwFlags at the head of the lists when dwFlags is not 0.
    explicit CExtHookSpy(DWORD dwFlags = 0);
    // Unregisters from everything.
    virtual ~CExtHookSpy();

    // Event handlers: each turns a hook event into a MSG and calls the spy's
    // handlers, answering true when one of them handled it.
    virtual bool OnMouseWheelEvent(WPARAM wParam, MOUSEHOOKSTRUCTEX* pMHS);
    virtual bool OnMouseMoveEvent(HWND hWnd, WPARAM wParam, int x, int y);
    virtual bool OnMouseClickEvent(HWND hWnd, UINT message, WPARAM wParam, int x, int y);
    virtual bool OnKeyEvent(WPARAM nVirtualKey, WORD nRepeatCount, WORD nKeyFlags);
    virtual bool OnGetMessageEvent(bool& bCallNextHook, LRESULT& lResult, int nCode, WPARAM wParam, LPARAM lParam);
    virtual bool OnSysMsgFilterEvent(bool& bCallNextHook, LRESULT& lResult, int nCode, WPARAM wParam,
                                     LPARAM lParam);
    virtual bool OnCallWndProcEvent(bool& bCallNextHook, LRESULT& lResult, int nCode, WPARAM wParam, LPARAM lParam);
    virtual bool OnCallWndProcRetEvent(bool& bCallNextHook, LRESULT& lResult, int nCode, WPARAM wParam,
                                       LPARAM lParam);

    // Handlers; true means handled. All answer false by default.
    virtual bool SpyAnyFirst(MSG& msg);
    virtual bool SpyAnySecond(MSG& msg);
    virtual bool SpyAnyLast(MSG& msg);
    virtual bool SpyMouseWheel(MSG& msg);
    virtual bool SpyMouseMove(MSG& msg);
    virtual bool SpyMouseClick(MSG& msg);
    virtual bool SpyKey(MSG& msg);
    virtual bool SpyGetMessage(MSG& msg);
    virtual bool SpyCallWndProc(MSG& msg);
    virtual bool SpyCallWndProcRet(MSG& msg);

    // Adds the events of dwFlags (at the head of the lists it joins when
    // bFirst is true, else at their tails) and answers the spy's flags after
    // the call. dwFlags 0 unregisters the spy from everything. When the
    // system refuses a slot's hook, the spy does not join that slot and its
    // bits are not in the answer (the system message filter slot, whose hook
    // the system installs for the whole desktop only, is refused everywhere).
    DWORD RegisterSpy(DWORD dwFlags, bool bFirst = false);
    // Removes the events of dwFlags and answers the spy's flags after the call.
    DWORD UnregisterSpy(DWORD dwFlags = SPYF_ALL);
    // True while any slot holds the spy.
    bool IsSpyRegistered() const;

private:
    CExtHookSpy(const CExtHookSpy&) = delete;
    CExtHookSpy& operator=(const CExtHookSpy&) = delete;

    // Runs SpyAnyFirst, SpyAnySecond, the specific handler and SpyAnyLast as
    // the spy's flags ask, stopping at the first that handles the event or as
    // soon as the spy is no longer registered.
    bool CallSpyHandlers(MSG& msg, bool (CExtHookSpy::*pfnSpecific)(MSG&));
};

// The thread hooks, in the order mouse, keyboard, get-message, system message
// filter, call-window-procedure and its return. Created on first use and
// never destroyed, so spies in static storage may be destroyed in any order.
extern CExtHookSpy::SpyHookSlot (&g_arrSpyHookSlots)[CExtHookSpy::SPY_HOOK_SLOT_COUNT];
