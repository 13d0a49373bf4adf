/*
 * Checks how injected pointer, key, touch and text events become the state that game code polls
 * once per frame. The Inject calls queue events, and Input::BeginFrame applies them and starts a
 * new set of down and up edges. Tests therefore inject, begin a frame and then read. Input is
 * static, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/platform/Input.h"

namespace engine {
namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
};

// One frame's view of a button or key. The three flags are not exclusive: a quick tap sets all of
// them in the same frame.
struct Pointer {
  bool down, held, up;
};
Pointer Primary() { return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)}; }

TEST_F(InputTest, PressAndReleaseInOneFrameAreBothSeenThenNothingIsHeld) {
  Input::InjectPointerDown({100, 200});
  Input::InjectPointerUp({104, 210});
  Input::BeginFrame();
  Pointer p = Primary();
  // Held is true although the button is already up again, so code that polls only the held state
  // does not miss a tap shorter than a frame.
  EXPECT_TRUE(p.down && p.held && p.up);
  EXPECT_EQ(Input::mousePosition, Vector2(104, 210));

  // A frame without events clears both edges, and the button no longer reads as held because the
  // release was seen.
  Input::BeginFrame();
  p = Primary();
  EXPECT_FALSE(p.down || p.held || p.up);
}

TEST_F(InputTest, DragAcrossFramesReportsEachEdgeOnceAndFollowsThePointer) {
  Input::InjectPointerDown({10, 10});
  Input::BeginFrame();
  Pointer p = Primary();
  EXPECT_TRUE(p.down && p.held && !p.up);

  Input::InjectPointerMove({20, 30});
  // Both moves fall into one frame, so only the later position is visible.
  Input::InjectPointerMove({25, 40});
  Input::BeginFrame();
  p = Primary();
  EXPECT_TRUE(!p.down && p.held && !p.up);
  EXPECT_EQ(Input::mousePosition, Vector2(25, 40));

  Input::BeginFrame();  // no events: still held, same place
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition, Vector2(25, 40));

  Input::InjectPointerUp({30, 45});
  Input::BeginFrame();
  p = Primary();
  // Here held is false in the frame of the release, unlike in the tap above, because the press
  // belongs to an earlier frame.
  EXPECT_TRUE(!p.down && !p.held && p.up);
  EXPECT_EQ(Input::mousePosition, Vector2(30, 45));
}

TEST_F(InputTest, InjectedEventsWaitForTheNextFrame) {
  // The events are injected after this frame has begun, so they must stay invisible until the next
  // BeginFrame. State thus does not change in the middle of a frame.
  Input::BeginFrame();
  Input::InjectPointerDown({1, 1});
  Input::InjectKey(KeyCode::Space, true);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
}

TEST_F(InputTest, OtherMouseButtonsAreIndependentOfThePrimaryPointer) {
  Input::InjectMouseButton(2, true, {5, 5});
  Input::InjectMouseButton(1, true, {5, 5});
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButtonDown(2));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(3));  // out of range reads as not pressed
  // Releasing button 2 must leave button 1 held, since each button keeps its own state.
  Input::InjectMouseButton(2, false, {5, 5});
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(2));
  EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST_F(InputTest, KeysHaveDownHeldAndUpEdges) {
  struct Case {
    const char* name;
    std::vector<std::vector<bool>> frames;  // key events (true = down) injected before each frame
    std::vector<Pointer> expect;            // down/held/up after each frame
  };
  // In the last row the second frame holds a release followed by a press. The key was down before
  // and is down afterwards, yet both edges are reported, so the new press is not lost.
  const Case cases[] = {
      {"tap in one frame", {{true, false}, {}}, {{true, true, true}, {false, false, false}}},
      {"held over frames", {{true}, {}, {false}}, {{true, true, false}, {false, true, false}, {false, false, true}}},
      {"repeated down does not press again", {{true}, {true}}, {{true, true, false}, {false, true, false}}},
      {"release without press is ignored", {{false}}, {{false, false, false}}},
      {"release and press again in one frame", {{true}, {false, true}}, {{true, true, false}, {true, true, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Some rows end with the key down. Without the reset, the row that releases without a press
    // would inherit that key and report an up edge.
    Input::Reset();
    for (size_t f = 0; f < c.frames.size(); ++f) {
      for (bool down : c.frames[f]) Input::InjectKey(KeyCode::BackQuote, down);
      Input::BeginFrame();
      EXPECT_EQ(Input::GetKeyDown(KeyCode::BackQuote), c.expect[f].down) << "frame " << f;
      EXPECT_EQ(Input::GetKey(KeyCode::BackQuote), c.expect[f].held) << "frame " << f;
      EXPECT_EQ(Input::GetKeyUp(KeyCode::BackQuote), c.expect[f].up) << "frame " << f;
      // A key that gets no events must stay unaffected.
      EXPECT_FALSE(Input::GetKey(KeyCode::F1));
    }
  }
}

TEST_F(InputTest, FirstTouchDrivesThePrimaryPointerAndFingersKeepTheirIds) {
  Input::InjectTouch(1001, TouchPhase::Began, {100, 100});
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount, 1);
  // The platform's id 1001 is replaced by a small one, starting at 0.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition, Vector2(100, 100));

  // A second finger joins and the first one moves twice in the frame.
  Input::InjectTouch(2002, TouchPhase::Began, {300, 300});
  Input::InjectTouch(1001, TouchPhase::Moved, {110, 105});
  Input::InjectTouch(1001, TouchPhase::Moved, {120, 115});
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount, 2);
  Touch first = Input::GetTouch(0), second = Input::GetTouch(1);
  EXPECT_EQ(first.phase, TouchPhase::Moved);
  // The delta is measured over the whole frame, from (100, 100) to (120, 115), not just from the
  // last move.
  EXPECT_EQ(first.deltaPosition, Vector2(20, 15));
  EXPECT_EQ(second.fingerId, 1);
  EXPECT_EQ(second.phase, TouchPhase::Began);
  EXPECT_EQ(Input::mousePosition, Vector2(120, 115));  // the second finger does not steer
  EXPECT_FALSE(Input::GetMouseButtonDown(0));

  // A finger that stays down without events turns Stationary, and its delta returns to zero
  // instead of repeating the last move.
  Input::BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

  // The primary finger lifts: the pointer is released even though another finger stays.
  Input::InjectTouch(1001, TouchPhase::Ended, {121, 116});
  Input::BeginFrame();
  // The lifted finger is still listed for this one frame, so that callers can see its Ended phase.
  EXPECT_EQ(Input::touchCount, 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  // The ended finger is gone next frame; a new finger takes the smallest free id and, with no
  // pointer down, becomes the primary pointer.
  Input::InjectTouch(3003, TouchPhase::Began, {50, 60});
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount, 2);
  // Index and finger id are different things: the remaining finger moves up to index 0 but keeps
  // id 1, while the new one sits at index 1 with the freed id 0.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition, Vector2(50, 60));
}

TEST_F(InputTest, TapWithinOneFrameByTouchIsBothDownAndUp) {
  Input::InjectTouch(7, TouchPhase::Began, {10, 20});
  // A cancelled touch releases the pointer just as an ended one does. A touch has one phase per
  // frame, so Began is hidden here, and the down edge of the mouse button is what still shows it.
  Input::InjectTouch(7, TouchPhase::Canceled, {10, 20});
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount, 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetMouseButtonDown(0) && Input::GetMouseButtonUp(0));
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount, 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, TextScrollAndAccelerationAreCollectedPerFrame) {
  Input::InjectText("ab");
  Input::InjectText("\xE4\xBD\xA0\xE5\xA5\xBD");  // two CJK characters
  Input::InjectScroll({0, 1});
  Input::InjectScroll({0.5f, 2});
  Input::InjectAcceleration({0, -1, 0});
  Input::InjectComposition("ni");
  Input::BeginFrame();
  // Text from several events is joined in the order of arrival and kept as UTF-8 bytes.
  EXPECT_EQ(Input::inputString, "ab\xE4\xBD\xA0\xE5\xA5\xBD");
  // Scroll steps within a frame add up: 0 + 0.5 and 1 + 2.
  EXPECT_EQ(Input::mouseScrollDelta, Vector2(0.5f, 3));
  EXPECT_EQ(Input::compositionString, "ni");

  Input::BeginFrame();
  EXPECT_EQ(Input::inputString, "");
  EXPECT_EQ(Input::mouseScrollDelta, Vector2(0, 0));
  EXPECT_EQ(Input::acceleration, Vector3(0, -1, 0));  // a reading stays until the next one
  EXPECT_EQ(Input::compositionString, "ni");          // composition lasts until it changes
}

}  // namespace
}  // namespace engine
