// CExtBitmap: the kit's device-independent picture with per-pixel alpha.
//
// The picture is one owned memory block laid out like the body of a BMP
// file: a BITMAPINFOHEADER (40 bytes), then for 16 and 32 bits per pixel four
// channel masks (red, green, blue, alpha), or for 1, 4 and 8 bits per pixel a
// full colour table of 2^bpp entries, then the pixel rows from the bottom row
// up, each padded to a multiple of 4 bytes. Depths 1, 4, 8, 16, 24 and 32 are
// stored; 15-bit input is kept as 16-bit storage with 5-5-5 masks. 32-bit
// pictures always use the masks 0x00FF0000 (red), 0x0000FF00 (green),
// 0x000000FF (blue), so a pixel is the bytes blue, green, red, alpha; the
// alpha mask is 0xFF000000 once the picture carries alpha (Make32).
//
// Pixel coordinates of the operations below count y from the top row.
#pragma once
#include "Framework.h"

// A new DIB section of cx by cy at nBPP bits per pixel (32 unless given), its
// rows from the top down when bTopDown, else from the bottom up; *ppBits
// (when given) receives its pixels. NULL for a size of zero or less, or when
// the system makes no section or gives no pixels.
HBITMAP ExtCreateDibSection(int cx, int cy, bool bTopDown, void** ppBits, int nBPP = 32);

class CExtBitmap
{
public:
    // Channel masks of the 32-bit pictures the kit makes.
    enum : DWORD
    {
        MASK_RED = 0x00FF0000,
        MASK_GREEN = 0x0000FF00,
        MASK_BLUE = 0x000000FF,
        MASK_ALPHA = 0xFF000000
    };
    // Limits past which a picture is refused instead of allocated.
    enum : UINT
    {
        MAX_EXTENT = 0x8000,            // pixels in either direction
        MAX_BLOCK_SIZE = 256u << 20     // bytes of one picture block
    };

    CExtBitmap() = default;
    CExtBitmap(const CExtBitmap& other);
    CExtBitmap& operator=(const CExtBitmap& other);
    virtual ~CExtBitmap();

    virtual bool IsEmpty() const;
    virtual void Empty();
    // Duplicates the other picture's block and pre-multiplied flag.
    virtual bool AssignFromOther(const CExtBitmap& other, bool bEnableThrowException = false);
    // Exchanges the pictures of two objects; cannot fail.
    void Swap(CExtBitmap& other) noexcept;

    // Reads a picture from the bytes of a BMP file (file header, info
    // header, masks or colour table, pixels; RLE8 and RLE4 expanded). The
    // old picture is dropped first. Malformed input gives false and an empty
    // picture, or with bThrow a CFileException (format), CArchiveException
    // (bytes missing) or CMemoryException (too big to allocate).
    virtual bool LoadFromBmpData(const BYTE* pData, UINT nSize, bool bThrow = false);
    // Reads a bitmap resource (a BMP body without the file header).
    virtual bool LoadFromResource(HINSTANCE hInst, LPCSTR lpszResource, bool bThrow = false);
    // The picture as the bytes of a BMP file; empty for an empty picture.
    bool SaveToBmpData(CByteArray& arrData) const;
    // Archive form: a DWORD byte count followed by the BMP file bytes
    // (count 0 for an empty picture).
    virtual void SerializeData(CArchive& ar);

    // Reads the pixels of a bitmap handle, or of the part pRect of it, as a
    // 32-bit picture (32-bit bitmaps keep their alpha bytes) or a 24-bit one.
    virtual bool FromBitmap(HBITMAP hBitmap, const RECT* pRect = NULL);
    // A new picture of cx by cy at 32 bits per pixel with every pixel clr
    // (a COLORREF) and the given alpha.
    virtual bool CreateSolid32(int cx, int cy, COLORREF clr, BYTE nAlpha = 255);
    // A new DIB section holding the picture (32-bit pictures keep alpha and
    // come out pre-multiplied when bPremultiplied); NULL for an empty one.
    HBITMAP CreateBitmap(bool bPremultiplied = false) const;

    // Geometry and raw layout.
    SIZE GetSize() const;
    int GetWidth() const;
    int GetHeight() const;
    int GetBPP() const;
    DWORD GetMask(int nChannel) const; // 0 red, 1 green, 2 blue, 3 alpha; 0 when none
    int GetScanLineSize() const;
    const BITMAPINFOHEADER* GetInfoHeader() const;
    // Start of the row y counted from the top; NULL outside the picture.
    BYTE* GetScanLine(int y);
    const BYTE* GetScanLine(int y) const;
    // Colour table entry of 1, 4 and 8-bit pictures.
    bool GetPaletteEntry(int nIndex, RGBQUAD& rq) const;
    // Palette index of a pixel of a 1, 4 or 8-bit picture; -1 outside.
    int GetPixelIndex(int x, int y) const;

    // Pre-multiplied state of a 32-bit picture's colour channels. The flag
    // is only a record: PremultiplyAlpha changes the pixels, this the flag.
    bool PreMultipliedRGBChannelsGet() const { return m_bPreMultiplied; }
    void PreMultipliedRGBChannelsSet(bool bPreMultiplied) { m_bPreMultiplied = bPreMultiplied; }

    virtual bool GetPixelRGBA(int x, int y, BYTE* pBGRA) const;
    virtual bool SetPixelRGBA(int x, int y, const BYTE* pBGRA, bool bRed = true, bool bGreen = true,
                              bool bBlue = true, bool bAlpha = true);
    virtual bool PremultiplyAlpha(bool bPremultiply);
    virtual bool AdjustHls(COLORREF clrTransparent, COLORREF clrTolerance, double dH, double dL, double dS,
                           const RECT* pRect = NULL);
    virtual bool Recolour(COLORREF clrTransparent, COLORREF clrTarget, const RECT* pRect = NULL);
    virtual bool Make32(bool bEnableThrowException = false);
    virtual bool MakeGrayscale(COLORREF clrTint = (COLORREF)-1, const RECT* pRect = NULL);
    virtual bool SetAlphaInRange(COLORREF clrFrom, COLORREF clrTolerance, BYTE nAlpha, const RECT* pRect = NULL);
    virtual bool AdjustAlpha(double d, const RECT* pRect = NULL);
    // Resamples the picture to cx by cy (area average when shrinking,
    // bilinear when growing); lower depths become 32-bit.
    virtual bool Scale(int cx, int cy);

    // Blends a 32-bit picture onto the target (other depths are stretched
    // with SRCCOPY). rcSrc is in picture coordinates, y from the top.
    virtual bool DrawAlpha(HDC hDC, const RECT& rcDst, const RECT& rcSrc, BYTE nConstantAlpha = 255) const;
    virtual bool DrawNineGrid(HDC hDC, const RECT& rcDst, const RECT& rcMargins, int nMode, bool bDrawMiddle = true,
                              bool bSmooth = true, BYTE nConstantAlpha = 255) const;

protected:
    // Makes a new zeroed block for cx by cy at nBPP (masks or colour table
    // left zero). Returns false when the size is refused or memory is short.
    bool CreateBlock(int cx, int cy, int nBPP);
    BYTE* GetColorTable();
    const BYTE* GetColorTable() const;
    DWORD* GetMasks();
    const DWORD* GetMasks() const;
    const BYTE* GetBits() const;
    BYTE* GetBits();
    bool Is565() const;
    // Area rules shared by the pixel operations: pRect (or the picture)
    // clipped to the picture; false when that leaves nothing.
    bool ClipArea(const RECT* pRect, RECT& rc) const;
    // Turns a pre-multiplied picture back into plain channels and clears
    // the flag.
    void DropPremultiplication();
    bool DrawAlphaBlended(HDC hDC, const RECT& rcDst, const RECT& rcSrc, BYTE nConstantAlpha) const;
    bool DrawStretched(HDC hDC, const RECT& rcDst, const RECT& rcSrc) const;

    BYTE* m_pBlock = NULL;
    size_t m_nBlockSize = 0;
    bool m_bPreMultiplied = false;

    friend class CExtBitmapReader;
};
