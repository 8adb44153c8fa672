/*
 * Turns a toy id into a Look, the Look into a silhouette, and the silhouette into a packed set of
 * bubble spots. Board and icon are painted from those same two results, so the sockets line up
 * with the positions Layout gives to callers. The bubbles of the full-size board are grey dome and
 * dimple sprites kept apart from it, while the icon has its dots painted in. Sprites and
 * synthesised sounds are made on first request and kept in the module's members. Painting
 * coordinates have y growing upwards.
 */
#include "minigames/fidget/popit/popit_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/art/canvas.h"
#include "engine/art/noise.h"
#include "engine/art/paint_cache.h"
#include "engine/art/palette.h"
#include "engine/audio/synth.h"
#include "toolkit/enum_names.h"

namespace Tranquo::MiniGame::PopIt {
namespace {

namespace art = engine::art;
using engine::Color;
using QuorTools::PopItFidgetId;

// The silhouettes below are written as fixed numbers round a centre of (256, 256) and do not scale
// with P, so changing kBoardPixels means redrawing them.
constexpr float P = static_cast<float>(PopItArt::kBoardPixels);
// The number of slots in the board and icon caches. Ids are clamped to 0..65, so a toy added with
// id 66 would share the last slot's picture until this is raised.
constexpr int kIdCount = 66;

enum class Outline {
  Round, Octagon, Heart, Square, Triangle, Head, Cupcake, Pine, Santa, Tree, Leaf, Robot, Girl,
  Dino, Pumpkin, Ghost, Bat, Hat,
};
// Read for the Head outline alone; other outlines ignore it.
enum class Ears { None, Round, Pointy, Long, Bumps, Horn, Side, Tuft };
enum class Fill { Solid, Rainbow, Pastel, TwoTone, Stripes };

// What sets one toy apart from another. Colour b matters to TwoTone and Stripes, while Rainbow and
// Pastel take their colours from kRainbow and ignore both a and b.
struct Look {
  Outline outline = Outline::Round;
  Fill fill = Fill::Solid;
  Color a = Color::White();
  Color b = Color::White();
  Ears ears = Ears::None;
  // Its meaning depends on the rest of the look: a Girl's hair style from 0 to 5, sharper body
  // corners for a Robot with 1, and a stronger tint for Pastel with 1.
  int variant = 0;
  float pitch = 58.0f;  // painting pixels between neighbouring bubbles
};

constexpr Color kYellow = Color::FromRGB(0xFFD23F), kGreen = Color::FromRGB(0x5DD39E),
                kPurple = Color::FromRGB(0xA77BE0), kPink = Color::FromRGB(0xFF7EB6),
                kBlue = Color::FromRGB(0x4EA8F0), kOrange = Color::FromRGB(0xFF9F43),
                kRed = Color::FromRGB(0xF25C54), kWhite = Color::FromRGB(0xF4F1F8);

// Single toys are matched by name first. Ids the switch does not know go on to two numbered
// ranges, and whatever is left becomes the plain yellow round toy, so a valid Look always comes
// back.
Look LookOf(PopItFidgetId id) {
  using I = PopItFidgetId;
  const int n = static_cast<int>(id);
  switch (id) {
    // Fields left out of the braces keep the defaults of Look: this toy gets a white b, no ears,
    // variant 0 and a pitch of 58.
    case I::toyRoundYellow: return {Outline::Round, Fill::Solid, kYellow};
    case I::toyOctagonGreen: return {Outline::Octagon, Fill::Solid, kGreen};
    case I::toyHeartPurple: return {Outline::Heart, Fill::Solid, kPurple};
    case I::toyUnicon: return {Outline::Head, Fill::Pastel, kWhite, kWhite, Ears::Horn};
    case I::toyMascot: return {Outline::Head, Fill::TwoTone, Color::FromRGB(0x8A5A3C), Color::FromRGB(0xE8A66B), Ears::Round};
    case I::toyCupcake: return {Outline::Cupcake, Fill::TwoTone, Color::FromRGB(0xFF9EC8), Color::FromRGB(0x6FC3E8)};
    case I::toyPine: return {Outline::Pine, Fill::Solid, Color::FromRGB(0x3DBE6E)};
    case I::toyPine2: return {Outline::Pine, Fill::Pastel, kWhite, kWhite, Ears::None, 1};
    case I::toyHeart2: return {Outline::Heart, Fill::Rainbow};
    case I::toyOctagon2: return {Outline::Octagon, Fill::Rainbow};
    case I::toyRound2: return {Outline::Round, Fill::Rainbow};
    case I::ToySanta: return {Outline::Santa, Fill::TwoTone, Color::FromRGB(0xE8413C), Color::FromRGB(0xFFE3D0)};
    case I::ToyTree: return {Outline::Tree, Fill::TwoTone, Color::FromRGB(0x58C46A), Color::FromRGB(0x9A6A44)};
    case I::ToyLeaf: return {Outline::Leaf, Fill::Stripes, Color::FromRGB(0x8CD64B), Color::FromRGB(0xF2C94C)};
    case I::ToyRobot1: return {Outline::Robot, Fill::Solid, Color::FromRGB(0x8FB3D9), kWhite, Ears::None, 0};
    case I::ToyRobot2: return {Outline::Robot, Fill::Stripes, Color::FromRGB(0xF25C54), Color::FromRGB(0xFFC94D), Ears::None, 1};
    case I::ToyRobot3: return {Outline::Robot, Fill::TwoTone, Color::FromRGB(0x44C2A8), Color::FromRGB(0x2F6E9E), Ears::None, 2};
    case I::toyRoundGreen: return {Outline::Round, Fill::Solid, kGreen};
    case I::toyRoundPurple: return {Outline::Round, Fill::Solid, kPurple};
    case I::toyRoundPink: return {Outline::Round, Fill::Solid, kPink};
    case I::toyRoundBlue: return {Outline::Round, Fill::Solid, kBlue};
    case I::toyOctagonYellow: return {Outline::Octagon, Fill::Solid, kYellow};
    case I::toyOctagonPurple: return {Outline::Octagon, Fill::Solid, kPurple};
    case I::toyOctagonPink: return {Outline::Octagon, Fill::Solid, kPink};
    case I::ToyOctagonBlue: return {Outline::Octagon, Fill::Solid, kBlue};
    case I::toyHeartYellow: return {Outline::Heart, Fill::Solid, kYellow};
    case I::toyHeartGreen: return {Outline::Heart, Fill::Solid, kGreen};
    case I::toyHeartPink: return {Outline::Heart, Fill::Solid, kPink};
    case I::ToyHeartBlue: return {Outline::Heart, Fill::Solid, kBlue};
    case I::toySquareYellow: return {Outline::Square, Fill::Solid, kYellow};
    case I::toySquareGreen: return {Outline::Square, Fill::Solid, kGreen};
    case I::toySquarePurple: return {Outline::Square, Fill::Solid, kPurple};
    case I::ToySquarePink: return {Outline::Square, Fill::Solid, kPink};
    case I::ToySquareBlue: return {Outline::Square, Fill::Solid, kBlue};
    case I::toyTriangleYellow: return {Outline::Triangle, Fill::Solid, kYellow};
    case I::toyTriangleGreen: return {Outline::Triangle, Fill::Solid, kGreen};
    case I::toyTrianglePurple: return {Outline::Triangle, Fill::Solid, kPurple};
    case I::toyTrianglePink: return {Outline::Triangle, Fill::Solid, kPink};
    case I::ToyTriangleBlue: return {Outline::Triangle, Fill::Solid, kBlue};
    // The tighter pitch of 52 instead of 58 gives smaller bubbles, which fit into narrower parts
    // such as the neck. The bat goes down to 50 for its wings.
    case I::ToyDinosaur: return {Outline::Dino, Fill::Stripes, Color::FromRGB(0x6CCB5F), Color::FromRGB(0xB4E06A), Ears::None, 0, 52.0f};
    case I::ToyBunny: return {Outline::Head, Fill::TwoTone, Color::FromRGB(0xFFB8D2), Color::FromRGB(0xFFF0F6), Ears::Long};
    case I::ToyHalloween1: return {Outline::Pumpkin, Fill::TwoTone, Color::FromRGB(0x5E9E3A), Color::FromRGB(0xFF8A1F)};
    case I::ToyHalloween2: return {Outline::Ghost, Fill::Solid, Color::FromRGB(0xE9E4FF)};
    case I::ToyHalloween3: return {Outline::Bat, Fill::Solid, Color::FromRGB(0x5B3F8C), kWhite, Ears::None, 0, 50.0f};
    case I::ToyHalloween4: return {Outline::Hat, Fill::TwoTone, Color::FromRGB(0x7B4BC4), Color::FromRGB(0x3B2E58)};
    case I::ToyHalloween5: return {Outline::Head, Fill::Solid, Color::FromRGB(0x3E3A52), kWhite, Ears::Pointy};
    default: break;
  }
  // The thirteen character ids must be consecutive and in the order of the table's rows, because
  // the distance from ToyCharacter1 is the row index.
  if (n >= static_cast<int>(I::ToyCharacter1) && n <= static_cast<int>(I::ToyCharacter13)) {
    struct C {
      Ears ears;
      Fill fill;
      std::uint32_t a, b;
    };
    static constexpr C kChars[] = {
        {Ears::Round, Fill::Solid, 0xB07A4F, 0},          // bear
        {Ears::Pointy, Fill::Solid, 0x9AA5B8, 0},         // cat
        {Ears::Bumps, Fill::Solid, 0x7BCB5A, 0},          // frog
        {Ears::Round, Fill::TwoTone, 0x3A3A4A, 0xF6F6F6}, // panda
        {Ears::Side, Fill::Solid, 0xC98B5E, 0},           // monkey
        {Ears::Pointy, Fill::TwoTone, 0xF28B30, 0xFFF1E0},// fox
        {Ears::Round, Fill::Solid, 0xC7C3D9, 0},          // mouse
        {Ears::Tuft, Fill::Solid, 0xFFD43B, 0},           // chick
        {Ears::None, Fill::TwoTone, 0x2F3A56, 0xF5F7FA},  // penguin
        {Ears::Side, Fill::Solid, 0x8F9BB3, 0},           // koala
        {Ears::Round, Fill::Stripes, 0xF2B233, 0xE0802A}, // lion
        {Ears::Long, Fill::Solid, 0xC9A0FF, 0},           // long-eared
        {Ears::Horn, Fill::Solid, 0xFF8FB1, 0},           // little horn
    };
    const C& c = kChars[n - static_cast<int>(I::ToyCharacter1)];
    return {Outline::Head, c.fill, Color::FromRGB(c.a), Color::FromRGB(c.b), c.ears};
  }
  // The same rule holds for the six girls. The offset v picks the hair colour and is also passed
  // on as the variant that picks the hair shape.
  if (n >= static_cast<int>(I::ToyGirl1) && n <= static_cast<int>(I::ToyGirl6)) {
    static constexpr std::uint32_t kHair[] = {0x6B4226, 0xF7C948, 0xE24C6E, 0x2D2A3E, 0xB36BE0, 0xF08A3C};
    const int v = n - static_cast<int>(I::ToyGirl1);
    return {Outline::Girl, Fill::TwoTone, Color::FromRGB(kHair[v]), Color::FromRGB(0xFFD9C2), Ears::None, v};
  }
  return {Outline::Round, Fill::Solid, kYellow};
}

// Listed from the top of the toy to the bottom; ColourAt counts its bands in that order.
const Color kRainbow[] = {Color::FromRGB(0xF25C54), Color::FromRGB(0xFF9F43), Color::FromRGB(0xFFD23F),
                          Color::FromRGB(0x5DD39E), Color::FromRGB(0x4EA8F0), Color::FromRGB(0xA77BE0)};

// The toy's colour at a painting point.
Color ColourAt(const Look& look, glm::vec2 p) {
  switch (look.fill) {
    case Fill::Solid: return look.a;
    case Fill::Rainbow:
    case Fill::Pastel: {
      // Six equal bands lie between margins of 30 pixels, counted from the top. With P = 512 a
      // band is about 75 high, so y = 400 gives 82 / 75.3 = 1.09, band 1, orange. The clamp gives
      // points in the margins the nearest band.
      const int band = std::clamp(static_cast<int>((P - 30.0f - p.y) / ((P - 60.0f) / 6.0f)), 0, 5);
      const Color c = kRainbow[band];
      return look.fill == Fill::Pastel ? art::Tint(c, look.variant == 1 ? 0.62f : 0.42f) : c;
    }
    case Fill::TwoTone: {
      // The height that parts the two colours, a above and b below. The value for an outline
      // follows its drawing: 250 for the cupcake lies just under the top of its wrapper at 252,
      // and 300 for Santa is the brim of the hat.
      float split = 372.0f;
      switch (look.outline) {
        case Outline::Cupcake: split = 250.0f; break;
        case Outline::Tree: split = 190.0f; break;
        case Outline::Santa: split = 300.0f; break;
        case Outline::Pumpkin: split = 385.0f; break;
        case Outline::Hat: split = 165.0f; break;
        case Outline::Robot: split = 200.0f; break;
        case Outline::Girl: split = look.variant == 5 ? 9999.0f : 370.0f; break;
        default: break;
      }
      if (look.outline == Outline::Girl) {
        // Hair round the face; the face itself skin.
        const float d = glm::length(p - glm::vec2(256.0f, 222.0f));
        // The skin is a disc of radius 150 inside the head's 178, cut off flat at y = 330. That
        // leaves a ring of hair at the sides and a fringe above.
        return d < 150.0f && p.y < 330.0f ? look.b : look.a;
      }
      if (look.outline == Outline::Head && look.ears == Ears::None) {
        // The penguin: a white front in a dark coat.
        const float d = glm::length((p - glm::vec2(256.0f, 200.0f)) / glm::vec2(120.0f, 140.0f));
        return d < 1.0f ? look.b : look.a;
      }
      return p.y > split ? look.a : look.b;
    }
    case Fill::Stripes: {
      // Slanted stripes, 70 pixels high: the point (100, 100) gives 135 / 70 = 1.93, band 1,
      // colour b. The floor keeps the stripes equally wide when the sum falls below zero, where a
      // bare cast would make a double band.
      const int band = static_cast<int>(std::floor((p.y + 0.35f * p.x) / 70.0f));
      return (band % 2 == 0) ? look.a : look.b;
    }
  }
  return look.a;
}

void AddTriangle(art::Path& path, glm::vec2 a, glm::vec2 b, glm::vec2 c) { path.AddPolygon({a, b, c}); }

// The toy's silhouette as drawn part by part (a head and its ears, a tree's crowns and trunk).
art::Path OutlinePartsOf(const Look& look) {
  // Parts may overlap and may turn either way round, so this path suits work on separate parts.
  // Filling the toy as one shape needs OutlineOf.
  art::Path p;
  const glm::vec2 o{256.0f, 256.0f};
  switch (look.outline) {
    case Outline::Round: p.AddCircle(o, 222.0f); break;
    case Outline::Octagon: {
      std::vector<glm::vec2> pts;
      for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees puts flat sides at the top, bottom, left and right instead of
        // corners.
        const float a = glm::radians(22.5f + 45.0f * static_cast<float>(i));
        pts.push_back(o + 232.0f * glm::vec2(std::cos(a), std::sin(a)));
      }
      p.AddPolygon(pts);
      break;
    }
    case Outline::Heart:
      // Drawn from the bottom tip up the left side to the notch; the next line mirrors it, with x
      // becoming 512 - x (120 to 392, 34 to 478). Change both together to keep the heart even.
      p.MoveTo({256, 40}).CubicTo({120, 150}, {18, 240}, {34, 352}).CubicTo({52, 478}, {204, 506}, {256, 392});
      p.CubicTo({308, 506}, {460, 478}, {478, 352}).CubicTo({494, 240}, {392, 150}, {256, 40}).Close();
      break;
    case Outline::Square: p.AddRoundedRect({42, 42, 428, 428}, 64.0f); break;
    case Outline::Triangle:
      p.MoveTo({256, 486}).QuadTo({246, 500}, {236, 478}).LineTo({34, 86}).QuadTo({22, 52}, {60, 52});
      p.LineTo({452, 52}).QuadTo({490, 52}, {478, 86}).LineTo({276, 478}).QuadTo({266, 500}, {256, 486}).Close();
      break;
    case Outline::Head: {
      // The head reaches up to y = 408. The ears below start inside this circle, so they join it
      // without a gap.
      p.AddCircle({256, 222}, 186.0f);
      switch (look.ears) {
        case Ears::Round: p.AddCircle({112, 382}, 74.0f).AddCircle({400, 382}, 74.0f); break;
        case Ears::Pointy:
          AddTriangle(p, {86, 300}, {104, 488}, {226, 380});
          AddTriangle(p, {426, 300}, {408, 488}, {286, 380});
          break;
        case Ears::Long: p.AddEllipse({180, 404}, {52, 100}).AddEllipse({332, 404}, {52, 100}); break;
        case Ears::Bumps: p.AddCircle({150, 380}, 78.0f).AddCircle({362, 380}, 78.0f); break;
        case Ears::Horn: AddTriangle(p, {212, 380}, {256, 506}, {300, 380}); break;
        case Ears::Side: p.AddCircle({70, 262}, 70.0f).AddCircle({442, 262}, 70.0f); break;
        case Ears::Tuft: p.AddEllipse({230, 420}, {40, 70}).AddEllipse({286, 424}, {40, 64}); break;
        // An earless head gets a low ellipse from x = 46 to 466, wider than the circle's 70 to
        // 442, which makes a broad lower body.
        case Ears::None: p.AddEllipse({256, 140}, {210, 110}); break;
      }
      break;
    }
    case Outline::Cupcake:
      // The wrapper ends at y = 252 while the icing ellipse starts at 168, and that overlap holds
      // the two together as one silhouette.
      p.AddPolygon({{130, 40}, {382, 40}, {424, 252}, {88, 252}});
      p.AddEllipse({256, 286}, {204, 118});
      p.AddEllipse({256, 390}, {120, 72});
      p.AddCircle({256, 458}, 40.0f);
      break;
    case Outline::Pine:
      // Three tiers, the tip of a lower one reaching above the base of the one over it: 420
      // against 356, then 320 against 222. The trunk likewise runs up past the lowest base at 92.
      AddTriangle(p, {256, 500}, {120, 356}, {392, 356});
      AddTriangle(p, {256, 420}, {76, 222}, {436, 222});
      AddTriangle(p, {256, 320}, {36, 92}, {476, 92});
      p.AddRect({212, 20, 88, 90});
      break;
    case Outline::Santa:
      p.AddCircle({256, 208}, 178.0f);
      p.AddPolygon({{84, 300}, {428, 300}, {334, 470}, {290, 486}});
      p.AddCircle({352, 470}, 36.0f);
      break;
    case Outline::Tree:
      p.AddCircle({256, 350}, 142.0f).AddCircle({142, 268}, 104.0f).AddCircle({370, 268}, 104.0f);
      p.AddRoundedRect({206, 24, 100, 190}, 22.0f);
      break;
    case Outline::Leaf:
      p.MoveTo({256, 60}).CubicTo({40, 130}, {70, 420}, {256, 496}).CubicTo({442, 420}, {472, 130}, {256, 60}).Close();
      p.AddRoundedRect({238, 10, 36, 80}, 14.0f);
      break;
    case Outline::Robot:
      p.AddRoundedRect({88, 52, 336, 336}, look.variant == 1 ? 28.0f : 60.0f);
      p.AddRoundedRect({244, 380, 24, 70}, 10.0f);
      p.AddCircle({256, 462}, 34.0f);
      p.AddRoundedRect({40, 160, 60, 120}, 18.0f).AddRoundedRect({412, 160, 60, 120}, 18.0f);
      break;
    case Outline::Girl:
      p.AddCircle({256, 222}, 178.0f);
      // Two buns, low side locks, a bow with its knot, a wide crown, one top bun and, as the
      // default for variant 5, long hair. Most of this lies outside the skin disc in ColourAt and
      // so takes the hair colour.
      switch (look.variant) {
        case 0: p.AddCircle({116, 388}, 82.0f).AddCircle({396, 388}, 82.0f); break;
        case 1: p.AddEllipse({66, 150}, {60, 108}).AddEllipse({446, 150}, {60, 108}); break;
        case 2:
          AddTriangle(p, {256, 410}, {150, 478}, {150, 350});
          AddTriangle(p, {256, 410}, {362, 478}, {362, 350});
          p.AddCircle({256, 410}, 34.0f);
          break;
        case 3: p.AddEllipse({256, 352}, {214, 120}); break;
        case 4: p.AddCircle({256, 440}, 70.0f); break;
        default: p.AddRoundedRect({62, 30, 388, 330}, 150.0f); break;
      }
      break;
    case Outline::Dino:
      p.AddEllipse({226, 190}, {168, 112});
      p.AddPolygon({{300, 200}, {384, 180}, {442, 380}, {352, 400}});
      p.AddCircle({410, 408}, 72.0f);
      p.AddPolygon({{90, 136}, {104, 250}, {10, 330}});
      p.AddRoundedRect({130, 20, 64, 110}, 20.0f).AddRoundedRect({262, 20, 64, 110}, 20.0f);
      // Four back spikes start at x = 120, 178, 236 and 294. They are 56 wide at a step of 58, and
      // their bases sit inside the body's ellipse or close to it.
      for (int i = 0; i < 4; ++i) {
        const float x = 120.0f + 58.0f * static_cast<float>(i);
        AddTriangle(p, {x, 280}, {x + 28, 352}, {x + 56, 282});
      }
      break;
    case Outline::Pumpkin:
      p.AddEllipse({256, 214}, {150, 176}).AddEllipse({140, 214}, {116, 160}).AddEllipse({372, 214}, {116, 160});
      p.AddRoundedRect({232, 370, 48, 110}, 16.0f);
      p.AddEllipse({320, 440}, {56, 28});
      break;
    case Outline::Ghost:
      p.AddCircle({256, 300}, 176.0f);
      p.AddRect({80, 110, 352, 190});
      // Centres 88 apart with a radius of 44 make the circles touch and span 80 to 432, exactly
      // the width of the rectangle above them, for a scalloped hem.
      for (int i = 0; i < 4; ++i) p.AddCircle({124.0f + 88.0f * static_cast<float>(i), 112.0f}, 44.0f);
      break;
    case Outline::Bat:
      p.AddCircle({256, 250}, 112.0f);
      p.AddPolygon({{170, 320}, {10, 420}, {60, 300}, {6, 170}, {100, 210}, {150, 150}, {190, 220}});
      // The second wing is the first with x mirrored to 512 - x, so a moved point has to be moved
      // in both lines.
      p.AddPolygon({{342, 320}, {502, 420}, {452, 300}, {506, 170}, {412, 210}, {362, 150}, {322, 220}});
      AddTriangle(p, {196, 330}, {206, 430}, {250, 350});
      AddTriangle(p, {316, 330}, {306, 430}, {262, 350});
      break;
    case Outline::Hat:
      p.AddEllipse({256, 110}, {236, 70});
      p.AddPolygon({{112, 130}, {400, 130}, {330, 470}, {240, 496}, {270, 440}});
      break;
  }
  return p;
}

// The silhouette, every part turned counter-clockwise, so where parts overlap they add up (the
// non-zero fill would cut a hole where a clockwise part crosses a counter-clockwise one).
art::Path OutlineOf(const Look& look) {
  art::Path out;
  // Curves become polygons here because the turning direction is measured from corner points.
  for (art::Contour& c : OutlinePartsOf(look).Flatten(0.25f)) {
    // Fewer than three points enclose no area and have no direction to test.
    if (c.points.size() < 3) continue;
    float twiceArea = 0.0f;
    // The shoelace sum: j trails i by one and starts at the last point, so the closing edge is
    // counted too. The unit square (0,0), (1,0), (1,1), (0,1) gives +2, which is counter-clockwise
    // with y upwards.
    for (std::size_t i = 0, j = c.points.size() - 1; i < c.points.size(); j = i++) {
      twiceArea += c.points[j].x * c.points[i].y - c.points[i].x * c.points[j].y;
    }
    if (twiceArea < 0.0f) std::reverse(c.points.begin(), c.points.end());
    out.AddPolygon(c.points);
  }
  return out;
}

// Bubble centres packed in rows inside the outline, every bubble whole inside it.
std::vector<PopItArt::BubbleSpot> PackBubbles(const Look& look) {
  // This canvas is there for its coverage mask alone; nothing is painted on it.
  art::Canvas probe(PopItArt::kBoardPixels, PopItArt::kBoardPixels);
  const art::Mask inside = probe.Coverage(OutlineOf(look));
  const float pitch = look.pitch;
  // At a pitch of 58 the radius is about 24.9, which leaves some 8 pixels between neighbouring
  // bubbles.
  const float r = pitch * 0.43f;
  // Half the square root of 3. With alternate rows shifted by half a pitch, neighbours in adjacent
  // rows are then also one pitch apart, the closest even packing.
  const float rowPitch = pitch * 0.8660254f;
  auto fits = [&](glm::vec2 c) {
    // The centre is tested first because it is cheap and rejects most of the grid points far
    // outside the toy.
    if (inside.Sample(c) < 0.5f) return false;
    for (int k = 0; k < 12; ++k) {
      // Twelve probes, 30 degrees apart, on a circle 9 pixels wider than the bubble. That margin
      // keeps a border of board round it; a notch narrower than the gap between two probes can
      // slip through.
      const float a = 0.5235988f * static_cast<float>(k);
      if (inside.Sample(c + (r + 9.0f) * glm::vec2(std::cos(a), std::sin(a))) < 0.5f) return false;
    }
    return true;
  };
  // The mask's centre of mass: the pack should balance round it.
  glm::vec2 centroid(0.0f);
  float mass = 0.0f;
  // Every fourth pixel in both directions is enough for an average and takes a sixteenth of the
  // work.
  for (int y = 0; y < inside.height(); y += 4) {
    for (int x = 0; x < inside.width(); x += 4) {
      const float m = inside.At(x, y);
      centroid += m * glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      mass += m;
    }
  }
  // An empty mask has no mass; the centroid then stays at zero instead of becoming NaN, and the
  // search finds no spots.
  if (mass > 0.0f) centroid /= mass;
  std::vector<glm::vec2> best;
  float bestImbalance = 1e9f;
  // Shifts of the grid: the one that holds the most bubbles wins, the best balanced among those.
  constexpr int kShifts = 6;
  for (int sy = 0; sy < kShifts; ++sy) {
    for (int sx = 0; sx < kShifts; ++sx) {
      std::vector<glm::vec2> spots;
      // The pattern repeats after one pitch sideways but only after two rows vertically, hence the
      // factor of 2. In x the shifts run from -0.5 to +0.33 pitch; +0.5 is left out because it
      // would repeat -0.5.
      const float ox = pitch * (static_cast<float>(sx) / kShifts - 0.5f), oy = rowPitch * 2.0f * (static_cast<float>(sy) / kShifts - 0.5f);
      // Rows through the centre of mass, shifted a little each try.
      const int rows = static_cast<int>(P / rowPitch) + 2;
      for (int row = -rows; row <= rows; ++row) {
        const float y = centroid.y + oy - rowPitch * static_cast<float>(row);
        // An odd negative row gives -1 rather than 1, so the test is against 0 to shift rows -1
        // and 1 alike.
        const float shift = (row % 2 == 0) ? 0.0f : pitch * 0.5f;
        const int cols = static_cast<int>(P / pitch) + 2;
        for (int col = -cols; col <= cols; ++col) {
          const glm::vec2 c{centroid.x + ox + shift + pitch * static_cast<float>(col), y};
          if (fits(c)) spots.push_back(c);
        }
      }
      // Skips the division by zero below. If no shift holds a bubble, best stays empty and so does
      // the result.
      if (spots.empty()) continue;
      glm::vec2 mean(0.0f);
      for (const auto& c : spots) mean += c;
      mean /= static_cast<float>(spots.size());
      const float imbalance = glm::length(mean - centroid);
      // Balance decides between equal counts alone. Both comparisons are strict, so the first of
      // two equal grids stays and the layout comes out the same on each run.
      if (spots.size() > best.size() || (spots.size() == best.size() && imbalance < bestImbalance)) {
        best = spots;
        bestImbalance = imbalance;
      }
    }
  }
  // Rows from the top, left to right.
  std::stable_sort(best.begin(), best.end(), [](glm::vec2 a, glm::vec2 b) {
    // Heights within 1 pixel count as the same row, which absorbs rounding. Rows are at least 43
    // pixels apart at the smallest pitch of 50, so two rows cannot be taken for one.
    return std::abs(a.y - b.y) > 1.0f ? a.y > b.y : a.x < b.x;
  });
  std::vector<PopItArt::BubbleSpot> out;
  const float unit = PopItArt::kToyWorld / P;
  for (const glm::vec2& c : best) {
    PopItArt::BubbleSpot s;
    // The painting's centre becomes the toy's origin, in world units; ToPixels is the inverse and
    // has to change with it.
    s.position = (c - glm::vec2(P * 0.5f)) * unit;
    s.radius = r * unit;
    // One colour, taken at the centre, for the whole bubble, even where it straddles two bands.
    s.color = ColourAt(look, c);
    out.push_back(s);
  }
  return out;
}

glm::vec2 ToPixels(glm::vec2 world) { return world * (P / PopItArt::kToyWorld) + glm::vec2(P * 0.5f); }

void PaintBoard(art::Canvas& c, const Look& look, const std::vector<PopItArt::BubbleSpot>& spots, float scale) {
  // The toy is laid out at full size and scaled last, so board and icon share one drawing at
  // different scales.
  const art::Path outline = OutlineOf(look).Transformed(art::Scaling({scale, scale}));
  art::ShapeStyle s;
  s.fill = art::Paint::Pattern([look, scale](glm::vec2 p) {
    // Back to full-size coordinates, because ColourAt and the noise expect them. Without this a
    // small icon would show just a corner of the colour pattern.
    const glm::vec2 q = p / scale;
    const Color base = ColourAt(look, q);
    // Matte silicone: a soft light from the top left and a faint grain.
    const float light = 0.5f + 0.5f * (q.y - q.x) / P;
    const float grain = art::Fbm({q.x / 40.0f, q.y / 40.0f}, 3) * 0.04f;
    // Light is 1 at the top left, 0.5 in the middle and 0 at the bottom right. Grain may push the
    // sum slightly past the ends, which the unclamped mix simply carries on.
    return Color::LerpUnclamped(art::Shade(base, 0.1f), art::Tint(base, 0.12f), light + grain).WithAlpha(1.0f);
  });
  s.dropShadow = art::ShadowStyle{{4.0f * scale, -9.0f * scale}, 9.0f * scale, 0.0f, Color(0.12f, 0.08f, 0.2f, 0.35f)};
  s.bevel = art::BevelStyle{16.0f * scale, 1.2f, 120.0f, 40.0f, Color(1, 1, 1, 0.55f), Color(0.1f, 0.05f, 0.2f, 0.35f)};
  c.DrawShape(outline, s);
  // One rim round the whole silhouette (its parts overlap, so no outline of each part).
  const art::Mask whole = c.Coverage(outline);
  // The grown mask times the inverted original leaves a thin band just outside the silhouette. The
  // minimum of 1 pixel keeps it visible on icons, where 2.5 * scale would fall below that.
  c.FillMask(art::Multiplied(art::Dilated(whole, std::max(1.0f, 2.5f * scale)), art::Inverted(whole)),
             art::Paint(art::Shade(ColourAt(look, {P * 0.5f, P * 0.5f}), 0.45f).WithAlpha(0.7f)));
  // The socket of every bubble: a soft groove round where it stands.
  c.PushClip(outline);
  for (const auto& b : spots) {
    const glm::vec2 at = ToPixels(b.position) * scale;
    const float rad = b.radius * (P / PopItArt::kToyWorld) * scale;
    art::Path ring;
    ring.AddCircle(at, rad + 3.0f * scale);
    // A pale ring, moved right and down, goes under the dark one drawn next. What shows of it
    // reads as the groove's far edge catching the light from the top left.
    c.Stroke(ring.Transformed(art::Translation({1.5f * scale, -2.0f * scale})),
             art::StrokeStyle{4.0f * scale, art::LineJoin::Round, art::LineCap::Round}, art::Paint(Color(1, 1, 1, 0.35f)));
    c.Stroke(ring, art::StrokeStyle{3.0f * scale, art::LineJoin::Round, art::LineCap::Round},
             art::Paint(art::Shade(b.color, 0.35f).WithAlpha(0.55f)));
  }
  // The clip held the grooves inside the toy. It must come off here, since Icon goes on drawing
  // its dots on the same canvas.
  c.PopClip();
}

// A grey-white dome, shaded round by a light at the top left; the bubble's tint colours it.
void PaintDome(art::Canvas& c, bool dimple) {
  const float N = static_cast<float>(c.width());
  const glm::vec2 o{N * 0.5f, N * 0.5f};
  // For a 128 pixel canvas the radius is about 60, leaving almost 4 pixels round the disc for its
  // soft edge.
  const float R = N * 0.47f;
  art::Path disc;
  disc.AddCircle(o, R);
  const glm::vec3 light = glm::normalize(glm::vec3(-0.5f, 0.6f, 0.62f));
  c.FillMask(c.Coverage(disc), art::Paint::Pattern([=](glm::vec2 p) {
    glm::vec2 q = (p - o) / R;
    // Points on the rim can lie just outside the unit disc; the limit keeps the square root below
    // from going negative.
    const float r2 = std::min(glm::dot(q, q), 1.0f);
    if (dimple) q = -q;  // a hollow: lit where a dome is dark
    // The added depth flattens the normals. The hollow gets 0.8 against the dome's 0.15, so its
    // shading changes far more gently.
    glm::vec3 n(q.x, q.y, std::sqrt(1.0f - r2) + (dimple ? 0.8f : 0.15f));
    n = glm::normalize(n);
    const float lit = std::max(0.0f, glm::dot(n, light));
    // The dome ranges from 0.5 to 1.05 and the hollow from 0.62 to 0.92. Keeping both light and
    // grey lets a tint multiplied over them stay recognisable.
    const float v = dimple ? 0.62f + 0.3f * lit : 0.5f + 0.55f * lit;
    // The light's mirrored ray is compared with the direction to the viewer; the power of 24
    // shrinks the match to a small bright spot.
    const float glare = dimple ? 0.0f : std::pow(std::max(0.0f, glm::dot(glm::reflect(-light, n), glm::vec3(0, 0, 1))), 24.0f);
    Color col(v, v, v, 1.0f);
    col = Color::Lerp(col, Color::White(), 0.65f * glare);
    return col;
  }));
  // The rim where the bubble meets the board.
  art::Path rim;
  rim.AddCircle(o, R - 1.5f);
  c.Stroke(rim, art::StrokeStyle{2.5f, art::LineJoin::Round, art::LineCap::Round},
           art::Paint(dimple ? Color(0.4f, 0.4f, 0.45f, 0.6f) : Color(0.55f, 0.55f, 0.6f, 0.5f)));
  if (!dimple) {
    art::Path glint;
    glint.AddEllipse(o + glm::vec2(-0.34f, 0.36f) * R, glm::vec2(0.2f, 0.12f) * R);
    // The ellipse is carried to the origin, turned by 35 degrees and carried back. Turned where it
    // stands, it would swing round the canvas corner instead of its own centre.
    c.FillMask(art::Blur(c.Coverage(glint.Transformed(art::Translation(-(o + glm::vec2(-0.34f, 0.36f) * R)))
                                        .Transformed(art::Rotation(35.0f))
                                        .Transformed(art::Translation(o + glm::vec2(-0.34f, 0.36f) * R))),
                         1.5f),
               art::Paint(Color(1, 1, 1, 0.9f)));
  } else {
    // The hollow's inner shadow at its top left.
    art::Path hollow;
    hollow.AddCircle(o, R * 0.92f);
    art::Path cut;
    // A slightly smaller disc, moved right and down, is cut from the hollow; what remains is a
    // crescent at the top left.
    cut.AddCircle(o + glm::vec2(0.12f, -0.14f) * R, R * 0.86f);
    c.FillMask(art::Blur(art::Multiplied(c.Coverage(hollow), art::Inverted(c.Coverage(cut))), 3.0f),
               art::Paint(Color(0.15f, 0.12f, 0.2f, 0.45f)));
  }
}

// Renames the sprite behind the pointer, so other holders see the name too. The pointer must not
// be null.
engine::SpritePtr Named(engine::SpritePtr s, const std::string& name) {
  s->name = name;
  return s;
}

}  // namespace

PopItArt& PopItArt::Get() { return engine::Engine::Get().GetModule<PopItArt>(); }

// Nothing is stored here: each call searches all 36 grid shifts again, so a caller that needs the
// spots repeatedly should keep them.
std::vector<PopItArt::BubbleSpot> PopItArt::Layout(PopItFidgetId id) { return PackBubbles(LookOf(id)); }

engine::art::Path PopItArt::OutlineParts(PopItFidgetId id) { return OutlinePartsOf(LookOf(id)); }

// Unlike OutlineParts, the contours here all turn the same way, and curves have become polygons.
engine::art::Path PopItArt::Outline(PopItFidgetId id) { return OutlineOf(LookOf(id)); }

const engine::SpritePtr& PopItArt::Board(PopItFidgetId id) {
  // Sized once and not resized afterwards, so references handed out earlier stay valid.
  if (boards_.empty()) boards_.resize(kIdCount);
  const int i = std::clamp(static_cast<int>(id), 0, kIdCount - 1);
  if (!boards_[static_cast<std::size_t>(i)]) {
    const Look look = LookOf(id);
    const auto spots = PackBubbles(look);
    const std::string key = "popit:board:" + std::to_string(i);
    auto tex = art::PaintedTexture(key, kBoardPixels, kBoardPixels,
                                   [look, spots](art::Canvas& c) { PaintBoard(c, look, spots, 1.0f); });
    // P / kToyWorld pixels a unit make the board kToyWorld units wide. The spots use the same
    // ratio, which is what puts bubble sprites over their painted sockets.
    boards_[static_cast<std::size_t>(i)] =
        Named(engine::Sprite::Create(tex, {0.5f, 0.5f}, P / kToyWorld), "PopItBoard_" + QuorTools::EnumName(id));
  }
  return boards_[static_cast<std::size_t>(i)];
}

const engine::SpritePtr& PopItArt::Icon(PopItFidgetId id) {
  if (icons_.empty()) icons_.resize(kIdCount);
  const int i = std::clamp(static_cast<int>(id), 0, kIdCount - 1);
  if (!icons_[static_cast<std::size_t>(i)]) {
    constexpr int kIcon = 160;
    const float scale = static_cast<float>(kIcon) / P;
    const Look look = LookOf(id);
    // Look and spots are worked out now, but the painting may run after this function has
    // returned, so the lambda below holds its own copies.
    const auto spots = PackBubbles(look);
    // The chooser lists every toy and shows a few: each icon is painted when it first shows.
    auto tex = art::PaintedOnFirstUse("popit:icon:" + std::to_string(i), kIcon, kIcon, [look, spots, scale](art::Canvas& c) {
      PaintBoard(c, look, spots, scale);
      // An icon is a single picture without bubble sprites on top, so simple shaded dots stand in
      // for the domes. They come after the board to cover the sockets' inner edges.
      for (const auto& b : spots) {
        const glm::vec2 at = ToPixels(b.position) * scale;
        const float rad = b.radius * (P / kToyWorld) * scale;
        art::Path dot;
        dot.AddCircle(at, rad);
        art::ShapeStyle s;
        // The gradient's centre sits up and to the left by 0.35 of the radius, matching the
        // board's light.
        s.fill = art::Paint::Radial(engine::Gradient({{0.0f, art::Tint(b.color, 0.45f)}, {1.0f, art::Shade(b.color, 0.12f)}}),
                                    at + glm::vec2(-0.35f, 0.35f) * rad, rad * 1.6f);
        c.DrawShape(dot, s);
      }
    });
    icons_[static_cast<std::size_t>(i)] = Named(engine::Sprite::Create(tex), "PopItIcon_" + QuorTools::EnumName(id));
  }
  return icons_[static_cast<std::size_t>(i)];
}

const engine::SpritePtr& PopItArt::Dome() {
  // 128 pixels at 128 a unit make a sprite one world unit across, with the disc itself 0.94 wide.
  // The dimple shares these numbers, so either can replace the other at the same scale.
  if (!dome_) dome_ = Named(art::PaintedSprite("popit:dome", 128, 128, [](art::Canvas& c) { PaintDome(c, false); }, {0.5f, 0.5f}, 128.0f), "PopItDome");
  return dome_;
}

const engine::SpritePtr& PopItArt::Dimple() {
  if (!dimple_) dimple_ = Named(art::PaintedSprite("popit:dimple", 128, 128, [](art::Canvas& c) { PaintDome(c, true); }, {0.5f, 0.5f}, 128.0f), "PopItDimple");
  return dimple_;
}

const engine::SpritePtr& PopItArt::Shadow() {
  if (!shadow_) {
    // At 12.8 pixels a unit the sprite measures 10 by 5 world units, and a small blurred picture
    // is enough for it.
    shadow_ = Named(art::PaintedSprite("popit:shadow", 128, 64, [](art::Canvas& c) {
      art::Path e;
      e.AddEllipse({64, 32}, {52, 20});
      c.FillMask(art::Blur(c.Coverage(e), 7.0f), art::Paint(Color(0.2f, 0.1f, 0.3f, 0.35f)));
    }, {0.5f, 0.5f}, 12.8f), "PopItShadow");
  }
  return shadow_;
}

const engine::SpritePtr& PopItArt::Hand() {
  if (!hand_) {
    // The pivot (0.45, 0.95) is pixel (72, 190), just inside the tip of the pointing finger, so
    // placing the sprite at a point makes the finger touch it.
    hand_ = Named(art::PaintedSprite("popit:hand", 160, 200, [](art::Canvas& c) {
      const Color skin = Color::FromRGB(0xFFD2B0);
      art::ShapeStyle s;
      s.fill = art::Paint::Linear(engine::Gradient({{0.0f, art::Shade(skin, 0.08f)}, {1.0f, art::Tint(skin, 0.2f)}}), {0, 0}, {160, 200});
      s.dropShadow = art::ShadowStyle{{3, -5}, 5.0f, 0.0f, Color(0, 0, 0, 0.3f)};
      s.stroke = art::StrokeStyle{4.0f, art::LineJoin::Round, art::LineCap::Round};
      s.strokePaint = art::Paint(Color::FromRGB(0x9C5F3E));
      art::Path hand;
      hand.AddRoundedRect({30, 14, 106, 100}, 38.0f);       // the fist
      hand.AddRoundedRect({58, 80, 36, 112}, 18.0f);        // the pointing finger
      c.DrawShape(hand, s);
      art::Path knuckles;
      knuckles.MoveTo({96, 100}).LineTo({132, 100});
      c.Stroke(knuckles, art::StrokeStyle{3.0f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(Color::FromRGB(0xC98A66)));
      art::Path nail;
      nail.AddRoundedRect({64, 160, 24, 26}, 10.0f);
      c.Fill(nail, art::Paint(Color(1, 1, 1, 0.6f)));
    }, {0.45f, 0.95f}), "PopItHand");
  }
  return hand_;
}

const std::vector<engine::SpritePtr>& PopItArt::Emojis() {
  // The four faces are made together, in order from sad to happiest, and the index into the vector
  // is the mood.
  if (emojis_.empty()) {
    for (int i = 0; i < 4; ++i) {
      emojis_.push_back(Named(art::PaintedSprite("popit:emoji:" + std::to_string(i), 128, 128, [i](art::Canvas& c) {
        const glm::vec2 o{64, 64};
        art::Path face;
        face.AddCircle(o, 56);
        art::ShapeStyle s;
        const Color base = i == 0 ? Color::FromRGB(0xB7C3D6) : i == 1 ? Color::FromRGB(0xFFE08A) : Color::FromRGB(0xFFD23F);
        s.fill = art::Paint::Radial(engine::Gradient({{0.0f, art::Tint(base, 0.35f)}, {1.0f, art::Shade(base, 0.15f)}}), o + glm::vec2(-18, 20), 80.0f);
        s.stroke = art::StrokeStyle{3.0f, art::LineJoin::Round, art::LineCap::Round};
        s.strokePaint = art::Paint(art::Shade(base, 0.45f));
        c.DrawShape(face, s);
        const Color ink = Color::FromRGB(0x4A3A2A);
        art::Path eyes;
        if (i == 3) {
          // Happy closed eyes.
          eyes.MoveTo({34, 76}).QuadTo({44, 90}, {54, 76});
          eyes.MoveTo({74, 76}).QuadTo({84, 90}, {94, 76});
          c.Stroke(eyes, art::StrokeStyle{5.0f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(ink));
        } else {
          eyes.AddEllipse({44, 76}, {6, 9}).AddEllipse({84, 76}, {6, 9});
          c.Fill(eyes, art::Paint(ink));
        }
        art::Path mouth;
        // Gives -10, 4, 18 and 32. The curve's control point then lies at y = 58, 35.6, 13.2 and
        // -9.2 against corners at 42: above them it bends into a frown, below them into a smile.
        const float bend = -10.0f + 14.0f * static_cast<float>(i);  // frown to a wide smile
        mouth.MoveTo({40, 42}).QuadTo({64, 42 - bend * 1.6f}, {88, 42});
        c.Stroke(mouth, art::StrokeStyle{5.0f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(ink));
        if (i >= 2) {
          art::Path cheeks;
          cheeks.AddCircle({28, 56}, 9).AddCircle({100, 56}, 9);
          c.FillMask(art::Blur(c.Coverage(cheeks), 3.0f), art::Paint(Color(1.0f, 0.45f, 0.5f, 0.45f)));
        }
      }), "PopItEmoji" + std::to_string(i)));
    }
  }
  return emojis_;
}

const std::vector<PopItArt::Clip>& PopItArt::Pops() {
  // The six variants are built in one go on the first request. Their seeds are fixed, so the set
  // is the same on each run.
  if (pops_.empty()) {
    engine::Synth synth;
    // A silicone pop: a low, rounded thump with a soft smack on top; each a little different.
    struct V {
      float hz, seconds, smack;
      std::uint32_t seed;
    };
    const V variants[] = {{300, 0.11f, 1500, 1}, {340, 0.10f, 1700, 2}, {270, 0.12f, 1350, 3},
                          {380, 0.09f, 1900, 4}, {320, 0.10f, 1600, 5}, {250, 0.13f, 1250, 6}};
    int n = 0;
    for (const V& v : variants) {
      engine::Samples body = synth.Pop(v.hz, v.seconds, 0.8f, v.seed);
      // The thump follows the variant's pitch: for 300 Hz it slides from 165 down to 90 Hz,
      // beneath the body.
      engine::Samples thump = synth.Sweep(v.hz * 0.55f, v.hz * 0.3f, 0.07f,
                                          engine::Voice{engine::Waveform::Sine, {0.001f, 0.05f, 0.0f, 0.02f}, 0.5f});
      synth.MixInto(body, thump, 0.0f, 0.8f);
      engine::Samples smack = synth.NoiseBurst(0.018f, engine::Filter{engine::Filter::Kind::BandPass, v.smack, 1.4f},
                                               engine::Voice{engine::Waveform::WhiteNoise, {0.001f, 0.015f, 0.0f, 0.005f}, 0.4f, v.seed});
      synth.MixInto(body, smack, 0.0f, 0.5f);
      // Levelled after the layers are mixed, so the variants come out at a like loudness although
      // their sums differ.
      engine::Synth::Normalize(body, 0.8f);
      // The body is moved into the clip and must not be used after this. Clip names count from 1.
      pops_.push_back(synth.ToClip("PopItPop" + std::to_string(++n), std::move(body)));
    }
  }
  return pops_;
}

const PopItArt::Clip& PopItArt::FlipSound() {
  if (!flip_) {
    engine::Synth synth;
    // The toy turning over: an airy swish rising and falling, and a soft slap as it lands.
    engine::Samples swish = synth.NoiseBurst(0.55f, engine::Filter{engine::Filter::Kind::BandPass, 900.0f, 0.8f},
                                             engine::Voice{engine::Waveform::PinkNoise, {0.25f, 0.2f, 0.3f, 0.2f}, 0.5f, 7});
    engine::Samples slap = synth.Pop(180.0f, 0.12f, 0.7f, 9);
    // The slap comes in at 0.62, late in the swish, while the rising tone below starts near the
    // beginning.
    synth.MixInto(swish, slap, 0.62f, 0.9f);
    engine::Samples up = synth.Sweep(420.0f, 760.0f, 0.35f, engine::Voice{engine::Waveform::Triangle, {0.05f, 0.1f, 0.4f, 0.15f}, 0.15f});
    synth.MixInto(swish, up, 0.05f, 0.6f);
    // Levelling comes last, once the three layers are summed, because mixing changes the peak.
    engine::Synth::Normalize(swish, 0.7f);
    flip_ = synth.ToClip("PopItFlip", std::move(swish));
  }
  return flip_;
}

}  // namespace Tranquo::MiniGame::PopIt
