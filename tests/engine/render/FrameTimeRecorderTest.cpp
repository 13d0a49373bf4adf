/*
 * Feeds a recorder known frame times and checks its percentiles, frame rate and report text, first
 * by adding frames directly and then by ticking an engine it is installed in.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/FrameTimeRecorder.h"

using namespace engine;

TEST(FrameTimeRecorder, NearestRankPercentilesOverTheWholeRunAndEachWindow) {
  FrameTimeRecorder r;
  // Frames of 1..100 ms in shuffled order, the first half in the first 30 s of game time.
  for (int i = 0; i < 100; ++i) {
    // 37 shares no factor with 100, so each value from 1 to 100 comes up exactly once: 1, 38, 75,
    // 12 and so on.
    const int ms = (i * 37) % 100 + 1;
    r.AddFrame(ms, i < 50 ? 10.0 : 40.0);
  }
  const auto all = r.Summarise();
  EXPECT_EQ(all.frames, 100);
  EXPECT_DOUBLE_EQ(all.p50Ms, 50);
  EXPECT_DOUBLE_EQ(all.p90Ms, 90);
  EXPECT_DOUBLE_EQ(all.p99Ms, 99);
  EXPECT_DOUBLE_EQ(all.maxMs, 100);
  // The times 1 to 100 add up to 5050 ms, so 100 frames give about 19.8 fps.
  EXPECT_NEAR(all.fps, 1000.0 * 100 / 5050, 1e-9);
  const auto first = r.Summarise(0, 30), second = r.Summarise(30, 60);
  EXPECT_EQ(first.frames + second.frames, 100);
  EXPECT_EQ(r.Summarise(60, 90).frames, 0);
  EXPECT_NE(r.Report().find("frame ms  30- 60 s"), std::string::npos);
}

TEST(FrameTimeRecorder, ASpanForgetsEarlierFramesAndCountsGameTimeFromItsOwnStart) {
  Engine engine;
  FrameTimeRecorder* r = FrameTimeRecorder::Install(engine);
  for (int i = 0; i < 40; ++i) engine.Tick(0.05f);  // two seconds before the match
  r->StartSpan();
  for (int i = 0; i < 10; ++i) engine.Tick(0.05f);
  EXPECT_EQ(r->frameCount(), 10);
  // Ten ticks of 0.05 s end at 0.5 s; the 0.51 leaves room for rounding.
  EXPECT_EQ(r->Summarise(0.0, 0.51).frames, 10);
  EXPECT_NE(r->Report().find("frame ms   0- 30 s"), std::string::npos);
  EXPECT_EQ(r->Report().find("frame ms  30- 60 s"), std::string::npos);
}
