#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class Camera;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;

/// Enabled components of one kind. An unordered list removes by moving its last item into the
/// gap (each item keeps its slot, so both are O(1)); an ordered one keeps the order in which
/// items were enabled ("the first camera" must not change when another one goes away).
template <class T>
class ComponentList {
 public:
  explicit ComponentList(bool ordered) : ordered_(ordered) {}
  const std::vector<T*>& items() const { return items_; }

  void Add(T* item, int& slot) {
    slot = static_cast<int>(items_.size());
    items_.push_back(item);
    slots_.push_back(&slot);
  }
  void Remove(int& slot) {
    const size_t at = static_cast<size_t>(slot);
    if (ordered_) {
      items_.erase(items_.begin() + at);
      slots_.erase(slots_.begin() + at);
      for (size_t i = at; i < slots_.size(); ++i) *slots_[i] = static_cast<int>(i);
    } else {
      items_[at] = items_.back();
      slots_[at] = slots_.back();
      *slots_[at] = static_cast<int>(at);
      items_.pop_back();
      slots_.pop_back();
    }
    slot = -1;
  }

 private:
  std::vector<T*> items_;
  std::vector<int*> slots_;  // where each item keeps its index
  bool ordered_;
};

/// Every enabled camera, light and drawable of one engine, as an engine module: it is made the
/// first time a component enables and goes with its engine, so nothing carries over from one
/// engine (a test, a match in another process) to the next. The renderer and the on-screen test
/// read these lists; components join on enable and leave on disable or destruction.
class RenderWorld {
 public:
  /// The running engine's render world, made on first use; null when no engine runs.
  static RenderWorld* Current();

  ComponentList<Camera> cameras{true};  // in the order they were enabled
  ComponentList<Light> lights{true};    // likewise; the first is the sun
  ComponentList<MeshRenderer> meshRenderers{false};
  ComponentList<ParticleSystem> particleSystems{false};
  ComponentList<LineRenderer> lineRenderers{false};
  ComponentList<TrailRenderer> trailRenderers{false};

  /// A component's place in one of the lists: the world it joined (null when it is in none) and its slot.
  struct Membership {
    RenderWorld* world = nullptr;
    int slot = -1;
  };
  /// Puts `item` into the current world's `list` (nothing when it is already in one).
  template <class T>
  static void Join(T* item, ComponentList<T> RenderWorld::*list, Membership& m) {
    if (m.world) return;
    m.world = Current();
    if (m.world) (m.world->*list).Add(item, m.slot);
  }
  /// Takes it out of the list it joined (nothing when it is in none).
  template <class T>
  static void Leave(ComponentList<T> RenderWorld::*list, Membership& m) {
    if (!m.world) return;
    (m.world->*list).Remove(m.slot);
    m.world = nullptr;
  }
  /// The items of the current world's `list`, or an empty list without an engine.
  template <class T>
  static const std::vector<T*>& All(ComponentList<T> RenderWorld::*list) {
    static const std::vector<T*> none;
    RenderWorld* w = Current();
    return w ? (w->*list).items() : none;
  }
};

}  // namespace engine
