#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/ui/kit/UIRollNumber.h"

namespace engine {
class Image;
class RectTransform;
class Text;
class UIAtlasFrame;
class UIFrameIndex;
}  // namespace engine

/// The info bar floating over a leader: team name, rank icon, crowd size on a disc of the team
/// colour, and the pointer under it. Off screen the title hides and the pointer flips to point
/// along the border towards the leader.
class UIBarLeaderInfo : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> mNameText;
  engine::Ref<UIRollNumber> mRollNumber;  // crowd size, gliding to each new count
  engine::Ref<engine::UIAtlasFrame> rankIcon;
  engine::Ref<engine::RectTransform> arrow;  // turns about the disc's centre
  engine::Ref<engine::GameObject> titleRoot;
  engine::Ref<engine::Image> circleImage;
  engine::Ref<engine::Image> arrowImage;
  engine::Ref<engine::UIFrameIndex> titleFrame;  // plate behind the title: 0 a rival, 1 the player
  engine::Ref<engine::GameObject> playerMark;    // ring around the player's own disc

  void Init(const std::string& name, int rank, int childCount, const engine::Color& color);
  void Refresh(int childCount, float angle, bool outScreen);
  /// Marks the bar as the player's own, so it reads apart from the rivals' at a glance.
  void SetPlayerBar(bool isPlayer);

  /// The crowd size the bar was last given (its number glides there).
  int childCount() const { return shownCount_; }

  template <class V>
  void Visit(V& v) {
    v("mNameText", mNameText);
    v("mRollNumber", mRollNumber);
    v("rankIcon", rankIcon);
    v("arrow", arrow);
    v("titleRoot", titleRoot);
    v("circleImage", circleImage);
    v("arrowImage", arrowImage);
    v("titleFrame", titleFrame);
    v("playerMark", playerMark);
  }

 private:
  void SetCrowd(int childCount);
  int shownCount_ = -1;
};
