/*
 * Plays a list of effects in a loop on a grid of pads. Update advances one clock and passes each
 * slot whose moment fell within the frame to Play, which stages the throw, the axe and the gun
 * separately and treats other names as one pooled object. Thrown axes stay in flights_, where
 * UpdateFlights moves them until they land and go back to their pool. Effect objects come from
 * EffectManager, so without an instance the clock runs but nothing new plays.
 */
#include "game/world/EffectGallery.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/world/BhvEasyPool.h"
#include "game/world/EffectManager.h"

using namespace engine;

ENGINE_COMPONENT(EffectGallery);

namespace {
constexpr float kAxeDuration = 0.3f;  // as an agent's throw
constexpr float kAxeHeight = 3.0f;
constexpr float kShotLength = 6.0f;  // the game's 15 m would cross the neighbouring pads

// The position is in world space and is set after parenting, so the parent's own offset is not
// added to it.
MeshRenderer* AddMesh(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh, const Color& c,
                      const Vector3& at) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->set_position(at);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->sharedMaterial = Material::CreateLit(c);
  return r;
}
}  // namespace

// Centres the grid on this object. Five slots in 3 columns at 7 m make 2 rows: slot 0 stands at x
// -7, z 3.5 and slot 4 at x 0, z -3.5. A column count below 1 is taken as 1, which also keeps the
// divisions valid.
Vector3 EffectGallery::SlotPosition(int index) const {
  const int cols = std::max(columns, 1);
  const int rows = (static_cast<int>(slots.size()) + cols - 1) / cols;
  const float x = (static_cast<float>(index % cols) - 0.5f * static_cast<float>(cols - 1)) * spacing;
  // First row farthest from the camera, so the list reads top to bottom on screen.
  const float z = (0.5f * static_cast<float>(rows - 1) - static_cast<float>(index / cols)) * spacing;
  return transform()->position() + Vector3(x, 0, z);
}

void EffectGallery::Start() {
  if (buildStage) BuildStage();
}

void EffectGallery::BuildStage() {
  const int cols = std::max(columns, 1);
  const int rows = (static_cast<int>(slots.size()) + cols - 1) / cols;
  // Adds one spacing of margin on each side: 3 columns at 7 m give 35 m, doubled for the ground.
  const float w = spacing * static_cast<float>(cols + 2), d = spacing * static_cast<float>(rows + 2);
  GameObject* stage = GameObject::Create("Stage", transform());
  const Vector3 o = transform()->position();
  AddMesh("Ground", stage->transform(), MeshBuilder::Plane(w * 2.0f, d * 2.0f), Color(0.78f, 0.90f, 0.76f), o);
  // One mesh serves all the pads.
  auto pad = MeshBuilder::Cylinder(2.2f, 2.2f, 0.06f, 12);
  for (int i = 0; i < static_cast<int>(slots.size()); ++i)
    AddMesh("Pad", stage->transform(), pad, Color(0.93f, 0.92f, 0.88f), SlotPosition(i));
}

void EffectGallery::Update() {
  const float dt = Time::deltaTime;
  const float before = clock_;
  clock_ += dt;
  // The lower limit keeps the division below away from zero.
  const float cycle = std::max(period, 0.1f);
  for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
    // Plays when the clock passes the slot's moment in this cycle or the next.
    const float at = Mathf::Repeat(slots[i].offset, cycle);
    // k numbers the first cycle whose moment lies strictly after the previous clock. With cycle 2,
    // offset 0.5 and the clock going from 2.4 to 2.6, k is 1 and the moment 2.5 is due. An offset
    // of 0 first plays after one full cycle. Each slot is tested once a frame, so a frame longer
    // than the cycle still plays it once.
    const float k = std::floor((before - at) / cycle) + 1.0f;
    if (at + k * cycle <= clock_) Play(slots[i], SlotPosition(i));
  }
  UpdateFlights(dt);
}

void EffectGallery::Play(const Slot& slot, const Vector3& at) {
  EffectManager* fx = EffectManager::Instance();
  if (!fx) return;
  if (slot.name == EffectManager::Names::ThrowRoot) {
    // An agent's throw: the holder at the thrower, the axe from its throw point.
    GameObject* holder = fx->GetEffectObject(EffectManager::Names::ThrowRoot);
    if (!holder) return;
    // The holder is placed and turned before ThrowPoint is read, because the child's world
    // position follows it.
    holder->transform()->set_position(at + Vector3(-2.0f, 0, 0));
    holder->transform()->set_rotation(Quaternion::LookRotation(Vector3::right));
    Transform* point = holder->transform()->Find("ThrowPoint");
    const Vector3 start = point ? point->position() : at + Vector3(-2.0f, 1.5f, 0);
    Throw(start, at + Vector3(2.5f, 1.0f, 0), Vector3::right);
    if (BhvEasyPool* pool = fx->GetPool(EffectManager::Names::ThrowRoot)) pool->Put(holder, 0.7f);
    return;
  }
  if (slot.name == EffectManager::Names::ThrowAxe) {
    Throw(at + Vector3(-2.5f, 1.5f, -1.0f), at + Vector3(2.5f, 1.0f, 1.0f), Vector3::right);
    return;
  }
  if (slot.name == EffectManager::Names::GunRoot) {
    Shoot(at);
    return;
  }
  // A limit of 0 means the pool may grow as needed.
  GameObject* go = fx->GetEffectObject(slot.name, true, 0);
  if (!go) return;
  Transform* t = go->transform();
  Vector3 p = at;
  if (slot.name == EffectManager::Names::ShootLine) {
    if (auto* line = go->GetComponent<LineRenderer>())
      line->SetPositions({at + Vector3(-2.5f, 1.2f, -0.8f), at + Vector3(2.5f, 1.2f, 0.8f)});
  } else if (slot.name == EffectManager::Names::BlockPieces) {
    if (auto* ps = go->GetComponent<ParticleSystem>()) {
      // The multiplier works out at 0.6 + 2.0 = 2.6.
      ps->startSizeMultiplier = 3 * 0.2f + 2.0f;  // a level-3 building, 5 m wide and 6 m tall
      ps->shapeScale = Vector3(5.0f, 6.0f, 0.5f);
    }
  } else if (slot.name == EffectManager::Names::HitBlock) {
    p += Vector3(0, 1.5f, 0);
    t->set_rotation(Quaternion::LookRotation(Vector3(0.3f, 0, 1.0f)));
  } else if (slot.name == EffectManager::Names::Fireworks) {
    p += Vector3(0, 5.0f, 0);
  } else if (slot.name == EffectManager::Names::CollectLight || slot.name == EffectManager::Names::GunHit ||
             slot.name == EffectManager::Names::GunShoot) {
    p += Vector3(0, 1.0f, 0);
  }
  t->set_position(p);
  // A slot scale of 0 leaves the copy's present scale alone.
  if (slot.scale != 0.0f) t->set_localScale(Vector3(slot.scale, slot.scale, slot.scale));
  // Started last, once size, shape and placement are set.
  if (auto* ps = go->GetComponent<ParticleSystem>()) ps->Play();
}

// Uses the manager without a null check, relying on Play having made it; Shoot does the same. The
// limit of 60 can make the pool refuse a copy, and the throw is then skipped.
void EffectGallery::Throw(const Vector3& start, const Vector3& end, const Vector3& facing) {
  GameObject* axe = EffectManager::Instance()->GetEffectObject(EffectManager::Names::ThrowAxe, true, 60);
  if (!axe) return;
  axe->transform()->set_rotation(Quaternion::LookRotation(facing));
  axe->transform()->set_position(start);
  flights_.push_back({axe, start, end, 0.0f});
}

void EffectGallery::Shoot(const Vector3& at) {
  EffectManager* fx = EffectManager::Instance();
  GameObject* gun = fx->GetEffectObject(EffectManager::Names::GunRoot);
  if (!gun) return;
  gun->transform()->set_position(at + Vector3(-2.5f, 0, 0));
  gun->transform()->set_rotation(Quaternion::LookRotation(Vector3::right));
  // Arranged before ShootPoint is looked up, so a gun lacking that child is still handed back.
  if (BhvEasyPool* pool = fx->GetPool(EffectManager::Names::GunRoot)) pool->Put(gun, 0.5f);
  Transform* point = gun->transform()->Find("Gun/ShootPoint");
  if (!point) return;
  if (auto* ps = point->gameObject()->GetComponent<ParticleSystem>()) ps->Play();
  // Read after the gun has been placed, so the flash and the line start at its present muzzle and
  // follow its direction.
  const Vector3 from = point->position(), dir = point->forward();
  if (GameObject* flash = fx->GetEffectObject(EffectManager::Names::GunShoot, true, 60)) {
    flash->transform()->set_position(from + dir * 0.1f);
    flash->transform()->set_rotation(Quaternion::LookRotation(dir));
    flash->transform()->set_localScale(Vector3(3, 3, 3));
    if (auto* ps = flash->GetComponent<ParticleSystem>()) ps->Play();
  }
  if (GameObject* line = fx->GetEffectObject(EffectManager::Names::ShootLine, true, 60))
    if (auto* lr = line->GetComponent<LineRenderer>()) lr->SetPositions({from, from + dir * kShotLength});
}

// The index moves on only when the flight is kept, since erasing shifts the next one into its
// place.
void EffectGallery::UpdateFlights(float dt) {
  EffectManager* fx = EffectManager::Instance();
  for (size_t i = 0; i < flights_.size();) {
    Flight& f = flights_[i];
    GameObject* axe = f.axe.get();
    // An axe destroyed or switched off by other code is forgotten here without being put back.
    if (!axe || !axe->activeInHierarchy()) {
      flights_.erase(flights_.begin() + static_cast<long>(i));
      continue;
    }
    // The agents' arc: straight across, lifted by a sine, spinning about the axe's own x axis.
    f.time += dt;
    // Capped at 1 so the last step ends at the target. Halfway, at 0.15 s, the sine is 1 and the
    // axe is 3 m above the straight line.
    const float p = std::min(f.time / kAxeDuration, 1.0f);
    Vector3 pos = Vector3::Lerp(f.start, f.end, p);
    pos.y += std::sin(Mathf::PI * p) * kAxeHeight;
    axe->transform()->set_position(pos);
    // 720 degrees a second comes to about 216 over the 0.3 s flight.
    axe->transform()->Rotate(Vector3(720.0f * dt, 0, 0));
    if (f.time >= kAxeDuration) {
      if (fx) fx->PutEffectObject(EffectManager::Names::ThrowAxe, axe);
      flights_.erase(flights_.begin() + static_cast<long>(i));
      continue;
    }
    ++i;
  }
}
