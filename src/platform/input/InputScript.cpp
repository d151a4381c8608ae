#include "platform/input/InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <initializer_list>

namespace sp::InputScript {

namespace {

// The pieces are views into `line`, so they live only as long as its text. A carriage return
// counts as blank, which lets files with Windows line ends parse.
std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// The whole word must be digits: from_chars stops at the first other character, so "12x" fails the
// end check, while "-1" and a number too large for 64 bits fail with an error code.
bool ParseFrame(std::string_view s, uint64_t& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

// from_chars also accepts "inf" and "nan", so the finite check is what keeps them out of
// positions.
bool ParseNumber(std::string_view s, float& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}

// Joins pieces of a message (appending keeps GCC 12's string warnings quiet).
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string s;
  for (std::string_view p : parts) s.append(p);
  return s;
}

// Without a precision, to_chars writes the shortest text that reads back as exactly the same
// float, so a replayed position equals the recorded one.
std::string Number(float v) {
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : "0";
}

}  // namespace

bool KnownKey(std::string_view name) {
  static const std::string_view kNamed[] = {"escape", "space", "return", "tab",  "backspace",
                                            "up",     "down",  "left",   "right"};
  if (std::find(std::begin(kNamed), std::end(kNamed), name) != std::end(kNamed)) return true;
  return name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9'));
}

bool Parse(std::string_view text, std::string_view where, std::vector<ScriptEvent>& events,
           std::string& error) {
  // On failure the list is left empty, so a caller never sees the events that came before the bad
  // line.
  events.clear();
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    error = Join({where, ":", std::to_string(lineNo), ": ", what});
    events.clear();
    return false;
  };
  size_t pos = 0;
  // `<=` lets a last line without a line end be read. `pos` then becomes size + 1, which ends the
  // loop; text that ends in a line end just gives one more blank line.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    // Cut before splitting, so a comment may follow an event on the same line.
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    auto t = Split(line);
    if (t.empty()) continue;

    ScriptEvent e;
    if (!ParseFrame(t[0], e.frame))
      return fail(Join({"'", t[0], "' is not a frame number (a whole number, 0 or more)"}));
    if (t.size() < 2) return fail("a frame number must be followed by down, move, up or key");
    std::string_view verb = t[1];
    if (verb == "key") {
      if (t.size() != 3) return fail("expected '<frame> key <name>'");
      if (!KnownKey(t[2])) return fail(Join({"unknown key '", t[2], "'"}));
      e.kind = ScriptEvent::Kind::Key;
      e.key = std::string(t[2]);
    } else if (verb == "down" || verb == "move" || verb == "up") {
      e.kind = verb == "down"   ? ScriptEvent::Kind::Down
               : verb == "move" ? ScriptEvent::Kind::Move
                                : ScriptEvent::Kind::Up;
      if (t.size() != 4) return fail(Join({"expected '<frame> ", verb, " <x> <y>'"}));
      if (!ParseNumber(t[2], e.position.x) || !ParseNumber(t[3], e.position.y))
        return fail(Join({"'", t[2], " ", t[3], "' is not a position in pixels"}));
    } else {
      return fail(Join({"unknown event '", verb, "' (expected down, move, up or key)"}));
    }
    events.push_back(std::move(e));
  }
  // The sort must be stable: a down and an up both written for frame 5 would otherwise be free to
  // swap, and the release would come before its press.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  error.clear();
  return true;
}

bool Load(const std::string& path, std::vector<ScriptEvent>& events, std::string& error) {
  // Opened without waiting (a FIFO would otherwise block until someone writes to it), then
  // checked for what it is: only a regular file has an end to read up to.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = path + ":0: cannot be read";
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = path + ":0: is not a regular file";
    return false;
  }
  // Turns away a large file before any of it is read; the check inside the loop covers growth
  // after this point.
  if (st.st_size > kMaxFileBytes) {
    ::close(fd);
    error = path + ":0: is larger than " + std::to_string(kMaxFileBytes / (1024 * 1024)) + " MB";
    return false;
  }
  std::string text;
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal can interrupt a read before it delivers anything; that is no error, so it is tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      error = path + ":0: cannot be read";
      return false;
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
    if (text.size() > static_cast<size_t>(kMaxFileBytes)) {  // it grew while it was read
      ::close(fd);
      error = path + ":0: is larger than " + std::to_string(kMaxFileBytes / (1024 * 1024)) + " MB";
      return false;
    }
  }
  ::close(fd);
  return Parse(text, path, events, error);
}

std::string Format(const ScriptEvent& e) {
  std::string s = std::to_string(e.frame);
  switch (e.kind) {
    case ScriptEvent::Kind::Key:
      // A key has no position, so it returns before the coordinates are added.
      return s + " key " + e.key;
    case ScriptEvent::Kind::Down:
      s += " down ";
      break;
    case ScriptEvent::Kind::Move:
      s += " move ";
      break;
    case ScriptEvent::Kind::Up:
      s += " up ";
      break;
  }
  return s + Number(e.position.x) + " " + Number(e.position.y);
}

}  // namespace sp::InputScript
