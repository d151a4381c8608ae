#pragma once
// The app's preferences: static calls on the one current PrefsStore. Until Open is called
// the current store lives in memory only. Main thread only.
//
// Index of this room:
//   Prefs.*           this front: the one current store
//   PrefsStore.*      integers and texts by key in prefs.json
//   PrefsFile.*, PrefsFile_web.cpp  where the store's text is kept, written safely
//   DataDirLock.*, DataDirLock_web.cpp  one game per data folder

#include <string>

#include "platform/prefs/PrefsStore.h"

namespace sp {

class Prefs {
 public:
  // Makes <dataDir>/prefs.json the current store, loading what it holds.
  static void Open(const std::string& dataDir);
  // Replaces the current store with an empty one in memory only (for tests).
  static void Close();
  // The folder for prefs.json when no --data-dir is given: the platform's per-user data
  // folder for the app (created when missing), without a trailing slash.
  static std::string DefaultDataDir();

  static PrefsStore& Current();

  static int GetInt(const std::string& key, int defaultValue = 0) {
    return Current().GetInt(key, defaultValue);
  }
  static void SetInt(const std::string& key, int value) { Current().SetInt(key, value); }
  static std::string GetString(const std::string& key, const std::string& defaultValue = "") {
    return Current().GetString(key, defaultValue);
  }
  static void SetString(const std::string& key, const std::string& value) { Current().SetString(key, value); }
  static bool HasKey(const std::string& key) { return Current().HasKey(key); }
  static PrefsStore::Kind KindOf(const std::string& key) { return Current().KindOf(key); }
  static void DeleteKey(const std::string& key) { Current().DeleteKey(key); }
  static void DeleteAll() { Current().DeleteAll(); }
  static bool Flush() { return Current().Flush(); }
};

}  // namespace sp
