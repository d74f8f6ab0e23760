/*
 * Rounds small sizes up to multiples of 64 bytes and keeps freed blocks of each size in a
 * per-thread list that serves the next request. AllocateBlock and FreeBlock both derive the list
 * from the size, so a block must be freed with the size it was asked for. Other sizes go straight
 * to the heap.
 */
#include "platform/core/BlockPool.hpp"

#include <array>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Waiting blocks are poisoned so that AddressSanitizer reports a touch; they must be unpoisoned
// before the link is read.
#define QM_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QM_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QM_POISON(p, n) ((void)(p), (void)(n))
#define QM_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace platform::detail {

namespace {

constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64;  // blocks up to 4 KiB; larger ones come from the heap

struct FreeBlockLink {
    FreeBlockLink* next;
};

// 100 bytes give class 2, a block of 128; size 0 gives class 0, which is left to the heap.
std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

// Set once the thread's lists are gone: blocks freed later (by destructors of other thread
// objects) go straight back to the heap.
thread_local bool t_listsGone = false;

struct Lists {
    std::array<FreeBlockLink*, kClasses + 1> heads{};
    ~Lists() {
        t_listsGone = true;
        for (std::size_t c = 1; c <= kClasses; ++c)
            while (FreeBlockLink* b = heads[c]) {
                QM_UNPOISON(b, c * kGrain);
                heads[c] = b->next;
                ::operator delete(b);
            }
    }
};

Lists& lists() {
    thread_local Lists l;
    return l;
}

}  // namespace

void* AllocateBlock(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c == 0 || c > kClasses || t_listsGone) return ::operator new(size);
    Lists& l = lists();
    if (FreeBlockLink* b = l.heads[c]) {
        QM_UNPOISON(b, c * kGrain);
        l.heads[c] = b->next;
        return b;
    }
    // The full class size is taken, since the block may later serve a larger request of its class.
    return ::operator new(c * kGrain);
}

void FreeBlock(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t c = ClassOf(size);
    if (c == 0 || c > kClasses || t_listsGone) {
        ::operator delete(p);
        return;
    }
    Lists& l = lists();
    auto* b = static_cast<FreeBlockLink*>(p);
    b->next = l.heads[c];
    l.heads[c] = b;
    QM_POISON(b, c * kGrain);
}

}  // namespace platform::detail
