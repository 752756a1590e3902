// Frame composition of the popup animation on small buffers in memory; the
// animation's preparation and steps on a kit popup; and the frames a live
// menu puts on the screen.
#include "Kit.h"
#include "menus/PopupAnimation.h"
#include "menus/PopupMenuWnd.h"
#include "Dib.h"
#include "PopupMenuTrackSupport.h"
#include "Pump.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
const DWORD kBk = 0x00646464;    // grey 100
const DWORD kFinal = 0x00C8C8C8; // grey 200
const DWORD kWorkStart = 0x00ABCDEF;

// Buffers of cx by cy: background kBk, final kFinal, work kWorkStart. Rows
// in memory are bottom-up; At(x, y) reads client coordinates (y down).
struct Frame
{
    Frame(int cxIn, int cyIn, int nKind, int p, int pOld)
        : cx(cxIn), cy(cyIn), bk(size_t(cx) * cy, kBk), fin(size_t(cx) * cy, kFinal), work(size_t(cx) * cy, kWorkStart)
    {
        f.nKind = nKind;
        f.nPercent = p;
        f.nPercentOld = pOld;
        f.cx = cx;
        f.cy = cy;
        f.pBk = bk.data();
        f.pFinal = fin.data();
        f.pWork = work.data();
        ::SetRect(&f.rcContent, 0, 0, cx, cy);
    }
    bool Compose() { return stat_ComposeAnimationFrame(f, rcCopy); }
    DWORD At(int x, int y) const { return work[size_t(cy - 1 - y) * cx + x]; }
    // Picture of the final buffer where every row tells its own y: 0x00yyyyyy
    // style values so copies and stretches can be traced.
    void FinalRowsTell()
    {
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x)
                fin[size_t(cy - 1 - y) * cx + x] = DWORD(0x010000 * (y + 1) + x);
    }
    DWORD FinalAt(int x, int y) const { return fin[size_t(cy - 1 - y) * cx + x]; }
    int Count(DWORD v) const
    {
        int n = 0;
        for (DWORD d : work)
            n += d == v;
        return n;
    }
    int cx, cy;
    std::vector<DWORD> bk, fin, work;
    ANIMATION_FRAME_t f;
    RECT rcCopy = {0, 0, 0, 0};
};

std::string RectText(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}
} // namespace

// The integer Fade mix of one byte.
static int FadeByte(int bk, int fin, int p)
{
    return (bk * (100 - p) + fin * p) / 100;
}

// Fade blends every colour byte by the progress: the background at 0 %, the
// final picture at 100 %, and in between (bk * (100 - p) + final * p) / 100
// with integer division, at every step the animation shows.
TEST(PopupAnimationCompose, FadeBlendsEveryColourByteByProgress)
{
    struct Case
    {
        int p;
        DWORD expected;
    } cases[] = {{0, kBk}, {20, 0x00787878}, {60, 0x00A0A0A0}, {100, kFinal}};
    for (const Case& c : cases)
    {
        Frame fr(7, 5, 4, c.p, c.p - 20);
        ASSERT_TRUE(fr.Compose());
        EXPECT_EQ(fr.Count(c.expected & 0x00FFFFFF), 35) << "p " << c.p;
        EXPECT_EQ(RectText(fr.rcCopy), "0,0,7,5");
    }
    // Channels apart: blue 0 to 255, green 10 to 20, red 200 to 0 at 60 %.
    Frame fr(2, 2, 4, 60, 40);
    std::fill(fr.bk.begin(), fr.bk.end(), 0x00C80A00);
    std::fill(fr.fin.begin(), fr.fin.end(), 0x000014FF);
    ASSERT_TRUE(fr.Compose());
    EXPECT_EQ(fr.At(1, 1) & 0x00FFFFFF, DWORD((80 << 16) | (16 << 8) | 153));
    // Every pair of byte values (background, final) once, in a frame of
    // 128 x 128 pixels, at each step the animation shows.
    for (int p = 0; p <= 100; p += 20)
    {
        Frame all(128, 128, 4, p, p - 20);
        BYTE* pBk = (BYTE*)all.bk.data();
        BYTE* pFin = (BYTE*)all.fin.data();
        for (int i = 0; i < 65536; ++i)
        {
            pBk[i] = BYTE(i);
            pFin[i] = BYTE(i >> 8);
        }
        ASSERT_TRUE(all.Compose());
        const BYTE* pWork = (const BYTE*)all.work.data();
        int nWrong = 0;
        for (int i = 0; i < 65536; ++i)
            if (pWork[i] != FadeByte(i & 0xFF, i >> 8, p) && nWrong++ == 0)
                ADD_FAILURE() << "p " << p << ": " << (i & 0xFF) << " to " << (i >> 8) << " gives " << int(pWork[i])
                              << " for " << FadeByte(i & 0xFF, i >> 8, p);
        EXPECT_EQ(nWrong, 0) << "byte pairs off at p " << p;
    }
}

// Each Fade path alone (plain C++, SSE2, AVX2 where the processor has it):
// exact for every pair of byte values at every progress from 0 to 100; on
// runs of odd lengths and starts (wide loops with tails of every size)
// exact too, and nothing written past the run. Progress outside 0 to 100
// is taken as the nearest end.
TEST(PopupAnimationCompose, FadePathsAreExactForEveryBytePair)
{
    typedef bool (*PFN_FADE)(const BYTE*, const BYTE*, BYTE*, size_t, int);
    struct Path
    {
        const char* lpszName;
        PFN_FADE pfn;
    } paths[] = {
        {"plain", [](const BYTE* b, const BYTE* f, BYTE* w, size_t n, int p) {
             stat_FadeBytesScalar(b, f, w, n, p);
             return true;
         }},
        {"SSE2", [](const BYTE* b, const BYTE* f, BYTE* w, size_t n, int p) {
             stat_FadeBytesSse2(b, f, w, n, p);
             return true;
         }},
        {"AVX2", stat_FadeBytesAvx2},
    };
    std::vector<BYTE> bk(65536), fin(65536), work(65536);
    for (int i = 0; i < 65536; ++i)
    {
        bk[i] = BYTE(i);
        fin[i] = BYTE(i >> 8);
    }
    for (const Path& path : paths)
    {
        for (int p = 0; p <= 100; ++p)
        {
            if (!path.pfn(bk.data(), fin.data(), work.data(), work.size(), p))
            {
                std::printf("[ NOTE     ] no %s on this processor\n", path.lpszName);
                break;
            }
            int nWrong = 0;
            for (int i = 0; i < 65536; ++i)
                if (work[i] != FadeByte(bk[i], fin[i], p) && nWrong++ == 0)
                    ADD_FAILURE() << path.lpszName << ", p " << p << ": " << int(bk[i]) << " to " << int(fin[i])
                                  << " gives " << int(work[i]) << " for " << FadeByte(bk[i], fin[i], p);
            ASSERT_EQ(nWrong, 0) << path.lpszName << " at p " << p;
        }
    }

    const size_t lengths[] = {1, 3, 15, 16, 17, 4 * 7, 31, 33, 4 * 13 + 1, 63, 65, 4 * 37 * 3, 64 * 3 + 31};
    const int progresses[] = {-20, 0, 1, 33, 60, 99, 100, 120};
    const size_t kGuard = 40;
    for (const Path& path : paths)
        for (size_t nStart : {size_t(0), size_t(5)})
            for (size_t n : lengths)
                for (int p : progresses)
                {
                    std::vector<BYTE> out(nStart + n + kGuard, 0xA5);
                    const BYTE* pBk = bk.data() + 1000 + nStart;
                    const BYTE* pFin = fin.data() + 30000 + nStart;
                    if (!path.pfn(pBk, pFin, out.data() + nStart, n, p))
                        break;
                    const int q = p < 0 ? 0 : (p > 100 ? 100 : p);
                    for (size_t i = 0; i < n; ++i)
                        ASSERT_EQ(FadeByte(pBk[i], pFin[i], q), out[nStart + i])
                            << path.lpszName << ", length " << n << " from " << nStart << ", p " << p << ", byte " << i;
                    for (size_t i = 0; i < nStart; ++i)
                        ASSERT_EQ(0xA5, out[i]) << path.lpszName << " wrote before the run";
                    for (size_t i = nStart + n; i < out.size(); ++i)
                        ASSERT_EQ(0xA5, out[i]) << path.lpszName << " wrote past length " << n;
                }
}

// Boxes, circles and holes: what a cell shows at the ends and in between,
// with the self-painted shadow margin left out of the copy.
TEST(PopupAnimationCompose, CellKindsAtTheirEnds)
{
    {   // Circles at 0 % and holes at 100 % have radius 0: nothing composed.
        Frame circles(40, 40, 9, 0, -20), holes(40, 40, 10, 100, 80);
        ASSERT_TRUE(circles.Compose());
        ASSERT_TRUE(holes.Compose());
        EXPECT_EQ(circles.Count(kWorkStart), 1600);
        EXPECT_EQ(holes.Count(kWorkStart), 1600);
        EXPECT_TRUE(::IsRectEmpty(&circles.rcCopy));
        EXPECT_TRUE(::IsRectEmpty(&holes.rcCopy));
    }
    {   // No step since the last frame: nothing composed.
        Frame same(40, 40, 8, 40, 40);
        ASSERT_TRUE(same.Compose());
        EXPECT_EQ(same.Count(kWorkStart), 1600);
    }
    {   // Circles at 60 %: radius 9.6 around (16, 16) of each cell; buffer
        // rows count from the bottom, so client row y is buffer row cy-1-y.
        Frame fr(64, 32, 9, 60, 40);
        fr.f.nShadowSize = 4;
        ASSERT_TRUE(fr.Compose());
        EXPECT_EQ(fr.At(16, 31 - 16), kFinal);
        EXPECT_EQ(fr.At(16 + 9, 31 - 16), kFinal);  // 9 < 9.6
        EXPECT_EQ(fr.At(16 + 10, 31 - 16), kBk);    // 10 >= 9.6
        EXPECT_EQ(fr.At(32 + 16 + 6, 31 - 16 - 7), kFinal); // sqrt(85) < 9.6
        EXPECT_EQ(fr.At(32 + 16 + 7, 31 - 16 - 7), kBk);    // sqrt(98) > 9.6
        EXPECT_EQ(fr.At(0, 0), kBk);
        EXPECT_EQ(RectText(fr.rcCopy), "0,0,60,28");
    }
    {   // Holes at 40 %: the same radius, the other way round.
        Frame fr(32, 32, 10, 40, 20);
        ASSERT_TRUE(fr.Compose());
        EXPECT_EQ(fr.At(16, 15), kBk);
        EXPECT_EQ(fr.At(0, 0), kFinal);
    }
    {   // Boxes: nothing of the final picture at 0 %, all of it at 100 %,
        // and at 60 % the reached rows (buffer row mod 32 below 19.2) show
        // the final picture in the reached columns (mod 32 below 19.2).
        Frame zero(40, 40, 8, 0, -20), full(40, 40, 8, 100, 80), mid(64, 64, 8, 60, 40);
        ASSERT_TRUE(zero.Compose());
        ASSERT_TRUE(full.Compose());
        ASSERT_TRUE(mid.Compose());
        EXPECT_EQ(zero.Count(kBk), 1600);
        EXPECT_EQ(full.Count(kFinal), 1600);
        EXPECT_EQ(mid.Count(kFinal), 4 * 20 * 20);
        EXPECT_EQ(mid.At(19, 63 - 19), kFinal); // buffer row 19, column 19
        EXPECT_EQ(mid.At(20, 63 - 19), kBk);
        EXPECT_EQ(mid.At(19, 63 - 20), kBk);
        EXPECT_EQ(mid.At(32 + 3, 63 - 32 - 3), kFinal);
    }
}

// Noise takes about 8 pixels in 20 of the final picture at its first step
// (rand() mod 20 from 12 to 19) and leaves the others as the buffer was.
TEST(PopupAnimationCompose, NoiseTakesTheExpectedShareWithAFixedSeed)
{
    Frame fr(100, 100, 7, 20, 0);
    std::fill(fr.work.begin(), fr.work.end(), 0u); // a new buffer is black
    ::srand(12345);
    ASSERT_TRUE(fr.Compose());
    const int nTaken = fr.Count(kFinal);
    EXPECT_EQ(nTaken + fr.Count(0), 10000);
    EXPECT_GT(nTaken, 3700);
    EXPECT_LT(nTaken, 4300);
    // A random source that always answers 12 takes everything, 11 nothing.
    Frame all(10, 10, 7, 20, 0), none(10, 10, 7, 20, 0);
    all.f.pfnRand = [] { return 12; };
    none.f.pfnRand = [] { return 11; };
    ASSERT_TRUE(all.Compose());
    ASSERT_TRUE(none.Compose());
    EXPECT_EQ(all.Count(kFinal), 100);
    EXPECT_EQ(none.Count(kWorkStart), 100);
}

// Roll comes in from the upper left, slide from above; the stretching kinds
// grow from the content's upper-left corner.
TEST(PopupAnimationCompose, RollSlideAndStretchOffsets)
{
    struct Case
    {
        int nKind, p;
        const char* rcCopy;
        int xProbe, yProbe;  // a pixel of the copy
        int xFrom, yFrom;    // the final pixel it shows
    } cases[] = {
        {2, 40, "0,0,22,18", 0, 0, 18, 12},      // ox = 60 % of 30 = 18, oy = 60 % of 20 = 12
        {2, 100, "10,10,40,30", 15, 12, 15, 12},
        {3, 40, "10,0,40,18", 10, 0, 10, 12},    // ox = 0
        {3, 80, "10,6,40,26", 39, 25, 39, 29},   // oy = 4
        {6, 50, "10,10,40,20", 39, 19, 39, 28},  // height 10 of 20: row 9 shows row 18
        {5, 50, "10,10,25,20", 24, 19, 38, 28},  // width 15 of 30
    };
    for (const Case& c : cases)
    {
        Frame fr(50, 40, c.nKind, c.p, c.p - 20);
        fr.FinalRowsTell();
        ::SetRect(&fr.f.rcContent, 10, 10, 40, 30);
        ASSERT_TRUE(fr.Compose());
        EXPECT_EQ(RectText(fr.rcCopy), c.rcCopy) << "kind " << c.nKind << " at " << c.p;
        EXPECT_EQ(fr.At(c.xProbe, c.yProbe), fr.FinalAt(c.xFrom, c.yFrom)) << "kind " << c.nKind << " at " << c.p;
        // Outside the copy the work buffer keeps the previous frame.
        EXPECT_EQ(fr.At(45, 35), kWorkStart);
    }
    // Roll at 0 % lies wholly outside the window: nothing to copy.
    Frame fr(50, 40, 2, 0, -20);
    ::SetRect(&fr.f.rcContent, 0, 0, 30, 20);
    ASSERT_TRUE(fr.Compose());
    EXPECT_TRUE(::IsRectEmpty(&fr.rcCopy));
}

// The expansion lays the items one below the other; revealed ones are cut
// to p % of their height; nothing is drawn below the last item.
TEST(PopupAnimationCompose, ExpansionRowsFollowTheItems)
{
    const ANIMATION_ITEM_t items[] = {{2, 10, false}, {12, 20, true}, {32, 6, false}};
    struct Case
    {
        int p;
        int yThirdItem; // where the third item's first row lands
        int nBottom;
    } cases[] = {{0, 12, 18}, {50, 22, 28}, {100, 32, 38}};
    for (const Case& c : cases)
    {
        Frame fr(20, 40, -2, c.p, c.p - 20);
        fr.FinalRowsTell();
        ::SetRect(&fr.f.rcContent, 0, 2, 20, 38);
        fr.f.pItems = items;
        fr.f.nItemCount = 3;
        ASSERT_TRUE(fr.Compose());
        EXPECT_EQ(RectText(fr.rcCopy), "0,2,20," + std::to_string(c.nBottom)) << c.p;
        EXPECT_EQ(fr.At(3, 2), fr.FinalAt(3, 2)) << c.p;           // first item in place
        EXPECT_EQ(fr.At(3, c.yThirdItem), fr.FinalAt(3, 32)) << c.p; // third item moved up
        if (c.p == 50)
        {
            EXPECT_EQ(fr.At(3, 21), fr.FinalAt(3, 21)); // last row of the cut second item
        }
        EXPECT_EQ(fr.At(3, c.nBottom), kWorkStart) << c.p;
    }
    // A popup without items: the content stretched to p % of its height.
    Frame fr(20, 40, -2, 50, 30);
    fr.FinalRowsTell();
    ::SetRect(&fr.f.rcContent, 0, 0, 20, 40);
    ASSERT_TRUE(fr.Compose());
    EXPECT_EQ(RectText(fr.rcCopy), "0,0,20,20");
    EXPECT_EQ(fr.At(0, 19), fr.FinalAt(0, 38));
}

// Kind -1 copies the final picture whole; kinds 0 and 1 compose nothing;
// missing buffers are refused.
TEST(PopupAnimationCompose, FinishedPictureNoneAndBadInput)
{
    Frame finished(9, 9, -1, 0, 0), none(9, 9, 0, 20, 0), random(9, 9, 1, 20, 0);
    ASSERT_TRUE(finished.Compose());
    ASSERT_TRUE(none.Compose());
    ASSERT_TRUE(random.Compose());
    EXPECT_EQ(finished.Count(kFinal), 81);
    EXPECT_EQ(RectText(finished.rcCopy), "0,0,9,9");
    EXPECT_EQ(none.Count(kWorkStart), 81);
    EXPECT_TRUE(::IsRectEmpty(&random.rcCopy));

    Frame bad(9, 9, 4, 20, 0);
    bad.f.pFinal = NULL;
    EXPECT_FALSE(bad.Compose());
    Frame negative(9, 9, 4, 20, 0);
    negative.f.cx = -3;
    EXPECT_FALSE(negative.Compose());
    EXPECT_EQ(bad.Count(kWorkStart), 81);
}

namespace
{
// A kit popup that counts how often its animation ended.
class CCyclePopup : public CExtPopupBaseWnd
{
public:
    void AnimationFinished() override
    {
        ++m_nFinished;
        CExtPopupBaseWnd::AnimationFinished();
    }
    int m_nFinished = 0;
};

// A hidden kit popup, the global animation option at Fade and the screen at
// its own depth unless a test overrides it.
class PopupAnimationCycle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_nOldGlobal = CExtPopupMenuWnd::g_nMenuAnimationType;
        CExtPopupMenuWnd::g_nMenuAnimationType = 4;
        const RECT rc = {40, 40, 140, 120};
        ASSERT_TRUE(m_popup.CreatePopupWindow(NULL, rc));
        m_hWnd = m_popup.GetSafeHwnd();
    }
    void TearDown() override
    {
        g_PaintManagerHolder.OverrideBitsPerPixel(0);
        CExtPopupMenuWnd::g_nMenuAnimationType = m_nOldGlobal;
        m_popup.DestroyWindow();
    }
    // One tick of timer 666, as the message loop would dispatch it.
    void Tick() { ::SendMessageA(m_hWnd, WM_TIMER, CExtPopupBaseWnd::ID_TIMER_ANIMATION, 0); }

    CCyclePopup m_popup;
    HWND m_hWnd = NULL;
    int m_nOldGlobal = 0;
};

// A seed after which the first rand() % 11 satisfies pred; 0 when none of
// the first thousand does.
unsigned SeedDrawing(bool (*pred)(int))
{
    for (unsigned nSeed = 1; nSeed < 1000; ++nSeed)
    {
        ::srand(nSeed);
        if (pred(::rand() % 11))
            return nSeed;
    }
    return 0;
}
} // namespace

// Starting settles the kind: out-of-range kinds are none, "Random select"
// draws r and takes Fade for 0 or 1, else r; on a screen of 8 bits per pixel
// or less, as the paint-manager holder reports it (its override included),
// only the finished picture and the expansion run. Progress and old buffers
// are cleared, and the step timer runs exactly when an animation does.
TEST_F(PopupAnimationCycle, StartSettlesTheKindByTheHoldersColourDepth)
{
    const unsigned nSeedFade = SeedDrawing([](int r) { return r <= 1; });
    const unsigned nSeedOther = SeedDrawing([](int r) { return r >= 2; });
    ASSERT_NE(nSeedFade, 0u);
    ASSERT_NE(nSeedOther, 0u);
    ::srand(nSeedOther);
    const int nOther = ::rand() % 11;
    struct Case
    {
        int nBpp; // 0: the screen's own depth
        int nKind;
        unsigned nSeed;
        int nKindAfter;
        bool bFinished;
    } cases[] = {
        {0, 4, 0, 4, false},      {0, 1, nSeedFade, 4, false}, {0, 1, nSeedOther, nOther, false},
        {0, 0, 0, 0, true},       {0, 11, 0, 0, true},         {0, -3, 0, 0, true},
        {0, -1, 0, -1, false},    {0, -2, 0, -2, false},       {16, 9, 0, 9, false},
        {8, 4, 0, 0, true},       {8, 1, nSeedOther, 0, true}, {4, 9, 0, 0, true},
        {8, -1, 0, -1, false},    {8, -2, 0, -2, false},
    };
    for (const Case& c : cases)
    {
        const std::string what = "kind " + std::to_string(c.nKind) + " at " + std::to_string(c.nBpp) + " bits";
        g_PaintManagerHolder.OverrideBitsPerPixel(c.nBpp);
        ASSERT_TRUE(m_popup.m_animFrames.m_bmpWork.Create(4, 4)); // left by an earlier animation
        if (c.nSeed != 0)
            ::srand(c.nSeed);
        m_popup.m_nAnimationType = c.nKind;
        m_popup.m_nAnimPercent = m_popup.m_nAnimPercentOld = 60;
        m_popup.AnimationStart();
        EXPECT_EQ(m_popup.m_nAnimationType, c.nKindAfter) << what;
        EXPECT_EQ(m_popup.m_bAnimFinished, c.bFinished) << what;
        EXPECT_EQ(m_popup.m_nAnimPercent, 0) << what;
        EXPECT_EQ(m_popup.m_nAnimPercentOld, 0) << what;
        EXPECT_TRUE(m_popup.m_animFrames.m_bmpWork.IsEmpty()) << what;
        EXPECT_EQ(::KillTimer(m_hWnd, CExtPopupBaseWnd::ID_TIMER_ANIMATION) != FALSE, !c.bFinished) << what;
    }
}

// The steps: the framed kinds show 0, 20 .. 100 % and end at the sixth
// tick, the finished picture at the first; the end plays the sound event
// once (and clears it), calls AnimationFinished once and puts the global
// option back as the kind; later ticks change nothing. The popup's own
// timer drives the same cycle.
TEST_F(PopupAnimationCycle, StepsShowEveryFrameAndEndOnce)
{
    const std::vector<int> framed = {20, 40, 60, 80, 100};
    struct Case
    {
        int nKind;
        int nBpp;
        std::vector<int> percents; // after each tick that does not end it
    } cases[] = {{8, 0, framed}, {2, 0, framed}, {-2, 0, framed}, {-2, 8, framed}, {-1, 0, {}}, {-1, 8, {}}};
    for (const Case& c : cases)
    {
        const std::string what = "kind " + std::to_string(c.nKind) + " at " + std::to_string(c.nBpp) + " bits";
        g_PaintManagerHolder.OverrideBitsPerPixel(c.nBpp);
        m_popup.m_nFinished = 0;
        m_popup.m_nAnimationType = c.nKind;
        m_popup.m_nSoundOnAnimationFinished = 7; // an event that plays nothing
        m_popup.AnimationStart();
        ASSERT_FALSE(m_popup.m_bAnimFinished) << what;
        std::vector<int> seen;
        int nTicks = 0;
        while (!m_popup.m_bAnimFinished && nTicks < 20)
        {
            EXPECT_EQ(m_popup.m_nSoundOnAnimationFinished, 7) << what;
            Tick();
            ++nTicks;
            if (!m_popup.m_bAnimFinished)
                seen.push_back(m_popup.m_nAnimPercent);
        }
        EXPECT_EQ(seen, c.percents) << what;
        EXPECT_EQ(nTicks, int(c.percents.size()) + 1) << what;
        EXPECT_EQ(m_popup.m_nFinished, 1) << what;
        EXPECT_EQ(m_popup.m_nSoundOnAnimationFinished, 0) << what;
        EXPECT_EQ(m_popup.m_nAnimationType, 4) << what;
        const int nPercent = m_popup.m_nAnimPercent;
        Tick();
        EXPECT_EQ(m_popup.m_nFinished, 1) << what;
        EXPECT_EQ(m_popup.m_nAnimPercent, nPercent) << what;
    }

    g_PaintManagerHolder.OverrideBitsPerPixel(0);
    m_popup.m_nFinished = 0;
    m_popup.m_nAnimationType = 9;
    m_popup.AnimationStart();
    EXPECT_TRUE(PumpUntil([&] { return m_popup.m_bAnimFinished; }, 3000));
    EXPECT_EQ(m_popup.m_nFinished, 1);
    EXPECT_EQ(m_popup.m_nAnimPercent, 120);
}

namespace
{
// A window showing a picture in which every colour byte changes from pixel
// to pixel, so that a mix of it with the menu tells every byte apart.
LRESULT CALLBACK PatternProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg != WM_PAINT)
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(hWnd, &ps);
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    CTestDib dib(rc.right, rc.bottom);
    for (int y = 0; y < rc.bottom; ++y)
        for (int x = 0; x < rc.right; ++x)
            ::SetPixelV(dib.GetSafeHdc(), x, y, RGB((x * 13 + y * 5 + 90) & 255, (x * 3 + y * 11 + 40) & 255,
                                                    (x * 7 + y * 3) & 255));
    ::BitBlt(hDC, 0, 0, rc.right, rc.bottom, dib.GetSafeHdc(), 0, 0, SRCCOPY);
    ::EndPaint(hWnd, &ps);
    return 0;
}

HWND MakePatternWindow(const RECT& rc)
{
    static ATOM s_atom = 0;
    if (s_atom == 0)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = PatternProc;
        wc.hInstance = ::GetModuleHandleA(NULL);
        wc.lpszClassName = "QuarvelAnimationPattern";
        s_atom = ::RegisterClassA(&wc);
    }
    HWND hWnd = ::CreateWindowExA(WS_EX_NOACTIVATE, "QuarvelAnimationPattern", "", WS_POPUP | WS_VISIBLE, rc.left,
                                  rc.top, rc.right - rc.left, rc.bottom - rc.top, NULL, NULL,
                                  ::GetModuleHandleA(NULL), NULL);
    if (hWnd != NULL)
        ::UpdateWindow(hWnd);
    return hWnd;
}

// The screen's pixels of a rectangle, row by row. Wine puts what windows
// painted on the screen when the thread next finds its queue empty; a look
// for a message no one sends lets that happen without dispatching anything
// (no timer tick runs).
std::vector<COLORREF> ReadScreen(const RECT& rc)
{
    MSG msg;
    ::PeekMessageA(&msg, NULL, WM_APP + 0x3FF0, WM_APP + 0x3FF0, PM_NOREMOVE);
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    CTestDib dib(cx, cy);
    HDC hScreen = ::GetDC(NULL);
    ::BitBlt(dib.GetSafeHdc(), 0, 0, cx, cy, hScreen, rc.left, rc.top, SRCCOPY);
    ::ReleaseDC(NULL, hScreen);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            pixels.push_back(dib.GetPixel(x, y));
    return pixels;
}

// A live menu of the tracking tests with a given animation option, ticked
// by the test itself: nothing pumps messages between the frames, so each
// frame stays on the screen until the next tick.
class AnimatedMenu : public menutest::PopupMenuTrackTest
{
protected:
    void TearDown() override
    {
        g_PaintManagerHolder.OverrideBitsPerPixel(0);
        if (m_hWndPattern != NULL)
            ::DestroyWindow(m_hWndPattern);
        PopupMenuTrackTest::TearDown();
    }
    menutest::CTestMenu* Track(int nAnimation, POINT pt)
    {
        CExtPopupMenuWnd::g_nMenuAnimationType = nAnimation;
        menutest::CTestMenu* pMenu = BuildMenu();
        if (!pMenu->TrackPopupMenu(menutest::kNoCmdUI, pt.x, pt.y))
        {
            delete pMenu;
            return NULL;
        }
        s_hWndMenu = pMenu->GetSafeHwnd();
        return pMenu;
    }
    static void Tick(HWND hWnd) { ::SendMessageA(hWnd, WM_TIMER, CExtPopupBaseWnd::ID_TIMER_ANIMATION, 0); }
    // The menu's content rectangle on the screen.
    static RECT ContentOnScreen(CExtPopupMenuWnd* pMenu)
    {
        RECT rc = pMenu->GetContentRect();
        ::MapWindowPoints(pMenu->GetSafeHwnd(), NULL, (POINT*)&rc, 2);
        return rc;
    }
    // The menu's finished picture as WM_PRINT paints it, over its content
    // rectangle.
    static std::vector<COLORREF> Printed(CExtPopupMenuWnd* pMenu)
    {
        RECT rcClient;
        ::GetClientRect(pMenu->GetSafeHwnd(), &rcClient);
        CTestDib dib(rcClient.right, rcClient.bottom);
        ::SendMessageA(pMenu->GetSafeHwnd(), WM_PRINTCLIENT, (WPARAM)dib.GetSafeHdc(), PRF_CLIENT);
        ::GdiFlush();
        const RECT rc = pMenu->GetContentRect();
        std::vector<COLORREF> pixels;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                pixels.push_back(dib.GetPixel(x, y));
        return pixels;
    }
    HWND m_hWndPattern = NULL;
};
} // namespace

// With Fade on, a deep screen runs the six frames while a palette screen
// (the holder's colour-depth override at 8 bits) shows the finished menu at
// the first paint and ends at the first tick; either way the "MenuPopup"
// sound plays once, when the animation ends.
TEST_F(AnimatedMenu, APaletteScreenShowsTheMenuAtOnce)
{
    struct Case
    {
        int nBpp;
        int nKind;
        int nTicks;
        bool bShownAtFirstPaint;
    } cases[] = {{0, 4, 6, false}, {8, -1, 1, true}};
    POINT pt = {0, 0};
    ::ClientToScreen(m_hWnd, &pt);
    pt.x += 10;
    pt.y += 10;
    for (const Case& c : cases)
    {
        const std::string what = std::to_string(c.nBpp) + " bits";
        g_PaintManagerHolder.OverrideBitsPerPixel(c.nBpp);
        {
            std::lock_guard<std::mutex> lock(s_mutexSounds);
            s_sounds.clear();
        }
        menutest::CTestMenu* pMenu = Track(4, pt);
        ASSERT_NE(pMenu, nullptr) << what;
        const HWND hMenu = pMenu->GetSafeHwnd();
        EXPECT_EQ(pMenu->m_nAnimationType, c.nKind) << what;
        EXPECT_FALSE(pMenu->m_bAnimFinished) << what;
        EXPECT_EQ(CExtPopupMenuWnd::GetSite().m_pAnimatingMenu, pMenu) << what;
        ::UpdateWindow(hMenu);
        EXPECT_EQ(ReadScreen(ContentOnScreen(pMenu)) == Printed(pMenu), c.bShownAtFirstPaint) << what;
        int nTicks = 0;
        while (!pMenu->m_bAnimFinished && nTicks < 20)
        {
            EXPECT_EQ(CountSounds("MenuPopup"), 0u) << what;
            Tick(hMenu);
            ++nTicks;
        }
        EXPECT_EQ(nTicks, c.nTicks) << what;
        EXPECT_EQ(pMenu->m_nAnimationType, 4) << what;
        EXPECT_EQ(CExtPopupMenuWnd::GetSite().m_pAnimatingMenu, nullptr) << what;
        ::UpdateWindow(hMenu);
        EXPECT_TRUE(ReadScreen(ContentOnScreen(pMenu)) == Printed(pMenu)) << what;
        EXPECT_TRUE(PumpUntil([&] { return CountSounds("MenuPopup") == 1; }, 2000)) << what;
        CExtPopupMenuWnd::CancelMenuTracking();
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hMenu); }, 2000)) << what;
    }
}

// A key pressed as soon as a menu without animation shows reaches it,
// before the first tick ends that menu's short cycle; the frames of an
// animation still swallow keys.
TEST_F(AnimatedMenu, KeysReachAMenuShownAtOnceBeforeItsFirstTick)
{
    const struct
    {
        int nKind;
        bool bEscapeCloses;
    } cases[] = {{0, true}, {4, false}};
    POINT pt = {10, 10};
    ::ClientToScreen(m_hWnd, &pt);
    for (const auto& c : cases)
    {
        const std::string what = "kind " + std::to_string(c.nKind);
        menutest::CTestMenu* pMenu = Track(c.nKind, pt);
        ASSERT_NE(pMenu, nullptr) << what;
        const HWND hMenu = pMenu->GetSafeHwnd();
        ::KillTimer(hMenu, CExtPopupBaseWnd::ID_TIMER_ANIMATION); // no tick comes
        ::UpdateWindow(hMenu);
        ASSERT_FALSE(pMenu->m_bAnimFinished) << what;
        PressKey(VK_ESCAPE);
        if (c.bEscapeCloses)
            EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hMenu); }, 2000)) << what;
        else
        {
            PumpPending(200);
            EXPECT_TRUE(::IsWindow(hMenu)) << what;
        }
        CExtPopupMenuWnd::CancelMenuTracking();
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hMenu); }, 2000)) << what;
    }
}

// A Fade over a picture on the screen: the first frame is the unchanged
// screen, the frame at 60 % is (screen * 40 + menu * 60) / 100 in every
// colour byte of the menu, the frame at 100 % is the menu, and the normal
// paint after the end shows the very same picture.
TEST_F(AnimatedMenu, FadeFramesOnTheScreenAreTheExactMix)
{
    const RECT rcPattern = {150, 150, 500, 500};
    m_hWndPattern = MakePatternWindow(rcPattern);
    ASSERT_NE(m_hWndPattern, (HWND)NULL);
    PumpPending(100);
    menutest::CTestMenu* pMenu = Track(4, POINT{200, 200});
    ASSERT_NE(pMenu, nullptr);
    const HWND hMenu = pMenu->GetSafeHwnd();
    ASSERT_EQ(pMenu->m_nAnimationType, 4);
    const RECT rc = ContentOnScreen(pMenu);
    ASSERT_TRUE(rc.right < rcPattern.right && rc.bottom < rcPattern.bottom);

    std::vector<COLORREF> frames[6];
    ::UpdateWindow(hMenu);
    for (int k = 0; k < 6; ++k)
    {
        ASSERT_EQ(pMenu->m_nAnimPercent, 20 * k);
        ASSERT_FALSE(pMenu->m_bAnimFinished);
        frames[k] = ReadScreen(rc);
        Tick(hMenu);
    }
    ASSERT_TRUE(pMenu->m_bAnimFinished);
    ::UpdateWindow(hMenu);
    const std::vector<COLORREF> shown = ReadScreen(rc);

    const std::vector<COLORREF>& bk = frames[0];
    const std::vector<COLORREF>& fin = frames[5];
    EXPECT_TRUE(shown == fin) << "the last frame is the menu as it is then painted";
    EXPECT_TRUE(fin == Printed(pMenu));
    // The pattern differs from pixel to pixel: the first frame is the screen.
    size_t nPatternShows = 0;
    for (size_t i = 0; i < bk.size(); ++i)
    {
        const int x = rc.left + int(i) % (rc.right - rc.left) - rcPattern.left;
        const int y = rc.top + int(i) / (rc.right - rc.left) - rcPattern.top;
        nPatternShows += bk[i] == RGB((x * 13 + y * 5 + 90) & 255, (x * 3 + y * 11 + 40) & 255, (x * 7 + y * 3) & 255);
    }
    EXPECT_EQ(nPatternShows, bk.size());
    for (int k = 1; k < 5; ++k)
    {
        const int p = 20 * k;
        int nWrong = 0;
        for (size_t i = 0; i < bk.size(); ++i)
            for (int nShift : {0, 8, 16})
            {
                const int b = (bk[i] >> nShift) & 0xFF, f = (fin[i] >> nShift) & 0xFF;
                const int got = (frames[k][i] >> nShift) & 0xFF;
                if (got != FadeByte(b, f, p) && nWrong++ == 0)
                    ADD_FAILURE() << "at " << p << " %, pixel " << i << ": " << b << " to " << f << " shows " << got
                                  << " for " << FadeByte(b, f, p);
            }
        EXPECT_EQ(nWrong, 0) << "colour bytes off at " << p << " %";
    }
    CExtPopupMenuWnd::CancelMenuTracking();
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hMenu); }, 2000));
}
