#pragma once
// The typewriter's parts. A finger held on the keys types: the key sinks with a clack, a type bar
// swings up against the ribbon and the character lands on the sheet while the carriage steps
// along. Fifteen characters fill a line and the machine feeds the next one by itself; the knob at
// the platen's end feeds one on demand. After twelve lines the sheet is presented full screen; a
// tap on the presented sheet feeds in a fresh one, and a tap on the sheet while typing presents it
// early. Keys stay dead from the moment a sheet starts being presented until the new one is in.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/pointer.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "toolkit/singleton.h"

namespace Tranquo::MiniGame::Typewriter {

using Clip = std::shared_ptr<engine::AudioClip>;

inline constexpr int kCharactersPerLine = 15;
inline constexpr int kLinesPerSheet = 12;
inline constexpr float kLinePitch = 0.222f;      // world units the paper moves per line feed
inline constexpr float kKeyInterval = 0.1f;      // seconds between two accepted keys
inline constexpr float kKnobInterval = 1.0f;     // seconds between two accepted knob taps
inline constexpr float kSheetTapInterval = 3.0f; // seconds between two accepted sheet taps

class Key;

// Whether the keys and the knob are live.
class PlayGame : public QuorTools::Singleton<PlayGame> {
 public:
  bool isPlayGame = false;
  // From the moment a sheet starts being presented until the next sheet has been fed in: the
  // carriage arriving somewhere in between does not bring the keys back.
  bool isSheetOut = false;

  bool IsPlayGame() const { return isPlayGame; }
  void SetIsPlayGame(bool live) { isPlayGame = live; }
};

// The writing on the sheet.
class Text : public QuorTools::Singleton<Text> {
 public:
  engine::Weak<engine::TextMesh> text;
  bool isCanText = true;
  int numberOfWordsPerLine = 0;  // characters on the current line

  int NumberOfWordsPerLine() const { return numberOfWordsPerLine; }
  // Takes s (the current text and one more character) while characters are accepted; the
  // fifteenth character of a line closes the line until the carriage has returned.
  void SetText(const std::string& s);
  // A new line; the line's character count starts again.
  void DownLine();
  // An empty sheet that accepts characters.
  void Init();
  engine::TextMesh* GetText() const { return text.get(); }
  std::string Current() const;

 protected:
  void Start() override { Init(); }
};

// The carriage, carrying the platen and the paper.
class Roller : public QuorTools::Singleton<Roller> {
 public:
  // Keys off, the carriage to a world position; on arrival typing resumes (see
  // WaitTimeCompleteDownLine).
  void RollerMove(const glm::vec3& pos, float time);
  void RollerMoveX(const glm::vec3& pos, float time);
  // Keys back on while the sheet has a line left (and is not out), characters accepted again.
  void WaitTimeCompleteDownLine();
};

// The carriage-return knob, also the owner of the platen.
class Knob : public QuorTools::Singleton<Knob>, public engine::IPointerDownHandler {
 public:
  engine::Weak<engine::GameObject> positionInitialRoller;
  engine::Weak<engine::GameObject> typewriterRullo;  // the platen
  engine::Weak<engine::GameObject> positionFinalRoller;
  Clip soundDownLine;
  float getTimePreviousMouseDown = 0.0f;

  // After every typed character: the line feed at the fifteenth, else one step of the carriage.
  void KnobMove();
  // The line feed.
  void KnobRotation();
  // A new line: no characters, the platen at rest, the tap clock cleared.
  void Init();
  // A tap on the knob: a line feed, at most once a second, while the keys are live.
  void Tap();

  void OnPointerDown(engine::PointerEventData& e) override;

 protected:
  void Start() override { Init(); }
};

// The part of the paper behind the platen.
class BackSheet : public QuorTools::Singleton<BackSheet> {
 public:
  int lineCount = 1;
  engine::Weak<engine::GameObject> positionBackSheet;
  engine::Weak<engine::GameObject> positionBackSheetInserted;
  engine::Weak<engine::GameObject> positionBackSheetHidden;

  void SheetMove();
  void SheetShow();
  void CreateNewSheet();

 protected:
  void Start() override { lineCount = 1; }
};

class OnClickSheet;

// The visible part of the paper, carrying the text.
class FrontSheet : public QuorTools::Singleton<FrontSheet> {
 public:
  static constexpr glm::vec3 kShowRotation{57.0f, -3.5f, 0.0f};
  static constexpr glm::vec3 kShowPosition{0.0f, 1.88f, -1.53f};

  engine::Weak<OnClickSheet> onClickSheet;
  engine::Weak<engine::GameObject> positionFrontSheet;
  engine::Weak<engine::GameObject> positionFrontSheetInserted;
  engine::Weak<engine::GameObject> positionFrontSheetHidden;
  glm::vec3 positionFrontSheetShow{0.0f};
  int lineCount = 1;

  // One line up; `arrived` runs when the sheet is there.
  void SheetMove(std::function<void()> arrived);
  void SheetShow();
  void CreateNewSheet();

 protected:
  void Start() override { lineCount = 1; }
};

// The sheet's tap target: presents the sheet, or feeds a new one.
class OnClickSheet : public engine::Component, public engine::IPointerDownHandler {
 public:
  engine::Weak<engine::GameObject> positionCentralRoller;
  engine::Weak<engine::GameObject> positionInitialRoller;
  engine::Weak<engine::BoxCollider> boxColliderSheet;
  bool isShowOrNewText = true;  // true: the next tap presents; false: it feeds a new sheet
  Clip soundPaperRoll;
  float getTimePreviousMouseDown = -kSheetTapInterval;

  // A tap on the sheet (also the line feed's presentation after the twelfth line).
  void SheetTap();
  void PublishingText();
  void CreateNewText();

  void OnPointerDown(engine::PointerEventData& e) override;

 protected:
  void Start() override;
};

// The backdrop that darkens behind a presented sheet.
class FadeBackground : public QuorTools::Singleton<FadeBackground> {
 public:
  static constexpr float kFadeTime = 0.7f;
  std::vector<engine::Weak<engine::SpriteRenderer>> image;
  // Every backdrop sprite to alpha 0 or 1.
  void FadeImage(int alpha);
};

// The ink ribbon: bobs up into the strike.
class Ribbon : public engine::Component {
 public:
  glm::vec3 posStart{0.0f};  // only Y: rest height (world)
  glm::vec3 posEnd{0.0f};    // only Y: struck height (world)
  void DORibbon();
};

// One type bar.
class Auction : public engine::Component {
 public:
  glm::vec3 PosEnd{0.0f};
  glm::vec3 PosStart{0.0f};
  engine::Weak<Ribbon> ribbon;
  // The strike for a key: the bar swings up, the character lands, the bar falls back. A bar
  // struck again before its last strike arrived lands that character at once.
  void DOSquash(Key* key);

 private:
  int inFlight_ = -1;  // the strike on its way up, or -1
};

class AuctionControll : public QuorTools::Singleton<AuctionControll> {
 public:
  std::vector<engine::Weak<Auction>> auctions;
  int index = 0;
  // A bar drawn at random strikes for the key.
  void DOAuction(Key* key);
  // Strikes land in the order the keys were taken: a strike's character is queued when the bar
  // starts, and landing one lands every earlier one still on its way first.
  int QueueStrike(std::function<void()> land);
  void LandThrough(int strike);

 private:
  struct Strike {
    int serial;
    std::function<void()> land;
  };
  std::deque<Strike> pending_;
  int nextStrike_ = 0;
};

// One key.
class Key : public engine::Component, public engine::IPointerUpHandler, public engine::IPointerExitHandler {
 public:
  static constexpr float kMoveTime = 0.1f;
  static constexpr float kReleaseDelay = 0.05f;

  std::string word;
  engine::Weak<engine::GameObject> mesh;  // the cap that moves
  bool isTyping = true;                   // up and ready
  glm::vec3 posStartKey{0.0f};
  glm::vec3 posEndKey{0.0f, -0.2f, 0.0f};
  std::string wNull = "null";
  std::string wSpace = " ";

  const std::string& Word() const { return word; }
  void DOKeyDown();
  // Ready again, the cap springs back.
  void Release();

  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;

 protected:
  void Start() override { isTyping = true; }
};

// Reads the finger on the keys every frame.
class KeyControll : public engine::Component {
 public:
  engine::Weak<Key> key;
  std::vector<Clip> soundKey;
  std::string tagKey = "TypewriterKey";
  engine::Ray ray;
  std::optional<engine::RaycastHit> hit;
  float getWaitTime = 0.0f;
  int index = 0;

 protected:
  void Update() override;
};

// Shows the paper only above the platen's line while the sheet hangs in the machine (the rest is
// wound round the platen); a sheet turned out of the machine shows whole.
class PaperFold : public engine::Component {
 public:
  float top = 0.75f;      // sheet-local Y of the paper's top edge
  float bottom = -3.75f;  // and of its bottom edge
  float width = 3.5f;
  float foldY = 0.0f;     // world Y of the platen's line
  engine::Weak<engine::GameObject> paper;  // a unit quad child of the sheet

 protected:
  void LateUpdate() override;
};

}  // namespace Tranquo::MiniGame::Typewriter
