#pragma once
// Pieces the drawing backend's files share: the shader sources, program building and plain
// textures. Private to engine/render.

#include <epoxy/gl.h>

#include <string>

namespace engine::gpu::detail {

constexpr int kMaxLights = 8;

extern const char* const kScreenVertex;
extern const char* const kScreenFragment;
extern const char* const kColorFragment;
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;

// A linked program from vertex and fragment bodies (the version line and then defines are put in
// front of each); 0 with a reason.
unsigned Link(const char* vs, const char* fs, bool desktop, std::string& error, const char* defines = "");
GLuint MakeTexture(int w, int h, const void* pixels, bool linear, bool repeat);

// This thread's processor time, in milliseconds.
double ThreadCpuMs();

}  // namespace engine::gpu::detail
