/*
 * Turns box, sphere, cylinder and capsule shapes into flat polygons around the origin, and gathers
 * such solids and raw triangles into indexed meshes. MeshFaces makes a shape's polygons on the
 * first request and keeps them in a cache; the MeshBuilder solids turn and move those polygons and
 * append them as triangle fans. Faces share no vertices with each other, so each keeps a single
 * normal and looks flat. Build works on a copy of what was gathered: it drops triangles with bad
 * indices, matches the winding to the vertex normals and computes the bounds, so the builder can
 * still be added to afterwards.
 */
#include "platform/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace jv {

namespace {

constexpr int kSegments = 16;  // around a round solid
// Keep it even: Cap gives each half sphere kRings / 2 bands, here 4 of 22.5 degrees.
constexpr int kRings = 8;      // pole to pole on a sphere

MeshFace Face(std::vector<Vector3> pts) {
    // Newell's method: robust for quads that are not quite planar.
    Vector3 n;
    // Each edge adds its share, and the sum points to the side from which the points run
    // counter-clockwise. The unit square (0,0), (1,0), (1,1), (0,1) at z = 0 sums to (0, 0, 2), so
    // its normal is +z.
    for (size_t i = 0; i < pts.size(); ++i) {
        Vector3 a = pts[i], b = pts[(i + 1) % pts.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return {std::move(pts), n.normalized()};
}

// Makes the face point away from `inside`, whatever order its points came in.
MeshFace Outward(std::vector<Vector3> pts, Vector3 inside) {
    MeshFace f = Face(pts);
    Vector3 c;
    for (auto& p : f.points) c += p;
    c = c / static_cast<float>(f.points.size());
    // The way from `inside` to the face's centre is outward, so a negative dot means the points
    // run backwards. Order and normal flip together, or they would disagree about the outside.
    if (Vector3::Dot(f.normal, c - inside) < 0) {
        std::reverse(f.points.begin(), f.points.end());
        f.normal = -f.normal;
    }
    return f;
}

std::vector<MeshFace> Box(Vector3 s) {
    Vector3 h = s * 0.5f;
    // Picks a corner: 0 is the negative half, 1 the positive. For size {2, 4, 6}, v(1, 0, 1) is
    // {1, -2, 3}.
    auto v = [&](int x, int y, int z) { return Vector3{x ? h.x : -h.x, y ? h.y : -h.y, z ? h.z : -h.z}; };
    std::vector<MeshFace> f;
    f.push_back(Outward({v(0, 0, 0), v(0, 1, 0), v(0, 1, 1), v(0, 0, 1)}, {}));  // -x
    f.push_back(Outward({v(1, 0, 0), v(1, 0, 1), v(1, 1, 1), v(1, 1, 0)}, {}));  // +x
    f.push_back(Outward({v(0, 0, 0), v(0, 0, 1), v(1, 0, 1), v(1, 0, 0)}, {}));  // -y
    f.push_back(Outward({v(0, 1, 0), v(1, 1, 0), v(1, 1, 1), v(0, 1, 1)}, {}));  // +y
    f.push_back(Outward({v(0, 0, 0), v(1, 0, 0), v(1, 1, 0), v(0, 1, 0)}, {}));  // -z
    f.push_back(Outward({v(0, 0, 1), v(0, 1, 1), v(1, 1, 1), v(1, 0, 1)}, {}));  // +z
    return f;
}

// Step kSegments lands back on step 0 up to rounding, so Band may ask for i + 1 without wrapping.
Vector3 Ring(float r, float y, int i) {
    float a = 2.0f * kPi * static_cast<float>(i) / kSegments;
    return {r * std::cos(a), y, r * std::sin(a)};
}

// A band of quads between two rings; a ring of radius 0 makes triangles.
void Band(std::vector<MeshFace>& out, float r0, float y0, float r1, float y1, Vector3 inside) {
    for (int i = 0; i < kSegments; ++i) {
        std::vector<Vector3> pts;
        // The cosine at a pole may come out a hair off 0, hence a tolerance. The points go along
        // one ring and back along the other, so the quad's sides do not cross; two rings of radius
        // 0 leave 2 points and no face.
        if (r0 > 1e-6f) {
            pts.push_back(Ring(r0, y0, i));
            pts.push_back(Ring(r0, y0, i + 1));
        } else {
            pts.push_back({0, y0, 0});
        }
        if (r1 > 1e-6f) {
            pts.push_back(Ring(r1, y1, i + 1));
            pts.push_back(Ring(r1, y1, i));
        } else {
            pts.push_back({0, y1, 0});
        }
        if (pts.size() >= 3) out.push_back(Outward(std::move(pts), inside));
    }
}

// A half sphere cap of radius r centred at (0, cy, 0), towards +y or -y.
void Cap(std::vector<MeshFace>& out, float r, float cy, float sign) {
    const int rings = kRings / 2;
    // Goes from the equator (k = 0) to the pole. With r = 1 and cy = 0 the first band narrows from
    // radius 1 to 0.924 while y rises from 0 to 0.383. A negative sign mirrors the cap, and
    // Outward puts the winding right again.
    for (int k = 0; k < rings; ++k) {
        float a0 = kPi * 0.5f * static_cast<float>(k) / rings;
        float a1 = kPi * 0.5f * static_cast<float>(k + 1) / rings;
        Band(out, r * std::cos(a0), cy + sign * r * std::sin(a0), r * std::cos(a1), cy + sign * r * std::sin(a1),
             {0, cy, 0});
    }
}

std::vector<MeshFace> Make(MeshRenderer::Mesh mesh, Vector3 s) {
    std::vector<MeshFace> f;
    // Round solids take their radius from x alone; z has no effect on them.
    float r = std::fabs(s.x) * 0.5f;
    float h = std::fabs(s.y);
    switch (mesh) {
        case MeshRenderer::Mesh::Box: return Box(s);
        case MeshRenderer::Mesh::Sphere:
            Cap(f, r, 0, 1);
            Cap(f, r, 0, -1);
            break;
        case MeshRenderer::Mesh::Cylinder: {
            Band(f, r, -h * 0.5f, r, h * 0.5f, {});
            // Each end is one polygon of kSegments points, so code that walks the faces must not
            // count on triangles and quads.
            std::vector<Vector3> top, bottom;
            for (int i = 0; i < kSegments; ++i) {
                top.push_back(Ring(r, h * 0.5f, i));
                bottom.push_back(Ring(r, -h * 0.5f, i));
            }
            f.push_back(Outward(std::move(top), {}));
            f.push_back(Outward(std::move(bottom), {}));
            break;
        }
        case MeshRenderer::Mesh::Capsule: {
            // Height includes the round ends, as a capsule collider's does.
            float body = std::max(0.0f, h - 2 * r);
            // Size {1, 2, 1} gives r = 0.5 and body = 1: the tube spans y from -0.5 to 0.5 and the
            // caps reach 1 and -1. When h is below 2 * r the body is 0, the caps form a sphere of
            // diameter x, and the tube's faces stay in the list with no area.
            Band(f, r, -body * 0.5f, r, body * 0.5f, {});
            Cap(f, r, body * 0.5f, 1);
            Cap(f, r, -body * 0.5f, -1);
            break;
        }
        case MeshRenderer::Mesh::Custom: break;  // its triangles come with it
    }
    return f;
}

}  // namespace

// The reference stays good while entries are added, as std::map does not move them, but clearing
// the cache ends it. Use the result before the next call rather than storing it.
const std::vector<MeshFace>& MeshFaces(MeshRenderer::Mesh mesh, Vector3 size) {
    using Key = std::tuple<int, float, float, float>;
    static std::map<Key, std::vector<MeshFace>> cache;
    Key key{static_cast<int>(mesh), size.x, size.y, size.z};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // Sizes are scene data, so the set is small; a runaway scene only costs a rebuild.
    if (cache.size() > 256) cache.clear();
    return cache.emplace(key, Make(mesh, size)).first->second;
}

}  // namespace jv

namespace jv {

void MeshBuilder::Faces(MeshRenderer::Mesh kind, Vector3 size, Vector3 centre, Quaternion rotation, Color color) {
    for (const MeshFace& f : MeshFaces(kind, size)) {
        Vector3 n = rotation * f.normal;
        std::uint32_t first = Vertex(centre + rotation * f.points[0], n, color);
        // Fans out from the first point, which suits convex faces only. A quad becomes 2 triangles
        // with 5 vertices, a 16-sided cylinder end 14 triangles with 29.
        for (size_t i = 1; i + 1 < f.points.size(); ++i) {
            std::uint32_t b = Vertex(centre + rotation * f.points[i], n, color);
            std::uint32_t c = Vertex(centre + rotation * f.points[i + 1], n, color);
            Index(first, b, c);
        }
    }
}

MeshBuilder& MeshBuilder::Box(Vector3 centre, Vector3 size, Color color, Quaternion rotation) {
    Faces(MeshRenderer::Mesh::Box, size, centre, rotation, color);
    return *this;
}

MeshBuilder& MeshBuilder::Sphere(Vector3 centre, float radius, Color color) {
    Faces(MeshRenderer::Mesh::Sphere, {radius * 2, radius * 2, radius * 2}, centre, {}, color);
    return *this;
}

MeshBuilder& MeshBuilder::Cylinder(Vector3 centre, float radius, float height, Color color, Quaternion rotation) {
    Faces(MeshRenderer::Mesh::Cylinder, {radius * 2, height, radius * 2}, centre, rotation, color);
    return *this;
}

MeshBuilder& MeshBuilder::Capsule(Vector3 centre, float radius, float height, Color color, Quaternion rotation) {
    Faces(MeshRenderer::Mesh::Capsule, {radius * 2, height, radius * 2}, centre, rotation, color);
    return *this;
}

MeshBuilder& MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Color color) {
    Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    // Each Vertex call returns its own index, so the triangle is right in whatever order the
    // arguments are evaluated.
    Index(Vertex(a, n, color), Vertex(b, n, color), Vertex(c, n, color));
    return *this;
}

MeshBuilder& MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color) {
    // The normal comes from a, b and c alone, so d should lie in their plane. Both halves share
    // it, which lets them share the corners a and c too.
    Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    std::uint32_t i0 = Vertex(a, n, color), i1 = Vertex(b, n, color), i2 = Vertex(c, n, color),
                  i3 = Vertex(d, n, color);
    Index(i0, i1, i2);
    Index(i0, i2, i3);
    return *this;
}

std::uint32_t MeshBuilder::Vertex(Vector3 position, Vector3 normal, Color color) {
    data_.vertices.push_back({position, normal.normalized(), color});
    return static_cast<std::uint32_t>(data_.vertices.size() - 1);
}

// Indices are not checked here but in Build, so a triangle may be added before its vertices.
MeshBuilder& MeshBuilder::Index(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    data_.indices.insert(data_.indices.end(), {a, b, c});
    return *this;
}

std::shared_ptr<const MeshData> MeshBuilder::Build() const {
    auto out = std::make_shared<MeshData>(data_);
    const size_t n = out->vertices.size();
    // Drop triangles that index past the vertices rather than read past them.
    std::vector<std::uint32_t> kept;
    kept.reserve(out->indices.size());
    // One or two indices left over at the end form no triangle and are dropped.
    for (size_t i = 0; i + 2 < out->indices.size(); i += 3) {
        std::uint32_t a = out->indices[i], b = out->indices[i + 1], c = out->indices[i + 2];
        if (a >= n || b >= n || c >= n) continue;
        const auto &va = out->vertices[a], &vb = out->vertices[b], &vc = out->vertices[c];
        Vector3 face = Vector3::Cross(vb.position - va.position, vc.position - va.position);
        // Swapping two corners turns the triangle over. The three normals are summed so that they
        // decide together; a sum of exactly 0 leaves the order as given.
        if (Vector3::Dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
        kept.insert(kept.end(), {a, b, c});
    }
    out->indices = std::move(kept);
    // Bounds cover every vertex, even those no triangle uses. Without vertices they keep their
    // default values, as there is no first position to start from.
    if (n > 0) {
        out->boundsMin = out->boundsMax = out->vertices[0].position;
        for (auto& v : out->vertices) {
            out->boundsMin = {std::min(out->boundsMin.x, v.position.x), std::min(out->boundsMin.y, v.position.y),
                              std::min(out->boundsMin.z, v.position.z)};
            out->boundsMax = {std::max(out->boundsMax.x, v.position.x), std::max(out->boundsMax.y, v.position.y),
                              std::max(out->boundsMax.z, v.position.z)};
        }
    }
    return out;
}

}  // namespace jv
