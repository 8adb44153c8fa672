#include "engine/core/log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  std::ofstream file;
  LogLevel consoleLevel = LogLevel::Info;
  bool consoleEnabled = true;
};

LogState& State() {
  static LogState* state = new LogState();  // lives to the end of the process
  return *state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "info";
}

void Log::Write(LogLevel level, const std::string& text) {
  LogState& s = State();
  std::map<int, Sink> sinks;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.consoleEnabled && level >= s.consoleLevel) {
      std::cerr << "[" << LogLevelName(level) << "] " << text << '\n';
    }
    if (s.file.is_open()) {
      s.file << "[" << LogLevelName(level) << "] " << text << '\n';
      s.file.flush();
    }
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
  if (!path.empty()) s.file.open(path, std::ios::app);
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
