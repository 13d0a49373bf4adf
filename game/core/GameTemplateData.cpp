#include "game/core/GameTemplateData.h"

#include <algorithm>

using engine::GameObject;

GameObject* GameTemplateData::GetModelTemplate(int index) const {
  if (teamBatchedModel.empty()) return nullptr;
  int i = std::clamp(index, 0, static_cast<int>(teamBatchedModel.size()) - 1);
  return teamBatchedModel[i].get();
}

GameObject* GameTemplateData::GetPoliceTemplate() const {
  if (policeSkinId < 0 || policeSkinId >= static_cast<int>(teamBatchedModel.size())) return nullptr;
  return teamBatchedModel[policeSkinId].get();
}
