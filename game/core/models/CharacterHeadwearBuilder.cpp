/*
 * Builds hair and hats from boxes, cones and flat patches handed to a CharacterMeshWriter. Two
 * tables map a style name to a function that adds its parts; Build runs the hair's function and
 * then the hat's. The public name lists are the keys of the same tables, so one new entry makes a
 * style both buildable and listed. Positions are in the space of the whole model, not relative to
 * the head, which is why heights sit around 1.5.
 */
#include "game/core/models/CharacterHeadwearBuilder.h"

#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"

using engine::Matrix4x4;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {
// Sharing one bone makes hair and hat move rigidly with the head, even parts that hang below it.
constexpr Bone H = Bone::Head;
constexpr float kTop = 1.57f;  // top of the head box

using PartFn = std::function<void(const SkinDefinition&, CharacterMeshWriter&)>;

// A cylinder or cone standing at `base` on the head.
void Round(CharacterMeshWriter& w, const Vector3& base, float r0, float r1, float h, int sides, const SkinColor& c,
           const Quaternion& q = Quaternion::identity) {
  // Going through Part rather than Box matters at the lower detail levels: the tiny level drops a
  // shape with no side of 0.2 or turns a many-sided one into a tapered box, while the coarse level
  // above it keeps each one, however small.
  w.Part(H, *MeshBuilder::Cylinder(r0, r1, h, sides), Matrix4x4::TRS(base, q, Vector3::one), c);
}

// The base that most styles build on. The top slab spans y 1.565 to 1.655, sunk slightly into the
// head so no gap shows, and at 0.58 wide it overhangs the head by 0.02 on each side.
void ShortHair(const SkinDefinition& s, CharacterMeshWriter& w) {
  const SkinColor hair = s.Color("hair");
  w.Box(H, {0, kTop + 0.04f, -0.02f}, {0.58f, 0.09f, 0.56f}, hair);
  w.Box(H, {0, 1.40f, -0.265f}, {0.57f, 0.36f, 0.06f}, hair);
  w.Box(H, {0, 1.52f, 0.262f}, {0.56f, 0.08f, 0.05f}, hair);
}

const std::map<std::string, PartFn>& HairTable() {
  // Built on the first call and only read afterwards. "none" is a real entry, so a bald skin adds
  // nothing without being reported as an unknown style.
  static const std::map<std::string, PartFn> t = {
      {"none", [](const SkinDefinition&, CharacterMeshWriter&) {}},
      {"short", ShortHair},
      {"long",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         ShortHair(s, w);
         // The side panels span x 0.26 to 0.32, straddling the side of the head at 0.27, and end
         // at z 0.19 to leave the front open.
         for (float x : {-0.29f, 0.29f}) w.Box(H, {x, 1.30f, -0.04f}, {0.06f, 0.52f, 0.46f}, s.Color("hair"));
         // Reaches down to y 0.87, well below the head's underside at 1.07, so it hangs over the
         // upper back yet still turns with the head.
         w.Box(H, {0, 1.18f, -0.28f}, {0.58f, 0.62f, 0.08f}, s.Color("hair"));
       }},
      {"bob",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         ShortHair(s, w);
         for (float x : {-0.295f, 0.295f}) w.Box(H, {x, 1.36f, -0.02f}, {0.07f, 0.36f, 0.54f}, s.Color("hair"));
         // Ends at y 1.13, above the bottom of the head; that is what sets this style apart from
         // the long one.
         w.Box(H, {0, 1.33f, -0.28f}, {0.62f, 0.40f, 0.08f}, s.Color("hair"));
       }},
      {"bun",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         ShortHair(s, w);
         w.Box(H, {0, kTop + 0.14f, -0.10f}, {0.22f, 0.18f, 0.22f}, s.Color("hair"), {0.8f, 0.8f});
       }},
      {"ponytail",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         ShortHair(s, w);
         w.Box(H, {0, 1.36f, -0.36f}, {0.13f, 0.40f, 0.12f}, s.Color("hair"), {1.2f, 1.2f},
               Quaternion::Euler(25, 0, 0));
         // The tie takes the hatTrim colour, so that colour matters for this style even on a skin
         // without a hat.
         w.Box(H, {0, 1.52f, -0.31f}, {0.16f, 0.08f, 0.06f}, s.Color("hatTrim"));
       }},
      {"spiky",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         ShortHair(s, w);
         // Each row holds x, z and a roll in degrees. All four share a base height of 1.63, below
         // the hair's top at 1.655, so the cones rise out of the hair rather than stand on it.
         const float spikes[][3] = {{-0.16f, -0.10f, -14}, {0.0f, 0.02f, 0}, {0.16f, -0.10f, 14}, {0.0f, -0.2f, 0}};
         for (const auto& k : spikes)
           Round(w, {k[0], kTop + 0.06f, k[1]}, 0.12f, 0.0f, 0.2f, 4, s.Color("hair"),
                 Quaternion::Euler(-12, 45, k[2]));
       }},
      {"mohawk",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         // ShortHair is not called here, which leaves the sides of the head bare around the crest.
         w.Box(H, {0, kTop + 0.10f, -0.02f}, {0.10f, 0.22f, 0.58f}, s.Color("hair"), {1.0f, 0.75f});
         w.Box(H, {0, 1.38f, -0.27f}, {0.10f, 0.30f, 0.06f}, s.Color("hair"));
       }},
  };
  return t;
}

void HatTrimBand(const SkinDefinition& s, CharacterMeshWriter& w, float y) {
  // At 0.60 wide the band stands 0.01 proud of the 0.58 hair slab on each side; at equal widths
  // the two surfaces would fight.
  w.Box(H, {0, y, 0}, {0.60f, 0.07f, 0.56f}, s.Color("hatTrim"));
}

const std::map<std::string, PartFn>& HatTable() {
  static const std::map<std::string, PartFn> t = {
      {"none", [](const SkinDefinition&, CharacterMeshWriter&) {}},
      {"cap",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         // The taper scales only the upper corners: the crown stays 0.60 wide at the bottom and
         // narrows to 0.60 * 0.88 = 0.528 at the top.
         w.Box(H, {0, kTop + 0.06f, -0.01f}, {0.60f, 0.14f, 0.56f}, s.Color("hat"), {0.88f, 0.88f});
         w.Box(H, {0, kTop + 0.01f, 0.36f}, {0.52f, 0.04f, 0.24f}, s.Color("hatTrim"));
         // With no side reaching 0.1, the button is left out at the coarse level, while the peak
         // stays.
         w.Box(H, {0, kTop + 0.14f, 0}, {0.08f, 0.03f, 0.08f}, s.Color("hatTrim"));
       }},
      {"police",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         HatTrimBand(s, w, kTop + 0.02f);
         // A taper above 1 flares the crown outward: 0.58 at the band grows to about 0.66 at the
         // top.
         w.Box(H, {0, kTop + 0.12f, 0}, {0.58f, 0.14f, 0.56f}, s.Color("hat"), {1.14f, 1.14f});
         w.Box(H, {0, kTop - 0.01f, 0.34f}, {0.52f, 0.04f, 0.18f}, s.Color("hatTrim"), {1, 1},
               Quaternion::Euler(-10, 0, 0));
         w.Box(H, {0, kTop + 0.11f, 0.31f}, {0.12f, 0.12f, 0.04f}, s.Color("extra"), {0.6f, 1},
               Quaternion::Euler(-8, 0, 0));
       }},
      {"beanie",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         w.Box(H, {0, kTop + 0.08f, 0}, {0.60f, 0.20f, 0.56f}, s.Color("hat"), {0.8f, 0.8f});
         HatTrimBand(s, w, kTop - 0.02f);
         w.Box(H, {0, kTop + 0.24f, 0}, {0.15f, 0.13f, 0.15f}, s.Color("hatTrim"), {0.7f, 0.7f});
       }},
      {"helmet",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         Round(w, {0, kTop - 0.04f, 0}, 0.44f, 0.44f, 0.03f, 8, s.Color("hat"));
         // The dome starts at 1.55, inside the brim that spans 1.53 to 1.56, so the two join
         // without a gap.
         Round(w, {0, kTop - 0.02f, 0}, 0.34f, 0.22f, 0.20f, 8, s.Color("hat"));
         w.Box(H, {0, kTop + 0.12f, 0}, {0.07f, 0.12f, 0.52f}, s.Color("hatTrim"));
       }},
      {"bunny",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         w.Box(H, {0, kTop + 0.02f, 0}, {0.60f, 0.05f, 0.10f}, s.Color("hat"));
         for (float x : {-0.13f, 0.13f}) {
           // Ear and lining share this rotation so that they stay parallel; the lining sits 0.035
           // further forward, partly sunk into the ear's front, and would cut through it if only
           // one were turned.
           const Quaternion q = Quaternion::Euler(-8, 0, x < 0 ? 10.0f : -10.0f);
           w.Box(H, {x * 1.15f, kTop + 0.22f, -0.02f}, {0.11f, 0.42f, 0.06f}, s.Color("hat"), {0.7f, 1}, q);
           w.Box(H, {x * 1.15f, kTop + 0.22f, 0.015f}, {0.06f, 0.30f, 0.02f}, s.Color("hatTrim"), {0.6f, 1}, q);
         }
       }},
      {"cowboy",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         w.Box(H, {0, kTop + 0.01f, 0}, {0.92f, 0.03f, 0.80f}, s.Color("hat"));
         for (float x : {-0.44f, 0.44f})
           w.Box(H, {x, kTop + 0.05f, 0}, {0.05f, 0.09f, 0.70f}, s.Color("hat"), {1, 1},
                 Quaternion::Euler(0, 0, x < 0 ? -35.0f : 35.0f));
         w.Box(H, {0, kTop + 0.12f, 0}, {0.48f, 0.20f, 0.44f}, s.Color("hat"), {0.85f, 0.8f});
         // Slightly larger than the crown's 0.48 by 0.44 base, so the band shows around it instead
         // of vanishing inside.
         w.Box(H, {0, kTop + 0.05f, 0}, {0.50f, 0.05f, 0.46f}, s.Color("hatTrim"));
       }},
      {"chef",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         // The three rounds stack exactly: each base is the previous base plus its height (-0.03 +
         // 0.12 = 0.09, then 0.09 + 0.26 = 0.35). Changing one height means moving those above it.
         Round(w, {0, kTop - 0.03f, 0}, 0.29f, 0.29f, 0.12f, 8, s.Color("hat"));
         Round(w, {0, kTop + 0.09f, 0}, 0.27f, 0.36f, 0.26f, 8, s.Color("hat"));
         Round(w, {0, kTop + 0.35f, 0}, 0.36f, 0.2f, 0.08f, 8, s.Color("hat"));
       }},
      {"tophat",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         Round(w, {0, kTop - 0.01f, 0}, 0.42f, 0.42f, 0.03f, 8, s.Color("hat"));
         Round(w, {0, kTop + 0.02f, 0}, 0.25f, 0.27f, 0.42f, 8, s.Color("hat"));
         // The hat's side is only about 0.254 in radius at the band's top, so 0.266 keeps the band
         // just outside it.
         Round(w, {0, kTop + 0.03f, 0}, 0.262f, 0.266f, 0.08f, 8, s.Color("hatTrim"));
       }},
      {"crown",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         Round(w, {0, kTop - 0.02f, 0}, 0.27f, 0.29f, 0.12f, 6, s.Color("hat"));
         for (int i = 0; i < 5; ++i) {
           // Five points 72 degrees apart, the first at the front. The yaw moves a point round the
           // ring without changing its height: the second lands at x 0.228, z 0.074.
           const float a = 72.0f * static_cast<float>(i);
           const Vector3 at = Quaternion::Euler(0, a, 0) * Vector3(0, kTop + 0.10f, 0.24f);
           Round(w, at, 0.07f, 0.0f, 0.16f, 4, s.Color("hat"), Quaternion::Euler(0, a + 45.0f, 0));
         }
         w.Box(H, {0, kTop + 0.04f, 0.29f}, {0.08f, 0.08f, 0.03f}, s.Color("hatTrim"), {1, 1},
               Quaternion::Euler(0, 0, 45));
       }},
      {"party",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         Round(w, {0, kTop - 0.01f, 0}, 0.22f, 0.0f, 0.50f, 6, s.Color("hat"), Quaternion::Euler(-6, 0, 4));
         // Uses the cone's tilt and follows its slope: the cone's radius is about 0.189 where the
         // band starts and 0.158 where it ends, just within the band's 0.19 and 0.165.
         Round(w, {0, kTop + 0.06f, 0.005f}, 0.19f, 0.165f, 0.07f, 6, s.Color("hatTrim"), Quaternion::Euler(-6, 0, 4));
         w.Box(H, {0.04f, kTop + 0.50f, -0.04f}, {0.12f, 0.12f, 0.12f}, s.Color("hatTrim"), {0.7f, 0.7f});
       }},
      {"headband",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         w.Box(H, {0, 1.50f, 0}, {0.60f, 0.08f, 0.56f}, s.Color("hat"));
         for (float x : {-0.06f, 0.06f})
           w.Box(H, {x, 1.41f, -0.30f}, {0.06f, 0.20f, 0.03f}, s.Color("hat"), {1, 1},
                 Quaternion::Euler(20, 0, x < 0 ? -20.0f : 20.0f));
       }},
      {"ninja",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         w.Box(H, {0, 1.33f, 0}, {0.57f, 0.53f, 0.53f}, s.Color("hat"));
         // Opens the hood for the eyes by painting skin colour 0.002 in front of its face at z
         // 0.265. FaceDepth must stay beyond this patch, or the face would be hidden behind it.
         w.FrontPatch(H, 0, 1.34f, 0.267f, 0.44f, 0.12f, s.Color("skin"));
         for (float x : {-0.07f, 0.07f})
           w.Box(H, {x, 1.44f, -0.32f}, {0.06f, 0.24f, 0.03f}, s.Color("hatTrim"), {1, 1},
                 Quaternion::Euler(30, 0, x < 0 ? -25.0f : 25.0f));
         w.Box(H, {0, 1.50f, 0}, {0.59f, 0.06f, 0.55f}, s.Color("hatTrim"));
       }},
      {"horns",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         Round(w, {0, kTop - 0.12f, 0}, 0.36f, 0.24f, 0.22f, 8, s.Color("hat"));
         w.Box(H, {0, kTop - 0.02f, 0}, {0.07f, 0.12f, 0.64f}, s.Color("hatTrim"));
         // x is only the side's sign here; it mirrors both the position and the roll, so each horn
         // leans 55 degrees outward.
         for (float x : {-1.0f, 1.0f})
           Round(w, {x * 0.28f, kTop + 0.0f, 0}, 0.07f, 0.0f, 0.28f, 5, s.Color("extra"),
                 Quaternion::Euler(0, 0, -x * 55.0f));
       }},
      {"catears",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         // A snug hood under the ears: seen from the match camera the crown is the hat's colour,
         // not the hair's.
         w.Box(H, {0, kTop + 0.06f, -0.02f}, {0.62f, 0.12f, 0.58f}, s.Color("hat"), {0.9f, 0.9f});
         for (float x : {-0.16f, 0.16f}) {
           const Quaternion q = Quaternion::Euler(0, 45, x < 0 ? 12.0f : -12.0f);
           Round(w, {x, kTop + 0.09f, -0.02f}, 0.14f, 0.0f, 0.22f, 4, s.Color("hat"), q);
           // The inner ear is a smaller cone set 0.055 forward so it shows through the front. No
           // side of it reaches 0.2, so the tiny level drops it and keeps the 0.22 tall outer ear.
           Round(w, {x, kTop + 0.10f, 0.035f}, 0.08f, 0.0f, 0.15f, 4, s.Color("hatTrim"), q);
         }
       }},
      {"wizard",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         Round(w, {0, kTop - 0.01f, 0}, 0.46f, 0.46f, 0.03f, 8, s.Color("hat"));
         Round(w, {0, kTop + 0.02f, 0}, 0.28f, 0.0f, 0.66f, 7, s.Color("hat"), Quaternion::Euler(-10, 0, 0));
         // Same base, tilt and seven sides as the cone, so the facets line up; 0.07 up, the cone
         // has narrowed to about 0.25, which is the band's top radius.
         Round(w, {0, kTop + 0.02f, 0}, 0.285f, 0.25f, 0.07f, 7, s.Color("hatTrim"), Quaternion::Euler(-10, 0, 0));
         w.Box(H, {0.0f, kTop + 0.26f, 0.2f}, {0.09f, 0.09f, 0.04f}, s.Color("hatTrim"), {1, 1},
               Quaternion::Euler(-12, 0, 45));
       }},
      {"pirate",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         w.Box(H, {0, kTop + 0.02f, 0}, {0.74f, 0.05f, 0.60f}, s.Color("hat"));
         w.Box(H, {0, kTop + 0.12f, 0}, {0.72f, 0.18f, 0.40f}, s.Color("hat"), {0.55f, 0.5f});
         // The patch is upright while the hat's front slopes back, so it has to clear the widest
         // part, the bottom edge at z 0.20.
         w.FrontPatch(H, 0, kTop + 0.11f, 0.21f, 0.09f, 0.09f, s.Color("hatTrim"));
       }},
      {"headphones",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         w.Box(H, {0, kTop + 0.06f, 0}, {0.54f, 0.06f, 0.10f}, s.Color("hat"));
         for (float x : {-0.29f, 0.29f}) {
           w.Box(H, {x, 1.50f, 0}, {0.06f, 0.20f, 0.10f}, s.Color("hat"));
           // Each cup spans x from about 0.257 to 0.357, so its inner side is pressed into the
           // head and no gap shows.
           w.Box(H, {x * 1.06f, 1.34f, 0}, {0.10f, 0.22f, 0.22f}, s.Color("hatTrim"));
         }
       }},
  };
  return t;
}

std::vector<std::string> Keys(const std::map<std::string, PartFn>& m) {
  // A std::map iterates in key order, so the names come out sorted and include "none"; a new style
  // shifts the index of those after it.
  std::vector<std::string> out;
  for (const auto& [k, fn] : m) out.push_back(k);
  return out;
}

void Run(const std::map<std::string, PartFn>& table, const std::string& kind, const std::string& name,
         const SkinDefinition& s, CharacterMeshWriter& w) {
  auto it = table.find(name);
  if (it == table.end()) {
    // The key leaves out the skin id, so a bad name shared by several skins is reported once,
    // naming the first skin that used it.
    engine::Log::WarningOnce("skin-" + kind + ":" + name,
                             "skin " + std::to_string(s.id) + ": no " + kind + " \"" + name + "\"; left out");
    return;
  }
  it->second(s, w);
}
}  // namespace

void CharacterHeadwearBuilder::Build(const SkinDefinition& skin, CharacterMeshWriter& w) {
  // A hat that covers the crown replaces the top of the hair; what shows below it stays.
  Run(HairTable(), "hair", skin.hair, skin, w);
  Run(HatTable(), "hat", skin.hat, skin, w);
}

// The ninja hood's front lies at 0.265 and its eye patch at 0.267, so the face moves out to 0.272.
// The hat is matched by name: another hat that covers the face needs its own case here.
float CharacterHeadwearBuilder::FaceDepth(const SkinDefinition& skin) { return skin.hat == "ninja" ? 0.272f : 0.254f; }

const std::vector<std::string>& CharacterHeadwearBuilder::HairStyles() {
  // Copied from the table once, on the first call, so the returned reference stays valid for the
  // rest of the run.
  static const std::vector<std::string> k = Keys(HairTable());
  return k;
}

const std::vector<std::string>& CharacterHeadwearBuilder::Hats() {
  static const std::vector<std::string> k = Keys(HatTable());
  return k;
}
