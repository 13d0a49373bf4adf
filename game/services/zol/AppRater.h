#pragma once

namespace ZOL {

/// The SDK's store rating prompt.
class AppRater {
 public:
  /// Hours after the first launch before the prompt may show.
  static void SetFirstShowTime(int hours);
  static void ShowRatingDialog();
};

}  // namespace ZOL
