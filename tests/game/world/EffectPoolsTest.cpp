// The effect pools: limits, pre-filled counts, automatic returns, life times, unknown names and
// copies destroyed behind the pool's back. Headless: particle systems simulate without a GPU.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Core.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ConfigManager.h"
#include "game/world/BhvEasyPool.h"
#include "game/world/BhvLifeTime.h"
#include "game/world/BhvParticlesCtrl.h"
#include "game/world/BhvRecycleable.h"
#include "game/world/EffectManager.h"
#include "game/world/PoolManager.h"

using namespace engine;

namespace {

// One frame at 60 Hz. Run() advances in whole frames, so a timed expectation can be off by a frame
// or so; the life time test allows 2 * kDt for that.
constexpr float kDt = 1.0f / 60.0f;

/// An effect template like the shipped ones: a one-shot burst that returns itself to its pool.
GameObject* MakeBurstTemplate(const std::string& name, float lifetime = 0.2f) {
  // With rateOverTime at 0 the burst is the sole source of particles: three at time 0, gone after
  // `lifetime` seconds. The template loops, while a copy taken through GetParticles is expected
  // not to, so a test can see that the setting was changed on the way out.
  Json j = {{"name", name},
            {"components",
             {{{"type", "ParticleSystem"},
               {"duration", 0.1},
               {"loop", true},
               {"rateOverTime", 0},
               {"bursts", {{{"time", 0}, {"count", 3}}}},
               {"startLifetimeMin", lifetime},
               {"startLifetimeMax", lifetime}},
              {{"type", "BhvParticlesCtrl"}}}}};
  return SceneLoader::LoadTemplate(j, name + ".json");
}

// gtest builds a new fixture for each test, so pools and managers start from nothing each time.
// UseThrowAxe is static and outlives the engine, which is why it is saved and put back.
class EffectPoolsTest : public ::testing::Test {
 protected:
  // The log is reset first because several tests count warnings or search the lines for a message,
  // and an earlier test's output would spoil both.
  void SetUp() override {
    Log::ResetForTests();
    savedThrowAxe = ConfigManager::UseThrowAxe;
    Resources::SetRoot(TAGALONG_SOURCE_DIR "/assets");
  }
  void TearDown() override { ConfigManager::UseThrowAxe = savedThrowAxe; }

  /// A manager with the given templates; `cache` fills the shooting pools when it starts.
  EffectManager* MakeManager(const std::vector<GameObject*>& templates, bool cache = false) {
    // The object stays inactive while the component is added and its fields are filled, so the
    // manager wakes with its templates and cacheParticles already set. The tick afterwards lets
    // Start run, which is where the shooting pools are filled if `cache` is true.
    GameObject* go = GameObject::Create("EffectManager");
    go->SetActive(false);
    auto* m = go->AddComponent<EffectManager>();
    for (GameObject* t : templates) m->effectTemplates.emplace_back(t);
    m->cacheParticles = cache;
    go->SetActive(true);
    engine.Tick(kDt);  // Start
    return m;
  }
  // Rounds up to a whole frame: Run(0.5f) makes about 30 ticks, and float rounding in `t` may add
  // one more.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kDt) engine.Tick(kDt);
  }
  // Counts the nodes directly under the pool. A copy in use stays there too unless somebody moves
  // it, so this equals the idle count only while nothing is taken.
  static int Children(BhvEasyPool* pool) { return pool->transform()->childCount(); }

  Engine engine;
  bool savedThrowAxe = true;
};

TEST_F(EffectPoolsTest, ManagerStartFillsTheShootingPools) {
  struct Case {
    bool throwAxe;
    std::vector<std::pair<const char*, int>> filled;
    const char* absent;
  };
  // `filled` lists each expected pool with its copies, and `absent` names one that the setting
  // must leave out. The axe case fills 80 copies in three pools, the gun case 110 in four.
  const Case cases[] = {
      {true, {{"ThrowAxe", 30}, {"GunHit", 30}, {"MagicNovaBlue", 20}}, "GunShoot"},
      {false, {{"GunShoot", 30}, {"ShootLine", 30}, {"GunHit", 30}, {"MagicNovaBlue", 20}}, "ThrowAxe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.throwAxe ? "axes" : "guns");
    ConfigManager::UseThrowAxe = c.throwAxe;
    std::vector<GameObject*> templates;
    // All five templates are supplied in both cases, so a pool that is absent was left out because
    // of UseThrowAxe and not for want of a template.
    for (const char* n : {"ThrowAxe", "GunShoot", "ShootLine", "GunHit", "MagicNovaBlue"})
      templates.push_back(MakeBurstTemplate(n));
    EffectManager* m = MakeManager(templates, true);
    for (auto [name, count] : c.filled) {
      // Checked ahead of the subscript below, since a standard map's [] would add an empty entry
      // for a name it does not hold.
      ASSERT_TRUE(m->pools.count(name)) << name;
      BhvEasyPool* pool = m->pools[name].get();
      // Nothing has been taken yet, so idle copies, copies in existence and child nodes must
      // agree. A template parented under the pool would make the child count one too high.
      EXPECT_EQ(pool->availableCount(), count) << name;
      EXPECT_EQ(pool->cacheCount, count) << name;
      EXPECT_EQ(Children(pool), count) << name;
      EXPECT_EQ(pool->gameObject()->name(), name);
      EXPECT_EQ(pool->transform()->parent(), m->transform());
    }
    // Looks into `pools` directly: GetPool builds a pool on demand and would create the very one
    // that should be absent.
    EXPECT_FALSE(m->pools.count(c.absent));
    // Removed at once and not at the next tick, so the second case does not start beside the first
    // manager.
    Object::DestroyImmediate(m->gameObject());
  }
}

TEST_F(EffectPoolsTest, CreatingAPoolTwiceKeepsTheFirstAndSaysSo) {
  EffectManager* m = MakeManager({MakeBurstTemplate("GunHit")});
  BhvEasyPool* first = m->CreatePool("GunHit", 4);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->availableCount(), 4);
  // The size in a repeated call is ignored: the pool keeps its 4 copies and does not grow to 9.
  EXPECT_EQ(m->CreatePool("GunHit", 9), first);
  EXPECT_EQ(first->availableCount(), 4);
  bool said = false;
  // The message is compared as a whole, pool name included, so rewording it in the manager means
  // changing it here too.
  for (const LogLine& l : Log::Lines()) said |= l.text == "GunHit 对象池已生成，请勿重复创建";
  EXPECT_TRUE(said);
  EXPECT_EQ(m->GetPool("GunHit"), first);
}

TEST_F(EffectPoolsTest, UnknownEffectNameGivesNullAndOneLogLine) {
  EffectManager* m = MakeManager({MakeBurstTemplate("GunHit")});
  const int before = Log::Count(LogLevel::Warning);
  // Five rounds of three requests and the put below make sixteen calls with the same unknown name,
  // yet the warning count may rise by one alone.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(m->GetParticles("Confetti", true, 0), nullptr);
    EXPECT_EQ(m->GetEffectObject("Confetti", true, 30), nullptr);
    EXPECT_EQ(m->GetParticlesAt(m->transform(), "Confetti", 2.0f), nullptr);
  }
  m->PutEffectObject("Confetti", GameObject::Create("Stray"));
  EXPECT_EQ(Log::Count(LogLevel::Warning), before + 1);
  // A failed lookup must not leave an empty entry behind, or later code would take the name for a
  // known pool.
  EXPECT_FALSE(m->pools.count("Confetti"));
  EXPECT_EQ(m->GetObject("Confetti"), nullptr);
}

TEST_F(EffectPoolsTest, LimitedPoolRefusesUntilACopyComesBack) {
  // The 5 s life time and the lack of ticks in this test keep copies from returning by themselves,
  // so the counts depend on the calls alone.
  EffectManager* m = MakeManager({MakeBurstTemplate("MagicBlastRed", 5.0f)});
  std::vector<GameObject*> inUse;
  // The pool starts with 3 copies; copies are made on demand until more than 30 exist.
  for (int i = 0; i < 31; ++i) {
    // The first 3 requests use up the idle copies and the next 28 each make one. Request 31 still
    // passes, because 30 existing copies are not more than 30; request 32 finds 31 and is refused.
    GameObject* go = m->GetEffectObject("MagicBlastRed", true, 30);
    ASSERT_NE(go, nullptr) << i;
    inUse.push_back(go);
  }
  BhvEasyPool* pool = m->GetPool("MagicBlastRed");
  EXPECT_EQ(pool->cacheCount, 31);
  EXPECT_EQ(m->GetEffectObject("MagicBlastRed", true, 30), nullptr);
  EXPECT_EQ(m->GetParticles("MagicBlastRed", true, 30), nullptr);
  // Without a limit the same pool still grows.
  GameObject* extra = m->GetEffectObject("MagicBlastRed", true, 0);
  ASSERT_NE(extra, nullptr);
  // Now 32 copies exist, above the limit, but one is idle. The limit holds back the making of
  // copies, not the handing out of an idle one, so `again` is the same object and the request
  // after it gets null.
  m->PutEffectObject("MagicBlastRed", extra);
  GameObject* again = m->GetEffectObject("MagicBlastRed", true, 30);
  EXPECT_EQ(again, extra);
  EXPECT_EQ(m->GetEffectObject("MagicBlastRed", true, 30), nullptr);
}

TEST_F(EffectPoolsTest, CopyReturnedTwiceIsStackedOnce) {
  EffectManager* m = MakeManager({MakeBurstTemplate("HitBlock")});
  BhvEasyPool* pool = m->GetPool("HitBlock");
  EXPECT_EQ(pool->availableCount(), 3);
  GameObject* go = pool->Get();
  ASSERT_NE(go, nullptr);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(pool->availableCount(), 2);
  pool->Put(go);
  // The second put must change nothing: the idle count goes from 2 back to 3, not to 4.
  pool->Put(go);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(pool->availableCount(), 3);
  // Had the copy been stacked twice, two gets in a row would hand the same object to two users.
  EXPECT_NE(pool->Get(), pool->Get());
}

TEST_F(EffectPoolsTest, GetPlacesTheCopyAtTheTemplatePoseAndStripsClone) {
  GameObject* templ = MakeBurstTemplate("BlockPieces");
  // The pose is set before the manager gets the template, so it is the one that every copy should
  // come back to.
  templ->transform()->set_localScale(Vector3(2, 2, 2));
  templ->transform()->set_rotation(Quaternion::Euler(-90, 0, 0));
  EffectManager* m = MakeManager({templ});
  GameObject* go = m->GetEffectObject("BlockPieces");
  ASSERT_NE(go, nullptr);
  // Leaves the copy moved and scaled when it goes back, as a real user might; the next get has to
  // undo this.
  go->transform()->set_position(Vector3(5, 0, 5));
  go->transform()->set_localScale(Vector3(7, 7, 7));
  m->PutEffectObject("BlockPieces", go);
  GameObject* back = m->GetEffectObject("BlockPieces");
  EXPECT_EQ(back->transform()->localScale(), Vector3(2, 2, 2));
  EXPECT_LT(Vector3::Distance(back->transform()->position(), Vector3::zero), 1e-4f);
  EXPECT_LT(Quaternion::Angle(back->transform()->rotation(), Quaternion::Euler(-90, 0, 0)), 0.01f);
  EXPECT_EQ(back->name().find("(Clone)"), std::string::npos);

  // A template that is a live scene object gives "(Clone)" names; the manager drops that part.
  GameObject* live = GameObject::Create("Smoke");
  live->AddComponent<ParticleSystem>();
  // Added after the manager has started. The request below still finds it, so templates are looked
  // up when a name is asked for and not just once at the start.
  m->effectTemplates.emplace_back(live);
  GameObject* smoke = m->GetEffectObject("Smoke");
  ASSERT_NE(smoke, nullptr);
  EXPECT_EQ(smoke->name(), "Smoke");
}

TEST_F(EffectPoolsTest, FinishedParticleEffectGoesBackToItsPool) {
  EffectManager* m = MakeManager({MakeBurstTemplate("GunHit", 0.2f)});
  ParticleSystem* ps = m->GetParticles("GunHit", true, 0);
  ASSERT_NE(ps, nullptr);
  EXPECT_FALSE(ps->loop) << "pooled effects play once";
  BhvEasyPool* pool = m->GetPool("GunHit");
  // Read while one copy is out, so the return has to show as exactly one more.
  const int idle = pool->availableCount();
  ps->Play();
  engine.Tick(kDt);
  EXPECT_GT(ps->particleCount(), 0);
  // The burst comes at time 0 and its particles live 0.2 s, so half a second is well past the end
  // and nobody has to call Put.
  Run(0.5f);
  EXPECT_FALSE(ps->gameObject()->activeSelf());
  EXPECT_EQ(pool->availableCount(), idle + 1);

  // Taken again, it plays again by itself: a copy that played before starts afresh.
  ParticleSystem* again = m->GetParticles("GunHit", true, 0);
  // No Play() here, unlike the first time: a copy taken again must start by itself within one
  // frame.
  engine.Tick(kDt);
  EXPECT_TRUE(again->isPlaying());
  EXPECT_GT(again->particleCount(), 0);
}

TEST_F(EffectPoolsTest, EffectWaitsForItsSlowerPartsBeforeGoingBack) {
  GameObject* templ = MakeBurstTemplate("BlockPieces", 0.1f);
  Json dust = {{"name", "Dust"},
               {"components",
                {{{"type", "ParticleSystem"},
                  {"duration", 0.1},
                  {"rateOverTime", 0},
                  {"bursts", {{{"time", 0}, {"count", 2}}}},
                  {"startLifetimeMin", 1.0},
                  {"startLifetimeMax", 1.0}}}}};
  GameObject* child = SceneLoader::LoadTemplate(dust, "Dust.json");
  // Attached before the manager gets the template, so the copies carry the dust as a child with
  // its own particle system.
  child->transform()->SetParent(templ->transform(), false);
  EffectManager* m = MakeManager({templ});
  GameObject* go = m->GetEffectObject("BlockPieces");
  // The parent's particles died after 0.1 s but the dust lives for 1 s. Judging by the parent
  // alone would have returned the copy by now.
  Run(0.5f);
  EXPECT_TRUE(go->activeSelf()) << "the dust is still in the air";
  // Brings the total to 1.3 s, past the end of the dust.
  Run(0.8f);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(m->GetPool("BlockPieces")->availableCount(), 3);
}

TEST_F(EffectPoolsTest, EffectMovedOutOfItsPoolStaysWhereItIs) {
  EffectManager* m = MakeManager({MakeBurstTemplate("Fireworks", 0.1f)});
  GameObject* scene = GameObject::Create("SceneRoot");
  GameObject* go = m->GetEffectObject("Fireworks");
  // The copy leaves the pool node while its burst is still to come. When it finishes, it must stay
  // under its new parent and a log line must tell why it was not returned.
  go->transform()->SetParent(scene->transform(), false);
  Run(0.4f);
  EXPECT_EQ(go->transform()->parent(), scene->transform());
  bool said = false;
  for (const LogLine& l : Log::Lines()) said |= l.text == "粒子位于对象池节点内，才能自动回收Fireworks";
  EXPECT_TRUE(said);
}

TEST_F(EffectPoolsTest, PooledCopyDestroyedElsewhereDoesNotBreakThePool) {
  EffectManager* m = MakeManager({MakeBurstTemplate("CollectLight", 5.0f)});
  BhvEasyPool* pool = m->GetPool("CollectLight");
  // One idle copy destroyed by someone else, and one in use destroyed with its new parent.
  Object::Destroy(pool->transform()->GetChild(0)->gameObject());
  GameObject* holder = GameObject::Create("Leader");
  GameObject* used = m->GetEffectObject("CollectLight");
  used->transform()->SetParent(holder->transform(), false);
  Object::Destroy(holder);
  std::vector<GameObject*> got;
  // Destroy takes effect at the next tick, so both doomed copies still exist here and must be
  // passed over. Of the 3 starting copies one is left to hand out, and the other three requests
  // make new ones.
  for (int i = 0; i < 4; ++i) got.push_back(m->GetEffectObject("CollectLight"));
  for (GameObject* g : got) {
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->isDestroying());
  }
  engine.Tick(kDt);  // the destroys happen
  for (GameObject* g : got) m->PutEffectObject("CollectLight", g);
  // 3 starting copies plus 3 new ones less 2 destroyed leaves 4, and cacheCount has to follow. If
  // it still counted the dead, a limited pool would refuse too early.
  EXPECT_EQ(pool->availableCount(), 4);
  EXPECT_EQ(pool->cacheCount, 4);

  // The pool node itself destroyed: the manager builds a new pool on the next request.
  Object::DestroyImmediate(pool->gameObject());
  // `pool` points to a destroyed object from here on, so the checks go through the manager by
  // name.
  EXPECT_NE(m->GetEffectObject("CollectLight"), nullptr);
  EXPECT_NE(m->GetPool("CollectLight"), nullptr);
}

TEST_F(EffectPoolsTest, ParticlesAtRootReuseTheirChildAndRemoveStopsOrClears) {
  EffectManager* m = MakeManager({MakeBurstTemplate("MagicBuffBlue", 5.0f)});
  GameObject* root = GameObject::Create("ShootPoint");
  root->transform()->set_position(Vector3(3, 1, 2));
  // The copy is placed under the given root at local zero. A scale of 0 leaves it at (1, 1, 1).
  ParticleSystem* ps = m->GetParticlesAt(root->transform(), "MagicBuffBlue", 0.0f);
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->transform()->parent(), root->transform());
  EXPECT_EQ(ps->transform()->localPosition(), Vector3::zero);
  EXPECT_EQ(ps->transform()->localScale(), Vector3::one);
  // A second request for the same root and name finds the child that is there and just rescales
  // it, so repeated calls do not pile up effects on one object.
  EXPECT_EQ(m->GetParticlesAt(root->transform(), "MagicBuffBlue", 2.0f), ps);
  EXPECT_EQ(ps->transform()->localScale(), Vector3(2, 2, 2));

  // Removing by name hides the effect but leaves it under the root, ready for the next request.
  m->RemoveParticlesAt(root->transform(), "MagicBuffBlue");
  EXPECT_FALSE(ps->gameObject()->activeSelf());
  EXPECT_EQ(ps->transform()->parent(), root->transform());
  m->RemoveParticlesAt(root->transform(), "");
  // Destroyed children go at the next tick, so the count is read after one.
  engine.Tick(kDt);
  EXPECT_EQ(root->transform()->childCount(), 0);
}

TEST_F(EffectPoolsTest, LifeTimeFiresAfterItsTimeThenHidesAndCountsAfreshWhenShownAgain) {
  GameObject* go = GameObject::Create("ShootLine");
  go->SetActive(false);
  auto* life = go->AddComponent<BhvLifeTime>();
  life->lifeTimeMax = 1.0f;
  life->destoryMode = BhvLifeTime::DestoryMode::Hide;
  // A null target stands for the object that carries the component, so OnRecycle reaches the
  // BhvRecycleable added below.
  life->onLifeTimeEnd.push_back({nullptr, "OnRecycle"});
  go->AddComponent<BhvRecycleable>();  // no pool above: a recycle would destroy it
  GameObject* pool = GameObject::Create("ShootLinePool");
  pool->SetActive(false);
  auto* easy = pool->AddComponent<BhvEasyPool>();
  // Filled with 0 copies, so an idle count of 1 later can come from nothing but `go`, which the
  // pool did not make itself.
  easy->Init(GameObject::Create("ShootLineTemplate"), 0);
  go->transform()->SetParent(pool->transform(), false);
  pool->SetActive(true);
  go->SetActive(true);
  // Gives the simulated seconds until the object hides, with the frame just ticked included. If it
  // never hides within `limit` the answer is -1, which no expected time comes near.
  auto hiddenAfter = [&](float limit) {
    for (float t = 0; t < limit; t += kDt) {
      engine.Tick(kDt);
      if (!go->activeSelf()) return t + kDt;
    }
    return -1.0f;
  };
  EXPECT_NEAR(hiddenAfter(2.0f), 1.0f, 2 * kDt);
  EXPECT_EQ(easy->availableCount(), 1) << "the end event returned it to the pool";
  // Time spent hidden must not count: after half a second away the object again needs its full
  // second.
  Run(0.5f);
  go->SetActive(true);
  EXPECT_NEAR(hiddenAfter(2.0f), 1.0f, 2 * kDt);

  // Destroy mode removes the object; the event reaches a target elsewhere.
  GameObject* other = GameObject::Create("Other");
  other->AddComponent<BhvRecycleable>();
  GameObject* timed = GameObject::Create("Timed");
  timed->SetActive(false);  // as a scene file does: fields first, then it wakes
  auto* l2 = timed->AddComponent<BhvLifeTime>();
  // destoryMode is left at its default here, and that default removes the object.
  l2->lifeTimeMax = 0.2f;
  l2->onLifeTimeEnd.push_back({other, "OnRecycle"});
  timed->SetActive(true);
  // Both objects are destroyed during the run, so they are watched through Ref, which turns false
  // then; the raw pointers would dangle.
  Ref<GameObject> timedRef(timed), otherRef(other);
  Run(0.4f);
  EXPECT_FALSE(timedRef);
  EXPECT_FALSE(otherRef) << "a recyclable without a pool is destroyed";
}

TEST_F(EffectPoolsTest, RecycleableFindsItsPoolAboveOrIsGivenOne) {
  EffectManager* m = MakeManager({MakeBurstTemplate("Smoke", 5.0f)});
  GameObject* go = m->GetEffectObject("Smoke");
  // Added while the copy sits under its pool node, which is how the component finds the pool
  // without SetPool.
  auto* r = go->AddComponent<BhvRecycleable>();
  EXPECT_EQ(r->easyPool.get(), m->GetPool("Smoke"));
  // With no pool above it any more, the object still goes home: the reference found earlier is
  // kept.
  go->transform()->SetParent(nullptr);
  r->OnRecycle();
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(go->transform()->parent(), m->GetPool("Smoke")->transform());

  GameObject* loose = GameObject::Create("Loose");
  auto* lr = loose->AddComponent<BhvRecycleable>();
  EXPECT_EQ(lr->easyPool.get(), nullptr);
  lr->SetPool(m->GetPool("Smoke"));
  // Sent by name, as the life time event does. The pool takes in an object that it did not create.
  loose->SendMessage("OnRecycle");
  EXPECT_EQ(loose->transform()->parent(), m->GetPool("Smoke")->transform());
}

TEST_F(EffectPoolsTest, PoolUsesItsFirstChildWithoutATemplate) {
  GameObject* node = GameObject::Create("Sparks");
  node->SetActive(false);
  // The child is there before the node wakes, because the pool looks for its template at that
  // moment.
  GameObject* first = GameObject::Create("Spark", node->transform());
  auto* pool = node->AddComponent<BhvEasyPool>();
  pool->initCacheSize = 2;
  node->SetActive(true);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(pool->cloneObject.get(), first);
  // Two copies besides the template child; counting the child as well would give 3.
  EXPECT_EQ(pool->availableCount(), 2);
  pool->PutAll();
  EXPECT_EQ(pool->availableCount(), 2) << "the template child is never handed out";
  GameObject* a = pool->Get();
  // A delayed put: after 0.2 s the copy is still active, after 0.4 s the 0.3 s have passed and it
  // is back.
  pool->Put(a, 0.3f);
  Run(0.2f);
  EXPECT_TRUE(a->activeSelf());
  Run(0.2f);
  EXPECT_FALSE(a->activeSelf());
  Object::DestroyImmediate(node);
}

TEST_F(EffectPoolsTest, PoolManagerPoolsByPathAndTemplateName) {
  PoolManager* pm = PoolManager::Instance();
  ASSERT_NE(pm, nullptr);
  EXPECT_EQ(PoolManager::Instance(), pm);
  EXPECT_EQ(pm->gameObject()->name(), "[PoolManager]");
  const int errors = Log::Count(LogLevel::Error);
  // A path with no asset gives null and one error line, not a crash.
  EXPECT_EQ(pm->GetFromPool("effects/NoSuchEffect", true, 2), nullptr);
  EXPECT_EQ(Log::Count(LogLevel::Error), errors + 1);
  GameObject* hit = pm->GetFromPool("effects/GunHit", true, 2);
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(hit->activeSelf());
  pm->PutToPool(hit);
  EXPECT_FALSE(hit->activeSelf());
  GameObject* templ = GameObject::Create("Coin");
  // The pool is keyed by the template's name, so "Coin" can be asked for without any asset path.
  pm->InitPool(templ, 1, QorUtils::PoolInflationType::INCREMENT);
  EXPECT_NE(pm->GetFromPool("Coin", false, 0), nullptr);
  EXPECT_EQ(pm->GetFromPool("Gem", true, 0), nullptr);
  Object::DestroyImmediate(pm->gameObject());
}

}  // namespace

namespace {

// The match scene's effect manager as the city generator wrote it, loaded on its own.
Json EffectManagerFromMatchScene() {
  // Looks at the children of the root objects and no deeper. If the manager is not found the scene
  // comes back empty, and the test stops at its null check.
  std::ifstream f(TAGALONG_SOURCE_DIR "/assets/scenes/GameMini.json");
  const Json scene = Json::parse(f);
  for (const Json& root : scene.at("objects"))
    for (const Json& child : root.value("children", Json::array()))
      if (child.value("name", "") == "EffectManager") return {{"objects", Json::array({child})}};
  return {{"objects", Json::array()}};
}

// Every effect the game's code asks for has its pool in the match scene: a missing template is
// silent in play (the effect simply never shows), so it must fail here.
TEST(MatchSceneEffects, EveryEffectTheGameAsksForHasItsPool) {
  Resources::SetRoot(TAGALONG_SOURCE_DIR "/assets");
  // Reset before the scene loads, so the zero warnings demanded at the end cover loading as well
  // as the requests.
  Log::ResetForTests();
  Engine engine;
  SceneLoader::LoadScene(EffectManagerFromMatchScene(), "GameMini.json", engine.activeSceneHandle());
  EffectManager* effects = EffectManager::Instance();
  ASSERT_NE(effects, nullptr) << "the match scene carries the effect manager";
  using N = EffectManager::Names;
  // A handwritten list: a name added to EffectManager::Names is not covered until it is added here
  // too.
  for (const char* name : {N::Teleporting, N::Smoke, N::ShootLine, N::GunRoot, N::MagicNovaBlue, N::MagicBlastRed,
                           N::LightBall, N::ThrowAxe, N::ThrowRoot, N::GunShoot, N::GunHit, N::HitBlock, N::BlockPieces,
                           N::CollectLight, N::Fireworks}) {
    SCOPED_TRACE(name);
    EXPECT_NE(effects->GetPool(name), nullptr);
  }
  // The join flash and the leader's burst, as the registry plays them.
  for (const char* name : {N::Teleporting, N::MagicNovaBlue}) {
    ParticleSystem* ps = effects->PlayEffectAt(name, Vector3(3.0f, 0.0f, 4.0f), 2.0f);
    ASSERT_NE(ps, nullptr) << name;
    EXPECT_TRUE(ps->isPlaying()) << name;
    EXPECT_EQ(ps->transform()->position(), Vector3(3.0f, 0.0f, 4.0f));
  }
  EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

}  // namespace
