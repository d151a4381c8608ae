/*
 * Turns the program's arguments into a Result: the options that were read and an error text, empty
 * when all of them were accepted. Parse builds a table from option name to a reader that writes
 * straight into the Result's options, then walks the arguments from left to right and stops at the
 * first error. Checks that involve two options wait until the walk is over, so the order on the
 * command line does not matter to them. Usage is written by hand apart from the table, so a new
 * option needs an entry in both.
 */
#include "platform/shell/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "platform/text/Culture.h"

namespace sp {

namespace {

constexpr int kMaxScreenSide = 16384;  // pixels; larger is no screen we can draw

// Reads the whole text as a number, or gives nullopt. from_chars ignores the locale and accepts
// neither leading spaces nor a plus sign.
template <typename T>
std::optional<T> Number(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // "12px" stops at the "p", so ptr is short of end and the text is refused; a value too large for
  // T comes back as an error in ec.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

}  // namespace

std::string CommandLine::Usage() {
  return "usage: slingparty [options]\n"
         "  --headless              no window and no GPU; fixed frame time\n"
         "  --dt SECONDS            frame time in headless mode (default 1/30)\n"
         "  --frames N              stop after N frames, exit 0\n"
         "  --seed N                seed every random source\n"
         "  --input FILE            replay pointer and key events\n"
         "  --autoplay              a built-in player plays the game on its own\n"
         "  --record FILE           write the run's pointer and key events to FILE\n"
         "  --assets DIR            look resource paths up in DIR first, then in the built-in assets\n"
         "  --data-dir DIR          where prefs.json and analytics.jsonl live\n"
         "  --log FILE              switch the engine log on and write every line to FILE\n"
         "  --platform NAME         android | ios | desktop | web (default: the real one)\n"
         "  --language NAME         device language, e.g. japanese, english, chinese-simplified, korean\n"
         "  --culture TAG           number and date culture, e.g. en-US, de-DE, fr-FR, ja-JP\n"
         "  --screen WxH            screen size in pixels (headless default 1080x1920)\n"
         "  --screenshot FILE@N     write frame N as PNG (works offscreen)\n"
         "  --debug-physics         draw the colliders over the scene\n"
         "  --mute                  no sound and no music in this run (the stored switches are left alone)\n"
         "  --no-fast-forward       draw every frame, also where the game asks to fast-forward\n"
         "  --audio-out FILE        write the whole run's mix to FILE as WAV (works headless)\n"
         "  --audio-log FILE        write a line to FILE for every sound started\n"
         "  --help                  print this text\n";
}

CommandLine::Result CommandLine::Parse(int argc, const char* const* argv) {
  std::vector<std::string> args;
  // Starts at 1 because argv[0] is the program's name by convention.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Parse(args);
}

CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) {
  Result r;
  // The readers below hold references into r.options, so r must outlive the table.
  Options& o = r.options;
  // Each option reads its value (when it takes one) and returns an error text or "".
  using Reader = std::function<std::string(const std::string& opt, const std::string& value)>;
  struct Option {
    bool takesValue;
    Reader read;
  };
  // Makes an option without a value; naming it sets the target to true, and naming it again
  // changes nothing.
  auto flag = [](bool& target) {
    return Option{false, [&target](const std::string&, const std::string&) {
                    target = true;
                    return std::string();
                  }};
  };
  auto path = [](std::string& target, const char* what) {
    return Option{true, [&target, what](const std::string& opt, const std::string& v) {
                    // An empty value can still arrive here, from "--log=" or from an empty
                    // argument.
                    if (v.empty()) return opt + " needs " + what;
                    target = v;
                    // Spelled std::string() because a lambda's returns must all deduce the same
                    // type, and the line above returns a std::string.
                    return std::string();
                  }};
  };
  // Built anew for each call, since the readers are bound to this call's options.
  const std::map<std::string, Option> options = {
      {"--headless", flag(o.headless)},
      {"--autoplay", flag(o.autoplay)},
      {"--debug-physics", flag(o.debugPhysics)},
      {"--mute", flag(o.mute)},
      {"--no-fast-forward", flag(o.noFastForward)},
      {"--help", flag(o.help)},
      {"--input", path(o.inputFile, "a file")},
      {"--record", path(o.recordFile, "a file")},
      {"--assets", path(o.assetsDir, "a folder")},
      {"--data-dir", path(o.dataDir, "a folder")},
      {"--log", path(o.logFile, "a file")},
      {"--audio-out", path(o.audioOutFile, "a file")},
      {"--audio-log", path(o.audioLogFile, "a file")},
      {"--dt",
       {true,
        [&o](const std::string& opt, const std::string& v) {
          auto dt = Number<double>(v);
          // from_chars also reads "inf" and "nan". A NaN makes both range comparisons false, so
          // only the isfinite test stops it.
          if (!dt || !std::isfinite(*dt) || *dt <= 0 || *dt > 1)
            return opt + " needs a frame time in seconds above 0 and at most 1, got " + Quoted(v);
          o.dt = *dt;
          return std::string();
        }}},
      {"--frames",
       {true,
        [&o](const std::string& opt, const std::string& v) {
          auto n = Number<int64_t>(v);
          // 0 is accepted and stays distinct from the option not being given, which leaves
          // o.frames unset.
          if (!n || *n < 0) return opt + " needs a number of frames (0 or more), got " + Quoted(v);
          o.frames = *n;
          return std::string();
        }}},
      {"--seed",
       {true,
        [&o](const std::string& opt, const std::string& v) {
          // Reading into an unsigned type refuses "-1", and 18446744073709551616 is refused as out
          // of range.
          auto n = Number<uint64_t>(v);
          if (!n) return opt + " needs a whole number from 0 to 18446744073709551615, got " + Quoted(v);
          o.seed = *n;
          return std::string();
        }}},
      {"--platform",
       {true,
        [&o](const std::string& opt, const std::string& v) {
          auto p = App::PlatformFromName(v);
          if (!p) return opt + " needs android, ios, desktop or web, got " + Quoted(v);
          o.platform = *p;
          return std::string();
        }}},
      {"--language",
       {true,
        [&o](const std::string& opt, const std::string& v) {
          auto l = App::LanguageFromName(v);
          if (!l)
            return opt +
                   " needs a language such as japanese, english, chinese-simplified, "
                   "chinese-traditional or korean, got " +
                   Quoted(v);
          o.language = *l;
          return std::string();
        }}},
      {"--culture",
       {true,
        [&o](const std::string& opt, const std::string& v) {
          if (v.empty() || !Culture::IsKnownTag(v))
            return opt + " needs a culture tag such as en-US, de-DE, fr-FR or ja-JP, got " + Quoted(v);
          o.culture = v;
          return std::string();
        }}},
      {"--screen",
       {true,
        [&o](const std::string& opt, const std::string& v) {
          size_t x = v.find('x');
          std::optional<int> w, h;
          // Both halves are read only if there is an "x". "1080x1920" gives 1080 and 1920;
          // "1080x19x20" leaves "19x20" for the height, which Number refuses.
          if (x != std::string::npos) w = Number<int>(v.substr(0, x)), h = Number<int>(v.substr(x + 1));
          if (!w || !h || *w < 1 || *h < 1 || *w > kMaxScreenSide || *h > kMaxScreenSide)
            return opt + " needs WIDTHxHEIGHT in pixels, each from 1 to " + std::to_string(kMaxScreenSide) +
                   ", got " + Quoted(v);
          o.screen = Options::ScreenSize{*w, *h};
          return std::string();
        }}},
      {"--screenshot",
       {true,
        [&o](const std::string& opt, const std::string& v) {
          // The frame follows the last "@", so a file name may hold one.
          size_t at = v.rfind('@');
          std::optional<int64_t> frame;
          if (at != std::string::npos && at > 0) frame = Number<int64_t>(v.substr(at + 1));
          // Frames count from 1, as --frames counts them: no frame 0 is ever drawn.
          if (!frame || *frame < 1)
            return opt + " needs FILE@FRAME with a frame number of 1 or more, got " + Quoted(v);
          // A repeated --screenshot adds another picture, where repeating an option such as --dt
          // overwrites the earlier value.
          o.screenshots.push_back({v.substr(0, at), *frame});
          return std::string();
        }}},
  };

  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    bool inlineValue = false;
    // rfind with position 0 looks only at the start of the text, so this asks whether the argument
    // begins with "--".
    if (name.rfind("--", 0) == 0) {
      // The first "=" splits the argument, so a value may hold more of them: "--log=a=b" names the
      // file "a=b".
      size_t eq = name.find('=');
      if (eq != std::string::npos) {
        value = name.substr(eq + 1);
        name = name.substr(0, eq);
        // Kept apart from the value, because "--log=" gives one that is empty and must not take
        // the next argument instead.
        inlineValue = true;
      }
    }
    auto it = options.find(name);
    if (it == options.end()) {
      r.error =
          name.rfind("-", 0) == 0 ? "unknown option " + Quoted(name) : "unexpected argument " + Quoted(name);
      break;
    }
    const Option& opt = it->second;
    if (!opt.takesValue && inlineValue) {
      r.error = name + " takes no value";
      break;
    }
    // Only a leading "--" counts as a forgotten value, so "--frames -5" reaches the reader and
    // gets its message about the range. A file whose name starts with "--" can still be given as
    // "--input=--name".
    if (opt.takesValue && !inlineValue) {
      // "--input --autoplay" forgot the file rather than naming one called "--autoplay".
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        r.error = name + " needs a value";
        break;
      }
      // Steps i past the value, so that the loop does not take it for an option of its own.
      value = args[++i];
    }
    r.error = opt.read(name, value);
    // Must leave at once: the next reader's result would overwrite this error, with "" if that
    // option is fine.
    if (!r.error.empty()) break;
  }
  // A headless run draws nothing, so there would be no picture to write.
  if (r.error.empty() && o.headless && !o.screenshots.empty())
    r.error = "--screenshot needs frames that are drawn; --headless draws none";
  // A frame past the last one would never be written, and nothing would say so.
  for (const auto& shot : o.screenshots)
    if (r.error.empty() && o.frames && shot.frame > *o.frames)
      r.error = "--screenshot " + Quoted(shot.file + "@" + std::to_string(shot.frame)) + " asks for frame " +
                std::to_string(shot.frame) + ", but --frames stops after " + std::to_string(*o.frames);
  // The prefix and the hint are added in this one place, so the messages above carry neither.
  if (!r.error.empty()) r.error = "slingparty: " + r.error + " (see --help)";
  // After an error the options still hold whatever was read before it, so a caller has to look at
  // the error first. --help does not end the walk: "--help --bogus" returns both help set and an
  // error.
  return r;
}

}  // namespace sp
