#pragma once
// The trigger pairs that overlap now, so an enter event goes out once per overlap start. A pair
// is two collider slots, smaller first; it leaves when a check finds the two apart, or when
// either collider is destroyed or disabled.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace sp {

class TriggerPairs {
 public:
  static uint64_t Key(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
  }
  static bool Involves(uint64_t key, uint32_t slot) {
    return static_cast<uint32_t>(key >> 32) == slot || static_cast<uint32_t>(key) == slot;
  }

  bool Has(uint64_t key) const;
  // After a check of every trigger: `found` (any order, duplicates allowed) is now the whole set.
  void ReplaceAll(std::vector<uint64_t>& found);
  // After a check of one slot: its pairs become exactly `found` (each involving `slot`).
  void ReplaceFor(uint32_t slot, std::vector<uint64_t>& found);
  void RemoveAll(uint32_t slot);
  size_t size() const { return keys_.size(); }

 private:
  std::vector<uint64_t> keys_;  // sorted, unique
};

}  // namespace sp
