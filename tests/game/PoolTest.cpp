/*
 * Checks how a Pool creates, lends and takes back copies of a template object. Get grows the pool
 * when one idle object is left and then hands one out; Put switches the object off and hangs it
 * under the pool's root again. The tests read the idle and in-use counts between steps to follow
 * that cycle under both inflation types.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "game/utils/Pool.h"

using namespace engine;
using QorUtils::Pool;
using QorUtils::PoolInflationType;
using QorUtils::PoolObject;

namespace {

// The engine is built with the fixture, before SetUp creates objects in it. Pools are locals of a
// test body, so they go before the engine does.
class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = GameObject::Create("Effects");
    templ = GameObject::Create("HitBlockTemplate");
  }
  Engine engine;
  GameObject* root = nullptr;
  GameObject* templ = nullptr;
};

// The 5 passed here does not fill the pool: it starts with a single idle copy, switched off and
// marked as pooled.
TEST_F(PoolTest, NewPoolHoldsOneIdleCopyUnderItsRoot) {
  Pool pool("HitBlock", templ, root->transform(), 5, PoolInflationType::INCREMENT);
  EXPECT_EQ(pool.availableCount(), 1);
  ASSERT_NE(pool.rootObj(), nullptr);
  EXPECT_EQ(pool.rootObj()->name(), "HitBlockPool");
  EXPECT_EQ(pool.rootObj()->transform()->parent(), root->transform());
  GameObject* idle = pool.rootObj()->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(idle->name(), "HitBlock");
  EXPECT_FALSE(idle->activeSelf());
  ASSERT_NE(idle->GetComponent<PoolObject>(), nullptr);
  EXPECT_TRUE(idle->GetComponent<PoolObject>()->isPooled);
  EXPECT_EQ(templ->GetComponent<PoolObject>(), nullptr);  // the template itself is left alone
}

TEST_F(PoolTest, IncrementGrowsByOneAndKeepsOneIdleBehind) {
  Pool pool("HitBlock", templ, root->transform(), 1, PoolInflationType::INCREMENT);
  GameObject* a = pool.Get(true);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(a->GetComponent<PoolObject>()->isPooled);
  EXPECT_EQ(pool.availableCount(), 1);
  EXPECT_EQ(pool.objectsInUse(), 1);
  GameObject* b = pool.Get(false);
  EXPECT_NE(a, b);
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(pool.availableCount(), 1);
}

// Growth happens when one idle object is left and adds idle plus in use, so the total doubles: 1,
// 2, 4, then 8, with the plain pop leaving it at 4.
TEST_F(PoolTest, DoubleGrowsByIdlePlusInUse) {
  Pool pool("HitBlock", templ, root->transform(), 1, PoolInflationType::DOUBLE);
  // Idle 1, in use 0: grows by 1 and hands one out.
  ASSERT_NE(pool.Get(true), nullptr);
  EXPECT_EQ(pool.availableCount(), 1);
  ASSERT_NE(pool.Get(true), nullptr);  // idle 1, in use 1: grows by 2
  EXPECT_EQ(pool.availableCount(), 2);
  ASSERT_NE(pool.Get(true), nullptr);  // 2 idle: plain pop
  EXPECT_EQ(pool.availableCount(), 1);
  EXPECT_EQ(pool.objectsInUse(), 3);
  ASSERT_NE(pool.Get(true), nullptr);  // idle 1, in use 3: grows by 4, pops one
  EXPECT_EQ(pool.availableCount(), 4);
}

TEST_F(PoolTest, DoublePutPoolsOnceAndForeignObjectsAreRefused) {
  Pool pool("HitBlock", templ, root->transform(), 1, PoolInflationType::INCREMENT);
  GameObject* a = pool.Get(true);
  auto* po = a->GetComponent<PoolObject>();
  pool.Put(po);
  pool.Put(po);
  EXPECT_EQ(pool.objectsInUse(), -1);
  // One idle object was left behind by Get and one came back; the second Put of the same object
  // adds nothing.
  EXPECT_EQ(pool.availableCount(), 2);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->transform()->parent(), pool.rootObj()->transform());

  Pool other("GunShoot", templ, root->transform(), 1, PoolInflationType::INCREMENT);
  GameObject* stranger = other.Get(true);
  // Clears earlier log counts, so the single error counted below comes from the refused Put.
  Log::ResetForTests();
  pool.Put(stranger->GetComponent<PoolObject>());
  EXPECT_EQ(Log::Count(LogLevel::Error), 1);
  EXPECT_EQ(pool.availableCount(), 2);
  EXPECT_TRUE(stranger->activeSelf());
}

TEST_F(PoolTest, WithoutATemplateGetGivesNothing) {
  Pool inc("Empty", nullptr, root->transform(), 3, PoolInflationType::INCREMENT);
  Pool dbl("Empty", nullptr, root->transform(), 3, PoolInflationType::DOUBLE);
  EXPECT_EQ(inc.Get(true), nullptr);
  EXPECT_EQ(dbl.Get(true), nullptr);
  EXPECT_EQ(inc.objectsInUse(), 0);
}

TEST_F(PoolTest, AnIdleObjectDestroyedElsewhereIsSkipped) {
  Pool pool("HitBlock", templ, root->transform(), 1, PoolInflationType::INCREMENT);
  GameObject* a = pool.Get(true);
  pool.Put(a->GetComponent<PoolObject>());
  ASSERT_EQ(pool.availableCount(), 2);
  Object::DestroyImmediate(a);
  // The destroyed object drops out of the count without a call to the pool, and the copy that
  // remains still lets Get succeed.
  EXPECT_EQ(pool.availableCount(), 1);
  EXPECT_NE(pool.Get(true), nullptr);
}

}  // namespace
