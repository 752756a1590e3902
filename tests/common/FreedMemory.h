// Freed memory in the test programs: every block given back through delete is
// filled with 0xDD and held back from reuse for a while (the last few thousand
// blocks), so code that reads an object after it was deleted sees 0xDD bytes,
// and a call through its virtual table faults, instead of the old values that
// would let the fault pass unnoticed. Linked into every test executable.
#pragma once
#include <cstddef>

// The byte freed blocks are filled with.
constexpr unsigned char kFreedMemoryByte = 0xDD;

// True when the n bytes at p hold the freed-memory pattern. For the tests of
// this helper only: reading a deleted block is what it is there to expose.
bool FreedMemoryLooksFreed(const void* p, std::size_t n);

// How many deleted blocks are held back from reuse right now.
std::size_t FreedMemoryHeldBlocks();
