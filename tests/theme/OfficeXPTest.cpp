// The Office XP colour scheme: the worked example, palette screens and
// re-running the scheme.
#include "ThemeTestSupport.h"
#include <gtest/gtest.h>

namespace
{
typedef CExtPaintManagerXP XP;

// The fixture's scope member sets seven system colours for each test, so the expected values below
// do not depend on the machine's own colour scheme.
class OfficeXPTest : public ::testing::Test
{
protected:
    // The system colours of the worked example.
    CSysColorsScope m_colors{{COLOR_WINDOW, RGB(255, 255, 255)},   {COLOR_3DFACE, RGB(212, 208, 200)},
                             {COLOR_3DSHADOW, RGB(128, 128, 128)}, {COLOR_3DDKSHADOW, RGB(64, 64, 64)},
                             {COLOR_HIGHLIGHT, RGB(10, 36, 106)},  {COLOR_BTNTEXT, RGB(0, 0, 0)},
                             {COLOR_3DHILIGHT, RGB(255, 255, 255)}};
};

// Pairs a colour index with the colour that GetColor must return for it.
struct Expected
{
    int nIndex;
    COLORREF clr;
};

TEST_F(OfficeXPTest, WorkedExampleOnADeepScreen)
{
    CDepthScope depth(32);
    // The depth scope is created before the install, so the scheme is computed for a 32-bit
    // screen; the test then reads the globally installed manager rather than a local one.
    ASSERT_TRUE(g_PaintManagerHolder.InstallByClass(RUNTIME_CLASS(CExtPaintManagerXP)));
    CExtPaintManager* pm = g_PaintManagerHolder.GetCurrent();
    EXPECT_EQ(128, pm->m_nAlphaLevel);
    const Expected blended[] = {
        {1000, RGB(219, 216, 209)}, {2000, RGB(219, 216, 209)}, {2010, RGB(219, 216, 209)},
        {1001, RGB(182, 189, 210)}, {2001, RGB(249, 248, 247)}, {2009, RGB(249, 248, 247)},
        {1021, RGB(249, 248, 247)}, {1022, RGB(249, 248, 247)}, {2006, RGB(204, 200, 193)},
        {2003, RGB(133, 146, 181)}, {2002, RGB(166, 166, 166)}, {2012, RGB(166, 166, 166)},
        {2013, RGB(192, 192, 192)}, {2008, RGB(102, 102, 102)}, {1016, RGB(0, 0, 0)},
        {1019, RGB(0, 0, 0)},       {2004, RGB(10, 36, 106)},   {2005, RGB(10, 36, 106)},
    };
    for (const Expected& e : blended)
        EXPECT_EQ(e.clr, pm->GetColor(e.nIndex)) << "index " << e.nIndex;
    for (int n = 1003; n <= 1014; n++)
    {
        EXPECT_EQ(RGB(112, 112, 112), pm->GetColor(n)) << "index " << n;
        // All twelve indices from 1003 to 1014 translate to the same entry, so a single stored
        // colour serves all of them.
        EXPECT_EQ(pm->GetTranslatedIndex(1003), pm->GetTranslatedIndex(n)); // one shared entry
    }
    EXPECT_EQ(pm->GetTranslatedIndex(1016), pm->GetTranslatedIndex(1019));
    // The system table below shows system-colour entries translating to numbers under 50; blended
    // colours land at 50 or above.
    EXPECT_GE(pm->GetTranslatedIndex(1000), 50); // blends are installed colours

    // Indices mapped to system colours.
    const struct
    {
        int nIndex, nSysColor;
    } system[] = {
        {1002, 15}, {1015, 8},  {2011, 15}, {2007, 14}, {1017, 17}, {1018, 8},  {1020, 17}, {1023, 8},
        {1024, 8},  {1025, 8},  {1026, 8},  {1027, 15}, {1028, 13}, {1029, 15}, {1030, 13}, {1031, 5},
        {1032, 16}, {1033, 16},
    };
    for (const auto& s : system)
    {
        EXPECT_EQ(s.nSysColor, pm->GetTranslatedIndex(s.nIndex)) << "index " << s.nIndex;
        EXPECT_EQ(::GetSysColor(s.nSysColor), pm->GetColor(s.nIndex)) << "index " << s.nIndex;
    }
}

TEST_F(OfficeXPTest, PaletteScreenUsesSystemColoursExceptOneBlend)
{
    // At 8 bits each entry takes a system colour instead of a blend, except 2008, which keeps
    // RGB(102, 102, 102), the same value it has on the 32-bit screen.
    CDepthScope depth(8);
    XP pm;
    SynchronizePaintManager(pm);
    const Expected expected[] = {
        {1000, RGB(212, 208, 200)}, // faceLight = 3DFACE
        {1001, RGB(212, 208, 200)}, // hover = 3DFACE
        {2001, RGB(255, 255, 255)}, // pane = WINDOW
        {2006, RGB(128, 128, 128)}, // face90 = 3DSHADOW
        {2003, RGB(128, 128, 128)}, // pressedHover = 3DSHADOW
        {2004, RGB(0, 0, 0)},       // border = BTNTEXT
        {2002, RGB(128, 128, 128)}, // shadow70
        {2013, RGB(128, 128, 128)}, // shadow50
        {1003, RGB(128, 128, 128)}, // dark
        {1016, RGB(255, 255, 255)}, // pressed text = 3DHILIGHT
        {2008, RGB(102, 102, 102)}, // the blend made at every depth
    };
    for (const Expected& e : expected)
        EXPECT_EQ(e.clr, pm.GetColor(e.nIndex)) << "index " << e.nIndex;
}

TEST_F(OfficeXPTest, RerunningGivesTheSameColoursAtNewIndices)
{
    // No depth scope is set here, so the screen's own depth applies; the test only compares the
    // state before a re-run with the state after it.
    XP pm;
    SynchronizePaintManager(pm);
    const INT_PTR nCount = pm.GetColorCount();
    const int nFaceIndex = pm.GetTranslatedIndex(1000);
    const COLORREF clrFace = pm.GetColor(1000), clrPane = pm.GetColor(2001);
    // Re-running appends a fresh set of entries instead of overwriting the old ones. The count
    // grows and index 1000 moves past its old slot, while the colour it resolves to stays the
    // same.
    pm.InitTranslatedColors();
    EXPECT_GT(pm.GetColorCount(), nCount);
    EXPECT_GT(pm.GetTranslatedIndex(1000), nFaceIndex);
    EXPECT_EQ(clrFace, pm.GetColor(1000));
    EXPECT_EQ(clrPane, pm.GetColor(2001));
    // A system change re-synchronises: the installed colours stay and the
    // scheme is appended again.
    const INT_PTR nBefore = pm.GetColorCount();
    pm.OnSettingChange(NULL, 0, NULL);
    EXPECT_GT(pm.GetColorCount(), nBefore);
    EXPECT_EQ(clrFace, pm.GetColor(1000));
}
} // namespace
