#pragma once
// Which of the 32 layers collide with which: a symmetric 32 × 32 table of bits, all set at the
// start. Content switches pairs off (the "Follower" layer ignoring itself, say).

#include <array>
#include <cstdint>

namespace sp {

class CollisionMatrix {
 public:
  static constexpr int kLayers = 32;

  CollisionMatrix() { rows_.fill(~0u); }

  // Layers outside 0..31 never collide with anything.
  bool Collides(int a, int b) const {
    if (!Valid(a) || !Valid(b)) return false;
    return (rows_[a] >> b) & 1u;
  }
  void Set(int a, int b, bool collide) {
    if (!Valid(a) || !Valid(b)) return;
    if (collide) {
      rows_[a] |= 1u << b;
      rows_[b] |= 1u << a;
    } else {
      rows_[a] &= ~(1u << b);
      rows_[b] &= ~(1u << a);
    }
  }
  // Bit i set when `layer` collides with layer i.
  uint32_t Row(int layer) const { return Valid(layer) ? rows_[layer] : 0u; }
  // The layers that collide with any layer of `layers` (a bit set).
  uint32_t RowsOf(uint32_t layers) const {
    uint32_t out = 0;
    for (int i = 0; i < kLayers; ++i)
      if ((layers >> i) & 1u) out |= rows_[i];
    return out;
  }

 private:
  static bool Valid(int l) { return l >= 0 && l < kLayers; }
  std::array<uint32_t, kLayers> rows_;
};

}  // namespace sp
