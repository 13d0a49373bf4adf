#pragma once
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace engine {

class GameObject;
class Transform;

/// Builds objects from scene and template files and writes them back (for tools).
/// A node: {"name", "active", "layer", "tag", "transform": {...}, "components": [{"type": ..., fields}],
/// "children": [...]}, or {"prefab": "prefabs/X", ...overrides}. References are "#Path/Inside/File"
/// or "@asset/path"; errors name the file, the object path and the field, and loading goes on.
class SceneLoader {
 public:
  /// Builds the file's objects into the live scene `sceneHandle` and wakes them; returns the roots.
  static std::vector<GameObject*> LoadScene(const Json& file, const std::string& fileName, int sceneHandle);
  /// Builds a template: one root object that is never live.
  static GameObject* LoadTemplate(const Json& file, const std::string& fileName);
  /// A template or scene node tree for the given roots; references inside become "#paths".
  static OrderedJson Save(const std::vector<GameObject*>& roots, bool singleRoot);
  /// "#A/B" path of `target` inside `roots` (empty when outside).
  static std::string PathInside(const std::vector<GameObject*>& roots, bool singleRoot, const Object* target);
  /// How deep children may nest in a file; a deeper node is skipped with an error.
  static constexpr int kMaxDepth = 256;

 private:
  struct Build;
  static GameObject* BuildNode(const Json& node, Build& b, Transform* parent, const std::string& path, int depth);
  static void ApplyNode(GameObject* go, const Json& node, Build& b, const std::string& path, bool isPrefabInstance,
                        int depth);
  static void ResolveRefs(Build& b);
};

}  // namespace engine
