/*
 * Plugs the engine's math types into nlohmann's conversions, so json's get and assignment work on
 * them directly. Reading goes through at(), which throws when an element is missing or the value
 * is not an array, so a malformed entry raises an exception instead of yielding a partly filled
 * value.
 */
#pragma once
// JSON forms of the math types in scene and template files: vectors and colours as arrays,
// quaternions as Euler angles in degrees (four numbers are read as x, y, z, w), colours also as "#RRGGBB[AA]".
#include <nlohmann/json.hpp>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace nlohmann {

template <>
struct adl_serializer<engine::Vector2> {
  static void to_json(json& j, const engine::Vector2& v) { j = json::array({v.x, v.y}); }
  static void from_json(const json& j, engine::Vector2& v) { v = {j.at(0).get<float>(), j.at(1).get<float>()}; }
};

template <>
struct adl_serializer<engine::Vector3> {
  static void to_json(json& j, const engine::Vector3& v) { j = json::array({v.x, v.y, v.z}); }
  static void from_json(const json& j, engine::Vector3& v) {
    v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
  }
};

template <>
struct adl_serializer<engine::Vector4> {
  static void to_json(json& j, const engine::Vector4& v) { j = json::array({v.x, v.y, v.z, v.w}); }
  static void from_json(const json& j, engine::Vector4& v) {
    v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
  }
};

template <>
struct adl_serializer<engine::Quaternion> {
  // Writes three angles whatever form was read, so a rotation loaded from four numbers is saved as
  // Euler degrees.
  static void to_json(json& j, const engine::Quaternion& q) {
    engine::Vector3 e = q.eulerAngles();
    j = json::array({e.x, e.y, e.z});
  }
  static void from_json(const json& j, engine::Quaternion& q) {
    // Only a length of exactly four selects raw components; any other length reads the first three
    // as angles, and fewer than three throws.
    if (j.size() == 4)
      q = engine::Quaternion(j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>());
    else
      q = engine::Quaternion::Euler(j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>());
  }
};

template <>
struct adl_serializer<engine::Color> {
  static void to_json(json& j, const engine::Color& c) { j = json::array({c.r, c.g, c.b, c.a}); }
  static void from_json(const json& j, engine::Color& c) {
    if (j.is_string()) {
      // A string that does not parse throws json's own type_error, so callers catch it like any
      // other conversion failure.
      if (!engine::Color::FromHex(j.get<std::string>(), c))
        throw json::type_error::create(302, "not a colour: " + j.get<std::string>(), &j);
      return;
    }
    // Alpha is optional: [1, 0, 0] gives an opaque red with alpha 1.
    c = engine::Color(j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(),
                      j.size() > 3 ? j.at(3).get<float>() : 1.0f);
  }
};

}  // namespace nlohmann
