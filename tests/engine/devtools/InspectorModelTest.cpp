/*
 * Checks how a component's fields are turned into ordered JSON, classified by kind, and written
 * back from edited JSON. The fixture builds a small tree, Root with a Child, and puts on Root a
 * component whose target field points at Child. Reading supplies both the JSON text and the set of
 * field names that are references, and that set is then needed to classify the fields. The write
 * tests compare the component before and after, so a refused edit must leave no trace. The last
 * test covers the object paths and the name search over the same tree.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/devtools/windows/InspectorModel.h"

using namespace engine;

namespace {

// Holds fields of different types with distinct non-default values, so that a swapped, skipped or
// zeroed field shows up in the JSON dump.
struct Tuning : Behaviour {
  float speed = 2.5f;
  Vector3 offset{1, 2, 3};
  int count = 4;
  bool loud = false;
  std::string label = "crowd";
  Color tint{1, 0, 0, 1};
  Ref<GameObject> target;
  std::vector<float> steps{0.5f, 1.5f};
  // The strings become the JSON keys and the order of these calls becomes the key order, so
  // renaming or moving one changes the exact text expected by the read test.
  template <class V>
  void Visit(V& v) {
    v("speed", speed);
    v("offset", offset);
    v("count", count);
    v("loud", loud);
    v("label", label);
    v("tint", tint);
    v("target", target);
    v("steps", steps);
  }
};
ENGINE_TEST_COMPONENT(Tuning);

class InspectorModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = GameObject::Create("Root");
    // Child is created under Root's transform, so Root has to exist first. This parent link is
    // what makes the path "#Root/Child".
    child = GameObject::Create("Child", root->transform());
    tuning = root->AddComponent<Tuning>();
    tuning->target = child;
  }
  // As a member, the engine is constructed before SetUp runs, so it already exists when the
  // objects are created. The raw pointers below are never deleted by the fixture.
  Engine engine;
  GameObject* root = nullptr;
  GameObject* child = nullptr;
  Tuning* tuning = nullptr;
};

}  // namespace

TEST_F(InspectorModelTest, ReadsEveryFieldInOrderWithReferencesAsPaths) {
  std::set<std::string> refs;
  OrderedJson fields = InspectorModel::ReadFields(*tuning, &refs);
  EXPECT_EQ(fields.dump(),
            R"({"speed":2.5,"offset":[1.0,2.0,3.0],"count":4,"loud":false,"label":"crowd","tint":[1.0,0.0,0.0,1.0],)"
            R"("target":"#Root/Child","steps":[0.5,1.5]})");
  // In the JSON a reference is just a string, like label, so the set is what tells the two apart.
  EXPECT_EQ(refs, (std::set<std::string>{"target"}));

  const std::vector<std::pair<std::string, FieldKind>> kinds = {
      {"speed", FieldKind::Float},      {"offset", FieldKind::Vector}, {"count", FieldKind::Int},
      {"loud", FieldKind::Bool},        {"label", FieldKind::String},  {"tint", FieldKind::Colour},
      {"target", FieldKind::Reference}, {"steps", FieldKind::Vector},
  };
  // Passes the membership test from refs as the last argument; without it "target" would look like
  // plain text.
  for (const auto& [name, kind] : kinds)
    EXPECT_EQ(InspectorModel::KindOf(name, fields[name], refs.count(name) > 0), kind) << name;
  // The kind follows the shape of the value: steps, a list with two numbers, counts as a vector,
  // while this list of five numbers can only be shown.
  EXPECT_EQ(InspectorModel::KindOf("path", OrderedJson::array({1, 2, 3, 4, 5}), false), FieldKind::ReadOnly);
  // A null value is enough to mean a reference, even when the name is not in the set.
  EXPECT_EQ(InspectorModel::KindOf("target", nullptr, false), FieldKind::Reference) << "an empty reference";
}

TEST_F(InspectorModelTest, EditedFieldsGoBackIntoTheComponent) {
  OrderedJson fields = InspectorModel::ReadFields(*tuning);
  fields["speed"] = 4.25f;
  fields["offset"] = {-1.0f, 0.5f, 8.0f};
  // The tint is read as an array of four numbers but may be written as a hex string; "#00FF00" has
  // no alpha digits, so alpha becomes 1.
  Json edits = {{"speed", fields["speed"]}, {"offset", fields["offset"]}, {"tint", "#00FF00"}};
  ASSERT_TRUE(InspectorModel::WriteFields(*tuning, edits));
  EXPECT_FLOAT_EQ(tuning->speed, 4.25f);
  EXPECT_EQ(tuning->offset, Vector3(-1.0f, 0.5f, 8.0f));
  EXPECT_EQ(tuning->tint, Color(0, 1, 0, 1));
  EXPECT_EQ(tuning->count, 4) << "fields not edited keep their values";
  EXPECT_EQ(tuning->target.get(), child) << "a reference survives an edit of other fields";
  EXPECT_EQ(InspectorModel::ReadFields(*tuning)["speed"], 4.25f);
}

TEST_F(InspectorModelTest, TransformEditsMoveTheWorldPose) {
  root->transform()->set_position(Vector3(10, 0, 0));
  child->transform()->position();  // caches the child's world matrix
  // The edit sets the local position: 10 + 1 gives world x = 11. Because the matrix was cached
  // just before, a write that did not refresh it would still report (10, 0, 0) plus the old
  // offset.
  ASSERT_TRUE(InspectorModel::WriteFields(*child->transform(), Json{{"position", {1, 2, 3}}}));
  EXPECT_EQ(child->transform()->position(), Vector3(11, 2, 3));
}

TEST_F(InspectorModelTest, BadEditsAreRefusedWithALogLineAndChangeNothing) {
  const std::string before = InspectorModel::ReadFields(*tuning).dump();
  // Several cases start with a usable part, such as 9 in the list or 9.0 for speed, to prove that
  // nothing is stored before the whole edit is accepted.
  const std::vector<std::pair<const char*, Json>> cases = {
      {"text for a float", {{"speed", "fast"}}},
      {"a vector with a word in it", {{"offset", {1, "x", 3}}}},
      {"a list that fails half way", {{"steps", {9, "x"}}}},
      {"a fraction for an int", {{"count", 1.5}}},
      {"a number for a bool", {{"loud", 1}}},
      {"a field it does not have", {{"speeed", 1}}},
      {"a reference", {{"target", "#Root"}}},
      {"one good and one bad field", {{"speed", 9.0}, {"offset", "no"}}},
      {"not an object", Json::array({1, 2})},
  };
  for (const auto& [what, edits] : cases) {
    // The error count is a running total, so it is sampled before each case and only the increase
    // is tested.
    const int errors = Log::Count(LogLevel::Error);
    EXPECT_FALSE(InspectorModel::WriteFields(*tuning, edits)) << what;
    EXPECT_GT(Log::Count(LogLevel::Error), errors) << what;
    EXPECT_EQ(InspectorModel::ReadFields(*tuning).dump(), before) << what;
  }
  EXPECT_EQ(tuning->target.get(), child);
}

TEST_F(InspectorModelTest, PathsAndNameSearchFollowTheHierarchy) {
  auto* leaf = GameObject::Create("ShootPoint", child->transform());
  auto* other = GameObject::Create("childish");
  EXPECT_EQ(InspectorModel::PathOf(leaf), "#Root/Child/ShootPoint");
  EXPECT_EQ(InspectorModel::PathOf(tuning), "#Root") << "a component is shown by its object";
  EXPECT_EQ(InspectorModel::PathOf(nullptr), "");
  // The search ignores case and matches part of a name. Child comes before childish because the
  // first root's descendants are listed before the second root.
  EXPECT_EQ(InspectorModel::FindByName({root, other}, "CHILD"), (std::vector<GameObject*>{child, other}));
  EXPECT_EQ(InspectorModel::FindByName({root, other}, "point"), (std::vector<GameObject*>{leaf}));
}
