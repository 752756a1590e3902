// CWnd: the default message handlers. Each does the default processing of the
// message being handled, so that a derived handler can call its base.
#include "Wnd.h"

void CWnd::OnPaint()
{
    // Default replays the message held in the thread state through DefWindowProc, so it ignores
    // the arguments a derived handler passes to its base. Changing them before calling the base
    // has no effect on the default processing, and every handler in this file works this way.
    Default();
}

HCURSOR CWnd::OnQueryDragIcon()
{
    return (HCURSOR)Default();
}

void CWnd::OnSysCommand(UINT, LPARAM)
{
    Default();
}

int CWnd::OnCreate(LPCREATESTRUCT)
{
    // A result of -1 from WM_CREATE makes the creation fail, so the earlier procedure's answer is
    // passed on unchanged.
    return (int)Default();
}

BOOL CWnd::OnNcCreate(LPCREATESTRUCT)
{
    // A FALSE result of WM_NCCREATE ends the creation, so the earlier procedure's answer is
    // returned as is.
    return (BOOL)Default();
}

void CWnd::OnDestroy()
{
    Default();
}

void CWnd::OnClose()
{
    // When the earlier procedure is the system's DefWindowProc, the default handling of WM_CLOSE
    // destroys the window. Code that runs after calling this base must check m_hWnd before using
    // the window.
    Default();
}

void CWnd::OnSize(UINT, int, int)
{
    Default();
}

void CWnd::OnMove(int, int)
{
    Default();
}

void CWnd::OnTimer(UINT_PTR)
{
    Default();
}

BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return (BOOL)Default();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT)
{
    // The control's own object answers first (a reflected handler).
    LRESULT lResult = 0;
    // Reflection happens only here, in the base handler. A derived OnCtlColor that returns without
    // calling its base keeps the control's reflected handler from seeing the message. If the child
    // answers, its lResult is the brush.
    if (ReflectCurrentToChild(&lResult))
        return (HBRUSH)lResult;
    // The control's object did not handle the message, so the earlier procedure chooses the brush.
    return (HBRUSH)Default();
}

void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnMButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnMButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}

BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    return (BOOL)Default();
}

void CWnd::OnNcLButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnNcLButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnNcLButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnNcRButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnNcRButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnNcMouseMove(UINT, CPoint)
{
    Default();
}

void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnSysKeyDown(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnSysKeyUp(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnSysChar(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnSetFocus(CWnd*)
{
    Default();
}

void CWnd::OnKillFocus(CWnd*)
{
    Default();
}

void CWnd::OnCaptureChanged(CWnd*)
{
    Default();
}

void CWnd::OnCancelMode()
{
    Default();
}

void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}

void CWnd::OnWindowPosChanging(WINDOWPOS*)
{
    Default();
}

void CWnd::OnWindowPosChanged(WINDOWPOS*)
{
    Default();
}

void CWnd::OnGetMinMaxInfo(MINMAXINFO*)
{
    Default();
}

void CWnd::OnContextMenu(CWnd*, CPoint)
{
    Default();
}

BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    return (BOOL)Default();
}

LRESULT CWnd::OnNcHitTest(CPoint)
{
    return (LRESULT)Default();
}

void CWnd::OnNcPaint()
{
    Default();
}

BOOL CWnd::OnNcActivate(BOOL)
{
    return (BOOL)Default();
}

void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*)
{
    Default();
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT)
{
    // The handler returns void, so no result slot is needed. Once the child's own object has drawn
    // the item, the default processing is skipped.
    if (ReflectCurrentToChild(NULL))
        return;
    Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT)
{
    // The item size goes back in the MEASUREITEMSTRUCT itself, so the reflected handler needs no
    // result slot. When it handles the message, the default processing does not run.
    if (ReflectCurrentToChild(NULL))
        return;
    Default();
}

void CWnd::OnActivate(UINT, CWnd*, BOOL)
{
    Default();
}

void CWnd::OnActivateApp(BOOL, DWORD)
{
    Default();
}

int CWnd::OnMouseActivate(CWnd*, UINT, UINT)
{
    return (int)Default();
}

UINT CWnd::OnGetDlgCode()
{
    return (UINT)Default();
}

void CWnd::OnEnable(BOOL)
{
    Default();
}

void CWnd::OnSysColorChange()
{
    Default();
}

void CWnd::OnSettingChange(UINT, LPCTSTR)
{
    Default();
}

BOOL CWnd::OnHelpInfo(HELPINFO*)
{
    return (BOOL)Default();
}

void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL)
{
    Default();
}
