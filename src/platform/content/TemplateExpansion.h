#pragma once
// How much an instantiation of a template makes, worked out from the parsed files before anything
// is built. Templates include templates, so a few small files can stand for an endless loop (a
// template that includes itself, directly or through others) or for millions of objects (each
// including the next many times). Both are found here, at start-up for every file and again
// before each build, rather than by a build that never ends or fills the memory.

#include <cstdint>

namespace sp {

class Template;

namespace TemplateExpansion {

// Templates inside templates, at most this deep.
inline constexpr int kMaxNesting = 16;
// Objects made by one instantiation, at most: far above any stage, which makes a few hundred.
inline constexpr int64_t kMaxObjects = 100000;

// The number of scene objects that building `t` makes, counted through every template it
// includes. Raises a ContentError naming the files in the loop when templates include each other,
// or naming the file when its templates nest deeper than kMaxNesting or it would make more than
// kMaxObjects (the first such file on the way up from the deepest include).
int64_t CountObjects(const Template& t);

}  // namespace TemplateExpansion
}  // namespace sp
