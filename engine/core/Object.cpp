/*
 * Gives each object its identity: construction takes the next instance id and a registry slot, and
 * destruction gives the slot back. Destruction requests and scene moves are passed to the current
 * engine, and do nothing when there is none.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
int nextInstanceId = 1;
}

Object::Object() : instanceId_(nextInstanceId++) { ObjectRegistry::Register(this); }

Object::Object(const Object& other) : instanceId_(nextInstanceId++), name_(other.name_) {
  ObjectRegistry::Register(this);
}

// Only the name is copied; id, slot and generation stay, so existing references to this object
// still resolve.
Object& Object::operator=(const Object& other) {
  name_ = other.name_;
  return *this;
}

Object::~Object() { ObjectRegistry::Unregister(this); }

// Goes through the virtual pair below, so a subclass can keep its name elsewhere.
const std::string& Object::name() const { return objectName(); }
void Object::set_name(const std::string& n) { setObjectName(n); }
const std::string& Object::objectName() const { return name_; }
void Object::setObjectName(const std::string& n) { name_ = n; }

void Object::Destroy(Object* obj, float delay) {
  if (!obj) return;
  if (Engine* e = Engine::Get()) EngineInternal::ScheduleDestroy(*e, obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
  if (!obj) return;
  if (Engine* e = Engine::Get()) EngineInternal::DestroyNow(*e, obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
  Engine* e = Engine::Get();
  if (!obj || !e) return;
  GameObject* go = dynamic_cast<GameObject*>(obj);
  if (!go)
    if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
  if (!go) return;
  // A child is refused with a warning and stays in its scene.
  if (go->transform()->parent()) {
    Log::Warning("DontDestroyOnLoad only works on root objects: {}", go->name());
    return;
  }
  EngineInternal::MoveToScene(*e, go, Engine::kDontDestroyOnLoadScene);
}

}  // namespace engine
