// CExtBitmap: reading and writing the bytes of BMP files.
//
// The bytes come from resources and files, so nothing in them is trusted:
// every size is checked against what is really there before it is used,
// every run of a compressed picture against its row and the picture, and
// every palette index against the colour table. A picture whose pixels
// cannot be held in a block of CExtBitmap::MAX_BLOCK_SIZE bytes, or that is
// more than CExtBitmap::MAX_EXTENT pixels wide or high, is refused before
// anything is allocated.
#include "PaintManager.h"
#include <cstring>
#include <vector>

class CExtBitmapReader
{
public:
    enum e_result_t
    {
        READ_OK,
        READ_BAD_FORMAT,
        READ_TRUNCATED,
        READ_TOO_BIG
    };

    CExtBitmapReader(const BYTE* pData, UINT nSize) : m_pData(pData), m_nSize(nSize) {}
    e_result_t Read(CExtBitmap& bmp);

private:
    bool ReadBytes(CMemFile& file, void* p, UINT n) { return file.Read(p, n) == n; }
    e_result_t ReadUncompressed(CExtBitmap& bmp, size_t nPos);
    e_result_t ReadRle(CExtBitmap& bmp, size_t nPos);
    bool IndexValid(UINT nIndex) const { return nIndex < m_nColors; }
    static void PutNibble(BYTE* pRow, int x, UINT nIndex);
    void NormalizeChannels32(CExtBitmap& bmp) const;

    const BYTE* m_pData;
    UINT m_nSize;
    BITMAPINFOHEADER m_hdr = {};
    DWORD m_masks[4] = {0, 0, 0, 0};
    bool m_bHasAlphaMask = false;
    UINT m_nColors = 0; // colour table entries given (palette pictures)
    int m_cx = 0, m_cy = 0;
    bool m_bTopDown = false;
};

namespace
{
DWORD stat_ReadDword(const BYTE* p)
{
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}

// Shift and width of a channel mask; false when the mask is empty or not one
// run of bits.
bool stat_MaskShape(DWORD dwMask, int& nShift, int& nBits)
{
    if (dwMask == 0)
        return false;
    nShift = 0;
    while ((dwMask & 1) == 0)
    {
        dwMask >>= 1;
        nShift++;
    }
    nBits = 0;
    while ((dwMask & 1) != 0)
    {
        dwMask >>= 1;
        nBits++;
    }
    return dwMask == 0;
}

BYTE stat_ExtractChannel(DWORD v, DWORD dwMask)
{
    int nShift = 0, nBits = 0;
    if (!stat_MaskShape(dwMask, nShift, nBits))
        return 0;
    const DWORD nMax = nBits >= 32 ? 0xFFFFFFFFu : ((1u << nBits) - 1);
    const DWORD n = (v & dwMask) >> nShift;
    return (BYTE)((unsigned long long)n * 255u / nMax);
}
} // namespace

CExtBitmapReader::e_result_t CExtBitmapReader::Read(CExtBitmap& bmp)
{
    if (m_pData == NULL || m_nSize < 14 + 4)
        return READ_TRUNCATED;
    CMemFile file(const_cast<BYTE*>(m_pData), m_nSize);

    // File header: "BM", size, two reserved words, offset of the pixels.
    BYTE fileHeader[14];
    if (!ReadBytes(file, fileHeader, sizeof(fileHeader)))
        return READ_TRUNCATED;
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M')
        return READ_BAD_FORMAT;
    const DWORD dwOffBits = stat_ReadDword(fileHeader + 10);

    // Info header: the 40-byte form, or a longer one (whose channel masks
    // sit right after the first 40 bytes).
    BYTE hdrBytes[56] = {};
    if (!ReadBytes(file, hdrBytes, 4))
        return READ_TRUNCATED;
    const DWORD dwHdrSize = stat_ReadDword(hdrBytes);
    if (dwHdrSize < sizeof(BITMAPINFOHEADER))
        return READ_BAD_FORMAT;
    if ((unsigned long long)14 + dwHdrSize > m_nSize)
        return READ_TRUNCATED;
    const UINT nHdrRead = dwHdrSize < sizeof(hdrBytes) ? (UINT)dwHdrSize : (UINT)sizeof(hdrBytes);
    if (!ReadBytes(file, hdrBytes + 4, nHdrRead - 4))
        return READ_TRUNCATED;
    std::memcpy(&m_hdr, hdrBytes, sizeof(m_hdr));
    file.Seek(14 + (LONGLONG)dwHdrSize, CFile::begin);

    const int nBPP = m_hdr.biBitCount;
    const DWORD dwCompression = m_hdr.biCompression;
    if (m_hdr.biPlanes != 1)
        return READ_BAD_FORMAT;
    if (nBPP != 1 && nBPP != 4 && nBPP != 8 && nBPP != 16 && nBPP != 24 && nBPP != 32)
        return READ_BAD_FORMAT;
    const bool bValidCompression = dwCompression == BI_RGB || (dwCompression == BI_RLE8 && nBPP == 8) ||
                                   (dwCompression == BI_RLE4 && nBPP == 4) ||
                                   (dwCompression == BI_BITFIELDS && (nBPP == 16 || nBPP == 32));
    if (!bValidCompression)
        return READ_BAD_FORMAT;
    const long long nWidth = m_hdr.biWidth, nHeight = m_hdr.biHeight;
    if (nWidth <= 0 || nHeight == 0)
        return READ_BAD_FORMAT;
    m_bTopDown = nHeight < 0;
    if (m_bTopDown && (dwCompression == BI_RLE8 || dwCompression == BI_RLE4))
        return READ_BAD_FORMAT;
    const long long nAbsHeight = nHeight < 0 ? -nHeight : nHeight;
    if (nWidth > (long long)CExtBitmap::MAX_EXTENT || nAbsHeight > (long long)CExtBitmap::MAX_EXTENT)
        return READ_TOO_BIG;
    m_cx = (int)nWidth;
    m_cy = (int)nAbsHeight;

    // Channel masks.
    if (nBPP == 16)
    {
        m_masks[0] = 0x7C00;
        m_masks[1] = 0x03E0;
        m_masks[2] = 0x001F;
    }
    else if (nBPP == 32)
    {
        m_masks[0] = CExtBitmap::MASK_RED;
        m_masks[1] = CExtBitmap::MASK_GREEN;
        m_masks[2] = CExtBitmap::MASK_BLUE;
    }
    if (dwHdrSize >= 56)
    {
        const DWORD dwAlpha = stat_ReadDword(hdrBytes + 52);
        if (nBPP == 32 && dwAlpha != 0)
        {
            m_masks[3] = dwAlpha;
            m_bHasAlphaMask = true;
        }
    }
    if (dwCompression == BI_BITFIELDS)
    {
        BYTE maskBytes[12];
        if (dwHdrSize >= 52)
            std::memcpy(maskBytes, hdrBytes + 40, 12);
        else if (!ReadBytes(file, maskBytes, 12))
            return READ_TRUNCATED;
        for (int i = 0; i < 3; i++)
            m_masks[i] = stat_ReadDword(maskBytes + 4 * i);
        if (nBPP == 16 && ((m_masks[0] | m_masks[1] | m_masks[2]) & 0xFFFF0000u) != 0)
            return READ_BAD_FORMAT;
        if ((m_masks[0] | m_masks[1] | m_masks[2]) == 0)
            return READ_BAD_FORMAT;
    }
    if (nBPP == 32)
    {
        // Alpha comes only from bits that no colour mask covers: from the
        // stated alpha mask, else from the top byte, in either case less
        // the colour bits. With none left the picture is opaque.
        const DWORD dwColour = m_masks[0] | m_masks[1] | m_masks[2];
        if (m_bHasAlphaMask)
            m_masks[3] &= ~dwColour;
        else
            m_masks[3] = 0xFF000000u & ~dwColour;
        m_bHasAlphaMask = m_bHasAlphaMask && m_masks[3] != 0;
    }

    // Colour table: no more entries than the used-colour count when that is
    // given, and never more than the depth can index.
    BYTE table[256 * 4] = {};
    if (nBPP <= 8)
    {
        const DWORD dwMax = 1u << nBPP;
        if (m_hdr.biClrUsed > dwMax)
            return READ_BAD_FORMAT;
        m_nColors = m_hdr.biClrUsed != 0 ? (UINT)m_hdr.biClrUsed : (UINT)dwMax;
        if (!ReadBytes(file, table, m_nColors * 4))
            return READ_TRUNCATED;
    }
    else if (m_hdr.biClrUsed != 0)
    {
        // An optional palette of a direct-colour picture: skipped.
        const unsigned long long nSkip = (unsigned long long)m_hdr.biClrUsed * 4;
        if (file.GetPosition() + nSkip > m_nSize)
            return READ_TRUNCATED;
        file.Seek((LONGLONG)nSkip, CFile::current);
    }

    // Pixels start at the offset the file header gives (0: right here).
    size_t nPos = (size_t)file.GetPosition();
    if (dwOffBits != 0)
    {
        if (dwOffBits < nPos)
            return READ_BAD_FORMAT;
        if (dwOffBits > m_nSize)
            return READ_TRUNCATED;
        nPos = dwOffBits;
    }

    // A picture that cannot be held is refused before the pixel data is
    // looked at; uncompressed pixels must also all be there.
    const size_t nStride = ((size_t)m_cx * (size_t)nBPP + 31) / 32 * 4;
    const unsigned long long nBitsSize = (unsigned long long)nStride * (unsigned long long)m_cy;
    if (nBitsSize + sizeof(BITMAPINFOHEADER) + 1024 > CExtBitmap::MAX_BLOCK_SIZE)
        return READ_TOO_BIG;
    const bool bRle = dwCompression == BI_RLE8 || dwCompression == BI_RLE4;
    if (!bRle && nBitsSize > (unsigned long long)(m_nSize - nPos))
        return READ_TRUNCATED;
    if (!bmp.CreateBlock(m_cx, m_cy, nBPP))
        return READ_TOO_BIG;

    if (nBPP <= 8)
        std::memcpy(bmp.GetColorTable(), table, m_nColors * 4);
    else if (nBPP == 16)
        std::memcpy(bmp.GetMasks(), m_masks, sizeof(m_masks));

    const e_result_t eResult = bRle ? ReadRle(bmp, nPos) : ReadUncompressed(bmp, nPos);
    if (eResult != READ_OK)
    {
        bmp.Empty();
        return eResult;
    }
    if (nBPP == 32)
        NormalizeChannels32(bmp);
    return READ_OK;
}

CExtBitmapReader::e_result_t CExtBitmapReader::ReadUncompressed(CExtBitmap& bmp, size_t nPos)
{
    const int nBPP = bmp.GetBPP();
    const size_t nStride = (size_t)bmp.GetScanLineSize();
    const bool bCheckIndices = nBPP <= 8 && m_nColors < (1u << nBPP);
    for (int nRow = 0; nRow < m_cy; nRow++)
    {
        // File rows run bottom-up unless the height was negative.
        const int yTop = m_bTopDown ? nRow : m_cy - 1 - nRow;
        BYTE* pDst = bmp.GetScanLine(yTop);
        std::memcpy(pDst, m_pData + nPos + (size_t)nRow * nStride, nStride);
        if (bCheckIndices)
            for (int x = 0; x < m_cx; x++)
                if (!IndexValid((UINT)bmp.GetPixelIndex(x, yTop)))
                    return READ_BAD_FORMAT;
    }
    return READ_OK;
}

void CExtBitmapReader::PutNibble(BYTE* pRow, int x, UINT nIndex)
{
    BYTE& b = pRow[x >> 1];
    if (x & 1)
        b = (BYTE)((b & 0xF0) | (nIndex & 0x0F));
    else
        b = (BYTE)((b & 0x0F) | ((nIndex & 0x0F) << 4));
}

// Run-length compressed 8-bit and 4-bit pixels. The stream is pairs of
// bytes: a count and a value (a run), or 0 and an escape: 0 end of line, 1
// end of picture, 2 a delta (two more bytes: right, up), 3..255 that many
// literal pixels padded to a 16-bit boundary. Rows run bottom-up. Every
// step consumes at least two bytes, so the loop always ends.
CExtBitmapReader::e_result_t CExtBitmapReader::ReadRle(CExtBitmap& bmp, size_t nPos)
{
    const bool b8 = bmp.GetBPP() == 8;
    const BYTE* p = m_pData + nPos;
    const BYTE* const pEnd = m_pData + m_nSize;
    int x = 0, y = 0; // y counts rows from the bottom
    auto row = [&](int yBottom) { return bmp.GetScanLine(m_cy - 1 - yBottom); };
    for (;;)
    {
        if (pEnd - p < 2)
            // Data that stops without the end-of-picture escape is only
            // accepted once every row has been ended.
            return y >= m_cy ? READ_OK : READ_TRUNCATED;
        const UINT nCount = p[0], nValue = p[1];
        p += 2;
        if (nCount != 0)
        {
            if (y >= m_cy || x + (int)nCount > m_cx)
                return READ_BAD_FORMAT;
            BYTE* pRow = row(y);
            if (b8)
            {
                if (!IndexValid(nValue))
                    return READ_BAD_FORMAT;
                std::memset(pRow + x, (int)nValue, nCount);
            }
            else
            {
                const UINT nHi = nValue >> 4, nLo = nValue & 0x0F;
                if (!IndexValid(nHi) || (nCount > 1 && !IndexValid(nLo)))
                    return READ_BAD_FORMAT;
                for (UINT i = 0; i < nCount; i++)
                    PutNibble(pRow, x + (int)i, (i & 1) ? nLo : nHi);
            }
            x += (int)nCount;
            continue;
        }
        switch (nValue)
        {
        case 0: // end of line
            if (y >= m_cy)
                return READ_BAD_FORMAT;
            x = 0;
            y++;
            break;
        case 1: // end of picture
            return READ_OK;
        case 2: // delta
        {
            if (pEnd - p < 2)
                return READ_TRUNCATED;
            const int dx = p[0], dy = p[1];
            p += 2;
            x += dx;
            y += dy;
            if (x > m_cx || y >= m_cy)
                return READ_BAD_FORMAT;
            break;
        }
        default: // literal pixels
        {
            const size_t nBytes = b8 ? nValue : (nValue + 1) / 2;
            const size_t nPadded = nBytes + (nBytes & 1);
            if ((size_t)(pEnd - p) < nPadded)
                return READ_TRUNCATED;
            if (y >= m_cy || x + (int)nValue > m_cx)
                return READ_BAD_FORMAT;
            BYTE* pRow = row(y);
            for (UINT i = 0; i < nValue; i++)
            {
                const UINT nIndex = b8 ? p[i] : ((i & 1) ? (p[i >> 1] & 0x0F) : (p[i >> 1] >> 4));
                if (!IndexValid(nIndex))
                    return READ_BAD_FORMAT;
                if (b8)
                    pRow[x + (int)i] = (BYTE)nIndex;
                else
                    PutNibble(pRow, x + (int)i, nIndex);
            }
            x += (int)nValue;
            p += nPadded;
            break;
        }
        }
    }
}

// 32-bit pictures are kept with the standard channel layout; other masks are
// converted. The alpha bits (m_masks[3], never overlapping a colour mask)
// are those of a stated alpha mask, else the top byte's bits that no colour
// uses. Without a stated alpha mask a picture whose alpha bits are all 0
// (the usual "unused" byte) is made opaque; with no alpha bits at all it is
// opaque anyway.
void CExtBitmapReader::NormalizeChannels32(CExtBitmap& bmp) const
{
    const bool bStandard = m_masks[0] == CExtBitmap::MASK_RED && m_masks[1] == CExtBitmap::MASK_GREEN &&
                           m_masks[2] == CExtBitmap::MASK_BLUE && m_masks[3] == CExtBitmap::MASK_ALPHA;
    bool bAnyAlpha = false;
    for (int y = 0; y < m_cy; y++)
    {
        BYTE* p = bmp.GetScanLine(y);
        for (int x = 0; x < m_cx; x++, p += 4)
        {
            if (!bStandard)
            {
                const DWORD v = stat_ReadDword(p);
                p[0] = stat_ExtractChannel(v, m_masks[2]);
                p[1] = stat_ExtractChannel(v, m_masks[1]);
                p[2] = stat_ExtractChannel(v, m_masks[0]);
                p[3] = stat_ExtractChannel(v, m_masks[3]);
            }
            bAnyAlpha = bAnyAlpha || p[3] != 0;
        }
    }
    if (m_bHasAlphaMask)
        bmp.GetMasks()[3] = CExtBitmap::MASK_ALPHA;
    else if (!bAnyAlpha)
        for (int y = 0; y < m_cy; y++)
        {
            BYTE* p = bmp.GetScanLine(y);
            for (int x = 0; x < m_cx; x++, p += 4)
                p[3] = 255;
        }
}

bool CExtBitmap::LoadFromBmpData(const BYTE* pData, UINT nSize, bool bThrow)
{
    Empty();
    CExtBitmap bmp;
    const CExtBitmapReader::e_result_t eResult = CExtBitmapReader(pData, nSize).Read(bmp);
    if (eResult == CExtBitmapReader::READ_OK)
    {
        std::swap(m_pBlock, bmp.m_pBlock);
        std::swap(m_nBlockSize, bmp.m_nBlockSize);
        m_bPreMultiplied = false;
        return true;
    }
    if (bThrow)
    {
        switch (eResult)
        {
        case CExtBitmapReader::READ_TRUNCATED:
            AfxThrowArchiveException(CArchiveException::endOfFile);
        case CExtBitmapReader::READ_TOO_BIG:
            AfxThrowMemoryException();
        default:
            AfxThrowFileException(CFileException::invalidFile);
        }
    }
    return false;
}

bool CExtBitmap::LoadFromResource(HINSTANCE hInst, LPCSTR lpszResource, bool bThrow)
{
    Empty();
    HRSRC hRsrc = ::FindResourceA(hInst, lpszResource, (LPCSTR)RT_BITMAP);
    HGLOBAL hGlobal = hRsrc != NULL ? ::LoadResource(hInst, hRsrc) : NULL;
    const BYTE* pBody = hGlobal != NULL ? (const BYTE*)::LockResource(hGlobal) : NULL;
    const DWORD dwBodySize = hRsrc != NULL ? ::SizeofResource(hInst, hRsrc) : 0;
    if (pBody == NULL || dwBodySize == 0 || dwBodySize > MAX_BLOCK_SIZE)
    {
        if (bThrow)
            AfxThrowResourceException();
        return false;
    }
    // A bitmap resource is a BMP file without its file header; the pixels
    // follow the colour table or masks (offset 0 tells the reader so).
    std::vector<BYTE> vecFile(14 + (size_t)dwBodySize);
    vecFile[0] = 'B';
    vecFile[1] = 'M';
    const DWORD dwFileSize = (DWORD)vecFile.size();
    std::memcpy(&vecFile[2], &dwFileSize, 4);
    std::memcpy(&vecFile[14], pBody, dwBodySize);
    return LoadFromBmpData(vecFile.data(), (UINT)vecFile.size(), bThrow);
}

bool CExtBitmap::SaveToBmpData(CByteArray& arrData) const
{
    arrData.RemoveAll();
    if (IsEmpty())
        return false;
    const size_t nFileSize = 14 + m_nBlockSize;
    arrData.SetSize((INT_PTR)nFileSize);
    BYTE* p = arrData.GetData();
    const DWORD dwFileSize = (DWORD)nFileSize;
    const DWORD dwOffBits = (DWORD)(14 + (GetBits() - m_pBlock));
    p[0] = 'B';
    p[1] = 'M';
    std::memcpy(p + 2, &dwFileSize, 4);
    std::memset(p + 6, 0, 4);
    std::memcpy(p + 10, &dwOffBits, 4);
    std::memcpy(p + 14, m_pBlock, m_nBlockSize);
    // The four channel masks of 16 and 32-bit pictures follow the 40-byte
    // header; the file describes them as part of a 56-byte header so that
    // the alpha mask is kept too.
    if (GetMasks() != NULL)
    {
        const DWORD dwHdrSize = sizeof(BITMAPINFOHEADER) + 4 * sizeof(DWORD);
        std::memcpy(p + 14, &dwHdrSize, 4);
    }
    return true;
}

void CExtBitmap::SerializeData(CArchive& ar)
{
    if (ar.IsStoring())
    {
        CByteArray arrData;
        SaveToBmpData(arrData);
        ar << (DWORD)arrData.GetSize();
        if (arrData.GetSize() > 0)
            ar.Write(arrData.GetData(), (UINT)arrData.GetSize());
        ar << (BYTE)(m_bPreMultiplied ? 1 : 0);
        return;
    }
    Empty();
    DWORD dwSize = 0;
    ar >> dwSize;
    if (dwSize > MAX_BLOCK_SIZE + 14)
        AfxThrowArchiveException(CArchiveException::badIndex);
    std::vector<BYTE> vecData(dwSize);
    if (dwSize > 0 && ar.Read(vecData.data(), dwSize) != dwSize)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    BYTE nPreMultiplied = 0;
    ar >> nPreMultiplied;
    if (dwSize > 0)
    {
        LoadFromBmpData(vecData.data(), dwSize, true);
        m_bPreMultiplied = nPreMultiplied != 0 && GetBPP() == 32;
    }
}
