#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/world.h"
#include "platform/ui/widgets.h"

namespace jv {

// 3D scenes. Solids are drawn on the GPU with a depth buffer (whatever is
// nearer hides what is behind, however objects overlap), lit by one
// directional light plus ambient, flat shaded (the low-poly look), and cast
// soft shadow-map shadows on each other.
//
// A side view of a figure on a floor:
//
//     GameObject* cam = world.CreateObject("Main Camera");
//     cam->tag = "MainCamera";
//     auto* c = cam->AddComponent<Camera>();
//     c->orthographic = false;                    // perspective, looks along local +z
//     cam->transform().SetPosition({0, 2.5f, -12});
//
//     auto* floor = world.CreateObject("Floor")->AddComponent<MeshRenderer>();
//     floor->size = {30, 0.2f, 30};               // a Box by default
//     floor->texture = MeshRenderer::Texture::Checker;
//     floor->castShadows = false;                 // nothing lies under it: keep the shadow map for the rest
//
//     MeshBuilder b;                              // a low-poly figure built in code
//     b.Box({0, 1.1f, 0}, {0.6f, 0.8f, 0.3f}, Color::Hex(0x37474F));  // torso
//     b.Sphere({0, 1.75f, 0}, 0.24f, Color::Hex(0xFFCC80));           // head
//     auto* fig = world.CreateObject("Ninja")->AddComponent<MeshRenderer>();
//     fig->mesh = MeshRenderer::Mesh::Custom;
//     fig->custom = b.Build();
//     fig->color = Color(1, 1, 1, 1);             // white keeps the built colours
//
// A ragdoll is one object per body part, each with its own MeshRenderer
// (a Capsule limb, a Sphere head), so the physics moves the parts and the
// renderer follows their transforms. A first-person view is a perspective
// Camera on the player's head; walls, floors and buildings are Boxes or
// Custom meshes like any other. Build a Custom mesh once and share it
// between objects: the GPU copy is made once per MeshData.
class MeshRenderer : public Component {
public:
    enum class Mesh { Box, Sphere, Capsule, Cylinder, Custom };
    // A procedural pattern over the colour, in object space scaled to world
    // units (it moves with the object), tiles of textureScale units.
    enum class Texture { Plain, Checker, Stripes, Bricks, Noise };

    Mesh mesh = Mesh::Box;
    Vector3 size{1, 1, 1};  // Box: full extents; others: diameter x, height y (not Custom)
    Vector3 offset;
    Color color{0.8f, 0.8f, 0.8f, 1};  // Custom: multiplies the mesh's own colours; alpha < 1 blends
    std::shared_ptr<const struct MeshData> custom;  // Mesh::Custom
    Texture texture = Texture::Plain;
    float textureScale = 1;
    bool castShadows = true;  // the shadow map covers the casters: leave floors and ground out
    int seat = -1;  // tints nothing; draws the seat's marker above the solid
};

// The scene's sun: one per scene, the first active one counts. Without one
// the light comes from above, a little from the left and behind the camera.
class DirectionalLight : public Component {
public:
    Vector3 direction{-0.35f, -1.0f, 0.45f};  // where the light travels
    Color color{1, 1, 1, 1};
    float intensity = 0.62f;
    float ambient = 0.38f;  // share of the colour lit from everywhere
    bool shadows = true;
};

// An indexed triangle mesh in object space. The vertex normals say which
// side of a triangle is outside; the winding is fixed up to match them.
struct MeshData {
    struct Vertex {
        Vector3 position, normal;
        Color color{1, 1, 1, 1};
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    Vector3 boundsMin, boundsMax;
};

// Builds a MeshData from parts (each flat shaded, in the mesh's object
// space, optionally turned about its centre) and from raw triangles.
class MeshBuilder {
public:
    MeshBuilder& Box(Vector3 centre, Vector3 size, Color color, Quaternion rotation = {});
    MeshBuilder& Sphere(Vector3 centre, float radius, Color color);
    // Round solids stand along local y before the rotation; height is end to end.
    MeshBuilder& Cylinder(Vector3 centre, float radius, float height, Color color, Quaternion rotation = {});
    MeshBuilder& Capsule(Vector3 centre, float radius, float height, Color color, Quaternion rotation = {});
    // A flat triangle or quad (a blade, a roof); its outside is where
    // cross(b - a, c - a) points. Both sides are drawn.
    MeshBuilder& Triangle(Vector3 a, Vector3 b, Vector3 c, Color color);
    MeshBuilder& Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color);
    // Raw indexed triangles: add vertices, then index them in threes.
    std::uint32_t Vertex(Vector3 position, Vector3 normal, Color color);
    MeshBuilder& Index(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    std::shared_ptr<const MeshData> Build() const;

private:
    void Faces(MeshRenderer::Mesh kind, Vector3 size, Vector3 centre, Quaternion rotation, Color color);
    MeshData data_;
};

// A mesh as flat polygons in object space, outward winding seen from outside.
struct MeshFace {
    std::vector<Vector3> points;  // 3 or 4, counter-clockwise from outside
    Vector3 normal;
};
const std::vector<MeshFace>& MeshFaces(MeshRenderer::Mesh mesh, Vector3 size);

}  // namespace jv
