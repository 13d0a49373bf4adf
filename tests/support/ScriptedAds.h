#pragma once
#include <functional>

#include "game/services/IADManager.h"

/// Rewarded videos answered as the test says: watched to the end, refused, never answered, or
/// none ready to show. Interstitials close at once; the other ad kinds do nothing.
struct ScriptedAds : QorNative::Ads::IADManager {
  enum class Answer { Watched, Refused, Never, Unready } answer = Answer::Watched;
  int videos = 0;
  std::function<void(bool)> pending;  // the answer a Never video still owes
  void Init() override {}
  void LoadBannerAd() override {}
  void LoadFullscreenAd() override {}
  void LoadRewardVideoAd() override {}
  void ShowBannerAd() override {}
  void HideBannerAd() override {}
  void ShowFullscreenAd() override {}
  void ShowFullscreenAd(std::function<void()> done) override {
    if (done) done();
  }
  void ShowRewardVideoAd() override {}
  void ShowRewardVideoAd(std::function<void(bool)> done) override {
    ++videos;
    if (answer == Answer::Never)
      pending = std::move(done);
    else
      done(answer == Answer::Watched);
  }
  bool IsRewardVideoReady() override { return answer != Answer::Unready; }
};
