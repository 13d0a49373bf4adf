/*
 * Clears the velocity of the body behind a "Player"-tagged collider on each stay callback, sparing
 * colliders on the "Player" layer and those without a body.
 */
#include "game/core/AreaEffector3D.h"

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

ENGINE_COMPONENT(AreaEffector3D);

void AreaEffector3D::OnTriggerStay(Collider* other) {
  if (!other) return;
  GameObject* go = other->gameObject();
  const int playerLayer = Layers::NameToLayer("Player");
  if (!go->CompareTag("Player") || go->layer == playerLayer) return;
  if (Rigidbody* body = other->attachedRigidbody()) body->set_velocity(Vector3::zero);
}
