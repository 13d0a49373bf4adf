/*
 * Fills a scene with character models to look at. Start needs a main camera: it finds where that
 * camera's view meets the ground, adds a second camera for a row off to the side, then places the
 * grid and the close-up row through one helper that also records each character in placed_. Team
 * colours are worked out once, before anything is placed, and indexed by skin id, so a skin's
 * character and axe match.
 */
#include "game/core/models/CharacterGallery.h"

#include <memory>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VatRenderer.h"
#include "game/core/models/AxeModelBuilder.h"
#include "game/core/models/CharacterModelLibrary.h"

ENGINE_COMPONENT(CharacterGallery);

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {
const char* const kClips[] = {"idle", "walk", "run", "shoot", "throw"};
const Color kGrass(0.80f, 0.92f, 0.76f);
const Color kPavement(0.95f, 0.94f, 0.90f);

// Where the ray through a viewport point of the camera meets the ground.
Vector3 GroundAt(const engine::Camera& cam, float vx, float vy) {
  const Vector3 from = cam.transform()->position();
  const Vector3 dir = (cam.ViewportToWorldPoint(Vector3(vx, vy, 10.0f)) - from).normalized();
  // Solves from.y + t * dir.y = 0: from a height of 10 with dir.y at -0.5, t is 20. A ray that is
  // level or rising never lands, so it gets a fixed 50 instead of a division by almost zero.
  const float t = dir.y < -1e-4f ? -from.y / dir.y : 50.0f;
  Vector3 p = from + dir * t;
  p.y = 0;
  return p;
}

void AddGroundPiece(const std::string& name, float w, float d, const Color& c, const Vector3& at) {
  auto* go = GameObject::Create(name);
  go->transform()->set_position(at);
  auto* r = go->AddComponent<engine::MeshRenderer>();
  r->mesh = engine::MeshBuilder::Plane(w, d);
  r->sharedMaterial = engine::Material::CreateLit(c);
}
}  // namespace

void CharacterGallery::AddCloseUpCamera(const engine::Camera& main, const Vector3& row) {
  auto* go = GameObject::Create("CloseUpCamera", transform());
  // Backing away along the main camera's own view direction, with its rotation copied below, shows
  // the row at the match's angle, centred on a point 0.8 above the ground.
  const Vector3 back = Quaternion::Euler(main.transform()->eulerAngles()) * Vector3::back;
  go->transform()->set_position(row + Vector3(0, 0.8f, 0) + back * closeUpDistance);
  go->transform()->set_rotation(main.transform()->rotation());
  auto* c = go->AddComponent<engine::Camera>();
  c->fieldOfView = main.fieldOfView;
  c->rect = engine::Rect{0, 0, 1, 0.36f};
  c->depth = main.depth + 1;
  c->backgroundColor = Color(0.86f, 0.93f, 0.98f);
  // With the default distance of 7.5 this is 30, far short of the 120 between the row and the
  // grid, so the grid stays out of the close-up.
  c->farClipPlane = closeUpDistance * 4;
}

std::vector<Color> CharacterGallery::TeamColors(int skinCount) {
  const SkinTable skins = SkinTable::Load();
  std::vector<Color> out;
  // The skin table's colours go in first, so each early return below, and each entry the asset
  // lacks, leaves a usable colour. With 20 skins and 15 listed colours, ids 15 to 19 keep their
  // own.
  for (int i = 0; i < skinCount; ++i) out.push_back(skins.Get(i).teamColor);
  auto data = engine::Resources::Resolve("config/GameTemplateData", {".json"});
  if (!data) return out;
  auto json = engine::Resources::LoadJson("config/GameTemplateData");
  if (!json || !json->is_object() || !json->contains("skinColors")) return out;
  const auto& list = (*json)["skinColors"];
  for (size_t i = 0; i < list.size() && i < out.size(); ++i) {
    // A malformed entry throws on conversion; catching it inside the loop costs that one skin its
    // match colour and lets the later ones load.
    try {
      out[i] = list[i].get<Color>();
    } catch (const std::exception&) {
      engine::Log::Warning("config/GameTemplateData: skinColors[{}] is not a colour; the skin's own is shown", i);
    }
  }
  return out;
}

void CharacterGallery::Start() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) {
    engine::Log::Error("CharacterGallery: the scene has no main camera; nothing to show");
    return;
  }
  auto library = CharacterModelLibrary(SkinTable::Load());
  const int count = library.skins().count();
  const std::vector<Color> colors = TeamColors(count);
  AxeModelBuilder axes;

  // The grid fills the upper part of the match view; the close-up row stands off to the side
  // under its own camera, drawn over the bottom of the screen.
  const Vector3 centre = GroundAt(*cam, 0.5f, 0.68f);
  const Vector3 near = centre + Vector3(120.0f, 0, 0);
  AddCloseUpCamera(*cam, near);
  if (buildGround) {
    // The plaza lies 0.01 above the ground, as two surfaces at the same height would flicker
    // through each other.
    AddGroundPiece("Ground", 300, 300, kGrass, Vector3(centre.x, 0, centre.z));
    AddGroundPiece("Plaza", columns * spacing + 3, (count / columns + 1) * spacing + 3, kPavement,
                   Vector3(centre.x, 0.01f, centre.z));
  }
  // Characters face the camera (toward -z), the way a crowd runs at the player.
  const Quaternion facing = Quaternion::Euler(0, 180, 0);
  // The skin indexes colors directly, so callers must pass an id below count. closeUp is only
  // recorded; the position alone decides which camera sees the character.
  auto place = [&](int skin, const Vector3& at, const char* clip, float offset, bool closeUp) {
    GameObject* go = library.CreateCharacter(skin, colors[skin], transform());
    go->set_name("Skin" + std::to_string(skin));
    go->transform()->set_position(at);
    go->transform()->set_rotation(facing);
    library.Get(skin, colors[skin]).frames.Play(*go->GetComponent<engine::VatRenderer>(), clip, offset);
    placed_.push_back({skin, colors[skin], clip, at, closeUp});
  };
  // Rounds up so that a part-filled last row counts: 20 skins in 7 columns give 26 / 7 = 3 rows.
  // columns must not be zero.
  const int rows = (count + columns - 1) / columns;
  for (int i = 0; i < count; ++i) {
    const int row = i / columns, col = i % columns;
    // Centres the grid on the view point: with 7 columns at 2.4, x runs from -7.2 to 7.2, and the
    // first of 3 rows stands 2.4 farther along z.
    const Vector3 at = centre + Vector3((col - (columns - 1) * 0.5f) * spacing, 0, ((rows - 1) * 0.5f - row) * spacing);
    // The growing offset keeps characters that share a clip out of step: skins 1 and 6 both walk,
    // but start 0.13 and 0.78 seconds in.
    place(i, at, kClips[i % 5], 0.13f * static_cast<float>(i), false);
  }
  for (size_t k = 0; k < closeUpSkins.size(); ++k) {
    // The ids are editable settings, so one past the end of the skin table falls back to skin 0.
    const int skin = closeUpSkins[k] < count ? closeUpSkins[k] : 0;
    const float x = (static_cast<float>(k) - (closeUpSkins.size() - 1) * 0.5f) * 1.35f;
    place(skin, near + Vector3(x, 0, 0), kClips[k % 5], 0.0f, true);
  }
  // A few axes mid-flight between the rows, one per close-up team.
  auto material = AxeModelBuilder::SharedMaterial();
  for (size_t k = 0; k < closeUpSkins.size(); ++k) {
    const int skin = closeUpSkins[k] < count ? closeUpSkins[k] : 0;
    auto* axe = GameObject::Create("Axe", transform());
    const float x = (static_cast<float>(k) - (closeUpSkins.size() - 1) * 0.5f) * 1.35f;
    axe->transform()->set_position(near + Vector3(x + 0.5f, 1.1f, 2.0f));
    // Each axe is pitched 50 degrees further than the last (20, 70, 120 and so on), showing the
    // model at several moments of its spin.
    axe->transform()->set_rotation(Quaternion::Euler(20.0f + 50.0f * static_cast<float>(k), 90, 0));
    auto* r = axe->AddComponent<engine::MeshRenderer>();
    r->mesh = axes.Get(colors[skin]);
    r->sharedMaterial = material;
  }
}
