// List, random, ray, number and text helpers.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d_types.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/store/settings_store.h"
#include "engine/tween/tween.h"
#include "engine/ui/factory.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/game_ids.h"
#include "toolkit/helpers.h"
#include "toolkit/hv_debug.h"

namespace {

using namespace QuorTools;
using engine::LogCapture;
using toolkit_test::ScriptedSource;
using toolkit_test::ToolkitTest;

class HelpersTest : public ToolkitTest {
 protected:
  // Installs a new scripted source as the global random source and returns a reference for filling
  // in the draws. The reference is taken before the move, which hands ownership over. Do not use
  // it after another source has been installed.
  ScriptedSource& Script() {
    auto source = std::make_unique<ScriptedSource>();
    ScriptedSource& ref = *source;
    engine::Random::SetSource(std::move(source));
    return ref;
  }
};

// The draw is scaled by the sum of the weights, and the first index whose running sum lies above
// the result wins. For weights 1, 0, 3 and draw 0.3 that is 1.2: not below 1, not below 1 + 0, but
// below 4, so index 2. An entry of weight 0 is passed over.
TEST_F(HelpersTest, RandomByWeightWalksTheWeights) {
  struct Case {
    std::vector<float> weights;
    float draw;
    int index;
  };
  const Case cases[] = {
      {{1, 0, 3}, 0.1f, 0},   // r = 0.4
      {{1, 0, 3}, 0.3f, 2},   // r = 1.2: past the first, not below the empty second
      {{1, 0, 3}, 0.99f, 2},
      {{1, 0, 3}, 1.0f, 2},   // r = 4: the walk ends, the last index
      {{1, 0, 3}, 0.0f, 0},
      {{0, 0}, 0.5f, 1},      // nothing to weigh: the last index
      {{2}, 0.7f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.weights) + " " + std::to_string(c.draw));
    // A new source per row with a single draw, so no draw can be left over from the row before.
    Script().units = {c.draw};
    EXPECT_EQ(Helpers::RandomByWeight(c.weights), c.index);
  }
}

// Works from the end: for i from the size down to 2 it draws j below i and swaps items j and i -
// 1.
TEST_F(HelpersTest, ShuffleIsFisherYates) {
  ScriptedSource& s = Script();
  std::vector<std::string> list = {"a", "b", "c", "d"};
  // i = 4: j = 1, swap 1 and 3 -> a d c b; i = 3: j = 0, swap 0 and 2 -> c d a b;
  // i = 2: j = 0, swap 0 and 1 -> d c a b.
  s.integers = {1, 0, 0};
  Helpers::Shuffle(list);
  EXPECT_EQ(list, (std::vector<std::string>{"d", "c", "a", "b"}));
  // Each bound is the number of items not yet placed. Four items need three draws, as the last one
  // left has no choice.
  EXPECT_EQ(s.bounds, (std::vector<std::uint32_t>{4, 3, 2}));

  for (std::vector<int> tiny : {std::vector<int>{}, std::vector<int>{7}}) {
    ScriptedSource& none = Script();  // no draws scripted: a draw would throw
    std::vector<int> copy = tiny;
    Helpers::Shuffle(copy);
    EXPECT_EQ(copy, tiny);
    EXPECT_EQ(none.nextInteger, 0u);
  }
}

TEST_F(HelpersTest, RandomElementAndEnums) {
  ScriptedSource& s = Script();
  // Consumed in order by the three calls below: 2 takes the third list element, 0 the first enum
  // position, 22 the highest position allowed.
  s.integers = {2, 0, 22};
  std::vector<int> list = {10, 20, 30};
  EXPECT_EQ(Helpers::RandomElement(list), 30);
  // Positions of MiniGameId values: Bento (1) to BlockPuzzle (24) give ids 1 to 23.
  EXPECT_EQ(Helpers::GetRandomEnum(MiniGameId::Bento, MiniGameId::BlockPuzzle), MiniGameId::Bento);
  // The range leaves out its upper end: position 1 + 22 = 23 is the last one before BlockPuzzle at
  // 24.
  EXPECT_EQ(Helpers::GetRandomEnum(MiniGameId::Bento, MiniGameId::BlockPuzzle), MiniGameId::BreakGlass);
  // Values in ascending order: FanDataId's None (999) comes last.
  EXPECT_EQ(Helpers::GetAllEnum<FanDataId>(),
            (std::vector<FanDataId>{FanDataId::Mascot, FanDataId::PanDa, FanDataId::Tiger, FanDataId::None}));
  EXPECT_EQ(Helpers::GetAllEnum<WeaponID>().size(), 5u);  // 5 has no name
  EXPECT_EQ(Helpers::GetAllEnum<MiniGameId>().size(), 79u);  // 0 to 66, 116 to 125, 144, 145
  // An empty list throws instead of returning a default value.
  EXPECT_THROW(Helpers::RandomElement(std::vector<int>{}), std::out_of_range);
}

TEST_F(HelpersTest, DistinctElements) {
  const std::vector<int> list = {1, 2, 2, 3, 3, 3, 4};
  // The last argument is a value to leave out. Without 4 the list holds 1, 2 and 3, just enough
  // for the three asked for.
  std::vector<int> three = Helpers::GetDistinctElements(list, 3, 4);
  EXPECT_EQ(three.size(), 3u);
  // Compared as sets because the order of the picks is random.
  EXPECT_EQ(std::set<int>(three.begin(), three.end()), (std::set<int>{1, 2, 3}));
  // More than there are: what there is, once each.
  std::vector<int> all = Helpers::GetDistinctElements(list, 10, 2);
  EXPECT_EQ(std::set<int>(all.begin(), all.end()), (std::set<int>{1, 3, 4}));
  EXPECT_EQ(all.size(), 3u);
  // 0 is the empty value of int: nothing is excluded.
  EXPECT_EQ(Helpers::GetDistinctElements(list, 4).size(), 4u);
  EXPECT_TRUE(Helpers::GetDistinctElements(std::vector<int>{5, 5}, 3, 5).empty());
  // The same engine seed gives the same picks.
  engine::Random::InitState(9);
  std::vector<int> first = Helpers::GetDistinctElements(list, 2);
  // The first call has used up random numbers, so the seed must be set again for the second to see
  // the same sequence.
  engine::Random::InitState(9);
  EXPECT_EQ(Helpers::GetDistinctElements(list, 2), first);
}

// Returns true if the item was not in the list and got inserted, false if it was moved or already
// in place.
TEST_F(HelpersTest, InsertOrMoveToIndex) {
  struct Case {
    std::string item;
    // An index into the list as it is before the move, clamped to 0 and the size. Moving a to 2
    // takes it out of position 0, which shifts the target to 1: b, a, c, d. Moving d to 0 needs no
    // shift.
    int target;
    std::vector<std::string> after;
    bool inserted;
  };
  const Case cases[] = {
      {"a", 2, {"b", "a", "c", "d"}, false},
      {"d", 0, {"d", "a", "b", "c"}, false},
      {"e", 9, {"a", "b", "c", "d", "e"}, true},
      {"e", -3, {"e", "a", "b", "c", "d"}, true},
      {"b", 1, {"a", "b", "c", "d"}, false},   // already there
      {"b", 4, {"a", "c", "d", "b"}, false},   // to the end: before the old position shifts
      {"c", 9, {"a", "b", "d", "c"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item + " to " + std::to_string(c.target));
    std::vector<std::string> list = {"a", "b", "c", "d"};
    EXPECT_EQ(Helpers::InsertOrMoveToIndex(&list, c.item, c.target), c.inserted);
    EXPECT_EQ(list, c.after);
  }
  std::vector<std::string> list = {"a", "b", "c"};
  // c is in the list, so it moves and the call returns false. z in the next line is new, so it is
  // appended and the call returns true.
  EXPECT_FALSE(Helpers::MoveToFirst(&list, std::string("c")));
  EXPECT_TRUE(Helpers::MoveToLast(&list, std::string("z")));
  EXPECT_EQ(list, (std::vector<std::string>{"c", "a", "b", "z"}));

  LogCapture log;
  EXPECT_FALSE(Helpers::InsertOrMoveToIndex<std::string>(nullptr, "a", 0));
  EXPECT_EQ(log.Count("List is null!"), 1u);
  // Also returns false on a null list but logs nothing: the count below is still 1 from the call
  // before.
  EXPECT_FALSE(Helpers::MoveToLast<std::string>(nullptr, "a"));
  EXPECT_EQ(log.Count("List is null!"), 1u);
}

// FormatTime drops fractions of a second, so 59.99 stays 00:59. Minutes do not roll over into
// hours: 6000 s are 100:00.
TEST_F(HelpersTest, FormatTimeRoundAndFibonacci) {
  const std::pair<float, const char*> times[] = {
      {0.0f, "00:00"}, {75.9f, "01:15"}, {600.0f, "10:00"}, {59.99f, "00:59"}, {6000.0f, "100:00"}};
  for (auto [seconds, text] : times) EXPECT_EQ(Helpers::FormatTime(seconds), text) << seconds;
  EXPECT_FLOAT_EQ(Helpers::Round(2.789f, 2), 2.78f);
  // Cut towards zero, not rounded: -2.789 becomes -278.9, then -278, then -2.78. Rounding down
  // would give -2.79.
  EXPECT_FLOAT_EQ(Helpers::Round(-2.789f, 2), -2.78f);
  EXPECT_FLOAT_EQ(Helpers::Round(2.789f, 0), 2.0f);
  EXPECT_EQ(Helpers::Fibonacci(0), 1);
  EXPECT_EQ(Helpers::Fibonacci(1), 1);
  // The sequence starts with 1, 1 at index 0, so index 10 is 89, not 55.
  EXPECT_EQ(Helpers::Fibonacci(10), 89);
}

// A comma counts as a decimal point, so 1,000.5 has two points and fails like 1.2.3. The whole
// text must be a number: a valid beginning is not enough, and inf is refused. Spaces around it, a
// plus sign and an exponent are accepted.
TEST_F(HelpersTest, ParseFloatWithPoint) {
  struct Case {
    const char* text;
    float value;
    bool logs;
  };
  const Case cases[] = {
      {"1,5", 1.5f, false}, {"1.5", 1.5f, false}, {"-0,25", -0.25f, false}, {" 2 ", 2.0f, false},
      {"+3", 3.0f, false},  {"1e2", 100.0f, false}, {"1.2.3", 0.0f, true}, {"abc", 0.0f, true},
      {"", 0.0f, true},     {"inf", 0.0f, true},  {"1,000.5", 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LogCapture log;
    EXPECT_FLOAT_EQ(Helpers::ParseFloatWithPoint(c.text), c.value);
    // On failure the result is 0, which a caller cannot tell from a parsed 0. The log, which
    // quotes the text as passed in, makes the difference.
    EXPECT_EQ(log.Contains(std::string("Fail to parse: ") + c.text), c.logs);
  }
}

TEST_F(HelpersTest, RaysAndVectors) {
  // Starts at height 5 and points down, so it meets the plane at height 1 after 4 units.
  engine::Ray down{{0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};
  glm::vec3 point(9.0f);
  EXPECT_TRUE(Helpers::GetMousePostionOnPlane(down, Plane({0, 1, 0}, glm::vec3(0.0f, 1.0f, 0.0f)), point));
  EXPECT_EQ(point, glm::vec3(0.0f, 1.0f, 0.0f));
  engine::Ray up{{0.0f, 5.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};  // the plane is behind the origin
  EXPECT_FALSE(Helpers::GetMousePostionOnPlane(up, Plane({0, 1, 0}, 0.0f), point));
  // The point still held the hit from before, so this shows that a miss resets it to zero.
  EXPECT_EQ(point, glm::vec3(0.0f));
  // Parallel to the plane: there is no crossing, which is reported as a miss.
  engine::Ray along{{0.0f, 5.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
  EXPECT_FALSE(Helpers::GetMousePostionOnPlane(along, Plane({0, 1, 0}, 0.0f), point));
  // The first vector turned a quarter to the left and added to the second: (1, 2) becomes (-2, 1),
  // and (10 - 2, 20 + 1) is (8, 21).
  EXPECT_EQ(Helpers::PerpendicularVector({1.0f, 2.0f}, {10.0f, 20.0f}), glm::vec2(8.0f, 21.0f));
}

TEST_F(HelpersTest, Children) {
  engine::Engine e;
  struct Tag : engine::Component {};
  engine::GameObject* root = e.CreateObject("root");
  root->AddComponent<Tag>();
  engine::GameObject* a = e.CreateObject("a", root);
  engine::GameObject* a1 = e.CreateObject("a1", a);
  a1->AddComponent<Tag>();
  a1->AddComponent<Tag>();  // only the first counts
  engine::GameObject* b = e.CreateObject("b", root);
  b->SetActive(false);
  b->AddComponent<Tag>();
  // Depth first and starting with the root itself. The object a is passed through though it has no
  // tag, and b is found though it is inactive.
  auto tags = Helpers::GetAllChildsComponent<Tag>(root);
  ASSERT_EQ(tags.size(), 3u);
  EXPECT_EQ(&tags[0]->gameObject(), root);
  EXPECT_EQ(&tags[1]->gameObject(), a1);
  EXPECT_EQ(&tags[2]->gameObject(), b);

  // Deferred: both children stay attached until the tick ends the frame.
  Helpers::DestroyAllChilds(&root->transform());
  EXPECT_EQ(root->children().size(), 2u);  // at the end of the frame
  e.Tick(1.0f / 60.0f);
  EXPECT_TRUE(root->children().empty());

  e.CreateObject("c", root);
  // The immediate variant empties the root without a tick, so pointers to the children are invalid
  // right after the call.
  Helpers::DestroyImmediateAllChilds(&root->transform());
  EXPECT_TRUE(root->children().empty());
}

TEST_F(HelpersTest, TextFilesUnderTheDataFolder) {
  engine::Assets::SetDataRoot(::testing::TempDir() + "tranquo-helpers-data");
  Helpers::SaveStringToFile("Levels/BoardTemplate.txt", "row1\nrow2");
  // Saving names the file with its extension, loading leaves the extension out. Both paths are
  // relative to the data root.
  EXPECT_EQ(Helpers::LoadFileToString("Levels/BoardTemplate"), "row1\nrow2");
  EXPECT_THROW(Helpers::LoadFileToString("Levels/Missing"), std::runtime_error);
  engine::Assets::SetDataRoot("");
}

}  // namespace

// ---- helpers on the screen, cameras, 2D physics and tweens

namespace scene {

using namespace QuorTools;

TEST(SceneHelpersTest, LongScreens) {
  struct Case {
    int width, height;
    bool longScreen;
  };
  // The limit lies at about 16:9, which itself is not long: 1920 / 1080 = 1.7778 gives false, 1778
  // / 1000 = 1.778 gives true. Height is divided by width, so a landscape screen is not long.
  const Case cases[] = {{1080, 1920, false}, {1080, 2400, true}, {1920, 1080, false}, {1000, 1778, true}};
  for (const Case& c : cases) {
    engine::Screen::SetLogicalSize(c.width, c.height);
    EXPECT_EQ(Helpers::IsLongScreen(), c.longScreen) << c.width << "x" << c.height;
  }
  // The screen size is global, so it is put back for the tests that follow.
  engine::Screen::Reset();
}

TEST(SceneHelpersTest, PointerOverA2DCollider) {
  engine::Screen::Reset();
  engine::Engine e;
  engine::GameObject* eye = e.CreateObject("Camera");
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->orthographic = true;
  eye->transform().SetPosition({0.0f, 0.0f, -10.0f});
  engine::GameObject* box = e.CreateObject("Box");
  box->transform().SetPosition({2.0f, 0.0f, 0.0f});
  box->AddComponent<engine::BoxCollider2D>();
  engine::RaycastHit2D hit;
  // Without a camera there is no ray to cast, and the call reports a miss.
  EXPECT_FALSE(Helpers::PhysicRaycast2D(nullptr, hit));
  struct Case {
    glm::vec2 screen;
    bool hits;
  };
  // 5 world units are 960 pixels: x = 2 lies 384 pixels right of the centre.
  for (Case c : {Case{{540.0f + 384.0f, 960.0f}, true}, Case{{540.0f, 960.0f}, false}}) {
    engine::Input::InjectFingerDown(0, c.screen);
    // The injected touch reaches the input state with the next frame, so the ray is cast after
    // this tick.
    e.Tick(1.0f / 60.0f);
    EXPECT_EQ(Helpers::PhysicRaycast2D(camera, hit), c.hits);
    // The same record is used for both rows, the hit first. A miss must therefore clear it, or the
    // box from the first row would still be in it.
    EXPECT_EQ(hit.collider != nullptr, c.hits);
    if (c.hits) {
      EXPECT_EQ(hit.transform, &box->transform());
    }
    // Lifts the finger so that the next row can put down finger 0 afresh.
    engine::Input::InjectFingerUp(0, c.screen);
    e.Tick(1.0f / 60.0f);
  }
}

TEST(SceneHelpersTest, RayOnA3DCollider) {
  engine::Engine e;
  engine::GameObject* wall = e.CreateObject("Wall");
  wall->transform().SetPosition({0.0f, 0.0f, 5.0f});
  // Layer 3 is matched by bit 1 << 3 in the masks below. A mask of -1 has all bits set and so
  // includes it.
  wall->SetLayer(3);
  // One unit deep around z = 5, so the face towards the rays is at 4.5. The width of 4 reaches
  // from x = -2 to 2, which is why the ray at x = 3 passes it.
  wall->AddComponent<engine::BoxCollider>()->SetSize({4.0f, 4.0f, 1.0f});
  e.Tick(1.0f / 60.0f);
  struct Case {
    const char* what;
    engine::Ray ray;
    int layerMask;
    bool hits;
    glm::vec3 point;
  };
  const Case cases[] = {
      {"straight at the wall", {{0, 0, 0}, {0, 0, 1}}, -1, true, {0, 0, 4.5f}},
      {"from further away", {{1, 1, -500}, {0, 0, 1}}, 1 << 3, true, {1, 1, 4.5f}},
      {"its layer left out", {{0, 0, 0}, {0, 0, 1}}, ~(1 << 3), false, {}},
      {"looking away", {{0, 0, 0}, {0, 0, -1}}, -1, false, {}},
      {"beside it", {{3, 0, 0}, {0, 0, 1}}, -1, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts with a value no row expects, so a miss that leaves the output untouched is noticed.
    glm::vec3 point(9.0f);
    EXPECT_EQ(Helpers::GetMousePostionOnCollider(c.ray, c.layerMask, point), c.hits);
    EXPECT_NEAR(point.x, c.point.x, 1e-3f);
    EXPECT_NEAR(point.y, c.point.y, 1e-3f);
    EXPECT_NEAR(point.z, c.point.z, 1e-3f);
    engine::RaycastHit hit;
    // A stale distance, to show that the overload with a full hit record resets the record on a
    // miss.
    hit.distance = 99.0f;
    EXPECT_EQ(Helpers::GetMousePostionOnCollider(c.ray, c.layerMask, hit), c.hits);
    EXPECT_EQ(hit.transform, c.hits ? &wall->transform() : nullptr);
    EXPECT_NEAR(hit.point.z, c.point.z, 1e-3f);
    if (!c.hits) {
      EXPECT_EQ(hit.distance, 0.0f);  // an empty record
    }
  }
}

// Debug spheres: three circles of 24 lines, only while the debug switch is on, gone after their
// time.
TEST(SceneHelpersTest, WireSpheresDrawOnlyInDebugMode) {
  // Done at both ends of the test, so it neither depends on settings left by other tests nor
  // leaves its own behind.
  engine::SettingsStore::Instance().DeleteAll();
  engine::Engine e;
  const glm::vec3 centre(1.0f, 2.0f, 3.0f);
  const std::size_t objects = e.objectCount();
  EXPECT_EQ(Helpers::DrawWireSphere(centre, 0.5f, engine::Color::Red(), 0.0f, true), nullptr);
  EXPECT_EQ(e.objectCount(), objects) << "nothing drawn with the switch off";

  // From here on the debug switch is on. The call before returned null and created no object.
  Hv::Utilities::HvDebug::Show();
  engine::GameObject* sphere = Helpers::DrawWireSphere(centre, 2.0f, engine::Color::Red(), 0.5f, false);
  ASSERT_NE(sphere, nullptr);
  std::vector<engine::LineRenderer*> circles = sphere->GetComponentsInChildren<engine::LineRenderer>();
  ASSERT_EQ(circles.size(), 3u);
  // Around the vertical axis from forward, around the sideways axis from up, around the forward
  // axis from up.
  const glm::vec3 axes[] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
  const glm::vec3 starts[] = {{0, 0, 1}, {0, 1, 0}, {0, 1, 0}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const engine::LineRenderer& circle = *circles[i];
    EXPECT_TRUE(circle.loop);
    EXPECT_TRUE(circle.useWorldSpace);
    ASSERT_EQ(circle.positionCount(), 24);  // 24 lines of 15 degrees, closed
    EXPECT_EQ(circle.style.startColor, engine::Color::Red());
    for (int k = 0; k < 24; ++k) {
      const glm::vec3 offset = circle.GetPosition(k) - centre;
      EXPECT_NEAR(glm::length(offset), 2.0f, 1e-4f);
      // An offset at a right angle to the axis, together with the constant length above, puts the
      // point on the circle around that axis.
      EXPECT_NEAR(glm::dot(offset, axes[i]), 0.0f, 1e-4f);
    }
    EXPECT_NEAR(glm::distance(circle.GetPosition(0), centre + 2.0f * starts[i]), 0.0f, 1e-4f);
    // The chord between neighbouring points, 2 r sin(angle / 2). With r = 2 and 15 degrees that is
    // about 0.522.
    EXPECT_NEAR(glm::distance(circle.GetPosition(0), circle.GetPosition(1)), 2.0f * 2.0f * std::sin(glm::radians(7.5f)),
                1e-4f);
  }
  // The sphere destroys itself when its time is up, so from here it is watched through a weak
  // reference instead of the raw pointer.
  engine::Weak<engine::GameObject> weak(sphere);
  // 24 frames are 0.4 s, within the 0.5 s it was given. The 12 that follow make it 0.6 s.
  for (int i = 0; i < 24; ++i) e.Tick(1.0f / 60.0f);
  EXPECT_TRUE(weak) << "still up within its time";
  for (int i = 0; i < 12; ++i) e.Tick(1.0f / 60.0f);
  EXPECT_FALSE(weak);

  // No time: up for the frame it was drawn in.
  engine::Weak<engine::GameObject> brief(Helpers::DrawWireSphere(centre, 1.0f, engine::Color::White(), 0.0f, true));
  ASSERT_TRUE(brief);
  e.Tick(1.0f / 60.0f);
  e.Tick(1.0f / 60.0f);
  EXPECT_FALSE(brief);
  engine::SettingsStore::Instance().DeleteAll();
}

class AnimationTest : public ::testing::Test {
 protected:
  void Run(float seconds) {
    // Adding a half rounds to the nearest whole frame. Without it a product a little below a whole
    // number would lose one.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) e.Tick(1.0f / 60.0f);
  }
  engine::Engine e;
};

TEST_F(AnimationTest, AScorePopUpRestartedHalfWay) {
  engine::GameObject* canvas = engine::ui::CreateCanvas(e, "Canvas");
  engine::ui::Text* text = engine::ui::CreateText(*canvas, "Score", "", engine::ui::Place::Center({200, 80}));
  engine::GameObject* target = &text->gameObject();
  target->SetActive(false);
  // Taken before the first play, as the animation moves the target itself. Both later heights are
  // measured from here.
  const float y0 = target->transform().position().y;
  engine::Sequence handle;

  Helpers::PlayAnimAddScore(handle, target, text, 5);
  // A second handle to the first sequence. The next play overwrites handle, and this copy is what
  // shows that the old sequence was stopped.
  engine::Sequence first = handle;
  EXPECT_TRUE(target->activeSelf());
  EXPECT_EQ(text->text, "+5");
  EXPECT_EQ(text->color.a, 0.0f);
  Run(0.5f);
  EXPECT_NEAR(target->transform().position().y, y0 + 1.0f, 0.05f);
  EXPECT_NEAR(text->color.a, 1.0f, 0.01f);

  // Played again 0.5 s into the first run: the old sequence must end before the new one starts, or
  // both would drive the same target.
  Helpers::PlayAnimAddScore(handle, target, text, -2);
  EXPECT_FALSE(first.IsActive());
  EXPECT_TRUE(handle.IsActive());
  EXPECT_EQ(text->text, "-2");
  // 2 s after the first play but 1.5 s after the second. If the first were still running, its end
  // would hide the target too early.
  Run(1.5f);  // past the moment the first one would have hidden the target
  EXPECT_TRUE(target->activeSelf());
  Run(0.5f);
  EXPECT_FALSE(target->activeSelf());
  EXPECT_NEAR(target->transform().position().y, y0 + 2.0f, 0.05f);
  EXPECT_NEAR(text->color.a, 0.0f, 0.01f);

  // A plus sign is added for positive scores alone: 5 gives +5, -2 keeps its own minus and 0 stays
  // bare.
  Helpers::PlayAnimAddScore(handle, target, text, 0);
  EXPECT_EQ(text->text, "0");
}

TEST_F(AnimationTest, TutorialHand) {
  engine::GameObject* canvas = engine::ui::CreateCanvas(e, "Canvas");
  engine::ui::Image* hand = engine::ui::CreateImage(*canvas, "Hand", engine::Color::White(),
                                                    engine::ui::Place::Center({100, 100}));
  hand->gameObject().SetActive(false);
  const glm::vec3 from(100.0f, 200.0f, 0.0f), to(500.0f, 200.0f, 0.0f);
  engine::Sequence once = Helpers::PlayHandTUT(nullptr, from, to, hand, nullptr, false);
  EXPECT_TRUE(hand->gameObject().activeSelf());
  // Position and scale are set by the call itself, before any frame has run, so the hand does not
  // flash up at its old place.
  EXPECT_EQ(hand->transform().localScale(), glm::vec3(1.2f));
  EXPECT_EQ(hand->transform().position(), from);
  // Just past the end of a single run, which leaves the hand at the target, scaled to 1.3 and
  // fully transparent.
  Run(2.05f);
  EXPECT_FALSE(once.IsActive());
  EXPECT_NEAR(hand->transform().position().x, to.x, 0.01f);
  EXPECT_NEAR(hand->transform().localScale().x, 1.3f, 0.001f);
  EXPECT_NEAR(hand->color.a, 0.0f, 0.001f);

  // Reuses the hand that the first run left transparent at the target, so the loop has to restore
  // its position, scale and alpha.
  engine::Sequence looping = Helpers::PlayHandTUT(nullptr, from, to, hand, nullptr, true);
  Run(2.5f + 0.25f);  // a quarter into the second round: back near the start, visible again
  EXPECT_TRUE(looping.IsActive());
  EXPECT_NEAR(hand->transform().position().x, from.x, 0.01f);
  EXPECT_NEAR(hand->color.a, 1.0f, 0.001f);
  // Below the starting scale of 1.2 while the hand is still at the start point, so in this part of
  // the round it shrinks before it moves.
  EXPECT_LT(hand->transform().localScale().x, 1.2f);
}

}  // namespace scene
