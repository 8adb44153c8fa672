/*
 * Sends each log line to stderr, a size-limited file and the registered sinks, all driven by one
 * process-wide state. Plain lines and records meet in the three-argument Write, which does the
 * console and file work under the lock and calls the sinks after releasing it. The setters take
 * the same lock, so a change of file, limit or level falls between two lines. The text helpers
 * touch none of that state, and LogCapture is a sink tied to the lifetime of an object.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  // Keyed by rising id, so sinks are called in the order they were added.
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  std::ofstream file;
  std::string filePath;
  // Counted here as lines are written, not asked of the file system each time; SetFile seeds it
  // from an existing file.
  std::uintmax_t fileSize = 0;
  std::uintmax_t fileLimit = Log::kDefaultFileLimit;
  LogLevel consoleLevel = LogLevel::Info;
  bool consoleEnabled = true;
};

LogState& State() {
  // Never deleted, so destructors of static objects can still log while the process exits.
  static LogState* state = new LogState();  // lives to the end of the process
  return *state;
}

// Caller holds the lock. The current file becomes "<file>.1" and a new one starts; when it cannot
// be renamed it starts again empty, so that it never grows past the limit.
void Rotate(LogState& s) {
  if (s.file.is_open()) s.file.close();
  std::error_code ec;
  std::filesystem::rename(s.filePath, s.filePath + ".1", ec);
  // After a good rename the path is free and append creates a new file; after a failed one the old
  // content is still there, so truncation empties it.
  s.file.open(s.filePath, ec ? std::ios::trunc : std::ios::app);
  s.fileSize = 0;
}

// "2026-12-30 03:18:27.123 " in UTC, the stamp of a file line.
std::string TimeStamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const long millis = static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
  std::snprintf(text + n, sizeof text - n, ".%03ld ", millis);
  return text;
}

// Caller holds the lock.
void WriteToFile(LogState& s, LogLevel level, const std::string& text) {
  std::string line = TimeStamp() + "[" + std::string(LogLevelName(level)) + "] ";
  // A line that alone would pass the limit is cut to fit in it.
  const std::uintmax_t room = s.fileLimit - 64;
  if (line.size() + text.size() + 1 > room) {
    // The 64 bytes held back leave space for the size note and the newline. At the smallest limit,
    // 256, room is 192; a 36-byte prefix (24 of stamp, 12 of "[exception] ") leaves 155 characters
    // of text, so the subtraction cannot wrap below zero.
    const std::size_t keep = static_cast<std::size_t>(room) - line.size() - 1;
    line.append(text, 0, keep);
    line += " ... (" + std::to_string(text.size()) + " bytes, cut)";
  } else {
    line += text;
  }
  line += '\n';
  // Rotation comes before the write, so a line is not split between two files. An empty file is
  // not rotated, since that would replace the older ".1" with nothing.
  if (s.fileSize > 0 && s.fileSize + line.size() > s.fileLimit) Rotate(s);
  s.file << line;
  s.file.flush();
  s.fileSize += line.size();
}

}  // namespace

std::string SafeUrl(std::string_view url) {
  // The fragment goes first, so a '?' inside it is not taken for a query; the query is split off
  // next, so "://" in a parameter value is not taken for the scheme.
  std::string_view rest = url.substr(0, url.find('#'));
  std::string out;
  std::string_view query;
  const std::size_t mark = rest.find('?');
  if (mark != std::string_view::npos) {
    query = rest.substr(mark + 1);
    rest = rest.substr(0, mark);
  }
  if (const std::size_t scheme = rest.find("://"); scheme != std::string_view::npos) {
    out.append(rest.substr(0, scheme + 3));
    rest.remove_prefix(scheme + 3);
    const std::size_t end = std::min(rest.find('/'), rest.size());
    std::string_view authority = rest.substr(0, end);
    // The last '@' ends the user info, so a password that itself holds an '@' is dropped whole.
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    out.append(authority);
    rest.remove_prefix(end);
  }
  out.append(rest);
  if (mark == std::string_view::npos) return out;
  out += '?';
  bool first = true;
  while (true) {
    const std::size_t amp = query.find('&');
    const std::string_view item = query.substr(0, amp);
    if (!first) out += '&';
    first = false;
    if (const std::size_t eq = item.find('='); eq != std::string_view::npos) {
      out.append(item.substr(0, eq)).append("=***");
    } else if (!item.empty()) {
      // An item without '=' could itself be a value, so all of it is masked. Empty items keep
      // their separators: "a=1&&b" gives "a=***&&***".
      out += "***";
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return out;
}

std::string LogExcerpt(std::string_view body, std::size_t most) {
  std::string out;
  // The cut counts raw characters before escaping, so the result can be longer than the limit.
  // substr stops at the end of a shorter body.
  for (char c : body.substr(0, most)) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  if (body.size() > most) out += "... (" + std::to_string(body.size()) + " bytes)";
  return out;
}

std::string StripMarkup(std::string_view text) {
  static constexpr std::string_view kTags[] = {"color", "b", "i", "size", "u"};
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const std::size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view tag = text.substr(i + 1, close - i - 1);
        if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
        const std::string_view name = tag.substr(0, tag.find('='));
        bool known = false;
        for (std::string_view k : kTags) known = known || name == k;
        // "<b>" and "<color=...>" are markup; "<b=" or "<1>" or "a < b" are not.
        if (known && (name.size() == tag.size() || name == "color" || name == "size")) {
          i = close + 1;
          continue;
        }
      }
    }
    // Only one character is copied, so a tag after a stray '<' is still found: "a < <b>x" becomes
    // "a < x".
    out += text[i++];
  }
  return out;
}

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "info";
}

void Log::Write(LogLevel level, const std::string& text) { Write(level, text, false); }

void Log::Record(LogLevel level, const std::string& text) { Write(level, text, true); }

void Log::Write(LogLevel level, const std::string& text, bool record) {
  LogState& s = State();
  std::map<int, Sink> sinks;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // A record ignores its own level here: with the console at Warning, a plain warning is shown
    // but a recorded one is not.
    const bool shown = record ? s.consoleLevel == LogLevel::Info : level >= s.consoleLevel;
    if (s.consoleEnabled && shown) {
      std::cerr << "[" << LogLevelName(level) << "] " << StripMarkup(text) << '\n';
    }
    if (s.file.is_open()) WriteToFile(s, level, text);
    // The copy lets sinks run without the lock; the mutex is not recursive, so a sink that logs or
    // adds a sink would otherwise deadlock.
    sinks = s.sinks;
  }
  for (auto& [id, sink] : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  int id = s.nextId++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.sinks.erase(id);
}

void Log::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  s.filePath = path;
  s.fileSize = 0;
  if (path.empty()) return;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec) s.fileSize = size;
  // Rotate opens the new file itself, so just the other branch has to open one.
  if (s.fileSize >= s.fileLimit) {
    Rotate(s);
  } else {
    s.file.open(path, std::ios::app);
  }
}

void Log::SetFileLimit(std::uintmax_t bytes) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The floor keeps the subtractions in WriteToFile from wrapping around. A lower limit takes
  // effect at the next line, not at once.
  s.fileLimit = std::max<std::uintmax_t>(bytes, 256);
}

void Log::SetConsoleLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.consoleLevel = level;
}

void Log::SetConsoleEnabled(bool enabled) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.consoleEnabled = enabled;
}

LogCapture::LogCapture() {
  // The sink holds this object's address, which is why the class cannot be copied and the
  // destructor removes the sink before lines_ goes.
  id_ = Log::AddSink([this](LogLevel level, const std::string& text) {
    lines_.push_back({level, text});
  });
}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

std::size_t LogCapture::Count(std::string_view fragment) const {
  std::size_t n = 0;
  for (const Line& line : lines_) {
    if (line.text.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

std::size_t LogCapture::CountAtLeast(LogLevel level) const {
  std::size_t n = 0;
  for (const Line& line : lines_) {
    if (line.level >= level) ++n;
  }
  return n;
}

}  // namespace engine
