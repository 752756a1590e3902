/*
 * Wraps a GDI device context in CDC, which can hold two handles: m_hDC, where drawing goes, and
 * m_hAttribDC, which answers queries. Both are normally the same handle. Getters read the
 * attribute DC. Most setters apply a change to the output DC and then to the attribute DC, and
 * answer the attribute DC's previous value. A handle map links each HDC to its CDC: Attach records
 * a permanent entry and Detach removes it. FromHandle makes temporary objects for unknown handles,
 * which DeleteTempMap discards. CPaintDC, CClientDC and CWindowDC take a window's DC in their
 * constructor, throw if none is given, and give it back in their destructor.
 */
#include "DC.h"
#include "GdiText.h"
#include "Exceptions.h"
#include "GdiHandleMap.h"
#include "Wnd.h"
#include "Module.h"
#include <cstdlib>
#include <cstring>

namespace
{
// Factory the handle map calls when FromHandle meets an HDC with no CDC of its own; both handles
// of the new object are set to that HDC.
CDC* stat_NewTempDC(HDC h)
{
    CDC* p = new CDC;
    p->m_hDC = p->m_hAttribDC = h;
    return p;
}

// Callback through which the map points an existing temporary object at a handle; it sets both
// fields together so they stay equal.
void stat_SetTempDCHandle(CDC* p, HDC h)
{
    p->m_hDC = p->m_hAttribDC = h;
}

// Never destroyed (see the GDI object map).
CGdiHandleMap<HDC, CDC>& stat_DCMap()
{
    // The map is built on the first call, with the two callbacks above, and every later call
    // answers the same instance.
    static CGdiHandleMap<HDC, CDC>* s_pMap = new CGdiHandleMap<HDC, CDC>(stat_NewTempDC, stat_SetTempDCHandle);
    return *s_pMap;
}

// Cleanup hook that FromHandle registers; it only forwards to DeleteTempMap.
void stat_DeleteTempDCs()
{
    CDC::DeleteTempMap();
}

// The content-type bits of DrawState flags (DST_COMPLEX to DST_BITMAP).
const UINT DRAWSTATE_TYPEMASK = 0x000F;

// Length rule of the text calls: NULL gives 0, a negative count means measure to the terminator
// (e.g. "abc" with -1 gives 3), and any other count is used as given, unchecked against the
// string.
int stat_Length(LPCTSTR lpsz, int nCount)
{
    if (lpsz == NULL)
        return 0;
    return nCount < 0 ? (int)std::strlen(lpsz) : nCount;
}
} // namespace

IMPLEMENT_DYNCREATE(CDC, CObject)

CDC::CDC() : m_hDC(NULL), m_hAttribDC(NULL), m_bPrinting(FALSE) {}

// An attached handle is deleted with the object. Detach runs first, so the map entry goes before
// the handle. To keep the handle, call Detach before destruction.
CDC::~CDC()
{
    if (m_hDC != NULL)
        ::DeleteDC(Detach());
}

// Answers the output handle only, never m_hAttribDC.
HDC CDC::GetSafeHdc() const
{
    // Read through a volatile so that the test of the object pointer is kept.
    const CDC* volatile pThis = this;
    return pThis == NULL ? NULL : pThis->m_hDC;
}

// Registers the temporary-object cleanup, then looks the handle up. A handle with no attached CDC
// gets a temporary object from stat_NewTempDC, so the pointer may become invalid once
// DeleteTempMap runs.
CDC* PASCAL CDC::FromHandle(HDC hDC)
{
    AfxRegisterTempCleanup(stat_DeleteTempDCs);
    return stat_DCMap().FromHandle(hDC);
}

// Runs the map's DeleteTemp; this is also what the cleanup hook from FromHandle ends up calling.
void PASCAL CDC::DeleteTempMap()
{
    stat_DCMap().DeleteTemp();
}

// Uses the output handle; a DC not tied to a window yields NULL from WindowFromDC. The CWnd found
// may itself be a temporary object.
CWnd* CDC::GetWindow() const
{
    if (m_hDC == NULL)
        return NULL;
    return CWnd::FromHandle(::WindowFromDC(m_hDC));
}

// Refuses a NULL handle and refuses to replace a handle already held, so call Detach first to
// switch. After success, FromHandle(hDC) answers this object instead of a temporary one.
BOOL CDC::Attach(HDC hDC)
{
    if (hDC == NULL || m_hDC != NULL)
        return FALSE;
    m_hDC = hDC;
    m_hAttribDC = hDC;
    stat_DCMap().SetPermanent(hDC, this);
    return TRUE;
}

// The map entry is removed by the current output handle. Both fields are cleared and the output
// handle is returned, so the caller owns it again. A separate attribute handle is only forgotten,
// not released.
HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    if (hDC != NULL)
        stat_DCMap().RemoveHandle(hDC, this);
    ReleaseAttribDC();
    ReleaseOutputDC();
    return hDC;
}

// SetAttribDC, SetOutputDC and the two Release calls below change a single field and leave the
// handle map untouched.
void CDC::SetAttribDC(HDC hDC)
{
    m_hAttribDC = hDC;
}

void CDC::SetOutputDC(HDC hDC)
{
    m_hDC = hDC;
}

void CDC::ReleaseAttribDC()
{
    m_hAttribDC = NULL;
}

void CDC::ReleaseOutputDC()
{
    m_hDC = NULL;
}

// ------------------------------------------------------------------ creation

BOOL CDC::CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData)
{
    // Fails without creating anything when a handle is already held. The new DC is owned: the
    // destructor or DeleteDC deletes it. lpInitData is passed on as a DEVMODEA.
    if (m_hDC != NULL)
        return FALSE;
    HDC hDC = ::CreateDCA(lpszDriverName, lpszDeviceName, lpszOutput, (const DEVMODEA*)lpInitData);
    if (hDC == NULL)
        return FALSE;
    return Attach(hDC);
}

// Same rules as CreateDC, but an information context can only be queried (device caps, text
// metrics), not drawn on.
BOOL CDC::CreateIC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData)
{
    if (m_hDC != NULL)
        return FALSE;
    HDC hDC = ::CreateICA(lpszDriverName, lpszDeviceName, lpszOutput, (const DEVMODEA*)lpInitData);
    if (hDC == NULL)
        return FALSE;
    return Attach(hDC);
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    if (m_hDC != NULL)
        return FALSE;
    // A NULL pDC makes a memory DC compatible with the screen; otherwise it matches pDC's output
    // handle.
    HDC hDC = ::CreateCompatibleDC(pDC != NULL ? pDC->m_hDC : NULL);
    if (hDC == NULL)
        return FALSE;
    return Attach(hDC);
}

// Answers FALSE when nothing is attached; otherwise the map entry is dropped before the handle is
// deleted.
BOOL CDC::DeleteDC()
{
    if (m_hDC == NULL)
        return FALSE;
    return ::DeleteDC(Detach());
}

// --------------------------------------------------------------------- state

int CDC::SaveDC()
{
    // With one handle, the answer is that DC's saved-state index. With two distinct handles, both
    // are saved and -1 is returned. For example, if the attribute DC saves at level 3 and the
    // output DC at level 5, no single positive index names both, but RestoreDC(-1) pops the top
    // state of each.
    int nRet = 0;
    if (m_hAttribDC != NULL)
        nRet = ::SaveDC(m_hAttribDC);
    if (m_hDC != m_hAttribDC && m_hDC != NULL && ::SaveDC(m_hDC) != 0)
        nRet = -1;   // two contexts: only "the last saved state" names both
    return nRet;
}

BOOL CDC::RestoreDC(int nSavedDC)
{
    // The output DC is restored only when it differs from the attribute DC. The result is TRUE
    // only if every restore that ran succeeded, and TRUE when neither handle is set.
    BOOL bRet = TRUE;
    if (m_hDC != NULL && m_hDC != m_hAttribDC)
        bRet = ::RestoreDC(m_hDC, nSavedDC);
    if (m_hAttribDC != NULL)
        bRet = ::RestoreDC(m_hAttribDC, nSavedDC) && bRet;
    return bRet;
}

// Capabilities come from the attribute DC, which is what CreateIC fills.
int CDC::GetDeviceCaps(int nIndex) const
{
    return ::GetDeviceCaps(m_hAttribDC, nIndex);
}

CPoint CDC::GetBrushOrg() const
{
    // The brush origin belongs to painting, so only the output DC is read; the result is {0,0} if
    // the call fails.
    POINT pt = {0, 0};
    ::GetBrushOrgEx(m_hDC, &pt);
    return pt;
}

CPoint CDC::SetBrushOrg(int x, int y)
{
    // Answers the previous origin of the output DC; the attribute DC is not changed.
    POINT pt = {0, 0};
    ::SetBrushOrgEx(m_hDC, x, y, &pt);
    return pt;
}

CPoint CDC::SetBrushOrg(POINT point)
{
    return SetBrushOrg(point.x, point.y);
}

// ----------------------------------------------------------------- selection

CPen* CDC::GetCurrentPen() const
{
    // The current objects are read from the output DC, and each answer goes through FromHandle, so
    // it may be a temporary wrapper.
    return CPen::FromHandle((HPEN)::GetCurrentObject(m_hDC, OBJ_PEN));
}

CBrush* CDC::GetCurrentBrush() const
{
    return CBrush::FromHandle((HBRUSH)::GetCurrentObject(m_hDC, OBJ_BRUSH));
}

CPalette* CDC::GetCurrentPalette() const
{
    return CPalette::FromHandle((HPALETTE)::GetCurrentObject(m_hDC, OBJ_PAL));
}

CFont* CDC::GetCurrentFont() const
{
    return CFont::FromHandle((HFONT)::GetCurrentObject(m_hDC, OBJ_FONT));
}

CBitmap* CDC::GetCurrentBitmap() const
{
    return CBitmap::FromHandle((HBITMAP)::GetCurrentObject(m_hDC, OBJ_BITMAP));
}

// Selects into a distinct output DC first, then into the attribute DC. The previous object
// answered is the attribute DC's when there is one, otherwise the output DC's. HGDI_ERROR becomes
// NULL so callers can hand the result straight to FromHandle.
HGDIOBJ CDC::SelectIntoBoth(HGDIOBJ h)
{
    if (h == NULL)
        return NULL;
    HGDIOBJ hOld = NULL;
    if (m_hDC != m_hAttribDC && m_hDC != NULL)
        hOld = ::SelectObject(m_hDC, h);
    if (m_hAttribDC != NULL)
        hOld = ::SelectObject(m_hAttribDC, h);
    return hOld == HGDI_ERROR ? NULL : hOld;
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    return CGdiObject::FromHandle(SelectIntoBoth(::GetStockObject(nIndex)));
}

CPen* CDC::SelectObject(CPen* pPen)
{
    if (pPen == NULL)
        return NULL;
    // A pen whose handle is NULL returns NULL from SelectIntoBoth without selecting anything; the
    // brush and font overloads below behave the same way.
    return CPen::FromHandle((HPEN)SelectIntoBoth(pPen->m_hObject));
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    if (pBrush == NULL)
        return NULL;
    return CBrush::FromHandle((HBRUSH)SelectIntoBoth(pBrush->m_hObject));
}

CFont* CDC::SelectObject(CFont* pFont)
{
    if (pFont == NULL)
        return NULL;
    return CFont::FromHandle((HFONT)SelectIntoBoth(pFont->m_hObject));
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    if (pBitmap == NULL || pBitmap->m_hObject == NULL || m_hDC == NULL)
        return NULL;
    // A bitmap can be selected into one DC only: the output DC gets it.
    HGDIOBJ hOld = ::SelectObject(m_hDC, pBitmap->m_hObject);
    // NULL both when the call fails and when there was no previous bitmap; the attribute DC keeps
    // whatever bitmap it had.
    return hOld == NULL || hOld == HGDI_ERROR ? NULL : CBitmap::FromHandle((HBITMAP)hOld);
}

// Selecting a region sets the clip region, so the answer is SelectClipRgn's region type or ERROR
// rather than an object.
int CDC::SelectObject(CRgn* pRgn)
{
    if (pRgn == NULL || pRgn->m_hObject == NULL)
        return ERROR;
    return SelectClipRgn(pRgn);
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    if (pObject == NULL)
        return NULL;
    // Goes through the HGDIOBJ overload so that regions and bitmaps held as CGdiObject still take
    // their special paths.
    return CGdiObject::FromHandle(SelectObject(pObject->m_hObject));
}

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject)
{
    if (hObject == NULL)
        return NULL;
    // Dispatches on the object's real type: regions become the clip region, bitmaps go to the
    // output DC only, and anything else goes to both DCs.
    switch (::GetObjectType(hObject))
    {
    case OBJ_REGION:
        // Selecting a region sets the clipping region and answers its type.
        return (HGDIOBJ)(INT_PTR)SelectClipRgn(CRgn::FromHandle((HRGN)hObject));
    case OBJ_BITMAP:
        {
            HGDIOBJ hOld = m_hDC != NULL ? ::SelectObject(m_hDC, hObject) : NULL;
            return hOld == HGDI_ERROR ? NULL : hOld;
        }
    default:
        return SelectIntoBoth(hObject);
    }
}

// The previous palette answered is the output DC's; a distinct attribute DC gets the same palette,
// but its previous palette is dropped.
CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground)
{
    if (pPalette == NULL || pPalette->m_hObject == NULL || m_hDC == NULL)
        return NULL;
    HPALETTE hOld = ::SelectPalette(m_hDC, (HPALETTE)pPalette->m_hObject, bForceBackground);
    if (m_hAttribDC != NULL && m_hAttribDC != m_hDC)
        ::SelectPalette(m_hAttribDC, (HPALETTE)pPalette->m_hObject, bForceBackground);
    return CPalette::FromHandle(hOld);
}

UINT CDC::RealizePalette()
{
    // Realizing maps the palette into the system palette, and only the output DC's selection
    // matters for that.
    return ::RealizePalette(m_hDC);
}

void CDC::UpdateColors()
{
    ::UpdateColors(m_hDC);
}

COLORREF CDC::GetNearestColor(COLORREF crColor) const
{
    return ::GetNearestColor(m_hAttribDC, crColor);
}

// ---------------------------------------------------------- colours and modes

COLORREF CDC::GetBkColor() const
{
    // The getters read the attribute DC, which the setters below keep in step with the output DC.
    return ::GetBkColor(m_hAttribDC);
}

int CDC::GetBkMode() const
{
    return ::GetBkMode(m_hAttribDC);
}

int CDC::GetPolyFillMode() const
{
    return ::GetPolyFillMode(m_hAttribDC);
}

int CDC::GetROP2() const
{
    return ::GetROP2(m_hAttribDC);
}

int CDC::GetStretchBltMode() const
{
    return ::GetStretchBltMode(m_hAttribDC);
}

COLORREF CDC::GetTextColor() const
{
    return ::GetTextColor(m_hAttribDC);
}

// The setters below change the output DC and then the attribute DC and
// answer the attribute DC's previous value.
#define CDC_SET_BOTH(call, type, failValue)              \
    type result = failValue;                              \
    if (m_hDC != m_hAttribDC && m_hDC != NULL)            \
        result = call(m_hDC);                             \
    if (m_hAttribDC != NULL)                              \
        result = call(m_hAttribDC);                       \
    return result

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    auto call = [crColor](HDC h) { return ::SetBkColor(h, crColor); };
    // With neither handle set, the answer is CLR_INVALID. With two handles, the output DC's
    // previous colour is discarded and the attribute DC's is returned.
    CDC_SET_BOTH(call, COLORREF, CLR_INVALID);
}

int CDC::SetBkMode(int nBkMode)
{
    auto call = [nBkMode](HDC h) { return ::SetBkMode(h, nBkMode); };
    CDC_SET_BOTH(call, int, 0);
}

int CDC::SetPolyFillMode(int nPolyFillMode)
{
    auto call = [nPolyFillMode](HDC h) { return ::SetPolyFillMode(h, nPolyFillMode); };
    CDC_SET_BOTH(call, int, 0);
}

int CDC::SetROP2(int nDrawMode)
{
    auto call = [nDrawMode](HDC h) { return ::SetROP2(h, nDrawMode); };
    CDC_SET_BOTH(call, int, 0);
}

int CDC::SetStretchBltMode(int nStretchMode)
{
    auto call = [nStretchMode](HDC h) { return ::SetStretchBltMode(h, nStretchMode); };
    CDC_SET_BOTH(call, int, 0);
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    auto call = [crColor](HDC h) { return ::SetTextColor(h, crColor); };
    CDC_SET_BOTH(call, COLORREF, CLR_INVALID);
}

// ------------------------------------------------------ layout and coordinates

DWORD CDC::GetLayout() const
{
    // Unlike the other getters, layout is read from the output DC; GDI_ERROR is returned when
    // there is none.
    return m_hDC != NULL ? ::GetLayout(m_hDC) : GDI_ERROR;
}

DWORD CDC::SetLayout(DWORD dwLayout)
{
    auto call = [dwLayout](HDC h) { return ::SetLayout(h, dwLayout); };
    CDC_SET_BOTH(call, DWORD, GDI_ERROR);
}

int CDC::GetMapMode() const
{
    return ::GetMapMode(m_hAttribDC);
}

int CDC::SetMapMode(int nMapMode)
{
    auto call = [nMapMode](HDC h) { return ::SetMapMode(h, nMapMode); };
    // Changing the mapping mode on both DCs keeps the coordinate conversions below, which use the
    // attribute DC, in line with drawing on the output DC.
    CDC_SET_BOTH(call, int, 0);
}

CPoint CDC::GetViewportOrg() const
{
    POINT pt = {0, 0};
    ::GetViewportOrgEx(m_hAttribDC, &pt);
    return pt;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    // The previous origin comes from the attribute DC when present. It stays {0,0} if neither
    // handle is set. The window-origin and extent setters below follow the same pattern.
    POINT pt = {0, 0};
    if (m_hDC != m_hAttribDC && m_hDC != NULL)
        ::SetViewportOrgEx(m_hDC, x, y, &pt);
    if (m_hAttribDC != NULL)
        ::SetViewportOrgEx(m_hAttribDC, x, y, &pt);
    return pt;
}

CPoint CDC::SetViewportOrg(POINT point)
{
    return SetViewportOrg(point.x, point.y);
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    POINT pt = {0, 0};
    if (m_hDC != m_hAttribDC && m_hDC != NULL)
        ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &pt);
    if (m_hAttribDC != NULL)
        ::OffsetViewportOrgEx(m_hAttribDC, nWidth, nHeight, &pt);
    return pt;
}

CSize CDC::GetViewportExt() const
{
    SIZE size = {0, 0};
    ::GetViewportExtEx(m_hAttribDC, &size);
    return size;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    SIZE size = {0, 0};
    if (m_hDC != m_hAttribDC && m_hDC != NULL)
        ::SetViewportExtEx(m_hDC, cx, cy, &size);
    if (m_hAttribDC != NULL)
        ::SetViewportExtEx(m_hAttribDC, cx, cy, &size);
    return size;
}

CSize CDC::SetViewportExt(SIZE size)
{
    return SetViewportExt(size.cx, size.cy);
}

CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    // Each extent becomes old * Num / Denom: a viewport extent of 100 scaled by 3/2 becomes 150.
    // The answer is the extent before scaling.
    SIZE size = {0, 0};
    if (m_hDC != m_hAttribDC && m_hDC != NULL)
        ::ScaleViewportExtEx(m_hDC, xNum, xDenom, yNum, yDenom, &size);
    if (m_hAttribDC != NULL)
        ::ScaleViewportExtEx(m_hAttribDC, xNum, xDenom, yNum, yDenom, &size);
    return size;
}

CPoint CDC::GetWindowOrg() const
{
    POINT pt = {0, 0};
    ::GetWindowOrgEx(m_hAttribDC, &pt);
    return pt;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT pt = {0, 0};
    if (m_hDC != m_hAttribDC && m_hDC != NULL)
        ::SetWindowOrgEx(m_hDC, x, y, &pt);
    if (m_hAttribDC != NULL)
        ::SetWindowOrgEx(m_hAttribDC, x, y, &pt);
    return pt;
}

CPoint CDC::SetWindowOrg(POINT point)
{
    return SetWindowOrg(point.x, point.y);
}

CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight)
{
    POINT pt = {0, 0};
    if (m_hDC != m_hAttribDC && m_hDC != NULL)
        ::OffsetWindowOrgEx(m_hDC, nWidth, nHeight, &pt);
    if (m_hAttribDC != NULL)
        ::OffsetWindowOrgEx(m_hAttribDC, nWidth, nHeight, &pt);
    return pt;
}

CSize CDC::GetWindowExt() const
{
    SIZE size = {0, 0};
    ::GetWindowExtEx(m_hAttribDC, &size);
    return size;
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    SIZE size = {0, 0};
    if (m_hDC != m_hAttribDC && m_hDC != NULL)
        ::SetWindowExtEx(m_hDC, cx, cy, &size);
    if (m_hAttribDC != NULL)
        ::SetWindowExtEx(m_hAttribDC, cx, cy, &size);
    return size;
}

CSize CDC::SetWindowExt(SIZE size)
{
    return SetWindowExt(size.cx, size.cy);
}

CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    SIZE size = {0, 0};
    if (m_hDC != m_hAttribDC && m_hDC != NULL)
        ::ScaleWindowExtEx(m_hDC, xNum, xDenom, yNum, yDenom, &size);
    if (m_hAttribDC != NULL)
        ::ScaleWindowExtEx(m_hAttribDC, xNum, xDenom, yNum, yDenom, &size);
    return size;
}

void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const
{
    // Conversions use the attribute DC's mapping; a NULL array or a count of zero or less is
    // ignored.
    if (lpPoints != NULL && nCount > 0)
        ::DPtoLP(m_hAttribDC, lpPoints, nCount);
}

void CDC::DPtoLP(LPRECT lpRect) const
{
    // A RECT is laid out as two POINTs, (left, top) then (right, bottom), so it converts as a
    // two-point array. Flipped axes can leave it with top below bottom.
    DPtoLP(reinterpret_cast<LPPOINT>(lpRect), 2);
}

// Sizes are lengths: they scale with the extents but ignore origins and the
// direction of the axes.
void CDC::DPtoLP(LPSIZE lpSize) const
{
    // Uses the magnitudes of the extents only. For a window extent of 1000 and a viewport extent
    // of -500, a height of 50 becomes 50*1000/500 = 100, still positive. A zero viewport extent
    // leaves that component unchanged rather than dividing by zero.
    if (lpSize == NULL)
        return;
    CSize sizeWinExt = GetWindowExt();
    CSize sizeVpExt = GetViewportExt();
    if (sizeVpExt.cx != 0)
        lpSize->cx = ::MulDiv(lpSize->cx, std::abs(sizeWinExt.cx), std::abs(sizeVpExt.cx));
    if (sizeVpExt.cy != 0)
        lpSize->cy = ::MulDiv(lpSize->cy, std::abs(sizeWinExt.cy), std::abs(sizeVpExt.cy));
}

void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const
{
    if (lpPoints != NULL && nCount > 0)
        ::LPtoDP(m_hAttribDC, lpPoints, nCount);
}

void CDC::LPtoDP(LPRECT lpRect) const
{
    LPtoDP(reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CDC::LPtoDP(LPSIZE lpSize) const
{
    // The inverse of the size DPtoLP: with a window extent of 1000 and a viewport extent of 500,
    // 100 becomes 50. A zero window extent leaves that component unchanged.
    if (lpSize == NULL)
        return;
    CSize sizeWinExt = GetWindowExt();
    CSize sizeVpExt = GetViewportExt();
    if (sizeWinExt.cx != 0)
        lpSize->cx = ::MulDiv(lpSize->cx, std::abs(sizeVpExt.cx), std::abs(sizeWinExt.cx));
    if (sizeWinExt.cy != 0)
        lpSize->cy = ::MulDiv(lpSize->cy, std::abs(sizeVpExt.cy), std::abs(sizeWinExt.cy));
}

// ------------------------------------------------------- regions and clipping

BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush)
{
    // Region painting and frame drawing use the output DC; a NULL region or brush answers FALSE
    // without calling GDI.
    if (pRgn == NULL || pBrush == NULL)
        return FALSE;
    return ::FillRgn(m_hDC, (HRGN)pRgn->m_hObject, (HBRUSH)pBrush->m_hObject);
}

BOOL CDC::FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight)
{
    if (pRgn == NULL || pBrush == NULL)
        return FALSE;
    return ::FrameRgn(m_hDC, (HRGN)pRgn->m_hObject, (HBRUSH)pBrush->m_hObject, nWidth, nHeight);
}

BOOL CDC::InvertRgn(CRgn* pRgn)
{
    return pRgn != NULL && ::InvertRgn(m_hDC, (HRGN)pRgn->m_hObject);
}

BOOL CDC::PaintRgn(CRgn* pRgn)
{
    return pRgn != NULL && ::PaintRgn(m_hDC, (HRGN)pRgn->m_hObject);
}

int CDC::GetClipBox(LPRECT lpRect) const
{
    if (lpRect == NULL)
        return ERROR;
    // Answers the region type of the output DC's clip box, or ERROR for a NULL rectangle.
    return ::GetClipBox(m_hDC, lpRect);
}

BOOL CDC::PtVisible(int x, int y) const
{
    return ::PtVisible(m_hDC, x, y);
}

BOOL CDC::PtVisible(POINT point) const
{
    return PtVisible(point.x, point.y);
}

BOOL CDC::RectVisible(LPCRECT lpRect) const
{
    return lpRect != NULL && ::RectVisible(m_hDC, lpRect);
}

int CDC::SelectClipRgn(CRgn* pRgn)
{
    // A NULL or empty CRgn passes a NULL region, which removes clipping. The answer is the
    // attribute DC's region type, or ERROR when neither handle is set.
    HRGN hRgn = pRgn != NULL ? (HRGN)pRgn->m_hObject : NULL;
    int nRet = ERROR;
    if (m_hDC != m_hAttribDC && m_hDC != NULL)
        nRet = ::SelectClipRgn(m_hDC, hRgn);
    if (m_hAttribDC != NULL)
        nRet = ::SelectClipRgn(m_hAttribDC, hRgn);
    return nRet;
}

int CDC::SelectClipRgn(CRgn* pRgn, int nMode)
{
    HRGN hRgn = pRgn != NULL ? (HRGN)pRgn->m_hObject : NULL;
    // A NULL region is only meaningful with RGN_COPY, which resets clipping to the default; any
    // other mode with NULL fails here.
    if (hRgn == NULL && nMode != RGN_COPY)
        return ERROR;
    int nRet = ERROR;
    if (m_hDC != m_hAttribDC && m_hDC != NULL)
        nRet = ::ExtSelectClipRgn(m_hDC, hRgn, nMode);
    if (m_hAttribDC != NULL)
        nRet = ::ExtSelectClipRgn(m_hAttribDC, hRgn, nMode);
    return nRet;
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2)
{
    int nRet = ERROR;
    // Clip changes go to both DCs so hit tests on the attribute DC match what the output DC draws;
    // the intersect and offset calls below do the same.
    if (m_hDC != m_hAttribDC && m_hDC != NULL)
        nRet = ::ExcludeClipRect(m_hDC, x1, y1, x2, y2);
    if (m_hAttribDC != NULL)
        nRet = ::ExcludeClipRect(m_hAttribDC, x1, y1, x2, y2);
    return nRet;
}

int CDC::ExcludeClipRect(LPCRECT lpRect)
{
    if (lpRect == NULL)
        return ERROR;
    return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CDC::ExcludeUpdateRgn(CWnd* pWnd)
{
    HWND hWnd = pWnd->GetSafeHwnd();
    // Works on the output DC only; a window without a handle, or no output DC, answers ERROR.
    if (hWnd == NULL || m_hDC == NULL)
        return ERROR;
    return ::ExcludeUpdateRgn(m_hDC, hWnd);
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2)
{
    int nRet = ERROR;
    if (m_hDC != m_hAttribDC && m_hDC != NULL)
        nRet = ::IntersectClipRect(m_hDC, x1, y1, x2, y2);
    if (m_hAttribDC != NULL)
        nRet = ::IntersectClipRect(m_hAttribDC, x1, y1, x2, y2);
    return nRet;
}

int CDC::IntersectClipRect(LPCRECT lpRect)
{
    if (lpRect == NULL)
        return ERROR;
    return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CDC::OffsetClipRgn(int x, int y)
{
    int nRet = ERROR;
    if (m_hDC != m_hAttribDC && m_hDC != NULL)
        nRet = ::OffsetClipRgn(m_hDC, x, y);
    if (m_hAttribDC != NULL)
        nRet = ::OffsetClipRgn(m_hAttribDC, x, y);
    return nRet;
}

int CDC::OffsetClipRgn(SIZE size)
{
    return OffsetClipRgn(size.cx, size.cy);
}

// --------------------------------------------------------------------- lines

CPoint CDC::GetCurrentPosition() const
{
    POINT pt = {0, 0};
    ::GetCurrentPositionEx(m_hAttribDC, &pt);
    return pt;
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT pt = {0, 0};
    // Moves both DCs; the previous position answered is the attribute DC's when present.
    if (m_hDC != m_hAttribDC && m_hDC != NULL)
        ::MoveToEx(m_hDC, x, y, &pt);
    if (m_hAttribDC != NULL)
        ::MoveToEx(m_hAttribDC, x, y, &pt);
    return pt;
}

CPoint CDC::MoveTo(POINT point)
{
    return MoveTo(point.x, point.y);
}

BOOL CDC::LineTo(int x, int y)
{
    // The attribute DC keeps the current position in step.
    if (m_hAttribDC != NULL && m_hAttribDC != m_hDC)
        ::MoveToEx(m_hAttribDC, x, y, NULL);
    // Only the output DC draws, and its own position advances to (x, y); the answer is just
    // whether drawing succeeded.
    return ::LineTo(m_hDC, x, y);
}

BOOL CDC::LineTo(POINT point)
{
    return LineTo(point.x, point.y);
}

BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    // Shapes and lines draw on the output DC only and need no attribute update, because they do
    // not move the current position.
    return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL CDC::Arc(LPCRECT lpRect, POINT ptStart, POINT ptEnd)
{
    if (lpRect == NULL)
        return FALSE;
    return Arc(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x, ptEnd.y);
}

BOOL CDC::Polyline(const POINT* lpPoints, int nCount)
{
    // A NULL array or a non-positive count answers FALSE without calling GDI; the poly calls below
    // follow the same rule.
    return lpPoints != NULL && nCount > 0 && ::Polyline(m_hDC, lpPoints, nCount);
}

BOOL CDC::PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount)
{
    return lpPoints != NULL && lpPolyPoints != NULL && nCount > 0 &&
           ::PolyPolyline(m_hDC, lpPoints, lpPolyPoints, (DWORD)nCount);
}

BOOL CDC::PolyBezier(const POINT* lpPoints, int nCount)
{
    return lpPoints != NULL && nCount > 0 && ::PolyBezier(m_hDC, lpPoints, (DWORD)nCount);
}

// ------------------------------------------------------------ simple drawing

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    // Quietly does nothing for a NULL rectangle or brush, since there is no result to report.
    if (lpRect != NULL && pBrush != NULL)
        ::FillRect(m_hDC, lpRect, (HBRUSH)pBrush->m_hObject);
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
    if (lpRect != NULL && pBrush != NULL)
        ::FrameRect(m_hDC, lpRect, (HBRUSH)pBrush->m_hObject);
}

void CDC::InvertRect(LPCRECT lpRect)
{
    if (lpRect != NULL)
        ::InvertRect(m_hDC, lpRect);
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon)
{
    // A NULL icon answers FALSE without drawing.
    return hIcon != NULL && ::DrawIcon(m_hDC, x, y, hIcon);
}

BOOL CDC::DrawIcon(POINT point, HICON hIcon)
{
    return DrawIcon(point.x, point.y, hIcon);
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH hBrush)
{
    // The content-type bits of nFlags are replaced, so a caller's own DST_* bits are ignored:
    // DSS_DISABLED | DST_BITMAP passed here is drawn as DSS_DISABLED | DST_ICON.
    return ::DrawStateA(m_hDC, hBrush, NULL, (LPARAM)hIcon, 0, pt.x, pt.y, size.cx, size.cy,
                        (nFlags & ~DRAWSTATE_TYPEMASK) | DST_ICON);
}

BOOL CDC::DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush)
{
    return ::DrawStateA(m_hDC, hBrush, NULL, (LPARAM)hBitmap, 0, pt.x, pt.y, size.cx, size.cy,
                        (nFlags & ~DRAWSTATE_TYPEMASK) | DST_BITMAP);
}

BOOL CDC::DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen,
                    HBRUSH hBrush)
{
    if (lpszText == NULL)
        return FALSE;
    // nTextLen travels as the WPARAM. bPrefixText selects between prefix-aware and plain text as
    // the content type, overriding any DST_* bits in nFlags.
    return AfxDrawStateA(m_hDC, hBrush, NULL, (LPARAM)lpszText, (WPARAM)nTextLen, pt.x, pt.y, size.cx, size.cy,
                        (nFlags & ~DRAWSTATE_TYPEMASK) | (bPrefixText ? DST_PREFIXTEXT : DST_TEXT));
}

void CDC::DrawFocusRect(LPCRECT lpRect)
{
    if (lpRect != NULL)
        ::DrawFocusRect(m_hDC, lpRect);
}

BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags)
{
    return lpRect != NULL && ::DrawEdge(m_hDC, lpRect, nEdge, nFlags);
}

BOOL CDC::DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState)
{
    return lpRect != NULL && ::DrawFrameControl(m_hDC, lpRect, nType, nState);
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    if (lpRect == NULL || m_hDC == NULL)
        return;
    // Normalizing first lets swapped corners fill the same area: (10,10)-(0,0) becomes
    // (0,0)-(10,10). All painting here uses the output DC; the attribute DC is not touched.
    CRect rect(lpRect);
    rect.NormalizeRect();
    const DWORD dwLayout = ::GetLayout(m_hDC);
    if (dwLayout != GDI_ERROR && (dwLayout & LAYOUT_RTL) != 0)
    {
        // A mirrored context: some GDIs (Wine's) turn an opaque text
        // rectangle round onto the pixels one column to the left of where
        // the same rectangle filled as a pattern goes, which leaves the
        // trailing column of a window unpainted. The pattern fill lands
        // where every other drawing does.
        HBRUSH hBrush = ::CreateSolidBrush(clr);
        // If the brush cannot be created, control falls through to the text-based fill below.
        if (hBrush != NULL)
        {
            HGDIOBJ hOld = ::SelectObject(m_hDC, hBrush);
            ::PatBlt(m_hDC, rect.left, rect.top, rect.Width(), rect.Height(), PATCOPY);
            ::SelectObject(m_hDC, hOld);
            ::DeleteObject(hBrush);
            return;
        }
    }
    // An opaque ExtTextOut with no characters fills the rectangle with the background colour. The
    // colour is set just for this call and put back afterwards, unless setting it failed.
    COLORREF clrOld = ::SetBkColor(m_hDC, clr);
    AfxExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, &rect, NULL, 0, NULL);
    if (clrOld != CLR_INVALID)
        ::SetBkColor(m_hDC, clrOld);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    // The width and height are added to the corner; negative sizes are handled by the
    // normalization in the other overload.
    CRect rect(x, y, x + cx, y + cy);
    FillSolidRect(&rect, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // Converts the corners to a width and height; a NULL rectangle draws nothing.
    if (lpRect != NULL)
        Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                   clrTopLeft, clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // Zero or negative sizes draw nothing. For x=0, y=0, cx=4, cy=3: the top fills columns 0-2 of
    // row 0 and the left fills rows 0-1 of column 0. The right fills column 3 and the bottom fills
    // row 2, so the bottom-right colour owns the top-right, bottom-left and bottom-right corners.
    if (cx <= 0 || cy <= 0)
        return;
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);             // top, without the top-right corner
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);             // left, without the bottom-left corner
    FillSolidRect(x + cx - 1, y, 1, cy, clrBottomRight);    // right, both corners
    FillSolidRect(x, y + cy - 1, cx, 1, clrBottomRight);    // bottom, both corners
}

// ------------------------------------------------------------------- shapes

BOOL CDC::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return ::Chord(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    return ::Ellipse(m_hDC, x1, y1, x2, y2);
}

BOOL CDC::Ellipse(LPCRECT lpRect)
{
    return lpRect != NULL && Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL CDC::Polygon(const POINT* lpPoints, int nCount)
{
    return lpPoints != NULL && nCount > 0 && ::Polygon(m_hDC, lpPoints, nCount);
}

BOOL CDC::PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount)
{
    return lpPoints != NULL && lpPolyCounts != NULL && nCount > 0 &&
           ::PolyPolygon(m_hDC, lpPoints, lpPolyCounts, nCount);
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    return ::Rectangle(m_hDC, x1, y1, x2, y2);
}

BOOL CDC::Rectangle(LPCRECT lpRect)
{
    return lpRect != NULL && Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
}

BOOL CDC::RoundRect(LPCRECT lpRect, POINT point)
{
    return lpRect != NULL && RoundRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, point.x, point.y);
}

// ------------------------------------------------------ pixels and bit blocks

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
    // Pixel and block transfers target the output DC, and a source, when used, is read from the
    // source CDC's output handle.
    return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    // A NULL source DC is passed on as NULL, which GDI accepts only for raster operations that do
    // not read a source.
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != NULL ? pSrcDC->m_hDC : NULL, xSrc, ySrc, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop)
{
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != NULL ? pSrcDC->m_hDC : NULL, xSrc, ySrc, nSrcWidth,
                        nSrcHeight, dwRop);
}

BOOL CDC::MaskBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, CBitmap& maskBitmap,
                  int xMask, int yMask, DWORD dwRop)
{
    return ::MaskBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != NULL ? pSrcDC->m_hDC : NULL, xSrc, ySrc,
                     (HBITMAP)maskBitmap.m_hObject, xMask, yMask, dwRop);
}

BOOL CDC::TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                         int nSrcWidth, int nSrcHeight, UINT clrTransparent)
{
    // Transparent and alpha transfers always read a source, so a NULL source answers FALSE before
    // calling GDI.
    if (pSrcDC == NULL)
        return FALSE;
    return ::TransparentBlt(m_hDC, xDest, yDest, nDestWidth, nDestHeight, pSrcDC->m_hDC, xSrc, ySrc, nSrcWidth,
                            nSrcHeight, clrTransparent);
}

BOOL CDC::AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend)
{
    if (pSrcDC == NULL)
        return FALSE;
    return ::AlphaBlend(m_hDC, xDest, yDest, nDestWidth, nDestHeight, pSrcDC->m_hDC, xSrc, ySrc, nSrcWidth,
                        nSrcHeight, blend);
}

COLORREF CDC::GetPixel(int x, int y) const
{
    // Reads the output DC; SetPixel answers the colour actually used, while SetPixelV answers only
    // success.
    return ::GetPixel(m_hDC, x, y);
}

COLORREF CDC::GetPixel(POINT point) const
{
    return GetPixel(point.x, point.y);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor)
{
    return ::SetPixel(m_hDC, x, y, crColor);
}

COLORREF CDC::SetPixel(POINT point, COLORREF crColor)
{
    return SetPixel(point.x, point.y, crColor);
}

BOOL CDC::SetPixelV(int x, int y, COLORREF crColor)
{
    return ::SetPixelV(m_hDC, x, y, crColor);
}

BOOL CDC::SetPixelV(POINT point, COLORREF crColor)
{
    return SetPixelV(point.x, point.y, crColor);
}

BOOL CDC::FloodFill(int x, int y, COLORREF crColor)
{
    return ::FloodFill(m_hDC, x, y, crColor);
}

BOOL CDC::ExtFloodFill(int x, int y, COLORREF crColor, UINT nFillType)
{
    return ::ExtFloodFill(m_hDC, x, y, crColor, nFillType);
}

// ---------------------------------------------------------------------- text

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    // A NULL string with a count of 0 draws the empty string, and a NULL string with any other
    // count fails. "abc" with -1 draws 3 characters.
    if (lpszString == NULL && nCount != 0)
        return FALSE;
    return AfxTextOutA(m_hDC, x, y, lpszString != NULL ? lpszString : "", stat_Length(lpszString, nCount));
}

BOOL CDC::TextOut(int x, int y, const CString& str)
{
    return TextOut(x, y, (LPCTSTR)str, str.GetLength());
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                     LPINT lpDxWidths)
{
    // A NULL string zeroes the count, so ETO_OPAQUE with a rectangle still fills it, which is what
    // FillSolidRect relies on.
    if (lpszString == NULL)
        nCount = 0;
    return AfxExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths)
{
    return ExtTextOut(x, y, nOptions, lpRect, (LPCTSTR)str, (UINT)str.GetLength(), lpDxWidths);
}

CSize CDC::TabbedTextOut(int x, int y, LPCTSTR lpszString, int nCount, int nTabPositions,
                         LPINT lpnTabStopPositions, int nTabOrigin)
{
    if (lpszString == NULL)
        return CSize(0, 0);
    LONG l = AfxTabbedTextOutA(m_hDC, x, y, lpszString, stat_Length(lpszString, nCount), nTabPositions,
                              lpnTabStopPositions, nTabOrigin);
    // The extent comes packed with the width in the low word and the height in the high word; the
    // casts to short sign-extend each half.
    return CSize((short)LOWORD(l), (short)HIWORD(l));
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    if (lpszString == NULL || lpRect == NULL)
        return 0;
    // nCount is passed as given, not through stat_Length. DT_MODIFYSTRING is stripped because the
    // string is const and that flag would let DrawText write into it.
    return AfxDrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat & ~(UINT)DT_MODIFYSTRING);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    return DrawText((LPCTSTR)str, str.GetLength(), lpRect, nFormat);
}

int CDC::DrawTextEx(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat, LPDRAWTEXTPARAMS lpDTParams)
{
    if (lpszString == NULL || lpRect == NULL)
        return 0;
    // Without DT_MODIFYSTRING the text is only read.
    return AfxDrawTextExA(m_hDC, const_cast<LPSTR>(lpszString), nCount, lpRect, nFormat & ~(UINT)DT_MODIFYSTRING,
                         lpDTParams);
}

int CDC::DrawTextEx(const CString& str, LPRECT lpRect, UINT nFormat, LPDRAWTEXTPARAMS lpDTParams)
{
    return DrawTextEx((LPCTSTR)str, str.GetLength(), lpRect, nFormat, lpDTParams);
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    SIZE size = {0, 0};
    // Measures with the attribute DC's font; GetOutputTextExtent below measures with the output
    // DC's. Both answer {0,0} for a NULL string.
    if (lpszString != NULL)
        AfxGetTextExtentPoint32A(m_hAttribDC, lpszString, stat_Length(lpszString, nCount), &size);
    return size;
}

CSize CDC::GetTextExtent(const CString& str) const
{
    return GetTextExtent((LPCTSTR)str, str.GetLength());
}

CSize CDC::GetOutputTextExtent(LPCTSTR lpszString, int nCount) const
{
    SIZE size = {0, 0};
    if (lpszString != NULL)
        AfxGetTextExtentPoint32A(m_hDC, lpszString, stat_Length(lpszString, nCount), &size);
    return size;
}

CSize CDC::GetOutputTextExtent(const CString& str) const
{
    return GetOutputTextExtent((LPCTSTR)str, str.GetLength());
}

CSize CDC::GetTabbedTextExtent(LPCTSTR lpszString, int nCount, int nTabPositions, LPINT lpnTabStopPositions) const
{
    if (lpszString == NULL)
        return CSize(0, 0);
    // Same packed result as TabbedTextOut: low word width, high word height.
    DWORD dw = ::GetTabbedTextExtentA(m_hAttribDC, lpszString, stat_Length(lpszString, nCount), nTabPositions,
                                      lpnTabStopPositions);
    return CSize((short)LOWORD(dw), (short)HIWORD(dw));
}

BOOL CDC::GrayString(CBrush* pBrush, GRAYSTRINGPROC lpfnOutput, LPARAM lpData, int nCount, int x, int y,
                     int nWidth, int nHeight)
{
    // A NULL brush is passed on as NULL; drawing uses the output DC.
    return ::GrayStringA(m_hDC, pBrush != NULL ? (HBRUSH)pBrush->m_hObject : NULL, lpfnOutput, lpData, nCount, x, y,
                         nWidth, nHeight);
}

UINT CDC::GetTextAlign() const
{
    return ::GetTextAlign(m_hAttribDC);
}

UINT CDC::SetTextAlign(UINT nFlags)
{
    auto call = [nFlags](HDC h) { return ::SetTextAlign(h, nFlags); };
    // GDI_ERROR is the answer when neither DC is present; otherwise it is the attribute DC's
    // previous alignment.
    CDC_SET_BOTH(call, UINT, GDI_ERROR);
}

int CDC::GetTextFace(int nCount, LPTSTR lpszFacename) const
{
    // A NULL buffer or a non-positive size answers 0 without calling GDI.
    if (lpszFacename == NULL || nCount <= 0)
        return 0;
    return ::GetTextFaceA(m_hAttribDC, nCount, lpszFacename);
}

int CDC::GetTextFace(CString& rString) const
{
    // The buffer is one char longer than the size passed and starts zeroed, so it stays terminated
    // even when the face name fills LF_FACESIZE.
    char szFace[LF_FACESIZE + 1] = {0};
    int nResult = ::GetTextFaceA(m_hAttribDC, LF_FACESIZE, szFace);
    rString = szFace;
    return nResult;
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const
{
    return lpMetrics != NULL && ::GetTextMetricsA(m_hAttribDC, lpMetrics);
}

BOOL CDC::GetOutputTextMetrics(LPTEXTMETRIC lpMetrics) const
{
    return lpMetrics != NULL && ::GetTextMetricsA(m_hDC, lpMetrics);
}

int CDC::GetTextCharacterExtra() const
{
    return ::GetTextCharacterExtra(m_hAttribDC);
}

int CDC::SetTextCharacterExtra(int nCharExtra)
{
    auto call = [nCharExtra](HDC h) { return ::SetTextCharacterExtra(h, nCharExtra); };
    // (int)0x80000000 is the failure answer when neither DC is present.
    CDC_SET_BOTH(call, int, (int)0x80000000);
}

BOOL CDC::GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const
{
    // A reversed range answers FALSE. The buffer must hold nLastChar - nFirstChar + 1 ints: 'A' to
    // 'Z' needs 26.
    return lpBuffer != NULL && nLastChar >= nFirstChar && ::GetCharWidth32A(m_hAttribDC, nFirstChar, nLastChar, lpBuffer);
}

BOOL CDC::ScrollDC(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* pRgnUpdate, LPRECT lpRectUpdate)
{
    // Scrolls the output DC's bits; a NULL update region is passed on as NULL.
    return ::ScrollDC(m_hDC, dx, dy, lpRectScroll, lpRectClip, pRgnUpdate != NULL ? (HRGN)pRgnUpdate->m_hObject : NULL,
                      lpRectUpdate);
}

#undef CDC_SET_BOTH

// ------------------------------------------------------------------ CPaintDC

IMPLEMENT_DYNAMIC(CPaintDC, CDC)

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd())
{
    ::ZeroMemory(&m_ps, sizeof(m_ps));
    // BeginPaint is only tried when the window has a handle. m_ps keeps the paint data that
    // EndPaint needs, and a failure throws instead of leaving an empty object.
    HDC hDC = m_hWnd != NULL ? ::BeginPaint(m_hWnd, &m_ps) : NULL;
    if (hDC == NULL)
        AfxThrowResourceException();
    // Attach records this object in the map, so FromHandle on the paint DC finds it during
    // painting.
    Attach(hDC);
}

CPaintDC::~CPaintDC()
{
    if (m_hDC != NULL)
    {
        // The handle is detached from this object first, and EndPaint, not DeleteDC, gives it
        // back.
        Detach();
        ::EndPaint(m_hWnd, &m_ps);
    }
}

// ----------------------------------------------------------------- CClientDC

IMPLEMENT_DYNAMIC(CClientDC, CDC)

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd())
{
    // With no window handle, GetDC(NULL) answers a DC for the whole screen, and the destructor's
    // ReleaseDC(NULL, ...) returns it.
    HDC hDC = ::GetDC(m_hWnd);
    if (hDC == NULL)
        AfxThrowResourceException();
    Attach(hDC);
}

CClientDC::~CClientDC()
{
    // Detach clears the object and answers the handle, which goes back to the window with
    // ReleaseDC rather than being deleted.
    if (m_hDC != NULL)
        ::ReleaseDC(m_hWnd, Detach());
}

// ----------------------------------------------------------------- CWindowDC

IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd())
{
    // A window DC covers the whole window, non-client area included; a NULL handle gives the whole
    // screen.
    HDC hDC = ::GetWindowDC(m_hWnd);
    if (hDC == NULL)
        AfxThrowResourceException();
    Attach(hDC);
}

CWindowDC::~CWindowDC()
{
    // Released the same way as CClientDC's handle.
    if (m_hDC != NULL)
        ::ReleaseDC(m_hWnd, Detach());
}

// ------------------------------------------------- device contexts of a CWnd

CDC* CWnd::GetDC()
{
    // Answers a possibly temporary CDC for the window's client DC; pass it back through ReleaseDC
    // below.
    return CDC::FromHandle(::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC()
{
    // Same as GetDC, but for the DC of the whole window.
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* pDC)
{
    if (pDC == NULL || pDC->m_hDC == NULL)
        return 0;
    // Returns the handle to the window but leaves pDC's fields as they are; answers 0 when there
    // is no handle to release.
    return ::ReleaseDC(m_hWnd, pDC->m_hDC);
}
