/*
 * Each co_await stores its wait in the coroutine's promise and suspends, and Step later tests that
 * wait and resumes the body once it is over. Awaiting another routine links it as a child, so one
 * Step on the outermost handle drives the whole chain. The parent's promise owns the child frame,
 * and whoever calls Step on the outermost handle still has to destroy it.
 */
#include "engine/core/routine.h"

#include <exception>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

// The exception ends here. The coroutine then reaches its final suspend, so Step reports it as
// finished.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception("Routine failed: ", e.what());
  } catch (...) {
    Log::Exception("Routine failed");
  }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = WaitKind::Scaled;
  // The deadline is absolute: 0.5 seconds asked at time 10.0 ends at the first Step with time 10.5
  // or later.
  until = Engine::Get().time().time + w.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = WaitKind::Unscaled;
  until = Engine::Get().time().unscaledTime + w.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = WaitKind::Frame;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = WaitKind::Until;
  predicate = std::move(w.predicate);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
  wait = WaitKind::Until;
  // Stored negated, so Step needs only the one Until case.
  predicate = [p = std::move(w.predicate)] { return !p(); };
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine childRoutine) {
  // Releasing keeps the parameter's destructor from destroying the frame that this promise now
  // owns.
  Handle h = childRoutine.Release();
  if (!h) {
    wait = WaitKind::Frame;
    return {};
  }
  wait = WaitKind::Child;
  child = h;
  // The child runs at once up to its first wait, as a started routine would.
  if (Step(h, true)) {
    h.destroy();
    child = {};
    wait = WaitKind::Frame;  // resumed on the next frame
  }
  return {};
}

bool Routine::Step(Handle h, bool firstRun) {
  if (!h || h.done()) return true;
  promise_type& p = h.promise();
  if (!firstRun) {
    const TimeState& t = Engine::Get().time();
    switch (p.wait) {
      case WaitKind::None:
      case WaitKind::Frame:
        break;
      case WaitKind::Scaled:
        if (t.time < p.until) return false;
        break;
      case WaitKind::Unscaled:
        if (t.unscaledTime < p.until) return false;
        break;
      case WaitKind::Until:
        if (p.predicate && !p.predicate()) return false;
        break;
      case WaitKind::Child:
        // The innermost child is stepped first. When it finishes, the parent goes on in this same
        // Step.
        if (!Step(p.child, false)) return false;
        p.child.destroy();
        p.child = {};
        break;
    }
  }
  // Every wait lasts at least until the next frame.
  p.wait = WaitKind::None;
  // Cleared before resuming, because the body may store its next predicate during resume().
  p.predicate = nullptr;
  h.resume();
  return h.done();
}

void Routine::DestroyChain(Handle h) {
  if (!h) return;
  // The child goes first, as its handle is stored in the frame destroyed next.
  if (h.promise().child) DestroyChain(h.promise().child);
  h.destroy();
}

}  // namespace engine
