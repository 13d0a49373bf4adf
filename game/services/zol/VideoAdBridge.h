#pragma once
#include "game/services/zol/IVideoAdBridge.h"

namespace ZOL {

/// The video bridge in use, and the one for builds without the SDK: no video is ever playable
/// and nothing calls back.
class VideoAdBridge : public IVideoAdBridge {
 public:
  /// The bridge the running engine provides, else the do-nothing one.
  static IVideoAdBridge* Instance();
  void Create(int) override {}
  void Load() override {}
  void Play() override {}
  bool IsPlayable() override { return false; }
  void Destroy() override {}
  void OnAdStart(std::function<void()>) override {}
  void OnAdPlayable(std::function<void()>) override {}
  void OnAdClick(std::function<void()>) override {}
  void OnAdClose(std::function<void()>) override {}
  void OnAdCompleted(std::function<void()>) override {}
  void OnAdEnd(std::function<void(bool, bool)>) override {}
  void OnAdError(std::function<void(int)>) override {}
};

}  // namespace ZOL
