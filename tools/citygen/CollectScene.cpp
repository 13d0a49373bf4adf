/*
 * Grafts the buildings and crossings of two generated cities into a hand-written scene.
 * BuildCollectScene copies the base, finds the two city nodes in that copy by name and passes each
 * to AddCity, which copies two roots out of a saved city, strips the match's components and
 * appends the result. The saved scenes are only read, so all edits stay in the copies.
 */
#include "tools/citygen/CollectScene.h"

namespace citygen {
namespace {

using engine::OrderedJson;

const OrderedJson* RootNamed(const OrderedJson& scene, const std::string& name) {
  for (const OrderedJson& root : scene.at("objects"))
    if (root.value("name", std::string()) == name) return &root;
  return nullptr;
}

OrderedJson* ChildNamed(OrderedJson& node, const std::string& name) {
  if (!node.contains("children")) return nullptr;
  for (OrderedJson& child : node["children"])
    if (child.value("name", std::string()) == name) return &child;
  return nullptr;
}

void DropComponents(OrderedJson& node, const std::string& type) {
  if (!node.contains("components")) return;
  OrderedJson kept = OrderedJson::array();
  for (const OrderedJson& c : node["components"])
    if (c.value("type", std::string()) != type) kept.push_back(c);
  // A node that loses its last component loses the key too, rather than keeping an empty array.
  if (kept.empty())
    node.erase("components");
  else
    node["components"] = kept;
}

// The city's buildings as plain boxes (the match's demolition rules stay in the match), and its crossings.
bool AddCity(const OrderedJson& saved, bool collectable, OrderedJson& city, std::string& error) {
  const OrderedJson* buildings = RootNamed(saved, "Buildings");
  const OrderedJson* crossings = RootNamed(saved, "CrossPoints");
  if (!buildings || !crossings) {
    error = "a generated city has no Buildings or CrossPoints";
    return false;
  }
  OrderedJson b = *buildings;
  DropComponents(b, "BuildingsManager");
  if (b.contains("children"))
    for (OrderedJson& child : b["children"]) DropComponents(child, "Building");
  // Assigning the array replaces any components still left; "BuildingManager" is one letter off
  // the "BuildingsManager" dropped above.
  if (collectable)
    b["components"] = OrderedJson::array({{{"type", "BuildingManager"}}});
  else if (b.contains("children"))
    for (OrderedJson& child : b["children"]) child["layer"] = "Default";  // nothing to pick in a locked city
  city["children"].push_back(*crossings);
  city["children"].push_back(b);
  return true;
}

}  // namespace

// Fields not set here keep CityConfig's defaults, which the match city uses throughout.
CityConfig SecondCityConfig() {
  CityConfig c;
  c.seed = 0x2c1b3a77;
  c.linesPerSide = 2;
  c.shortenedStreets = 2;
  c.noLeaderStarts = 1;
  c.coastMetres = 140.0f;
  return c;
}

bool BuildCollectScene(const OrderedJson& base, const OrderedJson& matchCity, const OrderedJson& secondCity,
                       OrderedJson& out, std::string& error) {
  // Both city pointers lead into `out`, so nothing may reassign it or add to SceneRoot's children
  // until AddCity has used them. When only the second city fails, `out` already holds the first.
  out = base;
  OrderedJson* sceneRoot = nullptr;
  if (out.contains("objects") && out["objects"].is_array())
    for (OrderedJson& root : out["objects"])
      if (root.value("name", std::string()) == "SceneRoot") sceneRoot = &root;
  OrderedJson* city0 = sceneRoot ? ChildNamed(*sceneRoot, "City0") : nullptr;
  OrderedJson* city1 = sceneRoot ? ChildNamed(*sceneRoot, "City1") : nullptr;
  if (!city0 || !city1) {
    error = "the collection base needs a root \"SceneRoot\" with the children \"City0\" and \"City1\"";
    return false;
  }
  return AddCity(matchCity, true, *city0, error) && AddCity(secondCity, false, *city1, error);
}

}  // namespace citygen
