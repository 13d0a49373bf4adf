/*
 * Answers for a component through its game object; with none attached, the active and tag tests
 * are false, messages and renames are dropped and the name is empty.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

bool Component::isActiveAndEnabled() const {
  return gameObject_ && gameObject_->activeInHierarchy() && isEnabledSelf();
}

bool Component::CompareTag(const std::string& tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

void Component::SendMessage(const std::string& message) const {
  if (gameObject_) gameObject_->SendMessage(message);
}

const std::string& Component::objectName() const {
  // Static because the name is returned by reference.
  static const std::string none;
  return gameObject_ ? gameObject_->name() : none;
}

void Component::setObjectName(const std::string& n) {
  if (gameObject_) gameObject_->set_name(n);
}

}  // namespace engine
