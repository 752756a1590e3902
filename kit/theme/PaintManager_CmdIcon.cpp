// The disabled look of command icons, made by the theme from the normal
// picture: the base theme greys the picture and keeps a quarter of its alpha,
// Office XP draws a flat mid-grey silhouette at half the alpha.
#include "PaintManagerXP.h"
#include "commands/CmdIcon.h"

namespace
{
// Starts the icon's disabled picture as a 32-bit copy of its normal one;
// false when the icon keeps a disabled picture of its own or has none.
bool stat_StartDisabledPicture(CExtCmdIcon* pIcon)
{
    if (pIcon == NULL || (pIcon->m_dwFlags & CExtCmdIcon::CMDICONF_OWN_DISABLED) != 0)
        return false;
    pIcon->m_bmpDisabled = pIcon->m_bmpNormal;
    if (pIcon->m_bmpDisabled.IsEmpty())
        return false;
    pIcon->m_bmpDisabled.Make32();
    return true;
}
} // namespace

bool CExtPaintManager::CreateDisabledIconPicture(CExtCmdIcon* pIcon)
{
    if (!stat_StartDisabledPicture(pIcon))
        return false;
    pIcon->m_bmpDisabled.MakeGrayscale((COLORREF)-1);
    pIcon->m_bmpDisabled.AdjustAlpha(-0.75);
    return true;
}

bool CExtPaintManagerXP::CreateDisabledIconPicture(CExtCmdIcon* pIcon)
{
    if (!stat_StartDisabledPicture(pIcon))
        return false;
    CExtBitmap& bmp = pIcon->m_bmpDisabled;
    // Pure white is the background of many old toolbar pictures: it goes.
    bmp.SetAlphaInRange(RGB(255, 255, 255), RGB(0x20, 0x20, 0x20), 0);
    // No lightness and no saturation, then half the lightness back: every
    // pixel becomes RGB(127,127,127).
    bmp.AdjustHls((COLORREF)-1, 0, 0.0, -1.0, -1.0);
    bmp.AdjustHls((COLORREF)-1, 0, 0.0, 0.5, 0.0);
    bmp.AdjustAlpha(-0.5);
    return true;
}
