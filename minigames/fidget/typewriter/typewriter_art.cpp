/*
 * Makes the typewriter's materials, backdrop, typeface and sounds on first request and keeps them
 * in the module. Each getter fills its own member if it is still empty and returns a reference to
 * it, so later calls cost little and share one object. The sounds are synthesized in code: layers
 * are mixed into one buffer, levelled, then turned into a clip.
 */
#include "minigames/fidget/typewriter/typewriter_art.h"

#include <cstdint>
#include <string>
#include <system_error>

#include <glm/vec2.hpp>

#include "engine/art/canvas.h"
#include "engine/art/matcap.h"
#include "engine/art/materials.h"
#include "engine/art/paint_cache.h"
#include "engine/art/path.h"
#include "engine/audio/synth.h"
#include "engine/audio/voices.h"
#include "engine/render/curves.h"
#include "engine/render/texture.h"

namespace Tranquo::MiniGame::Typewriter {
namespace {

namespace art = engine::art;
using engine::Color;

// Returns the cached material if there is one, so the getters below can assign the result back to
// the same member on every call. Kind and colour therefore matter only on the first call.
engine::MaterialPtr Glossy(const engine::MaterialPtr& cached, art::MatcapKind kind, Color color) {
  if (cached) return cached;
  return art::MatcapMaterial(kind, color, 128);
}

constexpr const char* kMonoFamily = "DejaVu Sans Mono";

}  // namespace

TypewriterArt& TypewriterArt::Get() { return engine::Engine::Get().GetModule<TypewriterArt>(); }

const engine::MaterialPtr& TypewriterArt::Body() {
  return body_ = Glossy(body_, art::MatcapKind::GlossyPlastic, Color::FromRGB(0x3F9C93));
}
const engine::MaterialPtr& TypewriterArt::BodyDark() {
  return bodyDark_ = Glossy(bodyDark_, art::MatcapKind::GlossyPlastic, Color::FromRGB(0x2A6E68));
}
const engine::MaterialPtr& TypewriterArt::KeyCap() {
  return keyCap_ = Glossy(keyCap_, art::MatcapKind::GlossyPlastic, Color::FromRGB(0xFBF6E8));
}
const engine::MaterialPtr& TypewriterArt::KeyRim() {
  return keyRim_ = Glossy(keyRim_, art::MatcapKind::Metal, Color::FromRGB(0x9FB3B8));
}
const engine::MaterialPtr& TypewriterArt::Chrome() {
  return chrome_ = Glossy(chrome_, art::MatcapKind::Metal, Color::FromRGB(0xD9E2E6));
}
const engine::MaterialPtr& TypewriterArt::Rubber() {
  return rubber_ = Glossy(rubber_, art::MatcapKind::Rubber, Color::FromRGB(0x33363D));
}
const engine::MaterialPtr& TypewriterArt::Ribbon() {
  return ribbon_ = Glossy(ribbon_, art::MatcapKind::Rubber, Color::FromRGB(0xD8434E));
}
const engine::MaterialPtr& TypewriterArt::Paper() {
  if (!paper_) {
    // Unlit, so the sheet keeps its flat paper colour however it is turned when it is presented.
    paper_ = engine::Material::Create(Color::FromRGB(0xFFFDF6), "Unlit/Color");
  }
  return paper_;
}
const engine::MaterialPtr& TypewriterArt::Desk() {
  if (!desk_) {
    art::MaterialOptions wood;
    wood.base = Color::FromRGB(0xE2B98C);
    wood.accent = Color::FromRGB(0xC99566);
    wood.seed = 7;
    // White as the material's colour leaves the wood's tones to the texture.
    desk_ = engine::Material::Create(Color::White());
    desk_->SetMainTexture(art::MaterialTexture(art::MaterialKind::Wood, 256, wood));
  }
  return desk_;
}

const engine::SpritePtr& TypewriterArt::Backdrop() {
  if (!backdrop_) {
    constexpr int kSize = 128;
    engine::TexturePtr t = art::PaintedTexture("typewriter:backdrop", kSize, kSize, [](art::Canvas& c) {
      art::Path all;
      all.AddRect({0, 0, static_cast<float>(kSize), static_cast<float>(kSize)});
      const engine::Gradient g({{0.0f, Color(0.10f, 0.12f, 0.18f, 0.55f)}, {1.0f, Color(0.05f, 0.06f, 0.10f, 0.8f)}});
      // The radius is 128 * 0.72, about 92 pixels, and the corners lie about 90.5 from the centre,
      // so the gradient runs almost to its dark end there without a visible rim. Opacity grows
      // from 0.55 in the middle towards 0.8.
      c.Fill(all, art::Paint::Radial(g, {kSize * 0.5f, kSize * 0.5f}, kSize * 0.72f));
    });
    backdrop_ = engine::Sprite::Create(t, {0.5f, 0.5f}, 4.0f);
    backdrop_->name = "TypewriterBackdrop";
  }
  return backdrop_;
}

const engine::FontPtr& TypewriterArt::TypeFace() {
  // A flag of its own, not a test of face_, so the search for a font happens once even if it finds
  // none.
  if (!faceLooked_) {
    faceLooked_ = true;
    face_ = engine::Font::System(kMonoFamily, false);
    if (!face_) face_ = engine::Font::Default();
  }
  return face_;
}

// Five variants, each with its own pitches, length and seed, so that repeated keystrokes need not
// sound alike.
const std::vector<TypewriterArt::Clip>& TypewriterArt::KeyClacks() {
  if (clacks_.empty()) {
    engine::Synth synth;
    struct Variant {
      float click, thunk, seconds;
      std::uint32_t seed;
    };
    // A sharp strike of the slug, the key's thunk under it, and a short metallic rattle.
    const Variant variants[] = {{3100, 190, 0.09f, 3}, {2700, 170, 0.10f, 5}, {3500, 210, 0.08f, 8},
                                {2900, 160, 0.11f, 12}, {3300, 200, 0.09f, 21}};
    int n = 0;
    for (const Variant& v : variants) {
      engine::Samples out = synth.Click(v.click, 0.012f, 0.8f);
      engine::Samples thunk = synth.Pop(v.thunk, v.seconds, 0.6f, v.seed);
      synth.MixInto(out, thunk, 0.0f, 0.9f);
      engine::Voice rattle{engine::Waveform::WhiteNoise, {0.001f, 0.03f, 0.0f, 0.02f}, 0.25f, v.seed};
      // n is still the zero-based index here, which puts the rattle's band at 4200 Hz for the
      // first variant and 4800 Hz for the fifth. It is raised only when the clip is named, so the
      // names run from 1 to 5.
      engine::Samples noise = synth.NoiseBurst(0.05f, {engine::Filter::Kind::BandPass, 4200.0f + 150.0f * n, 3.0f}, rattle);
      // Starts 4 ms late, so the rattle follows the strike and does not blur its attack.
      synth.MixInto(out, noise, 0.004f);
      // Brings the variants to a common level, whatever their layers add up to.
      engine::Synth::Normalize(out, 0.8f);
      clacks_.push_back(synth.ToClip("TypewriterClack" + std::to_string(++n), std::move(out)));
    }
  }
  return clacks_;
}

const TypewriterArt::Clip& TypewriterArt::LineFeed() {
  if (!lineFeed_) {
    engine::Voices voices;
    const engine::Synth& synth = voices.synth();
    // The carriage bell, then the ratchet of the platen turning and the carriage sliding back.
    engine::Samples out = voices.Bell(2093.0f, 1.1f, 2.76f, 1.6f, 0.6f);
    // Four ticks, 45 ms apart from 0.10 s to 0.235 s, each 90 Hz higher than the last. They are
    // over before the swish comes in at 0.3 s.
    for (int i = 0; i < 4; ++i) {
      engine::Samples tick = synth.Click(1800.0f + 90.0f * i, 0.010f, 0.45f);
      synth.MixInto(out, tick, 0.10f + 0.045f * i);
    }
    engine::Voice slide{engine::Waveform::PinkNoise, {0.02f, 0.25f, 0.2f, 0.1f}, 0.22f, 17};
    engine::Samples swish = synth.NoiseBurst(0.35f, {engine::Filter::Kind::BandPass, 1400.0f, 1.2f}, slide);
    synth.MixInto(out, swish, 0.3f);
    // Levelled last, because bell, ticks and swish overlap and their sum depends on all three.
    engine::Synth::Normalize(out, 0.75f);
    lineFeed_ = synth.ToClip("TypewriterLineFeed", std::move(out));
  }
  return lineFeed_;
}

const TypewriterArt::Clip& TypewriterArt::PaperRoll() {
  if (!paperRoll_) {
    engine::Synth synth;
    engine::Voice rustle{engine::Waveform::WhiteNoise, {0.05f, 0.3f, 0.5f, 0.25f}, 0.4f, 29};
    engine::Samples out = synth.NoiseBurst(0.8f, {engine::Filter::Kind::BandPass, 2600.0f, 0.8f}, rustle);
    // Six quiet ticks from 0.08 s to 0.63 s, all within the 0.8 s of rustle, rising from 1500 to
    // 1800 Hz.
    for (int i = 0; i < 6; ++i) {
      engine::Samples tick = synth.Click(1500.0f + 60.0f * i, 0.008f, 0.3f);
      synth.MixInto(out, tick, 0.08f + 0.11f * i);
    }
    engine::Synth::Normalize(out, 0.6f);
    paperRoll_ = synth.ToClip("TypewriterPaperRoll", std::move(out));
  }
  return paperRoll_;
}

}  // namespace Tranquo::MiniGame::Typewriter
