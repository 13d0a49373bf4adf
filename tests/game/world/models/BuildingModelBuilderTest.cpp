/*
 * Checks generated building meshes through their bounds, triangle counts, vertices and colours.
 * BuildMesh is called directly where a test wants a particular level, variant, colour and box,
 * while Build goes from a level, size and seed to a variant, a cached mesh and the scale that fits
 * that mesh to the requested box. Building names supply two of those inputs, the level from
 * LevelFromName and the seed from SeedFromName. The mesh cache and the log outlive a single test,
 * so the tests that count their entries reset them first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "game/world/models/BuildingModelBuilder.h"
#include "game/world/models/MeshParts.h"

using engine::Vector3;

namespace {

constexpr float kEps = 1e-3f;
// Levels run from 0 to kMaxLevel inclusive, hence the extra one.
constexpr int kLevels = BuildingModelBuilder::kMaxLevel + 1;
constexpr int kVariants = BuildingModelBuilder::kVariantsPerLevel;

int Tris(const engine::Mesh& m) { return MeshParts::Triangles(m); }

}  // namespace

// Compares the mean over a level's variants, so one low variant is fine as long as the average
// rises strictly. Both running values start at zero, which makes level 0 prove it has some height
// and some triangles.
TEST(BuildingModelBuilder, TallerAndRicherWithEachLevel) {
  float lastHeight = 0.0f, lastTris = 0.0f;
  for (int level = 0; level < kLevels; ++level) {
    float height = 0.0f, tris = 0.0f;
    for (int v = 0; v < kVariants; ++v) {
      auto mesh = BuildingModelBuilder::BuildMesh(level, v, 0, BuildingModelBuilder::DefaultSize(level));
      height += mesh->bounds().max().y / kVariants;
      // The cast keeps the division in floating point; as integers, each share would be cut down
      // before being summed.
      tris += static_cast<float>(Tris(*mesh)) / kVariants;
    }
    EXPECT_GT(height, lastHeight) << "level " << level;
    EXPECT_GT(tris, lastTris) << "level " << level;
    lastHeight = height, lastTris = tris;
  }
}

// Every style at small, usual, huge and odd boxes: inside the box and inside the budget.
TEST(BuildingModelBuilder, EveryStyleFitsItsBoxWithinTheTriangleBudget) {
  for (int level = 0; level < kLevels; ++level) {
    const Vector3 usual = BuildingModelBuilder::DefaultSize(level);
    // Besides the usual box these are a 3 x 3 footprint at 60% of the usual height, a 42 x 38 one
    // at 120%, a strip five times as deep as it is wide, and a slab only 2.5 high.
    const Vector3 boxes[] = {usual,
                             {3.0f, usual.y * 0.6f, 3.0f},
                             {42.0f, usual.y * 1.2f, 38.0f},
                             {6.0f, usual.y, 30.0f},
                             {28.0f, 2.5f, 5.0f}};
    for (int v = 0; v < kVariants; ++v)
      for (int colour : {0, 5})
        for (const Vector3& box : boxes) {
          auto mesh = BuildingModelBuilder::BuildMesh(level, v, colour, box);
          const auto& b = mesh->bounds();
          SCOPED_TRACE(mesh->name + " box " + std::to_string(box.x) + "x" + std::to_string(box.y) + "x" +
                       std::to_string(box.z));
          EXPECT_LE(Tris(*mesh), BuildingModelBuilder::kTriangleBudget);
          EXPECT_GE(Tris(*mesh), 10) << "at least a body and its roof";
          // The mesh origin is the centre of the footprint at ground level, so x and z run to half
          // the box either way and y starts at 0. A box 42 wide allows x from -21 to 21.
          EXPECT_GE(b.min().x, -box.x * 0.5f - kEps);
          EXPECT_LE(b.max().x, box.x * 0.5f + kEps);
          EXPECT_GE(b.min().z, -box.z * 0.5f - kEps);
          EXPECT_LE(b.max().z, box.z * 0.5f + kEps);
          EXPECT_GE(b.min().y, -kEps);
          EXPECT_LE(b.max().y, box.y + kEps);
          // For the 2.5 high box the top must be above 1.75.
          EXPECT_GT(b.max().y, box.y * 0.7f) << "the model should fill most of its height";
        }
  }
}

TEST(BuildingModelBuilder, SameSeedSameModelAndNearSizesShareOneMesh) {
  BuildingModelBuilder::ClearCache();
  const Vector3 size(14.3f, 16.2f, 11.8f);
  const uint32_t seed = BuildingModelBuilder::SeedFromName("3_Office_12");
  const BuildingModel a = BuildingModelBuilder::Build(3, size, seed);
  const BuildingModel b = BuildingModelBuilder::Build(3, size, seed);
  EXPECT_EQ(a.mesh, b.mesh);
  EXPECT_EQ(a.variant, b.variant);

  // A building a few centimetres different draws with the same mesh, stretched to its own box.
  const Vector3 near(14.1f, 15.9f, 12.2f);
  const BuildingModel c = BuildingModelBuilder::Build(3, near, seed);
  EXPECT_EQ(a.mesh, c.mesh);
  const auto& bounds = c.mesh->bounds();
  // These are the bounds of the shared mesh, built for another size, so they only compare with
  // this box after multiplying by c.scale. Here the limit for x is half of 14.1, or 7.05.
  EXPECT_LE(bounds.max().x * c.scale.x, near.x * 0.5f + kEps);
  EXPECT_LE(bounds.max().y * c.scale.y, near.y + kEps);
  EXPECT_GE(bounds.min().z * c.scale.z, -near.z * 0.5f - kEps);
  // All three Build calls must have landed on one entry, which is countable only because the cache
  // was cleared at the start.
  EXPECT_EQ(BuildingModelBuilder::CachedMeshCount(), 1);

  // A fresh build of the same style is the same geometry, vertex for vertex.
  auto x = BuildingModelBuilder::BuildMesh(4, 1, 2, {16, 24, 16});
  auto y = BuildingModelBuilder::BuildMesh(4, 1, 2, {16, 24, 16});
  // Fatal on a mismatch, since the loop indexes both meshes with the same i.
  ASSERT_EQ(x->vertexCount(), y->vertexCount());
  for (int i = 0; i < x->vertexCount(); ++i) {
    EXPECT_EQ(x->vertices[i], y->vertices[i]);
    EXPECT_EQ(x->colors[i], y->colors[i]);
  }
}

// Forty names that differ only in their number must between them hit every variant. The set drops
// repeats, so its size is the number of different variants reached.
TEST(BuildingModelBuilder, SeedsFromNamesReachEveryStyle) {
  std::set<int> styles;
  for (int i = 0; i < 40; ++i)
    styles.insert(
        BuildingModelBuilder::VariantFor(2, BuildingModelBuilder::SeedFromName("2_Shop_" + std::to_string(i))));
  EXPECT_EQ(styles.size(), static_cast<size_t>(kVariants));
  EXPECT_EQ(BuildingModelBuilder::SeedFromName("2_Shop_7"), BuildingModelBuilder::SeedFromName("2_Shop_7"));
  EXPECT_NE(BuildingModelBuilder::SeedFromName("2_Shop_7"), BuildingModelBuilder::SeedFromName("2_Shop_8"));
}

TEST(BuildingModelBuilder, LevelComesFromTheNamesFirstDigit) {
  engine::Log::ResetForTests();
  // A name without a leading digit falls back to level 0 and a digit above the top level is
  // clamped, 8 to 5, and both are logged. "0_Kiosk" also gives 0 but silently, so the log is what
  // tells a real level 0 from the fallback.
  const struct {
    const char* name;
    int level;
    bool logged;
  } cases[] = {{"3_Tower_12", 3, false}, {"0_Kiosk", 0, false}, {"5_Spire_1", 5, false},
               {"Tower_12", 0, true},    {"", 0, true},         {"8_Huge", 5, true}};
  for (const auto& c : cases) {
    const int before = static_cast<int>(engine::Log::Lines().size());
    EXPECT_EQ(BuildingModelBuilder::LevelFromName(c.name), c.level) << c.name;
    const auto lines = engine::Log::Lines();
    // The count is compared first, so back() is never called on an empty log. The name must appear
    // in the newest line, so an unrelated message does not pass for this one.
    const bool logged = static_cast<int>(lines.size()) > before &&
                        lines.back().text.find(std::string("building ") + c.name) != std::string::npos;
    EXPECT_EQ(logged, c.logged) << c.name;
  }
}

TEST(BuildingModelBuilder, MissingOrBrokenSizesFallBackToTheLevelsUsualBox) {
  const Vector3 usual = BuildingModelBuilder::DefaultSize(2);
  // One bad value of each sort: zero, negative and NaN. NaN is false in every ordered comparison,
  // so a plain test for a size <= 0 would let it through.
  auto mesh = BuildingModelBuilder::BuildMesh(2, 0, 0, Vector3(0.0f, -3.0f, std::nanf("")));
  EXPECT_LE(mesh->bounds().max().y, usual.y + kEps);
  EXPECT_GT(mesh->bounds().max().y, usual.y * 0.7f);
  EXPECT_LE(mesh->bounds().max().x, usual.x * 0.5f + kEps);
}

// Two upward faces of different colours in one plane fight in the depth buffer: from the match
// camera a roof edge shows as a comb of both colours. Every lid must stand clear of the others.
TEST(BuildingModelBuilder, NoTwoRoofFacesOfDifferentColoursShareAPlane) {
  // The ground rectangle around one level triangle, with its height and the colour of its first
  // vertex.
  struct Lid {
    float y, x0, z0, x1, z1;
    engine::Color c;
  };
  for (int level = 0; level < kLevels; ++level)
    for (int v = 0; v < kVariants; ++v) {
      auto mesh = BuildingModelBuilder::BuildMesh(level, v, 0, BuildingModelBuilder::DefaultSize(level));
      std::vector<Lid> lids;
      for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
        const Vector3& a = mesh->vertices[mesh->triangles[t]];
        const Vector3& b = mesh->vertices[mesh->triangles[t + 1]];
        const Vector3& c = mesh->vertices[mesh->triangles[t + 2]];
        // Only levelness is tested, not winding, so level undersides are collected as well.
        if (std::fabs(a.y - b.y) > 1e-5f || std::fabs(a.y - c.y) > 1e-5f) continue;  // not level
        // Half of an axis-aligned quad gives the rectangle of the whole quad: corners (0,0), (4,0)
        // and (0,4) become 0 to 4 on both axes.
        lids.push_back({a.y, std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}), std::max({a.x, b.x, c.x}),
                        std::max({a.z, b.z, c.z}), mesh->colors[mesh->triangles[t]]});
      }
      for (size_t i = 0; i < lids.size(); ++i)
        for (size_t j = i + 1; j < lids.size(); ++j) {
          const Lid &p = lids[i], &q = lids[j];
          if (std::fabs(p.y - q.y) > 1e-3f || p.c == q.c) continue;
          // The overlap on each axis is the nearer far edge minus the farther near edge. Spans 0
          // to 4 and 3 to 8 give 1, spans 0 to 4 and 4 to 8 give 0, and a gap is negative. Both
          // axes must be positive, so lids that only touch along an edge are allowed.
          const float ox = std::min(p.x1, q.x1) - std::max(p.x0, q.x0),
                      oz = std::min(p.z1, q.z1) - std::max(p.z0, q.z0);
          EXPECT_FALSE(ox > 1e-3f && oz > 1e-3f) << mesh->name << ": two colours overlap at height " << p.y;
        }
    }
}
