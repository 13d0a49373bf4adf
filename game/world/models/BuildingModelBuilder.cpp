/*
 * Composes building meshes from a table of recipes and shares them through a cache. Build derives
 * variant and colour from the seed, rounds the size to whole metres and calls BuildMesh only when
 * the cache has no mesh for that combination. BuildMesh runs Compose with ever cheaper windows
 * until the triangle budget is met. Compose stacks the recipe's tiers from the ground up, dresses
 * each with windows, shop, door or balconies, and leaves the space above the last block to
 * Roofing. Meshes stand on y = 0, centred in x and z, with the front towards negative z.
 */
#include "game/world/models/BuildingModelBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/Log.h"
#include "game/world/models/CityPalette.h"
#include "game/world/models/FacadeBuilder.h"
#include "game/world/models/MeshParts.h"

using engine::Color;
using engine::Mesh;
using engine::Vector3;
using W = FacadeStyle::Windows;

namespace {

// BodyTop reserves the height for each kind and Roofing fills it, so a new kind needs a case in
// both. Without one the body takes the whole height and no roof is drawn.
enum class Roof { Slab, Flat, Gable, Hip, Spire, Crown };

// One stacked block of a building. `inset` is a fraction of the shorter footprint side left open
// on every side; `top` the fraction of the body height where the block ends.
struct Tier {
  // Compose never goes below kMinWallInset: 0.05 of a 10 metre side gives 0.5 metres, while 0.04
  // of a 5 metre side gives 0.2 and is raised to 0.25.
  float inset;
  float top;
  W windows;
  // On the first tier this also decides how far the front wall steps back.
  bool balconies = false;
};

// tierCount must match the number of tiers filled in, three at most; Compose does not look at the
// rest.
struct Recipe {
  const char* name;
  std::array<Tier, 3> tiers;
  int tierCount;
  Roof roof;
  // Every recipe in the table sets either shop or door, not both.
  bool shop;    // shop front on the ground floor, with awning and sign
  bool door;    // a plain front door instead
  int acUnits;  // rooftop machinery on flat roofs
  int tanks;    // water tanks on flat roofs
  // Read by flat and hip roofs; a crown roof draws its mast whatever this says.
  bool antenna;
};

// Styles by level; three per level. Lower levels are single blocks, the high ones step back.
const Recipe kRecipes[6][3] = {
    {{"Kiosk", {{{0.10f, 1.0f, W::None}}}, 1, Roof::Slab, true, false, 0, 0, false},
     {"Shed", {{{0.06f, 1.0f, W::Single}}}, 1, Roof::Gable, false, true, 0, 0, false},
     {"Stall", {{{0.10f, 1.0f, W::None}}}, 1, Roof::Hip, true, false, 0, 0, false}},
    {{"House", {{{0.05f, 1.0f, W::Framed}}}, 1, Roof::Gable, false, true, 0, 0, false},
     {"FlatHouse", {{{0.05f, 1.0f, W::Framed}}}, 1, Roof::Flat, false, true, 1, 0, false},
     {"CornerShop", {{{0.05f, 1.0f, W::Single}}}, 1, Roof::Flat, true, false, 1, 0, false}},
    {{"ShopFlats", {{{0.04f, 1.0f, W::Framed}}}, 1, Roof::Flat, true, false, 2, 1, false},
     {"Townhouse", {{{0.04f, 1.0f, W::Framed, true}}}, 1, Roof::Gable, false, true, 0, 0, false},
     {"Cafe", {{{0.04f, 0.34f, W::Ribbon}, {0.08f, 1.0f, W::Single}}}, 2, Roof::Flat, true, false, 2, 0, false}},
    {{"Apartments", {{{0.04f, 1.0f, W::Framed, true}}}, 1, Roof::Flat, false, true, 2, 1, false},
     {"Terraces", {{{0.04f, 0.62f, W::Single}, {0.18f, 1.0f, W::Single}}}, 2, Roof::Flat, true, false, 1, 1, false},
     {"Office", {{{0.04f, 1.0f, W::Ribbon}}}, 1, Roof::Flat, true, false, 3, 0, true}},
    {{"OfficeTower", {{{0.03f, 0.2f, W::Ribbon}, {0.12f, 1.0f, W::Single}}}, 2, Roof::Flat, true, false, 2, 1, true},
     {"SteppedTower",
      {{{0.03f, 0.45f, W::Framed}, {0.13f, 0.8f, W::Framed}, {0.23f, 1.0f, W::Framed}}},
      3,
      Roof::Flat,
      false,
      true,
      1,
      1,
      false},
     {"ResidentTower", {{{0.04f, 1.0f, W::Framed, true}}}, 1, Roof::Flat, false, true, 2, 2, false}},
    {{"SpireTower",
      {{{0.03f, 0.22f, W::Ribbon}, {0.13f, 0.82f, W::Framed}, {0.22f, 1.0f, W::Framed}}},
      3,
      Roof::Spire,
      true,
      false,
      0,
      0,
      false},
     {"CrownTower", {{{0.03f, 0.25f, W::Ribbon}, {0.15f, 1.0f, W::Framed}}}, 2, Roof::Crown, true, false, 0, 0, true},
     {"PeakTower", {{{0.03f, 0.3f, W::Ribbon}, {0.16f, 1.0f, W::Framed}}}, 2, Roof::Hip, true, false, 0, 0, true}},
};

constexpr float kMinWallInset = 0.25f;  // room for cornices and window frames inside the box
constexpr float kAwningDepth = 1.0f;
constexpr float kBalconyDepth = 0.75f;
constexpr float kCanopyDepth = 0.55f;  // FacadeBuilder::Door's canopy

struct Palette {
  Color body, accent, upper, roof;
};

// Asks CityPalette::Facade for numbers up to colour + 5, so that function has to accept more than
// the colours Build can pick.
Palette PaletteFor(int colour, const Recipe& r) {
  Palette p;
  p.body = CityPalette::Facade(colour);
  p.accent = CityPalette::Facade(colour + 3);
  p.upper = CityPalette::Shade(p.body, 0.35f);
  // Roofs are what the match camera sees most: a deeper tone of the walls (tiles in a neighbouring
  // colour for pitched roofs), so the town reads as colour from above, not as white lids.
  p.roof = (r.roof == Roof::Gable || r.roof == Roof::Hip) ? CityPalette::Shade(CityPalette::Facade(colour + 5), -0.16f)
                                                          : CityPalette::Shade(p.body, -0.12f);
  return p;
}

// How high the stacked body may go so the roof and what stands on it stay inside the box.
float BodyTop(const Recipe& r, float h, float shorter) {
  switch (r.roof) {
    case Roof::Slab: return h - 0.3f;
    case Roof::Flat: {
      // Room for what stands on the roof, where the roof is big enough to carry it.
      if (r.tanks > 0 && shorter >= 6.0f && h >= 6.0f) return h - 2.0f;
      // Machinery needs 0.74 metres by the test in RoofDetails, so 0.9 leaves it room.
      if ((r.acUnits > 0 || r.antenna) && shorter >= 4.0f && h >= 3.0f) return h - 0.9f;
      return h - 0.1f;
    }
    // Low houses get the larger share of roof: at 6 metres the walls end at 3.6, at 10 metres they
    // end at 7.2.
    case Roof::Gable: return h * (h < 7.0f ? 0.6f : 0.72f);
    // At 34 metres the body ends at 29.24, which leaves 4.76 for the roof, enough for the antenna
    // that Roofing adds above 4.
    case Roof::Hip: return h * (h > 20.0f ? 0.86f : 0.7f);
    case Roof::Spire: return h * 0.74f;
    case Roof::Crown: return h * 0.82f;
  }
  return h;
}

struct Block {
  Vector3 min, max;
};

// Places what stands on a flat roof and leaves out whatever would not fit under h, the top of the
// box. The size limits are tested again here because the top block can be much narrower than the
// footprint that BodyTop judged.
void RoofDetails(Mesh& m, const Recipe& r, const Block& top, const Palette& p, float h) {
  const float w = top.max.x - top.min.x, d = top.max.z - top.min.z;
  const float y = top.max.y + 0.02f;
  // Tanks stand at the back so they never hide the front; machinery in a row in the middle.
  for (int i = 0; i < r.tanks; ++i) {
    // There are only two places, so a recipe must not ask for more than two tanks; a third would
    // stand inside the second.
    const float x = top.min.x + w * (i == 0 ? 0.28f : 0.72f), z = top.max.z - std::min(1.6f, d * 0.3f);
    if (w < 3.5f || d < 3.5f || y + 1.97f > h) break;
    MeshParts::Box(m, Vector3(x - 0.65f, y, z - 0.65f), Vector3(x + 0.65f, y + 0.5f, z + 0.65f), CityPalette::metal);
    MeshParts::Cylinder(m, Vector3(x, y + 0.5f, z), 0.7f, 0.7f, 1.05f, 8, CityPalette::Shade(p.accent, -0.05f),
                        p.accent);
    MeshParts::Cylinder(m, Vector3(x, y + 1.55f, z), 0.76f, 0.0f, 0.4f, 8, CityPalette::Shade(p.accent, -0.2f),
                        p.accent);
  }
  for (int i = 0; i < r.acUnits; ++i) {
    // Spaces the units evenly with a gap at both ends: two units on a 12 metre roof stand at 4 and
    // 8 metres.
    const float x = top.min.x + w * (static_cast<float>(i) + 1.0f) / static_cast<float>(r.acUnits + 1);
    const float z = top.min.z + d * 0.42f;
    if (w < 2.5f || d < 2.5f || y + 0.72f > h) break;
    MeshParts::Box(m, Vector3(x - 0.5f, y, z - 0.4f), Vector3(x + 0.5f, y + 0.7f, z + 0.4f), CityPalette::machine);
    // Lies a centimetre above the unit's top, so the two surfaces do not flicker through each
    // other.
    MeshParts::Flat(m, x - 0.3f, z - 0.25f, x + 0.3f, z + 0.25f, y + 0.71f, CityPalette::metal);
  }
  if (r.antenna && y + 0.3f < h) {
    const float x = top.min.x + w * 0.8f, z = top.min.z + d * 0.75f;
    MeshParts::Box(m, Vector3(x - 0.08f, y, z - 0.08f), Vector3(x + 0.08f, h, z + 0.08f), CityPalette::trim);
  }
}

// Fills the space between the top block and the box height h. Each kind has to end at or below h,
// because Build scales the mesh on the assumption that it fits the box.
void Roofing(Mesh& m, const Recipe& r, const Block& top, const Palette& p, float h, const Vector3& box) {
  const Vector3& a = top.min;
  const Vector3& b = top.max;
  const float w = b.x - a.x, d = b.z - a.z;
  switch (r.roof) {
    case Roof::Slab: {
      // A flat lid overhanging the kiosk, with a sign standing on it.
      const float ox = std::min(0.3f, box.x * 0.5f + a.x), oz = std::min(0.3f, box.z * 0.5f + a.z);
      // The side overhang is limited by the gap between wall and box: a 4.5 metre box with a 0.45
      // inset has 0.45 free and the lid takes 0.3 of it.
      MeshParts::Box(m, Vector3(a.x - ox, b.y, a.z - oz), Vector3(b.x + ox, h, b.z + oz), CityPalette::trim);
      break;
    }
    case Roof::Flat:
      FacadeBuilder::Cornice(m, a, b, 0.35f, CityPalette::trim);
      // The roof surface stays inside the cornice and just above its lip, so it is not buried by
      // it.
      MeshParts::Flat(m, a.x + 0.3f, a.z + 0.3f, b.x - 0.3f, b.z - 0.3f, b.y + FacadeBuilder::kCorniceLip + 0.01f,
                      p.roof);
      RoofDetails(m, r, top, p, h);
      break;
    case Roof::Gable: {
      // Comes to 0.25, the smallest gap a wall can have to the box, so the eaves do not stick out
      // at the sides.
      const float over = std::min(0.3f, kMinWallInset);
      MeshParts::GableRoof(m, Vector3(a.x - over, b.y, a.z - over), Vector3(b.x + over, h, b.z + over), w >= d, p.roof,
                           p.upper);
      if (w >= 4.0f && d >= 4.0f) {
        // A chimney through the back slope, its top below the ridge.
        const float cx = a.x + w * 0.72f, cz = b.z - d * 0.3f;
        MeshParts::Box(m, Vector3(cx - 0.35f, b.y, cz - 0.35f),
                       Vector3(cx + 0.35f, b.y + (h - b.y) * 0.85f, cz + 0.35f), CityPalette::Shade(p.body, -0.15f),
                       CityPalette::metal);
      }
      break;
    }
    case Roof::Hip: {
      // The mast takes the top 2 metres from the pyramid, so a roof of 4 metres or less goes
      // without and keeps its full height.
      const bool antenna = r.antenna && h - b.y > 4.0f;
      FacadeBuilder::Cornice(m, a, b, 0.3f, CityPalette::trim);
      MeshParts::Pyramid(m, Vector3(a.x - 0.1f, b.y, a.z - 0.1f),
                         Vector3(b.x + 0.1f, h - (antenna ? 2.0f : 0.0f), b.z + 0.1f), p.roof);
      if (antenna)
        MeshParts::Box(m, Vector3(-0.08f + (a.x + b.x) * 0.5f, h - 2.2f, -0.08f + (a.z + b.z) * 0.5f),
                       Vector3(0.08f + (a.x + b.x) * 0.5f, h, 0.08f + (a.z + b.z) * 0.5f), CityPalette::trim);
      break;
    }
    case Roof::Spire: {
      // Two setbacks of a crown, then the needle.
      FacadeBuilder::Cornice(m, a, b, 0.4f, CityPalette::trim);
      // Each setback rises 18 percent of the free height, which leaves 64 percent for the needle.
      // With 8.84 metres free that is about 1.59 twice and 5.66.
      const float s1 = std::min(w, d) * 0.18f, rise = (h - b.y) * 0.18f;
      MeshParts::Box(m, Vector3(a.x + s1, b.y, a.z + s1), Vector3(b.x - s1, b.y + rise, b.z - s1), p.upper,
                     CityPalette::trim);
      const float s2 = std::min(w, d) * 0.32f;
      MeshParts::Box(m, Vector3(a.x + s2, b.y + rise, a.z + s2), Vector3(b.x - s2, b.y + rise * 2.0f, b.z - s2),
                     p.accent, CityPalette::trim);
      const Vector3 c((a.x + b.x) * 0.5f, b.y + rise * 2.0f, (a.z + b.z) * 0.5f);
      // The needle's radius of 0.16 stays within the upper setback, whose half width is 0.18 of
      // the shorter side. Its height is measured from its foot, so the tip meets h exactly.
      MeshParts::Cylinder(m, c, std::min(w, d) * 0.16f, 0.0f, h - c.y, 6, CityPalette::trim, CityPalette::trim);
      break;
    }
    case Roof::Crown: {
      FacadeBuilder::Cornice(m, a, b, 0.4f, CityPalette::trim);
      const Vector3 c((a.x + b.x) * 0.5f, b.y, (a.z + b.z) * 0.5f);
      // The roof is divided by span: the drum to 0.3, a slightly wider ring to 0.36 and the cone
      // to 0.7.
      const float rad = std::min(w, d) * 0.36f, span = h - b.y;
      MeshParts::Cylinder(m, c, rad, rad, span * 0.3f, 10, p.accent, CityPalette::trim);
      MeshParts::Cylinder(m, c + Vector3(0, span * 0.3f, 0), rad * 1.08f, rad * 1.08f, span * 0.06f, 10,
                          CityPalette::trim, CityPalette::trim);
      MeshParts::Cylinder(m, c + Vector3(0, span * 0.36f, 0), rad, 0.0f, span * 0.34f, 10, CityPalette::glassLight,
                          CityPalette::glassLight);
      // Starts at 0.6 of the span, inside the cone, and comes out through its tip at 0.7 before
      // running up to h.
      MeshParts::Box(m, c + Vector3(-0.09f, span * 0.6f, -0.09f), Vector3(c.x + 0.09f, h, c.z + 0.09f),
                     CityPalette::trim);
      break;
    }
  }
}

// Turns a tier's window kind into settings for FacadeBuilder, simpler with each quality step. Step
// 0 is the full design.
FacadeStyle StyleFor(W windows, const Palette& p, int quality, bool door) {
  FacadeStyle s;
  // Cheaper windows when a big box would run over the triangle budget.
  if (quality >= 1 && windows == W::Framed) windows = W::Single;
  // Must follow the test above: at quality 2 framed windows first become single and then ribbon.
  // At quality 1 single windows stay as they are.
  if (quality >= 2 && windows == W::Single) windows = W::Ribbon;
  s.windows = windows;
  // Wider bays and a lower limit both mean fewer windows on a wall.
  s.bayMetres = quality >= 1 ? 4.0f : 3.0f;
  s.maxBays = quality >= 1 ? 5 : 7;
  s.glass = CityPalette::glass;
  s.frame = CityPalette::trim;
  // Keeps the windows clear of the front door; zero closes the gap on blocks without one.
  s.doorGapMetres = door ? 1.3f : 0.0f;
  (void)p;
  return s;
}

// Builds one complete mesh inside the given box. A higher quality number means fewer triangles,
// not more detail; the blocks and the roof are the same at each step.
std::shared_ptr<Mesh> Compose(const Recipe& r, int colour, const Vector3& box, int quality) {
  auto mesh = std::make_shared<Mesh>();
  Mesh& m = *mesh;
  const Palette p = PaletteFor(colour, r);
  const float h = box.y;
  const float shorter = std::min(box.x, box.z);
  // Keeps very low boxes from losing their walls: a 1 metre box with a slab roof would get 0.7
  // metres of body and gets 1 instead.
  const float bodyTop = std::max(BodyTop(r, h, shorter), std::min(h, 1.0f));
  // Awnings, balconies and door canopies stick out of the front; the wall steps back to keep them in the box.
  const bool frontBuilt = r.shop || r.tiers[0].balconies || r.door;
  // Only the deepest feature counts, so the order of the tests matters: shop 1.0, then balconies
  // 0.75, then the door's canopy 0.55.
  const float frontDepth = r.shop ? kAwningDepth : (r.tiers[0].balconies ? kBalconyDepth : kCanopyDepth);

  Block below{Vector3(-box.x * 0.5f, 0, -box.z * 0.5f), Vector3(box.x * 0.5f, 0, box.z * 0.5f)};
  // Holds the last block that was built. It starts as the bare footprint at height 0, which the
  // first tier replaces.
  Block top = below;
  for (int t = 0; t < r.tierCount; ++t) {
    const Tier& tier = r.tiers[t];
    // Insets are measured from the box, not from the block below. With a shorter side of 16 metres
    // SteppedTower's tiers stand in by 0.48, 2.08 and 3.68.
    const float inset = std::max(kMinWallInset, tier.inset * shorter);
    Block b;
    b.min = Vector3(-box.x * 0.5f + inset, top.max.y, -box.z * 0.5f + inset);
    // Tier tops are fractions of the body, not of the box: with a body of 22 metres SteppedTower's
    // blocks end at 9.9, 17.6 and 22.
    b.max = Vector3(box.x * 0.5f - inset, bodyTop * tier.top, box.z * 0.5f - inset);
    if (t == 0) {
      b.min.y = 0.0f;
      // Takes the deeper of the two insets. In a box 16 metres deep a door asks for 0.6, more than
      // an inset of 0.48, so the wall stands at -7.4.
      if (frontBuilt) b.min.z = std::max(b.min.z, -box.z * 0.5f + frontDepth + 0.05f);
    } else {
      // Upper blocks never come forward of the block under them.
      b.min.x = std::max(b.min.x, top.min.x), b.max.x = std::min(b.max.x, top.max.x);
      b.min.z = std::max(b.min.z, top.min.z), b.max.z = std::min(b.max.z, top.max.z);
    }
    // Ends the stack at the first block too small to show; the roof then goes on the last one that
    // was built.
    if (b.max.x - b.min.x < 0.6f || b.max.z - b.min.z < 0.6f || b.max.y - b.min.y < 0.3f) break;
    const Color wall = (t == 0 || r.tierCount == 1) ? p.body : (t == 1 ? p.upper : p.body);
    MeshParts::Box(m, b.min, b.max, wall, p.roof);
    // Finishes the ledge left around the next, narrower block. The last block gets its edge from
    // Roofing instead.
    if (t + 1 < r.tierCount) {
      FacadeBuilder::Cornice(m, b.min, b.max, 0.3f, CityPalette::trim);
      MeshParts::Flat(m, b.min.x + 0.3f, b.min.z + 0.3f, b.max.x - 0.3f, b.max.z - 0.3f,
                      b.max.y + FacadeBuilder::kCorniceLip + 0.01f, p.roof);
    }
    // A block lower than 2.4 metres gets no shop front, and its windows start at the bottom
    // instead.
    const bool groundShop = t == 0 && r.shop && b.max.y >= 2.4f;
    const FacadeStyle style = StyleFor(tier.windows, p, quality, t == 0 && r.door);
    // Half the block's height, held between 2.8 and 3.8 metres and never above the block itself:
    // 4.4 gives 2.8, 10 gives 3.8 and 2.7 gives 2.7.
    const float groundTop = std::min(b.max.y, std::max(2.8f, std::min(3.8f, b.max.y * 0.5f)));
    FacadeBuilder::Windows(m, b.min, b.max, groundShop ? groundTop : b.min.y, style);
    if (groundShop)
      FacadeBuilder::ShopFront(m, b.min, Vector3(b.max.x, groundTop, b.max.z), groundTop, kAwningDepth, p.accent,
                               CityPalette::Facade(colour + 1), style);
    if (t == 0 && r.door && b.max.y >= 2.4f) FacadeBuilder::Door(m, b.min, b.max, CityPalette::door, CityPalette::trim);
    if (tier.balconies)
      FacadeBuilder::Balconies(m, b.min, b.max, b.min.y, kBalconyDepth, CityPalette::trim,
                               CityPalette::Shade(p.accent, 0.2f), style);
    // Set last, because the next tier takes its floor and its limits from this block, and Roofing
    // takes the final one.
    top = b;
  }
  Roofing(m, r, top, p, h, box);
  // Has to wait until Roofing has added the last geometry.
  m.Apply();
  return mesh;
}

// kMaxLevel must not go above 5, the last row of both kRecipes and the default sizes.
int ClampLevel(int level) { return std::clamp(level, 0, BuildingModelBuilder::kMaxLevel); }

// Replaces each bad axis on its own and keeps the others: at level 1 a size of (0, 12, NaN)
// becomes (10, 12, 10).
Vector3 UsableSize(int level, const Vector3& size) {
  const Vector3 d = BuildingModelBuilder::DefaultSize(level);
  auto ok = [](float v) { return std::isfinite(v) && v > 0.5f; };
  return Vector3(ok(size.x) ? size.x : d.x, ok(size.y) ? size.y : d.y, ok(size.z) ? size.z : d.z);
}

using Key = std::tuple<int, int, int, int, int, int>;
// The key holds level, variant, colour and the three rounded sides, in that order. The map is
// created on first use and shared by every caller.
std::map<Key, std::shared_ptr<Mesh>>& Cache() {
  static std::map<Key, std::shared_ptr<Mesh>> cache;
  return cache;
}

}  // namespace

// Only the first character counts: "3_shop" is level 3, and "12" is level 1. An empty name or a
// first character that is no digit gives level 0.
int BuildingModelBuilder::LevelFromName(const std::string& name) {
  if (name.empty() || name[0] < '0' || name[0] > '9') {
    engine::Log::Info("building {}: no level digit at the start of its name; building level 0", name);
    return 0;
  }
  const int level = name[0] - '0';
  if (level > kMaxLevel) {
    engine::Log::Info("building {}: level {} is above {}; building level {}", name, level, kMaxLevel, kMaxLevel);
    return kMaxLevel;
  }
  return level;
}

uint32_t BuildingModelBuilder::SeedFromName(const std::string& name) {
  uint32_t h = 2166136261u;
  // The product wraps at 32 bits, which is well defined for unsigned values, so a name gives the
  // same seed on every run. Reading bytes as unsigned char keeps those above 127 from being
  // sign-extended.
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

Vector3 BuildingModelBuilder::DefaultSize(int level) {
  static const Vector3 kSizes[6] = {{4.5f, 3.4f, 4.5f}, {10, 6, 10},  {12, 10, 12},
                                    {14, 16, 14},       {16, 24, 16}, {18, 34, 18}};
  return kSizes[ClampLevel(level)];
}

int BuildingModelBuilder::VariantFor(int level, uint32_t seed) {
  (void)level;
  // Folds the upper half of the seed into the lower before the division, so both halves take part
  // in the choice.
  return static_cast<int>((seed ^ (seed >> 16)) % kVariantsPerLevel);
}

// Also works without the cache: it clamps level and variant and replaces unusable sizes itself,
// and each call makes a new mesh.
std::shared_ptr<Mesh> BuildingModelBuilder::BuildMesh(int level, int variant, int colour, const Vector3& size) {
  level = ClampLevel(level);
  const Recipe& r = kRecipes[level][std::clamp(variant, 0, kVariantsPerLevel - 1)];
  const Vector3 box = UsableSize(level, size);
  std::shared_ptr<Mesh> mesh;
  // Stops at the first version within the budget. If none is, the last and cheapest one is
  // returned all the same.
  for (int quality = 0; quality < 3; ++quality) {
    mesh = Compose(r, colour, box, quality);
    if (MeshParts::Triangles(*mesh) <= kTriangleBudget) break;
  }
  mesh->name = std::string("Building_") + r.name;
  return mesh;
}

// The same level, size and seed give the same look, and models that agree after rounding hold the
// same mesh. Changing that mesh would therefore change all of them.
BuildingModel BuildingModelBuilder::Build(int level, const Vector3& size, uint32_t seed) {
  BuildingModel model;
  model.level = ClampLevel(level);
  model.variant = VariantFor(model.level, seed);
  const int colour = static_cast<int>((seed >> 8) % CityPalette::kFacadeCount);
  const Vector3 box = UsableSize(model.level, size);
  // Whole metres: buildings of nearly the same size share one mesh and one instanced draw.
  const Vector3 rounded(std::max(1.0f, std::round(box.x)), std::max(1.0f, std::round(box.y)),
                        std::max(1.0f, std::round(box.z)));
  // Must contain everything that BuildMesh is given; an input left out would let one building
  // receive another's mesh.
  const Key key{model.level,
                model.variant,
                colour,
                static_cast<int>(rounded.x),
                static_cast<int>(rounded.y),
                static_cast<int>(rounded.z)};
  auto& slot = Cache()[key];
  // The lookup leaves an empty slot for a new key, so the mesh is built once and found from then
  // on.
  if (!slot) slot = BuildMesh(model.level, model.variant, colour, rounded);
  model.mesh = slot;
  // Undoes the rounding: a width of 10.4 uses the 10 metre mesh at a scale of 1.04, so the
  // building still fills the size asked for.
  model.scale = Vector3(box.x / rounded.x, box.y / rounded.y, box.z / rounded.z);
  return model;
}

int BuildingModelBuilder::CachedMeshCount() { return static_cast<int>(Cache().size()); }

// Drops only the cache's own references: a mesh that is still held through a shared pointer lives
// on, and the next Build makes a new one.
void BuildingModelBuilder::ClearCache() { Cache().clear(); }
