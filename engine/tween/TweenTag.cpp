/*
 * Builds object tags and decides whether a stored tag answers to a query, comparing instance ids
 * rather than pointers.
 */
#include "engine/tween/TweenTag.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

TweenTag::TweenTag(const Object* object) {
  if (!object) return;
  kind_ = Kind::Object;
  objectId_ = ownerId_ = object->GetInstanceID();
  ref_.setObject(object);
  if (auto* c = dynamic_cast<const Component*>(object))
    if (c->gameObject()) ownerId_ = c->gameObject()->GetInstanceID();
}

bool TweenTag::Matches(const TweenTag& query) const {
  if (kind_ != query.kind_ || kind_ == Kind::None) return false;
  switch (kind_) {
    // One-way test: asking for a game object also finds tags on its components, but asking for a
    // component does not find tags on its game object.
    case Kind::Object: return objectId_ == query.objectId_ || ownerId_ == query.objectId_;
    case Kind::Number: return number_ == query.number_;
    case Kind::Name: return name_ == query.name_;
    case Kind::None: break;
  }
  return false;
}

}  // namespace engine
