/*
 * Checks two components that turn events into scene actions: one answers a global event while it
 * is enabled, the other answers messages that carry its own tag. Both sit on one object, whose
 * activation subscribes them and whose deactivation ends it.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "game/flow/BhvQuickGlobalEvent.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEventListener.h"

using namespace engine;
using QorEvents::BhvQuickGlobalEvent;
using QorEvents::GlobalEvent;

namespace {

TEST(SceneEventsTest, ListenersRunTheirActionsWhileEnabledAndQuickEventsByMessageAndTag) {
  // Listeners are shared by the process, so the test starts and ends with none.
  GlobalEvent::Dispose();
  Engine e;
  GameObject* shown = GameObject::Create("Shown");
  shown->SetActive(false);
  GameObject* holder = GameObject::Create("Holder");
  // Kept inactive until the components are filled in, so that they are first enabled with their
  // actions and tag set.
  holder->SetActive(false);
  auto* listener = holder->AddComponent<GlobalEventListener>();
  listener->events = {SceneAction{shown, "SetActive", "true"}};
  auto* quick = holder->AddComponent<BhvQuickGlobalEvent>();
  quick->eventTag = "hud";
  quick->msgHandles = {{"hide", {SceneAction{shown, "SetActive", "false"}}},
                       {"hide", {SceneAction{shown, "SetActive", "true"}}}};  // set twice: the first stays
  holder->SetActive(true);

  GlobalEvent::Dispatcher("DefaultEvent");
  EXPECT_TRUE(shown->activeSelf());
  BhvQuickGlobalEvent::Emit("hide", "other");  // another tag: not ours
  EXPECT_TRUE(shown->activeSelf());
  BhvQuickGlobalEvent::Emit("hide", "hud");
  EXPECT_FALSE(shown->activeSelf());
  BhvQuickGlobalEvent::Emit("unknown", "hud");

  holder->SetActive(false);  // disabled: no longer listening
  GlobalEvent::Dispatcher("DefaultEvent");
  EXPECT_FALSE(shown->activeSelf());
  // The listener has really been removed, not merely told to ignore the event.
  EXPECT_EQ(GlobalEvent::ListenerCount("DefaultEvent"), 0u);
  GlobalEvent::Dispose();
}

}  // namespace
