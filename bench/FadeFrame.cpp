// Composing one Fade frame of a 300 x 400 menu (background and finished
// picture blended into the work buffer) against a memcpy of the same pixels.
#include "BenchCommon.h"
#include "menus/PopupAnimation.h"
#include <cstring>
#include <vector>

int main()
{
    const int cx = 300, cy = 400;
    const size_t n = size_t(cx) * cy;
    std::vector<DWORD> bk(n), fin(n), work(n);
    for (size_t i = 0; i < n; ++i)
    {
        bk[i] = DWORD(i * 2654435761u);
        fin[i] = DWORD(i * 40503u + 12345u);
    }
    ANIMATION_FRAME_t f;
    f.nKind = 4;
    f.nPercentOld = 40;
    f.nPercent = 60;
    f.cx = cx;
    f.cy = cy;
    f.pBk = bk.data();
    f.pFinal = fin.data();
    f.pWork = work.data();
    ::SetRect(&f.rcContent, 0, 0, cx, cy);
    RECT rcCopy;
    volatile DWORD sink = 0;

    const BenchStats kit = BenchMeasure(
        [&] {
            stat_ComposeAnimationFrame(f, rcCopy);
            sink = sink + work[n / 2];
        },
        20);
    const BenchStats ref = BenchMeasure(
        [&] {
            ::memcpy(work.data(), fin.data(), n * 4);
            sink = sink + work[n / 2];
        },
        20);
    BenchRow("one Fade frame of a 300x400 menu composed, against a memcpy of its pixels", "us", kit, ref, 2.0);
    return 0;
}
