// The check mark and the radio bullet drawn into menus and command icons.
#include "PaintManager.h"

void CExtPaintManager::PaintCheckMark(CDC& dc, int x, int y, COLORREF clr)
{
    // The tick has a one-pixel edge below it in the inverse colour, so that
    // it stays visible on any background.
    const COLORREF clrEdge = dc.GetNearestColor(InvertColor(clr));
    for (int i = 0; i < 3; i++)
    {
        dc.SetPixel(x + i, y + i + 2, clr);
        dc.SetPixel(x + i, y + i + 3, clr);
        dc.SetPixel(x + i, y + i + 4, clrEdge);
    }
    for (int i = 0; i < 4; i++)
    {
        dc.SetPixel(x + 3 + i, y - i + 3, clr);
        dc.SetPixel(x + 3 + i, y - i + 4, clr);
        dc.SetPixel(x + 3 + i, y - i + 5, clrEdge);
    }
}

void CExtPaintManager::PaintRadioBullet(CDC& dc, int x, int y, COLORREF clr)
{
    const COLORREF clrEdge = dc.GetNearestColor(InvertColor(clr));
    CPen penEdge(PS_SOLID, 1, clrEdge), pen(PS_SOLID, 1, clr);
    CBrush brushEdge(clrEdge), brush(clr);
    CPen* pOldPen = dc.SelectObject(&penEdge);
    CBrush* pOldBrush = dc.SelectObject(&brushEdge);
    dc.Ellipse(x + 1, y + 1, x + 7, y + 7);
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.Ellipse(x, y, x + 6, y + 6);
    dc.SelectObject(pOldBrush);
    dc.SelectObject(pOldPen);
}
