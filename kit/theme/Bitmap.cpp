// CExtBitmap: the picture block, pixel access and the pixel operations.
#include "PaintManager.h"
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <vector>

namespace
{
// Bytes between the info header and the pixels. For 1, 4 and 8 bits this is a full colour table of
// 2^bpp four-byte entries (1024 bytes at 8 bits). For 16 and 32 bits it is the four DWORD masks
// (16 bytes). For 24 bits it is nothing.
size_t stat_ExtraSize(int nBPP)
{
    if (nBPP <= 8)
        return (size_t)4 << nBPP;
    if (nBPP == 16 || nBPP == 32)
        return 4 * sizeof(DWORD);
    return 0;
}

// Row size in bytes, padded up to whole DWORDs. For example, 3 pixels at 24 bits are 72 bits, and
// (72 + 31) / 32 gives 3 DWORDs, which is 12 bytes.
size_t stat_Stride(int cx, int nBPP)
{
    return ((size_t)cx * (size_t)nBPP + 31) / 32 * 4;
}

// Tests red, green and blue of clr, each against the range from the matching channel of clrFrom to
// that value plus the matching tolerance channel, capped at 255. Bits above the low 24 are
// ignored. For example, from 200 with tolerance 100 accepts 200 to 255.
bool stat_InRange(COLORREF clr, COLORREF clrFrom, COLORREF clrTolerance)
{
    for (int nShift = 0; nShift <= 16; nShift += 8)
    {
        const int c = (int)((clr >> nShift) & 0xFF);
        const int lo = (int)((clrFrom >> nShift) & 0xFF);
        int hi = lo + (int)((clrTolerance >> nShift) & 0xFF);
        if (hi > 255)
            hi = 255;
        if (c < lo || c > hi)
            return false;
    }
    return true;
}

// Stretches a 5-bit channel to 8 bits by repeating its top bits in the low bits, so 0 stays 0 and
// 31 becomes 248 | 7 = 255.
BYTE stat_Widen5(DWORD v)
{
    return (BYTE)((v << 3) | (v >> 2));
}

// The same for a 6-bit channel: 63 becomes 252 | 3 = 255.
BYTE stat_Widen6(DWORD v)
{
    return (BYTE)((v << 2) | (v >> 4));
}
} // namespace

// Members start from their in-class values (a NULL block), so the Empty inside AssignFromOther has
// nothing to free.
CExtBitmap::CExtBitmap(const CExtBitmap& other)
{
    AssignFromOther(other);
}

CExtBitmap& CExtBitmap::operator=(const CExtBitmap& other)
{
    // Assigning to itself would empty the block before copying it, so it is skipped.
    if (this != &other)
        AssignFromOther(other);
    return *this;
}

void CExtBitmap::Swap(CExtBitmap& other) noexcept
{
    std::swap(m_pBlock, other.m_pBlock);
    std::swap(m_nBlockSize, other.m_nBlockSize);
    std::swap(m_bPreMultiplied, other.m_bPreMultiplied);
}

CExtBitmap::~CExtBitmap()
{
    std::free(m_pBlock);
    m_pBlock = NULL;
}

bool CExtBitmap::IsEmpty() const
{
    return m_pBlock == NULL;
}

// Also clears the pre-multiplied flag, so an empty picture never claims pre-multiplied pixels.
void CExtBitmap::Empty()
{
    std::free(m_pBlock);
    m_pBlock = NULL;
    m_nBlockSize = 0;
    m_bPreMultiplied = false;
}

bool CExtBitmap::AssignFromOther(const CExtBitmap& other, bool bEnableThrowException)
{
    if (&other == this)
        return true;
    // The old picture is dropped before allocating, so a failed copy leaves this picture empty
    // rather than unchanged. It then returns false, or throws a memory exception when
    // bEnableThrowException is set.
    Empty();
    if (other.IsEmpty())
        return true;
    BYTE* pBlock = (BYTE*)std::malloc(other.m_nBlockSize);
    if (pBlock == NULL)
    {
        if (bEnableThrowException)
            AfxThrowMemoryException();
        return false;
    }
    std::memcpy(pBlock, other.m_pBlock, other.m_nBlockSize);
    m_pBlock = pBlock;
    m_nBlockSize = other.m_nBlockSize;
    m_bPreMultiplied = other.m_bPreMultiplied;
    return true;
}

bool CExtBitmap::CreateBlock(int cx, int cy, int nBPP)
{
    // Any earlier picture is dropped even when the request below is refused.
    Empty();
    if (cx <= 0 || cy <= 0 || cx > (int)MAX_EXTENT || cy > (int)MAX_EXTENT)
        return false;
    if (nBPP != 1 && nBPP != 4 && nBPP != 8 && nBPP != 16 && nBPP != 24 && nBPP != 32)
        return false;
    const size_t nStride = stat_Stride(cx, nBPP);
    // For example, 10 by 10 at 32 bits takes a 40-byte header, 16 bytes of masks and 10 rows of 40
    // bytes, 456 bytes in all.
    const size_t nSize = sizeof(BITMAPINFOHEADER) + stat_ExtraSize(nBPP) + nStride * (size_t)cy;
    if (nSize > MAX_BLOCK_SIZE)
        return false;
    // calloc zeroes the block, so new pixels are black with alpha 0 and a new colour table is all
    // black.
    BYTE* pBlock = (BYTE*)std::calloc(1, nSize);
    if (pBlock == NULL)
        return false;
    BITMAPINFOHEADER* pHdr = (BITMAPINFOHEADER*)pBlock;
    pHdr->biSize = sizeof(BITMAPINFOHEADER);
    pHdr->biWidth = cx;
    // A positive height means the rows are stored bottom-up, which GetScanLine relies on when it
    // flips y.
    pHdr->biHeight = cy;
    pHdr->biPlanes = 1;
    pHdr->biBitCount = (WORD)nBPP;
    // BI_BITFIELDS makes the masks stored after the header describe the pixel layout.
    pHdr->biCompression = (nBPP == 16 || nBPP == 32) ? BI_BITFIELDS : BI_RGB;
    pHdr->biSizeImage = (DWORD)(nStride * (size_t)cy);
    m_pBlock = pBlock;
    m_nBlockSize = nSize;
    // Only 32-bit blocks get the standard colour masks here, with the alpha mask 0 until Make32.
    // 16-bit masks are left zero.
    if (nBPP == 32)
    {
        DWORD* pMasks = GetMasks();
        pMasks[0] = MASK_RED;
        pMasks[1] = MASK_GREEN;
        pMasks[2] = MASK_BLUE;
        pMasks[3] = 0;
    }
    return true;
}

const BITMAPINFOHEADER* CExtBitmap::GetInfoHeader() const
{
    return (const BITMAPINFOHEADER*)m_pBlock;
}

SIZE CExtBitmap::GetSize() const
{
    SIZE size = {GetWidth(), GetHeight()};
    return size;
}

int CExtBitmap::GetWidth() const
{
    return m_pBlock == NULL ? 0 : (int)GetInfoHeader()->biWidth;
}

int CExtBitmap::GetHeight() const
{
    return m_pBlock == NULL ? 0 : (int)GetInfoHeader()->biHeight;
}

int CExtBitmap::GetBPP() const
{
    return m_pBlock == NULL ? 0 : (int)GetInfoHeader()->biBitCount;
}

int CExtBitmap::GetScanLineSize() const
{
    // The stride is recomputed from width and depth rather than read from biSizeImage.
    return m_pBlock == NULL ? 0 : (int)stat_Stride(GetWidth(), GetBPP());
}

DWORD* CExtBitmap::GetMasks()
{
    const int nBPP = GetBPP();
    // The masks sit right after the 40-byte header, and only for 16 and 32 bits. An empty picture
    // has depth 0 and gets NULL.
    return (nBPP == 16 || nBPP == 32) ? (DWORD*)(m_pBlock + sizeof(BITMAPINFOHEADER)) : NULL;
}

const DWORD* CExtBitmap::GetMasks() const
{
    // The const overloads reuse the non-const ones through const_cast; those only compute
    // addresses and write nothing.
    return const_cast<CExtBitmap*>(this)->GetMasks();
}

DWORD CExtBitmap::GetMask(int nChannel) const
{
    const DWORD* pMasks = GetMasks();
    return (pMasks != NULL && nChannel >= 0 && nChannel < 4) ? pMasks[nChannel] : 0;
}

BYTE* CExtBitmap::GetColorTable()
{
    // The colour table is present only at 8 bits or fewer. The NULL test is needed because an
    // empty picture also reports depth 0.
    return (m_pBlock != NULL && GetBPP() <= 8) ? m_pBlock + sizeof(BITMAPINFOHEADER) : NULL;
}

const BYTE* CExtBitmap::GetColorTable() const
{
    return const_cast<CExtBitmap*>(this)->GetColorTable();
}

BYTE* CExtBitmap::GetBits()
{
    return m_pBlock == NULL ? NULL : m_pBlock + sizeof(BITMAPINFOHEADER) + stat_ExtraSize(GetBPP());
}

const BYTE* CExtBitmap::GetBits() const
{
    return const_cast<CExtBitmap*>(this)->GetBits();
}

BYTE* CExtBitmap::GetScanLine(int y)
{
    if (m_pBlock == NULL || y < 0 || y >= GetHeight())
        return NULL;
    // Rows are stored bottom-up, so y counted from the top is flipped. In a 3-row picture, y 0 is
    // at offset 2 strides.
    return GetBits() + (size_t)(GetHeight() - 1 - y) * (size_t)GetScanLineSize();
}

const BYTE* CExtBitmap::GetScanLine(int y) const
{
    return const_cast<CExtBitmap*>(this)->GetScanLine(y);
}

bool CExtBitmap::GetPaletteEntry(int nIndex, RGBQUAD& rq) const
{
    const BYTE* pTable = GetColorTable();
    // A valid index is below 2^bpp, for example below 16 at 4 bits.
    if (pTable == NULL || nIndex < 0 || nIndex >= (1 << GetBPP()))
        return false;
    std::memcpy(&rq, pTable + 4 * nIndex, sizeof(RGBQUAD));
    return true;
}

int CExtBitmap::GetPixelIndex(int x, int y) const
{
    const int nBPP = GetBPP();
    if (nBPP == 0 || nBPP > 8 || x < 0 || x >= GetWidth())
        return -1;
    const BYTE* pRow = GetScanLine(y);
    if (pRow == NULL)
        return -1;
    switch (nBPP)
    {
    // The leftmost pixel is the most significant bit. For example, x 10 reads byte 1, bit 5.
    case 1:
        return (pRow[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        // Even x takes the high nibble and odd x the low one.
        return (x & 1) ? (pRow[x >> 1] & 0x0F) : (pRow[x >> 1] >> 4);
    default:
        return pRow[x];
    }
}

bool CExtBitmap::Is565() const
{
    const DWORD* pMasks = GetMasks();
    // A 16-bit picture is read as 5-6-5 only when its masks are exactly those. Any other masks are
    // read as 5-5-5.
    return GetBPP() == 16 && pMasks != NULL && pMasks[0] == 0xF800 && pMasks[1] == 0x07E0 && pMasks[2] == 0x001F;
}

bool CExtBitmap::GetPixelRGBA(int x, int y, BYTE* pBGRA) const
{
    const int nBPP = GetBPP();
    // Depths below 15 reject palette pictures and an empty one. Row bounds are checked by
    // GetScanLine.
    if (pBGRA == NULL || nBPP < 15 || x < 0 || x >= GetWidth())
        return false;
    const BYTE* pRow = GetScanLine(y);
    if (pRow == NULL)
        return false;
    switch (nBPP)
    {
    case 16:
    {
        // A 16-bit pixel is a little-endian word.
        const DWORD v = (DWORD)pRow[2 * x] | ((DWORD)pRow[2 * x + 1] << 8);
        if (Is565())
        {
            pBGRA[2] = stat_Widen5((v >> 11) & 0x1F);
            pBGRA[1] = stat_Widen6((v >> 5) & 0x3F);
        }
        else
        {
            pBGRA[2] = stat_Widen5((v >> 10) & 0x1F);
            pBGRA[1] = stat_Widen5((v >> 5) & 0x1F);
        }
        pBGRA[0] = stat_Widen5(v & 0x1F);
        // 16 and 24-bit pixels carry no alpha and read as opaque.
        pBGRA[3] = 255;
        return true;
    }
    case 24:
        std::memcpy(pBGRA, pRow + 3 * x, 3);
        pBGRA[3] = 255;
        return true;
    // The remaining depth CreateBlock accepts is 32 bits.
    default:
    {
        std::memcpy(pBGRA, pRow + 4 * x, 4);
        const UINT a = pBGRA[3];
        // Pre-multiplied channels are divided back out. For example, a stored 64 at alpha 128
        // reads as 64*255/128 = 127. At alpha 0 the stored bytes are returned as they are.
        if (m_bPreMultiplied && a != 0)
        {
            for (int i = 0; i < 3; i++)
            {
                const UINT c = (UINT)pBGRA[i] * 255 / a;
                pBGRA[i] = (BYTE)(c > 255 ? 255 : c);
            }
        }
        return true;
    }
    }
}

bool CExtBitmap::SetPixelRGBA(int x, int y, const BYTE* pBGRA, bool bRed, bool bGreen, bool bBlue, bool bAlpha)
{
    const int nBPP = GetBPP();
    if (pBGRA == NULL || nBPP < 15 || x < 0 || x >= GetWidth())
        return false;
    BYTE* pRow = GetScanLine(y);
    if (pRow == NULL)
        return false;
    switch (nBPP)
    {
    // Only the top bits of each 8-bit channel are kept. For example, red 200 becomes 25 in bits 11
    // to 15 of a 5-6-5 word, and channels not asked for keep their bits.
    case 16:
    {
        DWORD v = (DWORD)pRow[2 * x] | ((DWORD)pRow[2 * x + 1] << 8);
        if (Is565())
        {
            if (bRed)
                v = (v & ~0xF800u) | ((DWORD)(pBGRA[2] >> 3) << 11);
            if (bGreen)
                v = (v & ~0x07E0u) | ((DWORD)(pBGRA[1] >> 2) << 5);
        }
        else
        {
            if (bRed)
                v = (v & ~0x7C00u) | ((DWORD)(pBGRA[2] >> 3) << 10);
            if (bGreen)
                v = (v & ~0x03E0u) | ((DWORD)(pBGRA[1] >> 3) << 5);
        }
        if (bBlue)
            v = (v & ~0x001Fu) | (DWORD)(pBGRA[0] >> 3);
        pRow[2 * x] = (BYTE)(v & 0xFF);
        pRow[2 * x + 1] = (BYTE)(v >> 8);
        return true;
    }
    case 24:
    {
        BYTE* p = pRow + 3 * x;
        if (bBlue)
            p[0] = pBGRA[0];
        if (bGreen)
            p[1] = pBGRA[1];
        if (bRed)
            p[2] = pBGRA[2];
        return true;
    }
    default:
    {
        BYTE* p = pRow + 4 * x;
        if (bBlue)
            p[0] = pBGRA[0];
        if (bGreen)
            p[1] = pBGRA[1];
        if (bRed)
            p[2] = pBGRA[2];
        // When alpha is written to a pre-multiplied picture, all three stored channels are
        // multiplied by it, including ones not written in this call. For example, 200 at alpha 128
        // stores 100. Colour written without bAlpha is stored as given.
        if (bAlpha)
        {
            p[3] = pBGRA[3];
            if (m_bPreMultiplied)
                for (int i = 0; i < 3; i++)
                    p[i] = (BYTE)((UINT)p[i] * p[3] / 255);
        }
        return true;
    }
    }
}

// Converts the pixels either way without reading or changing m_bPreMultiplied, so callers must
// keep the flag in step. Un-premultiplying skips alpha 0 and caps each channel at 255.
bool CExtBitmap::PremultiplyAlpha(bool bPremultiply)
{
    if (GetBPP() != 32)
        return false;
    const int cx = GetWidth(), cy = GetHeight();
    for (int y = 0; y < cy; y++)
    {
        BYTE* p = GetScanLine(y);
        for (int x = 0; x < cx; x++, p += 4)
        {
            const UINT a = p[3];
            for (int i = 0; i < 3; i++)
            {
                if (bPremultiply)
                    p[i] = (BYTE)((UINT)p[i] * a / 255);
                else if (a != 0)
                {
                    const UINT c = (UINT)p[i] * 255 / a;
                    p[i] = (BYTE)(c > 255 ? 255 : c);
                }
            }
        }
    }
    return true;
}

void CExtBitmap::DropPremultiplication()
{
    // The flag is cleared for every depth, but the pixels are only converted at 32 bits, the only
    // depth that can hold pre-multiplied pixels.
    if (m_bPreMultiplied && GetBPP() == 32)
        PremultiplyAlpha(false);
    m_bPreMultiplied = false;
}

bool CExtBitmap::ClipArea(const RECT* pRect, RECT& rc) const
{
    RECT rcAll = {0, 0, GetWidth(), GetHeight()};
    // A NULL pRect stands for the whole picture. A rectangle wholly outside the picture makes
    // IntersectRect fail.
    if (pRect == NULL)
        rc = rcAll;
    else if (!::IntersectRect(&rc, pRect, &rcAll))
        return false;
    return rc.right > rc.left && rc.bottom > rc.top;
}

bool CExtBitmap::AdjustHls(COLORREF clrTransparent, COLORREF clrTolerance, double dH, double dL, double dS,
                           const RECT* pRect)
{
    if (GetBPP() < 15)
        return false;
    // Zero shifts leave the picture untouched and still report success.
    if (dH == 0.0 && dL == 0.0 && dS == 0.0)
        return true;
    RECT rc;
    if (!ClipArea(pRect, rc))
        return false;
    // Channels are adjusted as plain colours, so the picture stays un-premultiplied afterwards.
    // Alpha is never written in the loop.
    DropPremultiplication();
    for (int y = rc.top; y < rc.bottom; y++)
        for (int x = rc.left; x < rc.right; x++)
        {
            BYTE bgra[4];
            GetPixelRGBA(x, y, bgra);
            const COLORREF clr = RGB(bgra[2], bgra[1], bgra[0]);
            // (COLORREF)-1 means no transparent colour. Otherwise pixels inside its tolerance
            // range are left alone.
            if (clrTransparent != (COLORREF)-1 && stat_InRange(clr, clrTransparent, clrTolerance))
                continue;
            const COLORREF clrNew = CExtPaintManager::HLSAdjust(clr, dH, dL, dS);
            bgra[0] = GetBValue(clrNew);
            bgra[1] = GetGValue(clrNew);
            bgra[2] = GetRValue(clrNew);
            SetPixelRGBA(x, y, bgra, true, true, true, false);
        }
    return true;
}

bool CExtBitmap::Recolour(COLORREF clrTransparent, COLORREF clrTarget, const RECT* pRect)
{
    if (GetBPP() < 15)
        return false;
    RECT rc;
    if (!ClipArea(pRect, rc))
        return false;
    DropPremultiplication();
    double Ht = 0.0, St = 0.0, Lt = 0.0;
    // Each pixel is rebuilt by HLStoRGB from Ht and St of the target and its own L, so its shading
    // survives while its colour changes. Alpha stays as it was.
    CExtPaintManager::RGBtoHLS(clrTarget, Ht, St, Lt);
    for (int y = rc.top; y < rc.bottom; y++)
        for (int x = rc.left; x < rc.right; x++)
        {
            BYTE bgra[4];
            GetPixelRGBA(x, y, bgra);
            const COLORREF clr = RGB(bgra[2], bgra[1], bgra[0]);
            // Unlike AdjustHls, only an exact colour match is skipped, with the high byte of
            // clrTransparent masked off.
            if (clrTransparent != (COLORREF)-1 && clr == (clrTransparent & 0x00FFFFFF))
                continue;
            double H = 0.0, S = 0.0, L = 0.0;
            CExtPaintManager::RGBtoHLS(clr, H, S, L);
            const COLORREF clrNew = CExtPaintManager::HLStoRGB(Ht, L, St);
            bgra[0] = GetBValue(clrNew);
            bgra[1] = GetGValue(clrNew);
            bgra[2] = GetRValue(clrNew);
            SetPixelRGBA(x, y, bgra, true, true, true, false);
        }
    return true;
}

bool CExtBitmap::Make32(bool bEnableThrowException)
{
    if (IsEmpty())
        return false;
    const int nBPP = GetBPP();
    // A 32-bit picture only gains the alpha mask. Its pixels and flag are untouched.
    if (nBPP == 32)
    {
        // Kit pictures always carry the standard colour masks; only the
        // alpha mask may be missing.
        GetMasks()[3] = MASK_ALPHA;
        return true;
    }
    CExtBitmap bmp;
    const int cx = GetWidth(), cy = GetHeight();
    // The conversion goes through a separate picture, so a failed allocation leaves this one
    // unchanged.
    if (!bmp.CreateBlock(cx, cy, 32))
    {
        if (bEnableThrowException)
            AfxThrowMemoryException();
        return false;
    }
    bmp.GetMasks()[3] = MASK_ALPHA;
    for (int y = 0; y < cy; y++)
    {
        BYTE* pDst = bmp.GetScanLine(y);
        for (int x = 0; x < cx; x++, pDst += 4)
        {
            // Palette pictures are read through their colour table and become opaque. 16 and
            // 24-bit pixels come out opaque from GetPixelRGBA, and no other depth reaches this
            // loop.
            if (nBPP <= 8)
            {
                RGBQUAD rq = {};
                GetPaletteEntry(GetPixelIndex(x, y), rq);
                pDst[0] = rq.rgbBlue;
                pDst[1] = rq.rgbGreen;
                pDst[2] = rq.rgbRed;
                pDst[3] = 255;
            }
            else
                GetPixelRGBA(x, y, pDst);
        }
    }
    // The old block ends up in bmp and is freed by its destructor on return. The new pixels are
    // plain, so the flag is cleared.
    std::swap(m_pBlock, bmp.m_pBlock);
    std::swap(m_nBlockSize, bmp.m_nBlockSize);
    m_bPreMultiplied = false;
    return true;
}

bool CExtBitmap::CreateSolid32(int cx, int cy, COLORREF clr, BYTE nAlpha)
{
    // CreateBlock empties first, which also clears the pre-multiplied flag, so the colour is
    // stored at full strength alongside nAlpha.
    if (!CreateBlock(cx, cy, 32))
        return false;
    GetMasks()[3] = MASK_ALPHA;
    const BYTE bgra[4] = {GetBValue(clr), GetGValue(clr), GetRValue(clr), nAlpha};
    for (int y = 0; y < cy; y++)
    {
        BYTE* p = GetScanLine(y);
        for (int x = 0; x < cx; x++, p += 4)
            std::memcpy(p, bgra, 4);
    }
    return true;
}

bool CExtBitmap::MakeGrayscale(COLORREF clrTint, const RECT* pRect)
{
    // Unlike the other colour operations, the pre-multiplied state is kept. GetPixelRGBA reads
    // plain colours, and rewriting alpha multiplies them again.
    if (GetBPP() < 15)
        return false;
    RECT rc;
    if (!ClipArea(pRect, rc))
        return false;
    double Ht = 0.0, St = 0.0, Lt = 0.0;
    // (COLORREF)-1 means plain grey. A tint gives each pixel the tint's Ht and St, with the grey
    // level (0 to 1) as lightness.
    const bool bTint = clrTint != (COLORREF)-1;
    if (bTint)
        CExtPaintManager::RGBtoHLS(clrTint, Ht, St, Lt);
    for (int y = rc.top; y < rc.bottom; y++)
        for (int x = rc.left; x < rc.right; x++)
        {
            BYTE bgra[4];
            GetPixelRGBA(x, y, bgra);
            // 0.2 red + 0.5 green + 0.3 blue, truncated, in exact integers.
            UINT nGrey = (2u * bgra[2] + 5u * bgra[1] + 3u * bgra[0]) / 10u;
            if (nGrey > 255)
                nGrey = 255;
            COLORREF clrNew = RGB(nGrey, nGrey, nGrey);
            if (bTint)
                clrNew = CExtPaintManager::HLStoRGB(Ht, nGrey / 255.0, St);
            bgra[0] = GetBValue(clrNew);
            bgra[1] = GetGValue(clrNew);
            bgra[2] = GetRValue(clrNew);
            // Writing the pixel's own alpha again lets a pre-multiplied
            // picture multiply the new colour by it.
            SetPixelRGBA(x, y, bgra, true, true, true, true);
        }
    return true;
}

bool CExtBitmap::SetAlphaInRange(COLORREF clrFrom, COLORREF clrTolerance, BYTE nAlpha, const RECT* pRect)
{
    if (GetBPP() != 32)
        return false;
    RECT rc;
    if (!ClipArea(pRect, rc))
        return false;
    // Colours are compared as plain values, so pre-multiplication is removed first and not
    // restored.
    DropPremultiplication();
    for (int y = rc.top; y < rc.bottom; y++)
    {
        BYTE* p = GetScanLine(y) + 4 * rc.left;
        for (int x = rc.left; x < rc.right; x++, p += 4)
            if (stat_InRange(RGB(p[2], p[1], p[0]), clrFrom, clrTolerance))
                p[3] = nAlpha;
    }
    return true;
}

bool CExtBitmap::AdjustAlpha(double d, const RECT* pRect)
{
    if (GetBPP() < 15)
        return false;
    if (d == 0.0)
        return true;
    RECT rc;
    if (!ClipArea(pRect, rc))
        return false;
    // Depths 16 and 24 have no alpha to adjust, yet the call still reports success.
    if (GetBPP() != 32)
        return true; // no alpha channel: every pixel stays opaque
    DropPremultiplication();
    for (int y = rc.top; y < rc.bottom; y++)
    {
        BYTE* p = GetScanLine(y) + 4 * rc.left;
        for (int x = rc.left; x < rc.right; x++, p += 4)
        {
            // Fully transparent pixels stay transparent whatever d is.
            if (p[3] == 0)
                continue;
            double a = p[3] / 255.0;
            // A positive d moves alpha toward opaque and a negative one toward transparent. For
            // example, from 0.5, d 0.5 gives 0.75 (stored 191, truncated) and d -0.5 gives 0.25
            // (63).
            a = d > 0.0 ? a + d * (1.0 - a) : a * (1.0 + d);
            if (a < 0.0)
                a = 0.0;
            if (a > 1.0)
                a = 1.0;
            p[3] = (BYTE)(a * 255.0);
        }
    }
    return true;
}

namespace
{
// One-dimensional resampling of a line of four-channel samples from nSrc
// samples to nDst: area average when shrinking, linear interpolation when
// growing.
void stat_Resample1D(const float* pSrc, int nSrc, float* pDst, int nDst)
{
    // Shrinking: each output sample covers dScale source samples, and partly covered ones are
    // weighted by their overlap. For example, 3 to 2 gives output 0 sample 0 at weight 1 and
    // sample 1 at weight 0.5.
    if (nDst <= nSrc)
    {
        const double dScale = (double)nSrc / nDst;
        for (int i = 0; i < nDst; i++)
        {
            const double dFrom = i * dScale, dTo = dFrom + dScale;
            double acc[4] = {0, 0, 0, 0}, dWeight = 0.0;
            for (int s = (int)dFrom; s < nSrc && s < dTo; s++)
            {
                const double lo = s < dFrom ? dFrom : s;
                const double hi = s + 1 > dTo ? dTo : s + 1;
                const double w = hi - lo;
                if (w <= 0.0)
                    continue;
                for (int c = 0; c < 4; c++)
                    acc[c] += w * pSrc[4 * s + c];
                dWeight += w;
            }
            for (int c = 0; c < 4; c++)
                pDst[4 * i + c] = (float)(dWeight > 0.0 ? acc[c] / dWeight : 0.0);
        }
        return;
    }
    // Growing: output centres are mapped to source positions and clamped at both ends. For
    // example, 2 to 4 gives output 0 pos -0.25, clamped to sample 0, and output 1 pos 0.25, a mix
    // of 0.75 sample 0 and 0.25 sample 1.
    for (int i = 0; i < nDst; i++)
    {
        double pos = (i + 0.5) * nSrc / nDst - 0.5;
        if (pos < 0.0)
            pos = 0.0;
        int s0 = (int)pos;
        if (s0 > nSrc - 1)
            s0 = nSrc - 1;
        const int s1 = s0 + 1 < nSrc ? s0 + 1 : s0;
        const double f = pos - s0;
        for (int c = 0; c < 4; c++)
            pDst[4 * i + c] = (float)(pSrc[4 * s0 + c] * (1.0 - f) + pSrc[4 * s1 + c] * f);
    }
}
} // namespace

bool CExtBitmap::Scale(int cx, int cy)
{
    if (IsEmpty() || cx <= 0 || cy <= 0)
        return false;
    // The same size returns success without resampling, so even a palette picture stays as it is.
    if (cx == GetWidth() && cy == GetHeight())
        return true;
    // The work is done on a 32-bit copy, so a failure leaves this picture untouched. Reading
    // through GetPixelRGBA gives plain colours whatever the flag says.
    CExtBitmap bmpSrc(*this);
    if (bmpSrc.IsEmpty() || !bmpSrc.Make32())
        return false;
    CExtBitmap bmpDst;
    if (!bmpDst.CreateBlock(cx, cy, 32))
        return false;
    bmpDst.GetMasks()[3] = MASK_ALPHA;
    const int sx = bmpSrc.GetWidth(), sy = bmpSrc.GetHeight();
    // Work on pre-multiplied samples so that transparent pixels do not
    // bleed their colour into their neighbours.
    std::vector<float> vecRows((size_t)sy * (size_t)cx * 4);
    // Rows are resampled first into a sy-by-cx buffer, then each column of it. vecLine is sized
    // for the longer source side because both passes reuse it.
    std::vector<float> vecLine((size_t)(sx > sy ? sx : sy) * 4), vecOut((size_t)(cx > cy ? cx : cy) * 4);
    for (int y = 0; y < sy; y++)
    {
        for (int x = 0; x < sx; x++)
        {
            BYTE bgra[4];
            bmpSrc.GetPixelRGBA(x, y, bgra);
            for (int c = 0; c < 3; c++)
                vecLine[4 * x + c] = bgra[c] * bgra[3] / 255.0f;
            vecLine[4 * x + 3] = bgra[3];
        }
        stat_Resample1D(vecLine.data(), sx, &vecRows[(size_t)y * cx * 4], cx);
    }
    for (int x = 0; x < cx; x++)
    {
        for (int y = 0; y < sy; y++)
            for (int c = 0; c < 4; c++)
                vecLine[4 * y + c] = vecRows[((size_t)y * cx + x) * 4 + c];
        stat_Resample1D(vecLine.data(), sy, vecOut.data(), cy);
        for (int y = 0; y < cy; y++)
        {
            BYTE* p = bmpDst.GetScanLine(y) + 4 * x;
            const float a = vecOut[4 * y + 3];
            for (int c = 0; c < 3; c++)
            {
                // Samples are divided by their resampled alpha to get plain colours back, then
                // rounded and clamped to 0 to 255. Zero alpha gives black.
                float v = a > 0.0f ? vecOut[4 * y + c] * 255.0f / a : 0.0f;
                p[c] = (BYTE)(v > 255.0f ? 255 : (v < 0.0f ? 0 : (int)(v + 0.5f)));
            }
            p[3] = (BYTE)(a > 255.0f ? 255 : (a < 0.0f ? 0 : (int)(a + 0.5f)));
        }
    }
    // Empty clears the flag, so it is saved first. A pre-multiplied original yields a
    // pre-multiplied result.
    const bool bPreMultiplied = m_bPreMultiplied;
    Empty();
    std::swap(m_pBlock, bmpDst.m_pBlock);
    std::swap(m_nBlockSize, bmpDst.m_nBlockSize);
    if (bPreMultiplied)
    {
        PremultiplyAlpha(true);
        m_bPreMultiplied = true;
    }
    return true;
}
