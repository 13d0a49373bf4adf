/*
 * Maps language codes to their two-letter names and back, and picks a code from a device's
 * language tag.
 */
#include "game/ui/kit/LanguageCode.h"

#include <array>

namespace QorUtils::I18n {

namespace {
// The order must match the enum, whose values index this array.
constexpr std::array<const char*, kLanguageCount> kNames{"EN", "ZH", "TW", "RU", "ES", "PT", "FR", "DE", "JP", "KO"};
}

const char* LanguageName(LanguageCode code) {
  const auto i = static_cast<size_t>(code);
  return i < kNames.size() ? kNames[i] : "EN";
}

// The match is exact, so en in lower case gives nothing.
std::optional<LanguageCode> ParseLanguageCode(const std::string& name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<LanguageCode>(i);
  return std::nullopt;
}

std::optional<LanguageCode> LanguageOfDevice(const std::string& tag) {
  // Splits at the first - or _: zh-Hant-HK gives zh and Hant-HK, which counts as traditional,
  // while zh_CN ends up as ZH. A tag with no separator has an empty region.
  const std::string lang = tag.substr(0, tag.find_first_of("-_"));
  const std::string region = lang.size() < tag.size() ? tag.substr(lang.size() + 1) : std::string();
  if (lang == "en") return LanguageCode::EN;
  if (lang == "fr") return LanguageCode::FR;
  if (lang == "de") return LanguageCode::DE;
  if (lang == "ja") return LanguageCode::JP;
  if (lang == "ko") return LanguageCode::KO;
  if (lang == "pt") return LanguageCode::PT;
  if (lang == "ru") return LanguageCode::RU;
  if (lang == "es") return LanguageCode::ES;
  if (lang == "zh") {
    const bool traditional = region == "TW" || region == "HK" || region == "MO" || region.rfind("Hant", 0) == 0;
    return traditional ? LanguageCode::TW : LanguageCode::ZH;
  }
  return std::nullopt;
}

}  // namespace QorUtils::I18n
