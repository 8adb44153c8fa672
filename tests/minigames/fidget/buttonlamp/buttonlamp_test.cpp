// The button lamp through the real input path (event system, 3D raycasts): the switch, the
// colour buttons, the blink button, and their sounds, haptics and shapes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/art/blend_shapes.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/automation/automation.h"
#include "engine/core/engine.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/buttonlamp/button_lamp.h"
#include "minigames/fidget/buttonlamp/button_lamp_scene.h"
#include "shell/home/audio_systems.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"

namespace {

namespace bl = Tranquo::MiniGame::ButtonLamp;
using bl::LightColor;

class ButtonLampTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SettingsStore::Instance().DeleteAll();
    QuorTools::StaticVariables::Forget();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    engine::Screen::SetLogicalSize(1080, 1920);
    e.GetModule<engine::Input>();
    e.GetModule<engine::EventSystem>();
    e.GetModule<engine::Renderer>();
    e.GetModule<engine::ui::UISystem>().SetScreenSize(1080, 1920);
    engine::GameObject* shell = e.CreateObject("Shell");
    auto* share = shell->AddComponent<engine::AudioSource>();
    share->playOnAwake = false;
    shell->AddComponent<Tranquo::SoundSystem>()->shareAudioSource = share;
    shell->AddComponent<Tranquo::VibrationSystem>();
    engine::DontDestroyOnLoad(shell);
    e.scenes().Register(bl::kSceneName, bl::BuildButtonLampScene);
    e.scenes().LoadScene(bl::kSceneName);
    Frame(30);  // the rocker settles in its off place
    bulb = e.Find("Bulb")->GetComponent<bl::BulbLight>();
    light = bulb->ThisLight();
    sw = e.Find("Switch")->GetComponent<bl::SwitchOnOff>();
  }
  void TearDown() override { QuorTools::EventDispatcher::instance().RemoveAllListeners(); }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  // Where an object's origin shows on the screen.
  glm::vec2 ScreenOf(const std::string& name) {
    auto* cam = engine::Camera::main();
    glm::vec3 p = cam->WorldToScreenPoint(e.Find(name)->transform().position() + glm::vec3(0.0f, 0.15f, 0.0f));
    return {p.x, p.y};
  }
  void Press(const std::string& name, float seconds = 0.1f) {
    auto& bot = engine::Automation::Attach(e);
    bot.Hold(ScreenOf(name), seconds);
    for (int i = 0; i < 120 && !bot.finished(); ++i) Frame();
    ASSERT_TRUE(bot.finished());
    Frame(2);
  }
  int Sounds() { return e.GetModule<engine::Audio>().playCount(); }

  engine::Engine e;
  bl::BulbLight* bulb = nullptr;
  engine::Light* light = nullptr;
  bl::SwitchOnOff* sw = nullptr;
};

TEST_F(ButtonLampTest, EveryButtonAnswersAFinger) {
  struct Case {
    const char* button;
    int sounds;  // the clicks a press and a lift make
  };
  const Case cases[] = {{"Switch", 1}, {"ButtonRed", 1}, {"ButtonYellow", 1}, {"ButtonBlue", 1}, {"BlinkButton", 2}};
  for (const Case& c : cases) {
    const int before = Sounds();
    Press(c.button);
    EXPECT_EQ(Sounds() - before, c.sounds) << c.button;
  }
}

TEST_F(ButtonLampTest, TheSwitchTurnsTheLampOnInItsRememberedColourAndOffAgain) {
  EXPECT_FALSE(bulb->IsOn());
  EXPECT_FALSE(sw->isOn);
  // A colour chosen while the lamp is off shows nothing until it is switched on.
  Press("ButtonBlue");
  EXPECT_EQ(bulb->currentLightColor, LightColor::Blue);
  EXPECT_FALSE(bulb->IsOn());
  EXPECT_EQ(bulb->bulbMeshRenderer->sharedMaterial(), bulb->offBulbMaterial);
  Press("Switch");
  EXPECT_TRUE(sw->isOn);
  EXPECT_TRUE(bulb->IsOn());
  EXPECT_EQ(light->color, bulb->blueColor);
  EXPECT_EQ(bulb->bulbMeshRenderer->sharedMaterial(), bulb->blueBulbMaterial);
  struct Case {
    const char* button;
    LightColor color;
  };
  for (const Case& c : {Case{"ButtonRed", LightColor::Red}, Case{"ButtonYellow", LightColor::Yellow}}) {
    Press(c.button);
    EXPECT_EQ(bulb->currentLightColor, c.color) << c.button;
  }
  EXPECT_EQ(light->color, bulb->yellowColor);
  EXPECT_EQ(bulb->bulbMeshRenderer->sharedMaterial(), bulb->yellowBulbMaterial);
  Frame(20);
  Press("Switch");
  EXPECT_FALSE(bulb->IsOn());
  EXPECT_EQ(bulb->bulbMeshRenderer->sharedMaterial(), bulb->offBulbMaterial);
  // The rocker turns to its place and takes its colour once the turn is over.
  Frame(20);
  EXPECT_EQ(sw->GetComponent<engine::MeshRenderer>()->material()->color(), sw->offColor);
}

TEST_F(ButtonLampTest, BlinkingPulsesOnlyWhileTheLampIsOnAndEndsWhenItGoesOff) {
  // Off: the button moves and clicks, but nothing blinks.
  const float up = e.Find("BlinkButton")->transform().localPosition().y;
  auto& bot = engine::Automation::Attach(e);
  bot.Hold(ScreenOf("BlinkButton"), 0.4f);
  Frame(20);
  EXPECT_LT(e.Find("BlinkButton")->transform().localPosition().y, up - 0.1f);  // pressed in
  for (int i = 0; i < 60 && !bot.finished(); ++i) Frame();
  Frame(20);
  EXPECT_NEAR(e.Find("BlinkButton")->transform().localPosition().y, up, 1e-4f);
  EXPECT_FALSE(bulb->isBlink);

  Press("Switch");
  Frame(20);
  Press("BlinkButton");
  EXPECT_TRUE(bulb->isBlink);
  // The intensity falls to nothing over 0.3 s and comes back, again and again.
  float lowest = light->intensity, highest = 0.0f;
  for (int i = 0; i < 60; ++i) {
    Frame();
    lowest = std::min(lowest, light->intensity);
    highest = std::max(highest, light->intensity);
  }
  EXPECT_LT(lowest, 0.1f * bulb->defaultIntensity);
  EXPECT_GT(highest, 0.9f * bulb->defaultIntensity);
  // Switching off ends it; on again the light is steady at full strength.
  Press("Switch");
  Frame(20);
  EXPECT_FALSE(bulb->isBlink);
  EXPECT_FLOAT_EQ(light->intensity, bulb->defaultIntensity);
  Press("Switch");
  Frame(30);
  EXPECT_TRUE(bulb->IsOn());
  EXPECT_FALSE(bulb->isBlink);
  EXPECT_FLOAT_EQ(light->intensity, bulb->defaultIntensity);
}

TEST_F(ButtonLampTest, AColourButtonSquashesWhilePressedAndBouncesBackWhenLetGo) {
  auto* button = e.Find("ButtonRed")->GetComponent<bl::ButtonColor>();
  auto& bot = engine::Automation::Attach(e);
  bot.Hold(ScreenOf("ButtonRed"), 0.5f);
  Frame(24);  // 0.4 s in: fully squashed, not stretched
  EXPECT_NEAR(button->Weight(0), 100.0f, 0.5f);
  EXPECT_NEAR(button->Weight(1), 0.0f, 0.5f);
  for (int i = 0; i < 60 && !bot.finished(); ++i) Frame();
  // Let go: the squash runs out in 0.1 s, then the stretch bounces up and back in 2 x 0.1 s.
  float stretchPeak = 0.0f;
  for (int i = 0; i < 30; ++i) {
    Frame();
    stretchPeak = std::max(stretchPeak, button->Weight(1));
  }
  EXPECT_NEAR(button->Weight(0), 0.0f, 0.5f);
  EXPECT_GT(stretchPeak, 90.0f);
  EXPECT_NEAR(button->Weight(1), 0.0f, 0.5f);
}

TEST_F(ButtonLampTest, ASecondPressWhileTheRockerTurnsFlipsTheLampButNotTheRocker) {
  const glm::vec2 at = ScreenOf("Switch");
  for (int press = 0; press < 2; ++press) {  // on, and off again 0.05 s later, the rocker still turning
    engine::Input::InjectFingerDown(3, at);
    Frame(2);
    engine::Input::InjectFingerUp(3, at);
    Frame(1);
  }
  Frame(30);
  EXPECT_FALSE(sw->isOn);
  EXPECT_FALSE(bulb->IsOn());
  // The rocker finished the first press's turn: it shows on while the lamp is off.
  EXPECT_EQ(sw->GetComponent<engine::MeshRenderer>()->material()->color(), sw->onColor);
}

}  // namespace
