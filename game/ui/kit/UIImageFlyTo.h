#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Texture2D;
class Transform;
}  // namespace engine

/// Pictures that burst out of this widget and fly to a target: each emitted image pops out to
/// its own place on a ring around the widget, rests there a moment, flies to the target and goes
/// back to the widget's pool. Images are children of the widget, so they draw with it and go
/// with it; every tween is tagged with its image.
class UIImageFlyTo : public engine::Behaviour {
 public:
  engine::SpritePtr sprite;                 // what Emit(count) sends
  engine::Ref<engine::Transform> target;    // where Emit(count) sends it
  engine::Vector2 imageSize{72.0f, 72.0f};  // canvas units; a picture keeps its shape inside
  float ringRadiusMin = 80.0f;              // canvas units from the widget's centre
  float ringRadiusMax = 100.0f;
  float emitInterval = 0.05f;            // seconds between two images leaving
  float popDuration = 0.3f;              // seconds out to the ring
  float waitDuration = 0.15f;            // seconds resting on the ring
  float flyDuration = 0.5f;              // seconds from the ring to the target
  std::function<void()> onImageArrived;  // once per image reaching the target; not saved

  /// Sends `count` images of `sprite` to `target`; nothing without a target or for count <= 0.
  void Emit(int count);
  /// Sends one image per picture to `to`, each flight lasting `flySeconds`.
  void Emit(const std::vector<engine::SpritePtr>& pictures, engine::Transform* to, float flySeconds);
  /// The same for plain textures (building pictures); null textures are skipped.
  void Emit(const std::vector<std::shared_ptr<engine::Texture2D>>& pictures, engine::Transform* to, float flySeconds);

  /// Images on their way (waiting to leave, popping, resting or flying).
  int flyingCount() const { return flying_; }
  /// Images back in the pool, ready for the next emission.
  int pooledCount() const { return static_cast<int>(pool_.size()); }
  /// Where the `i`-th of `count` images rests, relative to the widget's centre: angles spread
  /// evenly from straight up, radii varying inside the ring.
  engine::Vector2 RingPoint(int i, int count) const;

  template <class V>
  void Visit(V& v) {
    v("sprite", sprite);
    v("target", target);
    v("imageSize", imageSize);
    v("ringRadiusMin", ringRadiusMin);
    v("ringRadiusMax", ringRadiusMax);
    v("emitInterval", emitInterval);
    v("popDuration", popDuration);
    v("waitDuration", waitDuration);
    v("flyDuration", flyDuration);
  }

 private:
  engine::Image* TakeImage();
  void ReturnImage(engine::Image* image);
  void Launch(engine::Image* image, int i, int count, engine::Transform* to, float flySeconds);
  engine::Vector2 CentreOffset() const;
  engine::Vector2 AnchoredPointOf(engine::Transform* to) const;

  std::vector<engine::Ref<engine::Image>> pool_;
  int flying_ = 0;
};
