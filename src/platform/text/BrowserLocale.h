#pragma once
// The browser's own language preference: the web build's device language and culture start
// from it. Defined by the web build only (BrowserLocale_web.cpp); a desktop has none.

#include <string>

namespace sp {

// The first of the browser's preferred languages as a BCP 47 tag ("ja-JP", "en-US"), from
// navigator.languages, else navigator.language; "" where there is no browser (a run under
// node).
std::string BrowserLanguageTag();

}  // namespace sp
