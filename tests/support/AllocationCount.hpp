#pragma once
// Counts the heap allocations of a test or benchmark program, so it can tell what a frame
// allocates. Link AllocationCount.cpp into that program alone: it replaces the global
// operator new and delete.
#include <cstdint>

namespace qm::test {
std::uint64_t Allocations();
}  // namespace qm::test
