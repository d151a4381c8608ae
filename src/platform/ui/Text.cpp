#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/ui/FontLibrary.h"

namespace sp {

float Text::PixelScale() const {
  Vector3 s = transform().lossyScale();
  float scale = std::max(std::fabs(s.x), std::fabs(s.y));
  return scale > 1e-4f ? scale : 1.0f;  // a text scaled to nothing is not drawn; keep a sane raster size
}

uint64_t Text::MeshKey() const {
  // The raster size follows the on-screen scale in eighth-octave steps, so a text that is
  // animated in scale rebuilds only now and then.
  auto step = static_cast<int64_t>(std::lround(std::log2(PixelScale()) * 8));
  return (static_cast<uint64_t>(FontLibrary::Instance().generation()) << 32) ^ static_cast<uint64_t>(step);
}

void Text::PopulateMesh(std::vector<UIVertex>& vertices, const Rect& rect) {
  TextGenerationSettings s;
  s.fontSize = static_cast<float>(fontSize_);
  s.pixelScale = PixelScale();
  s.rect = rect;
  s.alignment = alignment;
  s.color = color_;
  s.richText = richText_;
  s.bold = bold;
  s.lineSpacing = lineSpacing;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  laidOutSize_ = resizeTextForBestFit ? BestFitSize(s, vertices) : fontSize_;
  s.fontSize = static_cast<float>(laidOutSize_);
  generator_.Populate(text_, s, vertices);
}

int Text::BestFitSize(TextGenerationSettings& settings, std::vector<UIVertex>& vertices) {
  const int smallest = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize));
  const int largest = std::max(smallest, resizeTextMaxSize);
  const size_t start = vertices.size();
  auto fitsAt = [&](int size) {
    settings.fontSize = static_cast<float>(size);
    generator_.Populate(text_, settings, vertices);
    vertices.resize(start);
    return generator_.fits();
  };
  // Mostly the text fits at its largest size: one trial layout. Otherwise halve the range;
  // a text that fits at a size fits at every smaller one.
  if (fitsAt(largest)) return largest;
  int best = smallest, low = smallest, high = largest - 1;
  while (low <= high) {
    const int mid = low + (high - low) / 2;
    if (fitsAt(mid)) {
      best = mid;
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  return best;
}

float Text::preferredWidth() {
  mesh();
  return generator_.preferredWidth();
}

float Text::preferredHeight() {
  mesh();
  return generator_.preferredHeight();
}

}  // namespace sp
