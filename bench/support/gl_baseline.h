#pragma once
// The frame a bench measures, drawn once with raw GL calls: what the driver alone costs for a
// picture of the same size, so ours/baseline shows what our drawing layer adds.

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/random.h"

namespace bench {

// The picture drawn once with raw GL: the screen cleared, `opaquePixels` of opaque quads (whole
// rows of the screen, a full-screen background first), then `quads` blended textured quads of
// `quadPixels` each and `triangles` opaque triangles, in one draw call each. The quads
// sample a texture of `textureSize` pixels a side: at 1024 each shows its own part of it at its
// size, as sprites packed in one atlas page are shown; at 64 they all stretch one small texture,
// which stays in the processor's cache (cheaper than any real picture).
struct Baseline {
  GLuint program = 0, vao = 0, vbo = 0, texture = 0;
  GLsizei backgroundCount = 0, quadCount = 0, triangleCount = 0;
  Baseline(int quads, double quadPixels, int triangles, int textureSize = 1024, double opaquePixels = 1080.0 * 1920.0) {
    const char* vs = "#version 300 es\nlayout(location=0) in vec2 p; layout(location=1) in vec2 t; out vec2 v;"
                     " void main(){ v = t; gl_Position = vec4(p, 0.0, 1.0); }";
    const char* fs = "#version 300 es\nprecision highp float; uniform sampler2D s; in vec2 v; out vec4 o;"
                     " void main(){ o = texture(s, v); }";
    auto compile = [](GLenum type, const char* src) {
      GLuint sh = glCreateShader(type);
      glShaderSource(sh, 1, &src, nullptr);
      glCompileShader(sh);
      return sh;
    };
    program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vs));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fs));
    glLinkProgram(program);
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
    // The opaque part, a screen at a time from the top: whole screens and a last band.
    backgroundCount = 0;
    for (double left = std::max(0.0, opaquePixels); left >= 1080.0; left -= 1080.0 * 1920.0) {
      const float share = static_cast<float>(std::min(1.0, left / (1080.0 * 1920.0)));
      quad(-1, 1 - 2 * share, 1, 1, 0, 0, 1, share);
      backgroundCount += 6;
    }
    engine::XoshiroSource rnd(3);
    // A quad's share of the texture: its own size in texels (small textures: all of it).
    const float side = static_cast<float>(std::sqrt(quadPixels));
    const float du = n >= 256 ? std::min(1.0f, side / static_cast<float>(n)) : 1.0f;
    float hw = static_cast<float>(std::sqrt(quadPixels) / 1080.0), hh = static_cast<float>(std::sqrt(quadPixels) / 1920.0);
    for (int i = 0; i < quads; ++i) {
      float x = rnd.NextUnit() * 2 - 1, y = rnd.NextUnit() * 2 - 1;
      float u = du < 1.0f ? rnd.NextUnit() * (1.0f - du) : 0.0f, w = du < 1.0f ? rnd.NextUnit() * (1.0f - du) : 0.0f;
      quad(x - hw, y - hh, x + hw, y + hh, u, w, u + du, w + du);
    }
    quadCount = quads * 6;
    for (int i = 0; i < triangles; ++i) {
      float x = rnd.NextUnit() * 2 - 1, y = rnd.NextUnit() * 2 - 1;
      const float t[] = {x, y, 0, 0, x + 0.02f, y, 1, 0, x, y + 0.012f, 0, 1};
      v.insert(v.end(), t, t + 12);
    }
    triangleCount = triangles * 3;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
    glBindVertexArray(0);
  }
  ~Baseline() {
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
  }
  void Draw() const {
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program);
    glBindVertexArray(vao);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDisable(GL_BLEND);
    glDrawArrays(GL_TRIANGLES, 0, backgroundCount);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, backgroundCount, quadCount);
    glDisable(GL_BLEND);
    glDrawArrays(GL_TRIANGLES, backgroundCount + quadCount, triangleCount);
    glBindVertexArray(0);
    glFinish();
  }
};

}  // namespace bench
