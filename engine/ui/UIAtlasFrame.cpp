/*
 * Two kinds of image pick their sprite by number, one by building a sprite name and looking it up,
 * the other by indexing a list. Visit touches index_ directly, so each Awake passes the value
 * through set_index to clamp it and show its sprite.
 */
#include "engine/ui/UIAtlasFrame.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_COMPONENT(UIAtlasFrame);
ENGINE_COMPONENT(UIFrameIndex);

void UIAtlasFrame::Awake() {
  Image::Awake();
  set_index(index_);
}

void UIAtlasFrame::set_index(int i) {
  // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow; an
  // indexMax of -1 acts as 0.
  index_ = std::clamp(i, 0, std::max(indexMax, 0));
  std::string name = atlasName;
  if (const auto star = name.find('*'); star != std::string::npos) name.replace(star, 1, std::to_string(index_));
  SpritePtr s = name.empty() ? nullptr : Sprites::Find(name);
  if (!s) {
    Log::WarningOnce("atlas-frame:" + name, "missing sprite: " + name + " (showing the default sprite)");
    s = defaultSprite ? defaultSprite : Sprites::Default();
    index_ = 0;
  }
  if (s != sprite) {
    sprite = s;
    SetNativeSize();
  }
}

void UIFrameIndex::Awake() {
  Image::Awake();
  set_index(index_);
}

void UIFrameIndex::set_index(int i) {
  // With no sprites the index resets and the current sprite and size stay as they are.
  if (sprites.empty()) {
    index_ = 0;
    return;
  }
  index_ = std::clamp(i, 0, static_cast<int>(sprites.size()) - 1);
  SpritePtr s = sprites[static_cast<size_t>(index_)];
  if (s != sprite) {
    sprite = s;
    if (!lockedSize) SetNativeSize();
  }
}

}  // namespace engine
