// The check mark and the radio bullet drawn into menus and command icons.
#include "PaintManager.h"

namespace
{
// One pixel of a mark drawn as an nZoom by nZoom square.
void stat_MarkPixel(CDC& dc, int x, int y, int nZoom, COLORREF clr)
{
    if (nZoom <= 1)
        dc.SetPixel(x, y, clr);
    else
        dc.FillSolidRect(x, y, nZoom, nZoom, clr);
}
} // namespace

void CExtPaintManager::PaintCheckMark(CDC& dc, int x, int y, COLORREF clr, int nZoom)
{
    const int z = nZoom < 1 ? 1 : nZoom;
    // The tick has a one-pixel edge below it in the inverse colour, so that
    // it stays visible on any background.
    const COLORREF clrEdge = dc.GetNearestColor(InvertColor(clr));
    for (int i = 0; i < 3; i++)
    {
        stat_MarkPixel(dc, x + i * z, y + (i + 2) * z, z, clr);
        stat_MarkPixel(dc, x + i * z, y + (i + 3) * z, z, clr);
        stat_MarkPixel(dc, x + i * z, y + (i + 4) * z, z, clrEdge);
    }
    for (int i = 0; i < 4; i++)
    {
        stat_MarkPixel(dc, x + (3 + i) * z, y + (3 - i) * z, z, clr);
        stat_MarkPixel(dc, x + (3 + i) * z, y + (4 - i) * z, z, clr);
        stat_MarkPixel(dc, x + (3 + i) * z, y + (5 - i) * z, z, clrEdge);
    }
}

void CExtPaintManager::PaintRadioBullet(CDC& dc, int x, int y, COLORREF clr, int nZoom)
{
    // Drawn as a shape: the ellipses grow with the zoom and stay sharp.
    const int z = nZoom < 1 ? 1 : nZoom;
    const COLORREF clrEdge = dc.GetNearestColor(InvertColor(clr));
    CPen penEdge(PS_SOLID, 1, clrEdge), pen(PS_SOLID, 1, clr);
    CBrush brushEdge(clrEdge), brush(clr);
    CPen* pOldPen = dc.SelectObject(&penEdge);
    CBrush* pOldBrush = dc.SelectObject(&brushEdge);
    dc.Ellipse(x + z, y + z, x + 7 * z, y + 7 * z);
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.Ellipse(x, y, x + 6 * z, y + 6 * z);
    dc.SelectObject(pOldBrush);
    dc.SelectObject(pOldPen);
}
