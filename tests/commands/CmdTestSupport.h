// Helpers of the command tests: pictures and system icons built pixel by
// pixel, and a stand-in owner profile for command items.
#pragma once
#include "commands/CmdItem.h"
#include "theme/Theme.h"
#include <functional>
#include <map>
#include <vector>

// Blue, green, red and alpha of one picture pixel (y from the top).
struct Bgra
{
    BYTE b, g, r, a;
    bool operator==(const Bgra& o) const { return b == o.b && g == o.g && r == o.r && a == o.a; }
};
inline Bgra PixelOf(const CExtBitmap& bmp, int x, int y)
{
    BYTE p[4] = {0, 0, 0, 0};
    bmp.GetPixelRGBA(x, y, p);
    return Bgra{p[0], p[1], p[2], p[3]};
}
inline COLORREF ColorOf(const Bgra& p)
{
    return RGB(p.r, p.g, p.b);
}

// A 24-bit DIB section of cx by cy whose pixels come from fn(x, y).
HBITMAP MakeBitmap24(int cx, int cy, const std::function<COLORREF(int x, int y)>& fn);
// A 32-bit DIB section whose pixels (straight alpha) come from fn(x, y).
HBITMAP MakeBitmap32(int cx, int cy, const std::function<Bgra(int x, int y)>& fn);

// A 16 by 16 test picture over magenta: a black 8 by 8 square at (2, 2), a
// white 4 by 4 square at (10, 10), and one pixel each of red (0, 15),
// grey 0x808080 (1, 15) and silver 0xC0C0C0 (2, 15).
COLORREF TestPictureColor(int x, int y);
// An icon read from that picture with magenta made transparent.
void MakeTestIcon(CExtCmdIcon& icon);

// Sets an icon's normal picture to a 32-bit picture from fn(x, y).
void SetPicture(CExtBitmap& bmp, int cx, int cy, const std::function<Bgra(int x, int y)>& fn);

// A command profile stand-in: the usage total, the threshold, its items and
// their icons, reached through the item's owner table while installed.
class CFakeProfile
{
public:
    CFakeProfile();
    ~CFakeProfile();
    CFakeProfile(const CFakeProfile&) = delete;
    CFakeProfile& operator=(const CFakeProfile&) = delete;

    // Makes the item one of this profile's (not owned).
    void Adopt(CExtCmdItem& item);
    CExtCmdProfile* AsProfile() { return reinterpret_cast<CExtCmdProfile*>(this); }

    UINT m_nTotalUsage = 0;
    UINT m_nRarelyUsedPercent = 10;
    std::vector<CExtCmdItem*> m_items;
    std::map<UINT, CExtCmdIcon*> m_icons;

private:
    const CExtCmdProfileAccess* m_pPrevAccess;
};
