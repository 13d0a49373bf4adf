// Small overlap queries go through the grid, larger ones through Box2D's tree. Both are checked
// on random worlds against each other (to the bit) and against a brute force over every collider.
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "PhysicsTestSupport.h"

namespace engine::test {
namespace {

const char* const kLayers[] = {"Default", "team0", "team1", "Npc", "Building", "Area"};

class QueryGridTest : public PhysicsTest {
 protected:
  std::mt19937 rng;
  std::vector<Collider*> colliders;

  float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

  Collider* Add(GameObject* go) {
    auto* c = go->GetComponent<Collider>();
    colliders.push_back(c);
    return c;
  }

  // Crowded clusters of balls among rotated boxes, a few exact twins (equal distances: the id
  // decides), triggers on every kind, and shapes too wide for the grid's cells.
  void BuildWorld(uint32_t seed) {
    rng.seed(seed);
    for (int i = 0; i < 260; ++i) {
      const float cx = (i % 4) * 12.0f - 18.0f, cz = (i % 3) * 10.0f - 10.0f;
      const Vector3 p(cx + Uniform(-3, 3), Uniform(-1, 1), cz + Uniform(-3, 3));
      const char* layer = kLayers[Pick(5)];
      const bool trigger = Pick(6) == 0;
      GameObject* go;
      switch (Pick(4)) {
        case 0:
        case 1: go = Ball("ball" + std::to_string(i), p, Uniform(0.2f, 0.6f), layer, Pick(3) != 0); break;
        case 2:
          go = Box("box" + std::to_string(i), p, {Uniform(0.3f, 3.0f), 2, Uniform(0.3f, 3.0f)}, layer);
          go->transform()->set_rotation(Quaternion::Euler(0, Uniform(0, 360), 0));
          break;
        default:
          go = Box("house" + std::to_string(i), p, {Uniform(4, 14), 8, Uniform(4, 14)}, "Building");
          go->transform()->set_rotation(Quaternion::Euler(0, Uniform(0, 90), 0));
      }
      Add(go)->set_isTrigger(trigger);
      if (i % 40 == 0) Add(Box("twin" + std::to_string(i), p, {1.5f, 1, 1.5f}, layer));
      if (i % 40 == 0) Add(Box("twin'" + std::to_string(i), p, {1.5f, 1, 1.5f}, layer));
    }
    Add(Box("wall", {0, 0, 14}, {150, 4, 1}, "Wall"))->transform()->set_rotation(Quaternion::Euler(0, 10, 0));
    auto* area = Ball("area", {60, 0, 0}, 70.0f, "Area", false);
    Add(area)->set_isTrigger(true);
    Steps(1);
  }

  struct Query {
    Vector3 at;
    float radius;
    int size;  // 0: every hit
    uint32_t mask;
    QueryTriggers triggers;
  };

  // Around `near` (a random collider when null), at times only grazing its bounds.
  Query RandomQuery(const Collider* near = nullptr) {
    Query q;
    const float radii[] = {
        0.0f, Uniform(0.1f, 1.0f), 1.0f, Uniform(1.0f, 4.0f), QueryGrid::kMaxRadius, Uniform(4.01f, 12.0f)};
    q.radius = radii[Pick(6)];
    if (!near) near = colliders[Pick(static_cast<int>(colliders.size()))];
    const Bounds b = near->bounds();
    switch (Pick(8)) {
      case 0:
        q.at = Vector3(Uniform(-120, 120), 0, Uniform(-120, 120));  // often outside everything
        break;
      case 1:
      case 2: {
        // Just inside reach of the bounds' side: a circle's extreme point, wherever the cell lines fall.
        const float reach = q.radius - 1e-3f, side = Pick(2) ? 1.0f : -1.0f;
        q.at = b.center;
        if (Pick(2))
          q.at.x += side * (b.extents.x + reach);
        else
          q.at.z += side * (b.extents.z + reach);
        break;
      }
      default: q.at = b.center + Vector3(Uniform(-1.5f, 1.5f), 0, Uniform(-1.5f, 1.5f));
    }
    q.size = Pick(4);
    q.mask = kAllLayers;
    if (Pick(3) == 0) {
      q.mask = 0;
      for (const char* l : kLayers)
        if (Pick(2)) q.mask |= 1u << Layers::NameToLayer(l);
    }
    q.triggers = Pick(2) ? QueryTriggers::Include : QueryTriggers::Ignore;
    return q;
  }

  std::vector<Collider*> Run(const Query& q, bool grid) {
    world->settings.queryGrid = grid;
    std::vector<Collider*> out;
    if (q.size == 0) {
      out = Physics::OverlapSphere(q.at, q.radius, q.mask, q.triggers);
    } else {
      Collider* buf[3] = {};
      out.assign(buf, buf + Physics::OverlapSphereNonAlloc(q.at, q.radius, buf, q.size, q.mask, q.triggers));
    }
    world->settings.queryGrid = true;
    return out;
  }

  static std::string Describe(const Query& q) {
    return fmt::format("at ({}, {}) r {} size {} mask {:#x} triggers {}", q.at.x, q.at.z, q.radius, q.size, q.mask,
                       q.triggers == QueryTriggers::Include ? "in" : "out");
  }

  // The answer from first principles: each live collider's closest point, the filter, the sort.
  // Computed differently from the queries, so distances agree only up to rounding: within `kEps`
  // of the radius a collider may or may not be reported, and two distances that close may come in
  // either order. Distances that are exactly equal (twins, or both containing the point) must
  // come by instance id.
  void ExpectMatchesBruteForce(const Query& q, const std::vector<Collider*>& got) {
    constexpr float kEps = 1e-4f;
    struct Ref {
      float d;
      int id;
      Collider* c;
    };
    std::vector<Ref> refs;
    for (Collider* c : colliders) {
      if (!c->isActiveAndEnabled()) continue;
      if (!(q.mask & (1u << c->gameObject()->layer))) continue;
      if (q.triggers == QueryTriggers::Ignore && c->isTrigger()) continue;
      const Vector3 p = c->ClosestPoint(q.at);
      const float d = std::hypot(p.x - q.at.x, p.z - q.at.z);
      if (d <= q.radius + kEps) refs.push_back({d, c->GetInstanceID(), c});
    }
    std::sort(refs.begin(), refs.end(),
              [](const Ref& a, const Ref& b) { return a.d < b.d || (a.d == b.d && a.id < b.id); });
    auto refOf = [&](Collider* c) {
      return std::find_if(refs.begin(), refs.end(), [c](const Ref& r) { return r.c == c; });
    };

    const size_t limit = q.size == 0 ? refs.size() : static_cast<size_t>(q.size);
    size_t sure = 0;  // hits no rounding can lose
    for (const Ref& r : refs) sure += r.d <= q.radius - kEps;
    ASSERT_GE(got.size(), std::min(limit, sure)) << "hits missing";
    ASSERT_LE(got.size(), std::min(limit, refs.size())) << "reported what does not overlap or is filtered out";
    for (size_t i = 0; i < got.size(); ++i) {
      auto r = refOf(got[i]);
      ASSERT_NE(r, refs.end()) << "slot " << i << " '" << got[i]->gameObject()->name()
                               << "' does not overlap or is filtered out";
      ASSERT_EQ(std::count(got.begin(), got.end(), got[i]), 1) << "reported twice";
      if (i + 1 < got.size()) {
        auto next = refOf(got[i + 1]);
        ASSERT_NE(next, refs.end());
        EXPECT_LE(r->d, next->d + kEps) << "order at slot " << i;
        if (r->d == next->d) {
          EXPECT_LT(r->id, next->id) << "tie at slot " << i << " not by instance id";
        }
      }
    }
    // Nothing clearly nearer than the last reported hit was left out.
    const float last = got.empty() ? -1.0f : refOf(got.back())->d;
    for (const Ref& r : refs)
      if (r.d <= q.radius - kEps && (got.size() < limit || r.d < last - kEps)) {
        EXPECT_NE(std::find(got.begin(), got.end(), r.c), got.end())
            << "left out '" << r.c->gameObject()->name() << "'";
      }
  }
};

TEST_F(QueryGridTest, RandomWorldsMatchTheTreeAndABruteForce) {
  int gridHits = 0;
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    BuildWorld(seed);
    for (int i = 0; i < 1500; ++i) {
      const Query q = RandomQuery();
      SCOPED_TRACE(fmt::format("seed {} query {}: {}", seed, i, Describe(q)));
      const auto grid = Run(q, true);
      ASSERT_EQ(grid, Run(q, false)) << "grid and tree disagree";
      ExpectMatchesBruteForce(q, grid);
      if (HasFatalFailure()) return;
      if (q.radius <= QueryGrid::kMaxRadius) gridHits += static_cast<int>(grid.size());
    }
    for (auto* c : colliders) Object::DestroyImmediate(c->gameObject());
    colliders.clear();
    Steps(1);
  }
  EXPECT_GT(gridHits, 3000) << "the worlds are too sparse to test anything";
}

// Between steps queries see the world as of the last step, plus colliders created or removed
// since; the grid must not answer from an older picture than the tree does.
TEST_F(QueryGridTest, ChangesBetweenStepsShowAsTheTreeShowsThem) {
  BuildWorld(7);
  using Change = std::function<Collider*()>;  // returns the collider it changed
  auto some = [&](bool moving, int skip) {
    for (Collider* c : colliders)
      if ((c->attachedRigidbody() != nullptr) == moving && c->isActiveAndEnabled() && skip-- == 0) return c;
    return static_cast<Collider*>(nullptr);
  };
  const std::vector<std::pair<const char*, Change>> changes{
      {"spawn", [&] { return Add(Ball("new", colliders[3]->transform()->position(), 0.5f)); }},
      {"destroy",
       [&] {
         Object::DestroyImmediate(colliders[5]->gameObject());
         colliders.erase(colliders.begin() + 5);
         return colliders[5];  // its neighbour in the list: somewhere else to look
       }},
      {"disable",
       [&] {
         colliders[8]->set_enabled(false);
         return colliders[8];
       }},
      {"teleport",
       [&] {
         Collider* c = some(true, 0);
         c->attachedRigidbody()->set_position(colliders[20]->transform()->position() + Vector3(0.3f, 0, 0));
         return c;
       }},
      {"trigger",
       [&] {
         colliders[11]->set_isTrigger(!colliders[11]->isTrigger());
         return colliders[11];
       }},
      // Not seen until the next step by either path.
      {"move static",
       [&] {
         Collider* c = some(false, 2);
         c->transform()->set_position(colliders[30]->transform()->position());
         return c;
       }},
      {"layer",
       [&] {
         Collider* c = some(false, 4);
         c->gameObject()->layer = Layers::NameToLayer(c->gameObject()->layer == 0 ? "Npc" : "Default");
         return c;
       }},
  };
  for (bool queriedBefore : {false, true}) {
    for (auto& [name, change] : changes) {
      Steps(1);
      if (queriedBefore)
        Run({colliders[0]->transform()->position(), 1.0f, 2, kAllLayers, QueryTriggers::Include}, true);
      Collider* changed = change();
      // Right after the change, and once the next step has taken it in.
      for (int i = 0; i < 600; ++i) {
        if (i == 300) Steps(1);
        const Query q = RandomQuery(i % 2 ? changed : nullptr);
        SCOPED_TRACE(
            fmt::format("{} (queried before: {}, stepped: {}): {}", name, queriedBefore, i >= 300, Describe(q)));
        ASSERT_EQ(Run(q, true), Run(q, false)) << "grid and tree disagree";
      }
    }
  }
}

// Buildings shake in place when they are hit: the static grid moves them where it can instead of
// being built again, and must answer exactly as the tree does either way.
TEST_F(QueryGridTest, ShakingStaticsShowAsTheTreeShowsThem) {
  BuildWorld(11);
  std::vector<Collider*> statics;
  for (Collider* c : colliders)
    if (!c->attachedRigidbody() && c->isActiveAndEnabled()) statics.push_back(c);
  ASSERT_GT(statics.size(), 20u);
  for (int round = 0; round < 60; ++round) {
    std::vector<Collider*> moved;
    for (int k = 0, n = 1 + Pick(5); k < n; ++k) {
      Collider* c = statics[static_cast<size_t>(Pick(static_cast<int>(statics.size())))];
      Transform* t = c->transform();
      // Mostly a shake of a few centimetres; now and then a turn or a move far enough to change cells.
      const float reach = round % 7 == 0 ? 3.0f : 0.05f;
      t->set_position(t->position() + Vector3(Uniform(-reach, reach), 0, Uniform(-reach, reach)));
      if (round % 5 == 0) t->set_rotation(t->rotation() * Quaternion::Euler(0, Uniform(-2, 2), 0));
      moved.push_back(c);
    }
    Steps(1);
    for (int i = 0; i < 150; ++i) {
      const Query q = RandomQuery(i % 2 ? moved[static_cast<size_t>(i / 2) % moved.size()] : nullptr);
      SCOPED_TRACE(fmt::format("round {} query {}: {}", round, i, Describe(q)));
      const auto grid = Run(q, true);
      ASSERT_EQ(grid, Run(q, false)) << "grid and tree disagree";
      ExpectMatchesBruteForce(q, grid);
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace engine::test
