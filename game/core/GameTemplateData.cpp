/*
 * Loads the template asset in two passes and hands out models by skin id. The visitor first fills
 * the plain fields and leaves references pending in the load context; the loop then turns each "@"
 * path into a prefab and binds it. A reference that cannot be bound is logged and skipped, so the
 * rest of the data stays usable.
 */
#include "game/core/GameTemplateData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"

using engine::GameObject;

GameObject* GameTemplateData::GetModelTemplate(int index) const {
  if (teamBatchedModel.empty()) return nullptr;
  // With 18 models, index -1 gives model 0 and index 25 gives model 17.
  int i = std::clamp(index, 0, static_cast<int>(teamBatchedModel.size()) - 1);
  return teamBatchedModel[i].get();
}

GameObject* GameTemplateData::GetPoliceTemplate() const {
  if (policeSkinId < 0 || policeSkinId >= static_cast<int>(teamBatchedModel.size())) return nullptr;
  return teamBatchedModel[policeSkinId].get();
}

GameTemplateData GameTemplateData::Load(const std::string& path) {
  GameTemplateData data;
  auto json = engine::Resources::LoadJson(path);
  if (!json || !json->is_object()) {
    engine::Log::Warning("{}: no template data; teams, pedestrians, police and cars cannot be made", path);
    return data;
  }
  engine::LoadContext ctx(path);
  engine::JsonReadVisitor reader(*json, ctx, "GameTemplateData");
  data.Visit(reader);
  reader.ReportUnknown(nullptr);
  // The pending references point into `data`, so they are resolved before it moves.
  for (auto& p : ctx.pending()) {
    GameObject* found = nullptr;
    if (p.path.size() > 1 && p.path[0] == '@') found = engine::Resources::LoadPrefab(p.path.substr(1));
    // The field decides which object it wants from the prefab, so a prefab that was found can
    // still yield no target.
    engine::Object* target = found ? p.target(found) : nullptr;
    if (!target) {
      ctx.Error(p.where, "reference '" + p.path + "' names no template");
      continue;
    }
    p.ref->setObject(target);
  }
  ctx.pending().clear();
  return data;
}
