#pragma once
// Counts the heap allocations of a benchmark program (link AllocationCount.cpp into it), so a
// benchmark can report what a frame allocates.
#include <cstdint>

namespace bench {
std::uint64_t Allocations();
}  // namespace bench
