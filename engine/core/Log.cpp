/*
 * Write takes a line through a fixed path: it stamps the time, stores the line in a bounded queue
 * and counts it under the mutex, then passes it to the spdlog logger and the listener once the
 * lock is released. One LogState, built on first use, holds the queue, counters, once-keys,
 * listener and logger. Other methods read or change that state, and WarningOnce and AddFileSink
 * report through Write themselves.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <deque>
#include <set>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::deque<LogLine> lines;
  std::set<std::string> onceKeys;
  int counts[3] = {0, 0, 0};
  std::shared_ptr<spdlog::logger> logger;
  std::function<void(const LogLine&)> listener;
  // Time zero is the first use of State(), so line times count from there.
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

  LogState() {
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    logger = std::make_shared<spdlog::logger>("tagalong", sink);
    logger->set_pattern("[%l] %v");
    logger->set_level(spdlog::level::info);
  }
};

LogState& State() {
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, const std::string& text) {
  auto& s = State();
  // Copied under the lock and called after it: the mutex is not recursive, so a listener that logs
  // or calls Lines() would otherwise deadlock.
  std::function<void(const LogLine&)> listener;
  LogLine line{level, text, std::chrono::duration<double>(std::chrono::steady_clock::now() - s.start).count()};
  {
    std::lock_guard lock(s.mutex);
    s.lines.push_back(line);
    if (s.lines.size() > kKeptLines) s.lines.pop_front();
    s.counts[static_cast<int>(level)]++;
    listener = s.listener;
  }
  s.logger->log(ToSpd(level), text);
  if (listener) listener(line);
}

void Log::WarningOnce(const std::string& key, const std::string& text) {
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // insert reports false for a known key. The lock's scope ends before Write, which takes the
    // same mutex.
    if (!s.onceKeys.insert(key).second) return;
  }
  Write(LogLevel::Warning, text);
}

std::vector<LogLine> Log::Lines() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return {s.lines.begin(), s.lines.end()};
}

int Log::Count(LogLevel level) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.counts[static_cast<int>(level)];
}

bool Log::AddFileSink(const std::string& path) {
  auto& s = State();
  std::shared_ptr<spdlog::sinks::basic_file_sink_mt> sink;
  try {
    // The second argument truncates an existing file.
    sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
  } catch (const spdlog::spdlog_ex& e) {
    Error("cannot write the log to {}: {}", path, e.what());
    return false;
  }
  sink->set_pattern("[%H:%M:%S.%e] [%l] %v");
  s.logger->sinks().push_back(sink);
  // Every line reaches the file as it is written: a run that is killed or crashes keeps its log,
  // and the file can be followed while the game runs. A match writes a few hundred lines.
  s.logger->flush_on(spdlog::level::trace);
  return true;
}

// The constructor installs the stderr sink first and AddFileSink appends, so front() is stderr and
// a file keeps its own level.
void Log::SetStderrLevel(LogLevel level) { State().logger->sinks().front()->set_level(ToSpd(level)); }

void Log::MuteStderr() { State().logger->sinks().front()->set_level(spdlog::level::off); }

void Log::SetListener(std::function<void(const LogLine&)> listener) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.listener = std::move(listener);
}

void Log::ResetForTests() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // The kept lines stay; only once-keys and counters start over.
  s.onceKeys.clear();
  s.counts[0] = s.counts[1] = s.counts[2] = 0;
}

}  // namespace engine
