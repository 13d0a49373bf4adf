#pragma once
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace engine {

/// Result of running one command line.
struct CommandResult {
  bool ok = false;
  std::string output;  // what the console shows (also logged)
};

/// Developer commands with typed arguments: the console window and --exec run them.
///   Commands::Register("seed", "Locks the match seed", [](int seed) { ... });
/// Arguments are converted from the typed words; a wrong count or type prints the usage.
class Commands {
 public:
  using Handler = std::function<std::string(const std::vector<std::string>&, bool& ok)>;

  struct Entry {
    std::string name;
    std::string help;
    std::string usage;  // "seed <int>"
    Handler run;
    int order = 0;  // when it was first registered: help lists commands in that order
  };

  /// Registers a command whose handler takes typed arguments (int, float, double, bool, std::string).
  /// The handler may return void or a std::string shown in the console.
  template <class F>
  static void Register(const std::string& name, const std::string& help, F fn) {
    RegisterTyped(name, help, std::function(fn));
  }
  /// Removes a command (a scene's commands go with it).
  static void Unregister(const std::string& name);
  /// Runs one command line ("name arg1 'arg two'").
  static CommandResult Execute(const std::string& line);
  /// Every command, in the order they were first registered.
  static std::vector<const Entry*> All();
  static const Entry* Find(const std::string& name);
  /// Splits a command line into words; quotes group words, backslash escapes.
  static std::vector<std::string> Tokenize(const std::string& line);

  /// Word → typed value; nothing when the word is not of that type.
  template <class T>
  static std::optional<T> Parse(const std::string& word);

 private:
  template <class T>
  static const char* TypeName() {
    if constexpr (std::is_same_v<T, int>)
      return "int";
    else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
      return "number";
    else if constexpr (std::is_same_v<T, bool>)
      return "true|false";
    else
      return "text";
  }

  template <class R, class... A>
  static void RegisterTyped(const std::string& name, const std::string& help, std::function<R(A...)> fn) {
    std::string usage = name;
    ((usage += std::string(" <") + TypeName<std::decay_t<A>>() + ">"), ...);
    Entry e{name, help, usage, nullptr};
    e.run = [fn, usage](const std::vector<std::string>& args, bool& ok) -> std::string {
      ok = false;
      if (args.size() != sizeof...(A)) return "usage: " + usage;
      auto parsed = ParseAll<std::decay_t<A>...>(args, std::index_sequence_for<A...>{});
      if (!parsed) return "usage: " + usage;
      ok = true;
      if constexpr (std::is_void_v<R>) {
        std::apply(fn, *parsed);
        return {};
      } else {
        return std::string(std::apply(fn, *parsed));
      }
    };
    Add(std::move(e));
  }

  template <class... T, size_t... I>
  static std::optional<std::tuple<T...>> ParseAll(const std::vector<std::string>& args, std::index_sequence<I...>) {
    std::tuple<std::optional<T>...> values{Parse<T>(args[I])...};
    bool all = (std::get<I>(values).has_value() && ... && true);
    if (!all) return std::nullopt;
    return std::tuple<T...>{*std::get<I>(values)...};
  }

  static void Add(Entry e);
  static std::map<std::string, Entry>& Table();
};

template <>
std::optional<int> Commands::Parse<int>(const std::string& w);
template <>
std::optional<float> Commands::Parse<float>(const std::string& w);
template <>
std::optional<double> Commands::Parse<double>(const std::string& w);
template <>
std::optional<bool> Commands::Parse<bool>(const std::string& w);
template <>
std::optional<std::string> Commands::Parse<std::string>(const std::string& w);

}  // namespace engine
