/*
 * Tests the settings store against real SQLite files, each test in a temporary folder of its own.
 * The first tests cover typed values, reopening, and files or places that cannot be used. One test
 * then kills a writing child process again and again and checks that each value reported through a
 * pipe is still on disk. The last part registers a SQLite file system whose faults are switched
 * through one global object, and follows what the store keeps in memory and writes back once the
 * fault is over. Tests that use it must reset that object, since the file system stays the default
 * for the whole process.
 */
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

// Gives each test an empty folder and a database path inside it; the file itself does not exist
// yet. Tests that run a table of cases call TearDown and SetUp themselves to get a new folder for
// each case.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tranquo-store-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, so it needs a writable buffer,
    // and pattern holds the real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "settings.db").string();
  }
  void TearDown() override {
    std::error_code ec;
    // The overload with an error code does not throw, so a file that cannot be removed does not
    // turn a passed test into a failed one.
    fs::remove_all(dir_, ec);
  }

  // Finds the databases that were moved aside by their names. The -wal and -shm files that move
  // with one are left out, so each moved database counts once.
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

// Returns the raw bytes of a file; a file that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Replaces the whole content or creates the file. The stream is closed on return, so the store
// sees all the bytes.
void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

TEST_F(StoreTest, KeyHoldsOneTypedValueAndOtherTypesReadAsDefault) {
  SettingsStore store;
  ASSERT_TRUE(store.Open(path_));
  // All three values stand for twelve, so a read that converted between types would return 12
  // instead of the default.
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
  // Each string aims at one way of losing data: an embedded null, which needs the constructor with
  // a length, quotes and SQL in keys and values, an empty key, and a value far larger than one
  // database page.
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
  // The list holds the ends of the float range: the largest finite value, the smallest denormal,
  // negative zero and both infinities.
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
      // Negative zero compares equal to zero, so only the sign bit shows whether it came back
      // unchanged.
      EXPECT_EQ(std::signbit(got), std::signbit(floats[n])) << n;
    }
    // NaN is not equal to itself, so it cannot go into the list above. SQLite also turns a bound
    // NaN into NULL, which makes it a case of its own.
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
    // The same check runs on the writing store and again after a reopen, so an error in reading
    // can be told from one in saving. The block closes the first store in between.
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
  // Keys are case-sensitive: "a" exists and "A" does not.
  EXPECT_FALSE(store.HasKey("A"));

  store.DeleteKey("a");
  // Deleting a key that is not there does nothing; the checks below find the other values still
  // present.
  store.DeleteKey("not there");
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("a", 9), 9);
  EXPECT_TRUE(store.HasKey("c"));

  store.DeleteAll();
  store.Save();
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_FALSE(store.HasKey("c"));
  store.SetInt("a", 2);  // still usable after DeleteAll
  // Close before the second store opens the same path, so that what it reads comes from the file.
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
    // Prepares the file at the path before the store under test opens it.
    std::function<void(const std::string& path)> damage;
  };
  const std::vector<Case> cases = {
      {"not a database",
       [](const std::string& path) {
         WriteBytes(path, "this is a text file, not a database\n");
         // A leftover write-ahead file has to move together with its database. Left in place, it
         // would lie next to the fresh database under the name SQLite looks for.
         WriteBytes(path + "-wal", "stale side file");
       }},
      {"scribbled pages",
       [](const std::string& path) {
         {
           SettingsStore store;
           ASSERT_TRUE(store.Open(path));
           // 400 rows fill several pages; the size check below makes sure that there is something
           // to scribble over.
           for (int i = 0; i < 400; ++i) store.SetString("k" + std::to_string(i), "value value");
         }
         std::string bytes = ReadBytes(path);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // The first 4096 bytes stay as they are, so the file still begins as a SQLite database
         // and the trouble shows only when later pages are read. After that every seventh byte is
         // overwritten.
         for (std::size_t i = 4096 + 8; i < bytes.size(); i += 7) bytes[i] = '\x5A';
         WriteBytes(path, bytes);
       }},
      {"foreign schema",
       [](const std::string& path) {
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
         // This file is a sound database, but its settings table has only these two text columns,
         // so the store cannot use it and has to treat it like a damaged one.
         ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE settings (key TEXT, value TEXT)", nullptr,
                                nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_close(db);
       }},
      {"a folder in the way", [](const std::string& path) { fs::create_directory(path); }},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case keeps the count of moved files at one.
    TearDown();
    SetUp();
    c.damage(path_);
    // An ASSERT inside the lambda returns only from the lambda, so the test has to stop here by
    // itself.
    if (HasFailure()) return;
    const bool folder = fs::is_directory(path_);
    // Read before Open, which replaces what lies at the path. A folder has no bytes to compare.
    const std::string original = folder ? "" : ReadBytes(path_);

    // Starts after the damage was done, so messages from the store that built the file are not
    // counted.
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
      // The comparison sits inside EXPECT_TRUE, so a mismatch does not print whole binary files.
      EXPECT_TRUE(ReadBytes(damaged[0]) == original) << "the moved file was changed";
    }
    if (std::string(c.name) == "not a database") {
      EXPECT_EQ(ReadBytes(damaged[0].string() + "-wal"), "stale side file");
    }

    store.SetInt("fresh", 1);
    store.Close();
    SettingsStore reopened;
    log.Clear();
    // The second start must be an ordinary one: the fresh file opens without a warning and nothing
    // more is moved aside.
    EXPECT_TRUE(reopened.Open(path_));
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0u);
    EXPECT_EQ(DamagedFiles().size(), 1u);
  }
}

TEST_F(StoreTest, EmptyFileIsAFreshStoreNotDamage) {
  // SQLite takes a file of zero length for a new, empty database, so it must raise no warning and
  // must not be moved.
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
  // The parent of this path is a regular file, so the database cannot be created there whatever
  // rights the process has.
  const std::string path = (dir_ / "plain-file" / "settings.db").string();
  LogCapture log;
  SettingsStore store;
  // False means only that no file is in use: the path is empty, but the store still takes and
  // returns values.
  EXPECT_FALSE(store.Open(path));
  EXPECT_EQ(store.path(), "");
  EXPECT_TRUE(log.Contains("memory"));
  store.SetInt("a", 4);
  EXPECT_EQ(store.GetInt("a"), 4);
}

TEST_F(StoreTest, InstanceUsedBeforeOpenKeepsValuesInMemoryAndWarnsOnce) {
  LogCapture log;
  // The instance is shared by the whole process. The warning count holds only while no earlier
  // test in the same process has used it before opening it.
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
  // Values set before Open are dropped, not carried over into the file.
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
  // The child shares the parent's console, so its log is switched off to keep it out of the test
  // output.
  engine::Log::SetConsoleEnabled(false);
  SettingsStore store;
  // _exit ends the child without running the exit handlers it inherited from the test program. The
  // codes 3 and 4 show up in the parent's message about the exit status.
  if (!store.Open(path)) _exit(3);
  for (int i = first;; ++i) {
    store.SetInt("key_" + std::to_string(i), i);
    store.SetString("last", std::to_string(i));
    // The report must stay after both sets: an index on the pipe is the promise that its values
    // are stored. A short or failed write ends the child.
    if (write(fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
  }
}

// Reads acknowledged indices from fd until the deadline (or the end of the stream).
void ReadAcks(int fd, std::vector<int>& acks, std::chrono::steady_clock::time_point deadline,
              bool stopAfterFirst) {
  // Each pass waits only for the time that is left. The loop ends at the deadline, on a poll or
  // read error, at the end of the stream or, if asked, after the first successful read.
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
  // The fixed seed repeats the same run times, but where the kill lands in the writer's work still
  // depends on scheduling.
  std::mt19937 rng(20240517);
  std::uniform_int_distribution<int> runMs(5, 250);
  // Collects the indices of all rounds. The rounds share one database file, so each kill is also
  // checked against the values of earlier rounds.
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
      // Does not return, so the child never goes on into the parent's part of the test.
      WriteUntilKilled(path_, next, fds[1]);
    }
    // The parent's copy of the write end must go. While it stayed open the pipe would never report
    // its end, and the last read would run into its time limit.
    close(fds[1]);

    std::vector<int> acks;
    // Wait for the child to be writing, then let it run for a random while.
    auto start = std::chrono::steady_clock::now();
    // Waiting for the first report keeps the child's start-up out of the random run time; five
    // seconds is the limit for a child that never gets going.
    ReadAcks(fds[0], acks, start + std::chrono::seconds(5), true);
    ASSERT_FALSE(acks.empty()) << "the writer never started";
    auto runFor = std::chrono::milliseconds(runMs(rng));
    // Reading all the while also keeps the pipe from filling up, which would block the writer.
    ReadAcks(fds[0], acks, std::chrono::steady_clock::now() + runFor, false);
    // SIGKILL cannot be caught, so the child has no chance to close the database or flush
    // anything.
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // False when the child had already left by itself through _exit, so the kill did not interrupt
    // it.
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited with status " << status;
    // Whatever reached the pipe before the kill was acknowledged too.
    ReadAcks(fds[0], acks, std::chrono::steady_clock::now() + std::chrono::seconds(2), false);
    close(fds[0]);

    // The reports must run without a gap from this round's first index; a missing or torn one
    // would make the checks below meaningless.
    for (std::size_t n = 0; n < acks.size(); ++n) ASSERT_EQ(acks[n], next + static_cast<int>(n));
    acknowledged.insert(acknowledged.end(), acks.begin(), acks.end());
    next = acknowledged.back() + 1;

    LogCapture log;
    SettingsStore store;
    ASSERT_TRUE(store.Open(path_));
    // Opening after a kill must count as normal: SQLite recovers from its write-ahead file, and
    // the store has nothing to warn about.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0u);
    int missing = 0;
    for (int i : acknowledged) {
      if (store.GetInt("key_" + std::to_string(i), -1) != i) ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << acknowledged.size() << " acknowledged values";
    // The last value is the last acknowledged one, or one more if the kill came between the
    // set returning and the report on the pipe.
    int last = std::atoi(store.GetString("last", "-1").c_str());
    // If 41 was the last report, "last" may be 41, or 42 when the kill came after the set but
    // before the write to the pipe.
    EXPECT_GE(last, acknowledged.back());
    EXPECT_LE(last, acknowledged.back() + 1);
    // The next round starts after the last stored value, so an index that was stored but not
    // reported is not written twice.
    next = last + 1;
  }
  EXPECT_TRUE(DamagedFiles().empty());
  RecordProperty("acknowledged", static_cast<int>(acknowledged.size()));
  std::cout << "acknowledged values across kills: " << acknowledged.size() << "\n";
}

// ---------------------------------------------------------------- faults from outside

// A file system that fails on request: installed as SQLite's default, it passes everything to
// the real one unless a fault is switched on. Root passes chmod, so permissions are simulated
// here rather than with file modes.
struct Faults {
  bool full = false;      // writes fail: the disk is full
  bool readOnly = false;  // the database file opens read-only, as a write-protected file does
  int openError = 0;      // opening the database file fails with this code (permission: CANTOPEN)
  bool readError = false; // reading the database file fails: an I/O error
};
// Shared by all files opened through the fault file system. full and readError are looked at on
// each call and so act on open files too, while readOnly and openError count only when a file is
// opened.
Faults faults;

// SQLite knows only a pointer to the first member, so base has to stay first for the casts to
// hold. The real file object lies in the same block, directly behind this one. mainDb sets the
// database apart from its side files.
struct FaultFile {
  sqlite3_file base;
  sqlite3_file* real;
  bool mainDb;
};

sqlite3_vfs* RealVfs() {
  // Looked up once and kept. The first call must come before the fault file system becomes the
  // default; after that the lookup would return the wrapper, which would then call itself.
  static sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
  return real;
}

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }

int FaultClose(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int FaultRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
  // Only the database file fails; its write-ahead file can still be read.
  if (faults.readError && reinterpret_cast<FaultFile*>(f)->mainDb) return SQLITE_IOERR_READ;
  return Real(f)->pMethods->xRead(Real(f), buf, n, at);
}
int FaultWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
  // Unlike the read fault this hits every file, the write-ahead file included, because a full disk
  // does not tell them apart.
  if (faults.full) return SQLITE_FULL;
  return Real(f)->pMethods->xWrite(Real(f), buf, n, at);
}
int FaultTruncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int FaultSync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FaultFileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int FaultLock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int FaultUnlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int FaultCheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FaultFileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int FaultSectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int FaultDeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
// WAL mode keeps its index in shared memory, so the four shm calls have to be passed on for the
// store to use that mode here.
int FaultShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int FaultShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void FaultShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int FaultShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int FaultFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), at, n, out);
}
int FaultUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), at, p); }

// The entries go by position and must follow the member order of sqlite3_io_methods. Version 3
// tells SQLite that the shm calls and the fetch pair at the end are present.
const sqlite3_io_methods kFaultMethods = {
    3,           FaultClose,      FaultRead,          FaultWrite,        FaultTruncate,
    FaultSync,   FaultFileSize,   FaultLock,          FaultUnlock,       FaultCheckReservedLock,
    FaultFileControl, FaultSectorSize, FaultDeviceCharacteristics, FaultShmMap, FaultShmLock,
    FaultShmBarrier,  FaultShmUnmap,   FaultFetch,         FaultUnfetch,
};

// Opens the real file behind the wrapper and applies the two faults that belong to opening. Both
// touch only the main database, so journals and temporary files open as usual.
int FaultOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* f = reinterpret_cast<FaultFile*>(file);
  // SQLite calls xClose after a failed open if the methods are set, so null here marks a file with
  // nothing to close. The methods are filled in only after the real open has succeeded.
  f->base.pMethods = nullptr;
  // The memory behind f is there because szOsFile asks SQLite for the size of both objects.
  f->real = reinterpret_cast<sqlite3_file*>(f + 1);
  f->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
  if (f->mainDb && faults.openError) return faults.openError;
  if (f->mainDb && faults.readOnly) {
    // Read-write and create must go before read-only is set, since the open modes exclude each
    // other. The real open then reports through outFlags that the file is read-only.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  int rc = RealVfs()->xOpen(RealVfs(), name, f->real, flags, outFlags);
  if (rc == SQLITE_OK && f->real->pMethods) f->base.pMethods = &kFaultMethods;
  return rc;
}

// This and the calls below pass the real file system as the first argument, not the wrapper they
// were called with, because it may rely on its own data there.
int FaultDelete(sqlite3_vfs*, const char* name, int syncDir) { return RealVfs()->xDelete(RealVfs(), name, syncDir); }
int FaultAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
  return RealVfs()->xAccess(RealVfs(), name, flags, out);
}
int FaultFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return RealVfs()->xFullPathname(RealVfs(), name, n, out);
}
void* FaultDlOpen(sqlite3_vfs*, const char* name) { return RealVfs()->xDlOpen(RealVfs(), name); }
void FaultDlError(sqlite3_vfs*, int n, char* out) { RealVfs()->xDlError(RealVfs(), n, out); }
void (*FaultDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return RealVfs()->xDlSym(RealVfs(), h, sym); }
void FaultDlClose(sqlite3_vfs*, void* h) { RealVfs()->xDlClose(RealVfs(), h); }
int FaultRandomness(sqlite3_vfs*, int n, char* out) { return RealVfs()->xRandomness(RealVfs(), n, out); }
int FaultSleep(sqlite3_vfs*, int us) { return RealVfs()->xSleep(RealVfs(), us); }
int FaultCurrentTime(sqlite3_vfs*, double* out) { return RealVfs()->xCurrentTime(RealVfs(), out); }
int FaultGetLastError(sqlite3_vfs*, int n, char* out) { return RealVfs()->xGetLastError(RealVfs(), n, out); }
int FaultCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return RealVfs()->xCurrentTimeInt64(RealVfs(), out);
}

sqlite3_vfs MakeFaultVfs() {
  sqlite3_vfs v{};
  // Version 2 goes as far as xCurrentTimeInt64. The system call members of version 3 stay null
  // from the initialiser and are not offered.
  v.iVersion = 2;
  // SQLite allocates this many bytes for each file: the wrapper first, then the real object that
  // FaultOpen places behind it.
  v.szOsFile = static_cast<int>(sizeof(FaultFile)) + RealVfs()->szOsFile;
  v.mxPathname = RealVfs()->mxPathname;
  v.zName = "tranquo-faults";
  v.xOpen = FaultOpen;
  v.xDelete = FaultDelete;
  v.xAccess = FaultAccess;
  v.xFullPathname = FaultFullPathname;
  v.xDlOpen = FaultDlOpen;
  v.xDlError = FaultDlError;
  v.xDlSym = FaultDlSym;
  v.xDlClose = FaultDlClose;
  v.xRandomness = FaultRandomness;
  v.xSleep = FaultSleep;
  v.xCurrentTime = FaultCurrentTime;
  v.xGetLastError = FaultGetLastError;
  v.xCurrentTimeInt64 = FaultCurrentTimeInt64;
  return v;
}

// Makes the fault file system SQLite's default (once per process).
void InstallFaultVfs() {
  // SQLite keeps the pointer it is given, so the object must live as long as the process.
  // MakeFaultVfs has already looked up the real file system by the time this one is registered.
  static sqlite3_vfs vfs = MakeFaultVfs();
  static const int registered = sqlite3_vfs_register(&vfs, 1);
  // The ASSERT leaves only this function, so callers check HasFailure afterwards.
  ASSERT_EQ(registered, SQLITE_OK);
}

// What becomes of a saved profile when the store meets each kind of trouble at start: a sound
// file is kept (and this run's changes reach it once it can be written, when the run could read
// it), a damaged one is moved aside for a fresh store.
TEST_F(StoreTest, TroubleAtStartKeepsASoundFileAndMovesOnlyADamagedOne) {
  InstallFaultVfs();
  if (HasFailure()) return;
  enum class Seen { Saved, Nothing };
  struct Case {
    const char* name;
    bool seeded;                                  // a profile was saved by an earlier run
    std::function<void(const std::string&)> act;  // the trouble, switched on before the start
    bool opens;                                   // Open says the file is in use
    bool movedAside;
    Seen duringRun;        // what the run reads under the profile key
    const char* afterRestart;  // the profile once the trouble is over and the game starts again
  };
  const char* kSaved = "saved profile";
  const char* kChanged = "changed in this run";
  // Open reports success for a seeded file on a full disk, but not on a first start, when the new
  // database cannot be written. Where the run could not read the saved profile, with the
  // permission and I/O errors, its changes must never replace that profile, so a restart finds the
  // saved one.
  const std::vector<Case> cases = {
      {"full disk", true, [](const std::string&) { faults.full = true; }, true, false, Seen::Saved, kChanged},
      {"full disk, first start", false, [](const std::string&) { faults.full = true; }, false, false,
       Seen::Nothing, kChanged},
      {"read-only", true, [](const std::string&) { faults.readOnly = true; }, false, false, Seen::Saved, kChanged},
      {"permission", true, [](const std::string&) { faults.openError = SQLITE_CANTOPEN; }, false, false,
       Seen::Nothing, kSaved},
      {"I/O error", true, [](const std::string&) { faults.readError = true; }, false, false, Seen::Nothing, kSaved},
      {"not a database", true, [](const std::string& path) { WriteBytes(path, "not a database at all\n"); }, true,
       true, Seen::Nothing, kChanged},
      {"malformed", true,
       [](const std::string& path) {
         std::string bytes = ReadBytes(path);
         for (std::size_t i = 4096 + 8; i < bytes.size(); i += 7) bytes[i] = '\x5A';
         WriteBytes(path, bytes);
       },
       true, true, Seen::Nothing, kChanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Any fault from the case before has to be off before the earlier profile is written.
    faults = Faults{};
    if (c.seeded) {
      SettingsStore earlier;
      ASSERT_TRUE(earlier.Open(path_));
      earlier.SetString("PREF_USER_DATA", kSaved);
      // The filler spreads the database over many pages, which the malformed case needs, and gives
      // one key to delete and one to keep.
      for (int i = 0; i < 300; ++i) earlier.SetString("filler" + std::to_string(i), "some text to fill pages");
    }
    c.act(path_);

    const bool kept = c.seeded && !c.movedAside;
    // Taken after the trouble was set up, and through an ordinary stream that the SQLite faults do
    // not touch.
    const std::string before = kept ? ReadBytes(path_) : "";

    LogCapture log;
    {
      SettingsStore store;
      EXPECT_EQ(store.Open(path_), c.opens);
      EXPECT_EQ(DamagedFiles().size(), c.movedAside ? 1u : 0u);
      EXPECT_EQ(store.GetString("PREF_USER_DATA", "nothing"), c.duringRun == Seen::Saved ? kSaved : "nothing");
      // The game goes on: what it writes reads back, and the trouble is logged once.
      store.SetString("PREF_USER_DATA", kChanged);
      store.SetInt("count", 3);
      store.DeleteKey("filler7");
      // These reads must see the run's own changes even while none of them can reach the file, a
      // deletion as well as a value.
      EXPECT_EQ(store.GetString("PREF_USER_DATA"), kChanged);
      EXPECT_EQ(store.GetInt("count"), 3);
      EXPECT_FALSE(store.HasKey("filler7"));
      EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 1u) << "the trouble is logged once";
      if (kept) {
        EXPECT_TRUE(ReadBytes(path_) == before) << "the file was changed while it was in trouble";
      }
      // The trouble ends; the next save writes what the run kept in memory, if it may.
      faults = Faults{};
      store.Save();
      // The run made three changes: the profile, the count and the deleted filler7. They stay
      // pending where the saved profile could not be read, and are all written otherwise.
      EXPECT_EQ(store.pendingChanges(), 0u + (std::string(c.afterRestart) == kSaved ? 3u : 0u));
    }
    SettingsStore restarted;
    log.Clear();
    EXPECT_TRUE(restarted.Open(path_));
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0u);
    EXPECT_EQ(restarted.GetString("PREF_USER_DATA", "nothing"), c.afterRestart);
    const bool changed = std::string(c.afterRestart) == kChanged;
    EXPECT_EQ(restarted.GetInt("count", -1), changed ? 3 : -1);
    // filler7 is gone only if the deletion reached the file; filler8 shows that the rest of the
    // old profile was kept either way.
    if (c.seeded && !c.movedAside) {
      EXPECT_EQ(restarted.HasKey("filler7"), !changed);
      EXPECT_TRUE(restarted.HasKey("filler8"));
    }
  }
  // Later tests in this process go through the same file system, so it is left without faults.
  faults = Faults{};
}

// The disk fills up while the game runs: nothing written before is lost, the game reads what
// it wrote since, and those changes reach the file when there is room again.
TEST_F(StoreTest, FullDiskDuringARunKeepsChangesUntilThereIsRoom) {
  InstallFaultVfs();
  if (HasFailure()) return;
  faults = Faults{};
  LogCapture log;
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(path_));
    store.SetString("before", "1");
    faults.full = true;
    store.SetString("during", "2");
    store.SetString("before", "changed");
    // The order of the changes counts: DeleteAll covers both keys before it, and "after all" must
    // survive it when the changes are written later.
    store.DeleteAll();
    store.SetInt("after all", 4);
    // An empty path shows that the store has left the file and works from memory.
    EXPECT_EQ(store.path(), "");
    EXPECT_FALSE(store.HasKey("before"));
    EXPECT_EQ(store.GetInt("after all"), 4);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("the file is kept"));
    store.Save();  // still full: nothing changes
    EXPECT_EQ(store.path(), "");
    {
      SettingsStore peek;  // another reader sees the file as it was before the disk filled
      // The fault is lifted only so that the second reader can open the file, and is switched on
      // again afterwards. The first store is not called in between, so it does not notice.
      faults.full = false;
      ASSERT_TRUE(peek.Open(path_));
      EXPECT_EQ(peek.GetString("before"), "1");
      EXPECT_FALSE(peek.HasKey("during"));
      peek.Close();
      faults.full = true;
    }
    faults.full = false;
    // With room again, Save writes the pending changes and takes the file back into use, so the
    // path returns and nothing is left pending.
    store.Save();
    EXPECT_EQ(store.path(), path_);
    EXPECT_EQ(store.pendingChanges(), 0u);
    store.SetString("later", "5");  // on the file again
  }
  SettingsStore restarted;
  ASSERT_TRUE(restarted.Open(path_));
  // "before" was in the file until the end, so it can be missing only because the DeleteAll from
  // memory was carried out there.
  EXPECT_FALSE(restarted.HasKey("before"));
  EXPECT_FALSE(restarted.HasKey("during"));
  EXPECT_EQ(restarted.GetInt("after all"), 4);
  EXPECT_EQ(restarted.GetString("later"), "5");
  EXPECT_TRUE(DamagedFiles().empty());
}

TEST_F(StoreTest, CopyKeyKeepsTheValueAndItsType) {
  SettingsStore store;
  ASSERT_TRUE(store.Open(path_));
  store.SetInt("i", 7);
  // The null inside the string shows that the copy takes the full length of three bytes.
  store.SetString("s", std::string("a\0b", 3));
  store.SetFloat("f", 2.5f);
  EXPECT_TRUE(store.CopyKey("i", "i2"));
  EXPECT_TRUE(store.CopyKey("s", "s2"));
  EXPECT_TRUE(store.CopyKey("f", "f2"));
  // A missing source gives false and must not create the target key.
  EXPECT_FALSE(store.CopyKey("missing", "m2"));
  EXPECT_FALSE(store.HasKey("m2"));
  EXPECT_EQ(store.GetInt("i2"), 7);
  // Reading the copy as a string gives the default, so the integer type came along with the value.
  EXPECT_EQ(store.GetString("i2", "d"), "d");
  EXPECT_EQ(store.GetString("s2"), std::string("a\0b", 3));
  EXPECT_EQ(store.GetFloat("f2"), 2.5f);
}

}  // namespace
