#include "game/world/BhvLifeTime.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

using namespace engine;

ENGINE_COMPONENT(BhvLifeTime);

// Every activation counts a full life, also for an object that was hidden before its time ran
// out (a pool taking it back early), so a reused copy never vanishes at once.
void BhvLifeTime::OnEnable() { ResetLifeTime(); }

void BhvLifeTime::Update() {
  if (lifeTime < 0.0f) return;
  lifeTime -= Time::deltaTime;
  if (lifeTime >= 0.0f) return;
  ResetLifeTime();
  InvokeLifeTimeEnd();
  GameObject* go = gameObject();
  if (destoryMode == DestoryMode::Destory) {
    Object::Destroy(go);
  } else {
    go->SetActive(false);
  }
}

void BhvLifeTime::InvokeLifeTimeEnd() {
  // Listeners may recycle or destroy things; take the targets first.
  std::vector<std::pair<Ref<GameObject>, std::string>> calls;
  for (const LifeTimeEndCall& c : onLifeTimeEnd)
    calls.emplace_back(c.target ? c.target : Ref<GameObject>(gameObject()), c.message);
  for (auto& [target, message] : calls)
    if (GameObject* go = target.get()) go->SendMessage(message);
}
