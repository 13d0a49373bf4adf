#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Camera;
class CameraDepthTexture;
class Engine;
class Light;
class Material;
class RenderTexture;
class Shader;

/// The forward renderer: every enabled camera in depth order draws its opaque batches, then its
/// blended ones back to front, lit by the main Light, hemispheric ambient and fog
/// (RenderSettings), with the light's shadow map for renderers that cast shadows.
class Renderer {
 public:
  /// Installs the renderer on FrameStep::DrawScene (and Visibility). Returns null, with
  /// one log line, when no GL context is current: headless runs draw nothing.
  static Renderer* Install(Engine& engine);
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;

  /// Draws every camera now (the installed step calls it once a frame).
  void Render();
  /// Draws one camera into its target.
  void RenderCamera(Camera& camera);

  /// Reads the screen (the default framebuffer at Screen size) back as RGBA, bottom row first.
  std::vector<uint8_t> Capture(int& width, int& height);
  /// Writes the screen as a PNG; false (and a log line) when it cannot.
  bool CaptureToFile(const std::string& path);
  /// Writes a render texture as a PNG.
  static bool CaptureToFile(RenderTexture& texture, const std::string& path);
  /// Captures the first complete frame at or after `atTime` seconds of game time to `path`.
  /// The capture runs as a step added now, after every step installed before it (UI included).
  void RequestCapture(const std::string& path, double atTime);
  /// True once the requested capture was written (or failed and was logged).
  bool captureDone() const { return captureDone_; }
  bool captureSucceeded() const { return captureOk_; }

  /// Last frame's counters.
  const RenderStats& stats() const { return stats_; }

  /// The depth a camera asking for it (DepthTextureMode::Depth) had after its opaque draws in
  /// its last frame, or null. Blended shaders read it as `_CameraDepthTexture` (see depth.glsl).
  const CameraDepthTexture* depthTexture(const Camera& camera) const;

 private:
  struct Globals;
  void BuildLists(Camera& camera);
  bool RenderShadowMap(Camera& camera, const Light& light, Matrix4x4& lightViewProj);
  void DrawBatches(const DrawList& list, size_t first, size_t end, unsigned instanceBuffer, const Globals& g,
                   bool shadowPass);
  void CaptureDepth(Camera& camera, unsigned framebuffer, const int viewport[4], size_t opaqueBatches, Globals& g);
  void ForgetDepthTexturesOfOtherCameras(const std::vector<Camera*>& cameras);
  void Upload(unsigned buffer, const DrawList& list);
  std::shared_ptr<Shader> ShadowShaderFor(const Shader& shader);
  void ProcessCapture();

  Engine* engine_ = nullptr;
  DrawList main_, shadow_;
  std::vector<InstanceData> scratch_;
  RenderStats stats_, frame_;
  unsigned mainBuffer_ = 0, shadowBuffer_ = 0;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 2048;
  std::map<const Shader*, std::shared_ptr<Shader>> shadowShaders_;
  std::shared_ptr<Shader> depthShader_;
  std::map<int, std::unique_ptr<CameraDepthTexture>> depthTextures_;  // by camera instance id
  std::string capturePath_;
  double captureAt_ = 0.0;
  bool capturePending_ = false, captureStepAdded_ = false, captureDone_ = false, captureOk_ = false;
};

}  // namespace engine
