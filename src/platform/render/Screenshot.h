#pragma once
// Pictures to PNG files.

#include <cstdint>
#include <string>
#include <vector>

namespace sp::Screenshot {

// Writes RGBA pixels whose rows run bottom-up (as GL reads them) to a PNG file, top row first.
// False when the file cannot be written; a file cut off by a failed write (a full disk) is
// removed rather than left looking like a picture.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp);

}  // namespace sp::Screenshot
