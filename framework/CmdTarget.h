// Command targets and message maps.
//
// Every class that receives messages or commands derives from CCmdTarget and
// may declare a message map: a static table of entries, each naming a message
// (or a command and its notification code) and the member function that
// handles it. The tables are chained: each class's map points to its base
// class's map, and a search walks from the most derived class towards
// CCmdTarget, so a derived class's entry is found before its base's.
//
// In the class:            DECLARE_MESSAGE_MAP()
// In the implementation:   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//                              ON_WM_PAINT()
//                              ON_COMMAND(ID_APP_ABOUT, OnAbout)
//                          END_MESSAGE_MAP()
// For a class template with one type parameter (a layer over its base):
//                          BEGIN_TEMPLATE_MESSAGE_MAP(CLayer, TBase, TBase)
//                              ...
//                          END_MESSAGE_MAP()
// A template with other parameters defines the two functions that
// DECLARE_MESSAGE_MAP declares itself, with the body of BEGIN_MESSAGE_MAP /
// END_MESSAGE_MAP (ThisClass and TheBaseClass typedefs and an entry table).
//
// Each entry holds a small dispatch function ("thunk") made from the handler
// by a template: it unpacks the message parameters and calls the handler with
// its own parameter types, so handlers are type-checked and no member
// function pointers are cast. Handler names must not be overloaded.
#pragma once
#include "FrameworkBase.h"
#include "Object.h"
#include <tuple>
#include <type_traits>

class CCmdTarget;
class CCmdUI;
class CWnd;
class CMenu;

#ifndef afx_msg
#define afx_msg
#endif

// ---------------------------------------------------------------------------
// Standard command identifiers and command notification codes.

#define CN_COMMAND 0                        // a command (menu, accelerator, button click)
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))   // asks for the state of a command's user interface

#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
#define ID_HELP_INDEX 0xE142
#define ID_HELP_FINDER 0xE143
#define ID_HELP_USING 0xE144
#define ID_CONTEXT_HELP 0xE145
#define ID_HELP 0xE146
#define ID_DEFAULT_HELP 0xE147

#define AFX_IDS_APP_TITLE 0xE000          // string resource: the application's name
#define AFX_IDW_PANE_FIRST 0xE900         // first pane of a frame window

// ---------------------------------------------------------------------------
// Message map records.

// The message (or command) being dispatched to a handler.
struct AFX_MSGCALL
{
    UINT message;     // window message; WM_COMMAND or WM_NOTIFY for commands
    WPARAM wParam;
    LPARAM lParam;
    LRESULT lResult;  // what the window procedure returns when the handler ran
    UINT nID;         // command: the command or control identifier
    void* pExtra;     // command: the CCmdUI* of an update, the AFX_NOTIFY* of a notification
};

// Calls one handler. Returns FALSE when the handler declined the message
// (an _EX handler returning FALSE, a reflected colour handler returning no
// brush, an update handler that asked to continue routing).
typedef BOOL (*AFX_PMSGTHUNK)(CCmdTarget* pTarget, AFX_MSGCALL& call);

// Signature kinds of handlers; informational (the thunk does the work).
enum AfxSig : UINT
{
    AfxSig_end = 0,
    AfxSig_window,     // a window message handler
    AfxSig_cmd,        // ON_COMMAND, ON_CONTROL, ON_BN_CLICKED
    AfxSig_cmdEx,      // ON_COMMAND_EX (BOOL result)
    AfxSig_cmdRange,   // ON_COMMAND_RANGE (receives the identifier)
    AfxSig_cmdUI,      // ON_UPDATE_COMMAND_UI(_RANGE)
    AfxSig_notify,     // ON_NOTIFY
    AfxSig_notifyEx,   // ON_NOTIFY_EX, ON_NOTIFY_REFLECT_EX
    AfxSig_notifyRange // ON_NOTIFY_RANGE
};

struct AFX_MSGMAP_ENTRY
{
    UINT nMessage;   // window message; WM_COMMAND / WM_NOTIFY (or their reflections) for commands
    UINT nCode;      // notification code (16 bits) or CN_UPDATE_COMMAND_UI; 0 for window messages
    UINT nID;        // control or command identifier, first of a range; 0 for window messages
    UINT nLastID;    // last identifier of the range
    UINT nSig;       // AfxSig kind
    AFX_PMSGTHUNK pfn;
    const UINT* pnRegisteredMessage;  // ON_REGISTERED_MESSAGE: the variable holding the message
};

// Marks an entry whose message is a registered one (pnRegisteredMessage).
#define AFX_REGISTERED_MESSAGE_MARK 0xC000

struct AFX_MSGMAP
{
    const AFX_MSGMAP*(PASCAL* pfnGetBaseMap)();  // NULL for CCmdTarget's map
    const AFX_MSGMAP_ENTRY* lpEntries;           // ends with an AfxSig_end entry
};

// Finds the entry for a message. For window messages nCode and nID are 0.
// Searches only the given table.
const AFX_MSGMAP_ENTRY* AFXAPI AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode, UINT nID);
// Searches a class's map, and with bOwnOnly FALSE the maps of its bases,
// most derived first. With bOwnOnly TRUE only the class's own entries count:
// a window layer uses that to ask whether the most derived class itself
// handles a message (say WM_PAINT).
const AFX_MSGMAP_ENTRY* AFXAPI AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMsg, UINT nCode, UINT nID,
                                                   BOOL bOwnOnly);

// Command notification through WM_NOTIFY: what OnCmdMsg's pExtra points to.
struct AFX_NOTIFY
{
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// Filled by OnCmdMsg when it is only asked whether a handler exists.
struct AFX_CMDHANDLERINFO
{
    CCmdTarget* pTarget;
    const AFX_MSGMAP_ENTRY* pEntry;
};

#define DECLARE_MESSAGE_MAP()                                 \
public:                                                       \
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();      \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                             \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }     \
    const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap()                                 \
    {                                                                                      \
        typedef theClass ThisClass;                                                        \
        typedef baseClass TheBaseClass;                                                    \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// theClass is the template's name, type_name its one type parameter and
// baseClass the base (usually the parameter itself).
#define BEGIN_TEMPLATE_MESSAGE_MAP(theClass, type_name, baseClass)                              \
    template <typename type_name>                                                               \
    const AFX_MSGMAP* theClass<type_name>::GetMessageMap() const { return GetThisMessageMap(); } \
    template <typename type_name>                                                               \
    const AFX_MSGMAP* PASCAL theClass<type_name>::GetThisMessageMap()                           \
    {                                                                                           \
        typedef theClass<type_name> ThisClass;                                                  \
        typedef baseClass TheBaseClass;                                                         \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                              \
        { 0, 0, 0, 0, AfxSig_end, (AFX_PMSGTHUNK)NULL, (const UINT*)NULL } };          \
        static const AFX_MSGMAP messageMap = { &TheBaseClass::GetThisMessageMap,       \
                                               &_messageEntries[0] };                  \
        (void)sizeof(ThisClass*);                                                       \
        return &messageMap;                                                            \
    }

// ---------------------------------------------------------------------------
// Thunk building blocks.

// Class and parameter types of a member function pointer type.
template <class T>
struct AfxMemberFn;
template <class C, class R, class... A>
struct AfxMemberFn<R (C::*)(A...)>
{
    typedef C Class;
    typedef R Result;
    template <size_t N>
    using Arg = typename std::tuple_element<N, std::tuple<A...>>::type;
};
template <class C, class R, class... A>
struct AfxMemberFn<R (C::*)(A...) const> : AfxMemberFn<R (C::*)(A...)>
{
};

// The object a handler pfn is called on.
template <auto pfn>
inline typename AfxMemberFn<decltype(pfn)>::Class* AfxHandlerObject(CCmdTarget* pTarget)
{
    return static_cast<typename AfxMemberFn<decltype(pfn)>::Class*>(pTarget);
}

template <auto pfn>
BOOL AfxThunkCmd_v(CCmdTarget* pTarget, AFX_MSGCALL&)
{
    (AfxHandlerObject<pfn>(pTarget)->*pfn)();
    return TRUE;
}
template <auto pfn>
BOOL AfxThunkCmd_bv(CCmdTarget* pTarget, AFX_MSGCALL&)
{
    return (AfxHandlerObject<pfn>(pTarget)->*pfn)() ? TRUE : FALSE;
}
template <auto pfn>
BOOL AfxThunkCmd_bw(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    return (AfxHandlerObject<pfn>(pTarget)->*pfn)(call.nID) ? TRUE : FALSE;
}
template <auto pfn>
BOOL AfxThunkCmd_vw(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    (AfxHandlerObject<pfn>(pTarget)->*pfn)(call.nID);
    return TRUE;
}
template <auto pfn>
BOOL AfxThunkCmd_UI(CCmdTarget* pTarget, AFX_MSGCALL& call);  // defined after CCmdUI
template <auto pfn>
BOOL AfxThunkCmd_UIRange(CCmdTarget* pTarget, AFX_MSGCALL& call);
template <auto pfn>
BOOL AfxThunkNotify_v(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(call.pExtra);
    (AfxHandlerObject<pfn>(pTarget)->*pfn)(pNotify->pNMHDR, pNotify->pResult);
    return TRUE;
}
template <auto pfn>
BOOL AfxThunkNotify_b(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(call.pExtra);
    return (AfxHandlerObject<pfn>(pTarget)->*pfn)(pNotify->pNMHDR, pNotify->pResult) ? TRUE : FALSE;
}
template <auto pfn>
BOOL AfxThunkNotify_vw(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(call.pExtra);
    (AfxHandlerObject<pfn>(pTarget)->*pfn)(call.nID, pNotify->pNMHDR, pNotify->pResult);
    return TRUE;
}
template <auto pfn>
BOOL AfxThunkNotify_bw(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(call.pExtra);
    return (AfxHandlerObject<pfn>(pTarget)->*pfn)(call.nID, pNotify->pNMHDR, pNotify->pResult) ? TRUE : FALSE;
}

// Reflected messages arrive at the child control as WM_REFLECT_BASE + message.
#define WM_REFLECT_BASE 0xBC00

// ---------------------------------------------------------------------------
// Command entries.

#define AFX_MSGMAP_CMD(msg, code, id, idLast, sig, thunk) \
    { (UINT)(msg), (UINT)(WORD)(code), (UINT)(id), (UINT)(idLast), (UINT)(sig), thunk, (const UINT*)NULL },

// void memberFxn()
#define ON_COMMAND(id, memberFxn) \
    AFX_MSGMAP_CMD(WM_COMMAND, CN_COMMAND, id, id, AfxSig_cmd, &AfxThunkCmd_v<&ThisClass::memberFxn>)
// BOOL memberFxn(UINT nID): FALSE lets the command go on to the next target
#define ON_COMMAND_EX(id, memberFxn) \
    AFX_MSGMAP_CMD(WM_COMMAND, CN_COMMAND, id, id, AfxSig_cmdEx, &AfxThunkCmd_bw<&ThisClass::memberFxn>)
// void memberFxn(UINT nID)
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    AFX_MSGMAP_CMD(WM_COMMAND, CN_COMMAND, id, idLast, AfxSig_cmdRange, &AfxThunkCmd_vw<&ThisClass::memberFxn>)
// void memberFxn(CCmdUI* pCmdUI)
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                         \
    { (UINT)WM_COMMAND, (UINT)CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(id), (UINT)AfxSig_cmdUI,     \
      &AfxThunkCmd_UI<&ThisClass::memberFxn>, (const UINT*)NULL },
// void memberFxn(CCmdUI* pCmdUI, UINT nID)
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                           \
    { (UINT)WM_COMMAND, (UINT)CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(idLast), (UINT)AfxSig_cmdUI, \
      &AfxThunkCmd_UIRange<&ThisClass::memberFxn>, (const UINT*)NULL },
// void memberFxn(): a control's WM_COMMAND notification
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
    AFX_MSGMAP_CMD(WM_COMMAND, wNotifyCode, id, id, AfxSig_cmd, &AfxThunkCmd_v<&ThisClass::memberFxn>)
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
    AFX_MSGMAP_CMD(WM_COMMAND, wNotifyCode, id, idLast, AfxSig_cmdRange, &AfxThunkCmd_vw<&ThisClass::memberFxn>)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
// void memberFxn(NMHDR* pNotifyStruct, LRESULT* pResult)
#define ON_NOTIFY(wNotifyCode, id, memberFxn) \
    AFX_MSGMAP_CMD(WM_NOTIFY, wNotifyCode, id, id, AfxSig_notify, &AfxThunkNotify_v<&ThisClass::memberFxn>)
// void memberFxn(UINT id, NMHDR* pNotifyStruct, LRESULT* pResult)
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) \
    AFX_MSGMAP_CMD(WM_NOTIFY, wNotifyCode, id, idLast, AfxSig_notifyRange, &AfxThunkNotify_vw<&ThisClass::memberFxn>)
// BOOL memberFxn(UINT id, NMHDR* pNotifyStruct, LRESULT* pResult)
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn) \
    AFX_MSGMAP_CMD(WM_NOTIFY, wNotifyCode, id, id, AfxSig_notifyEx, &AfxThunkNotify_bw<&ThisClass::memberFxn>)
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn) \
    AFX_MSGMAP_CMD(WM_NOTIFY, wNotifyCode, id, idLast, AfxSig_notifyEx, &AfxThunkNotify_bw<&ThisClass::memberFxn>)

// Reflected notifications, handled by the control itself.
// void memberFxn()
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
    AFX_MSGMAP_CMD(WM_REFLECT_BASE + WM_COMMAND, wNotifyCode, 0, 0, AfxSig_cmd, &AfxThunkCmd_v<&ThisClass::memberFxn>)
// BOOL memberFxn(): FALSE lets the parent handle the notification too
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn) \
    AFX_MSGMAP_CMD(WM_REFLECT_BASE + WM_COMMAND, wNotifyCode, 0, 0, AfxSig_cmdEx, &AfxThunkCmd_bv<&ThisClass::memberFxn>)
// void memberFxn(NMHDR* pNotifyStruct, LRESULT* pResult)
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) \
    AFX_MSGMAP_CMD(WM_REFLECT_BASE + WM_NOTIFY, wNotifyCode, 0, 0, AfxSig_notify, &AfxThunkNotify_v<&ThisClass::memberFxn>)
// BOOL memberFxn(NMHDR* pNotifyStruct, LRESULT* pResult)
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn) \
    AFX_MSGMAP_CMD(WM_REFLECT_BASE + WM_NOTIFY, wNotifyCode, 0, 0, AfxSig_notifyEx, &AfxThunkNotify_b<&ThisClass::memberFxn>)

// ---------------------------------------------------------------------------

class CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() {}

    // Routes a command to its handler. nCode is CN_COMMAND (or a control's
    // notification code), CN_UPDATE_COMMAND_UI (pExtra is the CCmdUI*), or
    // MAKELONG(notify code, WM_NOTIFY) (pExtra is an AFX_NOTIFY*). With
    // pHandlerInfo the handler is only looked up, not called. TRUE when a
    // handler took the command.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    static const AFX_MSGMAP* PASCAL GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // Wait cursor while a long operation runs (nested calls count).
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();
};

// Calls a command-kind entry for this target.
BOOL AFXAPI AfxDispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, const AFX_MSGMAP_ENTRY* pEntry,
                              void* pExtra);

// ---------------------------------------------------------------------------
// CCmdUI: asks a command target for the state of one user-interface item
// (a menu item, a button of a bar, ...) and applies the answer.

class CCmdUI
{
public:
    CCmdUI();
    virtual ~CCmdUI() {}

    UINT m_nID;          // the command identifier
    UINT m_nIndex;       // index of the item (menu position, ...)
    CMenu* m_pMenu;      // the menu of a menu item, else NULL
    CMenu* m_pSubMenu;   // the sub-menu opened by the item, else NULL
    CMenu* m_pParentMenu;
    CWnd* m_pOther;      // the control of a non-menu item, else NULL
    BOOL m_bEnableChanged;    // Enable was called during the update
    BOOL m_bContinueRouting;  // the handler asked to pass the update on
    UINT m_nIndexMax;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);  // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);

    // Called by an update handler that wants the next command target to answer.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks pTarget for the item's state. When no update handler set the
    // enabled state and bDisableIfNoHndler is TRUE, the item is enabled
    // exactly when pTarget has a command handler for m_nID. Returns whether
    // an update handler answered.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

template <auto pfn>
BOOL AfxThunkCmd_UI(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    CCmdUI* pCmdUI = static_cast<CCmdUI*>(call.pExtra);
    pCmdUI->m_bContinueRouting = FALSE;
    (AfxHandlerObject<pfn>(pTarget)->*pfn)(pCmdUI);
    return pCmdUI->m_bContinueRouting ? FALSE : TRUE;
}
template <auto pfn>
BOOL AfxThunkCmd_UIRange(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    CCmdUI* pCmdUI = static_cast<CCmdUI*>(call.pExtra);
    pCmdUI->m_bContinueRouting = FALSE;
    (AfxHandlerObject<pfn>(pTarget)->*pfn)(pCmdUI, call.nID);
    return pCmdUI->m_bContinueRouting ? FALSE : TRUE;
}
