/*
 * Draws an engine's cameras with OpenGL. Install hooks Render into the frame's draw step; Render
 * chooses the target buffer, draws the cameras in depth order and copies the result to the window.
 * RenderCamera makes the shadow map first, then gathers draw lists, uploads their instances and
 * issues opaque batches before blended ones. Before the first frame, the warm-up methods describe
 * the same draws to worker threads, so their state must match what the drawing methods set.
 * Workers have to be idle before the main context draws or deletes what they use.
 */
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/devtools/commands/CommandRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraDepthTexture.h"
#include "engine/render/GlContext.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/Visibility.h"

namespace engine {

// Off until something sets it; WarmupWanted tests it before its other conditions.
bool Renderer::warmUpOnWorkers = false;

namespace {
// Fixed texture units for the samplers shared by a whole pass. A material takes unit 0 for
// _MainTex and counts up from 1 for the rest, which leaves it 1 to 5 before it meets these two.
// Their bindings must last from SetPassGlobals through every later draw of the pass.
constexpr int kShadowUnit = 7;
constexpr int kCameraDepthUnit = 6;
constexpr float kShadowCasterReach = 150.0f;  // metres toward the light that still cast into view

using Clock = std::chrono::steady_clock;

// A software driver allocates its vertex buffers afresh for every draw, megabytes a frame with
// crowds. By default the C library hands that memory back to the system and faults it in again
// every frame (a sixth of the main thread late in a match); keeping it for reuse avoids that.
void KeepFreedMemoryForReuse() {
#ifdef __GLIBC__
  // Blocks under 32 MiB are served from the heap rather than by mappings of their own, and free
  // memory at the heap's top is returned only beyond 256 MiB. The settings apply to the whole
  // process and turn off glibc's own adjustment of the mapping threshold.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}
// Programs build side by side up to this many at once per start; the rasteriser's own threads are
// idle then. The contexts are made while the first frame's logic runs: the scene's start, the UI's.
constexpr int kMaxWarmupThreads = 4;
// 1 + 2 * 4 = 9 contexts: room for two starts of four workers side by side and one more.
constexpr int kWarmupContexts = 1 + 2 * kMaxWarmupThreads;

// As Mesh::Bind lays a mesh's vertices and the instance buffer out.
std::vector<WarmAttribute> MeshLayout() {
  std::vector<WarmAttribute> layout;
  // 3 + 3 + 4 + 2 floats make 12, so the stride is 48 bytes and the attributes start at bytes 0,
  // 12, 24 and 40. Change these together with Mesh::Bind, or the workers prepare code for a layout
  // that no real draw uses.
  const int vertexStride = 12 * sizeof(float);
  const int sizes[4] = {3, 3, 4, 2}, offsets[4] = {0, 3, 6, 10};
  for (int i = 0; i < 4; ++i)
    layout.push_back({i, sizes[i], GL_FLOAT, false, 0, vertexStride, offsets[i] * static_cast<int>(sizeof(float)), 0});
  const int stride = sizeof(InstanceData);
  // A matrix attribute takes one location per column: 4 to 7, at bytes 0, 16, 32 and 48 of the
  // instance. This relies on the matrix being the first member of InstanceData. Divisor 1 advances
  // the attribute once per instance instead of once per vertex.
  for (int col = 0; col < 4; ++col)
    layout.push_back({4 + col, 4, GL_FLOAT, false, 1, stride, col * 4 * static_cast<int>(sizeof(float)), 1});
  const int extra[3] = {offsetof(InstanceData, color), offsetof(InstanceData, anim), offsetof(InstanceData, extra)};
  for (int k = 0; k < 3; ++k) layout.push_back({8 + k, 4, GL_FLOAT, false, 1, stride, extra[k], 1});
  return layout;
}

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }
}  // namespace

// What stays the same for all draws of one pass, handed to each program by SetPassGlobals. The
// defaults describe a scene without a sun: black light and no shadow. A shadow pass fills in
// viewProj alone, as the other values are not sent there.
struct Renderer::Globals {
  Matrix4x4 viewProj;
  Vector3 cameraPos;
  Matrix4x4 lightViewProj;
  bool shadowOn = false;
  float shadowStrength = 0.0f;
  Vector3 lightDir{0, -1, 0};
  Color lightColor = Color::black;
  unsigned depthTexture = 0;
  float depthParams[4] = {0, 0, 0, 0};  // near, far, 1 when orthographic, 1 when the texture is valid
  float depthRect[4] = {0, 0, 1, 1};    // the camera's viewport in pixels of its target
};

// Returns the module already installed if there is one, so the draw step and the console command
// are added once per engine. Without a GL context it returns null and the engine runs undrawn, so
// callers must check the result.
Renderer* Renderer::Install(Engine& engine) {
  if (auto* r = engine.GetModule<Renderer>()) return r;
  if (!HasGlContext()) {
    Log::Info("renderer: no GL context, frames are not drawn");
    return nullptr;
  }
  Visibility::Install(engine);
  KeepFreedMemoryForReuse();
  auto* r = engine.AddModule(std::make_unique<Renderer>());
  r->engine_ = &engine;
  engine.AddStep(FrameStep::DrawScene, [r] { r->Render(); });
  const std::string setting = Prefs::GetString(kQualityPrefKey, "auto");
  // Needs driver_, which the constructor has read by now. With "auto", or any saved word that is
  // not a level, a renderer named llvmpipe gets Low and a GPU gets High.
  r->SetQuality(RenderQuality::For(ChooseQualityLevel(setting, r->driver_)));
  Log::Info("renderer: {} quality ({} on {})", QualityLevelName(r->quality_.level), setting, r->driver_);
  Commands::Register("quality",
                     "Sets the drawing quality (auto, low, medium, high) and saves it; show tells the current one",
                     [r](std::string level) { return r->QualityCommand(level); });
  return r;
}

// "show" changes nothing. Other words are checked before they are saved, so a mistyped level
// leaves the preference as it was. The word itself is saved, not the resulting level: "auto" is
// resolved again at the next start, perhaps on another driver.
std::string Renderer::QualityCommand(const std::string& level) {
  if (level == "show") return std::string("quality: ") + QualityLevelName(quality_.level) + " on " + driver_;
  if (level != "auto" && !ParseQualityLevel(level)) return "quality: expected auto, low, medium or high";
  Prefs::SetString(kQualityPrefKey, level);
  SetQuality(RenderQuality::For(ChooseQualityLevel(level, driver_)));
  return std::string("quality: ") + QualityLevelName(quality_.level) + " (saved as " + level + ")";
}

// Needs the context current, since it makes buffers and queries the driver right away.
Renderer::Renderer() {
  glGenBuffers(1, &mainBuffer_);
  glGenBuffers(1, &shadowBuffer_);
  depthShader_ = Shader::Find("shadow");
  const GLubyte* name = glGetString(GL_RENDERER);
  // glGetString may return null; the empty name then counts as a hardware driver in
  // IsSoftwareRenderer.
  driver_ = name ? reinterpret_cast<const char*>(name) : "";
  // GL_SAMPLES describes the framebuffer that is bound, so the window's has to be bound first.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetIntegerv(GL_SAMPLES, &windowSamples_);
}

Renderer::~Renderer() {
  // The command's handler captured this renderer, so it must go before the object does.
  Commands::Unregister("quality");
  // Abandon comes before Wait so that workers stop after their current draw instead of finishing
  // the list. Both run even without a context, because the threads must be joined in any case.
  warmup_.Abandon();
  warmup_.Wait();
  if (!HasGlContext()) return;
  glDeleteBuffers(1, &mainBuffer_);
  glDeleteBuffers(1, &shadowBuffer_);
  ReleaseShadowMap();
  ReleaseSceneBuffer();
  if (stretchVao_) glDeleteVertexArrays(1, &stretchVao_);
}

void Renderer::SetQuality(const RenderQuality& quality) {
  // The second test matters after EnsureShadowMap has failed and set shadowSize_ to 0: applying
  // the same quality again then restores the size, and the next use tries to build the map once
  // more.
  if (quality.shadowMapSize != quality_.shadowMapSize || shadowSize_ != quality.shadowMapSize) ReleaseShadowMap();
  quality_ = quality;
  shadowSize_ = std::max(0, quality.shadowMapSize);
  // Cameras stop capturing depth at this quality, so their textures are dropped now rather than
  // kept idle.
  if (!quality_.cameraDepthTexture) depthTextures_.clear();
}

void Renderer::ReleaseShadowMap() {
  // The warm-up's draws read the shadow map: it goes only once they are done.
  if (warmup_.running()) warmup_.Wait();
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  // Zero handles make EnsureShadowMap build a new map, at whatever shadowSize_ is by then.
  shadowFbo_ = shadowTex_ = 0;
}

void Renderer::ReleaseSceneBuffer() {
  if (warmup_.running()) warmup_.Wait();  // its draws may read the view's colour
  scene_.Release();
}

// Returns the framebuffer that screen cameras draw into, or 0 for the window itself. A buffer of
// its own is needed only for multisampling the window lacks or for a reduced size. An existing
// buffer is kept while its size and sample count still fit, so a window resize or a quality change
// takes effect at the next call.
unsigned Renderer::BeginSceneBuffer() {
  // A window that is multisampled already smooths edges itself, so the separate buffer gets no
  // samples.
  const int samples = windowSamples_ > 0 ? 0 : quality_.msaaSamples;
  // A multisampled buffer cannot be stretched while it is resolved, so a smaller view needs none.
  const float scale = samples > 0 ? 1.0f : std::clamp(quality_.renderScale, 0.25f, 1.0f);
  const int sw = Screen::width(), sh = Screen::height();
  // A 1920x1080 screen at scale 0.75 gives 1440x810, about 56 % of the pixels. The minimum of 1
  // keeps a tiny or zero-sized window from asking for an empty buffer.
  const int w = std::max(1, static_cast<int>(std::lround(sw * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(sh * scale)));
  if (samples <= 0 && w == sw && h == sh) {
    if (scene_.fbo) ReleaseSceneBuffer();
    return 0;
  }
  if (scene_.fbo && w == scene_.width && h == scene_.height && samples == scene_.samples) return scene_.fbo;
  if (!scene_.Create(w, h, samples, samples == 0 && stretchMode_ == StretchMode::Draw)) {
    Log::WarningOnce("scene-fbo", "renderer: no buffer of its own for the 3D view; drawing without it");
    // With both settings neutral, the next frame takes the early return above instead of trying
    // and failing again every frame.
    quality_.msaaSamples = 0;
    quality_.renderScale = 1.0f;
    return 0;
  }
  return scene_.fbo;
}

// BeginSceneBuffer compares only size and samples, not whether the colour is a texture, so without
// the release here a changed mode would go on using the old buffer.
void Renderer::SetStretchMode(StretchMode mode) {
  if (mode == stretchMode_) return;
  stretchMode_ = mode;
  ReleaseSceneBuffer();  // made again at the next frame, its colour in the form the mode reads
}

// Sources are called once, from WarmUpFirstFrame, so one added after the first frame is never
// asked.
void Renderer::AddWarmupSource(std::function<void(std::vector<WarmDraw>&)> describe) {
  warmupSources_.push_back(std::move(describe));
}

// The workers' builds reach the main context only through the driver's shader cache on disk (a
// software rasteriser keeps what it builds per context). Mesa makes its folder with the context
// when it can keep one there.
bool Renderer::DriverShaderCacheOnDisk() {
  // Either variable set to "true", "1" or "yes" means there is no cache; other values are taken as
  // not disabling it.
  for (const char* off : {"MESA_SHADER_CACHE_DISABLE", "MESA_GLSL_CACHE_DISABLE"}) {
    const std::string v = std::getenv(off) ? std::getenv(off) : "";
    if (v == "true" || v == "1" || v == "yes") return false;
  }
  namespace fs = std::filesystem;
  fs::path dir;
  // The first variable that is set and not empty decides the folder; the later ones are not tried
  // even if that folder holds no cache. With only HOME=/home/u set, the folder looked for is
  // /home/u/.cache/mesa_shader_cache.
  if (const char* d = std::getenv("MESA_SHADER_CACHE_DIR"); d && *d)
    dir = fs::path(d);
  else if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x)
    dir = fs::path(x);
  else if (const char* h = std::getenv("HOME"); h && *h)
    dir = fs::path(h) / ".cache";
  else
    return false;
  // The error_code overload reports a missing or unreadable folder as false instead of throwing.
  std::error_code ignored;
  return fs::is_directory(dir / "mesa_shader_cache", ignored);
}

// The disk lookup comes last, so it is made only for a software driver before its first frame.
bool Renderer::WarmupWanted() const {
  return warmUpOnWorkers && !firstFrameDone_ && IsSoftwareRenderer(driver_) && DriverShaderCacheOnDisk();
}

// Starts the first warm-up without waiting for it, so programs build while the first frame's logic
// runs. WarmUpFirstFrame later adds what has appeared since then and waits for all of it. The time
// spent here is added to the total that method logs.
void Renderer::PrepareFirstFrame() {
  if (!WarmupWanted()) return;
  const auto t0 = Clock::now();
  std::vector<Camera*> cams = Camera::allCameras();
  // Must come before DescribeScene, which reads the buffer's height and colour texture, and before
  // StartWarmup, which passes its format to the workers.
  screenFbo_ = BeginSceneBuffer();
  std::vector<WarmDraw> draws = DescribeScene(cams);
  // A scene just loaded may make its renderers in its first frame: the engine's default lit
  // material and plain shadow casters are the likeliest draws of any scene.
  const auto lit = Material::CreateLit();
  const bool shadows = EnsureShadowMap();
  DescribeMaterial(*lit, WarmDraw::Target::Scene, shadows, draws);
  if (shadows) DescribeMaterial(*lit, WarmDraw::Target::Shadow, false, draws);
  StartWarmup(std::move(draws), kWarmupContexts);
  warmupMs_ += MsSince(t0);
}

// Runs inside the first Render, after the scene buffer is chosen and before a camera draws. Two
// starts overlap, the scene's and then the other sources', and the single Wait covers both and any
// workers left from PrepareFirstFrame.
void Renderer::WarmUpFirstFrame(const std::vector<Camera*>& cameras) {
  if (!WarmupWanted()) return;
  const auto t0 = Clock::now();
  // The scene's programs start building before the UI is laid out and its atlases uploaded.
  StartWarmup(DescribeScene(cameras));
  std::vector<WarmDraw> others;
  for (const auto& describe : warmupSources_) describe(others);
  StartWarmup(std::move(others));
  warmup_.Wait();
  warmupMs_ += MsSince(t0);
  Log::Info("renderer: {} first-frame draws prepared on worker threads ({:.0f} ms on this thread){}",
            warmup_.drawsMade(), warmupMs_, warmup_.glErrors() ? " with GL errors" : "");
}

// Starts only draws that no earlier start was given. If PrepareFirstFrame has described the lit
// material, the same description from the first frame is dropped here, and a list emptied this way
// starts no workers.
void Renderer::StartWarmup(std::vector<WarmDraw> draws, int poolSize) {
  std::erase_if(draws, [&](const WarmDraw& d) {
    return std::any_of(warmed_.begin(), warmed_.end(), [&](const WarmDraw& w) { return w.SameAs(d); });
  });
  if (draws.empty()) return;
  // Recorded by copy before the list is moved into the workers' hands.
  warmed_.insert(warmed_.end(), draws.begin(), draws.end());
  WarmTargets targets;
  targets.sceneBuffer = screenFbo_ != 0;
  targets.sceneColorTexture = scene_.colorIsTexture;
  targets.sceneSamples = scene_.samples;
  warmup_.Start(std::move(draws), targets, kMaxWarmupThreads, poolSize);
}

// Lists the draws the cameras would make now, running the same list building as RenderCamera but
// drawing nothing. It uses main_ and shadow_ as working space, which is fine because RenderCamera
// clears and refills them before it draws.
std::vector<WarmDraw> Renderer::DescribeScene(const std::vector<Camera*>& cameras) {
  std::vector<WarmDraw> draws;
  const Light* light = Light::main();
  // The map has to exist before the materials are described, since its texture handle goes into
  // their samplers.
  const bool shadows = light && light->isActiveAndEnabled() && light->shadows && EnsureShadowMap();
  bool toScreen = false;
  for (Camera* cam : cameras) {
    // Cameras drawing into textures draw into other formats; they build as they draw.
    if (cam->targetTexture || !cam->isActiveAndEnabled()) continue;
    toScreen = true;
    if (shadows) {
      // Every caster, wherever the light's view of this frame will fall.
      const Matrix4x4 everywhere = Matrix4x4::Ortho(-1e6f, 1e6f, -1e6f, 1e6f, -1e6f, 1e6f);
      shadow_.Clear();
      shadow_.AddRenderers(MeshRenderer::all(), Frustum::FromMatrix(everywhere), cam->cullingMask,
                           cam->transform()->position(), true);
      shadow_.Finish();
      DescribeBatches(shadow_, WarmDraw::Target::Shadow, false, draws);
    }
    // Far and tiny versions are chosen by height in drawn pixels, so the camera's rectangle is
    // scaled as in RenderCamera: with an 810-row buffer on a 1080-row screen, shrink is 0.75.
    // Without a buffer it is 1.
    const float shrink =
        scene_.height > 0 ? static_cast<float>(scene_.height) / static_cast<float>(Screen::height()) : 1;
    BuildLists(*cam, cam->pixelRect().height * shrink);
    DescribeBatches(main_, WarmDraw::Target::Scene, shadows, draws);
  }
  // The final stretch to the window is a draw too, with a program of its own. The values below
  // mirror DrawStretchedScene: no depth test, scene colour on unit 0, and no vertex layout or
  // indices.
  if (toScreen && scene_.colorIsTexture && stretchMode_ == StretchMode::Draw) {
    if (!stretchShader_) stretchShader_ = Shader::Find("scene_resolve");
    WarmDraw d;
    d.shader = stretchShader_;
    d.target = WarmDraw::Target::Screen;
    d.depthTest = false;
    d.samplers = {{"_SceneTex", scene_.color, 0}};
    d.indexed = false;
    draws.push_back(std::move(d));
  }
  return draws;
}

// Batches that share a material yield one description, as DescribeMaterial drops repeats.
void Renderer::DescribeBatches(const DrawList& list, WarmDraw::Target target, bool shadowOn,
                               std::vector<WarmDraw>& out) {
  for (const DrawBatch& b : list.batches()) DescribeMaterial(*b.material, target, shadowOn, out);
}

// Turns a material into the state that DrawBatches would set for it in the given pass. Anything
// added to SetRasterState, SetMaterialValues or SetPassGlobals that affects the driver's code
// needs its counterpart here, or the first real draw builds its code again.
void Renderer::DescribeMaterial(const Material& mat, WarmDraw::Target target, bool shadowOn,
                                std::vector<WarmDraw>& out) {
  static const std::vector<WarmAttribute> layout = MeshLayout();
  const bool shadowPass = target == WarmDraw::Target::Shadow;
  WarmDraw d;
  d.shader = shadowPass ? ShadowShaderFor(*mat.shader) : mat.shader;
  // A failed shader is drawn with the fallback, so its own program has nothing to prepare.
  if (!d.shader || d.shader->failed()) return;
  d.target = target;
  d.layout = layout;
  if (shadowPass) {
    // RenderShadowMap draws with polygon offset on and with blending and culling off, which are
    // the defaults of WarmDraw.
    d.polygonOffset = true;
  } else {
    d.blend = mat.blended ? WarmDraw::Blend::Alpha : WarmDraw::Blend::Off;
    d.depthWrite = !mat.blended;
    d.cull = !mat.doubleSided;
  }
  // The units SetMaterialValues and SetPassGlobals give each sampler.
  auto main = mat.GetTexture("_MainTex");
  // A material without a main texture samples plain white, as in SetMaterialValues.
  d.samplers.push_back({"_MainTex", (main ? main : Texture2D::white())->glHandle(), 0});
  for (const auto& slot : mat.textures())
    if (slot.name != "_MainTex" && slot.texture) d.samplers.push_back({slot.name, slot.texture->glHandle(), -1});
  if (!shadowPass) {
    d.samplers.push_back({"uShadowMap", shadowOn ? shadowTex_ : 0, kShadowUnit});
    d.samplers.push_back({"_CameraDepthTexture", 0, kCameraDepthUnit});
  }
  if (std::none_of(out.begin(), out.end(), [&](const WarmDraw& o) { return o.SameAs(d); })) out.push_back(std::move(d));
}

// Brings the scene buffer to the window, by a shader draw if its colour is a texture and
// otherwise, or if that draw is not possible, by a blit. With no buffer the cameras drew to the
// window directly and nothing is left to do.
void Renderer::ResolveSceneBuffer() {
  // Without a camera on the screen the buffer holds nothing drawn this frame.
  if (!scene_.fbo || !screenDrawn_) return;
  if (scene_.colorIsTexture && DrawStretchedScene()) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // A blit is clipped by the scissor rectangle, so a leftover one would cut the picture.
  glDisable(GL_SCISSOR_TEST);
  const int w = Screen::width(), h = Screen::height();
  // Linear filtering is for a change of size; at equal size each pixel is copied as it is, which
  // is also the only way a multisampled buffer can be resolved by a blit.
  const bool stretched = scene_.width != w || scene_.height != h;
  glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                    stretched ? GL_LINEAR : GL_NEAREST);
}

// Returns false without touching GL drawing state when the program is unusable, and
// ResolveSceneBuffer then blits instead.
bool Renderer::DrawStretchedScene() {
  if (!stretchShader_) stretchShader_ = Shader::Find("scene_resolve");
  const unsigned program = stretchShader_->program();
  if (stretchShader_->failed() || !program) return false;
  // The draw reads no vertex buffers, but a core profile context still requires a vertex array to
  // be bound.
  if (!stretchVao_) glGenVertexArrays(1, &stretchVao_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, Screen::width(), Screen::height());
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(program);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene_.color);
  glUniform1i(stretchShader_->Location("_SceneTex"), 0);
  glBindVertexArray(stretchVao_);
  // Three vertices without attributes: the vertex shader has to place them from gl_VertexID.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  return true;
}

// Takes over presenting only on a software renderer. False tells the caller that it must present
// frames itself; an empty function also gives false.
bool Renderer::PresentLate(std::function<void()> present) {
  if (!IsSoftwareRenderer(driver_)) return false;
  present_ = std::move(present);
  return static_cast<bool>(present_);
}

// Flushing hands the queued commands to the driver without waiting for them. The flag makes the
// next Render present this frame before it starts to draw.
void Renderer::EndFrame() {
  glFlush();
  framePending_ = true;
}

// One whole frame. Costs are gathered in frame_ and copied to stats_ at the end, so a reader of
// stats_ gets a finished frame and never a partial sum.
void Renderer::Render() {
  // Waits for the rasteriser to finish the last frame, which it drew during this frame's logic.
  if (framePending_ && present_) present_();
  framePending_ = false;
  frame_ = RenderStats();
  std::vector<Camera*> cams = Camera::allCameras();
  // Lower depth draws first and higher depth on top. The sort is stable, so cameras of equal depth
  // keep the order in which they were enabled instead of swapping between frames.
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  screenFbo_ = BeginSceneBuffer();
  if (!firstFrameDone_) WarmUpFirstFrame(cams);
  firstFrameDone_ = true;
  // Cleared before the cameras run: RenderCamera sets it, and ResolveSceneBuffer skips the copy if
  // none drew to the screen.
  screenDrawn_ = false;
  for (Camera* c : cams) RenderCamera(*c);
  ResolveSceneBuffer();
  // Whatever draws after this, such as the UI, lands in the window at full size.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ForgetDepthTexturesOfOtherCameras(cams);
  stats_ = frame_;
}

// Null both for a camera that never captured and for an entry whose texture does not exist.
const CameraDepthTexture* Renderer::depthTexture(const Camera& camera) const {
  auto it = depthTextures_.find(camera.GetInstanceID());
  return it != depthTextures_.end() && it->second->texture() ? it->second.get() : nullptr;
}

// Drops the textures of cameras that are gone, disabled or no longer ask for depth, which keeps
// the map from growing as cameras come and go.
void Renderer::ForgetDepthTexturesOfOtherCameras(const std::vector<Camera*>& cameras) {
  if (depthTextures_.empty()) return;
  std::set<int> asking;
  for (const Camera* c : cameras)
    if (c->depthTextureMode == DepthTextureMode::Depth) asking.insert(c->GetInstanceID());
  std::erase_if(depthTextures_, [&](const auto& entry) { return !asking.count(entry.first); });
}

// Gives the blended batches the depth of the opaque ones drawn just before. It copies the target's
// depth if it can and otherwise draws those batches again into the depth texture. The camera's
// framebuffer and viewport are restored on every path.
void Renderer::CaptureDepth(Camera& cam, unsigned fbo, const int vp[4], size_t opaqueBatches, Globals& g) {
  auto& slot = depthTextures_[cam.GetInstanceID()];
  if (!slot) slot = std::make_unique<CameraDepthTexture>();
  CameraDepthTexture& depth = *slot;
  bool ok = depth.CopyFrom(fbo, vp[0], vp[1], vp[2], vp[3]);
  if (!ok && depth.BeginDrawInto(vp[2], vp[3])) {
    // The opaque batches once more, depth only, with the camera's own view.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // mainBuffer_ still holds this camera's instances and g its view, so nothing is uploaded
    // again; the last argument selects the depth-only shaders.
    DrawBatches(main_, 0, opaqueBatches, mainBuffer_, g, true);
    ok = true;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(vp[0], vp[1], vp[2], vp[3]);
  // depthParams[3] stays 0 here, which tells shaders that there is no depth to read.
  if (!ok) return;
  g.depthTexture = depth.texture();
  g.depthParams[3] = 1.0f;
  for (int i = 0; i < 4; ++i) g.depthRect[i] = static_cast<float>(vp[i]);
}

// Refills main_ with what this camera sees. The height must be in pixels actually drawn, not
// screen pixels, as the thresholds for simplified figures are measured in them. Finish comes after
// all sources have added their draws, and batches are read only after it.
void Renderer::BuildLists(Camera& cam, float viewportHeight) {
  main_.Clear();
  const Frustum frustum = cam.frustum();
  const Vector3 eye = cam.transform()->position();
  auto rule = [&](float pixels) {
    return FarDetailRule::ForCamera(cam.orthographic, cam.fieldOfView, cam.orthographicSize, viewportHeight, pixels);
  };
  main_.AddRenderers(MeshRenderer::all(), frustum, cam.cullingMask, eye, false, rule(quality_.farDetailPixels),
                     rule(quality_.tinyDetailPixels));
  for (ParticleSystem* ps : ParticleSystem::all()) ps->CollectDraws(main_, cam, scratch_, quality_.particleStride);
  for (LineRenderer* lr : LineRenderer::all()) lr->CollectDraws(main_, cam);
  for (TrailRenderer* tr : TrailRenderer::all()) tr->CollectDraws(main_, cam);
  main_.Finish();
}

void Renderer::Upload(unsigned buffer, const DrawList& list) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const auto& inst = list.instances();
  // Orphan and refill: the driver never waits for last frame's draws to finish reading.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(inst.size() * sizeof(InstanceData)), inst.data(),
               GL_STREAM_DRAW);
}

// Finds the depth-only shader for a material's shader and remembers it by address, so resources
// are searched once per shader. A shader named "flag" uses "flag_shadow" if
// shaders/flag_shadow.vert exists and the common depth shader otherwise.
std::shared_ptr<Shader> Renderer::ShadowShaderFor(const Shader& shader) {
  auto it = shadowShaders_.find(&shader);
  if (it != shadowShaders_.end()) return it->second;
  // A shader that moves its vertices (vertex animation) needs a depth variant that moves them too.
  const std::string variant = shader.name() + "_shadow";
  auto s = Resources::Resolve("shaders/" + variant + ".vert") ? Shader::Find(variant) : depthShader_;
  shadowShaders_[&shader] = s;
  return s;
}

// Draws the casters for one camera into the shared map and gives back the matrix that places world
// points in it. False means the camera is lit without shadows. shadowSize_ must be above 0, as the
// texel size is divided by it; RenderCamera checks that.
bool Renderer::RenderShadowMap(Camera& cam, const Light& light, Matrix4x4& lightViewProj) {
  // Fit the map around the part of the view within the shadow distance.
  const float farD = std::min(cam.farClipPlane, light.shadowDistance);
  // Eight corners of the visible volume: the near plane and the shadow distance, each at the four
  // viewport corners. Their bounding box in light space is what the map has to cover.
  Vector3 corners[8];
  int k = 0;
  for (float z : {cam.nearClipPlane, farD})
    for (float y : {0.0f, 1.0f})
      for (float x : {0.0f, 1.0f}) corners[k++] = cam.ViewportToWorldPoint(Vector3(x, y, z));
  // Only the light's rotation counts, since a sun has no meaningful position; light space
  // therefore has its origin at the world's.
  const Matrix4x4 lightView = Matrix4x4::TRS(Vector3::zero, light.transform()->rotation(), Vector3::one).inverse();
  Vector3 mn = lightView.MultiplyPoint3x4(corners[0]), mx = mn;
  for (const Vector3& c : corners) {
    const Vector3 p = lightView.MultiplyPoint3x4(c);
    mn = Vector3::Min(mn, p), mx = Vector3::Max(mx, p);
  }
  // The light looks along +z, so lowering the near side takes in casters between the sun and the
  // view that are themselves out of sight.
  mn.z -= kShadowCasterReach;
  // Snap to whole texels so the shadows do not crawl while the camera follows the player.
  const float texel = std::max(mx.x - mn.x, mx.y - mn.y) / static_cast<float>(shadowSize_);
  // A box without width or height has no texel size, and the snapping below would divide by zero.
  if (texel <= 0.0f) return false;
  // With a box 102.4 m wide and a 1024 map, a texel is 0.1 m and a left edge at -51.23 moves to
  // -51.3. The far edges are then set from the size, which makes the area square.
  mn.x = std::floor(mn.x / texel) * texel, mn.y = std::floor(mn.y / texel) * texel;
  mx.x = mn.x + texel * shadowSize_, mx.y = mn.y + texel * shadowSize_;
  lightViewProj = Matrix4x4::Ortho(mn.x, mx.x, mn.y, mx.y, mn.z, mx.z) * lightView;

  const auto tb = Clock::now();
  shadow_.Clear();
  // Culled by the light's volume, not the camera's, so objects outside the view can still throw
  // shadows into it.
  shadow_.AddRenderers(MeshRenderer::all(), Frustum::FromMatrix(lightViewProj), cam.cullingMask,
                       cam.transform()->position(), true);
  shadow_.Finish();
  frame_.batchMs += MsSince(tb);
  // With no casters the pass is skipped and the map keeps its old contents, which is harmless
  // because the false result keeps the shader from using it.
  if (shadow_.batches().empty()) return false;

  if (!EnsureShadowMap()) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDisable(GL_SCISSOR_TEST);
  // glClear respects the depth mask, and a blended draw may have left it off.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths slightly away from the light, scaled with slope, so that surfaces do not
  // shadow themselves in stripes.
  glPolygonOffset(1.5f, 3.0f);
  Upload(shadowBuffer_, shadow_);
  Globals g;
  g.viewProj = lightViewProj;
  DrawBatches(shadow_, 0, shadow_.batches().size(), shadowBuffer_, g, true);
  // Left on, the offset would also shift the depths of the camera's own pass.
  glDisable(GL_POLYGON_OFFSET_FILL);
  return true;
}

// Makes the map on first use and does nothing while one exists. On failure it sets shadowSize_ to
// 0, so later frames skip shadows without trying or logging again until SetQuality sets a size.
bool Renderer::EnsureShadowMap() {
  if (shadowFbo_) return true;
  if (shadowSize_ <= 0) return false;
  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes sampling return the result of a depth comparison instead of the depth, so linear
  // filtering can blend neighbouring comparisons into softer edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  const GLenum none = GL_NONE;
  // The framebuffer has no colour attachment, so drawing and reading colour are switched off; some
  // drivers call it incomplete otherwise.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::WarningOnce("shadow-fbo", "renderer: shadow map framebuffer incomplete; shadows off");
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTex_);
    shadowFbo_ = shadowTex_ = 0;
    shadowSize_ = 0;
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

// Draws one camera into its texture, the scene buffer or the window. It sets the state it depends
// on itself, as it also runs outside Render, from RenderCameraToTexture.
void Renderer::RenderCamera(Camera& cam) {
  // A program is never drawn with here while a worker draws with it.
  if (warmup_.running()) warmup_.Wait();
  const auto t0 = Clock::now();
  int tw = Screen::width(), th = Screen::height();
  unsigned fbo = screenFbo_;
  Rect px = cam.pixelRect();
  if (cam.targetTexture) {
    if (!cam.targetTexture->Create()) return;
    fbo = cam.targetTexture->framebuffer();
    tw = cam.targetTexture->width(), th = cam.targetTexture->height();
  } else if (fbo && (scene_.width != tw || scene_.height != th)) {
    // The 3D view's own buffer is smaller than the screen: the camera's rectangle shrinks with it.
    const float sx = static_cast<float>(scene_.width) / static_cast<float>(tw);
    const float sy = static_cast<float>(scene_.height) / static_cast<float>(th);
    // With a 1440x810 buffer for a 1920x1080 screen, a rectangle of 960x540 at x 960 becomes
    // 720x405 at x 720.
    px = Rect(px.x * sx, px.y * sy, px.width * sx, px.height * sy);
    tw = scene_.width, th = scene_.height;
  }
  if (px.width < 1.0f || px.height < 1.0f) return;
  // Set only past the early returns, so that a camera with an empty rectangle does not cause an
  // undrawn buffer to be copied to the window.
  if (!cam.targetTexture) screenDrawn_ = true;

  Globals g;
  const Light* light = Light::main();
  if (light && light->isActiveAndEnabled()) {
    g.lightDir = light->transform()->forward();
    g.lightColor = light->color * light->intensity;
    // Comes before the camera's framebuffer is bound, because the shadow pass binds its own
    // framebuffer and viewport.
    if (light->shadows && shadowSize_ > 0 && RenderShadowMap(cam, *light, g.lightViewProj)) {
      g.shadowOn = true;
      g.shadowStrength = light->shadowStrength;
    }
  }

  const auto tb = Clock::now();
  BuildLists(cam, px.height);
  frame_.batchMs += MsSince(tb);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  const GLint vx = static_cast<GLint>(std::lround(px.x)), vy = static_cast<GLint>(std::lround(px.y));
  const GLsizei vw = static_cast<GLsizei>(std::lround(px.width)), vh = static_cast<GLsizei>(std::lround(px.height));
  glViewport(vx, vy, vw, vh);
  // glClear ignores the viewport, so a camera covering part of the target needs the scissor to
  // avoid wiping its neighbours. It is off again after the clear.
  const bool partial = vx > 0 || vy > 0 || vw < tw || vh < th;
  if (partial) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  // Both masks also apply to glClear, so they must be open before it.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (cam.clearColor) {
    const Color& bg = cam.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // Depth is cleared even when colour is kept, so this camera draws over earlier ones instead of
    // being hidden by their geometry.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);

  g.viewProj = cam.viewProjectionMatrix();
  g.cameraPos = cam.transform()->position();
  g.depthParams[0] = cam.nearClipPlane, g.depthParams[1] = cam.farClipPlane;
  g.depthParams[2] = cam.orthographic ? 1.0f : 0.0f;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);  // faces are clockwise seen from the front in this left-handed world
  Upload(mainBuffer_, main_);
  // Blended batches come after the opaque ones; a camera's depth texture is taken between them.
  const auto& batches = main_.batches();
  // Counts the leading opaque batches, which splits the list at the first blended one.
  size_t opaque = 0;
  while (opaque < batches.size() && !batches[opaque].material->blended) ++opaque;
  DrawBatches(main_, 0, opaque, mainBuffer_, g, false);
  if (cam.depthTextureMode == DepthTextureMode::Depth && quality_.cameraDepthTexture) {
    const int viewport[4] = {vx, vy, vw, vh};
    CaptureDepth(cam, fbo, viewport, opaque, g);
  }
  DrawBatches(main_, opaque, batches.size(), mainBuffer_, g, false);
  // Blended batches leave depth writes off and blending on; both are put back for whatever draws
  // next.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);

  frame_.batches += static_cast<int>(main_.batches().size());
  frame_.instances += static_cast<int>(main_.instances().size());
  // Index count / 3 triangles per instance: a mesh of 300 indices drawn 5 times adds 500.
  for (const DrawBatch& b : main_.batches())
    frame_.triangles += static_cast<int64_t>(b.mesh->indexCount() / 3) * b.instanceCount;
  frame_.submitMs += MsSince(t0);
}

// Draws batches [first, end) from instances already uploaded to instanceBuffer. Programs and
// raster state change only when they differ from the previous batch. In a shadow pass the depth
// shaders replace the materials' own and the raster state stays as the caller set it.
void Renderer::DrawBatches(const DrawList& list, size_t first, size_t end, unsigned instanceBuffer, const Globals& g,
                           bool shadowPass) {
  // Forgotten at each call, so the blended part of a camera's list sends the globals again, now
  // with the depth texture that CaptureDepth has filled in.
  primed_.clear();
  unsigned current = 0;
  RasterState raster;
  for (size_t i = first; i < end; ++i) {
    const DrawBatch& b = list.batches()[i];
    Material& mat = *b.material;
    Shader& shader = shadowPass ? *ShadowShaderFor(*mat.shader) : *mat.shader;
    const unsigned program = shader.program();
    if (!program) continue;
    if (program != current) {
      glUseProgram(program);
      current = program;
    }
    // Uniform locations must come from the program in use, which for a failed shader is the
    // fallback's.
    Shader& active = shader.failed() ? *Shader::Fallback() : shader;
    // Uniforms stay with a program, so the globals are sent once per program and call, even if
    // batches alternate between programs.
    if (std::find(primed_.begin(), primed_.end(), program) == primed_.end()) {
      primed_.push_back(program);
      SetPassGlobals(active, g, shadowPass);
    }
    SetMaterialValues(active, mat);
    if (!shadowPass) SetRasterState(mat, raster);
    // The batch's start is given as a byte offset into the instance buffer, so a batch whose first
    // instance is 10 begins at 10 * sizeof(InstanceData).
    b.mesh->Bind(instanceBuffer, static_cast<size_t>(b.firstInstance) * sizeof(InstanceData));
    glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount(), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.instanceCount));
    ++frame_.drawCalls;
  }
  // Unbinding keeps later buffer calls from changing the last mesh's vertex array, and unit 0 is
  // what code that binds a texture without choosing a unit expects.
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE0);
}

// Sends the pass-wide values to the program in use. The depth shaders get the view matrix and the
// time only, the latter for variants that move their vertices.
void Renderer::SetPassGlobals(Shader& active, const Globals& g, bool shadowPass) {
  glUniformMatrix4fv(active.Location("uViewProj"), 1, GL_FALSE, g.viewProj.data());
  const float time = static_cast<float>(Time::time);
  active.SetUniform("uTime", &time);
  if (shadowPass) return;
  const float cam[4] = {g.cameraPos.x, g.cameraPos.y, g.cameraPos.z, 0};
  const float dir[4] = {g.lightDir.x, g.lightDir.y, g.lightDir.z, 0};
  const float lc[4] = {g.lightColor.r, g.lightColor.g, g.lightColor.b, 0};
  const Color& sky = RenderSettings::ambientSkyColor;
  const Color& ground = RenderSettings::ambientGroundColor;
  const Color& fog = RenderSettings::fogColor;
  const float skyv[4] = {sky.r, sky.g, sky.b, 0}, groundv[4] = {ground.r, ground.g, ground.b, 0};
  const float fogc[4] = {fog.r, fog.g, fog.b, 0};
  const float fogp[4] = {RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                         RenderSettings::fog ? 1.0f : 0.0f, 0};
  const float shadowp[4] = {g.shadowOn ? 1.0f : 0.0f, g.shadowStrength, 0, 0};
  // The size of one shadow texel in texture coordinates: 1/2048 for a 2048 map, and 0 without one.
  const float texel = shadowSize_ > 0 ? 1.0f / static_cast<float>(shadowSize_) : 0.0f;
  active.SetUniform("uCameraPos", cam);
  active.SetUniform("uLightDir", dir);
  active.SetUniform("uLightColor", lc);
  active.SetUniform("uSkyColor", skyv);
  active.SetUniform("uGroundColor", groundv);
  active.SetUniform("uFogColor", fogc);
  active.SetUniform("uFogParams", fogp);
  active.SetUniform("uShadowParams", shadowp);
  active.SetUniform("uShadowTexel", &texel);
  if (const int loc = active.Location("uLightViewProj"); loc >= 0)
    glUniformMatrix4fv(loc, 1, GL_FALSE, g.lightViewProj.data());
  if (const int sm = active.Location("uShadowMap"); sm >= 0) {
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    // Binds texture 0 when shadows are off, so a map from an earlier camera is not left on the
    // unit.
    glBindTexture(GL_TEXTURE_2D, g.shadowOn ? shadowTex_ : 0);
    glUniform1i(sm, kShadowUnit);
  }
  if (const int cd = active.Location("_CameraDepthTexture"); cd >= 0) {
    glActiveTexture(GL_TEXTURE0 + kCameraDepthUnit);
    glBindTexture(GL_TEXTURE_2D, g.depthTexture);
    glUniform1i(cd, kCameraDepthUnit);
    active.SetUniform("_CameraDepthParams", g.depthParams);
    active.SetUniform("_CameraDepthRect", g.depthRect);
  }
}

void Renderer::SetMaterialValues(Shader& active, const Material& mat) {
  // Whatever uniforms the program declares; the rest (instanced ones) are skipped.
  for (const auto& v : mat.values()) active.SetUniform(Shader::PropertyName(v.id), &v.v.x);
  if (const int loc = active.Location("_MainTex"); loc >= 0) {
    auto tex = mat.GetTexture("_MainTex");
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, (tex ? tex : Texture2D::white())->glHandle());
    glUniform1i(loc, 0);
  }
  // Counts only samplers the program has: if the first extra texture is not declared there, the
  // second still gets unit 1. DescribeMaterial leaves its units at -1 so that workers number them
  // likewise.
  int unit = 1;
  for (const auto& slot : mat.textures()) {
    if (slot.name == "_MainTex" || !slot.texture) continue;
    const int loc = active.Location(slot.name);
    if (loc < 0) continue;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, slot.texture->glHandle());
    glUniform1i(loc, unit);
    ++unit;
  }
}

// Applies blending and culling only where they differ from the tracked state. DrawBatches starts
// each call with a new state, so nothing is assumed about what other code left behind.
void Renderer::SetRasterState(const Material& mat, RasterState& state) {
  const int blend = mat.blended ? 1 : 0, cull = mat.doubleSided ? 0 : 1;
  if (blend != state.blend) {
    if (blend) {
      glEnable(GL_BLEND);
      // Colour mixes by source alpha, while alpha itself adds up as coverage: a half-transparent
      // pixel over an opaque one gives 0.5 + 1 * 0.5 = 1. With the colour factors it would be
      // 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      // Blended surfaces are still tested against depth but do not write it, so they cannot hide
      // others drawn after them.
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    state.blend = blend;
  }
  if (cull != state.cull) {
    if (cull)
      glEnable(GL_CULL_FACE);
    else
      glDisable(GL_CULL_FACE);
    state.cull = cull;
  }
}

// Reads the window's back buffer as RGBA, bottom row first, so it has to run before the frame is
// swapped away.
std::vector<uint8_t> Renderer::Capture(int& width, int& height) {
  width = Screen::width(), height = Screen::height();
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the window has no meaningful alpha
  return px;
}

bool Renderer::CaptureToFile(const std::string& path) {
  int w = 0, h = 0;
  const auto px = Capture(w, h);
  if (!WritePngRgba(path, w, h, px)) {
    Log::Error("capture: cannot write {}", path);
    return false;
  }
  Log::Info("capture: wrote {} ({}x{})", path, w, h);
  return true;
}

// Draws a camera once into a temporary target and copies the pixels into a new texture, going
// through main memory. Null means that the target could not be made. Afterwards the camera has no
// target texture, whatever it had before.
std::shared_ptr<Texture2D> Renderer::RenderCameraToTexture(Camera& cam, int width, int height,
                                                           const std::string& name) {
  RenderTexture target(width, height);
  target.name = name;
  if (!target.Create()) return nullptr;
  cam.targetTexture = &target;
  RenderCamera(cam);
  // The target lives on this function's stack, so the camera must let go of it before returning.
  cam.targetTexture = nullptr;
  std::vector<uint8_t> pixels = target.ReadPixels();
  if (pixels.size() != static_cast<size_t>(target.width()) * target.height() * 4) return nullptr;
  // Sizes come from the target, which raises a requested 0 to 1, not from the arguments.
  auto texture = std::make_shared<Texture2D>(target.width(), target.height());
  texture->name = name;
  texture->bytes() = std::move(pixels);
  texture->Apply();
  return texture;
}

bool Renderer::CaptureToFile(RenderTexture& texture, const std::string& path) {
  auto px = texture.ReadPixels();
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  if (!WritePngRgba(path, texture.width(), texture.height(), px)) {
    Log::Error("capture: cannot write {}", path);
    return false;
  }
  Log::Info("capture: wrote {} ({}x{})", path, texture.width(), texture.height());
  return true;
}

// Keeps one request at a time: a new one replaces a capture still waiting and clears the previous
// result. The frame step is added at the first request and reused, so repeated requests do not
// capture twice per frame.
void Renderer::RequestCapture(const std::string& path, double atTime) {
  capturePath_ = path;
  captureAt_ = atTime;
  capturePending_ = true;
  captureDone_ = captureOk_ = false;
  if (!captureStepAdded_ && engine_) {
    engine_->AddStep(FrameStep::Capture, [this] { ProcessCapture(); });
    captureStepAdded_ = true;
  }
}

// Runs at every capture step and acts once per request, at the first frame whose time has reached
// the requested one. The result is stored before the done flag is raised.
void Renderer::ProcessCapture() {
  // A little tolerance: frame times such as 1/60 never sum to a round number exactly.
  if (!capturePending_ || Time::time + 1e-6 < captureAt_) return;
  capturePending_ = false;
  captureOk_ = CaptureToFile(capturePath_);
  captureDone_ = true;
}

}  // namespace engine
