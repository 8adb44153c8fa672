// Textures on the GPU: upload, refresh and release.
#include "engine/render/gpu.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/gpu_internal.h"
#include "engine/render/texture.h"

namespace engine::gpu {

using detail::MakeTexture;

// Gives the GL name for t, creating or refreshing the texture first when needed; 0 when the device
// isn't ready or the size is empty. The gpu fields on t record what was last uploaded, and
// comparing them with its present state decides the work.
unsigned Device::TextureName(const Texture& t) {
  if (!ready_ || t.width() <= 0 || t.height() <= 0) return 0;
  if (t.gpuGeneration_ != generation_) {
    // The old name is dropped without glDeleteTextures: in the new context the same number could
    // belong to another texture.
    t.gpuName_ = 0;  // made by an older context, gone with it
    t.gpuGeneration_ = generation_;
    t.gpuVersion_ = 0;
  }
  bool linear = t.filterMode != FilterMode::Point;
  bool repeat = t.wrapMode == WrapMode::Repeat;
  if (t.gpuName_ && t.gpuVersion_ == t.version_ && t.gpuLinear_ == linear && t.gpuRepeat_ == repeat &&
      t.gpuWidth_ == t.width() && t.gpuHeight_ == t.height()) {
    return t.gpuName_;  // up to date: the common case, no GL call
  }
  DriverClock clock(*this);
  if (t.gpuName_ && (t.gpuWidth_ != t.width() || t.gpuHeight_ != t.height())) {
    // What is batched may still draw from the old texture.
    if (pending_ != Pending::None) Flush();
    for (auto& r : renderTargets_) {
      if (r.texture == &t) FindTarget(t, false);
    }
    glDeleteTextures(1, &t.gpuName_);
    t.gpuName_ = 0;
  }
  // Version 0 makes the version test further down see a difference once blocks have raised
  // version_, so they are uploaded in this same call.
  if (!t.gpuName_ && t.onDevice()) {
    // Made clear; the blocks written so far go up below.
    if (pending_ != Pending::None) Flush();
    std::vector<std::uint8_t> clear(static_cast<std::size_t>(t.width()) * static_cast<std::size_t>(t.height()) * 4, 0);
    t.gpuName_ = MakeTexture(t.width(), t.height(), clear.data(), linear, repeat);
    t.gpuWidth_ = t.width();
    t.gpuHeight_ = t.height();
    t.gpuVersion_ = 0;
    t.gpuLinear_ = linear;
    t.gpuRepeat_ = repeat;
  }
  // A full upload covers every pending change, so the dirty marks are reset with it. The pixels
  // are let go only after the last read of them.
  if (!t.gpuName_) {
    if (pending_ != Pending::None) Flush();
    t.gpuName_ = MakeTexture(t.width(), t.height(), t.renderTexture() ? nullptr : t.pixels().data(), linear, repeat);
    t.gpuWidth_ = t.width();
    t.gpuHeight_ = t.height();
    t.gpuVersion_ = t.version_;
    t.gpuLinear_ = linear;
    t.gpuRepeat_ = repeat;
    t.dirtyAll_ = false;
    t.dirty_[0] = t.dirty_[1] = t.dirty_[2] = t.dirty_[3] = 0;
    if (t.renderTexture()) {
      // Start as the CPU pixels say (clear unless filled).
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width(), t.height(), GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
    }
    t.LetPixelsGo();
    return t.gpuName_;
  }
  // Batched draws are flushed first, as they were queued against the old contents and sampling
  // settings.
  if (t.gpuVersion_ != t.version_ || t.gpuLinear_ != linear || t.gpuRepeat_ != repeat) {
    if (pending_ != Pending::None) Flush();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t.gpuName_);
    if (t.gpuVersion_ != t.version_ && t.onDevice()) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      for (const Texture::Block& b : t.blocks_)
        glTexSubImage2D(GL_TEXTURE_2D, 0, b.x, b.row, b.w, b.h, GL_RGBA, GL_UNSIGNED_BYTE, b.rgba.data());
      // Swapping with an empty vector frees the memory as well; clear() would keep the capacity.
      std::vector<Texture::Block>().swap(t.blocks_);
    } else if (t.gpuVersion_ != t.version_ && !t.renderTexture()) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      // Left, top, right and bottom, the last two exclusive: {10, 20, 18, 32} uploads 8 by 12
      // pixels. An empty rectangle falls through to the full upload.
      const int* d = t.dirty_;
      if (!t.dirtyAll_ && d[2] > d[0] && d[3] > d[1]) {
        // Only the block that changed (atlas pages add a glyph at a time).
        glPixelStorei(GL_UNPACK_ROW_LENGTH, t.width());
        // Skips d[1] whole rows and d[0] pixels of 4 bytes: with width 256 and a corner at (10,
        // 20) that is (20 * 256 + 10) * 4 = 20520 bytes.
        const std::uint8_t* first = t.pixels().data() + (static_cast<std::size_t>(d[1]) * static_cast<std::size_t>(t.width()) +
                                                         static_cast<std::size_t>(d[0])) * 4;
        glTexSubImage2D(GL_TEXTURE_2D, 0, d[0], d[1], d[2] - d[0], d[3] - d[1], GL_RGBA, GL_UNSIGNED_BYTE, first);
        // Row length is global GL state; left set, it would skew later uploads of other widths.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
      } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width(), t.height(), GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
      }
      t.dirtyAll_ = false;
      t.dirty_[0] = t.dirty_[1] = t.dirty_[2] = t.dirty_[3] = 0;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    t.gpuVersion_ = t.version_;
    t.gpuLinear_ = linear;
    t.gpuRepeat_ = repeat;
  }
  return t.gpuName_;
}

// Flushes before deleting, since queued draws may still sample the texture. A render target
// drawing into it goes too, with its framebuffer and depth buffer. The loop stops at the first
// match, as erase shifts the indices.
void Device::ForgetTexture(unsigned name) {
  DriverClock clock(*this);
  if (!ready_ || !name) return;
  Flush();
  for (std::size_t i = 0; i < renderTargets_.size(); ++i) {
    if (renderTargets_[i].texture && renderTargets_[i].texture->gpuName_ == name) {
      glDeleteFramebuffers(1, &renderTargets_[i].fbo);
      glDeleteRenderbuffers(1, &renderTargets_[i].depth);
      renderTargets_.erase(renderTargets_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  glDeleteTextures(1, &name);
}

}  // namespace engine::gpu
