/*
 * Lays clips end to end as row ranges of one frame texture, so clips must be added in the order
 * their rows are stored, and turns a clip name into the range a renderer plays.
 */
#include "game/core/models/CharacterFrameTable.h"

#include "engine/core/Log.h"
#include "engine/render/VatRenderer.h"

void CharacterFrameTable::Add(const std::string& name, int frames, bool loop) {
  const int start = frameCount();
  // A clip without frames still takes one row, so endFrame never falls below startFrame: after 30
  // rows, adding 0 frames gives 30..30.
  clips_.push_back({name, start, start + (frames > 0 ? frames : 1) - 1, loop});
}

bool CharacterFrameTable::Has(const std::string& name) const {
  for (const auto& c : clips_)
    if (c.name == name) return true;
  return false;
}

const CharacterClip& CharacterFrameTable::Find(const std::string& name) const {
  // Static because the reference returned for an empty table must outlive the call; a reference
  // into clips_ can dangle after the next Add.
  static const CharacterClip none{"idle", 0, 0, true};
  const CharacterClip* idle = nullptr;
  for (const auto& c : clips_) {
    if (c.name == name) return c;
    if (c.name == "idle") idle = &c;
  }
  engine::Log::WarningOnce("character-clip:" + name,
                           "character animation \"" + name + "\" does not exist; playing idle");
  if (idle) return *idle;
  return clips_.empty() ? none : clips_.front();
}

void CharacterFrameTable::Play(engine::VatRenderer& renderer, const std::string& name, float offsetSeconds) const {
  const CharacterClip& c = Find(name);
  renderer.SetClip(c.startFrame, c.endFrame, offsetSeconds);
}
