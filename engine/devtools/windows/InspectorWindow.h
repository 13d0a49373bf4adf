#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace engine {

class Component;
class Engine;
class GameObject;
class Transform;

/// The inspector window (F2): the hierarchy of the active scene and of the kept objects on the
/// left, the selected object's name, active flag, layer, tag and every component's fields on the
/// right, editable while the game runs.
class InspectorWindow {
 public:
  /// Draws the window when open; `scale` is the DPI factor for the first-use size.
  void Draw(Engine& engine, float scale);

  /// Shows `go` (null clears the selection); it is kept by reference and clears when destroyed.
  void Select(GameObject* go) { selected_ = go; }
  /// The selected object, or null.
  GameObject* selected() const { return selected_.get(); }

  bool open = false;

 private:
  void DrawTree(Transform* t);
  void DrawHierarchy(Engine& engine);
  void DrawObject(GameObject& go);
  void DrawComponent(Component& c, int index);
  void DrawField(Component& c, const std::string& name, const OrderedJson& value, bool isReference);

  Ref<GameObject> selected_;
  std::string search_;
};

}  // namespace engine
