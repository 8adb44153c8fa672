/*
 * Opens links, answers the review flow and saves screenshots for sharing. Links go to the system
 * browser only when a real display is in use; otherwise they are just recorded and logged. Review
 * results are delivered through the SdkModule's Post, not from within the call.
 */
#include "engine/sdk/links.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"

namespace engine::sdk {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- links

Links::Links(Engine& engine) : sdk_(SdkModule::Get(engine)) {}

// SDL's "offscreen" and "dummy" drivers count as no display, and so does video that was never
// initialised.
bool Links::HasSystemDisplay() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// True means opened or, when headless, merely recorded. An empty URL is refused before it is
// recorded, while one that SDL fails to open remains in opened_.
bool Links::OpenUrl(const std::string& url) {
  if (url.empty()) {
    Log::Warning("Links: no URL to open");
    return false;
  }
  opened_.push_back(url);
  if (!HasSystemDisplay()) {
    Log::Info("Links: open ", SafeUrl(url), " (headless: not opened)");
    return true;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("Links: cannot open ", SafeUrl(url), ": ", SDL_GetError());
    return false;
  }
  Log::Info("Links: opened ", SafeUrl(url));
  return true;
}

bool Links::OpenStorePage() { return OpenUrl(sdk_.services().storePageUrl); }

bool Links::OpenDeveloperPage() { return OpenUrl(sdk_.services().developerPageUrl); }

// ---------------------------------------------------------------- review

Review::Review(Engine& engine) : sdk_(SdkModule::Get(engine)) {}

void Review::RequestReviewFlow(std::function<void(const ReviewRequest&, const std::optional<SdkError>&)> done) {
  Log::Info("Review: flow requested");
  sdk_.Post(0.0, [done = std::move(done)] {
    if (done) done(ReviewRequest{true}, std::nullopt);
  });
}

// A request that is not valid gets error 1 and does not raise the launch count; done is still
// posted.
void Review::LaunchReviewFlow(const ReviewRequest& request, std::function<void(const std::optional<SdkError>&)> done) {
  std::optional<SdkError> error;
  if (!request.valid) {
    error = SdkError{1, "The review flow was not requested"};
  } else {
    ++launches_;
    Log::Info("Review: flow launched (nothing is shown on this platform)");
  }
  // The error is captured by value because the local is gone by the time the task runs.
  sdk_.Post(0.0, [done = std::move(done), error] {
    if (done) done(error);
  });
}

// ---------------------------------------------------------------- share

Share::Share(Engine&) {}

// The first available choice wins: the folder set explicitly, the one holding the settings
// database, the system's temporary folder, and finally the current directory.
std::string Share::directory() const {
  if (!directory_.empty()) return directory_;
  std::string store = SettingsStore::Instance().path();
  if (!store.empty()) return fs::path(store).parent_path().string();
  std::error_code ec;
  // The error_code overload reports failure through ec instead of throwing.
  fs::path temp = fs::temp_directory_path(ec);
  return ec ? std::string(".") : temp.string();
}

// Returns the saved path, or an empty string when capture is unset or reports failure. The file
// name is fixed, so repeated shares in one folder use the same path.
std::string Share::ShareScreenshot(const std::string& text, const Capture& capture) {
  fs::path dir = directory();
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::string path = (dir / "share_screenshot.png").string();
  if (!capture || !capture(path)) {
    Log::Warning("Share: the screenshot could not be saved");
    return {};
  }
  Log::Info("Share: screenshot saved to ", path, " with the text \"", text, "\"");
  return path;
}

}  // namespace engine::sdk
