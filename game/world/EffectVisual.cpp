/*
 * Gives an effect object its mesh and material when it awakes, then plays a scale, fade and flight
 * animation after each enable. Awake records the resting scale, position and line colours, and
 * OnEnable starts again from those records, so a reused object does not inherit the end state of
 * its last run. OnEnable and Update both pass a progress from 0 to 1 to ApplyPulse, which writes
 * the scale and the alpha. The ring, the orb and the materials built here are made once and
 * shared.
 */
#include "game/world/EffectVisual.h"

#include <cmath>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/core/models/AxeModelBuilder.h"

using namespace engine;

ENGINE_COMPONENT(EffectVisual);

namespace {

// A flat ring in the ground plane, 1 m across, 0.12 m wide: shock rings under bursts.
std::shared_ptr<Mesh> RingMesh() {
  static const std::shared_ptr<Mesh> m = [] {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "EffectRing";
    constexpr int kSegments = 20;
    constexpr float kOuter = 0.5f, kInner = 0.38f;
    for (int i = 0; i < kSegments; ++i) {
      // The angle runs from +z towards +x, 18 degrees a segment: i = 0 starts at (0, 0, 1) and i =
      // 5 at (1, 0, 0). Segment 19 ends on a full turn, which closes the ring against segment 0.
      const float a0 = 2.0f * Mathf::PI * static_cast<float>(i) / kSegments;
      const float a1 = 2.0f * Mathf::PI * static_cast<float>(i + 1) / kSegments;
      const Vector3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
      // The vertices stay white because the one mesh serves every ring; Awake sets the colour on
      // the renderer instead.
      MeshBuilder::AddQuad(*mesh, d0 * kInner, d0 * kOuter, d1 * kOuter, d1 * kInner, Vector3::up, Color::white);
    }
    mesh->Apply();
    return mesh;
  }();
  return m;
}

std::shared_ptr<Mesh> OrbMesh() {
  static const std::shared_ptr<Mesh> m = MeshBuilder::Sphere(0.5f, 4, 8);
  return m;
}

const std::shared_ptr<Material>& GlowMaterial() {
  static const std::shared_ptr<Material> m = [] {
    auto mat = Material::CreateUnlit();
    mat->name = "EffectGlow";
    return mat;
  }();
  return m;
}

const std::shared_ptr<Material>& DebrisMaterial() {
  static const std::shared_ptr<Material> m = [] {
    auto mat = Material::CreateLit();
    mat->name = "EffectDebris";
    return mat;
  }();
  return m;
}

// A stubby pistol, barrel along +z, about 0.5 m long so it reads at the crowd's scale.
std::shared_ptr<Mesh> GunMesh(const Color& accent) {
  // The accent colour goes into the mesh itself, so each call builds a new one instead of sharing
  // a static as the ring and orb do.
  auto m = std::make_shared<Mesh>();
  m->name = "EffectGun";
  const Color body(0.28f, 0.30f, 0.34f), dark(0.16f, 0.17f, 0.20f);
  MeshBuilder::Append(*m, *MeshBuilder::Box({0.11f, 0.13f, 0.46f}, body), Matrix4x4::Translate({0, 0.02f, 0.08f}));
  MeshBuilder::Append(*m, *MeshBuilder::Box({0.09f, 0.22f, 0.11f}, dark), Matrix4x4::Translate({0, -0.12f, -0.06f}));
  MeshBuilder::Append(*m, *MeshBuilder::Box({0.12f, 0.05f, 0.2f}, accent), Matrix4x4::Translate({0, 0.105f, 0.02f}));
  m->Apply();
  return m;
}

const std::shared_ptr<Material>& SolidMaterial() {
  static const std::shared_ptr<Material> m = [] {
    auto mat = Material::CreateLit();
    mat->name = "EffectSolid";
    return mat;
  }();
  return m;
}

std::shared_ptr<Mesh> AxeMesh(const Color& c) {
  static AxeModelBuilder builder;
  return builder.Get(c);
}

}  // namespace

void EffectVisual::Awake() {
  // Recorded here and not in OnEnable: a copy switched off in mid-pulse would otherwise hand its
  // half-grown scale on as the new base.
  baseScale_ = transform()->localScale();
  basePosition_ = transform()->localPosition();
  if (auto* line = GetComponent<LineRenderer>()) lineStart_ = line->startColor, lineEnd_ = line->endColor;
  // Handled before the return below, so an effect that has particles but no model still gets its
  // lit material.
  if (litParticles)
    for (ParticleSystem* ps : gameObject()->GetComponents<ParticleSystem>()) ps->material = DebrisMaterial();
  if (model.empty()) return;
  auto* r = GetComponent<MeshRenderer>();
  if (!r) {
    Log::WarningOnce("effect-visual:" + gameObject()->name(),
                     "EffectVisual on " + gameObject()->name() + " has no MeshRenderer");
    return;
  }
  if (model == "Axe") {
    r->mesh = AxeMesh(color);
    r->sharedMaterial = AxeModelBuilder::SharedMaterial();
  } else if (model == "Gun") {
    r->mesh = GunMesh(color);
    r->sharedMaterial = SolidMaterial();
  } else if (model == "Orb" || model == "Ring") {
    r->mesh = model == "Orb" ? OrbMesh() : RingMesh();
    r->sharedMaterial = GlowMaterial();
    // Colour per renderer keeps every glow of every effect in one batch.
    MaterialPropertyBlock block;
    block.SetColor("_Color", color);
    r->SetPropertyBlock(block);
  } else {
    Log::WarningOnce("effect-model:" + model, "EffectVisual: unknown model " + model);
  }
}

void EffectVisual::OnEnable() {
  // Setting this back to zero is what lets Update run again after a finished pulse.
  elapsed_ = 0.0f;
  if (pulseDuration <= 0.0f) return;
  transform()->set_localPosition(basePosition_);
  // Gravity changes velocity_ during the flight, so the configured flyVelocity is copied and stays
  // intact for the next use.
  velocity_ = flyVelocity;
  // A reused streak starts where it was taken, not where it last flew to.
  if (auto* trail = GetComponent<TrailRenderer>()) trail->Clear();
  // Shows the starting scale and full alpha at once, without waiting for the first Update.
  ApplyPulse(0.0f);
}

void EffectVisual::Update() {
  // The test is strict so that the frame crossing the end still runs: with a duration of 0.5 and
  // elapsed_ at 0.49, a step of 0.02 gives 0.51, which clamps to t = 1 and applies the exact final
  // look. The next Update returns here, and the flight stops with the pulse.
  if (pulseDuration <= 0.0f || elapsed_ > pulseDuration) return;
  const float dt = Time::deltaTime;
  elapsed_ += dt;
  if (flyVelocity != Vector3::zero || flyGravity != 0.0f) {
    // The speed changes before the move, so gravity already counts in the first frame: from rest,
    // with flyGravity 10 and dt 0.1, the speed becomes 1 m/s and the object drops 0.1 m.
    velocity_ += Vector3::down * (flyGravity * dt);
    transform()->set_localPosition(transform()->localPosition() + velocity_ * dt);
  }
  ApplyPulse(Mathf::Clamp01(elapsed_ / pulseDuration));
}

void EffectVisual::ApplyPulse(float t) {
  const float grow = 1.0f - (1.0f - t) * (1.0f - t);  // fast out, gentle stop
  // Scales from the recorded base, not the current scale, which would compound frame by frame.
  // From 1 to 3 at t = 0.5, grow is 0.75 and the factor 2.5.
  transform()->set_localScale(baseScale_ * Mathf::Lerp(pulseScaleFrom, pulseScaleTo, grow));
  const float alpha = fadeOut ? 1.0f - t : 1.0f;
  if (auto* r = GetComponent<MeshRenderer>()) {
    MaterialPropertyBlock block;
    // Starting from the renderer's present block keeps the "_Color" stored by Awake next to the
    // new alpha.
    r->GetPropertyBlock(block);
    block.SetFloat("_AlphaScale", alpha);
    r->SetPropertyBlock(block);
  }
  if (auto* line = GetComponent<LineRenderer>()) {
    // Multiplies the recorded alpha, so a line that is half transparent by design keeps its
    // proportion: 0.8 at t = 0.5 becomes 0.4.
    line->startColor = lineStart_.WithAlpha(lineStart_.a * alpha);
    line->endColor = lineEnd_.WithAlpha(lineEnd_.a * alpha);
  }
}
