// Prints the browser's first language and the culture that the environment gives, for
// culture_compare.sh to run under node with and without a stand-in navigator.

#include <cstdio>

#include "platform/text/BrowserLocale.h"
#include "platform/text/Culture.h"

int main() {
  std::printf("BrowserLanguageTag \"%s\"\n", sp::BrowserLanguageTag().c_str());
  sp::Culture::SetFromEnvironment();
  std::printf("Culture \"%s\" %s\n", sp::Culture::Name().c_str(), sp::Culture::FormatN0(1500).c_str());
  return 0;
}
