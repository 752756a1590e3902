/*
 * Checks that the resource handle starts out as the executable's own module handle.
 */
#include <gtest/gtest.h>
#include "Framework.h"

TEST(Module, ResourceHandleDefaultsToInstance)
{
    EXPECT_EQ(AfxGetInstanceHandle(), ::GetModuleHandleA(NULL));
    EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
}
