#pragma once
#include <cstdint>
#include <string>

namespace engine {

class GameObject;
class Transform;

/// Base of everything that lives in a scene: game objects and their components.
/// Identity is an instance id that is never reused within the process; `Ref<T>` resolves
/// through the object's registry slot so a destroyed object reads back as null.
class Object {
 public:
  Object();
  Object(const Object& other);             // a copy is a new object with a new id
  Object& operator=(const Object& other);  // keeps this object's identity
  virtual ~Object();

  /// Unique, never reused in this process.
  int GetInstanceID() const { return instanceId_; }
  const std::string& name() const;
  void set_name(const std::string& n);

  /// Destroys the object at the end of the frame (or after `delay` seconds of game time).
  static void Destroy(Object* obj, float delay = 0.0f);
  /// Destroys the object now; for tools and tests, never from inside a hook of the same object.
  static void DestroyImmediate(Object* obj);
  /// Keeps a root game object (or the object of a component) alive across scene loads.
  static void DontDestroyOnLoad(Object* obj);

  /// Slot and generation in the object registry; what `Ref<T>` stores.
  uint32_t registrySlot() const { return slot_; }
  uint32_t registryGeneration() const { return generation_; }

  /// True once Destroy has been called (the object is still there until the end of the frame).
  bool isDestroying() const { return destroying_; }

 protected:
  virtual const std::string& objectName() const;
  virtual void setObjectName(const std::string& n);

 private:
  friend class Engine;
  friend class ObjectRegistry;
  int instanceId_;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
  bool destroying_ = false;
  std::string name_;
};

}  // namespace engine
