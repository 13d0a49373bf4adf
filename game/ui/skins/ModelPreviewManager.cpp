/*
 * Keeps a skin model in front of a dedicated camera and hands out that camera's render texture as
 * a sprite. Awake creates the texture and leaves the camera off; ChangeModel switches it on, swaps
 * the model and starts its idle loop, and Hide switches the camera off but leaves the model in
 * place. UpdateNextUnlockModel chooses the skin from the saved reward level.
 */
#include "game/ui/skins/ModelPreviewManager.h"

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "game/core/AgentManager.h"
#include "game/core/AgentModel.h"
#include "game/core/AnimatedMeshAnimator.h"
#include "game/core/ConfigManager.h"
#include "game/flow/GameSave.h"

using namespace engine;

ENGINE_COMPONENT(ModelPreviewManager);

namespace {
void SetLayerRecursively(GameObject* go, int layer) {
  go->layer = layer;
  for (Transform* child : go->transform()->children()) SetLayerRecursively(child->gameObject(), layer);
}
}  // namespace

void ModelPreviewManager::Awake() {
  instance_ = this;
  Camera* camera = _camera.get();
  if (!camera) camera = gameObject()->GetComponentInChildren<Camera>(true);
  _camera = camera;
  if (camera) {
    picture_ = std::make_shared<RenderTexture>(kPicturePixels, kPicturePixels);
    picture_->name = "preview/next";
    camera->targetTexture = picture_.get();
    camera->cullingMask = LayerMask::GetMask({"Preview"});
    // Nothing until a model is shown: the camera costs a pass each frame it is on.
    camera->gameObject()->SetActive(false);
  }
}

void ModelPreviewManager::OnDestroy() {
  if (Camera* camera = _camera.get()) camera->targetTexture = nullptr;
  // A newer preview's Awake may already have taken over the instance, so it is cleared just when
  // it still points here.
  if (instance_.get() == this) instance_ = nullptr;
}

const GameTemplateData& ModelPreviewManager::Templates() {
  // An empty model list means the templates were not fetched yet. With a registry, its own data
  // receives the skin models first and is then copied here; without one, the config is loaded
  // instead.
  if (gameTemplateData.teamBatchedModel.empty()) {
    if (AgentManager* registry = AgentManager::Instance()) {
      AgentModel::ProvideSkinModels(registry->gameTemplateData);
      gameTemplateData = registry->gameTemplateData;
    } else {
      gameTemplateData = GameTemplateData::Load("config/GameTemplateData");
      AgentModel::ProvideSkinModels(gameTemplateData);
    }
  }
  return gameTemplateData;
}

void ModelPreviewManager::UpdateNextUnlockModel() {
  const int skin = ConfigManager::GetSkin(GameSave::Data().skinRewardLevel);
  if (skin != -1) ChangeModel(skin);
}

void ModelPreviewManager::ChangeModel(int skin) {
  if (Camera* camera = _camera.get()) camera->gameObject()->SetActive(true);
  Transform* parent = root.get();
  if (!parent) parent = transform();
  for (Transform* child : parent->children()) {
    // The camera may sit below the same parent as the model and must survive the swap.
    if (_camera.get() && child == _camera->transform()) continue;
    // A destroyed object can still be listed as a child for a while, which is why model() tests
    // isDestroying; deactivating it first keeps the old model out of the new picture.
    child->gameObject()->SetActive(false);
    Object::Destroy(child->gameObject());
  }
  shownSkin_ = skin;
  const GameObject* modelTemplate = Templates().GetModelTemplate(skin);
  if (!modelTemplate) {
    Log::WarningOnce("preview-no-models", "ModelPreviewManager: no skin models to preview");
    return;
  }
  GameObject* clone = InstantiateObject(modelTemplate, parent);
  Transform* t = clone->transform();
  t->set_localPosition(Vector3::zero);
  t->set_localRotation(Quaternion::identity);
  t->set_localScale(Vector3::one);
  // The camera's mask draws just this layer, so a child mesh left on another layer would be
  // missing from the picture.
  SetLayerRecursively(clone, LayerMask::NameToLayer("Preview"));
  clone->SetActive(true);
  if (auto* animator = clone->GetComponentInChildren<AnimatedMeshAnimator>()) animator->Play("idle", 0.0f);
}

void ModelPreviewManager::Hide() {
  if (Camera* camera = _camera.get()) camera->gameObject()->SetActive(false);
}

GameObject* ModelPreviewManager::model() const {
  Transform* parent = root.get() ? root.get() : transform();
  for (Transform* child : parent->children())
    if (!(_camera.get() && child == _camera->transform()) && !child->gameObject()->isDestroying())
      return child->gameObject();
  return nullptr;
}

SpritePtr ModelPreviewManager::sprite() {
  // Built on the first call and reused. It stays null when Awake found no camera, as no picture
  // exists then.
  if (!sprite_ && picture_) sprite_ = Sprites::WholeTexture(Texture2D::FromRenderTexture(picture_), picture_->name);
  return sprite_;
}
