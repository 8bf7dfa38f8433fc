/*
 * Works on closed outlines, mostly through the sign of the cross product, which tells a left turn
 * from a right one. Triangulate owns its copy of the points, winds them counter-clockwise by
 * SignedArea, then cuts corners off with Cross and InTriangle until three are left.
 */
#include "platform/engine/polygon.h"

#include <algorithm>
#include <cstddef>

namespace jv {

float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float SignedArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2& u = p[i];
        const Vector2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

bool IsConvex(const std::vector<Vector2>& p) {
    bool pos = false, neg = false;
    for (size_t i = 0; i < p.size(); ++i) {
        float c = Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
        pos |= c > 0;
        neg |= c < 0;
    }
    // Points in a straight line give zero and set neither flag, so they do not spoil convexity.
    return !(pos && neg);
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

std::vector<std::array<Vector2, 3>> Triangulate(std::vector<Vector2> p) {
    std::vector<std::array<Vector2, 3>> out;
    if (p.size() < 3) return out;
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    size_t guard = p.size() * p.size();
    while (p.size() > 3 && guard--) {
        bool cut = false;
        for (size_t i = 0; i < p.size(); ++i) {
            size_t prev = (i + p.size() - 1) % p.size(), next = (i + 1) % p.size();
            Vector2 a = p[prev], b = p[i], c = p[next];
            // With the winding settled, only a left turn can be an ear.
            if (Cross(a, b, c) <= 0) continue;
            bool inside = false;
            for (size_t j = 0; j < p.size() && !inside; ++j)
                if (j != i && j != prev && j != next) inside = InTriangle(p[j], a, b, c);
            if (inside) continue;
            out.push_back({a, b, c});
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
            break;
        }
        if (!cut) break;
    }
    // Usually one triangle is left; if no ear was found, four remaining points become 0,1,2 and
    // 0,2,3.
    for (size_t i = 1; i + 1 < p.size(); ++i) out.push_back({p[0], p[i], p[i + 1]});
    return out;
}

}  // namespace jv
