#include "platform/prefs/Prefs.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

namespace sp {

namespace {

std::unique_ptr<PrefsStore>& Slot() {
  static std::unique_ptr<PrefsStore> store = std::make_unique<PrefsStore>();
  return store;
}

}  // namespace

void Prefs::Open(const std::string& dataDir) { Slot() = std::make_unique<PrefsStore>(dataDir); }

void Prefs::Close() { Slot() = std::make_unique<PrefsStore>(); }

PrefsStore& Prefs::Current() { return *Slot(); }

std::string Prefs::DefaultDataDir() {
  if (char* path = SDL_GetPrefPath("slingparty", "slingparty")) {
    std::string dir = path;
    SDL_free(path);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
  }
  // SDL finds no home folder: fall back on the working folder rather than refuse to start.
  return ".";
}

}  // namespace sp
