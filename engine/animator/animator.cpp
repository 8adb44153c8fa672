/*
 * Runs a state machine over animation clips and writes the resulting poses each frame. The
 * controller is shared, read-only data; each animator keeps its own parameter values, current
 * state, state time and fade. A step picks at most one transition, advances time, samples the clip
 * (over the old state's pose while fading) and fires the events passed on the way. Event handlers
 * may play another state, swap the controller or destroy the object, so firing comes last and is
 * guarded by an entry counter. AnimatorSystem drives the enabled animators from the engine's
 * routines phase.
 */
#include "engine/animator/animator.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "engine/assets/assets.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// A clip built in C++ can have length 0, for example with one key at time 0. The length is used as
// a divisor and in fmod, so 1 s stands in for anything not positive.
float ClipLength(const AnimationClip& clip) { return clip.length > 0.0f ? clip.length : 1.0f; }

std::optional<AnimatorParameterType> ParameterTypeFromName(std::string_view n) {
  if (n == "float") return AnimatorParameterType::Float;
  if (n == "int") return AnimatorParameterType::Int;
  if (n == "bool") return AnimatorParameterType::Bool;
  if (n == "trigger") return AnimatorParameterType::Trigger;
  return std::nullopt;
}

std::optional<ConditionMode> ConditionModeFromName(std::string_view n) {
  if (n == "if") return ConditionMode::If;
  if (n == "ifNot") return ConditionMode::IfNot;
  if (n == "greater") return ConditionMode::Greater;
  if (n == "less") return ConditionMode::Less;
  if (n == "equals") return ConditionMode::Equals;
  if (n == "notEqual") return ConditionMode::NotEqual;
  return std::nullopt;
}

// Names already warned about (an unhandled event each loop, or a misspelt parameter set every
// frame, would flood the log).
std::set<std::string>& WarnedFunctions() {
  static std::set<std::string> warned;
  return warned;
}
// True the first time a kind and name pair is seen. The set is static, so one warning covers all
// animators in the process, not one per object. The kind keeps a state and a parameter of the same
// name apart.
bool FirstWarning(std::string_view kind, std::string_view name) {
  static std::set<std::string, std::less<>> warned;
  std::string key(kind);
  key += ':';
  key += name;
  return warned.insert(std::move(key)).second;
}

}  // namespace

// ------------------------------------------------------------------------------- controller

AnimatorController& AnimatorController::Parameter(std::string n, AnimatorParameterType type, float defaultValue) {
  parameters.push_back({std::move(n), type, defaultValue});
  return *this;
}

// The builders check no names, unlike FromJson. A transition to a state that does not exist is
// skipped at run time by TryTransitions, so states and transitions may be added in any order.
AnimatorController& AnimatorController::State(std::string n, AnimationClipPtr clip, float speed,
                                              std::string speedParameter) {
  states.push_back({std::move(n), std::move(clip), speed, std::move(speedParameter)});
  return *this;
}

AnimatorController& AnimatorController::Transition(std::string from, std::string to,
                                                   std::vector<AnimatorCondition> conditions,
                                                   std::optional<float> exitTime, float duration) {
  transitions.push_back({std::move(from), std::move(to), std::move(conditions), exitTime, false, duration});
  return *this;
}

AnimatorController& AnimatorController::AnyStateTransition(std::string to, std::vector<AnimatorCondition> conditions) {
  // An empty source state is what marks a transition as coming from any state.
  transitions.push_back({"", std::move(to), std::move(conditions), std::nullopt, false, 0.0f});
  return *this;
}

// Gives the first match, so a later state with the same name cannot be reached by name.
// FindParameter works the same way.
int AnimatorController::FindState(std::string_view n) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == n) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindParameter(std::string_view n) const {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == n) return static_cast<int>(i);
  }
  return -1;
}

// Skips bad entries with a warning and keeps the rest. Parameters named by conditions are not
// checked here; ConditionsHold treats an unknown one as not met.
std::optional<AnimatorController> AnimatorController::FromJson(const Json& json, const SpriteResolver& sprites) {
  if (!json.is_object()) return std::nullopt;
  AnimatorController c;
  ReadMember(json, "name", c.name);
  ReadMember(json, "default", c.defaultState);
  if (auto it = json.find("parameters"); it != json.end() && it->is_array()) {
    for (const Json& p : *it) {
      AnimatorParameter param;
      std::string type = "float";
      ReadMember(p, "name", param.name);
      ReadMember(p, "type", type);
      auto t = ParameterTypeFromName(type);
      if (param.name.empty() || !t) {
        Log::Warning("Animator \"", c.name, "\": bad parameter ", p.dump());
        continue;
      }
      param.type = *t;
      // Values are held as floats whatever the type, so true becomes 1 and false 0.
      if (auto d = p.find("default"); d != p.end()) {
        if (d->is_boolean()) param.defaultValue = d->get<bool>() ? 1.0f : 0.0f;
        else if (d->is_number()) param.defaultValue = d->get<float>();
      }
      c.parameters.push_back(std::move(param));
    }
  }
  if (auto it = json.find("states"); it != json.end() && it->is_array()) {
    for (const Json& s : *it) {
      AnimatorStateData state;
      ReadMember(s, "name", state.name);
      ReadMember(s, "speed", state.speed);
      ReadMember(s, "speedParameter", state.speedParameter);
      if (state.name.empty()) {
        Log::Warning("Animator \"", c.name, "\": a state without a name");
        continue;
      }
      if (auto clip = s.find("clip"); clip != s.end()) {
        if (clip->is_string()) {
          // A clip that fails to load leaves the state in place without one. Transitions can still
          // name it, and it runs without sampling anything.
          state.clip = AnimationClip::Load(clip->get<std::string>(), sprites);
        } else if (auto inl = AnimationClip::FromJson(*clip, sprites)) {
          state.clip = std::make_shared<const AnimationClip>(std::move(*inl));
        }
      }
      c.states.push_back(std::move(state));
    }
  }
  // Has to follow the states, because both ends of each transition are looked up among those
  // already read.
  if (auto it = json.find("transitions"); it != json.end() && it->is_array()) {
    for (const Json& t : *it) {
      AnimatorTransition tr;
      ReadMember(t, "from", tr.from);
      // The data spells it "Any", while TryTransitions tests for an empty name. A transition
      // without a "from" member ends up the same.
      if (tr.from == "Any") tr.from.clear();
      ReadMember(t, "to", tr.to);
      ReadMember(t, "canTransitionToSelf", tr.canTransitionToSelf);
      ReadMember(t, "duration", tr.duration);
      float exit = 0.0f;
      if (ReadMember(t, "exitTime", exit)) tr.exitTime = exit;
      if (c.FindState(tr.to) < 0 || (!tr.from.empty() && c.FindState(tr.from) < 0)) {
        Log::Warning("Animator \"", c.name, "\": a transition names an unknown state ", t.dump());
        continue;
      }
      if (auto conds = t.find("conditions"); conds != t.end() && conds->is_array()) {
        for (const Json& k : *conds) {
          AnimatorCondition cond;
          std::string mode = "if";
          ReadMember(k, "parameter", cond.parameter);
          ReadMember(k, "mode", mode);
          ReadMember(k, "threshold", cond.threshold);
          auto m = ConditionModeFromName(mode);
          if (!m) {
            Log::Warning("Animator \"", c.name, "\": bad condition ", k.dump());
            continue;
          }
          cond.mode = *m;
          tr.conditions.push_back(std::move(cond));
        }
      }
      c.transitions.push_back(std::move(tr));
    }
  }
  return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& resourcesPath,
                                                                   const SpriteResolver& sprites) {
  std::optional<Json> json = Assets::LoadJson(resourcesPath);
  if (!json) return nullptr;
  auto c = FromJson(*json, sprites);
  if (!c) {
    Log::Warning("Animator \"", resourcesPath, "\" is not an animator");
    return nullptr;
  }
  return std::make_shared<const AnimatorController>(std::move(*c));
}

// ------------------------------------------------------------------------------- events

void AnimationEventTarget::RegisterAnimationFunction(std::string n, Function fn) {
  // Registering a name again replaces its function, so a component runs at most one function per
  // event.
  for (auto& [name, f] : functions_) {
    if (name == n) {
      f = std::move(fn);
      return;
    }
  }
  functions_.emplace_back(std::move(n), std::move(fn));
}

void AnimationEventTarget::RegisterAnimationFunction(std::string n, std::function<void()> fn) {
  // Wrapped so that functions with and without the event argument share one list.
  RegisterAnimationFunction(std::move(n), Function([fn = std::move(fn)](const AnimationEvent&) { fn(); }));
}

// The result tells DispatchAnimationEvent whether anything ran. A name registered with an empty
// function counts as unhandled.
bool AnimationEventTarget::InvokeAnimationFunction(const AnimationEvent& event) {
  for (auto& [name, f] : functions_) {
    if (name == event.function && f) {
      f(event);
      return true;
    }
  }
  return false;
}

// Offers the event to each live component that is an AnimationEventTarget, not just the first that
// accepts it, and returns how many ran it.
int DispatchAnimationEvent(GameObject& object, const AnimationEvent& event) {
  int ran = 0;
  const ObjectId id = object.id();
  const auto& components = object.components();
  // Goes by index and reads the size again each round, since a handler may add components and so
  // invalidate iterators.
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (!c || c->destroyRequested()) continue;
    if (auto* target = dynamic_cast<AnimationEventTarget*>(c)) {
      if (target->InvokeAnimationFunction(event)) ++ran;
      // A handler may destroy the object, and the component list with it. The id was taken
      // beforehand, so this test does not touch the object.
      if (!IsAlive(id)) return ran;
    }
  }
  // Reached with a count of 0 just when no handler ran, so the object's name can still be read.
  if (ran == 0 && WarnedFunctions().insert(event.function).second) {
    Log::Warning("Animation event \"", event.function, "\" on \"", object.name(), "\" has no receiver");
  }
  return ran;
}

// ------------------------------------------------------------------------------- animator

void Animator::SetController(AnimatorControllerPtr controller) {
  controller_ = std::move(controller);
  values_.clear();
  if (controller_) {
    // values_ runs parallel to the controller's parameters: an index from FindParameter is valid
    // in both.
    for (const AnimatorParameter& p : controller_->parameters) values_.push_back(p.defaultValue);
  }
  state_ = -1;
  stateTime_ = 0.0;
  fadeFrom_ = -1;
  ++entries_;  // events of the old controller's clip stop here
}

float* Animator::Value(std::string_view n, AnimatorParameterType type) {
  return const_cast<float*>(static_cast<const Animator*>(this)->Value(n, type));
}

// The type has to match exactly, so SetBool does not reach a trigger. On a mismatch the setters do
// nothing and the getters return 0 or false. The pointer leads into values_, which SetController
// refills, so it must not be kept.
const float* Animator::Value(std::string_view n, AnimatorParameterType type) const {
  const int i = controller_ ? controller_->FindParameter(n) : -1;
  if (i < 0 || controller_->parameters[static_cast<std::size_t>(i)].type != type) {
    if (FirstWarning("parameter", n)) {
      Log::Warning("Animator on \"", gameObject().name(), "\": no parameter \"", n, "\" of that type");
    }
    return nullptr;
  }
  return &values_[static_cast<std::size_t>(i)];
}

void Animator::SetFloat(std::string_view n, float v) {
  if (float* p = Value(n, AnimatorParameterType::Float)) *p = v;
}
float Animator::GetFloat(std::string_view n) const {
  const float* p = Value(n, AnimatorParameterType::Float);
  return p ? *p : 0.0f;
}
void Animator::SetInteger(std::string_view n, int v) {
  // Stored as a float like the other types, so whole numbers are exact up to 16777216.
  if (float* p = Value(n, AnimatorParameterType::Int)) *p = static_cast<float>(v);
}
int Animator::GetInteger(std::string_view n) const {
  const float* p = Value(n, AnimatorParameterType::Int);
  return p ? static_cast<int>(*p) : 0;
}
void Animator::SetBool(std::string_view n, bool v) {
  if (float* p = Value(n, AnimatorParameterType::Bool)) *p = v ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view n) const {
  const float* p = Value(n, AnimatorParameterType::Bool);
  return p && *p != 0.0f;
}
void Animator::SetTrigger(std::string_view n) {
  // Stays set until a transition that names it fires or ResetTrigger clears it, so a trigger set
  // early waits for a fitting state.
  if (float* p = Value(n, AnimatorParameterType::Trigger)) *p = 1.0f;
}
void Animator::ResetTrigger(std::string_view n) {
  if (float* p = Value(n, AnimatorParameterType::Trigger)) *p = 0.0f;
}

// Switches at once, without a fade, and restarts the state if it is already current. The pose
// changes at the next Step.
void Animator::Play(std::string_view stateName, float normalizedTime) {
  const int i = controller_ ? controller_->FindState(stateName) : -1;
  if (i < 0) {
    if (FirstWarning("state", stateName)) {
      Log::Warning("Animator on \"", gameObject().name(), "\": no state \"", stateName, "\"");
    }
    return;
  }
  const AnimationClip* clip = controller_->states[static_cast<std::size_t>(i)].clip.get();
  // normalizedTime counts clip lengths: 0.5 in a 2 s clip starts at 1 s. Events before that point
  // do not fire, as FireEvents begins at the state's time.
  Enter(i, clip ? static_cast<double>(normalizedTime) * ClipLength(*clip) : 0.0);
}

const std::string& Animator::currentStateName() const {
  // The function returns a reference, so the empty answer needs storage that outlives the call.
  static const std::string none;
  if (!controller_ || state_ < 0) return none;
  return controller_->states[static_cast<std::size_t>(state_)].name;
}

// Not wrapped at the loop: 3 s into a looping 2 s clip gives 1.5. It is negative when played
// backwards past the start, and 0 for a state without a clip.
float Animator::normalizedTime() const {
  if (!controller_ || state_ < 0) return 0.0f;
  const AnimationClip* clip = controller_->states[static_cast<std::size_t>(state_)].clip.get();
  return clip ? static_cast<float>(stateTime_ / ClipLength(*clip)) : 0.0f;
}

// The animator's speed times the state's, times a parameter if one is named: 1 * 2 * 0.5 = 1. An
// unknown parameter is left out of the product. A negative result plays backwards.
float Animator::currentSpeed() const {
  if (!controller_ || state_ < 0) return speed;
  const AnimatorStateData& s = controller_->states[static_cast<std::size_t>(state_)];
  float v = speed * s.speed;
  if (!s.speedParameter.empty()) {
    const int p = controller_->FindParameter(s.speedParameter);
    if (p >= 0) v *= values_[static_cast<std::size_t>(p)];
  }
  return v;
}

void Animator::Enter(int state, double time) {
  fadeFrom_ = -1;
  state_ = state;
  stateTime_ = time;
  // Counts entries rather than comparing states, so that re-entering the same state from an event
  // handler is noticed by FireEvents too.
  ++entries_;
}

// Conditions are joined by "and"; an empty list leaves the exit time to decide.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const int i = controller_->FindParameter(c.parameter);
    if (i < 0) return false;
    const float v = values_[static_cast<std::size_t>(i)];
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If: ok = v != 0.0f; break;
      case ConditionMode::IfNot: ok = v == 0.0f; break;
      case ConditionMode::Greater: ok = v > c.threshold; break;
      case ConditionMode::Less: ok = v < c.threshold; break;
      case ConditionMode::Equals: ok = v == c.threshold; break;
      case ConditionMode::NotEqual: ok = v != c.threshold; break;
    }
    if (!ok) return false;
  }
  // Uses the unwrapped time, so an exit time of 0.75 in a 2 s clip holds from 1.5 s on and stays
  // true in later loops.
  if (t.exitTime && normalizedTime() < *t.exitTime) return false;
  return true;
}

// Called for the transition that fires, after it has been chosen. Triggers tested by transitions
// that did not fire stay set.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  for (const AnimatorCondition& c : t.conditions) {
    const int i = controller_->FindParameter(c.parameter);
    if (i >= 0 && controller_->parameters[static_cast<std::size_t>(i)].type == AnimatorParameterType::Trigger) {
      values_[static_cast<std::size_t>(i)] = 0.0f;
    }
  }
}

// Takes the first transition that fits, in list order within each pass, and then stops, so a step
// changes state at most once.
bool Animator::TryTransitions() {
  const std::string& current = currentStateName();
  // Transitions from any state are looked at first, then those of the current state.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : controller_->transitions) {
      const bool any = t.from.empty();
      if (any != (pass == 0)) continue;
      if (!any && t.from != current) continue;
      // Without this, an any-state transition whose condition stays true would restart its own
      // target on each step.
      if (any && t.to == current && !t.canTransitionToSelf) continue;
      if (t.conditions.empty() && !t.exitTime) continue;  // would fire every frame
      if (!ConditionsHold(t)) continue;
      const int to = controller_->FindState(t.to);
      if (to < 0) continue;
      ConsumeTriggers(t);
      // The old state, time and speed are read before Enter overwrites them, as currentSpeed
      // depends on state_. The fade fields are set after it, because Enter clears fadeFrom_. A
      // fade already running is dropped, and the new one starts from the current state's pose.
      const int from = state_;
      const double fromTime = stateTime_;
      const float fromSpeed = currentSpeed();
      Enter(to, 0.0);
      if (t.duration > 0.0f && from >= 0) {
        fadeFrom_ = from;
        fadeFromTime_ = fromTime;
        fadeFromSpeed_ = fromSpeed;
        fadeDuration_ = t.duration;
        fadeElapsed_ = 0.0f;
      }
      return true;
    }
  }
  return false;
}

// Fires the events between two unwrapped times. The start is included and the end is not, so an
// event on the boundary of two steps fires in one of them. Playing backwards uses the same rule
// with the direction turned round.
void Animator::FireEvents(const AnimationClip& clip, double from, double to) {
  if (clip.events.empty() || from == to) return;
  const long entry = entries_;
  const ObjectId self = id();
  const double length = ClipLength(clip);
  GameObject& target = gameObject();
  auto fire = [&](const AnimationEvent& e) {
    DispatchAnimationEvent(target, e);
    // The order matters: members may be read just after IsAlive has shown that the animator still
    // exists. Play and SetController both raise entries_, so events left over from the old clip
    // are dropped.
    return IsAlive(self) && entries_ == entry && controller_;  // carry on unless the state changed
  };
  if (!clip.loop) {
    for (const AnimationEvent& e : clip.events) {
      // A clip that does not loop is compared with the unclamped state time, so an event right at
      // its end still fires once time runs past it.
      const double t = e.time;
      if ((to > from && t >= from && t < to) || (to < from && t <= from && t > to)) {
        if (!fire(e)) return;
      }
    }
    return;
  }
  if (to > from) {
    // k numbers the loops, so one long step can fire an event several times. With length 1, an
    // event at 0.5 and a step from 0.4 to 2.1, k = 0 and k = 1 fire at 0.5 and 1.5, and k = 2
    // gives 2.5, which is too late.
    for (double k = std::floor(from / length); k * length < to; k += 1.0) {
      for (const AnimationEvent& e : clip.events) {
        const double t = k * length + e.time;
        if (t >= from && t < to && !fire(e)) return;
      }
    }
  } else {
    // Walks loops and events from latest to earliest, so they fire in the order they are passed.
    // From 1.2 to 0.4 with length 1, an event at 0.5 is passed over in loop 1 and fires in loop 0.
    for (double k = std::floor(from / length); (k + 1.0) * length > to; k -= 1.0) {
      for (auto it = clip.events.rbegin(); it != clip.events.rend(); ++it) {
        const double t = k * length + it->time;
        if (t <= from && t > to && !fire(*it)) return;
      }
    }
  }
}

// Advances one frame in a fixed order: transitions, time, pose, events. Parameters set before the
// call therefore take effect in the same frame, and handlers see the pose already updated.
void Animator::Step(float deltaTime) {
  if (!controller_ || controller_->states.empty()) return;
  const AnimatorControllerPtr hold = controller_;  // an event may swap the controller
  if (state_ < 0) {
    // Without a default, or with one that names no state, the first state is used.
    const int d = hold->defaultState.empty() ? 0 : hold->FindState(hold->defaultState);
    Enter(d < 0 ? 0 : d, 0.0);
  }
  TryTransitions();
  // Looked up after TryTransitions, which may have changed state_. The reference stays valid
  // through events because hold keeps the controller alive.
  const AnimatorStateData& s = hold->states[static_cast<std::size_t>(state_)];
  const double from = stateTime_;
  const double to = from + static_cast<double>(deltaTime) * currentSpeed();
  // Stored before events fire, so handlers read the new time and a Play from a handler is not
  // overwritten. It is left unwrapped for exit times and loop counting.
  stateTime_ = to;
  const AnimationClip* clip = s.clip.get();
  // Time still advances in a state without a clip, but nothing is sampled or fired.
  if (!clip) return;
  const double length = ClipLength(*clip);
  double t = to;
  if (clip->loop) {
    // fmod keeps the sign of its first argument. With length 2, a time of 5 gives 1, and -0.5
    // stays -0.5 until the next line makes it 1.5.
    t = std::fmod(to, length);
    if (t < 0) t += length;
  } else {
    // Holds the first or last pose while the state time runs on.
    t = std::clamp(to, 0.0, length);
  }
  if (fadeFrom_ >= 0) {
    // Cross-fade: the old state's pose, then the new one over it by the fade's progress.
    fadeElapsed_ += deltaTime * speed;
    // The old state keeps moving during the fade, at the speed it had when it was left; later
    // changes of its speed parameter have no effect.
    fadeFromTime_ += static_cast<double>(deltaTime) * fadeFromSpeed_;
    // fadeDuration_ is above 0 here, as a fade is set up just for transitions with a positive
    // duration. After 0.1 s of a 0.4 s fade the weight is 0.25.
    const float weight = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
    if (const AnimationClip* old = hold->states[static_cast<std::size_t>(fadeFrom_)].clip.get()) {
      const double oldLength = ClipLength(*old);
      double ot = old->loop ? std::fmod(fadeFromTime_, oldLength) : std::clamp(fadeFromTime_, 0.0, oldLength);
      if (ot < 0) ot += oldLength;
      // Has to be written before the blend, which starts from the object's present values. If the
      // old state has no clip, the blend starts from whatever the object shows.
      old->SampleOnto(gameObject(), static_cast<float>(ot));
    }
    clip->SampleBlended(gameObject(), static_cast<float>(t), weight);
    if (weight >= 1.0f) fadeFrom_ = -1;
  } else {
    clip->SampleOnto(gameObject(), static_cast<float>(t));
  }
  // Has to stay last: a handler may destroy this animator, after which no member may be touched.
  FireEvents(*clip, from, to);
}

void Animator::StepFrame(float scaledDelta, float unscaledDelta) {
  Step(updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDelta : scaledDelta);
}

// Joining and leaving the system does not touch the state or its time, so an animator that was
// disabled carries on where it stopped.
void Animator::OnEnable() { engine().GetModule<AnimatorSystem>().Add(this); }

void Animator::OnDisable() {
  // Checks for a missing system, in which case there is nothing to leave.
  if (auto* s = engine().FindModule<AnimatorSystem>()) s->Remove(this);
}

// ------------------------------------------------------------------------------- system

AnimatorSystem::AnimatorSystem(Engine& engine) : engine_(engine) {
  systemId_ = engine_.AddSystem(Phase::Routines, [this] { Run(); });
}

// The registered callback holds a pointer to this object, so it has to go before the object does.
AnimatorSystem::~AnimatorSystem() { engine_.RemoveSystem(systemId_); }

void AnimatorSystem::Add(FrameAnimated* a) {
  // Adding the same item twice would step it twice per frame.
  if (std::find(items_.begin(), items_.end(), a) == items_.end()) items_.push_back(a);
}

// Empties the slot instead of erasing it. Erasing while Run is looping would shift the later items
// and make it skip one; Run closes the gaps when its loop is done.
void AnimatorSystem::Remove(FrameAnimated* a) {
  auto it = std::find(items_.begin(), items_.end(), a);
  if (it == items_.end()) return;
  *it = nullptr;
  dirty_ = true;
}

// Slots emptied since the last Run are still in the list and are not counted.
std::size_t AnimatorSystem::count() const {
  return static_cast<std::size_t>(std::count_if(items_.begin(), items_.end(), [](auto* a) { return a != nullptr; }));
}

void AnimatorSystem::Run() {
  const TimeState& time = engine_.time();
  // Index loop: an event may add or remove animators while this runs.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // The slot is read anew each round, so an animator removed earlier in the same pass is
    // skipped, and one added during it is stepped in this frame.
    if (FrameAnimated* a = items_[i]) a->StepFrame(time.deltaTime, time.unscaledDeltaTime);
  }
  if (dirty_) {
    items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
    dirty_ = false;
  }
}

}  // namespace engine
