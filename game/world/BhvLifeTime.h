#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

/// Ends its object a fixed time after it comes alive: tells the scene's listeners, then
/// destroys or hides the object.
class BhvLifeTime : public engine::Behaviour {
 public:
  enum class DestoryMode { Destory = 0, Hide = 1 };

  /// One listener set in the scene: a named message sent to an object (its own when unset).
  struct LifeTimeEndCall {
    engine::Ref<engine::GameObject> target;
    std::string message;
    template <class V>
    void Visit(V& v) {
      v("target", target);
      v("message", message);
    }
  };

  float lifeTime = 1.0f;     // seconds left
  float lifeTimeMax = 1.0f;  // seconds an object lives
  std::vector<LifeTimeEndCall> onLifeTimeEnd;
  DestoryMode destoryMode = DestoryMode::Destory;

  /// Starts the count again from lifeTimeMax.
  void ResetLifeTime() { lifeTime = lifeTimeMax; }

  void OnEnable() override;
  void Update() override;

  template <class V>
  void Visit(V& v) {
    v("lifeTimeMax", lifeTimeMax);
    v("onLifeTimeEnd", onLifeTimeEnd);
    v("destoryMode", destoryMode);
  }

 private:
  void InvokeLifeTimeEnd();
};
