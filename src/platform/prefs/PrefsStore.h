#pragma once
// A store of integers and texts by key, kept in one JSON object in <data dir>/prefs.json.
//
// A flush writes a temporary file beside the real one, syncs it, renames it over the old file
// and syncs the folder, so a kill at any moment leaves either the old or the new state on
// disk, never a broken one. The temporary file is made anew at each flush and never through a
// link planted at its name. One game per data folder (DataDirLock) keeps two stores from
// flushing into the same file. A file that cannot be read (a link, anything but a regular file,
// one over PrefsFile::kMaxBytes) or is not a JSON object is moved aside to
// "prefs.json.corrupt-<unix time>", logged, and the store starts empty. A key of the object that
// holds neither a 32-bit integer nor a text costs that key alone: it is held, of Kind::Other,
// reads as the default and is left out of the next flush. Files are created readable by the
// user only. Main thread only.

#include <map>
#include <string>
#include <variant>

namespace sp {

class PrefsStore {
 public:
  static constexpr const char* kFileName = "prefs.json";

  // An empty store that lives in memory only: its Flush fails.
  PrefsStore() = default;
  // Loads <dataDir>/prefs.json; a missing file gives an empty store, silently. The folder
  // is created (readable by the user only) when it does not exist.
  explicit PrefsStore(const std::string& dataDir);

  // The integer under the key, or defaultValue when the key is absent or holds something else.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  // The text under the key, or defaultValue when the key is absent or holds something else.
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  // What the key holds: nothing, an integer, a text, or a value of another kind read from the
  // file (null, true, 1.5, 2^40, [], {}), which the getters read as their default.
  enum class Kind { Absent, Int, Text, Other };
  Kind KindOf(const std::string& key) const;
  void DeleteKey(const std::string& key);
  // Forgets every key in memory; the file follows at the next flush.
  void DeleteAll();

  // Writes the store to its file, durably. False when it could not be written; the file then
  // still holds the state of the last good flush. The first failure of a store is one error
  // line, counted as a failed output of the run (RunFaults); later ones say nothing more.
  bool Flush();

  // Creates the data folder and its missing parents (readable by the user only) and checks
  // that it is a folder this process can write in. False, with the reason, when it is not.
  static bool PrepareDataDir(const std::string& dataDir, std::string& error);

  // "<dataDir>/prefs.json", or empty for a store in memory only.
  const std::string& FilePath() const { return path_; }
  size_t Size() const { return values_.size(); }

  // The file's text for the current values (what Flush writes).
  std::string Serialize() const;

 private:
  void Load();
  void MoveAside(const std::string& reason);

  std::string dir_;
  std::string path_;
  bool failureReported_ = false;  // a failed flush is written once a store
  struct Other {};                // read from the file, of no kind the store holds
  using Value = std::variant<int, std::string, Other>;
  std::map<std::string, Value> values_;
};

}  // namespace sp
