#include "game/services/sim/AdSimulator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/devtools/commands/CommandRegistry.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiAll.h"
#include "game/services/AdManagerWrapper.h"
#include "game/services/Loom.h"
#include "game/services/sim/AdSimulatorConfig.h"
#include "game/services/sim/AdSimulatorTexts.h"

using namespace engine;
using Texts = AdSimulatorTexts;
using QorNative::Ads::AdManagerWrapper;
using QorNative::Ads::IADManager;

namespace {

constexpr int kSortingOrder = 1000;  // over every window of the game

// Equal anchors make `size` the real size, as for the 420 by 140 close button; anchors {0, 0} and
// {1, 1} with no size stretch the node over its parent.
RectTransform* Node(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                    Vector2 position = {}, Vector2 size = {}) {
  auto* rt = CreateUiObject(name, parent)->GetComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return rt;
}

Image* Panel(RectTransform* rt, Color color) {
  auto* image = rt->gameObject()->AddComponent<Image>();
  image->color = color;
  return image;
}

Text* Label(RectTransform* parent, const std::string& text, int size, Color color = Color::white) {
  RectTransform* rt = Node("Text", parent->transform(), {0, 0}, {1, 1});
  auto* label = rt->gameObject()->AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->alignment = TextAnchor::MiddleCenter;
  // Lets clicks pass through the text to the button's own panel beneath it.
  label->raycastTarget = false;
  return label;
}

Button* MakeButton(RectTransform* parent, const char* name, Vector2 anchor, Vector2 size, Color color,
                   const std::string& text, Text** labelOut = nullptr) {
  RectTransform* rt = Node(name, parent->transform(), anchor, anchor, {}, size);
  Panel(rt, color);
  auto* button = rt->gameObject()->AddComponent<Button>();
  Text* label = Label(rt, text, 44);
  if (labelOut) *labelOut = label;
  return button;
}

}  // namespace

void AdSimulator::RegisterCommands() {
  Commands::Register("adsim", "Shows a simulated ad (banner, interstitial or video) after a number of seconds",
                     [](std::string kind, float seconds) -> std::string {
                       if (kind != "banner" && kind != "interstitial" && kind != "video")
                         return "adsim: the ad is banner, interstitial or video; nothing shown";
                       // Written as a negated range so that NaN, which fails both comparisons, is
                       // refused as well.
                       if (!(seconds >= 0.0f && seconds <= 3600.0f))
                         return "adsim: the delay must be between 0 and 3600 s";
                       ZOL::Loom::QueueOnMainThread(
                           [kind] {
                             // Looked up when the delay ends, and asked like any game code would,
                             // so the ad takes the usual route through the facade.
                             IADManager* ads = AdManagerWrapper::Instance();
                             if (kind == "banner")
                               ads->ShowBannerAd();
                             else if (kind == "interstitial")
                               ads->ShowFullscreenAd();
                             else
                               ads->ShowRewardVideoAd(
                                   [](bool rewarded) { Log::Info("adsim: the video closed, rewarded: {}", rewarded); });
                           },
                           std::max(seconds, 0.001f));  // 0 would run it at once, before the units exist
                       return "adsim: " + kind + " in " + fmt::format("{}", seconds) + " s";
                     });
}

void AdSimulator::Awake() { BuildUi(); }

void AdSimulator::BuildUi() {
  GameObject* root = gameObject();
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
  root->AddComponent<CanvasScaler>();
  Transform* t = transform();
  const float bannerHeight = AdSimulatorConfig::Instance().bannerHeight;

  // Spans the full width; the centre sits half a height up, so a height of 150 puts it at 75 and
  // the strip covers 0 to 150.
  RectTransform* banner = Node("Banner", t, {0, 0}, {1, 0}, {0, bannerHeight * 0.5f}, {0, bannerHeight});
  Panel(banner, Color(0.12f, 0.13f, 0.16f, 0.94f));
  Label(banner, Texts::Get(Texts::Banner), 40, Color(1.0f, 0.85f, 0.3f));
  banner_ = banner->gameObject();

  RectTransform* inter = Node("Interstitial", t, {0, 0}, {1, 1});
  Panel(inter, Color(0.16f, 0.2f, 0.34f, 1.0f));
  RectTransform* interTitle = Node("Title", inter->transform(), {0.1f, 0.45f}, {0.9f, 0.6f});
  Label(interTitle, Texts::Get(Texts::Interstitial), 64);
  interstitialClose_ =
      MakeButton(inter, "Close", {0.5f, 0.25f}, {420, 140}, Color(0.85f, 0.3f, 0.3f), Texts::Get(Texts::Close));
  interstitial_ = inter->gameObject();

  RectTransform* video = Node("Video", t, {0, 0}, {1, 1});
  Panel(video, Color(0.05f, 0.05f, 0.07f, 1.0f));
  RectTransform* videoTitle = Node("Title", video->transform(), {0.1f, 0.62f}, {0.9f, 0.74f});
  Label(videoTitle, Texts::Get(Texts::Video), 64);
  RectTransform* countdown = Node("Countdown", video->transform(), {0.1f, 0.48f}, {0.9f, 0.6f});
  countdown_ = Label(countdown, "", 56, Color(1.0f, 0.85f, 0.3f));
  watchButton_ = MakeButton(video, "WatchToTheEnd", {0.5f, 0.32f}, {640, 140}, Color(0.25f, 0.65f, 0.35f),
                            Texts::Get(Texts::WatchToTheEnd));
  Text* closeLabel = nullptr;
  videoClose_ = MakeButton(video, "CloseEarly", {0.5f, 0.2f}, {640, 140}, Color(0.45f, 0.45f, 0.5f),
                           Texts::Get(Texts::CloseEarly), &closeLabel);
  videoCloseLabel_ = closeLabel;
  video_ = video->gameObject();

  interstitialClose_->onClick.AddListener([this] { PressInterstitialClose(); });
  watchButton_->onClick.AddListener([this] { PressWatchToTheEnd(); });
  videoClose_->onClick.AddListener([this] { PressVideoClose(); });
  // Hidden only after everything is built and wired; the active flag is what the open and visible
  // queries read.
  banner->gameObject()->SetActive(false);
  inter->gameObject()->SetActive(false);
  video->gameObject()->SetActive(false);
}

void AdSimulator::SetBannerVisible(bool visible) {
  if (GameObject* b = banner_.get()) b->SetActive(visible);
}
bool AdSimulator::bannerVisible() const { return banner_ && banner_->activeSelf(); }
RectTransform* AdSimulator::shownBanner() const {
  return bannerVisible() ? banner_->GetComponent<RectTransform>() : nullptr;
}
bool AdSimulator::interstitialOpen() const { return interstitial_ && interstitial_->activeSelf(); }
bool AdSimulator::videoOpen() const { return video_ && video_->activeSelf(); }

// Restarts the simulated viewer's wait, so a new interstitial gets its full viewing time.
void AdSimulator::OpenInterstitial(std::function<void()> onClosed) {
  onInterstitialClosed_ = std::move(onClosed);
  autoTimer_ = 0.0f;
  if (GameObject* i = interstitial_.get()) i->SetActive(true);
}

void AdSimulator::PressInterstitialClose() {
  if (!interstitialOpen()) return;
  interstitial_->SetActive(false);
  // The panel is hidden and the callback moved to a local first, so a callback that opens another
  // interstitial can store a new one without destroying the one running.
  if (auto closed = std::move(onInterstitialClosed_)) closed();
}

// Sets up a fresh countdown. A negative length counts as 0, and a video of 0 seconds completes at
// the next Update.
void AdSimulator::OpenVideo(float seconds, std::function<void()> onCompleted, std::function<void()> onClosed) {
  onVideoCompleted_ = std::move(onCompleted);
  onVideoClosed_ = std::move(onClosed);
  videoLeft_ = std::max(seconds, 0.0f);
  videoCompleted_ = false;
  if (GameObject* v = video_.get()) v->SetActive(true);
  // CompleteVideo hid this button for the previous video, so it has to come back here.
  if (Button* w = watchButton_.get()) w->gameObject()->SetActive(true);
  RefreshVideoTexts();
}

void AdSimulator::PressWatchToTheEnd() {
  // Ignored once completed, so the completion callback runs at most once per video.
  if (videoOpen() && !videoCompleted_) CompleteVideo();
}

void AdSimulator::PressVideoClose() {
  if (!videoOpen()) return;
  video_->SetActive(false);
  // Closing early drops the pending completion: only the closed callback runs, and the countdown
  // stops because the panel is no longer open.
  onVideoCompleted_ = nullptr;
  if (auto closed = std::move(onVideoClosed_)) closed();
}

// Reached from the countdown or the watch button. The video stays open afterwards; the player
// still has to close it, and that triggers the closed callback.
void AdSimulator::CompleteVideo() {
  videoCompleted_ = true;
  videoLeft_ = 0.0f;
  if (Button* w = watchButton_.get()) w->gameObject()->SetActive(false);
  RefreshVideoTexts();
  if (auto completed = std::move(onVideoCompleted_)) completed();
}

void AdSimulator::RefreshVideoTexts() {
  if (Text* c = countdown_.get()) {
    std::string text = Texts::Get(Texts::RewardIn);
    // Rounds up, so 14.2 seconds left reads 15 and 0.3 reads 1: the text does not show 0 while
    // time remains.
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(videoLeft_)));
    // Replaces the three characters of the placeholder, wherever the language puts it; a text
    // without one stays as it is.
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, seconds);
    c->text = videoCompleted_ ? Texts::Get(Texts::RewardEarned) : text;
  }
  // The same button closes early or normally, so its label follows the completion state.
  if (Text* l = videoCloseLabel_.get()) l->text = Texts::Get(videoCompleted_ ? Texts::Close : Texts::CloseEarly);
}

void AdSimulator::Update() {
  // Ads run on the wall clock of the player, not the game's (which a window may have paused).
  if (videoOpen() && !videoCompleted_) {
    videoLeft_ -= Time::unscaledDeltaTime;
    if (videoLeft_ <= 0.0f)
      CompleteVideo();
    else
      RefreshVideoTexts();
  }
  if (autoWatch) AutoWatch();
}

// Chooses the close button to click. A running video gives no target, which holds the timer at 0
// until the countdown is over.
void AdSimulator::AutoWatch() {
  Button* target = nullptr;
  if (videoOpen() && videoCompleted_)
    target = videoClose_.get();
  else if (interstitialOpen())
    target = interstitialClose_.get();
  if (!target) {
    autoTimer_ = 0.0f;
    return;
  }
  autoTimer_ += Time::unscaledDeltaTime;
  // With frames of 0.4 s the timer reaches 0.4, 0.8 and 1.2, so the click comes on the third
  // frame.
  if (autoTimer_ < kAutoCloseSeconds) return;
  // One click, then a pause: a click that missed is tried again, but never sent twice at once.
  autoTimer_ = 0.0f;
  Click(target);
}

void AdSimulator::Click(Button* button) {
  if (!button) return;
  // A real click through the input layer, at the button's centre on the screen.
  Vector3 corners[4];
  button->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(corners);
  // Corners 0 and 2 are diagonal, so their mean is the centre: (100, 200) and (520, 340) give
  // (310, 270).
  const Vector2 centre((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
  Input::InjectPointerDown(centre);
  Input::InjectPointerUp(centre);
}

ENGINE_COMPONENT(AdSimulator);
