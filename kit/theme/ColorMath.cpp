// Colour arithmetic shared by the themes: blending by a share or an alpha,
// inversion, RGB <-> HLS conversion and HLS adjustment.
#include "PaintManager.h"

namespace
{
// Shift 0 selects red, 8 green and 16 blue in a COLORREF.
int stat_Channel(COLORREF clr, int nShift)
{
    return (int)((clr >> nShift) & 0xFF);
}

double stat_Clamp01(double v)
{
    if (v < 0.0)
        return 0.0;
    if (v > 1.0)
        return 1.0;
    return v;
}

// Value of one channel for the hue position h (in [0, 1] after wrapping).
double stat_HueToValue(double m1, double m2, double h)
{
    // A single wrap is enough for the callers, which pass H plus or minus 1/3 with H in [0, 1].
    // The value rises over the first sixth, stays at m2 up to one half, falls until two thirds,
    // and is m1 after that.
    if (h < 0.0)
        h += 1.0;
    if (h > 1.0)
        h -= 1.0;
    if (6.0 * h < 1.0)
        return m1 + (m2 - m1) * h * 6.0;
    if (2.0 * h < 1.0)
        return m2;
    if (3.0 * h < 2.0)
        return m1 + (m2 - m1) * (2.0 / 3.0 - h) * 6.0;
    return m1;
}

// The same with the hue in degrees.
double stat_HueToValueDegrees(double m1, double m2, double h)
{
    if (h > 360.0)
        h -= 360.0;
    if (h < 0.0)
        h += 360.0;
    if (h < 60.0)
        return m1 + (m2 - m1) * h / 60.0;
    if (h < 180.0)
        return m2;
    if (h < 240.0)
        return m1 + (m2 - m1) * (240.0 - h) / 60.0;
    return m1;
}

int stat_ToByte(double v)
{
    // Truncation toward zero, as the conversion is defined; out-of-range
    // input is held to the channel's range.
    const int n = (int)(255.0 * v);
    return n < 0 ? 0 : (n > 255 ? 255 : n);
}

// A positive d moves v toward 1 by that share of the remaining distance; a negative d scales v
// toward 0. For example, v = 0.4 gives 0.7 for d = 0.5 and 0.2 for d = -0.5.
double stat_Adjust(double v, double d)
{
    if (d > 0.0)
        v = v + d * (1.0 - v);
    else if (d < 0.0)
        v = v * (1.0 + d);
    return stat_Clamp01(v);
}
} // namespace

// nShare is a percentage when below 100 and per mille otherwise, and it weights clrA. Adding half
// the divisor rounds to nearest. For example, nShare 25 with channels 200 and 100 gives (5000 +
// 7500 + 50) / 100 = 125.
COLORREF CExtPaintManager::Mix(COLORREF clrA, COLORREF clrB, int nShare)
{
    const int nDivisor = nShare < 100 ? 100 : 1000;
    COLORREF clr = 0;
    for (int nShift = 0; nShift <= 16; nShift += 8)
    {
        const int a = stat_Channel(clrA, nShift), b = stat_Channel(clrB, nShift);
        const int v = (nShare * a + (nDivisor - nShare) * b + nDivisor / 2) / nDivisor;
        clr |= (COLORREF)(v & 0xFF) << nShift;
    }
    return clr;
}

// nAlpha, from 0 to 255, weights clrA; the result truncates and is held to 0..255. For example,
// alpha 128 between 255 and 0 gives 128.
COLORREF CExtPaintManager::AlphaMix(COLORREF clrA, COLORREF clrB, int nAlpha)
{
    COLORREF clr = 0;
    for (int nShift = 0; nShift <= 16; nShift += 8)
    {
        const int a = stat_Channel(clrA, nShift), b = stat_Channel(clrB, nShift);
        int v = (nAlpha * a + (255 - nAlpha) * b) / 255;
        if (v < 0)
            v = 0;
        if (v > 255)
            v = 255;
        clr |= (COLORREF)v << nShift;
    }
    return clr;
}

COLORREF CExtPaintManager::InvertColor(COLORREF clr)
{
    return RGB(255 - GetRValue(clr), 255 - GetGValue(clr), 255 - GetBValue(clr));
}

// H comes out in [0, 1) as a fraction of the hue circle, with S and L in [0, 1]; greys give H = S
// = 0. For example, pure red gives L = 0.5, S = 1/(2 - 1) = 1 and H = 0.
void CExtPaintManager::RGBtoHLS(COLORREF clr, double& H, double& S, double& L)
{
    const double r = GetRValue(clr) / 255.0, g = GetGValue(clr) / 255.0, b = GetBValue(clr) / 255.0;
    double dMax = r > g ? r : g;
    if (b > dMax)
        dMax = b;
    double dMin = r < g ? r : g;
    if (b < dMin)
        dMin = b;
    L = (dMax + dMin) / 2.0;
    if (dMax == dMin)
    {
        H = S = 0.0;
        return;
    }
    const double dDelta = dMax - dMin;
    S = L < 0.5 ? dDelta / (dMax + dMin) : dDelta / (2.0 - dMax - dMin);
    if (r == dMax)
        H = (g - b) / dDelta;
    else if (g == dMax)
        H = 2.0 + (b - r) / dDelta;
    else
        H = 4.0 + (r - g) / dDelta;
    H /= 6.0;
    if (H < 0.0)
        H += 1.0;
}

// The arguments are ordered H, L, S. For example, H = 0, L = 0.5, S = 1 gives m2 = 1 and m1 = 0,
// so red (hue 1/3) is 255 while green and blue are 0.
COLORREF CExtPaintManager::HLStoRGB(double H, double L, double S)
{
    if (S == 0.0)
    {
        const int v = stat_ToByte(L);
        return RGB(v, v, v);
    }
    const double m2 = L <= 0.5 ? L * (1.0 + S) : L + S - L * S;
    const double m1 = 2.0 * L - m2;
    return RGB(stat_ToByte(stat_HueToValue(m1, m2, H + 1.0 / 3.0)), stat_ToByte(stat_HueToValue(m1, m2, H)),
               stat_ToByte(stat_HueToValue(m1, m2, H - 1.0 / 3.0)));
}

// Same as HLStoRGB, but with the hue in degrees and the channels offset by 120 degrees instead of
// 1/3.
COLORREF CExtPaintManager::HLStoRGBDegrees(double H, double L, double S)
{
    if (S == 0.0)
    {
        const int v = stat_ToByte(L);
        return RGB(v, v, v);
    }
    const double m2 = L <= 0.5 ? L * (1.0 + S) : L + S - L * S;
    const double m1 = 2.0 * L - m2;
    return RGB(stat_ToByte(stat_HueToValueDegrees(m1, m2, H + 120.0)),
               stat_ToByte(stat_HueToValueDegrees(m1, m2, H)),
               stat_ToByte(stat_HueToValueDegrees(m1, m2, H - 120.0)));
}

// Each delta moves its component as stat_Adjust does. The hue is therefore pushed toward 0 or 1
// rather than rotated.
COLORREF CExtPaintManager::HLSAdjust(COLORREF clr, double dH, double dL, double dS)
{
    double H = 0.0, S = 0.0, L = 0.0;
    RGBtoHLS(clr, H, S, L);
    H = stat_Adjust(H, dH);
    L = stat_Adjust(L, dL);
    S = stat_Adjust(S, dS);
    return HLStoRGB(H, L, S);
}
