#include "CmdTestSupport.h"
#include <cstring>

namespace
{
HBITMAP stat_MakeDib(int cx, int cy, int nBPP, BYTE*& pBits)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    // A negative height makes the rows top-down, so row y starts y strides after pBits.
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = (WORD)nBPP;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pv = NULL;
    HBITMAP h = ::CreateDIBSection(NULL, &bmi, DIB_RGB_COLORS, &pv, NULL, 0);
    pBits = (BYTE*)pv;
    return h;
}

CFakeProfile& stat_Fake(CExtCmdProfile& profile)
{
    // Items get their profile pointer from AsProfile() in Adopt, which is this same object cast
    // the other way, so casting back recovers the CFakeProfile.
    return *reinterpret_cast<CFakeProfile*>(&profile);
}

UINT& stat_TotalUsage(CExtCmdProfile& profile)
{
    return stat_Fake(profile).m_nTotalUsage;
}

UINT& stat_RarelyUsedPercent(CExtCmdProfile& profile)
{
    return stat_Fake(profile).m_nRarelyUsedPercent;
}

void stat_ForEachCommand(CExtCmdProfile& profile, void (*pfnVisit)(CExtCmdItem&, void*), void* pData)
{
    for (CExtCmdItem* pItem : stat_Fake(profile).m_items)
        pfnVisit(*pItem, pData);
}

CExtCmdIcon* stat_GetCommandIcon(CExtCmdProfile& profile, UINT nCmdID)
{
    auto& icons = stat_Fake(profile).m_icons;
    auto it = icons.find(nCmdID);
    return it == icons.end() ? NULL : it->second;
}

// The callbacks the constructor of CFakeProfile installs, in place of the real profile's, while it
// lives.
const CExtCmdProfileAccess g_fakeAccess = {stat_TotalUsage, stat_RarelyUsedPercent, stat_ForEachCommand,
                                           stat_GetCommandIcon};
} // namespace

HBITMAP MakeBitmap24(int cx, int cy, const std::function<COLORREF(int x, int y)>& fn)
{
    BYTE* pBits = NULL;
    HBITMAP h = stat_MakeDib(cx, cy, 24, pBits);
    if (h == NULL)
        return NULL;
    // Each 24-bit row is padded to a multiple of 4 bytes: for cx = 5 the row holds 15 bytes, so
    // the stride is 16.
    const int nStride = (cx * 3 + 3) / 4 * 4;
    for (int y = 0; y < cy; y++)
        for (int x = 0; x < cx; x++)
        {
            const COLORREF clr = fn(x, y);
            BYTE* p = pBits + y * nStride + 3 * x;
            // The DIB stores each pixel as blue, green, red, the reverse of the COLORREF byte
            // order.
            p[0] = GetBValue(clr);
            p[1] = GetGValue(clr);
            p[2] = GetRValue(clr);
        }
    return h;
}

HBITMAP MakeBitmap32(int cx, int cy, const std::function<Bgra(int x, int y)>& fn)
{
    BYTE* pBits = NULL;
    HBITMAP h = stat_MakeDib(cx, cy, 32, pBits);
    if (h == NULL)
        return NULL;
    for (int y = 0; y < cy; y++)
        for (int x = 0; x < cx; x++)
        {
            const Bgra p = fn(x, y);
            // 32-bit rows need no padding, so pixel (x, y) sits at byte (y * cx + x) * 4, and the
            // four bytes of Bgra are copied in b, g, r, a order.
            std::memcpy(pBits + (y * cx + x) * 4, &p, 4);
        }
    return h;
}

COLORREF TestPictureColor(int x, int y)
{
    if (x >= 2 && x < 10 && y >= 2 && y < 10)
        return RGB(0, 0, 0);
    if (x >= 10 && x < 14 && y >= 10 && y < 14)
        return RGB(255, 255, 255);
    if (y == 15 && x == 0)
        return RGB(255, 0, 0);
    if (y == 15 && x == 1)
        return RGB(0x80, 0x80, 0x80);
    if (y == 15 && x == 2)
        return RGB(0xC0, 0xC0, 0xC0);
    return RGB(255, 0, 255);
}

void MakeTestIcon(CExtCmdIcon& icon)
{
    icon.AssignFromHBITMAP(MakeBitmap24(16, 16, TestPictureColor), RGB(255, 0, 255), NULL, false);
}

void SetPicture(CExtBitmap& bmp, int cx, int cy, const std::function<Bgra(int x, int y)>& fn)
{
    bmp.CreateSolid32(cx, cy, 0, 0);
    for (int y = 0; y < cy; y++)
        for (int x = 0; x < cx; x++)
        {
            const Bgra p = fn(x, y);
            // Reordered into a byte array because SetPixelRGBA takes the channels as four bytes.
            const BYTE bgra[4] = {p.b, p.g, p.r, p.a};
            bmp.SetPixelRGBA(x, y, bgra);
        }
}

// The previous table is saved before the fake one is installed, so the destructor can put it back.
CFakeProfile::CFakeProfile() : m_pPrevAccess(ExtGetCmdProfileAccess())
{
    ExtSetCmdProfileAccess(&g_fakeAccess);
}

CFakeProfile::~CFakeProfile()
{
    // Items can outlive the profile, so their owner pointers are cleared before it goes away.
    for (CExtCmdItem* pItem : m_items)
        pItem->m_pProfile = NULL;
    ExtSetCmdProfileAccess(m_pPrevAccess);
}

void CFakeProfile::Adopt(CExtCmdItem& item)
{
    item.m_pProfile = AsProfile();
    m_items.push_back(&item);
}
