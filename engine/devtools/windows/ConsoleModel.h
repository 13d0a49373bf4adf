#pragma once
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

/// What the console window shows and edits, without any drawing: the log lines with a filter,
/// the command history and Tab completion of command names. The ImGui window is a view of it.
class ConsoleModel {
 public:
  struct Line {
    LogLevel level = LogLevel::Info;
    std::string text;
    bool echo = false;  // a command line the developer typed, not a log line
  };

  /// What Tab did to the input.
  struct Completion {
    std::string text;                     // the input after completing
    std::vector<std::string> candidates;  // every command that matched (shown when more than one)
  };

  /// Keeps at most `capacity` lines; the oldest go first.
  explicit ConsoleModel(size_t capacity = Log::kKeptLines);

  /// Adds a line from any thread; it becomes visible at the next `Flush`, one entry per text line.
  void Post(LogLevel level, std::string text);
  /// Moves lines posted since the last call into the visible buffer; returns how many arrived.
  size_t Flush();
  /// Every visible line, oldest first.
  const std::deque<Line>& lines() const { return lines_; }
  /// Drops every visible line.
  void Clear();

  /// Case-insensitive substring filter; empty shows everything.
  void SetFilter(std::string filter) { filter_ = std::move(filter); }
  const std::string& filter() const { return filter_; }
  /// True when the line passes the filter (its text, or its level name "warning"/"error").
  bool Matches(const Line& line) const;
  /// Indices into `lines()` of the lines that pass the filter, oldest first.
  std::vector<size_t> Visible() const;

  /// Echoes the line, remembers it in the history and runs it as a command; false when the
  /// command failed or was unknown (its message is in the log). Blank input does nothing.
  bool Submit(const std::string& input);

  /// The previous history entry (older) for the input box. The text being typed when navigation
  /// started is remembered and comes back when `HistoryNext` walks past the newest entry.
  std::string HistoryPrevious(const std::string& current);
  /// The next (newer) history entry, or the remembered draft after the newest.
  std::string HistoryNext(const std::string& current);
  /// Every submitted line, oldest first (a line repeated right after itself is kept once).
  const std::vector<std::string>& history() const { return history_; }

  /// Completes the command name in `input` (only the first word is a command name): one match
  /// becomes the name plus a space, several extend to their longest common prefix.
  static Completion Complete(const std::string& input);

 private:
  void Push(Line line);

  size_t capacity_;
  std::deque<Line> lines_;
  std::mutex pendingMutex_;
  std::vector<Line> pending_;
  std::string filter_;
  std::vector<std::string> history_;
  size_t historyPos_ = 0;  // == history_.size() when not navigating
  std::string draft_;
};

}  // namespace engine
