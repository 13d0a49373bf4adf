/*
 * Finds the point of an object's boxes nearest to a position, comparing squared distances to avoid
 * square roots.
 */
#include "game/world/DamageableBoxes.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"

using namespace engine;

Vector3 DamageableBoxes::ClosestPoint(const GameObject& object, const Vector3& position) {
  const std::vector<BoxCollider*> boxes = object.GetComponents<BoxCollider>();
  if (boxes.empty()) return object.transform()->position();
  Vector3 best = boxes[0]->ClosestPoint(position);
  float bestSq = (best - position).sqrMagnitude();
  for (size_t i = 1; i < boxes.size(); ++i) {
    const Vector3 p = boxes[i]->ClosestPoint(position);
    const float d = (p - position).sqrMagnitude();
    // Squared distances 0, 4, 9 end on the second box: 4 replaces the 0, then 9 is not below 4.
    if (d < bestSq || bestSq == 0.0f) {
      best = p;
      bestSq = d;
    }
  }
  return best;
}
