#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

/// The render assets an effect template cannot name in its file, made when a copy comes alive
/// (the mesh of its MeshRenderer, a lit material for solid debris particles), and a short
/// grow-and-fade for rings, glows and tracer lines each time the effect is taken into use.
class EffectVisual : public engine::Behaviour {
 public:
  std::string model;                                    // "Axe", "Gun", "Orb", "Ring" or empty: the MeshRenderer's mesh
  engine::Color color = engine::Color::white;           // the model's colour (the axe's team colour)
  bool litParticles = false;                            // particle systems on this object draw shaded (debris chunks)
  float pulseDuration = 0.0f;                           // seconds; 0: no grow-and-fade
  float pulseScaleFrom = 1.0f;                          // times the object's own scale at the start of the pulse
  float pulseScaleTo = 1.0f;                            // ... and at its end
  bool fadeOut = true;                                  // alpha falls to zero over the pulse
  engine::Vector3 flyVelocity = engine::Vector3::zero;  // m/s in the parent's space, during the pulse
  float flyGravity = 0.0f;                              // m/s² pulling the flight down

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  template <class V>
  void Visit(V& v) {
    v("model", model);
    v("color", color);
    v("litParticles", litParticles);
    v("pulseDuration", pulseDuration);
    v("pulseScaleFrom", pulseScaleFrom);
    v("pulseScaleTo", pulseScaleTo);
    v("fadeOut", fadeOut);
    v("flyVelocity", flyVelocity);
    v("flyGravity", flyGravity);
  }

 private:
  void ApplyPulse(float t);
  engine::Vector3 baseScale_ = engine::Vector3::one;
  engine::Vector3 basePosition_ = engine::Vector3::zero;
  engine::Vector3 velocity_ = engine::Vector3::zero;
  engine::Color lineStart_ = engine::Color::white, lineEnd_ = engine::Color::white;
  float elapsed_ = 0.0f;
};
