// Counts heap allocations made on the calling thread while a counter is active.
#pragma once

namespace oxa {
namespace test {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    long count() const;
};

}  // namespace test
}  // namespace oxa
