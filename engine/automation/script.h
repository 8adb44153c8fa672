#pragma once
// The automation script language: one command a line, "#" starts a comment line. The grammar is
// in engine/automation/SCRIPTS.md.

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/key_code.h"

namespace engine::automation {

// A screen point, or the centre of an object's screen rectangle (object found by name or path).
struct Target {
  Target() = default;
  Target(glm::vec2 p) : point(p) {}                       // NOLINT: implicit on purpose
  Target(std::string name) : object(std::move(name)) {}   // NOLINT
  Target(const char* name) : object(name) {}              // NOLINT
  glm::vec2 point{0.0f};
  std::string object;  // empty: the point
  bool isObject() const { return !object.empty(); }
};

enum class Op { Wait, WaitFor, Tap, Hold, Drag, Tap2, Drag2, Key, Text, Screenshot, Dump, Log, Expect, Quit };
std::string_view OpName(Op op);

struct Command {
  Op op = Op::Log;
  int line = 0;                 // in the script, 0 for commands given from C++
  std::vector<Target> targets;  // tap/hold: 1, drag/tap2: 2, drag2: 4 (from1 to1 from2 to2)
  float seconds = 0.0f;         // wait, hold, drag durations; wait_for timeout
  bool active = false;          // wait_for ... active
  int status = 0;               // quit
  KeyCode key = KeyCode::None;
  std::string text;             // object name, file, typed text or log line
  std::string written;          // the script line as written (empty from C++)
};

constexpr float kDefaultWaitForTimeout = 10.0f;

struct ParsedScript {
  std::vector<Command> commands;
  std::string error;  // "SOURCE:LINE: message" for the first bad line, empty when all parsed
  bool ok() const { return error.empty(); }
};

ParsedScript ParseScript(std::string_view text, std::string_view source = "script");

}  // namespace engine::automation
