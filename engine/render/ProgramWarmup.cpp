/*
 * Gets shader programs ready on worker threads by making one invisible draw per needed state,
 * since a driver may put off part of its compiling until the first such draw. Start groups the
 * draws by shader, shares the groups out and leaves the threads running; RunGroup does the GL work
 * in a context of its own. Workers point into draws_ and targets_, so both must outlive them until
 * Wait joins the threads, clears everything and collects the counts. Several Starts may come
 * before one Wait, with contextsInUse_ keeping their contexts apart.
 */
#include "engine/render/ProgramWarmup.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <map>

#include "engine/render/GlContext.h"
#include "engine/render/SceneBuffer.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

// Any small size will do, as the viewport is empty when the draws are made.
constexpr int kTargetSize = 4;
constexpr GLsizeiptr kZeroBytes = 4096;  // covers any attribute the layouts read for one vertex

// The worker's own framebuffers, in the formats the renderer draws into.
struct WorkerTargets {
  // Framebuffer objects are not shared between GL contexts, so each worker makes its own set.
  SceneBuffer scene;
  GLuint shadowFbo = 0, shadowDepth = 0;

  void MakeShadow() {
    glGenTextures(1, &shadowDepth);
    glBindTexture(GL_TEXTURE_2D, shadowDepth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kTargetSize, kTargetSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // The default filter expects mipmaps, and this texture has only level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth, 0);
    // There is no colour attachment, so drawing to and reading from colour are both switched off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
  }

  // The framebuffer for a target, made on first use; 0 is the window's.
  GLuint For(WarmDraw::Target target, const WarmTargets& t) {
    if (target == WarmDraw::Target::Shadow) {
      if (!shadowFbo) MakeShadow();
      return shadowFbo;
    }
    // Scene draws also go to the window's framebuffer when the renderer uses no scene buffer.
    if (target == WarmDraw::Target::Screen || !t.sceneBuffer) return 0;
    if (!scene.fbo) scene.Create(kTargetSize, kTargetSize, t.sceneSamples, t.sceneColorTexture);
    return scene.fbo;
  }

  // Has to be called while the worker's context is still current; no destructor does it.
  void Release() {
    scene.Release();
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowDepth) glDeleteTextures(1, &shadowDepth);
  }
};

// Sets every switch either way, because draws follow each other in one context and would otherwise
// inherit the previous one's state.
void SetState(const WarmDraw& d) {
  if (d.depthTest) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(d.depthWrite ? GL_TRUE : GL_FALSE);
  switch (d.blend) {
    case WarmDraw::Blend::Off: glDisable(GL_BLEND); break;
    case WarmDraw::Blend::Alpha:
      glEnable(GL_BLEND);
      // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
      // 0.75, where GL_SRC_ALPHA for both would give 0.5.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case WarmDraw::Blend::Premultiplied:
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
  }
  if (d.cull)
    glEnable(GL_CULL_FACE);
  else
    glDisable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  if (d.polygonOffset) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
}

// Every attribute reads zeros: triangles of one point, which cover no pixel.
GLuint MakeVertexArray(const std::vector<WarmAttribute>& layout, const GLuint buffers[2], GLuint indices) {
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  for (const WarmAttribute& a : layout) {
    // The attribute pointer records whichever array buffer is bound at that moment, so the bind
    // must come first.
    glBindBuffer(GL_ARRAY_BUFFER, buffers[a.buffer ? 1 : 0]);
    glEnableVertexAttribArray(static_cast<GLuint>(a.index));
    glVertexAttribPointer(static_cast<GLuint>(a.index), a.size, a.type, a.normalized ? GL_TRUE : GL_FALSE, a.stride,
                          reinterpret_cast<void*>(static_cast<uintptr_t>(a.offset)));
    glVertexAttribDivisor(static_cast<GLuint>(a.index), static_cast<GLuint>(a.divisor));
  }
  // The vertex array remembers this binding, so it must be made while `vao` is bound; RunGroup
  // later fills the index buffer through it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
  return vao;
}

}  // namespace

bool WarmDraw::SameAs(const WarmDraw& o) const {
  // Order counts: the same samplers listed differently are not the same draw.
  auto sameSamplers = [&] {
    if (samplers.size() != o.samplers.size()) return false;
    for (size_t i = 0; i < samplers.size(); ++i)
      if (samplers[i].name != o.samplers[i].name || samplers[i].texture != o.samplers[i].texture ||
          samplers[i].unit != o.samplers[i].unit)
        return false;
    return true;
  };
  return shader == o.shader && target == o.target && blend == o.blend && depthTest == o.depthTest &&
         depthWrite == o.depthWrite && cull == o.cull && polygonOffset == o.polygonOffset && indexed == o.indexed &&
         layout.size() == o.layout.size() && sameSamplers();
}

// The workers use this object's members, and destroying a std::thread that is still joinable ends
// the program, so they are joined here.
ProgramWarmup::~ProgramWarmup() {
  Abandon();
  Wait();
}

// Call it with a GL context current, as it makes a fence. False means no draw had a usable shader
// or no worker context was to be had, and no thread was started.
bool ProgramWarmup::Start(std::vector<WarmDraw> draws, const WarmTargets& targets, int maxThreads, int poolSize) {
  // Cleared only when no threads are held, so a new Start cannot revive workers that were told to
  // give up.
  if (threads_.empty()) abandon_ = false;
  // One group per program: a program's states build one after another, programs side by side.
  std::map<const Shader*, std::vector<size_t>> byShader;
  for (size_t i = 0; i < draws.size(); ++i)
    if (draws[i].shader && !draws[i].shader->failed()) byShader[draws[i].shader.get()].push_back(i);
  if (byShader.empty()) return false;
  std::vector<std::vector<size_t>> groups;
  for (auto& [shader, list] : byShader) groups.push_back(std::move(list));
  // Longest first, so that with fewer threads than programs the big ones start at once.
  std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  const int wanted = std::min(maxThreads, static_cast<int>(groups.size()));
  // With a pool to make, a worker of its own makes it from a seed context, and the draws' workers
  // take their contexts as they are made: the main thread makes only the seed.
  const bool grow = poolSize > contextsInUse_ + 1 + wanted;
  // With no contexts in use, 3 wanted and a pool of 8, the seed is context 0 and the draws use 1
  // to 3; with a pool of 4 there is no seed and they use 0 to 2.
  const int first = contextsInUse_ + (grow ? 1 : 0);
  int threads = wanted;
  if (grow) {
    if (WorkerGlContexts::Ensure(contextsInUse_ + 1) <= contextsInUse_) return false;
    WorkerGlContexts::ExpectGrowth(poolSize);
  } else {
    // Getting fewer contexts than wanted just means fewer threads.
    threads = std::min(wanted, WorkerGlContexts::Ensure(first + wanted) - first);
    if (threads <= 0) return false;
  }
  draws_.push_back(std::move(draws));
  targets_.push_back(targets);
  const std::vector<WarmDraw>& held = draws_.back();
  std::vector<std::vector<const WarmDraw*>> perThread(static_cast<size_t>(threads));
  // A group goes whole to one thread, so no two workers of this Start share a shader. With 3
  // groups and 2 threads, groups 0 and 2 go to the first and 1 to the second.
  for (size_t g = 0; g < groups.size(); ++g)
    for (size_t i : groups[g]) perThread[g % perThread.size()].push_back(&held[i]);
  // Marks the end of the GL commands issued so far, so workers can wait for objects made here,
  // such as sampler textures. Without the flush the fence might never reach the GPU and the wait
  // could hang.
  GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  fences_.push_back(fence);
  // Threads keep this pointer while later Starts add to targets_, so growing that container must
  // not move its elements.
  const WarmTargets* heldTargets = &targets_.back();
  if (grow)
    threads_.emplace_back([seed = contextsInUse_, poolSize] {
      const bool bound = WorkerGlContexts::Bind(seed);
      WorkerGlContexts::GrowFromCurrent(bound ? poolSize : 0);
      WorkerGlContexts::Unbind();
    });
  for (int t = 0; t < threads; ++t)
    threads_.emplace_back([this, context = first + t, list = std::move(perThread[static_cast<size_t>(t)]), heldTargets,
                           fence] { RunGroup(context, list, *heldTargets, fence); });
  contextsInUse_ = first + threads;
  return true;
}

void ProgramWarmup::Wait() {
  // Joining comes first: until then the threads still read the lists and fences and add to the
  // counters.
  for (std::thread& t : threads_) t.join();
  threads_.clear();
  draws_.clear();
  targets_.clear();
  // Deleting a sync object needs a current context; without one the handles are only dropped.
  if (HasGlContext())
    for (void* f : fences_) glDeleteSync(static_cast<GLsync>(f));
  fences_.clear();
  contextsInUse_ = 0;
  // Reads and resets in one step, so the next round counts from zero.
  lastMade_ = made_.exchange(0);
  lastErrors_ = errors_.exchange(0);
}

void ProgramWarmup::RunGroup(int context, const std::vector<const WarmDraw*>& draws, const WarmTargets& where,
                             void* fence) {
  // Without a context this thread's draws are skipped and show up in neither counter.
  if (!WorkerGlContexts::Bind(context)) {
    WorkerGlContexts::Unbind();
    return;
  }
  // The wait is queued for the GPU and does not hold up this thread.
  glWaitSync(static_cast<GLsync>(fence), 0, GL_TIMEOUT_IGNORED);
  GLuint buffers[2] = {0, 0}, indices = 0;
  glGenBuffers(2, buffers);
  const std::vector<uint8_t> zeros(static_cast<size_t>(kZeroBytes), 0);
  for (GLuint b : buffers) {
    glBindBuffer(GL_ARRAY_BUFFER, b);
    glBufferData(GL_ARRAY_BUFFER, kZeroBytes, zeros.data(), GL_STATIC_DRAW);
  }
  glGenBuffers(1, &indices);
  WorkerTargets targets;
  for (const WarmDraw* d : draws) {
    // Looked at between draws only: the current one finishes, and the cleanup below still runs.
    if (abandon_) break;
    if (!d->shader->Compile()) continue;
    glBindFramebuffer(GL_FRAMEBUFFER, targets.For(d->target, where));
    // A viewport of no size: nothing the draw makes reaches a pixel.
    glViewport(0, 0, 0, 0);
    SetState(*d);
    glUseProgram(d->shader->program());
    // Samplers without a fixed unit count up from 1: units -1, 4, -1 become 1, 4, 2. A name the
    // program does not use takes no number.
    int nextUnit = 1;
    for (const WarmSampler& sampler : d->samplers) {
      const int location = d->shader->Location(sampler.name);
      if (location < 0) continue;
      const int unit = sampler.unit >= 0 ? sampler.unit : nextUnit++;
      glUniform1i(location, unit);
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
      glBindTexture(GL_TEXTURE_2D, sampler.texture);
    }
    const GLuint vao = MakeVertexArray(d->layout, buffers, indices);
    if (d->indexed) {
      // Three times the same vertex makes a triangle without area.
      const uint32_t three[3] = {0, 0, 0};
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof three, three, GL_STATIC_DRAW);
      glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
    } else {
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vao);
    ++made_;
  }
  // Waits for the draws to be carried out, so the work is not still pending when the thread ends.
  glFinish();
  while (glGetError() != GL_NO_ERROR) ++errors_;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  targets.Release();
  glDeleteBuffers(2, buffers);
  glDeleteBuffers(1, &indices);
  glFinish();
  WorkerGlContexts::Unbind();
}

}  // namespace engine
