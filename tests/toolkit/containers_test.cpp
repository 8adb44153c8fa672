// Data-asset handles and the small containers.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/random.h"
#include "toolkit/containers.h"
#include "toolkit/resource_asset.h"

namespace {

using namespace QuorTools;

// The asset tests write JSON into a folder of their own, which the DataFolder fixture makes the
// engine's data root, and read it back through ResourceAsset, LoadJson and Load. The remaining
// tests need no files and drive the containers directly. Where failure is part of the contract,
// the exception's type, and in places its exact text, is checked too.
struct Catalogue {
  std::vector<int> ids;
  int countGameTop = 10;
};
// The JSON library finds this by argument-dependent lookup, so it must stay in Catalogue's
// namespace. A missing key takes the fallback: {"ids":[3,1,2]} gives a countGameTop of 10.
void from_json(const nlohmann::json& j, Catalogue& c) {
  c.ids = j.value("ids", std::vector<int>{});
  c.countGameTop = j.value("countGameTop", 10);
}

class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    root = std::filesystem::path(::testing::TempDir()) / ("tranquo-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Data");
    engine::Assets::SetDataRoot(root.string());
  }
  void TearDown() override {
    engine::Assets::SetDataRoot("");
    std::filesystem::remove_all(root);
  }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next load. Writing the same name again replaces the old content.
    std::ofstream(root / "Data" / (name + ".json")) << text;
  }
  std::filesystem::path root;
};

TEST_F(DataFolder, ResourceAssetLoadsOnceAndKeepsChanges) {
  ResourceAsset<Catalogue> asset("Data/Catalogue");
  // A failed load must not be remembered, or the same handle could not succeed once the file
  // exists.
  EXPECT_EQ(asset.Value(), nullptr);  // not there yet
  Write("Catalogue", R"({"ids":[3,1,2]})");
  Catalogue* c = asset.Value();  // tried again
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->ids, (std::vector<int>{3, 1, 2}));
  c->countGameTop = 3;  // a change made at run time
  Write("Catalogue", R"({"ids":[9]})");
  // With the engine's cache emptied, only the handle itself can still supply the old object, with
  // ids 3, 1, 2 and the changed count.
  engine::Assets::ClearCache();
  EXPECT_EQ(asset.Value(), c);
  EXPECT_EQ(asset.Value()->countGameTop, 3);
}

TEST_F(DataFolder, DictionaryWithUnevenListsFailsToLoad) {
  Write("Table", R"({"keys":["a","b","c"],"values":[1,2]})");
  try {
    nlohmann::json j = *engine::Assets::LoadJson("Data/Table");
    // The file is valid JSON, so it is this conversion, not the parsing, that throws.
    j.get<SerializableDictionary<std::string, int>>();
    FAIL() << "read an uneven dictionary";
  } catch (const nlohmann::json::exception& e) {
    EXPECT_STREQ(e.what(), "Serialization Error: keys and values have different counts (3 vs 2).");
  }
  // Load reports the same failure as null instead of throwing. The extra parentheses keep the
  // macro from splitting at the template's comma.
  EXPECT_EQ((engine::Assets::Load<SerializableDictionary<std::string, int>>("Data/Table")), nullptr);
}

TEST(SerializableDictionaryTest, StoredAsTwoListsInOrder) {
  SerializableDictionary<std::string, int> d;
  d["zebra"] = 1;
  d["apple"] = 2;
  EXPECT_TRUE(d.Add("mango", 3));
  EXPECT_FALSE(d.Add("apple", 9));
  // Assigning to an existing key changes its value but not its place: zebra stays first, now with
  // 4. The refused Add above left apple at 2.
  d["zebra"] = 4;
  nlohmann::json j = d;
  EXPECT_EQ(j.dump(), R"({"keys":["zebra","apple","mango"],"values":[4,2,3]})");
  EXPECT_EQ(d.keys, (std::vector<std::string>{"zebra", "apple", "mango"}));

  auto back = nlohmann::json::parse(R"({"keys":["x","y","x"],"values":[1,2,3]})")
                  .get<SerializableDictionary<std::string, int>>();
  EXPECT_EQ(back.Count(), 2u);
  int x = 0;
  EXPECT_TRUE(back.TryGetValue("x", x));
  EXPECT_EQ(x, 3);  // the later equal key wins
  EXPECT_TRUE(back.Remove("y"));
  EXPECT_FALSE(back.ContainsKey("y"));
}

TEST(TListTest, NegativeIndexesCountFromTheEnd) {
  // With three items the valid indexes run from -3 to 2, and -1 means 3 - 1 = 2. The bad values
  // below include the first one past each end, -4 and 3.
  TList<std::string> list(std::vector<std::string>{"a", "b", "c"});
  EXPECT_EQ(list[-1], "c");
  EXPECT_EQ(list[-3], "a");
  EXPECT_EQ(list[1], "b");
  for (int bad : {-4, 3, 100}) {
    SCOPED_TRACE(bad);
    try {
      (void)list[bad];
      FAIL();
    } catch (const IndexOutOfRange& e) {
      EXPECT_STREQ(e.what(), "Index is out of range.");
      EXPECT_EQ(e.ParamName(), "index");
    }
  }
  list[-1] = "z";
  // The list is a, b, z here, so -3 is index 0 and "a" goes. Two items remain, which makes 2 the
  // first index out of range.
  list.RemoveAt(-3);
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"b", "z"}));
  EXPECT_THROW(list.RemoveAt(2), IndexOutOfRange);
  list.Add("q");
  EXPECT_EQ(list.Count(), 3);
  EXPECT_TRUE(list.Contains("q"));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(TListTest, RemovesEntriesWhoseObjectIsGone) {
  engine::Engine e;
  engine::GameObject* a = e.CreateObject("a");
  engine::GameObject* b = e.CreateObject("b");
  TList<engine::Weak<engine::GameObject>> list;
  list.Add(a);
  list.Add(nullptr);
  list.Add(b);
  // Drops the entry added as null; a and b are still alive and stay.
  list.RemoveNulls();
  EXPECT_EQ(list.Count(), 2);
  engine::Destroy(a);
  // A frame passes between Destroy and RemoveMissing, so the list is cleaned after the engine has
  // processed the removal.
  e.Tick(1.0f / 60.0f);
  list.RemoveMissing();
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0].get(), b);
}

TEST(DuoIntTest, DrawsBothEndsIncluded) {
  // A fixed seed makes the 200 draws repeatable, so the test cannot fail by chance on some runs
  // only.
  engine::Random::InitState(4);
  TrelTools::DuoInt fixed{2, 2};
  TrelTools::DuoInt range{1, 3};
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(fixed.Random(), 2);
    seen.insert(range.Random());
  }
  // Equality checks both directions: 1 and 3 must turn up, and a 0 or 4 would fail.
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
  auto read = nlohmann::json::parse(R"({"firstValue":4,"secondValue":6})").get<TrelTools::DuoInt>();
  EXPECT_EQ(read, (TrelTools::DuoInt{4, 6}));
}

TEST(SaveLoadHandlerTest, KeepsNothing) {
  SaveLoadHandler h;
  h.Save("k", 5);
  // Load falls back to 0 rather than the 5 just saved.
  EXPECT_EQ(h.Load<int>("k"), 0);
  EXPECT_FALSE(h.Exist("k"));
}

}  // namespace
