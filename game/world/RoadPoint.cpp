/*
 * Works out a crossing's four spawn corners from its box collider, which is looked up on demand
 * and then cached.
 */
#include "game/world/RoadPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"

ENGINE_COMPONENT(RoadPoint);

namespace {
constexpr float kEdgeInsetMetres = 2.5f;  // spawn corners stay this far inside the box
}

// Members are listed by hand to leave out the cached collider, so a new field must be added here
// as well or copies will get its default value.
RoadPoint::RoadPoint(const RoadPoint& other)
    : engine::Behaviour(other),
      closePoints(other.closePoints),
      closeOffsetPos(other.closeOffsetPos),
      allowPlayerGenerate(other.allowPlayerGenerate),
      allowNpcGenerate(other.allowNpcGenerate),
      edgePoint(other.edgePoint) {}

engine::BoxCollider* RoadPoint::boxCollider() {
  // A failed lookup is not remembered, so a collider added later is still found.
  if (!_boxCollider) _boxCollider = GetComponent<engine::BoxCollider>();
  return _boxCollider.get();
}

std::vector<engine::Vector3> RoadPoint::GetEdgePoints() {
  const engine::Vector3 center = transform()->position();
  engine::BoxCollider* box = boxCollider();
  if (!box) {
    engine::Log::WarningOnce("roadpoint-no-box:" + gameObject()->name(),
                             "RoadPoint " + gameObject()->name() + " has no box collider; its corners are its centre");
    return {center, center, center, center};
  }
  const engine::Vector3 size = box->size();
  // A 20 by 12 m box gives hx = 7.5 and hz = 3.5. Both sides must be longer than 5 m for the
  // corners to keep their order; at 5 m the half-extent is 0 and corners coincide.
  const float hx = size.x * 0.5f - kEdgeInsetMetres;
  const float hz = size.z * 0.5f - kEdgeInsetMetres;
  return {center + engine::Vector3(hx, 0.0f, hz), center + engine::Vector3(hx, 0.0f, -hz),
          center + engine::Vector3(-hx, 0.0f, -hz), center + engine::Vector3(-hx, 0.0f, hz)};
}
