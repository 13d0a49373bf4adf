/*
 * Walks a street plan and lays its surfaces into a single mesh, roads first and then crossings.
 * The plan supplies the rectangles and each road's direction; the helpers work in road-local
 * terms, with `u` along and `v` across, and Strip turns these back into x and z. Flat layers are
 * told apart by small height steps, since faces at one height would flicker against each other.
 * Roads must refer to valid crossings, as the plan uses their indices unchecked.
 */
#include "game/world/models/StreetModelBuilder.h"

#include <algorithm>
#include <cmath>

#include "game/world/models/CityPalette.h"
#include "game/world/models/MeshParts.h"

using engine::Mesh;
using engine::Vector3;

namespace {

constexpr float kCrosswalkGap = 0.5f;     // from the crossing square to the first stripe end
constexpr float kCrosswalkLength = 2.8f;  // along the road
constexpr float kStripeWidth = 0.55f;
constexpr float kDash = 2.2f, kDashGap = 2.4f;

// A rectangle in road-local terms: `u` along the road, `v` across it.
void Strip(Mesh& m, bool alongZ, float u0, float u1, float v0, float v1, float y, const engine::Color& c) {
  // On a road along z, `u` becomes z and `v` becomes x, so the two pairs trade places.
  if (alongZ)
    MeshParts::Flat(m, v0, u0, v1, u1, y, c);
  else
    MeshParts::Flat(m, u0, v0, u1, v1, y, c);
}

void Sidewalk(Mesh& m, float x0, float z0, float x1, float z1) {
  // Drops slivers under 5 cm, and also rectangles whose ends have crossed, as their size comes out
  // negative.
  if (x1 - x0 < 0.05f || z1 - z0 < 0.05f) return;
  MeshParts::Box(m, Vector3(x0, 0.0f, z0), Vector3(x1, StreetModelBuilder::kSidewalkY, z1), CityPalette::curb,
                 CityPalette::sidewalk);
}

void Markings(Mesh& m, bool alongZ, float u0, float u1, float v0, float v1) {
  const float width = v1 - v0, mid = (v0 + v1) * 0.5f;
  // Lines keep 1 m clear of the crosswalks, so they start 0.5 + 2.8 + 1 = 4.3 m from either end. A
  // road shorter than about 10.8 m has no room for a dash and gets none.
  const float start = u0 + kCrosswalkGap + kCrosswalkLength + 1.0f, end = u1 - kCrosswalkGap - kCrosswalkLength - 1.0f;
  if (end - start < kDash) return;
  const float y = StreetModelBuilder::kMarkingY;
  if (width >= StreetModelBuilder::kAvenueMetres) {
    // Avenue: a double centre line and dashed lane lines.
    Strip(m, alongZ, start, end, mid - 0.32f, mid - 0.14f, y, CityPalette::butter);
    Strip(m, alongZ, start, end, mid + 0.14f, mid + 0.32f, y, CityPalette::butter);
  }
  // n dashes have n - 1 gaps between them, hence the one gap added before dividing. On a 30 m road
  // 21.4 m is free: 23.8 / 4.6 gives 5 dashes covering 20.6 m, and the spare 0.8 m is split
  // between the ends.
  const int dashes = static_cast<int>((end - start + kDashGap) / (kDash + kDashGap));
  const float used = static_cast<float>(dashes) * (kDash + kDashGap) - kDashGap;
  const float first = start + (end - start - used) * 0.5f;
  for (int i = 0; i < dashes; ++i) {
    const float a = first + static_cast<float>(i) * (kDash + kDashGap);
    if (width >= StreetModelBuilder::kAvenueMetres) {
      for (float s : {-1.0f, 1.0f}) {
        // A quarter of the width from the middle halves each direction: 3.5 m either side on a 14
        // m avenue.
        const float v = mid + s * width * 0.25f;
        Strip(m, alongZ, a, a + kDash, v - 0.1f, v + 0.1f, y, CityPalette::roadMarking);
      }
    } else {
      Strip(m, alongZ, a, a + kDash, mid - 0.11f, mid + 0.11f, y, CityPalette::roadMarking);
    }
  }
}

// Zebra stripes across the road, the band starting `from` and running away from the crossing by `dir`.
void Crosswalk(Mesh& m, bool alongZ, float from, float dir, float v0, float v1) {
  // With dir = -1 the band runs toward lower `u`: from 30 it spans 29.5 down to 26.7, so the ends
  // are put in rising order when drawn.
  const float a = from + dir * kCrosswalkGap, b = a + dir * kCrosswalkLength;
  const float width = v1 - v0 - 1.0f;
  // Half a metre stays free at each curb. A 10 m road has 9 m for stripes, and 9 / 1.1 gives 8,
  // spaced 1.125 m apart. The minimum of one keeps the next division from being by zero.
  const int stripes = std::max(1, static_cast<int>(width / (kStripeWidth * 2.0f)));
  const float step = width / static_cast<float>(stripes);
  for (int i = 0; i < stripes; ++i) {
    const float v = v0 + 0.5f + step * (static_cast<float>(i) + 0.5f);
    Strip(m, alongZ, std::min(a, b), std::max(a, b), v - kStripeWidth * 0.5f, v + kStripeWidth * 0.5f,
          StreetModelBuilder::kMarkingY, CityPalette::roadMarking);
  }
}

}  // namespace

std::shared_ptr<Mesh> StreetModelBuilder::Build(const StreetPlan& plan) {
  auto mesh = std::make_shared<Mesh>();
  Mesh& m = *mesh;
  m.name = "Streets";
  const float s = plan.sidewalkMetres;
  for (const StreetPlan::Road& road : plan.roads) {
    const GroundRect r = plan.RoadRect(road);
    const bool alongZ = plan.AlongZ(road);
    MeshParts::Flat(m, r.x0, r.z0, r.x1, r.z1, kRoadY, CityPalette::road);
    if (alongZ) {
      Markings(m, true, r.z0, r.z1, r.x0, r.x1);
      // The direction points into the road from both ends, which keeps the stripes off the
      // crossing square.
      Crosswalk(m, true, r.z0, 1.0f, r.x0, r.x1);
      Crosswalk(m, true, r.z1, -1.0f, r.x0, r.x1);
      Sidewalk(m, r.x0 - s, r.z0, r.x0, r.z1);
      Sidewalk(m, r.x1, r.z0, r.x1 + s, r.z1);
    } else {
      Markings(m, false, r.x0, r.x1, r.z0, r.z1);
      Crosswalk(m, false, r.x0, 1.0f, r.z0, r.z1);
      Crosswalk(m, false, r.x1, -1.0f, r.z0, r.z1);
      Sidewalk(m, r.x0, r.z0 - s, r.x1, r.z0);
      Sidewalk(m, r.x0, r.z1, r.x1, r.z1 + s);
    }
  }
  for (int i = 0; i < static_cast<int>(plan.crossings.size()); ++i) {
    const GroundRect c = plan.CrossingRect(i);
    MeshParts::Flat(m, c.x0, c.z0, c.x1, c.z1, kRoadY, CityPalette::road);
    // Sidewalk corners, and a sidewalk along every side no road leaves from.
    Sidewalk(m, c.x0 - s, c.z0 - s, c.x0, c.z0);
    Sidewalk(m, c.x1, c.z0 - s, c.x1 + s, c.z0);
    Sidewalk(m, c.x0 - s, c.z1, c.x0, c.z1 + s);
    Sidewalk(m, c.x1, c.z1, c.x1 + s, c.z1 + s);
    // The order is +z, +x, -z, -x and must match the four tests below, or a sidewalk would block a
    // road's mouth.
    const std::vector<bool> open = plan.OpenSides(i);
    if (!open[0]) Sidewalk(m, c.x0, c.z1, c.x1, c.z1 + s);
    if (!open[1]) Sidewalk(m, c.x1, c.z0, c.x1 + s, c.z1);
    if (!open[2]) Sidewalk(m, c.x0, c.z0 - s, c.x1, c.z0);
    if (!open[3]) Sidewalk(m, c.x0 - s, c.z0, c.x0, c.z1);
  }
  m.Apply();
  return mesh;
}
