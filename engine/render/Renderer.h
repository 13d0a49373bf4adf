#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/DrawList.h"
#include "engine/render/ProgramWarmup.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderStats.h"
#include "engine/render/SceneBuffer.h"

namespace engine {

class Camera;
class CameraDepthTexture;
class Engine;
class Light;
class Material;
class RenderTexture;
class Texture2D;
class Shader;

/// The forward renderer: every enabled camera in depth order draws its opaque batches, then its
/// blended ones back to front, lit by the main Light, hemispheric ambient and fog
/// (RenderSettings), with the light's shadow map for renderers that cast shadows.
class Renderer {
 public:
  /// Installs the renderer on FrameStep::DrawScene (and Visibility), at the quality the
  /// saved setting (kQualityPrefKey) asks for, and the `quality` console command. Returns null,
  /// with one log line, when no GL context is current: headless runs draw nothing.
  static Renderer* Install(Engine& engine);
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;

  /// When true, a software rasteriser's first frame has the driver build its programs' code on
  /// worker threads, side by side, before drawing (see ProgramWarmup). Set before the first frame.
  static bool warmUpOnWorkers;
  /// True when the driver keeps the programs it builds in a cache on disk, the only way a
  /// software rasteriser's builds on one context reach another: the warm-up needs it.
  static bool DriverShaderCacheOnDisk();
  /// With warmUpOnWorkers, starts building what the scene just loaded will draw, while the first
  /// frame's logic runs; the first frame adds what it finds new and waits before drawing.
  void PrepareFirstFrame();
  /// Adds draws of the first frame that others make (the UI) to that warm-up; called at the
  /// start of the first frame, after the frame's logic, so it sees what will be drawn.
  void AddWarmupSource(std::function<void(std::vector<WarmDraw>&)> describe);
  /// What the last warm-up did (draws made, GL errors on the workers), for tests and the log.
  const ProgramWarmup& warmup() const { return warmup_; }

  /// Draws every camera now (the installed step calls it once a frame).
  void Render();
  /// On a software rasteriser, takes over showing frames and returns true: the loop calls
  /// EndFrame() instead of swapping, and `present` (the swap) runs for the finished frame just
  /// before the next one is drawn. The rasteriser's threads then draw frame N while the main
  /// thread runs the logic of frame N+1, instead of one waiting for the other. A hardware
  /// driver already works apart from the CPU: there it returns false and changes nothing.
  bool PresentLate(std::function<void()> present);
  /// Hands the frame's draws to the driver to be drawn now; shown by the next Render().
  void EndFrame();
  /// Draws one camera into its target.
  void RenderCamera(Camera& camera);
  /// Draws one camera into a fresh width x height picture and reads it back as a texture (RGBA,
  /// bottom row first); null when the target cannot be made. The camera's own target is left unset.
  std::shared_ptr<Texture2D> RenderCameraToTexture(Camera& camera, int width, int height, const std::string& name);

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

  /// Draws from the next frame on at this quality.
  void SetQuality(const RenderQuality& quality);
  const RenderQuality& quality() const { return quality_; }
  /// How a 3D view drawn smaller than the screen is stretched over it: drawn with our own
  /// program (the default: a driver may build its blit anew in every process, where our program's
  /// build is kept in its shader cache), or the driver's linear blit (kept for comparison, and
  /// used whenever the program cannot be built).
  enum class StretchMode { Draw, Blit };
  void SetStretchMode(StretchMode mode);
  /// The driver's name for the renderer (GL_RENDERER).
  const std::string& driverName() const { return driver_; }

  /// The depth a camera asking for it (DepthTextureMode::Depth) had after its opaque draws in
  /// its last frame, or null. Blended shaders read it as `_CameraDepthTexture` (see depth.glsl).
  const CameraDepthTexture* depthTexture(const Camera& camera) const;

 private:
  struct Globals;
  /// What the camera draws this frame; `viewportHeight` (pixels) sizes figures for the far detail.
  void BuildLists(Camera& camera, float viewportHeight);
  bool RenderShadowMap(Camera& camera, const Light& light, Matrix4x4& lightViewProj);
  struct RasterState {
    int blend = -1, cull = -1;  // -1: not set yet in this pass
  };
  void DrawBatches(const DrawList& list, size_t first, size_t end, unsigned instanceBuffer, const Globals& g,
                   bool shadowPass);
  void SetPassGlobals(Shader& active, const Globals& g, bool shadowPass);
  void SetMaterialValues(Shader& active, const Material& mat);
  void SetRasterState(const Material& mat, RasterState& state);
  void CaptureDepth(Camera& camera, unsigned framebuffer, const int viewport[4], size_t opaqueBatches, Globals& g);
  void ForgetDepthTexturesOfOtherCameras(const std::vector<Camera*>& cameras);
  void Upload(unsigned buffer, const DrawList& list);
  std::shared_ptr<Shader> ShadowShaderFor(const Shader& shader);
  void ProcessCapture();
  std::string QualityCommand(const std::string& level);
  unsigned BeginSceneBuffer();
  void ResolveSceneBuffer();
  bool DrawStretchedScene();
  void ReleaseSceneBuffer();
  void ReleaseShadowMap();
  bool EnsureShadowMap();
  bool WarmupWanted() const;
  void WarmUpFirstFrame(const std::vector<Camera*>& cameras);
  void StartWarmup(std::vector<WarmDraw> draws, int poolSize = 0);
  std::vector<WarmDraw> DescribeScene(const std::vector<Camera*>& cameras);
  void DescribeBatches(const DrawList& list, WarmDraw::Target target, bool shadowOn, std::vector<WarmDraw>& out);
  void DescribeMaterial(const Material& mat, WarmDraw::Target target, bool shadowOn, std::vector<WarmDraw>& out);

  Engine* engine_ = nullptr;
  DrawList main_, shadow_;
  std::vector<InstanceData> scratch_;
  std::vector<unsigned> primed_;  // programs that got this pass's globals (a handful)
  RenderStats stats_, frame_;
  unsigned mainBuffer_ = 0, shadowBuffer_ = 0;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 2048;
  RenderQuality quality_;
  std::string driver_;
  // The 3D view is multisampled in a buffer of its own when the window's has no samples, so that
  // the quality setting can switch it without reopening the window; a view drawn smaller has its
  // colour as a texture, sampled by the stretch program.
  SceneBuffer scene_;
  int windowSamples_ = 0;
  StretchMode stretchMode_ = StretchMode::Draw;
  std::shared_ptr<Shader> stretchShader_;
  unsigned stretchVao_ = 0;
  unsigned screenFbo_ = 0;  // where cameras without a target texture draw this frame
  bool screenDrawn_ = false;
  ProgramWarmup warmup_;
  std::vector<std::function<void(std::vector<WarmDraw>&)>> warmupSources_;
  std::vector<WarmDraw> warmed_;  // what the warm-up was given, so nothing is built twice
  double warmupMs_ = 0.0;
  bool firstFrameDone_ = false;
  std::function<void()> present_;  // set by PresentLate
  bool framePending_ = false;      // a frame was ended and not shown yet
  std::map<const Shader*, std::shared_ptr<Shader>> shadowShaders_;
  std::shared_ptr<Shader> depthShader_;
  std::map<int, std::unique_ptr<CameraDepthTexture>> depthTextures_;  // by camera instance id
  std::string capturePath_;
  double captureAt_ = 0.0;
  bool capturePending_ = false, captureStepAdded_ = false, captureDone_ = false, captureOk_ = false;
};

}  // namespace engine
