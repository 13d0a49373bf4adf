/*
 * Loads shader sources, expands their includes, compiles them on demand and answers uniform
 * lookups by name. Find only gathers text and caches the object; the GL work waits for Compile,
 * which program, Location and SetUniform each call first. A shader that fails stays failed, and
 * program and Location then pass the question on to the fallback shader. Property names are
 * interned separately, in two tables that live as long as the process.
 */
#include "engine/render/Shader.h"

#include <epoxy/gl.h>

#include <sstream>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/GlContext.h"

namespace engine {
namespace {

// Holds a reference to every shader Find has made, failed ones included, so that a broken name is
// loaded and logged once and not on every lookup.
std::map<std::string, std::shared_ptr<Shader>>& Cache() {
  static std::map<std::string, std::shared_ptr<Shader>> cache;
  return cache;
}

// Built in rather than read from assets: the fallback must draw even when the files are broken.
const char* kFallbackVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 iModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (iModel * vec4(aPosition, 1.0)); }
)";
const char* kFallbackFragment = R"(
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";

}  // namespace

namespace {
// Together with PropertyNames this forms a two-way table: the id stored here is the index of the
// same name there. Entries are never removed, so an id stays valid once handed out.
std::unordered_map<std::string, int>& PropertyIds() {
  static std::unordered_map<std::string, int> ids;
  return ids;
}
std::vector<std::string>& PropertyNames() {
  static std::vector<std::string> names;
  return names;
}
}  // namespace

int Shader::PropertyToID(const std::string& name) {
  // The size is read before the insertion, so the first name gets 0 and the second 1. For a known
  // name emplace changes nothing and the stored id comes back.
  auto [it, added] = PropertyIds().emplace(name, static_cast<int>(PropertyIds().size()));
  if (added) PropertyNames().push_back(name);
  return it->second;
}

// An id that was never handed out, negative ones included, gives an empty string.
const std::string& Shader::PropertyName(int id) {
  static const std::string none;
  return id >= 0 && id < static_cast<int>(PropertyNames().size()) ? PropertyNames()[id] : none;
}

// Whoever still holds a shader keeps the old object; only later Find calls load the files again.
void Shader::ClearCache() { Cache().clear(); }

const std::shared_ptr<Shader>& Shader::Fallback() {
  static const std::shared_ptr<Shader> fallback = FromSource("fallback", kFallbackVertex, kFallbackFragment);
  return fallback;
}

// Copies the source line by line and puts the expanded text of a file in place of each line that
// contains #include, even inside a comment. Errors only ever set ok to false, so one flag can
// gather the result of both stages and all nested files. The scan goes on after an error so that
// every bad line is logged.
std::string Shader::Expand(const std::string& source, const std::string& file, int depth, bool& ok) {
  std::istringstream in(source);
  std::string line, out;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    const auto pos = line.find("#include");
    if (pos == std::string::npos) {
      out += line + "\n";
      continue;
    }
    const auto q0 = line.find('"', pos), q1 = q0 == std::string::npos ? q0 : line.find('"', q0 + 1);
    // Stops files that include each other in a circle: text at depth 0 to 4 may include, and an
    // include found at depth 5 is an error.
    if (q1 == std::string::npos || depth > 4) {
      Log::Error("shader {}:{}: bad #include", file, lineNo);
      ok = false;
      continue;
    }
    const std::string inc = "shaders/" + line.substr(q0 + 1, q1 - q0 - 1);
    auto text = Resources::LoadText(inc);
    if (!text) {
      Log::Error("shader {}:{}: cannot include {}", file, lineNo, inc);
      ok = false;
      continue;
    }
    out += Expand(*text, inc, depth + 1, ok);
  }
  return out;
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<Shader> s(new Shader());
  s->name_ = name;
  s->vertexFile_ = "shaders/" + name + ".vert";
  s->fragmentFile_ = "shaders/" + name + ".frag";
  auto vs = Resources::LoadText(s->vertexFile_), fs = Resources::LoadText(s->fragmentFile_);
  bool ok = vs && fs;
  if (ok) {
    s->vertex_ = Expand(*vs, s->vertexFile_, 0, ok);
    s->fragment_ = Expand(*fs, s->fragmentFile_, 0, ok);
  }
  if (!ok) {
    Log::Error("shader {}: sources missing or broken; drawing with the fallback", name);
    // Setting both flags makes Compile return false at once, without trying the partial sources.
    // No other thread can see the object yet, so no lock is needed.
    s->failed_ = true;
    s->tried_ = true;
  }
  cache[name] = s;
  return s;
}

// Does not touch the cache and does not expand includes, so the text must be complete. The two
// file names serve only as labels in error messages.
std::shared_ptr<Shader> Shader::FromSource(const std::string& name, std::string vertex, std::string fragment) {
  std::shared_ptr<Shader> s(new Shader());
  s->name_ = name;
  s->vertexFile_ = name + ".vert";
  s->fragmentFile_ = name + ".frag";
  s->vertex_ = std::move(vertex);
  s->fragment_ = std::move(fragment);
  return s;
}

Shader::~Shader() {
  // A shared pointer may let go after the context is gone, for instance when statics are destroyed
  // at exit, and GL must not be called then.
  if (program_ && HasGlContext()) glDeleteProgram(program_);
}

unsigned Shader::CompileStage(unsigned stage, const std::string& source, const std::string& file) {
  const std::string header = IsGlEs() ? "#version 300 es\n" : "#version 330 core\n";
  const std::string full = header + source;
  const char* text = full.c_str();
  GLuint sh = glCreateShader(stage);
  glShaderSource(sh, 1, &text, nullptr);
  glCompileShader(sh);
  GLint status = 0;
  glGetShaderiv(sh, GL_COMPILE_STATUS, &status);
  if (!status) {
    char log[2048] = {0};
    glGetShaderInfoLog(sh, sizeof log - 1, nullptr, log);
    Log::Error("shader {}: compile error: {}", file, log);
    glDeleteShader(sh);
    return 0;
  }
  return sh;
}

bool Shader::Compile() {
  // Once tried_ reads true, the acquire load guarantees that program_, failed_ and uniforms_
  // written before the release store are visible too. Later calls therefore need no lock.
  if (tried_.load(std::memory_order_acquire)) return !failed_;
  std::lock_guard lock(compiling_);
  // A thread that waited for the lock finds the work already done here and must not compile a
  // second time.
  if (tried_.load(std::memory_order_relaxed)) return !failed_;
  GLuint vs = CompileStage(GL_VERTEX_SHADER, vertex_, vertexFile_);
  GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragment_, fragmentFile_);
  if (vs && fs) {
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    GLint status = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &status);
    if (!status) {
      char log[2048] = {0};
      glGetProgramInfoLog(program_, sizeof log - 1, nullptr, log);
      Log::Error("shader {} ({} + {}): link error: {}", name_, vertexFile_, fragmentFile_, log);
      glDeleteProgram(program_);
      program_ = 0;
    }
  }
  // The linked program keeps what it needs; a shader that is still attached is only marked for
  // deletion and goes away with the program.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  // Covers both kinds of failure: a stage that did not compile never creates a program, and a
  // failed link resets it to 0.
  failed_ = program_ == 0;
  if (!failed_) {
    // Remember every active uniform with its type so material values can be sent blindly.
    GLint count = 0;
    glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
      char buf[128];
      GLsizei len = 0;
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(program_, static_cast<GLuint>(i), sizeof buf, &len, &size, &type, buf);
      std::string uname(buf, static_cast<size_t>(len));
      // GL reports an array as "name[0]". Cutting at the bracket lets callers look it up as
      // "name", which GL resolves to the first element.
      if (auto br = uname.find('['); br != std::string::npos) uname.resize(br);
      uniforms_[uname] = {glGetUniformLocation(program_, uname.c_str()), type};
    }
  }
  if (failed_) Log::Warning("shader {}: drawing with the magenta fallback", name_);
  // Must stay the last write, since other threads read the results without the lock as soon as
  // they see it.
  tried_.store(true, std::memory_order_release);
  return !failed_;
}

unsigned Shader::program() {
  // If the fallback itself fails it returns 0 here; asking itself again would never end.
  if (!Compile()) return this == Fallback().get() ? 0 : Fallback()->program();
  return program_;
}

int Shader::Location(const std::string& uniform) {
  if (!Compile()) return this == Fallback().get() ? -1 : Fallback()->Location(uniform);
  auto it = uniforms_.find(uniform);
  return it == uniforms_.end() ? -1 : it->second.location;
}

bool Shader::SetUniform(const std::string& uniform, const float* v) {
  // Unlike Location, this does not pass on to the fallback: a failed shader takes no values.
  if (!Compile()) return false;
  auto it = uniforms_.find(uniform);
  if (it == uniforms_.end()) return false;
  const GLint loc = it->second.location;
  switch (it->second.type) {
    case GL_FLOAT: glUniform1f(loc, v[0]); return true;
    case GL_FLOAT_VEC2: glUniform2f(loc, v[0], v[1]); return true;
    case GL_FLOAT_VEC3: glUniform3f(loc, v[0], v[1], v[2]); return true;
    case GL_FLOAT_VEC4: glUniform4f(loc, v[0], v[1], v[2], v[3]); return true;
    case GL_INT:
    // The cast drops the fraction, so 2.7 is sent as 2.
    case GL_BOOL: glUniform1i(loc, static_cast<GLint>(v[0])); return true;
    default: return false;  // samplers and matrices are bound by the renderer
  }
}

}  // namespace engine
