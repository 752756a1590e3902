// CExtAnimationClient: the frames, the step counter and the capture of one
// animated area.
#include "animation/Animation.h"
#include "theme/AnimationParameters.h"
#include "theme/PaintManager.h"
#include "theme/PaintManagerHolder.h"

// m_pSite starts NULL, so SetSite finds no old site to leave and only registers with pSite.
CExtAnimationClient::CExtAnimationClient(CExtAnimationSite* pSite, bool bEnabled, bool bNonClient, int nDefaultSteps,
                                         int nDefaultStepTime, const RECT* prcClient)
    : m_pSite(NULL), m_nStep(0), m_nDefaultSteps(nDefaultSteps), m_nDefaultStepTime(nDefaultStepTime),
      m_bEnabled(bEnabled), m_bNonClient(bNonClient), m_rcClient(), m_nLock(0), m_nEvent(0)
{
    if (prcClient != NULL)
        m_rcClient = *prcClient;
    if (pSite != NULL)
        SetSite(pSite);
}

CExtAnimationClient::~CExtAnimationClient()
{
    // No virtual calls here: a derived site or client may be gone already.
    if (m_pSite != NULL)
        m_pSite->DetachClient(this);
}

void CExtAnimationClient::Lock()
{
    ++m_nLock;
}

// Locks nest: two Lock calls need two Unlock calls before IsSuppressed turns false. An unlock with
// no lock held is ignored, so the count never goes below zero.
void CExtAnimationClient::Unlock()
{
    if (m_nLock > 0)
        --m_nLock;
}

bool CExtAnimationClient::IsSuppressed() const
{
    return !IsEnabled() || m_nLock > 0;
}

CExtAnimationSite* CExtAnimationClient::GetSite() const
{
    return m_pSite;
}

// Passing the current site leaves it untouched and only registers the client if that site does not
// list it. Passing NULL just leaves the old site.
void CExtAnimationClient::SetSite(CExtAnimationSite* pSite)
{
    if (m_pSite != NULL && m_pSite != pSite)
    {
        CExtAnimationSite* pOld = m_pSite;
        INT_PTR nIndex = pOld->FindClient(this);
        if (nIndex >= 0)
            pOld->RemoveClients(nIndex, 1, false);
        m_pSite = NULL;
    }
    if (pSite != NULL && pSite->FindClient(this) < 0)
        pSite->InsertClient(-1, this);
}

CExtBitmap& CExtAnimationClient::GetFrame(bool bEnd)
{
    return bEnd ? m_bmpEnd : m_bmpStart;
}

bool CExtAnimationClient::AreFramesEmpty() const
{
    return m_bmpStart.IsEmpty() && m_bmpEnd.IsEmpty();
}

void CExtAnimationClient::ClearFrames()
{
    m_bmpStart.Empty();
    m_bmpEnd.Empty();
    m_nStep = 0;
}

int CExtAnimationClient::GetStep() const
{
    return m_nStep;
}

void CExtAnimationClient::SetStep(int nStep)
{
    m_nStep = nStep;
}

int CExtAnimationClient::GetDefaultSteps() const
{
    return m_nDefaultSteps;
}

void CExtAnimationClient::SetDefaultSteps(int nSteps)
{
    m_nDefaultSteps = nSteps;
}

int CExtAnimationClient::GetDefaultStepTime() const
{
    return m_nDefaultStepTime;
}

void CExtAnimationClient::SetDefaultStepTime(int nStepTime)
{
    m_nDefaultStepTime = nStepTime;
}

bool CExtAnimationClient::IsNonClient() const
{
    return m_bNonClient;
}

void CExtAnimationClient::SetNonClient(bool bNonClient)
{
    m_bNonClient = bNonClient;
}

bool CExtAnimationClient::IsEnabled() const
{
    return m_bEnabled;
}

void CExtAnimationClient::SetEnabled(bool bEnabled)
{
    m_bEnabled = bEnabled;
}

// With 10 steps, step 9 still animates and step 10 does not. OnStopped sets the step to the count,
// which is how a fade ends.
bool CExtAnimationClient::IsAnimating(int nEvent) const
{
    if (m_pSite == NULL || m_pSite->FindClient(this) < 0 || !IsEnabled() || AreFramesEmpty() ||
        ::IsRectEmpty(&m_rcClient))
        return false;
    const int nSteps = GetSteps(nEvent);
    return nSteps > 0 && m_nStep < nSteps;
}

const RECT& CExtAnimationClient::GetRect() const
{
    return m_rcClient;
}

void CExtAnimationClient::SetRect(const RECT& rc)
{
    m_rcClient = rc;
}

// Each capture moves the previous end frame into the start slot, so a start capture followed by an
// end capture leaves the old look in start and the new look in end. With no DC or an empty rect,
// the end frame stays empty, but the shift and the rewind still happen.
void CExtAnimationClient::CaptureFrame(CDC* pDC, const RECT& rc, bool bStart, int nEvent)
{
    UNUSED_ALWAYS(bStart);
    UNUSED_ALWAYS(nEvent);
    m_bmpStart = m_bmpEnd;
    m_bmpEnd.Empty();
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    if (pDC != NULL && pDC->GetSafeHdc() != NULL && cx > 0 && cy > 0)
    {
        // Through a 32-bit DIB of our own: the source DC may be any kind.
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = cx;
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* pBits = NULL;
        HBITMAP hDib = ::CreateDIBSection(pDC->GetSafeHdc(), &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
        // A memory DC is made only when the DIB exists; the DIB is deleted below on every path
        // once it has been copied.
        HDC hMem = hDib != NULL ? ::CreateCompatibleDC(pDC->GetSafeHdc()) : NULL;
        if (hMem != NULL)
        {
            HGDIOBJ hOld = ::SelectObject(hMem, hDib);
            ::BitBlt(hMem, 0, 0, cx, cy, pDC->GetSafeHdc(), rc.left, rc.top, SRCCOPY);
            ::SelectObject(hMem, hOld);
            ::DeleteDC(hMem);
            if (m_bmpEnd.FromBitmap(hDib) && m_bmpEnd.Make32())
            {
                // GDI leaves the alpha bytes 0; the frame is opaque.
                m_bmpEnd.PreMultipliedRGBChannelsSet(false);
                // Each pixel is four bytes and byte 3 is alpha. Setting it to 255 keeps the end
                // frame from drawing as fully transparent.
                for (int y = 0; y < m_bmpEnd.GetHeight(); ++y)
                {
                    BYTE* pRow = m_bmpEnd.GetScanLine(y);
                    for (int x = 0; x < m_bmpEnd.GetWidth(); ++x)
                        pRow[4 * x + 3] = 255;
                }
            }
        }
        if (hDib != NULL)
            ::DeleteObject(hDib);
    }
    OnFrameCaptured(m_bmpEnd);
    m_rcClient = rc;
    m_nStep = 0;
}

void CExtAnimationClient::OnBeforeCapture(CDC*, const RECT&, bool, int)
{
}

void CExtAnimationClient::OnFrameCaptured(CExtBitmap&)
{
}

// A non-client client redraws the whole frame because its rectangle does not address the frame
// area. The client-area invalidation passes FALSE so the background is not erased under the fade.
void CExtAnimationClient::InvalidateRect()
{
    if (m_pSite == NULL)
        return;
    HWND hWnd = m_pSite->GetSiteWindow();
    if (hWnd == NULL || !::IsWindow(hWnd))
        return;
    if (m_bNonClient)
        ::RedrawWindow(hWnd, NULL, NULL, RDW_FRAME | RDW_INVALIDATE);
    else
        ::InvalidateRect(hWnd, &m_rcClient, FALSE);
}

// Example with 4 steps: step 0 gives int(0.25*255)=63, step 1 gives 127, step 2 gives 191 and step
// 3 gives 255, so the last step shows the new look fully.
BYTE CExtAnimationClient::GetFrameAlpha() const
{
    const int nSteps = GetSteps(m_nEvent);
    if (nSteps <= 0)
        return 255;
    double dPart = double(m_nStep + 1) / double(nSteps);
    if (dPart > 1.0)
        dPart = 1.0;
    if (dPart < 0.0)
        dPart = 0.0;
    const int nAlpha = int(dPart * 255.0);
    return (BYTE)(nAlpha > 255 ? 255 : nAlpha);
}

// When the rectangle is clipped out, it still answers true, so the caller skips normal painting
// there too.
bool CExtAnimationClient::PaintFrame(CDC& dc)
{
    if (IsSuppressed() || !IsAnimating(m_nEvent))
        return false;
    if (!dc.RectVisible(&m_rcClient))
        return true;
    const BYTE nAlpha = GetFrameAlpha();
    HDC hDC = dc.GetSafeHdc();
    // SetStretchBltMode answers 0 on failure, which is why the old mode is restored only when it
    // is nonzero.
    const int nOldMode =
        ::SetStretchBltMode(hDC, g_PaintManagerHolder.m_bIsWinNT ? HALFTONE : COLORONCOLOR);
    if (!m_bmpStart.IsEmpty())
    {
        RECT rcSrc = {0, 0, m_bmpStart.GetWidth(), m_bmpStart.GetHeight()};
        // The old picture is drawn opaque first and the new one is blended over it, so together
        // they cover the whole rectangle.
        m_bmpStart.DrawAlpha(hDC, m_rcClient, rcSrc, 255);
    }
    if (!m_bmpEnd.IsEmpty())
    {
        RECT rcSrc = {0, 0, m_bmpEnd.GetWidth(), m_bmpEnd.GetHeight()};
        m_bmpEnd.DrawAlpha(hDC, m_rcClient, rcSrc, nAlpha);
    }
    if (nOldMode != 0)
        ::SetStretchBltMode(hDC, nOldMode);
    return true;
}

void CExtAnimationClient::OnStarted(int)
{
    m_nStep = 0;
}

// Setting the step to the count makes IsAnimating false, so PaintFrame hands painting back to the
// control.
void CExtAnimationClient::OnStopped(int nEvent)
{
    m_nStep = GetSteps(nEvent);
}

int CExtAnimationClient::GetSteps(int nEvent) const
{
    const CExtAnimationParameters* pParams = GetParameters(nEvent);
    return pParams != NULL ? pParams->GetAnimationStepCount() : m_nDefaultSteps;
}

int CExtAnimationClient::GetStepTime(int nEvent) const
{
    const CExtAnimationParameters* pParams = GetParameters(nEvent);
    return pParams != NULL ? pParams->GetAnimationStepTime() : m_nDefaultStepTime;
}

// The site's own paint manager is used when there is a site, otherwise the global current one. The
// source is the MFC object permanently attached to the site window, or NULL when that window has
// none.
const CExtAnimationParameters* CExtAnimationClient::GetParameters(int nEvent) const
{
    CExtPaintManager* pPM = m_pSite != NULL ? m_pSite->PmBridge_GetPM() : g_PaintManagerHolder.GetCurrent();
    if (pPM == NULL)
        return NULL;
    CObject* pSource = NULL;
    if (m_pSite != NULL)
        pSource = CWnd::FromHandlePermanent(m_pSite->GetSiteWindow());
    return pPM->GetAnimationParameters(nEvent, pSource, this);
}

int CExtAnimationClient::GetEvent() const
{
    return m_nEvent;
}

void CExtAnimationClient::SetEvent(int nEvent)
{
    m_nEvent = nEvent;
}

bool CExtAnimationClient::CaptureStateFrame(bool bStart, int nEvent)
{
    if (m_pSite == NULL || m_pSite->FindClient(this) < 0 || !IsEnabled() || GetSteps(nEvent) == 0)
        return false;
    HWND hWnd = m_pSite->GetSiteWindow();
    if (hWnd == NULL || !::IsWindow(hWnd))
        return false;
    // A window DC has its origin at the window's top-left corner, which is why the client
    // rectangle below is moved into those coordinates before it is excluded.
    HDC hDC = m_bNonClient ? ::GetWindowDC(hWnd) : ::GetDC(hWnd);
    if (hDC == NULL)
        return false;
    if (m_bNonClient)
    {
        // Only the frame: leave the client area out.
        RECT rcWnd, rcClient;
        ::GetWindowRect(hWnd, &rcWnd);
        ::GetClientRect(hWnd, &rcClient);
        ::MapWindowPoints(hWnd, NULL, (POINT*)&rcClient, 2);
        ::OffsetRect(&rcClient, -rcWnd.left, -rcWnd.top);
        ::ExcludeClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
    }
    RECT rc = m_rcClient;
    bool bCaptured = false;
    {
        CDC dcTarget;
        dcTarget.Attach(hDC);
        // An off-screen surface over the client's rectangle, in the same
        // coordinates: the control draws itself there, nothing reaches the
        // screen.
        CDC dcMem;
        CBitmap bmp;
        const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
        if (cx > 0 && cy > 0 && dcMem.CreateCompatibleDC(&dcTarget) &&
            bmp.CreateCompatibleBitmap(&dcTarget, cx, cy))
        {
            CBitmap* pOld = dcMem.SelectObject(&bmp);
            // Shifting the viewport lets the control draw at its usual coordinates while the
            // pixels land at the bitmap's origin. CaptureFrame's blit from rc.left, rc.top maps
            // back to the same place.
            dcMem.SetViewportOrg(-rc.left, -rc.top);
            OnBeforeCapture(&dcMem, rc, bStart, nEvent);
            CaptureFrame(&dcMem, rc, bStart, nEvent);
            dcMem.SetViewportOrg(0, 0);
            dcMem.SelectObject(pOld);
            bCaptured = true;
        }
        // Detaching first keeps the CDC from releasing the handle itself; ReleaseDC below returns
        // it exactly once.
        dcTarget.Detach();
    }
    ::ReleaseDC(hWnd, hDC);
    // The site is checked again because the virtual capture hooks ran in between and may have
    // changed it.
    if (!bCaptured || m_pSite == NULL)
        return false;
    // The start capture keeps the old look and ends a fade still running; the
    // end capture, taken after the change, starts the fade to the new look.
    if (bStart)
        m_pSite->StopClient(this);
    else
        m_pSite->StartClient(this, nEvent);
    return true;
}
