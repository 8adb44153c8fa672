/*
 * Keeps a list of named values and rebuilds a label's text from it, always through OnLocalize.
 * Setting a value, enabling the component and a language change all lead there; a caller setting
 * several values can skip the rewrite until the last one. The language listener lasts from enable
 * to disable, and its id is kept in between, with 0 standing for none.
 */
#include "toolkit/localize_params.h"

#include <map>

#include "engine/locale/localization.h"
#include "engine/ui/text.h"

namespace QuorTools {

void LocalizationParamsManager::SetParameterValue(const std::string& name, const std::string& value, bool localize) {
  bool found = false;
  for (Parameter& p : parameters) {
    if (p.name == name) {
      p.value = value;
      found = true;
      break;
    }
  }
  if (!found) parameters.push_back({name, value});
  if (localize) OnLocalize();
}

const std::string* LocalizationParamsManager::GetParameterValue(const std::string& name) const {
  for (const Parameter& p : parameters) {
    if (p.name == name) return &p.value;
  }
  return nullptr;
}

void LocalizationParamsManager::OnLocalize() {
  if (!target) target = GetComponent<engine::ui::Text>();
  engine::ui::Text* text = target.get();
  if (!text) return;
  std::map<std::string, std::string> values;
  for (const Parameter& p : parameters) values[p.name] = p.value;
  text->text = engine::Localization::Fill(engine::Localization::Translate(term), values);
}

void LocalizationParamsManager::OnEnable() {
  OnLocalize();
  // The listener is held outside this component, so it captures a weak handle.
  engine::Weak<LocalizationParamsManager> self(this);
  languageListener_ = engine::Localization::AddLanguageChanged([self](const std::string&) {
    if (self) self->OnLocalize();
  });
}

void LocalizationParamsManager::OnDisable() {
  if (languageListener_) engine::Localization::RemoveLanguageChanged(languageListener_);
  languageListener_ = 0;
}

}  // namespace QuorTools
