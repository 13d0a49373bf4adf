#include "engine/render/RenderQuality.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

RenderQuality RenderQuality::For(QualityLevel level) {
  RenderQuality q;
  q.level = level;
  if (level == QualityLevel::High) return q;
  // A software renderer stores and resolves every sample, and the full-size shadow map costs
  // four times the pixels of the screen: these two are most of its frame.
  q.msaaSamples = 0;
  q.shadowMapSize = 1024;
  if (level == QualityLevel::Medium) return q;
  q.cameraDepthTexture = false;
  q.particleStride = 2;
  // The HUD covers most of the screen at full size (text, panels, the minimap), a good part of
  // a software renderer's pixels; one mip level reads just as well at the sizes it is drawn at.
  q.uiMipBlend = false;
  // A software renderer's frame is almost all fragment shading, spread over its threads: three
  // quarters of the width and height is a little over half the pixels.
  q.renderScale = 0.75f;
  // Its vertex work runs on the main thread: crowds of hundreds of characters are most of the
  // frame late in a match, and at the match camera a figure is a few dozen pixels high.
  q.farDetailPixels = 48.0f;
  // Its cost is per triangle: late in a match most of the crowd is under this size, and there a
  // figure's blocks read as well as its details.
  q.tinyDetailPixels = 32.0f;
  return q;
}

std::optional<QualityLevel> ParseQualityLevel(const std::string& word) {
  const std::string w = Lower(word);
  if (w == "low") return QualityLevel::Low;
  if (w == "medium") return QualityLevel::Medium;
  if (w == "high") return QualityLevel::High;
  return std::nullopt;
}

const char* QualityLevelName(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low: return "low";
    case QualityLevel::Medium: return "medium";
    case QualityLevel::High: return "high";
  }
  return "high";
}

bool IsSoftwareRenderer(const std::string& glRenderer) {
  const std::string r = Lower(glRenderer);
  for (const char* cpu :
       {"llvmpipe", "softpipe", "swrast", "software rasterizer", "gdi generic", "microsoft basic render"})
    if (r.find(cpu) != std::string::npos) return true;
  return false;
}

QualityLevel ChooseQualityLevel(const std::string& setting, const std::string& glRenderer) {
  if (auto chosen = ParseQualityLevel(setting)) return *chosen;
  return IsSoftwareRenderer(glRenderer) ? QualityLevel::Low : QualityLevel::High;
}

}  // namespace engine
