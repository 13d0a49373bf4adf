/*
 * Checks the skin shop, the window that counts collected people towards the next skin, the colour
 * mask and the model preview. Most tests set fields in the global save record, open a window from
 * its real layout, step the engine and read back labels, sounds and the record. Owned skins are
 * the slots below skinRewardLevel, while collectPeople is a running total that an unlock does not
 * reduce. The record, input state, resource root and shader cache are shared, so tests that loop
 * over save states reset the record, and the one that hides the shaders puts them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/AgentManager.h"
#include "game/core/ConfigManager.h"
#include "game/core/PlayerAgent.h"
#include "game/flow/AudioManager.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvents.h"
#include "game/ui/kit/ColorMask.h"
#include "game/ui/kit/UIManager.h"
#include "game/ui/screens/UIGameResult.h"
#include "game/ui/skins/CellShopItem.h"
#include "game/ui/skins/CellShopOneLine.h"
#include "game/ui/skins/ModelPreviewManager.h"
#include "game/ui/skins/UISkinShop.h"
#include "game/ui/skins/UISkinUnlock.h"
#include "tests/game/ui/UiWorld.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;
using uitest::UiWorld;

namespace {

// Looks at the clip the audio manager holds at the moment and leaves it there, so a sound from an
// earlier action stays visible until another one replaces it.
std::string LastSound() {
  const auto& clip = AudioManager::Instance()->audioClip;
  return clip ? clip->path() : "";
}

// The world is a member, so its canvas exists before the constructor body sets the screen size and
// before a derived fixture loads its window under that canvas.
class SkinsTest : public ::testing::Test {
 protected:
  SkinsTest() { Screen::SetSize(540, 960); }
  // Input is global: a pointer injected by one test would otherwise still be there for the next.
  ~SkinsTest() override { Input::Reset(); }

  /// A copy of the layout `path` under the canvas, active.
  GameObject* Load(const std::string& path) {
    // The check is an EXPECT because an ASSERT can be used only in a function returning void; a
    // missing layout is reported with its path and the caller gets null.
    const GameObject* tpl = Resources::LoadPrefab(path);
    EXPECT_NE(tpl, nullptr) << path;
    return tpl ? InstantiateObject(tpl, world.canvas->transform()) : nullptr;
  }
  UISkinShop* OpenShop(std::function<void()> callback = nullptr) {
    UISkinShop* shop = Load("ui/UISkinShop")->GetComponent<UISkinShop>();
    shop->Init(std::move(callback));
    // Gives the list a few frames after Init, so the cells are in place before Grid or CellShowing
    // reads them.
    world.Run(0.05f);
    return shop;
  }
  /// The cells in view, line by line, as "slot" or "next:<number>"; hidden cells left out.
  static std::vector<std::string> Grid(UISkinShop* shop) {
    // The "next" entry carries the number of people still needed, taken from the label itself.
    // With 100 of 250 people collected the cell reads "next:150".
    std::vector<std::string> cells;
    RecyclingList* list = shop->scrollRect.get();
    // Goes by the lines the list shows now, so a line scrolled out of view adds nothing even
    // though count() includes it.
    for (int line : list->shownIndices())
      for (CellShopItem* cell : list->ItemFor(line)->GetComponent<CellShopOneLine>()->Cells()) {
        // A line holds three cells whether or not it can fill them. Eight entries need three
        // lines, and the ninth cell is switched off and must not be listed.
        if (!cell->gameObject()->activeSelf()) continue;
        cells.push_back(cell->isUnlock ? std::to_string(cell->index) : "next:" + cell->mNumberText->text);
      }
    return cells;
  }
  // Finds a cell by its skin slot among the lines in view, or returns null when that slot is
  // scrolled away. The locked next cell has no slot and is found with -1.
  static CellShopItem* CellShowing(UISkinShop* shop, int index) {
    RecyclingList* list = shop->scrollRect.get();
    for (int line : list->shownIndices())
      for (CellShopItem* cell : list->ItemFor(line)->GetComponent<CellShopOneLine>()->Cells())
        if (cell->gameObject()->activeSelf() && cell->index == index) return cell;
    return nullptr;
  }

  UiWorld world;
};

// Slots 0 to 6 are owned in a new record, and slot 7 costs 250 people. The grid puts slot 0 first,
// then runs from 6 down to 1, then shows what is still needed: 250 - 100 = 150, and 250 - 300 is
// held at 0.
TEST_F(SkinsTest, ANewSaveShowsTheFirstSkinThenTheOwnedOnesNewestFirstThenTheNextOne) {
  struct Case {
    int collectPeople;
    std::vector<std::string> grid;
  };
  const Case cases[] = {
      {0, {"0", "6", "5", "4", "3", "2", "1", "next:250"}},
      {100, {"0", "6", "5", "4", "3", "2", "1", "next:150"}},
      {300, {"0", "6", "5", "4", "3", "2", "1", "next:0"}},  // counted past it: never a negative need
  };
  for (const Case& c : cases) {
    // The record is global, so each case starts from defaults before it sets its own people count.
    GameSave::Data() = GameSave::SaveData();
    GameSave::Data().collectPeople = c.collectPeople;
    UISkinShop* shop = OpenShop();
    EXPECT_EQ(shop->scrollRect->count(), 3);
    EXPECT_EQ(Grid(shop), c.grid) << c.collectPeople << " collected";
    // The next cell hides the skin picture and its main button takes no taps; the refusal sound
    // comes from a separate button, pressed in the picking test.
    CellShopItem* next = CellShowing(shop, -1);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->mSkinImage->gameObject()->activeSelf());
    EXPECT_FALSE(next->mButton->interactable);
    EXPECT_TRUE(CellShowing(shop, 0)->mSelectBox->activeSelf());
    EXPECT_FALSE(CellShowing(shop, 6)->mSelectBox->activeSelf());
    // Removed at once, so the next case does not run with two shops under the canvas.
    Object::DestroyImmediate(shop->gameObject());
  }
}

TEST_F(SkinsTest, BadOrCompleteRecordsShowEveryOwnedSkinAndNoNextCell) {
  // A hand-edited record: past the skin table, negative people, a skin index nobody has.
  ASSERT_TRUE(GameSave::Data().FromJson(R"({"skinRewardLevel": 40, "collectPeople": -5, "userSkinIndex": 99})"));
  // Level 40 is past the table, so loading the record brings it down to the table's size, which
  // means that every skin is owned.
  const int skins = static_cast<int>(ConfigManager::SkinIdList.size());
  EXPECT_EQ(GameSave::Data().skinRewardLevel, skins);
  UISkinShop* shop = OpenShop();
  EXPECT_EQ(shop->scrollRect->count(), 6);  // 18 skins, three a line, no empty line for a next one
  // Position 0 is the bottom of the scroll range. The order is 0, 17, 16 and so on down to 1, so
  // the last line holds 3, 2, 1 and slot 0 is out of view.
  shop->scrollRect->GetComponent<ScrollRect>()->set_verticalNormalizedPosition(0.0f);
  world.Run(0.05f);
  for (const std::string& cell : Grid(shop)) EXPECT_EQ(cell.find("next"), std::string::npos) << cell;
  EXPECT_NE(CellShowing(shop, 1), nullptr);  // the last line holds the oldest owned skins
  EXPECT_EQ(CellShowing(shop, 0), nullptr);
  shop->Init(nullptr);  // opened again: from the top
  world.Run(0.05f);
  EXPECT_NE(CellShowing(shop, 0), nullptr);
}

// Compares a tap on the locked cell with one on an owned cell. The first may only play the error
// sound, while the second must raise the event, change the record, store it and move the marker.
TEST_F(SkinsTest, PickingAnOwnedSkinWearsItAndALockedOneOnlyRefuses) {
  std::vector<int> picked;
  GlobalEvent::Addlistener(
      GlobalEvents::OnSelectPlayerSkin,
      QorEvents::GlobalDelegate<int>(&picked, std::function<void(int)>([&](int i) { picked.push_back(i); })));
  UISkinShop* shop = OpenShop();

  CellShopItem* locked = CellShowing(shop, -1);
  locked->mNextSkin->GetComponent<Button>()->Press();  // the tap a player makes on it
  EXPECT_EQ(LastSound(), "audio/se/btn_error");
  EXPECT_TRUE(picked.empty());
  EXPECT_EQ(GameSave::Data().userSkinIndex, 0);

  CellShowing(shop, 4)->mButton->Press();
  EXPECT_EQ(LastSound(), "audio/se/btn_click");
  EXPECT_EQ(picked, std::vector<int>{4});
  EXPECT_EQ(GameSave::Data().userSkinIndex, 4);
  // The record in memory is wiped first, which puts the index back to 0, so the 4 read after Load
  // can only come from storage.
  GameSave::Data() = GameSave::SaveData();
  GameSave::Load();
  EXPECT_EQ(GameSave::Data().userSkinIndex, 4);  // saved at once
  // The shop redraws: the marker moved to the new skin.
  EXPECT_TRUE(CellShowing(shop, 4)->mSelectBox->activeSelf());
  EXPECT_FALSE(CellShowing(shop, 0)->mSelectBox->activeSelf());
}

// Init and close act at once on the preview event and the callback, while the movement and the
// final switch-off take kSlideSeconds. That is why the callback count is checked before the frames
// are run and the position after them.
TEST_F(SkinsTest, TheShopSlidesInAndOutAndCloseRunsItsCallbackOnce) {
  std::vector<bool> preview;
  GlobalEvent::Addlistener(
      GlobalEvents::OnChangePreviewState,
      QorEvents::GlobalDelegate<bool>(&preview, std::function<void(bool)>([&](bool on) { preview.push_back(on); })));
  int closed = 0;
  // Loaded without OpenShop because the resting position has to be read before Init moves the root
  // down to its starting place.
  UISkinShop* shop = Load("ui/UISkinShop")->GetComponent<UISkinShop>();
  const Vector2 origin = shop->mRoot->GetComponent<RectTransform>()->anchoredPosition;
  auto placeY = [&] { return shop->mRoot->GetComponent<RectTransform>()->anchoredPosition.y; };
  shop->Init([&] { ++closed; });
  EXPECT_EQ(preview, std::vector<bool>{true});
  EXPECT_NEAR(placeY(), origin.y - UISkinShop::kSlideDistance, 1e-3f);
  world.Run(UISkinShop::kSlideSeconds + 0.05f);
  EXPECT_NEAR(placeY(), origin.y, 1e-3f);

  // A button name other than close still clicks but does not start the closing, so the callback
  // count stays at 0.
  shop->OnButtonDown("skip");
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(LastSound(), "audio/se/btn_click");
  shop->OnButtonDown("close");
  // The shop stays active during the slide, so it can still receive this tap; the count must
  // remain 1.
  shop->OnButtonDown("close");  // a second tap while it slides out
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(preview.back(), false);
  world.Run(UISkinShop::kSlideSeconds + 0.05f);
  EXPECT_FALSE(shop->gameObject()->activeSelf());
  EXPECT_NEAR(placeY(), origin.y - UISkinShop::kSlideDistance, 1e-3f);
}

// A player's leader with `followers` members standing under its follower node.
PlayerAgent* LeaderWithFollowers(AgentManager* registry, int followers) {
  // The followers are plain objects, enough for a window that uses them up as children of
  // childRoot. The amount includes the leader, so 400 followers give 401.
  GameObject* go = GameObject::Create("Leader0");
  auto* leader = go->AddComponent<PlayerAgent>();
  leader->set_teamId(0);
  leader->childRoot = GameObject::Create("Followers", go->transform())->transform();
  for (int i = 0; i < followers; ++i) GameObject::Create("Follower", leader->childRoot->transform());
  leader->amount = followers + 1;
  registry->playerLeader = leader;
  return leader;
}

// Adds an agent registry and an unlock window that is loaded but not yet given people. A test
// calls Init itself, so it can first set the record and the leader.
class SkinUnlockTest : public SkinsTest {
 protected:
  SkinUnlockTest() {
    registry = GameObject::Create("Agents")->AddComponent<AgentManager>();
    window = Load("ui/UISkinUnlock")->GetComponent<UISkinUnlock>();
  }
  /// One frame, recording how many people it counted.
  void Frame() {
    // Ticks the engine directly, so it has to begin the input frame itself. A frame that counts
    // nobody adds no step, which keeps the pause for an unlock out of the list.
    const int before = window->peopleAdd;
    Input::BeginFrame();
    world.engine.Tick(1.0f / 60.0f);
    if (window->peopleAdd != before) steps.push_back({before, before - window->peopleAdd});
  }
  struct Step {
    int left, counted;
  };
  AgentManager* registry = nullptr;
  UISkinUnlock* window = nullptr;
  std::vector<Step> steps;
};

// The pace depends on how many are left: five a frame from 300 up, three from 50 up, then one. For
// 400 that is 21 frames down to 295, 82 down to 49 and 49 single ones, 152 in all. The 250 people
// for slot 7 are passed on the step from 151 left to 148, and the count goes on afterwards.
TEST_F(SkinUnlockTest, FourHundredFollowersUnlockTheFirstSkinOnTheWayAndCountOnTowardsTheNext) {
  PlayerAgent* leader = LeaderWithFollowers(registry, 400);
  int done = 0;
  window->Init(400, [&] { ++done; });
  bool pausedForTheUnlock = false;
  int framesPaused = 0;
  // The frame limit turns a window that never finishes into failed checks below instead of an
  // endless loop.
  for (int frame = 0; frame < 2000 && !done; ++frame) {
    const int left = window->peopleAdd;
    Frame();
    // People are left, yet the count did not move and scrolling is off: this is the celebration of
    // the new skin. Its frames are added up and compared with kCelebrateSeconds below.
    if (!window->startScroll && left > 0 && window->peopleAdd == left) {
      pausedForTheUnlock = true;
      ++framesPaused;
    }
  }
  for (const Step& s : steps) {
    // The pace is picked from the number left before the frame, and the last step cannot take more
    // than remain.
    const int rule = s.left >= 300 ? 5 : s.left >= 50 ? 3 : 1;
    ASSERT_EQ(s.counted, std::min(rule, s.left)) << "with " << s.left << " left";
  }
  EXPECT_TRUE(pausedForTheUnlock);
  EXPECT_NEAR(framesPaused / 60.0f, UISkinUnlock::kCelebrateSeconds, 0.1f);
  const GameSave::SaveData& save = GameSave::Data();
  EXPECT_EQ(save.skinRewardLevel, 8);
  EXPECT_EQ(save.collectPeople, 400);
  // The total stays 400, of which slot 7 took 250. The label is worked out with 149 of the
  // remaining 150: 149 / 375 is 39.7%, cut to 39%, where 150 would give 40%.
  EXPECT_EQ(window->_skinLevelNeedPeople, 375);
  // 150 of slot 8's 375; the text shows the progress taken before the frame's last person.
  EXPECT_EQ(window->numberText->text, "39%");
  // Counting uses up the followers on the field and then hides the leader too.
  EXPECT_EQ(leader->childRoot->childCount(), 0);
  EXPECT_FALSE(leader->gameObject()->activeSelf());
  EXPECT_EQ(done, 1);
  // Three more seconds show that the callback does not run a second time.
  world.Run(3.0f);
  EXPECT_EQ(done, 1);
}

// Two normal frames take 3 each and leave 54. After the touch the steps are 10, 10, 10, 10, 10 and
// 4, although the pointer is down for one frame only.
TEST_F(SkinUnlockTest, ATouchCountsTenAFrameForTheRestOfTheCounting) {
  GameSave::Data().collectPeople = 10;
  LeaderWithFollowers(registry, 60);
  window->Init(60);
  Frame();
  Frame();
  Input::InjectPointerDown(Vector2(100, 100));
  Frame();
  Input::InjectPointerUp(Vector2(100, 100));
  for (int i = 0; i < 10; ++i) Frame();
  ASSERT_GE(steps.size(), 4u);
  EXPECT_EQ(steps[0].counted, 3);
  EXPECT_EQ(steps[1].counted, 3);
  for (size_t i = 2; i < steps.size(); ++i) EXPECT_EQ(steps[i].counted, std::min(10, steps[i].left)) << i;
  EXPECT_EQ(window->peopleAdd, 0);
  // The total is read a little after the last person, since the window stores it when the counting
  // has ended: 10 + 60 = 70.
  world.Run(0.1f);
  EXPECT_EQ(GameSave::Data().collectPeople, 70);
}

TEST_F(SkinUnlockTest, ClosingWritesThePeopleAndCallsBackOnceTwoSecondsLater) {
  GameSave::Data().collectPeople = 20;
  int done = 0;
  // Five people count one a frame, so six frames are enough to finish and store 20 + 5. The
  // callback waits longer, and the two runs below check just before and just after the delay.
  window->Init(5, [&] { ++done; });
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(GameSave::Data().collectPeople, 25);
  world.Run(UISkinUnlock::kCloseDelaySeconds - 0.2f);
  EXPECT_EQ(done, 0);
  world.Run(0.4f);
  EXPECT_EQ(done, 1);
}

// Follows the hand-over from the result window: closing it opens the unlock window with the team's
// people, or opens nothing when the skin table is complete.
TEST_F(SkinUnlockTest, TheResultWindowHandsOverUnlessEverySkinIsOwned) {
  Object::DestroyImmediate(window->gameObject());  // made by the window manager here
  GameObject* uiRoot = world.Ui("UIRoot");
  // Kept inactive until the template list is filled, so the manager wakes with the window it has
  // to open already listed.
  uiRoot->SetActive(false);
  auto* ui = uiRoot->AddComponent<UIManager>();
  ui->mTemplateList = {Ref<GameObject>(Resources::LoadPrefab("ui/UISkinUnlock"))};
  uiRoot->SetActive(true);
  // The team's childCount is what reaches the new window as peopleAdd, here 12.
  auto team = std::make_shared<TeamData>();
  team->teamId = 0;
  team->childCount = 12;
  registry->AddTeam(team);
  const int allSkins = static_cast<int>(ConfigManager::SkinIdList.size());
  // The complete record comes last. By then the first window has been switched off, so finding no
  // open window really means that none was made.
  for (int level : {ConfigManager::StartSkinLevel, allSkins}) {
    GameSave::Data() = GameSave::SaveData();
    GameSave::Data().skinRewardLevel = level;
    GameObject* resultObject = world.Ui("Result", uiRoot);
    resultObject->AddComponent<UIGameResult>()->OnButtonDown("close");
    UISkinUnlock* opened = ui->FindOpenWindow<UISkinUnlock>();
    if (level == allSkins) {
      EXPECT_EQ(opened, nullptr) << "every skin owned: nothing to count";
      continue;
    }
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->peopleAdd, 12);
    // Twelve is under 50, so they go one a frame and half a second is ample.
    world.Run(0.5f);
    EXPECT_EQ(opened->peopleAdd, 0);
    EXPECT_EQ(GameSave::Data().collectPeople, 12);
    opened->gameObject()->SetActive(false);
    Object::DestroyImmediate(resultObject);
  }
}

TEST_F(SkinUnlockTest, AWindowThatWasNeverToldToCountLeavesTheSaveAlone) {
  // The window shows before the result hands it the people: its first frames must not store an
  // empty count over what the player collected.
  GameSave::Data().collectPeople = 180;
  world.Run(3.0f);
  EXPECT_EQ(GameSave::Data().collectPeople, 180);
  EXPECT_EQ(GameSave::Data().skinRewardLevel, ConfigManager::StartSkinLevel);
}

TEST_F(SkinUnlockTest, FreeLevelsMissingFromAnOldRecordAreOwnedAtOnce) {
  GameSave::Data().skinRewardLevel = 5;  // levels 5 and 6 cost nothing
  // Level 5 and 6 are passed without using people, so the four collected all go towards level 7,
  // and 3 / 250 = 1.2% is shown as 1%.
  window->Init(4);
  world.Run(6.0f);
  EXPECT_EQ(GameSave::Data().skinRewardLevel, ConfigManager::StartSkinLevel);
  EXPECT_EQ(GameSave::Data().collectPeople, 4);
  EXPECT_EQ(window->numberText->text, "1%");  // 3 of level 7's 250 before the last one counted
}

// The record stands on the last slot, five people short of its summed cost, and 40 come in. Five
// complete it and 35 have nothing left to earn, yet they must still be counted down without
// raising the level past the table.
TEST_F(SkinUnlockTest, NothingIsUnlockedPastTheLastSkin) {
  GameSave::Data().skinRewardLevel = static_cast<int>(ConfigManager::SkinIdList.size()) - 1;
  GameSave::Data().collectPeople = ConfigManager::GetSkinSumCost(GameSave::Data().skinRewardLevel) - 5;
  window->Init(40);
  // Counts until nobody is left; the limit leaves room for the celebration pause, in which no one
  // is counted.
  for (int i = 0; i < 400 && window->peopleAdd > 0; ++i) Frame();
  world.Run(3.0f);
  EXPECT_TRUE(ConfigManager::IsUnlockAllSkin());
  EXPECT_EQ(GameSave::Data().skinRewardLevel, static_cast<int>(ConfigManager::SkinIdList.size()));
  EXPECT_EQ(window->peopleAdd, 0);
  EXPECT_EQ(window->numberText->text, "100%");  // the last skin stays full, not a share of a next one
  EXPECT_FLOAT_EQ(window->colorMask->progress(), 0.0f);
}

// The mask gives the image a material of its own and keeps its settings there, so a setter shows
// up in the material at once and a getter reads it back.
TEST_F(SkinsTest, TheColourMaskKeepsItsValuesInItsOwnMaterialUntilDestroyed) {
  GameObject* go = world.Ui("Mask");
  // Switched off while the parts are added, so the image is already there when the mask wakes.
  go->SetActive(false);
  auto* image = go->AddComponent<Image>();
  auto* mask = go->AddComponent<ColorMask>();
  go->SetActive(true);
  ASSERT_TRUE(mask->enabled());
  ASSERT_NE(image->material(), nullptr);
  EXPECT_EQ(image->material(), mask->material());
  EXPECT_EQ(mask->color(), Color::white);
  EXPECT_FLOAT_EQ(mask->progress(), 1.0f);
  mask->set_progress(0.25f);
  mask->set_color(Color(0.2f, 0.3f, 0.4f, 1.0f));
  EXPECT_FLOAT_EQ(image->material()->GetFloat("_Progress"), 0.25f);
  EXPECT_EQ(image->material()->GetColor("_FillColor"), Color(0.2f, 0.3f, 0.4f, 1.0f));
  // Ties a shader property to its setter and getter, so the three on/off settings go through the
  // same checks.
  struct Switch {
    const char* property;
    void (ColorMask::*set)(bool);
    bool (ColorMask::*get)() const;
  };
  for (const Switch& s : {Switch{"_Vertical", &ColorMask::set_vertical, &ColorMask::vertical},
                          Switch{"_Reverse", &ColorMask::set_reverse, &ColorMask::reverse},
                          Switch{"_BGFill", &ColorMask::set_bgFill, &ColorMask::bgFill}}) {
    EXPECT_FALSE((mask->*s.get)()) << s.property;
    (mask->*s.set)(true);
    EXPECT_FLOAT_EQ(image->material()->GetFloat(s.property), 1.0f) << s.property;
    EXPECT_TRUE((mask->*s.get)()) << s.property;
    image->material()->SetFloat(s.property, 0.5f);  // read back as on only from 1
    EXPECT_FALSE((mask->*s.get)()) << s.property;
  }
  Object::DestroyImmediate(mask);
  EXPECT_EQ(image->material(), nullptr);
}

// Points the resources at an empty folder, so that the mask wakes without finding its shader.
TEST_F(SkinsTest, WithoutItsShaderTheColourMaskSwitchesItselfOff) {
  const std::string empty = ::testing::TempDir() + "/no_shaders";
  std::filesystem::create_directories(empty);
  Resources::SetRoot(empty);
  // A shader loaded by an earlier test would still be served from the cache, and the mask would
  // then find it.
  Shader::ClearCache();
  GameObject* go = world.Ui("Mask");
  go->SetActive(false);
  auto* image = go->AddComponent<Image>();
  auto* mask = go->AddComponent<ColorMask>();
  go->SetActive(true);
  EXPECT_FALSE(mask->enabled());
  EXPECT_EQ(image->material(), nullptr);
  mask->set_progress(0.5f);  // harmless without a material
  // The value set above was kept nowhere, as there is no material to hold it, so the getter gives
  // its default of 1.
  EXPECT_FLOAT_EQ(mask->progress(), 1.0f);
  // The checks above are EXPECTs, which let the test go on, so the root and the cache are put back
  // even when one of them fails.
  Resources::SetRoot(TAGALONG_TEST_ASSETS);
  Shader::ClearCache();
}

// Follows the preview from asleep, through a first and a replaced model, to hidden. The camera is
// on only between the first model and Hide.
TEST_F(SkinsTest, ThePreviewShowsTheNextSkinAloneOnItsLayerWithItsCameraOnlyWhenNeeded) {
  GameObject* rig = GameObject::Create("ModelPreview");
  // Inactive until root is assigned, so the manager wakes with the place for its models known.
  rig->SetActive(false);
  GameObject::Create("Root", rig->transform());
  GameObject* eye = GameObject::Create("PreviewCamera", rig->transform());
  eye->AddComponent<Camera>();
  auto* preview = rig->AddComponent<ModelPreviewManager>();
  preview->root = rig->transform()->Find("Root");
  rig->SetActive(true);
  EXPECT_EQ(ModelPreviewManager::Instance(), preview);
  EXPECT_FALSE(eye->activeSelf());

  preview->UpdateNextUnlockModel();  // a new save earns slot 7 next
  EXPECT_TRUE(eye->activeSelf());
  EXPECT_EQ(preview->shownSkin(), ConfigManager::GetSkin(ConfigManager::StartSkinLevel));
  GameObject* first = preview->model();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform()->parent(), preview->root.get());
  const int layer = LayerMask::NameToLayer("Preview");
  EXPECT_EQ(first->layer, layer);
  // The layer must reach each mesh below the model as well, because the camera draws nothing but
  // that layer.
  for (auto* r : first->GetComponentsInChildren<MeshRenderer>()) EXPECT_EQ(r->gameObject()->layer, layer);
  EXPECT_EQ(eye->GetComponent<Camera>()->cullingMask, 1u << layer);

  preview->ChangeModel(ConfigManager::GetSkin(8));
  // The children are counted after a short run, when the old model is gone and just the new one
  // remains.
  world.Run(0.02f);
  EXPECT_EQ(preview->root->childCount(), 1);
  EXPECT_NE(preview->model(), first);
  EXPECT_EQ(preview->shownSkin(), ConfigManager::GetSkin(8));

  GameSave::Data().skinRewardLevel = static_cast<int>(ConfigManager::SkinIdList.size());
  preview->UpdateNextUnlockModel();  // nothing left to earn: the last one stays
  EXPECT_EQ(preview->shownSkin(), ConfigManager::GetSkin(8));
  preview->Hide();
  EXPECT_FALSE(eye->activeSelf());
}

}  // namespace
