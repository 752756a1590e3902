// CExtPopupMenuTipWnd: the kit's shared screen-tip window.
//
// One tip window serves the whole process (GetShared); it is made on first
// use and reused for every tip. A control hands it a text, a tip kind and a
// screen rectangle (the button, the tab item) for an owner window; the tip
// appears after a short delay below that rectangle (above it, or shifted
// sideways, where the work area leaves no room), and hides again when the
// cursor leaves the rectangle, when the owner goes away or is hidden, when a
// kit popup menu opens (unless the owner is that menu, showing the tip of one
// of its items), after it has been shown for a while, or on HideTip.
//
// The window has no owner of its own, so the death of a control never
// destroys it behind the shared object's back; the object only remembers the
// owner's handle and checks it with IsWindow.
//
// Painting goes through the current paint manager's screen-tip operations:
// its own shadow in the strip right of and below the tip, then the
// background (the info colours and a dark outline unless the theme paints
// it), then the text with the tip font and colour, lines broken at line
// breaks only.
#pragma once
#include "PopupBaseWnd.h"

class CExtPopupMenuTipWnd : public CExtPopupBaseWnd
{
    DECLARE_DYNCREATE(CExtPopupMenuTipWnd)
public:
    // The tip kind is kept for the controls that ask for one; every kind
    // is painted as the plain rectangular tip without icon.
    enum e_tip_kind_t
    {
        __ETS_NONE = 0,
        __ETS_RECTANGLE = 4
    };
    // Timing, in milliseconds.
    enum e_tip_timing_t
    {
        TIP_DELAY_SHOW = 500,     // from ShowTip to the tip on screen
        TIP_DELAY_AUTO_HIDE = 5000, // how long a shown tip stays at most
        TIP_PERIOD_WATCH = 100    // checks of the cursor and the owner
    };
    // Gap between the rectangle and the tip.
    enum
    {
        TIP_GAP = 2
    };

    CExtPopupMenuTipWnd();
    ~CExtPopupMenuTipWnd() override;

    // The process's tip window object (made on first use; its window is
    // made at the first ShowTip).
    static CExtPopupMenuTipWnd& GetShared();
    // Hides the shared tip if it was ever made (cheap when it was not); with
    // hWndOwner only when the tip is shown for that window.
    static void HideShared(HWND hWndOwner = NULL);

    void SetText(LPCTSTR lpszText);
    const CString& GetText() const { return m_sText; }
    void SetTipKind(int nKind) { m_nTipKind = nKind; }
    int GetTipKind() const { return m_nTipKind; }

    // Shows the current text for hWndOwner against rcExcludeScreen after
    // the show delay. Asking again for the same owner, text and rectangle
    // while the tip is waiting or shown changes nothing (controls ask on
    // every mouse move). False for an owner that is not a window, an empty
    // text or rectangle, or when the window cannot be made.
    bool Show(HWND hWndOwner, const RECT& rcExcludeScreen);
    // SetText, then Show.
    bool ShowTip(HWND hWndOwner, LPCTSTR lpszText, const RECT& rcExcludeScreen);
    // Hides the tip and forgets the request; safe at any time.
    void HideTip();

    // A request is waiting for its delay or the tip is on screen.
    bool IsTipPending() const { return m_hWndOwner != NULL; }
    bool IsTipShown() const;
    HWND GetOwnerHwnd() const { return m_hWndOwner; }

    // Size of the tip window for a text, its own shadow included.
    CSize CalcTipSize(CDC& dc, LPCTSTR lpszText);
    // Where a tip of size stands against rcExclude inside rcArea: below the
    // rectangle with their left edges aligned; above it when it does not fit
    // below (the side with more room when it fits neither way); shifted left
    // or right into the area. Pure.
    static CRect stat_CalcTipRect(const SIZE& size, const RECT& rcExclude, const RECT& rcArea);

    // The tip's own margins around the text, its border included.
    RECT m_rcTextMargins;
    // The delays in use (TIP_DELAY_SHOW and TIP_DELAY_AUTO_HIDE at first).
    UINT m_nDelayShow = TIP_DELAY_SHOW;
    UINT m_nDelayAutoHide = TIP_DELAY_AUTO_HIDE;

    // --- the popup's operations ----------------------------------------------
    bool IsKitShadowEnabled() const override;
    bool IsLayeredShadowEnabled() const override;
    int GetShadowSize() const override;
    CRect GetContentRect() const override;
    void PaintContent(CDC& dc, bool bBuffered) override;

protected:
    enum e_tip_timer_ids_t
    {
        ID_TIMER_TIP_SHOW = 401,
        ID_TIMER_TIP_WATCH = 402,
        ID_TIMER_TIP_AUTO_HIDE = 403
    };
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The delay has passed: place the window and show it.
    void ShowNow();
    // Whether the request still holds: owner alive and visible, cursor in
    // the rectangle, no menu open.
    bool IsRequestValid() const;
    void PaintTipInto(CDC& dc, const CRect& rcTip);

    CString m_sText;
    int m_nTipKind = __ETS_RECTANGLE;
    HWND m_hWndOwner = NULL;
    CRect m_rcExclude = CRect(0, 0, 0, 0);
};
