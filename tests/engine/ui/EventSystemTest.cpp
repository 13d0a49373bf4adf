/*
 * Feeds synthetic pointer, key and text input through whole frames and checks which object answers
 * and how buttons, lists, text fields and sliders react. Input is queued first and takes effect in
 * the next Frame, so the tests inject, run a frame and then look. Positions are screen pixels with
 * y pointing up, while panel sizes are canvas units worth half a pixel each. Recorder serves where
 * a test needs plain event counts rather than a widget's own behaviour.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

using testing::UiTest;

// Counts what reaches it.
class Recorder : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  int downs = 0, ups = 0, clicks = 0;
  void OnPointerDown(PointerEventData&) override { ++downs; }
  void OnPointerUp(PointerEventData&) override { ++ups; }
  void OnPointerClick(PointerEventData&) override { ++clicks; }
};
ENGINE_TEST_COMPONENT(Recorder);

class EventSystemTest : public UiTest {
 protected:
  // A 400x400 panel in the middle of the 540x960 screen (scale 0.5: 200x200 px, 170..370, 380..580).
  Image* Panel(const std::string& name, Transform* parent = nullptr, Vector2 size = {400, 400}) {
    // Without a parent the panel hangs directly from the canvas, where a sibling added later lies
    // on top.
    RectTransform* rt = Node(name, parent);
    rt->sizeDelta = size;
    return rt->gameObject()->AddComponent<Image>();
  }
  EventSystem& events() { return ui_->eventSystem(); }
};

TEST_F(EventSystemTest, TopmostTargetWinsAndGroupsDecideWhatBlocks) {
  Image* back = Panel("Back");
  Image* front = Panel("Front");
  const Vector2 centre(270, 480);
  Frame();
  EXPECT_EQ(events().RaycastAt(centre), front->gameObject()) << "the later sibling draws on top";
  struct Case {
    const char* what;
    bool raycastTarget, groupBlocks, ignoreParents;
    const GameObject* expect;
  } cases[] = {
      {"front ignores the pointer", false, true, false, back->gameObject()},
      {"front's group lets raycasts pass", true, false, false, back->gameObject()},
      {"front blocks again", true, true, false, front->gameObject()},
  };
  auto* group = front->gameObject()->AddComponent<CanvasGroup>();
  // Each row sets both switches again and runs a frame, so the last row proves that blocking comes
  // back once it is restored.
  for (const auto& c : cases) {
    front->raycastTarget = c.raycastTarget;
    group->blocksRaycasts = c.groupBlocks;
    Frame();
    EXPECT_EQ(events().RaycastAt(centre), c.expect) << c.what;
  }
  // A child of a passing group passes too, unless it starts over with ignoreParentGroups.
  group->blocksRaycasts = false;
  Image* child = Panel("Child", front->transform(), {100, 100});
  Frame();
  EXPECT_EQ(events().RaycastAt(centre), back->gameObject());
  auto* own = child->gameObject()->AddComponent<CanvasGroup>();
  own->ignoreParentGroups = true;
  Frame();
  EXPECT_EQ(events().RaycastAt(centre), child->gameObject());
  // The two hits are the child and the back panel. Front drops out because its own group still
  // lets raycasts pass.
  EXPECT_EQ(events().RaycastAll(centre).size(), 2u);
  Frame();
  EXPECT_FALSE(events().IsPointerOverGameObject()) << "pointer still at 0,0";
  // RaycastAt tests whatever point it is given, but this query depends on where the pointer is, so
  // the pointer really has to move.
  Input::InjectPointerMove(centre);
  Frame();
  EXPECT_TRUE(events().IsPointerOverGameObject());
}

TEST_F(EventSystemTest, MasksClipTargetsAndInactiveObjectsAreSkipped) {
  Image* viewport = Panel("Viewport", nullptr, {200, 200});
  viewport->gameObject()->AddComponent<RectMask2D>();
  // On screen the child is 400x50 px and spans x 70..470, while the mask leaves only 220..320. So
  // x = 420 is inside the child's rect but outside the mask.
  Image* inside = Panel("Wide", viewport->transform(), {800, 100});
  Frame();
  EXPECT_EQ(events().RaycastAt({270, 480}), inside->gameObject());
  EXPECT_EQ(events().RaycastAt({420, 480}), nullptr) << "the part outside the mask cannot be hit";
  inside->gameObject()->SetActive(false);
  Frame();
  // The viewport carries an Image of its own, which takes the hit once the child is gone.
  EXPECT_EQ(events().RaycastAt({270, 480}), viewport->gameObject());
}

TEST_F(EventSystemTest, ClicksGoToTheNearestHandlerAboveTheHit) {
  Image* panel = Panel("Panel");
  auto* rec = panel->gameObject()->AddComponent<Recorder>();
  Panel("Label", panel->transform(), {100, 40});  // a child graphic with no handler of its own
  // Click queues the press and the release together, so a single frame has to handle both. The
  // label is topmost at this point, and the events must climb from it to the panel.
  Click({270, 480});
  Frame();
  EXPECT_EQ(rec->downs, 1);
  EXPECT_EQ(rec->ups, 1);
  EXPECT_EQ(rec->clicks, 1);
  // Released elsewhere: up but no click.
  Input::InjectPointerDown({270, 480});
  Frame();
  // The release point is outside the panel. The up still goes to the object that took the press,
  // but a click also needs the release to land there.
  Input::InjectPointerMove({30, 30});
  Input::InjectPointerUp({30, 30});
  Frame();
  EXPECT_EQ(rec->ups, 2);
  EXPECT_EQ(rec->clicks, 1);
}

TEST_F(EventSystemTest, ButtonClicksShrinkWhileHeldAndRespectInteractable) {
  Image* img = Panel("Play", nullptr, {300, 120});
  auto* button = img->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Input::InjectPointerDown({270, 480});
  Frame();
  // The scale is animated, so it needs time: with the press frame this makes 11 frames, about 0.18
  // s, to come within 0.001 of the pressed size.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_NEAR(button->transform()->localScale().x, 0.92f, 1e-3f) << "pressed scale";
  EXPECT_TRUE(button->isPressed());
  Input::InjectPointerUp({270, 480});
  Frame();
  EXPECT_EQ(clicks, 1);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(button->transform()->localScale().x, 1.0f, 1e-3f) << "back to rest";

  button->interactable = false;
  Click({270, 480});
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_LT(img->tint.r, 1.0f) << "disabled tint";
  // Switching the button itself back on leaves the group as the only thing that can stop the next
  // click.
  button->interactable = true;
  button->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  Click({270, 480});
  Frame();
  EXPECT_EQ(clicks, 1) << "a non-interactable group disables the button";
}

TEST_F(EventSystemTest, DraggingAListCancelsTheClickOfTheButtonUnderThePointer) {
  Image* view = Panel("View", nullptr, {400, 400});
  view->gameObject()->AddComponent<RectMask2D>();
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  RectTransform* content = Node("Content", view->transform());
  // The content hangs from the view's top edge and takes its width. Being 1200 units tall in a 400
  // unit view, it has 800 units to scroll.
  content->anchorMin = Vector2(0, 1);
  content->anchorMax = Vector2(1, 1);
  content->pivot = Vector2(0.5f, 1);
  content->sizeDelta = Vector2(0, 1200);
  scroll->content = content;
  // Without inertia the content stays where the drag left it, so its offset can be checked after
  // the release.
  scroll->inertia = false;
  Image* row = Panel("Row", content->transform(), {400, 100});
  row->rectTransform()->anchorMin = row->rectTransform()->anchorMax = Vector2(0.5f, 1);
  row->rectTransform()->anchoredPosition = Vector2(0, -150);
  auto* button = row->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Frame();
  // The row's centre is 150 units under the view's top: y = 580 - 75 px.
  const Vector2 onRow(270, 505);
  ASSERT_EQ(events().RaycastAt(onRow), row->gameObject());
  Input::InjectPointerDown(onRow);
  Frame();
  // The content follows the pointer, so the row rises with it and the release at y = 555 is still
  // over the button. The click is lost because of the drag, not because the pointer left the row.
  for (int i = 1; i <= 5; ++i) {
    Input::InjectPointerMove(onRow + Vector2(0, 10.0f * i));
    Frame();
  }
  Input::InjectPointerUp(onRow + Vector2(0, 50));
  Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(content->anchoredPosition.y, 100, 0.5f) << "50 px up is 100 canvas units";
  // 100 of the 800 scrollable units are used, and 1 means the top: 1 - 100 / 800 = 0.875.
  EXPECT_GT(scroll->verticalNormalizedPosition(), 0.8f);
  EXPECT_LT(scroll->verticalNormalizedPosition(), 1.0f);
}

TEST_F(EventSystemTest, InputFieldEditsWithKeysAndEndsOnReturnOrAPressElsewhere) {
  Image* box = Panel("Name", nullptr, {400, 80});
  box->gameObject()->AddComponent<RectMask2D>();
  RectTransform* textRt = Node("Text", box->transform());
  textRt->Stretch();
  auto* text = textRt->gameObject()->AddComponent<Text>();
  text->fontSize = 30;
  RectTransform* ph = Node("Placeholder", box->transform());
  ph->Stretch();
  ph->gameObject()->AddComponent<Text>()->text = "Your name";
  // Neither text child is assigned to the field here, yet the checks below expect it to show and
  // hide the placeholder.
  auto* field = box->gameObject()->AddComponent<InputField>();
  field->characterLimit = 8;
  std::vector<std::string> ended;
  int changes = 0;
  field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
  field->onValueChanged.AddListener([&](const std::string&) { ++changes; });
  Frame();
  EXPECT_TRUE(ph->GetComponent<Text>()->enabled()) << "placeholder while empty";

  Click({270, 480});
  Frame();
  ASSERT_TRUE(field->isFocused());
  EXPECT_TRUE(Input::isTextInputActive());
  Input::InjectText("héllo");
  Frame();
  EXPECT_EQ(field->text(), "héllo");
  EXPECT_FALSE(ph->GetComponent<Text>()->enabled());
  // Press and release get a frame each, so every call is one full keystroke and the same key can
  // be sent again.
  auto key = [this](KeyCode k) {
    Input::InjectKey(k, true);
    Frame();
    Input::InjectKey(k, false);
    Frame();
  };
  key(KeyCode::Backspace);
  EXPECT_EQ(field->text(), "héll");
  key(KeyCode::Home);
  key(KeyCode::Delete);
  EXPECT_EQ(field->text(), "éll");
  // Shift stays down across both arrow strokes, so the caret moves from 0 to 2 while the anchor
  // stays at 0, selecting "él".
  Input::InjectKey(KeyCode::LeftShift, true);
  key(KeyCode::RightArrow);
  key(KeyCode::RightArrow);
  Input::InjectKey(KeyCode::LeftShift, false);
  EXPECT_EQ(field->caretPosition(), 2);
  EXPECT_EQ(field->selectionAnchor(), 0);
  Input::InjectText("A");  // replaces the selection
  Frame();
  EXPECT_EQ(field->text(), "Al");
  // The field holds two characters, so the limit of 8 leaves room for six of the ten digits. They
  // go in at caret 1, between the A and the l.
  Input::InjectText("0123456789");
  Frame();
  EXPECT_EQ(field->text(), "A012345l") << "typed at the caret, clipped at the limit";
  EXPECT_TRUE(ended.empty());
  key(KeyCode::Return);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0], "A012345l");
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(Input::isTextInputActive());

  Click({270, 480});
  Frame();
  ASSERT_TRUE(field->isFocused());
  Click({270, 100});  // empty screen below the box
  Frame();
  // Nothing was typed in this second edit, and its end is still reported.
  EXPECT_EQ(ended.size(), 2u) << "losing focus ends the edit";
  EXPECT_FALSE(field->isFocused());
  EXPECT_GT(changes, 3);
}

TEST_F(EventSystemTest, SliderFollowsThePointerAndClamps) {
  Image* bar = Panel("Volume", nullptr, {400, 40});
  RectTransform* fill = Node("Fill", bar->transform());
  fill->Stretch();
  auto* slider = bar->gameObject()->AddComponent<Slider>();
  slider->fillRect = fill;
  float heard = -1;
  slider->onValueChanged.AddListener([&](float v) { heard = v; });
  Input::InjectPointerDown({170 + 50, 480});  // a quarter along the 200 px bar
  Frame();
  EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
  EXPECT_NEAR(fill->anchorMax.x, 0.25f, 0.01f);
  // The bar ends at x = 370, so this point is past its right end while the press is still held.
  Input::InjectPointerMove({500, 480});
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  EXPECT_FLOAT_EQ(heard, 1.0f);
  Input::InjectPointerUp({500, 480});
  Frame();
  slider->set_value(-3);
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

}  // namespace
}  // namespace engine
