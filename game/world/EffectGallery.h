#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

/// Developer stage that plays every pooled effect in a loop, each on its own pad, the way the
/// game's callers place and scale them, so effects can be judged from the match camera.
class EffectGallery : public engine::Behaviour {
 public:
  struct Slot {
    std::string name;     // effect name
    float scale = 1.0f;   // the scale the game's caller gives it
    float offset = 0.0f;  // seconds into each cycle at which it plays
    template <class V>
    void Visit(V& v) {
      v("name", name);
      v("scale", scale);
      v("offset", offset);
    }
  };

  std::vector<Slot> slots;
  int columns = 3;
  float spacing = 7.0f;  // metres between pads
  float period = 2.0f;   // seconds per cycle
  bool buildStage = true;

  /// Where slot `index` stands in the world.
  engine::Vector3 SlotPosition(int index) const;

  void Start() override;
  void Update() override;

  template <class V>
  void Visit(V& v) {
    v("slots", slots);
    v("columns", columns);
    v("spacing", spacing);
    v("period", period);
    v("buildStage", buildStage);
  }

 private:
  struct Flight {
    engine::Ref<engine::GameObject> axe;
    engine::Vector3 start, end;
    float time = 0.0f;
  };
  void BuildStage();
  void Play(const Slot& slot, const engine::Vector3& at);
  void Throw(const engine::Vector3& start, const engine::Vector3& end, const engine::Vector3& facing);
  void Shoot(const engine::Vector3& at);
  void UpdateFlights(float dt);
  std::vector<Flight> flights_;
  float clock_ = 0.0f;
};
