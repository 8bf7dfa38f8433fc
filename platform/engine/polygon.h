#pragma once

#include <array>
#include <vector>

#include "platform/engine/math.h"

namespace jv {

// Plane polygon helpers shared by the physics shapes and the painter.
float Cross(Vector2 o, Vector2 a, Vector2 b);  // > 0 when o, a, b turn left
float SignedArea(const std::vector<Vector2>& outline);  // > 0 counter-clockwise
bool IsConvex(const std::vector<Vector2>& outline);
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c);  // edges included, either winding

// Splits a simple outline (either winding) into counter-clockwise triangles
// by ear clipping. A self-crossing outline is finished as a fan.
std::vector<std::array<Vector2, 3>> Triangulate(std::vector<Vector2> outline);

}  // namespace jv
