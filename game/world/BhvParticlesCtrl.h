#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

/// Makes a particle effect play once each time it is taken into use, and returns it to the
/// pool above it when it has finished.
class BhvParticlesCtrl : public engine::Behaviour {
 public:
  bool recycle = true;
  engine::Ref<engine::ParticleSystem> particle;  // the object's own system, found on creation

  void Awake() override;
  void OnEnable() override;
  void OnParticleSystemStopped() override;

  template <class V>
  void Visit(V& v) {
    v("recycle", recycle);
  }

 private:
  bool ChildrenPlaying() const;
  void Recycle();
  engine::Routine RecycleAfterChildren();
};
