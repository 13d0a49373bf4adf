/*
 * Loads small JSON scenes and prefabs from a temporary asset folder and checks the objects that
 * result, along with how many problems were logged. Data goes from text on disk through Resources
 * and SceneManager into the live Engine, where GameObject::Find and Roots look it up. The asset
 * root, the log counters and Waker::awake are static state shared between tests, so the fixture
 * switches the root and tests that count something clear the count first. An Engine has to exist
 * before a scene or template is loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/SceneLoader.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Spawner : Behaviour {
  float rate = 1;
  int count = 0;
  std::string label;
  Vector3 offset;
  Ref<Transform> root;
  Ref<GameObject> prefab;
  // The strings are the JSON keys of the component. Loading and saving both depend on them, as the
  // round trip in the save test shows, so renaming one here also means changing the scene texts
  // below.
  template <class V>
  void Visit(V& v) {
    v("rate", rate);
    v("count", count);
    v("label", label);
    v("offset", offset);
    v("root", root);
    v("prefab", prefab);
  }
};
ENGINE_TEST_COMPONENT(Spawner);

// Counts its wake-ups, by object: which copies were ever live.
struct Waker : Behaviour {
  // Static, so it outlives each Engine and collects from every instance; a test must clear it
  // before counting.
  static inline std::vector<std::string> awake;
  void Awake() override { awake.push_back(gameObject()->isTemplate() ? "template" : "live"); }
  template <class V>
  void Visit(V&) {}
};
ENGINE_TEST_COMPONENT(Waker);

class LoaderTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test processes running at the same time out of each
  // other's files. Layers are reloaded after the root changes, so nothing from the previous root
  // lingers.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tagalong-loader-" + std::to_string(::getpid()));
    fs::create_directories(dir / "prefabs");
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "config");
    Resources::SetRoot(dir);
    Layers::Reload();
  }
  // The root moves back to the shared test assets before the folder is deleted, so Resources never
  // points at a folder that is gone.
  void TearDown() override {
    Resources::SetRoot(TAGALONG_TEST_ASSETS);
    Layers::Reload();
    fs::remove_all(dir);
  }
  // The path includes the extension, unlike the names passed to the loaders. The parent folder
  // must exist already, since ofstream creates none. The temporary stream closes at the end of the
  // statement, so the text is on disk before the next load.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  fs::path dir;
};

TEST_F(LoaderTest, BuildsObjectsFieldsReferencesAndTemplates) {
  Write("prefabs/Follower.json", R"({"name":"Follower","tag":"Npc","children":[{"name":"Body"}]})");
  // Manager refers to "#World/Roots" although World comes later in the list, so references can
  // only be resolved once the whole tree is built. "#" leads to an object in the scene, "@" to a
  // template.
  Write("scenes/Test.json", R"({"objects":[
    {"name":"Manager","components":[{"type":"Spawner","rate":2.5,"count":3,"label":"x","offset":[1,2,3],
      "root":"#World/Roots","prefab":"@prefabs/Follower"}]},
    {"name":"World","children":[{"name":"Roots","transform":{"position":[5,0,0]}}]},
    {"name":"Crowd","prefab":"prefabs/Follower","transform":{"position":[0,0,9]}}
  ]})");
  Engine e;
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Test"));
  auto* manager = GameObject::Find("Manager");
  ASSERT_NE(manager, nullptr);
  auto* s = manager->GetComponent<Spawner>();
  EXPECT_FLOAT_EQ(s->rate, 2.5f);
  EXPECT_EQ(s->count, 3);
  EXPECT_EQ(s->label, "x");
  EXPECT_FLOAT_EQ(s->offset.z, 3);
  ASSERT_TRUE(s->root);
  EXPECT_FLOAT_EQ(s->root->position().x, 5);
  ASSERT_TRUE(s->prefab);
  // The field holds the template itself and not a copy of it, whereas the Crowd node below gets a
  // live instance.
  EXPECT_TRUE(s->prefab->isTemplate());
  auto* crowd = GameObject::Find("Crowd");
  ASSERT_NE(crowd, nullptr);
  // The tag and the Body child come from the prefab, while the z of 9 comes from the scene node
  // laid over it.
  EXPECT_EQ(crowd->tag, "Npc");
  EXPECT_NE(crowd->transform()->Find("Body"), nullptr);
  EXPECT_FLOAT_EQ(crowd->transform()->position().z, 9);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Test");
}

TEST_F(LoaderTest, ReloadingASceneReplacesItsObjectsOnce) {
  Write("scenes/Twice.json", R"({"objects":[{"name":"A","children":[{"name":"B"}]},{"name":"C"}]})");
  Engine e;
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Twice"));
  EXPECT_EQ(e.Roots(e.activeSceneHandle()).size(), 2u);
  // A Ref turns false when its object is destroyed, which a raw pointer could not show.
  Ref<GameObject> first = GameObject::Find("A");
  for (int i = 0; i < 3; ++i) {
    SceneManager::LoadScene("Twice");
    e.Tick(0.02f);
  }
  EXPECT_FALSE(first);
  EXPECT_EQ(e.Roots(e.activeSceneHandle()).size(), 2u);
  // A, B and C make three objects, of which A and C are roots. Were the old ones left behind,
  // three reloads would bring the count to 12.
  EXPECT_EQ(e.objectCount(), 3u);
}

TEST_F(LoaderTest, BadContentIsLoggedAndTheRestStillLoads) {
  Write("scenes/Bad.json", R"({"objects":[
    {"name":"A","components":[{"type":"NoSuchType"},{"type":"Spawner","rate":"fast","bogus":1,"root":"#Nowhere"}]},
    {"name":"B","prefab":"prefabs/Missing"},
    {"name":"C","layer":"NoLayer","children":"oops"},
    42,
    {"name":"D"}
  ]})");
  Engine e;
  // Reset after the Engine is built, so that only messages from the load are counted.
  Log::ResetForTests();
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Bad"));
  EXPECT_NE(GameObject::Find("A"), nullptr);
  // A node whose template is missing yields no object at all, while C, with a bad layer and bad
  // children, is still created without them.
  EXPECT_EQ(GameObject::Find("B"), nullptr);
  EXPECT_NE(GameObject::Find("C"), nullptr);
  EXPECT_NE(GameObject::Find("D"), nullptr);
  auto* s = GameObject::Find("A")->GetComponent<Spawner>();
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->rate, 1);  // bad value keeps the default
  // unknown type, bad value, unknown field, dangling ref, bad layer, bad children, bad node
  EXPECT_GE(Log::Count(LogLevel::Error), 7);
  // A template that is not there is one warning: a part of the game still to come, not a broken file.
  EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
}

TEST_F(LoaderTest, MalformedSceneFileKeepsTheCurrentScene) {
  Write("scenes/Broken.json", "{ not json");
  Engine e;
  GameObject::Create("survivor");
  // The load has to fail before the current scene is torn down, otherwise the survivor would be
  // gone.
  EXPECT_FALSE(SceneManager::LoadSceneImmediate("Broken"));
  EXPECT_NE(GameObject::Find("survivor"), nullptr);
}

TEST_F(LoaderTest, SaveWritesATreeThatLoadsBackTheSame) {
  Engine e;
  auto* root = GameObject::Create("Root");
  auto* child = GameObject::Create("Child", root->transform());
  child->transform()->set_localPosition({1, 2, 3});
  auto* s = root->AddComponent<Spawner>();
  s->rate = 4;
  // Points inside the saved tree, so the link must be written as text and found again on loading.
  s->root = child->transform();
  OrderedJson saved = SceneLoader::Save({root}, true);
  Write("prefabs/Saved.json", saved.dump());
  GameObject* loaded = Resources::LoadPrefab("prefabs/Saved");
  ASSERT_NE(loaded, nullptr);
  auto* ls = loaded->GetComponent<Spawner>();
  ASSERT_NE(ls, nullptr);
  EXPECT_FLOAT_EQ(ls->rate, 4);
  ASSERT_TRUE(ls->root);
  EXPECT_EQ(ls->root->gameObject()->name(), "Child");
  EXPECT_NEAR(ls->root->localPosition().y, 2, 1e-5);
}

TEST_F(LoaderTest, ResourcePathsThatLeaveTheAssetsFolderAreRefused) {
  // The third path starts inside the folder but climbs out: "a/.." is back at the root and the
  // next ".." is above it.
  for (const char* bad : {"../etc/passwd", "/etc/passwd", "a/../../b", ""})
    EXPECT_FALSE(Resources::IsSafePath(bad)) << bad;
  EXPECT_TRUE(Resources::IsSafePath("audio/se/btn_click"));
  Log::ResetForTests();
  EXPECT_FALSE(Resources::LoadText("../secret").has_value());
  EXPECT_FALSE(Resources::LoadText("nothing/here").has_value());
  EXPECT_FALSE(Resources::LoadText("nothing/here").has_value());
  EXPECT_EQ(Log::Count(LogLevel::Warning), 1);  // missing content is reported once
  EXPECT_EQ(Log::Count(LogLevel::Error), 1);    // the refused path
}

TEST_F(LoaderTest, NodesWithANameOrTypeThatIsNoStringAreSkippedAndNamed) {
  Write("scenes/Typed.json", R"({"objects":[
    {"name":5},
    {"name":"E","components":[{"type":7},{"rate":2},{"type":"Spawner","rate":3}]},
    {"name":"F","children":[{"name":["x"]},{"name":"G"}]}
  ]})");
  Engine e;
  Log::ResetForTests();
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Typed"));
  // Only E and F remain. The four errors expected below are the name 5, the type 7, the component
  // without a type and the name ["x"].
  EXPECT_EQ(e.Roots(e.activeSceneHandle()).size(), 2u);
  auto* s = GameObject::Find("E")->GetComponent<Spawner>();
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->rate, 3);
  Transform* f = GameObject::Find("F")->transform();
  ASSERT_EQ(f->children().size(), 1u);
  EXPECT_EQ(f->children()[0]->gameObject()->name(), "G");
  EXPECT_EQ(Log::Count(LogLevel::Error), 4);
  // One single log line must hold the file, the parent F and the offending value; pieces spread
  // over several lines do not count.
  bool namesFileAndNode = false;
  for (const LogLine& l : Log::Lines())
    namesFileAndNode |= l.text.find("Typed") != std::string::npos && l.text.find("F") != std::string::npos &&
                        l.text.find("[\"x\"]") != std::string::npos;
  EXPECT_TRUE(namesFileAndNode);
}

TEST_F(LoaderTest, ChildrenNestedTooDeepAreCutWithOneError) {
  // Wraps a leaf in the given number of nodes, so chain(1) is one "n" holding "leaf". It uses
  // loops, so building the text needs no deep recursion itself.
  auto chain = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name":"n","children":[)";
    text += R"({"name":"leaf"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return R"({"objects":[)" + text + "]}";
  };
  // Counts links and not nodes: a lone root gives 0, and chain(200) gives 200.
  auto depthBelow = [](Transform* root) {
    int depth = 0;
    for (Transform* t = root; !t->children().empty(); t = t->children()[0]) ++depth;
    return depth;
  };
  Write("scenes/Deep.json", chain(200));
  Write("scenes/TooDeep.json", chain(10000));  // overflowed the stack
  Engine e;
  Log::ResetForTests();
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Deep"));
  EXPECT_EQ(Log::Count(LogLevel::Error), 0);
  EXPECT_EQ(depthBelow(e.Roots(e.activeSceneHandle()).at(0)), 200);
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("TooDeep"));
  // The log was not reset between the two loads, so this is the total for both, and the cut
  // accounts for the one error.
  EXPECT_EQ(Log::Count(LogLevel::Error), 1);
  EXPECT_EQ(depthBelow(e.Roots(e.activeSceneHandle()).at(0)), SceneLoader::kMaxDepth);
}

TEST_F(LoaderTest, ATemplateNestedInATemplateStaysAsleepUntilACopyGoesLive) {
  Write("prefabs/Badge.json", R"({"name":"Badge","components":[{"type":"Waker"}]})");
  // Panel holds Badge by reference, so loading Panel loads a second template inside the first.
  // Home then copies Panel, and the nested Badge with it.
  Write("prefabs/Panel.json", R"({"name":"Panel","children":[{"name":"Badge","prefab":"prefabs/Badge"}]})");
  Write("scenes/Home.json", R"({"objects":[{"name":"Home","prefab":"prefabs/Panel"}]})");
  Engine e;
  Waker::awake.clear();
  ASSERT_NE(Resources::LoadPrefab("prefabs/Panel"), nullptr);
  EXPECT_TRUE(Waker::awake.empty()) << "loading templates wakes nothing";
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Home"));
  EXPECT_EQ(Waker::awake, std::vector<std::string>{"live"}) << "only the scene's copy wakes, once";
}

TEST_F(LoaderTest, TemplatesThatContainThemselvesAreRefused) {
  Write("prefabs/Loop.json", R"({"name":"Loop","children":[{"name":"Body"},{"prefab":"prefabs/Loop"}]})");
  Write("prefabs/Ping.json", R"({"name":"Ping","children":[{"prefab":"prefabs/Pong"}]})");
  Write("prefabs/Pong.json", R"({"name":"Pong","children":[{"prefab":"prefabs/Ping"}]})");
  Engine e;
  Log::ResetForTests();
  GameObject* loop = Resources::LoadPrefab("prefabs/Loop");  // overflowed the stack
  ASSERT_NE(loop, nullptr);
  // Body stays and only the child that refers back to Loop is dropped.
  EXPECT_EQ(loop->transform()->childCount(), 1);
  EXPECT_NE(Resources::LoadPrefab("prefabs/Ping"), nullptr);
  // One error is for Loop. The other is for the cycle Ping, Pong, Ping, which is broken at the
  // second Ping, so the outer Ping still loads.
  EXPECT_EQ(Log::Count(LogLevel::Error), 2);
}

TEST_F(LoaderTest, TextThatIsNotUtf8IsRepairedWithOneError) {
  // Each invalid byte becomes its own U+FFFD: the two bytes of the cut sequence give two marks,
  // the three of the surrogate give three.
  const std::pair<std::string, std::string> cases[] = {
      {"plain, 快乐小队", "plain, 快乐小队"},       {"bad\xFFname", "bad\uFFFDname"},
      {"cut\xE5\xBF", "cut\uFFFD\uFFFD"},            // a sequence cut short at the end
      {"over\xC0\xAFlong", "over\uFFFD\uFFFDlong"},  // an overlong slash
      {"sur\xED\xA0\x80", "sur\uFFFD\uFFFD\uFFFD"},  // a UTF-16 surrogate
  };
  for (const auto& [bytes, expected] : cases) {
    // The same path is rewritten for each case, so LoadText must read the disk again each time.
    Write("config/Names.txt", bytes);
    Log::ResetForTests();
    auto text = Resources::LoadText("config/Names");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, expected) << bytes;
    // One error per file, however many bytes were replaced.
    EXPECT_EQ(Log::Count(LogLevel::Error), bytes == expected ? 0 : 1) << bytes;
    // A strict JSON writer throws on invalid UTF-8, so repaired text must get through it.
    EXPECT_NO_THROW((void)Json(*text).dump());
  }
}

}  // namespace
