/*
 * Simulates particles on the CPU and turns the live ones into draw instances. Simulate first ages
 * and moves what is alive, then walks the emission clock, where EmitBursts and the rate both end
 * in Emit, which appends to particles_. It then rebuilds bounds_ and, once emission is over and
 * nothing is left, calls the stopped hooks. CollectDraws changes no member and culls by bounds_,
 * which only Simulate refreshes.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"

namespace engine {

ENGINE_COMPONENT(ParticleSystem);

namespace {
constexpr float kGravity = 9.81f;
constexpr float kMinDuration = 0.01f;          // a zero-length looping cycle would never end
constexpr float kSoftParticleDistance = 0.6f;  // metres

// Built on the first call and shared by every system without a material of its own, so a change to
// it shows in all of them.
const std::shared_ptr<Material>& DefaultMaterial() {
  static const std::shared_ptr<Material> m = [] {
    auto mat = Material::CreateUnlit();
    mat->name = "Particle";
    // Soft where the camera has a depth texture: smoke and dust meet the ground without a seam.
    mat->SetFloat("_SoftParticleDistance", kSoftParticleDistance);
    return mat;
  }();
  return m;
}
const std::shared_ptr<Mesh>& DefaultBillboard() {
  static const std::shared_ptr<Mesh> m = MeshBuilder::Hexagon();
  return m;
}
const std::shared_ptr<Mesh>& DefaultShape() {
  static const std::shared_ptr<Mesh> m = MeshBuilder::Box(Vector3::one);
  return m;
}
}  // namespace

// Copies the settings only. Live particles, clock, flags and list membership start fresh, so a
// copy of a running system is idle until Play or its own first OnEnable. Mesh and material stay
// shared with the original. A new setting has to be added here by hand.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Behaviour(o),
      duration(o.duration),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      startLifetimeMin(o.startLifetimeMin),
      startLifetimeMax(o.startLifetimeMax),
      startSpeedMin(o.startSpeedMin),
      startSpeedMax(o.startSpeedMax),
      startSizeMin(o.startSizeMin),
      startSizeMax(o.startSizeMax),
      startSizeMultiplier(o.startSizeMultiplier),
      startColor(o.startColor),
      startColorAlt(o.startColorAlt),
      gravityModifier(o.gravityModifier),
      maxParticles(o.maxParticles),
      rateOverTime(o.rateOverTime),
      bursts(o.bursts),
      shape(o.shape),
      radius(o.radius),
      boxSize(o.boxSize),
      shapeScale(o.shapeScale),
      sizeOverLifetimeStart(o.sizeOverLifetimeStart),
      sizeOverLifetimeEnd(o.sizeOverLifetimeEnd),
      colorOverLifetimeStart(o.colorOverLifetimeStart),
      colorOverLifetimeEnd(o.colorOverLifetimeEnd),
      spinMax(o.spinMax),
      renderMode(o.renderMode),
      mesh(o.mesh),
      material(o.material) {}

ParticleSystem::~ParticleSystem() { OnDisable(); }

void ParticleSystem::OnEnable() {
  RenderWorld::Join(this, &RenderWorld::particleSystems, listed_);
  // Like a freshly placed effect: it starts by itself once, when it first comes alive.
  if (playOnAwake && !autoPlayed_) Play();
  // Set even when playOnAwake is off, so switching that on after the first enable starts nothing.
  autoPlayed_ = true;
}

// Particles, clock and flags are left alone, so a later OnEnable carries on from the same state.
void ParticleSystem::OnDisable() { RenderWorld::Leave(&RenderWorld::particleSystems, listed_); }

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::Play() {
  playing_ = emitting_ = true;
  // Arms the stopped hook; NotifyStopped disarms it, which gives one call per Play.
  stopPending_ = true;
  time_ = 0.0f;
  rateCarry_ = 0.0f;
}

// The hook is not called from here, even with `clear`: stopPending_ stays set and the next
// Simulate that finds no particles sends it.
void ParticleSystem::Stop(bool clear) {
  playing_ = emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

// Particles over the limit are dropped, not owed: with 990 alive, a limit of 1000 and a count of
// 30, ten are added. It works whether or not the system is playing.
void ParticleSystem::Emit(int count) {
  const Transform* t = transform();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(0, maxParticles); ++i) {
    Particle p;
    Vector3 local, dir;
    if (shape == ParticleShape::Sphere) {
      local = Random::insideUnitSphere() * radius;
      // A point almost at the centre gives no usable direction, so a random one stands in. The
      // limit is on the squared length, so it means 1e-5 metres.
      dir = local.sqrMagnitude() > 1e-10f ? local.normalized() : Random::onUnitSphere();
    } else {
      local = Vector3(Random::Range(-0.5f, 0.5f) * boxSize.x, Random::Range(-0.5f, 0.5f) * boxSize.y,
                      Random::Range(-0.5f, 0.5f) * boxSize.z);
      dir = Vector3::forward;
    }
    // Done after `dir` is taken, so shapeScale stretches the start points without bending the
    // directions.
    local = Vector3::Scale(local, shapeScale);
    p.position = t ? t->TransformPoint(local) : local;
    p.velocity = (t ? t->TransformDirection(dir) : dir) * Random::Range(startSpeedMin, startSpeedMax);
    // The floor keeps the age / lifetime division in CollectDraws away from zero.
    p.lifetime = std::max(1e-3f, Random::Range(startLifetimeMin, startLifetimeMax));
    p.size = Random::Range(startSizeMin, startSizeMax) * startSizeMultiplier;
    // One random factor gives a blend anywhere between the two colours, not just one or the other.
    p.color = Color::Lerp(startColor, startColorAlt, Random::value());
    p.rotation = renderMode == ParticleRenderMode::Mesh ? Random::rotation() : Quaternion::identity;
    // Billboards can only roll in the view plane; shapes tumble about any axis.
    p.spinAxis = renderMode == ParticleRenderMode::Mesh ? Random::onUnitSphere() : Vector3::forward;
    p.spin = Random::Range(-spinMax, spinMax);
    particles_.push_back(p);
  }
}

// The window includes its start but not its end, so a burst on the border of two steps fires once:
// at 0.5 it is skipped by 0.4 to 0.5 and fired by 0.5 to 0.6.
void ParticleSystem::EmitBursts(float from, float to) {
  for (const ParticleBurst& b : bursts)
    if (b.time >= from && b.time < to) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0.0f) dt = 0.0f;
  // Age and move what is alive first; this frame's new particles start at age zero.
  const Vector3 gravity = Vector3::down * (kGravity * gravityModifier);
  size_t alive = 0;
  // Packs survivors to the front in order. `alive` never passes `i`, so no unread particle is
  // overwritten: of five with 1 and 3 dead, 2 moves to slot 1, 4 to slot 2, and the size becomes
  // 3.
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    if (p.spin != 0.0f) p.rotation = Quaternion::AngleAxis(p.spin * dt, p.spinAxis) * p.rotation;
    particles_[alive++] = p;
  }
  particles_.resize(alive);

  const float cycle = std::max(duration, kMinDuration);
  float remaining = dt;
  // Cuts the frame at cycle ends, so a long frame still fires each cycle's bursts. With a looping
  // 1 second cycle at 0.9 and a dt of 0.3, it runs 0.9 to 1.0, then 0 to 0.2.
  while (emitting_ && remaining > 0.0f) {
    const float step = std::min(remaining, cycle - time_);
    EmitBursts(time_, time_ + step);
    // The fraction is carried over, or low rates would round down to nothing: 10 per second at
    // 0.016 s adds 0.16 a frame, so the seventh frame reaches 1.12, emits one and keeps 0.12.
    rateCarry_ += rateOverTime * step;
    const int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    Emit(n);
    time_ += step;
    remaining -= step;
    // The tolerance absorbs rounding in the sum, which could otherwise leave a sliver of a step
    // before the cycle ends.
    if (time_ >= cycle - 1e-6f) {
      if (loop) {
        time_ = 0.0f;
      } else {
        emitting_ = false;
      }
    }
  }

  if (!particles_.empty()) {
    Vector3 mn = particles_[0].position, mx = mn;
    float big = 0.0f;
    for (const Particle& p : particles_) {
      mn = Vector3::Min(mn, p.position), mx = Vector3::Max(mx, p.position);
      // Takes the larger end of the size curve, not the current size, so the box errs on the large
      // side.
      big = std::max(big, p.size * std::max(sizeOverLifetimeStart, sizeOverLifetimeEnd));
    }
    bounds_.SetMinMax(mn, mx);
    bounds_.Expand(big);
  } else {
    bounds_ = Bounds(transform() ? transform()->position() : Vector3::zero, Vector3::zero);
  }

  if (!emitting_ && particles_.empty() && stopPending_) NotifyStopped();
}

void ParticleSystem::NotifyStopped() {
  // Both flags are cleared before the hooks run, so a hook may call Play again without its new
  // state being overwritten.
  stopPending_ = false;
  playing_ = false;
  GameObject* go = gameObject();
  if (!go) return;
  // Hooks may add or remove components; walk a snapshot.
  std::vector<Component*> targets;
  for (const auto& c : go->components())
    if (c->type() && c->type()->Has(kHookParticleStopped)) targets.push_back(c.get());
  // Checked at call time, because an earlier hook may have disabled a later component.
  for (Component* c : targets)
    if (c->isActiveAndEnabled()) c->OnParticleSystemStopped();
}

void ParticleSystem::CollectDraws(DrawList& list, const Camera& cam, std::vector<InstanceData>& scratch,
                                  int stride) const {
  if (particles_.empty() || !gameObject()) return;
  // The mask with 31 keeps the shift within 32 bits; layer 5 is drawn when bit 5 of cullingMask is
  // set.
  if (((cam.cullingMask >> (gameObject()->layer & 31)) & 1u) == 0) return;
  if (!cam.frustum().Intersects(bounds_)) return;
  const bool billboard = renderMode == ParticleRenderMode::Billboard;
  Mesh* m = mesh ? mesh.get() : (billboard ? DefaultBillboard() : DefaultShape()).get();
  Material* mat = material ? material.get() : DefaultMaterial().get();
  const Quaternion facing = cam.transform()->rotation();
  // The material's part is worked out once and copied per particle; the identity matrix is
  // overwritten below.
  const InstanceData base = DrawList::MakeInstance(Matrix4x4::identity, *mat, nullptr, false);
  scratch.clear();
  scratch.reserve(particles_.size());
  // A stride of zero would never advance the loop. With 3, ten particles draw numbers 0, 3, 6 and
  // 9.
  stride = std::max(1, stride);
  for (size_t i = 0; i < particles_.size(); i += static_cast<size_t>(stride)) {
    const Particle& p = particles_[i];
    const float t = p.age / p.lifetime;
    const float size = p.size * Mathf::Lerp(sizeOverLifetimeStart, sizeOverLifetimeEnd, t);
    const Color c = p.color * Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t);
    // A billboard first rolls in its own plane, then takes the camera's rotation, so all of them
    // lie parallel to the view plane.
    const Matrix4x4 model =
        Matrix4x4::TRS(p.position, billboard ? facing * p.rotation : p.rotation, Vector3(size, size, size));
    InstanceData d = base;
    std::copy(model.data(), model.data() + 16, d.model);
    d.color[0] *= c.r, d.color[1] *= c.g, d.color[2] *= c.b, d.color[3] *= c.a;
    scratch.push_back(d);
  }
  // One squared distance, to the box centre, serves the whole system; the instances keep the order
  // of particles_.
  list.Add(m, mat, scratch.data(), scratch.size(), (bounds_.center - cam.transform()->position()).sqrMagnitude());
}

}  // namespace engine
