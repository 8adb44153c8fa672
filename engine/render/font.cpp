/*
 * Finds font files through fontconfig, opens them with SDL_ttf and breaks text into lines placed
 * in a box. A Font loads its whole file on construction and opens a face for a pixel size when a
 * measurement first needs it, then keeps it. LayoutText settles the size with FitTextSize, splits
 * the text at newlines, wraps each paragraph by measured width and then aligns the lines.
 * FitTextSize in turn runs LayoutText on trial sizes with best fit switched off, which ends the
 * mutual recursion.
 */
#include "engine/render/font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace engine {

namespace {
constexpr const char* kDefaultFamily = "DejaVu Sans";

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters: std::tolower is undefined for negative values, which bytes above 0x7F can be
  // as plain char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool EnsureTtf() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() != 0) {
    Log::Error("SDL_ttf could not start: ", TTF_GetError());
    return false;
  }
  return true;
}

// Length in bytes of the UTF-8 sequence starting at s[i].
std::size_t CharLength(std::string_view s, std::size_t i) {
  // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation byte counts
  // as one, so a caller stepping by the result moves on even in malformed text, and the minimum
  // stops a cut-off sequence from running past the end.
  auto c = static_cast<unsigned char>(s[i]);
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  return std::min(n, s.size() - i);
}
}  // namespace

// A file that cannot be opened leaves bytes_ empty; AtSize then returns null and the metrics use
// their fallbacks.
Font::Font(std::string path) : path_(std::move(path)) {
  std::ifstream in(path_, std::ios::binary);
  if (in) bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Font::~Font() {
  // Once SDL_ttf has shut down, its faces can no longer be closed, as the library they rely on is
  // gone.
  if (TTF_WasInit()) {
    for (auto& [size, f] : sizes_) TTF_CloseFont(f);
  }
}

Font::Face Font::FindFace(std::string_view family, bool bold) {
  Face face;
  if (!FcInit()) return face;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return face;
  const std::string name(family);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // Fontconfig expects both substitution steps before a match: the first applies the configured
  // rules, the second fills in what the pattern leaves open.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return face;
  FcChar8* file = nullptr;
  FcChar8* matchedFamily = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
    // The strings belong to `match`, so they are copied before the pattern is destroyed.
    face.path = reinterpret_cast<const char*>(file);
    if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch && matchedFamily) {
      face.family = reinterpret_cast<const char*>(matchedFamily);
    }
  }
  FcPatternDestroy(match);
  // Fontconfig answers with whatever it has: only a readable file counts.
  std::ifstream probe(face.path, std::ios::binary);
  if (face.path.empty() || !probe) return {};
  return face;
}

FontPtr Font::System(std::string_view family, bool bold) {
  const Face face = FindFace(family, bold);
  if (face.path.empty()) return nullptr;
  // Fontconfig offers its nearest font when the family is not installed. Comparing names, ignoring
  // case, turns such a substitute into null, so the caller can try something else.
  if (Lower(face.family) != Lower(family)) return nullptr;
  auto f = std::make_shared<Font>(face.path);
  return f->valid() ? f : nullptr;
}

namespace {
// The interface face: the family asked for, else the nearest face fontconfig offers (said once).
FontPtr InterfaceFace(bool bold) {
  // Every path returns a Font, not null. With no usable file it measures text as zero wide and
  // estimates line metrics from the size, so layout still runs.
  const Font::Face face = Font::FindFace(kDefaultFamily, bold);
  if (face.path.empty()) {
    Log::Error("No font found for ", kDefaultFamily, bold ? " Bold" : "", " (install fonts-dejavu-core)");
    return std::make_shared<Font>(std::string());
  }
  if (Lower(face.family) != Lower(kDefaultFamily)) {
    Log::Warning(kDefaultFamily, " is not installed; text uses ", face.family, " (", face.path, ")");
  }
  auto f = std::make_shared<Font>(face.path);
  if (!f->valid()) Log::Error("The font could not be read: ", face.path);
  return f;
}
}  // namespace

FontPtr Font::Default() {
  // The search runs on the first call only; later calls share this font, even if it turned out
  // unreadable.
  static FontPtr font = InterfaceFace(false);
  return font;
}

FontPtr Font::Bold() {
  static FontPtr font = InterfaceFace(true);
  return font;
}

FontPtr Font::Load(const std::string& path) {
  auto f = std::make_shared<Font>(path);
  if (!f->valid()) {
    Log::Error("Font could not be read: ", path);
    return nullptr;
  }
  return f;
}

// Rounds to the nearest whole pixel and never below 1: 12.5 gives 13 and 0.2 gives 1.
int Font::PixelSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

// Sizes that round alike share a face: 11.6 and 12.4 both use the one at 12 px. The Font owns the
// returned pointer and closes it on destruction, so callers must not. A failed opening is not
// remembered, so the next call tries again.
TTF_Font* Font::AtSize(float size) const {
  if (bytes_.empty()) return nullptr;
  int px = PixelSize(size);
  auto it = sizes_.find(px);
  if (it != sizes_.end()) return it->second;
  if (!EnsureTtf()) return nullptr;
  // SDL reads from bytes_ without copying, and the face goes on reading it later, so bytes_ must
  // not change while faces are open. The 1 passed to TTF_OpenFontRW hands `rw` over to SDL_ttf,
  // even on failure.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
  TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
  if (!f) {
    Log::Error("Font ", path_, " could not be opened at ", px, " px: ", TTF_GetError());
    return nullptr;
  }
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  sizes_.emplace(px, f);
  return f;
}

float Font::Width(std::string_view text, float size) const {
  if (text.empty()) return 0.0f;
  TTF_Font* f = AtSize(size);
  if (!f) return 0.0f;
  // SDL_ttf needs a terminated string, which a string_view does not promise. The buffer is kept
  // per thread so that repeated measuring can reuse its memory.
  thread_local std::string scratch;
  scratch.assign(text);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, scratch.c_str(), &w, &h) != 0) return 0.0f;
  return static_cast<float>(w);
}

float Font::LineHeight(float size) const {
  TTF_Font* f = AtSize(size);
  return f ? static_cast<float>(TTF_FontLineSkip(f)) : size * 1.2f;
}

float Font::Ascent(float size) const {
  TTF_Font* f = AtSize(size);
  return f ? static_cast<float>(TTF_FontAscent(f)) : size * 0.8f;
}

float Font::Descent(float size) const {
  TTF_Font* f = AtSize(size);
  // Descent is negative, below the baseline, and the fallback keeps that sign.
  return f ? static_cast<float>(TTF_FontDescent(f)) : -size * 0.2f;
}

// ---------------------------------------------------------------- layout

namespace {
// Greedy wrapping: words join the line while it fits. At 10 units a character and a limit of 50,
// "aa bbb cc" becomes three lines, as "aa bbb" and "bbb cc" both need 60. The negated comparison
// also catches NaN, so a limit that is not a positive finite number means one unwrapped line.
void BreakParagraph(std::string_view para, const Font& font, float size, float maxWidth, std::vector<TextLine>& out) {
  if (para.empty() || !(maxWidth > 0.0f) || !std::isfinite(maxWidth)) {
    out.push_back({std::string(para), 0.0f, font.Width(para, size)});
    return;
  }
  float full = font.Width(para, size);
  if (full <= maxWidth) {
    out.push_back({std::string(para), 0.0f, full});
    return;
  }
  std::string line;
  float lineWidth = 0.0f;
  std::size_t i = 0;
  auto flush = [&] {
    // Trailing spaces do not count.
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out.push_back({line, 0.0f, font.Width(line, size)});
    line.clear();
    lineWidth = 0.0f;
  };
  while (i < para.size()) {
    std::size_t j = para.find(' ', i);
    if (j == std::string_view::npos) j = para.size();
    // Two spaces in a row give an empty word, which keeps the extra space inside a line. At the
    // start of a line it adds nothing, so leading spaces vanish from wrapped paragraphs.
    std::string_view word = para.substr(i, j - i);
    std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
    float w = font.Width(candidate, size);
    // An empty line takes any word, however wide. That is what makes the retry after flush() move
    // forward instead of looping.
    if (w <= maxWidth || line.empty()) {
      if (w > maxWidth) {
        // A word wider than the line: break it between characters.
        std::string piece;
        for (std::size_t k = 0; k < word.size();) {
          std::size_t n = CharLength(word, k);
          std::string next = piece + std::string(word.substr(k, n));
          // A piece holds at least one character, even one wider than the limit, so the splitting
          // ends. At 10 units each and a limit of 35, "abcdefgh" gives "abc" and "def", and "gh"
          // stays open for the next word to join.
          if (!piece.empty() && font.Width(next, size) > maxWidth) {
            line = piece;
            flush();
            piece = std::string(word.substr(k, n));
          } else {
            piece = next;
          }
          k += n;
        }
        line = piece;
        lineWidth = font.Width(line, size);
      } else {
        line = candidate;
        lineWidth = w;
      }
    } else {
      flush();
      continue;  // the word starts the next line
    }
    i = j + 1;
  }
  if (!line.empty()) flush();
  (void)lineWidth;
}
}  // namespace

void LayoutText(std::string_view text, const Font& font, glm::vec2 boxSize, const TextOptions& options, TextLayout& out) {
  out.lines.clear();
  float size = FitTextSize(text, font, boxSize, options);
  out.size = size;
  out.lineHeight = font.LineHeight(size) * options.lineSpacing;
  out.ascent = font.Ascent(size);
  float maxWidth = options.wrap && boxSize.x > 0.0f ? boxSize.x : 0.0f;
  std::size_t start = 0;
  // The <= gives empty text one empty line, and text ending in a newline an empty last line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view para = text.substr(start, end - start);
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    BreakParagraph(para, font, size, maxWidth, out.lines);
    start = end + 1;
  }
  float widest = 0.0f;
  for (const auto& l : out.lines) widest = std::max(widest, l.width);
  float blockHeight = out.lineHeight * static_cast<float>(out.lines.size());
  out.extent = {widest, blockHeight};
  // The alignment value is read as a 3x3 grid, row by row: 5 is column 2 and row 1, so right and
  // middle.
  int col = static_cast<int>(options.alignment) % 3;
  int row = static_cast<int>(options.alignment) / 3;
  for (auto& l : out.lines) {
    l.x = col == 0 ? 0.0f : col == 1 ? (boxSize.x - l.width) * 0.5f : boxSize.x - l.width;
  }
  // The top edge of the block, measured up from the bottom of the box. For a box 100 high and a
  // block of 40 it is 100, 70 or 40.
  out.top = row == 0 ? boxSize.y : row == 1 ? (boxSize.y + blockHeight) * 0.5f : blockHeight;
}

glm::vec2 MeasureText(std::string_view text, const Font& font, float size, float maxWidth, float lineSpacing) {
  TextOptions o;
  o.size = size;
  o.alignment = TextAnchor::UpperLeft;
  o.wrap = maxWidth > 0.0f;
  o.lineSpacing = lineSpacing;
  TextLayout layout;
  LayoutText(text, font, {maxWidth, 0.0f}, o, layout);
  return layout.extent;
}

// Binary search for the largest whole pixel size that fits, taking it that smaller sizes fit too.
// From 10 to 20 with 13 the largest that fits, it tries 15, 12, 13 and 14 and returns 13.
float FitTextSize(std::string_view text, const Font& font, glm::vec2 boxSize, const TextOptions& options) {
  if (!options.bestFit) return options.size;
  int lo = Font::PixelSize(std::min(options.minSize, options.maxSize));
  int hi = Font::PixelSize(std::max(options.minSize, options.maxSize));
  auto fits = [&](int px) {
    TextOptions o = options;
    o.bestFit = false;
    o.size = static_cast<float>(px);
    TextLayout layout;
    LayoutText(text, font, boxSize, o, layout);
    return layout.extent.x <= boxSize.x + 0.5f && layout.extent.y <= boxSize.y + 0.5f;
  };
  // The smallest size is used even when the text overflows at it; from here on, `lo` is a size
  // known to fit.
  if (!fits(lo)) return static_cast<float>(lo);
  while (lo < hi) {
    // Rounding up is needed: with lo 13 and hi 14, rounding down would try 13 forever.
    int mid = (lo + hi + 1) / 2;
    if (fits(mid)) lo = mid;
    else hi = mid - 1;
  }
  return static_cast<float>(lo);
}

}  // namespace engine
