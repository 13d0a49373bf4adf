/*
 * Gives a graphic its RectTransform, adding one when it is missing, and builds its named material
 * lazily from the material name and float values.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() { rectTransform(); }

RectTransform* Graphic::rectTransform() const {
  auto* rt = GetComponent<RectTransform>();
  if (!rt && gameObject()) rt = gameObject()->AddComponent<RectTransform>();
  return rt;
}

Material* Graphic::material() {
  // Rebuilds only when the name changes, so a material given to set_material stays until then, and
  // later edits to materialFloats do not reach a material already made. An unknown name is
  // remembered as null too.
  if (materialName != madeFrom_) {
    madeFrom_ = materialName;
    material_ = materialName.empty() || materialName == "UI/Default" ? nullptr : UiMaterials::Create(materialName);
    if (material_)
      for (auto& [k, v] : materialFloats) material_->SetFloat(k, v);
  }
  return material_.get();
}

namespace UiMaterials {
std::shared_ptr<Material> Create(const std::string& name) {
  if (name == "UI/CircleMask") {
    auto m = std::make_shared<Material>(Shader::Find("ui_circle_mask"));
    m->name = name;
    m->blended = true;
    m->SetFloat("_CenterX", 0.5f);
    m->SetFloat("_CenterY", 0.5f);
    m->SetFloat("_Width", 0.5f);
    m->SetFloat("_Height", 0.5f);
    m->SetFloat("_LengthRate", 1.0f);
    m->SetFloat("_LengthRateTransition", 0.04f);
    m->SetFloat("_Invert", 0.0f);
    return m;
  }
  Log::WarningOnce("ui-material:" + name, "unknown UI material: " + name + " (drawn with the default one)");
  return nullptr;
}
}  // namespace UiMaterials

}  // namespace engine
