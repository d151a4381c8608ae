#pragma once
// Counts the heap allocations made through operator new in this process. Linked into the
// benchmark executable only (AllocationCounter.cpp replaces the global operator new and
// delete there); the game allocates through the standard ones.

#include <cstdint>

namespace sp::bench {

// Allocations made through any form of operator new since the process started.
uint64_t AllocationCount();

// The allocations made between construction and Count().
class AllocationScope {
 public:
  AllocationScope() : start_(AllocationCount()) {}
  uint64_t Count() const { return AllocationCount() - start_; }

 private:
  uint64_t start_;
};

}  // namespace sp::bench
