#pragma once
// Small blocks that the engine makes and drops many times a frame (routine frames, routine
// states): a freed block waits in a list of its size for the next one, so a steady frame takes
// nothing from the heap. Per thread; the blocks go back to the heap when the thread ends.
#include <cstddef>
#include <new>

namespace platform::detail {

void* AllocateBlock(std::size_t size);
void FreeBlock(void* p, std::size_t size) noexcept;

// An allocator over the pool, for std::allocate_shared.
template <typename T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <typename U>
    BlockAllocator(const BlockAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreeBlock(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const BlockAllocator<U>&) const {
        return true;
    }
};

}  // namespace platform::detail
