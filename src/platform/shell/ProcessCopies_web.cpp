// The browser cannot copy a running page: the caller always does the work itself.
#include "platform/shell/ProcessCopies.h"

namespace sp::ProcessCopies {

bool Available() { return false; }

int Run(int, int, const std::function<std::string(int)>&,
        const std::function<bool(int, const std::string&)>&) {
  return 0;
}

}  // namespace sp::ProcessCopies
