#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine
class AnimatedMeshAnimator;
class GameTemplateData;
class IAgent;

/// The visible character of a leader, crowd member or police officer: a clone of a skin model,
/// its looping animation, and the short attack and hurt holds the crowd rules trigger. Attacks are
/// cosmetic: the rules have already acted when they play, and off screen they are skipped.
class AgentModel : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> model;       // current clone, a child of the agent
  engine::Ref<AnimatedMeshAnimator> animator;  // the clone's vertex-animation player
  engine::Ref<engine::MeshRenderer> mesh;      // the clone's renderer: the agent's visibility
  bool move = false;                           // start moving after a model change
  std::string curAnimation;                    // the looping animation asked for last

  void Awake() override;

  /// The agent on the same object (leader, crowd member or police), or null.
  IAgent* agent() const;
  /// Replaces the clone with a copy of `modelTemplate` (none when it is null), then starts or
  /// stops moving as `move` says.
  void SetNewCloneModel(const engine::GameObject* modelTemplate);
  /// The clone neither casts nor receives shadows.
  void SetNoShadow();
  /// "walk" for pedestrians and police, "run" for leaders and followers.
  void StartMove();
  void StopMove();
  /// Asking for the animation already playing changes nothing; a new one starts at a random
  /// point of its loop so that crowds do not move in step.
  void PlayAnimation(const std::string& name);
  /// The clone and its renderer exist and the renderer is on screen.
  bool IsVisible() const;
  /// On screen: holds the agent (when `lockState`) for the throw or shot, then completes; off
  /// screen the completion runs at once.
  void Shoot(engine::GameObject* target, std::function<void()> shootComplete, bool lockState, bool playAnimation);
  /// On screen: holds the agent for the hurt reaction, then completes; off screen at once.
  void Hurt(engine::GameObject* fromTarget, std::function<void()> hurtComplete, bool lockState);

  /// A character template of a skin in a colour, as agents clone it: the built character with
  /// its animation player, inactive under `parent`.
  static engine::GameObject* BuildSkinModel(int skinId, const engine::Color& color, engine::Transform* parent);
  /// Gives a match without skin models one per skin colour, built from the character library
  /// into an inactive scene node; a match that lists its own models keeps them.
  static void ProvideSkinModels(GameTemplateData& data);

  template <class V>
  void Visit(V& v) {
    v("model", model);
    v("animator", animator);
    v("mesh", mesh);
    v("move", move);
  }

 private:
  engine::Routine ThrowRoutine(engine::Ref<engine::GameObject> target, std::function<void()> done, bool lockState);
  engine::Routine GunRoutine(engine::Ref<engine::GameObject> target, std::function<void()> done, bool lockState);
  engine::Routine HurtRoutine(std::function<void()> done, bool lockState);
  void FaceTarget(engine::GameObject* target);
  void SetLock(bool lock);
  engine::Ref<engine::Component> agent_;
};
