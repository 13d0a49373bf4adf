#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Core.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Texture2D.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A 2x1 picture under a root of its own: a half-transparent red pixel and an opaque blue one.
class TextureLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::ResetForTests();
    root_ = fs::temp_directory_path() / ("tagalong-texload-" + std::to_string(::getpid()));
    fs::create_directories(root_);
    ASSERT_TRUE(WritePngRgba((root_ / "pic.png").string(), 2, 1, {200, 0, 0, 128, 0, 0, 255, 255}));
    Resources::SetRoot(root_);
  }
  void TearDown() override {
    Texture2D::decodeOnWorkers = false;
    Resources::SetRoot(TAGALONG_TEST_ASSETS);
    fs::remove_all(root_);
  }
  fs::path root_;
};

TEST_F(TextureLoadTest, PixelsAreDecodedOnFirstUseWithTheAlphaAsked) {
  auto straight = Texture2D::Load("pic");
  auto premultiplied = Texture2D::Load("pic", ImageAlpha::Premultiplied);
  EXPECT_EQ(straight->width(), 2);
  EXPECT_EQ(straight->height(), 1);
  EXPECT_TRUE(straight->pixelsPending()) << "loading reads only the size";

  EXPECT_EQ(Color32(straight->GetPixel(0, 0)).r, 200);
  EXPECT_FALSE(straight->pixelsPending());
  EXPECT_EQ(premultiplied->bytes(), (std::vector<uint8_t>{100, 0, 0, 128, 0, 0, 255, 255}));
  EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(TextureLoadTest, PixelsThatCannotBeDecodedLaterDrawWhiteAtTheSizeGiven) {
  auto tex = Texture2D::Load("pic");
  // The file is cut after its header between the load and the first draw.
  fs::resize_file(root_ / "pic.png", 40);
  EXPECT_EQ(tex->GetPixel(1, 0), Color::white);
  EXPECT_EQ(tex->bytes().size(), 2u * 1u * 4u);
  EXPECT_EQ(Log::Count(LogLevel::Warning), 1) << "one line naming the texture";
}

// Every pixel different, sizes odd in one direction, so a level made from the wrong pixels or
// rows shows.
std::vector<uint8_t> Gradient(int w, int h) {
  std::vector<uint8_t> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px.insert(px.end(),
                {static_cast<uint8_t>(40 * x), static_cast<uint8_t>(60 * y), 90, static_cast<uint8_t>(50 + 30 * x)});
  return px;
}

TEST_F(TextureLoadTest, APictureDecodedOnAWorkerIsTheOneDecodedAtFirstUse) {
  ASSERT_TRUE(WritePngRgba((root_ / "grad.png").string(), 6, 3, Gradient(6, 3)));
  auto inline_ = Texture2D::Load("grad", ImageAlpha::Premultiplied, Mipmaps::Generate);
  Texture2D::decodeOnWorkers = true;
  auto worker = Texture2D::Load("grad", ImageAlpha::Premultiplied, Mipmaps::Generate);
  EXPECT_TRUE(worker->pixelsPending()) << "pending until first use, wherever it decodes";

  EXPECT_EQ(worker->bytes(), inline_->bytes());
  EXPECT_FALSE(worker->pixelsPending());
  ASSERT_EQ(worker->mipLevels().size(), 2u) << "6x3, then 3x1 and 1x1";
  EXPECT_EQ(worker->mipLevels(), inline_->mipLevels());
  EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(TextureLoadTest, APictureThatFailsToDecodeOnAWorkerDrawsWhiteAndSaysSo) {
  fs::resize_file(root_ / "pic.png", 40);  // the header is whole, the pixels are not
  Texture2D::decodeOnWorkers = true;
  auto tex = Texture2D::Load("pic", ImageAlpha::Straight, Mipmaps::Generate);
  ASSERT_NE(tex, Texture2D::white()) << "the size could be read";
  EXPECT_EQ(tex->GetPixel(0, 0), Color::white);
  EXPECT_EQ(tex->mipLevels(), (std::vector<std::vector<uint8_t>>{{255, 255, 255, 255}}));
  EXPECT_EQ(Log::Count(LogLevel::Warning), 1) << "one line naming the texture";
}

TEST_F(TextureLoadTest, MipLevelsAreMadeAgainAfterThePixelsChange) {
  auto tex = Texture2D::Load("pic", ImageAlpha::Straight, Mipmaps::Generate);
  EXPECT_EQ(tex->mipLevels(), (std::vector<std::vector<uint8_t>>{{100, 0, 128, 192}}));
  tex->SetPixel(1, 0, Color(0, 0, 0, 1));
  tex->Apply();
  EXPECT_EQ(tex->mipLevels(), (std::vector<std::vector<uint8_t>>{{100, 0, 0, 192}}));
}

// Each level samples the one above at its texel centres with bilinear weights, as a GPU blit
// does: a plain 2x2 mean where the size is even.
TEST(HalveRgbaTest, FiltersEachTexelFromTheLevelAbove) {
  struct Case {
    int w, h;
    std::vector<uint8_t> in, out;
  };
  const Case cases[] = {
      {2, 2, {0, 0, 0, 0, 100, 0, 0, 0, 0, 200, 0, 0, 100, 200, 0, 255}, {50, 100, 0, 64}},    // the 2x2 mean, rounded
      {4, 1, {0, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0}, {5, 0, 0, 0, 25, 0, 0, 0}},  // pairs, a row
      {3, 1, {0, 0, 0, 0, 90, 0, 0, 0, 250, 0, 0, 0}, {90, 0, 0, 0}},  // odd: the centre lands on the middle texel
      {1, 2, {10, 20, 30, 40, 30, 40, 50, 60}, {20, 30, 40, 50}},      // one column halves to one texel
      {1, 1, {7, 8, 9, 10}, {7, 8, 9, 10}},                            // 1x1 stays itself
  };
  for (const Case& c : cases) EXPECT_EQ(HalveRgba(c.in, c.w, c.h), c.out) << c.w << "x" << c.h;
}

}  // namespace
