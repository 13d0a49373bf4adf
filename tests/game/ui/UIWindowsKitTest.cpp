/*
 * Drives the window manager and the pop, group and fade animations inside a ticking UiWorld, and
 * checks what a caller can observe: sibling order, active flags, scale, alpha and the moment a
 * callback runs. The two fixtures build their objects inactive, fill in the component fields and
 * activate last, because the components read those fields as they wake. Game time moves only
 * through world.Run, in frames of 1/60 s, so the timings in the tests add up from one run to the
 * next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/kit/UIGroupAnimate.h"
#include "game/ui/kit/UIGroupFade.h"
#include "game/ui/kit/UIManager.h"
#include "game/ui/kit/UIPopAnimate.h"
#include "game/ui/screens/UIGamePaused.h"
#include "game/ui/screens/UIGameResult.h"
#include "tests/game/ui/UiWorld.h"

using namespace engine;
using uitest::UiWorld;

namespace {

// A root with a window manager, two templates and the touch blocker. The root stays inactive
// until the manager's fields are set, as a layout file sets them before it wakes.
struct Windows {
  explicit Windows(UiWorld& w) {
    root = w.Ui("UIRoot");
    root->SetActive(false);
    // The templates get no parent, so a search through the root's children cannot return one of
    // them by mistake.
    for (auto [go, name] : {std::pair{&pauseTemplate, "PauseTemplate"}, std::pair{&resultTemplate, "ResultTemplate"}}) {
      *go = CreateUiObject(name, nullptr);
      (*go)->SetActive(false);
    }
    pauseTemplate->AddComponent<UIGamePaused>();
    resultTemplate->AddComponent<UIGameResult>();
    lock = w.Ui("Lock", root);
  }
  // Call once, after the test has added its own children: activating the root wakes the manager,
  // and hideOnStart acts on the children present at that moment.
  UIManager* Manager(bool hideOnStart = false) {
    auto* m = root->AddComponent<UIManager>();
    m->mTemplateList = {pauseTemplate, resultTemplate};
    m->mUILockMask = lock;
    m->hideOnStart = hideOnStart;
    root->SetActive(true);
    return m;
  }
  GameObject* root = nullptr;
  GameObject* pauseTemplate = nullptr;
  GameObject* resultTemplate = nullptr;
  GameObject* lock = nullptr;
};

TEST(UIManagerTest, AChildWindowWinsOverItsTemplateAndTheEarlierSiblingWins) {
  UiWorld world;
  Windows w(world);
  auto* first = world.Ui("First", w.root);
  first->SetActive(false);
  auto* firstPause = first->AddComponent<UIGamePaused>();
  auto* second = world.Ui("Second", w.root);
  second->SetActive(false);
  second->AddComponent<UIGamePaused>();
  UIManager* ui = w.Manager();
  // Counted once the manager is awake, so a copy made by any later lookup or opening would show as
  // a higher number.
  const int children = w.root->transform()->childCount();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ui->GetWindow<UIGamePaused>(), firstPause);
  EXPECT_EQ(ui->OpenWindow<UIGamePaused>(), firstPause);
  EXPECT_TRUE(first->activeSelf());                        // the inactive child was opened
  EXPECT_FALSE(second->activeSelf());                      // only the one returned
  EXPECT_EQ(w.root->transform()->childCount(), children);  // no copy made
}

TEST(UIManagerTest, AWindowGoneIsMadeAgainFromItsTemplateOnTopAndTheBlockerGoesAboveIt) {
  UiWorld world;
  Windows w(world);
  UIManager* ui = w.Manager();
  EXPECT_FALSE(w.lock->activeSelf());  // hidden when the manager came up
  UIGameResult* result = ui->GetWindow<UIGameResult>();
  ASSERT_NE(result, nullptr);
  EXPECT_NE(result->gameObject(), w.resultTemplate);
  EXPECT_EQ(result->transform()->parent(), w.root->transform());
  EXPECT_EQ(result->transform()->GetSiblingIndex(), w.root->transform()->childCount() - 1);
  EXPECT_TRUE(result->gameObject()->activeSelf());
  // Zero offsets put the edges of the copy exactly on its anchors, with no margin left over from
  // being moved under a new parent.
  auto* rt = result->GetComponent<RectTransform>();
  EXPECT_EQ(rt->offsetMin(), Vector2::zero);
  EXPECT_EQ(rt->offsetMax(), Vector2::zero);

  ui->LockUserTouch(true);
  EXPECT_TRUE(w.lock->activeSelf());
  // Later siblings are drawn over earlier ones. The new window had just taken the last place, so
  // locking has to move the blocker past it as well as switch it on.
  EXPECT_EQ(w.lock->transform()->GetSiblingIndex(), w.root->transform()->childCount() - 1);

  // The id is kept because the pointer must not be used after the destruction, and a new object
  // could even get the same address.
  const int id = result->gameObject()->GetInstanceID();
  Object::Destroy(result->gameObject());
  world.Run(0.05f);
  UIGameResult* again = ui->GetWindow<UIGameResult>();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->gameObject()->GetInstanceID(), id);
  // The new copy takes the last place, which the blocker held until now.
  EXPECT_EQ(again->transform()->GetSiblingIndex(), w.root->transform()->childCount() - 1);
  EXPECT_EQ(ui->GetWindow<UIManager>(), nullptr);  // no child and no template carries it
}

TEST(UIManagerTest, ChildrenKeepTheirStateUnlessHiddenOnStart) {
  // Each pass gets a fresh world, since the manager of the first pass has already settled the
  // state of its children.
  for (bool hide : {false, true}) {
    UiWorld world;
    Windows w(world);
    auto* open = world.Ui("Open", w.root);
    auto* closed = world.Ui("Closed", w.root);
    closed->SetActive(false);
    w.Manager(hide);
    EXPECT_EQ(open->activeSelf(), !hide);
    EXPECT_FALSE(closed->activeSelf());
  }
}

// A window with a panel to animate, made inactive so that its fields are set before it wakes.
struct PopWindow {
  PopWindow(UiWorld& world, bool autoStart) {
    window = world.Ui("Window");
    window->SetActive(false);
    content = world.Ui("Content", window);
    pop = window->AddComponent<UIPopAnimate>();
    pop->content = content->transform();
    pop->isAutoStartAnimate = autoStart;
    window->SetActive(true);
  }
  float scale() const { return content->transform()->localScale().x; }
  GameObject* window;
  GameObject* content;
  UIPopAnimate* pop;
};

TEST(UIPopAnimateTest, TheDefaultPopGrowsHoldsShrinksAndDestroysTheWindow) {
  UiWorld world;
  PopWindow w(world, true);
  // Turns false once the window is destroyed, while the plain pointer in the fixture would keep
  // its old value.
  Ref<GameObject> window(w.window);
  // No frame has run yet, so activation alone must put the window into its starting pose;
  // otherwise it would flash at full size for a frame.
  EXPECT_NEAR(w.scale(), 0.7f, 1e-4f);
  EXPECT_NEAR(w.pop->canvasGroup->alpha, 0.0f, 1e-4f);
  world.Run(0.5f);
  EXPECT_NEAR(w.scale(), 1.0f, 1e-3f);
  EXPECT_NEAR(w.pop->canvasGroup->alpha, 1.0f, 1e-3f);
  world.Run(0.5f);  // the hold before the automatic exit
  EXPECT_NEAR(w.scale(), 1.0f, 1e-3f);
  world.Run(0.5f);
  // The timeline is entry until 0.5 s, hold until 1.0 s and exit until 1.5 s. The tolerance is
  // wider here because the exit may still be a frame short of its end.
  EXPECT_NEAR(w.scale(), 0.7f, 2e-2f);
  ASSERT_TRUE(window);
  world.Run(0.15f);
  EXPECT_FALSE(window);  // destroyed 0.1 s after the exit
}

TEST(UIPopAnimateTest, ARotatedEntryStartsTurnedByItsStrength) {
  UiWorld world;
  PopWindow w(world, false);
  w.pop->animatePopIn = UIPopAnimate::ANIMATE_STATE::ROTATE_Z;
  w.pop->PopStart();
  // Angles are reported from 0 to 360, so a turn of -72 degrees reads as 288.
  const float z = w.content->transform()->localEulerAngles().z;
  EXPECT_NEAR(z, 360.0f - 72.0f, 0.01f);
  world.Run(0.55f);
  // Shifts the angle into -180 to 180 so that a value just under a full turn counts as near zero:
  // 359.99 + 180 = 539.99, modulo 360 is 179.99, minus 180 is -0.01.
  EXPECT_NEAR(std::fmod(w.content->transform()->localEulerAngles().z + 180.0f, 360.0f) - 180.0f, 0.0f, 0.01f);
}

TEST(UIPopAnimateTest, ADisablingExitRunsItsActionEveryTime) {
  UiWorld world;
  PopWindow w(world, false);
  w.pop->isFadeOutDisable = true;
  w.pop->isAutoEndAnimate = false;
  int actions = 0;
  w.pop->PopEnd([&] { ++actions; });
  world.Run(0.55f);
  EXPECT_FALSE(w.window->activeSelf());
  EXPECT_EQ(actions, 1);
  w.window->SetActive(true);
  // No action is passed this time. The one given to the first PopEnd must have been kept, which
  // brings the count to 2.
  w.pop->PopEnd();
  world.Run(0.55f);
  EXPECT_FALSE(w.window->activeSelf());
  EXPECT_EQ(actions, 2);
}

TEST(UIGroupAnimateTest, ChildrenFadeInOneAfterAnotherAndLeaveLastFirst) {
  UiWorld world;
  GameObject* group = world.Ui("Group");
  group->SetActive(false);
  std::vector<Image*> images;
  for (int i = 0; i < 4; ++i) images.push_back(world.Ui("Child", group)->AddComponent<Image>());
  auto* animate = group->AddComponent<UIGroupAnimate>();
  animate->isAutoStartAnimate = false;
  group->SetActive(true);
  animate->PopStart();
  // Strength 1: each child starts at alpha 0 and reaches 1 over 0.5 s after its 0.1 s step.
  world.Run(0.05f);
  EXPECT_GT(images[0]->color.a, 0.0f);
  EXPECT_EQ(images[1]->color.a, 0.0f);
  world.Run(0.1f);
  EXPECT_GT(images[1]->color.a, 0.0f);
  EXPECT_EQ(images[2]->color.a, 0.0f);
  // The fourth child starts at 0.3 s and is done at 0.8 s; this run ends at 0.95 s.
  world.Run(0.8f);
  for (Image* image : images) EXPECT_NEAR(image->color.a, 1.0f, 1e-3f);

  animate->PopEnd();  // the k-th of 4 waits (4 - k) x 0.1 s: the last child goes first
  // With k counted from 0 the waits are 0.4, 0.3, 0.2 and 0.1 s. At 0.15 s only the fourth child
  // is fading, and at 0.35 s the first is still waiting.
  world.Run(0.15f);
  EXPECT_LT(images[3]->color.a, 1.0f);
  EXPECT_NEAR(images[2]->color.a, 1.0f, 1e-3f);
  world.Run(0.2f);
  EXPECT_LT(images[1]->color.a, 1.0f);
  EXPECT_NEAR(images[0]->color.a, 1.0f, 1e-3f);
}

TEST(UIGroupFadeTest, ARestartHoldsTwoSecondsFadesHalfASecondThenSaysSo) {
  UiWorld world;
  GameObject* go = world.Ui("Bar");
  auto* fade = go->AddComponent<UIGroupFade>();
  int ends = 0;
  fade->onFadeOut.AddListener([&] { ++ends; });
  fade->Restart();
  // The checks fall at 1.9 s, inside the hold, at 2.3 s, in mid-fade, and at 2.6 s, past the end
  // at 2.5 s. The event belongs to the end of the fade, not its start.
  world.Run(1.9f);
  EXPECT_FLOAT_EQ(fade->canvasGroup->alpha, 1.0f);
  world.Run(0.4f);
  EXPECT_LT(fade->canvasGroup->alpha, 1.0f);
  EXPECT_EQ(ends, 0);
  world.Run(0.3f);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(fade->isFading());
  EXPECT_FLOAT_EQ(fade->canvasGroup->alpha, 0.0f);
}

}  // namespace
