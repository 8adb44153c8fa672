#pragma once
// Links, the in-app review flow and the share sheet.
//
// Links open with the system URL handler (SDL_OpenURL) when the game has a real display; headless
// runs only log them. The review flow shows nothing on this platform: it logs and answers. Share
// saves the screenshot as a PNG in the data directory and logs its path.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/sdk/sdk_module.h"

namespace engine::sdk {

class Links : public Module {
 public:
  explicit Links(Engine& engine);
  static Links& Get(Engine& engine = Engine::Get()) { return engine.GetModule<Links>(); }

  // True when the URL went to the system handler (or, headless, to the log).
  bool OpenUrl(const std::string& url);
  // The game's page and the developer's page in the store (links from services.json).
  bool OpenStorePage();
  bool OpenDeveloperPage();
  // Every URL asked for, in order (for tests).
  const std::vector<std::string>& opened() const { return opened_; }

  // Whether links go to the system handler: a video driver other than offscreen or dummy runs.
  static bool HasSystemDisplay();

 private:
  SdkModule& sdk_;
  std::vector<std::string> opened_;
};

// A review request, good for one launch.
struct ReviewRequest {
  bool valid = false;
};

class Review : public Module {
 public:
  explicit Review(Engine& engine);
  static Review& Get(Engine& engine = Engine::Get()) { return engine.GetModule<Review>(); }

  // done(request, error) in a later frame.
  void RequestReviewFlow(std::function<void(const ReviewRequest&, const std::optional<SdkError>&)> done);
  // Launches a requested flow; done(error) in a later frame.
  void LaunchReviewFlow(const ReviewRequest& request, std::function<void(const std::optional<SdkError>&)> done);
  int launches() const { return launches_; }

 private:
  SdkModule& sdk_;
  int launches_ = 0;
};

class Share : public Module {
 public:
  // capture(path) saves a PNG at path and says whether it did (Display::Capture, for example).
  using Capture = std::function<bool(const std::string& path)>;

  explicit Share(Engine& engine);
  static Share& Get(Engine& engine = Engine::Get()) { return engine.GetModule<Share>(); }

  // The folder screenshots go to: the one set, else the settings store's folder, else the
  // system's temporary folder.
  void SetDirectory(std::string directory) { directory_ = std::move(directory); }
  std::string directory() const;

  // Saves the screenshot and "shares" it with text; the path of the PNG, or empty when the
  // capture failed.
  std::string ShareScreenshot(const std::string& text, const Capture& capture);

 private:
  std::string directory_;
};

}  // namespace engine::sdk
