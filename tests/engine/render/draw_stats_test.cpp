// The device counts what it draws, and benches draw their raw-GL baselines from the counts: the
// area of the 2D triangles where they land on the target (inside the scissor), and, when asked
// to, the mesh triangles it is sent and the screen area of those that face the camera.

#include <gtest/gtest.h>

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/gpu.h"
#include "engine/render/texture.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::testing {
namespace {

using gpu::MeshVertex;

gpu::ScreenVertex Corner(float x, float y) { return {x, y, 0.0f, 255, 255, 255, 255, 0.0f, 0.0f}; }

MeshVertex At(float x, float y) { return {{x, y, 0.5f}, 255, 255, 255, 255, {0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}}; }

class DrawStatsTest : public RenderFixture {
 protected:
  // Sends the triangles once through a camera whose clip space is world space (w from `w`).
  gpu::Stats Send(const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices, bool cull,
                  float w, bool counted) {
    gpu::Device& device = *display().device();
    device.SetCountMeshes(counted);
    display().BeginFrame();
    gpu::CameraData camera;
    camera.active = true;
    camera.viewProj[3][3] = w;
    device.SetCamera(camera);
    gpu::MeshState state;
    state.cull = cull;
    device.UploadMesh(kMesh, ++version_, vertices, indices);
    device.DrawMesh(state, kMesh, glm::mat4(1.0f), glm::vec4(1.0f));
    device.Flush();
    gpu::Stats stats = device.stats();
    display().Present();
    device.SetCountMeshes(false);
    return stats;
  }
  static constexpr std::uint64_t kMesh = 42;
  std::uint64_t version_ = 0;
};

TEST_F(DrawStatsTest, CountsTheScreenAreaOfTheTrianglesThatFaceTheCamera) {
  constexpr double kScreen = 1080.0 * 1920.0;
  // Clockwise on the screen faces the camera; the quad's second triangle repeats the first's
  // winding, the reversed one winds the other way.
  const std::vector<MeshVertex> quad = {At(-1, -1), At(-1, 1), At(1, 1), At(1, -1)};
  const std::vector<MeshVertex> beyond = {At(-3, -3), At(-3, 3), At(3, 3), At(3, -3)};
  const std::vector<std::uint32_t> front = {0, 1, 2, 0, 2, 3}, back = {0, 2, 1, 0, 3, 2}, half = {0, 1, 2};
  struct Case {
    const char* what;
    const std::vector<MeshVertex>* vertices;
    const std::vector<std::uint32_t>* indices;
    bool cull;
    float w;
    bool counted;
    long triangles;
    long facing;
    double pixels;
  };
  const Case cases[] = {
      {"the whole screen, facing", &quad, &front, true, 1.0f, true, 2, 2, kScreen},
      {"half of it", &quad, &half, true, 1.0f, true, 1, 1, kScreen / 2},
      {"facing away, culled", &quad, &back, true, 1.0f, true, 2, 0, 0.0},
      {"facing away, both sides drawn", &quad, &back, false, 1.0f, true, 2, 2, kScreen},
      {"larger than the screen: clamped to it", &beyond, &front, true, 1.0f, true, 2, 2, kScreen},
      {"behind the camera", &quad, &front, true, -1.0f, true, 2, 0, 0.0},
      {"not counted", &quad, &front, true, 1.0f, false, 0, 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const gpu::Stats stats = Send(*c.vertices, *c.indices, c.cull, c.w, c.counted);
    EXPECT_EQ(stats.meshTriangles, c.triangles);
    EXPECT_EQ(stats.meshFacing, c.facing);
    EXPECT_NEAR(stats.meshPixels, c.pixels, 1.0);
  }
}

TEST_F(DrawStatsTest, CountsTheAreaOfScreenTrianglesOnlyWhereTheyLand) {
  struct Case {
    const char* what;
    float x0, y0, x1, y1;  // the quad, device pixels from the top left
    int sx, sy, sw, sh;    // the scissor (width < 0: none)
    bool textured, nearest;
    double pixels, plain, nearestPx;
  };
  const Case cases[] = {
      {"inside the screen, plain", 100, 100, 300, 200, 0, 0, -1, 0, false, false, 20000, 20000, 0},
      {"half beyond the left edge", -100, 0, 100, 100, 0, 0, -1, 0, true, false, 10000, 0, 0},
      {"wholly below the screen", 0, 2000, 100, 2100, 0, 0, -1, 0, true, true, 0, 0, 0},
      {"cut by the scissor", 0, 0, 400, 400, 100, 100, 100, 50, true, true, 5000, 0, 5000},
  };
  gpu::Device& device = *display().device();
  const auto texture = Texture::Create(4, 4, Color::White());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    display().BeginFrame();
    device.SetScissor(c.sx, c.sy, c.sw, c.sh);
    gpu::ScreenState state;
    state.texture = c.textured ? device.TextureName(*texture) : 0;
    state.nearest = c.nearest;
    const gpu::ScreenVertex quad[] = {Corner(c.x0, c.y0), Corner(c.x1, c.y0), Corner(c.x1, c.y1), Corner(c.x0, c.y1)};
    const int indices[] = {0, 1, 2, 0, 2, 3};
    device.DrawScreen(state, quad, indices);
    device.Flush();
    const gpu::Stats stats = device.stats();
    display().Present();
    EXPECT_NEAR(stats.pixels, c.pixels, 1.0);
    EXPECT_NEAR(stats.plainPixels, c.plain, 1.0);
    EXPECT_NEAR(stats.nearestPixels, c.nearestPx, 1.0);
  }
}

}  // namespace
}  // namespace engine::testing
