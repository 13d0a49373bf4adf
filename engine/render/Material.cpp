/*
 * Builds materials from a shader plus starting property values. The lit variants all start from
 * CreateLit and change only what sets them apart.
 */
#include "engine/render/Material.h"

namespace engine {

// A null shader is replaced by the fallback, and _Color is set at once so that color() has a value
// to read.
Material::Material(std::shared_ptr<Shader> s) : shader(s ? std::move(s) : Shader::Fallback()) {
  SetColor("_Color", Color::white);
}

std::shared_ptr<Material> Material::CreateLit(const Color& color) {
  auto m = std::make_shared<Material>(Shader::Find("lit"));
  m->name = "Lit";
  m->set_color(color);
  return m;
}

std::shared_ptr<Material> Material::CreateFade(const Color& color) {
  auto m = CreateLit(color);
  m->name = "Fade";
  // With no explicit queue set, this also moves the material from queue 2000 to 3000.
  m->blended = true;
  m->SetFloat("_AlphaScale", 1.0f);
  return m;
}

std::shared_ptr<Material> Material::CreateGrayscale(const Color& color, float gray) {
  auto m = CreateLit(color);
  m->name = "Grayscale";
  m->SetFloat("_GrayScaler", gray);
  return m;
}

std::shared_ptr<Material> Material::CreateUnlit(const Color& color) {
  auto m = std::make_shared<Material>(Shader::Find("unlit"));
  m->name = "Unlit";
  m->set_color(color);
  m->blended = true;
  m->doubleSided = true;
  // Explicit, or it would keep the value the previous unlit batch gave the program.
  m->SetFloat("_SoftParticleDistance", 0.0f);
  return m;
}

}  // namespace engine
