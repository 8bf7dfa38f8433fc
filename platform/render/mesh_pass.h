#pragma once

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace jv {

// The 3D pass: every MeshRenderer of the world drawn with a depth buffer,
// opaque solids first, translucent ones after them farthest first; lit by
// the scene's DirectionalLight, with a shadow map taken from the light.
class MeshPass {
public:
    MeshPass();
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    // Draws into the bound framebuffer (colour and depth just cleared); returns
    // the triangles drawn.
    int Draw(World& world, const CameraView& view);

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int count = 0;
        Vector3 lo, hi;  // object-space bounds
        std::shared_ptr<const MeshData> source;  // Custom: keeps the key alive
        std::int64_t lastUsed = 0;
    };
    const GpuMesh* MeshFor(const MeshRenderer& m);
    GpuMesh Upload(const MeshData& data);
    void EnsureShadowMap();

    static constexpr int kPatterns = 5;  // MeshRenderer::Texture values
    struct Lit {
        unsigned program = 0;
        int viewProjection = -1, lightMatrix = -1, toLight = -1, lightColour = -1, ambient = -1, diffuse = -1,
            shadowTexel = -1, model = -1, normalMatrix = -1, tint = -1, patternScale = -1;
    };
    Lit lit_[kPatterns][2];  // [pattern][shadows]
    unsigned depth_ = 0;
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    std::map<std::tuple<int, float, float, float>, GpuMesh> primitives_;
    std::map<const MeshData*, GpuMesh> customs_;
    std::int64_t frame_ = 0;
};

}  // namespace jv
