/*
 * Assembles a skin's character from boxes and flat patches placed in bind-pose model space, each
 * tied to one bone. Build sets the writer's detail flags first, because Legs and Torso ask the
 * writer which level they are drawing, then sends body, headwear, extras and gun through that one
 * writer and ends with Finish. The skin's top name is used twice: TopLooks settles sleeves and
 * skirt, TopDetails adds the trims. Extras are functions looked up by name.
 */
#include "game/core/models/CharacterModelBuilder.h"

#include <algorithm>
#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "game/core/models/CharacterHeadwearBuilder.h"

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {
// Arms hang 0.01 outside the shoulder pivot. At x = 0.34 an arm 0.16 wide starts at 0.26, just
// inside the torso's upper edge at 0.48 * 1.12 / 2 = 0.269, so the two overlap at the shoulder.
constexpr float kArmX = CharacterRig::kShoulderX + 0.01f;
const SkinColor kEye{Color(0.16f, 0.13f, 0.19f), false};
const SkinColor kCheek{Color(1.0f, 0.62f, 0.62f), false};
const SkinColor kGunMetal{Color(0.22f, 0.24f, 0.28f), false};
const SkinColor kGunGrip{Color(0.42f, 0.30f, 0.22f), false};

// The defaults give shirt-coloured upper arms, skin forearms and no skirt. TopLooks fills these
// fields by position, so their order matters, and longSkirt has an effect only together with
// skirt.
struct Look {
  bool longSleeves = false, bareArms = false, skirt = false, longSkirt = false;
};

// A new top needs a row here, or Build warns and uses the default Look; its trims need a branch in
// TopDetails as well.
const std::map<std::string, Look>& TopLooks() {
  static const std::map<std::string, Look> t = {
      {"tshirt", {}},
      {"tank", {false, true, false, false}},
      {"hoodie", {true, false, false, false}},
      {"dress", {false, false, true, false}},
      {"suit", {true, false, false, false}},
      {"overalls", {}},
      {"apron", {}},
      {"robe", {true, false, true, true}},
      {"uniform", {true, false, false, false}},
      {"jacket", {true, false, false, false}},
      {"gi", {true, false, false, false}},
  };
  return t;
}

void Legs(const SkinDefinition& s, CharacterMeshWriter& w) {
  const SkinColor legs = s.Color("legs"), shoes = s.Color("shoes");
  for (float side : {-1.0f, 1.0f}) {
    const Bone upper = side < 0 ? Bone::UpperLegL : Bone::UpperLegR;
    const Bone lower = side < 0 ? Bone::LowerLegL : Bone::LowerLegR;
    const float x = side * 0.12f;
    if (w.coarse()) {
      // Hip to sole in one piece: a knee's bend is under a pixel at the far level's size.
      w.Box(upper, {x, 0.285f, 0.01f}, {0.18f, 0.57f, 0.22f}, legs);
      continue;
    }
    w.Box(upper, {x, 0.43f, 0}, {0.18f, 0.28f, 0.20f}, legs);
    w.Box(lower, {x, 0.20f, 0}, {0.16f, 0.22f, 0.18f}, legs);
    w.Box(lower, {x, 0.05f, 0.03f}, {0.19f, 0.10f, 0.27f}, shoes, {0.95f, 0.85f});
  }
  w.Box(Bone::Hips, {0, 0.60f, 0}, {0.46f, 0.14f, 0.29f}, legs);
}

void Torso(const SkinDefinition& s, const Look& look, CharacterMeshWriter& w) {
  const SkinColor shirt = s.Color("shirt");
  w.Box(Bone::Spine, {0, 0.855f, 0}, {0.48f, 0.43f, 0.30f}, shirt, {1.12f, 1.06f});
  const SkinColor sleeve = look.bareArms ? s.Color("skin") : shirt;
  const SkinColor forearm = look.longSleeves ? shirt : s.Color("skin");
  for (float side : {-1.0f, 1.0f}) {
    const bool left = side < 0;
    // Tiny also sets coarse, so this test has to come before the coarse one. longSleeves plays no
    // part here: a t-shirt's whole arm takes the shirt colour, a tank's the skin colour.
    if (w.tiny()) {
      // Shoulder to fingertips in the sleeve's colour: an elbow is under a pixel at this size.
      w.Box(left ? Bone::UpperArmL : Bone::UpperArmR, {side * kArmX, 0.765f, 0}, {0.16f, 0.50f, 0.16f}, sleeve);
      continue;
    }
    w.Box(left ? Bone::UpperArmL : Bone::UpperArmR, {side * kArmX, 0.905f, 0}, {0.16f, 0.22f, 0.17f}, sleeve);
    if (w.coarse()) {
      // The forearm reaches down over the hand.
      w.Box(left ? Bone::LowerArmL : Bone::LowerArmR, {side * kArmX, 0.66f, 0}, {0.15f, 0.30f, 0.15f}, forearm);
      continue;
    }
    w.Box(left ? Bone::LowerArmL : Bone::LowerArmR, {side * kArmX, 0.715f, 0}, {0.14f, 0.19f, 0.15f}, forearm);
    w.Box(left ? Bone::HandL : Bone::HandR, {side * kArmX, 0.565f, 0.01f}, {0.15f, 0.13f, 0.15f}, s.Color("skin"),
          {0.9f, 0.9f});
  }
  if (look.skirt) {
    // The skirt's top stays at y = 0.66, inside the hips box, whatever its length. A short one is
    // 0.66 - 0.42 = 0.24 high and centred at 0.54; a long one is 0.52 high and centred at 0.40.
    const float bottom = look.longSkirt ? 0.14f : 0.42f;
    const float h = 0.66f - bottom;
    w.Box(Bone::Hips, {0, bottom + h * 0.5f, 0}, {0.58f + (look.longSkirt ? 0.04f : 0.0f), h, 0.40f}, shirt,
          {0.8f, 0.75f});
  }
}

// The front of the torso (z = 0.15 at the bottom, a little more at the top).
constexpr float kChest = 0.158f;

// Overlapping patches need different depths or they would flicker against each other, so whatever
// lies on top gets a few thousandths more z: the suit's extra strip at kChest + 0.004 sits in
// front of its trim panel at kChest.
void TopDetails(const SkinDefinition& s, CharacterMeshWriter& w) {
  const SkinColor trim = s.Color("trim"), extra = s.Color("extra");
  const std::string& top = s.top;
  if (top == "tshirt" || top == "dress") {
    w.FrontPatch(Bone::Spine, 0, 0.90f, kChest, 0.16f, 0.16f, trim);
  } else if (top == "tank") {
    w.FrontPatch(Bone::Spine, 0, 0.87f, kChest, 0.06f, 0.36f, trim);
  } else if (top == "hoodie") {
    // Works on a copy, so the hood keeps the shirt's other settings and only its shade gets
    // darker; alpha is put back to 1 after the scaling.
    SkinColor hood = s.Color("shirt");
    hood.color = hood.color * 0.85f;
    hood.color.a = 1.0f;
    w.Box(Bone::Spine, {0, 1.08f, -0.17f}, {0.44f, 0.17f, 0.16f}, hood, {0.9f, 0.8f});
    w.FrontPatch(Bone::Spine, 0, 0.74f, kChest, 0.30f, 0.12f, trim);
    for (float x : {-0.06f, 0.06f}) w.FrontPatch(Bone::Spine, x, 0.98f, kChest + 0.004f, 0.025f, 0.12f, trim);
  } else if (top == "suit") {
    w.FrontPatch(Bone::Spine, 0, 0.94f, kChest, 0.14f, 0.22f, trim);
    w.FrontPatch(Bone::Spine, 0, 0.92f, kChest + 0.004f, 0.05f, 0.20f, extra);
  } else if (top == "overalls") {
    w.FrontPatch(Bone::Spine, 0, 1.03f, kChest + 0.004f, 0.50f, 0.07f, trim);
    for (float x : {-0.13f, 0.13f}) w.FrontPatch(Bone::Spine, x, 0.93f, kChest + 0.006f, 0.05f, 0.05f, extra);
  } else if (top == "apron") {
    w.FrontPatch(Bone::Spine, 0, 0.83f, kChest, 0.32f, 0.32f, trim);
    w.FrontPatch(Bone::Hips, 0, 0.58f, 0.148f, 0.34f, 0.16f, trim);
  } else if (top == "robe" || top == "gi") {
    w.Box(Bone::Spine, {0, 0.69f, 0}, {0.50f, 0.06f, 0.32f}, extra);
    w.FrontPatch(Bone::Spine, 0, 0.93f, kChest, 0.10f, 0.22f, trim);
  } else if (top == "uniform") {
    w.Box(Bone::Spine, {0, 0.69f, 0}, {0.50f, 0.07f, 0.32f}, trim);
    w.FrontPatch(Bone::Spine, -0.12f, 0.95f, kChest + 0.006f, 0.09f, 0.10f, extra);
    w.FrontPatch(Bone::Spine, 0.11f, 0.93f, kChest + 0.004f, 0.12f, 0.08f, s.Color("shirt"));
  } else if (top == "jacket") {
    w.FrontPatch(Bone::Spine, 0, 0.88f, kChest, 0.12f, 0.40f, trim);
    w.Box(Bone::Spine, {0, 1.06f, 0}, {0.50f, 0.05f, 0.32f}, s.Color("shirt"));
  }
}

void Face(const SkinDefinition& s, CharacterMeshWriter& w) {
  w.Box(Bone::Head, {0, 1.32f, 0}, {0.54f, 0.50f, 0.50f}, s.Color("skin"));
  // The depth depends on the skin's headwear, so eyes, cheeks, glasses and eyepatch all start from
  // this value rather than from the head box's front at z = 0.25.
  const float z = CharacterHeadwearBuilder::FaceDepth(s);
  for (float x : {-0.11f, 0.11f}) {
    w.FrontPatch(Bone::Head, x, 1.34f, z, 0.07f, 0.10f, kEye);
    if (s.hat != "ninja") w.FrontPatch(Bone::Head, x * 1.45f, 1.25f, z - 0.002f, 0.08f, 0.04f, kCheek);
  }
}

using ExtraFn = std::function<void(const SkinDefinition&, CharacterMeshWriter&)>;

// Each function only appends to the writer it is given. Parts that touch the face go on the Head
// bone to turn with it, while scarf and badge stay on the Spine.
const std::map<std::string, ExtraFn>& ExtraTable() {
  static const std::map<std::string, ExtraFn> t = {
      {"cape",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         w.Box(Bone::Spine, {0, 0.70f, -0.2f}, {0.60f, 0.66f, 0.04f}, s.Color("extra"), {0.8f, 1.0f},
               Quaternion::Euler(-8, 0, 0));
       }},
      {"backpack",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         w.Box(Bone::Spine, {0, 0.86f, -0.23f}, {0.38f, 0.38f, 0.16f}, s.Color("extra"), {0.9f, 0.9f});
       }},
      {"glasses",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         // A lens is 0.025 deep, so centring it 0.012 out puts its back level with the face. At
         // 0.15 by 0.11 it covers the 0.07 by 0.10 eye, and the bridge reaches 0.005 into each
         // lens.
         const float z = CharacterHeadwearBuilder::FaceDepth(s) + 0.012f;
         for (float x : {-0.11f, 0.11f}) w.Box(Bone::Head, {x, 1.34f, z}, {0.15f, 0.11f, 0.025f}, kEye);
         w.Box(Bone::Head, {0, 1.36f, z}, {0.08f, 0.025f, 0.02f}, kEye);
       }},
      {"mustache",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         w.Box(Bone::Head, {0, 1.22f, 0.265f}, {0.24f, 0.06f, 0.04f}, s.Color("hair"), {0.8f, 1.0f});
       }},
      {"beard",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         w.Box(Bone::Head, {0, 1.10f, 0.17f}, {0.52f, 0.26f, 0.20f}, s.Color("hair"), {1.05f, 1.0f});
       }},
      {"scarf",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         w.Box(Bone::Spine, {0, 1.06f, 0}, {0.46f, 0.09f, 0.34f}, s.Color("extra"));
         w.Box(Bone::Spine, {0.12f, 0.96f, 0.18f}, {0.10f, 0.20f, 0.04f}, s.Color("extra"));
       }},
      {"eyepatch",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         // Drawn 0.006 in front of the eye patch on the character's right (+x), which it hides
         // completely.
         const float z = CharacterHeadwearBuilder::FaceDepth(s) + 0.006f;
         w.FrontPatch(Bone::Head, 0.11f, 1.34f, z, 0.12f, 0.12f, kEye);
         w.Box(Bone::Head, {0, 1.40f, 0}, {0.56f, 0.025f, 0.52f}, kEye, {1, 1}, Quaternion::Euler(0, 0, -12));
       }},
      {"badge",
       [](const SkinDefinition& s, CharacterMeshWriter& w) {
         // 0.002 in front of the uniform's own chest patch at nearly the same spot, so both can be
         // worn together.
         w.FrontPatch(Bone::Spine, -0.12f, 0.96f, kChest + 0.008f, 0.08f, 0.08f, s.Color("extra"));
       }},
  };
  return t;
}

// A chunky toy pistol held forward in the right hand; the bake hides it outside the shoot clip.
void Gun(CharacterMeshWriter& w) {
  // Everything appended until the flag is cleared is marked as gun, so no other part may be added
  // in between.
  w.set_gun(true);
  // Built along the hanging arm: raised to aim, the barrel points forward and the grip down.
  w.Box(Bone::HandR, {kArmX, 0.43f, 0.03f}, {0.09f, 0.30f, 0.11f}, kGunMetal, {0.75f, 0.75f});
  w.Box(Bone::HandR, {kArmX, 0.54f, -0.08f}, {0.07f, 0.08f, 0.13f}, kGunGrip);
  w.set_gun(false);
}

// Map keys come out sorted, so Tops and Extras list their names alphabetically, not in the order
// the tables are written.
std::vector<std::string> KeysOf(const auto& m) {
  std::vector<std::string> out;
  for (const auto& [k, v] : m) out.push_back(k);
  return out;
}
}  // namespace

// Far turns on coarse alone and Tiny turns on both flags. The same part functions serve all three
// levels; what is left out is decided in them and in the writer.
CharacterMesh CharacterModelBuilder::Build(const SkinDefinition& skin, CharacterDetail detail) {
  CharacterMeshWriter w;
  w.set_coarse(detail != CharacterDetail::Full);
  w.set_tiny(detail == CharacterDetail::Tiny);
  auto look = TopLooks().find(skin.top);
  if (look == TopLooks().end())
    engine::Log::WarningOnce("skin-top:" + skin.top,
                             "skin " + std::to_string(skin.id) + ": no top \"" + skin.top + "\"; a t-shirt instead");
  const Look l = look == TopLooks().end() ? Look{} : look->second;
  Legs(skin, w);
  Torso(skin, l, w);
  TopDetails(skin, w);
  Face(skin, w);
  CharacterHeadwearBuilder::Build(skin, w);
  // Extras are added in the skin's order, after the headwear. An unknown name costs only that
  // extra, and the warning key holds the name without the skin id.
  for (const auto& e : skin.extras) {
    auto it = ExtraTable().find(e);
    if (it == ExtraTable().end()) {
      engine::Log::WarningOnce("skin-extra:" + e,
                               "skin " + std::to_string(skin.id) + ": no extra \"" + e + "\"; left out");
      continue;
    }
    it->second(skin, w);
  }
  if (detail == CharacterDetail::Full) Gun(w);
  const char* suffix = detail == CharacterDetail::Far ? "_far" : detail == CharacterDetail::Tiny ? "_tiny" : "";
  return w.Finish("Character" + std::to_string(skin.id) + suffix);
}

// The list is made on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& CharacterModelBuilder::Tops() {
  static const std::vector<std::string> k = KeysOf(TopLooks());
  return k;
}

const std::vector<std::string>& CharacterModelBuilder::Extras() {
  static const std::vector<std::string> k = KeysOf(ExtraTable());
  return k;
}

// Must follow the barrel box in Gun: that box is centred at y = 0.43 and 0.30 long, so it ends at
// 0.28, and this point lies 0.02 inside that end on the barrel's axis.
Vector3 CharacterModelBuilder::MuzzleInHand() { return Vector3(kArmX, 0.30f, 0.03f); }
