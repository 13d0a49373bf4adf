#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

class Shader;

/// One vertex attribute as a draw sets it up (glVertexAttribPointer), from buffer 0 or 1.
struct WarmAttribute {
  int index = 0, size = 4;
  unsigned type = 0;  // GL_FLOAT, GL_UNSIGNED_BYTE, ...
  bool normalized = false;
  int buffer = 0, stride = 0, offset = 0, divisor = 0;
};

/// A texture a draw's sampler reads, and the unit it is bound to: `unit` as given, or with -1 the
/// next free one from 1 in order, counting only samplers the program has (as material textures get theirs).
struct WarmSampler {
  std::string name;
  unsigned texture = 0;  // GL texture (0 for none)
  int unit = -1;
};

/// A draw to prepare: the program and every piece of state the driver builds its code for
/// (target, blending, depth, the textures each sampler reads, the vertex layout). Nothing is drawn.
struct WarmDraw {
  enum class Target { Scene, Shadow, Screen };
  enum class Blend { Off, Alpha, Premultiplied };
  std::shared_ptr<Shader> shader;  // compiled by the worker if it is not yet
  Target target = Target::Scene;
  Blend blend = Blend::Off;
  bool depthTest = true, depthWrite = true, cull = false, polygonOffset = false;
  std::vector<WarmSampler> samplers;
  std::vector<WarmAttribute> layout;
  bool indexed = true;
  /// Draws that build the same code: same program, target, state and textures.
  bool SameAs(const WarmDraw& o) const;
};

/// The framebuffers the draws go to, as the renderer has them this frame.
struct WarmTargets {
  bool sceneBuffer = false;  // the 3D view has a buffer of its own (else it draws to the screen)
  bool sceneColorTexture = false;
  int sceneSamples = 0;
  bool shadowMap = false;
};

/// Has the driver build the code of draws before the game makes them, on worker threads with GL
/// contexts sharing the main one's objects (one thread per program, so programs build side by
/// side). A software rasteriser builds a program's code at the first draw with each state, on
/// the drawing thread: a first frame spends most of its time there on a machine without the
/// driver's shader cache. Each worker draws its programs' states with empty triangles into
/// framebuffers of the same formats, which leaves the code for the main context to find.
class ProgramWarmup {
 public:
  ProgramWarmup() = default;
  ~ProgramWarmup();  // abandons what is left and waits for the workers
  ProgramWarmup(const ProgramWarmup&) = delete;
  ProgramWarmup& operator=(const ProgramWarmup&) = delete;

  /// Starts the draws on up to `maxThreads` more workers, beside any still running; needs the
  /// main context current (it makes the worker contexts it lacks). With `poolSize`, a worker
  /// makes worker contexts up to that many, for these draws and later starts. False when nothing
  /// was started.
  bool Start(std::vector<WarmDraw> draws, const WarmTargets& targets, int maxThreads, int poolSize = 0);
  /// Blocks until every worker is done. Call before the main context draws, or deletes anything
  /// the draws use: a program must not be drawn with in two contexts at once.
  void Wait();
  /// Workers stop after the draw they are making, then Wait returns sooner.
  void Abandon() { abandon_ = true; }
  bool running() const { return !threads_.empty(); }
  /// Draws made and GL errors met by the workers since the last Wait returned (read after Wait).
  int drawsMade() const { return lastMade_; }
  int glErrors() const { return lastErrors_; }

 private:
  void RunGroup(int context, const std::vector<const WarmDraw*>& draws, const WarmTargets& targets, void* fence);

  std::vector<std::thread> threads_;
  std::deque<std::vector<WarmDraw>> draws_;  // each Start's, in place while its workers read them
  std::deque<WarmTargets> targets_;
  std::vector<void*> fences_;  // GLsync: the main context's uploads are in before workers bind them
  int contextsInUse_ = 0;
  std::atomic<bool> abandon_{false};
  std::atomic<int> made_{0}, errors_{0};
  int lastMade_ = 0, lastErrors_ = 0;
};

}  // namespace engine
