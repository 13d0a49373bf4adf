#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class Object;

/// What a tween is "about", so that it can be found and killed later: an object (game object
/// or component), a number or a name. Object tags also die with their object.
class TweenTag {
 public:
  enum class Kind : uint8_t { None, Object, Number, Name };

  TweenTag() = default;
  /// Tags with an object; a component tag also answers to its game object.
  TweenTag(const Object* object);
  TweenTag(int number) : kind_(Kind::Number), number_(number) {}
  TweenTag(const char* name) : kind_(name ? Kind::Name : Kind::None), name_(name ? name : "") {}
  TweenTag(std::string name) : kind_(Kind::Name), name_(std::move(name)) {}

  Kind kind() const { return kind_; }
  bool empty() const { return kind_ == Kind::None; }
  /// Instance id of the tagged object (0 unless an object tag).
  int objectId() const { return objectId_; }
  /// Instance id of the tagged component's game object (the object's own id for a game object).
  int ownerId() const { return ownerId_; }
  /// True while the tagged object lives; always true for other kinds of tag.
  bool alive() const { return kind_ != Kind::Object || ref_.object() != nullptr; }

  /// True when a tween carrying this tag is one that `query` asks for: same number, same name,
  /// same object, or a component of the game object `query` names.
  bool Matches(const TweenTag& query) const;

 private:
  Kind kind_ = Kind::None;
  int objectId_ = 0;
  int ownerId_ = 0;
  RefBase ref_;
  int number_ = 0;
  std::string name_;
};

}  // namespace engine
