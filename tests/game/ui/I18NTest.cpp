/*
 * Checks the translation tables from parsing to display. The first tests feed text straight into
 * the static parsers or fill the fields of a bare I18N object, with no engine or files. The scene
 * test writes a small word table and preferences to a temporary directory, then lets an I18N
 * component load them and a label follow it. Lookups go from the current language to the default
 * one, and last to the caller's text or the key.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Core.h"
#include "engine/ui/Text.h"
#include "game/ui/kit/I18N.h"
#include "game/ui/kit/I18NText.h"

using namespace engine;
using namespace QorUtils::I18n;
namespace fs = std::filesystem;

namespace {

using Langs = std::map<LanguageCode, I18N::Table>;

TEST(I18NTest, AWordTableGivesEachLanguageItsColumnAndASpaceForAnEmptyCell) {
  Langs langs;
  std::vector<LanguageCode> available;
  // The rows end in turn with \r\n, \n and a lone \r, and a blank line lies between them; each
  // must be taken as a line end, or ^quote would not become a row of its own.
  const auto bad = I18N::_parseWordLanguage(
      "KEY\tEN\tZH\r\n^play\tPlay\t\n#^hidden\tNo\tNo\nplay\tNo\tNo\n\n^only_en\tAlone\t \r^quote\tSay "
      "\"hi\"\\nnow\t说\n",
      langs, available);
  EXPECT_TRUE(bad.empty());
  EXPECT_EQ(available, (std::vector<LanguageCode>{LanguageCode::EN, LanguageCode::ZH}));
  EXPECT_EQ(langs[LanguageCode::EN]["^play"], "Play");
  EXPECT_EQ(langs[LanguageCode::ZH]["^play"], " ");
  EXPECT_EQ(langs[LanguageCode::EN].count("^hidden"), 0u);  // a comment, even with a ^ after the #
  EXPECT_EQ(langs[LanguageCode::EN].size(), 3u);            // "play" without its ^ is no row
  EXPECT_EQ(langs.size(), 10u);                             // a table for every language

  I18N table;
  table._langs = langs;
  table._gameLang = LanguageCode::ZH;
  EXPECT_EQ(table.getValue("^play"), " ");  // an empty cell shows a space, not the fallback
  // A missing row is not an empty cell: the cell was stored as a space and is shown as such, while
  // an erased row sends the lookup on to the default language.
  table._langs[LanguageCode::ZH].erase("^only_en");
  EXPECT_EQ(table.getValue("^only_en"), "Alone");  // the default language fills in
  table._gameLang = LanguageCode::EN;
  // The table holds a backslash and an n, which come out as a real line break in both forms of the
  // call.
  EXPECT_EQ(table.getValue("^quote"), "Say hi\nnow");
  EXPECT_EQ(table.getValue("^quote", {"x"}, ""), "Say \"hi\"\nnow");  // quotes stay when formatted
  EXPECT_EQ(table.getValue(""), "");
}

TEST(I18NTest, BadLinesAreSkippedWithTheirLineNumbersAndGoodRowsStay) {
  Langs langs;
  std::vector<LanguageCode> available;
  const auto bad = I18N::_parseWordLanguage(
      "KEY\tEN\tXX\tDE\n^a\tA\t?\tAa\n^short\tOnly\n^a\tAgain\t?\tNoch\n^b\tB\t?\tBb\n", langs, available);
  ASSERT_EQ(bad.size(), 3u);
  EXPECT_EQ(bad[0].line, 1);  // the unknown column
  EXPECT_EQ(bad[1].line, 3);  // too few cells
  EXPECT_EQ(bad[2].line, 4);  // the key again
  EXPECT_EQ(langs[LanguageCode::EN]["^a"], "A");
  EXPECT_EQ(langs[LanguageCode::DE]["^a"], "Aa");  // read from its own column past the unknown one
  EXPECT_EQ(langs[LanguageCode::DE]["^b"], "Bb");
  EXPECT_EQ(langs[LanguageCode::EN].count("^short"), 0u);

  const auto sectionBad = I18N::_parseSectionLanguage("^long\nEN\tA long text\nDE no tab\nXX\tWho\nDE\tLang\n", langs);
  ASSERT_EQ(sectionBad.size(), 2u);
  EXPECT_EQ(sectionBad[0].line, 3);
  EXPECT_EQ(sectionBad[1].line, 4);
  EXPECT_EQ(langs[LanguageCode::DE]["^long"], "Lang");
}

TEST(I18NTest, AMissingKeyShowsTheCallersTextOrTheKeyAndIsSaidOnce) {
  Log::ResetForTests();
  I18N table;
  table._langs[LanguageCode::EN]["^x"] = "X";
  // The caller's own text does not silence the warning, so this key and ^nothing make the two
  // counted below.
  EXPECT_EQ(table.getValue("^kills", {}, "KILLS"), "KILLS");
  EXPECT_EQ(table.getValue("^nothing"), "^nothing");
  EXPECT_EQ(table.getValue("^nothing"), "^nothing");
  EXPECT_EQ(Log::Count(LogLevel::Warning), 2);  // once per key
}

TEST(I18NTest, DeviceLanguagesMapToOurCodes) {
  struct Case {
    const char* tag;
    std::optional<LanguageCode> code;
  };
  // The region is ignored for English, Korean and Portuguese but decides between ZH and TW for
  // Chinese. Device tags say "ja" where the table says JP, so the two kinds of code need separate
  // functions.
  const Case cases[] = {{"en", LanguageCode::EN},    {"en-GB", LanguageCode::EN},   {"zh-CN", LanguageCode::ZH},
                        {"zh-TW", LanguageCode::TW}, {"zh-Hant", LanguageCode::TW}, {"ja", LanguageCode::JP},
                        {"ko-KR", LanguageCode::KO}, {"pt-BR", LanguageCode::PT},   {"it", std::nullopt},
                        {"", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(LanguageOfDevice(c.tag), c.code) << c.tag;
  EXPECT_EQ(ParseLanguageCode("JP"), LanguageCode::JP);
  EXPECT_EQ(ParseLanguageCode("jp"), std::nullopt);
}

// A scene with the table and a label, the start language from the preferences or the device.
class I18NSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("tagalong-i18n-" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "i18n");
    // The temporary stream closes at the end of this statement, so the table is complete on disk
    // before a test builds the component that reads it.
    std::ofstream(dir_ / "i18n/words.tsv") << "KEY\tEN\tJP\n^hello\tHello\tこんにちは\n";
    Resources::SetRoot(dir_);
    Prefs::Open(dir_ / "prefs.json");
    Prefs::DeleteAll();
    Log::ResetForTests();
  }
  void TearDown() override {
    // The resource root is shared by the whole process; later tests would otherwise look in the
    // directory removed next.
    Resources::SetRoot(TAGALONG_TEST_ASSETS);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(I18NSceneTest, TheSavedChoiceWinsAndALabelFollowsALanguageChange) {
  // Saved before the table component exists, because the start language is chosen when that
  // component comes up.
  Prefs::SetString(I18N::GAME_LANG, "JP");
  Engine e;
  GameObject::Create("Table")->AddComponent<I18N>();
  GameObject* go = GameObject::Create("Label");
  // Kept inactive until Text holds its key: I18NText takes the text it finds on waking as the key.
  go->SetActive(false);
  go->AddComponent<Text>()->text = "^hello";
  go->AddComponent<I18NText>();
  go->SetActive(true);
  EXPECT_EQ(go->GetComponent<Text>()->text, "こんにちは");
  I18N::Instance()->setLanguage(LanguageCode::EN);
  // The label now contains Japanese text, so it can only get here by having kept its key apart
  // from what it shows.
  EXPECT_EQ(go->GetComponent<Text>()->text, "Hello");
  EXPECT_EQ(Prefs::GetString(I18N::GAME_LANG), "EN");
  I18N::Instance()->setLanguage(LanguageCode::KO);  // no column: its texts fall back to English
  EXPECT_EQ(I18N::Instance()->gameLang(), LanguageCode::KO);
  EXPECT_EQ(go->GetComponent<Text>()->text, "Hello");
  EXPECT_FALSE(I18N::Instance()->setLanguage("Klingon"));

  GameObject* plain = GameObject::Create("Plain");
  plain->SetActive(false);
  plain->AddComponent<Text>()->text = "Hello";
  plain->AddComponent<I18NText>();
  plain->SetActive(true);
  EXPECT_EQ(plain->GetComponent<Text>()->text, "");  // no key: emptied, and said
  EXPECT_GE(Log::Count(LogLevel::Warning), 1);
}

}  // namespace
