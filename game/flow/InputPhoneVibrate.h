#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

/// Turns a sudden sideways jolt of the phone into the actions set on the scene object.
class InputPhoneVibrate : public engine::Behaviour {
 public:
  /// One configured reaction: a named message sent to an object of the scene.
  struct Action {
    engine::Ref<engine::GameObject> target;
    std::string message;

    template <class V>
    void Visit(V& v) {
      v("target", target);
      v("message", message);
    }
  };

  float distance = 1.0f;  // jump of sideways acceleration that counts, in g
  float old_x = 0.0f;
  float new_x = 0.0f;
  float currentDistance = 0.0f;
  std::vector<Action> OnPhoneVibrate;

  void Update() override;

  template <class V>
  void Visit(V& v) {
    v("distance", distance);
    v("OnPhoneVibrate", OnPhoneVibrate);
  }
};
