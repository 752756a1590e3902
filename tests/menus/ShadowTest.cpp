// The shadow pictures, their nine-grid composition, and the layered shadow
// window.
#include "Kit.h"
#include "menus/ShadowCtrl.h"
#include "menus/WndShadow.h"
#include "Dib.h"
#include "WndTestUtil.h"
#include "MenuTestSupport.h"
#include "Pump.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

namespace
{
struct PictureRow
{
    int n;
    std::vector<int> right, bottom;
    int nRightFromRow, nBottomFromColumn, nMargin;
};
const PictureRow kPictures[] = {
    {1, {58}, {58}, 2, 2, 3},
    {2, {58, 19}, {77, 58}, 3, 2, 4},
    {3, {69, 51, 26}, {77, 69, 51}, 5, 4, 6},
    {4, {68, 59, 46, 31}, {74, 68, 59, 46}, 8, 7, 8},
    {5, {68, 59, 46, 31, 18}, {74, 68, 59, 46, 31}, 8, 7, 8},
    {6, {64, 56, 45, 32, 21, 13}, {75, 71, 64, 56, 45, 32}, 10, 8, 10},
};

// "B,G,R,A" of a picture pixel (y from the top).
std::string Pixel(const CExtBitmap& bmp, int x, int y)
{
    BYTE bgra[4] = {1, 2, 3, 4};
    if (!bmp.GetPixelRGBA(x, y, bgra))
        return "none";
    return std::to_string(bgra[0]) + "," + std::to_string(bgra[1]) + "," + std::to_string(bgra[2]) + "," +
           std::to_string(bgra[3]);
}
std::string Black(int a)
{
    return "0,0,0," + std::to_string(a);
}
} // namespace

// Every picture is 32 by 32 at 32 bits; the straight part of each band has
// the table's alpha from the window side outwards; the tapered ends rise
// from a few units; every other pixel is white with alpha 0.
TEST(ShadowPictures, BandsCarryTheTableAlpha)
{
    for (const PictureRow& row : kPictures)
    {
        CExtBitmap bmp;
        int nMargin = -1;
        ASSERT_TRUE(stat_LoadShadowPicture(row.n, bmp, nMargin)) << row.n;
        EXPECT_EQ(nMargin, row.nMargin);
        ASSERT_EQ(bmp.GetWidth(), 32);
        ASSERT_EQ(bmp.GetHeight(), 32);
        ASSERT_EQ(bmp.GetBPP(), 32);
        const int nEdge = 32 - row.n;
        for (int k = 0; k < row.n; ++k)
        {
            for (int y = row.nRightFromRow; y < nEdge; ++y)
                ASSERT_EQ(Pixel(bmp, nEdge + k, y), Black(row.right[k])) << "n " << row.n << " column " << k
                                                                         << " row " << y;
            for (int x = row.nBottomFromColumn; x < nEdge; ++x)
                ASSERT_EQ(Pixel(bmp, x, nEdge + k), Black(row.bottom[k])) << "n " << row.n << " row " << k
                                                                          << " column " << x;
            // The tapered ends: below the constant value, a few units at 0.
            BYTE top[4], left[4];
            ASSERT_TRUE(bmp.GetPixelRGBA(nEdge + k, 0, top));
            ASSERT_TRUE(bmp.GetPixelRGBA(0, nEdge + k, left));
            EXPECT_LT(top[3], row.right[k] / 2) << row.n;
            EXPECT_LT(left[3], row.bottom[k] / 2) << row.n;
        }
        for (int y = 0; y < nEdge; ++y)
            for (int x = 0; x < nEdge; ++x)
                ASSERT_EQ(Pixel(bmp, x, y), "255,255,255,0") << "n " << row.n << " at " << x << "," << y;
        // From size 4 the outer corner pixel lies outside the rounded corner.
        if (row.n >= 4)
        {
            EXPECT_EQ(Pixel(bmp, 31, 31), "255,255,255,0") << row.n;
        }
    }
    // Sizes outside 1 to 6 take the picture of 6.
    CExtBitmap bmp;
    int nMargin = 0;
    ASSERT_TRUE(stat_LoadShadowPicture(9, bmp, nMargin));
    EXPECT_EQ(nMargin, 10);
    EXPECT_EQ(Pixel(bmp, 26, 20), Black(64));
}

// The nine-grid keeps the corners and stretches the straight parts; pixels
// come out pre-multiplied (black with alpha, nothing where alpha is 0).
TEST(ShadowPictures, NineGridOverALargerWindow)
{
    CExtBitmap bmp;
    int m = 0;
    ASSERT_TRUE(stat_LoadShadowPicture(4, bmp, m));
    const int cx = 104, cy = 54;
    std::vector<DWORD> px(size_t(cx) * cy, 0xDEADBEEF);
    ASSERT_TRUE(stat_ComposeShadowNineGrid(bmp, m, (COLORREF)-1, px.data(), cx, cy));
    auto at = [&](int x, int y) { return px[size_t(y) * cx + x]; };
    const DWORD right[] = {68, 59, 46, 31}, bottom[] = {74, 68, 59, 46};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(at(cx - 4 + k, 27), right[k] << 24) << k;
        EXPECT_EQ(at(50, cy - 4 + k), bottom[k] << 24) << k;
    }
    EXPECT_EQ(at(50, 27), 0u); // the window's own area adds nothing
    EXPECT_EQ(at(0, 0), 0u);
    // The top end of the right band is the picture's own (corner kept).
    BYTE top[4];
    ASSERT_TRUE(bmp.GetPixelRGBA(28, 1, top));
    EXPECT_EQ(at(cx - 4, 1), DWORD(top[3]) << 24);

    // A tint colours the shadow, pre-multiplied by its alpha.
    ASSERT_TRUE(stat_ComposeShadowNineGrid(bmp, m, RGB(255, 0, 0), px.data(), cx, cy));
    EXPECT_EQ(at(cx - 4, 27), (68u << 24) | (68u << 16));
    // Bad input is refused.
    EXPECT_FALSE(stat_ComposeShadowNineGrid(bmp, m, (COLORREF)-1, NULL, cx, cy));
    EXPECT_FALSE(stat_ComposeShadowNineGrid(bmp, m, (COLORREF)-1, px.data(), 0, cy));
    EXPECT_FALSE(stat_ComposeShadowNineGrid(CExtBitmap(), m, (COLORREF)-1, px.data(), cx, cy));
}

namespace
{
// A plain topmost popup standing in for the menu that casts the shadow.
HWND MakeOwner(const RECT& rc, DWORD dwStyle = WS_POPUP | WS_VISIBLE, HWND hWndParent = NULL)
{
    return ::CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "STATIC", "owner", dwStyle, rc.left, rc.top, rc.right - rc.left,
                             rc.bottom - rc.top, hWndParent, NULL, ::GetModuleHandleA(NULL), NULL);
}
} // namespace

// The layered shadow: its class, styles, rectangle and place in the z-order.
TEST(ShadowCtrl, WindowBelowItsOwnerAndGrownBySize)
{
    ASSERT_TRUE(CExtShadowCtrl::IsSupported()) << "layered windows are usable on the test display";
    const RECT rcOwner = {100, 120, 260, 300};
    HWND hOwner = MakeOwner(rcOwner);
    ASSERT_NE(hOwner, (HWND)NULL);
    {
        CExtShadowCtrl shadow;
        ASSERT_TRUE(shadow.Create(hOwner, 4));
        HWND hShadow = shadow.GetSafeHwnd();
        ASSERT_TRUE(::IsWindow(hShadow));
        char szClass[64] = "";
        ::GetClassNameA(hShadow, szClass, sizeof(szClass));
        EXPECT_STREQ(szClass, "Quarvel Shadow");
        const LONG_PTR ex = ::GetWindowLongPtrA(hShadow, GWL_EXSTYLE);
        EXPECT_EQ(ex & (WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST),
                  LONG_PTR(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST));
        EXPECT_EQ(::GetWindowLongPtrA(hShadow, GWL_STYLE) & (WS_POPUP | WS_CHILD), LONG_PTR(WS_POPUP));
        EXPECT_TRUE(::IsWindowVisible(hShadow));
        RECT rc;
        ::GetWindowRect(hShadow, &rc);
        EXPECT_EQ(rc.left, 100);
        EXPECT_EQ(rc.top, 120);
        EXPECT_EQ(rc.right, 264);
        EXPECT_EQ(rc.bottom, 304);
        EXPECT_EQ(::GetWindow(hShadow, GW_OWNER), (HWND)NULL); // the owner's owner
        EXPECT_EQ(::GetWindow(hOwner, GW_HWNDNEXT), hShadow);
        EXPECT_EQ(shadow.m_hWndOwner, hOwner);
        EXPECT_EQ(shadow.m_rcShadowOffsets.right, 4);
        EXPECT_EQ(shadow.m_rcImageMargins.left, 8);

        // The owner grows: a new shadow is composed for the new size.
        ::SetWindowPos(hOwner, NULL, 0, 0, 200, 260, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_TRUE(shadow.Create(hOwner, 4));
        EXPECT_FALSE(::IsWindow(hShadow) && hShadow != shadow.GetSafeHwnd());
        ::GetWindowRect(shadow.GetSafeHwnd(), &rc);
        EXPECT_EQ(rc.right - rc.left, 204);
        EXPECT_EQ(rc.bottom - rc.top, 264);
        EXPECT_EQ(shadow.m_sizeComposed.cx, 204);
        hShadow = shadow.GetSafeHwnd();

        // Destroyed, it forgets its owner and its picture.
        shadow.DestroyWindow();
        ::DestroyWindow(hOwner);
        EXPECT_FALSE(::IsWindow(hShadow));
        EXPECT_EQ(shadow.GetSafeHwnd(), (HWND)NULL);
        EXPECT_EQ(shadow.m_hWndOwner, (HWND)NULL);
        EXPECT_EQ(shadow.m_bmpComposed, (HBITMAP)NULL);
    }
}

// No shadow window at 8 bits per pixel, for size 0, without an owner, or for
// a child window; and no window left behind by any of them.
TEST(ShadowCtrl, RefusedCasesLeaveNoWindow)
{
    const RECT rcOwner = {50, 50, 150, 150};
    HWND hOwner = MakeOwner(rcOwner);
    HWND hChild = MakeOwner(RECT{0, 0, 20, 20}, WS_CHILD | WS_VISIBLE, hOwner);
    ASSERT_NE(hChild, (HWND)NULL);
    CExtShadowCtrl shadow;
    g_PaintManagerHolder.OverrideBitsPerPixel(8);
    EXPECT_FALSE(CExtShadowCtrl::IsSupported());
    EXPECT_FALSE(shadow.Create(hOwner, 4));
    g_PaintManagerHolder.OverrideBitsPerPixel(0);
    EXPECT_FALSE(shadow.Create(hOwner, 0));
    EXPECT_FALSE(shadow.Create(NULL, 4));
    EXPECT_FALSE(shadow.Create((HWND)(INT_PTR)0x7654, 4));
    EXPECT_FALSE(shadow.Create(hChild, 4));
    EXPECT_EQ(shadow.GetSafeHwnd(), (HWND)NULL);
    EXPECT_EQ(::FindWindowA("Quarvel Shadow", NULL), (HWND)NULL);
    // No composed picture: nothing to update.
    EXPECT_FALSE(shadow.UpdateLayered(255));
    ::DestroyWindow(hOwner);
}

// Shadows made one after another: each one's picture is the nine-grid of
// its own outline and picture size, whether the shadow before it had the same
// outline, another one, or the same outline from another picture size; and a
// shadow is still made after its window class was taken away.
TEST(ShadowCtrl, EachShadowHasTheNineGridOfItsOwnOutline)
{
    HWND hOwner = MakeOwner(RECT{100, 120, 260, 300});
    ASSERT_NE(hOwner, (HWND)NULL);
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrent();
    const COLORREF clrTint = pPM != NULL ? pPM->GetShadowAdjustColor() : (COLORREF)-1;
    struct Case
    {
        int n, cx, cy;
        bool bClassGone;
    } cases[] = {{4, 160, 180, false}, {4, 160, 180, false}, {2, 162, 182, false},
                 {4, 120, 90, false},  {4, 160, 180, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("size " + std::to_string(c.n) + ", owner " + std::to_string(c.cx) + " by " +
                     std::to_string(c.cy) + (c.bClassGone ? ", class taken away" : ""));
        ::SetWindowPos(hOwner, NULL, 0, 0, c.cx, c.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (c.bClassGone)
            ASSERT_TRUE(::UnregisterClassA("Quarvel Shadow", AfxGetInstanceHandle()));
        CExtShadowCtrl shadow;
        ASSERT_TRUE(shadow.Create(hOwner, c.n));
        const int cx = c.cx + c.n, cy = c.cy + c.n;
        ASSERT_EQ(shadow.m_sizeComposed.cx, cx);
        ASSERT_EQ(shadow.m_sizeComposed.cy, cy);
        DIBSECTION ds;
        ASSERT_EQ(::GetObjectA(shadow.m_bmpComposed, sizeof(ds), &ds), (int)sizeof(ds));
        ASSERT_NE(ds.dsBm.bmBits, nullptr);
        CExtBitmap bmp;
        int m = 0;
        ASSERT_TRUE(stat_LoadShadowPicture(c.n, bmp, m));
        std::vector<DWORD> expected(size_t(cx) * cy);
        ASSERT_TRUE(stat_ComposeShadowNineGrid(bmp, m, clrTint, expected.data(), cx, cy));
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), (const DWORD*)ds.dsBm.bmBits));
        shadow.DestroyWindow();
    }
    ::DestroyWindow(hOwner);
}

// The self-painted shadow on a grey screen: strips at 75, 81, 87 and 93 %
// from the area outwards; the area and what lies past the strips unchanged.
TEST(WndShadow, StripBrightnessOnGrey)
{
    CTestDib dib(60, 50, RGB(128, 128, 128));
    ASSERT_TRUE(dib.IsValid());
    const RECT rcArea = {5, 5, 45, 35}, rcNone = {0, 0, 0, 0};
    CExtWndShadow shadow;
    ASSERT_TRUE(shadow.Paint(NULL, dib.dc(), rcArea, rcNone, rcNone, 4, 75, 100, true, true));
    const int grey[] = {96, 103, 111, 119}; // 128 * a / 100
    for (int d = 0; d < 4; ++d)
    {
        EXPECT_EQ(dib.GetPixel(45 + d, 20), RGB(grey[d], grey[d], grey[d])) << "right, distance " << d;
        EXPECT_EQ(dib.GetPixel(25, 35 + d), RGB(grey[d], grey[d], grey[d])) << "bottom, distance " << d;
    }
    EXPECT_TRUE(dib.IsFilled(rcArea, RGB(128, 128, 128)));
    EXPECT_TRUE(dib.IsFilled(RECT{49, 0, 60, 50}, RGB(128, 128, 128)));
    EXPECT_TRUE(dib.IsFilled(RECT{0, 39, 60, 50}, RGB(128, 128, 128)));
    // The strips begin below the top and right of the left edge.
    EXPECT_EQ(dib.GetPixel(45, 5), RGB(128, 128, 128));
    EXPECT_EQ(dib.GetPixel(5, 35), RGB(128, 128, 128));
    // The outer corner: darkest at its inner point, untouched outside the disc.
    EXPECT_EQ(dib.GetPixel(45, 35), RGB(96, 96, 96));
    EXPECT_EQ(dib.GetPixel(48, 38), RGB(128, 128, 128));

    // Repainting over the already darkened screen: the kept strips come back
    // unchanged, and a fresh composition starts from the saved clean screen.
    ASSERT_TRUE(shadow.Paint(NULL, dib.dc(), rcArea, rcNone, rcNone, 4, 75, 100, true, true));
    EXPECT_EQ(dib.GetPixel(45, 20), RGB(96, 96, 96));
    ::DeleteObject(shadow.m_bmpComposedRight);
    shadow.m_bmpComposedRight = NULL;
    ASSERT_TRUE(shadow.Paint(NULL, dib.dc(), rcArea, rcNone, rcNone, 4, 75, 100, false, true));
    EXPECT_EQ(dib.GetPixel(45, 20), RGB(96, 96, 96));
    EXPECT_EQ(dib.GetPixel(25, 36), RGB(103, 103, 103));

    // A new area drops what was saved for the old one.
    shadow.Destroy();
    EXPECT_EQ(shadow.m_bmpSavedRight, (HBITMAP)NULL);
    EXPECT_TRUE(::IsRectEmpty(&shadow.m_rcWndArea));
    // Size 0 and an empty area paint nothing and succeed.
    dib.Fill(RGB(128, 128, 128));
    EXPECT_TRUE(shadow.Paint(NULL, dib.dc(), rcArea, rcNone, rcNone, 0, 75, 100, true, true));
    EXPECT_TRUE(shadow.Paint(NULL, dib.dc(), rcNone, rcNone, rcNone, 4, 75, 100, true, true));
    EXPECT_TRUE(dib.IsFilled(RECT{0, 0, 60, 50}, RGB(128, 128, 128)));
}

// On a palette screen the strips are dithered: one pixel in four black.
TEST(WndShadow, DitheredOnPaletteScreens)
{
    CTestDib dib(60, 50, RGB(128, 128, 128));
    const RECT rcArea = {5, 5, 45, 35}, rcNone = {0, 0, 0, 0};
    CExtWndShadow shadow;
    g_PaintManagerHolder.OverrideBitsPerPixel(8);
    const bool bOk = shadow.Paint(NULL, dib.dc(), rcArea, rcNone, rcNone, 4, 75, 100, false, false);
    g_PaintManagerHolder.OverrideBitsPerPixel(0);
    ASSERT_TRUE(bOk);
    const RECT rcRight = {45, 13, 49, 29}, rcBottom = {13, 35, 37, 39};
    EXPECT_EQ(dib.CountPixels(rcRight, RGB(0, 0, 0)), 16);
    EXPECT_EQ(dib.CountPixels(rcRight, RGB(128, 128, 128)), 48);
    EXPECT_EQ(dib.CountPixels(rcBottom, RGB(0, 0, 0)), 24);
    EXPECT_TRUE(dib.IsFilled(rcArea, RGB(128, 128, 128)));
}

namespace
{
// A live menu of three items tracked for a receiver window, with the given
// animation kind and layered-shadow support; the fixture cancels it.
class LiveMenuShadow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateTestPopup(m_wnd, "Shadow receiver"));
        ASSERT_TRUE(g_CommandManagerHolder->AddProfile(menutest::kProfile, m_wnd.GetSafeHwnd()));
        m_nOldAnim = CExtPopupMenuWnd::g_nMenuAnimationType;
    }
    void TearDown() override
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        PumpPending(200);
        CExtPopupMenuWnd::g_nMenuAnimationType = m_nOldAnim;
        CExtPopupMenuWnd::g_bMenuShadows = true;
        g_PaintManagerHolder.OverrideBitsPerPixel(0);
        m_wnd.DestroyWindow();
        g_CommandManagerHolder->DeleteProfile(menutest::kProfile, true);
    }
    menutest::CTestMenu* Track(int nAnim, bool bLayered)
    {
        CExtPopupMenuWnd::g_nMenuAnimationType = nAnim;
        CMenu menu;
        menu.Attach(menutest::BuildMenu({{101, "&One"}, {102, "&Two"}, {103, "T&hree"}}));
        menutest::CTestMenu* pMenu = new menutest::CTestMenu;
        pMenu->m_bLayeredShadow = bLayered;
        pMenu->CreatePopupMenu(m_wnd.GetSafeHwnd());
        if (!pMenu->UpdateFromMenu(m_wnd.GetSafeHwnd(), &menu, false) || !pMenu->TrackPopupMenu(0, 200, 150))
        {
            delete pMenu;
            return NULL;
        }
        return pMenu;
    }
    CWnd m_wnd;
    int m_nOldAnim = 0;
};
} // namespace

// A Fade-animated menu: the layered shadow appears when the animation ends,
// directly below the menu and 4 pixels larger to the right and below, and
// goes with the menu.
TEST_F(LiveMenuShadow, LayeredShadowBelowTheMenuAndGoneWithIt)
{
    menutest::CTestMenu* pMenu = Track(4, true);
    ASSERT_NE(pMenu, nullptr);
    const HWND hMenu = pMenu->GetSafeHwnd();
    EXPECT_EQ(pMenu->GetShadowSize(), 0); // no self-painted margin
    ASSERT_TRUE(PumpUntil([&] { return pMenu->m_bAnimFinished && pMenu->m_ctrlShadow.GetSafeHwnd() != NULL; }, 3000));
    const HWND hShadow = pMenu->m_ctrlShadow.GetSafeHwnd();
    char szClass[64] = "";
    ::GetClassNameA(hShadow, szClass, sizeof(szClass));
    EXPECT_STREQ(szClass, "Quarvel Shadow");
    EXPECT_TRUE(::IsWindowVisible(hShadow));
    RECT rcMenu, rcShadow;
    ::GetWindowRect(hMenu, &rcMenu);
    ::GetWindowRect(hShadow, &rcShadow);
    EXPECT_EQ(rcShadow.left, rcMenu.left);
    EXPECT_EQ(rcShadow.top, rcMenu.top);
    EXPECT_EQ(rcShadow.right, rcMenu.right + 4);
    EXPECT_EQ(rcShadow.bottom, rcMenu.bottom + 4);
    EXPECT_EQ(::GetWindow(hMenu, GW_HWNDNEXT), hShadow);
    EXPECT_EQ(pMenu->m_animFrames.m_bmpWork.GetHandle(), (HBITMAP)NULL); // buffers gone with the animation
    // The menu changes size: the shadow of the old outline goes (it comes
    // back when the next animation ends).
    ::SetWindowPos(hMenu, NULL, 0, 0, rcMenu.right - rcMenu.left + 30, rcMenu.bottom - rcMenu.top + 40,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_FALSE(::IsWindow(hShadow));
    EXPECT_EQ(pMenu->m_ctrlShadow.GetSafeHwnd(), (HWND)NULL);
    EXPECT_EQ(pMenu->m_ctrlShadow.m_bmpComposed, (HBITMAP)NULL);
    pMenu->AnimationFinished();
    const HWND hShadow2 = pMenu->m_ctrlShadow.GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(hShadow2));
    ::GetWindowRect(hShadow2, &rcShadow);
    EXPECT_EQ(rcShadow.right, rcMenu.right + 34);
    EXPECT_EQ(rcShadow.bottom, rcMenu.bottom + 44);
    CExtPopupMenuWnd::CancelMenuTracking();
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hMenu) && !::IsWindow(hShadow2); }, 2000));
}

namespace
{
// The pixels of hWnd's window rectangle copied from hSource at (x, y), row by row.
std::vector<COLORREF> CopyWindowPixels(HWND hWnd, HDC hSource, int x, int y)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    CTestDib dib(rc.right - rc.left, rc.bottom - rc.top);
    ::BitBlt(dib.GetSafeHdc(), 0, 0, dib.Width(), dib.Height(), hSource, x, y, SRCCOPY);
    ::GdiFlush();
    std::vector<COLORREF> pixels;
    for (int yRow = 0; yRow < dib.Height(); ++yRow)
        for (int xCol = 0; xCol < dib.Width(); ++xCol)
            pixels.push_back(dib.GetPixel(xCol, yRow));
    return pixels;
}
} // namespace

// The pixels of a window as the screen shows them, row by row.
std::vector<COLORREF> ReadWindowPixels(HWND hWnd)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    HDC hScreen = ::GetDC(NULL);
    std::vector<COLORREF> pixels = CopyWindowPixels(hWnd, hScreen, rc.left, rc.top);
    ::ReleaseDC(NULL, hScreen);
    return pixels;
}

// What the window itself has painted (its own surface, which the screen
// shows once the display server has drawn it).
std::vector<COLORREF> ReadPaintedPixels(HWND hWnd)
{
    HDC hWindow = ::GetWindowDC(hWnd);
    std::vector<COLORREF> pixels = CopyWindowPixels(hWnd, hWindow, 0, 0);
    ::ReleaseDC(hWnd, hWindow);
    return pixels;
}

// Waits (without taking a message) until the screen shows what the window
// has painted; false after two seconds.
bool ScreenShowsWindow(HWND hWnd)
{
    const std::vector<COLORREF> painted = ReadPaintedPixels(hWnd);
    for (int i = 0; i < 200; ++i)
    {
        if (ReadWindowPixels(hWnd) == painted)
            return true;
        // A wait for messages lets the thread hand its painted surfaces to
        // the display server.
        ::MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    }
    return false;
}

// The layered shadow comes with the finished picture: at the first paint of
// a menu without animation, with the last frame of a Fade, in either case
// before the animation ends. The end then repaints only when the screen
// lacks the selected row, which the frames of an animation leave out;
// otherwise the screen already holds the finished menu.
TEST_F(LiveMenuShadow, ShadowComesWithTheFinishedPictureAndTheEndRepaintsOnlyWhatChanges)
{
    struct Case
    {
        int nAnim;
        int nTicksToLastFrame;
        bool bSelect; // a row is selected before the end
        bool bRepaintAtEnd;
    } cases[] = {{0, 0, false, false}, {4, 5, false, false}, {0, 0, true, false}, {4, 5, true, true}};
    menutest::COptionsScope options;
    CExtPopupMenuWnd::g_bMenuHideRarelyUsed = false; // every row shows
    for (const Case& c : cases)
    {
        const std::string what = "kind " + std::to_string(c.nAnim) + (c.bSelect ? ", a row selected" : "");
        menutest::CTestMenu* pMenu = Track(c.nAnim, true);
        ASSERT_NE(pMenu, nullptr) << what;
        const HWND hMenu = pMenu->GetSafeHwnd();
        // The ticks are given here, one by one.
        ::KillTimer(hMenu, CExtPopupBaseWnd::ID_TIMER_ANIMATION);
        ::UpdateWindow(hMenu);
        for (int k = 0; k < c.nTicksToLastFrame; ++k)
        {
            EXPECT_EQ(pMenu->m_ctrlShadow.GetSafeHwnd(), (HWND)NULL) << what << ", frame " << k;
            ::SendMessageA(hMenu, WM_TIMER, CExtPopupBaseWnd::ID_TIMER_ANIMATION, 0);
        }
        ASSERT_FALSE(pMenu->m_bAnimFinished) << what;
        const HWND hShadow = pMenu->m_ctrlShadow.GetSafeHwnd();
        EXPECT_TRUE(hShadow != NULL && ::IsWindowVisible(hShadow)) << what;
        EXPECT_EQ(::GetWindow(hMenu, GW_HWNDNEXT), hShadow) << what;
        EXPECT_FALSE(::GetUpdateRect(hMenu, NULL, FALSE)) << what;
        if (c.bSelect)
        {
            ASSERT_FALSE(pMenu->GetItemRect(0, false).IsRectEmpty()) << what;
            pMenu->SetCurIndex(0);
            ::UpdateWindow(hMenu);
        }
        ASSERT_TRUE(ScreenShowsWindow(hMenu)) << what;
        const std::vector<COLORREF> before = ReadWindowPixels(hMenu);
        ::SendMessageA(hMenu, WM_TIMER, CExtPopupBaseWnd::ID_TIMER_ANIMATION, 0);
        ASSERT_TRUE(pMenu->m_bAnimFinished) << what;
        EXPECT_EQ(pMenu->m_ctrlShadow.GetSafeHwnd(), hShadow) << what << ": the same shadow stays";
        EXPECT_EQ(::GetUpdateRect(hMenu, NULL, FALSE) != FALSE, c.bRepaintAtEnd) << what;
        if (!c.bRepaintAtEnd)
        {
            // What the screen showed is the finished menu.
            ::RedrawWindow(hMenu, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
            EXPECT_TRUE(ReadPaintedPixels(hMenu) == before) << what;
        }
        CExtPopupMenuWnd::CancelMenuTracking();
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hMenu) && !::IsWindow(hShadow); }, 2000)) << what;
    }
}

// Which shadow a menu has is settled when its window is made: a change of
// the screen's depth while it is open leaves its shadow, and so its content
// rectangle, matching the window's size; the next window asks again.
TEST_F(LiveMenuShadow, TheShadowKindHoldsForTheLifeOfTheWindow)
{
    if (!CExtShadowCtrl::IsSupported())
        GTEST_SKIP() << "layered windows are not usable on this display";
    for (int nShowing = 0; nShowing < 2; ++nShowing)
    {
        CMenu menu;
        menu.Attach(menutest::BuildMenu({{101, "&One"}, {102, "&Two"}}));
        CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd; // the system's answer, not the test's
        pMenu->CreatePopupMenu(m_wnd.GetSafeHwnd());
        ASSERT_TRUE(pMenu->UpdateFromMenu(m_wnd.GetSafeHwnd(), &menu, false));
        ASSERT_TRUE(pMenu->TrackPopupMenu(CExtPopupMenuWnd::TMF_NO_ANIMATION, 200, 150)) << nShowing;
        const HWND hMenu = pMenu->GetSafeHwnd();
        // The first showing opens on the real screen; the second on a
        // palette screen, which has the self-painted shadow instead.
        EXPECT_EQ(pMenu->IsLayeredShadowEnabled(), nShowing == 0) << nShowing;
        EXPECT_EQ(pMenu->GetShadowSize() > 0, nShowing == 1 && pMenu->PmBridge_GetPM()->GetMenuShadowSize() > 0);
        const int nShadow = pMenu->GetShadowSize();
        g_PaintManagerHolder.OverrideBitsPerPixel(nShowing == 0 ? 8 : 0);
        EXPECT_EQ(pMenu->IsLayeredShadowEnabled(), nShowing == 0) << nShowing;
        EXPECT_EQ(pMenu->GetShadowSize(), nShadow) << nShowing;
        RECT rcClient;
        ::GetClientRect(hMenu, &rcClient);
        const CRect rcContent = pMenu->GetContentRect();
        EXPECT_EQ(rcContent.right, rcClient.right - nShadow) << nShowing;
        EXPECT_EQ(rcContent.bottom, rcClient.bottom - nShadow) << nShowing;
        CExtPopupMenuWnd::CancelMenuTracking();
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hMenu); }, 2000)) << nShowing;
        g_PaintManagerHolder.OverrideBitsPerPixel(8);
    }
}

// No layered shadow with menu shadows off, nor at 8 bits per pixel.
TEST_F(LiveMenuShadow, NoLayeredShadowWhenOffOrOnAPaletteScreen)
{
    for (int nCase = 0; nCase < 2; ++nCase)
    {
        CExtPopupMenuWnd::g_bMenuShadows = nCase != 0;
        g_PaintManagerHolder.OverrideBitsPerPixel(nCase == 0 ? 0 : 8);
        menutest::CTestMenu* pMenu = Track(0, true);
        ASSERT_NE(pMenu, nullptr) << nCase;
        const HWND hMenu = pMenu->GetSafeHwnd();
        ASSERT_TRUE(PumpUntil([&] { return pMenu->m_bAnimFinished; }, 2000)) << nCase;
        PumpPending(100);
        EXPECT_EQ(pMenu->m_ctrlShadow.GetSafeHwnd(), (HWND)NULL) << nCase;
        EXPECT_EQ(::FindWindowA("Quarvel Shadow", NULL), (HWND)NULL) << nCase;
        CExtPopupMenuWnd::CancelMenuTracking();
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hMenu); }, 2000));
    }
}

// The shadow blended over screen pixels: pre-multiplied shadow plus the
// screen weighted by what the shadow's alpha leaves, opaque; transparent
// where the shadow adds nothing.
TEST(ShadowPictures, ComposedOverScreenPixels)
{
    struct Case
    {
        DWORD shadow, screen, expected;
    };
    const Case cases[] = {
        {0x00000000, 0x00336699, 0x00000000}, // no shadow: left out (transparent)
        {0xFF000000, 0x00FFFFFF, 0xFF000000}, // full black shadow
        {0x44000000, 0x00FFFFFF, 0xFFBBBBBB}, // alpha 68 over white: 255 * 187 / 255
        {0x44000000, 0x003C96D2, 0xFF2C6E9A}, // alpha 68 over RGB(210,150,60)
        {0x80400000, 0x00000000, 0xFF400000}, // a tinted shadow over black keeps its colour
        {0x10FF0000, 0x00FF0000, 0xFFFF0000}, // too bright for its alpha: clamped, no overflow
    };
    for (const Case& c : cases)
    {
        DWORD px = c.screen;
        ASSERT_TRUE(stat_ComposeShadowOverScreen(&c.shadow, &px, 1));
        EXPECT_EQ(px, c.expected) << std::hex << c.shadow << " over " << c.screen;
    }
    DWORD px = 0;
    EXPECT_FALSE(stat_ComposeShadowOverScreen(NULL, &px, 1));
    EXPECT_FALSE(stat_ComposeShadowOverScreen(&px, NULL, 1));
    EXPECT_TRUE(stat_ComposeShadowOverScreen(&px, &px, 0));
}

namespace
{
// A window of one solid colour, owned by hWndOwner and shown without
// activation, for a menu to open over.
HWND MakeColouredBackground(HWND hWndOwner, const RECT& rc, COLORREF clr)
{
    static HBRUSH s_hBrush = NULL;
    static ATOM s_atom = 0;
    if (s_atom == 0)
    {
        s_hBrush = ::CreateSolidBrush(clr);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(NULL);
        wc.hbrBackground = s_hBrush;
        wc.lpszClassName = "QuarvelShadowBackground";
        s_atom = ::RegisterClassA(&wc);
    }
    HWND hWnd = ::CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "QuarvelShadowBackground", "", WS_POPUP,
                                  rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, hWndOwner, NULL,
                                  ::GetModuleHandleA(NULL), NULL);
    if (hWnd != NULL)
    {
        ::SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        ::UpdateWindow(hWnd);
    }
    return hWnd;
}

int Brightness(COLORREF clr)
{
    return GetRValue(clr) + GetGValue(clr) + GetBValue(clr);
}
} // namespace

// Under Wine, where a layered window's own alpha is not blended on this
// display, the shadow band of a menu opened over a known colour still shows
// that colour darkened: darker than the background, not black, and lighter
// towards the outer edge, with the background untouched just past it.
TEST_F(LiveMenuShadow, BandOnScreenDarkensTheBackgroundUnderWine)
{
    if (!stat_IsRunningUnderWine())
        GTEST_SKIP() << "the system blends layered windows itself";
    const COLORREF clrBack = RGB(210, 150, 60);
    const RECT rcBack = {150, 100, 650, 500};
    const HWND hBack = MakeColouredBackground(m_wnd.GetSafeHwnd(), rcBack, clrBack);
    ASSERT_NE(hBack, (HWND)NULL);
    PumpPending(100);
    HDC hScreen = ::GetDC(NULL);
    ASSERT_EQ(::GetPixel(hScreen, 400, 300), clrBack) << "the background shows on the screen";

    menutest::CTestMenu* pMenu = Track(4, true);
    ASSERT_NE(pMenu, nullptr);
    const HWND hMenu = pMenu->GetSafeHwnd();
    ASSERT_TRUE(PumpUntil([&] { return pMenu->m_bAnimFinished && pMenu->m_ctrlShadow.GetSafeHwnd() != NULL; }, 3000));
    RECT rcMenu;
    ::GetWindowRect(hMenu, &rcMenu);
    ASSERT_LT(rcMenu.right + 5, rcBack.right);
    ASSERT_LT(rcMenu.bottom + 5, rcBack.bottom);
    const int yMid = (rcMenu.top + rcMenu.bottom) / 2, xMid = (rcMenu.left + rcMenu.right) / 2;
    // The shadow's window exists; its picture reaches the screen when the
    // display server has drawn it.
    PumpUntil([&] {
        return ::GetPixel(hScreen, rcMenu.right, yMid) != clrBack && ::GetPixel(hScreen, xMid, rcMenu.bottom) != clrBack;
    }, 2000);
    PumpPending(50);
    // The picture's band alpha for size 4, from the menu's edge outwards.
    const int right[] = {68, 59, 46, 31}, bottom[] = {74, 68, 59, 46};
    for (int side = 0; side < 2; ++side)
    {
        int nPrev = -1;
        for (int k = 0; k < 4; ++k)
        {
            const int x = side == 0 ? rcMenu.right + k : xMid, y = side == 0 ? yMid : rcMenu.bottom + k;
            const int a = side == 0 ? right[k] : bottom[k];
            const COLORREF clr = ::GetPixel(hScreen, x, y);
            SCOPED_TRACE(std::string(side == 0 ? "right" : "bottom") + " band, pixel " + std::to_string(k));
            EXPECT_LT(Brightness(clr), Brightness(clrBack));
            EXPECT_GT(Brightness(clr), Brightness(clrBack) / 2); // not black
            EXPECT_GT(Brightness(clr), nPrev);                   // lighter outwards
            nPrev = Brightness(clr);
            const int expected[3] = {GetRValue(clrBack) * (255 - a) / 255, GetGValue(clrBack) * (255 - a) / 255,
                                     GetBValue(clrBack) * (255 - a) / 255};
            EXPECT_NEAR(GetRValue(clr), expected[0], 1);
            EXPECT_NEAR(GetGValue(clr), expected[1], 1);
            EXPECT_NEAR(GetBValue(clr), expected[2], 1);
        }
    }
    EXPECT_EQ(::GetPixel(hScreen, rcMenu.right + 4, yMid), clrBack);
    EXPECT_EQ(::GetPixel(hScreen, xMid, rcMenu.bottom + 4), clrBack);
    ::ReleaseDC(NULL, hScreen);
    CExtPopupMenuWnd::CancelMenuTracking();
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hMenu); }, 2000));
    ::DestroyWindow(hBack);
}
