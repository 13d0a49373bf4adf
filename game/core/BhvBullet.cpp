/*
 * Every frame it raises the speed first, then moves forward by it and straight down at a constant
 * rate.
 */
#include "game/core/BhvBullet.h"

#include "engine/core/Core.h"

using namespace engine;

ENGINE_COMPONENT(BhvBullet);

void BhvBullet::Update() {
  const float dt = Time::deltaTime;
  speed += acceleration * dt;
  Transform* t = transform();
  t->set_position(t->position() + t->forward() * (speed * dt) + Vector3::down * (gravity * dt));
}
