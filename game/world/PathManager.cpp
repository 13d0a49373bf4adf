/*
 * Builds a graph of road crossings by casting rays between their colliders, and answers spawn and
 * route queries on it. GeneratePath fills points in the child order of crossPointRoot, so a
 * point's id, its index in the list and its child index are the same number; GetPoint, the
 * neighbour slots and the route search rely on that. The point queries return pointers into the
 * list, which are no longer valid once GeneratePath rebuilds it.
 */
#include "game/world/PathManager.h"

#include <algorithm>
#include <deque>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/utils/MyRandom.h"
#include "game/world/RoadPoint.h"

ENGINE_COMPONENT(PathManager);

using engine::Vector3;
using QorUtils::MyRandom;

namespace {
constexpr float kNeighbourRayMetres = 100.0f;
constexpr int kRndGeneratePointCount = 10;
constexpr int kMaxSearchExpansions = 1000000;
// This order gives the slots of closePoints and closeOffsetPos their meaning; a change here would
// make graphs already stored with a scene read wrongly.
const Vector3 kSlotDirections[4] = {Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(0, 0, -1), Vector3(-1, 0, 0)};
}  // namespace

int PathManager::Point::pathCount() const {
  // Slots are not packed, so the whole array is counted: {4, -1, 7, -1} gives 2.
  return static_cast<int>(std::count_if(closePoints.begin(), closePoints.end(), [](int id) { return id != -1; }));
}

void PathManager::Awake() { instance_ = this; }

void PathManager::GeneratePath() {
  // Cleared before the root check, so a rebuild without a root does not keep the previous graph.
  points.clear();
  engine::Transform* root = crossPointRoot.get();
  if (!root) {
    engine::Log::Warning("PathManager {}: no crossPointRoot; the road graph stays empty", gameObject()->name());
    return;
  }
  const int areaLayer = engine::Layers::NameToLayer("Area");
  const uint32_t areaMask = engine::LayerMask::GetMask({"Area"});
  for (int index = 0; index < root->childCount(); ++index) {
    engine::Transform* t = root->GetChild(index);
    engine::GameObject* go = t->gameObject();
    Point point;
    // The local position is stored, while the rays below start from the world position; the two
    // agree as long as crossPointRoot has no offset, rotation or scale.
    point.position = t->localPosition();
    point.child = go;
    point.id = index;
    go->set_name("road_" + std::to_string(index));

    // The crossing's own box must not answer its rays.
    go->layer = 0;
    RoadPoint* road = go->GetComponent<RoadPoint>();
    if (road) {
      point.allowPlayerSpawner = road->allowPlayerGenerate;
      point.allowNpcSpawner = road->allowNpcGenerate;
      point.isEdgePoint = road->edgePoint;
    } else {
      engine::Log::Warning("PathManager: crossing {} has no RoadPoint; it keeps the default flags", go->name());
    }
    const Vector3 origin = t->position();
    for (int i = 0; i < 4; ++i) {
      engine::RaycastHit hit;
      int neighbour = -1;
      Vector3 offset = Vector3::zero;
      if (engine::Physics::Raycast(origin, kSlotDirections[i], hit, kNeighbourRayMetres, areaMask)) {
        engine::Transform* other = hit.collider->transform();
        // The sibling index is the neighbour's point id only because crossings are direct children
        // of crossPointRoot; a collider placed deeper would report its index under another parent.
        neighbour = other->GetSiblingIndex();
        offset = other->position() - origin;
      }
      // There is no debug-line drawing in the engine; the editor picture is not needed headless.
      point.closePoints[i] = neighbour;
      // Written on a miss too, as -1 and a zero offset, so a rebuild wipes neighbours found
      // earlier.
      if (road) {
        road->closePoints[i] = neighbour;
        road->closeOffsetPos[i] = offset;
      }
    }
    // Must happen before the next crossing casts its rays, or they would pass through this one.
    go->layer = areaLayer;
    points.push_back(point);
  }
}

PathManager::Point* PathManager::GetPoint(int pathId) {
  if (points.empty()) return nullptr;
  // With 12 points, id 15 gives point 11 and id -1 gives point 0, so a caller must test a
  // neighbour slot for -1 before looking it up here.
  return &points[std::clamp(pathId, 0, pointMax() - 1)];
}

std::vector<PathManager::Point*> PathManager::GetGeneratorPoints(const Point* blockPoint, float /*blockPointRange*/) {
  std::vector<Point*> out;
  for (Point& p : points) {
    if (p.pathCount() <= 2 || !p.allowPlayerSpawner) continue;
    if (blockPoint) {
      if (p.id == blockPoint->id) continue;
      const auto& near = blockPoint->closePoints;
      // Empty slots hold -1, which matches no point because ids start at 0.
      if (std::find(near.begin(), near.end(), p.id) != near.end()) continue;
    }
    out.push_back(&p);
  }
  return out;
}

std::vector<PathManager::Point*> PathManager::GetRndGeneratePoints(const Point* blockPoint, float /*blockPointRange*/) {
  return MyRandom::ListMult(GetGeneratorPoints(blockPoint, 0.0f), kRndGeneratePointCount);
}

engine::Transform* PathManager::GetRndCarPoint() {
  engine::Transform* root = carPointRoot.get();
  if (!root || root->childCount() == 0) return nullptr;
  return root->GetChild(MyRandom::Range(0, root->childCount()));
}

std::vector<PathManager::Point*> PathManager::GetEdgePoints() {
  std::vector<Point*> out;
  for (Point& p : points)
    if (p.isEdgePoint) out.push_back(&p);
  return out;
}

PathManager::Point* PathManager::GetRndEdgePoint() { return MyRandom::List(GetEdgePoints()); }

PathManager::Point* PathManager::GetClosestPoint(const Vector3& position, bool /*inSafeArea*/) {
  Point* best = nullptr;
  float bestSqr = 0.0f;
  for (Point& p : points) {
    // Squared distances rank like true ones without the root. The !best test accepts the first
    // point whatever its distance, as bestSqr starts at 0.
    const float d = (p.position - position).sqrMagnitude();
    if (!best || d < bestSqr) {
      best = &p;
      bestSqr = d;
    }
  }
  return best;
}

std::vector<Vector3> PathManager::GetPointEdgePositions(int pathId) {
  // GetPoint clamps, so an id outside the list yields the corners of the first or last crossing,
  // not an empty result.
  Point* p = GetPoint(pathId);
  engine::GameObject* go = p ? p->child.get() : nullptr;
  RoadPoint* road = go ? go->GetComponent<RoadPoint>() : nullptr;
  return road ? road->GetEdgePoints() : std::vector<Vector3>{};
}

std::vector<Vector3> PathManager::GetAllPointEdgePositions() {
  std::vector<Vector3> out;
  engine::Transform* root = crossPointRoot.get();
  if (!root) return out;
  // Walks the scene's children and not points, so it also works before a graph has been generated.
  for (int i = 0; i < root->childCount(); ++i) {
    RoadPoint* road = root->GetChild(i)->gameObject()->GetComponent<RoadPoint>();
    if (!road) continue;
    std::vector<Vector3> corners = road->GetEdgePoints();
    out.insert(out.end(), corners.begin(), corners.end());
  }
  return out;
}

std::vector<int> PathManager::GetPathToOther(int selfPathId, int otherPathId) {
  const int n = pointMax();
  // Ids are rejected here, not clamped as in GetPoint; on an empty graph every id fails.
  if (selfPathId < 0 || selfPathId >= n || otherPathId < 0 || otherPathId >= n) {
    engine::Log::Info("不存在路径...");
    return {};
  }
  // Here -1 means both "not reached yet" and "start of the route".
  std::vector<int> parent(n, -1);
  std::vector<bool> visited(n, false);
  std::deque<int> queue{selfPathId};
  int counter = 0;
  while (!queue.empty()) {
    const int current = queue.front();
    queue.pop_front();
    if (current == otherPathId) {
      engine::Log::Info("已搜索到目标:{} 搜索次数:{}搜索路径", otherPathId, counter);
      std::vector<int> path;
      // Follows the parents back from the target. For a route 2, 3, 5 it collects 5 and 3, stops
      // at 2, whose parent stays -1, then adds 2 and reverses. If start and target are equal, the
      // result is that single id.
      for (int id = otherPathId; parent[id] != -1; id = parent[id]) path.push_back(id);
      path.push_back(selfPathId);
      std::reverse(path.begin(), path.end());
      std::string joined;
      for (size_t i = 0; i < path.size(); ++i) joined += (i ? "," : "") + std::to_string(path[i]);
      engine::Log::Info("最短路径:{}", joined);
      return path;
    }
    // A point can be queued by several neighbours before its turn comes; the later copies are
    // dropped here and do not count as expansions.
    if (visited[current]) continue;
    visited[current] = true;
    for (int next : points[current].closePoints) {
      if (next == -1 || next == current || next < 0 || next >= n || visited[next]) continue;
      // The first parent found lies on a shortest route; a later one may be a step longer.
      if (parent[next] == -1) parent[next] = current;
      queue.push_back(next);
    }
    // Each point is expanded at most once, so this limit can only cut the search short on a graph
    // of at least a million points.
    if (counter >= kMaxSearchExpansions) break;
    ++counter;
  }
  engine::Log::Info("不存在路径...");
  return {};
}
