#include "game/core/models/CharacterModelLibrary.h"

#include "engine/core/Transform.h"
#include "engine/render/VatRenderer.h"
#include "game/core/models/CharacterAnimations.h"
#include "game/core/models/CharacterModelBuilder.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {
const Vector3 kHandCentre(CharacterRig::kShoulderX + 0.01f, 0.565f, 0.01f);
constexpr float kAimTime = CharacterAnimations::kShootAimTime;
constexpr float kReleaseTime = CharacterAnimations::kThrowReleaseTime;
}  // namespace

const CharacterModelLibrary::SkinBuild& CharacterModelLibrary::Build(const SkinDefinition& skin) {
  if (auto it = built_.find(skin.id); it != built_.end()) return it->second;
  SkinBuild b;
  b.geometry = CharacterModelBuilder::Build(skin);
  b.animation = CharacterAnimations::Bake(b.geometry, b.frames);
  return built_.emplace(skin.id, std::move(b)).first->second;
}

void CharacterModelLibrary::AddFarLevel(const SkinDefinition& skin, CharacterModel& m) {
  SkinBuild& b = built_.at(skin.id);
  if (!b.farGeometry.mesh) {
    b.farGeometry = CharacterModelBuilder::Build(skin, CharacterDetail::Far);
    CharacterFrameTable farFrames;  // the same clips at the same rows as `frames`: they depend on the clips alone
    b.farAnimation = CharacterAnimations::Bake(b.farGeometry, farFrames);
  }
  m.farGeometry = b.farGeometry;
  m.farAnimation = b.farAnimation;
  if (!m.farAnimation) return;
  m.farMaterial =
      engine::VertexAnimation::CreateMaterial(*m.farAnimation, CharacterAnimations::kFramesPerSecond, m.teamColor);
  m.farMaterial->name = "Character" + std::to_string(skin.id) + "_far";
}

const CharacterModel& CharacterModelLibrary::Get(int skinId, const Color& teamColor) {
  const SkinDefinition& skin = skins_.Get(skinId);
  const auto key = std::make_tuple(skin.id, engine::Color32(teamColor).ToRGBA());
  if (auto it = models_.find(key); it != models_.end()) {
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
  child("ShootPoint", gun,
        CharacterAnimations::PointAt("shoot", kAimTime, Bone::HandR, CharacterModelBuilder::MuzzleInHand()) - hand);
  return go;
}

size_t CharacterModelLibrary::frameTextureBytes() const {
  size_t bytes = 0;
  for (const auto& [id, b] : built_)
    for (const auto& baked : {b.animation, b.farAnimation})
      if (baked) bytes += static_cast<size_t>(baked->frameCount) * static_cast<size_t>(baked->vertexCount) * 16u;
  return bytes;
}
