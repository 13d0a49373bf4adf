/*
 * Looks up the simulator's texts in a fixed table, with the key as row and the language as column.
 * Rows follow the order of the Key enum and columns that of kLanguages, so a change to either must
 * be made in the table too; a key without a row would leave null pointers there.
 */
#include "game/services/sim/AdSimulatorTexts.h"

#include <array>

#include "engine/core/Prefs.h"

namespace {

// English must stay first, because column 0 is the fallback.
constexpr std::array<const char*, 10> kLanguages = {"EN", "ZH", "TW", "RU", "ES", "PT", "FR", "DE", "JP", "KO"};

// One row per key, one column per language in the order above. "{0}" stands for seconds left.
constexpr const char* kTexts[AdSimulatorTexts::KeyCount][10] = {
    {"Test banner ad", "测试横幅广告", "測試橫幅廣告", "Тестовый баннер", "Anuncio de prueba", "Anúncio de teste",
     "Bannière de test", "Testbanner", "テストバナー広告", "테스트 배너 광고"},
    {"Test interstitial ad", "测试插屏广告", "測試插頁廣告", "Тестовая межстраничная реклама",
     "Anuncio intersticial de prueba", "Anúncio intersticial de teste", "Interstitiel de test", "Test-Interstitial",
     "テストインタースティシャル広告", "테스트 전면 광고"},
    {"Close", "关闭", "關閉", "Закрыть", "Cerrar", "Fechar", "Fermer", "Schließen", "閉じる", "닫기"},
    {"Test rewarded video", "测试激励视频", "測試獎勵影片", "Тестовое видео с наградой",
     "Vídeo con recompensa de prueba", "Vídeo premiado de teste", "Vidéo récompensée de test", "Test-Belohnungsvideo",
     "テストリワード動画", "테스트 보상형 동영상"},
    {"Reward in {0} s", "{0} 秒后获得奖励", "{0} 秒後獲得獎勵", "Награда через {0} с", "Recompensa en {0} s",
     "Recompensa em {0} s", "Récompense dans {0} s", "Belohnung in {0} s", "{0} 秒後に報酬", "{0}초 후 보상"},
    {"Watch to the end", "看完整个视频", "看完整部影片", "Досмотреть до конца", "Ver hasta el final",
     "Assistir até o fim", "Regarder jusqu'au bout", "Bis zum Ende ansehen", "最後まで見る", "끝까지 보기"},
    {"Close early", "提前关闭", "提前關閉", "Закрыть раньше", "Cerrar antes", "Fechar antes", "Fermer avant la fin",
     "Vorzeitig schließen", "途中で閉じる", "일찍 닫기"},
    {"Reward earned", "已获得奖励", "已獲得獎勵", "Награда получена", "Recompensa obtenida", "Recompensa obtida",
     "Récompense obtenue", "Belohnung erhalten", "報酬を獲得", "보상 획득"},
};

}  // namespace

// Reads the preference at each call, so a changed language shows the next time a text is fetched.
std::string AdSimulatorTexts::Get(Key key) { return Get(key, engine::Prefs::GetString("game_language", "EN")); }

std::string AdSimulatorTexts::Get(Key key, const std::string& languageCode) {
  // KeyCount is a count and not a text, so it gives an empty string like other values out of
  // range.
  if (key < 0 || key >= KeyCount) return {};
  size_t column = 0;
  // Matching is exact: "FR" finds column 6, so Close gives "Fermer", while "fr" matches nothing
  // and gives "Close".
  for (size_t i = 0; i < kLanguages.size(); ++i)
    if (languageCode == kLanguages[i]) column = i;
  return kTexts[key][column];
}
