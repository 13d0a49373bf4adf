#pragma once
#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Rebuilds `mesh` as a strip along `points` that turns its face to the viewer at `eye`.
/// `width(t)` and `color(t)` are sampled with t from 0 (first point) to 1 (last); a closed strip
/// joins the last point back to the first. Fewer than two points give an empty mesh.
void BuildRibbon(Mesh& mesh, const std::vector<Vector3>& points, const Vector3& eye,
                 const std::function<float(float)>& width, const std::function<Color(float)>& color,
                 bool closed = false);

}  // namespace engine
