// Replaces the global allocation operators of the test executable; a library loaded with dlopen
// binds to these too, so its allocations are counted.
#include "support/alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local long tl_count = 0;
thread_local int tl_active = 0;

void* allocate(std::size_t n) {
    if (tl_active > 0) ++tl_count;
    void* p = std::malloc(n == 0 ? 1 : n);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (tl_active > 0) ++tl_count;
    return std::malloc(n == 0 ? 1 : n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    if (tl_active > 0) ++tl_count;
    return std::malloc(n == 0 ? 1 : n);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace oxa {
namespace test {

AllocationCounter::AllocationCounter() {
    tl_count = 0;
    ++tl_active;
}
AllocationCounter::~AllocationCounter() { --tl_active; }
long AllocationCounter::count() const { return tl_count; }

}  // namespace test
}  // namespace oxa
