/*
 * Makes the keyboard's materials, font and key clicks when they are first asked for and keeps them
 * in a module of the engine. The materials differ only in matcap kind and colour. The sounds share
 * one recipe: a sharp click with a pop mixed in, brought to a set level and turned into a clip.
 * Callers get references to the stored objects, which last as long as the module.
 */
#include "minigames/fidget/keyboard/keyboard_art.h"

#include <cstdint>
#include <string>
#include <system_error>

#include "engine/art/matcap.h"
#include "engine/audio/synth.h"

namespace Tranquo::MiniGame::KeyBoard {
namespace {

namespace art = engine::art;
using engine::Color;

constexpr const char* kMonoFamily = "DejaVu Sans Mono";

}  // namespace

KeyBoardArt& KeyBoardArt::Get() { return engine::Engine::Get().GetModule<KeyBoardArt>(); }

const engine::MaterialPtr& KeyBoardArt::Cap(CapColor color) {
  if (caps_.empty()) {
    // A colour's place here is its CapColor value, so the enum and this list must keep the same
    // order and length. Valid values run from 0 to 7.
    const Color colors[] = {
        Color::FromRGB(0xFFFBF2),  // letters
        Color::FromRGB(0xBFE3FF),  // digits
        Color::FromRGB(0xE2D4FF),  // signs
        Color::FromRGB(0xFFC7D9),  // modifiers
        Color::FromRGB(0xFFD79E),  // backspace, return
        Color::FromRGB(0xFFEA8A),  // the space bar
        Color::FromRGB(0xC4F0D6),  // keypad digits
        Color::FromRGB(0xFF9FB8),  // keypad enter
    };
    // All eight are made in one go and the vector does not grow afterwards, so references already
    // handed out stay good.
    for (const Color& c : colors) caps_.push_back(art::MatcapMaterial(art::MatcapKind::GlossyPlastic, c, 128));
  }
  return caps_[static_cast<std::size_t>(color)];
}

const engine::MaterialPtr& KeyBoardArt::Case() {
  if (!case_) case_ = art::MatcapMaterial(art::MatcapKind::GlossyPlastic, Color::FromRGB(0x6F79A3), 128);
  return case_;
}

const engine::MaterialPtr& KeyBoardArt::CaseTrim() {
  if (!trim_) trim_ = art::MatcapMaterial(art::MatcapKind::Metal, Color::FromRGB(0xC9CEE6), 128);
  return trim_;
}

const engine::MaterialPtr& KeyBoardArt::Desk() {
  if (!desk_) desk_ = art::MatcapMaterial(art::MatcapKind::Rubber, Color::FromRGB(0xCDD3F4), 128);
  return desk_;
}

const engine::FontPtr& KeyBoardArt::Mono() {
  // The flag, not the pointer, records the search, so a system without the mono font is searched
  // once and the bold fallback is kept.
  if (!monoLooked_) {
    monoLooked_ = true;
    mono_ = engine::Font::System(kMonoFamily, true);
    if (!mono_) mono_ = engine::Font::Bold();
  }
  return mono_;
}

const std::vector<KeyBoardArt::Clip>& KeyBoardArt::DownClicks() {
  if (downs_.empty()) {
    engine::Synth synth;
    struct Variant {
      float click, body, seconds;
      std::uint32_t seed;
    };
    // A switch click on top of the cap's plastic thock; each key gets one of these.
    const Variant variants[] = {{4200, 300, 0.06f, 2}, {3800, 270, 0.07f, 4}, {4600, 330, 0.055f, 6},
                                {4000, 250, 0.075f, 9}, {4400, 310, 0.065f, 14}, {3600, 285, 0.07f, 19}};
    int n = 0;
    for (const Variant& v : variants) {
      engine::Samples out = synth.Click(v.click, 0.008f, 0.7f);
      engine::Samples thock = synth.Pop(v.body, v.seconds, 0.7f, v.seed);
      synth.MixInto(out, thock, 0.002f);
      // Done after mixing, since adding the pop changes the peak; the six variants all end at the
      // same level.
      engine::Synth::Normalize(out, 0.7f);
      // The counter goes up before the name is built, so the clips are KeyDown1 to KeyDown6.
      downs_.push_back(synth.ToClip("KeyDown" + std::to_string(++n), std::move(out)));
    }
  }
  return downs_;
}

const KeyBoardArt::Clip& KeyBoardArt::UpClick() {
  if (!up_) {
    engine::Synth synth;
    // Lighter and higher: the cap springing back against its stop.
    engine::Samples out = synth.Click(5200.0f, 0.006f, 0.5f);
    engine::Samples tap = synth.Pop(520.0f, 0.04f, 0.35f, 23);
    synth.MixInto(out, tap, 0.001f);
    // 0.45 against 0.7 for the down clicks, so letting go is quieter than pressing.
    engine::Synth::Normalize(out, 0.45f);
    up_ = synth.ToClip("KeyUp", std::move(out));
  }
  return up_;
}

}  // namespace Tranquo::MiniGame::KeyBoard
