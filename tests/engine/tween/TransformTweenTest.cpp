/*
 * Checks the tween shortcuts that move, scale, rotate, punch and shake a transform. The fixture
 * creates one object in a known pose, and the tests start tweens on it, step frames and compare
 * the pose with the target or the start. Tweens are tagged with the game object, which is how they
 * are found, killed by it and dropped when it is destroyed. Punches and shakes are temporary and
 * must give back the exact starting pose.
 */
#include <functional>
#include <vector>

#include "TweenFixture.h"

namespace engine {
namespace {

class TransformTweenTest : public TweenTest {
 protected:
  // The base SetUp clears the log and has to be called explicitly, because this override hides it.
  // The position has three different components, so a one-axis tween that touches another axis
  // shows up.
  void SetUp() override {
    TweenTest::SetUp();
    go = GameObject::Create("building");
    t = go->transform();
    t->set_localPosition(Vector3(1, 2, 3));
    t->set_localScale(Vector3(1, 1, 1));
    t->set_localRotation(Quaternion::Euler(0, 30, 0));
  }
  GameObject* go = nullptr;
  Transform* t = nullptr;
};

TEST_F(TransformTweenTest, MovesAndScalesLandOnTheirTargets) {
  // A case pairs the call that starts a tween with the test for its end pose. The single-axis
  // cases also require the other components to keep their starting values.
  struct Case {
    const char* name;
    std::function<Tween(Transform*)> start;
    std::function<bool(Transform*)> landed;
  } cases[] = {
      {"DOMove", [](Transform* x) { return DOMove(x, Vector3(4, 5, 6), 0.5f); },
       [](Transform* x) { return x->position() == Vector3(4, 5, 6); }},
      {"DOLocalMove", [](Transform* x) { return DOLocalMove(x, Vector3(-1, 0, 2), 0.5f); },
       [](Transform* x) { return x->localPosition() == Vector3(-1, 0, 2); }},
      {"DOMoveY", [](Transform* x) { return DOMoveY(x, 9, 0.5f); },
       [](Transform* x) { return x->position() == Vector3(1, 9, 3); }},
      {"DOLocalMoveZ", [](Transform* x) { return DOLocalMoveZ(x, -3, 0.5f); },
       [](Transform* x) { return x->localPosition() == Vector3(1, 2, -3); }},
      {"DOScale", [](Transform* x) { return DOScale(x, 2.0f, 0.5f); },
       [](Transform* x) { return x->localScale() == Vector3(2, 2, 2); }},
      {"DOScaleX", [](Transform* x) { return DOScaleX(x, 0.0f, 0.5f); },
       [](Transform* x) { return x->localScale() == Vector3(0, 1, 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case left the transform at its own target, so the pose is reset before the next
    // start value is read.
    t->set_localPosition(Vector3(1, 2, 3));
    t->set_localScale(Vector3(1, 1, 1));
    Tween tw = c.start(t);
    EXPECT_TRUE(Tweens::IsTweening(go));  // tagged with the game object
    Frames(2);
    // Half the duration has passed; a tween that jumped straight to its target would fail here.
    EXPECT_FALSE(c.landed(t));
    Frames(2);
    EXPECT_TRUE(c.landed(t));
    EXPECT_FALSE(tw.IsActive());
  }
}

TEST_F(TransformTweenTest, RotateGoesComponentWiseSoAFullTurnSpins) {
  t->set_localRotation(Quaternion::identity);
  // The angles themselves are interpolated from 0 to 360. Between quaternions both ends would be
  // the same rotation and nothing would turn. A quarter of the time gives 90 degrees.
  DORotate(t, Vector3(0, 360, 0), 1.0f).SetEase(Ease::Linear);
  Frames(2);
  EXPECT_NEAR(t->eulerAngles().y, 90.0f, 1e-3f);
  Frames(2);
  EXPECT_NEAR(t->eulerAngles().y, 180.0f, 1e-3f);
  Frames(4);
  EXPECT_EQ(t->rotation(), Quaternion::identity);

  auto* child = GameObject::Create("sign", t);
  DOLocalRotate(child->transform(), Vector3(0, 0, 90), 0.5f);
  Frames(4);
  EXPECT_NEAR(child->transform()->localEulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(TransformTweenTest, QuaternionRotateTakesTheShortArcAndIsKilledWithItsObject) {
  // 30 degrees to 330 about y: the short way is 60 degrees back through 0, not 300 forward.
  DOLocalRotateQuaternion(t, Quaternion::Euler(0, 330, 0), 1.0f).SetEase(Ease::Linear);
  Frames(4);
  EXPECT_NEAR(Quaternion::Angle(t->localRotation(), Quaternion::identity), 0.0f, 0.1f);
  Frames(4);
  EXPECT_NEAR(Quaternion::Angle(t->localRotation(), Quaternion::Euler(0, 330, 0)), 0.0f, 0.1f);

  DOLocalRotateQuaternion(t, Quaternion::identity, 1.0f);
  // The first rotation has run its full second and is gone, so one tween is left to kill.
  EXPECT_EQ(Tweens::Kill(go), 1);
}

TEST_F(TransformTweenTest, PunchesSwingAndEndExactlyAtTheStart) {
  const Vector3 p0 = t->localPosition(), s0 = t->localScale();
  const Quaternion r0 = t->localRotation();
  DOPunchPosition(t, Vector3(0, 1, 0), 1.0f, 10, 0.5f);
  DOPunchScale(t, Vector3(0.5f, 0.5f, 0.5f), 1.0f);
  DOPunchRotation(t, Vector3(0, 0, 20), 1.0f);
  float highest = 0.0f, lowest = 0.0f;
  for (int i = 0; i < 7; ++i) {
    // Steps of 1/64 s, eight to a normal frame, sample the swing finely enough to see both the
    // peak and the swing back. Seven of them cover about 0.11 s of the one-second punch.
    Frames(1, 1.0f / 64.0f);
    highest = std::max(highest, t->localPosition().y - p0.y);
    lowest = std::min(lowest, t->localPosition().y - p0.y);
  }
  EXPECT_GT(highest, 0.5f);
  EXPECT_LT(lowest, 0.0f);             // swings back past the start...
  EXPECT_GT(lowest, -0.5f * highest);  // ...but only by the elasticity
  EXPECT_NE(t->localScale().x, s0.x);
  Frames(20);
  // Single floats are compared so that the match is exact to the last bit, and leftover drift from
  // repeated punches cannot build up.
  EXPECT_EQ(t->localPosition().x, p0.x);
  EXPECT_EQ(t->localPosition().y, p0.y);
  EXPECT_EQ(t->localPosition().z, p0.z);
  EXPECT_EQ(t->localScale().x, s0.x);
  EXPECT_EQ(t->localRotation().y, r0.y);
  EXPECT_EQ(t->localRotation().w, r0.w);
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

// Records the position after each update of one shake. The seed is set just before the shake is
// made, so that equal seeds give equal paths. The callback holds the local path by reference, so
// the eight frames, one second at the usual step, must finish the shake before this returns.
// Stepping is passed in because Frames is a protected member of the fixture.
std::vector<Vector3> ShakePath(Transform* t, uint64_t seed, const std::function<void(int)>& frames) {
  Random::InitState(seed);
  std::vector<Vector3> path;
  DOShakePosition(t, 1.0f, Vector3(1, 0, 2), 20).OnUpdate([&] { path.push_back(t->localPosition()); });
  frames(8);
  return path;
}

TEST_F(TransformTweenTest, ShakeStaysWithinStrengthEndsAtTheStartAndRepeatsWithASeed) {
  const Vector3 p0 = t->localPosition();
  auto frames = [this](int n) { Frames(n); };
  std::vector<Vector3> first = ShakePath(t, 42, frames);
  // One entry per frame, including the last, in which the shake puts the start position back.
  ASSERT_EQ(first.size(), 8u);
  EXPECT_EQ(first.back().x, p0.x);
  EXPECT_EQ(first.back().z, p0.z);
  bool moved = false;
  for (const Vector3& p : first) {
    EXPECT_EQ(p.y, p0.y);  // no strength on y
    EXPECT_LE(std::abs(p.x - p0.x), 1.0f + 1e-5f);
    EXPECT_LE(std::abs(p.z - p0.z), 2.0f + 1e-5f);
    moved |= p.x != p0.x;
  }
  EXPECT_TRUE(moved);
  // The paths can be compared because the earlier shake ended exactly where it began, so both
  // start from the same point.
  EXPECT_EQ(ShakePath(t, 42, frames), first);
  EXPECT_NE(ShakePath(t, 43, frames), first);

  const Vector3 s0 = t->localScale();
  const Quaternion r0 = t->localRotation();
  DOShakeScale(t, 0.5f, 0.3f);
  DOShakeRotation(t, 0.5f, 15.0f, 30, 45.0f, false);
  Frames(2);
  EXPECT_NE(t->localScale(), s0);
  Frames(2);
  EXPECT_EQ(t->localScale().x, s0.x);
  EXPECT_EQ(t->localScale().z, s0.z);
  EXPECT_EQ(t->localRotation().y, r0.y);
  EXPECT_EQ(t->localRotation().w, r0.w);
}

TEST_F(TransformTweenTest, DestroyedObjectIsNeverTouchedAgain) {
  auto* child = GameObject::Create("roof", t);
  Tween onParent = DOMove(t, Vector3(0, -10, 0), 1.0f);
  Tween onChild = DOShakePosition(child->transform(), 1.0f, 0.5f);
  Frames(2);
  // Destroying the parent takes the child with it, so the tween on the child must go too, although
  // only the parent was named.
  Object::Destroy(go);  // the hierarchy sinks out of the game
  Frames(1);
  EXPECT_FALSE(onParent.IsActive());
  EXPECT_FALSE(onChild.IsActive());
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
  Frames(10);  // would crash under the sanitizers if anything still wrote into the freed objects
  EXPECT_EQ(tweens->ActiveCount(), 0u);
  // A null transform gives an inactive handle instead of a crash.
  EXPECT_EQ(DOMove(nullptr, Vector3::one, 1.0f).IsActive(), false);
}

TEST_F(TransformTweenTest, KillByTheGameObjectStopsItsTransformTweens) {
  DOMoveX(t, 10.0f, 1.0f);
  DOScale(t, 3.0f, 1.0f);
  Frames(1);
  // Both tweens carry the object's tag although they drive different properties, so one call ends
  // both, and the position stays where the kill left it.
  EXPECT_EQ(Tweens::Kill(go), 2);
  Vector3 p = t->position();
  Frames(4);
  EXPECT_EQ(t->position(), p);
}

}  // namespace
}  // namespace engine
