#pragma once

#include <vector>

#include "platform/engine/world.h"
#include "platform/ui/widgets.h"

namespace jv {

// A simple solid for 3D scenes, flat shaded. Sizes are in object space
// (before the transform's scale); round solids stand along local y.
class MeshRenderer : public Component {
public:
    enum class Mesh { Box, Sphere, Capsule, Cylinder };
    Mesh mesh = Mesh::Box;
    Vector3 size{1, 1, 1};  // Box: full extents; others: diameter x, height y
    Vector3 offset;
    Color color{0.8f, 0.8f, 0.8f, 1};
    int seat = -1;  // tints nothing; draws the seat's marker above the solid
};

// A mesh as flat polygons in object space, outward winding seen from outside.
struct MeshFace {
    std::vector<Vector3> points;  // 3 or 4, counter-clockwise from outside
    Vector3 normal;
};
const std::vector<MeshFace>& MeshFaces(MeshRenderer::Mesh mesh, Vector3 size);

}  // namespace jv
