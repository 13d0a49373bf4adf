#pragma once

namespace engine {

/// True when a GL context is current on this thread; GPU work is skipped without one.
bool HasGlContext();
/// True when the current context is OpenGL ES (shaders get the ES version line).
bool IsGlEs();

/// GL contexts that share objects (programs, textures, buffers) with the main one, for worker
/// threads. They live as long as the main context: what a driver builds for a program while one
/// of them is current stays valid for the main context only while they exist.
class WorkerGlContexts {
 public:
  /// Makes sure `count` exist for the context current on this thread (the main one; made here,
  /// on this thread), and returns how many there are: fewer when the driver refuses more.
  static int Ensure(int count);
  /// Main thread, before starting a worker that will call GrowFromCurrent(count): until it has,
  /// Bind waits for contexts that are not made yet instead of failing, and Ensure up to `count`
  /// leaves the making to it.
  static void ExpectGrowth(int count);
  /// On a worker thread with one of them current: makes more, up to `count` in all, sharing with
  /// it, so the main thread does not spend its time making them. It is current again after.
  static void GrowFromCurrent(int count);
  /// On a worker thread: makes worker context `index` current, with the main window as its
  /// drawable, so its default framebuffer has the window's format (waiting for it while a growth
  /// is under way). False when it cannot.
  static bool Bind(int index);
  /// On a worker thread that is done with GL (whether Bind succeeded or not): leaves the context
  /// Bind made current and frees what SDL keeps for the thread.
  static void Unbind();
  /// Deletes them all (main thread, before the main context goes; no worker may be using one).
  static void DestroyAll();
};

}  // namespace engine
