/*
 * Holds the edited string of a text field and keeps it valid, shown and announced. Every change,
 * whether set by code, typed or deleted, ends in Set, which filters the whole candidate string,
 * stores it, refreshes the label and placeholder, and then raises the change event if asked. Focus
 * is held twice, as a flag here and as a pointer in UISystem, and activating and deactivating the
 * field keep the two in step.
 */
#include "engine/ui/input_field.h"

#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {
// Byte length of the UTF-8 character starting at i, read from its lead byte. A stray or invalid
// byte counts as one, and a sequence cut off by the end of the string is shortened to what is
// left, so the caller always moves forward and stays in range.
std::size_t CharLength(std::string_view s, std::size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  return std::min(n, s.size() - i);
}
}  // namespace

std::string InputField::Validate(std::string_view in) const {
  std::string out;
  int count = 0;
  for (std::size_t i = 0; i < in.size();) {
    std::size_t n = CharLength(in, i);
    std::string_view ch = in.substr(i, n);
    i += n;
    if (ch == "\b" || ch == "\n" || ch == "\r") continue;
    // Only kept characters count towards the limit: with a limit of 2, an integer field turns
    // "1a23" into "12".
    if (characterLimit > 0 && count >= characterLimit) break;
    if (contentType == ContentType::IntegerNumber) {
      char c = ch[0];
      bool digit = n == 1 && c >= '0' && c <= '9';
      // A minus passes only while nothing has been kept yet, so "-5" survives and "1-2" becomes
      // "12".
      bool minus = n == 1 && c == '-' && out.empty();
      if (!digit && !minus) continue;
    }
    out.append(ch);
    ++count;
  }
  return out;
}

void InputField::Set(std::string_view text, bool notify) {
  // Validate builds a new string before text_ is replaced, so the argument may be a view into
  // text_, as it is in Backspace.
  std::string v = Validate(text);
  // Input that filtering reduces to the current text ends here, without a label update or an
  // event.
  if (v == text_) return;
  text_ = std::move(v);
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
  if (Text* t = textComponent.get()) t->text = text_;
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateLabel();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::ActivateInputField() {
  if (!IsActive() || !IsInteractable()) return;
  if (focused_) return;
  focused_ = true;
  engine().GetModule<UISystem>().SetFocusedInputField(this);
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before anything outside is called, so a nested call returns at once and onEndEdit
  // fires once per edit.
  focused_ = false;
  UISystem& ui = engine().GetModule<UISystem>();
  // The module is cleared only if it still points here; another field may already have taken the
  // focus.
  if (ui.focusedInputField() == this) ui.SetFocusedInputField(nullptr);
  onEndEdit.Invoke(text_);
}

void InputField::InsertText(std::string_view typed) { SetText(text_ + std::string(typed)); }

void InputField::Backspace() {
  if (text_.empty()) return;
  std::size_t i = text_.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;  // UTF-8 continuation bytes
  SetText(std::string_view(text_).substr(0, i));
}

void InputField::Submit() {
  if (!focused_) return;
  onSubmit.Invoke(text_);
  DeactivateInputField();
}

// Cuts the input into runs at control characters. "ab\bc\n" inserts "ab", deletes "b", inserts "c"
// and submits "ac". The loop runs one step past the end to flush the last run.
void InputField::ProcessText(std::string_view typed) {
  std::size_t start = 0;
  for (std::size_t i = 0; i <= typed.size(); ++i) {
    bool end = i == typed.size();
    char c = end ? '\0' : typed[i];
    if (!end && c != '\b' && c != '\n' && c != '\r') continue;
    if (i > start) InsertText(typed.substr(start, i - start));
    start = i + 1;
    if (end) break;
    if (c == '\b') {
      Backspace();
    } else {
      Submit();
      return;  // what follows the return is not for this field
    }
  }
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

}  // namespace engine::ui
