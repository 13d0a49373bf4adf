/*
 * Drives sequences frame by frame and checks when their child tweens and callbacks run and what
 * they leave behind. Helpers make linear tweens on local floats and callbacks that log a label
 * with the current time. A sequence is put together before its first frame, since a started one
 * refuses changes. Frames of 0.125 s are exact in binary, so many values and times can be compared
 * without tolerance.
 */
#include <string>
#include <utility>
#include <vector>

#include "TweenFixture.h"

namespace engine {
namespace {

class SequenceTest : public TweenTest {
 protected:
  // The getter and setter hold x by reference, so the float must outlive every frame in which the
  // tween can still run.
  Tween Linear(float& x, float to, float duration) {
    return Tweens::To<float>([&x] { return x; }, [&x](float v) { x = v; }, to, duration).SetEase(Ease::Linear);
  }
  // The time is read when the callback fires, not when it is made. The label is copied, so a
  // temporary string may be passed.
  std::function<void()> Stamp(const std::string& what) {
    return [this, what] { log.emplace_back(what, Now()); };
  }
  std::vector<std::pair<std::string, double>> log;
};

TEST_F(SequenceTest, TimelinePlacesAppendJoinInsertIntervalsAndCallbacks) {
  float a = 0, b = 0, c = 0;
  Sequence s = Tweens::NewSequence();
  // Before the last call, A runs 0 to 0.5, B joins it from 0 to 0.25, cb0 sits at 0.125, cb1 at
  // 0.75 and C runs 0.75 to 1.25. Prepending then shifts all of it by 0.25, which gives the logged
  // times and a total of 1.5.
  s.Append(Linear(a, 1, 0.5f).OnComplete(Stamp("A")))
      .Join(Linear(b, 1, 0.25f).OnComplete(Stamp("B")))
      .AppendInterval(0.25f)
      .AppendCallback(Stamp("cb1"))
      .Append(Linear(c, 1, 0.5f).OnComplete(Stamp("C")))
      .InsertCallback(0.125f, Stamp("cb0"))
      .PrependInterval(0.25f);
  s.OnComplete(Stamp("sequence"));
  EXPECT_EQ(s.Duration(), 1.5f);

  Frames(2);
  EXPECT_EQ(a, 0.0f);  // still in the prepended interval
  Frames(2);
  EXPECT_EQ(a, 0.5f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(c, 0.0f);
  Frames(6);
  EXPECT_EQ(c, 0.5f);
  Frames(2);
  EXPECT_EQ(c, 1.0f);
  EXPECT_FALSE(s.IsActive());
  using L = std::vector<std::pair<std::string, double>>;
  EXPECT_EQ(log, (L{{"cb0", 0.375}, {"B", 0.5}, {"A", 0.75}, {"cb1", 1.0}, {"C", 1.5}, {"sequence", 1.5}}));
}

TEST_F(SequenceTest, NextTweenOnTheSamePropertyStartsWhereThePreviousEnded) {
  float x = 0.0f;
  Sequence s = Tweens::NewSequence();
  // The second tween must read its start value when its turn comes, not when it is appended;
  // otherwise it would start from 0 instead of 1.
  s.Append(Linear(x, 1, 0.5f)).Append(Linear(x, 3, 0.5f));
  Frames(1, 0.25f);
  EXPECT_EQ(x, 0.5f);
  // At 0.5625 s the first tween has to land on 1 before the second reads its start. The second is
  // then an eighth of the way: 1 + 2 * 0.125 = 1.25.
  Frames(1, 0.3125f);  // one frame across the boundary
  EXPECT_FLOAT_EQ(x, 1.25f);
  Frames(4);
  EXPECT_EQ(x, 3.0f);
}

TEST_F(SequenceTest, LoopsReplayChildrenAndCallbacks) {
  struct Case {
    LoopType type;
    float midSecondPass, end;
    int callbacks;
  } cases[] = {{LoopType::Restart, 0.25f, 1.0f, 2}, {LoopType::Yoyo, 0.75f, 0.0f, 1}};
  for (const auto& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.type));
    float a = 0.0f;
    int calls = 0;
    Sequence s = Tweens::NewSequence();
    s.AppendCallback([&] { ++calls; }).Append(Linear(a, 1, 0.5f));
    s.SetLoops(2, k.type);
    // 0.625 s is a quarter into the second pass. Restart gives 0.25 again, while yoyo runs back
    // from 1 and gives 0.75.
    Frames(5);
    EXPECT_FLOAT_EQ(a, k.midSecondPass);
    Frames(3);
    EXPECT_EQ(a, k.end);
    EXPECT_EQ(calls, k.callbacks);  // callbacks fire on forward passes
    EXPECT_FALSE(s.IsActive());
  }
}

TEST_F(SequenceTest, EaseShapesTheWholeTimeline) {
  float a = 0.0f;
  Sequence s = Tweens::NewSequence();
  s.Append(Linear(a, 1, 1.0f));
  s.SetEase(Ease::InQuad);
  // Halfway through, the ease maps 0.5 to 0.25 of the timeline, and the linear child follows that
  // position.
  Frames(4);
  EXPECT_FLOAT_EQ(a, 0.25f);
}

TEST_F(SequenceTest, KillAndCompleteTakeTheChildrenAlong) {
  float a = 0, b = 0;
  int kills = 0;
  Sequence s = Tweens::NewSequence();
  Tween ta = Linear(a, 1, 0.5f).OnKill([&] { ++kills; }).SetTarget("child");
  Tween tb = Linear(b, 1, 0.5f).OnKill([&] { ++kills; });
  s.Append(ta).Append(tb).SetTarget("sequence");
  Frames(1);
  EXPECT_TRUE(Tweens::IsTweening("child"));
  EXPECT_EQ(Tweens::TotalPlaying(), 1);  // children run inside their sequence
  // The count covers the sequence alone, yet OnKill runs for both children, including the one
  // whose turn had not come.
  EXPECT_EQ(Tweens::Kill("sequence"), 1);
  EXPECT_EQ(kills, 2);
  EXPECT_FALSE(ta.IsActive());
  EXPECT_FALSE(tb.IsActive());
  Frames(2);
  EXPECT_EQ(a, 0.25f);

  float c = 0, d = 0;
  int called = 0, done = 0;
  Sequence s2 = Tweens::NewSequence();
  s2.Append(Linear(c, 1, 0.5f)).AppendCallback([&] { ++called; }).Append(Linear(d, 2, 0.5f).OnComplete([&] {
    ++done;
  }));
  // No frame has run, so completing must itself carry both children to their ends and fire the
  // callback between them.
  s2.Complete();
  EXPECT_EQ(c, 1.0f);
  EXPECT_EQ(d, 2.0f);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(s2.IsActive());
}

TEST_F(SequenceTest, ChildWhoseObjectIsDestroyedDropsOutAndTheRestPlays) {
  auto* crate = GameObject::Create("crate");
  auto* sign = GameObject::Create("sign");
  Sequence s = Tweens::NewSequence();
  Tween first = DOMoveX(crate->transform(), 4.0f, 0.5f);
  s.Append(first).Join(DOMoveX(sign->transform(), 2.0f, 1.0f).SetEase(Ease::Linear));
  Frames(1);
  Object::Destroy(crate);
  Frames(1);
  EXPECT_FALSE(first.IsActive());
  EXPECT_TRUE(s.IsPlaying());
  Frames(6);
  EXPECT_EQ(sign->transform()->position().x, 2.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, OnlyFreshTweensJoinAndStartedSequencesDoNotChange) {
  float a = 0, b = 0;
  Tween running = Linear(a, 1, 1.0f);
  Frames(1);
  Sequence s = Tweens::NewSequence();
  // A tween that has already run is refused with a warning, and the timeline stays empty.
  s.Append(running);
  EXPECT_EQ(s.Duration(), 0.0f);
  EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
  s.Append(Linear(b, 1, 0.5f));
  Frames(1);
  s.AppendInterval(1.0f);
  EXPECT_EQ(s.Duration(), 0.5f);
  EXPECT_EQ(Log::Count(LogLevel::Warning), 2);
}

TEST_F(SequenceTest, NestedSequencePlaysInsideItsParent) {
  float a = 0, b = 0;
  Sequence inner = Tweens::NewSequence();
  inner.Append(Linear(a, 1, 0.25f)).Append(Linear(b, 1, 0.25f));
  Sequence outer = Tweens::NewSequence();
  outer.AppendInterval(0.25f).Append(inner);
  EXPECT_EQ(outer.Duration(), 0.75f);
  // 0.375 s is 0.125 s into the inner sequence, halfway through its first child.
  Frames(3);
  EXPECT_EQ(a, 0.5f);
  EXPECT_EQ(b, 0.0f);
  Frames(3);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_FALSE(outer.IsActive());
  EXPECT_FALSE(inner.IsActive());
}

}  // namespace
}  // namespace engine
