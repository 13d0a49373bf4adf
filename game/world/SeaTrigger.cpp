#include "game/world/SeaTrigger.h"

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "game/world/Car.h"

using namespace engine;

ENGINE_COMPONENT(SeaTrigger);

void SeaTrigger::OnTriggerEnter(Collider* other) {
  if (!other) return;
  Car* car = other->gameObject()->GetComponentInParent<Car>();
  if (!car || car->isFadingOut) return;
  car->OnEnterSea();
  // A faded car would drive on unseen for the rest of the match.
  Object::Destroy(car->gameObject(), removeDelay);
}
