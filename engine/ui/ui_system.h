#pragma once
// The interface module: runs the layout once a frame (after late update), draws the canvases
// over the world through the renderer's overlay pass (lowest sorting order first, hierarchy order
// within a canvas: later siblings on top; masks clip, canvas-group alpha multiplies down the
// tree) and registers the interface raycaster (priority 300), which answers every raycast-target
// graphic under a screen point, nearest first.
//
// Particle systems inside a canvas draw in the canvas order too (the cameras leave them alone);
// their world space under a canvas is screen pixels.

#include <optional>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/core/pointer.h"
#include "engine/render/rect.h"

namespace engine {
class Painter;
class ParticleSystem;
}

namespace engine::ui {

class Canvas;
class Graphic;
class InputField;

// A graphic (or a particle system) as placed for this frame.
struct PlacedGraphic {
  Graphic* graphic = nullptr;
  ParticleSystem* particles = nullptr;  // drawn in the canvas order instead of by the cameras
  const Canvas* canvas = nullptr;  // the canvas it draws with
  glm::mat4 localToScreen{1.0f};
  Rect rect;                       // local rectangle
  Rect clip;                       // screen pixels, when clipped
  bool clipped = false;
  float alpha = 1.0f;              // canvas groups
  bool blocksRaycasts = true;
  bool drawn = true;               // false for a hidden mask graphic
  int sortingOrder = 0;            // of its canvas
  int segment = 0;                 // canvases in walk order
  int sequence = 0;                // walk order
};

class UISystem : public Module {
 public:
  static constexpr int kRaycastPriority = 300;
  static constexpr int kOverlayOrder = 1000;

  explicit UISystem(Engine& engine);
  ~UISystem() override;
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  // The screen the canvases cover: the logical screen of the renderer unless set here.
  glm::vec2 screenSize() const;
  void SetScreenSize(int width, int height);
  void ClearScreenSize();

  // Every raycast-target graphic under a screen point, nearest first (sortingOrder: higher is
  // nearer; it is the draw position across all canvases).
  std::vector<RaycastResult> RaycastAll(glm::vec2 screen);
  void RaycastAll(glm::vec2 screen, std::vector<RaycastResult>& out);
  bool IsPointerOverUI(glm::vec2 screen);

  // Runs the layout of every canvas and places every rectangle (what happens after late update).
  void UpdateLayout();
  // Places every canvas and lists its graphics in draw order (without layout). The list holds
  // plain pointers: use it at once, it is remade by the next call.
  const std::vector<PlacedGraphic>& Collect();
  // Draws every canvas, from the last graphic that covers the whole screen opaquely (what lies
  // under it would be painted over anyway).
  void Draw(Painter& painter);
  // Index in Collect()'s list of that graphic; 0 when none covers the screen.
  std::size_t FirstVisible(const std::vector<PlacedGraphic>& placed) const;

  // ---- canvases register themselves while enabled
  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);
  const std::vector<Canvas*>& canvases() const { return canvases_; }

  // ---- text input goes to the focused input field
  InputField* focusedInputField() const;
  void SetFocusedInputField(InputField* field);
  // Typed text for the focused field: '\b' deletes, '\n' submits (as Input's inputString()).
  void ProcessText(std::string_view text);

 private:
  struct WalkState {
    glm::mat4 world{1.0f};
    Rect rect;
    Rect clip;
    bool clipped = false;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    const Canvas* canvas = nullptr;
    int sortingOrder = 0;
    int segment = 0;
  };
  void Walk(GameObject& node, WalkState state);

  Engine& engine_;
  std::optional<glm::vec2> screenOverride_;
  std::vector<Canvas*> canvases_;
  std::vector<PlacedGraphic> placed_;
  mutable bool coversFromFirst_ = false;
  std::vector<GameObject*> scratch_;
  int segments_ = 0;
  int sequence_ = 0;
  int layoutSystem_ = 0;
  int textSystem_ = 0;
  int raycaster_ = 0;
  int overlayPass_ = 0;
  Weak<Component> focused_;
};

// The current engine's interface.
std::vector<RaycastResult> RaycastAll(glm::vec2 screen);
bool IsPointerOverUI(glm::vec2 screen);

}  // namespace engine::ui
