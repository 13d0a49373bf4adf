/*
 * Fills one ranking row from a zero-based place and a team's data, skipping widgets that are not
 * set. The place drives the rank text, the winner's look, the row's width and the experience
 * shown, while the death flag picks between the death icon and the crown.
 */
#include "game/ui/screens/CellResultRankLine.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/tween/TweenAll.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ConfigManager.h"
#include "game/core/TeamData.h"
#include "game/ui/hud/OrdinalSuffix.h"
#include "game/ui/kit/I18N.h"

using namespace engine;

ENGINE_COMPONENT(CellResultRankLine);

namespace {
constexpr float kRowStep = 36.0f;  // canvas units each of the top three rows is narrower than the one above
constexpr float kWinnerScale = 1.8f;
}  // namespace

void CellResultRankLine::Init(int rank, const TeamData& teamData) {
  const Color c = teamData.teamColor;
  if (Text* t = mRankText.get()) {
    t->text = PlaceText(rank, _ranks);
    t->color = c;
  }
  if (Image* bg = mBgImage.get(); bg && teamData.teamId == 0 && selectFrame) bg->sprite = selectFrame;
  Image* crown = mIconCrown.get();
  if (Image* death = mIconDeath.get()) death->gameObject()->SetActive(teamData.isDeath);
  if (!teamData.isDeath) {
    const bool winner = rank == 0;
    // The scale is written for the other living places too, so a row refilled after showing the
    // winner returns to normal size.
    if (Text* t = mRankText.get()) t->transform()->set_localScale(Vector3::one * (winner ? kWinnerScale : 1.0f));
    if (crown) {
      crown->gameObject()->SetActive(winner);
      if (winner) DOPunchRotation(crown->transform(), Vector3(30, 30, 30), 0.5f, 10, 1.0f);
    }
  } else if (crown) {
    crown->gameObject()->SetActive(false);
  }
  // The right edge moves in by 36 units a place down to the fourth: places 0, 1, 2 and 3 give 0,
  // -36, -72 and -108, and later places stay at -108.
  if (Image* bg = mBgImage.get())
    if (auto* rt = bg->GetComponent<RectTransform>())
      rt->set_offsetMax(Vector2(-kRowStep * static_cast<float>(std::min(rank, 3)), 0.0f));
  if (Text* t = mRewardStarText.get())
    t->text = std::to_string(ConfigManager::GetRankRewardExp(rank, teamData.isDeath));
  if (Text* t = mNameText.get()) {
    t->text = QorUtils::I18n::I18N::TeamName(teamData.teamId, teamData.name);
    t->color = c;
  }
  if (Text* t = mKillText.get()) t->text = "x" + std::to_string(teamData.killCount);
  if (Text* t = mChildText.get()) {
    t->text = "x" + std::to_string(teamData.childCount);
    t->color = c;
  }
}
