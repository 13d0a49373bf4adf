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

}  // namespace
