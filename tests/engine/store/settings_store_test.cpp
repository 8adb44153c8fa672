#include "engine/store/settings_store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::SettingsStore;

namespace {

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tranquo-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "settings.db").string();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::vector<fs::path> DamagedFiles() const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      std::string name = entry.path().filename().string();
      if (name.find(".damaged-") != std::string::npos &&
          name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) {
        out.push_back(entry.path());
      }
    }
    return out;
  }

  fs::path dir_;
  std::string path_;
};

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

TEST_F(StoreTest, KeyHoldsOneTypedValueAndOtherTypesReadAsDefault) {
  SettingsStore store;
  ASSERT_TRUE(store.Open(path_));
  store.SetString("s", "12");
  store.SetInt("i", 12);
  store.SetFloat("f", 12.0f);

  EXPECT_EQ(store.GetString("s"), "12");
  EXPECT_EQ(store.GetInt("s", -1), -1);
  EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);
  EXPECT_EQ(store.GetInt("i"), 12);
  EXPECT_EQ(store.GetString("i", "d"), "d");
  EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(store.GetFloat("f"), 12.0f);
  EXPECT_EQ(store.GetInt("f", -1), -1);
  EXPECT_EQ(store.GetString("f", "d"), "d");
  EXPECT_EQ(store.GetInt("missing", 5), 5);
  EXPECT_EQ(store.GetString("missing", "x"), "x");

  // Setting another type replaces the value and its type.
  store.SetInt("s", 3);
  EXPECT_EQ(store.GetInt("s"), 3);
  EXPECT_EQ(store.GetString("s", "d"), "d");
}

TEST_F(StoreTest, ValuesRoundTripExactlyAndSurviveReopen) {
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"empty", ""},
      {"unicode", "h\xC3\xA9llo \xE2\x98\x83 \xF0\x9F\x98\x80"},
      {"nul", std::string("a\0b", 3)},
      {"sql", "'; DROP TABLE settings; --"},
      {"quotes \"'` key", "{\"a\":[1,2]}\n\t\\"},
      {"", "empty key"},
      {"big", std::string(200000, 'z')},
  };
  const std::vector<int> ints = {0, -1, 1, INT_MAX, INT_MIN};
  const std::vector<float> floats = {0.1f, -0.0f, 3.4028235e38f, 1.4e-45f, -2.5f,
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity()};
  auto check = [&](SettingsStore& store) {
    for (const auto& [key, value] : strings) EXPECT_EQ(store.GetString(key, "?"), value) << key;
    for (std::size_t n = 0; n < ints.size(); ++n) {
      EXPECT_EQ(store.GetInt("i" + std::to_string(n), 77), ints[n]);
    }
    for (std::size_t n = 0; n < floats.size(); ++n) {
      float got = store.GetFloat("f" + std::to_string(n), 77.0f);
      EXPECT_EQ(got, floats[n]) << n;
      EXPECT_EQ(std::signbit(got), std::signbit(floats[n])) << n;
    }
    EXPECT_TRUE(std::isnan(store.GetFloat("nan", 1.0f)));
  };

  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(path_));
    for (const auto& [key, value] : strings) store.SetString(key, value);
    for (std::size_t n = 0; n < ints.size(); ++n) store.SetInt("i" + std::to_string(n), ints[n]);
    for (std::size_t n = 0; n < floats.size(); ++n) {
      store.SetFloat("f" + std::to_string(n), floats[n]);
    }
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    check(store);
  }
  SettingsStore reopened;
  ASSERT_TRUE(reopened.Open(path_));
  EXPECT_EQ(reopened.path(), path_);
  check(reopened);

  // The file is in WAL mode (the mode is kept in the file itself).
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST_F(StoreTest, HasKeyDeleteKeyAndDeleteAll) {
  SettingsStore store;
  ASSERT_TRUE(store.Open(path_));
  store.SetInt("a", 1);
  store.SetString("b", "");
  store.SetFloat("c", 0.0f);
  EXPECT_TRUE(store.HasKey("a"));
  EXPECT_TRUE(store.HasKey("b"));  // an empty string is still a value
  EXPECT_FALSE(store.HasKey("A"));

  store.DeleteKey("a");
  store.DeleteKey("not there");
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("a", 9), 9);
  EXPECT_TRUE(store.HasKey("c"));

  store.DeleteAll();
  store.Save();
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_FALSE(store.HasKey("c"));
  store.SetInt("a", 2);  // still usable after DeleteAll
  store.Close();

  SettingsStore reopened;
  ASSERT_TRUE(reopened.Open(path_));
  EXPECT_EQ(reopened.GetInt("a"), 2);
  EXPECT_FALSE(reopened.HasKey("b"));
}

// A file that cannot be used is kept under another name and a fresh store takes its place.
TEST_F(StoreTest, DamagedFileIsMovedAsideAndFreshStoreWorks) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> damage;
  };
  const std::vector<Case> cases = {
      {"not a database",
       [](const std::string& path) {
         WriteBytes(path, "this is a text file, not a database\n");
         WriteBytes(path + "-wal", "stale side file");
       }},
      {"scribbled pages",
       [](const std::string& path) {
         {
           SettingsStore store;
           ASSERT_TRUE(store.Open(path));
           for (int i = 0; i < 400; ++i) store.SetString("k" + std::to_string(i), "value value");
         }
         std::string bytes = ReadBytes(path);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         for (std::size_t i = 4096 + 8; i < bytes.size(); i += 7) bytes[i] = '\x5A';
         WriteBytes(path, bytes);
       }},
      {"foreign schema",
       [](const std::string& path) {
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE settings (key TEXT, value TEXT)", nullptr,
                                nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_close(db);
       }},
      {"a folder in the way", [](const std::string& path) { fs::create_directory(path); }},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.damage(path_);
    if (HasFailure()) return;
    const bool folder = fs::is_directory(path_);
    const std::string original = folder ? "" : ReadBytes(path_);

    LogCapture log;
    SettingsStore store;
    EXPECT_TRUE(store.Open(path_));
    EXPECT_EQ(store.path(), path_);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("moved aside"));

    std::vector<fs::path> damaged = DamagedFiles();
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_TRUE(log.Contains(damaged[0].string()));
    if (!folder) {
      EXPECT_TRUE(ReadBytes(damaged[0]) == original) << "the moved file was changed";
    }
    if (std::string(c.name) == "not a database") {
      EXPECT_EQ(ReadBytes(damaged[0].string() + "-wal"), "stale side file");
    }

    store.SetInt("fresh", 1);
    store.Close();
    SettingsStore reopened;
    log.Clear();
    EXPECT_TRUE(reopened.Open(path_));
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0u);
    EXPECT_EQ(DamagedFiles().size(), 1u);
  }
}

TEST_F(StoreTest, EmptyFileIsAFreshStoreNotDamage) {
  WriteBytes(path_, "");
  LogCapture log;
  SettingsStore store;
  EXPECT_TRUE(store.Open(path_));
  store.SetString("a", "b");
  EXPECT_EQ(store.GetString("a"), "b");
  EXPECT_TRUE(DamagedFiles().empty());
  EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0u);
}

TEST_F(StoreTest, UnusableLocationFallsBackToMemory) {
  WriteBytes(dir_ / "plain-file", "x");
  const std::string path = (dir_ / "plain-file" / "settings.db").string();
  LogCapture log;
  SettingsStore store;
  EXPECT_FALSE(store.Open(path));
  EXPECT_EQ(store.path(), "");
  EXPECT_TRUE(log.Contains("memory"));
  store.SetInt("a", 4);
  EXPECT_EQ(store.GetInt("a"), 4);
}

TEST_F(StoreTest, InstanceUsedBeforeOpenKeepsValuesInMemoryAndWarnsOnce) {
  LogCapture log;
  SettingsStore& store = SettingsStore::Instance();
  EXPECT_EQ(&store, &SettingsStore::Instance());
  store.SetInt("early", 1);
  store.SetString("early2", "x");
  EXPECT_EQ(store.GetInt("early"), 1);
  EXPECT_EQ(store.GetString("early2"), "x");
  EXPECT_EQ(log.Count("before Open"), 1u);
  EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 1u);

  ASSERT_TRUE(store.Open(path_));
  EXPECT_EQ(store.path(), path_);
  EXPECT_FALSE(store.HasKey("early"));
  store.SetInt("late", 2);
  store.Close();
  SettingsStore reopened;
  ASSERT_TRUE(reopened.Open(path_));
  EXPECT_EQ(reopened.GetInt("late"), 2);
}

// Child side of the kill test: write key_i = i and "last" = i, and report i on the pipe only
// after both sets have returned.
[[noreturn]] void WriteUntilKilled(const std::string& path, int first, int fd) {
  engine::Log::SetConsoleEnabled(false);
  SettingsStore store;
  if (!store.Open(path)) _exit(3);
  for (int i = first;; ++i) {
    store.SetInt("key_" + std::to_string(i), i);
    store.SetString("last", std::to_string(i));
    if (write(fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
  }
}

// Reads acknowledged indices from fd until the deadline (or the end of the stream).
void ReadAcks(int fd, std::vector<int>& acks, std::chrono::steady_clock::time_point deadline,
              bool stopAfterFirst) {
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return;
    int buf[256];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return;
    // Writes of one int are atomic on a pipe, so reads come in whole ints.
    acks.insert(acks.end(), buf, buf + n / static_cast<ssize_t>(sizeof(int)));
    if (stopAfterFirst) return;
  }
}

TEST_F(StoreTest, KillAtRandomMomentLosesNoAcknowledgedValue) {
  std::mt19937 rng(20240517);
  std::uniform_int_distribution<int> runMs(5, 250);
  std::vector<int> acknowledged;
  int next = 0;

  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteUntilKilled(path_, next, fds[1]);
    }
    close(fds[1]);

    std::vector<int> acks;
    // Wait for the child to be writing, then let it run for a random while.
    auto start = std::chrono::steady_clock::now();
    ReadAcks(fds[0], acks, start + std::chrono::seconds(5), true);
    ASSERT_FALSE(acks.empty()) << "the writer never started";
    auto runFor = std::chrono::milliseconds(runMs(rng));
    ReadAcks(fds[0], acks, std::chrono::steady_clock::now() + runFor, false);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited with status " << status;
    // Whatever reached the pipe before the kill was acknowledged too.
    ReadAcks(fds[0], acks, std::chrono::steady_clock::now() + std::chrono::seconds(2), false);
    close(fds[0]);

    for (std::size_t n = 0; n < acks.size(); ++n) ASSERT_EQ(acks[n], next + static_cast<int>(n));
    acknowledged.insert(acknowledged.end(), acks.begin(), acks.end());
    next = acknowledged.back() + 1;

    LogCapture log;
    SettingsStore store;
    ASSERT_TRUE(store.Open(path_));
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0u);
    int missing = 0;
    for (int i : acknowledged) {
      if (store.GetInt("key_" + std::to_string(i), -1) != i) ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << acknowledged.size() << " acknowledged values";
    // The last value is the last acknowledged one, or one more if the kill came between the
    // set returning and the report on the pipe.
    int last = std::atoi(store.GetString("last", "-1").c_str());
    EXPECT_GE(last, acknowledged.back());
    EXPECT_LE(last, acknowledged.back() + 1);
    next = last + 1;
  }
  EXPECT_TRUE(DamagedFiles().empty());
  RecordProperty("acknowledged", static_cast<int>(acknowledged.size()));
  std::cout << "acknowledged values across kills: " << acknowledged.size() << "\n";
}

}  // namespace
