#include "game/world/SeaTrigger.h"

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "game/world/Car.h"

using namespace engine;

ENGINE_COMPONENT(SeaTrigger);

void SeaTrigger::OnTriggerEnter(Collider* other) {
  if (!other) return;
  if (Car* car = other->gameObject()->GetComponentInParent<Car>()) car->OnEnterSea();
}
