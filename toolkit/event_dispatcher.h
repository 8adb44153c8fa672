#pragma once
// The event bus: listeners register per key with a priority, a dispatch calls the key's
// listeners in ascending priority order. Among equal priorities the listener added last is
// called first (every listener of the game registers at priority 0 when it becomes active and
// removes itself when it becomes inactive).
//
// A dispatch works on a copy of the key's list: listeners added by a handler are not called in
// this dispatch, listeners removed by a handler still are, unless their object is gone. A
// handler that throws ends the dispatch and the error reaches the poster.
//
// Each dispatcher owns its listener map. EventDispatcher::instance() is the game's one bus.

#include <any>
#include <array>
#include <cstddef>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "toolkit/enum_names.h"
#include "toolkit/type_name.h"

namespace QuorTools {

enum class EventName : int {
  NONE = 0,
  OnBeforeGameStateChange = 1,
  OnAfterGameStateChange = 2,
  OnBeforeJigsawStateChange = 3,  // the application flow and the jigsaw: the new state, before
  OnAfterJigsawStateChange = 4,   // ... and after the state's handler ran
  OnBeforeMemoryChange = 5,
  OnAfterMemoryChange = 6,
  OnResetGyroGame = 7,
  OnToggleSoundSetting = 8,       // the sound switch flipped (no payload)
  OnUnloadMiniGameScene = 9,      // the player leaves a game (no payload)
  OnSettingPopupOpened = 10,      // bool: whether the settings popup is now showing
  OnChanegTypeGameCategory = 11,  // the shelf category switched on
  OnChanegCountBoxInBlindBox = 12,  // the blind-box count was set (no payload)
  OnRecongnize = 13,              // the balloon-drawing game recognised a symbol (BalloonType)
  OnThunderBooster = 14,          // the balloon-drawing game's booster fired (no payload)
};

template <>
struct EnumTable<EventName> {
  using E = EventName;
  static constexpr EnumEntry<E> entries[] = {
      {E::NONE, "NONE"},
      {E::OnBeforeGameStateChange, "OnBeforeGameStateChange"},
      {E::OnAfterGameStateChange, "OnAfterGameStateChange"},
      {E::OnBeforeJigsawStateChange, "OnBeforeJigsawStateChange"},
      {E::OnAfterJigsawStateChange, "OnAfterJigsawStateChange"},
      {E::OnBeforeMemoryChange, "OnBeforeMemoryChange"},
      {E::OnAfterMemoryChange, "OnAfterMemoryChange"},
      {E::OnResetGyroGame, "OnResetGyroGame"},
      {E::OnToggleSoundSetting, "OnToggleSoundSetting"},
      {E::OnUnloadMiniGameScene, "OnUnloadMiniGameScene"},
      {E::OnSettingPopupOpened, "OnSettingPopupOpened"},
      {E::OnChanegTypeGameCategory, "OnChanegTypeGameCategory"},
      {E::OnChanegCountBoxInBlindBox, "OnChanegCountBoxInBlindBox"},
      {E::OnRecongnize, "OnRecongnize"},
      {E::OnThunderBooster, "OnThunderBooster"},
  };
};

// Keys are equal when their values are; the hash of a key is its value.
struct EventTypeComparer {
  bool operator()(EventName a, EventName b) const { return a == b; }
  std::size_t operator()(EventName key) const { return static_cast<std::size_t>(static_cast<int>(key)); }
};

// A list kept in ascending order of its items' CompareTo. A new item goes before the items it
// compares equal to, except when it equals the last item and exceeds the first, when it goes
// after them.
template <class TItem>
class PriorityList {
 public:
  using Items = std::vector<TItem>;

  void Add(TItem x) {
    const std::size_t n = data_.size();
    if (n == 0) {
      data_.push_back(std::move(x));
    } else if (x.CompareTo(data_.front()) <= 0) {
      data_.insert(data_.begin(), std::move(x));
    } else if (x.CompareTo(data_.back()) >= 0) {
      data_.push_back(std::move(x));
    } else if (n < 3) {
      data_.insert(data_.begin() + 1, std::move(x));
    } else {
      std::size_t lo = 0;
      std::size_t hi = n - 1;
      while (lo + 1 < hi) {
        std::size_t mid = (lo + hi) / 2;
        if (x.CompareTo(data_[mid]) <= 0) {
          hi = mid;
        } else {
          lo = mid;
        }
      }
      data_.insert(data_.begin() + static_cast<std::ptrdiff_t>(lo + 1), std::move(x));
    }
  }

  const TItem& operator[](std::size_t i) const { return data_.at(i); }
  void RemoveAt(std::size_t i) { data_.erase(data_.begin() + static_cast<std::ptrdiff_t>(i)); }
  bool Remove(const TItem& item) {
    for (auto it = data_.begin(); it != data_.end(); ++it) {
      if (*it == item) {
        data_.erase(it);
        return true;
      }
    }
    return false;
  }
  template <class Pred>
  std::size_t RemoveAll(Pred pred) {
    std::size_t before = data_.size();
    std::erase_if(data_, pred);
    return before - data_.size();
  }
  bool Contains(const TItem& item) const {
    for (const TItem& i : data_) {
      if (i == item) return true;
    }
    return false;
  }
  template <class Pred>
  bool Exists(Pred pred) const {
    for (const TItem& i : data_) {
      if (pred(i)) return true;
    }
    return false;
  }
  template <class Pred>
  const TItem* Find(Pred pred) const {
    for (const TItem& i : data_) {
      if (pred(i)) return &i;
    }
    return nullptr;
  }
  template <class Pred>
  const TItem* FindLast(Pred pred) const {
    for (auto it = data_.rbegin(); it != data_.rend(); ++it) {
      if (pred(*it)) return &*it;
    }
    return nullptr;
  }
  std::size_t Count() const { return data_.size(); }
  void Clear() { data_.clear(); }
  PriorityList Copy() const { return *this; }
  typename Items::const_iterator begin() const { return data_.begin(); }
  typename Items::const_iterator end() const { return data_.end(); }

 private:
  Items data_;
};

template <class TKey, class TPayload, class TComparer>
class PriorityEventDispatcher {
 public:
  using Callback = std::function<void(TKey, const TPayload&)>;

  // A callback with an identity: two handlers are equal when they call the same method on the
  // same object (or the same function, or carry the same owner and tag). A handler bound to a
  // scene object or component is skipped once that is gone.
  class Handler {
   public:
    Handler() = default;

    template <class T>
    static Handler Of(T* object, void (T::*method)(TKey, const TPayload&)) {
      Handler h(object, [object, method](TKey k, const TPayload& p) { (object->*method)(k, p); },
                TypeName<T>());
      h.BindOwner(object);
      static_assert(sizeof(method) <= sizeof(h.method_));
      std::memcpy(h.method_.data(), &method, sizeof(method));
      return h;
    }
    static Handler Of(void (*function)(TKey, const TPayload&)) {
      Handler h(nullptr, function, "function");
      static_assert(sizeof(function) <= sizeof(h.method_));
      std::memcpy(h.method_.data(), &function, sizeof(function));
      return h;
    }
    // Any callable; `tag` (a string that outlives the handler, usually a literal) tells apart
    // the callables of one owner.
    template <class T>
    static Handler Make(T* owner, const char* tag, Callback callback) {
      Handler h(owner, std::move(callback), TypeName<T>() + "." + (tag ? tag : ""));
      h.BindOwner(owner);
      h.tag_ = tag;
      return h;
    }

    explicit operator bool() const { return state_ && state_->callback; }
    // False once the scene object or component the handler is bound to has gone.
    bool OwnerAlive() const {
      if (!ownerId_) return true;
      return engine::Engine::Current() == engine_ && engine::IsAlive(ownerId_);
    }
    void operator()(TKey key, const TPayload& payload) const { state_->callback(key, payload); }
    const std::string& ToString() const {
      static const std::string none = "none";
      return state_ ? state_->label : none;
    }

    friend bool operator==(const Handler& a, const Handler& b) {
      if (a.owner_ != b.owner_ || a.method_ != b.method_) return false;
      if (!a.tag_ || !b.tag_) return a.tag_ == b.tag_;
      return std::strcmp(a.tag_, b.tag_) == 0;
    }

   private:
    struct State {
      Callback callback;
      std::string label;
    };
    Handler(const void* owner, Callback callback, std::string label)
        : state_(std::make_shared<const State>(State{std::move(callback), std::move(label)})), owner_(owner) {}
    template <class T>
    void BindOwner(T* owner) {
      if constexpr (std::is_base_of_v<engine::Object, T>) {
        if (owner) {
          ownerId_ = static_cast<const engine::Object*>(owner)->id();
          engine_ = engine::Engine::Current();
        }
      }
    }

    std::shared_ptr<const State> state_;  // shared by copies: copying a handler never allocates
    const void* owner_ = nullptr;
    std::array<unsigned char, 16> method_{};
    const char* tag_ = nullptr;
    engine::ObjectId ownerId_;
    const engine::Engine* engine_ = nullptr;
  };

  class Listener {
   public:
    Listener(Handler handler, int priority) : priority_(priority), handler_(std::move(handler)) {}
    int Priority() const { return priority_; }
    const Handler& GetHandler() const { return handler_; }
    int CompareTo(const Listener& other) const { return priority_ - other.priority_; }
    friend bool operator==(const Listener& a, const Listener& b) { return a.handler_ == b.handler_; }

   private:
    int priority_;
    Handler handler_;
  };

  PriorityEventDispatcher() = default;
  PriorityEventDispatcher(const PriorityEventDispatcher&) = delete;
  PriorityEventDispatcher& operator=(const PriorityEventDispatcher&) = delete;

  bool Paused() const { return paused_; }
  void SetPaused(bool paused) { paused_ = paused; }

  void AddListener(TKey key, Handler handler, int priority = 0) {
    auto it = nameToEvent_.find(key);
    if (it == nameToEvent_.end()) {
      PriorityList<Listener> list;
      list.Add(Listener(std::move(handler), priority));
      nameToEvent_.emplace(key, std::move(list));
      return;
    }
    if (it->second.Exists([&](const Listener& l) { return l.GetHandler() == handler; })) {
      engine::Log::Warning("PriorityEventDispatcher::AddListener : (", KeyText(key), ", ", handler.ToString(),
                           ") already added");
      return;
    }
    it->second.Add(Listener(std::move(handler), priority));
  }

  // Removes every listener of the key with an equal handler; the key's list stays.
  void RemoveListener(TKey key, const Handler& handler) {
    auto it = nameToEvent_.find(key);
    if (it == nameToEvent_.end()) return;
    it->second.RemoveAll([&](const Listener& l) { return l.GetHandler() == handler; });
  }

  void RemoveAllListeners() { nameToEvent_.clear(); }

  void Dispatch(TKey key, const TPayload& payload = TPayload()) {
    if (paused_) return;
    auto it = nameToEvent_.find(key);
    if (it == nameToEvent_.end()) return;
    // Each nesting level keeps its own copy; the copies keep their storage between dispatches.
    if (depth_ == copies_.size()) copies_.emplace_back();
    std::vector<Listener>& copy = copies_[depth_];
    copy.assign(it->second.begin(), it->second.end());
    struct Level {
      PriorityEventDispatcher& d;
      std::vector<Listener>& copy;
      ~Level() {
        copy.clear();
        --d.depth_;
      }
    } level{*this, copy};
    ++depth_;
    for (const Listener& l : copy) {
      if (!l.GetHandler() || !l.GetHandler().OwnerAlive()) continue;
      l.GetHandler()(key, payload);
    }
  }

  // The number of listeners of a key (0 when it has none).
  std::size_t ListenerCount(TKey key) const {
    auto it = nameToEvent_.find(key);
    return it == nameToEvent_.end() ? 0 : it->second.Count();
  }

 private:
  static std::string KeyText(TKey key) {
    if constexpr (NamedEnum<TKey>) {
      return EnumName(key);
    } else if constexpr (std::is_arithmetic_v<TKey>) {
      return std::to_string(key);
    } else {
      return std::string(key);
    }
  }

  std::unordered_map<TKey, PriorityList<Listener>, TComparer, TComparer> nameToEvent_;
  std::deque<std::vector<Listener>> copies_;
  std::size_t depth_ = 0;
  bool paused_ = false;
};

// The game's bus: keys of EventName, any payload (none, or a boxed value such as a bool).
class EventDispatcher : public PriorityEventDispatcher<EventName, std::any, EventTypeComparer> {
 public:
  static EventDispatcher& instance();
};

using EventHandler = EventDispatcher::Handler;

}  // namespace QuorTools
