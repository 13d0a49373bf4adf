/*
 * Checks three text widgets: a number that glides to its target, a timer and a typewriter effect.
 * The formatting is tested directly through Format and TextFor, without running frames. The
 * behaviour over time is tested by ticking a small UI world and reading the label or counting
 * events. Expected times follow from the tick length, so changing a step or a run length here also
 * changes what the checks mean.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "engine/ui/Text.h"
#include "game/ui/kit/UIRollNumber.h"
#include "game/ui/kit/UITextTimer.h"
#include "game/ui/kit/UITextType.h"
#include "tests/game/ui/UiWorld.h"

using namespace engine;
using uitest::UiWorld;
using VT = UIRollNumber::VALUE_TYPE;

namespace {

// Format needs neither a component nor a world, so the table calls it directly.
TEST(UIRollNumberTest, EveryFormat) {
  struct Case {
    float v;
    VT type;
    const char* text;
  };
  // The rows sit on the edges of the rules. 0.125 is 12.5%, which goes to the even 12, and -0.4
  // loses its sign. 3665 seconds are 61 minutes and 5 seconds; TIMER lets the minutes pass 59,
  // while TIMER_FULL splits off the hour. Numbers below 1000 get neither a letter nor decimals.
  const Case cases[] = {
      {2.5f, VT::INTEGER, "2"},  // halves to even
      {3.5f, VT::INTEGER, "4"},
      {-0.4f, VT::INTEGER, "0"},
      {3.14159f, VT::FIXED_2, "3.14"},
      {3.16f, VT::FIXED_1, "3.2"},
      {65.0f, VT::TIMER, "01:05"},
      {3665.0f, VT::TIMER, "61:05"},
      {3665.0f, VT::TIMER_FULL, "1:01:05"},
      {0.125f, VT::PERCENTAGE, "12%"},
      {999.0f, VT::KMBT_FIXED2, "999"},
      {1500.0f, VT::KMBT_FIXED2, "1.50K"},
      {2500000.0f, VT::KMBT_FIXED2, "2.50M"},
      {3.2e9f, VT::KMBT_FIXED2, "3.20B"},
      {4.5e12f, VT::KMBT_FIXED2, "4.50T"},
      {FLT_MAX, VT::KMBT_FIXED2, "MAX"},
      {1234567.0f, VT::THOUSAND_SEPARATOR, "1,234,567"},
      {999.0f, VT::THOUSAND_SEPARATOR, "999"},
      {5.0f, VT::CUSTOMER, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UIRollNumber::Format(c.v, c.type), c.text) << c.v;
}

// The plus sign goes in front of the whole template, while a minus belongs to the number and lands
// inside it: "+x5" but "x-5". There is no Text on the object, as TextFor only builds the string.
TEST(UIRollNumberTest, TemplateAndPlusSign) {
  UiWorld world;
  auto* roll = world.Ui("N")->AddComponent<UIRollNumber>();
  roll->formatTemplate = "x{{0}}";
  EXPECT_EQ(roll->TextFor(5.0f), "x5");
  roll->showPlusSymbol = true;
  EXPECT_EQ(roll->TextFor(5.0f), "+x5");
  EXPECT_EQ(roll->TextFor(-5.0f), "x-5");
}

TEST(UIRollNumberTest, AGlideCountsUpAndANewTargetChangesItsDestination) {
  UiWorld world;
  GameObject* go = world.Ui("N");
  auto* label = go->AddComponent<Text>();
  auto* roll = go->AddComponent<UIRollNumber>();
  int ends = 0;
  roll->scrollEndEvent.AddListener([&] { ++ends; });
  roll->set_targetValue(10.0f);
  // Keeps a text only when it differs from the one before, so its size tells how many values were
  // visible on the way.
  std::vector<std::string> seen;
  for (int f = 0; f < 300 && ends == 0; ++f) {
    world.engine.Tick(1.0f / 60.0f);
    if (seen.empty() || seen.back() != label->text) seen.push_back(label->text);
  }
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(roll->value, 10.0f);
  EXPECT_EQ(label->text, "10");
  // From 0 to 10, a tenth of the way is 1.
  EXPECT_EQ(seen.front(), "1");  // a tenth of the way in the first frame
  EXPECT_GE(seen.size(), 5u);

  roll->set_targetValue(20.0f);
  world.Run(0.1f);
  ASSERT_TRUE(roll->isScrolling);
  // The target changes in mid-glide. The end event must come once for the redirected glide, not
  // once per target, so the total is 2 and not 3.
  roll->set_targetValue(0.0f);  // same glide, new destination
  world.Run(3.0f);
  EXPECT_EQ(roll->value, 0.0f);
  EXPECT_EQ(ends, 2);
}

TEST(UIRollNumberTest, ASecondTargetDuringTheWaitDoesNotPostponeTheStart) {
  UiWorld world;
  auto* roll = world.Ui("N")->AddComponent<UIRollNumber>();
  world.Run(0.05f);  // the glide to 0 started at creation has ended
  roll->runWaitTimer = 1.0f;
  roll->set_targetValue(5.0f);
  world.Run(0.5f);
  // Half the wait has passed. If this target restarted it, the glide would begin at 1.5 seconds
  // and the check at 1.05 would still find it waiting.
  roll->set_targetValue(8.0f);
  EXPECT_TRUE(roll->isDelayWait);
  world.Run(0.55f);
  EXPECT_TRUE(roll->isScrolling);
  // Stop jumps straight to the target, and 8 shows that the later target replaced the 5.
  roll->Stop();
  EXPECT_EQ(roll->value, 8.0f);
  EXPECT_FALSE(roll->isScrolling);
}

TEST(UITextTimerTest, FormatsAndTheFinish) {
  UiWorld world;
  GameObject* go = world.Ui("T");
  go->AddComponent<Text>();
  auto* timer = go->AddComponent<UITextTimer>();
  struct Case {
    UITextTimer::TIMER_TYPE type;
    float t;
    const char* text;
  };
  // Fractions are cut, not rounded: 0.0625 seconds are 62.5 ms and show as 062, and 4.5 shows as
  // 4. 3725 seconds are 1 hour, 2 minutes and 5 seconds, and the minute format drops the seconds.
  const Case cases[] = {{UITextTimer::TIMER_TYPE::TIMER_MS, 3.25f, "00:00:03:250"},
                        {UITextTimer::TIMER_TYPE::TIMER_MS, 0.0625f, "00:00:00:062"},
                        {UITextTimer::TIMER_TYPE::TIMER_SECOND, 3725.0f, "01:02:05"},
                        {UITextTimer::TIMER_TYPE::TIMER_MINUTE, 3725.0f, "01:02"},
                        {UITextTimer::TIMER_TYPE::INTER, 4.5f, "4"}};
  for (const Case& c : cases) {
    timer->timeType = c.type;
    EXPECT_EQ(timer->TextFor(c.t), c.text);
  }
  timer->timeType = UITextTimer::TIMER_TYPE::PERCENTAGE;
  timer->StartTimer(4.0f, "", "race");
  EXPECT_EQ(UITextTimer::Find(world.canvas, "race"), timer);
  int finished = 0;
  timer->finishEvents.AddListener([&] { ++finished; });
  // Steps of a quarter second are exact in binary, so four of them make exactly 1 of 4 seconds, or
  // 25%.
  world.Run(1.0f, 0.25f);
  EXPECT_EQ(go->GetComponent<Text>()->text, "25%");
  // Runs a quarter second past the end, so a finish event raised again on the next step would be
  // counted.
  world.Run(3.25f, 0.25f);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(timer->isPause);
}

TEST(UITextTypeTest, SpeedMarkupChangesThePaceAndTagsArriveWhole) {
  UiWorld world;
  GameObject* go = world.Ui("T");
  auto* label = go->AddComponent<Text>();
  auto* type = go->AddComponent<UITextType>();
  // Keeps the widget from typing by itself, so the first text is the one given to SetText.
  type->activeAtStart = false;
  std::vector<std::pair<float, std::string>> typed;
  float now = 0.0f;
  type->OnTyping.AddListener([&] { typed.push_back({now, label->text}); });
  type->SetText("Hi[speed=0.5] there", -1.0f);
  EXPECT_EQ(type->finalText, "Hi there");
  // The clock moves on after the tick, so a typed character is stamped with the start of its
  // frame. The text needs about 0.1 + 5 * 0.5 = 2.6 seconds, well within the 4 run here.
  for (int f = 0; f < 400; ++f, now += 0.01f) world.engine.Tick(0.01f);
  ASSERT_EQ(typed.size(), 8u);
  // The speed of -1 leaves the pace at its default, 0.05 seconds a character. The tolerance is one
  // tick of 0.01 plus a little for float error.
  EXPECT_NEAR(typed[1].first - typed[0].first, 0.05f, 0.011f);  // H, i
  EXPECT_NEAR(typed[2].first - typed[1].first, 0.05f, 0.011f);  // i, blank
  // The markup stands before the blank, but its pace is first felt after it: the blank still
  // arrives on the old delay, and the 0.5 seconds pass before the t.
  EXPECT_NEAR(typed[3].first - typed[2].first, 0.5f, 0.011f);   // blank, t
  EXPECT_EQ(label->text, "Hi there");

  // No frame is run here: the first visible character appears within SetText itself.
  type->SetText("<b>ok</b>!", 0.01f);
  EXPECT_EQ(label->text, "<b>o</b>");  // the open tag is closed at every step
  EXPECT_TRUE(type->IsSkipable());
  type->SkipTypeText();
  EXPECT_EQ(label->text, "<b>ok</b>!");
  EXPECT_FALSE(type->IsSkipable());
}

}  // namespace
