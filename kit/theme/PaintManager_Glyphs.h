// Pixel glyphs: the small indexed pictures the kit draws pixel by pixel
// (drop-down arrows, caption-button marks, the expand chevron of collapsed
// menus), shared by push buttons, tab strips and popup menus.
//
// A glyph is width x height colour indices in rows from the top. Index 0 is
// transparent; index n picks entry n of a colour array handed over when the
// glyph is drawn (CExtPaintManager::PaintGlyph), so one glyph serves every
// state and theme. The kit's own glyphs are built once from constant tables,
// some as turned copies of others (GetGlyph).
//
// Included at the end of PaintManager.h; do not include it on its own.
#pragma once
#include <vector>

class CExtPaintManager::PixelGlyph
{
public:
    // An empty glyph (0 by 0).
    PixelGlyph() = default;
    // A glyph of cx by cy indices read from pIndices, rows from the top.
    // nColorCount is the number of colour entries the glyph uses, index 0
    // (transparent) included. Bad arguments (a non-positive size, no indices,
    // an index not below nColorCount) give an empty glyph.
    PixelGlyph(int cx, int cy, int nColorCount, const BYTE* pIndices);
    // A glyph from text rows of equal length, top row first: '.' and '0' are
    // index 0, '#' is index 1, the digits '1' to '9' are their own value.
    // Rows of unequal length or other characters give an empty glyph.
    static PixelGlyph FromRows(int nColorCount, const char* const* ppRows, int nRows);

    bool IsEmpty() const { return m_cx <= 0 || m_cy <= 0; }
    int GetWidth() const { return m_cx; }
    int GetHeight() const { return m_cy; }
    SIZE GetSize() const
    {
        SIZE size = {m_cx, m_cy};
        return size;
    }
    int GetColorCount() const { return m_nColorCount; }
    // The colour index at (x, y); 0 outside the glyph.
    BYTE GetIndex(int x, int y) const;

    // A copy turned clockwise by nDegrees (90, 180 or 270; any multiple of
    // 90 is taken modulo 360). A quarter turn clockwise maps the pixel at
    // (x, y) to (height - 1 - y, x): the top row becomes the right column.
    // 270 degrees is therefore a quarter turn counter-clockwise; the
    // drop-down arrow, pointing down, points to the right when so turned.
    // Other angles give an empty glyph.
    PixelGlyph Turned(int nDegrees) const;

    bool operator==(const PixelGlyph& other) const
    {
        return m_cx == other.m_cx && m_cy == other.m_cy && m_nColorCount == other.m_nColorCount &&
               m_indices == other.m_indices;
    }
    bool operator!=(const PixelGlyph& other) const { return !(*this == other); }

private:
    int m_cx = 0;
    int m_cy = 0;
    int m_nColorCount = 0;
    std::vector<BYTE> m_indices;
};
