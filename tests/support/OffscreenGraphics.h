#pragma once
// The graphics started for a test that draws with the real GL backend: a hidden window of
// `width` × `height`, frames unpaced, the clock reset and only the built-in assets searched.
// False, with the reason in `error`, where no GL context can be made (the test then skips).

#include <string>

#include "platform/app/Screen.h"
#include "platform/content/Resources.h"
#include "platform/core/Time.h"
#include "platform/render/Graphics.h"

namespace sp::test {

inline bool StartOffscreenGraphics(int width, int height, std::string& error) {
  Time::Reset();
  Resources::SetSearchPath({});
  Graphics::Options o;
  o.hidden = true;
  o.pace = false;
  o.width = width;
  o.height = height;
  if (!Graphics::Start(o, error)) return false;
  Screen::SetSize(width, height);
  return true;
}

}  // namespace sp::test
