#include <emscripten/emscripten.h>

#include <cstdlib>

#include "platform/app/PageNotice.h"
#include "platform/prefs/PrefsFile.h"

// The browser's store is its localStorage: one item a path, under "slingparty:<path>". Setting
// an item is one synchronous, atomic write of the whole text, so a tab closed or reloaded at any
// moment keeps what the last save wrote. There are no folders to make.

namespace {

// Each call returns a text made with malloc (the caller frees it), or null: for a read, null
// means no such item and "\x01<reason>" a store that cannot be read; for a write or a move,
// null means done and a text is the reason it failed. Emscripten's allocateUTF8 makes the
// texts; a failure's reason is its message, or the thrown value as a text.
// The bodies are JavaScript, which clang-format would break ('===' into '== =').
// clang-format off
EM_JS(char*, sp_storage_get, (const char* key), {
  try {
    const value = window.localStorage.getItem(UTF8ToString(key));
    return value === null ? 0 : allocateUTF8(value);
  } catch (e) {
    return allocateUTF8(String.fromCharCode(1) + (e && e.message ? e.message : String(e)));
  }
});

EM_JS(char*, sp_storage_set, (const char* key, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 0;
  } catch (e) {
    return allocateUTF8(e && e.message ? e.message : String(e));
  }
});

EM_JS(char*, sp_storage_move, (const char* from, const char* to), {
  try {
    const storage = window.localStorage;
    const value = storage.getItem(UTF8ToString(from));
    if (value !== null) storage.setItem(UTF8ToString(to), value);
    storage.removeItem(UTF8ToString(from));
    return 0;
  } catch (e) {
    return allocateUTF8(e && e.message ? e.message : String(e));
  }
});

EM_JS(int, sp_storage_has, (const char* key), {
  try {
    return window.localStorage.getItem(UTF8ToString(key)) !== null ? 1 : 0;
  } catch (e) {
    return 0;
  }
});
// clang-format on

std::string Key(const std::string& path) { return "slingparty:" + path; }

// Takes a text made by one of the calls above.
std::string Take(char* text) {
  std::string s = text;
  std::free(text);
  return s;
}

}  // namespace

namespace sp::PrefsFile {

ReadResult Read(const std::string& path, std::string& out, std::string& error) {
  char* text = sp_storage_get(Key(path).c_str());
  if (!text) return ReadResult::Missing;
  std::string value = Take(text);
  if (!value.empty() && value[0] == '\x01') {
    error = value.substr(1);
    return ReadResult::Failed;
  }
  out = std::move(value);
  return ReadResult::Ok;
}

bool Write(const std::string&, const std::string& path, const std::string& text, std::string& error) {
  char* failure = sp_storage_set(Key(path).c_str(), text.c_str());
  if (!failure) return true;
  error = "write " + path + " to the browser's storage: " + Take(failure);
  // A full or refused store fails every save the same way: the player hears of it once, and
  // plays on.
  static bool told = false;
  if (!told) PageNotice::Show("Progress can't be saved in this browser", 8);
  told = true;
  return false;
}

std::string MoveAside(const std::string& path, const std::string& base, std::string& error) {
  std::string aside = base;
  for (int n = 1; sp_storage_has(Key(aside).c_str()); ++n) aside = base + "-" + std::to_string(n);
  char* failure = sp_storage_move(Key(path).c_str(), Key(aside).c_str());
  if (!failure) return aside;
  error = Take(failure);
  return {};
}

bool PrepareDir(const std::string&, std::string&) { return true; }

}  // namespace sp::PrefsFile
