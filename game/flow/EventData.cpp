/*
 * Stores five values of any type and converts them on request. The converters fetch a slot with
 * GetObject, then try it through AsNumber and AsText. An empty slot quietly gives the zero value,
 * while one that holds something unusable also logs a warning.
 */
#include "game/flow/EventData.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/Log.h"

namespace QorEvents {
namespace {

// The pointer form of any_cast matches the exact stored type and gives null otherwise, so a type
// not listed here, such as unsigned, counts as no number.
std::optional<double> AsNumber(const std::any& a) {
  if (auto* v = std::any_cast<int>(&a)) return *v;
  if (auto* v = std::any_cast<float>(&a)) return *v;
  if (auto* v = std::any_cast<double>(&a)) return *v;
  if (auto* v = std::any_cast<bool>(&a)) return *v ? 1.0 : 0.0;
  if (auto* v = std::any_cast<long>(&a)) return static_cast<double>(*v);
  return std::nullopt;
}

std::optional<std::string> AsText(const std::any& a) {
  if (auto* v = std::any_cast<std::string>(&a)) return *v;
  // A null pointer becomes empty text, because building a std::string from null is undefined.
  if (auto* v = std::any_cast<const char*>(&a)) return *v ? std::string(*v) : std::string();
  return std::nullopt;
}

// The whole text must be the number: " 12" gives 12, since from_chars itself skips no spaces, but
// "12 " and "12px" are refused.
std::optional<double> ParseNumber(const std::string& s) {
  double d = 0.0;
  auto first = s.data(), last = s.data() + s.size();
  while (first < last && *first == ' ') ++first;
  auto [end, ec] = std::from_chars(first, last, d);
  if (ec != std::errc() || end != last) return std::nullopt;
  return d;
}

void Unconvertible(const char* to) { engine::Log::Warning("EventData: a slot does not convert to {}", to); }

}  // namespace

void EventData::SetData(std::any p0, std::any p1, std::any p2, std::any p3, std::any p4) {
  param0 = std::move(p0);
  param1 = std::move(p1);
  param2 = std::move(p2);
  param3 = std::move(p3);
  param4 = std::move(p4);
}

const std::any& EventData::GetObject(int id) const {
  switch (id) {
    case 1: return param1;
    case 2: return param2;
    case 3: return param3;
    case 4: return param4;
    default: return param0;
  }
}

std::string EventData::CorventToString(int id) const {
  const std::any& a = GetObject(id);
  if (!a.has_value()) return {};
  if (auto t = AsText(a)) return *t;
  // Tested before AsNumber, which would turn true into 1.
  if (auto* b = std::any_cast<bool>(&a)) return *b ? "True" : "False";
  if (auto* i = std::any_cast<int>(&a)) return std::to_string(*i);
  if (auto n = AsNumber(a)) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *n);
    return ec == std::errc() ? std::string(buf, end) : std::string();
  }
  Unconvertible("a string");
  return {};
}

int EventData::CorventToInt(int id) const {
  const std::any& a = GetObject(id);
  if (!a.has_value()) return 0;
  std::optional<double> n = AsNumber(a);
  if (!n)
    if (auto t = AsText(a)) n = ParseNumber(*t);
  // Out of range or not a number is refused rather than cast (which would be undefined).
  if (!n || !std::isfinite(*n) || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) {
    Unconvertible("an int");
    return 0;
  }
  // Rounds instead of cutting off; in the default rounding mode halves go to the even neighbour,
  // so 2.5 gives 2 and 3.5 gives 4.
  return static_cast<int>(std::nearbyint(*n));
}

float EventData::CorventToFloat(int id) const {
  const std::any& a = GetObject(id);
  if (!a.has_value()) return 0.0f;
  std::optional<double> n = AsNumber(a);
  if (!n)
    if (auto t = AsText(a)) n = ParseNumber(*t);
  if (!n) {
    Unconvertible("a float");
    return 0.0f;
  }
  return static_cast<float>(*n);
}

// Any number but 0 is true. Text is compared only with "true" and "false", ignoring case, so the
// text "1" warns and gives false.
bool EventData::CorventToBool(int id) const {
  const std::any& a = GetObject(id);
  if (!a.has_value()) return false;
  if (auto n = AsNumber(a)) return *n != 0.0;
  if (auto t = AsText(a)) {
    std::string s;
    for (char c : *t) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "true") return true;
    if (s != "false") Unconvertible("a bool");
    return false;
  }
  Unconvertible("a bool");
  return false;
}

}  // namespace QorEvents
