/*
 * Keeps the pairs as a sorted vector without repeats, the order Has needs for its binary search.
 */
#include "platform/physics/TriggerPairs.h"

#include <algorithm>

namespace sp {

namespace {
void SortUnique(std::vector<uint64_t>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}
}  // namespace

bool TriggerPairs::Has(uint64_t key) const { return std::binary_search(keys_.begin(), keys_.end(), key); }

void TriggerPairs::ReplaceAll(std::vector<uint64_t>& found) {
  SortUnique(found);
  // The caller's vector comes back holding the previous set.
  keys_.swap(found);
}

void TriggerPairs::ReplaceFor(uint32_t slot, std::vector<uint64_t>& found) {
  std::erase_if(keys_, [slot](uint64_t k) { return Involves(k, slot); });
  // The appended keys break the order until SortUnique restores it.
  keys_.insert(keys_.end(), found.begin(), found.end());
  SortUnique(keys_);
}

void TriggerPairs::RemoveAll(uint32_t slot) {
  // Erasing keeps the remaining keys in order, so no sort follows.
  std::erase_if(keys_, [slot](uint64_t k) { return Involves(k, slot); });
}

}  // namespace sp
