#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/ui/Sprite.h"
#include "game/ui/kit/LanguageCode.h"

namespace QorUtils::I18n {

/// Per-language values a scene may carry beside its texts: a string, a picture or a sound each.
struct I18NStrings {
  LanguageCode language = LanguageCode::EN;
  std::string text;
};
struct I18NSprites {
  LanguageCode language = LanguageCode::EN;
  engine::SpritePtr image;
};
struct I18NSounds {
  LanguageCode language = LanguageCode::EN;
  std::shared_ptr<engine::AudioClip> clip;
};

}  // namespace QorUtils::I18n
