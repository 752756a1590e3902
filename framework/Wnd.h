// CWnd: the framework's window object.
//
// A CWnd wraps one window handle. Windows created through Create/CreateEx
// (and dialogs) are subclassed while they are being created (a thread CBT
// hook catches the new handle), so every message from WM_NCCREATE on goes to
// AfxWndProc, which finds the object in the thread's handle map and calls its
// virtual WindowProc. WindowProc calls OnWndMsg, which looks the message up
// in the message map (see CmdTarget.h), and DefWindowProc for anything not
// handled, which passes the message to the window procedure that was there
// before (the class procedure, or the procedure of the control).
//
// Permanent objects are the ones attached to a handle (Attach, Subclass...,
// Create); FromHandle hands out a temporary object for any other handle. A
// temporary object must not be kept: it is freed at the next idle time
// (AfxDeleteTempObjects).
#pragma once
#include "FrameworkBase.h"
#include "CString.h"
#include "CmdTarget.h"
#include "Geometry.h"
#include "Module.h"
#include "Object.h"

// windowsx.h and winuser.h name macros after these members.
#ifdef SubclassWindow
#undef SubclassWindow
#endif
#ifdef GetNextWindow
#undef GetNextWindow
#endif

struct IUnknown;
class CDC;
class CMenu;
class CFont;
class CRgn;
class CDataExchange;
class CWinThread;
struct CCreateContext;

// ---------------------------------------------------------------------------
// Private messages of the framework (0x0360 to 0x037F).

#define WM_SIZEPARENT 0x0361        // RepositionBars asks a bar for its place; lParam: AFX_SIZEPARENTPARAMS*
#define WM_IDLEUPDATECMDUI 0x0363   // idle time: update command UI; wParam: disable if no handler
#define WM_INITIALUPDATE 0x0364     // sent to the descendants of a dialog after its initialisation data ran
#define WM_COMMANDHELP 0x0365
#define WM_HELPHITTEST 0x0366
#define WM_KICKIDLE 0x036A          // the modal loop is idle; wParam MSGF_DIALOGBOX, lParam the idle count

#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019          // message map key of every WM_CTLCOLOR* message
#endif

// Flags of CWnd::m_nFlags.
#define WF_TOOLTIPS 0x0001          // EnableToolTips was called
#define WF_TEMPHIDE 0x0002
#define WF_STAYDISABLED 0x0004
#define WF_MODALLOOP 0x0008         // RunModalLoop is running
#define WF_CONTINUEMODAL 0x0010     // the modal loop goes on until EndModalLoop
#define WF_OLECTLCONTAINER 0x0100   // hosts OLE controls (never set here)
#define WF_TRACKINGTOOLTIPS 0x0400

// Flags of RunModalLoop.
#define MLF_NOIDLEMSG 0x0001        // no WM_ENTERIDLE to the owner
#define MLF_NOKICKIDLE 0x0002       // no WM_KICKIDLE to the window
#define MLF_SHOWONIDLE 0x0004       // show the window when the loop first becomes idle

// Bar layout (RepositionBars and WM_SIZEPARENT).
struct AFX_SIZEPARENTPARAMS
{
    HDWP hDWP;       // deferred positioning; NULL while only measuring
    RECT rect;       // the part of the parent's client area not taken yet
    SIZE sizeTotal;  // what the bars have taken in total
    BOOL bStretch;   // bars stretch to fill the rectangle
};

// Moves hWnd to lpRect (parent client coordinates) within a bar layout.
void AFXAPI AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect);

// Reflected WM_CTLCOLOR*: what the control's WM_REFLECT_BASE + WM_CTLCOLOR gets in lParam.
struct AFX_CTLCOLOR
{
    HWND hWnd;
    HDC hDC;
    UINT nCtlType;  // CTLCOLOR_MSGBOX ... CTLCOLOR_STATIC
};

// Per-thread state of the framework's window machinery.
struct AFX_THREAD_STATE
{
    MSG m_lastSentMsg;            // the message a framework window procedure is handling (Default replays it)
    MSG m_msgCur;                 // the message last taken from the queue by the framework's loops
    HWND m_hLockoutNotifyWindow;  // control notifications to this window are dropped (data exchange running)
    CWnd* m_pWndInit;             // object waiting for the handle of the window being created
    HHOOK m_hHookOldCbtFilter;    // the creation hook while one is installed
    int m_nWndProcDepth;          // framework window procedures running on this thread
    POINT m_ptCursorLast;         // idle test: last mouse position and message
    UINT m_nMsgLast;
    CWinThread* m_pCurrentWinThread;  // the thread object of this thread, if any
    struct AFX_MODAL_FRAME* m_pModalFrames;  // RunModalLoop calls running on this thread, innermost first
    void* m_pDispatchScopes;                 // CWnd::CDispatchScope objects alive on this thread, innermost first
};

// One running RunModalLoop. The loop keeps what it needs of its window
// object here, so that it touches nothing of the object once the window is
// gone: EndModalLoop records the result, the object's destructor clears
// m_pWnd.
struct AFX_MODAL_FRAME
{
    CWnd* m_pWnd;
    int m_nResult;
    BOOL m_bEnded;
    AFX_MODAL_FRAME* m_pOuter;
};
AFX_THREAD_STATE* AFXAPI AfxGetThreadState();

// The window procedure of every framework window.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// Calls pWnd->WindowProc with the bookkeeping of the framework (current
// message, exceptions, the final clean-up at WM_NCDESTROY).
LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

// Creation hook: the next window created on this thread is attached to pWnd
// and subclassed to AfxWndProc. Unhooking returns TRUE when the hook caught a
// window (FALSE: nothing was created).
void AFXAPI AfxHookWindowCreate(CWnd* pWnd);
BOOL AFXAPI AfxUnhookWindowCreate();

// Window classes. AfxRegisterWndClass returns the name of a class with the
// given attributes (registered on first use, procedure DefWindowProc), valid
// for the life of the process.
LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = 0, HBRUSH hbrBackground = 0, HICON hIcon = 0);
// Registers the class unless it exists already (in this module or globally).
BOOL AFXAPI AfxRegisterClass(WNDCLASSA* lpWndClass);

class CWnd : public CCmdTarget
{
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    explicit CWnd(HWND hWnd);  // a permanent object for hWnd (attached, not subclassed)
    ~CWnd() override;

    HWND m_hWnd;
    UINT m_nFlags;        // WF_*
    WNDPROC m_pfnSuper;   // procedure the window had before it was subclassed
    int m_nModalResult;   // result of RunModalLoop
    HWND m_hWndOwner;     // owner set with SetOwner (NULL: the parent)

    operator HWND() const { return m_hWnd; }
    BOOL operator==(const CWnd& wnd) const { return wnd.m_hWnd == m_hWnd; }
    BOOL operator!=(const CWnd& wnd) const { return wnd.m_hWnd != m_hWnd; }
    // The handle, or NULL when the object has no window. Call it on an
    // object: for a pointer that may be NULL use AfxGetSafeHwnd(pWnd) (a call
    // through a NULL pointer lets the compiler drop later NULL tests of it).
    HWND GetSafeHwnd() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    static BOOL PASCAL ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);
    static BOOL PASCAL ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);

    // Handle map.
    static CWnd* PASCAL FromHandle(HWND hWnd);
    static CWnd* PASCAL FromHandlePermanent(HWND hWnd);
    static void PASCAL DeleteTempMap();
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();
    // Called before the window procedure is replaced (by Subclass... or at creation).
    virtual void PreSubclassWindow();

    // Creation and destruction.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = NULL);
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                          int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = NULL);
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                          const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = NULL);
    virtual BOOL DestroyWindow();
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    enum AdjustType
    {
        adjustBorder = 0,
        adjustOutside = 1
    };
    // Grows a client rectangle to the window rectangle (AdjustWindowRectEx
    // with the window's styles; adjustBorder leaves out WS_EX_CLIENTEDGE).
    virtual void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder);

    // Message handling.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A child's notification offered to the child's own object before its
    // parent handles it. TRUE: handled (pResult, when given, holds the result).
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Offers the message being handled now to the object of hWndChild.
    static BOOL PASCAL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = NULL);
    // Offers the message this window is handling now (WM_CTLCOLOR*,
    // WM_DRAWITEM, WM_MEASUREITEM, WM_COMPAREITEM, WM_DELETEITEM,
    // WM_xSCROLL, WM_VKEYTOITEM, WM_CHARTOITEM) to the object of the child
    // control it is about. The window's own handler runs first; the base
    // handlers call this, and a window without a handler reflects directly.
    BOOL ReflectCurrentToChild(LRESULT* pResult);
    BOOL SendChildNotifyLastMsg(LRESULT* pResult = NULL);
    // Called after the window's last message (WM_NCDESTROY); the object is
    // detached by then. A self-deleting window deletes itself here. While a
    // message of the window is being dispatched (its WM_NCDESTROY came from
    // inside one of its own handlers) the call waits until the outermost
    // dispatch of the window has returned, so code that runs after
    // WindowProc, OnWndMsg or a handler that destroyed the window may still
    // use the object (not its window: check m_hWnd).
    virtual void PostNcDestroy();

    // Counts as a dispatch of pWnd's window for as long as it lives: a
    // PostNcDestroy due meanwhile runs when the last of these (and of the
    // window's dispatches) ends. Code that must read the object after a
    // call that can destroy its window (a modal loop) holds one.
    // An object deleted some other way meanwhile (delete from one of its
    // handlers) is let go of by its destructor.
    class CDispatchScope
    {
    public:
        explicit CDispatchScope(CWnd* pWnd);
        ~CDispatchScope();

    private:
        CDispatchScope(const CDispatchScope&) = delete;
        CDispatchScope& operator=(const CDispatchScope&) = delete;
        CWnd* m_pWnd;
        CDispatchScope* m_pOuter;
        friend class CWnd;
    };
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Offers pMsg to PreTranslateMessage of the framework objects from the
    // message's window up to its top-level window (or to hWndStop); TRUE when
    // one of them consumed it.
    static BOOL PASCAL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
    // Default processing of the message being handled now.
    LRESULT Default();
    // The message being handled now (with its time and cursor position).
    static const MSG* PASCAL GetCurrentMessage();
    // Whether a dialog that did not move during its initialisation is centred.
    virtual BOOL CheckAutoCenter();
    BOOL IsDialogMessage(LPMSG lpMsg);

    // Modal loop.
    virtual int RunModalLoop(DWORD dwFlags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int nResult);

    // Data exchange between the window's controls and member variables.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);

    // Drawing objects (implemented with the device-context classes).
    CMenu* GetSystemMenu(BOOL bRevert) const;
    CMenu* GetMenu() const;
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* pDC);
    CFont* GetFont() const;
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);

    // Text.
    void SetWindowText(LPCTSTR lpszString);
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const;
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = NULL, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = NULL, UINT nType = MB_OK);

    // Relatives.
    CWnd* GetDlgItem(int nID) const;
    void GetDlgItem(int nID, HWND* phWnd) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    CWnd* GetOwner() const;
    void SetOwner(CWnd* pOwnerWnd);
    CWnd* GetTopLevelParent() const;
    CWnd* GetTopLevelOwner() const;
    CWnd* GetParentOwner() const;
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const;
    CWnd* GetTopWindow() const;
    CWnd* GetLastActivePopup() const;
    CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    CWnd* ChildWindowFromPoint(POINT point) const;
    BOOL IsChild(const CWnd* pWnd) const;
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE,
                                  BOOL bOnlyPerm = FALSE);
    static void PASCAL SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                                BOOL bOnlyPerm);
    static CWnd* PASCAL GetDesktopWindow();
    static CWnd* PASCAL FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName);
    static CWnd* PASCAL WindowFromPoint(POINT point);

    // Placement.
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;  // left and right swap for a right-to-left window
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl);
    void CenterWindow(CWnd* pAlternateOwner = NULL);
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void BringWindowToTop();
    int SetWindowRgn(HRGN hRgn, BOOL bRedraw);
    int GetWindowRgn(HRGN hRgn) const;
    // Insert-after markers for SetWindowPos.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    // State.
    BOOL IsWindow() const { return m_hWnd != NULL && ::IsWindow(m_hWnd); }
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    CWnd* SetFocus();
    static CWnd* PASCAL GetFocus();
    CWnd* SetCapture();
    static CWnd* PASCAL GetCapture();
    static BOOL PASCAL ReleaseCapture();
    CWnd* SetActiveWindow();
    static CWnd* PASCAL GetActiveWindow();
    BOOL SetForegroundWindow();
    static CWnd* PASCAL GetForegroundWindow();
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const;
    BOOL FlashWindow(BOOL bInvert);
    BOOL ShowOwnedPopups(BOOL bShow = TRUE);

    // Timers.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = NULL);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // Painting.
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT lpRectUpdate = NULL, HRGN hrgnUpdate = NULL,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);
    void SetRedraw(BOOL bRedraw = TRUE);
    BOOL LockWindowUpdate();
    void UnlockWindowUpdate();
    void DrawMenuBar();

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL SendNotifyMessage(UINT message, WPARAM wParam, LPARAM lParam) const;

    // Tooltips of the framework: kept minimal; the flag is remembered.
    BOOL EnableToolTips(BOOL bEnable = TRUE);
    static void PASCAL CancelToolTips(BOOL bKeys = FALSE);

    // Bar layout. Every permanent child with an identifier in nIDFirst to
    // nIDLast gets WM_SIZEPARENT and takes its part of the client area (or of
    // lpRectClient); the child nIDLeftOver is then moved to what is left.
    // reposQuery only measures: lpRectParam receives the rectangle left over
    // (or, without bStretch, the size the bars took); reposExtra first shrinks
    // the left-over rectangle by the border widths in lpRectParam.
    enum RepositionFlags
    {
        reposDefault = 0,
        reposQuery = 1,
        reposExtra = 2,
        reposNoPosLeftOver = 0x8000
    };
    void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag = reposDefault,
                        LPRECT lpRectParam = NULL, LPCRECT lpRectClient = NULL, BOOL bStretch = TRUE);

    // OLE controls are not hosted; kept for code that asks.
    IUnknown* GetControlUnknown() { return NULL; }

    // Default handlers of the message map entries (each does the default
    // processing of the message being handled).
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();  // detaches the object and calls PostNcDestroy
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    afx_msg void OnNcRButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcRButtonUp(UINT nHitTest, CPoint point);
    afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnCancelMode();
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcPaint();
    afx_msg BOOL OnNcActivate(BOOL bActive);
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnSysColorChange();
    afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    afx_msg BOOL OnHelpInfo(HELPINFO* lpHelpInfo);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);

    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bTemporary;  // made by FromHandle; freed at idle time
    int m_nDispatchDepth;            // dispatches of this object's window running (and CDispatchScopes)
    BOOL m_bPostNcDestroyPending;    // PostNcDestroy waits for the outermost dispatch
    // Calls PostNcDestroy now, or when the outermost dispatch has returned.
    void CallPostNcDestroy();
    friend void AFXAPI AfxDeleteTempWnds();
    friend LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
};

// The window handle of pWnd, or NULL when pWnd is NULL or has no window.
inline HWND AfxGetSafeHwnd(const CWnd* pWnd)
{
    return pWnd != NULL ? pWnd->m_hWnd : NULL;
}

// Temporary objects made by FromHandle: freed by AfxDeleteTempObjects.
void AFXAPI AfxDeleteTempWnds();

// The modal loop's and the application's message pump and idle test.
BOOL AFXAPI AfxPumpMessage();
BOOL AFXAPI AfxIsIdleMessage(MSG* pMsg);
// The idle test itself: mouse moves to the same place, WM_PAINT and the caret
// blink timer are not reasons to run idle processing again.
BOOL AFXAPI AfxInternalIsIdleMessage(MSG* pMsg);
// Offers pMsg to the thread object's PreTranslateMessage (or, without one, to
// the window objects from pMsg->hwnd up to its top-level window).
BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg);

#include "WndMsgMap.h"
