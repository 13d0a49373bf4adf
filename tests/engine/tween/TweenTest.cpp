/*
 * Exercises the tween module through its public handles: values, delays, loops, pausing, tags,
 * callbacks and lifetime. A tween reads and writes a variable through a getter and a setter and
 * moves only when the engine ticks, so the tests create tweens, step frames of 0.125 s and compare
 * the variables. A handle may outlive its tween and must then do nothing. Callbacks may kill,
 * complete or create tweens during an update. The last test does without the fixture to see what
 * happens when the module or the engine is absent.
 */
#include <string>
#include <vector>

#include "TweenFixture.h"

namespace engine {
namespace {

// Sets no ease, so callers that check values midway ask for Linear. The variable is held by
// reference and must stay alive while frames run.
Tween FloatTween(float& x, float to, float duration) {
  return Tweens::To<float>([&x] { return x; }, [&x](float v) { x = v; }, to, duration);
}

TEST_F(TweenTest, FloatReachesItsEndExactlyAndCompletesOnce) {
  float x = 0.1f;
  int completed = 0, killed = 0;
  Tween t = FloatTween(x, 0.3f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
  EXPECT_TRUE(t.IsPlaying());
  Frames(4);
  EXPECT_NEAR(x, 0.2f, 1e-6f);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
  Frames(4);
  // Exact on purpose: 0.1 + (0.3 - 0.1) can round to a neighbour of 0.3 in float, so the last
  // update has to deliver the end value itself.
  EXPECT_EQ(x, 0.3f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(killed, 1);
  EXPECT_FALSE(t.IsActive());
  // More frames after the end must neither write x nor report completion again.
  Frames(4);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(x, 0.3f);
}

TEST_F(TweenTest, EveryValueTypeInterpolatesAndLands) {
  int i = 0;
  Vector2 v2(0, 0);
  Vector3 v3(1, 2, 3);
  Vector4 v4(0, 0, 0, 0);
  Color c(0, 0, 0, 0);
  Quaternion q = Quaternion::identity;
  // A Tween is a handle, so setting the ease on this by-value copy changes the same tween.
  auto lin = [](Tween t) { t.SetEase(Ease::Linear); };
  lin(Tweens::To<int>([&] { return i; }, [&](int v) { i = v; }, 10, 1.0f));
  lin(Tweens::To<Vector2>([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2(2, -4), 1.0f));
  lin(Tweens::To<Vector3>([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3(3, 2, 1), 1.0f));
  lin(Tweens::To<Vector4>([&] { return v4; }, [&](Vector4 v) { v4 = v; }, Vector4(4, 4, 4, 4), 1.0f));
  lin(Tweens::To<Color>([&] { return c; }, [&](Color v) { c = v; }, Color(1, 0.5f, 0, 1), 1.0f));
  lin(Tweens::To<Quaternion>([&] { return q; }, [&](Quaternion v) { q = v; }, Quaternion::Euler(0, 90, 0), 1.0f));
  // Half the duration, so each component is midway between its ends: v3.z goes from 3 to 1 and
  // stands at 2.
  Frames(4);
  EXPECT_EQ(i, 5);
  EXPECT_FLOAT_EQ(v2.x, 1.0f);
  EXPECT_FLOAT_EQ(v2.y, -2.0f);
  EXPECT_FLOAT_EQ(v3.x, 2.0f);
  EXPECT_FLOAT_EQ(v3.z, 2.0f);
  EXPECT_FLOAT_EQ(v4.w, 2.0f);
  EXPECT_FLOAT_EQ(c.g, 0.25f);
  // The angle is recovered from a quaternion, hence a tolerance instead of an exact comparison.
  EXPECT_NEAR(q.eulerAngles().y, 45.0f, 1e-3f);
  Frames(4);
  EXPECT_EQ(i, 10);
  EXPECT_EQ(v2.y, -4.0f);
  EXPECT_EQ(v3.x, 3.0f);
  EXPECT_EQ(v3.z, 1.0f);
  EXPECT_EQ(v4.x, 4.0f);
  EXPECT_EQ(c, Color(1, 0.5f, 0, 1));
  EXPECT_NEAR(q.eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartWhenItEnds) {
  float x = 0.0f;
  Tween t = FloatTween(x, 1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f);
  Frames(1);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(t.Elapsed(), 0.0f);
  x = 0.5f;  // moved by game code during the delay: the tween starts from here
  // The clock is now at 0.375 s, which is 0.125 s past the delay. From 0.5 to 1 that is 0.5 + 0.5
  // * 0.125 = 0.5625. Had the start been read at creation, x would be 0.125. Elapsed leaves the
  // delay out.
  Frames(2);
  EXPECT_FLOAT_EQ(x, 0.5625f);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.125f);
}

TEST_F(TweenTest, LoopTypes) {
  struct Case {
    LoopType type;
    float atQuarterOfSecondPass, atEnd;
  } cases[] = {{LoopType::Restart, 0.25f, 1.0f}, {LoopType::Yoyo, 0.75f, 0.0f}, {LoopType::Incremental, 1.25f, 2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    float x = 0.0f;
    int completed = 0;
    Tween t = FloatTween(x, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2, c.type).OnComplete([&] { ++completed; });
    // Duration counts both passes by default; with false it is the length of a single pass.
    // Elapsed(false) likewise gives the time within the current pass.
    EXPECT_EQ(t.Duration(), 1.0f);
    EXPECT_EQ(t.Duration(false), 0.5f);
    Frames(2);
    EXPECT_FLOAT_EQ(x, 0.5f);
    Frames(3);
    EXPECT_FLOAT_EQ(x, c.atQuarterOfSecondPass);
    EXPECT_FLOAT_EQ(t.Elapsed(false), 0.125f);
    EXPECT_EQ(completed, 0);
    Frames(3);
    EXPECT_EQ(x, c.atEnd);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenTest, ForeverLoopKeepsGoingUntilCompleted) {
  float x = 0.0f;
  int completed = 0;
  Tween t =
      FloatTween(x, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
  Frames(40);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(x, 0.0f);  // 5 s = ten passes: back at the start
  // A loop without end still has a completed state: the end value of a forward pass, here 1,
  // although the last yoyo pass had just returned to 0.
  t.Complete();
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
  float scaled = 0.0f, unscaled = 0.0f;
  FloatTween(scaled, 1.0f, 0.5f);
  FloatTween(unscaled, 1.0f, 0.5f).SetUpdate(true);
  Time::timeScale = 0.0f;
  Frames(4);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_EQ(unscaled, 1.0f);
  // The time scale is static and outlives this test's engine, so it is put back for the tests that
  // follow.
  Time::timeScale = 1.0f;
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
  float x = 0.0f;
  Tween t = FloatTween(x, 1.0f, 1.0f).SetEase(Ease::Linear);
  Frames(2);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
  // Paused frames do not count: x stays at 0.25, and two more frames after Play bring it to 0.5
  // instead of jumping ahead.
  Frames(4);
  EXPECT_EQ(x, 0.25f);
  t.Play();
  Frames(2);
  EXPECT_EQ(x, 0.5f);
}

TEST_F(TweenTest, KillByTagFindsNumbersNamesAndObjects) {
  auto* go = GameObject::Create("crate");
  float a = 0, b = 0, c = 0, d = 0;
  // The four tweens differ only in their tag: a number, a name, a game object and a component of
  // that same object.
  Tween byNumber = FloatTween(a, 1, 1).SetTarget(7);
  Tween byName = FloatTween(b, 1, 1).SetTarget("hud");
  Tween byObject = FloatTween(c, 1, 1).SetTarget(go);
  Tween byComponent = FloatTween(d, 1, 1).SetTarget(go->transform());
  Frames(1);
  EXPECT_TRUE(Tweens::IsTweening(7));
  EXPECT_TRUE(Tweens::IsTweening("hud"));
  EXPECT_FALSE(Tweens::IsTweening("menu"));
  EXPECT_EQ(Tweens::TotalPlaying(), 4);

  EXPECT_EQ(Tweens::Kill(7), 1);
  EXPECT_FALSE(byNumber.IsActive());
  // The tag was given as a literal and is looked up with a std::string, so names match by content.
  // The second argument completes the tween before it is killed.
  EXPECT_EQ(Tweens::Kill(std::string("hud"), true), 1);
  EXPECT_EQ(b, 1.0f);  // completed on the way out
  EXPECT_FALSE(byName.IsActive());
  // The game object's tag also reaches tweens tagged with its components.
  EXPECT_EQ(Tweens::Kill(go), 2);
  EXPECT_FALSE(byObject.IsActive());
  EXPECT_FALSE(byComponent.IsActive());
  EXPECT_FALSE(Tweens::IsTweening(go));
  float keep = a;
  Frames(2);
  EXPECT_EQ(a, keep);
}

TEST_F(TweenTest, CompleteAndKillAll) {
  float a = 0, b = 0;
  int completed = 0;
  FloatTween(a, 2, 1).SetTarget(1).OnComplete([&] { ++completed; });
  Tween other = FloatTween(b, 2, 1);
  // Works before any frame has run, returns how many tweens matched and fires their completion
  // callbacks.
  EXPECT_EQ(Tweens::Complete(1), 1);
  EXPECT_EQ(a, 2.0f);
  EXPECT_EQ(completed, 1);
  // Killing, unlike completing, leaves the value alone: b never ran and stays 0.
  Tweens::KillAll();
  EXPECT_FALSE(other.IsActive());
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
  Frames(2);
  EXPECT_EQ(b, 0.0f);
}

// A component a tween writes into.
struct Gauge : Behaviour {
  float value = 0.0f;
  template <class V>
  void Visit(V& v) {
    v("value", value);
  }
};
ENGINE_TEST_COMPONENT(Gauge);

TEST_F(TweenTest, DestroyingTheTaggedObjectKillsWithoutTouchingIt) {
  auto* go = GameObject::Create("gauge");
  auto* g = go->AddComponent<Gauge>();
  Ref<Gauge> ref = g;
  int killed = 0, completed = 0, writes = 0;
  // Builds the same tween under either tag, so the object and its component can be tested side by
  // side. The Ref is captured by copy and the counters by reference.
  auto make = [&](const TweenTag& tag) {
    return Tweens::To<float>([ref] { return ref->value; },
                             [ref, &writes](float v) {
                               ref->value = v;  // no null check: the tag keeps dead targets out
                               ++writes;
                             },
                             1.0f, 1.0f)
        .SetTarget(tag)
        .OnKill([&] { ++killed; })
        .OnComplete([&] { ++completed; });
  };
  Tween onObject = make(go);
  Tween onComponent = make(g);
  Frames(2);
  const int writesBefore = writes;
  EXPECT_GT(writesBefore, 0);
  Object::Destroy(go);
  Frames(1);  // the destroy happens at the end of this frame, after tweens ran
  EXPECT_EQ(killed, 2);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(onObject.IsActive());
  EXPECT_FALSE(onComponent.IsActive());
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
  // Ten frames are 1.25 s, longer than the tweens would have lasted, so a survivor would have
  // shown up as further writes or a completion.
  Frames(10);
  EXPECT_EQ(writes, writesBefore + 2);  // the frame of the Destroy call still ran both tweens
  EXPECT_EQ(tweens->ActiveCount(), 0u);
}

TEST_F(TweenTest, StaleHandlesStayInertWhenSlotsAreReused) {
  float a = 0, b = 0;
  Tween old = FloatTween(a, 1, 1);
  // Killed at once, so the next tween may take over its storage while the old handle still exists.
  old.Kill();
  Tween fresh = FloatTween(b, 1, 1).SetEase(Ease::Linear);
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(fresh.IsActive());
  old.SetDelay(5).SetLoops(3).Pause();  // must not reach the new tween
  old.Complete();
  // If any of the calls on the old handle had reached the new tween, b would not be exactly
  // halfway: a delay or pause would hold it at 0 and Complete would put it at 1.
  Frames(4);
  EXPECT_EQ(b, 0.5f);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(old.Duration(), 0.0f);
  // A handle that never had a tween can be chained and killed just like a stale one.
  Tween empty;
  empty.SetEase(Ease::InBack).Kill();
  EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenTest, UpdateInCreationOrderAndNewTweensWaitForTheNextUpdate) {
  std::vector<std::string> order;
  float a = 0, b = 0, late = 0;
  Tween lateTween;
  // This tween lasts one frame, so its completion callback creates another tween in the middle of
  // the update. The new one must not run in that same pass: it first moves in the second frame, to
  // 0.125 / 0.5 = 0.25, and comes after b.
  FloatTween(a, 1, 0.125f).OnUpdate([&] { order.push_back("a"); }).OnComplete([&] {
    lateTween = FloatTween(late, 1, 0.5f).SetEase(Ease::Linear).OnUpdate([&] { order.push_back("late"); });
  });
  FloatTween(b, 1, 1).OnUpdate([&] { order.push_back("b"); });
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(late, 0.0f);
  EXPECT_TRUE(lateTween.IsActive());
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "b", "late"}));
  EXPECT_EQ(late, 0.25f);
}

TEST_F(TweenTest, CallbacksMayKillAndCompleteTweensSafely) {
  float a = 0, b = 0, c = 0;
  int bUpdates = 0, aCompleted = 0, cCompleted = 0;
  // Declared before ta because ta's callback refers to it. It is assigned further down, before any
  // frame runs the callback.
  Tween tb;
  Tween ta = FloatTween(a, 1, 1)
                 .OnUpdate([&] {
                   tb.Kill();
                   Tweens::Kill("self");
                 })
                 .OnComplete([&] { ++aCompleted; });
  tb = FloatTween(b, 1, 1).OnUpdate([&] { ++bUpdates; });
  ta.SetTarget("self");  // a kills itself from its own update
  Tween tc =
      FloatTween(c, 1, 1).SetTarget("c").OnUpdate([&] { Tweens::Complete("c"); }).OnComplete([&] { ++cCompleted; });
  // In the first frame ta runs first and kills tb before its turn, which is why bUpdates stays 0,
  // and then kills itself without completing. tc completes itself from its own update and must
  // report that once, not again in the second frame.
  Frames(2);
  EXPECT_EQ(bUpdates, 0);
  EXPECT_FALSE(ta.IsActive());
  EXPECT_EQ(aCompleted, 0);
  EXPECT_EQ(c, 1.0f);
  EXPECT_EQ(cCompleted, 1);
  EXPECT_FALSE(tc.IsActive());
}

TEST_F(TweenTest, FromJumpsNowAndReturns) {
  float x = 5.0f;
  // From swaps the ends: x jumps to the given 0 at once, before any frame, and travels back to the
  // 5 it held.
  FloatTween(x, 0.0f, 1.0f).SetEase(Ease::Linear).From();
  EXPECT_EQ(x, 0.0f);
  Frames(4);
  EXPECT_FLOAT_EQ(x, 2.5f);
  Frames(4);
  EXPECT_EQ(x, 5.0f);

  float y = 5.0f;
  // With true the given value is an offset, so the jump goes to 5 + 2 = 7.
  FloatTween(y, 2.0f, 1.0f).From(true);
  EXPECT_EQ(y, 7.0f);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
  float x = 3.0f;
  // The 2 is added to the starting 3, so the tween ends at 5 and not at 2.
  FloatTween(x, 2.0f, 0.5f).SetRelative();
  Frames(4);
  EXPECT_EQ(x, 5.0f);
}

TEST_F(TweenTest, KeptTweenCanRestart) {
  float x = 0.0f;
  int completed = 0;
  // With auto kill off, a finished tween stays active but no longer plays, so the handle can
  // restart it. It then lasts until it is killed explicitly.
  Tween t = FloatTween(x, 1.0f, 0.25f).SetAutoKill(false).OnComplete([&] { ++completed; });
  Frames(3);
  EXPECT_EQ(x, 1.0f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsPlaying());
  t.Restart();
  // Restart writes the start value immediately, without waiting for a frame.
  EXPECT_EQ(x, 0.0f);
  Frames(2);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(completed, 2);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CustomCurveReplacesTheEase) {
  float x = 0.0f;
  // At half time the custom curve gives 0.5^3 = 0.125 in place of the default ease.
  FloatTween(x, 1.0f, 1.0f).SetEase([](float t) { return t * t * t; });
  Frames(4);
  EXPECT_FLOAT_EQ(x, 0.125f);
}

TEST_F(TweenTest, DelayedCallVirtualAndFade) {
  int calls = 0;
  Tween call = Tweens::DelayedCall(0.25f, [&] { ++calls; });
  std::vector<float> seen;
  Tweens::Virtual(10.0f, 20.0f, 0.25f, [&](float v) { seen.push_back(v); });
  Color c(0.2f, 0.4f, 0.6f, 1.0f);
  // The fade must read the colour again on each update and replace only its alpha. Writing back a
  // colour stored at the start would undo the change to red made below.
  Tweens::DOFade([&] { return c; }, [&](Color v) { c = v; }, 0.0f, 0.5f).SetEase(Ease::Linear);
  Frames(1);
  EXPECT_EQ(calls, 0);
  c.r = 0.9f;  // someone else recolours it mid-fade; the fade only owns alpha
  Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(call.IsActive());
  // Halfway gives 15, so Virtual runs linearly here; the usual default, OutQuad, would give 17.5.
  EXPECT_EQ(seen, (std::vector<float>{15.0f, 20.0f}));
  EXPECT_FLOAT_EQ(c.a, 0.5f);
  EXPECT_EQ(c.r, 0.9f);
  Frames(4);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(c.a, 0.0f);
}

// A plain TEST, because the fixture would install the module beforehand and keep an engine alive.
TEST(TweenManagerInstall, InstallsOnFirstUseAndNeedsAnEngine) {
  {
    Engine e;
    float x = 0.0f;
    Tween t = Tweens::To<float>([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.25f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_NE(e.GetModule<TweenManager>(), nullptr);
    // Installing again hands back the existing module, not a second one.
    EXPECT_EQ(TweenManager::Install(e), e.GetModule<TweenManager>());
    e.Tick(0.125f);
    e.Tick(0.125f);
    EXPECT_EQ(x, 1.0f);
  }
  // No fixture SetUp has run, so the log is cleared here to make the count below refer to the
  // orphan alone. The engine went away with its scope, so the new tween gets an inactive handle
  // and one warning.
  Log::ResetForTests();
  float y = 0.0f;
  Tween orphan = Tweens::To<float>([&] { return y; }, [&](float v) { y = v; }, 1.0f, 0.25f);
  EXPECT_FALSE(orphan.IsActive());
  EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace engine
