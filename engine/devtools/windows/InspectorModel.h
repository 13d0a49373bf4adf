#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace engine {

class Component;
class GameObject;

/// How the inspector draws one field's JSON value.
enum class FieldKind { Bool, Int, Float, String, Vector, Colour, Reference, ReadOnly };

/// The inspector's view of components without any drawing: fields go out to JSON through the
/// type's field list and edits come back through the same list, one field at a time.
class InspectorModel {
 public:
  /// The component's fields as JSON, in their declared order. References are written as the
  /// "#Root/Child" path of their target; the names of reference fields go to `references`.
  /// Empty for a type without a field list.
  static OrderedJson ReadFields(Component& component, std::set<std::string>* references = nullptr);

  /// Applies `edits` ({"field": value, ...}) to the component. Unknown fields, reference fields
  /// and values the field cannot take are refused with an error in the log, and the component is
  /// left as it was (all edits or none). True when everything was applied.
  static bool WriteFields(Component& component, const Json& edits);

  /// How a field's value is edited: numbers, booleans, strings, 2–4 numbers as a vector (or a
  /// colour when the field's name says so); references and anything else are read-only.
  static FieldKind KindOf(const std::string& name, const OrderedJson& value, bool isReference);

  /// "#Root/Child/Leaf" for a live object (or a component's object), "" for null.
  static std::string PathOf(const Object* target);

  /// Game objects under `roots` (depth first, hierarchy order) whose name contains `needle`
  /// (case-insensitive).
  static std::vector<GameObject*> FindByName(const std::vector<GameObject*>& roots, const std::string& needle);
};

}  // namespace engine
