// CExtNcFrameImpl and CExtNCW: the non-client frame layer.
//
// CExtNCW<TBase> joins a window class with the frame engine
// CExtNcFrameImpl, which would let the current theme draw the window's
// caption, frame and caption buttons itself. The engine is active only while
// the current paint manager says it can draw a frame for the window
// (IsNcFrameSupported); no theme of this kit does, so the layer keeps the
// system's frame, answers its two registered messages and does its
// bookkeeping, and every other message reaches the window class unchanged.
#pragma once
#include "Framework.h"
#include "commands/CmdIcon.h"
#include "theme/PaintManager.h"
#include "theme/PaintManagerHolder.h"
#include "theme/PmBridge.h"

class CExtNcFrameImpl
{
public:
    // Implemented by windows of the kit that cooperate with a frame engine;
    // the engine remembers the one given with g_nMsgFindExtNcFrameImpl.
    class IExtNcFrameImplBridge
    {
    public:
        virtual ~IExtNcFrameImplBridge() {}
        virtual HWND NcFrameImplBridge_GetSafeHwnd() const = 0;
    };

    // The engine's paint-manager bridge: a theme change re-applies the frame
    // (later, when an installation is in progress) and refreshes the window.
    class CExtPmBridgeNC : public CExtPmBridge
    {
    public:
        explicit CExtPmBridgeNC(CExtNcFrameImpl* pImpl) : m_pImpl(pImpl) {}
        HWND PmBridge_GetHWND() override;
        void PmBridge_OnPaintManagerChanged(CExtPaintManager* pGlobalPM) override;

    private:
        CExtNcFrameImpl* m_pImpl;
    };

    // Bits of m_nNcFlags.
    enum e_nc_flags_t : DWORD
    {
        NCF_FRAME_ALLOWED = 0x01,  // the skinned frame may be used
        NCF_CAPTION_ALLOWED = 0x02,
        NCF_CAPTION_ICON = 0x04,
        NCF_CAPTION_TEXT = 0x08,
        NCF_TRACKING = 0x10,
        NCF_HOVERING = 0x20
    };
    enum
    {
        NC_METRICS_COUNT = 10
    };

    // "CExtNcFrameImpl::g_nMsgFindExtNcFrameImpl": wParam points to a
    // CExtNcFrameImpl* that receives the engine; lParam is the companion
    // (an IExtNcFrameImplBridge*, or NULL).
    static const UINT g_nMsgFindExtNcFrameImpl;

    CExtNcFrameImpl();
    virtual ~CExtNcFrameImpl();
    CExtNcFrameImpl(const CExtNcFrameImpl&) = delete;
    CExtNcFrameImpl& operator=(const CExtNcFrameImpl&) = delete;

    // The window the engine serves.
    virtual HWND NcFrameImpl_GetSafeHwnd() const = 0;
    // Puts the window's tracking limits into *pMMI.
    virtual bool NcFrameImpl_GetMinMaxInfo(MINMAXINFO* pMMI) const;
    // The skinned frame is in use: allowed, a window, and a theme that
    // can draw it.
    virtual bool NcFrameImpl_IsNcFrameActive() const;
    // Answers the engine's registered messages; true (with lResult) when the
    // message was one of them.
    virtual bool NcFrameImpl_PreWindowProc(LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam);
    // After the window class subclassed the window.
    virtual void NcFrameImpl_PreSubclassWindow();
    // When the window has gone.
    virtual void NcFrameImpl_PostNcDestroy();
    // Makes the system compute the frame again.
    virtual void NcFrameImpl_RecalcNcFrame();

    IExtNcFrameImplBridge* NcFrameImpl_GetCompanion() const { return m_pCompanion; }
    DWORD NcFrameImpl_GetStyle() const { return m_dwStyle; }
    DWORD NcFrameImpl_GetExStyle() const { return m_dwExStyle; }

    // The frame engine serving hWnd: the first window from hWnd up its parent
    // chain without WS_CHILD that answers g_nMsgFindExtNcFrameImpl.
    static CExtNcFrameImpl* stat_FindNcFrameImpl(HWND hWnd, IExtNcFrameImplBridge* pCompanion = NULL);

    DWORD m_nNcFlags;
    bool m_bSuspended;  // theme changes are ignored

protected:
    int m_nRecalcLevel;
    int m_arrMetrics[NC_METRICS_COUNT];
    DWORD m_dwStyle;
    DWORD m_dwExStyle;
    CMap<UINT, UINT, CRect, CRect> m_mapCachedRects;
    CExtPmBridgeNC m_BridgeNC;
    CPoint m_ptLastSetCursor;
    CExtCmdIcon m_iconCaption;
    CString m_strTipClose, m_strTipMaximize, m_strTipRestore, m_strTipMinimize;
    IExtNcFrameImplBridge* m_pCompanion;

    void NcFrameImpl_ClearMetrics();
};

template <class TBase>
class CExtNCW : public TBase, public CExtNcFrameImpl
{
public:
    CExtNCW() {}
    explicit CExtNCW(UINT nIDTemplate, CWnd* pParentWnd = NULL) : TBase(nIDTemplate, pParentWnd) {}
    explicit CExtNCW(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL) : TBase(lpszTemplateName, pParentWnd) {}
    ~CExtNCW() override {}

    HWND NcFrameImpl_GetSafeHwnd() const override { return this->GetSafeHwnd(); }

    bool NcFrameImpl_GetMinMaxInfo(MINMAXINFO* pMMI) const override
    {
        return const_cast<CExtNCW*>(this)->ApplyMinMaxInfo(pMMI);
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        HWND hWnd = this->GetSafeHwnd();
        LRESULT lResult = 0;
        if (NcFrameImpl_PreWindowProc(lResult, message, wParam, lParam))
            return lResult;
        if (hWnd == NULL || !::IsWindow(hWnd))
            return 0;
        // With the skinned frame active the engine would draw and hit-test
        // the frame here; this kit's themes keep the system's frame.
        return TBase::WindowProc(message, wParam, lParam);
    }

    void PreSubclassWindow() override
    {
        TBase::PreSubclassWindow();
        NcFrameImpl_PreSubclassWindow();
    }

    void PostNcDestroy() override
    {
        NcFrameImpl_PostNcDestroy();
        TBase::PostNcDestroy();
    }

    // The framework's rule while the skinned frame is not active: the
    // system's frame for the window's styles, without the client edge for
    // the border adjustment.
    void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = CWnd::adjustBorder) override
    {
        if (lpClientRect == NULL)
            return;
        HWND hWnd = this->GetSafeHwnd();
        if (hWnd == NULL)
            return;
        DWORD dwExStyle = (DWORD)::GetWindowLongPtrA(hWnd, GWL_EXSTYLE);
        if (nAdjustType == 0)
            dwExStyle &= ~(DWORD)WS_EX_CLIENTEDGE;
        ::AdjustWindowRectEx(lpClientRect, (DWORD)::GetWindowLongPtrA(hWnd, GWL_STYLE), FALSE, dwExStyle);
    }
};
