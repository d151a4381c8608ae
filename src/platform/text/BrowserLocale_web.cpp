/*
 * Fetches the browser's language tag from JavaScript, retrying with a larger buffer when needed.
 */
#include "platform/text/BrowserLocale.h"

// web/culture.js
extern "C" int sp_browser_language(char* buf, int size);

namespace sp {

std::string BrowserLanguageTag() {
  char small[64];
  int n = sp_browser_language(small, static_cast<int>(sizeof small));
  if (n <= 0) return {};
  if (n < static_cast<int>(sizeof small)) return std::string(small, static_cast<size_t>(n));
  // A length of 64 leaves no terminator room in small, so 65 bytes are used.
  std::string big(static_cast<size_t>(n) + 1, '\0');
  sp_browser_language(big.data(), n + 1);
  big.resize(static_cast<size_t>(n));
  return big;
}

}  // namespace sp
