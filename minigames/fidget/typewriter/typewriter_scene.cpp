/*
 * Builds the typewriter from simple meshes and wires its gameplay components to one another.
 * Camera, light, desk and machine body come first, then the ribbon, type bars and keys, and last
 * the carriage with its two sheets. The order matters: the ribbon exists before the bars that
 * point to it, and the writing is measured before the carriage because the width of a character
 * sets the carriage's travel. The strike point is the shared reference for bars, ribbon, platen
 * and paper.
 */
#include "minigames/fidget/typewriter/typewriter_scene.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/art/mesh_builder.h"
#include "engine/physics3d/collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shape.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "minigames/fidget/typewriter/typewriter.h"
#include "minigames/fidget/typewriter/typewriter_art.h"
#include "shell/kit/scene_parts.h"
#include "shell/scenes.h"

namespace Tranquo::MiniGame::Typewriter {
namespace {

using engine::Color;
using engine::GameObject;

constexpr float kPlatenRadius = 0.3f;
constexpr float kPlatenLength = 3.8f;
constexpr float kPaperWidth = 3.5f;
constexpr float kPaperTop = 0.75f;      // sheet-local, above the sheet's origin
constexpr float kPaperBottom = -3.75f;  // sheet-local
constexpr float kTextTop = 0.45f;       // sheet-local top of the first line
// Letter keys have colliders 0.44 wide, so this leaves 0.08 between neighbours; a tighter pitch
// would soon make their tap areas overlap.
constexpr float kKeyPitch = 0.52f;
// Has to be at least 2, since BuildTypeBars divides by kTypeBars - 1. Thirteen bars over 120
// degrees stand 10 degrees apart.
constexpr int kTypeBars = 13;

const glm::vec3 kPlatenCentre{0.0f, kStrikePoint.y, kStrikePoint.z + 0.35f};

GameObject* Marker(GameObject* parent, const std::string& name, glm::vec3 localPos) {
  GameObject* g = engine::Engine::Get().CreateObject(name, parent);
  g->transform().SetLocalPosition(localPos);
  return g;
}

// The character pitch and the text size that give lines kLinePitch apart.
struct TypeMetrics {
  float characterSize = 0.03f;
  float advance = 0.14f;  // world units a character
};

// Measures at characterSize 1 and derives the scale from that. Ten Ms give the width of one
// character; the height of two lines less that of one gives the pitch without the extra room
// around a block. Font, fontSize and lineSpacing have to be set beforehand. The string is put
// back, but characterSize is left at 1 for the caller to overwrite.
TypeMetrics Measure(engine::TextMesh& t) {
  const std::string saved = t.text;
  t.characterSize = 1.0f;
  t.text = "MMMMMMMMMM";
  const glm::vec2 one = t.localSize();
  t.text = "MMMMMMMMMM\nM";
  const glm::vec2 two = t.localSize();
  t.text = saved;
  float pitch = two.y - one.y;
  float advance = one.x / 10.0f;
  // Written as negated comparisons so that NaN is caught along with zero and negative sizes; the
  // division by pitch below then has a positive divisor.
  if (!(pitch > 0.0f) || !(advance > 0.0f)) {
    // The face's usual proportions when it cannot be measured.
    pitch = static_cast<float>(t.fontSize) * 1.164f * t.lineSpacing / 10.0f;
    // With the scene's fontSize 64 and lineSpacing 0.8 the fallback pitch is about 5.96 and the
    // advance about 3.85, so a character ends up about 0.65 of kLinePitch wide.
    advance = static_cast<float>(t.fontSize) * 0.602f / 10.0f;
  }
  TypeMetrics m;
  m.characterSize = kLinePitch / pitch;
  m.advance = advance * m.characterSize;
  return m;
}

void AddLabel(GameObject* cap, const std::string& label, float top, float size) {
  if (label.empty()) return;
  GameObject* g = engine::Engine::Get().CreateObject("Scritta", cap);
  // The 0.004 lifts the letters off the cap; in the same plane the two would flicker.
  g->transform().SetLocalPosition({0.0f, top + 0.004f, 0.0f});
  g->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  auto* t = g->AddComponent<engine::TextMesh>();
  t->text = label;
  t->fontSize = 48;
  t->characterSize = size;
  t->fontStyle = engine::FontStyle::Bold;
  t->anchor = engine::TextAnchor::MiddleCenter;
  t->alignment = engine::TextAlignment::Center;
  t->color = Color::FromRGB(0x24303A);
}

// Splits a key in two: the root keeps the tag, the collider and the stem, while the cap object
// under it carries the visible top and the label. The tap area therefore stays put while the cap
// goes down. `at` is the cap's centre and must lie above deckTop, as the difference is the stem's
// length.
Key* AddKey(GameObject* keys, const std::string& word, const std::string& label, glm::vec3 at, float width,
            float deckTop) {
  auto& art = TypewriterArt::Get();
  engine::Engine& e = engine::Engine::Get();
  GameObject* root = e.CreateObject(KeyObjectName(word), keys);
  root->SetTag(kKeyTag);
  root->transform().SetLocalPosition(at);
  auto* box = root->AddComponent<engine::BoxCollider>();
  const float depth = 0.46f;
  box->SetSize({width, 0.36f, depth});
  box->SetCenter({0.0f, -0.06f, 0.0f});
  // The stem down into the deck stays; the cap with its label moves.
  const float stem = at.y - deckTop;
  // Half its length down puts the stem's top at the cap's centre and its foot on the deck: a
  // first-row key at y 1.22 over a deck at 0.7 gets 0.52.
  Kit::AddMesh(*root, "Stem", engine::Mesh::Cylinder(0.05f, stem, 10), art.Chrome(), {0.0f, -stem * 0.5f, 0.0f});
  GameObject* cap = e.CreateObject("Mesh", root);
  const bool round = width < 0.6f;
  if (round) {
    Kit::AddMesh(*cap, "Cap", engine::Mesh::Cylinder(0.2f, 0.1f, 28), art.KeyCap(), {0.0f, 0.0f, 0.0f});
    Kit::AddMesh(*cap, "Rim", engine::art::Torus(0.205f, 0.028f, 28, 8), art.KeyRim(), {0.0f, 0.0f, 0.0f});
  } else {
    Kit::AddMesh(*cap, "Cap", engine::art::RoundedBox({width - 0.04f, 0.1f, 0.3f}, 0.05f), art.KeyCap(), {0.0f, 0.0f, 0.0f});
    Kit::AddMesh(*cap, "Rim", engine::art::RoundedBox({width, 0.06f, 0.34f}, 0.03f), art.KeyRim(), {0.0f, -0.04f, 0.0f});
  }
  // size() counts bytes, so the shift arrow, three bytes in UTF-8, gets the smaller text and a
  // single letter the larger.
  AddLabel(cap, label, 0.05f, label.size() > 1 ? 0.032f : 0.04f);
  auto* key = root->AddComponent<Key>();
  key->word = word;
  key->mesh = cap;
  key->posStartKey = glm::vec3(0.0f);
  key->posEndKey = {0.0f, -0.2f, 0.0f};
  return key;
}

void BuildKeys(GameObject* machine, float deckTop) {
  GameObject* keys = engine::Engine::Get().CreateObject("Keys", machine);
  // One sideways shift per entry of kKeyRows; adding a row there needs an entry here, or
  // offsets[row] reads past the end.
  const float offsets[] = {0.0f, 0.13f, 0.26f, 0.1f};
  int row = 0;
  for (const char* letters : kKeyRows) {
    const int n = static_cast<int>(std::strlen(letters));
    const float z = -0.95f - 0.56f * static_cast<float>(row);
    const float y = 1.22f - 0.09f * static_cast<float>(row);
    for (int i = 0; i < n; ++i) {
      const std::string word(1, letters[i]);
      // Centres the row on x = 0, then shifts it: the first row's ten keys run from -2.34 to 2.34,
      // the second's from -2.21 to 2.47 with its 0.13.
      const float x = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * kKeyPitch + offsets[row];
      AddKey(keys, word, word, {x, y, z}, 0.44f, deckTop);
    }
    ++row;
  }
  const float z = -0.95f - 0.56f * 4.0f;
  const float y = 1.22f - 0.09f * 4.0f;
  AddKey(keys, " ", "", {0.0f, y, z}, 2.8f, deckTop);
  Key* left = AddKey(keys, "null", "\u21E7", {-2.1f, y, z}, 0.44f, deckTop);
  // Both shift keys share the word "null", so AddKey names both Key_null; the new names keep the
  // two apart.
  left->gameObject().SetName("Key_ShiftLeft");
  Key* right = AddKey(keys, "null", "\u21E7", {2.1f, y, z}, 0.44f, deckTop);
  right->gameObject().SetName("Key_ShiftRight");
}

// The yaw belongs to the bar and the rest tilt to the arm inside it, so a strike can be a plain
// turn of the bar about its own x axis.
void BuildTypeBars(GameObject* machine, Ribbon* ribbon) {
  auto& art = TypewriterArt::Get();
  engine::Engine& e = engine::Engine::Get();
  GameObject* basket = e.CreateObject("TypeBars", machine);
  auto* control = basket->AddComponent<AuctionControll>();
  // Pivots on an arc in front of the strike point and below it; a bar rests lying back into the
  // machine and swings up a quarter turn to put its slug on the strike point.
  constexpr float kOut = 0.5f, kBelow = 1.0f;
  const float length = std::sqrt(kOut * kOut + kBelow * kBelow);
  // kOut 0.5 and kBelow 1 give an arm of about 1.118 and a tilt of about -26.6 degrees. Ninety
  // degrees more makes 63.4, where the slug's centre stands 1.0 above the pivot and 0.5 in from
  // it, which is the strike point.
  const float tilt = -std::atan2(kOut, kBelow) * 57.29578f;
  for (int i = 0; i < kTypeBars; ++i) {
    const float phi = -60.0f + 120.0f * static_cast<float>(i) / static_cast<float>(kTypeBars - 1);
    const float rad = phi / 57.29578f;
    GameObject* bar = e.CreateObject("TypeBar_" + std::to_string(i), basket);
    bar->transform().SetLocalPosition(kStrikePoint - glm::vec3(0.0f, kBelow, 0.0f) -
                                      kOut * glm::vec3(std::sin(rad), 0.0f, std::cos(rad)));
    // The arm points along -z, so the half turn aims it from the pivot towards the strike point.
    bar->transform().SetLocalEulerAngles({0.0f, 180.0f + phi, 0.0f});
    GameObject* arm = e.CreateObject("Arm", bar);
    arm->transform().SetLocalEulerAngles({tilt, 0.0f, 0.0f});
    Kit::AddMesh(*arm, "Rod", engine::Mesh::Box({0.045f, 0.03f, length}), art.Chrome(), {0.0f, 0.0f, -length * 0.5f});
    Kit::AddMesh(*arm, "Slug", engine::art::RoundedBox({0.1f, 0.09f, 0.07f}, 0.02f), art.BodyDark(), {0.0f, 0.0f, -length});
    auto* auction = bar->AddComponent<Auction>();
    auction->ribbon = ribbon;
    control->auctions.push_back(auction);
  }
}

GameObject* PaperQuad(GameObject* sheet, const std::string& name) {
  GameObject* quad = Kit::AddMesh(*sheet, name, engine::Mesh::Quad({1.0f, 1.0f}), TypewriterArt::Get().Paper(), {});
  // With culling off the sheet is drawn from behind as well.
  quad->GetComponent<engine::MeshRenderer>()->backfaceCulling = false;
  return quad;
}

}  // namespace

std::string KeyObjectName(const std::string& word) {
  if (word == " ") return "Key_Space";
  if (word == ",") return "Key_Comma";
  if (word == ".") return "Key_Period";
  return "Key_" + word;
}

void BuildTypewriterScene(engine::Scene& scene) {
  engine::Engine& e = engine::Engine::Get();
  auto& art = TypewriterArt::Get();

  // Camera high in front, looking down on the keys; the presented sheet faces it.
  GameObject* camObject = scene.CreateObject("TypewriterCamera");
  camObject->SetTag("MainCamera");
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->fieldOfView = 52.0f;
  cam->backgroundColor = Color::FromRGB(0xE4F3EC);
  camObject->transform().SetPosition({0.0f, 10.4f, -8.6f});
  camObject->transform().LookAt({0.0f, 1.5f, -1.2f});

  GameObject* sun = scene.CreateObject("Sun");
  sun->AddComponent<engine::Light>()->intensity = 1.0f;
  sun->transform().SetEulerAngles({50.0f, -25.0f, 0.0f});

  // The desk and the machine's soft shadow on it.
  // A wooden desk top, its grain repeated a few times across.
  engine::MeshPtr deskTop = std::make_shared<engine::Mesh>(*engine::Mesh::Quad({30.0f, 30.0f}));
  // Done on a copy of the quad's mesh, so other holders of the original keep their coordinates.
  for (glm::vec2& uv : deskTop->uv) uv *= 5.0f;
  Kit::AddMesh(*scene.CreateObject("Desk"), "Top", deskTop, art.Desk(), {0.0f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f});
  GameObject* shadow = scene.CreateObject("Shadow");
  shadow->transform().SetPosition({0.0f, 0.01f, -0.7f});
  shadow->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
  shadow->transform().SetLocalScale({8.0f, 6.4f, 1.0f});
  auto* blob = shadow->AddComponent<engine::SpriteRenderer>();
  blob->sprite = engine::Sprite::FromShape(engine::Shape::SoftCircle(128, Color(0.25f, 0.18f, 0.1f, 0.4f)), 128.0f);

  GameObject* machine = scene.CreateObject("Typewriter");
  GameObject* manager = e.CreateObject("TypewriterManager", machine);
  manager->AddComponent<PlayGame>();
  auto* keyControll = manager->AddComponent<KeyControll>();
  keyControll->tagKey = kKeyTag;
  keyControll->soundKey = art.KeyClacks();

  // Body: the key deck in front, the hood over the type bars behind it, the spools on top.
  const float deckTop = 0.7f;
  Kit::AddMesh(*machine, "Deck", engine::art::RoundedBox({6.0f, deckTop, 3.6f}, 0.25f), art.Body(), {0.0f, deckTop * 0.5f, -1.65f});
  Kit::AddMesh(*machine, "Hood", engine::art::RoundedBox({6.0f, 1.3f, 1.6f}, 0.32f), art.Body(), {0.0f, 0.65f, 0.9f});
  Kit::AddMesh(*machine, "Rail", engine::Mesh::Cylinder(0.07f, 6.2f, 16), art.Chrome(), {0.0f, 1.36f, kPlatenCentre.z}, {0.0f, 0.0f, 90.0f});
  for (int side = -1; side <= 1; side += 2) {
    const float x = 2.2f * static_cast<float>(side);
    Kit::AddMesh(*machine, side < 0 ? "SpoolLeft" : "SpoolRight", engine::Mesh::Cylinder(0.42f, 0.12f, 28), art.BodyDark(),
         {x, 1.36f, 0.95f});
    Kit::AddMesh(*machine, side < 0 ? "RibbonLeft" : "RibbonRight", engine::Mesh::Cylinder(0.34f, 0.14f, 28), art.Ribbon(),
         {x, 1.4f, 0.95f});
  }

  // The ribbon, bobbing up into the strike.
  GameObject* ribbonObject = Kit::AddMesh(*machine, "Ribbon", engine::art::RoundedBox({0.9f, 0.12f, 0.03f}, 0.01f), art.Ribbon(),
                                  {0.0f, kStrikePoint.y - 0.2f, kStrikePoint.z - 0.06f});
  auto* ribbon = ribbonObject->AddComponent<Ribbon>();
  ribbon->posStart = ribbonObject->transform().position();
  ribbon->posEnd = {0.0f, kStrikePoint.y, 0.0f};
  // The bars store the ribbon pointer, so the ribbon has to be made first.
  BuildTypeBars(machine, ribbon);
  BuildKeys(machine, deckTop);

  // The carriage: platen with its knobs and end plates, carrying the paper.
  GameObject* textObject = e.CreateObject("Text");
  auto* textMesh = textObject->AddComponent<engine::TextMesh>();
  textMesh->font = art.TypeFace();
  textMesh->fontSize = 64;
  textMesh->lineSpacing = 0.8f;
  textMesh->anchor = engine::TextAnchor::UpperLeft;
  textMesh->alignment = engine::TextAlignment::Left;
  textMesh->color = Color::FromRGB(0x1B2233);
  const TypeMetrics type = Measure(*textMesh);
  textMesh->characterSize = type.characterSize;

  // The writing's left edge lies half a full line left of the roller's centre, so here it starts
  // (7 - kCharactersPerLine / 2) advances from x = 0. The 7 and the line length belong together:
  // two more characters a line move that edge one advance to the left.
  const float initialX = 7.0f * type.advance;
  GameObject* rollerObject = e.CreateObject("Roller", machine);
  rollerObject->transform().SetLocalPosition({initialX, kPlatenCentre.y, kPlatenCentre.z});
  rollerObject->AddComponent<Roller>();
  // The travel markers belong to the machine; as children of the roller they would move along with
  // it.
  GameObject* initial = Marker(machine, "PositionInitialRoller", {initialX, kPlatenCentre.y, kPlatenCentre.z});
  GameObject* final = Marker(machine, "PositionFinalRoller",
                             {initialX - type.advance * kCharactersPerLine, kPlatenCentre.y, kPlatenCentre.z});
  GameObject* central = Marker(machine, "PositionCentralRoller", {0.0f, kPlatenCentre.y, kPlatenCentre.z});

  // The roll and both knobs sit under this object so they can turn together, while the end plates,
  // children of the roller, stay upright.
  GameObject* platen = e.CreateObject("TypewriterRullo", rollerObject);
  Kit::AddMesh(*platen, "Roll", engine::Mesh::Cylinder(kPlatenRadius, kPlatenLength, 32), art.Rubber(), {}, {0.0f, 0.0f, 90.0f});
  Kit::AddMesh(*platen, "KnobRight", engine::Mesh::Cylinder(0.26f, 0.18f, 24), art.BodyDark(), {kPlatenLength * 0.5f + 0.12f, 0.0f, 0.0f},
       {0.0f, 0.0f, 90.0f});
  GameObject* knobObject = e.CreateObject("Knob", platen);
  knobObject->transform().SetLocalPosition({-kPlatenLength * 0.5f - 0.17f, 0.0f, 0.0f});
  Kit::AddMesh(*knobObject, "Grip", engine::Mesh::Cylinder(0.36f, 0.26f, 12), art.BodyDark(), {}, {0.0f, 0.0f, 90.0f});
  Kit::AddMesh(*knobObject, "Cap", engine::Mesh::Sphere(0.22f, 20, 12), art.Chrome(), {-0.14f, 0.0f, 0.0f});
  knobObject->AddComponent<engine::SphereCollider>()->SetRadius(0.45f);
  auto* knob = knobObject->AddComponent<Knob>();
  knob->positionInitialRoller = initial;
  knob->positionFinalRoller = final;
  knob->typewriterRullo = platen;
  knob->soundDownLine = art.LineFeed();
  for (int side = -1; side <= 1; side += 2) {
    Kit::AddMesh(*rollerObject, side < 0 ? "PlateLeft" : "PlateRight", engine::art::RoundedBox({0.1f, 0.55f, 0.75f}, 0.04f), art.BodyDark(),
         {static_cast<float>(side) * (kPlatenLength * 0.5f + 0.02f), -0.18f, 0.05f});
  }

  // The paper behind the platen: rests down in the hood, rises when a sheet is fed, sinks a line
  // at a time.
  const float backZ = 0.42f;
  GameObject* back = e.CreateObject("BackSheet", rollerObject);
  // The sheet is 1.6 high and centred here, so its upper edge is at height 1.05, under the hood's
  // top of 1.3. Inserted at 0.2 the edge rises to 2.85; hidden at -2.8 it drops to -0.15, below
  // the desk.
  back->transform().SetLocalPosition({0.0f, -1.6f, backZ});
  GameObject* backPaper = PaperQuad(back, "Paper");
  backPaper->transform().SetLocalScale({kPaperWidth, 1.6f, 1.0f});
  auto* backSheet = back->AddComponent<BackSheet>();
  // These markers are children of the roller, so the sheet's resting places travel with the
  // carriage.
  backSheet->positionBackSheet = Marker(rollerObject, "PositionBackSheet", {0.0f, -1.6f, backZ});
  backSheet->positionBackSheetInserted = Marker(rollerObject, "PositionBackSheetInserted", {0.0f, 0.2f, backZ});
  backSheet->positionBackSheetHidden = Marker(rollerObject, "PositionBackSheetHidden", {0.0f, -2.8f, backZ});

  // The paper in front of the platen with the writing on it; its first line sits on the strike
  // point when it is fed in.
  const float frontZ = kStrikePoint.z - kPlatenCentre.z;
  // The middle of the first line is half a pitch under kTextTop; lowering the sheet by that
  // distance brings it level with the roller's axis, which has the strike point's height.
  const float insertedY = -(kTextTop - kLinePitch * 0.5f);
  GameObject* front = e.CreateObject("FrontSheet", rollerObject);
  front->transform().SetLocalPosition({0.0f, kPaperBottom - 0.6f, frontZ});
  GameObject* frontPaper = PaperQuad(front, "Paper");
  auto* fold = front->AddComponent<PaperFold>();
  fold->top = kPaperTop;
  fold->bottom = kPaperBottom;
  fold->width = kPaperWidth;
  // Comes to 1.71, a height taken from the scene's strike point, whereas top and bottom are
  // measured on the sheet.
  fold->foldY = kStrikePoint.y - 0.14f;
  fold->paper = frontPaper;
  textObject->SetParent(front, false);
  // Half a full line to the left centres the lines on the sheet, and the 0.01 towards the camera
  // keeps the letters in front of the paper.
  textObject->transform().SetLocalPosition({-type.advance * kCharactersPerLine * 0.5f, kTextTop, -0.01f});
  auto* text = textObject->AddComponent<Text>();
  text->text = textMesh;

  GameObject* tapObject = e.CreateObject("SheetTap", front);
  tapObject->transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  auto* box = tapObject->AddComponent<engine::BoxCollider>();
  box->SetSize({2.0f, 2.0f, 2.0f});
  auto* tap = tapObject->AddComponent<OnClickSheet>();
  tap->positionCentralRoller = central;
  tap->positionInitialRoller = initial;
  tap->boxColliderSheet = box;
  tap->soundPaperRoll = art.PaperRoll();

  auto* frontSheet = front->AddComponent<FrontSheet>();
  frontSheet->onClickSheet = tap;
  frontSheet->positionFrontSheet = Marker(rollerObject, "PositionFrontSheet", {0.0f, 3.7f, frontZ});
  frontSheet->positionFrontSheetInserted = Marker(rollerObject, "PositionFrontSheetInserted", {0.0f, insertedY, frontZ});
  frontSheet->positionFrontSheetHidden = Marker(rollerObject, "PositionFrontSheetHidden", {0.0f, kPaperBottom - 0.6f, frontZ});

  // The backdrop behind a presented sheet, just behind where it comes to rest.
  GameObject* fadeObject = scene.CreateObject("FadeBackground");
  auto* fade = fadeObject->AddComponent<FadeBackground>();
  GameObject* backdrop = e.CreateObject("Backdrop", fadeObject);
  // Half a unit behind the presented sheet's middle, facing the same way.
  backdrop->transform().SetPosition({0.0f, kPlatenCentre.y + 0.64f, kPlatenCentre.z - 2.52f});
  backdrop->transform().SetEulerAngles({57.0f, 0.0f, 0.0f});
  auto* dark = backdrop->AddComponent<engine::SpriteRenderer>();
  dark->sprite = art.Backdrop();
  // Starts with alpha 0, so the view is not darkened when the scene opens.
  dark->color = Color(1.0f, 1.0f, 1.0f, 0.0f);
  fade->image.push_back(dark);
}

void Register() { SceneRegistry::Add(kSceneName, BuildTypewriterScene); }

}  // namespace Tranquo::MiniGame::Typewriter
