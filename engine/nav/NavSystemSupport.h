#pragma once
// Engine-internal: what the navigation module's source files share. NavSystem is one class in
// several files, cut where Detour is: the build (Recast and the tile cache), the crowd's agents,
// the obstacles cut into the mesh or standing in the crowd, and the queries.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavWorld.h"

namespace engine {

class BoxCollider;

namespace navsys {

constexpr int kInitialCrowd = 256;       // doubles whenever it fills
constexpr float kCrowdMaxRadius = 2.0f;  // sizes the crowd's neighbour grid, metres
constexpr float kPlaceSearch = 20.0f;    // an agent enabled this far from the mesh still lands on it
constexpr float kTargetSnap = 10.0f;     // a destination this far from the mesh is moved onto it
constexpr float kArriveEpsilon = 0.05f;  // the crowd only creeps over its last centimetres
constexpr float kMinRadius = 0.05f;
constexpr int kMaxStraight = 512;
constexpr int kTileRebuildsPerFrame = 32;

inline bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

inline std::string PathOf(const Component* c) {
  std::string p;
  for (const Transform* t = c->transform(); t; t = t->parent())
    p = t->gameObject()->name() + (p.empty() ? "" : "/" + p);
  return p;
}

inline void Refuse(const Component* c, const char* what) {
  Log::WarningOnce("nav:" + std::string(what) + ":" + std::to_string(c->GetInstanceID()),
                   "navigation: " + PathOf(c) + ": " + what);
}

inline Vector3 ToVec(const float* p) { return Vector3(p[0], p[1], p[2]); }

inline float YawOf(const Transform* t) {
  const Vector3 f = t->forward();
  return std::atan2(f.x, f.z);
}

inline float HorizontalScale(const Transform* t) {
  const Vector3 s = t->lossyScale();
  return std::max(std::fabs(s.x), std::fabs(s.z));
}

// Avoidance sample sets from cheap to thorough; index = ObstacleAvoidanceType - 1.
inline void SetAvoidanceLevels(dtCrowd* crowd) {
  const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
  for (int i = 0; i < 4; ++i) {
    dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(i);
    p.velBias = 0.5f;
    p.adaptiveDivs = divs[i];
    p.adaptiveRings = rings[i];
    p.adaptiveDepth = depth[i];
    crowd->setObstacleAvoidanceParams(i, &p);
  }
}

template <class T>
std::vector<T*> LiveComponents(Engine& e) {
  std::vector<T*> out;
  for (int scene : {Engine::kDontDestroyOnLoadScene, e.activeSceneHandle()})
    for (Transform* root : e.Roots(scene))
      for (T* c : root->gameObject()->GetComponentsInChildren<T>(false)) out.push_back(c);
  return out;
}

/// The footprint of a static box collider; false (one log line) when its size is unusable.
bool ColliderBox(BoxCollider* c, NavBox& out);

}  // namespace navsys

// A static box collider on the building layer, cut out while it is enabled.
struct NavSystem::TrackedBox {
  Ref<BoxCollider> collider;
  uint32_t handle = 0;
};

}  // namespace engine
