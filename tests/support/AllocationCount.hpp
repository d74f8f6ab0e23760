#pragma once
// Counts the heap allocations of a test or benchmark program, so it can tell what a frame
// allocates. Link AllocationCount.cpp into that program alone: it replaces the global
// operator new and delete.
#include <cstdint>
#include <string>

namespace qm::test {
std::uint64_t Allocations();

// While armed, the call stack of the first allocation is kept (raw return addresses, taken
// without allocating); Where() names them, so a test can say which code allocated.
void ArmFirstAllocation();
void DisarmFirstAllocation();
// The kept stack, one frame a line ("module+offset function"), or "" when nothing allocated.
std::string Where();
}  // namespace qm::test
