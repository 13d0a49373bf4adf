#include "game/world/Car.h"

#include "engine/core/Core.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/PathManager.h"

using namespace engine;

ENGINE_COMPONENT(Car);

void Car::Awake() { body = GetComponent<Rigidbody>(); }

Transform* Car::carModel() const {
  Transform* t = transform();
  return t && t->childCount() > 0 ? t->GetChild(0) : nullptr;
}

void Car::Init(const Vector3&) {
  PathManager* paths = PathManager::Instance();
  const PathManager::Point* p = paths ? paths->GetClosestPoint(transform()->position(), false) : nullptr;
  if (!p) {
    curSelectPoint = -1;
    return;
  }
  curSelectPoint = p->id;
  moveDir = p->position - transform()->position();
}
