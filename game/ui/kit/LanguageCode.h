#pragma once
#include <optional>
#include <string>

namespace QorUtils::I18n {

/// The languages of the texts. The names are the word table's column headers and the saved value.
enum class LanguageCode { EN = 0, ZH = 1, TW = 2, RU = 3, ES = 4, PT = 5, FR = 6, DE = 7, JP = 8, KO = 9 };
constexpr int kLanguageCount = 10;

/// "EN" for EN.
const char* LanguageName(LanguageCode code);
/// The code named exactly `name`, or nothing.
std::optional<LanguageCode> ParseLanguageCode(const std::string& name);
/// The code of a device language tag ("en", "zh-CN", "pt-BR"), or nothing for languages we lack.
std::optional<LanguageCode> LanguageOfDevice(const std::string& tag);

}  // namespace QorUtils::I18n
