#include "game/core/AgentModel.h"

#include "engine/core/Core.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/IAgent.h"

using namespace engine;

ENGINE_COMPONENT(AgentModel);

namespace {
constexpr float kCloneScale = 1.3f;
constexpr float kThrowHold = 0.5f;  // seconds an attack holds its agent when no axe flies
constexpr float kHurtHold = 0.15f;  // seconds
}  // namespace

void AgentModel::Awake() {
  for (auto& c : gameObject()->components())
    if (dynamic_cast<IAgent*>(c.get())) {
      agent_ = c.get();
      break;
    }
}

IAgent* AgentModel::agent() const { return dynamic_cast<IAgent*>(agent_.get()); }

void AgentModel::SetNewCloneModel(const GameObject* modelTemplate) {
  if (GameObject* old = model.get()) Object::Destroy(old);
  model = nullptr;
  mesh = nullptr;
  if (modelTemplate) {
    GameObject* clone = InstantiateObject(modelTemplate, transform());
    Transform* t = clone->transform();
    t->set_localPosition(Vector3::zero);
    t->set_localRotation(Quaternion::identity);
    t->set_localScale(Vector3::one * kCloneScale);
    model = clone;
    if (auto* r = clone->GetComponentInChildren<MeshRenderer>()) {
      // Crowds are hundreds of small figures: their shadows cost more than they show.
      r->shadowCastingMode = ShadowCastingMode::Off;
      r->receiveShadows = false;
      mesh = r;
    }
    if (Transform* gun = t->Find("GunRoot")) gun->gameObject()->SetActive(false);
  }
  curAnimation.clear();
  if (move) StartMove(); else StopMove();
}

void AgentModel::StartMove() {
  IAgent* a = agent();
  PlayAnimation(a && a->agentType() == AgentType::Wondering ? "walk" : "run");
}

void AgentModel::StopMove() { PlayAnimation("idle"); }

void AgentModel::PlayAnimation(const std::string& name) {
  if (curAnimation == name) return;
  curAnimation = name;
}

bool AgentModel::IsVisible() const {
  MeshRenderer* r = mesh.get();
  return model.get() && r && r->isVisible();
}

void AgentModel::Shoot(GameObject* target, std::function<void()> shootComplete, bool lockState, bool playAnimation) {
  if (!IsVisible()) {
    if (shootComplete) shootComplete();
    return;
  }
  StartRoutine(ThrowRoutine(target, std::move(shootComplete), lockState, playAnimation));
}

void AgentModel::Hurt(GameObject*, std::function<void()> hurtComplete, bool lockState) {
  if (!IsVisible()) {
    if (hurtComplete) hurtComplete();
    return;
  }
  StartRoutine(HurtRoutine(std::move(hurtComplete), lockState));
}

Routine AgentModel::ThrowRoutine(Ref<GameObject> target, std::function<void()> done, bool lockState,
                                 bool playAnimation) {
  IAgent* a = agent();
  if (lockState && a) a->SetLockState(true);
  if (GameObject* t = target.get()) {
    Vector3 toTarget = t->transform()->position() - transform()->position();
    toTarget.y = 0.0f;
    if (toTarget.sqrMagnitude() > 1e-6f) transform()->set_forward(toTarget);
  }
  if (Transform* m = model.get() ? model->transform() : nullptr) m->set_localRotation(Quaternion::identity);
  if (playAnimation) PlayAnimation("shoot");
  co_await WaitForSeconds{kThrowHold};
  if (lockState && (a = agent())) a->SetLockState(false);
  if (done) done();
}

Routine AgentModel::HurtRoutine(std::function<void()> done, bool lockState) {
  IAgent* a = agent();
  if (lockState && a) a->SetLockState(true);
  co_await WaitForSeconds{kHurtHold};
  if (lockState && (a = agent())) a->SetLockState(false);
  if (done) done();
}
