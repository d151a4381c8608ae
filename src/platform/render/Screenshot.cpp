#include "platform/render/Screenshot.h"

#include <algorithm>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace sp::Screenshot {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return false;
  size_t stride = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> topDown(stride * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    std::copy_n(rgba.data() + stride * static_cast<size_t>(height - 1 - y), stride,
                topDown.data() + stride * y);
  return stbi_write_png(path.c_str(), width, height, 4, topDown.data(), static_cast<int>(stride)) != 0;
}

}  // namespace sp::Screenshot
