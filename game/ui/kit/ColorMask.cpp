/*
 * Gives an Image its own material and drives a colour fill through shader values. Awake builds the
 * material and loads it with the layout's fields; from then on the material holds the state, and
 * the setters do not write back to the fields. OnDestroy takes the material off the image.
 */
#include "game/ui/kit/ColorMask.h"

#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/Image.h"

using namespace engine;

ENGINE_COMPONENT(ColorMask);

namespace {
// The UI names its shaders "UI/Name"; this one's files are shaders/ui_color_mask.{vert,frag}.
constexpr const char* kShaderFile = "ui_color_mask";
}  // namespace

void ColorMask::Awake() {
  Image* image = GetComponent<Image>();
  std::shared_ptr<Shader> shader = Shader::Find(kShaderFile);
  if (!image || !shader || shader->failed()) {
    Log::WarningOnce("color-mask:" + gameObject()->name(),
                     "ColorMask: " + std::string(image ? "no shader UI/ColorMask" : "no Image") + " on " +
                         gameObject()->name() + "; switched off");
    set_enabled(false);
    return;
  }
  // Each component makes its own material, so a fill changed here does not alter another image.
  material_ = std::make_shared<Material>(shader);
  material_->name = kShaderName;
  material_->blended = true;
  // The setters drop their values while there is no material, so these calls must follow its
  // creation.
  set_color(fillColor);
  set_progress(fillProgress);
  set_vertical(fillVertical);
  set_reverse(fillReverse);
  set_bgFill(fillBackground);
  image->set_material(material_);
}

void ColorMask::OnDestroy() {
  if (!material_) return;
  // The image is cleared only if it still uses this material; one assigned by other code since
  // then stays.
  if (Image* image = GetComponent<Image>(); image && image->material() == material_.get()) image->set_material(nullptr);
  material_.reset();
}

// Before Awake, or after it has switched the component off, the fallback is returned.
float ColorMask::Get(const char* name, float fallback) const {
  return material_ ? material_->GetFloat(name, fallback) : fallback;
}

void ColorMask::Set(const char* name, float value) {
  if (material_) material_->SetFloat(name, value);
}

Color ColorMask::color() const { return material_ ? material_->GetColor("_FillColor", Color::white) : Color::white; }
void ColorMask::set_color(const Color& c) {
  if (material_) material_->SetColor("_FillColor", c);
}
float ColorMask::progress() const { return Get("_Progress", 1.0f); }
void ColorMask::set_progress(float p) { Set("_Progress", p); }
// Flags are stored as floats, 1 for on and 0 for off.
bool ColorMask::vertical() const { return Get("_Vertical", 0.0f) >= 1.0f; }
void ColorMask::set_vertical(bool on) { Set("_Vertical", on ? 1.0f : 0.0f); }
bool ColorMask::reverse() const { return Get("_Reverse", 0.0f) >= 1.0f; }
void ColorMask::set_reverse(bool on) { Set("_Reverse", on ? 1.0f : 0.0f); }
bool ColorMask::bgFill() const { return Get("_BGFill", 0.0f) >= 1.0f; }
void ColorMask::set_bgFill(bool on) { Set("_BGFill", on ? 1.0f : 0.0f); }
