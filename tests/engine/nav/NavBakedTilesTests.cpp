/*
 * Bakes a scene's navigation tiles into a file and checks that a later load uses that file only
 * while it is intact and still matches the scene. The fixture writes a small scene to a temporary
 * folder, and each Launch stands for one program start, whose mesh is built as the scene loads.
 * One test bakes, launches again and compares the routes; the other damages the file or moves the
 * wall and expects a fresh voxelised build. The file on disk links one launch to the next, so it
 * has to be written before the launch that should find it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Core.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTileFile.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::navtest {
namespace {

namespace fs = std::filesystem;

// A scene on disk with ground, a wall across it and a building, loaded as a launch loads it.
class NavBaked : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::ResetForTests();
    // The process id keeps test processes running side by side out of each other's folders.
    root_ = fs::temp_directory_path() / ("tagalong-navbaked-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "scenes");
    fs::create_directories(root_ / "config");
    // The layer table must be in place before Reload, which runs once the root points at this
    // folder; the scene names its layers.
    fs::copy_file(fs::path(TAGALONG_TEST_ASSETS) / "config" / "layers.json", root_ / "config" / "layers.json");
    Resources::SetRoot(root_);
    Layers::Reload();
    WriteScene(4.0f);
  }
  void TearDown() override {
    // The root is pointed back before the folder is deleted, so later tests in this process do not
    // look for resources there.
    Resources::SetRoot(TAGALONG_TEST_ASSETS);
    Layers::Reload();
    fs::remove_all(root_);
  }

  // The ground spans z from -20 to 20 and the wall is 32 deep. With wallZ at 4 it covers -12 to 20
  // and leaves a gap at the low end; at -4 it covers -20 to 12 and the gap is at the high end.
  void WriteScene(float wallZ) {
    std::ofstream(root_ / "scenes" / "Baked.json") << R"({"objects": [
      {"name": "Ground", "transform": {}, "components": [{"type": "NavMeshGround", "size": [60, 40]}]},
      {"name": "Wall", "layer": "Wall", "transform": {"position": [0, 1, )"
                                                   << wallZ << R"(]},
       "components": [{"type": "BoxCollider", "size": [4, 2, 32]}]},
      {"name": "Building", "layer": "Building", "transform": {"position": [15, 1, 0]},
       "components": [{"type": "BoxCollider", "size": [6, 2, 6]}]}
    ]})";
  }

  static std::vector<Vector3> Route() {
    NavMeshPath path;
    // The route has to cross the wall at x = 0, so its corners tell which side the gap is on.
    // EXPECT is used because ASSERT cannot return from a function with a result.
    EXPECT_TRUE(NavMesh::CalculatePath(Vector3(-20, 0, 0), Vector3(20, 0, 0), path));
    return path.corners;
  }

  // Loads the scene in an engine of its own, as a fresh launch does (no tiles in memory).
  struct Launch {
    // Members initialise in declaration order, and that order matters: the engine first, then
    // physics and navigation installed into it, and the scene last, so that loading finds both
    // systems ready.
    Engine engine;
    PhysicsWorld* physics = (RegisterPhysicsComponents(), PhysicsWorld::Install(engine));
    NavSystem* nav = NavSystem::Install(engine);
    bool loaded = SceneManager::LoadSceneImmediate("Baked");
  };

  std::vector<unsigned char> FileBytes() const {
    std::ifstream in(NavTileFile::PathFor("Baked"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void SetFileBytes(const std::vector<unsigned char>& bytes) const {
    // The temporary stream closes at the end of the statement, so the next launch reads complete
    // contents.
    std::ofstream(NavTileFile::PathFor("Baked"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path root_;
};

TEST_F(NavBaked, ALaunchBuildsTheBakedMeshWithoutVoxelisingAndGetsTheSameMesh) {
  int polygons = 0;
  std::vector<Vector3> voxelised;
  {
    // The inner scope ends this engine before the second launch begins.
    Launch bake;
    ASSERT_TRUE(bake.loaded);
    EXPECT_FALSE(bake.nav->lastBuildReused());
    polygons = bake.nav->polygonCount();
    voxelised = Route();
    std::string error;
    ASSERT_TRUE(bake.nav->WriteBakedTiles(NavTileFile::PathFor("Baked"), error)) << error;
  }
  Launch launch;
  ASSERT_TRUE(launch.loaded);
  EXPECT_TRUE(launch.nav->lastBuildLoadedBakedTiles());
  EXPECT_TRUE(launch.nav->lastBuildReused());
  EXPECT_TRUE(launch.nav->lastBuildReusedFinishedTiles()) << "the building as baked";
  EXPECT_EQ(launch.nav->polygonCount(), polygons);
  EXPECT_EQ(Route(), voxelised) << "the same mesh, corner for corner";
  NavMeshHit hit;  // the building is cut in after the tiles, as when voxelising
  ASSERT_TRUE(NavMesh::SamplePosition(Vector3(15, 0, 0), 10.0f, hit));
  // The sampled point is the centre of a building 6 wide, whose sides are 3 away; a smaller
  // distance would mean it was not cut out.
  EXPECT_GT(hit.distance, 2.0f);
}

TEST_F(NavBaked, AStaleOrDamagedFileIsRefusedWholeAndTheSceneVoxelisesTheRightMesh) {
  std::vector<unsigned char> good;
  {
    Launch bake;
    std::string error;
    ASSERT_TRUE(bake.nav->WriteBakedTiles(NavTileFile::PathFor("Baked"), error)) << error;
    good = FileBytes();
  }
  ASSERT_GT(good.size(), 64u);
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
  };
  std::vector<unsigned char> flipped = good, truncated(good.begin(), good.begin() + good.size() / 2);
  // One flipped bit in the middle leaves the size unchanged, so checking the length alone could
  // not notice it.
  flipped[good.size() / 2] ^= 0x40;
  const std::vector<Case> cases = {
      {"a byte changed", flipped}, {"cut in half", truncated}, {"empty", {}}, {"not ours", {'h', 'e', 'l', 'l', 'o'}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared before the launch so that the warning count belongs to this case alone.
    Log::ResetForTests();
    SetFileBytes(c.bytes);
    Launch launch;
    ASSERT_TRUE(launch.loaded);
    EXPECT_FALSE(launch.nav->lastBuildLoadedBakedTiles());
    EXPECT_FALSE(launch.nav->lastBuildReused()) << "voxelised";
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1) << "one line naming the file";
  }

  // The content changed after the bake: the file's tiles would put the wall in the old place.
  SetFileBytes(good);
  std::vector<Vector3> before;
  {
    Launch launch;
    // Loading the restored file first shows that the refusal below comes from the moved wall and
    // not from damage.
    ASSERT_TRUE(launch.nav->lastBuildLoadedBakedTiles());
    before = Route();
  }
  WriteScene(-4.0f);
  Launch moved;
  ASSERT_TRUE(moved.loaded);
  EXPECT_FALSE(moved.nav->lastBuildLoadedBakedTiles());
  EXPECT_NE(Route(), before);
}

}  // namespace
}  // namespace engine::navtest
