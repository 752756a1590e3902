// CExtWA: anchor layout of child windows.
//
// CExtWA<TBase> ties each registered child window, corner by corner, to a
// percentage of the window's client width and height plus a fixed pixel
// offset, and lays all of them out again in one deferred batch whenever the
// window's size changes. The window's first size (for a dialog, the size its
// template gives it) becomes its minimum tracking size.
//
// A child may sit at any depth below the window: its offsets are taken in
// the window's client coordinates and its new place is converted into its
// own parent's coordinates before it is moved.
#pragma once
#include "Framework.h"
#include "dpi/Dpi.h"
#include <climits>

template <class TBase>
class CExtWA : public TBase
{
public:
    // Bits of m_nWaFlags.
    enum e_wa_flags_t : BYTE
    {
        WAF_INITIAL_SIZE_CAPTURED = 0x01,  // the first WM_SIZE has been seen
        WAF_APPLY_MAX_TRACK = 0x02,        // m_sizeMaxTrack limits the tracking size
        WAF_APPLY_MIN_TRACK = 0x04,        // m_sizeMinTrack limits the tracking size
        WAF_APPLY_MAX_POS = 0x08           // m_ptMaxPos and m_sizeMaxSize place the maximised window
    };

    // One anchored child: the percentages its corners follow and their pixel
    // offsets from those points.
    struct RDI_t
    {
        CSize m_sizePercentLT;
        CSize m_sizeOffsetLT;
        CSize m_sizePercentRB;
        CSize m_sizeOffsetRB;
        int m_nDpi;  // the DPI the offsets were measured at
        RDI_t()
            : m_sizePercentLT(0, 0), m_sizeOffsetLT(0, 0), m_sizePercentRB(0, 0), m_sizeOffsetRB(0, 0), m_nDpi(96)
        {
        }
    };

    // Anchor presets (horizontal %, vertical %). "None" is refused as a
    // top-left anchor and means "the same as top-left" as a bottom-right one.
    static const CSize& __RDA_LT() { static const CSize s(0, 0); return s; }
    static const CSize& __RDA_RT() { static const CSize s(100, 0); return s; }
    static const CSize& __RDA_LB() { static const CSize s(0, 100); return s; }
    static const CSize& __RDA_RB() { static const CSize s(100, 100); return s; }
    static const CSize& __RDA_NONE() { static const CSize s(-1, -1); return s; }

    CExtWA() { WaInit(); }
    explicit CExtWA(UINT nIDTemplate, CWnd* pParentWnd = NULL) : TBase(nIDTemplate, pParentWnd) { WaInit(); }
    explicit CExtWA(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL) : TBase(lpszTemplateName, pParentWnd)
    {
        WaInit();
    }
    ~CExtWA() override {}

    BYTE m_nWaFlags;  // WAF_*
    CSize m_sizeMinTrack;  // in pixels at m_nWaMinTrackDpi
    CSize m_sizeMaxTrack;
    CPoint m_ptMaxPos;
    CSize m_sizeMaxSize;
    CMap<HWND, HWND, RDI_t, RDI_t> m_mapAnchors;
    int m_nWaDpi;           // the DPI the layout is made for; 0: the system DPI
    int m_nWaMinTrackDpi;   // the DPI m_sizeMinTrack was captured at

    int WaGetDpi() const { return m_nWaDpi > 0 ? m_nWaDpi : ExtDpi_GetSystem(); }

    // Makes the layout follow a new DPI: the anchors keep their percentages
    // and their offsets, measured at the DPI they were set at, scale to the
    // new one, so going to another DPI and back gives the same places. The
    // minimum tracking size scales the same way. The children move at the
    // next ArrangeAnchoredWindows.
    void WaSetDpi(int nDpi)
    {
        if (nDpi > 0)
            m_nWaDpi = nDpi;
    }

    // Anchors the child with control identifier nDlgCtrlID (looked up among
    // the direct children).
    bool SetAnchor(UINT nDlgCtrlID, const CSize& AnchLT, const CSize& AnchRB = __RDA_NONE())
    {
        if (AnchLT == __RDA_NONE())
            return false;
        HWND hWnd = this->GetSafeHwnd();
        if (hWnd == NULL || !::IsWindow(hWnd))
            return false;
        HWND hWndChild = ::GetDlgItem(hWnd, (int)nDlgCtrlID);
        if (hWndChild == NULL)
            return false;
        return SetAnchor(hWndChild, AnchLT, AnchRB);
    }

    // Anchors a descendant: its corners keep their present distance from the
    // points AnchLT and AnchRB (percentages of the client size) mark.
    // Calling it again for the same child replaces its anchors. False for
    // the "none" top-left anchor, a child that is not a descendant, or no
    // window.
    virtual bool SetAnchor(HWND hWndChild, const CSize& AnchLT, const CSize& AnchRB = __RDA_NONE())
    {
        HWND hWnd = this->GetSafeHwnd();
        if (AnchLT == __RDA_NONE() || hWnd == NULL || !::IsWindow(hWnd) || hWndChild == NULL ||
            !::IsWindow(hWndChild) || !::IsChild(hWnd, hWndChild))
            return false;
        RECT rcClient;
        ::GetClientRect(hWnd, &rcClient);
        const int W = rcClient.right - rcClient.left, H = rcClient.bottom - rcClient.top;
        CRect rcChild = WaChildRect(hWndChild);
        const CSize anchRB = (AnchRB == __RDA_NONE()) ? AnchLT : AnchRB;
        RDI_t rdi;
        rdi.m_sizePercentLT = AnchLT;
        rdi.m_sizePercentRB = anchRB;
        rdi.m_nDpi = WaGetDpi();
        // An anchor point so far away that its offset has no 32-bit value
        // is refused.
        if (!WaOffset(rcChild.left, W, AnchLT.cx, rdi.m_sizeOffsetLT.cx) ||
            !WaOffset(rcChild.top, H, AnchLT.cy, rdi.m_sizeOffsetLT.cy) ||
            !WaOffset(rcChild.right, W, anchRB.cx, rdi.m_sizeOffsetRB.cx) ||
            !WaOffset(rcChild.bottom, H, anchRB.cy, rdi.m_sizeOffsetRB.cy))
            return false;
        m_mapAnchors.SetAt(hWndChild, rdi);
        return true;
    }

    // Lays out every anchored child for a client area of cx by cy pixels (the
    // present client size when either is negative). Children whose place
    // and size stay are not touched; destroyed children leave the map.
    virtual void ArrangeAnchoredWindows(int cx = -1, int cy = -1)
    {
        HWND hWnd = this->GetSafeHwnd();
        if (m_mapAnchors.GetCount() == 0 || hWnd == NULL || !::IsWindow(hWnd))
            return;
        if (cx < 0 || cy < 0)
        {
            RECT rcClient;
            ::GetClientRect(hWnd, &rcClient);
            cx = rcClient.right - rcClient.left;
            cy = rcClient.bottom - rcClient.top;
        }
        CArray<HWND, HWND> arrStale;
        CArray<WA_MOVE_t, const WA_MOVE_t&> arrMoves;
        POSITION pos = m_mapAnchors.GetStartPosition();
        while (pos != NULL)
        {
            HWND hWndChild = NULL;
            RDI_t rdi;
            m_mapAnchors.GetNextAssoc(pos, hWndChild, rdi);
            if (!::IsWindow(hWndChild) || !::IsChild(hWnd, hWndChild))
            {
                arrStale.Add(hWndChild);
                continue;
            }
            const int nDpi = WaGetDpi();
            const LONGLONG nLeft =
                WaPoint(cx, rdi.m_sizePercentLT.cx, WaScale(rdi.m_sizeOffsetLT.cx, nDpi, rdi.m_nDpi));
            const LONGLONG nTop =
                WaPoint(cy, rdi.m_sizePercentLT.cy, WaScale(rdi.m_sizeOffsetLT.cy, nDpi, rdi.m_nDpi));
            const LONGLONG nRight =
                WaPoint(cx, rdi.m_sizePercentRB.cx, WaScale(rdi.m_sizeOffsetRB.cx, nDpi, rdi.m_nDpi));
            const LONGLONG nBottom =
                WaPoint(cy, rdi.m_sizePercentRB.cy, WaScale(rdi.m_sizeOffsetRB.cy, nDpi, rdi.m_nDpi));
            WA_MOVE_t move;
            move.hWnd = hWndChild;
            move.x = WaClamp(nLeft);
            move.y = WaClamp(nTop);
            move.cx = WaClamp(nRight - nLeft);
            move.cy = WaClamp(nBottom - nTop);
            const CRect rcNow = WaChildRect(hWndChild);
            move.nFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
            if (move.x == rcNow.left && move.y == rcNow.top)
                move.nFlags |= SWP_NOMOVE;
            if (move.cx == rcNow.Width() && move.cy == rcNow.Height())
                move.nFlags |= SWP_NOSIZE;
            if ((move.nFlags & (SWP_NOMOVE | SWP_NOSIZE)) == (SWP_NOMOVE | SWP_NOSIZE))
                continue;
            // The new place in the coordinates of the child's own parent.
            HWND hWndParent = ::GetParent(hWndChild);
            if (hWndParent != hWnd)
            {
                POINT ptPos = {move.x, move.y};
                ::MapWindowPoints(hWnd, hWndParent, &ptPos, 1);
                move.x = ptPos.x;
                move.y = ptPos.y;
            }
            move.bSibling = hWndParent == hWnd;
            arrMoves.Add(move);
        }
        WaApplyMoves(arrMoves);
        for (INT_PTR i = 0; i < arrStale.GetSize(); i++)
            m_mapAnchors.RemoveKey(arrStale[i]);
    }

    // Puts the tracking limits this layer applies into *pMMI; the fields it
    // does not apply keep the system's values.
    virtual bool ApplyMinMaxInfo(MINMAXINFO* pMMI)
    {
        if (pMMI == NULL)
            return false;
        if ((m_nWaFlags & WAF_APPLY_MIN_TRACK) != 0)
        {
            const int nDpi = WaGetDpi();
            pMMI->ptMinTrackSize.x = WaScale(m_sizeMinTrack.cx, nDpi, m_nWaMinTrackDpi);
            pMMI->ptMinTrackSize.y = WaScale(m_sizeMinTrack.cy, nDpi, m_nWaMinTrackDpi);
        }
        if ((m_nWaFlags & WAF_APPLY_MAX_TRACK) != 0)
        {
            pMMI->ptMaxTrackSize.x = m_sizeMaxTrack.cx;
            pMMI->ptMaxTrackSize.y = m_sizeMaxTrack.cy;
        }
        if ((m_nWaFlags & WAF_APPLY_MAX_POS) != 0)
        {
            pMMI->ptMaxPosition.x = m_ptMaxPos.x;
            pMMI->ptMaxPosition.y = m_ptMaxPos.y;
            pMMI->ptMaxSize.x = m_sizeMaxSize.cx;
            pMMI->ptMaxSize.y = m_sizeMaxSize.cy;
        }
        return true;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message)
        {
        case WM_GETMINMAXINFO:
            if ((m_nWaFlags & WAF_INITIAL_SIZE_CAPTURED) != 0)
                ApplyMinMaxInfo((MINMAXINFO*)lParam);
            return 0;
        case WM_SIZE:
        {
            HWND hWnd = this->GetSafeHwnd();
            const LRESULT lResult = TBase::WindowProc(message, wParam, lParam);
            if (wParam == SIZE_MINIMIZED || hWnd == NULL || !::IsWindow(hWnd))
                return lResult;
            if ((m_nWaFlags & WAF_INITIAL_SIZE_CAPTURED) == 0)
            {
                RECT rcWnd;
                ::GetWindowRect(hWnd, &rcWnd);
                m_nWaFlags |= WAF_INITIAL_SIZE_CAPTURED;
                m_sizeMinTrack.cx = rcWnd.right - rcWnd.left;
                m_sizeMinTrack.cy = rcWnd.bottom - rcWnd.top;
                m_nWaMinTrackDpi = WaGetDpi();
                ArrangeAnchoredWindows(-1, -1);
            }
            else if (wParam != SIZE_MAXSHOW && wParam != SIZE_MAXHIDE)
                ArrangeAnchoredWindows((int)(short)LOWORD(lParam), (int)(short)HIWORD(lParam));
            return lResult;
        }
        case WM_DESTROY:
        case WM_NCDESTROY:
        {
            HWND hWnd = this->GetSafeHwnd();
            const LRESULT lResult = TBase::WindowProc(message, wParam, lParam);
            if (hWnd != NULL && ::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == this)
                m_mapAnchors.RemoveAll();
            return lResult;
        }
        default:
            return TBase::WindowProc(message, wParam, lParam);
        }
    }

protected:
    // One child's new place, in its own parent's coordinates.
    struct WA_MOVE_t
    {
        HWND hWnd;
        int x, y, cx, cy;
        UINT nFlags;
        bool bSibling;  // a direct child of this window, movable in the batch
    };

    // Moves the direct children in one deferred batch and the deeper ones
    // one by one (a batch holds only siblings). When the batch cannot be
    // made or grown, the system has abandoned it with every child already
    // added: all of them are then placed one by one.
    static void WaApplyMoves(const CArray<WA_MOVE_t, const WA_MOVE_t&>& arrMoves)
    {
        int nSiblings = 0;
        for (INT_PTR i = 0; i < arrMoves.GetSize(); i++)
            nSiblings += arrMoves[i].bSibling ? 1 : 0;
        bool bBatched = false;
        if (nSiblings > 0)
        {
            HDWP hDWP = ::BeginDeferWindowPos(nSiblings);
            for (INT_PTR i = 0; i < arrMoves.GetSize() && hDWP != NULL; i++)
            {
                const WA_MOVE_t& m = arrMoves[i];
                if (m.bSibling)
                    hDWP = ::DeferWindowPos(hDWP, m.hWnd, NULL, m.x, m.y, m.cx, m.cy, m.nFlags);
            }
            bBatched = hDWP != NULL && ::EndDeferWindowPos(hDWP);
        }
        for (INT_PTR i = 0; i < arrMoves.GetSize(); i++)
        {
            const WA_MOVE_t& m = arrMoves[i];
            if (!m.bSibling || !bBatched)
                ::SetWindowPos(m.hWnd, NULL, m.x, m.y, m.cx, m.cy, m.nFlags);
        }
    }

    // The offset of an edge at nEdge from nPercent of nSize, the product
    // taken in 64 bits and the quotient truncated toward zero; false when
    // the offset has no 32-bit value.
    static bool WaOffset(LONG nEdge, int nSize, int nPercent, LONG& nOffset)
    {
        const LONGLONG n = (LONGLONG)nEdge - ((LONGLONG)nSize * nPercent) / 100;
        if (n < INT_MIN || n > INT_MAX)
            return false;
        nOffset = (LONG)n;
        return true;
    }

    // nPercent of nSize rounded to the nearest pixel (halves away from zero,
    // as MulDiv rounds) plus nOffset, in 64 bits.
    static LONGLONG WaPoint(int nSize, int nPercent, LONG nOffset)
    {
        const LONGLONG nProduct = (LONGLONG)nSize * nPercent;
        const LONGLONG nScaled = nProduct >= 0 ? (nProduct + 50) / 100 : (nProduct - 50) / 100;
        return nScaled + nOffset;
    }

    // An offset measured at nFromDpi, at nToDpi (MulDiv rounding).
    static LONG WaScale(LONG nOffset, int nToDpi, int nFromDpi)
    {
        if (nToDpi == nFromDpi || nFromDpi <= 0 || nToDpi <= 0)
            return nOffset;
        return (LONG)::MulDiv(nOffset, nToDpi, nFromDpi);
    }

    static int WaClamp(LONGLONG n) { return n < INT_MIN ? INT_MIN : (n > INT_MAX ? INT_MAX : (int)n); }

    // The child's window rectangle in this window's client coordinates.
    CRect WaChildRect(HWND hWndChild) const
    {
        RECT rc;
        ::GetWindowRect(hWndChild, &rc);
        POINT pts[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
        ::ScreenToClient(this->GetSafeHwnd(), &pts[0]);
        ::ScreenToClient(this->GetSafeHwnd(), &pts[1]);
        CRect rcChild(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
        rcChild.NormalizeRect();
        return rcChild;
    }

private:
    void WaInit()
    {
        m_nWaFlags = WAF_APPLY_MIN_TRACK;
        m_sizeMinTrack = CSize(0, 0);
        m_sizeMaxTrack = CSize(0, 0);
        m_ptMaxPos = CPoint(0, 0);
        m_sizeMaxSize = CSize(0, 0);
        m_nWaDpi = 0;
        m_nWaMinTrackDpi = 96;
    }
};
