/*
 * Follows pending experience from the save to the rank bar and the rank-up window. RankScreen
 * writes the shared GameSave record, builds the UI root and counts sounds and events; MakeBar then
 * starts the bar, and RunTo moves game time to the moments to be checked. The bar takes the
 * pending amount out of the save, sends stars to its slider, fills to the old value and then with
 * the new amount, and after a rank-up refills before the window opens. GameSave outlives a screen,
 * so its values have to be set again before the next bar runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAtlasFrame.h"
#include "game/core/ConfigManager.h"
#include "game/core/LevelManager.h"
#include "game/flow/AudioManager.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/ui/home/UIPlayerRankBar.h"
#include "game/ui/home/UIPopRankUp.h"
#include "game/ui/kit/UIImageFlyTo.h"
#include "game/ui/kit/UIManager.h"
#include "game/ui/kit/UIPopAnimate.h"
#include "tests/game/ui/UiWorld.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;
using uitest::UiWorld;

namespace {

// A UI root with the touch blocker and a closed rank-up window, sounds and the bar's events
// counted, and the save holding `rank`, `exp` and `expAdd`. The bar comes up when asked.
struct RankScreen {
  RankScreen(int rank = 0, int exp = 0, int expAdd = 0) {
    GameSave::Data().userRank = rank;
    GameSave::Data().exp = exp;
    GameSave::Data().expAdd = expAdd;
    root = world.Ui("UIRoot");
    // The root stays inactive while its parts are put together, so that UIManager wakes with its
    // touch blocker already assigned.
    root->SetActive(false);
    lock = world.Ui("Lock", root);
    window = MakeWindow(world.Ui("RankUp", root));
    // Closed by its own flag, so switching the root on below does not open it.
    window->gameObject()->SetActive(false);
    root->AddComponent<UIManager>()->mUILockMask = lock;
    root->SetActive(true);
    AudioManager::Instance()->onPlayed = [this](const std::string& name) { sounds.push_back(name); };
    GlobalEvent::Addlistener(GlobalEvents::OnPlayerRankBarUpdateFinished,
                             QorEvents::GlobalDelegate<>(&finished, [this] { ++finished; }));
    GlobalEvent::Addlistener(GlobalEvents::OnRefreshPlayerTeamData,
                             QorEvents::GlobalDelegate<>(&teamRefreshes, [this] { ++teamRefreshes; }));
  }
  // The callback captures this screen. Left in place, a later sound would push into a destroyed
  // vector.
  ~RankScreen() { AudioManager::Instance()->onPlayed = nullptr; }

  UIPopRankUp* MakeWindow(GameObject* go) {
    auto* content = world.Ui("Content", go);
    auto* pop = go->AddComponent<UIPopAnimate>();
    pop->content = content->transform();
    pop->isAutoStartAnimate = false;
    pop->isAutoEndAnimate = false;
    // On fading out the window is switched off instead of destroyed, so the window pointer stays
    // usable for WindowOpen after closing.
    pop->isFadeOutDestroy = false;
    pop->isFadeOutDisable = true;
    auto* w = go->AddComponent<UIPopRankUp>();
    w->iconRank = Icon(content);
    w->rankTextOld = world.Ui("Old", content)->AddComponent<Text>();
    w->rankTextNew = world.Ui("New", content)->AddComponent<Text>();
    return w;
  }
  UIAtlasFrame* Icon(GameObject* parent) {
    auto* icon = world.Ui("Icon", parent)->AddComponent<UIAtlasFrame>();
    icon->atlasName = "ranks/rank_*";
    icon->indexMax = 15;
    return icon;
  }
  // The bar with its parts beside it, so that the parts outlive a destroyed bar.
  UIPlayerRankBar* MakeBar() {
    GameObject* go = world.Ui("RankBar");
    // Inactive until its references are set, because switching the object on sets the bar going.
    go->SetActive(false);
    bar = go->AddComponent<UIPlayerRankBar>();
    bar->mRankText = world.Ui("Caption")->AddComponent<Text>();
    bar->sliderBg = world.Ui("SliderBg")->AddComponent<Slider>();
    bar->slider = world.Ui("Slider")->AddComponent<Slider>();
    bar->atlasFrame = Icon(world.canvas);
    auto* fly = world.Ui("Stars")->AddComponent<UIImageFlyTo>();
    fly->target = bar->slider->transform();
    bar->imageFlyTo = fly;
    go->SetActive(true);
    return bar;
  }
  /// Runs on until `seconds` of game time have passed since the screen was made.
  void RunTo(float seconds) {
    // The argument is a point in time, not a duration: RunTo(0.02f) and then RunTo(8.0f) runs 7.98
    // s the second time. Times must not go backwards, as that would ask for a negative run.
    world.Run(seconds - elapsed);
    elapsed = seconds;
  }
  bool WindowOpen() const { return window->gameObject()->activeSelf(); }
  int Played(const std::string& name) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), name)); }

  UiWorld world;
  float elapsed = 0.0f;
  GameObject* root = nullptr;
  GameObject* lock = nullptr;
  UIPopRankUp* window = nullptr;
  UIPlayerRankBar* bar = nullptr;
  std::vector<std::string> sounds;
  int finished = 0;
  int teamRefreshes = 0;
};

struct FillCase {
  int rank, exp, pending;
  int rankAfter, expAfter;
  bool window;  // the rank-up window opens
  // One star per pending point up to 20, and one sound for two stars: 7 points give 7 stars and 3
  // sounds, 150 points give 20 and 10.
  int stars, starSounds;
  const char* what;
};

TEST(RankProgressionTest, PendingExperienceFillsTheBarAndRaisesOneRankPerFill) {
  // Rank 0 takes 40 experience, rank 1 takes 80 and rank 2 takes 120. A full bar subtracts its
  // size and raises the rank: 150 at rank 0 leaves 110, then 30, and ends at rank 2.
  const FillCase cases[] = {
      {0, 30, 20, 1, 10, true, 20, 10, "50 of 40: one rank up, 10 of 80 left"},
      {0, 0, 100, 1, 60, true, 20, 10, "60 is short of rank 1's 80"},
      {0, 0, 150, 2, 30, true, 20, 10, "two fills: 110 of 80, then 30 of 120"},
      {0, 0, 1, 0, 1, false, 1, 0, "one star, too few for a sound"},
      {2, 5, 7, 2, 12, false, 7, 3, "odd star counts round the sounds down"},
      {15, 0, 500, 15, 500, false, 20, 10, "from rank 15 on a rank takes 9999"},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.what);
    RankScreen s(c.rank, c.exp, c.pending);
    UIPlayerRankBar* bar = s.MakeBar();
    // Just enough time for the bar to start and launch its stars, with none of them landed yet.
    s.RunTo(0.02f);
    EXPECT_EQ(bar->imageFlyTo->flyingCount(), c.stars);
    // The pending amount leaves the save at once, long before the bar has shown it, so it cannot
    // be added a second time from there.
    EXPECT_EQ(GameSave::Data().expAdd, 0);
    // Late enough for the longest row, which ranks up twice.
    s.RunTo(8.0f);
    EXPECT_EQ(GameSave::Data().userRank, c.rankAfter);
    EXPECT_EQ(GameSave::Data().exp, c.expAfter);
    EXPECT_EQ(s.Played("star"), c.starSounds);
    // The casts prevent an integer division, which would give 0: 30 of 120 has to be 0.25.
    const float fill = static_cast<float>(c.expAfter) / static_cast<float>(ConfigManager::GetRankMaxExp(c.rankAfter));
    EXPECT_NEAR(bar->slider->value(), fill, 1e-4f);
    EXPECT_NEAR(bar->sliderBg->value(), fill, 1e-4f);
    // Ranks count from 0 in the save and from 1 in the caption, while the icon index follows the
    // save.
    EXPECT_EQ(bar->mRankText->text, "RANK " + std::to_string(c.rankAfter + 1));
    EXPECT_EQ(bar->atlasFrame->index(), c.rankAfter);
    EXPECT_EQ(s.WindowOpen(), c.window);
    EXPECT_FALSE(s.lock->activeSelf());
    // What is on screen is what is stored.
    EXPECT_NE(Prefs::GetString(GameSave::SaveKey()).find("\"userRank\":" + std::to_string(c.rankAfter)),
              std::string::npos);
    if (c.window) {
      // The rows that open the window start at rank 0, hence the fixed old caption. Two rank-ups
      // still share one window and one team refresh.
      EXPECT_EQ(s.window->rankTextOld->text, "RANK 1");
      EXPECT_EQ(s.window->rankTextNew->text, "RANK " + std::to_string(c.rankAfter + 1));
      EXPECT_EQ(s.teamRefreshes, 1);
      // The fill of the old values ended short of a rank; the end of the whole comes with the window.
      EXPECT_EQ(s.finished, 1);
      s.window->OnButtonDown("close");
      EXPECT_EQ(s.finished, 2);
    } else {
      EXPECT_EQ(s.finished, 2);  // one for each of the two fills
      EXPECT_EQ(s.teamRefreshes, 0);
    }
  }
}

TEST(RankProgressionTest, TheBarShowsTheSaveLoadedAfterTheUiWokeUp) {
  RankScreen s;
  UIPlayerRankBar* bar = s.MakeBar();
  // The flow controller loads the record after the UI root's objects have woken, in the same frame.
  GameSave::Data().userRank = 4;
  GameSave::Data().exp = 100;
  GameSave::Data().expAdd = 200;
  s.RunTo(10.0f);
  // The screen was made with rank 0, so a bar that kept what it read on waking would have 0 here.
  EXPECT_EQ(bar->preUserRank, 4);
  EXPECT_EQ(GameSave::Data().userRank, 5);  // 300 of rank 4's 200, then 100 of 240
  EXPECT_EQ(GameSave::Data().exp, 100);
  EXPECT_EQ(s.window->rankTextOld->text, "RANK 5");
  EXPECT_EQ(s.window->rankTextNew->text, "RANK 6");
}

TEST(RankProgressionTest, TouchesStayBlockedFromTheFirstFillUntilTheWindowOpens) {
  RankScreen s(0, 30, 20);
  s.MakeBar();
  // Fills end at 1 s (creation) and 1.5 s (with the pending amount), the icon pops until 2 s,
  // the refill ends at 3 s and opens the window.
  for (float t : {0.3f, 1.2f, 1.7f, 2.5f}) {
    // One moment in each stage: the first fill, the second fill, the icon's pop and the refill.
    s.RunTo(t);
    EXPECT_TRUE(s.lock->activeSelf()) << "at " << t << " s";
  }
  EXPECT_FALSE(s.WindowOpen());
  // Just past the end of the refill at 3 s. The blocker has to be off by now, or the window's own
  // buttons could not be touched.
  s.RunTo(3.2f);
  EXPECT_TRUE(s.WindowOpen());
  EXPECT_FALSE(s.lock->activeSelf());
}

TEST(RankProgressionTest, ALevelUpDuringAMatchOpensNoWindowAndAnnouncesNoEnd) {
  RankScreen s(0, 30, 20);
  // The level is marked ready before the bar is made, so the match counts as running during the
  // whole fill.
  GameObject::Create("Level")->AddComponent<LevelManager>()->GameReady = true;
  UIPlayerRankBar* bar = s.MakeBar();
  s.RunTo(1.2f);
  // By 1.2 s the fill of the old values has ended and been counted. Comparing with this count
  // instead of 0 singles out the later fill, which takes 50 of 40 and ranks up.
  const int afterOldFill = s.finished;
  s.RunTo(6.0f);
  EXPECT_EQ(GameSave::Data().userRank, 1);
  EXPECT_FALSE(s.WindowOpen());
  EXPECT_EQ(s.finished, afterOldFill);
  EXPECT_EQ(s.teamRefreshes, 0);
  EXPECT_FALSE(bar->levelUpFlag);
  EXPECT_FALSE(s.lock->activeSelf());
}

TEST(RankProgressionTest, SwitchingTheBarOffUnblocksAndDestroyingItStopsItsFill) {
  RankScreen s(0, 0, 30);
  UIPlayerRankBar* bar = s.MakeBar();
  s.RunTo(0.7f);
  ASSERT_TRUE(s.lock->activeSelf());
  bar->gameObject()->SetActive(false);
  // No frame runs in between: the bar releases the blocker as it is switched off, so touches do
  // not stay blocked by a bar that is gone.
  EXPECT_FALSE(s.lock->activeSelf());

  bar->gameObject()->SetActive(true);
  // The slider is an object of its own and outlives the bar. Its pointer is taken now, because the
  // bar cannot be asked for it after Destroy.
  Slider* slider = bar->slider.get();
  Object::Destroy(bar->gameObject());
  // Gives the destruction time to take effect; from here on the value must not change.
  s.RunTo(0.8f);
  const float stopped = slider->value();
  s.RunTo(3.0f);
  EXPECT_EQ(slider->value(), stopped);
  // The fill was heading for 30 of 40, or 0.75. A lower value shows that it was cut short, not
  // finished earlier.
  EXPECT_LT(stopped, 30.0f / 40.0f);
}

TEST(RankProgressionTest, TheRankUpWindowSlidesTheCaptionsAndSwapsTheIcon) {
  RankScreen s;
  UIPopRankUp* window = s.window;
  int closed = 0;
  window->gameObject()->SetActive(true);
  window->Init(0, 2, [&closed] { ++closed; });
  auto at = [](Text* t) { return t->GetComponent<RectTransform>()->anchoredPosition; };
  EXPECT_EQ(window->rankTextOld->text, "RANK 1");
  EXPECT_EQ(window->rankTextNew->text, "RANK 3");
  EXPECT_EQ(window->iconRank->index(), 0);

  s.RunTo(0.9f);  // the icon has shrunk and changed; the captions have not moved yet
  // The new caption waits 500 units to the left, transparent. Both then move 500 to the right, so
  // by 1.7 s the old one has faded out at +500 and the new one stands in the middle.
  EXPECT_EQ(at(window->rankTextOld.get()), Vector2(0.0f, -100.0f));
  EXPECT_EQ(at(window->rankTextNew.get()), Vector2(-500.0f, -100.0f));
  EXPECT_FLOAT_EQ(window->rankTextNew->color.a, 0.0f);
  EXPECT_NEAR(window->iconRank->transform()->localScale().x, 0.0f, 1e-4f);
  // The picture changes from 0 to 2 while the icon's scale is 0, so the swap itself is not seen.
  EXPECT_EQ(window->iconRank->index(), 2);
  EXPECT_EQ(s.Played("rank_up"), 1);

  s.RunTo(1.7f);
  EXPECT_EQ(at(window->rankTextOld.get()), Vector2(500.0f, -100.0f));
  EXPECT_EQ(at(window->rankTextNew.get()), Vector2(0.0f, -100.0f));
  EXPECT_FLOAT_EQ(window->rankTextOld->color.a, 0.0f);
  EXPECT_EQ(window->rankTextNew->color, Color::white);
  EXPECT_NEAR(window->iconRank->transform()->localScale().x, 1.0f, 1e-4f);
  EXPECT_EQ(s.Played("rank_up"), 1);

  window->OnButtonDown("share");  // not a closing button: a click only
  EXPECT_EQ(closed, 0);
  window->OnButtonDown("close");
  window->OnButtonDown("close");  // a second tap while it leaves
  EXPECT_EQ(closed, 1);
  // Share and both taps on close make the click sound, but the second close does not call back
  // again: three clicks, one callback.
  EXPECT_EQ(s.Played("btn_click"), 3);
  s.RunTo(3.0f);
  EXPECT_FALSE(s.WindowOpen());
}

}  // namespace
