#pragma once
// The settings popups' tests: the home screen's clean slate with a registry, the settings popup,
// the developer panel and the graphics and language systems built as the home screen builds them.

#include "engine/ui/factory.h"
#include "shell/home/ui_manager.h"
#include "shell/settings/settings_art.h"
#include "tests/shell_kit/kit_fixture.h"

namespace settings_test {

class SettingsTest : public kit_test::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    canvas = engine::ui::CreateCanvas(e, "PopupCanvas");
    ui = e.CreateObject("UIManager")->AddComponent<Tranquo::UI::UIManager>();
    Tranquo::Settings::EnsureSettingsSystems(e);
    popups = Tranquo::Settings::BuildSettingsPopups(*canvas, *ui);
    Frame();
  }
  template <class T>
  T* Find(engine::GameObject& root) {
    return root.GetComponentInChildren<T>(true);
  }

  engine::GameObject* canvas = nullptr;
  Tranquo::UI::UIManager* ui = nullptr;
  Tranquo::Settings::SettingsPopups popups;
};

}  // namespace settings_test
