/*
 * Lays flat quads and thin boxes over the walls of a building's box; nothing is cut into the body,
 * so pieces cover one another by standing farther out. Floors fits whole storeys to a height and
 * Bays fits whole columns to a side. Windows and Balconies both use them, so equal fromY and style
 * line up their rows. Corner a must be the minimum and b the maximum, as the front is taken from
 * a.z.
 */
#include "game/world/models/FacadeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "game/world/models/CityPalette.h"
#include "game/world/models/MeshParts.h"

using engine::Color;
using engine::Mesh;
using engine::Vector3;

namespace {

// Small offsets keep frames and glass off the wall without depth fighting at match distance.
constexpr float kFrameOut = 0.03f;
// Glass stands farther out than the frame, so a frame can be a plain larger rectangle behind the
// pane that shows only as a border.
constexpr float kGlassOut = 0.06f;

// One wall of the box; right is the right-hand direction for someone outside facing that wall.
struct Side {
  Vector3 centre;  // on the wall plane at y = 0, middle of the side
  Vector3 normal;
  Vector3 right;
  float width;
};

// Front (-z) first.
void Sides(const Vector3& a, const Vector3& b, Side out[4]) {
  const float cx = (a.x + b.x) * 0.5f, cz = (a.z + b.z) * 0.5f;
  out[0] = {Vector3(cx, 0, a.z), Vector3::back, Vector3::right, b.x - a.x};
  out[1] = {Vector3(b.x, 0, cz), Vector3::right, Vector3::forward, b.z - a.z};
  out[2] = {Vector3(cx, 0, b.z), Vector3::forward, Vector3::left, b.x - a.x};
  out[3] = {Vector3(a.x, 0, cz), Vector3::left, Vector3::back, b.z - a.z};
}

// Whole bays that fit: 10 m at 3 m gives 3, 30 m gives 10 cut to a maxBays of 7, and a narrow side
// still gets 1. maxBays must be at least 1, or the clamp's bounds cross.
int Bays(float width, const FacadeStyle& s) {
  return std::clamp(static_cast<int>(std::floor(width / s.bayMetres)), 1, s.maxBays);
}

}  // namespace

// Rounds to the nearest count, so storeys stretch or shrink to fill the height: 5 m at 3.2 m is
// 1.56, giving 2 storeys of 2.5 m.
int FacadeBuilder::Floors(float fromY, float toY, float floorMetres) {
  return std::max(1, static_cast<int>(std::lround((toY - fromY) / floorMetres)));
}

void FacadeBuilder::Windows(Mesh& m, const Vector3& a, const Vector3& b, float fromY, const FacadeStyle& s) {
  if (s.windows == FacadeStyle::Windows::None || b.y - fromY < 1.2f) return;
  const int floors = Floors(fromY, b.y, s.floorMetres);
  const float floorH = (b.y - fromY) / static_cast<float>(floors);
  Side sides[4];
  Sides(a, b, sides);
  for (int si = 0; si < 4; ++si) {
    const Side& side = sides[si];
    for (int f = 0; f < floors; ++f) {
      // Window middles sit at 52% of the storey; y is absolute because Side::centre lies at y = 0.
      const float y = fromY + floorH * (static_cast<float>(f) + 0.52f);
      const Vector3 mid = side.centre + Vector3(0, y, 0);
      if (s.windows == FacadeStyle::Windows::Ribbon) {
        // The band stops 0.45 m short of each corner; a side 1.3 m wide or less gets none.
        const float hw = side.width * 0.5f - 0.45f;
        if (hw <= 0.2f) continue;
        MeshParts::Quad(m, mid + side.normal * kGlassOut, side.right, Vector3::up, hw, floorH * 0.27f, side.normal,
                        s.glass);
        MeshParts::Quad(m, mid + side.normal * kFrameOut - Vector3(0, floorH * 0.36f, 0), side.right, Vector3::up,
                        hw + 0.1f, 0.09f, side.normal, s.frame);
        continue;
      }
      const int bays = Bays(side.width, s);
      const float spacing = side.width / static_cast<float>(bays);
      const float hw = std::min(spacing * 0.28f, 0.75f), hh = floorH * 0.26f;
      for (int k = 0; k < bays; ++k) {
        // Offset from the wall's middle: 3 bays on 10 m give -3.33, 0 and 3.33.
        const float along = spacing * (static_cast<float>(k) + 0.5f) - side.width * 0.5f;
        // The gap is measured to the window's centre, on the front's first storey only. The
        // default of 0 skips nothing, since the test is strict.
        if (si == 0 && f == 0 && std::fabs(along) < s.doorGapMetres) continue;
        const Vector3 c = mid + side.right * along;
        if (s.windows == FacadeStyle::Windows::Framed)
          MeshParts::Quad(m, c + side.normal * kFrameOut, side.right, Vector3::up, hw + 0.14f, hh + 0.14f, side.normal,
                          s.frame);
        MeshParts::Quad(m, c + side.normal * kGlassOut, side.right, Vector3::up, hw, hh, side.normal, s.glass);
      }
    }
  }
}

void FacadeBuilder::Door(Mesh& m, const Vector3& a, const Vector3& b, const Color& door, const Color& canopy) {
  const float cx = (a.x + b.x) * 0.5f;
  const float h = std::min(2.1f, (b.y - a.y) * 0.7f);
  MeshParts::Quad(m, Vector3(cx, a.y + h * 0.5f, a.z - kGlassOut), Vector3::right, Vector3::up, 0.55f, h * 0.5f,
                  Vector3::back, door);
  MeshParts::Box(m, Vector3(cx - 0.85f, a.y + h + 0.05f, a.z - 0.55f), Vector3(cx + 0.85f, a.y + h + 0.22f, a.z),
                 canopy);
}

void FacadeBuilder::ShopFront(Mesh& m, const Vector3& a, const Vector3& b, float floorTop, float depth,
                              const Color& stripe, const Color& sign, const FacadeStyle& s) {
  const float width = b.x - a.x, cx = (a.x + b.x) * 0.5f;
  const float groundH = floorTop - a.y;
  const float glassTop = a.y + groundH * 0.68f;
  // Window frame, glass and a door in the middle.
  MeshParts::Quad(m, Vector3(cx, (a.y + glassTop) * 0.5f + 0.05f, a.z - kFrameOut), Vector3::right, Vector3::up,
                  width * 0.42f + 0.12f, (glassTop - a.y) * 0.5f + 0.05f, Vector3::back, s.frame);
  MeshParts::Quad(m, Vector3(cx, (a.y + 0.35f + glassTop) * 0.5f, a.z - kGlassOut), Vector3::right, Vector3::up,
                  width * 0.42f, (glassTop - a.y - 0.35f) * 0.5f, Vector3::back, s.glass);
  MeshParts::Quad(m, Vector3(cx, a.y + (glassTop - a.y) * 0.5f, a.z - kGlassOut - 0.02f), Vector3::right, Vector3::up,
                  0.5f, (glassTop - a.y) * 0.5f, Vector3::back, CityPalette::door);
  // Striped awning sloping down from the wall.
  if (depth > 0.1f) {
    const int stripes = std::clamp(static_cast<int>(width / 1.1f), 3, 9);
    const float x0 = cx - width * 0.46f, step = width * 0.92f / static_cast<float>(stripes);
    const float yWall = glassTop + 0.45f, yOut = glassTop - 0.05f;
    for (int i = 0; i < stripes; ++i) {
      const float l = x0 + step * static_cast<float>(i), r = l + step;
      const Color c = (i % 2 == 0) ? stripe : s.frame;
      // Each stripe is one tilted quad whose second axis climbs from the outer edge to the wall.
      // The wall edge is 0.5 higher, so at depth 1.2 the slope is 1.3 long and its half extent
      // 0.65.
      MeshParts::Quad(m, Vector3((l + r) * 0.5f, (yWall + yOut) * 0.5f, a.z - depth * 0.5f), Vector3::right,
                      Vector3(0, yWall - yOut, depth).normalized(), step * 0.5f,
                      std::sqrt(depth * depth + (yWall - yOut) * (yWall - yOut)) * 0.5f,
                      Vector3(0, depth, -(yWall - yOut)), c);
      // A valance strip hanging from the awning's edge.
      MeshParts::Quad(m, Vector3((l + r) * 0.5f, yOut - 0.14f, a.z - depth), Vector3::right, Vector3::up, step * 0.5f,
                      0.14f, Vector3::back, c);
    }
  }
  // The sign board above the awning, with a lighter panel for its lettering.
  const float signY = std::min(floorTop - 0.1f, glassTop + 1.2f);
  const float signW = std::min(width * 0.3f, 3.2f);
  // The board is 0.65 high and needs room over the glass. As the glass ends at 68% of the storey,
  // ground floors of about 2.81 m or less get no sign.
  if (signY - glassTop > 0.8f) {
    MeshParts::Box(m, Vector3(cx - signW, signY - 0.65f, a.z - 0.18f), Vector3(cx + signW, signY, a.z), sign, s.frame);
    MeshParts::Quad(m, Vector3(cx, signY - 0.325f, a.z - 0.2f), Vector3::right, Vector3::up, signW * 0.7f, 0.14f,
                    Vector3::back, s.frame);
  }
}

void FacadeBuilder::Balconies(Mesh& m, const Vector3& a, const Vector3& b, float fromY, float depth, const Color& slab,
                              const Color& rail, const FacadeStyle& s) {
  const int floors = Floors(fromY, b.y, s.floorMetres);
  const float floorH = (b.y - fromY) / static_cast<float>(floors);
  const float width = b.x - a.x;
  const int bays = Bays(width, s);
  const float spacing = width / static_cast<float>(bays);
  const float hw = std::min(spacing * 0.42f, 1.3f);
  for (int f = 1; f < floors; ++f) {
    const float y = fromY + floorH * static_cast<float>(f);
    // Starting at f % 2 staggers the balconies like a chequerboard: storey 1 uses bays 1, 3, 5 and
    // storey 2 uses 0, 2, 4. With a single bay, odd storeys get none.
    for (int k = f % 2; k < bays; k += 2) {
      const float x = a.x + spacing * (static_cast<float>(k) + 0.5f);
      MeshParts::Box(m, Vector3(x - hw, y, a.z - depth), Vector3(x + hw, y + 0.16f, a.z), slab);
      // The rail spans 0.15 to 0.95 above the slab's underside, starting just below the slab's top
      // at 0.16 so that no gap shows.
      MeshParts::Quad(m, Vector3(x, y + 0.55f, a.z - depth + 0.04f), Vector3::right, Vector3::up, hw - 0.04f, 0.4f,
                      Vector3::back, rail);
    }
  }
}

// The band is a solid box over the whole plan, so its top covers the body's roof. It stands out
// 0.12, farther than the glass, and hides whatever part of a window falls within its height.
void FacadeBuilder::Cornice(Mesh& m, const Vector3& a, const Vector3& b, float height, const Color& trim) {
  const float out = 0.12f;
  MeshParts::Box(m, Vector3(a.x - out, b.y - height, a.z - out), Vector3(b.x + out, b.y + kCorniceLip, b.z + out),
                 trim);
}
