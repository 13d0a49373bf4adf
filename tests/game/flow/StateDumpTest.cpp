/*
 * Puts a ring with a known two-stage schedule into a test world and checks the ring section of the
 * headless state dump: the current values as set, and for each stage the circle diameters worked
 * out from its fractions.
 */
#include <gtest/gtest.h>

#include "game/flow/HeadlessMatchRunner.h"
#include "tests/game/ui/UIMiniMapTestWorld.h"

using namespace engine;

namespace {

// The ring part of the dump: where the ring stands, and its schedule with the circle sizes.
TEST(StateDumpTest, RingCarriesItsStateAndEveryStageWithItsDiameters) {
  hudtest::HudWorld hud;  // map 400 m, smallest boundary 20 m
  const WeedRingManager::StageTable shipped = WeedRingManager::TimeConfig;
  // The call returns the number of stages it read.
  ASSERT_EQ(WeedRingManager::SetTimeConfig("0,10,20,1,0.5,0.1|20,30,40,0.5,0.2,0.2"), 2);
  hud.RingInStage(1);
  hud.ring->curSafePoint = Vector3(10, 0, -5);
  hud.ring->curSafeDiameter = 96.0f;
  hud.ring->curDamageDiameter = 150.0f;

  const OrderedJson ring = HeadlessMatchRunner::StateDump()["ring"];
  // Put back as soon as the dump is taken, before a failing ASSERT below could leave the test
  // early with the changed table.
  WeedRingManager::TimeConfig = shipped;

  EXPECT_EQ(ring["timeConfigIndex"], 1);
  EXPECT_EQ(ring["dangerState"], "Danger");
  EXPECT_EQ(ring["curSafePoint"], OrderedJson::array({10.0f, 0.0f, -5.0f}));
  EXPECT_EQ(ring["curSafeDiameter"], 96.0);
  EXPECT_EQ(ring["curDamageDiameter"], 150.0);
  ASSERT_EQ(ring["stages"].size(), 2u);
  struct Stage {
    double w, s, e, max, min, ratio, from, to;  // as the table is written, not as floats
  };
  // A fraction f gives a diameter of 20 + (400 - 20) * f. So 1 gives 400, 0.5 gives 210 and 0.2
  // gives 96, and each stage starts at the size where the one before it ended.
  const Stage expected[] = {
      {0, 10, 20, 1, 0.5, 0.1, 400, 210},
      {20, 30, 40, 0.5, 0.2, 0.2, 210, 96},
  };
  for (size_t i = 0; i < 2; ++i) {
    const OrderedJson& got = ring["stages"][i];
    const Stage& want = expected[i];
    EXPECT_EQ(got["stage"], i);
    EXPECT_EQ(got["w"], want.w);
    EXPECT_EQ(got["s"], want.s);
    EXPECT_EQ(got["e"], want.e);
    EXPECT_EQ(got["max"], want.max);
    EXPECT_EQ(got["min"], want.min);
    EXPECT_EQ(got["ratio"], want.ratio);
    EXPECT_EQ(got["boundaryDiameterFrom"], want.from) << i;
    EXPECT_EQ(got["boundaryDiameterTo"], want.to) << i;
    EXPECT_EQ(got["safeCircleDiameter"], want.to) << i;
  }
}

}  // namespace
