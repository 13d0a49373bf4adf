#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

/// The ears of the scene: positional sounds are panned and attenuated from this object's pose.
/// The most recently enabled listener is the one used.
class AudioListener : public Behaviour {
 public:
  /// Master volume of everything (0..1); the game's sound switch sets it.
  static inline float volume = 1.0f;

  AudioListener() = default;
  AudioListener(const AudioListener& o) : Behaviour(o) {}
  ~AudioListener() override;

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Visit(V&) {}
};

}  // namespace engine
