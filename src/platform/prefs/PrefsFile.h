#pragma once
// Where the preferences store keeps its one JSON text: a file on the desktop, written so that a
// kill at any moment leaves the old or the new text; the browser's storage in the web build,
// where one write of the whole text is atomic by itself. Engine-internal (PrefsStore uses it).
// Main thread only.

#include <string>

namespace sp::PrefsFile {

enum class ReadResult { Ok, Missing, Failed };

// Far more than the game's few keys will ever take; a larger file is not ours.
constexpr long kMaxBytes = 1024 * 1024;

// The whole text at `path` into `out`. Missing when nothing was ever written there; Failed,
// with the reason in `error`, when it is there but cannot be read, or is a symbolic link,
// anything but a regular file (a FIFO is never waited on) or larger than kMaxBytes.
ReadResult Read(const std::string& path, std::string& out, std::string& error);

// Replaces the text at `path` (inside `dir`) with `text`, durably. False, with the reason in
// `error`, when it could not be written; the old text is then still there.
bool Write(const std::string& dir, const std::string& path, const std::string& text, std::string& error);

// Moves the text at `path` to a free name beginning with `base` (a number is appended when
// `base` is taken). The name it went to, or empty with the reason in `error`.
std::string MoveAside(const std::string& path, const std::string& base, std::string& error);

// Creates the folder and its missing parents (readable by the user only). False, with the
// reason in `error`, when it cannot be made or cannot be written in.
bool PrepareDir(const std::string& dir, std::string& error);

}  // namespace sp::PrefsFile
