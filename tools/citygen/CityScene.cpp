/*
 * Turns a CityLayout into scene JSON, proves it by loading it into a live engine, and merges and
 * prints scenes. CityNodes assembles the node tree from the small builders above it, and
 * BuildCityScene loads that tree, ticks once and lets PathManager work out the road graph. That
 * graph must equal the layout's neighbour lists index by index, so crossings keep their order from
 * layout to scene. Component types have to be registered before CityNodes runs, because
 * unregistered optional ones are left out. MergeScenes then joins roots by name, and SceneText
 * gives the result a compact, steady layout.
 */
#include "tools/citygen/CityScene.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/Core.h"
#include "engine/core/SceneLoader.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderComponents.h"
#include "game/GameComponents.h"
#include "game/world/PathManager.h"

namespace citygen {
namespace {

using engine::Json;
using engine::OrderedJson;
using engine::Vector3;

Json Vec(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }

Json Node(const std::string& name, const Vector3& position, float yawDegrees = 0.0f) {
  Json n = Json::object();
  n["name"] = name;
  n["transform"] = {{"position", Vec(position)}, {"rotation", Json::array({0, yawDegrees, 0})}};
  return n;
}

// The centre is relative to the node. Callers raise it by half the height so that the box stands
// on the node's ground position: a crossing box 2 m high gets centre y 1 and spans 0 to 2.
Json Box(const Vector3& size, const Vector3& center, bool trigger) {
  return {{"type", "BoxCollider"}, {"isTrigger", trigger}, {"center", Vec(center)}, {"size", Vec(size)}};
}

// The parent sits at the origin without rotation, so the children's local positions are also their
// world positions.
Json Root(const std::string& name, Json children) {
  Json n = Node(name, Vector3::zero);
  n["children"] = std::move(children);
  return n;
}

// The answer depends on what has been registered by the time of the call, not on what the program
// could register later.
bool Registered(const char* type) { return engine::TypeRegistry::Find(type) != nullptr; }

// Children follow the order of city.crossings, which must not change here: neighbour lists hold
// indices into it, and BuildCityScene compares point i with crossing i.
Json Crossings(const CityLayout& city) {
  Json kids = Json::array();
  for (const Crossing& x : city.crossings) {
    Json n = Node("cross_" + std::to_string(x.k) + "_" + std::to_string(x.m), x.position);
    n["layer"] = "Area";
    n["tag"] = "RoadPoint";
    n["components"] = {Box(x.boxSizeMetres, Vector3(0, x.boxSizeMetres.y * 0.5f, 0), true),
                       {{"type", "RoadPoint"},
                        {"allowPlayerGenerate", x.allowPlayerGenerate},
                        {"allowNpcGenerate", x.allowNpcGenerate},
                        {"edgePoint", x.edgePoint}}};
    kids.push_back(n);
  }
  return Root("CrossPoints", kids);
}

Json Buildings(const CityLayout& city) {
  Json kids = Json::array();
  for (const Building& b : city.buildings) {
    Json n = Node(b.name, b.position);
    n["layer"] = "Building";
    n["components"] = {Box(b.sizeMetres, Vector3(0, b.sizeMetres.y * 0.5f, 0), false)};
    // The collider is there either way, so a building stays solid even when its own component is
    // not registered.
    if (Registered("Building")) n["components"].push_back({{"type", "Building"}});
    kids.push_back(n);
  }
  Json root = Root("Buildings", kids);
  // The demolition rules live on the buildings' parent; it joins the scene once it exists.
  if (Registered("BuildingsManager")) root["components"] = {{{"type", "BuildingsManager"}}};
  return root;
}

// With an empty child name the boxes are numbered after the root, as in "Shore_0"; otherwise they
// all share the child name. A component that is null or not registered is left out, and the box
// remains.
Json Coast(const std::vector<GroundBox>& boxes, const std::string& root, const std::string& child, const char* layer,
           bool trigger, const char* component = nullptr) {
  Json kids = Json::array();
  for (size_t i = 0; i < boxes.size(); ++i) {
    const GroundBox& b = boxes[i];
    Json n = Node(child.empty() ? root + "_" + std::to_string(i) : child, b.position, b.yawDegrees);
    n["layer"] = layer;
    n["components"] = {Box(b.sizeMetres, Vector3(0, b.sizeMetres.y * 0.5f, 0), trigger)};
    if (component && Registered(component)) n["components"].push_back({{"type", component}});
    kids.push_back(n);
  }
  return Root(root, kids);
}

Json Ring(const CityConfig& c) {
  Json safe = Node("SafeArea", Vector3::zero), damage = Node("DamageArea", Vector3::zero);
  // The three brace levels are the component list, one component object, and its key with value.
  // One level fewer would make an object instead of a list.
  if (Registered("SafeAreaRing")) safe["components"] = {{{"type", "SafeAreaRing"}}};
  if (Registered("DamageAreaWall")) damage["components"] = {{{"type", "DamageAreaWall"}}};
  Json kids = {safe, damage};
  Json ring = Root("WeedRing", kids);
  if (Registered("WeedRingManager")) {
    // These paths repeat the node names given above, so renaming WeedRing, SafeArea or DamageArea
    // means changing them here too.
    ring["components"] = {{{"type", "WeedRingManager"},
                           {"ringRoot", "#WeedRing"},
                           {"safeAreaNode", "#WeedRing/SafeArea"},
                           {"damageAreaNode", "#WeedRing/DamageArea"},
                           {"mapSize", Vec(c.ringMapSizeMetres)},
                           {"minSize", Vec(c.ringMinSizeMetres)}}};
  } else {
    // Until the ring has its component, its extents travel as the scales of two marker nodes.
    auto marker = [](const char* name, const Vector3& size) {
      // Node writes no scale, so it is added here. Only x and z carry the extent; y stays 1.
      Json n = Node(name, Vector3::zero);
      n["transform"]["scale"] = Json::array({size.x, 1.0f, size.z});
      return n;
    };
    ring["children"].push_back(marker("MapSize", c.ringMapSizeMetres));
    ring["children"].push_back(marker("MinSize", c.ringMinSizeMetres));
  }
  return ring;
}

}  // namespace

Json CityNodes(const CityLayout& city, const CityConfig& config) {
  Json ground = Node("Ground", Vector3::zero);
  ground["components"] = {
      {{"type", "NavMeshGround"}, {"size", Json::array({city.groundSizeMetres, city.groundSizeMetres})}}};

  Json cars = Json::array();
  for (size_t i = 0; i < city.carMarkers.size(); ++i)
    cars.push_back(Node("CarPoint_" + std::to_string(i), city.carMarkers[i].position, city.carMarkers[i].yawDegrees));

  Json path = Node("PathManager", Vector3::zero);
  // The two references must match the names of the CrossPoints and CarPoints roots built below.
  path["components"] = {{{"type", "PathManager"}, {"crossPointRoot", "#CrossPoints"}, {"carPointRoot", "#CarPoints"}}};

  Json objects = Json::array({Root("Managers", Json::array({path})), ground, Crossings(city), Root("CarPoints", cars),
                              Buildings(city), Coast(city.shores, "Shore", "", "Wall", false),
                              Coast(city.seas, "SeaArea", "Sea", "Default", true, "SeaTrigger"),
                              Coast(city.walls, "EdgeWalls", "Wall", "Wall", true), Ring(config)});
  return {{"objects", objects}};
}

// Fills saved only on success and error only when a check fails. The checks run from cheap to
// specific: a clean load, a PathManager, the number of points, then each point's neighbours.
bool BuildCityScene(const CityLayout& city, const CityConfig& config, OrderedJson& saved, std::string& error) {
  engine::Engine e;
  engine::PhysicsWorld::Install(e);
  // The scene names the types of every module, and the Registered() checks above decide which
  // components the city gets.
  engine::RegisterNavComponents();
  engine::RegisterRenderComponents();
  RegisterGameComponents();
  // Loading trouble is detected through the error log. Counting from here keeps errors logged
  // earlier, such as during registration, from being blamed on the city.
  const int errorsBefore = engine::Log::Count(engine::LogLevel::Error);
  auto roots = engine::SceneLoader::LoadScene(CityNodes(city, config), "citygen", e.activeSceneHandle());
  if (engine::Log::Count(engine::LogLevel::Error) != errorsBefore) {
    error = "the generated city did not load cleanly (see the log)";
    return false;
  }
  e.Tick(engine::Time::fixedDeltaTime);  // every collider reaches the physics world
  PathManager* pm = PathManager::Instance();
  if (!pm) {
    error = "no PathManager in the generated city";
    return false;
  }
  pm->GeneratePath();
  // Equal counts are also what lets the loop below index city.crossings with the graph's own point
  // numbers.
  if (pm->pointMax() != static_cast<int>(city.crossings.size())) {
    error = "the road graph has " + std::to_string(pm->pointMax()) + " points for " +
            std::to_string(city.crossings.size()) + " crossings";
    return false;
  }
  // Slots are compared in order, +z, +x, -z, -x, with -1 for no neighbour, so the right crossings
  // in the wrong slots still fail.
  for (int i = 0; i < pm->pointMax(); ++i)
    if (pm->points[i].closePoints != city.crossings[i].neighbours) {
      auto list = [](const std::array<int, 4>& a) {
        return std::to_string(a[0]) + " " + std::to_string(a[1]) + " " + std::to_string(a[2]) + " " +
               std::to_string(a[3]);
      };
      error = "crossing " + std::to_string(i) + ": the rays found " + list(pm->points[i].closePoints) +
              ", the street plan has " + list(city.crossings[i].neighbours);
      return false;
    }
  // Saved from the loaded objects rather than from the JSON that went in, so the output is what
  // the engine made of it.
  saved = engine::SceneLoader::Save(roots, false);
  return true;
}

// A city root whose name is new is added whole. For a name already present, the base root keeps
// its own transform and components and only gains the city's children. Nothing is replaced, so
// merging the same city twice doubles those children.
OrderedJson MergeScenes(const OrderedJson& base, const OrderedJson& city) {
  OrderedJson out = base;
  OrderedJson& objects = out["objects"];
  if (!objects.is_array()) objects = OrderedJson::array();
  for (const OrderedJson& root : city.at("objects")) {
    // Searched afresh for each root, since push_back may move the array's elements and leave an
    // older pointer dangling. If several roots share the name, the last one wins.
    OrderedJson* same = nullptr;
    for (OrderedJson& b : objects)
      if (b.value("name", std::string()) == root.value("name", std::string())) same = &b;
    if (!same) {
      objects.push_back(root);
      continue;
    }
    if (auto kids = root.find("children"); kids != root.end())
      for (const OrderedJson& k : *kids) (*same)["children"].push_back(k);
  }
  return out;
}

namespace {

// Picks the arrays that Write keeps on one line, such as positions and sizes: at most six entries,
// all numbers, booleans or nulls. A string or nested value spreads the array over several lines.
bool Flat(const OrderedJson& j) {
  if (!j.is_array() || j.size() > 6) return false;
  for (const auto& e : j)
    if (!e.is_number() && !e.is_boolean() && !e.is_null()) return false;
  return true;
}

// Rounds to thousandths and trims the tail: 2.5 goes from "2.500" to "2.5", and 400 from "400.000"
// through "400." to "400". Trimming zeros stops at the point, so the zeros of 400 itself survive.
std::string Number(double v) {
  double r = std::round(v * 1000.0) / 1000.0;
  if (r == 0.0) r = 0.0;  // no "-0"
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.3f", r);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// The caller has already written the indentation or key before a value, so each value starts where
// the stream stands. Here inner indents the members and pad the closing bracket.
void Write(const OrderedJson& j, std::ostringstream& o, int depth) {
  const std::string pad(depth * 2, ' '), inner((depth + 1) * 2, ' ');
  // Only floating-point values are rounded; integers, strings, booleans and nulls go through
  // dump() at the end.
  if (j.is_number_float()) {
    o << Number(j.get<double>());
  } else if (j.is_object()) {
    if (j.empty()) {
      o << "{}";
      return;
    }
    o << "{\n";
    // Counts along with the iterator to tell the last member, which must not be followed by a
    // comma.
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
      // Wrapping the key in a JSON value lets dump() add the quotes and escape special characters.
      o << inner << OrderedJson(it.key()).dump() << ": ";
      Write(it.value(), o, depth + 1);
      o << (i + 1 < j.size() ? ",\n" : "\n");
    }
    o << pad << "}";
  } else if (j.is_array()) {
    if (j.empty()) {
      o << "[]";
    } else if (Flat(j)) {
      o << "[";
      for (size_t i = 0; i < j.size(); ++i) {
        if (i) o << ", ";
        Write(j[i], o, depth + 1);
      }
      o << "]";
    } else {
      o << "[\n";
      for (size_t i = 0; i < j.size(); ++i) {
        o << inner;
        Write(j[i], o, depth + 1);
        o << (i + 1 < j.size() ? ",\n" : "\n");
      }
      o << pad << "]";
    }
  } else {
    o << j.dump();
  }
}

}  // namespace

std::string SceneText(const OrderedJson& scene) {
  std::ostringstream o;
  Write(scene, o, 0);
  o << "\n";
  return o.str();
}

}  // namespace citygen
