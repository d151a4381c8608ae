#pragma once
// Readable failure messages for engine value types.

#include <cstdio>
#include <ostream>

#include "platform/text/DateTime.h"

namespace sp {

inline void PrintTo(const DateTime& t, std::ostream* os) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%06d", t.year, t.month, t.day, t.hour,
                t.minute, t.second, t.microsecond);
  *os << buf;
}

}  // namespace sp
