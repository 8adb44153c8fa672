/*
 * Opens a window and a GL context through SDL, draws frames into them and reads the picture back
 * as an image or a PNG. Open builds the parts in order (video subsystem, window, context, device,
 * painter) and Close takes them down in reverse, also when Open fails halfway. A frame goes from
 * BeginFrame through the painter to Present; headless, a drawing callback may instead be kept
 * until something needs the pixels. Without a device the drawing calls do little or nothing, while
 * window size and coordinate mapping still work.
 */
#include "engine/render/display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/render/quality.h"
#include "engine/render/screen.h"

namespace engine {

namespace {
// Not owned. Open sets it once SDL video has started, and Close clears it only if it still points
// at the display being closed.
Display* g_current = nullptr;
}

// y counts from the bottom but rows are stored top first, so the row is flipped. In a 2x4 image,
// (1, 0) is row 3, so the byte index is (3 * 2 + 1) * 4 = 28.
Color Image::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  std::size_t i = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
}

bool Image::SavePNG(const std::string& path) const {
  if (width <= 0 || height <= 0) return false;
  // The surface borrows the pixels instead of copying them, so rgba must stay alive until
  // SDL_FreeSurface and hold at least width * height * 4 bytes. The const_cast only satisfies
  // SDL's signature; saving does not write to them.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                      width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) Log::Error("PNG could not be written: ", path, ": ", IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

// One scale serves both sides and never exceeds 1, so a window shrinks but does not grow. In a
// 1000x528 area at the origin, 540x960 has 480 points of height to fit in, so the scale is 0.5,
// the size 270x480 and the position (365, 40). With no room left, or a size that is not positive,
// the requested size is kept.
WindowPlace FitWindow(int usableX, int usableY, int usableWidth, int usableHeight, int maxWidth, int maxHeight) {
  // Room above the window for the title bar the window manager adds, and a little below.
  constexpr int kTitleBar = 40, kBelow = 8;
  WindowPlace place;
  place.width = maxWidth;
  place.height = maxHeight;
  const int roomW = usableWidth - 2 * kBelow;
  const int roomH = usableHeight - kTitleBar - kBelow;
  if (roomW > 0 && roomH > 0 && maxWidth > 0 && maxHeight > 0) {
    const double scale = std::min({1.0, static_cast<double>(roomW) / maxWidth, static_cast<double>(roomH) / maxHeight});
    place.width = std::max(1, static_cast<int>(std::floor(maxWidth * scale)));
    place.height = std::max(1, static_cast<int>(std::floor(maxHeight * scale)));
  }
  place.x = usableX + (usableWidth - place.width) / 2;
  place.y = usableY + kTitleBar + std::max(0, (usableHeight - kTitleBar - kBelow - place.height) / 2);
  return place;
}

Display::~Display() { Close(); }

Display* Display::Current() { return g_current; }

// Tries OpenGL ES first, then desktop core. SDL reads the GL attributes when the window and
// context are created, so each attempt resets them and makes a new window. Success leaves
// glWindow_, context_ and device_ set; failure leaves all three null, with `error` describing the
// last attempt.
bool Display::MakeContext(int w, int h, std::uint32_t flags, std::string& error) {
  struct Profile {
    int mask, major, minor;
    const char* name;
  };
  const Profile profiles[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
                              {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"}};
  for (const Profile& p : profiles) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p.mask);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p.minor);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The game draws into its own framebuffer; the window's needs no depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    glWindow_ = SDL_CreateWindow(options_.title.c_str(), x_, y_, w, h, flags | SDL_WINDOW_OPENGL);
    if (!glWindow_) {
      error = SDL_GetError();
      continue;
    }
    context_ = SDL_GL_CreateContext(glWindow_);
    if (context_) {
      SDL_GL_MakeCurrent(glWindow_, static_cast<SDL_GLContext>(context_));
      device_ = std::make_unique<gpu::Device>();
      std::string why;
      if (device_->Init(why)) return true;
      error = std::string(p.name) + ": " + why;
      // The device goes while its context still exists, and both go before the window they were
      // made for.
      device_.reset();
      SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
      context_ = nullptr;
    } else {
      error = SDL_GetError();
    }
    SDL_DestroyWindow(glWindow_);
    glWindow_ = nullptr;
  }
  return false;
}

bool Display::Open(const DisplayOptions& options) {
  // Reopening starts from nothing, so a failed Open also loses whatever was open before.
  Close();
  options_ = options;
  options_.icon = nullptr;  // used while opening only
  if (options.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // An empty SDL_VIDEODRIVER counts as not chosen.
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
  const bool driverChosen = chosen && *chosen;
  if (!options.headless && !driverChosen && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
    Log::Error("No display found (neither DISPLAY nor WAYLAND_DISPLAY is set); --headless plays without a window");
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error("SDL video could not start: ", SDL_GetError());
    return false;
  }
  // Recorded at once, so that Close, from any later failure, gives back exactly the subsystems
  // started here.
  videoStarted_ = true;
  g_current = this;
  if (!options.headless) {
    // Without a display SDL may settle on a driver that shows nothing; a window nobody sees
    // would run for ever. A driver chosen on purpose (SDL_VIDEODRIVER) is left alone.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy") && !driverChosen) {
      Log::Error("No display found (DISPLAY or WAYLAND_DISPLAY names none that answers); --headless plays without a window");
      Close();
      return false;
    }
  }

  int w = options.width > 0 ? options.width : 540;
  int h = options.height > 0 ? options.height : 960;
  x_ = y_ = static_cast<int>(SDL_WINDOWPOS_CENTERED);
  SDL_Rect usable{};
  // If the usable bounds cannot be read, the window keeps the requested size and SDL's centred
  // position.
  if (!options.headless && options.fitScreen && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    const WindowPlace place = FitWindow(usable.x, usable.y, usable.w, usable.h, w, h);
    x_ = place.x;
    y_ = place.y;
    w = place.width;
    h = place.height;
  }
  std::uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.headless) {
    // Offscreen: the window is the logical screen itself.
    flags = SDL_WINDOW_HIDDEN;
    w = Screen::width();
    h = Screen::height();
  }
  // This window lacks SDL_WINDOW_OPENGL. Headless drawing therefore gets a second window from
  // MakeContext, and window_ and glWindow_ differ.
  if (options.headless || options.noRender) {
    // The window without drawing: it only gives the screen its size in window points.
    window_ = SDL_CreateWindow(options.title.c_str(), x_, y_, w, h, flags);
    if (!window_) {
      Log::Error("The window could not be opened: ", SDL_GetError());
      Close();
      return false;
    }
    Screen::SetWindowSize(w, h);
    // Returns before any device exists, so canDraw() stays false and later frames only reset the
    // painter.
    if (options.noRender) return true;
  }
  // Mesa's software rasteriser when asked for (an environment setting already made wins).
  if (options.software) setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  std::string error;
  // Headless frames are drawn into the screen framebuffer and never shown: the context's own
  // surface is one pixel, so the driver keeps no window-sized colour buffer nobody reads.
  const bool made = options.headless ? MakeContext(1, 1, flags, error) : MakeContext(w, h, flags, error);
  if (!made) {
    Log::Error("No OpenGL ES 3.0 or OpenGL 3.3 context could be made (", error, "); --no-render runs without drawing");
    Close();
    return false;
  }
  if (!options.headless) {
    // Both pointers now name one window, which Close must destroy only once. SetIcon works on
    // window_, so the icon has to come after this line.
    window_ = glWindow_;
    if (options.icon && options.icon->width > 0) SetIcon(*options.icon);
  }
  Screen::SetWindowSize(w, h);
  // Windows wait for the screen's refresh; headless runs go as fast as they can.
  SDL_GL_SetSwapInterval(options.headless ? 0 : 1);
  rendererName_ = device_->name();
  Log::Info("Display: ", options.headless ? "offscreen" : "window", " ", w, "x", h, ", ", rendererName_);
  // The painter holds a plain pointer to the device, which is why Close replaces the painter
  // before destroying the device.
  painter_ = Painter(device_.get(), Screen::width(), Screen::height());
  EnsureScreen();
  // Start from black so a capture before the first frame is defined.
  BeginFrame().Clear(Color::Black());
  return true;
}

void Display::SetIcon(const Image& icon) {
  if (!window_) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgba.data()), icon.width,
                                                      icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return;
  SDL_SetWindowIcon(window_, s);
  SDL_FreeSurface(s);
}

// Each handle is cleared after its release, so a second call finds nothing left to free. The kept
// frame is dropped without being drawn, and the GL objects go before the context they belong to.
void Display::Close() {
  deferred_ = nullptr;
  deferredOwner_ = nullptr;
  painter_ = Painter();
  if (device_) {
    device_->Shutdown();
    device_.reset();
  }
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  rendererName_.clear();
  // In windowed mode glWindow_ is window_ itself; without this comparison it would be destroyed
  // twice.
  if (glWindow_ && glWindow_ != window_) SDL_DestroyWindow(glWindow_);
  glWindow_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  videoStarted_ = false;
  if (g_current == this) g_current = nullptr;
}

bool Display::EnsureScreen() {
  if (!device_) return false;
  // Multisampling for a window only (and at high quality): headless pixels stay the same run to run.
  return device_->EnsureScreen(Screen::width(), Screen::height(), options_.headless ? 1 : QualitySettings::WindowSamples());
}

// The screen framebuffer is checked every frame, so a changed logical size or sample count takes
// effect on the next one. The painter is reset even without a device, so callers can use the
// returned reference either way.
Painter& Display::BeginFrame(bool again) {
  if (device_) {
    EnsureScreen();
    device_->BeginFrame();
  }
  painter_.BeginFrame(Screen::width(), Screen::height(), again);
  return painter_;
}

// The smaller of the two ratios makes the whole screen fit, and the rest is split evenly into
// bars. A 540x960 screen in a 1080x960 window has ratios 2 and 1, so it keeps its size and starts
// at x = 270. Without a window the result is the logical screen itself.
Rect Display::letterbox() const {
  int ww = Screen::width(), wh = Screen::height();
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  float scale = std::min(static_cast<float>(ww) / sw, static_cast<float>(wh) / sh);
  float w = sw * scale, h = sh * scale;
  return {(static_cast<float>(ww) - w) * 0.5f, (static_cast<float>(wh) - h) * 0.5f, w, h};
}

void Display::Present() {
  // Done before the device check, so the window size is also followed when nothing is drawn.
  if (window_) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    Screen::SetWindowSize(ww, wh);
  }
  if (!device_) return;
  painter_.EndFrame();
  if (options_.headless) {
    // Nobody looks, but the frame is finished all the same (the screen framebuffer keeps it).
    device_->EndFrame(0, 0);
    return;
  }
  // The device needs the size in pixels, which on a high-density display can exceed the window
  // size in points read above.
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(glWindow_, &dw, &dh);
  device_->EndFrame(dw, dh);
  SDL_GL_SwapWindow(glWindow_);
}

void Display::DeferFrame(const void* owner, std::function<void()> draw) {
  deferredOwner_ = owner;
  deferred_ = std::move(draw);
}

void Display::DropFrame(const void* owner) {
  // Another owner may have replaced the frame since; its callback must survive this call.
  if (deferredOwner_ != owner) return;
  deferredOwner_ = nullptr;
  deferred_ = nullptr;
}

void Display::DrawDeferredFrame() {
  if (!deferred_) return;
  // The callback is moved out and the fields cleared before it runs. A read made inside it then
  // does not start it again, and a frame it defers is kept for later.
  auto draw = std::move(deferred_);
  deferred_ = nullptr;
  deferredOwner_ = nullptr;
  draw();
}

void Display::Finish() {
  if (!device_) return;
  DrawDeferredFrame();
  painter_.Flush();
  device_->Finish();
}

// The kept frame must be drawn and the painter's pending work flushed before the read, or the
// picture would be out of date. Without a device, or when the read fails, the image is empty with
// width 0, which Capture tests.
Image Display::ReadPixels() {
  Image img;
  if (!device_) return img;
  DrawDeferredFrame();
  painter_.Flush();
  if (!device_->ReadScreen(img.rgba, img.width, img.height)) {
    Log::Error("The screen could not be read");
    return {};
  }
  // Everything on screen is opaque.
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

bool Display::Capture(const std::string& path) {
  Image img = ReadPixels();
  if (img.width == 0) {
    Log::Error("Nothing to capture into ", path);
    return false;
  }
  return img.SavePNG(path);
}

// Takes off the letterbox offset, scales to logical pixels and flips y. With a 540x960 screen in a
// 1080x960 window, point (540, 240) becomes (270, 720). Points on the bars are not clamped: x = 0
// gives -270.
glm::vec2 Display::WindowToScreen(float x, float y) const {
  Rect lb = letterbox();
  float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  // A window with no area would mean dividing by zero, so the point is only flipped.
  if (lb.width <= 0 || lb.height <= 0) return {x, sh - y};
  return {(x - lb.x) / lb.width * sw, sh - (y - lb.y) / lb.height * sh};
}

glm::vec2 WindowToScreenPoint(float x, float y) {
  if (Display* d = Display::Current()) return d->WindowToScreen(x, y);
  return {x, static_cast<float>(Screen::height()) - y};
}

}  // namespace engine
