#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ServiceRegistry.h"

namespace engine {

class Object;
class GameObject;
class Component;
class Transform;

/// The frame, in the order Engine::Tick runs it. A module adds its work to a named step; steps run
/// in this order whatever order the modules were installed in, and work added to one step runs in
/// the order it was added.
///
///   AudioMix, UiEvents         input: the mixer's clock, then pointer and key events
///   Start                      of components enabled since the last frame
///   fixed steps, each:         FixedUpdate hooks, then PhysicsStep (step the world, dispatch contacts)
///   Update hooks, routines, then Tweens
///   Navigation                 crowd and agents, after everything that set a destination
///   LateUpdate hooks; routines waiting for the end of the frame; destroys; scene loads
///   Visibility                 which renderers the main camera sees (game rules read it next frame)
///   DrawScene, DrawUi, DrawDevTools, Capture   each over the last; a capture sees the finished frame
enum class FrameStep {
  AudioMix,
  UiEvents,
  PhysicsStep,
  Tweens,
  Navigation,
  Visibility,
  DrawScene,
  DrawUi,
  DrawDevTools,
  Capture,
  Count
};

/// The running engine: owns every game object, calls the hooks in their documented order and
/// runs the frame. One exists at a time; tests make their own.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;

  static Engine* Get() { return instance_; }

  /// Runs one frame of `dt` seconds (real time; headless runs pass the fixed frame time).
  void Tick(float dt);

  /// Adds work to a step of the frame (see FrameStep for the order).
  void AddStep(FrameStep step, std::function<void()> work);
  /// Called with every object just before it is freed (tweens kill their tags, caches forget it).
  void AddDestroyListener(std::function<void(Object*)> listener);

  RoutineScheduler& routines() { return routines_; }
  /// The game's screens and services, for as long as this engine runs.
  ServiceRegistry& services() { return services_; }
  /// The active scene and the load listeners (SceneManager's, for this engine's lifetime).
  SceneManagerState& sceneState() { return sceneState_; }

  /// Attaches a subsystem (physics world, navigation, renderer...) for the engine's lifetime.
  /// Modules are freed after every object, in reverse order of attachment.
  template <class T>
  T* AddModule(std::unique_ptr<T> module) {
    T* raw = module.get();
    modules_.push_back({typeid(T), std::shared_ptr<void>(std::move(module))});
    return raw;
  }
  /// The attached module of type T, or null.
  template <class T>
  T* GetModule() const {
    for (auto& m : modules_)
      if (m.type == typeid(T)) return static_cast<T*>(m.ptr.get());
    return nullptr;
  }

  /// Current live scene handle (new objects go there) and the handle of the kept objects.
  int activeSceneHandle() const { return activeScene_; }
  static constexpr int kTemplateScene = 0;           // loaded templates: copied, never live
  static constexpr int kDontDestroyOnLoadScene = 1;  // kept across scene loads
  static constexpr int kFirstLiveScene = 2;          // each load makes the next handle
  /// Starts a new empty live scene: every object not kept is destroyed now.
  int ResetScene();

  /// Sets the game clock (Time::time, Time::fixedTime) back to zero, as a new engine starts, moving
  /// delayed destroys and game-time waits with it; real time and the frame count go on. Repeated
  /// matches use it so that each one runs on the clock a new process would have.
  void RestartGameClock();

  /// Root transforms of a scene, in hierarchy order.
  std::vector<Transform*> Roots(int sceneHandle) const;
  /// Every game object currently owned (templates included).
  size_t objectCount() const { return objects_.size(); }
  /// Number of components that get Update calls.
  size_t updateCount() const;

  /// Queue a function for the end of the frame, after destroys (scene loads use it).
  void AtEndOfFrame(std::function<void()> fn);
  /// True when the engine should stop (a quit command).
  bool quitRequested = false;
  /// Off: the frame's drawing steps (DrawScene, DrawUi, DrawDevTools) are skipped; visibility and
  /// captures still run. A headless capture far into a match draws only the frames before it.
  bool drawFrames = true;

 private:
  // How objects, components and transforms report to their engine: reached only through
  // EngineInternal (engine/core/EngineInternal.h), the engine-internal side of this class.
  friend class EngineInternal;
  GameObject* NewGameObject(const std::string& name, int sceneHandle);
  void Adopt(GameObject* go);  // takes ownership of a game object made by NewGameObject
  void OnComponentAdded(Component* c);
  void RefreshActivation(GameObject* go);  // after activeSelf or the parent changed
  void RefreshComponent(Component* c);     // after a behaviour's enabled flag changed
  void ScheduleDestroy(Object* obj, float delay);
  void DestroyNow(Object* obj);
  void SetRootIndex(Transform* t, int index);
  void AddRoot(Transform* t);
  void RemoveRoot(Transform* t);
  void MoveToScene(GameObject* go, int sceneHandle);
  void ActivateNew(GameObject* root);

  struct HookList {
    std::vector<Component*> items;
    size_t holes = 0;
    void Add(Component* c, int& slot);
    void Remove(int& slot);
    void Compact(int hookIndex);
  };
  void Enable(Component* c);
  void Disable(Component* c);
  void RunStarts();
  void ForgetPendingStart(Component* c);
  void RunList(HookListIndex list);
  void FixedSteps();
  void ProcessDestroys();
  void DestroyHierarchy(GameObject* go);
  void FreeGameObject(GameObject* go);
  void RunStep(FrameStep s);

  struct ModuleEntry {
    std::type_index type;
    std::shared_ptr<void> ptr;
  };
  static inline Engine* instance_ = nullptr;
  std::vector<ModuleEntry> modules_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::vector<Transform*>> roots_;  // by scene handle
  HookList lists_[kHookListCount];
  std::vector<Component*> pendingStart_;
  std::vector<std::function<void()>> steps_[static_cast<size_t>(FrameStep::Count)];
  std::vector<std::function<void(Object*)>> destroyListeners_;
  struct PendingDestroy {
    uint32_t slot, generation;
    double due;
  };
  std::vector<PendingDestroy> destroys_;
  std::vector<std::function<void()>> endOfFrame_;
  RoutineScheduler routines_;
  ServiceRegistry services_;
  SceneManagerState sceneState_;
  int activeScene_ = kFirstLiveScene;
  int iterating_ = 0;
  bool destroying_ = false;
};

}  // namespace engine

namespace engine {
/// The running engine's entry for T, or null when there is none (or no engine runs).
template <class T>
T* FindService() {
  Engine* e = Engine::Get();
  return e ? e->services().Find<T>() : nullptr;
}
}  // namespace engine
