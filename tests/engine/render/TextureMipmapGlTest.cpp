/*
 * Loads a generated 10x6 picture with mipmaps, lets glHandle put it on the GPU, then reads the
 * smaller levels back and compares them byte for byte with those kept in the texture object. The
 * filter and the highest level are checked too, since both decide which levels GL samples. The
 * picture lives in a temporary folder that is removed once the handle has been obtained.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Core.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/GlTestContext.h"

using namespace engine;
namespace fs = std::filesystem;

// A texture sampled through levels it does not all have is incomplete and samples black, so
// every level down to 1x1 must reach the GPU, each the one made on the CPU.
TEST(TextureMipmapGlTest, ALoadedPictureUploadsEveryLevelItMade) {
  TAGALONG_REQUIRE_GL(gl, 32, 32);
  const fs::path root = fs::temp_directory_path() / ("tagalong-texmip-" + std::to_string(::getpid()));
  fs::create_directories(root);
  std::vector<uint8_t> px;
  // Red climbs by 4 a pixel, up to 4 * 59 = 236, so it fits a byte and no two pixels are alike.
  // Full alpha means premultiplying leaves the colours unchanged.
  for (int i = 0; i < 10 * 6; ++i) px.insert(px.end(), {static_cast<uint8_t>(4 * i), 80, 160, 255});
  ASSERT_TRUE(WritePngRgba((root / "pic.png").string(), 10, 6, px));
  Resources::SetRoot(root);
  Texture2D::decodeOnWorkers = true;
  auto tex = Texture2D::Load("pic", ImageAlpha::Premultiplied, Mipmaps::Generate);
  Texture2D::decodeOnWorkers = false;
  Log::ResetForTests();
  // Asking for the handle is the first use of the pixels, so it comes before the folder is deleted
  // and after the log is reset.
  glBindTexture(GL_TEXTURE_2D, tex->glHandle());
  Resources::SetRoot(TAGALONG_TEST_ASSETS);
  fs::remove_all(root);
  EXPECT_EQ(Log::Count(LogLevel::Warning), 0) << "the picture itself, not the white stand-in";
  const auto& levels = tex->mipLevels();
  ASSERT_EQ(levels.size(), 3u) << "10x6, then 5x3, 2x1 and 1x1";
  GLint minFilter = 0, maxLevel = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
  EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
  EXPECT_EQ(maxLevel, 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  for (GLint level = 1; level <= 3; ++level) {
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
    std::vector<uint8_t> got(static_cast<size_t>(w) * h * 4);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, got.data());
    // mipLevels leaves out the full-size picture, so GL level 1 (5x3) is entry 0 and level 3 (1x1)
    // is entry 2.
    EXPECT_EQ(got, levels[static_cast<size_t>(level - 1)]) << "level " << level << " (" << w << "x" << h << ")";
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
