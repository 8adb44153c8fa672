/*
 * Builds the whole scene in code: camera, backdrop, face, two nostrils and a hand that hints at
 * the pull. The nostrils get only a template here and grow their hairs from it in their own Start.
 * Layers are set by sprite order, from the backdrop at -10 through head, looks, nose and hairs to
 * the hand at 20. Positions come from the header's constants and have to agree with the painted
 * nose. Register hands the builder to the scene registry under the scene's name.
 */
#include "minigames/fidget/hairynoses/hairy_noses_scene.h"

#include <string>

#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "minigames/fidget/hairynoses/hairy_noses.h"
#include "minigames/fidget/hairynoses/hairy_noses_art.h"
#include "shell/kit/scene_parts.h"
#include "shell/scenes.h"

namespace Tranquo::MiniGame::HairyNoses {
namespace {

// A hand that shows the pull on a hair until the first hair is plucked.
class HandHint : public engine::Component {
 public:
  std::vector<engine::Weak<Nostril>> nostrils;

 protected:
  // The builder has to place the hand before this runs, as the path is measured from its position.
  // It slides from y = -1.0 to -3.2, jumps back and repeats without end.
  void Start() override {
    const glm::vec3 at = transform().localPosition();
    engine::DOLocalMoveY(transform(), at.y - 2.2f, 1.1f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetDelay(0.4f);
  }
  void Update() override {
    for (const auto& n : nostrils) {
      // Looked up again each frame, because a nostril replaces its set when it regrows and has
      // none before its first spawn.
      NostrilHair* set = n ? n->CurrentSet() : nullptr;
      if (set && set->currentHair) {
        // Nothing here switches the hand on again, so one grabbed hair ends the hint for this
        // scene.
        gameObject().SetActive(false);
        return;
      }
    }
  }
};

}  // namespace

engine::Template HairSetTemplate() {
  // Captures nothing and fetches the art when it runs, so the template stays usable after this
  // function has returned.
  return engine::Template("NostrilHairSet", [](engine::GameObject& root) {
    auto& art = HairyNosesArt::Get();
    auto* set = root.AddComponent<NostrilHair>();
    set->_soundPickHair = art.Plucks();
    set->_soundOugh = art.Ouches();
    const auto& looks = art.Hairs();
    for (int i = 0; i < kHairsPerSet; ++i) {
      // Four hairs give -0.5, -0.17, 0.17 and 0.5, which become x = -0.3 to 0.3 and tilts of -11
      // to 11 degrees, fanning the tips outward. At least two hairs are needed, or this divides by
      // zero.
      const float u = static_cast<float>(i) / static_cast<float>(kHairsPerSet - 1) - 0.5f;  // -0.5 .. 0.5
      engine::GameObject* g = root.engine().CreateObject("Hair_" + std::to_string(i), &root);
      g->transform().SetLocalPosition({0.6f * u, 0.03f * static_cast<float>(i % 2), 0.0f});
      g->transform().SetLocalEulerAngles({0.0f, 0.0f, 22.0f * u});
      // The remainders 0, 1, 2, 0 give scales 1.1, 1.22, 1.34 and 1.1, so neighbours differ in
      // length.
      g->transform().SetLocalScale(glm::vec3(1.1f + 0.12f * static_cast<float>((i * 7) % 3)));
      Kit::AddSprite(*g, looks[static_cast<std::size_t>(i) % looks.size()], 3);
      auto* body = g->AddComponent<engine::Rigidbody2D>();
      // Keeps the hair hanging in place; gravity comes on only when a plucked hair is let go.
      body->SetBodyType(engine::RigidbodyType2D::Kinematic);
      body->SetGravityScale(0.0f);
      auto* box = g->AddComponent<engine::BoxCollider2D>();
      // A fingertip wide (about half a unit on the screen, whatever the hair's scale) and reaching
      // a little above the root, so a finger put down on the drawn root finds its hair; where
      // neighbours overlap the nearest strand wins.
      const float scale = g->transform().localScale().x;
      box->SetSize({kHairHitWidth / scale, HairyNosesArt::kHairLength + kHairHitAboveRoot / scale});
      // Centres the box between its two ends. At scale 1.1 it runs from -1.25 to 0.27 in local
      // units, which is 1.375 below the root to 0.3 above it in the world.
      box->SetOffset({0.0f, (kHairHitAboveRoot / scale - HairyNosesArt::kHairLength) * 0.5f});
      // Roots are 0.2 apart and the boxes 0.5 wide, so they overlap; as triggers they can do so
      // without pushing each other.
      box->SetIsTrigger(true);
      g->AddComponent<Hair>()->parentNostril = set;
    }
  });
}

void BuildHairyNosesScene(engine::Scene& scene) {
  engine::Engine& engine = engine::Engine::Get();
  auto& art = HairyNosesArt::Get();

  engine::GameObject* camObject = scene.CreateObject("HairyNosesCamera");
  camObject->SetTag("MainCamera");
  camObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  // Half the view's height: 19.2 units, the same as the backdrop. Its 10.8 width fills a 9:16
  // screen exactly; a wider one shows the background colour at the sides.
  cam->orthographicSize = 9.6f;
  cam->backgroundColor = engine::Color::FromRGB(0xCFEFEA);

  scene.CreateObject("GameManager")->AddComponent<GameManager>();
  Kit::AddSprite(*scene.CreateObject("Backdrop"), art.Backdrop(), -10);

  // The face: head, its two looks and the nose; it winces on a pluck.
  engine::GameObject* face = scene.CreateObject("Face");
  face->transform().SetPosition({0.0f, kFaceY, 0.0f});
  Kit::AddSprite(*face, art.Head(), 0);
  auto* emotion = face->AddComponent<FaceEmotion>();
  engine::GameObject* normal = engine.CreateObject("NormalFace", face);
  Kit::AddSprite(*normal, art.NormalLook(), 1);
  engine::GameObject* hurt = engine.CreateObject("HurtFace", face);
  Kit::AddSprite(*hurt, art.HurtLook(), 1);
  // Both looks share one sprite order, so just one may be active; the calm one shows first.
  hurt->SetActive(false);
  emotion->normalFace = normal;
  emotion->hurtFace = hurt;
  engine::GameObject* nose = engine.CreateObject("Nose", face);
  nose->transform().SetLocalPosition({0.0f, -0.3f, 0.0f});
  Kit::AddSprite(*nose, art.Nose(), 2);

  // The nostrils sit apart from the face, so the wince never shifts a hair under the finger.
  const engine::Template hairSet = HairSetTemplate();
  std::vector<engine::Weak<Nostril>> nostrils;
  for (int side = 0; side < 2; ++side) {
    engine::GameObject* g = scene.CreateObject(side == 0 ? "NostrilLeft" : "NostrilRight");
    g->transform().SetPosition({side == 0 ? -kNostrilX : kNostrilX, kNostrilY, 0.0f});
    auto* nostril = g->AddComponent<Nostril>();
    // The prefab, emotion and camera have to be set before the nostril's Start, which spawns the
    // first set.
    nostril->nostrilHairPrefab = hairSet;
    nostril->emotion = emotion;
    nostril->cameraMain = cam;
    nostrils.emplace_back(nostril);
  }

  engine::GameObject* hand = scene.CreateObject("HandHint");
  // The fingertip is the sprite's pivot, so it starts on the left nostril's hairs, 0.7 below their
  // roots.
  hand->transform().SetPosition({-kNostrilX + 0.1f, kNostrilY - 0.7f, 0.0f});
  Kit::AddSprite(*hand, art.Hand(), 20);
  hand->AddComponent<HandHint>()->nostrils = nostrils;
}

void Register() { SceneRegistry::Add(kSceneName, BuildHairyNosesScene); }

}  // namespace Tranquo::MiniGame::HairyNoses
