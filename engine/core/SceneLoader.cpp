/*
 * Turns scene and template JSON into object trees and writes trees back as JSON. LoadScene and
 * LoadTemplate each set up a Build, let BuildNode and ApplyNode call each other down the tree, and
 * run ResolveRefs last, when the objects that references name exist. Only LoadScene then moves its
 * roots into a scene and activates them. Save goes the other way, with PathInside making the "#"
 * paths that ResolveRefs reads. Nested loads share the set of template names being built, which is
 * checked before another template is loaded.
 */
#include "engine/core/SceneLoader.h"

#include <map>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// State of one load, passed down the recursion: BuildNode fills byPath, and ResolveRefs reads it
// to settle the references collected in ctx.
struct SceneLoader::Build {
  LoadContext ctx;
  Engine& engine;
  bool singleRoot;
  std::map<std::string, GameObject*> byPath;  // "" is the template root
  explicit Build(const std::string& file, Engine& e, bool single) : ctx(file), engine(e), singleRoot(single) {}
};

namespace {
// Names given to LoadTemplate calls that are still running. It is a set because building one
// template can start the load of another.
std::set<std::string>& LoadingTemplates() {
  static std::set<std::string> s;
  return s;
}

std::string ChildPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

}  // namespace

// Creates the object, enters it in byPath and leaves its fields and children to ApplyNode. Null
// means the node was skipped together with its children; callers carry on with the next node.
GameObject* SceneLoader::BuildNode(const Json& node, Build& b, Transform* parent, const std::string& parentPath,
                                   int depth) {
  const std::string where = parentPath.empty() ? "<root>" : parentPath;
  if (!node.is_object()) {
    b.ctx.Error(where, "an object node must be a JSON object");
    return nullptr;
  }
  // Deeper trees would overflow the stack here and in every walk over the hierarchy.
  if (depth > kMaxDepth) {
    b.ctx.Error(where, "children nested more than " + std::to_string(kMaxDepth) + " deep; the rest is skipped");
    return nullptr;
  }
  auto nameIt = node.find("name");
  if (nameIt != node.end() && !nameIt->is_string()) {
    b.ctx.Error(where, "node name " + nameIt->dump() + " is not a string; the node is skipped");
    return nullptr;
  }
  std::string name = nameIt != node.end() ? nameIt->get<std::string>() : std::string();
  GameObject* go = nullptr;
  bool fromPrefab = false;
  if (auto it = node.find("prefab"); it != node.end()) {
    std::string prefabPath = it->is_string() ? it->get<std::string>() : std::string();
    // Only a well-formed path with no file behind it counts as missing here. An empty, non-string
    // or unsafe path goes on to the checks below.
    if (!prefabPath.empty() && Resources::IsSafePath(prefabPath) && !Resources::Resolve(prefabPath, {".json", ""})) {
      // A template that is not there (yet) leaves its node out; one line says so, the load goes on.
      Log::WarningOnce("prefab-missing:" + prefabPath, b.ctx.file() + ": " + ChildPath(parentPath, name) +
                                                           ": no template '" + prefabPath + "'; left out");
      return nullptr;
    }
    if (LoadingTemplates().count(prefabPath)) {  // would load itself until the stack runs out
      b.ctx.Error(ChildPath(parentPath, name), "template '" + prefabPath + "' contains itself");
      return nullptr;
    }
    GameObject* prefab = prefabPath.empty() ? nullptr : Resources::LoadPrefab(prefabPath);
    if (!prefab) {
      b.ctx.Error(ChildPath(parentPath, name), "template '" + prefabPath + "' could not be loaded");
      return nullptr;
    }
    // Under a parent the copy stays where the parent is being built (asleep, like the rest of the
    // tree): made live at once, a template's copy would wake in the running scene and keep
    // listening there after it was moved into the template.
    go = InstantiateObject(prefab, parent, false);
    fromPrefab = true;
    // Without a name in the file the copy takes the template's, so that its path below is built
    // from that name.
    if (name.empty()) name = prefab->name();
  } else {
    go = EngineInternal::NewGameObject(b.engine, name.empty() ? "GameObject" : name, 0);
  }
  go->set_name(name.empty() ? go->name() : name);
  if (parent) go->transform()->SetParent(parent, false);
  // A template's root has the path "", so its child Body is "Body". In a scene, root A with child
  // Body gives "A/Body".
  std::string path = b.singleRoot && !parent ? std::string() : ChildPath(parentPath, go->name());
  // emplace keeps the first entry: when two siblings share a name, a reference to that path finds
  // the earlier one.
  b.byPath.emplace(path, go);
  if (fromPrefab) {
    // The template's own children can be named from the file too.
    std::vector<std::pair<Transform*, std::string>> stack{{go->transform(), path}};
    // Walks the copy with its own stack instead of recursion. A copy at "A" with a child Gun adds
    // "A/Gun". This runs before the file's children are built, so on equal paths the template's
    // child is the one found.
    while (!stack.empty()) {
      // Copies the pair; a reference into the vector would dangle after pop_back.
      auto [t, p] = stack.back();
      stack.pop_back();
      for (Transform* k : t->children()) {
        std::string kp = ChildPath(p, k->gameObject()->name());
        b.byPath.emplace(kp, k->gameObject());
        stack.push_back({k, kp});
      }
    }
  }
  ApplyNode(go, node, b, path, fromPrefab, depth);
  return go;
}

// Applies the node's members in a fixed order, children last. A bad value is reported and leaves
// that field as it was, which for a prefab copy is the template's value, and the other members are
// still applied.
void SceneLoader::ApplyNode(GameObject* go, const Json& node, Build& b, const std::string& path, bool fromPrefab,
                            int depth) {
  const std::string where = path.empty() ? go->name() : path;
  static const std::set<std::string> known = {"name",      "active",     "layer",    "tag",
                                              "transform", "components", "children", "prefab"};
  for (auto it = node.begin(); it != node.end(); ++it)
    if (!known.count(it.key())) b.ctx.Error(where, "unknown member '" + it.key() + "'");

  if (auto it = node.find("active"); it != node.end()) {
    if (it->is_boolean())
      go->SetActive(it->get<bool>());
    else
      b.ctx.Error(where + ".active", "expected true or false");
  }
  if (auto it = node.find("layer"); it != node.end()) {
    // The range is tested on 64 bits before the cast to int; otherwise 4294967296 would narrow to
    // 0 and pass as a valid layer.
    if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() < 32) {
      go->layer = static_cast<int>(it->get<int64_t>());
    } else if (it->is_string() && Layers::NameToLayer(it->get<std::string>()) >= 0) {
      go->layer = Layers::NameToLayer(it->get<std::string>());
    } else {
      b.ctx.Error(where + ".layer", "unknown layer " + it->dump());
    }
  }
  if (auto it = node.find("tag"); it != node.end()) {
    if (it->is_string())
      go->tag = it->get<std::string>();
    else
      b.ctx.Error(where + ".tag", "expected a string");
  }
  if (auto it = node.find("transform"); it != node.end()) {
    JsonReadVisitor v(*it, b.ctx, where + ".transform");
    go->transform()->Visit(v);
    v.ReportUnknown(nullptr);
  }
  if (auto it = node.find("components"); it != node.end()) {
    if (!it->is_array()) {
      b.ctx.Error(where + ".components", "expected an array");
    } else {
      for (const Json& cj : *it) {
        // An entry that is not an object yields end(), so the next test rejects it together with
        // one that has no type.
        auto typeIt = cj.is_object() ? cj.find("type") : cj.end();
        if (typeIt == cj.end() || !typeIt->is_string()) {
          b.ctx.Error(where, "a component needs a \"type\" string; skipped");
          continue;
        }
        const std::string typeName = typeIt->get<std::string>();
        const ComponentType* type = TypeRegistry::Find(typeName);
        if (!type) {
          b.ctx.Error(where, "unknown component type '" + typeName + "'");
          continue;
        }
        Component* c = nullptr;
        // The loop does not stop at a match, so among several components of one type the last is
        // taken. If the template has none, one is added below. A node without a prefab adds a
        // component for each entry.
        if (fromPrefab)  // overrides apply to the template's component of that type
          for (auto& existing : go->components())
            if (existing->type() == type) c = existing.get();
        if (!c) c = go->AddComponent(typeName);
        if (c && type->read) {
          JsonReadVisitor v(cj, b.ctx, where + "." + typeName);
          type->read(*c, v);
          v.ReportUnknown("type");
        }
      }
    }
  }
  if (auto it = node.find("children"); it != node.end()) {
    if (!it->is_array()) {
      b.ctx.Error(where + ".children", "expected an array");
    } else {
      // The result can be ignored: the child attaches itself to this transform, and a skipped one
      // has already been reported.
      for (const Json& child : *it) BuildNode(child, b, go->transform(), path, depth + 1);
    }
  }
}

// Runs after the whole tree is built, so a reference may name an object further down the file.
// "#A/B" looks up "A/B" in byPath, "#" alone means a template's root, and "@x" loads the template
// x. Anything else finds nothing and is reported, leaving the field unset.
void SceneLoader::ResolveRefs(Build& b) {
  for (auto& p : b.ctx.pending()) {
    const std::string& s = p.path;
    GameObject* found = nullptr;
    if (!s.empty() && s[0] == '#') {
      auto it = b.byPath.find(s.substr(1));
      if (it != b.byPath.end()) found = it->second;
    } else if (!s.empty() && s[0] == '@') {
      std::string asset = s.substr(1);
      // Loading a template whose build is still running would start that build again.
      if (LoadingTemplates().count(asset)) {
        b.ctx.Error(p.where, "template refers to itself: " + s);
        continue;
      }
      found = Resources::LoadPrefab(asset);
    }
    // The object found is turned into what the field holds; null here means it has nothing that
    // fits.
    Object* target = found ? p.target(found) : nullptr;
    if (!target) {
      b.ctx.Error(p.where, "reference '" + s + "' names nothing of the right type");
      continue;
    }
    p.ref->setObject(target);
  }
  b.ctx.pending().clear();
}

// Accepts either a bare array of nodes or an object with an "objects" array. The returned roots
// keep file order, without skipped nodes; the result is empty when there is no engine or the
// layout is wrong.
std::vector<GameObject*> SceneLoader::LoadScene(const Json& file, const std::string& fileName, int sceneHandle) {
  std::vector<GameObject*> roots;
  Engine* e = Engine::Get();
  if (!e) return roots;
  Build b(fileName, *e, false);
  const Json* objects = &file;
  if (file.is_object()) {
    auto it = file.find("objects");
    if (it == file.end()) {
      b.ctx.Error("<file>", "a scene needs an \"objects\" array");
      return roots;
    }
    objects = &*it;
  }
  if (!objects->is_array()) {
    b.ctx.Error("<file>", "\"objects\" must be an array");
    return roots;
  }
  for (const Json& node : *objects)
    if (GameObject* go = BuildNode(node, b, nullptr, "", 0)) roots.push_back(go);
  // References are set before anything is activated, so code that runs on waking finds its fields
  // filled in.
  ResolveRefs(b);
  for (GameObject* go : roots) EngineInternal::MoveToScene(*e, go, sceneHandle);  // also lists it as a root
  // A second loop, so that every root is in the scene before the first one wakes.
  for (GameObject* go : roots) EngineInternal::ActivateNew(*e, go);
  return roots;
}

// The root is neither moved to a scene nor activated. Returns null without an engine or when the
// root node is skipped.
GameObject* SceneLoader::LoadTemplate(const Json& file, const std::string& fileName) {
  Engine* e = Engine::Get();
  if (!e) return nullptr;
  LoadingTemplates().insert(fileName);
  Build b(fileName, *e, true);
  GameObject* root = BuildNode(file, b, nullptr, "", 0);
  ResolveRefs(b);
  // Must follow ResolveRefs, which still checks this name for "@" references.
  LoadingTemplates().erase(fileName);
  return root;
}

// Climbs from the target to one of the roots, collecting names leaf first, then joins them in
// reverse. For C under B under root A this gives "#A/B/C", or "#B/C" with singleRoot, where the
// root itself is "#". A component gets the path of its object.
std::string SceneLoader::PathInside(const std::vector<GameObject*>& roots, bool singleRoot, const Object* target) {
  const GameObject* go = dynamic_cast<const GameObject*>(target);
  if (!go)
    if (auto* c = dynamic_cast<const Component*>(target)) go = c->gameObject();
  if (!go) return {};
  std::vector<std::string> names;
  for (const Transform* t = go->transform(); t; t = t->parent()) {
    for (GameObject* r : roots) {
      if (r->transform() != t) continue;
      if (!singleRoot) names.push_back(r->name());
      std::string path = "#";
      for (auto it = names.rbegin(); it != names.rend(); ++it) path += (path.size() > 1 ? "/" : "") + *it;
      return path;
    }
    names.push_back(t->gameObject()->name());
  }
  if (go->isTemplate()) return {};
  return {};
}

namespace {
// Leaves out values a new node has anyway: active, layer 0, the tag "Untagged" and empty lists. A
// layer is written by name if it has one, else by number; ApplyNode reads both. Prefab copies are
// written out in full, with no "prefab" member.
OrderedJson SaveNode(GameObject* go, const JsonWriteVisitor::RefPathFn& refPath) {
  OrderedJson n = OrderedJson::object();
  n["name"] = go->name();
  if (!go->activeSelf()) n["active"] = false;
  if (go->layer)
    n["layer"] =
        Layers::LayerToName(go->layer).empty() ? OrderedJson(go->layer) : OrderedJson(Layers::LayerToName(go->layer));
  if (go->tag != "Untagged") n["tag"] = go->tag;
  OrderedJson t = OrderedJson::object();
  JsonWriteVisitor tv(t, refPath);
  go->transform()->Visit(tv);
  n["transform"] = t;
  OrderedJson comps = OrderedJson::array();
  for (auto& c : go->components()) {
    // The transform has its own member above, and a component without a type has no name to be
    // found by on loading.
    if (c.get() == go->transform() || !c->type()) continue;
    OrderedJson cj = OrderedJson::object();
    cj["type"] = c->type()->name;
    if (c->type()->write) {
      JsonWriteVisitor v(cj, refPath);
      c->type()->write(*c, v);
    }
    comps.push_back(cj);
  }
  if (!comps.empty()) n["components"] = comps;
  OrderedJson kids = OrderedJson::array();
  for (Transform* k : go->transform()->children()) kids.push_back(SaveNode(k->gameObject(), refPath));
  if (!kids.empty()) n["children"] = kids;
  return n;
}
}  // namespace

// With singleRoot only the first root is written, as a bare node. Otherwise, or when roots is
// empty, the result is an object with an "objects" array.
OrderedJson SceneLoader::Save(const std::vector<GameObject*>& roots, bool singleRoot) {
  auto refPath = [&](Object* o) -> std::string {
    std::string p = PathInside(roots, singleRoot, o);
    if (!p.empty()) return p;
    Log::Warning("saving: a reference to {} points outside what is saved; written as null", o->name());
    return {};
  };
  if (singleRoot && !roots.empty()) return SaveNode(roots.front(), refPath);
  OrderedJson objects = OrderedJson::array();
  for (GameObject* r : roots) objects.push_back(SaveNode(r, refPath));
  OrderedJson file = OrderedJson::object();
  file["objects"] = objects;
  return file;
}

}  // namespace engine
