#pragma once
// A short line over the game on the browser's page (web/page.css, #notice), for what a player
// should know but that stops nothing: progress that cannot be saved, a picture the browser took
// away. Only the browser's rooms use it (PageNotice_web.cpp); there is no page elsewhere.

#include <string>

namespace sp::PageNotice {

// Shows `text` in place of any other notice; it goes after `seconds`, or stays until Hide
// when `seconds` is 0.
void Show(const std::string& text, double seconds);
void Hide();

}  // namespace sp::PageNotice
