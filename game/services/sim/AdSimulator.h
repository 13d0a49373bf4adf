#pragma once
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/utils/SingletonBehaviour.h"

/// What the desktop shows where the SDK would show its ads: a banner strip at the bottom, an
/// interstitial with a close button, and a rewarded video with a countdown that can be watched
/// to the end or closed early. Drawn on its own canvas over everything, kept across scene loads.
class AdSimulator : public QorUtils::SingletonBehaviour<AdSimulator> {
 public:
  /// When set, a simulated viewer clicks through every ad: it waits for each video's countdown,
  /// then closes it (so it is rewarded), and closes interstitials after a moment.
  static inline bool autoWatch = false;
  /// Seconds the simulated viewer looks at an interstitial, or a finished video, before closing it.
  static constexpr float kAutoCloseSeconds = 1.0f;

  /// The testers' command "adsim banner|interstitial|video SECONDS": asks the ad facade for that
  /// ad after that many seconds of game time, so a run started with --exec can show one.
  static void RegisterCommands();

  void Awake() override;
  void Update() override;

  void SetBannerVisible(bool visible);
  bool bannerVisible() const;
  /// The banner strip while it shows, else null: the HUD keeps its markers off it.
  engine::RectTransform* shownBanner() const;
  /// Covers the screen until its close button; `onClosed` runs then.
  void OpenInterstitial(std::function<void()> onClosed);
  bool interstitialOpen() const;
  /// Covers the screen with a video of `seconds`: `onCompleted` when its countdown ends (or on
  /// "watch to the end"), `onClosed` when it is closed, early or not.
  void OpenVideo(float seconds, std::function<void()> onCompleted, std::function<void()> onClosed);
  bool videoOpen() const;
  float videoSecondsLeft() const { return videoLeft_; }

  /// The buttons, as a click calls them.
  void PressInterstitialClose();
  void PressWatchToTheEnd();
  void PressVideoClose();

  /// The on-screen buttons, for the simulated viewer and tests.
  engine::Button* interstitialCloseButton() const { return interstitialClose_.get(); }
  engine::Button* watchToTheEndButton() const { return watchButton_.get(); }
  engine::Button* videoCloseButton() const { return videoClose_.get(); }

 private:
  void BuildUi();
  void CompleteVideo();
  void RefreshVideoTexts();
  void AutoWatch();
  static void Click(engine::Button* button);

  engine::Ref<engine::GameObject> banner_, interstitial_, video_;
  engine::Ref<engine::Button> interstitialClose_, watchButton_, videoClose_;
  engine::Ref<engine::Text> countdown_, videoCloseLabel_;
  std::function<void()> onInterstitialClosed_, onVideoCompleted_, onVideoClosed_;
  float videoLeft_ = 0.0f;
  bool videoCompleted_ = false;
  float autoTimer_ = 0.0f;
};
