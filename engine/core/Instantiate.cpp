#include "engine/core/Instantiate.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

struct CopyState {
  std::vector<std::pair<const Object*, Object*>> map;  // original → copy, sorted once complete
  std::vector<Component*> copies;
};

GameObject* CopyTree(Engine& e, const GameObject* src, int scene, CopyState& st);

}  // namespace

// The copy needs only public API plus the engine-internal calls that make and list objects.
namespace {

GameObject* CopyTree(Engine& e, const GameObject* src, int scene, CopyState& st) {
  GameObject* go = EngineInternal::NewGameObject(e, src->name(), scene);
  EngineInternal::RemoveRoot(e, go->transform());  // placed by the caller
  go->layer = src->layer;
  go->tag = src->tag;
  if (!src->activeSelf()) go->SetActive(false);
  const auto& comps = src->components();
  st.map.emplace_back(src, go);
  // The Transform already exists on the copy; copy its pose.
  Transform* t = go->transform();
  const Transform* srcT = src->transform();
  t->set_localPosition(srcT->localPosition());
  t->set_localRotation(srcT->localRotation());
  t->set_localScale(srcT->localScale());
  st.map.emplace_back(srcT, t);
  for (size_t i = 1; i < comps.size(); ++i) {
    const Component* c = comps[i].get();
    const ComponentType* type = c->type();
    if (!type || !type->copy) {
      Log::WarningOnce(
          "nocopy:" + (type ? type->name : std::string("?")),
          "Instantiate: component " + (type ? type->name : std::string("?")) + " cannot be copied; skipped");
      continue;
    }
    Component* copy = type->copy(*c);
    st.map.emplace_back(c, copy);
    st.copies.push_back(copy);
    go->AddComponent(type, copy);  // the copy is inactive until the whole tree is done
  }
  for (Transform* child : srcT->children()) {
    GameObject* cg = CopyTree(e, child->gameObject(), scene, st);
    cg->transform()->SetParent(t, false);
  }
  return go;
}

}  // namespace

GameObject* InstantiateObject(const GameObject* original, Transform* parent, bool worldPositionStays) {
  Engine* e = Engine::Get();
  if (!original || !e) return nullptr;
  CopyState st;
  st.map.reserve(64);
  // Build under the template scene so nothing wakes up before references are remapped.
  GameObject* root = CopyTree(*e, original, Engine::kTemplateScene, st);
  std::sort(st.map.begin(), st.map.end());
  auto remap = [&](RefBase& ref) {
    Object* target = ref.object();
    if (!target) return;
    auto it = std::lower_bound(st.map.begin(), st.map.end(), std::pair<const Object*, Object*>(target, nullptr));
    if (it != st.map.end() && it->first == target) ref.setObject(it->second);
  };
  RefVisitor rv(remap);
  for (Component* c : st.copies)
    if (c->type()->visitRefs) c->type()->visitRefs(*c, rv);

  int scene = parent ? parent->gameObject()->sceneHandle() : e->activeSceneHandle();
  EngineInternal::MoveToScene(*e, root, scene);  // the copy is still parentless here, so this lists it as a root
  if (parent) {
    Vector3 p = original->transform()->localPosition();
    Quaternion r = original->transform()->localRotation();
    root->transform()->SetParent(parent, worldPositionStays);
    if (!worldPositionStays) {
      root->transform()->set_localPosition(p);
      root->transform()->set_localRotation(r);
    }
  } else {
    EngineInternal::ActivateNew(*e, root);
  }
  root->set_name(original->name() + (original->isTemplate() ? "" : "(Clone)"));
  return root;
}

}  // namespace engine
