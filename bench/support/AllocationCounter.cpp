/*
 * Takes the place of the C library's malloc, calloc and realloc for the whole program: each call
 * adds one to a shared counter, then glibc's own allocator does the work.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
}

namespace {
// Constant-initialised, so it is ready for allocations made before main.
std::atomic<quint64> allocations{0};
} // namespace

extern "C" {
void* malloc(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
}

namespace zelk::bench {

quint64 allocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

} // namespace zelk::bench
