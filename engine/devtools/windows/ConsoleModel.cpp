/*
 * Collects log text from any thread in a queue and turns it into a bounded list of single-line
 * entries when Flush runs. Only the queue has a lock, so Post is the one call meant for other
 * threads; the visible lines, filter, history and draft belong to the thread that draws. Submit
 * drains the queue, echoes the input, records it and runs it, so command output logged through
 * Post follows the echo at a later Flush. Filtering copies nothing: it yields indices that go
 * stale once lines are added, trimmed or cleared.
 */
#include "engine/devtools/windows/ConsoleModel.h"

#include <algorithm>
#include <cctype>

#include "engine/devtools/commands/CommandRegistry.h"

namespace engine {
namespace {

// The cast to unsigned char matters: tolower is undefined for negative values, which plain char
// can give for non-ASCII bytes.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "";
}

}  // namespace

// A capacity of 0 becomes 1, since Post would otherwise erase from an empty queue.
ConsoleModel::ConsoleModel(size_t capacity) : capacity_(std::max<size_t>(capacity, 1)) {}

void ConsoleModel::Post(LogLevel level, std::string text) {
  std::lock_guard lock(pendingMutex_);
  // While the tools draw nothing (a minimised window) nobody drains the queue.
  if (pending_.size() >= capacity_) pending_.erase(pending_.begin());
  pending_.push_back({level, std::move(text), false});
}

size_t ConsoleModel::Flush() {
  std::vector<Line> arrived;
  {
    std::lock_guard lock(pendingMutex_);
    // Swapping keeps the lock short: splitting happens after it is released, so logging threads do
    // not wait for it.
    arrived.swap(pending_);
  }
  for (auto& l : arrived) Push(std::move(l));
  // Moving from the elements leaves the vector's size alone. The count is of posts, not entries:
  // one post of "a\nb" returns 1 and adds two lines.
  return arrived.size();
}

void ConsoleModel::Push(Line line) {
  // One entry per text line: the window then draws every entry at the same height and can skip
  // the ones scrolled out of view (help prints many lines at once).
  size_t start = 0;
  while (true) {
    const size_t end = line.text.find('\n', start);
    // "a\nb" gives "a" and "b"; empty text still gives one empty entry, because the push comes
    // before the end test.
    lines_.push_back(
        {line.level, line.text.substr(start, end == std::string::npos ? std::string::npos : end - start), line.echo});
    if (end == std::string::npos) break;
    start = end + 1;
  }
  while (lines_.size() > capacity_) lines_.pop_front();
}

void ConsoleModel::Clear() { lines_.clear(); }

bool ConsoleModel::Matches(const Line& line) const {
  if (filter_.empty()) return true;
  const std::string f = Lower(filter_);
  // The level name must equal the whole filter: "warning" finds every warning, while "warn" finds
  // only lines whose text contains it.
  return Lower(line.text).find(f) != std::string::npos || std::string(LevelName(line.level)) == f;
}

std::vector<size_t> ConsoleModel::Visible() const {
  std::vector<size_t> out;
  out.reserve(lines_.size());
  for (size_t i = 0; i < lines_.size(); ++i)
    if (Matches(lines_[i])) out.push_back(i);
  return out;
}

bool ConsoleModel::Submit(const std::string& input) {
  const auto first = input.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  const std::string line = input.substr(first, input.find_last_not_of(" \t") - first + 1);
  // Lines logged by the command may already be waiting; the echo must come before them.
  Flush();
  Push({LogLevel::Info, "> " + line, true});
  // Only the newest entry is compared, so a, b, a stays three entries.
  if (history_.empty() || history_.back() != line) history_.push_back(line);
  historyPos_ = history_.size();
  draft_.clear();
  return Commands::Execute(line).ok;
}

std::string ConsoleModel::HistoryPrevious(const std::string& current) {
  if (history_.empty()) return current;
  // With history {a, b}, the first Up saves the draft and gives b, the next gives a, and further
  // ones stay on a. Edits made to a recalled entry are not kept.
  if (historyPos_ >= history_.size()) {
    draft_ = current;
    historyPos_ = history_.size();
  }
  if (historyPos_ > 0) --historyPos_;
  return history_[historyPos_];
}

std::string ConsoleModel::HistoryNext(const std::string& current) {
  if (historyPos_ >= history_.size()) return current;
  ++historyPos_;
  if (historyPos_ == history_.size()) return draft_;
  return history_[historyPos_];
}

ConsoleModel::Completion ConsoleModel::Complete(const std::string& input) {
  Completion c{input, {}};
  const auto start = input.find_first_not_of(' ');
  if (start == std::string::npos) return c;
  // Arguments are typed values, not names: only the first word completes.
  if (input.find(' ', start) != std::string::npos) return c;
  const std::string prefix = input.substr(start);
  for (const auto* e : Commands::All())
    if (e->name.compare(0, prefix.size(), prefix) == 0) c.candidates.push_back(e->name);
  if (c.candidates.empty()) return c;
  if (c.candidates.size() == 1) {
    // The added space also ends completion: the next Tab sees a space after the first word and
    // returns the input unchanged.
    c.text = c.candidates.front() + " ";
    return c;
  }
  // Shrinks to what all candidates share: "spawn" and "speed" leave "sp". Every candidate begins
  // with the typed prefix, so the result is never shorter than that.
  std::string common = c.candidates.front();
  for (const auto& name : c.candidates) {
    size_t n = 0;
    while (n < common.size() && n < name.size() && common[n] == name[n]) ++n;
    common.resize(n);
  }
  c.text = common;
  return c;
}

}  // namespace engine
