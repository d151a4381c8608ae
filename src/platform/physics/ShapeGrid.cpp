/*
 * Keeps a hashed table of square ground cells, each bucket listing the entries whose boxes cover
 * its cells, so that a query can read a few buckets. Covered turns a box into a cell range, which
 * Put stores in cells_ and files under; Unfile and Renumber walk that stored range to find the
 * entry again. So cells_ and the buckets must change together.
 */
#include "platform/physics/ShapeGrid.h"

#include <algorithm>
#include <cmath>

namespace sp {

namespace {

// Within this limit a float holds whole cell numbers exactly, and the casts to int cannot
// overflow.
constexpr float kFar = 1e6f;  // cells beyond this from the origin are not numbered
constexpr size_t kFewestBuckets = 256;

}  // namespace

ShapeGrid::Cells ShapeGrid::Covered(const btVector3& mn, const btVector3& mx, int most) {
  Cells c;
  // Floor, not truncation, keeps cells even across zero: x from -1 to 5 covers cells -1 to 1.
  float x0 = std::floor(mn.x() / kCell), z0 = std::floor(mn.z() / kCell);
  float x1 = std::floor(mx.x() / kCell), z1 = std::floor(mx.z() / kCell);
  // Not finite, out of numbering or more than `most` cells: wide. (A box with a NaN in
  // it fails every comparison here and is wide too.)
  if (!(x0 >= -kFar && z0 >= -kFar && x1 <= kFar && z1 <= kFar && x1 >= x0 && z1 >= z0) ||
      (x1 - x0 + 1) * (z1 - z0 + 1) > static_cast<float>(most)) {
    // The coordinates keep their defaults, so wide results compare equal and Put leaves an entry
    // that stays wide alone.
    c.wide = true;
    return c;
  }
  c.x0 = static_cast<int>(x0);
  c.z0 = static_cast<int>(z0);
  c.x1 = static_cast<int>(x1);
  c.z1 = static_cast<int>(z1);
  return c;
}

const std::vector<uint32_t>& ShapeGrid::Bucket(int x, int z) const {
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u;
  // The mask picks a valid bucket only while the count is a nonzero power of two.
  return buckets_[h & (buckets_.size() - 1)];
}

std::vector<uint32_t>& ShapeGrid::Bucket(int x, int z) {
  return const_cast<std::vector<uint32_t>&>(static_cast<const ShapeGrid&>(*this).Bucket(x, z));
}

void ShapeGrid::File(uint32_t entry, const Cells& c) {
  if (c.wide) {
    wide_.push_back(entry);
    return;
  }
  for (int x = c.x0; x <= c.x1; ++x)
    for (int z = c.z0; z <= c.z1; ++z) Bucket(x, z).push_back(entry);
}

// Takes one copy per cell, matching File, which adds an entry twice where two of its cells share a
// bucket.
void ShapeGrid::Unfile(uint32_t entry, const Cells& c) {
  auto take = [entry](std::vector<uint32_t>& list) {
    auto it = std::find(list.begin(), list.end(), entry);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
  };
  if (c.wide) {
    take(wide_);
    return;
  }
  for (int x = c.x0; x <= c.x1; ++x)
    for (int z = c.z0; z <= c.z1; ++z) take(Bucket(x, z));
}

void ShapeGrid::Renumber(const Cells& c, uint32_t from, uint32_t to) {
  auto rename = [from, to](std::vector<uint32_t>& list) { std::replace(list.begin(), list.end(), from, to); };
  if (c.wide) {
    rename(wide_);
    return;
  }
  for (int x = c.x0; x <= c.x1; ++x)
    for (int z = c.z0; z <= c.z1; ++z) rename(Bucket(x, z));
}

void ShapeGrid::Rehash(size_t bucketCount) {
  buckets_.assign(bucketCount, {});
  wide_.clear();
  for (size_t i = 0; i < cells_.size(); ++i) File(static_cast<uint32_t>(i), cells_[i]);
}

void ShapeGrid::Put(uint32_t entry, const btVector3& mn, const btVector3& mx) {
  Cells c = Covered(mn, mx, kMostCells);
  if (entry >= cells_.size()) {
    cells_.push_back(c);
    if (cells_.size() > buckets_.size()) {  // about one bucket an entry or more
      // The first entry lands here too (1 > 0), making 256 buckets before any is read; the 257th
      // makes 512. Rehash files the new entry from cells_ as well.
      Rehash(std::max(kFewestBuckets, buckets_.size() * 2));
      return;
    }
    File(entry, c);
    return;
  }
  if (cells_[entry] == c) return;  // still in the same cells: nothing to rewrite
  Unfile(entry, cells_[entry]);
  cells_[entry] = c;
  File(entry, c);
}

void ShapeGrid::Remove(uint32_t entry, uint32_t last) {
  Unfile(entry, cells_[entry]);
  if (entry != last) {
    Renumber(cells_[last], last, entry);
    cells_[entry] = cells_[last];
  }
  cells_.pop_back();
}

}  // namespace sp
