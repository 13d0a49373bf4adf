#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine
class BhvEasyPool;

/// The match's effect pools: one pool per effect name, filled from the effect templates whose
/// object names are the effect names.
class EffectManager : public engine::Behaviour {
 public:
  /// Effect names the game's code asks for.
  struct Names {
    static constexpr const char* Teleporting = "MagicBuffBlue";
    static constexpr const char* Smoke = "Smoke";
    static constexpr const char* ShootLine = "ShootLine";
    static constexpr const char* GunRoot = "GunRoot";
    static constexpr const char* MagicNovaBlue = "MagicNovaBlue";
    static constexpr const char* MagicBlastRed = "MagicBlastRed";
    static constexpr const char* LightBall = "LightBall";
    static constexpr const char* ThrowAxe = "ThrowAxe";
    static constexpr const char* ThrowRoot = "ThrowRoot";
    static constexpr const char* GunShoot = "GunShoot";
    static constexpr const char* GunHit = "GunHit";
    static constexpr const char* HitBlock = "HitBlock";
    static constexpr const char* BlockPieces = "BlockPieces";
    static constexpr const char* CollectLight = "CollectLight";
    static constexpr const char* Fireworks = "Fireworks";
  };

  /// The scene's effect manager, once it has been created.
  static EffectManager* Instance() { return instance_.get(); }

  std::vector<engine::Ref<engine::GameObject>> effectTemplates;
  std::map<std::string, engine::Ref<BhvEasyPool>> pools;
  bool cacheParticles = true;  // fill the shooting effects' pools when the manager starts

  /// A new pool of the named template with `initCacheSize` copies made in advance; the existing
  /// pool (and a log line) when there is one; null when no template has that name.
  BhvEasyPool* CreatePool(const std::string& poolName, int initCacheSize);
  /// The pool of that name, created with 3 copies when it is missing.
  BhvEasyPool* GetPool(const std::string& poolName);
  /// A copy from the pool; null without a template, or when `cacheMax` is not 0, no copy is idle
  /// and the pool already holds more than `cacheMax` copies.
  engine::GameObject* GetObjectFromPool(const std::string& poolName, int cacheMax);
  /// The particle system of a pooled copy (always pooled, whatever `usePool` says).
  engine::ParticleSystem* GetParticles(const std::string& name, bool usePool = true, int cacheMax = 0);
  /// A pooled copy of the effect.
  engine::GameObject* GetEffectObject(const std::string& name, bool usePool = true, int cacheMax = 0);
  /// Returns the particle system's object to the pool of that name.
  void PutParticles(engine::ParticleSystem* particle, const std::string& name);
  void PutEffectObject(const std::string& name, engine::GameObject* obj);
  /// The child of `root` named `poolName`, else a pooled copy, placed at `root` with scale `scale`
  /// (one when `scale` is zero).
  engine::ParticleSystem* GetParticlesAt(engine::Transform* root, const std::string& poolName, float scale);
  /// With an empty name destroys every child of `root`; otherwise stops and hides its child of that name.
  void RemoveParticlesAt(engine::Transform* root, const std::string& poolName);
  /// Plays a pooled copy of the named particle effect at `position`, scaled by `scale` (0 keeps the
  /// template's size); null when there is no such effect or `cacheMax` holds it back.
  engine::ParticleSystem* PlayEffectAt(const std::string& name, const engine::Vector3& position, float scale = 0.0f,
                                       int cacheMax = 0);
  /// A new copy of the named template that belongs to no pool, or null.
  engine::GameObject* GetObject(const std::string& templateName);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  template <class V>
  void Visit(V& v) {
    v("effectTemplates", effectTemplates);
    v("cacheParticles", cacheParticles);
  }

 private:
  engine::GameObject* FindTemplate(const std::string& name) const;
  engine::GameObject* TakeFromPool(const std::string& name, int cacheMax);
  static inline engine::Ref<EffectManager> instance_;
};
