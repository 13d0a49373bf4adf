#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

/// A component that can be enabled and disabled and can run routines.
class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  /// Switching a behaviour off delivers OnDisable (its routines go on); on again, OnEnable.
  void set_enabled(bool on);
  bool isEnabledSelf() const override { return enabled_; }

  /// Starts a routine owned by this behaviour; it ends silently with the behaviour.
  RoutineHandle StartRoutine(Routine routine);
  /// Ends one routine.
  void StopRoutine(RoutineHandle handle);
  /// Ends every routine of this behaviour.
  void StopAllRoutines();

 private:
  bool enabled_ = true;
};

}  // namespace engine
