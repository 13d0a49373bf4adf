#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Sprite.h"
#include "game/core/GameTemplateData.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

/// The 3D preview of the next skin to earn: its own camera, hidden until a model is shown, draws
/// only the layer "Preview" into a picture the skin windows show as a sprite. The model stands
/// below `root`, far from the city, playing its idle loop.
class ModelPreviewManager : public engine::Behaviour {
 public:
  static constexpr int kPicturePixels = 512;  // square

  /// The preview of the loaded scene (null once that scene is gone).
  static ModelPreviewManager* Instance() { return instance_.get(); }

  GameTemplateData gameTemplateData;  // the skin models; the match's own when it has them
  engine::Ref<engine::Camera> _camera;
  engine::Ref<engine::Transform> root;

  /// Shows the skin of the next level to earn; nothing once every skin is owned.
  void UpdateNextUnlockModel();
  /// Shows skin id `skin` below `root` on the preview layer, playing "idle".
  void ChangeModel(int skin);
  /// Switches the preview camera off until the next model change (its pass costs every frame).
  void Hide();
  /// The live picture of the preview camera (a sprite of its render texture).
  engine::SpritePtr sprite();
  /// The model shown now, or null.
  engine::GameObject* model() const;
  /// The skin id shown now, -1 before any.
  int shownSkin() const { return shownSkin_; }

  void Awake() override;
  void OnDestroy() override;

  template <class V>
  void Visit(V& v) {
    v("_camera", _camera);
    v("root", root);
  }

 private:
  const GameTemplateData& Templates();

  static inline engine::Ref<ModelPreviewManager> instance_;
  std::shared_ptr<engine::RenderTexture> picture_;
  engine::SpritePtr sprite_;
  int shownSkin_ = -1;
};
