#include "FreedMemory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>

namespace {

// A ring of the most recently deleted blocks. A block is filled when it is
// deleted and really freed only when the ring has moved past it, so the
// pattern stays in place while the code under test might still read it.
constexpr std::size_t kHeld = 8192;
void* g_held[kHeld];
std::size_t g_next = 0;
std::size_t g_count = 0;
std::atomic_flag g_lock = ATOMIC_FLAG_INIT;

struct Lock {
    Lock() { while (g_lock.test_and_set(std::memory_order_acquire)) {} }
    ~Lock() { g_lock.clear(std::memory_order_release); }
};

void PoisonAndHold(void* p) noexcept
{
    if (!p)
        return;
    std::memset(p, kFreedMemoryByte, _msize(p));
    void* evicted = nullptr;
    {
        Lock lock;
        evicted = g_held[g_next];
        g_held[g_next] = p;
        g_next = (g_next + 1) % kHeld;
        if (g_count < kHeld)
            ++g_count;
    }
    std::free(evicted);
}

} // namespace

bool FreedMemoryLooksFreed(const void* p, std::size_t n)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i)
        if (b[i] != kFreedMemoryByte)
            return false;
    return true;
}

std::size_t FreedMemoryHeldBlocks()
{
    Lock lock;
    return g_count;
}

// The replaceable deallocation functions; allocation stays the runtime's
// (malloc underneath), which is what _msize and free expect.
void operator delete(void* p) noexcept { PoisonAndHold(p); }
void operator delete[](void* p) noexcept { PoisonAndHold(p); }
void operator delete(void* p, std::size_t) noexcept { PoisonAndHold(p); }
void operator delete[](void* p, std::size_t) noexcept { PoisonAndHold(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { PoisonAndHold(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { PoisonAndHold(p); }
