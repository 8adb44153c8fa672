#pragma once
// Text entry. A tap focuses the field; typed text then goes to it (through the interface
// module's ProcessText, or InsertText / Backspace / Submit directly). Submitting or losing the
// focus ends the edit. Integer fields take digits and a leading minus only; characterLimit
// counts characters (0: no limit).

#include <string>
#include <string_view>

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine::ui {

class InputField : public Selectable, public IPointerClickHandler {
 public:
  enum class ContentType { Standard, IntegerNumber };

  Weak<Text> textComponent;
  Weak<Graphic> placeholder;  // shown while the text is empty
  int characterLimit = 0;
  ContentType contentType = ContentType::Standard;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  Event<const std::string&> onSubmit;

  const std::string& text() const { return text_; }
  void SetText(std::string_view text) { Set(text, true); }
  void SetTextWithoutNotify(std::string_view text) { Set(text, false); }

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  // Ends the edit (onEndEdit) if the field had the focus.
  void DeactivateInputField();

  // Typed text: '\b' deletes the last character, '\n' or '\r' submits.
  void ProcessText(std::string_view typed);
  void InsertText(std::string_view typed);
  void Backspace();
  // onSubmit, then the edit ends.
  void Submit();

  void OnPointerClick(PointerEventData& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(std::string_view text, bool notify);
  std::string Validate(std::string_view text) const;
  void UpdateLabel();

  std::string text_;
  bool focused_ = false;
};

}  // namespace engine::ui
