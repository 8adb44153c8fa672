#pragma once
// A localised text with parameters: the text of a term in the current language with its {name}
// placeholders filled from this component's parameters, written into a text label (the one on
// this object unless another is set). It is localised again whenever a parameter is set and
// whenever the language changes while it is active.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace engine::ui {
class Text;
}

namespace QuorTools {

class LocalizationParamsManager : public engine::Component {
 public:
  struct Parameter {
    std::string name;
    std::string value;
  };

  std::string term;                       // the term of the text that uses the parameters
  std::vector<Parameter> parameters;      // in order; a name may appear once
  engine::Weak<engine::ui::Text> target;  // this object's text when empty

  // Sets (or adds) the parameter and, unless told not to, writes the text again.
  void SetParameterValue(const std::string& name, const std::string& value, bool localize = true);
  const std::string* GetParameterValue(const std::string& name) const;
  // Writes the term's text, with its parameters filled, into the target text.
  void OnLocalize();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int languageListener_ = 0;
};

}  // namespace QuorTools
