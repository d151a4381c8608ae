#pragma once
// Private to the physics room: a grid over the ground's plane for a large ShapeIndex, so that a
// query near one place reads the entries filed near it instead of every entry of the stage.
//
// Each entry is filed in every square cell (kCell units a side, across x and z) that its box
// covers; the cells are hashed into a table of buckets, so an unbounded stage needs no bounds
// and two cells that share a bucket only add candidates, which the caller's exact box test turns
// away. An entry covering more than kMostCells cells (a floor, a long wall) is kept in a short
// list that every query reads. A moved entry rewrites its buckets only when it covers other
// cells than before.

#include <LinearMath/btVector3.h>

#include <cstdint>
#include <vector>

namespace sp {

class ShapeGrid {
 public:
  static constexpr float kCell = 4.0f;
  static constexpr int kMostCells = 16;
  static constexpr int kMostQueryCells = 64;  // a query over more reads every entry instead

  // Files entry `entry` (a new one is the next number) by its box mn–mx, or files it anew.
  void Put(uint32_t entry, const btVector3& mn, const btVector3& mx);
  // Takes entry `entry` out; entry `last` (the highest) takes its number, as in the index.
  void Remove(uint32_t entry, uint32_t last);
  // Calls f(entry) for every entry that may touch the box mn–mx, in no particular order and
  // some more than once; false (and no call) when the box covers so many cells that reading
  // every entry is cheaper.
  template <typename F>
  bool ForCandidates(const btVector3& mn, const btVector3& mx, F&& f) const {
    Cells q = Covered(mn, mx, kMostQueryCells);
    if (q.wide) return false;
    for (int x = q.x0; x <= q.x1; ++x)
      for (int z = q.z0; z <= q.z1; ++z)
        for (uint32_t e : Bucket(x, z)) f(e);
    for (uint32_t e : wide_) f(e);
    return true;
  }

 private:
  struct Cells {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // the cells covered, inclusive; empty when x1 < x0
    bool wide = false;                     // in `wide_` instead of the buckets
    bool operator==(const Cells&) const = default;
  };
  // The cells the box mn–mx covers; wide when more than `most` (or not numbered).
  static Cells Covered(const btVector3& mn, const btVector3& mx, int most);
  std::vector<uint32_t>& Bucket(int x, int z);
  const std::vector<uint32_t>& Bucket(int x, int z) const;
  void File(uint32_t entry, const Cells& c);
  void Unfile(uint32_t entry, const Cells& c);
  void Renumber(const Cells& c, uint32_t from, uint32_t to);
  void Rehash(size_t bucketCount);

  std::vector<Cells> cells_;                    // by entry
  std::vector<std::vector<uint32_t>> buckets_;  // a power of two of them
  std::vector<uint32_t> wide_;
};

}  // namespace sp
