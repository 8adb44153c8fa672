#pragma once
// The engine log: info, warning, error and exception lines to stderr, to a log file in the data
// directory, and to any sinks that tests or tools add. Colour tags such as
// "<color=yellow>...</color>" stay in the text as written.

#include <cstddef>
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

  // Sinks receive every line; the id removes the sink again.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  // Appends every line to this file from now on (empty path: no file).
  static void SetFile(const std::string& path);
  // Lines below this level are not written to stderr (sinks and the file still get them).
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
};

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
