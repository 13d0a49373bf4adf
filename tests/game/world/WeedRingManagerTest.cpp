/*
 * Drives the shrinking ring through its stage table and checks states, events, geometry, minimap
 * values and bad tables. The fixture resets the global state (listeners, table, mode flag, random
 * seed), LoadRing builds a small scene, and RunTo feeds UpdateRing a clock in fixed frames. In
 * each stage a safe circle is announced, then the damage boundary shrinks and slides onto it, and
 * the next stage starts from there. One test leaves the clock to the engine's ticks and the match
 * timer instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/SceneLoader.h"
#include "game/core/LevelManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/utils/MyRandom.h"
#include "game/world/WeedRingManager.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;
using QorUtils::MyRandom;

namespace {

// Frames of 1/64 s land exactly on every whole and half second of the schedule.
constexpr float kFrame = 1.0f / 64.0f;
// The ring root sits off the world origin so that a centre taken from the wrong place shows.
const Vector3 kRoot(30.0f, 0.0f, -20.0f);

// Boundary diameter for a fraction with the scene's 20 m .. 400 m ring.
float D(float f) { return 20.0f + 380.0f * f; }

// Holds the engine in an optional so that one test can run several rings, one after another.
// Listeners, table and mode flag are static and outlive the engine, so SetUp and TearDown both put
// them back.
class WeedRingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(TAGALONG_SOURCE_DIR "/assets");
    Log::ResetForTests();
    // Clears old listeners before the fixture adds its own, or events would also reach those of an
    // earlier test.
    GlobalEvent::Dispose();
    WeedRingManager::TimeConfig = WeedRingManager::DefaultTimeConfig();
    // Must be set before LoadRing: a ring loaded with the mode off disables itself.
    GameManager::WEED_OUT_MODE = true;
    MyRandom::SetSeed(12345);
    for (const char* name :
         {GlobalEvents::OnGameShowSafeArea, GlobalEvents::OnGameShowDangerArea, GlobalEvents::OnGameEndDangerArea})
      GlobalEvent::Addlistener(name, QorEvents::GlobalDelegate<>(name, [this, name] { events.push_back(name); }));
  }
  void TearDown() override {
    // The listeners hold `this`, so they have to go before the fixture does.
    GlobalEvent::Dispose();
    WeedRingManager::TimeConfig = WeedRingManager::DefaultTimeConfig();
    GameManager::WEED_OUT_MODE = false;
    MyRandom::ResetSeed();
  }

  // The ring as the city generator writes it.
  WeedRingManager* LoadRing(const Vector3& mapSize = {400, 0, 400}) {
    const Json scene = {{"objects",
                         {{{"name", "WeedRing"},
                           {"transform", {{"position", {kRoot.x, kRoot.y, kRoot.z}}}},
                           {"components",
                            {{{"type", "WeedRingManager"},
                              {"ringRoot", "#WeedRing"},
                              {"safeAreaNode", "#WeedRing/SafeArea"},
                              {"damageAreaNode", "#WeedRing/DamageArea"},
                              {"mapSize", {mapSize.x, mapSize.y, mapSize.z}},
                              {"minSize", {20, 0, 20}}}}},
                           {"children", {{{"name", "SafeArea"}}, {{"name", "DamageArea"}}}}}}}};
    SceneLoader::LoadScene(scene, "ring-test", engine->activeSceneHandle());
    ring = WeedRingManager::Instance();
    return ring;
  }

  // Runs the schedule frame by frame up to and including match time `t`.
  void RunTo(float t) {
    // Time is the frame number times kFrame, not a running sum, so no error builds up. The frame
    // number carries over between calls: times must not decrease, and an earlier `t` does nothing.
    while (static_cast<float>(frame_) * kFrame <= t) {
      ring->UpdateRing(static_cast<float>(frame_) * kFrame);
      ++frame_;
    }
  }

  bool Inside(const Vector3& p, float offset = 0.0f) const { return ring->CheckSafeInArea(p, offset); }
  // A point `metres` from `centre`, in a direction that varies so that no axis is favoured.
  static Vector3 At(const Vector3& centre, float metres, float degrees) {
    const float a = degrees * Mathf::Deg2Rad;
    return centre + Vector3(std::cos(a), 0.0f, std::sin(a)) * metres;
  }

  // A fresh engine for each ring, so that a test can set up several.
  void NewEngine() {
    // `ring` still points into the old engine until LoadRing is called again. Events already
    // recorded and the static settings are left as they are.
    engine.reset();
    engine.emplace();
    frame_ = 0;
  }

  std::optional<Engine> engine{std::in_place};
  WeedRingManager* ring = nullptr;
  std::vector<std::string> events;

 private:
  long frame_ = 0;
};

TEST_F(WeedRingTest, StatesStagesAndEventsFollowTheClock) {
  LoadRing();
  ASSERT_NE(ring, nullptr);
  Transform* safe = ring->safeAreaNode.get();
  Transform* wall = ring->damageAreaNode.get();
  EXPECT_FALSE(safe->gameObject()->activeSelf()) << "hidden until announced";
  EXPECT_FALSE(wall->gameObject()->activeSelf());

  // Whoever hears the announcement must find the new circle already in place.
  float heardDiameter = 0.0f;
  // Holds a local by reference, which is fine as long as no event fires after the test body;
  // TearDown drops the listener.
  GlobalEvent::Addlistener(GlobalEvents::OnGameShowSafeArea,
                           QorEvents::GlobalDelegate<>("probe", [&] { heardDiameter = ring->curSafeDiameter; }));

  struct Row {
    float t;
    DangerState state;
    int stage;
    bool safeShown, wallShown;
  };
  // A state changes on the frame that reaches its time, and its effects follow one frame later. At
  // 5.0 s the state is Start but the circle is still hidden; at 5.02 s it shows. At 25.0 s stage 0
  // ends, and at 25.02 s the index is 1, the circle is hidden again and the wall stays.
  const Row rows[] = {
      {4.98f, DangerState::Wait, 0, false, false},  {5.0f, DangerState::Start, 0, false, false},
      {5.02f, DangerState::Start, 0, true, false},  {9.98f, DangerState::Start, 0, true, false},
      {10.0f, DangerState::Danger, 0, true, false}, {10.02f, DangerState::Danger, 0, true, true},
      {24.98f, DangerState::Danger, 0, true, true}, {25.0f, DangerState::End, 0, true, true},
      {25.02f, DangerState::Wait, 1, false, true},  {27.0f, DangerState::Start, 1, true, true},
      {42.5f, DangerState::Danger, 1, true, true},  {57.0f, DangerState::Start, 2, true, true},
      {75.0f, DangerState::Danger, 2, true, true},  {92.0f, DangerState::Start, 3, true, true},
      {100.0f, DangerState::Danger, 3, true, true}, {110.0f, DangerState::End, 3, true, true},
      {110.02f, DangerState::End, 4, false, true},  {200.0f, DangerState::End, 4, false, true},
  };
  for (const Row& r : rows) {
    RunTo(r.t);
    SCOPED_TRACE("t = " + std::to_string(r.t));
    EXPECT_EQ(static_cast<int>(ring->dangerState), static_cast<int>(r.state));
    EXPECT_EQ(ring->timeConfigIndex, r.stage);
    EXPECT_EQ(safe->gameObject()->activeSelf(), r.safeShown);
    EXPECT_EQ(wall->gameObject()->activeSelf(), r.wallShown);
    // Index 4 means that the table is used up, so there is no row to compare with.
    if (r.stage < 4 && r.state != DangerState::Wait) {  // read as each frame begins
      EXPECT_FLOAT_EQ(ring->curGeneratePoliceRatio, WeedRingManager::TimeConfig[r.stage][5]);
    }
  }
  // Each announcement overwrites the value, so the last one remains: 20 + 380 * 0.15 = 77 m.
  EXPECT_FLOAT_EQ(heardDiameter, D(0.15f)) << "the last announcement's circle";

  std::vector<std::string> expected;
  for (int k = 0; k < 4; ++k)
    expected.insert(expected.end(), {GlobalEvents::OnGameShowSafeArea, GlobalEvents::OnGameShowDangerArea,
                                     GlobalEvents::OnGameEndDangerArea});
  EXPECT_EQ(events, expected);
}

TEST_F(WeedRingTest, BoundaryShrinksAndSlidesOntoEachSafeCircle) {
  LoadRing();
  const auto table = WeedRingManager::DefaultTimeConfig();
  Vector3 stageStart = kRoot;  // where the boundary's centre is when a stage begins
  for (int k = 0; k < 4; ++k) {
    // Columns 1 and 2 are the times at which shrinking starts and ends, 3 and 4 the boundary's
    // size fractions at those times. Column 0, the announcement, is not needed here.
    const float s = table[k][1], e = table[k][2], max = table[k][3], min = table[k][4];
    SCOPED_TRACE("stage " + std::to_string(k));

    // Just before shrinking: stage 0 lets everybody in; later stages keep the last boundary.
    RunTo(s - kFrame);
    const Vector3 safeCentre = ring->curSafePoint;
    EXPECT_FLOAT_EQ(ring->curSafeDiameter, D(min));
    if (k == 0) {
      EXPECT_EQ(safeCentre, kRoot) << "the first circle is the map's centre";
      EXPECT_TRUE(Inside(At(kRoot, 5000.0f, 10.0f)));
    } else {
      // Until shrinking starts, the boundary is still the circle on which the previous stage
      // ended, with that stage's last fraction.
      const float r = D(table[k - 1][4]) * 0.5f;
      EXPECT_TRUE(Inside(At(stageStart, r - 0.05f, 30.0f)));
      EXPECT_FALSE(Inside(At(stageStart, r + 0.05f, 30.0f)));
    }
    // The frame shrinking starts counts already, before the boundary is placed.
    RunTo(s);
    // The same 5000 m point was inside one frame earlier in stage 0; from this frame on the limit
    // holds.
    EXPECT_FALSE(Inside(At(kRoot, 5000.0f, 10.0f)));
    EXPECT_TRUE(Inside(stageStart));
    if (k == 0) {
      EXPECT_TRUE(Inside(At(kRoot, D(1.0f) * 0.5f - 0.1f, -33.7f))) << "the whole map around its centre";
    }

    // One frame in, half way, one frame before the end, and the end itself, so that a jump at
    // either border would show.
    for (float t : {s + kFrame, (s + e) * 0.5f, e - kFrame, e}) {
      RunTo(t);
      SCOPED_TRACE("t = " + std::to_string(t));
      // Size and centre both follow this share of the stage. Half way the boundary has the mean of
      // both diameters and its centre lies midway between the old centre and the announced one.
      const float p = (t - s) / (e - s);
      const float radius = D(max + (min - max) * p) * 0.5f;
      const Vector3 centre = Vector3::Lerp(stageStart, safeCentre, p);
      EXPECT_NEAR(ring->curDamageDiameter * 0.5f, radius, 1e-3f);
      EXPECT_NEAR(Vector3::Distance(ring->curDamagePoint, centre), 0.0f, 1e-3f);
      for (float deg : {0.0f, 135.0f, 250.0f}) {
        // Probes 5 cm either side of the edge, far more than the 1 mm tolerance above, so rounding
        // cannot tip the answer.
        EXPECT_TRUE(Inside(At(centre, radius - 0.05f, deg)));
        EXPECT_FALSE(Inside(At(centre, radius + 0.05f, deg)));
        EXPECT_TRUE(Inside(At(centre, radius + 0.05f, deg), 0.1f)) << "a margin widens the circle";
        EXPECT_FALSE(Inside(At(centre, radius - 0.05f, deg), -0.1f)) << "a negative margin narrows it";
      }
      // The wall's diameter is in x and y and its height in z, so the node's local z is the one
      // that points up.
      const Vector3 scale = ring->damageAreaNode->localScale();
      EXPECT_NEAR(scale.x, radius * 2.0f, 1e-3f);
      EXPECT_NEAR(scale.y, radius * 2.0f, 1e-3f);
      EXPECT_FLOAT_EQ(scale.z, ring->ringHeight);
      EXPECT_NEAR(Vector3::Distance(ring->damageAreaNode->position(), centre), 0.0f, 1e-3f);
    }
    // At the end of the stage the boundary is exactly the announced circle.
    EXPECT_EQ(ring->curDamagePoint, safeCentre);
    EXPECT_FLOAT_EQ(ring->curDamageDiameter, D(min));
    EXPECT_EQ(ring->safeAreaNode->position(), safeCentre);
    stageStart = safeCentre;
  }
  // From 110 s on, and through any extra time (the clock restarts at 0), nothing moves.
  const Vector3 last = ring->curDamagePoint;
  RunTo(150.0f);
  // Calls UpdateRing directly because RunTo cannot go back in time.
  for (float t : {0.5f, 12.0f, 30.0f}) ring->UpdateRing(t);
  EXPECT_EQ(ring->curDamagePoint, last);
  EXPECT_FLOAT_EQ(ring->curDamageDiameter, D(0.15f));
  EXPECT_FALSE(Inside(At(last, D(0.15f) * 0.5f + 0.05f, 60.0f)));
}

TEST_F(WeedRingTest, SafeCirclesRepeatForASeedAndStayInsideTheBoundary) {
  auto circles = [this](int seed) {
    NewEngine();
    LoadRing();
    // Seeded after loading, so that the circles depend on the draws made while the schedule runs.
    MyRandom::SetSeed(seed);
    std::vector<Vector3> centres;
    float t = 0.0f;
    for (int k = 0; k < 4; ++k) {
      const float announce = WeedRingManager::TimeConfig[k][0];
      // Announced a few frames after the stage begins: each state's entry waits a frame.
      for (; t <= announce + 4 * kFrame; t += kFrame) ring->UpdateRing(t);
      const float boundary = ring->curDamageDiameter, circle = ring->curSafeDiameter;
      const Vector3 from = ring->preDamagePoint;
      // One circle lies inside another when the distance between centres plus the inner radius is
      // no more than the outer radius.
      EXPECT_LE(Vector3::Distance(ring->curSafePoint, from) + circle * 0.5f, boundary * 0.5f + 1e-3f)
          << "seed " << seed << " stage " << k << ": the announced circle pokes out of the boundary";
      centres.push_back(ring->curSafePoint);
    }
    return centres;
  };
  // Two separate runs with the same seed must agree in all four centres, and the first is the
  // ring's own centre.
  const auto a = circles(7), b = circles(7);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a[0], kRoot);
  int moved = 0, differs = 0;
  // Sixty seeds with three later circles each give 180 chances to move. Seed 7 is among them and
  // equals `a`, so `differs` can reach 59 at most.
  for (int seed = 0; seed < 60; ++seed) {
    const auto c = circles(seed);
    for (int k = 1; k < 4; ++k) moved += Vector3::Distance(c[k], c[k - 1]) > 1.0f;
    differs += c != a;
  }
  EXPECT_GT(moved, 30) << "about half the later circles move off centre";
  EXPECT_GT(differs, 50);
}

TEST_F(WeedRingTest, MinimapConversions) {
  LoadRing({400, 0, 200});  // not square, so a swapped axis shows
  ring->curSafePoint = kRoot + Vector3(100, 3, -50);
  ring->curSafeDiameter = 100;
  ring->curDamagePoint = kRoot + Vector3(-40, 0, 25);
  ring->curDamageDiameter = 300;
  // Offsets from the ring's centre are scaled to 1024 units per map side: 50 / 400 * 1024 = 128
  // across and 50 / 200 * 1024 = 256 up. World z becomes map y, and height is dropped.
  EXPECT_EQ(ring->ConvertPosToMiniMap(kRoot + Vector3(50, 7, 50)), Vector3(128, 256, 0));
  EXPECT_EQ(ring->ConvertPosToMiniMap(kRoot), Vector3::zero);
  EXPECT_EQ(ring->GetUISafeAreaPos(), Vector3(256, -256, 0));
  // -40 / 400 * 1024 = -102.4 and 25 / 200 * 1024 = 128.
  EXPECT_EQ(ring->GetUIDamageAreaPos(), Vector3(-102.4f, 128, 0));
  EXPECT_FLOAT_EQ(ring->GetUISafeAreaRadius(), 1.0f);
  EXPECT_FLOAT_EQ(ring->GetUIDanagerAreaRadius(), 3.0f);

  // A ring without an extent answers at the centre rather than with NaN.
  ring->mapSize = Vector3::zero;
  EXPECT_EQ(ring->ConvertPosToMiniMap(kRoot + Vector3(50, 0, 50)), Vector3::zero);
  EXPECT_EQ(ring->GetUISafeAreaRadius(), 0.0f);
}

TEST_F(WeedRingTest, RingRulesOffMeansEverybodyIsSafe) {
  GameManager::WEED_OUT_MODE = false;
  LoadRing();
  EXPECT_FALSE(ring->enabled());
  EXPECT_FALSE(ring->damageAreaNode->gameObject()->activeSelf());
  const Vector3 far = At(kRoot, 900.0f, 45.0f);
  EXPECT_TRUE(ring->CheckSafeInArea(far, 0.0f));
  EXPECT_TRUE(ring->IsInSafeCircle(far, 0.0f));

  // And a ring that did run answers "safe" again once the mode is switched off.
  NewEngine();
  GameManager::WEED_OUT_MODE = true;
  LoadRing();
  // Well into the schedule, the boundary is smaller than the map. The two assertions first prove
  // that the far point is unsafe, so that the change afterwards can come from the flag alone.
  RunTo(60.0f);
  ASSERT_FALSE(Inside(far));
  ASSERT_FALSE(ring->IsInSafeCircle(far, 0.0f));
  GameManager::WEED_OUT_MODE = false;
  EXPECT_TRUE(Inside(far));
  EXPECT_TRUE(ring->IsInSafeCircle(far, 0.0f));
}

// The ring reads the match manager's clock each frame, and only while the match is ready.
TEST_F(WeedRingTest, RunsOnTheMatchClockOnlyWhileTheMatchIsReady) {
  for (bool mode : {true, false}) {
    SCOPED_TRACE(mode ? "ring mode on" : "ring mode off");
    NewEngine();
    // Both passes share one fixture, and NewEngine does not clear the recorded events.
    events.clear();
    GameManager::WEED_OUT_MODE = mode;
    auto* level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    LoadRing();
    // Twenty seconds would be long past the first announcement at 5 s; the ring has to stay in
    // Wait because the match is not ready.
    for (int f = 0; f < 60 * 20; ++f) engine->Tick(1.0f / 60.0f);
    EXPECT_EQ(static_cast<int>(ring->dangerState), static_cast<int>(DangerState::Wait)) << "no match yet";

    level->GameReady = true;
    level->timer.StartTimer(121.0f);
    for (int f = 0; f < 60 * 18; ++f) engine->Tick(1.0f / 60.0f);
    const float t = level->timer.ElapseTime();
    ASSERT_NEAR(t, 18.0f, 0.05f);
    if (mode) {
      EXPECT_EQ(static_cast<int>(ring->dangerState), static_cast<int>(DangerState::Danger));
      // Stage 0 shrinks from 1.0 to 0.65 between 10 s and 25 s. At 18 s the fraction is 1 - 0.35 *
      // 8 / 15, about 0.813, which makes 329 m. The boundary loses about 8.9 m a second, so 0.5 m
      // allows for some three frames.
      EXPECT_NEAR(ring->curDamageDiameter, D(1.0f - 0.35f * (t - 10.0f) / 15.0f), 0.5f);
      // The safe circle at 5 s and the danger at 10 s; the end event is not due before 25 s.
      EXPECT_EQ(events.size(), 2u);
    } else {
      EXPECT_EQ(static_cast<int>(ring->dangerState), static_cast<int>(DangerState::Wait));
      EXPECT_TRUE(events.empty());
      EXPECT_TRUE(ring->CheckSafeInArea(At(kRoot, 900.0f, 0.0f), 0.0f));
    }
  }
}

TEST_F(WeedRingTest, StageTableTextRefusesShortRowsAndKeepsTheRest) {
  const int warnings = Log::Count(LogLevel::Warning);
  // Rows are parted by bars and values by commas, and the result is the number of rows accepted.
  // The middle row has three values of the six and is dropped without taking the others with it.
  EXPECT_EQ(WeedRingManager::SetTimeConfig("0,10,20,1,0.5,0.1| 5,6,7 |20,30,40,0.5,0.2,0.2"), 2);
  EXPECT_EQ(Log::Count(LogLevel::Warning), warnings + 1) << "one line for the refused row";
  const auto lines = Log::Lines();
  // Rows are counted from 0 in the message, so the second one is "row 1".
  EXPECT_NE(lines.back().text.find("row 1"), std::string::npos) << lines.back().text;
  EXPECT_EQ(WeedRingManager::TimeConfig,
            (WeedRingManager::StageTable{{0, 10, 20, 1, 0.5f, 0.1f}, {20, 30, 40, 0.5f, 0.2f, 0.2f}}));

  // A value that is not a number is read as 0 and the row is kept, unlike a row that is too short.
  EXPECT_EQ(WeedRingManager::SetTimeConfig("5,x,30,1,0.5,0.1"), 1);
  EXPECT_EQ(WeedRingManager::TimeConfig, (WeedRingManager::StageTable{{5, 0, 30, 1, 0.5f, 0.1f}}));

  // Nothing usable (short, or not a finite number): the table stays as it was.
  EXPECT_EQ(WeedRingManager::SetTimeConfig("1,2,3|"), 0);
  EXPECT_EQ(WeedRingManager::SetTimeConfig(WeedRingManager::StageTable{{5, 10, NAN, 1, 0.5f, 0.1f}}), 0);
  // Still the table of the last accepted call: with no usable row the old one is not replaced by
  // an empty table.
  EXPECT_EQ(WeedRingManager::TimeConfig, (WeedRingManager::StageTable{{5, 0, 30, 1, 0.5f, 0.1f}}));
}

TEST_F(WeedRingTest, ARingOnABadTableSkipsShortRowsAndNeverDividesByZero) {
  // Written straight into the table, around the checks: the ring itself must cope.
  WeedRingManager::TimeConfig = {{1, 2}, {3, 5, 5, 1.0f, 0.5f, 0.3f}, {}, {8, 9, 12, 0.5f, 0.25f, 0.2f}};
  LoadRing();
  auto refusals = [] {
    int n = 0;
    for (const LogLine& l : Log::Lines()) n += l.text.find("refused") != std::string::npos;
    return n;
  };
  // Taken after loading, so that just the lines written while the schedule runs are counted.
  const int before = refusals();
  // By 6 s the ring has skipped row 0, run row 1, whose shrinking starts and ends at 5 s, and
  // skipped the empty row 2, so it waits at row 3.
  RunTo(6.0f);
  EXPECT_EQ(refusals(), before + 2) << "one line for each short row";
  EXPECT_EQ(ring->timeConfigIndex, 3);
  EXPECT_TRUE(std::isfinite(ring->curDamageDiameter));
  // With equal start and end times the share of the stage would be 0 / 0; the ring must go
  // straight to the end size, 20 + 380 * 0.5 = 210 m.
  EXPECT_FLOAT_EQ(ring->curDamageDiameter, D(0.5f)) << "a stage that ends where it starts shrinks at once";
  RunTo(20.0f);
  EXPECT_EQ(ring->timeConfigIndex, 4);
  EXPECT_FLOAT_EQ(ring->curDamageDiameter, D(0.25f));
  // Three events for each of the two usable rows; skipped rows announce nothing.
  EXPECT_EQ(events.size(), 6u) << "two stages ran";
}

}  // namespace
