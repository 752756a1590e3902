// Leak checks of the drawing paths that run on every paint or every system
// change: the memory DC with each of its flags, the gradients, the check
// mark and radio bullet, the size gripper and the re-creation of the fonts
// when the system colours change. Each cycle runs the path once; the
// handle-table check (GdiLeak.h) sees one object left behind per cycle.
#include "ThemeTestSupport.h"
#include "Dib.h"
#include "GdiLeak.h"
#include <gtest/gtest.h>

namespace
{
typedef CExtMemoryDC MDC;

// Every flag in at least one of the surfaces below, one surface of each
// kind (compatible, monochrome, 32-bit DIB section, screen), none, and
// straight onto the target.
TEST(ThemeLeaks, MemoryDCWithEachFlag)
{
    CTestDib dib(8, 8);
    ASSERT_TRUE(dib.IsValid());
    const RECT rc = {2, 2, 6, 6};
    const RECT rcHuge = {0, 0, 1000000, 1000000}; // no surface can be made
    struct Variant
    {
        DWORD dwFlags;
        const RECT* pRect;
        bool bOffscreen;
    };
    const Variant variants[] = {
        {MDC::MEMDC_OFFSCREEN | MDC::MEMDC_FILL_BACKGROUND, &rc, true},
        {MDC::MEMDC_OFFSCREEN | MDC::MEMDC_COPY_SURFACE | MDC::MEMDC_NO_MAPPING, &rc, true},
        {MDC::MEMDC_OFFSCREEN | MDC::MEMDC_MONOCHROME, &rc, true},
        {MDC::MEMDC_OFFSCREEN | MDC::MEMDC_DIB32 | MDC::MEMDC_DIB_MIRROR_X | MDC::MEMDC_DIB_TOP_DOWN |
             MDC::MEMDC_COPY_SURFACE,
         &rc, true},
        {MDC::MEMDC_OFFSCREEN | MDC::MEMDC_FORCE_SCREEN | MDC::MEMDC_FILL_BACKGROUND, &rc, true},
        {MDC::MEMDC_OFFSCREEN | MDC::MEMDC_DIB32, &rcHuge, false},
        {MDC::MEMDC_FILL_BACKGROUND, &rc, false},
    };
    EXPECT_TRUE(RunsWithoutGdiLeak([&] {
        bool bOk = true;
        for (const Variant& v : variants)
        {
            MDC dc(&dib.dc(), v.pRect, v.dwFlags);
            bOk = bOk && dc.GetSafeHdc() != NULL && dc.IsOffscreen() == v.bOffscreen;
            dc.FillSolidRect(3, 3, 1, 1, RGB(255, 0, 0));
        }
        return bOk;
    }));
}

TEST(ThemeLeaks, GradientsMarksAndGripper)
{
    CExtPaintManagerXP pm;
    SynchronizePaintManager(pm);
    CTestDib dib(40, 40);
    ASSERT_TRUE(dib.IsValid());
    const RECT rc = {0, 0, 40, 20};
    const auto pfnSystemGradient = g_PaintManagerHolder.m_pfnMsImgGradientFill;
    EXPECT_TRUE(RunsWithoutGdiLeak([&] {
        for (bool bSystem : {true, false})
        {
            g_PaintManagerHolder.m_pfnMsImgGradientFill = bSystem ? pfnSystemGradient : NULL;
            CExtPaintManager::PaintGradientRect(dib.dc(), rc, RGB(0, 0, 255), RGB(255, 255, 0), false);
            CExtPaintManager::PaintGradientRect(dib.dc(), rc, RGB(0, 0, 255), RGB(255, 255, 0), true, 8);
        }
        g_PaintManagerHolder.m_pfnMsImgGradientFill = pfnSystemGradient;
        CExtPaintManager::PaintCheckMark(dib.dc(), 4, 24, RGB(0, 0, 0));
        CExtPaintManager::PaintRadioBullet(dib.dc(), 20, 24, RGB(0, 0, 0));
        pm.PaintResizingGripper(dib.dc(), CRect(20, 20, 40, 40));
        return true;
    }));
    g_PaintManagerHolder.m_pfnMsImgGradientFill = pfnSystemGradient;
}

// A system colour change re-creates the paint manager's fonts.
TEST(ThemeLeaks, SyncSysColorsRecreatesTheFontsWithoutLeaking)
{
    CExtPaintManagerXP pm;
    SynchronizePaintManager(pm);
    EXPECT_TRUE(RunsWithoutGdiLeak([&] {
        pm.SyncSysColors();
        return pm.m_FontNormal.GetSafeHandle() != NULL;
    }));
}
} // namespace
