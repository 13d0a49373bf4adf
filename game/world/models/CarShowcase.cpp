/*
 * Creates the row of cars as children when the object wakes.
 */
#include "game/world/models/CarShowcase.h"

#include <string>

#include "engine/core/Core.h"
#include "game/world/models/CarModelBuilder.h"

ENGINE_COMPONENT(CarShowcase);

void CarShowcase::Awake() {
  const int n = CarModelBuilder::kColourCount;
  for (int c = 0; c < n; ++c) {
    engine::GameObject* car = CarModelBuilder::Create("Car_" + std::to_string(c), c, transform());
    // Centres the row: six cars at 5 m spacing stand from x = -12.5 to 12.5.
    car->transform()->set_localPosition(
        engine::Vector3((static_cast<float>(c) - (n - 1) * 0.5f) * spacingMetres, 0, 0));
    car->transform()->set_localEulerAngles(engine::Vector3(0, yawDegrees, 0));
  }
}
