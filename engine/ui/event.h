#pragma once
// A small listener list for interface events (button clicks, value changes ...).
//
//   int id = button->onClick.AddListener([] { ... });
//   button->onClick.RemoveListener(id);
//
// Invoke is safe while listeners change: a listener removed during an Invoke is not called later
// in that Invoke, one added during it is called from the next Invoke on. Invoking allocates
// nothing.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Returns an id for RemoveListener (ids start at 1 and are never reused by this event).
  int AddListener(Listener fn) {
    if (!fn) return 0;
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->fn = std::move(fn);
    int id = entry->id;
    entries_.push_back(std::move(entry));
    return id;
  }

  // True when a listener with this id was present.
  bool RemoveListener(int id) {
    for (auto& e : entries_) {
      if (e->id == id && !e->removed) {
        e->removed = true;
        Compact();
        return true;
      }
    }
    return false;
  }

  void RemoveAllListeners() {
    for (auto& e : entries_) e->removed = true;
    Compact();
  }

  // Listeners in the order they were added.
  void Invoke(Args... args) {
    ++depth_;
    std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
      Entry* e = entries_[i].get();  // entries stay put while the vector grows
      if (!e->removed) e->fn(args...);
    }
    --depth_;
    Compact();
  }

  int listenerCount() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const auto& e) { return !e->removed; }));
  }

 private:
  struct Entry {
    int id = 0;
    bool removed = false;
    Listener fn;
  };
  void Compact() {
    if (depth_ > 0) return;  // a running listener may be one of the removed ones
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->removed; }),
                   entries_.end());
  }

  std::vector<std::unique_ptr<Entry>> entries_;
  int nextId_ = 1;
  int depth_ = 0;
};

}  // namespace engine
