#pragma once
#include <optional>
#include <string>

namespace engine {

/// How much drawing a frame may cost. A software renderer draws every pixel on the CPU, so it
/// gets the cheap level unless the player chose otherwise.
enum class QualityLevel { Low = 0, Medium = 1, High = 2 };

/// What each level draws. High is the game's full look; the others trade details that read
/// least at the match camera's distance for frame time.
struct RenderQuality {
  QualityLevel level = QualityLevel::High;
  int msaaSamples = 4;             // multisampling of the 3D view; 0 = none
  int shadowMapSize = 2048;        // texels along a side of the sun's shadow map; 0 = no shadows
  bool cameraDepthTexture = true;  // soft particle edges (a depth copy per frame)
  int particleStride = 1;          // every Nth particle is drawn (simulation is untouched)
  // UI pictures drawn smaller than their atlas blend its two nearest mip levels; false reads
  // the nearer level only, half the texel reads of every UI pixel.
  bool uiMipBlend = true;
  // Share of the screen's width and height the 3D view is drawn at, then stretched to the screen
  // (the UI is always drawn at full size). Only without multisampling; 1 = full size.
  float renderScale = 1.0f;
  // Figures (renderers with a far version) smaller than this many pixels of the drawn view are
  // drawn with their far version; 0 = always in full.
  float farDetailPixels = 0.0f;
  // Likewise for the tiny version, below this many pixels; 0 = never.
  float tinyDetailPixels = 0.0f;

  static RenderQuality For(QualityLevel level);
};

/// The preference key holding "auto", "low", "medium" or "high".
inline constexpr const char* kQualityPrefKey = "render_quality";

/// "low", "medium", "high" (any case); nothing for anything else ("auto" included).
std::optional<QualityLevel> ParseQualityLevel(const std::string& word);
const char* QualityLevelName(QualityLevel level);
/// True for the CPU rasterisers (Mesa's llvmpipe, softpipe, swrast; Windows' GDI and basic render drivers).
bool IsSoftwareRenderer(const std::string& glRenderer);
/// The level a setting asks for: its own, or for "auto" the one that suits the renderer.
QualityLevel ChooseQualityLevel(const std::string& setting, const std::string& glRenderer);

}  // namespace engine
