/*
 * Runs a list of scene steps one after another, looking up each target only when its turn comes,
 * so a target destroyed by an earlier step is skipped.
 */
#include "game/flow/SceneAction.h"

void InvokeSceneActions(const std::vector<SceneAction>& actions) {
  // Copied: a step may change the list's owner.
  const std::vector<SceneAction> steps = actions;
  for (const SceneAction& a : steps) {
    engine::GameObject* go = a.target.get();
    if (!go) continue;
    // Compared exactly: "true" shows the object, while any other argument, even an empty one,
    // hides it.
    if (a.message == "SetActive")
      go->SetActive(a.argument == "true");
    else if (a.argument.empty())
      go->SendMessage(a.message);
    else
      go->SendMessage(a.message, a.argument);
  }
}
