/*
 * Wraps Win32 pens, brushes, fonts, bitmaps, regions and palettes, with every wrapper of every
 * kind sharing one process-wide handle map. Each Create... member refuses to run while a handle is
 * held, calls the Win32 creator and passes the result to AttachCreated, which goes through Attach
 * and records the wrapper as the permanent owner of that handle. Detach drops that record, and
 * DeleteObject detaches before destroying the handle. Each typed FromHandle goes through
 * CGdiObject::FromHandle, and the map builds a temporary wrapper through stat_NewTempGdiObject
 * when no owner exists. DeleteTempMap frees those temporaries after their handle has been set to
 * NULL.
 */
#include "Gdi.h"
#include "DC.h"
#include "GdiHandleMap.h"
#include "Module.h"
#include "Wnd.h"

namespace
{
// A temporary wrapper of the handle's own kind, so that the typed FromHandle
// functions hand out objects of the type they promise.
CGdiObject* stat_NewTempGdiObject(HGDIOBJ h)
{
    // The wrapper class follows GetObjectType, and both plain and extended pens get a CPen. Any
    // other result, including 0 for an invalid handle, gets a plain CGdiObject.
    CGdiObject* p;
    switch (::GetObjectType(h))
    {
    case OBJ_PEN:
    case OBJ_EXTPEN: p = new CPen; break;
    case OBJ_BRUSH: p = new CBrush; break;
    case OBJ_FONT: p = new CFont; break;
    case OBJ_BITMAP: p = new CBitmap; break;
    case OBJ_REGION: p = new CRgn; break;
    case OBJ_PAL: p = new CPalette; break;
    default: p = new CGdiObject; break;
    }
    // Stored directly rather than through Attach, so the wrapper is never entered as a permanent
    // owner and the map keeps it only in its temporary table.
    p->m_hObject = h;
    return p;
}

// The map calls this with NULL just before deleting a temporary wrapper, so its destructor's
// DeleteObject finds nothing to destroy. It also calls it with the handle when it reuses a
// temporary that was detached in the meantime.
void stat_SetTempGdiHandle(CGdiObject* p, HGDIOBJ h)
{
    p->m_hObject = h;
}

// Never destroyed: wrappers with static storage (process-wide brushes and
// fonts) may still unregister themselves after other statics are gone.
CGdiHandleMap<HGDIOBJ, CGdiObject>& stat_GdiMap()
{
    // Allocated on first call and never deleted, so the map outlives every static wrapper.
    // Function-local static initialisation is thread-safe in C++11.
    static CGdiHandleMap<HGDIOBJ, CGdiObject>* s_pMap =
        new CGdiHandleMap<HGDIOBJ, CGdiObject>(stat_NewTempGdiObject, stat_SetTempGdiHandle);
    return *s_pMap;
}

// A free function with no arguments, handed to AfxRegisterTempCleanup by FromHandle.
void stat_DeleteTempGdiObjects()
{
    CGdiObject::DeleteTempMap();
}
} // namespace

// ---------------------------------------------------------------- CGdiObject

IMPLEMENT_DYNCREATE(CGdiObject, CObject)

CGdiObject::~CGdiObject()
{
    // For an owning wrapper this destroys the handle and removes its map entry. For a temporary
    // one, the map has already set m_hObject to NULL, so nothing is destroyed.
    DeleteObject();
}

HGDIOBJ CGdiObject::GetSafeHandle() const
{
    // Read through a volatile so that the test of the object pointer is kept.
    const CGdiObject* volatile pThis = this;
    return pThis == NULL ? NULL : pThis->m_hObject;
}

CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ h)
{
    // Registered on every call, before the lookup, so the cleanup is in place whenever a temporary
    // wrapper might be created.
    AfxRegisterTempCleanup(stat_DeleteTempGdiObjects);
    return stat_GdiMap().FromHandle(h);
}

void PASCAL CGdiObject::DeleteTempMap()
{
    stat_GdiMap().DeleteTemp();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    // A held handle is never replaced. If two wrappers attach the same handle, SetPermanent
    // overwrites the entry, and the later wrapper becomes the one FromHandle returns.
    if (hObject == NULL || m_hObject != NULL)
        return FALSE;
    m_hObject = hObject;
    // This entry is what makes FromHandle hand back this very object for the handle.
    stat_GdiMap().SetPermanent(m_hObject, this);
    return TRUE;
}

BOOL CGdiObject::AttachCreated(HGDIOBJ h)
{
    if (h == NULL)
        return FALSE;
    // Because h is known to be non-NULL, Attach can fail here only when a handle is already held.
    // The new handle is then destroyed so it is not left without an owner.
    if (!Attach(h))
    {
        ::DeleteObject(h);
        return FALSE;
    }
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    // RemoveHandle erases the entry only while it still names this object. Detaching a wrapper
    // whose entry was taken over by a second wrapper therefore leaves the newer one registered.
    if (h != NULL)
        stat_GdiMap().RemoveHandle(h, this);
    // Cleared for temporary wrappers too. Their entry in the temporary table stays, and the next
    // FromHandle of the same handle puts the handle back through stat_SetTempGdiHandle.
    m_hObject = NULL;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == NULL)
        return FALSE;
    // Detach runs first, so the map entry is gone before the handle is destroyed. The result of
    // ::DeleteObject is passed through.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    if (m_hObject == NULL)
        return 0;
    // Calls the ANSI form explicitly, matching the framework's ANSI build. Returns 0 on failure or
    // when nCount is too small for the object's structure.
    return ::GetObjectA(m_hObject, nCount, lpObject);
}

UINT CGdiObject::GetObjectType() const
{
    // Keeps 0 for a wrapper with no handle, the same value GetObjectType gives for an invalid
    // handle.
    return m_hObject != NULL ? (UINT)::GetObjectType(m_hObject) : 0;
}

BOOL CGdiObject::CreateStockObject(int nIndex)
{
    if (m_hObject != NULL)
        return FALSE;
    // Stock objects are never really deleted, so owning one is harmless.
    return Attach(::GetStockObject(nIndex));
}

BOOL CGdiObject::UnrealizeObject()
{
    return m_hObject != NULL && ::UnrealizeObject(m_hObject);
}

// ---------------------------------------------------------------------- CPen

IMPLEMENT_DYNAMIC(CPen, CGdiObject)

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor)
{
    // The object is fully constructed with m_hObject NULL before CreatePen runs, so the failure
    // throws without anything to clean up.
    if (!CreatePen(nPenStyle, nWidth, crColor))
        AfxThrowResourceException();
}

CPen::CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount, const DWORD* lpStyle)
{
    if (!CreatePen(nPenStyle, nWidth, pLogBrush, nStyleCount, lpStyle))
        AfxThrowResourceException();
}

CPen* PASCAL CPen::FromHandle(HPEN hPen)
{
    return static_cast<CPen*>(CGdiObject::FromHandle(hPen));
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    if (m_hObject != NULL)
        return FALSE;
    return AttachCreated(::CreatePen(nPenStyle, nWidth, crColor));
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount, const DWORD* lpStyle)
{
    if (m_hObject != NULL || pLogBrush == NULL)
        return FALSE;
    // ExtCreatePen takes style, width and style count as DWORD. A zero nStyleCount with NULL
    // lpStyle is the default used by the header.
    return AttachCreated(::ExtCreatePen((DWORD)nPenStyle, (DWORD)nWidth, pLogBrush, (DWORD)nStyleCount, lpStyle));
}

BOOL CPen::CreatePenIndirect(LPLOGPEN lpLogPen)
{
    if (m_hObject != NULL || lpLogPen == NULL)
        return FALSE;
    return AttachCreated(::CreatePenIndirect(lpLogPen));
}

int CPen::GetLogPen(LOGPEN* pLogPen) const
{
    return GetObject(sizeof(LOGPEN), pLogPen);
}

int CPen::GetExtLogPen(EXTLOGPEN* pLogPen) const
{
    return GetObject(sizeof(EXTLOGPEN), pLogPen);
}

// -------------------------------------------------------------------- CBrush

IMPLEMENT_DYNAMIC(CBrush, CGdiObject)

CBrush::CBrush(COLORREF crColor)
{
    if (!CreateSolidBrush(crColor))
        AfxThrowResourceException();
}

CBrush::CBrush(int nIndex, COLORREF crColor)
{
    if (!CreateHatchBrush(nIndex, crColor))
        AfxThrowResourceException();
}

CBrush::CBrush(CBitmap* pBitmap)
{
    if (!CreatePatternBrush(pBitmap))
        AfxThrowResourceException();
}

CBrush* PASCAL CBrush::FromHandle(HBRUSH hBrush)
{
    return static_cast<CBrush*>(CGdiObject::FromHandle(hBrush));
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    if (m_hObject != NULL)
        return FALSE;
    return AttachCreated(::CreateSolidBrush(crColor));
}

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor)
{
    if (m_hObject != NULL)
        return FALSE;
    return AttachCreated(::CreateHatchBrush(nIndex, crColor));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush)
{
    if (m_hObject != NULL || lpLogBrush == NULL)
        return FALSE;
    return AttachCreated(::CreateBrushIndirect(lpLogBrush));
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    if (m_hObject != NULL || pBitmap == NULL || pBitmap->m_hObject == NULL)
        return FALSE;
    return AttachCreated(::CreatePatternBrush((HBITMAP)pBitmap->m_hObject));
}

BOOL CBrush::CreateDIBPatternBrush(const void* lpPackedDIB, UINT nUsage)
{
    if (m_hObject != NULL || lpPackedDIB == NULL)
        return FALSE;
    return AttachCreated(::CreateDIBPatternBrushPt(lpPackedDIB, nUsage));
}

BOOL CBrush::CreateSysColorBrush(int nIndex)
{
    if (m_hObject != NULL)
        return FALSE;
    // Uses Attach, not AttachCreated, because the handle comes from GetSysColorBrush rather than
    // being created here. For an index with no system brush the result is NULL, and Attach fails
    // without destroying anything.
    return Attach(::GetSysColorBrush(nIndex));
}

int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) const
{
    return GetObject(sizeof(LOGBRUSH), pLogBrush);
}

// --------------------------------------------------------------------- CFont

IMPLEMENT_DYNAMIC(CFont, CGdiObject)

CFont* PASCAL CFont::FromHandle(HFONT hFont)
{
    return static_cast<CFont*>(CGdiObject::FromHandle(hFont));
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    if (m_hObject != NULL || lpLogFont == NULL)
        return FALSE;
    return AttachCreated(::CreateFontIndirectA(lpLogFont));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename)
{
    if (m_hObject != NULL)
        return FALSE;
    return AttachCreated(::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline,
                                       cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality,
                                       nPitchAndFamily, lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC)
{
    LOGFONT logFont;
    ::ZeroMemory(&logFont, sizeof(logFont));
    // DEFAULT_CHARSET lets the font mapper choose a character set from the face name, since the
    // zeroed structure would otherwise request charset 0.
    logFont.lfCharSet = DEFAULT_CHARSET;
    // Still in tenths of a point here; CreatePointFontIndirect converts it.
    logFont.lfHeight = nPointSize;
    if (lpszFaceName != NULL)
        ::lstrcpynA(logFont.lfFaceName, lpszFaceName, LF_FACESIZE);
    return CreatePointFontIndirect(&logFont, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC)
{
    if (m_hObject != NULL || lpLogFont == NULL)
        return FALSE;
    // Prefers the caller's attribute DC, so the height matches its mapping mode. Otherwise it
    // borrows the screen DC.
    HDC hDC = (pDC != NULL && pDC->m_hAttribDC != NULL) ? pDC->m_hAttribDC : ::GetDC(NULL);
    if (hDC == NULL)
        return FALSE;

    // Tenths of a point to device pixels, then to the DC's logical units
    // (measured from the logical origin so that the window origin cancels).
    LOGFONT logFont = *lpLogFont;
    // Worked example: 120 tenths at 96 pixels per inch gives MulDiv(96, 120, 720) = 16 device
    // pixels. MulDiv rounds rather than truncates.
    POINT pt[2] = {{0, 0}, {0, ::MulDiv(::GetDeviceCaps(hDC, LOGPIXELSY), logFont.lfHeight, 720)}};
    ::DPtoLP(hDC, pt, 2);
    // In MM_TEXT this stays 16. In mapping modes whose y axis grows upward the difference comes
    // out negative, hence the absolute value next.
    int nHeight = pt[1].y - pt[0].y;
    // 16 becomes -16. A negative lfHeight asks GDI to match the character height rather than the
    // cell height.
    logFont.lfHeight = -(nHeight < 0 ? -nHeight : nHeight);

    // Repeats the test from the DC choice, so only the screen DC borrowed here is released and
    // never the caller's attribute DC.
    if (pDC == NULL || pDC->m_hAttribDC == NULL)
        ::ReleaseDC(NULL, hDC);
    return CreateFontIndirect(&logFont);
}

int CFont::GetLogFont(LOGFONT* pLogFont) const
{
    return GetObject(sizeof(LOGFONT), pLogFont);
}

// ------------------------------------------------------------------- CBitmap

IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

CBitmap* PASCAL CBitmap::FromHandle(HBITMAP hBitmap)
{
    return static_cast<CBitmap*>(CGdiObject::FromHandle(hBitmap));
}

BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName)
{
    if (m_hObject != NULL || lpszResourceName == NULL)
        return FALSE;
    return AttachCreated(::LoadBitmapA(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    // An ID of 0 gives a NULL pointer, which the string overload rejects.
    return LoadBitmap(MAKEINTRESOURCEA(nIDResource));
}

BOOL CBitmap::LoadOEMBitmap(UINT nIDBitmap)
{
    if (m_hObject != NULL)
        return FALSE;
    // A NULL instance tells LoadBitmap to load one of the system's predefined bitmaps.
    return AttachCreated(::LoadBitmapA(NULL, MAKEINTRESOURCEA(nIDBitmap)));
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
{
    if (m_hObject != NULL)
        return FALSE;
    return AttachCreated(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

BOOL CBitmap::CreateBitmapIndirect(LPBITMAP lpBitmap)
{
    if (m_hObject != NULL || lpBitmap == NULL)
        return FALSE;
    return AttachCreated(::CreateBitmapIndirect(lpBitmap));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    if (m_hObject != NULL || pDC == NULL || pDC->m_hDC == NULL)
        return FALSE;
    return AttachCreated(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}

BOOL CBitmap::CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight)
{
    if (m_hObject != NULL || pDC == NULL || pDC->m_hDC == NULL)
        return FALSE;
    return AttachCreated(::CreateDiscardableBitmap(pDC->m_hDC, nWidth, nHeight));
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const
{
    return GetObject(sizeof(BITMAP), pBitMap);
}

DWORD CBitmap::SetBitmapBits(DWORD dwCount, const void* lpBits)
{
    if (m_hObject == NULL || lpBits == NULL)
        return 0;
    return (DWORD)::SetBitmapBits((HBITMAP)m_hObject, dwCount, lpBits);
}

DWORD CBitmap::GetBitmapBits(DWORD dwCount, LPVOID lpBits) const
{
    if (m_hObject == NULL || lpBits == NULL)
        return 0;
    return (DWORD)::GetBitmapBits((HBITMAP)m_hObject, (LONG)dwCount, lpBits);
}

CSize CBitmap::SetBitmapDimension(int nWidth, int nHeight)
{
    SIZE size = {0, 0};
    // The API stores the previous dimension in size. Without a handle, (0, 0) is returned.
    if (m_hObject != NULL)
        ::SetBitmapDimensionEx((HBITMAP)m_hObject, nWidth, nHeight, &size);
    return size;
}

CSize CBitmap::GetBitmapDimension() const
{
    SIZE size = {0, 0};
    if (m_hObject != NULL)
        ::GetBitmapDimensionEx((HBITMAP)m_hObject, &size);
    return size;
}

// ---------------------------------------------------------------------- CRgn

IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

CRgn* PASCAL CRgn::FromHandle(HRGN hRgn)
{
    return static_cast<CRgn*>(CGdiObject::FromHandle(hRgn));
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    if (m_hObject != NULL)
        return FALSE;
    return AttachCreated(::CreateRectRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect)
{
    if (m_hObject != NULL || lpRect == NULL)
        return FALSE;
    return AttachCreated(::CreateRectRgnIndirect(lpRect));
}

BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2)
{
    if (m_hObject != NULL)
        return FALSE;
    return AttachCreated(::CreateEllipticRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT lpRect)
{
    if (m_hObject != NULL || lpRect == NULL)
        return FALSE;
    return AttachCreated(::CreateEllipticRgnIndirect(lpRect));
}

BOOL CRgn::CreatePolygonRgn(const POINT* lpPoints, int nCount, int nMode)
{
    // Fewer than two points are rejected here before reaching GDI.
    if (m_hObject != NULL || lpPoints == NULL || nCount < 2)
        return FALSE;
    return AttachCreated(::CreatePolygonRgn(lpPoints, nCount, nMode));
}

BOOL CRgn::CreatePolyPolygonRgn(const POINT* lpPoints, const INT* lpPolyCounts, int nCount, int nPolyFillMode)
{
    if (m_hObject != NULL || lpPoints == NULL || lpPolyCounts == NULL || nCount <= 0)
        return FALSE;
    return AttachCreated(::CreatePolyPolygonRgn(lpPoints, lpPolyCounts, nCount, nPolyFillMode));
}

BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3)
{
    if (m_hObject != NULL)
        return FALSE;
    return AttachCreated(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
}

BOOL CRgn::CreateFromData(const XFORM* lpXForm, int nCount, const RGNDATA* pRgnData)
{
    // nCount is a byte count and must at least cover the RGNDATAHEADER at the start of pRgnData.
    if (m_hObject != NULL || pRgnData == NULL || nCount < (int)sizeof(RGNDATAHEADER))
        return FALSE;
    return AttachCreated(::ExtCreateRegion(lpXForm, (DWORD)nCount, pRgnData));
}

void CRgn::SetRectRgn(int x1, int y1, int x2, int y2)
{
    // Does nothing, and reports nothing, when no region is held.
    if (m_hObject != NULL)
        ::SetRectRgn((HRGN)m_hObject, x1, y1, x2, y2);
}

void CRgn::SetRectRgn(LPCRECT lpRect)
{
    if (lpRect != NULL)
        SetRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
{
    if (m_hObject == NULL || pRgn1 == NULL || pRgn1->m_hObject == NULL)
        return ERROR;
    // The second region may be absent only for RGN_COPY, which uses pRgn1 alone.
    HRGN hRgn2 = pRgn2 != NULL ? (HRGN)pRgn2->m_hObject : NULL;
    if (hRgn2 == NULL && nCombineMode != RGN_COPY)
        return ERROR;
    // Returns NULLREGION, SIMPLEREGION, COMPLEXREGION or ERROR, the same codes as ::CombineRgn.
    return ::CombineRgn((HRGN)m_hObject, (HRGN)pRgn1->m_hObject, hRgn2, nCombineMode);
}

int CRgn::CopyRgn(const CRgn* pRgnSrc)
{
    // A copy is a combine in RGN_COPY mode, so it shares CombineRgn's checks. The source must hold
    // a region, and so must this object.
    return CombineRgn(pRgnSrc, NULL, RGN_COPY);
}

BOOL CRgn::EqualRgn(const CRgn* pRgn) const
{
    if (m_hObject == NULL || pRgn == NULL || pRgn->m_hObject == NULL)
        return FALSE;
    return ::EqualRgn((HRGN)m_hObject, (HRGN)pRgn->m_hObject);
}

int CRgn::OffsetRgn(int x, int y)
{
    return m_hObject != NULL ? ::OffsetRgn((HRGN)m_hObject, x, y) : ERROR;
}

int CRgn::OffsetRgn(POINT point)
{
    return OffsetRgn(point.x, point.y);
}

int CRgn::GetRgnBox(LPRECT lpRect) const
{
    if (m_hObject == NULL || lpRect == NULL)
        return ERROR;
    return ::GetRgnBox((HRGN)m_hObject, lpRect);
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    return m_hObject != NULL && ::PtInRegion((HRGN)m_hObject, x, y);
}

BOOL CRgn::PtInRegion(POINT point) const
{
    return PtInRegion(point.x, point.y);
}

BOOL CRgn::RectInRegion(LPCRECT lpRect) const
{
    return m_hObject != NULL && lpRect != NULL && ::RectInRegion((HRGN)m_hObject, lpRect);
}

int CRgn::GetRegionData(LPRGNDATA lpRgnData, int nCount) const
{
    // A zero nCount with a NULL buffer makes GetRegionData return the buffer size needed. A
    // negative count is turned away, since it would become a huge DWORD.
    if (m_hObject == NULL || nCount < 0)
        return 0;
    return (int)::GetRegionData((HRGN)m_hObject, (DWORD)nCount, lpRgnData);
}

// ------------------------------------------------------------------ CPalette

IMPLEMENT_DYNAMIC(CPalette, CGdiObject)

CPalette* PASCAL CPalette::FromHandle(HPALETTE hPalette)
{
    return static_cast<CPalette*>(CGdiObject::FromHandle(hPalette));
}

BOOL CPalette::CreatePalette(LPLOGPALETTE lpLogPalette)
{
    if (m_hObject != NULL || lpLogPalette == NULL)
        return FALSE;
    return AttachCreated(::CreatePalette(lpLogPalette));
}

BOOL CPalette::CreateHalftonePalette(CDC* pDC)
{
    if (m_hObject != NULL || pDC == NULL || pDC->m_hDC == NULL)
        return FALSE;
    return AttachCreated(::CreateHalftonePalette(pDC->m_hDC));
}

int CPalette::GetEntryCount() const
{
    WORD nEntries = 0;
    // For a palette handle, GetObject writes the number of entries as a single WORD. A return of 0
    // means failure.
    if (GetObject(sizeof(WORD), &nEntries) == 0)
        return 0;
    return (int)nEntries;
}

UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const
{
    if (m_hObject == NULL || lpPaletteColors == NULL)
        return 0;
    return ::GetPaletteEntries((HPALETTE)m_hObject, nStartIndex, nNumEntries, lpPaletteColors);
}

UINT CPalette::SetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors)
{
    if (m_hObject == NULL || lpPaletteColors == NULL)
        return 0;
    return ::SetPaletteEntries((HPALETTE)m_hObject, nStartIndex, nNumEntries, lpPaletteColors);
}

void CPalette::AnimatePalette(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors)
{
    if (m_hObject != NULL && lpPaletteColors != NULL)
        ::AnimatePalette((HPALETTE)m_hObject, nStartIndex, nNumEntries, lpPaletteColors);
}

UINT CPalette::GetNearestPaletteIndex(COLORREF crColor) const
{
    // CLR_INVALID signals that there is no palette to search.
    return m_hObject != NULL ? ::GetNearestPaletteIndex((HPALETTE)m_hObject, crColor) : CLR_INVALID;
}

BOOL CPalette::ResizePalette(UINT nNumEntries)
{
    return m_hObject != NULL && ::ResizePalette((HPALETTE)m_hObject, nNumEntries);
}

// ------------------------------------------------------------ fonts of a CWnd

CFont* CWnd::GetFont() const
{
    // A window using the system font answers NULL, and FromHandle then returns NULL. Otherwise the
    // result is the owning CFont, or a temporary one valid only until the temporary wrappers are
    // freed.
    return CFont::FromHandle((HFONT)::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
}

// GetSafeHandle accepts a NULL pFont. The low word of lParam carries the redraw flag.
void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    // NULL gives the control back its system font.
    ::SendMessageA(m_hWnd, WM_SETFONT, (WPARAM)pFont->GetSafeHandle(), MAKELPARAM(bRedraw, 0));
}
