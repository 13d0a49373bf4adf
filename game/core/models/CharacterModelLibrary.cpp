/*
 * Caches character models at two levels: built_ holds the meshes and baked animations of a skin,
 * models_ adds the materials for one skin in one team colour. Get looks in models_ first, then
 * goes through Build, which bakes on several threads but touches built_ only from the calling
 * thread. AddFarLevel fills in the smaller levels and needs the skin in built_ already.
 * CreateCharacter hands the shared resources to a new object and hangs its marker points under it.
 */
#include "game/core/models/CharacterModelLibrary.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/VatRenderer.h"
#include "game/core/models/CharacterAnimations.h"
#include "game/core/models/CharacterModelBuilder.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {
// Centre of the hand box in the model builder's Torso; move both together or the throw and gun
// points drift off the hand.
const Vector3 kHandCentre(CharacterRig::kShoulderX + 0.01f, 0.565f, 0.01f);
constexpr float kAimTime = CharacterAnimations::kShootAimTime;
constexpr float kReleaseTime = CharacterAnimations::kThrowReleaseTime;
// Upper limit on baking threads, the calling thread included.
constexpr unsigned kBakeThreads = 8;
}  // namespace

// The returned reference stays valid as more skins are added, because map nodes do not move.
const CharacterModelLibrary::SkinBuild& CharacterModelLibrary::Build(const SkinDefinition& skin) {
  if (auto it = built_.find(skin.id); it != built_.end()) return it->second;
  // The first skin asked for brings every skin of the table with it: a match dresses them all
  // as it starts, and baking their frame textures is most of what starting costs, so they bake
  // side by side. Each bake reads only its own mesh and writes only its own texture.
  std::vector<const SkinDefinition*> todo = {&skin};
  if (built_.empty())
    for (int id = 0; id < skins_.count(); ++id)
      if (const SkinDefinition& other = skins_.Get(id); other.id != skin.id) todo.push_back(&other);
  std::vector<SkinBuild> builds(todo.size());
  for (size_t i = 0; i < todo.size(); ++i) {
    builds[i].geometry = CharacterModelBuilder::Build(*todo[i]);
    // Without far levels these meshes stay null, which the workers take as nothing to bake and
    // AddFarLevel as still to be built.
    if (!farLevel_) continue;
    builds[i].farGeometry = CharacterModelBuilder::Build(*todo[i], CharacterDetail::Far);
    builds[i].tinyGeometry = CharacterModelBuilder::Build(*todo[i], CharacterDetail::Tiny);
  }
  CharacterAnimations::All();  // the shared clips exist before any worker reads them
  std::atomic<size_t> next{0};
  // Each worker claims the next index atomically, so no build is baked twice. With three builds,
  // indices 0, 1 and 2 go out once each and a worker that draws 3 stops.
  auto bake = [&] {
    for (size_t i = next++; i < builds.size(); i = next++) {
      SkinBuild& b = builds[i];
      b.animation = CharacterAnimations::Bake(b.geometry, b.frames);
      CharacterFrameTable sameRows;  // the same clips at the same rows as `frames`
      if (b.farGeometry.mesh) b.farAnimation = CharacterAnimations::Bake(b.farGeometry, sameRows);
      if (b.tinyGeometry.mesh) b.tinyAnimation = CharacterAnimations::Bake(b.tinyGeometry, sameRows);
    }
  };
  // hardware_concurrency may return 0, which the clamp turns into 1. The caller bakes too, so 8
  // threads means 7 started here, and 3 builds start at most 2.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kBakeThreads);
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads && t < builds.size(); ++t) pool.emplace_back(bake);
  bake();
  // The workers hold references to locals of this function, so all must finish before the results
  // are moved out.
  for (std::thread& t : pool) t.join();
  for (size_t i = 0; i < todo.size(); ++i) built_.emplace(todo[i]->id, std::move(builds[i]));
  return built_.at(skin.id);
}

// Call only after Build has stored the skin, since at() throws otherwise. Levels that Build
// already made are reused; only the materials are new for each team colour.
void CharacterModelLibrary::AddFarLevel(const SkinDefinition& skin, CharacterModel& m) {
  SkinBuild& b = built_.at(skin.id);
  // The same clips at the same rows as `frames`: they depend on the clips alone.
  CharacterFrameTable sameRows;
  if (!b.farGeometry.mesh) {
    b.farGeometry = CharacterModelBuilder::Build(skin, CharacterDetail::Far);
    b.farAnimation = CharacterAnimations::Bake(b.farGeometry, sameRows);
  }
  if (!b.tinyGeometry.mesh) {
    b.tinyGeometry = CharacterModelBuilder::Build(skin, CharacterDetail::Tiny);
    b.tinyAnimation = CharacterAnimations::Bake(b.tinyGeometry, sameRows);
  }
  auto material = [&](const engine::BakedAnimation& baked, const char* suffix) {
    auto mat = engine::VertexAnimation::CreateMaterial(baked, CharacterAnimations::kFramesPerSecond, m.teamColor);
    mat->name = "Character" + std::to_string(skin.id) + suffix;
    return mat;
  };
  m.farGeometry = b.farGeometry;
  m.farAnimation = b.farAnimation;
  if (m.farAnimation) m.farMaterial = material(*m.farAnimation, "_far");
  m.tinyGeometry = b.tinyGeometry;
  m.tinyAnimation = b.tinyAnimation;
  if (m.tinyAnimation) m.tinyMaterial = material(*m.tinyAnimation, "_tiny");
}

const CharacterModel& CharacterModelLibrary::Get(int skinId, const Color& teamColor) {
  const SkinDefinition& skin = skins_.Get(skinId);
  // Uses the id of the skin found, not the one asked for, so unknown ids share the fallback skin's
  // model. Colours that pack to the same 32 bits share one too.
  const auto key = std::make_tuple(skin.id, engine::Color32(teamColor).ToRGBA());
  if (auto it = models_.find(key); it != models_.end()) {
    // Reached when far levels were switched on after this model was cached.
    if (farLevel_ && !it->second.farMaterial) AddFarLevel(skin, it->second);
    return it->second;
  }

  const SkinBuild& built = Build(skin);
  CharacterModel m;
  m.skinId = skin.id;
  m.teamColor = teamColor;
  m.geometry = built.geometry;
  m.animation = built.animation;
  m.frames = built.frames;
  if (m.animation) {
    m.material =
        engine::VertexAnimation::CreateMaterial(*m.animation, CharacterAnimations::kFramesPerSecond, teamColor);
    m.material->name = "Character" + std::to_string(skin.id);
  }
  if (farLevel_) AddFarLevel(skin, m);
  return models_.emplace(key, std::move(m)).first->second;
}

// Marker points are computed once from fixed moments of the throw and shoot clips and placed under
// the root; nothing here moves them as the animation plays.
GameObject* CharacterModelLibrary::CreateCharacter(int skinId, const Color& teamColor, Transform* parent) {
  const CharacterModel& m = Get(skinId, teamColor);
  GameObject* go = parent ? GameObject::Create("Character", parent) : GameObject::Create("Character");
  auto* r = go->AddComponent<engine::VatRenderer>();
  r->mesh = m.geometry.mesh;
  r->animation = m.animation;
  r->sharedMaterial = m.material;
  if (m.farMaterial) {
    r->farMesh = m.farGeometry.mesh;
    r->farMaterial = m.farMaterial;
  }
  if (m.tinyMaterial) {
    r->tinyMesh = m.tinyGeometry.mesh;
    r->tinyMaterial = m.tinyMaterial;
  }
  m.frames.Play(*r, "idle");

  auto child = [&](const std::string& name, Transform* under, const Vector3& at) {
    GameObject* c = GameObject::Create(name, under);
    c->transform()->set_localPosition(at);
    return c->transform();
  };
  Transform* root = go->transform();
  child("ThrowRoot", root, CharacterRig::Pivot(Bone::UpperArmR));
  child("ThrowPoint", root, CharacterAnimations::PointAt("throw", kReleaseTime, Bone::HandR, kHandCentre));
  const Vector3 hand = CharacterAnimations::PointAt("shoot", kAimTime, Bone::HandR, kHandCentre);
  child("GunRoot", root, hand);
  Transform* gun = child("Gun", root, hand);
  // PointAt's result is taken relative to the root, but ShootPoint hangs under Gun, so Gun's own
  // position is subtracted. In the bind pose that leaves (0, -0.265, 0.02).
  child("ShootPoint", gun,
        CharacterAnimations::PointAt("shoot", kAimTime, Bone::HandR, CharacterModelBuilder::MuzzleInHand()) - hand);
  return go;
}

// Walks built_ rather than models_, so a skin counts once however many team colours use it. The
// casts come before the product to keep it out of int range limits.
size_t CharacterModelLibrary::frameTextureBytes() const {
  size_t bytes = 0;
  for (const auto& [id, b] : built_)
    for (const auto& baked : {b.animation, b.farAnimation, b.tinyAnimation})
      if (baked) bytes += static_cast<size_t>(baked->frameCount) * static_cast<size_t>(baked->vertexCount) * 16u;
  return bytes;
}
