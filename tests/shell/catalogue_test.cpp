// The catalogue: reading the asset, the six shelf categories and their ordering rules, the hot
// list document (applied directly and fetched from a loopback server), the random locked picks,
// registration, and the two-player tutorial pages.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <set>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/http.h"
#include "tests/shell/world.h"
#include "toolkit/hv_debug.h"

namespace shell_test {
namespace {

using Tranquo::MiniGames;
using Tranquo::TypeGameCategory;
using Id = QuorTools::MiniGameId;

// Keeps the order and any repeats, so a comparison with this result checks the arrangement of a
// list as well as its members.
std::vector<Id> Ids(const MiniGames::List& list) {
  std::vector<Id> out;
  for (const auto& e : list) out.push_back(e->iD);
  return out;
}

// Order and repeats are lost here. That suits checks that fix which games a tab holds but not
// their order; where a lost or doubled entry matters, the size is checked as well, as in the All
// tab test.
std::set<Id> IdSet(const MiniGames::List& list) {
  auto v = Ids(list);
  return {v.begin(), v.end()};
}

// Every test starts from the small test catalogue of nine entries. Of the frame hooks only the
// facade is set here, and a test steers the All tab's sorting through its sortCategory field.
class CatalogueTest : public ShellTest {
 protected:
  // The catalogue has to be written before the first Instance() call here, which must find it. A
  // fatal failure in SetUp keeps the test body from running, so the tests may use M() without a
  // null check.
  void SetUp() override {
    ShellTest::SetUp();
    WriteTestCatalogue(data);
    ASSERT_NE(MiniGames::Instance(), nullptr);
    Tranquo::FrameHooks::SetFacade(&frame);
  }
  // The hooks are dropped first, so that the base tear-down no longer runs with this fixture's
  // fake in place.
  void TearDown() override {
    Tranquo::FrameHooks::ResetAll();
    ShellTest::TearDown();
  }
  // Asks for the instance on each call instead of keeping a reference, so it follows a change of
  // data. It must not be used once the data has no catalogue, because Instance() is null then.
  MiniGames& M() { return *MiniGames::Instance(); }
  // Writing the id list directly leaves tabs that were already built as they are, so the caches
  // must be cleared too. ApplyHotListDocument needs no such step.
  void SetHot(std::vector<Id> ids) {
    M().lstMiniGameHot = std::move(ids);
    M().ClearCategoryCaches();
  }

  TempData data;
  CallLog log;
  // Holds a reference to log, so log has to be declared before it: members are built in this order
  // and destroyed in reverse.
  FakeFrame frame{log};
};

TEST_F(CatalogueTest, ReadsTheAssetTolerantly) {
  EXPECT_EQ(M().listMiniGame.size(), 9u);
  auto rubik = MiniGames::GetMiniGameData(Id::Rubik);  // id and type given as numbers
  ASSERT_TRUE(rubik);
  EXPECT_EQ(rubik->type, Tranquo::MiniGameType::Puzzle);
  EXPECT_EQ(rubik->tag, Tranquo::MiniGameTag::None);   // missing: the default
  EXPECT_TRUE(MiniGames::GetMiniGameData(Id::Bento)->isUseMiniGameHomePopup);
  EXPECT_FALSE(MiniGames::GetMiniGameData(Id::Heart)->isUseMiniGameHomePopup);
  EXPECT_EQ(MiniGames::GetSceneMiniGame(Id::LampButton), "GameB");
  EXPECT_EQ(MiniGames::GetSceneMiniGame(Id::Suika), "");
  EXPECT_FALSE(MiniGames::GetMiniGameData(Id::Suika));
  EXPECT_EQ(M().url, "http://127.0.0.1:1/data/tranquo2.json");  // from config/hosts.json

  // A broken entry is skipped with an error; the others stay.
  TempData other;
  engine::LogCapture logs;
  // Three of the five entries are bad: an unknown id, an unknown tag and an unknown icon shape.
  // Bento and Drum lack a type and a tag and still load, so a missing field is tolerated while a
  // wrong value costs the whole entry.
  other.Write("Data/MiniGames.json", R"({"listMiniGame": [
      {"iD": "Bento", "sceneName": "A"}, {"iD": "NoSuchGame"}, {"iD": "Heart", "tag": "Shiny"},
      {"iD": "Piano", "icon": {"layers": [{"shape": "blob"}]}}, {"iD": "Drum", "sceneName": "D"}]})");
  other.Use();
  EXPECT_EQ(Ids(MiniGames::GetAllMiniGameData()), (std::vector<Id>{Id::Bento, Id::Drum}));
  EXPECT_EQ(logs.Count("Data/MiniGames: entry"), 3u);

  // No asset at all: lookups give nothing, nothing crashes.
  TempData empty;
  empty.Use();
  // From here on M() would dereference null; only the static functions can be asked, and they have
  // to cope with the missing instance themselves.
  EXPECT_EQ(MiniGames::Instance(), nullptr);
  EXPECT_TRUE(MiniGames::GetAllMiniGameData().empty());
  EXPECT_TRUE(MiniGames::GetCategoryMiniGameData(TypeGameCategory::All).empty());
  EXPECT_FALSE(MiniGames::GetRandomMiniGameDataWithTag());
}

TEST_F(CatalogueTest, FiltersOfThePlayerAndDimensionTabs) {
  // The player tabs split the catalogue without overlap: seven games here and two in the next tab
  // make the nine entries.
  EXPECT_EQ(IdSet(MiniGames::GetCategoryMiniGameData(TypeGameCategory::_1Player)),
            (std::set<Id>{Id::Bento, Id::Jigsaw, Id::LampButton, Id::FifteenPuzzle, Id::Heart, Id::Rubik,
                          Id::BubbleWrap}));
  EXPECT_EQ(IdSet(MiniGames::GetCategoryMiniGameData(TypeGameCategory::_2Player)),
            (std::set<Id>{Id::TicTacToe, Id::Hockey}));
  EXPECT_EQ(IdSet(MiniGames::GetCategoryMiniGameData(TypeGameCategory::_2DGames)),
            (std::set<Id>{Id::Heart, Id::TicTacToe, Id::Hockey, Id::BubbleWrap}));
  // The list handed out is the cache itself; a second request gives it unchanged.
  MiniGames::List& first = MiniGames::GetCategoryMiniGameData(TypeGameCategory::_1Player);
  const auto order = Ids(first);
  // Comparing addresses proves that no copy is made. A caller that keeps the reference therefore
  // sees the list change when the caches are cleared.
  EXPECT_EQ(&first, &M().listMiniGame1Player);
  EXPECT_EQ(Ids(MiniGames::GetCategoryMiniGameData(TypeGameCategory::_1Player)), order);
}

TEST_F(CatalogueTest, TopIsInCatalogueOrder) {
  // The hot list of the test catalogue is Hockey, BubbleWrap, Jigsaw, LampButton. It only selects
  // the games; their order here comes from the catalogue.
  EXPECT_EQ(Ids(MiniGames::GetCategoryMiniGameData(TypeGameCategory::Top)),
            (std::vector<Id>{Id::Jigsaw, Id::LampButton, Id::Hockey, Id::BubbleWrap}));
  // Whatever the document's order.
  ASSERT_TRUE(MiniGames::ApplyHotListDocument(R"([{"key": 11, "doc_count": 90}, {"key": 2, "doc_count": 80},
                                                  {"key": 999, "doc_count": 1}])"));
  // The document names 11 (BubbleWrap) before 2 (Jigsaw), yet Jigsaw comes first. Key 999 matches
  // no entry and adds nothing to the tab.
  EXPECT_EQ(Ids(MiniGames::GetCategoryMiniGameData(TypeGameCategory::Top)), (std::vector<Id>{Id::Jigsaw, Id::BubbleWrap}));
}

TEST_F(CatalogueTest, ThreeDimensionalTabPullsPriorityGamesForward) {
  // The two leading games must not depend on the random state, hence several seeds. Without
  // clearing the caches, the second and third rounds would only read the first round's list again.
  for (int seed : {1, 2, 3}) {
    engine::Random::InitState(static_cast<std::uint64_t>(seed));
    M().ClearCategoryCaches();
    auto ids = Ids(MiniGames::GetCategoryMiniGameData(TypeGameCategory::_3DGames));
    ASSERT_EQ(ids.size(), 5u);
    EXPECT_EQ(ids[0], Id::Rubik);
    EXPECT_EQ(ids[1], Id::Bento);
  }
  // A priority game that is not in the list leaves its position to whatever is there.
  M().lstMiniGamePriority = {Id::Heart, Id::Rubik};
  M().ClearCategoryCaches();
  auto ids = Ids(MiniGames::GetCategoryMiniGameData(TypeGameCategory::_3DGames));
  // Rubik has index 1 in the priority list and so lands at position 1. Heart, at index 0, is a 2D
  // game, and its absence must not move Rubik up to position 0.
  EXPECT_EQ(ids[1], Id::Rubik);
  // A priority index beyond the list's end puts the game last.
  M().lstMiniGamePriority = {Id::Hockey, Id::Heart, Id::TicTacToe, Id::Jigsaw, Id::Bento, Id::BubbleWrap, Id::Rubik};
  M().ClearCategoryCaches();
  ids = Ids(MiniGames::GetCategoryMiniGameData(TypeGameCategory::_3DGames));
  EXPECT_EQ(ids.size(), 5u);
  // Rubik's priority index is 6, but five games end at position 4. Bento, with index 4, claims
  // that last position too, and Rubik still has to end up behind it.
  EXPECT_EQ(ids.back(), Id::Rubik);
}

TEST_F(CatalogueTest, AllTabArrangement) {
  struct Case {
    const char* name;
    bool sorted;
    std::vector<Id> hot;
    // May be shorter than the catalogue: the shuffled case names only the five games whose places
    // are fixed.
    std::vector<Id> lead;  // the first games, in order
  };
  // The expected order is up to three hot games in hot list order, then the priority games Rubik
  // and Bento, then the rest. With four hot games, Hockey, BubbleWrap and Jigsaw lead, while the
  // fourth, LampButton, gets no place in front and comes after Bento, at its catalogue place among
  // the rest.
  const std::vector<Case> cases{
      {"sorted, four hot", true, {Id::Hockey, Id::BubbleWrap, Id::Jigsaw, Id::LampButton},
       {Id::Hockey, Id::BubbleWrap, Id::Jigsaw, Id::Rubik, Id::Bento, Id::LampButton, Id::FifteenPuzzle, Id::Heart,
        Id::TicTacToe}},
      {"shuffled, four hot", false, {Id::Hockey, Id::BubbleWrap, Id::Jigsaw, Id::LampButton},
       {Id::Hockey, Id::BubbleWrap, Id::Jigsaw, Id::Rubik, Id::Bento}},
      {"sorted, one hot", true, {Id::Heart},
       {Id::Heart, Id::Rubik, Id::Bento, Id::Jigsaw, Id::LampButton, Id::FifteenPuzzle, Id::TicTacToe, Id::Hockey,
        Id::BubbleWrap}},
      {"sorted, no hot", true, {},
       {Id::Rubik, Id::Bento, Id::Jigsaw, Id::LampButton, Id::FifteenPuzzle, Id::Heart, Id::TicTacToe, Id::Hockey,
        Id::BubbleWrap}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame.sortCategory = c.sorted;
    // Also clears the caches, without which the sort switch set just above would have no effect on
    // an All tab built for the previous case.
    SetHot(c.hot);
    // The same arrangement on the first request, from the cache, and when built again.
    for (int round = 0; round < 3; ++round) {
      // Round 0 builds the list, round 1 reads the cache and round 2 builds again.
      if (round == 2) M().ClearCategoryCaches();
      // Seeded in each round, so a rebuilt shuffle starts from the same random state as the first
      // one.
      engine::Random::InitState(5);
      auto ids = Ids(MiniGames::GetCategoryMiniGameData(TypeGameCategory::All));
      ASSERT_EQ(ids.size(), 9u);
      // Compares as many games as lead holds. The size assertion before it keeps the read inside
      // ids, since no lead is longer than nine.
      EXPECT_TRUE(std::equal(c.lead.begin(), c.lead.end(), ids.begin()));
      // Together with the size of nine this shows that moving games to the front neither loses nor
      // doubles an entry.
      EXPECT_EQ(std::set<Id>(ids.begin(), ids.end()), IdSet(M().listMiniGame));
    }
  }
  // Unknown categories give the catalogue itself.
  EXPECT_EQ(&MiniGames::GetCategoryMiniGameData(static_cast<TypeGameCategory>(9)), &M().listMiniGame);
}

TEST_F(CatalogueTest, HotListDocument) {
  // Fifteen records: the first ten, in the document's order, each logged.
  std::string doc = "[";
  // The position in this array sets the count: record i gets 100 - i. Key 24 at index 9 has count
  // 91 and is the last one taken; key 25 at index 10 is the first one left out.
  const int keys[] = {2, 3, 1, 4, 5, 17, 34, 20, 11, 24, 25, 26, 27, 28, 29};
  for (int i = 0; i < 15; ++i) {
    // The extra field is there to show that a record may carry fields the reader does not use.
    doc += (i ? "," : "") + std::string(R"({"key":)") + std::to_string(keys[i]) + R"(,"doc_count":)" +
           std::to_string(100 - i) + R"(,"extra":"x"})";
  }
  doc += "]";
  // A category handed out earlier is emptied by the new list.
  MiniGames::List& oneP = MiniGames::GetCategoryMiniGameData(TypeGameCategory::_1Player);
  // The list must hold something first, or finding it empty after the new document would prove
  // nothing.
  ASSERT_FALSE(oneP.empty());
  engine::LogCapture logs;
  ASSERT_TRUE(MiniGames::ApplyHotListDocument(doc));
  EXPECT_TRUE(oneP.empty());
  ASSERT_EQ(M().lstMiniGameHot.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(static_cast<int>(M().lstMiniGameHot[static_cast<std::size_t>(i)]), keys[i]);
  EXPECT_TRUE(logs.Contains("Key: 2, Document Count: 100"));
  EXPECT_TRUE(logs.Contains("Key: 24, Document Count: 91"));
  EXPECT_FALSE(logs.Contains("Key: 25,"));
  EXPECT_EQ(logs.Count("Key: "), 10u);

  // Bodies that are no such document change nothing, caches included.
  const auto hot = M().lstMiniGameHot;
  // This request fills the Top cache, so that the loop below has something to compare with.
  const auto top = Ids(MiniGames::GetCategoryMiniGameData(TypeGameCategory::Top));
  for (const char* bad : {"not json", "{}", R"({"records": []})", R"([{"key": "x"}])", "[1, 2]", R"([{"doc_count": 3}])",
                          R"([{"key": 2, "doc_count": "many"}])"}) {
    EXPECT_FALSE(MiniGames::ApplyHotListDocument(bad)) << bad;
    EXPECT_EQ(M().lstMiniGameHot, hot) << bad;
    // Reads the cache field directly. A request through GetCategoryMiniGameData would rebuild a
    // cleared cache and so hide that a bad document had cleared it.
    EXPECT_EQ(Ids(M().listMiniGameHOT), top) << bad;
  }
  // An empty list empties Top.
  ASSERT_TRUE(MiniGames::ApplyHotListDocument("[]"));
  // An empty array is a valid document and replaces the list, unlike the unusable bodies above,
  // which keep the old one.
  EXPECT_TRUE(M().lstMiniGameHot.empty());
  EXPECT_TRUE(MiniGames::GetCategoryMiniGameData(TypeGameCategory::Top).empty());
}

// The download against a loopback server: a good document, an HTTP error, no server.
TEST_F(CatalogueTest, HotListFetchedFromALoopbackServer) {
  httplib::Server server;
  server.Get("/data/tranquo2.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"([{"key":20,"doc_count":7},{"key":1,"doc_count":5}])", "application/json");
  });
  server.Get("/gone.json", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("no", "text/plain");
  });
  // The system picks a free port, so the test does not depend on a fixed one being unused. Binding
  // before the thread starts makes the number known for the addresses below.
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  // Until the join below, use EXPECT and not ASSERT: a failed ASSERT returns from the test, and
  // destroying a thread that is still joinable ends the program.
  std::thread serving([&] { server.listen_after_bind(); });
  const std::string base = "http://127.0.0.1:" + std::to_string(port);

  // Runs one download to its end in an engine of its own. Each frame advances engine time by a
  // sixtieth of a second but also sleeps 2 ms, because the server answers in real time. The
  // five-second limit turns a hanging download into a failed expectation.
  auto fetch = [&](const std::string& url) {
    engine::Engine e;
    M().url = url;
    engine::GameObject* host = e.CreateObject("Host");
    auto* c = host->AddComponent<engine::Component>();
    c->StartRoutine(MiniGames::DownloadFileTopHotMiniGame());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (e.runningRoutineCount() > 0 && std::chrono::steady_clock::now() < until) {
      e.Tick(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(e.runningRoutineCount(), 0u) << url;
  };

  engine::LogCapture logs;
  fetch(base + "/gone.json");
  EXPECT_TRUE(logs.Contains("Error: HTTP/1.1 404"));
  // The HTTP error leaves the hot list of the test catalogue in place, order included.
  EXPECT_EQ(M().lstMiniGameHot, (std::vector<Id>{Id::Hockey, Id::BubbleWrap, Id::Jigsaw, Id::LampButton}));

  fetch(base + "/data/tranquo2.json");
  EXPECT_TRUE(logs.Contains(R"(Received JSON: [{"key":20,"doc_count":7},{"key":1,"doc_count":5}])"));
  EXPECT_EQ(M().lstMiniGameHot, (std::vector<Id>{Id::Rubik, Id::Bento}));
  // The hot list keeps the document's order, Rubik before Bento, while Top turns it round into
  // catalogue order.
  EXPECT_EQ(Ids(MiniGames::GetCategoryMiniGameData(TypeGameCategory::Top)), (std::vector<Id>{Id::Bento, Id::Rubik}));

  // Offline by the player's choice: no request, no error, the list stays.
  logs.Clear();
  // The switch is static and outlives the engine made in fetch, so it is set back right after the
  // call. The address is the one that answers 404, so a request that did go out would show up as
  // an error in the log.
  engine::Http::SetOffline(true);
  fetch(base + "/gone.json");
  engine::Http::SetOffline(false);
  EXPECT_EQ(logs.CountAtLeast(engine::LogLevel::Warning), 0u);
  EXPECT_TRUE(logs.Contains("Hot games: offline"));
  EXPECT_EQ(M().lstMiniGameHot, (std::vector<Id>{Id::Rubik, Id::Bento}));

  server.stop();
  // The stop before it is what lets the listening call return; joining without it would wait
  // forever.
  serving.join();
  logs.Clear();
  fetch(base + "/data/tranquo2.json");  // nobody listens any more
  EXPECT_TRUE(logs.Contains("Error: "));
  EXPECT_EQ(M().lstMiniGameHot, (std::vector<Id>{Id::Rubik, Id::Bento}));
}

TEST_F(CatalogueTest, RandomLockedPicks) {
  // Calls pick the given number of times and collects the ids, leaving out draws that gave no
  // entry.
  auto draw = [](auto pick, int times) {
    std::multiset<Id> seen;
    for (int i = 0; i < times; ++i) {
      if (auto e = pick()) seen.insert(e->iD);
    }
    return seen;
  };
  auto sameType = [] { return MiniGames::GetRandomMiniGameDataWithSameType(Id::Jigsaw); };
  auto tagged = [] { return MiniGames::GetRandomMiniGameDataWithTag(); };

  auto keys = [](const std::multiset<Id>& m) { return std::set<Id>(m.begin(), m.end()); };
  // Jigsaw, the game asked about, is itself a candidate. With three candidates picked evenly, the
  // chance that 60 draws miss one of them is below one in a billion.
  EXPECT_EQ(keys(draw(sameType, 60)), (std::set<Id>{Id::Jigsaw, Id::FifteenPuzzle, Id::Rubik}));
  EXPECT_EQ(keys(draw(tagged, 60)), (std::set<Id>{Id::Jigsaw, Id::FifteenPuzzle, Id::Hockey}));

  QuorTools::StaticVariables::UnlockPremiumMiniGame(Id::FifteenPuzzle);
  QuorTools::StaticVariables::UnlockPremiumMiniGame(Id::Hockey);
  // Unlocking FifteenPuzzle takes it out of both draws; Hockey was only in the tagged one, which
  // is not limited to a type.
  EXPECT_EQ(keys(draw(sameType, 60)), (std::set<Id>{Id::Jigsaw, Id::Rubik}));
  EXPECT_EQ(keys(draw(tagged, 60)), (std::set<Id>{Id::Jigsaw}));
  // The last pick ignores unlocks.
  std::set<Id> any;
  for (int i = 0; i < 60; ++i) any.insert(MiniGames::GetRandomSameTypeLockedMinigame(Id::Jigsaw));
  EXPECT_EQ(any, (std::set<Id>{Id::Jigsaw, Id::FifteenPuzzle, Id::Rubik}));

  // Nothing to offer: none.
  EXPECT_FALSE(MiniGames::GetRandomMiniGameDataWithSameType(Id::Bento));  // only free games of its type
  EXPECT_FALSE(MiniGames::GetRandomMiniGameDataWithSameType(Id::Suika));  // no entry
  // This function returns an id, so its empty result is None and not a null entry.
  EXPECT_EQ(MiniGames::GetRandomSameTypeLockedMinigame(Id::Bento), Id::None);
  // Jigsaw was the last locked game left in the tagged draw, so this unlock empties it.
  QuorTools::StaticVariables::UnlockPremiumMiniGame(Id::Jigsaw);
  EXPECT_FALSE(MiniGames::GetRandomMiniGameDataWithTag());

  // Seeded: the same seed gives the same picks.
  auto sequence = [&] {
    engine::Random::InitState(11);
    std::vector<Id> out;
    // Rubik has not been unlocked, so every pick finds an entry and can be dereferenced.
    for (int i = 0; i < 8; ++i) out.push_back(sameType()->iD);
    return out;
  };
  EXPECT_EQ(sequence(), sequence());
}

TEST_F(CatalogueTest, MovesAndRegistration) {
  // A copy, so the moves below leave the catalogue's own order alone.
  MiniGames::List list = M().listMiniGame;
  MiniGames::MoveIdMiniGameInList(0, list, Id::BubbleWrap);
  EXPECT_EQ(list.front()->iD, Id::BubbleWrap);
  // An index past the end, here 50 in a list of nine, means the last place.
  MiniGames::MoveIdMiniGameInList(50, list, Id::BubbleWrap);
  EXPECT_EQ(list.back()->iD, Id::BubbleWrap);
  const auto before = Ids(list);
  MiniGames::MoveIdMiniGameInList(0, list, Id::Suika);  // not there: nothing
  EXPECT_EQ(Ids(list), before);

  Hv::Utilities::HvDebug::Show();
  engine::LogCapture logs;
  auto suika = std::make_shared<Tranquo::MiniGameData>();
  suika->iD = Id::Suika;
  // Index -1 appends the entry.
  MiniGames::AddMiniGameToList(suika, -1);
  EXPECT_EQ(M().listMiniGame.back(), suika);
  MiniGames::AddMiniGameToList(suika, 0);  // already held: stays where it is
  EXPECT_EQ(M().listMiniGame.back(), suika);
  auto drum = std::make_shared<Tranquo::MiniGameData>();
  drum->iD = Id::Drum;
  drum->AddToList(1);
  EXPECT_EQ(M().listMiniGame[1]->iD, Id::Drum);
  EXPECT_TRUE(logs.Contains("<color=green>[DA]</color> Added successfully Suika to MiniGames list with index -1"));
  // Three calls give three messages: the second one for Suika is reported too, although it left
  // the list unchanged.
  EXPECT_EQ(logs.Count("Added successfully"), 3u);
  Hv::Utilities::HvDebug::Hide();
}

TEST_F(CatalogueTest, ShippedTutorialPages) {
  engine::Assets::SetDataRoot(RepoData());
  // Has to come after the change of data root, so that the pages are read from the shipped data.
  Tranquo::TutorialMiniGameData::Reload();
  auto* data = Tranquo::TutorialMiniGameData::Instance();
  ASSERT_NE(data, nullptr);
  for (Id id : {Id::Hockey, Id::BoneWar, Id::Sumo, Id::PullTheRope, Id::MathQuiz, Id::RockPaperScissors,
                Id::TaxiRace, Id::PenaltyKick}) {
    const Tranquo::TutorialMiniGameInfor* info = Tranquo::TutorialMiniGameData::GetTutorialMiniGameData(id);
    ASSERT_NE(info, nullptr) << QuorTools::EnumName(id);
    ASSERT_FALSE(info->tutorialInforList.empty());
    for (const auto& page : info->tutorialInforList) {
      EXPECT_FALSE(page.texts.empty());
      EXPECT_FALSE(page.image.empty());
    }
  }
  // A game without tutorial pages gives null, so callers have to check before they use the result.
  EXPECT_EQ(Tranquo::TutorialMiniGameData::GetTutorialMiniGameData(Id::Bento), nullptr);
}

}  // namespace
}  // namespace shell_test
