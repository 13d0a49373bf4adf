#pragma once
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"

namespace engine {

/// Every registered component type, by name and by C++ type.
class TypeRegistry {
 public:
  /// Registers T under `name` with the named message handlers. Registering the same type again does
  /// nothing (every engine installs its modules' types); another type under a taken name is an error.
  template <class T>
  static void Register(const char* name, std::vector<std::pair<std::string, MessageHandler>> messages);
  /// The type registered under `name`, or null.
  static const ComponentType* Find(const std::string& name);
  static const ComponentType* Find(std::type_index type);
  template <class T>
  static const ComponentType* Of() {
    return Find(typeid(T));
  }
  /// Every registered type, ordered by name.
  static std::vector<const ComponentType*> All();

 private:
  static void Add(std::unique_ptr<ComponentType> type);
};

template <class T>
constexpr uint32_t DetectHooks() {
  uint32_t h = 0;
  using V = void (Component::*)();
  using C = void (Component::*)(Collider*);
  if constexpr (!std::is_same_v<decltype(&T::Awake), V>) h |= kHookAwake;
  if constexpr (!std::is_same_v<decltype(&T::OnEnable), V>) h |= kHookOnEnable;
  if constexpr (!std::is_same_v<decltype(&T::Start), V>) h |= kHookStart;
  if constexpr (!std::is_same_v<decltype(&T::Update), V>) h |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), V>) h |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), V>) h |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnDisable), V>) h |= kHookOnDisable;
  if constexpr (!std::is_same_v<decltype(&T::OnDestroy), V>) h |= kHookOnDestroy;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), C> || !std::is_same_v<decltype(&T::OnTriggerStay), C> ||
                !std::is_same_v<decltype(&T::OnTriggerExit), C>)
    h |= kHookTrigger;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), C>) h |= kHookTriggerStay;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), C> || !std::is_same_v<decltype(&T::OnCollisionExit), C>)
    h |= kHookCollision;
  if constexpr (!std::is_same_v<decltype(&T::OnParticleSystemStopped), V>) h |= kHookParticleStopped;
  if constexpr (!std::is_same_v<decltype(&T::OnGUI), V>) h |= kHookOnGUI;
  return h;
}

/// Wraps `void T::Handler()` or `void T::Handler(A)` as a named-message handler.
template <class T, class R>
MessageHandler MakeMessageHandler(const std::string&, R (T::*fn)()) {
  return [fn](Component& c, const MessageArg&) { (static_cast<T&>(c).*fn)(); };
}
template <class T, class R, class A>
MessageHandler MakeMessageHandler(const std::string& name, R (T::*fn)(A)) {
  return [fn, name](Component& c, const MessageArg& arg) {
    using D = std::decay_t<A>;
    if (!arg.has_value()) {
      (static_cast<T&>(c).*fn)(D{});
      return;
    }
    if (const D* v = std::any_cast<D>(&arg)) {
      (static_cast<T&>(c).*fn)(*v);
      return;
    }
    Log::WarningOnce("msg-arg:" + name, "message " + name + ": argument of the wrong type for " + c.type()->name);
  };
}

template <class T>
void TypeRegistry::Register(const char* name, std::vector<std::pair<std::string, MessageHandler>> messages) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
  if (Find(typeid(T))) return;
  auto t = std::make_unique<ComponentType>();
  t->name = name;
  t->type = typeid(T);
  t->hooks = DetectHooks<T>();
  t->create = []() -> Component* { return new T(); };
  if constexpr (std::is_copy_constructible_v<T>)
    t->copy = [](const Component& c) -> Component* { return new T(static_cast<const T&>(c)); };
  if constexpr (Visitable<T>) {
    t->read = [](Component& c, JsonReadVisitor& v) { static_cast<T&>(c).Visit(v); };
    t->write = [](Component& c, JsonWriteVisitor& v) { static_cast<T&>(c).Visit(v); };
    t->visitRefs = [](Component& c, RefVisitor& v) { static_cast<T&>(c).Visit(v); };
  }
  for (auto& [n, h] : messages) t->messages.emplace(n, std::move(h));
  Add(std::move(t));
}

}  // namespace engine

#define ENGINE_DETAIL_CAT2(a, b) a##b
#define ENGINE_DETAIL_CAT(a, b) ENGINE_DETAIL_CAT2(a, b)
#define ENGINE_DETAIL_MSG(T, m) \
  { #m, ::engine::MakeMessageHandler < T>(#m, &T::m) }
#define ENGINE_DETAIL_N(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, N, ...) N
#define ENGINE_DETAIL_MSGS_0(T, ...)
#define ENGINE_DETAIL_MSGS_1(T, a, ...) ENGINE_DETAIL_MSG(T, a)
#define ENGINE_DETAIL_MSGS_2(T, a, ...) ENGINE_DETAIL_MSG(T, a), ENGINE_DETAIL_MSGS_1(T, __VA_ARGS__)
#define ENGINE_DETAIL_MSGS_3(T, a, ...) ENGINE_DETAIL_MSG(T, a), ENGINE_DETAIL_MSGS_2(T, __VA_ARGS__)
#define ENGINE_DETAIL_MSGS_4(T, a, ...) ENGINE_DETAIL_MSG(T, a), ENGINE_DETAIL_MSGS_3(T, __VA_ARGS__)
#define ENGINE_DETAIL_MSGS_5(T, a, ...) ENGINE_DETAIL_MSG(T, a), ENGINE_DETAIL_MSGS_4(T, __VA_ARGS__)
#define ENGINE_DETAIL_MSGS_6(T, a, ...) ENGINE_DETAIL_MSG(T, a), ENGINE_DETAIL_MSGS_5(T, __VA_ARGS__)
#define ENGINE_DETAIL_MSGS_7(T, a, ...) ENGINE_DETAIL_MSG(T, a), ENGINE_DETAIL_MSGS_6(T, __VA_ARGS__)
#define ENGINE_DETAIL_MSGS_8(T, a, ...) ENGINE_DETAIL_MSG(T, a), ENGINE_DETAIL_MSGS_7(T, __VA_ARGS__)
#define ENGINE_DETAIL_MSGS_9(T, a, ...) ENGINE_DETAIL_MSG(T, a), ENGINE_DETAIL_MSGS_8(T, __VA_ARGS__)
#define ENGINE_DETAIL_MSGS_10(T, a, ...) ENGINE_DETAIL_MSG(T, a), ENGINE_DETAIL_MSGS_9(T, __VA_ARGS__)
#define ENGINE_DETAIL_MSGS_11(T, a, ...) ENGINE_DETAIL_MSG(T, a), ENGINE_DETAIL_MSGS_10(T, __VA_ARGS__)
#define ENGINE_DETAIL_MSGS_12(T, a, ...) ENGINE_DETAIL_MSG(T, a), ENGINE_DETAIL_MSGS_11(T, __VA_ARGS__)
#define ENGINE_DETAIL_MSGS_13(T, a, ...) ENGINE_DETAIL_MSG(T, a), ENGINE_DETAIL_MSGS_12(T, __VA_ARGS__)
#define ENGINE_DETAIL_MSGS_14(T, a, ...) ENGINE_DETAIL_MSG(T, a), ENGINE_DETAIL_MSGS_13(T, __VA_ARGS__)
#define ENGINE_DETAIL_MSGS_15(T, a, ...) ENGINE_DETAIL_MSG(T, a), ENGINE_DETAIL_MSGS_14(T, __VA_ARGS__)
#define ENGINE_DETAIL_MSGS_16(T, a, ...) ENGINE_DETAIL_MSG(T, a), ENGINE_DETAIL_MSGS_15(T, __VA_ARGS__)

/// Defines how a component type registers, once, in its .cpp: ENGINE_COMPONENT(AIInput, OnHurtByOtherPlayer).
/// The names after the type are the named messages it handles (member functions of that name, at most 16).
/// It defines `void RegisterComponent_<T>()` in the enclosing namespace; nothing runs until the module's
/// component list calls it with ENGINE_REGISTER_COMPONENT(T), so no static initialiser is involved.
#define ENGINE_COMPONENT(...) \
  ENGINE_DETAIL_COMPONENT(__VA_ARGS__, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define ENGINE_DETAIL_COMPONENT(T, ...)                                                              \
  void RegisterComponent_##T() {                                                                     \
    ::engine::TypeRegistry::Register<T>(                                                             \
        #T, {ENGINE_DETAIL_CAT(ENGINE_DETAIL_MSGS_, ENGINE_DETAIL_N(__VA_ARGS__))(T, __VA_ARGS__)}); \
  }                                                                                                  \
  static_assert(true, "a semicolon follows")

/// In a module's component list (a function in the namespace where ENGINE_COMPONENT(T) stands): registers
/// T. A type listed but never defined is a link error; one defined but not listed fails the registration test.
#define ENGINE_REGISTER_COMPONENT(T) \
  do {                               \
    void RegisterComponent_##T();    \
    RegisterComponent_##T();         \
  } while (false)

/// For a component type defined in a test's or a benchmark's own source: ENGINE_COMPONENT plus its
/// registration at start-up. Such a file is linked into its executable directly, so the static that
/// calls the registration is never dropped; in an engine or game library use ENGINE_COMPONENT and the list.
#define ENGINE_TEST_COMPONENT(...)                                                                       \
  ENGINE_COMPONENT(__VA_ARGS__);                                                                         \
  [[maybe_unused]] static const bool ENGINE_DETAIL_CAT(kRegistered_, ENGINE_DETAIL_FIRST(__VA_ARGS__)) = \
      (ENGINE_DETAIL_CAT(RegisterComponent_, ENGINE_DETAIL_FIRST(__VA_ARGS__))(), true)
#define ENGINE_DETAIL_FIRST(T, ...) T
