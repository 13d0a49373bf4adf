#pragma once
// Field visitors. A component lists its persistent fields once:
//   template <class V> void Visit(V& v) { v("speed", speed); v("leader", leader); }
// and the same list serves file loading, saving, Instantiate's reference remapping and the inspector.
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/JsonMath.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

class JsonReadVisitor;
/// A struct (or component) that lists its fields with Visit.
template <class T>
concept Visitable = requires(T& t, JsonReadVisitor& v) {
  t.Visit(v);
};

/// Finds the object a reference names and gives the typed target (a component of a found game object).
using RefTargetFn = Object* (*)(GameObject*);
template <class T>
Object* RefTarget(GameObject* go);

/// What a file load needs across objects: references resolved at the end, errors with the file name.
class LoadContext {
 public:
  explicit LoadContext(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }
  struct PendingRef {
    RefBase* ref;
    std::string path;
    RefTargetFn target;
    std::string where;  // object path and field, for the error
  };
  void AddPendingRef(RefBase* ref, std::string path, RefTargetFn target, std::string where) {
    pending_.push_back({ref, std::move(path), target, std::move(where)});
  }
  std::vector<PendingRef>& pending() { return pending_; }
  /// Logs one error naming the file, the object path and what went wrong.
  void Error(const std::string& where, const std::string& what);
  int errors() const { return errors_; }

 private:
  std::string file_;
  std::vector<PendingRef> pending_;
  int errors_ = 0;
};

/// Reads fields from a JSON object; missing fields keep their defaults, wrong ones are logged.
class JsonReadVisitor {
 public:
  JsonReadVisitor(const Json& j, LoadContext& ctx, std::string where) : json_(j), ctx_(ctx), where_(std::move(where)) {}

  template <class T>
  void operator()(const char* name, T& value) {
    visited_.insert(name);
    auto it = json_.find(name);
    if (it == json_.end()) return;
    Read(*it, value, where_ + "." + name);
  }

  /// Logs the members of the JSON object that no field took.
  void ReportUnknown(const char* skip = "type") const;

 private:
  template <class T>
  void Read(const Json& j, T& value, const std::string& where) {
    if constexpr (IsRef<T>::value) {
      ReadRef(j, value, &RefTarget<typename T::Target>, where);
    } else if constexpr (IsVector<T>::value && !std::is_same_v<T, std::vector<bool>>) {
      if (!j.is_array()) {
        ctx_.Error(where, "expected an array");
        return;
      }
      value.clear();
      value.resize(j.size());
      for (size_t i = 0; i < j.size(); ++i) Read(j[i], value[i], where + "[" + std::to_string(i) + "]");
    } else if constexpr (Visitable<T>) {
      if (!j.is_object()) {
        ctx_.Error(where, "expected an object");
        return;
      }
      JsonReadVisitor sub(j, ctx_, where);
      value.Visit(sub);
      sub.ReportUnknown(nullptr);
    } else {
      try {
        T parsed = j.get<T>();
        value = parsed;
      } catch (const std::exception& e) {
        ctx_.Error(where, std::string("bad value: ") + e.what());
      }
    }
  }
  void ReadRef(const Json& j, RefBase& ref, RefTargetFn target, const std::string& where);

  const Json& json_;
  LoadContext& ctx_;
  std::string where_;
  std::set<std::string> visited_;
};

/// Writes fields to a JSON object; references become paths through `refPath`.
class JsonWriteVisitor {
 public:
  using RefPathFn = std::function<std::string(Object*)>;
  JsonWriteVisitor(OrderedJson& out, RefPathFn refPath) : out_(out), refPath_(std::move(refPath)) {}

  template <class T>
  void operator()(const char* name, T& value) {
    out_[name] = Write(value);
  }

 private:
  template <class T>
  OrderedJson Write(T& value) {
    if constexpr (IsRef<T>::value) {
      Object* o = value.object();
      if (!o) return nullptr;
      std::string p = refPath_ ? refPath_(o) : std::string();
      return p.empty() ? OrderedJson(nullptr) : OrderedJson(p);
    } else if constexpr (IsVector<T>::value && !std::is_same_v<T, std::vector<bool>>) {
      OrderedJson arr = OrderedJson::array();
      for (auto& e : value) arr.push_back(Write(e));
      return arr;
    } else if constexpr (Visitable<T>) {
      OrderedJson obj = OrderedJson::object();
      JsonWriteVisitor sub(obj, refPath_);
      value.Visit(sub);
      return obj;
    } else {
      return OrderedJson(Json(value));
    }
  }
  OrderedJson& out_;
  RefPathFn refPath_;
};

/// Calls `fn` for every reference among the fields (nested structs and lists included).
class RefVisitor {
 public:
  explicit RefVisitor(std::function<void(RefBase&)> fn) : fn_(std::move(fn)) {}
  template <class T>
  void operator()(const char*, T& value) {
    Each(value);
  }

 private:
  template <class T>
  void Each(T& value) {
    if constexpr (IsRef<T>::value) {
      fn_(value);
    } else if constexpr (IsVector<T>::value && !std::is_same_v<T, std::vector<bool>>) {
      for (auto& e : value) Each(e);
    } else if constexpr (Visitable<T>) {
      value.Visit(*this);
    }
  }
  std::function<void(RefBase&)> fn_;
};

}  // namespace engine
