// Textures, sprites, tiles, free triangles and lines.
#include "engine/render/painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

namespace engine {

// ---------------------------------------------------------------- textures

namespace {

bool IsGlyphPage(const Texture& t) {
  // Compares addresses, so a texture with the same contents as an atlas page does not count; the
  // texture passed must be the page object itself.
  const GlyphAtlas& atlas = GlyphAtlas::Shared();
  for (int i = 0; i < atlas.pageCount(); ++i) {
    if (atlas.page(i) == &t) return true;
  }
  return false;
}

// A texture shown at its size: device corners (bottom-left, bottom-right, top-right, top-left of
// the picture) of an upright quad whose span of whole texels it shows within half a pixel. Each
// edge moves to its nearest whole pixel, which covers the same pixels as before, and when the
// quad is then exactly its texels' size it is kept that way: each pixel shows one texel, and
// sampling needs no filtering. False, with the corners untouched, for any other quad.
bool SnapToTexels(glm::vec2 d[4], const glm::vec2 uvs[4], float tw, float th) {
  constexpr float kSame = 1e-3f;
  // Positions have been through ToDevice, so level edges are compared with a small tolerance. A
  // quad turned by 45 or 90 degrees fails here, because its corners 0 and 1 no longer share a
  // height; one turned by 180 degrees passes, which is why the sizes below are taken as absolute
  // values.
  auto same = [](float a, float b) { return std::abs(a - b) <= kSame; };
  if (!same(d[0].y, d[1].y) || !same(d[1].x, d[2].x) || !same(d[2].y, d[3].y) || !same(d[3].x, d[0].x)) return false;
  if (uvs[0].y != uvs[1].y || uvs[1].x != uvs[2].x || uvs[2].y != uvs[3].y || uvs[3].x != uvs[0].x) return false;
  // The shown part must begin and end on texel borders. With a 64 texel wide texture, u from 0.25
  // to 0.75 gives 16 and 48 and passes; u starting at 0.26 gives 16.64 and fails, since its first
  // pixel would show a cut texel.
  auto whole = [](float v) { return std::abs(v - std::round(v)) < 0.01f; };
  const float u0 = uvs[0].x * tw, u1 = uvs[1].x * tw, v0 = uvs[0].y * th, v1 = uvs[3].y * th;
  if (!whole(u0) || !whole(u1) || !whole(v0) || !whole(v1)) return false;
  const float texelsX = std::round(std::abs(u1 - u0)), texelsY = std::round(std::abs(v1 - v0));
  if (texelsX < 1.0f || texelsY < 1.0f) return false;
  // Both edges are rounded on their own, so the rounded size must be checked again. For 32 texels,
  // edges at 10.3 and 42.3 become 10 and 42 and pass. Edges at 10.3 and 42.6 are within half a
  // pixel of the size, but round to 10 and 43, which is 33 pixels, and the quad is refused.
  const float x0 = std::round(d[0].x), x1 = std::round(d[1].x), y0 = std::round(d[0].y), y1 = std::round(d[3].y);
  if (std::abs(std::abs(d[1].x - d[0].x) - texelsX) > 0.5f || std::abs(std::abs(d[3].y - d[0].y) - texelsY) > 0.5f ||
      std::abs(x1 - x0) != texelsX || std::abs(y1 - y0) != texelsY)
    return false;
  d[0] = {x0, y0};
  d[1] = {x1, y0};
  d[2] = {x1, y1};
  d[3] = {x0, y1};
  return true;
}

}  // namespace

// The common path of the flat textured draws: corners go to device space, hidden quads are
// dropped, the hints are set, then the vertices go in and are submitted. It does not test Skip()
// itself, so each caller does so before getting here. Corners and uvs must run in the same order
// round the quad, because the two triangles share the edge from corner 0 to corner 2.
void Painter::Quad(const Texture& texture, const glm::vec2 corners[4], const glm::vec2 uvs[4], Color tint) {
  glm::vec2 d[4];
  for (int i = 0; i < 4; ++i) d[i] = ToDevice(corners[i]);
  // Wholly off the screen or outside the clip: nothing to draw, and its texture need not be read
  // (a picture made on first use stays unmade until it shows).
  const auto [lo, hi] = std::minmax({d[0].x, d[1].x, d[2].x, d[3].x});
  const auto [top, bottom] = std::minmax({d[0].y, d[1].y, d[2].y, d[3].y});
  // The clip is the whole screen unless a scissor is set, which is stored as x, y, width and
  // height in device pixels. The test below works on the quad's bounding box, so a rotated quad
  // may pass it and still show nothing; one that only touches the clip's edge is dropped.
  float cx0 = 0.0f, cy0 = 0.0f, cx1 = static_cast<float>(screenWidth_), cy1 = static_cast<float>(screenHeight_);
  if (scissorOn_) {
    cx0 = static_cast<float>(scissor_[0]);
    cy0 = static_cast<float>(scissor_[1]);
    cx1 = cx0 + static_cast<float>(scissor_[2]);
    cy1 = cy0 + static_cast<float>(scissor_[3]);
  }
  if (hi <= cx0 || lo >= cx1 || bottom <= cy0 || top >= cy1) return;
  // A big quad is worth an unblended draw when nothing in it is see-through.
  float area = std::abs((d[2].x - d[0].x) * (d[2].y - d[0].y));
  // The limit equals 256 by 256 pixels. The size comes from opposite corners, which is exact for
  // an upright quad. The flag also decides about the atlas below, so it has to be set before that
  // test.
  opaqueHint_ = area >= 65536.0f;
  // Glyphs are left where their line put them (a line shown at its size sits on whole pixels).
  nearestHint_ = !IsGlyphPage(texture) && SnapToTexels(d, uvs, static_cast<float>(texture.width()),
                                                        static_cast<float>(texture.height()));
  // Small textures are drawn from their copy in the shared atlas, so neighbours batch; big
  // quads keep their own (they may go unblended, and batching saves them little).
  const Texture* drawn = &texture;
  int page = 0;
  Rect where;
  bool inside = true;
  // Coordinates outside 0 to 1 rely on how the texture itself is sampled past its edges. On an
  // atlas page they would reach into neighbouring pictures, so such quads keep their own texture.
  for (int i = 0; i < 4; ++i) inside = inside && uvs[i].x >= 0.0f && uvs[i].x <= 1.0f && uvs[i].y >= 0.0f && uvs[i].y <= 1.0f;
  if (!opaqueHint_ && inside && !world_ && GlyphAtlas::Shared().Place(texture, page, where)) {
    drawn = GlyphAtlas::Shared().page(page);
    // Coordinates of the texture become coordinates of the page. If the copy starts at x 128 and
    // is 64 wide on a page 1024 wide, u 0.5 becomes (128 + 32) / 1024 = 0.15625.
    const float pw = static_cast<float>(drawn->width()), ph = static_cast<float>(drawn->height());
    for (int i = 0; i < 4; ++i)
      PushVertex(d[i], tint, {(where.x + uvs[i].x * where.width) / pw, (where.y + uvs[i].y * where.height) / ph});
  } else {
    for (int i = 0; i < 4; ++i) PushVertex(d[i], tint, uvs[i]);
  }
  // The indices count from the first vertex of this quad, so each quad is submitted before the
  // next one pushes its vertices.
  indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
  Submit(drawn);
}

void Painter::DrawTexture(const Texture& texture, const Rect& dest, const TextureDraw& how) {
  if (Skip() || texture.width() <= 0 || texture.height() <= 0) return;
  float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
  // The source rectangle is in texels. One with no width or no height means the whole texture, so
  // a default TextureDraw shows all of it.
  Rect src = how.source.width > 0 && how.source.height > 0 ? how.source : Rect(0, 0, tw, th);
  // The pivot is a fraction of the destination: (0.5, 0.5) turns it about its centre and (0, 0)
  // about its minimum corner. It matters only when there is a rotation.
  glm::vec2 pivot = dest.min() + how.pivot * dest.size();
  glm::vec2 corners[4] = {dest.min(), {dest.xMax(), dest.y}, dest.max(), {dest.x, dest.yMax()}};
  if (how.rotation != 0.0f) {
    float r = glm::radians(how.rotation), c = std::cos(r), s = std::sin(r);
    for (auto& p : corners) {
      glm::vec2 q = p - pivot;
      p = pivot + glm::vec2(q.x * c - q.y * s, q.x * s + q.y * c);
    }
  }
  float u0 = src.x / tw, u1 = src.xMax() / tw, v0 = src.y / th, v1 = src.yMax() / th;
  // Flipping swaps the texture coordinates and leaves the corners alone, so the picture is
  // mirrored within the same rectangle and the pivot keeps its place.
  if (how.flipX) std::swap(u0, u1);
  if (how.flipY) std::swap(v0, v1);
  glm::vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  Quad(texture, corners, uvs, how.tint);
}

void Painter::DrawTextureQuad(const Texture& texture, const glm::vec2 corners[4], const Rect& uv, Color tint) {
  if (Skip()) return;
  glm::vec2 uvs[4] = {uv.min(), {uv.xMax(), uv.y}, uv.max(), {uv.x, uv.yMax()}};
  Quad(texture, corners, uvs, tint);
}

// The version whose corners carry a depth in z, which goes into each vertex unchanged while x and
// y are mapped to the device like any flat quad's.
void Painter::DrawTextureQuad(const Texture& texture, const glm::vec3 corners[4], const Rect& uv, Color tint) {
  if (Skip()) return;
  glm::vec2 uvs[4] = {uv.min(), {uv.xMax(), uv.y}, uv.max(), {uv.x, uv.yMax()}};
  // World sprites of small textures come from the atlas too: the back-to-front queue then
  // batches across sprites of different pictures.
  const Texture* drawn = &texture;
  int page = 0;
  Rect where;
  if (uv.x >= 0.0f && uv.y >= 0.0f && uv.xMax() <= 1.0f && uv.yMax() <= 1.0f && GlyphAtlas::Shared().Place(texture, page, where)) {
    drawn = GlyphAtlas::Shared().page(page);
    const float pw = static_cast<float>(drawn->width()), ph = static_cast<float>(drawn->height());
    for (auto& u : uvs) u = {(where.x + u.x * where.width) / pw, (where.y + u.y * where.height) / ph};
  }
  glm::vec2 d[4];
  for (int i = 0; i < 4; ++i) d[i] = ToDevice(glm::vec2(corners[i]));
  // Facing the camera (one depth), the quad is flat on the screen and may be shown texel-exact.
  bool flat = true;
  // The tolerance grows with the distance: at depth 100 the corners may differ by 0.001, and below
  // depth 1 by 0.00001.
  for (int i = 1; i < 4; ++i) flat = flat && std::abs(corners[i].z - corners[0].z) <= 1e-5f * std::max(1.0f, std::abs(corners[0].z));
  // By now uvs may refer to the atlas page. Snapping measures texels of the texture itself, so it
  // needs the coordinates as they were given.
  const glm::vec2 own[4] = {uv.min(), {uv.xMax(), uv.y}, uv.max(), {uv.x, uv.yMax()}};
  nearestHint_ = flat && !IsGlyphPage(texture) &&
                 SnapToTexels(d, own, static_cast<float>(texture.width()), static_cast<float>(texture.height()));
  for (int i = 0; i < 4; ++i) PushVertex(d[i], tint, uvs[i], corners[i].z);
  indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
  Submit(drawn);
}

void Painter::DrawSprite(const Sprite& sprite, const Rect& dest, Color tint, bool flipX, bool flipY) {
  if (Skip() || !sprite.texture()) return;
  TextureDraw how;
  how.source = sprite.rect();
  how.tint = tint;
  how.flipX = flipX;
  how.flipY = flipY;
  DrawTexture(*sprite.texture(), dest, how);
}

// Cuts the sprite into a grid of three by three cells. The corner cells keep the border's size,
// the side cells stretch along one axis and the centre along both. Without a border it is a plain
// DrawSprite, and fillCenter then has no effect.
void Painter::DrawSliced(const Sprite& sprite, const Rect& dest, Color tint, bool fillCenter, float borderScale) {
  if (Skip() || !sprite.texture()) return;
  if (!sprite.hasBorder()) {
    DrawSprite(sprite, dest, tint);
    return;
  }
  const Texture& tex = *sprite.texture();
  float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
  const Rect& r = sprite.rect();
  glm::vec4 b = sprite.border();  // left, bottom, right, top
  float scale = borderScale > 0.0f ? borderScale : 1.0f;
  float l = b.x * scale, bo = b.y * scale, ri = b.z * scale, t = b.w * scale;
  // Borders that do not fit shrink together.
  if (l + ri > dest.width && l + ri > 0) {
    // With borders of 20 and 20 in a width of 30, k is 0.75 and both become 15, so they meet
    // without crossing and the middle column has no width left.
    float k = dest.width / (l + ri);
    l *= k;
    ri *= k;
  }
  if (bo + t > dest.height && bo + t > 0) {
    float k = dest.height / (bo + t);
    bo *= k;
    t *= k;
  }
  float xs[4] = {dest.x, dest.x + l, dest.xMax() - ri, dest.xMax()};
  float ys[4] = {dest.y, dest.y + bo, dest.yMax() - t, dest.yMax()};
  // The cuts in the texture use the unscaled border, in texels, while the cuts on the destination
  // use the scaled one. A 64 wide sprite filling its texture with borders of 16 is cut at 0, 0.25,
  // 0.75 and 1 whatever borderScale is.
  float us[4] = {r.x / tw, (r.x + b.x) / tw, (r.xMax() - b.z) / tw, r.xMax() / tw};
  float vs[4] = {r.y / th, (r.y + b.y) / th, (r.yMax() - b.w) / th, r.yMax() / th};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      // A side without a border, or borders that fill the destination, leave cells of no size,
      // which are passed over.
      if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
      glm::vec2 corners[4] = {{xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}};
      glm::vec2 uvs[4] = {{us[i], vs[j]}, {us[i + 1], vs[j]}, {us[i + 1], vs[j + 1]}, {us[i], vs[j + 1]}};
      Quad(tex, corners, uvs, tint);
    }
  }
}

namespace {
// A fill needing more tiles than this is not drawn at all, rather than being cut short: 200 by 100
// tiles still pass, 201 by 100 do not.
constexpr int kMaxTiles = 20000;
}

void Painter::DrawTiled(const Texture& texture, const Rect& dest, glm::vec2 tileSize, Color tint) {
  if (Skip() || texture.width() <= 0) return;
  Tiles(texture, Rect(0, 0, 1, 1), dest, tileSize, tint);
}

void Painter::DrawTiled(const Sprite& sprite, const Rect& dest, glm::vec2 tileSize, Color tint) {
  if (Skip() || !sprite.texture()) return;
  Tiles(*sprite.texture(), sprite.uvRect(), dest, tileSize, tint);
}

// Lays tiles from the minimum corner of the destination and cuts the last column and row to fit.
// The tiles are separate quads, so a sprite's part of a larger texture can repeat, which sampling
// past the texture's edge could not do.
void Painter::Tiles(const Texture& texture, const Rect& uv, const Rect& dest, glm::vec2 tileSize, Color tint) {
  if (tileSize.x <= 0.0f || tileSize.y <= 0.0f) return;
  int tilesX = static_cast<int>(std::ceil(dest.width / tileSize.x)), tilesY = static_cast<int>(std::ceil(dest.height / tileSize.y));
  if (static_cast<long>(tilesX) * tilesY > kMaxTiles) return;
  for (int ty = 0; ty < tilesY; ++ty) {
    for (int tx = 0; tx < tilesX; ++tx) {
      float x0 = dest.x + tx * tileSize.x, y0 = dest.y + ty * tileSize.y;
      // A width of 100 with tiles of 32 needs 4 columns. The last runs from 96 to 100, so fu is
      // 0.125 and it shows the first eighth of the picture instead of a squeezed whole one.
      float x1 = std::min(x0 + tileSize.x, dest.xMax()), y1 = std::min(y0 + tileSize.y, dest.yMax());
      float fu = (x1 - x0) / tileSize.x, fv = (y1 - y0) / tileSize.y;
      glm::vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
      glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.width * fu, uv.y}, {uv.x + uv.width * fu, uv.y + uv.height * fv},
                          {uv.x, uv.y + uv.height * fv}};
      Quad(texture, corners, uvs, tint);
    }
  }
}

void Painter::DrawGeometry(std::span<const PaintVertex> vertices, std::span<const int> indices, const Texture* texture) {
  if (Skip() || vertices.empty()) return;
  for (const auto& v : vertices) PushVertex(ToDevice(v.position), v.color, v.uv, v.depth);
  if (indices.empty()) {
    // Without indices, each three vertices in turn form a triangle and a remainder is dropped: 7
    // vertices give 2 triangles.
    for (int i = 0; i + 2 < static_cast<int>(vertices.size()); i += 3) indices_.insert(indices_.end(), {i, i + 1, i + 2});
  } else {
    int n = static_cast<int>(vertices.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
      // An index outside the vertex list costs only its own triangle; the others are still drawn.
      if (indices[i] < 0 || indices[i] >= n || indices[i + 1] < 0 || indices[i + 1] >= n || indices[i + 2] < 0 ||
          indices[i + 2] >= n)
        continue;
      indices_.insert(indices_.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
  }
  Submit(texture);
}

// ---------------------------------------------------------------- lines

void Painter::DrawLine(glm::vec2 from, glm::vec2 to, float width, Color color) {
  LinePoint pts[2] = {{from, width, color}, {to, width, color}};
  DrawPolyline(std::span<const LinePoint>(pts, 2), false);
}

void Painter::DrawPolyline(std::span<const glm::vec2> points, float width, Color color, bool closed) {
  if (Skip()) return;
  // Kept between calls to save allocations. It must stay separate from the buffer in the overload
  // below, which fills its own while reading this one through the span.
  thread_local std::vector<LinePoint> pts;
  pts.clear();
  for (const auto& p : points) pts.push_back({p, width, color});
  DrawPolyline(std::span<const LinePoint>(pts), closed);
}

void Painter::DrawPolyline(std::span<const LinePoint> points, bool closed) {
  if (Skip() || points.size() < 2) return;
  thread_local std::vector<LinePoint> dev;
  dev.clear();
  float scale = DeviceScale();
  for (const auto& p : points) {
    glm::vec2 d = ToDevice(p.position);
    // Points closer than a hundredth of a pixel to the last one kept give no usable direction for
    // a joint. The earlier point wins, so the width and colour of the dropped one are lost.
    if (!dev.empty() && glm::length(d - dev.back().position) < 0.01f) continue;
    dev.push_back({d, p.width * scale, p.color, p.depth});
  }
  // A closed outline may repeat its first point at the end. A square given as 5 points becomes 4
  // here, and the closing segment is added by the index loop.
  if (closed && dev.size() > 2 && glm::length(dev.front().position - dev.back().position) < 0.01f) dev.pop_back();
  const int n = static_cast<int>(dev.size());
  if (n < 2) return;
  if (n < 3) closed = false;
  auto dirOf = [&](int a, int b) {
    glm::vec2 d = dev[static_cast<std::size_t>(b)].position - dev[static_cast<std::size_t>(a)].position;
    float l = glm::length(d);
    return l > 0 ? d / l : glm::vec2(1, 0);
  };
  for (int i = 0; i < n; ++i) {
    glm::vec2 nrm;
    bool hasPrev = closed || i > 0, hasNext = closed || i < n - 1;
    glm::vec2 dPrev = hasPrev ? dirOf((i + n - 1) % n, i) : glm::vec2(0);
    glm::vec2 dNext = hasNext ? dirOf(i, (i + 1) % n) : glm::vec2(0);
    glm::vec2 nPrev(-dPrev.y, dPrev.x), nNext(-dNext.y, dNext.x);
    float miter = 1.0f;
    if (hasPrev && hasNext) {
      // At a joint the offset runs along the middle of both normals and is lengthened by 1 / c to
      // keep the width of the segments. A right-angled turn has c about 0.707 and a factor of
      // 1.41; sharp turns stop at 4, so their tips do not shoot out. When the line doubles back,
      // the normals cancel and the next segment's normal is used.
      glm::vec2 m = nPrev + nNext;
      float l = glm::length(m);
      nrm = l > 1e-4f ? m / l : nNext;
      float c = glm::dot(nrm, nNext);
      miter = c > 0.25f ? 1.0f / c : 4.0f;
    } else {
      nrm = hasPrev ? nPrev : nNext;
    }
    const LinePoint& p = dev[static_cast<std::size_t>(i)];
    float hw = p.width * 0.5f;
    // Each point becomes four vertices across the line, with alpha 0, 1, 1, 0. For a width of 3,
    // the solid part reaches 1 pixel from the middle and the edge fades out at 2, so half strength
    // falls at 1.5, the true edge.
    float core = std::max(hw - 0.5f, 0.0f);
    float fade = hw < 0.5f ? hw * 2.0f : 1.0f;  // hairlines fade instead of vanishing
    Color c = p.color.WithAlpha(p.color.a * fade);
    const float offs[4] = {core + 1.0f, core, -core, -core - 1.0f};
    const float alphas[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    for (int row = 0; row < 4; ++row)
      PushVertex(p.position + nrm * (offs[row] * miter), c.WithAlpha(c.a * alphas[row]), {}, p.depth);
  }
  int segments = closed ? n : n - 1;
  for (int i = 0; i < segments; ++i) {
    // Each segment joins the four vertices of its two points with three strips: fading edge, solid
    // core, fading edge. In a closed line the remainder takes the last segment back to point 0.
    int a = i * 4, b = ((i + 1) % n) * 4;
    for (int row = 0; row < 3; ++row)
      indices_.insert(indices_.end(), {a + row, b + row, b + row + 1, a + row, b + row + 1, a + row + 1});
  }
  Submit(nullptr);
}

}  // namespace engine
