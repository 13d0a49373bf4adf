#pragma once
// What the end-of-match windows ask of the game around them: sounds, analytics and videos.
#include <functional>
#include <string>

/// Plays a button sound ("btn_click", "btn_close", "btn_buy") at full volume.
void PlayButtonSound(const std::string& name);
/// Reports an analytics event by name.
void ReportEvent(const std::string& name);
/// Asks for a rewarded video; `done(true)` once it was watched to the end.
void RequestRewardVideo(std::function<void(bool)> done);
