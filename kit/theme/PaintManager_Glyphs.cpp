// Pixel glyphs and their drawing, the caption-button marks of system
// commands, and the placement and drawing of command icons. Push buttons,
// tab strips and popup menus all draw their glyphs and icons through here.
#include "PaintManagerXP.h"
#include "commands/CmdIcon.h"
#include <cstring>

// --- PixelGlyph ---------------------------------------------------------------

CExtPaintManager::PixelGlyph::PixelGlyph(int cx, int cy, int nColorCount, const BYTE* pIndices)
{
    // Any failed check returns before a member is set, so the glyph keeps its defaults and stays
    // empty (0 by 0). The 4096 cap keeps cx * cy, taken in size_t, no larger than 4096 * 4096.
    if (cx <= 0 || cy <= 0 || nColorCount <= 0 || nColorCount > 256 || pIndices == NULL || cx > 4096 ||
        cy > 4096)
        return;
    const size_t nCount = (size_t)cx * (size_t)cy;
    // Every index is checked before any is stored, so a glyph is either complete or empty. For
    // example, with nColorCount 2, a single byte of 2 anywhere in the data rejects the whole
    // glyph.
    for (size_t i = 0; i < nCount; i++)
    {
        if (pIndices[i] >= nColorCount)
            return;
    }
    // The members are written only after every check has passed.
    m_indices.assign(pIndices, pIndices + nCount);
    m_cx = cx;
    m_cy = cy;
    m_nColorCount = nColorCount;
}

// The first row fixes the width, and every later row must match it.
CExtPaintManager::PixelGlyph CExtPaintManager::PixelGlyph::FromRows(int nColorCount, const char* const* ppRows,
                                                                    int nRows)
{
    if (ppRows == NULL || nRows <= 0 || ppRows[0] == NULL)
        return PixelGlyph();
    const size_t cx = ::strlen(ppRows[0]);
    std::vector<BYTE> indices;
    indices.reserve(cx * (size_t)nRows);
    for (int y = 0; y < nRows; y++)
    {
        const char* pRow = ppRows[y];
        // A NULL row, or a row of another length, abandons the whole glyph rather than padding or
        // cutting it.
        if (pRow == NULL || ::strlen(pRow) != cx)
            return PixelGlyph();
        for (size_t x = 0; x < cx; x++)
        {
            const char ch = pRow[x];
            // Digits are not checked against nColorCount here; the constructor at the end rejects
            // them. For example, '2' with nColorCount 2 gives an empty glyph.
            if (ch == '.')
                indices.push_back(0);
            else if (ch == '#')
                indices.push_back(1);
            else if (ch >= '0' && ch <= '9')
                indices.push_back((BYTE)(ch - '0'));
            else
                return PixelGlyph();
        }
    }
    // An empty first row gives cx 0, which the constructor's size check turns into an empty glyph.
    return PixelGlyph((int)cx, nRows, nColorCount, indices.data());
}

// Indices are stored row by row. For example, in a glyph 5 wide, (2, 1) reads element 1 * 5 + 2 =
// 7.
BYTE CExtPaintManager::PixelGlyph::GetIndex(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_cx || y >= m_cy)
        return 0;
    return m_indices[(size_t)y * (size_t)m_cx + (size_t)x];
}

CExtPaintManager::PixelGlyph CExtPaintManager::PixelGlyph::Turned(int nDegrees) const
{
    if (nDegrees % 90 != 0 || IsEmpty())
        return PixelGlyph();
    // The double modulo folds any multiple of 90 into 0 to 3 quarter turns. For example, -90 gives
    // ((-1 % 4) + 4) % 4 = 3, and 450 gives 5 % 4 = 1.
    const int nQuarters = ((nDegrees / 90) % 4 + 4) % 4;
    // With zero quarters, the loop does not run and an unchanged copy is returned.
    PixelGlyph glyph(*this);
    for (int q = 0; q < nQuarters; q++)
    {
        // One quarter turn clockwise: the source's bottom-left pixel becomes
        // the top-left one, its top row the right column.
        PixelGlyph turned;
        turned.m_cx = glyph.m_cy;
        turned.m_cy = glyph.m_cx;
        turned.m_nColorCount = glyph.m_nColorCount;
        turned.m_indices.resize(glyph.m_indices.size());
        for (int y = 0; y < turned.m_cy; y++)
        {
            for (int x = 0; x < turned.m_cx; x++)
                turned.m_indices[(size_t)y * turned.m_cx + x] = glyph.GetIndex(y, glyph.m_cy - 1 - x);
        }
        // Each pass turns the previous result, so 180 degrees is two quarter turns and 270 is
        // three.
        glyph = turned;
    }
    return glyph;
}

// --- the kit's glyph table ----------------------------------------------------

namespace
{
const char* const g_rowsArrowDown[] = {
    "#####",
    ".###.",
    "..#..",
};
const char* const g_rowsClose[] = {
    ".........", ".##....##", "..##..##.", "...####..", "....##...",
    "...####..", "..##..##.", ".##....##", ".........",
};
const char* const g_rowsMinimize[] = {
    ".........", ".........", ".........", ".........", ".........",
    ".........", ".#######.", ".#######.", ".........",
};
const char* const g_rowsMaximize[] = {
    "#########", "#########", "#.......#", "#.......#", "#.......#",
    "#.......#", "#.......#", "#.......#", "#########",
};
const char* const g_rowsRestore[] = {
    "..######.", "..#....#.", "######.#.", "######.#.", "#....###.",
    "#....#...", "#....#...", "######...", ".........",
};
const char* const g_rowsContextHelp[] = {
    "...####..", "..##..##.", "..##..##.", ".....##..", "....##...",
    "....##...", ".........", "....##...", "....##...",
};
// The expand chevron is drawn turned a quarter clockwise: two downward
// chevrons, 5 wide and 8 high.
const char* const g_rowsMenuExpandSource[] = {
    "##..##..",
    ".##..##.",
    "..##..##",
    ".##..##.",
    "##..##..",
};

const char* const g_rowsTabScroll[] = {
    ".........", ".........", "....#....", "...###...", "..#####..",
    ".#######.", ".........", ".........", ".........",
};
const char* const g_rowsTabScrollDisabled[] = {
    ".........", ".........", "....#....", "...#.#...", "..#...#..",
    ".#######.", "#########", ".........", ".........",
};
const char* const g_rowsTabList[] = {
    "#######", "#######", ".......", "#######", ".#####.", "..###..", "...#...",
};
const char* const g_rowsTabHomeH[] = {
    "#....#.", "#...##.", "#..###.", "#.####.", "#..###.", "#...##.", "#....#.",
};
const char* const g_rowsTabHomeV[] = {
    "#######", ".......", "...#...", "..###..", ".#####.", "#######", ".......",
};
const char* const g_rowsTabEndH[] = {
    ".#....#", ".##...#", ".###..#", ".####.#", ".###..#", ".##...#", ".#....#",
};
const char* const g_rowsTabEndV[] = {
    ".......", "#######", ".#####.", "..###..", "...#...", ".......", "#######",
};

// The template takes the row count from the array itself, so a row added to a table needs no count
// updated elsewhere. The colour count of 2 admits only '.', '#', '0' and '1'; any other digit
// empties the glyph.
template <size_t N>
CExtPaintManager::PixelGlyph stat_Glyph(const char* const (&rows)[N])
{
    return CExtPaintManager::PixelGlyph::FromRows(2, rows, (int)N);
}

// Built on first use, once for the process, and never changed afterwards.
struct GlyphTable
{
    // Indexed by the GLYPH_ constants. A slot the constructor does not assign stays an empty
    // glyph.
    CExtPaintManager::PixelGlyph glyphs[CExtPaintManager::GLYPH_COUNT];
    // Returned by GetGlyph for an out-of-range number, so callers always get a reference to a
    // glyph.
    CExtPaintManager::PixelGlyph empty;

    GlyphTable()
    {
        typedef CExtPaintManager PM;
        typedef CExtPaintManager::PixelGlyph PixelGlyph;
        glyphs[PM::GLYPH_ARROW_DOWN] = stat_Glyph(g_rowsArrowDown);
        // The left, up and right arrows are turned copies of the down arrow, so changing its table
        // changes all four.
        glyphs[PM::GLYPH_ARROW_LEFT] = glyphs[PM::GLYPH_ARROW_DOWN].Turned(90);
        glyphs[PM::GLYPH_ARROW_UP] = glyphs[PM::GLYPH_ARROW_DOWN].Turned(180);
        glyphs[PM::GLYPH_ARROW_RIGHT] = glyphs[PM::GLYPH_ARROW_DOWN].Turned(270);
        glyphs[PM::GLYPH_SC_CLOSE] = stat_Glyph(g_rowsClose);
        glyphs[PM::GLYPH_SC_MINIMIZE] = stat_Glyph(g_rowsMinimize);
        glyphs[PM::GLYPH_SC_MAXIMIZE] = stat_Glyph(g_rowsMaximize);
        glyphs[PM::GLYPH_SC_RESTORE] = stat_Glyph(g_rowsRestore);
        glyphs[PM::GLYPH_SC_CONTEXTHELP] = stat_Glyph(g_rowsContextHelp);
        glyphs[PM::GLYPH_MENU_EXPAND] = stat_Glyph(g_rowsMenuExpandSource).Turned(90);
        // The scroll tables hold the upward glyphs. Left and right use 270 and 90, the reverse of
        // the arrows above, because their source points the other way.
        const PixelGlyph scroll = stat_Glyph(g_rowsTabScroll), scrollDisabled = stat_Glyph(g_rowsTabScrollDisabled);
        glyphs[PM::GLYPH_TAB_SCROLL_UP] = scroll;
        glyphs[PM::GLYPH_TAB_SCROLL_LEFT] = scroll.Turned(270);
        glyphs[PM::GLYPH_TAB_SCROLL_DOWN] = scroll.Turned(180);
        glyphs[PM::GLYPH_TAB_SCROLL_RIGHT] = scroll.Turned(90);
        glyphs[PM::GLYPH_TAB_SCROLL_UP_DISABLED] = scrollDisabled;
        glyphs[PM::GLYPH_TAB_SCROLL_LEFT_DISABLED] = scrollDisabled.Turned(270);
        glyphs[PM::GLYPH_TAB_SCROLL_DOWN_DISABLED] = scrollDisabled.Turned(180);
        glyphs[PM::GLYPH_TAB_SCROLL_RIGHT_DISABLED] = scrollDisabled.Turned(90);
        glyphs[PM::GLYPH_TAB_LIST] = stat_Glyph(g_rowsTabList);
        glyphs[PM::GLYPH_TAB_HOME_H] = stat_Glyph(g_rowsTabHomeH);
        glyphs[PM::GLYPH_TAB_HOME_V] = stat_Glyph(g_rowsTabHomeV);
        glyphs[PM::GLYPH_TAB_END_H] = stat_Glyph(g_rowsTabEndH);
        glyphs[PM::GLYPH_TAB_END_V] = stat_Glyph(g_rowsTabEndV);
    }
};

// A function-local static is built on the first call, and C++11 makes that first construction safe
// if several threads call at once.
const GlyphTable& stat_GlyphTable()
{
    static const GlyphTable table;
    return table;
}
// Built during static initialisation, so that the table exists before any
// thread but the first one can ask for it.
const GlyphTable& g_glyphTableAtStart = stat_GlyphTable();
} // namespace

// The reference points into the process-wide table and stays valid for the life of the process. A
// number outside 0 to GLYPH_COUNT - 1 gets the empty glyph instead of reading past the array.
const CExtPaintManager::PixelGlyph& CExtPaintManager::GetGlyph(int nGlyph)
{
    const GlyphTable& table = stat_GlyphTable();
    if (nGlyph < 0 || nGlyph >= GLYPH_COUNT)
        return table.empty;
    return table.glyphs[nGlyph];
}

// Only the five caption commands have glyphs. Any other value, including the 0 that push-button
// requests carry by default, gives NULL, which PaintSysCmdGlyph treats as nothing to draw.
const CExtPaintManager::PixelGlyph* CExtPaintManager::GetSysCmdGlyph(UINT nSysCmd)
{
    switch (nSysCmd)
    {
    case SC_CLOSE:
        return &GetGlyph(GLYPH_SC_CLOSE);
    case SC_MINIMIZE:
        return &GetGlyph(GLYPH_SC_MINIMIZE);
    case SC_MAXIMIZE:
        return &GetGlyph(GLYPH_SC_MAXIMIZE);
    case SC_RESTORE:
        return &GetGlyph(GLYPH_SC_RESTORE);
    case SC_CONTEXTHELP:
        return &GetGlyph(GLYPH_SC_CONTEXTHELP);
    default:
        return NULL;
    }
}

// --- drawing glyphs -------------------------------------------------------------

void CExtPaintManager::PaintGlyph(CDC& dc, int x, int y, const PixelGlyph& glyph, const COLORREF* pColors)
{
    // Above 96 DPI each glyph pixel becomes a square of whole pixels, so
    // the glyph grows with the scale and stays sharp.
    stat_PaintGlyphZoomed(dc, x, y, glyph, pColors, GetGlyphZoom());
}

// Each pixel with a non-zero index becomes an nZoom by nZoom square. For example, at zoom 2 a 5 by
// 3 glyph covers 10 by 6, and its pixel (3, 1) fills a 2 by 2 square at (x + 6, y + 2). pColors
// needs an entry for each index the glyph uses; entry 0 is never read.
void CExtPaintManager::stat_PaintGlyphZoomed(CDC& dc, int x, int y, const PixelGlyph& glyph, const COLORREF* pColors,
                                             int nZoom)
{
    if (pColors == NULL || glyph.IsEmpty() || dc.GetSafeHdc() == NULL || nZoom < 1)
        return;
    const CRect rcGlyph(x, y, x + glyph.GetWidth() * nZoom, y + glyph.GetHeight() * nZoom);
    // A glyph that lies wholly outside the clip region is skipped before any pixel is drawn.
    if (!dc.RectVisible(&rcGlyph))
        return;
    for (int nRow = 0; nRow < glyph.GetHeight(); nRow++)
    {
        for (int nCol = 0; nCol < glyph.GetWidth(); nCol++)
        {
            const BYTE nIndex = glyph.GetIndex(nCol, nRow);
            if (nIndex == 0)
                continue;
            // At zoom 1, single pixels are set with SetPixelV instead of 1 by 1 fills.
            if (nZoom == 1)
                dc.SetPixelV(x + nCol, y + nRow, pColors[nIndex]);
            else
                dc.FillSolidRect(x + nCol * nZoom, y + nRow * nZoom, nZoom, nZoom, pColors[nIndex]);
        }
    }
}

void CExtPaintManager::PaintGlyphCentered(CDC& dc, const RECT& rc, const PixelGlyph& glyph,
                                          const COLORREF* pColors)
{
    // Normalising lets a rectangle with swapped edges centre the same way as a well-formed one.
    CRect rcNormal(rc);
    rcNormal.NormalizeRect();
    if (rcNormal.IsRectEmpty() || glyph.IsEmpty())
        return;
    // A box too small for the glyph at the scale's zoom gets the largest
    // whole multiple that fits; one that cannot hold the glyph at all, none.
    int nZoom = GetGlyphZoom();
    // The zoom steps down until the glyph fits. For example, a 9 by 9 glyph at zoom 3 needs 27
    // pixels, so a 20 by 20 box drops to zoom 2, which needs 18 and fits.
    while (nZoom > 1 && (rcNormal.Width() < glyph.GetWidth() * nZoom || rcNormal.Height() < glyph.GetHeight() * nZoom))
        nZoom--;
    const int cx = glyph.GetWidth() * nZoom, cy = glyph.GetHeight() * nZoom;
    // At zoom 1 there is no further step down, so a 9 by 9 glyph in a box 8 wide is not drawn at
    // all.
    if (rcNormal.Width() < cx || rcNormal.Height() < cy)
        return;
    // An odd leftover rounds toward the top-left. With 18 pixels in 20, the glyph starts 1 pixel
    // in.
    stat_PaintGlyphZoomed(dc, rcNormal.left + (rcNormal.Width() - cx) / 2, rcNormal.top + (rcNormal.Height() - cy) / 2,
                          glyph, pColors, nZoom);
}

bool CExtPaintManager::IsHotRaisedLook() const
{
    // The base theme never uses the raised hot look; the XP theme turns it on through
    // m_bHotRaisedLook.
    return false;
}

bool CExtPaintManagerXP::IsHotRaisedLook() const
{
    return m_bHotRaisedLook;
}

void CExtPaintManager::PaintSysCmdGlyph(CDC& dc, UINT nSysCmd, const RECT& rc, bool bHot, bool bPressed,
                                        bool bEnabled)
{
    const PixelGlyph* pGlyph = GetSysCmdGlyph(nSysCmd);
    if (pGlyph == NULL)
        return;
    CRect rcGlyph(rc);
    // The pushed offset moves the whole glyph box before any shadow is placed.
    if (bPressed)
    {
        const SIZE sizeOffset = GetPushedContentOffset();
        rcGlyph.OffsetRect(sizeOffset.cx, sizeOffset.cy);
    }
    // colors[0] is never read, because index 0 is transparent.
    COLORREF colors[2] = {0, 0};
    if (bEnabled)
    {
        colors[1] = GetColor(bHot ? CLR_MENUTEXT_SELECTED : CLR_MENUTEXT_NORMAL);
        // For the raised look, the glyph is first drawn in the shadow colour at its place, then
        // drawn again 2 pixels up and left. The shadow shows below and to the right of the mark.
        if (bHot && !bPressed && IsHotRaisedLook())
        {
            const COLORREF shadow[2] = {0, GetColor(COLOR_3DSHADOW)};
            PaintGlyphCentered(dc, rcGlyph, *pGlyph, shadow);
            rcGlyph.OffsetRect(-2, -2);
        }
    }
    else
        colors[1] = GetColor(CLR_MENUTEXT_DISABLED);
    PaintGlyphCentered(dc, rcGlyph, *pGlyph, colors);
}

// --- icons ------------------------------------------------------------------------

namespace
{
// Icon placement in the layout's own frame, where the client starts at the
// origin and is cx by cy: the horizontal rule of PaintIcon.
void stat_PlaceIcon(int cxClient, int cyClient, SIZE sizeIcon, const RECT& rcMargins, UINT nAlign,
                    CRect& rcIcon, CRect& rcRemaining)
{
    // Both rectangles start in a frame whose origin is the client's top-left. rcRemaining, the
    // room left for text, starts as the whole client.
    rcIcon.SetRect(0, 0, sizeIcon.cx, sizeIcon.cy);
    rcRemaining.SetRect(0, 0, cxClient, cyClient);
    UINT a = nAlign;
    // When the width cannot hold the icon and its left and right margins, the right-alignment bit
    // is cleared and centring forced. For example, a client 20 wide with margins 4 and 4 and an
    // icon 16 wide needs 24, so the icon is centred.
    if (cxClient < rcMargins.left + rcMargins.right + sizeIcon.cx)
        a = (a & ~0x02u) | 0x01u;
    // The same rule applies across the height: bits 0x04, 0x08 and 0x10 are cleared and 0x08, the
    // vertical centre, is set.
    if (cyClient < rcMargins.top + rcMargins.bottom + sizeIcon.cy)
        a = (a & ~0x1Cu) | 0x08u;
    // Bit 0x02 places the icon at the right and wins over 0x01. Bit 0x01 alone centres it, and
    // neither bit places it at the left.
    const bool bCenterX = (a & 0x02u) == 0 && (a & 0x01u) != 0;

    if ((a & 0x02u) != 0)
    {
        // For example, with cx 100, an icon 16 wide and margins of 2, the icon spans 82 to 98 and
        // the text room ends at 80.
        rcIcon.OffsetRect(cxClient - sizeIcon.cx - rcMargins.right - rcIcon.left, 0);
        rcRemaining.right = rcIcon.left - rcMargins.left;
    }
    else if (bCenterX)
        rcIcon.OffsetRect((cxClient - rcIcon.right) / 2 + rcMargins.left - rcMargins.right, 0);
    else
    {
        // For example, with margins of 2, an icon 16 wide spans 2 to 18 and the text room starts
        // at 20.
        rcIcon.OffsetRect(rcMargins.left, 0);
        rcRemaining.left = rcIcon.right + rcMargins.right;
    }

    bool bCenterY = false;
    if ((a & 0x04u) != 0)
    {
        // The text room loses the rows above the icon's bottom only when the icon is centred
        // horizontally, so the text sits below it. A left or right icon leaves the text its full
        // height beside it.
        rcIcon.OffsetRect(0, rcMargins.top);
        if (bCenterX)
            rcRemaining.top = rcIcon.bottom + rcMargins.bottom;
    }
    else if ((a & 0x08u) != 0)
    {
        bCenterY = true;
        // With none of the three vertical bits set, the icon stays at y 0 with no top margin.
        rcIcon.OffsetRect(0, (cyClient - rcIcon.bottom) / 2 + rcMargins.top - rcMargins.bottom);
    }
    else if ((a & 0x10u) != 0)
    {
        // A bottom icon that is centred horizontally keeps the text above it.
        rcIcon.OffsetRect(0, cyClient - sizeIcon.cy - rcMargins.bottom - rcIcon.top);
        if (bCenterX)
            rcRemaining.bottom = rcIcon.top - rcMargins.top;
    }

    // An icon centred both ways leaves no separate text room. Crossed edges from a cramped client
    // are also cleared to the empty (all-zero) rectangle.
    if ((bCenterX && bCenterY) || rcRemaining.left > rcRemaining.right || rcRemaining.top > rcRemaining.bottom)
        rcRemaining.SetRectEmpty();
}
} // namespace

void CExtPaintManager::PaintIcon(CDC& dc, bool bHorizontal, CExtCmdIcon* pIcon, const RECT& rcClient,
                                 bool bPressed, bool bEnabled, bool bHot, UINT nAlign, bool bRtl, RECT* prcIcon,
                                 RECT* prcRemaining, const RECT* prcMargins, COLORREF clrMono)
{
    CRect rcIcon(0, 0, 0, 0), rcRemaining(rcClient);
    // With no icon, the icon rectangle is reported as all zeros and the whole client remains for
    // text.
    if (pIcon == NULL || pIcon->IsEmpty())
    {
        if (prcIcon != NULL)
            *prcIcon = rcIcon;
        if (prcRemaining != NULL)
            *prcRemaining = rcRemaining;
        return;
    }
    const SIZE sizeIcon = pIcon->GetSize();
    const RECT rcNoMargins = {0, 0, 0, 0};
    // Missing margins are taken as zero on every side.
    const RECT& m = prcMargins != NULL ? *prcMargins : rcNoMargins;
    const CRect rcC(rcClient);
    if (bHorizontal)
    {
        stat_PlaceIcon(rcC.Width(), rcC.Height(), sizeIcon, m, nAlign, rcIcon, rcRemaining);
        rcIcon.OffsetRect(rcC.left, rcC.top);
        // An emptied text room stays all zeros rather than becoming a zero-sized rectangle at the
        // client's corner.
        if (!rcRemaining.IsRectNull())
            rcRemaining.OffsetRect(rcC.left, rcC.top);
    }
    else
    {
        // The vertical frame is the horizontal one turned a quarter
        // clockwise, like text in the 270-degree fonts: the frame's x runs
        // down from the client's top, its y runs left from the client's
        // right edge. Each margin stays on its own side of the icon.
        const SIZE sizeTurned = {sizeIcon.cy, sizeIcon.cx};
        // Frame left is the client's top, frame top its right, frame right its bottom and frame
        // bottom its left, so each margin keeps its side.
        const RECT mTurned = {m.top, m.right, m.bottom, m.left};
        CRect rcI, rcR;
        stat_PlaceIcon(rcC.Height(), rcC.Width(), sizeTurned, mTurned, nAlign, rcI, rcR);
        auto toClient = [&rcC](const CRect& r) {
            // Frame x maps to client y from the top, and frame y maps to client x leftward from
            // the right edge. For example, in a client (0, 0, 20, 100), the frame rectangle (2, 0,
            // 18, 16) becomes (4, 2, 20, 18).
            return CRect(rcC.right - r.bottom, rcC.top + r.left, rcC.right - r.top, rcC.top + r.right);
        };
        rcIcon = toClient(rcI);
        rcRemaining = rcR.IsRectNull() ? CRect(0, 0, 0, 0) : toClient(rcR);
    }

    // Only the icon takes the pushed offset; the reported text room does not, because the caption
    // applies the offset itself.
    if (bPressed)
    {
        const SIZE sizeOffset = GetPushedContentOffset();
        rcIcon.OffsetRect(sizeOffset.cx, sizeOffset.cy);
    }
    const bool bRaisedLook = IsHotRaisedLook();
    CPoint ptDraw = rcIcon.TopLeft();
    // The raised look shifts the drawing point one pixel down and one pixel right, or left when
    // bRtl.
    if (bRaisedLook)
        ptDraw.Offset(bRtl ? -1 : 1, 1);

    if (bEnabled)
    {
        // Hot wins over pressed when both are set.
        const int nState = bHot ? CExtCmdIcon::PAINT_HOT
                                : (bPressed ? CExtCmdIcon::PAINT_PRESSED : CExtCmdIcon::PAINT_NORMAL);
        // The shadow goes at the shifted point and the icon 2 pixels up and left of it. Icons with
        // any CMDICONF_OWN_ANY flag get no shadow.
        if (bHot && !bPressed && bRaisedLook)
        {
            if ((pIcon->GetFlags() & CExtCmdIcon::CMDICONF_OWN_ANY) == 0)
                pIcon->PaintRaisedShadow(this, dc.GetSafeHdc(), clrMono, ptDraw.x, ptDraw.y);
            pIcon->Paint(this, dc.GetSafeHdc(), ptDraw.x - 2, ptDraw.y - 2, -1, -1, nState, 255);
        }
        else
            pIcon->Paint(this, dc.GetSafeHdc(), ptDraw.x, ptDraw.y, -1, -1, nState, 255);
    }
    else if (clrMono == COLORREF(-1L))
        pIcon->Paint(this, dc.GetSafeHdc(), rcIcon.left, rcIcon.top, -1, -1, CExtCmdIcon::PAINT_DISABLED, 255);
    else
        pIcon->PaintMonochrome(this, dc.GetSafeHdc(), clrMono, rcIcon.left, rcIcon.top - 1, -1, -1, 255);

    // The output rectangles hold the icon position after the pushed offset.
    if (prcIcon != NULL)
        *prcIcon = rcIcon;
    if (prcRemaining != NULL)
        *prcRemaining = rcRemaining;
}
