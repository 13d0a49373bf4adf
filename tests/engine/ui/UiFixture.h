/*
 * Gives UI tests a new engine, canvas and input state each time, so nothing carries over between
 * them. Tests queue input, call Frame to deliver it and tick the engine, then inspect the result.
 */
#pragma once
// A fresh engine with an overlay canvas the size of a portrait screen.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Core.h"
#include "engine/platform/Input.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiAll.h"

namespace engine::testing {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Input::Reset();
    Log::ResetForTests();
    Screen::SetSize(540, 960);
    engine_ = std::make_unique<Engine>();
    TweenManager::Install(*engine_);
    ui_ = UiSystem::Install(*engine_);
    auto* go = GameObject::Create("Canvas");
    go->AddComponent<RectTransform>();
    canvas_ = go->AddComponent<Canvas>();
    go->AddComponent<CanvasScaler>();
    // Sizes the canvas now, so tests can measure nodes before any frame has run.
    canvas_->UpdateRootRect();
  }
  void TearDown() override {
    // The engine is destroyed before the input state is cleared for the next test.
    engine_.reset();
    Input::Reset();
  }
  /// One frame with the input queued since the last one.
  void Frame(float dt = 1.0f / 60.0f) {
    Input::BeginFrame();
    engine_->Tick(dt);
  }
  RectTransform* Node(const std::string& name, Transform* parent = nullptr) {
    return CreateUiObject(name, parent ? parent : canvas_->transform())->GetComponent<RectTransform>();
  }
  static void Click(Vector2 at) {
    // Both events wait in the queue until the next Frame.
    Input::InjectPointerDown(at);
    Input::InjectPointerUp(at);
  }

  std::unique_ptr<Engine> engine_;
  UiSystem* ui_ = nullptr;
  Canvas* canvas_ = nullptr;
};

}  // namespace engine::testing
