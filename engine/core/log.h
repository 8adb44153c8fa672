#pragma once
// The engine log: info, warning, error and exception lines to stderr, to a log file in the data
// directory, and to any sinks that tests or tools add. Colour tags such as
// "<color=yellow>...</color>" stay in the text as written for the file and the sinks; the console
// shows the text without them. Each file line starts with its time (UTC, to the millisecond).
//
// The file keeps to a size: past the limit it is renamed to "<file>.1" (replacing an older one)
// and a new file starts, so the two together stay under twice the limit.
//
// Lines that name an address write it through SafeUrl, and lines that show what a server sent
// write it through LogExcerpt.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Exception = 3 };

std::string_view LogLevelName(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Write(LogLevel level, const std::string& text);

  template <typename... Args>
  static void Info(const Args&... args) { Write(LogLevel::Info, Concat(args...)); }
  template <typename... Args>
  static void Warning(const Args&... args) { Write(LogLevel::Warning, Concat(args...)); }
  template <typename... Args>
  static void Error(const Args&... args) { Write(LogLevel::Error, Concat(args...)); }
  template <typename... Args>
  static void Exception(const Args&... args) { Write(LogLevel::Exception, Concat(args...)); }

  // A record the game keeps of its own work (the messages its services send): the file and the
  // sinks get it as any line of its level, the console only when it shows every line.
  static void Record(LogLevel level, const std::string& text);
  template <typename... Args>
  static void RecordWarning(const Args&... args) { Record(LogLevel::Warning, Concat(args...)); }

  // Sinks receive every line; the id removes the sink again.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  // Appends every line to this file from now on (empty path: no file). A file already past the
  // limit is rotated first.
  static void SetFile(const std::string& path);
  static constexpr std::uintmax_t kDefaultFileLimit = 4u << 20;  // 4 MB
  // The size at which the file rotates (tests use small ones); at least 256 bytes.
  static void SetFileLimit(std::uintmax_t bytes);
  // Lines below this level are not written to stderr (sinks and the file still get them); at
  // Info the console shows every line, records included.
  static void SetConsoleLevel(LogLevel level);
  static void SetConsoleEnabled(bool enabled);

  template <typename... Args>
  static std::string Concat(const Args&... args) {
    if constexpr (sizeof...(Args) == 1 && (std::is_convertible_v<Args, std::string> && ...)) {
      return std::string(args...);
    } else {
      std::ostringstream out;
      (out << ... << args);
      return out.str();
    }
  }

 private:
  static void Write(LogLevel level, const std::string& text, bool record);
};

// An address as the log shows it: scheme, host, port, path and the names of the query
// parameters, with no user info, no query values ("***") and no fragment:
//   https://user:pw@host:8443/p?apikey=k&a=1#x  ->  https://host:8443/p?apikey=***&a=***
std::string SafeUrl(std::string_view url);

// The text without the interface's rich-text tags (<color=...>, </color>, <b>, <i>, <size=...>,
// <u> and their ends); any other '<' stays.
std::string StripMarkup(std::string_view text);

// At most `most` characters of a body with its size after them ("... (N bytes)"), line breaks
// written as \n and \r.
inline constexpr std::size_t kLogExcerptChars = 300;
std::string LogExcerpt(std::string_view body, std::size_t most = kLogExcerptChars);

// Records every line written while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line>& lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  std::size_t Count(std::string_view fragment) const;
  std::size_t CountAtLeast(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<Line> lines_;
};

}  // namespace engine
