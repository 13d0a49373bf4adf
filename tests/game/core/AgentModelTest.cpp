// The visible character of an agent: which looping animation plays and from where, what a model
// without an animation does, and the timings of the throw, shot and hurt holds. Headless: the
// vertex-animation values are read back from the clone's renderer, visibility comes from the
// frustum test against the main camera.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/VatRenderer.h"
#include "engine/render/Visibility.h"
#include "game/core/AgentModel.h"
#include "game/core/AnimatedMeshAnimator.h"
#include "game/core/ConfigManager.h"
#include "game/core/IAgent.h"
#include "game/core/ThrowAxe.h"
#include "game/world/BhvEasyPool.h"
#include "game/world/EffectManager.h"

using namespace engine;

namespace {

// Frames last 10 ms, so the 0.015 s tolerances of the hold checks below allow an event to land one
// frame off its nominal time, but not two.
constexpr float kDt = 0.01f;
constexpr int kSkin = 5;

/// An agent that records when it is held still and plays what the real agents play.
class RecordingAgent : public Behaviour, public IAgent {
 public:
  // Decides the moving clip: Follow gives run, while the pedestrian test switches to Wondering
  // before dressing the agent and gets walk.
  AgentType type = AgentType::Follow;
  int team = 3;
  // A finished hold leaves two entries, true at its start and false at its release, so a size of 1
  // in the tests means the agent is still held.
  std::vector<std::pair<double, bool>> locks;  // game time, locked

  bool isMoving() const override { return true; }
  int teamId() const override { return team; }
  void set_teamId(int id) override { team = id; }
  AgentType agentType() const override { return type; }
  void Shoot(GameObject*, std::function<void()>, bool, bool) override {}
  void Hurt(GameObject*, std::function<void()>) override {}
  // The model under test calls this back to hold and release its agent. Passing the state on to
  // StopMove and StartMove is what turns the hold into visible clips: idle while a throw winds up,
  // run again after the release.
  void SetLockState(bool state) override {
    locks.emplace_back(Time::time, state);
    if (auto* m = GetComponent<AgentModel>()) {
      if (state)
        m->StopMove();
      else
        m->StartMove();
    }
  }
};

}  // namespace

ENGINE_TEST_COMPONENT(RecordingAgent);

namespace {

class AgentModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(TAGALONG_SOURCE_DIR "/assets");
    Log::ResetForTests();
    // UseThrowAxe is static and outlives a test, so its value is kept here and put back in
    // TearDown. Otherwise the mode one test picks would leak into the next.
    savedThrowAxe = ConfigManager::UseThrowAxe;
    Visibility::Install(engine);
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    // From 12 up and 12 back, a 45 degree downward tilt points the view at the origin. Agents
    // placed around it are on screen, while one at z = -40 is behind the camera.
    cam->transform()->set_position(Vector3(0, 12, -12));
    cam->transform()->set_rotation(Quaternion::Euler(45, 0, 0));
    cam->AddComponent<Camera>();
    models = GameObject::Create("Models");
    // The templates hang below an inactive parent, so they stay out of the running scene while
    // agents wear clones of them.
    models->SetActive(false);
  }
  void TearDown() override { ConfigManager::UseThrowAxe = savedThrowAxe; }

  /// A skin template as the match builds it.
  GameObject* SkinTemplate(int skin = kSkin) {
    return AgentModel::BuildSkinModel(skin, Color(0.2f, 0.5f, 0.9f), models->transform());
  }

  /// An agent at `at` wearing `modelTemplate`, after one frame (its visibility known).
  AgentModel* Agent(const Vector3& at, const GameObject* modelTemplate, bool move = true) {
    GameObject* go = GameObject::Create("Agent");
    // Built inactive so that both components and the move flag are in place before anything wakes
    // up. The model is dressed after activation, and the closing tick lets the frustum test settle
    // the visibility that Shoot and Hurt depend on.
    go->SetActive(false);
    go->transform()->set_position(at);
    go->AddComponent<RecordingAgent>();
    auto* model = go->AddComponent<AgentModel>();
    model->move = move;
    go->SetActive(true);
    model->SetNewCloneModel(modelTemplate);
    engine.Tick(kDt);
    return model;
  }

  /// The effect pools of the match from the shipped templates, filled as the match fills them
  /// (for the attack mode ConfigManager::UseThrowAxe says).
  EffectManager* Effects(bool withHolders = true) {
    GameObject* go = GameObject::Create("EffectManager");
    go->SetActive(false);
    auto* fx = go->AddComponent<EffectManager>();
    // Without holders, the names containing "Root" (ThrowRoot and GunRoot) are left out. A model
    // stripped of its own throw point then finds none in the pools either. The list is complete
    // before the object is activated.
    for (const char* name : {"ThrowAxe", "ThrowRoot", "GunRoot", "GunHit", "GunShoot", "ShootLine", "MagicNovaBlue"})
      if (withHolders || std::string(name).find("Root") == std::string::npos)
        fx->effectTemplates.emplace_back(Resources::LoadPrefab(std::string("effects/") + name));
    fx->cacheParticles = true;
    go->SetActive(true);
    engine.Tick(kDt);
    return fx;
  }

  // Reads the value from the renderer's property block, so the tests see what reached the renderer
  // and not what the animation player believes it is playing.
  static float Value(const AgentModel* m, const char* name) { return m->mesh->propertyBlock().GetFloat(name); }
  static RecordingAgent& Recorder(AgentModel* m) { return *m->GetComponent<RecordingAgent>(); }

  /// Runs frames until `seconds` of game time have passed since `start`.
  void RunUntil(double start, double seconds) {
    while (Time::time < start + seconds - 1e-6) engine.Tick(kDt);
  }

  Engine engine;
  GameObject* models = nullptr;
  bool savedThrowAxe = true;
};

// A missing clip fails the test by name but still returns a valid reference to an empty static
// entry, so the caller can go on without touching a null pointer.
const AnimationFrameInfo& Info(const AgentModel* m, const std::string& name) {
  const AnimationFrameInfo* info = m->animator->Find(name);
  EXPECT_NE(info, nullptr) << name;
  static const AnimationFrameInfo none;
  return info ? *info : none;
}

TEST_F(AgentModelTest, AnAnimationStartsAtARandomPointOfItsOwnClipAndAskingAgainChangesNothing) {
  AgentModel* m = Agent(Vector3::zero, SkinTemplate());
  ASSERT_NE(m->animator.get(), nullptr);
  ASSERT_NE(m->mesh.get(), nullptr);
  EXPECT_EQ(m->animator->CurAnimation, "run") << "a follower runs";
  EXPECT_FLOAT_EQ(m->model->transform()->localScale().x, 1.3f);
  EXPECT_EQ(m->mesh->shadowCastingMode, ShadowCastingMode::Off);
  EXPECT_FALSE(m->model->transform()->Find("GunRoot")->gameObject()->activeSelf());

  // An entry restarts exactly when it differs from the clip before it. The first "run" does not,
  // because the follower is already running after being dressed.
  struct Step {
    const char* ask;
    bool restarts;
  } steps[] = {{"run", false}, {"idle", true}, {"idle", false}, {"walk", true}, {"run", true}, {"run", false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.ask);
    const float before = Value(m, "_OffsetSeconds");
    m->PlayAnimation(s.ask);
    const AnimationFrameInfo& clip = Info(m, s.ask);
    EXPECT_EQ(m->animator->CurAnimation, s.ask);
    EXPECT_EQ(Value(m, "_StartFrame"), static_cast<float>(clip.StartFrame));
    EXPECT_EQ(Value(m, "_EndFrame"), static_cast<float>(clip.EndFrame));
    // The frame count is that of the whole texture, taken from the first entry for each clip,
    // while the start and end frames select the clip's own rows.
    EXPECT_EQ(Value(m, "_FrameCount"), static_cast<float>(m->animator->FrameInformations[0].FrameCount));
    const float offset = Value(m, "_OffsetSeconds");
    EXPECT_GE(offset, 0.0f);
    EXPECT_LT(offset, 3.0f);
    if (s.restarts)
      EXPECT_NE(offset, before) << "a new clip starts from a fresh random point";
    else
      EXPECT_EQ(offset, before) << "the clip already playing is not restarted";
  }
  // The clips lie one after another in the frame texture, within its rows.
  const int rows = m->animator->FrameInformations[0].FrameCount;
  // Start and end may coincide for a clip of one frame. The end is an inclusive index counted from
  // zero, hence the strict comparison: with 100 rows the last usable one is 99.
  for (const AnimationFrameInfo& info : m->animator->FrameInformations) {
    EXPECT_LE(info.StartFrame, info.EndFrame) << info.Name;
    EXPECT_LT(info.EndFrame, rows) << info.Name;
  }

  // A stopped player starts again whatever it played before.
  m->animator->Stop();
  // Stopping leaves a frame count of 1 in the renderer. The last clip asked for was also "run", so
  // the next request shows that the shortcut for a clip already playing depends on the player
  // still running and not on the name alone.
  EXPECT_EQ(Value(m, "_FrameCount"), 1.0f);
  m->PlayAnimation("run");
  EXPECT_TRUE(m->animator->IsPlaying);
  EXPECT_EQ(Value(m, "_StartFrame"), static_cast<float>(Info(m, "run").StartFrame));
}

TEST_F(AgentModelTest, PedestriansWalkAndAModelChangeStopsOrStartsAsTheTemplateSays) {
  GameObject* skin = SkinTemplate();
  // Left undressed at first, because the clip is chosen when the model is set and the agent type
  // has to be Wondering by then.
  AgentModel* walker = Agent(Vector3::zero, nullptr);
  Recorder(walker).type = AgentType::Wondering;
  walker->SetNewCloneModel(skin);
  EXPECT_EQ(walker->animator->CurAnimation, "walk");
  AgentModel* still = Agent(Vector3(2, 0, 0), skin, false);
  EXPECT_EQ(still->animator->CurAnimation, "idle");

  // The old clone goes at once from sight and lookups, the new one replaces it.
  const Ref<GameObject> old = walker->model;
  // The old clone is switched off during this call but destroyed later, in the following tick.
  // That is why its active flag can still be read here, and why the Ref turns null only after the
  // tick.
  walker->SetNewCloneModel(SkinTemplate(7));
  EXPECT_FALSE(old->activeSelf());
  EXPECT_NE(walker->model.get(), old.get());
  engine.Tick(kDt);
  EXPECT_EQ(old.get(), nullptr);
  EXPECT_EQ(walker->transform()->childCount(), 1);
}

// Followers wear a copy of their leader's clone, which is playing with its own offset: each copy
// must start its own loop (and drive its own renderer), or a whole crowd runs in step.
TEST_F(AgentModelTest, ACopyOfAPlayingCloneStartsItsOwnLoopOnItsOwnRenderer) {
  AgentModel* leader = Agent(Vector3::zero, SkinTemplate());
  const float leaderOffset = Value(leader, "_OffsetSeconds");
  std::vector<float> offsets;
  for (int i = 0; i < 4; ++i) {
    // The template here is the leader's live clone, not the skin template, so the copy starts out
    // with the state of a player that is already running.
    AgentModel* follower = Agent(Vector3(1.0f + i, 0, 0), leader->model.get());
    ASSERT_EQ(follower->animator->CurAnimation, "run");
    EXPECT_NE(follower->mesh.get(), leader->mesh.get());
    offsets.push_back(Value(follower, "_OffsetSeconds"));
    EXPECT_NE(offsets.back(), leaderOffset) << "follower " << i << " runs in step with its leader";
    // Its animation player writes into its own renderer only.
    follower->PlayAnimation("idle");
    EXPECT_EQ(Value(follower, "_StartFrame"), static_cast<float>(Info(follower, "idle").StartFrame));
    // Read after the follower has gone to idle: if the two shared a renderer, the leader would now
    // show the start frame of idle and a new offset.
    EXPECT_EQ(Value(leader, "_StartFrame"), static_cast<float>(Info(leader, "run").StartFrame));
    EXPECT_EQ(Value(leader, "_OffsetSeconds"), leaderOffset);
  }
  // Copies must differ among themselves too, not just from the leader they were taken from.
  EXPECT_NE(offsets[0], offsets[1]);
}

TEST_F(AgentModelTest, AModelWithoutTheAnimationKeepsPlayingAndSaysSoOnce) {
  GameObject* skin = SkinTemplate();
  // Content without a throw clip.
  auto* player = skin->GetComponent<AnimatedMeshAnimator>();
  // The clip list is rebuilt on the template before either agent is dressed, so both clones lack
  // "throw" in the same way.
  std::vector<AnimationFrameInfo> infos;
  for (const AnimationFrameInfo& info : player->FrameInformations)
    if (info.Name != "throw") infos.push_back(info);
  player->Setup(infos, skin->GetComponent<MaterialOverrideController>());
  AgentModel* a = Agent(Vector3::zero, skin);
  AgentModel* b = Agent(Vector3(1, 0, 0), skin);
  const float start = Value(a, "_StartFrame");

  // Counted as a difference, since setting up the scene may have logged warnings of its own. Three
  // requests from two agents wearing the same model must add a single line.
  const int warnings = Log::Count(LogLevel::Warning);
  a->PlayAnimation("throw");
  b->PlayAnimation("throw");
  a->PlayAnimation("throw");
  EXPECT_EQ(Log::Count(LogLevel::Warning), warnings + 1) << "one line for the model and the name";
  EXPECT_EQ(a->animator->CurAnimation, "run");
  EXPECT_EQ(Value(a, "_StartFrame"), start);
  a->PlayAnimation("idle");
  EXPECT_EQ(a->animator->CurAnimation, "idle") << "the other clips still play";
}

// With a throw point the attack runs like this: idle from 0 s, axe launched and throw clip started
// at 0.2 s, landing at 0.5 s after a 0.3 s flight, release and callback at 0.7 s. Without any
// throw point there is neither wind-up nor axe: the throw clip starts at once and the hold lasts
// 0.5 s.
TEST_F(AgentModelTest, AThrowHoldsTheAttackerWhileTheAxeFliesAndCompletesOnce) {
  ConfigManager::UseThrowAxe = true;
  struct Case {
    const char* name;
    bool ownThrowPoint, pooledHolders;
    double launch;  // seconds after the attack, or negative without an axe
    double hold;
  } cases[] = {{"model with a throw point", true, false, 0.2, 0.7},
               {"model without one, holder from the pool", false, true, 0.2, 0.7},
               {"no throw point anywhere", false, false, -1, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EffectManager* fx = Effects(c.pooledHolders);
    GameObject* skin = SkinTemplate();
    // Destroyed immediately, because an ordinary Destroy takes effect only at the end of a frame
    // and the clone made on the next lines would still contain both children.
    if (!c.ownThrowPoint)
      for (const char* child : {"ThrowRoot", "ThrowPoint"})
        Object::DestroyImmediate(skin->transform()->Find(child)->gameObject());
    AgentModel* m = Agent(Vector3::zero, skin);
    GameObject* target = GameObject::Create("Target");
    target->transform()->set_position(Vector3(6, 0, 0));
    RecordingAgent& rec = Recorder(m);
    int completions = 0;
    std::optional<double> completedAt;
    const double t0 = Time::time;
    m->Shoot(
        target, [&] { ++completions, completedAt = Time::time; }, true, true);

    // No frame has run since the call, so the hold and the turn towards the target must both
    // happen inside Shoot itself.
    ASSERT_EQ(rec.locks.size(), 1u);
    EXPECT_TRUE(rec.locks[0].second);
    EXPECT_NEAR(m->transform()->forward().x, 1.0f, 1e-4f) << "faces the target";
    ThrowAxe* axe = nullptr;
    if (c.launch > 0) {
      EXPECT_EQ(m->animator->CurAnimation, "idle") << "held still for the wind-up";
      BhvEasyPool* pool = fx->GetPool("ThrowAxe");
      ASSERT_NE(pool, nullptr);
      RunUntil(t0, c.launch - 0.05);
      // The axe is looked for among the pool's children both before and after the launch, since it
      // stays parented to the pool while it flies.
      for (Transform* t : pool->transform()->children()) {
        if (auto* a = t->gameObject()->GetComponent<ThrowAxe>()) {
          EXPECT_FALSE(a->isRunning) << "not before the wind-up";
        }
      }
      EXPECT_EQ(m->animator->CurAnimation, "idle");
      // Two frames of slack past the launch, early enough that the axe is still in the air: it
      // lands 0.3 s after it starts.
      RunUntil(t0, c.launch + 0.02);
      for (Transform* t : pool->transform()->children())
        if (auto* a = t->gameObject()->GetComponent<ThrowAxe>(); a && a->isRunning) axe = a;
      ASSERT_NE(axe, nullptr) << "the axe is on its way";
      EXPECT_FLOAT_EQ(axe->duration, 0.3f);
      EXPECT_GE(axe->height, 4.0f);
      EXPECT_LE(axe->height, 5.0f);
      EXPECT_EQ(Vector3::Distance(axe->endPos, Vector3(6, 0, 0)), 0.0f);
      EXPECT_EQ(m->animator->CurAnimation, "throw");
    } else {
      EXPECT_EQ(m->animator->CurAnimation, "throw") << "straight to the throw";
    }
    RunUntil(t0, c.hold - 0.03);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(rec.locks.size(), 1u) << "still held";
    // Runs half a second beyond the expected end, so a second callback or a second release would
    // show up in the counts.
    RunUntil(t0, c.hold + 0.5);
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(completedAt.has_value());
    EXPECT_NEAR(*completedAt - t0, c.hold, 0.015);
    ASSERT_EQ(rec.locks.size(), 2u);
    EXPECT_FALSE(rec.locks[1].second);
    EXPECT_NEAR(rec.locks[1].first - t0, c.hold, 0.015) << "released when the attack completes";
    EXPECT_EQ(m->animator->CurAnimation, "run") << "moving again";
    // Null in the case without a throw point, where no axe was ever launched.
    if (axe) {
      EXPECT_FALSE(axe->isRunning);
      EXPECT_FALSE(axe->gameObject()->activeSelf()) << "landed and back in its pool";
    }
    if (Transform* holder = m->model->transform()->Find("ThrowRoot")) {
      EXPECT_FALSE(holder->gameObject()->activeSelf());
    }
    // Each case brings its own pools and agent. They are destroyed and a frame is run, so that the
    // next case does not meet leftovers.
    Object::Destroy(fx->gameObject());
    Object::Destroy(m->gameObject());
    engine.Tick(kDt);
  }
}

TEST_F(AgentModelTest, AShotHoldsHalfASecondShowingTheGunAndCompletesOnce) {
  // Chosen before Effects is called, because the pools are filled for the attack mode in force at
  // that moment.
  ConfigManager::UseThrowAxe = false;
  Effects();
  AgentModel* m = Agent(Vector3::zero, SkinTemplate());
  GameObject* target = GameObject::Create("Target");
  target->transform()->set_position(Vector3(0, 0, -6));
  RecordingAgent& rec = Recorder(m);
  int completions = 0;
  const double t0 = Time::time;
  m->Shoot(
      target, [&] { ++completions; }, true, true);
  GameObject* gun = m->model->transform()->Find("GunRoot")->gameObject();
  EXPECT_TRUE(gun->activeSelf());
  EXPECT_EQ(m->animator->CurAnimation, "shoot");
  EXPECT_NEAR(m->transform()->forward().z, -1.0f, 1e-4f);
  // Three frames short of the half second. The later run to 0.8 s leaves room for a duplicate
  // callback to be noticed.
  RunUntil(t0, 0.47);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(rec.locks.size(), 1u);
  RunUntil(t0, 0.8);
  EXPECT_EQ(completions, 1);
  ASSERT_EQ(rec.locks.size(), 2u);
  EXPECT_NEAR(rec.locks[1].first - t0, 0.5, 0.015);
  EXPECT_FALSE(gun->activeSelf());
}

TEST_F(AgentModelTest, AHurtHoldsBrieflyOnScreenAndOffScreenNothingIsShownOrHeld) {
  Effects();
  AgentModel* seen = Agent(Vector3::zero, SkinTemplate());
  AgentModel* unseen = Agent(Vector3(0, 0, -40), SkinTemplate());  // behind the camera
  ASSERT_TRUE(seen->IsVisible());
  ASSERT_FALSE(unseen->IsVisible());

  int hurtDone = 0;
  const double t0 = Time::time;
  seen->Hurt(
      nullptr, [&] { ++hurtDone; }, true);
  EXPECT_EQ(Recorder(seen).locks.size(), 1u);
  // Three frames before the 0.15 s hold ends, so the callback must still be pending.
  RunUntil(t0, 0.12);
  EXPECT_EQ(hurtDone, 0);
  RunUntil(t0, 0.4);
  EXPECT_EQ(hurtDone, 1);
  ASSERT_EQ(Recorder(seen).locks.size(), 2u);
  EXPECT_NEAR(Recorder(seen).locks[1].first - t0, 0.15, 0.015);

  int offDone = 0;
  // Off screen both calls invoke their callback before they return, with no frame in between.
  // Having a visible target does not change that for the shot: it is the visibility of the
  // attacker that counts.
  unseen->Hurt(
      nullptr, [&] { ++offDone; }, true);
  EXPECT_EQ(offDone, 1) << "at once";
  unseen->Shoot(
      seen->gameObject(), [&] { ++offDone; }, true, true);
  EXPECT_EQ(offDone, 2);
  // A further second of game time shows that no delayed callback was left behind.
  RunUntil(Time::time, 1.0);
  EXPECT_EQ(offDone, 2);
  EXPECT_TRUE(Recorder(unseen).locks.empty());
  EXPECT_EQ(unseen->animator->CurAnimation, "run");
}

TEST_F(AgentModelTest, AnAttackerDestroyedMidThrowNeverCompletesAndItsAxeGoesBackToThePool) {
  ConfigManager::UseThrowAxe = true;
  EffectManager* fx = Effects();
  AgentModel* m = Agent(Vector3::zero, SkinTemplate());
  GameObject* target = GameObject::Create("Target");
  target->transform()->set_position(Vector3(5, 0, 0));
  int completions = 0;
  const double t0 = Time::time;
  m->Shoot(
      target, [&] { ++completions; }, true, true);
  BhvEasyPool* pool = fx->GetPool("ThrowAxe");
  ASSERT_NE(pool, nullptr);
  // Read after Shoot has already taken its axe, hence the expected + 1. If 10 were idle before the
  // attack, 9 are counted here and 10 again at the end.
  const int idle = pool->availableCount();
  // Still inside the 0.2 s wind-up: the axe has left the pool's idle stock but has not been
  // launched, so no landing can bring it back.
  RunUntil(t0, 0.1);
  Object::Destroy(m->gameObject());
  RunUntil(t0, 1.0);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(pool->availableCount(), idle + 1) << "the axe taken for the throw is back";
}

TEST_F(AgentModelTest, AnAxeShowsItsThrowersMeshArcsOverTheLineSpinsAndLandsOnce) {
  struct Case {
    // The expected index is the team id wrapped into the mesh list: 3 of 4 stays 3, 3 of 2 becomes
    // 1, and -1 of 3 counts from the end and gives 2.
    int team, meshes, shown;
  } cases[] = {{3, 4, 3}, {3, 2, 1}, {0, 2, 0}, {-1, 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("team " + std::to_string(c.team) + " of " + std::to_string(c.meshes) + " meshes");
    GameObject* go = GameObject::Create("ThrowAxe");
    go->SetActive(false);
    GameObject::Create("Axe", go->transform())->AddComponent<MeshRenderer>();
    auto* axe = go->AddComponent<ThrowAxe>();
    // Boxes of growing size are separate meshes, so the comparison below identifies which one was
    // picked.
    for (int i = 0; i < c.meshes; ++i) axe->meshes.push_back(MeshBuilder::Box(Vector3::one * (1.0f + i)));
    go->SetActive(true);
    axe->Throw(c.team, 0.3f, 4.0f, Vector3(0, 1, 0), Vector3(6, 1, 0));
    ASSERT_NE(axe->mesh.get(), nullptr) << "found on its child";
    EXPECT_EQ(axe->mesh->mesh, axe->meshes[c.shown]);
    Object::Destroy(go);
  }
  engine.Tick(kDt);

  // This axe has neither meshes nor a renderer, and it must fly all the same.
  GameObject* go = GameObject::Create("ThrowAxe");
  auto* axe = go->AddComponent<ThrowAxe>();
  axe->Throw(1, 0.3f, 4.0f, Vector3(0, 1, 0), Vector3(6, 1, 0));
  const double t0 = Time::time;
  RunUntil(t0, 0.15);
  EXPECT_TRUE(axe->isRunning);
  // Halfway along the line from (0, 1, 0) to (6, 1, 0) is (3, 1, 0), and the arc height of 4 on
  // top gives y = 5.
  EXPECT_LT(Vector3::Distance(go->transform()->position(), Vector3(3, 5, 0)), 1e-3f) << "the top of the arc halfway";
  // 0.15 s at 720 degrees a second is 108 degrees.
  EXPECT_NEAR(Quaternion::Angle(go->transform()->rotation(), Quaternion::Euler(108, 0, 0)), 0.0f, 0.5f)
      << "720 degrees a second about its own x axis";
  // Twice the flight time, so the axe must have stopped on its end point instead of flying on past
  // it.
  RunUntil(t0, 0.6);
  EXPECT_FALSE(axe->isRunning);
  EXPECT_LT(Vector3::Distance(go->transform()->position(), Vector3(6, 1, 0)), 1e-4f) << "lands on the target";
  EXPECT_FALSE(go->activeSelf()) << "hidden without a pool to go back to";
}

}  // namespace
