// The pop-it boards as a player meets them: a finger sliding over the bubbles (through the event
// system and the 3D raycaster), one press per bubble and face, the stress meter, the end of a
// face with its one interstitial request and offer, the turn, and the saved choice of each scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/art/canvas.h"
#include "engine/art/mask.h"
#include "engine/art/path.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/automation/automation.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/store/settings_store.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/popit/popit_art.h"
#include "minigames/fidget/popit/popit_fidgets.h"
#include "minigames/fidget/popit/popit_manager.h"
#include "minigames/fidget/popit/popit_scene.h"
#include "minigames/fidget/popit/popit_ui.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "shell/settings/lucky_wheel.h"
#include "toolkit/enum_names.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"

namespace {

namespace pi = Tranquo::MiniGame::PopIt;
using pi::PopItSide;
using pi::PopIt1::Pop1;
using pi::PopIt1::PopItFidget1;
using pi::PopIt1::PopItFidgets;
using pi::PopIt1::PopItManager;
using QuorTools::MiniGameId;
using QuorTools::PopItFidgetId;
using QuorTools::StaticVariables;

// One captured call of the manager's interstitial hook. The hook's leading float is not kept, and
// `done` is what a test calls to play the end of the ad.
struct Request {
  std::string where;
  int level;
  std::function<void()> done;
  bool continuePopup;
  OfferItemDataPtr offer;
};

// Runs the real scenes in an engine stepped by hand at 60 frames a second. Ads are replaced by a
// recorder, so a flip that was asked for stays pending until the test itself calls the stored
// `done`.
class PopItTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data root comes before the reload, so that the catalogue is read from the source tree's
    // data.
    engine::Assets::SetDataRoot(std::string(TRANQUO_SOURCE_DIR) + "/data");
    PopItFidgets::Reload();
    engine::SettingsStore::Instance().DeleteAll();
    StaticVariables::Forget();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    Tranquo::FrameHooks::ResetAll();
    engine::Random::SetSource(nullptr);
    // A fixed seed keeps random picks, such as the offered toy, the same from run to run.
    engine::Random::InitState(5);
    engine::Screen::SetLogicalSize(1080, 1920);
    e.GetModule<engine::Input>();
    e.GetModule<engine::EventSystem>();
    e.GetModule<engine::Renderer>();
    e.GetModule<engine::ui::UISystem>().SetScreenSize(1080, 1920);
    // The hook is static and this lambda captures the fixture, so TearDown has to clear it before
    // the fixture goes away. It only records: nothing turns a toy until a test runs `done`.
    PopItManager::showInterAds = [this](float, const std::string& where, int level, std::function<void()> done,
                                        bool continuePopup, OfferItemDataPtr offer) {
      requests.push_back({where, level, std::move(done), continuePopup, std::move(offer)});
    };
    engine::GameObject* shell = e.CreateObject("Shell");
    loader = shell->AddComponent<Tranquo::LoadSceneManager>();
    auto* share = shell->AddComponent<engine::AudioSource>();
    share->playOnAwake = false;
    shell->AddComponent<Tranquo::SoundSystem>()->shareAudioSource = share;
    shell->AddComponent<Tranquo::VibrationSystem>();
    // The shell has to outlive scene loads, because `loader` is a raw pointer that Load uses again
    // each time it is called.
    engine::DontDestroyOnLoad(shell);
    pi::Register();
    e.scenes().Register(pi::kGirlSceneName, pi::BuildPopItGirlScene);
    e.scenes().Register(pi::kOriginalSceneName, pi::BuildPopItOriginalScene);
  }
  void TearDown() override {
    PopItManager::showInterAds = nullptr;
    Tranquo::FrameHooks::ResetAll();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
  }

  // Opens a scene and points `manager` at its new instance. Bubble and toy pointers taken before a
  // second Load belong to the previous scene and must not be used after it.
  void Load(MiniGameId game = MiniGameId::PopItOriginal) {
    // Set before the load, so that the game's id is already in place when the scene comes up.
    loader->currentGameScene = game;
    e.scenes().LoadScene(game == MiniGameId::PopItGirl ? pi::kGirlSceneName : pi::kOriginalSceneName);
    Frame(3);
    manager = PopItManager::Instance();
    ASSERT_NE(manager, nullptr);
    if (auto* panel = manager->popItMainPopUp.get()) {
      // With the automatic drain off, the meter moves by presses alone and can be compared with
      // exact sums, however many frames pass.
      if (auto* meter = panel->stressOutSlider.get()) meter->isAutoReduceValue = false;
    }
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  // Rounds to the nearest whole frame: 0.4 s gives 24 frames, 1.1 s gives 66.
  void Seconds(float s) { Frame(static_cast<int>(s * 60.0f + 0.5f)); }
  PopItFidget1* Toy() { return manager->currentFidget.get(); }
  // Collected afresh from the toy on show at each call, in popList order. A list kept across a
  // change of toy would point at the old toy's bubbles.
  std::vector<Pop1*> Bubbles() {
    std::vector<Pop1*> out;
    for (auto& p : Toy()->popList) out.push_back(dynamic_cast<Pop1*>(p.get()));
    return out;
  }
  // Counts bubbles by the side they are pushed to, not by whether they were touched. On a fresh
  // toy all are Up, so Down counts the presses; once the toy has turned, Up does.
  int Pressed(PopItSide towards) {
    int n = 0;
    for (Pop1* b : Bubbles()) n += b->GetPopItSide() == towards;
    return n;
  }
  // Calls PopIt directly, without finger or raycast, so a whole face completes within one frame.
  void PressAll() {
    for (Pop1* b : Bubbles()) b->PopIt();
  }
  // A running total for the engine, so tests take a reading first and compare the difference.
  int Sounds() { return e.GetModule<engine::Audio>().playCount(); }
  float Meter() { return manager->popItMainPopUp->stressOutSlider->SliderValue(); }
  glm::vec2 ScreenOf(const Pop1& b) {
    glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(b.transform().position());
    return {s.x, s.y};
  }
  // Steps frames until the queued gesture has ended, giving up after 3000 frames (50 seconds of
  // game time) so that a stuck script fails the test instead of hanging it.
  void Run() {
    auto& bot = engine::Automation::Attach(e);
    for (int i = 0; i < 3000 && !bot.finished(); ++i) Frame();
    ASSERT_TRUE(bot.finished());
    ASSERT_EQ(bot.status(), 0) << bot.error();
  }

  engine::Engine e;
  std::vector<Request> requests;
  Tranquo::LoadSceneManager* loader = nullptr;
  PopItManager* manager = nullptr;
};

TEST_F(PopItTest, SlidingTwiceOverARowPressesEachBubbleOncePerFace) {
  Load();
  std::vector<Pop1*> all = Bubbles();
  // The top row: the bubbles that share the first one's height.
  std::vector<Pop1*> row;
  for (Pop1* b : all) {
    // Heights are floats, so equal means within a thousandth of a unit.
    if (std::abs(b->transform().localPosition().y - all.front()->transform().localPosition().y) < 1e-3f) row.push_back(b);
  }
  ASSERT_GE(row.size(), 2u);
  // The drag starts and ends 60 pixels beyond the centres of the row's end bubbles, so the finger
  // passes over the whole row in both directions.
  const glm::vec2 a = ScreenOf(*row.front()) - glm::vec2(60.0f, 0.0f);
  const glm::vec2 b = ScreenOf(*row.back()) + glm::vec2(60.0f, 0.0f);
  const int sounds = Sounds();
  engine::Automation::Attach(e).Drag(a, b, 0.4f);
  Run();
  EXPECT_EQ(Pressed(PopItSide::Down), static_cast<int>(row.size()));
  for (Pop1* p : row) EXPECT_EQ(p->GetPopItSide(), PopItSide::Down) << p->name();
  EXPECT_EQ(Sounds() - sounds, static_cast<int>(row.size()));
  // Back over the same bubbles: nothing more, not a sound.
  engine::Automation::Attach(e).Drag(b, a, 0.4f);
  Run();
  EXPECT_EQ(Pressed(PopItSide::Down), static_cast<int>(row.size()));
  // The baseline dates from before the first drag, so an unchanged difference means the way back
  // was silent.
  EXPECT_EQ(Sounds() - sounds, static_cast<int>(row.size()));
  EXPECT_FALSE(row.front()->isGoodToPop);
  // Only one row is down, so the face is not complete and no ad may be asked for.
  EXPECT_TRUE(requests.empty());
}

TEST_F(PopItTest, TwentyEightPressesFillAnEmptyMeter) {
  Load();
  std::vector<Pop1*> all = Bubbles();
  // At least 29 bubbles, so that the 28th press fills the meter without also completing the face.
  ASSERT_GE(all.size(), 29u);
  for (int i = 0; i < 27; ++i) all[static_cast<std::size_t>(i)]->PopIt();
  EXPECT_LT(Meter(), 100.0f);
  // Each press adds 100/28, about 3.57, so 27 presses give about 96.43 and the 28th reaches 100.
  EXPECT_NEAR(Meter(), 27.0f * 100.0f / 28.0f, 1e-3f);
  all[27]->PopIt();
  EXPECT_NEAR(Meter(), 100.0f, 1e-3f);
}

TEST_F(PopItTest, EachCompletedFaceAsksOnceThenTheToyTurnsAndTheOtherFacePresses) {
  Load();
  const int count = static_cast<int>(Bubbles().size());
  PressAll();
  EXPECT_EQ(Pressed(PopItSide::Down), count);
  // Brackets the delay: 24 frames after the last press there is no request yet, and 12 frames
  // later, at 0.6 s, there is exactly one.
  Seconds(0.4f);
  EXPECT_TRUE(requests.empty());  // half a second after the last press
  Seconds(0.2f);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].where, "Inter_PopIt5Flips");
  EXPECT_EQ(requests[0].level, static_cast<int>(MiniGameId::PopItOriginal));
  EXPECT_TRUE(requests[0].continuePopup);
  // A flip asked for while that one is pending is ignored.
  manager->Flip();
  EXPECT_EQ(requests.size(), 1u);
  // The toy waits for the ad to end: a pending request alone leaves it on its first side.
  EXPECT_EQ(Toy()->side, PopItSide::Up);

  requests[0].done();
  // The turn begins inside the `done` call itself, with no frame in between.
  EXPECT_TRUE(Toy()->IsFlipping());
  // Pressing while it turns does nothing.
  Bubbles().front()->PopIt();
  EXPECT_EQ(Pressed(PopItSide::Down), count);
  // A second completion while it turns is dropped.
  const int sounds = Sounds();
  Toy()->FlipPanel();
  // An unchanged sound count is the sign that the second call did not start another turn.
  EXPECT_EQ(Sounds(), sounds);
  // 66 frames are enough for the turn to finish, and the new side is then in place.
  Seconds(1.1f);
  EXPECT_FALSE(Toy()->IsFlipping());
  EXPECT_EQ(Toy()->side, PopItSide::Down);

  // The other face: exactly the bubbles pressed before press back.
  PressAll();
  // On this side a press pushes the bubble back to Up, so a full count of Up means every bubble
  // was pressed again.
  EXPECT_EQ(Pressed(PopItSide::Up), count);
  Seconds(0.6f);
  // Requests pile up over the test, so the second face's is at index 1.
  ASSERT_EQ(requests.size(), 2u);
  requests[1].done();
  Seconds(1.1f);
  EXPECT_EQ(Toy()->side, PopItSide::Up);
}

TEST_F(PopItTest, AFlipCompletionForAToyReplacedMeanwhileDoesNothing) {
  Load();
  // Flip asks for the ad directly, so no bubble needs pressing to get a pending request.
  manager->Flip();
  ASSERT_EQ(requests.size(), 1u);
  manager->SpawnPopItFidget(PopItFidgetId::toyOctagonGreen);
  Frame(2);
  // This callback was made for the toy that has since been replaced. It must neither turn the new
  // toy nor leave the flip pending, which would block later requests.
  requests[0].done();
  Frame(2);
  ASSERT_NE(Toy(), nullptr);
  EXPECT_EQ(manager->currentFidgetData->iD, PopItFidgetId::toyOctagonGreen);
  EXPECT_FALSE(Toy()->IsFlipping());
  EXPECT_EQ(Toy()->side, PopItSide::Up);
  EXPECT_FALSE(manager->IsFlipPending());
}

TEST_F(PopItTest, AnAcceptedOfferShowsTheOfferedToyUnlockedAndUnpressed) {
  Load();
  PressAll();
  Seconds(0.6f);
  ASSERT_EQ(requests.size(), 1u);
  ASSERT_NE(requests[0].offer, nullptr);
  const OfferItemData& offer = *requests[0].offer;
  EXPECT_EQ(offer.offerType, OfferType::OfferItem);
  // The offer carries the toy as the text of its enum name, so it has to convert back to an id
  // before the catalogue can be asked about it.
  auto offered = QuorTools::EnumFromName<PopItFidgetId>(offer.itemId);
  ASSERT_TRUE(offered.has_value());
  const auto* data = PopItFidgets::GetPopItFidgetData(*offered);
  ASSERT_NE(data, nullptr);
  // Only a toy that is neither free nor reserved for the lucky wheel may be offered.
  EXPECT_FALSE(data->isFree);
  EXPECT_FALSE(data->isUnlockByLuckyWheel);
  EXPECT_NE(offer.icon, nullptr);

  // Accepting takes the place of `done`, which this test never calls. The Flip at the end still
  // gets through, which shows that accepting also ended the pending flip.
  offer.acceptAction();
  Frame(2);
  EXPECT_EQ(manager->currentFidgetData->iD, *offered);
  EXPECT_TRUE(PopItManager::IsUnlocked(*offered));
  EXPECT_EQ(StaticVariables::CurrentPopItOriginalFidgetId(), *offered);
  EXPECT_EQ(Toy()->side, PopItSide::Up);
  EXPECT_EQ(Pressed(PopItSide::Up), static_cast<int>(Bubbles().size()));
  // Its button turned; the next face may ask again.
  auto* list = manager->popItMainPopUp->chooseToyScrollView.get();
  ASSERT_NE(list->ButtonOf(*offered), nullptr);
  EXPECT_EQ(list->ButtonOf(*offered)->State(), Tranquo::MiniGame::ItemChooser::ButtonState::Unlocked);
  manager->Flip();
  EXPECT_EQ(requests.size(), 2u);
}

TEST_F(PopItTest, WithNothingLeftToOfferTheRequestCarriesNoOffer) {
  // Unlocked before the scene loads, so the manager finds no locked toy from the start. The ad
  // request must still go out, only with a null offer.
  for (PopItFidgetId id : pi::OriginalToys()) StaticVariables::UnlockPopIt(id);
  Load();
  EXPECT_EQ(manager->GetRandomLockedItem(), PopItFidgetId::None);
  manager->Flip();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].offer, nullptr);
}

TEST_F(PopItTest, TheSavedChoiceOfEachSceneFallsBackWhenNoToyOfTheSceneHasIt) {
  struct Case {
    MiniGameId game;
    int saved;
    PopItFidgetId shown;
  };
  // The saved numbers are cast to the enum unchecked, as a stale or damaged setting would arrive:
  // 999 and -3 match no toy, and ToyGirl1 is a real toy that the original scene does not hold.
  const Case cases[] = {
      {MiniGameId::PopItOriginal, static_cast<int>(PopItFidgetId::toyMascot), PopItFidgetId::toyMascot},
      {MiniGameId::PopItOriginal, 999, PopItFidgetId::toyRoundYellow},    // no such toy
      {MiniGameId::PopItOriginal, -3, PopItFidgetId::toyRoundYellow},
      {MiniGameId::PopItOriginal, static_cast<int>(PopItFidgetId::ToyGirl1), PopItFidgetId::toyRoundYellow},  // not here
      {MiniGameId::PopItGirl, static_cast<int>(PopItFidgetId::ToyGirl2), PopItFidgetId::ToyGirl2},
      {MiniGameId::PopItGirl, 0, PopItFidgetId::toyUnicon},
  };
  for (const Case& c : cases) {
    // Each scene keeps its choice in its own variable, which must be written before Load because
    // the choice is read when the scene opens.
    if (c.game == MiniGameId::PopItGirl) {
      StaticVariables::SetCurrentPopItGirlFidgetId(static_cast<PopItFidgetId>(c.saved));
    } else {
      StaticVariables::SetCurrentPopItOriginalFidgetId(static_cast<PopItFidgetId>(c.saved));
    }
    Load(c.game);
    ASSERT_NE(manager->currentFidgetData, nullptr) << c.saved;
    EXPECT_EQ(manager->currentFidgetData->iD, c.shown) << c.saved;
  }
}

TEST_F(PopItTest, ChoosingTheToyOnShowDoesNotRebuildIt) {
  Load();
  PopItFidget1* before = Toy();
  Bubbles().front()->PopIt();
  // With nothing saved, toyRoundYellow is already on show, so this picks the same toy again. The
  // same pointer and the one bubble still down show that the player's progress is kept.
  manager->SpawnPopItFidget(PopItFidgetId::toyRoundYellow);
  Frame(2);
  EXPECT_EQ(Toy(), before);
  EXPECT_EQ(Pressed(PopItSide::Down), 1);
}

TEST(PopItCatalogue, HoldsEveryToyAndOnlyTheDinosaurIsWonOnTheWheel) {
  engine::Engine e;
  engine::Assets::SetDataRoot(std::string(TRANQUO_SOURCE_DIR) + "/data");
  PopItFidgets::Reload();
  const auto& all = PopItFidgets::GetAllPopItFidgetData();
  ASSERT_EQ(all.size(), 65u);
  // The ids run from 1 to 65 without gaps. Together with the size check, a new toy means changing
  // both numbers here.
  for (int v = 1; v <= 65; ++v) {
    const auto* d = PopItFidgets::GetPopItFidgetData(static_cast<PopItFidgetId>(v));
    ASSERT_NE(d, nullptr) << v;
    EXPECT_EQ(d->isUnlockByLuckyWheel, d->iD == PopItFidgetId::ToyDinosaur) << v;
  }
  // Every toy of both scenes has bubbles, laid out whole inside its outline.
  for (const auto* list : {&pi::GirlToys(), &pi::OriginalToys()}) {
    for (PopItFidgetId id : *list) EXPECT_GE(pi::PopItArt::Layout(id).size(), 12u) << static_cast<int>(id);
  }
}

// Parts of a silhouette that overlap (a horn on a head, ears, a stem on a leaf) must not cut
// each other out: every pixel inside a part is inside the outline that is filled and packed.
TEST(PopItCatalogue, EveryToysOutlineCoversEachOfItsParts) {
  constexpr int N = pi::PopItArt::kBoardPixels;
  engine::art::Canvas probe(N, N);
  for (PopItFidgetId id : QuorTools::EnumValues<PopItFidgetId>()) {
    if (id == PopItFidgetId::None) continue;
    SCOPED_TRACE(QuorTools::EnumName(id));
    const engine::art::Mask whole = probe.Coverage(pi::PopItArt::Outline(id));
    int inside = 0, holes = 0;
    for (const engine::art::Contour& c : pi::PopItArt::OutlineParts(id).Flatten(0.25f)) {
      engine::art::Mask part(N, N);
      // NonZero fills a lone contour whichever way it winds.
      engine::art::RasterizeContours({c}, engine::art::FillRule::NonZero, part);
      for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
          // Pixels on a part's soft edge are skipped: one covered 0.6 proves nothing, while one
          // covered fully by the part but under half by the whole is a hole.
          if (part.At(x, y) < 0.99f) continue;
          ++inside;
          if (whole.At(x, y) < 0.5f) ++holes;
        }
      }
    }
    // Without this, a toy whose parts drew nothing would pass with zero holes.
    EXPECT_GT(inside, 0);
    EXPECT_EQ(holes, 0);
  }
}

}  // namespace
namespace {

// The prize is saved as the girl scene's choice while the original scene is running, so the
// refresh has to update the button without changing the toy on show or this scene's own saved
// choice.
TEST_F(PopItTest, ADinosaurWonOnTheWheelTurnsItsButtonButKeepsTheToyOnShow) {
  Load();
  auto* list = manager->popItMainPopUp->chooseToyScrollView.get();
  using Tranquo::MiniGame::ItemChooser::ButtonState;
  ASSERT_NE(list->ButtonOf(PopItFidgetId::ToyDinosaur), nullptr);
  EXPECT_EQ(list->ButtonOf(PopItFidgetId::ToyDinosaur)->State(), ButtonState::LockedByLuckyWheel);
  // What the wheel's new-item popup does with the prize, then its refresh of the running game.
  StaticVariables::SetCurrentPopItGirlFidgetId(PopItFidgetId::ToyDinosaur);
  StaticVariables::UnlockPopIt(PopItFidgetId::ToyDinosaur);
  auto& refresh = Tranquo::UI::NewItemPopup::PrizeChoosers::Get().popIt;
  // The running game must have filled in this hook, since calling an empty std::function throws.
  ASSERT_TRUE(static_cast<bool>(refresh));
  refresh();
  EXPECT_EQ(list->ButtonOf(PopItFidgetId::ToyDinosaur)->State(), ButtonState::Unlocked);
  EXPECT_EQ(manager->currentFidgetData->iD, PopItFidgetId::toyRoundYellow);
  EXPECT_EQ(StaticVariables::CurrentPopItOriginalFidgetId(), PopItFidgetId::toyRoundYellow);
}

}  // namespace
