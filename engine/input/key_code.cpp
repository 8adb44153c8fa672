#include "engine/input/key_code.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

constexpr std::size_t kCount = static_cast<std::size_t>(KeyCode::Count);

constexpr std::array<std::string_view, kCount> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Backspace", "Escape", "Tab", "Delete",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
};

struct Alias {
  std::string_view name;
  KeyCode key;
};
constexpr Alias kAliases[] = {
    {"esc", KeyCode::Escape},        {"back", KeyCode::Escape},      {"enter", KeyCode::Return},
    {"up", KeyCode::UpArrow},        {"down", KeyCode::DownArrow},   {"left", KeyCode::LeftArrow},
    {"right", KeyCode::RightArrow},  {"shift", KeyCode::LeftShift},  {"ctrl", KeyCode::LeftControl},
    {"alt", KeyCode::LeftAlt},
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

KeyCode Offset(KeyCode first, int by) { return static_cast<KeyCode>(static_cast<int>(first) + by); }

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
  auto i = static_cast<std::size_t>(key);
  return i < kCount ? kNames[i] : std::string_view("None");
}

KeyCode KeyCodeFromName(std::string_view name) {
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return Offset(KeyCode::Alpha0, name[0] - '0');
  for (std::size_t i = 1; i < kCount; ++i) {
    if (EqualsIgnoreCase(kNames[i], name)) return static_cast<KeyCode>(i);
  }
  for (const Alias& a : kAliases) {
    if (EqualsIgnoreCase(a.name, name)) return a.key;
  }
  return KeyCode::None;
}

KeyCode KeyCodeFromSdl(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return Offset(KeyCode::A, key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return Offset(KeyCode::Alpha0, key - SDLK_0);
  switch (key) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
  }
}

}  // namespace engine
