#pragma once
// A fault of the authored content or of outside input found at run time: a named child that is
// not there, a missing template, a reference to an object that has been destroyed. The engine
// catches it at the boundary of the callback or routine that raised it, logs it and ends that
// callback or routine; it never escapes a frame.

#include <stdexcept>
#include <string>

namespace sp {

class ContentError : public std::runtime_error {
 public:
  explicit ContentError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace sp
