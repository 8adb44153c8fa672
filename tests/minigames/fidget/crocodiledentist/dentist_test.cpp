// The animal dentist as a player meets it: teeth tapped through the real input path, the hand
// that takes one tooth at a time, the one trap a round, the bite with its single interstitial
// two seconds later and the reset, and the animal row (select, ad, wheel).

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "minigames/fidget/crocodiledentist/dentist.h"
#include "minigames/fidget/crocodiledentist/dentist_scene.h"
#include "shell/home/ui_manager.h"
#include "shell/load_scene_manager.h"
#include "shell/settings/lucky_wheel.h"
#include "tests/shell_home/home_fixture.h"
#include "tests/support/fake_facade.h"
#include "toolkit/enum_names.h"

namespace {

namespace cd = Tranquo::MiniGame::CrocodileDentist;
namespace ic = Tranquo::MiniGame::ItemChooser;
using ic::ButtonState;
using QuorTools::AnimalDentistId;
using QuorTools::MiniGameId;
using QuorTools::StaticVariables;

using Tranquo::Testing::FakeFacade;

class DentistTest : public home_test::HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    cd::AnimalDentists::Reload();
    Tranquo::FrameHooks::SetFacade(&facade);
    e.GetModule<engine::Renderer>();
    MakeFeedbackSystems();
    loader = e.CreateObject("Loader")->AddComponent<Tranquo::LoadSceneManager>();
    loader->currentGameScene = MiniGameId::CrocodileDentist;
    // The shell's objects live on while the game's scene loads.
    engine::DontDestroyOnLoad(&loader->gameObject());
    engine::DontDestroyOnLoad(e.Find("FeedbackSystems"));
  }
  void TearDown() override {
    ic::ChooserServices::OpenLuckyWheel() = savedWheel;
    cd::AnimalDentists::Reload();
    HomeTest::TearDown();
  }
  void Open() {
    e.scenes().Register(cd::kSceneName, cd::BuildCrocodileDentistScene);
    e.scenes().LoadScene(cd::kSceneName);
    Frame(3);
    manager = cd::CrocodileDentistManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(Animal(), nullptr);
    ASSERT_EQ(static_cast<int>(Animal()->teethList.size()), cd::kTeethCount);
    hand = manager->hand.get();
    ASSERT_NE(hand, nullptr);
    Seconds(0.5f);  // the row has slid in
  }
  cd::AnimalDentist* Animal() { return manager->currentAnimal.get(); }
  cd::Teeth& Tooth(int i) { return *Animal()->teethList[static_cast<std::size_t>(i)]; }
  // Makes tooth `trap` the trap (and no other).
  void SetTrap(int trap) {
    for (int i = 0; i < cd::kTeethCount; ++i) Tooth(i).Init(i == trap);
  }
  // A finger on the tooth, through the event system (100 pixels a world unit around the centre).
  void TapTooth(int i) {
    const glm::vec3 p = Tooth(i).transform().position();
    Bot().Tap(glm::vec2(540.0f + 100.0f * p.x, 960.0f + 100.0f * p.y));
    RunBot();
  }
  void WaitHandFree() {
    for (int i = 0; i < 600 && hand->IsHandMoving(); ++i) Frame();
    ASSERT_FALSE(hand->IsHandMoving());
  }
  float JawZ() {
    float z = Animal()->head->transform().localEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
  }
  int Sounds() { return e.GetModule<engine::Audio>().playCount(); }

  FakeFacade facade;
  Tranquo::LoadSceneManager* loader = nullptr;
  cd::CrocodileDentistManager* manager = nullptr;
  cd::Hand* hand = nullptr;
  std::function<void()> savedWheel = ic::ChooserServices::OpenLuckyWheel();
};

TEST_F(DentistTest, ExactlyOneTrapEveryRound) {
  Open();
  std::set<int> traps;
  for (int round = 0; round < 60; ++round) {
    Animal()->ArmOneTooth();
    ASSERT_EQ(Animal()->TrapCount(), 1) << "round " << round;
    for (int i = 0; i < cd::kTeethCount; ++i) {
      EXPECT_FALSE(Tooth(i).isClicked);
      if (Tooth(i).isTrap) traps.insert(i);
    }
  }
  EXPECT_EQ(static_cast<int>(traps.size()), cd::kTeethCount);  // any tooth may be the one
}

TEST_F(DentistTest, WithOneToothThatToothIsTheTrap) {
  engine::GameObject* g = e.CreateObject("OneToothAnimal");
  auto* animal = g->AddComponent<cd::AnimalDentist>();
  auto* tooth = e.CreateObject("Tooth", g)->AddComponent<cd::Teeth>();
  animal->teethList.push_back(tooth);
  for (int i = 0; i < 10; ++i) {
    tooth->isTrap = false;
    animal->ArmOneTooth();
    EXPECT_TRUE(tooth->isTrap);
  }
}

TEST_F(DentistTest, AToothSinksWhenTheHandArrivesAndOnlyOnce) {
  Open();
  SetTrap(5);
  const int before = Sounds();
  TapTooth(0);
  EXPECT_TRUE(Tooth(0).isClicked);
  EXPECT_TRUE(hand->IsHandMoving());
  // The row goes away with the first tap.
  Seconds(0.5f);
  EXPECT_FALSE(manager->preparePopup->IsShow());
  WaitHandFree();
  EXPECT_NEAR(Tooth(0).transform().localPosition().y, Tooth(0).clickedPositionY, 1e-3f);
  EXPECT_GE(Sounds(), before + 1);
  EXPECT_EQ(hand->transform().position(), hand->defaultPos);
  // Pressed this round: a second tap does nothing.
  const int sounds = Sounds();
  TapTooth(0);
  EXPECT_FALSE(hand->IsHandMoving());
  Seconds(1.0f);
  EXPECT_EQ(Sounds(), sounds);
  EXPECT_TRUE(facade.requests.empty());
}

TEST_F(DentistTest, TapsWhileTheHandMovesAreIgnored) {
  Open();
  SetTrap(5);
  TapTooth(1);
  ASSERT_TRUE(hand->IsHandMoving());
  TapTooth(2);
  EXPECT_FALSE(Tooth(2).isClicked);
  WaitHandFree();
  EXPECT_NEAR(Tooth(2).transform().localPosition().y, Tooth(2).idlePositionY, 1e-3f);
  // Once the hand is back, that tooth takes a tap.
  TapTooth(2);
  EXPECT_TRUE(Tooth(2).isClicked);
}

TEST_F(DentistTest, TheBiteThenOneInterstitialTwoSecondsLaterThenAFreshMouth) {
  Open();
  SetTrap(3);
  TapTooth(1);
  WaitHandFree();
  TapTooth(3);
  EXPECT_FALSE(manager->IsReseting());
  Seconds(hand->movingToTeethDuration + 0.05f);
  ASSERT_TRUE(manager->IsReseting());
  Seconds(0.2f);
  EXPECT_NEAR(JawZ(), Animal()->headBiteRotation.z, 0.5f);
  EXPECT_EQ(e.GetModule<engine::Audio>().lastClipName(), "DentistScream");
  EXPECT_TRUE(hand->ouch->activeSelf());
  // Nothing more until two seconds after the bite; taps are refused meanwhile.
  WaitHandFree();
  TapTooth(4);
  EXPECT_FALSE(Tooth(4).isClicked);
  EXPECT_TRUE(facade.requests.empty());
  Seconds(2.0f);
  ASSERT_EQ(facade.requests.size(), 1u);
  EXPECT_EQ(facade.requests[0].where, "Inter_ReachCrocodileRound");
  EXPECT_EQ(facade.requests[0].level, static_cast<int>(MiniGameId::CrocodileDentist));
  EXPECT_FLOAT_EQ(facade.requests[0].delay, 0.0f);
  EXPECT_TRUE(facade.requests[0].continuePopup);
  Seconds(3.0f);
  EXPECT_EQ(facade.requests.size(), 1u);
  EXPECT_TRUE(manager->IsReseting());
  // The facade's flow ends: the jaw opens and every tooth is up, unpressed, one of them a trap.
  facade.requests[0].done();
  EXPECT_FALSE(manager->IsReseting());
  Seconds(0.4f);
  EXPECT_NEAR(JawZ(), Animal()->headIdleRotation.z, 0.5f);
  EXPECT_EQ(Animal()->TrapCount(), 1);
  for (int i = 0; i < cd::kTeethCount; ++i) {
    EXPECT_FALSE(Tooth(i).isClicked) << i;
    EXPECT_NEAR(Tooth(i).transform().localPosition().y, Tooth(i).idlePositionY, 1e-3f) << i;
  }
  for (int i = 0; i < cd::kTeethCount; ++i) {
    if (Tooth(i).isTrap) continue;
    TapTooth(i);
    EXPECT_TRUE(Tooth(i).isClicked) << i;
    WaitHandFree();
  }
}

TEST_F(DentistTest, TheRowShowsAndSwapsAnimals) {
  Open();
  auto* list = manager->preparePopup->chooseScrollView.get();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->chooseButtonList.size(), 3u);
  EXPECT_EQ(list->ButtonOf(AnimalDentistId::Crocodile)->State(), ButtonState::Unlocked);
  EXPECT_EQ(list->ButtonOf(AnimalDentistId::Dog)->State(), ButtonState::LockedByLuckyWheel);
  EXPECT_EQ(list->ButtonOf(AnimalDentistId::Shark)->State(), ButtonState::LockedByAds);

  // The shark behind an ad: earned, it is shown and becomes the saved animal.
  list->ButtonOf(AnimalDentistId::Shark)->button->Press();
  ASSERT_EQ(ads.rewards.size(), 1u);
  EXPECT_EQ(ads.rewards[0].where, "REWARD_Shark");
  EXPECT_EQ(ads.rewards[0].level, static_cast<int>(MiniGameId::CrocodileDentist));
  ads.rewards[0].callback(true);
  Frame();
  EXPECT_EQ(list->ButtonOf(AnimalDentistId::Shark)->State(), ButtonState::Unlocked);
  ASSERT_NE(Animal(), nullptr);
  EXPECT_EQ(Animal()->gameObject().name(), "Animal_Shark");
  EXPECT_EQ(StaticVariables::CurrentAnimalDentistId(), AnimalDentistId::Shark);
  EXPECT_EQ(Animal()->TrapCount(), 1);

  // Choosing the crocodile shows it for this visit only.
  list->ButtonOf(AnimalDentistId::Crocodile)->button->Press();
  Frame();
  EXPECT_EQ(Animal()->gameObject().name(), "Animal_Crocodile");
  EXPECT_EQ(StaticVariables::CurrentAnimalDentistId(), AnimalDentistId::Shark);
  int animals = 0;
  for (auto* a : e.FindObjectsOfType<cd::AnimalDentist>()) animals += a->gameObject().parent() == manager->animalPlacement.get();
  EXPECT_EQ(animals, 1);

  // The dog opens the wheel; a win there reaches the row through the refresh hook.
  int wheelOpened = 0;
  ic::ChooserServices::OpenLuckyWheel() = [&] { ++wheelOpened; };
  list->ButtonOf(AnimalDentistId::Dog)->button->Press();
  EXPECT_EQ(wheelOpened, 1);
  StaticVariables::UnlockAnimalDentist(AnimalDentistId::Dog);
  StaticVariables::SetCurrentAnimalDentistId(AnimalDentistId::Dog);
  auto& refresh = Tranquo::UI::NewItemPopup::PrizeChoosers::Get().animalDentist;
  ASSERT_TRUE(static_cast<bool>(refresh));
  refresh();
  EXPECT_EQ(list->ButtonOf(AnimalDentistId::Dog)->State(), ButtonState::Unlocked);
  EXPECT_EQ(Animal()->gameObject().name(), "Animal_Crocodile");  // the animal on show stays
}

TEST_F(DentistTest, TheNextVisitStartsWithTheSavedAnimal) {
  StaticVariables::SetCurrentAnimalDentistId(AnimalDentistId::Dog);
  Open();
  EXPECT_EQ(Animal()->gameObject().name(), "Animal_Dog");
}

TEST_F(DentistTest, ASavedAnimalTheCatalogueLacksShowsTheCrocodile) {
  StaticVariables::SetCurrentAnimalDentistId(static_cast<AnimalDentistId>(7));
  Open();
  EXPECT_EQ(Animal()->gameObject().name(), "Animal_Crocodile");
}

// With the mouth shut the inside of the mouth is wholly behind the jaws: no point of the gum
// shows outside the upper and lower jaw.
TEST_F(DentistTest, TheShutMouthHidesItsInside) {
  Open();
  struct Opaque {
    static float Alpha(const engine::SpriteRenderer& r, const glm::vec3& world) {
      const engine::Sprite& s = *r.sprite;
      const glm::vec3 local = r.transform().InverseTransformPoint(world);
      const glm::vec2 px = glm::vec2(local) * s.pixelsPerUnit() + s.pivot() * s.rect().size();
      if (px.x < 0.0f || px.y < 0.0f || px.x >= s.rect().width || px.y >= s.rect().height) return 0.0f;
      return s.texture()->GetPixel(static_cast<int>(s.rect().x + px.x), static_cast<int>(s.rect().y + px.y)).a;
    }
  };
  for (AnimalDentistId id : {AnimalDentistId::Crocodile, AnimalDentistId::Dog, AnimalDentistId::Shark}) {
    SCOPED_TRACE(QuorTools::EnumName(id));
    manager->SpawnAnimal(id);
    Frame(2);
    cd::AnimalDentist* animal = Animal();
    ASSERT_NE(animal, nullptr);
    animal->head->transform().SetLocalEulerAngles(animal->headBiteRotation);
    auto* gum = animal->transform().Find("Head/Gum")->gameObject().GetComponent<engine::SpriteRenderer>();
    auto* upper = animal->transform().Find("Head/UpperJaw")->gameObject().GetComponent<engine::SpriteRenderer>();
    auto* lower = animal->transform().Find("LowerJaw")->gameObject().GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(gum && upper && lower);
    const engine::Sprite& g = *gum->sprite;
    int inside = 0, shown = 0;
    for (int y = 0; y < static_cast<int>(g.rect().height); y += 3) {
      for (int x = 0; x < static_cast<int>(g.rect().width); x += 3) {
        if (g.texture()->GetPixel(static_cast<int>(g.rect().x) + x, static_cast<int>(g.rect().y) + y).a < 0.5f) continue;
        ++inside;
        const glm::vec2 local = (glm::vec2(x, y) - g.pivot() * g.rect().size()) / g.pixelsPerUnit();
        const glm::vec3 world = gum->transform().TransformPoint(glm::vec3(local, 0.0f));
        if (Opaque::Alpha(*upper, world) < 0.5f && Opaque::Alpha(*lower, world) < 0.5f) ++shown;
      }
    }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(shown, 0);
  }
}

}  // namespace
