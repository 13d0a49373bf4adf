/*
 * Checks the car meshes and the objects built around them. Mesh turns a colour index into a shared
 * mesh, wrapping past the last colour, and Create hangs that same mesh on a child of the named car
 * object, which itself gets no renderer.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Core.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/models/CarModelBuilder.h"
#include "game/world/models/MeshParts.h"

using namespace engine;

TEST(CarModelBuilder, EveryColourIsACarSizedMeshWithinBudget) {
  // Holds mesh addresses, so its final size shows that no two colours share a mesh.
  std::set<const Mesh*> meshes;
  for (int c = 0; c < CarModelBuilder::kColourCount; ++c) {
    auto mesh = CarModelBuilder::Mesh(c);
    meshes.insert(mesh.get());
    EXPECT_LE(MeshParts::Triangles(*mesh), CarModelBuilder::kTriangleBudget);
    const Vector3 size = mesh->bounds().size();
    EXPECT_GT(size.z, 3.0f) << "longer than wide, forward along z";
    EXPECT_LT(size.z, 5.0f);
    // A car 4 long has to be narrower than 2.5.
    EXPECT_GT(size.z, size.x * 1.6f);
    EXPECT_NEAR(mesh->bounds().min().y, 0.0f, 1e-3f) << "wheels on the ground";
    EXPECT_EQ(CarModelBuilder::Mesh(c + CarModelBuilder::kColourCount), mesh) << "colours wrap and share";
  }
  EXPECT_EQ(meshes.size(), static_cast<size_t>(CarModelBuilder::kColourCount));
  EXPECT_NE(CarModelBuilder::Mesh(0)->colors, CarModelBuilder::Mesh(1)->colors);
}

TEST(CarModelBuilder, TheCarsModelIsItsFirstChild) {
  Engine e;
  auto* parent = GameObject::Create("Cars");
  // The colour index 3 passed here is what the mesh check below relies on.
  GameObject* car = CarModelBuilder::Create("Car_3", 3, parent->transform());
  // Things the game hangs on the car later must not push the model from the front.
  GameObject::Create("Wheel", car->transform());
  ASSERT_EQ(car->transform()->parent(), parent->transform());
  ASSERT_GE(car->transform()->childCount(), 1);
  GameObject* model = car->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(model->name(), "Model");
  auto* r = model->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  // Compares pointers, so the car must draw the shared mesh and not an equal copy.
  EXPECT_EQ(r->mesh, CarModelBuilder::Mesh(3));
  EXPECT_EQ(r->shadowCastingMode, ShadowCastingMode::On);
  EXPECT_EQ(car->GetComponent<MeshRenderer>(), nullptr) << "the car object itself stays free to move";
}
