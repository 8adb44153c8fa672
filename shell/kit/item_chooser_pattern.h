#pragma once
// The item chooser of the toys that let the player pick one item of a small family (an animal, a
// pop-it toy, a nail brush or colour, a fan model) from a row of buttons in an in-game panel.
//
// One pattern serves every family:
//   - ItemCatalogue<Traits>: the family's data asset "Data/<Name>" (ids, free and wheel flags,
//     scale), whose records the game completes with their icon and scene template;
//   - ChooserFamily<Id>: what differs between families, as values: how an item's unlock record,
//     free flag and wheel flag are read, its icon, the select and unlock actions, whether a click
//     plays the interface click and a light pulse, and in which order an earned ad sets the
//     button's state and runs the unlock;
//   - ChooserButton<Id>: one button, its ButtonState by the unlock rule, its ad and wheel badges
//     (shaking while shown) and the click outcomes: a wheel item opens the lucky wheel, an ad item
//     asks for the rewarded ad "REWARD_<id name>" with the running game as level, an unlocked item
//     is selected;
//   - ChooserList<Id>: the row of buttons, spawned once from the family's source;
//   - ChooserPanel<Id>: the in-game panel holding the list; UpdateUI is the refresh hook the
//     lucky wheel and the offers call after they unlock an item.
//
//   auto family = std::make_shared<ChooserFamily<AnimalDentistId>>(CatalogueFamily<AnimalDentists>());
//   family->selectAction = [](AnimalDentistId id) { ... };
//   list->family = family;  list->source = [] { return AnimalDentists::AllIds(); };

#include <algorithm>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/json_io.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "shell/home/popup_base.h"
#include "toolkit/enum_names.h"
#include "toolkit/game_ids.h"
#include "toolkit/helpers.h"
#include "toolkit/records.h"
#include "toolkit/resource_asset.h"
#include "toolkit/static_variables.h"

namespace Tranquo::MiniGame::ItemChooser {

enum class ButtonState : int { None = 0, Unlocked = 1, LockedByAds = 2, LockedByLuckyWheel = 3 };

}  // namespace Tranquo::MiniGame::ItemChooser

namespace QuorTools {
template <>
struct EnumTable<Tranquo::MiniGame::ItemChooser::ButtonState> {
  using E = Tranquo::MiniGame::ItemChooser::ButtonState;
  static constexpr EnumEntry<E> entries[] = {
      {E::None, "None"}, {E::Unlocked, "Unlocked"}, {E::LockedByAds, "LockedByAds"},
      {E::LockedByLuckyWheel, "LockedByLuckyWheel"}};
};
}  // namespace QuorTools

namespace Tranquo::MiniGame::ItemChooser {

// The unlock rule, first match wins: recorded, then free, then wheel-only, else behind an ad.
constexpr ButtonState UnlockRule(bool recorded, bool isFree, bool isUnlockByLuckyWheel) {
  if (recorded) return ButtonState::Unlocked;
  if (isFree) return ButtonState::Unlocked;
  if (isUnlockByLuckyWheel) return ButtonState::LockedByLuckyWheel;
  return ButtonState::LockedByAds;
}

// ------------------------------------------------------------------ catalogue

// One item of a catalogue. The data file gives iD, isFree, isUnlockByLuckyWheel and scale; the
// game sets icon and prefab (drawn in code) when its scene is built.
template <class Id>
struct ItemData {
  engine::SpritePtr icon;
  Id iD{};
  engine::Template prefab;
  bool isFree = false;
  bool isUnlockByLuckyWheel = false;
  float scale = 1.0f;
};

// Traits of a catalogue family: the id type, its None, the resources path, the name of the list
// member in the data file, and whether the profile holds an unlock record of an id.
//   struct Traits { using Id = ...; static constexpr Id kNone = ...; static constexpr const char*
//   kPath = "Data/..."; static constexpr const char* kListField = "..."; static bool
//   IsRecorded(Id); };
template <class Traits>
class ItemCatalogue {
 public:
  using Id = typename Traits::Id;
  using Data = ItemData<Id>;
  using TraitsType = Traits;

  static constexpr const char* ITEM_RESOURCE_FOLDER_PATH = Traits::kPath;
  static inline QuorTools::ResourceAsset<ItemCatalogue> asset{Traits::kPath};

  std::vector<Data> datas;  // in asset order

  // The first record with the id; null when none matches (or the asset cannot be read).
  static Data* GetData(Id id) {
    for (Data& d : GetAllDatas()) {
      if (d.iD == id) return &d;
    }
    return nullptr;
  }
  // The live record list; empty while the asset cannot be read.
  static std::vector<Data>& GetAllDatas() {
    if (ItemCatalogue* c = asset.Value()) return c->datas;
    static std::vector<Data> none;
    none.clear();
    return none;
  }
  static std::vector<Id> AllIds() {
    std::vector<Id> ids;
    for (const Data& d : GetAllDatas()) ids.push_back(d.iD);
    return ids;
  }
  // The record of a saved id, or of the fallback when the saved id has none, or the first record;
  // null only for an empty catalogue.
  static Data* GetDataOrDefault(Id saved, Id fallback) {
    if (Data* d = GetData(saved)) return d;
    if (Data* d = GetData(fallback)) return d;
    std::vector<Data>& all = GetAllDatas();
    return all.empty() ? nullptr : &all.front();
  }
  // A random record that is neither free nor unlocked (dropWheel: nor wheel-only); null when none
  // is left.
  static Data* GetRandomLockedItem(bool dropWheel = false) {
    std::vector<Data*> locked;
    for (Data& d : GetAllDatas()) {
      if (d.isFree || Traits::IsRecorded(d.iD)) continue;
      if (dropWheel && d.isUnlockByLuckyWheel) continue;
      locked.push_back(&d);
    }
    if (locked.empty()) return nullptr;
    QuorTools::Helpers::Shuffle(locked);
    return locked.front();
  }
  // Forgets the loaded asset; the next use reads it again (tests, a changed data root).
  static void Reload() { asset = QuorTools::ResourceAsset<ItemCatalogue>(Traits::kPath); }

  // Reads {"<list field>": [{"iD": "Dog" or 2, "isFree": bool, "isUnlockByLuckyWheel": bool,
  // "scale": number}, ...]}; a record whose id is not a value of the family is skipped.
  friend void from_json(const engine::Json& j, ItemCatalogue& out) {
    if (!j.is_object()) throw engine::Json::type_error::create(302, "the catalogue is not an object", &j);
    out.datas.clear();
    auto it = j.find(Traits::kListField);
    if (it == j.end() || !it->is_array()) return;
    for (const engine::Json& r : *it) {
      Data d;
      if (!ReadId(r, d.iD) || d.iD == Traits::kNone) continue;
      engine::ReadMember(r, "isFree", d.isFree);
      engine::ReadMember(r, "isUnlockByLuckyWheel", d.isUnlockByLuckyWheel);
      engine::ReadMember(r, "scale", d.scale);
      out.datas.push_back(std::move(d));
    }
  }

 private:
  static bool ReadId(const engine::Json& r, Id& out) {
    if (!r.is_object()) return false;
    auto it = r.find("iD");
    if (it == r.end()) return false;
    if (it->is_string()) {
      auto v = QuorTools::EnumFromName<Id>(it->template get<std::string>());
      if (!v) return false;
      out = *v;
      return true;
    }
    if (it->is_number_integer()) {
      const Id v = static_cast<Id>(it->template get<int>());
      if (!QuorTools::EnumIsDefined(v)) return false;
      out = v;
      return true;
    }
    return false;
  }
};

// ------------------------------------------------------------------ the families' catalogues

struct AnimalDentistsTraits {
  using Id = QuorTools::AnimalDentistId;
  static constexpr Id kNone = Id::None;
  static constexpr const char* kPath = "Data/AnimalDentists";
  static constexpr const char* kListField = "datas";
  static bool IsRecorded(Id id) {
    return QuorTools::HasRecordWithId(QuorTools::StaticVariables::AnimalDentistUnlockProgressList(), id);
  }
};
struct FansTraits {
  using Id = QuorTools::FanDataId;
  static constexpr Id kNone = Id::None;
  static constexpr const char* kPath = "Data/Fans";
  static constexpr const char* kListField = "fans";
  static bool IsRecorded(Id id) {
    return QuorTools::HasRecordWithId(QuorTools::StaticVariables::FanUnlockProgressList(), id);
  }
};

using AnimalDentists = ItemCatalogue<AnimalDentistsTraits>;
using Fans = ItemCatalogue<FansTraits>;

// ------------------------------------------------------------------ family policy

template <class Id>
struct ChooserFamily {
  // Unlock rule inputs; an empty function reads as false.
  std::function<bool(Id)> isRecorded;
  std::function<bool(Id)> isFree;
  std::function<bool(Id)> isUnlockByLuckyWheel;
  // The button's picture (may be empty).
  std::function<engine::SpritePtr(Id)> iconOf;
  // Click on an unlocked item.
  std::function<void(Id)> selectAction;
  // After an earned rewarded ad.
  std::function<void(Id)> unlockAction;
  // The interface click and a light pulse before every click outcome (the fans have none).
  bool clickFeedback = true;
  // On an earned ad: the button turns Unlocked first, then the unlock action runs (false: the
  // unlock action first, then the state, as the pop-it toys do).
  bool stateBeforeUnlock = true;
  // The button runs Init again with its own id when it starts (the fans).
  bool initAgainOnStart = false;
  // Called after every state recomputation (a tick, a log line ...).
  std::function<void(Id, ButtonState)> onStateShown;

  ButtonState StateOf(Id id) const {
    auto ask = [id](const std::function<bool(Id)>& f) { return f && f(id); };
    return UnlockRule(ask(isRecorded), ask(isFree), ask(isUnlockByLuckyWheel));
  }
};

// A family read from its catalogue and the profile: unlock records, free and wheel flags, icons.
// The game adds the select and unlock actions.
template <class Catalogue>
ChooserFamily<typename Catalogue::Id> CatalogueFamily() {
  using Id = typename Catalogue::Id;
  ChooserFamily<Id> f;
  f.isRecorded = [](Id id) { return Catalogue::TraitsType::IsRecorded(id); };
  f.isFree = [](Id id) {
    const auto* d = Catalogue::GetData(id);
    return d && d->isFree;
  };
  f.isUnlockByLuckyWheel = [](Id id) {
    const auto* d = Catalogue::GetData(id);
    return d && d->isUnlockByLuckyWheel;
  };
  f.iconOf = [](Id id) {
    const auto* d = Catalogue::GetData(id);
    return d ? d->icon : engine::SpritePtr{};
  };
  return f;
}

// A random item among the candidates that is neither free nor unlocked (dropWheel: nor wheel-only),
// drawn with Helpers::Shuffle; `none` when none is left.
template <class Id>
Id RandomLockedItem(std::vector<Id> candidates, const ChooserFamily<Id>& family, bool dropWheel, Id none) {
  auto ask = [](const std::function<bool(Id)>& f, Id id) { return f && f(id); };
  std::erase_if(candidates, [&](Id id) {
    return id == none || ask(family.isFree, id) || ask(family.isRecorded, id) ||
           (dropWheel && ask(family.isUnlockByLuckyWheel, id));
  });
  if (candidates.empty()) return none;
  QuorTools::Helpers::Shuffle(candidates);
  return candidates.front();
}

// ------------------------------------------------------------------ the frame's services

// The frame services a click reaches; tests and the frame replace them.
struct ChooserServices {
  // Shows the lucky wheel popup (no data, no delay, animated). Default: UIManager's wheel.
  static std::function<void()>& OpenLuckyWheel();
  // The rewarded ad. Default: HomeAds::Get().ShowRewardAds.
  static void ShowRewardAds(const std::string& where, int level, std::function<void(bool)> callback);
  // The running game's id as a level (LoadSceneManager.currentGameScene).
  static int CurrentLevel();
  // The interface click sound and a light haptic pulse.
  static void PlayClickFeedback();
  // "REWARD_" followed by the name.
  static std::string RewardPlacement(const std::string& idName);
};

// The looping shake of a lock badge (a wiggle, then a rest), kept until killed.
engine::Tween MakeBadgeShake(engine::Transform& badge);
// Sets the active flag of a badge and plays (shown) or kills (hidden) its shake.
void ShowBadge(engine::GameObject* badge, engine::Tween& shake, bool shown);

// ------------------------------------------------------------------ the default look

struct ChooserButtonStyle {
  glm::vec2 size{220.0f, 220.0f};
  bool luckyWheelIcon = true;  // the fans have none
  bool tickIcon = false;       // the nail choosers mark the current item
};
// The parts of a drawn button, made by BuildChooserButtonLook on a template's root.
struct ChooserButtonParts {
  engine::ui::Button* button = nullptr;
  engine::ui::Image* image = nullptr;
  engine::GameObject* adsIcon = nullptr;
  engine::GameObject* luckyWheelIcon = nullptr;
  engine::GameObject* tickIcon = nullptr;
};
// A glossy rounded cell with the picture, the ad lock badge and (by style) the wheel badge and
// the tick, all badges hidden.
ChooserButtonParts BuildChooserButtonLook(engine::GameObject& root, const ChooserButtonStyle& style);

// ------------------------------------------------------------------ button

template <class Id>
class ChooserButton : public engine::Component {
 public:
  using ButtonState = ItemChooser::ButtonState;

  Id id{};
  std::shared_ptr<const ChooserFamily<Id>> family;
  engine::Weak<engine::ui::Button> button;
  engine::Weak<engine::ui::Image> image;              // the item's picture
  engine::Weak<engine::GameObject> adsIcon;           // shown while LockedByAds
  engine::Weak<engine::GameObject> luckyWheelIcon;    // shown while LockedByLuckyWheel (none: no wheel icon)
  engine::Weak<engine::GameObject> tickIcon;          // optional: the current item's tick
  engine::Tween adsIconShakeAnimation;
  engine::Tween luckyWheelIconShakeAnimation;

  void Init(Id item) {
    id = item;
    if (engine::ui::Image* img = image.get(); img && family && family->iconOf) img->sprite = family->iconOf(item);
    UpdateUI();
  }

  // The state by the unlock rule, with its badges.
  void UpdateUI() {
    SetState(family ? family->StateOf(id) : ButtonState::None);
    if (family && family->onStateShown) family->onStateShown(id, state_);
  }

  ButtonState State() const { return state_; }
  // Stores the state; for Unlocked, LockedByAds and LockedByLuckyWheel shows exactly the badge of it.
  void SetState(ButtonState value) {
    state_ = value;
    if (value == ButtonState::None) return;
    SetActiveAdsIcon(value == ButtonState::LockedByAds);
    SetActiveLuckyWheelIcon(value == ButtonState::LockedByLuckyWheel);
  }
  void SetActiveAdsIcon(bool shown) { ShowBadge(adsIcon.get(), adsIconShakeAnimation, shown); }
  void SetActiveLuckyWheelIcon(bool shown) {
    ShowBadge(luckyWheelIcon.get(), luckyWheelIconShakeAnimation, shown);
  }
  void SetTick(bool shown) {
    if (engine::GameObject* t = tickIcon.get()) t->SetActive(shown);
  }

  // The click, by the state of now.
  void ListenerMethod() {
    if (!family) return;
    if (family->clickFeedback) ChooserServices::PlayClickFeedback();
    switch (state_) {
      case ButtonState::LockedByLuckyWheel:
        if (auto& open = ChooserServices::OpenLuckyWheel()) open();
        break;
      case ButtonState::LockedByAds: {
        engine::Weak<ChooserButton> self(this);
        const Id item = id;
        ChooserServices::ShowRewardAds(ChooserServices::RewardPlacement(QuorTools::EnumName(item)),
                                       ChooserServices::CurrentLevel(), [self, item](bool earned) {
                                         if (!earned) return;
                                         if (ChooserButton* b = self.get()) b->Earned(item);
                                       });
        break;
      }
      case ButtonState::Unlocked:
        if (family->selectAction) family->selectAction(id);
        break;
      case ButtonState::None:
        break;
    }
  }

 protected:
  void Start() override {
    if (family && family->initAgainOnStart) Init(id);
  }
  void OnEnable() override {
    if (engine::ui::Button* b = button.get()) {
      engine::Weak<ChooserButton> self(this);
      listening_ = b;
      listener_ = b->onClick.AddListener([self] {
        if (ChooserButton* me = self.get()) me->ListenerMethod();
      });
    }
  }
  void OnDisable() override {
    if (engine::ui::Button* b = listening_.get()) b->onClick.RemoveListener(listener_);
    listener_ = 0;
    listening_ = {};
  }
  void OnDestroy() override {
    adsIconShakeAnimation.Kill();
    luckyWheelIconShakeAnimation.Kill();
  }

 private:
  void Earned(Id item) {
    // Keep the family alive through the actions (they may rebuild the panel).
    std::shared_ptr<const ChooserFamily<Id>> f = family;
    if (!f || item != id) return;
    engine::Weak<ChooserButton> self(this);
    if (f->stateBeforeUnlock) SetState(ButtonState::Unlocked);
    if (f->unlockAction) f->unlockAction(item);
    if (!f->stateBeforeUnlock) {
      if (ChooserButton* b = self.get()) b->SetState(ButtonState::Unlocked);
    }
  }

  ButtonState state_ = ButtonState::None;
  int listener_ = 0;
  engine::Weak<engine::ui::Button> listening_;
};

// A button template in the default look; spawned buttons are named "<name>_<id name>".
template <class Id>
engine::Template ChooserButtonTemplate(std::string name, ChooserButtonStyle style = {}) {
  return engine::Template(std::move(name), [style](engine::GameObject& root) {
    ChooserButtonParts parts = BuildChooserButtonLook(root, style);
    auto* b = root.AddComponent<ChooserButton<Id>>();
    b->button = parts.button;
    b->image = parts.image;
    b->adsIcon = parts.adsIcon;
    b->luckyWheelIcon = parts.luckyWheelIcon;
    b->tickIcon = parts.tickIcon;
  });
}

// ------------------------------------------------------------------ list

template <class Id>
class ChooserList : public engine::Component {
 public:
  using Button = ChooserButton<Id>;

  std::shared_ptr<const ChooserFamily<Id>> family;
  std::function<std::vector<Id>()> source;   // the items, in button order
  engine::Template chooseButtonPrefab;       // a button; its root carries a ChooserButton<Id>
  engine::Weak<engine::ui::RectTransform> content;  // receives the buttons
  std::vector<engine::Weak<Button>> chooseButtonList;
  float buttonPitch = 0.0f;                  // > 0: buttons placed in a row this far apart
  bool clearBeforeSpawn = false;             // empty the list first (the nail colours)

  // The scroll view on this object (found on first use and kept), or null for a fixed row.
  engine::ui::ScrollRect* ScrollRect() {
    if (!scrollRect_) scrollRect_ = GetComponent<engine::ui::ScrollRect>();
    return scrollRect_.get();
  }

  // One new button per item of the source, in order.
  void SpawnChooseButton() {
    if (clearBeforeSpawn) {
      for (auto& b : chooseButtonList) {
        if (Button* cell = b.get()) engine::Destroy(&cell->gameObject());
      }
      chooseButtonList.clear();
    }
    if (!source || !chooseButtonPrefab) return;
    engine::ui::RectTransform* parentRect = content.get();
    engine::GameObject* parent = parentRect ? &parentRect->gameObject() : &gameObject();
    for (Id item : source()) {
      engine::GameObject* g = engine().Instantiate(chooseButtonPrefab, parent);
      Button* cell = g ? g->GetComponent<Button>() : nullptr;
      if (!cell) continue;
      g->SetName(chooseButtonPrefab.name() + "_" + QuorTools::EnumName(item));
      cell->family = family;
      cell->Init(item);
      chooseButtonList.emplace_back(cell);
    }
    LayOut();
  }
  void UpdateUI() {
    for (auto& b : chooseButtonList) {
      if (Button* cell = b.get()) cell->UpdateUI();
    }
  }
  Button* ButtonOf(Id item) const {
    for (auto& b : chooseButtonList) {
      if (Button* cell = b.get(); cell && cell->id == item) return cell;
    }
    return nullptr;
  }

 private:
  void LayOut() {
    if (buttonPitch <= 0.0f) return;
    int i = 0;
    for (auto& b : chooseButtonList) {
      Button* cell = b.get();
      if (!cell) continue;
      if (auto* rt = cell->template GetComponent<engine::ui::RectTransform>()) {
        rt->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetAnchoredPosition({buttonPitch * (static_cast<float>(i) + 0.5f), 0.0f});
      }
      ++i;
    }
    if (engine::ui::RectTransform* c = content.get()) {
      c->SetSizeDelta({buttonPitch * static_cast<float>(i), c->sizeDelta().y});
    }
  }

  engine::Weak<engine::ui::ScrollRect> scrollRect_;
};

// ------------------------------------------------------------------ host panel

// The in-game panel that holds a chooser list: spawns its buttons when it starts; UpdateUI is the
// refresh hook (it redraws button states only, never the item on show).
template <class Id>
class ChooserPanel : public UI::PopupBase {
 public:
  engine::Weak<ChooserList<Id>> chooseScrollView;
  bool spawnOnStart = true;

  void UpdateUI() {
    if (ChooserList<Id>* list = chooseScrollView.get()) list->UpdateUI();
  }

 protected:
  void Start() override {
    if (!spawnOnStart) return;
    if (ChooserList<Id>* list = chooseScrollView.get()) list->SpawnChooseButton();
  }
};

}  // namespace Tranquo::MiniGame::ItemChooser
