#include <emscripten/emscripten.h>

#include "platform/app/PageNotice.h"

namespace sp::PageNotice {

namespace {

// The bodies are JavaScript, which clang-format would break ('===' into '== =').
// clang-format off
// The page keeps the one notice element; a page without it (a test's own) shows nothing.
EM_JS(void, sp_page_notice, (const char* text, double seconds), {
  var notice = document.getElementById('notice');
  if (!notice) return;
  clearTimeout(notice.spHideTimer);
  notice.textContent = UTF8ToString(text);
  notice.hidden = false;
  if (seconds > 0)
    notice.spHideTimer = setTimeout(
        function() { notice.hidden = true; }, seconds * 1000);
});

EM_JS(void, sp_page_notice_hide, (), {
  var notice = document.getElementById('notice');
  if (notice) {
    clearTimeout(notice.spHideTimer);
    notice.hidden = true;
  }
});
// clang-format on

}  // namespace

void Show(const std::string& text, double seconds) { sp_page_notice(text.c_str(), seconds); }

void Hide() { sp_page_notice_hide(); }

}  // namespace sp::PageNotice
