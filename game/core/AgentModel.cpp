/*
 * Gives an agent its visible character and plays its short attack and hurt scenes.
 * SetNewCloneModel swaps in a copy of a template and fills model, mesh and animator, which the
 * visibility test, the animation calls and the routines all read. Shoot and Hurt complete at once
 * for an unseen agent; otherwise a coroutine locks the agent, shows its props or effect, waits,
 * unlocks and then runs the callback. The templates come from one character library shared by all
 * agents, and the first agent to wake copies them into the match data.
 */
#include "game/core/AgentModel.h"

#include <cstdio>
#include <memory>

#include "engine/core/Core.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/VatRenderer.h"
#include "game/core/AgentManager.h"
#include "game/core/AnimatedMeshAnimator.h"
#include "game/core/ConfigManager.h"
#include "game/core/GameTemplateData.h"
#include "game/core/IAgent.h"
#include "game/core/ThrowAxe.h"
#include "game/core/models/CharacterModelLibrary.h"
#include "game/utils/MyRandom.h"
#include "game/world/EffectManager.h"

using namespace engine;
using QorUtils::MyRandom;

ENGINE_COMPONENT(AgentModel);

namespace {
constexpr float kCloneScale = 1.3f;
constexpr float kAxeLaunchDelay = 0.2f;  // seconds between the wind-up and the axe leaving the hand
constexpr float kAxeFlight = 0.3f;       // seconds
constexpr float kAttackHold = 0.5f;      // seconds of the throw or shot animation
constexpr float kHurtHold = 0.15f;       // seconds
constexpr float kShotLength = 15.0f;     // metres
constexpr int kShotPoolMax = 60;         // cached axes, shots and lines
constexpr float kHurtEffectScale = 6.0f;
constexpr float kShotEffectScale = 3.0f;
constexpr float kAnimationOffsetMax = 3.0f;  // seconds

// Built on the first call and kept until the program exits, so the skin table is loaded once and
// references to the library stay valid.
CharacterModelLibrary& Library() {
  // Meshes and frame textures outlive the scene: a reload reuses them.
  static CharacterModelLibrary library(SkinTable::Load());
  return library;
}

// A child directly under `root` or deeper by path, or null.
Transform* FindChild(Transform* root, const char* path) { return root ? root->Find(path) : nullptr; }

// A pooled object that goes back to its pool when the routine holding it ends early, so an
// attacker destroyed mid-throw never strands a pooled axe or holder.
class PooledLoan {
 public:
  // Only the pointer is kept, so the pool name must outlive the loan.
  explicit PooledLoan(const char* pool) : pool_(pool) {}
  // Two loans of one object would each hand it back, so copying is ruled out.
  PooledLoan(const PooledLoan&) = delete;
  PooledLoan& operator=(const PooledLoan&) = delete;
  ~PooledLoan() { Return(); }
  GameObject* get() const { return obj_.get(); }
  // Gives back whatever was held before, so a loan answers for one object at a time.
  void Hold(GameObject* o) {
    Return();
    obj_ = o;
  }
  /// Keeps the object out of the pool: it returns on its own (a launched axe).
  void Release() { obj_ = nullptr; }
  void Return() {
    GameObject* o = obj_.get();
    // Cleared before the hand-over, so the destructor finds nothing left to do after an explicit
    // Return.
    obj_ = nullptr;
    if (!o) return;
    // With no effect manager there is no pool to go back to, and the object is just hidden.
    if (EffectManager* fx = EffectManager::Instance())
      fx->PutEffectObject(pool_, o);
    else
      o->SetActive(false);
  }

 private:
  const char* pool_;
  Ref<GameObject> obj_;
};

// The renderer draws characters' far level at this quality (none headless).
bool FarLevelDrawn() {
  Engine* e = Engine::Get();
  const Renderer* r = e ? e->GetModule<Renderer>() : nullptr;
  return r && r->quality().farDetailPixels > 0.0f;
}

// Null without an effect manager; callers then leave the prop or effect out and carry on with the
// timing.
GameObject* TakePooled(const char* name, int cacheMax) {
  EffectManager* fx = EffectManager::Instance();
  return fx ? fx->GetEffectObject(name, true, cacheMax) : nullptr;
}

void PlayParticles(GameObject* go) {
  if (!go) return;
  go->SetActive(true);
  if (auto* ps = go->GetComponent<ParticleSystem>()) ps->Play();
}

// Parents a holder (a gun or axe holder) to the clone at its origin.
void Attach(Transform* holder, Transform* clone) {
  // The whole local pose is reset, so nothing left from the holder's last use shifts it on this
  // clone.
  holder->SetParent(clone, false);
  holder->set_localPosition(Vector3::zero);
  holder->set_localRotation(Quaternion::identity);
  holder->set_localScale(Vector3::one);
}
}  // namespace

void AgentModel::Awake() {
  // Once the first agent has filled the list, the call returns at once for those that follow.
  if (AgentManager* registry = AgentManager::Instance()) ProvideSkinModels(registry->gameTemplateData);
  // The first component that implements IAgent wins. It must already be on the object when Awake
  // runs, because agent_ is set nowhere else.
  for (auto& c : gameObject()->components())
    if (dynamic_cast<IAgent*>(c.get())) {
      agent_ = c.get();
      break;
    }
}

// agent_ is stored as a plain component, so it is cast back on each call; an empty reference gives
// null.
IAgent* AgentModel::agent() const { return dynamic_cast<IAgent*>(agent_.get()); }

void AgentModel::SetNewCloneModel(const GameObject* modelTemplate) {
  if (GameObject* old = model.get()) {
    // Gone from sight and from every lookup now; the object itself goes at the end of the frame.
    old->SetActive(false);
    Object::Destroy(old);
  }
  // All three references are cleared before the template is looked at, so a null template leaves
  // an agent that counts as invisible instead of one pointing at the old clone.
  model = nullptr;
  mesh = nullptr;
  animator = nullptr;
  curAnimation.clear();
  if (modelTemplate) {
    GameObject* clone = InstantiateObject(modelTemplate, transform());
    Transform* t = clone->transform();
    t->set_localPosition(Vector3::zero);
    t->set_localRotation(Quaternion::identity);
    t->set_localScale(Vector3::one * kCloneScale);
    // Switched on explicitly, as the template it was copied from may be inactive.
    clone->SetActive(true);
    model = clone;
    mesh = clone->GetComponentInChildren<MeshRenderer>();
    animator = clone->GetComponentInChildren<AnimatedMeshAnimator>();
    // A copy of a playing clone (a follower taking its leader's look) would carry on at the
    // original's point of the loop; it starts its own, or a crowd runs in step.
    if (AnimatedMeshAnimator* a = animator.get()) a->Stop();
    SetNoShadow();
    if (Transform* gun = t->Find("GunRoot")) gun->gameObject()->SetActive(false);
  }
  // Has to follow the Stop above: PlayAnimation ignores a clip that is already playing, so a copy
  // still marked as playing "run" would keep its old offset. Without a model only the name is
  // recorded.
  if (move)
    StartMove();
  else
    StopMove();
}

void AgentModel::SetNoShadow() {
  // Crowds are hundreds of small figures: their shadows cost more than they show.
  if (MeshRenderer* r = mesh.get()) {
    r->shadowCastingMode = ShadowCastingMode::Off;
    r->receiveShadows = false;
  }
}

void AgentModel::StartMove() {
  // An object without an agent gets "run".
  IAgent* a = agent();
  PlayAnimation(a && a->agentType() == AgentType::Wondering ? "walk" : "run");
}

void AgentModel::StopMove() { PlayAnimation("idle"); }

void AgentModel::PlayAnimation(const std::string& name) {
  if (!animator.get())
    if (GameObject* m = model.get()) animator = m->GetComponentInChildren<AnimatedMeshAnimator>();
  AnimatedMeshAnimator* a = animator.get();
  if (!a) {
    // With no player to ask, only the wish is recorded.
    curAnimation = name;
    return;
  }
  if (a->IsPlaying && a->CurAnimation == name) return;
  // The name changes only when the model has the clip; otherwise curAnimation still names the one
  // that keeps running.
  if (a->Play(name, Random::Range(0.0f, kAnimationOffsetMax))) curAnimation = name;
}

bool AgentModel::IsVisible() const {
  MeshRenderer* r = mesh.get();
  return model.get() && r && r->isVisible();
}

void AgentModel::Shoot(GameObject* target, std::function<void()> shootComplete, bool lockState, bool playAnimation) {
  // The callback runs inside this call and no lock is taken, so callers must be ready for
  // completion before Shoot returns.
  if (!mesh.get() || !IsVisible()) {
    if (shootComplete) shootComplete();
    return;
  }
  // FaceTarget turns the agent, not the clone, so the clone must have no turn of its own to face
  // the target too.
  if (GameObject* m = model.get()) m->transform()->set_localRotation(Quaternion::identity);
  // The flag governs this early start only; each routine asks for its own clip later. In
  // GunRoutine that second "shoot" changes nothing if the clip is already playing.
  if (playAnimation && animator.get()) PlayAnimation("shoot");
  if (ConfigManager::UseThrowAxe)
    StartRoutine(ThrowRoutine(target, std::move(shootComplete), lockState));
  else
    StartRoutine(GunRoutine(target, std::move(shootComplete), lockState));
}

void AgentModel::Hurt(GameObject*, std::function<void()> hurtComplete, bool lockState) {
  if (!mesh.get() || !IsVisible()) {
    if (hurtComplete) hurtComplete();
    return;
  }
  StartRoutine(HurtRoutine(std::move(hurtComplete), lockState));
}

void AgentModel::SetLock(bool lock) {
  if (IAgent* a = agent()) a->SetLockState(lock);
}

void AgentModel::FaceTarget(GameObject* target) {
  if (!target) return;
  Vector3 toTarget = target->transform()->position() - transform()->position();
  // Height is dropped so that the agent turns about the vertical and never tilts towards a target
  // above or below it.
  toTarget.y = 0.0f;
  // The limit is on the squared distance, so 1e-6 means one millimetre. Closer than that there is
  // no usable direction and the old facing stays.
  if (toTarget.sqrMagnitude() > 1e-6f) transform()->set_forward(toTarget);
}

Routine AgentModel::ThrowRoutine(Ref<GameObject> target, std::function<void()> done, bool lockState) {
  // Held for 0.2 + 0.5 = 0.7 seconds when an axe is thrown, and 0.5 seconds when there is none.
  if (lockState) SetLock(true);
  FaceTarget(target.get());

  Transform* clone = model.get() ? model->transform() : nullptr;
  Ref<GameObject> ownHolder;
  PooledLoan pooledHolder(EffectManager::Names::ThrowRoot);
  // A holder that belongs to the clone is preferred and merely shown and hidden; one from the pool
  // is borrowed only when the clone has none.
  if (Transform* own = FindChild(clone, "ThrowRoot")) {
    own->gameObject()->SetActive(true);
    ownHolder = own->gameObject();
  } else if (clone) {
    if (GameObject* h = TakePooled(EffectManager::Names::ThrowRoot, 0)) {
      pooledHolder.Hold(h);
      Attach(h->transform(), clone);
    }
  }
  GameObject* holder = ownHolder.get() ? ownHolder.get() : pooledHolder.get();
  // Built characters carry their release point beside the holder, pooled holders inside it.
  Transform* throwPoint = holder ? FindChild(holder->transform(), "ThrowPoint") : nullptr;
  if (holder && !throwPoint) throwPoint = FindChild(clone, "ThrowPoint");

  PooledLoan axe(EffectManager::Names::ThrowAxe);
  Vector3 start, end;
  if (throwPoint && target.get()) {
    // Both ends are fixed at the wind-up. The axe flies to where the target stood then, even if
    // the target moves or disappears during the launch delay.
    start = throwPoint->position();
    end = target->transform()->position();
    if (GameObject* a = TakePooled(EffectManager::Names::ThrowAxe, kShotPoolMax)) {
      axe.Hold(a);
      a->transform()->set_rotation(Quaternion::LookRotation(throwPoint->forward()));
      a->transform()->set_position(start);
    }
  }
  if (axe.get()) {
    co_await WaitForSeconds{kAxeLaunchDelay};
    // Read again through the loan, because the axe may have been destroyed during the wait.
    if (GameObject* a = axe.get()) {
      // Added on an axe's first throw and found again when the pool hands out the same axe later.
      ThrowAxe* flight = a->GetComponent<ThrowAxe>();
      if (!flight) flight = a->AddComponent<ThrowAxe>();
      // Without an agent the axe flies for team 0.
      IAgent* self = agent();
      flight->Throw(self ? self->teamId() : 0, kAxeFlight, MyRandom::Range(4.0f, 5.0f), start, end);
      axe.Release();  // it returns to its pool when it lands
    }
  }
  if (animator.get()) PlayAnimation("throw");
  co_await WaitForSeconds{kAttackHold};
  // Props are put away and the lock is lifted before the callback, so a callback that starts
  // another attack finds the agent free.
  if (GameObject* own = ownHolder.get()) own->SetActive(false);
  pooledHolder.Return();
  if (lockState) SetLock(false);
  if (done) done();
}

Routine AgentModel::GunRoutine(Ref<GameObject> target, std::function<void()> done, bool lockState) {
  if (lockState) SetLock(true);
  FaceTarget(target.get());

  Transform* clone = model.get() ? model->transform() : nullptr;
  Ref<GameObject> ownGun;
  PooledLoan pooledGun(EffectManager::Names::GunRoot);
  // SetNewCloneModel hides this gun on a new clone; it is shown for the hold and hidden again
  // afterwards.
  if (Transform* own = FindChild(clone, "GunRoot")) {
    own->gameObject()->SetActive(true);
    ownGun = own->gameObject();
  } else if (clone) {
    if (GameObject* g = TakePooled(EffectManager::Names::GunRoot, 0)) {
      pooledGun.Hold(g);
      Attach(g->transform(), clone);
    }
  }
  GameObject* gun = ownGun.get() ? ownGun.get() : pooledGun.get();
  Transform* shootPoint = gun ? FindChild(gun->transform(), "Gun/ShootPoint") : nullptr;
  if (gun && !shootPoint) shootPoint = FindChild(clone, "Gun/ShootPoint");
  if (shootPoint) {
    for (Transform* c : shootPoint->children()) PlayParticles(c->gameObject());
    const Vector3 from = shootPoint->position();
    const Vector3 forward = shootPoint->forward();
    // The line follows the muzzle for its full 15 metres and does not end at the target, which
    // only decides which way the agent faces.
    const Vector3 to = from + forward * kShotLength;
    if (GameObject* shot = TakePooled(EffectManager::Names::GunShoot, kShotPoolMax)) {
      shot->transform()->set_position(from + forward * 0.1f);
      shot->transform()->set_rotation(Quaternion::LookRotation(forward));
      // Size and pose are set on every use, since a pooled shot keeps the values of its last one.
      shot->transform()->set_localScale(Vector3::one * kShotEffectScale);
      PlayParticles(shot);
    }
    if (GameObject* line = TakePooled(EffectManager::Names::ShootLine, kShotPoolMax))
      if (auto* lr = line->GetComponent<LineRenderer>()) lr->SetPositions({from, to});
  }
  if (animator.get()) PlayAnimation("shoot");
  // The shot and its line are already placed by now; the wait only keeps the gun in hand and the
  // agent locked.
  co_await WaitForSeconds{kAttackHold};
  if (GameObject* own = ownGun.get()) own->SetActive(false);
  pooledGun.Return();
  if (lockState) SetLock(false);
  if (done) done();
}

Routine AgentModel::HurtRoutine(std::function<void()> done, bool lockState) {
  if (lockState) SetLock(true);
  if (GameObject* m = model.get())
    if (GameObject* hit = TakePooled(EffectManager::Names::GunHit, 0)) {
      // Moves the effect from the clone's origin by the centre of the agent's collision sphere;
      // without a sphere it plays at the origin.
      Vector3 centre = Vector3::zero;
      if (auto* sphere = GetComponent<SphereCollider>()) centre = sphere->center();
      hit->transform()->set_localScale(Vector3::one * kHurtEffectScale);
      hit->transform()->set_position(m->transform()->position() + centre);
      hit->transform()->set_rotation(Quaternion::LookRotation(m->transform()->forward()));
      PlayParticles(hit);
    }
  // The lock and the callback follow this wait even when no hit effect could be taken.
  co_await WaitForSeconds{kHurtHold};
  if (lockState) SetLock(false);
  if (done) done();
}

GameObject* AgentModel::BuildSkinModel(int skinId, const Color& color, Transform* parent) {
  CharacterModelLibrary& library = Library();
  GameObject* go = library.CreateCharacter(skinId, color, parent);
  // Two digits at least: skin 7 becomes "chara_07". A number too long for the buffer is cut off,
  // not written past its end.
  char name[16];
  std::snprintf(name, sizeof name, "chara_%02d", skinId);
  go->set_name(name);
  // Asks with the same skin and colour as the character just created, so the frame table matches
  // its mesh.
  const CharacterModel& built = library.Get(skinId, color);
  // Must exist before Setup, which stores it as the way to the shader.
  auto* block = go->AddComponent<MaterialOverrideController>();
  auto* player = go->AddComponent<AnimatedMeshAnimator>();
  // A character without a baked animation counts as one texture row, so the row count passed on is
  // not zero.
  player->Setup(AnimatedMeshAnimator::FromTable(built.frames, built.animation ? built.animation->frameCount : 1),
                block);
  return go;
}

void AgentModel::ProvideSkinModels(GameTemplateData& data) {
  if (!data.teamBatchedModel.empty()) return;
  // Set ahead of the loop below, which builds its characters through the same library.
  Library().set_farLevel(FarLevelDrawn());
  const int skins = Library().skins().count();
  // The list stays empty and no node is made, so the next agent to wake tries again.
  if (skins == 0) return;
  // Templates are copied, never shown: their node stays inactive.
  GameObject* root = GameObject::Create("SkinModels");
  root->SetActive(false);
  // Templates are added in id order, so a skin's id is also its index in teamBatchedModel.
  for (int id = 0; id < skins; ++id) {
    // The match's own colours come first. With three colours listed and five skins, ids 0 to 2 use
    // the list and ids 3 and 4 their colour from the skin table.
    const Color color =
        id < static_cast<int>(data.skinColors.size()) ? data.skinColors[id] : Library().skins().Get(id).teamColor;
    data.teamBatchedModel.emplace_back(BuildSkinModel(id, color, root->transform()));
  }
}
