/*
 * Collects input events in a queue and turns them into state that game code polls once per frame.
 * The Inject functions only append; nothing they add is visible until BeginFrame clears the
 * previous frame's edges and applies the queue in arrival order. Buttons, keys and fingers live in
 * one shared State, while positions, text and scroll go straight into Input's static members. One
 * finger at a time also drives mouse button 0, so code written for the mouse works with touch.
 */
#include "engine/platform/Input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace engine {

namespace {

// One record for every kind of event; the kind decides which fields count. A scroll event carries
// its delta in position.
struct Event {
  enum class Kind { Button, Move, Touch, Key, Text, Composition, Scroll, Acceleration } kind = Kind::Move;
  int button = 0;
  bool down = false;
  Vector2 position;
  int64_t fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  KeyCode key = KeyCode::None;
  std::string text;
  Vector3 vector;
};

// Pairs the platform's id, used for matching events, with the Touch handed to the game, whose
// fingerId is a small number from FreeFingerId.
struct Finger {
  int64_t platformId;
  Touch touch;
};

// held lasts across frames, while down and up mark changes within the current frame and are
// cleared by BeginFrame.
struct Edges {
  bool held = false, down = false, up = false;
};

struct State {
  std::vector<Event> queue;
  std::array<Edges, Input::kMouseButtons> buttons{};
  std::array<Edges, static_cast<size_t>(KeyCode::Count)> keys{};
  std::vector<Finger> fingers;
  std::optional<int64_t> primaryFinger;  // platform id of the finger acting as button 0
};

State& S() {
  static State s;
  return s;
}

bool ValidButton(int b) { return b >= 0 && b < Input::kMouseButtons; }
size_t KeyIndex(KeyCode k) { return static_cast<size_t>(k); }
bool ValidKey(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count; }

// Repeats are ignored: a second press while held sets no new down, and a release without a press
// sets no up. A press and release in one frame leave held false with both down and up true.
void ApplyEdge(Edges& e, bool down) {
  if (down && !e.held) e.held = e.down = true;
  if (!down && e.held) {
    e.held = false;
    e.up = true;
  }
}

// Picks the lowest number not in use: with 0 and 2 taken it returns 1. A finger lifted this frame
// still holds its number, because it stays listed until the next BeginFrame.
int FreeFingerId() {
  const auto& fingers = S().fingers;
  for (int id = 0;; ++id) {
    bool used = std::any_of(fingers.begin(), fingers.end(), [id](const Finger& f) { return f.touch.fingerId == id; });
    if (!used) return id;
  }
}

void ApplyTouch(const Event& e) {
  State& s = S();
  auto it =
      std::find_if(s.fingers.begin(), s.fingers.end(), [&](const Finger& f) { return f.platformId == e.fingerId; });
  if (e.phase == TouchPhase::Began && it == s.fingers.end()) {
    s.fingers.push_back({e.fingerId, Touch{FreeFingerId(), e.position, Vector2(), TouchPhase::Began}});
    // The first finger becomes the pointer unless button 0 is already held, by a mouse for
    // instance. When it lifts, fingers already down do not take over; the next new touch does.
    if (!s.primaryFinger && !s.buttons[0].held) {
      s.primaryFinger = e.fingerId;
      Input::mousePosition = e.position;
      ApplyEdge(s.buttons[0], true);
    }
    return;
  }
  if (it == s.fingers.end()) return;  // a finger we never saw go down (it began before we started)
  Touch& t = it->touch;
  // Adds up over several moves in one frame: going from x 10 to 13 and then 18 gives 3 + 5 = 8. It
  // must run before position is overwritten.
  t.deltaPosition += e.position - t.position;
  t.position = e.position;
  const bool lifted = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
  if (lifted)
    t.phase = e.phase;
  else if (t.phase == TouchPhase::Stationary)
    t.phase = TouchPhase::Moved;  // a finger that began this frame keeps Began until the next one
  // An empty primaryFinger compares unequal to any id, so other fingers leave the mouse state
  // alone.
  if (s.primaryFinger == e.fingerId) {
    Input::mousePosition = e.position;
    if (lifted) {
      ApplyEdge(s.buttons[0], false);
      s.primaryFinger.reset();
    }
  }
}

// Indexes the button and key arrays without a check, relying on the Inject functions to have
// dropped invalid values. Text and scroll accumulate over the frame, whereas position, composition
// and acceleration keep the latest value.
void Apply(const Event& e) {
  State& s = S();
  switch (e.kind) {
    case Event::Kind::Button:
      if (e.button == 0) Input::mousePosition = e.position;
      ApplyEdge(s.buttons[static_cast<size_t>(e.button)], e.down);
      break;
    case Event::Kind::Move: Input::mousePosition = e.position; break;
    case Event::Kind::Touch: ApplyTouch(e); break;
    case Event::Kind::Key: ApplyEdge(s.keys[KeyIndex(e.key)], e.down); break;
    case Event::Kind::Text: Input::inputString += e.text; break;
    case Event::Kind::Composition: Input::compositionString = e.text; break;
    case Event::Kind::Scroll: Input::mouseScrollDelta += e.position; break;
    case Event::Kind::Acceleration: Input::acceleration = e.vector; break;
  }
}

void Queue(Event e) { S().queue.push_back(std::move(e)); }

}  // namespace

bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && S().buttons[button].down; }
// A tap that starts and ends inside one frame still reads as held for that frame, so code that
// only polls "held" sees it.
bool Input::GetMouseButton(int button) {
  return ValidButton(button) && (S().buttons[button].held || S().buttons[button].down);
}
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && S().buttons[button].up; }

bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && S().keys[KeyIndex(key)].down; }
bool Input::GetKey(KeyCode key) {
  return ValidKey(key) && (S().keys[KeyIndex(key)].held || S().keys[KeyIndex(key)].down);
}
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && S().keys[KeyIndex(key)].up; }

// Mouse buttons count too, and so does a touch that is acting as button 0.
bool Input::anyKey() {
  auto held = [](const Edges& e) { return e.held || e.down; };
  return std::any_of(S().keys.begin(), S().keys.end(), held) ||
         std::any_of(S().buttons.begin(), S().buttons.end(), held);
}

// The index is a place in the finger list, not a fingerId; later fingers move down when an earlier
// one is removed. Out of range gives a default Touch.
Touch Input::GetTouch(int index) {
  if (index < 0 || index >= static_cast<int>(S().fingers.size())) return Touch{};
  return S().fingers[static_cast<size_t>(index)].touch;
}

void Input::BeginFrame() {
  for (auto& b : S().buttons) b.down = b.up = false;
  for (auto& k : S().keys) k.down = k.up = false;
  // Lifted fingers were kept for one frame so the game could see Ended or Canceled. They must go
  // before the loop below resets phases to Stationary, or the mark would be lost and they would
  // stay listed.
  std::erase_if(S().fingers, [](const Finger& f) {
    return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
  });
  for (auto& f : S().fingers) {
    f.touch.phase = TouchPhase::Stationary;
    f.touch.deltaPosition = Vector2();
  }
  // compositionString is left alone here, since it stands until another composition event replaces
  // it.
  inputString.clear();
  mouseScrollDelta = Vector2();

  // Events queued while applying (none today) would wait for the next frame.
  std::vector<Event> events;
  events.swap(S().queue);
  for (const Event& e : events) Apply(e);
  // Counted after the events are applied, so it includes fingers that lifted during this frame.
  touchCount = static_cast<int>(S().fingers.size());
}

// Drops queued events as well as current state, so nothing injected earlier shows up in the next
// frame. The text input flag is not touched.
void Input::Reset() {
  S().queue.clear();
  S().buttons = {};
  S().keys = {};
  S().fingers.clear();
  S().primaryFinger.reset();
  mousePosition = mouseScrollDelta = Vector2();
  acceleration = Vector3();
  touchCount = 0;
  inputString.clear();
  compositionString.clear();
}

void Input::InjectPointerDown(Vector2 p) { InjectMouseButton(0, true, p); }
void Input::InjectPointerUp(Vector2 p) { InjectMouseButton(0, false, p); }
void Input::InjectPointerMove(Vector2 p) {
  Event e;
  e.kind = Event::Kind::Move;
  e.position = p;
  Queue(std::move(e));
}

void Input::InjectMouseButton(int button, bool down, Vector2 p) {
  // Rejected here because Apply uses the number directly as an array index.
  if (!ValidButton(button)) return;
  Event e;
  e.kind = Event::Kind::Button;
  e.button = button;
  e.down = down;
  e.position = p;
  Queue(std::move(e));
}

void Input::InjectTouch(int64_t fingerId, TouchPhase phase, Vector2 p) {
  Event e;
  e.kind = Event::Kind::Touch;
  e.fingerId = fingerId;
  e.phase = phase;
  e.position = p;
  Queue(std::move(e));
}

void Input::InjectKey(KeyCode key, bool down) {
  if (!ValidKey(key)) return;
  Event e;
  e.kind = Event::Kind::Key;
  e.key = key;
  e.down = down;
  Queue(std::move(e));
}

void Input::InjectText(const std::string& utf8) {
  if (utf8.empty()) return;
  Event e;
  e.kind = Event::Kind::Text;
  e.text = utf8;
  Queue(std::move(e));
}

// Empty text is queued, unlike in InjectText, because that is how a finished or cancelled
// composition clears the string.
void Input::InjectComposition(const std::string& utf8) {
  Event e;
  e.kind = Event::Kind::Composition;
  e.text = utf8;
  Queue(std::move(e));
}

void Input::InjectScroll(Vector2 delta) {
  Event e;
  e.kind = Event::Kind::Scroll;
  e.position = delta;
  Queue(std::move(e));
}

void Input::InjectAcceleration(Vector3 g) {
  Event e;
  e.kind = Event::Kind::Acceleration;
  e.vector = g;
  Queue(std::move(e));
}

void Input::StartTextInput() {
  textInput_ = true;
  // The flag is set even without SDL video, as in a run with no window; SDL itself is called only
  // when video is running.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void Input::StopTextInput() {
  textInput_ = false;
  // Cleared at once instead of through the queue, so unfinished text disappears without waiting
  // for BeginFrame.
  compositionString.clear();
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

}  // namespace engine
