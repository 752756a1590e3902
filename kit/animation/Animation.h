// Cross-fading a control from one look to the next.
//
// An animation site is a window that shows animations; each animated area in
// it is an animation client. Around a change of its look the control takes
// two frames through its client: a start capture before the change keeps the
// old picture (and stops a fade still running), an end capture after the
// change keeps the new picture and starts the fade. While it runs, the site's
// timer advances the client one step a tick and the control offers every
// paint to PaintFrame, which draws the old picture with the new one blended
// over it.
//
// The theme decides per event how many steps a fade has and how long a step
// lasts (CExtPaintManager::GetAnimationParameters); with no steps nothing is
// captured and every change is drawn at once. Clients whose step times are
// equal share one window timer of the site.
//
//     class CMyControl : public CWnd, public CExtAnimationSingleton { ... };
//     CaptureStateFrame(true, nEvent);   // before the change
//     ...change the state...
//     CaptureStateFrame(false, nEvent);  // after it: the fade starts
//     // WM_PAINT: if (!PaintFrame(dc)) paint normally
//     // WM_TIMER: offered to OnHookedMessage first
#pragma once
#include "Framework.h"
#include "hooks/HookSink.h"
#include "theme/Bitmap.h"
#include "theme/PmBridge.h"

class CExtAnimationSite;
class CExtAnimationParameters;

class CExtAnimationClient
{
public:
    // Registers with pSite when one is given.
    CExtAnimationClient(CExtAnimationSite* pSite = NULL, bool bEnabled = true, bool bNonClient = false,
                        int nDefaultSteps = 0, int nDefaultStepTime = 0, const RECT* prcClient = NULL);
    // Unregisters from the site (stopping a running fade).
    virtual ~CExtAnimationClient();

    virtual void Lock();
    virtual void Unlock();
    // Not enabled, or locked.
    virtual bool IsSuppressed() const;
    virtual CExtAnimationSite* GetSite() const;
    // Leaves the old site and registers with the new one (NULL: none).
    virtual void SetSite(CExtAnimationSite* pSite);
    // The end frame when bEnd, else the start frame.
    virtual CExtBitmap& GetFrame(bool bEnd);
    virtual bool AreFramesEmpty() const;
    // Empties both frames and rewinds to step 0.
    virtual void ClearFrames();
    virtual int GetStep() const;
    virtual void SetStep(int nStep);
    virtual int GetDefaultSteps() const;
    virtual void SetDefaultSteps(int nSteps);
    virtual int GetDefaultStepTime() const;
    virtual void SetDefaultStepTime(int nStepTime);
    virtual bool IsNonClient() const;
    virtual void SetNonClient(bool bNonClient);
    virtual bool IsEnabled() const;
    virtual void SetEnabled(bool bEnabled);
    // Registered, enabled, with frames and a rectangle, the event has steps
    // and the current step is below their count.
    virtual bool IsAnimating(int nEvent) const;
    virtual const RECT& GetRect() const;
    virtual void SetRect(const RECT& rc);
    // Moves the end frame to the start frame, copies rc of pDC into the end
    // frame (32 bits per pixel), stores rc and rewinds to step 0.
    virtual void CaptureFrame(CDC* pDC, const RECT& rc, bool bStart, int nEvent);
    // Called on the off-screen DC before a capture: the control draws itself
    // there. Nothing by default.
    virtual void OnBeforeCapture(CDC* pDC, const RECT& rc, bool bStart, int nEvent);
    virtual void OnFrameCaptured(CExtBitmap& bmp);
    // Invalidates the client's rectangle in the site window.
    virtual void InvalidateRect();
    // Draws the current frame of a running fade and answers true; false when
    // the control is to paint itself normally.
    virtual bool PaintFrame(CDC& dc);
    virtual void OnStarted(int nEvent);
    virtual void OnStopped(int nEvent);
    // The theme's step count and step time for the event, or the client's
    // defaults when the theme gives no parameters.
    virtual int GetSteps(int nEvent) const;
    virtual int GetStepTime(int nEvent) const;
    virtual const CExtAnimationParameters* GetParameters(int nEvent) const;
    virtual int GetEvent() const;
    virtual void SetEvent(int nEvent);

    // The capture around a change of look: does nothing (false) unless the
    // client is registered, enabled and the event has steps. Draws the
    // control off screen through OnBeforeCapture and CaptureFrame; a start
    // capture stops a running fade, an end capture starts one.
    bool CaptureStateFrame(bool bStart, int nEvent);
    // The blend of the end frame over the start frame at the current step:
    // (step + 1) / steps of full opacity, at most 255.
    BYTE GetFrameAlpha() const;

    CExtAnimationClient(const CExtAnimationClient&) = delete;
    CExtAnimationClient& operator=(const CExtAnimationClient&) = delete;

protected:
    friend class CExtAnimationSite;
    CExtAnimationSite* m_pSite;
    CExtBitmap m_bmpStart, m_bmpEnd;
    int m_nStep;
    int m_nDefaultSteps, m_nDefaultStepTime;
    bool m_bEnabled : 1;
    bool m_bNonClient : 1;
    RECT m_rcClient;
    int m_nLock;
    int m_nEvent;
};

class CExtAnimationSite : public CExtPmBridge
{
public:
    // The sink that lets a site see the messages of a window it does not
    // own: WM_TIMER of the site's timers goes to the site.
    class AnimationHookSink : public CExtHookSink
    {
    public:
        explicit AnimationHookSink(CExtAnimationSite* pSite);
        bool InterceptMessage(LRESULT& lResult, HWND hWnd, UINT message, WPARAM& wParam, LPARAM& lParam) override;

    private:
        CExtAnimationSite* m_pSite;
    };

    explicit CExtAnimationSite(bool bEnabled = true);
    // Stops and removes every client (without deleting them), detaches the
    // hook sink and leaves the paint-manager holder.
    ~CExtAnimationSite() override;

    HWND PmBridge_GetHWND() override;
    // Stops every client and empties its frames; a change of this site's
    // own theme redraws the site window.
    void PmBridge_OnPaintManagerChanged(CExtPaintManager* pGlobalPM) override;

    virtual bool IsEnabled() const;
    virtual void SetEnabled(bool bEnabled);
    // Enabled and a site window exists.
    virtual bool IsActive();
    virtual INT_PTR GetClientCount() const;
    virtual CExtAnimationClient* GetClient(INT_PTR nIndex) const;
    // Refused for NULL, a bad index and a client that is registered here or
    // elsewhere already. nIndex -1 appends.
    virtual bool InsertClient(INT_PTR nIndex, CExtAnimationClient* pClient);
    virtual INT_PTR FindClient(const CExtAnimationClient* pClient) const;
    // Removes nCount clients (-1: all) from nIndex on, each stopped first;
    // deletes them when bDelete.
    virtual void RemoveClients(INT_PTR nIndex = 0, INT_PTR nCount = -1, bool bDelete = false);
    virtual HWND GetSiteWindow() const = 0;
    virtual UINT GetFirstTimerId() const;
    virtual UINT GetLastTimerId() const;
    // Starts the client's fade on the timer of its step time; false without
    // a site window or a free timer id.
    virtual bool StartClient(CExtAnimationClient* pClient, int nEvent);
    virtual void StopClient(CExtAnimationClient* pClient);
    // WM_TIMER of a timer of this site: OnTimer, answered 0 and taken.
    virtual bool OnHookedMessage(LRESULT& lResult, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    virtual void OnTimer(UINT nTimerId);
    virtual void OnSiteWindowDestroy();
    virtual void OnSiteWindowNcDestroy();
    virtual bool HookSiteWindow(bool bFirst = false);
    virtual void UnhookSiteWindow();
    // StartClient for a client registered here while the site is active.
    virtual bool StartClientFor(CExtAnimationClient* pClient, int nEvent);
    // Dispatches the waiting WM_TIMER and mouse messages of the site window.
    virtual void PumpPending();
    virtual void OnTimerReleased(UINT nTimerId);

    bool IsClientRunning(const CExtAnimationClient* pClient) const;
    // The timer id the client runs on, 0 when it does not run.
    UINT GetClientTimerId(const CExtAnimationClient* pClient) const;
    // The timer id used for a step time, 0 when there is none.
    UINT GetTimerIdForStepTime(UINT nStepTime) const;

    // The most clients repainted in one tick; the others are stopped.
    enum
    {
        MAX_REPAINTS_PER_TICK = 11
    };

protected:
    friend class CExtAnimationClient;
    // Takes a client out without calling any virtual function (used while
    // objects are being destroyed).
    void DetachClient(CExtAnimationClient* pClient);
    // Forgets a running client; kills its timer when nobody else uses it and
    // answers the released id (0 when the timer stays).
    UINT ForgetRunning(CExtAnimationClient* pClient);
    // Whether a running client of this site uses the timer.
    bool UsesTimerId(UINT nTimerId) const;

    CTypedPtrArray<CPtrArray, CExtAnimationClient*> m_arrClients;
    CTypedPtrMap<CMapPtrToWord, CExtAnimationClient*, WORD> m_mapRunning;
    CMap<UINT, UINT, WORD, WORD> m_mapTimers; // step time to timer id
    HWND m_hWndTimers;                         // the window the timers run on
    bool m_bEnabled : 1;
    AnimationHookSink m_hookSink;
    HWND m_hWndHooked;
};

// A site with exactly one client: itself. A control that animates as a
// whole derives from it.
class CExtAnimationSingleton : public CExtAnimationSite, public CExtAnimationClient
{
public:
    CExtAnimationSingleton(bool bSiteEnabled, bool bNonClient, int nDefaultSteps, int nDefaultStepTime,
                           const RECT* prcClient);
    ~CExtAnimationSingleton() override;
};
