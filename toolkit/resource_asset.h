#pragma once
// A lazily loaded handle on a data asset addressed by a resources path ("Data/MiniGames" is
// data/Data/MiniGames.json). Value() loads the asset on first use and keeps it, so changes made
// to it at run time last until the application ends; while the path has no (readable) asset it
// gives none and tries again on the next call.
//
// Each data asset class holds one handle in a static field:
//   static inline ResourceAsset<MiniGames> asset{"Data/MiniGames"};

#include <memory>
#include <string>
#include <utility>

#include "engine/assets/assets.h"

namespace QuorTools {

template <class T>
class ResourceAsset {
 public:
  explicit ResourceAsset(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }

  // The asset (this handle's own copy of it), or null.
  T* Value() {
    if (!asset_) {
      if (std::shared_ptr<const T> loaded = engine::Assets::Load<T>(path_)) {
        asset_ = std::make_unique<T>(*loaded);
      }
    }
    return asset_.get();
  }

 private:
  std::string path_;
  std::unique_ptr<T> asset_;
};

}  // namespace QuorTools
