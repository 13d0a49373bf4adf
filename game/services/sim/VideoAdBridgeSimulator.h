#pragma once
#include "game/services/zol/IVideoAdBridge.h"

/// The desktop rewarded video: a load makes it playable after the configured time; playing it
/// opens the simulator's video with its countdown. Watched to the end it reports completed
/// before close, as the SDK does; closed early it reports close only.
class VideoAdBridgeSimulator : public ZOL::IVideoAdBridge {
 public:
  /// Starts loading at once, as the SDK's video manager does, so the first offer can be watched.
  void Create(int) override { Load(); }
  void Load() override;
  void Play() override;
  bool IsPlayable() override { return playable_; }
  void Destroy() override {}
  void OnAdStart(std::function<void()> c) override { start_ = std::move(c); }
  void OnAdPlayable(std::function<void()> c) override { playableCb_ = std::move(c); }
  void OnAdClick(std::function<void()> c) override { click_ = std::move(c); }
  void OnAdClose(std::function<void()> c) override { close_ = std::move(c); }
  void OnAdCompleted(std::function<void()> c) override { completed_ = std::move(c); }
  void OnAdEnd(std::function<void(bool, bool)> c) override { end_ = std::move(c); }
  void OnAdError(std::function<void(int)> c) override { error_ = std::move(c); }

 private:
  std::function<void()> start_, playableCb_, click_, close_, completed_;
  std::function<void(bool, bool)> end_;
  std::function<void(int)> error_;
  bool playable_ = false, loading_ = false, watched_ = false;
};
