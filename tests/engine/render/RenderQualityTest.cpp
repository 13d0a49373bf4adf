/*
 * Pins down how a quality level is chosen and how the levels relate to each other. The first test
 * feeds pairs of saved setting and driver name to ChooseQualityLevel: a known level name wins,
 * while auto, an empty setting or an unknown word leaves the choice to the driver. The second
 * fixes a set of exact High values, then compares neighbouring levels, so Low and Medium can be
 * retuned as long as their order holds.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderQuality.h"

using namespace engine;

TEST(RenderQuality, AutoPicksTheCheapLevelOnlyForCpuRenderers) {
  struct Case {
    const char* setting;
    const char* driver;
    QualityLevel level;
  } cases[] = {
      {"auto", "llvmpipe (LLVM 15.0.6, 256 bits)", QualityLevel::Low},
      {"auto", "softpipe", QualityLevel::Low},
      {"auto", "Mesa Software Rasterizer", QualityLevel::Low},
      {"auto", "Microsoft Basic Render Driver", QualityLevel::Low},
      {"auto", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", QualityLevel::High},
      {"auto", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", QualityLevel::High},
      {"", "NVIDIA GeForce GTX 1060/PCIe/SSE2", QualityLevel::High},     // nothing saved yet
      {"high", "llvmpipe (LLVM 15.0.6, 256 bits)", QualityLevel::High},  // the player's choice wins
      {"Medium", "llvmpipe", QualityLevel::Medium},
      {"low", "NVIDIA GeForce GTX 1060/PCIe/SSE2", QualityLevel::Low},
      {"ultra", "llvmpipe", QualityLevel::Low},  // an unknown word is treated as auto
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseQualityLevel(c.setting, c.driver), c.level) << c.setting << " on " << c.driver;
}

TEST(RenderQuality, HighIsTheFullLookAndEachLevelBelowCostsLess) {
  const RenderQuality high = RenderQuality::For(QualityLevel::High);
  EXPECT_EQ(high.msaaSamples, 4);
  EXPECT_EQ(high.shadowMapSize, 2048);
  EXPECT_TRUE(high.cameraDepthTexture);
  EXPECT_EQ(high.particleStride, 1);
  EXPECT_EQ(high.farDetailPixels, 0.0f);  // every figure in full
  EXPECT_EQ(high.tinyDetailPixels, 0.0f);
  EXPECT_TRUE(high.uiMipBlend);
  const RenderQuality levels[] = {RenderQuality::For(QualityLevel::Low), RenderQuality::For(QualityLevel::Medium),
                                  high};
  // Compares Low with Medium, then Medium with High, so the array must stay sorted from cheapest
  // to richest. Sample counts, map sizes and on/off features (false orders below true) may not
  // drop along it, while the particle stride and detail thresholds may not rise; equal values
  // pass.
  for (int i = 0; i + 1 < 3; ++i) {
    const RenderQuality &cheap = levels[i], &rich = levels[i + 1];
    EXPECT_LE(cheap.msaaSamples, rich.msaaSamples);
    EXPECT_LE(cheap.shadowMapSize, rich.shadowMapSize);
    EXPECT_LE(cheap.cameraDepthTexture, rich.cameraDepthTexture);
    EXPECT_GE(cheap.particleStride, rich.particleStride);
    EXPECT_GE(cheap.farDetailPixels, rich.farDetailPixels);
    EXPECT_GE(cheap.tinyDetailPixels, rich.tinyDetailPixels);
    EXPECT_LE(cheap.tinyDetailPixels, cheap.farDetailPixels);  // tiny figures are a part of the far ones
    EXPECT_LE(cheap.uiMipBlend, rich.uiMipBlend);
  }
  // A level's name has to parse back to the same level, or a name written out would return as
  // another choice.
  for (QualityLevel l : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High})
    EXPECT_EQ(ParseQualityLevel(QualityLevelName(l)), l);
}
