#pragma once
// Glyphs of every font and pixel size packed into shared atlas pages, so that all text drawn from
// one page goes out in one batch with the quads around it (no texture per string). Small drawn
// textures (icons, badges, panels, sprites) are copied into the same pages when first drawn (see
// Place), so a shelf tile's panel, icon, badge and label need no texture change between them.
//
// A line of text is placed exactly as the font library lays a rendered line out (its box, each
// glyph's pixel position and kerning), so drawing a line glyph by glyph gives the pixels the
// whole-line image would. With a GPU the pages live on it alone (no CPU copy); without one they
// start small and grow. When the last page is full every glyph is dropped and packing starts
// again (the lines in use are rebuilt as they are next drawn).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/rect.h"
#include "engine/render/texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Font;

class GlyphAtlas {
 public:
  static constexpr int kPageWidth = 1024;
  static constexpr int kFirstPageHeight = 256;
  static constexpr int kMaxPageHeight = 1024;
  static constexpr int kMaxPages = 4;

  // One glyph of a line: where its pixels sit in a page and in the line's box.
  struct Placed {
    int page = 0;
    Rect uv;   // 0..1, v up, as the page is now (a page that grows is placed again)
    Rect box;  // pixels inside the line's box, from its bottom-left
  };
  // A line: the size of its whole-line image and its glyphs (spaces have none).
  struct Line {
    int width = 0;
    int height = 0;
    std::vector<Placed> glyphs;
  };

  // The atlas every painter shares.
  static GlyphAtlas& Shared();

  // The glyphs of one line of text at a pixel size; null when the font cannot draw it. The
  // result stays valid until the next call.
  const Line* LineFor(std::string_view text, const Font& font, int pixelSize);

  // Small drawn textures share the pages too, so a tile's panel, icon, badge and label go out in
  // one batch. A texture's copy is made on first use (and again when its pixels change, a few
  // times at most) with its edge pixels repeated around it, so filtering at its rim reads what
  // its own texture would. False when the texture does not qualify (large, repeating, point
  // sampled, a render texture, or changing all the time): draw it from its own texture then.
  // `where` is the texture's area in the page, pixels from the page's bottom-left.
  bool Place(const Texture& texture, int& page, Rect& where);
  static constexpr int kMaxPlacedSide = 256;

  const Texture* page(int i) const {
    return i >= 0 && i < static_cast<int>(pages_.size()) ? pages_[static_cast<std::size_t>(i)].texture.get() : nullptr;
  }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  std::size_t glyphCount() const { return glyphs_.size(); }
  // Glyph images made since the start (each glyph of a size is made once until a reset).
  long glyphsMade() const { return glyphsMade_; }
  // Times every page was full and packing began again.
  long resets() const { return resets_; }
  // Lines not asked for since `frame` go (called by the painter now and then).
  void ForgetLinesBefore(long frame);
  void SetFrame(long frame) { frame_ = frame; }
  // Empties the atlas (tests).
  void Clear();

 private:
  struct Glyph {
    int page = -1;
    int x = 0, y = 0, w = 0, h = 0;  // page pixels, rows from the top; w == 0: no ink
    int left = 0;                    // ink box from the pen position, pixels right
    int top = 0;                     // ink box top from the line's first row without overhang
    int advance26 = 0;               // advance in 1/64 pixels
    int minx = 0, maxy = 0;          // the font's metrics for the glyph
  };
  struct Shelf {
    int y = 0, height = 0, x = 0;  // rows from the page's top
  };
  struct Page {
    TexturePtr texture;
    std::vector<Shelf> shelves;  // open rows of things of about one height
    int nextY = 0;               // where the next shelf starts
  };
  struct CachedLine {
    Line line;
    std::uint64_t epoch = 0;  // built with the pages as they were then
    long lastUsed = 0;
  };

  const Glyph* GlyphFor(const Font& font, int pixelSize, std::uint32_t codepoint, bool& full);
  int SpaceAdvance(const Font& font, int pixelSize, TTF_Font* f);
  bool Pack(int w, int h, int& page, int& x, int& y);
  bool Build(std::string_view text, const Font& font, int pixelSize, Line& out, bool& full);
  void Reset();
  // Empties the atlas when the GPU context it filled pages on has gone or a new one came.
  void FollowDevice();

  std::vector<Page> pages_;
  std::unordered_map<std::string, Glyph> glyphs_;
  std::unordered_map<std::string, CachedLine> lines_;
  std::unordered_map<std::string, int> spaceAdvance_;
  std::uint64_t epoch_ = 1;  // bumped when pages grow or are reset
  std::uint64_t resetEpoch_ = 1;  // bumped when pages are emptied (placed textures go too)
  long frame_ = 0;
  long glyphsMade_ = 0;
  long resets_ = 0;
  std::uint64_t deviceGeneration_ = 0;  // the context the pages are on; 0: none, pages on the CPU
};

}  // namespace engine
