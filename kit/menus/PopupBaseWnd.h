// CExtPopupBaseWnd: the base of the kit's popup windows (menus, tips).
//
// A popup is a top-level WS_POPUP window that a click never activates. It
// paints itself through the current paint manager (PaintContent), has no
// non-client area and erases nothing, so that the first frame of an
// opening animation still finds the screen under it. The animation's state
// and its steps live here: AnimationPrepare settles the kind,
// AnimationStart sets timer 666, OnAnimationStep advances it and ends it;
// the kind -1 shows the finished picture at the first paint and ends at the
// first tick. Frames of the animated kinds are composed in memory from the
// pictures m_animFrames keeps (PopupAnimation.h); the shadow is a layered
// window below the popup (m_ctrlShadow) or painted into a margin of the
// popup (m_wndShadowMain).
#pragma once
#include "Framework.h"
#include "theme/PmBridge.h"
// [animation frames and shadows]
#include "PopupAnimation.h"
#include "ShadowCtrl.h"
#include "WndShadow.h"
#include <vector>

class CExtPopupBaseWnd : public CWnd, public CExtPmBridge
{
    DECLARE_DYNCREATE(CExtPopupBaseWnd)
public:
    CExtPopupBaseWnd();
    ~CExtPopupBaseWnd() override;

    // Timer identifiers on the popup's own window.
    enum e_timer_ids_t
    {
        ID_TIMER_DELAY_KILL = 664,      // closing a sub-menu whose opener was left
        ID_TIMER_ANIMATION = 666,       // animation step
        ID_TIMER_DELAY_SHOW = 667,      // delayed opening of a sub-menu
        ID_TIMER_SCROLLING = 668,       // scrolling a menu taller than the screen
        ID_TIMER_DELAY_POPUP = 669,     // delayed showing
        ID_TIMER_DELAY_EXPAND = 670,    // hover on the expand button
        ID_TIMER_DELAY_REPAINT = 672,   // delayed repaint
        ID_TIMER_DELAY_REPAINT2 = 673,  // reserved
        ID_TIMER_LAYERED_OUT = 674,     // fade-out of a closing sequence
        ID_TIMER_AUTO_EXPAND = 675      // a collapsed menu expands by itself
    };
    enum
    {
        ID_PERIOD_ANIMATION = 30, // milliseconds between animation steps
        ANIMATION_STEP_PERCENT = 20 // progress of one step of the kinds that run frames
    };

    // --- the popup's own operations, in this order -------------------------
    virtual bool IsLayeredFadeEnabled() const;
    // Right-to-left layout: the resource manager's language direction.
    virtual bool OnQueryLayoutRTL() const;
    virtual CObject* GetCookieObject() const;
    virtual bool IsDefaultCombinedPainting() const;
    virtual bool IsFreeFloating() const;
    virtual void AnimationPrepare();
    virtual void AnimationStart();
    virtual void AnimationQueryKind(int& nKind);
    virtual void AnimationFinished();
    // The finished picture has just reached the screen while the animation
    // still runs (kind -1 at its first paint, the last frame of most kinds),
    // with no self-painted shadow; called once per animation, as the last
    // thing of WM_PAINT. Nothing in the base.
    virtual void OnFinishedPictureShown();
    // Whether the popup paints a shadow of its own into its client area:
    // menu shadows are on and no layered shadow window can be used.
    virtual bool IsKitShadowEnabled() const;
    // Whether a layered shadow window carries the shadow instead.
    virtual bool IsLayeredShadowEnabled() const;
    virtual void PaintAnimationFrame(CDC& dc);
    // Width of the self-painted shadow at the right and the bottom of the
    // client area: the theme's menu shadow size, or 0 without such a shadow.
    virtual int GetShadowSize() const;
    // Paints the finished picture; with bBuffered through an off-screen
    // bitmap copied to dc at the end. Nothing in the base.
    virtual void PaintContent(CDC& dc, bool bBuffered);
    virtual void PostDelayedRepaint();
    // The part of the client area the popup's picture covers.
    virtual CRect GetContentRect() const;
    virtual bool IsWaitCursorMode() const;
    // Whether layered windows are usable on this display. Asked once while
    // the window lives: the answer reads the screen's depth through a screen
    // DC, which is dear, and the layout asks for every row it measures.
    virtual bool IsLayeredShadowSupported() const;

    // Creates the popup's window (hidden) at rcWnd in screen coordinates,
    // owned by hWndParent; the class is registered with the framework once.
    // False when it cannot be made.
    bool CreatePopupWindow(HWND hWndParent, const RECT& rcWnd, DWORD dwExStyleExtra = 0);
    // Destroys the popup's window; true also when there was none.
    BOOL DestroyWindow() override;
    // The name of the popup window class.
    static LPCTSTR stat_GetWndClassName();

    // --- state -------------------------------------------------------------------
    int m_nAnimPercent = 0;
    int m_nAnimPercentOld = 0;
    bool m_bAnimFinished = true;
    // The animation running now has put its finished picture on the screen
    // (as painted before the end, so without the selected row).
    bool m_bFinishedPictureShown = false;
    int m_nSoundOnAnimationFinished = 0;
    HFONT m_hFont = NULL;
    int m_nAnimationType = 0;
    bool m_bPrinting = false;
    void* m_pCookie = NULL;
    bool m_bCookieIsObject = false;

    // [animation frames and shadows] The pixel buffers of the running
    // animation, the layered shadow window and the self-painted shadows.
    CExtPopupAnimation m_animFrames;
    CExtShadowCtrl m_ctrlShadow;
    CExtWndShadow m_wndShadowMain, m_wndShadowOpener;
    // The displayed items for the expansion effect (kind -2); none in the
    // base, whose content is then stretched.
    virtual void OnQueryExpansionItems(std::vector<ANIMATION_ITEM_t>& arrItems) const;
    // The window changed size: shadows and pictures of the old size go.
    void OnPopupSizeChanged();
    SIZE m_sizeLastClient = {0, 0};
    // IsLayeredShadowSupported's answer for the current window (-1: not yet
    // asked); a new window asks again.
    mutable int m_nLayeredShadowSupported = -1;

    // The process clock of the last animation step, shared by all popups.
    static DWORD g_dwLastAnimationStep;

    static const UINT g_nMsgTranslateKeyboardEvent;
    static const UINT g_nMsgTranslateMouseClickEvent;
    static const UINT g_nMsgTranslateMouseMoveEvent;
    static const UINT g_nMsgTranslateMouseWheelEvent;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // One step of the running animation (timer 666).
    virtual void OnAnimationStep();
    // A popup that is not free-floating plays the sound of the event.
    void PlayAnimationSound(int nEvent);
};
