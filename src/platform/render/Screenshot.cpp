#include "platform/render/Screenshot.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace sp::Screenshot {

namespace {

// Where stb's encoder hands its bytes: the file, remembering the first failed write (a full disk
// shows only there, or at the close).
struct Sink {
  std::FILE* file;
  bool failed = false;
};

void WriteChunk(void* context, void* data, int size) {
  auto* sink = static_cast<Sink*>(context);
  if (!sink->failed &&
      std::fwrite(data, 1, static_cast<size_t>(size), sink->file) != static_cast<size_t>(size))
    sink->failed = true;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return false;
  size_t stride = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> topDown(stride * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    std::copy_n(rgba.data() + stride * static_cast<size_t>(height - 1 - y), stride,
                topDown.data() + stride * y);
  Sink sink{std::fopen(path.c_str(), "wb")};
  if (!sink.file) return false;
  const bool encoded = stbi_write_png_to_func(WriteChunk, &sink, width, height, 4, topDown.data(),
                                              static_cast<int>(stride)) != 0;
  const bool flushed = std::fflush(sink.file) == 0;
  const bool closed = std::fclose(sink.file) == 0;
  if (encoded && !sink.failed && flushed && closed) return true;
  // A cut-off picture looks like a picture until it is opened: none is better. Only a file is
  // removed, never what a link or a device at the path stands for.
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  return false;
}

}  // namespace sp::Screenshot
