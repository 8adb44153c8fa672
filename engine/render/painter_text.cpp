// Text: whole-line textures, glyph lines and laid-out blocks, with the caches behind them.
#include "engine/render/painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

namespace engine {

namespace {

// ---- text textures and layouts, shared by every painter

struct TextEntry {
  // Null when rendering the line failed.
  TexturePtr texture;
  long lastUsed = 0;
};
struct LayoutEntry {
  TextLayout layout;
  long lastUsed = 0;
};
// Counts ended frames for all painters together; the lastUsed values are compared with it.
long g_frame = 0;
std::unordered_map<std::string, TextEntry>& TextCache() {
  static std::unordered_map<std::string, TextEntry> cache;
  return cache;
}
std::unordered_map<std::string, LayoutEntry>& LayoutCache() {
  static std::unordered_map<std::string, LayoutEntry> cache;
  return cache;
}

// Appends the raw bytes of v, so T must be a plain value without pointers or padding, or equal
// values could give different keys.
template <typename T>
void AppendBytes(std::string& key, const T& v) {
  key.append(reinterpret_cast<const char*>(&v), sizeof v);
}

}  // namespace

// Cancels one increment from EndFrame, so a frame drawn twice counts once.
void Painter::StepTextFrameBack() { --g_frame; }

void Painter::EndFrame() {
  // Must come before the sweep: the batch may still use textures that the sweep releases.
  Flush();
  ++g_frame;
  if (again_ || g_frame % 60 != 0) return;  // (the sweep ran when the frame first ended)
  // Text nobody drew for five seconds goes.
  auto& text = TextCache();
  // The sweep runs every 60th frame, so an entry goes 301 to 360 frames after its last use. One
  // last used at frame 100 survives the sweep at 360 (260 frames old) and goes at 420 (320).
  for (auto it = text.begin(); it != text.end();) it = g_frame - it->second.lastUsed > 300 ? text.erase(it) : std::next(it);
  GlyphAtlas::Shared().ForgetLinesBefore(g_frame - 300);
  auto& layouts = LayoutCache();
  for (auto it = layouts.begin(); it != layouts.end();)
    it = g_frame - it->second.lastUsed > 300 ? layouts.erase(it) : std::next(it);
}
// ---------------------------------------------------------------- text

const Texture* Painter::TextLineTexture(std::string_view text, const Font& font, float size) {
  if (!device_ || text.empty()) return nullptr;
  // Sizes that come to the same whole pixel size share one texture.
  int px = Font::PixelSize(size);
  // Kept between calls so that a cache hit doesn't need to allocate a new string.
  thread_local std::string key;
  key.assign(font.path());
  key.push_back('\x1f');
  AppendBytes(key, px);
  key.append(text);
  auto& cache = TextCache();
  auto it = cache.find(key);
  if (it != cache.end()) {
    it->second.lastUsed = g_frame;
    return it->second.texture.get();
  }
  TTF_Font* f = font.AtSize(static_cast<float>(px));
  TexturePtr tex;
  if (f) {
    // A string_view need not end in a zero byte, which SDL_ttf's C string needs.
    std::string line(text);
    // Rendered white, so the tint given at draw time sets the colour and one texture serves every
    // colour.
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (s) {
      // RGBA32 means the bytes R, G, B, A in memory order on any platform, whatever format SDL_ttf
      // returned.
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
      if (rgba) {
        std::vector<std::uint8_t> px4(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
          // SDL rows may be padded, so pitch can exceed w * 4; copying row by row packs the pixels
          // tightly.
          const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
          std::memcpy(px4.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) * 4, row,
                      static_cast<std::size_t>(rgba->w) * 4);
        }
        SDL_UnlockSurface(rgba);
        tex = Texture::FromPixels(rgba->w, rgba->h, std::move(px4));
        SDL_FreeSurface(rgba);
      }
    }
  }
  // A failure is stored too, as a null texture, so a line that can't be rendered isn't tried again
  // on each call.
  TextEntry& e = cache[key];
  e.texture = tex;
  e.lastUsed = g_frame;
  return tex.get();
}

const GlyphAtlas::Line* Painter::TextLineGlyphs(std::string_view text, const Font& font, float size) {
  if (!device_ || text.empty()) return nullptr;
  GlyphAtlas& atlas = GlyphAtlas::Shared();
  // The atlas has to know the current frame before the lookup, because EndFrame drops its lines by
  // this same count.
  atlas.SetFrame(g_frame);
  return atlas.LineFor(text, font, Font::PixelSize(size));
}

void Painter::DrawTextLine(const GlyphAtlas::Line& line, const glm::vec2 corners[4], Color color) {
  if (Skip() || line.width <= 0 || line.height <= 0) return;
  glm::vec2 origin = corners[0];
  const glm::mat3& m = transforms_.back();
  // True when the corners form an unrotated box of exactly the line's pixel size, within 0.01.
  bool upright = corners[0].y == corners[1].y && corners[0].x == corners[3].x &&
                 std::abs(corners[1].x - corners[0].x - static_cast<float>(line.width)) < 0.01f &&
                 std::abs(corners[3].y - corners[0].y - static_cast<float>(line.height)) < 0.01f;
  if (upright && m[0][0] == 1.0f && m[1][1] == 1.0f && m[0][1] == 0.0f && m[1][0] == 0.0f) {
    // Shown at its size: on whole pixels, each glyph pixel is one screen pixel (crisp, and
    // sampled without filtering).
    glm::vec2 d = ToDevice(origin);
    // Device y runs down, so the y correction has the opposite sign. For d = (10.3, 20.6) the
    // origin moves by (-0.3, -0.4), which lands on (10, 21).
    origin += glm::vec2(std::round(d.x) - d.x, d.y - std::round(d.y));
  }
  const glm::vec2 ax = (corners[1] - corners[0]) / static_cast<float>(line.width);
  const glm::vec2 ay = (corners[3] - corners[0]) / static_cast<float>(line.height);
  for (const GlyphAtlas::Placed& g : line.glyphs) {
    const Texture* page = GlyphAtlas::Shared().page(g.page);
    if (!page) continue;
    glm::vec2 lo = origin + ax * g.box.x + ay * g.box.y;
    glm::vec2 c[4] = {lo, lo + ax * g.box.width, lo + ax * g.box.width + ay * g.box.height, lo + ay * g.box.height};
    DrawTextureQuad(*page, c, g.uv, color);
  }
}

void Painter::DrawTextLayout(const TextLayout& layout, const Font& font, const Rect& rect, Color color) {
  if (Skip()) return;
  float scale = std::max(DeviceScale(), 1e-3f);
  // Glyphs are made at the size they have on screen, so scaled text stays sharp: size 40 at scale
  // 1.5 is rendered at 60, and the box is divided by 1.5 again.
  float renderSize = layout.size * scale;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const TextLine& line = layout.lines[i];
    // An empty line draws nothing but keeps its height, since positions come from i.
    if (line.text.empty()) continue;
    const GlyphAtlas::Line* glyphs = TextLineGlyphs(line.text, font, renderSize);
    if (!glyphs) continue;
    // The box has device pixels; drawn back in layout units.
    float w = static_cast<float>(glyphs->width) / scale, h = static_cast<float>(glyphs->height) / scale;
    float top = rect.y + layout.top - layout.lineHeight * static_cast<float>(i) - (layout.lineHeight - h) * 0.5f;
    float x = rect.x + line.x;
    glm::vec2 corners[4] = {{x, top - h}, {x + w, top - h}, {x + w, top}, {x, top}};
    DrawTextLine(*glyphs, corners, color);
  }
}

float Painter::DrawText(std::string_view text, const Font& font, const Rect& rect, Color color, const TextOptions& options) {
  thread_local std::string key;
  key.assign(font.path());
  key.push_back('\x1f');
  // The key holds the rectangle's size but not its position or the colour, so moving or recoloured
  // text reuses its layout. An option that affects LayoutText must be added here, or stale layouts
  // would be returned.
  AppendBytes(key, rect.width);
  AppendBytes(key, rect.height);
  AppendBytes(key, options.size);
  AppendBytes(key, options.alignment);
  AppendBytes(key, options.wrap);
  AppendBytes(key, options.bestFit);
  AppendBytes(key, options.minSize);
  AppendBytes(key, options.maxSize);
  AppendBytes(key, options.lineSpacing);
  key.append(text);
  auto& cache = LayoutCache();
  auto it = cache.find(key);
  if (it == cache.end()) {
    it = cache.emplace(key, LayoutEntry{}).first;
    LayoutText(text, font, rect.size(), options, it->second.layout);
  }
  it->second.lastUsed = g_frame;
  // Draws nothing without a device, but the layout is made either way, so the returned size is
  // still right.
  DrawTextLayout(it->second.layout, font, rect, color);
  return it->second.layout.size;
}

float Painter::DrawText(std::string_view text, const Font& font, float size, Color color, const Rect& rect,
                        TextAnchor alignment, bool wrap, float bestFitMin, float bestFitMax) {
  TextOptions o;
  o.size = size;
  o.alignment = alignment;
  o.wrap = wrap;
  // A positive bestFitMax turns best fit on, and size alone counts otherwise. Without a positive
  // minimum the lower limit is 1.
  if (bestFitMax > 0.0f) {
    o.bestFit = true;
    o.minSize = bestFitMin > 0.0f ? bestFitMin : 1.0f;
    o.maxSize = bestFitMax;
  }
  return DrawText(text, font, rect, color, o);
}

}  // namespace engine
