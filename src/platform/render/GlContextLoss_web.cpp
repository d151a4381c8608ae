#include <emscripten/html5.h>

#include "platform/app/PageNotice.h"
#include "platform/render/GlContextLoss.h"

// The canvas tells of a lost WebGL context with "webglcontextlost" and of its return with
// "webglcontextrestored". The browser gives a lost context back only when the page has
// cancelled the loss event, which the handler does by answering true.

namespace sp::GlContextLoss {

namespace {

struct State {
  bool lost = false;
  bool restored = false;
};
State& S() {
  static State s;
  return s;
}

constexpr const char* kCanvas = "#canvas";

EM_BOOL OnLost(int, const void*, void*) {
  S().lost = true;
  PageNotice::Show("The browser took the game's picture away for a moment; it comes back by itself.", 0);
  return EM_TRUE;
}

EM_BOOL OnRestored(int, const void*, void*) {
  S().lost = false;
  S().restored = true;
  PageNotice::Hide();
  return EM_TRUE;
}

}  // namespace

void Watch() {
  S() = State();
  emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE, OnLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_FALSE, OnRestored);
}

void Unwatch() {
  emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_FALSE, nullptr);
  S() = State();
}

bool lost() { return S().lost; }

bool TakeRestored() {
  bool restored = S().restored;
  S().restored = false;
  return restored;
}

}  // namespace sp::GlContextLoss
