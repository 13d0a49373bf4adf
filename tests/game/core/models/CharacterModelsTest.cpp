/*
 * Checks the generated characters and axes: mesh size, team colouring, baked animation frames,
 * cheaper distance levels and the fallbacks for bad skin data. A skin definition goes through the
 * mesh builder, the animation code turns that mesh into rows of frames, and the library keeps the
 * results and pairs them with tinted materials. The character fixture loads the game's own skin
 * table, so an edit to that data can fail these tests. The arrays for bone, gun and team run
 * parallel to the mesh vertices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Core.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VatRenderer.h"
#include "game/core/models/AxeModelBuilder.h"
#include "game/core/models/CharacterAnimations.h"
#include "game/core/models/CharacterModelBuilder.h"
#include "game/core/models/CharacterModelLibrary.h"

using namespace engine;

namespace {

// The resource root is global state and has to be set before the table is loaded from it.
SkinTable CommittedSkins() {
  Resources::SetRoot(TAGALONG_SOURCE_DIR "/assets");
  return SkinTable::Load();
}

// `t` is the position of the triangle's first index, not the triangle's number, so callers step it
// by 3. The cross product of two edges has the length of the parallelogram, hence the half.
float TriangleArea(const Mesh& m, size_t t) {
  const Vector3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]], c = m.vertices[m.triangles[t + 2]];
  return Vector3::Cross(b - a, c - a).magnitude() * 0.5f;
}

// Straight-line distance in RGB. Alpha is left out because the character meshes use it as the team
// mask, not as part of the colour.
float ColourDistance(const Color& a, const Color& b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

class CharacterModelsTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so the engine exists before the skins load
  // and is destroyed after them.
  Engine engine;
  SkinTable skins = CommittedSkins();
};

TEST_F(CharacterModelsTest, EverySkinBuildsARiggedLowPolyMeshWithTheChildrenTheGameFinds) {
  // Stops here on a short table, since the loop below would pass without checking anything if
  // there were no skins.
  ASSERT_GE(skins.count(), 21);
  CharacterModelLibrary library(skins);
  for (int id = 0; id < skins.count(); ++id) {
    SCOPED_TRACE("skin " + std::to_string(id));
    const CharacterModel& m = library.Get(id);
    const Mesh& mesh = *m.geometry.mesh;
    EXPECT_GE(m.geometry.triangleCount(), 150);
    EXPECT_LE(m.geometry.triangleCount(), 400);
    ASSERT_EQ(m.geometry.bones.size(), mesh.vertices.size());
    for (uint8_t b : m.geometry.bones) ASSERT_LT(b, kBoneCount);
    ASSERT_NE(m.animation, nullptr);
    EXPECT_EQ(m.animation->vertexCount, mesh.vertexCount());
    ASSERT_NE(m.material, nullptr);

    // The object must share the library's baked animation rather than carry its own. Slashes in
    // the paths step down the hierarchy, so "Gun/ShootPoint" is a child of Gun.
    GameObject* go = library.CreateCharacter(id, skins.Get(id).teamColor);
    auto* r = go->GetComponent<VatRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->animation, m.animation);
    for (const char* path : {"ThrowRoot", "ThrowPoint", "GunRoot", "Gun", "Gun/ShootPoint"})
      EXPECT_NE(go->transform()->Find(path), nullptr) << path;
  }
}

TEST_F(CharacterModelsTest, TeamMaskCoversMostOfTheBodyAndOwnColoursStayThemselves) {
  for (int id = 0; id < skins.count(); ++id) {
    SCOPED_TRACE("skin " + std::to_string(id));
    const SkinDefinition& skin = skins.Get(id);
    const CharacterMesh cm = CharacterModelBuilder::Build(skin);
    const Mesh& mesh = *cm.mesh;
    float team = 0, total = 0;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
      // The first corner decides for the whole triangle whether it belongs to the gun or to the
      // team cloth.
      const uint32_t v = mesh.triangles[t];
      if (cm.gun[v]) continue;
      const float a = TriangleArea(mesh, t);
      total += a;
      if (cm.teamFace[v]) team += a;
    }
    // The share is weighted by area, so many tiny team triangles can't make up for a mostly
    // untinted body. If the whole mesh were skipped as gun, 0/0 would give NaN and the check would
    // fail.
    EXPECT_GT(team / total, 0.25f) << "team share " << team / total;
    // The shader tints by vertex alpha: exactly the team faces, nothing else.
    for (size_t v = 0; v < mesh.vertices.size(); ++v)
      ASSERT_EQ(mesh.colors[v].a, cm.teamFace[v] ? 1.0f : 0.0f) << "vertex " << v;
    // The head box is the first skin-toned part: it stores the tone itself, for any team.
    const Color tone = skin.Color("skin").color;
    bool found = false;
    for (size_t v = 0; v < mesh.vertices.size() && !found; ++v)
      if (cm.bones[v] == static_cast<uint8_t>(Bone::Head) && !cm.teamFace[v]) {
        EXPECT_LT(ColourDistance(mesh.colors[v], tone), 0.01f) << mesh.colors[v];
        found = true;
      }
    EXPECT_TRUE(found);
  }
}

TEST_F(CharacterModelsTest, EveryColourOfASkinDrawsTheSameMeshAndFramesWithItsOwnTint) {
  CharacterModelLibrary library(skins);
  const Color red(0.9f, 0.2f, 0.2f), blue(0.2f, 0.3f, 0.95f);
  // Both references are used after further Get calls, so the library must not move a model it has
  // handed out when it adds another.
  const CharacterModel& a = library.Get(5, red);
  const CharacterModel& b = library.Get(5, blue);
  EXPECT_EQ(a.geometry.mesh, b.geometry.mesh);
  EXPECT_EQ(a.animation, b.animation);
  EXPECT_NE(a.material, b.material);
  EXPECT_EQ(a.material->color(), red);
  EXPECT_EQ(b.material->color(), blue);
  EXPECT_NE(library.Get(6, red).geometry.mesh, a.geometry.mesh);
  // Two skins baked, whatever the number of colours.
  const size_t bytes = library.frameTextureBytes();
  // A third colour of a skin that is already baked must add no frame data: frames belong to the
  // skin, and a colour adds just a material.
  library.Get(5, Color(0.1f, 0.8f, 0.3f));
  EXPECT_EQ(library.frameTextureBytes(), bytes);
}

TEST_F(CharacterModelsTest, SkinsArePairwiseDistinguishableByColourAndShape) {
  struct Signature {
    int triangles;
    int height, width, depth;  // centimetres
  };
  std::vector<Signature> sig;
  for (int id = 0; id < skins.count(); ++id) {
    const CharacterMesh cm = CharacterModelBuilder::Build(skins.Get(id));
    const Vector3 size = cm.mesh->bounds().size();
    // Sizes are rounded to whole centimetres so that tiny differences don't count as a different
    // shape: 1.234 m becomes 123.
    sig.push_back({cm.triangleCount(), static_cast<int>(std::lround(size.y * 100)),
                   static_cast<int>(std::lround(size.x * 100)), static_cast<int>(std::lround(size.z * 100))});
  }
  for (int a = 0; a < skins.count(); ++a)
    for (int b = a + 1; b < skins.count(); ++b) {
      SCOPED_TRACE("skins " + std::to_string(a) + " and " + std::to_string(b));
      EXPECT_GT(ColourDistance(skins.Get(a).teamColor, skins.Get(b).teamColor), 0.2f);
      const Signature &x = sig[a], &y = sig[b];
      // One differing measure is enough here. The outfit check below is separate, so two skins of
      // different height still fail if hat, hair and top all match.
      EXPECT_TRUE(x.triangles != y.triangles || x.height != y.height || x.width != y.width || x.depth != y.depth);
      const SkinDefinition &p = skins.Get(a), &q = skins.Get(b);
      EXPECT_FALSE(p.hat == q.hat && p.hair == q.hair && p.top == q.top) << "same hat, hair and clothes";
    }
  // The pedestrian is muted so a recruited person visibly changes.
  float h, s, v;
  Color::RGBToHSV(skins.Get(0).teamColor, h, s, v);
  EXPECT_LT(s, 0.15f);
  EXPECT_EQ(skins.Get(17).hat, "police");
  Color::RGBToHSV(skins.Get(17).teamColor, h, s, v);
  // Hue comes back as 0 to 1 and is scaled to degrees, so 205 to 245 passes.
  EXPECT_NEAR(h * 360.0f, 225.0f, 20.0f) << "police blue";
}

TEST(CharacterFrameTableTest, KnownClipsHaveTheirRangesAndAnUnknownNamePlaysIdleAndLogsOnce) {
  CharacterFrameTable table;
  // Clips are laid end to end and the end frame is inclusive: 36 idle frames take 0 to 35, 24 walk
  // frames take 36 to 59, and 15 shoot frames take 60 to 74, 75 in all.
  table.Add("idle", 36, true);
  table.Add("walk", 24, true);
  table.Add("shoot", 15, false);
  struct Case {
    const char* name;
    int start, end;
    bool loop;
  } cases[] = {{"idle", 0, 35, true}, {"walk", 36, 59, true}, {"shoot", 60, 74, false}};
  for (const Case& c : cases) {
    const CharacterClip& clip = table.Find(c.name);
    EXPECT_EQ(clip.name, c.name);
    EXPECT_EQ(clip.startFrame, c.start) << c.name;
    EXPECT_EQ(clip.endFrame, c.end) << c.name;
    EXPECT_EQ(clip.loop, c.loop) << c.name;
  }
  EXPECT_EQ(table.frameCount(), 75);
  // The log count is shared by the whole process, so the test compares against the value before
  // the lookups. Two lookups of the same unknown name may add one warning.
  const int before = Log::Count(LogLevel::Warning);
  EXPECT_EQ(table.Find("moonwalk-unknown").name, "idle");
  EXPECT_EQ(table.Find("moonwalk-unknown").startFrame, 0);
  EXPECT_EQ(Log::Count(LogLevel::Warning), before + 1);
}

TEST_F(CharacterModelsTest, BakeHoldsEveryClipAt30FramesASecond) {
  const CharacterMesh cm = CharacterModelBuilder::Build(skins.Get(9));
  CharacterFrameTable table;
  auto baked = CharacterAnimations::Bake(cm, table);
  ASSERT_NE(baked, nullptr);
  struct Case {
    const char* name;
    float seconds;
    bool loop;
  } cases[] = {{"idle", 1.2f, true},
               {"walk", 0.8f, true},
               {"run", 16 / 30.0f, true},
               {"shoot", 0.5f, false},
               {"throw", 0.5f, false}};
  // Running start of the next clip, which makes the order of the cases matter: they must follow
  // the baked order. The lengths are 36, 24, 16, 15 and 15 frames, so the total is 106.
  int total = 0;
  for (const Case& c : cases) {
    // Has is asked first because Find answers an unknown name with idle, which would hide a
    // missing clip behind a confusing range error.
    ASSERT_TRUE(table.Has(c.name)) << c.name;
    const CharacterClip& clip = table.Find(c.name);
    EXPECT_EQ(clip.startFrame, total) << c.name;
    EXPECT_EQ(clip.frameCount(), static_cast<int>(std::lround(c.seconds * 30))) << c.name;
    EXPECT_EQ(clip.loop, c.loop) << c.name;
    total += clip.frameCount();
  }
  EXPECT_EQ(baked->frameCount, total);
  // The texture has one row per frame and one column per vertex, so a clip's start frame is also
  // its first row.
  EXPECT_EQ(baked->texture->height(), total);
  EXPECT_EQ(baked->texture->width(), cm.mesh->vertexCount());
}

TEST_F(CharacterModelsTest, LoopsCloseSmoothlyAndMoveEveryFrame) {
  const CharacterMesh cm = CharacterModelBuilder::Build(skins.Get(1));
  CharacterFrameTable table;
  const auto frames = CharacterAnimations::Frames(cm, table);
  // The furthest that any single vertex travels between two frames. A maximum is used because an
  // average would hide one limb that jumps while the rest stands still.
  auto largestStep = [&](int a, int b) {
    float d = 0;
    for (size_t v = 0; v < frames[a].size(); ++v) d = std::max(d, Vector3::Distance(frames[a][v], frames[b][v]));
    return d;
  };
  for (const char* name : {"idle", "walk", "run"}) {
    const CharacterClip& clip = table.Find(name);
    float biggest = 0;
    // Stops one short of the inclusive end, so that f + 1 stays inside the clip. The wrap back to
    // the start is measured separately against the biggest step found here.
    for (int f = clip.startFrame; f < clip.endFrame; ++f) {
      const float step = largestStep(f, f + 1);
      EXPECT_GT(step, 0.0005f) << name << " frame " << f << " does not move";
      biggest = std::max(biggest, step);
    }
    // From the last frame back to the first is one ordinary step, not a jump.
    EXPECT_LT(largestStep(clip.endFrame, clip.startFrame), biggest * 1.5f) << name;
  }
}

TEST(CharacterRigTest, AimAndReleasePointsAreInFrontOfTheCharacterAtShoulderHeight) {
  // The same hand point goes into each PointAt call below, so the results differ through the clip
  // and the time alone.
  const Vector3 hand(CharacterRig::kShoulderX, 0.565f, 0.0f);
  const Vector3 aim = CharacterAnimations::PointAt("shoot", CharacterAnimations::kShootAimTime, Bone::HandR, hand);
  EXPECT_GT(aim.z, 0.3f) << "aimed hand reaches forward " << aim;
  EXPECT_NEAR(aim.y, CharacterRig::kShoulderHeight, 0.15f) << aim;
  EXPECT_GT(aim.x, 0.0f) << "the right hand is on +x";
  const Vector3 windUp = CharacterAnimations::PointAt("throw", 0.0f, Bone::HandR, hand);
  EXPECT_LT(windUp.z, 0.0f) << "wind-up takes the axe behind " << windUp;
  const Vector3 release =
      CharacterAnimations::PointAt("throw", CharacterAnimations::kThrowReleaseTime, Bone::HandR, hand);
  EXPECT_GT(release.z, 0.2f) << release;
  EXPECT_GT(release.y, CharacterRig::kShoulderHeight) << "released overhead " << release;
  // Walking swings the legs the opposite way round at half the loop.
  const auto* walk = CharacterAnimations::Get("walk");
  ASSERT_NE(walk, nullptr);
  // The walk loop lasts 0.8 s, so 0.4 is half of it: the right leg must then stand where the left
  // one stood at 0.
  const CharacterPose a = CharacterAnimations::Sample(*walk, 0.0f), b = CharacterAnimations::Sample(*walk, 0.4f);
  EXPECT_NEAR(a[Bone::UpperLegL].x, b[Bone::UpperLegR].x, 0.01f);
  EXPECT_LT(a[Bone::UpperLegL].x, 0.0f) << "left leg forward at the first contact";
}

TEST_F(CharacterModelsTest, TheGunShowsOnlyWhileShooting) {
  const CharacterMesh cm = CharacterModelBuilder::Build(skins.Get(3));
  CharacterFrameTable table;
  const auto frames = CharacterAnimations::Frames(cm, table);
  // Adds up cross products without halving them, so this is twice the real area. That is enough to
  // tell a visible gun from one folded to nothing, whose triangles have almost no area.
  auto gunArea = [&](int frame) {
    float area = 0;
    const auto& p = frames[frame];
    const auto& tri = cm.mesh->triangles;
    for (size_t t = 0; t + 2 < tri.size(); t += 3)
      if (cm.gun[tri[t]]) area += Vector3::Cross(p[tri[t + 1]] - p[tri[t]], p[tri[t + 2]] - p[tri[t]]).magnitude();
    return area;
  };
  for (const auto& clip : table.clips()) {
    // The middle frame keeps clear of both ends of the clip, where the gun may still be changing
    // size.
    const int mid = (clip.startFrame + clip.endFrame) / 2;
    if (clip.name == "shoot")
      EXPECT_GT(gunArea(mid), 0.01f);
    else
      EXPECT_LT(gunArea(mid), 1e-6f) << clip.name;
  }
}

TEST(SkinTableTest, BadEntriesFallBackToThePedestrianAndEveryIdStillBuilds) {
  Engine e;
  const int errors = Log::Count(LogLevel::Error);
  const Json json = Json::parse(R"({"skins": [
      {"id": 0, "teamColor": "#A0A0A0"},
      {"id": 2, "teamColor": "#FF0000", "hat": "cap", "colors": {"hat": "not a colour"}},
      {"id": 3, "teamColor": "#00FF00", "hat": "sombrero-unknown", "colors": {"legs": "team*0.5"}}]})");
  const SkinTable t = SkinTable::FromJson(json, "test skins");
  // Three entries give four skins, because the count follows the highest id and the gap at 1 is
  // filled.
  ASSERT_EQ(t.count(), 4);
  EXPECT_EQ(Log::Count(LogLevel::Error), errors + 2);  // skin 2 unreadable, skin 1 missing
  // One unreadable colour discards the entire entry, so the valid "cap" is lost with it.
  EXPECT_EQ(t.Get(2).hat, "none");
  // A filled gap keeps its own id, while an id past the end returns skin 0 itself.
  EXPECT_EQ(t.Get(1).id, 1);
  EXPECT_EQ(t.Get(99).id, 0);
  // A team colour stores its multiplier as grey with the team flag set, so the real team colour
  // can be applied later: "team*0.5" becomes 0.5 in each channel.
  EXPECT_EQ(t.Get(3).Color("legs").color, Color(0.5f, 0.5f, 0.5f));
  EXPECT_TRUE(t.Get(3).Color("legs").team);
  // Counted after the table is parsed, so the expected warning has to come from building the mesh
  // with the unknown hat.
  const int warnings = Log::Count(LogLevel::Warning);
  for (int id = 0; id < t.count(); ++id) EXPECT_GT(CharacterModelBuilder::Build(t.Get(id)).triangleCount(), 100);
  EXPECT_EQ(Log::Count(LogLevel::Warning), warnings + 1) << "the unknown hat is reported once";
  EXPECT_FALSE(SkinColor::Parse("team*").has_value());
  EXPECT_FALSE(SkinColor::Parse("teams").has_value());
}

TEST(AxeModelBuilderTest, OneSharedLowPolyAxePerTeamColour) {
  AxeModelBuilder axes;
  auto red = axes.Get(Color(0.94f, 0.27f, 0.29f));
  // Equal colours must return the same mesh pointer, not an equal copy.
  EXPECT_EQ(axes.Get(Color(0.94f, 0.27f, 0.29f)), red);
  auto blue = axes.Get(Color(0.24f, 0.42f, 1.0f));
  EXPECT_NE(blue, red);
  EXPECT_LE(red->indexCount() / 3, 120);
  EXPECT_GT(red->bounds().size().y, 0.6f);
  int teamTinted = 0;
  // The axe stores the team colour in its vertices, unlike the characters, which is why another
  // colour needs another mesh. Each comparison adds 0 or 1.
  for (const Color& c : red->colors) teamTinted += ColourDistance(c, Color(0.94f, 0.27f, 0.29f)) < 0.01f;
  EXPECT_GT(teamTinted, 0);
}

}  // namespace

TEST_F(CharacterModelsTest, TheFarAndTinyLevelsKeepEachSkinsOutlineAndTeamClothInAFractionOfTheVertices) {
  CharacterModelLibrary library(skins);
  EXPECT_FALSE(library.Get(0).farMaterial);  // built only when asked for: headless never draws it
  EXPECT_FALSE(library.Get(0).tinyMaterial);
  // Skin 0 was already built without the cheaper levels, so the next Get has to add them to an
  // existing model.
  library.set_farLevel(true);
  // The box around the visible figure in the bind pose (the folded gun aside).
  auto outline = [](const CharacterMesh& m) {
    // Starts inside out, so the first visible vertex replaces both corners.
    Vector3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    for (size_t v = 0; v < m.mesh->vertices.size(); ++v)
      if (!m.gun[v]) lo = Vector3::Min(lo, m.mesh->vertices[v]), hi = Vector3::Max(hi, m.mesh->vertices[v]);
    return std::pair{lo, hi};
  };
  // Team cloth is most of what a crowd shows from afar.
  const auto teamShare = [](const CharacterMesh& c) {
    // Adds up the 0 or 1 flags, so this share counts vertices, not area as in the body coverage
    // test.
    int team = 0;
    for (uint8_t t : c.teamFace) team += t;
    return static_cast<float>(team) / static_cast<float>(c.teamFace.size());
  };
  for (int id = 0; id < skins.count(); ++id) {
    SCOPED_TRACE("skin " + std::to_string(id));
    const CharacterModel& m = library.Get(id);
    ASSERT_TRUE(m.farGeometry.mesh && m.farAnimation && m.farMaterial);
    ASSERT_TRUE(m.tinyGeometry.mesh && m.tinyAnimation && m.tinyMaterial);
    const int full = m.geometry.mesh->vertexCount(), far = m.farGeometry.mesh->vertexCount();
    std::printf("skin %d: %d -> %d -> %d vertices, %d -> %d -> %d triangles\n", id, full, far,
                m.tinyGeometry.mesh->vertexCount(), m.geometry.triangleCount(), m.farGeometry.triangleCount(),
                m.tinyGeometry.triangleCount());
    // The far level must have under a quarter of the vertices: a full mesh of 400 allows 99 at
    // most.
    EXPECT_LT(far * 4, full);
    // The tiny level is drawn for most of a late crowd: its triangles are what it saves.
    EXPECT_LT(m.tinyGeometry.triangleCount(), m.farGeometry.triangleCount());
    // The character shader takes a triangle's colour from one corner (flat): all three must agree.
    for (const CharacterMesh* level : {&m.geometry, &m.farGeometry, &m.tinyGeometry}) {
      const engine::Mesh& mesh = *level->mesh;
      // Colours are compared as packed 8-bit channels with alpha included, so the corners must
      // agree on the team mask too, while float differences too small to change a channel are
      // ignored.
      for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3)
        for (size_t k = 1; k < 3; ++k)
          ASSERT_EQ(engine::Color32(mesh.colors[mesh.triangles[t]]).ToRGBA(),
                    engine::Color32(mesh.colors[mesh.triangles[t + k]]).ToRGBA())
              << mesh.name << " triangle " << t / 3;
    }
    const auto [lo, hi] = outline(m.geometry);
    struct Level {
      const char* name;
      const CharacterMesh& geometry;
      const engine::BakedAnimation& animation;
      const engine::Material& material;
      float outlineSlack;  // metres: the tiny level may lose a pompom or a bun
    };
    for (const Level& level : {Level{"far", m.farGeometry, *m.farAnimation, *m.farMaterial, 0.06f},
                               Level{"tiny", m.tinyGeometry, *m.tinyAnimation, *m.tinyMaterial, 0.17f}}) {
      SCOPED_TRACE(level.name);
      const auto [farLo, farHi] = outline(level.geometry);
      for (int axis = 0; axis < 3; ++axis) {
        // Comparing both corners on each axis catches a figure that has shifted as well as one
        // that has shrunk.
        EXPECT_NEAR(farLo[axis], lo[axis], level.outlineSlack) << "axis " << axis;
        EXPECT_NEAR(farHi[axis], hi[axis], level.outlineSlack) << "axis " << axis;
      }
      // A full mesh with half its vertices in team cloth needs at least 0.4 here.
      EXPECT_GE(teamShare(level.geometry), teamShare(m.geometry) * 0.8f);
      // The same clips at the same rows: the renderer's per-instance clip plays on any level.
      EXPECT_EQ(level.animation.frameCount, m.animation->frameCount);
      // Rows match across the levels but columns don't: each level's frames are as wide as its own
      // vertex count.
      EXPECT_EQ(level.animation.vertexCount, level.geometry.mesh->vertexCount());
      EXPECT_EQ(level.material.color(), m.material->color());
    }
  }
}

TEST_F(CharacterModelsTest, AFarLevelAskedForBeforeTheFirstBuildBakesWithEverySkin) {
  CharacterModelLibrary plain(skins), withFar(skins);
  // Set before the first Get, unlike in the test above, so the cheaper levels are baked along with
  // the first build.
  withFar.set_farLevel(true);
  plain.Get(3);
  const CharacterModel& m = withFar.Get(3);
  ASSERT_TRUE(m.farAnimation && m.farMaterial);
  EXPECT_EQ(m.farAnimation->vertexCount, m.farGeometry.mesh->vertexCount());
  EXPECT_EQ(m.farAnimation->frameCount, m.animation->frameCount);
  // The first build baked every skin's far level beside its full one.
  const size_t bakedByFirst = withFar.frameTextureBytes();
  // The library's total was read before this loop, because the Get calls here can bake more and
  // raise it. A level takes 16 bytes per vertex per frame, so 106 frames of 50 vertices make
  // 84,800 bytes.
  size_t farBytes = 0;
  for (int id = 0; id < skins.count(); ++id)
    for (const BakedAnimation* level : {withFar.Get(id).farAnimation.get(), withFar.Get(id).tinyAnimation.get()})
      farBytes += static_cast<size_t>(level->frameCount) * static_cast<size_t>(level->vertexCount) * 16u;
  // The plain library was asked for skin 3 alone, so the difference must be exactly the far and
  // tiny frames of the whole table.
  EXPECT_EQ(bakedByFirst, plain.frameTextureBytes() + farBytes);
}
