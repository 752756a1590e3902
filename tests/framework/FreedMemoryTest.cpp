// The test programs' freed-memory poisoning, which the hostile-receiver tests
// rely on to turn a read after delete into a visible fault.
#include <gtest/gtest.h>

#include "FreedMemory.h"

namespace {

struct Probe {
    virtual ~Probe() = default;
    int values[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
};

} // namespace

TEST(FreedMemory, DeletedObjectsAndArraysHoldThePatternUntilLongAfter)
{
    Probe* object = new Probe;
    char* array = new char[300];
    const std::size_t heldBefore = FreedMemoryHeldBlocks();
    delete object;
    delete[] array;
    EXPECT_GE(FreedMemoryHeldBlocks(), heldBefore);
    // The whole object, virtual table pointer included, and the whole array.
    EXPECT_TRUE(FreedMemoryLooksFreed(object, sizeof(Probe)));
    EXPECT_TRUE(FreedMemoryLooksFreed(array, 300));

    // Later allocations do not take the held blocks back at once.
    for (int i = 0; i < 1000; ++i)
        delete new Probe;
    EXPECT_TRUE(FreedMemoryLooksFreed(object, sizeof(Probe)));
}
