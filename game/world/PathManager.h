#pragma once
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

/// The road graph of the match scene: one Point per crossing, neighbours along the four world
/// axes. Built once by GeneratePath when the city is made and stored with the scene; while the
/// game runs it is only read (leader starts, pedestrian and car spawns, AI, police and car routes).
class PathManager : public engine::Behaviour {
 public:
  /// A crossing of the road graph.
  struct Point {
    engine::Vector3 position = engine::Vector3::zero;  // local to crossPointRoot, which sits at the world origin
    engine::Ref<engine::GameObject> child;             // the cross-point object (carries the RoadPoint)
    int id = 0;                                        // index in points and child index under crossPointRoot
    std::array<int, 4> closePoints{-1, -1, -1, -1};    // neighbour per direction +z, +x, -z, -x; -1 for none
    bool allowNpcSpawner = true;
    bool allowPlayerSpawner = true;
    bool isEdgePoint = false;

    /// Directions that have a neighbour (0 to 4).
    int pathCount() const;

    template <class V>
    void Visit(V& v) {
      v("position", position);
      v("child", child);
      v("id", id);
      v("closePoints", closePoints);
      v("allowNpcSpawner", allowNpcSpawner);
      v("allowPlayerSpawner", allowPlayerSpawner);
      v("isEdgePoint", isEdgePoint);
    }
  };

  std::vector<Point> points;
  engine::Ref<engine::Transform> crossPointRoot;
  engine::Ref<engine::Transform> carPointRoot;

  /// The scene's road graph, once its component has been created.
  static PathManager* Instance() { return instance_.get(); }

  void Awake() override;

  int pointMax() const { return static_cast<int>(points.size()); }

  /// Rebuilds the graph from the children of crossPointRoot by raycasts on layer "Area" (city
  /// generation only; renames the crossings "road_<index>").
  void GeneratePath();

  std::vector<Point>& GetPointsList() { return points; }
  /// The point with `pathId` clamped into the list; null only when the graph is empty.
  Point* GetPoint(int pathId);
  /// Leader start points: three or more neighbours, leader starts allowed, neither `blockPoint`
  /// nor one of its neighbours; in list order. `blockPointRange` is not used.
  std::vector<Point*> GetGeneratorPoints(const Point* blockPoint, float blockPointRange);
  /// Up to ten distinct generator points in random order.
  std::vector<Point*> GetRndGeneratePoints(const Point* blockPoint, float blockPointRange);
  /// A random car spawn marker; null when there is none.
  engine::Transform* GetRndCarPoint();
  /// Points at the city's rim, in list order.
  std::vector<Point*> GetEdgePoints();
  /// One rim point, or null when there is none.
  Point* GetRndEdgePoint();
  /// The nearest point (full 3D distance), the earlier of equally near ones; null on an empty graph.
  /// `inSafeArea` does not change the result.
  Point* GetClosestPoint(const engine::Vector3& position, bool inSafeArea);
  /// The spawn corners of a point's crossing (four world positions; none when it has no RoadPoint).
  std::vector<engine::Vector3> GetPointEdgePositions(int pathId);
  /// The spawn corners of every crossing, in child order, four each.
  std::vector<engine::Vector3> GetAllPointEdgePositions();
  /// Breadth-first search: the ids from `selfPathId` to `otherPathId`, both included, along the
  /// fewest edges; empty when the target cannot be reached.
  std::vector<int> GetPathToOther(int selfPathId, int otherPathId);

  template <class V>
  void Visit(V& v) {
    v("points", points);
    v("crossPointRoot", crossPointRoot);
    v("carPointRoot", carPointRoot);
  }

 private:
  static inline engine::Ref<PathManager> instance_;
};
