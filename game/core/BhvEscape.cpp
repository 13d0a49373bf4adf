#include "game/core/BhvEscape.h"

#include "engine/core/Core.h"

using namespace engine;

ENGINE_COMPONENT(BhvEscape);

void BhvEscape::Update() {
  const Transform* target = lockTarget.get();
  if (!target) return;
  const Vector3 away = transform()->position() - target->position();
  if (away.magnitude() > kRange) return;
  // Standing on the target gives no direction; stay rather than jump somewhere arbitrary.
  transform()->Translate(away.normalized() * (kSpeed * Time::deltaTime));
}
