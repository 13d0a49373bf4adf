#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderWorld.h"

namespace engine {

class Camera;
class DrawList;
class Material;
class Mesh;
struct InstanceData;

enum class ParticleShape { Sphere = 0, Box = 1 };
enum class ParticleRenderMode { Billboard = 0, Mesh = 1 };

/// A number of particles emitted at once, `time` seconds into each cycle.
struct ParticleBurst {
  float time = 0.0f;
  int count = 10;
  template <class V>
  void Visit(V& v) {
    v("time", time);
    v("count", count);
  }
};

/// One live particle, in world space.
struct Particle {
  Vector3 position;
  Vector3 velocity;  // metres per second
  float age = 0.0f;  // seconds
  float lifetime = 1.0f;
  float size = 1.0f;  // metres, before size over lifetime
  Color color = Color::white;
  Quaternion rotation = Quaternion::identity;
  Vector3 spinAxis = Vector3::up;
  float spin = 0.0f;  // degrees per second
};

/// CPU particles for hits, debris and fireworks. Emits from a sphere (outward) or a box (along
/// the object's +z), by rate and bursts, for `duration` seconds a cycle, once or looping.
/// Simulation runs in Update with engine::Random, so it is deterministic and works headless.
/// When the last particle dies after Stop (or after a one-shot's end) the components of the
/// object that handle OnParticleSystemStopped are told, once per Play.
class ParticleSystem final : public Behaviour {
 public:
  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& other);
  ~ParticleSystem() override;

  // Main
  float duration = 1.0f;  // seconds per cycle
  bool loop = true;
  bool playOnAwake = true;
  float startLifetimeMin = 1.0f, startLifetimeMax = 1.0f;  // seconds
  float startSpeedMin = 5.0f, startSpeedMax = 5.0f;        // metres per second
  float startSizeMin = 0.3f, startSizeMax = 0.3f;          // metres
  float startSizeMultiplier = 1.0f;
  Color startColor = Color::white;  // each particle picks between these two
  Color startColorAlt = Color::white;
  float gravityModifier = 0.0f;  // times 9.81 m/s² down
  int maxParticles = 1000;
  // Emission
  float rateOverTime = 10.0f;  // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  // Shape
  ParticleShape shape = ParticleShape::Sphere;
  float radius = 0.5f;             // sphere, metres
  Vector3 boxSize = Vector3::one;  // box, metres
  Vector3 shapeScale = Vector3::one;
  // Over lifetime (linear from start to end)
  float sizeOverLifetimeStart = 1.0f, sizeOverLifetimeEnd = 1.0f;
  Color colorOverLifetimeStart = Color::white, colorOverLifetimeEnd = Color::white;
  float spinMax = 0.0f;  // degrees per second, random up to this
  // Rendering
  ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
  std::shared_ptr<Mesh> mesh;          // null: the default hexagon (billboards) or a small box
  std::shared_ptr<Material> material;  // null: the shared unlit particle material

  /// Starts (or restarts) a cycle; live particles carry on.
  void Play();
  /// Stops emitting (and removes the particles when `clear`); the stopped hook follows once
  /// the last particle is gone.
  void Stop(bool clear = false);
  /// Removes every live particle; emission goes on if playing.
  void Clear();
  /// Emits `count` particles now.
  void Emit(int count);
  /// Advances by `dt` seconds (Update calls it with the frame time).
  void Simulate(float dt);

  /// Playing from Play until Stop, or until a one-shot's last particle died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  /// World box around the live particles.
  const Bounds& bounds() const { return bounds_; }

  /// Appends this system's instances for `camera` (if any are in view) to the draw list; with a
  /// `stride` above 1 only every stride-th particle is drawn.
  void CollectDraws(DrawList& list, const Camera& camera, std::vector<InstanceData>& scratch, int stride = 1) const;
  /// Enabled systems.
  static const std::vector<ParticleSystem*>& all() { return RenderWorld::All(&RenderWorld::particleSystems); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  template <class V>
  void Visit(V& v) {
    v("duration", duration);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v("startLifetimeMin", startLifetimeMin);
    v("startLifetimeMax", startLifetimeMax);
    v("startSpeedMin", startSpeedMin);
    v("startSpeedMax", startSpeedMax);
    v("startSizeMin", startSizeMin);
    v("startSizeMax", startSizeMax);
    v("startSizeMultiplier", startSizeMultiplier);
    v("startColor", startColor);
    v("startColorAlt", startColorAlt);
    v("gravityModifier", gravityModifier);
    v("maxParticles", maxParticles);
    v("rateOverTime", rateOverTime);
    v("bursts", bursts);
    v("shape", shape);
    v("radius", radius);
    v("boxSize", boxSize);
    v("shapeScale", shapeScale);
    v("sizeOverLifetimeStart", sizeOverLifetimeStart);
    v("sizeOverLifetimeEnd", sizeOverLifetimeEnd);
    v("colorOverLifetimeStart", colorOverLifetimeStart);
    v("colorOverLifetimeEnd", colorOverLifetimeEnd);
    v("spinMax", spinMax);
    v("renderMode", renderMode);
  }

 private:
  void EmitBursts(float from, float to);
  void NotifyStopped();
  std::vector<Particle> particles_;
  Bounds bounds_;
  float time_ = 0.0f;       // seconds into the current cycle
  float rateCarry_ = 0.0f;  // fractional particles owed by the rate
  bool playing_ = false, emitting_ = false, stopPending_ = false, autoPlayed_ = false;
  RenderWorld::Membership listed_;
};

}  // namespace engine
