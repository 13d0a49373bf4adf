/*
 * Checks the vertex animation code without drawing anything. FrameAt is tested as plain arithmetic
 * on time, offset and clip range, and Bake by reading back the texture and bounds it makes from
 * lists of positions. The last test joins the two: a pair of VatRenderers share one bake, mesh and
 * material, yet play different clips.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VatRenderer.h"

using namespace engine;

TEST(VertexAnimationTest, FrameAtLoopsTheClipFromItsOffset) {
  struct Case {
    float time, offset;
    int start, end;
    float fps;
    int frame;
  } cases[] = {
      {0.0f, 0.0f, 0, 9, 10, 0},                                   // first frame at t = 0
      {0.05f, 0.0f, 0, 9, 10, 0},                                  // still frame 0 until 1/fps
      {0.1f, 0.0f, 0, 9, 10, 1},      {0.95f, 0.0f, 0, 9, 10, 9},  // last frame of the clip
      {1.0f, 0.0f, 0, 9, 10, 0},                                   // wraps
      {2.35f, 0.0f, 10, 14, 10, 13},   // a clip in the middle of the texture: 23 steps, 23 % 5 = 3
      {0.0f, 0.3f, 10, 14, 10, 13},    // an offset starts the instance later in its loop
      {0.0f, -0.1f, 10, 14, 10, 14},   // negative offsets wrap backwards, never below the clip
      {0.0f, -2.05f, 10, 14, 10, 14},  // floor(-20.5) = -21 steps; -21 mod 5 = 4
      {5.0f, 0.0f, 14, 10, 10, 10},    // reversed range is the same clip
      {3.0f, 0.0f, 7, 7, 30, 7},       // a one-frame clip holds
      {3.0f, 0.0f, 4, 8, 0, 4},        // no frame rate holds the first frame
  };
  // The expected frames follow one rule: floor((time + offset) * fps), wrapped to the clip length,
  // plus the lower end of the clip. For 0.3 s of offset at 10 fps in clip 10..14 that is 3 steps,
  // so frame 13.
  for (const Case& c : cases)
    EXPECT_EQ(VertexAnimation::FrameAt(c.time, c.offset, c.start, c.end, c.fps), c.frame)
        << "t=" << c.time << " offset=" << c.offset << " clip " << c.start << ".." << c.end;
}

TEST(VertexAnimationTest, BakeWritesOneRowPerFrameAndOneColumnPerVertex) {
  std::vector<std::vector<Vector3>> frames = {
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0.5f, 0}, {1, 0.5f, 0}, {0, 1.5f, 2}},
  };
  auto baked = VertexAnimation::Bake(frames);
  ASSERT_NE(baked, nullptr);
  EXPECT_EQ(baked->frameCount, 2);
  EXPECT_EQ(baked->vertexCount, 3);
  EXPECT_EQ(baked->texture->width(), 3);
  EXPECT_EQ(baked->texture->height(), 2);
  EXPECT_EQ(baked->texture->format(), TextureFormat::RGBAFloat);
  // Column 2, row 1 is the third vertex of the second frame; the position fills red, green and
  // blue, and alpha is 1.
  EXPECT_EQ(baked->texture->GetPixel(2, 1), Color(0, 1.5f, 2, 1));
  EXPECT_EQ(baked->texture->GetPixel(1, 0), Color(1, 0, 0, 1));
  EXPECT_EQ(baked->bounds.min(), Vector3(0, 0, 0));
  // The largest value is taken on each axis by itself: x comes from the second vertex, y and z
  // from the third vertex in frame 1.
  EXPECT_EQ(baked->bounds.max(), Vector3(1, 1.5f, 2));

  Log::ResetForTests();
  // Leaves frame 1 with two vertices against three in frame 0. Uneven frames and an empty list are
  // both refused with a null result and one logged error each.
  frames[1].pop_back();
  EXPECT_EQ(VertexAnimation::Bake(frames), nullptr);
  EXPECT_EQ(VertexAnimation::Bake({}), nullptr);
  EXPECT_EQ(Log::Count(LogLevel::Error), 2);
}

TEST(VertexAnimationTest, VatRendererClipsArePerInstanceAndBoundsCoverEveryFrame) {
  Engine e;
  std::vector<std::vector<Vector3>> frames(20, std::vector<Vector3>(3));
  // Only the third vertex moves, rising from 1.0 in frame 0 to 1.0 + 0.1 * 19 = 2.9 in frame 19.
  for (int f = 0; f < 20; ++f) frames[f] = {{0, 0, 0}, {1, 0, 0}, {0, 1.0f + 0.1f * f, 0}};
  auto baked = VertexAnimation::Bake(frames);
  auto material = VertexAnimation::CreateMaterial(*baked, 10.0f);
  auto mesh = MeshBuilder::Box(Vector3::one);
  VatRenderer* crowd[2];
  for (auto*& r : crowd) {
    r = GameObject::Create("Walker")->AddComponent<VatRenderer>();
    r->animation = baked;
    r->mesh = mesh;
    r->sharedMaterial = material;
  }
  crowd[0]->SetClip(0, 9, 0.0f);
  crowd[1]->SetClip(10, 19, 0.25f);
  EXPECT_EQ(crowd[0]->FrameAt(0.5f), 5);
  // (0.5 + 0.25) * 10 = 7.5, so 7 whole steps into a clip that starts at 10.
  EXPECT_EQ(crowd[1]->FrameAt(0.5f), 17);
  EXPECT_FALSE(material->Has("_StartFrame")) << "clips live in the blocks, not the shared material";
  crowd[1]->transform()->set_position(Vector3(5, 0, 0));
  const Bounds b = crowd[1]->bounds();
  // The height is that of the tallest baked frame, which the one-unit box mesh could not reach, so
  // the bounds come from the animation. The x check shows them moved along with the object.
  EXPECT_NEAR(b.max().y, 2.9f, 1e-5f);
  EXPECT_NEAR(b.min().x, 5.0f, 1e-5f);
  EXPECT_NE(dynamic_cast<MeshRenderer*>(crowd[0]), nullptr);
}
