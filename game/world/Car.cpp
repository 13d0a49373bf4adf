/*
 * Drives a car between road points, senses what it runs into and plays out its end. Each frame
 * turns the model toward the chosen point and moves the object along the model's heading, while
 * each physics step looks for newly entered trigger areas, which choose the next point, start the
 * sea fade or remove the car. Damage lowers the hit points until the car breaks down; a timed
 * sequence then lets the people out, sinks the model and destroys the object. The broken flag ends
 * steering and further damage, and switching the box off ends sensing.
 */
#include "game/world/Car.h"

#include <algorithm>
#include <array>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenAll.h"
#include "game/core/AgentManager.h"
#include "game/core/ConfigManager.h"
#include "game/core/IAgent.h"
#include "game/core/LevelManager.h"
#include "game/core/NpcAgent.h"
#include "game/core/PlayerAgent.h"
#include "game/core/SafeArea.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/utils/MyRandom.h"
#include "game/world/DamageFeedback.h"
#include "game/world/DamageableBoxes.h"
#include "game/world/EffectManager.h"
#include "game/world/MatchSounds.h"
#include "game/world/PathManager.h"
#include "game/world/SeaTrigger.h"
#include "game/world/models/CarModelBuilder.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;
using QorUtils::MyRandom;

ENGINE_COMPONENT(Car);

namespace {
constexpr float kTurnRate = 1.5f;    // of the frame time, toward the target
constexpr float kDriftSpeed = 6.0f;  // metres per second a broken car slides at most
constexpr float kFadeSeconds = 2.0f;
constexpr float kPunchSeconds = 0.35f;
constexpr float kSinkSeconds = 2.0f;
constexpr float kDiveSeconds = 1.0f;
constexpr float kDiveDepth = 5.0f;  // metres below the car's own height
constexpr float kRemoveDelay = 0.3f;
constexpr float kReleaseSeconds = 1.0f;  // all people are out within this
constexpr float kSpreadFraction = 0.6f;  // of the box's half sizes
constexpr int kSensorSlots = 4;

// Built on the first call and then shared by every car without a material of its own. Its opacity
// must stay at 1, since fades start from copies of it.
std::shared_ptr<Material> SharedFadeMaterial() {
  static std::shared_ptr<Material> material = [] {
    auto m = Material::CreateFade();
    m->name = "CarFade";
    m->SetFloat("_AlphaScale", 1.0f);
    return m;
  }();
  return material;
}

// A null object or one without an agent gives -1, so it never passes for team 0.
int TeamOf(const GameObject* go) {
  if (!go) return -1;
  for (auto& c : go->components())
    if (auto* agent = dynamic_cast<IAgent*>(c.get())) return agent->teamId();
  return -1;
}
}  // namespace

void Car::Awake() {
  body = GetComponent<Rigidbody>();
  if (!fadeMaterial) fadeMaterial = SharedFadeMaterial();
  DressModel();
}

// A template whose model node draws nothing gets a car body from the builder, so that every car
// made from it is visible.
void Car::DressModel() {
  Transform* model = carModel();
  if (!model) {
    model = GameObject::Create("CarModel", transform())->transform();
    // The model is looked up as child 0, so a new node has to come before any other children.
    model->SetAsFirstSibling();
  }
  if (model->gameObject()->GetComponentInChildren<MeshRenderer>(true)) return;
  const int colour = modelColour >= 0 ? modelColour : Random::Range(0, CarModelBuilder::kColourCount);
  CarModelBuilder::Create("CarBody", colour, model);
}

Transform* Car::carModel() const {
  Transform* t = transform();
  return t && t->childCount() > 0 ? t->GetChild(0) : nullptr;
}

BoxCollider* Car::boxCollider() const { return GetComponent<BoxCollider>(); }

// The qualified name matters: a plain GetInstanceID() would call this same override again without
// end.
int Car::GetInstanceID() const { return Object::GetInstanceID(); }

void Car::Init(const Vector3&) {
  PathManager* paths = PathManager::Instance();
  const PathManager::Point* p = paths ? paths->GetClosestPoint(transform()->position(), false) : nullptr;
  if (!p) {
    // It drives on along the template's heading until a wall or the sea takes it.
    Log::WarningOnce("car-no-crossing", "Car: no crossing near the car, it drives straight on");
    curSelectPoint = -1;
    return;
  }
  curSelectPoint = p->id;
  moveDir = p->position - transform()->position();
}

void Car::Update() {
  const LevelManager* level = LevelManager::Instance();
  const AgentManager* registry = AgentManager::Instance();
  if (!level || !level->GameReady || (registry && registry->PauseAllMove)) return;
  const float dt = Time::deltaTime;
  Transform* t = transform();
  if (isBroken) {
    // Two fresh random numbers each frame make a broken car jitter instead of sliding one way. At
    // a frame time of 0.02 s it moves at most 0.12 m along each axis.
    const float r1 = MyRandom::Range(-1.0f, 1.0f), r2 = MyRandom::Range(-1.0f, 1.0f);
    t->set_position(t->position() + Vector3(r1 * kDriftSpeed, 0, r2 * kDriftSpeed) * dt);
    return;
  }
  // The direction is refreshed every frame because the car itself moves. With no point chosen,
  // moveDir keeps its last value and the car carries on that way.
  if (curSelectPoint >= 0) {
    if (PathManager* paths = PathManager::Instance())
      if (const PathManager::Point* p = paths->GetPoint(curSelectPoint)) moveDir = p->position - t->position();
  }
  Transform* model = carModel();
  if (!model) return;
  // Flat on the ground: a target at another height must not tip the car.
  Vector3 want(moveDir.x, 0, moveDir.z);
  if (want.sqrMagnitude() > Vector3::kEpsilon * Vector3::kEpsilon) {
    // Covers only a share of the remaining turn per frame, 3% at a frame time of 0.02 s, so the
    // car swings round gradually.
    Vector3 forward = Vector3::Slerp(model->forward(), want.normalized(), dt * kTurnRate);
    forward.y = 0;
    if (forward.sqrMagnitude() > 0) model->set_forward(forward.normalized());
  }
  // Movement follows the model's heading, not the straight line to the target, so the car drives a
  // curve while it is still turning.
  t->set_position(t->position() + model->forward() * (dt * speed));
}

void Car::FixedUpdate() { Sense(); }

uint32_t Car::SensedLayers() {
  uint32_t mask = 0;
  for (const char* name : {"Area", "Wall", "Default"}) {
    const int layer = Layers::NameToLayer(name);
    if (layer < 0) {  // shifting by -1 is undefined; the car would sense some random layer
      Log::Error("config/layers.json has no layer \"{}\": cars will not sense it", name);
      continue;
    }
    mask |= 1u << layer;
  }
  return mask;
}

void Car::Sense() {
  BoxCollider* box = boxCollider();
  if (!box || !box->enabled() || !gameObject()->activeInHierarchy()) {
    // Forgetting the contacts means that areas still overlapped count as newly entered once
    // sensing resumes.
    _touching.clear();
    return;
  }
  static const uint32_t mask = SensedLayers();
  std::array<Collider*, kSensorSlots> hits{};
  // Half the box's width in world units: a width of 2 at scale 1.5 gives a radius of 1.5. The
  // absolute value keeps it positive on a mirrored object.
  const float radius = 0.5f * box->size().x * std::abs(transform()->lossyScale().x);
  const int n = Physics::OverlapSphereNonAlloc(transform()->position(), radius, hits, mask);
  std::vector<Ref<Collider>> now;
  for (int i = 0; i < n; ++i) {
    Collider* c = hits[i];
    if (!c || c->attachedRigidbody() == body.get()) continue;
    // A solid box is no trigger: the car's kinematic body drives through the shore's barrier.
    if (!c->isTrigger()) continue;
    now.emplace_back(c);
  }
  // The sea first: a car that reaches the sea and a wall in the same step fades instead of
  // vanishing, as its collider is off once it is in the sea.
  std::stable_sort(now.begin(), now.end(), [](const Ref<Collider>& a, const Ref<Collider>& b) {
    return (a->GetComponent<SeaTrigger>() != nullptr) > (b->GetComponent<SeaTrigger>() != nullptr);
  });
  Ref<Car> self(this);
  std::vector<Ref<Collider>> before = std::move(_touching);
  // The new contacts are stored before any handler runs, so the list is up to date even if the
  // loop below returns early.
  _touching = now;
  for (const Ref<Collider>& c : now) {
    if (!self || !box->enabled()) return;  // destroyed by a wall or into the sea
    // An area overlapped in the previous step was already reported; it is reported again only
    // after the car has left it and come back.
    if (std::find(before.begin(), before.end(), c) != before.end()) continue;
    Collider* other = c.get();
    if (!other) continue;
    if (SeaTrigger* sea = other->GetComponent<SeaTrigger>())
      sea->OnTriggerEnter(box);
    else
      OnTriggerEnter(other);
  }
}

void Car::OnTriggerEnter(Collider* other) {
  if (!other) return;
  const GameObject* go = other->gameObject();
  if (go->layer == Layers::NameToLayer("Wall")) {
    Object::Destroy(gameObject());
    return;
  }
  if (isFadingOut || isBroken) return;
  if (go->layer == Layers::NameToLayer("Area") && go->CompareTag("RoadPoint")) ChooseNextPoint(other);
}

void Car::ChooseNextPoint(Collider* crossing) {
  PathManager* paths = PathManager::Instance();
  if (!paths) return;
  const PathManager::Point* point = nullptr;
  for (const PathManager::Point& p : paths->points)
    if (p.child.get() == crossing->gameObject()) {
      point = &p;
      break;
    }
  if (!point) return;
  const Vector3 self = transform()->position();
  const Vector3 r = self - point->position;
  std::vector<int> candidates;
  for (int id : point->closePoints) {
    if (id < 0) continue;
    const PathManager::Point* next = paths->GetPoint(id);
    if (!next) continue;
    // Every way on except back toward the neighbour it came from.
    if (Vector3::Dot(r, (self - next->position).normalized()) >= 0.0f) candidates.push_back(id);
  }
  // A dead end leaves no candidate; the pick is then 0 and the car heads for point 0.
  const int pick = MyRandom::List(candidates);
  if (const PathManager::Point* target = paths->GetPoint(pick)) curSelectPoint = target->id;
}

void Car::OnEnterSea() {
  if (isFadingOut) return;
  // With the box off, sensing stops, so no wall or crossing is noticed any more. Clearing the
  // point makes the car keep its last direction.
  if (BoxCollider* box = boxCollider()) box->set_enabled(false);
  curSelectPoint = -1;
  isFadingOut = true;
  FadeOut();
}

void Car::FadeOut() {
  if (!fadeMaterial) return;
  for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
    // Each renderer needs its own copy, as fading the shared material would fade every car that
    // uses it. The lambdas hold the copy by shared pointer, so it lives as long as the tween does.
    auto own = std::make_shared<Material>(*fadeMaterial);
    r->set_material(own);
    Tweens::To<float>([own] { return own->GetFloat("_AlphaScale", 1.0f); },
                      [own](float a) { own->SetFloat("_AlphaScale", a); }, 0.0f, kFadeSeconds)
        .SetTarget(gameObject());
  }
}

void Car::Damage(PlayerAgent* agent, float damage) {
  if (isBroken || !agent) return;
  // Set before the damage is applied, because the health bar point and the breakdown both read it.
  possessLeader = agent;
  DamageSelf(agent->gameObject(), damage);
}

void Car::Damage(NpcAgent* agent, float damage) {
  if (isBroken || !agent) return;
  // A crowd member's hit is credited to its leader. Without one the reference becomes null, and
  // the health bar point falls back to the car's position.
  possessLeader = agent->leader.get();
  DamageSelf(agent->gameObject(), damage);
}

void Car::DamageSelf(GameObject* from, float damage) {
  if (isBroken) return;
  hp -= damage;
  if (hp <= 0.0f) {
    BreakDown();
  } else if (Transform* model = carModel(); model && !Tweens::IsTweening(model->gameObject())) {
    const float worn = DamageFeedback::Worn(hp, mhp);
    DOShakePosition(model, DamageFeedback::kShakeSeconds, DamageFeedback::ShakeStrength(worn), 10, 90.0f, true)
        .SetTarget(model->gameObject());
    if (ConfigManager::UseBuildingEffect && from) {
      const Vector3 at = from->transform()->position();
      DamageFeedback::PlayHit(GetClosetByPoint(at + from->transform()->up() * 2.0f), GetClosetHPBarPoint() - at, worn);
    }
  }
  if (TeamOf(from) == 0)
    GlobalEvent::Dispatcher(GlobalEvents::OnUpdateBuildingHPBar, static_cast<IDamageable*>(this), hp / mhp);
}

void Car::BreakDown() {
  isBroken = true;
  MatchSounds::PlaySeen(MatchSounds::CarBreak, transform()->position(), 0.9f);
  FadeOut();
  if (PlayerAgent* leader = possessLeader.get(); leader && leader->teamId() == 0)
    GlobalEvent::Dispatcher(GlobalEvents::OnPlayerDemolishCar, gameObject());
  BoxCollider* box = boxCollider();
  const float h = box ? box->size().y : 0.0f;
  if (box) box->set_enabled(false);
  Transform* model = carModel();
  // The callbacks fire seconds later, so they hold a reference that can be tested instead of a
  // bare this pointer.
  Ref<Car> self(this);
  Sequence seq = Tweens::NewSequence();
  if (model) seq.Insert(0.0f, DOPunchPosition(model, Vector3(1, -2, 1), kPunchSeconds, -20, 1.0f));
  seq.InsertCallback(kPunchSeconds, [self] {
    if (Car* car = self.get()) car->ReleasePeople();
  });
  if (model) {
    seq.Insert(kPunchSeconds, DOLocalMoveY(model, -h, kSinkSeconds));
    seq.Insert(kPunchSeconds + kSinkSeconds, DOLocalMoveY(model, -kDiveDepth - h, kDiveSeconds));
  }
  seq.InsertCallback(kPunchSeconds + kSinkSeconds + kDiveSeconds, [self] {
    if (Car* car = self.get()) car->ReleaseCar();
  });
  seq.SetTarget(gameObject());
}

void Car::ReleasePeople() {
  for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true)) c->set_enabled(false);
  StartRoutine(_ReleasePeople());
}

Routine Car::_ReleasePeople() {
  BoxCollider* box = boxCollider();
  const Vector3 size = box ? box->size() : Vector3::zero;
  const float hx = size.x * 0.5f, hy = size.y * 0.5f;  // the second size component spreads along z
  const int count = rewardCount;
  for (int i = 0; i < count; ++i) {
    // Read anew for each person because the broken car is still sliding. A box of size 2 by 4
    // spreads people up to 0.6 m along x and 1.2 m along z, at height 0.
    const Vector3 at = transform()->position();
    const float u1 = MyRandom::Range(-1.0f, 1.0f), u2 = MyRandom::Range(-1.0f, 1.0f);
    const Vector3 position(at.x + u1 * hx * kSpreadFraction, 0.0f, at.z + u2 * hy * kSpreadFraction);
    if (AgentManager* registry = AgentManager::Instance())
      if (NpcAgent* npc = registry->CreateNpc()) {
        npc->transform()->set_position(position);
        if (!CheckSafeInArea(position, 0.0f)) npc->createInDanagerAreaFlag = true;
      }
    // Twenty people come out 0.05 s apart. A count of zero never enters the loop, so it is never
    // divided by.
    co_await WaitForSeconds{kReleaseSeconds / static_cast<float>(count)};
  }
}

void Car::ReleaseCar() { Object::Destroy(gameObject(), kRemoveDelay); }

Vector3 Car::GetClosetHPBarPoint() {
  PlayerAgent* leader = possessLeader.get();
  if (!leader) return transform()->position();
  const Transform* t = leader->transform();
  // Measures from five units above the leader, which draws the point toward the upper part of the
  // car's boxes on the leader's side.
  return GetClosetByPoint(t->position() + t->up() * 5.0f);
}

Vector3 Car::GetClosetByPoint(const Vector3& position) const {
  return DamageableBoxes::ClosestPoint(*gameObject(), position);
}
