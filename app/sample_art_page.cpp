/*
 * Adds a second page to an existing scene, together with a button that switches between that page
 * and the rest of the scene. The page object starts empty and inactive; the first press fills it
 * through BuildPage, which paints the pictures, builds the meshes and places them through
 * AddSprite and AddMesh. On opening, the other active root objects are switched off and
 * remembered, and on closing exactly those are switched on again. The button's listener keeps this
 * memory in a shared State.
 */
#include "app/sample_art_page.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/art/canvas.h"
#include "engine/art/materials.h"
#include "engine/art/matcap.h"
#include "engine/art/mesh_builder.h"
#include "engine/art/paint_cache.h"
#include "engine/art/palette.h"
#include "engine/art/recipes.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/factory.h"

namespace app {
namespace {

using engine::Color;
using engine::GameObject;
namespace art = engine::art;
namespace ui = engine::ui;

constexpr float kPi = 3.14159265f;

// Turns its object slowly about its own up axis.
class Turn : public engine::Component {
 public:
  explicit Turn(float degreesPerSecond) : speed_(degreesPerSecond) {}
  // Scaled by the frame time, so the pace does not depend on the frame rate: at 30 degrees per
  // second a frame of 1/60 s turns the object by half a degree.
  void Update() override { transform().Rotate({0, speed_ * engine::Time::deltaTime(), 0}); }

 private:
  float speed_;
};

GameObject* AddSprite(GameObject& parent, const std::string& name, engine::TexturePtr texture, glm::vec3 pos,
                      float worldWidth) {
  GameObject* g = engine::Engine::Get().CreateObject(name, &parent);
  auto* r = g->AddComponent<engine::SpriteRenderer>();
  // The pixels per unit are chosen so that the picture comes out worldWidth wide whatever its
  // resolution; the height follows from its proportions. The 512 by 256 banknote at width 4.6 gets
  // about 111 pixels per unit and is 2.3 high. The texture must exist and worldWidth must not be
  // 0.
  r->sprite = engine::Sprite::Create(texture, {0.5f, 0.5f}, static_cast<float>(texture->width()) / worldWidth);
  r->sortingOrder = 2;
  g->transform().SetLocalPosition(pos);
  return g;
}

// Uses two nested objects: the holder keeps the position and the tilt, and the inner one carries
// the mesh and the turning. The mesh thus spins about an axis that stays tilted. The inner object
// is what is returned, so moving the result moves the mesh relative to its holder.
GameObject* AddMesh(GameObject& parent, const std::string& name, engine::MeshPtr mesh, Color color, glm::vec3 pos,
                    glm::vec3 euler, float turn) {
  GameObject* holder = engine::Engine::Get().CreateObject(name, &parent);
  holder->transform().SetLocalPosition(pos);
  holder->transform().SetEulerAngles(euler);
  GameObject* g = engine::Engine::Get().CreateObject(name + " Mesh", holder);
  g->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  auto* r = g->AddComponent<engine::MeshRenderer>();
  auto material = engine::Material::Create(color);
  // Carries its matcap for the matcap shading mode; lit shading ignores it.
  art::SetMatcap(*material, art::MatcapTexture(art::MatcapKind::GlossyPlastic, color, 128));
  r->SetSharedMaterial(material);
  // A turn of 0 adds no component; the vase and the star stand still this way.
  if (turn != 0.0f) g->AddComponent<Turn>(turn);
  return g;
}

// A material swatch: the material in a rounded tile with a bevel and its name.
engine::TexturePtr Swatch(art::MaterialKind kind) {
  // The material's name is part of the key, so different kinds do not share one cached picture.
  std::string key = std::string("showcase:swatch:") + art::MaterialName(kind);
  return art::PaintedTexture(key, 192, 192, [kind](art::Canvas& c) {
    // Leaves a margin inside the 192 pixel square: 8 on three sides and 10 at the low y side,
    // where the drop shadow, shifted by -4, needs the room.
    engine::Rect box{8, 10, 176, 174};
    art::Path tile;
    tile.AddRoundedRect(box, 26);
    art::ShapeStyle s;
    s.fill = art::MaterialPaint(kind, box);
    s.dropShadow = art::ShadowStyle{{0, -4}, 3, 0, Color(0, 0, 0, 0.35f)};
    s.innerShadow = art::ShadowStyle{{0, -3}, 4, 0, Color(0, 0, 0, 0.35f)};
    s.bevel = art::BevelStyle{7, 1.0f, 115, 40, Color(1, 1, 1, 0.5f), Color(0, 0, 0, 0.35f)};
    s.stroke = art::StrokeStyle{3, art::LineJoin::Round, art::LineCap::Round};
    s.strokePaint = Color(0, 0, 0, 0.35f);
    c.DrawShape(tile, s);
    auto font = engine::Font::Bold();
    // Without a usable bold font the tile is still painted, only without its name.
    if (font && font->valid()) {
      art::TextStyle t;
      t.fill = Color::White();
      t.outline = Color::FromRGB(0x3B3346);
      t.outlineWidth = 3;
      t.shadow = art::ShadowStyle{{0, -2}, 1, 0, Color(0, 0, 0, 0.5f)};
      std::string name = art::MaterialName(kind);
      // Makes the first letter a capital by its distance from 'a', as in "wood" to "Wood". This
      // expects a name that is not empty and begins with a small ASCII letter.
      name[0] = static_cast<char>(name[0] - 'a' + 'A');
      c.DrawText(name, *font, 30, {box.x, box.y + 6, box.width, 44}, t);
    }
  });
}

art::Path StarOutline() {
  art::Path p;
  p.AddStar({0, 0}, 0.55f, 0.26f, 5);
  return p;
}

// Places everything as children of the page, so that one SetActive on it shows or hides the lot.
// Meant to run once; a second call would add a second set of objects.
void BuildPage(GameObject& page) {
  // Icons from the icon recipe: a row of four.
  const art::IconRecipe icons[] = {
      {Color::FromRGB(0x3A86FF), art::Glyph::Bubbles, Color::FromRGB(0x9AD1FF), "Pop", 0.22f},
      {Color::FromRGB(0xFF6F91), art::Glyph::Heart, Color::FromRGB(0xFFE066), "", 0.22f},
      {Color::FromRGB(0x7BD389), art::Glyph::Coin, Color::FromRGB(0xFFC53D), "Coins", 0.22f},
      {Color::FromRGB(0xB28DFF), art::Glyph::Diamond, Color::FromRGB(0x6EE7F9), "", 0.22f},
  };
  // The centres are -2.34, -0.78, 0.78 and 2.34, even about the middle; at a width of 1.45 a gap
  // of 0.11 remains between icons. The swatches below use the same columns.
  for (int i = 0; i < 4; ++i) {
    AddSprite(page, "Art Icon " + std::to_string(i + 1), art::IconTexture(icons[i], 256),
              {-2.34f + 1.56f * static_cast<float>(i), 3.55f, 0}, 1.45f);
  }
  // A banknote.
  art::BanknoteRecipe note;
  AddSprite(page, "Art Banknote", art::BanknoteTexture(note, 512, 256), {0, 1.55f, 0}, 4.6f);
  // The material strip.
  const art::MaterialKind kinds[] = {art::MaterialKind::Wood, art::MaterialKind::BrushedMetal, art::MaterialKind::Cloth,
                                     art::MaterialKind::Paper};
  for (int i = 0; i < 4; ++i) {
    AddSprite(page, std::string("Art Swatch ") + art::MaterialName(kinds[i]), Swatch(kinds[i]),
              {-2.34f + 1.56f * static_cast<float>(i), -0.6f, 0}, 1.4f);
  }
  // Matcaps: the five looks on one colour each.
  const art::MatcapKind looks[] = {art::MatcapKind::GlossyPlastic, art::MatcapKind::Metal, art::MatcapKind::Jelly,
                                   art::MatcapKind::Glass, art::MatcapKind::Rubber};
  const Color lookColors[] = {Color::FromRGB(0xFF6F91), Color::FromRGB(0xC9D1DB), Color::FromRGB(0x7BD389),
                              Color::FromRGB(0x8EC5FC), Color::FromRGB(0xFFB25B)};
  // looks and lookColors are read by the same index, so they must keep the same length and order.
  for (int i = 0; i < 5; ++i) {
    engine::TexturePtr mc = art::MatcapTexture(looks[i], lookColors[i], 128);
    // Shown as round sprites: the matcap painted through a circle.
    std::string key = std::string("showcase:matcap-ball:") + art::MatcapName(looks[i]);
    // mc is captured by value, which keeps the matcap texture alive for as long as the painting
    // function is held.
    engine::TexturePtr ball = art::PaintedTexture(key, 128, 128, [mc](art::Canvas& c) {
      art::Path circle;
      circle.AddCircle({64, 64}, 60);
      art::Mask m = c.Coverage(circle);
      // The shadow is laid down before the clip is set, as the clip would cut off the part that
      // falls outside the circle. The texture then fills a square of 120 from 4 to 124, which is
      // just the extent of a circle of radius 60 about 64.
      c.DropShadow(m, art::ShadowStyle{{0, -3}, 2.5f, 0, Color(0, 0, 0, 0.3f)});
      c.PushClip(circle);
      c.DrawTexture(*mc, {4, 4, 120, 120});
      c.PopClip();
    });
    AddSprite(page, std::string("Art Matcap ") + art::MatcapName(looks[i]), ball,
              {-2.5f + 1.25f * static_cast<float>(i), -3.95f, 0}, 0.95f);
  }

  // The meshes, lit.
  art::MeshOptions o;
  o.occlusionStrength = 0.7f;
  // Points are radius and height. The line climbs the outside from the foot to the lip at 1.04 and
  // comes back down the inside to 0.1, which gives the wall a thickness and the vase a floor. Both
  // ends lie on the axis, so no hole is left there.
  std::vector<glm::vec2> vase = {{0, 0},        {0.26f, 0},     {0.36f, 0.12f}, {0.4f, 0.34f}, {0.33f, 0.6f},
                                 {0.2f, 0.78f}, {0.2f, 0.92f},  {0.28f, 1.02f}, {0.25f, 1.04f}, {0.16f, 0.93f},
                                 {0.16f, 0.8f}, {0.28f, 0.6f},  {0.34f, 0.34f}, {0.3f, 0.14f}, {0, 0.1f}};
  for (auto& p : vase) p *= glm::vec2(1.1f, 1.05f);
  std::vector<glm::vec3> spring;
  // 121 points make 120 pieces over three turns, 40 to a turn or 9 degrees each. Including i = 120
  // brings the spring to its full height, from -0.5 to 0.5.
  for (int i = 0; i <= 120; ++i) {
    float t = static_cast<float>(i) / 120.0f;
    float a = t * 3.0f * 2.0f * kPi;
    spring.push_back({0.32f * std::cos(a), -0.5f + t, 0.32f * std::sin(a)});
  }
  float y = -2.2f;
  AddMesh(page, "Art Rounded Box", art::RoundedBox({0.75f, 0.75f, 0.75f}, 0.16f, 4, o), Color::FromRGB(0x5DA9E9),
          {-2.5f, y, 0}, {-20, 0, 0}, 30.0f);
  AddMesh(page, "Art Torus", art::Torus(0.36f, 0.15f, 40, 20, o), Color::FromRGB(0xF08CAE), {-1.25f, y, 0}, {-65, 0, 0},
          40.0f);
  // The vase's profile starts at its foot and is about 1.09 high after scaling, so it is lowered
  // by 0.5 to sit roughly centred in the row like its neighbours.
  AddMesh(page, "Art Vase", art::Lathe(vase, 36, o), Color::FromRGB(0xFFB25B), {0, y - 0.5f, 0}, {-12, 0, 0}, 0.0f);
  AddMesh(page, "Art Star", art::Extrude(StarOutline(), 0.26f, 0.07f, 3, 1.0f, o), Color::FromRGB(0xFFD166),
          {1.25f, y, 0}, {0, 25, 0}, 0.0f);
  AddMesh(page, "Art Tube", art::Tube(spring, 0.065f, 12, false, o), Color::FromRGB(0x7BD389), {2.5f, y, 0},
          {-15, 0, 0}, 45.0f);
}

}  // namespace

void AddArtPage(engine::Scene& scene) {
  engine::Engine& e = engine::Engine::Get();
  GameObject* page = scene.CreateObject("ArtPage");
  page->SetActive(false);
  GameObject* canvas = ui::CreateCanvas(e, "ArtCanvas", 10);
  auto* title = ui::CreateText(*canvas, "ArtTitle", "Art toolkit", ui::Place::At({0.5f, 1.0f}, {700, 120}, {0, -90}), 72);
  title->gameObject().SetActive(false);
  auto* button = ui::CreateButton(*canvas, "ArtButton", "Art", ui::Place::At({1.0f, 1.0f}, {190, 110}, {-30, -40}),
                                  ui::Palette::Warm(), 48);
  struct State {
    bool built = false;
    bool showing = false;
    std::vector<GameObject*> hidden;
  };
  // Shared, because the listener goes on using it after this function has returned.
  auto state = std::make_shared<State>();
  engine::Scene* sc = &scene;
  button->onClick.AddListener([state, sc, page, canvas, title] {
    state->showing = !state->showing;
    if (state->showing) {
      if (!state->built) {
        BuildPage(*page);
        state->built = true;
      }
      // Everything of the first page steps aside but the camera and the lights.
      state->hidden.clear();
      for (GameObject* g : sc->GetRootGameObjects()) {
        // The canvas stays because it holds the button that leads back. Objects that are already
        // inactive are passed over, otherwise closing the page would switch on things that were
        // off before it opened.
        if (g == page || g == canvas || !g->activeSelf()) continue;
        if (g->GetComponent<engine::Camera>() || g->GetComponent<engine::Light>()) continue;
        g->SetActive(false);
        state->hidden.push_back(g);
      }
    } else {
      for (GameObject* g : state->hidden) g->SetActive(true);
      state->hidden.clear();
    }
    page->SetActive(state->showing);
    title->gameObject().SetActive(state->showing);
  });
}

}  // namespace app
