#pragma once
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/tween/TweenAll.h"

namespace engine {

// An engine with the tween module, stepped by a frame time that adds up exactly in binary.
class TweenTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.125f;

  void SetUp() override { Log::ResetForTests(); }
  void Frames(int n, float dt = kStep) {
    for (int i = 0; i < n; ++i) engine.Tick(dt);
  }
  /// Seconds of frames ticked so far (all at kStep).
  double Now() const { return Time::unscaledTime; }

  Engine engine;
  TweenManager* tweens = TweenManager::Install(engine);
};

}  // namespace engine
