#pragma once
// The animator: a state machine of clips driven by parameters. Each state plays a clip at a
// speed (optionally multiplied by a float parameter); transitions move between states when their
// conditions hold (a trigger set, a bool, a number compared with a threshold) and optionally once
// the state has played to an exit time. Play jumps to a state by name from whichever state is
// current. Events of the playing clip call functions by name on the animated object's
// animation event targets. The animator runs on scaled game time, or on unscaled time when asked.
//
// Animators step after every Update of the frame (with the routines and tweens), so what a clip
// keys overrides what an Update wrote.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animator/animation_clip.h"
#include "engine/core/engine.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0.0f;  // bools and triggers: non-zero is set
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;  // If: a bool is true or a trigger is set
  float threshold = 0.0f;
};

struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  std::optional<float> exitTime;  // normalized time of the source state that must have been reached
  bool canTransitionToSelf = false;  // for transitions from any state
  float duration = 0.0f;  // seconds of cross-fade from the old state's pose to the new one
};

struct AnimatorStateData {
  std::string name;
  AnimationClipPtr clip;
  float speed = 1.0f;
  std::string speedParameter;  // a float parameter that multiplies `speed` (empty: none)
};

// The states, parameters and transitions, shared by every animator that uses them.
class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorStateData> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // empty: the first state

  // ---- builders (each returns *this)
  AnimatorController& Parameter(std::string name, AnimatorParameterType type, float defaultValue = 0.0f);
  AnimatorController& State(std::string name, AnimationClipPtr clip, float speed = 1.0f,
                            std::string speedParameter = {});
  AnimatorController& Transition(std::string from, std::string to, std::vector<AnimatorCondition> conditions,
                                 std::optional<float> exitTime = std::nullopt, float duration = 0.0f);
  AnimatorController& AnyStateTransition(std::string to, std::vector<AnimatorCondition> conditions);

  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;

  // From JSON:
  // {"name": "Hand", "default": "Idle",
  //  "parameters": [{"name": "BittenTrigger", "type": "trigger"}, {"name": "Speed", "type": "float", "default": 1}],
  //  "states": [{"name": "Idle", "clip": "Data/Animation/HandIdle", "speed": 1, "speedParameter": "Speed"},
  //             {"name": "Bitten", "clip": {... an inline clip ...}}],
  //  "transitions": [{"from": "Idle", "to": "Bitten", "conditions": [{"parameter": "BittenTrigger", "mode": "if"}]},
  //                  {"from": "Bitten", "to": "Idle", "exitTime": 1, "duration": 0.25}]}
  // A "from" of "" or "Any" is any state. A clip given by path is read through the data assets.
  static std::optional<AnimatorController> FromJson(const Json& json, const SpriteResolver& sprites = {});
  static std::shared_ptr<const AnimatorController> Load(const std::string& resourcesPath,
                                                        const SpriteResolver& sprites = {});
};
using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

// Mixed into a component: the functions animation events may call on it, by name.
class AnimationEventTarget {
 public:
  using Function = std::function<void(const AnimationEvent&)>;
  virtual ~AnimationEventTarget() = default;
  // Registers (or replaces) the function called for events naming `name`.
  void RegisterAnimationFunction(std::string name, Function fn);
  void RegisterAnimationFunction(std::string name, std::function<void()> fn);
  // Runs the function registered as `name`; false when there is none.
  bool InvokeAnimationFunction(const AnimationEvent& event);

 private:
  std::vector<std::pair<std::string, Function>> functions_;
};

// A plain component that only holds animation functions (for objects without their own class).
class AnimationEventHandlers final : public Component, public AnimationEventTarget {};

// Calls every animation event target on `object` that registered the event's function; logs a
// warning once per function name when none did. Returns how many ran.
int DispatchAnimationEvent(GameObject& object, const AnimationEvent& event);

// What the animator system steps once a frame: animators and legacy animations.
class FrameAnimated {
 public:
  virtual ~FrameAnimated() = default;
  virtual void StepFrame(float scaledDelta, float unscaledDelta) = 0;
};

enum class AnimatorUpdateMode {
  Normal,         // scaled game time: a time scale of 0 stops it
  UnscaledTime,   // real time, running on through a time scale of 0
};

class Animator : public Component, public FrameAnimated {
 public:
  // Setting the controller starts its default state on the next step.
  void SetController(AnimatorControllerPtr controller);
  const AnimatorControllerPtr& controller() const { return controller_; }
  float speed = 1.0f;  // multiplies every state's speed
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  // ---- parameters (unknown names are ignored with a warning, and read as 0 / false)
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // A trigger stays set until a transition uses it (or ResetTrigger).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Jumps to the state at once (no cross-fade), whatever the current one, at a normalized time
  // (0: its start).
  // Unknown names change nothing and log a warning.
  void Play(std::string_view stateName, float normalizedTime = 0.0f);
  // The current state's name (empty before any).
  const std::string& currentStateName() const;
  bool IsInState(std::string_view name) const { return currentStateName() == name; }
  // Time in the current state in units of its clip's length (1.5: half way through the second loop).
  float normalizedTime() const;
  // Seconds of clip time played in the current state.
  double stateTime() const { return stateTime_; }
  // The effective speed of the current state (animator speed x state speed x its parameter).
  float currentSpeed() const;

  // True while a transition cross-fades from the previous state.
  bool inTransition() const { return fadeFrom_ >= 0; }

  // Advances by deltaTime seconds (as the engine does each frame) and applies the pose.
  void Step(float deltaTime);
  void StepFrame(float scaledDelta, float unscaledDelta) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Enter(int state, double time);
  bool TryTransitions();
  bool ConditionsHold(const AnimatorTransition& t) const;
  void ConsumeTriggers(const AnimatorTransition& t);
  void FireEvents(const AnimationClip& clip, double from, double to);
  float* Value(std::string_view name, AnimatorParameterType type);
  const float* Value(std::string_view name, AnimatorParameterType type) const;

  AnimatorControllerPtr controller_;
  std::vector<float> values_;  // one per controller parameter
  int state_ = -1;
  double stateTime_ = 0.0;
  int fadeFrom_ = -1;  // the state being faded out, -1 when none
  double fadeFromTime_ = 0.0;
  float fadeFromSpeed_ = 1.0f;
  float fadeDuration_ = 0.0f;
  float fadeElapsed_ = 0.0f;
  long entries_ = 0;  // counts state entries, so events can tell a Play made inside them
};

// Steps every enabled animator and animation once a frame, after Update.
class AnimatorSystem : public Module {
 public:
  explicit AnimatorSystem(Engine& engine);
  ~AnimatorSystem() override;
  void Add(FrameAnimated* a);
  void Remove(FrameAnimated* a);
  std::size_t count() const;

 private:
  void Run();
  Engine& engine_;
  int systemId_ = 0;
  std::vector<FrameAnimated*> items_;
  bool dirty_ = false;
};

}  // namespace engine
