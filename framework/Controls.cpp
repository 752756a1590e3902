/*
 * Wraps the system button, static and tooltip controls. Most methods forward to the control's
 * window with an ANSI window message and convert the reply. The tooltip methods share
 * FillInToolInfo, which builds the TOOLINFOA that names a tool by its window and identifier, so a
 * tool must be addressed with the same pWnd and nIDTool that were given to AddTool. The tooltip
 * methods that talk to the control check m_hWnd first: without a window they do nothing, or return
 * FALSE, 0, -1 or CLR_INVALID.
 */
#include "Controls.h"

// ------------------------------------------------------------------- CButton

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The BS_ bits in dwStyle decide whether the system BUTTON class draws a push button, check
    // box, radio button or group box.
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

UINT CButton::GetState() const
{
    return (UINT)::SendMessageA(m_hWnd, BM_GETSTATE, 0, 0);
}

void CButton::SetState(BOOL bHighlight)
{
    ::SendMessageA(m_hWnd, BM_SETSTATE, (WPARAM)bHighlight, 0);
}

int CButton::GetCheck() const
{
    return (int)::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0);
}

void CButton::SetCheck(int nCheck)
{
    ::SendMessageA(m_hWnd, BM_SETCHECK, (WPARAM)nCheck, 0);
}

UINT CButton::GetButtonStyle() const
{
    // Button-specific BS_ styles live in the low word of the window style, and the mask drops the
    // WS_ bits. For example, WS_CHILD|WS_VISIBLE|BS_AUTOCHECKBOX, which is 0x50000003, gives
    // 0x0003.
    return (UINT)::GetWindowLongPtrA(m_hWnd, GWL_STYLE) & 0xFFFF;
}

void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw)
{
    ::SendMessageA(m_hWnd, BM_SETSTYLE, (WPARAM)nStyle, (LPARAM)bRedraw);
}

HICON CButton::SetIcon(HICON hIcon)
{
    // BM_SETIMAGE takes the image type in wParam and returns the image that was previously set, or
    // NULL if there was none.
    return (HICON)::SendMessageA(m_hWnd, BM_SETIMAGE, IMAGE_ICON, (LPARAM)hIcon);
}

HICON CButton::GetIcon() const
{
    return (HICON)::SendMessageA(m_hWnd, BM_GETIMAGE, IMAGE_ICON, 0);
}

HBITMAP CButton::SetBitmap(HBITMAP hBitmap)
{
    return (HBITMAP)::SendMessageA(m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap);
}

HBITMAP CButton::GetBitmap() const
{
    return (HBITMAP)::SendMessageA(m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0);
}

// This does nothing here. It is reached through OnChildNotify when the parent reflects
// WM_DRAWITEM, and an owner-drawn subclass overrides it to paint.
void CButton::DrawItem(LPDRAWITEMSTRUCT)
{
}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Only a WM_DRAWITEM that carries a DRAWITEMSTRUCT is handled here. Every other message, and a
    // WM_DRAWITEM with an lParam of 0, goes to CWnd's handling.
    if (message != WM_DRAWITEM || lParam == 0)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    // Sets the result to TRUE, which reports to the parent that the item was drawn. A NULL pResult
    // is skipped.
    if (pResult != NULL)
        *pResult = TRUE;
    return TRUE;
}

// ------------------------------------------------------------------- CStatic

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

HICON CStatic::SetIcon(HICON hIcon)
{
    // STM_SETICON carries the icon in wParam, while STM_SETIMAGE below carries the image type in
    // wParam and the handle in lParam.
    return (HICON)::SendMessageA(m_hWnd, STM_SETICON, (WPARAM)hIcon, 0);
}

HICON CStatic::GetIcon() const
{
    return (HICON)::SendMessageA(m_hWnd, STM_GETICON, 0, 0);
}

HBITMAP CStatic::SetBitmap(HBITMAP hBitmap)
{
    return (HBITMAP)::SendMessageA(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap);
}

HBITMAP CStatic::GetBitmap() const
{
    return (HBITMAP)::SendMessageA(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0);
}

// -------------------------------------------------------------- CToolTipCtrl

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace
{
// The TOOLINFO size that every version of the common controls accepts
// (without the reserved member of version 6).
const UINT TOOLINFO_SIZE = TTTOOLINFOA_V2_SIZE;

// A string resource as a CString (empty when missing).
CString stat_LoadText(UINT nIDText)
{
    CString str;
    str.LoadString(nIDText);
    return str;
}
} // namespace

CToolTipCtrl::~CToolTipCtrl()
{
    DestroyWindow();
}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    // Same as CreateEx with no extended styles.
    return CreateEx(pParentWnd, dwStyle, 0);
}

BOOL CToolTipCtrl::CreateEx(CWnd* pParentWnd, DWORD dwStyle, DWORD dwStyleEx)
{
    // This registers the common-control bar classes, which include the tooltip class, so it must
    // run before the window is created.
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);
    // WS_POPUP is always added to the caller's styles. The parent's handle is passed as the parent
    // of the popup.
    if (!CWnd::CreateEx(dwStyleEx, TOOLTIPS_CLASSA, NULL, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, pParentWnd->GetSafeHwnd(), NULL, NULL))
        return FALSE;
    SetOwner(pParentWnd);
    return TRUE;
}

void CToolTipCtrl::FillInToolInfo(TOOLINFOA& ti, CWnd* pWnd, UINT_PTR nIDTool) const
{
    ::ZeroMemory(&ti, sizeof(ti));
    // cbSize is the version 2 size and the rest of the structure is zeroed, so unused flags, rect
    // and text fields start empty.
    ti.cbSize = TOOLINFO_SIZE;
    HWND hWnd = pWnd->GetSafeHwnd();
    // An nIDTool of 0 makes the window itself the tool, keyed by its HWND under its parent. For
    // example, a button with nIDTool 0 gives hwnd = the button's parent, uId = the button's HWND.
    // With nIDTool 5 it gives hwnd = the button and uId = 5.
    if (nIDTool == 0)
    {
        // The window itself is the tool; its parent gets the notifications.
        ti.hwnd = ::GetParent(hWnd);
        ti.uFlags = TTF_IDISHWND;
        ti.uId = (UINT_PTR)hWnd;
    }
    else
    {
        ti.hwnd = hWnd;
        ti.uId = nIDTool;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    if (m_hWnd == NULL || pWnd->GetSafeHwnd() == NULL)
        return FALSE;
    TOOLINFOA ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // Without lpRectTool, the zeroed rectangle from FillInToolInfo is sent.
    if (lpRectTool != NULL)
        ti.rect = *lpRectTool;
    ti.lpszText = const_cast<LPSTR>(lpszText);
    return (BOOL)::SendMessageA(m_hWnd, TTM_ADDTOOLA, 0, (LPARAM)&ti);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    // str stays alive until AddTool returns, so the pointer taken from it is valid for the whole
    // call.
    CString str = stat_LoadText(nIDText);
    return AddTool(pWnd, (LPCTSTR)str, lpRectTool, nIDTool);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    if (m_hWnd == NULL)
        return;
    TOOLINFOA ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ::SendMessageA(m_hWnd, TTM_DELTOOLA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    if (m_hWnd == NULL)
        return;
    TOOLINFOA ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.lpszText = const_cast<LPSTR>(lpszText);
    ::SendMessageA(m_hWnd, TTM_UPDATETIPTEXTA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool)
{
    CString str = stat_LoadText(nIDText);
    UpdateTipText((LPCTSTR)str, pWnd, nIDTool);
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    if (m_hWnd == NULL || lpRect == NULL)
        return;
    TOOLINFOA ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.rect = *lpRect;
    ::SendMessageA(m_hWnd, TTM_NEWTOOLRECTA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const
{
    str.Empty();
    if (m_hWnd == NULL)
        return;
    // TTM_GETTEXT has no buffer size (before version 6): give it the most a
    // tool text can hold.
    char szText[1024] = {0};
    TOOLINFOA ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // The control writes the tool text into szText through this pointer.
    ti.lpszText = szText;
    ::SendMessageA(m_hWnd, TTM_GETTEXTA, (WPARAM)(sizeof(szText) / sizeof(szText[0])), (LPARAM)&ti);
    // Forces a terminator in case the control filled the whole buffer.
    szText[sizeof(szText) - 1] = '\0';
    // The tool's text is not copied when it is supplied by callback or is absent, so str stays
    // empty.
    if (ti.lpszText != NULL && ti.lpszText != LPSTR_TEXTCALLBACKA)
        str = szText;
}

BOOL CToolTipCtrl::GetToolInfo(CToolInfo& toolInfo, CWnd* pWnd, UINT_PTR nIDTool) const
{
    if (m_hWnd == NULL)
        return FALSE;
    FillInToolInfo(toolInfo, pWnd, nIDTool);
    // The control writes the text into CToolInfo's own szText buffer, so the result does not point
    // into memory owned by the control.
    toolInfo.szText[0] = '\0';
    toolInfo.lpszText = toolInfo.szText;
    BOOL bResult = (BOOL)::SendMessageA(m_hWnd, TTM_GETTOOLINFOA, 0, (LPARAM)static_cast<TOOLINFOA*>(&toolInfo));
    // Forces a terminator in case the copied text filled szText.
    toolInfo.szText[sizeof(toolInfo.szText) - 1] = '\0';
    return bResult;
}

void CToolTipCtrl::SetToolInfo(LPTOOLINFOA lpToolInfo)
{
    if (m_hWnd != NULL && lpToolInfo != NULL)
        ::SendMessageA(m_hWnd, TTM_SETTOOLINFOA, 0, (LPARAM)lpToolInfo);
}

BOOL CToolTipCtrl::HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFOA lpToolInfo) const
{
    if (m_hWnd == NULL || pWnd->GetSafeHwnd() == NULL)
        return FALSE;
    TTHITTESTINFOA hti;
    ::ZeroMemory(&hti, sizeof(hti));
    hti.ti.cbSize = TOOLINFO_SIZE;
    hti.hwnd = pWnd->GetSafeHwnd();
    hti.pt = pt;
    // TTM_HITTESTA returns nonzero only when a tool of pWnd lies under pt. In that case it fills
    // hti.ti, and the copy below uses that.
    if (!::SendMessageA(m_hWnd, TTM_HITTESTA, 0, (LPARAM)&hti))
        return FALSE;
    if (lpToolInfo != NULL)
        *lpToolInfo = hti.ti;
    return TRUE;
}

int CToolTipCtrl::GetToolCount() const
{
    return m_hWnd != NULL ? (int)::SendMessageA(m_hWnd, TTM_GETTOOLCOUNT, 0, 0) : 0;
}

void CToolTipCtrl::Activate(BOOL bActivate)
{
    if (m_hWnd != NULL)
        ::SendMessageA(m_hWnd, TTM_ACTIVATE, (WPARAM)bActivate, 0);
}

void CToolTipCtrl::RelayEvent(LPMSG lpMsg)
{
    if (m_hWnd != NULL && lpMsg != NULL)
        ::SendMessageA(m_hWnd, TTM_RELAYEVENT, 0, (LPARAM)lpMsg);
}

void CToolTipCtrl::Pop()
{
    if (m_hWnd != NULL)
        ::SendMessageA(m_hWnd, TTM_POP, 0, 0);
}

void CToolTipCtrl::Update()
{
    if (m_hWnd != NULL)
        ::SendMessageA(m_hWnd, TTM_UPDATE, 0, 0);
}

void CToolTipCtrl::SetDelayTime(UINT nDelay)
{
    // TTDT_AUTOMATIC derives all of the tooltip's delays from this one value.
    if (m_hWnd != NULL)
        ::SendMessageA(m_hWnd, TTM_SETDELAYTIME, TTDT_AUTOMATIC, (LPARAM)nDelay);
}

void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime)
{
    // The time travels in the low word of lParam, so it is limited to 16 bits.
    if (m_hWnd != NULL)
        ::SendMessageA(m_hWnd, TTM_SETDELAYTIME, dwDuration, MAKELPARAM(iTime, 0));
}

int CToolTipCtrl::GetDelayTime(DWORD dwDuration) const
{
    return m_hWnd != NULL ? (int)::SendMessageA(m_hWnd, TTM_GETDELAYTIME, dwDuration, 0) : 0;
}

int CToolTipCtrl::SetMaxTipWidth(int iWidth)
{
    // -1 reports that there is no window. Otherwise the previous maximum width is returned.
    return m_hWnd != NULL ? (int)::SendMessageA(m_hWnd, TTM_SETMAXTIPWIDTH, 0, (LPARAM)iWidth) : -1;
}

int CToolTipCtrl::GetMaxTipWidth() const
{
    return m_hWnd != NULL ? (int)::SendMessageA(m_hWnd, TTM_GETMAXTIPWIDTH, 0, 0) : -1;
}

void CToolTipCtrl::SetTipBkColor(COLORREF clr)
{
    if (m_hWnd != NULL)
        ::SendMessageA(m_hWnd, TTM_SETTIPBKCOLOR, (WPARAM)clr, 0);
}

COLORREF CToolTipCtrl::GetTipBkColor() const
{
    return m_hWnd != NULL ? (COLORREF)::SendMessageA(m_hWnd, TTM_GETTIPBKCOLOR, 0, 0) : CLR_INVALID;
}

void CToolTipCtrl::SetTipTextColor(COLORREF clr)
{
    if (m_hWnd != NULL)
        ::SendMessageA(m_hWnd, TTM_SETTIPTEXTCOLOR, (WPARAM)clr, 0);
}

COLORREF CToolTipCtrl::GetTipTextColor() const
{
    return m_hWnd != NULL ? (COLORREF)::SendMessageA(m_hWnd, TTM_GETTIPTEXTCOLOR, 0, 0) : CLR_INVALID;
}
