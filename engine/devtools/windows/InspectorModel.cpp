/*
 * Reads and edits component fields as JSON for the inspector, using each component type's own
 * write and read functions. ReadFields produces the values and can tell which are references;
 * KindOf picks an editor from a value and that flag. WriteFields checks every edit against a fresh
 * ReadFields before touching the component, and writes that snapshot back if the reader reports
 * errors. No state is kept between calls, so object paths and values are worked out anew each
 * time.
 */
#include "engine/devtools/windows/InspectorModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Uses the type and its write function unchecked; callers must have tested both.
OrderedJson WriteWith(Component& c, const JsonWriteVisitor::RefPathFn& refPath) {
  OrderedJson out = OrderedJson::object();
  JsonWriteVisitor v(out, refPath);
  c.type()->write(c, v);
  return out;
}

std::string Where(Component& c) {
  std::string path = InspectorModel::PathOf(&c);
  return (path.empty() ? std::string("(no object)") : path) + " " + c.type()->name;
}

// The value an edit may replace it with: the same JSON kind, with two allowances the loader
// also makes (any number for a float field, a "#RRGGBB" text for a colour).
bool Compatible(const OrderedJson& current, const Json& edit) {
  if (current.is_boolean()) return edit.is_boolean();
  // 3.0 is accepted for an integer field and 3.5 is refused.
  if (current.is_number_integer())
    return edit.is_number_integer() || (edit.is_number_float() && std::trunc(edit.get<double>()) == edit.get<double>());
  if (current.is_number()) return edit.is_number();
  if (current.is_string()) return edit.is_string();
  // Any string passes here for any list field; whether it parses is left to the reader, and its
  // errors trigger the restore in WriteFields.
  if (current.is_array()) return edit.is_array() || edit.is_string();
  if (current.is_object()) return edit.is_object();
  return false;
}

}  // namespace

// Accepts a game object or a component; null, or a component without an object, gives an empty
// path. Names are gathered from the object up to its root and joined in reverse: Arm, Body, Root
// becomes "#Root/Body/Arm".
std::string InspectorModel::PathOf(const Object* target) {
  const GameObject* go = dynamic_cast<const GameObject*>(target);
  if (!go)
    if (auto* c = dynamic_cast<const Component*>(target)) go = c->gameObject();
  if (!go) return {};
  std::vector<const std::string*> names;
  for (const Transform* t = go->transform(); t; t = t->parent()) names.push_back(&t->gameObject()->name());
  std::string path = "#";
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (path.size() > 1) path += '/';
    path += **it;
  }
  return path;
}

OrderedJson InspectorModel::ReadFields(Component& component, std::set<std::string>* references) {
  const ComponentType* type = component.type();
  if (!type || !type->write) return OrderedJson::object();
  auto path = [](Object* o) { return PathOf(o); };
  OrderedJson fields = WriteWith(component, path);
  if (references) {
    // A field holds a reference when its JSON changes with the text references are written as;
    // that finds them inside nested structs and lists too.
    OrderedJson marked = WriteWith(component, [](Object* o) { return PathOf(o) + "\x01"; });
    // A reference shows up as "#Root" in one write and "#Root\x01" in the other, while plain
    // values come out equal. A key absent from the second write also counts as a reference.
    for (auto it = fields.begin(); it != fields.end(); ++it)
      if (!marked.contains(it.key()) || marked[it.key()] != it.value()) references->insert(it.key());
  }
  return fields;
}

// All or nothing: one refused edit stops the whole set, and a failed read is followed by a
// restore.
bool InspectorModel::WriteFields(Component& component, const Json& edits) {
  const ComponentType* type = component.type();
  if (!type || !type->read || !type->write) {
    Log::Error("inspector: {} has no editable fields", type ? type->name : std::string("component"));
    return false;
  }
  const std::string where = Where(component);
  if (!edits.is_object()) {
    Log::Error("inspector: {}: edits must be an object of fields", where);
    return false;
  }
  std::set<std::string> references;
  // Must be taken before the read: it supplies the known field names, the kinds to check against
  // and the values to put back.
  const OrderedJson before = ReadFields(component, &references);
  // The loop goes on after a refusal, so every bad field is logged in one go.
  bool refused = false;
  for (auto it = edits.begin(); it != edits.end(); ++it) {
    const std::string& name = it.key();
    if (!before.contains(name)) {
      Log::Error("inspector: {}: no field '{}'", where, name);
      refused = true;
    } else if (references.count(name) || before[name].is_null()) {
      // A null lands here too, as it gives no kind to check the edit against.
      Log::Error("inspector: {}: '{}' is a reference and is shown read-only", where, name);
      refused = true;
    } else if (!Compatible(before[name], it.value())) {
      Log::Error("inspector: {}: '{}' cannot take {}", where, name, it.value().dump());
      refused = true;
    }
  }
  if (refused) return false;

  LoadContext ctx("inspector");
  {
    JsonReadVisitor v(edits, ctx, where);
    type->read(component, v);
  }
  if (ctx.errors() == 0) return true;

  // A list field may have been half rewritten before its bad element was seen: put back what
  // every edited field held.
  Json restore = Json::object();
  // Going through text converts the ordered JSON type to the plain one the reader takes. Every key
  // exists in the snapshot, since unknown names were refused above.
  for (auto it = edits.begin(); it != edits.end(); ++it) restore[it.key()] = Json::parse(before[it.key()].dump());
  // A separate context; its errors do not change the result, which is false either way.
  LoadContext quiet("inspector (restoring)");
  JsonReadVisitor r(restore, quiet, where);
  type->read(component, r);
  return false;
}

FieldKind InspectorModel::KindOf(const std::string& name, const OrderedJson& value, bool isReference) {
  // Tested first because references are written as text and would otherwise get a string editor.
  if (isReference || value.is_null()) return FieldKind::Reference;
  if (value.is_boolean()) return FieldKind::Bool;
  if (value.is_number_integer()) return FieldKind::Int;
  if (value.is_number_float()) return FieldKind::Float;
  if (value.is_string()) return FieldKind::String;
  if (value.is_array() && value.size() >= 2 && value.size() <= 4 &&
      std::all_of(value.begin(), value.end(), [](const OrderedJson& e) { return e.is_number(); })) {
    const std::string n = Lower(name);
    const bool colourName = n.find("color") != std::string::npos || n.find("colour") != std::string::npos ||
                            n.find("tint") != std::string::npos;
    // A "baseColor" of three or four numbers is a colour; with two it is a vector, as is an
    // "offset" of any accepted length.
    return colourName && value.size() >= 3 ? FieldKind::Colour : FieldKind::Vector;
  }
  return FieldKind::ReadOnly;
}

// Walks the hierarchy depth first, parents before children, with its own stack instead of
// recursion. An empty needle matches every object.
std::vector<GameObject*> InspectorModel::FindByName(const std::vector<GameObject*>& roots, const std::string& needle) {
  std::vector<GameObject*> out;
  const std::string n = Lower(needle);
  // Reversed so that the first root is popped first; children are pushed in reverse for the same
  // reason. Roots A (children B, C) and D come out as A, B, C, D.
  std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    if (!go) continue;
    if (Lower(go->name()).find(n) != std::string::npos) out.push_back(go);
    // Children are visited whether or not their parent matched.
    const auto& kids = go->transform()->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
  }
  return out;
}

}  // namespace engine
