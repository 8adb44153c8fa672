#include "engine/render/glyph_atlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/render/font.h"
#include "engine/render/gpu.h"

namespace engine {

namespace {

constexpr int kPad = 1;  // clear pixels around each glyph, so filtering never reaches a neighbour

template <typename T>
void AppendBytes(std::string& key, const T& v) {
  key.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Writes the font-and-size part of a cache key into key, reusing its room.
void SizeKey(std::string& key, const Font& font, int px) {
  key.assign(font.path());
  key.push_back('\x1f');
  AppendBytes(key, px);
}

// Decodes the UTF-8 character at s[i]; i moves past it. Bad bytes read as U+FFFD.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i) {
  auto c = static_cast<unsigned char>(s[i]);
  int n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + static_cast<std::size_t>(n) > s.size()) {
    ++i;
    return 0xFFFD;
  }
  std::uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1Fu) : n == 3 ? (c & 0x0Fu) : (c & 0x07u);
  for (int k = 1; k < n; ++k) {
    auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3Fu);
  }
  i += static_cast<std::size_t>(n);
  return cp;
}

int TextWidth(TTF_Font* f, const std::string& s) {
  int w = 0, h = 0;
  if (s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

}  // namespace

GlyphAtlas& GlyphAtlas::Shared() {
  static GlyphAtlas atlas;
  return atlas;
}

void GlyphAtlas::Clear() {
  pages_.clear();
  ++resetEpoch_;
  glyphs_.clear();
  lines_.clear();
  spaceAdvance_.clear();
  ++epoch_;
}

void GlyphAtlas::FollowDevice() {
  // Pages kept on the GPU alone are lost with its context; without one they keep their pixels.
  const gpu::Device* device = gpu::Current();
  const std::uint64_t now = device && device->ready() ? device->generation() : 0;
  if (now == deviceGeneration_) return;
  if (!pages_.empty()) Clear();
  deviceGeneration_ = now;
}

bool GlyphAtlas::Place(const Texture& t, int& page, Rect& where) {
  const int w = t.width(), h = t.height();
  if (w <= 0 || h <= 0 || w > kMaxPlacedSide || h > kMaxPlacedSide || t.renderTexture() || t.wrapMode != WrapMode::Clamp ||
      t.filterMode != FilterMode::Bilinear || t.atlasCopies_ > 3 || t.pixels().size() != static_cast<std::size_t>(w) * h * 4)
    return false;
  FollowDevice();
  if (t.atlasEpoch_ != resetEpoch_ || t.atlasVersion_ != t.version_) {
    int ax = 0, ay = 0, pg = 0;
    if (!Pack(w + 2, h + 2, pg, ax, ay)) {
      Reset();
      if (!Pack(w + 2, h + 2, pg, ax, ay)) return false;
    }
    ++t.atlasCopies_;
    // The texture with a one-pixel rim of its own edge pixels.
    const int bw = w + 2;
    std::vector<std::uint8_t> block(static_cast<std::size_t>(bw) * static_cast<std::size_t>(h + 2) * 4);
    const std::uint8_t* in = t.pixels().data();
    for (int row = -1; row <= h; ++row) {
      int from = std::clamp(row, 0, h - 1);
      std::uint8_t* d = block.data() + static_cast<std::size_t>(row + 1) * static_cast<std::size_t>(bw) * 4;
      const std::uint8_t* srow = in + static_cast<std::size_t>(from) * static_cast<std::size_t>(w) * 4;
      std::memcpy(d, srow, 4);
      std::memcpy(d + 4, srow, static_cast<std::size_t>(w) * 4);
      std::memcpy(d + static_cast<std::size_t>(w + 1) * 4, srow + static_cast<std::size_t>(w - 1) * 4, 4);
    }
    pages_[static_cast<std::size_t>(pg)].texture->WriteBlock(ax, ay, bw, h + 2, std::move(block));
    t.atlasEpoch_ = resetEpoch_;
    t.atlasVersion_ = t.version_;
    t.atlasPage_ = pg;
    t.atlasX_ = ax + 1;
    t.atlasRow_ = ay + 1;
  }
  page = t.atlasPage_;
  const float ph = static_cast<float>(pages_[static_cast<std::size_t>(page)].texture->height());
  where = Rect(static_cast<float>(t.atlasX_), ph - static_cast<float>(t.atlasRow_ + h), static_cast<float>(w), static_cast<float>(h));
  return true;
}

void GlyphAtlas::Reset() {
  ++resets_;
  ++resetEpoch_;
  glyphs_.clear();
  lines_.clear();
  for (auto& p : pages_) {
    p.shelves.clear();
    p.nextY = 0;
    if (p.texture->onDevice()) {
      // Every block placed from now on is written whole, pads included: no need to clear.
      p.texture->DropBlocks();
    } else {
      std::fill(p.texture->MutablePixels().begin(), p.texture->MutablePixels().end(), std::uint8_t{0});
      p.texture->Apply();
    }
  }
  // Only the first page is kept; the others come back as they are needed.
  if (pages_.size() > 1) pages_.resize(1);
  ++epoch_;
}

void GlyphAtlas::ForgetLinesBefore(long frame) {
  for (auto it = lines_.begin(); it != lines_.end();) it = it->second.lastUsed < frame ? lines_.erase(it) : std::next(it);
}

bool GlyphAtlas::Pack(int w, int h, int& page, int& x, int& y) {
  if (w > kPageWidth || h > kMaxPageHeight) return false;
  auto fits = [&](Page& p) {
    // The shelf of the nearest height that has room; each height class gets its own.
    Shelf* best = nullptr;
    for (Shelf& s : p.shelves) {
      if (s.height >= h && s.height <= 2 * h + 2 && s.x + w <= kPageWidth && (!best || s.height < best->height)) best = &s;
    }
    if (!best) {
      if (p.nextY + h > kMaxPageHeight) return false;
      // A shelf is a little taller than its first glyph, so later ones of nearly its height fit;
      // the page must hold the whole shelf, not just that first glyph.
      const int shelfHeight = std::min(h + h / 8, kMaxPageHeight - p.nextY);
      Texture& t = *p.texture;
      if (p.nextY + shelfHeight > t.height()) {
        // Grows downwards: what is packed keeps its rows.
        int grown = t.height();
        while (grown < p.nextY + shelfHeight) grown *= 2;
        std::vector<std::uint8_t> old = std::move(t.MutablePixels());
        int oldHeight = t.height();
        t.Resize(kPageWidth, std::min(grown, kMaxPageHeight));
        std::memcpy(t.MutablePixels().data(), old.data(), std::min(old.size(), static_cast<std::size_t>(oldHeight) * kPageWidth * 4));
        t.Apply();
        ++epoch_;
      }
      p.shelves.push_back({p.nextY, shelfHeight, 0});
      p.nextY += p.shelves.back().height;
      best = &p.shelves.back();
    }
    x = best->x;
    y = best->y;
    best->x += w;
    return true;
  };
  // Things go in the last page; earlier ones are full.
  if (!pages_.empty() && fits(pages_.back())) {
    page = static_cast<int>(pages_.size()) - 1;
    return true;
  }
  if (static_cast<int>(pages_.size()) >= kMaxPages) return false;
  Page p;
  // With a GPU the pages live there alone, whole from the start; without one they keep their
  // pixels on the CPU and grow as they fill.
  p.texture = deviceGeneration_ != 0 ? Texture::CreateOnDevice(kPageWidth, kMaxPageHeight)
                                     : Texture::Create(kPageWidth, kFirstPageHeight);
  p.texture->name = "glyph atlas";
  pages_.push_back(std::move(p));
  ++epoch_;
  if (!fits(pages_.back())) return false;
  page = static_cast<int>(pages_.size()) - 1;
  return true;
}

int GlyphAtlas::SpaceAdvance(const Font& font, int px, TTF_Font* f) {
  thread_local std::string key;
  SizeKey(key, font, px);
  auto it = spaceAdvance_.find(key);
  if (it == spaceAdvance_.end()) it = spaceAdvance_.emplace(key, TextWidth(f, std::string(64, ' '))).first;
  return it->second;
}

const GlyphAtlas::Glyph* GlyphAtlas::GlyphFor(const Font& font, int px, std::uint32_t cp, bool& full) {
  thread_local std::string key;
  SizeKey(key, font, px);
  AppendBytes(key, cp);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return &it->second;
  TTF_Font* f = font.AtSize(static_cast<float>(px));
  if (!f) return nullptr;
  Glyph g;
  int maxx = 0, miny = 0, advance = 0;
  if (TTF_GlyphMetrics32(f, cp, &g.minx, &maxx, &miny, &g.maxy, &advance) != 0) return nullptr;
  // The advance to 1/64 pixel: 64 in a row, then a space, whose advance is known the same way.
  const int space26 = SpaceAdvance(font, px, f);
  if (cp == ' ') {
    g.advance26 = space26;
  } else {
    std::string one;  // the codepoint in UTF-8 again
    if (cp < 0x80) {
      one.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      one.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      one.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      one.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      one.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      one.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      one.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      one.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      one.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      one.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    std::string row;
    row.reserve(one.size() * 64 + 1);
    for (int i = 0; i < 64; ++i) row += one;
    row.push_back(' ');
    g.advance26 = TextWidth(f, row) + std::min(0, g.minx) - space26 / 64;
  }
  // The glyph's image, cut to its ink.
  SDL_Surface* s = cp == ' ' ? nullptr : TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
  if (s) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (rgba) {
      SDL_LockSurface(rgba);
      const auto* px0 = static_cast<const std::uint8_t*>(rgba->pixels);
      int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
      for (int y = 0; y < rgba->h; ++y) {
        const std::uint8_t* row = px0 + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
          if (row[x * 4 + 3] == 0) continue;
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
          y0 = std::min(y0, y);
          y1 = std::max(y1, y);
        }
      }
      if (x1 >= x0) {
        int w = x1 - x0 + 1 + 2 * kPad, h = y1 - y0 + 1 + 2 * kPad;
        int page = 0, ax = 0, ay = 0;
        if (!Pack(w, h, page, ax, ay)) {
          SDL_UnlockSurface(rgba);
          SDL_FreeSurface(rgba);
          full = true;
          return nullptr;
        }
        // The ink with its clear pad around it, written whole.
        std::vector<std::uint8_t> block(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
        for (int y = y0; y <= y1; ++y) {
          const std::uint8_t* row = px0 + static_cast<std::ptrdiff_t>(y) * rgba->pitch + x0 * 4;
          std::memcpy(block.data() + (static_cast<std::size_t>(kPad + y - y0) * static_cast<std::size_t>(w) + kPad) * 4, row,
                      static_cast<std::size_t>(x1 - x0 + 1) * 4);
        }
        pages_[static_cast<std::size_t>(page)].texture->WriteBlock(ax, ay, w, h, std::move(block));
        g.page = page;
        g.x = ax;
        g.y = ay;
        g.w = w;
        g.h = h;
        // The surface's pen origin is right of any ink left of it; its rows start above any
        // ink higher than the ascent.
        int xstart = g.minx < 0 ? -g.minx : 0;
        int ystart = std::max(0, g.maxy - TTF_FontAscent(f));
        g.left = x0 - kPad - xstart;
        g.top = y0 - kPad - ystart;
      }
      SDL_UnlockSurface(rgba);
      SDL_FreeSurface(rgba);
    }
  }
  ++glyphsMade_;
  return &glyphs_.emplace(key, g).first->second;
}

bool GlyphAtlas::Build(std::string_view text, const Font& font, int px, Line& out, bool& full) {
  out.glyphs.clear();
  TTF_Font* f = font.AtSize(static_cast<float>(px));
  if (!f || text.empty()) return false;
  std::string whole(text);
  int lineW = 0, lineH = 0;
  if (TTF_SizeUTF8(f, whole.c_str(), &lineW, &lineH) != 0 || lineW <= 0) return false;
  out.width = lineW;
  out.height = lineH;
  const int ascent = TTF_FontAscent(f);
  const int space26 = SpaceAdvance(font, px, f);

  struct At {
    const Glyph* glyph;
    int x;  // pen position, whole pixels
  };
  thread_local std::vector<At> placed;
  placed.clear();
  // The pen moves by each glyph's advance plus kerning, in 1/64 pixels. Kerning is read back
  // from the width of each prefix followed by a space: that width pins the pen to one pixel,
  // and the advance alone is kept whenever it lands inside.
  long pen = 0, previous = 0;
  int minx = 0, maxTop = ascent;
  std::size_t i = 0;
  std::string prefix;
  bool first = true;
  while (i < text.size()) {
    std::uint32_t cp = NextCodepoint(text, i);
    if (cp == 0xFEFF || cp == 0xFFFE) continue;
    const Glyph* g = GlyphFor(font, px, cp, full);
    if (!g) return false;
    long candidate = first ? 0 : pen + previous;
    if (!first) {
      prefix.assign(text.substr(0, i));
      prefix.push_back(' ');
      int w = TextWidth(f, prefix);
      int m = std::min(minx, static_cast<int>(candidate >> 6) + g->minx);
      long lo = static_cast<long>(w + m) * 64 - g->advance26 - space26;
      if (candidate < lo) candidate = lo;
      else if (candidate >= lo + 64) candidate = lo + 63;
    }
    first = false;
    pen = candidate;
    previous = g->advance26;
    int x = static_cast<int>(pen >> 6);
    minx = std::min(minx, x + g->minx);
    maxTop = std::max(maxTop, g->maxy);
    placed.push_back({g, x});
  }
  // The line's box: left of the leftmost ink (or the pen's start), rows from above the highest.
  const int xstart = -minx, ystart = maxTop - ascent;
  for (const At& a : placed) {
    const Glyph& g = *a.glyph;
    if (g.w == 0) continue;
    const Texture& t = *pages_[static_cast<std::size_t>(g.page)].texture;
    float tw = static_cast<float>(t.width()), th = static_cast<float>(t.height());
    Placed p;
    p.page = g.page;
    p.uv = Rect(static_cast<float>(g.x) / tw, 1.0f - static_cast<float>(g.y + g.h) / th, static_cast<float>(g.w) / tw,
                static_cast<float>(g.h) / th);
    float left = static_cast<float>(xstart + a.x + g.left);
    float top = static_cast<float>(ystart + g.top);  // rows from the box's top
    p.box = Rect(left, static_cast<float>(lineH) - top - static_cast<float>(g.h), static_cast<float>(g.w), static_cast<float>(g.h));
    out.glyphs.push_back(p);
  }
  return true;
}

const GlyphAtlas::Line* GlyphAtlas::LineFor(std::string_view text, const Font& font, int px) {
  if (text.empty() || !font.valid()) return nullptr;
  FollowDevice();
  thread_local std::string key;
  SizeKey(key, font, px);
  key.append(text);
  auto it = lines_.find(key);
  if (it != lines_.end() && it->second.epoch == epoch_) {
    it->second.lastUsed = frame_;
    return &it->second.line;
  }
  Line line;
  bool full = false;
  bool ok = Build(text, font, px, line, full);
  if (!ok && full) {
    // Every page is full: start again with this line.
    Reset();
    full = false;
    ok = Build(text, font, px, line, full);
  }
  if (!ok) return nullptr;
  // Building may have grown a page, which moves the uv of lines placed before.
  if (it == lines_.end()) it = lines_.find(key);
  if (it == lines_.end()) it = lines_.emplace(key, CachedLine{}).first;
  it->second.line = std::move(line);
  it->second.lastUsed = frame_;
  it->second.epoch = epoch_;
  return &it->second.line;
}

}  // namespace engine
