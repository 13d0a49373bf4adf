#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// The music a scene brings: started on the audio manager's music source when the scene starts,
/// so the player's music switch and the advertisement pauses govern it.
class SceneMusic : public engine::Behaviour {
 public:
  std::string clip = "main";  // under "audio/bgm/"
  float volume = 0.6f;

  void Start() override;

  template <class V>
  void Visit(V& v) {
    v("clip", clip);
    v("volume", volume);
  }
};
