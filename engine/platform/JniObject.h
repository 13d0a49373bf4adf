#pragma once
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class JniObject;
/// A value passed to Java or returned from it: nothing (void or null), boolean, int, float,
/// String or any other object.
using JniValue = std::variant<std::monostate, bool, int, float, std::string, JniObject>;

/// A Java object held for as long as any copy of this handle lives (a JNI global reference).
/// Calls name the member as text; the member whose parameters fit the arguments is called
/// (an int argument fits an int parameter only, a float a float). A call that throws, or finds
/// no such member, gives nothing: the exception is cleared and logged once per call site.
class JniObject {
 public:
  JniObject() = default;
  bool valid() const { return ref_ != nullptr; }
  explicit operator bool() const { return valid(); }

  /// new className(args...); an empty handle when it fails.
  static JniObject New(const std::string& className, const std::vector<JniValue>& args = {});
  /// The value of a public static field.
  static std::optional<JniValue> GetStatic(const std::string& className, const std::string& field);
  /// A static method; its result (std::monostate for void).
  static std::optional<JniValue> CallStatic(const std::string& className, const std::string& method,
                                            const std::vector<JniValue>& args = {});
  /// A method of this object; nothing when this handle is empty.
  std::optional<JniValue> Call(const std::string& method, const std::vector<JniValue>& args = {}) const;
  /// Both handles name the same Java object.
  bool IsSameObject(const JniObject& other) const;

  /// The JNI global reference (a jobject), for the engine's own interop code.
  void* raw() const { return ref_.get(); }
  /// Takes a new global reference to `jobject` (a local or global reference of the caller).
  static JniObject FromRef(void* jobject);

 private:
  std::shared_ptr<void> ref_;
};

}  // namespace engine
