/*
 * Draws a world's mesh renderers under one directional light. Draw gathers the visible solids,
 * renders the casters' depth from the light's side when shadows are on, then shades from the
 * camera using that depth as a lookup. Geometry comes from two caches, one keyed by primitive kind
 * and size, the other by custom mesh, and each use stamps the entry with the frame number so that
 * stale ones can be purged. The lit shader is built for every pattern with and without shadows,
 * and Draw picks one per solid. All of it depends on the GL context that was current at
 * construction.
 */
#include "platform/render/mesh_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl_surface.h"

namespace jv {

namespace {

// Texels of the shadow map across; filtered lookups soften the edges.
constexpr int kShadowSize = 1024;
// Unused meshes are freed this often (frames).
constexpr std::int64_t kPurgeFrames = 300;

// Interleaved, 28 bytes a vertex; the attribute offsets in Upload and the locations in the shaders
// have to agree with it.
struct Vertex {
    float position[3];
    float normal[3];
    std::uint8_t rgba[4];
};

// Pattern coordinates come from the unmoved position, so a pattern travels with its solid.
// Multiplying by patternScale, which includes the object's scale, keeps the tiles from stretching
// with it.
const char* kLitVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 colour;
uniform mat4 model;
uniform mat3 normalMatrix;
uniform mat4 viewProjection;
uniform mat4 lightMatrix;
uniform vec3 patternScale;
out vec3 vNormal;
out vec4 vColour;
out vec3 vPattern;
out vec4 vShadow;
void main() {
    vec4 world = model * vec4(position, 1.0);
    gl_Position = viewProjection * world;
    vNormal = normalMatrix * normal;
    vColour = colour;
    vPattern = position * patternScale;
    vShadow = lightMatrix * world;
}
)";

// Light is ambient plus diffuse times facing: with 0.38 and 0.62, a face towards the light gets
// 1.0 and one turned away 0.38. The shadow bias grows at grazing angles, from 1.5 texels facing
// the light to nearly 4.5 edge-on, where a surface would otherwise shade itself. Points outside
// the map stay lit. In pattern 1, cell (1, 2, 0) sums to 3, is odd and gets 0.85; the added 1e-3
// keeps a face lying exactly on a cell border from flickering between two cells.
const char* kLitFragment = R"(
in vec3 vNormal;
in vec4 vColour;
in vec3 vPattern;
in vec4 vShadow;
uniform vec4 tint;
uniform vec3 toLight;
uniform vec3 lightColour;
uniform float ambient;
uniform float diffuse;
uniform sampler2DShadow shadowMap;
uniform float shadowTexel;
out vec4 fragColour;

float Hash(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }

// One program per pattern and shadow setting: a software rasteriser runs
// every branch of a shader, so the choice is made when compiling.
float Pattern(vec3 p, vec3 n) {
#if PATTERN == 1
    vec3 c = floor(p + 1e-3);
    return mod(c.x + c.y + c.z, 2.0) < 0.5 ? 1.0 : 0.85;
#elif PATTERN == 2
    return mod(floor(p.y * 2.0 + 1e-3), 2.0) < 0.5 ? 1.0 : 0.8;
#elif PATTERN == 3
    float row = floor(p.y * 4.0);
    float along = (abs(n.x) > abs(n.z) ? p.z : p.x) * 2.0 + 0.5 * mod(row, 2.0);
    if (fract(p.y * 4.0) < 0.08 || fract(along) < 0.04) return 0.7;
    return 1.0 - 0.1 * Hash(vec3(floor(along), row, 0.0));
#elif PATTERN == 4
    return 0.88 + 0.12 * Hash(floor(p * 8.0));
#else
    return 1.0;
#endif
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float facing = dot(n, toLight);
    float light = max(facing, 0.0);
#if SHADOWS
    if (facing > 0.0) {
        vec3 s = vShadow.xyz / vShadow.w;
        if (s.x > 0.0 && s.x < 1.0 && s.y > 0.0 && s.y < 1.0 && s.z < 1.0) {
            // A filtered lookup compares 2x2 texels: a soft edge for one fetch.
            float bias = shadowTexel * (1.5 + 3.0 * (1.0 - facing));
            light *= texture(shadowMap, vec3(s.xy, s.z - bias));
        }
    }
#endif
    vec3 base = vColour.rgb * tint.rgb * Pattern(vPattern, n);
    fragColour = vec4(base * lightColour * (ambient + diffuse * light), vColour.a * tint.a);
}
)";

const char* kDepthVertex = R"(
layout(location = 0) in vec3 position;
uniform mat4 model;
uniform mat4 viewProjection;
void main() { gl_Position = viewProjection * model * vec4(position, 1.0); }
)";

// The colour goes nowhere, because the shadow framebuffer has no draw buffer; depth is the result.
const char* kDepthFragment = R"(
out vec4 fragColour;
void main() { fragColour = vec4(1.0); }
)";

// Clamped before rounding, so a component above 1 is stored as 255 instead of wrapping.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

glm::vec3 G(Vector3 v) { return {v.x, v.y, v.z}; }

// Camera space (x right, y up, z forward) to clip space, matching CameraView's pixels.
glm::mat4 Projection(const CameraView& view) {
    const float hw = static_cast<float>(view.width()) * 0.5f, hh = static_cast<float>(view.height()) * 0.5f;
    glm::mat4 p(0.0f);
    if (view.orthographic()) {
        // Everything in front of or behind the camera up to the far clip.
        const float far = view.farClip();
        // With 100 pixels per unit on a 1920 wide screen, 9.6 units to the right give 9.6 * 100 /
        // 960 = 1, the right edge.
        p[0][0] = view.pixelsPerUnit() / hw;
        p[1][1] = view.pixelsPerUnit() / hh;
        // Depth 0 maps to 0, the far clip to 1 and the same distance behind the camera to -1, so
        // the near clip plays no part here.
        p[2][2] = 1.0f / far;
        p[3][3] = 1.0f;
        return p;
    }
    const float n = view.nearClip(), f = view.farClip();
    p[0][0] = view.focalPixels() / hw;
    p[1][1] = view.focalPixels() / hh;
    // Together with the last term, this takes the near clip to -1 and the far clip to 1 after the
    // division by w.
    p[2][2] = (f + n) / (f - n);
    // glm indexes the column first, so this copies camera z into w. The GPU's division then gives
    // the x / z and y / z of ProjectCameraSpace.
    p[2][3] = 1.0f;
    p[3][2] = -2.0f * f * n / (f - n);
    return p;
}

// The matrix form of CameraView::ToCameraSpace. Transposing inverts the rotation, which holds for
// a unit quaternion; glm's quaternion constructor takes w first.
glm::mat4 ViewMatrix(const CameraView& view) {
    Quaternion q = view.rotation();
    glm::mat4 r = glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
    return glm::transpose(r) * glm::translate(glm::mat4(1.0f), -G(view.position()));
}

// One solid for one Draw. The pointers are borrowed from the world and the mesh caches; centre and
// radius form a bounding sphere in world space, and distance runs from the camera to that centre.
struct Item {
    const MeshRenderer* renderer;
    const void* mesh;  // the GpuMesh
    glm::mat4 model;
    glm::vec3 centre;
    float radius;
    float distance;
};

}  // namespace

MeshPass::MeshPass() {
    for (int pattern = 0; pattern < kPatterns; ++pattern)
        for (int shadows = 0; shadows < 2; ++shadows) {
            // Put in front of the fragment body alone; Compile adds the version line before them,
            // where GLSL demands it.
            std::string defines = "#define PATTERN " + std::to_string(pattern) + "\n#define SHADOWS " +
                                  std::to_string(shadows) + "\n";
            // Locations can differ from one program to the next, so each variant keeps its own
            // set.
            Lit& l = lit_[pattern][shadows];
            l.program = BuildProgram("mesh", kLitVertex, defines + kLitFragment);
            auto loc = [&](const char* name) { return glGetUniformLocation(l.program, name); };
            l.viewProjection = loc("viewProjection");
            l.lightMatrix = loc("lightMatrix");
            l.toLight = loc("toLight");
            l.lightColour = loc("lightColour");
            l.ambient = loc("ambient");
            l.diffuse = loc("diffuse");
            l.shadowTexel = loc("shadowTexel");
            l.model = loc("model");
            l.normalMatrix = loc("normalMatrix");
            l.tint = loc("tint");
            l.patternScale = loc("patternScale");
            glUseProgram(l.program);
            // Unit 1 is set aside for the shadow map, and Draw binds it there. The program has to
            // be in use for this call.
            glUniform1i(loc("shadowMap"), 1);
        }
    depth_ = BuildProgram("shadow", kDepthVertex, kDepthFragment);
}

MeshPass::~MeshPass() {
    auto drop = [](GpuMesh& m) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    };
    for (auto& [k, m] : primitives_) drop(m);
    for (auto& [k, m] : customs_) drop(m);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    for (auto& row : lit_)
        for (Lit& l : row) glDeleteProgram(l.program);
    glDeleteProgram(depth_);
}

// Copies the mesh into new GPU buffers and keeps its bounds for Draw's bounding spheres. count is
// the number of indices, not of triangles.
MeshPass::GpuMesh MeshPass::Upload(const MeshData& data) {
    GpuMesh g;
    std::vector<Vertex> vs;
    vs.reserve(data.vertices.size());
    for (auto& v : data.vertices)
        vs.push_back({{v.position.x, v.position.y, v.position.z},
                      {v.normal.x, v.normal.y, v.normal.z},
                      {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)}});
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vs.size() * sizeof(Vertex)), vs.data(), GL_STATIC_DRAW);
    // Bound while the vertex array is bound, because the vertex array records the index buffer;
    // drawing later needs to bind just the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, rgba)));
    glBindVertexArray(0);
    g.count = static_cast<int>(data.indices.size());
    g.lo = data.boundsMin;
    g.hi = data.boundsMax;
    return g;
}

// Finds a renderer's mesh in the caches, uploading it on first use. A custom mesh is looked up by
// address, so changing its data in place does not reach a copy already uploaded. Null means there
// is nothing to draw, as for a custom mesh that is unset or has no indices.
const MeshPass::GpuMesh* MeshPass::MeshFor(const MeshRenderer& m) {
    GpuMesh* g = nullptr;
    if (m.mesh == MeshRenderer::Mesh::Custom) {
        if (!m.custom || m.custom->indices.empty()) return nullptr;
        auto it = customs_.find(m.custom.get());
        if (it == customs_.end()) {
            it = customs_.emplace(m.custom.get(), Upload(*m.custom)).first;
            // Holding the source keeps its memory alive, so its address, the cache key, cannot be
            // reused by a different mesh while the entry exists.
            it->second.source = m.custom;
        }
        g = &it->second;
    } else {
        // Sizes are compared exactly, so any change in one makes a new entry.
        auto key = std::make_tuple(static_cast<int>(m.mesh), m.size.x, m.size.y, m.size.z);
        auto it = primitives_.find(key);
        if (it == primitives_.end()) {
            MeshBuilder b;
            switch (m.mesh) {
                // Primitives are built white, which leaves the renderer's colour, applied as the
                // tint, unchanged.
                case MeshRenderer::Mesh::Box: b.Box({}, m.size, Color(1, 1, 1, 1)); break;
                // Round shapes take x as the diameter: a size of 2 gives radius 1, and the sign is
                // ignored.
                case MeshRenderer::Mesh::Sphere: b.Sphere({}, std::fabs(m.size.x) * 0.5f, Color(1, 1, 1, 1)); break;
                case MeshRenderer::Mesh::Cylinder:
                    b.Cylinder({}, std::fabs(m.size.x) * 0.5f, m.size.y, Color(1, 1, 1, 1));
                    break;
                case MeshRenderer::Mesh::Capsule:
                    b.Capsule({}, std::fabs(m.size.x) * 0.5f, m.size.y, Color(1, 1, 1, 1));
                    break;
                case MeshRenderer::Mesh::Custom: break;
            }
            it = primitives_.emplace(key, Upload(*b.Build())).first;
        }
        g = &it->second;
    }
    g->lastUsed = frame_;
    return g;
}

// Creates the shadow map the first time something casts a shadow. It leaves the shadow framebuffer
// bound, so Draw saves the previous binding before calling it.
void MeshPass::EnsureShadowMap() {
    if (shadowFbo_) return;
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return the outcome of a depth comparison instead of the depth, as
    // sampler2DShadow requires. Linear filtering then blends the outcomes of neighbouring texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are switched off; otherwise
    // desktop GL would call the framebuffer incomplete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
}

// Draws into the framebuffer and viewport the caller has set, and returns the triangles submitted
// in the shading pass; the shadow pass is not counted.
int MeshPass::Draw(World& world, const CameraView& view) {
    ++frame_;
    if (frame_ % kPurgeFrames == 0) {
        // Meshes unused for a while go: a custom one nobody holds, a solid
        // of a size no longer drawn (a size that animates makes many).
        auto purge = [&](auto& cache, bool custom) {
            for (auto it = cache.begin(); it != cache.end();) {
                GpuMesh& g = it->second;
                // Checked on frames 300, 600 and so on: a mesh last used on frame 100 survives the
                // first check and goes at the second. A use count of 1 means the cache is the last
                // owner.
                if (frame_ - g.lastUsed > kPurgeFrames && (!custom || g.source.use_count() == 1)) {
                    glDeleteBuffers(1, &g.vbo);
                    glDeleteBuffers(1, &g.ibo);
                    glDeleteVertexArrays(1, &g.vao);
                    it = cache.erase(it);
                } else {
                    ++it;
                }
            }
        };
        // Purging comes before the solids are gathered, so the cache pointers stored in items stay
        // valid for the whole frame.
        purge(customs_, true);
        purge(primitives_, false);
    }

    std::vector<Item> items;
    DirectionalLight* sun = nullptr;
    for (auto& o : world.objects()) {
        if (!o->activeInHierarchy() || o->IsDestroying()) continue;
        // The first enabled light in object order becomes the sun; others are ignored.
        if (!sun)
            if (auto* l = o->GetComponent<DirectionalLight>(); l && l->enabled()) sun = l;
        for (MeshRenderer* m : o->GetComponents<MeshRenderer>()) {
            if (!m->enabled()) continue;
            const GpuMesh* g = MeshFor(*m);
            if (!g) continue;
            const Transform& t = o->transform();
            Quaternion q = t.rotation();
            Vector3 s = t.lossyScale();
            // Applied from right to left: the offset comes first, in the object's own units, and
            // is therefore scaled and rotated with it.
            glm::mat4 model = glm::translate(glm::mat4(1.0f), G(t.position())) *
                              glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z)) * glm::scale(glm::mat4(1.0f), G(s)) *
                              glm::translate(glm::mat4(1.0f), G(m->offset));
            glm::vec3 lo = G(g->lo), hi = G(g->hi);
            glm::vec3 centre = glm::vec3(model * glm::vec4((lo + hi) * 0.5f, 1.0f));
            // The largest scale is used for the whole sphere, so it encloses the solid when
            // stretched unevenly: a 2 x 2 x 2 box scaled by (1, 3, 1) gets 1.73 * 3, about 5.2.
            float k = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
            float radius = glm::length(hi - lo) * 0.5f * k;
            items.push_back({m, g, model, centre, radius, glm::length(centre - G(view.position()))});
        }
    }
    if (items.empty()) return 0;

    const Vector3 travel = (sun ? sun->direction : Vector3{-0.35f, -1.0f, 0.45f}).normalized();
    // The light's direction is the way it travels, while the shader wants the way back to it. A
    // direction without length falls back to straight down.
    const glm::vec3 toLight = -G(travel.sqrMagnitude() > 0 ? travel : Vector3{0, -1, 0});
    const bool shadows = (!sun || sun->shadows);

    // The light's view: casters fill the map across, every solid fits in depth.
    glm::mat4 lightMatrix(1.0f);
    bool anyCaster = false;
    if (shadows) {
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        // Receivers are included here, since their depths must fall inside the light's range too.
        for (auto& it : items) {
            lo = glm::min(lo, it.centre - glm::vec3(it.radius));
            hi = glm::max(hi, it.centre + glm::vec3(it.radius));
        }
        glm::vec3 mid = (lo + hi) * 0.5f;
        // Half the diagonal plus a margin of 1. Bounds of 6 x 2 x 3 have a diagonal of 7, so reach
        // is 4.5 and the light sees depths from 0 to 9.
        float reach = glm::length(hi - lo) * 0.5f + 1.0f;
        // lookAt breaks down when up runs along the view direction, so a nearly vertical light
        // uses z instead.
        glm::vec3 up = std::fabs(toLight.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        glm::mat4 lightView = glm::lookAt(mid + toLight * reach, mid, up);
        float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
        for (auto& it : items) {
            // Translucent solids cast no shadow. The drawing loop below repeats this test, and the
            // two have to match or a caster could fall outside the map.
            if (!it.renderer->castShadows || it.renderer->color.a < 1) continue;
            glm::vec3 c = glm::vec3(lightView * glm::vec4(it.centre, 1.0f));
            // The map is fitted to casters alone, which spends its texels where they matter. A
            // receiver beyond this rectangle has no caster along its light ray, so treating it as
            // lit is right.
            x0 = std::min(x0, c.x - it.radius);
            x1 = std::max(x1, c.x + it.radius);
            y0 = std::min(y0, c.y - it.radius);
            y1 = std::max(y1, c.y + it.radius);
            anyCaster = true;
        }
        if (anyCaster) {
            glm::mat4 lightProjection = glm::ortho(x0, x1, y0, y1, 0.0f, reach * 2.0f);
            glm::mat4 lightViewProjection = lightProjection * lightView;
            GLint previous = 0;
            // The frame may be going to an off-screen framebuffer, so the current one is saved and
            // restored instead of assuming 0.
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
            EnsureShadowMap();
            GLint viewport[4];
            glGetIntegerv(GL_VIEWPORT, viewport);
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
            glViewport(0, 0, kShadowSize, kShadowSize);
            // The clear below obeys the depth mask, which an earlier pass may have left off.
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Pushes stored depths slightly away from the light, working with the shader's bias to
            // stop surfaces from shadowing themselves.
            glPolygonOffset(1.5f, 2.0f);
            glUseProgram(depth_);
            glUniformMatrix4fv(glGetUniformLocation(depth_, "viewProjection"), 1, GL_FALSE,
                               glm::value_ptr(lightViewProjection));
            GLint modelLoc = glGetUniformLocation(depth_, "model");
            for (auto& it : items) {
                if (!it.renderer->castShadows || it.renderer->color.a < 1) continue;
                auto* g = static_cast<const GpuMesh*>(it.mesh);
                glUniformMatrix4fv(modelLoc, 1, GL_FALSE, glm::value_ptr(it.model));
                glBindVertexArray(g->vao);
                glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
            }
            glDisable(GL_POLYGON_OFFSET_FILL);
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
            glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
            // Clip space to texture space.
            glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
            // Takes -1..1 to 0..1 on the three axes: x and y become texture coordinates, and z
            // matches the range of the stored depths.
            lightMatrix = bias * lightViewProjection;
        }
    }

    const glm::mat4 viewProjection = Projection(view) * ViewMatrix(view);
    const Color lc = sun ? sun->color : Color(1, 1, 1, 1);
    // With no caster the variant without shadows is used, which saves the lookup.
    const int shadowed = anyCaster ? 1 : 0;
    // The frame's uniforms, set once in each program that is used.
    bool ready[kPatterns] = {};
    const Lit* current = nullptr;
    // Switches program when the pattern changes. Uniforms stay with their program, so the shared
    // ones are sent on its first use in this frame; indexing ready by pattern is enough because
    // shadowed is fixed for the frame.
    auto use = [&](int pattern) -> const Lit& {
        const Lit& l = lit_[pattern][shadowed];
        if (&l == current) return l;
        current = &l;
        glUseProgram(l.program);
        if (!ready[pattern]) {
            ready[pattern] = true;
            glUniformMatrix4fv(l.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniformMatrix4fv(l.lightMatrix, 1, GL_FALSE, glm::value_ptr(lightMatrix));
            glUniform3f(l.toLight, toLight.x, toLight.y, toLight.z);
            glUniform3f(l.lightColour, lc.r, lc.g, lc.b);
            glUniform1f(l.ambient, sun ? sun->ambient : 0.38f);
            glUniform1f(l.diffuse, sun ? sun->intensity : 0.62f);
            glUniform1f(l.shadowTexel, 1.0f / kShadowSize);
        }
        return l;
    };
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, anyCaster ? shadowTex_ : 0);
    // Unit 0 becomes active again, so a later texture bind does not replace the shadow map.
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glCullFace(GL_BACK);

    // Opaque solids nearest first (hidden pixels are not shaded), then the
    // translucent ones farthest first over them.
    std::vector<const Item*> order;
    // The pointers refer into items, which must not grow from here on.
    for (auto& it : items) order.push_back(&it);
    // Opaque solids at distances 5 and 2 with translucent ones at 3 and 8 are drawn as 2, 5, 8, 3.
    // The sort is stable, so solids at equal distance keep the world's order from frame to frame.
    std::stable_sort(order.begin(), order.end(), [](const Item* a, const Item* b) {
        bool ta = a->renderer->color.a < 1, tb = b->renderer->color.a < 1;
        // When the two differ, a goes first exactly if b is the translucent one.
        if (ta != tb) return tb;
        return ta ? a->distance > b->distance : a->distance < b->distance;
    });
    int triangles = 0;
    bool blending = false;
    for (const Item* it : order) {
        const MeshRenderer& m = *it->renderer;
        auto* g = static_cast<const GpuMesh*>(it->mesh);
        // After the sort the rest of the list is translucent, so this switch happens at most once.
        // Depth writes go off so that translucent solids do not hide one another, while the opaque
        // depths still hide them.
        if (m.color.a < 1 && !blending) {
            blending = true;
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else if (!blending) {
            glDisable(GL_BLEND);
        }
        // Closed solids hide their back faces; a custom mesh may be open (a blade).
        bool closed = m.mesh != MeshRenderer::Mesh::Custom;
        if (closed) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        // Front faces wind clockwise on screen in this left-handed view; a mirroring scale flips them.
        glFrontFace(glm::determinant(glm::mat3(it->model)) < 0 ? GL_CCW : GL_CW);
        // Clamped because the value indexes lit_ and ready.
        const Lit& l = use(std::clamp(static_cast<int>(m.texture), 0, kPatterns - 1));
        // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
        // halves a normal's x, and the shader restores its length.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(it->model)));
        glUniformMatrix4fv(l.model, 1, GL_FALSE, glm::value_ptr(it->model));
        glUniformMatrix3fv(l.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4f(l.tint, m.color.r, m.color.g, m.color.b, m.color.a);
        Vector3 s = m.transform().lossyScale();
        // textureScale is the world size of one pattern unit: an object scaled by 2 with 0.5 gets
        // 4 units along each unit of its mesh. Zero, negative and tiny values count as 1.
        float tile = m.textureScale > 1e-4f ? m.textureScale : 1.0f;
        glUniform3f(l.patternScale, std::fabs(s.x) / tile, std::fabs(s.y) / tile, std::fabs(s.z) / tile);
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
        triangles += g->count / 3;
    }
    glBindVertexArray(0);
    // Blending, culling, winding and depth writes return to GL's defaults for whatever is drawn
    // next; the depth test stays on.
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    return triangles;
}

}  // namespace jv
