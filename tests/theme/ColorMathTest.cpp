#include "theme/Theme.h"
#include <gtest/gtest.h>
TEST(ColorMath, Placeholder) { EXPECT_EQ(CExtPaintManager::Mix(RGB(255,255,255), RGB(0,0,0), 50), RGB(128,128,128)); }
