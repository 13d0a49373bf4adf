/*
 * Turns a typed line into a command call. Execute splits the line into words, looks the first one
 * up in the shared table and passes the rest to the stored handler, which checks their count and
 * converts each with Parse before calling the command's function. The number parsers accept a word
 * only if all of it fits the type, so no command runs on a half-read number.
 */
#include "engine/devtools/commands/CommandRegistry.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/Log.h"

namespace engine {

std::map<std::string, Commands::Entry>& Commands::Table() {
  static std::map<std::string, Entry> table;
  return table;
}

void Commands::Add(Entry e) {
  // Tokenize would split or unquote such a name, so it could not be typed plainly.
  if (e.name.empty() || e.name.find_first_of(" \t\"'") != std::string::npos) {
    Log::Error("command name '{}' is not a single word", e.name);
    return;
  }
  // A name already in use gets its entry replaced.
  Table()[e.name] = std::move(e);
}

void Commands::Unregister(const std::string& name) { Table().erase(name); }

const Commands::Entry* Commands::Find(const std::string& name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}

std::vector<const Commands::Entry*> Commands::All() {
  std::vector<const Entry*> out;
  for (auto& [n, e] : Table()) out.push_back(&e);
  return out;
}

std::vector<std::string> Commands::Tokenize(const std::string& line) {
  std::vector<std::string> words;
  std::string cur;
  // Tracks a started word separately from `cur` being empty, so that a pair of quotes with nothing
  // inside gives an empty argument instead of none.
  bool inWord = false;
  char quote = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    // Tested before the quotes, so an escape works inside them too; a backslash that ends the line
    // is kept as an ordinary character.
    if (c == '\\' && i + 1 < line.size()) {
      cur += line[++i];
      inWord = true;
    } else if (quote) {
      if (c == quote)
        quote = 0;
      else
        cur += c;
    } else if (c == '"' || c == '\'') {
      quote = c;
      inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (inWord) words.push_back(cur);
      cur.clear();
      inWord = false;
    } else {
      cur += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(cur);
  return words;
}

CommandResult Commands::Execute(const std::string& line) {
  auto words = Tokenize(line);
  CommandResult r;
  if (words.empty()) {
    r.output = "empty command";
    return r;
  }
  const Entry* e = Find(words[0]);
  if (!e) {
    r.output = "unknown command '" + words[0] + "' (type help for the list)";
    Log::Warning("{}", r.output);
    return r;
  }
  std::vector<std::string> args(words.begin() + 1, words.end());
  r.output = e->run(args, r.ok);
  if (!r.ok)
    Log::Warning("{}", r.output);
  else if (!r.output.empty())
    Log::Info("{}", r.output);
  return r;
}

template <>
std::optional<int> Commands::Parse<int>(const std::string& w) {
  int v = 0;
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  // The end check refuses trailing characters, as in 12x; a number too large for int sets ec.
  if (ec != std::errc() || p != w.data() + w.size()) return std::nullopt;
  return v;
}

template <>
std::optional<double> Commands::Parse<double>(const std::string& w) {
  // On an empty word strtod stops at the start, which is also the end, so it would pass as 0.
  if (w.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(w.c_str(), &end);
  if (end != w.c_str() + w.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

template <>
std::optional<float> Commands::Parse<float>(const std::string& w) {
  auto d = Parse<double>(w);
  // Beyond a float's range the conversion is undefined (in practice: infinity).
  if (!d || std::fabs(*d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(*d);
}

template <>
std::optional<bool> Commands::Parse<bool>(const std::string& w) {
  if (w == "true" || w == "1" || w == "on") return true;
  if (w == "false" || w == "0" || w == "off") return false;
  return std::nullopt;
}

template <>
std::optional<std::string> Commands::Parse<std::string>(const std::string& w) {
  return w;
}

}  // namespace engine
