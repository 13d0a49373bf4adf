/*
 * Fills one leader's info bar and keeps it current. Init writes the name, rank and colours, and
 * Refresh then feeds in the count, pointer angle and off-screen state. Both pass the count through
 * SetCrowd, which remembers the last one.
 */
#include "game/ui/hud/UIBarLeaderInfo.h"

#include "engine/core/Core.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAtlasFrame.h"
#include "game/ui/hud/HudMarker.h"

using namespace engine;

ENGINE_COMPONENT(UIBarLeaderInfo);

void UIBarLeaderInfo::Init(const std::string& name, int rank, int childCount, const Color& color) {
  if (Text* label = mNameText.get()) label->text = name;
  if (UIAtlasFrame* icon = rankIcon.get()) icon->set_index(rank);
  SetCrowd(childCount);
  if (Image* disc = circleImage.get()) disc->color = color;
  if (Image* pointer = arrowImage.get()) pointer->color = color;
}

void UIBarLeaderInfo::Refresh(int childCount, float angle, bool outScreen) {
  SetCrowd(childCount);
  if (RectTransform* pointer = arrow.get()) {
    HudMarker::SetZRotation(pointer->transform(), angle);
    pointer->transform()->set_localScale(Vector3(1.0f, outScreen ? -1.0f : 1.0f, 1.0f));
  }
  // Compared first so that SetActive runs only on a change: the title is wrong exactly when its
  // active flag equals outScreen.
  if (GameObject* title = titleRoot.get(); title && title->activeSelf() == outScreen) title->SetActive(!outScreen);
}

void UIBarLeaderInfo::SetPlayerBar(bool isPlayer) {
  if (UIFrameIndex* plate = titleFrame.get()) plate->set_index(isPlayer ? 1 : 0);
  if (GameObject* mark = playerMark.get()) mark->SetActive(isPlayer);
}

// Every frame hands the bar its count; a glide only starts when the number changed.
void UIBarLeaderInfo::SetCrowd(int childCount) {
  // shownCount_ starts at -1, so a first count of 0 still reaches the roll number.
  if (childCount == shownCount_) return;
  shownCount_ = childCount;
  if (UIRollNumber* number = mRollNumber.get()) number->set_targetValue(static_cast<float>(childCount));
}
