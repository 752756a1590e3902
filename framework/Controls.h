// Wrappers of standard controls: CButton, CStatic and CToolTipCtrl.
#pragma once
#include "FrameworkBase.h"
#include "Geometry.h"
#include "CString.h"
#include "Wnd.h"

class CButton : public CWnd
{
    DECLARE_DYNAMIC(CButton)
public:
    CButton() {}

    // A "BUTTON" child window (WS_CHILD is added).
    virtual BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // BST_CHECKED, BST_PUSHED, BST_FOCUS ... (BM_GETSTATE).
    UINT GetState() const;
    // Shows the button pushed (TRUE) or released.
    void SetState(BOOL bHighlight);
    int GetCheck() const;
    void SetCheck(int nCheck);
    // The BS_* style bits (the low word of the window style).
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);

    // Images of BS_ICON and BS_BITMAP buttons; each answers the previous one.
    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const;
    HBITMAP SetBitmap(HBITMAP hBitmap);
    HBITMAP GetBitmap() const;

    // Paints a BS_OWNERDRAW button: the parent's WM_DRAWITEM is handed to the
    // button object. Draws nothing by default.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CStatic : public CWnd
{
    DECLARE_DYNAMIC(CStatic)
public:
    CStatic() {}

    // A "STATIC" child window (WS_CHILD is added).
    virtual BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);

    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const;
    HBITMAP SetBitmap(HBITMAP hBitmap);
    HBITMAP GetBitmap() const;
};

// TOOLINFO with room for the tool's text (GetToolInfo fills both).
class CToolInfo : public TOOLINFOA
{
public:
    char szText[256];
};

// The common controls' tooltip window. A tool is either a window (nIDTool 0:
// the tool is pWnd itself, identified by its handle) or a rectangle of pWnd
// with an identifier of its own (nIDTool not 0). The tooltip's owner must
// pass the mouse messages of its tools through RelayEvent.
class CToolTipCtrl : public CWnd
{
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl() {}
    ~CToolTipCtrl() override;

    // A tooltip window owned by pParentWnd (WS_POPUP is added).
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwStyle = 0, DWORD dwStyleEx = 0);

    // lpszText may be LPSTR_TEXTCALLBACK: the owner is asked for the text
    // (TTN_GETDISPINFO) each time the tip shows. nIDText: a string resource.
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = NULL, UINT_PTR nIDTool = 0);
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = NULL, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    BOOL GetToolInfo(CToolInfo& toolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    void SetToolInfo(LPTOOLINFOA lpToolInfo);
    BOOL HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFOA lpToolInfo) const;
    int GetToolCount() const;

    void Activate(BOOL bActivate);
    void RelayEvent(LPMSG lpMsg);
    // Hides the tip now.
    void Pop();
    void Update();

    // Sets the initial delay and derives the others from it (TTDT_AUTOMATIC).
    void SetDelayTime(UINT nDelay);
    // One delay: TTDT_AUTOPOP, TTDT_INITIAL or TTDT_RESHOW, in milliseconds.
    void SetDelayTime(DWORD dwDuration, int iTime);
    int GetDelayTime(DWORD dwDuration) const;
    // Width in pixels at which tips wrap (-1: no limit); answers the previous.
    int SetMaxTipWidth(int iWidth);
    int GetMaxTipWidth() const;
    void SetTipBkColor(COLORREF clr);
    COLORREF GetTipBkColor() const;
    void SetTipTextColor(COLORREF clr);
    COLORREF GetTipTextColor() const;

protected:
    void FillInToolInfo(TOOLINFOA& ti, CWnd* pWnd, UINT_PTR nIDTool) const;
};
