/*
 * Paints the pictures and synthesizes the sounds of the animal dentist in code. A Look, picked by
 * the animal's id, carries the colours and the kind by which the painters of jaws, tooth and icon
 * vary their shapes; they hand a recipe to Sprite, which turns a pixel pivot into a fraction.
 * DentistArt makes a picture or clip on the first request, keeps it and returns a reference to it
 * from then on. Canvas coordinates have y running upward. The hinge pivots, the gum line and the
 * wedge of the mouth have to agree with the positions and the jaw angle used when an animal is put
 * together.
 */
#include "minigames/fidget/crocodiledentist/dentist_art.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "engine/art/canvas.h"
#include "engine/art/paint_cache.h"
#include "engine/art/palette.h"
#include "engine/audio/synth.h"
#include "engine/audio/voices.h"
#include "engine/render/curves.h"

namespace Tranquo::MiniGame::CrocodileDentist {
namespace {

namespace art = engine::art;
using engine::Color;
// At 60 pixels to the unit the 560 by 230 head comes out about 9.3 by 3.8 units. Changing the
// scale resizes these sprites but not the positions given in units elsewhere, so teeth, jaws and
// hand would no longer meet.
constexpr float kPpu = DentistArt::kPixelsPerUnit;

// Copied into the painting lambdas, so a recipe does not depend on the caller's Look staying
// alive. The key must differ between animals, because it starts the names of their sprites.
struct Look {
  const char* key;
  Color skin;    // the upper side
  Color belly;   // chin and underside
  Color detail;  // ridges, nose, fin shading
  enum class Kind { Crocodile, Dog, Shark } kind;
};

// Dog and Shark have their own entries; every other id, None included, gets the crocodile's look.
Look LookOf(AnimalDentistId id) {
  switch (id) {
    case AnimalDentistId::Dog:
      return {"dog", Color::FromRGB(0xD99A5B), Color::FromRGB(0xFFF1DF), Color::FromRGB(0x6B3F22), Look::Kind::Dog};
    case AnimalDentistId::Shark:
      return {"shark", Color::FromRGB(0x6C9BD2), Color::FromRGB(0xF4F8FF), Color::FromRGB(0x3F6A9E), Look::Kind::Shark};
    default:
      return {"croc", Color::FromRGB(0x5CC36B), Color::FromRGB(0xD9F2B0), Color::FromRGB(0x2F8C4A), Look::Kind::Crocodile};
  }
}

// The shared toy-like finish. Inner shade and outline are derived from the base colour, so a
// recoloured part stays consistent. The style is returned by value, which lets a caller drop the
// shadow or replace the outline for one part without touching the others.
art::ShapeStyle Glossy(Color base, float bevel = 14.0f) {
  art::ShapeStyle s;
  s.fill = art::Paint(base);
  s.dropShadow = art::ShadowStyle{{0.0f, -5.0f}, 5.0f, 0.0f, Color(0.15f, 0.12f, 0.25f, 0.3f)};
  s.bevel = art::BevelStyle{bevel, 1.0f, 115.0f, 40.0f, Color(1, 1, 1, 0.65f), art::Shade(base, 0.4f).WithAlpha(0.45f)};
  s.gloss = art::GlossStyle{};
  s.stroke = art::StrokeStyle{3.0f};
  s.strokePaint = art::Paint(art::Shade(base, 0.45f).WithAlpha(0.8f));
  return s;
}

engine::SpritePtr Sprite(const std::string& key, int w, int h, glm::vec2 pivotPx, const art::Recipe& recipe) {
  // The pivot comes in pixels and is passed on as a fraction of the size: (490, 40) on a 560 by
  // 230 canvas becomes (0.875, 0.174). The same w and h must therefore be the ones the recipe
  // paints for, and neither may be zero.
  auto s = art::PaintedSprite("dentist:" + key, w, h, recipe,
                              {pivotPx.x / static_cast<float>(w), pivotPx.y / static_cast<float>(h)}, kPpu);
  s->name = key;
  return s;
}

// Sizes and offsets scale with r. Pupil and glint sit left of the centre, so in the side views the
// animal looks toward its snout.
void Eye(art::Canvas& c, glm::vec2 at, float r, const Look& look) {
  art::Path white;
  white.AddCircle(at, r);
  art::ShapeStyle s = Glossy(look.kind == Look::Kind::Crocodile ? Color::FromRGB(0xFFE45C) : Color::White(), 4.0f);
  // Without this the eye would cast a shadow of its own onto the skin around it.
  s.dropShadow.reset();
  c.DrawShape(white, s);
  art::Path pupil;
  // The crocodile gets a slit about three times as tall as it is wide (0.7 to 0.22); the others
  // get a round pupil.
  if (look.kind == Look::Kind::Crocodile) {
    pupil.AddEllipse(at + glm::vec2(-r * 0.15f, 0.0f), {r * 0.22f, r * 0.7f});
  } else {
    pupil.AddCircle(at + glm::vec2(-r * 0.2f, -r * 0.05f), r * 0.55f);
  }
  c.Fill(pupil, art::Paint(Color::FromRGB(0x231F33)));
  art::Path glint;
  glint.AddCircle(at + glm::vec2(-r * 0.35f, r * 0.3f), r * 0.18f);
  c.Fill(glint, art::Paint(Color::White()));
}

// The head: hinge at (490, 40); the jaw's edge runs left along y = 40 to the snout's tip.
engine::SpritePtr UpperJaw(const Look& look) {
  constexpr int W = 560, H = 230;
  // Turned about this pivot by headIdleRotation, -28 degrees, the snout on the left swings up and
  // the mouth stands open. At headBiteRotation, 0, the jaw's edge lies level and the mouth is
  // shut.
  return Sprite(std::string(look.key) + ":upper", W, H, {490.0f, 40.0f}, [look](art::Canvas& c) {
    // Upper teeth along the jaw's edge, pointing down.
    for (int i = 0; i < 7; ++i) {
      // Seven teeth from x = 70 to x = 400, which is 7.0 to 1.5 units left of the hinge.
      const float x = 70.0f + 55.0f * static_cast<float>(i);
      art::Path t;
      // The roots reach up to y = 48 for the dog and 44 for the others, above the jaw's edge at
      // 40. The head is painted afterwards and covers that overlap, so no gap shows between tooth
      // and jaw.
      if (look.kind == Look::Kind::Dog) {
        t.AddRoundedRect({x - 13.0f, 14.0f, 26.0f, 34.0f}, 10.0f);
      } else {
        t.AddPolygon({{x - 14.0f, 44.0f}, {x + 14.0f, 44.0f}, {x, look.kind == Look::Kind::Shark ? 6.0f : 12.0f}});
      }
      art::ShapeStyle ts = Glossy(Color::FromRGB(0xFFFDF5), 4.0f);
      ts.dropShadow.reset();
      c.DrawShape(t, ts);
    }
    art::Path head;
    // The dog's snout ends higher, which makes a blunter muzzle. Nose and nostril are placed from
    // the same value and move with it.
    const float tipY = look.kind == Look::Kind::Dog ? 130.0f : 95.0f;
    // The outline follows the flat bottom past the hinge at 490 to 520, goes up over the back of
    // the head and returns to the snout. The bottom must stay level at the pivot's height, or the
    // shut jaw would sit tilted on the gum.
    head.MoveTo({40.0f, 40.0f})
        .LineTo({520.0f, 40.0f})
        .QuadTo({560.0f, 120.0f}, {520.0f, 210.0f})
        .QuadTo({420.0f, 232.0f}, {330.0f, 175.0f})
        .QuadTo({150.0f, 140.0f}, {40.0f, tipY})
        .QuadTo({8.0f, 70.0f}, {40.0f, 40.0f})
        .Close();
    c.DrawShape(head, Glossy(look.skin, 18.0f));
    // Lip, bumps and the shark's pale band are plain shapes that ignore the curved outline; the
    // clip trims them to it.
    c.PushClip(head);
    // The lighter lip along the jaw.
    art::Path lip;
    lip.AddRect({0.0f, 40.0f, static_cast<float>(W), 22.0f});
    c.Fill(lip, art::Paint(look.belly.WithAlpha(0.85f)));
    if (look.kind == Look::Kind::Crocodile) {
      for (int i = 0; i < 9; ++i) {
        art::Path bump;
        // The i % 3 term cycles the heights 110, 118 and 126, which keeps the nine bumps from
        // forming a straight row.
        bump.AddEllipse({90.0f + 45.0f * static_cast<float>(i), 110.0f + 8.0f * static_cast<float>(i % 3)}, {14.0f, 9.0f});
        c.Fill(bump, art::Paint(look.detail.WithAlpha(0.55f)));
      }
    }
    if (look.kind == Look::Kind::Shark) {
      art::Path shade;
      // Starts at 62, where the lip ends, so the shark's belly colour fades upward in two steps,
      // from 0.85 to 0.5 opacity.
      shade.AddRect({0.0f, 62.0f, static_cast<float>(W), 30.0f});
      c.Fill(shade, art::Paint(look.belly.WithAlpha(0.5f)));
    }
    // The clip has to end before the features below: fin and scutes rise over the head's outline
    // and would be cut off.
    c.PopClip();
    switch (look.kind) {
      case Look::Kind::Crocodile: {
        art::Path nostril;
        nostril.AddEllipse({58.0f, tipY - 2.0f}, {16.0f, 12.0f});
        c.DrawShape(nostril, Glossy(look.skin, 5.0f));
        art::Path hole;
        hole.AddEllipse({56.0f, tipY}, {5.0f, 4.0f});
        c.Fill(hole, art::Paint(look.detail));
        // Scutes along the back of the head.
        for (int i = 0; i < 5; ++i) {
          art::Path scute;
          const float x = 250.0f + 45.0f * static_cast<float>(i);
          // Base and tip climb 8 pixels per scute to follow the rising skull. The first spans 150
          // to 182 and the last 182 to 214, still inside the canvas height of 230.
          scute.AddPolygon({{x - 16.0f, 150.0f + 8.0f * static_cast<float>(i)}, {x, 182.0f + 8.0f * static_cast<float>(i)},
                            {x + 16.0f, 150.0f + 8.0f * static_cast<float>(i)}});
          c.DrawShape(scute, Glossy(look.detail, 4.0f));
        }
        // Painted after the scutes and before the eye, so it covers the scutes behind it and
        // carries the eye on top.
        art::Path brow;
        brow.AddCircle({400.0f, 190.0f}, 34.0f);
        c.DrawShape(brow, Glossy(look.skin, 8.0f));
        Eye(c, {398.0f, 196.0f}, 24.0f, look);
        break;
      }
      case Look::Kind::Dog: {
        art::Path nose;
        nose.AddEllipse({44.0f, tipY - 6.0f}, {32.0f, 24.0f});
        c.DrawShape(nose, Glossy(Color::FromRGB(0x2B2230), 6.0f));
        Eye(c, {300.0f, 165.0f}, 22.0f, look);
        art::Path brow;
        brow.MoveTo({272.0f, 198.0f}).QuadTo({300.0f, 212.0f}, {328.0f, 198.0f});
        c.Stroke(brow, art::StrokeStyle{6.0f}, art::Paint(look.detail));
        // The floppy ear.
        art::Path ear;
        ear.MoveTo({400.0f, 215.0f}).QuadTo({500.0f, 230.0f}, {505.0f, 150.0f}).QuadTo({500.0f, 70.0f}, {450.0f, 80.0f})
            .QuadTo({400.0f, 110.0f}, {400.0f, 215.0f}).Close();
        c.DrawShape(ear, Glossy(look.detail, 10.0f));
        break;
      }
      case Look::Kind::Shark: {
        art::Path fin;
        // The fin starts on the outline's own corner at (330, 175) and peaks at 228, two pixels
        // short of the canvas top. A taller fin needs a larger H; the pivot stays put, because it
        // is given in pixels from the bottom.
        fin.MoveTo({330.0f, 175.0f}).QuadTo({390.0f, 200.0f}, {430.0f, 228.0f}).LineTo({470.0f, 170.0f}).Close();
        c.DrawShape(fin, Glossy(look.detail, 6.0f));
        Eye(c, {250.0f, 120.0f}, 17.0f, look);
        break;
      }
    }
  });
}

// Body and lower jaw: hinge at (510, 206); the gum line runs along y = 200 from the chin.
engine::SpritePtr LowerJaw(const Look& look) {
  constexpr int W = 600, H = 250;
  // The pivot lies 6 pixels, or 0.1 unit, above the jaw's top edge at 200. With the hinge placed
  // at y = 0.1 on the animal, the gum line comes out at y = 0.
  return Sprite(std::string(look.key) + ":lower", W, H, {510.0f, 206.0f}, [look](art::Canvas& c) {
    art::Path jaw;
    jaw.MoveTo({30.0f, 200.0f})
        .LineTo({560.0f, 200.0f})
        .QuadTo({600.0f, 120.0f}, {570.0f, 20.0f})
        .LineTo({250.0f, 20.0f})
        .QuadTo({60.0f, 60.0f}, {22.0f, 150.0f})
        .QuadTo({16.0f, 190.0f}, {30.0f, 200.0f})
        .Close();
    c.DrawShape(jaw, Glossy(look.skin, 18.0f));
    c.PushClip(jaw);
    art::Path belly;
    belly.AddEllipse({280.0f, 40.0f}, {320.0f, 90.0f});
    c.Fill(belly, art::Paint(look.belly.WithAlpha(0.9f)));
    // The pink gum along the top.
    art::Path gum;
    // The strip reaches up to 208, but the clip stops at the jaw's top edge, so 22 pixels of pink
    // remain, from 178 to 200.
    gum.AddRect({0.0f, 178.0f, static_cast<float>(W), 30.0f});
    c.Fill(gum, art::Paint(Color::FromRGB(0xFF8FA8)));
    art::Path gumShade;
    // Straddles the strip's lower edge at 178 and marks the line where gum meets skin.
    gumShade.AddRect({0.0f, 176.0f, static_cast<float>(W), 5.0f});
    c.Fill(gumShade, art::Paint(Color::FromRGB(0xD9577A).WithAlpha(0.7f)));
    c.PopClip();
    switch (look.kind) {
      case Look::Kind::Crocodile:
        for (int i = 0; i < 4; ++i) {
          art::Path spot;
          spot.AddEllipse({330.0f + 50.0f * static_cast<float>(i), 140.0f - 10.0f * static_cast<float>(i % 2)}, {15.0f, 10.0f});
          c.Fill(spot, art::Paint(look.detail.WithAlpha(0.5f)));
        }
        break;
      case Look::Kind::Dog: {
        art::Path collar;
        collar.AddRoundedRect({500.0f, 20.0f, 40.0f, 160.0f}, 16.0f);
        c.DrawShape(collar, Glossy(Color::FromRGB(0xE8475F), 6.0f));
        art::Path tag;
        // Painted after the collar, so the tag hangs in front of its lower end.
        tag.AddCircle({520.0f, 30.0f}, 20.0f);
        c.DrawShape(tag, Glossy(Color::FromRGB(0xFFD23F), 6.0f));
        break;
      }
      case Look::Kind::Shark:
        for (int i = 0; i < 3; ++i) {
          art::Path gill;
          const float x = 470.0f + 22.0f * static_cast<float>(i);
          // The control point 12 pixels to the left bows the gill slit toward the snout.
          gill.MoveTo({x, 150.0f}).QuadTo({x - 12.0f, 110.0f}, {x, 70.0f});
          c.Stroke(gill, art::StrokeStyle{5.0f}, art::Paint(look.detail));
        }
        break;
    }
  });
}

// The inside of the open mouth, a wedge under the head: hinge at (450, 210). Its lower edge
// runs down from the hinge at the angle the mouth opens, so the open mouth is filled; shut, the
// whole wedge lies inside the lower jaw (its top stays under the jaw's top edge), hidden.
engine::SpritePtr Gum(const Look& look) {
  constexpr int W = 460, H = 220;
  // The look supplies the key alone. The recipe captures nothing, so the inside of the mouth is
  // painted alike for each animal.
  return Sprite(std::string(look.key) + ":gum", W, H, {450.0f, 210.0f}, [](art::Canvas& c) {
    art::Path wedge;
    // Seen from the pivot, the corner (150, 50) lies 300 pixels left and 160 down, an angle of
    // about 28 degrees, so the head's open rotation of -28 turns the lower edge level. When shut,
    // the top edge is 8 pixels (0.13 unit) below the hinge, just under the lower jaw's edge at 0.1
    // below it. A new opening angle has to be matched here.
    wedge.MoveTo({452.0f, 202.0f}).LineTo({12.0f, 202.0f}).LineTo({70.0f, 128.0f}).LineTo({150.0f, 50.0f}).Close();
    art::ShapeStyle s;
    // The gradient runs from dark at the hinge to lighter at the front, which gives the mouth its
    // depth.
    s.fill = art::Paint::Linear(engine::Gradient(Color::FromRGB(0x8E2344), Color::FromRGB(0xD2466E)), {450.0f, 210.0f},
                                {80.0f, 60.0f});
    c.DrawShape(wedge, s);
    // The tongue's ellipse reaches below the wedge; the clip keeps it from showing outside the
    // mouth.
    c.PushClip(wedge);
    art::Path tongue;
    tongue.AddEllipse({220.0f, 40.0f}, {190.0f, 60.0f});
    art::ShapeStyle t;
    t.fill = art::Paint(Color::FromRGB(0xFF7FA0));
    t.bevel = art::BevelStyle{10.0f, 1.0f, 115.0f, 40.0f, Color(1, 1, 1, 0.5f), Color(0.5f, 0.1f, 0.2f, 0.4f)};
    c.DrawShape(tongue, t);
    c.PopClip();
  });
}

// A tooth; its origin is 0.55 below its top, near its middle.
engine::SpritePtr Tooth(const Look& look) {
  constexpr int W = 52, H = 64;
  // At rest at y = 0.2 the tooth's top stands at 0.75; pressed to -0.2 it drops to 0.35, still
  // above the gum line. A new pivot height would have to go together with the 0.55 that TouchPos
  // uses.
  return Sprite(std::string(look.key) + ":tooth", W, H, {26.0f, 64.0f - 33.0f}, [look](art::Canvas& c) {
    art::Path t;
    // The shapes start at y = 0, 31 pixels under the pivot. At rest the root is thus at 0.2 - 0.52
    // = -0.32, below the gum line, where the lower jaw is drawn over it.
    switch (look.kind) {
      case Look::Kind::Dog:
        t.AddRoundedRect({6.0f, 0.0f, 40.0f, 60.0f}, 16.0f);
        break;
      case Look::Kind::Shark:
        t.MoveTo({4.0f, 0.0f}).LineTo({48.0f, 0.0f}).LineTo({30.0f, 62.0f}).QuadTo({26.0f, 64.0f}, {22.0f, 62.0f}).Close();
        break;
      case Look::Kind::Crocodile:
        t.MoveTo({6.0f, 0.0f}).LineTo({46.0f, 0.0f}).QuadTo({40.0f, 50.0f}, {26.0f, 62.0f}).QuadTo({12.0f, 50.0f}, {6.0f, 0.0f}).Close();
        break;
    }
    art::ShapeStyle s = Glossy(Color::FromRGB(0xFFFDF4), 6.0f);
    s.dropShadow.reset();
    s.strokePaint = art::Paint(Color::FromRGB(0xC9C0B0));
    c.DrawShape(t, s);
  });
}

engine::SpritePtr Icon(const Look& look) {
  constexpr int I = 160;
  return Sprite(std::string(look.key) + ":icon", I, I, {80.0f, 80.0f}, [look](art::Canvas& c) {
    // The head in a circle: face, mouth, teeth.
    art::Path bg;
    bg.AddCircle({80.0f, 80.0f}, 70.0f);
    c.Fill(bg, art::Paint(art::Tint(look.skin, 0.7f)));
    art::Path head;
    head.AddRoundedRect({22.0f, 40.0f, 116.0f, 80.0f}, 34.0f);
    c.DrawShape(head, Glossy(look.skin, 8.0f));
    art::Path mouth;
    mouth.AddRoundedRect({34.0f, 52.0f, 92.0f, 26.0f}, 12.0f);
    c.Fill(mouth, art::Paint(Color::FromRGB(0xB03158)));
    for (int i = 0; i < 5; ++i) {
      art::Path t;
      const float x = 44.0f + 18.0f * static_cast<float>(i);
      // The base lies on the mouth's top edge, 52 + 26 = 78, and the point hangs down to 66.
      t.AddPolygon({{x - 7.0f, 78.0f}, {x + 7.0f, 78.0f}, {x, 66.0f}});
      c.Fill(t, art::Paint(Color::White()));
    }
    Eye(c, {56.0f, 100.0f}, 12.0f, look);
    Eye(c, {104.0f, 100.0f}, 12.0f, look);
    switch (look.kind) {
      case Look::Kind::Dog: {
        // The side runs through -1 and 1, which mirrors the ear about the icon's centre at x = 80.
        for (int side = -1; side <= 1; side += 2) {
          art::Path ear;
          ear.AddEllipse({80.0f + static_cast<float>(side) * 58.0f, 92.0f}, {16.0f, 30.0f});
          c.DrawShape(ear, Glossy(look.detail, 5.0f));
        }
        art::Path nose;
        nose.AddEllipse({80.0f, 88.0f}, {12.0f, 8.0f});
        c.Fill(nose, art::Paint(Color::FromRGB(0x2B2230)));
        break;
      }
      case Look::Kind::Shark: {
        art::Path fin;
        fin.AddPolygon({{62.0f, 118.0f}, {98.0f, 118.0f}, {86.0f, 150.0f}});
        c.DrawShape(fin, Glossy(look.detail, 4.0f));
        break;
      }
      case Look::Kind::Crocodile:
        for (int side = -1; side <= 1; side += 2) {
          art::Path bump;
          // An offset of 24 puts the bumps right above the eyes at x = 56 and x = 104.
          bump.AddCircle({80.0f + static_cast<float>(side) * 24.0f, 122.0f}, 14.0f);
          c.DrawShape(bump, Glossy(look.skin, 4.0f));
        }
        break;
    }
  });
}

// Turns an id into an index for the four-entry arrays. Values below 0 or above 3 are pulled to the
// nearest slot, so the index stays in range; ids that land in the same slot share its entry.
int Slot(AnimalDentistId id) { return std::clamp(static_cast<int>(id), 0, 3); }

}  // namespace

DentistArt& DentistArt::Get() { return engine::Engine::Get().GetModule<DentistArt>(); }

// The first call for a slot paints its five pictures together; later calls return the stored set.
// The reference points into a fixed-size array of the module, so filling other slots does not move
// it.
const DentistArt::Animal& DentistArt::AnimalOf(AnimalDentistId id) {
  const auto slot = static_cast<std::size_t>(Slot(id));
  if (!made_[slot]) {
    const Look look = LookOf(id);
    Animal& a = animals_[slot];
    a.lowerJaw = LowerJaw(look);
    a.upperJaw = UpperJaw(look);
    a.gum = Gum(look);
    a.tooth = Tooth(look);
    a.icon = Icon(look);
    // Set last, so a slot counts as made once its pictures are in place. If painting throws, the
    // next call starts over.
    made_[slot] = true;
  }
  return animals_[slot];
}

// A light-blue examination glove pointing down; the finger's tip is the sprite's origin.
const engine::SpritePtr& DentistArt::Hand() {
  if (!hand_) {
    constexpr int W = 130, H = 200;
    // The finger spans x = 38 to 66, so 52 is its middle, and y = 2 lies just inside its tip.
    // Moving the sprite's origin to a point therefore puts the fingertip there.
    hand_ = Sprite("hand", W, H, {52.0f, 2.0f}, [](art::Canvas& c) {
      const Color glove = Color::FromRGB(0x9FD8FF);
      // Palm, finger and thumb share this style and overlap in paint order. The cuff comes last
      // and hides the palm's upper edge.
      art::ShapeStyle s = Glossy(glove, 8.0f);
      art::Path palm;
      palm.AddRoundedRect({22.0f, 70.0f, 92.0f, 100.0f}, 36.0f);
      c.DrawShape(palm, s);
      art::Path finger;
      finger.AddRoundedRect({38.0f, 0.0f, 28.0f, 110.0f}, 14.0f);
      c.DrawShape(finger, s);
      art::Path thumb;
      thumb.AddRoundedRect({92.0f, 84.0f, 30.0f, 58.0f}, 15.0f);
      c.DrawShape(thumb, s);
      for (int i = 0; i < 2; ++i) {
        art::Path knuckle;
        knuckle.MoveTo({70.0f + 15.0f * static_cast<float>(i), 80.0f}).LineTo({70.0f + 15.0f * static_cast<float>(i), 100.0f});
        c.Stroke(knuckle, art::StrokeStyle{3.0f}, art::Paint(art::Shade(glove, 0.35f)));
      }
      art::Path cuff;
      cuff.AddRoundedRect({18.0f, 160.0f, 100.0f, 40.0f}, 12.0f);
      c.DrawShape(cuff, Glossy(Color::White(), 6.0f));
    });
  }
  return hand_;
}

// The doctor's sleeve above the glove, reaching up off the screen.
const engine::SpritePtr& DentistArt::Sleeve() {
  if (!sleeve_) {
    constexpr int W = 110, H = 420;
    sleeve_ = Sprite("sleeve", W, H, {55.0f, 0.0f}, [](art::Canvas& c) {
      art::Path sleeve;
      // The shape is 460 tall on a canvas of 420, so its rounded upper end falls outside and the
      // sleeve leaves the picture with straight sides.
      sleeve.AddRoundedRect({6.0f, 0.0f, 98.0f, 460.0f}, 20.0f);
      c.DrawShape(sleeve, Glossy(Color::FromRGB(0xF4F6FF), 8.0f));
      art::Path stripe;
      stripe.AddRect({6.0f, 24.0f, 98.0f, 12.0f});
      c.Fill(stripe, art::Paint(Color::FromRGB(0x7FC8F8)));
    });
  }
  return sleeve_;
}

// The burst of pain where the jaw shuts on the finger.
const engine::SpritePtr& DentistArt::Ouch() {
  if (!ouch_) {
    constexpr int N = 120;
    ouch_ = Sprite("ouch", N, N, {60.0f, 60.0f}, [](art::Canvas& c) {
      art::Path star;
      star.AddStar({60.0f, 60.0f}, 56.0f, 30.0f, 9, 10.0f);
      art::ShapeStyle s = Glossy(Color::FromRGB(0xFFD23F), 6.0f);
      s.strokePaint = art::Paint(Color::FromRGB(0xFF6B3D));
      c.DrawShape(star, s);
      art::Path inner;
      // Centre and last two arguments match those of the outer star, so the spikes line up and a
      // yellow rim stays around the orange core.
      inner.AddStar({60.0f, 60.0f}, 30.0f, 16.0f, 9, 10.0f);
      c.Fill(inner, art::Paint(Color::FromRGB(0xFF6B3D)));
    });
  }
  return ouch_;
}

const engine::SpritePtr& DentistArt::Backdrop() {
  if (!backdrop_) {
    // Bypasses the Sprite helper because it uses 10 pixels per unit instead of 60: 108 by 192
    // pixels cover 10.8 by 19.2 units.
    backdrop_ = art::PaintedSprite(
        "dentist:backdrop", 108, 192,
        [](art::Canvas& c) {
          c.Fill(art::Path().AddRect(c.bounds()),
                 art::Paint::Linear(engine::Gradient(Color::FromRGB(0xBFE8FF), Color::FromRGB(0xE8F7FF)), {0.0f, 0.0f},
                                    {0.0f, 192.0f}));
          // A tiled clinic wall and a light bench under the patient.
          for (int y = 0; y < 192; y += 12) {
            art::Path line;
            line.AddRect({0.0f, static_cast<float>(y), 108.0f, 0.6f});
            c.Fill(line, art::Paint(Color(1, 1, 1, 0.5f)));
          }
          art::Path bench;
          // Begins 10 pixels left of the canvas and ends 10 pixels right of it, which keeps the
          // rounded corners out of sight.
          bench.AddRoundedRect({-10.0f, 40.0f, 128.0f, 34.0f}, 10.0f);
          c.Fill(bench, art::Paint(Color::FromRGB(0xFFD9E6)));
        },
        {0.5f, 0.5f}, 10.0f);
  }
  return backdrop_;
}

const std::vector<DentistArt::Clip>& DentistArt::ToothClicks() {
  if (clicks_.empty()) {
    engine::Synth synth;
    const float pitches[] = {900.0f, 1040.0f, 820.0f, 1180.0f};
    int n = 0;
    for (float hz : pitches) {
      // Each pitch yields a short click at twice its frequency and a knock at half of it: 900
      // gives 1800 and 450.
      engine::Samples s = synth.Click(hz * 2.0f, 0.012f, 0.4f);
      engine::Samples knock = synth.Pop(hz * 0.5f, 0.05f, 0.5f, static_cast<std::uint32_t>(n + 3));
      synth.MixInto(s, knock, 0.002f);
      // Levelled after the mix, since adding the knock changes the peak; the four clips then share
      // one level.
      engine::Synth::Normalize(s, 0.6f);
      // The counter advances after the knock has used n + 3, so the knocks get 3 to 6 while the
      // names run from ToothClick1 to ToothClick4.
      clicks_.push_back(synth.ToClip("ToothClick" + std::to_string(++n), std::move(s)));
    }
  }
  return clicks_;
}

const DentistArt::Clip& DentistArt::Bite(AnimalDentistId id) {
  // A reference, so the assignment below stores the clip in the module. With a copy the sound
  // would be built again at each call.
  Clip& clip = bites_[static_cast<std::size_t>(Slot(id))];
  if (!clip) {
    engine::Voices voices;
    const engine::Synth& synth = voices.synth();
    // A snap of the jaws and a heavy clunk; the dog adds a short growl.
    engine::Samples s = voices.DrumHit(engine::Drum::Clap, 0.7f);
    engine::Samples thud = voices.DrumHit(engine::Drum::Kick, 0.9f);
    synth.MixInto(s, thud, 0.0f, 0.8f);
    // The growl is mixed in before the normalizing step, so the dog's bite ends at the same level
    // as the others.
    if (id == AnimalDentistId::Dog) {
      engine::Samples growl = voices.Noise(engine::NoiseKind::Motor, 0.35f, 38.0f, 0.5f, 7);
      synth.MixInto(s, growl, 0.05f, 0.6f);
    }
    engine::Synth::Normalize(s, 0.85f);
    clip = synth.ToClip("DentistBite" + std::to_string(static_cast<int>(id)), std::move(s));
  }
  return clip;
}

const DentistArt::Clip& DentistArt::Scream() {
  if (!scream_) {
    engine::Voices voices;
    engine::Samples s = voices.Formant({engine::Vowel::A, engine::Vowel::A, engine::Vowel::O}, 520.0f, 760.0f, 0.55f,
                                       {7.0f, 0.6f}, 1.15f, 0.8f, 17);
    // Has to come before ToClip, which is handed the samples by move; s must not be used after
    // that.
    voices.Finish(s, 0.8f);
    scream_ = voices.synth().ToClip("DentistScream", std::move(s));
  }
  return scream_;
}

}  // namespace Tranquo::MiniGame::CrocodileDentist
