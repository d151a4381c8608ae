/*
 * Lays out styled text in a rectangle and appends its glyph quads to a vertex list. Populate
 * parses the text, looks up a glyph and an advance for each character, has BreakLines split the
 * characters into lines through PushLine, and then places the lines from the top down. chars_,
 * infos_ and advances_ run in parallel, one entry per character, and a line is only an index range
 * into them. All of this state is rebuilt on every call, so the results describe the latest one.
 */
#include "platform/ui/TextGenerator.h"

#include <algorithm>

#include "platform/ui/FontLibrary.h"

namespace sp {

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);
constexpr float kItalicSlant = 0.2f;  // horizontal shift per unit of height above the baseline

bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool In(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }

// Characters that never start a line (closing punctuation, small kana, the long-vowel mark)
// and those that never end one (opening brackets).
constexpr std::u32string_view kNoStart =
    U"、。，．・：；？！ー」』）】〉》〕｝］〙〗ゃゅょっぁぃぅぇぉゎァィゥェォャュョッヮヵヶ々〜…‥"
    U",.!?;:)]}%'\"";
constexpr std::u32string_view kNoEnd = U"「『（【〈《〔｛［〘〖“‘([{";

// Whether a line may break between two non-blank characters: CJK text breaks anywhere except
// next to the punctuation above; other scripts only at blanks.
bool CanBreakBetween(char32_t before, char32_t after) {
  // One CJK side is enough, so a line may break between a Latin word and an ideograph.
  if (!IsCjk(before) && !IsCjk(after)) return false;
  return !In(after, kNoStart) && !In(before, kNoEnd);
}

}  // namespace

void TextGenerator::PushLine(size_t begin, size_t next, float baseSize) {
  // `next` is where the following line starts: the characters in between may end in blanks
  // (not counted in the width, so alignment ignores them) or a line break.
  size_t end = next;
  while (end > begin && (IsBlank(chars_[end - 1].codePoint) || chars_[end - 1].codePoint == '\n')) --end;
  Line line{begin, end, 0, 0, 0};
  for (size_t i = begin; i < end; ++i) line.width += advances_[i];
  // The tallest character sets the line's height. The scan runs to next and not to end, so a line
  // holding nothing but a line break still gets a height from that character.
  float size = 0;
  for (size_t i = begin; i < next; ++i) size = std::max(size, chars_[i].size);
  if (next == begin) size = baseSize;  // an empty last line
  line.ascent = size * ascentPerEm_;
  line.height = size * lineHeightPerEm_;
  lines_.push_back(line);
}

void TextGenerator::BreakLines(float maxWidth, bool wrap, float baseSize) {
  size_t n = chars_.size();
  size_t lineStart = 0, breakAt = kNone;
  float x = 0;
  for (size_t i = 0; i < n; ++i) {
    char32_t cp = chars_[i].codePoint;
    if (cp == '\n') {
      PushLine(lineStart, i + 1, baseSize);
      lineStart = i + 1;
      breakAt = kNone;
      x = 0;
      continue;
    }
    bool blank = IsBlank(cp);
    if (i > lineStart && !blank && CanBreakBetween(chars_[i - 1].codePoint, cp)) breakAt = i;
    // Blanks hang past the edge; anything else that does not fit starts a new line at the last
    // break opportunity, or here when a single word is wider than the whole line.
    if (wrap && !blank && i > lineStart && x + advances_[i] > maxWidth + 1e-3f) {
      const bool canBreak = breakAt != kNone && breakAt > lineStart;
      if (!canBreak) brokeWord_ = true;
      size_t at = canBreak ? breakAt : i;
      PushLine(lineStart, at, baseSize);
      lineStart = at;
      x = 0;
      // The characters between the break and i move to the new line, so their advances count
      // towards it.
      for (size_t k = lineStart; k < i; ++k) x += advances_[k];
      breakAt = kNone;
    }
    if (blank) breakAt = i + 1;
    x += advances_[i];
  }
  // Runs for empty text and after a final line break too, so there is always at least one line.
  PushLine(lineStart, n, baseSize);
}

void TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings,
                             std::vector<UIVertex>& vertices) {
  chars_.clear();
  advances_.clear();
  infos_.clear();
  lines_.clear();
  placed_.clear();
  lineCount_ = 0;
  preferredWidth_ = preferredHeight_ = 0;
  brokeWord_ = false;

  FontLibrary& fonts = FontLibrary::Instance();
  ParseRichText(text, settings.richText, TextStyle{settings.color, settings.fontSize, settings.bold}, chars_);
  FontLibrary::LineMetrics metrics = fonts.lineMetrics(settings.bold);
  ascentPerEm_ = metrics.ascent;
  lineHeightPerEm_ = metrics.lineHeight() * settings.lineSpacing;
  float pixelScale = settings.pixelScale > 0 ? settings.pixelScale : 1;

  float hardLineWidth = 0;
  for (const StyledChar& c : chars_) {
    const GlyphInfo* info = nullptr;
    float advance = 0;
    // Control characters and size 0 get no glyph and no advance, but are still pushed below to
    // keep the arrays parallel.
    if (c.codePoint >= 0x20 && c.size > 0) {
      char32_t cp = c.codePoint == '\t' || c.codePoint == 0xA0 ? U' ' : c.codePoint;
      // The pointer is kept until the quads are built, so a glyph must stay at its address while
      // later ones are looked up.
      info = &fonts.Glyph(cp, c.bold, FontLibrary::BucketFor(c.size * pixelScale));
      advance = info->advance * c.size * (c.codePoint == '\t' ? 4 : 1);
    }
    infos_.push_back(info);
    advances_.push_back(advance);
    // The sum restarts at each line break, and the widest run wins. Unlike Line::width, it
    // includes trailing blanks.
    hardLineWidth = c.codePoint == '\n' ? 0 : hardLineWidth + advance;
    preferredWidth_ = std::max(preferredWidth_, hardLineWidth);
  }

  // A first pass without wrapping gives the preferred height. Its lines are also the final ones
  // unless wrapping is on.
  BreakLines(0, false, settings.fontSize);
  for (const Line& l : lines_) preferredHeight_ += l.height;
  const Rect& r = settings.rect;
  if (settings.horizontalOverflow == HorizontalWrapMode::Wrap) {
    lines_.clear();
    BreakLines(r.width, true, settings.fontSize);
  }

  size_t kept = lines_.size();
  if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
    float used = 0;
    kept = 0;
    // Only whole lines are kept: with lines of 48 in a height of 100, two fit (96) and the third
    // is dropped with all after it.
    while (kept < lines_.size() && used + lines_[kept].height <= r.height + 1e-3f)
      used += lines_[kept++].height;
  }
  lineCount_ = static_cast<int>(kept);
  float blockHeight = 0;
  for (size_t i = 0; i < kept; ++i) blockHeight += lines_[i].height;
  // A word split in the middle, a dropped line or too much height each means no fit. The loop
  // below adds the width test, which matters when lines are not wrapped.
  fits_ = !brokeWord_ && kept == lines_.size() && blockHeight <= r.height + 1e-3f;
  for (size_t i = 0; i < kept && fits_; ++i) fits_ = lines_[i].width <= r.width + 1e-3f;

  float hFrac = HorizontalFraction(settings.alignment), vFrac = VerticalFraction(settings.alignment);
  // y grows upwards. A block of 48 centred in a height of 100 starts at 100 - 52 * 0.5 = 74; a
  // block taller than the rectangle makes the slack negative and sticks out equally at both ends.
  float top = r.y + r.height - (r.height - blockHeight) * vFrac;
  constexpr float kInvPage = 1.0f / GlyphAtlas::kPageSize;
  for (size_t li = 0; li < kept; ++li) {
    const Line& line = lines_[li];
    float baseline = top - line.ascent;
    float pen = r.x + (r.width - line.width) * hFrac;
    for (size_t i = line.begin; i < line.end; ++i) {
      const GlyphInfo* g = infos_[i];
      // A glyph without pixels, such as a space, adds no quad but still moves the pen.
      if (g && g->slot.width > 0) {
        const StyledChar& c = chars_[i];
        float k = c.size / static_cast<float>(g->bucket);  // local units per bitmap pixel
        float x0 = pen + g->left * k, x1 = x0 + g->slot.width * k;
        float y1 = baseline + g->top * k, y0 = y1 - g->slot.height * k;
        float slantTop = 0, slantBottom = 0;
        if (c.italic) {
          // The shift is measured from the baseline, so parts below it lean left and the glyph
          // keeps its place on the line. The rectangle in placed_ leaves the slant out.
          slantTop = (y1 - baseline) * kItalicSlant;
          slantBottom = (y0 - baseline) * kItalicSlant;
        }
        float u0 = g->slot.x * kInvPage, u1 = (g->slot.x + g->slot.width) * kInvPage;
        float v0 = g->slot.y * kInvPage, v1 = (g->slot.y + g->slot.height) * kInvPage;
        int page = g->slot.page;
        UIVertex tl{{x0 + slantTop, y1, 0}, c.color, {u0, v0}, page};
        UIVertex tr{{x1 + slantTop, y1, 0}, c.color, {u1, v0}, page};
        UIVertex br{{x1 + slantBottom, y0, 0}, c.color, {u1, v1}, page};
        UIVertex bl{{x0 + slantBottom, y0, 0}, c.color, {u0, v1}, page};
        // Two triangles that share the diagonal from top left to bottom right. They are added
        // after whatever the list already holds, which Text::BestFitSize relies on when it cuts
        // its trial layouts off again.
        vertices.insert(vertices.end(), {tl, tr, br, br, bl, tl});
        placed_.push_back(
            {c.codePoint, g->face, g->glyphIndex, static_cast<int>(li), Rect{x0, y0, x1 - x0, y1 - y0}});
      }
      pen += advances_[i];
    }
    top -= line.height;
  }
}

}  // namespace sp
