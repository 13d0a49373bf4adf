#pragma once
#include <any>
#include <string>

namespace QorEvents {

/// Five untyped payload slots of a MessageCenter event, passed by copy.
struct EventData {
  std::any param0, param1, param2, param3, param4;

  void SetData(std::any p0 = {}, std::any p1 = {}, std::any p2 = {}, std::any p3 = {}, std::any p4 = {});
  /// Slot `id` (0..4); any other id gives param0.
  const std::any& GetObject(int id) const;
  /// The slot converted; an empty slot or one that does not convert gives "", 0, 0 or false.
  std::string CorventToString(int id) const;
  int CorventToInt(int id) const;
  float CorventToFloat(int id) const;
  bool CorventToBool(int id) const;
};

}  // namespace QorEvents
