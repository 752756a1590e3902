// Builds the bytes of BMP files for the picture tests: the file header, an
// info header, masks or a colour table and the pixels, each part settable so
// that headers can be made to lie.
#pragma once
#include <windows.h>
#include <cstring>
#include <vector>

struct BmpSpec
{
    LONG nWidth = 1;
    LONG nHeight = 1;         // negative: rows top-down
    WORD nBPP = 24;
    WORD nPlanes = 1;
    DWORD dwCompression = BI_RGB;
    DWORD dwClrUsed = 0;
    DWORD dwHeaderSize = 40;  // larger: the masks are written inside it
    std::vector<RGBQUAD> palette;
    std::vector<DWORD> masks; // written after a 40-byte header, or inside a longer one
    std::vector<BYTE> pixels; // exactly as in the file
    long nOffBits = -1;       // -1: where the pixels really start
    char chSignature[2] = {'B', 'M'};
};

inline void PutDword(std::vector<BYTE>& v, size_t nAt, DWORD dw)
{
    std::memcpy(&v[nAt], &dw, 4);
}

inline std::vector<BYTE> BuildBmp(const BmpSpec& s)
{
    std::vector<BYTE> v(14 + s.dwHeaderSize, 0);
    v[0] = (BYTE)s.chSignature[0];
    v[1] = (BYTE)s.chSignature[1];
    BITMAPINFOHEADER hdr = {};
    hdr.biSize = s.dwHeaderSize;
    hdr.biWidth = s.nWidth;
    hdr.biHeight = s.nHeight;
    hdr.biPlanes = s.nPlanes;
    hdr.biBitCount = s.nBPP;
    hdr.biCompression = s.dwCompression;
    hdr.biClrUsed = s.dwClrUsed;
    std::memcpy(&v[14], &hdr, s.dwHeaderSize < 40 ? s.dwHeaderSize : 40);
    if (s.dwHeaderSize < 40)
        v.resize(14 + s.dwHeaderSize);
    size_t nMaskAt = 14 + 40;
    for (DWORD dwMask : s.masks)
    {
        if (nMaskAt + 4 <= 14 + (size_t)s.dwHeaderSize && s.dwHeaderSize > 40)
            PutDword(v, nMaskAt, dwMask);
        else
        {
            v.resize(v.size() + 4);
            PutDword(v, v.size() - 4, dwMask);
        }
        nMaskAt += 4;
    }
    for (const RGBQUAD& q : s.palette)
    {
        const BYTE* p = (const BYTE*)&q;
        v.insert(v.end(), p, p + 4);
    }
    const DWORD dwOffBits = s.nOffBits >= 0 ? (DWORD)s.nOffBits : (DWORD)v.size();
    v.insert(v.end(), s.pixels.begin(), s.pixels.end());
    PutDword(v, 2, (DWORD)v.size());
    PutDword(v, 10, dwOffBits);
    return v;
}

inline RGBQUAD Quad(BYTE r, BYTE g, BYTE b)
{
    RGBQUAD q = {b, g, r, 0};
    return q;
}

// Packs rows of values (palette indices or pixel values, top row first) into
// file rows at the given depth, bottom row first unless bTopDown.
inline std::vector<BYTE> PackRows(const std::vector<std::vector<DWORD>>& rows, int nBPP, bool bTopDown = false)
{
    std::vector<BYTE> out;
    const size_t nRows = rows.size();
    for (size_t r = 0; r < nRows; r++)
    {
        const std::vector<DWORD>& row = rows[bTopDown ? r : nRows - 1 - r];
        const size_t nStride = (row.size() * nBPP + 31) / 32 * 4;
        std::vector<BYTE> line(nStride, 0);
        for (size_t x = 0; x < row.size(); x++)
        {
            const DWORD v = row[x];
            switch (nBPP)
            {
            case 1:
                line[x / 8] |= (BYTE)((v & 1) << (7 - x % 8));
                break;
            case 4:
                line[x / 2] |= (BYTE)((v & 0xF) << (x % 2 ? 0 : 4));
                break;
            case 8:
                line[x] = (BYTE)v;
                break;
            case 16:
                line[2 * x] = (BYTE)v;
                line[2 * x + 1] = (BYTE)(v >> 8);
                break;
            case 24:
                line[3 * x] = (BYTE)v;
                line[3 * x + 1] = (BYTE)(v >> 8);
                line[3 * x + 2] = (BYTE)(v >> 16);
                break;
            default:
                std::memcpy(&line[4 * x], &v, 4);
                break;
            }
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}
