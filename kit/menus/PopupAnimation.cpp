#include "PopupAnimation.h"
#include "theme/Theme.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

// --- pixel buffer --------------------------------------------------------------

bool CExtAnimationBuffer::Create(int cx, int cy)
{
    Destroy();
    if (cx <= 0 || cy <= 0 || cx > 0x8000 || cy > 0x8000)
        return false;
    void* pBits = NULL;
    HBITMAP hBitmap = ExtCreateDibSection(cx, cy, false, &pBits);
    if (hBitmap == NULL)
        return false;
    m_hBitmap = hBitmap;
    m_pBits = (DWORD*)pBits;
    m_cx = cx;
    m_cy = cy;
    return true;
}

void CExtAnimationBuffer::Destroy()
{
    if (m_hBitmap != NULL)
        ::DeleteObject(m_hBitmap);
    m_hBitmap = NULL;
    m_pBits = NULL;
    m_cx = m_cy = 0;
}

// --- frame composition ------------------------------------------------------------

namespace
{
// Row y of the client area (y down) in a bottom-up buffer of height cy.
inline DWORD* RowOf(DWORD* pBits, int cx, int cy, int y)
{
    return pBits + size_t(cy - 1 - y) * size_t(cx);
}
inline const DWORD* RowOf(const DWORD* pBits, int cx, int cy, int y)
{
    return pBits + size_t(cy - 1 - y) * size_t(cx);
}

// Each byte of the work buffer is the background and the final picture
// mixed by the progress p: (background * (100 - p) + final * p) / 100 with
// integer division, exactly, so the frame at 0 % is the background, at 100 %
// the final picture and in between the mix rounded down. All four bytes of
// a pixel go through the same sum (the fourth is not a colour and nobody
// reads it), so the work is one flat run over bytes.
//
// The sum never exceeds 255 * 100 = 25500, so it fits a 16-bit lane, and
// the division by 100 is a multiply and a shift: for every x up to 43698,
// x / 100 == (x * 41944) >> 22, i.e. the high half of x * 41944 shifted
// right by 6. The wide paths below rely on that; 25500 is well inside.
inline int FadeClamp(int p)
{
    return p < 0 ? 0 : (p > 100 ? 100 : p);
}

enum : unsigned
{
    kDiv100Mul = 41944, // 2^22 / 100, rounded up
    kDiv100Shift = 6    // 22 - 16: the multiply keeps the high 16 bits
};

void FadeBytesPlain(const BYTE* pBk, const BYTE* pFinal, BYTE* pWork, size_t i, size_t nBytes, int p)
{
    const unsigned w = unsigned(p), v = 100u - w;
    for (; i < nBytes; ++i)
        pWork[i] = (BYTE)((pBk[i] * v + pFinal[i] * w) / 100u);
}
} // namespace

void stat_FadeBytesScalar(const BYTE* pBk, const BYTE* pFinal, BYTE* pWork, size_t nBytes, int p)
{
    FadeBytesPlain(pBk, pFinal, pWork, 0, nBytes, FadeClamp(p));
}

void stat_FadeBytesSse2(const BYTE* pBk, const BYTE* pFinal, BYTE* pWork, size_t nBytes, int p)
{
    p = FadeClamp(p);
    size_t i = 0;
#if defined(__SSE2__) || defined(_M_X64)
    // Bytes widened to 16-bit lanes, each weighted and summed, then divided.
    const __m128i vv = _mm_set1_epi16((short)(100 - p)), vw = _mm_set1_epi16((short)p);
    const __m128i vMul = _mm_set1_epi16((short)kDiv100Mul), vZero = _mm_setzero_si128();
    const auto mix = [&](__m128i b, __m128i f) {
        const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(b, vZero), vv),
                                         _mm_mullo_epi16(_mm_unpacklo_epi8(f, vZero), vw));
        const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(b, vZero), vv),
                                         _mm_mullo_epi16(_mm_unpackhi_epi8(f, vZero), vw));
        return _mm_packus_epi16(_mm_srli_epi16(_mm_mulhi_epu16(lo, vMul), kDiv100Shift),
                                _mm_srli_epi16(_mm_mulhi_epu16(hi, vMul), kDiv100Shift));
    };
    for (; i + 32 <= nBytes; i += 32)
    {
        const __m128i r0 =
            mix(_mm_loadu_si128((const __m128i*)(pBk + i)), _mm_loadu_si128((const __m128i*)(pFinal + i)));
        const __m128i r1 =
            mix(_mm_loadu_si128((const __m128i*)(pBk + i + 16)), _mm_loadu_si128((const __m128i*)(pFinal + i + 16)));
        _mm_storeu_si128((__m128i*)(pWork + i), r0);
        _mm_storeu_si128((__m128i*)(pWork + i + 16), r1);
    }
    for (; i + 16 <= nBytes; i += 16)
        _mm_storeu_si128((__m128i*)(pWork + i),
                         mix(_mm_loadu_si128((const __m128i*)(pBk + i)), _mm_loadu_si128((const __m128i*)(pFinal + i))));
#endif
    FadeBytesPlain(pBk, pFinal, pWork, i, nBytes, p);
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define QV_FADE_AVX2 1
// Interleaving background and final bytes lets one multiply-add give both
// products and their sum per 16-bit lane: unsigned bytes times the signed
// weight bytes (100 - p, p), both at most 100, so the sum of at most 25500
// never saturates. The unpacks and the pack all work within each 128-bit
// half, so the bytes come out in their own order.
namespace
{
__attribute__((target("avx2"))) inline __m256i FadeMixAvx2(__m256i b, __m256i f, __m256i vWeights, __m256i vMul)
{
    const __m256i lo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(b, f), vWeights);
    const __m256i hi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(b, f), vWeights);
    return _mm256_packus_epi16(_mm256_srli_epi16(_mm256_mulhi_epu16(lo, vMul), kDiv100Shift),
                               _mm256_srli_epi16(_mm256_mulhi_epu16(hi, vMul), kDiv100Shift));
}

__attribute__((target("avx2"))) void FadeBytesAvx2(const BYTE* pBk, const BYTE* pFinal, BYTE* pWork, size_t nBytes,
                                                   int p)
{
    // Weight bytes in the order of the interleaved pairs: background first.
    const __m256i vWeights = _mm256_set1_epi16((short)((p << 8) | (100 - p)));
    const __m256i vMul = _mm256_set1_epi16((short)kDiv100Mul);
    size_t i = 0;
    for (; i + 64 <= nBytes; i += 64)
    {
        const __m256i r0 = FadeMixAvx2(_mm256_loadu_si256((const __m256i*)(pBk + i)),
                                       _mm256_loadu_si256((const __m256i*)(pFinal + i)), vWeights, vMul);
        const __m256i r1 = FadeMixAvx2(_mm256_loadu_si256((const __m256i*)(pBk + i + 32)),
                                       _mm256_loadu_si256((const __m256i*)(pFinal + i + 32)), vWeights, vMul);
        _mm256_storeu_si256((__m256i*)(pWork + i), r0);
        _mm256_storeu_si256((__m256i*)(pWork + i + 32), r1);
    }
    for (; i + 32 <= nBytes; i += 32)
        _mm256_storeu_si256((__m256i*)(pWork + i),
                            FadeMixAvx2(_mm256_loadu_si256((const __m256i*)(pBk + i)),
                                        _mm256_loadu_si256((const __m256i*)(pFinal + i)), vWeights, vMul));
    FadeBytesPlain(pBk, pFinal, pWork, i, nBytes, p);
}

bool HaveAvx2()
{
    static const bool bAvx2 = __builtin_cpu_supports("avx2") != 0;
    return bAvx2;
}
} // namespace
#endif

bool stat_FadeBytesAvx2(const BYTE* pBk, const BYTE* pFinal, BYTE* pWork, size_t nBytes, int p)
{
#ifdef QV_FADE_AVX2
    if (!HaveAvx2())
        return false;
    FadeBytesAvx2(pBk, pFinal, pWork, nBytes, FadeClamp(p));
    return true;
#else
    (void)pBk, (void)pFinal, (void)pWork, (void)nBytes, (void)p;
    return false;
#endif
}

namespace
{
// The buffers are whole and contiguous, so a frame is one run over all its
// bytes; AVX2 where the processor has it, SSE2 otherwise.
void ComposeFade(const ANIMATION_FRAME_t& f, int p)
{
    const BYTE* pBk = (const BYTE*)f.pBk;
    const BYTE* pFinal = (const BYTE*)f.pFinal;
    BYTE* pWork = (BYTE*)f.pWork;
    const size_t nBytes = size_t(f.cx) * size_t(f.cy) * 4;
    if (!stat_FadeBytesAvx2(pBk, pFinal, pWork, nBytes, p))
        stat_FadeBytesSse2(pBk, pFinal, pWork, nBytes, p);
}

void ComposeNoise(const ANIMATION_FRAME_t& f)
{
    const int d = f.nPercent - f.nPercentOld;
    if (d <= 0)
        return;
    int (*pfnRand)() = f.pfnRand != NULL ? f.pfnRand : ::rand;
    const size_t n = size_t(f.cx) * size_t(f.cy);
    const int nLimit = d / 2 + 1;
    for (size_t i = 0; i < n; ++i)
        if (pfnRand() % d > nLimit)
            f.pWork[i] = f.pFinal[i];
}

// Cells of 32 by 32 pixels; rows and columns count from the buffer's first
// stored row (the bottom one) and its left column. A row or a column of a
// cell is reached once its share of the cell (r * 100 / 32, integer
// division) is below the progress. Rows not reached show the background; in
// the rows reached, the columns reached show the finished picture, so a box
// grows from the cell's corner in both directions until it fills the cell
// at 100 %. (Testing rows by 100 - r * 100 / 32 instead would reach them
// from the far side and leave only one row of each cell showing the menu at
// 100 %: the boxes would flatten into lines just before the menu appears.)
void ComposeBoxes(const ANIMATION_FRAME_t& f, int p)
{
    for (int row = 0; row < f.cy; ++row)
    {
        const DWORD* pBk = f.pBk + size_t(row) * f.cx;
        const DWORD* pFinal = f.pFinal + size_t(row) * f.cx;
        DWORD* pWork = f.pWork + size_t(row) * f.cx;
        const int r = row % 32;
        if (r * 100 / 32 >= p)
        {
            ::memcpy(pWork, pBk, size_t(f.cx) * 4);
            continue;
        }
        for (int col = 0; col < f.cx; ++col)
            pWork[col] = ((col % 32) * 100 / 32 < p) ? pFinal[col] : pBk[col];
    }
}

// Circles grow from the centre of every 32 by 32 cell (radius p % of 16);
// holes shrink there (radius (100 - p) % of 16), the finished picture
// showing around them.
void ComposeCircles(const ANIMATION_FRAME_t& f, int p, bool bHoles)
{
    const double R = double(bHoles ? 100 - p : p) * 16.0 / 100.0;
    if (!(R > 0.0))
        return;
    const double R2 = R * R;
    for (int row = 0; row < f.cy; ++row)
    {
        const DWORD* pBk = f.pBk + size_t(row) * f.cx;
        const DWORD* pFinal = f.pFinal + size_t(row) * f.cx;
        DWORD* pWork = f.pWork + size_t(row) * f.cx;
        const int dy = std::abs(row % 32 - 16);
        for (int col = 0; col < f.cx; ++col)
        {
            const int dx = std::abs(col % 32 - 16);
            const bool bInside = double(dx * dx + dy * dy) < R2;
            pWork[col] = (bInside != bHoles) ? pFinal[col] : pBk[col];
        }
    }
}

// Copies the final picture's rectangle rcSrc to the work buffer at
// (xDst, yDst), both in client coordinates, clipped to the buffer; gives the
// rectangle written.
RECT CopyFinal(const ANIMATION_FRAME_t& f, const RECT& rcSrc, int xDst, int yDst)
{
    RECT rcDst = {xDst, yDst, xDst + (rcSrc.right - rcSrc.left), yDst + (rcSrc.bottom - rcSrc.top)};
    const RECT rcBuffer = {0, 0, f.cx, f.cy};
    // The source must lie in the buffer too: cut the destination by it.
    RECT rcSrcClip;
    if (!::IntersectRect(&rcSrcClip, &rcSrc, &rcBuffer))
        return RECT{0, 0, 0, 0};
    RECT rcFromSrc = {xDst + rcSrcClip.left - rcSrc.left, yDst + rcSrcClip.top - rcSrc.top,
                      xDst + rcSrcClip.right - rcSrc.left, yDst + rcSrcClip.bottom - rcSrc.top};
    RECT rc;
    if (!::IntersectRect(&rc, &rcDst, &rcBuffer) || !::IntersectRect(&rc, &rc, &rcFromSrc))
        return RECT{0, 0, 0, 0};
    const int dx = rcSrc.left - xDst, dy = rcSrc.top - yDst;
    for (int y = rc.top; y < rc.bottom; ++y)
        ::memcpy(RowOf(f.pWork, f.cx, f.cy, y) + rc.left, RowOf(f.pFinal, f.cx, f.cy, y + dy) + rc.left + dx,
                 size_t(rc.right - rc.left) * 4);
    return rc;
}

// Stretches the final picture's rectangle rcSrc into rcDst of the work
// buffer (nearest pixel), clipped to the buffer; gives the rectangle written.
RECT StretchFinal(const ANIMATION_FRAME_t& f, const RECT& rcSrc, const RECT& rcDst)
{
    const int wSrc = rcSrc.right - rcSrc.left, hSrc = rcSrc.bottom - rcSrc.top;
    const int wDst = rcDst.right - rcDst.left, hDst = rcDst.bottom - rcDst.top;
    const RECT rcBuffer = {0, 0, f.cx, f.cy};
    RECT rc;
    if (wSrc <= 0 || hSrc <= 0 || wDst <= 0 || hDst <= 0 || !::IntersectRect(&rc, &rcDst, &rcBuffer))
        return RECT{0, 0, 0, 0};
    for (int y = rc.top; y < rc.bottom; ++y)
    {
        const int ySrc = rcSrc.top + int((long long)(y - rcDst.top) * hSrc / hDst);
        if (ySrc < 0 || ySrc >= f.cy)
            continue;
        const DWORD* pSrc = RowOf(f.pFinal, f.cx, f.cy, ySrc);
        DWORD* pDst = RowOf(f.pWork, f.cx, f.cy, y);
        for (int x = rc.left; x < rc.right; ++x)
        {
            const int xSrc = rcSrc.left + int((long long)(x - rcDst.left) * wSrc / wDst);
            if (xSrc >= 0 && xSrc < f.cx)
                pDst[x] = pSrc[xSrc];
        }
    }
    return rc;
}

// The expansion: displayed items one below the other from the content's
// top, revealed ones at p % of their height, each showing its own rows of
// the finished picture cut to its current height.
RECT ComposeExpansion(const ANIMATION_FRAME_t& f, int p)
{
    const RECT& rcC = f.rcContent;
    const int w = rcC.right - rcC.left, h = rcC.bottom - rcC.top;
    if (f.pItems == NULL || f.nItemCount <= 0)
    {
        const RECT rcDst = {rcC.left, rcC.top, rcC.left + w, rcC.top + p * h / 100};
        return StretchFinal(f, rcC, rcDst);
    }
    int y = rcC.top;
    for (int i = 0; i < f.nItemCount; ++i)
    {
        const ANIMATION_ITEM_t& item = f.pItems[i];
        if (item.nHeight <= 0)
            continue;
        const int nHeight = item.bRevealed ? item.nHeight * p / 100 : item.nHeight;
        if (nHeight <= 0)
            continue;
        const RECT rcSrc = {rcC.left, item.nTop, rcC.right, item.nTop + nHeight};
        CopyFinal(f, rcSrc, rcC.left, y);
        y += nHeight;
    }
    RECT rc = {rcC.left, rcC.top, rcC.right, y};
    const RECT rcBuffer = {0, 0, f.cx, f.cy};
    if (!::IntersectRect(&rc, &rc, &rcBuffer))
        ::SetRectEmpty(&rc);
    return rc;
}
} // namespace

bool stat_ComposeAnimationFrame(const ANIMATION_FRAME_t& f, RECT& rcCopy)
{
    ::SetRectEmpty(&rcCopy);
    if (f.pBk == NULL || f.pFinal == NULL || f.pWork == NULL || f.cx <= 0 || f.cy <= 0)
        return false;
    const int p = f.nPercent < 0 ? 0 : (f.nPercent > 100 ? 100 : f.nPercent);
    const bool bChanged = f.nPercent != f.nPercentOld;
    const RECT rcAll = {0, 0, f.cx, f.cy};
    // The pixel kinds leave the self-painted shadow margin alone.
    const int n = f.nShadowSize < 0 ? 0 : f.nShadowSize;
    const RECT rcNoShadow = {0, 0, f.cx > n ? f.cx - n : 0, f.cy > n ? f.cy - n : 0};
    const RECT& rcC = f.rcContent;
    const int w = rcC.right - rcC.left, h = rcC.bottom - rcC.top;
    switch (f.nKind)
    {
    case -1:
        ::memcpy(f.pWork, f.pFinal, size_t(f.cx) * size_t(f.cy) * 4);
        rcCopy = rcAll;
        return true;
    case -2:
        rcCopy = ComposeExpansion(f, p);
        return true;
    case 4: // Fade
        ComposeFade(f, p);
        rcCopy = rcAll;
        return true;
    case 7: // Noise
    case 8: // Boxes
    case 9: // Circles
    case 10: // Holes
        if (!bChanged)
            return true;
        if (f.nKind == 7)
            ComposeNoise(f);
        else if (f.nKind == 8)
            ComposeBoxes(f, p);
        else
        {
            const int q = f.nKind == 9 ? p : 100 - p;
            if (!(q * 16.0 / 100.0 > 0.0))
                return true; // radius 0: nothing composed
            ComposeCircles(f, p, f.nKind == 10);
        }
        rcCopy = rcNoShadow;
        return true;
    case 2: // Roll
    case 3: // Slide
    {
        if (w <= 0 || h <= 0)
            return true;
        const int ox = f.nKind == 2 ? (100 - p) * w / 100 : 0;
        const int oy = (100 - p) * h / 100;
        rcCopy = CopyFinal(f, rcC, rcC.left - ox, rcC.top - oy);
        return true;
    }
    case 5: // Roll and stretch
    case 6: // Slide and stretch
    {
        if (w <= 0 || h <= 0)
            return true;
        const RECT rcDst = {rcC.left, rcC.top, rcC.left + (f.nKind == 5 ? w * p / 100 : w), rcC.top + p * h / 100};
        rcCopy = StretchFinal(f, rcC, rcDst);
        return true;
    }
    default: // 0, 1 and anything else: no frame
        return true;
    }
}

// --- the pictures of a running animation ---------------------------------------

CExtPopupAnimation::~CExtPopupAnimation()
{
    AnimDeleteBuffers();
    AnimDeleteScreenSnapshot();
}

void CExtPopupAnimation::AnimDeleteBuffers()
{
    m_bmpScreenBk.Destroy();
    m_bmpFinal.Destroy();
    m_bmpWork.Destroy();
}

void CExtPopupAnimation::AnimDeleteScreenSnapshot()
{
    if (m_bmpScreenSnapshot != NULL)
        ::DeleteObject(m_bmpScreenSnapshot);
    m_bmpScreenSnapshot = NULL;
}

namespace
{
// From Vista on, a new window's surface need not hold the screen under it:
// desktop composition keeps it apart, and Wine starts it black. The picture
// taken before showing is the background there.
bool UseSnapshot()
{
    return g_PaintManagerHolder.m_bIsWinVistaOrLater;
}
} // namespace

void CExtPopupAnimation::AnimTakeScreenSnapshot(const RECT& rcScreen)
{
    AnimDeleteScreenSnapshot();
    const int cx = rcScreen.right - rcScreen.left, cy = rcScreen.bottom - rcScreen.top;
    if (cx <= 0 || cy <= 0 || !UseSnapshot())
        return;
    HDC hScreen = ::GetDC(NULL);
    if (hScreen == NULL)
        return;
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
    HDC hMem = hBitmap != NULL ? ::CreateCompatibleDC(hScreen) : NULL;
    if (hMem != NULL)
    {
        HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
        ::BitBlt(hMem, 0, 0, cx, cy, hScreen, rcScreen.left, rcScreen.top, SRCCOPY);
        ::SelectObject(hMem, hOld);
        ::DeleteDC(hMem);
        m_bmpScreenSnapshot = hBitmap;
    }
    else if (hBitmap != NULL)
        ::DeleteObject(hBitmap);
    ::ReleaseDC(NULL, hScreen);
}

bool CExtPopupAnimation::MakeBuffers(HDC hDC, int cx, int cy, const std::function<void(HDC)>& paintContent)
{
    if (!m_bmpScreenBk.Create(cx, cy) || !m_bmpFinal.Create(cx, cy) || !m_bmpWork.Create(cx, cy))
    {
        AnimDeleteBuffers();
        return false;
    }
    HDC hMem = ::CreateCompatibleDC(hDC);
    HDC hSrc = (m_bmpScreenSnapshot != NULL && UseSnapshot()) ? ::CreateCompatibleDC(hDC) : NULL;
    if (hMem == NULL)
    {
        if (hSrc != NULL)
            ::DeleteDC(hSrc);
        AnimDeleteBuffers();
        return false;
    }
    HGDIOBJ hOld = ::SelectObject(hMem, m_bmpScreenBk.GetHandle());
    if (hSrc != NULL)
    {
        HGDIOBJ hOldSrc = ::SelectObject(hSrc, m_bmpScreenSnapshot);
        ::BitBlt(hMem, 0, 0, cx, cy, hSrc, 0, 0, SRCCOPY);
        ::SelectObject(hSrc, hOldSrc);
        ::DeleteDC(hSrc);
    }
    else
        ::BitBlt(hMem, 0, 0, cx, cy, hDC, 0, 0, SRCCOPY);
    ::GdiFlush();
    ::memcpy(m_bmpFinal.GetBits(), m_bmpScreenBk.GetBits(), size_t(cx) * size_t(cy) * 4);
    ::SelectObject(hMem, m_bmpFinal.GetHandle());
    if (paintContent)
        paintContent(hMem);
    ::GdiFlush();
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    return true;
}

bool CExtPopupAnimation::AnimFrameIsFinal() const
{
    if (m_bmpWork.IsEmpty() || m_bmpFinal.IsEmpty() || m_bmpWork.GetWidth() != m_bmpFinal.GetWidth() ||
        m_bmpWork.GetHeight() != m_bmpFinal.GetHeight())
        return false;
    ::GdiFlush();
    return ::memcmp(m_bmpWork.GetBits(), m_bmpFinal.GetBits(),
                    size_t(m_bmpWork.GetWidth()) * size_t(m_bmpWork.GetHeight()) * 4) == 0;
}

bool CExtPopupAnimation::AnimPaintFrame(HDC hDC, HWND hWnd, int nKind, int nPercent, int nPercentOld,
                                        const RECT& rcContent, int nShadowSize,
                                        const std::function<void(HDC)>& paintContent, const ANIMATION_ITEM_t* pItems,
                                        int nItemCount)
{
    RECT rcClient;
    if (hDC == NULL || !::IsWindow(hWnd) || !::GetClientRect(hWnd, &rcClient))
        return false;
    const int cx = rcClient.right, cy = rcClient.bottom;
    if (cx <= 0 || cy <= 0)
        return false;
    // Buffers of another size belong to a window that has since changed.
    if (!m_bmpWork.IsEmpty() && (m_bmpWork.GetWidth() != cx || m_bmpWork.GetHeight() != cy))
        AnimDeleteBuffers();
    if (m_bmpWork.IsEmpty() && !MakeBuffers(hDC, cx, cy, paintContent))
        return false;

    ANIMATION_FRAME_t f;
    f.nKind = nKind;
    f.nPercent = nPercent;
    f.nPercentOld = nPercentOld;
    f.cx = cx;
    f.cy = cy;
    f.pBk = m_bmpScreenBk.GetBits();
    f.pFinal = m_bmpFinal.GetBits();
    f.pWork = m_bmpWork.GetBits();
    f.rcContent = rcContent;
    f.nShadowSize = nShadowSize;
    f.pItems = pItems;
    f.nItemCount = nItemCount;
    RECT rcCopy;
    if (!stat_ComposeAnimationFrame(f, rcCopy))
        return false;
    if (::IsRectEmpty(&rcCopy))
        return true;
    HDC hMem = ::CreateCompatibleDC(hDC);
    if (hMem == NULL)
        return false;
    HGDIOBJ hOld = ::SelectObject(hMem, m_bmpWork.GetHandle());
    ::BitBlt(hDC, rcCopy.left, rcCopy.top, rcCopy.right - rcCopy.left, rcCopy.bottom - rcCopy.top, hMem, rcCopy.left,
             rcCopy.top, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    return true;
}
