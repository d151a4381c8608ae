#include "platform/prefs/PrefsStore.h"

#include <climits>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/RunFaults.h"
#include "platform/prefs/PrefsFile.h"

namespace sp {

namespace {

using Json = nlohmann::json;

}  // namespace

PrefsStore::PrefsStore(const std::string& dataDir) : dir_(dataDir.empty() ? "." : dataDir) {
  while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
  path_ = dir_ + "/" + kFileName;
  std::string error;
  if (!PrefsFile::PrepareDir(dir_, error))
    Log::Error("Prefs: cannot use the data folder " + dir_ + ": " + error);
  Load();
}

bool PrefsStore::PrepareDataDir(const std::string& dataDir, std::string& error) {
  return PrefsFile::PrepareDir(dataDir, error);
}

void PrefsStore::Load() {
  std::string text, error;
  switch (PrefsFile::Read(path_, text, error)) {
    case PrefsFile::ReadResult::Missing:
      return;
    case PrefsFile::ReadResult::Failed:
      MoveAside("cannot be read: " + error);
      return;
    case PrefsFile::ReadResult::Ok:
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
  // Only integers and texts are ours. A value of any other kind (a hand edit, another version)
  // costs that key alone: it is remembered as held but is read as its default, and a flush
  // leaves it out, so one odd value never throws the rest of the progress away.
  std::map<std::string, Value> values;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const Json& v = it.value();
    Value& slot = values[it.key()];
    slot = Other{};
    if (v.is_number_integer() && !v.is_number_unsigned()) {
      auto i = v.get<int64_t>();
      if (i >= INT_MIN && i <= INT_MAX) slot = static_cast<int>(i);
    } else if (v.is_number_unsigned()) {
      auto u = v.get<uint64_t>();
      if (u <= static_cast<uint64_t>(INT_MAX)) slot = static_cast<int>(u);
    } else if (v.is_string()) {
      slot = v.get<std::string>();
    }
  }
  values_ = std::move(values);
}

void PrefsStore::MoveAside(const std::string& reason) {
  std::string base = path_ + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string error;
  std::string aside = PrefsFile::MoveAside(path_, base, error);
  if (!aside.empty()) {
    Log::Error("Prefs: " + path_ + " " + reason + "; moved aside to " + aside + ", starting from defaults");
  } else {
    Log::Error("Prefs: " + path_ + " " + reason + "; it could not be moved aside (" + error +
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

PrefsStore::Kind PrefsStore::KindOf(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return Kind::Absent;
  if (std::holds_alternative<int>(it->second)) return Kind::Int;
  if (std::holds_alternative<std::string>(it->second)) return Kind::Text;
  return Kind::Other;
}

void PrefsStore::DeleteKey(const std::string& key) { values_.erase(key); }

void PrefsStore::DeleteAll() { values_.clear(); }

std::string PrefsStore::Serialize() const {
  Json doc = Json::object();
  for (const auto& [key, value] : values_) {
    if (const int* i = std::get_if<int>(&value))
      doc[key] = *i;
    else if (const std::string* text = std::get_if<std::string>(&value))
      doc[key] = *text;
  }
  // Bytes that are not UTF-8 become U+FFFD instead of failing the whole write.
  return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool PrefsStore::Flush() {
  if (path_.empty()) {
    Log::Error("Prefs: the store has no data folder; nothing was written");
    return false;
  }
  std::string error;
  if (PrefsFile::Write(dir_, path_, Serialize(), error)) return true;
  // Said once: an owner may flush many times a minute, and a full disk stays full. The run's exit code
  // tells that its progress was not kept.
  if (!failureReported_) RunFaults::Output("Prefs: cannot " + error);
  failureReported_ = true;
  return false;
}

}  // namespace sp
