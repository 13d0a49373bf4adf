#pragma once
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

/// The window manager on the UI root. Every screen is a direct child of the root; a window is
/// found by its component type, and made from the first template carrying that type when the
/// root has none. Open windows are simply the active children, drawn in sibling order.
class UIManager : public engine::Behaviour {
 public:
  /// The manager of the loaded scene (null once that scene is gone).
  static UIManager* Instance() { return instance_.get(); }

  std::vector<engine::Ref<engine::GameObject>> mTemplateList;  // searched in order
  bool hideOnStart = false;                                    // deactivate every child when created
  engine::Ref<engine::GameObject> mUILockMask;                 // full-screen touch blocker; may be absent

  /// The window of type T, activated; made from a template when the root has none. Null when
  /// neither the root nor a template has one.
  template <class T>
  T* GetWindow() {
    static_assert(std::is_base_of_v<engine::Component, T>, "windows are components");
    return static_cast<T*>(GetWindow(engine::TypeRegistry::Of<T>()));
  }
  template <class T>
  T* OpenWindow() {
    return GetWindow<T>();
  }
  /// The open (active) window of type T, without opening anything; null when none is open.
  template <class T>
  T* FindOpenWindow() const {
    return static_cast<T*>(FindOpenWindow(engine::TypeRegistry::Of<T>()));
  }
  engine::Component* FindOpenWindow(const engine::ComponentType* type) const;
  /// The first template carrying a T, or null.
  template <class T>
  engine::GameObject* GetFromTemplate() const {
    return GetFromTemplate(engine::TypeRegistry::Of<T>());
  }
  /// The same lookups by registered type (null type: null).
  engine::Component* GetWindow(const engine::ComponentType* type);
  engine::GameObject* GetFromTemplate(const engine::ComponentType* type) const;
  /// Shows (true) or hides the touch blocker, over every window.
  void LockUserTouch(bool _lock);

  void Awake() override;

  template <class V>
  void Visit(V& v) {
    v("mTemplateList", mTemplateList);
    v("hideOnStart", hideOnStart);
    v("mUILockMask", mUILockMask);
  }

 private:
  static inline engine::Ref<UIManager> instance_;
};
