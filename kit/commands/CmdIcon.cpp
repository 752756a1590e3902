// CExtCmdIcon: pictures, reading icons and bitmaps, state pictures, scaling
// and archiving. Drawing and the made-up icons are in CmdIconPaint.cpp.
#include "CmdIcon.h"
#include "theme/PaintManager.h"
#include <commctrl.h>
#include <cstring>

namespace
{
// True when some pixel of a 32-bit picture has a non-zero alpha byte.
bool stat_HasAlpha(const CExtBitmap& bmp)
{
    if (bmp.GetBPP() != 32)
        return false;
    const int cx = bmp.GetWidth(), cy = bmp.GetHeight();
    for (int y = 0; y < cy; y++)
    {
        const BYTE* p = bmp.GetScanLine(y);
        for (int x = 0; x < cx; x++, p += 4)
            if (p[3] != 0)
                return true;
    }
    return false;
}

// Sets every alpha byte of a 32-bit picture to 255.
void stat_MakeOpaque(CExtBitmap& bmp)
{
    const int cx = bmp.GetWidth(), cy = bmp.GetHeight();
    for (int y = 0; y < cy; y++)
    {
        BYTE* p = bmp.GetScanLine(y);
        for (int x = 0; x < cx; x++, p += 4)
            p[3] = 255;
    }
}

// The icon as the system draws it into a 32-bit image list of its own size.
// Empty when the image list cannot be made or the image carries no alpha.
bool stat_ReadThroughImageList(HICON hIcon, int cx, int cy, CExtBitmap& bmp)
{
    bmp.Empty();
    HIMAGELIST hImageList = ::ImageList_Create(cx, cy, ILC_COLOR32, 1, 0);
    if (hImageList == NULL)
        return false;
    IMAGEINFO ii = {};
    if (::ImageList_ReplaceIcon(hImageList, -1, hIcon) == 0 && ::ImageList_GetImageInfo(hImageList, 0, &ii) &&
        ii.hbmImage != NULL)
        bmp.FromBitmap(ii.hbmImage, &ii.rcImage);
    ::ImageList_Destroy(hImageList);
    if (!stat_HasAlpha(bmp))
        bmp.Empty();
    return !bmp.IsEmpty();
}

// The icon from its own bitmaps: the colour comes from the colour bitmap (or,
// for a monochrome icon, from the lower half of the double-height mask,
// which is its image) and a pixel is opaque exactly where the mask (its upper
// half for a monochrome icon) is 0.
bool stat_ReadFromIconBitmaps(const ICONINFO& info, CExtBitmap& bmp)
{
    bmp.Empty();
    BITMAP bmMask = {};
    if (info.hbmMask == NULL || ::GetObjectA(info.hbmMask, sizeof(bmMask), &bmMask) == 0)
        return false;
    CExtBitmap bmpMask;
    if (!bmpMask.FromBitmap(info.hbmMask))
        return false;
    int cy = bmMask.bmHeight;
    if (info.hbmColor != NULL)
    {
        if (!bmp.FromBitmap(info.hbmColor))
            return false;
    }
    else
    {
        // A monochrome icon: AND mask over XOR image, each half the height.
        if (bmMask.bmHeight >= 2 && (bmMask.bmHeight & 1) == 0)
            cy = bmMask.bmHeight / 2;
        RECT rcImage = {0, bmMask.bmHeight - cy, bmMask.bmWidth, bmMask.bmHeight};
        if (!bmp.FromBitmap(info.hbmMask, &rcImage))
            return false;
    }
    if (!bmp.Make32())
    {
        bmp.Empty();
        return false;
    }
    const int cxPic = bmp.GetWidth(), cyPic = bmp.GetHeight();
    for (int y = 0; y < cyPic; y++)
    {
        BYTE* p = bmp.GetScanLine(y);
        for (int x = 0; x < cxPic; x++, p += 4)
        {
            BYTE m[4] = {0, 0, 0, 0};
            const bool bTransparent = y < cy && bmpMask.GetPixelRGBA(x, y, m) && (m[0] | m[1] | m[2]) != 0;
            p[3] = bTransparent ? 0 : 255;
        }
    }
    return true;
}
} // namespace

CExtCmdIcon::CExtCmdIcon()
{
}

CExtCmdIcon::CExtCmdIcon(const CExtCmdIcon& other)
{
    Assign(other);
}

CExtCmdIcon& CExtCmdIcon::operator=(const CExtCmdIcon& other)
{
    Assign(other);
    return *this;
}

CExtCmdIcon::~CExtCmdIcon()
{
    // Runs this class's own Empty: a derived part is gone by now.
    Empty();
}

void CExtCmdIcon::Assign(const CExtCmdIcon& other)
{
    if (&other == this)
        return;
    Empty();
    m_dwFlags = other.m_dwFlags;
    m_bmpNormal = other.m_bmpNormal;
    if ((m_dwFlags & CMDICONF_OWN_DISABLED) != 0)
        m_bmpDisabled = other.m_bmpDisabled;
    if ((m_dwFlags & CMDICONF_OWN_HOT) != 0)
        m_bmpHot = other.m_bmpHot;
    if ((m_dwFlags & CMDICONF_OWN_PRESSED) != 0)
        m_bmpPressed = other.m_bmpPressed;
    OnIconChanged();
}

void CExtCmdIcon::AssignFromHICON(HICON hIcon, bool bKeepHandle, bool bPlainBitmaps)
{
    Empty();
    if (hIcon == NULL)
        return;
    ICONINFO info = {};
    if (::GetIconInfo(hIcon, &info))
    {
        BITMAP bm = {};
        HBITMAP hbmSize = info.hbmColor != NULL ? info.hbmColor : info.hbmMask;
        if (hbmSize != NULL && ::GetObjectA(hbmSize, sizeof(bm), &bm) != 0)
        {
            const int cx = bm.bmWidth;
            const int cy = info.hbmColor != NULL ? bm.bmHeight : bm.bmHeight / 2;
            if (bPlainBitmaps || cx <= 0 || cy <= 0 || !stat_ReadThroughImageList(hIcon, cx, cy, m_bmpNormal))
                stat_ReadFromIconBitmaps(info, m_bmpNormal);
        }
        if (info.hbmColor != NULL)
            ::DeleteObject(info.hbmColor);
        if (info.hbmMask != NULL)
            ::DeleteObject(info.hbmMask);
    }
    if (!bKeepHandle)
        ::DestroyIcon(hIcon);
    OnIconChanged();
}

bool CExtCmdIcon::AssignFromHBITMAP(HBITMAP hBitmap, COLORREF clrTransparent, const RECT* pPart, bool bKeepHandle)
{
    Empty();
    if (hBitmap == NULL)
        return false;
    if (!m_bmpNormal.FromBitmap(hBitmap, pPart))
    {
        m_bmpNormal.Empty();
        return false;
    }
    // A 32-bit bitmap drawn by GDI leaves every alpha byte 0: such a picture
    // carries no alpha and is opaque.
    if (m_bmpNormal.GetBPP() == 32 && !stat_HasAlpha(m_bmpNormal))
        stat_MakeOpaque(m_bmpNormal);
    if (clrTransparent != (COLORREF)-1 && m_bmpNormal.Make32())
        m_bmpNormal.SetAlphaInRange(clrTransparent, 0, 0, NULL);
    if (!bKeepHandle)
        ::DeleteObject(hBitmap);
    OnIconChanged();
    return true;
}

bool CExtCmdIcon::IsEmpty() const
{
    return m_bmpNormal.IsEmpty();
}

void CExtCmdIcon::Empty()
{
    m_dwFlags = 0;
    m_bmpNormal.Empty();
    m_bmpDisabled.Empty();
    m_bmpHot.Empty();
    m_bmpPressed.Empty();
    OnIconChanged();
}

void CExtCmdIcon::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << m_dwFlags;
        m_bmpNormal.SerializeData(ar);
        if ((m_dwFlags & CMDICONF_OWN_DISABLED) != 0)
            m_bmpDisabled.SerializeData(ar);
        if ((m_dwFlags & CMDICONF_OWN_HOT) != 0)
            m_bmpHot.SerializeData(ar);
        if ((m_dwFlags & CMDICONF_OWN_PRESSED) != 0)
            m_bmpPressed.SerializeData(ar);
        return;
    }
    Empty();
    try
    {
        DWORD dwFlags = 0;
        ar >> dwFlags;
        m_dwFlags = dwFlags;
        m_bmpNormal.SerializeData(ar);
        if ((m_dwFlags & CMDICONF_OWN_DISABLED) != 0)
            m_bmpDisabled.SerializeData(ar);
        if ((m_dwFlags & CMDICONF_OWN_HOT) != 0)
            m_bmpHot.SerializeData(ar);
        if ((m_dwFlags & CMDICONF_OWN_PRESSED) != 0)
            m_bmpPressed.SerializeData(ar);
    }
    catch (...)
    {
        // A half-read icon is no icon.
        Empty();
        throw;
    }
    OnIconChanged();
}

SIZE CExtCmdIcon::GetSize() const
{
    return m_bmpNormal.GetSize();
}

void CExtCmdIcon::OnThemeInstalled()
{
    ResetGeneratedPictures();
}

void CExtCmdIcon::ResetGeneratedPictures()
{
    if ((m_dwFlags & CMDICONF_OWN_DISABLED) == 0)
        m_bmpDisabled.Empty();
    if ((m_dwFlags & CMDICONF_OWN_HOT) == 0)
        m_bmpHot.Empty();
    if ((m_dwFlags & CMDICONF_OWN_PRESSED) == 0)
        m_bmpPressed.Empty();
}

void CExtCmdIcon::OnIconChanged()
{
}

void CExtCmdIcon::GenerateStatePictures(CExtPaintManager* pPM)
{
    if (IsEmpty())
        return;
    if (pPM != NULL)
    {
        if (pPM->CreateDisabledIconPicture(this))
            OnIconChanged();
        return;
    }
    if ((m_dwFlags & CMDICONF_OWN_DISABLED) != 0)
        return;
    m_bmpDisabled = m_bmpNormal;
    m_bmpDisabled.Make32();
    m_bmpDisabled.MakeGrayscale(::GetSysColor(COLOR_3DFACE));
    m_bmpDisabled.AdjustAlpha(-0.5);
    OnIconChanged();
}

void CExtCmdIcon::OnSystemColorsChanged(CExtPaintManager* pPM)
{
    ResetGeneratedPictures();
    GenerateStatePictures(pPM);
}

void CExtCmdIcon::OnSettingsChanged(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection)
{
    (void)uFlags;
    (void)lpszSection;
    ResetGeneratedPictures();
    GenerateStatePictures(pPM);
}

void CExtCmdIcon::OnDisplayModeChanged(CExtPaintManager* pPM, int nDepthBPP, int cxScreen, int cyScreen)
{
    (void)nDepthBPP;
    (void)cxScreen;
    (void)cyScreen;
    ResetGeneratedPictures();
    GenerateStatePictures(pPM);
}

void CExtCmdIcon::OnVisualThemeChanged(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    (void)lParam;
    ResetGeneratedPictures();
    GenerateStatePictures(pPM);
}

bool CExtCmdIcon::Scale(SIZE size)
{
    if (IsEmpty() || size.cx <= 0 || size.cy <= 0)
        return false;
    const SIZE sizeNow = GetSize();
    if (sizeNow.cx == size.cx && sizeNow.cy == size.cy)
        return true;
    // Every picture is resampled into a copy first: when one fails, the
    // icon keeps all its pictures as they were instead of mixed sizes.
    CExtBitmap* const pictures[] = {&m_bmpNormal, &m_bmpDisabled, &m_bmpHot, &m_bmpPressed};
    CExtBitmap scaled[4];
    for (int i = 0; i < 4; i++)
    {
        if (pictures[i]->IsEmpty())
            continue;
        if (!scaled[i].AssignFromOther(*pictures[i]) || !scaled[i].Scale(size.cx, size.cy))
            return false;
    }
    for (int i = 0; i < 4; i++)
        if (!pictures[i]->IsEmpty())
            pictures[i]->Swap(scaled[i]);
    OnIconChanged();
    return true;
}

bool CExtCmdIcon::AssignScaled(const CExtCmdIcon& other, SIZE size)
{
    if (other.IsEmpty() || size.cx <= 0 || size.cy <= 0)
        return false;
    if (&other == this)
        return Scale(size);
    Empty();
    Assign(other);
    return Scale(size);
}

CExtBitmap& CExtCmdIcon::GetStatePicture(int nState, CExtPaintManager* pPM)
{
    CExtBitmap* pState = NULL;
    switch (nState)
    {
    case PAINT_DISABLED:
        pState = &m_bmpDisabled;
        break;
    case PAINT_HOT:
        pState = &m_bmpHot;
        break;
    case PAINT_PRESSED:
        pState = &m_bmpPressed;
        break;
    default:
        return m_bmpNormal;
    }
    if (pState->IsEmpty() && !m_bmpNormal.IsEmpty())
        GenerateStatePictures(pPM);
    return pState->IsEmpty() ? m_bmpNormal : *pState;
}
