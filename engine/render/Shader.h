#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

/// A GPU program from "shaders/<name>.vert" and "shaders/<name>.frag" under the assets root.
/// Sources may pull in shared code with `#include "file.glsl"`; the version line is added here
/// (GLSL 3.30 on desktop, ES 3.00 on mobile), so the files stay within GLSL ES 3.00.
/// A shader whose files are missing or do not compile logs the file and draws with the magenta
/// fallback program instead.
class Shader {
 public:
  /// The shader of that name, loaded once (sources now, the program on first use).
  static std::shared_ptr<Shader> Find(const std::string& name);
  /// A shader from source text (tools and tests); `name` is used in error messages.
  static std::shared_ptr<Shader> FromSource(const std::string& name, std::string vertex, std::string fragment);
  /// The magenta program every failed shader falls back to (built in, needs no files).
  static const std::shared_ptr<Shader>& Fallback();
  /// Interns a property name ("_Color") as a small integer for fast lookups.
  static int PropertyToID(const std::string& name);
  /// Forgets the cached shaders (after the assets root changed or a context was lost).
  static void ClearCache();

  const std::string& name() const { return name_; }
  /// Compiles and links on first call (needs a current GL context, which may be a worker's that
  /// shares objects with the main one); false when it failed. Safe to call from several threads.
  bool Compile();
  /// True once compilation was tried and failed (draws use the fallback).
  bool failed() const { return failed_; }
  /// The program to draw with: this one, or the fallback's when this one failed.
  unsigned program();
  /// Uniform location in `program()` (-1 when absent), cached by name.
  int Location(const std::string& uniform);
  /// Sets a float/vec2/vec3/vec4 uniform of the bound program from four floats, by the
  /// uniform's declared type; false when the program has no such uniform.
  bool SetUniform(const std::string& uniform, const float* v4);
  /// The name a property id was interned from.
  static const std::string& PropertyName(int id);

  ~Shader();

 private:
  Shader() = default;
  static std::string Expand(const std::string& source, const std::string& file, int depth, bool& ok);
  unsigned CompileStage(unsigned stage, const std::string& source, const std::string& file);

  std::string name_, vertexFile_, fragmentFile_, vertex_, fragment_;
  unsigned program_ = 0;
  std::mutex compiling_;
  std::atomic<bool> tried_{false};
  bool failed_ = false;
  struct Uniform {
    int location;
    unsigned type;
  };
  std::map<std::string, Uniform> uniforms_;
};

}  // namespace engine
