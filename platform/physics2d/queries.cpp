// Ray casts and overlap queries of the 2D world.
#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/engine/game_object.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

namespace Physics2D {

namespace {

constexpr float kMaxRay = 1e5f;

b2Vec2 B(Vector2 v) { return {v.x, v.y}; }
Vector2 V(b2Vec2 v) { return {v.x, v.y}; }

Physics2DSystem& SystemHere() { return Physics2DSystem::Of(World::Current()); }

Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// The cheap questions first; the answer is the same in any order.
bool Accept(const b2Fixture* f, int mask, bool hitTriggers) {
    Collider2D* c = ColliderOf(f);
    if (!c) return false;
    if (f->IsSensor() && !hitTriggers) return false;
    if (!((mask >> (c->gameObject().layer & 31)) & 1)) return false;
    return c->isActiveAndEnabled();
}

// b2World::RayCast walks the broad-phase tree and runs every fixture's own
// ray test before asking whether the fixture counts; arenas full of floor
// tiles on other layers pay for tests whose hits are thrown away. CastRay
// below is the same walk, with the question asked first. A fixture turned away clips
// nothing either way (Box2D's -1, or its miss answer, the current maximum,
// which rebuilds the same segment box), so the hits, their fractions and
// their order are Box2D's; the hit point is worked out as Box2D works it.
template <class Report>
struct FilteredRay {
    const b2BroadPhase* broadPhase;
    int mask;
    bool triggers;
    Report& report;  // float(b2Fixture*, point, normal, fraction), as b2RayCastCallback::ReportFixture
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        b2Fixture* f = proxy->fixture;
        if (!Accept(f, mask, triggers)) return -1;
        b2RayCastOutput out;
        if (!f->RayCast(&out, input, proxy->childIndex)) return input.maxFraction;
        float fraction = out.fraction;
        b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
        return report(f, point, out.normal, fraction);
    }
};

// The broad-phase tree's nodes, read only, for the walks below.
struct TreeNodes {
    const b2TreeNode* nodes = nullptr;
    int32 root = b2_nullNode;
    int32 capacity = 0;
    int32 insertions = 0;
};

}  // namespace
}  // namespace Physics2D
}  // namespace jv

// Box2D's tree hands its nodes only to its own members: this one hands them out.
template <>
void b2DynamicTree::RayCast(jv::Physics2D::TreeNodes* out, const b2RayCastInput&) const {
    out->nodes = m_nodes;
    out->root = m_root;
    out->capacity = m_nodeCapacity;
    out->insertions = m_insertionCount;
}

namespace jv {
namespace Physics2D {
namespace {

// Which way a ray lies: along an axis, Box2D's separating-axis test has an
// exact zero term, and leaving it out gives the same answer (see Walk).
enum class Axis { Any, Horizontal, Vertical };

// b2DynamicTree::RayCast: the same nodes in the same order, the same
// arithmetic for the segment and the separating axis, the same clipping.
// Only the bookkeeping is leaner: a plain stack, and the box test as
// comparisons (a - b > 0 exactly when a > b, infinities and NaN alike).
// Inlined: as a call of its own it costs the other rays a few per cent.
template <Axis axis, class Walker>
[[gnu::always_inline]] inline void Walk(const TreeNodes& tree, const b2RayCastInput& input, Walker& walk) {
    const b2TreeNode* const nodes = tree.nodes;
    b2Vec2 p1 = input.p1;
    b2Vec2 p2 = input.p2;
    b2Vec2 r = p2 - p1;
    r.Normalize();
    b2Vec2 v = b2Cross(1.0f, r);
    b2Vec2 abs_v = b2Abs(v);
    float maxFraction = input.maxFraction;
    b2AABB segmentAABB;
    {
        b2Vec2 t = p1 + maxFraction * (p2 - p1);
        segmentAABB.lowerBound = b2Min(p1, t);
        segmentAABB.upperBound = b2Max(p1, t);
    }
    int32 local[256];
    std::vector<int32> spill;  // a tree deeper than the local stack
    int32* stack = local;
    size_t count = 0, capacity = std::size(local);
    stack[count++] = tree.root;
    while (count > 0) {
        const int32 nodeId = stack[--count];
        const b2TreeNode* node = nodes + nodeId;
        const b2AABB& box = node->aabb;
        if (segmentAABB.lowerBound.x > box.upperBound.x || segmentAABB.lowerBound.y > box.upperBound.y ||
            box.lowerBound.x > segmentAABB.upperBound.x || box.lowerBound.y > segmentAABB.upperBound.y)
            continue;
        if constexpr (axis == Axis::Any) {
            b2Vec2 c = box.GetCenter();
            b2Vec2 h = box.GetExtents();
            float separation = b2Abs(b2Dot(v, p1 - c)) - b2Dot(abs_v, h);
            if (separation > 0.0f) continue;
        } else {
            // Along x, v.x and abs_v.x are zeros, so Box2D's x products are
            // zeros and add nothing: the separation is the y terms alone,
            // rounded alike. Unless the box's x is not finite (a zero times
            // that is NaN, which never separates): then it is not turned away.
            constexpr int k = axis == Axis::Horizontal ? 1 : 0;  // the axis that counts
            float lo = box.lowerBound.y, hi = box.upperBound.y, p = p1.y, vk = v.y, ak = abs_v.y;
            if constexpr (k == 0) {
                lo = box.lowerBound.x, hi = box.upperBound.x, p = p1.x, vk = v.x, ak = abs_v.x;
            }
            float c = 0.5f * (lo + hi);
            float h = 0.5f * (hi - lo);
            float separation = std::fabs(vk * (p - c)) - ak * h;
            if (separation > 0.0f) {
                const float olo = k == 1 ? box.lowerBound.x : box.lowerBound.y;
                const float ohi = k == 1 ? box.upperBound.x : box.upperBound.y;
                if (std::fabs(olo) < 1e30f && std::fabs(ohi) < 1e30f) continue;
                b2Vec2 cc = box.GetCenter();
                b2Vec2 hh = box.GetExtents();
                if (b2Abs(b2Dot(v, p1 - cc)) - b2Dot(abs_v, hh) > 0.0f) continue;
            }
        }
        if (node->IsLeaf()) {
            b2RayCastInput subInput;
            subInput.p1 = input.p1;
            subInput.p2 = input.p2;
            subInput.maxFraction = maxFraction;
            float value = walk.RayCastCallback(subInput, nodeId);
            if (value == 0.0f) return;
            if (value > 0.0f) {
                maxFraction = value;
                b2Vec2 t = p1 + maxFraction * (p2 - p1);
                segmentAABB.lowerBound = b2Min(p1, t);
                segmentAABB.upperBound = b2Max(p1, t);
            }
        } else {
            if (count + 2 > capacity) {
                std::vector<int32> bigger(stack, stack + count);
                bigger.resize(capacity * 2);
                spill.swap(bigger);
                stack = spill.data();
                capacity = spill.size();
            }
            // Internal nodes have both children.
            stack[count++] = node->child1;
            stack[count++] = node->child2;
        }
    }
}

// The nearest hit of a world with few fixtures: every leaf's box looked at
// in one pass over a copy of them, instead of a walk down from the root that
// costs more than the leaves themselves. Box2D's walk keeps the last fixture
// that reports, each tested against the nearest fraction so far; the one with
// the least fraction is tested against a larger one or its own, reports, and
// none after it does. So the nearest wins whatever the order, unless another
// comes within rounding of it: which of the two reports last, and whether a
// circle's test lets an equal one through, depend on Box2D's order, and the
// caller walks again in that order. Both walks test every fixture that could
// tie: a shape lies inside its tree box, a polygon's or an edge's a skin
// clear of it, and the box is kept here a little past the nearest hit.

// Past these, the tree walk is cheaper: a ray off the axes reaches more
// boxes, and its line test goes box by box.
constexpr int kScanLeaves = 128;
constexpr int kScanLeavesOffAxis = 56;

struct Nearest {
    b2Fixture* fixture = nullptr;
    b2RayCastOutput out{{0, 0}, 2};  // past any fraction
    float second = 2;                // the next least fraction, for the tie test
    bool Unsure() const { return fixture && second <= out.fraction * (1 + 1e-6f); }
};

// A leaf's box changes only when the tree inserts it, and a leaf comes only
// by an insertion and goes only with the proxy count: while both counts
// stand, the copy is the tree's. Otherwise the kept nodes are read again if
// they are all still leaves and as many as the proxies, else listed afresh
// (free nodes have height -1, inner ones 1 or more).
void ReadLeaves(Physics2DSystem::RayLeaves& c, const TreeNodes& tree, int proxies, unsigned remade) {
    if (c.nodes == tree.nodes && c.insertions == tree.insertions && c.proxies == proxies) return;
    bool same = c.ids.size() == static_cast<size_t>(proxies);
    for (size_t i = 0; same && i < c.ids.size(); ++i) same = tree.nodes[c.ids[i]].height == 0;
    if (!same) {
        c.ids.clear();
        for (int32 i = 0; i < tree.capacity; ++i)
            if (tree.nodes[i].height == 0) c.ids.push_back(i);
    }
    // Triggers last: a query that passes them by looks at the others only.
    // A fixture is a trigger or not from its making on, but a node may come
    // to hold another when fixtures are made or bodies switched on.
    const size_t n = c.ids.size();
    if (!same || c.remade != remade) {
        auto sensor = [&](int id) { return static_cast<const b2FixtureProxy*>(tree.nodes[id].userData)->fixture->IsSensor(); };
        int sensors[kScanLeaves];
        size_t solid = 0, others = 0;
        for (int id : c.ids) {
            if (sensor(id)) sensors[others++] = id;
            else c.ids[solid++] = id;
        }
        std::copy(sensors, sensors + others, c.ids.begin() + static_cast<std::ptrdiff_t>(solid));
        c.solid = solid;
        c.remade = remade;
    }
    // Whole groups of four for the test below; the rest is never read.
    const size_t padded = (n + 3) & ~size_t{3};
    c.lowerX.resize(padded);
    c.lowerY.resize(padded);
    c.upperX.resize(padded);
    c.upperY.resize(padded);
    for (size_t i = 0; i < n; ++i) {
        const b2AABB& box = tree.nodes[c.ids[i]].aabb;
        c.lowerX[i] = box.lowerBound.x;
        c.lowerY[i] = box.lowerBound.y;
        c.upperX[i] = box.upperBound.x;
        c.upperY[i] = box.upperBound.y;
    }
    c.nodes = tree.nodes;
    c.insertions = tree.insertions;
    c.proxies = proxies;
}

template <bool offAxis>
void ScanNearest(const TreeNodes& tree, const Physics2DSystem::RayLeaves& c, const b2RayCastInput& input, int mask,
                 bool triggers, Nearest& best) {
    const b2Vec2 p1 = input.p1;
    const b2Vec2 p2 = input.p2;
    b2Vec2 r = p2 - p1;
    r.Normalize();
    const b2Vec2 v = b2Cross(1.0f, r);
    const b2Vec2 abs_v = b2Abs(v);
    b2Vec2 lo = b2Min(p1, p2), hi = b2Max(p1, p2);
    // Bit i: leaf i's box reaches the whole ray's, by Box2D's test (a NaN
    // never turns a box away), four boxes at a time.
    const size_t n = triggers ? c.ids.size() : c.solid;
    std::uint64_t reach[kScanLeaves / 64] = {};
#if defined(__SSE2__)
    const __m128 loX = _mm_set1_ps(lo.x), loY = _mm_set1_ps(lo.y), hiX = _mm_set1_ps(hi.x), hiY = _mm_set1_ps(hi.y);
    for (size_t i = 0; i < n; i += 4) {
        const __m128 away = _mm_or_ps(_mm_or_ps(_mm_cmplt_ps(_mm_loadu_ps(&c.upperX[i]), loX),
                                                _mm_cmplt_ps(_mm_loadu_ps(&c.upperY[i]), loY)),
                                      _mm_or_ps(_mm_cmpgt_ps(_mm_loadu_ps(&c.lowerX[i]), hiX),
                                                _mm_cmpgt_ps(_mm_loadu_ps(&c.lowerY[i]), hiY)));
        reach[i / 64] |= static_cast<std::uint64_t>(~_mm_movemask_ps(away) & 0xF) << (i % 64);
    }
#else
    for (size_t i = 0; i < n; ++i)
        if (!(lo.x > c.upperX[i] || lo.y > c.upperY[i] || c.lowerX[i] > hi.x || c.lowerY[i] > hi.y))
            reach[i / 64] |= std::uint64_t{1} << (i % 64);
#endif
    for (size_t word = 0; word < std::size(reach); ++word) {
        // Past the last leaf the groups read padding.
        const size_t base = word * 64;
        if (n <= base) break;
        std::uint64_t bits = reach[word];
        if (n - base < 64) bits &= (std::uint64_t{1} << (n - base)) - 1;
        for (; bits; bits &= bits - 1) {
            const size_t i = base + static_cast<size_t>(std::countr_zero(bits));
            if (best.fixture && (lo.x > c.upperX[i] || lo.y > c.upperY[i] || c.lowerX[i] > hi.x || c.lowerY[i] > hi.y))
                continue;
            const b2TreeNode& node = tree.nodes[c.ids[i]];
            // Along an axis the box test is the line test; otherwise Box2D's
            // separating axis turns away the boxes beside the line. Turning
            // away fewer than Box2D only costs a fixture test.
            if constexpr (offAxis) {
                b2Vec2 centre = node.aabb.GetCenter();
                b2Vec2 h = node.aabb.GetExtents();
                if (b2Abs(b2Dot(v, p1 - centre)) - b2Dot(abs_v, h) > 0.0f) continue;
            }
            auto* proxy = static_cast<b2FixtureProxy*>(node.userData);
            b2Fixture* f = proxy->fixture;
            if (!Accept(f, mask, triggers)) continue;
            // Against the whole ray: the fraction and the normal do not depend on
            // the limit, only whether they are reported.
            b2RayCastOutput out;
            if (!f->RayCast(&out, input, proxy->childIndex)) continue;
            if (out.fraction < best.out.fraction) {
                best.second = best.out.fraction;
                best.fixture = f;
                best.out = out;
                // The box to the hit, and a little past it for rounding.
                b2Vec2 t = p1 + out.fraction * (p2 - p1);
                const float slack = 1e-5f * (1 + std::fabs(t.x - p1.x) + std::fabs(t.y - p1.y) + std::fabs(p1.x) + std::fabs(p1.y));
                lo = b2Min(p1, t) - b2Vec2(slack, slack);
                hi = b2Max(p1, t) + b2Vec2(slack, slack);
            } else if (out.fraction < best.second) {
                best.second = out.fraction;
            }
        }
    }
}

template <class Report>
void CastRay(Physics2DSystem& sys, b2Vec2 from, b2Vec2 to, int mask, Report& report) {
    const b2BroadPhase& bp = sys.world().GetContactManager().m_broadPhase;
    FilteredRay<Report> walk{&bp, mask, sys.hitTriggers, report};
    b2RayCastInput input;
    input.maxFraction = 1.0f;
    input.p1 = from;
    input.p2 = to;
    TreeNodes tree;
    bp.RayCast(&tree, input);
    if (tree.root == b2_nullNode) return;
    // The origin far out, its own products could overflow: the general walk.
    const bool near = std::fabs(from.x) < 1e30f && std::fabs(from.y) < 1e30f;
    if (near && from.y == to.y) Walk<Axis::Horizontal>(tree, input, walk);
    else if (near && from.x == to.x) Walk<Axis::Vertical>(tree, input, walk);
    else Walk<Axis::Any>(tree, input, walk);
}

std::vector<RaycastHit2D> Cast(Vector2 origin, Vector2 direction, float distance, int mask) {
    float len = std::min(distance, kMaxRay);
    float dl = direction.magnitude();
    if (!(len > 0) || !(dl > 1e-9f) || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return {};
    Physics2DSystem& sys = SystemHere();
    std::vector<RaycastHit2D> hits;
    // Every hit, the ray never clipped.
    auto all = [&](b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) {
        hits.push_back(RaycastHit2D{ColliderOf(f), V(p), V(n), fraction * len, fraction});
        return 1.0f;
    };
    Vector2 end = origin + direction * (len / dl);
    CastRay(sys, B(origin), B(end), mask, all);
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    // One hit per collider (shapes split into several fixtures).
    std::vector<RaycastHit2D> out;
    for (auto& h : hits)
        if (std::none_of(out.begin(), out.end(), [&](const RaycastHit2D& o) { return o.collider == h.collider; }))
            out.push_back(h);
    return out;
}

constexpr float kWideQuery = 3.0f;     // metres of radius from which a query looks at every fixture
constexpr float kQueryMargin = 0.05f;  // well past b2TestOverlap's tolerance

// A small circle asks the tree: keep only what the query accepts.
struct AabbCollector : b2QueryCallback {
    int mask;
    bool triggers;
    std::vector<b2Fixture*>& found;
    AabbCollector(int m, bool t, std::vector<b2Fixture*>& scratch) : mask(m), triggers(t), found(scratch) {
        found.clear();
    }
    bool ReportFixture(b2Fixture* f) override {
        if (Accept(f, mask, triggers)) found.push_back(f);
        return true;
    }
};

// Most candidates are plainly clear of the circle or plainly inside it: a
// box around the shape, the nearest corner and the centre's side of each
// edge settle them for a fraction of b2TestOverlap's distance search, which
// answers the rest. b2TestOverlap touches when the shapes, skins included,
// come within 10 * b2_epsilon; the slack keeps every quick answer far from
// that line and from float rounding, so the answers are b2TestOverlap's.
enum class Quick { Miss, Hit, Unsure };

Quick QuickCircle(const b2Shape* shape, const b2Transform& xf, b2Vec2 centre, float radius) {
    const float reach = radius + shape->m_radius;
    // Rounding grows with the sizes and with the distance from the origin.
    const float scale = reach + std::fabs(centre.x) + std::fabs(centre.y) + std::fabs(xf.p.x) + std::fabs(xf.p.y);
    const float slack = 1e-3f + 1e-4f * scale;
    const float far = (reach + slack) * (reach + slack);
    const float near = reach > slack ? (reach - slack) * (reach - slack) : -1;
    const b2Vec2 p = b2MulT(xf, centre);  // in the body's frame
    if (shape->GetType() == b2Shape::e_circle) {
        float d2 = b2DistanceSquared(p, static_cast<const b2CircleShape*>(shape)->m_p);
        return d2 > far ? Quick::Miss : d2 < near ? Quick::Hit : Quick::Unsure;
    }
    const b2Vec2* v;
    int32 n;
    b2Vec2 ends[2];
    if (shape->GetType() == b2Shape::e_polygon) {
        auto* poly = static_cast<const b2PolygonShape*>(shape);
        v = poly->m_vertices;
        n = poly->m_count;
    } else if (shape->GetType() == b2Shape::e_edge) {
        auto* edge = static_cast<const b2EdgeShape*>(shape);
        ends[0] = edge->m_vertex1;
        ends[1] = edge->m_vertex2;
        v = ends;
        n = 2;
    } else {
        return Quick::Unsure;
    }
    b2Vec2 lo = v[0], hi = v[0];
    float nearest = b2DistanceSquared(p, v[0]);
    for (int32 i = 1; i < n; ++i) {
        lo = b2Min(lo, v[i]);
        hi = b2Max(hi, v[i]);
        nearest = std::min(nearest, b2DistanceSquared(p, v[i]));
    }
    if (nearest < near) return Quick::Hit;
    const float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x}), dy = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
    if (dx * dx + dy * dy > far) return Quick::Miss;
    if (shape->GetType() == b2Shape::e_polygon) {
        // The centre inside the polygon itself: no distance at all.
        auto* poly = static_cast<const b2PolygonShape*>(shape);
        bool inside = true;
        for (int32 i = 0; i < n && inside; ++i) inside = b2Dot(poly->m_normals[i], p - v[i]) <= 0.0f;
        if (inside) return Quick::Hit;
    }
    return Quick::Unsure;
}

std::vector<Collider2D*> Overlap(Vector2 point, float radius, int mask, bool pointOnly) {
    Physics2DSystem& sys = SystemHere();
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !(radius >= 0)) return {};
    b2AABB box;
    float r = std::max(radius, 1e-4f);
    box.lowerBound = {point.x - r, point.y - r};
    box.upperBound = {point.x + r, point.y + r};
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform at;
    at.Set(B(point), 0);
    // Lists kept between queries (nothing here calls game code, so they
    // serve every world); the answer is copied out at its size: one
    // allocation, or none when nothing is there.
    static thread_local std::vector<Collider2D*> out;
    out.clear();
    // Each candidate is tested as it is found: the result is sorted below,
    // so the order they come in does not matter.
    auto test = [&](b2Fixture* f, Collider2D* c) {
        bool hit = false;
        if (pointOnly) {
            hit = f->TestPoint(B(point));
        } else {
            const b2Shape* shape = f->GetShape();
            const b2Transform& xf = f->GetBody()->GetTransform();
            // Circles, polygons and edges are one child; a chain's children
            // are left to the exact test.
            if (shape->GetType() != b2Shape::e_chain) {
                Quick quick = QuickCircle(shape, xf, B(point), radius);
                hit = quick == Quick::Unsure ? b2TestOverlap(&circle, 0, shape, 0, at, xf) : quick == Quick::Hit;
            } else {
                for (int32 child = 0; child < shape->GetChildCount() && !hit; ++child)
                    hit = b2TestOverlap(&circle, 0, shape, child, at, xf);
            }
        }
        if (hit && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    };
    if (radius < kWideQuery) {
        static thread_local std::vector<b2Fixture*> scratch;
        AabbCollector q(mask, sys.hitTriggers, scratch);
        sys.world().QueryAABB(&q, box);
        for (b2Fixture* f : q.found) test(f, ColliderOf(f));
    } else {
        // A wide circle: Box2D's tree would report most of the arena only for
        // the layer mask to turn most of it away. Looking at every fixture,
        // the mask first, finds the same ones (the result is sorted below);
        // a fixture's own bounds, widened past the exact test's tolerance,
        // stand in for the tree's.
        b2AABB wide = box;
        wide.lowerBound -= b2Vec2(kQueryMargin, kQueryMargin);
        wide.upperBound += b2Vec2(kQueryMargin, kQueryMargin);
        const bool triggers = sys.hitTriggers;
        for (b2Body* b = sys.world().GetBodyList(); b; b = b->GetNext()) {
            if (!b->IsEnabled()) continue;  // not in the tree either
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                Collider2D* c = ColliderOf(f);
                if (!c || !((mask >> (c->gameObject().layer & 31)) & 1)) continue;
                const b2Shape* shape = f->GetShape();
                bool near = false;
                if (shape->GetType() != b2Shape::e_chain) {
                    near = b2TestOverlap(f->GetAABB(0), wide);
                } else {
                    for (int32 child = 0; !near && child < shape->GetChildCount(); ++child)
                        near = b2TestOverlap(f->GetAABB(child), wide);
                }
                // The rest of Accept: the layer is asked above.
                if (near && !(f->IsSensor() && !triggers) && c->isActiveAndEnabled()) test(f, c);
            }
        }
    }
    std::sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) { return a->Generation() < b->Generation(); });
    return {out.begin(), out.end()};
}

// True when the scan answers; out of line, so the rays that walk the tree
// keep their own short way.
[[gnu::noinline]] bool ScanAnswers(Physics2DSystem& sys, const b2BroadPhase& bp, int proxies, Vector2 origin,
                                   Vector2 end, float len, int mask, RaycastHit2D& hit) {
    const bool alongAxis = origin.y == end.y || origin.x == end.x;
    if (!alongAxis && proxies > kScanLeavesOffAxis) return false;
    b2RayCastInput input;
    input.maxFraction = 1.0f;
    input.p1 = B(origin);
    input.p2 = B(end);
    TreeNodes tree;
    bp.RayCast(&tree, input);
    ReadLeaves(sys.rayLeaves, tree, proxies, sys.proxiesRemade);
    Nearest best;
    if (alongAxis) ScanNearest<false>(tree, sys.rayLeaves, input, mask, sys.hitTriggers, best);
    else ScanNearest<true>(tree, sys.rayLeaves, input, mask, sys.hitTriggers, best);
    if (best.Unsure()) return false;
    if (best.fixture) {
        const float f = best.out.fraction;
        hit = RaycastHit2D{ColliderOf(best.fixture), V((1.0f - f) * input.p1 + f * input.p2), V(best.out.normal), f * len, f};
    }
    return true;
}

}  // namespace

RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    float len = std::min(distance, kMaxRay);
    float dl = direction.magnitude();
    if (!(len > 0) || !(dl > 1e-9f) || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return {};
    Physics2DSystem& sys = SystemHere();
    Vector2 end = origin + direction * (len / dl);
    RaycastHit2D hit;
    const b2BroadPhase& bp = sys.world().GetContactManager().m_broadPhase;
    const int proxies = bp.GetProxyCount();
    if (proxies > 0 && proxies <= kScanLeaves && ScanAnswers(sys, bp, proxies, origin, end, len, layerMask, hit)) return hit;
    // Each hit clips the ray, so the last one reported is the nearest.
    auto nearest = [&](b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) {
        hit = RaycastHit2D{ColliderOf(f), V(p), V(n), fraction * len, fraction};
        return fraction;
    };
    CastRay(sys, B(origin), B(end), layerMask, nearest);
    return hit;
}
std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    return Cast(origin, direction, distance, layerMask);
}
RaycastHit2D Linecast(Vector2 from, Vector2 to, int layerMask) {
    return Raycast(from, to - from, (to - from).magnitude(), layerMask);
}
std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, int layerMask) {
    return Overlap(point, radius, layerMask, false);
}
Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask) {
    auto all = Overlap(point, radius, layerMask, false);
    return all.empty() ? nullptr : all.front();
}
Collider2D* OverlapPoint(Vector2 point, int layerMask) {
    auto all = Overlap(point, 0, layerMask, true);
    return all.empty() ? nullptr : all.front();
}
std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask) { return Overlap(point, 0, layerMask, true); }

}  // namespace Physics2D

}  // namespace jv
