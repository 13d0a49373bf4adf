/*
 * Init redraws before the enter animation starts. On a window without UIPopAnimate, Close changes
 * nothing.
 */
#include "game/ui/kit/UIBase.h"

#include "engine/core/Core.h"
#include "game/ui/kit/UIPopAnimate.h"

void UIBase::Init() {
  Refresh();
  AnimateEnter();
}

void UIBase::Close() { AnimateExit(); }

void UIBase::AnimateEnter() {
  if (auto* pop = GetComponent<UIPopAnimate>()) pop->PopStart();
}

void UIBase::AnimateExit() {
  if (auto* pop = GetComponent<UIPopAnimate>()) pop->PopEnd();
}
