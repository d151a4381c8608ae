#include "platform/prefs/PrefsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace sp {

namespace {

using Json = nlohmann::json;

std::string ErrnoText() { return std::strerror(errno); }

// Writes all of `data` to `fd`, riding out short writes and signals.
bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Creates the folder and its missing parents, readable by the user only.
bool MakeDirs(const std::string& dir) {
  if (dir.empty()) return false;
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = dir.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeDirs(dir.substr(0, slash))) return false;
  return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadWhole(const std::string& path, std::string& out, std::string& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::Missing;
    error = ErrnoText();
    return ReadResult::Failed;
  }
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = ErrnoText();
      ::close(fd);
      return ReadResult::Failed;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return ReadResult::Ok;
}

}  // namespace

PrefsStore::PrefsStore(const std::string& dataDir) : dir_(dataDir.empty() ? "." : dataDir) {
  while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
  path_ = dir_ + "/" + kFileName;
  if (!MakeDirs(dir_)) Log::Error("Prefs: cannot create the data folder " + dir_ + ": " + ErrnoText());
  Load();
}

bool PrefsStore::PrepareDataDir(const std::string& dataDir, std::string& error) {
  errno = 0;
  if (!MakeDirs(dataDir)) {
    const int why = errno;
    struct stat st {};
    error = ::stat(dataDir.c_str(), &st) == 0 || why == 0 ? "it is not a folder" : std::strerror(why);
    return false;
  }
  if (::access(dataDir.c_str(), W_OK | X_OK) != 0) {
    error = ErrnoText();
    return false;
  }
  return true;
}

void PrefsStore::Load() {
  std::string text, error;
  switch (ReadWhole(path_, text, error)) {
    case ReadResult::Missing:
      return;
    case ReadResult::Failed:
      MoveAside("cannot be read: " + error);
      return;
    case ReadResult::Ok:
      break;
  }
  Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    MoveAside("is not valid JSON");
    return;
  }
  if (!doc.is_object()) {
    MoveAside("does not hold a JSON object");
    return;
  }
  // Only integers and texts are ours; anything else means the file was not written by us,
  // and the whole of it is kept aside rather than half-read.
  std::map<std::string, std::variant<int, std::string>> values;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const Json& v = it.value();
    if (v.is_number_integer() && !v.is_number_unsigned()) {
      auto i = v.get<int64_t>();
      if (i >= INT_MIN && i <= INT_MAX) {
        values[it.key()] = static_cast<int>(i);
        continue;
      }
    } else if (v.is_number_unsigned()) {
      auto u = v.get<uint64_t>();
      if (u <= static_cast<uint64_t>(INT_MAX)) {
        values[it.key()] = static_cast<int>(u);
        continue;
      }
    } else if (v.is_string()) {
      values[it.key()] = v.get<std::string>();
      continue;
    }
    MoveAside("holds \"" + it.key() + "\" that is neither a 32-bit integer nor a text");
    return;
  }
  values_ = std::move(values);
}

void PrefsStore::MoveAside(const std::string& reason) {
  std::string base = path_ + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string aside = base;
  struct stat st {};
  for (int n = 1; ::lstat(aside.c_str(), &st) == 0; ++n) aside = base + "-" + std::to_string(n);
  if (::rename(path_.c_str(), aside.c_str()) == 0) {
    Log::Error("Prefs: " + path_ + " " + reason + "; moved aside to " + aside + ", starting from defaults");
  } else {
    Log::Error("Prefs: " + path_ + " " + reason + "; it could not be moved aside (" + ErrnoText() +
               "), starting from defaults");
  }
  values_.clear();
}

int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const int* v = std::get_if<int>(&it->second)) return *v;
  return defaultValue;
}

void PrefsStore::SetInt(const std::string& key, int value) { values_[key] = value; }

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  return defaultValue;
}

void PrefsStore::SetString(const std::string& key, const std::string& value) { values_[key] = value; }

bool PrefsStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void PrefsStore::DeleteKey(const std::string& key) { values_.erase(key); }

void PrefsStore::DeleteAll() { values_.clear(); }

std::string PrefsStore::Serialize() const {
  Json doc = Json::object();
  for (const auto& [key, value] : values_) {
    if (const int* i = std::get_if<int>(&value))
      doc[key] = *i;
    else
      doc[key] = std::get<std::string>(value);
  }
  // Bytes that are not UTF-8 become U+FFFD instead of failing the whole write.
  return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool PrefsStore::Flush() {
  if (path_.empty()) {
    Log::Error("Prefs: the store has no data folder; nothing was written");
    return false;
  }
  const std::string tmp = path_ + ".tmp";
  auto fail = [&](const std::string& what) {
    Log::Error("Prefs: cannot " + what + ": " + ErrnoText());
    ::unlink(tmp.c_str());
    return false;
  };
  MakeDirs(dir_);
  // A new file every time, never through a link: whatever stands at the temporary name (left by a
  // run that was killed mid-flush, or a link planted to have us overwrite its target) is removed
  // first; unlinking a link removes the link, not its target. The data folder's lock keeps other
  // games of ours away, so nothing else of ours writes there meanwhile.
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 3; ++attempt) {
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) return fail("remove the old " + tmp);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return fail("create " + tmp);
  if (!WriteAll(fd, Serialize())) {
    ::close(fd);
    return fail("write " + tmp);
  }
  if (::fsync(fd) != 0) {
    ::close(fd);
    return fail("sync " + tmp);
  }
  if (::close(fd) != 0) return fail("close " + tmp);
  if (::rename(tmp.c_str(), path_.c_str()) != 0) return fail("rename " + tmp + " to " + path_);
  // The rename itself is durable only once the folder is synced.
  int dirFd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) {
    Log::Error("Prefs: cannot open " + dir_ + " to sync it: " + ErrnoText());
    return false;
  }
  bool synced = ::fsync(dirFd) == 0;
  if (!synced) Log::Error("Prefs: cannot sync " + dir_ + ": " + ErrnoText());
  ::close(dirFd);
  return synced;
}

}  // namespace sp
