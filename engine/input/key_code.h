#pragma once
// Keyboard keys. The names are wire text ("Escape", "LeftArrow", "A", "Alpha1") used by scripts
// and logs; lookups by name ignore case and also take a few short forms ("esc", "left", "1").

#include <SDL_keycode.h>

#include <string_view>

namespace engine {

enum class KeyCode {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Backspace, Escape, Tab, Delete,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Count  // not a key: the number of codes
};

std::string_view KeyCodeName(KeyCode key);
// KeyCode::None when the name is not known.
KeyCode KeyCodeFromName(std::string_view name);
// KeyCode::None for keys the game does not use. The phone's back key reads as Escape.
KeyCode KeyCodeFromSdl(SDL_Keycode key);

}  // namespace engine
