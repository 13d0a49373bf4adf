#pragma once

/// What an enemy leader's controller reads of a building it may attack: the hit points left.
/// The city's building component implements it.
class IBuildingTarget {
 public:
  virtual ~IBuildingTarget() = default;
  /// Remaining hit points; zero or below once it is broken.
  virtual float GetHP() const = 0;
};
