/*
 * Plays a list of commands into the running engine as injected input, then asks the engine to quit
 * with a status. Commands come from LoadText, which parses a script and restarts playback, or from
 * the chained builder methods, which append to the same list. Step, registered as an Input event
 * source, walks the list with index_ and started_ and calls Execute, whose Result says whether the
 * command needs more frames, lets the next one run in the same call, or yields a frame first.
 * Failures and the end of the list go through Finish, after which Step does nothing.
 */
#include "engine/automation/automation.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"

namespace engine {
namespace {

using automation::Command;
using automation::Op;

constexpr int kFirstFinger = 0;  // the mouse's finger: games reading the mouse see it too
constexpr int kSecondFinger = 1;
constexpr double kTimeEpsilon = 1e-6;

double Round2(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

std::vector<Scene*> VisibleScenes(Engine& engine) {
  std::vector<Scene*> out;
  for (const auto& s : engine.scenes().loadedScenes()) {
    if (s->isLoaded() && s->activated()) out.push_back(s.get());
  }
  Scene* persistent = engine.scenes().persistentScene();
  // Added last, so a search finds an object in a loaded scene before one of the same name here.
  if (persistent->rootCount() > 0) out.push_back(persistent);
  return out;
}

GameObject* FindByNameAnyState(GameObject* g, std::string_view name) {
  if (g->destroyRequested()) return nullptr;
  if (g->name() == name) return g;
  for (GameObject* child : g->children()) {
    if (GameObject* found = FindByNameAnyState(child, name)) return found;
  }
  return nullptr;
}

}  // namespace

Automation::Automation(Engine& engine) : engine_(engine) {
  sourceId_ = engine_.GetModule<Input>().AddEventSource([this] { Step(); });
}

// The callback captured this, so it must be removed before the object goes. FindModule's result is
// tested, so teardown also works when there is no Input.
Automation::~Automation() {
  if (Input* input = engine_.FindModule<Input>()) input->RemoveEventSource(sourceId_);
}

Automation& Automation::Attach(Engine& engine) { return engine.GetModule<Automation>(); }

// ---------------------------------------------------------------- loading

bool Automation::Load(const std::string& path) {
  // Each refusal drops the old commands and finishes with the script-error status, so Run returns
  // at once and no earlier script plays on.
  auto refuse = [&](const std::string& why) {
    commands_.clear();
    error_ = path + ": " + why;
    Log::Error(error_);
    Finish(kStatusScriptError);
    return false;
  };
  std::error_code ec;
  // On some platforms a folder opens as a stream and fails only on reading, so it is ruled out
  // first. If this check itself errors, opening the file decides.
  if (std::filesystem::is_directory(path, ec)) return refuse("is a folder, not a script file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return refuse("cannot read the script");
  // Read at most one byte past the limit: a bigger file (or an endless device) is refused
  // without being read whole.
  std::string text(kMaxScriptBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) return refuse("cannot read the script");
  // A script under the limit runs into the end of file, which sets the fail bit too, so bad()
  // alone is tested above. If all kMaxScriptBytes + 1 bytes arrived, the file is too large.
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxScriptBytes) return refuse("the script is larger than 4 MB");
  return LoadText(text, path);
}

// Rewinds the playback state before looking at the parse result, so a finished Automation can be
// loaded again. On a parse error commands_ is already empty and Finish closes the run.
bool Automation::LoadText(std::string_view text, std::string_view source) {
  automation::ParsedScript parsed = automation::ParseScript(text, source);
  source_ = std::string(source);
  commands_.clear();
  index_ = 0;
  started_ = false;
  loaded_ = true;
  finished_ = false;
  status_ = kStatusOk;
  error_.clear();
  if (!parsed.ok()) {
    error_ = parsed.error;
    Log::Error(error_);
    Finish(kStatusScriptError);
    return false;
  }
  commands_ = std::move(parsed.commands);
  return true;
}

Automation& Automation::Add(Command command) {
  commands_.push_back(std::move(command));
  loaded_ = true;
  // Lets a list that ran out cleanly go on with the new command, since index_ stands at the old
  // end. After a failure the run stays finished.
  if (finished_ && status_ == kStatusOk) finished_ = false;
  return *this;
}

namespace {
Command Make(Op op) {
  Command c;
  c.op = op;
  return c;
}
}  // namespace

Automation& Automation::Wait(float seconds) {
  Command c = Make(Op::Wait);
  c.seconds = seconds;
  return Add(std::move(c));
}
Automation& Automation::WaitFor(std::string nameOrPath, bool active, float timeout) {
  Command c = Make(Op::WaitFor);
  c.text = std::move(nameOrPath);
  c.active = active;
  c.seconds = timeout;
  return Add(std::move(c));
}
Automation& Automation::Tap(Target at) {
  Command c = Make(Op::Tap);
  c.targets = {std::move(at)};
  return Add(std::move(c));
}
Automation& Automation::Hold(Target at, float seconds) {
  Command c = Make(Op::Hold);
  c.targets = {std::move(at)};
  c.seconds = seconds;
  return Add(std::move(c));
}
Automation& Automation::Drag(Target from, Target to, float seconds) {
  Command c = Make(Op::Drag);
  c.targets = {std::move(from), std::move(to)};
  c.seconds = seconds;
  return Add(std::move(c));
}
Automation& Automation::Tap2(Target first, Target second) {
  Command c = Make(Op::Tap2);
  c.targets = {std::move(first), std::move(second)};
  return Add(std::move(c));
}
Automation& Automation::Drag2(Target from1, Target to1, Target from2, Target to2, float seconds) {
  Command c = Make(Op::Drag2);
  // Execute picks these by position: the starts are at 0 and 2, the ends at 1 and 3.
  c.targets = {std::move(from1), std::move(to1), std::move(from2), std::move(to2)};
  c.seconds = seconds;
  return Add(std::move(c));
}
Automation& Automation::Key(KeyCode key) {
  Command c = Make(Op::Key);
  c.key = key;
  return Add(std::move(c));
}
Automation& Automation::Text(std::string text) {
  Command c = Make(Op::Text);
  c.text = std::move(text);
  return Add(std::move(c));
}
Automation& Automation::Screenshot(std::string name) {
  Command c = Make(Op::Screenshot);
  c.text = std::move(name);
  return Add(std::move(c));
}
Automation& Automation::Dump(std::string file) {
  Command c = Make(Op::Dump);
  c.text = std::move(file);
  return Add(std::move(c));
}
Automation& Automation::LogLine(std::string text) {
  Command c = Make(Op::Log);
  c.text = std::move(text);
  return Add(std::move(c));
}
Automation& Automation::Expect(std::string nameOrPath) {
  Command c = Make(Op::Expect);
  c.text = std::move(nameOrPath);
  return Add(std::move(c));
}
Automation& Automation::Quit(int status) {
  Command c = Make(Op::Quit);
  c.status = status;
  return Add(std::move(c));
}

// ---------------------------------------------------------------- running

int Automation::Run(long maxFrames) {
  // Steps of 1/60 s make 600 frames stand for ten simulated seconds. With nothing loaded, Step
  // returns at once each time and the run ends as timed out.
  for (long n = 0; !finished_ && n < maxFrames; ++n) engine_.Tick(1.0f / 60.0f);
  if (!finished_) {
    error_ = source_ + ": still running after " + std::to_string(maxFrames) + " frames";
    Log::Error(error_);
    Finish(kStatusTimedOut);
  }
  return status_;
}

// Runs commands until one needs another frame. Log and Expect can share a call, while a Tap takes
// two, finger down and finger up, and the next command starts on the third. A loaded but empty
// list finishes on the first call.
void Automation::Step() {
  if (!loaded_ || finished_) return;
  const double dt = engine_.time().unscaledDeltaTime;
  while (index_ < commands_.size()) {
    // c refers into commands_, so nothing Execute calls may add commands: growing the vector could
    // move them.
    const Command& c = commands_[index_];
    bool first = !started_;
    if (first) {
      started_ = true;
      frame_ = 0;
      // dt counts from the call after this one, so at 1/60 s a frame a Wait of 0.5 s ends on the
      // 30th call after the first.
      elapsed_ = 0.0;
      reachedEnd_ = false;
      if (c.written.empty()) {
        Log::Info("[script] ", Where(c), OpName(c.op), c.text.empty() ? "" : " ", c.text);
      } else {
        Log::Info("[script] ", Where(c), c.written);
      }
    } else {
      ++frame_;
      elapsed_ += dt;
    }
    Result r = Execute(c, first);
    // finished_ is tested for Quit, which returns Done: going on could reach the end of the list,
    // where Finish(kStatusOk) would replace the status Quit asked for.
    if (r == Result::Pending || r == Result::Failed || finished_) return;
    ++index_;
    started_ = false;
    if (r == Result::DoneNextFrame) return;
  }
  Finish(kStatusOk);
}

// Fixes all positions once, before any finger goes down. They stay in points_ until the finger
// lifts, so a drag keeps its line even if the object moves. An object counts as its rectangle's
// centre: x 100 and width 40 give 120. Without a screenRect hook, object targets fail while plain
// points still work.
bool Automation::Resolve(const Command& c) {
  points_.clear();
  for (const Target& t : c.targets) {
    if (!t.isObject()) {
      points_.push_back(t.point);
      continue;
    }
    GameObject* g = FindObject(t.object);
    std::optional<Rect> r;
    if (g && inspector_.screenRect) r = inspector_.screenRect(*g);
    if (!r) {
      Fail(c, kStatusFailed,
           std::string(OpName(c.op)) + ": no active object '" + t.object + "' with a screen rectangle");
      return false;
    }
    points_.emplace_back(r->x + r->width * 0.5f, r->y + r->height * 0.5f);
  }
  return true;
}

Automation::Result Automation::Execute(const Command& c, bool first) {
  auto done = [&](float seconds) { return elapsed_ + kTimeEpsilon >= static_cast<double>(seconds); };
  switch (c.op) {
    case Op::Wait:
      return done(c.seconds) ? Result::Done : Result::Pending;

    case Op::WaitFor: {
      // With active false, inactive objects count as found too. The search comes before the clock,
      // so an object that turns up on the deadline frame still passes, and a timeout of 0 means
      // one look.
      if (FindObject(c.text, !c.active)) return Result::Done;
      if (!done(c.seconds)) return Result::Pending;
      Fail(c, kStatusTimedOut,
           Log::Concat("wait_for ", c.text, c.active ? " active" : "", " timed out after ", c.seconds, " s"));
      return Result::Failed;
    }

    case Op::Tap:
    case Op::Tap2:
    case Op::Hold: {
      const bool two = c.op == Op::Tap2;
      if (first) {
        if (!Resolve(c)) return Result::Failed;
        Input::InjectFingerDown(kFirstFinger, points_[0]);
        if (two) Input::InjectFingerDown(kSecondFinger, points_[1]);
        return Result::Pending;
      }
      if (c.op == Op::Hold && !done(c.seconds)) return Result::Pending;
      Input::InjectFingerUp(kFirstFinger, points_[0]);
      if (two) Input::InjectFingerUp(kSecondFinger, points_[1]);
      return Result::DoneNextFrame;  // a finger lifted this frame goes down again next frame
    }

    case Op::Drag:
    case Op::Drag2: {
      const bool two = c.op == Op::Drag2;
      const std::size_t to1 = 1, from2 = 2, to2 = 3;
      if (first) {
        if (!Resolve(c)) return Result::Failed;
        Input::InjectFingerDown(kFirstFinger, points_[0]);
        if (two) Input::InjectFingerDown(kSecondFinger, points_[from2]);
        return Result::Pending;
      }
      if (!reachedEnd_) {
        // A drag from x 100 to 300 over 0.5 s is at 200 after 0.25 s. Zero seconds jumps to the
        // end in one move, and the clamp makes a long frame land exactly on the target.
        float t = c.seconds > 0.0f ? static_cast<float>((elapsed_ + kTimeEpsilon) / c.seconds) : 1.0f;
        if (t >= 1.0f) {
          t = 1.0f;
          reachedEnd_ = true;
        }
        Input::InjectFingerMove(kFirstFinger, points_[0] + (points_[to1] - points_[0]) * t);
        if (two) Input::InjectFingerMove(kSecondFinger, points_[from2] + (points_[to2] - points_[from2]) * t);
        return Result::Pending;
      }
      // Lifted a frame after the last move, so the move is seen as a drag.
      Input::InjectFingerUp(kFirstFinger, points_[to1]);
      if (two) Input::InjectFingerUp(kSecondFinger, points_[to2]);
      return Result::DoneNextFrame;
    }

    case Op::Key:
      if (first) {
        Input::InjectKeyDown(c.key);
        return Result::Pending;
      }
      Input::InjectKeyUp(c.key);
      return Result::DoneNextFrame;

    case Op::Text:
      Input::InjectText(c.text);
      return Result::Done;

    case Op::Screenshot: {
      std::string file = c.text;
      // menu becomes menu.png, and v1.2 becomes v1.2.png because its extension is .2; the
      // comparison is case-sensitive.
      if (std::filesystem::path(file).extension() != ".png") file += ".png";
      std::string path = OutputPath(file);
      // A missing capture hook warns and passes, so the same script also runs without a screen.
      if (!capture_) {
        Log::Warning("[script] ", Where(c), "no screen to capture; screenshot ", c.text, " skipped");
        return Result::Done;
      }
      std::error_code ec;
      std::filesystem::path parent = std::filesystem::path(path).parent_path();
      if (!parent.empty()) std::filesystem::create_directories(parent, ec);
      if (!capture_(path)) {
        Fail(c, kStatusFailed, "screenshot: could not save " + path);
        return Result::Failed;
      }
      Log::Info("[script] screenshot ", path);
      return Result::Done;
    }

    case Op::Dump: {
      std::string path = OutputPath(c.text);
      std::error_code ec;
      std::filesystem::path parent = std::filesystem::path(path).parent_path();
      if (!parent.empty()) std::filesystem::create_directories(parent, ec);
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << DumpJson() << '\n';
      // Closing flushes the buffer, so the test below catches a failed write as well as a file
      // that never opened.
      out.close();
      if (!out) {
        Fail(c, kStatusFailed, "dump: could not write " + path);
        return Result::Failed;
      }
      return Result::Done;
    }

    case Op::Log:
      Log::Info("[script] ", c.text);
      return Result::Done;

    case Op::Expect:
      // One look in this frame, active objects only. A miss ends with the same status as a
      // wait_for that ran out.
      if (FindObject(c.text)) return Result::Done;
      Fail(c, kStatusTimedOut, "expect " + c.text + ": no such active object");
      return Result::Failed;

    case Op::Quit:
      Finish(c.status);
      return Result::Done;
  }
  return Result::Done;
}

void Automation::Fail(const Command& c, int status, const std::string& message) {
  error_ = Where(c) + message;
  Log::Error(error_);
  Finish(status);
}

// Logs success itself; the error paths write their own message before they call this. The quit
// request carries the status to the engine.
void Automation::Finish(int status) {
  finished_ = true;
  status_ = status;
  if (status == kStatusOk) Log::Info("[script] finished");
  engine_.RequestQuit(status);
}

std::string Automation::Where(const Command& c) const {
  return c.line > 0 ? source_ + ":" + std::to_string(c.line) + ": " : source_ + ": ";
}

std::string Automation::OutputPath(const std::string& file) const {
  std::filesystem::path p(file);
  if (p.is_absolute() || outputDir_.empty()) return p.string();
  return (std::filesystem::path(outputDir_) / p).string();
}

// ---------------------------------------------------------------- inspection

GameObject* Automation::FindObject(std::string_view nameOrPath, bool includeInactive) const {
  // Active lookups go to the engine; the rest serves callers that accept inactive objects. There a
  // bare name matches at any depth, while a path such as Canvas/Panel must start at a root.
  if (!includeInactive) return engine_.Find(nameOrPath);
  while (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
  if (nameOrPath.empty()) return nullptr;
  auto slash = nameOrPath.find('/');
  for (Scene* s : VisibleScenes(engine_)) {
    for (GameObject* root : s->GetRootGameObjects()) {
      if (slash == std::string_view::npos) {
        if (GameObject* g = FindByNameAnyState(root, nameOrPath)) return g;
      } else if (root->name() == nameOrPath.substr(0, slash) && !root->destroyRequested()) {
        if (Transform* t = root->transform().Find(nameOrPath.substr(slash + 1))) return &t->gameObject();
      }
    }
  }
  return nullptr;
}

std::string Automation::DumpJson() const {
  using Json = nlohmann::ordered_json;
  // A std::function because the lambda calls itself for the children. ordered_json keeps keys in
  // insertion order, so two dumps can be compared line by line.
  std::function<Json(GameObject&)> object = [&](GameObject& g) {
    Json o;
    o["name"] = g.name();
    o["path"] = g.path();
    o["active"] = g.activeInHierarchy();
    // Everything below an inactive object is inactive too, so its entry stops at three keys and
    // its children are left out.
    if (!g.activeInHierarchy()) return o;
    std::optional<Rect> r = inspector_.screenRect ? inspector_.screenRect(g) : std::nullopt;
    o["rect"] = r ? Json::array({Round2(r->x), Round2(r->y), Round2(r->width), Round2(r->height)}) : Json(nullptr);
    std::optional<std::string> text = inspector_.text ? inspector_.text(g) : std::nullopt;
    o["text"] = text ? Json(*text) : Json(nullptr);
    o["interactable"] = inspector_.interactable ? inspector_.interactable(g) : false;
    Json children = Json::array();
    for (GameObject* child : g.children()) {
      if (!child->destroyRequested()) children.push_back(object(*child));
    }
    o["children"] = std::move(children);
    return o;
  };

  Json scenes = Json::array();
  for (Scene* s : VisibleScenes(engine_)) {
    Json objects = Json::array();
    for (GameObject* root : s->GetRootGameObjects()) {
      if (!root->destroyRequested()) objects.push_back(object(*root));
    }
    scenes.push_back(Json{{"name", s->name()}, {"objects", std::move(objects)}});
  }
  Json root;
  root["frame"] = engine_.time().frameCount;
  root["scenes"] = std::move(scenes);
  return root.dump(2);
}

}  // namespace engine
