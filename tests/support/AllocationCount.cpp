#include "support/AllocationCount.hpp"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

// The counting allocator pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<std::uint64_t> g_allocations{0};

constexpr int kDepth = 24;
thread_local bool t_armed = false;
thread_local bool t_inside = false;  // backtrace() may allocate on its first call
thread_local void* t_stack[kDepth];
thread_local int t_frames = 0;

// Not inlined, so the kept stack starts at a known depth: Keep, operator new, its caller.
__attribute__((noinline)) void Keep() {
    if (!t_armed || t_inside) return;
    t_inside = true;
    t_armed = false;
    t_frames = backtrace(t_stack, kDepth);
    t_inside = false;
}
}  // namespace

std::uint64_t qm::test::Allocations() { return g_allocations.load(std::memory_order_relaxed); }

void qm::test::ArmFirstAllocation() {
    // The unwinder loads on its first use and allocates then: once here, outside any count.
    if (t_frames == 0) {
        void* warm[2];
        t_inside = true;
        backtrace(warm, 2);
        t_inside = false;
    }
    t_frames = 0;
    t_armed = true;
}

void qm::test::DisarmFirstAllocation() { t_armed = false; }

std::string qm::test::Where() {
    std::string out;
    // Frame 0 is Keep, 1 operator new.
    for (int i = 2; i < t_frames; ++i) {
        Dl_info info{};
        char line[512];
        if (dladdr(t_stack[i], &info) && info.dli_fname) {
            const auto offset = static_cast<unsigned long>(static_cast<char*>(t_stack[i]) -
                                                           static_cast<char*>(info.dli_fbase));
            std::string name = info.dli_sname ? info.dli_sname : "?";
            int status = 0;
            if (char* demangled = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status)) {
                name = demangled;
                std::free(demangled);
            }
            std::snprintf(line, sizeof line, "  %s+0x%lx %s\n", info.dli_fname, offset - 1, name.c_str());
        } else {
            std::snprintf(line, sizeof line, "  %p\n", t_stack[i]);
        }
        out += line;
    }
    return out;
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Keep();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
