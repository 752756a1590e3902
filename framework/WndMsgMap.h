// Message map entries for window messages (included by Wnd.h).
//
// Each ON_WM_xxx() entry names the handler OnXxx of the class; its thunk
// unpacks wParam and lParam into the handler's parameters, in the handler's
// own types (a CDC* parameter is made with that class's FromHandle, so the
// device-context classes are only needed where such a handler is used).
#pragma once

// The type of parameter N of handler pfn, without pointer.
template <auto pfn, size_t N>
using AfxHandlerArgClass =
    typename std::remove_pointer<typename AfxMemberFn<decltype(pfn)>::template Arg<N>>::type;
// The exact type of parameter N; wParam or lParam is cast to it, so a handler taking
// LPCREATESTRUCT gets lParam as that pointer.
template <auto pfn, size_t N>
using AfxHandlerArg = typename AfxMemberFn<decltype(pfn)>::template Arg<N>;

// Every thunk returns TRUE to report the message as handled; the reflected colour thunk returns
// FALSE when it declines.
template <auto pfn>
BOOL AfxThunkWnd_vv(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    (AfxHandlerObject<pfn>(pTarget)->*pfn)();
    call.lResult = 0;
    return TRUE;
}
// A result that is the message's result (a handle, an int, a BOOL, an LRESULT).
template <auto pfn>
BOOL AfxThunkWnd_rv(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    call.lResult = (LRESULT)(AfxHandlerObject<pfn>(pTarget)->*pfn)();
    return TRUE;
}
// Gives the handler the raw wParam and lParam and passes on its LRESULT; this is the form used by
// ON_MESSAGE and ON_REGISTERED_MESSAGE.
template <auto pfn>
BOOL AfxThunkWnd_lwl(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    call.lResult = (LRESULT)(AfxHandlerObject<pfn>(pTarget)->*pfn)(call.wParam, call.lParam);
    return TRUE;
}
// wParam is narrowed to UINT, and lParam is passed unchanged.
template <auto pfn>
BOOL AfxThunkWnd_vwl(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    (AfxHandlerObject<pfn>(pTarget)->*pfn)((UINT)call.wParam, call.lParam);
    call.lResult = 0;
    return TRUE;
}
// The handler's result is the message's result; lParam is the handler's pointer argument.
template <auto pfn>
BOOL AfxThunkWnd_rs(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    call.lResult = (LRESULT)(AfxHandlerObject<pfn>(pTarget)->*pfn)((AfxHandlerArg<pfn, 0>)call.lParam);
    return TRUE;
}
// Used for messages whose lParam points to a structure that the handler reads or fills in place;
// the message result is 0.
template <auto pfn>
BOOL AfxThunkWnd_vs(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    (AfxHandlerObject<pfn>(pTarget)->*pfn)((AfxHandlerArg<pfn, 0>)call.lParam);
    call.lResult = 0;
    return TRUE;
}
// Owner-draw items, reflected to the control: TRUE means processed.
template <auto pfn>
BOOL AfxThunkWnd_vsTrue(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    (AfxHandlerObject<pfn>(pTarget)->*pfn)((AfxHandlerArg<pfn, 0>)call.lParam);
    call.lResult = TRUE;
    return TRUE;
}
// Both parameters are cast to the handler's own declared types, so the same thunk serves a BOOL
// plus a pointer (WM_NCCALCSIZE) and other pairs.
template <auto pfn>
BOOL AfxThunkWnd_vws(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    (AfxHandlerObject<pfn>(pTarget)->*pfn)((AfxHandlerArg<pfn, 0>)call.wParam, (AfxHandlerArg<pfn, 1>)call.lParam);
    call.lResult = 0;
    return TRUE;
}
// The control ID from wParam comes first, then the structure pointer from lParam; the message
// result is TRUE.
template <auto pfn>
BOOL AfxThunkWnd_vOwner(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    (AfxHandlerObject<pfn>(pTarget)->*pfn)((int)call.wParam, (AfxHandlerArg<pfn, 1>)call.lParam);
    call.lResult = TRUE;
    return TRUE;
}
// Only wParam is used, cast to the handler's parameter type.
template <auto pfn>
BOOL AfxThunkWnd_vw(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    (AfxHandlerObject<pfn>(pTarget)->*pfn)((AfxHandlerArg<pfn, 0>)call.wParam);
    call.lResult = 0;
    return TRUE;
}
// The handler takes wParam and returns the message result, as WM_NCACTIVATE needs.
template <auto pfn>
BOOL AfxThunkWnd_rw(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    call.lResult = (LRESULT)(AfxHandlerObject<pfn>(pTarget)->*pfn)((AfxHandlerArg<pfn, 0>)call.wParam);
    return TRUE;
}
// Each 16-bit half of lParam goes through short, so it is sign-extended: lParam 0x0000FFFF gives
// -1 and 0.
template <auto pfn>
BOOL AfxThunkWnd_vwii(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    (AfxHandlerObject<pfn>(pTarget)->*pfn)((UINT)call.wParam, (int)(short)LOWORD(call.lParam),
                                           (int)(short)HIWORD(call.lParam));
    call.lResult = 0;
    return TRUE;
}
// The sign extension keeps negative positions, which occur when a window sits to the left of or
// above the origin.
template <auto pfn>
BOOL AfxThunkWnd_vii(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    (AfxHandlerObject<pfn>(pTarget)->*pfn)((int)(short)LOWORD(call.lParam), (int)(short)HIWORD(call.lParam));
    call.lResult = 0;
    return TRUE;
}
// Key flags come from wParam, and the point from lParam's signed halves: lParam 0x0032FFF6 gives x
// -10, y 50.
template <auto pfn>
BOOL AfxThunkWnd_vwp(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    CPoint point((int)(short)LOWORD(call.lParam), (int)(short)HIWORD(call.lParam));
    (AfxHandlerObject<pfn>(pTarget)->*pfn)((UINT)call.wParam, point);
    call.lResult = 0;
    return TRUE;
}
// The handler's return value, such as a hit-test code, becomes the message result.
template <auto pfn>
BOOL AfxThunkWnd_rp(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    CPoint point((int)(short)LOWORD(call.lParam), (int)(short)HIWORD(call.lParam));
    call.lResult = (LRESULT)(AfxHandlerObject<pfn>(pTarget)->*pfn)(point);
    return TRUE;
}
// The wheel delta is the signed high word of wParam, so a high word of 0xFF88 gives -120, and the
// key state is the low word.
template <auto pfn>
BOOL AfxThunkWnd_bwsp(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    CPoint point((int)(short)LOWORD(call.lParam), (int)(short)HIWORD(call.lParam));
    call.lResult = (LRESULT)(AfxHandlerObject<pfn>(pTarget)->*pfn)(
        (UINT)GET_KEYSTATE_WPARAM(call.wParam), (short)GET_WHEEL_DELTA_WPARAM(call.wParam), point);
    return TRUE;
}
// Key messages: the key or character code comes from wParam, and lParam's low and high words are
// passed as two UINTs.
template <auto pfn>
BOOL AfxThunkWnd_vwww(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    (AfxHandlerObject<pfn>(pTarget)->*pfn)((UINT)call.wParam, (UINT)LOWORD(call.lParam), (UINT)HIWORD(call.lParam));
    call.lResult = 0;
    return TRUE;
}
// A window handle in wParam (focus messages).
template <auto pfn>
BOOL AfxThunkWnd_vW(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    (AfxHandlerObject<pfn>(pTarget)->*pfn)(AfxHandlerArgClass<pfn, 0>::FromHandle((HWND)call.wParam));
    call.lResult = 0;
    return TRUE;
}
// A window handle in lParam (WM_CAPTURECHANGED).
template <auto pfn>
BOOL AfxThunkWnd_vWl(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    (AfxHandlerObject<pfn>(pTarget)->*pfn)(AfxHandlerArgClass<pfn, 0>::FromHandle((HWND)call.lParam));
    call.lResult = 0;
    return TRUE;
}
// wParam is passed as the show flag and lParam as the status.
template <auto pfn>
BOOL AfxThunkWnd_vbw(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    (AfxHandlerObject<pfn>(pTarget)->*pfn)((BOOL)call.wParam, (UINT)call.lParam);
    call.lResult = 0;
    return TRUE;
}
// The point is sign-extended, so an lParam of -1, as sent for a keyboard-invoked context menu,
// arrives as (-1, -1).
template <auto pfn>
BOOL AfxThunkWnd_vWp(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    CPoint point((int)(short)LOWORD(call.lParam), (int)(short)HIWORD(call.lParam));
    (AfxHandlerObject<pfn>(pTarget)->*pfn)(AfxHandlerArgClass<pfn, 0>::FromHandle((HWND)call.wParam), point);
    call.lResult = 0;
    return TRUE;
}
// The window comes from wParam, and lParam's low and high words (hit-test code and mouse message)
// are passed separately; the handler's value becomes the result.
template <auto pfn>
BOOL AfxThunkWnd_rWww(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    call.lResult = (LRESULT)(AfxHandlerObject<pfn>(pTarget)->*pfn)(
        AfxHandlerArgClass<pfn, 0>::FromHandle((HWND)call.wParam), (UINT)LOWORD(call.lParam),
        (UINT)HIWORD(call.lParam));
    return TRUE;
}
// The activation state is wParam's low word and the minimised flag its high word; the other window
// comes from lParam.
template <auto pfn>
BOOL AfxThunkWnd_vwWb(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    (AfxHandlerObject<pfn>(pTarget)->*pfn)((UINT)LOWORD(call.wParam),
                                           AfxHandlerArgClass<pfn, 1>::FromHandle((HWND)call.lParam),
                                           (BOOL)HIWORD(call.wParam));
    call.lResult = 0;
    return TRUE;
}
// A device context in wParam (WM_ERASEBKGND).
template <auto pfn>
BOOL AfxThunkWnd_bD(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    call.lResult = (LRESULT)(AfxHandlerObject<pfn>(pTarget)->*pfn)(
        AfxHandlerArgClass<pfn, 0>::FromHandle((HDC)call.wParam));
    return TRUE;
}
// WM_CTLCOLOR*: the control's device context and window, and its kind.
template <auto pfn>
BOOL AfxThunkWnd_hDWw(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    // The control kind is the message's offset from WM_CTLCOLORMSGBOX: WM_CTLCOLOREDIT gives 1.
    call.lResult = (LRESULT)(AfxHandlerObject<pfn>(pTarget)->*pfn)(
        AfxHandlerArgClass<pfn, 0>::FromHandle((HDC)call.wParam),
        AfxHandlerArgClass<pfn, 1>::FromHandle((HWND)call.lParam), call.message - WM_CTLCOLORMSGBOX);
    return TRUE;
}
// Reflected WM_CTLCOLOR*: a NULL brush lets the parent answer.
template <auto pfn>
BOOL AfxThunkWnd_hDw(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    // Here lParam points to an AFX_CTLCOLOR structure rather than holding a handle; with no
    // structure the message is left unhandled.
    const AFX_CTLCOLOR* pCtl = (const AFX_CTLCOLOR*)call.lParam;
    if (pCtl == NULL)
        return FALSE;
    HBRUSH hbr = (AfxHandlerObject<pfn>(pTarget)->*pfn)(AfxHandlerArgClass<pfn, 0>::FromHandle(pCtl->hDC),
                                                        pCtl->nCtlType);
    // A NULL brush returns FALSE, so the message counts as unhandled and lResult is left
    // untouched.
    if (hbr == NULL)
        return FALSE;
    call.lResult = (LRESULT)hbr;
    return TRUE;
}
// wParam holds the menu handle; lParam's low word is passed as the item index and its high word as
// a BOOL.
template <auto pfn>
BOOL AfxThunkWnd_vMenu(CCmdTarget* pTarget, AFX_MSGCALL& call)
{
    (AfxHandlerObject<pfn>(pTarget)->*pfn)(AfxHandlerArgClass<pfn, 0>::FromHandle((HMENU)call.wParam),
                                           (UINT)LOWORD(call.lParam), (BOOL)HIWORD(call.lParam));
    call.lResult = 0;
    return TRUE;
}

// Each entry instantiates its thunk for ThisClass::fn, so the class must define ThisClass and a
// member with that fixed name whose parameter types the thunk's casts accept, or the map fails to
// compile.
#define AFX_MSGMAP_WND(msg, thunk, fn) \
    { (UINT)(msg), 0, 0, 0, (UINT)AfxSig_window, &thunk<&ThisClass::fn>, (const UINT*)NULL },

// LRESULT memberFxn(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn) AFX_MSGMAP_WND(message, AfxThunkWnd_lwl, memberFxn)
// nMessageVariable: a UINT holding a message from RegisterWindowMessage
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                 \
    { (UINT)AFX_REGISTERED_MESSAGE_MARK, 0, 0, 0, (UINT)AfxSig_window,                    \
      &AfxThunkWnd_lwl<&ThisClass::memberFxn>, &(nMessageVariable) },

#define ON_WM_PAINT() AFX_MSGMAP_WND(WM_PAINT, AfxThunkWnd_vv, OnPaint)
#define ON_WM_QUERYDRAGICON() AFX_MSGMAP_WND(WM_QUERYDRAGICON, AfxThunkWnd_rv, OnQueryDragIcon)
#define ON_WM_SYSCOMMAND() AFX_MSGMAP_WND(WM_SYSCOMMAND, AfxThunkWnd_vwl, OnSysCommand)
// OnCreate receives the LPCREATESTRUCT from lParam, and its int result becomes the message result.
#define ON_WM_CREATE() AFX_MSGMAP_WND(WM_CREATE, AfxThunkWnd_rs, OnCreate)
#define ON_WM_NCCREATE() AFX_MSGMAP_WND(WM_NCCREATE, AfxThunkWnd_rs, OnNcCreate)
#define ON_WM_DESTROY() AFX_MSGMAP_WND(WM_DESTROY, AfxThunkWnd_vv, OnDestroy)
#define ON_WM_NCDESTROY() AFX_MSGMAP_WND(WM_NCDESTROY, AfxThunkWnd_vv, OnNcDestroy)
#define ON_WM_CLOSE() AFX_MSGMAP_WND(WM_CLOSE, AfxThunkWnd_vv, OnClose)
#define ON_WM_SIZE() AFX_MSGMAP_WND(WM_SIZE, AfxThunkWnd_vwii, OnSize)
#define ON_WM_MOVE() AFX_MSGMAP_WND(WM_MOVE, AfxThunkWnd_vii, OnMove)
#define ON_WM_TIMER() AFX_MSGMAP_WND(WM_TIMER, AfxThunkWnd_vw, OnTimer)
// The BOOL returned by OnEraseBkgnd becomes the message result.
#define ON_WM_ERASEBKGND() AFX_MSGMAP_WND(WM_ERASEBKGND, AfxThunkWnd_bD, OnEraseBkgnd)
#define ON_WM_CTLCOLOR() AFX_MSGMAP_WND(WM_CTLCOLOR, AfxThunkWnd_hDWw, OnCtlColor)
#define ON_WM_LBUTTONDOWN() AFX_MSGMAP_WND(WM_LBUTTONDOWN, AfxThunkWnd_vwp, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MSGMAP_WND(WM_LBUTTONUP, AfxThunkWnd_vwp, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MSGMAP_WND(WM_LBUTTONDBLCLK, AfxThunkWnd_vwp, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MSGMAP_WND(WM_RBUTTONDOWN, AfxThunkWnd_vwp, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MSGMAP_WND(WM_RBUTTONUP, AfxThunkWnd_vwp, OnRButtonUp)
#define ON_WM_MBUTTONDOWN() AFX_MSGMAP_WND(WM_MBUTTONDOWN, AfxThunkWnd_vwp, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MSGMAP_WND(WM_MBUTTONUP, AfxThunkWnd_vwp, OnMButtonUp)
#define ON_WM_MOUSEMOVE() AFX_MSGMAP_WND(WM_MOUSEMOVE, AfxThunkWnd_vwp, OnMouseMove)
// The BOOL returned by OnMouseWheel becomes the message result.
#define ON_WM_MOUSEWHEEL() AFX_MSGMAP_WND(WM_MOUSEWHEEL, AfxThunkWnd_bwsp, OnMouseWheel)
#define ON_WM_NCLBUTTONDOWN() AFX_MSGMAP_WND(WM_NCLBUTTONDOWN, AfxThunkWnd_vwp, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() AFX_MSGMAP_WND(WM_NCLBUTTONUP, AfxThunkWnd_vwp, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() AFX_MSGMAP_WND(WM_NCLBUTTONDBLCLK, AfxThunkWnd_vwp, OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() AFX_MSGMAP_WND(WM_NCRBUTTONDOWN, AfxThunkWnd_vwp, OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() AFX_MSGMAP_WND(WM_NCRBUTTONUP, AfxThunkWnd_vwp, OnNcRButtonUp)
#define ON_WM_NCMOUSEMOVE() AFX_MSGMAP_WND(WM_NCMOUSEMOVE, AfxThunkWnd_vwp, OnNcMouseMove)
#define ON_WM_KEYDOWN() AFX_MSGMAP_WND(WM_KEYDOWN, AfxThunkWnd_vwww, OnKeyDown)
#define ON_WM_KEYUP() AFX_MSGMAP_WND(WM_KEYUP, AfxThunkWnd_vwww, OnKeyUp)
#define ON_WM_SYSKEYDOWN() AFX_MSGMAP_WND(WM_SYSKEYDOWN, AfxThunkWnd_vwww, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_MSGMAP_WND(WM_SYSKEYUP, AfxThunkWnd_vwww, OnSysKeyUp)
#define ON_WM_CHAR() AFX_MSGMAP_WND(WM_CHAR, AfxThunkWnd_vwww, OnChar)
#define ON_WM_SYSCHAR() AFX_MSGMAP_WND(WM_SYSCHAR, AfxThunkWnd_vwww, OnSysChar)
#define ON_WM_SETFOCUS() AFX_MSGMAP_WND(WM_SETFOCUS, AfxThunkWnd_vW, OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_MSGMAP_WND(WM_KILLFOCUS, AfxThunkWnd_vW, OnKillFocus)
#define ON_WM_CAPTURECHANGED() AFX_MSGMAP_WND(WM_CAPTURECHANGED, AfxThunkWnd_vWl, OnCaptureChanged)
#define ON_WM_CANCELMODE() AFX_MSGMAP_WND(WM_CANCELMODE, AfxThunkWnd_vv, OnCancelMode)
#define ON_WM_SHOWWINDOW() AFX_MSGMAP_WND(WM_SHOWWINDOW, AfxThunkWnd_vbw, OnShowWindow)
#define ON_WM_WINDOWPOSCHANGING() AFX_MSGMAP_WND(WM_WINDOWPOSCHANGING, AfxThunkWnd_vs, OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED() AFX_MSGMAP_WND(WM_WINDOWPOSCHANGED, AfxThunkWnd_vs, OnWindowPosChanged)
#define ON_WM_GETMINMAXINFO() AFX_MSGMAP_WND(WM_GETMINMAXINFO, AfxThunkWnd_vs, OnGetMinMaxInfo)
#define ON_WM_CONTEXTMENU() AFX_MSGMAP_WND(WM_CONTEXTMENU, AfxThunkWnd_vWp, OnContextMenu)
#define ON_WM_SETCURSOR() AFX_MSGMAP_WND(WM_SETCURSOR, AfxThunkWnd_rWww, OnSetCursor)
#define ON_WM_NCHITTEST() AFX_MSGMAP_WND(WM_NCHITTEST, AfxThunkWnd_rp, OnNcHitTest)
#define ON_WM_NCPAINT() AFX_MSGMAP_WND(WM_NCPAINT, AfxThunkWnd_vv, OnNcPaint)
#define ON_WM_NCACTIVATE() AFX_MSGMAP_WND(WM_NCACTIVATE, AfxThunkWnd_rw, OnNcActivate)
#define ON_WM_NCCALCSIZE() AFX_MSGMAP_WND(WM_NCCALCSIZE, AfxThunkWnd_vws, OnNcCalcSize)
// These owner-draw entries always answer TRUE, whatever the handler does.
#define ON_WM_DRAWITEM() AFX_MSGMAP_WND(WM_DRAWITEM, AfxThunkWnd_vOwner, OnDrawItem)
#define ON_WM_MEASUREITEM() AFX_MSGMAP_WND(WM_MEASUREITEM, AfxThunkWnd_vOwner, OnMeasureItem)
#define ON_WM_ACTIVATE() AFX_MSGMAP_WND(WM_ACTIVATE, AfxThunkWnd_vwWb, OnActivate)
#define ON_WM_ACTIVATEAPP() AFX_MSGMAP_WND(WM_ACTIVATEAPP, AfxThunkWnd_vws, OnActivateApp)
#define ON_WM_MOUSEACTIVATE() AFX_MSGMAP_WND(WM_MOUSEACTIVATE, AfxThunkWnd_rWww, OnMouseActivate)
#define ON_WM_GETDLGCODE() AFX_MSGMAP_WND(WM_GETDLGCODE, AfxThunkWnd_rv, OnGetDlgCode)
#define ON_WM_ENABLE() AFX_MSGMAP_WND(WM_ENABLE, AfxThunkWnd_vw, OnEnable)
#define ON_WM_SYSCOLORCHANGE() AFX_MSGMAP_WND(WM_SYSCOLORCHANGE, AfxThunkWnd_vv, OnSysColorChange)
#define ON_WM_SETTINGCHANGE() AFX_MSGMAP_WND(WM_SETTINGCHANGE, AfxThunkWnd_vws, OnSettingChange)
// The entry is keyed on WM_HELP, while the handler is named OnHelpInfo; it receives the HELPINFO
// pointer from lParam.
#define ON_WM_HELPINFO() AFX_MSGMAP_WND(WM_HELP, AfxThunkWnd_rs, OnHelpInfo)
#define ON_WM_INITMENUPOPUP() AFX_MSGMAP_WND(WM_INITMENUPOPUP, AfxThunkWnd_vMenu, OnInitMenuPopup)

// Reflected messages, handled by the control that caused them.
// void DrawItem(LPDRAWITEMSTRUCT)
#define ON_WM_DRAWITEM_REFLECT() AFX_MSGMAP_WND(WM_REFLECT_BASE + WM_DRAWITEM, AfxThunkWnd_vsTrue, DrawItem)
// void MeasureItem(LPMEASUREITEMSTRUCT)
#define ON_WM_MEASUREITEM_REFLECT() AFX_MSGMAP_WND(WM_REFLECT_BASE + WM_MEASUREITEM, AfxThunkWnd_vsTrue, MeasureItem)
// void DeleteItem(LPDELETEITEMSTRUCT)
#define ON_WM_DELETEITEM_REFLECT() AFX_MSGMAP_WND(WM_REFLECT_BASE + WM_DELETEITEM, AfxThunkWnd_vsTrue, DeleteItem)
// int CompareItem(LPCOMPAREITEMSTRUCT)
#define ON_WM_COMPAREITEM_REFLECT() AFX_MSGMAP_WND(WM_REFLECT_BASE + WM_COMPAREITEM, AfxThunkWnd_rs, CompareItem)
// HBRUSH CtlColor(CDC* pDC, UINT nCtlColor): NULL lets the parent answer
#define ON_WM_CTLCOLOR_REFLECT() AFX_MSGMAP_WND(WM_REFLECT_BASE + WM_CTLCOLOR, AfxThunkWnd_hDw, CtlColor)
