#pragma once
// Small containers of the toolkit: a list that also takes indexes counted from the end, a
// dictionary that is stored as two parallel lists, and an inclusive integer range.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/random.h"

namespace QuorTools {

// An index outside a list: parameter "index", message "Index is out of range.".
class IndexOutOfRange : public std::out_of_range {
 public:
  explicit IndexOutOfRange(std::string paramName = "index")
      : std::out_of_range("Index is out of range."), paramName_(std::move(paramName)) {}
  const std::string& ParamName() const { return paramName_; }

 private:
  std::string paramName_;
};

// A list whose indexes may be negative: -1 is the last item, -Count the first.
template <class T>
class TList {
 public:
  TList() = default;
  explicit TList(std::vector<T> items) : _internalList(std::move(items)) {}

  int Count() const { return static_cast<int>(_internalList.size()); }
  void Add(T item) { _internalList.push_back(std::move(item)); }
  T& operator[](int index) { return _internalList[Resolve(index)]; }
  const T& operator[](int index) const { return _internalList[Resolve(index)]; }
  void RemoveAt(int index) { _internalList.erase(_internalList.begin() + static_cast<std::ptrdiff_t>(Resolve(index))); }
  void Clear() { _internalList.clear(); }
  bool Contains(const T& item) const {
    for (const T& i : _internalList) {
      if (i == item) return true;
    }
    return false;
  }
  // Removes every empty entry (null pointers, handles whose object is gone).
  void RemoveNulls()
    requires requires(const T& x) { x == nullptr; }
  {
    std::erase_if(_internalList, [](const T& x) { return x == nullptr; });
  }
  // The same, walking from the last entry to the first.
  void RemoveMissing()
    requires requires(const T& x) { x == nullptr; }
  {
    for (int i = Count() - 1; i >= 0; --i) {
      if (_internalList[static_cast<std::size_t>(i)] == nullptr) {
        _internalList.erase(_internalList.begin() + i);
      }
    }
  }
  auto begin() { return _internalList.begin(); }
  auto end() { return _internalList.end(); }
  auto begin() const { return _internalList.begin(); }
  auto end() const { return _internalList.end(); }
  const std::vector<T>& Items() const { return _internalList; }

 private:
  std::size_t Resolve(int index) const {
    if (index < 0) index += Count();
    if (index < 0 || index >= Count()) throw IndexOutOfRange("index");
    return static_cast<std::size_t>(index);
  }

  std::vector<T> _internalList;
};

// A read of a stored SerializableDictionary whose lists differ in length. It is a JSON error, so
// data assets that hold one fail to load as any other ill-formed asset does.
class SerializationError : public nlohmann::json::exception {
 public:
  explicit SerializationError(const std::string& message) : nlohmann::json::exception(600, message.c_str()) {}
};

// A dictionary stored as {"keys": [...], "values": [...]}, pair by pair in the dictionary's
// order (the order in which keys were first added). On reading, a later equal key overwrites an
// earlier one.
template <class K, class V>
class SerializableDictionary {
 public:
  using Entry = std::pair<K, V>;

  std::size_t Count() const { return entries_.size(); }
  bool ContainsKey(const K& key) const { return Find(key) != nullptr; }
  // Adds or replaces.
  V& operator[](const K& key) {
    if (V* v = Find(key)) return *v;
    entries_.emplace_back(key, V{});
    return entries_.back().second;
  }
  // False (and nothing changed) when the key is there already.
  bool Add(const K& key, V value) {
    if (Find(key)) return false;
    entries_.emplace_back(key, std::move(value));
    return true;
  }
  bool TryGetValue(const K& key, V& out) const {
    const V* v = Find(key);
    if (!v) return false;
    out = *v;
    return true;
  }
  bool Remove(const K& key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->first == key) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  void Clear() { entries_.clear(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  // The two lists, as written (filled just before writing) or as last read.
  mutable std::vector<K> keys;
  mutable std::vector<V> values;

  friend void to_json(nlohmann::json& j, const SerializableDictionary& d) {
    d.keys.clear();
    d.values.clear();
    for (const auto& [k, v] : d.entries_) {
      d.keys.push_back(k);
      d.values.push_back(v);
    }
    j = nlohmann::json{{"keys", d.keys}, {"values", d.values}};
  }
  friend void from_json(const nlohmann::json& j, SerializableDictionary& d) {
    d.keys = j.value("keys", std::vector<K>{});
    d.values = j.value("values", std::vector<V>{});
    d.entries_.clear();
    if (d.keys.size() != d.values.size()) {
      throw SerializationError("Serialization Error: keys and values have different counts (" +
                               std::to_string(d.keys.size()) + " vs " + std::to_string(d.values.size()) + ").");
    }
    for (std::size_t i = 0; i < d.keys.size(); ++i) d[d.keys[i]] = d.values[i];
  }

 private:
  V* Find(const K& key) {
    for (auto& e : entries_) {
      if (e.first == key) return &e.second;
    }
    return nullptr;
  }
  const V* Find(const K& key) const {
    for (const auto& e : entries_) {
      if (e.first == key) return &e.second;
    }
    return nullptr;
  }

  std::vector<Entry> entries_;
};

}  // namespace QuorTools

namespace TrelTools {

// An inclusive range of integers set in data assets.
struct DuoInt {
  int firstValue = 0;
  int secondValue = 0;
  // A uniform draw from firstValue to secondValue, both included.
  int Random() const { return engine::Random::Range(firstValue, secondValue + 1); }
  friend bool operator==(const DuoInt&, const DuoInt&) = default;
};

inline void to_json(nlohmann::json& j, const DuoInt& d) {
  j = nlohmann::json{{"firstValue", d.firstValue}, {"secondValue", d.secondValue}};
}
inline void from_json(const nlohmann::json& j, DuoInt& d) {
  d.firstValue = j.value("firstValue", 0);
  d.secondValue = j.value("secondValue", 0);
}

}  // namespace TrelTools

namespace QuorTools {

// A persistence stand-in that keeps nothing.
struct SaveLoadHandler {
  template <class T>
  T Load(const std::string&) const {
    return T{};
  }
  template <class T>
  void Save(const std::string&, const T&) const {}
  void DeleteKey(const std::string&) const {}
  bool Exist(const std::string&) const { return false; }
};

}  // namespace QuorTools
