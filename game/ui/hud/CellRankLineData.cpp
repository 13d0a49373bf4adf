/*
 * Fills one row of a rank list and suits frequent calls, since texts and background are compared
 * with what they already show before they are written.
 */
#include "game/ui/hud/CellRankLineData.h"

#include "engine/core/Core.h"
#include "game/core/TeamData.h"
#include "game/ui/hud/OrdinalSuffix.h"
#include "game/ui/kit/I18N.h"

using namespace engine;

ENGINE_COMPONENT(CellRankLineData);

// Team id 0 is taken as the player's, and the name shown is the one I18N returns for the team.
void CellRankLineData::Init(int index, const TeamData& team) {
  Init(index, QorUtils::I18n::I18N::TeamName(team.teamId, team.name), team.childCount, team.teamColor,
       team.teamId == 0);
}

void CellRankLineData::Init(int index, const std::string& name, int childCount, const Color& color, bool isPlayer) {
  const std::string place = PlaceText(index, RankTitle), count = "x" + std::to_string(childCount);
  // Written only when they change: a crowd changes size many times a second.
  if (Text* t = rankText.get(); t && t->text != place) t->text = place;
  if (Text* t = nameText.get(); t && t->text != name) t->text = name;
  if (Text* t = countText.get(); t && t->text != count) t->text = count;
  if (UIFrameIndex* bg = mBgFrame.get(); bg && bg->index() != (isPlayer ? 1 : 0)) bg->set_index(isPlayer ? 1 : 0);
  // The colour is set on each call without a comparison, and a missing text is passed over.
  for (Text* t : {rankText.get(), nameText.get(), countText.get()})
    if (t) t->color = color;
}
