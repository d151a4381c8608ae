#include "platform/physics/ShapeIndex.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace sp {

void ShapeIndex::Put(uint32_t slot, const btConvexShape& shape, const btTransform& where, int layer) {
  if (slot >= entryOf_.size()) entryOf_.resize(slot + 1, -1);
  int& entry = entryOf_[slot];
  if (entry < 0) {
    entry = static_cast<int>(slots_.size());
    for (auto* column : {&minX_, &minY_, &minZ_, &maxX_, &maxY_, &maxZ_}) column->push_back(0);
    layerBits_.push_back(0);
    slots_.push_back(slot);
    near_.emplace_back();
    hits_.push_back(0);
    flags_.resize((slots_.size() + 7) / 8 * 8, 0);
  }
  auto i = static_cast<size_t>(entry);
  btVector3 mn, mx;
  shape.getAabb(where, mn, mx);
  minX_[i] = mn.x();
  minY_[i] = mn.y();
  minZ_[i] = mn.z();
  maxX_[i] = mx.x();
  maxY_[i] = mx.y();
  maxZ_[i] = mx.z();
  layerBits_[i] = layer >= 0 && layer < 32 ? 1u << layer : 0u;
  NearShape& n = near_[i];
  n.Set(static_cast<int>(slot), triggers_, shape, where);
  n.boxMin = mn;
  n.boxMax = mx;
  boundsMin_.setMin(mn);
  boundsMax_.setMax(mx);
  if (gridded_) {
    grid_.Put(static_cast<uint32_t>(i), mn, mx);
  } else if (slots_.size() >= kGridFrom) {
    for (size_t k = 0; k < slots_.size(); ++k)
      grid_.Put(static_cast<uint32_t>(k), {minX_[k], minY_[k], minZ_[k]}, {maxX_[k], maxY_[k], maxZ_[k]});
    gridded_ = true;
  }
}

void ShapeIndex::Remove(uint32_t slot) {
  if (!Has(slot)) return;
  boundsStale_ = true;
  auto entry = static_cast<size_t>(entryOf_[slot]);
  entryOf_[slot] = -1;
  size_t last = slots_.size() - 1;
  if (gridded_) grid_.Remove(static_cast<uint32_t>(entry), static_cast<uint32_t>(last));
  if (entry != last) {  // the last entry fills the gap
    for (auto* column : {&minX_, &minY_, &minZ_, &maxX_, &maxY_, &maxZ_}) (*column)[entry] = (*column)[last];
    layerBits_[entry] = layerBits_[last];
    slots_[entry] = slots_[last];
    near_[entry] = near_[last];
    entryOf_[slots_[entry]] = static_cast<int>(entry);
  }
  for (auto* column : {&minX_, &minY_, &minZ_, &maxX_, &maxY_, &maxZ_}) column->pop_back();
  layerBits_.pop_back();
  slots_.pop_back();
  near_.pop_back();
  hits_.pop_back();
  flags_[slots_.size()] = 0;  // the padding stays clear
}

void ShapeIndex::Bounds(btVector3& mn, btVector3& mx) const {
  if (boundsStale_) {  // something left: the box may shrink
    boundsMin_.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    boundsMax_ = -boundsMin_;
    for (size_t i = 0; i < slots_.size(); ++i) {
      boundsMin_.setMin({minX_[i], minY_[i], minZ_[i]});
      boundsMax_.setMax({maxX_[i], maxY_[i], maxZ_[i]});
    }
    boundsStale_ = false;
  }
  if (slots_.empty()) {
    mn.setZero();
    mx.setZero();
    return;
  }
  mn = boundsMin_;
  mx = boundsMax_;
}

size_t ShapeIndex::Scan(const btVector3& mn, const btVector3& mx, uint32_t layerMask) const {
  if (gridded_) {
    size_t found = ScanGrid(mn, mx, layerMask);
    if (found != SIZE_MAX) return found;
  }
  return ScanAll(mn, mx, layerMask);
}

// The grid's few candidates, tested as the whole pass tests every entry; each one found sets its
// bit, so the finds come out in the arrays' order (a move finds the same shapes in the same order
// either way) and one found twice counts once. SIZE_MAX when the grid would read too many cells.
size_t ShapeIndex::ScanGrid(const btVector3& mn, const btVector3& mx, uint32_t layerMask) const {
  const float x0 = mn.x(), y0 = mn.y(), z0 = mn.z(), x1 = mx.x(), y1 = mx.y(), z1 = mx.z();
  found_.resize((slots_.size() + 63) / 64, 0);
  uint64_t* bits = found_.data();
  size_t lowest = found_.size(), highest = 0;
  bool read = grid_.ForCandidates(mn, mx, [&](uint32_t i) {
    bool touches = ((layerBits_[i] & layerMask) != 0) & (maxX_[i] >= x0) & (minX_[i] <= x1) &
                   (maxY_[i] >= y0) & (minY_[i] <= y1) & (maxZ_[i] >= z0) & (minZ_[i] <= z1);
    size_t word = i / 64;
    bits[word] |= static_cast<uint64_t>(touches) << (i % 64);
    lowest = std::min(lowest, word);
    highest = std::max(highest, word);
  });
  if (!read) return SIZE_MAX;
  uint32_t* out = hits_.data();
  size_t found = 0;
  for (size_t w = lowest; w <= highest && w < found_.size(); ++w) {
    uint64_t word = bits[w];
    bits[w] = 0;
    while (word) {
      out[found++] = static_cast<uint32_t>(w * 64 + static_cast<size_t>(std::countr_zero(word)));
      word &= word - 1;
    }
  }
  return found;
}

size_t ShapeIndex::ScanAll(const btVector3& mn, const btVector3& mx, uint32_t layerMask) const {
  const float x0 = mn.x(), y0 = mn.y(), z0 = mn.z(), x1 = mx.x(), y1 = mx.y(), z1 = mx.z();
  const float *ax = minX_.data(), *ay = minY_.data(), *az = minZ_.data();
  const float *bx = maxX_.data(), *by = maxY_.data(), *bz = maxZ_.data();
  const uint32_t* bits = layerBits_.data();
  const size_t n = slots_.size();
  // First a flag per entry, in a loop the compiler turns into vector compares...
  uint8_t* flag = flags_.data();
  for (size_t i = 0; i < n; ++i)
    flag[i] = static_cast<uint8_t>(((bits[i] & layerMask) != 0) & (bx[i] >= x0) & (ax[i] <= x1) &
                                   (by[i] >= y0) & (ay[i] <= y1) & (bz[i] >= z0) & (az[i] <= z1));
  // ...then the few set flags, eight at a time (flags_ is padded with zeros to a multiple of 8).
  uint32_t* out = hits_.data();
  size_t found = 0;
  for (size_t i = 0; i < n; i += 8) {
    uint64_t word;
    std::memcpy(&word, flag + i, sizeof word);
    while (word) {
      out[found++] = static_cast<uint32_t>(i + static_cast<size_t>(std::countr_zero(word)) / 8);
      word &= word - 1;
    }
  }
  return found;
}

}  // namespace sp
