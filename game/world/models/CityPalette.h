#pragma once
// The city's pastel colours, shared by every model builder so the island reads as one set.
#include "engine/math/Color.h"

/// Named colours of the city art and the facade colours buildings and cars pick from.
class CityPalette {
 public:
  static constexpr engine::Color mint{0.62f, 0.89f, 0.78f, 1.0f};
  static constexpr engine::Color peach{1.0f, 0.80f, 0.66f, 1.0f};
  static constexpr engine::Color lilac{0.78f, 0.72f, 0.95f, 1.0f};
  static constexpr engine::Color sky{0.62f, 0.81f, 0.98f, 1.0f};
  static constexpr engine::Color butter{1.0f, 0.91f, 0.60f, 1.0f};
  static constexpr engine::Color coral{1.0f, 0.62f, 0.60f, 1.0f};

  static constexpr engine::Color trim{0.98f, 0.97f, 0.95f, 1.0f};
  static constexpr engine::Color glass{0.34f, 0.45f, 0.62f, 1.0f};
  static constexpr engine::Color glassLight{0.52f, 0.68f, 0.84f, 1.0f};
  static constexpr engine::Color door{0.50f, 0.38f, 0.42f, 1.0f};
  static constexpr engine::Color roofFlat{0.84f, 0.83f, 0.87f, 1.0f};
  static constexpr engine::Color roofTile{0.93f, 0.50f, 0.47f, 1.0f};
  static constexpr engine::Color machine{0.74f, 0.76f, 0.80f, 1.0f};
  static constexpr engine::Color metal{0.55f, 0.58f, 0.64f, 1.0f};

  static constexpr engine::Color road{0.56f, 0.58f, 0.66f, 1.0f};
  static constexpr engine::Color roadMarking{0.99f, 0.98f, 0.94f, 1.0f};
  static constexpr engine::Color sidewalk{0.93f, 0.90f, 0.86f, 1.0f};
  static constexpr engine::Color curb{0.99f, 0.98f, 0.96f, 1.0f};
  static constexpr engine::Color grass{0.72f, 0.89f, 0.64f, 1.0f};
  static constexpr engine::Color grassDark{0.52f, 0.76f, 0.48f, 1.0f};
  static constexpr engine::Color leaves{0.44f, 0.74f, 0.46f, 1.0f};
  static constexpr engine::Color trunk{0.66f, 0.50f, 0.42f, 1.0f};
  static constexpr engine::Color sand{0.98f, 0.91f, 0.74f, 1.0f};
  static constexpr engine::Color quay{0.90f, 0.88f, 0.86f, 1.0f};
  static constexpr engine::Color sea{0.36f, 0.78f, 0.82f, 1.0f};
  static constexpr engine::Color shore{0.58f, 0.90f, 0.88f, 1.0f};

  static constexpr int kFacadeCount = 6;
  /// One of the six facade colours (mint, peach, lilac, sky, butter, coral); any index wraps.
  static engine::Color Facade(int index);
  /// A facade colour pushed toward white or darker by `amount` (-1..1): trims and accents.
  static engine::Color Shade(const engine::Color& c, float amount);
};
