// Frame composition of the popup animation on small buffers in memory, and
// the animation's preparation and steps.
#include "Kit.h"
#include "menus/PopupAnimation.h"
#include "menus/PopupMenuWnd.h"
#include <gtest/gtest.h>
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

// Fade blends every colour byte by the progress: the background at 0 %, the
// final picture at 100 %, and in between within one unit of
// (bk * (100 - p) + final * p) / 100.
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
    // Every progress on byte pairs from end to end of the range, on a buffer
    // long enough for both the wide and the byte-wise loop.
    const BYTE pairs[][2] = {{0, 255}, {255, 0}, {100, 200}, {37, 211}, {254, 1}, {128, 128}};
    for (int p = 0; p <= 100; p += 5)
    {
        Frame fr2(13, 1, 4, p, p - 5);
        for (int k = 0; k < 13; ++k)
        {
            const BYTE* pr = pairs[k % 6];
            fr2.bk[k] = DWORD(pr[0]) * 0x01010101u;
            fr2.fin[k] = DWORD(pr[1]) * 0x01010101u;
        }
        ASSERT_TRUE(fr2.Compose());
        for (int k = 0; k < 13; ++k)
        {
            const BYTE* pr = pairs[k % 6];
            const double exact = (pr[0] * (100.0 - p) + pr[1] * double(p)) / 100.0;
            const int got = int(fr2.work[k] & 0xFF);
            EXPECT_NEAR(exact, got, 1.0) << "p " << p << " from " << int(pr[0]) << " to " << int(pr[1]);
            if (p == 0 || p == 100)
            {
                EXPECT_EQ(p == 0 ? pr[0] : pr[1], got);
            }
        }
    }
}

// The SSE2 and AVX2 Fade paths called directly on runs of odd lengths (rows
// of odd widths, wide loops with tails of every size): each byte within one
// of the exact mix and exact at the ends, both paths giving the same bytes,
// and nothing written past the run.
TEST(PopupAnimationCompose, FadePathsAgreeOnOddLengths)
{
    const size_t lengths[] = {1, 3, 4 * 7, 31, 33, 4 * 13 + 1, 63, 65, 4 * 37 * 3, 64 * 3 + 31};
    const int progresses[] = {0, 1, 33, 50, 60, 99, 100};
    const size_t kGuard = 40;
    std::srand(7);
    for (size_t n : lengths)
    {
        std::vector<BYTE> bk(n + kGuard), fin(n + kGuard);
        for (size_t i = 0; i < bk.size(); ++i)
        {
            bk[i] = BYTE(std::rand());
            fin[i] = BYTE(std::rand());
        }
        bk[0] = 0, fin[0] = 255; // both ends of the range in every run
        if (n > 1)
            bk[n - 1] = 255, fin[n - 1] = 0;
        for (int p : progresses)
        {
            std::vector<BYTE> sse(n + kGuard, 0xA5), avx(n + kGuard, 0xA5);
            stat_FadeBytesSse2(bk.data(), fin.data(), sse.data(), n, p);
            const bool bAvx2 = stat_FadeBytesAvx2(bk.data(), fin.data(), avx.data(), n, p);
            for (size_t i = 0; i < n; ++i)
            {
                const double exact = (bk[i] * (100.0 - p) + fin[i] * double(p)) / 100.0;
                ASSERT_NEAR(exact, sse[i], 1.0) << "SSE2, length " << n << ", p " << p << ", byte " << i;
                if (p == 0 || p == 100)
                {
                    ASSERT_EQ(p == 0 ? bk[i] : fin[i], sse[i]) << "length " << n << ", byte " << i;
                }
                if (bAvx2)
                {
                    ASSERT_EQ(sse[i], avx[i]) << "AVX2, length " << n << ", p " << p << ", byte " << i;
                }
            }
            for (size_t i = n; i < n + kGuard; ++i)
            {
                ASSERT_EQ(0xA5, sse[i]) << "SSE2 wrote past length " << n;
                ASSERT_EQ(0xA5, avx[i]) << "AVX2 wrote past length " << n;
            }
        }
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

// Preparation settles the kind; the steps run 0, 20 .. 100 and finish at
// the sixth tick (kind -1 at the first).
TEST(PopupAnimationState, PrepareAndStep)
{
    const int nSaved = CExtPopupMenuWnd::g_nMenuAnimationType;
    CExtPopupMenuWnd::g_nMenuAnimationType = 4;
    CExtPopupAnimation anim;
    struct Case
    {
        int nKind, nRand;
        int nKindAfter;
        bool bFinished;
    } cases[] = {{4, 0, 4, false}, {1, 0, 4, false}, {1, 1, 4, false}, {1, 7, 7, false}, {1, 12, 4, false},
                 {0, 0, 0, true},  {11, 0, 0, true}, {-3, 0, 0, true},  {-1, 0, -1, false}, {-2, 0, -2, false}};
    static int s_nRand;
    for (const Case& c : cases)
    {
        s_nRand = c.nRand;
        anim.AnimStatePrepare(c.nKind, [] { return s_nRand; });
        EXPECT_EQ(anim.m_nAnimationType, c.nKindAfter) << c.nKind << "/" << c.nRand;
        EXPECT_EQ(anim.m_bAnimFinished, c.bFinished) << c.nKind << "/" << c.nRand;
        EXPECT_EQ(anim.m_nAnimPercent, 0);
    }

    anim.AnimStatePrepare(8);
    std::vector<int> seen;
    int nTicks = 0;
    while (nTicks < 20)
    {
        ++nTicks;
        if (anim.AnimStateStep())
            break;
        seen.push_back(anim.m_nAnimPercent);
    }
    EXPECT_EQ(nTicks, 6);
    EXPECT_EQ(seen, (std::vector<int>{20, 40, 60, 80, 100}));
    EXPECT_TRUE(anim.m_bAnimFinished);
    EXPECT_EQ(anim.m_nAnimationType, 4); // the global option again
    EXPECT_FALSE(anim.AnimStateStep());  // nothing runs any more

    anim.AnimStatePrepare(-1);
    EXPECT_TRUE(anim.AnimStateStep());

    // On a palette screen only -1 and -2 are animated.
    g_PaintManagerHolder.OverrideBitsPerPixel(8);
    anim.AnimStatePrepare(4);
    EXPECT_TRUE(anim.m_bAnimFinished);
    EXPECT_EQ(anim.m_nAnimationType, 0);
    anim.AnimStatePrepare(-1);
    EXPECT_FALSE(anim.m_bAnimFinished);
    g_PaintManagerHolder.OverrideBitsPerPixel(0);
    CExtPopupMenuWnd::g_nMenuAnimationType = nSaved;
}
