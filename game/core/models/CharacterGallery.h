#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}

/// Developer scene: every skin in a grid at the match camera's distance, each playing one of
/// the clips, a few axes per team, and a close-up row nearer the camera to judge the details.
class CharacterGallery : public engine::Behaviour {
 public:
  int columns = 7;
  float spacing = 2.4f;          // metres between grid places
  float closeUpDistance = 7.5f;  // metres from the close-up camera to its row
  std::vector<int> closeUpSkins = {1, 8, 9, 17, 10};
  bool buildGround = true;

  /// One character placed by Start.
  struct Placed {
    int skinId;
    engine::Color teamColor;
    std::string clip;
    engine::Vector3 position;
    bool closeUp;  // seen through "CloseUpCamera" rather than the main camera
  };
  const std::vector<Placed>& placed() const { return placed_; }

  void Start() override;

  /// Team colour of each skin id: the match's (the game template data) when its asset is there,
  /// else the skin table's own.
  static std::vector<engine::Color> TeamColors(int skinCount);

  template <class V>
  void Visit(V& v) {
    v("columns", columns);
    v("spacing", spacing);
    v("closeUpDistance", closeUpDistance);
    v("closeUpSkins", closeUpSkins);
    v("buildGround", buildGround);
  }

 private:
  void AddCloseUpCamera(const engine::Camera& main, const engine::Vector3& row);
  std::vector<Placed> placed_;
};
