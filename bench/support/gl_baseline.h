#pragma once
// The frame a bench measures, drawn once with raw GL calls: what the driver alone costs for a
// picture of the same size, so ours/baseline shows what our drawing layer adds.

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/core/random.h"

namespace bench {

// The picture drawn once with raw GL: the screen cleared, `opaquePixels` of opaque quads (whole
// rows of the screen, a full-screen background first), then `quads` blended textured quads of
// `quadPixels` each and `triangles` opaque triangles, in one draw call each. The quads
// sample a texture of `textureSize` pixels a side: at 1024 each shows its own part of it at its
// size, as sprites packed in one atlas page are shown; at 64 they all stretch one small texture,
// which stays in the processor's cache (cheaper than any real picture). Last, `meshTriangles`
// lit triangles of `meshPixels` in all, as opaque meshes are drawn: depth tested and written, each
// pixel lit by one light through its interpolated normal, in one draw call.
//
// The 2D part samples as the frame did (`mix`): the share of its area drawn without a texture is
// drawn in plain colour, the share sampled texel for texel with the nearest texel, the rest
// filtered; the opaque part and the quads each split so.
struct SampleMix {
  double plain = 0.0, nearest = 0.0;  // shares of the 2D area
};

struct Baseline {
  using Mix = SampleMix;
  // Three runs of vertices drawn one way each: plain, nearest, filtered.
  struct Runs {
    GLint first[3] = {};
    GLsizei count[3] = {};
  };
  GLuint program = 0, plainProgram = 0, vao = 0, vbo = 0, texture = 0, nearestSampler = 0;
  GLuint meshProgram = 0, meshVao = 0, meshVbo = 0;
  Runs background, quadRuns;
  GLsizei triangleFirst = 0, triangleCount = 0, meshCount = 0;
  Baseline(int quads, double quadPixels, int triangles, int textureSize = 1024, double opaquePixels = 1080.0 * 1920.0,
           int meshTriangles = 0, double meshPixels = 0.0, Mix mix = {}) {
    const char* vs = "#version 300 es\nlayout(location=0) in vec2 p; layout(location=1) in vec2 t; out vec2 v;"
                     " void main(){ v = t; gl_Position = vec4(p, 0.0, 1.0); }";
    const char* fs = "#version 300 es\nprecision highp float; uniform sampler2D s; in vec2 v; out vec4 o;"
                     " void main(){ o = texture(s, v); }";
    program = Link(vs, fs);
    const char* plain = "#version 300 es\nprecision highp float; in vec2 v; out vec4 o;"
                        " void main(){ o = vec4(0.9, 0.8, v.x, 0.6); }";
    plainProgram = Link(vs, plain);
    glGenSamplers(1, &nearestSampler);
    glSamplerParameteri(nearestSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(nearestSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    const double plainShare = std::clamp(mix.plain, 0.0, 1.0);
    const double shares[3] = {plainShare, std::clamp(mix.nearest, 0.0, 1.0 - plainShare),
                              1.0 - plainShare - std::clamp(mix.nearest, 0.0, 1.0 - plainShare)};
    const int n = textureSize;
    std::vector<unsigned char> px(static_cast<std::size_t>(n) * static_cast<std::size_t>(n) * 4, 230);
    for (std::size_t i = 3; i < px.size(); i += 8) px[i] = 120;  // some see-through texels
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    std::vector<float> v;
    auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
      const float q[] = {x0, y0, u0, v0, x1, y0, u1, v0, x1, y1, u1, v1, x0, y0, u0, v0, x1, y1, u1, v1, x0, y1, u0, v1};
      v.insert(v.end(), q, q + 24);
    };
    auto vertexCount = [&] { return static_cast<GLint>(v.size() / 4); };
    // The opaque part, a screen at a time from the top: whole screens and a last band.
    for (int run = 0; run < 3; ++run) {
      background.first[run] = vertexCount();
      for (double left = std::max(0.0, opaquePixels * shares[run]); left >= 1080.0; left -= 1080.0 * 1920.0) {
        const float share = static_cast<float>(std::min(1.0, left / (1080.0 * 1920.0)));
        quad(-1, 1 - 2 * share, 1, 1, 0, 0, 1, share);
      }
      background.count[run] = vertexCount() - background.first[run];
    }
    engine::XoshiroSource rnd(3);
    // A quad's share of the texture: its own size in texels (small textures: all of it).
    const float side = static_cast<float>(std::sqrt(quadPixels));
    const float du = n >= 256 ? std::min(1.0f, side / static_cast<float>(n)) : 1.0f;
    float hw = static_cast<float>(std::sqrt(quadPixels) / 1080.0), hh = static_cast<float>(std::sqrt(quadPixels) / 1920.0);
    const int plainQuads = static_cast<int>(std::lround(quads * shares[0]));
    const int nearestQuads = std::min(quads - plainQuads, static_cast<int>(std::lround(quads * shares[1])));
    const int runQuads[3] = {plainQuads, nearestQuads, quads - plainQuads - nearestQuads};
    for (int run = 0; run < 3; ++run) {
      quadRuns.first[run] = vertexCount();
      for (int i = 0; i < runQuads[run]; ++i) {
        float x = rnd.NextUnit() * 2 - 1, y = rnd.NextUnit() * 2 - 1;
        float u = du < 1.0f ? rnd.NextUnit() * (1.0f - du) : 0.0f, w = du < 1.0f ? rnd.NextUnit() * (1.0f - du) : 0.0f;
        quad(x - hw, y - hh, x + hw, y + hh, u, w, u + du, w + du);
      }
      quadRuns.count[run] = vertexCount() - quadRuns.first[run];
    }
    triangleFirst = vertexCount();
    for (int i = 0; i < triangles; ++i) {
      float x = rnd.NextUnit() * 2 - 1, y = rnd.NextUnit() * 2 - 1;
      const float t[] = {x, y, 0, 0, x + 0.02f, y, 1, 0, x, y + 0.012f, 0, 1};
      v.insert(v.end(), t, t + 12);
    }
    triangleCount = triangles * 3;
    Upload(v, {2, 2}, vao, vbo);
    if (meshTriangles > 0) MakeMesh(rnd, meshTriangles, meshPixels);
  }
  ~Baseline() {
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteTextures(1, &texture);
    glDeleteSamplers(1, &nearestSampler);
    glDeleteProgram(program);
    glDeleteProgram(plainProgram);
    if (meshProgram) {
      glDeleteBuffers(1, &meshVbo);
      glDeleteVertexArrays(1, &meshVao);
      glDeleteProgram(meshProgram);
    }
  }
  Baseline(const Baseline&) = delete;
  Baseline& operator=(const Baseline&) = delete;
  void Draw() const {
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindVertexArray(vao);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    auto drawRuns = [&](const Runs& runs) {
      for (int run = 0; run < 3; ++run) {
        if (runs.count[run] == 0) continue;
        glUseProgram(run == 0 ? plainProgram : program);
        glBindSampler(0, run == 1 ? nearestSampler : 0);
        glDrawArrays(GL_TRIANGLES, runs.first[run], runs.count[run]);
      }
      glBindSampler(0, 0);
    };
    glDisable(GL_BLEND);
    drawRuns(background);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawRuns(quadRuns);
    glDisable(GL_BLEND);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, triangleFirst, triangleCount);
    if (meshCount > 0) {
      glEnable(GL_DEPTH_TEST);
      glDepthMask(GL_TRUE);
      glDepthFunc(GL_LESS);
      glUseProgram(meshProgram);
      glBindVertexArray(meshVao);
      glDrawArrays(GL_TRIANGLES, 0, meshCount);
      glDisable(GL_DEPTH_TEST);
    }
    glBindVertexArray(0);
    glFinish();
  }

  // Draw() between another renderer's frames, timed: the GL state that renderer set is put back
  // afterwards, as it may keep track of what it set. Milliseconds, the drawing finished.
  double TimedDraw() const {
    GLint prog = 0, array = 0, vertexArray = 0, active = 0, bound = 0, sampler = 0, depthFunc = 0, src = 0, dst = 0;
    GLint srcA = 0, dstA = 0;
    GLboolean depthMask = GL_TRUE;
    GLfloat clear[4] = {};
    glGetIntegerv(GL_CURRENT_PROGRAM, &prog);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &array);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcA);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &dstA);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    const GLenum switches[] = {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST, GL_POLYGON_OFFSET_FILL};
    GLboolean on[5] = {};
    for (int i = 0; i < 5; ++i) on[i] = glIsEnabled(switches[i]);
    glBindSampler(0, 0);
    const auto t0 = std::chrono::steady_clock::now();
    Draw();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    for (int i = 0; i < 5; ++i) {
      if (on[i]) glEnable(switches[i]);
      else glDisable(switches[i]);
    }
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glDepthMask(depthMask);
    glBlendFuncSeparate(static_cast<GLenum>(src), static_cast<GLenum>(dst), static_cast<GLenum>(srcA), static_cast<GLenum>(dstA));
    glDepthFunc(static_cast<GLenum>(depthFunc));
    glBindSampler(0, static_cast<GLuint>(sampler));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glActiveTexture(static_cast<GLenum>(active));
    glBindVertexArray(static_cast<GLuint>(vertexArray));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(array));
    glUseProgram(static_cast<GLuint>(prog));
    return ms;
  }

 private:
  // Triangles of the mesh part scattered over the screen, each with its own normal, in clip
  // space (the frame's meshes were transformed, so the baseline's need not be), and drawn front
  // to back: a pixel hidden by one drawn before it is rejected before it is shaded, the
  // driver's best case.
  static GLuint Link(const char* vs, const char* fs) {
    auto compile = [](GLenum type, const char* src) {
      GLuint sh = glCreateShader(type);
      glShaderSource(sh, 1, &src, nullptr);
      glCompileShader(sh);
      return sh;
    };
    const GLuint p = glCreateProgram();
    const GLuint shaders[] = {compile(GL_VERTEX_SHADER, vs), compile(GL_FRAGMENT_SHADER, fs)};
    for (GLuint sh : shaders) glAttachShader(p, sh);
    glLinkProgram(p);
    for (GLuint sh : shaders) glDeleteShader(sh);  // freed with the program
    return p;
  }
  // Vertices of float attributes of the given sizes, one after the other, into a new buffer.
  static void Upload(const std::vector<float>& v, std::initializer_list<int> sizes, GLuint& vertexArray, GLuint& buffer) {
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    int stride = 0;
    for (int n : sizes) stride += n;
    GLuint index = 0;
    std::size_t offset = 0;
    for (int n : sizes) {
      glEnableVertexAttribArray(index);
      glVertexAttribPointer(index++, n, GL_FLOAT, GL_FALSE, stride * 4, reinterpret_cast<void*>(offset));
      offset += static_cast<std::size_t>(n) * 4;
    }
    glBindVertexArray(0);
  }

  void MakeMesh(engine::XoshiroSource& rnd, int triangles, double pixels) {
    const char* vs = "#version 300 es\nlayout(location=0) in vec3 p; layout(location=1) in vec2 t;"
                     " layout(location=2) in vec3 n; out vec2 v; out vec3 m;"
                     " void main(){ v = t; m = n; gl_Position = vec4(p, 1.0); }";
    const char* fs = "#version 300 es\nprecision highp float; uniform sampler2D s; in vec2 v; in vec3 m; out vec4 o;"
                     " void main(){ vec3 l = normalize(vec3(-0.5, 0.6, -0.65));"
                     " float d = 0.35 + 0.65 * max(dot(normalize(m), l), 0.0); o = vec4(texture(s, v).rgb * d, 1.0); }";
    meshProgram = Link(vs, fs);
    // A right triangle of legs h (NDC units both ways) covers h*h/2 of the NDC square's 4,
    // that is h*h/8 of the screen.
    const double share = std::max(1.0, pixels / triangles) / (1080.0 * 1920.0);
    const float h = static_cast<float>(std::min(2.0, std::sqrt(share * 8.0)));
    std::vector<float> v;
    v.reserve(static_cast<std::size_t>(triangles) * 24);
    for (int i = 0; i < triangles; ++i) {
      const float z = -0.9f + 1.8f * static_cast<float>(i) / static_cast<float>(triangles);
      const float x = rnd.NextUnit() * (2 - h) - 1, y = rnd.NextUnit() * (2 - h) - 1;
      const float nx = rnd.NextUnit() - 0.5f, ny = rnd.NextUnit() - 0.5f;
      const float t[] = {x, y, z, 0, 0, nx, ny, -1, x, y + h, z, 0, 1, ny, nx, -1, x + h, y, z, 1, 0, -nx, ny, -1};
      v.insert(v.end(), t, t + 24);
    }
    meshCount = triangles * 3;
    Upload(v, {3, 2, 3}, meshVao, meshVbo);
  }
};

}  // namespace bench
