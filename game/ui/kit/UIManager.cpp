/*
 * GetWindow reuses the first matching child of the root and clones a template only when there is
 * none, so asking repeatedly for a type gives the same window while it lives. FindOpenWindow makes
 * the same search without activating or creating anything.
 */
#include "game/ui/kit/UIManager.h"

#include "engine/core/Core.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

ENGINE_COMPONENT(UIManager);

namespace {
// The type must match exactly: a derived window is not found by its base type.
Component* ComponentOfType(GameObject* go, const ComponentType* type) {
  for (const auto& c : go->components())
    if (c->type() == type) return c.get();
  return nullptr;
}
}  // namespace

void UIManager::Awake() {
  instance_ = this;
  if (hideOnStart)
    for (Transform* child : transform()->children()) child->gameObject()->SetActive(false);
  // Comes after the hiding loop and leaves the mask inactive, whatever state the scene gave it.
  LockUserTouch(false);
}

Component* UIManager::GetWindow(const ComponentType* type) {
  if (!type) return nullptr;
  for (Transform* child : transform()->children()) {
    GameObject* go = child->gameObject();
    if (go->isDestroying()) continue;  // a window on its way out is made afresh
    if (Component* c = ComponentOfType(go, type)) {
      // A reused window keeps its place in the sibling order; only a new copy is put last.
      go->SetActive(true);
      return c;
    }
  }
  GameObject* original = GetFromTemplate(type);
  if (!original) return nullptr;
  GameObject* copy = InstantiateObject(original, transform());
  if (!copy) return nullptr;
  Transform* t = copy->transform();
  t->SetAsLastSibling();
  t->set_localScale(Vector3::one);
  t->set_localRotation(Quaternion::identity);
  t->set_localPosition(Vector3::zero);
  if (auto* rt = copy->GetComponent<RectTransform>()) {
    // Zero offsets make the rect coincide with its anchors, so stretched anchors fill the root.
    rt->set_offsetMin(Vector2::zero);
    rt->set_offsetMax(Vector2::zero);
  }
  copy->SetActive(true);
  return ComponentOfType(copy, type);
}

Component* UIManager::FindOpenWindow(const ComponentType* type) const {
  if (!type) return nullptr;
  for (Transform* child : transform()->children()) {
    GameObject* go = child->gameObject();
    if (!go->activeInHierarchy() || go->isDestroying()) continue;
    if (Component* c = ComponentOfType(go, type)) return c;
  }
  return nullptr;
}

GameObject* UIManager::GetFromTemplate(const ComponentType* type) const {
  if (!type) return nullptr;
  for (const auto& ref : mTemplateList)
    if (GameObject* go = ref.get(); go && ComponentOfType(go, type)) return go;
  return nullptr;
}

void UIManager::LockUserTouch(bool _lock) {
  GameObject* mask = mUILockMask.get();
  if (!mask) return;
  // Repeated on each call because windows created since the last one were put last themselves.
  mask->transform()->SetAsLastSibling();
  mask->SetActive(_lock);
}
