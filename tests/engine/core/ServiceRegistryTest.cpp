#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

struct Screens {
  int id = 0;
};
struct Ads {};

TEST(ServiceRegistryTest, ProvidersReplaceAndOnlyTheCurrentOneWithdraws) {
  engine::Engine engine;
  EXPECT_EQ(engine::FindService<Screens>(), nullptr);
  Screens first{1}, second{2};
  engine.services().Provide(&first);
  engine.services().Provide(&second);  // a reloaded scene's window manager takes over
  engine.services().Withdraw(&first);  // the old one going away late must not clear the new one
  ASSERT_EQ(engine::FindService<Screens>(), &second);
  EXPECT_EQ(engine::FindService<Ads>(), nullptr);
  engine.services().Withdraw(&second);
  EXPECT_EQ(engine::FindService<Screens>(), nullptr);
}

TEST(ServiceRegistryTest, NothingOutlivesItsEngine) {
  Screens screens;
  {
    engine::Engine engine;
    engine.services().Provide(&screens);
  }
  EXPECT_EQ(engine::FindService<Screens>(), nullptr);
  engine::Engine next;
  EXPECT_EQ(next.services().Find<Screens>(), nullptr);
}

}  // namespace
